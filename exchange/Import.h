#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "core/TimelineDatabase.h"

// What an import brings into the data set, collected in full before anything
// changes: the new records in file order and the category lists as they stand
// with any new names added. Applying it cannot fail, so an error found while
// reading leaves the data set as it was.
struct ImportBatch {
    std::vector<PersonRecord> People;
    std::vector<EventRecord> Events;
    CategoryList Factions;
    CategoryList Occupations;
    CategoryList Groups;
    CategoryList Nations;
    // Records left out, one note each ("line 12: Anne Brook"), and why.
    QStringList Skipped;
    QString SkipReason;
};

// A batch that starts from the data set's own lists.
ImportBatch StartBatch(const TimelineDatabase& db);

// The index of the list entry named name (compared without case, surrounding
// blanks ignored). A name not in the list takes the first blank entry, which is
// named and included so that its records are selected. 0 when no blank entry
// is left. An empty name is not looked up and gives 0.
int FindOrAddCategory(CategoryList& list, const QString& name);

// Appends the batch's records, each put into Date 1 order as a stored record
// is; takes over the lists; widens the filter span to cover the new records;
// runs the selection and recomputes the date range; sets DataChanged and
// PeopleChanged / EventsChanged for what came in.
void ApplyImport(TimelineDatabase& db, ImportBatch batch);

// The ordering step alone. When the array is already in Date 1 order, a stable
// merge gives the same array as appending each record and making one backward
// pass per record, in far less time; otherwise the records go in one by one.
void AppendPeopleInOrder(TimelineDatabase& db, std::vector<PersonRecord> people);
void AppendEventsInOrder(TimelineDatabase& db, std::vector<EventRecord> events);
// The one-by-one way, always: append, then one backward pass per record.
void AppendPeopleOneByOne(TimelineDatabase& db, const std::vector<PersonRecord>& people);
void AppendEventsOneByOne(TimelineDatabase& db, const std::vector<EventRecord>& events);

// Years the editors and the imports accept.
inline constexpr int LowestImportYear = -20000;
inline constexpr int HighestImportYear = 10000;
