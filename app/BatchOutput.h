#pragma once

#include <QString>

#include "core/QuietUserInterface.h"

class TimelineDatabase;

// In batch mode messages go to standard error; questions are answered No and
// nothing is shown.
class BatchUserInterface : public QuietUserInterface {
public:
    void ShowMessage(const QString& text, const QString& caption) override;
};

// Loads the request's file into db the way the desktop program does; on failure
// the message is already on standard error and the caller exits with 1.
bool LoadForBatch(TimelineDatabase& db, const QString& file);

// Writes a program text to standard output in UTF-8: each CR LF becomes a
// newline, and one newline ends the output when the text has none at its end.
void WriteText(const QString& text);
// Writes text to standard output in UTF-8 as it is.
void WriteUtf8(const QString& text);
// Writes bytes to standard output as they are.
void WriteBytes(const QByteArray& bytes);

// Prints "tessaline: message" on standard error and returns the usage status 2.
int UsageError(const QString& message);
// Prints "tessaline: message" on standard error and returns 1.
int Failure(const QString& message);
