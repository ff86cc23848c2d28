#pragma once

// Runs the event loop until a condition holds or the time is up, and answers the condition.
// Between checks the thread sleeps in the event dispatcher until an event arrives, woken at the
// latest by a short timer: a busy loop of processEvents would take a core from the worker threads
// and the stand-in server the test waits for.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <limits>

// The longest sleep between two checks of the condition.
inline constexpr int kRunEventsCheckMs = 5;

template <class Condition> bool RunEventsUntil(Condition &&condition, qint64 milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!condition() && clock.elapsed() < milliseconds) {
        wake.start(kRunEventsCheckMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return condition();
}

// Runs the event loop until the condition holds, however long that takes: for a worker thread
// that ends for sure once the main thread has served it.
template <class Condition> void RunEventsUntil(Condition &&condition)
{
    RunEventsUntil(condition, std::numeric_limits<qint64>::max());
}

// Runs the event loop for a fixed time, sleeping between events.
inline void RunEventsFor(qint64 milliseconds)
{
    RunEventsUntil([] { return false; }, milliseconds);
}
