// A session the server ended, met as a user meets it: the demo connection open in the main window,
// its sessions killed on the stand-in, then a click in the window. And Close Connection while a query
// tab of that connection holds unsaved text, a maintenance item on a routine dropped behind the
// window's back, and the list's Add once the server is gone. Also View > Query Log.

#include "DemoProgramFixture.h"
#include "KorvaneMainResourcesLookups.h"
#include "app/QueryLogFile.h"
#include "app/TextFunctions.h"
#include "mainwindow/KorvaneMainResources.h"
#include "program/InstallHooks.h"
#include "query/window/QueryView.h"
#include "standins/StandinClientSession.h"
#include "support/PostedCalls.h"
#include "support/RowMenu.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using korvane::test::Client;

namespace {

class LostSession : public DemoProgramWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoProgramWindow::serverArgs();
        args.insert(args.end(), {"--user", "admin:admin:dba", "--fault-control"});
        return args;
    }
    // Ends every session of the demo user as an administrator would; answers how many.
    int killDemoSessions()
    {
        Client admin;
        EXPECT_EQ(admin.connect(server->descriptor(), "admin", "admin"), OCI_SUCCESS);
        int killed = 0;
        for (;;) {
            const std::string session = admin.scalar(
                "SELECT SID || ',' || SERIAL# FROM V$SESSION WHERE USERNAME = 'DEMO' AND ROWNUM = 1");
            if (session == "<none>" || session.empty() || killed > 20)
                break;
            EXPECT_EQ(admin.run("ALTER SYSTEM KILL SESSION '" + session + "'"), OCI_SUCCESS) << admin.error();
            ++killed;
        }
        return killed;
    }
    std::string demoSessions()
    {
        Client admin;
        EXPECT_EQ(admin.connect(server->descriptor(), "admin", "admin"), OCI_SUCCESS);
        return admin.scalar("SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'DEMO'");
    }
    // The object list's Refresh button, as the bottom bar shows it.
    QToolButton *listRefreshButton() const
    {
        for (QToolButton *button : main->window()->findChildren<QToolButton *>())
            if (button->property("bottomBarKey").toString() == "refresh" && button->isVisible())
                return button;
        return nullptr;
    }
    QStringList listedNames() const
    {
        QStringList names;
        for (int r = 0; r < main->objectListModel()->rowCount(); ++r)
            names << main->objectListModel()->index(r, 0).data().toString();
        return names;
    }
    // Lists the demo tables, clicks EMP, stops the stand-in and runs the command on the list; answers the
    // names of the boxes that came (a delete or empty confirmation answered OK, any other box closed).
    QStringList
    boxesOfACommandWithTheServerGone(const std::function<void(ColorOutlineView *, QPoint)> &command)
    {
        SelectDemoSchema(main.get(), 1);
        EXPECT_TRUE(main->PerformNamedAction("TableButton:", nullptr));
        EXPECT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000))
            << "the tables listed";
        ColorOutlineView *list = main->majoroutlineview();
        const QPoint at = list->visualRect(main->objectListModel()->index(
                                               static_cast<int>(listedNames().indexOf("EMP")), 0))
                              .center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
        server->kill();

        QStringList boxes;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // A box of no name of its own is the model's alert: its texts say which.
            boxes << (box->objectName().isEmpty() ? box->text() + " / " + box->informativeText()
                                                  : box->objectName());
            if (box->objectName() == "deleteConfirmation" || box->objectName() == "emptyConfirmation")
                box->buttons().first()->click();
            else
                box->done(0);
        });
        poll.start(10);
        command(list, at);
        EXPECT_TRUE(RunEventsUntil([&] { return boxes.contains("connectionLinkLost"); }, 20000))
            << "the message";
        RunPostedCalls(3); // a second box would come queued after the first
        RunEventsUntil([&] { return boxes.size() > 2; }, 500);
        return boxes;
    }
    // A new query tab on the demo schema, as New Query opens it.
    QueryView *newQueryTab()
    {
        main->NewQuery(nullptr);
        QueryView *tab = nullptr;
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *query = qobject_cast<QueryView *>(item->identifier()))
                tab = query;
        return tab;
    }
};

} // namespace

