/*
 * Shows the contemporaries of one record, or of one year, in two tables, one for people and one
 * for events, each backed by a ContemporariesModel. Refresh finds the subject record again and
 * builds a ContemporariesIndex over the database. It passes that index's answer to both models,
 * which keep the answer's order and sort a copy for the screen. A double click makes a row's
 * record current in the database, shows its entry window through m_showEntry and then refreshes.
 * The subject is held as a copy of the record, so it can be looked for again after edits.
 */
#include "ContemporariesWindow.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "EntryWindows.h"

// One table's rows: the answer in its own order, and as sorted on screen.
class ContemporariesModel : public QAbstractTableModel {
public:
    // A column's value doubles as its index into Row::Numbers, and ColumnCount ends the list and
    // gives the number of columns.
    enum Column { Name, Year1, Year2, From, To, Years, ColumnCount };

    // Record is the row's index in the database's list of its kind; Numbers holds the years and
    // the overlap by column, with slot 0 left at 0 for Name.
    struct Row {
        int Record = 0;
        QString Name;
        std::array<int, ColumnCount> Numbers{};  // by column; Name unused
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Each Contemporary's Record indexes records, and its shared span gives the From, To and Years
    // columns. The model reset tells views that every row may have changed. m_rows starts as a
    // copy of the answer and is then sorted by the column and order last asked for.
    template <typename Record>
    void SetAnswer(const std::vector<Record>& records, const std::vector<Contemporary>& answer) {
        beginResetModel();
        m_answer.clear();
        m_answer.reserve(answer.size());
        for (const Contemporary& c : answer) {
            const Record& r = records[static_cast<size_t>(c.Record)];
            m_answer.push_back(
                {c.Record,
                 r.Name,
                 {0, r.Year1, r.Year2, c.Shared.From, c.Shared.To, c.Shared.Years()}});
        }
        m_rows = m_answer;
        Order();
        endResetModel();
    }

    // The row is a screen row, after sorting; -1 comes back for a row outside the table, which
    // OpenRow takes as nothing to open.
    int RecordAt(int row) const {
        return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].Record : -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }
    // Name shows as text and every other column as its number, right aligned.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const Row& row = m_rows[static_cast<size_t>(index.row())];
        if (role == Qt::DisplayRole) {
            return index.column() == Name
                       ? QVariant(row.Name)
                       : QVariant(row.Numbers[static_cast<size_t>(index.column())]);
        }
        if (role == Qt::TextAlignmentRole && index.column() != Name) {
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The titles are in Column order; the section check keeps the lookup inside the array, and
        // any other request goes to the base class.
        static const char* const titles[] = {"Name",         "Date 1",     "Date 2",
                                             "Overlap from", "Overlap to", "Years"};
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
            section < ColumnCount) {
            return QString::fromLatin1(titles[section]);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Sorted from the answer's own order, so that rows alike in the column
    // keep that order (the data file's, or the longest overlap first).
    void sort(int column, Qt::SortOrder order) override {
        // The column and order are kept so that SetAnswer sorts a later answer the same way.
        m_column = column;
        m_order = order;
        Q_EMIT layoutAboutToBeChanged();
        m_rows = m_answer;
        Order();
        Q_EMIT layoutChanged();
    }

private:
    void Order() {
        // Column -1, before any sort has been asked for, leaves the rows in the answer's order.
        if (m_column < 0 || m_column >= ColumnCount) {
            return;
        }
        const auto column = static_cast<size_t>(m_column);
        const bool down = m_order == Qt::DescendingOrder;
        // Descending swaps the two rows rather than negating the test, so the comparison stays
        // strict and stable_sort keeps equal rows in the answer's order both ways. Names compare
        // without case, so "ada" and "Ada" count as equal and keep their order.
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
            const Row& first = down ? b : a;
            const Row& second = down ? a : b;
            if (column == Name) {
                return first.Name.compare(second.Name, Qt::CaseInsensitive) < 0;
            }
            return first.Numbers[column] < second.Numbers[column];
        });
    }

    std::vector<Row> m_answer;
    std::vector<Row> m_rows;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

