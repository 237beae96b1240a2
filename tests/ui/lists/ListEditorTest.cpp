/*
 * Checks the dialog that edits the four category lists before any change reaches the data set.
 * Each test builds a small data set in which two selected people use faction 1 and occupation 3,
 * and one selected event uses nation 2 and group 1, so the editor has entries that are used and
 * entries that are not. The editor works on its own copies, read back through Edited(), and only
 * OK writes them into the database and marks what changed. Questions and messages go to a scripted
 * user interface, whose log records what was asked and whose queued answers reply in turn.
 */
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/TimelineDatabase.h"
#include "support/ModalWindows.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "ui/lists/ListEditor.h"
#include "ui/main/Main.h"
#include "ui/timeline/TimelineView.h"

// Lets Google Test print a QString in a failed expectation as quoted text instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Every entry of each list is included, so the use counts the editor shows cover all records; the
// selected counts are set by hand to agree with the three records marked Selected.
TimelineDatabase Sample() {
    TimelineDatabase db;
    db.DataLoaded = true;
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->IncludeEveryEntry();
    }
    db.Factions.Names[1] = QStringLiteral("Whigs");
    db.Occupations.Names[3] = QStringLiteral("Poet");
    db.Occupations.Values[3] = 42;
    db.Nations.Names[2] = QStringLiteral("Gaul");
    for (int i = 0; i < 2; ++i) {
        db.People.push_back(APerson(QStringLiteral("Poet %1").arg(i), 1800 + i, 1850)
                                .Faction(1)
                                .Occupation(3)
                                .Selected());
    }
    // The second nation slot is 0, so only entry 2 of the nations is used, which gives the "1
    // event" that the first test expects.
    db.Events.push_back(AnEvent(QString(), 1815, 1815).Nations(2, 0).Group(1).Selected());
    db.SelectedPeopleCount = 2;
    db.SelectedEventCount = 1;
    return db;
}

// Entries are numbered from 1 while table rows start at 0, so entry 3 is row 2.
QTableWidgetItem* Cell(const ListEditor& editor, CategoryKind kind, int entry, int column) {
    return editor.Table(kind)->item(entry - 1, column);
}

// Setting the item's text makes the editor react as it would to a typed change; the tests read its
// checks and questions right after.
void Edit(ListEditor& editor, CategoryKind kind, int entry, int column, const QString& text) {
    Cell(editor, kind, entry, column)->setText(text);
}

TEST(ListEditorTest, ShowsEveryEntryWithTheRecordsUsingIt) {
    TimelineDatabase db = Sample();
    ScriptedUserInterface ui;
    ListEditor editor(db, ui);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Lists"));
    for (const CategoryKind kind : AllCategoryKinds) {
        // Every list has 20 rows, whether its entries are named or not.
        EXPECT_EQ(editor.Table(kind)->rowCount(), 20);
    }
    using C = ListEditor::Column;
    const auto occupations = CategoryKind::Occupations;
    EXPECT_EQ(Cell(editor, occupations, 3, C::NumberColumn)->text(), QStringLiteral("3"));
    EXPECT_EQ(Cell(editor, occupations, 3, C::NameColumn)->text(), QStringLiteral("Poet"));
    EXPECT_EQ(Cell(editor, occupations, 3, C::ValueColumn)->text(), QStringLiteral("42"));
    // The uses column counts the records that use the entry: occupation 3 is held by both people,
    // and entry 4 by none.
    EXPECT_EQ(Cell(editor, occupations, 3, C::UsesColumn)->text(), QStringLiteral("2 people"));
    EXPECT_EQ(Cell(editor, occupations, 4, C::UsesColumn)->text(), QStringLiteral("0 people"));
    EXPECT_EQ(Cell(editor, CategoryKind::Nations, 2, C::UsesColumn)->text(),
              QStringLiteral("1 event"));
    // Number and count are not for editing.
    EXPECT_FALSE(Cell(editor, occupations, 3, C::NumberColumn)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Cell(editor, occupations, 3, C::UsesColumn)->flags() & Qt::ItemIsEditable);
}

