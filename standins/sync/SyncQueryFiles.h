#pragma once

// The saved-query files of the sync service: per project, connection, database and schema, each file's
// bytes, digest, version and who made and last changed it when, and the names removed (tombstones).
// Kept in a folder of the data folder beside the projects, one small JSON file per file name, so that a
// change rewrites only its own.

#include "standins/sync/SyncActivity.h"

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

namespace syncservice {

struct FileAuthor
{
    std::string uuid, name, firstName, lastName; // name: the account id, its e-mail address
};

class QueryFileStore
{
public:
    // access answers 0 when the member may use that connection of the project, else the status to
    // refuse with (403 not a member, 404 no such connection).
    using Access = std::function<int(const std::string &project, const std::string &memberUuid,
                                     const std::string &connection)>;
    // record hears each change of a file: the project, who made it, the activity and the message the
    // project's other members are to hear.
    using Record = std::function<void(const std::string &project, const FileAuthor &member, ActivityKind kind,
                                      const ActivityObject &object, const nlohmann::json &message)>;
    QueryFileStore(std::string folder, Access access, Record record);
    // One call under /v1/queries/ for the signed-in member: the status and body to answer.
    std::pair<int, nlohmann::json> call(const std::string &path, const FileAuthor &member,
                                        const nlohmann::json &body);
    void reset();
    // Test control: uploads, renames and removals of files of that name are answered with the status
    // and error key, in every container; status 0 lifts it.
    void refuseFile(const std::string &name, int status, const std::string &error);
    // The query files and the model files kept in those projects.
    std::pair<int64_t, int64_t> filesIn(const std::set<std::string> &projects);
    // Whether the service accepts the text as a file name: not empty, at most 255 bytes, no control
    // character, no "/" or "\", not "." or "..".
    static bool acceptableName(const std::string &name);

private:
    std::pair<int, nlohmann::json> upload(nlohmann::json &container, const FileAuthor &member,
                                          const nlohmann::json &body);
    std::pair<int, nlohmann::json> rename(nlohmann::json &container, const FileAuthor &member,
                                          const nlohmann::json &body);
    // Writes the entry of one name of one container as it now stands (or removes it).
    void save(const std::string &container, const std::string &name);
    std::string m_folder;
    Access m_access;
    Record m_record;
    std::mutex m_lock;
    nlohmann::json m_containers; // container key -> {"files": {name: file}, "deleted": {name: version}}
    std::map<std::string, std::pair<int, std::string>> m_refusedFiles; // name -> status, error key
};

} // namespace syncservice
