#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "core/TimelineDatabase.h"
#include "timeline/TimelineText.h"

// Choosing which records the timelines show: the Included flags of the four
// lists, the filter years and the span rule, turned into each record's Selected.

using Inclusion = std::array<bool, CategoryCapacity>;

// A choice as the selection windows and the batch options make it. Entry 0 of a
// list stands for records without a category: loading never includes it, a
// choice may (except for factions, where a faction below 1 counts as 1).
struct SelectionChoice {
    Inclusion Factions{};
    Inclusion Occupations{};
    Inclusion Groups{};
    Inclusion Nations{};
    int FilterStart = 0;
    int FilterEnd = 0;
    SpanRule Rule = SpanRule::WhollyWithin;
};

// Whether a record of year1 .. year2 passes the filter from .. to under rule.
bool SpanMatches(int year1, int year2, int from, int to, SpanRule rule);

// The choice the data set holds now.
SelectionChoice CurrentChoice(const TimelineDatabase& db);

// Whether a record would be selected under choice: the one selection rule. A
// person's faction below 1 counts as faction 1, as the selection makes it.
bool PersonMatches(const PersonRecord& person, const SelectionChoice& choice);
bool EventMatches(const EventRecord& event, const SelectionChoice& choice);
// How many records would be selected, the data set left as it is.
int CountMatching(const TimelineDatabase& db, RecordKind kind, const SelectionChoice& choice);

// Sets Selected of every person (event) and the selected count by the choice
// the data set holds (its lists, filter years and FilterRule). Loading, New,
// import and ApplyChoice all select through these. A person's faction below 1
// is made 1 in the record, and saved so.
void SelectPeople(TimelineDatabase& db);
void SelectEvents(TimelineDatabase& db);

// Stores the choice's lists of kind (Factions and Occupations for people,
// Groups and Nations for events), the filter years and the rule, selects the
// records of that kind again and recomputes the date range.
void ApplyChoice(TimelineDatabase& db, const SelectionChoice& choice, RecordKind kind);
// The same for all four lists and both kinds of record.
void ApplyChoice(TimelineDatabase& db, const SelectionChoice& choice);

// The selection words of a command line, as given.
struct SelectionArguments {
    QStringList Includes;  // each "LIST=ENTRIES" of --include, in order
    QStringList Excludes;  // the same for --exclude
    std::optional<QString> FilterStart;
    std::optional<QString> FilterEnd;
    bool Overlapping = false;

    bool Any() const {
        return !Includes.isEmpty() || !Excludes.isEmpty() || FilterStart || FilterEnd ||
               Overlapping;
    }
};

// One --include or --exclude: the list and its entry words (blanks trimmed).
struct ListEntries {
    CategoryKind List = CategoryKind::Factions;
    bool Include = true;
    QString Given;  // the option's value, for messages
    QStringList Words;
};

// The selection words checked for their form.
struct SelectionRequest {
    QList<ListEntries> Lists;
    std::optional<int> FilterStart;
    std::optional<int> FilterEnd;
    SpanRule Rule = SpanRule::WhollyWithin;
};

// Either a value or the message that names the word that was wrong.
template <typename T>
struct Parsed {
    std::optional<T> Value;
    QString Error;
};

// Checks the form of the words: known list names, entries given, whole years.
Parsed<SelectionRequest> ParseSelection(const SelectionArguments& arguments);

// The choice the request makes from the data set's present one: for each list
// that has --include, only the entries they name (all --include of one list add
// up); then every entry named by an --exclude is left out. A number 1 .. 20 is
// an entry number; any other word names every entry of that name, whole and
// ignoring case and surrounding blanks. A name that matches no entry and a
// number outside 1 .. 20 that names none are errors.
Parsed<SelectionChoice> ResolveSelection(const TimelineDatabase& db,
                                         const SelectionRequest& request);
