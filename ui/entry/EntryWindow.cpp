#include "EntryWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QByteArray>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "ContemporariesWindow.h"
#include "core/CategoryLists.h"
#include "core/DataSetChanges.h"
#include "core/DataSetEvents.h"
#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "core/UserInterface.h"
#include "printing/Fonts.h"
#include "ui/common/DataSetHistory.h"
#include "ui/common/Twips.h"

namespace {

void Place(QWidget* widget, const QRect& twips) {
    PlaceInTwips(widget, twips.x(), twips.y(), twips.width(), twips.height());
}

// An editable combo box in which only a pick from its list counts: Qt would
// also take a typed text that matches an entry as a pick when editing ends,
// and would add typed texts to the list.
QComboBox* NewPickBox(QWidget* parent, const char* name, const QString& text, const QFont& font,
                      const QRect& twips) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    QObject::disconnect(box->lineEdit(), QMetaMethod::fromSignal(&QLineEdit::editingFinished), box,
                        QMetaMethod());
    QObject::disconnect(box->lineEdit(), QMetaMethod::fromSignal(&QLineEdit::returnPressed), box,
                        QMetaMethod());
    box->setFont(font);
    box->setEditText(text);
    Place(box, twips);
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& twips) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1StringView(name));
    Place(label, twips);
    return label;
}

QLineEdit* NewDateBox(QWidget* parent, const char* name, const QFont& font, const QRect& twips) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setFont(font);
    Place(box, twips);
    return box;
}

// A "Type" frame with the Known, Approx and Reign buttons; their ids in the
// group are the qualifier values.
QButtonGroup* NewQualifierFrame(QWidget* parent, const char* name, const QRect& twips,
                                int firstOption, QRadioButton** options) {
    auto* frame = new QGroupBox(QStringLiteral("Type"), parent);
    frame->setObjectName(QLatin1StringView(name));
    Place(frame, twips);
    auto* group = new QButtonGroup(frame);
    const char* captions[] = {"Known", "Approx", "Reign"};
    for (int q = 0; q < 3; ++q) {
        auto* option = new QRadioButton(QLatin1StringView(captions[q]), frame);
        option->setObjectName(QStringLiteral("Option%1").arg(firstOption + q));
        PlaceInTwips(option, 120, 360 + 480 * q, 1095, 375);
        group->addButton(option, q);
        options[q] = option;
    }
    return group;
}

}  // namespace

