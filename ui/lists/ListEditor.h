#pragma once

#include <QDialog>

#include <memory>

#include "core/CategoryLists.h"
#include "core/DataSetChange.h"

class QTableWidget;
class QTableWidgetItem;
class TimelineDatabase;
class UserInterface;

// The list editor: the four lookup lists, one tab each, with every entry's
// number, name and value edited in place and the count of records using it.
// Edits are made on a copy; OK puts them into the data set, Cancel and the
// frame leave it as it was.
class ListEditor : public QDialog {
    Q_OBJECT
public:
    enum Column { NumberColumn, NameColumn, ValueColumn, UsesColumn };

    ListEditor(TimelineDatabase& db, UserInterface& ui, QWidget* parent = nullptr);

    QTableWidget* Table(CategoryKind kind) const;
    const CategoryLists& Edited() const { return m_edited; }
    // Whether OK changed the data set, and the change it made.
    bool Applied() const { return m_change != nullptr; }
    std::unique_ptr<DataSetChange> TakeChange() { return std::move(m_change); }

    void accept() override;

private:
    void Fill(CategoryKind kind);
    void CellChanged(CategoryKind kind, QTableWidgetItem* item);
    void Show(QTableWidgetItem* item, const QString& text);

    TimelineDatabase& m_db;
    UserInterface& m_ui;
    CategoryLists m_edited;
    std::array<std::array<int, CategoryCapacity>, 4> m_uses{};
    std::array<QTableWidget*, 4> m_tables{};
    bool m_filling = false;
    std::unique_ptr<DataSetChange> m_change;
};

// Shows the list editor modally. Returns the change OK made to the lists,
// nullptr when nothing changed.
std::unique_ptr<DataSetChange> ShowListEditor(TimelineDatabase& db, UserInterface& ui,
                                              QWidget* parent);
