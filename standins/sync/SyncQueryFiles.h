#pragma once

// The saved-query files of the sync service: per project, connection, database and schema, each file's
// bytes, digest, version and who made and last changed it when, and the names removed (tombstones).
// Kept in one JSON file of the data folder beside the projects, rewritten on each change.

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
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
    QueryFileStore(std::string file, Access access);
    // One call under /v1/queries/ for the signed-in member: the status and body to answer.
    std::pair<int, nlohmann::json> call(const std::string &path, const FileAuthor &member,
                                        const nlohmann::json &body);
    void reset();
    // Whether the service accepts the text as a file name: not empty, at most 255 bytes, no control
    // character, no "/" or "\", not "." or "..".
    static bool acceptableName(const std::string &name);

private:
    std::pair<int, nlohmann::json> upload(nlohmann::json &container, const FileAuthor &member,
                                          const nlohmann::json &body);
    std::pair<int, nlohmann::json> rename(nlohmann::json &container, const FileAuthor &member,
                                          const nlohmann::json &body);
    void save();
    std::string m_file;
    Access m_access;
    std::mutex m_lock;
    nlohmann::json m_containers; // container key -> {"files": {name: file}, "deleted": {name: version}}
};

} // namespace syncservice
