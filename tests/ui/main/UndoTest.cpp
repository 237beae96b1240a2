// Undo and Redo from the keyboard: in the main window, in an entry window, the
// saved state and the history window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>

#include <gtest/gtest.h>

#include <memory>

#include "core/DataFile.h"
#include "core/DataSetChanges.h"
#include "core/DataSetEvents.h"
#include "core/TimelineDatabase.h"
#include "support/ModalWindows.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "ui/common/DataSetHistory.h"
#include "ui/entry/EntryWindow.h"
#include "ui/entry/EntryWindows.h"
#include "ui/main/Main.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Builds a data set of three selected people and one selected event, with no file behind it. Each
// of the four category lists includes every entry and calls entry 1 "First"; the category-box test
// renames that entry and expects "First" back after an undo.
TimelineDatabase ThreePeople() {
    TimelineDatabase db;
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->IncludeEveryEntry();
        list->Names[1] = QStringLiteral("First");
    }
    // Because person is const, each Named(...).Years(...) chain starts from the same faction 1,
    // occupation 1 and selected flag, so the three people differ only in name and years.
    const PersonBuilder person = APerson().Faction(1).Occupation(1).Selected();
    db.People = {person.Named(QStringLiteral("Isaac Newton")).Years(1643, 1727),
                 person.Named(QStringLiteral("Ada Lovelace")).Years(1815, 1852),
                 person.Named(QStringLiteral("Marie Curie")).Years(1867, 1934)};
    // The selected counts are set by hand to match the Selected() builders. The new-record test
    // checks that SelectedPeopleCount is back at 3 after an undo.
    db.SelectedPeopleCount = 3;
    db.Events = {AnEvent("Congress", 1815, 1815).Group(1).Nations(1, 1).Selected()};
    db.SelectedEventCount = 1;
    return db;
}

// Sends the keys to the focused widget when it belongs to this window, and otherwise to the window
// itself. With focus in a text box, Ctrl+Z reaches that box's own undo first; with focus elsewhere
// or nowhere, it still reaches the window's shortcuts.
void PressKeys(QWidget* window, QKeyCombination keys) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == window ? target : window, keys.key(),
                    keys.keyboardModifiers());
}

