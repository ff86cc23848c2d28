/*
 * Gives a model file call its path test, its accepted types, its activity object and its push
 * message, all computed from the arguments alone; the saved-file store uses them in place of its
 * own query versions once IsModelFileCall accepts the path.
 */
#include "standins/sync/SyncModelFiles.h"

#include <algorithm>

namespace syncservice {

namespace {

std::string BodyText(const nlohmann::json &body, const char *key)
{
    // A missing key and a value that is not a string both read as an empty text.
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

bool IsModelFileCall(const std::string &path)
{
    return path.rfind("/v1/models/", 0) == 0;
}

bool AcceptableModelType(const std::string &type)
{
    static const char *const types[] = {"physical", "logical", "conceptual"};
    return std::any_of(std::begin(types), std::end(types), [&](const char *known) { return type == known; });
}

ActivityObject ModelObject(const nlohmann::json &body, const std::string &name, const std::string &oldName)
{
    return {"model",
            "model/" + name,
            name,
            oldName,
            {{"file_name", name}, {"subtype", BodyText(body, "subtype")}}};
}

nlohmann::json ModelMessage(const nlohmann::json &body)
{
    // The empty connection and file type 1 tell this message apart from a saved query's, which
    // carries 0.
    return {{"kind", "file"}, {"proj_id", BodyText(body, "proj_id")}, {"conn_id", ""}, {"file_type", 1}};
}

} // namespace syncservice
