/*
 * Builds each change to the data set as a DataSetChange that both makes itself and takes itself
 * back, with the ArrayOf traits picking the person or event array, selected count, current index
 * and changed flag so one template serves both kinds. Each public operation makes its change on db
 * at once, through Make or a first Redo, and hands the object back. From then on Undo and Redo
 * alternate, each exchanging what the change holds with what db holds. Store and remove changes
 * hold one record; list changes hold the other entries of the lists that differ; an import holds
 * each array's placement plus the old lists, filter span and date range.
 */
#include "DataSetChanges.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "RecordOrder.h"
#include "timeline/DateRange.h"
#include "timeline/Selection.h"

namespace {

// Where each kind of record lives in the data set.
template <typename Record>
struct ArrayOf;

// People: the person array with its own selected count, current index and changed flag; IsPeople
// picks the wording in ChangeText.
template <>
struct ArrayOf<PersonRecord> {
    static std::vector<PersonRecord>& Records(TimelineDatabase& db) { return db.People; }
    static int& SelectedCount(TimelineDatabase& db) { return db.SelectedPeopleCount; }
    static int& Current(TimelineDatabase& db) { return db.CurrentPerson; }
    static bool& Changed(TimelineDatabase& db) { return db.PeopleChanged; }
    static constexpr DataSetPart Part = DataSetPart::People;
    static constexpr bool IsPeople = true;
};

template <>
struct ArrayOf<EventRecord> {
    static std::vector<EventRecord>& Records(TimelineDatabase& db) { return db.Events; }
    static int& SelectedCount(TimelineDatabase& db) { return db.SelectedEventCount; }
    static int& Current(TimelineDatabase& db) { return db.CurrentEvent; }
    static bool& Changed(TimelineDatabase& db) { return db.EventsChanged; }
    static constexpr DataSetPart Part = DataSetPart::Events;
    static constexpr bool IsPeople = false;
};

template <typename Record>
void MarkChanged(TimelineDatabase& db) {
    // Both flags together: the per-array flag tells which kind of record changed, DataChanged that
    // the data set changed at all.
    ArrayOf<Record>::Changed(db) = true;
    db.DataChanged = true;
}

// An index of the array, or 0 for an empty one.
template <typename Record>
int WithinArray(TimelineDatabase& db, int index) {
    const int count = static_cast<int>(ArrayOf<Record>::Records(db).size());
    // The upper bound is never below 0, so 5 on an empty array gives 0, 5 on three records gives
    // 2, and -1 gives 0.
    return std::clamp(index, 0, std::max(count - 1, 0));
}

// Stores one record over an index or appends it, and moves it into Date 1 order when asked. The
// first Make comes from Store and leaves the current index to the caller, which receives the
// position; Redo runs Make again and points the current index at the record.
template <typename Record>
class StoreChange final : public DataSetChange {
public:
    // Any index outside the array, negative included, means an append at the end: index -1 on four
    // records gives m_appended true and m_index 4. The current index is kept for the Undo of an
    // append.
    StoreChange(TimelineDatabase& db, int index, Record record, bool move)
        : m_appended(index < 0 || index >= static_cast<int>(ArrayOf<Record>::Records(db).size())),
          m_index(m_appended ? static_cast<int>(ArrayOf<Record>::Records(db).size()) : index),
          m_move(move),
          m_currentBefore(ArrayOf<Record>::Current(db)),
          m_text(ChangeText(m_appended ? QStringLiteral("Add") : QStringLiteral("Store"),
                            record.Name, ArrayOf<Record>::IsPeople)),
          m_other(std::move(record)) {}

    // Stores the record; where it stands afterwards.
    int Make(TimelineDatabase& db) {
        auto& records = ArrayOf<Record>::Records(db);
        int at = m_index;
        if (m_appended) {
            // AppendSelected hands back where the record went; m_other is emptied, since an append
            // replaced nothing.
            at = AppendSelected(records, ArrayOf<Record>::SelectedCount(db), std::move(m_other));
            m_other = Record();
        } else {
            // The new fields take the old record's place, but the selected flag stays with the
            // place, since it belongs to the selection; after the swap m_other holds the record as
            // it was, for Undo.
            Record& stored = records[static_cast<size_t>(at)];
            const bool selected = stored.Selected;
            std::swap(stored, m_other);
            stored.Selected = selected;
        }
        // The move is recorded in m_order so Undo can bring the record back to at first; without a
        // move it stays where it was written.
        m_stored = m_move ? MoveIntoOrder(records, at, &m_order) : at;
        MarkChanged<Record>(db);
        return m_stored;
    }

