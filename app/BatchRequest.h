#pragma once

#include <QPageSize>
#include <QString>

#include <optional>

#include "core/CategoryLists.h"
#include "core/TimelineDatabase.h"
#include "drawing/ChartModel.h"
#include "timeline/Selection.h"

// The batch commands, one per command option, in the order --help shows them
// under Usage.
enum class BatchCommand {
    Check,
    Stats,
    Timeline,
    Chart,
    Report,
    List,
    Draw,
    SaveAs,
    Contemporaries,
    InYear,
    Export,
    Html,
    Import
};

// What the command line asked for in batch mode, every value read and checked.
struct BatchRequest {
    BatchCommand Command = BatchCommand::Check;
    RecordKind Kind = RecordKind::People;        // --timeline, --chart, --report, --draw, ...
    CategoryKind List = CategoryKind::Factions;  // --list NAME
    QString File;                                // the data file
    QString Output;                              // --save-as OUT
    QString Exchange;  // --export's OUT.csv, --import's SOURCE, --html's OUT.html
    QString Name;      // --contemporaries's NAME
    int Year = 0;      // --in-year YEAR
    QString Pdf;       // --pdf OUT
    QString Svg;       // --svg OUT
    QString Png;       // --png OUT
    std::optional<QPageSize::PageSizeId> Paper;  // --paper a4|a3|letter
    YearStyle Era = YearStyle::Bc;               // --era bc|bce|plain
    bool Landscape = false;
    bool Packed = false;
    int YearsPerLine = 80;  // --years N, as the Print window's box holds it once left
    // --report's --from and --to as the Report Writer's boxes read them (a
    // fraction stays); they are kept within the file's date range once it is loaded.
    std::optional<double> ReportFrom;
    std::optional<double> ReportTo;
    // --draw's --from and --to: whole years.
    std::optional<int> DrawFrom;
    std::optional<int> DrawTo;
    bool Dates = false;
    bool Groupings = false;
    bool Descriptions = false;
    // --include, --exclude, --filter-start, --filter-end, --overlapping; without
    // them the loader's selection stands.
    std::optional<SelectionRequest> Selection;

    // Whether the command paints (a PDF file, the drawn chart): it needs fonts
    // and a paint device.
    bool Paints() const { return Command == BatchCommand::Draw || !Pdf.isEmpty(); }
};
