#include <gtest/gtest.h>

#include "core/TimelineDatabase.h"
#include "timeline/DateRangeText.h"

namespace {

struct LineCase {
    const char* name;
    int year1;
    int qualifier1;
    int year2;
    int qualifier2;
    int rangeStart;
    const char* line;
};

class DateRangeTextTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DateRangeTextTest, BuildsTheLineCharacterForCharacter) {
    const LineCase& c = GetParam();
    EXPECT_EQ(DateRangeText(QString::fromLatin1(c.name), c.year1, c.qualifier1, c.year2,
                            c.qualifier2, c.rangeStart),
              QString::fromLatin1(c.line));
}

// The worked examples, as the lines are rendered with RangeStart 1790.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DateRangeTextTest,
    ::testing::Values(
        LineCase{
            "Granite", 1809, Known, 1865, Known, 1790,
            "             1809 [------------------------Granite------------------------]   1865"},
        LineCase{"Oaks", 1850, Approx, 1850, Approx, 1790,
                 "                                                      1850 * Oaks"},
        LineCase{"Mill", 1800, Known, 1801, Reign, 1790, "    1800 [R Mill  1801"},
        LineCase{"Weir", 1803, Known, 1805, Known, 1790, "       1803 [-] Weir  1805"},
        LineCase{"Cliff", 1800, Approx, 1805, Known, 1790, "    1800 ?----]  Cliff  1805"},
        LineCase{"Riverbanks", 1815, Reign, 1830, Reign, 1790,
                 "                   1815 R--Riverbanks--R   1830"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, DateRangeTextTest,
    ::testing::Values(
        // equal years: no markers, no second year
        LineCase{"A", 1800, Known, 1800, Reign, 1790, "    1800 * A"},
        // second year earlier: the single mark, then the second year
        LineCase{"A", 1800, Known, 1799, Known, 1790, "    1800 * A  1799"},
        LineCase{"A", 1800, Known, 1000, Known, 1790, "    1800 * A  1000"},
        // span 2, 3, 4: 0, 1, 2 dashes and the name right after
        LineCase{"Ab", 1800, Approx, 1801, Approx, 1790, "    1800 ?? Ab  1801"},
        LineCase{"Ab", 1800, Reign, 1802, Known, 1790, "    1800 R-] Ab  1802"},
        LineCase{"Ab", 1800, Known, 1803, Known, 1790, "    1800 [--] Ab  1803"},
        // span 5, one character: not inside (len 1 is not below 1)
        LineCase{"A", 1800, Known, 1804, Known, 1790, "    1800 [---]  A  1804"},
        // span 6, one character: fill 3, one dash left, two right
        LineCase{"A", 1800, Known, 1805, Known, 1790, "    1800 [-A--]   1805"},
        // empty name: all dashes, then only the second year
        LineCase{"", 1800, Known, 1804, Known, 1790, "    1800 [---]   1804"},
        LineCase{"", 1800, Known, 1809, Approx, 1790, "    1800 [--------?   1809"},
        // a name exactly span - 4 long goes after the bar
        LineCase{"ABCD", 1800, Known, 1807, Known, 1790, "    1800 [------]  ABCD  1807"},
        LineCase{"ABC", 1800, Known, 1807, Known, 1790, "    1800 [-ABC--]   1807"},
        // negative years: the first fills its field, the second follows a blank
        LineCase{"Caesar", -100, Known, -44, Known, -110,
                 "    -100 [------------------------Caesar-------------------------]  -44"},
        LineCase{"A", -44, Approx, -44, Approx, -60, "           -44 * A"},
        LineCase{"A", -44, Known, -12, Known, -60,
                 "           -44 [---------------A---------------]  -12"},
        // longer year texts push everything behind them to the right
        LineCase{"A", 10000, Known, 10001, Known, 9990, "    10000 [] A  10001"},
        LineCase{"A", -10000, Known, -9999, Known, -10010, "   -10000 [] A -9999"},
        LineCase{"A", -1000, Known, -1000, Known, -1010, "   -1000 * A"},
        // first year less than RangeStart + 8: an indent of one blank
        LineCase{"A", 1795, Known, 1795, Known, 1790, "  1795 * A"},
        LineCase{"A", 1700, Known, 1700, Known, 1790, "  1700 * A"},
        // a qualifier outside 0 .. 2 has no marker
        LineCase{"Ab", 1800, 5, 1801, Approx, 1790, "    1800? Ab  1801"},
        LineCase{"Ab", 1800, Known, 1803, -1, 1790, "    1800 [--Ab  1803"},
        LineCase{"Ab", 1800, 3, 1803, 3, 1790, "    1800--Ab  1803"}));

TEST(DateRangeText, ExtremeYearsUseWideArithmetic) {
    const QString line = DateRangeText(QStringLiteral("All"), -32768, Known, 32767, Known, -32778);
    // indent 3, "-32768" (one column longer than the field, so the bar stands one
    // column right), a bar of 65,536 columns, "] ", a blank and " 32767"
    ASSERT_EQ(line.size(), 3 + 6 + 1 + 65536 + 1 + 1 + 6);
    EXPECT_EQ(line.mid(0, 11), QStringLiteral("   -32768 ["));
    EXPECT_EQ(line[10 + 65535], QLatin1Char(']'));
    EXPECT_EQ(line.right(9), QStringLiteral("]   32767"));
    EXPECT_EQ(line.mid(10 + 32765, 5), QStringLiteral("-All-"));

    EXPECT_EQ(DateRangeText(QStringLiteral("B"), 32767, Known, -32768, Known, 32767),
              QStringLiteral("  32767 * B -32768"));
    EXPECT_EQ(DateRangeText(QStringLiteral("C"), -32768, Known, -32768, Known, 32767),
              QStringLiteral(" -32768 * C"));
    // An indent as wide as the two extremes allow.
    EXPECT_EQ(DateRangeText(QStringLiteral("D"), 32767, Known, 32767, Known, -32768).size(),
              65535 - 7 + 6 + 4);
}

TEST(DateRangeText, MarkersStandInTheColumnsOfTheirYears) {
    const int rangeStart = 1790;
    const QChar starts[] = {QLatin1Char('['), QLatin1Char('?'), QLatin1Char('R')};
    const QChar ends[] = {QLatin1Char(']'), QLatin1Char('?'), QLatin1Char('R')};
    for (int year1 = rangeStart + 8; year1 < rangeStart + 14; ++year1) {
        for (int span = 1; span <= 30; ++span) {
            for (int length = 0; length <= 12; length += 3) {
                const int year2 = year1 + span - 1;
                const int q1 = (year1 + span) % 3;
                const int q2 = (year1 + length) % 3;
                const QString name(length, QLatin1Char('n'));
                const QString line = DateRangeText(name, year1, q1, year2, q2, rangeStart);
                const auto column = [&](int year) { return line[year - rangeStart - 1]; };
                if (span == 1) {
                    EXPECT_EQ(column(year1), QLatin1Char('*')) << line.toStdString();
                    continue;
                }
                EXPECT_EQ(column(year1), starts[q1]) << line.toStdString();
                EXPECT_EQ(column(year2), ends[q2]) << line.toStdString();
                // The first year's field ends two columns before the start marker.
                EXPECT_EQ(line.mid(year1 - rangeStart - 7, 5), QStringLiteral(" %1").arg(year1))
                    << line.toStdString();
                EXPECT_TRUE(line.endsWith(QStringLiteral(" %1").arg(year2)));
            }
        }
    }
}

TEST(DateRangeText, AppendAddsTheSameLine) {
    QString out = QStringLiteral("before|");
    AppendDateRangeText(out, QStringLiteral("Weir"), 1803, Known, 1805, Known, 1790);
    EXPECT_EQ(out, QStringLiteral("before|       1803 [-] Weir  1805"));
}

}  // namespace
