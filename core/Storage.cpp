/*
 * Binds the generic routines AppendSelected, MoveIntoOrder, AppendInOrder and AppendOneByOne, and
 * the store-change routines, to the people or the events array together with its selected count.
 * Each function here is a single forwarding call.
 */
#include "Storage.h"

#include "DataSetChanges.h"
#include "RecordOrder.h"

int AppendPerson(TimelineDatabase& db, const PersonRecord& person) {
    return AppendSelected(db.People, db.SelectedPeopleCount, person);
}

int AppendEvent(TimelineDatabase& db, const EventRecord& event) {
    return AppendSelected(db.Events, db.SelectedEventCount, event);
}

void MovePersonIntoOrder(TimelineDatabase& db, int index) {
    MoveIntoOrder(db.People, index);
}

void MoveEventIntoOrder(TimelineDatabase& db, int index) {
    MoveIntoOrder(db.Events, index);
}

int StorePerson(TimelineDatabase& db, int index, const PersonRecord& person, int loadedDate1) {
    // Only the index the record ends at is kept from the change result; the rest of what
    // StorePersonChange returns is dropped.
    return StorePersonChange(db, index, person, loadedDate1).Index;
}

int StoreEvent(TimelineDatabase& db, int index, const EventRecord& event, int loadedDate1) {
    return StoreEventChange(db, index, event, loadedDate1).Index;
}

void AppendPeopleInOrder(TimelineDatabase& db, std::vector<PersonRecord> people) {
    // The vector is taken by value and handed on with std::move, so a caller can move its records
    // in.
    AppendInOrder(db.People, std::move(people), db.SelectedPeopleCount);
}

void AppendEventsInOrder(TimelineDatabase& db, std::vector<EventRecord> events) {
    AppendInOrder(db.Events, std::move(events), db.SelectedEventCount);
}

void AppendPeopleOneByOne(TimelineDatabase& db, const std::vector<PersonRecord>& people) {
    AppendOneByOne(db.People, people, db.SelectedPeopleCount);
}

void AppendEventsOneByOne(TimelineDatabase& db, const std::vector<EventRecord>& events) {
    AppendOneByOne(db.Events, events, db.SelectedEventCount);
}
