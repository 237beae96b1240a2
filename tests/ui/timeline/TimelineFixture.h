#pragma once

#include "core/TimelineDatabase.h"
#include "timeline/DateRange.h"

// A small data set: selected records with unselected ones between them.
inline TimelineDatabase SmallDataSet() {
    TimelineDatabase db;
    auto person = [&db](const char* name, int y1, int q1, int y2, int q2, bool selected) {
        PersonRecord p;
        p.Name = QString::fromLatin1(name);
        p.Year1 = y1;
        p.Qualifier1 = q1;
        p.Year2 = y2;
        p.Qualifier2 = q2;
        p.Selected = selected;
        db.People.push_back(p);
    };
    auto event = [&db](const char* name, int y1, int q1, int y2, int q2, bool selected) {
        EventRecord e;
        e.Name = QString::fromLatin1(name);
        e.Year1 = y1;
        e.Qualifier1 = q1;
        e.Year2 = y2;
        e.Qualifier2 = q2;
        e.Selected = selected;
        db.Events.push_back(e);
    };
    person("Granite", 1809, Known, 1865, Known, true);
    person("Hidden", 1600, Known, 1990, Known, false);
    person("Mill", 1800, Known, 1801, Reign, true);
    person("Unseen", 1820, Approx, 1830, Approx, false);
    person("Weir", 1803, Known, 1805, Known, true);
    event("Flood", 1820, Known, 1822, Known, true);
    event("Drought", 1500, Known, 1501, Known, false);
    event("Long War", 1840, Approx, 1870, Known, true);
    db.SelectedPeopleCount = 3;
    db.SelectedEventCount = 2;
    ComputeDateRange(db);  // 1790 .. 1880
    return db;
}
