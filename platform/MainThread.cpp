#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A call a thread waits for on the main thread. It runs once: from the event loop, or earlier from a
// main-thread join that serves the waited calls.
struct WaitedCall
{
    const std::function<void()> *function;
    bool claimed = false; // guarded by g_callsLock
    bool done = false;    // guarded by g_callsLock
};

std::mutex g_callsLock;
std::condition_variable g_callsDone;
std::vector<std::shared_ptr<WaitedCall>> g_waitedCalls;

bool claim(const std::shared_ptr<WaitedCall> &call)
{
    std::lock_guard<std::mutex> guard(g_callsLock);
    if (call->claimed)
        return false;
    call->claimed = true;
    g_waitedCalls.erase(std::remove(g_waitedCalls.begin(), g_waitedCalls.end(), call), g_waitedCalls.end());
    return true;
}

void finish(const std::shared_ptr<WaitedCall> &call)
{
    {
        std::lock_guard<std::mutex> guard(g_callsLock);
        call->done = true;
    }
    g_callsDone.notify_all();
}

void runClaimed(const std::shared_ptr<WaitedCall> &call)
{
    struct Done
    {
        const std::shared_ptr<WaitedCall> &call;
        ~Done() { finish(call); }
    } done{call};
    (*call->function)();
}

// Goes with the queued call: a call the event loop drops unrun (the application ends first) still
// lets its thread go on.
struct UnservedRelease
{
    std::shared_ptr<WaitedCall> call;
    ~UnservedRelease()
    {
        if (claim(call))
            finish(call);
    }
};

} // namespace

bool IsMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void RunOnMainThread(std::function<void()> function)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        function();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(function), Qt::QueuedConnection);
}

void RunOnMainThreadAndWait(const std::function<void()> &function)
{
    if (IsMainThread()) {
        function();
        return;
    }
    auto call = std::make_shared<WaitedCall>();
    call->function = &function;
    {
        std::lock_guard<std::mutex> guard(g_callsLock);
        g_waitedCalls.push_back(call);
    }
    std::shared_ptr<UnservedRelease> release(new UnservedRelease{call});
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [call, release = std::move(release)] {
            (void)release;
            if (claim(call))
                runClaimed(call);
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> guard(g_callsLock);
    g_callsDone.wait(guard, [&] { return call->done; });
}

bool ServeWaitedCalls()
{
    bool served = false;
    for (;;) {
        std::shared_ptr<WaitedCall> next;
        {
            std::lock_guard<std::mutex> guard(g_callsLock);
            if (g_waitedCalls.empty())
                return served;
            next = g_waitedCalls.front();
        }
        if (claim(next)) {
            runClaimed(next);
            served = true;
        }
    }
}

void JoinServingWaitedCalls(std::thread &thread, const std::atomic<bool> &ended)
{
    if (!thread.joinable())
        return;
    if (IsMainThread() && QCoreApplication::instance()) {
        while (!ended.load()) {
            if (!ServeWaitedCalls())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    thread.join();
}

namespace {

// Like the system's queues, the pool grows while its functions wait (for the network or the main
// thread); it outlives every caller, so it is never destroyed.
QThreadPool &DispatchPool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(std::max(32, 8 * QThread::idealThreadCount()));
        return made;
    }();
    return *pool;
}

} // namespace

void krv_dispatch_async(std::function<void()> function)
{
    DispatchPool().start(std::move(function));
}

bool WaitForDispatchedWork(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    if (!IsMainThread())
        return DispatchPool().waitForDone(int(deadline.remainingTime()));
    while (!DispatchPool().waitForDone(5)) {
        ServeWaitedCalls();
        if (deadline.hasExpired())
            return false;
    }
    return true;
}
