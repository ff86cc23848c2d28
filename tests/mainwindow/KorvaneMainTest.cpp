// The main window controller as the program builds it: the window, the hooks it installs, what
// closing writes and the next start restores.

#include "mainwindow/KorvaneMain.h"
#include "MainWindowFixture.h"
#include "OracleTestSupport.h"
#include "TabFixtures.h"
#include "access/SQLConnection.h"
#include "access/oracle/OracleLibraryErrorWindow.h"
#include "access/tunnel/TunnelLinks.h"
#include "access/tunnel/TunnelProxy.h"
#include "access/tunnel/TunnelServices.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/Preferences.h"
#include "app/SoftwareUpdater.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/AutosaveHooks.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/ModelServices.h"
#include "model/TAdmQuery.h"
#include "platform/Localized.h"
#include "support/ClosedPort.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"
#include "support/WhenModal.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/ThinSplitView.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

TEST_F(MainWindow, StartsIntoTheWindowWithTheSavedConnectionsAndThePlainAddButton)
{
    saveConnection("KORVANE_DEMO", "demo");
    auto main = started<KorvaneMain>();
    EXPECT_EQ(main->window()->windowTitle().remove("[*]"), "Korvane Corelite for Oracle")
        << "[*] marks edits";
    EXPECT_EQ(main->window()->minimumSize(), QSize(910, 480));
    EXPECT_EQ(KorvaneApp::sharedInstance(), main.get());
    EXPECT_EQ(ModelMainController(), main.get());
    EXPECT_TRUE(QCXCenter::defaultCenter()->delegates(QCXCenter::Logout).contains(main.get()));
    EXPECT_TRUE(main->activityLogView()->isHidden()) << "signed out";

    ConnectionTreeModel *tree = main->connectionTreeModel();
    ASSERT_EQ(tree->rowCount(), 1);
    EXPECT_EQ(tree->index(0, 0).data().toString(), "KORVANE_DEMO");

    EXPECT_EQ(main->mainTab()->tabTitle(), Localized("objects"));
    EXPECT_TRUE(main->mainTab()->bottomBarButtonWithKey("add")->isVisible());
    EXPECT_FALSE(main->mainTab()->bottomBarButtonWithKey("addWithArrow")->isVisible());

    // The tunnels find the saved connection through the controller.
    TunnelServerLink *link = tunnelServices().findServer("korvane_demo", 3, "");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->tunnelServerName(), "KORVANE_DEMO");
    EXPECT_EQ(tunnelServices().savedSSHPassword("KORVANE_DEMO"), std::nullopt)
        << "no saved-password store: asked";
}

// Sort by Name puts the connections in name order, numbers by their value, and numbers them 1 to n;
// the next start shows the same order.
TEST_F(MainWindow, SortByNameOrdersTheConnectionsAndTheNextStartKeepsIt)
{
    saveConnection("db10", "scott", {{"order", 7}});
    saveConnection("Alpha", "scott", {{"order", 9}});
    saveConnection("db2", "scott", {{"order", 8}});
    auto main = started<KorvaneMain>();
    const auto rows = [&main] {
        QStringList names;
        for (int r = 0; r < main->connectionTreeModel()->rowCount(); ++r)
            names << main->connectionTreeModel()->index(r, 0).data().toString();
        return names;
    };
    ASSERT_EQ(rows(), QStringList({"db10", "db2", "Alpha"})) << "the saved order";
    main->resources()->performAction("UseDefaultSorting:", nullptr);
    EXPECT_EQ(rows(), QStringList({"Alpha", "db2", "db10"}));
    QList<qint64> orders;
    for (const TAdmServerPtr &server : TAdmServer::servers())
        orders << server->order;
    EXPECT_EQ(orders, QList<qint64>({1, 2, 3}));
    EXPECT_EQ(main->selection().largestServerOrder(), 3);

    main.reset();
    TAdmServer::servers().clear();
    main = started<KorvaneMain>();
    EXPECT_EQ(rows(), QStringList({"Alpha", "db2", "db10"})) << "after a restart";
}

TEST_F(MainWindow, ASecondControllerLogsAndKeepsTheFirst)
{
    auto first = started<KorvaneMain>();
    testing::internal::CaptureStderr();
    auto second = started<KorvaneMain>();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Unexpected: Two nib for KorvaneMain had been initialized!"), std::string::npos)
        << log;
    EXPECT_EQ(KorvaneApp::sharedInstance(), first.get());
    EXPECT_TRUE(first->isSSHMgrInitializer());
    EXPECT_FALSE(second->isSSHMgrInitializer()) << "the tunnel library is made once";
}

