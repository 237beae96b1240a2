// The views' geometry under a window manager that draws frames: what is stored
// is the outer geometry on screen, and reopening, rebuilding and restarting put
// the window back at that outer geometry. Run by framed-geometry.sh under Xvfb
// with a window manager; skipped where windows get no frame.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "TimelineFixture.h"
#include "core/Settings.h"
#include "support/ScriptedUserInterface.h"
#include "support/Waiting.h"
#include "ui/common/Twips.h"
#include "ui/timeline/TimelineView.h"

// Readable failures: x, y, width x height.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
void PrintTo(const WindowGeometry& g, std::ostream* os) {
    *os << g.Left << "," << g.Top << " " << g.Width << "x" << g.Height << " twips";
}

namespace {

QRect StoredOuter(const WindowGeometry& g) {
    return TwipsToPixels(g.Left, g.Top, g.Width, g.Height);
}

// Lets the window manager answer a change, then what follows settle. False if
// the window kept moving.
bool Settle(QWidget* window) {
    return WaitUntilSteady([window] { return window->frameGeometry(); }, 200);
}

// Waits until the window manager has framed the window. Returns false when no
// frame comes.
bool WaitForFrame(QWidget* window) {
    return QTest::qWaitForWindowExposed(window) &&
           WaitUntil([window] { return window->frameGeometry() != window->geometry(); }, 3000);
}

using OpenFunction = std::function<std::unique_ptr<TimelineView>(TimelineDatabase&)>;

// Opens a view with no frame known yet in this program run (the first view of
// a run), sizes it to 800 x 500 outer, then reopens, rebuilds and restarts.
void RoundTrip(const OpenFunction& open, WindowGeometry TimelineDatabase::*geometry) {
    TimelineDatabase db = SmallDataSet();
    db.*geometry = {1500, 1200, 9000, 4500};
    const QRect wanted(100, 80, 800, 500);
    QRect left;
    {
        auto view = open(db);
        if (!WaitForFrame(view.get())) {
            GTEST_SKIP() << "no window manager draws frames here";
        }
        ASSERT_TRUE(Settle(view.get())) << "the window kept moving once framed";
        // Opened at the stored outer geometry, and that is what stays stored.
        EXPECT_EQ(view->frameGeometry(), StoredOuter(db.*geometry));
        EXPECT_EQ(StoredOuter(db.*geometry).size(), QSize(600, 300));

        const QSize frame = view->frameGeometry().size() - view->size();
        view->move(wanted.topLeft());
        view->resize(wanted.size() - frame);
        ASSERT_TRUE(Settle(view.get())) << "the window kept moving after the resize";
        left = view->frameGeometry();
        ASSERT_EQ(left.size(), wanted.size());
        const WindowGeometry twips{PixelsToTwipsX(left.x()), PixelsToTwipsY(left.y()),
                                   PixelsToTwipsX(800), PixelsToTwipsY(500)};
        EXPECT_EQ(db.*geometry, twips);
        view->close();
    }
    const WindowGeometry stored = db.*geometry;
    for (int reopening = 0; reopening < 2; ++reopening) {
        auto view = open(db);
        ASSERT_TRUE(WaitForFrame(view.get())) << "reopening " << reopening;
        ASSERT_TRUE(Settle(view.get())) << "reopening " << reopening;
        EXPECT_EQ(view->frameGeometry(), left) << "reopening " << reopening;
        EXPECT_EQ(db.*geometry, stored) << "reopening " << reopening;

        // A click after an edit rebuilds the text and puts the window back.
        view->Build();
        ASSERT_TRUE(Settle(view.get())) << "the window kept moving after the rebuild";
        EXPECT_EQ(view->frameGeometry(), left) << "rebuild " << reopening;
        EXPECT_EQ(db.*geometry, stored) << "rebuild " << reopening;
        view->close();
    }

    // A restart: the settings file written and read into a fresh data set.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("tsl.ini"));
    ASSERT_FALSE(WriteSettings(db, settings).has_value());
    TimelineDatabase restarted = SmallDataSet();
    ASSERT_FALSE(ReadSettings(restarted, settings).has_value());
    EXPECT_EQ(restarted.*geometry, stored);
    auto view = open(restarted);
    ASSERT_TRUE(WaitForFrame(view.get())) << "after the restart";
    ASSERT_TRUE(Settle(view.get())) << "after the restart";
    EXPECT_EQ(view->frameGeometry(), left);
    EXPECT_EQ(restarted.*geometry, stored);
    view->close();
}

class FramedGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1StringView("xcb")) {
            GTEST_SKIP() << "needs an X display with a window manager, not "
                         << QGuiApplication::platformName().toStdString();
        }
    }

    ScriptedUserInterface ui;
};

