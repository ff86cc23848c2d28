// The server monitor as a user reaches it: the program's whole install list, saved connections
// without a saved password, the Connection menu's Server Monitor. With KORVANE_SCREENSHOT_DIR set,
// pictures of the process list, the parameters page, the tool bar and the Edit menu are saved there.

#include "MainWindowFixture.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/QueryLogFile.h"
#include "grid/SQLExecuter.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/NotificationCenter.h"
#include "program/InstallHooks.h"
#include "query/window/QueryView.h"
#include "standins/StandinClientSession.h"
#include "support/CallBound.h"
#include "support/InstallHooksOnce.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "tools/ServerMonitor.h"
#include "tools/ServerMonitorGridModel.h"
#include "tools/ServerMonitorValueCell.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/ToolbarView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXKorvaneTabStyle.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <functional>

using korvane::test::Client;

namespace {

// The fixture drives the monitor inside a started program. Tests save settings and connections
// first, then call openMonitor, which starts the main window when needed; checking a connection
// makes the monitor fetch, and the helpers read the result from gridModel and outlineModel. Row
// numbers, outline items and tool bar items belong to the page or outline shown at that moment, so
// look them up again after a reload.
class ServerMonitorInProgram : public MainWindow
{
protected:
    // An entry reads name, password and an optional role. The dba part is what gives demo the
    // session and parameter views: a clerk user created without it gets ORA-00942 in the tests on
    // missing rights.
    std::vector<std::string> serverArgs() const override { return {"--user", "demo:demo:dba"}; }
    void SetUp() override
    {
        MainWindow::SetUp();
        InstallHooksOnce();
    }
    // Tabs a test left open are closed while the main window still stands. The main window's own
    // object tab is skipped, since it goes with the window itself.
    void TearDown() override
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->tabView() && main && item->identifier() != main->controllerObject())
                item->tabView()->tabControl()->closeTab(item);
        // Closed tabs' objects wait as deferred deletes, and no event loop runs here to carry them
        // out. Sending those events now destroys the objects before the window they belonged to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // As a member, main would otherwise live until the fixture's destructor, after the base
        // class has torn down what the window still uses.
        main.reset();
        MainWindow::TearDown();
    }
    // The monitor on the saved demo connection, checked with its password typed, refreshed by hand
    // only (the automatic refresh off); null when it does not open.
    ServerMonitor *demoMonitorRefreshedByHand()
    {
        // An empty map wipes what an earlier close may have saved, so no connection starts checked
        // and the refresh rate falls back to 1.
        SetServerMonitorSettingsByServerType(3, QVariantMap());
        saveConnection("DEMO", "demo");
        ServerMonitor *monitor = openMonitor();
        if (!monitor)
            return nullptr;
        // A monitor opens with its timer running, so this one call turns the timer off. From here
        // on a page comes from something the test does, and waitForPage cannot catch a timer's
        // page by mistake.
        monitor->AutoRefreshButton();
        // The answer lives until the method returns, which covers the login that check waits for.
        // Later refreshes reuse the password, so callers need no answer of their own.
        PasswordPromptAnswer answer(QString("demo"));
        check(monitor, "DEMO");
        return monitor;
    }
    // The Connection menu's Server Monitor item, the main window started first.
    QAction *monitorMenuItem()
    {
        // A window the test has already started is kept. Tests that must prepare projects or open
        // a connection first set main themselves and then come through here.
        if (!main)
            main = started();
        QAction *item = nullptr;
        // Menu and item are found by their localized text, as a user reads them, so the lookup
        // does not depend on their position. A null entry in the menu list is passed over.
        for (QMenu *menu : main->mainMenuBar()->menus())
            if (menu && menu->title() == Localized("connection"))
                for (QAction *action : menu->actions())
                    if (action->text() == Localized("servermonitor"))
                        item = action;
        // A missing item is recorded as a failure without leaving the method; the null then
        // travels through openMonitor to the test's own ASSERT.
        EXPECT_TRUE(item) << "the Connection menu offers Server Monitor";
        return item;
    }
    // Starts the main window and sends the Connection menu's Server Monitor item.
    ServerMonitor *openMonitor()
    {
        QAction *item = monitorMenuItem();
        if (!item)
            return nullptr;
        item->trigger();
        // One pass of the event loop lets work posted by the menu item run. The first page may
        // still be loading afterwards, so callers wait for it separately.
        QCoreApplication::processEvents();
        return shownMonitor();
    }
    // The texts of the status bar of the window that hosts the monitor's tab.
    static QStringList statusBarTexts(ServerMonitor *monitor)
    {
        QStringList texts;
        // The search starts from the window that holds the monitor's view now. When that is not a
        // QMainWindow the list stays empty, and a contains check on it then fails with an empty
        // text.
        if (auto *window = qobject_cast<QMainWindow *>(monitor->view()->window()))
            for (QLabel *label : window->statusBar()->findChildren<QLabel *>())
                texts << label->text();
        return texts;
    }
    // Finds a monitor that has a tab, whether or not that tab is in front. After a close it can
    // still be found until the tab is gone from the manager's list, hence the null checks at the
    // end of the closing tests.
    static ServerMonitor *shownMonitor()
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *monitor = qobject_cast<ServerMonitor *>(item->identifier()))
                return monitor;
        return nullptr;
    }
    // Walks the outline level by level and takes the first checkable item of that name, so a
    // heading without a check box does not match. Two connections of one name in different
    // projects cannot be told apart here; outlineItemIn does that. The pointer belongs to the
    // model and is stale once the outline is rebuilt.
    static QStandardItem *outlineItem(ServerMonitor *monitor, const QString &name)
    {
        QList<QStandardItem *> pending{monitor->outlineModel()->invisibleRootItem()};
        while (!pending.isEmpty()) {
            QStandardItem *item = pending.takeFirst();
            if (item->isCheckable() && item->text() == name)
                return item;
            for (int r = 0; r < item->rowCount(); ++r)
                pending << item->child(r);
        }
        return nullptr;
    }
    // Ticks a connection's box as the user does: a click on its row, then Space.
    static void tickInOutline(ServerMonitor *monitor, const QString &name)
    {
        auto *tree = monitor->view()->findChild<QTreeView *>("serverConnectionTree");
        QStandardItem *item = outlineItem(monitor, name);
        // ASSERT macros return from the function they stand in. A failure here ends this helper
        // and marks the test as failed, but the calling test goes on with its next line.
        ASSERT_TRUE(tree && item) << name.toStdString();
        // The row must be inside the viewport before its rectangle is used, because a click
        // outside the viewport would reach no row.
        tree->scrollTo(item->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(item->index()).center());
        // Space toggles the current row's box, and the click before made this row current. The
        // helper therefore expects an unticked box: on a ticked one it would untick it and fail
        // the check below.
        QTest::keyClick(tree, Qt::Key_Space);
        // Looked up again rather than read through the earlier pointer, because a changed check
        // box makes the monitor rebuild its outline.
        ASSERT_EQ(outlineItem(monitor, name)->checkState(), Qt::Checked) << name.toStdString();
    }
    // Checks a connection's box as a click does and waits for the page it reloads with its rows.
    static void check(ServerMonitor *monitor, const QString &name)
    {
        QStandardItem *item = outlineItem(monitor, name);
        ASSERT_TRUE(item) << name.toStdString();
        // Setting the state on the model item starts the same reload as a tick, without needing
        // the row to be visible. Tests that care about the mouse and keyboard path use
        // tickInOutline instead.
        item->setCheckState(Qt::Checked);
        // Bounded wide: under a full suite's load the stand-in answers the first page late.
        RunEventsUntil([&] { return !monitor->isFetching() && showsConnection(monitor, name); }, 30000);
        // The wait's own result is dropped on purpose; this check repeats the condition and adds
        // the status line, which names the server's error when the login or the read failed. Both
        // halves of the wait are needed, since isFetching is also false before the fetch has
        // begun.
        EXPECT_TRUE(showsConnection(monitor, name))
            << name.toStdString() << ": " << monitor->statusString().toStdString();
    }
    // The process page mixes the rows of the checked connections and marks each with its
    // Connection, while the parameter and statistics pages give a connection a column of its own.
    // A connection without a single process row therefore counts as not shown.
    static bool showsConnection(ServerMonitor *monitor, const QString &name)
    {
        const ServerMonitorGridModel *grid = monitor->gridModel();
        if (!grid->isProcessPage())
            return columnOf(monitor, name) >= 0;
        for (const QVariantMap &row : grid->processRows())
            if (row.value("Connection").toString() == name)
                return true;
        return false;
    }
    // Clicks the button at the end of a grid cell, as the user asks for a parameter's new value.
    static void clickValueButton(ServerMonitor *monitor, int row, int column)
    {
        QTableView *grid = monitor->dbgrid();
        const QModelIndex cell = grid->model()->index(row, column);
        // Scrolling comes before the rectangle is read, since visualRect is given in viewport
        // coordinates and changes with the scroll position.
        grid->scrollTo(cell);
        // The button's place is computed from the cell alone, whether or not the cell draws one.
        // That lets tests click the same spot in the name column or in a statistics cell and
        // expect no dialog.
        const QPoint at = ServerMonitorValueCell::buttonRect(grid->visualRect(cell)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    static void waitForPage(ServerMonitor *monitor)
    {
        // The spy counts signals from this moment on. Call this right after the action that starts
        // the fetch, before the event loop turns; a page shown earlier is missed and the wait then
        // runs its full ten seconds and fails.
        QSignalSpy shown(monitor, &ServerMonitor::pageShown);
        EXPECT_TRUE(shown.wait(10000));
    }
    // The process rows as "Connection:Id:User".
    static QStringList processes(ServerMonitor *monitor)
    {
        // The text keeps the grid's row order, so a position in this list is also a row number of
        // the grid. A background process has no user and ends in a colon, as in "DEMO:1:". rowOf
        // relies on this exact form.
        QStringList out;
        const ServerMonitorGridModel *grid = monitor->gridModel();
        const int user = columnOf(monitor, "User"), id = columnOf(monitor, "Id"),
                  con = columnOf(monitor, "Connection");
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cellText(r, con) + ":" + grid->cellText(r, id) + ":" + grid->cellText(r, user);
        return out;
    }
    // Compares the column's identifier, not its title: the title is localized and may carry a
    // project name. A page without that column gives -1, which callers use as the sign that a
    // connection or field is not shown.
    static int columnOf(ServerMonitor *monitor, const QString &identifier)
    {
        const auto &columns = monitor->gridModel()->columns();
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].identifier == identifier)
                return i;
        return -1;
    }
    static int rowOf(ServerMonitor *monitor, const QString &connection, const QString &id)
    {
        // QStringList::indexOf wants the expression to match the whole entry, hence the trailing
        // ".*" for the user. The colon after the id keeps session 1 from matching "DEMO:12:DEMO",
        // and escaping keeps special characters in a connection's name literal. A session not
        // listed gives -1.
        return static_cast<int>(processes(monitor).indexOf(
            QRegularExpression("^" + QRegularExpression::escape(connection + ":" + id + ":") + ".*")));
    }
    // The main menu bar's menu of that object name, null when another is installed.
    QMenu *mainMenuNamed(const QString &name) const
    {
        // The bar's menus change with the tab in front, so a null here means the monitor's menus
        // are not installed. The main window must have been started.
        for (QMenu *menu : main->mainMenuBar()->menus())
            if (menu && menu->objectName() == name)
                return menu;
        return nullptr;
    }
    // The menu's enabled items by action name, as its validation leaves them when it opens.
    static QStringList enabledItems(QMenu *menu)
    {
        // Emitting the signal by hand runs the menu's validation without putting the menu on
        // screen. A name absent from the result is either disabled or not in the menu at all; the
        // two are not told apart.
        emit menu->aboutToShow();
        QStringList out;
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && !action->objectName().isEmpty() && action->isEnabled())
                out << action->objectName();
        return out;
    }
    // The tool bar's items ("|" a separator, "~" the stretch), the greyed ones in brackets.
    static QString toolbarItems(ServerMonitor *monitor)
    {
        // With the process page idle this gives "ProcessList Variables Status | EndProcess
        // AutoRefresh Refresh ~ sort-custom". While a page loads, the greyed names come out as
        // "[ProcessList]", so one comparison covers order, presence and state.
        QStringList out;
        for (QAction *action : monitor->toolbar()->actions()) {
            QString name = action->isSeparator() ? "|" : action->objectName();
            if (name == kToolbarFlexibleSpaceItemIdentifier)
                name = "~";
            out << (action->isEnabled() ? name : "[" + name + "]");
        }
        return out.join(' ');
    }
    static QAction *toolbarItem(ServerMonitor *monitor, const QString &name)
    {
        // The bar's items depend on the page, for instance AutoRefresh is absent on the variables
        // page. Ask again after a page change instead of keeping the action.
        for (QAction *action : monitor->toolbar()->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    static void selectRows(ServerMonitor *monitor, const QList<int> &rows)
    {
        // Each range runs from the first to the last column, as a click on a row selects it. The
        // indexes come from gridModel itself, which works because the grid's selection model
        // stands on that same model. ClearAndSelect drops whatever was selected before.
        QItemSelection selection;
        for (const int row : rows)
            selection.select(monitor->gridModel()->index(row, 0),
                             monitor->gridModel()->index(row, monitor->gridModel()->columnCount() - 1));
        monitor->dbgrid()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    // Null until a test or monitorMenuItem starts the window. Code that uses main directly must
    // come after one of them.
    std::unique_ptr<MainWindowUnderTest> main;
};

// V$MYSTAT has one row for each statistic of the asking session, and they carry the same SID;
// ROWNUM = 1 takes one of them so the query yields a single value.
std::string sidOf(Client &client)
{
    return client.scalar("SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1");
}

// Starts the second server; a client on each logs in first, so both hold a session of the same number.
::testing::AssertionResult SameSessionOnBoth(korvane::test::StandinServerProcess &first,
                                             korvane::test::StandinServerProcess &second, Client &a,
                                             Client &b, QString *sid)
{
    // The first server must be running already and must have had no other login, or the numbers
    // drift apart. For the same reason tests call this before they open the monitor, whose own
    // login takes a session too.
    if (!second.start())
        return ::testing::AssertionFailure() << "the second server did not start";
    if (a.connect(first.descriptor(), "demo", "demo") != OCI_SUCCESS ||
        b.connect(second.descriptor(), "demo", "demo") != OCI_SUCCESS)
        return ::testing::AssertionFailure() << "a client could not log in";
    *sid = QString::fromStdString(sidOf(a));
    // Equal numbers are checked, not assumed. With different ones a monitor that confused the two
    // servers would still end the right session, and the tests built on this would prove nothing.
    if (sidOf(b) != sid->toStdString())
        return ::testing::AssertionFailure() << "the sessions differ: " << sid->toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

// Follows one connection from an unchecked start through its first login, two timer refreshes and
// a second use of the menu, counting password prompts along the way.
TEST_F(ServerMonitorInProgram, ConnectionMenuOpensTheMonitorWhichAsksThePasswordOnce)
{
    saveConnection("DEMO", "demo");
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->tabTitle(), Localized("processlist") + " - Oracle");
    // Nothing is checked at first: no rows, and the columns of no monitored server type.
    ASSERT_TRUE(outlineItem(monitor, "DEMO"));
    EXPECT_EQ(outlineItem(monitor, "DEMO")->checkState(), Qt::Unchecked);
    EXPECT_EQ(monitor->gridModel()->rowCount(), 0);

    // This answer stays alive to the end of the test, so its counter would also show a prompt
    // raised by a later automatic refresh.
    PasswordPromptAnswer answer(QString("demo"));
    check(monitor, "DEMO");
    EXPECT_EQ(answer.asked, 1);
    const QStringList rows = processes(monitor);
    EXPECT_TRUE(rows.contains("DEMO:1:"))
        << rows.join("; ").toStdString() << " (the background process, no user)";
    // A colon directly before DEMO marks the user field: "DEMO:12:DEMO" matches once, while
    // "DEMO:1:" does not, because its connection name has no colon in front. The single match is
    // the monitor's own session.
    EXPECT_EQ(rows.filter(":DEMO").size(), 1) << rows.join("; ").toStdString();
    EXPECT_GE(columnOf(monitor, "Serial"), 0);
    EXPECT_GE(columnOf(monitor, "Info"), 0) << "11.2 shows the wait event";
    EXPECT_TRUE(monitor->statusString().startsWith(LocalizedWithArguments("serverselected", {"1"})))
        << monitor->statusString().toStdString();

    // Automatic refreshes reuse the password; the find commands wait for it to be off.
    EXPECT_TRUE(monitor->isTimerRunning());
    EXPECT_FALSE(monitor->validateAction("Find:"));
    // Nothing in the test asks for these two pages; the timer brings them. Waiting for two shows
    // that the refresh repeats, and the unchanged prompt count shows that it logs in with the
    // remembered password.
    waitForPage(monitor);
    waitForPage(monitor);
    EXPECT_EQ(answer.asked, 1);
    monitor->AutoRefreshButton();
    EXPECT_FALSE(monitor->isTimerRunning());
    EXPECT_TRUE(monitor->validateAction("Find:"));

    // The menu again brings this monitor to the front instead of opening a second one.
    openMonitor();
    // The cast gives null for other tabs, so the comparison adds 0 or 1 for each tab. A total of 1
    // means the menu found the open monitor.
    int monitors = 0;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        monitors += qobject_cast<ServerMonitor *>(item->identifier()) != nullptr;
    EXPECT_EQ(monitors, 1);
}

// Both servers hold a session of the same number, so a pin or an End Process that looked at the
// number alone would hit the wrong server. The test pins on TWO, ends on ONE, then ends a pair of
// which one must fail.
TEST_F(ServerMonitorInProgram, TwoServersShowTheirSessionsApartAndEndOnlyTheChosenOne)
{
    // The second server needs a home directory of its own beside the fixture's server, and its own
    // port goes into the saved connection TWO.
    korvane::test::StandinServerProcess second(korvane::test::TestHomePath() + "/second",
                                               {"--user", "demo:demo:dba"});
    Client firstClient, secondClient;
    QString sid;
    ASSERT_TRUE(SameSessionOnBoth(*server, second, firstClient, secondClient, &sid));
    saveConnection("ONE", "demo");
    saveConnection("TWO", "demo", {{"port", QString::number(second.port())}});

    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton(); // off: the rows stay put while the test looks
    PasswordPromptAnswer answer(QString("demo"));
    check(monitor, "ONE");
    check(monitor, "TWO");
    EXPECT_EQ(answer.asked, 2);
    ASSERT_GE(rowOf(monitor, "ONE", sid), 0) << processes(monitor).join("; ").toStdString();
    ASSERT_GE(rowOf(monitor, "TWO", sid), 0);

    // Pinning TWO's session puts it on top in red.
    selectRows(monitor, {rowOf(monitor, "TWO", sid)});
    monitor->AlwaysOnTop();
    waitForPage(monitor);
    EXPECT_EQ(rowOf(monitor, "TWO", sid), 0);
    EXPECT_EQ(monitor->gridModel()->numOnTop(), 1);
    EXPECT_EQ(monitor->gridModel()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        monitor->dbgrid()->clearSelection(); // the pinned row's red shows
        saveScreenshot(monitor->view()->window(), "servermonitor-processes");
    }

    // Ending ONE's session with the grid's Delete key ends only that one; the page reloads.
    selectRows(monitor, {rowOf(monitor, "ONE", sid)});
    {
        ConfirmationAnswer confirm("endprocessalert");
        QTest::keyClick(monitor->dbgrid(), Qt::Key_Delete);
        waitForPage(monitor);
        EXPECT_EQ(confirm.confirmations.size(), 1);
        EXPECT_TRUE(confirm.alerts.isEmpty()) << confirm.alerts.join("; ").toStdString();
    }
    EXPECT_LT(rowOf(monitor, "ONE", sid), 0);
    EXPECT_GE(rowOf(monitor, "TWO", sid), 0);
    sb4 code = 0;
    // An ended session learns of it at its next call, so a statement has to be tried before the
    // error can be read. The OCI code 28 is what the server prints as ORA-00028, your session has
    // been killed.
    EXPECT_NE(firstClient.run("SELECT 1 FROM DUAL"), OCI_SUCCESS);
    firstClient.error(&code);
    EXPECT_EQ(code, 28);
    EXPECT_EQ(secondClient.scalar("SELECT 1 FROM DUAL"), "1");

    // The monitor's own session on ONE cannot be ended (the server's message is shown); TWO's is
    // still ended after it.
    int ownRow = -1;
    // The client's session on ONE has been ended above, so the row left there with user DEMO is
    // the monitor's own login.
    for (int r = 0; r < monitor->gridModel()->rowCount(); ++r)
        if (monitor->gridModel()->cellText(r, columnOf(monitor, "Connection")) == "ONE" &&
            monitor->gridModel()->cellText(r, columnOf(monitor, "User")) == "DEMO")
            ownRow = r;
    ASSERT_GE(ownRow, 0) << processes(monitor).join("; ").toStdString();
    // The session that cannot be ended is selected together with one that can, so the test shows
    // that the refusal does not stop the rest.
    selectRows(monitor, {ownRow, rowOf(monitor, "TWO", sid)});
    {
        ConfirmationAnswer confirm("endprocessalert");
        monitor->EndProcessButton();
        waitForPage(monitor);
        // The alert may come after the page has been shown, so it is waited for on its own. The
        // alerts list grows while the event loop turns.
        RunEventsUntil([&] { return !confirm.alerts.isEmpty(); }, 20000);
        RunPostedCalls(); // a second alert would be posted by now
        ASSERT_EQ(confirm.alerts.size(), 1);
        // ORA-00027 is the server's answer to a session that tries to kill itself.
        EXPECT_TRUE(confirm.alerts[0].startsWith("ORA-00027")) << confirm.alerts[0].toStdString();
    }
    EXPECT_NE(secondClient.run("SELECT 1 FROM DUAL"), OCI_SUCCESS);
    secondClient.error(&code);
    EXPECT_EQ(code, 28);
    EXPECT_LT(rowOf(monitor, "TWO", sid), 0) << "its pin went with it";
    EXPECT_EQ(monitor->gridModel()->numOnTop(), 0);
}

// Goes through the value dialog in four ways: accepted, not asked at all, refused by the server
// and cancelled. The value is read back from the reloaded page, so a change that reached the grid
// but not the server would show.
TEST_F(ServerMonitorInProgram, ParametersAreChangedThroughTheValueDialog)
{
    saveConnection("DEMO", "demo");
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    {
        PasswordPromptAnswer answer(QString("demo"));
        check(monitor, "DEMO");
    }
    monitor->VariablesButton();
    waitForPage(monitor);
    EXPECT_FALSE(monitor->isTimerRunning());
    const auto valueOf = [&](const QString &name) {
        for (int r = 0; r < monitor->gridModel()->rowCount(); ++r)
            if (monitor->gridModel()->cellText(r, 0) == name)
                return monitor->gridModel()->cellText(r, 1);
        return QString("<none>");
    };
    const auto rowNamed = [&](const QString &name) {
        for (int r = 0; r < monitor->gridModel()->rowCount(); ++r)
            if (monitor->gridModel()->cellText(r, 0) == name)
                return r;
        return -1;
    };
    EXPECT_EQ(valueOf("open_cursors"), "300");
    {
        // The same answering helper serves the value dialog when it is given that dialog's field
        // name. The dialog's title and label are recorded, which lets the test check that it names
        // the connection and the parameter.
        PasswordPromptAnswer typed(QString("500"), "getinfofield");
        clickValueButton(monitor, rowNamed("open_cursors"), 1);
        waitForPage(monitor);
        EXPECT_EQ(typed.title, "DEMO");
        EXPECT_EQ(typed.label, "open_cursors");
    }
    EXPECT_EQ(valueOf("open_cursors"), "500");
    {
        // The value itself and the name column select; only the button asks.
        PasswordPromptAnswer none(QString("1"), "getinfofield");
        QTableView *grid = monitor->dbgrid();
        const QRect value = grid->visualRect(grid->model()->index(rowNamed("open_cursors"), 1));
        // Four pixels in from the left edge lies on the value's text, far from the button at the
        // cell's other end. The click after it hits the button's spot in the name column.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(value.left() + 4, value.center().y()));
        clickValueButton(monitor, rowNamed("open_cursors"), 0);
        EXPECT_EQ(none.asked, 0);
        EXPECT_FALSE(monitor->isFetching());
    }
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR"))
        saveScreenshot(monitor->view()->window(), "servermonitor-parameters");
    {
        ConfirmationAnswer errors("none");
        // A word for a numeric parameter is sent to the server and refused there, with ORA-02097.
        // The page is loaded again even after the refusal, so the wait below is for that reload.
        PasswordPromptAnswer typed(QString("many"), "getinfofield");
        clickValueButton(monitor, rowNamed("open_cursors"), 1);
        waitForPage(monitor);
        RunEventsUntil([&] { return !errors.alerts.isEmpty(); }, 20000);
        RunPostedCalls(); // a second alert would be posted by now
        ASSERT_EQ(errors.alerts.size(), 1);
        EXPECT_TRUE(errors.alerts[0].startsWith("ORA-02097")) << errors.alerts[0].toStdString();
    }
    {
        // An empty optional stands for pressing Cancel. The prompt is counted, yet no statement
        // and no page follow.
        PasswordPromptAnswer cancelled(std::nullopt, "getinfofield");
        clickValueButton(monitor, rowNamed("open_cursors"), 1);
        EXPECT_EQ(cancelled.asked, 1);
        EXPECT_FALSE(monitor->isFetching()) << "Cancel runs nothing";
    }
    EXPECT_EQ(valueOf("open_cursors"), "500");

    // Statistics: another session's commit shows after a refresh; their cells have no button.
    monitor->StatusButton();
    waitForPage(monitor);
    {
        PasswordPromptAnswer none(QString("1"), "getinfofield");
        clickValueButton(monitor, 0, 1);
        EXPECT_EQ(none.asked, 0);
    }
    // The count is taken before the other session works. CREATE TABLE commits by itself in Oracle,
    // so it raises the statistic without a COMMIT; the test asks for a rise, not an exact number,
    // because other sessions may commit as well.
    const qlonglong commits = valueOf("user commits").toLongLong();
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS);
    ASSERT_EQ(other.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS);
    monitor->RefreshButton();
    waitForPage(monitor);
    EXPECT_GT(valueOf("user commits").toLongLong(), commits);
}

// A slow server's page comes in once its answer is there: the loop keeps turning meanwhile and the
// grid fills from the fetch's answer.
TEST_F(ServerMonitorInProgram, ASlowServersPageFillsTheGridOnceItsAnswerCame)
{
    // The server is started with fault control so that SlowStatements can slow it while it runs.
    // The start itself stays quick.
    korvane::test::StandinServerProcess slow(korvane::test::TestHomePath() + "/slowish",
                                             {"--user", "demo:demo:dba", "--fault-control"});
    ASSERT_TRUE(slow.start());
    saveConnection("SLOWISH", "demo", {{"port", QString::number(slow.port())}});
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    // The slowing is in place before the box is checked, so the first read of V$SESSION already
    // meets it.
    ASSERT_GE(SlowStatements(slow, "V$SESSION", 1500), 0);
    PasswordPromptAnswer answer(QString("demo"));
    // The box is set directly instead of through check, which would return after the page is
    // complete and leave nothing to observe in between.
    outlineItem(monitor, "SLOWISH")->setCheckState(Qt::Checked);
    // The fetch has to be seen running first. The counter below works while isFetching holds, so
    // it must not start before there is a fetch to measure.
    ASSERT_TRUE(RunEventsUntil([&] { return monitor->isFetching(); }, 5000)) << "the fetch to begin";
    LoopTurnsWhile served([&] { return monitor->isFetching(); });
    ASSERT_TRUE(
        RunEventsUntil([&] { return !monitor->isFetching() && monitor->gridModel()->rowCount() > 0; }, 60000))
        << "the page's rows";
    EXPECT_GE(served.turns(), 3) << "the loop turned while the server was slow";
    // This second call clears the slowing and hands back how many statements it struck. Without at
    // least one, the turns counted above would say nothing about a slow server.
    EXPECT_GE(SlowStatements(slow, "", 0), 1) << "the page's statement was the slow one";
    EXPECT_FALSE(monitor->gridModel()->index(0, 0).data().toString().isEmpty());
}

TEST_F(ServerMonitorInProgram, AStalledServerNeverHoldsTheWindowAndTheTabClosesAtOnce)
{
    korvane::test::StandinServerProcess slow(
        korvane::test::TestHomePath() + "/slow",
        {"--user", "demo:demo:dba", "--delay-statement", "600000:V$SESSION"});
    ASSERT_TRUE(slow.start());
    saveConnection("SLOW", "demo", {{"port", QString::number(slow.port())}});
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    PasswordPromptAnswer answer(QString("demo"));
    // The box is set without waiting for rows, because this server's answer will not come within
    // the test.
    outlineItem(monitor, "SLOW")->setCheckState(Qt::Checked);
    RunEventsUntil([&] { return monitor->isFetching(); }, 20000);
    ASSERT_TRUE(monitor->isFetching());

    // The fetch hangs on the server; the program keeps serving its events and the grid its cells.
    int ticks = 0;
    // The probe runs on the same event loop as the window. Twenty ticks of a 10 ms timer can only
    // arrive if no call is blocking that loop.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { ++ticks; });
    probe.start(10);
    EXPECT_TRUE(RunEventsUntil([&] { return ticks >= 20; }, 60000))
        << "the probe's ticks while the fetch hangs";
    // Still fetching after the ticks, so they did fall into the hang and not after an early end of
    // the fetch.
    EXPECT_TRUE(monitor->isFetching());
    EXPECT_EQ(monitor->gridModel()->index(0, 0).data().toString(), "");

    // Closing saves the check box and does not wait for the server.
    const QPointer<ServerMonitor> alive(monitor);
    {
        // The server never answers: a close that waited for it would wait until the rescue.
        korvane::test::CallBound bound(60000, "the close not to wait for the server", [&] { slow.kill(); });
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == monitor)
                item->tabView()->tabControl()->closeTab(item);
        // The tab's objects are deleted inside the guarded block too, so a destructor that waited
        // for the server would also run into the bound.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(alive);
    const QVariantMap saved = GetServerMonitorSettingsByServerType(3).toMap();
    // A checked local connection is saved as its name mapped to its name. The cloud list's key is
    // left out when no cloud connection is checked.
    EXPECT_EQ(saved.value("selectedconnection").toMap(), (QVariantMap{{"SLOW", "SLOW"}}));
    EXPECT_FALSE(saved.contains("selectedcloudconnection"));
    EXPECT_EQ(saved.value("autorefreshrate"), 1);
    QTest::qWait(100); // the broken statement's late answer reaches no window
}

// The status page is headed by its name; the list read again and again stays out of the query log.
TEST_F(ServerMonitorInProgram, TheStatusPageSaysStatusAndTheListsReadsStayOutOfTheQueryLog)
{
    // The log is opened before the monitor, so the first page's reads would be caught as well as
    // the three refreshes below.
    OpenQueryLog();
    ServerMonitor *monitor = demoMonitorRefreshedByHand();
    ASSERT_TRUE(monitor);
    for (int refresh = 0; refresh < 3; ++refresh) {
        monitor->bottomBarView()->findChild<QPushButton *>("refreshButton")->click();
        waitForPage(monitor);
    }
    // Each entry pairs the button that opens a page with the localization key its first column
    // must be headed by. The lambdas refer to monitor, which outlives the table.
    const struct
    {
        std::function<void()> page;
        const char *heading;
    } pages[] = {
        {[&] { monitor->StatusButton(); }, "status"},
        {[&] { monitor->VariablesButton(); }, "variables"},
    };
    for (const auto &page : pages) {
        page.page();
        waitForPage(monitor);
        EXPECT_EQ(monitor->gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                  Localized(page.heading));
    }
    // The log is closed before it is read, so that everything written so far is in the file.
    CloseQueryLog();
    QFile log(DefaultQueryLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_FALSE(logged.contains("FROM V$SESSION S, AUDIT_ACTIONS A")) << logged.left(600).toStdString();
    // An empty log would pass the check before this one, so the test also asks for some statement
    // in it. The parameter and statistics pages were opened above as well.
    EXPECT_TRUE(logged.contains("SELECT")) << "the log is written";
    // Opened again, so what runs after the read finds the log open as before.
    OpenQueryLog();
}

TEST_F(ServerMonitorInProgram, RefreshRateAndPagesFollowTheirRules)
{
    // Two odd settings on purpose: a rate that is no number, and a key the monitor does not know.
    // The second must still be there after the monitor saves on closing.
    SetServerMonitorSettingsByServerType(3, QVariantMap{{"autorefreshrate", "soon"}, {"kept", 7}});
    saveConnection("DEMO", "demo");
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->autoRefreshRate(), 1) << "a rate that is no number reads as 1";
    {
        PasswordPromptAnswer answer(QString("demo"));
        check(monitor, "DEMO");
    }
    // 0 and letters are refused with the error alert and asked again; 15 restarts the timer.
    {
        ConfirmationAnswer errors("none");
        QStringList answers{"0", "abc", "15"};
        // SetRefreshRate holds its caller until the dialog is done, so the answers have to be
        // typed from inside the dialog's own event loop. The timer does that and keeps looking
        // every 10 ms.
        QTimer typing;
        QObject::connect(&typing, &QTimer::timeout, [&] {
            QWidget *box = QApplication::activeModalWidget();
            auto *field = box ? box->findChild<QLineEdit *>("getinfofield") : nullptr;
            // While no box is open, or the box in front has no such field or a hidden one, this
            // tick does nothing and a later one tries again. An answer is taken from the list only
            // when it can be typed.
            if (!field || field->isHidden() || answers.isEmpty())
                return;
            field->setText(answers.takeFirst());
            box->findChild<QPushButton *>("GetInfoOKButton")->click();
        });
        typing.start(10);
        monitor->SetRefreshRate();
        EXPECT_TRUE(answers.isEmpty());
        // "0" and "abc" raise one alert each and "15" raises none, which makes two.
        EXPECT_EQ(errors.alerts.size(), 2);
    }
    EXPECT_EQ(monitor->autoRefreshRate(), 15);
    EXPECT_TRUE(monitor->isTimerRunning());
    EXPECT_TRUE(monitor->statusString().endsWith(Localized("autorefreshrate") + " 15"))
        << monitor->statusString().toStdString();

    // The variables page stops the timer and drops the sort keys; the process page starts again
    // unsorted, with the timer.
    monitor->dbgrid()->setCurrentIndex(monitor->gridModel()->index(0, columnOf(monitor, "User")));
    monitor->Descending();
    EXPECT_EQ(monitor->seqPlSortDescriptor(), "User Desc");
    // The status line ends with either the refresh rate or the sort keys; this switch chooses the
    // keys. It is set back so that the later page changes run in the usual mode.
    monitor->setShowSortSeq(true);
    EXPECT_TRUE(monitor->statusString().endsWith(Localized("sortingseq") + ": User Desc"));
    monitor->setShowSortSeq(false);
    monitor->VariablesButton();
    // The timer, the sort keys and the allowed commands change as soon as the button is pressed,
    // before the new page has arrived. They are therefore checked ahead of the wait.
    EXPECT_FALSE(monitor->isTimerRunning());
    EXPECT_TRUE(monitor->sortKeys().isEmpty());
    EXPECT_TRUE(monitor->validateAction("Find:"));
    EXPECT_FALSE(monitor->validateAction("EndProcess:"));
    waitForPage(monitor);
    monitor->ProcessListButton();
    EXPECT_TRUE(monitor->isTimerRunning());
    EXPECT_TRUE(monitor->sortKeys().isEmpty());
    EXPECT_FALSE(monitor->validateAction("Find:"));
    waitForPage(monitor);

    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == monitor)
            item->tabView()->tabControl()->closeTab(item);
    // Read straight after closeTab with no deferred deletes sent, so the settings must be saved by
    // the close itself and not by the destructor.
    const QVariantMap saved = GetServerMonitorSettingsByServerType(3).toMap();
    EXPECT_EQ(saved.value("autorefreshrate"), 15);
    EXPECT_EQ(saved.value("kept"), 7);
}

