/*
 * Lets the sync library read and change the client's connections through a table of functions that
 * take plain handles. Reads put the connections out as JSON or fill a record; changes to the cloud
 * state mostly go to pending fields, the Tmp ones, which the finishing calls commit and then save.
 * Most work on a connection runs on the bookkeeping queue, while additions to and removals from
 * the lists, and the saves, run on the main thread. Updating and removing need a closed connection
 * and answer QCX_REFUSED otherwise.
 */
#include "cloud/QCXConnectionCallbacks.h"

#include "access/SQLConnectionBase.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenterShared.h"
#include "model/TAdmServer.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using ConnectionsJson = nlohmann::ordered_json;

TAdmServer *ConnectionOf(void *handle)
{
    // The cast is unchecked: the handle must be the address of a TAdmServer that is still alive,
    // such as client_obj in the JSON or the pointer given out when a connection was added.
    return static_cast<TAdmServer *>(handle);
}

QString TextOfHandle(const struct_qcx_string *text)
{
    return QString::fromUtf8(qcx_string_get(text));
}

const char *ConnTypeKey(int type)
{
    static const char *const names[] = {"MYSQL", "PGSQL", "ORA", "SQLITE", "MSSQL", "MARIADB"};
    // Types count from 1, so 3 gives names[2], "ORA"; 0, 7 and other values give null, and the
    // JSON entry then has no conn_type.
    return type >= 1 && type <= 6 ? names[type - 1] : nullptr;
}

// Writes one object per connection, in list order and with the keys in the order set here. The
// cloud id, hash, project and sync flag are the pending values, so changes not yet committed
// already show. An empty list still gives a "connections" key with an empty array.
void WriteConnections(const TAdmServerList &list, struct_qcx_json *out, bool syncedOnly)
{
    ConnectionsJson connections = ConnectionsJson::array();
    for (const TAdmServerPtr &server : list) {
        if (!server || (syncedOnly && !server->qcxSyncTmp()))
            continue;
        ConnectionsJson entry;
        // The address is written as a number and keeps nothing alive; a list must go on owning the
        // connection while the library uses it.
        entry["client_obj"] = reinterpret_cast<uint64_t>(server.get());
        if (const char *type = ConnTypeKey(server->serverType()))
            entry["conn_type"] = type;
        entry["sync"] = server->qcxSyncTmp();
        entry["conn_id"] = server->qcxUUIDTmp().toStdString();
        entry["conn_name"] = server->name().toStdString();
        entry["hash"] = server->qcxLastRetrievedHashTmp().toStdString();
        entry["dirty"] = server->qcxDirtyFlag();
        entry["local_path"] = "";
        entry["s3_url"] = "";
        entry["proj_id"] = server->qcxProjectUUIDTmp().toStdString();
        connections.push_back(std::move(entry));
    }
    qcx_json_set_string(out, ConnectionsJson{{"connections", connections}}.dump(4).c_str());
}

// Closed: neither connected nor connecting.
bool IsClosed(const TAdmServer &server)
{
    const std::shared_ptr<SQLConnectionBase> connection = server.sqlConnection();
    // A connection that has no connection object counts as closed.
    return !connection || connection->isStateClosed();
}

// The record's text when it holds one, else the empty text.
QString ValidText(const struct_qcx_string *text)
{
    return qcx_string_valid(text) ? TextOfHandle(text) : QString();
}

QString SignedInUserUUID(const struct_qcx_data *data)
{
    return data->user_info ? QString::fromUtf8(qcx_string_get(data->user_info->user_uuid)) : QString();
}

std::optional<QString> ReadUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

