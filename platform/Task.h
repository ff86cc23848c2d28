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
#include <vector>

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
// them all. Jobs keep the shared state alive on their own. It also knows whether a run is still on its
// way (started, its value not yet handed over or dropped), which a closing window asks.
class TaskGeneration
{
public:
    struct Shared
    {
        std::atomic<uint64_t> number{0};
        std::atomic<int> running{0};
        std::vector<std::function<void()>> whenIdle; // main thread only
        bool closeAsked = false;                     // main thread only
    };

    TaskGeneration() : m_shared(std::make_shared<Shared>()) {}

    // Opens a new run: every older ticket is stale from now on.
    uint64_t begin() { return ++m_shared->number; }
    // Makes every ticket stale (the window closes, a stop drops the run's late answer).
    void dropAll() { ++m_shared->number; }
    uint64_t current() const { return m_shared->number.load(); }
    bool isRunning() const { return m_shared->running.load() > 0; }
    // Main thread: then runs once no run is on its way (at once when none is), only while the owner
    // of the last run lives.
    void whenIdle(std::function<void()> then);
    const std::shared_ptr<Shared> &shared() const { return m_shared; }

private:
    std::shared_ptr<Shared> m_shared;
};

// What a job sees of its run: whether it became stale or was asked to stop (a long job gives up
// early) and a way to send progress to its owner, dropped like the result once the owner is gone or
// the run is stale.
class TaskTicket
{
public:
    TaskTicket(QObject *owner, std::shared_ptr<TaskGeneration::Shared> shared, uint64_t number,
               std::shared_ptr<std::atomic<bool>> stop = nullptr)
        : m_owner(owner), m_shared(std::move(shared)), m_number(number), m_stop(std::move(stop))
    {
    }
    // A new run of the generation, counted as on its way until its finish.
    static TaskTicket open(QObject *owner, TaskGeneration &generation,
                           std::shared_ptr<std::atomic<bool>> stop = nullptr);
    // A run of the generation's current number, counted as on its way until its finish.
    static TaskTicket beside(QObject *owner, TaskGeneration &generation);
    uint64_t number() const { return m_number; }
    bool isStale() const { return m_shared->number.load() != m_number; }
    // Stale, or its window asked it to stop.
    bool stopRequested() const { return isStale() || (m_stop && m_stop->load()); }
    // Queued to the main thread; runs there only while the owner lives and the ticket is current.
    void toOwner(std::function<void()> call) const;
    // The run's last word, once: like toOwner, then the run no longer counts as on its way.
    void finish(std::function<void()> call) const;

private:
    QPointer<QObject> m_owner;
    std::shared_ptr<TaskGeneration::Shared> m_shared;
    uint64_t m_number;
    std::shared_ptr<std::atomic<bool>> m_stop;
};

// Starts a run of the owner (called on the main thread): the job runs on the worker and its value is
// handed to done on the main thread, unless the owner is gone or a newer run began by then.
namespace task_detail {
template <class Result>
uint64_t PostRun(SerialWorker &worker, const TaskTicket &ticket,
                 std::function<Result(const TaskTicket &)> job, std::function<void(Result)> done)
{
    worker.post([ticket, job = std::move(job), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(job(ticket));
        ticket.finish([result, done = std::move(done)] { done(std::move(*result)); });
    });
    return ticket.number();
}
} // namespace task_detail

template <class Result>
uint64_t RunTask(SerialWorker &worker, QObject *owner, TaskGeneration &generation,
                 std::function<Result(const TaskTicket &)> job, std::function<void(Result)> done)
{
    return task_detail::PostRun(worker, TaskTicket::open(owner, generation), std::move(job), std::move(done));
}

// Like RunTask, beside the owner's other runs: it makes none of them stale, for loads whose every
// answer is wanted (the rows of a tree's nodes); the owner's dropAll or its end drop it.
template <class Result>
uint64_t RunTaskBeside(SerialWorker &worker, QObject *owner, TaskGeneration &generation,
                       std::function<Result(const TaskTicket &)> job, std::function<void(Result)> done)
{
    return task_detail::PostRun(worker, TaskTicket::beside(owner, generation), std::move(job),
                                std::move(done));
}