TEST_F(ServerMonitorInProgram, ANineTwoServerShowsNoEventsWhereATenTwoOneDoes)
{
    // The banner sets the version a server reports. V$SESSION carries the wait event from 10g on,
    // so the monitor must ask a 9.2 server without it and still list both in one grid.
    korvane::test::StandinServerProcess old(korvane::test::TestHomePath() + "/old",
                                            {"--user", "demo:demo:dba", "--banner",
                                             "Oracle9i Enterprise Edition Release 9.2.0.8.0 - Production"});
    korvane::test::StandinServerProcess ten(
        korvane::test::TestHomePath() + "/ten",
        {"--user", "demo:demo:dba", "--banner",
         "Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - 64bit Production"});
    ASSERT_TRUE(old.start());
    ASSERT_TRUE(ten.start());
    saveConnection("OLD", "demo", {{"port", QString::number(old.port())}});
    saveConnection("TEN", "demo", {{"port", QString::number(ten.port())}});
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton();
    PasswordPromptAnswer answer(QString("demo"));
    check(monitor, "OLD");
    check(monitor, "TEN");
    // The Info column is there as soon as one of the connections can fill it. The older server's
    // rows then leave it empty.
    const int info = columnOf(monitor, "Info"), connection = columnOf(monitor, "Connection");
    ASSERT_GE(info, 0);
    int oldRows = 0, tenRows = 0;
    for (int r = 0; r < monitor->gridModel()->rowCount(); ++r) {
        const QString text = monitor->gridModel()->cellText(r, info);
        if (monitor->gridModel()->cellText(r, connection) == "OLD") {
            ++oldRows;
            EXPECT_EQ(text, "") << r;
        } else {
            ++tenRows;
            EXPECT_FALSE(text.isEmpty()) << r;
        }
    }
    // The two rows are the background process and the monitor's own session; no other client has
    // logged in to either server.
    EXPECT_EQ(oldRows, 2);
    EXPECT_EQ(tenRows, 2);
}

