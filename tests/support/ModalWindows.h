#pragma once

#include <QObject>

#include <functional>

#include "support/Waiting.h"

class QEvent;
class QWidget;

// Acts on modal windows as the code under test opens them. The test cannot
// wait for such a window itself: exec() blocks it until the window closes. So
// the action runs from the window's own event loop, just after the window has
// been shown. Watches from construction until destruction.
//
// An action that leaves its window open (a failed assertion, a button that did
// not close it) would leave exec() running for ever: the window is closed
// after WaitTimeoutMs and the test fails, saying which window it was.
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
