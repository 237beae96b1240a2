// The People Entry and Events Entry windows, driven without exec() and with
// scripted message boxes. Most tests run on both windows through one table.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "printing/Fonts.h"
#include "support/ModalWindows.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "ui/common/Twips.h"
#include "ui/entry/EntryWindow.h"
#include "ui/entry/EntryWindows.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// What a test needs to know about each window.
struct PeopleSide {
    using Window = EntryWindow;
    // Each side gives the typed tests one set of names for a window's form, record array, current
    // index, counts and first category box. The people side differs from the events side only in
    // which fields these accessors reach.
    static const EntryForm& Form() { return PeopleEntryForm(); }
    using Record = PersonRecord;
    // Returned by reference so tests can push records and edit them in place before the window
    // opens.
    static std::vector<Record>& Records(TimelineDatabase& db) { return db.People; }
    // A reference, so Open can set the index the window opens on before it is built.
    static int& Current(TimelineDatabase& db) { return db.CurrentPerson; }
    static int SelectedCount(const TimelineDatabase& db) { return db.SelectedPeopleCount; }
    static bool ArrayChanged(const TimelineDatabase& db) { return db.PeopleChanged; }
    // Lets AddRecords keep the database's selected count equal to the number of records it marked
    // selected.
    static void SetSelectedCount(TimelineDatabase& db, int n) { db.SelectedPeopleCount = n; }
    // Compared with the title of the "Store new data?" question, which a new record's store
    // raises.
    static QString NewTitle() { return QStringLiteral("New person"); }
    // Compared with the question Delete raises, which names the kind of record.
    static QString DeleteQuestion() { return QStringLiteral("Delete this person?"); }
    // Calls the window directly, with no store question, so a test can reset the screen to a
    // record.
    static void Show(Window& w, int i) { w.ShowRecord(i); }
    // Stores the fields on screen into record i with no question asked, as the tests that call it
    // expect.
    static void Store(Window& w, int i) { w.StoreRecord(i); }
    // The first category box, its list and the record field behind it.
    static const char* FirstBox() { return "cboFaction"; }
    static CategoryList& FirstList(TimelineDatabase& db) { return db.Factions; }
    // AddRecords sets this field to 1 on every record, and tests read it after a pick to see the
    // stored category.
    static int& FirstCategory(Record& r) { return r.Faction; }
    // The stored category number of box 0, which is one more than the box position. For example, a
    // pick at position 4 reads back as 5.
    static int FirstIndex(const Window& w) { return w.CategoryIndex(0); }
    // p is the zero-based position in the box. The window records category p + 1 for it.
    static void PickFirst(Window& w, int p) { w.CategoryPicked(0, p); }
};

// Mirrors PeopleSide. On the events window, box 0 is the first nation box, backed by the Nations
// list and the Nation1 field.
struct EventsSide {
    using Window = EntryWindow;
    static const EntryForm& Form() { return EventsEntryForm(); }
    using Record = EventRecord;
    static std::vector<Record>& Records(TimelineDatabase& db) { return db.Events; }
    static int& Current(TimelineDatabase& db) { return db.CurrentEvent; }
    static int SelectedCount(const TimelineDatabase& db) { return db.SelectedEventCount; }
    static bool ArrayChanged(const TimelineDatabase& db) { return db.EventsChanged; }
    static void SetSelectedCount(TimelineDatabase& db, int n) { db.SelectedEventCount = n; }
    static QString NewTitle() { return QStringLiteral("New event"); }
    static QString DeleteQuestion() { return QStringLiteral("Delete this event?"); }
    static void Show(Window& w, int i) { w.ShowRecord(i); }
    static void Store(Window& w, int i) { w.StoreRecord(i); }
    static const char* FirstBox() { return "cboNation1"; }
    static CategoryList& FirstList(TimelineDatabase& db) { return db.Nations; }
    static int& FirstCategory(Record& r) { return r.Nation1; }
    static int FirstIndex(const Window& w) { return w.CategoryIndex(0); }
    static void PickFirst(Window& w, int p) { w.CategoryPicked(0, p); }
};

// A typed fixture. Side supplies every window-specific name, so one test body runs once against
// each window. The db and ui fields are fresh for each test, and loops that reuse them reset both
// by hand.
template <typename Side>
class EntryWindowTest : public ::testing::Test {
protected:
    using Window = typename Side::Window;
    using Record = typename Side::Record;

    // SetUp fills entries 1 up to CategoryCapacity - 1 of every category list with names "C1",
    // "C2" and so on, all included, and leaves entry 0 unnamed. Tests that reset db call SetUp
    // again by hand, so it must only write list state. The first test expects the first box to
    // hold 20 items, "C1" to "C20".
    void SetUp() override {
        // The people side uses only some of these lists, but both windows are built from the same
        // database. Filling all four means either form finds named entries.
        for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
            for (int j = 1; j < CategoryCapacity; ++j) {
                list->Names[j] = QStringLiteral("C%1").arg(j);
                list->Included[j] = true;
            }
            list->Count = CategoryCapacity - 1;
        }
    }

    // Records named N0, N1, ... with the given Date 1 years; all selected
    // unless a selection is given.
    void AddRecords(const std::vector<int>& years, const std::vector<bool>& selected = {}) {
        // Counts the selected records so the database's selected count agrees with the flags.
        int count = 0;
        for (size_t i = 0; i < years.size(); ++i) {
            Record r;
            r.Name = QStringLiteral("N%1").arg(i);
            r.Year1 = years[i];
            // Date 2 is always Date 1 plus 5, so a record of year 200 shows "205" in Date 2.
            r.Year2 = years[i] + 5;
            r.DescriptionFirst = QStringLiteral("D%1").arg(i);
            // Category 1 sits at box position 0, so every record opens with "C1" in its first box.
            Side::FirstCategory(r) = 1;
            // An empty selection selects all records. Otherwise selected needs an entry for every
            // year.
            r.Selected = selected.empty() || selected[i];
            count += r.Selected ? 1 : 0;
            Side::Records(db).push_back(r);
        }
        // For example, {true, false, true} leaves a selected count of 2.
        Side::SetSelectedCount(db, count);
    }

    Window& Open(int current = 0) {
        // The current index must be set before construction, because the window opens on whatever
        // record it names.
        Side::Current(db) = current;
        // Assigning a new window destroys the one from an earlier Open, so loops can open a fresh
        // window per case.
        window = std::make_unique<Window>(db, ui, Side::Form());
        return *window;
    }

    template <typename T>
    T* Child(const QString& name) {
        // The template keyword is required because window's type depends on Side. The child is
        // found by its object name.
        T* child = window->template findChild<T*>(name);
        // This is an expectation, not an assertion, so the test goes on and the caller gets a null
        // pointer it must not use.
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QComboBox* NameBox() { return Child<QComboBox>("Combo1"); }
    QLineEdit* Date1() { return Child<QLineEdit>("date1"); }
    QLineEdit* Date2() { return Child<QLineEdit>("date2"); }
    QPlainTextEdit* Desc() { return Child<QPlainTextEdit>("desc"); }

    // The user types a new Date 1 and leaves the box.
    void TypeDate1(const QString& text) {
        // setText alone sends no focus event, so the date rule is applied by calling LeaveDate1 as
        // leaving the box would.
        Date1()->setText(text);
        window->LeaveDate1();
    }

    // The record names in database order, which shows where a store has moved a record.
    QStringList Names() {
        QStringList names;
        for (const Record& r : Side::Records(db)) {
            names.append(r.Name);
        }
        return names;
    }
    // The entries in the name box, which hold only the selected records, in database order.
    QStringList NameList() {
        QStringList names;
        for (int i = 0; i < NameBox()->count(); ++i) {
            names.append(NameBox()->itemText(i));
        }
        return names;
    }

    // Declared before window, so the window, which is built with references to db and ui, is
    // destroyed first.
    TimelineDatabase db;
    ScriptedUserInterface ui;
    std::unique_ptr<Window> window;
};

using Sides = ::testing::Types<PeopleSide, EventsSide>;
// Each TYPED_TEST below runs twice, once with PeopleSide and once with EventsSide as TypeParam.
TYPED_TEST_SUITE(EntryWindowTest, Sides);

