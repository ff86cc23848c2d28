#pragma once

// The first-in-first-out queue between a transfer's producer and the thread that writes or executes
// the items, bounded by a byte budget: the producer adds an item and takes its size off the budget,
// the writer gives the size back once the item is handled. The budget may go negative; the producer
// then waits (waitForBudget) until the writer has caught up, so at most one item beyond the budget is
// ever queued. A budget of 0 makes the producer wait after every sized item.

#include "transfer/DTData.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class DTOutputQueue
{
public:
    void reset(int64_t budget);
    void add(DTData item);
    // The first item, or none when the queue is empty.
    std::optional<DTData> take();
    // After the item taken is handled: its bytes count against the budget no more.
    void handled(uint64_t size);
    // The same, and the item is destroyed by the producer at its next add: its memory goes back to
    // the thread that allocated it, without the writer and the producer taking turns at the
    // allocator's lock for every row.
    void handled(DTData item);
    // The first items (at most `most`) into out, which is emptied first.
    void takeSome(std::vector<DTData> *out, size_t most = 256);
    // The items of out from `from` on go back to the front of the queue, in order; out keeps the
    // others.
    void putBack(std::vector<DTData> *out, size_t from);
    // After the items taken are handled: handled(DTData) for each, in one go; items is left empty.
    void handled(std::vector<DTData> *items);
    // Waits while the budget is spent and proceed answers YES (asked again at every wake-up).
    void waitForBudget(const std::function<bool()> &proceed);
    // Waits until an item is queued, the producer finished or proceed answers NO; a short time-out
    // keeps a pause or cancel seen without a wake-up of its own.
    void waitForItem(const std::function<bool()> &producerRunning, const std::function<bool()> &proceed);
    // While the first item queued is one `gathers` takes together with the ones after it: waits until
    // `items` of them or `bytes` are queued, the budget is spent, the producer finished or proceed
    // answers NO, so that a writer faster than its producer still sends its rows many to an execute.
    void waitForMore(size_t items, uint64_t bytes, const std::function<bool(const DTData &)> &gathers,
                     const std::function<bool()> &producerRunning, const std::function<bool()> &proceed);
    // Wakes every waiter (a cancel, the producer's end).
    void wake();
    bool isEmpty() const;
    int64_t remaining() const { return m_bufferRemain.load(); }
    // Bytes of the sized items queued now.
    uint64_t queuedBytes() const;

private:
    void handledItem(uint64_t size, DTData *item);
    // Under the lock: the bytes go back to the budget; whether a waiting producer is to be woken.
    bool returnBudgetLocked(uint64_t size);

    mutable std::mutex m_dataLock;
    std::condition_variable m_itemQueued;
    std::condition_variable m_budgetFreed;
    int m_itemWaiters = 0;   // writers waiting for an item
    int m_budgetWaiters = 0; // producers waiting for budget
    std::deque<DTData> m_data;
    std::vector<DTData> m_handled; // destroyed by the producer
    uint64_t m_queuedBytes = 0;
    std::atomic<int64_t> m_bufferRemain{0};
    int64_t m_wakeAt = 0; // the remaining budget at which a waiting producer is woken
};
