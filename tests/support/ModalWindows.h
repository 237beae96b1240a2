#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

// Acts on modal windows as the code under test opens them. exec() blocks the
// test, so the action runs from the window's own event loop, just after the
// window has been shown. Watches from construction until destruction.
class ModalWatcher : public QObject {
public:
    enum class Times { Once, Every };

    explicit ModalWatcher(std::function<void(QWidget*)> action, Times times = Times::Once);
    ~ModalWatcher() override;

    // How many modal windows came up while watching (with Once, at most one).
    int Seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> m_action;
    Times m_times;
};

// The same for the next modal window only, with no scope to keep: the watcher
// goes away once it has acted.
void OnNextModalWindow(std::function<void(QWidget*)> action);
