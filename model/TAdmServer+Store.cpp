// All saved connections in the settings store ("servers" locally, "cloudprojectservers" per cloud
// project of the signed-in account).
#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "model/ModelServices.h"
#include "model/SafePath.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>

namespace key = SavedConnectionKey;

namespace {

const QString kMyConnections = QStringLiteral("MyConnections");
const QString kKorvaneCloud = QStringLiteral("KorvaneCloud");
const QString kKorvaneId = QStringLiteral("korvaneid");

QString currentAccountId()
{
    return GetLoginDataSettings().toMap().value(QStringLiteral("id")).toString();
}

QString currentAccountCloudId(const QString &account)
{
    if (account.isEmpty())
        return QString();
    return GetUserDefaultValueFromPreferenceByServerType(kServerTypeOracle,
                                                         QStringLiteral("cloudprojectservers"))
        .toMap()
        .value(account)
        .toMap()
        .value(kKorvaneId)
        .toString();
}

bool isCloud(const TAdmServer &server)
{
    return server.qcxSync();
}

} // namespace

TAdmServerList &TAdmServer::servers()
{
    static TAdmServerList list;
    return list;
}

TAdmServerList TAdmServer::serversCopy()
{
    TAdmServerList copy;
    RunOnMainThreadAndWait([&copy] { copy = servers(); });
    return copy;
}

TAdmServerList &TAdmServer::deletedServers()
{
    static TAdmServerList list;
    return list;
}

bool TAdmServer::linkLostIsTold(const SQLConnectionBase *connection)
{
    // The main window tells it for the listed connections it shows open (it may have done so, and shown
    // the connection closed, while the caller waited for its statement).
    return connection && connection->linkLostTold() && isListedConnection(connection);
}

bool TAdmServer::isListedConnection(const SQLConnectionBase *connection)
{
    if (!connection || !IsMainThread())
        return false;
    for (const TAdmServerPtr &server : servers())
        if (server->sqlConnection().get() == connection)
            return true;
    return false;
}

namespace {
std::atomic<int> g_sessionReopeners{0};

// The server's message says the session ended ("ORA-03113: ...").
bool IsLostLinkMessage(const QString &message)
{
    static const QRegularExpression number(QStringLiteral("^ORA-(\\d+)"));
    const QRegularExpressionMatch code = number.match(message);
    return code.hasMatch() && IsLostLinkError(code.captured(1).toInt());
}
} // namespace

void TAdmServer::countSessionReopener(int change)
{
    g_sessionReopeners += change;
}

bool TAdmServer::hasSessionReopener()
{
    return g_sessionReopeners.load() > 0;
}

bool TAdmServer::isShownInAWindow(const SQLConnectionBase *connection)
{
    return hasSessionReopener() && isListedConnection(connection);
}

void TAdmServer::queueConnectionError(SQLConnectionBase *connection, const QString &message)
{
    if (linkLostIsTold(connection))
        return;
    if (connection && hasSessionReopener() && IsLostLinkMessage(message)) {
        NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("SQLConnectionSessionEndedNotification"),
            QVariant::fromValue(reinterpret_cast<quintptr>(connection)),
            {{QStringLiteral("message"), message}});
        return;
    }
    ModelQueueAlertError(message);
}

bool TAdmServer::lostLinkIsTold(SQLConnectionBase *connection, const QString &message)
{
    // A session that ended under the command is opened again at once: when no new one can be had, the
    // link-lost box tells it, and another alert would be a second box for the one failure.
    if (connection && IsLostLinkMessage(message))
        connection->proveSession();
    bool told = false;
    RunOnMainThreadAndWait([connection, &told] { told = linkLostIsTold(connection); });
    return told;
}

void TAdmServer::alertConnectionError(SQLConnectionBase *connection, const QString &message)
{
    if (!lostLinkIsTold(connection, message))
        RunOnMainThreadAndWait([message] { ModelAlertError(message); });
}

TAdmServerList &TAdmServer::serversRemained()
{
    static TAdmServerList list;
    return list;
}

