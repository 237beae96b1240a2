#include "DataSetHistory.h"

#include <QUndoCommand>
#include <QUndoStack>

#include "core/DataSetEvents.h"
#include "core/TimelineDatabase.h"

// One change on the stack. The change is made when it is recorded, so the
// stack's first call of redo() has nothing left to do.
class ChangeCommand : public QUndoCommand {
public:
    ChangeCommand(DataSetHistory& history, std::unique_ptr<DataSetChange> change)
        : m_history(history), m_change(std::move(change)) {
        // What the history window lists, and after the line break what the
        // menu item says, where an ampersand would underline a letter.
        const QString text = m_change->Text();
        setText(text.contains(u'&')
                    ? text + QLatin1Char('\n') + QString(text).replace(u'&', QStringLiteral("&&"))
                    : text);
    }

    void redo() override {
        if (m_made) {
            m_change->Redo(m_history.m_db);
        }
        m_made = true;
        m_history.m_pending |= m_change->Parts();
    }

    void undo() override {
        m_change->Undo(m_history.m_db);
        m_history.m_pending |= m_change->Parts();
    }

private:
    DataSetHistory& m_history;
    std::unique_ptr<DataSetChange> m_change;
    bool m_made = false;
};

DataSetHistory::DataSetHistory(TimelineDatabase& db, DataSetEvents& events, QObject* parent)
    : QObject(parent), m_db(db), m_events(events), m_stack(new QUndoStack(this)) {
    // The stack moves its index after a command has run: the data set is then
    // settled and the windows told.
    connect(m_stack, &QUndoStack::indexChanged, this, [this] { Settle(); });
}

DataSetHistory::~DataSetHistory() = default;

void DataSetHistory::Record(std::unique_ptr<DataSetChange> change) {
    if (change) {
        m_stack->push(new ChangeCommand(*this, std::move(change)));
    }
}

void DataSetHistory::Undo() {
    m_stack->undo();
}

void DataSetHistory::Redo() {
    m_stack->redo();
}

bool DataSetHistory::CanUndo() const {
    return m_stack->canUndo();
}

bool DataSetHistory::CanRedo() const {
    return m_stack->canRedo();
}

QString DataSetHistory::UndoText() const {
    return m_stack->undoText();
}

QString DataSetHistory::RedoText() const {
    return m_stack->redoText();
}

void DataSetHistory::MarkSaved() {
    m_stack->setClean();
    m_db.DataChanged = false;
}

void DataSetHistory::Restart() {
    m_restarting = true;
    m_stack->clear();
    m_restarting = false;
    m_pending = {};
    m_events.Announce(DataSetPart::People | DataSetPart::Events | DataSetPart::Lists |
                      DataSetPart::Selection | DataSetPart::Replaced);
}

void DataSetHistory::Settle() {
    if (m_restarting) {
        return;
    }
    m_db.DataChanged = !m_stack->isClean();
    const DataSetParts parts = m_pending;
    m_pending = {};
    if (parts) {
        m_events.Announce(parts);
    }
}
