#include "NewDataSet.h"

#include "TimelineDatabase.h"
#include "timeline/DateRange.h"
#include "timeline/Selection.h"

void StartNewDataSet(TimelineDatabase& db) {
    TimelineDatabase fresh;
    fresh.PeopleViewGeometry = db.PeopleViewGeometry;
    fresh.EventsViewGeometry = db.EventsViewGeometry;
    fresh.LineBreak = db.LineBreak;
    // As after loading a file: every entry may be chosen and selected. One named
    // entry in each list gives new records a category that a selection includes.
    for (CategoryList* list :
         {&fresh.Factions, &fresh.Occupations, &fresh.Groups, &fresh.Nations}) {
        list->IncludeEveryEntry();
        list->Names[1] = NewListEntryName();
    }
    // Nothing is filtered out of a set that has no file behind it yet.
    fresh.FilterStart = MinFileNumber;
    fresh.FilterEnd = MaxFileNumber;
    fresh.DataLoaded = true;
    SelectPeople(fresh);
    SelectEvents(fresh);
    ComputeDateRange(fresh);
    db = std::move(fresh);
}
