#pragma once

#include <QStringList>

#include "core/DataFile.h"
#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "timeline/Selection.h"

// A loaded-looking data set: the four lists named from the front with every
// entry included, the given records, the filter over their span and the
// selection computed.
inline TimelineDatabase MakeDataSet(const QStringList& factions, const QStringList& occupations,
                                    const QStringList& groups, const QStringList& nations) {
    TimelineDatabase db;
    const std::pair<CategoryList*, const QStringList*> lists[] = {{&db.Factions, &factions},
                                                                  {&db.Occupations, &occupations},
                                                                  {&db.Groups, &groups},
                                                                  {&db.Nations, &nations}};
    for (const auto& [list, names] : lists) {
        for (int k = 1; k < CategoryCapacity; ++k) {
            list->Names[static_cast<size_t>(k)] = names->value(k - 1);
            list->Included[static_cast<size_t>(k)] = true;
        }
        list->Count = CategoryCapacity - 1;
    }
    db.FilterStart = 9999;
    db.FilterEnd = -32000;
    db.DataLoaded = true;
    return db;
}

// Records compared without their selected flag, which the selection decides.
template <typename Record>
std::vector<Record> Unselected(std::vector<Record> records) {
    for (Record& r : records) {
        r.Selected = false;
    }
    return records;
}
