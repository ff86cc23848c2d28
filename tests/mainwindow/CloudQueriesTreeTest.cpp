// The main window signed in to a started sync service with a connection to the stand-in in a cloud
// project: its schema's saved queries go up when the schema's queries are opened from the tree, and the
// tree marks the one changed while offline until it is sent; queries dropped onto it from a local
// schema go up as one batch.

#include "Common/ObjectTypeId.h"
#include "ScreenshotIfAsked.h"
#include "SignedInWindowFixture.h"
#include "app/TextFunctions.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/cloud/QCXConnectionCloudOperations.h"
#include "mainwindow/connectiontree/ConnectionTreeDragRules.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/RunEventsUntil.h"
#include "support/SyncServiceProcess.h"
#include "ui/controls/ColorOutlineView.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kTreePassword = "amber 3 rivers wander";

bool WriteTreeQuery(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

class CloudQueriesTree : public SignedInMainWindow
{
protected:
    static void SetUpTestSuite() { StartService("window-cloud-queries"); }
    void SetUp() override
    {
        MainWindow::SetUp();
        SignIn(kTreePassword);
        if (HasFatalFailure())
            return;
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        main->setConnectionCloudOperations(std::make_shared<QCXConnectionCloudOperations>());
        SetQueryTabOpener([](const QueryTabRequest &) { return true; });
    }
    void TearDown() override
    {
        SetQueryTabOpener(nullptr);
        center->setNetworkProbe({});
        SignOut();
        MainWindow::TearDown();
    }
    static TAdmServerPtr cloudServer()
    {
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (s->qcxSync())
                return s;
        return nullptr;
    }
    // The demo connection copied into project P: its cloud copy and the local one, which keeps the save
    // folder a new connection gets.
    void copyIntoProject(TAdmServerPtr &copy, TAdmServerPtr &local)
    {
        ASSERT_TRUE(
            main->_copyConnectionToNewProjectWithName(main->selection().FindServer("KORVANE_DEMO"), "P"));
        copy = cloudServer();
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (!s->qcxSync())
                local = s;
        ASSERT_TRUE(copy && local);
        local->setSavepath(
            SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), "KORVANE_DEMO"));
    }
    // The schema's queries opened as the tree opens them, waiting for their dirty flags.
    static bool openQueries(const TAdmObjectSpacePtr &schema)
    {
        bool flagged = false;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(QCXObjectDidUpdateDirtyFlagNotification, &context,
                                                        [&](const Notification &) { flagged = true; });
        schema->GetQueries();
        return QTest::qWaitFor([&] { return flagged; }, 20000);
    }
    // Opens the connection from its tree row, answering scott's password.
    void openFromTree(const TAdmServerPtr &connection)
    {
        main->connectionTree()->setCurrentIndex(
            main->connectionTreeModel()->indexForItem(ConnectionTreeItem::forObject(connection)));
        {
            PasswordPromptAnswer answer(QString("tiger"));
            main->OpenConnection(nullptr);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return connection->Active(); }, 20000)) << "the connection to open";
    }
    // The service's list of the saved queries of the connection's schema SCOTT.
    json cloudQueries(const TAdmServerPtr &connection) const
    {
        const json body{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                        {"proj_id", connection->qcxProjectUUID().toStdString()},
                        {"conn_id", connection->qcxUUID().toStdString()},
                        {"catalog_name", "default"},
                        {"schema_name", "SCOTT"}};
        return json::parse(service->post("/v1/queries/list", body.dump()).second);
    }
};

