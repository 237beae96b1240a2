/*
 * Checks the plain-text report built from a TimelineDatabase: which records a year span selects,
 * the fixed column widths each option adds, where the second description line is indented, and the
 * numbered lines listed for each category kind. Records are made with APerson and AnEvent and
 * stored in the database fields. The text from BuildReportText or CategoryListLines is then
 * compared character for character, with Blanks building the runs of padding.
 */
#include <gtest/gtest.h>

#include "support/QtPrinting.h"
#include "support/RecordBuilder.h"

#include "core/TimelineDatabase.h"
#include "reports/ReportText.h"

namespace {

QString Blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// The option sets used below are none, dates only, and all three.
constexpr ReportOptions kNone{};
constexpr ReportOptions kDates{.Dates = true};
constexpr ReportOptions kAll{.Dates = true, .Groupings = true, .Descriptions = true};

// One span case holds the records stored, the span bounds, the options and the exact text
// expected; what labels the case in failure output.
struct SpanCase {
    const char* what;
    std::vector<PersonRecord> people;
    double start;
    double end;
    ReportOptions options;
    QString expected;
};

class ReportSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(ReportSpan, BuildsTheExpectedText) {
    const SpanCase& c = GetParam();
    TimelineDatabase db;
    db.People = c.people;
    EXPECT_EQ(BuildReportText(db, RecordKind::People, c.start, c.end, c.options), c.expected)
        << c.what;
}

// A line with no option has one blank, the name padded to 20 columns, and one more blank.
const QString kAlpha = QStringLiteral(" Alpha") + Blanks(16);  // 22 characters

// A record is reported only when start <= Year1 and Year2 <= end; both bounds are inclusive and
// may be fractions. Names over 20 characters are cut. With dates, each year is right-aligned in 5
// columns, so 800 and 12000 run together. A CR LF follows each reported record unless it is the
// last one stored, so Beta gets a break because Gamma, unreported, is stored after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSpan,
    ::testing::Values(
        SpanCase{
            "both bounds inclusive", {APerson("Alpha", 1800, 1850)}, 1800, 1850, kNone, kAlpha},
        SpanCase{"start after Year1", {APerson("Alpha", 1800, 1850)}, 1801, 1850, kNone, ""},
        SpanCase{"end before Year2", {APerson("Alpha", 1800, 1850)}, 1800, 1849, kNone, ""},
        SpanCase{"fraction bounds", {APerson("Alpha", 1800, 1850)}, 1799.5, 1850.5, kNone, kAlpha},
        SpanCase{
            "life starts before the span", {APerson("Alpha", 1790, 1820)}, 1800, 1850, kNone, ""},
        SpanCase{"start above end gives nothing",
                 {APerson("Alpha", 1800, 1850), APerson("Beta", 1900, 1900)},
                 1901,
                 1850,
                 kNone,
                 ""},
        SpanCase{"name of 25 characters cut to 20",
                 {APerson("ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 2)},
                 0,
                 10,
                 kNone,
                 " ABCDEFGHIJKLMNOPQRST "},
        SpanCase{"five-character year columns",
                 {APerson("A", 800, 12000), APerson("B", -44, 800)},
                 -100,
                 12000,
                 kDates,
                 QStringLiteral("  80012000 A") + Blanks(20) + "\r\n  -44  800 B" + Blanks(20)},
        SpanCase{"break after every reported record but the last stored",
                 {APerson("Alpha", 1800, 1850), APerson("Beta", 1810, 1820),
                  APerson("Gamma", 1900, 1950)},
                 1800,
                 1850,
                 kNone,
                 kAlpha + "\r\n Beta" + Blanks(17) + "\r\n"},
        SpanCase{"unreported records add nothing in between",
                 {APerson("Alpha", 1700, 1710), APerson("Beta", 1810, 1820),
                  APerson("Gamma", 1600, 1610), APerson("Delta", 1830, 1840)},
                 1800,
                 1850,
                 kNone,
                 QStringLiteral(" Beta") + Blanks(17) + "\r\n Delta" + Blanks(16)}),
    [](const auto& info) { return std::to_string(info.index); });

// Both records fall in their spans, -163..-133 in -200..0 and -202 in -300..0, and without options
// people and events give the same 22-character line.
TEST(ReportText, NoOptionGivesTwentyTwoCharacters) {
    TimelineDatabase db;
    db.People = {APerson(QStringLiteral("Tiberius Gracchus"), -163, -133)};
    db.Events = {AnEvent(QStringLiteral("Battle of Zama"), -202, -202)};
    EXPECT_EQ(BuildReportText(db, RecordKind::People, -200, 0, kNone).size(), 22);
    EXPECT_EQ(BuildReportText(db, RecordKind::Events, -300, 0, kNone).size(), 22);
}

// The fixture stores category names at chosen indexes, plus one person and two events that point
// at them, so every grouping column has a known text.
class AllOptions : public ::testing::Test {
protected:
    void SetUp() override {
        db.Factions.Names[2] = QStringLiteral("Whigs");
        db.Occupations.Names[7] = QStringLiteral("Statesman");
        db.Groups.Names[1] = QStringLiteral("Wars");
        db.Nations.Names[3] = QStringLiteral("England");
        // This name has 22 characters; the event test shows it cut to 20 in its column.
        db.Nations.Names[20] = QStringLiteral("A nation of twenty-one");

        PersonRecord p = APerson(QStringLiteral("Pitt"), 1759, 1806);
        p.Faction = 2;
        p.Occupation = 7;
        p.DescriptionFirst = QStringLiteral("Prime minister");
        p.DescriptionRest = QStringLiteral("at twenty-four");
        db.People = {p};

        EventRecord e = AnEvent(QStringLiteral("Hastings"), 1066, 1066);
        e.Group = 1;
        e.Nation1 = 3;
        e.Nation2 = 20;
        e.DescriptionFirst = QStringLiteral("Norman conquest");
        e.DescriptionRest = QStringLiteral("William wins");
        EventRecord noRest = AnEvent(QStringLiteral("Odd"), 1100, 1100);
        noRest.Group = 99;  // only a hand-edited file has this: an empty column
        noRest.DescriptionFirst = QStringLiteral("One line");
        db.Events = {e, noRest};
    }
    TimelineDatabase db;
};

// Trace: 10 date columns, 22 for the name, and 21 each for faction and occupation give 74, where
// both description lines start.
TEST_F(AllOptions, PersonDescriptionRestStartsAtColumn74) {
    const QString text = BuildReportText(db, RecordKind::People, 1700, 1900, kAll);
    EXPECT_EQ(text, QStringLiteral(" 1759 1806 Pitt") + Blanks(17) + "Whigs" + Blanks(16) +
                        "Statesman" + Blanks(12) + "Prime minister\r\n" + Blanks(74) +
                        "at twenty-four");
    EXPECT_EQ(text.indexOf(QStringLiteral("Prime")), 74);
}

TEST_F(AllOptions, EventDescriptionRestStartsAtColumn95) {
    const QString text = BuildReportText(db, RecordKind::Events, 1000, 1200, kAll);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    // Events have three 21-character grouping columns (group and two nations), so 10 + 22 + 63 =
    // 95; each column is a name cut to 20 plus one blank.
    EXPECT_EQ(lines[0], QStringLiteral(" 1066 1066 Hastings") + Blanks(13) + "Wars" + Blanks(17) +
                            "England" + Blanks(14) + "A nation of twenty-o " + "Norman conquest");
    EXPECT_EQ(lines[1], Blanks(95) + "William wins");
    // A rest of one blank is a one-line description: no second line.
    EXPECT_EQ(lines[2], QStringLiteral(" 1100 1100 Odd") + Blanks(81) + "One line");
}

// The indent is 22 for the name, plus 10 with dates, plus 42 with groupings, since people have two
// grouping columns of 21.
TEST_F(AllOptions, IndentFollowsTheTickedOptions) {
    struct {
        ReportOptions options;
        int indent;
    } const cases[] = {
        {{.Descriptions = true}, 22},
        {{.Dates = true, .Descriptions = true}, 32},
        {{.Groupings = true, .Descriptions = true}, 22 + 42},
    };
    for (const auto& c : cases) {
        const QString text = BuildReportText(db, RecordKind::People, 1700, 1900, c.options);
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n") + Blanks(c.indent) + "at twenty-four"))
            << c.indent;
        EXPECT_EQ(text.indexOf(QStringLiteral("Prime")), c.indent) << c.indent;
    }
}

TEST(CategoryList, NumberTextsOfEachKind) {
    TimelineDatabase db;
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        // Index 0 is left unnamed; the lines start at entry 1, and Count stops them at 20.
        for (int i = 1; i < CategoryCapacity; ++i) {
            list->Names[i] = QStringLiteral("N%1").arg(i);
        }
        list->Count = 20;
    }
    db.Occupations.Names[12].clear();  // an empty name is listed too
    // Factions right-align the number in 4 columns while the other kinds put one blank before it;
    // then comes one blank and the name, which may be empty.
    struct {
        CategoryKind kind;
        const char* title;
        const char* fifth;
        const char* twelfth;
    } const cases[] = {
        {CategoryKind::Factions, "Factions", "   5 N5", "  12 N12"},
        {CategoryKind::Occupations, "Occupations", " 5 N5", " 12 "},
        {CategoryKind::Nations, "Nations", " 5 N5", " 12 N12"},
        {CategoryKind::Groups, "Groups", " 5 N5", " 12 N12"},
    };
    for (const auto& c : cases) {
        const QStringList lines = CategoryListLines(db, c.kind);
        EXPECT_EQ(CategoryCaption(c.kind), QLatin1String(c.title));
        ASSERT_EQ(lines.size(), 20) << c.title;
        EXPECT_EQ(lines[4], QLatin1String(c.fifth)) << c.title;
        EXPECT_EQ(lines[11], QLatin1String(c.twelfth)) << c.title;
        // The twentieth line shows that the list runs up to index Count inclusive.
        EXPECT_EQ(lines[19], (c.kind == CategoryKind::Factions ? QStringLiteral("  20 ")
                                                               : QStringLiteral(" 20 ")) +
                                 (c.kind == CategoryKind::Occupations ? db.Occupations.Names[20]
                                                                      : QStringLiteral("N20")));
    }

    // A Count of 0 lists nothing, even though the names stay filled.
    db.Groups.Count = 0;
    EXPECT_TRUE(CategoryListLines(db, CategoryKind::Groups).isEmpty());
}

}  // namespace
