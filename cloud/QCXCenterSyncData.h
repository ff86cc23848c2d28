#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class TAdmObject;

// Names one synced container in calls, delegate messages and notifications: the connection's cloud
// uuid, server type and name, the database and schema names and the cloud project. Each text is a
// private UTF-8 copy, null when none was given. Read-only once made, so it may cross threads.
class QCXCenterSyncData
{
public:
    QCXCenterSyncData() = default;
    QCXCenterSyncData(const QString &uuid, int64_t serverType, const QString &server, const QString &catalog,
                      const QString &schema, const QString &projectUUID);
    virtual ~QCXCenterSyncData() = default;

    static std::shared_ptr<QCXCenterSyncData> syncDataWithUUID(const QString &uuid, int64_t serverType,
                                                               const QString &server, const QString &catalog,
                                                               const QString &schema,
                                                               const QString &projectUUID);
    // From a project, a connection, a database or a schema; anything else names nothing.
    static std::shared_ptr<QCXCenterSyncData> syncDataByLevelObject(const TAdmObject *object);

    const char *uuid() const { return text(m_uuid); }
    int64_t serverType() const { return m_serverType; }
    const char *serverName() const { return text(m_serverName); }
    const char *catalogName() const { return text(m_catalogName); }
    const char *schemaName() const { return text(m_schemaName); }
    const char *projectUUID() const { return text(m_projectUUID); }

protected:
    void initWithLevelObject(const TAdmObject *object);

private:
    static const char *text(const QByteArray &bytes) { return bytes.isNull() ? nullptr : bytes.constData(); }

    QByteArray m_uuid;
    int64_t m_serverType = 0;
    QByteArray m_serverName;
    QByteArray m_catalogName;
    QByteArray m_schemaName;
    QByteArray m_projectUUID;
};

// The sync data of one holder's query files (a connection, database or schema), with the holder's
// connection, database and schema, held while the record lives.
class QCXCenterQuerySyncData : public QCXCenterSyncData
{
public:
    static QCXCenterQuerySyncData querySyncDataByLevelObject(const std::shared_ptr<TAdmObject> &holder);

    std::shared_ptr<TAdmObject> server;
    std::shared_ptr<TAdmObject> catalog;
    std::shared_ptr<TAdmObject> schema;
    std::shared_ptr<TAdmObject> holder; // whose query files are synced
};

class QCXSyncModelHolder;

// The sync data of one project's model files and the object that lists them (gone or none: nothing is
// marked). The holder is held weakly: a sync may end after its window closed.
class QCXCenterModelSyncData : public QCXCenterSyncData
{
public:
    QCXCenterModelSyncData(const QString &projectUUID, std::weak_ptr<QCXSyncModelHolder> holder)
        : QCXCenterSyncData(QString(), 0, QString(), QString(), QString(), projectUUID),
          modelHolder(std::move(holder))
    {
    }
    std::weak_ptr<QCXSyncModelHolder> modelHolder;
};

struct struct_qcx_push_data;

// What one pushed message of the sync service affects, as the library decoded it: the object type
// (3 connection, 4 file, 5 virtual group, 6 project, 7 project members), the file and group types and
// the project, connection, database and schema it names. Read-only once made.
class QCXCenterPushNotificationData
{
public:
    static std::shared_ptr<QCXCenterPushNotificationData>
    pushNotificationData(const struct_qcx_push_data *data);

    int32_t affected_obj_type = 0;
    int32_t affected_obj_file_type = 0;
    int32_t affected_obj_vgroup_type = 0;
    QString affected_project_id, affected_conn_id, affected_catalog_name, affected_schema_name;
};
