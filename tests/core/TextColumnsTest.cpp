/*
 * Tests the helpers that write and read numbers in columns: signed, plain and print forms of
 * integers, a reader that takes the leading number of any text, clamping, half-even rounding,
 * padding to a column width, and line-break conversion. TextToNumber skips blanks, tabs and line
 * feeds wherever they stand. It takes E or D exponents and &H or &O prefixes, stops at the first
 * other character, and gives 0 when no number leads. Clamp reads a text with it before bounding.
 * Each parametrised suite pairs an input with its expected value, so a failure names the text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/TextColumns.h"

namespace {

// The expected result for texts whose value is beyond the range of a double.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberForms, SignPlainAndPrint) {
    // SignForm puts a blank where a plus sign would go, so positive and negative numbers line up
    // by their first digit.
    EXPECT_EQ(SignForm(1809), QStringLiteral(" 1809"));
    EXPECT_EQ(SignForm(0), QStringLiteral(" 0"));
    EXPECT_EQ(SignForm(-44), QStringLiteral("-44"));
    // The most negative long long is written in full; its magnitude has no positive long long, so
    // this checks the edge.
    EXPECT_EQ(SignForm(std::numeric_limits<long long>::min()),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(PlainForm(1809), QStringLiteral("1809"));
    EXPECT_EQ(PlainForm(-44), QStringLiteral("-44"));
    // PrintForm is the sign form with one blank after it: " 3 " and "-500 ".
    EXPECT_EQ(PrintForm(3), QStringLiteral(" 3 "));
    EXPECT_EQ(PrintForm(-500), QStringLiteral("-500 "));
    // NumberText writes a fraction only when there is one, so 1066 has no decimal point.
    EXPECT_EQ(NumberText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(NumberText(1066), QStringLiteral("1066"));
    EXPECT_EQ(NumberText(-44), QStringLiteral("-44"));
}

// A text and the value TextToNumber should read from it.
struct NumberCase {
    const char* text;
    double value;
};

class TextToNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TextToNumberTest, ReadsTheLeadingNumber) {
    const NumberCase& c = GetParam();
    const double got = TextToNumber(QString::fromUtf8(c.text));
    // Infinite results are compared with ==. Finite ones allow the small rounding EXPECT_DOUBLE_EQ
    // tolerates, as when "2.5e-1" gives 0.25.
    if (std::isinf(c.value)) {
        EXPECT_EQ(got, c.value) << c.text;
    } else {
        EXPECT_DOUBLE_EQ(got, c.value) << c.text;
    }
}

// Cases worth noting: "1\r2" stops at the carriage return, since only blanks, tabs and line feeds
// are skipped. "1e" and "1e+" read 1, because an exponent without digits is dropped. "&o9" gives
// 0, since 9 is no octal digit. A non-ASCII character in front means no number.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToNumberTest,
    ::testing::Values(
        // blanks, tabs and line feeds are skipped wherever they stand
        NumberCase{"1 066", 1066}, NumberCase{"  -44", -44}, NumberCase{"- 4 4", -44},
        NumberCase{"\t1\n2", 12}, NumberCase{"1\r2", 1},
        // no number in front
        NumberCase{"", 0}, NumberCase{"abc", 0}, NumberCase{"-", 0}, NumberCase{".", 0},
        NumberCase{"e5", 0},
        NumberCase{"\xe2\x82\xac"
                   "5",
                   0},
        // reading stops at the first other character
        NumberCase{"12x", 12}, NumberCase{"1,000", 1}, NumberCase{"1.2.3", 1.2},
        NumberCase{"+7", 7}, NumberCase{"3.75", 3.75}, NumberCase{".5", 0.5},
        NumberCase{"-.5", -0.5},
        // exponents with E or D; an exponent without digits is not one
        NumberCase{"1.5E3", 1500}, NumberCase{"2D2", 200}, NumberCase{"2.5e-1", 0.25},
        NumberCase{"1e", 1}, NumberCase{"1e+", 1}, NumberCase{"7 E 2", 700},
        // beyond a double
        NumberCase{"1e400", kInf}, NumberCase{"-1e400", -kInf}, NumberCase{"1e-400", 0},
        // &H and &O
        NumberCase{"&H1F", 31}, NumberCase{"&hff", 255}, NumberCase{"& H 10", 16},
        NumberCase{"&O17", 15}, NumberCase{"&o9", 0}, NumberCase{"&H", 0}, NumberCase{"&Hxyz", 0}));

TEST(TextToNumber, SizeOfAnOverflowDependsOnTheDigitsNotOnTheExponentSign) {
    // 10^400 * 10^-5 is still beyond a double; 10^-400 * 10^5 is below it.
    EXPECT_EQ(
        TextToNumber(QStringLiteral("1") + QString(400, QLatin1Char('0')) + QStringLiteral("e-5")),
        kInf);
    // "0." followed by 400 zeros and a 1 is 10^-401. Times 10^5 that is 10^-396, still below the
    // smallest double, so 0.
    EXPECT_EQ(
        TextToNumber(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1e5")),
        0);
    // Exponents with more digits than any integer type holds still give 0 or infinity, by the sign
    // of the exponent.
    EXPECT_EQ(TextToNumber(QStringLiteral("1e-99999999999999999999999")), 0);
    EXPECT_EQ(TextToNumber(QStringLiteral("1e99999999999999999999999")), kInf);
}

// A text, the low and high bounds, and the expected clamped value.
struct ClampCase {
    const char* text;
    double low;
    double high;
    double result;
};

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTest, LimitsTheValue) {
    const ClampCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Clamp(QString::fromUtf8(c.text), c.low, c.high), c.result) << c.text;
}

// Clamp reads the text first: "12x" gives 12, which is then cut to 5. With low above high, 50 is
// below 100 and raised to it, then above 10 and cut to 10. Out-of-range texts clamp from infinity
// like any other number.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClampTest,
    ::testing::Values(ClampCase{"1 066", -20000, 10000, 1066},
                      ClampCase{"none", -20000, 10000, 0},  // no number gives 0 ...
                      ClampCase{"none", 5, 10, 5},          // ... then raised to the low bound
                      ClampCase{"12x", 0, 5, 5}, ClampCase{"-25000", -20000, 10000, -20000},
                      ClampCase{"50", 100, 10, 10},  // low is tested first: the result is high
                      ClampCase{"2.5", 0, 5, 2.5},   // a fraction stays
                      ClampCase{"1e400", -20000, 10000, 10000},
                      ClampCase{"-1e400", -20000, 10000, -20000}));

TEST(Clamp, TakesANumberAsItIs) {
    // The double overload skips reading a text but keeps the same order of bounds: 50 with 100 and
    // 10 still gives 10.
    EXPECT_EQ(Clamp(-25000.0, -20000, 10000), -20000);
    EXPECT_EQ(Clamp(7.25, 0, 10), 7.25);
    EXPECT_EQ(Clamp(50.0, 100, 10), 10);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // Exact halves go to the even integer on both sides of zero. Values beyond int stop at its
    // limits, and NaN gives 0.
    const std::pair<double, int> cases[] = {{0.5, 0},
                                            {1.5, 2},
                                            {2.5, 2},
                                            {-0.5, 0},
                                            {-1.5, -2},
                                            {2.49, 2},
                                            {2.51, 3},
                                            {-7.0, -7},
                                            {1e20, std::numeric_limits<int>::max()},
                                            {-1e20, std::numeric_limits<int>::min()},
                                            {std::nan(""), 0}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    }
}

TEST(PadColumns, FitTextIntoAColumn) {
    // A text, a column width, and the expected results of PadRight and PadLeft.
    struct Case {
        const char* text;
        int width;
        const char* right;  // PadRight
        const char* left;   // PadLeft
    };
    // PadRight keeps the start and fills with blanks on the right; PadLeft keeps the end and fills
    // on the left. So "12345" in width 3 is "123" and "345". A width of zero or below gives an
    // empty string.
    const Case cases[] = {
        {"abc", 5, "abc  ", "  abc"}, {"abcdef", 3, "abc", "def"}, {"7", 4, "7   ", "   7"},
        {"12345", 3, "123", "345"},   {"abc", 0, "", ""},          {"", 2, "  ", "  "},
        {"abc", 3, "abc", "abc"},     {"abc", -1, "", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(PadRight(text, c.width), QString::fromLatin1(c.right)) << c.text << c.width;
        EXPECT_EQ(PadLeft(text, c.width), QString::fromLatin1(c.left)) << c.text << c.width;
    }
}

// The one-pass changes of line breaks give what QString::replace gives, for
// texts that reach past one batch of its matches too.
TEST(LineBreaks, ChangedInOnePassAsReplaceWould) {
    // 5000 copies of "ab\r\n" make 20000 characters with 5000 line breaks, plus a lone "\r" at the
    // end: enough matches to reach past one batch.
    const QString long_ = QStringLiteral("ab\r\n").repeated(5000) + QStringLiteral("\r");
    // Edge cases: empty, no break at all, "\n" before "\r", "\r" before "\r\n", breaks in a row,
    // and a lone "\r" at the end that must stay.
    const QString cases[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("\r\n"),
        QStringLiteral("\r"),
        QStringLiteral("\n\r"),
        QStringLiteral("a\r\r\nb\n"),
        QStringLiteral("\r\n\r\n\n"),
        QStringLiteral("x\r"),
        long_,
    };
    // Each conversion works on its own copy and is compared with QString::replace on another copy.
    // AddCarriageReturns must also match replace on text that already has "\r\n", which becomes
    // "\r\r\n".
    for (const QString& text : cases) {
        QString dropped = text;
        DropCarriageReturns(dropped);
        EXPECT_EQ(dropped, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            << text.size();
        QString added = text;
        AddCarriageReturns(added);
        EXPECT_EQ(added, QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")))
            << text.size();
    }
}

}  // namespace
