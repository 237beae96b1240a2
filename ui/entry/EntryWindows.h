#pragma once

class DataSetHistory;
class QWidget;
class TimelineDatabase;
class UserInterface;

// Shows the People Entry window modally on the person at db.CurrentPerson.
// Stores and deletions go on history (one of the window's own when nullptr).
void ShowPeopleEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                     DataSetHistory* history = nullptr);
// Shows the Events Entry window modally on the event at db.CurrentEvent.
void ShowEventsEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                     DataSetHistory* history = nullptr);