TEST_F(CloudQueriesTree, TheSchemasQueriesGoUpAndTheOneChangedOfflineIsMarked)
{
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(main->selection().FindServer("KORVANE_DEMO"), "P"));
    const TAdmServerPtr copy = cloudServer();
    ASSERT_TRUE(copy);
    ASSERT_TRUE(WriteTreeQuery(copy->savepath() + "/SCOTT/clean.sql", "select * from emp"));
    ASSERT_TRUE(WriteTreeQuery(copy->savepath() + "/SCOTT/changed offline.sql", "select * from dept"));

    // Opened from the activity of the project, as a user follows a query there.
    PasswordPromptAnswer answer(QString("tiger"));
    QCXActivityTableViewController *panel = main->activityTableViewController();
    panel->objectOpener()->qcxActivityTableViewControllerOpenObjectWithType(
        panel, 1, "clean", copy->qcxProjectUUID(), copy->qcxUUID(), QString(), "SCOTT");
    ASSERT_TRUE(copy->Active()) << copy->sqlConnection()->getLastErrorMessage().toStdString();
    const TAdmObjectSpacePtr schema = copy->FindDatabase("SCOTT");
    ASSERT_TRUE(schema);
    ASSERT_TRUE(openQueries(schema));
    const json listed = cloudQueries(copy);
    EXPECT_EQ(listed["files"].size(), 2u) << listed.dump();

    center->setNetworkProbe([] { return false; });
    ASSERT_TRUE(WriteTreeQuery(copy->savepath() + "/SCOTT/changed offline.sql", "select dname from dept"));
    ASSERT_TRUE(openQueries(schema));
    WaitForDispatchedWork(20000);
    RunPostedCalls(); // the listing's posted updates
    ASSERT_TRUE(schema->FindQuery("clean"));
    EXPECT_FALSE(schema->FindQuery("clean")->qcxDirtyFlag());
    EXPECT_TRUE(schema->FindQuery("changed offline")->qcxDirtyFlag());
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        main->window()->resize(1100, 640);
        main->showHideConnectionTree(true, 0);
        main->connectionTree()->expandAll();
        QTest::qWait(50); // the tree's painting
        SaveScreenshotIfAsked(main->window(), "cloud-queries-in-tree");
    }

    center->setNetworkProbe({});
    ASSERT_TRUE(openQueries(schema));
    EXPECT_FALSE(schema->FindQuery("changed offline")->qcxDirtyFlag()) << "sent once the network is back";
}

// The progress windows opened while it lives, and the titles they showed.
class ProgressWindowWatch : public QObject
{
public:
    ProgressWindowWatch() { qApp->installEventFilter(this); }
    ~ProgressWindowWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;
    QStringList titles;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *window = qobject_cast<QDialog *>(object);
        if (window && window->objectName() == QLatin1String("QCXProgressWindow")) {
            shown += event->type() == QEvent::Show ? 1 : 0;
            if (event->type() == QEvent::WindowTitleChange && !window->windowTitle().isEmpty())
                titles << window->windowTitle();
        }
        return false;
    }
};

TEST_F(CloudQueriesTree, LocalQueriesDroppedOntoTheCloudSchemaGoUpAsOneBatchAndTheRefusedOneIsNamed)
{
    TAdmServerPtr copy, local;
    ASSERT_NO_FATAL_FAILURE(copyIntoProject(copy, local));
    for (const TAdmServerPtr &s : {copy, local}) {
        main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(s)));
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        ASSERT_TRUE(s->Active()) << s->sqlConnection()->getLastErrorMessage().toStdString();
    }
    const TAdmObjectSpacePtr cloudScott = copy->FindDatabase("SCOTT"),
                             localScott = local->FindDatabase("SCOTT");
    ASSERT_TRUE(cloudScott && localScott);
    QList<TAdmObjectPtr> items;
    for (const char *name : {"alpha", "beta", "gamma"})
        ASSERT_TRUE(WriteTreeQuery(TAdmQuery::pathInHolder(localScott.get(), name), "select 1 from dual"));
    localScott->GetQueriesLocalAndReloadCategories(false);
    for (const char *name : {"alpha", "beta", "gamma"})
        items << localScott->FindQuery(name);
    // The user looks at the cloud schema's (empty) queries while dropping.
    main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(cloudScott)));
    ASSERT_TRUE(main->PerformNamedAction("QueryButton:", nullptr));
    ASSERT_EQ(main->objectListModel()->rowCount(), 0);
    ASSERT_EQ(service
                  ->post("/_test/file_fault",
                         json{{"file_name", "beta"}, {"status", 403}, {"error", "forbidden"}}.dump())
                  .first,
              200);
    QStringList sheets;
    korvane::test::AnswerCenterSheetsInto(center, sheets);

    ProgressWindowWatch watch;
    EXPECT_FALSE(main->dragAndDrop()->copyItems(items, localScott, kDragQueries, cloudScott, true))
        << "one did not go";
    center->setQuestionAnswerer(nullptr);
    EXPECT_EQ(watch.shown, 1) << "one progress window for the three";
    EXPECT_EQ(watch.titles, (QStringList{LocalizedFormat("updatingtokorvanecloud", "alpha"),
                                         LocalizedFormat("updatingtokorvanecloud", "beta"),
                                         LocalizedFormat("updatingtokorvanecloud", "gamma")}));
    const json listed = cloudQueries(copy);
    QStringList names;
    for (const json &file : listed.value("files", json::array()))
        names << QString::fromStdString(file.value("file_name", ""));
    names.sort();
    EXPECT_EQ(names, (QStringList{"alpha", "gamma"}));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first().trimmed(),
              LocalizedWithArguments("cloudbatchnotsent", {"beta", QCXGetErrMessage(QCX_ERR_FORBIDDEN)}));
    EXPECT_TRUE(cloudScott->FindQuery("beta")->qcxDirtyFlag()) << "the refused copy is still to be sent";
    EXPECT_FALSE(cloudScott->FindQuery("alpha")->qcxDirtyFlag());
    QStringList shown;
    for (int r = 0; r < main->objectListModel()->rowCount(); ++r)
        shown << main->objectListModel()->index(r, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{"alpha", "beta", "gamma"})) << "the copies that landed are listed";
    EXPECT_EQ(sheets.size(), 1) << "the refused one is not asked for again";
}

