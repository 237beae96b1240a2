// The Contemporaries window offscreen, and opening it from the entry windows.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "support/ModalWindows.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "ui/entry/ContemporariesWindow.h"
#include "ui/entry/EntryWindow.h"

namespace {

TimelineDatabase SmallDataSet() {
    const PersonBuilder shown = APerson().Faction(1).Occupation(1).Selected();
    const EventBuilder happened = AnEvent().Group(1).Nations(1, 1).Selected();
    return DatabaseWith(
        {shown.Named("Ada").Years(1600, 1650), shown.Named("Bram").Years(1650, 1700),
         shown.Named("Cato").Years(1610, 1620), shown.Named("Dov").Years(1660, 1640),
         APerson("Gil", 1620, 1630)},
        {happened.Named("Siege").Years(1645, 1645), happened.Named("Pact").Years(1640, 1660),
         happened.Named("Raid").Years(1500, 1800)});
}

// Every row of a table as shown: "Name year1 year2 from to years".
QStringList Rows(const QTableView* table) {
    QStringList rows;
    const QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            cells << model->index(r, c).data().toString();
        }
        rows << cells.join(u' ');
    }
    return rows;
}

void DoubleClickRow(QTableView* table, int row) {
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    // The view takes a double click on the row the press before it chose.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

TEST(ContemporariesWindow, TablesOfARecordSortAndCount) {
    TimelineDatabase db = SmallDataSet();
    ScriptedUserInterface ui;
    ContemporariesWindow window(db, ui, RecordKind::People, 0);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Contemporaries of Ada: 3 people, 3 events"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblSubject"))->text(),
              QStringLiteral("Ada (1600 \u2013 1650)"));
    // Longest overlap first, ties in file order; Gil is not selected.
    EXPECT_EQ(Rows(window.PeopleTable()),
              (QStringList{"Cato 1610 1620 1610 1620 11", "Dov 1660 1640 1640 1650 11",
                           "Bram 1650 1700 1650 1650 1"}));
    EXPECT_EQ(Rows(window.EventsTable()),
              (QStringList{"Raid 1500 1800 1600 1650 51", "Pact 1640 1660 1640 1650 11",
                           "Siege 1645 1645 1645 1645 1"}));

    // A click on a header sorts by that column, and back by Years: ties
    // stay in file order whichever way.
    QHeaderView* header = window.PeopleTable()->horizontalHeader();
    const auto sortBy = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    sortBy(0);
    EXPECT_EQ(Rows(window.PeopleTable()).join(u'|').remove(QRegularExpression(" [^|]*")),
              QStringLiteral("Bram|Cato|Dov"));
    const auto names = [&] {
        return Rows(window.PeopleTable()).join(u'|').remove(QRegularExpression(" [^|]*"));
    };
    sortBy(1);  // Date 1
    EXPECT_EQ(names(), QStringLiteral("Cato|Bram|Dov"));
    sortBy(5);
    EXPECT_EQ(names(), QStringLiteral("Bram|Cato|Dov"));
    sortBy(5);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(names(), QStringLiteral("Cato|Dov|Bram"));
}

TEST(ContemporariesWindow, AYearInFileOrder) {
    TimelineDatabase db = SmallDataSet();
    ScriptedUserInterface ui;
    ContemporariesWindow window(db, ui, 1650);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("In 1650: 3 people, 2 events"));
    EXPECT_EQ(Rows(window.PeopleTable()),
              (QStringList{"Ada 1600 1650 1650 1650 1", "Bram 1650 1700 1650 1650 1",
                           "Dov 1660 1640 1650 1650 1"}));
    EXPECT_EQ(Rows(window.EventsTable()),
              (QStringList{"Pact 1640 1660 1650 1650 1", "Raid 1500 1800 1650 1650 1"}));
    ContemporariesWindow empty(db, ui, 1400);
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("In 1400: 0 people, 0 events"));
    EXPECT_EQ(empty.PeopleTable()->model()->rowCount(), 0);
}

// A double click opens the record of the row as sorted on screen; what the
// entry window stored shows when it closes, and the record asked about is
// followed to where storing moved it.
TEST(ContemporariesWindow, DoubleClickOpensTheRecordAndFollowsWhatWasStored) {
    TimelineDatabase db = SmallDataSet();
    ScriptedUserInterface ui;
    ContemporariesWindow window(db, ui, RecordKind::People, 0);
    std::vector<std::pair<RecordKind, int>> opened;
    window.SetEntryWindow([&](RecordKind kind) {
        opened.push_back({kind, kind == RecordKind::People ? db.CurrentPerson : db.CurrentEvent});
        if (kind == RecordKind::People) {
            // Bram now starts before Ada: stored, he moves to the front.
            PersonRecord bram = db.People[1];
            bram.Year1 = 1590;
            db.People.erase(db.People.begin() + 1);
            db.People.insert(db.People.begin(), bram);
        }
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    DoubleClickRow(window.EventsTable(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(RecordKind::Events, 1));  // Pact

    DoubleClickRow(window.PeopleTable(), 2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], std::make_pair(RecordKind::People, 1));  // Bram
    EXPECT_EQ(window.SubjectIndex(), 1);
    EXPECT_EQ(Rows(window.PeopleTable()),
              (QStringList{"Bram 1590 1700 1600 1650 51", "Cato 1610 1620 1610 1620 11",
                           "Dov 1660 1640 1640 1650 11"}));
}

// The button beside the name offers to store the edits first, shows the
// window for the record on screen, and the entry window then shows that
// record again, wherever it went.
TEST(ContemporariesWindow, OpenedFromTheEntryWindow) {
    TimelineDatabase db = SmallDataSet();
    db.CurrentPerson = 2;  // Cato
    ScriptedUserInterface ui;
    ui.Answers = {true};
    EntryWindow entry(db, ui, PeopleEntryForm());
    entry.findChild<QLineEdit*>(QStringLiteral("date1"))->setText(QStringLiteral("1590"));
    QString title;
    ModalWatcher watcher([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("Contemporaries"));
        title = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    });
    entry.findChild<QPushButton*>(QStringLiteral("cmdContemporaries"))->click();
    EXPECT_EQ(watcher.Seen, 1);
    EXPECT_EQ(ui.Questions(), QStringList{QStringLiteral("Store changed data?")});
    // Stored with Date 1 1590, Cato is first in Date 1 order.
    EXPECT_EQ(db.People[0].Name, QStringLiteral("Cato"));
    EXPECT_EQ(db.CurrentPerson, 0);
    EXPECT_EQ(title, QStringLiteral("Contemporaries of Cato: 1 person, 1 event"));
    EXPECT_EQ(entry.findChild<QLineEdit*>(QStringLiteral("date1"))->text(), QStringLiteral("1590"));
    EXPECT_FALSE(entry.RecordChanged());

    // Cancel to the question opens nothing.
    entry.findChild<QLineEdit*>(QStringLiteral("date2"))->setText(QStringLiteral("1625"));
    ui.Answers = {UserInterface::Answer::Cancel};
    entry.findChild<QPushButton*>(QStringLiteral("cmdContemporaries"))->click();
    EXPECT_EQ(watcher.Seen, 1);
    EXPECT_TRUE(entry.RecordChanged());
}

}  // namespace
