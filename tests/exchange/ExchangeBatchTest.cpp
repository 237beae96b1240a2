// --export and --import as a script runs them: exit status, messages, files.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "support/ProgramRun.h"
#include "support/TestFiles.h"

namespace {

// Three named entries in each list, the rest blank.
QByteArray SmallDataFile() {
    // Builds the data file the batch runs start from, with CRLF line endings throughout: two count
    // lines, one person block and one event block, then the four category lists. The HTML test
    // shows the person block read back as the numbers 1809, 0, 1865, 0, 1, 1 and the description
    // "President".
    QByteArray out =
        "1 -- Number of people in file\r\n"
        "1 -- Number of events in file\r\n"
        "==== PEOPLE\r\n"
        "-0\r\nGranite\r\n 1809  0 \r\n 1865  0 \r\nPresident\r\n \r\n 1 \r\n 1 \r\n"
        "=== EVENTS\r\n"
        "-0\r\nWeir\r\n 1803  0 \r\n 1805  0 \r\nBuilt\r\n \r\n 1 \r\n 1 \r\n 0 \r\n";
    // Each list gets 20 numbered slots, -1 to -20, each followed by " 0 ". Only slots 1 to 3 carry
    // a name ("Entry 1" to "Entry 3"), so an include such as groups=2 matches "Entry 2" and
    // groups=Nowhere matches nothing.
    for (const char* heading : {"=== FACTIONS", "=== OCCUPATIONS", "=== GROUPS", "=== NATIONS"}) {
        out += QByteArray(heading) + "\r\n";
        for (int k = 1; k <= 20; ++k) {
            out += "-" + QByteArray::number(k) + "\r\n" +
                   (k <= 3 ? "Entry " + QByteArray::number(k) : QByteArray()) + "\r\n 0 \r\n";
        }
    }
    return out;
}

// Each test gets its own temporary directory, so fixed names such as out.csv or page.html never
// collide between tests. Write reports a failed write as a non-fatal expectation and still returns
// the path, so the test runs on and fails at its own checks.
class ExchangeBatch : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString Write(const char* name, const QByteArray& bytes) const {
        const QString path = Path(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    QString Small() const { return Write("small.vd1", SmallDataFile()); }
    QTemporaryDir m_dir;
};

// Reads a data file back through a quiet interface so the counts can be compared. On a failed load
// the collected messages are attached to the failure, and the database is still returned as it
// stands.
TimelineDatabase Load(const QString& path) {
    TimelineDatabase db;
    QuietUserInterface ui;
    EXPECT_TRUE(LoadDataFile(db, path, ui)) << ui.Messages.join(u'\n').toStdString();
    return db;
}

// The CSV is exported from the data file and then imported into that same file, so every record it
// holds comes in a second time and the chosen list doubles. The result goes to out.vd1 through
// --save-as; out.csv and out.vd1 are reused by both kinds, and each pass overwrites them.
TEST_F(ExchangeBatch, ExportThenImportDoublesTheRecords) {
    const QString small = Small();
    for (const char* kind : {"people", "events"}) {
        SCOPED_TRACE(kind);
        const QString csv = Path("out.csv");
        const ProgramRun exported =
            RunTessaline({QStringLiteral("--export"), QString::fromUtf8(kind), csv, small});
        ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
        EXPECT_TRUE(
            ReadBytes(csv).startsWith("name,year1,qualifier1,year2,qualifier2,description,"));

        const QString out = Path("out.vd1");
        const ProgramRun imported =
            RunTessaline({QStringLiteral("--import"), QString::fromUtf8(kind), csv,
                          QStringLiteral("--save-as"), out, small});
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
        EXPECT_TRUE(imported.err.contains(QStringLiteral("Imported ")))
            << imported.err.toStdString();

        const TimelineDatabase before = Load(small);
        const TimelineDatabase after = Load(out);
        // Importing people must leave the events alone. For the events pass the people count is
        // not checked.
        if (QByteArray(kind) == "people") {
            EXPECT_EQ(after.PeopleCount(), 2 * before.PeopleCount());
            EXPECT_EQ(after.EventCount(), before.EventCount());
        } else {
            EXPECT_EQ(after.EventCount(), 2 * before.EventCount());
        }
        EXPECT_EQ(ReadBytes(small), SmallDataFile());  // the data file itself is left alone
    }
}

// Uses the same sample GEDCOM file as the end-to-end import test, which expects 5 people added and
// 2 skipped. Here only those counts are checked in the message, and the saved file must hold
// exactly 5 more people.
TEST_F(ExchangeBatch, GedcomPeopleComeIn) {
    const QString small = Small();
    const QString out = Path("tree.vd1");
    const ProgramRun run =
        RunTessaline({QStringLiteral("--import"), QStringLiteral("people"),
                      SourcePath(QStringLiteral("tests/exchange/data/family.ged")),
                      QStringLiteral("--save-as"), out, small});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Imported 5 people"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Skipped 2"))) << run.err.toStdString();
    EXPECT_EQ(Load(out).PeopleCount(), Load(small).PeopleCount() + 5);
}

