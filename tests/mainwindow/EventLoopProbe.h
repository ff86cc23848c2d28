#pragma once

// Measures how well the main thread answers while it runs its event loop: a timer on the main thread
// records the longest gap between its ticks (a stall of the loop), and a thread of its own posts a
// queued call every few milliseconds and records the longest wait for its answer.

#include "support/RunEventsUntil.h"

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
        RunEventsUntil([this] { return m_finished.load(); });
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
