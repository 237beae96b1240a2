/*
 * Builds a selection window over the data set: two checkable lists of category entries, a From/To
 * span of years and a rule for how a record must lie in it, all starting from CurrentChoice(db),
 * held in m_start. Each tick, typed year or rule change calls UpdateCount, which rebuilds Choice()
 * from the widgets, shows the match count, and disables OK while a typed span ends before it
 * starts. The year boxes are brought to the Date 1 number rule when focus leaves them, through the
 * event filter. OK runs accept, which writes the choice into the data set with ApplyChoice.
 * pselect and eselect differ only in object name and record kind.
 */
#include "SelectionWindows.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"
#include "ui/common/Twips.h"

namespace {

// One list of the window. The member pointers let the same code read the category names from the
// data set and the ticks from the choice, for either kind of record.
struct ListSide {
    const char* Caption;
    const char* Name;
    Inclusion SelectionChoice::*Included;
    CategoryList TimelineDatabase::*List;
    // Whether records of entry 0 can be chosen: a faction below 1 counts as 1.
    bool OffersNone;
};

// Each table must hold exactly two sides: the constructor and Choice loop over indexes 0 and 1,
// and index i is also the slot in m_lists and the list number CheckAll takes.
const ListSide kPeopleLists[] = {
    {"Factions", "Factions", &SelectionChoice::Factions, &TimelineDatabase::Factions, false},
    {"Occupations", "Occupations", &SelectionChoice::Occupations, &TimelineDatabase::Occupations,
     true},
};
const ListSide kEventsLists[] = {
    {"Groups", "Groups", &SelectionChoice::Groups, &TimelineDatabase::Groups, true},
    {"Nations", "Nations", &SelectionChoice::Nations, &TimelineDatabase::Nations, true},
};

// The entry a row of a list stands for.
int EntryOf(const QListWidgetItem* item) {
    // Rows do not follow entry numbers: entries 1 and up come first and entry 0, when offered,
    // comes last. So the entry is stored on the row rather than worked out from its position.
    return item->data(Qt::UserRole).toInt();
}

const ListSide* SidesOf(RecordKind kind) {
    // Any kind other than People gets the events lists.
    return kind == RecordKind::People ? kPeopleLists : kEventsLists;
}

// The year a From or To box stands for: what the number rule makes of its text.
int YearOf(const QString& text) {
    // Leaving a box applies the same rule, so the year counted while the user types is the one the
    // box shows after leaving it.
    return StoredYear(Date1RuleText(text));
}

}  // namespace

