#pragma once

class TimelineDatabase;

// Empties db for a data set started from nothing: no people, no events, the four
// lists blank but every entry included, no file name. The window geometries and
// the line break stay as they are. The set counts as loaded and unchanged.
void StartNewDataSet(TimelineDatabase& db);