TEST_F(ServerMonitorInProgram, TheTabBringsItsToolbarAndItsFileAndEditMenus)
{
    // A new user's monitor: nothing saved, automatic refresh on.
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    saveConnection("DEMO", "demo");
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    PasswordPromptAnswer answer(QString("demo"));
    check(monitor, "DEMO");
    // This further page comes from the timer, after the one check has waited for, so the tool bar
    // and menus are read in their settled state.
    waitForPage(monitor);

    // While the monitor is in front its menus stand in the main menu bar.
    QMenu *file = mainMenuNamed("serverMonitorFileMenu");
    QMenu *edit = mainMenuNamed("serverMonitorEditMenu");
    ASSERT_TRUE(file);
    ASSERT_TRUE(edit);
    EXPECT_EQ(file->title(), Localized("file"));
    // Automatic refresh is on: the find commands are refused and the item offers to stop it.
    EXPECT_TRUE(enabledItems(file).contains("EndProcess:"));
    EXPECT_TRUE(enabledItems(file).contains("SetRefreshRate:"));
    ASSERT_TRUE(file->findChild<QAction *>("AutoRefresh:"));
    // The item says what a click would do: it offers to stop while the timer runs and to start
    // once it is off. The tool bar's item carries the same text.
    EXPECT_EQ(file->findChild<QAction *>("AutoRefresh:")->text(), Localized("stopautorefresh"));
    EXPECT_FALSE(enabledItems(edit).contains("Find:"));
    EXPECT_FALSE(enabledItems(edit).contains("AlwaysOnTop:")) << "no row is selected";
    EXPECT_TRUE(enabledItems(edit).contains("SelectAll:"));
    // The Edit menu keeps the default items after the monitor's own.
    EXPECT_GT(edit->actions().size(), 10);

    EXPECT_EQ(toolbarItems(monitor).toStdString(),
              "ProcessList Variables Status | EndProcess AutoRefresh Refresh ~ sort-custom");
    EXPECT_EQ(monitor->toolbar()->property("selectedItemIdentifier").toString(), "ProcessList");
    EXPECT_EQ(toolbarItem(monitor, "AutoRefresh")->text().toStdString(),
              Localized("stopautorefresh").toStdString());
    for (const char *name :
         {"ProcessList", "Variables", "Status", "EndProcess", "AutoRefresh", "Refresh", "sort-custom"})
        EXPECT_FALSE(toolbarItem(monitor, name)->icon().isNull()) << "no picture for " << name;
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        saveScreenshot(monitor->view()->window(), "servermonitor-toolbar");
        // popup returns at once, unlike exec, so the test can take the picture while the menu is
        // open. The events processed next let it paint.
        edit->popup(monitor->view()->mapToGlobal(QPoint(40, 0)));
        QCoreApplication::processEvents();
        saveScreenshot(edit, "servermonitor-editmenu");
        edit->hide();
    }

    // Stopping automatic refresh from the menu lets the find commands run and renames the item.
    ASSERT_TRUE(file->findChild<QAction *>("AutoRefresh:")->isEnabled());
    file->findChild<QAction *>("AutoRefresh:")->trigger();
    EXPECT_FALSE(monitor->isTimerRunning());
    EXPECT_TRUE(enabledItems(edit).contains("Find:"));
    EXPECT_EQ(toolbarItem(monitor, "AutoRefresh")->text().toStdString(),
              Localized("autorefresh").toStdString());

    // The tool bar's Variables item switches the page; the working items grey while the page loads
    // and the bar of the new page follows it.
    toolbarItem(monitor, "Variables")->trigger();
    EXPECT_EQ(monitor->listtype(), ServerMonitor::kVariables);
    // Read before the event loop turns, so the bar still has the process page's items. AutoRefresh
    // and the search of the sort order stay usable while the rest is bracketed.
    EXPECT_EQ(toolbarItems(monitor).toStdString(),
              "[ProcessList] [Variables] [Status] | [EndProcess] AutoRefresh [Refresh] ~ sort-custom");
    waitForPage(monitor);
    EXPECT_EQ(toolbarItems(monitor).toStdString(), "ProcessList Variables Status | Refresh");
    EXPECT_EQ(monitor->toolbar()->property("selectedItemIdentifier").toString(), "Variables");
    EXPECT_TRUE(enabledItems(file).contains("Refresh:"));
    for (const char *processOnly : {"EndProcess:", "AutoRefresh:", "SetRefreshRate:"})
        EXPECT_FALSE(enabledItems(file).contains(processOnly)) << processOnly;

    // Another tab in front takes the monitor's menus out of the bar.
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == main->controllerObject())
            item->tabView()->selectTabViewItem(item);
    QCoreApplication::processEvents();
    EXPECT_FALSE(mainMenuNamed("serverMonitorFileMenu"));
    EXPECT_FALSE(mainMenuNamed("serverMonitorEditMenu"));

    // The File menu's Close (the tabs' shared item takes the monitor's place) closes the tab.
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == monitor)
            item->tabView()->selectTabViewItem(item);
    QCoreApplication::processEvents();
    // Fetched from the bar again instead of reusing the earlier pointer, since the menus were
    // taken out and put back in between.
    file = mainMenuNamed("serverMonitorFileMenu");
    ASSERT_TRUE(file);
    for (QAction *action : file->actions())
        if (action->text() == Localized("close"))
            action->trigger();
    QCoreApplication::processEvents();
    // Close leaves the monitor to a deferred delete; once that is carried out no tab may still
    // point to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shownMonitor());
}

