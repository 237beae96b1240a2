#pragma once

#include <QString>

#include <array>
#include <memory>
#include <optional>

#include "DataSetChange.h"
#include "TimelineDatabase.h"

// The rules of the list editor, apart from its window: which names an entry
// may take, how many records use each entry, and applying the edited lists.

// Records using each entry, by entry number. An event naming a nation twice
// counts once for it.
std::array<int, CategoryCapacity> CountUses(const TimelineDatabase& db, CategoryKind kind);

// "12 people use Poet", "1 event uses entry 7" (an entry without a name).
QString UsesText(CategoryKind kind, int count, int entry, const QString& name);

// The entry a record made without a category gets: the first entry with a
// name, or entry 1 when none has one. Either is included when a file is loaded.
int DefaultEntry(const CategoryList& list);

// Why name cannot be an entry's name: it must be one line of text the data
// file's code page can hold. nullopt when it can.
std::optional<QString> CheckEntryName(const QString& name);
// Why text cannot be an entry's value (a whole number the file can hold), or
// nullopt; value receives the number.
std::optional<QString> CheckEntryValue(const QString& text, int* value);

using CategoryLists = std::array<CategoryList, 4>;  // in the order of AllCategoryKinds
CategoryLists ListsOf(const TimelineDatabase& db);

// Puts the edited names and values into db. Records keep their entry numbers.
// When anything differs the data set is marked changed and the timeline of the
// records a changed list classifies stale; returns the change, nullptr when
// nothing differed.
std::unique_ptr<DataSetChange> ApplyCategoryLists(TimelineDatabase& db,
                                                  const CategoryLists& edited);
