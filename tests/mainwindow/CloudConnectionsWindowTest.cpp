// The main window signed in to a started sync service, with the copies and moves the program gives it:
// a saved connection copied into a new project, dragged onto it, moved there and back, a change made
// there and a project another account shares arriving at Refresh, each seen in the connection tree.

#include "KorvaneMainResourcesLookups.h"
#include "ScreenshotIfAsked.h"
#include "SignedInWindowFixture.h"
#include "app/CloudCenter.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXLogin.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/cloud/QCXConnectionCloudOperations.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "support/CenterSignIn.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/SyncServiceProcess.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVPercentageBarBox.h"
#include "ui/controls/ThinSplitView.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kWindowPassword = "tall ships 12 harbour";

class CloudConnectionsWindow : public SignedInMainWindow
{
protected:
    static void SetUpTestSuite() { StartService("window-cloud-connections"); }
    void SetUp() override
    {
        MainWindow::SetUp();
        StartBesideASavedConnection(kWindowPassword);
    }
    // A fresh window over the saved connection "scott db", copied into a new project P and that copy opened.
    TAdmServerPtr openCopyInANewProject()
    {
        main.reset();
        saveConnection("scott db", "scott");
        main = started<KorvaneMain>();
        main->setConnectionCloudOperations(std::make_shared<QCXConnectionCloudOperations>());
        if (!main->_copyConnectionToNewProjectWithName(server("scott db"), "P"))
            return nullptr;
        const TAdmServerPtr copy = server("scott db", TAdmProject::projects().last()->qcxProjectUUID());
        if (copy) {
            PasswordPromptAnswer answer(QString("tiger"));
            main->OpenConnection(copy.get());
        }
        return copy;
    }
    json ThereIn(const TAdmProjectPtr &project) const
    {
        return Post("/v1/connections/list",
                    {{"proj_id", project->qcxProjectUUID().toStdString()}})["connections"];
    }
    // The context menu of a connection row, as a right click opens it: the first of that name under a
    // heading, or the one under the project row named inProject.
    QMenu *contextMenuOf(const QString &name, const QString &inProject = QString()) const
    {
        ConnectionOutlineView *tree = main->connectionTree();
        tree->expandAll();
        const QAbstractItemModel *model = main->connectionTreeModel();
        QModelIndex row;
        for (int r = 0; r < model->rowCount() && !row.isValid(); ++r)
            for (int c = 0; c < model->rowCount(model->index(r, 0)); ++c) {
                const QModelIndex child = model->index(c, 0, model->index(r, 0));
                if (inProject.isEmpty() && child.data().toString() == name)
                    row = child;
                for (int g = 0; !inProject.isEmpty() && child.data().toString() == inProject &&
                                g < model->rowCount(child);
                     ++g)
                    if (model->index(g, 0, child).data().toString() == name)
                        row = model->index(g, 0, child);
            }
        return row.isValid() ? contextMenuAt(row) : nullptr;
    }
    // The context menu of a row, as a right click on it opens it.
    QMenu *contextMenuAt(const QModelIndex &row) const
    {
        ConnectionOutlineView *tree = main->connectionTree();
        const QPoint at = tree->visualRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &event);
        RunEventsUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; },
                       20000);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    // A right click on the row of that name under a heading, sent through the window as the window
    // system sends it (so a modal window blocks it): whether a menu opened (closed again here).
    bool rightClickOpensAMenu(const QString &name) const
    {
        ConnectionOutlineView *tree = main->connectionTree();
        const QAbstractItemModel *model = main->connectionTreeModel();
        QModelIndex row;
        for (int r = 0; r < model->rowCount() && !row.isValid(); ++r)
            for (int c = 0; c < model->rowCount(model->index(r, 0)); ++c)
                if (model->index(c, 0, model->index(r, 0)).data().toString() == name)
                    row = model->index(c, 0, model->index(r, 0));
        EXPECT_TRUE(row.isValid()) << name.toStdString();
        tree->scrollTo(row);
        QWidget *viewport = tree->viewport();
        EXPECT_TRUE(tree->isVisible());
        const QPoint at = viewport->mapTo(viewport->window(), tree->visualRect(row).center());
        QTest::mouseClick(viewport->window()->windowHandle(), Qt::RightButton, {}, at);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu)
            menu->close();
        return menu != nullptr;
    }
    static QAction *itemTitled(const QMenu *menu, const QString &title)
    {
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->isVisible() && item->text() == title)
                return item;
        return nullptr;
    }
    static QString newProjectTitle() { return Localized("newproject") + QChar(0x2026); }
    // Deletes the connection of that name under the project row as its menu item does, the question
    // answered OK; false when the row has no such item.
    bool removeThroughItsMenu(const QString &name, const QString &inProject)
    {
        QMenu *menu = contextMenuOf(name, inProject);
        QAction *remove = nullptr;
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->isVisible() && item->text().startsWith(Localized("removeconnection")))
                remove = item;
        if (menu)
            menu->close();
        if (!remove)
            return false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == Localized("ok"))
                        b->click();
        });
        answer.start(10);
        remove->trigger();
        return true;
    }
    // "db" moved into a new project Team, and a local connection "local" saved beside it, read again as
    // the program starts; the tree expanded. Null when the move failed.
    TAdmProjectPtr teamHoldingDbBesideALocalConnection()
    {
        if (!main->_moveConnectionToNewProjectWithName(server("db"), "Team"))
            return nullptr;
        const TAdmProjectPtr team = TAdmProject::projects().last();
        SaveDemoConnection("local");
        TAdmServer::servers().clear();
        TAdmServer::loadServerFromPlist();
        main->refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
        main->connectionTree()->expandAll();
        return team;
    }
    // The tree's rows, each indented by its depth, all expanded.
    QStringList treeRows() const
    {
        main->connectionTree()->expandAll();
        QStringList rows;
        const QAbstractItemModel *model = main->connectionTreeModel();
        std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex row = model->index(r, 0, parent);
                rows << QString(depth * 2, u' ') + row.data().toString();
                if (depth < 2)
                    walk(row, depth + 1);
            }
        };
        walk({}, 0);
        return rows;
    }
};

TEST_F(CloudConnectionsWindow, ACopyIntoANewProjectShowsThereAndFollowsChangesAndMovesBack)
{
    ASSERT_TRUE(center->isLogin());
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(server("db"), "P"));
    ASSERT_EQ(TAdmProject::projects().size(), projectsBefore + 1);
    const TAdmProjectPtr project = TAdmProject::projects().last();
    EXPECT_FALSE(project->qcxProjectUUID().isEmpty());
    const TAdmServerPtr copy = server("db", project->qcxProjectUUID());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(server("db")) << "the local one stays";
    ASSERT_EQ(ThereIn(project).size(), 1u);
    EXPECT_EQ(ThereIn(project)[0]["conn_name"], "db");
    QStringList rows = treeRows();
    // The project under the cloud heading with its connection, the local one still under its heading.
    EXPECT_EQ(rows, (QStringList{"Korvane Cloud", "  P", "    db", "My Connections", "  db"}))
        << rows.join('|').toStdString();
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        main->window()->resize(1100, 640);
        main->showHideConnectionTree(true, 0);
        QTest::qWait(50); // the tree's painting
        SaveScreenshotIfAsked(main->window(), "cloud-connection-in-project");
    }

    // Changed there by another member: Refresh brings it here.
    json object = json::parse(copy->qcxSaveJson().toStdString());
    object["connectionname"] = "db";
    object["tns"] = "ELSEWHERE";
    object["conntypeora"] = "TNS";
    ASSERT_EQ(service
                  ->post("/_test/connection", json{{"proj_id", project->qcxProjectUUID().toStdString()},
                                                   {"conn_id", copy->qcxUUID().toStdString()},
                                                   {"json", object.dump()}}
                                                  .dump())
                  .first,
              200);
    main->refresh().syncAndRefreshConnectionTree(nullptr);
    center->operationQueue().waitUntilAllOperationsAreFinished();
    WaitForDispatchedWork(20000);
    RunPostedCalls(); // what the sync posted
    EXPECT_EQ(copy->sqlConnection()->address()->serviceName(), "ELSEWHERE");
    EXPECT_EQ(copy->qcxLastRetrievedHash().toStdString(), ThereIn(project)[0]["hash"]);

    // Moved back to the local list under a name the local list does not hold yet.
    copy->setName("db2");
    copy->setQcxDirtyFlag(true);
    ASSERT_TRUE(main->_moveConnection(copy, nullptr));
    EXPECT_FALSE(copy->qcxSync());
    EXPECT_TRUE(ThereIn(project).empty());
    rows = treeRows();
    EXPECT_EQ(rows, (QStringList{"Korvane Cloud", "  P", "My Connections", "  db", "  db2"}))
        << rows.join('|').toStdString();
}