TYPED_TEST(EntryWindowTest, OpensOnTheCurrentRecordWithFilledLists) {
    // N1 is left unselected so that the window opens on a record that is missing from the name
    // list.
    this->AddRecords({100, 200, 300}, {true, false, true});
    TypeParam::Records(this->db)[1].DescriptionRest = QStringLiteral("more");
    // Opens on index 1, the unselected N1.
    auto& w = this->Open(1);

    // Only selected records are listed, yet N1 still appears as the current text in the next
    // check.
    EXPECT_EQ(this->NameList(), QStringList({"N0", "N2"}));
    EXPECT_EQ(this->NameBox()->currentText(), "N1");
    EXPECT_EQ(this->Date1()->text(), "200");
    EXPECT_EQ(this->Date2()->text(), "205");
    // The description shows DescriptionFirst and DescriptionRest joined by a line break.
    EXPECT_EQ(this->Desc()->toPlainText(), "D1\nmore");
    EXPECT_EQ(w.LoadedDate1(), 200);
    EXPECT_FALSE(w.RecordChanged());
    EXPECT_FALSE(w.RecordIsNew());
    auto* first = this->template Child<QComboBox>(TypeParam::FirstBox());
    // This is an assertion, so itemText(19) below is never read from a shorter box.
    ASSERT_EQ(first->count(), 20);
    EXPECT_EQ(first->itemText(0), "C1");
    EXPECT_EQ(first->itemText(19), "C20");
    // The record's category 1 is shown at position 0.
    EXPECT_EQ(first->currentText(), "C1");
    // With no qualifier set by AddRecords, the first option of each frame, Option1 and Option4, is
    // expected to be checked.
    EXPECT_TRUE(this->template Child<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(this->template Child<QRadioButton>("Option4")->isChecked());
}

TYPED_TEST(EntryWindowTest, BrowsingStopsAtBothEnds) {
    this->AddRecords({100, 200, 300});
    struct Case {
        int start;
        bool next;
        int current;
        const char* message;
    };
    // For example, starting at 2 and pressing Next stays on 2 and shows one "Last in list" message
    // with the default title. Moves inside the list show no message.
    const Case cases[] = {
        {0, true, 1, nullptr},
        {2, false, 1, nullptr},
        {2, true, 2, "Last in list"},
        {0, false, 0, "First in list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << (c.next ? " Next" : " Prev"));
        auto& w = this->Open(c.start);
        // Cleared after Open so that only what browsing shows is counted.
        this->ui.Log.clear();
        // The ternary calls one of the two handlers for its side effect only.
        c.next ? w.NextClicked() : w.PrevClicked();
        EXPECT_EQ(TypeParam::Current(this->db), c.current);
        EXPECT_EQ(this->NameBox()->currentText(), QStringLiteral("N%1").arg(c.current));
        if (c.message) {
            ASSERT_EQ(this->ui.Log.size(), 1u);
            EXPECT_EQ(this->ui.Log[0].Text, c.message);
            EXPECT_EQ(this->ui.Log[0].Title, UserInterface::DefaultTitle());
        } else {
            EXPECT_TRUE(this->ui.Log.empty());
        }
        // Browsing with no edit never marks the data as changed.
        EXPECT_FALSE(this->db.DataChanged);
    }
}

TYPED_TEST(EntryWindowTest, NextAsksToStoreAChangeFirst) {
    this->AddRecords({100, 200, 300});
    auto& w = this->Open(0);
    this->Desc()->setPlainText(QStringLiteral("changed"));
    EXPECT_TRUE(w.RecordChanged());
    // Yes to the first question the scripted interface is asked.
    this->ui.Answers = {true};
    w.NextClicked();

    // Exactly one question: the store question Next raises before moving.
    ASSERT_EQ(this->ui.Questions(), QStringList({"Store changed data?"}));
    EXPECT_EQ(this->ui.Log[0].Title, "Data changed");
    EXPECT_EQ(TypeParam::Records(this->db)[0].DescriptionFirst, "changed");
    EXPECT_EQ(TypeParam::Current(this->db), 1);
    // A store sets both the database-wide flag and the flag for this record array.
    EXPECT_TRUE(this->db.DataChanged);
    EXPECT_TRUE(TypeParam::ArrayChanged(this->db));
}

// At the end of the list, fields that were just stored elsewhere or dropped
// must not stay on screen as if they were the record at the current index.
TYPED_TEST(EntryWindowTest, AStorePromptAtTheEndShowsTheCurrentRecordAgain) {
    // A trace. The window opens on N2 at index 2 and Date 1 becomes 50. Next stores, and the store
    // moves N2 to the front, giving N2, N0, N1. Index 2 now holds N1, which is the last record.
    // The window shows N1 with year 200 and reports "Last in list".
    this->AddRecords({100, 200, 300});
    auto& w = this->Open(2);
    this->TypeDate1(QStringLiteral("50"));  // moves N2 to the front
    this->ui.Answers = {true};
    w.NextClicked();
    EXPECT_EQ(this->Names(), QStringList({"N2", "N0", "N1"}));
    EXPECT_EQ(this->ui.Messages(), QStringList({"Last in list"}));
    EXPECT_EQ(this->NameBox()->currentText(), "N1");
    EXPECT_EQ(this->Date1()->text(), "200");

    // The second edit must go into N1 at index 2. If it went into the stale N2 fields, Records[0]
    // would lose year 50.
    this->Desc()->setPlainText(QStringLiteral("edit"));
    this->ui.Answers = {true};
    w.NextClicked();
    EXPECT_EQ(this->Names(), QStringList({"N2", "N0", "N1"}));
    EXPECT_EQ(TypeParam::Records(this->db)[0].Year1, 50);
}

TYPED_TEST(EntryWindowTest, StoringAChangedDate1KeepsTheArrayInOrder) {
    struct Case {
        const char* what;
        int index;
        int year;
        QStringList order;
    };
    // Records N0 .. N4 with years 100, 200, 200, 300, 400.
    const Case cases[] = {
        {"middle, later", 1, 350, {"N0", "N2", "N3", "N1", "N4"}},
        {"middle, earlier", 3, 150, {"N0", "N3", "N1", "N2", "N4"}},
        {"first to the end", 0, 500, {"N1", "N2", "N3", "N4", "N0"}},
        {"last to the front", 4, 50, {"N4", "N0", "N1", "N2", "N3"}},
        {"last, unchanged place", 4, 450, {"N0", "N1", "N2", "N3", "N4"}},
        {"equal year goes after", 0, 200, {"N1", "N2", "N0", "N3", "N4"}},
        {"equal year, from behind", 3, 200, {"N0", "N1", "N2", "N3", "N4"}},
        {"middle to equal first", 2, 100, {"N0", "N2", "N1", "N3", "N4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh database. SetUp refills the category lists that the reset
        // cleared.
        this->db = TimelineDatabase();
        this->SetUp();
        this->AddRecords({100, 200, 200, 300, 400});
        // The index opened is also the index expected afterwards, because the current index stays
        // while its record moves.
        auto& w = this->Open(c.index);
        this->TypeDate1(QString::number(c.year));
        this->ui.Answers = {true};
        // Asks "Store changed data?", which is answered Yes, and stores with the record moved to
        // keep Date 1 in order.
        w.StoreIfChanged();

        EXPECT_EQ(this->Names(), c.order);
        EXPECT_EQ(TypeParam::Records(this->db).size(), 5u);
        // Each neighbouring pair must be non-decreasing in Date 1.
        for (size_t k = 1; k < 5; ++k) {
            EXPECT_LE(TypeParam::Records(this->db)[k - 1].Year1,
                      TypeParam::Records(this->db)[k].Year1);
        }
        // The index is kept, not the record. In "middle, later", index 1 now holds N2.
        EXPECT_EQ(TypeParam::Current(this->db), c.index);
        EXPECT_EQ(this->NameList(), c.order);  // the name list follows the new order
        EXPECT_FALSE(w.RecordChanged());
    }
}

TYPED_TEST(EntryWindowTest, StoringWithoutADateChangeKeepsThePlace) {
    this->AddRecords({100, 200, 300});
    auto& w = this->Open(1);
    // Position 4 picks category 5, a change that does not touch Date 1.
    TypeParam::PickFirst(w, 4);
    EXPECT_TRUE(w.RecordChanged());
    // Stores into index 1 without a question. With Date 1 unchanged, no record moves.
    TypeParam::Store(w, 1);
    EXPECT_EQ(this->Names(), QStringList({"N0", "N1", "N2"}));
    EXPECT_EQ(TypeParam::FirstCategory(TypeParam::Records(this->db)[1]), 5);
    // Date 2 keeps its value from AddRecords: 200 plus 5.
    EXPECT_EQ(TypeParam::Records(this->db)[1].Year2, 205);
    EXPECT_EQ(this->NameBox()->currentText(), "N1");  // no rebuild, no re-sort
    EXPECT_TRUE(this->db.DataChanged);
}

TYPED_TEST(EntryWindowTest, NewAnsweredYesOrNo) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        this->ui.Log.clear();
        // Each answer starts over from an empty database with refilled lists.
        this->db = TimelineDatabase();
        this->SetUp();
        this->AddRecords({100, 200, 300});
        auto& w = this->Open(1);
        // A category pick at position 6 ("C7") is made before New, so New first raises the store
        // question for it. Nothing is scripted, so that question is answered No.
        TypeParam::PickFirst(w, 6);
        w.NewClicked();

        // A new record's fields: name "?", both dates copied from the shown Date 1 (200, not 205),
        // the Approx option, the carried-over "C7", and an empty description.
        EXPECT_EQ(this->NameBox()->currentText(), "?");
        EXPECT_EQ(this->Date1()->text(), "200");
        EXPECT_EQ(this->Date2()->text(), "200");
        EXPECT_TRUE(this->template Child<QRadioButton>("Option2")->isChecked());
        EXPECT_EQ(this->template Child<QComboBox>(TypeParam::FirstBox())->currentText(), "C7");
        EXPECT_TRUE(this->Desc()->toPlainText().isEmpty());
        EXPECT_TRUE(w.RecordChanged());
        EXPECT_TRUE(w.RecordIsNew());
        // The "Store changed data?" for the pick came first, answered No.
        EXPECT_EQ(this->ui.Questions(), QStringList({"Store changed data?"}));

        this->ui.Log.clear();
        this->ui.Answers = {yes};
        // OK raises "Store new data?" with the side's own title, whichever way it is answered.
        w.OKClicked();
        ASSERT_EQ(this->ui.Questions(), QStringList({"Store new data?"}));
        EXPECT_EQ(this->ui.Log[0].Title, TypeParam::NewTitle());
        EXPECT_FALSE(w.RecordIsNew());
        // The array flag is expected to be set after the new-record question in both branches.
        EXPECT_TRUE(TypeParam::ArrayChanged(this->db));
        if (yes) {
            // Date 1 left as it was: the new record stays at the end.
            ASSERT_EQ(this->Names(), QStringList({"N0", "N1", "N2", "?"}));
            auto& added = TypeParam::Records(this->db)[3];
            EXPECT_TRUE(added.Selected);
            EXPECT_EQ(added.Year1, 200);
            EXPECT_EQ(added.Qualifier1, Approx);
            EXPECT_EQ(added.DescriptionFirst, "");
            // Position 6 is category 7.
            EXPECT_EQ(TypeParam::FirstCategory(added), 7);
            // The new record counts as selected, so the count goes from 3 to 4.
            EXPECT_EQ(TypeParam::SelectedCount(this->db), 4);
            EXPECT_TRUE(this->db.DataChanged);
        } else {
            // No appends nothing and leaves the database's change flag unset.
            EXPECT_EQ(this->Names(), QStringList({"N0", "N1", "N2"}));
            EXPECT_EQ(TypeParam::SelectedCount(this->db), 3);
            EXPECT_FALSE(this->db.DataChanged);
        }
    }
}

TYPED_TEST(EntryWindowTest, ANewRecordWithAnotherDate1IsSortedIn) {
    this->AddRecords({100, 200, 300});
    auto& w = this->Open(2);
    w.NewClicked();
    // Typed at the end of the "?" name, giving "?x".
    QTest::keyClicks(this->NameBox()->lineEdit(), QStringLiteral("x"));
    // Leaving Date 1 with 150 makes the store sort the new record between N0 (100) and N1 (200).
    this->TypeDate1(QStringLiteral("150"));
    this->ui.Answers = {true};
    w.NextClicked();
    EXPECT_EQ(this->Names(), QStringList({"N0", "?x", "N1", "N2"}));
    EXPECT_EQ(this->NameList(), this->Names());
    // After the store, Next moves to index 3, the last of four records, which holds N2.
    EXPECT_EQ(TypeParam::Current(this->db), 3);
}

TYPED_TEST(EntryWindowTest, PickingANameShowsTheKthSelectedRecord) {
    // Only N1, N4 and N5 are selected, so list position k maps to the k-th selected record.
    this->AddRecords({100, 200, 300, 400, 500, 600}, {false, true, false, false, true, true});
    auto& w = this->Open(0);
    ASSERT_EQ(this->NameList(), QStringList({"N1", "N4", "N5"}));
    const int expected[] = {1, 4, 5};
    for (int k = 0; k < 3; ++k) {
        // As the combo box reports a pick from its list.
        this->NameBox()->setCurrentIndex(k);
        Q_EMIT this->NameBox()->activated(k);
        EXPECT_EQ(TypeParam::Current(this->db), expected[k]);
        EXPECT_EQ(this->NameBox()->currentText(), QStringLiteral("N%1").arg(expected[k]));
        EXPECT_FALSE(w.RecordChanged());
    }
    EXPECT_TRUE(this->ui.Log.empty());  // nothing was edited: nothing to ask
    EXPECT_FALSE(this->db.DataChanged);
}

// A pick from the list, a wheel notch or an arrow key over the name box all
// change the record shown; none of them may drop an edit without asking.
TYPED_TEST(EntryWindowTest, EveryWayThroughTheNameBoxAsksBeforeLeavingAnEdit) {
    struct Case {
        const char* way;
        std::function<void(QComboBox*)> act;
        int shown;  // the record shown afterwards
    };
    // Opened on index 1 of three. One wheel notch down and Down both move to index 2, and Up moves
    // to index 0.
    const Case cases[] = {
        {"pick",
         [](QComboBox* box) {
             box->setCurrentIndex(2);
             Q_EMIT box->activated(2);
         },
         2},
        {"wheel",
         [](QComboBox* box) {
             // A delta of -120 is one notch down, sent at point (5, 5) inside the box with its
             // global position mapped to match.
             QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(),
                               QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
             QApplication::sendEvent(box, &wheel);
         },
         2},
        {"Down", [](QComboBox* box) { QTest::keyClick(box, Qt::Key_Down); }, 2},
        {"Up", [](QComboBox* box) { QTest::keyClick(box, Qt::Key_Up); }, 0},
    };
    for (const Case& c : cases) {
        for (bool yes : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.way << (yes ? " Yes" : " No"));
            this->db = TimelineDatabase();
            this->SetUp();
            this->ui.Log.clear();
            this->AddRecords({100, 200, 300});
            auto& w = this->Open(1);
            // Selecting all first makes the typed text replace the name instead of adding to it.
            this->NameBox()->lineEdit()->selectAll();
            QTest::keyClicks(this->NameBox()->lineEdit(), QStringLiteral("Renamed"));
            this->Desc()->setPlainText(QStringLiteral("edited"));
            this->ui.Answers = {yes};
            c.act(this->NameBox());

            ASSERT_EQ(this->ui.Questions(), QStringList({"Store changed data?"}));
            EXPECT_EQ(this->ui.Log[0].Title, "Data changed");
            const auto& kept = TypeParam::Records(this->db)[1];
            // Yes stores both edits into record 1. No leaves its name and description as
            // AddRecords made them.
            EXPECT_EQ(kept.Name, yes ? "Renamed" : "N1");
            EXPECT_EQ(kept.DescriptionFirst, yes ? "edited" : "D1");
            EXPECT_EQ(this->db.DataChanged, yes);
            EXPECT_EQ(TypeParam::Current(this->db), c.shown);
            EXPECT_EQ(this->NameBox()->currentText(), QStringLiteral("N%1").arg(c.shown));
            // AddRecords leaves DescriptionRest as the record type makes it, and the shown text is
            // expected to end with a line break and a space.
            EXPECT_EQ(this->Desc()->toPlainText(), QStringLiteral("D%1\n ").arg(c.shown));
            EXPECT_FALSE(w.RecordChanged());
        }
    }
}

// Storing may move records; the pick still shows the record picked.
TYPED_TEST(EntryWindowTest, APickAfterAStoreThatMovesShowsThePickedRecord) {
    this->AddRecords({100, 200, 300, 400});
    this->Open(0);
    // The window opens on N0, and Date 1 becomes 350.
    this->TypeDate1(QStringLiteral("350"));
    this->ui.Answers = {true};
    this->NameBox()->setCurrentIndex(1);
    // The pick is for N1 at list position 1. The store that comes first moves N0 behind N2.
    Q_EMIT this->NameBox()->activated(1);  // N1
    EXPECT_EQ(this->Names(), QStringList({"N1", "N2", "N0", "N3"}));
    // N1 now sits at index 0, so the window follows the record picked, not the old position.
    EXPECT_EQ(TypeParam::Current(this->db), 0);
    EXPECT_EQ(this->NameBox()->currentText(), "N1");
    EXPECT_EQ(this->NameList(), this->Names());
}

TYPED_TEST(EntryWindowTest, PickingANameOffersToStoreANewRecord) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        this->db = TimelineDatabase();
        this->SetUp();
        this->ui.Log.clear();
        this->AddRecords({100, 200});
        auto& w = this->Open(0);
        w.NewClicked();
        this->ui.Answers = {yes};
        // Called directly with list position 1. The question comes from the new record still on
        // screen.
        w.NamePicked(1);
        ASSERT_EQ(this->ui.Questions(), QStringList({"Store new data?"}));
        EXPECT_EQ(this->ui.Log[0].Title, TypeParam::NewTitle());
        EXPECT_FALSE(w.RecordIsNew());
        EXPECT_FALSE(w.RecordChanged());
        // Yes appends "?" at the end, since Date 1 was not left. No adds nothing.
        EXPECT_EQ(this->Names(), yes ? QStringList({"N0", "N1", "?"}) : QStringList({"N0", "N1"}));
        // In both branches N1 is still at index 1.
        EXPECT_EQ(TypeParam::Current(this->db), 1);
        EXPECT_EQ(this->NameBox()->currentText(), "N1");
    }
}

