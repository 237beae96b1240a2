#pragma once

#include "BatchCommandLine.h"

// Runs what the command line came to in batch mode and returns the exit
// status: 0 done, 1 failed, 2 usage.
int RunBatch(int& argc, char** argv, const ParsedCommandLine& parsed);
