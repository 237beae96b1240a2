#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

#include "Csv.h"

class TimelineDatabase;

// A year read from a GEDCOM date: only the year is kept. Approx when the date
// is about, estimated, calculated, before, after, or a range or period (whose
// first year is taken).
struct GedcomYear {
    int Year = 0;
    bool Approx = false;
};

// The year of a GEDCOM date value, or nothing when it has no usable year (a
// phrase alone, a calendar other than Gregorian or Julian, a year outside the
// years the program keeps). "1749/50" gives 1749; "44 B.C." gives -44.
std::optional<GedcomYear> ReadGedcomYear(const QString& date);

// Reads every individual of a GEDCOM 5.5 / 5.5.1 file (UTF-8 or ASCII) as a
// person against the data set's lists. Individuals without a usable date are
// left out and listed in the batch. Nothing in db changes.
ImportOutcome ReadGedcom(QByteArrayView bytes, const TimelineDatabase& db);
