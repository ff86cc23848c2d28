// Projects and the connections in them, kept in step with the service through the host's project,
// connection and user-action tables (PROTOCOL.md, "Projects and connections").

#include "cloud/sync/SyncExchange.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

namespace {

using korvanesync::ConnectionTable;
using nlohmann::json;

const char *const kConnTypes[] = {"MYSQL", "PGSQL", "ORA", "SQLITE", "MSSQL", "MARIADB"};

std::string ConnTypeName(int32_t type)
{
    return type >= 1 && type <= 6 ? kConnTypes[type - 1] : std::string();
}

int32_t ConnTypeNumber(const std::string &name)
{
    for (int32_t i = 0; i < 6; ++i)
        if (name == kConnTypes[i])
            return i + 1;
    return 0;
}

std::string Text(const json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The host's record of one connection, with its texts.
struct ConnectionRecord
{
    ConnectionRecord()
    {
        for (struct_qcx_string **text : texts())
            *text = qcx_string_new();
    }
    ~ConnectionRecord()
    {
        for (struct_qcx_string **text : texts())
            qcx_string_free(*text);
    }
    ConnectionRecord(const ConnectionRecord &) = delete;
    ConnectionRecord &operator=(const ConnectionRecord &) = delete;
    std::array<struct_qcx_string **, 6> texts()
    {
        return {&value.uuid,       &value.name,        &value.hash,
                &value.local_path, &value.storage_url, &value.project_uuid};
    }
    struct_qcx_connection_record value{};
};

// A file of the host's temporary folder for one connection's JSON, removed with this object.
class TempJsonFile
{
public:
    TempJsonFile()
    {
        struct_qcx_string *folder = qcx_string_new();
        if (korvanesync::SystemTable().get_file_temp_directory)
            korvanesync::SystemTable().get_file_temp_directory(folder);
        std::random_device random;
        if (qcx_string_valid(folder) && korvanesync::SystemTable().create_directory)
            korvanesync::SystemTable().create_directory(qcx_string_get(folder));
        if (qcx_string_valid(folder))
            m_path = std::string(qcx_string_get(folder)) + "/connection-" + std::to_string(random()) +
                     std::to_string(random()) + ".json";
        qcx_string_free(folder);
    }
    ~TempJsonFile()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    TempJsonFile(const TempJsonFile &) = delete;
    TempJsonFile &operator=(const TempJsonFile &) = delete;
    const std::string &path() const { return m_path; }
    bool write(const std::string &text) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out << text;
        return !m_path.empty() && bool(out);
    }
    bool read(std::string &text) const
    {
        std::ifstream in(m_path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !m_path.empty() && bool(in || in.eof());
    }

private:
    std::string m_path;
};

std::string SignedInUser(struct_qcx_data *data)
{
    std::lock_guard lock(data->state->lock);
    return data->user_info ? qcx_string_get(data->user_info->user_uuid) : std::string();
}

void SetText(void (*setter)(struct_qcx_data *, void *, struct_qcx_string *), struct_qcx_data *data,
             void *connection, const std::string &text)
{
    struct_qcx_string *value = korvanesync::NewString(text.c_str());
    if (setter)
        setter(data, connection, value);
    korvanesync::FreeString(value);
}

bool HostTablesThere()
{
    const qcx_callback_client_connection &c = ConnectionTable();
    return c.get_obj_connection_by_ptr && c.gen_obj_connection_json && c.update_obj_connection_uuid &&
           c.update_obj_connection_hash && c.update_obj_connection_sync && c.update_obj_connection_dirty &&
           c.update_obj_connection_project_properties && c.update_obj_connection_lock &&
           c.check_can_sync_and_set_obj_connection_lock && korvanesync::SystemTable().get_file_temp_directory;
}

// The connection's state after the service took it: its uuid, hash and project, synced and clean, and
// committed by the host.
void TellUploaded(struct_qcx_data *data, void *connection, const std::string &id, const std::string &hash,
                  const std::string &project)
{
    const qcx_callback_client_connection &c = ConnectionTable();
    SetText(c.update_obj_connection_uuid, data, connection, id);
    SetText(c.update_obj_connection_hash, data, connection, hash);
    SetText(c.update_obj_connection_project_properties, data, connection, project);
    c.update_obj_connection_sync(data, connection, 1);
    c.update_obj_connection_dirty(data, connection, 0);
    if (c.update_obj_connection_login_user_uuid)
        c.update_obj_connection_login_user_uuid(data, connection, SignedInUser(data).c_str());
    if (korvanesync::UserActionTable().finish_up_connection)
        korvanesync::UserActionTable().finish_up_connection(data, connection);
}

enum class Upload { New, Change };

// Uploads the connection's JSON into the project, as new or as a change from the hash it last saw.
// conflictHash receives the service's hash when another change came in between.
int UploadConnection(struct_qcx_data *data, void *connection, const std::string &project, Upload kind,
                     const std::string &baseHash, std::string *conflictHash = nullptr)
{
    const qcx_callback_client_connection &c = ConnectionTable();
    ConnectionRecord record;
    c.get_obj_connection_by_ptr(data, connection, &record.value);
    TempJsonFile file;
    std::string text;
    if (c.gen_obj_connection_json(data, connection, file.path().c_str()) != QCX_OK || !file.read(text))
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    json body{{"proj_id", project},
              {"conn_id", kind == Upload::Change ? qcx_string_get(record.value.uuid) : ""},
              {"conn_name", qcx_string_get(record.value.name)},
              {"conn_type", ConnTypeName(record.value.server_type)},
              {"json", text},
              {"base_hash", baseHash}};
    std::string answer;
    const int result = korvanesync::Call(data, "/v1/connections/upload", std::move(body), true, &answer);
    const json reply = json::parse(answer, nullptr, false);
    if (result != QCX_OK) {
        if (conflictHash && reply.is_object() && Text(reply, "error") == "conflict")
            *conflictHash = Text(reply, "hash");
        return result;
    }
    if (!reply.is_object() || Text(reply, "conn_id").empty() || Text(reply, "hash").empty())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    TellUploaded(data, connection, Text(reply, "conn_id"), Text(reply, "hash"), project);
    return QCX_OK;
}

// Runs the work on the connection while the host holds it locked for the library; refused when it is
// open.
template <class Work> int WithConnectionLocked(struct_qcx_data *data, void *connection, Work work)
{
    if (!data || !connection)
        return QCX_FAILED;
    if (!HostTablesThere())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    const qcx_callback_client_connection &c = ConnectionTable();
    if (!c.check_can_sync_and_set_obj_connection_lock(data, connection))
        return korvanesync::Finish(data, QCX_REFUSED, QCX_ERR_REFUSED);
    const int result = work();
    c.update_obj_connection_lock(data, connection, 0);
    return result;
}

std::string RecordText(struct_qcx_data *data, void *connection,
                       struct_qcx_string *struct_qcx_connection_record::*field)
{
    ConnectionRecord record;
    ConnectionTable().get_obj_connection_by_ptr(data, connection, &record.value);
    return qcx_string_get(record.value.*field);
}

int DeleteAtService(struct_qcx_data *data, const std::string &project, const std::string &id)
{
    return korvanesync::Call(data, "/v1/connections/delete", json{{"proj_id", project}, {"conn_id", id}},
                             true);
}

// ---- the sync of all connections

struct LocalConnection
{
    void *handle = nullptr;
    std::string id, name, hash, project;
    int32_t type = 0;
    bool dirty = false;
};

std::vector<LocalConnection> ReadConnectionsJson(void (*writer)(struct_qcx_data *, struct_qcx_json *),
                                                 struct_qcx_data *data)
{
    std::vector<LocalConnection> list;
    if (!writer)
        return list;
    struct_qcx_json *out = qcx_json_new();
    writer(data, out);
    const json parsed = json::parse(qcx_json_get_string(out), nullptr, false);
    qcx_json_free(out);
    if (!parsed.is_object() || !parsed.contains("connections") || !parsed["connections"].is_array())
        return list;
    for (const json &entry : parsed["connections"]) {
        if (!entry.is_object() || !entry.contains("client_obj") || !entry["client_obj"].is_number_unsigned())
            continue;
        LocalConnection c;
        c.handle = reinterpret_cast<void *>(entry["client_obj"].get<uint64_t>());
        c.id = Text(entry, "conn_id");
        c.name = Text(entry, "conn_name");
        c.hash = Text(entry, "hash");
        c.project = Text(entry, "proj_id");
        c.type = ConnTypeNumber(Text(entry, "conn_type"));
        c.dirty = entry.value("dirty", false);
        list.push_back(std::move(c));
    }
    return list;
}

class ConnectionSync
{
public:
    explicit ConnectionSync(struct_qcx_data *data) : m_data(data) {}
    int run(bool &changed);
    // Both copies changed: the user's choice is carried out; none leaves both as they are.
    int resolveConflict(const LocalConnection &mine, const json &remote, const std::string &project);
    // The project's connections at the service, the removed ones' uuids in removed.
    int listProject(const std::string &project, json &connections, std::set<std::string> *removed = nullptr);

private:
    int syncProject(const std::string &project, std::vector<LocalConnection> &local);
    // The service's copy into the local connection (or a new one); 0 done.
    int32_t takeServerCopy(const json &remote, const std::string &project, void *connection);
    int32_t askKeepWhich(const LocalConnection &local);

    struct_qcx_data *m_data;
    bool m_changed = false;
};

int32_t ConnectionSync::takeServerCopy(const json &remote, const std::string &project, void *connection)
{
    TempJsonFile file;
    if (!file.write(Text(remote, "json")))
        return QCX_FAILED;
    ConnectionRecord record;
    record.value.server_type = ConnTypeNumber(Text(remote, "conn_type"));
    record.value.sync = 1;
    record.value.dirty = 0;
    qcx_string_set(record.value.uuid, Text(remote, "conn_id").c_str());
    qcx_string_set(record.value.name, Text(remote, "conn_name").c_str());
    qcx_string_set(record.value.hash, Text(remote, "hash").c_str());
    qcx_string_set(record.value.local_path, file.path().c_str());
    qcx_string_set(record.value.project_uuid, project.c_str());
    const qcx_callback_client_connection &c = ConnectionTable();
    int32_t answer = QCX_FAILED;
    if (!connection) {
        void *added = nullptr, *existing = nullptr;
        answer = c.add_obj_connection ? c.add_obj_connection(m_data, &record.value, &added, &existing)
                                      : QCX_FAILED;
        connection = added;
    } else {
        answer =
            c.update_obj_connection ? c.update_obj_connection(m_data, connection, &record.value) : QCX_FAILED;
    }
    if (answer == QCX_OK) {
        m_changed = true;
        if (c.update_obj_connection_login_user_uuid)
            c.update_obj_connection_login_user_uuid(m_data, connection, SignedInUser(m_data).c_str());
        if (korvanesync::UserActionTable().finish_up_connection)
            korvanesync::UserActionTable().finish_up_connection(m_data, connection);
    }
    return answer;
}

// Both copies changed: the user keeps the server's (1) or this computer's (2); none keeps both as they are.
int32_t ConnectionSync::askKeepWhich(const LocalConnection &local)
{
    const auto ask = korvanesync::UserActionTable().ask_user_action_for_obj;
    if (!ask)
        return QCX_ACTION_GIVE_UP;
    struct_qcx_string *format = qcx_string_new();
    if (korvanesync::SystemTable().get_localized_format_string)
        korvanesync::SystemTable().get_localized_format_string("connectionchangedbothmsg", format);
    std::string message = qcx_string_valid(format) ? qcx_string_get(format) : "connectionchangedbothmsg";
    qcx_string_free(format);
    if (const size_t at = message.find("%@"); at != std::string::npos)
        message.replace(at, 2, local.name);
    struct_qcx_obj_record objRecord{local.handle, korvanesync::NewString(local.id.c_str()),
                                    korvanesync::NewString(local.project.c_str()), korvanesync::NewString(""),
                                    korvanesync::NewString(local.name.c_str())};
    struct_qcx_obj obj{2, &objRecord};
    const int32_t actions[] = {QCX_ACTION_KEEP_SERVER, QCX_ACTION_KEEP_LOCAL};
    struct_qcx_ask *question = qcx_ask_new(1, message.c_str(), &obj, actions, 2);
    ask(m_data, &obj, question);
    const int32_t chosen = qcx_ask_user_action_get(question, qcx_ask_user_action_answer(question));
    qcx_ask_free(question);
    for (struct_qcx_string *text :
         {objRecord.uuid, objRecord.project_uuid, objRecord.parent_name, objRecord.name})
        korvanesync::FreeString(text);
    return chosen < 0 ? QCX_ACTION_GIVE_UP : chosen;
}

int ConnectionSync::resolveConflict(const LocalConnection &mine, const json &remote,
                                    const std::string &project)
{
    switch (askKeepWhich(mine)) {
    case QCX_ACTION_KEEP_SERVER:
        return takeServerCopy(remote, project, mine.handle);
    case QCX_ACTION_KEEP_LOCAL:
        return UploadConnection(m_data, mine.handle, project, Upload::Change, Text(remote, "hash"));
    default:
        return korvanesync::Finish(m_data, QCX_FAILED, QCX_ERR_CANCELLED);
    }
}

int ConnectionSync::listProject(const std::string &project, json &connections, std::set<std::string> *removed)
{
    std::string answer;
    const int result =
        korvanesync::Call(m_data, "/v1/connections/list", json{{"proj_id", project}}, true, &answer);
    if (result != QCX_OK)
        return result;
    json reply = json::parse(answer, nullptr, false);
    if (!reply.is_object() || !reply.value("connections", json()).is_array() ||
        !reply.value("deleted", json()).is_array())
        return korvanesync::Finish(m_data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    connections = std::move(reply["connections"]);
    if (removed)
        for (const json &id : reply["deleted"])
            if (id.is_string())
                removed->insert(id.get<std::string>());
    return QCX_OK;
}

int ConnectionSync::syncProject(const std::string &project, std::vector<LocalConnection> &local)
{
    json connections;
    std::set<std::string> removed;
    if (const int result = listProject(project, connections, &removed); result != QCX_OK)
        return result;
    std::set<std::string> onService;
    const qcx_callback_client_connection &c = ConnectionTable();
    for (const json &remote : connections) {
        const std::string id = Text(remote, "conn_id"), hash = Text(remote, "hash");
        onService.insert(id);
        auto mine = std::find_if(local.begin(), local.end(),
                                 [&](const LocalConnection &l) { return !id.empty() && l.id == id; });
        if (mine == local.end()) {
            takeServerCopy(remote, project, nullptr);
            continue;
        }
        if (!c.check_can_sync_and_set_obj_connection_lock(m_data, mine->handle))
            continue; // open here: it waits for the next sync
        if (hash == mine->hash) {
            if (mine->dirty)
                UploadConnection(m_data, mine->handle, project, Upload::Change, hash);
        } else if (!mine->dirty) {
            takeServerCopy(remote, project, mine->handle);
        } else {
            resolveConflict(*mine, remote, project);
        }
        c.update_obj_connection_lock(m_data, mine->handle, 0);
    }
    for (const LocalConnection &mine : local) {
        if (mine.project != project)
            continue;
        if (mine.id.empty()) {
            // Added while offline: sent now.
            if (mine.dirty && c.check_can_sync_and_set_obj_connection_lock(m_data, mine.handle)) {
                UploadConnection(m_data, mine.handle, project, Upload::New, "");
                c.update_obj_connection_lock(m_data, mine.handle, 0);
            }
        } else if (!onService.count(mine.id) && removed.count(mine.id) && c.remove_obj_connection &&
                   c.remove_obj_connection(m_data, mine.handle) == QCX_OK) {
            m_changed = true;
        }
    }
    return korvanesync::Finish(m_data, QCX_OK, QCX_ERR_NONE);
}

int ConnectionSync::run(bool &changed)
{
    if (!HostTablesThere() || !ConnectionTable().get_obj_connections_json)
        return korvanesync::Finish(m_data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    const qcx_callback_client_connection &c = ConnectionTable();
    // Deleted here while offline: deleted there, then forgotten here.
    for (const LocalConnection &gone : ReadConnectionsJson(c.get_obj_deleted_connections_json, m_data)) {
        if (gone.id.empty() || gone.project.empty())
            continue;
        const int result = DeleteAtService(m_data, gone.project, gone.id);
        if (result == QCX_OK && c.remove_obj_connection)
            c.remove_obj_connection(m_data, gone.handle);
    }
    std::string answer;
    int result = korvanesync::Call(m_data, "/v1/projects/list", json::object(), true, &answer);
    if (result != QCX_OK)
        return result;
    const json reply = json::parse(answer, nullptr, false);
    if (!reply.is_object() || !reply.value("projects", json()).is_array())
        return korvanesync::Finish(m_data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    std::vector<LocalConnection> local = ReadConnectionsJson(c.get_obj_connections_json, m_data);
    const auto total = static_cast<int32_t>(reply["projects"].size());
    int32_t done = 0;
    for (const json &project : reply["projects"]) {
        result = syncProject(Text(project, "proj_id"), local);
        if (result != QCX_OK)
            break;
        korvanesync::ReportSyncProgress(m_data, ++done, total);
    }
    if (korvanesync::UserActionTable().finish_up_connections)
        korvanesync::UserActionTable().finish_up_connections(m_data);
    changed = m_changed;
    return result == QCX_OK ? korvanesync::Finish(m_data, QCX_OK, QCX_ERR_NONE) : result;
}

} // namespace

namespace {

// The connection as a local one of no project, committed.
void TellLocal(struct_qcx_data *data, void *connection)
{
    const qcx_callback_client_connection &c = ConnectionTable();
    SetText(c.update_obj_connection_uuid, data, connection, "");
    SetText(c.update_obj_connection_project_properties, data, connection, "");
    c.update_obj_connection_sync(data, connection, 0);
    c.update_obj_connection_dirty(data, connection, 0);
    if (korvanesync::UserActionTable().finish_up_connection)
        korvanesync::UserActionTable().finish_up_connection(data, connection);
}

// A local connection already has the name the target would take: nothing is overwritten.
bool TakesTakenName(struct_qcx_data *data, void *source, void *target, int32_t name_taken)
{
    return name_taken && RecordText(data, source, &struct_qcx_connection_record::name) ==
                             RecordText(data, target, &struct_qcx_connection_record::name);
}

} // namespace

int qcx_sync_add_obj_project_to_sync(struct_qcx_data *data, void *project)
{
    const qcx_callback_client_project &p = korvanesync::ProjectTable();
    if (!data || !project)
        return QCX_FAILED;
    if (!p.get_obj_project_by_ptr || !p.update_obj_project_uuid)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    struct_qcx_project_record record{};
    for (struct_qcx_string **text : {&record.owner_user_uuid, &record.owner_korvane_id, &record.project_uuid,
                                     &record.name, &record.role})
        *text = qcx_string_new();
    p.get_obj_project_by_ptr(data, project, &record);
    const std::string name = qcx_string_get(record.name);
    for (struct_qcx_string *text :
         {record.owner_user_uuid, record.owner_korvane_id, record.project_uuid, record.name, record.role})
        qcx_string_free(text);
    std::string answer;
    const int result = korvanesync::Call(data, "/v1/projects/create", json{{"name", name}}, true, &answer);
    if (result != QCX_OK)
        return result;
    const json reply = json::parse(answer, nullptr, false);
    if (!reply.is_object() || Text(reply, "proj_id").empty())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    struct_qcx_string *uuid = korvanesync::NewString(Text(reply, "proj_id").c_str());
    p.update_obj_project_uuid(data, project, uuid);
    korvanesync::FreeString(uuid);
    if (p.update_obj_project_owner_user_uuid)
        p.update_obj_project_owner_user_uuid(data, project, Text(reply, "user_id").c_str());
    if (p.update_obj_project_owner_korvane_id)
        p.update_obj_project_owner_korvane_id(data, project, Text(reply, "korvane_id").c_str());
    if (p.update_obj_project_login_user_uuid)
        p.update_obj_project_login_user_uuid(data, project, SignedInUser(data).c_str());
    if (p.update_obj_project_members_count)
        p.update_obj_project_members_count(data, project, reply.value("proj_members_count", 1));
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

int qcx_sync_add_obj_connection_to_sync(struct_qcx_data *data, void *connection, const char *project_uuid)
{
    if (!project_uuid || !*project_uuid)
        return data ? korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED) : QCX_FAILED;
    return WithConnectionLocked(data, connection, [&]() -> int {
        ConnectionRecord record;
        ConnectionTable().get_obj_connection_by_ptr(data, connection, &record.value);
        // Already in that project: a change from the hash it last saw.
        const bool there = *qcx_string_get(record.value.uuid) && record.value.sync &&
                           std::string(qcx_string_get(record.value.project_uuid)) == project_uuid;
        return UploadConnection(data, connection, project_uuid, there ? Upload::Change : Upload::New,
                                qcx_string_get(record.value.hash));
    });
}

int qcx_sync_update_obj_connection_to_sync(struct_qcx_data *data, void *connection, const char *)
{
    return WithConnectionLocked(data, connection, [&]() -> int {
        ConnectionRecord record;
        ConnectionTable().get_obj_connection_by_ptr(data, connection, &record.value);
        const std::string project = qcx_string_get(record.value.project_uuid);
        const std::string hash = qcx_string_get(record.value.hash);
        std::string serverHash;
        const int result = UploadConnection(data, connection, project, Upload::Change, hash, &serverHash);
        if (serverHash.empty())
            return result;
        // Another member changed it meanwhile: the user keeps theirs or this one.
        const LocalConnection mine{connection,
                                   qcx_string_get(record.value.uuid),
                                   qcx_string_get(record.value.name),
                                   hash,
                                   project,
                                   record.value.server_type,
                                   true};
        ConnectionSync sync(data);
        json connections;
        if (const int listed = sync.listProject(project, connections); listed != QCX_OK)
            return listed;
        for (const json &remote : connections)
            if (Text(remote, "conn_id") == mine.id)
                return sync.resolveConflict(mine, remote, project);
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    });
}

int qcx_sync_remove_obj_connection_from_sync(struct_qcx_data *data, void *connection)
{
    return WithConnectionLocked(data, connection, [&]() -> int {
        const std::string id = RecordText(data, connection, &struct_qcx_connection_record::uuid);
        const std::string project = RecordText(data, connection, &struct_qcx_connection_record::project_uuid);
        const int result = DeleteAtService(data, project, id);
        if (result != QCX_OK)
            return result;
        TellLocal(data, connection);
        return QCX_OK;
    });
}

int qcx_sync_copy_obj_connection_to_sync(struct_qcx_data *data, void *, void *target, const char *,
                                         const char *target_project_uuid)
{
    if (!target_project_uuid || !*target_project_uuid)
        return data ? korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED) : QCX_FAILED;
    return WithConnectionLocked(
        data, target, [&] { return UploadConnection(data, target, target_project_uuid, Upload::New, ""); });
}

int qcx_sync_move_obj_connection_to_sync(struct_qcx_data *data, void *source, void *target,
                                         const char *source_project_uuid, const char *target_project_uuid)
{
    if (!target_project_uuid || !*target_project_uuid || !source)
        return data ? korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED) : QCX_FAILED;
    return WithConnectionLocked(data, target, [&]() -> int {
        const std::string oldId = RecordText(data, source, &struct_qcx_connection_record::uuid);
        const int result = UploadConnection(data, target, target_project_uuid, Upload::New, "");
        // Out of the old project only once it is in the new one.
        if (result == QCX_OK && !oldId.empty() && source_project_uuid && *source_project_uuid &&
            std::string(source_project_uuid) != target_project_uuid)
            DeleteAtService(data, source_project_uuid, oldId);
        return result == QCX_OK ? korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE) : result;
    });
}

int qcx_sync_copy_obj_connection_from_sync_to_local(struct_qcx_data *data, void *source, void *target,
                                                    const char *, int32_t name_taken)
{
    if (!source)
        return data ? korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED) : QCX_FAILED;
    return WithConnectionLocked(data, target, [&]() -> int {
        if (TakesTakenName(data, source, target, name_taken))
            return korvanesync::Finish(data, QCX_REFUSED, QCX_ERR_REFUSED);
        TellLocal(data, target);
        return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
    });
}

int qcx_sync_move_obj_connection_from_sync_to_local(struct_qcx_data *data, void *source, void *target,
                                                    const char *project_uuid, int32_t name_taken)
{
    if (!source || !project_uuid)
        return data ? korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED) : QCX_FAILED;
    return WithConnectionLocked(data, source, [&]() -> int {
        if (TakesTakenName(data, source, target, name_taken))
            return korvanesync::Finish(data, QCX_REFUSED, QCX_ERR_REFUSED);
        const int result = DeleteAtService(data, project_uuid,
                                           RecordText(data, source, &struct_qcx_connection_record::uuid));
        if (result != QCX_OK)
            return result;
        TellLocal(data, source);
        return QCX_OK;
    });
}

int qcx_sync_connection(struct_qcx_data *data, int32_t *client_side_changed_out)
{
    bool changed = false;
    const int result = data ? ConnectionSync(data).run(changed) : QCX_FAILED;
    if (client_side_changed_out)
        *client_side_changed_out = changed ? 1 : 0;
    return result;
}
