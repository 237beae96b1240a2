#pragma once

#include <QString>
#include <QStringView>

// The text rules of the two record editors, kept apart from the widgets.

// The numeric value of a date box: blanks, tabs and line feeds are ignored and
// the longest leading decimal number counts; 0 when there is none.
double DateTextValue(QStringView text);
// The year a date box stores: its value rounded, halves to the even neighbour.
int StoredYear(QStringView text);

// Years the editors accept.
inline constexpr int LowestYear = -20000;
inline constexpr int HighestYear = 10000;

// Leaving Date 1 (both editors): the value, held within LowestYear .. HighestYear.
QString Date1RuleText(QStringView date1);
// Leaving Date 2 in the person editor: a value below Date 1 takes the text of
// Date 1; then the value is held within LowestYear .. HighestYear.
QString PersonDate2RuleText(QStringView date2, QStringView date1);
// Leaving Date 2 in the event editor: the value held within Date 1 .. HighestYear.
QString EventDate2RuleText(QStringView date2, QStringView date1);

// A description as the records hold it: the first line and the rest, which is a
// single blank for a description of one line and holds no line break.
struct DescriptionParts {
    QString First;
    QString Rest;
};
// Splits at the first line break (CR LF, CR or LF). Every further line break
// becomes one blank, because the data file holds the rest on one line.
DescriptionParts SplitDescription(const QString& text);
// The text of the description box: the first line, and the rest on a line of
// its own when there is any.
QString JoinDescription(const QString& first, const QString& rest, const QString& lineBreak);
