#pragma once

// Who belongs to a cloud project of the sync service and what each role may do there: the owner
// renames and removes the project; owner and admins invite (registered addresses join at once, the
// others are kept as invitations and nothing is mailed), change roles and remove members; anyone but
// the owner may leave. Nobody becomes owner, and the owner is never re-roled or removed. Also the
// account ids and pictures of the people the signed-in account shares a project with.

#include "standins/sync/SyncProjects.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace syncservice {

struct Person
{
    std::string uuid, name, firstName, lastName;
    bool hasAvatar = false;
};

// The service's accounts as the member calls look them up.
struct Directory
{
    std::function<std::optional<Person>(const std::string &uuid)> byUuid;
    std::function<std::optional<Person>(const std::string &name)> byName;
    std::function<std::string(const std::string &uuid)> avatarHex; // "" for none
};

// The most addresses one invitation may name.
constexpr size_t kMaxInvitedAddresses = 20;

// Whether the path is one of the calls MemberCall answers.
bool IsMemberCall(const std::string &path);
// One of those calls for the signed-in account: the status and body to answer.
std::pair<int, nlohmann::json> MemberCall(ProjectStore &store, const Directory &directory,
                                          const std::string &path, const Member &member,
                                          const nlohmann::json &body);
// The invitations kept for addresses without an account: {"invitations": [{"proj_id", "email", "role"}]}.
nlohmann::json RecordedInvitations(ProjectStore &store);
// The address as invitations keep it (spaces and tabs trimmed, lower case), "" when it is no address.
std::string NormalisedAddress(const std::string &text);

} // namespace syncservice
