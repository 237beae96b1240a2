#pragma once

#include <QString>
#include <QStringList>

#include "BatchRequest.h"

// True when the arguments ask for a batch command rather than the desktop program.
bool IsBatchInvocation(int argc, char** argv);

// What the command line comes to: a request to run, a text to print (help,
// version; exit 0), or a usage error (exit 2).
struct ParsedCommandLine {
    enum class Outcome { Run, Print, UsageError };
    Outcome What = Outcome::UsageError;
    BatchRequest Request;  // Run
    QString Text;          // Print: the text; UsageError: the message
};

// Reads the arguments (the program name first, as QCoreApplication::arguments()).
ParsedCommandLine ParseBatchCommandLine(const QStringList& arguments);
