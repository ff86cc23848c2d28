#include "cloud/QCXVGroupCallbacks.h"

#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXConnectionCallbacks.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

namespace {

// The folder word of each server type under the profiles folder.
struct ProfileFolderWord
{
    int32_t serverType;
    const char *word;
};
constexpr ProfileFolderWord kProfileFolderWords[] = {{1, "MYSQL"},  {2, "PGSQL"}, {3, "ORA"},
                                                     {4, "SQLITE"}, {5, "MSSQL"}, {6, "MARIADB"}};

QCXCenter *CenterOfVGroupRecord(const struct_qcx_data *data)
{
    return data ? static_cast<QCXCenter *>(data->client) : nullptr;
}

void SetNfcText(struct_qcx_string *out, const QString &text)
{
    qcx_string_set(out, text.normalized(QString::NormalizationForm_C).toUtf8().constData());
}

void SetVGroupText(struct_qcx_string *&field, const QString &text)
{
    if (!field)
        field = qcx_string_new();
    qcx_string_set(field, text.toUtf8().constData());
}

} // namespace

void korvane_sync_client_get_obj_vgroup_by_ptr(struct_qcx_data *data, void *group,
                                               struct_qcx_vgroup_record *record)
{
    if (!data || !group || !record)
        return;
    const auto *vgroup = static_cast<QCXVirtualGroup *>(group);
    record->type = vgroup->qcxTypeId();
    SetVGroupText(record->name, vgroup->name());
    SetVGroupText(record->project_uuid, vgroup->qcxProjectUUID());
    TAdmObject *parent = vgroup->parent();
    TAdmServer *noted = nullptr;
    if (const auto *named = dynamic_cast<TAdmNamedObject *>(parent); named && named->server()) {
        noted = dynamic_cast<TAdmServer *>(named->server());
        SetVGroupText(record->schema_name, QString());
        SetVGroupText(record->connection_name, QString());
        SetVGroupText(record->connection_uuid, QString());
        record->server_type = 0;
    }
    auto *connection = dynamic_cast<TAdmServer *>(parent);
    if (!connection)
        connection = noted;
    auto *catalog = dynamic_cast<TAdmCatalog *>(parent);
    auto *schema = dynamic_cast<TAdmSchema *>(parent);
    if (schema)
        catalog = dynamic_cast<TAdmCatalog *>(schema->parent());
    if (connection) {
        const int type = connection->serverType();
        record->server_type = type >= 1 && type <= 6 ? type : 0;
        SetVGroupText(record->connection_name, connection->name());
        SetVGroupText(record->connection_uuid, connection->qcxUUIDTmp());
    }
    if (catalog)
        SetVGroupText(record->catalog_name, catalog->name());
    if (schema) {
        SetVGroupText(record->schema_name, schema->name());
        if (!catalog)
            SetVGroupText(record->catalog_name, QStringLiteral("default"));
    }
    for (struct_qcx_string *&emptied : record->reserved3)
        SetVGroupText(emptied, QString());
    record->group = group;
}

void korvane_sync_client_get_obj_vgroup_temp_path(struct_qcx_data *, const char *name, struct_qcx_string *out)
{
    if (!name || !out)
        return;
    // The folder made is the one the answer names: file names are bytes here, so a decomposed
    // name would make another folder than its precomposed form.
    const QString path =
        (CompanyApplicationSupportFolder() + QStringLiteral("/.tmp/") + QString::fromUtf8(name))
            .normalized(QString::NormalizationForm_C);
    createDirectoryAtPath(path);
    SetNfcText(out, path);
}

void korvane_sync_client_get_vgroup_json_file_name(struct_qcx_data *data, struct_qcx_string *out)
{
    if (data && out)
        SetNfcText(out, QCXCenter::vgroupFileName());
}

void korvane_sync_client_update_obj_vgroup_dirty(struct_qcx_data *data, void *group, int32_t flag)
{
    if (!data || !group)
        return;
    runOnQcxMainQueue([group, flag] { static_cast<QCXVirtualGroup *>(group)->setQcxDirtyFlag(flag != 0); });
}

void korvane_sync_client_do_user_action_for_obj(struct_qcx_data *data, struct_qcx_obj *obj, int32_t action)
{
    if (!data || !obj)
        return;
    if (obj->type == 3 && action == QCX_ACTION_KEEP_SERVER && obj->record) {
        // A connection's record begins with the host object, as the connection table fills it.
        auto *record = reinterpret_cast<struct_qcx_connection_record *>(obj->record);
        korvane_sync_client_update_obj_connection(data, obj->record->client_obj, record);
        return;
    }
    if (action == QCX_ACTION_UPGRADE || action == QCX_ACTION_MANAGE_PLAN) {
        QCXCenter *center = CenterOfVGroupRecord(data);
        RunOnMainThread([center] {
            NotificationCenter::defaultCenter().postNotification(
                QString::fromLatin1(QCXDidRequestManagingPlanNotification),
                QVariant::fromValue(static_cast<void *>(center)), {});
        });
    }
}

void korvane_sync_client_client_finish_up_file(struct_qcx_data *) {}

void korvane_sync_client_sync_progress(struct_qcx_data *data, void *context, int32_t, int32_t)
{
    // The step lets the main run loop turn while the library reports progress.
    if (data && context)
        runOnMainQueue([] {});
}

void korvane_sync_client_update_quota_status(struct_qcx_data *) {}

void korvane_sync_client_get_profiles_directory(struct_qcx_data *data, struct_qcx_string *out)
{
    if (data && out)
        SetNfcText(out, QCXCenter::profileDirectory());
}

void korvane_sync_client_get_profiles_directory_with_conn_type(struct_qcx_data *data, int32_t server_type,
                                                               struct_qcx_string *out)
{
    if (!data || !out)
        return;
    QString word;
    for (const ProfileFolderWord &entry : kProfileFolderWords)
        if (entry.serverType == server_type)
            word = QString::fromLatin1(entry.word);
    SetNfcText(out, QCXCenter::profileDirectory() + QLatin1Char('/') + word);
}

void korvane_sync_client_notify_incoming_push(struct_qcx_data *data, const char *message)
{
    QCXCenter *center = CenterOfVGroupRecord(data);
    if (center && message && center->isLogin())
        center->syncPush(QByteArray(message));
}

const qcx_callback_client_vgroup &QCXVGroupCallbackTable()
{
    static const qcx_callback_client_vgroup table{
        korvane_sync_client_get_obj_vgroup_by_ptr,
        korvane_sync_client_get_obj_vgroup_temp_path,
        korvane_sync_client_get_vgroup_json_file_name,
        korvane_sync_client_update_obj_vgroup_dirty,
    };
    return table;
}
