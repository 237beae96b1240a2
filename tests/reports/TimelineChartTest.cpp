#include <QStringList>

#include <gtest/gtest.h>

#include "core/TimelineDatabase.h"
#include "reports/TimelineChart.h"
#include "support/RecordBuilder.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedUserInterface.h"
#include "timeline/DateRange.h"
#include "timeline/TimelineText.h"

namespace {

// The header's five lines as the recording printer logs them, after its page call.
const QStringList kHeader = {
    QStringLiteral("page"),  QStringLiteral("line:"),
    QStringLiteral("line:"), QStringLiteral("line:'Tessaline' Timeline Chart  "),
    QStringLiteral("line:"), QStringLiteral("line:")};

// A line whose character in column c (from 1) is the last digit of c.
QString Ruler(int length) {
    QString s;
    for (int c = 1; c <= length; ++c) {
        s += QChar(u'0' + c % 10);
    }
    return s;
}

// The printed lines of the job, headers left out, strip by strip.
QList<QStringList> Strips(const RecordingPrinter& printer) {
    QList<QStringList> strips;
    for (qsizetype i = 0; i < printer.Calls.size(); ++i) {
        if (printer.Calls.mid(i, kHeader.size()) == kHeader) {
            i += kHeader.size() - 1;
            if (strips.isEmpty() || !strips.back().isEmpty()) {
                strips.append(QStringList());
            }
            continue;
        }
        if (printer.Calls[i].startsWith(QLatin1StringView("line:"))) {
            strips.back().append(printer.Calls[i].mid(5));
        }
    }
    return strips;
}

struct StripCase {
    int rangeStart;
    int rangeEnd;
    int yearsPerLine;
    int strips;
};

class ChartStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(ChartStrips, CoverTheRangeWithStripsOfNColumns) {
    const StripCase c = GetParam();
    ScriptedUserInterface ui;
    RecordingPrinter printer;
    const QString line = Ruler(700);
    ASSERT_TRUE(PrintChart(line, c.yearsPerLine, c.rangeStart, c.rangeEnd, printer, ui));
    EXPECT_EQ(ChartStripCount(c.yearsPerLine, c.rangeStart, c.rangeEnd), c.strips);
    const QList<QStringList> strips = Strips(printer);
    ASSERT_EQ(strips.size(), c.strips);
    for (int k = 0; k < c.strips; ++k) {
        ASSERT_EQ(strips[k].size(), 1);
        EXPECT_EQ(strips[k][0], line.mid(k * c.yearsPerLine, c.yearsPerLine)) << "strip " << k;
    }
    EXPECT_EQ(printer.Calls.back(), QStringLiteral("end"));
    EXPECT_TRUE(ui.Messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ranges, ChartStrips,
                         ::testing::Values(StripCase{1790, 1960, 80, 3},  // 160 + 1790 <= 1960
                                           StripCase{1790, 1870, 80, 2},  // 80 + 1790 not beyond
                                           StripCase{1790, 1869, 80, 1},
                                           StripCase{9989, -19990, 80, 1},  // nothing selected
                                           StripCase{1790, 1960, 10, 18},
                                           StripCase{1790, 1960, 300, 1},
                                           StripCase{-510, 40, 100, 6}));

TEST(ChartStrip, OneLinePerTextLineWithABlankWhereTheLineIsTooShort) {
    ScriptedUserInterface ui;
    RecordingPrinter printer;
    // The second strip holds columns 11 .. 20: lines of 25, exactly 11, 10, 0
    // and 15 characters.
    const QString text = QStringList{Ruler(25), Ruler(11), Ruler(10), QString(), Ruler(15)}.join(
        QLatin1StringView("\r\n"));
    ASSERT_TRUE(PrintChart(text, 10, 1790, 1805, printer, ui));
    const QList<QStringList> strips = Strips(printer);
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[1],
              (QStringList{QStringLiteral("1234567890"), QStringLiteral("1"), QStringLiteral(" "),
                           QStringLiteral(" "), QStringLiteral("12345")}));
    EXPECT_EQ(printer.Calls.mid(0, kHeader.size()), kHeader);
    EXPECT_TRUE(printer.Ended());
}

TEST(ChartStrip, EmptyTextPrintsTheHeaderAndOneBlankLinePerStrip) {
    ScriptedUserInterface ui;
    RecordingPrinter printer;
    PrintChart(QString(), 80, 1790, 1960, printer, ui);
    QStringList expected;
    for (int k = 0; k < 3; ++k) {
        expected += kHeader;
        expected += QStringLiteral("line: ");
    }
    expected += QStringLiteral("end");
    EXPECT_EQ(printer.Calls, expected);
    // Every strip starts on a page of its own.
    EXPECT_EQ(printer.Pages().size(), 3u);
}

TEST(ChartJob, FewerThanTenYearsPerLinePrintsNothing) {
    for (int years : {0, 9, -80}) {
        ScriptedUserInterface ui;
        RecordingPrinter printer;
        EXPECT_FALSE(PrintChart(Ruler(100), years, 1790, 1960, printer, ui));
        EXPECT_TRUE(printer.Calls.isEmpty()) << years;
    }
}

// Pages of 16838 twips with lines 240 apart: a line ending at 64 * 240 leaves
// less than the 1500-twip bottom zone, so a page holds the 5 header lines and
// 59 lines of the strip.
struct PageCase {
    int lines;
    std::vector<int> pageSizes;  // lines per page, header lines included
};

class ChartPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(ChartPages, BreakBeforeTheBottomZone) {
    const PageCase c = GetParam();
    QStringList lines;
    for (int i = 0; i < c.lines; ++i) {
        lines << QStringLiteral("line %1").arg(i);
    }
    ScriptedUserInterface ui;
    RecordingPrinter printer;
    ASSERT_TRUE(PrintChart(lines.join(QLatin1StringView("\r\n")), 80, 1790, 1800, printer, ui));
    std::vector<int> sizes;
    for (const QStringList& page : printer.Pages()) {
        sizes.push_back(static_cast<int>(page.size()));
        EXPECT_EQ(page.value(2), ChartTitle);
    }
    EXPECT_EQ(sizes, c.pageSizes);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChartPages,
    ::testing::Values(PageCase{58, {63}},
                      // fills the page to the zone: a page with only the header
                      PageCase{59, {64, 5}}, PageCase{60, {64, 6}}, PageCase{118, {64, 64, 5}}));

TEST(ChartPages, StripEndingInTheBottomZoneLeavesAHeaderOnlyPageBeforeTheNextStrip) {
    QStringList lines;
    for (int i = 0; i < 59; ++i) {
        lines << Ruler(30);
    }
    ScriptedUserInterface ui;
    RecordingPrinter printer;
    PrintChart(lines.join(QLatin1StringView("\r\n")), 10, 1790, 1805, printer, ui);
    ASSERT_EQ(printer.Pages().size(), 4u);
    EXPECT_EQ(printer.Pages()[1].size(), 5);
    EXPECT_EQ(printer.Pages()[2].value(5), QStringLiteral("1234567890"));
    EXPECT_EQ(printer.Pages()[3].size(), 5);
}

TEST(ChartErrors, TheFirstFailureEndsTheJobWithOneMessage) {
    // Call 1 is the header's first line; call 7 the second text line of the first strip.
    for (const int failing : {1, 7}) {
        ScriptedUserInterface ui;
        ui.PreparePrinter = [failing](RecordingPrinter& p) { p.FailOnLines = {failing}; };
        std::unique_ptr<LinePrinter> printer = ui.OpenLinePrinter();
        EXPECT_FALSE(PrintChart(QStringLiteral("AB\r\nCDE\r\nF"), 10, 1790, 1880, *printer, ui));
        EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Printer out of paper")});
        const RecordingPrinter& p = *ui.Printers[0];
        EXPECT_TRUE(p.Aborted);
        EXPECT_FALSE(p.Ended());
        EXPECT_EQ(p.Calls.mid(p.Calls.size() - 2).value(0).left(5), QStringLiteral("fail:"));
        EXPECT_EQ(p.Calls.back(), QStringLiteral("abort"));
    }
}

TEST(ChartJob, CancelFromProgressGivesTheJobUpQuietly) {
    ScriptedUserInterface ui;
    RecordingPrinter printer;
    QStringList lines;
    for (int i = 0; i < 1000; ++i) {
        lines.append(Ruler(100));
    }
    int calls = 0;
    EXPECT_FALSE(PrintChart(lines.join(QStringLiteral("\r\n")), 10, 1790, 1880, printer, ui,
                            [&calls](long long, long long) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(printer.Aborted);
    EXPECT_FALSE(printer.Ended());
    EXPECT_TRUE(ui.Messages().isEmpty());
    // Two progress steps of 256 lines: the job stopped inside the first strip.
    qsizetype printed = 0;
    for (const QStringList& piece : Strips(printer)) {
        printed += piece.size();
    }
    EXPECT_EQ(printed, 512);
}

struct FitCase {
    int yearsPerLine;
    int columnsThatFit;
    QStringList notes;
};

TEST(ChartFit, AStripTooWideForThePageIsPrintedInPartsSideBySide) {
    // Range 1790 .. 1880; the line is a ruler of 200 columns.
    const FitCase cases[] = {
        {80, 80, {QStringLiteral("Years 1791 to 1870"), QStringLiteral("Years 1871 to 1950")}},
        {80, 300, {QStringLiteral("Years 1791 to 1870"), QStringLiteral("Years 1871 to 1950")}},
        // A strip in parts says so at its foot: a part is not a narrower strip.
        {80,
         50,
         {QStringLiteral("Years 1791 to 1830   Strip of 80 years printed in 2 parts: part 1"),
          QStringLiteral("Years 1831 to 1870   Strip of 80 years printed in 2 parts: part 2"),
          QStringLiteral("Years 1871 to 1910   Strip of 80 years printed in 2 parts: part 1"),
          QStringLiteral("Years 1911 to 1950   Strip of 80 years printed in 2 parts: part 2")}},
        {300,
         218,
         {QStringLiteral("Years 1791 to 1940   Strip of 300 years printed in 2 parts: part 1"),
          QStringLiteral("Years 1941 to 2090   Strip of 300 years printed in 2 parts: part 2")}},
    };
    for (const FitCase& c : cases) {
        ScriptedUserInterface ui;
        RecordingPrinter printer;
        printer.ColumnsThatFit = c.columnsThatFit;
        ASSERT_TRUE(PrintChart(Ruler(200), c.yearsPerLine, 1790, 1880, printer, ui, {}, QString()));
        // Parts are fitted again, as they may take larger type.
        EXPECT_EQ(printer.Fitted.front(), c.yearsPerLine);
        EXPECT_EQ(printer.Fitted.size(), c.columnsThatFit < c.yearsPerLine ? 2u : 1u);
        EXPECT_EQ(printer.Notes, c.notes);
        // The pieces laid side by side give the line back up to the last column covered.
        QString joined;
        for (const QStringList& strip : Strips(printer)) {
            ASSERT_EQ(strip.size(), 1);
            EXPECT_LE(strip[0].size(), c.columnsThatFit);
            joined += strip[0].trimmed();
        }
        const int covered =
            c.yearsPerLine * static_cast<int>(ChartStripCount(c.yearsPerLine, 1790, 1880));
        EXPECT_EQ(joined, Ruler(std::min(covered, 200)));
    }
}

TEST(ChartFit, TheNoteFollowsTheYearsOnEveryPage) {
    ScriptedUserInterface ui;
    RecordingPrinter printer;
    PrintChart(QStringLiteral("x"), 80, 1790, 1800, printer, ui, {},
               QStringLiteral("Shows 1 of 3 selected records"));
    EXPECT_EQ(printer.Notes,
              QStringList{QStringLiteral("Years 1791 to 1870   Shows 1 of 3 selected records")});
}

// A preview prints one page, or a few, from the middle of the chart: each run
// of pages prints what the whole job prints on them, under the same notes,
// numbered as in the whole, and ends its document.
TEST(ChartJob, AnyRunOfPagesPrintsWhatTheWholeJobPrintsThere) {
    QStringList lines;
    for (int i = 0; i < 23; ++i) {
        lines.append(Ruler(20 + 7 * i));
    }
    const QString text = lines.join(QStringLiteral("\r\n"));
    ScriptedUserInterface ui;
    RecordingPrinter whole(4800);  // nine lines of text under the header
    ChartPrintJob job(text, 40, 1790, 1880, QStringLiteral("note"));
    const long long pages = job.LayOut(whole);
    ASSERT_TRUE(job.PrintPages(whole, ui, 0, pages - 1));
    ASSERT_EQ(static_cast<long long>(whole.Pages().size()), pages);
    ASSERT_GT(pages, 6);
    EXPECT_EQ(whole.FirstPageNumber, 1);

    const std::pair<long long, long long> runs[] = {
        {0, 0}, {1, 1}, {3, 5}, {pages - 1, pages - 1}, {pages - 3, pages - 1}};
    for (const auto& [first, last] : runs) {
        RecordingPrinter part(4800);
        ChartPrintJob again(text, 40, 1790, 1880, QStringLiteral("note"));
        ASSERT_EQ(again.LayOut(part), pages);
        EXPECT_TRUE(again.PrintPages(part, ui, first, last)) << first;
        EXPECT_TRUE(part.Ended()) << first;
        EXPECT_EQ(part.FirstPageNumber, first + 1) << first;
        ASSERT_EQ(static_cast<long long>(part.Pages().size()), last - first + 1) << first;
        for (long long p = first; p <= last; ++p) {
            EXPECT_EQ(part.Pages()[static_cast<size_t>(p - first)],
                      whole.Pages()[static_cast<size_t>(p)])
                << "page " << p;
        }
        ASSERT_FALSE(part.Notes.isEmpty());
        EXPECT_EQ(part.Notes.front(), job.Plan().pages[static_cast<size_t>(first)].note) << first;
    }
    EXPECT_TRUE(ui.Log.empty());
}

const QString kCrLf = QStringLiteral("\r\n");

// Records over several strips: short and long spans, a name longer than its
// bar, one far left of the others, one that runs over the whole range.
TimelineDatabase ChartRecords() {
    TimelineDatabase db;
    const struct {
        const char* name;
        int year1;
        int year2;
    } records[] = {
        {"Granite", 1809, 1865},    {"Mill", 1800, 1801},
        {"Weir", 1803, 1803},       {"Far", 1600, 1640},
        {"Everything", 1600, 2100}, {"Late", 2050, 2098},
        {"Hidden", 1700, 1900},     {"A name far longer than its bar", 1900, 1910},
    };
    for (const auto& r : records) {
        const bool selected = QLatin1StringView(r.name) != QLatin1StringView("Hidden");
        db.People.push_back(APerson(r.name, r.year1, r.year2).Selected(selected));
        db.Events.push_back(AnEvent(r.name, r.year2, r.year2 + 3).Selected(selected));
    }
    ComputeDateRange(db);
    return db;
}

// The chart made a page at a time from the records prints, call for call, what
// the chart of the whole text prints: whole strips and strips in parts, people
// and events, and no record selected at all.
TEST(ChartOfRecords, PrintsWhatTheChartOfTheWholeTextPrints) {
    for (const bool none : {false, true}) {
        TimelineDatabase db = ChartRecords();
        if (none) {
            for (PersonRecord& p : db.People) {
                p.Selected = false;
            }
        }
        for (const RecordKind kind : {RecordKind::People, RecordKind::Events}) {
            const QString text = BuildTimelineText(db, kind).Text;
            for (const int years : {10, 37, 80, 300}) {
                for (const int fit : {100000, 15}) {
                    ScriptedUserInterface ui;
                    RecordingPrinter fromText(4800);
                    fromText.ColumnsThatFit = fit;
                    ASSERT_TRUE(PrintChart(text, years, db.RangeStart, db.RangeEnd, fromText, ui,
                                           {}, QStringLiteral("note")));
                    RecordingPrinter fromRecords(4800);
                    fromRecords.ColumnsThatFit = fit;
                    ASSERT_TRUE(
                        PrintChart(db, kind, years, fromRecords, ui, {}, QStringLiteral("note")));
                    EXPECT_EQ(fromRecords.Calls, fromText.Calls)
                        << none << " " << static_cast<int>(kind) << " " << years << " " << fit;
                    EXPECT_EQ(fromRecords.Notes, fromText.Notes);
                }
            }
        }
    }
}

// The desktop prints the text of its view, which may stop short, then the lines
// of the records it left out; and a preview prints runs of pages in any order.
TEST(ChartOfRecords, TextThenTheRestAndPagesInAnyOrder) {
    const TimelineDatabase db = ChartRecords();
    const QStringList lines = BuildTimelineText(db, RecordKind::People).Text.split(kCrLf);
    ScriptedUserInterface ui;
    RecordingPrinter whole(4800);
    ASSERT_TRUE(PrintChart(lines.join(kCrLf), 40, db.RangeStart, db.RangeEnd, whole, ui));
    for (qsizetype shown = 1; shown <= lines.size(); ++shown) {
        ChartPrintJob job(
            TextThenLines(lines.mid(0, shown).join(kCrLf),
                          shown < lines.size()
                              ? TimelinePlanLines(db, RecordKind::People, static_cast<int>(shown))
                              : nullptr),
            40, db.RangeStart, db.RangeEnd);
        RecordingPrinter printer(4800);
        const long long pages = job.LayOut(printer);
        ASSERT_EQ(static_cast<size_t>(pages), whole.Pages().size());
        for (long long p = pages - 1; p >= 0; --p) {
            RecordingPrinter part(4800);
            job.LayOut(part);
            ASSERT_TRUE(job.PrintPages(part, ui, p, p));
            ASSERT_EQ(part.Pages().size(), 1u);
            EXPECT_EQ(part.Pages()[0], whole.Pages()[static_cast<size_t>(p)])
                << shown << " shown, page " << p;
        }
    }
    EXPECT_TRUE(ui.Log.empty());
}

TEST(YearsPerLineRule, KeepsTheLeadingNumberWithinTenToThreeHundred) {
    const std::pair<const char*, const char*> cases[] = {
        {"80", "80"},    {"12abc", "12"},  {"abc", "10"},  {"", "10"},    {"5", "10"},
        {"1000", "300"}, {"12.5", "12.5"}, {" 45 ", "45"}, {"-80", "10"}, {"300", "300"}};
    for (const auto& [typed, kept] : cases) {
        EXPECT_EQ(YearsPerLineText(QString::fromLatin1(typed)), QString::fromLatin1(kept)) << typed;
    }
    EXPECT_EQ(YearsPerLine(QStringLiteral("12.5")), 12);
    EXPECT_EQ(YearsPerLine(QStringLiteral("13.5")), 14);
    EXPECT_EQ(YearsPerLine(QStringLiteral("0")), 0);
}

}  // namespace
