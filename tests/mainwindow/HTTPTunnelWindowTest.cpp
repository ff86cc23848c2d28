// A saved connection through the HTTP tunnel, its web password not saved, opened from its tree row,
// closed with Close Connection and opened again: the web password is asked once for the run.

#include "MainWindowFixture.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/TAdmServer.h"
#include "support/InstallHooksOnce.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"

#include <QInputDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

namespace {

class HTTPTunnelWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        InstallHooksOnce();
        // The peer goes with the test process, however it ends.
        peer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        peer.start(QStringLiteral(HTTPTUNNEL_PEER_PROGRAM), {"--auth", "web:secret"});
        ASSERT_TRUE(peer.waitForStarted(5000));
        ASSERT_TRUE(peer.waitForReadyRead(5000));
        const QByteArray line = peer.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("LISTENING ")) << line.toStdString();
        const QString url = QStringLiteral("http://127.0.0.1:%1/auth").arg(line.mid(10).toInt());
        saveConnection("THROUGH_WEB", "scott",
                       {{"usehttptunnel", 1}, {"http_param", QVariantList{url, 1, "web", 0}}});
        main = started();
        // The web password at the tunnel's prompt, scott's at the connection's.
        QObject::connect(&answers, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *web = qobject_cast<QInputDialog *>(w)) {
                ++webAsks;
                web->setTextValue("secret");
                web->accept();
            } else if (auto *field = w ? w->findChild<QLineEdit *>("getpasswordfield") : nullptr) {
                field->setText("tiger");
                w->findChild<QPushButton *>("GetInfoOKButton")->click();
            }
        });
        answers.start(10);
    }
    void TearDown() override
    {
        answers.stop();
        main.reset();
        peer.kill();
        peer.waitForFinished(3000);
        MainWindow::TearDown();
    }
    // As the window system delivers a double click on the connection's row.
    void doubleClickTheRow()
    {
        ColorOutlineView *tree = main->connectionTree();
        const QModelIndex row = ChildNamed(main->connectionTreeModel(), {}, "THROUGH_WEB");
        ASSERT_TRUE(row.isValid());
        const QPoint at = tree->visualRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QProcess peer;
    QTimer answers;
    int webAsks = 0;
    std::unique_ptr<MainWindowUnderTest> main;
};

} // namespace

TEST_F(HTTPTunnelWindow, TheWebPasswordTypedOnceServesTheRun)
{
    doubleClickTheRow();
    TAdmServerPtr web;
    ASSERT_TRUE(RunEventsUntil([&] { return (web = main->GetSelectedServer()) && web->Active(); }, 20000))
        << (web ? web->sqlConnection()->getLastErrorMessage().toStdString() : "not selected");
    EXPECT_EQ(webAsks, 1);
    main->resources()->performAction("CloseConnection:", nullptr); // as the menu item sends it
    ASSERT_TRUE(RunEventsUntil([&] { return !web->Active(); }, 10000)) << "closed";
    doubleClickTheRow();
    ASSERT_TRUE(RunEventsUntil([&] { return web->Active(); }, 20000))
        << web->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(webAsks, 1) << "asked once for the run";
    EXPECT_EQ(web->options.httpParam.password, "") << "the saved settings never hold it";
}
