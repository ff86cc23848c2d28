#include "cloud/QCXQueryHolders.h"

#include "cloud/QCXCenterDelegates.h"
#include "cloud/QCXCenterSyncData.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"

#include <nlohmann/json.hpp>

namespace {

QString SyncDataName(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

const TAdmServer *ConnectionOfHolder(const TAdmObject *holder)
{
    if (const auto *server = dynamic_cast<const TAdmServer *>(holder))
        return server;
    const auto *space = dynamic_cast<const TAdmObjectSpace *>(holder);
    return space ? space->serverObject() : nullptr;
}

// Connections and databases: the holder's connection has the data's name or its project.
bool ConnectionRule(const TAdmObject *holder, const QCXCenterSyncData &data)
{
    const TAdmServer *server = ConnectionOfHolder(holder);
    return server && (server->name() == SyncDataName(data.serverName()) ||
                      server->qcxProjectUUID() == SyncDataName(data.projectUUID()));
}

// "First Last" trimmed, else the e-mail address, else "".
QString AuthorName(const nlohmann::json &info)
{
    if (!info.is_object())
        return QString();
    const auto text = [&](const char *key) {
        return info.contains(key) && info[key].is_string()
                   ? QString::fromStdString(info[key].get<std::string>())
                   : QString();
    };
    if (info.contains("first_name") || info.contains("last_name"))
        return (text("first_name") + QLatin1Char(' ') + text("last_name")).trimmed();
    return text("email");
}

int64_t NumberOf(const nlohmann::json &info, const char *key)
{
    return info.contains(key) && info[key].is_number() ? info[key].get<int64_t>() : 0;
}

} // namespace

std::shared_ptr<TAdmObject> QueryHolderToRefresh(const QVariantMap &userInfo)
{
    if (userInfo.value(QCX_NOTIFY_KEY_OBJECT_TYPE).toInt() != QCXObjectTypeQueryFile)
        return nullptr;
    const auto named =
        userInfo.value(QCX_NOTIFY_KEY_USERDATA).value<std::shared_ptr<const QCXCenterSyncData>>();
    const auto data = std::dynamic_pointer_cast<const QCXCenterQuerySyncData>(named);
    if (!data || !data->holder)
        return nullptr;
    const TAdmObject *holder = data->holder.get();
    const auto *schema = dynamic_cast<const TAdmSchema *>(holder);
    const bool about =
        schema ? schema->name() == SyncDataName(data->schemaName()) || ConnectionRule(holder, *data)
               : ConnectionRule(holder, *data);
    return about ? data->holder : nullptr;
}

bool TakeCachedQueryInfo(TAdmFile &query, const std::string &answer)
{
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.value("objects", nlohmann::json()).is_array())
        return false;
    const std::string name = query.name().normalized(QString::NormalizationForm_C).toStdString();
    for (const nlohmann::json &object : parsed["objects"]) {
        if (!object.is_object() || !object.value("object_name", nlohmann::json()).is_string() ||
            object["object_name"].get<std::string>() != name)
            continue;
        if (!object.contains("object_info"))
            return false;
        // A malformed entry counts as one without information, not as an error.
        const nlohmann::json info =
            object["object_info"].is_object() ? object["object_info"] : nlohmann::json::object();
        query.setQcxCreatedUser(AuthorName(info.value("created_user_info", nlohmann::json())));
        query.setQcxModifiedUser(AuthorName(info.value("modified_user_info", nlohmann::json())));
        query.setQcxCreatedTimestamp(NumberOf(info, "created_timestamp"));
        query.setQcxModifiedTimestamp(NumberOf(info, "modified_timestamp"));
        query.setQcxFileSize(NumberOf(info, "file_size"));
        return true;
    }
    return false;
}
