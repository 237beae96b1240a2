#pragma once

#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "timeline/Selection.h"

// A data set as loading leaves it: every entry 1 .. 20 included, the filter
// over the span of the file (1500 .. 1720), the loader's selection.
inline TimelineDatabase LoadedDataSet() {
    TimelineDatabase db;
    auto name = [](CategoryList& list, std::initializer_list<const char*> names) {
        int i = 1;
        for (const char* n : names) {
            list.Names[static_cast<size_t>(i++)] = QString::fromLatin1(n);
        }
    };
    name(db.Factions, {"Crown", "Church", " crown ", "", "1812"});
    name(db.Occupations, {"Poet", "Soldier", "Painter"});
    name(db.Groups, {"War", "Treaty"});
    name(db.Nations, {"Avren", "Bel", "Cor"});
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->IncludeEveryEntry();
    }
    db.People.push_back(APerson("Ada", 1600, 1650).Faction(1).Occupation(1));
    db.People.push_back(APerson("Bram", 1630, 1700).Faction(2).Occupation(2));
    db.People.push_back(APerson("Cato", 1500, 1560).Faction(3).Occupation(1));
    // reversed years, blank faction
    db.People.push_back(APerson("Dov", 1655, 1640).Faction(4).Occupation(3));
    // no faction: counts as faction 1
    db.People.push_back(APerson("Eli", 1700, 1720).Faction(0).Occupation(2));
    // no occupation: never selected
    db.People.push_back(APerson("Fen", 1610, 1620).Faction(1).Occupation(0));
    db.Events.push_back(AnEvent("Siege", 1640, 1645).Group(1).Nations(1, 0));
    db.Events.push_back(AnEvent("Pact", 1648, 1648).Group(2).Nations(0, 2));
    db.Events.push_back(AnEvent("Raid", 1500, 1700).Group(1).Nations(3, 3));
    // no group: never selected
    db.Events.push_back(AnEvent("Ghost", 1600, 1601).Group(0).Nations(1, 2));
    // no nation: never selected
    db.Events.push_back(AnEvent("Void", 1620, 1630).Group(2).Nations(0, 0));
    db.FilterStart = 1500;
    db.FilterEnd = 1720;
    SelectPeople(db);
    SelectEvents(db);
    return db;
}