// Local queries dragged onto the cloud schema while the user looks at their own schema: a copy that all
// went and one the service partly refused both leave the tree on the target, listing what arrived.
TEST_F(CloudQueriesTree, ADragCopyPartlyRefusedShowsItsTargetLikeOneThatAllWent)
{
    TAdmServerPtr copy, local;
    ASSERT_NO_FATAL_FAILURE(copyIntoProject(copy, local));
    for (const TAdmServerPtr &s : {copy, local})
        ASSERT_NO_FATAL_FAILURE(openFromTree(s));
    const TAdmObjectSpacePtr cloudScott = copy->FindDatabase("SCOTT"),
                             localScott = local->FindDatabase("SCOTT");
    ASSERT_TRUE(cloudScott && localScott);
    const struct
    {
        const char *name;
        QStringList files;
        const char *refused; // none when empty
    } cases[] = {
        {"all go", {"north", "south"}, ""},
        {"one refused", {"east", "west"}, "west"},
    };
    QStringList arrived;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<TAdmObjectPtr> items;
        for (const QString &name : c.files)
            ASSERT_TRUE(
                WriteTreeQuery(TAdmQuery::pathInHolder(localScott.get(), name), "select 1 from dual"));
        localScott->GetQueriesLocalAndReloadCategories(false);
        for (const QString &name : c.files)
            items << localScott->FindQuery(name);
        main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(localScott)));
        ASSERT_TRUE(main->PerformNamedAction("QueryButton:", nullptr));
        ASSERT_EQ(main->GetSelectedDatabase(), localScott);
        if (*c.refused) {
            const json refusal{{"file_name", c.refused}, {"status", 403}, {"error", "forbidden"}};
            ASSERT_EQ(service->post("/_test/file_fault", refusal.dump()).first, 200);
        }
        QStringList sheets;
        korvane::test::AnswerCenterSheetsInto(center, sheets);
        const bool done = main->dragAndDrop()->copyItems(items, localScott, kDragQueries, cloudScott, true);
        center->setQuestionAnswerer(nullptr);
        if (*c.refused) {
            ASSERT_EQ(service->post("/_test/file_fault", json{{"file_name", c.refused}}.dump()).first, 200);
        }
        EXPECT_EQ(done, !*c.refused);
        EXPECT_EQ(sheets.size(), *c.refused ? 1 : 0);
        EXPECT_EQ(main->GetSelectedDatabase(), cloudScott) << "the tree shows the target";
        arrived << c.files;
        arrived.sort();
        QStringList shown;
        for (int r = 0; r < main->objectListModel()->rowCount(); ++r)
            shown << main->objectListModel()->index(r, 0).data().toString();
        shown.sort();
        EXPECT_EQ(shown, arrived) << "the target's list shows every copy that landed";
    }
}

} // namespace

