// The connection dialog on real widgets: what a new connection shows, the rows per server type, the
// form's rules, saving into "preference.plist" and the test against the stand-in server.

#include "ConnectionDialogFixture.h"
#include "OracleTestSupport.h"
#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "connection/Connection.h"
#include "connection/PasswordManage.h"
#include "model/SavedConnectionKeys.h"
#include "model/SavedPasswordStore.h"
#include "platform/Localized.h"
#include "platform/PropertyList.h"
#include "platform/SecretStore.h"
#include "support/FileInPlaceOfFolder.h"

#include "support/RunEventsUntil.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

namespace {

TEST_F(ConnectionDialog, ANewOracleConnectionOpensWithItsDefaults)
{
    auto d = openNew();
    EXPECT_EQ(d->objectName(), "Connection_oracle");
    EXPECT_EQ(d->hostfield->text(), "localhost");
    EXPECT_EQ(d->portfield->text(), "1521");
    EXPECT_EQ(d->connectiontype->currentIndex(), 0);
    EXPECT_EQ(d->connectiontype->currentText(), Localized("basic"));
    EXPECT_TRUE(d->radioServiceName->isChecked());
    EXPECT_TRUE(d->defaultdatabasefield->text().isEmpty());
    EXPECT_TRUE(d->savepasswordbutton->isChecked());
    EXPECT_FALSE(d->usetimeoutbutton->isChecked());
    EXPECT_TRUE(d->timeoutfield->text().isEmpty());
    EXPECT_FALSE(d->timeoutfield->isEnabled());
    EXPECT_EQ(d->tabview->indexOf(d->httptabitem), -1);
    EXPECT_NE(d->tabview->indexOf(d->sshtabitem), -1);
    // The SSH library: no compression switch and no key of the system's ssh.
    EXPECT_TRUE(d->chkSSHCompression->isHidden());
    EXPECT_EQ(d->popSSHAuthMethod->findData(2), -1);
    EXPECT_EQ(d->shownGeneralRows(), QStringList({"connectionnamefield", "connectiontype", "hostfield",
                                                  "portfield", "defaultdatabasefield",
                                                  "radioServiceName+radioSID", "rolepopupbutton+osauthbutton",
                                                  "usernamefield", "passwordfield", "savepasswordbutton"}));
    EXPECT_EQ(d->shownSSHRows(), QStringList({"txtSSHHost", "txtSSHPort", "txtSSHUsername",
                                              "popSSHAuthMethod", "_txtSSHPassword", "chkSaveSSHPassword"}));

    d->connectiontype->setCurrentIndex(1);
    d->ConnectionTypeChanged();
    EXPECT_EQ(d->shownGeneralRows(), QStringList({"connectionnamefield", "connectiontype",
                                                  "netservicenamecombobox", "rolepopupbutton+osauthbutton",
                                                  "usernamefield", "passwordfield", "savepasswordbutton"}));
    EXPECT_EQ(d->servicenamelabel->text(), Localized("netservicename") + ":");

    d->popSSHAuthMethod->setCurrentIndex(d->popSSHAuthMethod->findData(1));
    d->SSHAuthMethod();
    EXPECT_EQ(d->shownSSHRows(),
              QStringList({"txtSSHHost", "txtSSHPort", "txtSSHUsername", "popSSHAuthMethod",
                           "txtSSHPrivateKey+chooseSSHPrivateKeyButton", "_txtSSHPassphrase",
                           "chkSaveSSHPassphrase"}));

    // The system ssh offers both.
    TunnelProxy::iHateNewSSH.store(true);
    auto system = openNew();
    EXPECT_FALSE(system->chkSSHCompression->isHidden());
    EXPECT_NE(system->popSSHAuthMethod->findData(2), -1);
}

TEST_F(ConnectionDialog, EveryServerTypeOpensWithItsRows)
{
    const struct
    {
        int type;
        const char *nib;
        QStringList rows;
    } cases[] = {
        {DialogServerType::MySQL,
         "Connection_mysql",
         {"connectionnamefield", "hostfield", "portfield", "usernamefield", "passwordfield",
          "savepasswordbutton", "encodepopupbutton", "usecompressionbutton"}},
        {DialogServerType::MariaDB,
         "Connection_mysql",
         {"connectionnamefield", "hostfield", "portfield", "usernamefield", "passwordfield",
          "savepasswordbutton", "encodepopupbutton", "usecompressionbutton"}},
        {DialogServerType::PostgreSQL,
         "Connection_pg",
         {"connectionnamefield", "hostfield", "portfield", "defaultdatabasefield", "usernamefield",
          "passwordfield", "savepasswordbutton"}},
        {DialogServerType::SQLite,
         "Connection_sqlite",
         {"connectionnamefield", "sqlitetypematrix", "databasefilenamefield+selectdbfilenamebutton",
          "usernamefield", "passwordfield", "savepasswordbutton"}},
        {DialogServerType::SQLServer,
         "Connection_mssql",
         {"connectionnamefield", "hostfield", "portfield", "defaultdatabasefield", "authenticationtype",
          "usernamefield", "passwordfield", "savepasswordbutton"}},
    };
    for (const auto &c : cases) {
        auto d = openNew(c.type);
        EXPECT_EQ(d->objectName(), c.nib);
        EXPECT_EQ(d->shownGeneralRows(), c.rows) << c.nib;
        EXPECT_EQ(d->tabview->indexOf(d->httptabitem) >= 0, c.type != DialogServerType::SQLServer) << c.nib;
    }
    EXPECT_EQ(Connection::GetInstanceByContext(std::make_shared<SQLConnection>(7)), nullptr);

    auto mssql = openNew(DialogServerType::SQLServer);
    mssql->authenticationtype->setCurrentIndex(1);
    mssql->AuthenticationTypeChanged();
    EXPECT_TRUE(mssql->shownGeneralRows().contains("domainfield"));

    auto sqlite = openNew(DialogServerType::SQLite);
    sqlite->sqlitetypes->button(2)->click();
    EXPECT_FALSE(sqlite->testconnectionbutton->isEnabled());
    EXPECT_FALSE(sqlite->shownGeneralRows().contains("usernamefield"));
}

// The SQLite file kinds: a file of the first two kinds may be encrypted (the second asks for the password
// twice), the others show no encryption; the rows below close up on the last one shown.
TEST_F(ConnectionDialog, TheSQLiteFileKindShowsItsEncryptionRowsAndTheRowsBelowCloseUp)
{
    auto d = openNew(DialogServerType::SQLite);
    d->tabview->setCurrentWidget(d->advancedtabitem);
    d->show();
    const struct
    {
        int kind;
        bool encryption, confirmation;
        const char *above; // the last row shown above the save box or the separator
    } cases[] = {
        {0, true, false, "_txtAdvDbPassword"},
        {1, true, true, "confirmpasswordfield"},
        {2, false, false, "autoconnectbutton"},
        {1, true, true, "confirmpasswordfield"},
    };
    const auto gapBelow = [](const QWidget *upper, const QWidget *lower) {
        return lower->geometry().top() - upper->geometry().bottom();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        d->sqlitetypes->button(c.kind)->click();
        d->advancedtabitem->layout()->activate();
        EXPECT_EQ(d->testconnectionbutton->isEnabled(), c.kind == 0);
        for (QWidget *w :
             {static_cast<QWidget *>(d->encryptedbutton), static_cast<QWidget *>(d->advdbpasswordlabel),
              static_cast<QWidget *>(d->_txtAdvDbPassword),
              static_cast<QWidget *>(d->advdbsavepasswordbutton)})
            EXPECT_EQ(w->isVisible(), c.encryption) << w->objectName().toStdString();
        EXPECT_EQ(d->confirmpasswordlabel->isVisible(), c.confirmation);
        EXPECT_EQ(d->confirmpasswordfield->isVisible(), c.confirmation);
        EXPECT_TRUE(d->horizontalseparateline->isVisible());
        EXPECT_TRUE(d->attacheddatabaselabel->isVisible());

        // Top to bottom, each shown row one spacing below the one before it.
        const QWidget *above = d->findChild<QWidget *>(c.above);
        ASSERT_NE(above, nullptr);
        const QWidget *first = c.encryption ? static_cast<QWidget *>(d->advdbsavepasswordbutton)
                                            : static_cast<QWidget *>(d->horizontalseparateline);
        const int spacing = gapBelow(d->horizontalseparateline, d->attacheddatabaselabel);
        EXPECT_GT(spacing, 0);
        EXPECT_EQ(gapBelow(above, first), spacing);
        if (c.encryption) {
            EXPECT_EQ(gapBelow(d->advdbsavepasswordbutton, d->horizontalseparateline), spacing);
        }
        EXPECT_GT(d->databasetableview->mapTo(d->advancedtabitem, QPoint()).y(),
                  d->attacheddatabaselabel->geometry().bottom());
    }
}

TEST_F(ConnectionDialog, TheTunnelsExcludeEachOtherAndTheSocketFileNeedsLocalhost)
{
    auto d = openNew(DialogServerType::MySQL);
    d->usehttptunnelbutton->click();
    EXPECT_TRUE(d->txtHTTPTunnelUrl->isEnabled());
    d->usetunnelbutton->click();
    EXPECT_TRUE(d->usetunnelbutton->isChecked());
    EXPECT_FALSE(d->usehttptunnelbutton->isChecked());
    EXPECT_FALSE(d->txtHTTPTunnelUrl->isEnabled());
    d->usesslbutton->click();
    d->usehttptunnelbutton->click();
    EXPECT_FALSE(d->usesslbutton->isChecked());
    EXPECT_FALSE(d->usetunnelbutton->isChecked());
    EXPECT_FALSE(d->txtSSHHost->isEnabled());
    // The socket file box unchecks nothing.
    d->hostfield->setText("localhost");
    d->usesocketfilebutton->click();
    EXPECT_TRUE(d->usesocketfilebutton->isChecked());
    EXPECT_TRUE(d->usehttptunnelbutton->isChecked());
    EXPECT_TRUE(d->socketfilefield->isEnabled());
    d->usesocketfilebutton->click();

    // The comparison is exact.
    d->hostfield->setText("LOCALHOST");
    d->usesocketfilebutton->click();
    EXPECT_FALSE(d->usesocketfilebutton->isChecked());
    EXPECT_TRUE(alert(d.get(), "hostnamemustbelocalhost"));

    // A connection saved with SSL and the HTTP tunnel opens with the HTTP tunnel off.
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->options.useSSL = true;
    s->options.useHTTPTunnel = true;
    auto both = open(s, false, DialogServerType::MySQL);
    EXPECT_TRUE(both->usesslbutton->isChecked());
    EXPECT_FALSE(both->usehttptunnelbutton->isChecked());

    // Opening a connection with another host and a socket file changes nothing on the connection;
    // only saving does.
    auto socket = TAdmServer::GetInstanceByServerType(3);
    auto mysql = std::make_shared<SQLConnection>(DialogServerType::MySQL);
    mysql->address()->setHost("127.0.0.1");
    mysql->setUsesSocketFileAt("/run/db.sock");
    socket->setSQLConnection(mysql);
    auto opened = open(socket, false, DialogServerType::Oracle);
    EXPECT_FALSE(opened->usesocketfilebutton->isChecked());
    EXPECT_TRUE(opened->socketfilefield->text().isEmpty());
    EXPECT_TRUE(mysql->usesSocketFile());
    // Without a host, a socket file of no path of its own is the usual one, ready to edit.
    auto local = TAdmServer::GetInstanceByServerType(3);
    auto sock = std::make_shared<SQLConnection>(DialogServerType::MySQL);
    sock->address()->setHost(QString());
    sock->setUsesSocketFileAt(QString());
    local->setSQLConnection(sock);
    auto plain = open(local, false);
    EXPECT_TRUE(plain->usesocketfilebutton->isChecked());
    EXPECT_EQ(plain->socketfilefield->text(), "/tmp/mysql.sock");
    EXPECT_TRUE(plain->socketfilefield->isEnabled());

    // Tunnel forms: escapes are added once, a key-less method keeps no password.
    d->txtHTTPTunnelUrl->setText("https://example.com/tunnel dir/ntunnel%20x.php");
    EXPECT_EQ(d->getHTTPParamFromForm().url, "https://example.com/tunnel%20dir/ntunnel%20x.php");
    TunnelProxy::iHateNewSSH.store(true);
    auto system = openNew();
    system->popSSHAuthMethod->setCurrentIndex(system->popSSHAuthMethod->findData(2));
    system->_txtSSHPassword->setText("typed");
    system->chkSaveSSHPassword->setChecked(true);
    const SSHParam ssh = system->getSSHParamFromForm();
    EXPECT_EQ(ssh.authmethod, 2u);
    EXPECT_TRUE(ssh.password.isEmpty());
    EXPECT_FALSE(ssh.savepwd);
    TunnelProxy::iHateNewSSH.store(false);

    // Operating-system authentication needs no user name or password.
    auto oracle = openNew();
    oracle->osauthbutton->click();
    EXPECT_FALSE(oracle->usernamefield->isEnabled());
    EXPECT_FALSE(oracle->passwordfield->isEnabled());
    EXPECT_FALSE(oracle->savepasswordbutton->isEnabled());
}

// A synchronised connection offers the cloud copy of each user name; the boxes only swap what the
// fields show, never the names the connection keeps.
TEST_F(ConnectionDialog, TheCloudUserNameBoxesSwapTheCloudAndTheLocalName)
{
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->setQcxSyncTmp(true);
    s->qcxCommitTmp();
    DBSocketAddress *address = s->sqlConnection()->address();
    address->setLogin("scott");
    address->setCloudLogin("cloud_scott");
    s->useCloudUsername = true;
    SSHParam ssh;
    ssh.login = "tunnel";
    s->options.sshParam = ssh;
    s->cloudSSHUsername = "cloud_tunnel";
    auto d = open(s, false);
    // The SSH page's rows are live only with the tunnel on.
    d->usetunnelbutton->click();
    EXPECT_TRUE(d->shownGeneralRows().contains("saveUserNameButton"));
    EXPECT_TRUE(d->shownSSHRows().contains("sshSaveUsernameButton"));

    const struct
    {
        QCheckBox *box;
        QLineEdit *field;
        const char *cloud, *local;
    } boxes[] = {
        {d->saveUserNameButton, d->usernamefield, "cloud_scott", "scott"},
        {d->sshSaveUsernameButton, d->txtSSHUsername, "cloud_tunnel", "tunnel"},
    };
    for (const auto &b : boxes) {
        ASSERT_TRUE(b.box && b.field) << b.local;
        b.box->setChecked(false);
        b.box->click();
        EXPECT_EQ(b.field->text(), b.cloud);
        b.box->click();
        EXPECT_EQ(b.field->text(), b.local);
    }
    EXPECT_EQ(address->login(), "scott");
    EXPECT_EQ(address->cloudLogin(), "cloud_scott");
    EXPECT_EQ(s->options.sshParam->login, "tunnel");
    EXPECT_EQ(s->cloudSSHUsername, "cloud_tunnel");
}

// What the Test button connects with: the form read as typed, the odd entries included.
TEST_F(ConnectionDialog, TheTestConnectionTakesTheFormAsTyped)
{
    const struct
    {
        const char *port;
        bool timeoutOn;
        const char *timeout;
        int64_t expectedTimeout;
    } cases[] = {
        {"3306", true, "30", 30},
        {"33x6", true, "0", 0},
        {"", false, "30", 0},
    };
    for (const auto &c : cases) {
        auto d = openNew(DialogServerType::MySQL);
        d->portfield->setText(c.port);
        d->usetimeoutbutton->setChecked(c.timeoutOn);
        d->timeoutfield->setText(c.timeout);
        d->encodepopupbutton->setCurrentIndex(0);
        d->txtHTTPTunnelUrl->setText("http://h/t dir/t.php");
        const std::shared_ptr<SQLConnection> connection = d->GetNewConnection();
        EXPECT_EQ(connection->address()->port(), c.port) << "kept as typed";
        EXPECT_EQ(connection->timeoutValue(), c.expectedTimeout) << c.timeout;
        EXPECT_EQ(connection->encoding(), 4u) << "auto is UTF-8";
        EXPECT_EQ(connection->HTTPParameter().url, "http://h/t%20dir/t.php");
    }
}

TEST_F(ConnectionDialog, SavingWritesTheEntryWithPasswordBlobs)
{
    auto d = openNew();
    fillBasic(*d);
    d->connectionnamefield->setText("Sales");
    d->usetunnelbutton->click();
    d->txtSSHHost->setText("gateway");
    d->txtSSHPort->setText("22");
    d->txtSSHUsername->setText("tunnel");
    d->_txtSSHPassword->setText("ssh-secret");
    d->chkSaveSSHPassword->setChecked(true);
    d->savebutton->click();
    ASSERT_EQ(d->userAction(), 1);
    EXPECT_TRUE(d->isHidden());
    EXPECT_TRUE(TAdmServer::servers().contains(d->server));

    const QVariantMap entry = stored().value("Sales").toMap();
    EXPECT_EQ(entry.value("connectionname"), "Sales");
    EXPECT_EQ(entry.value("host"), "127.0.0.1");
    EXPECT_EQ(entry.value("defaultdatabase"), "ORCL");
    EXPECT_EQ(entry.value("instancetype"), "SERVICE_NAME");
    EXPECT_FALSE(entry.contains("netservicename"));
    EXPECT_EQ(entry.value("username"), "scott");
    EXPECT_EQ(entry.value("savepassword").toInt(), 1);
    QString password;
    ASSERT_TRUE(
        DecryptSavedPassword("korvaneSales", "scott", entry.value("key").toByteArray(), 128, &password));
    EXPECT_EQ(password, "tiger");
    const QVariantList tunnel = entry.value("tunnel_param").toList();
    ASSERT_GE(tunnel.size(), 8);
    EXPECT_EQ(tunnel.value(0), "gateway");
    EXPECT_EQ(tunnel.value(3).toString(), "");
    EXPECT_TRUE(
        DecryptSavedPassword("korvSSH", "Sales", entry.value("sshpass").toByteArray(), 256, &password));
    EXPECT_EQ(password, "ssh-secret");
    EXPECT_FALSE(settingsFile().contains("tiger"));
    EXPECT_FALSE(settingsFile().contains("ssh-secret"));

    // The saved connection reads back as the dialog showed it.
    auto reread = TAdmServer::CreateServerFromServerDictionary(entry, 3);
    auto again = open(reread, false);
    EXPECT_EQ(again->passwordfield->text(), "tiger");
    EXPECT_EQ(again->defaultdatabasefield->text(), "ORCL");
    EXPECT_EQ(again->txtSSHHost->text(), "gateway");
    EXPECT_TRUE(again->usetunnelbutton->isChecked());
}

// Every file under HOME that holds any of needles, but the secret store's own file.
std::string FilesHolding(const QList<QByteArray> &needles, const QString &secretFile)
{
    std::string found;
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (QFileInfo(path).canonicalFilePath() == QFileInfo(secretFile).canonicalFilePath() ||
            !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The settings are XML: data stands there in Base64.
        for (const QByteArray &needle : needles)
            if (!needle.isEmpty() && (bytes.contains(needle) || bytes.contains(needle.toBase64())))
                found += path.toStdString() + "\n";
    }
    return found;
}

TEST_F(ConnectionDialog, SavedPasswordsLiveInTheSecretStoreAndOldFilesMoveThere)
{
    auto d = openNew();
    fillBasic(*d, "tiger-4711");
    d->connectionnamefield->setText("Vault");
    d->usetunnelbutton->click();
    d->txtSSHHost->setText("gateway");
    d->txtSSHPort->setText("22");
    d->txtSSHUsername->setText("tunnel");
    d->_txtSSHPassword->setText("ssh-secret-4711");
    d->chkSaveSSHPassword->setChecked(true);
    d->usehttptunnelbutton->setChecked(true);
    d->txtHTTPTunnelUrl->setText("http://proxy/tunnel.php");
    d->chkHTTPUseAuth->setChecked(true);
    d->txtHTTPAuthUser->setText("web");
    d->_txtHTTPAuthPassword->setText("http-secret-4711");
    d->chkHTTPAuthSavePassword->setChecked(true);
    d->savebutton->click();
    ASSERT_EQ(d->userAction(), 1);
    ASSERT_TRUE(BackupSettings());

    // In memory the connection holds its blobs as before; no file but the secret store's holds them.
    const QVariantMap entry = stored().value("Vault").toMap();
    const QList<QByteArray> secrets{entry.value("key").toByteArray(),
                                    entry.value("sshpass").toByteArray(),
                                    entry.value("http_param").toList().value(4).toByteArray(),
                                    "tiger-4711",
                                    "ssh-secret-4711",
                                    "http-secret-4711"};
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(secrets[i].isEmpty()) << i;
    const QString secretFile = SettingsSecretStore().fallbackFile();
    EXPECT_EQ(FilesHolding(secrets, secretFile), "");
    EXPECT_TRUE(settingsFile().contains("gateway"));
    EXPECT_EQ(QFileInfo(secretFile).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    // The next start reads them back into the dialog.
    const auto reopen = [this] {
        auto server = TAdmServer::CreateServerFromServerDictionary(stored().value("Vault").toMap(), 3);
        auto dialog = open(server, false);
        EXPECT_EQ(dialog->passwordfield->text(), "tiger-4711");
        EXPECT_EQ(dialog->_txtSSHPassword->text(), "ssh-secret-4711");
        EXPECT_EQ(dialog->_txtHTTPAuthPassword->text(), "http-secret-4711");
    };
    reopen();

    // A file of an older version, its blobs in it and nothing in the secret store: read once, the
    // blobs moved to the store and the file written without them.
    RemoveBackupSettings();
    const QVariantMap before = PlistManager::defaultManager().setting();
    ASSERT_TRUE(WritePlistFile(PlistManager::defaultManager().settingsFilePath(), before));
    ASSERT_TRUE(QFile::remove(secretFile));
    ASSERT_TRUE(settingsFile().contains(secrets[0].toBase64()));
    EXPECT_EQ(stored().value("Vault").toMap(), entry);
    EXPECT_EQ(PlistManager::defaultManager().setting(), before);
    EXPECT_EQ(FilesHolding(secrets, secretFile), "");
    reopen();
}

TEST_F(ConnectionDialog, NamesAreCheckedBeforeAnythingIsWritten)
{
    saveNew("", "db1");
    saveNew("", "db1");
    EXPECT_TRUE(stored().contains("db1"));
    EXPECT_TRUE(stored().contains("db1 2"));
    saveNew("PROD");
    saveNew("Sales");

    const QByteArray before = settingsFile();
    const struct
    {
        const char *name;
        const char *refusal;
    } refused[] = {
        {"a/b", "connnamehasinvalidchars"}, {"..", "connnamehasinvalidchars"},
        {"sales", "connectionnameexist"},   {"DB1", "connectionnameexist"},
        {"", "connectionnamewarning"},
    };
    for (const auto &c : refused) {
        auto d = openNew();
        d->connectionnamefield->setText(c.name);
        if (!*c.name)
            d->hostfield->clear();
        d->savebutton->click();
        EXPECT_EQ(d->userAction(), 0) << c.name;
        EXPECT_TRUE(alert(d.get(), c.refusal)) << c.name;
        EXPECT_FALSE(d->isHidden() && d->result() == 1) << c.name;
    }
    // A password that could not be read back whole is refused too.
    auto tooLong = openNew();
    tooLong->connectionnamefield->setText("long");
    tooLong->passwordfield->setText(QString(129, 'p'));
    tooLong->savebutton->click();
    EXPECT_EQ(tooLong->userAction(), 0);
    EXPECT_TRUE(alert(tooLong.get(), "passwordtoolong"));
    EXPECT_EQ(settingsFile(), before);

    // Sales to SALES only changes the letter case; to Prod meets PROD.
    auto sales = TAdmServer::CreateServerFromServerDictionary(stored().value("Sales").toMap(), 3);
    auto rename = open(sales, false);
    rename->connectionnamefield->setText("Prod");
    rename->savebutton->click();
    EXPECT_TRUE(alert(rename.get(), "connectionnameexist"));
    rename->connectionnamefield->setText("SALES");
    rename->savebutton->click();
    EXPECT_EQ(rename->userAction(), 1);
    EXPECT_TRUE(stored().contains("SALES"));
    EXPECT_FALSE(stored().contains("Sales"));
    EXPECT_EQ(sales->name(), "SALES");

    // An existing connection whose name is emptied is refused even with a host.
    auto emptied = open(sales, false);
    emptied->connectionnamefield->clear();
    emptied->savebutton->click();
    EXPECT_TRUE(alert(emptied.get(), "connectionnamewarning"));

    // A duplicate starts with an empty save folder and is saved beside its original.
    auto copy = TAdmServer::CreateServerFromServerDictionary(stored().value("SALES").toMap(), 3);
    std::unique_ptr<Connection> dup(Connection::GetInstanceByContext(copy->sqlConnection()));
    dup->server = copy;
    dup->newServer = true;
    dup->isAfterDuplicateServer = true;
    dup->PrepareShow();
    EXPECT_TRUE(dup->savepathfield->text().isEmpty());
    EXPECT_TRUE(dup->oldconnectionname.isEmpty());
    dup->connectionnamefield->setText("SALES copy");
    dup->savebutton->click();
    EXPECT_EQ(dup->userAction(), 1);
    EXPECT_TRUE(stored().contains("SALES"));
    EXPECT_TRUE(stored().contains("SALES copy"));

    // Save password off: no blob, and the password an older version kept in the secret store goes too
    // (the saved settings never look it up).
    const QByteArray older("older-tiger");
    ASSERT_EQ(StorePassword("korvanePROD", "scott", nullptr, older.constData(), uint32_t(older.size())), 0);
    auto off = open(TAdmServer::CreateServerFromServerDictionary(stored().value("PROD").toMap(), 3), false);
    off->usernamefield->setText("scott");
    off->passwordfield->setText("tiger");
    off->savepasswordbutton->setChecked(false);
    off->savebutton->click();
    EXPECT_EQ(off->userAction(), 1);
    EXPECT_FALSE(stored().value("PROD").toMap().contains("key"));
    char buffer[128];
    uint32_t length = 0;
    EXPECT_EQ(RetrievePassword("korvanePROD", "scott", nullptr, &length, buffer, sizeof buffer),
              kPasswordItemNotFound);
}

// A settings file that cannot be written is said so: the dialog stays open with the form as typed, the
// connection keeps what it was, and OK saves once the folder can be written again.
// Renamed in Edit Connection, the connection takes its saved-query folder and its windows' settings along.
TEST_F(ConnectionDialog, ARenameTakesTheSavedQueryFolderAndTheWindowSettingsAlong)
{
    saveNew("Sales");
    TAdmServerPtr sales = TAdmServer::CreateServerFromServerDictionary(stored().value("Sales").toMap(), 3);
    TAdmServer::servers().append(sales);
    const QString folder = sales->savepath();
    ASSERT_TRUE(folder.endsWith("/Sales")) << folder.toStdString();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile query(folder + "/report.sql");
    ASSERT_TRUE(query.open(QIODevice::WriteOnly));
    query.write("SELECT 1 FROM DUAL");
    query.close();
    const QString frame = "10 10 400 300";
    SetServerPrefsUserDefaultValue(3, "Sales", false, QString(), QString(), QString(), QString(), "SCOTT",
                                   "EMP", 2, "frame", frame);
    const auto windowFrame = [](const QString &name) {
        return GetServerPrefsUserDefaultValue(3, name, false, QString(), QString(), QString(), "SCOTT", "EMP",
                                              2, "frame");
    };
    ASSERT_EQ(windowFrame("Sales").toString(), frame);

    auto d = open(sales, false);
    d->show();
    d->connectionnamefield->setText("Prod");
    QTest::mouseClick(d->savebutton, Qt::LeftButton);
    ASSERT_EQ(d->userAction(), 1);
    const QString moved = QFileInfo(folder).path() + "/Prod";
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(moved + "/report.sql"));
    EXPECT_EQ(sales->savepath(), moved);
    EXPECT_EQ(stored().value("Prod").toMap().value("savepath").toString(), moved);
    EXPECT_EQ(windowFrame("Prod").toString(), frame) << "as the file holds it";
    EXPECT_FALSE(windowFrame("Sales").isValid());
}

namespace {

// A store that refuses every new password and reads the blobs the real one made.
class RefusingStore : public SavedPasswordStore
{
public:
    explicit RefusingStore(std::shared_ptr<SavedPasswordStore> real) : m_real(std::move(real)) {}
    int StorePassword(const QString &, const QString &, QByteArray *, const QByteArray &) override
    {
        return -25308;
    }
    int RetrievePassword(const QString &service, const QString &account, const QByteArray &blob,
                         QByteArray *outPassword, int bufferSize) override
    {
        return m_real->RetrievePassword(service, account, blob, outPassword, bufferSize);
    }

private:
    std::shared_ptr<SavedPasswordStore> m_real;
};

} // namespace

// A password the store cannot keep leaves the saved one as it was: the connection still opens with it.
TEST_F(ConnectionDialog, APasswordTheStoreRefusesKeepsTheSavedOne)
{
    auto d = openNew();
    fillBasic(*d);
    d->connectionnamefield->setText("Sales");
    d->savebutton->click();
    ASSERT_EQ(d->userAction(), 1);
    const QByteArray key = stored().value("Sales").toMap().value("key").toByteArray();
    ASSERT_FALSE(key.isEmpty());

    std::shared_ptr<SavedPasswordStore> real = InstallSavedPasswordStore(nullptr);
    InstallSavedPasswordStore(std::make_shared<RefusingStore>(real));
    TAdmServerPtr sales = TAdmServer::CreateServerFromServerDictionary(stored().value("Sales").toMap(), 3);
    auto edit = open(sales, false);
    edit->show();
    edit->passwordfield->selectAll();
    QTest::keyClicks(edit->passwordfield, "lion");
    QTest::mouseClick(edit->savebutton, Qt::LeftButton);
    ASSERT_EQ(edit->userAction(), 1);
    EXPECT_EQ(stored().value("Sales").toMap().value("key").toByteArray(), key);
    QString password;
    EXPECT_TRUE(DecryptSavedPassword("korvaneSales", "scott", key, kLoginPasswordBufferSize, &password));
    EXPECT_EQ(password, "tiger");
}

TEST_F(ConnectionDialog, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    saveNew("Sales");
    TAdmServerPtr sales = TAdmServer::CreateServerFromServerDictionary(stored().value("Sales").toMap(), 3);
    TAdmServer::servers().append(sales);
    const QByteArray before = settingsFile();
    FileInPlaceOfFolder unwritable(CompanyApplicationSupportFolder());
    ASSERT_TRUE(unwritable.ok());
    const struct
    {
        const char *what;
        bool isNew;
    } cases[] = {{"a new connection", true}, {"Sales renamed", false}};
    std::vector<std::unique_ptr<Connection>> dialogs;
    for (const auto &c : cases) {
        auto d = c.isNew ? openNew() : open(sales, false);
        d->show();
        d->connectionnamefield->setText("Prod");
        fillBasic(*d);
        QTest::mouseClick(d->savebutton, Qt::LeftButton);
        EXPECT_TRUE(alert(d.get(), "settingsnotwritten")) << c.what;
        EXPECT_EQ(d->userAction(), 0) << c.what;
        EXPECT_TRUE(d->isVisible()) << c.what;
        EXPECT_EQ(d->connectionnamefield->text(), "Prod") << c.what;
        EXPECT_EQ(TAdmServer::servers().contains(d->server), !c.isNew) << c.what;
        dialogs.push_back(std::move(d));
    }
    EXPECT_EQ(sales->name(), "Sales");
    ASSERT_TRUE(unwritable.restore());
    EXPECT_EQ(settingsFile(), before);

    QTest::mouseClick(dialogs.back()->savebutton, Qt::LeftButton);
    EXPECT_EQ(dialogs.back()->userAction(), 1);
    EXPECT_EQ(sales->name(), "Prod");
    EXPECT_TRUE(stored().contains("Prod"));
    EXPECT_FALSE(stored().contains("Sales"));
}

TEST_F(ConnectionDialog, TestsAgainstTheStandinInBasicAndTNSMode)
{
    auto d = openNew();
    fillBasic(*d);
    d->testconnectionbutton->click();
    QMessageBox *success = alert(d.get(), "connectionsuc");
    ASSERT_TRUE(success);
    // Said once, with the information icon.
    EXPECT_EQ(success->text(), Localized("connectionsuc"));
    EXPECT_EQ(success->informativeText(), "");
    EXPECT_EQ(success->icon(), QMessageBox::Information);
    screenshot("test-connection-success.png");
    success->close();

    fillBasic(*d, "wrong");
    d->testconnectionbutton->click();
    QMessageBox *failure = alert(d.get(), "connectionfail");
    ASSERT_TRUE(failure);
    QTextEdit *detail = failure->findChild<QTextEdit *>();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->toPlainText().contains("ORA-01017")) << detail->toPlainText().toStdString();
    // The server's text once, in the scrolling field, beside the critical icon.
    EXPECT_EQ(failure->text(), Localized("connectionfail"));
    EXPECT_EQ(failure->informativeText(), "");
    EXPECT_EQ(failure->icon(), QMessageBox::Critical);
    screenshot("test-connection-failure.png");
    failure->close();

