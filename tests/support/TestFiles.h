#pragma once

#include <QByteArray>
#include <QString>

class ScriptedUserInterface;
class TimelineDatabase;

// Paths and files for tests.
QString SourcePath(const QString& relative);  // a file of the source tree
QByteArray ReadBytes(const QString& path);
bool WriteBytes(const QString& path, const QByteArray& bytes);

// For the screenshot programs: loads the data file named on their command line
// (in the local 8-bit encoding) as the desktop does, its full path becoming the
// current file name. What went wrong goes to standard error.
bool LoadNamedDataFile(TimelineDatabase& db, ScriptedUserInterface& ui, const char* localPath);
