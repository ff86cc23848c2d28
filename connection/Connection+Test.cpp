// The form read into a connection and into the tunnel settings, the test on a temporary connection,
// and the file and folder choosers.

#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/Preferences.h"
#include "connection/Connection.h"
#include "model/TunnelParamForms.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// A null pointer stands for a control this server type's dialog does not build, such as the host
// field for SQLite. It reads as empty text, so the functions below can share one path for every
// type.
QString textOf(const QLineEdit *field)
{
    return field ? field->text() : QString("");
}

bool isOn(const QCheckBox *box)
{
    return box && box->isChecked();
}

bool hasServer(int type)
{
    return type != DialogServerType::SQLite;
}

// Shows a file panel as a sheet; on OK the first chosen path goes into the field.
void chooseInto(QWidget *parent, QLineEdit *field, QFileDialog::FileMode mode, bool showHidden)
{
    if (!field)
        return;
    auto *panel = new QFileDialog(parent);
    panel->setFileMode(mode);
    if (mode == QFileDialog::Directory)
        panel->setOption(QFileDialog::ShowDirsOnly);
    if (showHidden)
        panel->setFilter(panel->filter() | QDir::Hidden);
    MakeSheet(panel);
    // The panel has no owner that waits for it: open() returns at once and the panel deletes
    // itself when closed. Passing the field as the connection's context drops the handler if the
    // field is destroyed first.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::filesSelected, field, [field](const QStringList &files) {
        if (!files.isEmpty())
            field->setText(files.first());
    });
    panel->open();
}

} // namespace

// The form has separate password and passphrase fields, but the settings have one secret, so the
// method decides which pair is read. With method 1, passphrase "abc" and its box ticked, password
// becomes "abc" and savepwd true. Method 2 gives an empty secret and savepwd false.
SSHParam Connection::getSSHParamFromForm() const
{
    SSHParam p;
    p.host = textOf(txtSSHHost);
    // Empty or non-numeric text converts to 0, so the port carries no error of its own.
    p.port = static_cast<quint32>(textOf(txtSSHPort).toInt());
    p.login = textOf(txtSSHUsername);
    const int method = popSSHAuthMethod ? popSSHAuthMethod->currentData().toInt() : 0;
    p.savepwd = method == 0 ? isOn(chkSaveSSHPassword) : method == 1 ? isOn(chkSaveSSHPassphrase) : false;
    p.password = method == 0   ? textOf(_txtSSHPassword)
                 : method == 1 ? textOf(_txtSSHPassphrase)
                               : QString("");
    p.cachedpwd = p.savepwd;
    p.authmethod = static_cast<quint32>(method);
    p.pkeypath = textOf(txtSSHPrivateKey);
    p.usecompression = isOn(chkSSHCompression);
    // The bookmark is the plain path here, and is filled only when the key file exists and the
    // method is not 2.
    if (!p.pkeypath.isEmpty() && method != 2 && QFileInfo::exists(p.pkeypath))
        p.pkeySecurityScopedBookmark = p.pkeypath;
    return p;
}

HTTPParam Connection::getHTTPParamFromForm() const
{
    HTTPParam p;
    p.url = escapeTunnelURL(textOf(txtHTTPTunnelUrl));
    p.login = textOf(txtHTTPAuthUser);
    p.password = textOf(_txtHTTPAuthPassword);
    p.useauth = isOn(chkHTTPUseAuth);
    p.savepwd = isOn(chkHTTPAuthSavePassword);
    p.encodeBase64 = isOn(chkHTTPEncodeBase64);
    p.cachedpwd = true;
    return p;
}

// The socket box and its field are built together, for MySQL and MariaDB only. Testing the box
// first is what allows the field to be used without a null check; SaveSocketPathTo relies on the
// same pairing.
QString Connection::GetMySQLSocketFilePath() const
{
    if (!isOn(usesocketfilebutton))
        return QString("");
    return socketfilefield->text().isEmpty() ? QString() : socketfilefield->text();
}

