/*
 * Runs the built tessaline program in batch mode on a small saved data file, and checks its text
 * chart pages, how it treats the years-per-page option, and its PDF chart. SetUp saves the data
 * set with every record moved into entry 1 of each list, so the loader selects them all.
 * LoadedLines builds in-process the timeline text the view would show for that selection, and each
 * test cuts that text into strips to predict the pages. Run keeps the last run's standard error in
 * errors so that assertions can print it. A test is skipped when the executable is not there.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/DataFile.h"
#include "support/ProgramRun.h"
#include "support/ScriptedUserInterface.h"
#include "timeline/TimelineText.h"
#include "ui/timeline/TimelineFixture.h"

namespace {

class ChartBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = BuiltProgram(QStringLiteral("tessaline"));
        if (!QFile::exists(program)) {
            GTEST_SKIP() << "the program is not built";
        }
        dataFile = dir.filePath(QStringLiteral("small.vd1"));
        // Every record in a list the loader includes, so the loader selects them all.
        for (PersonRecord& p : db.People) {
            p.Faction = 1;
            p.Occupation = 1;
        }
        for (EventRecord& e : db.Events) {
            e.Group = 1;
            e.Nation1 = 1;
        }
        ScriptedUserInterface ui;
        // A failed save is a fatal failure in SetUp, so no test body runs against a missing data
        // file.
        ASSERT_TRUE(SaveDataFile(db, dataFile, ui, {.ShowSavingMessage = false}));
    }

    // The people or events text as the view shows it after loading the file: the
    // loader selects every record.
    QStringList LoadedLines(RecordKind kind, int* rangeStart, int* rangeEnd) const {
        // Works on a copy so the fixture's db keeps its stored selection flags; only the text
        // built here sees every record selected.
        TimelineDatabase all = db;
        for (PersonRecord& p : all.People) {
            p.Selected = true;
        }
        for (EventRecord& e : all.Events) {
            e.Selected = true;
        }
        ComputeDateRange(all);
        *rangeStart = all.RangeStart;
        *rangeEnd = all.RangeEnd;
        // The built text separates lines with CR LF, so splitting on that pair gives one entry per
        // chart line with no stray carriage returns.
        return BuildTimelineText(all, kind).Text.split(QStringLiteral("\r\n"));
    }

    // Runs the program; returns its standard output.
    QByteArray Run(const QStringList& args, int* status) {
        const ProgramRun run = RunProgram(program, args);
        *status = run.status;
        errors = run.err.toUtf8();
        return run.outBytes;
    }

    TimelineDatabase db = SmallDataSet();
    QTemporaryDir dir;
    QString program;
    QString dataFile;
    QByteArray errors;
};

TEST_F(ChartBatchTest, TextPagesOfThePeopleChart) {
    int status = -1;
    const QString out =
        QString::fromUtf8(Run({QStringLiteral("--chart"), QStringLiteral("people"),
                               QStringLiteral("--years"), QStringLiteral("50"), dataFile},
                              &status));
    ASSERT_EQ(status, 0) << errors.toStdString();
    int start = 0;
    int end = 0;
    const QStringList lines = LoadedLines(RecordKind::People, &start, &end);
    ASSERT_EQ(start, 1490);  // Drought, an event, moves the start
    // There is one page per 50-year strip, counting a final partial strip: a range of 1490 to 2000
    // gives 510 / 50 + 1 = 11 pages.
    const int strips = (end - start) / 50 + 1;
    const QStringList pages = out.split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), strips);
    for (int k = 0; k < strips; ++k) {
        // Each page opens with two blank lines, the title with two trailing blanks and two more
        // blank lines, then one row per text line.
        QStringList expected = {QString(), QString(),
                                QStringLiteral("'Tessaline' Timeline Chart  "), QString(),
                                QString()};
        for (const QString& line : lines) {
            // Row k of a line is at most 50 characters taken from column k * 50. A line too short
            // to reach that column prints as one blank: a 90-character line on page 2, which
            // starts at column 100, gives a single space.
            expected << (line.size() > k * 50 ? line.mid(k * 50, 50) : QStringLiteral(" "));
        }
        EXPECT_EQ(pages[k], expected.join(QLatin1Char('\n')) + QLatin1Char('\n')) << "page " << k;
    }
}

TEST_F(ChartBatchTest, YearsOutsideTheRuleAreBroughtInside) {
    int status = -1;
    const QString narrow =
        QString::fromUtf8(Run({QStringLiteral("--chart"), QStringLiteral("events"),
                               QStringLiteral("--years"), QStringLiteral("3"), dataFile},
                              &status));
    EXPECT_EQ(status, 0);
    // 1490 .. 2000 at 10 years a line.
    EXPECT_EQ(narrow.count(QLatin1Char('\f')) + 1, 510 / 10 + 1);
    // A value that is no number at all, given in the --years=VALUE form, ends with the same 10
    // years as the value that is too small.
    const QString wide = QString::fromUtf8(Run({QStringLiteral("--chart"), QStringLiteral("events"),
                                                QStringLiteral("--years=junk"), dataFile},
                                               &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(wide.count(QLatin1Char('\f')) + 1, 510 / 10 + 1);
    // A value that is too large is lowered to 300 years: 510 / 300 + 1 = 2 pages.
    const QString widest =
        QString::fromUtf8(Run({QStringLiteral("--chart"), QStringLiteral("events"),
                               QStringLiteral("--years"), QStringLiteral("100000"), dataFile},
                              &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(widest.count(QLatin1Char('\f')) + 1, 510 / 300 + 1);
    // Only the leading digits count, so 50abc acts as 50: 510 / 50 + 1 = 11 pages.
    const QString leading =
        QString::fromUtf8(Run({QStringLiteral("--chart"), QStringLiteral("events"),
                               QStringLiteral("--years"), QStringLiteral("50abc"), dataFile},
                              &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(leading.count(QLatin1Char('\f')) + 1, 510 / 50 + 1);
}

TEST_F(ChartBatchTest, PdfShowsTheHeaderAndTheStrips) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    int status = -1;
    Run({QStringLiteral("--chart"), QStringLiteral("people"), QStringLiteral("--pdf"), pdf,
         dataFile},
        &status);
    ASSERT_EQ(status, 0) << errors.toStdString();
    const QString text =
        RunProgram(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
    // pdftotext ends each page with a form feed, so the last part after the split is empty and is
    // dropped.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // 1490 .. 2000 at 80 years a line: seven strips of one page each, every page
    // with the header and the columns of its strip.
    int start = 0;
    int end = 0;
    const QStringList lines = LoadedLines(RecordKind::People, &start, &end);
    // 510 / 80 + 1 = 7 pages, because the PDF strips are 80 columns wide against the 50 asked for
    // in the text test.
    ASSERT_EQ(pages.size(), 7) << text.toStdString();
    // Runs of blanks are compared as one: the text extraction narrows some.
    for (int k = 0; k < 7; ++k) {
        const QString page = pages[k].simplified();
        EXPECT_TRUE(page.startsWith(QStringLiteral("'Tessaline' Timeline Chart")));
        for (const QString& line : lines) {
            const QString piece = line.mid(k * 80, 80).simplified();
            EXPECT_TRUE(piece.isEmpty() || page.contains(piece))
                << "strip " << k << ": " << piece.toStdString();
        }
    }

    // The temporary directory has no missing subdirectory, so the PDF cannot be written there. The
    // run must end with status 1 and exactly one message prefixed by the program name.
    const QString unwritable = dir.filePath(QStringLiteral("missing/chart.pdf"));
    Run({QStringLiteral("--chart"), QStringLiteral("people"), QStringLiteral("--pdf"), unwritable,
         dataFile},
        &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(QString::fromUtf8(errors).count(QStringLiteral("tessaline: ")), 1);
}

}  // namespace
