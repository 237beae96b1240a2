#pragma once

#include <QString>

#include <memory>

#include "Csv.h"
#include "core/DataSetChange.h"

class TimelineDatabase;
class UserInterface;

// Import and export as the menu and the batch commands run them: the file is
// read or written here, and what the user is told goes through ui.

// Writes every person or event to path as CSV, replacing the file only when
// the whole text is written. Tells "Exported N people to FILE" or the error.
bool ExportCsvFile(const TimelineDatabase& db, RecordKind kind, const QString& path,
                   UserInterface& ui);

// GEDCOM files are told by their extension .ged or by their first line "0 HEAD".
bool IsGedcomFile(const QString& path, QByteArrayView bytes);

// The largest file an import reads: far above any real export, and below the
// 2 GiB where the readers' line and column numbers would run out.
inline constexpr qint64 MaxImportFileSize = qint64{1024} * 1024 * 1024;

// Reads path (CSV, or GEDCOM for people) and appends its records to db; tells
// how many came in (and, for GEDCOM, how many were left out and why). A file
// larger than MaxImportFileSize is refused unread. Any error leaves db exactly as it was and shows
// "FILE: line N: column C: what was wrong". Returns success. With summary
// given, the count is put there rather than shown, for a caller that has yet to
// save the result and may say so only once the file is in place. With change
// given, it receives the change made, which can be taken back.
bool ImportFile(TimelineDatabase& db, RecordKind kind, const QString& path, UserInterface& ui,
                QString* summary = nullptr, std::unique_ptr<DataSetChange>* change = nullptr);
