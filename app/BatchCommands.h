#pragma once

#include "BatchOutput.h"
#include "BatchRequest.h"

class TimelineDatabase;

// One function per command: each loads the request's file and returns the exit
// status (0 done, 1 failed).
int RunCheckCommand(const BatchRequest& request);
int RunStatsCommand(const BatchRequest& request);
int RunTimelineCommand(const BatchRequest& request);
int RunSaveAsCommand(const BatchRequest& request);
int RunChartCommand(const BatchRequest& request);
int RunReportCommand(const BatchRequest& request);
int RunListCommand(const BatchRequest& request);
int RunDrawCommand(const BatchRequest& request);
int RunExportCommand(const BatchRequest& request);
int RunImportCommand(const BatchRequest& request);

// After loading: the request's selection options chosen as in a selection
// window, the date range recomputed. Returns 0, or the usage status 2 after
// naming the word that matched no entry. Without selection options the
// loader's selection stands.
int ApplyBatchSelection(TimelineDatabase& db, const BatchRequest& request);