// The pending cloud state as the record carries it; texts only when it holds them.
void TakePendingFields(TAdmServer &server, const struct_qcx_connection_record &record, bool sync, bool dirty)
{
    // A text the record lacks leaves the pending value as it was, while the two flags are always
    // overwritten.
    if (qcx_string_valid(record.uuid))
        server.setQcxUUIDTmp(TextOfHandle(record.uuid));
    server.setQcxSyncTmp(sync);
    if (qcx_string_valid(record.hash))
        server.setQcxLastRetrievedHashTmp(TextOfHandle(record.hash));
    server.setQcxDirtyFlag(dirty);
    if (qcx_string_valid(record.project_uuid))
        server.setQcxProjectUUIDTmp(TextOfHandle(record.project_uuid));
}

void RemoveFirst(TAdmServerList &list, const TAdmServer *server)
{
    // The listed one with the connection's cloud uuid, else the object itself (an empty uuid would
    // match every local connection).
    const QString uuid = server->qcxUUID();
    auto found = std::find_if(list.begin(), list.end(), [&](const TAdmServerPtr &listed) {
        return listed && !uuid.isEmpty() && listed->qcxUUIDTmp() == uuid;
    });
    // Reached when the uuid is empty or not listed. Comparing addresses removes just this object,
    // or nothing when it is not in the list.
    if (found == list.end())
        found = std::find_if(list.begin(), list.end(),
                             [&](const TAdmServerPtr &listed) { return listed.get() == server; });
    if (found != list.end())
        list.erase(found);
}

void LockSyncedConnections(bool locked)
{
    runOnQcxMainQueue([locked] {
        // Walks a copy of the list, so a change to the list itself cannot break the loop.
        for (const TAdmServerPtr &server : TAdmServer::serversCopy())
            if (server && server->qcxSyncTmp())
                server->setQcxLocked(locked);
    });
}

} // namespace

void korvane_sync_client_get_obj_connections_json(struct_qcx_data *data, struct_qcx_json *out)
{
    if (!data || !out)
        return;
    WriteConnections(TAdmServer::serversCopy(), out, true);
}

void korvane_sync_client_get_obj_deleted_connections_json(struct_qcx_data *data, struct_qcx_json *out)
{
    if (!data || !out)
        return;
    TAdmServerList deleted;
    // The list is copied on the main thread, where it is also changed, and written out from the
    // copy. Deleted connections go out whatever their sync flag.
    runOnMainQueue([&deleted] { deleted = TAdmServer::deletedServers(); });
    WriteConnections(deleted, out, false);
}

void korvane_sync_client_get_obj_connection_by_ptr(struct_qcx_data *data, void *connection,
                                                   struct_qcx_connection_record *record)
{
    if (!data || !connection || !record)
        return;
    const TAdmServer *server = ConnectionOf(connection);
    record->server_type = server->serverType();
    record->sync = server->qcxSyncTmp() ? 1 : 0;
    // The temporary byte array lives until the end of the statement, so the pointer passed here
    // holds for this call only.
    qcx_string_set(record->uuid, server->qcxUUIDTmp().toUtf8().constData());
    qcx_string_set(record->name, server->name().toUtf8().constData());
    qcx_string_set(record->hash, server->qcxLastRetrievedHashTmp().toUtf8().constData());
    record->dirty = server->qcxDirtyFlag() ? 1 : 0;
    qcx_string_set(record->local_path, nullptr);
    qcx_string_set(record->storage_url, nullptr);
    qcx_string_set(record->project_uuid, server->qcxProjectUUIDTmp().toUtf8().constData());
}

int32_t korvane_sync_client_gen_obj_connection_json(struct_qcx_data *data, void *connection, const char *path)
{
    if (!data || !connection || !path)
        return QCX_FAILED;
    const TAdmServer *server = ConnectionOf(connection);
    // Both checks come before the old file is removed, so a connection with no JSON or no name
    // leaves that file in place.
    const QString json = server->qcxSaveJson();
    if (json.isEmpty() || server->name().isEmpty())
        return QCX_FAILED;
    const QString file = QFile::decodeName(path);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return QCX_FAILED;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return QCX_FAILED;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QCX_FAILED;
    const QByteArray bytes = json.toUtf8();
    return out.write(bytes) == bytes.size() ? QCX_OK : QCX_FAILED;
}

