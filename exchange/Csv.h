#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include "Import.h"

class TimelineDatabase;

enum class RecordKind { People, Events };

// All people or all events, selected or not, in array order, as CSV text
// (UTF-8, a header row, CR LF after every row, fields quoted where needed):
// name, year1, qualifier1, year2, qualifier2, description, then each category
// by name and by number.
QByteArray ExportCsv(const TimelineDatabase& db, RecordKind kind);

// Where reading a file stopped: "line N: column C: what was wrong" without the
// file name, which the caller puts in front.
struct ImportOutcome {
    std::optional<ImportBatch> Batch;
    QString Error;
};

// Reads people or events from CSV bytes against the data set's lists. Nothing
// in db changes; the batch holds the records and the lists they need.
ImportOutcome ReadCsv(QByteArrayView bytes, const TimelineDatabase& db, RecordKind kind);

// The word or number a qualifier is written as: known, approx, reign, or the
// number itself for any other value.
QString QualifierText(int qualifier);