    // Only Redo sets the current index; the first make, through Store, leaves it to the caller.
    void Redo(TimelineDatabase& db) override { ArrayOf<Record>::Current(db) = Make(db); }

    void Undo(TimelineDatabase& db) override {
        auto& records = ArrayOf<Record>::Records(db);
        // The move is taken back first, so the record stands again at m_index, or last when
        // appended, before it is removed or swapped back; m_order is cleared because the next Make
        // fills it afresh.
        if (m_move) {
            UndoMoveIntoOrder(records, m_order);
            m_order = Reordering{};
        }
        if (m_appended) {
            // Once the move is undone the appended record is last; it is kept in m_other for Redo,
            // the selected count drops by one to match the append, and the current index returns
            // to its earlier value, clamped: undoing the only record added to an empty array gives
            // 0.
            m_other = std::move(records.back());
            records.pop_back();
            --ArrayOf<Record>::SelectedCount(db);
            ArrayOf<Record>::Current(db) = WithinArray<Record>(db, m_currentBefore);
        } else {
            // Swapping back restores the old record with the flag it had, and keeps the stored one
            // in m_other; Redo's Make then keeps whatever flag the place has at that time.
            std::swap(records[static_cast<size_t>(m_index)], m_other);
            ArrayOf<Record>::Current(db) = m_index;
        }
        MarkChanged<Record>(db);
    }

    QString Text() const override { return m_text; }
    DataSetParts Parts() const override { return ArrayOf<Record>::Part; }

private:
    bool m_appended;
    int m_index;  // where the record was stored, or the array's end when appended
    bool m_move;
    int m_currentBefore;
    // The position after the last Make; -1 until then.
    int m_stored = -1;
    QString m_text;
    // While made: the record as it was before (nothing when appended). While
    // taken back: the record as stored.
    Record m_other;
    // How the last move shifted the array; empty while taken back or when no move is made.
    Reordering m_order;
};

template <typename Record>
StoredRecord Store(TimelineDatabase& db, int index, const Record& record, int loadedDate1) {
    // A move is asked for only when Date 1 differs from the one shown: a record loaded with 1642
    // and stored with 1643 is moved, one stored with 1642 again keeps its place.
    auto change =
        std::make_unique<StoreChange<Record>>(db, index, record, loadedDate1 != record.Year1);
    const int stored = change->Make(db);
    return {stored, std::move(change)};
}

template <typename Record>
class RemoveChange final : public DataSetChange {
public:
    // The index must lie within the array, which Remove checks first. The current index after
    // removal is one lower when above 0, whichever index is removed: 3 becomes 2, 0 stays 0.
    RemoveChange(TimelineDatabase& db, int index)
        : m_index(index),
          m_currentBefore(ArrayOf<Record>::Current(db)),
          m_currentAfter(m_currentBefore > 0 ? m_currentBefore - 1 : m_currentBefore),
          m_text(ChangeText(QStringLiteral("Delete"),
                            ArrayOf<Record>::Records(db)[static_cast<size_t>(index)].Name,
                            ArrayOf<Record>::IsPeople)) {}

    void Redo(TimelineDatabase& db) override {
        auto& records = ArrayOf<Record>::Records(db);
        // The record is moved out and kept for Undo; later records move down one place and the
        // selected count is left as it is.
        m_record = std::move(records[static_cast<size_t>(m_index)]);
        records.erase(records.begin() + m_index);
        ArrayOf<Record>::Current(db) = m_currentAfter;
        MarkChanged<Record>(db);
    }

    void Undo(TimelineDatabase& db) override {
        auto& records = ArrayOf<Record>::Records(db);
        // The record goes back to its old place, later records move up one again, and the current
        // index points at it rather than at the one held before.
        records.insert(records.begin() + m_index, std::move(m_record));
        m_record = Record();
        ArrayOf<Record>::Current(db) = m_index;
        MarkChanged<Record>(db);
    }

