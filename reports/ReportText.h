#pragma once

#include <QString>

#include <QStringList>
#include "core/CategoryKind.h"
#include "core/RecordKind.h"

class TimelineDatabase;

// The texts of the Report Writer and the category list window, kept apart from
// the windows so the batch mode and the tests build exactly what is shown.

struct ReportOptions {
    bool Dates = false;         // two five-character year columns in front
    bool Groupings = false;     // faction and occupation, or group and both nations
    bool Descriptions = false;  // the description, its rest on an indented line
};

// The column report of the people or events whose Year1 is at least startYear
// and whose Year2 is at most endYear, in stored order. Lines are separated by
// db.LineBreak; a break follows every reported record but the last stored one.
QString BuildReportText(const TimelineDatabase& db, RecordKind kind, double startYear,
                        double endYear, const ReportOptions& options);

// The years of a report as the Report Writer's boxes hold them once left: the
// start within the date range, the end between the start and the range's end.
// A fraction stays.
double ReportStartYear(double start, int rangeStart, int rangeEnd);
double ReportEndYear(double end, double start, int rangeEnd);

// The lines of a category list window (titled with CategoryCaption): entries
// 1 .. Count, each as its number text, one blank and the name.
QStringList CategoryListLines(const TimelineDatabase& db, CategoryKind kind);