// One test per view, each the first view of its own run of the program
// (framed-geometry.sh runs them one process each).
TEST_F(FramedGeometryTest, PeopleViewComesBackAtTheOuterGeometryItLeft) {
    RoundTrip(
        [this](TimelineDatabase& db) {
            auto view = std::make_unique<Ptime>(db, ui);
            view->Open();
            return std::unique_ptr<TimelineView>(std::move(view));
        },
        &TimelineDatabase::PeopleViewGeometry);
}

TEST_F(FramedGeometryTest, EventsViewComesBackAtTheOuterGeometryItLeft) {
    RoundTrip(
        [this](TimelineDatabase& db) {
            auto view = std::make_unique<Etime>(db, ui);
            view->Open();
            return std::unique_ptr<TimelineView>(std::move(view));
        },
        &TimelineDatabase::EventsViewGeometry);
}

// Maximized by the window manager, as a user does with the title bar, the view
// stays maximized and on the screen through a rebuild, and keeps its normal
// geometry for when it is made normal again.
TEST_F(FramedGeometryTest, MaximizedViewStaysMaximizedThroughARebuild) {
    TimelineDatabase db = SmallDataSet();
    db.PeopleViewGeometry = {1500, 1200, 9000, 4500};
    Ptime view(db, ui);
    view.Open();
    if (!WaitForFrame(&view)) {
        GTEST_SKIP() << "no window manager draws frames here";
    }
    ASSERT_TRUE(Settle(&view));
    const QRect normal = view.frameGeometry();
    const WindowGeometry stored = db.PeopleViewGeometry;
    view.showMaximized();
    // The state changes before the window manager's answer, which on a busy
    // machine may come after any quiet time Settle waits for.
    ASSERT_TRUE(WaitUntil([&] {
        return view.isMaximized() && view.frameGeometry().width() > normal.width();
    })) << "never maximized";
    ASSERT_TRUE(Settle(&view));
    const QRect maximized = view.frameGeometry();
    // The whole screen: the area left free of panels reaches Qt from the
    // window manager some time after it starts, and may not have yet.
    const QRect screen = view.screen()->geometry();
    ASSERT_GT(maximized.width(), normal.width());
    EXPECT_EQ(db.PeopleViewGeometry, stored);

    view.Build();  // Select ▸ OK, or a click after an edit
    ASSERT_TRUE(Settle(&view)) << "the window kept moving after the rebuild";
    EXPECT_TRUE(view.isMaximized());
    EXPECT_EQ(view.frameGeometry(), maximized);
    EXPECT_TRUE(screen.contains(view.frameGeometry()));
    EXPECT_EQ(db.PeopleViewGeometry, stored);

    view.showNormal();
    ASSERT_TRUE(WaitUntil([&] { return !view.isMaximized() && view.frameGeometry() == normal; }))
        << "never made normal again at " << view.frameGeometry().x() << ","
        << view.frameGeometry().y() << " " << view.frameGeometry().width() << "x"
        << view.frameGeometry().height();
    ASSERT_TRUE(Settle(&view));
    EXPECT_EQ(view.frameGeometry(), normal);
    EXPECT_EQ(db.PeopleViewGeometry, stored);
    EXPECT_FALSE(db.PeopleViewMaximized);
}

}  // namespace
