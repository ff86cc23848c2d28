#pragma once

// Holds a sync centre's serial queue until released. The holding operation is running when the
// constructor returns: a High operation added while it still waited to start would go ahead of it,
// and the test would no longer see its operations queue behind the hold.

#include "cloud/QCXOperationQueue.h"
#include "support/RunEventsUntil.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>

class HeldQueue
{
public:
    explicit HeldQueue(QCXOperationQueue &queue)
    {
        auto started = std::make_shared<std::atomic<bool>>(false);
        std::shared_future<void> released = m_release.get_future().share();
        queue.addOperation([released, started] {
            *started = true;
            released.wait();
        });
        EXPECT_TRUE(RunEventsUntil([&started] { return started->load(); }, 30000))
            << "the queue never started the holding operation";
    }
    HeldQueue(const HeldQueue &) = delete;
    HeldQueue &operator=(const HeldQueue &) = delete;
    ~HeldQueue() { release(); }

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
    }

private:
    std::promise<void> m_release;
    bool m_released = false;
};
