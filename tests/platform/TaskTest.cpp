#include "platform/Task.h"
#include "platform/AnsweringSort.h"
#include "support/RunEventsUntil.h"

#include "platform/MainThread.h"
#include "platform/TurnOrder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

void waitUntil(const std::function<bool()> &done, int milliseconds = 5000)
{
    RunEventsUntil(done, milliseconds);
    QCoreApplication::processEvents();
}

TEST(SerialWorker, RunsJobsInTheirOrderOnOneThreadOffTheMainThread)
{
    SerialWorker worker;
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 50; ++i)
        worker.post([&, i] {
            // The first job is slow: a second thread would overtake it.
            if (i == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard<std::mutex> guard(lock);
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    EXPECT_TRUE(worker.isBusy());
    waitUntil([&] { return !worker.isBusy(); });
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(threads[i], threads[0]);
    }
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST(SerialWorker, DestructionRunsTheQueuedJobsFirst)
{
    std::atomic<int> ran{0};
    {
        SerialWorker worker;
        for (int i = 0; i < 5; ++i)
            worker.post([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++ran;
            });
    }
    EXPECT_EQ(ran.load(), 5);
}

// A job may hold the last owner of its own worker (a connection a closed window let go of): the
// worker then ends on its own thread, and the jobs queued behind still run.
TEST(SerialWorker, AJobHoldingTheLastOwnerEndsTheWorkerOnItsOwnThread)
{
    auto worker = std::make_shared<SerialWorker>();
    std::promise<void> released;
    std::atomic<int> ran{0};
    std::atomic<bool> destroyedOnWorker{false};
    struct Owner
    {
        std::shared_ptr<SerialWorker> worker;
        std::atomic<bool> *destroyedOnWorker;
        ~Owner() { *destroyedOnWorker = worker && worker->isWorkerThread(); }
    };
    auto owner = std::make_shared<Owner>(Owner{worker, &destroyedOnWorker});
    worker->post([owner, wait = released.get_future().share()] { wait.wait(); });
    worker->post([&ran] { ++ran; });
    worker->post([&ran] { ++ran; });
    SerialWorker *raw = worker.get();
    worker.reset();
    raw->post([&ran] { ++ran; });
    owner.reset();
    released.set_value();
    waitUntil([&] { return ran.load() == 3; });
    EXPECT_EQ(ran.load(), 3) << "every job queued behind the last owner's ran";
    EXPECT_TRUE(destroyedOnWorker.load());
}

// A window closes while its worker's job waits for the main thread (an alert, a question): the
// destructor on the main thread must not simply join. A watchdog ends a deadlocked run as a failure.
TEST(SerialWorker, DestructionServesTheMainThreadCallsItsJobsWaitFor)
{
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !finished.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!finished.load()) {
            std::fputs("the worker's destructor waits for a job that waits for the main thread\n", stderr);
            std::_Exit(1);
        }
    });
    std::atomic<bool> started{false};
    int ranOnMainThread = 0;
    int ranAfter = 0;
    {
        SerialWorker worker;
        worker.post([&] {
            started.store(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the destructor is waiting
            RunOnMainThreadAndWait([&] { ranOnMainThread += IsMainThread() ? 1 : 100; });
        });
        worker.post([&] { ++ranAfter; });
        while (!started.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    finished.store(true);
    watchdog.join();
    EXPECT_EQ(ranOnMainThread, 1);
    EXPECT_EQ(ranAfter, 1);
    // The call's queued copy finds it served and runs nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(ranOnMainThread, 1);
}

// What happens between the job's start and the arrival of its value, and whether the value arrives.
struct StaleCase
{
    const char *name;
    enum Step { Nothing, NewerRun, DropAll, OwnerGone } step;
    bool delivered;
};

// The roads that start a run and hand its value back the same way; a run beside the others makes
// no earlier one stale.
enum class Road { Worker, Detached, Beside, WorkerBeside };

uint64_t startRun(Road road, SerialWorker &worker, QObject *owner, TaskGeneration &generation,
                  std::function<int(const TaskTicket &)> job, std::function<void(int)> done)
{
    switch (road) {
    case Road::Worker:
        return RunTask<int>(worker, owner, generation, std::move(job), std::move(done));
    case Road::Detached:
        return RunDetached<int>(owner, generation, std::move(job), std::move(done));
    case Road::WorkerBeside:
        return RunTaskBeside<int>(worker, owner, generation, std::move(job), std::move(done));
    case Road::Beside:
        break;
    }
    return RunDetachedBeside<int>(owner, generation, std::move(job), std::move(done));
}

TEST(RunTask, TheValueArrivesOnceOnTheMainThreadOnlyWhileCurrentAndOwned)
{
    const StaleCase cases[] = {
        {"a run alone", StaleCase::Nothing, true},
        {"a newer run began", StaleCase::NewerRun, false},
        {"the owner dropped its runs", StaleCase::DropAll, false},
        {"the owner was destroyed", StaleCase::OwnerGone, false},
    };
    for (const Road road : {Road::Worker, Road::Detached, Road::Beside, Road::WorkerBeside})
        for (const StaleCase &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(road == Road::Worker         ? "on a serial worker"
                         : road == Road::Detached     ? "on a detached thread"
                         : road == Road::WorkerBeside ? "on a serial worker beside the others"
                                                      : "on a detached thread beside the others");
            const bool beside = road == Road::Beside || road == Road::WorkerBeside;
            const bool delivered = c.delivered || (beside && c.step == StaleCase::NewerRun);
            SerialWorker worker;
            auto owner = std::make_unique<QObject>();
            TaskGeneration generation;
            std::promise<void> release;
            std::shared_future<void> released = release.get_future().share();
            std::atomic<int> jobsEnded{0};
            int calls = 0, value = 0;
            QThread *calledOn = nullptr;
            std::thread::id jobThread;
            startRun(
                road, worker, owner.get(), generation,
                [&, released](const TaskTicket &) {
                    jobThread = std::this_thread::get_id();
                    released.wait();
                    ++jobsEnded;
                    return 42;
                },
                [&](int v) {
                    ++calls;
                    value = v;
                    calledOn = QThread::currentThread();
                });
            int newerValue = 0;
            int expectedJobs = 1;
            switch (c.step) {
            case StaleCase::Nothing:
                break;
            case StaleCase::NewerRun:
                ++expectedJobs;
                startRun(
                    road, worker, owner.get(), generation,
                    [&](const TaskTicket &) {
                        ++jobsEnded;
                        return 7;
                    },
                    [&](int v) { newerValue = v; });
                break;
            case StaleCase::DropAll:
                generation.dropAll();
                break;
            case StaleCase::OwnerGone:
                owner.reset();
                break;
            }
            EXPECT_TRUE(generation.isRunning());
            release.set_value();
            waitUntil([&] { return jobsEnded.load() == expectedJobs && !generation.isRunning(); });
            EXPECT_FALSE(generation.isRunning()) << "every run's end was counted";
            EXPECT_EQ(calls, delivered ? 1 : 0);
            EXPECT_NE(jobThread, std::this_thread::get_id());
            if (delivered) {
                EXPECT_EQ(value, 42);
                EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());
            }
            if (c.step == StaleCase::NewerRun) {
                EXPECT_EQ(newerValue, 7) << "the newer run's value is the one that counts";
            }
        }
}

// What the done step holds (a connection whose worker ran the job) is let go on the main thread, even
// when the sending thread drops its share of the queued call last.
TEST(RunTask, WhatTheDoneStepHoldsGoesOnTheMainThread)
{
    for (const Road road : {Road::Worker, Road::Detached}) {
        SCOPED_TRACE(road == Road::Worker ? "on a serial worker" : "on a detached thread");
        SerialWorker worker;
        QObject owner;
        TaskGeneration generation;
        std::vector<std::thread::id> freedOn;
        for (int run = 0; run < 200; ++run) {
            auto held = std::shared_ptr<int>(new int(run), [&freedOn](int *value) {
                freedOn.push_back(std::this_thread::get_id());
                delete value;
            });
            startRun(
                road, worker, &owner, generation, [](const TaskTicket &) { return 1; },
                [held = std::move(held)](int) {});
            waitUntil([&] { return !generation.isRunning(); });
        }
        EXPECT_EQ(freedOn.size(), 200u);
        EXPECT_EQ(std::count(freedOn.begin(), freedOn.end(), std::this_thread::get_id()),
                  static_cast<long>(freedOn.size()));
    }
}

// A window closes while a run is on its way: it stays until the run ended, its value shown first, and
// closes once however often it was asked; a window gone meanwhile is never called back.
TEST(MayCloseNow, ClosesOnceAfterTheRunsValueAndNeverForAWindowGone)
{
    for (const bool ownerGone : {false, true}) {
        SCOPED_TRACE(ownerGone ? "the window went meanwhile" : "the window waits");
        SerialWorker worker;
        auto owner = std::make_unique<QObject>();
        TaskGeneration generation;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        QStringList steps;
        RunTask<int>(
            worker, owner.get(), generation,
            [released](const TaskTicket &) {
                released.wait();
                return 1;
            },
            [&](int) { steps << "value"; });
        EXPECT_FALSE(MayCloseNow(generation, [&] { steps << "closed"; }));
        EXPECT_FALSE(MayCloseNow(generation, [&] { steps << "closed again"; }));
        if (ownerGone)
            owner.reset();
        release.set_value();
        waitUntil([&] { return !generation.isRunning(); });
        EXPECT_EQ(steps, ownerGone ? QStringList() : QStringList({"value", "closed"}));
        EXPECT_TRUE(MayCloseNow(generation, [&] { steps << "not asked"; })) << "nothing runs any more";
    }
}

// A job a window owns and can stop: it runs until asked, on its own thread; what happens to its value
// depends on who stopped it.
TEST(RunningJob, AStopReachesTheJobAndItsValueOnlyAWindowThatLives)
{
    enum class Stop { ByUser, ByClose, ByDestroy };
    struct Case
    {
        const char *name;
        Stop stop;
        QStringList steps;
    };
    const Case cases[] = {
        {"the user stops", Stop::ByUser, {"value 1"}},
        {"the window is closed", Stop::ByClose, {"value 1", "closed"}},
        {"the window is destroyed", Stop::ByDestroy, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_unique<QObject>();
        auto job = std::make_unique<RunningJob>(owner.get());
        std::atomic<bool> started{false};
        std::atomic<int> ranOnMain{0};
        QStringList steps;
        ASSERT_TRUE(job->start<int>(
            [&](const TaskTicket &ticket) {
                started.store(true);
                while (!ticket.stopRequested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // A job that asks the main thread on its way out is served even by the destructor.
                RunOnMainThreadAndWait([&] { ranOnMain += IsMainThread() ? 1 : 100; });
                return 1;
            },
            [&](int v) { steps << QStringLiteral("value %1").arg(v); }));
        waitUntil([&] { return started.load(); });
        EXPECT_FALSE(job->start<int>([](const TaskTicket &) { return 2; }, [&](int) { steps << "second"; }))
            << "one run at a time";
        switch (c.stop) {
        case Stop::ByUser:
            job->requestStop();
            break;
        case Stop::ByClose:
            EXPECT_FALSE(job->mayCloseNow([&] { steps << "closed"; }));
            break;
        case Stop::ByDestroy:
            job.reset();
            owner.reset();
            break;
        }
        waitUntil([&] { return !job || !job->isRunning(); });
        QCoreApplication::processEvents();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(ranOnMain.load(), 1);
    }
}

TEST(RunTask, ProgressReachesTheOwnerWhileCurrentAndTheJobSeesItBecomeStale)
{
    SerialWorker worker;
    QObject owner;
    TaskGeneration generation;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> sawStale{false};
    QStringList progress;
    RunTask<int>(
        worker, &owner, generation,
        [&, released](const TaskTicket &ticket) {
            ticket.toOwner([&] { progress << "first"; });
            released.wait();
            sawStale = ticket.isStale();
            ticket.toOwner([&] { progress << "late"; });
            return 0;
        },
        [](int) {});
    waitUntil([&] { return !progress.isEmpty(); });
    generation.dropAll();
    release.set_value();
    waitUntil([&] { return !worker.isBusy(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(progress, QStringList{"first"});
    EXPECT_TRUE(sawStale.load());
}

// Threads of their own reach the work in any order; the work runs in the order its turns were taken.
// Here every thread arrives before the one with the turn before it, and one body throws.
TEST(TurnOrder, TheWorkRunsInTheOrderAskedWhicheverThreadArrivesFirst)
{
    constexpr int kTurns = 6, kThrows = 2;
    TurnOrder order;
    std::vector<uint64_t> turns;
    for (int i = 0; i < kTurns; ++i)
        turns.push_back(order.take());
    std::mutex lock;
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int i = kTurns - 1; i >= 0; --i) {
        std::atomic<bool> arrived{false};
        threads.emplace_back([&, i] {
            arrived = true;
            try {
                order.inTurn(turns[i], [&] {
                    const std::lock_guard<std::mutex> guard(lock);
                    ran.push_back(i);
                    if (i == kThrows)
                        throw std::runtime_error("the body failed");
                });
            } catch (const std::runtime_error &) {
            }
        });
        while (!arrived)
            std::this_thread::yield();
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

} // namespace

// The worker's last step of a waited job races the main thread leaving the wait: a wait that sees the job
// done may end before the worker has sent its wake-up, which must then find nothing to wake.
TEST(RunOnWorkerAndWait, ManyShortWaitsEndWithoutTouchingAFinishedWait)
{
    SerialWorker worker;
    WorkerWaitScope scope;
    int runs = 0;
    for (int i = 0; i < 20000; ++i)
        RunOnWorkerAndWait(worker, [&runs] { ++runs; });
    EXPECT_EQ(runs, 20000);
    QCoreApplication::processEvents();
}

// Long sorts inside a command: the order of std::stable_sort (ties keep their first order, across the
// runs the sort merges), and the loop served meanwhile inside a command, never outside one.
TEST(StableSortAnswering, SortsAsStableSortAndServesTheLoopOnlyInsideACommand)
{
    struct Item
    {
        int key, first;
        bool operator==(const Item &) const = default;
    };
    const auto byKey = [](const Item &a, const Item &b) { return a.key < b.key; };
    std::srand(7);
    for (const int size : {0, 1, 2, 511, 512, 513, 1024, 1025, 3001}) {
        std::vector<Item> items;
        for (int i = 0; i < size; ++i)
            items.push_back({std::rand() % 40, i});
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        StableSortAnswering(items.begin(), items.end(), byKey);
        EXPECT_EQ(items, expected) << size << " items";
    }

    // A comparison slow enough for the sort to take about half a second.
    const auto slowly = [](const Item &a, const Item &b) {
        QElapsedTimer spent;
        spent.start();
        while (spent.nsecsElapsed() < 20000) {
        }
        return a.key < b.key;
    };
    for (const bool inCommand : {false, true}) {
        std::vector<Item> items;
        for (int i = 0; i < 3000; ++i)
            items.push_back({(i * 7919) % 3000, i});
        std::optional<WorkerWaitScope> scope;
        if (inCommand)
            scope.emplace();
        bool served = false;
        QTimer::singleShot(0, [&served] { served = true; });
        StableSortAnswering(items.begin(), items.end(), slowly);
        EXPECT_EQ(served, inCommand) << (inCommand ? "inside" : "outside") << " a command";
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), byKey));
        QCoreApplication::processEvents();
    }
}
