// Connections in the cloud: putting them into projects (existing or new), copying and moving them
// there and back, uploading changes, removing them, syncing all of them and sending what was changed
// offline. The library does the cloud work through the host's connection table.

#include "cloud/QCXCenter.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "cloud/sync/korvanesync.h"
#include "model/SafePath.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kConnectionSyncKey = QStringLiteral("TAdmConnectionSync");

// Tells the live connection delegates on the main thread, waiting.
void TellConnectionDelegates(const QCXCenter &center,
                             const std::function<void(QCXCenterQCXConnectionDelegate &)> &tell)
{
    runOnMainQueue([&] {
        for (QObject *delegate : center.delegates(QCXCenter::Connection))
            if (auto *protocol = dynamic_cast<QCXCenterQCXConnectionDelegate *>(delegate))
                tell(*protocol);
    });
}

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

int QCXCenter::runConnectionOperation(const QString &title, bool deleting, bool holdLock,
                                      const std::function<int()> &work,
                                      const std::function<void(int)> &completion)
{
    postOnMainQueue(deleting ? QCXObjectWillDeleteNotification : QCXObjectWillAddOrUpdateNotification,
                    {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeConnection)}});
    TellConnectionDelegates(*this, [this, deleting](QCXCenterQCXConnectionDelegate &d) {
        deleting ? d.willDeleteCloudConnectionWithCenter(this)
                 : d.willAddOrUpdateCloudConnectionWithCenter(this);
    });
    std::unique_lock lock(m_lock, std::defer_lock);
    if (holdLock)
        lock.lock();
    int result = -1;
    progressBarWithTitle(title, [&] {
        result = work();
        noteSyncResult(result);
    });
    if (completion)
        completion(result);
    if (lock.owns_lock())
        lock.unlock();
    TellConnectionDelegates(*this, [this, deleting, result](QCXCenterQCXConnectionDelegate &d) {
        deleting ? d.didDeleteCloudConnectionWithCenter(this, result == 0)
                 : d.didAddOrUpdateCloudConnectionWithCenter(this, result == 0);
    });
    postOnMainQueue(
        deleting ? QCXObjectDidDeleteNotification : QCXObjectDidAddOrUpdateNotification,
        {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeConnection)}, {QCX_NOTIFY_KEY_SYNC_RESULT, result}});
    return result;
}

namespace {

// Offline: the connection counts as synced and waits, dirty, for the next sync.
int MarkPending(TAdmServer &server, const QString &userUUID)
{
    server.setQcxSyncTmp(true);
    server.setQcxDirtyFlag(true);
    server.qcxCommitTmp();
    server.setQcxLoginUserUUID(userUUID);
    return 0;
}

} // namespace

namespace {

// A local connection that has not been through the connection window (the demo set-up, an older
// settings file) keeps no cloud user name: entering the cloud it shares the user name it has, as the
// window would have saved it, so that the project's other computers know whom to ask a password for.
void ShareLocalUserName(TAdmServer &server)
{
    const std::shared_ptr<SQLConnectionBase> connection = server.sqlConnection();
    DBSocketAddress *address = connection ? connection->address() : nullptr;
    if (!address || !address->cloudLogin().isEmpty() || address->login().isEmpty())
        return;
    address->setCloudLogin(address->login());
    server.useCloudUsername = true;
}

// Into the target's project: offline only a local connection, marked pending.
int IntoProject(QCXCenter &center, TAdmServer &source, TAdmServer &target, bool move)
{
    if (!source.qcxSync())
        ShareLocalUserName(target);
    if (!center.networkConnected())
        return source.qcxSync() ? 1 : MarkPending(target, center.uuid());
    const auto call = move ? qcx_sync_move_obj_connection_to_sync : qcx_sync_copy_obj_connection_to_sync;
    return call(center.korvaneSyncData(), &source, &target, Utf8(source.qcxProjectUUID()).constData(),
                Utf8(target.qcxProjectUUIDTmp()).constData());
}

// The project sent first; its result only notes maintenance, the connection's replaces it.
void AddProjectFirst(QCXCenter &center, TAdmProject &project)
{
    center.noteSyncResult(
        center.networkConnected() ? qcx_sync_add_obj_project_to_sync(center.korvaneSyncData(), &project) : 1);
}

} // namespace

