#pragma once

// The one road for database work: a job runs on a serial worker (one thread per connection, jobs in
// the order they were posted) and returns a plain value; the value comes back to the main thread once,
// to its owner, and only while the owner lives and the job is still the owner's newest. A window that
// starts a new run, or closes, makes the older results stale; they are dropped unseen.

#include <QObject>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// One thread running posted jobs one after another. The destructor lets the queued jobs run, then
// joins: jobs touch objects their owner frees after the worker. A job that waits for the main thread
// meanwhile (RunOnMainThreadAndWait) is served by the destructor.
class SerialWorker
{
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    void post(std::function<void()> job);
    // Posted and not yet finished.
    int pending() const { return m_pending.load(); }
    bool isBusy() const { return pending() > 0; }
    bool isWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void loop();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::atomic<int> m_pending{0};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

// The owner's count of runs; a job is current while no newer run began and the owner did not drop
// them all. Jobs keep the counter alive on their own.
class TaskGeneration
{
public:
    TaskGeneration() : m_counter(std::make_shared<std::atomic<uint64_t>>(0)) {}

    // Opens a new run: every older ticket is stale from now on.
    uint64_t begin() { return ++*m_counter; }
    // Makes every ticket stale (the window closes, a stop drops the run's late answer).
    void dropAll() { ++*m_counter; }
    uint64_t current() const { return m_counter->load(); }
    const std::shared_ptr<std::atomic<uint64_t>> &counter() const { return m_counter; }

private:
    std::shared_ptr<std::atomic<uint64_t>> m_counter;
};

// What a job sees of its run: whether it became stale (a long job may give up early) and a way to send
// progress to its owner, dropped like the result once the owner is gone or the run is stale.
class TaskTicket
{
public:
    TaskTicket(QObject *owner, std::shared_ptr<std::atomic<uint64_t>> counter, uint64_t number)
        : m_owner(owner), m_counter(std::move(counter)), m_number(number)
    {
    }
    uint64_t number() const { return m_number; }
    bool isStale() const { return m_counter->load() != m_number; }
    // Queued to the main thread; runs there only while the owner lives and the ticket is current.
    void toOwner(std::function<void()> call) const;

private:
    QPointer<QObject> m_owner;
    std::shared_ptr<std::atomic<uint64_t>> m_counter;
    uint64_t m_number;
};

// Starts a run of the owner (called on the main thread): the job runs on the worker and its value is
// handed to done on the main thread, unless the owner is gone or a newer run began by then.
template <class Result>
uint64_t RunTask(SerialWorker &worker, QObject *owner, TaskGeneration &generation,
                 std::function<Result(const TaskTicket &)> job, std::function<void(Result)> done)
{
    const TaskTicket ticket(owner, generation.counter(), generation.begin());
    worker.post([ticket, job = std::move(job), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(job(ticket));
        ticket.toOwner([result, done = std::move(done)] { done(std::move(*result)); });
    });
    return ticket.number();
}

// Runs the job on the worker and returns when it is done. Inside a WorkerWaitScope on the main thread the
// wait serves the event loop without user input (clicks wait for the end), so the windows paint, timers
// fire and queued calls are answered while the server works. Elsewhere (on the worker itself, on a thread
// of its own, or on the main thread outside a scope) the job runs at once on the calling thread.
void RunOnWorkerAndWait(SerialWorker &worker, const std::function<void()> &job);

// Marks a user's command (a refresh, a table open) during which waits may serve the event loop. Item
// models and their views must never see the loop spin inside their own calls (a lazy row count loading
// its rows): only commands open a scope, never model code.
class WorkerWaitScope
{
public:
    WorkerWaitScope();
    ~WorkerWaitScope();
    WorkerWaitScope(const WorkerWaitScope &) = delete;
    WorkerWaitScope &operator=(const WorkerWaitScope &) = delete;
    static bool isOpen();
};

// Long loops on the main thread (rows into model objects) call this between rows: every few
// milliseconds it lets the event loop serve what is pending, without user input.
void KeepEventLoopAnswering();
