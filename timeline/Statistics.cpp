#include "Statistics.h"

#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"

namespace {

QString CountText(int selected, int total, const char* what) {
    const QString tail = QLatin1Char(' ') + QString::fromLatin1(what);
    if (selected < total) {
        return PlainForm(selected) + QStringLiteral(" of ") + PlainForm(total) + tail;
    }
    return PlainForm(total) + tail;
}

}  // namespace

QStringList StatisticsTexts(const TimelineDatabase& db) {
    return {db.CurrentFileName, CountText(db.SelectedPeopleCount, db.PeopleCount(), "people"),
            CountText(db.SelectedEventCount, db.EventCount(), "events"),
            QStringLiteral("Current date range ") + SignForm(db.RangeStart) +
                QStringLiteral(" to ") + SignForm(db.RangeEnd)};
}
