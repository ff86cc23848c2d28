#include "cloud/QCXConnectionCallbacks.h"

#include "access/SQLConnectionBase.h"
#include "cloud/QCXCenterShared.h"
#include "model/TAdmServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace {

using ConnectionsJson = nlohmann::ordered_json;

TAdmServer *ConnectionOf(void *handle)
{
    return static_cast<TAdmServer *>(handle);
}

QString TextOfHandle(const struct_qcx_string *text)
{
    return QString::fromUtf8(qcx_string_get(text));
}

const char *ConnTypeKey(int type)
{
    static const char *const names[] = {"MYSQL", "PGSQL", "ORA", "SQLITE", "MSSQL", "MARIADB"};
    return type >= 1 && type <= 6 ? names[type - 1] : nullptr;
}

void WriteConnections(const TAdmServerList &list, struct_qcx_json *out, bool syncedOnly)
{
    ConnectionsJson connections = ConnectionsJson::array();
    for (const TAdmServerPtr &server : list) {
        if (!server || (syncedOnly && !server->qcxSyncTmp()))
            continue;
        ConnectionsJson entry;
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
    return !connection || connection->isStateClosed();
}

void LockSyncedConnections(bool locked)
{
    runOnQcxMainQueue([locked] {
        for (const TAdmServerPtr &server : TAdmServer::servers())
            if (server && server->qcxSyncTmp())
                server->setQcxLocked(locked);
    });
}

} // namespace

void korvane_sync_client_get_obj_connections_json(struct_qcx_data *data, struct_qcx_json *out)
{
    if (!data || !out)
        return;
    const TAdmServerList snapshot = TAdmServer::servers();
    WriteConnections(snapshot, out, true);
}

void korvane_sync_client_get_obj_deleted_connections_json(struct_qcx_data *data, struct_qcx_json *out)
{
    if (!data || !out)
        return;
    TAdmServerList deleted;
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
    qcx_string_set(out, server ? server->qcxSaveJson().toUtf8().constData() : nullptr);
    return QCX_OK;
}

int32_t korvane_sync_client_can_obj_connection_sync(struct_qcx_data *data, void *connection)
{
    if (!data || !connection)
        return 0;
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
    const QString renamed = TextOfHandle(name);
    // The old name follows, so that the next upload sends no rename of its own.
    runOnQcxMainQueue([connection, renamed] {
        ConnectionOf(connection)->setOldName(renamed);
        ConnectionOf(connection)->setName(renamed);
    });
    return QCX_OK;
}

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

void korvane_sync_client_update_obj_connection_project_properties(struct_qcx_data *data, void *connection,
                                                                  struct_qcx_string *value)
{
    if (data && connection && value)
        runOnMainQueue([connection, text = TextOfHandle(value)] {
            ConnectionOf(connection)->setQcxProjectUUIDTmp(text);
        });
}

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
        nullptr, // adding, updating and removing connections from the cloud are not built yet
        nullptr,
        nullptr,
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
