#pragma once

// The activities of a project: one entry per change a member makes (a connection, query or model
// added, changed, renamed or removed, a member joining or leaving), kept in the project oldest
// first. Each entry is a line template with tags and the tag objects the client shows, the time in
// milliseconds, the acting member's uuid and the object's id; pages are read newest first by time.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace syncservice {

struct Member;

enum class ActivityKind { Created, Added, Changed, Renamed, Removed, Joined, Left };

// The thing a change concerns: its kind ("connection", "query", "model"; "" for the project itself),
// id and name, the name it had before a rename, and the link parameters beside "action".
struct ActivityObject
{
    std::string kind, id, name, oldName;
    nlohmann::json param = nlohmann::json::object();
};

// The name activities show for a member: first and last name, either alone when the other is empty.
std::string DisplayName(const std::string &firstName, const std::string &lastName);

// Appends the entry to project["activities"]; times are unique and rising within a project.
void RecordActivity(nlohmann::json &project, const Member &actor, ActivityKind kind,
                    const ActivityObject &object = {});

constexpr size_t kActivityPageSize = 20;

// A page of the project's entries (of one object's when objectId is not empty), newest first: all,
// those older than time or those newer than time; {"activities", "newest_timestamp",
// "oldest_timestamp"}, the times 0 for an empty page.
nlohmann::json ActivityPage(const nlohmann::json &project, const std::string &objectId, bool older,
                            bool newer, int64_t time, size_t limit = kActivityPageSize);

} // namespace syncservice
