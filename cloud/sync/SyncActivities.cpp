// Activity feeds of projects and objects read from the service (PROTOCOL.md). The acting members'
// pictures come with each page; they are written to the host's temporary folder once per record and
// named in the entries, so the host reads feeds without asking for avatars itself.

#include "cloud/sync/SyncExchange.h"
#include "cloud/sync/SyncFileRecord.h"

#include <fstream>
#include <set>

namespace {

using nlohmann::json;

constexpr const char *kEmptyFeed = R"({"activities": [], "newest_timestamp": 0, "oldest_timestamp": 0})";

struct_qcx_json *NewJson(const std::string &text)
{
    struct_qcx_json *handle = qcx_json_new();
    qcx_json_set_string(handle, text.c_str());
    return handle;
}

void Hand(struct_qcx_json **out, const std::string &text)
{
    if (out)
        *out = NewJson(text);
}

bool SafeUuid(const std::string &uuid)
{
    if (uuid.empty() || uuid.size() > 64)
        return false;
    for (char c : uuid)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

std::string AvatarFolder()
{
    struct_qcx_string *folder = qcx_string_new();
    if (korvanesync::SystemTable().get_file_temp_directory)
        korvanesync::SystemTable().get_file_temp_directory(folder);
    std::string path =
        qcx_string_valid(folder) ? std::string(qcx_string_get(folder)) + "/avatars" : std::string();
    qcx_string_free(folder);
    if (!path.empty() && korvanesync::SystemTable().create_directory)
        korvanesync::SystemTable().create_directory(path.c_str());
    return path;
}

bool WriteHex(const std::string &path, const std::string &hex)
{
    std::vector<unsigned char> bytes;
    if (!korvanesync::BytesOfHex(hex, bytes))
        return false;
    const std::string incoming = path + ".new";
    {
        std::ofstream file(incoming, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file)
            return false;
    }
    return std::rename(incoming.c_str(), path.c_str()) == 0;
}

// Writes the page's pictures and names them in its entries and member details; the page without them.
std::string WithAvatarPaths(json page)
{
    json avatars = page.value("avatars", json::object());
    page.erase("avatars");
    std::map<std::string, std::string> paths; // uuid -> file
    const std::string folder = avatars.is_object() && !avatars.empty() ? AvatarFolder() : std::string();
    for (const auto &[uuid, hex] : avatars.items()) {
        const std::string path = folder + "/" + uuid + ".jpeg";
        if (!folder.empty() && SafeUuid(uuid) && hex.is_string() && WriteHex(path, hex.get<std::string>()))
            paths[uuid] = path;
    }
    for (json &entry : page["activities"]) {
        if (!entry.is_object())
            continue;
        const auto found = paths.find(entry.value("user_id", ""));
        entry["avatar_local_path"] = found != paths.end() ? found->second : std::string();
        for (auto &[name, tag] : entry.items()) {
            if (!tag.is_object() || !tag.value("tag_details", json()).is_array())
                continue;
            for (json &detail : tag["tag_details"]) {
                const auto member =
                    detail.is_object() ? paths.find(detail.value("user_id", "")) : paths.end();
                if (member != paths.end())
                    detail["avatar_local_path"] = member->second;
            }
        }
    }
    return page.dump();
}

// One page from the service, cached under the key unless it is empty (a further page is not the
// feed's newest); the answer's text goes to out in every case.
int ReadPage(struct_qcx_data *data, const std::string &path, json body, const std::string &key,
             struct_qcx_json **out)
{
    std::string answer;
    int result = korvanesync::Call(data, path, std::move(body), true, &answer);
    if (result != QCX_OK) {
        Hand(out, answer.empty() ? std::string() : answer);
        return result;
    }
    json page = json::parse(answer, nullptr, false);
    if (!page.is_object() || !page.value("activities", json()).is_array()) {
        Hand(out, std::string());
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    }
    const std::string text = WithAvatarPaths(std::move(page));
    if (!key.empty()) {
        std::lock_guard lock(data->state->lock);
        data->state->cachedActivities[key] = text;
    }
    Hand(out, text);
    return result;
}

int ReadCached(struct_qcx_data *data, const std::string &key, struct_qcx_json **out)
{
    std::string text;
    {
        std::lock_guard lock(data->state->lock);
        const auto found = data->state->cachedActivities.find(key);
        if (found != data->state->cachedActivities.end())
            text = found->second;
    }
    Hand(out, text.empty() ? kEmptyFeed : text);
    return korvanesync::Finish(data, text.empty() ? QCX_FAILED : QCX_OK,
                               text.empty() ? QCX_ERR_FAILED : QCX_ERR_NONE);
}

json Paging(int32_t older, int32_t newer, int64_t time)
{
    return {{"older", older != 0}, {"newer", newer != 0}, {"timestamp", time}};
}

// The service's id of the object a host file handle names, and its project: the file's connection when
// the handle names no file of it, else the file within its connection, database and schema.
bool ObjectIdentity(struct_qcx_data *data, void *object, std::string &uuid, std::string &project)
{
    const auto lookup = korvanesync::FileTable().get_obj_file_by_ptr;
    if (!object || !lookup)
        return false;
    korvanesync::FileRecord record;
    lookup(data, nullptr, object, &record.value);
    const std::string name = record.text(&struct_qcx_file_record::name);
    uuid = record.text(&struct_qcx_file_record::connection_uuid);
    if (!name.empty())
        uuid += "/" + record.text(&struct_qcx_file_record::catalog_name) + "/" +
                record.text(&struct_qcx_file_record::schema_name) + "/" + name;
    project = record.text(&struct_qcx_file_record::project_uuid);
    return !uuid.empty() && !project.empty();
}

int ObjectPage(struct_qcx_data *data, void *object, json paging, bool newest, struct_qcx_json **out)
{
    std::string uuid, project;
    if (!ObjectIdentity(data, object, uuid, project)) {
        Hand(out, std::string());
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    }
    paging["proj_id"] = project;
    paging["obj_id"] = uuid;
    return ReadPage(data, "/v1/activities/object", std::move(paging),
                    newest ? project + "/" + uuid : std::string(), out);
}

int Refuse(struct_qcx_data *data, struct_qcx_json **out)
{
    Hand(out, std::string());
    return data ? korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED) : QCX_FAILED;
}

} // namespace

