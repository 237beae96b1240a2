/*
 * Tests of the Import, Export and Export Web Page dialogs. Each Show…Dialog call gets a callback
 * that receives the dialog, sets its options and file box the way a user would, and returns the
 * result code. Sample builds a database with one selected event, Alesia in -52, filed under group
 * 1 "Wars" and nation 1 "Gaul". ScriptedUserInterface records the messages that the tests compare.
 * Files are written and read in a QTemporaryDir, which is removed when the test ends.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "ui/exchange/ExchangeDialog.h"

namespace {

// Each category list includes every entry, so no filter hides Alesia, and only slot 1 of Groups
// and Nations is named.
TimelineDatabase Sample() {
    TimelineDatabase db;
    db.DataLoaded = true;
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->IncludeEveryEntry();
    }
    db.Groups.Names[1] = QStringLiteral("Wars");
    db.Nations.Names[1] = QStringLiteral("Gaul");
    db.Events.push_back(
        AnEvent(QStringLiteral("Alesia"), -52, -52).Group(1).Nations(1, 0).Selected());
    db.SelectedEventCount = 1;
    // The filter span is just -52..-52, so Alesia is its only year.
    db.FilterStart = db.FilterEnd = -52;
    return db;
}

// The CSV names group "Wars", which slot 1 already holds, and a new nation "England", which goes
// into the next free slot, 2, after Gaul.
TEST(ExchangeDialog, ImportsWhatTheDialogNames) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("events.csv"));
    ASSERT_TRUE(WriteBytes(csv, "name,year1,group,nation1\r\nHastings,1066,Wars,England\r\n"));
    TimelineDatabase db = Sample();
    ScriptedUserInterface ui;
    const bool imported = ShowImportDialog(db, ui, nullptr, [&](ExchangeDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import"));
        EXPECT_FALSE(dialog.OkButton()->isEnabled());  // no file yet
        dialog.EventsOption()->setChecked(true);
        dialog.FileBox()->setText(csv);
        // Checking the events option and filling the file box is enough to enable OK.
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(imported);
    ASSERT_EQ(db.EventCount(), 2);
    EXPECT_EQ(db.Events[1].Name, QStringLiteral("Hastings"));
    EXPECT_EQ(db.Nations.Names[2], QStringLiteral("England"));
    EXPECT_EQ(db.SelectedEventCount, 2);  // the span widened to take it in
    EXPECT_TRUE(db.DataChanged);
    EXPECT_TRUE(db.EventsChanged);
    // The count in the message covers only the new row, not the event that was already there.
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Imported 1 event from ") +
                                         QDir::toNativeSeparators(csv)});
}

TEST(ExchangeDialog, CancelOrAFailedImportChangesNothing) {
    TimelineDatabase db = Sample();
    ScriptedUserInterface ui;
    EXPECT_FALSE(
        ShowImportDialog(db, ui, nullptr, [](ExchangeDialog&) { return int(QDialog::Rejected); }));
    EXPECT_TRUE(ui.Log.empty());

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("bad.csv"));
    ASSERT_TRUE(WriteBytes(csv, "name,year1\r\nA,soon\r\n"));
    EXPECT_FALSE(ShowImportDialog(db, ui, nullptr, [&](ExchangeDialog& dialog) {
        dialog.FileBox()->setText(csv);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(db.EventCount(), 1);
    EXPECT_EQ(db.PeopleCount(), 0);
    EXPECT_FALSE(db.DataChanged);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral("line 2: column 2")));
}

// The dialog is built directly, with no Show…Dialog call. The uppercase ".GED" still counts as
// GEDCOM: it checks the people option over the earlier events choice and disables events, and a
// ".csv" name enables events again.
TEST(ExchangeDialog, AGedcomFileAllowsPeopleOnly) {
    ExchangeDialog dialog(ExchangeDialog::Mode::Import, QString());
    dialog.EventsOption()->setChecked(true);
    dialog.FileBox()->setText(QStringLiteral("tree.GED"));
    EXPECT_TRUE(dialog.PeopleOption()->isChecked());
    EXPECT_FALSE(dialog.EventsOption()->isEnabled());
    dialog.FileBox()->setText(QStringLiteral("tree.csv"));
    EXPECT_TRUE(dialog.EventsOption()->isEnabled());
}

TEST(ExchangeDialog, ExportsTheChosenKind) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    const TimelineDatabase db = Sample();
    ScriptedUserInterface ui;
    ShowExportDialog(db, ui, nullptr, [&](ExchangeDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export"));
        dialog.EventsOption()->setChecked(true);
        dialog.FileBox()->setText(csv);
        return int(QDialog::Accepted);
    });
    // Alesia is written with the qualifier "known" for both years, each category as both name and
    // number, and the unused second nation as an empty name with number 0.
    EXPECT_EQ(ReadBytes(csv),
              QByteArray("name,year1,qualifier1,year2,qualifier2,description,group,group_no,"
                         "nation1,nation1_no,nation2,nation2_no\r\n"
                         "Alesia,-52,known,-52,known,,Wars,1,Gaul,1,,0\r\n"));
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("Exported 1 event to ") + QDir::toNativeSeparators(csv)});
}

// "Not chosen" is added without Selected(), so only Alesia is written, as the message's count of 1
// confirms.
TEST(ExchangeDialog, WritesTheSelectedRecordsAsAWebPage) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("class.html"));
    TimelineDatabase db = Sample();
    db.Events.push_back(AnEvent(QStringLiteral("Not chosen"), 10, 20).Group(1).Nations(1, 0));
    ScriptedUserInterface ui;
    ShowWebPageDialog(db, ui, nullptr, [&](ExchangeDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Web Page"));
        dialog.EventsOption()->setChecked(true);
        dialog.FileBox()->setText(page);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("Exported 1 event to ") + QDir::toNativeSeparators(page)});
    const QByteArray html = ReadBytes(page);
    // The page is checked only for these two fragments: the record kind and the list of names.
    EXPECT_TRUE(html.contains(R"("kind":"events")"));
    EXPECT_TRUE(html.contains(R"("names":["Alesia"])"));
}

}  // namespace