    QString Text() const override { return m_text; }
    DataSetParts Parts() const override { return ArrayOf<Record>::Part; }

private:
    int m_index;
    int m_currentBefore;
    int m_currentAfter;
    QString m_text;
    Record m_record;  // while made: the record removed
};

template <typename Record>
std::unique_ptr<DataSetChange> Remove(TimelineDatabase& db, int index) {
    // An index outside the array gives nullptr and changes nothing; otherwise the first Redo makes
    // the change.
    if (index < 0 || index >= static_cast<int>(ArrayOf<Record>::Records(db).size())) {
        return nullptr;
    }
    auto change = std::make_unique<RemoveChange<Record>>(db, index);
    change->Redo(db);
    return change;
}

// Factions and Occupations belong to people; a change to any other list marks the events as
// changed.
bool IsPeopleList(CategoryKind kind) {
    return kind == CategoryKind::Factions || kind == CategoryKind::Occupations;
}

// Holds, for each list kind that differs, the names and values that are not in db. Swapping them
// with db's is its own inverse, so Undo and Redo are one step; the first Redo, in
// ReplaceListEntries, puts the edited entries in and keeps the old ones here.
class ListsChange final : public DataSetChange {
public:
    struct Entries {
        std::array<QString, CategoryCapacity> Names;
        std::array<int, CategoryCapacity> Values;
    };
    // The other names and values of each list that changed.
    using Others = std::array<std::optional<Entries>, AllCategoryKinds.size()>;

    explicit ListsChange(Others others) : m_others(std::move(others)) {}

    void Swap(TimelineDatabase& db) {
        for (size_t i = 0; i < AllCategoryKinds.size(); ++i) {
            if (!m_others[i]) {
                continue;
            }
            // Only names and values are edited; what is included stays as it is.
            CategoryList& list = ListOf(db, AllCategoryKinds[i]);
            std::swap(list.Names, m_others[i]->Names);
            std::swap(list.Values, m_others[i]->Values);
            (IsPeopleList(AllCategoryKinds[i]) ? db.PeopleChanged : db.EventsChanged) = true;
        }
        db.DataChanged = true;
    }

    void Undo(TimelineDatabase& db) override { Swap(db); }
    void Redo(TimelineDatabase& db) override { Swap(db); }

