#include "Storage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

template <typename Record>
int Append(std::vector<Record>& records, int& selectedCount, const Record& record) {
    records.push_back(record);
    records.back().Selected = true;
    ++selectedCount;
    return static_cast<int>(records.size()) - 1;
}

// The index the record ends at.
template <typename Record>
int MoveIntoOrder(std::vector<Record>& records, int index) {
    const int count = static_cast<int>(records.size());
    if (index < 0 || index >= count) {
        return index;
    }
    std::rotate(records.begin() + index, records.begin() + index + 1, records.end());
    int moved = count - 1;
    for (int k = count - 2; k >= 0; --k) {
        const auto at = static_cast<size_t>(k);
        if (records[at].Year1 > records[at + 1].Year1) {
            std::swap(records[at], records[at + 1]);
            if (moved == k + 1) {
                moved = k;
            }
        }
    }
    return moved;
}

template <typename Record>
int Store(std::vector<Record>& records, int& selectedCount, int index, const Record& record,
          int loadedDate1) {
    if (index < 0 || index >= static_cast<int>(records.size())) {
        index = Append(records, selectedCount, record);
    } else {
        Record& stored = records[static_cast<size_t>(index)];
        const bool selected = stored.Selected;
        stored = record;
        stored.Selected = selected;
    }
    return loadedDate1 == record.Year1 ? index : MoveIntoOrder(records, index);
}

}  // namespace

int AppendPerson(TimelineDatabase& db, const PersonRecord& person) {
    return Append(db.People, db.SelectedPeopleCount, person);
}

int AppendEvent(TimelineDatabase& db, const EventRecord& event) {
    return Append(db.Events, db.SelectedEventCount, event);
}

void MovePersonIntoOrder(TimelineDatabase& db, int index) {
    MoveIntoOrder(db.People, index);
}

void MoveEventIntoOrder(TimelineDatabase& db, int index) {
    MoveIntoOrder(db.Events, index);
}

int StorePerson(TimelineDatabase& db, int index, const PersonRecord& person, int loadedDate1) {
    const int stored = Store(db.People, db.SelectedPeopleCount, index, person, loadedDate1);
    db.PeopleChanged = true;
    db.DataChanged = true;
    return stored;
}

int StoreEvent(TimelineDatabase& db, int index, const EventRecord& event, int loadedDate1) {
    const int stored = Store(db.Events, db.SelectedEventCount, index, event, loadedDate1);
    db.EventsChanged = true;
    db.DataChanged = true;
    return stored;
}
