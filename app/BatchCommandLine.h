#pragma once

#include <QString>
#include <QStringList>

#include "BatchRequest.h"

// What the command line comes to: the desktop program, a batch request to run,
// a text to print (help, version; exit 0), or a usage error (exit 2).
struct ParsedCommandLine {
    enum class Outcome { Desktop, Run, Print, UsageError };
    Outcome What = Outcome::UsageError;
    BatchRequest Request;  // Run
    QString Text;          // Print: the text; UsageError: the message
};

// The arguments of main() as text, the program name first.
QStringList CommandLineArguments(int argc, char** argv);

// Reads the arguments (the program name first) once: no option and at most one
// file start the desktop program; anything else is a batch command.
ParsedCommandLine ParseBatchCommandLine(const QStringList& arguments);

// Runs the request's command; returns the exit status (0 done, 1 failed, 2 usage).
int RunBatchCommand(const BatchRequest& request);

// The text of --help, made from the table of options.
QString BatchHelpText();
// The name of every option the command line knows ("check", "years", ...).
QStringList BatchOptionNames();
