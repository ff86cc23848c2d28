#pragma once

// The model files of the sync service: one project's files, kept by the saved-file store beside the
// saved queries. A model file belongs to the project alone (no connection), is named by its file name
// with its extension and keeps the model type it was sent with.

#include "standins/sync/SyncActivity.h"

#include <nlohmann/json.hpp>
#include <string>

namespace syncservice {

// Whether the call is one of "/v1/models/".
bool IsModelFileCall(const std::string &path);
// The model types a client may send as "subtype".
bool AcceptableModelType(const std::string &type);
// The file as an activity names it, and what the project's other members' clients hear of a change.
ActivityObject ModelObject(const nlohmann::json &body, const std::string &name, const std::string &oldName);
nlohmann::json ModelMessage(const nlohmann::json &body);

} // namespace syncservice
