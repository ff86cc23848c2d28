#pragma once

// Runs the main thread until the calls posted to it before now have run. The main thread's queue is
// first in, first out: a marker posted last has run once everything posted before it has. Each
// round posts a new marker, so a call that posts one more in its turn is run by the next round.
// Bounded like every wait; answers whether the last marker ran.

#include "platform/MainThread.h"
#include "support/RunEventsUntil.h"

#include <memory>

inline bool RunPostedCalls(int rounds = 2, qint64 milliseconds = 20000)
{
    bool ran = true;
    for (int round = 0; round < rounds && ran; ++round) {
        auto marker = std::make_shared<bool>(false);
        RunOnMainThread([marker] { *marker = true; });
        ran = RunEventsUntil([&marker] { return *marker; }, milliseconds);
    }
    return ran;
}