int64_t TAdmServer::largestServerOrder()
{
    int64_t largest = 0;
    for (const TAdmServerPtr &server : servers())
        largest = std::max(largest, server->order);
    return largest;
}

TAdmServerPtr TAdmServer::findServer(const QString &name, int32_t serverType, const QString &projectUUID)
{
    for (const TAdmServerPtr &server : servers()) {
        if (server->serverType() != serverType)
            continue;
        const bool sameScope =
            projectUUID.isEmpty() ? !server->qcxSync() : server->qcxProjectUUID() == projectUUID;
        if (sameScope && QString::compare(server->name(), name, Qt::CaseInsensitive) == 0)
            return server;
    }
    return nullptr;
}

std::pair<QString, QString> TAdmServer::projectNameAndOwner() const
{
    const TAdmProjectPtr project = qcxSync() ? TAdmProject::findProject(qcxProjectUUID()) : nullptr;
    if (!project)
        return {};
    return {project->name(), project->qcxOwnerKorvaneID()};
}

TAdmServerPtr TAdmServer::findServerOfProject(const QString &name, int32_t serverType,
                                              const QString &projectName, const QString &projectOwner)
{
    if (projectName.isEmpty())
        return findServer(name, serverType, QString());
    const QString uuid = TAdmProject::projectUUIDOf(TAdmProject::projects(), projectName, projectOwner);
    // An unknown project must not fall back to a local connection of the same name.
    return uuid.isEmpty() ? nullptr : findServer(name, serverType, uuid);
}

void TAdmServer::loadServerFromPlist(TAdmServerList *list)
{
    const int type = 3;
    const QString account = currentAccountId();
    const QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(type, account);
    const QVariantMap local = all.value(kMyConnections).toMap();
    for (const QVariant &entry : local) {
        // Each connection takes its order against the list as it grows.
        if (TAdmServerPtr server = CreateServerFromServerDictionary(entry.toMap(), type))
            list->append(server);
    }
    const bool signedIn = !PlistManager::defaultManager().tgtFromLoginData().isEmpty();
    if (signedIn) {
        QVariantMap projects = all.value(kKorvaneCloud).toMap();
        projects.remove(kKorvaneId);
        for (const QVariant &project : projects) {
            QVariantMap connections = project.toMap();
            connections.remove(kKorvaneId);
            for (const QVariant &entry : connections) {
                if (TAdmServerPtr server = CreateServerFromServerDictionary(entry.toMap(), type))
                    list->append(server);
            }
        }
    }
    // The cloud connections deleted while the cloud was unreachable, so that the next save keeps them.
    QVariantMap deletedProjects = GetDeletedServersSettingsByServerTypeAndUUID(type, account).toMap();
    for (const QVariant &project : deletedProjects) {
        QVariantMap connections = project.toMap();
        connections.remove(kKorvaneId);
        for (const QVariant &entry : connections) {
            if (TAdmServerPtr server = CreateServerFromServerDictionary(entry.toMap(), type))
                deletedServers().append(server);
        }
    }
    if (list == &servers())
        serversRemained() += *list;
}