    QString Text() const override {
        // Exactly one changed list gives Edit followed by its caption; two or more give Edit
        // Lists.
        int changed = 0;
        QString caption;
        for (size_t i = 0; i < AllCategoryKinds.size(); ++i) {
            if (m_others[i]) {
                ++changed;
                caption = CategoryCaption(AllCategoryKinds[i]);
            }
        }
        return changed == 1 ? QStringLiteral("Edit %1").arg(caption) : QStringLiteral("Edit Lists");
    }
    DataSetParts Parts() const override { return DataSetPart::Lists; }

private:
    Others m_others;
};

// One array's share of an import.
template <typename Record>
class PlacedRecords {
public:
    // Adds the records into Date 1 order; the selection is made afterwards.
    void Make(TimelineDatabase& db, std::vector<Record> added) {
        auto& records = ArrayOf<Record>::Records(db);
        int& selectedCount = ArrayOf<Record>::SelectedCount(db);
        m_any = !added.empty();
        // The selected count before the import, restored by every Undo.
        m_countBefore = selectedCount;
        if (m_any && !InDateOrder(records)) {
            // Adding one by one may reorder the records already there: the
            // array as it was is the only exact way back.
            m_whole = records;
            AppendInOrder(records, std::move(added), selectedCount);
            return;
        }
        // Added records come in selected: with the others cleared until the
        // selection runs again, the selected ones are where the new ones went.
        m_selected.resize(records.size());
        // Every old record's flag is kept in m_selected and cleared, in an import of no records
        // too, so that the selection run after Make can be undone by swapping the flags back.
        for (size_t i = 0; i < records.size(); ++i) {
            m_selected[i] = records[i].Selected;
            records[i].Selected = false;
            // The selection gives a person without a faction the first one.
            if constexpr (std::is_same_v<Record, PersonRecord>) {
                // Kept with its index in the old order, so that Undo can restore the faction and
                // Redo can give faction 1 again without running the selection.
                if (records[i].Faction < 1) {
                    m_factions.emplace_back(static_cast<int>(i), records[i].Faction);
                }
            }
        }
        // With nothing added the flags stay cleared for the selection and m_positions stays empty,
        // so Undo only swaps the flags back.
        if (!m_any) {
            return;
        }
        AppendInOrder(records, std::move(added), selectedCount);
        m_positions.reserve(records.size() - m_selected.size());
        // Only the new records are selected now, so their places are read off the flags, in
        // ascending order. Example: old A, B and new N1, N2 placed as A, N1, B, N2 give positions
        // 1 and 3.
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].Selected) {
                m_positions.push_back(static_cast<int>(i));
            }
        }
    }

    // Once the selection has run.
    void Settle(TimelineDatabase& db) { m_countAfter = ArrayOf<Record>::SelectedCount(db); }

    void Undo(TimelineDatabase& db) {
        auto& records = ArrayOf<Record>::Records(db);
        // The kept array carries selection and factions with it, so one swap is enough, and Redo's
        // swap brings the array as it stood after the import back.
        if (m_whole) {
            records.swap(*m_whole);
        } else {
            m_added.reserve(m_positions.size());
            size_t kept = 0;
            size_t next = 0;
            // Compacts in one pass: records at m_positions move out to m_added in order and the
            // rest slide down. With A, N1, B, N2 and positions 1 and 3, m_added becomes N1, N2 and
            // the array A, B.
            for (size_t p = 0; p < records.size(); ++p) {
                if (next < m_positions.size() && static_cast<size_t>(m_positions[next]) == p) {
                    m_added.push_back(std::move(records[p]));
                    ++next;
                } else {
                    if (kept != p) {
                        records[kept] = std::move(records[p]);
                    }
                    ++kept;
                }
            }
            records.resize(kept);
            // The array now holds only old records, as many as m_selected, so every flag is
            // swapped: the old flags come back and the selection's are held for Redo.
            SwapSelection(db);
            if constexpr (std::is_same_v<Record, PersonRecord>) {
                // The old records stand at their recorded places again, so the indices in
                // m_factions fit.
                for (const auto& [index, faction] : m_factions) {
                    records[static_cast<size_t>(index)].Faction = faction;
                }
            }
        }
        ArrayOf<Record>::SelectedCount(db) = m_countBefore;
        int& current = ArrayOf<Record>::Current(db);
        // Clamped because the current index may point past the shortened array: 5, after undoing
        // an import that took two records to six, gives 1.
        current = WithinArray<Record>(db, current);
        // Without new records only selection flags moved, so the changed flags are left as they
        // are.
        if (m_any) {
            MarkChanged<Record>(db);
        }
    }

    void Redo(TimelineDatabase& db) {
        auto& records = ArrayOf<Record>::Records(db);
        if (m_whole) {
            records.swap(*m_whole);
        } else {
            // Factions are set first, while the old records still stand at the places m_factions
            // names.
            if constexpr (std::is_same_v<Record, PersonRecord>) {
                for (const auto& [index, faction] : m_factions) {
                    records[static_cast<size_t>(index)].Faction = 1;
                }
            }
            const size_t before = records.size();
            records.resize(before + m_added.size());
            // From the back, so that nothing is moved over a record yet to move.
            size_t old = before;
            size_t added = m_added.size();
            size_t p = records.size();
            // With A, B and N1, N2 for positions 1 and 3: place 3 takes N2, 2 takes B, 1 takes N1,
            // and the loop stops with A still at 0.
            while (added > 0) {
                --p;
                if (static_cast<size_t>(m_positions[added - 1]) == p) {
                    records[p] = std::move(m_added[--added]);
                } else {
                    records[p] = std::move(records[--old]);
                }
            }
            m_added = {};
            // The array is now longer than m_selected, so SwapSelection skips the new records,
            // which kept their own flags in m_added, and gives the old ones back the selection's
            // flags.
            SwapSelection(db);
        }
        // The count the selection reached, taken by Settle.
        ArrayOf<Record>::SelectedCount(db) = m_countAfter;
        if (m_any) {
            MarkChanged<Record>(db);
        }
    }

    bool Any() const { return m_any; }

