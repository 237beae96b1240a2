#pragma once

#include <QString>

#include <optional>

#include "DataFileReader.h"
#include "DataFileWriter.h"
#include "OutputFile.h"
#include "TimelineDatabase.h"

class UserInterface;

// Loads path into db: reads the whole file into a fresh data set first, and
// only when that succeeded replaces people, events and lists, computes the
// selection, shows the statistics window and recomputes the date range. On
// failure shows "FILE: line N: what was wrong" and leaves db exactly as it was.
// Only a regular file up to MaxDataFileSize is opened. Text after the last list
// entry is ignored with a message saying where it starts.
// Leaves DataChanged, PeopleChanged, EventsChanged and CurrentFileName alone.
bool LoadDataFile(TimelineDatabase& db, const QString& path, UserInterface& ui);

struct SaveOptions {
    bool ShowSavingMessage = true;
};

// Writes db to path atomically: the new file is written beside the old one and
// takes its place only when it is whole and on the disk, so the file on disk is
// either the old one or the whole new one. A field holding a character the code
// page cannot hold is refused with a message naming the record and the field,
// and the file stays as it was. The "Saving ..." box is shown once everything
// is written, before the new file takes the old one's place. Reports its own
// errors, in the system's words; returns success.
bool SaveDataFile(const TimelineDatabase& db, const QString& path, UserInterface& ui,
                  SaveOptions options = {});

// The "Saving ..." text shown before a file is written.
QString SavingMessage(const TimelineDatabase& db, const QString& path);