// Signed in, refreshing a connection's queries brings the account's quota badge up to date; the
// local-only refresh asks the service nothing.
TEST_F(CloudQueriesTree, RefreshingTheQueriesSignedInRefreshesTheQuotaOnce)
{
    const TAdmServerPtr local = main->selection().FindServer("KORVANE_DEMO");
    ASSERT_TRUE(local);
    ASSERT_NO_FATAL_FAILURE(openFromTree(local));
    ASSERT_EQ(main->GetSelectedServer(), local);
    const auto quotaAsked = [this] {
        int n = 0;
        const json seen = json::parse(service->post("/_test/requests", "{}").second);
        for (const json &r : seen["requests"])
            n += r["path"] == "/v1/account/quota";
        return n;
    };
    // What the sign-in asked has arrived before counting starts.
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(WaitForDispatchedWork(20000)) << "the sign-in's background work";
    RunPostedCalls();
    const int before = quotaAsked();

    main->RefreshQueryLocal(nullptr);
    main->RefreshQuery(nullptr);
    // The operations run in order on the center's queue: the second one's answer comes last.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quotaAsked() > before; }, 20000)) << "the quota to be asked";
    EXPECT_EQ(quotaAsked(), before + 1) << "only the refresh that reads the cloud asks";
}

// After a full sync, the listed queries of a cloud schema ask the cloud for their information again.
TEST_F(CloudQueriesTree, AFullSyncAsksTheListedCloudQueriesInformationAgain)
{
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(main->selection().FindServer("KORVANE_DEMO"), "P"));
    const TAdmServerPtr copy = cloudServer();
    ASSERT_TRUE(copy);
    ASSERT_TRUE(WriteTreeQuery(copy->savepath() + "/SCOTT/first.sql", "select * from emp"));
    ASSERT_TRUE(WriteTreeQuery(copy->savepath() + "/SCOTT/second.sql", "select * from dept"));
    ASSERT_NO_FATAL_FAILURE(openFromTree(copy));
    const TAdmObjectSpacePtr schema = copy->FindDatabase("SCOTT");
    ASSERT_TRUE(schema);
    ASSERT_TRUE(openQueries(schema));
    main->reloadConnectionTreeItem(nullptr);
    main->setSelectedType(kTypeIdQuery);
    const QModelIndex row = main->connectionTreeModel()->indexForItem(ConnectionTreeItem::forObject(schema));
    ASSERT_TRUE(row.isValid());
    main->connectionTree()->setCurrentIndex(row);
    ASSERT_EQ(main->GetSelectedServer(), copy);
    // The queries' sync that opening them started ends first, its answer read: on a busy machine it
    // would otherwise ask its information through the recorder too.
    QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();

    CloudInformationRecorder recorder;
    CloudCenter *before = SharedCloudCenter();
    SetCloudCenter(&recorder);
    const auto restore = qScopeGuard([before] { SetCloudCenter(before); });
    main->didPerformBigSyncWithCenter(center, true);
    QCoreApplication::processEvents();
    recorder.asked.sort();
    EXPECT_EQ(recorder.asked, QStringList({"first", "second"}));
}

namespace {

// The cloud copy of KORVANE_DEMO opened from the tree, with saved queries of SCOTT written first,
// listed in the object list as the user lists them; null when something on the way failed.
class CloudQueriesList : public CloudQueriesTree
{
protected:
    TAdmObjectSpacePtr listCloudScott(const QStringList &queries)
    {
        if (!main->_copyConnectionToNewProjectWithName(main->selection().FindServer("KORVANE_DEMO"), "P"))
            return nullptr;
        copy = cloudServer();
        for (const QString &name : queries)
            if (!copy || !WriteTreeQuery(copy->savepath() + "/SCOTT/" + name + ".sql", "select 1 from dual"))
                return nullptr;
        openFromTree(copy);
        const TAdmObjectSpacePtr schema = copy->FindDatabase("SCOTT");
        if (HasFatalFailure() || !schema || !openQueries(schema))
            return nullptr;
        main->reloadConnectionTreeItem(nullptr);
        main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(schema)));
        if (!main->PerformNamedAction("QueryButton:", nullptr))
            return nullptr;
        return schema;
    }
    QStringList listed() const
    {
        QStringList names;
        for (int r = 0; r < main->objectListModel()->rowCount(); ++r)
            names << main->objectListModel()->index(r, 0).data().toString();
        names.sort();
        return names;
    }
    // The row of that name alone selected and current, the list focused.
    bool selectRow(const QString &name)
    {
        ColorOutlineView *list = main->majoroutlineview();
        for (int r = 0; r < main->objectListModel()->rowCount(); ++r)
            if (main->objectListModel()->index(r, 0).data().toString() == name) {
                list->setFocus();
                list->selectRowAlone(r);
                list->setCurrentIndex(main->objectListModel()->index(r, 0));
                return true;
            }
        return false;
    }
    // The item of that key on the menu a right click on the selected row opens, the menu closed.
    QAction *rowMenuItem(const char *key)
    {
        ColorOutlineView *list = main->majoroutlineview();
        const QPoint at = list->visualRect(list->selectionModel()->selectedRows().value(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = nullptr;
        if (!RunEventsUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); },
                            5000))
            return nullptr;
        QAction *found = nullptr;
        for (QAction *item : menu->actions())
            if (item->text() == Localized(key) || item->text() == GetNeedPopupFormat(Localized(key)))
                found = item;
        menu->close();
        return found;
    }
    // The local KORVANE_DEMO opened, saving where a new connection saves; null when it did not open.
    TAdmServerPtr openLocal()
    {
        TAdmServerPtr local;
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (!s->qcxSync())
                local = s;
        if (!local)
            return nullptr;
        local->setSavepath(
            SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), "KORVANE_DEMO"));
        openFromTree(local);
        return local->Active() ? local : nullptr;
    }
    QStringList onService() const
    {
        QStringList there;
        for (const json &file : cloudQueries(copy).value("files", json::array()))
            there << QString::fromStdString(file.value("file_name", ""));
        there.sort();
        return there;
    }
    bool fault(const std::string &path, const json &set) const
    {
        json body = set;
        body["path"] = path;
        return service->post("/_test/fault", body.dump()).first == 200;
    }
    TAdmServerPtr copy;
};

