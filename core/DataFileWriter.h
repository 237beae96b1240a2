#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "TimelineDatabase.h"

class QIODevice;
class QSaveFile;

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

// Opens file for writing without a buffer of Qt's, so that every write reaches
// the system and its failure is seen at once.
bool OpenForSaving(QSaveFile& file, QString& error);

// Makes sure what was written reached the disk. On failure the new file is
// dropped (the old one stays as it was) and error says why.
bool FinishSaving(QSaveFile& file, QString& error);

// Puts the new file in the old one's place.
bool CommitSaving(QSaveFile& file, QString& error);
