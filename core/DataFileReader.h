#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "TimelineDatabase.h"

// Data files are a few megabytes; anything beyond this is refused before a
// byte of it is read.
inline constexpr qint64 MaxDataFileSize = qint64{512} * 1024 * 1024;

// What went wrong in a data file: the 1-based line and what was expected there.
struct DataFileError {
    int Line = 0;
    QString Message;
};

// Reads the bytes of a whole data file into db, which should be fresh: people,
// events and the four lists (names, values, every entry included). Selection,
// filter and range are left to LoadDataFile. Never reads outside the bytes and
// never reserves room for more records than the bytes can hold. When text
// other than blank lines follows the last list entry, ignoredFrom (if given)
// gets the line where it starts, otherwise 0.
std::optional<DataFileError> ParseDataFile(QByteArrayView bytes, TimelineDatabase& db,
                                           int* ignoredFrom = nullptr);
