#pragma once

#include <memory>

#include "DataSetChange.h"

class TimelineDatabase;
class UserInterface;

// Ask "Delete this person?" and on Yes remove the person at index: later people
// move down one place, CurrentPerson is lowered when above 0, DataChanged and
// PeopleChanged are set. The selected count is left as it is. An index outside
// the array (an empty array included) asks nothing and does nothing. Returns
// the change made, nullptr when nothing was deleted.
std::unique_ptr<DataSetChange> DeletePerson(TimelineDatabase& db, int index, UserInterface& ui);
std::unique_ptr<DataSetChange> DeleteEvent(TimelineDatabase& db, int index, UserInterface& ui);