SelectionWindow::SelectionWindow(const QString& name, RecordKind kind, TimelineDatabase& db,
                                 QWidget* parent)
    : QDialog(parent), m_kind(kind), m_db(db), m_start(CurrentChoice(db)) {
    setObjectName(name);
    setWindowTitle(kind == RecordKind::People ? QStringLiteral("People Selection")
                                              : QStringLiteral("Events Selection"));
    auto* layout = new QVBoxLayout(this);

    auto* listsRow = new QHBoxLayout;
    const ListSide* sides = SidesOf(kind);
    for (int i = 0; i < 2; ++i) {
        const ListSide& side = sides[i];
        auto* frame = new QGroupBox(QLatin1StringView(side.Caption), this);
        frame->setObjectName(QStringLiteral("Frame") + QLatin1StringView(side.Name));
        auto* frameLayout = new QGridLayout(frame);
        QListWidget* list = new QListWidget(frame);
        list->setObjectName(QStringLiteral("List") + QLatin1StringView(side.Name));
        const CategoryList& entries = m_db.*(side.List);
        const Inclusion& included = m_start.*(side.Included);
        // The tick comes from the starting choice, indexed by entry number. Dimmed blank entries
        // can still be ticked.
        auto addRow = [&](int entry, const QString& text, bool dim) {
            auto* item = new QListWidgetItem(text, list);
            item->setData(Qt::UserRole, entry);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(included[static_cast<size_t>(entry)] ? Qt::Checked : Qt::Unchecked);
            if (dim) {
                item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            }
        };
        // Entry 0 is never listed here; it gets a row only through OffersNone. The number is
        // padded to two places, so entry 3 named Farmer reads " 3  Farmer".
        for (int entry = 1; entry < CategoryCapacity; ++entry) {
            const QString entryName = entries.Names[static_cast<size_t>(entry)];
            const bool blank = entryName.trimmed().isEmpty();
            addRow(entry,
                   QStringLiteral("%1  %2").arg(entry, 2).arg(blank ? QStringLiteral("(blank)")
                                                                    : entryName),
                   blank);
        }
        // Records stored without a category, kept out unless the user asks for them.
        if (side.OffersNone) {
            addRow(0, QStringLiteral("    (none)"), false);
        }
        m_lists[static_cast<size_t>(i)] = list;
        // Connected only after every row exists, so building the rows sets off no count.
        connect(list, &QListWidget::itemChanged, this, &SelectionWindow::UpdateCount);
        auto* all = new QPushButton(QStringLiteral("All"), frame);
        all->setObjectName(QStringLiteral("cmdAll") + QLatin1StringView(side.Name));
        all->setAutoDefault(false);
        auto* none = new QPushButton(QStringLiteral("None"), frame);
        none->setObjectName(QStringLiteral("cmdNone") + QLatin1StringView(side.Name));
        none->setAutoDefault(false);
        // Each button captures its list's index by value, so the All and None buttons act on their
        // own list.
        connect(all, &QPushButton::clicked, this, [this, i] { CheckAll(i, true); });
        connect(none, &QPushButton::clicked, this, [this, i] { CheckAll(i, false); });
        frameLayout->addWidget(list, 0, 0, 1, 2);
        frameLayout->addWidget(all, 1, 0);
        frameLayout->addWidget(none, 1, 1);
        listsRow->addWidget(frame);
    }
    layout->addLayout(listsRow, 1);

    auto* span = new QGroupBox(QStringLiteral("Years"), this);
    span->setObjectName(QStringLiteral("FrameYears"));
    auto* spanLayout = new QGridLayout(span);
    m_from = new QLineEdit(PlainForm(m_start.FilterStart), span);
    m_from->setObjectName(QStringLiteral("TextFrom"));
    m_to = new QLineEdit(PlainForm(m_start.FilterEnd), span);
    m_to->setObjectName(QStringLiteral("TextTo"));
    auto* fromLabel = new QLabel(QStringLiteral("From"), span);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("To"), span);
    toLabel->setBuddy(m_to);
    m_wholly = new QRadioButton(QStringLiteral("wholly within the years"), span);
    m_wholly->setObjectName(QStringLiteral("OptWholly"));
    m_anyTime = new QRadioButton(QStringLiteral("at any time within the years"), span);
    m_anyTime->setObjectName(QStringLiteral("OptAnyTime"));
    (m_start.Rule == SpanRule::AnyTimeWithin ? m_anyTime : m_wholly)->setChecked(true);
    spanLayout->addWidget(fromLabel, 0, 0);
    spanLayout->addWidget(m_from, 0, 1);
    spanLayout->addWidget(toLabel, 0, 2);
    spanLayout->addWidget(m_to, 0, 3);
    spanLayout->addWidget(m_wholly, 1, 0, 1, 4);
    spanLayout->addWidget(m_anyTime, 2, 0, 1, 4);
    // One span serves both timelines: say so where it is chosen.
    auto* shared =
        new QLabel(QStringLiteral("The years apply to the people and the events alike."), span);
    shared->setObjectName(QStringLiteral("LabelSharedSpan"));
    spanLayout->addWidget(shared, 3, 0, 1, 4);
    layout->addWidget(span);
    for (size_t i = 0; i < 2; ++i) {
        QLineEdit* box = i == 0 ? m_from : m_to;
        box->installEventFilter(this);
        // textEdited fires only on the user's edits, not on setText. Text the window sets itself,
        // including LeaveYearBox's rewrite, leaves m_typed alone.
        connect(box, &QLineEdit::textEdited, this, [this, i] {
            m_typed[i] = true;
            UpdateCount();
        });
    }
    // Both radio buttons share one parent and are exclusive, so a change of either one toggles
    // m_wholly; this one connection catches both.
    connect(m_wholly, &QRadioButton::toggled, this, &SelectionWindow::UpdateCount);

    auto* bottom = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabelCount"));
    m_count->setTextFormat(Qt::PlainText);
    bottom->addWidget(m_count, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // m_ok exists by now. UpdateCount still checks it for null, since it is called from handlers
    // as well.
    UpdateCount();
    move(TwipsToPixels(1095, 1485, 0, 0).topLeft());
}

