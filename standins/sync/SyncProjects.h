#pragma once

// The cloud projects of the sync service and the connections kept in them: who owns and belongs to a
// project, each connection's JSON object with its hash, who changed it last and when, and the
// removed ones (tombstones). Kept in one JSON file of the data folder, rewritten on each change of
// them; their activities, which grow with every change, in an "activities" folder beside it.

#include "standins/sync/SyncActivity.h"

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

namespace syncservice {

struct Member
{
    std::string uuid, name;  // the account's uuid and its account id
    std::string displayName; // first and last name, as activities show the member
};

class ProjectStore
{
public:
    explicit ProjectStore(std::string file);
    // One call under /v1/projects/ or /v1/connections/ for the signed-in member: the status and body to
    // answer. A project the account is no member of answers 403 whether or not it exists.
    std::pair<int, nlohmann::json> call(const std::string &path, const Member &member,
                                        const nlohmann::json &body);
    // A change as another member makes it (test control): {"proj_id", "conn_id", "json"?, "conn_name"?,
    // "delete"?, "modifier"?}.
    std::pair<int, nlohmann::json> changeAsOtherMember(const nlohmann::json &body);
    // A project as its owner made or changed it elsewhere (test control): a new one without "proj_id",
    // else that one renamed and its members replaced (the owner stays). members: uuid -> role. Answers
    // {"proj_id"}.
    std::pair<int, nlohmann::json> putAsOwner(const nlohmann::json &body, const Member &owner,
                                              const nlohmann::json &members);
    // A change the member made to something the project holds besides its connections: its activity is
    // recorded and the message queued for the other members.
    void recordChange(const std::string &project, const Member &actor, ActivityKind kind,
                      const ActivityObject &object, const nlohmann::json &message);
    void reset();
    // Runs the work on every stored project (proj_id -> project) under the lock; saved when it says
    // it changed something.
    using Change = std::function<std::pair<int, nlohmann::json>(nlohmann::json &projects, bool &changed)>;
    std::pair<int, nlohmann::json> change(const Change &work);
    // The projects the account owns, and the connections they hold: what its quota counts.
    std::pair<std::set<std::string>, int64_t> ownedBy(const std::string &ownerUuid);
    // 0 when the member may use the connection of the project, else 403 (no member) or 404 (no such
    // connection).
    int connectionAccess(const std::string &project, const std::string &memberUuid,
                         const std::string &connection);

private:
    std::pair<int, nlohmann::json> upload(nlohmann::json &project, const Member &member,
                                          const nlohmann::json &body);
    void save();
    std::string m_file;
    ActivityFiles m_activities;
    std::mutex m_lock;
    nlohmann::json m_projects; // proj_id -> project, with its "activities"
};

} // namespace syncservice
