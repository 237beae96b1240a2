/*
 * Tests reading and writing the settings file, which holds the geometry of both timeline windows
 * as eight numbers on two lines. Every fixture test works in its own temporary folder through
 * Ini(), so no file outlives a test. WriteBytes and ReadBytes set up and inspect the raw bytes.
 * ReadSettings and WriteSettings return std::nullopt on success and a message otherwise. Reading
 * falls back to the default geometry one window at a time, and every message begins with the path
 * in native separators.
 */
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/Settings.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"

namespace {

// Gives each test a fresh temporary folder; m_dir is removed with the fixture, so a settings file
// written in one test is never seen by the next.
class SettingsTest : public ::testing::Test {
protected:
    // The settings file's path inside the temporary folder; the file exists only once a test
    // writes it.
    QString Ini() const { return m_dir.filePath(QStringLiteral("tsl.ini")); }
    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, WritesTwoLinesInThePrintFormAndReadsThemBack) {
    TimelineDatabase db;
    db.PeopleViewGeometry = {-120, 0, 9000, 4500};  // moved partly off the screen
    // A height of 32767 is the top of the accepted range -32768 .. 32767, so the round trip is
    // checked right at the edge.
    db.EventsViewGeometry = {300, -45, 12000, 32767};
    ASSERT_EQ(WriteSettings(db, Ini()), std::nullopt);
    // Each number is in print form (a blank or minus sign in front, one blank after) and each line
    // ends in CR LF: -120 gives "-120 ", 0 gives " 0 ", 9000 gives " 9000 ", which join to "-120
    // 0  9000  4500 ".
    EXPECT_EQ(ReadBytes(Ini()), QByteArray("-120  0  9000  4500 \r\n 300 -45  12000  32767 \r\n"));

    TimelineDatabase again;
    // A fresh database proves the values come from the file and not from leftovers in db.
    EXPECT_EQ(ReadSettings(again, Ini()), std::nullopt);
    EXPECT_EQ(again.PeopleViewGeometry, db.PeopleViewGeometry);
    EXPECT_EQ(again.EventsViewGeometry, db.EventsViewGeometry);
}

TEST_F(SettingsTest, AcceptsBlanksCommasAndPrintZones) {
    // The same eight numbers in four layouts: wide print zones; commas with no final line break;
    // all eight on one line; tabs, commas, an empty line and a ninth number that the reader
    // ignores.
    const QByteArray files[] = {
        " 1            2            3            4\r\n 5            6            7            "
        "8\r\n",
        "1,2,3,4\n5,6,7,8",
        "1 2 3 4 5 6 7 8\r\n",
        "\t1 ,2, 3 4\r\n\r\n5 6 7 8 9\r\n",
    };
    // Each layout overwrites the same file, and a new database for each pass keeps one layout's
    // result out of the next.
    for (const QByteArray& bytes : files) {
        ASSERT_TRUE(WriteBytes(Ini(), bytes));
        TimelineDatabase db;
        // Streaming the bytes after each expectation names the failing layout in the test output.
        EXPECT_EQ(ReadSettings(db, Ini()), std::nullopt) << bytes.constData();
        EXPECT_EQ(db.PeopleViewGeometry, (WindowGeometry{1, 2, 3, 4})) << bytes.constData();
        EXPECT_EQ(db.EventsViewGeometry, (WindowGeometry{5, 6, 7, 8})) << bytes.constData();
    }
}

TEST_F(SettingsTest, MissingFileKeepsTheDefaultsSilently) {
    TimelineDatabase db;
    // The file was never written. A missing file is no error, so there is no message and both
    // defaults stay.
    EXPECT_EQ(ReadSettings(db, Ini()), std::nullopt);
    EXPECT_EQ(db.PeopleViewGeometry, DefaultPeopleViewGeometry);
    EXPECT_EQ(db.EventsViewGeometry, DefaultEventsViewGeometry);
}

TEST_F(SettingsTest, DamagedFileFallsBackWindowByWindowWithAMessage) {
    // File content, whether each window's geometry should come from the file, and the expected
    // reason after the path, or nullptr when only the presence of a message is checked.
    struct Case {
        QByteArray bytes;
        bool peopleFromFile;
        bool eventsFromFile;
        const char* message;  // after "FILE: "
    };
    const Case cases[] = {
        {"", false, false, "line 1: expected 8 more numbers, found the end of the file"},
        {"1 2 3 4\r\n5 6\r\n", true, false,
         "line 3: expected 2 more numbers, found the end of the file"},
        {"1 2 abc 4\r\n5 6 7 8\r\n", false, false, "line 1: expected a number, found \"abc\""},
        {"1 2 3 4\r\n5 6 7.5 8\r\n", true, false, "line 2: expected a number, found \"7.5\""},
        {"1 2 0 4\r\n5 6 7 8\r\n", false, true,
         "line 1: the People Timeline window has a size of zero or a number outside -32768 .. "
         "32767"},
        {"1 2 3 4\r\n5 6 7 -8\r\n", true, false,
         "line 2: the Events Timeline window has a size of zero or a number outside -32768 .. "
         "32767"},
        {"1 2 3 4\r\n5 99999 7 8\r\n", true, false,
         "line 2: the Events Timeline window has a size of zero or a number outside -32768 .. "
         "32767"},
        {QByteArray(5000, 'z'), false, false, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(Ini(), c.bytes));
        TimelineDatabase db;
        // A value that is neither the file's nor the default, so the check below shows the reader
        // replaced it on every path.
        db.EventsViewGeometry = {9, 9, 9, 9};  // whatever was there is replaced
        const auto message = ReadSettings(db, Ini());
        ASSERT_TRUE(message.has_value()) << c.bytes.constData();
        // The full message is the native path, ": ", the reason, then a fixed tail naming the
        // fallback to default positions.
        if (c.message) {
            EXPECT_EQ(*message, QDir::toNativeSeparators(Ini()) + QStringLiteral(": ") +
                                    QString::fromLatin1(c.message) +
                                    QStringLiteral("; default window positions are used"));
        }
        const WindowGeometry people =
            c.peopleFromFile ? WindowGeometry{1, 2, 3, 4} : DefaultPeopleViewGeometry;
        EXPECT_EQ(db.PeopleViewGeometry, people) << c.bytes.constData();
        const WindowGeometry events =
            c.eventsFromFile ? WindowGeometry{5, 6, 7, 8} : DefaultEventsViewGeometry;
        EXPECT_EQ(db.EventsViewGeometry, events) << c.bytes.constData();
    }
}

TEST_F(SettingsTest, UnwritablePlaceIsReportedAndTheProgramGoesOn) {
    TimelineDatabase db;
    // Opening the folder itself as a file fails. Only the prefix is checked, since the reason text
    // comes from the system.
    const auto message = WriteSettings(db, m_dir.path());  // a folder, not a file
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith(QDir::toNativeSeparators(m_dir.path()) + QStringLiteral(": ")));
}

