#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <QProgressDialog>

#include <gtest/gtest.h>

#include <memory>

#include "TimelineFixture.h"
#include "core/TextColumns.h"
#include "support/ModalWindows.h"
#include "support/ScriptedUserInterface.h"
#include "support/Waiting.h"
#include "timeline/DateRangeText.h"
#include "ui/common/Twips.h"
#include "ui/timeline/PrintTline.h"
#include "ui/timeline/TimelineView.h"
#include "ui/timeline/TimelineViews.h"

namespace {

QString LineOf(const PersonRecord& r, int rangeStart) {
    return DateRangeText(r.Name, r.Year1, r.Qualifier1, r.Year2, r.Qualifier2, rangeStart);
}
QString LineOf(const EventRecord& r, int rangeStart) {
    return DateRangeText(r.Name, r.Year1, r.Qualifier1, r.Year2, r.Qualifier2, rangeStart);
}

class TimelineViewTest : public ::testing::Test {
protected:
    // Opens a view whose editor only records which record it was opened on.
    template <typename View>
    std::unique_ptr<View> OpenView() {
        auto view = std::make_unique<View>(db, ui);
        view->SetEntryWindow([this] { opened.push_back({db.CurrentPerson, db.CurrentEvent}); });
        view->Open();
        // Let the window settle in its frame.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
        return view;
    }

    TimelineDatabase db = SmallDataSet();
    ScriptedUserInterface ui;
    std::vector<std::pair<int, int>> opened;  // CurrentPerson, CurrentEvent at each editor
};

TEST_F(TimelineViewTest, ViewsShowTheSelectedRecordsInOrder) {
    ASSERT_EQ(db.RangeStart, 1790);
    ASSERT_EQ(db.RangeEnd, 1880);
    auto people = OpenView<Ptime>();
    auto events = OpenView<Etime>();
    const QString crlf = QStringLiteral("\r\n");
    EXPECT_EQ(people->Text(), LineOf(db.People[0], 1790) + crlf + LineOf(db.People[2], 1790) +
                                  crlf + LineOf(db.People[4], 1790));
    EXPECT_EQ(events->Text(), LineOf(db.Events[0], 1790) + crlf + LineOf(db.Events[2], 1790));
    // The bars stand in the columns of their years: "[" of Granite in column 1809 - 1790.
    EXPECT_EQ(people->Text().indexOf(QLatin1Char('[')) + 1, 19);

    for (TimelineView* view :
         {static_cast<TimelineView*>(people.get()), static_cast<TimelineView*>(events.get())}) {
        QPlainTextEdit* text = view->findChild<QPlainTextEdit*>(QStringLiteral("textPTL"));
        ASSERT_EQ(text, view->TextArea());
        EXPECT_EQ(view->CaretOffset(), 0);
        // Lines that fit in view are shown from their start.
        EXPECT_EQ(text->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_FALSE(text->isReadOnly());
        EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
        EXPECT_TRUE(text->font().bold());
        EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("Notice"))->isHidden());
        const QStringList captions = {QStringLiteral("Select"), QStringLiteral("Stats"),
                                      QStringLiteral("Print"), QStringLiteral("Exit")};
        const QStringList names = {QStringLiteral("mnuselect"), QStringLiteral("mnuStats"),
                                   QStringLiteral("mnuPrint"), QStringLiteral("mnuExit")};
        for (int i = 0; i < names.size(); ++i) {
            QAction* action = view->findChild<QAction*>(names[i]);
            ASSERT_NE(action, nullptr) << names[i].toStdString();
            EXPECT_EQ(QString(action->text()).remove(u'&'), captions[i]);
        }
    }
    EXPECT_EQ(people->objectName(), QStringLiteral("Ptime"));
    EXPECT_EQ(people->windowTitle(), QStringLiteral("People Timeline"));
    EXPECT_EQ(events->objectName(), QStringLiteral("Etime"));
    EXPECT_EQ(events->windowTitle(), QStringLiteral("Events Timeline"));
}

