// The one way files are written, and the small files written through it (the
// window places and the recent files), against a disk that runs out part way
// and a target that is not a file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "core/OutputFile.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"
#include "core/TimelineDatabase.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinting.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"

namespace {

// One writer of a small file: writes to path, returns the failure's message.
struct Writer {
    const char* Name;
    // Returns std::nullopt on success.
    std::function<std::optional<QString>(const QString& path)> Write;
};

std::vector<Writer> Writers() {
    return {
        {"output file",
         [](const QString& path) { return WriteOutputFile(path, QByteArray(9000, 'x')); }},
        {"tsl.ini",
         [](const QString& path) {
             TimelineDatabase db;
             // Writes the settings of a default-constructed database.
             return WriteSettings(db, path);
         }},
        {"recent.ini",
         [](const QString& path) {
             RecentFilesStore store(path);
             return AddRecentFile(store, QStringLiteral("/some/where/history.vd1"));
         }},
    };
}

const QByteArray kOld = "old contents\r\n";

class OutputFileTest : public ::testing::TestWithParam<Writer> {
protected:
    QTemporaryDir m_dir;
    QString Target() const { return m_dir.filePath(QStringLiteral("target")); }
    // QDir::System makes named pipes and other non-regular files show up too, so any stray file
    // left behind would be caught.
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::System); }
};

TEST_P(OutputFileTest, ReplacesTheOldFileWhole) {
    ASSERT_TRUE(WriteBytes(Target(), kOld));
    EXPECT_EQ(GetParam().Write(Target()), std::nullopt);
    EXPECT_NE(ReadBytes(Target()), kOld);
    // Only "target" remains, so writing left no other file beside it.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("target")});
}

TEST_P(OutputFileTest, ADiskThatFillsPartWayKeepsTheOldFile) {
    // Every limit is smaller than each writer's output, so every write must fail. The limit lasts
    // only for the inner block, so the reads after it run without it.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{16}}) {
        ASSERT_TRUE(WriteBytes(Target(), kOld));
        std::optional<QString> said;
        {
            const FileSizeLimit small(limit);
            ASSERT_TRUE(small.Set());
            said = GetParam().Write(Target());
        }
        // The message is the native path, a colon and the system's error text.
        EXPECT_EQ(said, QDir::toNativeSeparators(Target()) + QStringLiteral(": File too large"))
            << "limit " << limit;
        EXPECT_EQ(ReadBytes(Target()), kOld) << "limit " << limit;
        EXPECT_EQ(Files(), QStringList{QStringLiteral("target")}) << "limit " << limit;
    }
}

TEST_P(OutputFileTest, AFullDiskKeepsTheOldFile) {
    SmallFileSystem disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const QString path = disk.FilePath(QStringLiteral("target"));
    for (const qint64 left : {0, 4096}) {
        ASSERT_TRUE(disk.Fill(-1));
        ASSERT_TRUE(WriteBytes(path, kOld));
        ASSERT_TRUE(disk.Fill(left));
        // The target already holds kOld before this write.
        const auto said = GetParam().Write(path);
        // 4 KB is room enough for the small files but not for 9000 bytes.
        if (said) {
            EXPECT_EQ(*said, path + QStringLiteral(": No space left on device"));
            EXPECT_EQ(ReadBytes(path), kOld) << "left " << left;
        } else {
            // A write may succeed only when some room was left.
            EXPECT_GT(left, 0);
        }
        // Only the filler and the target are there, whether the write failed or not.
        EXPECT_EQ(disk.Files(), (QStringList{QStringLiteral("filler"), QStringLiteral("target")}));
    }
}

TEST_P(OutputFileTest, OnlyARegularFileIsATarget) {
    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    // The pipe has no reader, so a writer that opened it for writing would wait. Each writer must
    // refuse it instead.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto said = GetParam().Write(fifo);
    ASSERT_TRUE(said.has_value());
    EXPECT_TRUE(said->startsWith(fifo + QStringLiteral(": not a file but a named pipe")))
        << said->toStdString();
    // The pipe is still there and still not a regular file, so it was not replaced.
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    // The folder itself is given as the target.
    const auto folder = GetParam().Write(m_dir.path());
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->contains(QStringLiteral("not a file but a folder")))
        << folder->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputFileTest, ::testing::ValuesIn(Writers()),
                         [](const auto& info) {
                             // Strips spaces and dots so that each name is a valid gtest suffix;
                             // "tsl.ini" becomes "tslini".
                             QString name = QString::fromLatin1(info.param.Name);
                             name.remove(u' ').remove(u'.');
                             return name.toStdString();
                         });

TEST(OutputFile, CancelledWritingLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(WriteBytes(path, kOld));
    {
        OutputFile out(path);
        ASSERT_TRUE(out.Open());
        out.Device().write("new");
        // Fail after a partial write: the error gets the path as its prefix, and when out is
        // destroyed the old file stays and no other file is left.
        out.Fail(QStringLiteral("the chart was not written"));
        EXPECT_EQ(out.Error(), path + QStringLiteral(": the chart was not written"));
    }
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.csv")});
}

TEST(RecentFiles, ListsOfEarlierVersionsAndOddNamesReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recent.ini"));
    // As QSettings wrote the list before.
    ASSERT_TRUE(WriteBytes(path, "[General]\nRecentFiles=/a/one.vd1, /b/two.vd1\n"));
    RecentFilesStore store(path);
    EXPECT_EQ(RecentFileList(store),
              (QStringList{QStringLiteral("/a/one.vd1"), QStringLiteral("/b/two.vd1")}));

    // These names contain commas, semicolons, quotes, an equals sign, a backslash, a non-ASCII
    // letter, a tab and an escape character, and each must read back unchanged.
    const QStringList odd = {QStringLiteral("/x/a, b; \"c\" = \\d\u00e9.vd1"),
                             QStringLiteral("/x/tab\there\x1b"
                                            "1f.vd1")};
    for (const QString& file : odd) {
        EXPECT_EQ(AddRecentFile(store, file), std::nullopt);
    }
    // The newest name comes first: odd[1] was added last.
    EXPECT_EQ(RecentFileList(store), (QStringList{odd[1], odd[0], QStringLiteral("/a/one.vd1"),
                                                  QStringLiteral("/b/two.vd1")}));
    EXPECT_EQ(RemoveRecentFile(store, odd[0]), std::nullopt);
    EXPECT_EQ(RecentFileList(store).size(), 3);
}

TEST(RecentFiles, ANamedPipeIsPassedOverWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("recent.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    RecentFilesStore store(fifo);
    // The store reports the problem as soon as it is built. Reading then gives an empty list,
    // adding fails, and the pipe is left as it was.
    ASSERT_TRUE(store.Problem().has_value());
    EXPECT_TRUE(store.Problem()->contains(QStringLiteral("not a file but a named pipe")));
    EXPECT_EQ(RecentFileList(store), QStringList());
    EXPECT_TRUE(AddRecentFile(store, QStringLiteral("/a/b.vd1")).has_value());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

}  // namespace
