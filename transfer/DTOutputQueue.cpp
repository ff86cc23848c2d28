#include "transfer/DTOutputQueue.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace {
// A waiter looks at its conditions again at least this often.
constexpr std::chrono::milliseconds kPoll{1};
// Items queued before a waiting writer is woken.
constexpr size_t kWakeBatch = 512;
// The share of the budget given back before a waiting producer is woken (1/4): woken as soon as one item's
// bytes came back, it queued one row and waited again, two system calls and a switch a row.
constexpr int64_t kWakeShare = 4;
} // namespace

void DTOutputQueue::reset(int64_t budget)
{
    std::lock_guard lock(m_dataLock);
    m_data.clear();
    m_handled.clear();
    m_queuedBytes = 0;
    m_bufferRemain = budget;
    m_wakeAt = budget / kWakeShare;
}

void DTOutputQueue::add(DTData item)
{
    bool wake = false;
    std::vector<DTData> handledItems; // destroyed here, outside the lock
    {
        std::lock_guard lock(m_dataLock);
        handledItems.swap(m_handled);
        m_queuedBytes += item.size();
        m_bufferRemain -= int64_t(item.size());
        m_data.push_back(std::move(item));
        wake = m_itemWaiters > 0 && (m_data.size() >= kWakeBatch || m_bufferRemain.load() < 0);
    }
    // A wake-up per row costs two system calls and a switch: a waiting writer is woken for a batch
    // or a spent budget, and otherwise finds the items at its next look.
    if (wake)
        m_itemQueued.notify_all();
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

void DTOutputQueue::takeSome(std::vector<DTData> *out, size_t most)
{
    out->clear();
    std::lock_guard lock(m_dataLock);
    const size_t count = std::min(most, m_data.size());
    for (size_t i = 0; i < count; ++i) {
        m_queuedBytes -= m_data.front().size();
        out->push_back(std::move(m_data.front()));
        m_data.pop_front();
    }
}

void DTOutputQueue::putBack(std::vector<DTData> *out, size_t from)
{
    if (from >= out->size())
        return;
    std::lock_guard lock(m_dataLock);
    for (size_t i = out->size(); i-- > from;) {
        m_queuedBytes += (*out)[i].size();
        m_data.push_front(std::move((*out)[i]));
    }
    out->resize(from);
}

void DTOutputQueue::handled(std::vector<DTData> *items)
{
    uint64_t size = 0;
    for (const DTData &item : *items)
        size += item.size();
    bool wake = false;
    {
        std::lock_guard lock(m_dataLock);
        if (m_handled.empty())
            m_handled.swap(*items);
        else
            std::move(items->begin(), items->end(), std::back_inserter(m_handled));
        wake = returnBudgetLocked(size);
    }
    items->clear();
    if (wake)
        m_budgetFreed.notify_all();
}

void DTOutputQueue::handled(uint64_t size)
{
    handledItem(size, nullptr);
}

void DTOutputQueue::handled(DTData item)
{
    handledItem(item.size(), &item);
}

void DTOutputQueue::handledItem(uint64_t size, DTData *item)
{
    bool wake = false;
    {
        std::lock_guard lock(m_dataLock);
        if (item)
            m_handled.push_back(std::move(*item));
        wake = returnBudgetLocked(size);
    }
    if (wake)
        m_budgetFreed.notify_all();
}

bool DTOutputQueue::returnBudgetLocked(uint64_t size)
{
    const int64_t before = m_bufferRemain.load();
    m_bufferRemain += int64_t(size);
    // Between the two a waiting producer finds the budget at its next look.
    return before < m_wakeAt && m_bufferRemain.load() >= m_wakeAt && m_budgetWaiters > 0;
}

void DTOutputQueue::waitForBudget(const std::function<bool()> &proceed)
{
    if (m_bufferRemain.load() >= 0)
        return; // the common case: no lock a row
    std::unique_lock lock(m_dataLock);
    while (m_bufferRemain.load() < 0) {
        lock.unlock();
        if (!proceed())
            return;
        lock.lock();
        ++m_budgetWaiters;
        m_budgetFreed.wait_for(lock, kPoll, [this] { return m_bufferRemain.load() >= 0; });
        --m_budgetWaiters;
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
        ++m_itemWaiters;
        m_itemQueued.wait_for(lock, kPoll, [this] { return !m_data.empty(); });
        --m_itemWaiters;
    }
}

void DTOutputQueue::waitForMore(size_t items, uint64_t bytes,
                                const std::function<bool(const DTData &)> &gathers,
                                const std::function<bool()> &producerRunning,
                                const std::function<bool()> &proceed)
{
    std::unique_lock lock(m_dataLock);
    const auto gathering = [&] {
        return !m_data.empty() && m_data.size() < items && m_queuedBytes < bytes &&
               m_bufferRemain.load() >= 0 && gathers(m_data.front());
    };
    while (gathering()) {
        lock.unlock();
        if (!producerRunning() || !proceed())
            return;
        lock.lock();
        ++m_itemWaiters;
        m_itemQueued.wait_for(lock, kPoll, [&] { return !gathering(); });
        --m_itemWaiters;
    }
}

void DTOutputQueue::wake()
{
    m_itemQueued.notify_all();
    m_budgetFreed.notify_all();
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
