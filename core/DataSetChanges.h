#pragma once

#include <memory>
#include <vector>

#include "CategoryLists.h"
#include "DataSetChange.h"
#include "TimelineDatabase.h"

class UserInterface;

// The one way the stored data changes: every operation here makes its change
// to db at once and hands back the change, which can take itself back and make
// itself again exactly (the file saved after an Undo is the file saved before
// the change, byte for byte). The windows put what they get on the history
// (ui/common/DataSetHistory.h); the batch commands let it go. A new kind of
// change is a new operation here with its DataSetChange class in the .cpp.
// Opening a file and New replace the whole data set and start a new history.

// A record stored: where it stands afterwards, and the change.
struct StoredRecord {
    int Index = -1;
    std::unique_ptr<DataSetChange> Change;
};

// Writes the fields of a record (all but the selected flag) over the record at
// index, appending it selected when the index is not one of the array's; moves
// it into Date 1 order when its year differs from loadedDate1 (the Date 1 it
// had when it was shown). Sets DataChanged and PeopleChanged / EventsChanged.
StoredRecord StorePersonChange(TimelineDatabase& db, int index, const PersonRecord& person,
                               int loadedDate1);
StoredRecord StoreEventChange(TimelineDatabase& db, int index, const EventRecord& event,
                              int loadedDate1);

// Removes the record at index without asking: later records move down one
// place, the current index is lowered when above 0, the selected count stays.
// nullptr for an index outside the array.
std::unique_ptr<DataSetChange> RemovePerson(TimelineDatabase& db, int index);
std::unique_ptr<DataSetChange> RemoveEvent(TimelineDatabase& db, int index);

// Puts the edited names and values of the lists into db; records keep their
// entry numbers. nullptr when nothing differs.
std::unique_ptr<DataSetChange> ReplaceListEntries(TimelineDatabase& db,
                                                  const CategoryLists& edited);

// What an import brings: new records in file order, and the lists as they are
// to stand afterwards (in the order of AllCategoryKinds).
struct RecordsToImport {
    std::vector<PersonRecord> People;
    std::vector<EventRecord> Events;
    CategoryLists Lists;
};

// Appends the records, each put into Date 1 order as a stored record is; takes
// over the lists; widens the filter span to cover the new records; runs the
// selection and recomputes the date range; sets DataChanged and PeopleChanged /
// EventsChanged for what came in. When no record comes in and the lists stay
// as they are, changes nothing and returns nullptr.
std::unique_ptr<DataSetChange> ImportRecords(TimelineDatabase& db, RecordsToImport batch);

// The text of a change, for the Edit menu: "Store Isaac Newton". A long name is
// shortened; a record without a name is called by its kind.
QString ChangeText(const QString& verb, const QString& name, bool person);