EntryWindow::EntryWindow(TimelineDatabase& db, UserInterface& ui, const EntryForm& form,
                         QWidget* parent, DataSetHistory* history)
    : QDialog(parent), m_db(db), m_ui(ui), m_form(form), m_history(history) {
    if (!m_history) {
        m_ownEvents = std::make_unique<DataSetEvents>();
        m_history = new DataSetHistory(db, *m_ownEvents, this);
    }
    setObjectName(QLatin1StringView(form.WindowName));
    setWindowTitle(QLatin1StringView(form.Caption));
    setFont(MappedFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(TwipsToPixels(form.Size));

    const QFont categoryFont = MappedFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    const QFont fieldFont = MappedFont(QStringLiteral("MS Sans Serif"), 12, true);

    m_name = NewPickBox(this, "Combo1", QString(), MappedFont(QStringLiteral("MS Serif"), 18),
                        QRect(360, 120, 4575, 525));
    for (const CategoryBoxForm& c : form.Categories) {
        QComboBox* box =
            NewPickBox(this, c.Name, QLatin1StringView(c.Caption), categoryFont, c.Twips);
        m_categories.push_back({box, &(db.*c.List), 0});
        // The boxes show the record's names, not what they are for: each gets a
        // label above it (Nation 1 and Nation 2 look alike otherwise).
        const QByteArray labelName = QByteArray("lbl") + c.Name;
        QLabel* label = NewLabel(this, labelName.constData(), QLatin1StringView(c.Label),
                                 QRect(c.Twips.x(), c.Twips.y() - 225, c.Twips.width(), 210));
        label->setBuddy(box);
        box->setAccessibleName(QString(QLatin1StringView(c.Label)).remove(u'&'));
    }

    NewLabel(this, "Label1", QStringLiteral("Date 1"), form.Label1);
    // The year boxes were drawn for a narrower font: at 12 points "-20000" does
    // not fit their width, so they use 11.
    const QFont dateFont = MappedFont(QStringLiteral("MS Sans Serif"), 11, true);
    m_date1 = NewDateBox(this, "date1", dateFont, form.Date1);
    m_qualifier1 = NewQualifierFrame(this, "Frame1", form.Frame1, 1, &m_options[0]);
    NewLabel(this, "Label2", QStringLiteral("Date 2"), form.Label2);
    m_date2 = NewDateBox(this, "date2", dateFont, form.Date2);
    m_qualifier2 = NewQualifierFrame(this, "Frame2", form.Frame2, 4, &m_options[3]);

    m_desc = new QPlainTextEdit(this);
    m_desc->setObjectName(QStringLiteral("desc"));
    m_desc->setFont(fieldFont);
    // Two lines show at once; a longer description scrolls.
    m_desc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_desc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_desc->setTabChangesFocus(true);
    // Two lines of the bold font must fit the box's height.
    m_desc->document()->setDocumentMargin(1);
    Place(m_desc, form.Desc);

    const char* buttonNames[] = {"cmdNext", "cmdPrev", "cmdNew", "cmdDelete", "cmdOK"};
    const char* buttonCaptions[] = {"Next", "Prev", "New", "Delete", "OK"};
    void (EntryWindow::*buttonSlots[])() = {&EntryWindow::NextClicked, &EntryWindow::PrevClicked,
                                            &EntryWindow::NewClicked, &EntryWindow::DeleteClicked,
                                            &EntryWindow::OKClicked};
    std::array<QPushButton*, 5> buttons{};
    for (size_t b = 0; b < buttons.size(); ++b) {
        auto* button = new QPushButton(QLatin1StringView(buttonCaptions[b]), this);
        button->setObjectName(QLatin1StringView(buttonNames[b]));
        // Enter in a date box must not press a button before the date rule ran.
        button->setAutoDefault(false);
        PlaceInTwips(button, 6360, form.ButtonTops[b], 855, 495);
        connect(button, &QPushButton::clicked, this, buttonSlots[b]);
        buttons[b] = button;
    }

    // Beside the name: who else lived then.
    auto* contemporaries = new QPushButton(QStringLiteral("Conte&mporaries"), this);
    contemporaries->setObjectName(QStringLiteral("cmdContemporaries"));
    contemporaries->setAutoDefault(false);
    contemporaries->setToolTip(QStringLiteral("Who else lived then, and what happened"));
    PlaceInTwips(contemporaries, 5040, 135, 1215, 495);
    connect(contemporaries, &QPushButton::clicked, this, &EntryWindow::ContemporariesClicked);

    // Tab order: the name box first, then the form from top to bottom.
    std::vector<QWidget*> chain{m_name};
    for (const CategoryBox& c : m_categories) {
        chain.push_back(c.Box);
    }
    chain.push_back(m_date1);
    chain.insert(chain.end(), m_options.begin(), m_options.begin() + 3);
    chain.push_back(m_date2);
    chain.insert(chain.end(), m_options.begin() + 3, m_options.end());
    chain.push_back(m_desc);
    chain.insert(chain.end(), buttons.begin(), buttons.end());
    chain.push_back(contemporaries);
    for (size_t w = 1; w < chain.size(); ++w) {
        setTabOrder(chain[w - 1], chain[w]);
    }

    const auto markChanged = [this] { m_recordChanged = true; };
    // A pick from the name list, a wheel notch or an arrow key over the name box.
    connect(m_name, &QComboBox::activated, this, &EntryWindow::NamePicked);
    // Typing in the name box renames the record; a pick replaces the text
    // without one.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_nameText = text;
        m_recordChanged = true;
    });
    for (size_t k = 0; k < m_categories.size(); ++k) {
        connect(m_categories[k].Box, &QComboBox::activated, this,
                [this, k](int p) { CategoryPicked(static_cast<int>(k), p); });
    }
    connect(m_date1, &QLineEdit::textChanged, this, markChanged);
    connect(m_date2, &QLineEdit::textChanged, this, markChanged);
    connect(m_desc, &QPlainTextEdit::textChanged, this, markChanged);
    for (QRadioButton* option : m_options) {
        connect(option, &QRadioButton::clicked, this, markChanged);
    }
    m_date1->installEventFilter(this);
    m_date2->installEventFilter(this);
    m_name->installEventFilter(this);
    m_desc->installEventFilter(this);

    // The window is modal: its own Undo and Redo keys reach the history.
    m_undo = new QAction(QStringLiteral("Undo"), this);
    m_undo->setObjectName(QStringLiteral("actUndo"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = new QAction(QStringLiteral("Redo"), this);
    m_redo->setObjectName(QStringLiteral("actRedo"));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {m_undo, m_redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(m_undo, &QAction::triggered, this, &EntryWindow::UndoPressed);
    connect(m_redo, &QAction::triggered, this, &EntryWindow::RedoPressed);
    connect(&m_history->Events(), &DataSetEvents::Changed, this, &EntryWindow::FollowChange);
    connect(&m_history->Stack(), &QUndoStack::indexChanged, this, &EntryWindow::UpdateUndoActions);
    UpdateUndoActions();

    FillNameList();
    for (CategoryBox& c : m_categories) {
        for (int j = 1; j < CategoryCapacity; ++j) {
            c.Box->addItem(c.List->Names[j]);
        }
    }
    ShowRecord(Current());
}

EntryWindow::~EntryWindow() {
    // Hiding the window while it is torn down moves the focus; the date rules
    // must not run then.
    m_date1->removeEventFilter(this);
    m_date2->removeEventFilter(this);
    m_name->removeEventFilter(this);
    m_desc->removeEventFilter(this);
    // The history of the window's own goes with it, before the events it tells.
    if (m_ownEvents) {
        delete m_history;
    }
}

void EntryWindow::RecordChange(std::unique_ptr<DataSetChange> change) {
    m_recording = true;
    m_history->Record(std::move(change));
    m_recording = false;
}

void EntryWindow::FollowChange(DataSetParts parts) {
    if (m_recording) {
        return;
    }
    if (parts & DataSetPart::Lists) {
        for (CategoryBox& c : m_categories) {
            c.Box->clear();
            for (int j = 1; j < CategoryCapacity; ++j) {
                c.Box->addItem(c.List->Names[j]);
            }
            ShowCategory(c);
        }
    }
    const DataSetPart mine =
        std::holds_alternative<std::vector<PersonRecord> TimelineDatabase::*>(m_form.Records)
            ? DataSetPart::People
            : DataSetPart::Events;
    if (parts & (mine | DataSetPart::Replaced)) {
        // What was on screen may be gone or moved: show the record the change
        // pointed at, so that nothing is stored over another one.
        FillNameList();
        m_recordIsNew = false;
        ShowRecord(Current());
    }
}

void EntryWindow::UpdateUndoActions() {
    const auto text = [](const QString& verb, const QString& what) {
        return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
    };
    m_undo->setText(text(QStringLiteral("Undo"), m_history->UndoText()));
    m_redo->setText(text(QStringLiteral("Redo"), m_history->RedoText()));
}

void EntryWindow::UndoPressed() {
    if (m_recordChanged || m_recordIsNew) {
        m_recordIsNew = false;
        ShowRecord(Current());
        return;
    }
    m_history->Undo();
}

void EntryWindow::RedoPressed() {
    // Edits on screen are newer than anything to make again.
    if (!m_recordChanged && !m_recordIsNew) {
        m_history->Redo();
    }
}

bool EntryWindow::BoxTakesKey(QObject* box, const QKeyEvent& key) {
    const QKeyCombination pressed = key.keyCombination();
    const bool undo = pressed == QKeyCombination(Qt::CTRL, Qt::Key_Z);
    const bool redo = pressed == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
                      pressed == QKeyCombination(Qt::CTRL, Qt::Key_Y);
    if (!undo && !redo) {
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        box = combo->lineEdit();
    }
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(box)) {
        return undo ? text->document()->isUndoAvailable() : text->document()->isRedoAvailable();
    }
    return true;
}

template <typename F>
decltype(auto) EntryWindow::OnRecords(F&& f) const {
    return std::visit([&](auto records) -> decltype(auto) { return f(m_db.*records); },
                      m_form.Records);
}

int EntryWindow::Count() const {
    return OnRecords([](const auto& records) { return static_cast<int>(records.size()); });
}

const TimelineRecord* EntryWindow::RecordAt(int index) const {
    return OnRecords([index](const auto& records) -> const TimelineRecord* {
        return index >= 0 && index < static_cast<int>(records.size())
                   ? &records[static_cast<size_t>(index)]
                   : nullptr;
    });
}

int& EntryWindow::Current() {
    return m_db.*m_form.Current;
}

int EntryWindow::SelectedIndex(int k) const {
    int seen = 0;
    for (int i = 0; i < Count(); ++i) {
        if (RecordAt(i)->Selected && seen++ == k) {
            return i;
        }
    }
    return -1;
}

int EntryWindow::CategoryIndex(int box) const {
    return box >= 0 && box < static_cast<int>(m_categories.size())
               ? m_categories[static_cast<size_t>(box)].Index
               : 0;
}

void EntryWindow::FillNameList() {
    m_name->clear();
    for (int i = 0; i < Count(); ++i) {
        const TimelineRecord* r = RecordAt(i);
        if (r->Selected) {
            m_name->addItem(r->Name);
        }
    }
    SetNameText(QString(), -1);
}

// The name box's list position follows the record shown, so that a wheel notch
// or an arrow key moves to its neighbour in the list.
void EntryWindow::SetNameText(const QString& name, int index) {
    int position = -1;
    if (const TimelineRecord* shown = RecordAt(index); shown && shown->Selected) {
        position = 0;
        for (int i = 0; i < index; ++i) {
            position += RecordAt(i)->Selected ? 1 : 0;
        }
    }
    m_name->setCurrentIndex(position);
    m_name->setEditText(name);
    m_nameText = name;
}

// A text that just fits two lines at the box's full width needs a third line
// once a scroll bar takes its room, and then keeps the bar. Deciding again
// without the bar shows such a text whole.
void EntryWindow::FitDescriptionScrollBar() {
    m_desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_desc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void EntryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The text was laid out before the box had its size.
    FitDescriptionScrollBar();
}

void EntryWindow::ShowCategory(CategoryBox& category) {
    const bool listed = category.Index >= 1 && category.Index < CategoryCapacity;
    category.Box->setCurrentIndex(listed ? category.Index - 1 : -1);
    category.Box->setEditText(category.List->Name(category.Index));
}

void EntryWindow::GiveMissingCategories() {
    for (size_t k = 0; k < m_categories.size(); ++k) {
        CategoryBox& c = m_categories[k];
        if (c.Index != 0) {
            continue;
        }
        const int same = m_form.Categories[k].SameAs;
        const int other = same >= 0 ? m_categories[static_cast<size_t>(same)].Index : 0;
        c.Index = other != 0 ? other : DefaultEntry(*c.List);
        ShowCategory(c);
    }
}

void EntryWindow::ShowQualifier(QButtonGroup* group, int qualifier) {
    if (QAbstractButton* button = group->button(qualifier)) {
        button->setChecked(true);
        return;
    }
    // A value only a data file can carry: check nothing, so that storing keeps it.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

int EntryWindow::CheckedQualifier(const QButtonGroup* group, int otherwise) {
    const int id = group->checkedId();
    return id >= 0 ? id : otherwise;
}

void EntryWindow::ShowRecord(int index) {
    const TimelineRecord blank;
    const TimelineRecord* r = RecordAt(index);
    const TimelineRecord& shown = r ? *r : blank;
    m_newOnScreen = false;
    m_date1->setText(PlainForm(shown.Year1));
    m_date2->setText(PlainForm(shown.Year2));
    m_loadedDate1 = StoredYear(m_date1->text());
    OnRecords([&](const auto& records) {
        for (size_t k = 0; k < m_categories.size(); ++k) {
            using Record = std::decay_t<decltype(records[0])>;
            const auto field = std::get<int Record::*>(m_form.Categories[k].Field);
            m_categories[k].Index = r ? static_cast<const Record*>(r)->*field : 0;
            ShowCategory(m_categories[k]);
        }
    });
    if (!r) {
        // Storing this blank record appends it.
        GiveMissingCategories();
    }
    if (r) {
        SetNameText(shown.Name, index);
        m_desc->setPlainText(
            JoinDescription(shown.DescriptionFirst, shown.DescriptionRest, QStringLiteral("\n")));
    } else {
        SetNameText(QString(), -1);
        m_desc->setPlainText(QString());
    }
    FitDescriptionScrollBar();
    ShowQualifier(m_qualifier1, shown.Qualifier1);
    ShowQualifier(m_qualifier2, shown.Qualifier2);
    m_recordChanged = false;
}

int EntryWindow::Store(int index) {
    if (index < 0 || index >= Count()) {
        GiveMissingCategories();
    }
    const bool moved = m_loadedDate1 != StoredYear(m_date1->text());
    const int stored = OnRecords([&](const auto& records) {
        using Record = std::decay_t<decltype(records[0])>;
        Record r = index >= 0 && index < static_cast<int>(records.size())
                       ? records[static_cast<size_t>(index)]
                       : Record();
        r.Name = m_nameText;
        r.Year1 = StoredYear(m_date1->text());
        r.Year2 = StoredYear(m_date2->text());
        for (size_t k = 0; k < m_categories.size(); ++k) {
            r.*std::get<int Record::*>(m_form.Categories[k].Field) = m_categories[k].Index;
        }
        r.Qualifier1 = CheckedQualifier(m_qualifier1, r.Qualifier1);
        r.Qualifier2 = CheckedQualifier(m_qualifier2, r.Qualifier2);
        const DescriptionParts parts = SplitDescription(m_desc->toPlainText());
        r.DescriptionFirst = parts.First;
        r.DescriptionRest = parts.Rest;
        StoredRecord done;
        if constexpr (std::is_same_v<Record, PersonRecord>) {
            done = StorePersonChange(m_db, index, r, m_loadedDate1);
        } else {
            done = StoreEventChange(m_db, index, r, m_loadedDate1);
        }
        RecordChange(std::move(done.Change));
        return done.Index;
    });
    if (moved) {
        FillNameList();
    }
    m_recordChanged = false;
    return stored;
}

void EntryWindow::StoreRecord(int index) {
    Store(index);
}

namespace {

// Where the record at index stands after the record at from was taken out and
// put in again at to.
int Follow(int index, int from, int to) {
    if (index == from) {
        return to;
    }
    if (index > from) {
        --index;
    }
    return index >= to ? index + 1 : index;
}

}  // namespace

EntryWindow::Asked EntryWindow::AskToStore(int* follow, int* storedAt) {
    using Answer = UserInterface::Answer;
    if (m_recordIsNew) {
        const Answer answer = m_ui.AskYesNoCancel(QStringLiteral("Store new data?"),
                                                  QLatin1StringView(m_form.NewRecordTitle));
        if (answer == Answer::Cancel) {
            return Asked::Cancelled;
        }
        if (answer == Answer::Yes) {
            const int count = Count();
            const int stored = Store(count);
            if (follow) {
                *follow = Follow(*follow, count, stored);
            }
            if (storedAt) {
                *storedAt = stored;
            }
        }
        m_recordIsNew = false;
        m_newOnScreen = false;
        m_db.*m_form.ArrayChanged = true;
        FillNameList();
        m_recordChanged = false;
        return Asked::Answered;
    }
    if (!m_recordChanged) {
        return Asked::Nothing;
    }
    const Answer answer =
        m_ui.AskYesNoCancel(QStringLiteral("Store changed data?"), QStringLiteral("Data changed"));
    if (answer == Answer::Cancel) {
        return Asked::Cancelled;
    }
    if (answer == Answer::Yes) {
        const int count = Count();
        const int current = Current();
        const int stored = Store(current);
        if (follow) {
            // A current index past the end appends.
            *follow = Follow(*follow, current >= 0 && current < count ? current : count, stored);
        }
        if (storedAt) {
            *storedAt = stored;
        }
    }
    m_recordChanged = false;
    return Asked::Answered;
}

bool EntryWindow::StoreIfChanged() {
    return AskToStore() != Asked::Cancelled;
}

void EntryWindow::NextClicked() {
    const Asked asked = AskToStore();
    if (asked == Asked::Cancelled) {
        return;
    }
    int& current = Current();
    if (current < Count() - 1) {
        ++current;
        ShowRecord(current);
        return;
    }
    // What was stored may have moved, and a dropped new record was never at the
    // current index: show what stands there, so a later store cannot write
    // these fields over another record.
    if (asked == Asked::Answered) {
        ShowRecord(current);
    }
    m_ui.ShowMessage(QStringLiteral("Last in list"));
}

void EntryWindow::PrevClicked() {
    const Asked asked = AskToStore();
    if (asked == Asked::Cancelled) {
        return;
    }
    int& current = Current();
    if (current > 0) {
        --current;
        ShowRecord(current);
        return;
    }
    if (asked == Asked::Answered) {
        ShowRecord(current);
    }
    m_ui.ShowMessage(QStringLiteral("First in list"));
}

void EntryWindow::NewClicked() {
    if (AskToStore() == Asked::Cancelled) {
        return;
    }
    const TimelineRecord* shown = RecordAt(Current());
    const int year = shown ? shown->Year1 : 0;
    m_name->setCurrentIndex(-1);
    m_name->setEditText(QStringLiteral("?"));
    m_nameText = QStringLiteral("?");
    m_date1->setText(PlainForm(year));
    m_date2->setText(PlainForm(year));
    m_options[1]->setChecked(true);
    for (CategoryBox& c : m_categories) {
        ShowCategory(c);
    }
    GiveMissingCategories();
    m_desc->clear();
    m_recordChanged = true;
    m_recordIsNew = true;
    m_newOnScreen = true;
}

void EntryWindow::DeleteClicked() {
    if (m_newOnScreen) {
        // The fields are a new record that was never stored: deleting it drops
        // it, and the stored record at the current index stays.
        if (m_ui.AskYesNo(QLatin1StringView(m_form.DeleteQuestion), QStringLiteral("Delete"))) {
            m_recordIsNew = false;
            ShowRecord(Current());
        }
        return;
    }
    const int countBefore = Count();
    const QString name = m_nameText;
    RecordChange(m_form.Delete(m_db, Current(), m_ui));
    FillNameList();
    if (Count() != countBefore) {
        // Show what now stands at the current index, so that no later store
        // writes the removed record's fields over another one.
        m_recordIsNew = false;
        ShowRecord(Current());
    } else {
        // Not deleted: the fields stay as they were, the name included.
        SetNameText(name, Current());
    }
}

void EntryWindow::OKClicked() {
    if (AskToStore() != Asked::Cancelled) {
        accept();
    }
}

void EntryWindow::reject() {
    if (AskToStore() != Asked::Cancelled) {
        QDialog::reject();
    }
}

void EntryWindow::ContemporariesClicked() {
    int stored = -1;
    const Asked asked = AskToStore(nullptr, &stored);
    if (asked == Asked::Cancelled) {
        return;
    }
    int& current = Current();
    if (stored >= 0) {
        current = stored;
    }
    if (asked == Asked::Answered) {
        // The fields show the record stored, or the one whose edits were dropped.
        ShowRecord(current);
    }
    if (current < 0 || current >= Count()) {
        return;
    }
    const RecordKind kind =
        std::holds_alternative<std::vector<PersonRecord> TimelineDatabase::*>(m_form.Records)
            ? RecordKind::People
            : RecordKind::Events;
    ContemporariesWindow window(m_db, m_ui, kind, current, this);
    window.SetHistory(m_history);
    window.exec();
    // Records opened from there may have been stored, and moved.
    if (window.SubjectIndex() >= 0) {
        current = window.SubjectIndex();
    }
    FillNameList();
    ShowRecord(std::clamp(current, 0, std::max(Count() - 1, 0)));
}

void EntryWindow::NamePicked(int k) {
    int picked = SelectedIndex(k);
    if (picked < 0) {
        return;
    }
    if (m_recordChanged || m_recordIsNew) {
        // The box already shows the picked name; what is stored is the name the
        // record had on screen.
        m_name->setEditText(m_nameText);
        if (AskToStore(&picked) == Asked::Cancelled) {
            // The list stays on the record being edited.
            SetNameText(m_nameText, m_newOnScreen ? -1 : Current());
            return;
        }
    }
    Current() = picked;
    ShowRecord(picked);
}

void EntryWindow::CategoryPicked(int box, int p) {
    if (box < 0 || box >= static_cast<int>(m_categories.size()) || p < 0 ||
        p >= CategoryCapacity - 1) {
        return;
    }
    m_recordChanged = true;
    m_categories[static_cast<size_t>(box)].Index = p + 1;
}

void EntryWindow::LeaveDate1() {
    m_date1->setText(Date1RuleText(m_date1->text()));
}

void EntryWindow::LeaveDate2() {
    m_date2->setText(m_form.Date2Rule(m_date2->text(), m_date1->text()));
}

bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // A box with no typing of its own to take back leaves Ctrl+Z to the window.
    if (event->type() == QEvent::ShortcutOverride &&
        !BoxTakesKey(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (event->type() == QEvent::FocusOut &&
        LeavesBox(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == m_date1) {
            LeaveDate1();
        } else if (watched == m_date2) {
            LeaveDate2();
        }
    }
    return QDialog::eventFilter(watched, event);
}