// Typing a listed name renames the record on screen; it does not switch to the
// record of that name.
TYPED_TEST(EntryWindowTest, TypingAListedNameRenames) {
    this->AddRecords({100, 200});
    auto& w = this->Open(1);
    this->NameBox()->lineEdit()->selectAll();
    // N0 is a listed name, but typing it only changes the text in the box.
    QTest::keyClicks(this->NameBox()->lineEdit(), QStringLiteral("N0"));
    QTest::keyClick(this->NameBox()->lineEdit(), Qt::Key_Return);
    // Emitted by hand so the test covers the box's finish-editing path as well as the Return key.
    Q_EMIT this->NameBox()->lineEdit()->editingFinished();
    EXPECT_EQ(TypeParam::Current(this->db), 1);
    EXPECT_EQ(this->Desc()->toPlainText(), "D1\n ");
    EXPECT_TRUE(w.RecordChanged());
    // No question or message is raised: the rename waits on screen until a store.
    EXPECT_TRUE(this->ui.Log.empty());
}

// Esc and the close button ask before dropping an edit, as OK does.
TYPED_TEST(EntryWindowTest, ClosingAsksToStoreUnstoredEdits) {
    struct Case {
        const char* way;
        // A plain function pointer; the capture-less lambdas below convert to it.
        void (*close)(QDialog&);
    };
    const Case ways[] = {
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close button", [](QDialog& d) { d.close(); }},
    };
    for (const Case& c : ways) {
        for (const char* edit : {"none", "changed", "new"}) {
            for (bool yes : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << c.way << ", " << edit << (yes ? ", Yes" : ", No"));
                this->db = TimelineDatabase();
                this->SetUp();
                this->ui.Log.clear();
                this->AddRecords({100, 200});
                auto& w = this->Open(1);
                // Shown so the Esc key and close() act on a visible dialog.
                w.show();
                // An owned QString, so the comparisons with u"..." literals below compare text.
                const QString e = QLatin1StringView(edit);
                if (e == u"changed") {
                    this->Desc()->setPlainText(QStringLiteral("edited"));
                } else if (e == u"new") {
                    w.NewClicked();
                }
                this->ui.Answers = {yes};
                c.close(w);

                EXPECT_FALSE(w.isVisible());
                // Every way of closing here rejects the dialog, even when the edit was stored.
                EXPECT_EQ(w.result(), QDialog::Rejected);
                if (e == u"none") {
                    EXPECT_TRUE(this->ui.Log.empty());
                } else if (e == u"changed") {
                    EXPECT_EQ(this->ui.Questions(), QStringList({"Store changed data?"}));
                    EXPECT_EQ(TypeParam::Records(this->db)[1].DescriptionFirst,
                              yes ? "edited" : "D1");
                } else {
                    EXPECT_EQ(this->ui.Questions(), QStringList({"Store new data?"}));
                    // Yes to the new record adds a third record; No leaves two.
                    EXPECT_EQ(TypeParam::Records(this->db).size(), yes ? 3u : 2u);
                }
                // The data is marked changed only when there was an edit and it was stored.
                EXPECT_EQ(this->db.DataChanged, yes && e != u"none");
            }
        }
    }
}

