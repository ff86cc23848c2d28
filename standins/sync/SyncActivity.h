#pragma once

// The activities of a project: one entry per change a member makes (a connection, query or model
// added, changed, renamed or removed, a member joining or leaving), kept in the project oldest
// first. Each entry is a line template with tags and the tag objects the client shows, the time in
// milliseconds, the acting member's uuid and the object's id; pages are read newest first by time.

#include <cstddef>
#include <cstdint>
#include <map>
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

// The projects' activities on disk, apart from the projects' own file: a folder per project and a
// small JSON file per entry, so that a change writes its own entry and not every one before it.
class ActivityFiles
{
public:
    explicit ActivityFiles(std::string folder);
    // Gives each project (proj_id -> project) its stored entries. A project whose entries are still
    // in the projects' file (more of them than here) keeps those; the next save writes them here.
    void load(nlohmann::json &projects);
    // Writes the entries added since the load or the last save, and drops the folders of projects
    // that are gone.
    void save(const nlohmann::json &projects);
    void reset();

private:
    std::string folderOf(const std::string &project) const;
    std::string m_folder;
    std::map<std::string, size_t> m_saved; // proj_id -> how many of its entries (the first) are on disk
};

} // namespace syncservice
