#pragma once

#include "RecordEntryWindow.h"

// What the People Entry window edits and how it differs from the Events Entry.
struct PeopleEntryTraits {
    using Record = PersonRecord;
    static std::vector<PersonRecord>& Records(TimelineDatabase& db) { return db.People; }
    static const std::vector<PersonRecord>& Records(const TimelineDatabase& db) {
        return db.People;
    }
    static int& Current(TimelineDatabase& db) { return db.CurrentPerson; }
    static int& SelectedCount(TimelineDatabase& db) { return db.SelectedPeopleCount; }
    static bool& ArrayChanged(TimelineDatabase& db) { return db.PeopleChanged; }
    static constexpr std::array Categories{&PersonRecord::Faction, &PersonRecord::Occupation};
    static const EntryForm& Form();
    static void Delete(TimelineDatabase& db, int index, UserInterface& ui);
    static QString NewRecordTitle() { return QStringLiteral("New person"); }
    static QString DeleteQuestion() { return QStringLiteral("Delete this person?"); }
    static QString Date1Rule(const QString& date1);
    static QString Date2Rule(const QString& date2, const QString& date1);
};

// People Entry: edits the people one at a time, starting at CurrentPerson.
class PEntry : public RecordEntryWindow<PeopleEntryTraits> {
public:
    PEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent = nullptr)
        : RecordEntryWindow(db, ui, parent) {}

    void ShowPerson(int index) { ShowRecord(index); }
    void StorePerson(int index) { StoreRecord(index); }

    int FactionIndex() const { return CategoryIndex(0); }
    int OccupationIndex() const { return CategoryIndex(1); }
    // Entry p (from 0) picked from the list of cboFaction or cboOccupation.
    void FactionPicked(int p) { CategoryPicked(0, p); }
    void OccupationPicked(int p) { CategoryPicked(1, p); }
};