namespace {

QTableView* NewTable(QWidget* parent, const char* name, ContemporariesModel* model) {
    auto* table = new QTableView(parent);
    table->setObjectName(QLatin1StringView(name));
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    // The Name column takes up the width the number columns leave.
    table->horizontalHeader()->setSectionResizeMode(ContemporariesModel::Name,
                                                    QHeaderView::Stretch);
    // The answer's own order is shown first: the longest overlap first, or the
    // data file's order, which sorting by Years, longest first, keeps.
    table->horizontalHeader()->setSortIndicator(ContemporariesModel::Years, Qt::DescendingOrder);
    // Turning sorting on sorts at once by the indicator set just above, so each table starts
    // sorted by Years, descending.
    table->setSortingEnabled(true);
    return table;
}

QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);  // names come from the file
    return label;
}

}  // namespace

// This constructor builds only the widgets and wiring; the public constructors set the subject and
// then call Refresh.
ContemporariesWindow::ContemporariesWindow(TimelineDatabase& db, UserInterface& ui, QWidget* parent)
    : QDialog(parent), m_db(db), m_ui(ui) {
    setObjectName(QStringLiteral("Contemporaries"));
    m_heading = NewLabel(this, "lblSubject");
    m_heading->setWordWrap(true);
    m_peopleLabel = NewLabel(this, "lblPeople");
    m_eventsLabel = NewLabel(this, "lblEvents");
    m_people = new ContemporariesModel(this);
    m_events = new ContemporariesModel(this);
    m_peopleTable = NewTable(this, "tblPeople", m_people);
    m_eventsTable = NewTable(this, "tblEvents", m_events);
    m_peopleLabel->setBuddy(m_peopleTable);
    m_eventsLabel->setBuddy(m_eventsTable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_peopleLabel);
    layout->addWidget(m_peopleTable, 1);
    layout->addWidget(m_eventsLabel);
    layout->addWidget(m_eventsTable, 1);
    layout->addWidget(buttons);

    connect(m_peopleTable, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenRow(RecordKind::People, index.row()); });
    connect(m_eventsTable, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenRow(RecordKind::Events, index.row()); });
    // The default shows the entry window of the kind's current record, which OpenRow sets first;
    // SetEntryWindow can replace it.
    m_showEntry = [this](RecordKind kind) {
        if (kind == RecordKind::People) {
            ShowPeopleEntry(m_db, m_ui, this, m_history);
        } else {
            ShowEventsEntry(m_db, m_ui, this, m_history);
        }
    };
    resize(640, 560);
}

ContemporariesWindow::ContemporariesWindow(TimelineDatabase& db, UserInterface& ui, RecordKind kind,
                                           int index, QWidget* parent)
    : ContemporariesWindow(db, ui, parent) {
    m_kind = kind;
    m_index = index;
    // The subject is copied as it stands now. An index out of range for its kind leaves m_subject
    // empty and m_index at -1, and Refresh then fills both tables with empty answers and sets no
    // heading.
    if (kind == RecordKind::People && index >= 0 && index < db.PeopleCount()) {
        m_subject = db.People[static_cast<size_t>(index)];
    } else if (kind == RecordKind::Events && index >= 0 && index < db.EventCount()) {
        m_subject = db.Events[static_cast<size_t>(index)];
    } else {
        m_index = -1;
    }
    Refresh();
}

ContemporariesWindow::ContemporariesWindow(TimelineDatabase& db, UserInterface& ui, int year,
                                           QWidget* parent)
    : ContemporariesWindow(db, ui, parent) {
    m_year = year;
    Refresh();
}

ContemporariesWindow::~ContemporariesWindow() = default;

