// The connection dialog's test through a real sshd in front of the stand-in server.

#include "access/SQLConnection.h"
#include "access/tunnel/SSHTunnel.h"
#include "access/tunnel/TunnelProxy.h"
#include "access/tunnel/TunnelServices.h"
#include "connection/Connection.h"
#include "standins/StandinServerProcess.h"
#include "support/SshdFixture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Finds a box by object name and counts it only while it is visible, so one that was created and
// closed again is not taken for an answer. Returns null when none is showing.
QMessageBox *alert(QWidget *dialog, const QString &key)
{
    for (QMessageBox *box : dialog->findChildren<QMessageBox *>())
        if (box->objectName() == key && box->isVisible())
            return box;
    return nullptr;
}

TEST(ConnectionDialogThroughSshd, TestsThroughTheTunnelOfTheForm)
{
    // Both servers take their ports at run time, so the form below reads them from port() and no
    // fixed number may be assumed.
    SshdFixture sshd;
    ASSERT_TRUE(sshd.started()) << sshd.error().toStdString();
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    korvane::test::StandinServerProcess standin(korvane::test::TestHomePath() + "/standin-ssh",
                                                {"--user", "scott:tiger"});
    ASSERT_TRUE(standin.start());

    // The program's answers: a GUI that accepts the new host key.
    resetTunnelServices();
    // The confirm handler below holds a reference to this local. The handlers must therefore be
    // reset before the test returns, and the checks after this point use EXPECT so that the reset
    // is reached.
    int hostKeyAsks = 0;
    tunnelServices().hasGUI = [] { return true; };
    tunnelServices().alert = [](const QString &, const QString &) {};
    tunnelServices().confirm = [&](const QString &, const QString &) { return ++hostKeyAsks, true; };
    // With no known hosts the key is new, so the host key question has to come up. A file left by
    // an earlier run could hold the key and the count would stay at 0.
    QFile::remove(QDir::homePath() + "/.ssh/known_hosts");
    TunnelProxy::iHateNewSSH = false;
    TunnelLibraryShutDown();
    TunnelLibraryStartUp(true, &hostKeyAsks); // any receiver: the answers come from the services

    auto s = TAdmServer::GetInstanceByServerType(3);
    std::unique_ptr<Connection> d(Connection::GetInstanceByContext(s->sqlConnection()));
    d->server = s;
    d->newServer = true;
    d->PrepareShow();
    d->hostfield->setText("127.0.0.1");
    d->portfield->setText(QString::number(standin.port()));
    d->defaultdatabasefield->setText("ORCL");
    d->usernamefield->setText("scott");
    d->passwordfield->setText("tiger");
    d->usetunnelbutton->click();
    d->txtSSHHost->setText("127.0.0.1");
    d->txtSSHPort->setText(QString::number(sshd.port()));
    d->txtSSHUsername->setText(sshd.user());
    // Picks the entry by its data value 1, not by its position. Setting the index from code does
    // not emit activated(), so the slot is called by hand next.
    d->popSSHAuthMethod->setCurrentIndex(d->popSSHAuthMethod->findData(1));
    d->SSHAuthMethod();
    d->txtSSHPrivateKey->setText(sshd.plainKey());

    d->testconnectionbutton->click();
    QMessageBox *box = alert(d.get(), "connectionsuc");
    QMessageBox *failure = alert(d.get(), "connectionfail");
    // When the success box is missing, the text of the failure box becomes the test's message.
    // Both pointers are checked, as either may be null.
    EXPECT_TRUE(box) << (failure && failure->findChild<QTextEdit *>()
                             ? failure->findChild<QTextEdit *>()->toPlainText().toStdString()
                             : std::string());
    EXPECT_EQ(hostKeyAsks, 1);
    // The temporary connection let go of its tunnel.
    EXPECT_EQ(SSHTunnel::liveTunnelCount(), 0);

    SSHTunnel::CleanUpAllTunnels();
    TunnelLibraryShutDown();
    resetTunnelServices();
}

} // namespace