int32_t korvane_sync_client_gen_obj_connection_json_template(struct_qcx_data *data, int32_t server_type,
                                                             struct_qcx_string *out)
{
    if (!data || !out)
        return QCX_FAILED;
    const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(server_type);
    // An unknown server type is no failure here: the library gets a null text and QCX_OK.
    qcx_string_set(out, server ? server->qcxSaveJson().toUtf8().constData() : nullptr);
    return QCX_OK;
}

int32_t korvane_sync_client_can_obj_connection_sync(struct_qcx_data *data, void *connection)
{
    if (!data || !connection)
        return 0;
    // The answer holds only for the moment it is taken; the function that checks and sets the lock
    // does both in one step. Capturing the local by reference works because the call waits.
    int32_t answer = 0;
    runOnQcxMainQueue([&] { answer = IsClosed(*ConnectionOf(connection)) ? 1 : 0; });
    return answer;
}

void korvane_sync_client_lock_connections(struct_qcx_data *data)
{
    if (data)
        LockSyncedConnections(true);
}

void korvane_sync_client_unlock_connections(struct_qcx_data *data)
{
    if (data)
        LockSyncedConnections(false);
}

int32_t korvane_sync_client_rename_obj_connection(struct_qcx_data *data, void *connection,
                                                  struct_qcx_string *name)
{
    if (!data || !connection || !name)
        return QCX_FAILED;
    // Decoded on the caller's thread, so the queued work has its own copy and does not touch the
    // library's text.
    const QString renamed = TextOfHandle(name);
    // The old name follows, so that the next upload sends no rename of its own.
    runOnQcxMainQueue([connection, renamed] {
        ConnectionOf(connection)->setOldName(renamed);
        ConnectionOf(connection)->setName(renamed);
    });
    return QCX_OK;
}

// Makes a connection from the JSON file the record points to and lists it. QCX_OK comes with
// out_new set; a namesake of the same type in the same project gives QCX_REFUSED with out_existing
// set; otherwise the answer is QCX_FAILED and both pointers are untouched. The uuid and hash are
// left pending for the finishing calls to commit.
int32_t korvane_sync_client_add_obj_connection(struct_qcx_data *data, struct_qcx_connection_record *record,
                                               void **out_new, void **out_existing)
{
    if (!data || !record || !out_new || !out_existing || !qcx_string_valid(record->local_path))
        return QCX_FAILED;
    int32_t answer = QCX_FAILED;
    runOnQcxMainQueue([&] {
        const QString name = ValidText(record->name);
        const QString project = ValidText(record->project_uuid);
        // Only a record with a project is checked for a namesake.
        if (!project.isEmpty()) {
            TAdmServerPtr existing;
            runOnMainQueue([&] { existing = TAdmServer::findServer(name, record->server_type, project); });
            if (existing) {
                *out_existing = existing.get();
                answer = QCX_REFUSED;
                return;
            }
        }
        const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(record->server_type);
        if (!server)
            return;
        const std::optional<QString> json = ReadUtf8File(TextOfHandle(record->local_path));
        if (!json)
            return;
        // The folder is built from names the cloud chose: it must stay inside the cloud folder.
        QString folder =
            TAdmServer::qcxCloudFolder(record->server_type, SignedInUserUUID(data), project, name);
        // The object is filled before it is listed: when the folder comes back empty or the JSON
        // does not load, the return leaves the lists as they were.
        server->setQcxProjectUUIDTmp(project);
        server->qcxCommitTmp();
        server->savepassword = false;
        if (folder.isEmpty() || !server->qcxLoadJson(*json, true)) {
            SystemLog(QStringLiteral("a connection from the cloud whose names would lead outside the cloud "
                                     "folder is not added"));
            return;
        }
        // From here the two lists own the connection, which keeps the address given in out_new
        // valid after the local pointer ends.
        runOnMainQueue([&server] {
            TAdmServer::servers().append(server);
            TAdmServer::serversRemained().append(server);
        });
        // Sync on and dirty off are fixed here and not taken from the record, since this
        // connection has just come from the cloud.
        TakePendingFields(*server, *record, true, false);
        // These settings follow the load, so they override what the JSON set for the SSH and HTTP
        // parts. sshParam may be null; httpParam is a plain member.
        if (server->options.sshParam)
            server->options.sshParam->savepwd = false;
        server->options.httpParam.savepwd = false;
        server->shouldasksavepassword = true;
        if (const std::shared_ptr<SQLConnectionBase> connection = server->sqlConnection())
            if (const std::shared_ptr<TunnelProxy> tunnel = connection->tunnelProxy())
                tunnel->setNeedConnectingWindow(true);
        server->setSavepath(folder);
        *out_new = server.get();
        // The look-up uses the pending uuid, so it must follow TakePendingFields. A folder that
        // the settings map to this uuid replaces the cloud folder set just above.
        const QString mapped = GetMappedConnectionsSettings().toMap().value(server->qcxUUIDTmp()).toString();
        if (!server->qcxUUIDTmp().isEmpty() && !mapped.isEmpty())
            server->setSavepath(mapped);
        answer = QCX_OK;
    });
    return answer;
}

