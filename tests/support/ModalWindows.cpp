#include "ModalWindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Runs the action on a window that is still there, and closes the window if
// it is still open a good while after.
void ActOn(const QPointer<QWidget>& shown, const std::function<void(QWidget*)>& action) {
    if (!shown) {
        return;
    }
    action(shown);
    if (!shown || !shown->isVisible()) {
        return;
    }
    QTimer::singleShot(WaitTimeoutMs, shown, [shown] {
        if (shown->isVisible() && shown->isModal()) {
            ADD_FAILURE() << "the modal window " << shown->metaObject()->className() << " \""
                          << shown->windowTitle().toStdString() << "\" was still open "
                          << WaitTimeoutMs << " ms after the test acted on it";
            shown->close();
        }
    });
}

}  // namespace

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> action, Times times)
    : m_action(std::move(action)), m_times(times) {
    qApp->installEventFilter(this);
}

ModalWatcher::~ModalWatcher() {
    qApp->removeEventFilter(this);
}

bool ModalWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal() || (m_times == Times::Once && Seen > 0)) {
        return false;
    }
    ++Seen;
    // exec() shows the window before it enters its event loop: a window closed
    // here would leave that loop running. A window gone by then is skipped.
    QTimer::singleShot(0, window, [action = m_action, shown = QPointer<QWidget>(window)] {
        ActOn(shown, action);
    });
    return false;
}