// The demo connection, saved as the demo set-up saves it (a user name, no cloud user name, no
// password), shared through a project and met on a second computer signed in to the same account.
TEST_F(CloudConnectionsWindow, ASharedConnectionOnASecondComputerHasTheUserNameAndAsksItsPassword)
{
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(server("db"), "P"));
    const QString project = TAdmProject::projects().last()->qcxProjectUUID();
    const json there = ThereIn(TAdmProject::projects().last());
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(json::parse(there[0].value("json", "{}"), nullptr, false).value("username", ""), "demo")
        << "the shared copy carries the user name";
    // The account window counts what the account keeps: the one connection, out of the plan's units.
    QCXLogin account(QCXLoginHost{});
    account.PrepareShow();
    account.show();
    auto *quota = account.findChild<KRVPercentageBarBox *>("m_krvPercentageBox");
    ASSERT_TRUE(quota);
    const QString figures = LocalizedWithArguments("numberofusedunits", {"1", "150"});
    EXPECT_TRUE(RunEventsUntil([&] { return quota->quotaLabel()->text() == figures; }, 30000))
        << quota->quotaLabel()->text().toStdString();
    QStringList legend;
    for (KRVPercentageBarLabel *entry : quota->legendEntries())
        legend << entry->string() + ": " + entry->extraString();
    EXPECT_EQ(legend, (QStringList{Localized("connections") + ": 1 " + Localized("unit"),
                                   Localized("queries") + ": 0 " + Localized("units"),
                                   Localized("models") + ": 0 " + Localized("units"),
                                   Localized("virtualgroups") + ": 0 " + Localized("units")}));
    SaveScreenshotIfAsked(&account, "cloud-account-counted-units");
    account.close();

    // The second computer: nothing of this one's connections, projects or cloud folders.
    main.reset();
    for (const TAdmServerPtr &s : TAdmServer::servers()) {
        TAdmServer::dropOneServerFromPlist(s.get());
        if (s->qcxSync())
            QDir(s->savepath()).removeRecursively();
    }
    TAdmServer::servers().clear();
    TAdmServer::serversRemained().clear();
    while (TAdmProject::projects().size() > projectsBefore)
        TAdmProject::projects().removeLast();
    main = started<KorvaneMain>();
    main->setConnectionCloudOperations(std::make_shared<QCXConnectionCloudOperations>());
    main->refresh().syncAndRefreshConnectionTree(nullptr);
    center->operationQueue().waitUntilAllOperationsAreFinished();
    const TAdmServerPtr shared = server("db", project);
    ASSERT_TRUE(shared) << "the full sync brought it";
    EXPECT_EQ(shared->sqlConnection()->address()->login(), "demo");
    EXPECT_EQ(shared->sqlConnection()->address()->cloudLogin(), "demo");
    EXPECT_TRUE(shared->useCloudUsername) << "\"Sync user name with the cloud\" is ticked and followed";
    EXPECT_TRUE(shared->sqlConnection()->address()->password().isEmpty());
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        main->window()->resize(1100, 640);
        main->showHideConnectionTree(true, 0);
        treeRows();
        QTest::qWait(50); // the tree's painting
        SaveScreenshotIfAsked(main->window(), "cloud-shared-on-second-home");
    }

    PasswordPromptAnswer answer(std::nullopt);
    main->OpenConnection(shared.get());
    EXPECT_EQ(answer.asked, 1) << "no password is kept here: it is asked";
    EXPECT_EQ(answer.label, Localized("enterpasswordfor") + " demo@KORVANE_DEMO:");
    EXPECT_FALSE(shared->Active());
}

// Sign Out needs every cloud connection closed: while one is open the refusal names it, also one
// whose session an object of it connected again after the connection was closed; Close All
// Connections on the cloud heading closes both kinds, and the sign-out goes through.
TEST_F(CloudConnectionsWindow, SignOutAfterCloseAllConnectionsGoesThroughAndARefusalNamesWhatIsOpen)
{
    const TAdmServerPtr copy = openCopyInANewProject();
    ASSERT_TRUE(copy && copy->Active())
        << (copy ? copy->sqlConnection()->getLastErrorMessage().toStdString() : "");
    // Refused, with the connection named.
    const auto refusedNaming = [this](const QString &open) {
        const bool allowed = main->shouldQCXLogout(false);
        QMessageBox *refusal = main->window()->findChild<QMessageBox *>("qcxLogoutRefused");
        const QString text = refusal ? refusal->text() : QString();
        delete refusal;
        return !allowed && text.endsWith(LocalizedWithArguments("cloudconnectionsstillopen", {open}));
    };
    EXPECT_TRUE(refusedNaming("scott db (P)"));

    // Closed, then a reader of one of its objects connects the session again on its own.
    main->CloseConnection(copy.get());
    ASSERT_FALSE(copy->Active());
    ASSERT_TRUE(copy->sqlConnection()->connect())
        << copy->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_TRUE(refusedNaming("scott db (P)")) << "a session connected again counts as open";

    main->connectionTree()->setCurrentIndex(
        ChildNamed(main->connectionTreeModel(), {}, Localized("korvanecloud")));
    main->CloseAllConnection(nullptr);
    EXPECT_FALSE(copy->Active());
    EXPECT_FALSE(copy->sqlConnection()->isConnected());
    EXPECT_TRUE(main->shouldQCXLogout(false)) << "nothing of the cloud is open any more";
}

// The My Connections heading clicked below an open cloud connection's schemas selects no schema: the
// commands and the status line must not take the schema of the connection drawn above the heading; nor
// does that connection's own Other Schemas row.
TEST_F(CloudConnectionsWindow, TheHeadingBelowAnOpenCloudConnectionSelectsNoSchema)
{
    const TAdmServerPtr copy = openCopyInANewProject();
    ASSERT_TRUE(copy && copy->Active())
        << (copy ? copy->sqlConnection()->getLastErrorMessage().toStdString() : "");
    ConnectionOutlineView *tree = main->connectionTree();
    const QModelIndex heading = ChildNamed(main->connectionTreeModel(), {}, Localized("myconnections"));
    ASSERT_TRUE(heading.isValid());
    ASSERT_TRUE(tree->indexAbove(heading).isValid() &&
                main->connectionTreeModel()->parent(tree->indexAbove(heading)).isValid())
        << "the open connection's rows stand right above the heading";
    tree->scrollTo(heading);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(heading).center());
    RunEventsUntil([&] { return tree->currentIndex() == heading; }, 5000);
    EXPECT_TRUE(main->GetSelectedDatabase() == nullptr);
    const QString status = main->statusString();
    EXPECT_TRUE(status.startsWith(QString::number(TAdmServer::servers().size()) + " "))
        << status.toStdString();

    // Nor does the connection's Other Schemas row right above it, drawn below the connection's schema.
    const QModelIndex others = tree->indexAbove(heading);
    ASSERT_EQ(others.data().toString(), Localized("otherschemas"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(others).center());
    RunEventsUntil([&] { return tree->currentIndex() == others; }, 5000);
    EXPECT_TRUE(main->GetSelectedDatabase() == nullptr);
    EXPECT_EQ(main->GetSelectedServer(), copy);
    main->CloseConnection(copy.get());
}

