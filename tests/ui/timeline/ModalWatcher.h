#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs action on the next modal window once it is up (exec() blocks the test
// until then). Stops watching when it goes out of scope.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> action) : m_action(std::move(action)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_timer.stop();
                ++Seen;
                m_action(modal);
            }
        });
        m_timer.start();
    }
    int Seen = 0;

private:
    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
};
