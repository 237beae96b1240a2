#pragma once

#include <QString>
#include <QStringList>

class TimelineDatabase;

// The texts of the Report Writer and the category list window, kept apart from
// the windows so the batch mode and the tests build exactly what is shown.

enum class ReportKind { People, Events };

struct ReportOptions {
    bool Dates = false;         // two five-character year columns in front
    bool Groupings = false;     // faction and occupation, or group and both nations
    bool Descriptions = false;  // the description, its rest on an indented line
};

// The column report of the people or events whose Year1 is at least startYear
// and whose Year2 is at most endYear, in stored order. Lines are separated by
// db.LineBreak; a break follows every reported record but the last stored one.
QString BuildReportText(const TimelineDatabase& db, ReportKind kind, double startYear,
                        double endYear, const ReportOptions& options);

// The window title of a category list (ListKind 3 .. 6); empty for other kinds.
QString CategoryListTitle(int listKind);
// The lines of a category list window: entries 1 .. Count, each as its number
// text, one blank and the name. No lines for a kind that is not a list.
QStringList CategoryListLines(const TimelineDatabase& db, int listKind);