// Each test writes ThreePeople to a .vd1 file in a fresh temporary folder, opens it in a Main
// window and waits until the window is active, so key clicks reach its shortcuts.
class MainUndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The config folder is set before Main is built, so the settings of one test, such as
        // recent files, never reach another.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        file = m_dir.filePath(QStringLiteral("three.vd1"));
        ASSERT_TRUE(WriteBytes(file, EncodeDataFile(ThreePeople()).Bytes));
        window = std::make_unique<Main>(db, ui, m_dir.path());
        window->OpenNamedFile(file);
        ASSERT_TRUE(db.DataLoaded);
        // The log is cleared after the load, so later Questions() checks see only what the test
        // itself caused.
        ui.Log.clear();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QAction* Item(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Stores a new description of the person shown in the People Entry window.
    void StoreDescription(const QString& text) {
        // Answers yes to the one question the store asks. The entry test shows it as "Store
        // changed data?".
        ui.Answers = {true};
        // The watcher runs while trigger() below is still open on the modal People Entry window.
        // It types the description, clicks OK and counts the window in Seen.
        ModalWatcher watcher([&](QWidget* modal) {
            modal->findChild<QPlainTextEdit*>(QStringLiteral("desc"))->setPlainText(text);
            modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        Item("mnupeople")->trigger();
        EXPECT_EQ(watcher.Seen, 1);
        // The main window takes the keyboard back once the entry window is gone.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TimelineDatabase db;
    ScriptedUserInterface ui;
    std::unique_ptr<Main> window;
    QString file;

private:
    QTemporaryDir m_dir;
};

TEST_F(MainUndoTest, CtrlZTakesBackAStoreAndCtrlYMakesItAgain) {
    EXPECT_FALSE(Item("mnuundo")->isEnabled());
    StoreDescription(QStringLiteral("Physicist"));
    ASSERT_EQ(db.People[0].DescriptionFirst, QStringLiteral("Physicist"));
    EXPECT_TRUE(db.DataChanged);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(Item("mnuundo")->text(), QStringLiteral("&Undo Store Isaac Newton"));

    // Undoing the only store brings back the data set as the file holds it, so both the changed
    // flag and the window's modified mark clear.
    PressKeys(window.get(), QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(db.People[0].DescriptionFirst, QString());
    EXPECT_FALSE(db.DataChanged) << "back at the file as opened";
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Item("mnuredo")->text(), QStringLiteral("&Redo Store Isaac Newton"));

    PressKeys(window.get(), QKeyCombination(Qt::CTRL, Qt::Key_Y));
    EXPECT_EQ(db.People[0].DescriptionFirst, QStringLiteral("Physicist"));
    EXPECT_TRUE(window->isWindowModified());
    PressKeys(window.get(), QKeyCombination(Qt::CTRL, Qt::Key_Z));
    // Ctrl+Shift+Z also redoes: after the Ctrl+Z just before it, the description is "Physicist"
    // again.
    PressKeys(window.get(), QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z));
    EXPECT_EQ(db.People[0].DescriptionFirst, QStringLiteral("Physicist"));
    EXPECT_TRUE(db.PeopleChanged) << "the timeline builds its text again at the next click";
}

// Saving marks the state the file holds: undoing back to it clears the mark
// and Exit asks nothing; undoing past it marks the data set changed again.
TEST_F(MainUndoTest, SavingMarksTheCleanStateAndExitAsksNothingThere) {
    DataSetHistory& history = window->History();
    // Removing index 2 (Marie Curie) and saving makes this two-person set the clean state of the
    // history.
    history.Record(RemovePerson(db, 2));
    ui.Answers = {true};
    ui.SaveFiles = {file};
    Item("mnusave")->trigger();
    ASSERT_FALSE(db.DataChanged);
    const QByteArray saved = ReadBytes(file);

    // This removes Isaac Newton, the new index 0. The first Undo returns to the saved bytes; the
    // second goes before the save, so the data differs from the file even though it matches the
    // set as opened.
    history.Record(RemovePerson(db, 0));
    EXPECT_TRUE(db.DataChanged);
    history.Undo();
    EXPECT_FALSE(db.DataChanged);
    EXPECT_EQ(EncodeDataFile(db).Bytes, saved);
    history.Undo();
    EXPECT_TRUE(db.DataChanged) << "the file does not hold the set as opened";
    EXPECT_EQ(db.PeopleCount(), 3);
    history.Redo();
    EXPECT_FALSE(db.DataChanged);
    EXPECT_FALSE(window->isWindowModified());

    ui.Log.clear();
    // Shutdown returns true and asks no question, because the Redo above left the history at its
    // saved state.
    EXPECT_TRUE(window->Shutdown());
    EXPECT_TRUE(ui.Questions().isEmpty()) << ui.Questions().join(u'|').toStdString();
}

TEST_F(MainUndoTest, OpenAndNewStartAnEmptyHistory) {
    window->History().Record(RemovePerson(db, 0));
    ASSERT_TRUE(Item("mnuundo")->isEnabled());
    // Answers no to the save question that the unsaved deletion raises. The file is then opened
    // again with all three people and an empty history.
    ui.Answers = {false};  // do not save
    window->OpenNamedFile(file);
    EXPECT_FALSE(Item("mnuundo")->isEnabled());
    EXPECT_EQ(db.PeopleCount(), 3);

    window->History().Record(RemovePerson(db, 0));
    ui.Answers = {false};
    // NewDataSet asks the same question, answered no, and clears both undo and redo.
    window->NewDataSet();
    EXPECT_FALSE(Item("mnuundo")->isEnabled());
    EXPECT_FALSE(Item("mnuredo")->isEnabled());
}

// The history window lists every change; choosing a line goes back to it.
TEST_F(MainUndoTest, TheHistoryWindowListsTheChangesAndGoesBackToOne) {
    DataSetHistory& history = window->History();
    history.Record(RemovePerson(db, 2));
    history.Record(RemovePerson(db, 0));
    Item("mnuhistory")->trigger();
    auto* list = window->findChild<QUndoView*>(QStringLiteral("lstHistory"));
    ASSERT_NE(list, nullptr);
    // Row 0 is the starting state, and rows 1 and 2 are the two deletions in the order recorded.
    // Choosing row 0 undoes both. Choosing row 1 undoes only the Newton deletion, so Newton is
    // back at index 0 and Marie Curie is still gone.
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("Delete Marie Curie"));
    EXPECT_EQ(list->model()->index(2, 0).data().toString(), QStringLiteral("Delete Isaac Newton"));
    list->setCurrentIndex(list->model()->index(0, 0));
    EXPECT_EQ(db.PeopleCount(), 3);
    EXPECT_FALSE(db.DataChanged);
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(db.PeopleCount(), 2);
    EXPECT_EQ(db.People[0].Name, QStringLiteral("Isaac Newton"));
}

// A name is shown as it is: in the menu an ampersand underlines nothing.
TEST_F(MainUndoTest, AnAmpersandInANameIsNoMenuMnemonic) {
    db.People[1].Name = QStringLiteral("Smith & Sons");
    window->History().Record(RemovePerson(db, 1));
    // In the menu text the ampersand is doubled so that it is shown as written; the stack itself
    // keeps the name unchanged.
    EXPECT_EQ(Item("mnuundo")->text(), QStringLiteral("&Undo Delete Smith && Sons"));
    EXPECT_EQ(window->History().Stack().text(0), QStringLiteral("Delete Smith & Sons"));
}

// Opens a People entry window on a data set that has no file. Focus goes to the name box's line
// edit, so key clicks land in this window.
class EntryUndoTest : public ::testing::Test {
protected:
    void Open(int current) {
        db.CurrentPerson = current;
        window = std::make_unique<EntryWindow>(db, ui, PeopleEntryForm());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        NameBox()->lineEdit()->setFocus();
    }
    QComboBox* NameBox() { return window->findChild<QComboBox*>(QStringLiteral("Combo1")); }
    QPlainTextEdit* Desc() { return window->findChild<QPlainTextEdit*>(QStringLiteral("desc")); }
    void Press(QKeyCombination keys) { PressKeys(window.get(), keys); }

    TimelineDatabase db = ThreePeople();
    ScriptedUserInterface ui;
    std::unique_ptr<EntryWindow> window;
};

// Ctrl+Z takes back the typing in a box first, then the edits on screen,
// then the last store; the window then shows the record as it was.
TEST_F(EntryUndoTest, CtrlZGivesUpTypingThenEditsThenTakesBackTheStore) {
    Open(1);
    Desc()->setFocus();
    QTest::keyClicks(Desc(), QStringLiteral("Poet"));
    ui.Answers = {true};
    // With the yes answer, Next stores Ada Lovelace's edit as one history step and moves to Marie
    // Curie.
    window->NextClicked();  // stores Ada Lovelace, shows Marie Curie
    ASSERT_EQ(db.People[1].DescriptionFirst, QStringLiteral("Poet"));
    ASSERT_EQ(db.CurrentPerson, 2);
    EXPECT_EQ(window->UndoAction()->text(), QStringLiteral("Undo Store Ada Lovelace"));

    const QString shown = Desc()->toPlainText();
    Desc()->setFocus();
    QTest::keyClicks(Desc(), QStringLiteral("Chemist"));
    // Focus is in the description box, so this Ctrl+Z is the box's own text undo. Nothing stored
    // changes.
    Press(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(Desc()->toPlainText(), shown) << "the box's own typing goes first";
    EXPECT_EQ(db.People[1].DescriptionFirst, QStringLiteral("Poet"));

    QTest::keyClicks(Desc(), QStringLiteral("Chemist"));
    NameBox()->lineEdit()->setFocus();
    // With focus moved to the name box, Ctrl+Z reaches the window, which throws away the unstored
    // edits on screen and leaves RecordChanged false.
    Press(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(Desc()->toPlainText(), shown) << "then the edits on screen";
    EXPECT_FALSE(window->RecordChanged());
    EXPECT_EQ(db.People[1].DescriptionFirst, QStringLiteral("Poet"));

    // The third Ctrl+Z takes back the store. The window moves back to the stored record, index 1,
    // and shows it as it was before.
    Press(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(db.People[1].DescriptionFirst, QString()) << "then the store";
    EXPECT_EQ(db.CurrentPerson, 1);
    EXPECT_EQ(NameBox()->currentText(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(Desc()->toPlainText(), shown);

    Press(QKeyCombination(Qt::CTRL, Qt::Key_Y));
    EXPECT_EQ(db.People[1].DescriptionFirst, QStringLiteral("Poet"));
    EXPECT_TRUE(Desc()->toPlainText().startsWith(QStringLiteral("Poet")));
    // The store's question is the only one asked, so none of the undos or the redo asked anything.
    EXPECT_TRUE(ui.Questions() == QStringList{QStringLiteral("Store changed data?")});
}

// The window shows a record that an undo takes out of the data set: it moves
// to the record the undo points at, and a later store lands there.
TEST_F(EntryUndoTest, ARecordAnUndoRemovesIsNotStoredOver) {
    // Starts a new record from Marie Curie (index 2) and types over the selected name. Next stores
    // it as the fourth person, at index 3.
    Open(2);
    window->NewClicked();
    NameBox()->lineEdit()->setFocus();
    NameBox()->lineEdit()->selectAll();
    QTest::keyClicks(NameBox()->lineEdit(), QStringLiteral("Lise Meitner"));
    ui.Answers = {true};
    window->NextClicked();
    ASSERT_EQ(db.PeopleCount(), 4);
    ASSERT_EQ(db.CurrentPerson, 3);
    ASSERT_EQ(NameBox()->currentText(), QStringLiteral("Lise Meitner"));

    // Undoing the new record takes it out. The window falls back to index 2 as an existing,
    // unchanged record, so the OK below stores over Marie Curie and adds nothing.
    Press(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(db.PeopleCount(), 3);
    EXPECT_EQ(db.SelectedPeopleCount, 3);
    EXPECT_EQ(db.CurrentPerson, 2);
    EXPECT_EQ(NameBox()->currentText(), QStringLiteral("Marie Curie"));
    EXPECT_FALSE(window->RecordChanged());
    EXPECT_FALSE(window->RecordIsNew());

    Desc()->setPlainText(QStringLiteral("Physicist"));
    ui.Answers = {true};
    window->OKClicked();
    ASSERT_EQ(db.PeopleCount(), 3);
    EXPECT_EQ(db.People[2].Name, QStringLiteral("Marie Curie"));
    EXPECT_EQ(db.People[2].DescriptionFirst, QStringLiteral("Physicist"));
}

// An entry window open on a shared history takes back a list edit made
// before it opened: its category boxes offer the names as they were again.
TEST_F(EntryUndoTest, TheCategoryBoxesFollowAListEditTakenBack) {
    // The test builds its own history and hands it to the window, so the window can undo a
    // Factions rename recorded before it opened.
    DataSetEvents events;
    DataSetHistory history(db, events);
    CategoryLists lists = ListsOf(db);
    lists[0].Names[1] = QStringLiteral("Renamed");
    history.Record(ReplaceListEntries(db, lists));
    db.CurrentPerson = 0;
    window = std::make_unique<EntryWindow>(db, ui, PeopleEntryForm(), nullptr, &history);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* faction = window->findChild<QComboBox*>(QStringLiteral("cboFaction"));
    // The faction box begins at list entry 1, so its item 0 shows the renamed entry.
    ASSERT_EQ(faction->itemText(0), QStringLiteral("Renamed"));
    EXPECT_EQ(window->UndoAction()->text(), QStringLiteral("Undo Edit Factions"));

    NameBox()->lineEdit()->setFocus();
    // Undoing the rename brings back "First" in the list, and the open box follows it, keeping the
    // person's faction selected.
    Press(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(db.Factions.Names[1], QStringLiteral("First"));
    EXPECT_EQ(faction->itemText(0), QStringLiteral("First"));
    EXPECT_EQ(faction->currentText(), QStringLiteral("First"));
}

// A deletion goes on the history too: Ctrl+Z brings the record back and shows it.
TEST_F(EntryUndoTest, CtrlZBringsBackADeletedRecord) {
    Open(1);
    ui.Answers = {true};
    // With the yes answer, Delete removes Ada Lovelace as one history step. Undo puts her back at
    // index 1 and shows her again.
    window->DeleteClicked();
    ASSERT_EQ(db.PeopleCount(), 2);
    EXPECT_EQ(window->UndoAction()->text(), QStringLiteral("Undo Delete Ada Lovelace"));
    Press(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    ASSERT_EQ(db.PeopleCount(), 3);
    EXPECT_EQ(db.CurrentPerson, 1);
    EXPECT_EQ(NameBox()->currentText(), QStringLiteral("Ada Lovelace"));
}

}  // namespace