    // TNS: the name comes from tnsnames.ora in TNS_ADMIN.
    const QString admin = QString::fromStdString(korvane::test::TestHomePath()) + "/tns";
    QDir().mkpath(admin);
    QFile tns(admin + "/tnsnames.ora");
    ASSERT_TRUE(tns.open(QIODevice::WriteOnly));
    tns.write(("KORVANE_TEST = " + server->descriptor()).c_str());
    tns.close();
    setenv("TNS_ADMIN", admin.toUtf8().constData(), 1);
    auto t = openNew();
    t->connectiontype->setCurrentIndex(1);
    t->ConnectionTypeChanged();
    t->ConnectionTypeChanged();
    EXPECT_EQ(t->netservicenamecombobox->count(), 1);
    EXPECT_EQ(t->netservicenamecombobox->itemText(0), "KORVANE_TEST");
    t->netservicenamecombobox->setCurrentIndex(0);
    t->usernamefield->setText("scott");
    t->passwordfield->setText("tiger");
    t->testconnectionbutton->click();
    EXPECT_TRUE(alert(t.get(), "connectionsuc"));
    unsetenv("TNS_ADMIN");
}

// A damaged tnsnames.ora costs only its bad entries: the others are listed and reach the server, and
// the dialog says once which were left out and why.
TEST_F(ConnectionDialog, TheSkippedEntriesOfTnsnamesAreToldAndTheRestListed)
{
    const QString admin = QString::fromStdString(korvane::test::TestHomePath()) + "/tns-damaged";
    QDir().mkpath(admin + "/more");
    const auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(admin + "/tnsnames.ora", "# Z\xfcrich office\n"
                                   "KORVANE_TEST = " +
                                       QByteArray::fromStdString(server->descriptor()) +
                                       "\n"
                                       "FIRST = (DESCRIPTION =\n"
                                       "#   (ADDRESS = (PROTOCOL = TCP)(HOST = old)(PORT = 1521))\n"
                                       "    (ADDRESS = (PROTOCOL = TCP)(HOST = new)(PORT = 1521)))\n"
                                       "BROKEN = (DESCRIPTION = (x)))\n"
                                       "IFILE = more/extra.ora\n"
                                       "LAST = (x)\n");
    write(admin + "/more/extra.ora", "EXTRA = (x)\n");
    setenv("TNS_ADMIN", admin.toUtf8().constData(), 1);
    auto t = openNew();
    t->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.get()));
    t->connectiontype->setCurrentIndex(1);
    t->ConnectionTypeChanged();
    QStringList listed;
    for (int i = 0; i < t->netservicenamecombobox->count(); ++i)
        listed << t->netservicenamecombobox->itemText(i);
    EXPECT_EQ(listed, QStringList({"KORVANE_TEST", "FIRST", "EXTRA", "LAST"}));
    QMessageBox *told = alert(t.get(), "tnsnamesskipped");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->text(), LocalizedWithArguments("tnsnamesskipped", {"4", "1"}));
    EXPECT_EQ(told->text().toStdString(),
              "Some of tnsnames.ora was left out of the net service names (4 listed, 1 left out).");
    EXPECT_EQ(told->informativeText().toStdString(),
              "BROKEN (tnsnames.ora, line 6): a \")\" without its \"(\"");
    screenshot("tnsnames-skipped.png");
    told->close();
    QApplication::processEvents();

    // Switching again reads the file again, but tells only of what changed.
    t->ConnectionTypeChanged();
    EXPECT_FALSE(alert(t.get(), "tnsnamesskipped"));
    EXPECT_EQ(t->netservicenamecombobox->count(), 4);

    t->netservicenamecombobox->setEditText("KORVANE_TEST");
    t->usernamefield->setText("scott");
    t->passwordfield->setText("tiger");
    t->testconnectionbutton->click();
    EXPECT_TRUE(alert(t.get(), "connectionsuc"));
    unsetenv("TNS_ADMIN");
}

} // namespace

