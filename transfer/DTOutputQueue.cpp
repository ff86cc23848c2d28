#include "transfer/DTOutputQueue.h"

#include <chrono>

namespace {
// A waiter looks at its conditions again at least this often.
constexpr std::chrono::milliseconds kPoll{1};
} // namespace

void DTOutputQueue::reset(int64_t budget)
{
    std::lock_guard lock(m_dataLock);
    m_data.clear();
    m_queuedBytes = 0;
    m_bufferRemain = budget;
}

void DTOutputQueue::add(DTData item)
{
    {
        std::lock_guard lock(m_dataLock);
        m_queuedBytes += item.size();
        m_bufferRemain -= int64_t(item.size());
        m_data.push_back(std::move(item));
    }
    m_changed.notify_all();
}

std::optional<DTData> DTOutputQueue::take()
{
    std::lock_guard lock(m_dataLock);
    if (m_data.empty())
        return std::nullopt;
    DTData item = std::move(m_data.front());
    m_data.pop_front();
    m_queuedBytes -= item.size();
    return item;
}

void DTOutputQueue::handled(uint64_t size)
{
    {
        std::lock_guard lock(m_dataLock);
        m_bufferRemain += int64_t(size);
    }
    m_changed.notify_all();
}

void DTOutputQueue::waitForBudget(const std::function<bool()> &proceed)
{
    std::unique_lock lock(m_dataLock);
    while (m_bufferRemain.load() < 0) {
        lock.unlock();
        if (!proceed())
            return;
        lock.lock();
        m_changed.wait_for(lock, kPoll, [this] { return m_bufferRemain.load() >= 0; });
    }
}

void DTOutputQueue::waitForItem(const std::function<bool()> &producerRunning,
                                const std::function<bool()> &proceed)
{
    std::unique_lock lock(m_dataLock);
    while (m_data.empty()) {
        lock.unlock();
        if (!producerRunning() || !proceed())
            return;
        lock.lock();
        m_changed.wait_for(lock, kPoll, [this] { return !m_data.empty(); });
    }
}

void DTOutputQueue::wake()
{
    m_changed.notify_all();
}

bool DTOutputQueue::isEmpty() const
{
    std::lock_guard lock(m_dataLock);
    return m_data.empty();
}

uint64_t DTOutputQueue::queuedBytes() const
{
    std::lock_guard lock(m_dataLock);
    return m_queuedBytes;
}
