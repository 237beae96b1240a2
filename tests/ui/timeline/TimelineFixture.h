/*
 * Builds a small timeline data set for view tests: three selected people and two selected events,
 * with unselected records between them and the date range computed last.
 */
#pragma once

#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "timeline/DateRange.h"

// A small data set: selected records with unselected ones between them.
inline TimelineDatabase SmallDataSet() {
    TimelineDatabase db;
    db.People.push_back(APerson("Granite", 1809, 1865).Selected());
    db.People.push_back(APerson("Hidden", 1600, 1990));
    db.People.push_back(APerson("Mill", 1800, 1801).Qualifiers(Known, Reign).Selected());
    db.People.push_back(APerson("Unseen", 1820, 1830).Qualifiers(Approx, Approx));
    db.People.push_back(APerson("Weir", 1803, 1805).Selected());
    db.Events.push_back(AnEvent("Flood", 1820, 1822).Selected());
    db.Events.push_back(AnEvent("Drought", 1500, 1501));
    db.Events.push_back(AnEvent("Long War", 1840, 1870).Qualifiers(Approx, Known).Selected());
    db.SelectedPeopleCount = 3;
    db.SelectedEventCount = 2;
    ComputeDateRange(db);  // 1790 .. 1880
    return db;
}
