#pragma once

// The longest stretch the main thread did not turn its event loop: a 1 ms tick that came late (so a stretch
// reads at most a millisecond short), or a call another thread queued that waited for its turn (every 10 ms).

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace korvane::bench {

class LoopWatch
{
public:
    static constexpr int kTickMs = 1;

    explicit LoopWatch(QApplication &app) : m_app(app)
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max<qint64>(m_longest, m_sinceTick.elapsed() - kTickMs);
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.start(kTickMs);
        m_asker = std::thread([this] {
            while (!m_stop) {
                QElapsedTimer asked;
                asked.start();
                auto answered = std::make_shared<std::promise<void>>();
                std::future<void> answer = answered->get_future();
                QMetaObject::invokeMethod(
                    &m_app, [answered] { answered->set_value(); }, Qt::QueuedConnection);
                answer.wait();
                m_longestWait = std::max<qint64>(m_longestWait, asked.elapsed());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            m_finished = true;
        });
    }
    ~LoopWatch()
    {
        m_stop = true;
        // The asker's last call is answered here.
        while (!m_finished)
            QApplication::processEvents(QEventLoop::AllEvents, kTickMs);
        m_asker.join();
    }
    LoopWatch(const LoopWatch &) = delete;
    LoopWatch &operator=(const LoopWatch &) = delete;

    // The longest stretch since the last call.
    qint64 take()
    {
        const qint64 longest = std::max<qint64>(m_longest, m_longestWait.exchange(0));
        m_longest = 0;
        return longest;
    }

private:
    QApplication &m_app;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    std::atomic<qint64> m_longestWait{0};
    std::atomic<bool> m_stop{false}, m_finished{false};
    std::thread m_asker;
};

} // namespace korvane::bench
