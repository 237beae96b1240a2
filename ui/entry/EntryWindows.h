#pragma once

class QWidget;
class TimelineDatabase;
class UserInterface;

// Shows the People Entry window modally on the person at db.CurrentPerson.
void ShowPeopleEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent);
// Shows the Events Entry window modally on the event at db.CurrentEvent.
void ShowEventsEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent);