// Cancel on the store question (Esc or the close button of the question) steps
// back: the window stays on the record being edited with the edits on screen,
// whichever way out had asked.
TYPED_TEST(EntryWindowTest, CancellingTheStoreQuestionKeepsTheEditOnScreen) {
    using Window = typename TypeParam::Window;
    struct Way {
        const char* name;
        // Each way gets both the window and its name box. The pick case needs only the box.
        void (*leave)(Window&, QComboBox& names);
    };
    const Way ways[] = {
        {"Esc", [](Window& w, QComboBox&) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close button", [](Window& w, QComboBox&) { w.close(); }},
        {"OK", [](Window& w, QComboBox&) { w.OKClicked(); }},
        {"Next", [](Window& w, QComboBox&) { w.NextClicked(); }},
        {"Prev", [](Window& w, QComboBox&) { w.PrevClicked(); }},
        {"New", [](Window& w, QComboBox&) { w.NewClicked(); }},
        {"name picked",
         [](Window&, QComboBox& names) {
             // Picks list position 2 as a user would, which asks before leaving record 1.
             names.setCurrentIndex(2);
             Q_EMIT names.activated(2);
         }},
    };
    for (const Way& way : ways) {
        for (bool isNew : {false, true}) {
            SCOPED_TRACE(testing::Message() << way.name << (isNew ? ", new record" : ", edit"));
            this->db = TimelineDatabase();
            this->SetUp();
            this->ui.Log.clear();
            this->AddRecords({100, 200, 300});
            auto& w = this->Open(1);
            w.show();
            if (isNew) {
                // New puts up the new record's fields. The description edit below then applies to
                // that record.
                w.NewClicked();
            }
            this->Desc()->setPlainText(QStringLiteral("edited"));
            // A copy, compared later to prove that Cancel stored nothing and moved nothing.
            const auto recordsBefore = TypeParam::Records(this->db);
            const QString nameBefore = this->NameBox()->currentText();
            // The third answer, neither Yes nor No.
            this->ui.Answers = {UserInterface::Answer::Cancel};
            way.leave(w, *this->NameBox());

            // The whole sequence is a single question. Cancel brings no message and no second
            // question.
            EXPECT_EQ(this->ui.Sequence(), QStringList({isNew ? "question: Store new data?"
                                                              : "question: Store changed data?"}));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(TypeParam::Current(this->db), 1);
            EXPECT_EQ(TypeParam::Records(this->db), recordsBefore);
            EXPECT_FALSE(this->db.DataChanged);
            EXPECT_EQ(this->Desc()->toPlainText(), "edited");
            EXPECT_EQ(this->NameBox()->currentText(), nameBefore);
            EXPECT_TRUE(w.RecordChanged());
            EXPECT_EQ(w.RecordIsNew(), isNew);

            // The question comes again on the next way out, and Yes stores the edit.
            this->ui.Answers = {true};
            w.OKClicked();
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(this->db.DataChanged);
            const auto& records = TypeParam::Records(this->db);
            EXPECT_EQ(records.size(), isNew ? 4u : 3u);
            // A new record is appended at index 3 because its Date 1 was not left. An edited
            // record stays at index 1.
            EXPECT_EQ(records[isNew ? 3 : 1].DescriptionFirst, "edited");
        }
    }
}

// Date 1 is left first, then Date 2 with Date 1 as it then stands.
TYPED_TEST(EntryWindowTest, DateRules) {
    struct Case {
        const char* date1;
        const char* date2;
        const char* shown1;
        const char* shown2;
    };
    // Traces of the expected values. Below -20000 or above 10000 is clamped to that bound. Text
    // that is not a number gives "0". A Date 2 below Date 1 takes Date 1's value. Spaces inside
    // Date 1 are dropped. Date 2 keeps a fraction. "&H10" reads as 0.
    const Case cases[] = {
        {"-30000", "-30000", "-20000", "-20000"},
        {"12000", "12000", "10000", "10000"},
        {"abc", "xyz", "0", "0"},
        {"500", "100", "500", "500"},  // Date 2 below Date 1 becomes Date 1
        {"500", "abc", "500", "500"},
        {" 1 066 ", "1066.5", "1066", "1066.5"},
        {"-44", "14", "-44", "14"},
        {"&H10", "20", "0", "20"},  // years are decimal
    };
    this->AddRecords({100});
    auto& w = this->Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date1 << " / " << c.date2);
        // Showing record 0 resets both boxes and the changed state, so each case starts from 100
        // and 105.
        TypeParam::Show(w, 0);
        this->Date1()->setText(QLatin1StringView(c.date1));
        w.LeaveDate1();
        this->Date2()->setText(QLatin1StringView(c.date2));
        w.LeaveDate2();
        EXPECT_EQ(this->Date1()->text(), c.shown1);
        EXPECT_EQ(this->Date2()->text(), c.shown2);
        // Every case changes at least one box from the record's 100 and 105, so each leaves a
        // change.
        EXPECT_TRUE(w.RecordChanged());
    }
    // A rule that leaves the text as it is changes nothing.
    TypeParam::Show(w, 0);
    // The boxes still hold "100" and "105". Applying the rules to them must not count as an edit.
    w.LeaveDate1();
    w.LeaveDate2();
    EXPECT_FALSE(w.RecordChanged());
}

