#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/DataSetChange.h"
#include "core/Storage.h"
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

// Which entries of a list records use, by entry number.
using EntriesInUse = std::array<bool, CategoryCapacity>;
// The entries of each list the data set's records use.
EntriesInUse FactionsInUse(const TimelineDatabase& db);
EntriesInUse OccupationsInUse(const TimelineDatabase& db);
EntriesInUse GroupsInUse(const TimelineDatabase& db);
EntriesInUse NationsInUse(const TimelineDatabase& db);

// The entries of one list as an import fills them. A name already in the list
// finds its entry (compared without case, surrounding blanks ignored). A new
// name needs a free entry: one that is blank and used by no record, neither of
// the data set nor of the import, whose rows may name an entry by its number
// alone. A row read later may still take a blank entry by its number, so new
// names get their entries only once every row is read (Settle); until then a
// record holds the mark Find gave for its new name.
class ListFiller {
public:
    // used: the entries the data set's records use.
    ListFiller(CategoryList& list, const EntriesInUse& used);

    // The entry named name, or for a new name its mark (below 0); nullopt for
    // a new name when no free entry is left for it. line and column say where
    // a new name first came, for the message when it finds no entry at the end.
    std::optional<int> Find(const QString& name, int line, int column);
    // A record of the import takes entry index by its number.
    void Use(int index);

    struct NewName {
        QString Name;
        int Line = 0;
        int Column = 0;
        int Entry = 0;
    };
    // Gives each new name, in the order they came, the first free entry, and
    // writes the name into the list, included so that its records are
    // selected. Returns the first new name left without an entry, or nullptr.
    const NewName* Settle();
    // The entry of what Find gave, once settled.
    int EntryOf(int found) const;
    bool HasNewNames() const { return !m_new.empty(); }

private:
    bool IsFree(size_t entry) const;

    CategoryList& m_list;
    EntriesInUse m_used;
    std::vector<NewName> m_new;
};

// The name a record without an occupation goes to.
inline constexpr char16_t UnknownOccupation[] = u"Unknown";

// Why a list had no entry for a name, for the readers' messages: the list, the
// name, what a free entry is and where one is freed.
QString NoFreeEntry(const QString& listName, const QString& name);
// The same for a person without an occupation.
QString NoEntryForUnknown();

// The fewest bytes the records of batch add to a data file: their texts and
// the line ends of their lines. The readers stop once it is past the largest
// data file, so that a file too large to save is not read into memory whole.
qint64 LeastSavedSize(const TimelineRecord& record, int lines);
inline constexpr int PersonLines = 8;
inline constexpr int EventLines = 9;

// The size in bytes of the data file db would be saved as once batch is
// applied; beyond MaxDataFileSize, only that it is larger. db and batch are
// changed while it is counted and are as they were on return.
qint64 SavedSizeAfterImport(TimelineDatabase& db, ImportBatch& batch);

// Appends the batch's records, each put into Date 1 order as a stored record
// is; takes over the lists; widens the filter span to cover the new records;
// runs the selection and recomputes the date range; sets DataChanged and
// PeopleChanged / EventsChanged for what came in. Returns the change, which
// can be taken back (nullptr when nothing changed).
std::unique_ptr<DataSetChange> ApplyImport(TimelineDatabase& db, ImportBatch batch);