// The window beside the demo connection "db" that opens: the stand-in knows the demo user, and the
// connection's net service name resolves to it.
class CloudConnectionsOnDemo : public CloudConnectionsWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = CloudConnectionsWindow::serverArgs();
        args.insert(args.end(), {"--user", "demo:demo"});
        return args;
    }
    void SetUp() override
    {
        CloudConnectionsWindow::SetUp();
        NameTheDemoServiceAfter(*OracleStandinTest::server);
    }
};

// The saved cloud connections of each account, as the settings file on disk holds them: account id,
// then project id, then the connections by name.
QVariantMap CloudConnectionsInTheSettingsFile()
{
    QVariant doc;
    EXPECT_TRUE(ReadPlistFile(PlistManager::defaultManager().settingsFilePath(), &doc));
    return doc.toMap()
        .value(PreferenceKeyNameByServerType(kServerTypeOracle))
        .toMap()
        .value("cloudprojectservers")
        .toMap();
}

// Sign In With Another Account on the form of a sign-in the service has ended, reached as the user
// reaches it: Refresh on the cloud heading, OK on the expired message (the one message of that failed
// sync). While a cloud connection is open the switch is refused with the switching text and nothing
// changes: the form, the sign-in, the tree, the File menu, the settings file. Once it is closed the
// switch signs the account out, and the account signing in next is given nothing of the first one's.
TEST_F(CloudConnectionsOnDemo, AnotherAccountSignsInOnlyOnceTheCloudConnectionsAreClosed)
{
    ASSERT_EQ(
        service
            ->post("/_test/account", json{{"name", "bo@example.com"}, {"password", kWindowPassword}}.dump())
            .first,
        200);
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(server("db"), "P4"));
    const QString p4 = TAdmProject::projects().last()->qcxProjectUUID();
    const TAdmServerPtr copy = server("db", p4);
    ASSERT_TRUE(copy);
    {
        PasswordPromptAnswer answer(QString("demo"));
        main->OpenConnection(copy.get());
    }
    ASSERT_TRUE(copy->Active()) << copy->sqlConnection()->getLastErrorMessage().toStdString();
    const QString ada = center->uuid();
    ASSERT_EQ(CloudConnectionsInTheSettingsFile().keys(), QStringList{ada});
    const QVariantMap adasBefore = CloudConnectionsInTheSettingsFile().value(ada).toMap();
    ASSERT_TRUE(adasBefore.value(p4).toMap().contains("db"));
    const auto accountItem = [this]() -> QString {
        for (QAction *item : ResourcesFileMenu(main->resources())->actions())
            if (item->text().contains(Localized("viewmyaccount")))
                return item->text();
        return {};
    };
    ASSERT_TRUE(accountItem().contains("ada@example.com"));
    ASSERT_EQ(service->post("/_test/expire", R"({"name": "ada@example.com"})").first, 200);

    // The user: every sheet of the main window noted and answered, OK on the expired message; on the
    // account window, Sign In With Another Account, then the refusal answered and the window closed,
    // or, when the switch goes, the second account's id and password typed and Sign In clicked.
    QStringList sheets, refusals;
    QString idBehindRefusal, idAfterSwitch = "unseen";
    bool idEnabledBehindRefusal = true, idEnabledAfterSwitch = false, switched = false;
    enum class Step { Switch, Answer, Done } step = Step::Switch;
    const auto click = [](QAbstractButton *button) {
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    };
    const auto openAccountWindow = []() -> QCXLogin * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *login = qobject_cast<QCXLogin *>(window); login && login->isVisible())
                return login;
        return nullptr;
    };
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QCXLogin *login = openAccountWindow();
        // Wherever a sheet stands: the refusal goes on the active window, the account one or the main.
        for (QWidget *w : QApplication::allWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            if (box->objectName() == "qcxLogoutRefused" && login) {
                auto *id = login->findChild<QLineEdit *>("m_signInEmailTextField");
                refusals << box->text();
                idBehindRefusal = id->text();
                idEnabledBehindRefusal = id->isEnabled();
                step = Step::Done;
                QTimer::singleShot(0, box, [box, login] {
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                    login->reject();
                });
                continue;
            }
            sheets << box->objectName();
            if (box->objectName() == "qcxLoginExpired")
                click(box->button(QMessageBox::Ok));
            else
                QTimer::singleShot(0, box, [box] { box->done(0); });
        }
        if (!login || step == Step::Done)
            return;
        auto *id = login->findChild<QLineEdit *>("m_signInEmailTextField");
        if (step == Step::Switch) {
            auto *another = login->findChild<QPushButton *>("m_signInAnotherAccount");
            if (another->isVisible()) {
                step = Step::Answer;
                click(another);
            }
        } else if (!QCXCenter::defaultCenter()->isLogin()) {
            switched = true;
            idAfterSwitch = id->text();
            idEnabledAfterSwitch = id->isEnabled();
            step = Step::Done;
            QTest::keyClicks(id, "bo@example.com");
            QTest::keyClicks(login->findChild<QLineEdit *>("m_signInPasswordTextField"), kWindowPassword);
            click(login->findChild<QPushButton *>("m_signInButton"));
        }
    });
    user.start(10);
    const auto waitForTheWindowAndSync = [&] {
        EXPECT_TRUE(RunEventsUntil([&] { return step == Step::Done && !openAccountWindow(); }, 60000));
        center->operationQueue().waitUntilAllOperationsAreFinished();
        center->priorityOperationQueue().waitUntilAllOperationsAreFinished();
        WaitForDispatchedWork(20000);
        RunPostedCalls(); // what the sync posted
    };

    // Refused while P4's connection is open.
    QMenu *heading = contextMenuAt(ChildNamed(main->connectionTreeModel(), {}, Localized("korvanecloud")));
    QAction *refresh = itemTitled(heading, Localized("refresh"));
    ASSERT_TRUE(refresh);
    heading->close();
    refresh->trigger();
    waitForTheWindowAndSync();
    EXPECT_EQ(sheets.join(',').toStdString(), "qcxLoginExpired") << "the failed sync is told once";
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals.first().startsWith(Localized("syncsigninanotheraccounterror")))
        << refusals.first().toStdString();
    EXPECT_TRUE(refusals.first().endsWith(LocalizedWithArguments("cloudconnectionsstillopen", {"db (P4)"})))
        << refusals.first().toStdString();
    EXPECT_EQ(idBehindRefusal, "ada@example.com") << "the form keeps the expired account";
    EXPECT_FALSE(idEnabledBehindRefusal);
    EXPECT_TRUE(center->isLogin() && center->isLoginExpired()) << "nothing signed out or in";
    EXPECT_EQ(center->uuid(), ada);
    EXPECT_TRUE(copy->Active());
    EXPECT_EQ(server("db", p4), copy);
    EXPECT_TRUE(treeRows().contains("  P4")) << treeRows().join('|').toStdString();
    EXPECT_TRUE(accountItem().contains("ada@example.com")) << accountItem().toStdString();
    const QVariantMap kept = CloudConnectionsInTheSettingsFile();
    EXPECT_EQ(kept.keys(), QStringList{ada}) << "no entries under another account";
    EXPECT_EQ(kept.value(ada).toMap().keys(), adasBefore.keys());
    EXPECT_TRUE(kept.value(ada).toMap().value(p4).toMap().contains("db"));

    // Refresh again on the sign-in already ended: no expired message comes this time, so the failed
    // sync's own sheet tells it, once.
    sheets.clear();
    heading = contextMenuAt(ChildNamed(main->connectionTreeModel(), {}, Localized("korvanecloud")));
    refresh = itemTitled(heading, Localized("refresh"));
    ASSERT_TRUE(refresh);
    heading->close();
    refresh->trigger();
    waitForTheWindowAndSync();
    EXPECT_TRUE(RunEventsUntil([&] { return !sheets.isEmpty(); }, 10000));
    WaitForDispatchedWork(20000);
    RunPostedCalls(); // a second sheet would be told by now
    EXPECT_EQ(sheets.join(',').toStdString(), "QCXFailure");

    // Closed, the switch signs out, and the second account signs in with nothing of the first's.
    main->CloseConnection(copy.get());
    ASSERT_FALSE(copy->Active());
    sheets.clear();
    step = Step::Switch;
    QAction *account = nullptr;
    for (QAction *item : ResourcesFileMenu(main->resources())->actions())
        if (item->objectName() == "qcxAccountItem")
            account = item;
    ASSERT_TRUE(account);
    QTimer::singleShot(0, account, &QAction::trigger);
    waitForTheWindowAndSync();
    user.stop();
    EXPECT_TRUE(switched);
    EXPECT_EQ(refusals.size(), 1) << "no second refusal";
    EXPECT_EQ(idAfterSwitch, QString()) << "the id is free for another account";
    EXPECT_TRUE(idEnabledAfterSwitch);
    EXPECT_TRUE(sheets.isEmpty()) << sheets.join(',').toStdString();
    ASSERT_TRUE(center->isLogin() && !center->isLoginExpired());
    const QString bo = center->uuid();
    EXPECT_NE(bo, ada);
    EXPECT_FALSE(server("db", p4));
    for (const TAdmServerPtr &s : TAdmServer::servers())
        EXPECT_FALSE(s->qcxSync()) << s->name().toStdString();
    EXPECT_FALSE(treeRows().contains("  P4")) << treeRows().join('|').toStdString();
    EXPECT_TRUE(accountItem().contains("bo@example.com")) << accountItem().toStdString();
    const QVariantMap stored = CloudConnectionsInTheSettingsFile();
    EXPECT_FALSE(stored.contains(ada)) << "the first account's entries went with its sign-out";
    EXPECT_FALSE(stored.value(bo).toMap().contains(p4)) << "nothing of P4 under the second account";

    // Sign Out goes through: nothing of the cloud is open.
    main->qcxMenuItem()->trigger();
    EXPECT_FALSE(center->isLogin());
    EXPECT_FALSE(main->window()->findChild<QMessageBox *>("qcxLogoutRefused"));
}