TEST_F(ServerMonitorInProgram, TheOutlineRemembersTheProjectsTheUserOpened)
{
    SetServerMonitorSettingsByServerType(3, QVariantMap()); // nothing checked
    saveConnection("DEMO", "demo");
    main = started();
    QList<TAdmProjectPtr> projects;
    for (const QString name : {"Alpha", "Beta"}) {
        TAdmProjectPtr project = TAdmProject::initWithAdmObject();
        project->setQcxProjectUUID("uuid-" + name);
        project->setName(name);
        projects << project;
        auto cloud = TAdmServer::GetInstanceByServerType(3);
        cloud->setName(name + " db");
        // The cloud mark and the project's UUID are set as temporary values first, and
        // qcxCommitTmp takes them over. The UUID equals the project's, which places "Alpha db"
        // under Alpha.
        cloud->setQcxSyncTmp(true);
        cloud->setQcxProjectUUIDTmp(project->qcxProjectUUID());
        cloud->qcxCommitTmp();
        TAdmServer::servers() << cloud;
    }
    // The projects are in place before the monitor opens, because the outline is built from them
    // at that point.
    main->treeCloudProjects() = projects;
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    auto *tree = monitor->view()->findChild<QTreeView *>("serverConnectionTree");
    ASSERT_TRUE(tree);
    // Returns the first row whose text starts with the given one, searching parents before their
    // children: "Alpha" finds the project and not its connection "Alpha db". An invalid index
    // means no such row. It is searched anew on each call, as a rebuild voids old indexes.
    const auto row = [&](const QString &text) -> QModelIndex {
        const QModelIndexList found =
            monitor->outlineModel()->match(monitor->outlineModel()->index(0, 0), Qt::DisplayRole, text, 1,
                                           Qt::MatchRecursive | Qt::MatchStartsWith);
        return found.value(0);
    };
    // "Open groups" and "projects", as the outline shows them now.
    const auto opened = [&] {
        QStringList out;
        for (const QString &name :
             {Localized("korvanecloud"), Localized("myconnections"), QString("Alpha"), QString("Beta")})
            if (row(name).isValid() && tree->isExpanded(row(name)))
                out << name;
        return out.join(", ").toStdString();
    };
    const std::string groups = (Localized("korvanecloud") + ", " + Localized("myconnections")).toStdString();
    EXPECT_EQ(opened(), groups) << "the projects start closed";

    // Opening a project in the tree sets its expandedInConnectionTree mark. The rebuild takes the
    // state from there, since the tree forgets it along with the old rows.
    tree->expand(row("Alpha"));
    EXPECT_TRUE(projects[0]->expandedInConnectionTree);
    // The outline is built again on a check-box change: the user's choice stays.
    monitor->DeselectAll();
    EXPECT_EQ(opened(), groups + ", Alpha");

    // A filter opens the project of the one connection it matches, without recording it.
    monitor->searchField()->setText("beta");
    EXPECT_FALSE(row("Alpha").isValid());
    EXPECT_EQ(opened(), Localized("korvanecloud").toStdString() + ", Beta");
    // The mark stays false although the project stands open, which is why clearing the filter
    // brings back the user's earlier state with Beta closed.
    EXPECT_FALSE(projects[1]->expandedInConnectionTree);
    monitor->searchField()->clear();
    EXPECT_EQ(opened(), groups + ", Alpha");

    tree->collapse(row("Alpha"));
    EXPECT_FALSE(projects[0]->expandedInConnectionTree);
    monitor->DeselectAll();
    EXPECT_EQ(opened(), groups);

    // A sign-out takes the cloud connections away and the groups with them; a full sync brings
    // them back.
    NotificationCenter::defaultCenter().postNotification("QCXDidLogoutNotification");
    EXPECT_FALSE(row("Alpha db").isValid());
    EXPECT_FALSE(row(Localized("korvanecloud")).isValid());
    EXPECT_TRUE(row("DEMO").isValid());
    // Without cloud connections the headings have nothing to separate, so DEMO itself is the
    // single top row.
    EXPECT_EQ(monitor->outlineModel()->rowCount(), 1) << "the local connections stand at the top";
    NotificationCenter::defaultCenter().postNotification("QCXDidBigSyncNotification");
    EXPECT_TRUE(row("Alpha").isValid());
    EXPECT_TRUE(row(Localized("korvanecloud")).isValid());
    // The list belongs to the main window's connection tree and is emptied before the teardown.
    main->treeCloudProjects().clear();
}