namespace task_detail {
// Runs body on a detached thread of its own.
void Detach(std::function<void()> body);

template <class Result>
uint64_t DetachRun(const TaskTicket &ticket, std::function<Result(const TaskTicket &)> job,
                   std::function<void(Result)> done)
{
    Detach([ticket, job = std::move(job), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(job(ticket));
        ticket.finish([result, done = std::move(done)] { done(std::move(*result)); });
    });
    return ticket.number();
}
} // namespace task_detail

// Like RunTask, on a detached thread of its own (work that must not wait behind a connection's
// queue, over a connection of its own).
template <class Result>
uint64_t RunDetached(QObject *owner, TaskGeneration &generation,
                     std::function<Result(const TaskTicket &)> job, std::function<void(Result)> done)
{
    return task_detail::DetachRun(TaskTicket::open(owner, generation), std::move(job), std::move(done));
}

// Like RunDetached, beside the owner's other runs: it makes none of them stale, for commands whose
// every answer is wanted; the owner's dropAll, a newer run of RunDetached or the owner's end drop it.
template <class Result>
uint64_t RunDetachedBeside(QObject *owner, TaskGeneration &generation,
                           std::function<Result(const TaskTicket &)> job, std::function<void(Result)> done)
{
    return task_detail::DetachRun(TaskTicket::beside(owner, generation), std::move(job), std::move(done));
}

// A long job a window owns and can stop: one thread at a time, and the stop flag the job reads
// through its ticket (stopRequested). A stop asked by the user still hands the job's value over; a
// window going away drops it. The destructor stops the job and joins, serving the calls the job
// waits for on the main thread meanwhile.
//
// The closing protocol of a window running one: mayCloseNow asks the job to stop and answers no;
// closeLater runs once the job ended and its value was handed over, so the window closes then.
class RunningJob
{
public:
    explicit RunningJob(QObject *owner) : m_owner(owner) {}
    ~RunningJob();
    RunningJob(const RunningJob &) = delete;
    RunningJob &operator=(const RunningJob &) = delete;

    // Main thread. NO while a run is on its way.
    template <class Result>
    bool start(std::function<Result(const TaskTicket &)> job, std::function<void(Result)> done)
    {
        if (isRunning())
            return false;
        joinEnded();
        m_stop = std::make_shared<std::atomic<bool>>(false);
        m_ended = std::make_shared<std::atomic<bool>>(false);
        const TaskTicket ticket = TaskTicket::open(m_owner, m_generation, m_stop);
        m_thread =
            std::thread([ticket, ended = m_ended, job = std::move(job), done = std::move(done)]() mutable {
                auto result = std::make_shared<Result>(job(ticket));
                job = nullptr; // what the job holds goes on this thread, before its value is shown
                ticket.finish([result, done = std::move(done)] { done(std::move(*result)); });
                ended->store(true);
            });
        return true;
    }
    bool isRunning() const { return m_generation.isRunning(); }
    void requestStop()
    {
        if (m_stop)
            m_stop->store(true);
    }
    bool stopRequested() const { return m_stop && m_stop->load(); }
    bool mayCloseNow(std::function<void()> closeLater);
    // The window goes: asks the job to stop, drops its value and joins (serving waited calls).
    void stopAndJoin();

private:
    void joinEnded();

    QObject *m_owner;
    TaskGeneration m_generation;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<bool>> m_ended;
    std::thread m_thread;
};

// The same protocol for a window whose runs go to a connection's worker or a detached thread: yes when
// no run is on its way; otherwise closeLater runs once they ended (asked once however often the user
// closes meanwhile).
bool MayCloseNow(TaskGeneration &runs, std::function<void()> closeLater);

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
