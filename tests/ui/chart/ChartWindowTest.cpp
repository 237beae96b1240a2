/*
 * Tests ChartWindow and its ChartCanvas against a small TimelineDatabase that the fixture fills.
 * Open builds a window over that database with an entry-window callback that records
 * db.CurrentPerson, gives it a fixed 900 by 500 size and waits until it is exposed. This way the
 * fitted zoom and the viewport size are real before any test measures them. Tests drive the canvas
 * through mouse, wheel and key events as well as direct calls. They then read the status line,
 * tooltips, last-paint counts, row layouts and exported or printed files. Tests that change the
 * database in place call Refresh or reopen the window before they check the chart.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "support/ModalWindows.h"
#include "support/ProgramRun.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/chart/ChartWindow.h"

namespace {

// Everyone on the chart is selected, in faction 1 and occupation 2.
const PersonBuilder kCharted = APerson().Faction(1).Occupation(2).Selected();

// Each test gets its own fixture, so its database, scripted interface and list of opened records
// start afresh.
class ChartWindowTest : public ::testing::Test {
protected:
    // Faction 1 and occupation 2 get names so that tooltips can show "Crown" and "Scribe". Hidden
    // is deselected, which leaves three bars in record order: Granite, Mill and Weir. Bar 2 is
    // therefore record 3.
    void SetUp() override {
        db.Factions.Names[1] = QStringLiteral("Crown");
        db.Occupations.Names[2] = QStringLiteral("Scribe");
        db.People = {
            kCharted.Named(QStringLiteral("Granite")).Years(1809, 1865),
            kCharted.Named(QStringLiteral("Hidden")).Years(1600, 1990),
            kCharted.Named(QStringLiteral("Mill")).Years(1800, 1801).Qualifiers(Known, Reign),
            kCharted.Named(QStringLiteral("Weir <b>")).Years(1803, 1840).Qualifiers(Approx, Known)};
        db.People[1].Selected = false;
        db.People[0].DescriptionFirst = QStringLiteral("Quarried the hills");
    }

    // The callback stands in for the entry window and only notes which person was current. The
    // fixed size keeps the fitted zoom the same in every test.
    std::unique_ptr<ChartWindow> Open(RecordKind kind = RecordKind::People) {
        auto window = std::make_unique<ChartWindow>(kind, db, ui);
        window->SetEntryWindow([this] { opened.push_back(db.CurrentPerson); });
        window->resize(900, 500);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // The viewport point at the middle of the bar's first year.
    static QPoint PointOf(const ChartCanvas& canvas, int bar) {
        // The x value is the middle of the bar's first year, measured from the left edge of the
        // view. For example, with First 1809, LeftYear 1800 and 10 pixels a year, x = (1809 + 0.5
        // - 1800) * 10 = 95. The y value is the axis strip, plus the row's own y, less the
        // vertical scroll, plus half a row, which gives the middle of the bar.
        const ChartBar& b = canvas.Model().Bars[static_cast<size_t>(bar)];
        const double x = (b.First() + 0.5 - canvas.LeftYear()) * canvas.PixelsPerYear();
        const double y = ChartAxisHeight + ChartScale::YOfRow(canvas.Layout().RowOf(bar)) -
                         canvas.TopY() + ChartRowHeight / 2;
        return QPointF(x, y).toPoint();
    }

    // Windows are built over this database, and tests change it directly, as an entry window
    // would.
    TimelineDatabase db;
    ScriptedUserInterface ui;
    // Indices of the records the callback saw, in the order the chart opened them.
    std::vector<int> opened;
};

// The chart's usual size is larger than a small screen: the window opens
// wholly inside the screen less its panels.
TEST_F(ChartWindowTest, OpensInsideTheScreen) {
    // The owner gives ShowChartWindow a parent, and it must outlive the chart window.
    QWidget owner;
    QPointer<ChartWindow> window;
    ShowChartWindow(window, RecordKind::People, db, ui, &owner);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    // The frame geometry includes the window decorations, and the available geometry leaves out
    // the desktop's panels. Fitting the one inside the other means the whole window can be
    // reached.
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    window->close();
    // Lets the events queued by the close run while the owner still exists.
    QApplication::processEvents();
}

TEST_F(ChartWindowTest, ShowsTheSelectedRecordsAndCountsThoseUnderTheMouse) {
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    // There are three bars because Hidden is not selected.
    ASSERT_EQ(canvas.Model().Bars.size(), 3u);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("People Chart"));
    EXPECT_EQ(window->StatusText(), QStringLiteral("3 people shown"));
    // 1820: Granite and Weir.
    const double x = (1820.5 - canvas.LeftYear()) * canvas.PixelsPerYear();
    // 1820.5 is the middle of year 1820. Granite (1809 to 1865) and Weir (1803 to 1840) cover it,
    // and Mill (1800 to 1801) does not.
    QTest::mouseMove(canvas.viewport(), QPoint(static_cast<int>(x), 100));
    EXPECT_EQ(window->StatusText(), QStringLiteral("1820: 2 people"));
    // The hover text is the record's, with qualifiers, categories and description.
    const QString tip = window->ToolTipText(0);
    // Granite is given no qualifiers, yet both of its years show "Known". The description follows
    // the category lines.
    EXPECT_EQ(tip, QStringLiteral("Granite\n1809 (Known) to 1865 (Known)\nFaction: Crown\n"
                                  "Occupation: Scribe\nQuarried the hills"));
    // The "<b>" in the name comes through as text, and Weir's Approx qualifier belongs to its
    // first year.
    EXPECT_TRUE(window->ToolTipText(2).startsWith(QStringLiteral("Weir <b>\n1803 (Approx)")));
}

TEST_F(ChartWindowTest, ZoomKeepsTheYearUnderTheMouseAndFitAllShowsEverything) {
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    const double fitted = canvas.PixelsPerYear();
    const double width = canvas.viewport()->width();
    // At the fitted zoom, the span from the first year to the end year fits within the viewport
    // width.
    EXPECT_LE((canvas.Model().EndYear - canvas.Model().FirstYear) * fitted, width);

    const QPointF mouse(300, 100);
    // The year under x = 300 before the zoom, which the zoom must keep in place.
    const double before = canvas.LeftYear() + mouse.x() / canvas.PixelsPerYear();
    // A vertical wheel delta of 240 is two notches of 120, and with Control held it zooms. Each
    // notch multiplies the scale by 1.25, giving fitted * 1.5625.
    QWheelEvent wheel(mouse, canvas.viewport()->mapToGlobal(mouse), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.viewport(), &wheel);
    EXPECT_NEAR(canvas.PixelsPerYear(), fitted * 1.25 * 1.25, 1e-9);
    const double after = canvas.LeftYear() + mouse.x() / canvas.PixelsPerYear();
    // The tolerance is one pixel's worth of years at the new scale.
    EXPECT_NEAR(after, before, 1 / canvas.PixelsPerYear());

    // Minus divides by 1.25 and plus multiplies by 1.25, so the steps go 1.5625, 1.25, then
    // 1.953125 times fitted.
    QTest::keyClick(&canvas, Qt::Key_Minus);
    EXPECT_NEAR(canvas.PixelsPerYear(), fitted * 1.25, 1e-9);
    QTest::keyClick(&canvas, Qt::Key_Plus);
    QTest::keyClick(&canvas, Qt::Key_Plus);
    EXPECT_NEAR(canvas.PixelsPerYear(), fitted * 1.25 * 1.25 * 1.25, 1e-9);
    // Ctrl+0 is sent to the window, not the canvas, and returns exactly to the fitted scale.
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas.PixelsPerYear(), fitted);

    // The whole chart is in view at Fit All; zoomed in, Go to Year centres the year.
    for (int i = 0; i < 6; ++i) {
        canvas.ZoomIn();
    }
    canvas.GoToYear(1850);
    // The year at the middle of the viewport is LeftYear plus half the width in years, and it
    // lands within a year of 1850.
    EXPECT_NEAR(canvas.LeftYear() + width / 2 / canvas.PixelsPerYear(), 1850, 1);
}

TEST_F(ChartWindowTest, ZoomStopsAtTheWholeChartAndAtAYearAFingerWide) {
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    const double fitted = canvas.PixelsPerYear();
    // Fit All is also the lower limit of the zoom.
    EXPECT_DOUBLE_EQ(canvas.MinZoom(), fitted);
    // At Fit All every name is whole, the one beside the last bar included.
    canvas.viewport()->repaint();
    // Labels counts the names painted, and LabelsCut counts those that did not fit whole.
    EXPECT_EQ(canvas.LastPaint().Labels, 3);
    EXPECT_EQ(canvas.LastPaint().LabelsCut, 0);
    for (int i = 0; i < 40; ++i) {
        canvas.ZoomOut();
    }
    // Forty steps out stop at the fitted scale instead of going below it.
    EXPECT_DOUBLE_EQ(canvas.PixelsPerYear(), fitted);
    // With the whole chart in view there is nothing to scroll sideways, apart from a pixel of
    // rounding.
    EXPECT_LE(canvas.horizontalScrollBar()->maximum(), 1);
    for (int i = 0; i < 80; ++i) {
        canvas.ZoomIn();
    }
    // Eighty steps in stop at the fixed upper limit.
    EXPECT_DOUBLE_EQ(canvas.PixelsPerYear(), ChartMaxPixelsPerYear);
    // A narrower window zooms out no further than its own Fit All.
    window->resize(600, 500);
    // Lets the resize reach the canvas so that Ctrl+0 fits to the new, narrower width.
    QApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_LT(canvas.PixelsPerYear(), fitted);
    EXPECT_DOUBLE_EQ(canvas.PixelsPerYear(), canvas.MinZoom());
}

TEST_F(ChartWindowTest, TheStatusLineCountsInWordsAndFollowsAKeyboardZoom) {
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    // 1850.5 is the middle of 1850. Only Granite still lives then, because Weir ends in 1840, so
    // the count is singular.
    const int x = static_cast<int>((1850.5 - canvas.LeftYear()) * canvas.PixelsPerYear());
    QTest::mouseMove(canvas.viewport(), QPoint(x, 100));
    EXPECT_EQ(window->StatusText(), QStringLiteral("1850: 1 person"));
    // The view moves under a still mouse: the line names the year now under it.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&canvas, Qt::Key_Plus);
    }
    // Zooming from the keyboard moves the view under a mouse that stays put. The status line is
    // recomputed for the same x and names whatever year is now under it.
    EXPECT_EQ(window->StatusText(), canvas.StatusAt(x));
    EXPECT_NE(window->StatusText(), QStringLiteral("1850: 1 person"));
    QEvent leave(QEvent::Leave);
    // Leaving the canvas brings back the summary count.
    QApplication::sendEvent(&canvas, &leave);
    EXPECT_EQ(window->StatusText(), QStringLiteral("3 people shown"));

    db.Events = {AnEvent(QStringLiteral("Flood"), 1820, 1822)};
    db.Events[0].Selected = true;
    auto events = Open(RecordKind::Events);
    // An events chart counts in its own noun.
    EXPECT_EQ(events->StatusText(), QStringLiteral("1 event shown"));
}

TEST_F(ChartWindowTest, YearsAreWrittenAsChosenAndTheChoiceIsRemembered) {
    QTemporaryDir config;
    // Pointing the configuration folder at an empty temporary folder means the style stored by the
    // first window is the only one the second can read.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    db.People.push_back(kCharted.Named(QStringLiteral("Ancient")).Years(-500, -450));
    {
        // The scope ends this window before the next one opens, so its choice has been stored by
        // then.
        auto window = Open();
        ChartCanvas& canvas = *window->Canvas();
        auto* years = window->findChild<QComboBox*>(QStringLiteral("years"));
        ASSERT_NE(years, nullptr);
        // With a record before year 0, years are written in the BC style by default.
        EXPECT_EQ(canvas.Years(), YearStyle::Bc);
        for (int i = 0; i < 12; ++i) {
            canvas.ZoomIn();
        }
        canvas.GoToYear(-480);
        // -479.5 is the middle of year -480, which the line writes as "480 BC".
        const int x = static_cast<int>((-479.5 - canvas.LeftYear()) * canvas.PixelsPerYear());
        QTest::mouseMove(canvas.viewport(), QPoint(x, 100));
        EXPECT_EQ(window->StatusText(), QStringLiteral("480 BC: 1 person"));
        // Index 1 of the combo box is the BCE style, and the status line rewrites at once.
        years->setCurrentIndex(1);
        EXPECT_EQ(window->StatusText(), QStringLiteral("480 BCE: 1 person"));
    }
    auto again = Open();
    // The reopened window takes the stored style, both on the canvas and in the combo box.
    EXPECT_EQ(again->Canvas()->Years(), YearStyle::Bce);
    EXPECT_EQ(again->findChild<QComboBox*>(QStringLiteral("years"))->currentIndex(), 1);
    qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(ChartWindowTest, DoubleClickOpensTheRecordAndTheChartFollowsWhatWasStored) {
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    for (int i = 0; i < 6; ++i) {
        // Zooming in and moving to 1810 brings Weir's bar into view, where PointOf can aim at it.
        canvas.ZoomIn();
    }
    canvas.GoToYear(1810);
    // Weir, the third bar, is the fourth person.
    window->SetEntryWindow([this] {
        // Renames the record as an entry window that stores a change would.
        opened.push_back(db.CurrentPerson);
        db.People[static_cast<size_t>(db.CurrentPerson)].Name = QStringLiteral("Weir renamed");
    });
    QTest::mouseDClick(canvas.viewport(), Qt::LeftButton, {}, PointOf(canvas, 2));
    // Bar 2 opens record 3, which is Weir.
    ASSERT_EQ(opened, std::vector<int>{3});
    // The chart rebuilds from the database after the entry window returns.
    EXPECT_EQ(canvas.Model().Bars[2].Name, QStringLiteral("Weir renamed"));
    // Stored with a new Date 1, the record moves to its place in Date 1 order
    // and stays the chosen bar.
    window->SetEntryWindow([this] {
        // Moves Weir to the front with Date 1 set to 1700 and makes it current, as storing a new
        // Date 1 would.
        opened.push_back(db.CurrentPerson);
        PersonRecord moved = db.People[3];
        moved.Year1 = 1700;
        db.People.erase(db.People.begin() + 3);
        db.People.insert(db.People.begin(), moved);
        db.CurrentPerson = 0;
    });
    QTest::mouseDClick(canvas.viewport(), Qt::LeftButton, {}, PointOf(canvas, 2));
    // The index is taken before the move, so it is 3 again.
    ASSERT_EQ(opened, (std::vector<int>{3, 3}));
    // The selection follows the record to its new bar instead of staying on bar 2.
    ASSERT_GE(canvas.SelectedBar(), 0);
    EXPECT_EQ(canvas.Model().Bars[static_cast<size_t>(canvas.SelectedBar())].Name,
              QStringLiteral("Weir renamed"));
    EXPECT_EQ(canvas.Model().Bars[0].Year1, 1700);
    window->SetEntryWindow([this] { opened.push_back(db.CurrentPerson); });
    opened.clear();
    // Enter opens the chosen bar; a click chooses it.
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, PointOf(canvas, 0));
    // A single click only selects the bar, and opens nothing.
    EXPECT_EQ(canvas.SelectedBar(), 0);
    QTest::keyClick(&canvas, Qt::Key_Return);
    // Return opens the record behind the selected bar.
    EXPECT_EQ(opened, (std::vector<int>{canvas.Model().Bars[0].Record}));
    // A double click on empty ground opens nothing.
    QTest::mouseDClick(canvas.viewport(), Qt::LeftButton, {},
                       QPoint(5, canvas.viewport()->height() - 5));
    // Near the bottom-left corner there is no bar, so the double click adds nothing to opened.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ChartWindowTest, FollowsTheSelectionAndFindsNames) {
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    db.People[1].Selected = true;
    db.People[0].Selected = false;
    // Refresh reads the selection flags again, so Hidden now shows and Granite drops out.
    window->Refresh();
    ASSERT_EQ(canvas.Model().Bars.size(), 3u);
    EXPECT_EQ(canvas.Model().Bars[0].Name, QStringLiteral("Hidden"));
    // A file opened meanwhile with fewer records: nothing stale is read.
    db.People.resize(1);
    // The one record left is Granite, which was deselected above. OpenBar(2) therefore opens
    // nothing, and the chart is left empty.
    window->OpenBar(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(canvas.Model().Bars.size(), 0u);

    db.People = {kCharted.Named(QStringLiteral("Ann")).Years(1500, 1560),
                 kCharted.Named(QStringLiteral("Bob")).Years(1700, 1750),
                 kCharted.Named(QStringLiteral("Anna")).Years(1900, 1950)};
    window->Refresh();
    // The match ignores case, so "an" finds Ann and Anna and skips Bob. Each call moves to the
    // next match after the selected bar and wraps from bar 2 back to bar 0.
    EXPECT_TRUE(canvas.FindNext(QStringLiteral("an")));
    EXPECT_EQ(canvas.SelectedBar(), 0);
    EXPECT_TRUE(canvas.FindNext(QStringLiteral("an")));
    EXPECT_EQ(canvas.SelectedBar(), 2);
    EXPECT_TRUE(canvas.FindNext(QStringLiteral("an")));
    EXPECT_EQ(canvas.SelectedBar(), 0);
    EXPECT_FALSE(canvas.FindNext(QStringLiteral("Zed")));
}

TEST_F(ChartWindowTest, PaintsOnlyTheVisibleBarsOfALargeChart) {
    db.People.clear();
    // 20,000 people, eight starting in each year from -1000 on, each lasting 50 years, so many
    // thousands of rows stand behind a small view.
    for (int i = 0; i < 20000; ++i) {
        const int start = -1000 + i / 8;
        db.People.push_back(kCharted.Named(QStringLiteral("P%1").arg(i)).Years(start, start + 50));
    }
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    for (bool packed : {false, true}) {
        canvas.SetPacked(packed);
        for (int i = 0; i < 8; ++i) {
            canvas.ZoomIn();
        }
        canvas.GoToYear(500);
        canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum() / 2);
        canvas.viewport()->repaint();
        // The number of rows that fit in the viewport, plus two for rows cut off at the top and
        // bottom.
        const int rows = static_cast<int>(canvas.viewport()->height() / ChartRowHeight) + 2;
        EXPECT_GT(canvas.LastPaint().Bars, 0);
        // Unpacked rows hold one bar each. Packed rows may hold several, so their limit is twenty
        // bars a row.
        EXPECT_LE(canvas.LastPaint().Bars, packed ? rows * 20 : rows);
        // Returns to Fit All so that the packed pass zooms in from the same start.
        canvas.FitAll();
    }
}

// Packed rows are kept per zoom class (and the classes beside it packed while
// idle): whatever the way there, the rows shown are those packed afresh at
// the zoom shown, and a change of names packs again.
TEST_F(ChartWindowTest, PackedRowsAreThoseOfTheZoomShownAfterZoomsAndChanges) {
    // Start years spread over 1000 to 1899 in steps of 37 modulo 900, and lengths run from 0 to 39
    // years, so bars overlap unevenly.
    db.People.clear();
    for (int i = 0; i < 300; ++i) {
        const int start = 1000 + (i * 37) % 900;
        db.People.push_back(
            kCharted.Named(QStringLiteral("Person %1").arg(i)).Years(start, start + i % 40));
    }
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    canvas.SetPacked(true);
    // Packs the model afresh at the packing scale of the zoom shown, then compares the row count
    // and every bar's row with the layout the canvas is using.
    auto expectFresh = [&](const QString& when) {
        const ChartLayout fresh =
            ChartLayout::Packed(canvas.Model(), PackingScale(canvas.PixelsPerYear()));
        ASSERT_EQ(canvas.Layout().RowCount(), fresh.RowCount()) << when.toStdString();
        for (int bar = 0; bar < static_cast<int>(canvas.Model().Bars.size()); ++bar) {
            ASSERT_EQ(canvas.Layout().RowOf(bar), fresh.RowOf(bar))
                << when.toStdString() << ", bar " << bar;
        }
    };
    const QPointF middle(canvas.viewport()->width() / 2.0, canvas.viewport()->height() / 2.0);
    // Factor is applied to the scale once a step. A factor of 4.5 is more than the 1.25 steps the
    // walk's name calls one class, and 1/4.5 goes back down the same way.
    struct Walk {
        const char* Name;
        double Factor;
        int Steps;
        bool Idle;  // the event loop runs between steps
    };
    const Walk walks[] = {
        {"in, idle between steps", 1.25, 12, true},
        {"out, idle between steps", 0.8, 12, true},
        {"in, no idle time", 1.25, 12, false},
        {"in by two classes at once", 4.5, 2, false},
        {"out by two classes at once", 1 / 4.5, 2, true},
    };
    // A longer name makes each label wider, so packing must change and the stored rows must be
    // packed again.
    for (const QString& name : {QStringLiteral("P"), QStringLiteral("A much longer name")}) {
        for (PersonRecord& person : db.People) {
            person.Name = name;
        }
        window->Refresh();
        canvas.FitAll();
        expectFresh(name + QStringLiteral(" at Fit All"));
        for (const Walk& walk : walks) {
            for (int step = 0; step < walk.Steps; ++step) {
                canvas.ZoomBy(walk.Factor, middle);
                if (walk.Idle) {
                    QCoreApplication::processEvents();
                }
                expectFresh(QStringLiteral("%1, %2, step %3").arg(name, walk.Name).arg(step));
            }
        }
    }
}

TEST_F(ChartWindowTest, PrintsTheWallChartOnThePrintersPages) {
    db.People.clear();
    for (int i = 0; i < 120; ++i) {
        db.People.push_back(kCharted.Named(QStringLiteral("P%1").arg(i)).Years(1500 + i, 1540 + i));
    }
    auto window = Open();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(window->PrintTo(printer));
    // Converts the printable area from points to 96-per-inch units. These are the units the plan
    // is compared in, so the page count matches what was printed.
    const QSizeF area = printer.pageLayout().paintRect(QPageLayout::Point).size() * (96.0 / 72.0);
    const WallChartPlan plan = PlanWallChart(window->Canvas()->Model(), WallChartOptions{}, area);
    EXPECT_GT(plan.Pages.size(), 1u);
    // Runs pdfinfo on the printed file, which must then report exactly as many pages as the plan.
    EXPECT_TRUE(RunProgram(QStringLiteral("pdfinfo"), {printer.outputFileName()})
                    .out.contains(QRegularExpression(
                        QStringLiteral("Pages:\\s+%1\\n").arg(plan.Pages.size()))));
}

TEST_F(ChartWindowTest, ExportsTheVisiblePartAsAPngOfTheViewportsSize) {
    auto window = Open();
    QTemporaryDir dir;
    ChartExportChoice choice;
    choice.Kind = ChartFileFormat::Png;
    choice.VisibleOnly = true;
    // 192 dpi is twice 96, so the image is twice the viewport's width.
    choice.Dpi = 192;
    const QString path = dir.filePath(QStringLiteral("visible.png"));
    ASSERT_TRUE(window->WriteExport(choice, path));
    const QImage image(path);
    EXPECT_EQ(image.width(), window->Canvas()->viewport()->width() * 2);
    EXPECT_GT(image.height(), window->Canvas()->viewport()->height() * 2);
    // A folder that is not there: one message naming the file.
    choice.Kind = ChartFileFormat::Pdf;
    // The folder "none" does not exist, so the file cannot be written.
    const QString bad = dir.filePath(QStringLiteral("none/chart.pdf"));
    EXPECT_FALSE(window->WriteExport(choice, bad));
    ASSERT_EQ(ui.Messages().size(), 1);
    // The failure is reported through the scripted interface, in one message that names the file.
    EXPECT_TRUE(ui.Messages().constFirst().contains(bad));
}

}  // namespace

namespace {

// The context menu of a bar asks about its record, and of any point about its
// year; a double click on the axis asks about the year under it.
TEST_F(ChartWindowTest, AsksWhoLivedAtTheSameTimeAsABarOrInAYear) {
    auto window = Open();
    ChartCanvas& canvas = *window->Canvas();
    for (int i = 0; i < 6; ++i) {
        canvas.ZoomIn();
    }
    canvas.GoToYear(1810);
    QStringList titles;
    // Every modal window that opens has its title recorded and is then rejected, so each call that
    // shows one returns and the test goes on.
    ModalWatcher watcher(
        [&](QWidget* modal) {
            titles << modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        },
        ModalWatcher::Times::Every);

    // Granite is the first bar; Hidden is not selected.
    const QPoint onGranite = PointOf(canvas, 0);
    // The menu is built for the point without being shown, so its actions can be found and
    // triggered directly.
    const std::unique_ptr<QMenu> menu = window->ContextMenuAt(onGranite);
    auto* ofBar = menu->findChild<QAction*>(QStringLiteral("mnuContemporaries"));
    ASSERT_NE(ofBar, nullptr);
    EXPECT_EQ(ofBar->text(), QStringLiteral("Contemporaries of Granite\u2026"));
    // Opens the contemporaries window for Granite, which the watcher records first.
    ofBar->trigger();
    auto* inYear = menu->findChild<QAction*>(QStringLiteral("mnuInYear"));
    ASSERT_NE(inYear, nullptr);
    // The year under Granite's first year is 1809.
    const int year = canvas.YearAt(onGranite.x());
    EXPECT_EQ(inYear->text(),
              QStringLiteral("Who was alive in %1, and what was happening\u2026").arg(year));

    // Away from the bars only the year is offered.
    const std::unique_ptr<QMenu> below =
        window->ContextMenuAt(QPoint(5, canvas.viewport()->height() - 5));
    // Near the bottom-left corner there is no bar, so only the year entry is offered.
    EXPECT_EQ(below->findChild<QAction*>(QStringLiteral("mnuContemporaries")), nullptr);
    EXPECT_NE(below->findChild<QAction*>(QStringLiteral("mnuInYear")), nullptr);

    // Half the axis height puts the point in the axis strip above the rows.
    const QPoint onAxis(onGranite.x(), static_cast<int>(ChartAxisHeight / 2));
    QTest::mouseDClick(canvas.viewport(), Qt::LeftButton, {}, onAxis);
    // Weir is Granite's only selected contemporary. In 1809 both Granite and Weir are alive, while
    // Mill (1800 to 1801) is not, and Hidden is not selected.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Contemporaries of Granite: 1 person, 0 events"),
                                   QStringLiteral("In %1: 2 people, 0 events").arg(year)}));
}

}  // namespace
