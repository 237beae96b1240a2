/*
 * Tests DeletePerson and DeleteEvent, which ask a yes or no question through ScriptedUserInterface
 * and, on yes, remove the record at the index. The interface supplies scripted answers and logs
 * each question with its title, so the tests check both the wording and that nothing is asked for
 * an empty array or an index outside it. In the cases shown, later records move down, the current
 * index drops by one unless it is 0, the changed flags are set and the selected count stays as it
 * was.
 */
#include <gtest/gtest.h>

#include "core/Deletion.h"
#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"

namespace {

TimelineDatabase FivePeople() {
    TimelineDatabase db;
    for (int i = 0; i < 5; ++i) {
        db.People.push_back(APerson(QStringLiteral("P%1").arg(i)).Selected());
    }
    db.SelectedPeopleCount = 5;
    return db;
}

QStringList Names(const TimelineDatabase& db) {
    QStringList out;
    for (const PersonRecord& p : db.People) {
        out.append(p.Name);
    }
    return out;
}

struct DeleteCase {
    int people;   // records in the array
    int index;    // the record deleted
    int current;  // CurrentPerson before
    const char* after;
    int currentAfter;
};

class DeletePersonTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeletePersonTest, MovesLaterRecordsDownAndLowersTheCurrentIndex) {
    const DeleteCase& c = GetParam();
    TimelineDatabase db = FivePeople();
    // Shrinks the array of five. The case {1, 0, 0} leaves only P0, so deleting it empties the
    // array.
    db.People.resize(static_cast<size_t>(c.people));
    db.CurrentPerson = c.current;
    ScriptedUserInterface ui;
    // A single yes answers the one question asked.
    ui.Answers = {true};
    DeletePerson(db, c.index, ui);

    EXPECT_EQ(ui.Log.size(), 1u);
    EXPECT_EQ(ui.Log[0].Text, QStringLiteral("Delete this person?"));
    EXPECT_EQ(ui.Log[0].Title, QStringLiteral("Delete"));
    EXPECT_EQ(Names(db).join(u' '), QString::fromLatin1(c.after));
    EXPECT_EQ(db.CurrentPerson, c.currentAfter);
    EXPECT_TRUE(db.DataChanged);
    EXPECT_TRUE(db.PeopleChanged);
    EXPECT_FALSE(db.EventsChanged);
    EXPECT_EQ(db.SelectedPeopleCount, 5);  // left for the next load to correct
}

INSTANTIATE_TEST_SUITE_P(Cases, DeletePersonTest,
                         ::testing::Values(DeleteCase{5, 1, 1, "P0 P2 P3 P4", 0},
                                           DeleteCase{5, 0, 0, "P1 P2 P3 P4", 0},
                                           DeleteCase{5, 4, 4, "P0 P1 P2 P3", 3},
                                           DeleteCase{1, 0, 0, "", 0}));

TEST(Deletion, AnsweringNoChangesNothing) {
    TimelineDatabase db = FivePeople();
    db.CurrentPerson = 2;
    ScriptedUserInterface ui;
    ui.Answers = {false};
    DeletePerson(db, 2, ui);
    EXPECT_EQ(ui.Questions(), QStringList{QStringLiteral("Delete this person?")});
    EXPECT_EQ(db.People.size(), 5u);
    EXPECT_EQ(db.CurrentPerson, 2);
    EXPECT_FALSE(db.DataChanged);
    EXPECT_FALSE(db.PeopleChanged);
}

TEST(Deletion, EmptyArrayOrIndexOutsideAsksNothingAndDoesNothing) {
    ScriptedUserInterface ui;
    // Three yes answers stand ready, so any question asked by mistake would lead to a deletion.
    // The empty log shows none was asked.
    ui.Answers = {true, true, true};
    TimelineDatabase empty;
    DeletePerson(empty, 0, ui);
    DeleteEvent(empty, 0, ui);
    TimelineDatabase db = FivePeople();
    DeletePerson(db, 5, ui);
    DeletePerson(db, -1, ui);
    EXPECT_TRUE(ui.Log.empty());
    EXPECT_TRUE(empty.People.empty());
    EXPECT_EQ(db.People.size(), 5u);
    EXPECT_FALSE(empty.DataChanged || db.DataChanged);
}

TEST(Deletion, EventsUseTheirOwnQuestionCountAndFlag) {
    TimelineDatabase db;
    // Three default events, with only the last one named, so its move from index 2 to index 1 can
    // be seen.
    db.Events.resize(3);
    db.Events[2].Name = QStringLiteral("last");
    db.CurrentEvent = 1;
    // CurrentPerson is set to show that deleting an event leaves it alone.
    db.CurrentPerson = 1;
    db.SelectedEventCount = 3;
    ScriptedUserInterface ui;
    ui.Answers = {true};
    DeleteEvent(db, 1, ui);
    EXPECT_EQ(ui.Log.at(0).Text, QStringLiteral("Delete this event?"));
    EXPECT_EQ(ui.Log.at(0).Title, QStringLiteral("Delete"));
    ASSERT_EQ(db.Events.size(), 2u);
    EXPECT_EQ(db.Events[1].Name, QStringLiteral("last"));
    EXPECT_EQ(db.CurrentEvent, 0);
    EXPECT_EQ(db.CurrentPerson, 1);
    EXPECT_EQ(db.SelectedEventCount, 3);
    EXPECT_TRUE(db.DataChanged);
    EXPECT_TRUE(db.EventsChanged);
    EXPECT_FALSE(db.PeopleChanged);
}

}  // namespace