namespace {

TEST_F(ConnectionDialog, AFailureWithoutAMessageIsStillExplained)
{
    korvane::test::StandinServerProcess silent(korvane::test::TestHomePath() + "/silent",
                                               {"--user", "scott:tiger", "--fail-logon", "1017"});
    ASSERT_TRUE(silent.start());
    auto d = openNew();
    fillBasic(*d);
    d->portfield->setText(QString::number(silent.port()));
    d->testconnectionbutton->click();
    QMessageBox *failure = alert(d.get(), "connectionfail");
    ASSERT_TRUE(failure);
    QTextEdit *detail = failure->findChild<QTextEdit *>();
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->toPlainText().isEmpty());
    EXPECT_FALSE(detail->toPlainText().contains("tiger"));
}

} // namespace

#include "connection/ConnectionDialogs.h"
#include "mainwindow/MainWindowUnderTest.h"

#include <QMenu>
#include <QTimer>

namespace {

// A connection saved from its settings as the program saves one; the window's list is left empty.
bool SaveConnectionSettings(const QVariantMap &settings)
{
    auto saved = TAdmServer::CreateServerFromServerDictionary(settings, 3);
    if (!saved)
        return false;
    TAdmServer::servers() << saved;
    TAdmServer::saveOneServerToPlist(saved.get());
    TAdmServer::servers().clear();
    return true;
}

// The Edit Connection item of the connection menu, with the connection of that name selected.
QAction *EditConnectionItem(MainWindowUnderTest &main, const QString &name)
{
    main.selectServerWithName(name, QString());
    auto *menu = main.window()->findChild<QMenu *>("connectionbuttonmenu");
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    return menu->findChild<QAction *>("editconnectionaction");
}

// The main road: the main window's new connection command opens the dialog, the user fills and
// tests it, saves it, and the connection appears in the tree.
TEST_F(ConnectionDialog, ANewConnectionFromTheMainWindowAppearsInTheTree)
{
    InstallConnectionDialogs();
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    QAction *command = main->window()->findChild<QAction *>("newconnectionaction");
    ASSERT_TRUE(command);

    QString title;
    bool tested = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<Connection *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        title = d->windowTitle();
        d->connectionnamefield->setText("Sales");
        fillBasic(*d);
        d->testconnectionbutton->click();
        QMessageBox *done = alert(d, "connectionsuc");
        tested = done != nullptr;
        if (done)
            done->close();
        d->savebutton->click();
    });
    command->trigger();
    EXPECT_TRUE(tested);
    EXPECT_EQ(title, Localized("newconnection") + " - Oracle");
    EXPECT_TRUE(stored().contains("Sales"));
    QAbstractItemModel *tree = main->connectionTreeModel();
    const QModelIndexList found =
        tree->match(tree->index(0, 0), Qt::DisplayRole, "Sales", 1, Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1);

    // Closing the dialog saves nothing.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<Connection *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->connectionnamefield->setText("Other");
        d->closebutton->click();
    });
    EXPECT_EQ(main->NewConnection(), 0);
    EXPECT_FALSE(stored().contains("Other"));
    main->window()->close();
}

