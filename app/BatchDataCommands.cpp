/*
 * Batch commands that load a data file, then check it, print its statistics, print its timeline
 * lines or save it under another name. Stats and Timeline start with LoadSelectedForBatch, which
 * loads the file and applies any selection from the command line. It returns 0, or an exit status
 * the caller must return at once: 1 for a failed load, 2 for a bad selection.
 */
#include <cstdio>

#include "BatchCommands.h"
#include "core/DataFile.h"
#include "core/TimelineDatabase.h"
#include "timeline/DateRange.h"
#include "timeline/DateRangeText.h"
#include "timeline/Selection.h"
#include "timeline/Statistics.h"

namespace {

// Only selected records are written, one line each, and the text goes to stdout whenever it
// reaches 1 << 20 characters. With nothing selected, the output is a single empty line.
template <typename Record>
void WriteTimeline(const std::vector<Record>& records, int rangeStart) {
    // Line by line rather than through one text: a wide range over many records
    // makes a text far larger than a view would be asked to hold, and a script
    // gets every line.
    constexpr qsizetype kChunk = 1 << 20;
    QString chunk;
    bool any = false;
    for (const Record& r : records) {
        if (!r.Selected) {
            continue;
        }
        AppendDateRangeText(chunk, r.Name, r.Year1, r.Qualifier1, r.Year2, r.Qualifier2,
                            rangeStart);
        chunk += QLatin1Char('\n');
        any = true;
        if (chunk.size() >= kChunk) {
            WriteUtf8(chunk);
            chunk.clear();
        }
    }
    if (!any) {
        chunk += QLatin1Char('\n');
    }
    WriteUtf8(chunk);
    std::fflush(stdout);
}

}  // namespace

int RunCheckCommand(const BatchRequest& request) {
    TimelineDatabase db;
    return LoadForBatch(db, request.File) ? 0 : 1;
}

int RunStatsCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    // WriteText turns these CR LF joins into plain newlines and ends the output with one newline.
    WriteText(StatisticsTexts(db).join(QStringLiteral("\r\n")));
    return 0;
}

int RunTimelineCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    // What the Timeline command does before the views open.
    ComputeDateRange(db);
    // WriteTimeline reads db.RangeStart only after ComputeDateRange has run. Kinds other than
    // People print the events.
    if (request.Kind == RecordKind::People) {
        WriteTimeline(db.People, db.RangeStart);
    } else {
        WriteTimeline(db.Events, db.RangeStart);
    }
    return 0;
}

int RunSaveAsCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    BatchUserInterface ui;
    return SaveDataFile(db, request.Output, ui, {.ShowSavingMessage = false}) ? 0 : 1;
}

int LoadSelectedForBatch(TimelineDatabase& db, const BatchRequest& request) {
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    if (!request.Selection) {
        return 0;
    }
    const Parsed<SelectionChoice> choice = ResolveSelection(db, *request.Selection);
    if (!choice.Value) {
        return UsageError(choice.Error);
    }
    ApplyChoice(db, *choice.Value);
    return 0;
}