// Renamed in the tree as the user does it: the name goes to the service at once; an upload that does
// not go through keeps the old name in the tree, in the saved settings and there, and says so.
TEST_F(CloudConnectionsWindow, ARenameInTheTreeIsUploadedAtOnceAndAFailedUploadKeepsTheOldName)
{
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(server("db"), "P"));
    const TAdmProjectPtr project = TAdmProject::projects().last();
    const QString projectId = project->qcxProjectUUID();
    const TAdmServerPtr copy = server("db", projectId);
    ASSERT_TRUE(copy);
    ASSERT_EQ(ThereIn(project).size(), 1u);
    const std::string cloudId = ThereIn(project)[0]["conn_id"];
    const auto renameInTree = [&](const QString &name) {
        main->connectionTree()->expandAll();
        main->selection().selectServerWithName(copy->name(), projectId);
        ASSERT_EQ(main->GetSelectedServer(), copy);
        main->RenameConnection(nullptr);
        QPointer<QLineEdit> editor = main->connectionTree()->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor) << "its name is being edited";
        editor->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The tree takes the text once the editor closes, which runs the upload.
        ASSERT_TRUE(RunEventsUntil([&editor] { return editor.isNull(); }, 30000))
            << "waited for the editor to close";
    };
    const auto saved = [&](const QString &name) {
        PlistManager::defaultManager().loadPlistSetting(true); // what the file holds
        return GetServerFromAllServers(name, true,
                                       GetAllServersSettingsByServerTypeAndUUID(3, center->uuid()), projectId)
            .isValid();
    };

    // The service fails the upload, drops the line mid-way, or is under maintenance.
    for (const json &fault : {json{{"status", 500}}, json{{"drop", true}}, json{{"maintenance", true}}}) {
        SCOPED_TRACE(fault.dump());
        json set = fault;
        set["path"] = "/v1/connections/upload";
        ASSERT_EQ(service->post("/_test/fault", set.dump()).first, 200);
        ConfirmationAnswer answers("none");
        renameInTree("db2");
        ASSERT_EQ(service->post("/_test/fault", json{{"path", "/v1/connections/upload"}}.dump()).first, 200);
        EXPECT_TRUE(answers.alerts.contains(Localized("failedtosaveserver")))
            << answers.alerts.join('|').toStdString();
        EXPECT_EQ(copy->name(), "db");
        EXPECT_EQ(main->connectionTree()->currentIndex().data().toString(), "db");
        EXPECT_TRUE(saved("db"));
        EXPECT_FALSE(saved("db2"));
        EXPECT_EQ(ThereIn(project)[0]["conn_name"], "db");
    }
    {
        SCOPED_TRACE("the upload goes");
        ConfirmationAnswer answers("none");
        renameInTree("db2");
        EXPECT_EQ(copy->name(), "db2");
        EXPECT_TRUE(answers.alerts.isEmpty()) << answers.alerts.join('|').toStdString();
        EXPECT_TRUE(saved("db2"));
        EXPECT_FALSE(saved("db"));
        const json there = ThereIn(project);
        ASSERT_EQ(there.size(), 1u);
        EXPECT_EQ(there[0]["conn_name"], "db2");
        EXPECT_EQ(there[0]["conn_id"], cloudId) << "the same connection changed, not a new one";
        EXPECT_FALSE(copy->qcxDirtyFlag()) << "nothing left for the next sync";
    }
}

// A search of the tree ended, a project comes back as it was before, expanded or collapsed, and opens
// around its connection when that was chosen during the search.
TEST_F(CloudConnectionsWindow, AProjectComesBackFromASearchAsItWasBefore)
{
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(server("db"), "P"));
    const TAdmProjectPtr project = TAdmProject::projects().last();
    const TAdmServerPtr copy = server("db", project->qcxProjectUUID());
    ASSERT_TRUE(copy);
    ColorOutlineView *tree = main->connectionTree();
    const auto rowOf = [this](const TAdmObjectPtr &object) {
        return main->treeIndexOf(ConnectionTreeItem::forObject(object));
    };
    const struct
    {
        const char *what;
        bool expanded, selected;
    } cases[] = {{"expanded", true, false},
                 {"collapsed", false, false},
                 {"its connection chosen meanwhile", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tree->expand(rowOf(project).parent());
        tree->setExpanded(rowOf(project), c.expanded);
        ASSERT_EQ(project->expandedInConnectionTree, c.expanded);
        tree->selectionModel()->clearSelection();
        main->treeSearch()->searchConnectionTree("d");
        if (c.selected) {
            ASSERT_TRUE(tree->isExpanded(rowOf(project))) << "the search shows every project's connections";
            tree->setCurrentIndex(rowOf(copy));
            QCoreApplication::processEvents();
        }
        main->treeSearch()->searchConnectionTree("");
        EXPECT_EQ(tree->isExpanded(rowOf(project)), c.expanded || c.selected);
        EXPECT_EQ(tree->selectionModel()->isSelected(rowOf(copy)), c.selected);
    }
}

TEST_F(CloudConnectionsWindow, ADropOntoAProjectCopiesTheConnectionIntoIt)
{
    const TAdmProjectPtr team = teamHoldingDbBesideALocalConnection();
    ASSERT_TRUE(team);
    EXPECT_TRUE(server("db", team->qcxProjectUUID())) << "moved, not copied";
    EXPECT_FALSE(server("db"));
    ConnectionTreeDragDrop *dd = main->dragAndDrop();
    ASSERT_TRUE(dd);
    const TAdmServerPtr local = server("local");
    ASSERT_TRUE(local);
    std::unique_ptr<QMimeData> data(
        dd->writeItems(main->connectionTree(), {main->treeIndexOf(ConnectionTreeItem::forObject(local))}));
    const QModelIndex target = main->treeIndexOf(ConnectionTreeItem::forObject(team));
    ASSERT_TRUE(target.isValid());
    EXPECT_TRUE(dd->acceptDrop(main->connectionTree(), data.get(), target, -1, {}));
    EXPECT_TRUE(server("local", team->qcxProjectUUID()));
    EXPECT_EQ(ThereIn(team).size(), 2u);
    EXPECT_EQ(treeRows(),
              (QStringList{"Korvane Cloud", "  Team", "    db", "    local", "My Connections", "  local"}));
}

