/*
 * Keeps one process-wide table of message queues, keyed by ticket digest, behind a single lock and
 * one condition variable that all polls share. Adding messages, closing queues, waking a poll or
 * changing the poll time edits the table under the lock and then notifies every waiting poll,
 * because each has to test its own ticket's queue. A poll empties its queue into its answer, so a
 * message is handed out once per ticket.
 */
#include "standins/sync/SyncPush.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace syncservice {

namespace {

using nlohmann::json;

// Below the clients' 20 s allowance for an answer that sends nothing.
constexpr std::chrono::milliseconds kDefaultPollTime{15000};
// A ticket that stops polling must not make the service grow without end: past this the oldest
// messages go (the client's next full sync brings what they named).
constexpr size_t kMaxQueued = 500;

struct PushQueue
{
    std::string account;
    uint64_t serial = 0; // tells a poll that its queue was closed and opened again
    std::deque<json> messages;
    bool woken = false;
};

struct PushQueues
{
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::string, PushQueue> byTicket;
    uint64_t nextSerial = 1;
    std::chrono::milliseconds pollTime = kDefaultPollTime;

    // The caller must hold the lock. With 500 messages waiting, the next one pushes out the oldest
    // and the count stays at 500.
    void push(PushQueue &queue, const json &message)
    {
        if (queue.messages.size() >= kMaxQueued)
            queue.messages.pop_front();
        queue.messages.push_back(message);
    }
};

PushQueues &Queues()
{
    // A static local is built once, on first use, even when several threads arrive together.
    static PushQueues queues;
    return queues;
}

} // namespace

void EnqueuePushForProject(const json &members, const std::string &changerUuid, const json &message)
{
    PushQueues &q = Queues();
    {
        std::lock_guard lock(q.lock);
        // An account signed in with several tickets gets a copy in each queue. Members that are
        // not a JSON object reach nobody.
        for (auto &[digest, queue] : q.byTicket)
            if (queue.account != changerUuid && members.is_object() && members.contains(queue.account))
                q.push(queue, message);
    }
    q.changed.notify_all();
}

void EnqueuePushForAccount(const std::string &accountUuid, const json &message)
{
    PushQueues &q = Queues();
    {
        std::lock_guard lock(q.lock);
        for (auto &[digest, queue] : q.byTicket)
            if (queue.account == accountUuid)
                q.push(queue, message);
    }
    q.changed.notify_all();
}

void OpenPushQueue(const std::string &accountUuid, const std::string &ticketDigest)
{
    PushQueues &q = Queues();
    std::lock_guard lock(q.lock);
    // An existing queue is left alone, so opening it again loses no waiting messages and does not
    // end a running poll.
    if (!q.byTicket.contains(ticketDigest))
        q.byTicket[ticketDigest] = {accountUuid, q.nextSerial++, {}, false};
}

void ClosePushQueue(const std::string &ticketDigest)
{
    PushQueues &q = Queues();
    {
        std::lock_guard lock(q.lock);
        q.byTicket.erase(ticketDigest);
    }
    q.changed.notify_all();
}

void ClosePushQueuesOf(const std::string &accountUuid)
{
    PushQueues &q = Queues();
    {
        std::lock_guard lock(q.lock);
        std::erase_if(q.byTicket, [&](const auto &entry) { return entry.second.account == accountUuid; });
    }
    q.changed.notify_all();
}

json WaitForPushes(const std::string &accountUuid, const std::string &ticketDigest, bool &closed)
{
    PushQueues &q = Queues();
    std::unique_lock lock(q.lock);
    if (!q.byTicket.contains(ticketDigest))
        q.byTicket[ticketDigest] = {accountUuid, q.nextSerial++, {}, false};
    // Remembered for the whole poll: if the queue is closed and opened again during the wait, the
    // new one has another serial and this poll ends as closed instead of taking its messages.
    const uint64_t serial = q.byTicket[ticketDigest].serial;
    const auto gone = [&] {
        // Looked up anew each time, since waiting releases the lock and the entry may be erased
        // meanwhile; a reference kept across the wait could dangle.
        const auto found = q.byTicket.find(ticketDigest);
        return found == q.byTicket.end() || found->second.serial != serial;
    };
    const auto ready = [&] {
        if (gone())
            return true;
        const PushQueue &queue = q.byTicket[ticketDigest];
        return queue.woken || !queue.messages.empty();
    };
    // The poll time is read again at each wake-up: a shorter one set meanwhile ends this poll too.
    const auto start = std::chrono::steady_clock::now();
    // The loop also absorbs wake-ups meant for other tickets, and a queue that already holds a
    // message skips the wait.
    while (!ready() && std::chrono::steady_clock::now() < start + q.pollTime)
        q.changed.wait_until(lock, start + q.pollTime);
    // Tested before the lookup below, which would otherwise create a fresh queue for a closed
    // ticket.
    closed = gone();
    json messages = json::array();
    if (closed)
        return messages;
    PushQueue &queue = q.byTicket[ticketDigest];
    // Cleared only when a poll returns, so a wake-up sent between two polls ends the next one, and
    // just that one.
    queue.woken = false;
    for (json &message : queue.messages)
        messages.push_back(std::move(message));
    queue.messages.clear();
    return messages;
}

void WakePushPoll(const std::string &ticketDigest)
{
    PushQueues &q = Queues();
    {
        std::lock_guard lock(q.lock);
        const auto found = q.byTicket.find(ticketDigest);
        if (found != q.byTicket.end())
            found->second.woken = true;
    }
    q.changed.notify_all();
}

void SetPushPollTime(std::chrono::milliseconds wait)
{
    PushQueues &q = Queues();
    {
        std::lock_guard lock(q.lock);
        q.pollTime = wait;
    }
    q.changed.notify_all();
}

void ResetPushQueues()
{
    PushQueues &q = Queues();
    {
        std::lock_guard lock(q.lock);
        // Running polls find their queue gone and return as closed. The serial counter is not
        // reset, so a queue opened afterwards cannot be mistaken for the old one.
        q.byTicket.clear();
        q.pollTime = kDefaultPollTime;
    }
    q.changed.notify_all();
}

} // namespace syncservice
