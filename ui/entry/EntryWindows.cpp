/*
 * Builds the People and Events entry forms and opens a modal EntryWindow on one of them. Each form
 * is a function-local static constant, built on the first call and shared by every later window. A
 * form bundles the window's name and title, member pointers into TimelineDatabase for the record
 * array, the current index and the changed flag, the delete function, the new-record and delete
 * texts, a rule-text function, the window size, the category boxes and the placements of the other
 * controls.
 */
#include "EntryWindows.h"

#include "EntryWindow.h"
#include "core/Deletion.h"
#include "core/NumberBox.h"

// Two category boxes, Faction and Occupation, each tie a database list to a PersonRecord member;
// the ampersand in a caption marks its keyboard accelerator.
const EntryForm& PeopleEntryForm() {
    static const EntryForm form{
        "PEntry",
        "People Entry",
        &TimelineDatabase::People,
        &TimelineDatabase::CurrentPerson,
        &TimelineDatabase::PeopleChanged,
        &DeletePerson,
        "New person",
        "Delete this person?",
        &PersonDate2RuleText,
        QSize(7365, 4680),
        {{"cboFaction", "Faction", "&Faction", &TimelineDatabase::Factions, &PersonRecord::Faction,
          QRect(360, 960, 2775, 360), -1},
         {"cboOccupation", "Occupation", "O&ccupation", &TimelineDatabase::Occupations,
          &PersonRecord::Occupation, QRect(3240, 960, 2895, 360), -1}},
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

// Three category boxes here, and only the last, cboNation2, ends in 0 where the others end in -1.
const EntryForm& EventsEntryForm() {
    static const EntryForm form{
        "eEntry",
        "Events Entry",
        &TimelineDatabase::Events,
        &TimelineDatabase::CurrentEvent,
        &TimelineDatabase::EventsChanged,
        &DeleteEvent,
        "New event",
        "Delete this event?",
        &EventDate2RuleText,
        QSize(7560, 5415),
        {{"cboNation1", "Nation1", "Nation &1", &TimelineDatabase::Nations, &EventRecord::Nation1,
          QRect(360, 960, 2775, 360), -1},
         {"cboGroup", "Group", "&Group", &TimelineDatabase::Groups, &EventRecord::Group,
          QRect(3360, 960, 2775, 360), -1},
         // A second nation left open names the first again rather than one made up.
         {"cboNation2", "Nation2", "Nation &2", &TimelineDatabase::Nations, &EventRecord::Nation2,
          QRect(360, 1560, 2775, 360), 0}},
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

void ShowPeopleEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                     DataSetHistory* history) {
    // The window lives on the stack and exec blocks until it closes; the static form it is given
    // outlives it.
    EntryWindow window(db, ui, PeopleEntryForm(), parent, history);
    window.exec();
}

void ShowEventsEntry(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                     DataSetHistory* history) {
    EntryWindow window(db, ui, EventsEntryForm(), parent, history);
    window.exec();
}