// The two windows bound Date 2 differently when Date 1 was not left first.
TEST(DateRuleTexts, Date2BoundsOfEachWindow) {
    // Starting from Date 1 "-25000" and Date 2 "-30000", the people rule raises Date 2 only to
    // -20000. The events rule raises it to Date 1, -25000.
    EXPECT_EQ(PersonDate2RuleText(u"-25000", u"-30000"), "-20000");
    EXPECT_EQ(EventDate2RuleText(u"-25000", u"-30000"), "-25000");
    // Both windows cap a Date 2 of 20000 at 10000.
    EXPECT_EQ(PersonDate2RuleText(u"5", u"20000"), "10000");
    EXPECT_EQ(EventDate2RuleText(u"5", u"20000"), "10000");
    // Halves round to the even year: 12.5 is stored as 12 and 13.5 as 14.
    EXPECT_EQ(StoredYear(u"12.5"), 12);
    EXPECT_EQ(StoredYear(u"13.5"), 14);
}

TYPED_TEST(EntryWindowTest, LeavingADateBoxAppliesTheRule) {
    this->AddRecords({100});
    auto& w = this->Open(0);
    // Shown and made active, so setFocus produces real focus-out events.
    w.show();
    w.activateWindow();
    // An assertion: without an active window, focus changes would not reach the boxes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    this->Date1()->setFocus();
    this->Date1()->selectAll();
    QTest::keyClicks(this->Date1(), QStringLiteral("-30000"));
    // Tabbing away applies the Date 1 rule, clamping -30000 to -20000.
    this->Date2()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(this->Date1()->text(), "-20000");
    this->Date2()->selectAll();
    QTest::keyClicks(this->Date2(), QStringLiteral("-25000"));
    // A mouse move to the description applies the Date 2 rule. -25000 is below Date 1's -20000, so
    // Date 2 takes -20000.
    this->Desc()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(this->Date2()->text(), "-20000");
}

TYPED_TEST(EntryWindowTest, SwitchingWindowsIsNotLeavingADateBox) {
    this->AddRecords({100});
    this->Open(0);
    // Losing focus to another window or to a popup leaves the typed text untouched.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        this->Date1()->setText(QStringLiteral("-30000"));
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(this->Date1(), &out);
        EXPECT_EQ(this->Date1()->text(), "-30000") << reason;
    }
    // A focus-out for a mouse reason applies the rule even though the window is never shown.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(this->Date1(), &out);
    EXPECT_EQ(this->Date1()->text(), "-20000");
}

TYPED_TEST(EntryWindowTest, DescriptionSplitAndJoin) {
    struct Case {
        const char* typed;
        const char* first;
        const char* rest;
        const char* shownAgain;
    };
    const Case cases[] = {
        {"one line", "one line", " ", "one line\n "},
        {"first\nsecond", "first", "second", "first\nsecond"},
        {"ends with a break\n", "ends with a break", "", "ends with a break"},
        {"a\nb\nc\n\nd", "a", "b c  d", "a\nb c  d"},
        {"", "", " ", "\n "},
    };
    this->AddRecords({100});
    auto& w = this->Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Stored with no question, then shown again, so each case checks a full split and join.
        this->Desc()->setPlainText(QLatin1StringView(c.typed));
        TypeParam::Store(w, 0);
        const auto& r = TypeParam::Records(this->db)[0];
        EXPECT_EQ(r.DescriptionFirst, c.first);
        EXPECT_EQ(r.DescriptionRest, c.rest);
        TypeParam::Show(w, 0);
        EXPECT_EQ(this->Desc()->toPlainText(), c.shownAgain);
    }
}

// Two lines fit the description box; a longer description gets a scroll bar
// rather than a line cut in half.
TYPED_TEST(EntryWindowTest, TheDescriptionBoxScrollsWhenItsTextNeedsIt) {
    this->AddRecords({100});
    auto& w = this->Open(0);
    w.show();
    // Waiting for exposure gives the box its real size, which line wrapping depends on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Case {
        QString text;
        bool scrolls;
    };
    const Case cases[] = {
        {QStringLiteral("One line"), false},
        {QStringLiteral("First line\nSecond line"), false},
        {QStringLiteral("A description long enough to wrap onto a third line of the box, "
                        "and then some more words after that"),
         true},
        {QStringLiteral("1\n2\n3"), true},
    };
    for (const Case& c : cases) {
        this->Desc()->setPlainText(c.text);
        // Processing events lets the box relayout before the scroll bar is checked.
        QApplication::processEvents();
        EXPECT_EQ(this->Desc()->verticalScrollBar()->isVisible(), c.scrolls)
            << c.text.toStdString();
    }
}