TEST_F(TimelineViewTest, ClickOpensTheRecordOfTheCaretsLine) {
    auto people = OpenView<Ptime>();
    const qsizetype first = LineOf(db.People[0], 1790).size();
    const qsizetype total = people->Text().size();
    struct Case {
        qsizetype caret;
        int person;  // -1: not found
    };
    const Case cases[] = {
        {0, 0},
        {first, 0},      // end of the first line, before its line break
        {first + 2, 2},  // start of the second line: the second selected person
        {total, 4},      // end of the last line
    };
    for (const Case& c : cases) {
        opened.clear();
        people->SetCaretOffset(c.caret);
        ASSERT_EQ(people->CaretOffset(), c.caret);
        people->Click();
        ASSERT_EQ(opened.size(), 1u) << c.caret;
        EXPECT_EQ(opened[0].first, c.person) << c.caret;
    }
    EXPECT_TRUE(ui.Messages().isEmpty());

    // A line typed below the last record shows no record.
    opened.clear();
    people->TextArea()->moveCursor(QTextCursor::End);
    people->TextArea()->insertPlainText(QStringLiteral("\ntyped"));
    EXPECT_EQ(people->CaretOffset(), total + 7);
    people->Click();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("ERROR: no person found at ") + PlainForm(total + 7)});
}

TEST_F(TimelineViewTest, EventsViewMapsItsOwnLinesAndMessage) {
    auto events = OpenView<Etime>();
    const qsizetype first = LineOf(db.Events[0], 1790).size();
    events->SetCaretOffset(first + 3);
    events->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, 2);  // the unselected event 1 is skipped
    EXPECT_EQ(opened[0].first, 0);   // CurrentPerson untouched

    events->TextArea()->moveCursor(QTextCursor::End);
    events->TextArea()->insertPlainText(QStringLiteral("\n"));
    const qsizetype caret = events->CaretOffset();
    events->Click();
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("ERROR: No event found at  ") + PlainForm(caret)});
}

TEST_F(TimelineViewTest, EmptyViewSaysNoRecordAtOffsetZero) {
    for (PersonRecord& p : db.People) {
        p.Selected = false;
    }
    ComputeDateRange(db);
    auto people = OpenView<Ptime>();
    EXPECT_EQ(people->Text(), QString());
    people->Click();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("ERROR: no person found at 0")});
}

TEST_F(TimelineViewTest, ClickOnAStaleViewRebuildsFirst) {
    auto people = OpenView<Ptime>();
    people->SetCaretOffset(people->Text().size());
    db.People[0].Name = QStringLiteral("Granite Renamed");
    db.People[4].Selected = false;
    db.PeopleChanged = true;
    people->Click();
    EXPECT_FALSE(db.PeopleChanged);
    EXPECT_EQ(people->Text(),
              LineOf(db.People[0], 1790) + QStringLiteral("\r\n") + LineOf(db.People[2], 1790));
    // The rebuild put the caret at the start: the first shown person opens.
    EXPECT_EQ(people->CaretOffset(), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 0);

    // The events view does not look at the people's flag.
    db.PeopleChanged = true;
    auto events = OpenView<Etime>();
    const QString before = events->Text();
    db.Events[0].Name = QStringLiteral("Changed");
    events->Click();
    EXPECT_EQ(events->Text(), before);
    EXPECT_TRUE(db.PeopleChanged);
}

TEST_F(TimelineViewTest, LeftMouseClickInTheTextOpensTheRecordUnderIt) {
    auto people = OpenView<Ptime>();
    QPlainTextEdit* text = people->TextArea();
    QTextCursor third(text->document()->findBlockByNumber(2));
    third.movePosition(QTextCursor::EndOfBlock);
    const QPoint at = text->cursorRect(third).center() - QPoint(2, 0);
    // Only the left button opens a record.
    QTest::mouseRelease(text->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(opened.empty());
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 4);

    // Below the last line no record opens, in a stale view (whose rebuild puts
    // the caret on the first line) as in a fresh one.
    opened.clear();
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    const QPoint below(10, text->cursorRect(end).bottom() + 20);
    ASSERT_LT(below.y(), text->viewport()->height());
    for (bool stale : {false, true}) {
        db.PeopleChanged = stale;
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, below);
        EXPECT_TRUE(opened.empty()) << (stale ? "stale" : "fresh");
    }
}

// Pixel sizes of the window's outer edge just at and just beyond a threshold in twips.
std::pair<int, int> AroundThreshold(int twips, int (*toTwips)(int)) {
    int px = 1;
    while (toTwips(px + 1) <= twips) {
        ++px;
    }
    return {px, px + 1};
}

