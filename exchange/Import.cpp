#include "Import.h"

#include <QIODevice>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

#include "core/DataFile.h"
#include "core/DataSetChanges.h"

ImportBatch StartBatch(const TimelineDatabase& db) {
    ImportBatch batch;
    batch.Factions = db.Factions;
    batch.Occupations = db.Occupations;
    batch.Groups = db.Groups;
    batch.Nations = db.Nations;
    return batch;
}

namespace {

template <typename Record, typename... Fields>
EntriesInUse InUse(const std::vector<Record>& records, Fields... fields) {
    EntriesInUse used{};
    for (const Record& r : records) {
        for (const int index : {r.*fields...}) {
            if (CategoryList::InRange(index)) {
                used[static_cast<size_t>(index)] = true;
            }
        }
    }
    return used;
}

bool IsBlank(const QString& name) {
    return name.trimmed().isEmpty();
}

}  // namespace

EntriesInUse FactionsInUse(const TimelineDatabase& db) {
    return InUse(db.People, &PersonRecord::Faction);
}
EntriesInUse OccupationsInUse(const TimelineDatabase& db) {
    return InUse(db.People, &PersonRecord::Occupation);
}
EntriesInUse GroupsInUse(const TimelineDatabase& db) {
    return InUse(db.Events, &EventRecord::Group);
}
EntriesInUse NationsInUse(const TimelineDatabase& db) {
    return InUse(db.Events, &EventRecord::Nation1, &EventRecord::Nation2);
}

ListFiller::ListFiller(CategoryList& list, const EntriesInUse& used) : m_list(list), m_used(used) {}

bool ListFiller::IsFree(size_t entry) const {
    return !m_used[entry] && IsBlank(m_list.Names[entry]);
}

std::optional<int> ListFiller::Find(const QString& name, int line, int column) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        return 0;
    }
    for (size_t k = 1; k < CategoryCapacity; ++k) {
        if (m_list.Names[k].trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(k);
        }
    }
    for (size_t j = 0; j < m_new.size(); ++j) {
        if (m_new[j].Name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return -1 - static_cast<int>(j);
        }
    }
    // Free now; a later row may still take one by its number (see Settle).
    size_t free = 0;
    for (size_t k = 1; k < CategoryCapacity; ++k) {
        free += IsFree(k) ? 1 : 0;
    }
    if (free <= m_new.size()) {
        return std::nullopt;
    }
    m_new.push_back({wanted, line, column, 0});
    return -static_cast<int>(m_new.size());
}

void ListFiller::Use(int index) {
    if (index > 0 && CategoryList::InRange(index)) {
        m_used[static_cast<size_t>(index)] = true;
    }
}

const ListFiller::NewName* ListFiller::Settle() {
    size_t k = 1;
    for (NewName& n : m_new) {
        while (k < CategoryCapacity && !IsFree(k)) {
            ++k;
        }
        if (k == CategoryCapacity) {
            return &n;
        }
        n.Entry = static_cast<int>(k);
        ++k;
    }
    for (const NewName& n : m_new) {
        m_list.Names[static_cast<size_t>(n.Entry)] = n.Name;
        m_list.Included[static_cast<size_t>(n.Entry)] = true;
    }
    return nullptr;
}

int ListFiller::EntryOf(int found) const {
    return found >= 0 ? found : m_new[static_cast<size_t>(-1 - found)].Entry;
}

QString NoFreeEntry(const QString& listName, const QString& name) {
    return QStringLiteral(
               "the %1 list has no free entry left for %2 (a new name takes an entry "
               "that is blank and used by no record); the list editor (Files > "
               "Lists) can free one")
        .arg(listName, name);
}

QString NoEntryForUnknown() {
    return QStringLiteral(
        "the person has no occupation and so goes to \"Unknown\", but the "
        "Occupations list has no entry of that name and no free entry left "
        "for it (an entry that is blank and used by no record); the list "
        "editor (Files > Lists) can free one");
}

qint64 LeastSavedSize(const TimelineRecord& record, int lines) {
    return record.Name.size() + record.DescriptionFirst.size() + record.DescriptionRest.size() +
           2 * lines;
}

namespace {

// Counts what is written and keeps nothing; refuses to go on once past limit,
// so that counting a data set far too large stops early.
class CountingDevice : public QIODevice {
public:
    explicit CountingDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    qint64 Count() const { return m_count; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (m_count > m_limit) {
            return -1;
        }
        m_count += size;
        return size;
    }

private:
    qint64 m_limit;
    qint64 m_count = 0;
};

// The digits of n, and their sum over 0 .. n - 1: the index lines of n records.
qint64 Digits(qint64 n) {
    qint64 digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}
qint64 DigitsBelow(qint64 n) {
    qint64 total = 0;
    qint64 digits = 1;
    for (qint64 low = 0, high = 10; low < n; low = high, high *= 10, ++digits) {
        total += (std::min(n, high) - low) * digits;
    }
    return total;
}

// What the index and count lines of `added` records after `existing` ones add
// beyond what they hold in two files of their own (one of them without records).
qint64 NumberingAfter(qint64 existing, qint64 added) {
    return DigitsBelow(existing + added) - DigitsBelow(existing) - DigitsBelow(added) +
           Digits(existing + added) - Digits(existing) - Digits(added) + Digits(0);
}

void SwapLists(TimelineDatabase& db, ImportBatch& batch) {
    std::swap(db.Factions, batch.Factions);
    std::swap(db.Occupations, batch.Occupations);
    std::swap(db.Groups, batch.Groups);
    std::swap(db.Nations, batch.Nations);
}

// The size of db's file, or past the limit when it is larger.
qint64 CountedSize(const TimelineDatabase& db) {
    CountingDevice counter(MaxDataFileSize);
    QString error;
    WriteDataFile(db, counter, error);  // a field it cannot write is the save's to report
    return counter.Count();
}

}  // namespace

qint64 SavedSizeAfterImport(TimelineDatabase& db, ImportBatch& batch) {
    // The file after the import holds the lines of the data set and those of
    // the batch's records, with the batch's lists; only the numbering of the
    // records and their counts differ. So it is counted in parts, without a
    // second array of all records: the data set with the new lists, the new
    // records alone, less one file without records.
    SwapLists(db, batch);
    const qint64 existing = CountedSize(db);
    SwapLists(db, batch);
    TimelineDatabase added;
    added.Factions = batch.Factions;
    added.Occupations = batch.Occupations;
    added.Groups = batch.Groups;
    added.Nations = batch.Nations;
    const qint64 none = CountedSize(added);
    added.People.swap(batch.People);
    added.Events.swap(batch.Events);
    const qint64 records = CountedSize(added);
    added.People.swap(batch.People);
    added.Events.swap(batch.Events);
    if (existing > MaxDataFileSize || records > MaxDataFileSize) {
        return std::max(existing, records);
    }
    return existing + records - none + NumberingAfter(db.PeopleCount(), std::ssize(batch.People)) +
           NumberingAfter(db.EventCount(), std::ssize(batch.Events));
}

std::unique_ptr<DataSetChange> ApplyImport(TimelineDatabase& db, ImportBatch batch) {
    RecordsToImport records{std::move(batch.People),
                            std::move(batch.Events),
                            {std::move(batch.Factions), std::move(batch.Occupations),
                             std::move(batch.Groups), std::move(batch.Nations)}};
    return ImportRecords(db, std::move(records));
}