SelectionChoice SelectionWindow::Choice() const {
    // Starting from m_start keeps every field of the choice that this window does not show, such
    // as the other kind's lists.
    SelectionChoice choice = m_start;
    const ListSide* sides = SidesOf(m_kind);
    for (size_t i = 0; i < 2; ++i) {
        Inclusion& included = choice.*(sides[i].Included);
        // Cleared first so that an entry without a row stays out. Factions offer no "(none)" row,
        // so their entry 0 always comes out unticked.
        included.fill(false);
        for (int row = 0; row < m_lists[i]->count(); ++row) {
            const QListWidgetItem* item = m_lists[i]->item(row);
            included[static_cast<size_t>(EntryOf(item))] = item->checkState() == Qt::Checked;
        }
    }
    // A box the user has not typed in keeps its year exactly, even one the
    // editors would not accept.
    choice.FilterStart = m_typed[0] ? YearOf(m_from->text()) : m_start.FilterStart;
    choice.FilterEnd = m_typed[1] ? YearOf(m_to->text()) : m_start.FilterEnd;
    choice.Rule = m_anyTime->isChecked() ? SpanRule::AnyTimeWithin : SpanRule::WhollyWithin;
    return choice;
}

QString SelectionWindow::MatchText() const {
    // The total counts every record of the kind. "person" is used only when it is exactly 1, while
    // events always read "events".
    const int total = m_kind == RecordKind::People ? m_db.PeopleCount() : m_db.EventCount();
    return QStringLiteral("%1 of %2 %3 match")
        .arg(CountMatching(m_db, m_kind, Choice()))
        .arg(total)
        .arg(m_kind == RecordKind::Events ? QStringLiteral("events")
             : total == 1                 ? QStringLiteral("person")
                                          : QStringLiteral("people"));
}

void SelectionWindow::UpdateCount() {
    m_count->setText(MatchText());
    // A span that ends before it starts holds no year: OK would empty the view.
    const SelectionChoice choice = Choice();
    // A span is empty only if the user typed in a box. A reversed span the data set already held
    // does not block OK, but typed From 1900 and To 1850 does.
    const bool empty = choice.FilterStart > choice.FilterEnd && (m_typed[0] || m_typed[1]);
    if (empty) {
        m_count->setText(QStringLiteral("From %1 to %2 holds no year: To must not be before From")
                             .arg(choice.FilterStart)
                             .arg(choice.FilterEnd));
    }
    if (m_ok) {
        m_ok->setEnabled(!empty);
    }
}

void SelectionWindow::CheckAll(int list, bool checked) {
    QListWidget* widget = m_lists[static_cast<size_t>(list)];
    // One count for the whole list rather than one per entry.
    const QSignalBlocker quiet(widget);
    for (int row = 0; row < widget->count(); ++row) {
        // "(none)" is chosen only by itself.
        if (EntryOf(widget->item(row)) != 0) {
            widget->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    UpdateCount();
}

void SelectionWindow::LeaveYearBox(QLineEdit* box) {
    // Any box other than m_from is treated as To.
    if (m_typed[box == m_from ? 0 : 1]) {
        box->setText(Date1RuleText(box->text()));
    }
}

void SelectionWindow::accept() {
    // The OK button may be disabled while Enter still reaches accept, so the check is made here
    // too.
    if (m_ok && !m_ok->isEnabled()) {
        return;  // Enter in a year box with an empty span
    }
    // The data set is changed before the dialog closes, so a caller that sees Accepted already
    // finds the new selection in it.
    ApplyChoice(m_db, Choice(), m_kind);
    QDialog::accept();
}

bool SelectionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == m_from || watched == m_to)) {
        // LeavesBox decides which focus reasons count as leaving the box.
        if (LeavesBox(static_cast<QFocusEvent*>(event)->reason())) {
            LeaveYearBox(static_cast<QLineEdit*>(watched));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Sets only the object name and the people kind; all behaviour lives in SelectionWindow.
pselect::pselect(TimelineDatabase& db, QWidget* parent)
    : SelectionWindow(QStringLiteral("pselect"), RecordKind::People, db, parent) {}

// Sets only the object name and the events kind; all behaviour lives in SelectionWindow.
eselect::eselect(TimelineDatabase& db, QWidget* parent)
    : SelectionWindow(QStringLiteral("eselect"), RecordKind::Events, db, parent) {}
