#include "TimelineViews.h"

#include <QWidget>

#include "TimelineView.h"
#include "core/TimelineDatabase.h"

TimelineViews::TimelineViews(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                             DataSetHistory* history)
    : QObject(parent), m_db(db), m_ui(ui), m_parent(parent), m_history(history) {}

TimelineViews::~TimelineViews() {
    CloseBoth();
}

namespace {

// Opens a view afresh, or brings an open one forward without rebuilding it.
template <typename View>
void ShowView(QPointer<TimelineView>& view, TimelineDatabase& db, UserInterface& ui,
              QWidget* parent, DataSetHistory* history) {
    if (view && view->isVisible()) {
        if (view->isMinimized()) {
            view->showNormal();
        }
        view->raise();
        view->activateWindow();
        return;
    }
    view = new View(db, ui, parent, history);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->Open();
}

}  // namespace

void TimelineViews::ShowBoth() {
    ShowView<Ptime>(m_people, m_db, m_ui, m_parent, m_history);
    ShowView<Etime>(m_events, m_db, m_ui, m_parent, m_history);
}

void TimelineViews::CloseBoth() {
    for (QPointer<TimelineView>* view : {&m_people, &m_events}) {
        if (*view) {
            (*view)->close();
            // Closed views go now, not at the next turn of the event loop: they
            // refer to a data set that is about to be replaced.
            delete view->data();
        }
    }
}