// A first line that fits the box's full width, but not the width left beside a
// scroll bar, stays on one line: the bar is shown only when the text needs it,
// whether the window opens on the record or comes to it from a long one.
TYPED_TEST(EntryWindowTest, TheDescriptionBoxShowsAFittingTextWithoutScrollBar) {
    this->AddRecords({100, 200});
    auto& w = this->Open(0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QPlainTextEdit* desc = this->Desc();
    const QFontMetricsF metrics(desc->font());
    // The width one line can use with no scroll bar: the contents width, minus the document margin
    // on each side, minus 1.
    const double room = desc->contentsRect().width() - 2 * desc->document()->documentMargin() - 1;
    QString first;
    // Adds x characters until one more would pass that width, giving the longest line that fits.
    while (metrics.horizontalAdvance(first + u'x') <= room) {
        first += u'x';
    }
    // Checks that the line would not fit beside a scroll bar. Otherwise the test would pass
    // without proving anything.
    ASSERT_GT(metrics.horizontalAdvance(first),
              room - desc->verticalScrollBar()->sizeHint().width());
    auto& records = TypeParam::Records(this->db);
    records[0].DescriptionFirst = QStringLiteral("A long description");
    records[0].DescriptionRest = QStringLiteral(
        "that takes three lines or more of the box, so "
        "that the box has to scroll to show it all");
    records[1].DescriptionFirst = first;
    records[1].DescriptionRest = QStringLiteral("short");

    // Record 0 needs a scroll bar. Moving on from it checks that the bar does not stay.
    w.ShowRecord(0);
    QApplication::processEvents();
    ASSERT_TRUE(desc->verticalScrollBar()->isVisible());
    w.NextClicked();
    QApplication::processEvents();
    EXPECT_FALSE(desc->verticalScrollBar()->isVisible());

    // Opening again replaces the window, so Desc() below finds the box in the new one.
    auto& opened = this->Open(1);
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
    EXPECT_FALSE(this->Desc()->verticalScrollBar()->isVisible());
}

TEST(DescriptionText, SplitsAtTheFirstBreakAndFoldsTheOthers) {
    struct Case {
        QString text, first, rest;
    };
    // "\r\n" and a lone "\r" both count as breaks. A single line gets a Rest of " ", and a
    // trailing break gives an empty Rest.
    const Case cases[] = {
        {"one", "one", " "},     {"one\r\ntwo", "one", "two"},
        {"one\r\n", "one", ""},  {"a\r\nb\r\nc\r\n", "a", "b c "},
        {"a\rb\nc", "a", "b c"},
    };
    for (const Case& c : cases) {
        const DescriptionParts parts = SplitDescription(c.text);
        EXPECT_EQ(parts.First, c.first) << c.text.toStdString();
        EXPECT_EQ(parts.Rest, c.rest) << c.text.toStdString();
    }
    // Joined with the given break. An empty Rest gives the first line alone.
    EXPECT_EQ(JoinDescription("one", " ", "\r\n"), "one\r\n ");
    EXPECT_EQ(JoinDescription("one", "", "\r\n"), "one");
}

TYPED_TEST(EntryWindowTest, DeleteShowsTheRecordNowAtTheCurrentIndex) {
    struct Case {
        const char* what;
        int count;
        int index;
        int current;  // after the deletion
        QStringList left;
    };
    // After a delete, the first record stays at index 0 and the others step back one. Deleting
    // index 2 of four leaves index 1 (N1) shown, and deleting the only record leaves an empty
    // list.
    const Case cases[] = {
        {"first", 4, 0, 0, {"N1", "N2", "N3"}},
        {"middle", 4, 2, 1, {"N0", "N1", "N3"}},
        {"last", 4, 3, 2, {"N0", "N1", "N2"}},
        {"only", 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->db = TimelineDatabase();
        this->SetUp();
        this->AddRecords(c.count == 1 ? std::vector<int>{100}
                                      : std::vector<int>{100, 200, 300, 400});
        auto& w = this->Open(c.index);
        // A pending edit: Delete asks only its own question and drops the edit.
        this->Desc()->setPlainText(QStringLiteral("pending edit"));
        this->ui.Log.clear();
        this->ui.Answers = {true};
        // Yes deletes the record shown.
        w.DeleteClicked();

        ASSERT_EQ(this->ui.Questions(), QStringList({TypeParam::DeleteQuestion()}));
        EXPECT_EQ(this->ui.Log[0].Title, "Delete");
        EXPECT_EQ(this->Names(), c.left);
        EXPECT_EQ(this->NameList(), c.left);
        EXPECT_EQ(TypeParam::Current(this->db), c.current);
        EXPECT_FALSE(w.RecordChanged());
        EXPECT_FALSE(w.RecordIsNew());
        // With nothing left, the name box is expected to be empty.
        const QString shown = c.left.isEmpty() ? QString() : c.left[c.current];
        EXPECT_EQ(this->NameBox()->currentText(), shown);
        EXPECT_FALSE(this->Desc()->toPlainText().startsWith(QStringLiteral("pending")));

        // A follow-up edit stores into the record shown, and nowhere else.
        this->Desc()->setPlainText(QStringLiteral("after"));
        this->ui.Log.clear();
        this->ui.Answers = {true};
        w.StoreIfChanged();
        EXPECT_EQ(this->ui.Questions(), QStringList({"Store changed data?"}));
        // After the last record is deleted, the follow-up store adds a blank record with an empty
        // name.
        if (c.left.isEmpty()) {
            // Nothing was left: the blank record is added.
            ASSERT_EQ(TypeParam::Records(this->db).size(), 1u);
            EXPECT_EQ(TypeParam::Records(this->db)[0].Name, "");
        } else {
            EXPECT_EQ(this->Names(), c.left);
        }
        // The edit lands at the current index whichever case ran.
        EXPECT_EQ(TypeParam::Records(this->db)[c.current].DescriptionFirst, "after");
    }
}

TYPED_TEST(EntryWindowTest, DeleteAnsweredNoKeepsEverything) {
    this->AddRecords({100, 200, 300});
    auto& w = this->Open(1);
    this->Desc()->setPlainText(QStringLiteral("pending edit"));
    // No to the delete question.
    this->ui.Answers = {false};
    w.DeleteClicked();
    EXPECT_EQ(this->Names(), QStringList({"N0", "N1", "N2"}));
    EXPECT_EQ(this->NameBox()->currentText(), "N1");
    // The pending edit is still on screen and can be stored afterwards into N1.
    EXPECT_TRUE(w.RecordChanged());
    EXPECT_FALSE(this->db.DataChanged);
    this->ui.Answers = {true};
    w.StoreIfChanged();
    EXPECT_EQ(TypeParam::Records(this->db)[1].Name, "N1");
    EXPECT_EQ(TypeParam::Records(this->db)[1].DescriptionFirst, "pending edit");
}

// Delete while New's fields are up drops them; the stored record behind stays.
TYPED_TEST(EntryWindowTest, DeleteOfANewRecordDropsOnlyIt) {
    this->AddRecords({100, 200, 300});
    auto& w = this->Open(1);
    // New's fields replace N1 on screen while N1 stays stored at index 1.
    w.NewClicked();
    this->ui.Answers = {true};
    // Yes drops only the unsaved record. The three stored records and the data flag are untouched.
    w.DeleteClicked();
    EXPECT_EQ(this->ui.Questions(), QStringList({TypeParam::DeleteQuestion()}));
    EXPECT_EQ(this->Names(), QStringList({"N0", "N1", "N2"}));
    EXPECT_FALSE(w.RecordIsNew());
    EXPECT_FALSE(w.RecordChanged());
    EXPECT_EQ(this->NameBox()->currentText(), "N1");
    EXPECT_FALSE(this->db.DataChanged);
}

TYPED_TEST(EntryWindowTest, ARenameAloneIsStored) {
    this->AddRecords({100, 200});
    auto& w = this->Open(1);
    this->NameBox()->lineEdit()->selectAll();
    // The name is the only field changed, and it alone marks the record changed.
    QTest::keyClicks(this->NameBox()->lineEdit(), QStringLiteral("Renamed"));
    EXPECT_TRUE(w.RecordChanged());
    this->ui.Answers = {true};
    w.PrevClicked();
    EXPECT_EQ(this->ui.Questions(), QStringList({"Store changed data?"}));
    EXPECT_EQ(this->Names(), QStringList({"N0", "Renamed"}));
    // Prev moves on to index 0 after storing the rename.
    EXPECT_EQ(TypeParam::Current(this->db), 0);
}

TYPED_TEST(EntryWindowTest, OnlyAPickFromTheListChangesACategory) {
    this->AddRecords({100});
    auto& w = this->Open(0);
    auto* box = this->template Child<QComboBox>(TypeParam::FirstBox());
    // Typing an entry's exact name and leaving the box is not a pick.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("C9"));
    Q_EMIT box->lineEdit()->returnPressed();
    Q_EMIT box->lineEdit()->editingFinished();
    EXPECT_FALSE(w.RecordChanged());
    // Still the category 1 that AddRecords set.
    EXPECT_EQ(TypeParam::FirstIndex(w), 1);
    EXPECT_EQ(box->count(), 20);

    box->setCurrentIndex(4);
    // A real pick at position 4 changes the record to category 5.
    Q_EMIT box->activated(4);
    EXPECT_TRUE(w.RecordChanged());
    EXPECT_EQ(TypeParam::FirstIndex(w), 5);
    TypeParam::Store(w, 0);
    EXPECT_EQ(TypeParam::FirstCategory(TypeParam::Records(this->db)[0]), 5);
}

// Qualifiers only a data file can carry are kept when other fields are stored.
TYPED_TEST(EntryWindowTest, AnUnknownQualifierIsKept) {
    this->AddRecords({100, 200});
    // 7 is not one of the option buttons.
    TypeParam::Records(this->db)[1].Qualifier1 = 7;
    auto& w = this->Open(0);
    // Record 0 has the first option checked before the window moves to record 1.
    EXPECT_TRUE(this->template Child<QRadioButton>("Option1")->isChecked());
    w.NamePicked(1);
    // None of the first frame's options matches 7, so all of them are shown unchecked.
    for (const char* name : {"Option1", "Option2", "Option3"}) {
        EXPECT_FALSE(this->template Child<QRadioButton>(name)->isChecked()) << name;
    }
    this->Desc()->setPlainText(QStringLiteral("edit"));
    TypeParam::Store(w, 1);
    // A store of other fields writes 7 back unchanged.
    EXPECT_EQ(TypeParam::Records(this->db)[1].Qualifier1, 7);

    // Only a click on an option replaces the qualifier, here with Reign.
    this->template Child<QRadioButton>("Option3")->click();
    EXPECT_TRUE(w.RecordChanged());
    TypeParam::Store(w, 1);
    EXPECT_EQ(TypeParam::Records(this->db)[1].Qualifier1, Reign);
}

TYPED_TEST(EntryWindowTest, QualifierGroupsAreIndependent) {
    this->AddRecords({100});
    this->Open(0);
    auto option = [this](int n) {
        return this->template Child<QRadioButton>(QStringLiteral("Option%1").arg(n));
    };
    // Clicking an option in each frame must not uncheck the other frame's choice.
    option(2)->click();
    option(6)->click();
    EXPECT_TRUE(option(2)->isChecked());
    EXPECT_TRUE(option(6)->isChecked());
    EXPECT_FALSE(option(1)->isChecked());
    EXPECT_FALSE(option(4)->isChecked());
    // Each group of options is a child of its own group box, which keeps the two groups apart.
    EXPECT_EQ(option(1)->parentWidget(), this->template Child<QGroupBox>("Frame1"));
    EXPECT_EQ(option(4)->parentWidget(), this->template Child<QGroupBox>("Frame2"));
}

TYPED_TEST(EntryWindowTest, AnEmptyArrayShowsABlankRecord) {
    // With no records, the window shows a blank record with Date 1 "0".
    auto& w = this->Open(0);
    EXPECT_EQ(this->NameBox()->currentText(), "");
    EXPECT_EQ(this->Date1()->text(), "0");
    EXPECT_EQ(this->Desc()->toPlainText(), "");
    w.NextClicked();
    w.PrevClicked();
    // Both ends are reached at once, so each button shows its end-of-list message.
    EXPECT_EQ(this->ui.Messages(), QStringList({"Last in list", "First in list"}));
    this->ui.Answers = {true};
    w.DeleteClicked();  // nothing to delete: no question, nothing changes
    EXPECT_TRUE(this->ui.Questions().isEmpty());
    EXPECT_FALSE(this->db.DataChanged);
}

// A record made in the window never goes without a category, which no selection
// includes: a box at entry 0 takes the list's first named entry (a second nation
// takes the first nation). A stored record keeps what it has unless picked.
TEST(EntryWindows, ARecordMadeHereNeverGoesWithoutACategory) {
    struct Case {
        const char* way;
        bool people;
        bool blankRecord;  // an empty array: the blank record filled in, not New
    };
    const Case cases[] = {{"New person", true, false},
                          {"blank person", true, true},
                          {"New event", false, false},
                          {"blank event", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        TimelineDatabase db;
        // Each list has exactly one named entry, at a different index. A new record's category
        // shows which entry the window chose: for example, Faction 3 and Nation 4.
        db.Factions.Names[3] = QStringLiteral("Crown");
        db.Occupations.Names[2] = QStringLiteral("Poet");
        db.Groups.Names[5] = QStringLiteral("War");
        db.Nations.Names[4] = QStringLiteral("Rome");
        if (!c.blankRecord) {
            // Shown before New: a record that was stored without categories.
            db.People.push_back(APerson(QStringLiteral("Old")));
            db.Events.push_back(AnEvent(QStringLiteral("Old")));
        }
        ScriptedUserInterface ui;
        EntryWindow w(db, ui, c.people ? PeopleEntryForm() : EventsEntryForm());
        if (!c.blankRecord) {
            // The stored record's category 0 is shown as stored, not replaced.
            EXPECT_EQ(w.CategoryIndex(0), 0);  // shown as stored
            w.NewClicked();
        }
        // People get Faction 3 and Occupation 2. Events get Nation1 4, Group 5 and Nation2 4, the
        // same nation as the first.
        const std::vector<int> expected =
            c.people ? std::vector<int>{3, 2} : std::vector<int>{4, 5, 4};
        const std::vector<const char*> boxes =
            c.people ? std::vector<const char*>{"cboFaction", "cboOccupation"}
                     : std::vector<const char*>{"cboNation1", "cboGroup", "cboNation2"};
        for (size_t k = 0; k < boxes.size(); ++k) {
            EXPECT_EQ(w.CategoryIndex(static_cast<int>(k)), expected[k]) << boxes[k];
            EXPECT_FALSE(
                w.findChild<QComboBox*>(QLatin1StringView(boxes[k]))->currentText().isEmpty())
                << boxes[k];
        }
        // An edit, so OK raises the store question that Yes answers.
        w.findChild<QPlainTextEdit*>(QStringLiteral("desc"))->setPlainText(QStringLiteral("x"));
        ui.Answers = {true};
        w.OKClicked();
        if (c.people) {
            // back() is the record just made: the new one after New, or the blank one filled in
            // when the array was empty.
            const PersonRecord& made = db.People.back();
            EXPECT_EQ(made.Faction, 3);
            EXPECT_EQ(made.Occupation, 2);
        } else {
            const EventRecord& made = db.Events.back();
            EXPECT_EQ(made.Nation1, 4);
            EXPECT_EQ(made.Group, 5);
            EXPECT_EQ(made.Nation2, 4);
        }
    }

    // A record kept out on purpose stays out when another field is edited.
    TimelineDatabase db;
    db.Groups.Names[1] = QStringLiteral("War");
    // Built with Group(0) and Nations(1, 0). The checks below expect Group and Nation2 to stay 0.
    db.Events.push_back(AnEvent(QStringLiteral("Atlantis")).Group(0).Nations(1, 0));
    ScriptedUserInterface ui;
    EntryWindow w(db, ui, EventsEntryForm());
    // Only the description is edited.
    w.findChild<QPlainTextEdit*>(QStringLiteral("desc"))->setPlainText(QStringLiteral("legend"));
    ui.Answers = {true};
    w.OKClicked();
    EXPECT_EQ(db.Events[0].DescriptionFirst, QStringLiteral("legend"));
    EXPECT_EQ(db.Events[0].Group, 0);
    EXPECT_EQ(db.Events[0].Nation2, 0);
}

TEST(EventsEntry, BothNationBoxesOfferTheNationsAndMayNameOneTwice) {
    TimelineDatabase db;
    // Every entry from 1 up is named, so each box can be compared entry by entry.
    for (int j = 1; j < CategoryCapacity; ++j) {
        db.Nations.Names[j] = QStringLiteral("Nation %1").arg(j);
        db.Groups.Names[j] = QStringLiteral("Group %1").arg(j);
    }
    db.Events.push_back(EventRecord{});
    ScriptedUserInterface ui;
    EntryWindow w(db, ui, EventsEntryForm());
    auto* nation1 = w.findChild<QComboBox*>(QStringLiteral("cboNation1"));
    auto* nation2 = w.findChild<QComboBox*>(QStringLiteral("cboNation2"));
    auto* group = w.findChild<QComboBox*>(QStringLiteral("cboGroup"));
    // Box position p lists entry p + 1 of its list, in both nation boxes alike.
    for (int p = 0; p < 20; ++p) {
        EXPECT_EQ(nation1->itemText(p), db.Nations.Names[p + 1]);
        EXPECT_EQ(nation2->itemText(p), db.Nations.Names[p + 1]);
        EXPECT_EQ(group->itemText(p), db.Groups.Names[p + 1]);
    }
    // The first argument is the box number, in the order Nation1, Group, Nation2. Positions 2 and
    // 19 are stored as 3 and 20.
    w.CategoryPicked(0, 2);   // Nation1
    w.CategoryPicked(2, 2);   // Nation2
    w.CategoryPicked(1, 19);  // Group
    // Both nation fields may hold the same entry.
    w.StoreRecord(0);
    EXPECT_EQ(db.Events[0].Nation1, 3);
    EXPECT_EQ(db.Events[0].Nation2, 3);
    EXPECT_EQ(db.Events[0].Group, 20);
}

// The entry points show the window modally on the current record; OK stores.
TEST(EntryWindows, EntryPointsShowTheWindowModally) {
    struct Case {
        const char* window;
        // The signature the people and events entry points share.
        void (*show)(TimelineDatabase&, UserInterface&, QWidget*, DataSetHistory*);
    };
    const Case cases[] = {{"PEntry", ShowPeopleEntry}, {"eEntry", ShowEventsEntry}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        TimelineDatabase db;
        for (int i = 0; i < 2; ++i) {
            db.People.push_back(APerson(QStringLiteral("P%1").arg(i)));
            db.Events.push_back(AnEvent(QStringLiteral("E%1").arg(i)));
        }
        db.CurrentPerson = 1;
        db.CurrentEvent = 1;
        ScriptedUserInterface ui;
        // Yes to the store question that OK raises.
        ui.Answers = {true};
        QString shownName;
        // Runs when a modal window appears. It records the name shown, edits the description and
        // clicks OK, which lets the entry point return.
        ModalWatcher watcher([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), c.window);
            shownName = modal->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText();
            modal->findChild<QPlainTextEdit*>(QStringLiteral("desc"))->setPlainText("stored");
            modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        // No parent window and no data-set history are passed.
        c.show(db, ui, nullptr, nullptr);
        // Exactly one modal window was seen.
        EXPECT_EQ(watcher.Seen, 1);
        const bool people = QLatin1StringView(c.window) == QLatin1StringView("PEntry");
        EXPECT_EQ(shownName, people ? "P1" : "E1");
        EXPECT_EQ(people ? db.People[1].DescriptionFirst : db.Events[1].DescriptionFirst, "stored");
    }
}

// Names, captions, fonts, places and tab order of the controls.
struct ControlCase {
    const char* window;
    const char* name;
    // When set, compared with the text of a button or label or the title of a group box.
    const char* caption;  // nullptr: not checked
    // Left, top, width and height in twips, converted with TwipsToPixels before comparing.
    QRect twips;          // relative to the window, or to the frame for options
};

class EntryControlsTest : public ::testing::TestWithParam<ControlCase> {};

// Returned as a QWidget, since the control tests need only lookups by object name.
std::unique_ptr<QWidget> OpenWindow(const char* name, TimelineDatabase& db, UserInterface& ui) {
    const bool people = QLatin1StringView(name) == QLatin1StringView("PEntry");
    return std::make_unique<EntryWindow>(db, ui, people ? PeopleEntryForm() : EventsEntryForm());
}

TEST_P(EntryControlsTest, StandsWhereTheFormPutsIt) {
    const ControlCase& c = GetParam();
    TimelineDatabase db;
    ScriptedUserInterface ui;
    auto window = OpenWindow(c.window, db, ui);
    auto* control = window->findChild<QWidget*>(QLatin1StringView(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(),
              TwipsToPixels(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
    if (c.caption) {
        QString text;
        // Only buttons, labels and group boxes give a caption. Any other widget leaves text empty,
        // so a caption set on one would fail the check.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
        } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            text = frame->title();
        }
        EXPECT_EQ(text, c.caption);
    }
}

// Options are placed inside their frames: Option2 sits 840 twips down Frame1 on the people window.
INSTANTIATE_TEST_SUITE_P(
    People, EntryControlsTest,
    ::testing::Values(
        ControlCase{"PEntry", "Combo1", nullptr, {360, 120, 4575, 525}},
        ControlCase{"PEntry", "cboFaction", nullptr, {360, 960, 2775, 360}},
        ControlCase{"PEntry", "cboOccupation", nullptr, {3240, 960, 2895, 360}},
        ControlCase{"PEntry", "Label1", "Date 1", {360, 1680, 1335, 255}},
        ControlCase{"PEntry", "date1", nullptr, {360, 2040, 855, 420}},
        ControlCase{"PEntry", "Frame1", "Type", {1440, 1680, 1335, 1815}},
        ControlCase{"PEntry", "Option2", "Approx", {120, 840, 1095, 375}},
        ControlCase{"PEntry", "Label2", "Date 2", {3600, 1680, 615, 255}},
        ControlCase{"PEntry", "date2", nullptr, {3480, 2040, 855, 420}},
        ControlCase{"PEntry", "Frame2", "Type", {4440, 1680, 1335, 1815}},
        ControlCase{"PEntry", "Option6", "Reign", {120, 1320, 1095, 375}},
        ControlCase{"PEntry", "desc", nullptr, {360, 3600, 5415, 735}},
        ControlCase{"PEntry", "cmdNext", "Next", {6360, 240, 855, 495}},
        ControlCase{"PEntry", "cmdPrev", "Prev", {6360, 960, 855, 495}},
        ControlCase{"PEntry", "cmdNew", "New", {6360, 2040, 855, 495}},
        ControlCase{"PEntry", "cmdDelete", "Delete", {6360, 2880, 855, 495}},
        ControlCase{"PEntry", "cmdOK", "OK", {6360, 3840, 855, 495}},
        ControlCase{"PEntry", "cmdContemporaries", "Conte&mporaries", {5040, 135, 1215, 495}}));

INSTANTIATE_TEST_SUITE_P(
    Events, EntryControlsTest,
    ::testing::Values(
        ControlCase{"eEntry", "Combo1", nullptr, {360, 120, 4575, 525}},
        ControlCase{"eEntry", "cboNation1", nullptr, {360, 960, 2775, 360}},
        ControlCase{"eEntry", "cboGroup", nullptr, {3360, 960, 2775, 360}},
        ControlCase{"eEntry", "cboNation2", nullptr, {360, 1560, 2775, 360}},
        ControlCase{"eEntry", "Label1", "Date 1", {360, 2520, 1335, 255}},
        ControlCase{"eEntry", "date1", nullptr, {360, 3000, 855, 420}},
        ControlCase{"eEntry", "Frame1", "Type", {1440, 2400, 1335, 1815}},
        ControlCase{"eEntry", "Option1", "Known", {120, 360, 1095, 375}},
        ControlCase{"eEntry", "Label2", "Date 2", {3360, 2520, 615, 255}},
        ControlCase{"eEntry", "date2", nullptr, {3360, 3000, 855, 420}},
        ControlCase{"eEntry", "Frame2", "Type", {4440, 2400, 1335, 1815}},
        ControlCase{"eEntry", "Option5", "Approx", {120, 840, 1095, 375}},
        ControlCase{"eEntry", "desc", nullptr, {360, 4320, 5415, 735}},
        ControlCase{"eEntry", "cmdNext", "Next", {6360, 240, 855, 495}},
        ControlCase{"eEntry", "cmdPrev", "Prev", {6360, 960, 855, 495}},
        ControlCase{"eEntry", "cmdNew", "New", {6360, 2640, 855, 495}},
        ControlCase{"eEntry", "cmdDelete", "Delete", {6360, 3480, 855, 495}},
        ControlCase{"eEntry", "cmdOK", "OK", {6360, 4560, 855, 495}},
        ControlCase{"eEntry", "cmdContemporaries", "Conte&mporaries", {5040, 135, 1215, 495}}));

// Every category box says what it is for, on screen and to assistive tools,
// and Alt with the label's letter goes to it.
TEST(EntryWindows, CategoryBoxesHaveLabelsAndAccessibleNames) {
    TimelineDatabase db;
    ScriptedUserInterface ui;
    const struct {
        const char* window;
        const char* box;
        const char* label;
    } cases[] = {{"PEntry", "cboFaction", "Faction"},
                 {"PEntry", "cboOccupation", "Occupation"},
                 {"eEntry", "cboNation1", "Nation 1"},
                 {"eEntry", "cboGroup", "Group"},
                 {"eEntry", "cboNation2", "Nation 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto window = OpenWindow(c.window, db, ui);
        // Shown, so label visibility and geometry are real.
        window->show();
        auto* box = window->findChild<QComboBox*>(QLatin1StringView(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->accessibleName(), c.label);
        const QLabel* label = nullptr;
        // Finds the label whose buddy is this box. If several match, the last one wins.
        for (const QLabel* l : window->findChildren<QLabel*>()) {
            if (l->buddy() == box) {
                label = l;
            }
        }
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        // The ampersand marks the Alt letter, so it is removed before comparing the text and then
        // checked for.
        EXPECT_EQ(label->text().remove(u'&'), c.label);
        EXPECT_TRUE(label->text().contains(u'&'));
        // Above its box, clear of every other control.
        EXPECT_LE(label->geometry().bottom(), box->geometry().top());
        for (const QWidget* other : window->findChildren<QWidget*>()) {
            // Only visible direct children of the window are compared, so options inside frames
            // are not checked against the label.
            if (other != label && other->parentWidget() == window.get() && other->isVisible()) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << other->objectName().toStdString();
            }
        }
    }
}

TEST(EntryWindows, CaptionsFontsAndTabOrder) {
    TimelineDatabase db;
    ScriptedUserInterface ui;
    struct Case {
        const char* window;
        const char* caption;
        QSize twips;
        std::vector<const char*> tabs;
    };
    const Case cases[] = {
        {"PEntry",
         "People Entry",
         {7365, 4680},
         {"Combo1", "cboFaction", "cboOccupation", "date1", "Option1", "Option2", "Option3",
          "date2", "Option4", "Option5", "Option6", "desc", "cmdNext", "cmdPrev", "cmdNew",
          "cmdDelete", "cmdOK", "cmdContemporaries"}},
        {"eEntry",
         "Events Entry",
         {7560, 5415},
         {"Combo1", "cboNation1", "cboGroup", "cboNation2", "date1", "Option1", "Option2",
          "Option3", "date2", "Option4", "Option5", "Option6", "desc", "cmdNext", "cmdPrev",
          "cmdNew", "cmdDelete", "cmdOK", "cmdContemporaries"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto window = OpenWindow(c.window, db, ui);
        EXPECT_EQ(window->objectName(), c.window);
        EXPECT_EQ(window->windowTitle(), c.caption);
        // The window size is given in twips, as the control places are.
        EXPECT_EQ(window->size(), TwipsToPixels(c.twips));

        auto* name = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
        EXPECT_EQ(name->font(), MappedFont(QStringLiteral("MS Serif"), 18));
        EXPECT_TRUE(name->isEditable());
        // tabs[1] is each window's first category box, which carries the category font.
        EXPECT_EQ(window->findChild<QWidget*>(QLatin1StringView(c.tabs[1]))->font(),
                  MappedFont(QStringLiteral("MS Sans Serif"), 9.75, true));
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("desc"))->font(),
                  MappedFont(QStringLiteral("MS Sans Serif"), 12, true));

        // The named controls in the order Tab visits them, from the name box on.
        std::vector<std::string> order;
        // Walks the focus chain from the name box until it comes back. Unlisted widgets are
        // skipped, and each name is kept only at its first visit.
        QWidget* w = name;
        do {
            const std::string n = w->objectName().toStdString();
            if (std::find(c.tabs.begin(), c.tabs.end(), n) != c.tabs.end() &&
                std::find(order.begin(), order.end(), n) == order.end()) {
                order.push_back(n);
            }
            w = w->nextInFocusChain();
        } while (w != name);
        // The names must come in exactly the listed order, and every listed control must be
        // reached.
        EXPECT_EQ(order, std::vector<std::string>(c.tabs.begin(), c.tabs.end()));
    }
}

}  // namespace