// Renamed in the object list as the user does it: a rename the service refuses or cannot take, one
// made signed out, or a name another query of the schema holds, says why, and the query keeps its name
// here and there.
TEST_F(CloudQueriesList, ARenameThatDoesNotGoSaysWhyAndTheQueryKeepsItsName)
{
    const TAdmObjectSpacePtr schema = listCloudScott({"weekly", "taken"});
    ASSERT_TRUE(schema);
    ASSERT_EQ(listed(), (QStringList{"taken", "weekly"}));
    const std::string renamePath = "/v1/queries/rename";
    const struct
    {
        const char *name;
        std::function<bool()> set, clear;
        QString newName;
        QString said;     // what the window says
        bool reasonAfter; // the reason follows what said holds
    } cases[] = {
        {"the service refuses",
         [&] {
             return service
                        ->post("/_test/file_fault",
                               json{{"file_name", "weekly"}, {"status", 403}, {"error", "forbidden"}}.dump())
                        .first == 200;
         },
         [&] {
             return service->post("/_test/file_fault", json{{"file_name", "weekly"}}.dump()).first == 200;
         },
         "monthly",
         LocalizedWithArguments("cloudnotrenamed", {"weekly", QCXGetErrMessage(QCX_ERR_FORBIDDEN)}), false},
        {"the line drops",
         [&] {
             return fault(renamePath, {{"drop", true}});
         },
         [&] { return fault(renamePath, json::object()); }, "monthly",
         LocalizedWithArguments("cloudnotrenamed", {"weekly", QString()}), true},
        {"another query has the name", [] { return true; }, [] { return true; }, "taken",
         LocalizedFormat("querynameexists", "taken"), false},
        // The sign-in cleared while the list stays open, as when it ran out.
        {"signed out",
         [&] {
             korvane::test::ClearSignIn(center->korvaneSyncData());
             return !center->isLogin();
         },
         [&] {
             return korvane::test::SignInCenter(service->address(), "ada@example.com", kTreePassword) ==
                    QCX_OK;
         },
         "monthly", LocalizedWithArguments("cloudnotrenamed", {"weekly", Localized("qcxerrnotsignedin")}),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.set());
        ASSERT_TRUE(selectRow("weekly"));
        ASSERT_TRUE(main->PerformNamedAction("Rename:", nullptr));
        auto *editor = main->majoroutlineview()->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor) << "the name cell opens an editor";
        ConfirmationAnswer said("none");
        editor->setText(c.newName);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(RunEventsUntil([&] { return !said.alerts.isEmpty(); }, 20000)) << "the window says why";
        ASSERT_TRUE(c.clear());
        RunEventsUntil([&] { return said.alerts.size() > 1; }, 300); // nothing more comes for it
        ASSERT_EQ(said.alerts.size(), 1) << said.alerts.join('|').toStdString();
        if (c.reasonAfter) {
            EXPECT_TRUE(said.alerts[0].startsWith(c.said)) << said.alerts[0].toStdString();
            EXPECT_GT(said.alerts[0].size(), c.said.size() + 1) << "with the reason";
        } else {
            EXPECT_EQ(said.alerts[0], c.said);
        }

        EXPECT_EQ(listed(), (QStringList{"taken", "weekly"}));
        EXPECT_TRUE(QFile::exists(copy->savepath() + "/SCOTT/weekly.sql"));
        QStringList there;
        for (const json &file : cloudQueries(copy).value("files", json::array()))
            there << QString::fromStdString(file.value("file_name", ""));
        there.sort();
        EXPECT_EQ(there, (QStringList{"taken", "weekly"}));
    }
}

