#include "platform/Task.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>

SerialWorker::SerialWorker() : m_thread([this] { loop(); }) {}

namespace {
// The worker destroyed by its own thread, inside a job's end: that thread's loop ends at once.
thread_local const SerialWorker *t_destroyedByItsThread = nullptr;
} // namespace

SerialWorker::~SerialWorker()
{
    if (isWorkerThread()) {
        // The last owner went with what a job captured: a thread cannot join itself. The jobs still
        // queued run here, on this same thread, and the loop ends without touching this object again.
        std::deque<std::function<void()>> rest;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
            rest.swap(m_jobs);
        }
        for (std::function<void()> &job : rest) {
            job();
            job = nullptr;
        }
        t_destroyedByItsThread = this;
        m_thread.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    JoinServingWaitedCalls(m_thread, m_ended);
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
            if (m_jobs.empty()) {
                m_ended.store(true);
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
        job = nullptr; // what the job captured goes before the job counts as done
        if (t_destroyedByItsThread == this) {
            t_destroyedByItsThread = nullptr;
            return;
        }
        --m_pending;
    }
}

namespace {
// Queued to the main thread through the application (at nothing without one).
void OnMainLater(std::function<void()> call)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}
} // namespace

void TaskTicket::toOwner(std::function<void()> call) const
{
    // The guard is read on the main thread only, where the owner is destroyed.
    OnMainLater([owner = m_owner, shared = m_shared, number = m_number, call = std::move(call)]() mutable {
        if (owner && shared->number.load() == number)
            call();
        call = nullptr; // what it holds goes here, not on the thread that sent it
    });
}

TaskTicket TaskTicket::open(QObject *owner, TaskGeneration &generation,
                            std::shared_ptr<std::atomic<bool>> stop)
{
    ++generation.shared()->running;
    return TaskTicket(owner, generation.shared(), generation.begin(), std::move(stop));
}

TaskTicket TaskTicket::beside(QObject *owner, TaskGeneration &generation)
{
    ++generation.shared()->running;
    return TaskTicket(owner, generation.shared(), generation.current());
}

void TaskTicket::finish(std::function<void()> call) const
{
    OnMainLater([owner = m_owner, shared = m_shared, number = m_number, call = std::move(call)]() mutable {
        // Not on its way any more while its value is shown: the done step sees itself idle.
        --shared->running;
        if (owner && shared->number.load() == number)
            call();
        // What the value and the done step hold goes here: the sending thread may let go of this call
        // last, and a connection's worker cannot end itself.
        call = nullptr;
        // A run the done step started keeps what waits for the end waiting.
        if (shared->running.load() > 0)
            return;
        std::vector<std::function<void()>> then = std::move(shared->whenIdle);
        shared->whenIdle.clear();
        shared->closeAsked = false;
        // What waited for the end belongs to the owner: gone with it.
        for (const auto &step : then)
            if (owner)
                step();
    });
}

void TaskGeneration::whenIdle(std::function<void()> then)
{
    if (!isRunning()) {
        then();
        return;
    }
    m_shared->whenIdle.push_back(std::move(then));
}

bool MayCloseNow(TaskGeneration &runs, std::function<void()> closeLater)
{
    if (!runs.isRunning())
        return true;
    if (!runs.shared()->closeAsked) {
        runs.shared()->closeAsked = true;
        runs.whenIdle(std::move(closeLater));
    }
    return false;
}

void task_detail::Detach(std::function<void()> body)
{
    std::thread(std::move(body)).detach();
}

RunningJob::~RunningJob()
{
    stopAndJoin();
}

void RunningJob::stopAndJoin()
{
    requestStop();
    m_generation.dropAll();
    joinEnded();
}

void RunningJob::joinEnded()
{
    if (m_thread.joinable())
        JoinServingWaitedCalls(m_thread, *m_ended);
}

bool RunningJob::mayCloseNow(std::function<void()> closeLater)
{
    if (isRunning())
        requestStop();
    return MayCloseNow(m_generation, std::move(closeLater));
}

namespace {
int g_openScopes = 0; // main thread only
} // namespace

WorkerWaitScope::WorkerWaitScope()
{
    if (IsMainThread())
        ++g_openScopes;
}

WorkerWaitScope::~WorkerWaitScope()
{
    if (IsMainThread())
        --g_openScopes;
}

bool WorkerWaitScope::isOpen()
{
    return IsMainThread() && g_openScopes > 0;
}

void RunOnWorkerAndWait(SerialWorker &worker, const std::function<void()> &job)
{
    if (worker.isWorkerThread() || !WorkerWaitScope::isOpen() || !QCoreApplication::instance()) {
        job();
        return;
    }
    // The worker never touches the loop: once it says done, the wait may end and the loop go
    // before its quit arrives, so the quit goes through the application and finds the loop or nothing.
    struct Wait
    {
        std::atomic<bool> done{false};
        QEventLoop *loop = nullptr; // main thread only
    };
    QEventLoop loop;
    auto wait = std::make_shared<Wait>();
    wait->loop = &loop;
    QCoreApplication *app = QCoreApplication::instance();
    worker.post([&job, wait, app] {
        job();
        wait->done.store(true);
        QMetaObject::invokeMethod(
            app,
            [wait] {
                if (wait->loop)
                    wait->loop->quit();
            },
            Qt::QueuedConnection);
    });
    // The quit may come before the loop starts; a nested wait may have swallowed it.
    while (!wait->done.load())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    wait->loop = nullptr;
}

void KeepEventLoopAnswering()
{
    constexpr qint64 kSliceMilliseconds = 30;
    static QElapsedTimer sinceLast;
    if (!QCoreApplication::instance() || !WorkerWaitScope::isOpen())
        return;
    if (!sinceLast.isValid()) {
        sinceLast.start();
        return;
    }
    if (sinceLast.elapsed() < kSliceMilliseconds)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceLast.restart();
}
