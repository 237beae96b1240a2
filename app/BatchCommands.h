#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TimelineDatabase;

// What the command line asked for in batch mode.
struct BatchRequest {
    QString Command;               // check, stats, timeline, save-as, chart, report, list
    QString Kind;                  // people/events, or the list name
    QString File;                  // the data file
    QString Output;                // --save-as OUT
    QString Pdf;                   // --pdf OUT
    std::optional<QString> Years;  // --years N
    std::optional<QString> From;   // --from YEAR
    std::optional<QString> To;     // --to YEAR
    bool Dates = false;
    bool Groupings = false;
    bool Descriptions = false;
};

// Loads the request's file into db the way the desktop program does; on failure
// the message is already on standard error and the caller exits with 1.
bool LoadForBatch(TimelineDatabase& db, const QString& file);

// Writes a program text to standard output in UTF-8: each CR LF becomes a
// newline, and one newline ends the output when the text has none at its end.
void WriteText(const QString& text);

// Prints "tessaline: message" on standard error and returns the usage status 2.
int UsageError(const QString& message);
// Prints "tessaline: message" on standard error and returns 1.
int Failure(const QString& message);

// Commands that live beside the windows whose output they print.
int RunChartCommand(const BatchRequest& request);
int RunReportCommand(const BatchRequest& request);
int RunListCommand(const BatchRequest& request);
