/*
 * Helpers shared by the data file tests. ListSections builds the text of the four list sections of
 * a data file, and ExpectSameDataSet compares two data sets one member at a time. The comparison
 * uses only EXPECT_EQ, so a single run reports every member that differs instead of stopping at
 * the first one.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "core/TimelineDatabase.h"

// The list sections of a data file whose four lists hold the names given for
// their first entries and empty names after them, every value 0.
inline QByteArray ListSections(const QStringList& factions, const QStringList& occupations,
                               const QStringList& groups, const QStringList& nations) {
    QByteArray out;
    // Pairs each heading with its list. The order of this array is the order in which the sections
    // appear in the output.
    const std::pair<const char*, const QStringList*> lists[] = {{"=== FACTIONS", &factions},
                                                                {"=== OCCUPATIONS", &occupations},
                                                                {"=== GROUPS", &groups},
                                                                {"=== NATIONS", &nations}};
    for (const auto& [heading, names] : lists) {
        out += heading;
        // Every line, headings included, ends in CR LF.
        out += "\r\n";
        // Each list always gets twenty entries, numbered 1 to 20, whatever its length.
        // QStringList::value returns an empty string past the end, so two names give two named
        // entries followed by eighteen empty ones, and any names after the twentieth are dropped.
        for (int k = 1; k <= 20; ++k) {
            out += "-" + QByteArray::number(k) + "\r\n";
            // Names are written as Latin-1 bytes.
            out += names->value(k - 1).toLatin1() + "\r\n";
            // Every entry's value line is the same fixed " 0 ", whatever the caller passes.
            out += " 0 \r\n";
        }
    }
    return out;
}

// Every member of two data sets, so a test sees exactly what differs.
inline void ExpectSameDataSet(const TimelineDatabase& a, const TimelineDatabase& b) {
    EXPECT_EQ(a.People, b.People);
    EXPECT_EQ(a.Events, b.Events);
    EXPECT_EQ(a.SelectedPeopleCount, b.SelectedPeopleCount);
    EXPECT_EQ(a.SelectedEventCount, b.SelectedEventCount);
    EXPECT_EQ(a.Factions, b.Factions);
    EXPECT_EQ(a.Occupations, b.Occupations);
    EXPECT_EQ(a.Groups, b.Groups);
    EXPECT_EQ(a.Nations, b.Nations);
    EXPECT_EQ(a.FilterStart, b.FilterStart);
    EXPECT_EQ(a.FilterEnd, b.FilterEnd);
    EXPECT_EQ(a.RangeStart, b.RangeStart);
    EXPECT_EQ(a.RangeEnd, b.RangeEnd);
    EXPECT_EQ(a.CurrentPerson, b.CurrentPerson);
    EXPECT_EQ(a.CurrentEvent, b.CurrentEvent);
    EXPECT_EQ(a.DataChanged, b.DataChanged);
    EXPECT_EQ(a.DataLoaded, b.DataLoaded);
    EXPECT_EQ(a.PeopleChanged, b.PeopleChanged);
    EXPECT_EQ(a.EventsChanged, b.EventsChanged);
    EXPECT_EQ(a.CurrentFileName, b.CurrentFileName);
    EXPECT_EQ(a.ListKind, b.ListKind);
    EXPECT_EQ(a.PeopleViewGeometry, b.PeopleViewGeometry);
    EXPECT_EQ(a.EventsViewGeometry, b.EventsViewGeometry);
}
