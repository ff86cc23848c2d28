// A project's rename and removal at the service, and its members: read (the cached copy or the
// service's), invited, re-roled, removed, and their pictures (PROTOCOL.md, "Project members").

#include "cloud/sync/SyncMembersCache.h"
#include "cloud/sync/SyncProjectsShared.h"

#include <fstream>

namespace {

using korvanesync::JsonText;
using nlohmann::json;

// The host's uuid and name of the project.
std::pair<std::string, std::string> ProjectIdentity(struct_qcx_data *data, void *project)
{
    struct_qcx_project_record record{};
    for (struct_qcx_string **text : {&record.owner_user_uuid, &record.owner_korvane_id, &record.project_uuid,
                                     &record.name, &record.role})
        *text = qcx_string_new();
    korvanesync::ProjectTable().get_obj_project_by_ptr(data, project, &record);
    std::pair<std::string, std::string> identity{qcx_string_get(record.project_uuid),
                                                 qcx_string_get(record.name)};
    for (struct_qcx_string *text :
         {record.owner_user_uuid, record.owner_korvane_id, record.project_uuid, record.name, record.role})
        qcx_string_free(text);
    return identity;
}

int ChangeProject(struct_qcx_data *data, void *project, bool removing)
{
    if (!data || !project)
        return QCX_FAILED;
    if (!korvanesync::ProjectTable().get_obj_project_by_ptr)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    const auto [uuid, name] = ProjectIdentity(data, project);
    if (uuid.empty()) {
        // Never sent: only this computer has it.
        if (!removing)
            return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
        const bool gone = korvanesync::ProjectTable().remove_obj_project &&
                          korvanesync::ProjectTable().remove_obj_project(data, project) == QCX_OK;
        return korvanesync::Finish(data, gone ? QCX_OK : QCX_FAILED, gone ? QCX_ERR_NONE : QCX_ERR_FAILED);
    }
    json body{{"proj_id", uuid}};
    if (!removing)
        body["name"] = name;
    const int result =
        korvanesync::Call(data, removing ? "/v1/projects/delete" : "/v1/projects/rename", body, true);
    if (result == QCX_OK && removing)
        korvanesync::DropHostProject(data, uuid);
    return result == QCX_OK ? korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE) : result;
}

// *out holds the text when it is JSON; else the call fails as a bad answer.
int HandOut(struct_qcx_data *data, const std::string &text, struct_qcx_json **out)
{
    struct_qcx_json *json = qcx_json_new();
    if (qcx_json_set_string(json, text.c_str()) != QCX_OK) {
        qcx_json_free(json);
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    }
    *out = json;
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

// The members the service listed, each with the path its picture has (or will have) here.
std::optional<json> WithPicturePaths(struct_qcx_data *data, const std::string &answer,
                                     std::vector<std::string> &missing)
{
    json list = json::parse(answer, nullptr, false);
    if (!list.is_object() || !list.value("project_members", json()).is_array())
        return std::nullopt;
    for (json &member : list["project_members"]) {
        if (!member.is_object())
            return std::nullopt;
        const std::string id = JsonText(member, "user_id");
        const std::string path =
            member.value("has_avatar", false) ? korvanesync::AvatarPath(data, id) : std::string();
        member.erase("has_avatar");
        member["avatar_local_path"] = path;
        if (!path.empty() && !std::ifstream(path))
            missing.push_back(id);
    }
    return list;
}

int ReadMembers(struct_qcx_data *data, const std::string &project, struct_qcx_json **out, void *requester)
{
    std::string answer;
    const int result = korvanesync::Call(data, "/v1/projects/members", {{"proj_id", project}}, true, &answer);
    if (result != QCX_OK)
        return result;
    std::vector<std::string> missing;
    const std::optional<json> list = WithPicturePaths(data, answer, missing);
    if (!list)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    const std::string text = list->dump();
    korvanesync::KeepMemberList(data, project, text);
    if (!missing.empty())
        if (const auto download = korvanesync::AuthTable().download_user_avatars_in_json_async)
            download(data, json{{"user_ids", missing}}.dump().c_str(), requester);
    return HandOut(data, text, out);
}

// One member change: the JSON the caller wrote goes up as it stands, with the project named.
int ChangeMembers(struct_qcx_data *data, const char *path, const std::string &project, const char *text,
                  struct_qcx_json **out, json (*shape)(const json &))
{
    json body = json::parse(text, nullptr, false);
    if (!body.is_object())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    body = shape(body);
    body["proj_id"] = project;
    std::string answer;
    const int result = korvanesync::Call(data, path, body, true, &answer);
    if (result != QCX_OK)
        return result;
    return HandOut(data, answer, out);
}

json AsIs(const json &body)
{
    return body;
}

// The window writes [{"email"}, ...]; the service takes the addresses as a list.
json AsInvitation(const json &body)
{
    json emails = json::array();
    for (const json &entry : body.value("project_members", json::array()))
        if (entry.is_object())
            emails.push_back(entry.value("email", json()));
    return json{{"emails", emails}, {"role", body.value("role", json())}};
}

bool Ready(struct_qcx_data *data, const char *project, const char *text, struct_qcx_json **out)
{
    if (out)
        *out = nullptr;
    if (!data)
        return false;
    if (!project || !*project || !text || !out) {
        korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
        return false;
    }
    return true;
}

} // namespace