bool TAdmServer::saveAllServersToPlist()
{
    const int type = 3;
    const QString account = currentAccountId();
    // Each connection's dictionary is made before the store is held.
    QList<QVariantMap> preferences;
    for (const TAdmServerPtr &server : servers()) {
        if (!server->holder)
            server->holder = server.get();
        server->setQcxLoginUserUUID(account);
        preferences.append(server->userPreference());
    }
    // The rewrite is one step: a change another thread makes meanwhile comes before or after it whole.
    ChangeSettingsInOneStep([&] {
        // The account's cloud id is kept across the rewrite of its entry.
        const QString cloudId = currentAccountCloudId(account);
        SetUserDefaultValueToPreferenceByServerType(type, QStringLiteral("servers"), QVariantMap());
        if (!account.isEmpty()) {
            QVariantMap accounts =
                GetUserDefaultValueFromPreferenceByServerType(type, QStringLiteral("cloudprojectservers"))
                    .toMap();
            accounts.remove(account);
            SetUserDefaultValueToPreferenceByServerType(type, QStringLiteral("cloudprojectservers"),
                                                        accounts);
        }
        QVariantMap mapped = GetMappedConnectionsSettings().toMap();
        for (qsizetype i = 0; i < servers().size(); ++i) {
            const TAdmServer &server = *servers().at(i);
            QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(server.serverType(), account);
            if (!isCloud(server) && !all.contains(kMyConnections))
                all.insert(kMyConnections, QVariantMap());
            SetServerToAllServers(server.name(), isCloud(server), preferences.at(i), all,
                                  server.qcxProjectUUID());
            if (isCloud(server) && !server.qcxUUID().isEmpty())
                mapped.insert(server.qcxUUID(), server.savepath());
            SetAllServersSettingsByServerTypeAndUserInfo(server.serverType(), all, account, cloudId);
        }
        SetMappedConnectionsSettings(mapped);
    });
    const bool written = SynchronizeSettings();
    for (const TAdmServerPtr &server : servers())
        server->setOldName(server->name());
    return written;
}

bool TAdmServer::saveAllDeletedServersToPlist()
{
    const int type = 3;
    const QString account = currentAccountId();
    if (account.isEmpty())
        return true;
    QList<QVariantMap> preferences;
    for (const TAdmServerPtr &server : deletedServers())
        preferences.append(server->userPreference());
    ChangeSettingsInOneStep([&] {
        const QString cloudId = currentAccountCloudId(account);
        QVariantMap deleted;
        for (qsizetype i = 0; i < deletedServers().size(); ++i) {
            const TAdmServer &server = *deletedServers().at(i);
            QVariantMap project = deleted.value(server.qcxProjectUUID()).toMap();
            project.insert(server.name(), preferences.at(i));
            deleted.insert(server.qcxProjectUUID(), project);
        }
        SetDeletedServersSettingsByServerTypeAndUserInfo(type, deleted, account, cloudId);
    });
    return SynchronizeSettings();
}

bool TAdmServer::saveOneServerToPlist(TAdmServer *server)
{
    if (!server)
        return true;
    const QString account = currentAccountId();
    const QVariantMap preference = server->userPreference();
    ChangeSettingsInOneStep([&] {
        QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(server->serverType(), account);
        if (!isCloud(*server) && !all.contains(kMyConnections))
            all.insert(kMyConnections, QVariantMap());
        SetServerToAllServers(server->name(), isCloud(*server), preference, all, server->qcxProjectUUID());
        SetAllServersSettingsByServerTypeAndUserInfo(server->serverType(), all, account,
                                                     currentAccountCloudId(account));
    });
    return SynchronizeSettings();
}

bool TAdmServer::dropOneServerFromPlist(TAdmObject *object)
{
    auto server = dynamic_cast<TAdmServer *>(object);
    if (!server)
        return false;
    const QString account = currentAccountId();
    const int type = server->serverType();
    // Runs on the cloud's bookkeeping queue too, while the main thread may save every connection.
    ChangeSettingsInOneStep([&] {
        const QString cloudId = currentAccountCloudId(account);
        QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(type, account);
        RemoveServerFromAllServers(server->name(), isCloud(*server), all, server->qcxProjectUUID());
        SetAllServersSettingsByServerTypeAndUserInfo(type, all, account, cloudId);
        QVariantMap prefs = GetAllServersPreferencesSettingsByServerTypeAndUUID(type, account);
        if (GetServerFromAllServers(server->name(), isCloud(*server), prefs, server->qcxProjectUUID())
                .isValid()) {
            RemoveServerFromAllServers(server->name(), isCloud(*server), prefs, server->qcxProjectUUID());
            SetAllServersPreferencesSettingsByServerTypeAndUserInfo(type, prefs, account, cloudId);
        }
    });
    return SynchronizeSettings();
}

