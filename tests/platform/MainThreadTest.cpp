#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "support/RunEventsUntil.h"

#include <QCoreApplication>
#include <QDialog>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(MainThread, WorkerWaitsForWorkDoneOnTheMainThread)
{
    QThread *mainThread = QCoreApplication::instance()->thread();
    QThread *ranOn = nullptr;
    bool workerDone = false;
    std::thread worker([&] {
        EXPECT_FALSE(IsMainThread());
        RunOnMainThreadAndWait([&] { ranOn = QThread::currentThread(); });
        EXPECT_EQ(ranOn, mainThread) << "the caller resumes only after the work has run";
        workerDone = true;
    });
    // A worker still waiting past the bound ends the program (its thread cannot be left behind).
    ASSERT_TRUE(RunEventsUntil([&] { return workerDone; }, 60000)) << "the worker's call on the main thread";
    worker.join();
    EXPECT_EQ(ranOn, mainThread);
}

// The application may drop a posted call unrun (it ends, or its events are removed): the thread that
// waits for it goes on rather than waiting for ever.
TEST(MainThread, AWaitedCallDroppedUnrunLetsItsThreadGoOn)
{
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        RunOnMainThreadAndWait([&] { ran = true; });
        returned.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the call is posted
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    for (int i = 0; i < 500 && !returned.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(returned.load()) << "the worker still waits for a call that will never run";
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// Qt scales and converts images on its global pool while the main thread waits for them. Dispatched
// work that waits for the main thread filled that pool on two cores, and the next image painted hung
// the program for good.
TEST(MainThread, DispatchedWorkWaitingForTheMainThreadLeavesQtsOwnPoolFree)
{
    const int waiting = QThreadPool::globalInstance()->maxThreadCount();
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < waiting; ++i) {
        krv_dispatch_async([&] {
            ++started;
            RunOnMainThreadAndWait([] {});
            ++finished;
        });
    }
    for (int i = 0; i < 1000 && started.load() < waiting; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(started.load(), waiting) << "the dispatched functions did not all start";

    // As Qt's image work does: the main thread blocks until a function on the global pool has run.
    QSemaphore ran;
    QThreadPool::globalInstance()->start([&ran] { ran.release(); });
    EXPECT_TRUE(ran.tryAcquire(1, 10000)) << "Qt's pool is held by work that waits for the main thread";

    EXPECT_TRUE(WaitForDispatchedWork(60000)) << "the dispatched functions' calls on the main thread";
    EXPECT_TRUE(RunEventsUntil([&] { return finished.load() == waiting; }, 60000))
        << "the dispatched functions' calls on the main thread";
}

TEST(ModalSession, StopModalFromAWorkerEndsTheRunWithItsCode)
{
    QDialog dialog;
    std::thread stopper;
    QTimer::singleShot(0, [&] { stopper = std::thread([&] { StopModal(&dialog, 7); }); });
    EXPECT_EQ(RunModal(&dialog), 7);
    stopper.join();
}

} // namespace
