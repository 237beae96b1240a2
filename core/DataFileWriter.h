#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "TimelineDatabase.h"

class QIODevice;

// The data set as the bytes of a data file. A line break inside a field is
// folded into one blank. When a character cannot be held by the file's code
// page, returns the message that names the record and the field instead.
struct EncodedDataFile {
    QByteArray Bytes;
    QString Error;
};
EncodedDataFile EncodeDataFile(const TimelineDatabase& db);

// Writes the data set in the file's format to device, a piece at a time, and
// checks every write. On failure returns false with error set: the field the
// code page cannot hold, or what the device said went wrong.
bool WriteDataFile(const TimelineDatabase& db, QIODevice& device, QString& error);

// Writes all of bytes. After a short write it goes on with the rest, so that a
// failure is the system's own description ("No space left on device") rather
// than a count of missing bytes.
bool WriteFully(QIODevice& device, QByteArrayView bytes, QString& error);
