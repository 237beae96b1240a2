/*
 * Batch commands that print contemporaries as CSV on standard output: those of one named record,
 * or those in a given year. Each loads the file and applies any selection first, then builds a
 * ContemporariesIndex from the loaded data and queries it.
 */
#include "BatchCommands.h"
#include "core/TimelineDatabase.h"
#include "exchange/Csv.h"
#include "timeline/Contemporaries.h"

int RunContemporariesCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    const bool people = request.Kind == RecordKind::People;
    // Any kind other than People is looked up among the events.
    const RecordKind kind = people ? RecordKind::People : RecordKind::Events;
    const std::vector<int> named = RecordsNamed(db, kind, request.Name);
    const QString noun = people ? QStringLiteral("person") : QStringLiteral("event");
    if (named.empty()) {
        return Failure(
            QStringLiteral("%1: no %2 named '%3'").arg(request.File, noun, request.Name));
    }
    if (named.size() > 1) {
        // Only a warning: the status Failure returns is dropped, and the command goes on with
        // named.front() and exits 0.
        Failure(
            QStringLiteral("%1: %2 %3 named '%4': the first in the file is used")
                .arg(request.File)
                .arg(named.size())
                .arg(people ? QStringLiteral("people") : QStringLiteral("events"), request.Name));
    }
    const ContemporariesIndex index(db);
    WriteBytes(ContemporariesCsv(db, index.Of(db, kind, named.front())));
    return 0;
}

int RunInYearCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    const ContemporariesIndex index(db);
    WriteBytes(ContemporariesCsv(db, index.InYear(request.Year)));
    return 0;
}
