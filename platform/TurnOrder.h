#pragma once

// Work on threads of its own that must still run one piece at a time, in the order it was asked. A
// mutex alone serves the threads in whatever order they reach it, so an earlier ask's result could
// land after a later one's. The asker takes a turn on the main thread; the thread runs its body in
// that turn. Every turn taken must be run, or the turns after it wait forever.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class TurnOrder
{
public:
    // Main thread, when the work is asked.
    uint64_t take()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_taken++;
    }

    // The working thread: waits until every earlier turn ended, runs body, then passes the turn on
    // (also when body throws).
    template <class Body> auto inTurn(uint64_t turn, Body &&body)
    {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_passed.wait(lock, [&] { return m_serving == turn; });
        }
        const PassOn passOn{*this};
        return body();
    }

private:
    struct PassOn
    {
        TurnOrder &order;
        ~PassOn()
        {
            {
                const std::lock_guard<std::mutex> guard(order.m_lock);
                ++order.m_serving;
            }
            order.m_passed.notify_all();
        }
    };

    std::mutex m_lock;
    std::condition_variable m_passed;
    uint64_t m_taken = 0;
    uint64_t m_serving = 0;
};
