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
