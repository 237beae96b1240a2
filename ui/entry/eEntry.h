#pragma once

#include "RecordEntryWindow.h"

// What the Events Entry window edits and how it differs from the People Entry.
struct EventsEntryTraits {
    using Record = EventRecord;
    static std::vector<EventRecord>& Records(TimelineDatabase& db) { return db.Events; }
    static const std::vector<EventRecord>& Records(const TimelineDatabase& db) { return db.Events; }
    static int& Current(TimelineDatabase& db) { return db.CurrentEvent; }
    static int& SelectedCount(TimelineDatabase& db) { return db.SelectedEventCount; }
    static bool& ArrayChanged(TimelineDatabase& db) { return db.EventsChanged; }
    // In the order of the boxes on the form.
    static constexpr std::array Categories{&EventRecord::Nation1, &EventRecord::Group,
                                           &EventRecord::Nation2};
    static const EntryForm& Form();
    static void Delete(TimelineDatabase& db, int index, UserInterface& ui);
    static QString NewRecordTitle() { return QStringLiteral("New event"); }
    static QString DeleteQuestion() { return QStringLiteral("Delete this event?"); }
    static QString Date1Rule(const QString& date1);
    static QString Date2Rule(const QString& date2, const QString& date1);
};

// Events Entry: edits the events one at a time, starting at CurrentEvent.
class eEntry : public RecordEntryWindow<EventsEntryTraits> {
public:
    eEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent = nullptr)
        : RecordEntryWindow(db, ui, parent) {}

    void ShowEvent(int index) { ShowRecord(index); }
    void StoreEvent(int index) { StoreRecord(index); }

    int Nation1Index() const { return CategoryIndex(0); }
    int GroupIndex() const { return CategoryIndex(1); }
    int Nation2Index() const { return CategoryIndex(2); }
    // Entry p (from 0) picked from the list of a category box.
    void Nation1Picked(int p) { CategoryPicked(0, p); }
    void GroupPicked(int p) { CategoryPicked(1, p); }
    void Nation2Picked(int p) { CategoryPicked(2, p); }
};
