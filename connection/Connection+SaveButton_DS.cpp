// The second save action: the connection object takes the form, goes to the cloud when it belongs
// to a cloud project, and its own saved dictionary is stored. A failure restores the object from the
// backup taken when the save started and writes nothing.

#include "access/SQLConnection.h"
#include "app/PlistManager.h"
#include "connection/Connection.h"
#include "connection/DialogControls.h"
#include "connection/PasswordManage.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "model/TAdmFileNames.h"
#include "model/TunnelParamForms.h"
#include "platform/Localized.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

void reloadWholeTree()
{
    if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
        main->reloadConnectionTreeItem(nullptr);
}

} // namespace

void Connection::backupServer()
{
    m_serverBackup = TAdmServer::setServerAttributes(
        server->userPreference(), TAdmServer::GetInstanceByServerType(serverType()), serverType());
}

void Connection::restoreBackupServer()
{
    if (!m_serverBackup)
        return;
    TAdmServer::setServerAttributes(m_serverBackup->userPreference(), server, serverType());
    m_serverBackup.reset();
}

void Connection::resetServerOnNotSuccess(const QVariantMap &dictionary)
{
    TAdmServerPtr replacement = TAdmServer::CreateServerFromServerDictionary(dictionary, serverType());
    if (!replacement)
        return;
    TAdmServerList &servers = TAdmServer::servers();
    const qsizetype at = servers.indexOf(server);
    if (at >= 0)
        servers[at] = replacement;
    server = replacement;
    reloadWholeTree();
}

TAdmProjectPtr Connection::targetProject() const
{
    if (newServer)
        return addToPopupbutton ? TAdmProject::findProject(addToPopupbutton->currentData().toString())
                                : nullptr;
    return TAdmProject::findProject(server->qcxProjectUUID());
}

void Connection::updateServerByProjectProperties()
{
    const TAdmProjectPtr project = targetProject();
    const bool cloud = project && isAddToOrFromCloud() && QCXCenter::defaultCenter()->isLogin();
    server->setQcxProjectUUIDTmp(cloud ? project->qcxProjectUUID() : QStringLiteral(""));
    server->qcxCommitTmp();
}

bool Connection::shouldSaveConnection()
{
    return checkSocketFileSetting() && checkConnectionNameSetting() && checkDBFileSetting() &&
           savedPasswordsFit();
}

bool Connection::checkConnectionNameSetting()
{
    PlistManager &plist = PlistManager::defaultManager();
    const int type = serverType();
    const bool cloud = isAddToOrFromCloud() && QCXCenter::defaultCenter()->isLogin();
    const TAdmProjectPtr project = cloud ? targetProject() : nullptr;
    const QString groupUUID = project ? project->qcxProjectUUID() : QString();
    bool nameChanged = false;
    if (!settleConnectionName(
            [&](const QString &name) { return plist.checkExistenceOfDbsp(type, name, groupUUID, true); },
            &nameChanged))
        return false;
    const QString name = connectionnamefield->text();
    if (!nameChanged && !newServer)
        return true;
    // Names are compared ignoring case, as the first save path and the connection lookup do.
    if (!plist.checkExistenceOfDbsp(type, name, groupUUID, true) || name == oldconnectionname)
        return true;
    showPanel(QStringLiteral("warning"), QStringLiteral("connectionnameexist"),
              LocalizedFormat(QStringLiteral("connectionnameexist"), name), QStringLiteral("OK"));
    return false;
}

void Connection::generalSetup()
{
    rebuildAdvDatabaseSettings();
    setupServerInfoByFormInput();
}

