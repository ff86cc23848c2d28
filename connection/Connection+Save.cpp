// Saving: the form is checked, written key by key into the connection's stored dictionary (passwords
// as blobs) in "preference.plist", and applied to the connection object.

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/Preferences.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "connection/Connection.h"
#include "connection/DialogControls.h"
#include "connection/PasswordManage.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "model/SafePath.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmFileNames.h"
#include "model/TunnelParamForms.h"
#include "platform/Localized.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

int stateOf(const QCheckBox *box)
{
    return box && box->isChecked() ? 1 : 0;
}

QString textOf(const QLineEdit *field)
{
    return field ? field->text() : QString("");
}

bool shownBox(const QCheckBox *box)
{
    return box && !box->isHidden();
}

// The blob of a password; null when there is none (or the store refused it).
// The blob of a password; false when the store failed (then *blob is untouched).
bool storeBlob(const QString &service, const QString &account, const QString &password, QByteArray *blob)
{
    QByteArray made;
    // Through the store the model reads the blobs with (the program installs this library's own).
    QByteArray bytes = password.toUtf8();
    if (bytes.isNull())
        bytes = QByteArray("");
    if (CurrentSavedPasswordStore().StorePassword(service, account, &made, bytes) != 0)
        return false;
    *blob = made;
    return true;
}

QByteArray blobOf(const QString &service, const QString &account, const QString &password)
{
    QByteArray blob;
    return storeBlob(service, account, password, &blob) ? blob : QByteArray();
}

const QString kMyConnections = QStringLiteral("MyConnections");

} // namespace

QString GenerateConnectionName(const QString &candidate, const std::function<bool(const QString &)> &taken)
{
    QString name = candidate;
    for (long n = 2; taken(name); ++n)
        name = QStringLiteral("%1 %2").arg(candidate).arg(n);
    return name;
}

namespace {

bool IsHiddenControl(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x2028 || u == 0x2029;
}

} // namespace

bool IsValidConnectionName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name)
        if (forbidden.contains(c) || IsHiddenControl(c))
            return false;
    // The name is also a folder name: "." and ".." would be another folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

QString CleanedConnectionName(const QString &name)
{
    QString cleaned = name;
    cleaned.removeIf(IsHiddenControl);
    return cleaned.trimmed();
}

bool Connection::settleConnectionName(const std::function<bool(const QString &)> &taken, bool *nameChanged)
{
    if (connectionnamefield->text().isEmpty()) {
        QString candidate = textOf(hostfield);
        if (serverType() == DialogServerType::Oracle && connectiontype && connectiontype->currentIndex() == 1)
            candidate = netservicenamecombobox->currentText();
        if (candidate.isEmpty() || !server->name().isEmpty()) {
            showPanel(QStringLiteral("warning"), QStringLiteral("connectionnamewarning"),
                      Localized("connectionnamewarning"), Localized("ok"));
            return false;
        }
        connectionnamefield->setText(GenerateConnectionName(candidate, taken));
        *nameChanged = true;
    } else {
        *nameChanged = connectionnamefield->text().compare(server->name(), Qt::CaseInsensitive) != 0;
    }
    connectionnamefield->setText(connectionnamefield->text().trimmed());
    if (!IsValidConnectionName(connectionnamefield->text())) {
        showPanel(QStringLiteral("warning"), QStringLiteral("connnamehasinvalidchars"),
                  Localized("connnamehasinvalidchars"), Localized("ok"));
        return false;
    }
    return true;
}

QString ConnectionSavePath(const QString &applicationFolder, const QString &name)
{
    QString component = name;
    component.replace(QLatin1Char('/'), QLatin1Char(':'));
    return SafeChildPath(applicationFolder, component);
}

bool IsSafeProjectPathComponent(const QString &uuid)
{
    return !uuid.contains(QLatin1Char('/')) && !uuid.contains(QLatin1Char('\\')) &&
           uuid != QLatin1String(".") && uuid != QLatin1String("..");
}

