#pragma once

// The pushed messages of the sync service: one queue per live ticket, filled when another member
// changes a project the ticket's account belongs to, and emptied by that ticket's long poll.

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace syncservice {

// Queues the message for every live ticket of the project's members (members: account uuid -> role)
// but the one who made the change (changerUuid; "" queues it for all of them).
void EnqueuePushForProject(const nlohmann::json &members, const std::string &changerUuid,
                           const nlohmann::json &message);
// The same for accounts named one by one (a member who was just taken out of the project).
void EnqueuePushForAccount(const std::string &accountUuid, const nlohmann::json &message);

// A ticket's queue lives from its sign-in (or its first poll) until the ticket ends.
void OpenPushQueue(const std::string &accountUuid, const std::string &ticketDigest);
void ClosePushQueue(const std::string &ticketDigest);
void ClosePushQueuesOf(const std::string &accountUuid);

// Waits up to the service's poll time for the ticket's queue to hold a message and takes them all;
// empty after the wait, after a wake-up, or at once when the queue was closed (closed set then).
nlohmann::json WaitForPushes(const std::string &accountUuid, const std::string &ticketDigest, bool &closed);
// Ends the ticket's running poll (or its next one) with an empty answer.
void WakePushPoll(const std::string &ticketDigest);

// How long a poll waits when nothing comes (test control shortens it).
void SetPushPollTime(std::chrono::milliseconds wait);
// Forgets every queue and restores the poll time.
void ResetPushQueues();

} // namespace syncservice