QVariantMap TAdmServer::storedLocalEntries()
{
    return GetAllServersSettingsByServerTypeAndUUID(kServerTypeOracle, currentAccountId())
        .value(kMyConnections)
        .toMap();
}

bool TAdmServer::dropOneDeletedServerFromPlist(TAdmObject *object)
{
    auto server = dynamic_cast<TAdmServer *>(object);
    if (!server)
        return false;
    const QString account = currentAccountId();
    const int type = server->serverType();
    ChangeSettingsInOneStep([&] {
        QVariantMap deleted = GetDeletedServersSettingsByServerTypeAndUUID(type, account).toMap();
        QVariantMap project = deleted.value(server->qcxProjectUUID()).toMap();
        project.remove(server->name());
        if (project.isEmpty())
            deleted.remove(server->qcxProjectUUID());
        else
            deleted.insert(server->qcxProjectUUID(), project);
        SetDeletedServersSettingsByServerTypeAndUserInfo(type, deleted, account,
                                                         currentAccountCloudId(account));
    });
    return SynchronizeSettings();
}

namespace {

// The folder of the connection's saved queries, when it is the one named after the connection.
QString ownFolderAfterRename(const QString &savepath, const QString &oldName, const QString &newName)
{
    const QFileInfo folder(savepath);
    if (savepath.isEmpty() || folder.fileName() != SafePathComponent(oldName) || !folder.isDir())
        return QString();
    return SafeChildPath(folder.path(), newName);
}

// The connection's view settings (column widths, record windows) follow it to its new name.
void moveViewSettings(const TAdmServer &server, const QString &oldName, const QString &newName)
{
    const bool cloud = isCloud(server);
    const QString account = currentAccountId();
    QVariantMap prefs = GetAllServersPreferencesSettingsByServerTypeAndUUID(server.serverType(), account);
    MoveServerInAllServers(oldName, newName, cloud, prefs, server.qcxProjectUUID());
    SetAllServersPreferencesSettingsByServerTypeAndUserInfo(server.serverType(), prefs, account,
                                                            currentAccountCloudId(account));
}

// A signed-in cloud connection takes its new name at the service first: the upload carries the new
// name and finds the cloud entry by the old one. The object answers to its old name again either way,
// so that its saved entries are found under it; a failed upload leaves them all as they were.
bool renamedInCloud(TAdmServer &server, const QString &newName)
{
    CloudCenter *center = SharedCloudCenter();
    const QString oldName = server.name();
    int result = -1;
    server.setName(newName);
    center->updateCloudConnection(server, oldName, [&result](int code) { result = code; });
    server.setName(oldName);
    if (result != 0)
        ModelAlertWarning(Localized(QStringLiteral("failedtosaveserver")));
    return result == 0;
}

} // namespace

bool TAdmServer::takeViewSettingsOf(const QString &replacedName)
{
    if (replacedName == name())
        return true;
    ChangeSettingsInOneStep([&] { moveViewSettings(*this, replacedName, name()); });
    return SynchronizeSettings();
}

bool TAdmServer::restoreStoredEntry(const QVariant &entry, const QString &taken)
{
    const QString account = currentAccountId();
    const bool cloud = isCloud(*this);
    const QVariant kept = entry.isValid() ? entry : QVariant(userPreference());
    ChangeSettingsInOneStep([&] {
        QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(serverType(), account);
        RemoveServerFromAllServers(taken, cloud, all, qcxProjectUUID());
        SetServerToAllServers(name(), cloud, kept, all, qcxProjectUUID());
        SetAllServersSettingsByServerTypeAndUserInfo(serverType(), all, account,
                                                     currentAccountCloudId(account));
        // Written with the entry: the reader gave them to the taken name when it stored that one.
        moveViewSettings(*this, taken, name());
    });
    return SynchronizeSettings();
}