TEST(ListEditorTest, RefusesWhatTheFileCannotHoldAndAsksBeforeChangingAUsedEntry) {
    TimelineDatabase db = Sample();
    ScriptedUserInterface ui;
    ListEditor editor(db, ui);
    using C = ListEditor::Column;
    const auto occupations = CategoryKind::Occupations;

    // Each refused edit reports one message under the editor's title, asks nothing, and leaves the
    // cell showing the old text again.
    const struct {
        const char* name;
        QString text;
        int column;
        QString shownAfter;
    } refused[] = {
        {"two lines", QStringLiteral("Poet\nLaureate"), C::NameColumn, QStringLiteral("Poet")},
        {"outside the code page", QStringLiteral("Po\u03a9t"), C::NameColumn,
         QStringLiteral("Poet")},
        {"value not a number", QStringLiteral("lots"), C::ValueColumn, QStringLiteral("42")},
        {"value too large", QStringLiteral("40000"), C::ValueColumn, QStringLiteral("42")},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // The log is cleared for each case, so the single message counted is the one this edit
        // caused.
        ui.Log.clear();
        Edit(editor, occupations, 3, r.column, r.text);
        ASSERT_EQ(ui.Messages().size(), 1);
        EXPECT_EQ(ui.Log.front().Title, QStringLiteral("Lists"));
        EXPECT_TRUE(ui.Questions().isEmpty());
        EXPECT_EQ(Cell(editor, occupations, 3, r.column)->text(), r.shownAfter);
    }
    // After all refusals, the edited occupations still equal the originals; Edited()[1] is the
    // occupations copy.
    EXPECT_EQ(editor.Edited()[1], db.Occupations);

    // A used entry: the count comes first, and No keeps the name.
    ui.Log.clear();
    // Three answers, used in the order asked: No to clearing Poet, Yes to renaming it Bard, and
    // Yes to clearing Bard.
    ui.Answers = {false, true, true};
    Edit(editor, occupations, 3, C::NameColumn, QString());
    EXPECT_EQ(Cell(editor, occupations, 3, C::NameColumn)->text(), QStringLiteral("Poet"));
    Edit(editor, occupations, 3, C::NameColumn, QStringLiteral("Bard"));
    Edit(editor, occupations, 3, C::NameColumn, QString());
    // Each question gives the number of records and the entry's current name, so the third
    // question asks about Bard, the name accepted just before.
    EXPECT_EQ(ui.Questions(),
              QStringList({QStringLiteral("2 people use Poet. Clear the name?"),
                           QStringLiteral("2 people use Poet. Change the name to Bard?"),
                           QStringLiteral("2 people use Bard. Clear the name?")}));
    EXPECT_EQ(editor.Edited()[1].Names[3], QString());

    // An entry nobody uses changes without a question; a value too.
    ui.Log.clear();
    // Entry 4 has no users, so neither its name nor its value asks anything, and these characters
    // are accepted here, unlike the case refused above.
    Edit(editor, occupations, 4, C::NameColumn, QStringLiteral("Caf\u00e9 \u20ac"));
    // Spaces around a value are trimmed, and the cell then shows the number as stored, "-12".
    Edit(editor, occupations, 4, C::ValueColumn, QStringLiteral(" -12 "));
    EXPECT_TRUE(ui.Log.empty());
    EXPECT_EQ(editor.Edited()[1].Names[4], QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_EQ(editor.Edited()[1].Values[4], -12);
    EXPECT_EQ(Cell(editor, occupations, 4, C::ValueColumn)->text(), QStringLiteral("-12"));
    EXPECT_EQ(db.Occupations.Names[3], QStringLiteral("Poet"));  // nothing applied yet
}

// The same two edits end in three ways. Only OK writes them back; Cancel and closing the window by
// its frame leave the data set equal to the copy taken before.
TEST(ListEditorTest, OkAppliesWhileCancelAndTheFrameChangeNothing) {
    using C = ListEditor::Column;
    enum Ending { Ok, Cancel, Frame };
    for (const Ending ending : {Ok, Cancel, Frame}) {
        SCOPED_TRACE(static_cast<int>(ending));
        TimelineDatabase db = Sample();
        const TimelineDatabase before = db;
        ScriptedUserInterface ui;
        // One Yes, for renaming nation 2, which an event uses; group 9 has no users and asks
        // nothing.
        ui.Answers = {true};
        ListEditor editor(db, ui);
        // The window is shown first, so isVisible afterwards tells whether each ending closed it.
        editor.show();
        Edit(editor, CategoryKind::Nations, 2, C::NameColumn, QStringLiteral("Francia"));
        Edit(editor, CategoryKind::Groups, 9, C::ValueColumn, QStringLiteral("5"));
        switch (ending) {
            case Ok:
                editor.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                break;
            case Cancel:
                editor.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                break;
            case Frame:
                editor.close();
                break;
        }
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.Applied(), ending == Ok);
        if (ending == Ok) {
            EXPECT_EQ(db.Nations.Names[2], QStringLiteral("Francia"));
            EXPECT_EQ(db.Groups.Values[9], 5);
            // Renaming an entry that an event uses marks the events changed, not the people. The
            // event records themselves stay equal, since only the list's name changed.
            EXPECT_TRUE(db.DataChanged);
            EXPECT_TRUE(db.EventsChanged);
            EXPECT_FALSE(db.PeopleChanged);
            EXPECT_EQ(db.Events, before.Events);
        } else {
            EXPECT_EQ(db.Nations, before.Nations);
            EXPECT_EQ(db.Groups, before.Groups);
            EXPECT_FALSE(db.DataChanged || db.EventsChanged);
        }
    }
}

