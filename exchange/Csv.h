#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

#include "Import.h"
#include "timeline/Contemporaries.h"

class TimelineDatabase;

// All people or all events, selected or not, in array order, as CSV text
// (UTF-8, a header row, CR LF after every row, fields quoted where needed):
// name, year1, qualifier1, year2, qualifier2, description, then each category
// by name and by number.
QByteArray ExportCsv(const TimelineDatabase& db, RecordKind kind);

// An answer of who lived at the same time, people first, then events, each in
// the answer's order, as CSV written as ExportCsv writes it, with the header
// kind,name,year1,year2,overlap_from,overlap_to,overlap_years.
QByteArray ContemporariesCsv(const TimelineDatabase& db, const ContemporaryList& answer);

// Where reading a file stopped: "line N: column C: what was wrong" without the
// file name, which the caller puts in front.
struct ImportOutcome {
    std::optional<ImportBatch> Batch;
    QString Error;
};

// Reads people or events from CSV bytes against the data set's lists. Nothing
// in db changes; the batch holds the records and the lists they need.
ImportOutcome ReadCsv(QByteArrayView bytes, const TimelineDatabase& db, RecordKind kind);

// The same read from a text handed in pieces, as a file is read a piece at a
// time, so that the whole text is never in memory at once. The pieces, one
// after another, are the text without its byte-order mark; utf8 says whether
// all of it is valid UTF-8 (else it is read as Windows-1252), and records
// how many records to make room for at once (see RecordsToExpect).
class CsvReader;
class CsvPieceReader {
public:
    CsvPieceReader(const TimelineDatabase& db, RecordKind kind, bool utf8, qsizetype records);
    ~CsvPieceReader();
    // False once an error has ended the reading; Finish then tells it.
    bool Add(QByteArrayView piece);
    ImportOutcome Finish();

private:
    std::unique_ptr<CsvReader> m_reader;
};

// The records to make room for in a text of this many bytes and lines: one a
// line, but no more than one for every 32 bytes, so that a file of many short
// lines cannot claim memory far beyond its own size.
qsizetype RecordsToExpect(qsizetype bytes, qsizetype lines);

// The word or number a qualifier is written as: known, approx, reign, or the
// number itself for any other value.
QString QualifierText(int qualifier);
