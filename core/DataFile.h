#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include "TimelineDatabase.h"

class UserInterface;

// What went wrong in a data file: the 1-based line and what was expected there.
struct DataFileError {
    int Line = 0;
    QString Message;
};

// Reads the bytes of a whole data file into db, which should be fresh: people,
// events and the four lists (names, values, every entry included). Selection,
// filter and range are left to LoadDataFile. Never reads outside the bytes and
// never reserves room for more records than the bytes can hold. The texts read
// share a few large blocks of memory; each behaves as a QString of its own.
std::optional<DataFileError> ParseDataFile(QByteArrayView bytes, TimelineDatabase& db);

// The data set as the bytes of a data file. A line break inside a field is
// folded into one blank. When a character cannot be held by the file's code
// page, returns the message that names the record and the field instead.
struct EncodedDataFile {
    QByteArray Bytes;
    QString Error;
};
EncodedDataFile EncodeDataFile(const TimelineDatabase& db);

// Loads path into db: reads the whole file into a fresh data set first, and
// only when that succeeded replaces people, events and lists, computes the
// selection, shows the statistics window and recomputes the date range. On
// failure shows "FILE: line N: what was wrong" and leaves db exactly as it was.
// Leaves DataChanged, PeopleChanged, EventsChanged and CurrentFileName alone.
bool LoadDataFile(TimelineDatabase& db, const QString& path, UserInterface& ui);

struct SaveOptions {
    bool ShowSavingMessage = true;
};

// Writes db to path atomically: the new file is written beside the old one and
// takes its place only when it is whole, so the file on disk is either the old
// one or the whole new one. A field holding a character the code page cannot
// hold is refused with a message naming the record and the field, and the file
// stays as it was. The "Saving ..." box is shown once everything is written,
// before the new file takes the old one's place. Reports its own errors;
// returns success.
bool SaveDataFile(const TimelineDatabase& db, const QString& path, UserInterface& ui,
                  SaveOptions options = {});

// The "Saving ..." text shown before a file is written.
QString SavingMessage(const TimelineDatabase& db, const QString& path);

void SelectPeople(TimelineDatabase& db);
void SelectEvents(TimelineDatabase& db);
