#include "BatchCommands.h"

#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"
#include "reports/ReportText.h"

int RunReportCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    // The years as the Report Writer's boxes hold them once they are left: the
    // start within the date range, the end between the start and the range's end.
    const double from = Clamp(request.From ? TextToNumber(*request.From) : db.RangeStart,
                              db.RangeStart, db.RangeEnd);
    const double to =
        Clamp(request.To ? TextToNumber(*request.To) : db.RangeEnd, from, db.RangeEnd);
    const ReportKind kind =
        request.Kind == QLatin1String("people") ? ReportKind::People : ReportKind::Events;
    const ReportOptions options{.Dates = request.Dates,
                                .Groupings = request.Groupings,
                                .Descriptions = request.Descriptions};
    WriteText(BuildReportText(db, kind, from, to, options));
    return 0;
}

int RunListCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    int kind = ListFactions;
    if (request.Kind == QLatin1String("occupations")) {
        kind = ListOccupations;
    } else if (request.Kind == QLatin1String("groups")) {
        kind = ListGroups;
    } else if (request.Kind == QLatin1String("nations")) {
        kind = ListNations;
    }
    WriteText(CategoryListLines(db, kind).join(db.LineBreak));
    return 0;
}
