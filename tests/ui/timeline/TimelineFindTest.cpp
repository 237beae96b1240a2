#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>

#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "timeline/DateRange.h"
#include "ui/timeline/TimelineView.h"

namespace {

// Lines close to 4,000 columns wide: the range runs from 1910 BCE to 1860.
TimelineDatabase WideDataSet() {
    TimelineDatabase db;
    db.People.push_back(APerson("Alpha Long", 1800, 1850).Selected(true));            // line 0
    db.People.push_back(APerson("omega", -1900, -1890).Selected(true));               // line 1
    db.People.push_back(APerson("Hidden Omega", -1500, -1400).Selected(false));       // not shown
    db.People.push_back(APerson("Beta", 100, 200).Selected(true));                    // line 2
    db.People.push_back(APerson("Alphabet of the East", 1700, 1710).Selected(true));  // line 3
    db.SelectedPeopleCount = 4;
    ComputeDateRange(db);
    return db;
}

class TimelineFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(db.RangeStart, -1910);
        view = std::make_unique<Ptime>(db, ui);
        view->SetEntryWindow([this] { opened.push_back(db.CurrentPerson); });
        view->Open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        text = view->TextArea();
        findText = view->findChild<QLineEdit*>(QStringLiteral("TextFind"));
        status = view->findChild<QLabel*>(QStringLiteral("LabelFound"));
        ASSERT_TRUE(findText && status);
    }

    int CaretLine() const { return text->textCursor().blockNumber(); }
    int CaretColumn() const { return text->textCursor().positionInBlock(); }
    // Whether the caret stands inside the visible part of the text area.
    bool CaretInView() const {
        return text->viewport()->rect().contains(text->cursorRect().center());
    }

    // The line marked as found and the text marked on it: -1 when none is.
    std::pair<int, QString> Marked() const {
        const QList<QTextEdit::ExtraSelection> marks = text->extraSelections();
        if (marks.isEmpty()) {
            return {-1, {}};
        }
        const bool wholeLine = marks[0].format.property(QTextFormat::FullWidthSelection).toBool() &&
                               marks[0].format.background().style() != Qt::NoBrush;
        const int line = marks[0].cursor.blockNumber();
        for (const QTextEdit::ExtraSelection& mark : marks) {
            if (mark.cursor.blockNumber() != line) {
                return {-2, {}};
            }
        }
        return {wholeLine ? line : -3,
                marks.size() > 1 ? marks[1].cursor.selectedText() : QString()};
    }

    TimelineDatabase db = WideDataSet();
    ScriptedUserInterface ui;
    std::unique_ptr<Ptime> view;
    QPlainTextEdit* text = nullptr;
    QLineEdit* findText = nullptr;
    QLabel* status = nullptr;
    std::vector<int> opened;
};