// The service fails the upload of a dropped connection while the network is up: the window says the
// connection was not saved, and neither the project nor the service holds a copy.
TEST_F(CloudConnectionsWindow, ADropOntoAProjectTheServiceFailsSaysSoAndCopiesNothing)
{
    const TAdmProjectPtr team = teamHoldingDbBesideALocalConnection();
    ASSERT_TRUE(team);
    ConnectionTreeDragDrop *dd = main->dragAndDrop();
    ASSERT_TRUE(dd);
    const TAdmServerPtr local = server("local");
    ASSERT_TRUE(local);
    // The service fails the upload, or drops the line mid-way.
    for (const json &fault : {json{{"status", 500}}, json{{"drop", true}}}) {
        SCOPED_TRACE(fault.dump());
        json set = fault;
        set["path"] = "/v1/connections/upload";
        ASSERT_EQ(service->post("/_test/fault", set.dump()).first, 200);
        ConfirmationAnswer answers("none");
        std::unique_ptr<QMimeData> data(dd->writeItems(
            main->connectionTree(), {main->treeIndexOf(ConnectionTreeItem::forObject(local))}));
        const QModelIndex target = main->treeIndexOf(ConnectionTreeItem::forObject(team));
        ASSERT_TRUE(target.isValid());
        EXPECT_FALSE(dd->acceptDrop(main->connectionTree(), data.get(), target, -1, {}));
        ASSERT_EQ(service->post("/_test/fault", json{{"path", "/v1/connections/upload"}}.dump()).first, 200);
        // Told once, as a sheet naming the connection with the service's reason.
        const QStringList told = TakeShownSheets("QCXFailure", 1);
        ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
        EXPECT_TRUE(told.first().startsWith(Localized("failedtosaveserver") + "|local\n"))
            << told.first().toStdString();
        EXPECT_TRUE(answers.alerts.isEmpty()) << answers.alerts.join('|').toStdString();
        EXPECT_FALSE(server("local", team->qcxProjectUUID()));
        EXPECT_EQ(ThereIn(team).size(), 1u);
        EXPECT_EQ(treeRows(),
                  (QStringList{"Korvane Cloud", "  Team", "    db", "My Connections", "  local"}));
    }
}

TEST_F(CloudConnectionsWindow, RemovingACloudConnectionRemovesItThereOnlineAndAtTheNextRefreshOffline)
{
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(server("db"), "P"));
    const TAdmProjectPtr project = TAdmProject::projects().last();
    const auto remove = [this](const TAdmServerPtr &connection) {
        ASSERT_TRUE(removeThroughItsMenu(connection->name(), "P"));
    };
    const TAdmServerPtr copy = server("db", project->qcxProjectUUID());
    ASSERT_TRUE(copy);
    remove(copy);
    EXPECT_FALSE(server("db", project->qcxProjectUUID()));
    EXPECT_TRUE(server("db")) << "the local one of the same name stays";
    EXPECT_TRUE(ThereIn(project).empty());

    // Offline: gone here at once, listed as deleted, and deleted there at the next Refresh online.
    ASSERT_TRUE(main->_copyConnection(server("db"), project));
    const TAdmServerPtr second = server("db", project->qcxProjectUUID());
    ASSERT_TRUE(second);
    ASSERT_EQ(ThereIn(project).size(), 1u);
    bool online = false;
    center->setNetworkProbe([&online] { return online; });
    remove(second);
    EXPECT_FALSE(server("db", project->qcxProjectUUID()));
    EXPECT_EQ(TAdmServer::deletedServers(), TAdmServerList{second});
    EXPECT_EQ(ThereIn(project).size(), 1u);
    online = true;
    main->refresh().syncAndRefreshConnectionTree(nullptr);
    center->operationQueue().waitUntilAllOperationsAreFinished();
    center->setNetworkProbe({});
    EXPECT_TRUE(ThereIn(project).empty());
    EXPECT_TRUE(TAdmServer::deletedServers().isEmpty());
    EXPECT_TRUE(server("db"));
}

// What the full sync tells a registered delegate and its closing notification.
class FullSyncRecorder : public QObject, public QCXCenterQCXBigSyncDelegate
{
public:
    explicit FullSyncRecorder(QCXCenter *center) : m_center(center)
    {
        center->addQCXBigSyncDelegate(this);
        NotificationCenter::defaultCenter().addObserver(QCXWillBigSyncNotification, this,
                                                        [this](const Notification &) { ++willPosted; });
        NotificationCenter::defaultCenter().addObserver(
            QCXDidBigSyncNotification, this, [this](const Notification &n) {
                posted.push_back(n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt());
            });
    }
    ~FullSyncRecorder() override { m_center->removeQCXBigSyncDelegate(this); }
    void willPerformBigSyncWithCenter(QCXCenter *) override { ++will; }
    void didPerformBigSyncWithCenter(QCXCenter *, bool success) override { told.push_back(success); }
    int will = 0, willPosted = 0;
    std::vector<bool> told;
    std::vector<int> posted;

private:
    QCXCenter *m_center;
};

