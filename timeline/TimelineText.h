#pragma once

#include <QString>

#include <vector>

#include "DateRangeText.h"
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

// The lines of the same text made one at a time, for printing a text of any
// length a page at a time: line n is the line of the (n + 1)-th selected record
// against the current RangeStart. Holds the positions of the selected records,
// so the data set must not change while it is used.
class TimelineLines {
public:
    TimelineLines(const TimelineDatabase& db, RecordKind kind);

    qsizetype Count() const { return static_cast<qsizetype>(m_records.size()); }
    // The blanks line n starts with, without making the line.
    long long Blanks(qsizetype n) const;
    DateRangeLine Line(qsizetype n) const;

private:
    const TimelineDatabase& m_db;
    RecordKind m_kind;
    std::vector<int> m_records;  // positions of the selected records
};