QString DefaultConnectionSavePath(int serverType, const QString &name, bool cloudFolder,
                                  const QString &accountUUID, const QString &projectUUID)
{
    const QString folder = KorvaneApplicationSupportFolderByServerType(serverType);
    if (!cloudFolder)
        return ConnectionSavePath(folder, name);
    return SafeChildPath(SafeChildPath(SafeChildPath(folder, QStringLiteral("korvanecloud")), accountUUID),
                         projectUUID) +
           QLatin1Char('/') + SafePathComponent(name);
}

bool Connection::checkSocketFileSetting()
{
    if (!ticked(usesocketfilebutton))
        return true;
    if (ticked(usetunnelbutton)) {
        showSheet(QStringLiteral("error"), QStringLiteral("sshcannotbeusedwithsocketfile"));
        return false;
    }
    if (ticked(usehttptunnelbutton)) {
        hostfield->setText(socketfilefield->text());
        return true;
    }
    if (textOf(hostfield) != QLatin1String("localhost")) {
        showSheet(QStringLiteral("error"), QStringLiteral("hostnamemustbelocalhostwithsocketfile"));
        return false;
    }
    return true;
}

void Connection::SaveButton()
{
    SQLConnection *connection = sqlConnection();
    if (!server || !connection)
        return;
    const int type = serverType();
    QCXCenter *center = QCXCenter::defaultCenter();
    const bool signedIn = center && center->isLogin();
    const QString accountUUID = signedIn ? center->uuid() : QString();

    // 1: the new-project command is no place to save into.
    if (signedIn && addToPopupbutton && addToPopupbutton->currentIndex() == addToPopupbutton->count() - 1 &&
        addToPopupbutton->count() > 1)
        return;
    // 2
    if (!checkSocketFileSetting())
        return;
    // 3
    setUserAction(0);
    // 4
    const bool cloud = isAddToOrFromCloud();
    const QString projectUUID = cloud && newServer && addToPopupbutton
                                    ? addToPopupbutton->currentData().toString()
                                    : server->qcxProjectUUID();
    if (!IsSafeProjectPathComponent(projectUUID) || !IsSafeProjectPathComponent(accountUUID))
        return;
    PlistManager::defaultManager().loadPlistSetting(true);
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(type, accountUUID);
    const QVariantMap allAsStored = all;

    // 5, 6
    bool nameChanged = false;
    if (!settleConnectionName(
            [&](const QString &name) {
                return GetServerFromAllServers(name, cloud, all, projectUUID).isValid();
            },
            &nameChanged))
        return;
    const QString name = connectionnamefield->text();
    // 7
    const TAdmProjectPtr project = cloud && signedIn ? TAdmProject::findProject(projectUUID) : nullptr;
    if (nameChanged || newServer) {
        const QVariantMap group =
            project
                ? all.value(QStringLiteral("KorvaneCloud")).toMap().value(project->qcxProjectUUID()).toMap()
                : all.value(kMyConnections).toMap();
        for (auto it = group.begin(); it != group.end(); ++it) {
            const QString stored =
                it.value().toMap().value(QStringLiteral("connectionname"), it.key()).toString();
            if (stored.compare(name, Qt::CaseInsensitive) == 0 && name != oldconnectionname) {
                showPanel(QStringLiteral("warning"), QStringLiteral("connectionnameexist"),
                          LocalizedFormat(QStringLiteral("connectionnameexist"), name), Localized("ok"));
                return;
            }
        }
    }
    // Passwords that could not be read back are refused now, before anything is written.
    if (!savedPasswordsFit())
        return;
    const SSHParam ssh = getSSHParamFromForm();
    const HTTPParam http = getHTTPParamFromForm();

    // 8
    const QVariant stored = GetServerFromAllServers(oldconnectionname, cloud, all, server->qcxProjectUUID());
    QVariantMap entry = stored.isValid() ? stored.toMap() : QVariantMap();
    const QVariantMap backup = entry;

    // 9
    entry.insert("connectionname", name);
    if (server->color().isValid())
        entry.insert("color", server->color().name(QColor::HexArgb).toUtf8());
    entry.insert("host", textOf(hostfield));
    entry.insert("port", textOf(portfield));
    const std::tuple<QCheckBox *, const char *, const char *, QString> cloudNames[] = {
        {saveUserNameButton, "usecloudusername", "cloudusername", usernamefield->text()},
        {sshSaveUsernameButton, "usecloudsshusername", "cloudsshusername", textOf(txtSSHUsername)},
        {httpSaveUsernameButton, "usecloudhttpusername", "cloudhttpusername", textOf(txtHTTPAuthUser)},
    };
    for (const auto &[box, useKey, nameKey, text] : cloudNames) {
        if (shownBox(box))
            entry.insert(useKey, box->isChecked());
        if (ticked(box))
            entry.insert(nameKey, text);
    }
    if (type == DialogServerType::Oracle) {
        if (connectiontype->currentIndex() != 0)
            entry.insert("netservicename", netservicenamecombobox->currentText());
        else
            entry.remove("netservicename");
        // The reader takes the mode from "netservicename" only without these.
        entry.remove("connectionmode");
        entry.remove("servicename");
        entry.insert("instancetype", radioServiceName->isChecked() ? "SERVICE_NAME" : "SID");
        entry.insert("authenticationrole", rolepopupbutton->currentData().toInt());
        entry.insert("useosauthentication", osauthbutton->isChecked());
    }
    if (type == DialogServerType::PostgreSQL || type == DialogServerType::Oracle ||
        type == DialogServerType::SQLServer)
        entry.insert("defaultdatabase", textOf(defaultdatabasefield));
    entry.insert("qcxProjectUUID", cloud ? projectUUID : QString(""));
    const QString socketPath = GetMySQLSocketFilePath();
    if (socketPath.isNull())
        entry.remove("socketfile");
    else
        entry.insert("socketfile", socketPath);
    entry.insert("username", usernamefield->text());
    if (ticked(savepasswordbutton)) {
        // A failed store leaves the stored key as it was: the password saved before still opens it.
        QByteArray key;
        if (storeBlob(QStringLiteral("korvane%1").arg(name), usernamefield->text(), passwordfield->text(),
                      &key)) {
            if (key.isNull())
                entry.remove("key");
            else
                entry.insert("key", key);
        }
    } else {
        entry.remove("key");
        // A password kept by an older version in the secret store goes too.
        StorePassword(QStringLiteral("korvane%1").arg(name).toUtf8().constData(),
                      usernamefield->text().toUtf8().constData(), nullptr, nullptr, 0);
    }
    // 10
    QString savepath = savepathfield->text();
    if (savepath.isEmpty())
        savepath = TAdmServer::unusedSavepath(
            DefaultConnectionSavePath(type, name, signedIn && cloud && (newServer || server->qcxDirtyFlag()),
                                      accountUUID, projectUUID),
            server.get());
    entry.insert("savepath", savepath);
    entry.insert("usessl", stateOf(usesslbutton));
    entry.insert("usetunnel", stateOf(usetunnelbutton));
    SSHParam storedSSH = ssh;
    storedSSH.password = QStringLiteral("");
    entry.insert("tunnel_param", sshParamToArray(storedSSH));
    entry.remove("sshpass");
    if (ssh.savepwd) {
        const QByteArray blob = blobOf(QStringLiteral("korvane"), QStringLiteral("SSH"), ssh.password);
        if (!blob.isNull())
            entry.insert("sshpass", blob);
    }
    entry.insert("usehttptunnel", stateOf(usehttptunnelbutton));
    QVariantList httpList{http.url, stateOf(chkHTTPUseAuth), http.login, stateOf(chkHTTPAuthSavePassword)};
    if (http.savepwd) {
        const QByteArray blob = blobOf(QStringLiteral("korvane"), QStringLiteral("HTTP"), http.password);
        if (!blob.isNull())
            httpList.append(blob);
    }
    entry.insert("http_param", httpList);
    entry.insert("http_param_adv", QVariantMap{{"encodebase64", stateOf(chkHTTPEncodeBase64)}});
    entry.insert("usecompression", stateOf(usecompressionbutton));
    entry.insert("savepassword", stateOf(savepasswordbutton));
    entry.insert("autoconnect", stateOf(autoconnectbutton));
    const int encodingIndex = encodepopupbutton ? encodepopupbutton->currentIndex() : -1;
    uint64_t encodingNumber = 4;
    if (type == DialogServerType::MySQL || type == DialogServerType::MariaDB) {
        const QList<MySQLEncoding> &encodings = Preferences::getAllEncodings(nullptr, QString());
        if (encodingIndex >= 1 && encodingIndex - 1 < encodings.size())
            encodingNumber = encodings.at(encodingIndex - 1).encoding;
        entry.insert("encoding", QString::number(encodingNumber));
        entry.insert("usemycharset", encodingIndex >= 1 ? 0 : 1);
    } else {
        encodingNumber = connection->encoding();
        entry.insert("encoding", QString::number(encodingNumber));
    }
    const int timeout = timeoutfield ? timeoutfield->text().toInt() : 0;
    entry.insert("timeout", ticked(usetimeoutbutton) && timeout > 0 ? timeout : 0);
    entry.insert("useadvsetting", stateOf(useadvsettingbutton));
    // 11
    rebuildAdvDatabaseSettings();
    entry.insert("advdatabasenames", advdatabasenames);
    entry.insert("advdatabaseaccounts", advdatabaseaccounts);

    // 12
    if (cloud && signedIn)
        server->setQcxProjectUUIDTmp(projectUUID);
    SetServerToAllServers(name, cloud, entry, all, cloud ? projectUUID : server->qcxProjectUUID());
    if (name != oldconnectionname && !oldconnectionname.isEmpty())
        RemoveServerFromAllServers(oldconnectionname, cloud, all, oldprojectuuid);

    // 13
    backupServer();
    applyFormToServer(name, savepath, cloud, false);
    server->ChangeEncoding(type == DialogServerType::MySQL || type == DialogServerType::MariaDB
                               ? encodingNumber
                               : connection->encoding());
    // 14
    if (signedIn) {
        if (!uploadFromSaveButton(name, cloud, backup, entry))
            return;
        // The completion may have added the cloud keys.
        SetServerToAllServers(name, cloud, entry, all, cloud ? projectUUID : server->qcxProjectUUID());
    }
    // 15: the connection's own saved-query folder and its windows' settings follow a new name.
    const bool renamed = !oldconnectionname.isEmpty() && name != oldconnectionname;
    const QString pathBeforeRename = server->savepath();
    if (renamed && server->moveOwnFilesToName(oldconnectionname, name) != pathBeforeRename) {
        entry.insert("savepath", server->savepath());
        SetServerToAllServers(name, cloud, entry, all, cloud ? projectUUID : server->qcxProjectUUID());
    }
    if (renamed && server->qcxSync()) {
        for (const char *k :
             {"qcxSync", "qcxID", "qcxLastRetrievedHash", "qcxLoginUserUUID", "qcxProjectUUID"})
            entry.remove(QString::fromLatin1(k));
        entry.insert("qcxSync", true);
        entry.insert("qcxID", server->qcxUUID());
        entry.insert("qcxLastRetrievedHash", server->qcxLastRetrievedHash());
        entry.insert("qcxLoginUserUUID", server->qcxLoginUserUUID());
        entry.insert("qcxProjectUUID", server->qcxProjectUUID());
        SetServerToAllServers(server->name(), true, entry, all, server->qcxProjectUUID());
    }
    // 16-17
    server->shouldasksavepassword = false;
    SetAllServersSettingsByServerTypeAndUserInfo(type, all, accountUUID,
                                                 signedIn ? center->korvaneID() : QString());
    if (!SynchronizeSettings()) {
        // Nothing reached the disk: the store and the connection go back to what the file holds, and
        // the form stays open with what the user typed, so the save can be tried again.
        SetAllServersSettingsByServerTypeAndUserInfo(type, allAsStored, accountUUID,
                                                     signedIn ? center->korvaneID() : QString());
        if (renamed && server->savepath() != pathBeforeRename)
            server->moveOwnFilesToName(name, oldconnectionname);
        restoreBackupServer();
        // A new cloud connection joined the list at its upload; the cloud keeps it, the next sync brings it.
        if (newServer && TAdmServer::servers().removeAll(server) > 0)
            if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
                main->reloadConnectionTreeItem(nullptr);
        showPanel(QStringLiteral("error"), QStringLiteral("settingsnotwritten"),
                  LocalizedFormat(QStringLiteral("settingsnotwritten"),
                                  PlistManager::defaultManager().settingsFilePath()),
                  Localized("ok"));
        return;
    }
    // 18
    setUserAction(1);
    if (newServer && !server->qcxSyncTmp() && !server->qcxSync() && !TAdmServer::servers().contains(server))
        TAdmServer::servers().append(server);
    done(1);
    // A saved connection may count against the account's quota: the badge is drawn from fresh figures.
    if (signedIn)
        center->getOrRefreshQuotaAndThenUpdateAvatar();
}

