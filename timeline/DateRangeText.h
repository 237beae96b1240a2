#pragma once

#include <QString>

// One record as one line of timeline text, in which column c (from 1) stands
// for the year rangeStart + c: the first year, the bar from the start marker in
// the column of year1 to the end marker in the column of year2, the name inside
// the bar when it fits or after it, and the second year.
QString DateRangeText(const QString& name, int year1, int qualifier1, int year2, int qualifier2,
                      int rangeStart);

// Appends the same line to out, for building long texts without copies.
void AppendDateRangeText(QString& out, const QString& name, int year1, int qualifier1, int year2,
                         int qualifier2, int rangeStart);

// The count of blanks the line starts with, before its first year.
long long DateRangeBlanks(int year1, int rangeStart);

// The same line cut where its leading blanks end: blanks spaces, then rest. A
// few columns of a line far to the right are cut from it without its blanks.
struct DateRangeLine {
    long long blanks = 0;
    QString rest;
};
DateRangeLine SplitDateRangeText(const QString& name, int year1, int qualifier1, int year2,
                                 int qualifier2, int rangeStart);
