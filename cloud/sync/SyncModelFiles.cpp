// Model files: their names and the sync of a list of them across projects (PROTOCOL.md, "Model files").

#include "cloud/sync/SyncModelFiles.h"

#include "cloud/sync/SyncExchange.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace korvanesync {

namespace {

struct ModelType
{
    const char *name, *extension;
};

// By subtype.
constexpr ModelType kModelTypes[] = {{"physical", ".kdm"}, {"logical", ".kdml"}, {"conceptual", ".kdmc"}};

bool EndsWith(const std::string &text, const std::string &end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int32_t ModelSubtypeOfTypeName(const std::string &typeName)
{
    for (int32_t i = 0; i < int32_t(std::size(kModelTypes)); ++i)
        if (typeName == kModelTypes[i].name)
            return i;
    return -1;
}

std::string ModelFileName(const std::string &base, const std::string &typeName)
{
    const int32_t subtype = ModelSubtypeOfTypeName(typeName);
    return subtype < 0 || base.empty() ? std::string() : base + kModelTypes[subtype].extension;
}

std::string ModelTypeOfFileName(const std::string &fileName)
{
    for (const ModelType &type : kModelTypes)
        if (EndsWith(fileName, type.extension))
            return type.name;
    return std::string();
}

bool AcceptableModelFileName(const std::string &fileName)
{
    if (ModelTypeOfFileName(fileName).empty() || fileName.size() > 255 || fileName.front() == '.')
        return false;
    return std::none_of(fileName.begin(), fileName.end(),
                        [](char c) { return (unsigned char)c < 0x20 || c == 0x7f || c == '/' || c == '\\'; });
}

} // namespace korvanesync

int qcx_sync_models_in_json(struct_qcx_data *data, const char *models_json, int32_t *client_side_changed_out)
{
    using nlohmann::json;
    if (client_side_changed_out)
        *client_side_changed_out = 0;
    if (!data)
        return QCX_FAILED;
    const json listed = json::parse(models_json ? models_json : "", nullptr, false);
    if (!listed.is_object() || !listed.value("files", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    // Per project, in the order the projects first come.
    std::vector<std::string> order;
    std::map<std::string, std::vector<korvanesync::ModelFile>> projects;
    for (const json &entry : listed["files"]) {
        if (!entry.is_object() || entry.value("file_type", std::string()) != "model")
            continue;
        const std::string project = entry.value("proj_id", std::string());
        const std::string name = korvanesync::ModelFileName(entry.value("file_name", std::string()),
                                                            entry.value("subtype", std::string()));
        if (project.empty() || !korvanesync::AcceptableModelFileName(name))
            continue;
        if (!projects.count(project))
            order.push_back(project);
        projects[project].push_back({name, entry.value("local_path", std::string())});
    }
    std::lock_guard lock(data->state->fileLock);
    int failed = QCX_OK;
    bool changed = false;
    for (const std::string &project : order) {
        bool changedHere = false;
        const int result = korvanesync::SyncNamedModelFiles(data, project, projects[project], changedHere);
        changed = changed || changedHere;
        if (result != QCX_OK && failed == QCX_OK)
            failed = result;
    }
    if (client_side_changed_out)
        *client_side_changed_out = changed ? 1 : 0;
    return failed == QCX_OK ? korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE) : failed;
}