TEST_F(LostSession, ASessionTheServerEndedIsOpenedAgainAtTheNextClick)
{
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    EXPECT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000)) << "the tables listed";
    ASSERT_GE(killDemoSessions(), 1);

    // The refresh button of the object list, twice: the first call meets the kill and says so, the
    // next one opens a new session; never "not logged on".
    ConfirmationAnswer alerts("none");
    for (int click = 0; click < 2; ++click) {
        main->ObjectRefreshSegmentedControlAction(nullptr);
        RunPostedCalls(3); // the model's alerts are queued // the model's alerts are queued
    }
    EXPECT_LE(alerts.alerts.size(), 1) << alerts.alerts.join("; ").toStdString();
    for (const QString &alert : alerts.alerts)
        EXPECT_TRUE(alert.contains("ORA-00028")) << alert.toStdString();
    EXPECT_TRUE(listedNames().contains("EMP")) << listedNames().join(", ").toStdString();
    EXPECT_TRUE(demo->Active());
    Client admin;
    ASSERT_EQ(admin.connect(server->descriptor(), "admin", "admin"), OCI_SUCCESS);
    EXPECT_NE(admin.scalar("SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'DEMO'"), "0")
        << "a new session serves the window";
}

// The server restarted under the open connection: its sessions end unanswered (ORA-03113). The
// object list's Refresh button and the whole tree's refresh (as Sign In runs it) open a new session
// and read again, without a box.
TEST_F(LostSession, AServerRestartedUnderTheWindowIsReadAgainWithoutABox)
{
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    ASSERT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000)) << "the tables listed";
    QToolButton *refresh = listRefreshButton();
    ASSERT_TRUE(refresh && refresh->isEnabled());
    const struct
    {
        const char *how;
        std::function<void()> refresh;
    } ways[] = {
        {"the list's Refresh button", [&] { QTest::mouseClick(refresh, Qt::LeftButton); }},
        {"the tree's Refresh",
         [&] { PerformResourcesAction(main->resources(), "RefreshConnection:", nullptr); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        ConfirmationAnswer alerts("none");
        ASSERT_EQ(server->setFaults(standin::FaultSwitches(1, 3113)), 0);
        way.refresh();
        RunPostedCalls(3); // the model's reports are queued
        EXPECT_EQ(server->setFaults({}), 1) << "a statement met the restart";
        EXPECT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000))
            << listedNames().join(", ").toStdString();
        RunPostedCalls(3);
        EXPECT_EQ(alerts.alerts, QStringList()) << "no box";
        EXPECT_TRUE(alerts.confirmations.isEmpty());
        EXPECT_TRUE(demo->Active());
    }
}

// The server ends the session and refuses the next logon: the tree shows the connection closed and
// the user is told; opening it again later works.
TEST_F(LostSession, ASessionThatCannotBeOpenedAgainIsShownClosedAndSaysWhy)
{
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    EXPECT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000)) << "the tables listed";
    ASSERT_GE(killDemoSessions(), 1);
    standin::FaultSwitches refuse;
    refuse.refuseConnect = 1;
    ASSERT_EQ(server->setFaults(refuse), 0);
    {
        ConfirmationAnswer told("connectionLinkLost");
        for (int click = 0; click < 2; ++click) {
            main->ObjectRefreshSegmentedControlAction(nullptr);
            RunPostedCalls(3); // the model's alerts are queued
        }
        EXPECT_TRUE(RunEventsUntil([&] { return !told.confirmations.isEmpty(); }, 10000)) << "the message";
        EXPECT_EQ(told.confirmations.value(0),
                  LocalizedWithArguments("connectionlinklost", {"KORVANE_DEMO"}));
        for (const QString &alert : told.alerts)
            EXPECT_FALSE(alert.contains("ORA-01012")) << alert.toStdString();
    }
    EXPECT_FALSE(demo->Active()) << "shown closed in the tree";
    EXPECT_EQ(server->setFaults({}), 1) << "the logon was refused once";

    PasswordPromptAnswer answer(QString("demo"));
    main->OpenConnection(demo.get());
    EXPECT_TRUE(RunEventsUntil([&] { return demo->Active(); }, 20000)) << "opened again";
}

