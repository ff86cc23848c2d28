#pragma once

// What makes every wait of a test hopeless: a server the test started has died, so whatever the test
// waits for will not come. A server's owner adds a check while the server should run; the wait
// helpers ask before each sleep and end the wait at once with the reason as the test's failure.

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace korvane::test {

class HopelessWaits
{
public:
    // Answers why waiting is hopeless, or "".
    using Check = std::function<std::string()>;

    static int add(Check check)
    {
        std::lock_guard<std::mutex> guard(state().lock);
        const int id = ++state().lastId;
        state().checks.emplace(id, std::move(check));
        return id;
    }
    static void remove(int id)
    {
        std::lock_guard<std::mutex> guard(state().lock);
        state().checks.erase(id);
    }
    // The first reason of any check, or "".
    static std::string why()
    {
        std::lock_guard<std::mutex> guard(state().lock);
        for (const auto &[id, check] : state().checks) {
            std::string reason = check();
            if (!reason.empty())
                return reason;
        }
        return {};
    }

private:
    struct State
    {
        std::mutex lock;
        int lastId = 0;
        std::map<int, Check> checks;
    };
    static State &state()
    {
        static State s;
        return s;
    }
};

} // namespace korvane::test
