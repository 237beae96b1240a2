#pragma once

#include "core/DataFile.h"
#include "core/TimelineDatabase.h"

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
        list->Included.fill(true);
        list->Included[0] = false;
        list->Count = 20;
    }
    auto person = [&db](const char* n, int y1, int y2, int faction, int occupation) {
        PersonRecord p;
        p.Name = QString::fromLatin1(n);
        p.Year1 = y1;
        p.Year2 = y2;
        p.Faction = faction;
        p.Occupation = occupation;
        db.People.push_back(p);
    };
    person("Ada", 1600, 1650, 1, 1);
    person("Bram", 1630, 1700, 2, 2);
    person("Cato", 1500, 1560, 3, 1);
    person("Dov", 1655, 1640, 4, 3);  // reversed years, blank faction
    person("Eli", 1700, 1720, 0, 2);  // no faction: counts as faction 1
    person("Fen", 1610, 1620, 1, 0);  // no occupation: never selected
    auto event = [&db](const char* n, int y1, int y2, int group, int nation1, int nation2) {
        EventRecord e;
        e.Name = QString::fromLatin1(n);
        e.Year1 = y1;
        e.Year2 = y2;
        e.Group = group;
        e.Nation1 = nation1;
        e.Nation2 = nation2;
        db.Events.push_back(e);
    };
    event("Siege", 1640, 1645, 1, 1, 0);
    event("Pact", 1648, 1648, 2, 0, 2);
    event("Raid", 1500, 1700, 1, 3, 3);
    event("Ghost", 1600, 1601, 0, 1, 2);  // no group: never selected
    event("Void", 1620, 1630, 2, 0, 0);   // no nation: never selected
    db.FilterStart = 1500;
    db.FilterEnd = 1720;
    SelectPeople(db);
    SelectEvents(db);
    return db;
}
