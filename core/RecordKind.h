#pragma once

#include <QString>

// The two kinds of record: every timeline, chart, report, selection window and
// exchange file holds one or the other.
enum class RecordKind { People, Events };

// The noun for count records of kind: "person" or "people", "event" or
// "events".
QString RecordNoun(qsizetype count, RecordKind kind);
// A number of records in words: "1 person", "12 people", "1 event", "3 events".
QString CountText(qsizetype count, RecordKind kind);