TEST_F(TimelineViewTest, ResizeRuleStoresTheGeometryOnlyAboveItsThresholds) {
    auto people = OpenView<Ptime>();
    const QMargins frame(people->geometry().left() - people->frameGeometry().left(),
                         people->geometry().top() - people->frameGeometry().top(),
                         people->frameGeometry().right() - people->geometry().right(),
                         people->frameGeometry().bottom() - people->geometry().bottom());
    const auto [atHeight, overHeight] = AroundThreshold(650, &PixelsToTwipsY);
    const auto [atWidth, overWidth] = AroundThreshold(60, &PixelsToTwipsX);
    struct Case {
        int width;
        int height;
        bool stored;
    };
    const Case cases[] = {
        {400, atHeight, false}, {400, overHeight, true},    {atWidth, 300, false},
        {overWidth, 300, true}, {atWidth, atHeight, false}, {500, 350, true},
    };
    for (const Case& c : cases) {
        const QRect textBefore = people->TextArea()->geometry();
        const WindowGeometry before = db.PeopleViewGeometry;
        db.PeopleViewGeometry = {};
        people->resize(QSize(c.width, c.height).shrunkBy(frame));
        ASSERT_TRUE(WaitUntil([&] {
            return people->frameGeometry().size() == QSize(c.width, c.height);
        })) << "the view never took the size "
            << c.width << "x" << c.height;
        if (c.stored) {
            EXPECT_EQ(db.PeopleViewGeometry.Width, PixelsToTwipsX(c.width)) << c.width;
            EXPECT_EQ(db.PeopleViewGeometry.Height, PixelsToTwipsY(c.height)) << c.height;
            EXPECT_EQ(db.PeopleViewGeometry.Left, PixelsToTwipsX(people->frameGeometry().left()));
            // The text area fills the window below the menu bar.
            EXPECT_EQ(people->TextArea()->geometry().bottom(), people->height() - 1);
            EXPECT_EQ(people->TextArea()->width(), people->width());
        } else {
            EXPECT_EQ(db.PeopleViewGeometry, WindowGeometry{}) << c.width << "x" << c.height;
            EXPECT_EQ(people->TextArea()->geometry(), textBefore);
        }
        db.PeopleViewGeometry = before;
    }
}

// The measure stored is the measure applied: reopening from the stored numbers
// and a click that rebuilds the text give the same frame.
TEST_F(TimelineViewTest, BothViewsComeBackWhereAndAsLargeAsTheyWereLeft) {
    auto roundTrip = [this](auto open, WindowGeometry TimelineDatabase::*geometry) {
        db.*geometry = {1500, 1200, 9000, 4500};
        QRect first;
        {
            auto view = open();
            const QSize wanted = view->size() + QSize(37, 23);
            view->resize(wanted);
            ASSERT_TRUE(WaitUntil([&] { return view->size() == wanted; }))
                << "the view never took its new size";
            first = view->frameGeometry();
            view->Build();  // a click after an edit rebuilds the text
            QApplication::processEvents();
            EXPECT_EQ(view->frameGeometry(), first);
            view->close();
        }
        const WindowGeometry stored = db.*geometry;
        for (int reopening = 0; reopening < 3; ++reopening) {
            auto view = open();
            EXPECT_EQ(view->frameGeometry().size(), first.size()) << reopening;
            EXPECT_EQ(db.*geometry, stored) << reopening;
            view->close();
        }
    };
    roundTrip([this] { return OpenView<Ptime>(); }, &TimelineDatabase::PeopleViewGeometry);
    roundTrip([this] { return OpenView<Etime>(); }, &TimelineDatabase::EventsViewGeometry);
}

TEST_F(TimelineViewTest, ResizingTheWindowStoresItAndMovingDoesNot) {
    auto people = OpenView<Ptime>();
    const QSize wanted = people->size() + QSize(30, 20);
    people->resize(wanted);
    ASSERT_TRUE(WaitUntil([&] { return people->size() == wanted; }))
        << "the view never took its new size";
    EXPECT_EQ(db.PeopleViewGeometry.Width, PixelsToTwipsX(people->frameGeometry().width()));
    EXPECT_EQ(db.PeopleViewGeometry.Height, PixelsToTwipsY(people->frameGeometry().height()));
    const WindowGeometry stored = db.PeopleViewGeometry;
    const QPoint to = people->pos() + QPoint(25, 15);
    people->move(to);
    ASSERT_TRUE(WaitUntil([&] { return people->pos() == to; })) << "the view never moved";
    EXPECT_EQ(db.PeopleViewGeometry, stored);
}

