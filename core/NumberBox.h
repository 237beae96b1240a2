#pragma once

#include <qnamespace.h>
#include <QString>
#include <QStringView>

// A box that holds a number is put right when the user leaves it: its text
// becomes its value, held within the box's bounds. The editors' date boxes, the
// Report Writer's years and the chart's years per line all follow this rule.

// Whether a focus change for this reason leaves the box. Switching to another
// window or opening a menu over the box does not: the user comes back to it.
bool LeavesBox(Qt::FocusReason reason);

// The text a number box holds once left: the value raised to low, then lowered
// to high (so high wins when low is above it), in plain form; a fraction stays.
QString LeftBoxText(double value, double low, double high);
// The same for the value of a text read by the usual number rule.
QString LeftBoxText(QStringView text, double low, double high);

// The date boxes of the record editors, the selection windows' years and the
// timeline's Go to year.

// The numeric value of a date box: blanks, tabs and line feeds are ignored and
// the longest leading decimal number counts; 0 when there is none.
double DateTextValue(QStringView text);
// The year a date box stores: its value rounded, halves to the even neighbour.
int StoredYear(QStringView text);

// Leaving Date 1 (both editors): the value, held within LowestYear .. HighestYear.
QString Date1RuleText(QStringView date1);
// Leaving Date 2 in the person editor: a value below Date 1 takes the text of
// Date 1; then the value is held within LowestYear .. HighestYear.
QString PersonDate2RuleText(QStringView date2, QStringView date1);
// Leaving Date 2 in the event editor: the value held within Date 1 .. HighestYear.
QString EventDate2RuleText(QStringView date2, QStringView date1);