TEST_F(CloudConnectionsWindow,
       AProjectAnotherAccountSharesArrivesAtRefreshWithItsConnectionsAndLeavesWithThem)
{
    const json bo = json::parse(
        service
            ->post("/_test/account", json{{"name", "bo@example.com"}, {"password", kWindowPassword}}.dump())
            .second);
    const auto share = [&](const json &members, const std::string &name, const std::string &id = {}) {
        json body{{"owner", "bo@example.com"}, {"proj_name", name}, {"members", members}};
        if (!id.empty())
            body["proj_id"] = id;
        const auto [status, answer] = service->post("/_test/project", body.dump());
        EXPECT_EQ(status, 200) << answer;
        return json::parse(answer, nullptr, false).value("proj_id", std::string());
    };
    const std::string id = share({{"ada@example.com", "member"}}, "Team");
    json object = json::parse(server("db")->qcxSaveJson().toStdString());
    object["connectionname"] = "shared";
    const json uploaded = json::parse(service
                                          ->post("/v1/connections/upload", json{{"ticket", bo["ticket"]},
                                                                                {"proj_id", id},
                                                                                {"conn_id", ""},
                                                                                {"conn_name", "shared"},
                                                                                {"conn_type", "ORA"},
                                                                                {"json", object.dump()},
                                                                                {"base_hash", ""}}
                                                                               .dump())
                                          .second);
    ASSERT_TRUE(uploaded.contains("conn_id")) << uploaded.dump();

    const auto refresh = [this] {
        main->refresh().syncAndRefreshConnectionTree(nullptr);
        center->operationQueue().waitUntilAllOperationsAreFinished();
        WaitForDispatchedWork(20000);
        RunPostedCalls(); // what the sync posted
    };
    const auto team = [&id] {
        for (const TAdmProjectPtr &p : TAdmProject::projects())
            if (p->qcxProjectUUID().toStdString() == id)
                return p;
        return TAdmProjectPtr();
    };
    refresh();
    ASSERT_TRUE(team());
    EXPECT_EQ(team()->name(), "Team");
    EXPECT_EQ(team()->qcxRole(), "member");
    EXPECT_EQ(team()->qcxProjectMembersCount(), 2);
    EXPECT_EQ(team()->qcxOwnerKorvaneID(), "bo@example.com");
    EXPECT_TRUE(server("shared", QString::fromStdString(id)));
    EXPECT_EQ(treeRows(), (QStringList{"Korvane Cloud", "  Team (bo@example.com)", "    shared",
                                       "My Connections", "  db"}))
        << treeRows().join('|').toStdString();
    // The owner's id is drawn light grey after the project's name in the text's own colour.
    {
        QTreeView *tree = main->connectionTree();
        const QModelIndex row = tree->model()->index(0, 0, tree->model()->index(0, 0));
        ASSERT_EQ(row.data().toString(), "Team (bo@example.com)");
        tree->clearSelection();
        tree->setCurrentIndex(QModelIndex());
        const QRect cell = tree->visualRect(row);
        const QImage picture = tree->viewport()->grab(cell).toImage();
        const QFontMetrics metrics = tree->fontMetrics();
        // The darkest pixel of a run of columns: the text's colour where its strokes are whole.
        const auto darkest = [&](int from, int to) {
            int value = 255;
            for (int x = std::max(0, from); x < std::min(picture.width(), to); ++x)
                for (int y = 0; y < picture.height(); ++y)
                    value = std::min(value, qGray(picture.pixel(x, y)));
            return value;
        };
        // The text ends at the last column drawn on; the owner's id (shortened in a narrow tree) is the
        // end of it, the name before it.
        int textEnd = picture.width();
        while (textEnd > 0 && darkest(textEnd - 1, textEnd) > 235)
            --textEnd;
        const int ownerStart = textEnd - metrics.horizontalAdvance("@exam");
        ASSERT_GT(ownerStart, metrics.horizontalAdvance("Team")) << "the text is in sight";
        EXPECT_LT(darkest(0, ownerStart - metrics.horizontalAdvance("(bo")), 100)
            << "the name in the text's colour";
        EXPECT_GE(darkest(ownerStart, textEnd), qGray(QColor(Qt::lightGray).rgb()) - 8)
            << "the owner's id in light grey";
        SaveScreenshotIfAsked(main->window(), "cloud-project-owner");
    }
    // Kept for the next start.
    QList<TAdmProjectPtr> saved;
    TAdmProject::loadProjectsFromPlist(&saved);
    EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&id](const TAdmProjectPtr &p) {
        return p->qcxProjectUUID().toStdString() == id && p->name() == "Team";
    }));

    // Renamed there, and a second member joins: Refresh follows; a second Refresh adds nothing.
    ASSERT_EQ(service->post("/_test/account", json{{"name", "cy@example.com"}}.dump()).first, 200);
    share({{"ada@example.com", "member"}, {"cy@example.com", "admin"}}, "Crew", id);
    refresh();
    refresh();
    ASSERT_TRUE(team());
    EXPECT_EQ(team()->name(), "Crew");
    EXPECT_EQ(team()->qcxProjectMembersCount(), 3);
    EXPECT_EQ(
        std::count_if(TAdmProject::projects().begin(), TAdmProject::projects().end(),
                      [&id](const TAdmProjectPtr &p) { return p->qcxProjectUUID().toStdString() == id; }),
        1);
    EXPECT_EQ(treeRows(), (QStringList{"Korvane Cloud", "  Crew (bo@example.com)", "    shared",
                                       "My Connections", "  db"}));

    // The user is taken out: the project and its connection go at the next Refresh, the local one stays,
    // and a project of the user's own that was never sent stays too.
    const TAdmProjectPtr draft = center->draftOwnedProject("Unsent");
    TAdmProject::projects().append(draft);
    share(json::object(), "Crew", id);
    refresh();
    EXPECT_FALSE(team());
    EXPECT_FALSE(server("shared", QString::fromStdString(id)));
    EXPECT_TRUE(server("db"));
    EXPECT_TRUE(TAdmProject::projects().contains(draft));
    EXPECT_EQ(treeRows(), (QStringList{"Korvane Cloud", "  Unsent", "My Connections", "  db"}))
        << treeRows().join('|').toStdString();
}

// Another member (bo, through the service as his client speaks to it) shares a project with the
// window's user and changes it: the tree follows each change by push, with no Refresh.
TEST_F(CloudConnectionsWindow, ChangesAnotherMemberMakesReachTheTreeWithoutRefresh)
{
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return qcx_push_listener_running(center->korvaneSyncData()) != 0; }, 5000))
        << "the window's sign-in listens for pushed changes";
    const std::string bo =
        json::parse(service
                        ->post("/_test/account",
                               json{{"name", "bo@example.com"}, {"password", kWindowPassword}}.dump())
                        .second)
            .value("ticket", "");
    const auto share = [&](const std::string &name, const std::string &id = {},
                           const json &members = {{"ada@example.com", "member"}}) {
        json body{{"owner", "bo@example.com"}, {"proj_name", name}, {"members", members}};
        if (!id.empty())
            body["proj_id"] = id;
        return json::parse(service->post("/_test/project", body.dump()).second)
            .value("proj_id", std::string());
    };
    const auto upload = [&](const std::string &project, const std::string &name, const std::string &id,
                            const std::string &baseHash) {
        json object = json::parse(server("db")->qcxSaveJson().toStdString());
        object["connectionname"] = name;
        return json::parse(service
                               ->post("/v1/connections/upload", json{{"ticket", bo},
                                                                     {"proj_id", project},
                                                                     {"conn_id", id},
                                                                     {"conn_name", name},
                                                                     {"conn_type", "ORA"},
                                                                     {"json", object.dump()},
                                                                     {"base_hash", baseHash}}
                                                                    .dump())
                               .second);
    };
    const auto treeShows = [this](const QStringList &rows) {
        return QTest::qWaitFor([&] { return treeRows() == rows; }, 10000);
    };

    const std::string id = share("Team");
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(treeShows({"Korvane Cloud", "  Team (bo@example.com)", "My Connections", "  db"}))
        << "taken into the project: " << treeRows().join('|').toStdString();
    const json added = upload(id, "shared", "", "");
    ASSERT_TRUE(added.contains("conn_id")) << added.dump();
    EXPECT_TRUE(
        treeShows({"Korvane Cloud", "  Team (bo@example.com)", "    shared", "My Connections", "  db"}))
        << "a connection added: " << treeRows().join('|').toStdString();
    ASSERT_TRUE(upload(id, "renamed", added["conn_id"], added["hash"]).contains("hash"));
    EXPECT_TRUE(
        treeShows({"Korvane Cloud", "  Team (bo@example.com)", "    renamed", "My Connections", "  db"}))
        << "the connection renamed: " << treeRows().join('|').toStdString();
    share("Crew", id);
    EXPECT_TRUE(
        treeShows({"Korvane Cloud", "  Crew (bo@example.com)", "    renamed", "My Connections", "  db"}))
        << "the project renamed: " << treeRows().join('|').toStdString();
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        main->window()->resize(1100, 640);
        main->showHideConnectionTree(true, 0);
        QTest::qWait(50); // the tree's painting
        SaveScreenshotIfAsked(main->window(), "cloud-pushed-changes");
    }
    // What the pushes brought is kept for the next start, once their handling is over.
    bool handled = false;
    center->operationQueue().addOperation([&handled] { handled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&handled] { return handled; }, 10000));
    QList<TAdmProjectPtr> saved;
    TAdmProject::loadProjectsFromPlist(&saved);
    EXPECT_TRUE(
        std::any_of(saved.begin(), saved.end(), [](const TAdmProjectPtr &p) { return p->name() == "Crew"; }));

    // Taken out of the project: it leaves the tree with its connection, the local one stays.
    share("Crew", id, json::object());
    EXPECT_TRUE(treeShows({"Korvane Cloud", "My Connections", "  db"}))
        << "taken out: " << treeRows().join('|').toStdString();
    EXPECT_FALSE(server("renamed", QString::fromStdString(id)));
}

