/*
 * Checks the PrintTline window built over SmallDataSet. The fixture makes a fresh shown window and
 * finds its Text1 box. The tests cover the title, colours, labels and defaults; the rule that
 * leaving Text1 keeps its number between 10 and 300; the rule that switching windows or opening a
 * popup is not leaving; and what Options() holds after OK, Cancel, the window frame or Escape.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "TimelineFixture.h"
#include "support/ModalWindows.h"
#include "ui/common/Twips.h"
#include "ui/timeline/PrintTline.h"

namespace {

class PrintTlineTest : public ::testing::Test {
protected:
    // ClosingStoresTheOptions also calls this once per case. Assigning the unique_ptr destroys the
    // previous window, so each case starts from default text.
    void SetUp() override {
        window = std::make_unique<PrintTline>(db);
        window->show();
        text1 = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
        ASSERT_NE(text1, nullptr);
    }

    // Focus leaving Text1, as a click elsewhere does.
    void LeaveText1() {
        // A tab reason counts as leaving the box, while ActiveWindowFocusReason and
        // PopupFocusReason do not, as the third test shows.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(text1, &out);
    }

    TimelineDatabase db = SmallDataSet();
    std::unique_ptr<PrintTline> window;
    QLineEdit* text1 = nullptr;
};

TEST_F(PrintTlineTest, WindowHoldsItsControlsWithTheRangeAsDefaults) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Timeline Print"));
    EXPECT_EQ(window->objectName(), QStringLiteral("PrintTline"));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 192, 128));
    // The window's x position converted to twips is expected to be exactly 540.
    EXPECT_EQ(PixelsToTwipsX(window->x()), 540);
    EXPECT_EQ(text1->text(), QStringLiteral("80"));
    // Text4 and Text5 start at 1790 and 1880 for this data set.
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("Text4"))->text(),
              QStringLiteral("1790"));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("Text5"))->text(),
              QStringLiteral("1880"));
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Number of years / line"}, {"Label2", "Start Year"}, {"Label3", "End Year"}};
    for (const auto& [name, caption] : labels) {
        QLabel* label = window->findChild<QLabel*>(QLatin1StringView(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QLatin1StringView(caption));
        EXPECT_TRUE(label->font().bold());
    }
    QGroupBox* frame = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral(" "));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("Text4"))->parentWidget(), frame);
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(),
              QStringLiteral("OK"));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(),
              QStringLiteral("Cancel"));
    // Every control lies inside the window.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // mapTo gives the child's top-left corner in window coordinates, so this rectangle is the
        // child's own area inside the window.
        const QRect inWindow(child->mapTo(window.get(), QPoint(0, 0)), child->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << child->objectName().toStdString();
    }
    // Text1 comes first in the tab order.
    EXPECT_EQ(window->focusWidget(), text1);
}

TEST_F(PrintTlineTest, LeavingText1KeepsItsNumberWithinTenToThreeHundred) {
    // A leading number is kept ("12abc" becomes 12) and a decimal stays as typed. Text with no
    // number counts as the minimum 10, "5" is raised to 10 and "1000" is cut to 300.
    const std::pair<const char*, const char*> cases[] = {{"80", "80"},    {"12abc", "12"},
                                                         {"none", "10"},  {"5", "10"},
                                                         {"1000", "300"}, {"12.5", "12.5"}};
    for (const auto& [typed, kept] : cases) {
        text1->setText(QLatin1StringView(typed));
        LeaveText1();
        EXPECT_EQ(text1->text(), QLatin1StringView(kept)) << typed;
    }
}

// Like every number box: switching to another window or opening the context
// menu is not leaving the box, and the text stays as typed until the user
// comes back and leaves it.
TEST_F(PrintTlineTest, SwitchingWindowsOrOpeningAMenuIsNotLeavingText1) {
    // "5" is below the minimum, so any clamping here would show as "10".
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        text1->setText(QStringLiteral("5"));
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(text1, &out);
        EXPECT_EQ(text1->text(), QStringLiteral("5")) << reason;
    }
    // Only a real leave applies the clamp to the "5" left from the loop.
    LeaveText1();
    EXPECT_EQ(text1->text(), QStringLiteral("10"));
}

TEST_F(PrintTlineTest, ClosingStoresTheOptions) {
    struct Case {
        const char* typed;
        void (*close)(PrintTline&);
        const char* stored;
    };
    // OK stores the clamped number (1000 gives 300, 5 gives 10). Cancel and Escape store "0"
    // whatever was typed. Closing by the frame stores the text clamped, so "12abc" gives 12.
    const Case cases[] = {
        {"1000", [](PrintTline& w) { w.OK(); }, "300"},
        {"5", [](PrintTline& w) { w.OK(); }, "10"},
        {"120", [](PrintTline& w) { w.Cancel(); }, "0"},
        {"12abc", [](PrintTline& w) { w.close(); }, "12"},  // the window frame keeps the text
        {"120", [](PrintTline& w) { QTest::keyClick(&w, Qt::Key_Escape); },
         "0"},  // Escape is Cancel
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so one case's typing or closing cannot affect the next.
        SetUp();
        window->findChild<QLineEdit*>(QStringLiteral("Text4"))->setText(QStringLiteral("1800"));
        text1->setText(QLatin1StringView(c.typed));
        c.close(*window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->Options().YearsPerLine, QLatin1StringView(c.stored)) << c.typed;
        // Text4 and Text5 are stored in every case, including the Cancel and Escape cases.
        EXPECT_EQ(window->Options().StartYear, QStringLiteral("1800"));
        EXPECT_EQ(window->Options().EndYear, QStringLiteral("1880"));
    }
}

}  // namespace