// A connection double-clicked open again shows its schemas, whether it was closed from its menu or
// because the server went away under it (and came back).
TEST_F(LostSession, ADoubleClickOpensTheConnectionAgainWithItsSchemasShown)
{
    QApplication::setActiveWindow(main->window());
    ColorOutlineView *tree = main->connectionTree();
    const auto *model = main->connectionTreeModel();
    const auto connection = [&] { return ChildNamed(model, {}, "KORVANE_DEMO"); };
    const auto schemaShown = [&] {
        const QModelIndex demo = ChildNamed(model, connection(), "DEMO");
        return tree->isExpanded(connection()) && demo.isValid() && tree->visualRect(demo).isValid();
    };
    const auto schema = [&] { return ChildNamed(model, connection(), "DEMO"); };
    const auto doubleClick = [&](const QModelIndex &row) {
        DoubleClickRow(tree, row);
        QCoreApplication::processEvents();
    };
    const auto doubleClickTheConnection = [&] {
        PasswordPromptAnswer answer(QString("demo"));
        doubleClick(connection());
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 20000))
            << "opened";
        QCoreApplication::processEvents();
    };
    // The schema's tables listed, the session ended (by the cut given or the fault switch's) with the next
    // logon refused, and the list's Refresh clicked; then the server takes logons again and what was
    // queued behind the box runs.
    const auto refreshWithTheLogonRefused = [&](const std::function<void()> &cut,
                                                const standin::FaultSwitches &faults, int struck) {
        doubleClick(schema());
        ASSERT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000));
        QToolButton *refresh = listRefreshButton();
        ASSERT_TRUE(refresh && refresh->isEnabled());
        ConfirmationAnswer told("connectionLinkLost");
        cut();
        ASSERT_EQ(server->setFaults(faults), 0);
        QTest::mouseClick(refresh, Qt::LeftButton);
        EXPECT_TRUE(RunEventsUntil([&] { return !told.confirmations.isEmpty(); }, 20000)) << "told";
        RunPostedCalls(3);
        EXPECT_EQ(server->setFaults({}), struck) << "the fault switch struck";
        RunPostedCalls(3);
    };
    const struct
    {
        const char *how;
        std::function<void()> close;
    } closes[] = {
        {"closed from its menu",
         [&] { TriggerRowMenuItem(tree, tree->visualRect(connection()).center(), "closeconnection"); }},
        {"the server gone under it",
         [&] {
             // The schema opened and shown with its groups, then the server killed and the schema
             // double-clicked again.
             doubleClick(schema());
             ASSERT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000));
             ASSERT_TRUE(tree->isExpanded(schema()));
             const int port = server->port();
             server->kill();
             ConfirmationAnswer told("connectionLinkLost");
             doubleClick(schema());
             EXPECT_TRUE(RunEventsUntil([&] { return !told.confirmations.isEmpty(); }, 20000)) << "told";
             RunPostedCalls(3);
             // The server back on its port, as the user starts it again.
             ASSERT_TRUE(server->start(port));
         }},
        {"its session killed, the next logon refused and the list's Refresh clicked",
         [&] {
             refreshWithTheLogonRefused([&] { ASSERT_GE(killDemoSessions(), 1); },
                                        standin::FaultSwitches(0, 0, -1, 1), 1);
         }},
        {"its session cut at the list's Refresh and the next logon refused",
         [&] { refreshWithTheLogonRefused([] {}, standin::FaultSwitches(1, 3113, -1, 1), 2); }},
    };
    for (const auto &c : closes) {
        SCOPED_TRACE(c.how);
        if (!main->GetSelectedServer() || !main->GetSelectedServer()->Active())
            doubleClickTheConnection();
        ASSERT_TRUE(RunEventsUntil(schemaShown, 10000)) << "shown open before it closes";
        const TAdmServerPtr demo = main->GetSelectedServer();
        c.close();
        ASSERT_TRUE(RunEventsUntil([&] { return demo && !demo->Active(); }, 20000)) << "shown closed";
        RunPostedCalls(3);
        EXPECT_FALSE(demo->sqlConnection()->isConnected()) << "a connection shown closed holds no session";
        EXPECT_EQ(demoSessions(), "0") << "nothing opened one behind the user's back";
        doubleClickTheConnection();
        EXPECT_TRUE(RunEventsUntil(schemaShown, 10000)) << "its schemas shown again";
    }
}