void QCXCenter::addToSyncAsyncWithAdmServer(TAdmServer &server, const CodeCompletion &completion)
{
    if (m_backend || !isLogin()) {
        // The test seam, or nobody to send it for: it waits for the next synchronisation.
        int code = 0;
        if (m_backend) {
            runQueued([&] { code = m_backend->addServer(server); });
            noteSyncResult(code);
        } else {
            MarkPending(server, uuid());
        }
        if (completion)
            completion(code);
        return;
    }
    runConnectionOperation(
        Localized("syncing"), false, false,
        [&] {
            ShareLocalUserName(server);
            if (!networkConnected())
                return MarkPending(server, uuid());
            return qcx_sync_add_obj_connection_to_sync(m_korvaneSyncData, &server,
                                                       Utf8(server.qcxProjectUUIDTmp()).constData());
        },
        completion);
}

void QCXCenter::updateToSyncAsyncWithAdmServer(TAdmServer &server, const QString &oldName,
                                               const CodeCompletion &completion)
{
    if (m_backend || !isLogin()) {
        int code = 0;
        if (m_backend) {
            runQueued([&] { code = m_backend->updateServer(server, oldName); });
            noteSyncResult(code);
        } else {
            MarkPending(server, server.qcxLoginUserUUID());
        }
        if (completion)
            completion(code);
        return;
    }
    runConnectionOperation(
        LocalizedFormat("updatingtokorvanecloud", server.name()), false, false,
        [&] {
            if (!networkConnected())
                return MarkPending(server, server.qcxLoginUserUUID());
            return qcx_sync_update_obj_connection_to_sync(m_korvaneSyncData, &server,
                                                          Utf8(oldName).constData());
        },
        completion);
}

void QCXCenter::updateCloudConnection(TAdmServer &server, const QString &oldName, const ConnectionDone &done)
{
    updateToSyncAsyncWithAdmServer(server, oldName, done);
}

void QCXCenter::copyToSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                             const CodeCompletion &completion)
{
    generateNewSettingsSavePath(target);
    runConnectionOperation(
        Localized("syncing"), false, true, [&] { return IntoProject(*this, source, target, false); },
        completion);
}

void QCXCenter::moveToSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                             const CodeCompletion &completion)
{
    runConnectionOperation(
        Localized("syncing"), false, true, [&] { return IntoProject(*this, source, target, true); },
        completion);
}

namespace {

// The project first, then the connection into it: a copy gives the target its folder there; a move
// offline marks the source pending whatever its state.
std::function<int()> NewProjectWork(QCXCenter &center, TAdmServer &source, TAdmServer &target,
                                    TAdmProject &project, bool move)
{
    return [&center, &source, &target, &project, move] {
        AddProjectFirst(center, project);
        if (!move)
            target.setQcxSyncTmp(true);
        target.setQcxProjectUUIDTmp(project.qcxProjectUUID());
        if (!move)
            center.generateNewSettingsSavePath(target);
        else if (!center.networkConnected())
            return MarkPending(source, center.uuid());
        return IntoProject(center, source, target, move);
    };
}

} // namespace

void QCXCenter::copyToNewProjectSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                                       TAdmProject *project, const CodeCompletion &completion)
{
    if (project)
        runConnectionOperation(Localized("syncing"), false, true,
                               NewProjectWork(*this, source, target, *project, false), completion);
}

void QCXCenter::moveToNewProjectSyncAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                                       TAdmProject *project, const CodeCompletion &completion)
{
    if (project)
        runConnectionOperation(Localized("syncing"), false, true,
                               NewProjectWork(*this, source, target, *project, true), completion);
}

void QCXCenter::removeFromSyncAsyncWithAdmServer(
    TAdmServer &server, const std::function<void(int code, bool offline)> &completion)
{
    bool offline = false;
    runConnectionOperation(
        LocalizedFormat("deletingfromkorvanecloud", server.name()), true, false,
        [&] {
            if (networkConnected())
                return qcx_sync_remove_obj_connection_from_sync(m_korvaneSyncData, &server);
            offline = true;
            server.setQcxSyncTmp(false);
            server.setQcxDirtyFlag(true);
            server.qcxCommitTmp();
            return 0;
        },
        [&](int result) {
            if (completion)
                completion(result, offline);
        });
}

namespace {

// Whether a local connection of the source's type other than the source has its name.
int LocalNameTaken(const TAdmServer &source)
{
    for (const TAdmServerPtr &server : TAdmServer::serversCopy())
        if (server && server.get() != &source && !server->qcxSyncTmp() &&
            server->serverType() == source.serverType() && server->name() == source.name())
            return 1;
    return 0;
}

} // namespace