// Replaces a connection's settings with the cloud's. It is refused while the connection is open,
// or when its new name is already taken for that type and project; both refusals return before the
// connection or its stored entry is changed.
int32_t korvane_sync_client_update_obj_connection(struct_qcx_data *data, void *connection,
                                                  struct_qcx_connection_record *record)
{
    if (!data || !connection || !record)
        return QCX_FAILED;
    TAdmServer *server = ConnectionOf(connection);
    // Stands for the entry under the current name in the settings store, which the update replaces.
    const TAdmServerPtr oldEntry = TAdmServer::GetInstanceByContext(server->sqlConnection());
    // Filled before anything changes, since afterwards the old name is gone. It carries the
    // committed sync flag and project, not the pending ones.
    if (oldEntry) {
        oldEntry->setName(server->name());
        oldEntry->setQcxSyncTmp(server->qcxSync());
        oldEntry->setQcxProjectUUIDTmp(server->qcxProjectUUID());
        oldEntry->qcxCommitTmp();
    }
    int32_t answer = QCX_FAILED;
    runOnQcxMainQueue([&] {
        if (!IsClosed(*server)) {
            answer = QCX_REFUSED;
            return;
        }
        const QString name = ValidText(record->name);
        const QString project = ValidText(record->project_uuid);
        bool taken = false;
        // With the name unchanged the look-up is skipped, because it could find this very
        // connection and refuse the update.
        if (name != server->name())
            runOnMainQueue(
                [&] { taken = TAdmServer::findServer(name, record->server_type, project) != nullptr; });
        if (taken) {
            answer = QCX_REFUSED;
            return;
        }
        TakePendingFields(*server, *record, record->sync != 0, record->dirty != 0);
        if (qcx_string_valid(record->local_path)) {
            const QString path = TextOfHandle(record->local_path);
            answer = QCX_OK;
            if (const std::optional<QString> json = ReadUtf8File(path)) {
                if (!server->qcxLoadJson(*json, false))
                    answer = QCX_FAILED;
            } else {
                SystemLog(
                    QStringLiteral("the cloud copy of a connection could not be read from %1").arg(path));
            }
        }
        // The stored entry is dropped through oldEntry, because server may bear its new name by
        // now.
        if (oldEntry)
            TAdmServer::dropOneServerFromPlist(oldEntry.get());
    });
    return answer;
}

