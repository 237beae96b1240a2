#include "ModalWindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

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
    // Once exec() has entered its event loop; a window gone by then is skipped.
    QTimer::singleShot(0, window, [action = m_action, shown = QPointer<QWidget>(window)] {
        if (shown) {
            action(shown);
        }
    });
    return false;
}

void OnNextModalWindow(std::function<void(QWidget*)> action) {
    auto self = std::make_shared<ModalWatcher*>(nullptr);
    *self = new ModalWatcher([self, action = std::move(action)](QWidget* window) {
        (*self)->deleteLater();
        action(window);
    });
}
