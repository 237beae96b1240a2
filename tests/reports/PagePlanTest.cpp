#include <gtest/gtest.h>

#include "reports/PagePlan.h"
#include "reports/ReportPrinting.h"
#include "reports/TimelineChart.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedUserInterface.h"

namespace {

using PageRun = std::pair<qsizetype, qsizetype>;  // first line, line count

std::vector<PageRun> Runs(const PagePlan& plan) {
    std::vector<PageRun> runs;
    for (const PlannedPage& page : plan.pages) {
        runs.emplace_back(page.firstLine, page.lineCount);
    }
    return runs;
}

// A line made as blanks and the rest prints, for any columns, what the whole
// line prints: the blanks alone, the rest alone, both, or the single blank of a
// line that ends before the columns.
TEST(PagePlan, APieceOfABlanksAndRestLineIsThePieceOfTheWholeLine) {
    const QString rests[] = {QString(), QStringLiteral("a"), QStringLiteral("abcdef")};
    for (qsizetype blanks = 0; blanks <= 5; ++blanks) {
        for (const QString& rest : rests) {
            const QString whole = QString(blanks, QLatin1Char(' ')) + rest;
            for (int first = -1; first <= 13; ++first) {
                for (int last = first - 1; last <= 13; ++last) {
                    EXPECT_EQ(PlannedPiece(blanks, rest, first, last),
                              PlannedPiece(whole, first, last))
                        << blanks << " blanks, '" << rest.toStdString() << "', columns " << first
                        << " .. " << last;
                }
            }
        }
    }
}

// Streamed pages are the text the kept pages give, page breaks included: a
// page asked for on an empty page, a page full of lines, a header-only page.
TEST(PagePlan, StreamedTextPagesAreTheKeptPagesText) {
    const auto print = [](TextPagePrinter& printer) {
        printer.PrintLine(QStringLiteral("before any page"));
        printer.NewPage();
        printer.NewPage();
        for (int i = 0; i < 9; ++i) {
            printer.PrintLine(QStringLiteral("line %1").arg(i));
        }
        printer.NewPage();
        printer.PrintLine(QString());
        printer.NewPage();
        printer.EndDoc();
    };
    TextPagePrinter kept(1000, 240);
    print(kept);
    ASSERT_EQ(kept.Pages().size(), 6u);
    TextPagePrinter streamed(1000, 240);
    QString text;
    streamed.StreamTo([&text](QStringView piece) { text += piece; });
    print(streamed);
    EXPECT_EQ(text, kept.Text());
    EXPECT_TRUE(streamed.Pages().empty());
}

TEST(PagePlan, PagesHoldTheirLinesUpToTheLimitHeaderIncluded) {
    struct {
        qsizetype lines;
        int linesPerPage;
        std::vector<PageRun> pages;
    } const cases[] = {
        {3, 7, {{0, 3}}},
        {5, 7, {{0, 5}, {5, 0}}},  // the last line fills the page: a header-only page follows
        {6, 7, {{0, 5}, {5, 1}}},
        {10, 7, {{0, 5}, {5, 5}, {10, 0}}},
        {0, 7, {{0, 0}}},                          // nothing to print still gives the header
        {3, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 0}}},  // a page too small for the header takes one line
        {62, 64, {{0, 62}, {62, 0}}},
    };
    for (const auto& c : cases) {
        PagePlan plan{{QStringLiteral("h1"), QStringLiteral("h2")}, {}};
        plan.AddRun(c.lines, c.linesPerPage);
        EXPECT_EQ(Runs(plan), c.pages) << c.lines << " lines, " << c.linesPerPage << " per page";
        EXPECT_EQ(plan.TextLineCount(), c.lines);
    }
}

