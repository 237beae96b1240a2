#pragma once

// True when the arguments ask for a batch command rather than the desktop program.
bool IsBatchInvocation(int argc, char** argv);

// Runs a batch command and returns the exit status: 0 done, 1 failed, 2 usage.
int RunBatch(int& argc, char** argv);