TEST_F(ExchangeBatch, ImportErrorsExitWithOneAndWriteNothing) {
    const QString small = Small();
    const QString csv = Write("bad.csv", "name,year1\r\nA,1\r\nB,later\r\n");
    const QString out = Path("never.vd1");
    const ProgramRun run = RunTessaline({QStringLiteral("--import"), QStringLiteral("people"), csv,
                                         QStringLiteral("--save-as"), out, small});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("tessaline: ") + csv +
                           QStringLiteral(": line 3: column 2: year1 \"later\" is not a whole "
                                          "number\n"));
    EXPECT_FALSE(QFile::exists(out));
}

// Text quoted from a file reaches a terminal: its control characters are shown,
// not obeyed.
TEST_F(ExchangeBatch, ControlCharactersFromAFileAreShownEscaped) {
    const QString small = Small();
    const QString csv = Write("bad.csv", "name,year1\r\nA,\x1B]0;owned\x07\x1B[2J\xC2\x9B\x7F\r\n");
    const ProgramRun run = RunTessaline({QStringLiteral("--import"), QStringLiteral("people"), csv,
                                         QStringLiteral("--save-as"), Path("never.vd1"), small});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("tessaline: ") + csv +
                           QStringLiteral(": line 2: column 2: year1 "
                                          "\"\\x1b]0;owned\\x07\\x1b[2J\\x9b\\x7f\" is not a "
                                          "whole number\n"));
}

// Each case runs --html with its options, then OUT and FILE. The message on stderr must match
// exactly, and the page must contain every listed fragment of its data block. The first case shows
// the defaults: era "bc", not packed, "all records". The second case reports the span 1803 CE to
// 1865 CE, the event's start and the person's end, and selects 0 of the 1 event under the Entry 2
// group.
TEST_F(ExchangeBatch, HtmlWritesTheSelectedRecordsAsOneWebPage) {
    const QString small = Small();
    const QString out = Path("page.html");
    const struct {
        QStringList options;
        QString told;
        QList<QByteArray> data;  // pieces of the page's data block
    } cases[] = {
        {{QStringLiteral("people")},
         QStringLiteral("Exported 1 person to "),
         {R"("names":["Granite"],"descriptions":["President"],"numbers":[1809,0,1865,0,1,1])",
          R"("file":"small.vd1","selection":"all records")", R"("era":"bc","packed":false)"}},
        {{QStringLiteral("events"), QStringLiteral("--era"), QStringLiteral("BCE"),
          QStringLiteral("--packed"), QStringLiteral("--include"), QStringLiteral("groups=2")},
         QStringLiteral("Exported 0 events to "),
         {R"("names":[],"descriptions":[],"numbers":[])",
          R"("selection":"0 of 1 event; Groups: Entry 2; years 1803 CE to 1865 CE, wholly within")",
          R"("era":"bce","packed":true)"}},
        {{QStringLiteral("events"), QStringLiteral("--era"), QStringLiteral("plain")},
         QStringLiteral("Exported 1 event to "),
         {R"("names":["Weir"])", R"("era":"plain")"}},
    };
    for (const auto& c : cases) {
        const QStringList arguments =
            QStringList{QStringLiteral("--html")} + c.options + QStringList{out, small};
        // Labels any failure inside the loop with the full command line, since all three cases
        // write the same page.html.
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun run = RunTessaline(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QStringLiteral("tessaline: ") + c.told + out + u'\n');
        const QByteArray page = ReadBytes(out);
        EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
        for (const QByteArray& piece : c.data) {
            EXPECT_TRUE(page.contains(piece)) << piece.toStdString();
        }
    }
}

