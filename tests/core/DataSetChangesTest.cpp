/*
 * Tests the undoable changes to a data set: storing, deleting, editing lists and importing. Each
 * of these returns a DataSetChange whose Undo and Redo must bring back, byte for byte, both the
 * saved file and the state the file does not hold. Saved encodes a data set with EncodeDataFile,
 * and Unsaved packs the selection, counts, filter, range and list inclusion into a string, so any
 * two snapshots compare as plain text. A parameterised table runs each operation once, a few tests
 * cover calls that change nothing and the current record, and seeded random runs chain up to
 * twelve changes, undo them all in reverse and redo them in order.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/DataFileWriter.h"
#include "core/DataSetChanges.h"
#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "timeline/DateRange.h"

namespace {

// Four people and three events, in Date 1 order, some not selected; lists
// with a few names. A loaded file's selection and filter as the loader sets them.
TimelineDatabase SmallSet() {
    TimelineDatabase db;
    // All four lists get the same treatment: IncludeEveryEntry, names for entries 1 and 2, and the
    // value 7 on entry 2. This gives list edits and imports something to keep or lose.
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->IncludeEveryEntry();
        list->Names[1] = QStringLiteral("First");
        list->Names[2] = QStringLiteral("Second");
        list->Values[2] = 7;
    }
    // The builder is const, so each chain below starts from the same Faction 1 and Occupation 2.
    // Only Ann and Cid are selected.
    const PersonBuilder person = APerson().Faction(1).Occupation(2);
    // The people are in Year1 order: 1500, 1600, 1600, 1700. Bob and Cid share 1600, which the
    // moving cases below rely on.
    db.People = {person.Named(QStringLiteral("Ann")).Years(1500, 1560).Selected(),
                 person.Named(QStringLiteral("Bob")).Years(1600, 1650),
                 person.Named(QStringLiteral("Cid")).Years(1600, 1680).Selected(),
                 person.Named(QStringLiteral("Dora"))
                     .Years(1700, 1760)
                     .Description(QStringLiteral("Poet"), QStringLiteral("and painter"))};
    const EventBuilder event = AnEvent().Group(1).Nations(1, 2);
    db.Events = {event.Named(QStringLiteral("Flood")).Years(1510, 1511).Selected(),
                 event.Named(QStringLiteral("War")).Years(1618, 1648).Selected(),
                 event.Named(QStringLiteral("Fair")).Years(1700, 1700)};
    // These counts are set by hand to match the Selected() calls above: two people and two events.
    db.SelectedPeopleCount = 2;
    db.SelectedEventCount = 2;
    db.FilterStart = 1500;
    db.FilterEnd = 1700;
    // The range fields are derived from the records here rather than set, after the filter, the
    // way a loaded file would hold them.
    ComputeDateRange(db);
    db.DataLoaded = true;
    return db;
}

// The saved file, as text for readable differences.
std::string Saved(const TimelineDatabase& db) {
    // An encoding error fails the test, but the bytes are still returned, so the comparison that
    // follows also shows what was written.
    const EncodedDataFile file = EncodeDataFile(db);
    EXPECT_TRUE(file.Error.isEmpty()) << file.Error.toStdString();
    return file.Bytes.toStdString();
}

// What a change must put back besides the file: the selection, the counts,
// the filter, the date range and what each list includes.
std::string Unsaved(const TimelineDatabase& db) {
    // For SmallSet this begins "+-+-|++-|2 2 1500 1700 ", followed by the range and one digit for
    // each Included flag of the four lists in turn.
    QString out;
    for (const PersonRecord& p : db.People) {
        out += p.Selected ? u'+' : u'-';
    }
    out += u'|';
    for (const EventRecord& e : db.Events) {
        out += e.Selected ? u'+' : u'-';
    }
    out += QStringLiteral("|%1 %2 %3 %4 %5 %6|")
               .arg(db.SelectedPeopleCount)
               .arg(db.SelectedEventCount)
               .arg(db.FilterStart)
               .arg(db.FilterEnd)
               .arg(db.RangeStart)
               .arg(db.RangeEnd);
    for (const CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        for (bool included : list->Included) {
            out += included ? u'1' : u'0';
        }
    }
    return out.toStdString();
}

// Builds the people's names, a slash, then the events' names, all joined by spaces. An empty name
// still takes a slot, which is why StoreNewAtTheEnd expects a trailing space.
QString Names(const TimelineDatabase& db) {
    QStringList out;
    for (const PersonRecord& p : db.People) {
        out << p.Name;
    }
    out << QStringLiteral("/");
    for (const EventRecord& e : db.Events) {
        out << e.Name;
    }
    return out.join(u' ');
}

// Returns a copy of the record with only the name and Year1 replaced. Year2 and every other field
// stay as they were.
PersonRecord Changed(const PersonRecord& from, const QString& name, int year1) {
    PersonRecord p = from;
    p.Name = name;
    p.Year1 = year1;
    return p;
}

// Makes a batch that carries the data set's own lists and no records. Importing it unchanged gives
// no change, as NothingToChangeGivesNoChange checks, so each case adds records or list names to
// it.
RecordsToImport ImportOf(const TimelineDatabase& db) {
    RecordsToImport batch;
    batch.Lists = ListsOf(db);
    return batch;
}

using Operation = std::function<std::unique_ptr<DataSetChange>(TimelineDatabase&)>;

// One row of the operation table, with the expected results of applying the operation to SmallSet.
struct OperationCase {
    const char* name;
    Operation operation;
    const char* names;  // people / events after the change
    const char* text;   // what the Edit menu calls it
    // The value Parts() must report for the change.
    DataSetParts parts;
    // When set, this runs before the "before" snapshots, so its own edits count as the starting
    // state.
    void (*prepare)(TimelineDatabase&) = nullptr;  // before anything is compared
};

class OperationTest : public ::testing::TestWithParam<OperationCase> {};

// Each operation, made, taken back and made again: the saved file is the one
// before, then the one after, byte for byte, and so are the selection and the
// rest the file does not hold.
TEST_P(OperationTest, UndoGivesTheFileBeforeAndRedoTheFileAfter) {
    const OperationCase& c = GetParam();
    TimelineDatabase db = SmallSet();
    if (c.prepare) {
        c.prepare(db);
    }
    const std::string before = Saved(db);
    const std::string beforeUnsaved = Unsaved(db);

    // The operation is applied once, directly. Undo and Redo are then measured against the
    // snapshots taken on either side of it.
    std::unique_ptr<DataSetChange> change = c.operation(db);
    ASSERT_TRUE(change);
    EXPECT_TRUE(db.DataChanged);
    EXPECT_EQ(Names(db), QString::fromUtf8(c.names));
    EXPECT_EQ(change->Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(change->Parts(), c.parts);
    const std::string after = Saved(db);
    const std::string afterUnsaved = Unsaved(db);
    // Every case must alter the file; otherwise the undo check below would pass without testing
    // anything.
    EXPECT_NE(after, before);

    // Two rounds show that a change keeps what it needs to undo and redo more than once.
    for (int round = 0; round < 2; ++round) {
        change->Undo(db);
        EXPECT_EQ(Saved(db), before) << "undone, round " << round;
        EXPECT_EQ(Unsaved(db), beforeUnsaved) << "undone, round " << round;
        change->Redo(db);
        EXPECT_EQ(Saved(db), after) << "made again, round " << round;
        EXPECT_EQ(Unsaved(db), afterUnsaved) << "made again, round " << round;
    }
}

// A data file that was written out of Date 1 order: putting a record into
// order swaps other records too.
TimelineDatabase Unsorted(TimelineDatabase db) {
    // Swaps Ann (1500) and Dora (1700), which gives the order Dora Bob Cid Ann.
    std::swap(db.People[0], db.People[3]);
    return db;
}

// Has the prepare signature, so Unsorted can serve as a case's preparation step.
void MakeUnsorted(TimelineDatabase& db) {
    db = Unsorted(std::move(db));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OperationTest,
    ::testing::Values(
        OperationCase{
            "StoreInPlace",
            [](TimelineDatabase& db) {
                // Bob is renamed Ben and Year1 stays at 1600, so the record keeps index 1 and the
                // menu text says "Store".
                return StorePersonChange(db, 1, Changed(db.People[1], "Ben", 1600), 1600).Change;
            },
            "Ann Ben Cid Dora / Flood War Fair", "Store Ben", DataSetPart::People},
        OperationCase{
            "StoreMovingBack",
            [](TimelineDatabase& db) {
                // Dora's Year1 becomes 1550, which falls between Ann (1500) and Bob (1600), so she
                // moves from index 3 to index 1.
                return StorePersonChange(db, 3, Changed(db.People[3], "Dora", 1550), 1700).Change;
            },
            "Ann Dora Bob Cid / Flood War Fair", "Store Dora", DataSetPart::People},
        OperationCase{
            "StoreMovingOn",
            [](TimelineDatabase& db) {
                // Ann's Year1 becomes 1600, tying with Bob and Cid. She is expected after both of
                // them at index 2, so records with an equal year stay ahead of the one that moved.
                return StorePersonChange(db, 0, Changed(db.People[0], "Ann", 1600), 1500).Change;
            },
            "Bob Cid Ann Dora / Flood War Fair", "Store Ann", DataSetPart::People},
        OperationCase{
            "StoreNew",
            [](TimelineDatabase& db) {
                // Index 4 equals the number of people, so this adds a record and the text says
                // "Add". Eve, a copy of Ann with Year1 1550, goes between Ann and Bob.
                return StorePersonChange(db, 4, Changed(db.People[0], "Eve", 1550), 1700).Change;
            },
            "Ann Eve Bob Cid Dora / Flood War Fair", "Add Eve", DataSetPart::People},
        OperationCase{"StoreNewAtTheEnd",
                      [](TimelineDatabase& db) {
                          // With index -1 the new event is expected after Fair, even though it is
                          // dated 1000. Its empty name gives the trailing space, and the text
                          // falls back to "an event".
                          return StoreEventChange(db, -1, AnEvent("", 1000, 1001), 1000).Change;
                      },
                      "Ann Bob Cid Dora / Flood War Fair ", "Add an event", DataSetPart::Events},
        OperationCase{
            "StoreIntoAnUnsortedFile",
            [](TimelineDatabase& db) {
                // In the unsorted order Dora Bob Cid Ann, index 2 is Cid. Setting his Year1 to
                // 1400 is expected to bring him to the front.
                return StorePersonChange(db, 2, Changed(db.People[2], "Cid", 1400), 1600).Change;
            },
            "Cid Dora Bob Ann / Flood War Fair", "Store Cid", DataSetPart::People, MakeUnsorted},
        OperationCase{"DeleteFirst", [](TimelineDatabase& db) { return RemovePerson(db, 0); },
                      "Bob Cid Dora / Flood War Fair", "Delete Ann", DataSetPart::People},
        OperationCase{"DeleteLastEvent",
                      [](TimelineDatabase& db) {
                          // The event about to be deleted is made the current one; it is the last
                          // event.
                          db.CurrentEvent = 2;
                          return RemoveEvent(db, 2);
                      },
                      "Ann Bob Cid Dora / Flood War", "Delete Fair", DataSetPart::Events},
        OperationCase{"EditOneList",
                      [](TimelineDatabase& db) {
                          CategoryLists lists = ListsOf(db);
                          // lists[1] is Occupations, which is why the text names that list. A
                          // change confined to one list is called after it, while EditTwoLists
                          // gets "Edit Lists".
                          lists[1].Names[3] = QStringLiteral("Third");
                          lists[1].Values[2] = -4;
                          return ReplaceListEntries(db, lists);
                      },
                      "Ann Bob Cid Dora / Flood War Fair", "Edit Occupations", DataSetPart::Lists},
        OperationCase{"EditTwoLists",
                      [](TimelineDatabase& db) {
                          CategoryLists lists = ListsOf(db);
                          // Clears Factions entry 1 and names Nations entry 20, which touches both
                          // ends of the entry numbers.
                          lists[0].Names[1].clear();
                          lists[3].Names[20] = QStringLiteral("Last");
                          return ReplaceListEntries(db, lists);
                      },
                      "Ann Bob Cid Dora / Flood War Fair", "Edit Lists", DataSetPart::Lists},
        OperationCase{"ImportPeopleWithANewName",
                      [](TimelineDatabase& db) {
                          RecordsToImport batch = ImportOf(db);
                          // Zed and Xia use faction 5, which only the batch names. The expected
                          // result Yan Ann Bob Cid Xia Zed Dora shows the imports merged by Year1,
                          // with Xia (1600) placed after the existing Bob and Cid.
                          batch.Lists[0].Names[5] = QStringLiteral("Imported");
                          batch.People = {APerson("Zed", 1650, 1700).Faction(5).Occupation(1),
                                          APerson("Yan", 1400, 1450).Faction(1).Occupation(1),
                                          APerson("Xia", 1600, 1601).Faction(5).Occupation(1)};
                          return ImportRecords(db, std::move(batch));
                      },
                      "Yan Ann Bob Cid Xia Zed Dora / Flood War Fair", "Import of 3 people",
                      DataSetPart::People | DataSetPart::Lists},
        OperationCase{"ImportOneEvent",
                      [](TimelineDatabase& db) {
                          RecordsToImport batch = ImportOf(db);
                          // Quake (1755) lands after Fair (1700). The lists are unchanged, yet
                          // Parts still includes Lists.
                          batch.Events = {AnEvent("Quake", 1755, 1755).Group(2).Nations(1, 1)};
                          return ImportRecords(db, std::move(batch));
                      },
                      "Ann Bob Cid Dora / Flood War Fair Quake", "Import of 1 event",
                      DataSetPart::Events | DataSetPart::Lists},
        OperationCase{"ImportIntoAnEmptyArray",
                      [](TimelineDatabase& db) {
                          // B is listed before A, but the expected order "A B" puts them by Year1.
                          // The text counts both kinds, singular and plural.
                          RecordsToImport batch = ImportOf(db);
                          batch.Events = {AnEvent("B", 1700, 1701).Group(1).Nations(1, 1),
                                          AnEvent("A", 1500, 1501).Group(1).Nations(1, 1)};
                          batch.People = {APerson("Ulf", 1590, 1600).Faction(1).Occupation(1)};
                          return ImportRecords(db, std::move(batch));
                      },
                      "Ann Ulf Bob Cid Dora / A B", "Import of 1 person and 2 events",
                      DataSetPart::People | DataSetPart::Events | DataSetPart::Lists,
                      [](TimelineDatabase& db) {
                          // Empties the events and zeroes their count, so the "before" snapshot
                          // has no events.
                          db.Events.clear();
                          db.SelectedEventCount = 0;
                      }},
        OperationCase{"ImportIntoAnUnsortedFile",
                      [](TimelineDatabase& db) {
                          RecordsToImport batch = ImportOf(db);
                          // The expected Ann Dora Bob Cid Ida shows that importing into an
                          // unsorted file moves existing records too, not only the new one.
                          batch.People = {APerson("Ida", 1550, 1560).Faction(1).Occupation(2)};
                          return ImportRecords(db, std::move(batch));
                      },
                      "Ann Dora Bob Cid Ida / Flood War Fair", "Import of 1 person",
                      DataSetPart::People | DataSetPart::Lists, MakeUnsorted}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// What needs no change hands back none, and leaves the data set as it was.
TEST(OperationTest, NothingToChangeGivesNoChange) {
    TimelineDatabase db = SmallSet();
    const std::string before = Saved(db);
    // Each call here has nothing to do: 4 is one past the last person, -1 is before the first
    // event, the lists are the data set's own, and the batch has no records. Each call must return
    // null and leave DataChanged false.
    EXPECT_FALSE(RemovePerson(db, 4));
    EXPECT_FALSE(RemoveEvent(db, -1));
    EXPECT_FALSE(ReplaceListEntries(db, ListsOf(db)));
    EXPECT_FALSE(ImportRecords(db, ImportOf(db)));
    EXPECT_EQ(Saved(db), before);
    EXPECT_FALSE(db.DataChanged);
}

// Undo and Redo point the entry windows at the record the change is about.
TEST(OperationTest, UndoAndRedoPointAtTheRecordChanged) {
    TimelineDatabase db = SmallSet();
    db.CurrentPerson = 1;
    // Deleting Bob, the current person at index 1, leaves CurrentPerson at 0. Undo puts Bob back
    // and points CurrentPerson at him again.
    std::unique_ptr<DataSetChange> removed = RemovePerson(db, 1);
    EXPECT_EQ(db.CurrentPerson, 0);
    removed->Undo(db);
    EXPECT_EQ(db.CurrentPerson, 1);
    EXPECT_EQ(db.People[1].Name, QStringLiteral("Bob"));

    db.CurrentPerson = 3;
    // Eve, dated 1550, goes to index 1. The store leaves CurrentPerson at 3 and so does Undo; only
    // Redo moves it to the stored record.
    StoredRecord added = StorePersonChange(db, 4, APerson("Eve", 1550, 1551), 0);
    ASSERT_EQ(added.Index, 1);
    EXPECT_EQ(db.CurrentPerson, 3) << "storing leaves the current record to the window";
    added.Change->Undo(db);
    EXPECT_EQ(db.CurrentPerson, 3);
    added.Change->Redo(db);
    EXPECT_EQ(db.CurrentPerson, 1);

    // With five people, Ann dated 1750 moves to the end at index 4. Undo points CurrentPerson back
    // at index 0, where Ann's 1500 returns.
    StoredRecord moved = StorePersonChange(db, 0, Changed(db.People[0], "Ann", 1750), 1500);
    ASSERT_EQ(moved.Index, 4);
    moved.Change->Undo(db);
    EXPECT_EQ(db.CurrentPerson, 0);
    EXPECT_EQ(db.People[0].Year1, 1500);
}

// One step of a random sequence, for the message of a failing one.
struct Step {
    std::function<std::unique_ptr<DataSetChange>(TimelineDatabase&)> Make;
    QString Said;
};

Step RandomStep(std::mt19937& random, const TimelineDatabase& db) {
    // Returns a uniform value in 0 to below-1, or 0 when below is 0 or less, so an empty array
    // still gives a usable index.
    auto pick = [&random](int below) {
        return below <= 0 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    // Years run from 1400 to 1790 in steps of 10.
    const int year = 1400 + 10 * pick(40);
    const bool people = pick(2) == 0;
    const int count = people ? db.PeopleCount() : db.EventCount();
    // Of five outcomes, two store, one deletes, one edits a list and the default imports.
    switch (pick(5)) {
        case 0:
        case 1: {  // store, over a record or as a new one, its year kept or changed
            // An index equal to the count stores a new record.
            const int index = pick(count + 1);
            // Half the time the last argument is the new year, and otherwise the record's current
            // Year1. A new record always gets the new year.
            const int loaded =
                pick(2) == 0 || index >= count
                    ? year
                    : (people ? db.People[size_t(index)].Year1 : db.Events[size_t(index)].Year1);
            const QString name = QStringLiteral("S%1").arg(pick(1000));
            const QString said = QStringLiteral("store %1 %2 at %3, year %4 (shown %5)")
                                     .arg(people ? u"person" : u"event", name)
                                     .arg(index)
                                     .arg(year)
                                     .arg(loaded);
            if (people) {
                return {[=](TimelineDatabase& d) {
                            // The index is checked against d again. Past its end, a fresh builder
                            // record is used instead.
                            PersonRecord p = index < d.PeopleCount() ? d.People[size_t(index)]
                                                                     : APerson().Build();
                            p.Name = name;
                            p.Year1 = year;
                            // People get a Year2 five years after Year1; an event keeps the Year2
                            // of the record it was copied from.
                            p.Year2 = year + 5;
                            return StorePersonChange(d, index, p, loaded).Change;
                        },
                        said};
            }
            return {[=](TimelineDatabase& d) {
                        EventRecord e =
                            index < d.EventCount() ? d.Events[size_t(index)] : AnEvent().Build();
                        e.Name = name;
                        e.Year1 = year;
                        return StoreEventChange(d, index, e, loaded).Change;
                    },
                    said};
        }
        case 2: {
            const int index = pick(count + 1);  // one past the end: nothing to delete
            return {[=](TimelineDatabase& d) {
                        return people ? RemovePerson(d, index) : RemoveEvent(d, index);
                    },
                    QStringLiteral("delete %1 %2").arg(people ? u"person" : u"event").arg(index)};
        }
        case 3: {
            const int list = pick(4);
            // The entry is from 1 to 20. The name is empty one time in three, and the value is -1,
            // 0 or 1.
            const int entry = 1 + pick(20);
            const QString name = pick(3) == 0 ? QString() : QStringLiteral("L%1").arg(pick(100));
            const int value = pick(3) - 1;
            return {[=](TimelineDatabase& d) {
                        CategoryLists lists = ListsOf(d);
                        lists[size_t(list)].Names[size_t(entry)] = name;
                        lists[size_t(list)].Values[size_t(entry)] = value;
                        return ReplaceListEntries(d, lists);
                    },
                    QStringLiteral("list %1 entry %2 = '%3' %4")
                        .arg(list)
                        .arg(entry)
                        .arg(name)
                        .arg(value)};
        }
        default: {
            const int records = pick(4);
            const int newEntry = 3 + pick(18);
            // The records come from a generator seeded here, so they are fixed when the step is
            // drawn, and the outer generator advances by exactly one draw.
            const unsigned seed = static_cast<unsigned>(random());
            return {
                [=](TimelineDatabase& d) {
                    std::mt19937 own(seed);
                    RecordsToImport batch = ImportOf(d);
                    // Names a Factions entry from 3 to 20 in the batch. Imported people use it, so
                    // a people import also brings a list change.
                    batch.Lists[0].Names[size_t(newEntry)] = QStringLiteral("New");
                    // From zero to three records. A call that returns null is simply not recorded
                    // by the caller.
                    for (int i = 0; i < records; ++i) {
                        const int y = 1400 + 10 * int(own() % 40);
                        if (people) {
                            batch.People.push_back(APerson(QStringLiteral("I%1").arg(i), y, y)
                                                       .Faction(newEntry)
                                                       .Occupation(1));
                        } else {
                            batch.Events.push_back(
                                AnEvent(QStringLiteral("J%1").arg(i), y, y).Group(1).Nations(2, 2));
                        }
                    }
                    return ImportRecords(d, std::move(batch));
                },
                QStringLiteral("import %1 %2, new entry %3")
                    .arg(records)
                    .arg(people ? u"people" : u"events")
                    .arg(newEntry)};
        }
    }
}

// Random sequences of changes on a small data set, some written out of Date 1
// order: taking every change back gives the file as it was, making them all
// again the file as it ended, and every step on the way the same file as when
// it was first made. A failure names the seed and the steps.
TEST(RandomSequences, UndoEverythingGivesTheOriginalAndRedoEverythingTheEnd) {
    constexpr unsigned kSequences = 300;
    for (unsigned seed = 1; seed <= kSequences; ++seed) {
        std::mt19937 random(seed);
        // Every fourth seed starts from the unsorted set.
        TimelineDatabase db = seed % 4 == 0 ? Unsorted(SmallSet()) : SmallSet();
        // Each sequence has 1 to 12 steps.
        const int length = 1 + static_cast<int>(random() % 12);
        // files[0] is the start and files[k + 1] follows change k. Only steps that returned a
        // change add a snapshot, so the indices stay aligned with changes.
        std::vector<std::string> files{Saved(db)};
        std::vector<std::string> unsaved{Unsaved(db)};
        std::vector<std::unique_ptr<DataSetChange>> changes;
        QStringList steps;
        for (int i = 0; i < length; ++i) {
            Step step = RandomStep(random, db);
            steps << step.Said;
            if (std::unique_ptr<DataSetChange> change = step.Make(db)) {
                changes.push_back(std::move(change));
                files.push_back(Saved(db));
                unsaved.push_back(Unsaved(db));
            }
        }
        // Adds the seed and the list of steps to every failure below, so a failing sequence can be
        // rerun.
        SCOPED_TRACE(QStringLiteral("seed %1: %2")
                         .arg(seed)
                         .arg(steps.join(QStringLiteral("; ")))
                         .toStdString());
        // Counts k down from size-1 to 0; the test happens before the decrement, so the unsigned
        // value never wraps. Undoing change k must give the snapshot taken before it.
        for (size_t k = changes.size(); k-- > 0;) {
            changes[k]->Undo(db);
            // ASSERT_EQ returns from the whole test at the first mismatch, so any seeds after a
            // failing one do not run.
            ASSERT_EQ(Saved(db), files[k]) << "after undoing step " << k;
            ASSERT_EQ(Unsaved(db), unsaved[k]) << "after undoing step " << k;
        }
        // Redoing in order must give, after change k, the snapshot taken right after it was first
        // made.
        for (size_t k = 0; k < changes.size(); ++k) {
            changes[k]->Redo(db);
            ASSERT_EQ(Saved(db), files[k + 1]) << "after making step " << k << " again";
            ASSERT_EQ(Unsaved(db), unsaved[k + 1]) << "after making step " << k << " again";
        }
    }
}

}  // namespace
