// The main window's commands against the stand-in server: opening connections through the password
// prompt and their failure sheets, reloads that keep the selection, closes that wait for a tab,
// and deleting and duplicating the selection by kind tag.

#include "mainwindow/commands/MainWindowCommands.h"
#include "Common/ObjectTypeId.h"
#include "DumpThroughMenu.h"
#include "MainWindowFixture.h"
#include "TabFixtures.h"
#include "access/SQLConnectionBase.h"
#include "app/TextFunctions.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/EntityActions.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/OpenActions.h"
#include "mainwindow/TableDataOpener.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmSchema.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/StandardPaths.h"
#include "platform/UserDefaults.h"
#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"
#include "support/WhenModal.h"
#include "transfer/DTTransfer.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

namespace {

class Commands : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address());
        ASSERT_TRUE(s->Activate());
        for (const char *statement :
             {"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY)", "CREATE TABLE DEPT (DEPTNO NUMBER(2))",
              "CREATE TABLE BONUS (ENAME VARCHAR2(10))", "CREATE VIEW EMPS AS SELECT * FROM EMP"}) {
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
        }
        s->Close();
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    // The message of a statement run in a session of its own ("" on success).
    QString errorOf(const QString &statement) const
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address());
        EXPECT_TRUE(s->Activate());
        s->sqlConnection()->queryString(statement);
        const QString error = s->sqlConnection()->getLastErrorMessage();
        s->Close();
        return error;
    }
    QModelIndex child(const QModelIndex &parent, const QString &text) const
    {
        ConnectionTreeModel *tree = main->connectionTreeModel();
        for (int r = 0; r < tree->rowCount(parent); ++r) {
            if (tree->index(r, 0, parent).data().toString() == text)
                return tree->index(r, 0, parent);
        }
        return {};
    }
    // The row at the path, expanding the rows on the way (groups load their objects on expansion,
    // which resets the model once, so the walk starts again from the top).
    QModelIndex rowOf(const QStringList &path) const
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            QModelIndex at;
            for (const QString &name : path) {
                at = child(at, name);
                if (!at.isValid())
                    break;
                main->connectionTree()->expand(at);
            }
            QCoreApplication::processEvents();
            if (at.isValid())
                return at;
        }
        return {};
    }
    QString dump(const QModelIndex &parent, int depth) const
    {
        QString out;
        ConnectionTreeModel *tree = main->connectionTreeModel();
        for (int r = 0; r < tree->rowCount(parent); ++r) {
            const QModelIndex i = tree->index(r, 0, parent);
            out += QString(depth * 2, ' ') + i.data().toString() + "\n";
            if (main->connectionTree()->isExpanded(i))
                out += dump(i, depth + 1);
        }
        return out;
    }
    TAdmServerPtr openConnection(const QString &name)
    {
        main->connectionTree()->setCurrentIndex(child({}, name));
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        return main->GetSelectedServer();
    }
    // The selection of the connection tree, one row per path.
    void selectInTree(const QList<QStringList> &paths)
    {
        ColorOutlineView *tree = main->connectionTree();
        tree->setFocus();
        // Expanded first: a group that loads its objects resets the tree and its selection.
        for (const QStringList &path : paths)
            rowOf(path);
        tree->clearSelection();
        for (const QStringList &path : paths) {
            const QModelIndex index = rowOf(path);
            ASSERT_TRUE(index.isValid()) << path.join('/').toStdString() << " in\n"
                                         << dump({}, 0).toStdString();
            tree->selectionModel()->setCurrentIndex(index,
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Answers the next delete confirmation with the button of the key; returns its message.
    QString confirmDeleteWith(const char *key, const std::function<void()> &command)
    {
        QString message;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "deleteConfirmation")
                return;
            message = box->text();
            screenshot(QString("delete-confirmation-") + key, box);
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized(key))
                    button->click();
        });
        poll.start(10);
        command();
        return message;
    }
    // With KORVANE_SCREENSHOT_DIR set, pictures of the window (and of a sheet) are saved there.
    void screenshot(const QString &name, QWidget *sheet = nullptr) const
    {
        const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        main->window()->grab().save(dir + "/commands-" + name + ".png");
        if (sheet)
            sheet->grab().save(dir + "/commands-" + name + "-sheet.png");
    }
    QString sheetText(const char *name) const
    {
        auto *box = main->window()->findChild<QMessageBox *>(name);
        if (!box)
            return QString();
        QString text = box->text() + "\n" + box->informativeText();
        if (auto *alert = qobject_cast<KRVScrollableAlert *>(box); alert && alert->accessoryTextView())
            text += "\n" + alert->accessoryTextView()->toPlainText();
        return text;
    }

    std::unique_ptr<KorvaneMain> main;
};

} // namespace

TEST_F(Commands, OpeningAConnectionPromptsConnectsListsItsSchemasOrShowsWhyNot)
{
    saveConnection("typed", "scott");
    saveConnection("cancelled", "scott");
    saveConnection("mistyped", "scott");
    main = started<KorvaneMain>();
    struct Row
    {
        const char *connection;
        std::optional<QString> password;
        bool opens;
        const char *sheetHolds;
    } rows[] = {
        {"typed", QString("tiger"), true, nullptr},
        {"cancelled", std::nullopt, false, nullptr},
        {"mistyped", QString("wrong"), false, "ORA-01017"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.connection);
        main->connectionTree()->setCurrentIndex(child({}, row.connection));
        const TAdmServerPtr server = main->GetSelectedServer();
        ASSERT_TRUE(server);
        PasswordPromptAnswer answer(row.password);
        main->OpenConnection(nullptr);
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.label, Localized("enterpasswordfor") + " scott@127.0.0.1:");
        EXPECT_EQ(server->Active(), row.opens);
        EXPECT_FALSE(server->sqlConnection()->isConnecting());
        const QModelIndex connectionRow = child({}, row.connection);
        if (row.opens) {
            EXPECT_TRUE(child(connectionRow, "SCOTT").isValid()) << "the schema list is in the tree";
            QStringList shown;
            const QAbstractItemModel *tree = main->connectionTree()->model();
            for (int r = 0; r < tree->rowCount(connectionRow); ++r)
                shown << tree->index(r, 0, connectionRow).data().toString();
            EXPECT_EQ(shown, (QStringList{"SCOTT", Localized("otherschemas")})) << "each row once";
            EXPECT_TRUE(main->connectionTree()->isExpanded(connectionRow));
        }
        const QString sheet = sheetText("connectionFailSheet");
        if (row.sheetHolds) {
            EXPECT_TRUE(sheet.contains(row.sheetHolds)) << sheet.toStdString();
            EXPECT_TRUE(sheet.startsWith(Localized("connectionfail")));
            screenshot("connection-failure", main->window()->findChild<QMessageBox *>("connectionFailSheet"));
        } else {
            EXPECT_TRUE(sheet.isEmpty()) << sheet.toStdString();
        }
        delete main->window()->findChild<QMessageBox *>("connectionFailSheet");
    }
}

