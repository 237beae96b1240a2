/*
 * Scans the selected people and events for the lowest Year1 and the highest Year2, then stores
 * that range with ten years added on each side.
 */
#include "DateRange.h"

#include <algorithm>

#include "core/TimelineDatabase.h"

void ComputeDateRange(TimelineDatabase& db) {
    int start = 9999;
    int end = -20000;
    auto widen = [&](const auto& records) {
        for (const auto& r : records) {
            if (r.Selected) {
                start = std::min(start, r.Year1);
                end = std::max(end, r.Year2);
            }
        }
    };
    widen(db.People);
    widen(db.Events);
    db.RangeStart = start - 10;
    db.RangeEnd = end + 10;
}