TEST_F(MainWindow, AControllerWithoutUserInterfaceHoldsTheCloudBackWhileItLives)
{
    saveConnection("KORVANE_DEMO", "demo");
    {
        const std::unique_ptr<KorvaneMain> quiet = KorvaneMain::initWithoutGUI();
        EXPECT_TRUE(quiet->doesKorvaneMainWithoutGUI());
        EXPECT_TRUE(CloudRunsWithoutUserInterface()) << "no group or query syncs";
        EXPECT_EQ(quiet->window(), nullptr);
        EXPECT_EQ(TAdmServer::servers().size(), 1) << "the saved connections are read";
    }
    EXPECT_FALSE(CloudRunsWithoutUserInterface());
    auto main = started<KorvaneMain>();
    EXPECT_FALSE(main->doesKorvaneMainWithoutGUI());
    EXPECT_FALSE(CloudRunsWithoutUserInterface());
}

TEST_F(MainWindow, TheSystemSSHChoiceFollowsThePreferences)
{
    struct Row
    {
        const char *name;
        QVariantMap preferences;
        bool systemSSH;
    };
    const Row rows[] = {
        {"useSystemSSH", {{"useSystemSSH", true}}, true},
        {"the older iHateNewSSH", {{"iHateNewSSH", true}}, true},
        {"useSystemSSH NO wins", {{"useSystemSSH", false}, {"iHateNewSSH", true}}, false},
    };
    for (const Row &row : rows) {
        SetUserDefaultValue("preferences", row.preferences);
        auto main = started<KorvaneMain>();
        EXPECT_EQ(::iHateNewSSH.load(), row.systemSSH) << row.name;
        auto s = TAdmServer::GetInstanceByServerType(3);
        auto connection = std::dynamic_pointer_cast<SQLConnection>(s->sqlConnection());
        ASSERT_TRUE(connection);
        EXPECT_EQ(dynamic_cast<TunnelProxy_original *>(connection->tunnelProxy().get()) != nullptr,
                  row.systemSSH)
            << row.name << ": a saved connection's tunnel";
    }
    SetUserDefaultValue("preferences", QVariantMap());
}

TEST_F(MainWindow, ClosingWritesTheFrameAndWidthsAndTheNextStartRestoresThem)
{
    QRect frame;
    {
        auto main = started<KorvaneMain>();
        main->window()->setGeometry(60, 40, 1000, 560);
        RunPostedCalls(); // the new frame's queued events
        main->splitView()->setSizes({310, 690, 0});
        frame = main->window()->geometry();
        main->windowWillClose();
    }
    EXPECT_EQ(GetUserDefaultValue(1, "connviewwidth").toInt(), 310);
    EXPECT_TRUE(GetUserDefaultValue(1, "activitylogviewWidth").isValid());
    EXPECT_TRUE(GetUserDefaultValue(1, "korvanemain").isValid());

    auto next = started<KorvaneMain>();
    // The test screen is narrower than the window's minimum width: the height tells.
    EXPECT_EQ(next->window()->height(), frame.height());
    EXPECT_EQ(next->window()->width(),
              std::max(910, std::min(frame.width(),
                                     QGuiApplication::primaryScreen()->availableGeometry().width())));
    EXPECT_EQ(next->splitView()->sizes().value(0), 310);
    next->splitView()->collapseSubview(next->splitView()->widget(0), false);
    EXPECT_TRUE(next->splitView()->isSubviewCollapsed(next->splitView()->widget(0)));
}

// The information pane's divider, dragged by the user, is where it was after a restart.
TEST_F(MainWindow, TheInformationDividerIsWhereTheUserLeftItAfterARestart)
{
    // The information pane shown in a started window: its split view.
    const auto shownSplit = [](KorvaneMain &main) -> QSplitter * {
        main.window()->setGeometry(60, 40, 1000, 700);
        main.ToggleObjectInformation(nullptr);
        RunPostedCalls(); // the pane's queued layout
        for (QWidget *w = main.objectInformationView()->view(); w; w = w->parentWidget())
            if (auto *split = qobject_cast<QSplitter *>(w); split && split->orientation() == Qt::Vertical)
                return split;
        return nullptr;
    };
    int dragged = 0;
    {
        auto main = started<KorvaneMain>();
        QSplitter *split = shownSplit(*main);
        ASSERT_TRUE(split);
        QSplitterHandle *handle = split->handle(1);
        ASSERT_TRUE(handle && handle->isVisible());
        const QPoint grip = handle->rect().center();
        const QPoint to = grip + QPoint(0, -80);
        const int before = split->sizes().value(0);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), handle->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        dragged = split->sizes().value(0);
        ASSERT_LT(dragged, before) << "the drag moved the divider";
        main->windowWillClose();
    }
    auto next = started<KorvaneMain>();
    QSplitter *split = shownSplit(*next);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->sizes().value(0), dragged);
}