TEST(PagePlan, SplitLinesAtEveryLineBreak) {
    struct {
        const char* text;
        QStringList lines;
    } const cases[] = {
        {"", {""}},         {"a", {"a"}}, {"a\r\n", {"a", ""}}, {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r", {"a", ""}},  // a break cut short at the end
    };
    for (const auto& c : cases) {
        QStringList got;
        const QString text = QString::fromLatin1(c.text);
        for (QStringView line : SplitLines(text)) {
            got.append(line.toString());
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(PagePlan, PiecesOfALine) {
    struct {
        const char* line;
        int first;
        int last;
        const char* piece;
    } const cases[] = {
        {"abcdef", 0, 0, "abcdef"},
        {"abcdef", 2, 4, "bcd"},
        {"abcdef", 5, 9, "ef"},
        {"abcdef", 6, 9, "f"},
        {"abcdef", 7, 9, " "},
        {"", 1, 10, " "},
        {"", 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlannedPiece(QString::fromLatin1(c.line), c.first, c.last),
                  QString::fromLatin1(c.piece))
            << c.line << " " << c.first << ".." << c.last;
    }
}

TEST(PagePlan, ChartPartsEachStartTheirOwnPagesWithTheirYears) {
    // 1790 .. 1880 at 80 years per line: two strips; 50 columns fit, so each
    // strip is printed in two parts of 40.
    EXPECT_EQ(ChartPartWidth(80, 50), 40);
    EXPECT_EQ(ChartPartWidth(80, 80), 80);
    EXPECT_EQ(ChartPartWidth(300, 218), 150);
    EXPECT_EQ(ChartPartWidth(80, 0), 1);
    const PagePlan plan = PlanChartPages(70, 80, 40, 1790, 1880, 64, QStringLiteral("Shows 3"));
    struct Expected {
        qsizetype firstLine;
        qsizetype lineCount;
        int first;
        int last;
        const char* note;
    };
    // The foot says that a strip was cut, so that a part is not taken for a
    // strip of fewer years per line.
#define PART(n) "   Strip of 80 years printed in 2 parts: part " #n "   Shows 3"
    const Expected expected[] = {
        {0, 59, 1, 40, "Years 1791 to 1830" PART(1)},
        {59, 11, 1, 40, "Years 1791 to 1830" PART(1)},
        {0, 59, 41, 80, "Years 1831 to 1870" PART(2)},
        {59, 11, 41, 80, "Years 1831 to 1870" PART(2)},
        {0, 59, 81, 120, "Years 1871 to 1910" PART(1)},
        {59, 11, 81, 120, "Years 1871 to 1910" PART(1)},
        {0, 59, 121, 160, "Years 1911 to 1950" PART(2)},
        {59, 11, 121, 160, "Years 1911 to 1950" PART(2)},
    };
#undef PART
    ASSERT_EQ(plan.pages.size(), std::size(expected));
    for (size_t i = 0; i < plan.pages.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(plan.pages[i], (PlannedPage{e.firstLine, e.lineCount, e.first, e.last,
                                              QString::fromLatin1(e.note)}))
            << "page " << i;
    }
    EXPECT_EQ(plan.header, ChartPageHeader());

    // A strip printed whole keeps the foot it always had; so does a strip in
    // parts without a note of its own.
    const PagePlan whole = PlanChartPages(10, 80, 80, 1790, 1880, 64, QStringLiteral("Shows 3"));
    ASSERT_EQ(whole.pages.size(), 2U);
    EXPECT_EQ(whole.pages[1].note, QStringLiteral("Years 1871 to 1950   Shows 3"));
    const PagePlan wide = PlanChartPages(10, 300, 150, 1500, 1700, 64);
    ASSERT_EQ(wide.pages.size(), 2U);
    EXPECT_EQ(wide.pages[1].note,
              QStringLiteral("Years 1651 to 1800   Strip of 300 years printed in 2 parts: part 2"));
}

TEST(PagePlan, ThePrintingLoopFollowsThePlanAndHandsEachNoteOnce) {
    const QString text = QStringLiteral("abc\r\ndef\r\ng");
    const TextLines lines = SplitLines(text);
    PagePlan plan{{QStringLiteral("H")}, {}};
    plan.AddRun(3, 3, 1, 2, QStringLiteral("left"));
    plan.AddRun(3, 3, 3, 4, QStringLiteral("right"));
    RecordingPrinter printer;
    ScriptedUserInterface ui;
    std::vector<long long> progress;
    EXPECT_EQ(PrintPlan(plan, lines, printer, ui,
                        [&progress](long long done, long long total) {
                            EXPECT_EQ(total, 6);
                            progress.push_back(done);
                            return true;
                        }),
              PrintEnd::Printed);
    const QStringList expected = {"page",   "line:H", "line:ab", "line:de", "page",
                                  "line:H", "line:g", "page",    "line:H",  "line:c",
                                  "line:f", "page",   "line:H",  "line: ",  "end"};
    EXPECT_EQ(printer.Calls, expected);
    EXPECT_EQ(printer.Notes, (QStringList{"left", "right"}));
    EXPECT_EQ(progress, (std::vector<long long>{3, 6}));  // once at the end of each run
}

TEST(PagePlan, TheTextPrinterSaysWhenItsPageIsFull) {
    // LinesPerPage must agree with the position the printer reports as it
    // prints, and never ask for more lines than the page holds.
    struct {
        int pageHeight;
        int lineHeight;
        int zone;
        int perPage;
    } const cases[] = {{16838, 240, 1500, 64}, {3000, 240, 1500, 7}, {1000, 240, 1500, 1},
                       {2940, 240, 1500, 7},   {2941, 240, 1500, 7}, {16838, 300, 0, 56}};
    for (const auto& c : cases) {
        TextPagePrinter printer(c.pageHeight, c.lineHeight);
        ASSERT_EQ(printer.LinesPerPage(c.zone), c.perPage) << c.pageHeight << "/" << c.lineHeight;
        ASSERT_TRUE(printer.NewPage());
        for (int k = 1; k <= c.perPage; ++k) {
            ASSERT_TRUE(printer.PrintLine(QStringLiteral("x")));
            const bool full = printer.CurrentY() + c.zone > c.pageHeight ||
                              printer.CurrentY() + c.lineHeight > c.pageHeight;
            EXPECT_EQ(full, k == c.perPage)
                << c.pageHeight << "/" << c.lineHeight << " after " << k << " lines";
        }
        EXPECT_EQ(printer.Pages().size(), 1u);
    }
}

TEST(PagePlan, ReportPagesComeFromThePrintersPageSize) {
    // Lines of 240 twips on 3000: seven lines make a page, five of them header.
    RecordingPrinter printer(3000, 240);
    const PagePlan plan = PlanReportPages(4, printer.LinesPerPage(ReportBottomZoneTwips));
    EXPECT_EQ(Runs(plan), (std::vector<PageRun>{{0, 2}, {2, 2}, {4, 0}}));
    EXPECT_EQ(plan.header, ReportPageHeader());
}

}  // namespace