// Takes the connection out of the stored settings first, then out of the lists, and last deals
// with its folder on disk. An open connection is refused before any of this starts.
int32_t korvane_sync_client_remove_obj_connection(struct_qcx_data *data, void *connection)
{
    if (!data || !connection)
        return QCX_FAILED;
    int32_t answer = QCX_FAILED;
    runOnQcxMainQueue([&] {
        TAdmServer *server = ConnectionOf(connection);
        if (!IsClosed(*server)) {
            answer = QCX_REFUSED;
            return;
        }
        // Kept alive while it leaves the lists that own it.
        TAdmServerPtr keep;
        runOnMainQueue([&] {
            for (const TAdmServerPtr &listed : TAdmServer::servers() + TAdmServer::deletedServers())
                if (listed.get() == server)
                    keep = listed;
            TAdmServer::dropOneDeletedServerFromPlist(server);
            // Reading, changing and writing the map happen within one settings step, and the map
            // is written only when an entry was really removed.
            ChangeSettingsInOneStep([server] {
                QVariantMap mapped = GetMappedConnectionsSettings().toMap();
                if (mapped.remove(server->qcxUUID()) > 0)
                    SetMappedConnectionsSettings(mapped);
            });
            TAdmServer::dropOneServerFromPlist(server);
            // In these two lists the uuid match may take out a different object that stands for
            // the same connection; the deleted list goes by address alone.
            RemoveFirst(TAdmServer::servers(), server);
            RemoveFirst(TAdmServer::serversRemained(), server);
            TAdmServer::deletedServers().removeIf(
                [server](const TAdmServerPtr &listed) { return listed.get() == server; });
        });
        // The path is read after the lists have let go of the connection, so keep must live beyond
        // this line.
        const QString folder = server->savepath();
        // An empty path must not reach QDir, which would take it as the current directory.
        if (!folder.isEmpty() && QFileInfo::exists(folder)) {
            // Only the connection's own folder inside the cloud folder is ever deleted with its contents.
            if (server->isOwnCloudFolder(folder))
                QDir(folder).removeRecursively();
            else
                SystemLog(QStringLiteral("the folder %1 of a connection removed in the cloud is kept: it is "
                                         "not that connection's folder in the cloud folder")
                              .arg(folder));
        }
        answer = QCX_OK;
    });
    return answer;
}

// The uuid is set on the main thread, whereas the hash, sync, dirty and lock setters use the
// bookkeeping queue; both kinds return after the value is set.
void korvane_sync_client_update_obj_connection_uuid(struct_qcx_data *data, void *connection,
                                                    struct_qcx_string *value)
{
    if (data && connection && value)
        runOnMainQueue(
            [connection, text = TextOfHandle(value)] { ConnectionOf(connection)->setQcxUUIDTmp(text); });
}

void korvane_sync_client_update_obj_connection_hash(struct_qcx_data *data, void *connection,
                                                    struct_qcx_string *value)
{
    if (data && connection && value)
        runOnQcxMainQueue([connection, text = TextOfHandle(value)] {
            ConnectionOf(connection)->setQcxLastRetrievedHashTmp(text);
        });
}

void korvane_sync_client_update_obj_connection_sync(struct_qcx_data *data, void *connection, int32_t flag)
{
    // Only the low byte of the flag counts: 1 gives true, 256 gives false. The dirty and lock
    // setters do the same.
    if (data && connection)
        runOnQcxMainQueue(
            [connection, flag] { ConnectionOf(connection)->setQcxSyncTmp((flag & 0xff) != 0); });
}

void korvane_sync_client_update_obj_connection_dirty(struct_qcx_data *data, void *connection, int32_t flag)
{
    if (data && connection)
        runOnQcxMainQueue(
            [connection, flag] { ConnectionOf(connection)->setQcxDirtyFlag((flag & 0xff) != 0); });
}

void korvane_sync_client_update_obj_connection_lock(struct_qcx_data *data, void *connection, int32_t flag)
{
    if (data && connection)
        runOnQcxMainQueue([connection, flag] { ConnectionOf(connection)->setQcxLocked((flag & 0xff) != 0); });
}

