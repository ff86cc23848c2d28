#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// An operation queue of the sync centre: one worker thread runs the added operations one at a time,
// in the order they were added. Operations not started yet can be cancelled, all of them or those
// of one identifier; high-priority operations go before the normal ones waiting. The destructor cancels what
// has not started and joins the worker.
class QCXOperationQueue
{
public:
    using Operation = std::function<void()>;

    QCXOperationQueue();
    ~QCXOperationQueue();
    QCXOperationQueue(const QCXOperationQueue &) = delete;
    QCXOperationQueue &operator=(const QCXOperationQueue &) = delete;

    // A high-priority operation runs before the normal ones not started yet (after earlier high ones).
    enum Priority { Normal, High };
    void addOperation(Operation operation, const QString &identifier = QString(), Priority priority = Normal);
    // Drops the operations not started; answers how many were dropped.
    int cancelAllOperations();
    int cancelOperations(const QString &identifier);
    // Added and not yet finished (the running one included).
    int operationCount() const;
    // Returns when every operation added before has finished. On the main thread, the calls that
    // operations wait for there (RunOnMainThreadAndWait) are served meanwhile, so an operation that
    // needs the main thread cannot hold the wait for ever.
    void waitUntilAllOperationsAreFinished();

    // The queue whose operation runs on this thread, null elsewhere.
    static QCXOperationQueue *currentQueue();
    // Where a completion goes back to: the queue the call was made on, else the main thread when made
    // there; from another thread the completion runs where it is handed over.
    struct Caller
    {
        QCXOperationQueue *queue = nullptr;
        bool mainThread = false;
        void run(const Operation &completion) const;
    };
    static Caller caller();
    bool isCurrent() const { return currentQueue() == this; }

private:
    struct Entry
    {
        Operation operation;
        QString identifier;
        Priority priority = Normal;
    };
    void loop();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Entry> m_operations;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};