TEST_F(Commands, AServerThatCannotServeTheCharacterSetGetsTheLinkedSheetAnEmptyMessageNone)
{
    struct Row
    {
        const char *failLogon;
        const char *sheet;
    } rows[] = {
        {"12737:ORA-12737: Instant Client Light: unsupported server character set <WE8>", "linkedFailSheet"},
        {"12541:", nullptr},
    };
    main = started<KorvaneMain>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.failLogon);
        korvane::test::StandinServerProcess refusing(
            server->dataDir() + "-refusing-" + row.failLogon,
            {"--user", "scott:tiger", "--fail-logon", row.failLogon});
        ASSERT_TRUE(refusing.start());
        TAdmServerPtr s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
            QString("refusing"), QString("127.0.0.1"), QString::number(refusing.port()), QString(""), 0,
            QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("scott"),
            QString("tiger"), QString(""), QByteArray(), false, QString("")));
        s->savepassword = true;
        main->OpenConnection(s.get());
        EXPECT_FALSE(s->Active());
        auto *linked = main->window()->findChild<QMessageBox *>("linkedFailSheet");
        auto *plain = main->window()->findChild<QMessageBox *>("connectionFailSheet");
        EXPECT_EQ(plain, nullptr);
        if (!row.sheet) {
            EXPECT_EQ(linked, nullptr);
            continue;
        }
        ASSERT_TRUE(linked);
        QString rich;
        for (QLabel *label : linked->findChildren<QLabel *>())
            if (label->textFormat() == Qt::RichText)
                rich = label->text();
        EXPECT_TRUE(rich.contains("<a href=\"" + Localized("ora12737helppage") + "\">"))
            << rich.toStdString();
        EXPECT_TRUE(rich.contains("&lt;WE8&gt;")) << "the server's text stays plain";
        screenshot("linked-failure", linked);
        delete linked;
    }
}

// Every refresh a listed kind names is a command the window carries out, those of the other servers'
// kinds among them; with nothing selected each finds no holder and reads nothing.
TEST_F(Commands, EveryKindsRefreshIsACommandOfTheWindow)
{
    main = started<KorvaneMain>();
    // The refreshes of their own shape, which read the selection's lists themselves.
    const QStringList ownShape{"reloadConnectionTreeItem:", "RefreshTable:", "RefreshView:",
                               "RefreshMaterializedView:", "RefreshQuery:"};
    QStringList unknown;
    for (int typeId = 0; typeId < 256; ++typeId) {
        const QString action = RefreshActionForTypeId(typeId);
        if (!action.isEmpty() && !ownShape.contains(action) && !main->RefreshKind(action))
            unknown << QString::number(typeId) + " " + action;
    }
    EXPECT_EQ(unknown.join(", ").toStdString(), "");
    EXPECT_FALSE(main->RefreshKind("RefreshNoSuchKind:"));
}

TEST_F(Commands, ReloadsKeepTheSelectionOrItsNearestSurvivingAncestor)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList tables{"KORVANE_DEMO", "SCOTT", Localized("tables")};
    selectInTree({tables + QStringList{"DEPT"}});
    main->refresh().RefreshByEntityId(1);
    EXPECT_EQ(main->connectionTree()->currentIndex().data().toString(), "DEPT");
    EXPECT_EQ(main->selection().GetSelectedTable() ? main->selection().GetSelectedTable()->name() : QString(),
              "DEPT");

    ASSERT_EQ(errorOf("DROP TABLE DEPT"), "");
    main->RefreshTable(nullptr);
    EXPECT_EQ(main->connectionTree()->currentIndex().data().toString(), Localized("tables"))
        << "the group row of the dropped table";
    screenshot("reloaded");

    // From a worker thread the reload runs on the main thread and the caller waits for it.
    std::atomic<bool> reloaded{false}, reloadedBeforeReturn{false}, done{false};
    QObject::connect(main->connectionTreeModel(), &QAbstractItemModel::modelReset, [&] { reloaded = true; });
    std::thread worker([&] {
        main->reloadConnectionTreeItem(nullptr);
        reloadedBeforeReturn = reloaded.load();
        done = true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return done.load(); }, 60000)) << "the reload from the worker thread";
    worker.join();
    EXPECT_TRUE(reloadedBeforeReturn);
}