void Connection::SaveSocketPathTo(SQLConnection *connection) const
{
    if (!isOn(usesocketfilebutton))
        connection->setNotToUseSocketFile();
    else
        connection->setUsesSocketFileAt(socketfilefield->text());
}

// Copies the form into the given connection, section by section. The user name and password fields
// exist for every type and are used unchecked; controls that depend on the type are guarded by the
// type or by a null test.
void Connection::_SaveSettingsToConnection(SQLConnection *connection)
{
    // 1
    DBSocketAddress *address = connection->address();
    if (hasServer(m_serverType)) {
        address->setHost(textOf(hostfield));
        address->setPort(textOf(portfield));
    }
    // 2
    const bool cloudBoxShown = saveUserNameButton && !saveUserNameButton->isHidden();
    // With no cloud box on show, or with it ticked, the typed name is written as both the cloud
    // and the local login. Unticked, only the local login is written and the address's cloud login
    // is left as it was.
    if (!cloudBoxShown || saveUserNameButton->isChecked()) {
        if (server)
            server->useCloudUsername = true;
        address->setCloudLogin(usernamefield->text());
        address->setLogin(usernamefield->text());
    } else {
        if (server)
            server->useCloudUsername = false;
        address->setLogin(usernamefield->text());
    }
    // 3
    address->setPassword(passwordfield->text());
    // 4
    if (connection->serverType() == DialogServerType::Oracle) {
        // Index 0 is the basic form and 1 is TNS, in the order awakeFromNib adds them. The service
        // name is read from whichever of the two controls that form shows.
        const bool tns = connectiontype->currentIndex() != 0;
        connection->setMode(tns ? 1 : 0);
        connection->setServiceName(tns ? netservicenamecombobox->currentText()
                                       : defaultdatabasefield->text());
        connection->setInstanceType(radioServiceName->isChecked() ? QStringLiteral("SERVICE_NAME")
                                                                  : QStringLiteral("SID"));
        connection->setAuthRole(rolepopupbutton->currentData().toInt());
        connection->setUseOSAuth(osauthbutton->isChecked());
    }
    // 5
    SaveSocketPathTo(connection);
    // 6-7
    if (hasServer(m_serverType))
        connection->setUsesSSL(isOn(usesslbutton));
    connection->setUsesHTTPTunnel(isOn(usehttptunnelbutton));
    connection->setHTTPParameter(getHTTPParamFromForm());
    // SQLite stops here, after the HTTP settings, and keeps the connection's own encoding,
    // compression and timeout.
    if (!hasServer(m_serverType))
        return;
    // 8
    const int index = encodepopupbutton ? encodepopupbutton->currentIndex() : -1;
    // Entry 0 is the automatic choice put above the list, so entry 3 stands for all.at(2). A
    // missing or empty popup gives -1 and is handled like entry 0.
    if (index < 1) {
        connection->setEncoding(4);
    } else {
        const QList<MySQLEncoding> &all = Preferences::getAllEncodings(nullptr, QString());
        if (index - 1 < all.size())
            connection->setEncoding(all.at(index - 1).encoding);
    }
    // 9-10
    connection->setUsesCompression(isOn(usecompressionbutton));
    const int timeout = timeoutfield ? timeoutfield->text().toInt() : 0;
    // The timeout counts only when its box is ticked and the number is at least 1: a ticked "30"
    // gives 30, while "0", empty text or an unticked box gives 0.
    connection->setTimeoutValue(isOn(usetimeoutbutton) && timeout >= 1 ? timeout : 0);
}

// Builds a separate connection from what is typed now, so a test does not need the form to be
// saved. The proxy is given its SSH parameters and attached before the remaining settings are
// written.
std::shared_ptr<SQLConnection> Connection::GetNewConnection()
{
    auto connection = std::make_shared<SQLConnection>(m_serverType, textOf(hostfield), usernamefield->text(),
                                                      passwordfield->text(), textOf(portfield).toInt());
    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedConnection(connection.get());
    proxy->setNeedConnectingWindow(true);
    if (hasServer(m_serverType)) {
        connection->setUsesSSHTunnel(isOn(usetunnelbutton));
        SSHParam ssh = getSSHParamFromForm();
        // getSSHParamFromForm sets this flag only when the save box is ticked. Here the typed
        // secret is marked as cached whatever that box says.
        ssh.cachedpwd = true;
        proxy->cacheSSHParam(ssh, server ? server->name() : QString(), m_serverType);
    }
    connection->setTunnelProxy(proxy);
    _SaveSettingsToConnection(connection.get());
    return connection;
}