bool TAdmServer::renameStoredServer(const QString &newName, bool sendToCloud)
{
    if (newName.isEmpty())
        return false;
    // The name is a folder name too: one that would not stand as it is ("/", "..", NUL) is refused
    // before anything moves.
    if (SafePathComponent(newName) != newName) {
        ModelAlertError(Localized(QStringLiteral("connnamehasinvalidchars")));
        return false;
    }
    // Another connection of the same type and scope with that name (ignoring case) refuses the
    // rename; the connection itself may change the case of its own name.
    const TAdmServerPtr other = findServer(newName, serverType(), qcxSync() ? qcxProjectUUID() : QString());
    if (other && other.get() != this) {
        ModelAlertWarning(LocalizedFormat(QStringLiteral("connectionnameexist"), newName));
        return false;
    }
    const CloudCenter *center = SharedCloudCenter();
    const bool uploaded = sendToCloud && isCloud(*this) && center && center->isLogin();
    if (uploaded && !renamedInCloud(*this, newName))
        return false;
    const QString account = currentAccountId();
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(serverType(), account);
    QVariant stored = GetServerFromAllServers(name(), isCloud(*this), all, qcxProjectUUID());
    QVariantMap dictionary = stored.isValid() ? stored.toMap() : userPreference();
    dictionary.insert(key::Name, newName);
    const QString before = m_savepath;
    if (moveOwnFilesToName(name(), newName) != before)
        dictionary.insert(key::SavePath, m_savepath);
    RemoveServerFromAllServers(name(), isCloud(*this), all, qcxProjectUUID());
    SetServerToAllServers(newName, isCloud(*this), dictionary, all, qcxProjectUUID());
    SetAllServersSettingsByServerTypeAndUserInfo(serverType(), all, account, currentAccountCloudId(account));
    // Not uploaded now, the rename waits for the next sync.
    if (isCloud(*this) && !uploaded)
        setQcxDirtyFlag(true);
    // The files have moved already: the new name holds for this run, and the user is told.
    if (!SynchronizeSettings())
        ModelTellSettingsNotWritten(QStringLiteral("connectionsnotwritten"));
    return true;
}

QString TAdmServer::moveOwnFilesToName(const QString &oldName, const QString &newName)
{
    // The saved-query folder follows the name; another folder already there is never replaced, and then
    // the connection keeps its folder.
    const QString folder = ownFolderAfterRename(m_savepath, oldName, newName);
    if (!folder.isEmpty() && RenamePathWithoutOverwriting(m_savepath, folder))
        m_savepath = folder;
    moveViewSettings(*this, oldName, newName);
    return m_savepath;
}

TAdmServerPtr TAdmServer::unsavedDuplicate()
{
    const QString account = currentAccountId();
    const QString scope = qcxSync() ? qcxProjectUUID() : QString();
    // The suffix always follows the connection's own name: db, db_copy, db_copy2, ...
    QString candidate = name() + QStringLiteral("_copy");
    for (int n = 2; findServer(candidate, serverType(), scope); ++n)
        candidate = name() + QStringLiteral("_copy%1").arg(n);
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(serverType(), account);
    QVariant stored = GetServerFromAllServers(name(), isCloud(*this), all, qcxProjectUUID());
    QVariantMap dictionary = stored.isValid() ? stored.toMap() : userPreference();
    dictionary.insert(key::Name, candidate);
    dictionary.remove(key::SavePath);
    dictionary.remove(key::Order);
    // A copy is a connection of its own: with the source's cloud identity, saving it in the cloud would
    // change (and rename) the source there.
    dictionary.remove(key::QcxID);
    dictionary.remove(key::QcxLastRetrievedHash);
    dictionary.remove(key::QcxDirtyFlag);
    TAdmServerPtr copy = CreateServerFromServerDictionary(dictionary, serverType());
    if (copy)
        copy->setSavepath(QStringLiteral(""));
    return copy;
}

TAdmServerPtr TAdmServer::duplicateStoredServer()
{
    TAdmServerPtr copy = unsavedDuplicate();
    if (!copy)
        return nullptr;
    servers().append(copy);
    serversRemained().append(copy);
    if (!saveOneServerToPlist(copy.get()))
        ModelTellSettingsNotWritten(QStringLiteral("connectionsnotwritten"));
    return copy;
}