TEST_F(ServerMonitorInProgram, TheListFontOfThePreferencesReachesOutlineAndGrid)
{
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    saveConnection("DEMO", "demo");
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    auto *tree = monitor->view()->findChild<QTreeView *>("serverConnectionTree");
    ASSERT_TRUE(tree);
    // Kept for comparison: the rows must grow with the font, or the larger text would be cut.
    const int rowBefore = monitor->dbgrid()->verticalHeader()->defaultSectionSize();

    QFont large = tree->font();
    large.setPointSize(tree->font().pointSize() * 3);
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert("ObjectListFontSyntax", large.toString());
    // The preferences are stored before the notification is posted, because the listeners read the
    // font from them when it arrives.
    StorePreferencesDictionary(preferences);
    NotificationCenter::defaultCenter().postNotification("PreferencesObjectListFontDidChangeNotification");
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->font().pointSize(), large.pointSize());
    EXPECT_EQ(monitor->dbgrid()->font().pointSize(), large.pointSize());
    EXPECT_GT(monitor->dbgrid()->verticalHeader()->defaultSectionSize(), rowBefore);
    // The font goes out of the stored preferences again, so that later tests start with the usual
    // size.
    preferences.remove("ObjectListFontSyntax");
    StorePreferencesDictionary(preferences);
}

TEST_F(ServerMonitorInProgram, TheOutlineKeepsItsWidthWhileTheWindowResizes)
{
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    saveConnection("DEMO", "demo");
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    auto *split = monitor->view()->findChild<QSplitter *>("splitview");
    ASSERT_TRUE(split);
    QWidget *window = monitor->view()->window();
    // A fixed start size makes the later steps comparable; the events processed after each resize
    // let the layout settle before sizes are read.
    window->resize(1000, 600);
    QCoreApplication::processEvents();
    const int outline = split->sizes().value(0);
    ASSERT_GT(outline, 0);
    // The divider draws one point but is grabbed one point further on each side.
    EXPECT_EQ(split->handleWidth(), 3);

    window->resize(1400, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(split->sizes().value(0), outline) << "the grid takes the added width";
    // Shrinking is tested as well as growing: from 1400 to 700 the grid gives up the 700 and the
    // outline keeps its width.
    window->resize(700, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(split->sizes().value(0), outline);
    // Outline, grid and divider add up to the whole splitter, so the kept width was not bought
    // with a gap or an overlap.
    EXPECT_EQ(split->sizes().value(0) + split->sizes().value(1) + split->handleWidth(), split->width());
}

namespace {

// The arrow the grid's header draws on its sorted column, as the style is asked to paint it.
class HeaderArrowRecorder : public QProxyStyle
{
public:
    // Notes the arrow of a header section and passes the call on, so the section is still painted
    // as before. Sections without a sort indicator are not recorded.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
            header && header->sortIndicator != QStyleOptionHeader::None)
            arrows << header->sortIndicator;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // drawControl is const in QStyle, so the list it fills has to be mutable.
    mutable QList<QStyleOptionHeader::SortIndicator> arrows;
};

// "up", "down", or "" when the header draws no arrow.
QString drawnArrow(QHeaderView *header)
{
    auto *recorder = new HeaderArrowRecorder;
    // QWidget::setStyle does not take ownership. The header is made the parent as a fallback, and
    // the recorder is deleted by hand below once the old style is back.
    recorder->setParent(header);
    QStyle *before = header->style();
    header->setStyle(recorder);
    // grab paints the header into a picture at once, without the event loop, so the arrows are
    // complete when it returns.
    header->grab();
    header->setStyle(before);
    // Copied out before the recorder is deleted. Its last entry is the one used, as one painting
    // may ask for a section's arrow more than once.
    const QList<QStyleOptionHeader::SortIndicator> arrows = recorder->arrows;
    delete recorder;
    if (arrows.isEmpty())
        return {};
    return arrows.last() == QStyleOptionHeader::SortUp ? "up" : "down";
}

// The outline's check box of the connection of that name in that project ("" a local one).
QStandardItem *outlineItemIn(ServerMonitor *monitor, const QString &name, const QString &project)
{
    QList<QStandardItem *> pending{monitor->outlineModel()->invisibleRootItem()};
    while (!pending.isEmpty()) {
        QStandardItem *item = pending.takeFirst();
        // The project's UUID is stored under this role. A local connection has none, and Qt treats
        // a null string as equal to an empty one, so both QString() and "" find it.
        if (item->isCheckable() && item->text() == name && item->data(Qt::UserRole + 2).toString() == project)
            return item;
        for (int r = 0; r < item->rowCount(); ++r)
            pending << item->child(r);
    }
    return nullptr;
}

// The process rows of one connection, known by name and project.
int rowsOf(ServerMonitor *monitor, const QString &name, const QString &project)
{
    // A row without a project reads as an empty string and so counts as local. The comparison adds
    // 0 or 1 for each row; a result of 0 means the connection is not listed.
    int n = 0;
    for (const QVariantMap &row : monitor->gridModel()->processRows())
        n += row.value("Connection").toString() == name && row.value("ProjectUUID").toString() == project;
    return n;
}

} // namespace

// A second connection checked while the first one's login is still on the server: the page after
// both lists the sessions of both. The first is not left out as if its password were being asked.
TEST_F(ServerMonitorInProgram, AConnectionCheckedWhileAnotherLogsInLeavesThatOneListed)
{
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    korvane::test::StandinServerProcess slow(korvane::test::TestHomePath() + "/slowlogin",
                                             {"--user", "demo:demo:dba", "--fault-control"});
    ASSERT_TRUE(slow.start());
    // The watcher logs in before the server is slowed, so its own login is quick, and its count of
    // sessions shows what has reached the server whatever the monitor displays.
    Client watcher;
    ASSERT_EQ(watcher.connect(slow.descriptor(), "demo", "demo"), OCI_SUCCESS) << watcher.error();
    const auto sessions = [&] { return std::stoi(watcher.scalar("SELECT COUNT(*) FROM V$SESSION")); };
    // The count already includes the watcher and the background process; any rise from here on is
    // a login by the monitor.
    const int before = sessions();
    saveConnection("FIRST", "demo", {{"port", QString::number(slow.port())}});
    saveConnection("SECOND", "demo", {{"port", QString::number(slow.port())}});
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton(); // off: only the checks fetch
    ASSERT_TRUE(RunEventsUntil([&] { return !monitor->isFetching(); }, 20000)) << "the first, empty page";
    // A login's last statement waits on the server.
    ASSERT_GE(SlowStatements(slow, "USERENV('SID')", 1500), 0);
    PasswordPromptAnswer answer(QString("demo"));
    tickInOutline(monitor, "FIRST");
    // The session exists on the server while the last statement of its login still waits. That is
    // the moment the second box has to be ticked.
    ASSERT_TRUE(RunEventsUntil([&] { return sessions() > before; }, 20000))
        << "FIRST's login reached the server";
    tickInOutline(monitor, "SECOND");
    // The wait is for SECOND's rows; FIRST is checked separately afterwards, so a page that left
    // it out fails with its own status text.
    ASSERT_TRUE(
        RunEventsUntil([&] { return !monitor->isFetching() && rowsOf(monitor, "SECOND", "") > 0; }, 60000))
        << monitor->statusString().toStdString();
    EXPECT_GT(rowsOf(monitor, "FIRST", ""), 0) << monitor->statusString().toStdString();
    // One prompt for each connection: the reload started by SECOND must not ask for FIRST again.
    EXPECT_EQ(answer.asked, 2);
    EXPECT_GE(SlowStatements(slow, "", 0), 2) << "both logins were slowed";
}

TEST_F(ServerMonitorInProgram, AHeaderClickedSortsByItsColumnAndTheKeyStaysAcrossRefreshes)
{
    ServerMonitor *monitor = demoMonitorRefreshedByHand();
    ASSERT_TRUE(monitor);
    QHeaderView *header = monitor->dbgrid()->horizontalHeader();
    const auto clickHeader = [&](const QString &identifier) {
        const int column = columnOf(monitor, identifier);
        // The middle of the section is clicked, since near its edges a press would start resizing
        // the column. The position is in the header viewport's coordinates, as mouseClick needs.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickHeader("User");
    monitor->Descending();
    waitForPage(monitor);
    EXPECT_EQ(monitor->seqPlSortDescriptor(), "User Desc");
    // The refresh keeps the column chosen, not every row: sorting again keeps the one key.
    monitor->RefreshButton();
    waitForPage(monitor);
    // No header is clicked here, so the command falls back on the column still chosen after the
    // refresh. A refresh that selected whole rows would add more keys than User.
    monitor->Descending();
    waitForPage(monitor);
    EXPECT_EQ(monitor->seqPlSortDescriptor(), "User Desc");
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), columnOf(monitor, "User"));
    EXPECT_EQ(drawnArrow(header), "down");
    // Another header clicked sorts by its column, ascending; clicked again, descending.
    const QStringList ids = [&] {
        QStringList out;
        for (int r = 0; r < monitor->gridModel()->rowCount(); ++r)
            out << monitor->gridModel()->cellText(r, columnOf(monitor, "Id"));
        return out;
    }();
    ASSERT_GE(ids.size(), 2);
    // The same click comes twice: the first sorts Id upward because User was the sort column
    // before, the second turns the order round.
    for (const auto &[order, arrow] : {std::pair{"Id Asc", "up"}, {"Id Desc", "down"}}) {
        clickHeader("Id");
        waitForPage(monitor);
        EXPECT_EQ(monitor->seqPlSortDescriptor(), order);
        EXPECT_EQ(header->sortIndicatorSection(), columnOf(monitor, "Id"));
        EXPECT_EQ(drawnArrow(header), arrow);
        // Ids are compared as numbers, because as text "10" would stand before "9". The expected
        // order is made from the rows shown, so it does not depend on how many sessions there are.
        QList<int> shown, sorted;
        for (int r = 0; r < monitor->gridModel()->rowCount(); ++r)
            shown << monitor->gridModel()->cellText(r, columnOf(monitor, "Id")).toInt();
        sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        if (std::string(arrow) == "down")
            std::reverse(sorted.begin(), sorted.end());
        EXPECT_EQ(shown, sorted) << order;
    }
    monitor->Ascending();
    waitForPage(monitor);
    EXPECT_EQ(monitor->seqPlSortDescriptor(), "Id Asc");
    EXPECT_EQ(header->sortIndicatorSection(), columnOf(monitor, "Id"));
    EXPECT_EQ(drawnArrow(header), "up");
    monitor->RemoveSorting();
    EXPECT_FALSE(header->isSortIndicatorShown());
}

