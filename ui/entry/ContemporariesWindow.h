#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

#include "core/TimelineDatabase.h"
#include "timeline/Contemporaries.h"
#include "timeline/TimelineText.h"

class QLabel;
class QTableView;
class ContemporariesModel;
class UserInterface;

// Who lived at the same time as a record, or in a year: the selected people and
// the selected events in two sortable tables, with their years and the years
// they share. A double click opens a record in its entry window; what is shown
// follows what was stored there.
class DataSetHistory;

class ContemporariesWindow : public QDialog {
    Q_OBJECT
public:
    // The contemporaries of the record at index of kind.
    ContemporariesWindow(TimelineDatabase& db, UserInterface& ui, RecordKind kind, int index,
                         QWidget* parent = nullptr);
    // Everyone and everything of year.
    ContemporariesWindow(TimelineDatabase& db, UserInterface& ui, int year,
                         QWidget* parent = nullptr);
    ~ContemporariesWindow() override;

    QTableView* PeopleTable() const { return m_peopleTable; }
    QTableView* EventsTable() const { return m_eventsTable; }
    // Where the record asked about stands now (-1 when it is gone, or for a year).
    int SubjectIndex() const { return m_index; }

    // Opens the record of a table's row (as sorted on screen) in its entry
    // window, then builds the answer again from the data as it then stands.
    void OpenRow(RecordKind kind, int row);
    // Builds the index and the answer again.
    void Refresh();

    // Stores made in the entry windows opened from here go on history.
    void SetHistory(DataSetHistory* history) { m_history = history; }
    // For tests: another entry window.
    void SetEntryWindow(std::function<void(RecordKind)> show) { m_showEntry = std::move(show); }

private:
    ContemporariesWindow(TimelineDatabase& db, UserInterface& ui, QWidget* parent);
    // Finds the record asked about again after an entry window may have moved
    // or changed it.
    void FindSubject();
    const TimelineRecord* SubjectRecord() const;

    TimelineDatabase& m_db;
    UserInterface& m_ui;
    RecordKind m_kind = RecordKind::People;
    int m_index = -1;
    std::optional<int> m_year;
    // The record asked about as it stood, to find it again.
    std::variant<std::monostate, PersonRecord, EventRecord> m_subject;
    QLabel* m_heading = nullptr;
    QLabel* m_peopleLabel = nullptr;
    QLabel* m_eventsLabel = nullptr;
    QTableView* m_peopleTable = nullptr;
    QTableView* m_eventsTable = nullptr;
    ContemporariesModel* m_people = nullptr;
    ContemporariesModel* m_events = nullptr;
    std::function<void(RecordKind)> m_showEntry;
    DataSetHistory* m_history = nullptr;
};

// Shows the window modally.
void ShowContemporaries(TimelineDatabase& db, UserInterface& ui, RecordKind kind, int index,
                        QWidget* parent, DataSetHistory* history = nullptr);
void ShowContemporariesInYear(TimelineDatabase& db, UserInterface& ui, int year, QWidget* parent,
                              DataSetHistory* history = nullptr);
