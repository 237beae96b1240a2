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
