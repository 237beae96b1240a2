#pragma once

#include <vector>

#include "TimelineDatabase.h"

// Adding and storing records in the data set. The people and events arrays are
// kept in ascending Date 1 order; these functions keep them so. Each changes
// the data set without a history; the windows go through the reversible
// operations of DataSetChanges.h, which use the same rules.

// Appends a copy of the record, selected, and raises the selected count; its
// index. The changed flags are left to the caller.
int AppendPerson(TimelineDatabase& db, const PersonRecord& person);
int AppendEvent(TimelineDatabase& db, const EventRecord& event);

// Puts the record at index back into Date 1 order after its Date 1 changed: it
// goes to the end, the later records moving down one place, then one backward
// pass of swaps on greater takes it to its place, after every record of the
// same year. Enough while all other records are in order. The current index is
// not changed. An index outside the array does nothing.
void MovePersonIntoOrder(TimelineDatabase& db, int index);
void MoveEventIntoOrder(TimelineDatabase& db, int index);

// Writes the fields of a record (all but the selected flag) over the record at
// index, appending it when the index is not one of the array's. When its year
// differs from loadedDate1 (the Date 1 it had when it was shown) it is moved
// into Date 1 order. Sets DataChanged and PeopleChanged / EventsChanged.
// Returns the index the record stands at afterwards.
int StorePerson(TimelineDatabase& db, int index, const PersonRecord& person, int loadedDate1);
int StoreEvent(TimelineDatabase& db, int index, const EventRecord& event, int loadedDate1);

// Appends records as an import does, each selected and put into Date 1 order
// as a stored record is. When the array is already in Date 1 order, a stable
// merge gives the same array as appending each record and making one backward
// pass per record, in far less time; otherwise the records go in one by one.
void AppendPeopleInOrder(TimelineDatabase& db, std::vector<PersonRecord> people);
void AppendEventsInOrder(TimelineDatabase& db, std::vector<EventRecord> events);
// The one-by-one way, always: append, then one backward pass per record.
void AppendPeopleOneByOne(TimelineDatabase& db, const std::vector<PersonRecord>& people);
void AppendEventsOneByOne(TimelineDatabase& db, const std::vector<EventRecord>& events);
