/*
 * Runs queued operations one by one on a worker thread and lets callers cancel, count or await
 * them. One mutex guards the deque and the running and stopping flags; m_wake rouses the worker,
 * m_idle those waiting for the queue to drain. A thread-local pointer tells code inside an
 * operation which queue it is on, so completions can return there.
 */
#include "cloud/QCXOperationQueue.h"

#include "platform/MainThread.h"

#include <algorithm>
#include <chrono>

namespace {

thread_local QCXOperationQueue *t_currentQueue = nullptr;

} // namespace

QCXOperationQueue::Caller QCXOperationQueue::caller()
{
    QCXOperationQueue *queue = currentQueue();
    return {queue, !queue && IsMainThread()};
}

void QCXOperationQueue::Caller::run(const Operation &completion) const
{
    if (queue)
        queue->addOperation(completion);
    else if (mainThread)
        RunOnMainThread(completion);
    else
        completion();
}

// The worker uses the lock, conditions and deque at once, so m_thread must stay the last member
// declared.
QCXOperationQueue::QCXOperationQueue() : m_thread([this] { loop(); }) {}

QCXOperationQueue::~QCXOperationQueue()
{
    {
        std::lock_guard lock(m_lock);
        // Emptied under the same lock that sets m_stopping, so the worker finds nothing left and
        // returns after its current operation.
        m_operations.clear();
        m_stopping = true;
    }
    m_wake.notify_all();
    std::atomic<bool> ended{false};
    // The running operation may wait for the main thread: serve it while the worker ends.
    std::thread joiner([this, &ended] {
        m_thread.join();
        ended = true;
    });
    JoinServingWaitedCalls(joiner, ended);
}

void QCXOperationQueue::addOperation(Operation operation, const QString &identifier, bool highPriority)
{
    if (!operation)
        return;
    {
        std::lock_guard lock(m_lock);
        if (m_stopping)
            return;
        // With H1, N1, N2 waiting, a high H2 goes in before N1, giving H1, H2, N1, N2.
        const auto before = highPriority ? std::find_if(m_operations.begin(), m_operations.end(),
                                                        [](const Entry &e) { return !e.highPriority; })
                                         : m_operations.end();
        m_operations.insert(before, {std::move(operation), identifier, highPriority});
    }
    m_wake.notify_one();
}

int QCXOperationQueue::cancelAllOperations()
{
    std::lock_guard lock(m_lock);
    const int dropped = static_cast<int>(m_operations.size());
    m_operations.clear();
    m_idle.notify_all();
    return dropped;
}

int QCXOperationQueue::cancelOperations(const QString &identifier)
{
    std::lock_guard lock(m_lock);
    const auto dropped = std::erase_if(
        m_operations, [&identifier](const Entry &entry) { return entry.identifier == identifier; });
    m_idle.notify_all();
    return static_cast<int>(dropped);
}

int QCXOperationQueue::operationCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_operations.size()) + (m_running ? 1 : 0);
}

void QCXOperationQueue::waitUntilAllOperationsAreFinished()
{
    if (isCurrent())
        return; // the running operation would wait for itself
    const bool serve = IsMainThread();
    std::unique_lock lock(m_lock);
    // Operations added during the wait prolong it, since the test is for an empty queue.
    while (!m_operations.empty() || m_running) {
        if (!serve) {
            m_idle.wait(lock);
            continue;
        }
        // The worker needs this lock to finish its operation, so it is released while calls are
        // served.
        lock.unlock();
        if (!ServeWaitedCalls())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
}

QCXOperationQueue *QCXOperationQueue::currentQueue()
{
    return t_currentQueue;
}

void QCXOperationQueue::loop()
{
    t_currentQueue = this;
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_operations.empty(); });
        if (m_operations.empty())
            return;
        Entry entry = std::move(m_operations.front());
        m_operations.pop_front();
        // Set under the lock that covered the pop, so operationCount never misses the operation
        // between waiting and running.
        m_running = true;
        lock.unlock();
        entry.operation();
        lock.lock();
        m_running = false;
        if (m_operations.empty())
            m_idle.notify_all();
    }
}