// Test Connection through a tunnel that cannot be opened says why, in the tunnel's own words, on the
// dialog opened by the main window's New Connection: with the tunnel's fields filled, or left empty.
TEST_F(ConnectionDialog, ATunnelThatCannotBeOpenedSaysWhy)
{
    InstallConnectionDialogs();
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    QAction *command = main->window()->findChild<QAction *>("newconnectionaction");
    ASSERT_TRUE(command);
    const struct
    {
        const char *host, *port, *user;
    } cases[] = {
        {"127.0.0.1", "1", "bob"}, // nothing listens there
        {"", "", ""},
        {"", "1", "bob"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + c.port);
        QString told;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<Connection *>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            fillBasic(*d);
            for (int i = 0; i < d->tabview->count(); ++i)
                if (d->tabview->widget(i)->isAncestorOf(d->usetunnelbutton))
                    d->tabview->setCurrentIndex(i);
            QTest::mouseClick(d->usetunnelbutton, Qt::LeftButton, {},
                              QPoint(6, d->usetunnelbutton->height() / 2));
            EXPECT_TRUE(d->usetunnelbutton->isChecked());
            d->txtSSHHost->setText(c.host);
            d->txtSSHPort->setText(c.port);
            d->txtSSHUsername->setText(c.user);
            d->_txtSSHPassword->setText("secret");
            QTest::mouseClick(d->testconnectionbutton, Qt::LeftButton);
            QMessageBox *failure = nullptr;
            shown = RunEventsUntil([&] { return (failure = alert(d, "connectionfail")) != nullptr; }, 20000);
            if (auto *detail = failure ? failure->findChild<QTextEdit *>() : nullptr)
                told = detail->toPlainText();
            if (failure)
                failure->close();
            d->closebutton->click();
        });
        command->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(told.toStdString(), Localized("sshconnectfailed").toStdString());
    }
    main->window()->close();
}

} // namespace

