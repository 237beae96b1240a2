/*
 * Tests the people and events selection windows over LoadedDataSet with its date range computed.
 * The match count label follows ticks, spans and the rule as the user edits. Year boxes clamp when
 * left. OK writes the choice into db and rebuilds open views through DataSetHistory. Cancel or the
 * window frame leave db exactly as a Snapshot recorded it, and an empty span disables OK. Select()
 * runs a window modally, so the tests drive it from a ModalWatcher action that runs inside that
 * modal loop.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "core/DataSetEvents.h"
#include "support/ModalWindows.h"
#include "support/ScriptedUserInterface.h"
#include "timeline/DateRange.h"
#include "timeline/SelectionTestData.h"
#include "ui/common/DataSetHistory.h"
#include "ui/timeline/SelectionWindows.h"
#include "ui/timeline/TimelineView.h"

namespace {

template <typename T>
T* Child(QWidget* window, const char* name) {
    // A missing child is reported by name with EXPECT rather than ASSERT, and the result is
    // returned either way.
    T* child = window->findChild<T*>(QLatin1StringView(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QString CountText(QWidget* window) {
    // Holds either "N of M people match", "N of M events match" or the message for an empty span.
    return Child<QLabel>(window, "LabelCount")->text();
}

void Click(QWidget* window, const char* button) {
    // A mouse click on the button, so it takes the same path as a user's click.
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
}

// What a selection may change, to see that nothing did.
struct Snapshot {
    std::vector<PersonRecord> People;
    std::vector<EventRecord> Events;
    SelectionChoice Choice;
    int SelectedPeople, SelectedEvents, RangeStart, RangeEnd;
    // Copies the records, the current choice, the selected counts and the range when constructed,
    // so later changes to db do not affect it.
    explicit Snapshot(const TimelineDatabase& db)
        : People(db.People),
          Events(db.Events),
          Choice(CurrentChoice(db)),
          SelectedPeople(db.SelectedPeopleCount),
          SelectedEvents(db.SelectedEventCount),
          RangeStart(db.RangeStart),
          RangeEnd(db.RangeEnd) {}
    bool operator==(const Snapshot& o) const {
        // SelectionChoice is compared member by member here, with every part a selection may set.
        return People == o.People && Events == o.Events && Choice.Factions == o.Choice.Factions &&
               Choice.Occupations == o.Choice.Occupations && Choice.Groups == o.Choice.Groups &&
               Choice.Nations == o.Choice.Nations && Choice.FilterStart == o.Choice.FilterStart &&
               Choice.FilterEnd == o.Choice.FilterEnd && Choice.Rule == o.Choice.Rule &&
               SelectedPeople == o.SelectedPeople && SelectedEvents == o.SelectedEvents &&
               RangeStart == o.RangeStart && RangeEnd == o.RangeEnd;
    }
};

class SelectionWindowsTest : public ::testing::Test {
protected:
    // The db member is initialised before this body runs, so the range is computed on the loaded
    // data set.
    SelectionWindowsTest() { ComputeDateRange(db); }
    TimelineDatabase db = LoadedDataSet();
    ScriptedUserInterface ui;
};

TEST_F(SelectionWindowsTest, PeopleWindowCountsWhileTheUserClicks) {
    class pselect window(db);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QListWidget* factions = Child<QListWidget>(&window, "ListFactions");
    QListWidget* occupations = Child<QListWidget>(&window, "ListOccupations");
    // Occupations end with a row for people without one; factions have none, as
    // a faction below 1 counts as faction 1.
    ASSERT_EQ(factions->count(), 20);
    // 20 occupations plus a final "(none)" row, unchecked at first.
    ASSERT_EQ(occupations->count(), 21);
    EXPECT_EQ(occupations->item(20)->text().trimmed(), QStringLiteral("(none)"));
    EXPECT_EQ(occupations->item(20)->checkState(), Qt::Unchecked);
    // Each row is the category number right-aligned in two characters, two spaces, then the name;
    // an unnamed entry shows "(blank)".
    EXPECT_EQ(factions->item(0)->text(), QStringLiteral(" 1  Crown"));
    EXPECT_EQ(factions->item(3)->text(), QStringLiteral(" 4  (blank)"));
    EXPECT_EQ(factions->item(19)->text(), QStringLiteral("20  (blank)"));
    EXPECT_EQ(factions->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(Child<QLineEdit>(&window, "TextFrom")->text(), QStringLiteral("1500"));
    EXPECT_EQ(Child<QLineEdit>(&window, "TextTo")->text(), QStringLiteral("1720"));
    EXPECT_TRUE(Child<QRadioButton>(&window, "OptWholly")->isChecked());
    // 5 of 6 because Fen has no occupation and "(none)" starts unchecked, as the checks below
    // confirm.
    EXPECT_EQ(CountText(&window), QStringLiteral("5 of 6 people match"));

    // With no faction ticked, no one matches.
    Click(&window, "cmdNoneFactions");
    EXPECT_EQ(CountText(&window), QStringLiteral("0 of 6 people match"));
    // A blank entry is still an entry: Dov belongs to it.
    factions->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(CountText(&window), QStringLiteral("1 of 6 people match"));
    Click(&window, "cmdAllFactions");
    Click(&window, "cmdNoneOccupations");
    EXPECT_EQ(CountText(&window), QStringLiteral("0 of 6 people match"));
    Click(&window, "cmdAllOccupations");
    // Fen has no occupation: "(none)" is not among All.
    EXPECT_EQ(CountText(&window), QStringLiteral("5 of 6 people match"));
    // Ticking "(none)" adds Fen and gives 6 of 6.
    occupations->item(20)->setCheckState(Qt::Checked);
    EXPECT_EQ(CountText(&window), QStringLiteral("6 of 6 people match"));
    Click(&window, "cmdNoneOccupations");
    EXPECT_EQ(CountText(&window), QStringLiteral("1 of 6 people match"));  // Fen
    Click(&window, "cmdAllOccupations");
    // Puts the occupations back to all but "(none)" before the span checks.
    occupations->item(20)->setCheckState(Qt::Unchecked);

    // The span counts as the user types; the rule decides how a record must lie in it.
    QLineEdit* from = Child<QLineEdit>(&window, "TextFrom");
    QLineEdit* to = Child<QLineEdit>(&window, "TextTo");
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("1620"));
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("1660"));
    // The same span gives 1 match under OptWholly and 3 under OptAnyTime, so the rule alone
    // decides the difference.
    EXPECT_EQ(CountText(&window), QStringLiteral("1 of 6 people match"));  // Dov
    Child<QRadioButton>(&window, "OptAnyTime")->click();
    EXPECT_EQ(CountText(&window), QStringLiteral("3 of 6 people match"));  // Ada, Bram, Dov
    // Nothing changes before OK.
    EXPECT_EQ(db.FilterStart, 1500);
    EXPECT_EQ(db.SelectedPeopleCount, 5);
}

TEST_F(SelectionWindowsTest, LeavingAYearBoxKeepsItsNumberWithinTheEditorsYears) {
    class eselect window(db);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* from = Child<QLineEdit>(&window, "TextFrom");
    QLineEdit* to = Child<QLineEdit>(&window, "TextTo");
    struct Case {
        const char* typed;
        const char* left;
        int year;
    };
    // 99999 and -40000 are cut to 10000 and -20000. " 1650.5 and more" is shown as 1650.5 but
    // counts as year 1650. "abc" becomes 0.
    const Case cases[] = {{"99999", "10000", 10000},
                          {"-40000", "-20000", -20000},
                          {" 1650.5 and more", "1650.5", 1650},
                          {"abc", "0", 0}};
    for (const Case& c : cases) {
        // Tab focus reasons make the later focus change count as leaving the box.
        to->setFocus(Qt::TabFocusReason);
        to->selectAll();
        QTest::keyClicks(to, QString::fromLatin1(c.typed));
        // Choice() already holds the clamped year while the text is still as typed, before the box
        // is left.
        EXPECT_EQ(window.Choice().FilterEnd, c.year) << c.typed;
        from->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(to->text(), QString::fromLatin1(c.left)) << c.typed;
        EXPECT_EQ(window.Choice().FilterEnd, c.year) << c.typed;
    }
    // A box left untouched keeps a year beyond the editors' range exactly.
    db.FilterStart = -25000;
    class eselect again(db);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    QLineEdit* untouched = Child<QLineEdit>(&again, "TextFrom");
    untouched->setFocus(Qt::TabFocusReason);
    Child<QLineEdit>(&again, "TextTo")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(untouched->text(), QStringLiteral("-25000"));
    EXPECT_EQ(again.Choice().FilterStart, -25000);
}

TEST_F(SelectionWindowsTest, OkAppliesTheChoiceAndRebuildsEveryOpenView) {
    // The views hear of the choice through the data set's events.
    DataSetEvents notices;
    // Views built with this history hear of the choice applied by OK and rebuild themselves.
    DataSetHistory history(db, notices);
    auto people = std::make_unique<Ptime>(db, ui, nullptr, &history);
    auto events = std::make_unique<Etime>(db, ui, nullptr, &history);
    people->Open();
    events->Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(events.get()));
    // Five selected people give four line breaks.
    EXPECT_EQ(people->Text().count(QStringLiteral("\r\n")), 4);
    // The events view is a snapshot: it shows Siege until it is built again.
    db.Events[0].Selected = false;
    --db.SelectedEventCount;

    QString shown;
    {
        // Ticks only faction 2 under OptAnyTime with From 1690, which leaves Bram as the single
        // match, then presses OK inside the modal loop.
        ModalWatcher watcher([&shown](QWidget* modal) {
            shown = modal->objectName() + QLatin1Char(':') + modal->windowTitle();
            Click(modal, "cmdNoneFactions");
            Child<QListWidget>(modal, "ListFactions")->item(1)->setCheckState(Qt::Checked);
            Child<QRadioButton>(modal, "OptAnyTime")->click();
            QLineEdit* from = Child<QLineEdit>(modal, "TextFrom");
            from->selectAll();
            QTest::keyClicks(from, QStringLiteral("1690"));
            EXPECT_EQ(CountText(modal), QStringLiteral("1 of 6 people match"));
            Click(modal, "cmdOK");
        });
        people->Select();
        // Checked while the watcher still exists, to see that exactly one modal window came up.
        EXPECT_EQ(watcher.Seen, 1);
    }
    EXPECT_EQ(shown, QStringLiteral("pselect:People Selection"));
    EXPECT_EQ(db.SelectedPeopleCount, 1);
    EXPECT_TRUE(db.People[1].Selected);  // Bram, of the Church, lived on to 1700
    // Included is indexed by category number: faction 1 is excluded because only the second row
    // was ticked.
    EXPECT_FALSE(db.Factions.Included[1]);
    EXPECT_EQ(db.FilterStart, 1690);
    // To was not edited, so FilterEnd keeps 1720.
    EXPECT_EQ(db.FilterEnd, 1720);
    EXPECT_EQ(db.FilterRule, SpanRule::AnyTimeWithin);
    EXPECT_EQ(db.RangeStart, 1490);  // Raid, 1500 .. 1700, is still selected
    EXPECT_EQ(db.RangeEnd, 1710);
    // Both views must equal a fresh build from the changed db; the events text loses Siege because
    // its Selected flag was cleared.
    EXPECT_EQ(people->Text(), BuildTimelineText(db, RecordKind::People).Text);
    EXPECT_EQ(events->Text(), BuildTimelineText(db, RecordKind::Events).Text);
    EXPECT_FALSE(events->Text().contains(QStringLiteral("Siege")));

    // The window opens again on what was chosen.
    {
        // A second run shows the saved choice, then Cancel leaves everything as it is.
        ModalWatcher watcher([](QWidget* modal) {
            EXPECT_TRUE(Child<QRadioButton>(modal, "OptAnyTime")->isChecked());
            EXPECT_EQ(Child<QLineEdit>(modal, "TextFrom")->text(), QStringLiteral("1690"));
            EXPECT_EQ(Child<QListWidget>(modal, "ListFactions")->item(0)->checkState(),
                      Qt::Unchecked);
            EXPECT_EQ(CountText(modal), QStringLiteral("1 of 6 people match"));
            // The events window runs its own selection with the same span.
            EXPECT_EQ(modal->objectName(), QStringLiteral("pselect"));
            Click(modal, "cmdCancel");
        });
        people->Select();
    }
    {
        // The events window applies the span 1690 to 1720 and OptAnyTime, so only Raid matches; OK
        // applies that choice.
        ModalWatcher watcher([](QWidget* modal) {
            EXPECT_EQ(CountText(modal), QStringLiteral("1 of 5 events match"));  // Raid
            Click(modal, "cmdOK");
        });
        events->Select();
    }
    EXPECT_EQ(db.SelectedEventCount, 1);
    EXPECT_EQ(events->Text(), BuildTimelineText(db, RecordKind::Events).Text);
    // One selected event gives no line break at all, as five people gave four above.
    EXPECT_EQ(events->Text().count(QStringLiteral("\r\n")), 0);
}

TEST_F(SelectionWindowsTest, CancelAndTheWindowFrameChangeNothing) {
    auto people = std::make_unique<Ptime>(db, ui);
    people->Open();
    const QString before = people->Text();
    const Snapshot unchanged(db);
    // The same edits are discarded once with Cancel and once by closing the window frame; db and
    // the view's text must match what they held before.
    for (bool frame : {false, true}) {
        ModalWatcher watcher([frame](QWidget* modal) {
            Click(modal, "cmdNoneOccupations");
            Child<QRadioButton>(modal, "OptAnyTime")->click();
            // No selectAll, so the 9 is added to the end of To's year.
            QTest::keyClicks(Child<QLineEdit>(modal, "TextTo"), QStringLiteral("9"));
            if (frame) {
                modal->close();
            } else {
                Click(modal, "cmdCancel");
            }
        });
        people->Select();
        EXPECT_EQ(watcher.Seen, 1);
        EXPECT_TRUE(Snapshot(db) == unchanged) << frame;
        EXPECT_EQ(people->Text(), before);
    }
}

TEST_F(SelectionWindowsTest, EventsWindowChoosesGroupsAndNations) {
    // The window is never shown; its lists and count are still filled and kept up to date.
    class eselect window(db);
    QListWidget* groups = Child<QListWidget>(&window, "ListGroups");
    QListWidget* nations = Child<QListWidget>(&window, "ListNations");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Events Selection"));
    EXPECT_EQ(groups->item(1)->text(), QStringLiteral(" 2  Treaty"));
    EXPECT_EQ(CountText(&window), QStringLiteral("3 of 5 events match"));
    Click(&window, "cmdNoneNations");
    EXPECT_EQ(CountText(&window), QStringLiteral("0 of 5 events match"));
    // One nation of the two is enough.
    nations->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(CountText(&window), QStringLiteral("1 of 5 events match"));  // Pact
    // Unticking group 2 drops Pact, the only match left.
    groups->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(CountText(&window), QStringLiteral("0 of 5 events match"));
    Click(&window, "cmdAllGroups");
    Click(&window, "cmdAllNations");
    // All groups and every nation but the first give Pact and Raid.
    nations->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(CountText(&window), QStringLiteral("2 of 5 events match"));  // Pact, Raid
    // accept writes the choice into db directly, without a view.
    window.accept();
    EXPECT_EQ(db.SelectedEventCount, 2);
    EXPECT_FALSE(db.Events[0].Selected);
    // Nation 1 was unticked, so its Included entry is false.
    EXPECT_FALSE(db.Nations.Included[1]);
    EXPECT_EQ(db.SelectedPeopleCount, 5);  // the people keep theirs
}

// Records stored without a category can be found: "(none)" includes them, and
// the next window opens with it as it was left.
TEST_F(SelectionWindowsTest, NoneFindsTheRecordsWithoutACategory) {
    {
        class eselect window(db);
        QListWidget* groups = Child<QListWidget>(&window, "ListGroups");
        // 20 groups plus the "(none)" row at index 20, unchecked at first.
        ASSERT_EQ(groups->count(), 21);
        EXPECT_EQ(groups->item(20)->checkState(), Qt::Unchecked);
        Click(&window, "cmdNoneGroups");
        groups->item(20)->setCheckState(Qt::Checked);
        EXPECT_EQ(CountText(&window), QStringLiteral("1 of 5 events match"));  // Ghost
        window.accept();
    }
    // The "(none)" row is stored at Included[0], since categories are numbered from 1.
    EXPECT_TRUE(db.Groups.Included[0]);
    EXPECT_EQ(db.SelectedEventCount, 1);
    EXPECT_TRUE(db.Events[3].Selected);
    // A window built afterwards reads the stored choice, so "(none)" starts checked and group 1
    // unchecked.
    class eselect again(db);
    EXPECT_EQ(Child<QListWidget>(&again, "ListGroups")->item(20)->checkState(), Qt::Checked);
    EXPECT_EQ(Child<QListWidget>(&again, "ListGroups")->item(0)->checkState(), Qt::Unchecked);
}

// A span that ends before it starts is not taken silently: the window says so
// and OK waits until it holds a year. Both windows say the span is shared.
TEST_F(SelectionWindowsTest, AnEmptySpanIsNamedAndNotTaken) {
    class pselect window(db);
    window.show();
    const Snapshot unchanged(db);
    EXPECT_TRUE(
        Child<QLabel>(&window, "LabelSharedSpan")->text().contains(QStringLiteral("events")));
    QLineEdit* from = Child<QLineEdit>(&window, "TextFrom");
    QLineEdit* to = Child<QLineEdit>(&window, "TextTo");
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("2000"));
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("1000"));
    // The count label is replaced by the message while To comes before From.
    EXPECT_EQ(CountText(&window),
              QStringLiteral("From 2000 to 1000 holds no year: To must not be before From"));
    EXPECT_FALSE(Child<QPushButton>(&window, "cmdOK")->isEnabled());
    // Return does not close the window while OK is disabled, and db stays as the Snapshot recorded
    // it.
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Snapshot(db) == unchanged);

    // From and To both 2000 is a span of one year, so OK comes back even though nothing matches.
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("2000"));
    EXPECT_TRUE(Child<QPushButton>(&window, "cmdOK")->isEnabled());
    EXPECT_EQ(CountText(&window), QStringLiteral("0 of 6 people match"));
    class eselect events(db);
    EXPECT_NE(events.findChild<QLabel*>(QStringLiteral("LabelSharedSpan")), nullptr);
}

}  // namespace
