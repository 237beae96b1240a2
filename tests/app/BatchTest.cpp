// The batch commands, run as a script would run them: the real executable,
// its exit status, standard output and standard error.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/ProgramRun.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"

namespace {

using Outcome = ProgramRun;

// Runs a built program of this project, tessaline unless another is named, and returns its exit
// status with what it wrote to standard output and standard error.
Outcome Tessaline(const QStringList& arguments,
                  const QString& program = QStringLiteral("tessaline")) {
    return RunProgram(BuiltProgram(program), arguments);
}

// Each heading is followed by twenty entries of three lines, "-k", "Entry k" and " 0 ", so the
// four lists take 4 × 61 = 244 lines, all with CRLF endings.
QByteArray Lists() {
    QByteArray out;
    for (const char* heading : {"=== FACTIONS", "=== OCCUPATIONS", "=== GROUPS", "=== NATIONS"}) {
        out += QByteArray(heading) + "\r\n";
        for (int k = 1; k <= 20; ++k) {
            out +=
                "-" + QByteArray::number(k) + "\r\nEntry " + QByteArray::number(k) + "\r\n 0 \r\n";
        }
    }
    return out;
}

// Granite is selected; Mill has no occupation and is not. The dates are
// written with the second number at the next print zone.
const QByteArray kRecords =
    "2 -- Number of people in file\r\n"
    "1 -- Number of events in file\r\n"
    "==== PEOPLE\r\n"
    "-0\r\nGranite\r\n 1809          0 \r\n 1865          0 \r\nPresident\r\n \r\n 1 \r\n 1 \r\n"
    "-1\r\nMill\r\n 1700          0 \r\n 1701          2 \r\nMiller\r\n \r\n 1 \r\n 0 \r\n"
    "=== EVENTS\r\n"
    "-0\r\nWeir\r\n 1803          0 \r\n 1805          0 \r\nBuilt\r\n \r\n 1 \r\n 1 \r\n 0 \r\n";

// Each test gets its own temporary folder, removed with the fixture.
class BatchTest : public ::testing::Test {
protected:
    // Writes the bytes under the given name in the test's folder and returns the path; a failed
    // write fails the test but the path is still returned.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("small.vd1")) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // The standard file: 29 lines of records followed by 244 lines of lists, 273 lines in all.
    QString Small() { return Write(kRecords + Lists()); }
    QTemporaryDir m_dir;
};

// A good file passes --check with status 0 and nothing on either stream.
TEST_F(BatchTest, CheckIsSilentOnAGoodFile) {
    const Outcome run = Tessaline({QStringLiteral("--check"), Small()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QString());
}

TEST_F(BatchTest, ErrorsNameFileLineAndWhatAndExitWithOne) {
    QByteArray bad = kRecords + Lists();
    bad.replace(" 1865          0 ", " 1865 x");
    const QString path = Write(bad, QStringLiteral("bad.vd1"));
    // Every command that loads the file fails the same way, with nothing on standard output.
    for (const char* command : {"--check", "--stats", "--timeline=people"}) {
        const Outcome run = Tessaline({QString::fromLatin1(command), path});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.out, QString()) << command;
        EXPECT_EQ(run.err,
                  QStringLiteral("tessaline: ") + path +
                      QStringLiteral(": line 7: expected Date 2 and its qualifier of person "
                                     "1 (two numbers), found \" 1865 x\"\n"))
            << command;
    }

    // For a missing file only the prefix is fixed, as the rest is the system's text; the message
    // must still be a single line.
    const QString missing = m_dir.filePath(QStringLiteral("missing.vd1"));
    const Outcome run = Tessaline({QStringLiteral("--check"), missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessaline: ") + missing + QStringLiteral(": ")));
    EXPECT_TRUE(run.err.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1);
}

// The first line is the file's path, then the selected and total counts and the date range.
TEST_F(BatchTest, StatsPrintsTheFourTextsAfterLoading) {
    const QString path = Small();
    const Outcome run = Tessaline({QStringLiteral("--stats"), path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, path + QStringLiteral("\n1 of 2 people\n1 events\n"
                                             "Current date range  1793 to  1875\n"));
}

// Run from inside the folder with a relative name, the first line still shows the full path.
TEST_F(BatchTest, StatsNamesTheFullPathOfARelativeFile) {
    Small();
    const ProgramRun run =
        RunTessaline({QStringLiteral("--stats"), QStringLiteral("small.vd1")}, m_dir.path());
    EXPECT_EQ(run.out.section(QLatin1Char('\n'), 0, 0),
              QDir(m_dir.path()).filePath(QStringLiteral("small.vd1")));
}

TEST_F(BatchTest, TimelineHoldsOneLinePerSelectedRecord) {
    const QString path = Small();
    const Outcome people =
        Tessaline({QStringLiteral("--timeline"), QStringLiteral("people"), path});
    EXPECT_EQ(people.status, 0);
    // Of the two people only Granite is selected, so the timeline has one line.
    EXPECT_EQ(people.out, QString(10, QLatin1Char(' ')) + QStringLiteral("1809 [") +
                              QString(24, QLatin1Char('-')) + QStringLiteral("Granite") +
                              QString(24, QLatin1Char('-')) + QStringLiteral("]   1865\n"));
    const Outcome events =
        Tessaline({QStringLiteral("--timeline"), QStringLiteral("EVENTS"), path});
    EXPECT_EQ(events.status, 0);
    EXPECT_EQ(events.out, QStringLiteral("    1803 [-] Weir  1805\n"));

    // Nothing selected: an empty text, ended by one newline.
    QByteArray none = kRecords + Lists();
    // Only Weir's block ends in " 1 ", " 1 ", " 0 ", so this sets its first flag to 0 and no event
    // is selected.
    none.replace(" 1 \r\n 1 \r\n 0 \r\n", " 0 \r\n 1 \r\n 0 \r\n");
    const Outcome empty =
        Tessaline({QStringLiteral("--timeline=events"), Write(none, QStringLiteral("none.vd1"))});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, QStringLiteral("\n"));
}

// The example is read from the source tree; the output has plain newlines without carriage
// returns, and accented names come out as UTF-8.
TEST_F(BatchTest, TimelineOfTheExampleIsUtf8WithNewlines) {
    const Outcome run = Tessaline({QStringLiteral("--timeline"), QStringLiteral("people"),
                                   SourcePath(QStringLiteral("examples/history.vd1"))});
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.out.contains(QLatin1Char('\r')));
    EXPECT_TRUE(run.out.endsWith(QLatin1Char('\n')));
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 40);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Fr\u00e9d\u00e9ric Chopin")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("An unnamed chronicler")));
}

// The input's dates are separated by ten spaces and the program writes two, so the expected bytes
// are the input with that one change.
TEST_F(BatchTest, SaveAsWritesTheProgramsFormat) {
    const QString out = m_dir.filePath(QStringLiteral("out.vd1"));
    const Outcome run = Tessaline({QStringLiteral("--save-as"), out, Small()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, QString());
    QByteArray expected = kRecords + Lists();
    expected.replace("          ", "  ");  // the dates back to back
    EXPECT_EQ(ReadBytes(out), expected);

    // A folder that does not exist makes the write fail with status 1 and the path at the start of
    // the message.
    const QString nowhere = m_dir.filePath(QStringLiteral("no/folder/out.vd1"));
    const Outcome failed = Tessaline({QStringLiteral("--save-as"), nowhere, Small()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(
        failed.err.startsWith(QStringLiteral("tessaline: ") + nowhere + QStringLiteral(": ")))
        << failed.err.toStdString();
}

TEST_F(BatchTest, SelectionOptionsChooseWhatStatsTimelineAndChartShow) {
    const QString file = Small();
    // The lambda appends the file, requires a clean run, and drops the first output line, the file
    // name that --stats prints.
    auto run = [&file](QStringList arguments) {
        arguments << file;
        const Outcome outcome = Tessaline(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.err, QString());
        return outcome.out.section(QLatin1Char('\n'), 1);  // all but the file name of --stats
    };
    // Granite lived 1809 .. 1865: during the years from 1850, not wholly within them.
    EXPECT_EQ(run({QStringLiteral("--stats"), QStringLiteral("--filter-start"),
                   QStringLiteral("1850"), QStringLiteral("--overlapping")}),
              QStringLiteral("1 of 2 people\n0 of 1 events\nCurrent date range  1799 to  1875\n"));
    // Without --overlapping Granite is not wholly within the years from 1850, so nothing is
    // selected, and the range shows the values printed when nothing is selected.
    EXPECT_EQ(run({QStringLiteral("--stats"), QStringLiteral("--filter-start=1850")}),
              QStringLiteral("0 of 2 people\n0 of 1 events\nCurrent date range  9989 to -19990\n"));
    // Names are whole entry names with case ignored; numbers are entry numbers.
    const QStringList weir = {QStringLiteral("--timeline"), QStringLiteral("events"),
                              QStringLiteral("--include"),  QStringLiteral("groups=1,entry 3"),
                              QStringLiteral("--include"),  QStringLiteral("nations= ENTRY 1 ")};
    // Case and surrounding spaces are ignored in these entry names, and Weir is still printed.
    EXPECT_EQ(Tessaline(weir + QStringList{file}).out, QStringLiteral("    1803 [-] Weir  1805\n"));
    // Excluding group Entry 1 removes Weir, leaving the empty timeline's single newline.
    EXPECT_EQ(Tessaline(weir + QStringList{QStringLiteral("--exclude"),
                                           QStringLiteral("groups=Entry 1"), file})
                  .out,
              QStringLiteral("\n"));
    const QStringList chart = {QStringLiteral("--chart"), QStringLiteral("people")};
    EXPECT_TRUE(Tessaline(chart + QStringList{file}).out.contains(QStringLiteral("Granite")));
    // Excluding faction 1 drops Granite from the chart, while the run still succeeds.
    const Outcome without = Tessaline(
        chart + QStringList{QStringLiteral("--exclude"), QStringLiteral("factions=1"), file});
    EXPECT_EQ(without.status, 0);
    EXPECT_FALSE(without.out.contains(QStringLiteral("Granite")));
    // The drawn chart takes the same selection.
    const QString svg = m_dir.filePath(QStringLiteral("chart.svg"));
    // The same SVG file is written on each pass; it holds Granite's name only when faction 1 is
    // not excluded.
    for (bool excluded : {false, true}) {
        QStringList arguments = {QStringLiteral("--draw"), QStringLiteral("people"),
                                 QStringLiteral("--svg"), svg};
        if (excluded) {
            arguments << QStringLiteral("--exclude") << QStringLiteral("factions=1");
        }
        ASSERT_EQ(Tessaline(arguments + QStringList{file}).status, 0);
        EXPECT_EQ(ReadBytes(svg).contains("Granite"), !excluded);
    }
}

// Selection mistakes exit with 2, print nothing on standard output and quote the offending word.
// "Nobody" and "25" are not among the file's entries, which are named Entry 1 .. Entry 20.
TEST_F(BatchTest, SelectionUsageErrorsNameTheBadWord) {
    const QString file = Small();
    struct Case {
        QStringList arguments;
        const char* named;
    };
    const Case cases[] = {
        {{QStringLiteral("--stats"), QStringLiteral("--include"), QStringLiteral("armies=1")},
         "'armies'"},
        {{QStringLiteral("--stats"), QStringLiteral("--include"),
          QStringLiteral("factions=Nobody")},
         "'Nobody'"},
        {{QStringLiteral("--timeline=people"), QStringLiteral("--exclude"),
          QStringLiteral("occupations=2,25")},
         "'25'"},
        {{QStringLiteral("--chart=people"), QStringLiteral("--include"),
          QStringLiteral("factions=")},
         "--include factions=: no entries"},
        {{QStringLiteral("--stats"), QStringLiteral("--filter-end"), QStringLiteral("18.5")},
         "--filter-end '18.5'"},
        // FILE stands before the option that lacks its value
        {{QStringLiteral("--stats"), QStringLiteral("FILE"), QStringLiteral("--include")},
         "Missing value after '--include'"},
        {{QStringLiteral("--check"), QStringLiteral("--overlapping")}, "--overlapping go with"},
        {{QStringLiteral("--report=people"), QStringLiteral("--include=factions=1")},
         "--include, --exclude"},
    };
    for (const Case& c : cases) {
        QStringList arguments = c.arguments;
        // FILE marks where the data file goes when it must come before the option; otherwise the
        // file is added last.
        if (arguments.contains(QStringLiteral("FILE"))) {
            arguments.replace(arguments.indexOf(QStringLiteral("FILE")), file);
        } else {
            arguments << file;
        }
        const Outcome run = Tessaline(arguments);
        const std::string shown = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, QString()) << shown;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessaline: ")) &&
                    run.err.contains(QString::fromLatin1(c.named)))
            << shown << ": " << run.err.toStdString();
    }
}

// An empty QString stands for an empty argument; each of these lines is a usage error with status
// 2 and nothing on standard output.
TEST_F(BatchTest, UsageErrorsExitWithTwo) {
    const QString file = Small();
    const QStringList cases[] = {
        {QStringLiteral("--check")},
        {QStringLiteral("--check"), file, file},
        {QStringLiteral("--check"), QStringLiteral("--stats"), file},
        {QStringLiteral("--timeline"), QStringLiteral("planets"), file},
        {QStringLiteral("--bogus"), file},
        {QStringLiteral("--save-as"), file},
        {QStringLiteral("--save-as"), QString(), file},
        {QStringLiteral("--check"), QString()},
    };
    for (const QStringList& arguments : cases) {
        const Outcome run = Tessaline(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(run.out, QString()) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessaline: ")))
            << arguments.join(u' ').toStdString();
    }
}

#if !TESSALINE_WITH_WINDOWS
// Where the desktop program would start, a build without the windows says why not.
TEST_F(BatchTest, WithoutTheWindowsNoOptionIsAUsageError) {
    // No arguments and a lone file name would both start the desktop program, so a build without
    // windows refuses both with status 2.
    for (const QStringList& arguments : {QStringList(), QStringList{Small()}}) {
        const Outcome run = Tessaline(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessaline: this build has no desktop")))
            << run.err.toStdString();
    }
}
#endif

// Here the version line is checked in full, with its number and newline.
TEST_F(BatchTest, HelpAndVersion) {
    const Outcome help = Tessaline({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tessaline")));
    for (const char* option : {"--check", "--stats", "--timeline", "--save-as", "--version"}) {
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;
    }
    const Outcome version = Tessaline({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("tessaline Version 1.01\n"));
}

// tessaline-generate writes a file of 3000 people and 2000 events; the file must pass --check,
// report those totals, and save back unchanged.
TEST_F(BatchTest, GeneratedFilesLoadAndSaveUnchanged) {
    const QString generator = BuiltProgram(QStringLiteral("tessaline-generate"));
    ASSERT_TRUE(QFile::exists(generator)) << generator.toStdString();
    const QString file = m_dir.filePath(QStringLiteral("generated.vd1"));
    const Outcome generated = Tessaline({QStringLiteral("3000"), QStringLiteral("2000"), file},
                                        QStringLiteral("tessaline-generate"));
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();

    EXPECT_EQ(Tessaline({QStringLiteral("--check"), file}).status, 0);
    const Outcome stats = Tessaline({QStringLiteral("--stats"), file});
    EXPECT_EQ(stats.status, 0);
    const QStringList lines = stats.out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.value(1).endsWith(QStringLiteral("3000 people")))
        << lines.value(1).toStdString();
    EXPECT_TRUE(lines.value(2).endsWith(QStringLiteral("2000 events")))
        << lines.value(2).toStdString();

    const Outcome timeline =
        Tessaline({QStringLiteral("--timeline"), QStringLiteral("events"), file});
    EXPECT_EQ(timeline.status, 0);
    // The first word of the events line is the selected count, which must equal the number of
    // timeline lines.
    const QString selected = lines.value(2).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(timeline.out.count(QLatin1Char('\n')), selected.toInt());

    const QString again = m_dir.filePath(QStringLiteral("again.vd1"));
    EXPECT_EQ(Tessaline({QStringLiteral("--save-as"), again, file}).status, 0);
    // A generated file is already in the program's own format, so saving it again gives the same
    // bytes.
    EXPECT_EQ(ReadBytes(again), ReadBytes(file));
}

TEST_F(BatchTest, SaveAsOntoAFullDiskExitsOneAndKeepsTheOldFile) {
    // A small tmpfs lets the test fill a disk; without root it cannot be mounted and the test is
    // skipped.
    SmallFileSystem disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const QString out = disk.FilePath(QStringLiteral("out.vd1"));
    const QByteArray old = kRecords + Lists();
    ASSERT_TRUE(WriteBytes(out, old));
    // Leaves the disk with no free space, so writing the example file must fail.
    ASSERT_TRUE(disk.Fill(0));
    const Outcome run = Tessaline(
        {QStringLiteral("--save-as"), out, SourcePath(QStringLiteral("examples/history.vd1"))});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              QStringLiteral("tessaline: ") + out + QStringLiteral(": No space left on device\n"));
    // The file that was there before is unchanged after the failed save.
    EXPECT_EQ(ReadBytes(out), old);
}

// Markup taken from the file appears in the message as it stands, quotes included, with nothing
// escaped.
TEST_F(BatchTest, TextFromTheFileIsPrintedVerbatim) {
    QByteArray bad = kRecords + Lists();
    bad.replace(" 1865          0 ", "<img src=\"/some/path\"><a href=\"x\">y</a>");
    const QString path = Write(bad, QStringLiteral("markup.vd1"));
    const Outcome run = Tessaline({QStringLiteral("--check"), path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("tessaline: ") + path +
                           QStringLiteral(": line 7: expected Date 2 and its qualifier of person 1 "
                                          "(two numbers), found \"<img src=\"/some/path\"><a "
                                          "href=\"x\">y</a>\"\n"))
        << run.err.toStdString();
}

TEST_F(BatchTest, TextAfterTheLastEntryIsAWarningNotAnError) {
    const QString path =
        Write(kRecords + Lists() + "\r\nleft over\r\n", QStringLiteral("more.vd1"));
    const Outcome run = Tessaline({QStringLiteral("--check"), path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              QStringLiteral("tessaline: ") + path +
                  QStringLiteral(": line 275: warning: text after the last list entry "
                                 "starts here; it was not loaded and will not be saved\n"));
}

TEST_F(BatchTest, NamedPipeIsRefusedAtOnce) {
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.vd1"));
    // Opening a FIFO for reading blocks until a writer opens it, so the program must refuse the
    // pipe before reading it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Outcome run = Tessaline({QStringLiteral("--check"), fifo});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("tessaline: ") + fifo +
                           QStringLiteral(": not a file but a named pipe\n"));
}

}  // namespace