#include <QDir>
#include <QScreen>

namespace {

// The dialog's pages as a user sees them; with KORVANE_SCREENSHOT_DIR set (scripts/connection-screenshots.sh,
// under Xvfb) each is saved as a picture of the screen.
// Each SSL file field has its chooser beside it, enabled with the field; the chosen file is written
// into its own field only.
TEST_F(ConnectionDialog, TheSSLFileChoosersFillTheirFields)
{
    auto d = openNew();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->tabview->setCurrentWidget(d->ssltabitem);
    const struct
    {
        const char *button;
        QLineEdit *field;
    } choosers[] = {
        {"chooseSSLKeyFileButton", d->txtSSLKeyFile},
        {"chooseSSLCertFileButton", d->txtSSLCertFile},
        {"chooseSSLCACertFileButton", d->txtSSLCACertFile},
        {"chooseSSLCertRevListFileButton", d->txtSSLCertRevListFile},
    };
    for (const auto &c : choosers) {
        auto *button = d->findChild<QPushButton *>(c.button);
        ASSERT_TRUE(button) << c.button;
        EXPECT_FALSE(button->isEnabled()) << c.button << " waits for SSL and its authentication";
    }
    d->usesslbutton->click();
    d->chkSSLUseAuth->click();
    const QString folder = QDir::homePath();
    for (const auto &c : choosers) {
        const QString path = folder + "/" + c.button + ".pem";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        auto *button = d->findChild<QPushButton *>(c.button);
        ASSERT_TRUE(button->isEnabled()) << c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        QFileDialog *panel = nullptr;
        for (QFileDialog *open : d->findChildren<QFileDialog *>())
            if (open->isVisible())
                panel = open;
        ASSERT_TRUE(panel) << c.button << " opens a file panel";
        EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
        panel->selectFile(path);
        static_cast<QDialog *>(panel)->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(c.field->text(), path) << c.button;
    }
    d->close();
}

TEST_F(ConnectionDialog, ItsPagesAsAUserSeesThem)
{
    auto d = openNew();
    d->setWindowTitle(Localized("newconnection") + " - Oracle");
    fillBasic(*d);
    d->connectionnamefield->setText("Sales");
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    auto save = [&](const QString &name) {
        QApplication::processEvents();
        // Every shown row fits the window.
        for (QWidget *w : d->generaltabitem->findChildren<QLineEdit *>()) {
            if (w->isVisible()) {
                EXPECT_LE(w->mapTo(d.get(), QPoint(w->width(), 0)).x(), d->width())
                    << w->objectName().toStdString();
            }
        }
        screenshot(name);
    };
    save("connection-general-basic.png");
    d->connectiontype->setCurrentIndex(1);
    d->ConnectionTypeChanged();
    d->netservicenamecombobox->setEditText("KORVANE_DEMO");
    save("connection-general-tns.png");
    d->tabview->setCurrentWidget(d->sshtabitem);
    d->usetunnelbutton->click();
    d->txtSSHHost->setText("gateway.example.com");
    d->txtSSHPort->setText("22");
    d->txtSSHUsername->setText("tunnel");
    save("connection-ssh.png");
    d->close();
}

} // namespace