// A double click on a connection that is open already proves its session on the connection's worker (the
// guard fails any server work on the GUI thread) and leaves it open with its schemas shown; a session the
// server ended meanwhile is replaced by a new one.
TEST_F(LostSession, ADoubleClickOnAnOpenConnectionProvesItsSessionOffTheGuiThread)
{
    QApplication::setActiveWindow(main->window());
    ColorOutlineView *tree = main->connectionTree();
    const auto *model = main->connectionTreeModel();
    const auto connection = [&] { return ChildNamed(model, {}, "KORVANE_DEMO"); };
    {
        PasswordPromptAnswer answer(QString("demo"));
        DoubleClickRow(tree, connection());
        ASSERT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 20000));
    }
    const TAdmServerPtr demo = main->GetSelectedServer();
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "its session killed" : "its session alive");
        if (killed) {
            ASSERT_GE(killDemoSessions(), 1);
        }
        PasswordPromptAnswer answer(QString("demo"));
        DoubleClickRow(tree, connection());
        QCoreApplication::processEvents();
        EXPECT_EQ(answer.asked, 0) << "no password asked of an open connection";
        EXPECT_TRUE(demo->Active());
        EXPECT_TRUE(RunEventsUntil([&] { return tree->isExpanded(connection()); }, 10000));
    }
    Client admin;
    ASSERT_EQ(admin.connect(server->descriptor(), "admin", "admin"), OCI_SUCCESS);
    EXPECT_NE(admin.scalar("SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'DEMO'"), "0")
        << "a new session serves the window";
}

// The server is gone (killed, so nothing answers the next logon) and the user presses the object
// list's Refresh: one failure, one box, the one that says the connection is now closed.
struct GoneKind
{
    const char *kindAction;
    const char *listed;
};

class ServerGoneAtRefresh : public LostSession, public ::testing::WithParamInterface<GoneKind>
{
};