int qcx_sync_update_obj_project_to_sync(struct_qcx_data *data, void *project, const char *)
{
    return ChangeProject(data, project, false);
}

int qcx_sync_remove_obj_project_from_sync(struct_qcx_data *data, void *project)
{
    return ChangeProject(data, project, true);
}

int qcx_get_cached_project_members_json(struct_qcx_data *data, const char *project_uuid,
                                        struct_qcx_json **out)
{
    if (!Ready(data, project_uuid, "", out))
        return QCX_FAILED;
    const std::optional<std::string> kept = korvanesync::KeptMemberList(data, project_uuid);
    if (!kept)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    return HandOut(data, *kept, out);
}

int qcx_sync_get_project_members_json(struct_qcx_data *data, const char *project_uuid, struct_qcx_json **out,
                                      void *avatar_requester)
{
    if (!Ready(data, project_uuid, "", out))
        return QCX_FAILED;
    return ReadMembers(data, project_uuid, out, avatar_requester);
}

int qcx_sync_add_obj_project_members_to_sync(struct_qcx_data *data, const char *project_uuid,
                                             const char *json, struct_qcx_json **out, void *)
{
    if (!Ready(data, project_uuid, json, out))
        return QCX_FAILED;
    return ChangeMembers(data, "/v1/projects/members/add", project_uuid, json, out, AsInvitation);
}

int qcx_sync_update_obj_project_members_to_sync(struct_qcx_data *data, const char *project_uuid,
                                                const char *json, struct_qcx_json **out)
{
    if (!Ready(data, project_uuid, json, out))
        return QCX_FAILED;
    return ChangeMembers(data, "/v1/projects/members/update", project_uuid, json, out, AsIs);
}

int qcx_sync_remove_obj_project_members_from_sync(struct_qcx_data *data, const char *project_uuid,
                                                  const char *json, struct_qcx_json **out)
{
    if (!Ready(data, project_uuid, json, out))
        return QCX_FAILED;
    const int result = ChangeMembers(data, "/v1/projects/members/remove", project_uuid, json, out, AsIs);
    if (result != QCX_OK)
        return result;
    // Leaving: the project is no longer this user's.
    const std::string self = korvanesync::SignedInUuid(data);
    for (const nlohmann::json &entry :
         nlohmann::json::parse(json, nullptr, false).value("project_members", nlohmann::json::array()))
        if (entry.is_object() && !self.empty() && JsonText(entry, "user_id") == self) {
            korvanesync::ForgetMemberList(data, project_uuid);
            korvanesync::DropHostProject(data, project_uuid);
        }
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

void qcx_get_cached_project_members_json_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

void qcx_sync_get_project_members_json_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

void qcx_sync_add_obj_project_members_to_sync_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

void qcx_sync_update_obj_project_members_to_sync_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

void qcx_sync_remove_obj_project_members_from_sync_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}
