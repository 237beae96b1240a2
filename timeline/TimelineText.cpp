/*
 * Builds timeline text from the selected records in array order, against the data set's
 * RangeStart. It can build one text capped by a character limit, or one line at a time through
 * TimelineLines. It also maps a line number back to its record, so line n means the same record in
 * each form.
 */
#include "TimelineText.h"

#include "DateRangeText.h"
#include "core/TimelineDatabase.h"

namespace {

template <typename Record>
TimelineText Build(const std::vector<Record>& records, int rangeStart, qsizetype limit) {
    TimelineText result;
    for (const Record& r : records) {
        if (!r.Selected) {
            continue;
        }
        ++result.Selected;
        // The limit is checked before each line is added, so the text can end one line past it.
        // Selected records after that point are still counted.
        if (result.Text.size() >= limit) {
            continue;
        }
        if (result.Shown > 0) {
            result.Text += QLatin1StringView("\r\n");
        }
        AppendDateRangeText(result.Text, r.Name, r.Year1, r.Qualifier1, r.Year2, r.Qualifier2,
                            rangeStart);
        ++result.Shown;
    }
    return result;
}

template <typename Record>
int AtLine(const std::vector<Record>& records, int n) {
    int count = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        // n counts from zero, so n = 2 returns the index of the third selected record.
        if (records[i].Selected && ++count == n + 1) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(records.size());
}

}  // namespace

TimelineText BuildTimelineText(const TimelineDatabase& db, RecordKind kind, qsizetype limit) {
    return kind == RecordKind::People ? Build(db.People, db.RangeStart, limit)
                                      : Build(db.Events, db.RangeStart, limit);
}

int PersonAtLine(const TimelineDatabase& db, int n) {
    return AtLine(db.People, n);
}

int EventAtLine(const TimelineDatabase& db, int n) {
    return AtLine(db.Events, n);
}

// Positions are collected only here, so later changes to Selected are not seen.
TimelineLines::TimelineLines(const TimelineDatabase& db, RecordKind kind) : m_db(db), m_kind(kind) {
    auto collect = [this](const auto& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].Selected) {
                m_records.push_back(static_cast<int>(i));
            }
        }
    };
    if (kind == RecordKind::People) {
        collect(db.People);
    } else {
        collect(db.Events);
    }
}

long long TimelineLines::Blanks(qsizetype n) const {
    // n must lie from 0 to Count() - 1; the index is not checked.
    const auto at = static_cast<size_t>(m_records[static_cast<size_t>(n)]);
    const int year1 = m_kind == RecordKind::People ? m_db.People[at].Year1 : m_db.Events[at].Year1;
    return DateRangeBlanks(year1, m_db.RangeStart);
}

DateRangeLine TimelineLines::Line(qsizetype n) const {
    const auto at = static_cast<size_t>(m_records[static_cast<size_t>(n)]);
    auto split = [this](const auto& r) {
        return SplitDateRangeText(r.Name, r.Year1, r.Qualifier1, r.Year2, r.Qualifier2,
                                  m_db.RangeStart);
    };
    return m_kind == RecordKind::People ? split(m_db.People[at]) : split(m_db.Events[at]);
}
