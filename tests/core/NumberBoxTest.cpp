/*
 * Checks two number box helpers. LeavesBox maps a Qt focus reason to whether focus went to another
 * control. LeftBoxText turns typed text into the text left in the box, clamped between the bounds.
 * The cases show the leading number is read, &H means hex, fractions are kept, unreadable text
 * gives the lower bound and overflow gives the upper.
 */
#include <gtest/gtest.h>

#include "core/NumberBox.h"

namespace {

TEST(NumberBoxTest, OnlyAMoveToAnotherControlLeavesTheBox) {
    const std::pair<Qt::FocusReason, bool> cases[] = {
        {Qt::MouseFocusReason, true},   {Qt::TabFocusReason, true},
        {Qt::BacktabFocusReason, true}, {Qt::ShortcutFocusReason, true},
        {Qt::OtherFocusReason, true},   {Qt::ActiveWindowFocusReason, false},
        {Qt::PopupFocusReason, false},
    };
    for (const auto& [reason, leaves] : cases) {
        EXPECT_EQ(LeavesBox(reason), leaves) << reason;
    }
}

TEST(NumberBoxTest, TheTextBecomesTheValueWithinTheBounds) {
    struct Case {
        const char* text;
        double low, high;
        const char* left;
    };
    const Case cases[] = {
        {"80", 10, 300, "80"},    {"12abc", 10, 300, "12"},    {"none", 10, 300, "10"},
        {"1000", 10, 300, "300"}, {"12.5", 10, 300, "12.5"},  // a fraction stays
        {"&H20", 10, 300, "32"},  {" - 44", -100, 100, "-44"}, {"1e999", 10, 300, "300"},
        {"50", 200, 100, "100"},  // bounds the wrong way round: the upper one wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeftBoxText(QString::fromLatin1(c.text), c.low, c.high),
                  QLatin1StringView(c.left))
            << c.text;
    }
    // The overload that takes a double clamps too: -30000 is below -20000.
    EXPECT_EQ(LeftBoxText(-30000.0, -20000, 10000), QStringLiteral("-20000"));
}

}  // namespace