// Duplicate Query of the row's menu while the service drops every upload: the copy is on disk, so the
// list shows it, still to be sent.
TEST_F(CloudQueriesList, ADuplicateTheServiceDoesNotTakeIsListedAllTheSame)
{
    const TAdmObjectSpacePtr schema = listCloudScott({"weekly"});
    ASSERT_TRUE(schema);
    ASSERT_EQ(listed(), QStringList{"weekly"});
    QStringList expected{"weekly"};
    int copies = 0;
    // The line dropped, the service failing, under maintenance.
    for (const json &set : {json{{"drop", true}}, json{{"status", 500}}, json{{"maintenance", true}}}) {
        SCOPED_TRACE(set.dump());
        ASSERT_TRUE(fault("/v1/queries/upload", set));
        QStringList sheets;
        korvane::test::AnswerCenterSheetsInto(center, sheets);
        ASSERT_TRUE(selectRow("weekly"));
        ColorOutlineView *list = main->majoroutlineview();
        const QPoint at = list->visualRect(list->selectionModel()->selectedRows().value(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = nullptr;
        ASSERT_TRUE(RunEventsUntil(
            [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000));
        QAction *duplicate = nullptr;
        for (QAction *item : menu->actions())
            if (item->text() == Localized("duplicatequery") ||
                item->text() == GetNeedPopupFormat(Localized("duplicatequery")))
                duplicate = item;
        ASSERT_TRUE(duplicate && duplicate->isEnabled());
        menu->close();
        duplicate->trigger();
        QCoreApplication::processEvents();
        center->setQuestionAnswerer(nullptr);
        ASSERT_TRUE(fault("/v1/queries/upload", json::object()));
        EXPECT_EQ(sheets.size(), 1) << "the failed upload is told: " << sheets.join('|').toStdString();
        const QString copy = ++copies == 1 ? "weekly_copy" : QString("weekly_copy%1").arg(copies);
        expected << copy;
        expected.sort();
        EXPECT_TRUE(QFile::exists(this->copy->savepath() + "/SCOTT/" + copy + ".sql"));
        EXPECT_EQ(listed(), expected);
        ASSERT_TRUE(schema->FindQuery(copy));
        EXPECT_TRUE(schema->FindQuery(copy)->qcxDirtyFlag()) << "still to be sent";
    }
}

// Three cloud queries dragged onto the local schema and moved, the service refusing to let one go:
// every file is moved on disk, the cloud list no longer shows the ones that left it, and deleting what
// it still shows never takes a file just moved.
TEST_F(CloudQueriesList, AMoveToLocalTheServicePartlyRefusesLeavesNoRowThatDeletesAMovedFile)
{
    const QStringList names{"april", "june", "may"};
    const TAdmObjectSpacePtr cloudScott = listCloudScott(names);
    ASSERT_TRUE(cloudScott);
    ASSERT_EQ(onService(), names);
    const TAdmServerPtr local = openLocal();
    ASSERT_TRUE(local);
    const TAdmObjectSpacePtr localScott = local->FindDatabase("SCOTT");
    ASSERT_TRUE(localScott);
    const QString localFolder = TAdmQuery::folderOfHolder(localScott.get());
    for (const QString &name : names)
        ASSERT_FALSE(QFile::exists(localFolder + "/" + name + ".sql")) << "no file of the name waits there";
    // The user is back on the cloud schema's queries and drags them from there.
    main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(cloudScott)));
    ASSERT_TRUE(main->PerformNamedAction("QueryButton:", nullptr));
    ASSERT_EQ(listed(), names);
    QList<TAdmObjectPtr> items;
    for (const QString &name : names)
        items << cloudScott->FindQuery(name);
    ASSERT_EQ(service
                  ->post("/_test/file_fault",
                         json{{"file_name", "june"}, {"status", 403}, {"error", "forbidden"}}.dump())
                  .first,
              200);
    QStringList sheets;
    korvane::test::AnswerCenterSheetsInto(center, sheets);
    MoveQuestionAnswer moveQuestion;

    EXPECT_FALSE(main->dragAndDrop()->moveItems(items, cloudScott, kDragQueries, localScott))
        << "one did not leave the cloud";
    center->setQuestionAnswerer(nullptr);
    moveQuestion.stop();
    EXPECT_EQ(moveQuestion.asked, 1);
    EXPECT_EQ(sheets.size(), 1) << "the refused one is named";
    EXPECT_TRUE(sheets.value(0).contains("june")) << sheets.join('|').toStdString();
    ASSERT_TRUE(service->post("/_test/file_fault", json{{"file_name", "june"}}.dump()).first == 200);
    for (const QString &name : names)
        EXPECT_TRUE(QFile::exists(localFolder + "/" + name + ".sql")) << name.toStdString() << " moved";
    EXPECT_EQ(onService(), QStringList{"june"}) << "the refused one stays up";
    RunPostedCalls();
    const QStringList shown = listed();
    for (const QString &name : shown)
        EXPECT_TRUE(onService().contains(name)) << name.toStdString() << " is listed but not in the cloud";

    // Whatever the cloud list still shows is deleted as the user deletes it, row by row.
    for (const QString &name : shown) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(selectRow(name));
        QAction *remove = rowMenuItem("deletequery");
        ASSERT_TRUE(remove && remove->isEnabled());
        ConfirmationAnswer said("deleteConfirmation");
        remove->trigger();
        RunPostedCalls();
    }
    for (const QString &name : names)
        EXPECT_TRUE(QFile::exists(localFolder + "/" + name + ".sql"))
            << name.toStdString() << " still where it was moved";
    localScott->GetQueriesLocalAndReloadCategories(false);
    for (const QString &name : names)
        EXPECT_TRUE(localScott->FindQuery(name)) << name.toStdString() << " listed by the local schema";
}