// Close Schema from the schema row's menu: the list of its tables goes with it, as the status bar says.
// Open Schema from the same menu lists what the server holds now; the list keeps nothing of a row beside
// its cells (no tool tip), so nothing of the closed schema's rows is left to drop.
TEST_F(Commands, ClosingTheSchemaFromItsMenuEmptiesItsListAndOpeningItListsItAfresh)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    selectInTree({{"KORVANE_DEMO", "SCOTT"}});
    const ObjectListModel *list = main->objectListModel();
    ASSERT_TRUE(RunEventsUntil([&] { return list->rowCount() > 0; }, 10000)) << "the tables listed";
    // The item of the selected schema row's menu, as a right click opens it.
    const auto menuItem = [this](const char *key) -> QAction * {
        QMenu *menu = main->connectionTree()->colorDelegate().menuForRow(
            main->connectionTree(),
            main->connectionTree()->rowForIndex(main->connectionTree()->currentIndex()));
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        for (QAction *item : menu->actions())
            if (item->text() == Localized(key))
                return item;
        return nullptr;
    };
    const auto listed = [list] {
        QStringList names;
        for (int r = 0; r < list->rowCount(); ++r)
            names << list->index(r, 0).data().toString();
        return names;
    };
    const auto tips = [list] {
        int count = 0;
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                count += list->index(r, c).data(Qt::ToolTipRole).isValid() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(tips(), 0);
    QAction *close = menuItem("closedatabase");
    ASSERT_TRUE(close && close->isEnabled());
    close->trigger();
    EXPECT_TRUE(RunEventsUntil([&] { return list->rowCount() == 0; }, 5000)) << list->rowCount() << " rows";
    ASSERT_TRUE(main->GetSelectedDatabase());
    EXPECT_FALSE(main->GetSelectedDatabase()->Active());

    ASSERT_EQ(errorOf("CREATE TABLE SALGRADE (GRADE NUMBER)"), "");
    ASSERT_EQ(errorOf("DROP TABLE BONUS"), "");
    QAction *open = menuItem("opendatabase");
    ASSERT_TRUE(open && open->isEnabled());
    open->trigger();
    EXPECT_TRUE(RunEventsUntil([&] { return listed().contains("SALGRADE"); }, 10000))
        << listed().join(' ').toStdString();
    EXPECT_FALSE(listed().contains("BONUS"));
    ASSERT_TRUE(main->GetSelectedDatabase());
    EXPECT_TRUE(main->GetSelectedDatabase()->Active());
    EXPECT_EQ(tips(), 0);
}

// A designer that saved a view says so: without a schema the selected schema's views are read again,
// with one that schema's views, whatever the tree shows.
TEST_F(Commands, TheViewsNoticeReadsTheViewsOfItsSchemaOrOfTheSelectedOne)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList scott{"KORVANE_DEMO", "SCOTT"};
    selectInTree({scott + QStringList{Localized("views")}});
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(main->GetSelectedDatabase());
    ASSERT_TRUE(schema);
    const auto holds = [&schema](const QString &name) {
        for (const TAdmNamedObjectPtr &view : schema->views())
            if (view->name() == name)
                return true;
        return false;
    };
    const auto listed = [this](const QString &name) {
        const ObjectListModel *list = main->objectListModel();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, 0).data().toString() == name)
                return true;
        return false;
    };
    const QString notice = "KorvaneMainViewsNeedRefreshNotification";
    ASSERT_EQ(errorOf("CREATE VIEW V2 AS SELECT * FROM DEPT"), "");
    NotificationCenter::defaultCenter().postNotification(notice);
    EXPECT_TRUE(RunEventsUntil([&] { return listed("V2"); }, 10000)) << "waited for V2 in the list";
    EXPECT_TRUE(holds("V2"));

    // The connection row selected: no schema of the selection, the notice's own is read.
    selectInTree({QStringList{"KORVANE_DEMO"}});
    ASSERT_EQ(errorOf("CREATE VIEW V3 AS SELECT * FROM DEPT"), "");
    NotificationCenter::defaultCenter().postNotification(notice);
    QCoreApplication::processEvents();
    EXPECT_FALSE(holds("V3")) << "nothing selected to read";
    NotificationCenter::defaultCenter().postNotification(
        notice, {}, {{"schema", QVariant::fromValue(std::static_pointer_cast<TAdmObjectSpace>(schema))}});
    EXPECT_TRUE(RunEventsUntil([&] { return holds("V3"); }, 10000)) << "waited for SCOTT's views";
}

TEST_F(Commands, DeletingByKindTagConfirmsOnceAndDropsOnlyTheKindsOfTheTag)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList schema{"KORVANE_DEMO", "SCOTT"};
    selectInTree({schema + QStringList{Localized("tables"), "BONUS"},
                  schema + QStringList{Localized("views"), "EMPS"},
                  schema + QStringList{Localized("tables"), "DEPT"}});
    ASSERT_EQ(main->selection().GetSelectedOutlineView(), main->connectionTree());
    ASSERT_EQ(main->selection().GetSelectedAdmObjectsOfType(4).size(), 1);
    EXPECT_EQ(main->selection().GetSelectedAdmObjectOfType(4), nullptr)
        << "the first selected row is a table";
    EXPECT_EQ(main->selection().GetSelectedTables().size(), 2);
    if (QMenu *menu = main->connectionTree()->colorDelegate().menuForRow(
            main->connectionTree(),
            main->connectionTree()->rowForIndex(main->connectionTree()->currentIndex()))) {
        menu->popup(main->window()->mapToGlobal(QPoint(200, 200)));
        QTest::qWait(50); // the menu's painting
        screenshot("table-menu", menu);
        menu->hide();
    }

    EXPECT_EQ(confirmDeleteWith("cancel", [&] { EntityActions::DeleteEntitiesForTag(*main, 3002); }),
              Localized("rysuretodeleteitems").replace("%d", "3"));
    EXPECT_EQ(errorOf("SELECT * FROM BONUS"), "") << "cancel drops nothing";

    confirmDeleteWith("ok", [&] { EntityActions::DeleteEntitiesForTag(*main, 3002); });
    for (const char *gone : {"BONUS", "DEPT"})
        EXPECT_TRUE(errorOf(QString("SELECT * FROM ") + gone).contains("ORA-00942")) << gone;
    EXPECT_EQ(errorOf("SELECT * FROM EMPS"), "") << "a view is not dropped under the tables' tag";
    EXPECT_FALSE(rowOf(schema + QStringList{Localized("tables"), "DEPT"}).isValid())
        << "the table list is refreshed";

    selectInTree({schema + QStringList{Localized("views"), "EMPS"}});
    EXPECT_EQ(confirmDeleteWith("ok", [&] { EntityActions::DeleteEntitiesForTag(*main, 3003); }),
              Localized("rusuretodeleteitem").replace("%@", "EMPS"));
    EXPECT_TRUE(errorOf("SELECT * FROM EMPS").contains("ORA-00942"));
}

