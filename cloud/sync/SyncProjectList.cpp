// The user's project list kept in step with the service through the host's project table: projects new
// there are added, changed ones updated, ones the user is no longer in removed with their connections.

#include "cloud/sync/SyncMembersCache.h"
#include "cloud/sync/SyncProjectsShared.h"

#include <vector>

namespace {

using nlohmann::json;

std::string ProjectText(const json &object, const char *key)
{
    return korvanesync::JsonText(object, key);
}

// The service's project as the host's record; the texts are freed with it.
class ProjectRecord
{
public:
    explicit ProjectRecord(const json &project)
    {
        m_value.owner_user_uuid = korvanesync::NewString(ProjectText(project, "user_id").c_str());
        m_value.owner_korvane_id = korvanesync::NewString(ProjectText(project, "korvane_id").c_str());
        m_value.project_uuid = korvanesync::NewString(ProjectText(project, "proj_id").c_str());
        m_value.name = korvanesync::NewString(ProjectText(project, "proj_name").c_str());
        m_value.role = korvanesync::NewString(ProjectText(project, "proj_role").c_str());
        const json count = project.value("proj_members_count", json());
        m_value.members_count = count.is_number_integer() ? count.get<int32_t>() : 0;
    }
    ~ProjectRecord()
    {
        for (struct_qcx_string *text : {m_value.owner_user_uuid, m_value.owner_korvane_id,
                                        m_value.project_uuid, m_value.name, m_value.role})
            korvanesync::FreeString(text);
    }
    ProjectRecord(const ProjectRecord &) = delete;
    ProjectRecord &operator=(const ProjectRecord &) = delete;
    struct_qcx_project_record *get() { return &m_value; }

private:
    struct_qcx_project_record m_value{};
};

bool SameAsHost(const json &remote, const json &local)
{
    for (const char *key : {"proj_name", "proj_role", "user_id", "korvane_id"})
        if (ProjectText(remote, key) != ProjectText(local, key))
            return false;
    return remote.value("proj_members_count", json()) == local.value("proj_members_count", json());
}

} // namespace

namespace korvanesync {

// The host's projects that a handle names.
std::vector<LocalProject> HostProjects(struct_qcx_data *data)
{
    std::vector<LocalProject> list;
    struct_qcx_json *out = qcx_json_new();
    korvanesync::ProjectTable().get_obj_projects_json(data, out);
    const json parsed = json::parse(qcx_json_get_string(out), nullptr, false);
    qcx_json_free(out);
    if (!parsed.is_object() || !parsed.value("projects", json()).is_array())
        return list;
    for (const json &entry : parsed["projects"])
        if (entry.is_object() && entry.value("client_obj", json()).is_number_unsigned())
            list.push_back({reinterpret_cast<void *>(entry["client_obj"].get<uint64_t>()), entry});
    return list;
}

// The host's connections of the project leave with it.
bool RemoveProjectConnections(struct_qcx_data *data, const std::string &project)
{
    const qcx_callback_client_connection &c = korvanesync::ConnectionTable();
    if (!c.get_obj_connections_json || !c.remove_obj_connection)
        return false;
    struct_qcx_json *out = qcx_json_new();
    c.get_obj_connections_json(data, out);
    const json parsed = json::parse(qcx_json_get_string(out), nullptr, false);
    qcx_json_free(out);
    bool removed = false;
    if (parsed.is_object() && parsed.value("connections", json()).is_array())
        for (const json &entry : parsed["connections"])
            if (entry.is_object() && korvanesync::JsonText(entry, "proj_id") == project &&
                entry.value("client_obj", json()).is_number_unsigned())
                removed |= c.remove_obj_connection(
                               data, reinterpret_cast<void *>(entry["client_obj"].get<uint64_t>())) == QCX_OK;
    return removed;
}

bool DropHostProject(struct_qcx_data *data, const std::string &project)
{
    if (!ProjectTable().get_obj_projects_json)
        return false;
    for (const LocalProject &local : HostProjects(data))
        if (JsonText(local.entry, "proj_id") == project) {
            RemoveProjectConnections(data, project);
            return ProjectTable().remove_obj_project &&
                   ProjectTable().remove_obj_project(data, local.handle) == QCX_OK;
        }
    return false;
}

std::string JsonText(const json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace korvanesync

namespace {

using korvanesync::HostProjects;
using korvanesync::LocalProject;
using korvanesync::RemoveProjectConnections;

int SyncProjectList(struct_qcx_data *data, bool &changed)
{
    const qcx_callback_client_project &p = korvanesync::ProjectTable();
    if (!p.get_obj_projects_json || !p.add_obj_project || !p.update_obj_project || !p.remove_obj_project)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    std::string answer;
    const int result = korvanesync::Call(data, "/v1/projects/list", json::object(), true, &answer);
    if (result != QCX_OK)
        return result;
    const json reply = json::parse(answer, nullptr, false);
    if (!reply.is_object() || !reply.value("projects", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    std::vector<LocalProject> local = HostProjects(data);
    std::vector<bool> listed(local.size(), false);
    for (const json &remote : reply["projects"]) {
        const std::string id = ProjectText(remote, "proj_id");
        if (!remote.is_object() || id.empty())
            continue;
        size_t at = 0;
        while (at < local.size() && ProjectText(local[at].entry, "proj_id") != id)
            ++at;
        ProjectRecord record(remote);
        if (at == local.size()) {
            void *added = nullptr, *existing = nullptr;
            changed |= p.add_obj_project(data, record.get(), &added, &existing) == QCX_OK;
            continue;
        }
        listed[at] = true;
        if (!SameAsHost(remote, local[at].entry))
            changed |= p.update_obj_project(data, local[at].handle, record.get()) == QCX_OK;
    }
    // A project with a uuid the service no longer lists is one the user left or lost; one without a uuid
    // has not been sent yet and stays.
    for (size_t at = 0; at < local.size(); ++at) {
        const std::string id = ProjectText(local[at].entry, "proj_id");
        if (listed[at] || id.empty())
            continue;
        changed |= RemoveProjectConnections(data, id);
        changed |= p.remove_obj_project(data, local[at].handle) == QCX_OK;
    }
    if (korvanesync::UserActionTable().finish_up_projects)
        korvanesync::UserActionTable().finish_up_projects(data);
    korvanesync::RefreshAccountIds(data);
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

} // namespace

int qcx_sync_project(struct_qcx_data *data, int32_t *client_side_changed_out)
{
    bool changed = false;
    const int result = data ? SyncProjectList(data, changed) : QCX_FAILED;
    if (client_side_changed_out)
        *client_side_changed_out = changed ? 1 : 0;
    return result;
}
