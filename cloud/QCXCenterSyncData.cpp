/*
 * Builds the records that say which connection, database, schema or project a sync is about. The
 * level object is tested by type, its own names are copied, and the connection above it supplies
 * the uuid, type, name and project. The query variant runs the same filling step and then adds
 * shared references to the objects themselves, while the push variant copies the fields out of the
 * library's message. Missing objects leave fields at their defaults instead of failing.
 */
#include "cloud/QCXCenterSyncData.h"

#include "cloud/sync/korvanesync.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"

namespace {

QByteArray SyncDataText(const QString &text)
{
    // Keeps "not given" apart from "given but empty": a null text becomes a null array, which the
    // getters return as nullptr, while an empty one becomes a non-null array that reads as "".
    if (text.isNull())
        return QByteArray();
    return text.isEmpty() ? QByteArray("") : text.toUtf8();
}

TAdmObject *ServerOf(const TAdmObject *object)
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    return named ? named->server() : nullptr;
}

const TAdmServer *ConnectionOf(const TAdmObject *object)
{
    return dynamic_cast<const TAdmServer *>(ServerOf(object));
}

std::shared_ptr<TAdmObject> SharedServerOf(const TAdmObject *object)
{
    TAdmObject *server = ServerOf(object);
    // The tree hands out plain pointers; lock() turns one into a shared owner, or gives null when
    // no shared pointer owns the object.
    return server ? server->weak_from_this().lock() : nullptr;
}

} // namespace

QCXCenterSyncData::QCXCenterSyncData(const QString &uuid, int64_t serverType, const QString &server,
                                     const QString &catalog, const QString &schema,
                                     const QString &projectUUID)
    : m_uuid(SyncDataText(uuid)), m_serverType(serverType), m_serverName(SyncDataText(server)),
      m_catalogName(SyncDataText(catalog)), m_schemaName(SyncDataText(schema)),
      m_projectUUID(SyncDataText(projectUUID))
{
}

std::shared_ptr<QCXCenterSyncData>
QCXCenterSyncData::syncDataWithUUID(const QString &uuid, int64_t serverType, const QString &server,
                                    const QString &catalog, const QString &schema, const QString &projectUUID)
{
    return std::make_shared<QCXCenterSyncData>(uuid, serverType, server, catalog, schema, projectUUID);
}

std::shared_ptr<QCXCenterSyncData> QCXCenterSyncData::syncDataByLevelObject(const TAdmObject *object)
{
    auto data = std::make_shared<QCXCenterSyncData>();
    data->initWithLevelObject(object);
    return data;
}

void QCXCenterSyncData::initWithLevelObject(const TAdmObject *object)
{
    const TAdmServer *connection = nullptr;
    // A project names no connection, so it fills only the project uuid and leaves the server type
    // as it was.
    if (const auto *project = dynamic_cast<const TAdmProject *>(object)) {
        m_projectUUID = SyncDataText(project->qcxProjectUUID());
        return;
    }
    if (const auto *server = dynamic_cast<const TAdmServer *>(object)) {
        connection = server;
    } else if (const auto *catalog = dynamic_cast<const TAdmCatalog *>(object)) {
        connection = ConnectionOf(catalog);
        m_catalogName = SyncDataText(catalog->name());
    } else if (const auto *schema = dynamic_cast<const TAdmSchema *>(object)) {
        connection = ConnectionOf(schema);
        const auto *parent = dynamic_cast<const TAdmCatalog *>(schema->parent());
        // A schema with no database above it goes under the database name "default", so
        // catalogName() is not null in that case.
        m_catalogName = parent ? SyncDataText(parent->name()) : QByteArray("default");
        m_schemaName = SyncDataText(schema->name());
    }
    // Null, objects of other types and levels with no connection above them end here; in the last
    // case the database and schema names already set stay.
    if (!connection)
        return;
    m_uuid = SyncDataText(connection->qcxUUID());
    m_serverType = connection->serverType();
    m_serverName = SyncDataText(connection->name());
    m_projectUUID = SyncDataText(connection->qcxProjectUUID());
}

QCXCenterQuerySyncData
QCXCenterQuerySyncData::querySyncDataByLevelObject(const std::shared_ptr<TAdmObject> &holder)
{
    QCXCenterQuerySyncData data;
    data.initWithLevelObject(holder.get());
    // Only these three kinds set a holder. A project keeps just its project uuid, and a null
    // holder gives an empty record.
    if (std::dynamic_pointer_cast<TAdmServer>(holder)) {
        data.server = holder;
        data.holder = holder;
    } else if (std::dynamic_pointer_cast<TAdmCatalog>(holder)) {
        data.server = SharedServerOf(holder.get());
        data.catalog = holder;
        data.holder = holder;
    } else if (const auto schema = std::dynamic_pointer_cast<TAdmSchema>(holder)) {
        TAdmObject *parent = schema->parent();
        if (dynamic_cast<TAdmCatalog *>(parent))
            data.catalog = parent->weak_from_this().lock();
        data.server = SharedServerOf(holder.get());
        data.schema = holder;
        data.holder = holder;
    }
    return data;
}

std::shared_ptr<QCXCenterPushNotificationData>
QCXCenterPushNotificationData::pushNotificationData(const struct_qcx_push_data *data)
{
    auto made = std::make_shared<QCXCenterPushNotificationData>();
    made->affected_obj_type = qcx_push_get_affected_obj_type(data);
    made->affected_obj_file_type = qcx_push_get_affected_obj_file_type(data);
    made->affected_obj_vgroup_type = qcx_push_get_affected_obj_vgroup_type(data);
    // fromUtf8 makes owned copies, so these texts do not depend on the library's message
    // afterwards; a null text becomes a null string.
    made->affected_project_id = QString::fromUtf8(qcx_push_get_affected_project_uuid(data));
    made->affected_conn_id = QString::fromUtf8(qcx_push_get_affected_file_conn_uuid(data));
    made->affected_catalog_name = QString::fromUtf8(qcx_push_get_affected_catalog_name(data));
    made->affected_schema_name = QString::fromUtf8(qcx_push_get_affected_schema_name(data));
    return made;
}
