#pragma once

// Counts what the main thread answers while it runs its event loop: a thread of its own posts a queued
// call every few milliseconds and counts the answers. A loop held by a statement the server holds
// answers one call at most until the server lets go, a free one dozens in each second the server
// holds. The longest gap between a main-thread timer's ticks and the longest wait for an answer are
// kept for the record (a test property; the benchmarks measure them).

#include "support/RunEventsUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

class EventLoopProbe
{
public:
    EventLoopProbe()
    {
        m_sinceTick.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestGap = std::max(m_longestGap, m_sinceTick.elapsed());
            m_sinceTick.restart();
        });
        m_timer.start(5);
        m_asker = std::thread([this] {
            while (!m_stop) {
                QElapsedTimer asked;
                asked.start();
                auto answered = std::make_shared<std::promise<void>>();
                std::future<void> answer = answered->get_future();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [answered] { answered->set_value(); },
                    Qt::QueuedConnection);
                answer.wait();
                m_longestAnswer = std::max<qint64>(m_longestAnswer, asked.elapsed());
                ++m_answers;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            m_finished = true;
        });
    }
    ~EventLoopProbe() { stop(); }

    // Ends both measures; the main thread keeps serving the asker's last call meanwhile.
    void stop()
    {
        if (!m_asker.joinable())
            return;
        m_timer.stop();
        m_longestGap = std::max(m_longestGap, m_sinceTick.elapsed());
        m_stop = true;
        // The asker's last call is answered by a loop that runs; past the bound the program ends
        // (the thread cannot be left behind).
        EXPECT_TRUE(RunEventsUntil([this] { return m_finished.load(); }, 60000)) << "the probe's last answer";
        m_asker.join();
    }
    qint64 longestGap() const { return m_longestGap; }
    qint64 longestAnswer() const { return m_longestAnswer; }
    int answers() const { return m_answers; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestGap = 0;
    std::atomic<qint64> m_longestAnswer{0};
    std::atomic<int> m_answers{0};
    std::atomic<bool> m_stop{false}, m_finished{false};
    std::thread m_asker;
};
