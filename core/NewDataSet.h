#pragma once

#include <QString>

class TimelineDatabase;

// The name of the one entry each list of a new data set starts with.
inline QString NewListEntryName() {
    return QStringLiteral("Unknown");
}

// Empties db for a data set started from nothing: no people, no events, each of
// the four lists with entry 1 named "Unknown" and the others blank, every entry
// included, no file name. The window geometries and the line break stay as they
// are. The set counts as loaded and unchanged.
void StartNewDataSet(TimelineDatabase& db);