void korvane_sync_client_update_obj_connection_login_user_uuid(struct_qcx_data *data, void *connection,
                                                               const char *value)
{
    if (data && connection && value)
        runOnMainQueue([connection, text = QString::fromUtf8(value)] {
            ConnectionOf(connection)->setQcxLoginUserUUID(text);
        });
}

// Changes only the pending project; the committed one follows when the pending fields are next
// committed.
void korvane_sync_client_update_obj_connection_project_properties(struct_qcx_data *data, void *connection,
                                                                  struct_qcx_string *value)
{
    if (data && connection && value)
        runOnMainQueue([connection, text = TextOfHandle(value)] {
            ConnectionOf(connection)->setQcxProjectUUIDTmp(text);
        });
}

// Tests and locks in one queued step, so no other operation of that queue comes between the two.
// An open connection gives 0 and its lock stays as it was.
int32_t korvane_sync_client_check_can_sync_and_set_obj_connection_lock(struct_qcx_data *data,
                                                                       void *connection)
{
    if (!data || !connection)
        return 0;
    int32_t answer = 0;
    runOnQcxMainQueue([&] {
        TAdmServer *server = ConnectionOf(connection);
        if (!IsClosed(*server))
            return;
        server->setQcxLocked(true);
        answer = 1;
    });
    return answer;
}

void korvane_sync_client_finish_up_connection(struct_qcx_data *data, void *connection)
{
    if (!data || !connection)
        return;
    // The commit must be over before the save starts, and both calls wait, which gives that order.
    // The deleted list is saved as well, since the handle may be one of its connections.
    runOnQcxMainQueue([connection] { ConnectionOf(connection)->qcxCommitTmp(); });
    // What the service just gave (the cloud id, the hash) is stored at once, not at the next save.
    runOnMainQueue([] {
        TAdmServer::saveAllServersToPlist();
        TAdmServer::saveAllDeletedServersToPlist();
    });
}

void korvane_sync_client_finish_up_connections(struct_qcx_data *data)
{
    if (!data)
        return;
    // Only the pending cloud ones: a local connection's pending fields are not the sync's to commit.
    runOnQcxMainQueue([] {
        for (const TAdmServerPtr &server : TAdmServer::serversCopy())
            if (server && server->qcxSyncTmp())
                server->qcxCommitTmp();
    });
    runOnMainQueue([] { TAdmServer::saveAllServersToPlist(); });
}

// The entries meet the library's struct by position alone. Several share a signature, such as the
// sync, dirty and lock setters, so swapping two of them would still compile and the wrong one
// would be called. The table is static, so the reference stays valid after the return.
const qcx_callback_client_connection &QCXConnectionCallbackTable()
{
    static const qcx_callback_client_connection table{
        korvane_sync_client_get_obj_connections_json,
        korvane_sync_client_get_obj_deleted_connections_json,
        korvane_sync_client_get_obj_connection_by_ptr,
        korvane_sync_client_gen_obj_connection_json,
        korvane_sync_client_gen_obj_connection_json_template,
        korvane_sync_client_can_obj_connection_sync,
        korvane_sync_client_lock_connections,
        korvane_sync_client_unlock_connections,
        korvane_sync_client_add_obj_connection,
        korvane_sync_client_update_obj_connection,
        korvane_sync_client_remove_obj_connection,
        korvane_sync_client_rename_obj_connection,
        korvane_sync_client_update_obj_connection_uuid,
        korvane_sync_client_update_obj_connection_hash,
        korvane_sync_client_update_obj_connection_sync,
        korvane_sync_client_update_obj_connection_dirty,
        korvane_sync_client_update_obj_connection_lock,
        korvane_sync_client_update_obj_connection_login_user_uuid,
        korvane_sync_client_update_obj_connection_project_properties,
        korvane_sync_client_check_can_sync_and_set_obj_connection_lock,
    };
    return table;
}
