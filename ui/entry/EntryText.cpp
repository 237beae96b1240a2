#include "EntryText.h"

#include "core/TextColumns.h"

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
    double value = DateTextValue(date1);
    if (value < LowestYear) {
        value = LowestYear;
    }
    if (value > HighestYear) {
        value = HighestYear;
    }
    return NumberText(value);
}

QString PersonDate2RuleText(QStringView date2, QStringView date1) {
    double value = DateTextValue(date2);
    if (value < DateTextValue(date1)) {
        value = DateTextValue(date1);
    }
    if (value < LowestYear) {
        value = LowestYear;
    }
    if (value > HighestYear) {
        value = HighestYear;
    }
    return NumberText(value);
}

QString EventDate2RuleText(QStringView date2, QStringView date1) {
    return NumberText(Clamp(DateTextValue(date2), DateTextValue(date1), HighestYear));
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
    DescriptionParts parts{text.left(first), {}};
    for (qsizetype i = first + BreakLength(text, first); i < text.size();) {
        if (IsBreak(text[i])) {
            parts.Rest += QLatin1Char(' ');
            i += BreakLength(text, i);
        } else {
            parts.Rest += text[i++];
        }
    }
    return parts;
}

QString JoinDescription(const QString& first, const QString& rest, const QString& lineBreak) {
    return rest.isEmpty() ? first : first + lineBreak + rest;
}