// Duplicating tables whose copies the server refuses (their names were taken behind the window's back)
// shows each refusal and reads nothing again; once one copy is made the list is read again.
TEST_F(Commands, DuplicatesThatAllFailReadNothingAgainAndOneMadeRefreshesTheList)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList tables{"KORVANE_DEMO", "SCOTT", Localized("tables")};
    const auto attempt = [&] {
        selectInTree({tables + QStringList{"DEPT"}, tables + QStringList{"BONUS"}});
        ConfirmationAnswer refusals("none");
        EntityActions::DuplicateEntitiesForTag(*main, 3002);
        return refusals.alerts;
    };
    // The window's list is read first; the names are taken after it.
    selectInTree({tables + QStringList{"DEPT"}});
    for (const char *statement : {"CREATE TABLE \"DEPT_copy\" (ID NUMBER)",
                                  "CREATE TABLE \"BONUS_copy\" (ID NUMBER)", "CREATE TABLE LATE (ID NUMBER)"})
        ASSERT_EQ(errorOf(statement), "") << statement;
    QStringList refused = attempt();
    ASSERT_EQ(refused.size(), 2) << refused.join('|').toStdString();
    for (const QString &message : refused)
        EXPECT_TRUE(message.contains("ORA-00955")) << message.toStdString();
    EXPECT_FALSE(rowOf(tables + QStringList{"LATE"}).isValid()) << "the list was not read again";

    ASSERT_EQ(errorOf("DROP TABLE \"BONUS_copy\""), "");
    refused = attempt();
    EXPECT_EQ(refused.size(), 1) << "the copy of DEPT is still refused";
    EXPECT_TRUE(rowOf(tables + QStringList{"BONUS_copy"}).isValid()) << "the list was read again";
    EXPECT_TRUE(rowOf(tables + QStringList{"LATE"}).isValid());
}

TEST_F(Commands, EmptyingAsksOnceAndTruncatingGoesOnPastATableThatFails)
{
    for (const char *statement :
         {"CREATE TABLE T1 (ID NUMBER PRIMARY KEY)", "CREATE TABLE T2 (ID NUMBER PRIMARY KEY)",
          "CREATE TABLE T3 (ID NUMBER PRIMARY KEY)"}) {
        ASSERT_EQ(errorOf(statement), "") << statement;
    }
    const auto fill = [&] {
        for (const char *table : {"T1", "T2", "T3"})
            errorOf(QString("INSERT INTO %1 (ID) VALUES (1)").arg(table));
    };
    // A second row of the same key goes in only when the first was removed.
    const auto emptied = [&](const char *table) {
        return errorOf(QString("INSERT INTO %1 (ID) VALUES (1)").arg(table)) == "";
    };
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList tables{"KORVANE_DEMO", "SCOTT", Localized("tables")};
    ConfirmationAnswer answer("emptyConfirmation");

    fill();
    selectInTree({tables + QStringList{"T1"}, tables + QStringList{"T2"}, tables + QStringList{"T3"}});
    EntityActions::EmptyTable(*main, nullptr);
    EXPECT_EQ(answer.confirmations, QStringList{Localized("resureEmptyTables").replace("%@", "")});
    EXPECT_EQ(answer.alerts, QStringList());
    for (const char *table : {"T1", "T2", "T3"})
        EXPECT_TRUE(emptied(table)) << table;

    // T1 goes away behind the list's back: its truncate fails, T2's still runs.
    answer.confirmations.clear();
    selectInTree({tables + QStringList{"T1"}, tables + QStringList{"T2"}});
    ASSERT_EQ(errorOf("DROP TABLE T1"), "");
    EntityActions::TruncateTable(*main, nullptr);
    EXPECT_EQ(answer.confirmations, QStringList{Localized("rusuretruncatetables").replace("%@", "")});
    ASSERT_EQ(answer.alerts.size(), 1);
    EXPECT_TRUE(answer.alerts.first().contains("ORA-00942")) << answer.alerts.first().toStdString();
    EXPECT_TRUE(emptied("T2"));
    EXPECT_FALSE(emptied("T3")) << "T3 was not selected";
    EXPECT_FALSE(rowOf(tables + QStringList{"T1"}).isValid()) << "the table list was read again";
    EXPECT_TRUE(rowOf(tables + QStringList{"T2"}).isValid());
}

TEST_F(Commands, ClosingAConnectionWaitsForItsTabsAndCompletesWhenTheyAgree)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    const TAdmServerPtr server = openConnection("KORVANE_DEMO");
    ASSERT_TRUE(server && server->Active());
    auto *document = new tabtest::FakeDocument("report");
    document->refusal = tabtest::FakeDocument::Refusal::WithOwnSheet;
    document->server = server.get();
    server->registerWindow(document);
    TabControlViewManager::sharedInstance()->addTabByViewController(document, true, false);

    main->CloseConnection(server.get());
    RunPostedCalls(); // a close the tab did not hold back would be on its way
    EXPECT_TRUE(server->Active()) << "the tab asks its user first";
    document->discardAndClose();
    RunEventsUntil([&] { return !server->Active(); }, 20000);
    EXPECT_FALSE(server->Active()) << "the second close completes";
    EXPECT_EQ(main->GetSelectedServer(), server) << "the connection's row stays selected";
}

// Until the dump has written its file and closed its progress window (ten seconds at most).
void WaitForDumpFile(const QString &path)
{
    RunEventsUntil([&] { return QFileInfo(path).size() != 0 && !DumpProgressWindowShown(); }, 10000);
}

TEST_F(Commands, DumpsNameTheirFileByTableOrSchemaAndWriteRowsOnlyWhenAsked)
{
    InstallTransferEngine();
    errorOf("INSERT INTO DEPT (DEPTNO) VALUES (10)");
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList tables{"KORVANE_DEMO", "SCOTT", Localized("tables")};
    selectInTree({tables + QStringList{"DEPT"}});
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(main->GetSelectedDatabase());
    ASSERT_TRUE(schema);
    EXPECT_EQ(DumpFileName(main->selection().GetSelectedTables(), *schema), "DEPT.sql");
    selectInTree({tables + QStringList{"DEPT"}, tables + QStringList{"EMP"}});
    EXPECT_EQ(DumpFileName(main->selection().GetSelectedTables(), *schema), "SCOTT.sql");

    selectInTree({tables + QStringList{"DEPT"}});
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows);
        const QString path =
            QString::fromStdString(server->dataDir()) + (rows ? "/rows.sql" : "/structure.sql");
        ASSERT_TRUE(
            EntityActions::DumpTablesToFile(schema, main->selection().GetSelectedTables(), path, rows));
        WaitForDumpFile(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_EQ(text.contains("INSERT INTO \"SCOTT\".\"DEPT\""), rows) << text.toStdString();
    }
}

