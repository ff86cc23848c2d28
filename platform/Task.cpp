#include "platform/Task.h"

#include <QCoreApplication>
#include <QMetaObject>

SerialWorker::SerialWorker() : m_thread([this] { loop(); }) {}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialWorker::post(std::function<void()> job)
{
    ++m_pending;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialWorker::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
        job = nullptr; // what the job captured goes before the job counts as done
        --m_pending;
    }
}

void TaskTicket::toOwner(std::function<void()> call) const
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // The guard is read on the main thread only, where the owner is destroyed.
    QMetaObject::invokeMethod(
        app,
        [owner = m_owner, counter = m_counter, number = m_number, call = std::move(call)] {
            if (owner && counter->load() == number)
                call();
        },
        Qt::QueuedConnection);
}
