#pragma once

// Watches the main thread turn its event loop, for the tests and the benchmarks alike: a 1 ms tick of the
// main thread's (the longest gap between two ticks), and a thread of its own that posts a queued call every
// 20 ms and waits for its answer (the longest wait, and how many were answered). A loop held by a statement
// the server holds answers one call at most until the server lets go, a free one dozens in each second.
// take() answers the longest stretch since its last call: a tick that came late, or a call that waited.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

class EventLoopProbe
{
public:
    static constexpr int kTickMs = 1;

    EventLoopProbe()
    {
        m_sinceTick.start();
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 gap = m_sinceTick.restart();
            m_longestGap = std::max(m_longestGap, gap);
            m_longestLate = std::max<qint64>(m_longestLate, gap - kTickMs);
        });
        m_tick.start(kTickMs);
        m_asker = std::thread([this] {
            while (!m_stop) {
                QElapsedTimer asked;
                asked.start();
                auto answered = std::make_shared<std::promise<void>>();
                std::future<void> answer = answered->get_future();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [answered] { answered->set_value(); },
                    Qt::QueuedConnection);
                // Bounded, so that stop() can always join: a loop that never turns leaves the answer unset.
                if (answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
                    ++m_answers;
                const qint64 waited = asked.elapsed();
                m_longestAnswer = std::max<qint64>(m_longestAnswer, waited);
                m_longestWaitSinceTake = std::max<qint64>(m_longestWaitSinceTake, waited);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            m_finished = true;
        });
    }
    ~EventLoopProbe() { stop(); }
    EventLoopProbe(const EventLoopProbe &) = delete;
    EventLoopProbe &operator=(const EventLoopProbe &) = delete;

    // Ends both measures; the main thread keeps serving the asker's last call meanwhile.
    void stop()
    {
        if (!m_asker.joinable())
            return;
        m_tick.stop();
        m_longestGap = std::max(m_longestGap, m_sinceTick.elapsed());
        m_stop = true;
        QTimer wake;
        wake.setSingleShot(true);
        while (!m_finished) {
            wake.start(kTickMs);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        m_asker.join();
    }

    // The longest stretch since the last call.
    qint64 take()
    {
        const qint64 longest = std::max<qint64>(m_longestLate, m_longestWaitSinceTake.exchange(0));
        m_longestLate = 0;
        return longest;
    }

    qint64 longestGap() const { return m_longestGap; }
    qint64 longestAnswer() const { return m_longestAnswer; }
    int answers() const { return m_answers; }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longestGap = 0;
    qint64 m_longestLate = 0;
    std::atomic<qint64> m_longestAnswer{0}, m_longestWaitSinceTake{0};
    std::atomic<int> m_answers{0};
    std::atomic<bool> m_stop{false}, m_finished{false};
    std::thread m_asker;
};