private:
    // The selected flags of the records there before the import: those held
    // here change places with those in the data set.
    void SwapSelection(TimelineDatabase& db) {
        auto& records = ArrayOf<Record>::Records(db);
        // made is true when the new records are in the array: their places are skipped, and the
        // old records, in order, trade flags with m_selected.
        const bool made = records.size() > m_selected.size();
        size_t next = 0;
        size_t old = 0;
        for (size_t p = 0; p < records.size(); ++p) {
            if (made && next < m_positions.size() && static_cast<size_t>(m_positions[next]) == p) {
                ++next;
                continue;
            }
            const bool held = m_selected[old];
            m_selected[old] = records[p].Selected;
            records[p].Selected = held;
            ++old;
        }
    }

    bool m_any = false;
    std::optional<std::vector<Record>> m_whole;  // the other array, when kept whole
    std::vector<int> m_positions;                // where the new records stand, ascending
    std::vector<Record> m_added;                 // while taken back: the new records
    std::vector<bool> m_selected;                // the other selection of the old records
    std::vector<std::pair<int, int>>
        m_factions;  // people the selection gave faction 1: old place, faction
    int m_countBefore = 0;
    int m_countAfter = 0;
};

// Plain data filled in by ImportRecords, which makes the change.
class ImportChange final : public DataSetChange {
public:
    // While made: the old lists, filter span and date range; while taken back: those the import
    // set.
    std::array<CategoryList, AllCategoryKinds.size()> m_lists;
    int m_filterStart = 0;
    int m_filterEnd = 0;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    PlacedRecords<PersonRecord> m_people;
    PlacedRecords<EventRecord> m_events;
    // Counts of records brought in, used only for the menu text.
    qsizetype m_peopleAdded = 0;
    qsizetype m_eventsAdded = 0;

    // Lists, filter and date range change places with those held here.
    void SwapSettings(TimelineDatabase& db) {
        for (size_t i = 0; i < AllCategoryKinds.size(); ++i) {
            std::swap(ListOf(db, AllCategoryKinds[i]), m_lists[i]);
        }
        std::swap(db.FilterStart, m_filterStart);
        std::swap(db.FilterEnd, m_filterEnd);
        std::swap(db.RangeStart, m_rangeStart);
        std::swap(db.RangeEnd, m_rangeEnd);
        db.DataChanged = true;
    }

    void Undo(TimelineDatabase& db) override {
        m_people.Undo(db);
        m_events.Undo(db);
        SwapSettings(db);
    }

    void Redo(TimelineDatabase& db) override {
        m_people.Redo(db);
        m_events.Redo(db);
        SwapSettings(db);
    }

    QString Text() const override {
        QStringList parts;
        // The people part also shows when no events came, so a lists-only import reads Import of 0
        // people; 1 person and 3 events give Import of 1 person and 3 events.
        if (m_peopleAdded > 0 || m_eventsAdded == 0) {
            parts << (m_peopleAdded == 1 ? QStringLiteral("1 person")
                                         : QStringLiteral("%1 people").arg(m_peopleAdded));
        }
        if (m_eventsAdded > 0) {
            parts << (m_eventsAdded == 1 ? QStringLiteral("1 event")
                                         : QStringLiteral("%1 events").arg(m_eventsAdded));
        }
        return QStringLiteral("Import of ") + parts.join(QStringLiteral(" and "));
    }

    DataSetParts Parts() const override {
        // Lists are always listed, since the change swaps them back in any case.
        DataSetParts parts = DataSetPart::Lists;
        if (m_people.Any()) {
            parts |= DataSetPart::People;
        }
        if (m_events.Any()) {
            parts |= DataSetPart::Events;
        }
        return parts;
    }
};

}  // namespace

QString ChangeText(const QString& verb, const QString& name, bool person) {
    constexpr qsizetype kLongest = 40;
    // simplified trims the ends and collapses inner whitespace, so a name of spaces counts as
    // empty. A longer name keeps its first 39 characters, trailing spaces dropped, plus one
    // closing character: never more than 40 shown.
    QString shown = name.simplified();
    if (shown.isEmpty()) {
        shown = person ? QStringLiteral("a person") : QStringLiteral("an event");
    } else if (shown.size() > kLongest) {
        shown = shown.left(kLongest - 1).trimmed() + QChar(0x2026);
    }
    return verb + QLatin1Char(' ') + shown;
}