TEST_P(ServerGoneAtRefresh, ShowsOneBox)
{
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    ASSERT_TRUE(main->PerformNamedAction(GetParam().kindAction, nullptr));
    EXPECT_TRUE(RunEventsUntil([&] { return listedNames().contains(GetParam().listed); }, 20000))
        << "the objects listed";
    QToolButton *refresh = listRefreshButton();
    ASSERT_TRUE(refresh && refresh->isEnabled());
    server->kill();

    ConfirmationAnswer told("connectionLinkLost");
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(RunEventsUntil([&] { return !told.confirmations.isEmpty(); }, 20000)) << "the message";
    RunPostedCalls(3); // a second box would come queued after the first // a second box would come queued
                       // after the first
    EXPECT_EQ(told.confirmations,
              QStringList{LocalizedWithArguments("connectionlinklost", {"KORVANE_DEMO"})});
    EXPECT_EQ(told.alerts, QStringList()) << "no second box for the same failure";
    EXPECT_FALSE(demo->Active()) << "shown closed in the tree";

    // The list of the closed connection is that of a closed one: nothing listed, nothing to add or
    // refresh on it until it opens again.
    EXPECT_TRUE(RunEventsUntil([&] { return listedNames().isEmpty(); }, 5000))
        << listedNames().join(", ").toStdString();
    for (QToolButton *button : main->window()->findChildren<QToolButton *>()) {
        const QString key = button->property("bottomBarKey").toString();
        if (button->isVisible() && (key == "add" || key == "addWithArrow" || key == "refresh")) {
            EXPECT_FALSE(button->isEnabled()) << key.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ServerGoneAtRefresh,
    ::testing::Values(GoneKind{"TableButton:", "EMP"}, GoneKind{"ViewButton:", "EMP_DETAILS"},
                      GoneKind{"StoredProcButton:", "RAISE_SALARY"}, GoneKind{"SequenceButton:", "EMP_SEQ"}),
    [](const ::testing::TestParamInfo<GoneKind> &info) { return std::string(info.param.listed); });

// The list's Add on a server that is gone: a designer cannot open, and the loss is told once, by the
// link-lost box; no designer's own "error" box beside it and no tab.
TEST_F(LostSession, AddOnAServerThatIsGoneShowsOneBoxAndNoDesigner)
{
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    ASSERT_TRUE(main->PerformNamedAction("SequenceButton:", nullptr));
    ASSERT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP_SEQ"); }, 20000)) << "the sequences";
    QToolButton *add = nullptr;
    for (QToolButton *button : main->window()->findChildren<QToolButton *>()) {
        const QString key = button->property("bottomBarKey").toString();
        if ((key == "add" || key == "addWithArrow") && button->isVisible())
            add = button;
    }
    ASSERT_TRUE(add && add->isEnabled());
    const int tabsBefore = TabControlViewManager::sharedInstance()->allTabs().size();
    server->kill();

    ConfirmationAnswer told("connectionLinkLost");
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(RunEventsUntil([&] { return !told.confirmations.isEmpty(); }, 20000)) << "the message";
    RunPostedCalls(3); // a second box would come queued after the first
    EXPECT_EQ(told.confirmations,
              QStringList{LocalizedWithArguments("connectionlinklost", {"KORVANE_DEMO"})});
    EXPECT_EQ(told.alerts, QStringList()) << "no second box for the same failure";
    EXPECT_EQ(TabControlViewManager::sharedInstance()->allTabs().size(), tabsBefore) << "no designer opened";
    EXPECT_FALSE(demo->Active());
}

// The server is gone when the user deletes or renames a listed table: the command fails once and is
// told once, by the box that says the connection is now closed.
TEST_F(LostSession, ADeleteWithTheServerGoneShowsOneBox)
{
    const QStringList boxes = boxesOfACommandWithTheServerGone(
        [](ColorOutlineView *list, QPoint) { QTest::keyClick(list, Qt::Key_Delete); });
    EXPECT_EQ(boxes, QStringList({"deleteConfirmation", "connectionLinkLost"}));
}

// Rename through the row's menu and its name cell.
void RenameFromTheRowsMenu(ColorOutlineView *list, QPoint at, const QString &newName)
{
    TriggerRowMenuItem(list, at, "rename");
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor) << "the name cell opens an editor";
    editor->setText(newName);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The table commands of the row's menu with the server gone: each fails once and is told once, by the
// box that says the connection is now closed, and runs off the GUI thread (the guard is on).
struct TableCommandCase
{
    const char *item;
    QStringList boxes;
};
class LostSessionTableCommand : public LostSession, public ::testing::WithParamInterface<TableCommandCase>
{
};

TEST_P(LostSessionTableCommand, ShowsOneBox)
{
    const TableCommandCase c = GetParam();
    const QStringList boxes = boxesOfACommandWithTheServerGone(
        [&c](ColorOutlineView *list, QPoint at) { TriggerRowMenuItem(list, at, c.item); });
    EXPECT_EQ(boxes.join(" | ").toStdString(), c.boxes.join(" | ").toStdString()) << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    RowMenu, LostSessionTableCommand,
    ::testing::Values(TableCommandCase{"emptytable", {"emptyConfirmation", "connectionLinkLost"}},
                      TableCommandCase{"truncatetable", {"emptyConfirmation", "connectionLinkLost"}},
                      TableCommandCase{"duplicatetable", {"connectionLinkLost"}}),
    [](const ::testing::TestParamInfo<TableCommandCase> &info) { return std::string(info.param.item); });

TEST_F(LostSession, ARenameWithTheServerGoneShowsOneBox)
{
    const QStringList boxes = boxesOfACommandWithTheServerGone(
        [](ColorOutlineView *list, QPoint at) { RenameFromTheRowsMenu(list, at, "EMPLOYEES"); });
    EXPECT_EQ(boxes, QStringList({"connectionLinkLost"}));
}

// A maintenance item from the row's Maintain menu with the server gone: the link-lost box alone, no
// maintenance alert beside it.
TEST_F(LostSession, AMaintenanceWithTheServerGoneShowsOneBox)
{
    const QStringList boxes = boxesOfACommandWithTheServerGone([](ColorOutlineView *list, QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = nullptr;
        ASSERT_TRUE(RunEventsUntil(
            [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000));
        QAction *item = nullptr;
        for (QAction *entry : menu->actions())
            if (entry->menu() && entry->text().startsWith(Localized("maintain")))
                for (QAction *inner : entry->menu()->actions())
                    if (inner->text().startsWith(Localized("enablerowmovement")))
                        item = inner;
        menu->close();
        ASSERT_TRUE(item && item->isEnabled()) << "Maintain > Enable Row Movement";
        item->trigger();
    });
    EXPECT_EQ(boxes, QStringList({"connectionLinkLost"}));
}

// The server restarted under the rename: the rename is told as failed, once, and the connection goes on
// in a new session.
TEST_F(LostSession, ARenameTheRestartEndedIsToldOnceAndTheConnectionGoesOn)
{
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(main->PerformNamedAction("TableButton:", nullptr));
    ASSERT_TRUE(RunEventsUntil([&] { return listedNames().contains("EMP"); }, 20000)) << "the tables listed";
    ColorOutlineView *list = main->majoroutlineview();
    const QPoint at =
        list->visualRect(main->objectListModel()->index(static_cast<int>(listedNames().indexOf("EMP")), 0))
            .center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ConfirmationAnswer alerts("none");
    ASSERT_EQ(server->setFaults(standin::FaultSwitches(1, 3113)), 0);
    RenameFromTheRowsMenu(list, at, "EMPLOYEES");
    EXPECT_TRUE(RunEventsUntil([&] { return !alerts.alerts.isEmpty(); }, 20000)) << "the failure told";
    RunPostedCalls(3);
    EXPECT_EQ(server->setFaults({}), 1) << "the rename met the restart";
    ASSERT_EQ(alerts.alerts.size(), 1) << alerts.alerts.join("; ").toStdString();
    EXPECT_TRUE(alerts.alerts[0].startsWith("ORA-03113")) << alerts.alerts[0].toStdString();
    EXPECT_TRUE(demo->Active());
    EXPECT_TRUE(demo->sqlConnection()->isConnected()) << "a new session";
    EXPECT_TRUE(listedNames().contains("EMP")) << listedNames().join(", ").toStdString();
}

TEST_F(LostSession, CloseConnectionAsksBeforeClosingAnUnsavedQueryTab)
{
    SelectDemoSchema(main.get());
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    QueryView *tab = newQueryTab();
    ASSERT_TRUE(tab);
    tab->setSQLEditorString("SELECT * FROM EMP");
    tab->setSqlEdited(true);
    const QPointer<QueryView> alive(tab);

    // Cancel keeps the tab and the connection.
    {
        ConfirmationAnswer cancel("closeAlert", "cancel");
        main->CloseConnection(demo.get());
        QCoreApplication::processEvents();
        EXPECT_TRUE(RunEventsUntil([&] { return !cancel.confirmations.isEmpty(); }, 5000)) << "the question";
        RunPostedCalls(); // a close the cancel did not stop would be on its way
    }
    EXPECT_TRUE(alive);
    EXPECT_TRUE(demo->Active());
    // Don't Save closes both.
    {
        ConfirmationAnswer discard("closeAlert", "donotsave");
        main->CloseConnection(demo.get());
        EXPECT_TRUE(RunEventsUntil([&] { return !alive; }, 5000)) << "the tab to close";
        EXPECT_EQ(discard.confirmations.size(), 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(RunEventsUntil([&] { return !demo->Active(); }, 5000)) << "the connection to close";
}

// One Close Connection closes a connection whose query tab is open and unedited: the tab goes and the
// session with it (the closing tab counted as the connection's window until it was deleted, so the
// first Close closed only the tab).
TEST_F(LostSession, OneCloseConnectionClosesTheQueryTabAndTheConnection)
{
    SelectDemoSchema(main.get());
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    QueryView *tab = newQueryTab();
    ASSERT_TRUE(tab);
    const QPointer<QueryView> alive(tab);
    ASSERT_EQ(main->GetSelectedServer(), demo);
    main->resources()->performAction("CloseConnection:", nullptr); // as the menu item sends it
    EXPECT_FALSE(demo->Active()) << "closed by the one command";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "the tab closed";
}

TEST_F(LostSession, ViewQueryLogShowsTheLog)
{
    OpenQueryLog();
    SelectDemoSchema(main.get(), 1);
    main->OpenQueryLog(nullptr);
    QWidget *viewer = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == "queryLogViewer" && window->isVisible())
            viewer = window;
    ASSERT_TRUE(viewer);
    const QString text = viewer->findChild<QPlainTextEdit *>("queryLogText")->toPlainText();
    EXPECT_TRUE(text.contains("ALL_TABLES") || text.contains("SELECT")) << text.left(400).toStdString();
    // The title names the log's file, not the folders above it.
    EXPECT_EQ(viewer->windowTitle(), Localized("querylog") + QString(" \u2014 QueryExec.log"));
    EXPECT_EQ(viewer->findChild<QPlainTextEdit *>("queryLogText")->toolTip(), DefaultQueryLogPath());
    viewer->close();
}

// A maintenance item on a row the server no longer has: the server's message comes in the error
// alert's scroll view, with its one "ok" button.
TEST_F(LostSession, AMaintenanceTheServerRefusesShowsItsMessageInTheScrollView)
{
    SelectDemoSchema(main.get(), 1);
    ASSERT_TRUE(main->PerformNamedAction("StoredProcButton:", nullptr));
    EXPECT_TRUE(RunEventsUntil([&] { return listedNames().contains("RAISE_SALARY"); }, 20000))
        << "the routines listed";
    main->majoroutlineview()->selectRowAlone(static_cast<int>(listedNames().indexOf("RAISE_SALARY")));
    Client admin;
    ASSERT_EQ(admin.connect(server->descriptor(), "admin", "admin"), OCI_SUCCESS);
    ASSERT_EQ(admin.run("DROP PROCEDURE DEMO.RAISE_SALARY"), OCI_SUCCESS) << admin.error();

    struct Shown
    {
        QString text, detail;
        QStringList buttons;
    };
    QList<Shown> shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto *alert = qobject_cast<KRVScrollableAlert *>(box);
        Shown seen{box->text(),
                   alert && alert->accessoryTextView() ? alert->accessoryTextView()->toPlainText()
                                                       : box->informativeText(),
                   {}};
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        shown << seen;
        box->done(0);
        if (!alert || box->objectName() != "maintenanceErrorAlert")
            ADD_FAILURE() << "not the maintenance alert: " << box->text().toStdString();
    });
    poll.start(10);
    main->resources()->performAction("CompileStoredProc:", nullptr);
    EXPECT_TRUE(RunEventsUntil([&] { return !shown.isEmpty(); }, 20000)) << "the alert";
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, Localized("error"));
    EXPECT_TRUE(shown[0].detail.contains("ORA-04043")) << shown[0].detail.toStdString();
    EXPECT_EQ(shown[0].buttons, QStringList{Localized("ok")});
}
