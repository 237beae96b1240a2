#pragma once

#include <QObject>
#include <QPointer>

class DataSetHistory;
class QWidget;
class TimelineDatabase;
class TimelineView;
class UserInterface;

// The People Timeline and Events Timeline windows, as the main window sees them.
class TimelineViews : public QObject {
    Q_OBJECT
public:
    TimelineViews(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                  DataSetHistory* history = nullptr);
    ~TimelineViews() override;

    // Shows both views, people first, without blocking; a view already open is
    // only brought forward. The caller has run ComputeDateRange.
    void ShowBoth();
    // Closes both views if they are open; they keep their geometry in the data set.
    // Views the user closed are gone already.
    void CloseBoth();

private:
    TimelineDatabase& m_db;
    UserInterface& m_ui;
    QWidget* m_parent;
    DataSetHistory* m_history;
    QPointer<TimelineView> m_people;
    QPointer<TimelineView> m_events;
};
