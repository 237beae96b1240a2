#pragma once

#include "BatchCommandLine.h"

// Runs a batch command and returns the exit status: 0 done, 1 failed, 2 usage.
int RunBatch(int& argc, char** argv);