namespace {

// Edit Connection on a saved net-service-name connection, with bad entries in tnsnames.ora: the warning
// opens as a sheet over the dialog once it shows, never as a loose window before it.
TEST_F(ConnectionDialog, TheTnsnamesWarningOfAnEditedConnectionLiesOverTheDialog)
{
    const QString admin = QString::fromStdString(korvane::test::TestHomePath()) + "/tns-edit";
    QDir().mkpath(admin);
    QFile tns(admin + "/tnsnames.ora");
    ASSERT_TRUE(tns.open(QIODevice::WriteOnly));
    tns.write("KORVANE_TEST = " + QByteArray::fromStdString(server->descriptor()) + "\nA=(x))\nQ(x)\n");
    tns.close();
    setenv("TNS_ADMIN", admin.toUtf8().constData(), 1);
    ASSERT_TRUE(SaveConnectionSettings({{"connectionname", "viaTNS"},
                                        {"username", "scott"},
                                        {"connectionmode", 1},
                                        {"servicename", "KORVANE_TEST"}}));

    InstallConnectionDialogs();
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    QAction *edit = EditConnectionItem(*main, "viaTNS");
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->isEnabled());

    // Whether the warning ever showed while the dialog did not.
    bool looseBeforeTheDialog = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "tnsnamesskipped" && w->isVisible() &&
                !(w->parentWidget() && w->parentWidget()->isVisible()))
                looseBeforeTheDialog = true;
    });
    watch.start(0);
    bool over = false, sheet = false;
    QString told;
    QTimer::singleShot(0, [&] {
        Connection *d = nullptr;
        QMessageBox *box = nullptr;
        RunEventsUntil(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *c = qobject_cast<Connection *>(w); c && c->isVisible())
                        d = c;
                box = d ? alert(d, "tnsnamesskipped") : nullptr;
                return box != nullptr;
            },
            10000);
        ASSERT_TRUE(d);
        ASSERT_TRUE(box);
        over = d->frameGeometry().contains(box->frameGeometry().center());
        sheet = box->windowModality() == Qt::WindowModal && box->parentWidget() == d;
        told = box->informativeText();
        box->close();
        d->closebutton->click();
    });
    edit->trigger();
    watch.stop();
    unsetenv("TNS_ADMIN");
    EXPECT_FALSE(looseBeforeTheDialog);
    EXPECT_TRUE(sheet);
    EXPECT_TRUE(over);
    EXPECT_EQ(told.count('\n'), 1) << told.toStdString();
    main->window()->close();
}

