// Saving: the form is checked, written key by key into the connection's stored dictionary (passwords
// as blobs) in "preference.plist", and applied to the connection object.

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/Preferences.h"
#include "cloud/QCXCenter.h"
#include "connection/Connection.h"
#include "connection/PasswordManage.h"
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

bool ticked(const QCheckBox *box)
{
    return box && box->isChecked();
}

bool shownBox(const QCheckBox *box)
{
    return box && !box->isHidden();
}

// The blob of a password; null when there is none (or the store refused it).
QByteArray blobOf(const QString &service, const QString &account, const QString &password)
{
    QByteArray blob;
    const QByteArray bytes = password.toUtf8();
    if (StorePassword(service.toUtf8().constData(), account.toUtf8().constData(), &blob, bytes.constData(),
                      static_cast<uint32_t>(bytes.size())) != 0)
        return {};
    return blob;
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

bool IsValidConnectionName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return false;
    // The name is also a folder name: "." and ".." would be another folder.
    return name != QLatin1String(".") && name != QLatin1String("..");
}

QString ConnectionSavePath(const QString &applicationFolder, const QString &name)
{
    QString component = name;
    component.replace(QLatin1Char('/'), QLatin1Char(':'));
    return SafeChildPath(applicationFolder, component);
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

    // 2
    if (ticked(usesocketfilebutton)) {
        if (ticked(usetunnelbutton)) {
            showSheet(QStringLiteral("error"), QStringLiteral("sshcannotbeusedwithsocketfile"));
            return;
        }
        if (ticked(usehttptunnelbutton))
            hostfield->setText(socketfilefield->text());
        else if (textOf(hostfield) != QLatin1String("localhost")) {
            showSheet(QStringLiteral("error"), QStringLiteral("hostnamemustbelocalhostwithsocketfile"));
            return;
        }
    }
    // 3
    setUserAction(0);
    // 4: signed out, every connection is local.
    const bool cloud =
        signedIn && addToPopupbutton && !addToPopupbutton->isHidden() && addToPopupbutton->currentIndex() > 0;
    const QString projectUUID = cloud ? addToPopupbutton->currentData().toString() : server->qcxProjectUUID();
    PlistManager::defaultManager().loadPlistSetting(true);
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(type, accountUUID);

    // 5
    bool nameChanged = false;
    if (connectionnamefield->text().isEmpty()) {
        QString candidate = textOf(hostfield);
        if (type == DialogServerType::Oracle && connectiontype && connectiontype->currentIndex() == 1)
            candidate = netservicenamecombobox->currentText();
        if (candidate.isEmpty() || !server->name().isEmpty()) {
            showPanel(QStringLiteral("warning"), QStringLiteral("connectionnamewarning"),
                      Localized("connectionnamewarning"), Localized("ok"));
            return;
        }
        connectionnamefield->setText(GenerateConnectionName(candidate, [&](const QString &name) {
            return GetServerFromAllServers(name, cloud, all, projectUUID).isValid();
        }));
        nameChanged = true;
    } else {
        nameChanged = connectionnamefield->text().compare(server->name(), Qt::CaseInsensitive) != 0;
    }
    // 6
    connectionnamefield->setText(connectionnamefield->text().trimmed());
    const QString name = connectionnamefield->text();
    if (!IsValidConnectionName(name)) {
        showPanel(QStringLiteral("warning"), QStringLiteral("connnamehasinvalidchars"),
                  Localized("connnamehasinvalidchars"), Localized("ok"));
        return;
    }
    // 7
    if (nameChanged || newServer) {
        const QVariantMap group =
            cloud ? all.value(QStringLiteral("KorvaneCloud")).toMap().value(projectUUID).toMap()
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
    const SSHParam ssh = getSSHParamFromForm();
    const HTTPParam http = getHTTPParamFromForm();
    const struct
    {
        bool saved;
        QString password;
        int bufferSize;
        const char *what;
    } secrets[] = {
        {ticked(savepasswordbutton), passwordfield->text(), kLoginPasswordBufferSize, "password"},
        {ssh.savepwd, ssh.password, kSSHPasswordBufferSize, "SSH password"},
        {http.savepwd, http.password, kHTTPPasswordBufferSize, "HTTP tunnel password"},
    };
    for (const auto &secret : secrets) {
        QString message;
        if (secret.saved && !SavedPasswordFits(secret.password, secret.bufferSize,
                                               QString::fromLatin1(secret.what), &message)) {
            showPanel(QStringLiteral("warning"), QStringLiteral("passwordtoolong"), message, Localized("ok"));
            return;
        }
    }

    // 8
    const QVariant stored = GetServerFromAllServers(oldconnectionname, cloud, all, server->qcxProjectUUID());
    QVariantMap entry = stored.isValid() ? stored.toMap() : QVariantMap();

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
    entry.remove("key");
    if (ticked(savepasswordbutton)) {
        const QByteArray key =
            blobOf(QStringLiteral("korvane%1").arg(name), usernamefield->text(), passwordfield->text());
        if (!key.isNull())
            entry.insert("key", key);
    } else {
        // A password kept by an older version in the secret store goes too.
        StorePassword(QStringLiteral("korvane%1").arg(name).toUtf8().constData(),
                      usernamefield->text().toUtf8().constData(), nullptr, nullptr, 0);
    }
    // 10
    QString savepath = savepathfield->text();
    if (savepath.isEmpty())
        savepath = ConnectionSavePath(KorvaneApplicationSupportFolderByServerType(type), name);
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
    entry.insert("advdatabasenames", server->advdatabasenames);
    entry.insert("advdatabaseaccounts", server->advdatabaseaccounts.toMap());

    // 12
    SetServerToAllServers(name, cloud, entry, all, cloud ? projectUUID : server->qcxProjectUUID());
    if (name != oldconnectionname && !oldconnectionname.isEmpty())
        RemoveServerFromAllServers(oldconnectionname, cloud, all, oldprojectuuid);

    // 13
    server->setName(name);
    server->setSavepath(savepath);
    SaveSettingsToConnection(connection);
    server->ChangeEncoding(type == DialogServerType::MySQL || type == DialogServerType::MariaDB
                               ? encodingNumber
                               : connection->encoding());
    server->savepassword = ticked(savepasswordbutton);
    server->autoconnect = ticked(autoconnectbutton);
    server->useadvsetting = ticked(useadvsettingbutton);
    server->usetunnel = ticked(usetunnelbutton);
    connection->setUsesSSHTunnel(server->usetunnel);
    SSHParam liveSSH = ssh;
    if (!liveSSH.savepwd)
        liveSSH.password = QStringLiteral("");
    // The connection takes these settings again from the object on its next connect.
    server->options.sshParam = liveSSH;
    server->options.useSSL = ticked(usesslbutton);
    server->options.useCompression = ticked(usecompressionbutton);
    server->options.useHTTPTunnel = ticked(usehttptunnelbutton);
    server->options.httpParam = http;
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
    // 16-17
    server->shouldasksavepassword = false;
    SetAllServersSettingsByServerTypeAndUserInfo(type, all, accountUUID,
                                                 signedIn ? center->korvaneID() : QString());
    SynchronizeSettings();
    // 18
    setUserAction(1);
    if (newServer && !server->qcxSyncTmp() && !server->qcxSync() && !TAdmServer::servers().contains(server))
        TAdmServer::servers().append(server);
    done(1);
}
