/*
 * Tests the Report Writer window (rpt1) and the category list window (rptmisc) against a scripted
 * user interface that records the printers it makes and the messages it shows. For the writer, the
 * year boxes are clamped to the data set's range when focus leaves them, OK fills Text1 from
 * BuildReportText, and Print sends the lines of the text area, edits included, to a recording
 * printer, showing any error as a message. ShowReportWriter keeps one writer per parent window.
 * The list window shows the names of the list kind stored last in db.ListKind, prints the title, a
 * blank line and the lines, and shows printer errors.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "support/QtPrinting.h"

#include "core/TimelineDatabase.h"
#include "reports/ReportText.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "support/Waiting.h"
#include "ui/common/PicturePrinter.h"
#include "ui/reports/CategoryListWindow.h"
#include "ui/reports/ReportWindows.h"
#include "ui/reports/ReportWriter.h"

namespace {

// Records a failure that names the child when it is missing, and returns whatever findChild found.
template <typename T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Sends a focus-out event straight to the box, so its leave handling, the clamping, runs without a
// shown window or a real change of focus.
void Leave(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

class ReportWriterTest : public ::testing::Test {
protected:
    // The range runs from 1799 to 1875. Lincoln lies wholly inside it, while Darwin's death in
    // 1882 is past the end, and the Dates report below lists only Lincoln.
    ReportWriterTest() {
        db.RangeStart = 1799;
        db.RangeEnd = 1875;
        db.People = {APerson(QStringLiteral("Lincoln"), 1809, 1865),
                     APerson(QStringLiteral("Darwin"), 1809, 1882)};
        db.Events = {AnEvent(QStringLiteral("Gettysburg"), 1863, 1863)};
    }
    TimelineDatabase db;
    ScriptedUserInterface ui;
};

TEST_F(ReportWriterTest, OpensWithTheDateRangeAndNoReport) {
    rpt1 w(db, ui);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Report Writer"));
    EXPECT_EQ(Child<QLineEdit>(w, "date1")->text(), QStringLiteral("1799"));
    EXPECT_EQ(Child<QLineEdit>(w, "date2")->text(), QStringLiteral("1875"));
    EXPECT_TRUE(Child<QRadioButton>(w, "OptPeople")->isChecked());
    for (const char* name : {"Check1", "Check2", "Check3"}) {
        EXPECT_FALSE(Child<QCheckBox>(w, name)->isChecked()) << name;
    }
    EXPECT_TRUE(Child<QPlainTextEdit>(w, "Text1")->isHidden());
    EXPECT_FALSE(Child<QAction>(w, "mnuPrint")->isVisible());
}

// The cases, in order: years outside the range clamp to 1799 and 1875; 1820.5 stays as typed and a
// lower end is raised to it; "nothing" reads 0 and clamps to 1799, while " 1 850x" reads 1850; a
// start of 2000 clamps to 1875 and pulls the end up to 1875 as well.
TEST_F(ReportWriterTest, YearBoxesAreClampedWhenLeft) {
    struct {
        const char* start;
        const char* end;
        const char* startAfter;
        const char* endAfter;
    } const cases[] = {
        {"1700", "1900", "1799", "1875"},
        {"1820.5", "1810", "1820.5", "1820.5"},  // the end never below the start
        {"nothing", " 1 850x", "1799", "1850"},  // no number reads 0; blanks are skipped
        {"2000", "1800", "1875", "1875"},
    };
    for (const auto& c : cases) {
        rpt1 w(db, ui);
        QLineEdit* date1 = Child<QLineEdit>(w, "date1");
        QLineEdit* date2 = Child<QLineEdit>(w, "date2");
        date1->setText(QLatin1String(c.start));
        Leave(date1);
        date2->setText(QLatin1String(c.end));
        Leave(date2);
        EXPECT_EQ(date1->text(), QLatin1String(c.startAfter)) << c.start;
        EXPECT_EQ(date2->text(), QLatin1String(c.endAfter)) << c.end;
    }
}

TEST_F(ReportWriterTest, OkShowsTheReportAndPrintPrintsItsText) {
    rpt1 w(db, ui);
    w.show();
    Child<QCheckBox>(w, "Check1")->setChecked(true);
    Child<QPushButton>(w, "cmdOK")->click();

    auto* text1 = Child<QPlainTextEdit>(w, "Text1");
    QString expected = BuildReportText(db, RecordKind::People, 1799, 1875, {.Dates = true});
    // Each report line ends in CRLF, and the text area holds it with plain newlines.
    EXPECT_EQ(expected, QStringLiteral(" 1809 1865 Lincoln") + QString(14, QLatin1Char(' ')) +
                            QStringLiteral("\r\n"));
    EXPECT_EQ(text1->toPlainText(), expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(text1->isVisible());
    EXPECT_EQ(text1->geometry(), w.centralWidget()->rect());
    QAction* print = Child<QAction>(w, "mnuPrint");
    EXPECT_TRUE(print->isVisible());

    // The window grows: the text area still fills it.
    const QSize grown = w.size() + QSize(120, 80);
    w.resize(grown);
    // The window system applies the resize later, so the test waits for the new size before
    // checking that the text area still fills the window.
    ASSERT_TRUE(WaitUntil([&w, grown] { return w.size() == grown; }))
        << "the window never took its new size";
    EXPECT_EQ(text1->geometry(), w.centralWidget()->rect());

    // What is printed is the text area with the user's edits.
    text1->appendPlainText(QStringLiteral("edited"));
    print->trigger();
    ASSERT_EQ(ui.Printers.size(), 1u);
    // The first five printed lines are skipped. The blank line comes from the report's final
    // newline, which is followed by the appended "edited" line, 3 lines in all.
    EXPECT_EQ(ui.Printers[0]->Pages().at(0).mid(5),
              (QStringList{QStringLiteral(" 1809 1865 Lincoln") + QString(14, QLatin1Char(' ')),
                           QString(), QStringLiteral("edited")}));
    EXPECT_EQ(ui.Messages(), QStringList{"Printed 3 lines"});

    // A second OK rebuilds from the options as they are now.
    Child<QRadioButton>(w, "OptEvents")->setChecked(true);
    Child<QCheckBox>(w, "Check1")->setChecked(false);
    Child<QPushButton>(w, "cmdOK")->click();
    EXPECT_EQ(text1->toPlainText(), QStringLiteral(" Gettysburg") + QString(11, QLatin1Char(' ')));
}

TEST_F(ReportWriterTest, PrintErrorIsShown) {
    // The printer fails on its sixth line, and its error text reaches the user as the only
    // message.
    ui.PreparePrinter = [](RecordingPrinter& p) { p.FailOnLines = {6}; };
    rpt1 w(db, ui);
    Child<QPushButton>(w, "cmdOK")->click();
    Child<QAction>(w, "mnuPrint")->trigger();
    EXPECT_EQ(ui.Messages(), QStringList{"Printer out of paper"});
}

TEST_F(ReportWriterTest, CancelCloses) {
    rpt1 w(db, ui);
    w.show();
    Child<QPushButton>(w, "cmdCancel")->click();
    EXPECT_FALSE(w.isVisible());
}

// Keeps every picture it is given and fails with Error whenever Error is not empty.
class FakePicturePrinter : public PicturePrinter {
public:
    bool PrintPicture(const QImage& picture, QString* error) override {
        Pictures.push_back(picture);
        if (!Error.isEmpty()) {
            *error = Error;
            return false;
        }
        return true;
    }
    std::vector<QImage> Pictures;
    QString Error;
};

// Asking again brings the open window forward; another main window's data set
// gets a window of its own, and a closed window is not brought back.
TEST_F(ReportWriterTest, OneWindowPerDataSet) {
    QWidget first;
    QWidget second;
    TimelineDatabase other;
    auto writers = [](QWidget& parent) {
        return parent.findChildren<rpt1*>(Qt::FindDirectChildrenOnly);
    };
    // The second call for the same parent brings the existing writer forward instead of adding
    // one. A different parent and data set get their own writer.
    ShowReportWriter(db, ui, &first);
    ShowReportWriter(db, ui, &first);
    ASSERT_EQ(writers(first).size(), 1);
    EXPECT_EQ(&writers(first).constFirst()->Data(), &db);

    ShowReportWriter(other, ui, &second);
    ASSERT_EQ(writers(second).size(), 1);
    EXPECT_EQ(&writers(second).constFirst()->Data(), &other);

    writers(first).constFirst()->close();
    // After the first writer is closed, exactly one writer under first is visible.
    ShowReportWriter(db, ui, &first);
    int shown = 0;
    for (const rpt1* writer : writers(first)) {
        shown += writer->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

TEST(CategoryListWindow, ShowsTheKindStoredLast) {
    TimelineDatabase db;
    for (int i = 1; i < CategoryCapacity; ++i) {
        db.Factions.Names[i] = QStringLiteral("Faction %1").arg(i);
        db.Groups.Names[i] = QStringLiteral("Group %1").arg(i);
    }
    // Entries 1 to CategoryCapacity-1 are named, but Count 20 limits each window to 20 rows. Row
    // 11 is entry 12, and the padding before the number differs between factions and groups.
    db.Factions.Count = db.Groups.Count = 20;
    ScriptedUserInterface ui;
    FakePicturePrinter printer;

    struct {
        CategoryKind kind;
        const char* title;
        int rows;
        const char* twelfth;
    } const cases[] = {
        {CategoryKind::Factions, "Factions", 20, "  12 Faction 12"},
        {CategoryKind::Groups, "Groups", 20, " 12 Group 12"},
        {CategoryKind::Nations, "Nations", 0, nullptr},  // Count 0: an empty window with its title
    };
    for (const auto& c : cases) {
        db.ListKind = c.kind;
        rptmisc w(db, ui, printer);
        EXPECT_EQ(w.windowTitle(), QLatin1String(c.title));
        auto* list = Child<QListWidget>(w, "List1");
        ASSERT_EQ(list->count(), c.rows) << c.title;
        if (c.twelfth != nullptr) {
            EXPECT_EQ(list->item(11)->text(), QLatin1String(c.twelfth));
        }
        EXPECT_NE(Child<QAction>(w, "mnuPrint"), nullptr);
        EXPECT_NE(Child<QAction>(w, "mnuExit"), nullptr);
    }
}

TEST(CategoryListWindow, PrintsTheTitleAndTheLinesOrShowsTheError) {
    TimelineDatabase db;
    db.ListKind = CategoryKind::Occupations;
    db.Occupations.Count = 2;
    db.Occupations.Names[1] = QStringLiteral("Poet");
    db.Occupations.Names[2] = QStringLiteral("Ruler");
    ScriptedUserInterface ui;
    FakePicturePrinter pictures;
    rptmisc w(db, ui, pictures);
    w.show();

    // Printing goes through the text printer, not the picture printer: one page with the title, a
    // blank line and the numbered names.
    Child<QAction>(w, "mnuPrint")->trigger();
    ASSERT_EQ(ui.Printers.size(), 1u);
    EXPECT_TRUE(ui.Printers[0]->Ended());
    EXPECT_EQ(ui.Printers[0]->Pages(),
              (std::vector<QStringList>{{QStringLiteral("Occupations"), QString(),
                                         QStringLiteral(" 1 Poet"), QStringLiteral(" 2 Ruler")}}));
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_TRUE(pictures.Pictures.empty());

    ui.PreparePrinter = [](RecordingPrinter& p) { p.FailOnLines = {3}; };
    Child<QAction>(w, "mnuPrint")->trigger();
    EXPECT_EQ(ui.Messages(), QStringList{"Printer out of paper"});
    EXPECT_TRUE(ui.Printers[1]->Aborted);
    EXPECT_TRUE(w.isVisible());

    Child<QAction>(w, "mnuExit")->trigger();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
