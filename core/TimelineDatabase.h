#pragma once

#include <QString>

#include <array>
#include <vector>

#include "CategoryKind.h"
#include "RecordKind.h"

// The whole data set of the program: people, events, the four lookup lists and
// the flags the windows use to tell each other what changed. The program owns
// exactly one and hands it to every window by reference.

// How sure a year is. Files may carry other values; they are kept as read.
enum DateQualifier : int { Known = 0, Approx = 1, Reign = 2 };

// Every list has room for indices 0 .. 20; entries 1 .. 20 are used, 0 means "none".
inline constexpr int CategoryCapacity = 21;

// Years and other numbers of the data file are 16-bit values.
inline constexpr int MinFileNumber = -32768;
inline constexpr int MaxFileNumber = 32767;

// The years a record may have: what the editors' date boxes hold and what an
// import accepts.
inline constexpr int LowestYear = -20000;
inline constexpr int HighestYear = 10000;

// What people and events have in common: the name, the two years with how sure
// each is, the description as the data file holds it (first line, and the rest
// on one line) and the selected flag.
struct TimelineRecord {
    QString Name;
    int Year1 = 0;
    int Year2 = 0;
    int Qualifier1 = Known;
    int Qualifier2 = Known;
    QString DescriptionFirst;
    QString DescriptionRest = QStringLiteral(" ");
    bool Selected = false;

    bool operator==(const TimelineRecord&) const = default;
};

struct PersonRecord : TimelineRecord {
    int Faction = 0;
    int Occupation = 0;

    bool operator==(const PersonRecord&) const = default;
};

struct EventRecord : TimelineRecord {
    int Group = 0;
    int Nation1 = 0;
    int Nation2 = 0;

    bool operator==(const EventRecord&) const = default;
};

struct CategoryList {
    std::array<QString, CategoryCapacity> Names{};
    std::array<int, CategoryCapacity> Values{};
    std::array<bool, CategoryCapacity> Included{};
    int Count = 0;

    // Lookups by a record's index. An index outside 0 .. 20 (only a hand-edited
    // file has one) names the empty entry and is never included.
    static bool InRange(int index) { return index >= 0 && index < CategoryCapacity; }
    QString Name(int index) const { return InRange(index) ? Names[index] : QString(); }
    bool IsIncluded(int index) const { return InRange(index) && Included[index]; }

    // As after loading a file: every entry 1 .. 20 counts and may be selected.
    void IncludeEveryEntry() {
        Included.fill(true);
        Included[0] = false;
        Count = CategoryCapacity - 1;
    }

    bool operator==(const CategoryList&) const = default;
};

// Position and outer size of a window in twips (1/1440 inch).
struct WindowGeometry {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const WindowGeometry&) const = default;
};

// Where the timeline windows stand when no settings file says otherwise.
inline constexpr WindowGeometry DefaultPeopleViewGeometry{600, 600, 10800, 6000};
inline constexpr WindowGeometry DefaultEventsViewGeometry{900, 1200, 10800, 6000};

// How the filter years let a record through: wholly within them (the loader's
// rule: Year1 >= FilterStart and Year2 <= FilterEnd), or at any time within them
// (Year1 <= FilterEnd and Year2 >= FilterStart).
enum class SpanRule { WhollyWithin, AnyTimeWithin };

inline constexpr int InitialRangeStart = 9999;
inline constexpr int InitialRangeEnd = -32000;

class TimelineDatabase {
public:
    // Live records only: the counts are the sizes of these arrays.
    std::vector<PersonRecord> People;
    std::vector<EventRecord> Events;

    int PeopleCount() const { return static_cast<int>(People.size()); }
    int EventCount() const { return static_cast<int>(Events.size()); }

    // Raised when a record is appended, left alone by deletions, recomputed on load.
    int SelectedPeopleCount = 0;
    int SelectedEventCount = 0;

    CategoryList Factions;
    CategoryList Occupations;
    CategoryList Groups;
    CategoryList Nations;

    int FilterStart = 0;
    int FilterEnd = 0;
    SpanRule FilterRule = SpanRule::WhollyWithin;  // chosen in a selection window; not stored
    int RangeStart = InitialRangeStart;
    int RangeEnd = InitialRangeEnd;

    int CurrentPerson = 0;
    int CurrentEvent = 0;

    bool DataChanged = false;
    bool DataLoaded = false;
    bool PeopleChanged = false;
    bool EventsChanged = false;

    QString CurrentFileName;
    CategoryKind ListKind = CategoryKind::Factions;  // the list the category list window shows

    WindowGeometry PeopleViewGeometry = DefaultPeopleViewGeometry;
    WindowGeometry EventsViewGeometry = DefaultEventsViewGeometry;
    // Whether each view was left maximized. The geometry above stays that of
    // the normal window; the settings file keeps only the geometry, so this
    // lasts for the run of the program.
    bool PeopleViewMaximized = false;
    bool EventsViewMaximized = false;

    QString LineBreak = QStringLiteral("\r\n");
};

// The list of that kind in db.
CategoryList& ListOf(TimelineDatabase& db, CategoryKind kind);
const CategoryList& ListOf(const TimelineDatabase& db, CategoryKind kind);
