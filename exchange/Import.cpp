#include "Import.h"

#include <algorithm>
#include <utility>

#include "core/Storage.h"
#include "timeline/DateRange.h"
#include "timeline/Selection.h"

ImportBatch StartBatch(const TimelineDatabase& db) {
    ImportBatch batch;
    batch.Factions = db.Factions;
    batch.Occupations = db.Occupations;
    batch.Groups = db.Groups;
    batch.Nations = db.Nations;
    return batch;
}

int FindOrAddCategory(CategoryList& list, const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        return 0;
    }
    for (int j = 1; j < CategoryCapacity; ++j) {
        if (list.Names[static_cast<size_t>(j)].trimmed().compare(wanted, Qt::CaseInsensitive) ==
            0) {
            return j;
        }
    }
    for (int j = 1; j < CategoryCapacity; ++j) {
        const auto k = static_cast<size_t>(j);
        if (list.Names[k].trimmed().isEmpty()) {
            list.Names[k] = wanted;
            list.Included[k] = true;
            return j;
        }
    }
    return 0;
}

namespace {

template <typename Record>
bool InDateOrder(const std::vector<Record>& records) {
    return std::is_sorted(records.begin(), records.end(),
                          [](const Record& a, const Record& b) { return a.Year1 < b.Year1; });
}

// Appending a record and passing backwards once puts it after every record of
// a year not above its own. On an array in order that is an upper-bound
// insertion, so the whole import is a stable merge of the existing records with
// the stably sorted new ones.
template <typename Record>
void MergeInOrder(std::vector<Record>& records, std::vector<Record> added, int& selectedCount) {
    auto byYear = [](const Record& a, const Record& b) { return a.Year1 < b.Year1; };
    std::stable_sort(added.begin(), added.end(), byYear);
    const auto existing = static_cast<std::ptrdiff_t>(records.size());
    records.reserve(records.size() + added.size());
    for (Record& r : added) {
        r.Selected = true;
        records.push_back(std::move(r));
        ++selectedCount;
    }
    std::inplace_merge(records.begin(), records.begin() + existing, records.end(), byYear);
}

}  // namespace

void AppendPeopleOneByOne(TimelineDatabase& db, const std::vector<PersonRecord>& people) {
    for (const PersonRecord& p : people) {
        MovePersonIntoOrder(db, AppendPerson(db, p));
    }
}

void AppendEventsOneByOne(TimelineDatabase& db, const std::vector<EventRecord>& events) {
    for (const EventRecord& e : events) {
        MoveEventIntoOrder(db, AppendEvent(db, e));
    }
}

void AppendPeopleInOrder(TimelineDatabase& db, std::vector<PersonRecord> people) {
    if (InDateOrder(db.People)) {
        MergeInOrder(db.People, std::move(people), db.SelectedPeopleCount);
    } else {
        AppendPeopleOneByOne(db, people);
    }
}

void AppendEventsInOrder(TimelineDatabase& db, std::vector<EventRecord> events) {
    if (InDateOrder(db.Events)) {
        MergeInOrder(db.Events, std::move(events), db.SelectedEventCount);
    } else {
        AppendEventsOneByOne(db, events);
    }
}

void ApplyImport(TimelineDatabase& db, ImportBatch batch) {
    auto widen = [&db](const auto& records) {
        for (const auto& r : records) {
            db.FilterStart = std::min(db.FilterStart, r.Year1);
            db.FilterEnd = std::max(db.FilterEnd, r.Year2);
        }
    };
    widen(batch.People);
    widen(batch.Events);

    const bool people = !batch.People.empty();
    const bool events = !batch.Events.empty();
    db.Factions = std::move(batch.Factions);
    db.Occupations = std::move(batch.Occupations);
    db.Groups = std::move(batch.Groups);
    db.Nations = std::move(batch.Nations);
    AppendPeopleInOrder(db, std::move(batch.People));
    AppendEventsInOrder(db, std::move(batch.Events));

    SelectPeople(db);
    SelectEvents(db);
    ComputeDateRange(db);
    if (people || events) {
        db.DataChanged = true;
    }
    db.PeopleChanged = db.PeopleChanged || people;
    db.EventsChanged = db.EventsChanged || events;
}
