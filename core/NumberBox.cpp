/*
 * Turns the text of a number box into the text it keeps once left: the value is read, held within
 * its bounds by Clamp and written by NumberText. Date boxes read decimal years only and take their
 * bounds from LowestYear, HighestYear and Date 1.
 */
#include "NumberBox.h"

#include <algorithm>

#include "TextColumns.h"
#include "TimelineDatabase.h"

bool LeavesBox(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString LeftBoxText(double value, double low, double high) {
    return NumberText(Clamp(value, low, high));
}

QString LeftBoxText(QStringView text, double low, double high) {
    return LeftBoxText(TextToNumber(text), low, high);
}

double DateTextValue(QStringView text) {
    // TextToNumber also reads &H and &O numbers; a year is decimal only.
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            continue;
        }
        // Only the first character that is not a blank decides: a leading & gives 0, so a hex or
        // octal form never becomes a year.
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
    // Date 1 is the low bound, so a Date 2 of 1200 under a Date 1 of 1300 becomes 1300.
    return LeftBoxText(DateTextValue(date2), DateTextValue(date1), HighestYear);
}
