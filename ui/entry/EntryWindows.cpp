#include "EntryWindows.h"

#include "EntryText.h"
#include "PEntry.h"
#include "core/Deletion.h"
#include "eEntry.h"

const EntryForm& PeopleEntryTraits::Form() {
    static const EntryForm form{
        "PEntry",
        "People Entry",
        QSize(7365, 4680),
        {{"cboFaction", "Faction", &TimelineDatabase::Factions, QRect(360, 960, 2775, 360)},
         {"cboOccupation", "Occupation", &TimelineDatabase::Occupations,
          QRect(3240, 960, 2895, 360)}},
        QRect(360, 1680, 1335, 255),
        QRect(360, 2040, 855, 420),
        QRect(1440, 1680, 1335, 1815),
        QRect(3600, 1680, 615, 255),
        QRect(3480, 2040, 855, 420),
        QRect(4440, 1680, 1335, 1815),
        QRect(360, 3600, 5415, 735),
        {240, 960, 2040, 2880, 3840},
    };
    return form;
}

void PeopleEntryTraits::Delete(TimelineDatabase& db, int index, UserInterface& ui) {
    DeletePerson(db, index, ui);
}

QString PeopleEntryTraits::Date1Rule(const QString& date1) {
    return Date1RuleText(date1);
}

QString PeopleEntryTraits::Date2Rule(const QString& date2, const QString& date1) {
    return PersonDate2RuleText(date2, date1);
}

const EntryForm& EventsEntryTraits::Form() {
    static const EntryForm form{
        "eEntry",
        "Events Entry",
        QSize(7560, 5415),
        {{"cboNation1", "Nation1", &TimelineDatabase::Nations, QRect(360, 960, 2775, 360)},
         {"cboGroup", "Group", &TimelineDatabase::Groups, QRect(3360, 960, 2775, 360)},
         {"cboNation2", "Nation2", &TimelineDatabase::Nations, QRect(360, 1560, 2775, 360)}},
        QRect(360, 2520, 1335, 255),
        QRect(360, 3000, 855, 420),
        QRect(1440, 2400, 1335, 1815),
        QRect(3360, 2520, 615, 255),
        QRect(3360, 3000, 855, 420),
        QRect(4440, 2400, 1335, 1815),
        QRect(360, 4320, 5415, 735),
        {240, 960, 2640, 3480, 4560},
    };
    return form;
}

void EventsEntryTraits::Delete(TimelineDatabase& db, int index, UserInterface& ui) {
    DeleteEvent(db, index, ui);
}

QString EventsEntryTraits::Date1Rule(const QString& date1) {
    return Date1RuleText(date1);
}

QString EventsEntryTraits::Date2Rule(const QString& date2, const QString& date1) {
    return EventDate2RuleText(date2, date1);
}

void ShowPeopleEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent) {
    PEntry window(db, ui, parent);
    window.exec();
}

void ShowEventsEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent) {
    eEntry window(db, ui, parent);
    window.exec();
}