// A connection kept by net service name, as the demo set-up saves it (no port), edited from the
// main window and switched to basic with the keyboard: the port offered is one a listener answers on.
TEST_F(ConnectionDialog, SwitchingASavedNetServiceNameToBasicOffersAPort)
{
    const struct
    {
        const char *name;
        QVariant port; // invalid: no port key at all
        QString shown;
    } cases[] = {
        {"noPortKey", QVariant(), "1521"},
        {"emptyPort", QString(""), "1521"},
        {"zeroPort", QString("0"), "1521"},
        {"ownPort", QString("1600"), "1600"},
    };
    for (const auto &c : cases) {
        QVariantMap settings{{SavedConnectionKey::Name, c.name},
                             {SavedConnectionKey::UserName, "demo"},
                             {SavedConnectionKey::ConnectionMode, 1},
                             {SavedConnectionKey::ServiceName, "KORVANE_DEMO"},
                             {SavedConnectionKey::SavePassword, 0}};
        if (c.port.isValid())
            settings.insert(SavedConnectionKey::Port, c.port);
        ASSERT_TRUE(SaveConnectionSettings(settings)) << c.name;
    }

    InstallConnectionDialogs();
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    for (const auto &c : cases) {
        QAction *edit = EditConnectionItem(*main, c.name);
        ASSERT_TRUE(edit && edit->isEnabled()) << c.name;
        bool portShown = false, basic = false;
        QString port;
        QTimer::singleShot(0, [&] {
            Connection *d = nullptr;
            RunEventsUntil(
                [&] {
                    d = qobject_cast<Connection *>(QApplication::activeModalWidget());
                    return d && d->isVisible();
                },
                10000);
            ASSERT_TRUE(d);
            d->connectiontype->setFocus();
            QTest::keyClick(d->connectiontype, Qt::Key_Up);
            basic = d->connectiontype->currentIndex() == 0;
            portShown = d->portfield->isVisible();
            port = d->portfield->text();
            d->closebutton->click();
        });
        edit->trigger();
        EXPECT_TRUE(basic) << c.name;
        EXPECT_TRUE(portShown) << c.name;
        EXPECT_EQ(port, c.shown) << c.name;
    }
    main->window()->close();
}

// Editing through the main window: the new settings are saved and the open connection is closed so
// that it connects again with them.
TEST_F(ConnectionDialog, EditingFromTheMainWindowClosesTheConnection)
{
    InstallConnectionDialogs();
    saveNew("Sales");
    auto main = std::make_unique<MainWindowUnderTest>();
    main->awakeFromNib();
    TAdmServerPtr sales = TAdmServer::CreateServerFromServerDictionary(stored().value("Sales").toMap(), 3);
    sales->savepassword = true;
    QString title;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<Connection *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        title = d->windowTitle();
        EXPECT_TRUE(d->addToPopupbutton->isHidden());
        fillBasic(*d);
        d->savebutton->click();
    });
    EXPECT_EQ(main->realConnectionProperties(sales, false, false), 1);
    EXPECT_EQ(title, Localized("editconnection") + " - Oracle");
    EXPECT_EQ(stored().value("Sales").toMap().value("host"), "127.0.0.1");
    EXPECT_FALSE(sales->Active());
    ASSERT_TRUE(sales->Activate());
    EXPECT_TRUE(sales->Active());
    sales->Close();
    main->window()->close();
}

} // namespace