bool Connection::savedPasswordsFit()
{
    const SSHParam ssh = getSSHParamFromForm();
    const HTTPParam http = getHTTPParamFromForm();
    struct Secret
    {
        bool saved;
        QString password;
        int bufferSize;
        QString what;
    };
    QList<Secret> secrets{
        {ticked(savepasswordbutton), passwordfield->text(), kLoginPasswordBufferSize, "password"},
        {ssh.savepwd, ssh.password, kSSHPasswordBufferSize, "SSH password"},
        {http.savepwd, http.password, kHTTPPasswordBufferSize, "HTTP tunnel password"},
    };
    if (advdatabases && ticked(useadvsettingbutton))
        for (const AdvDatabase &row : std::as_const(*advdatabases))
            if (!row.username.isEmpty())
                secrets.append({true, row._password, kAttachedDatabasePasswordBufferSize,
                                QStringLiteral("password of %1").arg(row.name)});
    for (const Secret &secret : std::as_const(secrets)) {
        QString message;
        if (secret.saved && !SavedPasswordFits(secret.password, secret.bufferSize, secret.what, &message)) {
            showPanel(QStringLiteral("warning"), QStringLiteral("passwordtoolong"), message, Localized("ok"));
            return false;
        }
    }
    return true;
}

void Connection::applyFormToServer(const QString &name, const QString &savepath, bool cloud,
                                   bool keepSSHPassword)
{
    SQLConnection *connection = sqlConnection();
    server->setName(name);
    server->setSavepath(savepath);
    SaveSettingsToConnection(connection);
    // The session finds its connection by this name (the expired-password change, the query log).
    if (DBSocketAddress *address = connection->address())
        address->setConnectionName(name);
    server->savepassword = ticked(savepasswordbutton);
    server->autoconnect = ticked(autoconnectbutton);
    server->useadvsetting = ticked(useadvsettingbutton);
    server->advdatabasenames.clear();
    for (const QVariant &entry : std::as_const(advdatabasenames))
        server->advdatabasenames << entry.toString();
    server->advdatabaseaccounts = ticked(useadvsettingbutton) ? QVariant(advdatabaseaccounts) : QVariant();
    server->usetunnel = ticked(usetunnelbutton);
    connection->setUsesSSHTunnel(server->usetunnel);
    connection->setUsesHTTPTunnel(ticked(usehttptunnelbutton));
    SSHParam liveSSH = getSSHParamFromForm();
    if (!keepSSHPassword && !liveSSH.savepwd)
        liveSSH.password = QStringLiteral("");
    // The connection takes these settings again from the object on its next connect.
    server->options.sshParam = liveSSH;
    server->options.useSSL = ticked(usesslbutton);
    server->options.useCompression = ticked(usecompressionbutton);
    server->options.useHTTPTunnel = ticked(usehttptunnelbutton);
    server->options.httpParam = getHTTPParamFromForm();
    const std::tuple<QCheckBox *, bool *, QString *, QString> liveCloudNames[] = {
        {sshSaveUsernameButton, &server->useCloudSSHUsername, &server->cloudSSHUsername,
         textOf(txtSSHUsername)},
        {httpSaveUsernameButton, &server->useCloudHTTPUsername, &server->cloudHTTPUsername,
         textOf(txtHTTPAuthUser)},
    };
    for (const auto &[box, use, cloudName, text] : liveCloudNames) {
        if (shownBox(box)) {
            *use = box->isChecked();
            if (box->isChecked())
                *cloudName = text;
        } else {
            *use = cloud;
            *cloudName = text;
        }
    }
}