// The sort commands as the user finds them, in the grid's menu and the Edit menu: the header's arrow
// points up for an ascending order and down for a descending one, and the order holds over refreshes.
TEST_F(ServerMonitorInProgram, TheSortCommandsOfBothMenusSortAndTheArrowShowsTheDirection)
{
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    saveConnection("DEMO", "demo");
    // This extra login gives the list a third row. With just two rows, a wrong order would be
    // harder to tell from a right one.
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS);
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton(); // off: the test refreshes by hand
    PasswordPromptAnswer answer(QString("demo"));
    check(monitor, "DEMO");
    QHeaderView *header = monitor->dbgrid()->horizontalHeader();
    const int id = columnOf(monitor, "Id");
    const auto ids = [&] {
        QList<int> out;
        for (int r = 0; r < monitor->gridModel()->rowCount(); ++r)
            out << monitor->gridModel()->cellText(r, id).toInt();
        return out;
    };
    // Directions and menus alternate, so no row of the table finds its expected order already left
    // by the row before it, apart from what the header click itself does.
    const struct
    {
        const char *menu; // "grid": the process list's own menu; else the main menu bar's of that name
        const char *action;
        const char *arrow;
        bool ascending;
    } rows[] = {
        {"grid", "Descending:", "down", false},
        {"serverMonitorEditMenu", "Ascending:", "up", true},
        {"serverMonitorEditMenu", "Descending:", "down", false},
        {"grid", "Ascending:", "up", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.menu) + " " + row.action);
        const QPoint at(header->sectionViewportPosition(id) + header->sectionSize(id) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QMenu *menu = std::string(row.menu) == "grid" ? monitor->processMenu() : mainMenuNamed(row.menu);
        ASSERT_TRUE(menu);
        // Asking for the enabled items also runs the menu's validation, so the action triggered
        // next is in the state a user would meet.
        ASSERT_TRUE(enabledItems(menu).contains(row.action)) << enabledItems(menu).join(" ").toStdString();
        menu->findChild<QAction *>(row.action)->trigger();
        waitForPage(monitor);
        EXPECT_EQ(drawnArrow(header), row.arrow);
        EXPECT_EQ(header->sortIndicatorSection(), id);
        // The first turn checks the order right after the command, the second after one refresh by
        // hand. Another refresh follows before the arrow is looked at again.
        for (int refresh = 0; refresh < 2; ++refresh) {
            QList<int> sorted = ids();
            ASSERT_GE(sorted.size(), 3) << "the background process and two sessions";
            std::sort(sorted.begin(), sorted.end());
            if (!row.ascending)
                std::reverse(sorted.begin(), sorted.end());
            EXPECT_EQ(ids(), sorted) << "refresh " << refresh;
            monitor->bottomBarView()->findChild<QPushButton *>("refreshButton")->click();
            waitForPage(monitor);
        }
        EXPECT_EQ(drawnArrow(header), row.arrow) << "after the refreshes";
    }
}

TEST_F(ServerMonitorInProgram, SameNamedLocalAndCloudConnectionsStayApartAndKeepTheirChecksAcrossASync)
{
    korvane::test::StandinServerProcess second(korvane::test::TestHomePath() + "/second",
                                               {"--user", "demo:demo:dba"});
    Client firstClient, secondClient;
    QString sid;
    ASSERT_TRUE(SameSessionOnBoth(*server, second, firstClient, secondClient, &sid));
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    saveConnection("DEMO", "demo");
    main = started();
    // The same name in a cloud project, on the second server.
    TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("uuid-team");
    project->setName("Team");
    // The cloud connection is built from a dictionary of the saved fields with the second server's
    // port. Apart from port and project it looks like the local DEMO, which is what the monitor
    // must cope with.
    auto cloud = TAdmServer::CreateServerFromServerDictionary({{"connectionname", "DEMO"},
                                                               {"username", "demo"},
                                                               {"host", "127.0.0.1"},
                                                               {"port", QString::number(second.port())},
                                                               {"connectionmode", 0},
                                                               {"defaultdatabase", "ORCL"},
                                                               {"savepassword", 0}},
                                                              3);
    ASSERT_TRUE(cloud);
    cloud->setQcxSyncTmp(true);
    cloud->setQcxProjectUUIDTmp("uuid-team");
    cloud->qcxCommitTmp();
    TAdmServer::servers() << cloud;
    main->treeCloudProjects() = {project};
    // A guard rather than a last line, because a failed ASSERT leaves the test early. It runs
    // while main still exists, before TearDown resets it.
    const auto done = qScopeGuard([&] { main->treeCloudProjects().clear(); });

    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton();
    PasswordPromptAnswer answer(QString("demo"));
    // The empty UUID stands for the local connection. They are checked one after the other, each
    // with its own login and rows.
    for (const QString &uuid : {QString(), QString("uuid-team")}) {
        ASSERT_TRUE(outlineItemIn(monitor, "DEMO", uuid)) << uuid.toStdString();
        outlineItemIn(monitor, "DEMO", uuid)->setCheckState(Qt::Checked);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return !monitor->isFetching() && rowsOf(monitor, "DEMO", uuid) > 0; }, 10000))
            << "the rows of " << uuid.toStdString();
    }
    EXPECT_EQ(answer.asked, 2);
    // Name and session number are equal on both servers, so rowOf could not choose between them;
    // project and number together can. It gives -1 when the session is not listed.
    const auto rowOfSession = [&](const QString &uuid) {
        const QList<QVariantMap> &rows = monitor->gridModel()->processRows();
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].value("ProjectUUID").toString() == uuid && rows[r].value("Id").toString() == sid)
                return r;
        return -1;
    };
    ASSERT_GE(rowOfSession(""), 0);
    ASSERT_GE(rowOfSession("uuid-team"), 0);

    // End Process on the cloud connection's row ends the session on its own server only.
    selectRows(monitor, {rowOfSession("uuid-team")});
    {
        ConfirmationAnswer confirm("endprocessalert");
        monitor->EndProcessButton();
        waitForPage(monitor);
        EXPECT_EQ(confirm.confirmations.size(), 1);
    }
    EXPECT_EQ(firstClient.scalar("SELECT 1 FROM DUAL"), "1");
    EXPECT_NE(secondClient.run("SELECT 1 FROM DUAL"), OCI_SUCCESS);

    // The parameters page has a column of each, the cloud one titled with its project.
    monitor->VariablesButton();
    waitForPage(monitor);
    QStringList titles;
    for (const ServerMonitorGridModel::Column &column : monitor->gridModel()->columns())
        titles << column.title;
    // The first column is the parameter's name. The local connection keeps its plain title and the
    // cloud one gets its project in brackets.
    EXPECT_EQ(titles, QStringList({Localized("variables"), "DEMO", "DEMO (Team)"}));
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR"))
        saveScreenshot(monitor->view()->window(), "servermonitor-two-connections");

    // A full sync rebuilds the lists: both stay checked and neither asks its password again.
    NotificationCenter::defaultCenter().postNotification("QCXDidBigSyncNotification");
    // The items are searched again after the sync, as it built new ones; the check marks must have
    // been carried over by connection and project.
    EXPECT_EQ(outlineItemIn(monitor, "DEMO", "")->checkState(), Qt::Checked);
    EXPECT_EQ(outlineItemIn(monitor, "DEMO", "uuid-team")->checkState(), Qt::Checked);
    monitor->ProcessListButton();
    waitForPage(monitor);
    EXPECT_GT(rowsOf(monitor, "DEMO", ""), 0);
    EXPECT_GT(rowsOf(monitor, "DEMO", "uuid-team"), 0);
    EXPECT_EQ(answer.asked, 2);
}