// Each case is a usage mistake that must exit with 2, except the last. There the options are valid
// but the output's directory does not exist, which gives status 1. The message only has to contain
// the given text after the "tessaline: " prefix. After every case, page.html must still be absent.
TEST_F(ExchangeBatch, HtmlUsageErrorsExitWithTwoAndWriteNothing) {
    const QString small = Small();
    const QString out = Path("page.html");
    const struct {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--html"), QStringLiteral("people"), small},
         2,
         "--html needs OUT.html and FILE"},
        {{QStringLiteral("--html"), QStringLiteral("kings"), out, small},
         2,
         "--html takes people or events"},
        {{QStringLiteral("--html"), QStringLiteral("people"), QStringLiteral("--era"),
          QStringLiteral("ad"), out, small},
         2,
         "--era takes bc, bce or plain"},
        {{QStringLiteral("--export"), QStringLiteral("people"), QStringLiteral("--era"),
          QStringLiteral("bc"), out, small},
         2,
         "--era goes with --draw or --html"},
        {{QStringLiteral("--html"), QStringLiteral("people"), QStringLiteral("--landscape"), out,
          small},
         2,
         "--svg, --png, --paper and --landscape go with --draw"},
        {{QStringLiteral("--html"), QStringLiteral("people"), QStringLiteral("--include"),
          QStringLiteral("groups=Nowhere"), out, small},
         2,
         "Nowhere"},
        {{QStringLiteral("--html"), QStringLiteral("people"), Path("missing/page.html"), small},
         1,
         "missing/page.html: "},
    };
    for (const auto& c : cases) {
        const std::string what = c.arguments.join(u' ').toStdString();
        const ProgramRun run = RunTessaline(c.arguments);
        EXPECT_EQ(run.status, c.status) << what;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessaline: "))) << what;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << what << "\n"
                                                                    << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << what;
    }
}

// All six must exit with 2: an unknown kind, export without an output path, import without
// --save-as, import without a data file, a GEDCOM name given for events, and --check combined with
// import. tree.GED is never written, and that case still expects 2.
TEST_F(ExchangeBatch, UsageErrorsExitWithTwo) {
    const QString small = Small();
    const QString csv = Write("ok.csv", "name,year1\r\nA,1\r\n");
    const QString out = Path("out.vd1");
    const QStringList cases[] = {
        {QStringLiteral("--export"), QStringLiteral("planets"), Path("x.csv"), small},
        {QStringLiteral("--export"), QStringLiteral("people"), small},
        {QStringLiteral("--import"), QStringLiteral("people"), csv, small},
        {QStringLiteral("--import"), QStringLiteral("people"), csv, QStringLiteral("--save-as"),
         out},
        {QStringLiteral("--import"), QStringLiteral("events"), Path("tree.GED"),
         QStringLiteral("--save-as"), out, small},
        {QStringLiteral("--import"), QStringLiteral("people"), csv, QStringLiteral("--check"),
         small},
    };
    for (const QStringList& arguments : cases) {
        const ProgramRun run = RunTessaline(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessaline: ")))
            << arguments.join(u' ').toStdString();
    }
}

}  // namespace