// The schema row's and the table row's Dump SQL File items, as a user picks them: the save panel is
// answered with a path and the file is read once the progress window has closed.
TEST_F(Commands, DumpItemsOfTheSchemaAndTableMenusWriteTheChosenFile)
{
    InstallTransferEngine();
    ASSERT_EQ(errorOf("INSERT INTO DEPT (DEPTNO) VALUES (10)"), "");
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList schema{"KORVANE_DEMO", "SCOTT"};
    const struct
    {
        const char *name;
        QStringList row;
        int typeId;
        const char *item;
        bool rows;
        bool schemaName; // the panel's choice, left as it comes or unticked
        const char *suggested;
    } cases[] = {
        {"schema, structure and data", schema, kTypeIdSchema, "structureanddata", true, true, "SCOTT.sql"},
        {"table, structure only, without the schema's name",
         schema + QStringList{Localized("tables"), "DEPT"}, kTypeIdTable, "structureonly", false, false,
         "DEPT.sql"},
    };
    // The dump reads through model objects of its own: the main window's table list and the
    // tables' definitions stay as they were.
    selectInTree({schema});
    const auto shownSchema = std::dynamic_pointer_cast<TAdmSchema>(main->GetSelectedDatabase());
    ASSERT_TRUE(shownSchema);
    const auto shown = [&] {
        QStringList list;
        for (const TAdmTablePtr &table : shownSchema->tables())
            list << QString("%1 %2 %3 %4")
                        .arg(table->name())
                        .arg(quintptr(table.get()))
                        .arg(table->GetFieldDefs().size())
                        .arg(table->GetForeignKeyDefs().size() + table->GetIndexDefs().size() +
                             table->GetTriggerDefs().size());
        return list;
    };
    const QStringList before = shown();
    ASSERT_FALSE(before.isEmpty());
    UserDefaults::standard().removeValue("dumpFileFolder"); // an earlier test's dump
    bool dumped = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        selectInTree({c.row});
        const QString path = QString::fromStdString(server->dataDir()) + "/" + c.item + ".sql";
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                // The panel opens in the user's home before any dump, then in the folder of the last
                // one, with the suggested name; never in the program's working folder.
                const std::string folder = panel->directory().absolutePath().toStdString();
                EXPECT_EQ(folder, QDir(dumped ? QString::fromStdString(server->dataDir()) : UserHomeFolder())
                                      .absolutePath()
                                      .toStdString());
                EXPECT_NE(folder, QDir::currentPath().toStdString());
                // Typed as a user does: selectFile leaves the name field alone once it has the focus.
                auto *name = panel->findChild<QLineEdit *>("fileNameEdit");
                ASSERT_TRUE(name);
                EXPECT_EQ(name->text(), c.suggested);
                name->setText(path);
                // The transfer window's choice, ticked as the saved options have it.
                auto *schemaName = panel->findChild<QCheckBox *>("includeSchemaName");
                ASSERT_TRUE(schemaName);
                EXPECT_TRUE(schemaName->isChecked());
                schemaName->setChecked(c.schemaName);
                screenshot(QString("dump-save-panel-") + c.item, panel);
                QMetaObject::invokeMethod(panel, "accept", Qt::QueuedConnection);
            }
        });
        answer.start(10);
        QAction *dump =
            DumpMenuItem(main->resources()->GetEntityMenuByContext(nullptr, c.typeId, nullptr), c.item);
        ASSERT_TRUE(dump);
        for (QObject *submenu : dump->associatedObjects())
            screenshot(QString("dump-items-") + c.item, qobject_cast<QWidget *>(submenu));
        dump->trigger();
        WaitForDumpFile(path);
        dumped = true;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(c.schemaName ? "CREATE TABLE \"SCOTT\".\"DEPT\"" : "CREATE TABLE \"DEPT\""))
            << text.toStdString();
        EXPECT_EQ(text.contains("INSERT INTO \"SCOTT\".\"DEPT\""), c.rows) << text.toStdString();
        EXPECT_EQ(TAdmObjectSpace::DumpIncludesSchemaName(c.typeId == kTypeIdTable), c.schemaName);
        EXPECT_EQ(shown(), before);
    }
}

