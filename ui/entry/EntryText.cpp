#include "EntryText.h"

#include "core/NumberBox.h"
#include "core/TextColumns.h"

#include <algorithm>

double DateTextValue(QStringView text) {
    // TextToNumber also reads &H and &O numbers; a year is decimal only.
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            continue;
        }
        if (c == QLatin1Char('&')) {
            return 0;
        }
        break;
    }
    return TextToNumber(text);
}

int StoredYear(QStringView text) {
    return RoundHalfEven(DateTextValue(text));
}

QString Date1RuleText(QStringView date1) {
    return LeftBoxText(DateTextValue(date1), LowestYear, HighestYear);
}

QString PersonDate2RuleText(QStringView date2, QStringView date1) {
    // Not below Date 1, then within the years the editors allow.
    const double value = std::max(DateTextValue(date2), DateTextValue(date1));
    return LeftBoxText(value, LowestYear, HighestYear);
}

QString EventDate2RuleText(QStringView date2, QStringView date1) {
    return LeftBoxText(DateTextValue(date2), DateTextValue(date1), HighestYear);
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
    if (first == text.size()) {
        return {text, QStringLiteral(" ")};
    }
    // The rest goes on one line of the data file: further breaks become blanks.
    return {text.left(first), FoldLineBreaks(text.mid(first + BreakLength(text, first)))};
}

QString JoinDescription(const QString& first, const QString& rest, const QString& lineBreak) {
    return rest.isEmpty() ? first : first + lineBreak + rest;
}