void Connection::setupServerInfoByFormInput()
{
    const QString name = connectionnamefield->text();
    const bool cloud = isAddToOrFromCloud();
    CloudCenter *center = QCXCenter::defaultCenter();
    const bool signedIn = center->isLogin();
    QString savepath = savepathfield->text();
    if (savepath.isEmpty())
        savepath = TAdmServer::unusedSavepath(
            DefaultConnectionSavePath(serverType(), name,
                                      signedIn && cloud && (newServer || server->qcxDirtyFlag()),
                                      center->uuid(),
                                      addToPopupbutton && addToPopupbutton->currentIndex() > 0
                                          ? addToPopupbutton->currentData().toString()
                                          : server->qcxProjectUUID()),
            server.get());
    applyFormToServer(name, savepath, cloud, true);
}

void Connection::uploadServerToCloud(const std::function<void()> &completion)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    if (!center->isLogin())
        return;
    if (newServer || server->qcxDirtyFlag()) {
        server->setQcxSyncTmp(true);
        if (!TAdmServer::servers().contains(server))
            TAdmServer::servers().append(server);
        center->addToSyncAsyncWithAdmServer(*server, [&](int code) {
            if (code != 0) {
                TAdmServer::servers().removeAll(server);
                restoreBackupServer();
                tellCloudFailure(connectionnamefield->text());
                return;
            }
            completion();
        });
    } else if (server->qcxSync()) {
        center->updateToSyncAsyncWithAdmServer(*server, oldconnectionname, [&](int code) {
            if (code != 0) {
                restoreBackupServer();
                tellCloudFailure(connectionnamefield->text());
                return;
            }
            completion();
        });
    } else {
        completion();
    }
}

void Connection::updateSettingsInPlistManagerForOracle()
{
    if (serverType() != DialogServerType::Oracle)
        return;
    PlistManager &plist = PlistManager::defaultManager();
    if (connectiontype->currentIndex() != 0)
        plist.setObjectForKeyForServer(netservicenamecombobox->currentText(),
                                       QStringLiteral("netservicename"), *server);
    else
        plist.removeObjectForKeyForServer(QStringLiteral("netservicename"), *server);
    plist.setObjectForKeyForServer(radioServiceName->isChecked() ? "SERVICE_NAME" : "SID",
                                   QStringLiteral("instancetype"), *server);
    plist.setObjectForKeyForServer(rolepopupbutton->currentData().toInt(),
                                   QStringLiteral("authenticationrole"), *server);
    plist.setObjectForKeyForServer(osauthbutton->isChecked(), QStringLiteral("useosauthentication"), *server);
}

void Connection::updateSettingsInPlistManagerGeneral()
{
    PlistManager &plist = PlistManager::defaultManager();
    const QString socketPath = GetMySQLSocketFilePath();
    if (socketPath.isNull())
        plist.removeObjectForKeyForServer(QStringLiteral("socketfile"), *server);
    else
        plist.setObjectForKeyForServer(socketPath, QStringLiteral("socketfile"), *server);
    plist.setObjectForKeyForServer(usernamefield->text(), QStringLiteral("username"), *server);
    plist.setObjectForKeyForServer(ticked(savepasswordbutton) ? 1 : 0, QStringLiteral("savepassword"),
                                   *server);
    QByteArray blob;
    const QByteArray password = passwordfield->text().toUtf8();
    const QString service = QStringLiteral("korvane%1").arg(connectionnamefield->text());
    if (StorePassword(service.toUtf8().constData(), usernamefield->text().toUtf8().constData(), &blob,
                      password.constData(), static_cast<uint32_t>(password.size())) == 0) {
        if (blob.isNull())
            plist.removeObjectForKeyForServer(QStringLiteral("loginkey"), *server);
        else
            plist.setObjectForKeyForServer(blob, QStringLiteral("loginkey"), *server);
    }
    SSHParam ssh = getSSHParamFromForm();
    const QString sshPassword = ssh.password;
    ssh.password = QStringLiteral("");
    plist.setObjectForKeyForServer(sshParamToArray(ssh), QStringLiteral("tunnel_param"), *server);
    if (ssh.savepwd) {
        QByteArray sshBlob;
        const QByteArray bytes = sshPassword.toUtf8();
        if (StorePassword("korvane", "SSH", &sshBlob, bytes.constData(),
                          static_cast<uint32_t>(bytes.size())) == 0)
            plist.setObjectForKeyForServer(sshBlob, QStringLiteral("sshpass"), *server);
    } else {
        plist.removeObjectForKeyForServer(QStringLiteral("sshpass"), *server);
    }
    const HTTPParam http = getHTTPParamFromForm();
    plist.setObjectForKeyForServer(
        QVariantList{http.url, http.useauth ? 1 : 0, http.login, http.savepwd ? 1 : 0},
        QStringLiteral("http_param"), *server);
    plist.setObjectForKeyForServer(QVariantMap{{"encodebase64", http.encodeBase64 ? 1 : 0}},
                                   QStringLiteral("http_param_adv"), *server);
    plist.setObjectForKeyForServer(ticked(useadvsettingbutton) ? 1 : 0, QStringLiteral("useadvsetting"),
                                   *server);
    plist.setObjectForKeyForServer(advdatabasenames, QStringLiteral("advdatabasenames"), *server);
    plist.setObjectForKeyForServer(advdatabaseaccounts, QStringLiteral("advdatabaseaccounts"), *server);

    // The object already carries the new name; the entry of the old one goes.
    if (!oldconnectionname.isEmpty() && oldconnectionname != connectionnamefield->text()) {
        TAdmServerPtr old = TAdmServer::GetInstanceByServerType(serverType());
        old->setName(oldconnectionname);
        old->setQcxSyncTmp(isAddToOrFromCloud());
        old->setQcxProjectUUIDTmp(oldprojectuuid);
        old->qcxCommitTmp();
        plist.removeServerInfoFromPlist(*old);
    }
}

