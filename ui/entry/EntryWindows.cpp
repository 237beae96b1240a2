#include "EntryWindows.h"

// Placeholder until the editors are written.
void ShowPeopleEntry(TimelineDatabase&, UserInterface&, QWidget*) {}
void ShowEventsEntry(TimelineDatabase&, UserInterface&, QWidget*) {}
