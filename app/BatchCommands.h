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
int RunContemporariesCommand(const BatchRequest& request);
int RunInYearCommand(const BatchRequest& request);
int RunHtmlCommand(const BatchRequest& request);

// Loads the request's file, then chooses by its selection options as a
// selection window does and recomputes the date range. Returns 0, 1 when the
// file did not load, or the usage status 2 after naming the word that matched
// no entry. Without selection options the loader's selection stands.
int LoadSelectedForBatch(TimelineDatabase& db, const BatchRequest& request);