TEST_F(ServerMonitorInProgram, AnOpenConnectionLendsItsLoginAndAnEmptyListSaysWhy)
{
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    // The clerk has no dba role on this server, so its login succeeds and its read of the session
    // views is refused.
    korvane::test::StandinServerProcess plain(korvane::test::TestHomePath() + "/plain",
                                              {"--user", "demo:demo:dba", "--user", "clerk:clerk"});
    ASSERT_TRUE(plain.start());
    saveConnection("DEMO", "demo");
    saveConnection("CLERK", "clerk", {{"port", QString::number(plain.port())}});
    main = started();
    // The user opened DEMO in the main window: its password is known for this run.
    TAdmServerPtr demo;
    for (const TAdmServerPtr &saved : TAdmServer::servers())
        if (saved->name() == "DEMO")
            demo = saved;
    ASSERT_TRUE(demo);
    {
        // This answer serves the main window's own login and ends with the block, so a prompt from
        // the monitor cannot be counted here.
        PasswordPromptAnswer typed(QString("demo"));
        main->OpenConnection(demo.get());
        EXPECT_TRUE(RunEventsUntil([&] { return demo->Active(); }, 10000)) << "DEMO opened";
    }
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton();
    {
        PasswordPromptAnswer answer(QString("demo"));
        check(monitor, "DEMO");
        EXPECT_EQ(answer.asked, 0) << "no second password for an open connection";
    }
    // A user who may not read the session views: no rows, and the status line says why.
    PasswordPromptAnswer answer(QString("clerk"));
    // check would fail for this connection, because it waits for rows. Here the sign of a finished
    // page is the connection's name in the status line.
    outlineItem(monitor, "CLERK")->setCheckState(Qt::Checked);
    EXPECT_TRUE(RunEventsUntil(
        [&] { return !monitor->isFetching() && monitor->statusString().contains("CLERK"); }, 10000));
    EXPECT_TRUE(
        monitor->statusString().contains(LocalizedWithArguments("monitornorights", {"CLERK", "ORA-00942"})))
        << monitor->statusString().toStdString();
    // One connection's refusal must not empty the page: DEMO's rows stay beside the message about
    // CLERK.
    EXPECT_GT(rowsOf(monitor, "DEMO", ""), 0);
    EXPECT_EQ(rowsOf(monitor, "CLERK", ""), 0);
}

// A user without the rights to a page's views is told which views: the sessions', the parameters'
// or the statistics'.
TEST_F(ServerMonitorInProgram, EachPageNamesTheViewsAUserWithoutRightsMayNotRead)
{
    SetServerMonitorSettingsByServerType(3, QVariantMap());
    korvane::test::StandinServerProcess plain(korvane::test::TestHomePath() + "/plain",
                                              {"--user", "clerk:clerk"});
    ASSERT_TRUE(plain.start());
    saveConnection("CLERK", "clerk", {{"port", QString::number(plain.port())}});
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton();
    PasswordPromptAnswer answer(QString("clerk"));
    outlineItem(monitor, "CLERK")->setCheckState(Qt::Checked);
    // The monitor opens on the process list, so that page comes last and each click here is a real
    // change of page.
    const struct
    {
        const char *button;
        const char *key;
    } pages[] = {
        {"variablesButton", "monitornorightsvariables"},
        {"statusButton", "monitornorightsstatus"},
        {"processListButton", "monitornorights"},
    };
    for (const auto &page : pages) {
        const QString told = LocalizedWithArguments(page.key, {"CLERK", "ORA-00942"});
        // The page buttons are greyed while a page loads, and a click on a greyed button does
        // nothing.
        ASSERT_TRUE(RunEventsUntil([&] { return !monitor->isFetching(); }, 20000)) << "the page buttons back";
        monitor->bottomBarView()->findChild<QPushButton *>(page.button)->click();
        EXPECT_TRUE(RunEventsUntil(
            [&] { return !monitor->isFetching() && monitor->statusString().contains(told); }, 20000))
            << page.button << ": " << monitor->statusString().toStdString();
        // The text is also looked for in the window's status bar, as a right statusString that
        // never reached the bar would not help the user.
        EXPECT_TRUE(statusBarTexts(monitor).contains(monitor->statusString()))
            << statusBarTexts(monitor).join('|').toStdString();
    }
}

// A monitor opened after another was closed shows its own status line from the start, never the
// closed one's last text while its first page loads.
TEST_F(ServerMonitorInProgram, ANewMonitorShowsItsOwnStatusWhileItsFirstPageLoads)
{
    ServerMonitor *monitor = demoMonitorRefreshedByHand();
    ASSERT_TRUE(monitor);
    // The old monitor is closed while on the variables page, so its last status differs from what
    // a new monitor says at its start. Otherwise the comparison below could not tell them apart.
    monitor->bottomBarView()->findChild<QPushButton *>("variablesButton")->click();
    waitForPage(monitor);
    const QString closed = monitor->statusString();
    ASSERT_TRUE(statusBarTexts(monitor).contains(closed)) << statusBarTexts(monitor).join('|').toStdString();
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == monitor)
            item->tabView()->tabControl()->closeTab(item);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(shownMonitor());

    PasswordPromptAnswer answer(QString("demo"));
    QAction *item = monitorMenuItem();
    ASSERT_TRUE(item);
    // The first page's answer comes back through the event loop: read before it turns.
    item->trigger();
    ServerMonitor *opened = shownMonitor();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->statusString().isEmpty());
    EXPECT_NE(opened->statusString(), closed);
    EXPECT_TRUE(statusBarTexts(opened).contains(opened->statusString()))
        << statusBarTexts(opened).join('|').toStdString();
    EXPECT_FALSE(statusBarTexts(opened).contains(closed)) << closed.toStdString();
}

// End Process on a query tab's session: the tab's next Run tells the server's ORA-00028, once, in the
// tab's messages, and runs nothing on a new session; with automatic commit off it also says that the
// changes not committed are gone. The Run after it runs on a new session.
TEST_F(ServerMonitorInProgram, AQueryTabWhoseSessionWasEndedSaysSoAtItsNextRun)
{
    // A session of its own for the table and for counting. It sees the tab's rows only once they
    // are committed, which is what the counts below rest on.
    Client owner;
    ASSERT_EQ(owner.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS);
    ASSERT_EQ(owner.run("CREATE TABLE T (N NUMBER)"), OCI_SUCCESS) << owner.error();
    saveConnection("DEMO", "demo");
    main = started();
    TAdmServerPtr demo = TAdmServer::servers().value(0);
    ASSERT_TRUE(demo);
    {
        PasswordPromptAnswer typed(QString("demo"));
        main->OpenConnection(demo.get());
        ASSERT_TRUE(RunEventsUntil([&] { return demo->Active(); }, 10000)) << "DEMO opened";
    }
    QAbstractItemModel *tree = main->connectionTreeModel();
    const QModelIndex connection = tree->index(0, 0);
    // Makes DEMO the current row of the connection tree before the new query is asked for, so the
    // tab opens on that connection.
    for (int r = 0; r < tree->rowCount(connection); ++r)
        if (tree->index(r, 0, connection).data().toString() == "DEMO")
            main->connectionTree()->setCurrentIndex(tree->index(r, 0, connection));
    main->NewQuery(nullptr);
    QueryView *tab = nullptr;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (auto *query = qobject_cast<QueryView *>(item->identifier()))
            tab = query;
    ASSERT_TRUE(tab);
    // Puts the statement in the editor, presses Run and waits until neither the run nor the worker
    // is busy. The result joins the tab's messages, so a caller can look for an ORA- text in it.
    const auto run = [&](const QString &statement) {
        tab->setSQLEditorString(statement);
        tab->runButton()->click();
        EXPECT_TRUE(RunEventsUntil([&] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 30000));
        QStringList messages;
        for (const QVariantMap &row : tab->messageArray())
            messages << row.value("message").toString();
        return messages.join(" | ");
    };
    // The tab's session number, in the form of the process list's Id column. It is asked for after
    // a run, when the tab has a session.
    const auto sessionOfTab = [&] { return tab->runExecuter()->connection()->lookupBackendPid().toString(); };
    const auto committedRows = [&](int n) {
        return owner.scalar("SELECT COUNT(*) FROM T WHERE N = " + std::to_string(n));
    };

    // With automatic commit the first insert is already kept when the session ends, so one row
    // remains. Without it the server rolls the insert back with the session and none remains.
    const struct
    {
        const char *name;
        bool autoCommit;
        const char *committedBeforeTheEnd; // rows of the first run the server kept
    } rows[] = {{"automatic commit", true, "1"}, {"changes not committed", false, "0"}};
    ServerMonitor *monitor = nullptr;
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QVariantMap preferences = GetUserDefaultValue(0, "preferences").toMap();
        preferences.insert("fAutoCommit", row.autoCommit);
        SetUserDefaultValue("preferences", preferences);
        // Each round inserts its own number, 1 then 2, so the counts of one round are not
        // disturbed by the other.
        ++n;
        const QString insert = QString("INSERT INTO T VALUES (%1)").arg(n);
        EXPECT_FALSE(run(insert).contains("ORA-")) << "the first run";
        const QString ended = sessionOfTab();

        // The first round opens the monitor and the second refreshes it, to list the new session
        // the tab has got meanwhile. No password answer is needed, since DEMO is open in the main
        // window.
        if (!monitor) {
            monitor = openMonitor();
            ASSERT_TRUE(monitor);
            monitor->AutoRefreshButton(); // off: the rows stay put while the test looks
            check(monitor, "DEMO");
        } else {
            monitor->RefreshButton();
            waitForPage(monitor);
        }
        ASSERT_GE(rowOf(monitor, "DEMO", ended), 0) << processes(monitor).join("; ").toStdString();
        selectRows(monitor, {rowOf(monitor, "DEMO", ended)});
        {
            ConfirmationAnswer confirm("endprocessalert");
            monitor->bottomBarView()->findChild<QPushButton *>("endProcessButton")->click();
            waitForPage(monitor);
            EXPECT_EQ(confirm.confirmations.size(), 1);
            EXPECT_TRUE(confirm.alerts.isEmpty()) << confirm.alerts.join("; ").toStdString();
        }
        EXPECT_LT(rowOf(monitor, "DEMO", ended), 0) << "the session ended";

        const QString told = run(insert);
        EXPECT_TRUE(told.contains("ORA-00028: your session has been killed")) << told.toStdString();
        // The message has a %1 in it that the program fills, so the part before the placeholder is
        // what gets compared. It must appear exactly when automatic commit is off.
        EXPECT_EQ(told.contains(Localized("transactionlost").section("%1", 0, 0).trimmed()), !row.autoCommit)
            << told.toStdString();
        // The refused run used the same insert. If it had been repeated quietly on a new session,
        // the automatic commit round would count 2 here instead of 1.
        EXPECT_EQ(committedRows(n), row.committedBeforeTheEnd) << "nothing ran on a new session";
        if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
            for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
                if (item->identifier() == tab)
                    item->tabView()->selectTabViewItem(item);
            QTest::qWait(100); // the selected tab's painting
            saveScreenshot(tab->view()->window(),
                           row.autoCommit ? "querytab-session-ended" : "querytab-session-ended-uncommitted");
        }

        const QString next = run(insert);
        EXPECT_FALSE(next.contains("ORA-")) << "told once: " << next.toStdString();
        EXPECT_NE(sessionOfTab(), ended);
        if (row.autoCommit) {
            // One row from before the end and one from this run; the run in between added nothing.
            // Without automatic commit the new row is not committed yet, so no count is asked.
            EXPECT_EQ(committedRows(n), "2");
        }
    }
    // The editor was changed by the runs; the mark is cleared so the teardown closes a tab with no
    // edited text.
    tab->setSqlEdited(false);
}