// A dump to a file that cannot be created (here under a plain file, which no user can make a folder
// of) is told to the user as soon as the save panel closes; no run starts, and neither the folder nor
// the schema-name choice of the failed attempt is kept for the next panel.
TEST_F(Commands, DumpItemsTellAFileThatCannotBeCreatedAndKeepTheLastGoodFolder)
{
    InstallTransferEngine();
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QString folder = QString::fromStdString(server->dataDir());
    QFile blocker(folder + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder + "/blocker/dump.sql";
    const QStringList schema{"KORVANE_DEMO", "SCOTT"};
    const struct
    {
        const char *name;
        QStringList row;
        int typeId;
        bool tables; // which saved schema-name choice the item uses
    } cases[] = {
        {"schema menu", schema, kTypeIdSchema, false},
        {"table menu", schema + QStringList{Localized("tables"), "DEPT"}, kTypeIdTable, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard().setValue("dumpFileFolder", folder);
        const bool choice = TAdmObjectSpace::DumpIncludesSchemaName(c.tables);
        selectInTree({c.row});
        QAction *dump = DumpMenuItem(main->resources()->GetEntityMenuByContext(nullptr, c.typeId, nullptr),
                                     "structureonly");
        ASSERT_TRUE(dump);
        // Answers the panel with `typed` (cancels it when empty), the schema-name box flipped, and
        // records the panel's folder, the alerts and whether a progress window came.
        QString panelFolder;
        QStringList alerts;
        bool progressSeen = false;
        const auto pick = [&](const QString &typed) {
            bool answered = false;
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                progressSeen = progressSeen || DumpProgressWindowShown();
                QWidget *modal = QApplication::activeModalWidget();
                if (auto *panel = qobject_cast<QFileDialog *>(modal); panel && !answered) {
                    answered = true;
                    panelFolder = panel->directory().absolutePath();
                    if (auto *box = panel->findChild<QCheckBox *>("includeSchemaName"))
                        box->setChecked(!box->isChecked());
                    panel->findChild<QLineEdit *>("fileNameEdit")->setText(typed);
                    QMetaObject::invokeMethod(panel, typed.isEmpty() ? "reject" : "accept",
                                              Qt::QueuedConnection);
                } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    alerts << box->windowTitle() + "|" + box->text() + "|" + box->objectName();
                    box->done(0);
                }
            });
            answer.start(5);
            dump->trigger();
            RunEventsUntil([&] { return answered && !QApplication::activeModalWidget(); }, 20000);
            EXPECT_TRUE(answered);
        };
        pick(path);
        EXPECT_EQ(alerts.join("\n").toStdString(),
                  (Localized("error") + "|" + Localized("cannotOpenFileForWriting") + " \n\t" + path +
                   "|dumpFileNotWritable")
                      .toStdString());
        EXPECT_FALSE(progressSeen) << "no run starts";
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(TAdmObjectSpace::DumpIncludesSchemaName(c.tables), choice);
        alerts.clear();
        pick(QString());
        EXPECT_EQ(panelFolder.toStdString(), QDir(folder).absolutePath().toStdString())
            << "the next panel opens in the last good folder";
        EXPECT_TRUE(alerts.isEmpty());
    }
}

TEST_F(Commands, TablesAndViewsOpenTheirRowsWithTheLargeObjectModeOfTheMenuItem)
{
    // What the table data window was asked: the object, its large-object mode ("" for the
    // executor's default) and whether an open tab could come to the front instead.
    QStringList opened;
    SetTableDataOpener([&](const std::shared_ptr<TAdmObject> &object, const bool *blobTable, bool askPolicy) {
        const auto *named = dynamic_cast<const TAdmNamedObject *>(object.get());
        opened << QString("%1 %2 %3")
                      .arg(named ? named->name() : "?", blobTable ? (*blobTable ? "out" : "in") : "default",
                           askPolicy ? "policy" : "again");
        return true;
    });
    const auto uninstall = qScopeGuard([] { SetTableDataOpener(nullptr); });
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const QStringList schema{"KORVANE_DEMO", "SCOTT"};
    const QStringList tables = schema + QStringList{Localized("tables")};
    selectInTree({tables + QStringList{"DEPT"}, tables + QStringList{"EMP"}});
    const auto trigger = [&](int typeId, const char *key) {
        QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, typeId, nullptr);
        ASSERT_TRUE(menu);
        // Items that open a window end in an ellipsis.
        for (QAction *item : menu->actions())
            if (item->text() == Localized(key) || item->text() == GetNeedPopupFormat(Localized(key)))
                return item->trigger();
        ADD_FAILURE() << "no item " << key;
    };
    screenshot("table-menu", main->resources()->GetEntityMenuByContext(nullptr, 1, nullptr));
    trigger(1, "opentable");
    trigger(1, "opentablelargeobjectslater");
    EXPECT_EQ(opened, QStringList({"DEPT in policy", "EMP in policy", "DEPT out policy", "EMP out policy"}));

    // A double click opens the one table, asking the policy; opening by type id does not ask.
    opened.clear();
    selectInTree({tables + QStringList{"BONUS"}});
    main->OnDoubleClickConnectionTree();
    OpenActions::OpenAdmObjectOfType(*main, main->selection().GetSelectedTables().value(0), 1);
    selectInTree({schema + QStringList{Localized("views"), "EMPS"}});
    trigger(4, "openview");
    main->OnDoubleClickConnectionTree();
    OpenActions::OpenAdmObjectOfType(*main, main->selection().GetSelectedView(), 7);
    EXPECT_EQ(opened, QStringList({"BONUS default policy", "BONUS default again", "EMPS default policy",
                                   "EMPS default policy"}));

    // Without the window nothing opens and the user is told; no view designer is installed.
    const auto told = [&] {
        return main->window()->findChildren<QMessageBox *>("windowNotAvailable").size();
    };
    trigger(4, "designview");
    EXPECT_EQ(told(), 1);
    SetTableDataOpener(nullptr);
    trigger(4, "openview");
    EXPECT_EQ(told(), 2);
    EXPECT_EQ(opened.size(), 4);
}

namespace {

// A store that keeps every password (its blob is the bytes with a prefix).
class AcceptingStore : public SavedPasswordStore
{
public:
    int StorePassword(const QString &, const QString &, QByteArray *outBlob,
                      const QByteArray &password) override
    {
        *outBlob = "kept:" + password;
        return 0;
    }
    int RetrievePassword(const QString &, const QString &, const QByteArray &blob, QByteArray *outPassword,
                         int) override
    {
        *outPassword = blob.mid(5);
        return 0;
    }
};

} // namespace

