/*
 * Builds the four texts of the statistics window from the data set's file name, counts and date
 * range.
 */
#include "Statistics.h"

#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"

namespace {

// what is the word for the total: "1 person", "0 of 1 person", "2 people".
QString CountText(int selected, int total, const QString& what) {
    const QString tail = QLatin1Char(' ') + what;
    // A partial selection reads "3 of 10 people". Otherwise only the total is shown, even when
    // selected is above it.
    if (selected < total) {
        return PlainForm(selected) + QStringLiteral(" of ") + PlainForm(total) + tail;
    }
    return PlainForm(total) + tail;
}

}  // namespace

QStringList StatisticsTexts(const TimelineDatabase& db) {
    // The singular is chosen by the total alone; events always take the plural.
    return {db.CurrentFileName,
            CountText(db.SelectedPeopleCount, db.PeopleCount(),
                      db.PeopleCount() == 1 ? QStringLiteral("person") : QStringLiteral("people")),
            CountText(db.SelectedEventCount, db.EventCount(), QStringLiteral("events")),
            QStringLiteral("Current date range ") + SignForm(db.RangeStart) +
                QStringLiteral(" to ") + SignForm(db.RangeEnd)};
}