int qcx_get_cached_activities_json(struct_qcx_data *data, const char *project_uuid, struct_qcx_json **out)
{
    if (!data || !project_uuid || !*project_uuid)
        return Refuse(data, out);
    return ReadCached(data, project_uuid, out);
}

void qcx_get_cached_activities_json_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

int qcx_sync_get_activities_json(struct_qcx_data *data, const char *project_uuid, int32_t language,
                                 struct_qcx_json **out, void *)
{
    if (!data || !project_uuid || !*project_uuid)
        return Refuse(data, out);
    return ReadPage(data, "/v1/activities/list", {{"proj_id", project_uuid}, {"language", language}},
                    project_uuid, out);
}

void qcx_sync_get_activities_json_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

int qcx_sync_get_more_activities_json(struct_qcx_data *data, const char *project_uuid, int32_t language,
                                      int32_t older, int32_t newer, int64_t time, struct_qcx_json **out,
                                      void *)
{
    if (!data || !project_uuid || !*project_uuid)
        return Refuse(data, out);
    json body = Paging(older, newer, time);
    body["proj_id"] = project_uuid;
    body["language"] = language;
    return ReadPage(data, "/v1/activities/list", std::move(body), std::string(), out);
}

int qcx_get_cached_object_activities_json(struct_qcx_data *data, int32_t, void *, void *object,
                                          struct_qcx_json **out)
{
    std::string uuid, project;
    if (!data || !ObjectIdentity(data, object, uuid, project))
        return Refuse(data, out);
    return ReadCached(data, project + "/" + uuid, out);
}

int qcx_sync_get_object_activities_json(struct_qcx_data *data, int32_t, void *, void *object, void *,
                                        struct_qcx_json **out, void *)
{
    if (!data)
        return Refuse(data, out);
    return ObjectPage(data, object, json::object(), true, out);
}

void qcx_sync_get_object_activities_json_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

int qcx_sync_get_more_object_activities_json(struct_qcx_data *data, int32_t, void *, void *object, void *,
                                             int32_t older, int32_t newer, int64_t time,
                                             struct_qcx_json **out, void *)
{
    if (!data)
        return Refuse(data, out);
    return ObjectPage(data, object, Paging(older, newer, time), false, out);
}
