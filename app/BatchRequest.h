#pragma once

#include <QString>

#include <optional>

#include "timeline/Selection.h"

// What the command line asked for in batch mode.
struct BatchRequest {
    QString Command;               // check, stats, timeline, save-as, chart, report, list, draw,
                                   // export, import, html
    QString Kind;                  // people/events, or the list name
    QString File;                  // the data file
    QString Output;                // --save-as OUT
    QString Exchange;              // --export's OUT.csv, --import's SOURCE, --html's OUT.html
    QString Pdf;                   // --pdf OUT
    QString Svg;                   // --svg OUT
    QString Png;                   // --png OUT
    std::optional<QString> Paper;  // --paper a4|a3|letter
    std::optional<QString> Era;    // --era bc|bce|plain
    bool Landscape = false;
    bool Packed = false;
    std::optional<QString> Years;  // --years N
    std::optional<QString> From;   // --from YEAR
    std::optional<QString> To;     // --to YEAR
    bool Dates = false;
    bool Groupings = false;
    bool Descriptions = false;
    SelectionArguments
        Selection;  // --include, --exclude, --filter-start, --filter-end, --overlapping
};