// Refuses socket file settings that cannot work, connects once with a temporary connection,
// reports the result in a sheet and disconnects on either outcome.
void Connection::TestConnectionButton()
{
    // 1
    if (isOn(usesocketfilebutton)) {
        if (isOn(usetunnelbutton)) {
            showSheet(QStringLiteral("error"), QStringLiteral("sshcannotbeusedwithsocketfile"));
            return;
        }
        if (isOn(usehttptunnelbutton))
            hostfield->setText(socketfilefield->text());
        else if (textOf(hostfield) != QLatin1String("localhost")) {
            showSheet(QStringLiteral("error"), QStringLiteral("hostnamemustbelocalhostwithsocketfile"));
            return;
        }
    }
    // 2-4
    std::shared_ptr<SQLConnection> connection = GetNewConnection();
    if (connection->usesSSHTunnel())
        if (std::shared_ptr<TunnelProxy> proxy = connection->tunnelProxy())
            if (std::optional<SSHParam> ssh = proxy->sshParameters(); ssh && !ssh->savepwd) {
                // This changes a local copy, so it has to be cached on the proxy again, and before
                // connect. The form's own save box stays unticked.
                ssh->savepwd = true;
                proxy->cacheSSHParam(*ssh, proxy->serverName(), proxy->serverType());
            }
    const bool connected = connection->connect(false);
    if (connected) {
        // 5: a password changed while connecting is adopted by the form.
        if (connection->address()->password() != passwordfield->text())
            passwordfield->setText(connection->address()->password());
        showSheet(QStringLiteral("connectionsuc"), QStringLiteral("connectionsuc"));
    } else {
        // 6: a failure never goes unexplained, even when the server said nothing.
        BeginConnectionFailSheet(this, connection->getLastErrorMessage());
    }
    // 7
    connection->disconnect();
}

// The sheet is opened without waiting, so the caller carries on and disconnects while it is still
// on screen. The message is taken by value, which also lets an empty one be replaced.
void BeginConnectionFailSheet(QWidget *window, QString message)
{
    if (message.isEmpty())
        message = Localized("connectionfaileddetail");
    // The server's text once, in the scrollable accessory where a long ORA- text stays readable.
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        Localized("connectionfail"), Localized("ok"), QString(), QString(), QString(), window);
    alert->setObjectName(QStringLiteral("connectionfail"));
    alert->setIcon(QMessageBox::Critical);
    alert->setWindowTitle(Localized("connectionfail"));
    alert->setAccessoryText(message);
    MakeSheet(alert.get());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // The unique pointer gives up ownership here, and the alert deletes itself on closing. Were it
    // kept, the alert would be destroyed as this function returns.
    alert.release()->open();
}

void Connection::ChooseSSLFile(int tag)
{
    // The order must match the tags buildNib gives the buttons: tag 3 picks fields[2], the CA
    // certificate. A tag outside 1 to 4 opens nothing.
    QLineEdit *fields[] = {txtSSLKeyFile, txtSSLCertFile, txtSSLCACertFile, txtSSLCertRevListFile};
    if (tag >= 1 && tag <= 4)
        chooseInto(this, fields[tag - 1], QFileDialog::ExistingFile, false);
}

void Connection::ChooseSSHPrivateKey()
{
    // Hidden entries are listed because SSH keys commonly live in the .ssh folder, which a file
    // panel otherwise leaves out.
    chooseInto(this, txtSSHPrivateKey, QFileDialog::ExistingFile, true);
}

void Connection::SelectButton()
{
    chooseInto(this, savepathfield, QFileDialog::Directory, false);
}
