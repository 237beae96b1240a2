#pragma once

#include <QFlags>
#include <QString>

class TimelineDatabase;

// The parts of the data set a change touches, for the windows that show them.
// Selection is not stored: it changes through the selection windows, outside
// the history. Replaced is a new data set (Open, New): everything changed.
enum class DataSetPart : unsigned {
    People = 1,
    Events = 2,
    Lists = 4,
    Selection = 8,
    Replaced = 16,
};
Q_DECLARE_FLAGS(DataSetParts, DataSetPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataSetParts)

// One change made to the data set, able to take itself back and to make itself
// again. The operations in DataSetChanges.h make a change and hand it back;
// Undo and Redo are called in turn, Undo first, each on the data set exactly as
// the other left it. Each holds only what the change touched: while made, what
// it replaced; while taken back, what it had put in.
//
// Undo and Redo set DataChanged and PeopleChanged / EventsChanged as the change
// itself did (the history settles DataChanged against the saved state), and
// point CurrentPerson / CurrentEvent at the record the change is about, so that
// an entry window shows it.
class DataSetChange {
public:
    virtual ~DataSetChange() = default;

    virtual void Undo(TimelineDatabase& db) = 0;
    virtual void Redo(TimelineDatabase& db) = 0;

    // What the change is, for the Edit menu: "Store Isaac Newton".
    virtual QString Text() const = 0;
    virtual DataSetParts Parts() const = 0;
};
