#pragma once

#include <QObject>

#include <memory>

#include "core/DataSetChange.h"

class DataSetEvents;
class QUndoStack;
class TimelineDatabase;

// The undo history of the data set: every change the windows make is put on
// it, and taking one back or making it again goes through it. It keeps
// DataChanged true exactly when the data set differs from the state last
// saved, and announces every change on the data set's events.
class DataSetHistory : public QObject {
    Q_OBJECT
public:
    DataSetHistory(TimelineDatabase& db, DataSetEvents& events, QObject* parent = nullptr);
    ~DataSetHistory() override;

    // Puts a change just made on the history and announces it. Nothing for
    // nullptr (the operation changed nothing).
    void Record(std::unique_ptr<DataSetChange> change);
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // "Store Isaac Newton": what Undo and Redo would take back or make again.
    QString UndoText() const;
    QString RedoText() const;

    // The data set was saved: this is the state the file holds.
    void MarkSaved();
    // A data set was opened or started: no history, and the windows are told
    // that everything changed.
    void Restart();

    QUndoStack& Stack() const { return *m_stack; }
    DataSetEvents& Events() const { return m_events; }
    TimelineDatabase& Data() const { return m_db; }

private:
    friend class ChangeCommand;
    void Settle();

    TimelineDatabase& m_db;
    DataSetEvents& m_events;
    QUndoStack* m_stack;
    DataSetParts m_pending;
    bool m_restarting = false;
};
