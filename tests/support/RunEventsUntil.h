#pragma once

// Runs the event loop until a condition holds or the time is up, and answers the condition.
// Between checks the thread sleeps in the event dispatcher until an event arrives, woken at the
// latest by a short timer: a busy loop of processEvents would take a core from the worker threads
// and the stand-in server the test waits for. A server of the test that died ends the wait at once,
// as a failure of the test that names it.

#include "support/HopelessWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

// The longest sleep between two checks of the condition.
inline constexpr int kRunEventsCheckMs = 5;

template <class Condition> bool RunEventsUntil(Condition &&condition, qint64 milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // At least one pass: a thread starved past the whole time still delivers what is waiting.
    for (bool first = true; !condition() && (first || clock.elapsed() < milliseconds); first = false) {
        const std::string hopeless = korvane::test::HopelessWaits::why();
        if (!hopeless.empty()) {
            ADD_FAILURE() << "a wait ended early: " << hopeless;
            break;
        }
        wake.start(kRunEventsCheckMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return condition();
}

// Runs the event loop for a fixed time, sleeping between events; at least one pass, as above.
inline void RunEventsFor(qint64 milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    do {
        wake.start(
            static_cast<int>(std::clamp<qint64>(milliseconds - clock.elapsed(), 0, kRunEventsCheckMs)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } while (clock.elapsed() < milliseconds);
}