TEST_F(SettingsTest, WritesBesideTheProgramOrInTheUsersConfigurationFolder) {
    // Qt's test mode points the standard locations at a test area, so the user's real
    // configuration folder is left alone.
    QStandardPaths::setTestModeEnabled(true);
    // A writable program folder is used as it is: the file goes beside the program.
    EXPECT_EQ(SettingsFilePath(m_dir.path()), Ini());

    // A folder that cannot be written (here: one that is not there at all).
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // A folder that does not exist counts as unwritable, so the path moves to the application
    // configuration location, under the same file name.
    const QString path = SettingsFilePath(m_dir.filePath(QStringLiteral("no/such/folder")));
    EXPECT_EQ(path, QDir(config).filePath(QStringLiteral("tsl.ini")));

    // Writing there creates the folder.
    TimelineDatabase db;
    db.PeopleViewGeometry = {1, 2, 3, 4};
    EXPECT_EQ(WriteSettings(db, path), std::nullopt);
    TimelineDatabase again;
    // Reading back from the same path shows the file was written whole.
    EXPECT_EQ(ReadSettings(again, path), std::nullopt);
    EXPECT_EQ(again.PeopleViewGeometry, db.PeopleViewGeometry);
    // The file lies outside the temporary folder, so it is removed by hand.
    QFile::remove(path);
}

TEST_F(SettingsTest, OnlyARegularFileIsReadOrReplaced) {
    // Reading a named pipe would hold start-up until something writes to it.
    const QString fifo = Ini();
    // mkfifo returns 0 on success. The pipe takes the settings file's own name, so the same path
    // is both read and written below.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = m_dir.filePath(QStringLiteral("null.ini"));
    // A symbolic link to /dev/null is reported as a device, so the file type is judged from what
    // the link points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    // Reading and writing refuse with the same reason; only reading adds the fallback tail.
    for (const auto& [path, what] : {std::pair{fifo, "named pipe"}, std::pair{link, "device"}}) {
        const QString because = QDir::toNativeSeparators(path) +
                                QStringLiteral(": not a file but a ") + QString::fromLatin1(what);
        TimelineDatabase db;
        // The marked value shows the refused read still resets the People window to its default.
        db.PeopleViewGeometry = {9, 9, 9, 9};
        EXPECT_EQ(ReadSettings(db, path),
                  because + QStringLiteral("; default window positions are used"));
        EXPECT_EQ(db.PeopleViewGeometry, DefaultPeopleViewGeometry);
        EXPECT_EQ(WriteSettings(db, path), because);
    }
    // WriteSettings left the pipe in place instead of replacing it with a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST(SettingsOnAFullDisk, WriteFailsInTheSystemsWordsAndKeepsTheOldFile) {
    // SmallFileSystem mounts a small tmpfs. Without root the test is skipped, not failed.
    SmallFileSystem disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const QString path = disk.FilePath(QStringLiteral("tsl.ini"));
    // Old content in the same print form WriteSettings produces, so any partial overwrite would
    // show in the comparison below.
    const QByteArray old = " 1  2  3  4 \r\n 5  6  7  8 \r\n";
    ASSERT_TRUE(WriteBytes(path, old));
    // Fills the file system so the next write runs out of space.
    ASSERT_TRUE(disk.Fill(0));
    TimelineDatabase db;
    // The reason is the system's own wording for a full device, after the native path.
    EXPECT_EQ(WriteSettings(db, path),
              QDir::toNativeSeparators(path) + QStringLiteral(": No space left on device"));
    // The old file is unchanged, and the next check shows no leftover file beside it: only the
    // filler and tsl.ini remain.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(disk.Files(), (QStringList{QStringLiteral("filler"), QStringLiteral("tsl.ini")}));
}

}  // namespace