// Queries moved onto a schema the tree does not show leave the list of their old schema as it was
// read: a Delete there acts on nothing that has moved, and the moved files stay.
TEST_F(CloudQueriesList, DeletingARowWhoseQueryMovedAwayLeavesTheMovedFile)
{
    const TAdmServerPtr local = openLocal();
    ASSERT_TRUE(local);
    const TAdmObjectSpacePtr scott = local->FindDatabase("SCOTT"), hr = local->FindDatabase("HR");
    ASSERT_TRUE(scott && hr);
    const QStringList names{"moved", "stays"};
    // The suite's home is shared: whatever an earlier test left in the two folders goes first.
    for (const TAdmObjectSpacePtr &schema : {scott, hr})
        ASSERT_TRUE(QDir(TAdmQuery::folderOfHolder(schema.get())).removeRecursively());
    for (const QString &name : names)
        ASSERT_TRUE(WriteTreeQuery(TAdmQuery::pathInHolder(scott.get(), name), "select 1 from dual"));
    main->reloadConnectionTreeItem(nullptr);
    main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(scott)));
    ASSERT_TRUE(main->PerformNamedAction("QueryButton:", nullptr));
    ASSERT_EQ(listed(), names);
    ASSERT_FALSE(main->treeIndexOf(ConnectionTreeItem::forObject(hr)).isValid()) << "HR has no row shown";
    ASSERT_TRUE(TAdmQuery::moveQueriesWithoutAsking({scott->FindQuery("moved")}, hr));
    const QString movedFile = TAdmQuery::folderOfHolder(hr.get()) + "/moved.sql";
    ASSERT_TRUE(QFile::exists(movedFile));

    for (const QString &name : listed()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(selectRow(name));
        QAction *remove = rowMenuItem("deletequery");
        ASSERT_TRUE(remove && remove->isEnabled());
        ConfirmationAnswer said("deleteConfirmation");
        remove->trigger();
        RunPostedCalls();
    }
    EXPECT_TRUE(QFile::exists(movedFile)) << "the moved file is not the list's to delete";
    EXPECT_FALSE(QFile::exists(TAdmQuery::pathInHolder(scott.get(), "stays"))) << "the listed one is deleted";
    EXPECT_EQ(listed(), QStringList());
}

} // namespace