TEST_F(MainWindow, ASavedWidthWiderThanTheWindowIsClamped)
{
    SetUserDefaultValue("connviewwidth", 99999);
    SetUserDefaultValue("korvanemain", "-5000 -5000 20000 20000");
    auto main = started<KorvaneMain>();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(main->window()->geometry().topLeft()));
    EXPECT_LE(main->splitView()->sizes().value(0), main->splitView()->width());
}

TEST_F(MainWindow, ClosingTheWindowAsksTheTabsFirst)
{
    auto main = started<KorvaneMain>();
    auto *document = new tabtest::FakeDocument("report");
    document->refusal = tabtest::FakeDocument::Refusal::Silently;
    TabControlViewManager::sharedInstance()->addTabByViewController(document, true, false);
    ASSERT_EQ(main->mainTabControlView()->tabView()->numberOfTabViewItems(), 2);
    main->window()->close();
    RunPostedCalls(); // a close the tab did not hold back would be on its way
    EXPECT_TRUE(main->window()->isVisible()) << "a tab that stays open keeps the program running";

    document->refusal = tabtest::FakeDocument::Refusal::None;
    main->window()->close();
    RunEventsUntil([&] { return !main->window()->isVisible(); }, 20000);
    EXPECT_FALSE(main->window()->isVisible());
}

TEST_F(MainWindow, UpdateChecksAreAtMostDaily)
{
    SoftwareUpdater::sharedUpdater().setUpdateCheckInterval(3600);
    KorvaneMain main;
    EXPECT_EQ(SoftwareUpdater::sharedUpdater().updateCheckInterval(), 86400);
    SoftwareUpdater::sharedUpdater().setUpdateCheckInterval(172800);
    KorvaneMain other;
    EXPECT_EQ(SoftwareUpdater::sharedUpdater().updateCheckInterval(), 172800) << "a longer interval stays";
}

// The open-only switch under the tree: each press records which way it went for the restore after a
// search, and the selected connection stays in sight among many.
TEST_F(MainWindow, TheOpenOnlySwitchRecordsItsLastWayAndKeepsTheSelectedConnectionInSight)
{
    for (int i = 1; i <= 40; ++i)
        saveConnection(QString("C%1").arg(i, 2, 10, QChar('0')), "scott");
    auto main = started<KorvaneMain>();
    ConnectionTreeModel *model = main->connectionTreeModel();
    ConnectionOutlineView *tree = main->connectionTree();
    const auto last = [&] { return ChildNamed(model, {}, "C40"); };
    ASSERT_TRUE(last().isValid());
    {
        PasswordPromptAnswer answer(QString("tiger"));
        tree->setCurrentIndex(last());
        main->OpenConnection(nullptr);
        ASSERT_TRUE(RunEventsUntil([&] { return selectedOpenServer(*main) != nullptr; }, 20000))
            << "C40 to open";
    }
    tree->collapse(last());
    auto *onlyOpen = main->window()->findChild<QToolButton *>("useActiveConnectionButton");
    ASSERT_TRUE(onlyOpen);
    const struct
    {
        const char *what;
        bool cancelAfter;
    } presses[] = {{"on", false}, {"off", true}, {"on again", false}, {"off again", true}};
    for (const auto &press : presses) {
        tree->scrollToTop();
        onlyOpen->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(main->treeSearch()->cancelActiveConnectionTreeFilter(), press.cancelAfter) << press.what;
        ASSERT_TRUE(last().isValid()) << press.what;
        EXPECT_EQ(tree->currentIndex(), last()) << press.what;
        EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(last())))
            << press.what << ": the selected connection is out of sight";
    }
}

// The launch offers the autosaved editors after the automatic connections, so that a recovered
// editor finds its connection open.
TEST_F(MainWindow, TheLaunchOffersAutosavedEditorsOnceTheAutomaticConnectionsAreOpen)
{
    saveConnection("KORVANE_DEMO", "scott", {{"autoconnect", 1}});
    auto main = started<KorvaneMain>();
    int offers = 0;
    bool openWhenOffered = false;
    SetAutosaveRecoveryOffer([&] {
        ++offers;
        const TAdmServerPtr server = main->selection().FindServer("KORVANE_DEMO");
        openWhenOffered = server && server->Active();
    });
    const auto uninstall = qScopeGuard([] { SetAutosaveRecoveryOffer(nullptr); });
    {
        PasswordPromptAnswer answer(QString("tiger"));
        main->applicationDidFinishLaunching();
    }
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(openWhenOffered) << "offered before the connection opened";
}

