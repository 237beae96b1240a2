/*
 * Edits a copy of the four category lists, taken from ListsOf(db), with one table per
 * CategoryKind. The use counts are taken once at construction and shown next to each entry. Each
 * cell edit is checked and written into the copy, or the cell is put back. m_filling silences
 * itemChanged while the code itself sets cell text. Only accept applies the copy, through
 * ApplyCategoryLists, and keeps the change for ShowListEditor to return.
 */
#include "ListEditor.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/TimelineDatabase.h"
#include "core/UserInterface.h"

namespace {

// Indexes the four-element member arrays by the kind's underlying value.
size_t Slot(CategoryKind kind) {
    return static_cast<size_t>(kind);
}

QString UsedByText(CategoryKind kind, int count) {
    // Factions and Occupations count people and every other kind counts events, so 1 gives "1
    // person" and 3 events gives "3 events".
    const bool people = kind == CategoryKind::Factions || kind == CategoryKind::Occupations;
    if (count == 1) {
        return people ? QStringLiteral("1 person") : QStringLiteral("1 event");
    }
    return QString::number(count) +
           (people ? QStringLiteral(" people") : QStringLiteral(" events"));
}

QTableWidgetItem* FixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // ItemIsEditable is left out, so the number and use-count columns cannot be edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

ListEditor::ListEditor(TimelineDatabase& db, UserInterface& ui, QWidget* parent)
    : QDialog(parent), m_db(db), m_ui(ui), m_edited(ListsOf(db)) {
    setObjectName(QStringLiteral("ListEditor"));
    setWindowTitle(QStringLiteral("Lists"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabLists"));
    layout->addWidget(tabs);
    for (const CategoryKind kind : AllCategoryKinds) {
        // Entry 0 is not listed: row r holds entry r + 1, so a capacity of N gives N - 1 rows.
        auto* table = new QTableWidget(CategoryCapacity - 1, 4, tabs);
        table->setObjectName(QStringLiteral("tbl") + CategoryCaption(kind));
        table->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Name"),
                                          QStringLiteral("Value"), QStringLiteral("Used by")});
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(
            QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        m_tables[Slot(kind)] = table;
        // Counted once here; only the lists change in this dialog, not the records, so the counts
        // are not recounted.
        m_uses[Slot(kind)] = CountUses(db, kind);
        Fill(kind);
        table->resizeColumnToContents(NumberColumn);
        table->resizeColumnToContents(ValueColumn);
        table->resizeColumnToContents(UsesColumn);
        tabs->addTab(table, CategoryCaption(kind));
        // The lambda captures kind, so one slot serves all four tables.
        connect(table, &QTableWidget::itemChanged, this,
                [this, kind](QTableWidgetItem* item) { CellChanged(kind, item); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ListEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ListEditor::reject);
    layout->addWidget(buttons);
    resize(480, 640);
}

QTableWidget* ListEditor::Table(CategoryKind kind) const {
    return m_tables[Slot(kind)];
}

void ListEditor::Fill(CategoryKind kind) {
    // setItem raises itemChanged, which CellChanged must ignore while the table is being filled.
    m_filling = true;
    QTableWidget* table = Table(kind);
    const CategoryList& list = m_edited[Slot(kind)];
    for (int entry = 1; entry < CategoryCapacity; ++entry) {
        const int row = entry - 1;
        const auto at = static_cast<size_t>(entry);
        table->setItem(row, NumberColumn, FixedItem(QString::number(entry)));
        table->setItem(row, NameColumn, new QTableWidgetItem(list.Names[at]));
        auto* value = new QTableWidgetItem(QString::number(list.Values[at]));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, ValueColumn, value);
        table->setItem(row, UsesColumn, FixedItem(UsedByText(kind, m_uses[Slot(kind)][at])));
    }
    m_filling = false;
}

// Writes text into a cell without it being checked again as a user edit, for putting back an old
// value or showing a normalised one.
void ListEditor::Show(QTableWidgetItem* item, const QString& text) {
    m_filling = true;
    item->setText(text);
    m_filling = false;
}

void ListEditor::CellChanged(CategoryKind kind, QTableWidgetItem* item) {
    if (m_filling) {
        return;
    }
    // Rows are one below entries, as in Fill.
    const int entry = item->row() + 1;
    const auto at = static_cast<size_t>(entry);
    CategoryList& list = m_edited[Slot(kind)];
    const QString title = windowTitle();
    if (item->column() == NameColumn) {
        const QString name = item->text();
        const QString old = list.Names[at];
        // Returns early when a commit leaves the text unchanged, so no check or question follows.
        if (name == old) {
            return;
        }
        // A rejected name is reported and the old one is put back, so the copy never holds it.
        if (const auto problem = CheckEntryName(name)) {
            m_ui.ShowMessage(*problem, title);
            Show(item, old);
            return;
        }
        const int uses = m_uses[Slot(kind)][at];
        // Only an entry that records use asks first; an unused entry is renamed or cleared without
        // a question.
        if (uses > 0) {
            const QString question =
                UsesText(kind, uses, entry, old) + QStringLiteral(". ") +
                (name.isEmpty() ? QStringLiteral("Clear the name?")
                                : QStringLiteral("Change the name to %1?").arg(name));
            if (!m_ui.AskYesNo(question, title)) {
                Show(item, old);
                return;
            }
        }
        // Only the copy changes; the data set waits for OK.
        list.Names[at] = name;
    } else if (item->column() == ValueColumn) {
        int value = 0;
        // CheckEntryValue parses into value; on a problem the cell shows the stored number again.
        if (const auto problem = CheckEntryValue(item->text(), &value)) {
            m_ui.ShowMessage(*problem, title);
            Show(item, QString::number(list.Values[at]));
            return;
        }
        list.Values[at] = value;
        // The parsed number is written back in plain form, so the cell shows exactly what the copy
        // holds.
        Show(item, QString::number(value));
    }
}

void ListEditor::accept() {
    // The change is kept before closing; the header says it is nullptr when nothing changed.
    m_change = ApplyCategoryLists(m_db, m_edited);
    QDialog::accept();
}

std::unique_ptr<DataSetChange> ShowListEditor(TimelineDatabase& db, UserInterface& ui,
                                              QWidget* parent) {
    ListEditor editor(db, ui, parent);
    // Cancel or the frame never reaches accept, so m_change stays empty and nullptr is returned.
    editor.exec();
    return editor.TakeChange();
}