void QCXCenter::copyFromSyncToLocalAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                                      const CodeCompletion &completion)
{
    runConnectionOperation(
        Localized("syncing"), true, false,
        [&] {
            const int taken = LocalNameTaken(source);
            target.setQcxUUIDTmp(QString());
            target.setQcxProjectUUIDTmp(QString());
            generateNewSettingsSavePath(target);
            target.qcxCommitTmp();
            return qcx_sync_copy_obj_connection_from_sync_to_local(
                m_korvaneSyncData, &source, &target, Utf8(source.qcxProjectUUIDTmp()).constData(), taken);
        },
        completion);
}

void QCXCenter::moveFromSyncToLocalAsyncFromAdmServer(TAdmServer &source, TAdmServer &target,
                                                      const CodeCompletion &completion)
{
    runConnectionOperation(
        Localized("syncing"), true, false,
        [&] {
            return qcx_sync_move_obj_connection_from_sync_to_local(m_korvaneSyncData, &source, &target,
                                                                   Utf8(source.qcxProjectUUID()).constData(),
                                                                   LocalNameTaken(source));
        },
        completion);
}

void QCXCenter::syncConnectionWithQueuedCompletion(const std::function<void(bool success)> &completion)
{
    if (!beginObjectSync(kConnectionSyncKey))
        return;
    postOnMainQueue(QCXObjectWillSyncNotification,
                    {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeConnection)}});
    TellConnectionDelegates(
        *this, [this](QCXCenterQCXConnectionDelegate &d) { d.willSyncConnectionWithCenter(this); });
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    const auto work = [this, caller, completion] {
        int result = -1;
        int32_t changed = 0;
        if (networkConnected())
            result = qcx_sync_connection(m_korvaneSyncData, &changed);
        // Maintenance is what this answer says, as for every other sync call.
        noteSyncResult(result);
        // The key is free before the completion hears: a sync it asks for is not taken as a second one
        // asked while this one runs (and dropped without a word).
        endObjectSync(kConnectionSyncKey);
        if (completion)
            caller.run([completion, result] { completion(result == 0); });
        TellConnectionDelegates(*this, [this, result, changed](QCXCenterQCXConnectionDelegate &d) {
            d.didSyncConnectionWithCenter(this, result == 0, changed != 0);
        });
        postOnMainQueue(QCXObjectDidSyncNotification,
                        {{QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeConnection)},
                         {QCX_NOTIFY_KEY_SYNC_RESULT, result},
                         {QCX_NOTIFY_KEY_CLIENT_SIDE_CHANGED, changed != 0}});
    };
    // Off the main thread the sync blocks the calling thread; asked from the main thread it runs on
    // the serial queue instead, which never blocks the windows, and the completion comes back to the
    // main thread.
    if (!caller.mainThread) {
        work();
        return;
    }
    // A sync dropped before it ran (a sign-out cancels the queue) frees the key all the same.
    const auto unstarted = std::shared_ptr<bool>(new bool(true), [this](bool *pending) {
        if (*pending)
            endObjectSync(kConnectionSyncKey);
        delete pending;
    });
    m_qcxOperationQueue.addOperation([work, unstarted] {
        *unstarted = false;
        work();
    });
}

void QCXCenter::syncPendingAction(const QList<std::shared_ptr<TAdmServer>> &servers)
{
    for (const TAdmServerPtr &server : servers) {
        if (!networkConnected())
            return;
        if (!server || !server->qcxSyncTmp() || !server->qcxDirtyFlag())
            continue;
        if (qcx_sync_add_obj_connection_to_sync(m_korvaneSyncData, server.get(),
                                                Utf8(server->qcxProjectUUIDTmp()).constData()) == 0)
            server->setQcxSyncTmp(true);
    }
}

bool QCXCenter::generateNewSettingsSavePath(TAdmServer &server)
{
    const int type = server.serverType();
    QString name = server.name();
    name.replace(u'/', u':');
    if (server.qcxProjectUUIDTmp().isEmpty()) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            name = SafePathComponent(name);
        server.setSavepath(TAdmServer::unusedSavepath(
            KorvaneApplicationSupportFolderByServerType(type) + u'/' + name, &server));
        return true;
    }
    const QString folder =
        TAdmServer::qcxCloudFolder(type, uuid(), server.qcxProjectUUIDTmp(), server.name());
    if (folder.isEmpty()) {
        SystemLog(
            QStringLiteral("a cloud connection whose name or project would lead outside the cloud folder "
                           "keeps its folder"));
        return false;
    }
    server.setSavepath(folder);
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())) {
        SystemLog(QStringLiteral("*** Error in creating project folder ***"));
        return false;
    }
    return true;
}
