#pragma once

// The connection dialog's test fixture: a stand-in server, HOME and the settings store emptied, and
// the dialog opened the way the main window opens it.

#include "OracleTestSupport.h"
#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/PlistManager.h"
#include "connection/Connection.h"
#include "connection/PasswordManage.h"
#include "model/SavedPasswordStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

class ConnectionDialog : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override { return {"--user", "scott:tiger"}; }
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        InstallPasswordManage();
        TunnelProxy::iHateNewSSH.store(false);
        TAdmServer::servers().clear();
        QFile::remove(PlistManager::defaultManager().settingsFilePath());
        PlistManager::defaultManager().loadPlistSetting(true);
    }
    void TearDown() override
    {
        TAdmServer::servers().clear();
        InstallSavedPasswordStore(nullptr);
    }
    // A dialog as the main window opens it; type other than Oracle replaces the connection's.
    std::unique_ptr<Connection> open(TAdmServerPtr s, bool isNew, int type = DialogServerType::Oracle)
    {
        if (type != DialogServerType::Oracle)
            s->setSQLConnection(std::make_shared<SQLConnection>(type));
        std::unique_ptr<Connection> d(Connection::GetInstanceByContext(s->sqlConnection()));
        d->server = s;
        d->newServer = isNew;
        d->PrepareShow();
        return d;
    }
    std::unique_ptr<Connection> openNew(int type = DialogServerType::Oracle)
    {
        return open(TAdmServer::GetInstanceByServerType(3), true, type);
    }
    static QMessageBox *alert(QWidget *dialog, const QString &key)
    {
        for (QMessageBox *box : dialog->findChildren<QMessageBox *>())
            if (box->objectName() == key && box->isVisible())
                return box;
        return nullptr;
    }
    // Under Xvfb with KORVANE_SCREENSHOT_DIR set, a picture of the screen into that folder.
    static void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.save(QDir(folder).filePath(name)));
    }
    static QVariantMap stored()
    {
        PlistManager::defaultManager().loadPlistSetting(true);
        return GetAllServersSettingsByServerTypeAndUUID(3, QString()).value("MyConnections").toMap();
    }
    static QByteArray settingsFile()
    {
        QFile file(PlistManager::defaultManager().settingsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void fillBasic(Connection &d, const QString &password = "tiger")
    {
        d.hostfield->setText("127.0.0.1");
        d.portfield->setText(QString::number(server->port()));
        d.defaultdatabasefield->setText("ORCL");
        d.usernamefield->setText("scott");
        d.passwordfield->setText(password);
    }
    // Saves a new connection named name through the dialog.
    void saveNew(const QString &name, const QString &host = "db1")
    {
        auto d = openNew();
        d->connectionnamefield->setText(name);
        d->hostfield->setText(host);
        d->savebutton->click();
        ASSERT_EQ(d->userAction(), 1) << name.toStdString();
    }
};