TEST_F(CloudConnectionsWindow, RefreshTellsHowTheFullSyncEnded)
{
    // A project of the user's own, so that the connection sync has a list to ask for.
    ASSERT_EQ(
        service
            ->post(
                "/_test/project",
                json{{"owner", "ada@example.com"}, {"proj_name", "Own"}, {"members", json::object()}}.dump())
            .first,
        200);
    const auto projectListsAsked = [] {
        int n = 0;
        // Kept: the loop must not walk a list whose parsed text is already gone.
        const json seen = json::parse(service->post("/_test/requests", "{}").second);
        for (const json &r : seen["requests"])
            n += r["path"] == "/v1/projects/list";
        return n;
    };
    struct Case
    {
        const char *what;
        bool online;
        json fault;
        bool success;
        int result;
        bool maintenance;
    };
    const Case cases[] = {
        {"offline: nothing asked, done", false, json(), true, 0, false},
        {"the connection list fails",
         true,
         {{"path", "/v1/connections/list"}, {"status", 500}},
         false,
         1,
         false},
        {"under maintenance", true, {{"path", "/v1/projects/list"}, {"maintenance", true}}, false, 7, true},
        {"all well", true, json(), true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault.is_object()) {
            ASSERT_EQ(service->post("/_test/fault", c.fault.dump()).first, 200);
        }
        center->setNetworkProbe([online = c.online] { return online; });
        const int asked = projectListsAsked();
        FullSyncRecorder recorder(center);
        main->refresh().syncAndRefreshConnectionTree(nullptr);
        center->operationQueue().waitUntilAllOperationsAreFinished();
        WaitForDispatchedWork(20000);
        RunPostedCalls(); // what the sync posted
        center->setNetworkProbe({});
        if (c.fault.is_object()) {
            ASSERT_EQ(service->post("/_test/fault", json{{"path", c.fault["path"]}}.dump()).first, 200);
        }
        EXPECT_EQ(recorder.will, 1);
        EXPECT_EQ(recorder.willPosted, 1);
        EXPECT_EQ(recorder.told, std::vector<bool>{c.success});
        EXPECT_EQ(recorder.posted, std::vector<int>{c.result});
        EXPECT_EQ(center->isUnderMaintenance(), c.maintenance);
        if (!c.online) {
            EXPECT_EQ(projectListsAsked(), asked);
        }
    }
}

} // namespace

namespace {

// The user's road: the connection's context menu in the tree, Copy To, New Project, a name typed in
// the box. The menu is prepared afresh each time it opens; its Copy To and Move To items must be
// there every time, not only the first.
TEST_F(CloudConnectionsWindow, TheConnectionsMenuOffersCopyAndMoveToEveryTimeAndCopiesIntoANewProject)
{
    const QString newProject = newProjectTitle();
    for (int opening = 1; opening <= 3; ++opening) {
        QMenu *menu = contextMenuOf("db");
        ASSERT_TRUE(menu) << opening;
        for (const char *key : {"copytoproject", "movetoproject"}) {
            QAction *holder = itemTitled(menu, Localized(key));
            ASSERT_TRUE(holder && holder->menu()) << key << " at opening " << opening;
            EXPECT_TRUE(itemTitled(holder->menu(), newProject)) << key << " at opening " << opening;
        }
        if (opening < 3) {
            menu->close();
            QCoreApplication::processEvents(); // what the last preparation let go is gone now
            continue;
        }
        PasswordPromptAnswer name(QStringLiteral("P"), "getinfofield");
        QAction *copyToNew = itemTitled(itemTitled(menu, Localized("copytoproject"))->menu(), newProject);
        menu->close();
        copyToNew->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(TAdmProject::projects().size(), projectsBefore + 1, 10000);
        EXPECT_EQ(name.asked, 1);
    }
    const TAdmProjectPtr project = TAdmProject::projects().last();
    EXPECT_EQ(project->name(), "P");
    ASSERT_TRUE(server("db", project->qcxProjectUUID()));
    EXPECT_EQ(ThereIn(project).size(), 1u);
    const QStringList rows = treeRows();
    EXPECT_EQ(rows, (QStringList{"Korvane Cloud", "  P", "    db", "My Connections", "  db"}))
        << rows.join('|').toStdString();
}

// Move To, New Project… while the service fails the new project or drops the line: the window says the
// service's reason, and the connection stays where it was with no project made.
TEST_F(CloudConnectionsWindow, AMoveIntoANewProjectTheServiceFailsIsSaidAndTheConnectionStays)
{
    const std::string path = "/v1/projects/create";
    const auto createsSeen = [&] { return RequestsSeen(path); };
    for (const json &fault : {json{{"status", 500}}, json{{"drop", true}}}) {
        SCOPED_TRACE(fault.dump());
        json set = fault;
        set["path"] = path;
        ASSERT_EQ(service->post("/_test/fault", set.dump()).first, 200);
        const int before = createsSeen();
        QStringList said; // the boxes other than the move's question, by their informative texts
        {
            ConfirmationAnswer confirm("rusuremoveconn");
            PasswordPromptAnswer name(QStringLiteral("P"), "getinfofield");
            QMenu *menu = contextMenuOf("db");
            ASSERT_TRUE(menu);
            QAction *moveTo = itemTitled(menu, Localized("movetoproject"));
            QAction *moveToNew = moveTo ? itemTitled(moveTo->menu(), newProjectTitle()) : nullptr;
            ASSERT_TRUE(moveToNew);
            menu->close();
            moveToNew->trigger();
            RunEventsUntil([&] { return !confirm.alerts.isEmpty(); }, 10000);
            EXPECT_EQ(confirm.confirmations.size(), 1);
            EXPECT_EQ(name.asked, 1);
            said = confirm.alerts;
        }
        ASSERT_EQ(service->post("/_test/fault", json{{"path", path}}.dump()).first, 200);
        EXPECT_GT(createsSeen(), before) << "the fault struck the project's creation";
        ASSERT_EQ(said.size(), 1) << "the failure is said once";
        EXPECT_TRUE(said.first().startsWith("db\n")) << said.first().toStdString();
        EXPECT_GT(said.first().size(), 3) << "with the service's reason";
        EXPECT_EQ(TAdmProject::projects().size(), projectsBefore);
        ASSERT_TRUE(server("db"));
        EXPECT_FALSE(server("db")->qcxSync());
        const QStringList rows = treeRows();
        EXPECT_EQ(rows, (QStringList{"Korvane Cloud", "My Connections", "  db"}))
            << rows.join('|').toStdString();
    }
}

// Move To, My Connections on a cloud connection whose name a local connection holds: the window says the
// name is taken, as Copy To does, and the connection stays in its project and there.
TEST_F(CloudConnectionsWindow, AMoveToMyConnectionsUnderATakenNameSaysSoAndTheConnectionStays)
{
    const TAdmProjectPtr team = teamHoldingDbBesideALocalConnection();
    ASSERT_TRUE(team);
    SaveDemoConnection("db");
    TAdmServer::servers().clear();
    TAdmServer::loadServerFromPlist();
    main->refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    ASSERT_TRUE(server("db")) << "the local one";
    ASSERT_TRUE(server("db", team->qcxProjectUUID()));

    QStringList boxes; // every box but the move's question, by its name and text
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box->objectName() == "rusuremoveconn") {
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized("ok"))
                    button->click();
            return;
        }
        boxes << box->objectName() + ": " + box->text();
        box->done(0);
    });
    answer.start(10);
    QMenu *menu = contextMenuOf("db", "Team");
    ASSERT_TRUE(menu);
    QAction *moveTo = itemTitled(menu, Localized("movetoproject"));
    QAction *toLocal = moveTo ? itemTitled(moveTo->menu(), Localized("myconnections")) : nullptr;
    ASSERT_TRUE(toLocal);
    menu->close();
    toLocal->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return !boxes.isEmpty(); }, 20000)) << "the move says why it did not go";
    answer.stop();
    EXPECT_EQ(boxes, QStringList{"connectionnameexist: " + LocalizedFormat("connectionnameexist", "db")});
    const TAdmServerPtr cloud = server("db", team->qcxProjectUUID());
    ASSERT_TRUE(cloud) << "still in its project";
    EXPECT_TRUE(cloud->qcxSync());
    EXPECT_EQ(ThereIn(team).size(), 1u) << "and there";
    const QStringList rows = treeRows();
    EXPECT_EQ(rows, (QStringList{"Korvane Cloud", "  Team", "    db", "My Connections", "  local", "  db"}))
        << rows.join('|').toStdString();
}

