#include "cloud/QCXQueryHolders.h"

#include "cloud/QCXCenterDelegates.h"
#include "cloud/QCXCenterSyncData.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"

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
