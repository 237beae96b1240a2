/*
 * Turns numbers into the texts the files and windows use, and texts back into numbers; it also
 * pads text into columns and rewrites line breaks. TextToNumber first copies the text into a
 * narrow string without blanks, tabs or line feeds. It then reads either a &H or &O integer
 * through RadixInteger or the longest leading decimal number through std::from_chars, and works
 * out by hand whether an out-of-range value means infinity or zero.
 */
#include "TextColumns.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

QString SignForm(long long value) {
    // The magnitude is negated as unsigned so the lowest long long works too: its negation does
    // not fit a long long but does fit the unsigned type.
    QString digits = QString::number(value < 0 ? -static_cast<unsigned long long>(value)
                                               : static_cast<unsigned long long>(value));
    return (value < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

QString PlainForm(long long value) {
    return QString::number(value);
}

QString PrintForm(long long value) {
    return SignForm(value) + QLatin1Char(' ');
}

QString NumberText(double value) {
    // Whole values under 1e15 print as integers, 1066.0 giving "1066". The rest, including
    // fractions, infinities and NaN, print with 15 significant digits, 12.5 giving "12.5".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<long long>(value));
    }
    return QString::number(value, 'g', 15);
}

namespace {

bool IsSkipped(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Reads digits of the radix from pos up to the first other character, in a double so a long run
// cannot overflow. "&H1F" gives 31, "&O78" stops at the 8 and gives 7, and no digit at all gives
// 0.
double RadixInteger(const std::string& s, size_t pos, int radix) {
    double result = 0;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0 || digit >= radix) {
            break;
        }
        result = result * radix + digit;
    }
    return result;
}

}  // namespace

double TextToNumber(QStringView text) {
    // Keep only the characters that can matter, without the skipped blanks.
    std::string s;
    s.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        // A CR is not skipped and so ends a number, while blanks are removed even inside one: "1
        // 2" reads as 12.
        if (IsSkipped(c)) {
            continue;
        }
        const char16_t u = c.unicode();
        s.push_back(u < 128 ? static_cast<char>(u) : '\x01');
    }
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'h' || s[1] == 'H') {
            return RadixInteger(s, 2, 16);
        }
        if (s[1] == 'o' || s[1] == 'O') {
            return RadixInteger(s, 2, 8);
        }
    }

    // Longest leading decimal number: sign, digits, point, digits, exponent.
    std::string number;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        number.push_back(s[i++]);
        anyDigit = true;
    }
    if (i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        std::string fraction;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            fraction.push_back(s[j++]);
        }
        // A point counts only with a digit on at least one side: "5." and ".5" are numbers, while
        // "." or "-." alone give 0.
        if (anyDigit || !fraction.empty()) {
            number += '.';
            number += fraction;
            anyDigit = true;
            i = j;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    // D is read as E and written as e for from_chars. An exponent without digits, as in "2E" or
    // "2E+", is dropped and 2 is read.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponent.push_back(s[j++]);
        }
        bool expDigit = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exponent.push_back(s[j++]);
            expDigit = true;
        }
        if (expDigit) {
            number += exponent;
        }
    }
    if (number.front() == '.') {
        number.insert(number.begin(), '0');
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: too large gives infinity (which any bound then
        // limits), too small gives 0. Which of the two depends on where the
        // first significant digit stands, not on the sign of the exponent.
        const size_t e = number.find('e');
        // In "0.0001e-400" the point stands at 1 and the first significant digit at 5, so the
        // magnitude is 1 - 5 = -4, and -404 gives 0. "123e400" has magnitude 2 and gives infinity.
        const std::string mantissa = number.substr(0, e);
        long long exponent = 0;
        if (e != std::string::npos) {
            const bool down = number[e + 1] == '-';
            const auto parsed =
                std::from_chars(number.data() + e + 1 + (number[e + 1] == '+' ? 1 : 0),
                                number.data() + number.size(), exponent);
            if (parsed.ec == std::errc::result_out_of_range) {
                // An exponent too long for a long long is taken as plus or minus 2^60: beyond any
                // double, yet small enough that adding the magnitude cannot overflow.
                exponent = down ? -(1LL << 60) : 1LL << 60;
            }
        }
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        const size_t first = mantissa.find_first_not_of("0.");
        const long long magnitude =
            first == std::string::npos ? -1
            : first < point            ? static_cast<long long>(point - first) - 1
                            : static_cast<long long>(point) - static_cast<long long>(first);
        value = magnitude + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

int RoundHalfEven(double value) {
    // NaN gives 0, and values at or beyond the int bounds are clamped before the cast, which would
    // be undefined for them. Inside the bounds, 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(std::nearbyint(value));  // default rounding mode: to even
}

QString PadRight(const QString& text, int width) {
    // A width of zero or less gives an empty text, whatever the input.
    if (width <= 0) {
        return {};
    }
    if (text.size() >= width) {
        return text.left(width);
    }
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString PadLeft(const QString& text, int width) {
    if (width <= 0) {
        return {};
    }
    if (text.size() >= width) {
        return text.right(width);
    }
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

double Clamp(double value, double low, double high) {
    if (value < low) {
        value = low;
    }
    if (value > high) {
        value = high;
    }
    return value;
}

double Clamp(QStringView text, double low, double high) {
    // A text with no number reads as 0 before the limits apply, so "" with 1 .. 12 gives 1.
    return Clamp(TextToNumber(text), low, high);
}

void DropCarriageReturns(QString& text) {
    QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype kept = 0;
    // kept never passes i, so each write lands on a character already read. A lone CR stays: a, CR
    // LF, b, CR becomes a, LF, b, CR.
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n') {
            continue;
        }
        data[kept++] = data[i];
    }
    text.truncate(kept);
}

void AddCarriageReturns(QString& text) {
    const qsizetype size = text.size();
    const qsizetype breaks = text.count(u'\n');
    text.resize(size + breaks);
    QChar* data = text.data();
    // After the resize, characters are copied backward from the old end to the new end, with a CR
    // put before each LF. Once to meets from, every CR is placed and the front is already where it
    // belongs.
    for (qsizetype from = size, to = size + breaks; to > from;) {
        const QChar c = data[--from];
        data[--to] = c;
        if (c == u'\n') {
            data[--to] = u'\r';
        }
    }
}

QString FoldLineBreaks(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        return text;  // shared, not copied
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
            // A CR LF pair becomes one blank, while LF followed by CR counts as two breaks and
            // gives two blanks.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

bool IsBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Length of the line break starting at i: 2 for CR LF, 1 for a lone CR or LF.
qsizetype BreakLength(const QString& text, qsizetype i) {
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
        return 2;
    }
    return 1;
}

}  // namespace

DescriptionParts SplitDescription(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && !IsBreak(text[first])) {
        ++first;
    }
    // A text of one line gets the single blank of a one-line rest. A text ending at its first
    // break, such as "Born" and an LF, gets an empty rest.
    if (first == text.size()) {
        return {text, QStringLiteral(" ")};
    }
    // The rest goes on one line of the data file: further breaks become blanks.
    return {text.left(first), FoldLineBreaks(text.mid(first + BreakLength(text, first)))};
}

QString JoinDescription(const QString& first, const QString& rest, const QString& lineBreak) {
    return rest.isEmpty() ? first : first + lineBreak + rest;
}
