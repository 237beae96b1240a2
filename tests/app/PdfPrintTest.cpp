/*
 * Runs the batch commands with a PDF target and reads each result back through pdftotext twice:
 * once with -bbox for the page size and each word's horizontal bounds, and once with -layout for
 * the text with its line breaks and a form feed between pages. ReadPdf folds both outputs into a
 * PdfText, and the fixture skips every test when the tool is not on the search path. The tests
 * compare the printed text with what the same command writes to standard output without --pdf,
 * check each word against the page width, and match each page's foot by pattern.
 */
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/QtPrinting.h"
#include "support/TestFiles.h"

// The PDF files of the batch commands checked as a reader sees them: every word
// inside the page, the page feet, and nothing cut.

namespace {

// One word of the -bbox output; only the horizontal bounds are kept, since the checks look at the
// page width alone.
struct Word {
    int page;
    double xMin;
    double xMax;
    QString text;
};

// pageWidth and pageHeight hold the values of the last page tag read, so every page is measured
// against that size.
struct PdfText {
    double pageWidth = 0;
    double pageHeight = 0;
    std::vector<Word> words;
    QString layout;  // the text with its lines kept, pages split by form feeds
};

// Searches the executable path; an empty result means the tool is missing, which SetUp turns into
// a skip.
QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QLatin1StringView(name));
}

// Parses the -bbox output one line at a time, so a page tag or a word is found only when it stands
// on a line of its own. A word met before any page tag gets page 0, and the text between the word
// tags is kept as written, with no unescaping.
PdfText ReadPdf(const QString& pdf) {
    PdfText result;
    const QString bbox =
        RunProgram(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).out;
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.-]+)" yMin="[\d.-]+" xMax="([\d.-]+)" yMax="[\d.-]+">([^<]*)</word>)re"));
    // Counts page tags as they are met, so the first page is 1.
    int pageNumber = 0;
    for (const QString& line : bbox.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch()) {
            ++pageNumber;
            result.pageWidth = m.captured(1).toDouble();
            result.pageHeight = m.captured(2).toDouble();
        } else if (const auto w = word.match(line); w.hasMatch()) {
            result.words.push_back(
                {pageNumber, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3)});
        }
    }
    // A second run of the tool, since the bounding-box output carries no layout.
    result.layout =
        RunProgram(Tool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
    return result;
}

class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (Tool("pdftotext").isEmpty()) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        // Without a valid temporary folder every output path below would point nowhere.
        ASSERT_TRUE(dir.isValid());
    }

    // Every word stands inside the page, away from its edges.
    static void ExpectInsideThePage(const PdfText& pdf, const std::string& what) {
        // An empty word list would let the loop below pass with nothing checked.
        ASSERT_FALSE(pdf.words.empty()) << what;
        for (const Word& w : pdf.words) {
            // Only the horizontal bounds are tested; vertical placement is not read at all.
            EXPECT_GE(w.xMin, 0.0) << what << ": " << w.text.toStdString();
            EXPECT_LE(w.xMax, pdf.pageWidth) << what << ": " << w.text.toStdString();
        }
    }

    QTemporaryDir dir;
    const QString example = SourcePath(QStringLiteral("examples/history.vd1"));
};

