#include "Deletion.h"

#include "TimelineDatabase.h"
#include "UserInterface.h"

namespace {

template <typename Record>
bool DeleteRecord(std::vector<Record>& records, int index, int& current, const QString& question,
                  UserInterface& ui) {
    if (index < 0 || index >= static_cast<int>(records.size())) {
        return false;
    }
    if (!ui.AskYesNo(question, QStringLiteral("Delete"))) {
        return false;
    }
    records.erase(records.begin() + index);
    if (current > 0) {
        --current;
    }
    return true;
}

}  // namespace

void DeletePerson(TimelineDatabase& db, int index, UserInterface& ui) {
    if (DeleteRecord(db.People, index, db.CurrentPerson, QStringLiteral("Delete this person?"),
                     ui)) {
        db.DataChanged = true;
        db.PeopleChanged = true;
    }
}

void DeleteEvent(TimelineDatabase& db, int index, UserInterface& ui) {
    if (DeleteRecord(db.Events, index, db.CurrentEvent, QStringLiteral("Delete this event?"), ui)) {
        db.DataChanged = true;
        db.EventsChanged = true;
    }
}