// The automatic connections open one after the other: one whose server does not answer leaves the
// next to open.
TEST_F(MainWindow, AnAutomaticConnectionThatCannotConnectLetsTheNextOneOpen)
{
    korvane::test::ClosedPort closed;
    ASSERT_GT(closed.port(), 0);
    saveConnection("down", "scott",
                   {{"autoconnect", 1}, {"port", QString::number(closed.port())}, {"order", 1}});
    saveConnection("KORVANE_DEMO", "scott", {{"autoconnect", 1}, {"order", 2}});
    saveConnection("by hand", "scott", {{"order", 3}});
    auto main = started<KorvaneMain>();
    ASSERT_EQ(TAdmServer::servers().size(), 3);
    ASSERT_EQ(TAdmServer::servers().first()->name(), "down");
    {
        PasswordPromptAnswer answer(QString("tiger"));
        ConfirmationAnswer failures("none");
        main->AutoConnect();
        EXPECT_EQ(answer.asked, 2) << "each automatic connection asks its password";
    }
    EXPECT_FALSE(main->selection().FindServer("down")->Active());
    EXPECT_TRUE(main->selection().FindServer("KORVANE_DEMO")->Active());
    EXPECT_FALSE(main->selection().FindServer("by hand")->Active());
}

// A push saying a schema's query files changed re-reads them and asks the cloud information of each.
TEST_F(MainWindow, APushOfChangedQueryFilesAsksTheCloudInformationOfEachQuery)
{
    saveConnection("KORVANE_DEMO", "scott");
    auto main = started<KorvaneMain>();
    const TAdmServerPtr server = openFirstConnection(*main);
    ASSERT_TRUE(server && server->Active());
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/push-queries";
    server->setSavepath(folder);
    server->setQcxUUIDTmp("conn-1");
    ASSERT_TRUE(QDir().mkpath(folder + "/SCOTT"));
    for (const char *name : {"first", "second"}) {
        QFile file(folder + "/SCOTT/" + name + ".sql");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select 1 from dual");
    }
    CloudInformationRecorder recorder;
    CloudCenter *before = SharedCloudCenter();
    SetCloudCenter(&recorder);
    const auto restore = qScopeGuard([before] { SetCloudCenter(before); });

    KorvaneMain::PushData pushed;
    pushed.affectedObjType = 4;
    pushed.affectedObjFileType = 0;
    pushed.affectedConnId = "conn-1";
    pushed.affectedSchemaName = "SCOTT";
    main->didReceivePushNotificationWithData(&pushed);
    QCoreApplication::processEvents();
    recorder.asked.sort();
    EXPECT_EQ(recorder.asked, QStringList({"first", "second"}));
}

// No client library loads: the window says so in words, and its Set Environments button closes it and
// opens the Preferences on the Environments pane.
TEST_F(MainWindow, SetEnvironmentsOfTheClientLibraryFailureOpensPreferences)
{
    auto main = started<KorvaneMain>();
    QString message, button;
    WhenModal([&](QWidget *modal) {
        auto *window = qobject_cast<OracleLibraryErrorWindow *>(modal);
        ASSERT_TRUE(window);
        message = window->txtError->text();
        button = window->environmentsButton->text();
        QTest::mouseClick(window->environmentsButton, Qt::LeftButton);
    });
    // What the loader shows when no client library file opens (an earlier test of this process may
    // hold the library loaded, so the window is asked for as the loader asks for it).
    ShowOracleLibraryError("libclntsh.so: cannot open shared object file\n");
    EXPECT_EQ(message, Localized("oracleclientnotfound"));
    EXPECT_NE(message, "oracleclientnotfound");
    EXPECT_EQ(button, Localized("setenvironments"));
    EXPECT_NE(button, "setenvironments");
    ::Preferences *preferences = nullptr;
    EXPECT_TRUE(RunEventsUntil(
        [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *open = qobject_cast<::Preferences *>(window); open && open->isVisible())
                    preferences = open;
            return preferences != nullptr;
        },
        5000));
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->currentPaneName(), Localized("environments"));
    preferences->close();
}