TEST_F(Commands, ADoubleClickInTheTreeActsByTheRowsKind)
{
    ASSERT_EQ(errorOf("CREATE PROCEDURE RAISE_SAL AS BEGIN NULL; END;"), "");
    QStringList opened;
    SetTableDataOpener([&](const std::shared_ptr<TAdmObject> &object, const bool *, bool) {
        opened << "data " + static_cast<const TAdmNamedObject *>(object.get())->name();
        return true;
    });
    TAdmStoredProc::setDesignerOpener(
        [&](const std::shared_ptr<TAdmStoredProc> &routine, TAdmStoredProc::DesignerRun) {
            opened << "design " + routine->name();
            return nullptr;
        });
    const auto uninstall = qScopeGuard([] {
        SetTableDataOpener(nullptr);
        TAdmStoredProc::setDesignerOpener(nullptr);
    });
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    ColorOutlineView *tree = main->connectionTree();
    // The row at the path without expanding anything on the way.
    const auto found = [&](const QStringList &path) {
        QModelIndex at;
        for (const QString &name : path)
            at = child(at, name);
        return at;
    };
    // Selecting a row may reload the tree: the row is looked up again before the click.
    const auto doubleClick = [&](const QStringList &path) {
        tree->setCurrentIndex(found(path));
        QCoreApplication::processEvents();
        const QModelIndex row = found(path);
        ASSERT_TRUE(row.isValid());
        DoubleClickRow(tree, row);
        QCoreApplication::processEvents();
    };
    const QStringList schema{"KORVANE_DEMO", "SCOTT"};
    struct Row
    {
        QStringList path;
        bool expandedBefore;
        bool expandedAfter;
        QStringList opens;
    } rows[] = {
        // An object group only selects; its arrow expands it.
        {schema + QStringList{Localized("tables")}, false, false, {}},
        // An open schema is opened again, which shows its groups.
        {schema, false, true, {}},
        {{"KORVANE_DEMO", Localized("otherschemas")}, false, true, {}},
        {{"KORVANE_DEMO", Localized("otherschemas")}, true, false, {}},
        {schema + QStringList{Localized("tables"), "BONUS"}, false, false, {"data BONUS"}},
        {schema + QStringList{Localized("views"), "EMPS"}, false, false, {"data EMPS"}},
        {schema + QStringList{Localized("functions"), "RAISE_SAL"}, false, false, {"design RAISE_SAL"}},
    };
    for (const Row &row : rows) {
        const QString where = row.path.join('/');
        rowOf(row.path);
        QCoreApplication::processEvents();
        QModelIndex index = found(row.path);
        ASSERT_TRUE(index.isValid()) << where.toStdString() << " in\n" << dump({}, 0).toStdString();
        // Expanding may load a group, which resets the tree and restores what was expanded: set the
        // state again on the new row until it holds.
        for (int attempt = 0; attempt < 3 && tree->isExpanded(index) != row.expandedBefore; ++attempt) {
            tree->setExpanded(index, row.expandedBefore);
            QCoreApplication::processEvents();
            index = found(row.path);
        }
        ASSERT_EQ(tree->isExpanded(index), row.expandedBefore) << where.toStdString();
        opened.clear();
        doubleClick(row.path);
        index = found(row.path);
        ASSERT_TRUE(index.isValid()) << where.toStdString();
        EXPECT_EQ(tree->isExpanded(index), row.expandedAfter) << where.toStdString();
        EXPECT_EQ(opened, row.opens) << where.toStdString();
    }
    EXPECT_TRUE(main->GetSelectedServer()->Active());
}

TEST_F(Commands, ADoubleClickedSchemaOpensWithItsSessionAndListsReadOffTheGuiThread)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ColorOutlineView *tree = main->connectionTree();
    // As the window system delivers a double click on the row the path names.
    const auto doubleClick = [&](const std::function<QModelIndex()> &found) {
        tree->setCurrentIndex(found());
        QCoreApplication::processEvents();
        const QModelIndex row = found();
        ASSERT_TRUE(row.isValid());
        // The session is proven, the schema chosen and the lists read on the connection's worker.
        const GuiThreadWatched watched;
        DoubleClickRow(tree, row);
        QCoreApplication::processEvents();
    };
    const auto connection = [&] { return child({}, "KORVANE_DEMO"); };
    ASSERT_TRUE(openConnection("KORVANE_DEMO"));
    const TAdmObjectSpacePtr scott = main->GetSelectedServer()->FindDatabase("SCOTT");
    EXPECT_TRUE(scott && scott->Active()) << "the session's own schema opens with it";

    const auto others = [&] { return child(connection(), Localized("otherschemas")); };
    ASSERT_TRUE(others().isValid());
    tree->expand(others());
    QCoreApplication::processEvents();
    const TAdmObjectSpacePtr hr = main->GetSelectedServer()->FindDatabase("HR");
    ASSERT_TRUE(hr && !hr->Active());
    const auto hrRow = [&] { return child(others(), "HR"); };
    doubleClick(hrRow);
    EXPECT_TRUE(hr->Active());
    const QModelIndex row = hrRow();
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(tree->isExpanded(row)) << "the opened schema shows its groups";
    EXPECT_TRUE(child(row, Localized("tables")).isValid());
    ASSERT_TRUE(main->GetSelectedDatabase());
    EXPECT_EQ(main->GetSelectedDatabase()->name(), "HR");

    // A click on a group not read yet shows its list, read on the worker as well.
    const auto hrSchema = std::dynamic_pointer_cast<TAdmSchema>(hr);
    ASSERT_TRUE(hrSchema);
    ASSERT_FALSE(hrSchema->IsObjectGottenForSelectedType(kTypeIdViewGroup));
    const QModelIndex views = child(hrRow(), Localized("views"));
    ASSERT_TRUE(views.isValid());
    tree->scrollTo(views);
    tree->doItemsLayout();
    {
        const GuiThreadWatched watched;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(views).center());
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(hrSchema->IsObjectGottenForSelectedType(kTypeIdViewGroup));
}

TEST_F(Commands, ACloudConnectionAsksOnceWhetherToSaveItsPasswords)
{
    struct Row
    {
        const char *name;
        bool storeInstalled;
        const char *button;
        bool saved;
    } rows[] = {
        {"cancel", true, "cancel", false},
        {"save", true, "save", true},
        {"save without a store", false, "save", false},
    };
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto previous =
            InstallSavedPasswordStore(row.storeInstalled ? std::make_shared<AcceptingStore>() : nullptr);
        main->connectionTree()->setCurrentIndex(child({}, "KORVANE_DEMO"));
        const TAdmServerPtr server = main->GetSelectedServer();
        ASSERT_TRUE(server);
        server->shouldasksavepassword = true;
        server->options.httpParam.useauth = true; // counts, but its tunnel is not in use
        QTimer dismiss;                           // the store's refusal is told in an alert of its own
        QObject::connect(&dismiss, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        dismiss.start(10);
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        auto *sheet = main->window()->findChild<QMessageBox *>("savePasswordSheet");
        ASSERT_TRUE(sheet);
        for (QAbstractButton *button : sheet->buttons())
            if (button->text() == Localized(row.button))
                button->click();
        RunPostedCalls(); // the answer's queued handling
        EXPECT_EQ(server->savepassword, row.saved);
        EXPECT_FALSE(server->options.httpParam.savepwd) << "the HTTP tunnel is not in use";
        EXPECT_FALSE(server->shouldasksavepassword) << "asked once";
        EXPECT_TRUE(server->Active());
        server->Close();
        main->connectionTree()->setCurrentIndex(child({}, "KORVANE_DEMO"));
        main->GetSelectedServer()->savepassword = false;
        InstallSavedPasswordStore(previous);
    }
}