// Copy To, My Connections on a cloud connection that kept its folder when it was moved into the project:
// the local copy gets a folder of its own, so neither lists nor changes the other's saved queries.
TEST_F(CloudConnectionsWindow, ACopyBackToMyConnectionsGetsAFolderOfItsOwn)
{
    const TAdmProjectPtr team = teamHoldingDbBesideALocalConnection();
    ASSERT_TRUE(team);
    const TAdmServerPtr cloud = server("db", team->qcxProjectUUID());
    ASSERT_TRUE(cloud);
    const QString kept = cloud->savepath();
    ASSERT_FALSE(kept.isEmpty());
    QMenu *menu = contextMenuOf("db", "Team");
    ASSERT_TRUE(menu);
    QAction *copyTo = itemTitled(menu, Localized("copytoproject"));
    QAction *toLocal = copyTo ? itemTitled(copyTo->menu(), Localized("myconnections")) : nullptr;
    ASSERT_TRUE(toLocal);
    menu->close();
    toLocal->trigger();
    ASSERT_TRUE(RunEventsUntil([] { return server("db") != nullptr; }, 20000)) << "the local copy";
    EXPECT_EQ(cloud->savepath(), kept) << "the cloud connection keeps its folder";
    EXPECT_FALSE(server("db")->savepath().isEmpty());
    EXPECT_NE(QDir::cleanPath(server("db")->savepath()), QDir::cleanPath(kept));
}

// Copy To, Alpha while the service holds the upload: the progress window keeps the program through
// Escape and its close button, and a right click on the tree opens nothing, until the upload is
// answered; then the copy is in Alpha and the tree takes the click again.
TEST_F(CloudConnectionsWindow, ACopysProgressWindowKeepsTheProgramThroughEscapeUntilTheUploadIsAnswered)
{
    Post("/v1/projects/create", {{"name", "Alpha"}});
    main->refresh().syncAndRefreshConnectionTree(nullptr);
    center->operationQueue().waitUntilAllOperationsAreFinished();
    WaitForDispatchedWork(20000);
    RunPostedCalls(); // what the sync posted
    TAdmProjectPtr alpha;
    for (const TAdmProjectPtr &p : TAdmProject::projects())
        if (p->name() == "Alpha")
            alpha = p;
    ASSERT_TRUE(alpha);
    main->showHideConnectionTree(true, 0); // the tree the right clicks go to, on screen
    const std::string upload = "/v1/connections/upload";
    const auto uploadsSeen = [&] { return RequestsSeen(upload); };
    const int uploadsBefore = uploadsSeen();
    ASSERT_EQ(service->post("/_test/fault", json{{"path", upload}, {"delay_ms", 3000}}.dump()).first, 200);
    QMenu *menu = contextMenuOf("db");
    QAction *copyTo = itemTitled(menu, Localized("copytoproject"));
    QAction *toAlpha = copyTo ? itemTitled(copyTo->menu(), "Alpha") : nullptr;
    ASSERT_TRUE(toAlpha);
    menu->close();

    bool pressed = false, stayed = false, treeTookTheClick = true;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QPointer<QDialog> window = center->progressWindow();
        if (pressed || !window || !window->isVisible())
            return;
        pressed = true;
        QTest::keyClick(window, Qt::Key_Escape);
        QCloseEvent closeButton;
        if (window && window->windowHandle())
            QCoreApplication::sendEvent(window->windowHandle(), &closeButton);
        stayed = window && window->isVisible() && QApplication::activeModalWidget() == window;
        treeTookTheClick = rightClickOpensAMenu("Alpha");
    });
    user.start(10);
    toAlpha->trigger(); // returns when the copy has ended
    user.stop();
    ASSERT_EQ(service->post("/_test/fault", json{{"path", upload}}.dump()).first, 200);
    ASSERT_TRUE(pressed) << "no progress window showed";
    EXPECT_TRUE(stayed) << "Escape or the close button ended the window while the upload was held";
    EXPECT_FALSE(treeTookTheClick) << "the tree took a click while the copy ran";
    EXPECT_TRUE(RunEventsUntil([&] { return !center->progressWindow(); }, 5000)) << "the window goes";
    EXPECT_EQ(uploadsSeen(), uploadsBefore + 1) << "the held upload was the copy's";
    EXPECT_EQ(ThereIn(alpha).size(), 1u) << "the copy went";
    EXPECT_TRUE(server("db", alpha->qcxProjectUUID()));
    EXPECT_TRUE(rightClickOpensAMenu("Alpha")) << "the tree takes the click again once the copy ended";
}

// Refresh from the connection's menu while the service drops every line: the failure is told once,
// in the cloud's failure sheet with the library's reason.
TEST_F(CloudConnectionsWindow, ARefreshTheServiceCannotAnswerIsToldOnce)
{
    const std::string paths[] = {"/v1/projects/list", "/v1/connections/list"};
    for (const std::string &path : paths)
        ASSERT_EQ(service->post("/_test/fault", json{{"path", path}, {"drop", true}}.dump()).first, 200);
    const int listsBefore = RequestsSeen(paths[0]);
    QStringList told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->objectName() == "QCXFailure") {
                told << box->text() + "|" + box->informativeText();
                box->done(0);
            }
    });
    answer.start(10);
    QMenu *menu = contextMenuOf("db");
    QAction *refresh = itemTitled(menu, Localized("refreshconnection"));
    ASSERT_TRUE(refresh);
    menu->close();
    refresh->trigger();
    center->operationQueue().waitUntilAllOperationsAreFinished();
    WaitForDispatchedWork(20000);
    RunPostedCalls(); // what the sync posted
    EXPECT_TRUE(RunEventsUntil([&] { return !told.isEmpty(); }, 10000)) << "the failed sync said nothing";
    // The work has ended and its posted calls have run: a second sheet would be told by now.
    WaitForDispatchedWork(20000);
    RunPostedCalls();
    answer.stop();
    for (const std::string &path : paths)
        ASSERT_EQ(service->post("/_test/fault", json{{"path", path}}.dump()).first, 200);
    EXPECT_GT(RequestsSeen(paths[0]), listsBefore) << "the fault struck the sync";
    ASSERT_EQ(told.size(), 1) << told.join('/').toStdString();
    EXPECT_TRUE(told.first().startsWith(Localized("cloudsyncfailed") + "|")) << told.first().toStdString();
    EXPECT_GT(told.first().size(), Localized("cloudsyncfailed").size() + 1) << "with the reason";
}

} // namespace

// A connection moved into a project and then removed from it is gone at the next start too, from the
// project and from My Connections where it had been.
TEST_F(CloudConnectionsWindow, AMovedConnectionRemovedFromItsProjectStaysGoneAfterARestart)
{
    ASSERT_TRUE(main->_moveConnectionToNewProjectWithName(server("db"), "Team"));
    const TAdmProjectPtr team = TAdmProject::projects().last();
    const TAdmServerPtr moved = server("db", team->qcxProjectUUID());
    ASSERT_TRUE(moved);
    ASSERT_FALSE(server("db")) << "moved, not copied";
    ASSERT_TRUE(removeThroughItsMenu("db", "Team"));
    ASSERT_FALSE(server("db", team->qcxProjectUUID()));
    EXPECT_TRUE(ThereIn(team).empty());

    // As the program starts again.
    TAdmServer::servers().clear();
    TAdmServer::serversRemained().clear();
    TAdmServer::loadServerFromPlist();
    EXPECT_FALSE(server("db")) << "back under My Connections";
    EXPECT_FALSE(server("db", team->qcxProjectUUID())) << "back in the project";
}