TEST_F(ServerMonitorInProgram, LongNamesShowWholeAndTheTabHasOneBarOfButtons)
{
    // The user sized Host once; nothing else is saved.
    SetServerMonitorSettingsByServerType(3, QVariantMap{{"fieldwidth", QVariantMap{{"Host", 70}}}});
    korvane::test::StandinServerProcess admin(korvane::test::TestHomePath() + "/admin",
                                              {"--user", "korvane_demo_admin:demo:dba"});
    ASSERT_TRUE(admin.start());
    saveConnection("KORVANE_DEMO_ADMIN", "korvane_demo_admin", {{"port", QString::number(admin.port())}});
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    monitor->AutoRefreshButton();
    PasswordPromptAnswer answer(QString("demo"));
    check(monitor, "KORVANE_DEMO_ADMIN");

    // Both the connection and the session's user read KORVANE_DEMO_ADMIN: each fits its column whole.
    QTableView *grid = monitor->dbgrid();
    const QFontMetrics metrics(grid->font());
    // The connection's cell also shows an icon, so its column has to be wider than the name by
    // that much.
    const int icon = grid->style()->pixelMetric(QStyle::PM_SmallIconSize);
    bool sawLongUser = false;
    // The |= keeps a match once found. The width of User proves something only if a row really
    // shows the long name, which is checked below.
    for (int r = 0; r < monitor->gridModel()->rowCount(); ++r)
        sawLongUser |= monitor->gridModel()->cellText(r, columnOf(monitor, "User")) == "KORVANE_DEMO_ADMIN";
    EXPECT_GT(grid->columnWidth(columnOf(monitor, "Connection")),
              metrics.horizontalAdvance("KORVANE_DEMO_ADMIN") + icon);
    EXPECT_GT(grid->columnWidth(columnOf(monitor, "User")), metrics.horizontalAdvance("KORVANE_DEMO_ADMIN"));
    EXPECT_TRUE(sawLongUser) << processes(monitor).join("; ").toStdString();
    EXPECT_EQ(grid->columnWidth(columnOf(monitor, "Host")), 70) << "a width the user chose stays";

    // The tab's bottom bar carries the page and refresh buttons; no second row repeats them.
    EXPECT_TRUE(monitor->view()->findChildren<ToolbarView *>().isEmpty());
    ASSERT_TRUE(monitor->bottomBarView()->findChild<QPushButton *>("endProcessButton"));
}

// A list the server cut is an error shown, never a short list: the cut connection's rows are left out
// and the status line names it with the server's error, while the other connection's rows stay. Each row
// cuts one page's read, as a dropped session and as a failed fetch on a live one, through the tool bar.
TEST_F(ServerMonitorInProgram, ACutListIsAnErrorShownNeverAShortList)
{
    korvane::test::StandinServerProcess faulty(korvane::test::TestHomePath() + "/faulty",
                                               {"--user", "demo:demo:dba", "--fault-control"});
    ASSERT_TRUE(faulty.start());
    saveConnection("DEMO", "demo");
    saveConnection("FAULTY", "demo", {{"port", QString::number(faulty.port())}});
    ServerMonitor *monitor = openMonitor();
    ASSERT_TRUE(monitor);
    {
        // The password is answered for the two first logins only. The reads and new logins that
        // follow in the table go with the remembered password.
        PasswordPromptAnswer answer(QString("demo"));
        check(monitor, "DEMO");
        check(monitor, "FAULTY");
    }
    struct Row
    {
        const char *name;
        const char *page; // the tool bar item
        const char *fetchText;
        int fetchesBefore;
    };
    // A page is named by its tool bar item and by a piece of its statement, so the fault strikes
    // that read and not a login. Zero fetches before the cut means it falls ahead of the first
    // row.
    const Row rows[] = {
        {"the process list, before its first row", "ProcessList", "V$SESSION", 0},
        {"the parameters, before their first row", "Variables", "V$SYSTEM_PARAMETER2", 0},
        {"the statistics, before their first row", "Status", "V$SYSSTAT", 0},
    };
    // On the two other pages FAULTY may keep its column while its cells are empty, so the first
    // cell is looked at as well as the column.
    const auto faultyShown = [&] {
        return monitor->gridModel()->isProcessPage()
                   ? rowsOf(monitor, "FAULTY", "") > 0
                   : columnOf(monitor, "FAULTY") >= 0 &&
                         !monitor->gridModel()->cellText(0, columnOf(monitor, "FAULTY")).isEmpty();
    };
    for (const Row &row : rows) {
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (drop ? ", session dropped" : ", fetch failed"));
            QAction *page = toolbarItem(monitor, row.page);
            ASSERT_TRUE(page);
            // Each round first loads a complete page, which also recovers the connection from the
            // fault before. The absence checked later is then due to this round's fault.
            page->trigger();
            ASSERT_TRUE(RunEventsUntil([&] { return !monitor->isFetching() && faultyShown(); }, 10000))
                << "the whole page first";
            standin::FaultSwitches faults;
            faults.dropAfterFetches = row.fetchesBefore;
            faults.fetchText = row.fetchText;
            // With 0 the session is dropped, which the client reports as ORA-03113. With 1555 the
            // session lives on and the fetch fails with ORA-01555.
            faults.fetchFailCode = drop ? 0 : 1555;
            ASSERT_EQ(faulty.setFaults(faults), 0);
            // The spy is set before Refresh is triggered, so the page is counted however early it
            // comes.
            QSignalSpy shown(monitor, &ServerMonitor::pageShown);
            toolbarItem(monitor, "Refresh")->trigger();
            ASSERT_TRUE(shown.wait(10000));
            ASSERT_TRUE(RunEventsUntil([&] { return !monitor->isFetching(); }, 10000));
            // Clearing the faults returns how many struck. A count of 0 would mean the page was
            // read without a cut and the checks below had no case to test.
            EXPECT_GT(faulty.setFaults({}), 0) << "the fault struck";
            EXPECT_FALSE(faultyShown()) << "no rows of the cut list";
            EXPECT_TRUE(monitor->statusString().contains("FAULTY") &&
                        monitor->statusString().contains(drop ? "ORA-03113" : "ORA-01555"))
                << monitor->statusString().toStdString();
            if (monitor->gridModel()->isProcessPage()) {
                EXPECT_GT(rowsOf(monitor, "DEMO", ""), 0) << "the other connection's rows stay";
            } else {
                EXPECT_FALSE(monitor->gridModel()->cellText(0, columnOf(monitor, "DEMO")).isEmpty());
            }
        }
    }
}

// The bar under the tabs shows the tab in front's own status, nothing when it has none: the
// monitor's text does not stay behind once the object list is in front again.
TEST_F(ServerMonitorInProgram, TheStatusBarLeavesTheMonitorsTextWhenTheObjectListComesBack)
{
    ServerMonitor *monitor = demoMonitorRefreshedByHand();
    ASSERT_TRUE(monitor);
    const QString monitorStatus = monitor->statusString();
    ASSERT_FALSE(monitorStatus.isEmpty());
    auto *window = qobject_cast<QMainWindow *>(monitor->view()->window());
    ASSERT_TRUE(window);
    // The window is captured by value and stays when the monitor's tab goes, so the bar can still
    // be read after the close.
    const auto barTexts = [window] {
        QStringList texts;
        for (QLabel *label : window->statusBar()->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    const auto monitorItem = [] {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (qobject_cast<ServerMonitor *>(item->identifier()))
                return item;
        // Both returns of a lambda without a declared type must agree, so the null is cast to the
        // item's pointer type.
        return static_cast<KRVTabViewItem *>(nullptr);
    };
    // The order matters: the home button leaves the monitor open for the next row, while the close
    // button ends it and therefore comes last.
    struct Row
    {
        const char *name;
        std::function<void()> leave;
    } rows[] = {
        {"the home button left of the strip clicked",
         [window] {
             auto *home = window->findChild<TabControlMainTabButton *>();
             ASSERT_TRUE(home);
             QTest::mouseClick(home, Qt::LeftButton);
         }},
        {"the monitor tab's close button clicked",
         [monitorItem] {
             KRVTabViewItem *item = monitorItem();
             ASSERT_TRUE(item && item->tabView());
             TBXTabBarControl *strip = item->tabView()->tabControl()->tabBar();
             TBXTabCell *cell = nullptr;
             for (TBXTabCell *each : strip->cells())
                 if (each->representedObject() == item)
                     cell = each;
             ASSERT_TRUE(cell);
             // The strip draws its cells itself, so the close button is no widget to be found. Its
             // place is asked of the strip's style and the click goes to the strip.
             const QPoint close = strip->style()->closeButtonRectForTabCell(*cell).center().toPoint();
             QTest::mouseClick(strip, Qt::LeftButton, {}, close);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The menu brings the monitor to the front with its status.
        ASSERT_TRUE(openMonitor());
        // The monitor's text must be in the bar first, or its absence afterwards would show
        // nothing.
        ASSERT_TRUE(barTexts().contains(monitorStatus)) << barTexts().join(" | ").toStdString();
        row.leave();
        RunEventsUntil([&] { return !barTexts().contains(monitorStatus); }, 5000);
        EXPECT_FALSE(barTexts().contains(monitorStatus)) << barTexts().join(" | ").toStdString();
        // The bar must show the object list's own text now, so an emptied bar would not be enough
        // unless that text is empty too.
        EXPECT_TRUE(barTexts().contains(main->statusString())) << main->statusString().toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shownMonitor()) << "the close button closed the monitor";
}