namespace {

// The demo connection as the demo set-up saves it, in a window of the test's own.
class DemoCommands : public DemoMainWindow
{
protected:
    void TearDown() override
    {
        main.reset();
        DemoMainWindow::TearDown();
    }
    std::unique_ptr<KorvaneMain> main;
};

} // namespace

// Save on the once-only question, with no saved-password store to seal the passwords: the user is told
// in words, and nothing claims to be saved, neither the connection nor its stored settings.
TEST_F(DemoCommands, SaveOnThePasswordQuestionWithoutAStoreSavesNothingAndSaysSo)
{
    const auto previous = InstallSavedPasswordStore(nullptr);
    const auto restore = qScopeGuard([&] { InstallSavedPasswordStore(previous); });
    main = started<KorvaneMain>();
    ColorOutlineView *tree = main->connectionTree();
    const QModelIndex row = ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO");
    ASSERT_TRUE(row.isValid());
    tree->setCurrentIndex(row);
    const TAdmServerPtr server = main->GetSelectedServer();
    ASSERT_TRUE(server);
    server->shouldasksavepassword = true; // as the cloud client adds a connection
    QString told;
    WhenModal("passwordsNotSaved", [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        told = box->text();
        box->accept();
    });
    PasswordPromptAnswer answer(QString("demo"));
    DoubleClickRow(tree, row);
    const auto sheet = [&] { return main->window()->findChild<QMessageBox *>("savePasswordSheet"); };
    ASSERT_TRUE(RunEventsUntil([&] { return sheet() && sheet()->isVisible(); }, 20000)) << "the question";
    QAbstractButton *save = nullptr;
    for (QAbstractButton *button : sheet()->buttons())
        if (button->text() == Localized("save"))
            save = button;
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return !told.isEmpty() && !server->shouldasksavepassword; }, 20000));
    EXPECT_EQ(told.toStdString(),
              "Passwords cannot be saved on this computer: the password store is not available.");
    EXPECT_FALSE(server->savepassword);
    EXPECT_TRUE(server->Active()) << "the connection opens all the same";
    const QVariantMap stored = GetAllServersSettingsByServerTypeAndUUID(kServerTypeOracle, QString())
                                   .value("MyConnections")
                                   .toMap()
                                   .value("KORVANE_DEMO")
                                   .toMap();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.value(SavedConnectionKey::SavePassword).toInt(), 0);
    EXPECT_TRUE(stored.value(SavedConnectionKey::Password).toByteArray().isEmpty()) << "no password kept";
}

// Opening a connection does not write its settings again unless the save-password question was asked:
// a saved password the store cannot encrypt this run would be left out of the rewrite and lost.
TEST_F(Commands, OpeningAConnectionKeepsTheSavedPasswordTheStoreCannotReadThisRun)
{
    saveConnection("KORVANE_DEMO", "scott", {{"savepassword", 1}});
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(3, QString());
    QVariantMap local = all.value("MyConnections").toMap();
    QVariantMap entry = local.value("KORVANE_DEMO").toMap();
    const QByteArray kept("a password sealed by another run's store");
    entry.insert("key", kept);
    local.insert("KORVANE_DEMO", entry);
    all.insert("MyConnections", local);
    SetAllServersSettingsByServerTypeAndUserInfo(3, all, QString(), QString());
    const auto previous = InstallSavedPasswordStore(nullptr); // none: nothing can be read or sealed
    main = started<KorvaneMain>();
    main->connectionTree()->setCurrentIndex(child({}, "KORVANE_DEMO"));
    const TAdmServerPtr server = main->GetSelectedServer();
    ASSERT_TRUE(server);
    {
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        RunPostedCalls();
    }
    EXPECT_TRUE(server->Active()) << server->sqlConnection()->getLastErrorMessage().toStdString();
    const QVariantMap stored = GetAllServersSettingsByServerTypeAndUUID(3, QString())
                                   .value("MyConnections")
                                   .toMap()
                                   .value("KORVANE_DEMO")
                                   .toMap();
    EXPECT_EQ(stored.value("key").toByteArray(), kept);
    InstallSavedPasswordStore(previous);
}

namespace {

// The connection row's own menu, right-clicked: Open Connection is on for a closed connection and off
// once it is open (there is nothing to open, and choosing it waited on the server), Close Connection
// the other way round.
TEST_F(Commands, TheConnectionsMenuOffersOpenOnlyWhileItIsClosed)
{
    saveConnection("KORVANE_DEMO", "scott");
    main = started<KorvaneMain>();
    ColorOutlineView *tree = main->connectionTree();
    const auto menuItems = [&] {
        const QModelIndex row = child({}, "KORVANE_DEMO");
        tree->setCurrentIndex(row);
        const QPoint at = tree->visualRect(row).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &click);
        RunEventsUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; },
                       10000);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QStringList enabled;
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            for (const char *key : {"openconnection", "closeconnection"})
                if (item->isVisible() && item->text() == Localized(key))
                    enabled << QStringLiteral("%1=%2").arg(key).arg(item->isEnabled());
        if (menu)
            menu->hide();
        return enabled.join(' ').toStdString();
    };
    EXPECT_EQ(menuItems(), "openconnection=1 closeconnection=0");
    const TAdmServerPtr server = openConnection("KORVANE_DEMO");
    ASSERT_TRUE(server && server->Active());
    EXPECT_EQ(menuItems(), "openconnection=0 closeconnection=1");
}

} // namespace