TEST_F(TimelineFindTest, FindGoesFromMatchToMatchAndBringsTheBarIntoView) {
    EXPECT_TRUE(view->FindBar()->isHidden());
    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    ASSERT_FALSE(view->FindBar()->isHidden());
    EXPECT_TRUE(findText->hasFocus());
    EXPECT_GE(text->y(), view->FindBar()->geometry().bottom());

    // Typing searches from the caret's line; case does not matter.
    QTest::keyClicks(findText, QStringLiteral("OMEG"));
    EXPECT_EQ(CaretLine(), 1);
    // The line found and the whole name on it are marked.
    EXPECT_EQ(Marked(), (std::pair<int, QString>{1, QStringLiteral("omega")}));
    // The caret stands on the start marker of the bar: the column of -1900.
    EXPECT_EQ(CaretColumn(), -1900 - db.RangeStart - 1);
    EXPECT_EQ(text->toPlainText().split(QLatin1Char('\n'))[1].at(CaretColumn()), QLatin1Char('['));
    EXPECT_TRUE(CaretInView());
    EXPECT_TRUE(status->text().isEmpty());

    findText->selectAll();
    QTest::keyClicks(findText, QStringLiteral("alpha"));
    EXPECT_EQ(CaretLine(), 3);  // onward from the caret's line, then round
    EXPECT_EQ(CaretColumn(), 1700 - db.RangeStart - 1);
    EXPECT_GT(text->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(CaretInView());
    // F3 goes on to the next match, round the end; Shift+F3 goes back.
    const std::pair<Qt::KeyboardModifiers, int> steps[] = {
        {Qt::NoModifier, 0}, {Qt::NoModifier, 3}, {Qt::ShiftModifier, 0}, {Qt::ShiftModifier, 3}};
    for (const auto& [modifiers, line] : steps) {
        QTest::keyClick(findText, Qt::Key_F3, modifiers);
        EXPECT_EQ(CaretLine(), line);
        EXPECT_TRUE(CaretInView()) << line;
        EXPECT_EQ(Marked().first, line);
        EXPECT_TRUE(Marked().second.startsWith(QStringLiteral("Alpha"))) << line;
    }
    // The bar of line 0 starts near its right end: scrolled there too.
    QTest::keyClick(findText, Qt::Key_F3);
    EXPECT_EQ(CaretLine(), 0);
    EXPECT_TRUE(CaretInView());
    EXPECT_EQ(CaretColumn(), 1800 - db.RangeStart - 1);
    EXPECT_EQ(Marked(), (std::pair<int, QString>{0, QStringLiteral("Alpha Long")}));

    // A name that is not shown, and one that is nowhere: said in the bar only.
    for (const char* missing : {"Hidden", "zebra"}) {
        findText->selectAll();
        QTest::keyClicks(findText, QString::fromLatin1(missing));
        EXPECT_EQ(status->text(), QStringLiteral("Not found"));
        EXPECT_EQ(CaretLine(), 0);
        EXPECT_EQ(Marked().first, -1);  // nothing found, nothing marked
    }
    EXPECT_TRUE(ui.Log.empty());
    findText->selectAll();
    QTest::keyClicks(findText, QStringLiteral("beta"));
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_EQ(CaretLine(), 2);

    // Enter opens the record found, as a click on its line does.
    QTest::keyClick(findText, Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<int>{3});
    QTest::keyClick(findText, Qt::Key_Escape);
    EXPECT_TRUE(view->FindBar()->isHidden());
    EXPECT_TRUE(text->hasFocus());
}

TEST_F(TimelineFindTest, FindAndEnterOnAStaleViewUseTheChangedRecords) {
    view->ShowFindBar();
    QTest::keyClicks(findText, QStringLiteral("beta"));
    ASSERT_EQ(CaretLine(), 2);
    // The editor renamed Beta and put a new person first.
    db.People[3].Name = QStringLiteral("Gamma");
    db.People.insert(db.People.begin(), APerson(QStringLiteral("Zeta"), -1800, -1800).Selected());
    db.PeopleChanged = true;

    findText->selectAll();
    QTest::keyClicks(findText, QStringLiteral("gamma"));
    EXPECT_FALSE(db.PeopleChanged);
    EXPECT_EQ(CaretLine(), 3);
    db.PeopleChanged = true;  // changed again while the bar stood there
    QTest::keyClick(findText, Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<int>{4});
}

TEST_F(TimelineFindTest, GoToYearPutsTheYearsColumnAtTheLeftEdge) {
    const qreal advance = QFontMetricsF(text->font()).horizontalAdvance(QLatin1Char('x'));
    // Where a column of line 0 stands in the visible part of the text area.
    auto columnX = [this](int column) {
        QTextCursor at(text->document()->firstBlock());
        at.setPosition(column);
        return text->cursorRect(at).left();
    };
    QTest::keyClick(text, Qt::Key_G, Qt::ControlModifier);
    QLineEdit* year = view->findChild<QLineEdit*>(QStringLiteral("TextYear"));
    ASSERT_TRUE(year && year->hasFocus());
    QTest::keyClicks(year, QStringLiteral("0"));
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_TRUE(text->hasFocus());
    const int column = 0 - db.RangeStart - 1;
    EXPECT_NEAR(columnX(column), 0, advance);
    EXPECT_LT(columnX(column - 1), 0);
    EXPECT_EQ(CaretColumn(), column);

    // Back to an early year, and to one before the range: the left end.
    view->GoToYear(-1800);
    EXPECT_NEAR(columnX(-1800 - db.RangeStart - 1), 0, advance);
    view->GoToYear(-5000);
    EXPECT_EQ(text->horizontalScrollBar()->value(), 0);
}

}  // namespace