TEST_F(TimelineViewTest, ViewOpensAtItsStoredGeometryOrSomewhereUsable) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        WindowGeometry stored;
        bool kept;
    };
    const QRect fullSize(screen.topLeft(), screen.size());
    const Case cases[] = {
        {{1500, 1200, 9000, 4500}, true},
        {{-600, 300, 9000, 4500}, false},  // partly off the left edge
        {{PixelsToTwipsX(screen.width() - 100), 300, 9000, 4500}, false},  // off the right edge
        // A window left as large as the screen, at another place: it would run
        // off the bottom right.
        {{1500, 1200, PixelsToTwipsX(fullSize.width()), PixelsToTwipsY(fullSize.height())}, false},
        {{99999, -99999, 20, 2000000}, false},
        {{-2000000000, 2000000000, -5, 0}, false},
        {{0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        db.PeopleViewGeometry = c.stored;
        auto people = OpenView<Ptime>();
        const QRect outer = people->OuterGeometry();
        // Wholly inside the screen less its panels, whatever was stored.
        EXPECT_TRUE(screen.contains(outer)) << c.stored.Left << "," << c.stored.Top << " "
                                            << c.stored.Width << "x" << c.stored.Height;
        if (c.kept) {
            EXPECT_EQ(outer,
                      TwipsToPixels(c.stored.Left, c.stored.Top, c.stored.Width, c.stored.Height));
        } else {
            EXPECT_GE(outer.width(), 150);
            EXPECT_GE(outer.height(), 75);
            EXPECT_GT(people->TextArea()->height(), 20);
        }
        // What is stored is where the window stands.
        EXPECT_EQ(db.PeopleViewGeometry.Left, PixelsToTwipsX(outer.left()));
        EXPECT_EQ(db.PeopleViewGeometry.Top, PixelsToTwipsY(outer.top()));
        EXPECT_EQ(db.PeopleViewGeometry.Width, PixelsToTwipsX(outer.width()));
    }
}

TEST_F(TimelineViewTest, SelectRebuildsTheEventsViewOnly) {
    auto people = OpenView<Ptime>();
    auto events = OpenView<Etime>();
    const QString peopleBefore = people->Text();
    db.People[1].Selected = true;
    db.Events[1].Selected = true;
    const QPoint movedTo = events->pos() + QPoint(40, 30);
    events->move(movedTo);
    ASSERT_TRUE(WaitUntil([&] { return events->pos() == movedTo; }))
        << "the events view never moved";

    // Closed through its frame, the selection window changes nothing; the
    // events view is built again all the same.
    QStringList seen;
    auto closeSelection = [&seen](QWidget* modal) {
        ASSERT_NE(qobject_cast<QDialog*>(modal), nullptr);
        seen << modal->objectName();
        EXPECT_EQ(PixelsToTwipsX(modal->x()), 1095);
        modal->close();
    };
    {
        ModalWatcher watcher(closeSelection);
        people->Select();
    }
    EXPECT_EQ(people->Text(), peopleBefore);
    {
        ModalWatcher watcher(closeSelection);
        events->Select();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("pselect"), QStringLiteral("eselect")}));
    EXPECT_TRUE(db.People[1].Selected);
    EXPECT_EQ(events->Text().count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(events->Text().contains(QStringLiteral("Drought")));
    // The rebuild put the window back where it was last stored.
    EXPECT_EQ(PixelsToTwipsX(events->OuterGeometry().left()), db.EventsViewGeometry.Left);
}

// Whether the first non-blank character of the first line stands in view.
bool FirstRecordInView(const QPlainTextEdit* text) {
    const QTextBlock first = text->document()->firstBlock();
    const qsizetype start = first.text().indexOf(QRegularExpression(QStringLiteral("\\S")));
    if (start < 0) {
        return false;
    }
    QTextCursor at(first);
    at.setPosition(first.position() + static_cast<int>(start));
    return text->viewport()->rect().contains(text->cursorRect(at).center());
}