// Runs the editor from the Files menu of the main window while a timeline is open, to see that OK
// rebuilds the views from the data.
TEST(ListEditorTest, OkFromTheFilesMenuRebuildsTheOpenTimelines) {
    QTemporaryDir dir;
    // Points the configuration folder into the temporary folder, so the window's settings are
    // written there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("c"))));
    TimelineDatabase db = Sample();
    ScriptedUserInterface ui;
    Main window(db, ui, dir.path());
    window.EnableDataCommands();
    window.findChild<QAction*>(QStringLiteral("mnudisplay"))->trigger();
    auto* people = window.findChild<TimelineView*>(QStringLiteral("Ptime"));
    ASSERT_NE(people, nullptr);
    const QString shown = people->Text();

    // The view is stale: a record moved without the view being told.
    db.People[0].Year1 = 1830;
    ui.Answers = {true};
    // The editor is modal, so the watcher acts on it while it is open. Row 2 is occupation 3,
    // Poet, and accept() ends the editor as OK does.
    ModalWatcher watcher([](QWidget* modal) {
        auto* editor = qobject_cast<ListEditor*>(modal);
        ASSERT_NE(editor, nullptr) << modal->metaObject()->className();
        editor->Table(CategoryKind::Occupations)
            ->item(2, ListEditor::NameColumn)
            ->setText(QStringLiteral("Bard"));
        editor->accept();
    });
    window.findChild<QAction*>(QStringLiteral("mnulists"))->trigger();
    EXPECT_EQ(watcher.Seen, 1);

    EXPECT_EQ(db.Occupations.Names[3], QStringLiteral("Bard"));
    EXPECT_TRUE(db.DataChanged);
    EXPECT_FALSE(db.PeopleChanged);  // the view is rebuilt already
    // The text differs because the rebuild also picked up the first person's moved year.
    EXPECT_NE(people->Text(), shown);
    EXPECT_EQ(ui.Questions(),
              QStringList({QStringLiteral("2 people use Poet. Change the name to Bard?")}));
}

}  // namespace