// A year has no subject record. The stored index is kept when the record there still equals the
// copy; otherwise the first equal record is searched for. The index becomes -1 when none matches,
// as after the record was deleted or edited.
void ContemporariesWindow::FindSubject() {
    if (m_year) {
        return;
    }
    const auto find = [this](const auto& records, const auto& subject) {
        if (m_index >= 0 && m_index < static_cast<int>(records.size()) &&
            records[static_cast<size_t>(m_index)] == subject) {
            return;
        }
        const auto at = std::find(records.begin(), records.end(), subject);
        m_index = at == records.end() ? -1 : static_cast<int>(at - records.begin());
    };
    if (const auto* person = std::get_if<PersonRecord>(&m_subject)) {
        find(m_db.People, *person);
    } else if (const auto* event = std::get_if<EventRecord>(&m_subject)) {
        find(m_db.Events, *event);
    }
}

// Returns null only when no record was asked about: for a year, or for an index that was out of
// range.
const TimelineRecord* ContemporariesWindow::SubjectRecord() const {
    if (const auto* person = std::get_if<PersonRecord>(&m_subject)) {
        return person;
    }
    return std::get_if<EventRecord>(&m_subject);
}

void ContemporariesWindow::Refresh() {
    FindSubject();
    // The index is built anew on each refresh, from the database as it stands after any store made
    // in an entry window.
    const ContemporariesIndex index(m_db);
    ContemporaryList answer;
    QString subject;
    if (m_year) {
        answer = index.InYear(*m_year);
        subject = QStringLiteral("In %1").arg(*m_year);
        m_heading->setText(
            QStringLiteral("Who was alive in %1, and what was happening").arg(*m_year));
    } else if (const TimelineRecord* record = SubjectRecord()) {
        // A record changed or deleted in an entry window since keeps the span
        // it had; nothing is left out for it then.
        answer = index.Around(SpanOf(*record), m_kind, m_index);
        subject = QStringLiteral("Contemporaries of ") + record->Name;
        m_heading->setText(record->Name +
                           QStringLiteral(" (%1 \u2013 %2)").arg(record->Year1).arg(record->Year2));
    }
    // Both models are given the answer even when it is empty, so rows from an earlier refresh do
    // not stay.
    m_people->SetAnswer(m_db.People, answer.People);
    m_events->SetAnswer(m_db.Events, answer.Events);
    // The & before People and Events marks the access key, which moves focus to the table the
    // label is buddy to.
    m_peopleLabel->setText(
        QStringLiteral("&People: ") +
        CountText(static_cast<qsizetype>(answer.People.size()), RecordKind::People));
    m_eventsLabel->setText(
        QStringLiteral("&Events: ") +
        CountText(static_cast<qsizetype>(answer.Events.size()), RecordKind::Events));
    setWindowTitle(subject + QStringLiteral(": ") +
                   CountText(static_cast<qsizetype>(answer.People.size()), RecordKind::People) +
                   QStringLiteral(", ") +
                   CountText(static_cast<qsizetype>(answer.Events.size()), RecordKind::Events));
}

// The row is as sorted on screen, and RecordAt maps it back to the record. The bounds check also
// covers records removed since the last refresh.
void ContemporariesWindow::OpenRow(RecordKind kind, int row) {
    const bool people = kind == RecordKind::People;
    const int record = (people ? m_people : m_events)->RecordAt(row);
    if (record < 0 || record >= (people ? m_db.PeopleCount() : m_db.EventCount())) {
        return;
    }
    (people ? m_db.CurrentPerson : m_db.CurrentEvent) = record;
    // The entry window opens on the current record set just above; Refresh afterwards shows the
    // tables again as the stored data now stands.
    m_showEntry(kind);
    Refresh();
}

void ShowContemporaries(TimelineDatabase& db, UserInterface& ui, RecordKind kind, int index,
                        QWidget* parent, DataSetHistory* history) {
    // exec blocks until the window closes, and the window lives on the stack only for that time.
    ContemporariesWindow window(db, ui, kind, index, parent);
    window.SetHistory(history);
    window.exec();
}

void ShowContemporariesInYear(TimelineDatabase& db, UserInterface& ui, int year, QWidget* parent,
                              DataSetHistory* history) {
    ContemporariesWindow window(db, ui, year, parent);
    window.SetHistory(history);
    window.exec();
}
