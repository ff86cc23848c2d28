// The centre's operation queues: order, cancelling, and a main thread that waits for a queue whose
// operation waits for the main thread.

#include "cloud/QCXOperationQueue.h"
#include "platform/MainThread.h"

#include <QStringList>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace {

TEST(QCXOperationQueue, RunsInOrderOnItsOwnThreadAndCancelsWhatHasNotStarted)
{
    QCXOperationQueue queue;
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::mutex lock;
    QStringList ran;
    std::atomic<bool> onQueue{false};
    queue.addOperation([&] {
        onQueue = queue.isCurrent() && QCXOperationQueue::currentQueue() == &queue;
        gate.wait();
    });
    for (const char *name : {"a", "b", "c", "b"})
        queue.addOperation(
            [&, name] {
                std::lock_guard guard(lock);
                ran << name;
            },
            QString::fromLatin1(name));
    EXPECT_EQ(queue.operationCount(), 5);
    EXPECT_EQ(queue.cancelOperations("b"), 2);
    EXPECT_EQ(queue.cancelOperations("b"), 0);
    open.set_value();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent()) << "not on the caller's thread";
    EXPECT_EQ(ran, (QStringList{"a", "c"}));
    EXPECT_EQ(queue.operationCount(), 0);

    std::promise<void> again;
    std::shared_future<void> held = again.get_future().share();
    std::atomic<bool> started{false};
    queue.addOperation([held, &started] {
        started = true;
        held.wait();
    });
    queue.addOperation([&] { ran << "late"; });
    while (!started)
        std::this_thread::yield();
    EXPECT_EQ(queue.operationCount(), 2);
    EXPECT_EQ(queue.cancelAllOperations(), 1) << "the running one is not cancelled";
    again.set_value();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, (QStringList{"a", "c"}));
}

TEST(QCXOperationQueue, HighPriorityOperationsGoBeforeTheWaitingNormalOnesInTheirOwnOrder)
{
    QCXOperationQueue queue;
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::atomic<bool> started{false};
    queue.addOperation([gate, &started] {
        started = true;
        gate.wait();
    });
    while (!started)
        std::this_thread::yield();
    QStringList ran;
    const auto add = [&](const char *name, bool high) {
        queue.addOperation([&ran, name] { ran << name; }, QString(),
                           high ? QCXOperationQueue::High : QCXOperationQueue::Normal);
    };
    add("a", false);
    add("b", false);
    add("high 1", true);
    add("high 2", true);
    add("c", false);
    open.set_value();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, (QStringList{"high 1", "high 2", "a", "b", "c"}));
}

TEST(QCXOperationQueue, AMainThreadWaitingForTheQueueServesTheMainThreadWorkItsOperationsWaitFor)
{
    ASSERT_TRUE(IsMainThread());
    QCXOperationQueue queue;
    std::atomic<bool> ranOnMain{false};
    queue.addOperation([&] { RunOnMainThreadAndWait([&] { ranOnMain = IsMainThread(); }); });
    queue.waitUntilAllOperationsAreFinished(); // without the serving this never returns
    EXPECT_TRUE(ranOnMain);
}

} // namespace
