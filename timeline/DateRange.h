#pragma once

class TimelineDatabase;

// Sets RangeStart and RangeEnd from the selected people and events, with ten
// years of margin on each side: the lowest Year1 moves the start, the highest
// Year2 the end. With nothing selected the range is 9989 .. -19990.
void ComputeDateRange(TimelineDatabase& db);