// The exported operations only pick the record type for the templates above.
StoredRecord StorePersonChange(TimelineDatabase& db, int index, const PersonRecord& person,
                               int loadedDate1) {
    return Store(db, index, person, loadedDate1);
}

StoredRecord StoreEventChange(TimelineDatabase& db, int index, const EventRecord& event,
                              int loadedDate1) {
    return Store(db, index, event, loadedDate1);
}

std::unique_ptr<DataSetChange> RemovePerson(TimelineDatabase& db, int index) {
    return Remove<PersonRecord>(db, index);
}

std::unique_ptr<DataSetChange> RemoveEvent(TimelineDatabase& db, int index) {
    return Remove<EventRecord>(db, index);
}

std::unique_ptr<DataSetChange> ReplaceListEntries(TimelineDatabase& db,
                                                  const CategoryLists& edited) {
    ListsChange::Others others;
    bool any = false;
    // Only kinds whose names or values differ get an entry, holding the edited ones; the first
    // Redo swaps them into db.
    for (size_t i = 0; i < AllCategoryKinds.size(); ++i) {
        const CategoryList& list = ListOf(db, AllCategoryKinds[i]);
        if (list.Names != edited[i].Names || list.Values != edited[i].Values) {
            others[i] = ListsChange::Entries{edited[i].Names, edited[i].Values};
            any = true;
        }
    }
    if (!any) {
        return nullptr;
    }
    auto change = std::make_unique<ListsChange>(std::move(others));
    change->Redo(db);
    return change;
}

std::unique_ptr<DataSetChange> ImportRecords(TimelineDatabase& db, RecordsToImport batch) {
    auto change = std::make_unique<ImportChange>();
    // Counted before the batch is moved away, for the menu text.
    change->m_peopleAdded = std::ssize(batch.People);
    change->m_eventsAdded = std::ssize(batch.Events);
    const bool people = !batch.People.empty();
    const bool events = !batch.Events.empty();
    const bool listsDiffer = [&] {
        for (size_t i = 0; i < AllCategoryKinds.size(); ++i) {
            if (!(ListOf(db, AllCategoryKinds[i]) == batch.Lists[i])) {
                return true;
            }
        }
        return false;
    }();
    // An import that brings nothing leaves everything, the selection too, as it was.
    if (!people && !events && !listsDiffer) {
        return nullptr;
    }

    // The span and range are kept before widening and the selection change them, so Undo can swap
    // the old ones back.
    change->m_filterStart = db.FilterStart;
    change->m_filterEnd = db.FilterEnd;
    change->m_rangeStart = db.RangeStart;
    change->m_rangeEnd = db.RangeEnd;
    auto widen = [&db](const auto& records) {
        for (const auto& r : records) {
            // Widens only: a record from 1590 to 1650 turns a filter of 1600 to 1700 into 1590 to
            // 1700.
            db.FilterStart = std::min(db.FilterStart, r.Year1);
            db.FilterEnd = std::max(db.FilterEnd, r.Year2);
        }
    };
    widen(batch.People);
    widen(batch.Events);
    for (size_t i = 0; i < AllCategoryKinds.size(); ++i) {
        // The old lists move into the change and the batch's into db, so SwapSettings later
        // exchanges them.
        change->m_lists[i] = std::move(ListOf(db, AllCategoryKinds[i]));
        ListOf(db, AllCategoryKinds[i]) = std::move(batch.Lists[i]);
    }
    change->m_people.Make(db, std::move(batch.People));
    change->m_events.Make(db, std::move(batch.Events));

    // The selection runs after both Makes, which cleared the old flags, and before Settle, which
    // reads the counts it left; ComputeDateRange sets the range whose old value the change holds.
    SelectPeople(db);
    SelectEvents(db);
    ComputeDateRange(db);
    change->m_people.Settle(db);
    change->m_events.Settle(db);
    // DataChanged is set here only when records came in.
    if (people || events) {
        db.DataChanged = true;
    }
    db.PeopleChanged = db.PeopleChanged || people;
    db.EventsChanged = db.EventsChanged || events;
    return change;
}
