#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

// A queued piece of work with a name, so that a new load can find and cancel a queued one of the
// same name.
class KRVBlockOperation
{
public:
    explicit KRVBlockOperation(std::function<void()> block) : m_block(std::move(block)) {}

    QString identifier() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_identifier;
    }
    void setIdentifier(const QString &identifier)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_identifier = identifier;
    }
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    // Runs the block unless cancelled before.
    void start()
    {
        if (!m_cancelled && m_block)
            m_block();
    }

private:
    mutable std::mutex m_lock;
    QString m_identifier;
    std::function<void()> m_block;
    std::atomic<bool> m_cancelled{false};
};
