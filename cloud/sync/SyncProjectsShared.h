// The host's projects as the project calls of the library read and drop them.
#pragma once

#include "cloud/sync/SyncExchange.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace korvanesync {

struct LocalProject
{
    void *handle = nullptr;
    nlohmann::json entry;
};

// The host's projects that a handle names.
std::vector<LocalProject> HostProjects(struct_qcx_data *data);
// The host's connections of the project leave with it; whether one did.
bool RemoveProjectConnections(struct_qcx_data *data, const std::string &project);
// The host's project of that uuid leaves this computer with its connections; whether it was there.
bool DropHostProject(struct_qcx_data *data, const std::string &project);
// The text under the key, "" when there is none.
std::string JsonText(const nlohmann::json &object, const char *key);

} // namespace korvanesync
