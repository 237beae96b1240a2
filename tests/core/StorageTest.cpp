/*
 * Tests the record store, which keeps People and Events in Date 1 order: appending, moving one
 * changed record into place, and storing an edited record from a window. PeopleBorn builds
 * ordered, all-selected people named P0, P1 and so on by position, and Names prints the current
 * order as one string, so every move shows in a single comparison. Appending marks a record
 * selected and counts it but leaves DataChanged alone. Storing sets the changed flags and moves
 * the record only when its Date 1 differs from the year the caller passes last.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/Storage.h"
#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"

namespace {

// People named after their place, with the given Date 1 years.
TimelineDatabase PeopleBorn(std::initializer_list<int> years) {
    TimelineDatabase db;
    for (int year : years) {
        // The name uses the count before the push, so the nth person pushed is named Pn.
        db.People.push_back(
            APerson(QStringLiteral("P%1").arg(db.PeopleCount()), year, 0).Selected());
    }
    // Every record was built Selected, so the selected count equals the array size.
    db.SelectedPeopleCount = db.PeopleCount();
    return db;
}

// Joins the names with single blanks, e.g. "P0 P1 New", so an order check is one string
// comparison.
QString Names(const TimelineDatabase& db) {
    QStringList out;
    for (const PersonRecord& p : db.People) {
        out.append(p.Name);
    }
    return out.join(u' ');
}

TEST(AppendTest, AppendsASelectedCopyAndCountsIt) {
    TimelineDatabase db = PeopleBorn({1500, 1600});
    PersonRecord p;
    p.Name = QStringLiteral("New");
    p.Year1 = 1000;  // appending keeps no order
    p.Faction = 4;
    // The return value is the index of the new last record: two people before it give 2.
    EXPECT_EQ(AppendPerson(db, p), 2);
    ASSERT_EQ(db.PeopleCount(), 3);
    EXPECT_TRUE(db.People[2].Selected);
    EXPECT_EQ(db.People[2].Faction, 4);
    EXPECT_EQ(db.SelectedPeopleCount, 3);
    EXPECT_EQ(Names(db), QStringLiteral("P0 P1 New"));
    // Appending alone does not mark the data as changed.
    EXPECT_FALSE(db.DataChanged);

    EventRecord e;
    e.Nation2 = 7;
    // Events are a separate array: the first event gets index 0 and the people count is untouched.
    EXPECT_EQ(AppendEvent(db, e), 0);
    EXPECT_TRUE(db.Events[0].Selected);
    EXPECT_EQ(db.Events[0].Nation2, 7);
    EXPECT_EQ(db.SelectedEventCount, 1);
    EXPECT_EQ(db.SelectedPeopleCount, 3);
}

// Which person changes, its new Date 1, and the expected order of names afterwards.
struct MoveCase {
    int index;
    int newYear;
    const char* order;
};

class MoveIntoOrderTest : public ::testing::TestWithParam<MoveCase> {};

// Five people of 1000, 1100, 1100, 1200, 1300; one gets a new year.
TEST_P(MoveIntoOrderTest, OnlyTheChangedRecordMoves) {
    const MoveCase& c = GetParam();
    TimelineDatabase db = PeopleBorn({1000, 1100, 1100, 1200, 1300});
    db.CurrentPerson = c.index;
    // Only the year changes, so the array is out of order until MovePersonIntoOrder runs.
    db.People[static_cast<size_t>(c.index)].Year1 = c.newYear;
    MovePersonIntoOrder(db, c.index);
    EXPECT_EQ(Names(db), QString::fromLatin1(c.order));
    // CurrentPerson keeps its number even when the record moved away from it: after P3 moves to
    // the front, index 3 holds P2.
    EXPECT_EQ(db.CurrentPerson, c.index);
    EXPECT_EQ(db.SelectedPeopleCount, 5);
}

// A record moved to a year that others share goes after all of them, whichever side it comes from:
// P4 set to 1100 lands after P1 and P2, and so does P0. P2 already at 1100 stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveIntoOrderTest,
    ::testing::Values(MoveCase{3, 900, "P3 P0 P1 P2 P4"},     // to the front
                      MoveCase{0, 1250, "P1 P2 P3 P0 P4"},    // later
                      MoveCase{1, 9999, "P0 P2 P3 P4 P1"},    // to the end
                      MoveCase{4, 1100, "P0 P1 P2 P4 P3"},    // after those of its year
                      MoveCase{0, 1100, "P1 P2 P0 P3 P4"},    // same, from before them
                      MoveCase{2, 1100, "P0 P1 P2 P3 P4"}));  // year unchanged

TEST(MoveIntoOrderTest, IndexOutsideTheArrayDoesNothing) {
    TimelineDatabase db = PeopleBorn({1300, 1000});
    // Index 2 is one past the end of two people and -1 is before the start; both calls are
    // ignored.
    MovePersonIntoOrder(db, 2);
    MovePersonIntoOrder(db, -1);
    EXPECT_EQ(Names(db), QStringLiteral("P0 P1"));
    TimelineDatabase empty;
    // On an empty array even index 0 is out of range.
    MoveEventIntoOrder(empty, 0);
    EXPECT_EQ(empty.EventCount(), 0);
}

TEST(StoreTest, WritesOverTheRecordKeepingItsSelectedFlag) {
    TimelineDatabase db = PeopleBorn({1000, 1100, 1200});
    db.People[1].Selected = false;
    // The count agrees with one unselected person, so any recount by StorePerson would show.
    db.SelectedPeopleCount = 2;
    PersonRecord p;
    p.Name = QStringLiteral("Renamed");
    p.Year1 = 1100;
    p.Year2 = 1150;
    p.Qualifier2 = Reign;
    p.DescriptionFirst = QStringLiteral("first");
    p.DescriptionRest = QString();
    p.Occupation = 3;
    p.Selected = true;  // not the window's to change
    // The passed year 1100 equals the new Date 1, so the record stays at index 1.
    EXPECT_EQ(StorePerson(db, 1, p, 1100), 1);

    PersonRecord expected = p;
    // The stored record equals the input except Selected, which keeps the old value false.
    expected.Selected = false;
    EXPECT_EQ(db.People[1], expected);
    EXPECT_EQ(db.PeopleCount(), 3);
    EXPECT_EQ(db.SelectedPeopleCount, 2);
    EXPECT_TRUE(db.DataChanged);
    EXPECT_TRUE(db.PeopleChanged);
    // Only the people flag is set, since no event was touched.
    EXPECT_FALSE(db.EventsChanged);
}

TEST(StoreTest, AChangedDate1MovesTheRecordIntoOrder) {
    TimelineDatabase db = PeopleBorn({1000, 1100, 1200});
    db.CurrentPerson = 0;
    PersonRecord p = db.People[0];
    p.Year1 = 1150;
    // The passed year 1000 differs from the new 1150, so the record moves to after P1 (1100) and
    // before P2 (1200). The returned 1 is its new place.
    EXPECT_EQ(StorePerson(db, 0, p, 1000), 1);
    EXPECT_EQ(Names(db), QStringLiteral("P1 P0 P2"));
    EXPECT_EQ(db.CurrentPerson, 0);
}

TEST(StoreTest, AnIndexPastTheEndAppendsASelectedRecord) {
    TimelineDatabase db;
    db.Events.resize(2);
    db.Events[0].Year1 = 1000;
    db.Events[1].Year1 = 1200;
    EventRecord e;
    e.Name = QStringLiteral("New");
    e.Year1 = 1100;
    e.Group = 2;
    // The year shown before New differs from the new record's: it is put in order.
    EXPECT_EQ(StoreEvent(db, db.EventCount(), e, 1200), 1);
    ASSERT_EQ(db.EventCount(), 3);
    EXPECT_EQ(db.Events[1].Name, QStringLiteral("New"));
    EXPECT_TRUE(db.Events[1].Selected);
    EXPECT_EQ(db.Events[1].Group, 2);
    // SelectedEventCount counts only the stored record, giving 1.
    EXPECT_EQ(db.SelectedEventCount, 1);
    EXPECT_TRUE(db.EventsChanged);
    EXPECT_TRUE(db.DataChanged);
    EXPECT_FALSE(db.PeopleChanged);

    // With the same year as shown before it stays where it was appended.
    e.Year1 = 1050;
    // The passed year matches the record's 1050, so it stays where it was appended, at index 3,
    // even though 1050 is earlier than the years before it.
    EXPECT_EQ(StoreEvent(db, db.EventCount(), e, 1050), 3);
    EXPECT_EQ(db.Events[3].Year1, 1050);
}

}  // namespace
