// The member lists and account ids kept per signed-in user, and the members' pictures downloaded into
// the host's temporary folder.

#include "cloud/sync/SyncMembersCache.h"

#include "cloud/sync/SyncExchange.h"
#include "cloud/sync/SyncProjectsShared.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

constexpr int kAccountIdPage = 500;
constexpr int kMaxAccountIdPages = 100;

// The kept lists, emptied first when another user signed in meanwhile. Called with the lock held.
qcx_data_private &CacheOfUser(struct_qcx_data *data, const std::string &user)
{
    qcx_data_private &state = *data->state;
    if (state.cacheUser != user) {
        state.cacheUser = user;
        state.memberLists.clear();
        state.accountIds.clear();
    }
    return state;
}

} // namespace

namespace korvanesync {

std::string SignedInUuid(struct_qcx_data *data)
{
    std::lock_guard lock(data->state->lock);
    return data->user_info ? qcx_string_get(data->user_info->user_uuid) : std::string();
}

void KeepMemberList(struct_qcx_data *data, const std::string &project, const std::string &json)
{
    const std::string user = SignedInUuid(data);
    std::lock_guard lock(data->state->lock);
    CacheOfUser(data, user).memberLists[project] = json;
}

std::optional<std::string> KeptMemberList(struct_qcx_data *data, const std::string &project)
{
    const std::string user = SignedInUuid(data);
    std::lock_guard lock(data->state->lock);
    const auto &lists = CacheOfUser(data, user).memberLists;
    const auto found = lists.find(project);
    return user.empty() || found == lists.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void ForgetMemberList(struct_qcx_data *data, const std::string &project)
{
    const std::string user = SignedInUuid(data);
    std::lock_guard lock(data->state->lock);
    CacheOfUser(data, user).memberLists.erase(project);
}

void KeepAccountIds(struct_qcx_data *data, std::vector<std::pair<std::string, std::string>> ids)
{
    const std::string user = SignedInUuid(data);
    std::lock_guard lock(data->state->lock);
    CacheOfUser(data, user).accountIds = std::move(ids);
}

std::vector<std::pair<std::string, std::string>> KeptAccountIds(struct_qcx_data *data)
{
    const std::string user = SignedInUuid(data);
    std::lock_guard lock(data->state->lock);
    return user.empty() ? std::vector<std::pair<std::string, std::string>>()
                        : CacheOfUser(data, user).accountIds;
}

void RefreshAccountIds(struct_qcx_data *data)
{
    std::vector<std::pair<std::string, std::string>> ids;
    for (int page = 0; page < kMaxAccountIdPages; ++page) {
        std::string answer;
        if (Call(data, "/v1/account/korvane_ids", {{"start", ids.size()}, {"limit", kAccountIdPage}}, true,
                 &answer) != QCX_OK)
            return;
        const json reply = json::parse(answer, nullptr, false);
        if (!reply.is_object() || !reply.value("korvane_ids", json()).is_array())
            return;
        for (const json &entry : reply["korvane_ids"])
            if (entry.is_object() && !JsonText(entry, "korvane_id").empty())
                ids.emplace_back(JsonText(entry, "korvane_id"),
                                 entry.value("has_avatar", false)
                                     ? AvatarPath(data, JsonText(entry, "user_id"))
                                     : std::string());
        if (reply["korvane_ids"].empty() || ids.size() >= reply.value("total", size_t{0}))
            break;
    }
    std::sort(ids.begin(), ids.end());
    KeepAccountIds(data, std::move(ids));
}

std::string AvatarPath(struct_qcx_data *, const std::string &userId)
{
    // The id names a file: only a uuid's letters.
    if (userId.empty() || userId.size() > 64 ||
        userId.find_first_not_of("0123456789abcdefABCDEF-") != std::string::npos ||
        !SystemTable().get_file_temp_directory)
        return {};
    struct_qcx_string *folder = qcx_string_new();
    SystemTable().get_file_temp_directory(folder);
    const std::string base = qcx_string_get(folder);
    qcx_string_free(folder);
    return base.empty() ? std::string() : base + "/avatars/" + userId + ".img";
}

} // namespace korvanesync

int qcx_user_info_download_user_avatars_in_json(struct_qcx_data *data, const char *text,
                                                struct_qcx_json **out, void **)
{
    if (out)
        *out = nullptr;
    if (!data)
        return QCX_FAILED;
    const json wanted = json::parse(text ? text : "", nullptr, false);
    if (!out || !wanted.is_object() || !wanted.value("user_ids", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    std::string answer;
    const int result =
        korvanesync::Call(data, "/v1/projects/avatars", {{"user_ids", wanted["user_ids"]}}, true, &answer);
    if (result != QCX_OK)
        return result;
    const json reply = json::parse(answer, nullptr, false);
    if (!reply.is_object() || !reply.value("avatars", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    json saved = json::array();
    for (const json &entry : reply["avatars"]) {
        const std::string id = entry.is_object() ? korvanesync::JsonText(entry, "user_id") : std::string();
        const std::string path = korvanesync::AvatarPath(data, id);
        std::vector<unsigned char> bytes;
        if (path.empty() || !korvanesync::BytesOfHex(korvanesync::JsonText(entry, "avatar"), bytes) ||
            bytes.empty())
            continue;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size())))
            saved.push_back({{"user_id", id}, {"avatar_local_path", path}});
    }
    struct_qcx_json *handle = qcx_json_new();
    qcx_json_set_string(handle, json{{"avatars", saved}}.dump().c_str());
    *out = handle;
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

void qcx_user_info_download_user_avatars_in_json_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}