TEST_F(PdfPrint, TheWidestReportLineFitsTheWidthOfThePage) {
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const QStringList options = {QStringLiteral("--report"), QStringLiteral("people"),
                                 QStringLiteral("--dates"), QStringLiteral("--groupings"),
                                 QStringLiteral("--descriptions")};
    const ProgramRun run =
        RunTessaline(options + QStringList{QStringLiteral("--pdf"), pdf, example});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The program's own messages begin with its name and a colon, so such a line fails the test
    // even when the status is 0.
    EXPECT_FALSE(run.err.contains(QStringLiteral("tessaline: "))) << run.err.toStdString();
    const PdfText text = ReadPdf(pdf);
    ExpectInsideThePage(text, "report");
    // Every word of every report line is on paper, the last ones of the widest too.
    const QString report = RunTessaline(options + QStringList{example}).out;
    // simplified() turns each run of blanks and line breaks into one blank, so column padding and
    // a line wrapped on paper still compare equal: "Ada   1815\n  1852" becomes "Ada 1815 1852".
    const QString printed = text.layout.simplified();
    // A blank report line simplifies to an empty string, which every text contains.
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        EXPECT_TRUE(printed.contains(line.simplified())) << line.toStdString();
    }
    // The page foot names the page, so this shows at least the first foot reached the text.
    EXPECT_TRUE(text.layout.contains(QStringLiteral("Page 1")));
}

TEST_F(PdfPrint, ChartStripsOfAnyWidthStayInsideThePage) {
    // 10 and 300 years per line are the two widths whose strip split is pinned below; 80 and 108
    // only go through the page-bound and foot checks.
    for (const int years : {10, 80, 108, 300}) {
        const QString pdf = dir.filePath(QStringLiteral("chart%1.pdf").arg(years));
        const ProgramRun run = RunTessaline({QStringLiteral("--chart"), QStringLiteral("people"),
                                             QStringLiteral("--years"), QString::number(years),
                                             QStringLiteral("--pdf"), pdf, example});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const PdfText text = ReadPdf(pdf);
        ExpectInsideThePage(text, std::to_string(years) + " years per line");
        // Each page's foot names the years of its strip (and, for a strip too wide
        // for the page, which of its parts it holds) and the page number.
        static const QRegularExpression foot(QStringLiteral(
            R"re(Years -?\d+ to -?\d+( +Strip of (\d+) years printed in \d+ parts: part \d+)? +Page \d+)re"));
        // Qt::SkipEmptyParts drops the empty piece after a final form feed, so only real pages are
        // matched.
        const QStringList pages = text.layout.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        for (const QString& page : pages) {
            // Capture 2 is the strip width of the optional strip clause and is empty when that
            // clause is absent.
            const QRegularExpressionMatch match = foot.match(page);
            EXPECT_TRUE(match.hasMatch()) << years << ": " << page.toStdString();
            // 300 columns never fit across the page; 10 always do.
            if (years == 300 || years == 10) {
                // A 10-year strip must print without the strip clause; a 300-year one must say it
                // was split and name 300.
                EXPECT_EQ(match.captured(2), years == 300 ? QStringLiteral("300") : QString())
                    << page.toStdString();
            }
        }
    }
}

TEST_F(PdfPrint, ListIsPrintedWithItsTitleAndTheFileErrorIsOneMessage) {
    const QString pdf = dir.filePath(QStringLiteral("factions.pdf"));
    const ProgramRun printed = RunTessaline({QStringLiteral("--list"), QStringLiteral("factions"),
                                             QStringLiteral("--pdf"), pdf, example});
    ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
    const QString lines =
        RunTessaline({QStringLiteral("--list"), QStringLiteral("factions"), example}).out;
    const PdfText text = ReadPdf(pdf);
    // The list's title is the first text on the first page.
    EXPECT_TRUE(text.layout.trimmed().startsWith(QStringLiteral("Factions")));
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(text.layout.simplified().contains(line.simplified())) << line.toStdString();
    }

    // The folder "missing" is never created, so opening the PDF fails.
    const QString unwritable = dir.filePath(QStringLiteral("missing/report.pdf"));
    const ProgramRun failed = RunTessaline({QStringLiteral("--report"), QStringLiteral("people"),
                                            QStringLiteral("--pdf"), unwritable, example});
    EXPECT_EQ(failed.status, 1);
    // The failure is reported once, not once for each step that noticed it.
    EXPECT_EQ(failed.err.count(QStringLiteral("tessaline: ")), 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(unwritable)) << failed.err.toStdString();
}

}  // namespace
