#pragma once

// Waiting in widget tests. Each wait runs the event loop until what it waits
// for has come, and says whether it came within the time, so that a test
// asserts on it with a message naming what never happened:
//
//     ASSERT_TRUE(WaitUntil([&] { return view.size() == wanted; }))
//         << "the view never took its new size";
//
// rather than sleeping for a guessed time, or hanging when the thing never
// comes. A wait for a signal is a QSignalSpy and its wait(); a modal window
// that exec() shows is acted on through ModalWatcher (ModalWindows.h).

#include <QElapsedTimer>
#include <QTest>

#include <utility>

// Long enough for a slow, busy machine; a wait that succeeds ends at once.
inline constexpr int WaitTimeoutMs = 5000;

// Runs the event loop until done() holds. False if it still did not hold
// after timeoutMs.
template <typename Predicate>
[[nodiscard]] bool WaitUntil(Predicate done, int timeoutMs = WaitTimeoutMs) {
    return QTest::qWaitFor(std::move(done), timeoutMs);
}

// Runs the event loop until read() has given the same value for quietMs, as
// when a window manager answers a move in several steps. False if it was
// still changing after timeoutMs.
template <typename Read>
[[nodiscard]] bool WaitUntilSteady(Read read, int quietMs, int timeoutMs = WaitTimeoutMs) {
    auto last = read();
    QElapsedTimer unchanged;
    unchanged.start();
    return WaitUntil(
        [&] {
            auto now = read();
            if (now != last) {
                last = std::move(now);
                unchanged.restart();
            }
            return unchanged.elapsed() >= quietMs;
        },
        timeoutMs);
}
