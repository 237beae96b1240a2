#pragma once

#include <QString>

#include "core/RecordKind.h"

class TimelineDatabase;

// Far above anything a reader scrolls through, but a bound on what one text
// view is asked to hold. Measured offscreen on two cores: a view of this many
// characters (45,701 people over 4,000 years) opens in about 0.5 s and takes
// about 130 MB, while clicks stay under a millisecond and a page of scrolling
// near 2 ms; twice the text would double the wait and the memory.
inline constexpr qsizetype TimelineTextSafetyLimit = 64 * 1024 * 1024;

struct TimelineText {
    QString Text;      // one line per shown record, CR LF between lines, none at the end
    int Shown = 0;     // records that made it into the text
    int Selected = 0;  // selected records in all
};

// The text of a timeline view: one DateRangeText line per selected record, in
// array order, against the current RangeStart. Stops adding records once the
// text has reached limit characters (and says how many it showed).
TimelineText BuildTimelineText(const TimelineDatabase& db, RecordKind kind,
                               qsizetype limit = TimelineTextSafetyLimit);

// The index of the (n + 1)-th selected record, or the record count when there is none.
int PersonAtLine(const TimelineDatabase& db, int n);
int EventAtLine(const TimelineDatabase& db, int n);
