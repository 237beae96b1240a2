/*
 * Asks before removing a person or event and, on Yes, hands back the removal's change; an index
 * outside the array returns nullptr without asking.
 */
#include "Deletion.h"

#include "DataSetChanges.h"
#include "TimelineDatabase.h"
#include "UserInterface.h"

namespace {

// The range check comes first and && stops there, so nothing is asked outside 0 to count - 1.
bool Confirmed(int index, int count, const QString& question, UserInterface& ui) {
    return index >= 0 && index < count && ui.AskYesNo(question, QStringLiteral("Delete"));
}

}  // namespace

std::unique_ptr<DataSetChange> DeletePerson(TimelineDatabase& db, int index, UserInterface& ui) {
    if (!Confirmed(index, db.PeopleCount(), QStringLiteral("Delete this person?"), ui)) {
        return nullptr;
    }
    return RemovePerson(db, index);
}

std::unique_ptr<DataSetChange> DeleteEvent(TimelineDatabase& db, int index, UserInterface& ui) {
    if (!Confirmed(index, db.EventCount(), QStringLiteral("Delete this event?"), ui)) {
        return nullptr;
    }
    return RemoveEvent(db, index);
}