// People of the 1800s beside an event of 500 BCE: their lines start some 2,300
// columns in. The view opens, and comes back from every rebuild, scrolled to
// where the first of them stands, the caret still at the start of the text.
TEST_F(TimelineViewTest, ViewScrollsToTheFirstSelectedRecord) {
    db.Events.push_back(AnEvent("Founding", -500, -480).Selected());
    ++db.SelectedEventCount;
    ComputeDateRange(db);
    ASSERT_EQ(db.RangeStart, -510);
    auto people = OpenView<Ptime>();
    QPlainTextEdit* text = people->TextArea();
    EXPECT_TRUE(FirstRecordInView(text));
    EXPECT_EQ(people->CaretOffset(), 0);

    text->horizontalScrollBar()->setValue(0);
    ASSERT_FALSE(FirstRecordInView(text));
    db.PeopleChanged = true;
    people->Click();
    EXPECT_TRUE(FirstRecordInView(text)) << "after a click that rebuilt the text";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 0);  // the click still opens the first record

    text->horizontalScrollBar()->setValue(0);
    people->Build();  // what a view does when OK in a selection window is announced
    EXPECT_TRUE(FirstRecordInView(text)) << "after a new selection";
    EXPECT_EQ(people->CaretOffset(), 0);
}

// Select ▸ OK and a click after an edit rebuild the text of a maximized view:
// it stays maximized, on the screen, and keeps its normal geometry for later.
TEST_F(TimelineViewTest, MaximizedViewStaysMaximizedThroughEveryRebuild) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    db.PeopleViewGeometry = {1500, 1200, 9000, 4500};
    const WindowGeometry normal = db.PeopleViewGeometry;
    auto people = OpenView<Ptime>();
    people->showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return people->isMaximized() && people->width() > 600; }))
        << "the view was never maximized";
    const QRect maximized = people->frameGeometry();
    EXPECT_EQ(db.PeopleViewGeometry, normal);
    EXPECT_TRUE(db.PeopleViewMaximized);

    auto expectStillMaximized = [&](const char* after) {
        QApplication::processEvents();
        EXPECT_TRUE(people->isMaximized()) << after;
        EXPECT_EQ(people->frameGeometry(), maximized) << after;
        EXPECT_TRUE(screen.contains(people->frameGeometry())) << after;
        EXPECT_EQ(db.PeopleViewGeometry, normal) << after;
        EXPECT_EQ(people->TextArea()->geometry().bottom(), people->height() - 1) << after;
    };
    {
        ModalWatcher watcher([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
        people->Select();
        EXPECT_EQ(watcher.Seen, 1);
    }
    expectStillMaximized("Select, OK");
    db.PeopleChanged = true;
    people->Click();
    expectStillMaximized("a click after an edit");

    // Closed and opened again, it comes back maximized; made normal again, it
    // stands at its normal geometry.
    people->close();
    people = OpenView<Ptime>();
    ASSERT_TRUE(WaitUntil([&] { return people->isMaximized(); })) << "reopened not maximized";
    expectStillMaximized("reopening");
    people->showNormal();
    ASSERT_TRUE(WaitUntil([&] { return !people->isMaximized(); })) << "never made normal";
    ASSERT_TRUE(WaitUntil([&] {
        return people->OuterGeometry() ==
               TwipsToPixels(normal.Left, normal.Top, normal.Width, normal.Height);
    })) << "the normal geometry was lost";
    EXPECT_FALSE(db.PeopleViewMaximized);
    EXPECT_EQ(db.PeopleViewGeometry, normal);
}

// A text that goes in piece by piece shows a progress box once the wait looks
// long (at once here), and ends up as the text put in at one go.
TEST_F(TimelineViewTest, LongBuildShowsProgressAndKeepsTheText) {
    const QString whole = OpenView<Ptime>()->Text();
    for (const int delay : {0, 60000}) {
        const int usual = ViewProgressDelayMs;
        ViewProgressDelayMs = delay;
        QStringList shown;
        ModalWatcher watcher(
            [&shown](QWidget* modal) {
                shown.append(QLatin1StringView(modal->metaObject()->className()));
            },
            ModalWatcher::Times::Every);
        auto people = std::make_unique<Ptime>(db, ui);
        people->SetFillPiece(7);  // lines split across pieces
        people->Open();
        ViewProgressDelayMs = usual;
        EXPECT_EQ(watcher.Seen, delay == 0 ? 1 : 0) << delay;
        for (const QString& name : shown) {
            EXPECT_EQ(name, QStringLiteral("QProgressDialog"));
        }
        EXPECT_EQ(people->Text(), whole);
        EXPECT_EQ(people->CaretOffset(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Typing and undoing in the view never takes the text apart again.
        EXPECT_FALSE(people->TextArea()->document()->isUndoAvailable());
    }
}

// Names may hold line breaks of their own. The view turns only the CR LF pairs
// of the built text into line feeds, whether the text goes in at one go or in
// pieces that split a pair: the text area ends up as it would from the whole
// text with every pair replaced, and its text to print has them back.
TEST_F(TimelineViewTest, LineBreaksInNamesReachTheTextAreaAsInTheBuiltText) {
    const QString names[] = {QStringLiteral("Carriage\rReturn"), QStringLiteral("Ends\r"),
                             QStringLiteral("\rStarts"),         QStringLiteral("Pair\r\nInside"),
                             QStringLiteral("Feed\nInside"),     QStringLiteral("Twice\r\r\n\n")};
    for (const QString& name : names) {
        db.People[0].Name = name;
        db.People[4].Name = name;
        QString built = BuildTimelineText(db, RecordKind::People).Text;
        QPlainTextEdit expected;
        expected.setPlainText(built.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")));
        for (const qsizetype piece : {qsizetype{1} << 20, qsizetype{1}, qsizetype{7}}) {
            auto people = std::make_unique<Ptime>(db, ui);
            people->SetFillPiece(piece);
            people->Open();
            EXPECT_EQ(people->TextArea()->toPlainText(), expected.toPlainText())
                << name.toStdString() << " in pieces of " << piece;
            // The text to print has a CR LF for every line break of the area.
            EXPECT_EQ(people->Text(),
                      expected.toPlainText().replace(QLatin1Char('\n'), QLatin1StringView("\r\n")))
                << name.toStdString() << " in pieces of " << piece;
        }
    }
}

TEST_F(TimelineViewTest, StatsShowsTheStatisticsWindow) {
    auto events = OpenView<Etime>();
    events->Stats();
    ASSERT_EQ(ui.Statistics.size(), 1u);
    EXPECT_TRUE(ui.Statistics[0].value(3).contains(QStringLiteral("1790")));
}

TEST_F(TimelineViewTest, ViewSaysWhenTheSafetyLimitLeavesRecordsOut) {
    auto people = std::make_unique<Ptime>(db, ui);
    people->SetTextLimit(1);
    people->Open();
    EXPECT_EQ(people->ShownRecords(), 1);
    EXPECT_EQ(people->SelectedRecords(), 3);
    EXPECT_EQ(people->Text(), LineOf(db.People[0], 1790));
    QLabel* notice = people->findChild<QLabel*>(QStringLiteral("Notice"));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Showing 1 of 3 selected records")));
    EXPECT_GE(people->TextArea()->y(), notice->geometry().bottom());
    people->SetTextLimit(TimelineTextSafetyLimit);
    people->Build();
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(people->ShownRecords(), 3);
}

TEST_F(TimelineViewTest, PrinterDialogCancelEndsThePrintCommand) {
    auto people = OpenView<Ptime>();
    ui.PrinterAnswers = {false};
    ModalWatcher watcher([](QWidget* modal) { modal->close(); });
    people->Print();
    EXPECT_EQ(watcher.Seen, 0);  // no options window
    EXPECT_TRUE(ui.Printers.empty());
    EXPECT_EQ(ui.Texts(QStringLiteral("printer")).size(), 1);
}

TEST_F(TimelineViewTest, EscapeDuringAChartPrintGivesTheJobUpAndTheProgramStaysUsable) {
    auto people = OpenView<Ptime>();
    QStringList lines;
    for (int i = 0; i < 5000; ++i) {
        lines.append(QStringLiteral("Person %1 ").arg(i).repeated(10));
    }
    people->TextArea()->setPlainText(lines.join(QLatin1Char('\n')));
    const int delay = ChartProgressDelayMs;
    ChartProgressDelayMs = 0;
    // The options window first, then the progress box: Escape on the box.
    QStringList seen;
    ModalWatcher watcher(
        [&seen](QWidget* modal) {
            seen.append(QLatin1StringView(modal->metaObject()->className()));
            if (auto* options = qobject_cast<PrintTline*>(modal)) {
                options->OK();
            } else if (qobject_cast<QProgressDialog*>(modal) != nullptr) {
                // Nothing else may be used while the job runs.
                EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        },
        ModalWatcher::Times::Every);
    people->Print();
    ChartProgressDelayMs = delay;

    ASSERT_EQ(seen, (QStringList{QStringLiteral("PrintTline"), QStringLiteral("QProgressDialog")}));
    ASSERT_EQ(ui.Printers.size(), 1u);
    const RecordingPrinter& printer = *ui.Printers[0];
    EXPECT_TRUE(printer.Aborted);
    EXPECT_FALSE(printer.Ended());
    EXPECT_LT(printer.Calls.count(), 5 * (5000 + 5));  // stopped well before the end
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The view works on and closes as usual.
    people->Build();
    EXPECT_TRUE(people->close());
}

struct PrintCase {
    const char* typed;
    bool cancel;
    int columns;  // 0: nothing printed
};

class PrintCommand : public TimelineViewTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintCommand, PrintsTheTextAsItStandsInStripsOfTheChosenWidth) {
    const PrintCase c = GetParam();
    auto people = OpenView<Ptime>();
    people->TextArea()->moveCursor(QTextCursor::Start);
    people->TextArea()->insertPlainText(QStringLiteral("EDITED"));
    const QStringList lines = people->Text().split(QStringLiteral("\r\n"));
    ModalWatcher watcher([&c](QWidget* modal) {
        auto* options = qobject_cast<PrintTline*>(modal);
        ASSERT_NE(options, nullptr);
        options->findChild<QLineEdit*>(QStringLiteral("Text1"))
            ->setText(QLatin1StringView(c.typed));
        if (c.cancel) {
            options->Cancel();
        } else {
            options->OK();
        }
    });
    people->Print();
    EXPECT_EQ(watcher.Seen, 1);
    if (c.columns == 0) {
        EXPECT_TRUE(ui.Printers.empty());
        return;
    }
    ASSERT_EQ(ui.Printers.size(), 1u);
    const RecordingPrinter& printer = *ui.Printers[0];
    EXPECT_TRUE(printer.Ended());
    // Strips until 1790 + k * columns passes 1880; each starts on a page with the header.
    const int strips = 90 / c.columns + 1;
    ASSERT_EQ(printer.Pages().size(), static_cast<size_t>(strips));
    for (int k = 0; k < strips; ++k) {
        const QStringList& page = printer.Pages()[k];
        ASSERT_EQ(page.size(), 5 + lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QString expected = lines[i].size() > k * c.columns
                                         ? lines[i].mid(k * c.columns, c.columns)
                                         : QStringLiteral(" ");
            EXPECT_EQ(page[5 + i], expected) << "strip " << k << " line " << i;
        }
    }
    EXPECT_TRUE(printer.Pages()[0][5].startsWith(QStringLiteral("EDITED")));
}

// A view that stops short prints its text as it stands, then the lines of the
// records it had no room for: every selected record is on the chart.
TEST_F(TimelineViewTest, PrintOfAViewThatStopsShortShowsEveryRecord) {
    auto people = std::make_unique<Ptime>(db, ui);
    people->SetTextLimit(1);
    people->Open();
    ASSERT_EQ(people->ShownRecords(), 1);
    people->TextArea()->moveCursor(QTextCursor::Start);
    people->TextArea()->insertPlainText(QStringLiteral("EDITED"));
    ModalWatcher watcher([](QWidget* modal) {
        auto* options = qobject_cast<PrintTline*>(modal);
        ASSERT_NE(options, nullptr);
        options->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("40"));
        options->OK();
    });
    people->Print();
    ASSERT_EQ(ui.Printers.size(), 1u);
    const RecordingPrinter& printer = *ui.Printers[0];
    EXPECT_TRUE(printer.Ended());
    const QStringList lines = {QStringLiteral("EDITED") + LineOf(db.People[0], 1790),
                               LineOf(db.People[2], 1790), LineOf(db.People[4], 1790)};
    const int strips = 90 / 40 + 1;
    ASSERT_EQ(printer.Pages().size(), static_cast<size_t>(strips));
    for (int k = 0; k < strips; ++k) {
        QStringList expected = printer.Pages()[k].mid(0, 5);
        for (const QString& line : lines) {
            expected << (line.size() > k * 40 ? line.mid(k * 40, 40) : QStringLiteral(" "));
        }
        EXPECT_EQ(printer.Pages()[k], expected) << "strip " << k;
        EXPECT_FALSE(printer.Notes.value(k).contains(QStringLiteral("Shows"))) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PrintCommand,
                         ::testing::Values(PrintCase{"80", false, 80}, PrintCase{"5", false, 10},
                                           PrintCase{"1000", false, 300},
                                           PrintCase{"40", true, 0}));

TEST(TimelineViewsTest, ShowBothOpensOnceThenBringsForwardAndCloseBothCloses) {
    TimelineDatabase db = SmallDataSet();
    ScriptedUserInterface ui;
    QWidget main;
    TimelineViews views(db, ui, &main);
    auto openViews = [&main] {
        QList<TimelineView*> out;
        for (TimelineView* v : main.findChildren<TimelineView*>()) {
            if (v->isVisible()) {
                out << v;
            }
        }
        return out;
    };
    views.ShowBoth();
    QList<TimelineView*> shown = openViews();
    ASSERT_EQ(shown.size(), 2);
    TimelineView* people = main.findChild<TimelineView*>(QStringLiteral("Ptime"));
    ASSERT_NE(people, nullptr);
    EXPECT_TRUE(people->isWindow());
    people->TextArea()->insertPlainText(QStringLiteral("typed "));
    const QString edited = people->Text();

    views.ShowBoth();
    EXPECT_EQ(openViews().size(), 2);
    EXPECT_EQ(main.findChild<TimelineView*>(QStringLiteral("Ptime")), people);
    EXPECT_EQ(people->Text(), edited);  // brought forward, not rebuilt

    // A view the user closed opens afresh.
    people->Exit();
    views.ShowBoth();
    TimelineView* again = nullptr;
    for (TimelineView* v : openViews()) {
        if (v->objectName() == QLatin1StringView("Ptime")) {
            again = v;
        }
    }
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Text().contains(QStringLiteral("typed")));

    views.CloseBoth();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openViews().isEmpty());
    EXPECT_TRUE(main.findChildren<TimelineView*>().isEmpty());
}

TEST(LineOfCaret, CountsTheLineBreaksBeforeTheCaret) {
    // As the view holds "AB", "CD", "" and "EF": offsets count CR LF as two.
    QTextDocument text;
    text.setPlainText(QStringLiteral("AB\nCD\n\nEF"));
    struct Case {
        qsizetype caret;
        int cap;
        int line;
    };
    const Case cases[] = {
        {0, 10, 0},  {2, 10, 0},   // end of the first line
        {4, 10, 1},                // start of the second
        {6, 10, 1},  {8, 10, 2},   // the empty third line
        {10, 10, 3}, {12, 10, 3},  // the last line, and its end
        {12, 2, 2},                // never beyond the record count
        {12, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineOfCaret(text, c.caret, c.cap), c.line) << c.caret << " cap " << c.cap;
    }
    EXPECT_EQ(LineOfCaret(QTextDocument(), 0, 5), 0);
}

}  // namespace

namespace {

// The context menu of a line asks who lived at the same time as its record.
TEST_F(TimelineViewTest, ContextMenuOfALineShowsItsContemporaries) {
    auto people = OpenView<Ptime>();
    QPlainTextEdit* text = people->TextArea();
    const auto pointOfLine = [text](int line) {
        QTextCursor cursor(text->document()->findBlockByNumber(line));
        return text->cursorRect(cursor).center();
    };
    // The first line is Granite's; the second line Mill's, the third Weir's.
    EXPECT_EQ(people->ContextMenuAt(pointOfLine(2))
                  ->findChild<QAction*>(QStringLiteral("mnuContemporaries"))
                  ->text(),
              QStringLiteral("Contemporaries of Weir\u2026"));
    const std::unique_ptr<QMenu> menu = people->ContextMenuAt(pointOfLine(0));
    auto* item = menu->findChild<QAction*>(QStringLiteral("mnuContemporaries"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Contemporaries of Granite\u2026"));
    EXPECT_TRUE(item->isEnabled());
    // The text area's own items stay.
    EXPECT_GT(menu->actions().size(), 2);

    QString title;
    ModalWatcher watcher([&](QWidget* modal) {
        title = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    });
    item->trigger();
    EXPECT_EQ(watcher.Seen, 1);
    // Mill and Weir were gone by 1809; Hidden and Unseen are not selected.
    EXPECT_EQ(title, QStringLiteral("Contemporaries of Granite: 0 people, 2 events"));

    // Below the last line there is no record.
    const std::unique_ptr<QMenu> below =
        people->ContextMenuAt(QPoint(5, text->viewport()->height() - 5));
    EXPECT_FALSE(below->findChild<QAction*>(QStringLiteral("mnuContemporaries"))->isEnabled());
    EXPECT_EQ(people->RecordOfLine(0), 0);
    EXPECT_EQ(people->RecordOfLine(1), 2);
    EXPECT_EQ(people->RecordOfLine(3), -1);
}

}  // namespace