void Connection::tellCloudFailure(const QString &name)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    // The dialog stays open with the form as typed: it says why the cloud did not take it.
    center->tellFailure(this, Localized(QStringLiteral("failedtosaveserver")), name,
                        qcx_get_data_error_no(center->korvaneSyncData()));
}

bool Connection::uploadFromSaveButton(const QString &name, bool cloud, const QVariantMap &backup,
                                      QVariantMap &entry)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    bool stop = false;
    auto reloadTree = [] {
        if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
            main->reloadConnectionTreeItem(nullptr);
    };
    if (newServer || server->qcxDirtyFlag()) {
        if (!cloud) {
            server->setQcxProjectUUIDTmp(QStringLiteral(""));
            server->setQcxUUIDTmp(QStringLiteral(""));
            server->setQcxLastRetrievedHashTmp(QStringLiteral(""));
            server->setQcxDirtyFlag(false);
            server->setQcxSyncTmp(false);
            server->qcxCommitTmp();
            return true;
        }
        server->setName(name);
        server->setQcxSyncTmp(true);
        if (!TAdmServer::servers().contains(server))
            TAdmServer::servers().append(server);
        const bool isNew = newServer;
        center->addToSyncAsyncWithAdmServer(*server, [&](int code) {
            if (code != 0) {
                stop = true;
                TAdmServer::servers().removeAll(server);
                tellCloudFailure(name);
                return;
            }
            if (isNew) {
                entry.insert("qcxSync", server->qcxSync());
                entry.insert("qcxID", server->qcxUUID());
                entry.insert("qcxLoginUserUUID", server->qcxLoginUserUUID());
                entry.insert("qcxLastRetrievedHash", server->qcxLastRetrievedHash());
                entry.insert("qcxProjectUUID", server->qcxProjectUUID());
            } else {
                // The save's own write of the file follows, and says so when the file refuses.
                (void)TAdmServer::saveOneServerToPlist(server.get());
            }
            reloadTree();
        });
    } else if (server->qcxSync()) {
        center->updateToSyncAsyncWithAdmServer(*server, oldconnectionname, [&](int code) {
            if (code != 0) {
                TAdmServer::setServerAttributes(backup, server, serverType());
                reloadTree();
                stop = true;
                tellCloudFailure(name);
                return;
            }
            if (center->isLogin() && server->qcxSync() && server->qcxDirtyFlag())
                (void)TAdmServer::saveOneServerToPlist(server.get()); // told by the save's own write
            entry.insert("qcxLastRetrievedHash", server->qcxLastRetrievedHash());
            reloadTree();
        });
    }
    return !stop;
}
