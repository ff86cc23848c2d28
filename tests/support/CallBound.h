#pragma once

// A bound on a call that blocks the test (a stop, a close, a cancel that must break a statement the
// server holds for minutes): past the bound the test fails, naming what it waited for, and the rescue
// (killing the server the call waits on, say) lets the call return. The bound is no measure: a call
// that works returns long before it on any machine.

#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::test {

class CallBound
{
public:
    CallBound(int milliseconds, std::string what, std::function<void()> rescue = {})
        : m_thread([this, milliseconds, what = std::move(what), rescue = std::move(rescue)] {
              std::unique_lock<std::mutex> guard(m_lock);
              if (m_ended.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return m_done; }))
                  return;
              ADD_FAILURE() << "still waiting after " << milliseconds / 1000 << " s for " << what;
              guard.unlock();
              if (rescue)
                  rescue();
          })
    {
    }
    ~CallBound()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    CallBound(const CallBound &) = delete;
    CallBound &operator=(const CallBound &) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread; // last: it starts once the rest is made
};

} // namespace korvane::test