void Connection::SaveButton_DS()
{
    if (!server || !sqlConnection())
        return;
    backupServer();
    updateServerByProjectProperties();
    if (!shouldSaveConnection())
        return;
    setUserAction(0);
    PlistManager &plist = PlistManager::defaultManager();
    const PlistManager::SnapshotScope snapshot(plist);
    generalSetup();
    updateVGroupIfNeeded();
    const auto finish = [this, &plist] {
        const int type = serverType();
        if (type == DialogServerType::Oracle)
            updateSettingsInPlistManagerForOracle();
        if (type == DialogServerType::SQLServer)
            updateSettingsInPlistManagerForMSSQL();
        if (type == DialogServerType::PostgreSQL)
            updateSettingsInPlistManagerForPG();
        if (type == DialogServerType::MySQL || type == DialogServerType::MariaDB)
            updateSettingsInPlistManagerForMySQL();
        if (type == DialogServerType::MariaDB)
            updateSettingsInPlistManagerForMariaDB();
        updateSettingsInPlistManagerGeneral();
        server->shouldasksavepassword = false;
        plist.addServerInfoIntoPlist(*server);
        if (!plist.savePlistSetting()) {
            // Nothing reached the disk: the store goes back to what it held when the save began, the
            // connection to its backup, and the form stays open so the save can be tried again.
            plist.applySnapshot(false);
            restoreBackupServer();
            if (newServer && TAdmServer::servers().removeAll(server) > 0)
                reloadWholeTree();
            showPanel(QStringLiteral("error"), QStringLiteral("settingsnotwritten"),
                      LocalizedFormat(QStringLiteral("settingsnotwritten"), plist.settingsFilePath()),
                      Localized("ok"));
            return;
        }
        setUserAction(1);
        if (newServer && !server->qcxSyncTmp() && !server->qcxSync() &&
            !TAdmServer::servers().contains(server))
            TAdmServer::servers().append(server);
        done(1);
        if (QCXCenter::defaultCenter()->isLogin())
            QCXCenter::defaultCenter()->getOrRefreshQuotaAndThenUpdateAvatar();
        reloadWholeTree();
    };
    if (QCXCenter::defaultCenter()->isLogin() && isAddToOrFromCloud())
        uploadServerToCloud(finish);
    else
        finish();
}
