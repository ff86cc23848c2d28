// The main window's chrome as the program builds it: the status text, the activity indicator, the
// toolbar, the menu bar of every tab window, the projects against a scripted cloud service, the
// sign-in and sign-out against the started sync service, and the command-line client started through
// a recording terminal.

#include "MainWindowFixture.h"
#include "TabFixtures.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/RoundedImage.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXLogin.h"
#include "cloud/QCXWelcomeView.h"
#include "mainwindow/AddressOpener.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "support/CenterSignIn.h"
#include "support/CloudAccount.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/SyncServiceProcess.h"
#include "support/WhenModal.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVPercentageBarBox.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/ThinSplitView.h"
#include "ui/tabs/KRVWindowController.h"
#include "ui/tabs/TabControlEnclosingWindow.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

// A cloud service behind the centre's seam that accepts everything.
class ScriptedService : public QCXCenterBackend
{
public:
    // Both calls answer 0 and leave the server they are given untouched, so a test signed in
    // through this backend saves connections without a running service. 0 is also the result that
    // didQcxLoginWithCenter() takes for success in the tests below.
    int addServer(TAdmServer &) override { return 0; }
    int updateServer(TAdmServer &, const QString &) override { return 0; }
    // The account's state is switched from outside: signIn() activates it, TearDown() deactivates
    // it, and some tests assign a bool to it. The tests count on its values. A project whose owner
    // is "user-1" belongs to this account, and cloud settings are stored under "user-1" and
    // "kid-1".
    CloudAccount signedIn{"user-1", "kid-1", "Ada", true};
};

// The sync service of the sign-in tests, started at first use; the centre talks to it.
korvane::test::SyncServiceProcess &SyncService()
{
    // A function-local static, so one service process is shared by the tests of this program and
    // lives until the program ends. Accounts, quotas and the request log therefore outlast a test,
    // which is why the tests that use it post "/_test/reset" before anything else.
    static korvane::test::SyncServiceProcess service("chrome-sign-in");
    // Entered at the first call, and again if the process has ended since. The address goes into
    // the environment before the centre is told to update its own. EXPECT_TRUE is used because the
    // ASSERT macros return without a value and cannot stand in a function that returns a
    // reference.
    if (!service.running()) {
        EXPECT_TRUE(service.start());
        qputenv("KORVANE_SYNC_SERVICE", QByteArray::fromStdString(service.address()));
        QCXCenter::defaultCenter()->updateServiceAddress();
    }
    return service;
}

// How often the sync service was asked for the path.
int RequestsTo(const char *path)
{
    int count = 0;
    // post() answers a pair of the HTTP status and the body, and the body is parsed here. The
    // count covers what the service has logged since its last reset: a refused and an accepted
    // sign-in after a reset give 2 for "/v1/auth/login".
    const auto seen = nlohmann::json::parse(SyncService().post("/_test/requests", "{}").second);
    for (const auto &request : seen["requests"])
        count += request["path"] == path ? 1 : 0;
    return count;
}

// Runs the event loop until the condition holds, bounded.
bool WaitUntil(const std::function<bool()> &condition)
{
    // Answers false when the bound runs out first, so callers put the call inside EXPECT_TRUE or
    // ASSERT_TRUE. Called bare, as in the alert helper of the account window test, it merely gives
    // the window time and the next line has to look for itself.
    return RunEventsUntil(condition, 20000);
}

// With KORVANE_SCREENSHOT_DIR set, a picture of the window is saved there.
void SavePicture(const QString &name, QWidget *window)
{
    // Without the variable the string is empty and nothing is drawn or written. The result of
    // save() is not looked at, so a folder that does not exist costs the picture but fails no
    // test.
    const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty() && window)
        window->grab().save(dir + "/chrome-" + name + ".png");
}

// GoogleTest builds a new fixture object for each test, but much of what the window works on
// belongs to the process: the centre, the lists of servers and projects, the user defaults.
// TearDown() resets part of it. A test that stores a preference, a toolbar arrangement or a
// sign-in of its own has to take care of that itself.
class Chrome : public MainWindow
{
protected:
    // The scripted service is created here but not handed to the centre, so a test starts without
    // it. It becomes the backend in signIn(). The tests that talk to the started sync service
    // leave signIn() out and go through the centre's own connection.
    void SetUp() override
    {
        MainWindow::SetUp();
        service = std::make_shared<ScriptedService>();
    }
    void TearDown() override
    {
        // The window goes first, so it is destroyed while the backend, the account and the
        // projects it may still refer to exist. The base class is torn down last, mirroring
        // SetUp().
        main.reset();
        QCXCenter::defaultCenter()->setBackend(nullptr);
        service->signedIn.deactivate();
        TAdmProject::projects().clear();
        MainWindow::TearDown();
    }
    void signIn()
    {
        // The backend is installed before its account is activated. The window is not told about
        // it: a test that signs in after the window has started calls updateQCXMenuItem(),
        // setUpToolbarLoginItem() or didQcxLoginWithCenter() itself to bring the chrome up to
        // date.
        QCXCenter::defaultCenter()->setBackend(service);
        service->signedIn.activate();
    }
    // The window started on the saved demo connection, opened as scott with the tree fully expanded;
    // the opened connection, or null.
    TAdmServerPtr startOnTheOpenedConnection()
    {
        // The steps depend on each other: the connection is saved before the window starts and
        // reads it, and the row is made current before OpenConnection(), which gets no argument
        // that names a connection.
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        ColorOutlineView *tree = main->connectionTree();
        tree->setFocus();
        tree->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
        // It has to exist before OpenConnection(), as the password prompt can come up inside that
        // call or during the wait after it. It lives to the end of the function and so covers
        // both.
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        // Both halves are tested at each turn of the loop because the selection can be empty for a
        // moment while the tree is being updated.
        RunEventsUntil([this] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); },
                       20000);
        const TAdmServerPtr server = main->GetSelectedServer();
        // A connection that did not open within the bound is answered with null, not with an
        // assertion, since a function that returns a value cannot use ASSERT. The callers assert
        // on the pointer.
        if (!server || !server->Active())
            return nullptr;
        tree->expandAll();
        RunPostedCalls(); // the expansion's queued updates
        return server;
    }
    // Signs out; the centre's callback arrives on a worker thread.
    static void signOutOnAWorker()
    {
        // Atomic because the worker writes the flag while the main thread reads it between events.
        // The main thread has to keep running events until then: joining at once would stop the
        // event loop, and a callback that needs the main thread could not finish. An ASSERT in
        // here returns from this helper alone, so the callers wrap it in ASSERT_NO_FATAL_FAILURE.
        std::atomic<bool> done{false};
        std::thread worker([&] {
            QCXCenter::defaultCenter()->qcxLogout(false);
            done = true;
        });
        // A worker still waiting past the bound ends the program (its thread cannot be left behind).
        ASSERT_TRUE(RunEventsUntil([&] { return done.load(); }, 60000)) << "the logout on the worker thread";
        worker.join();
    }
    // Clicks the first tree row that answers yes; whether there was one.
    bool clickTreeRow(const std::function<bool(const QModelIndex &)> &which)
    {
        // A real mouse click on the viewport takes the same way as the user's, selection change
        // and queued updates included. The row is scrolled into view before its rectangle is asked
        // for, because a row outside the viewport has its centre where no click would reach it.
        // The rows are the visible ones, so a collapsed group hides its children from the search.
        ColorOutlineView *tree = main->connectionTree();
        for (int r = 0; r < tree->numberOfRows(); ++r) {
            const QModelIndex index = tree->indexForRow(r);
            if (!which(index))
                continue;
            tree->scrollTo(index);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
            RunPostedCalls(); // the selection's queued updates
            return true;
        }
        return false;
    }
    QStringList toolbarIds() const
    {
        // The identifiers in the order of the toolbar, read from the actions' object names. Tests
        // compare the list as a whole with the default or the saved arrangement, so a moved item
        // shows as well as a missing one.
        QStringList ids;
        for (QAction *item : main->toolBarItemList())
            ids << item->objectName();
        return ids;
    }
    QStringList othersMenu() const
    {
        QStringList kinds;
        // The tags of the Others pull-down as strings. The button may be the widget of the action
        // or a child of it, and both are tried. A missing item, button or menu gives an empty
        // list, in which no tag is found either, so a check that a tag is absent means something
        // only beside one that another tag is present.
        QAction *others = main->mainToolbar().toolbarItemWithIdentifier("Others");
        auto *button =
            others ? main->toolbar()->widgetForAction(others)->findChild<QToolButton *>() : nullptr;
        if (!button)
            button = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(others));
        if (!button || !button->menu())
            return kinds;
        for (QAction *item : button->menu()->actions())
            kinds << QString::number(MenuTag(item));
        return kinds;
    }
    // Shared with the centre, which gets the same pointer as its backend; the fixture keeps its
    // own so a test can switch the account while the window runs. Declared before the window, it
    // is also destroyed after it.
    std::shared_ptr<ScriptedService> service;
    std::unique_ptr<KorvaneMain> main;
};

// The text is checked for two listed kinds in one window, first the connections themselves and
// then the tables of a schema. setupStatusBar() is called by hand after a change of the selection,
// so the text is up to date when it is compared.
TEST_F(Chrome, TheStatusTextCountsConnectionsAndTheListedKind)
{
    saveConnection("KORVANE_DEMO", "scott");
    saveConnection("SECOND", "scott");
    main = started<KorvaneMain>();
    main->connectionTree()->setFocus();
    main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
    main->setupStatusBar(nullptr);
    // Connections saved by earlier tests of this program count too.
    const QString count = QString::number(TAdmServer::servers().size());
    // At least two are needed because the expected text uses the plural noun. With exactly two
    // saved connections it reads "2", the noun, a comma and the group phrase with the same 2
    // filled in.
    ASSERT_GE(TAdmServer::servers().size(), 2);
    EXPECT_EQ(main->statusString(), count + " " + Localized("lowercaseservers") + ", " +
                                        FillFormat(Localized("incurrentgroup"), {count}));
    SavePicture("status-connections", main->window());

    // An opened connection's schema: its tables group lists and counts the tables.
    runAsScott({"CREATE TABLE T1 (A NUMBER)", "CREATE TABLE T2 (A NUMBER)"});
    // Like the shared opening helper, but spelled out, since the window here already stands on the
    // connection list whose text was just checked.
    PasswordPromptAnswer answer(QString("tiger"));
    main->OpenConnection(nullptr);
    RunEventsUntil([this] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); },
                   20000);
    const TAdmServerPtr server = main->GetSelectedServer();
    ASSERT_TRUE(server && server->Active());
    main->connectionTree()->expandAll();
    RunPostedCalls(); // the expansion's queued updates
    // Stays -1 when no group of type 1, the tables, is among the visible rows, and the assertion
    // below stops the test then. With several such rows the last one wins.
    int tablesRow = -1;
    for (int r = 0; r < main->connectionTree()->numberOfRows(); ++r) {
        const ConnectionTreeItem item =
            main->connectionTreeModel()->itemForIndex(main->connectionTree()->indexForRow(r));
        if (item.kind == ConnectionTreeItem::Node && item.node->type() == 1)
            tablesRow = r;
    }
    ASSERT_GE(tablesRow, 0);
    main->connectionTree()->selectRowAlone(tablesRow);
    RunPostedCalls(); // the selection's queued updates
    main->setupStatusBar(nullptr);
    // T1 and T2 were created before the connection was opened, so both are in the list and the
    // count takes the plural.
    EXPECT_EQ(main->statusString(), "2 " + Localized("lowercasetables"));
    // The text stands at the left of the window's status bar, under the panes.
    RunPostedCalls(); // the status bar's layout
    // The string and its display are checked separately: statusString() alone would also be right
    // if no label showed it. The labels are searched through all levels of the status bar, so
    // their exact nesting does not matter.
    QStringList barTexts;
    for (QLabel *label : static_cast<QMainWindow *>(main->window())->statusBar()->findChildren<QLabel *>())
        barTexts << label->text();
    EXPECT_TRUE(barTexts.contains(main->statusString())) << barTexts.join('|').toStdString();
    SavePicture("status-tables", main->window());
}

// Clicked in the tree, a schema's group rows count their objects: below two takes the singular ("0
// table"), and a list of one function and one procedure reads one noun for both.
TEST_F(Chrome, TheStatusTextCountsNoTablesAndRoutinesOfBothKinds)
{
    // The two routines exist before the connection opens and are therefore in what it reads. The
    // schema gets no table, which is what the first case counts.
    runAsScott({"CREATE FUNCTION ONE RETURN NUMBER IS\nBEGIN\nRETURN 1;\nEND;",
                "CREATE PROCEDURE NOTHING_DONE IS\nBEGIN\nNULL;\nEND;"});
    ASSERT_TRUE(startOnTheOpenedConnection());
    // The type alone is not enough, since other schemas in the expanded tree can have groups of
    // the same types. The parent's text ties the match to SCOTT.
    const auto clickGroupOf = [&](int type) {
        return clickTreeRow([&](const QModelIndex &index) {
            const ConnectionTreeItem item = main->connectionTreeModel()->itemForIndex(index);
            return item.kind == ConnectionTreeItem::Node && item.node->type() == type &&
                   index.parent().data().toString() == "SCOTT";
        });
    };
    // Type 6 stands for functions and procedures together: ONE and NOTHING_DONE make 2, read with
    // the one noun for both. Type 1 with nothing in it gives 0 and the singular.
    const struct
    {
        int type;
        QString text;
    } cases[] = {
        {1, "0 " + Localized("lowercasetable")},
        {6, "2 " + Localized("lowercaseprocfunc")},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(clickGroupOf(c.type)) << c.type;
        // The list fills after the click has returned, so the text is awaited. Until then the
        // status bar can still show the count of the row clicked before.
        EXPECT_TRUE(RunEventsUntil([&] { return main->statusString() == c.text; }, 10000))
            << main->statusString().toStdString() << " for " << c.type;
    }
}

// Each listed kind counts with its own noun, the singular below two: a schema's sequences and
// recycle bin and the connection's own saved queries, at none, one and two, as the status bar shows
// them after the list's refresh button.
TEST_F(Chrome, TheStatusTextNamesEachKindWithItsNounAtNoneOneAndTwo)
{
    // One window and one open connection serve the whole table of steps. What changes between them
    // is the database and a folder, and the refresh button has to bring the change into the list.
    const TAdmServerPtr server = startOnTheOpenedConnection();
    ASSERT_TRUE(server);
    // The saved queries of a connection are the .sql files of its folder. Giving it a folder of
    // its own makes the first query step start from zero.
    server->setSavepath(QDir::homePath() + "/status-queries");
    ASSERT_TRUE(QDir().mkpath(server->savepath()));
    const auto saveQuery = [&](const char *name) {
        QFile file(server->savepath() + "/" + name + ".sql");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SELECT 1 FROM DUAL;\n");
    };
    const auto clickRow = [&](const QString &name) {
        return clickTreeRow([&](const QModelIndex &index) { return index.data().toString() == name; });
    };
    // The steps build on each other and cannot be reordered: S1 is still there when S2 is added,
    // which gives 2, and B1 is still in the recycle bin when B2 follows. "change" runs before the
    // row is clicked, "row" is the text of the tree row and "kind" the command that lists the
    // kind.
    const struct
    {
        const char *what;
        std::function<void()> change;
        const char *row, *kind;
        QString text;
    } steps[] = {
        {"no sequence", [] {}, "SCOTT", "SequenceButton:", "0 " + Localized("lowercasesequence")},
        {"one sequence", [&] { runAsScott({"CREATE SEQUENCE S1"}); }, "SCOTT",
         "SequenceButton:", "1 " + Localized("lowercasesequence")},
        {"two sequences", [&] { runAsScott({"CREATE SEQUENCE S2"}); }, "SCOTT",
         "SequenceButton:", "2 " + Localized("lowercasesequences")},
        {"an empty recycle bin", [] {}, "SCOTT",
         "RecycleBinButton:", "0 " + Localized("lowercaserecyclebinobject")},
        {"one dropped table",
         [&] {
             // Dropping the table without purging it is what puts one object into the recycle bin.
             // The create and the drop run in one call, so no table stays in the schema to be
             // counted elsewhere.
             runAsScott({"CREATE TABLE B1 (A NUMBER)", "DROP TABLE B1"});
         },
         "SCOTT", "RecycleBinButton:", "1 " + Localized("lowercaserecyclebinobject")},
        {"two dropped tables",
         [&] {
             runAsScott({"CREATE TABLE B2 (A NUMBER)", "DROP TABLE B2"});
         },
         "SCOTT", "RecycleBinButton:", "2 " + Localized("lowercaserecyclebinobjects")},
        {"no saved query", [] {}, "KORVANE_DEMO", "QueryButton:", "0 " + Localized("lowercasequery")},
        {"one saved query", [&] { saveQuery("daily"); }, "KORVANE_DEMO",
         "QueryButton:", "1 " + Localized("lowercasequery")},
        {"two saved queries", [&] { saveQuery("hourly"); }, "KORVANE_DEMO",
         "QueryButton:", "2 " + Localized("lowercasequeries")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(clickRow(step.row));
        ASSERT_TRUE(main->PerformNamedAction(step.kind, nullptr));
        // The objects were made over another session, so the list must be read again. The button
        // is checked for being enabled first: a click on a disabled button does nothing, and the
        // failure would then look like a wrong count.
        auto *refresh = qobject_cast<QToolButton *>(main->mainTab()->bottomBarButtonWithKey("refresh"));
        ASSERT_TRUE(refresh && refresh->isEnabled());
        QTest::mouseClick(refresh, Qt::LeftButton);
        EXPECT_TRUE(RunEventsUntil([&] { return main->statusString() == step.text; }, 10000))
            << main->statusString().toStdString();
        RunPostedCalls(); // the status bar's layout
        QStringList shown;
        for (QLabel *label :
             static_cast<QMainWindow *>(main->window())->statusBar()->findChildren<QLabel *>())
            shown << label->text();
        EXPECT_TRUE(shown.contains(step.text)) << shown.join('|').toStdString();
    }
}

// The suffix belongs to a set of callers, not to a switch. Two syncs are announced and ended one
// after the other, and the title may return to the plain name only when the second has ended.
TEST_F(Chrome, OverlappingSyncsFromAWorkerKeepTheTitleSuffixUntilBothEnd)
{
    main = started<KorvaneMain>();
    // The raw title carries Qt's "[*]" placeholder for a modified document. It is taken out for
    // the comparison with the program's name and kept for the expected title, because
    // windowTitle() answers it too.
    const QString title = main->window()->windowTitle();
    ASSERT_EQ(QString(title).remove("[*]"), KorvaneMain::applicationName());
    // The program's name stays last, so the platform adds it no second time.
    const QString syncing =
        QString(title).replace(KorvaneMain::applicationName(),
                               QString::fromUtf8("Syncing... \u2014 ") + KorvaneMain::applicationName());
    // The syncs announce themselves off the main thread, so the calls are made from a worker here.
    // Events run before the join, so whatever the calls hand to the main thread can be carried out
    // while the worker is still in them.
    std::thread worker([this] {
        main->showStatusBarIndicator(true, "ModelSync");
        main->showStatusBarIndicator(true, "QuerySync");
    });
    RunEventsUntil([this] { return main->statusBarIndicatorCallers().size() >= 2; }, 20000);
    worker.join();
    EXPECT_EQ(main->window()->windowTitle(), syncing);
    EXPECT_EQ(main->window()->windowTitle().count(KorvaneMain::applicationName()), 1);
    // Ended by the same name it was begun with. Of the two callers "QuerySync" remains, and the
    // title has to stay as it is.
    main->showStatusBarIndicator(false, "ModelSync");
    EXPECT_EQ(main->window()->windowTitle(), syncing) << "the query sync still runs";
    main->showStatusBarIndicator(false, "QuerySync");
    EXPECT_EQ(main->window()->windowTitle(), title);
}

// Both indicators are looked up by object name below the tree, which finds leftovers of an earlier
// drawing as well. A second pair would show as a size of 2.
TEST_F(Chrome, TheTreeHasOneCloudSpinnerAndOneMaintenanceImageAtItsTopRight)
{
    main = started<KorvaneMain>();
    QWidget *tree = main->connectionTree();
    // Drawing the tree again (as a font change does) makes no second pair.
    main->DrawConnectionView();
    const auto spinners = tree->findChildren<QProgressBar *>("cloudProgressIndicator");
    const auto images = tree->findChildren<QLabel *>("maintenanceImageView");
    ASSERT_EQ(spinners.size(), 1);
    ASSERT_EQ(images.size(), 1);
    // isVisibleTo() asks whether the widget would show if the tree did. The answer does not depend
    // on whether the window is on the screen at that moment.
    EXPECT_FALSE(spinners.first()->isVisibleTo(tree)) << "hidden until a cloud task runs";
    EXPECT_FALSE(images.first()->isVisibleTo(tree));
    EXPECT_EQ(images.first()->toolTip(), Localized("korvanecloudmaintenance"));
    EXPECT_NE(images.first()->toolTip(), "korvanecloudmaintenance") << "the text is in the strings table";
    EXPECT_FALSE(images.first()->pixmap().isNull());

    main->setMaintenanceImageViewHidden(false);
    EXPECT_TRUE(images.first()->isVisibleTo(tree));
    // Being past the middle is enough to tell the right side from the left and does not tie the
    // test to margins or the size of the picture.
    EXPECT_GT(images.first()->x(), tree->width() / 2);
    main->setMaintenanceImageViewHidden(true);
    main->startCloudProgressIndicator();
    EXPECT_TRUE(spinners.first()->isVisibleTo(tree));
    main->stopCloudProgressIndicator();
    EXPECT_FALSE(spinners.first()->isVisibleTo(tree));
}

// The Others pull-down offers the kinds that have no item of their own on the toolbar, so it and
// the toolbar are checked against each other after each change. The tags are those of the object
// kinds: 1 for tables, 22 for sequences.
TEST_F(Chrome, TheToolbarStartsWithItsDefaultsAndRebuildsOthersAfterChanges)
{
    main = started<KorvaneMain>();
    EXPECT_EQ(toolbarIds(), ToolbarDefaultItemIdentifiers("mainsheettoolbar_oracle"));
    EXPECT_TRUE(main->containsToolbarItem(1));
    EXPECT_FALSE(main->containsToolbarItem(8)) << "the query item has no tag";
    EXPECT_FALSE(othersMenu().contains("1"));
    EXPECT_TRUE(othersMenu().contains("22"));

    // The position is remembered before the removal so the item can be put back in its place. Only
    // then does the comparison with the default order hold again.
    const int table = int(toolbarIds().indexOf("Table"));
    main->mainToolbar().toolbarRemoveItemAt(table);
    EXPECT_TRUE(othersMenu().contains("1")) << "tables are offered again";
    main->mainToolbar().toolbarInsertItem("Table", table);
    EXPECT_FALSE(othersMenu().contains("1"));
    EXPECT_EQ(toolbarIds(), ToolbarDefaultItemIdentifiers("mainsheettoolbar_oracle"));
    // An item that is not among the defaults goes in at position 4. Its kind leaves the pull-down,
    // and from here on the arrangement differs from the default, which the saved value and the
    // next start have to show.
    main->mainToolbar().toolbarInsertItem("Sequence", 4);
    EXPECT_FALSE(othersMenu().contains("22"));
    // Saved at the change itself: nothing has been closed or quit yet when the stored list is
    // compared with the toolbar.
    const QVariantMap saved =
        GetUserDefaultValue(1, "NSToolbar Configuration mainsheettoolbar_oracle").toMap();
    EXPECT_EQ(saved.value("TB Item Identifiers").toStringList(), toolbarIds());

    // A second set-up changes nothing; the next start shows the saved arrangement.
    QToolBar *bar = main->toolbar();
    main->SetupToolbar();
    EXPECT_EQ(main->toolbar(), bar);
    const QStringList ids = toolbarIds();
    // The first window is gone before the second starts, so the arrangement of the second can come
    // from the stored value alone.
    main.reset();
    main = started<KorvaneMain>();
    EXPECT_EQ(toolbarIds(), ids);

    // The cloud item shows the default picture signed out and for an account without one of its own,
    // and the account's name once signed in.
    QAction *cloud = main->mainToolbar().toolbarItemWithIdentifier("qcxToolbarItem");
    ASSERT_TRUE(cloud);
    auto *cloudButton = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(cloud));
    ASSERT_TRUE(cloudButton);
    // Icons have no comparison, so both sides are rendered at 32 by 32 and compared as images.
    const auto shown = [&] { return cloudButton->icon().pixmap(32, 32).toImage(); };
    // Builds the expected picture the way the item shows it. The radius is half the height, 16 for
    // a picture 32 high, which turns the square into a circle. The detour through QIcon puts both
    // sides through the same rendering.
    const auto rounded = [](const char *name) {
        const QImage picture = OwnIcon(name).pixmap(32, 32).toImage();
        return QIcon(QPixmap::fromImage(roundCornersImageCornerRadius(picture, picture.height() / 2.0)))
            .pixmap(32, 32)
            .toImage();
    };
    // If the two pictures were alike, the comparisons below would hold whichever of them the item
    // showed.
    ASSERT_NE(rounded("TB_DefaultAvatar"), rounded("TB_User")) << "two pictures of their own";
    EXPECT_EQ(shown(), rounded("TB_DefaultAvatar")) << "signed out";
    signIn();
    main->setUpToolbarLoginItem(cloud);
    EXPECT_EQ(cloudButton->text(), "Ada");
    EXPECT_EQ(shown(), rounded("TB_DefaultAvatar")) << "an account without a picture";
}

namespace {

// A window started with the toolbar of a first run (an earlier test may have saved its own).
std::unique_ptr<KorvaneMain>
StartedWithTheDefaultToolbar(const std::function<std::unique_ptr<KorvaneMain>()> &start)
{
    // An invalid value takes the place of the saved arrangement. It has to be stored before the
    // window is built, since the toolbar reads it while starting.
    SetUserDefaultValue("NSToolbar Configuration mainsheettoolbar_oracle", QVariant());
    return start();
}

// Customize Toolbar from the toolbar's context menu; `act` plays the user at the dialog, which is
// closed after it.
void CustomizeToolbar(KorvaneMain &main, const std::function<void(QDialog &)> &act)
{
    // The dialog's answer is arranged before anything is opened: both the context menu and the
    // dialog can hold the caller in an event loop of their own, so the steps below are driven from
    // timers and callbacks. The dialog is left by reject(), and the tests still find their changes
    // on the toolbar, so the buttons in the dialog must take effect at once.
    bool acted = false;
    WhenModal("customizeToolbarDialog", [&](QWidget *dialog) {
        act(*qobject_cast<QDialog *>(dialog));
        acted = true;
        qobject_cast<QDialog *>(dialog)->reject();
    });
    // Looks every 10 ms for an open popup, because the menu appears only while the event sent
    // below is being handled.
    QTimer popup;
    QObject::connect(&popup, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the command is triggered. The trigger can run the whole dialog, and a
        // timer still running in there would fire again and meet a menu that is already being
        // handled.
        popup.stop();
        for (QAction *item : menu->actions())
            if (item->text() == Localized("customizetoolbar"))
                item->trigger();
        menu->close();
    });
    popup.start(10);
    QToolBar *bar = main.toolbar();
    const QPoint at = bar->rect().center();
    // The context menu event is built and sent directly, at the middle of the bar and with the
    // matching global position. No mouse press is involved, so nothing on the toolbar is clicked
    // on the way.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &click);
    RunEventsUntil([&] { return acted; }, 5000);
    EXPECT_TRUE(acted) << "the dialog came from the context menu";
}

// Answers an empty list when the dialog has no list of that name, as the loop condition tests the
// pointer too.
QStringList ListTexts(const QDialog &dialog, const char *list)
{
    QStringList texts;
    const auto *widget = dialog.findChild<QListWidget *>(list);
    for (int row = 0; widget && row < widget->count(); ++row)
        texts << widget->item(row)->text();
    return texts;
}

// Adds the available item shown as `text` after the present list's last row.
void AddItemShownAs(QDialog &dialog, const QString &text)
{
    // The item is found by its displayed name, so the caller writes what a user reads. A name that
    // is not available ends this helper through the assertion and leaves the dialog as it was.
    auto *available = dialog.findChild<QListWidget *>("availableItems");
    const QList<QListWidgetItem *> found = available->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    available->setCurrentItem(found.first());
    // Without a current row in the present list the new item goes to the end. With one it would
    // depend on what was selected there before.
    dialog.findChild<QListWidget *>("presentItems")->setCurrentRow(-1);
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == ">")
            QTest::mouseClick(button, Qt::LeftButton);
}

// The counterpart of AddItemShownAs(): it selects in the present list and uses the button pointing
// the other way. Where the toolbar has several items of one name, such as the separators, the
// first is taken.
void RemoveItemShownAs(QDialog &dialog, const QString &text)
{
    auto *present = dialog.findChild<QListWidget *>("presentItems");
    const QList<QListWidgetItem *> found = present->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    present->setCurrentItem(found.first());
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == "<")
            QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Every item is listed by the name the toolbar gives it, the separators and spaces by theirs.
TEST_F(Chrome, CustomizeToolbarListsEveryItemByItsName)
{
    // started() belongs to the fixture, so the free helper gets it wrapped in a lambda.
    main = StartedWithTheDefaultToolbar([this] { return started<KorvaneMain>(); });
    QStringList present, available;
    // The texts are copied out while the dialog is open, since it is closed as soon as the
    // callback returns.
    CustomizeToolbar(*main, [&](QDialog &dialog) {
        present = ListTexts(dialog, "presentItems");
        available = ListTexts(dialog, "availableItems");
    });
    EXPECT_EQ(present, QStringList({"Connection", "User", "Separator", "Table", "View", "Function", "Others",
                                    "Separator", "Query", "Flexible Space", "Sign In"}));
    EXPECT_TRUE(available.contains("Space"));
    EXPECT_TRUE(available.contains("Directory"));
    // An identifier shown in place of a name would give itself away by its form. "qcxToolbarItem"
    // is caught by the small letter before the capital and by its prefix. One such as "Table" is
    // left out, because there the identifier and the name are the same word.
    for (const QString &id : ToolbarAllowedItemIdentifiers("mainsheettoolbar_oracle")) {
        if (id.contains(QRegularExpression("[a-z][A-Z]")) || id.startsWith("NS") || id.startsWith("qcx")) {
            EXPECT_FALSE(present.contains(id)) << id.toStdString();
            EXPECT_FALSE(available.contains(id)) << id.toStdString();
        }
    }
}

// The item of the listed kind stays pressed through the changes made in Customize Toolbar: the Others
// pull-down while a kind without an item of its own is listed, the kind's own item once it is added.
TEST_F(Chrome, TheListedKindsItemStaysPressedAfterCustomizing)
{
    main = StartedWithTheDefaultToolbar([this] { return started<KorvaneMain>(); });
    // The later tests start with the toolbar of a first run, not this one's arrangement.
    const auto forget = qScopeGuard(
        [] { SetUserDefaultValue("NSToolbar Configuration mainsheettoolbar_oracle", QVariant()); });
    // Both helpers look the item up anew at each call. Customizing can rebuild the toolbar, and a
    // pointer kept from before might then refer to an item that no longer exists.
    const auto othersPressed = [&] {
        QAction *others = main->mainToolbar().toolbarItemWithIdentifier("Others");
        auto *button =
            others ? qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(others)) : nullptr;
        return button && button->isChecked();
    };
    const auto itemPressed = [&](const char *id) {
        QAction *item = main->mainToolbar().toolbarItemWithIdentifier(id);
        return item && item->isChecked();
    };
    QAction *others = main->mainToolbar().toolbarItemWithIdentifier("Others");
    auto *othersButton = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(others));
    ASSERT_TRUE(othersButton && othersButton->menu());
    // Sequences have no item of their own in the default toolbar, so they are chosen through the
    // Others menu. The selected type 22 confirms that the entry did what the toolbar is expected
    // to show.
    QAction *sequences = nullptr;
    for (QAction *item : othersButton->menu()->actions())
        if (MenuTag(item) == 22)
            sequences = item;
    ASSERT_TRUE(sequences);
    sequences->trigger();
    ASSERT_EQ(main->selectedType(), 22);
    ASSERT_TRUE(othersPressed());

    // The steps run on one window and add up. In the first two the listed kind still has no item,
    // so Others stays pressed although the toolbar around it changes. In the third Sequence gets
    // its item, and the pressed state moves there and leaves Others.
    const struct
    {
        const char *what;
        std::function<void(QDialog &)> change;
        std::function<bool()> pressed;
    } steps[] = {
        {"another kind added", [](QDialog &d) { AddItemShownAs(d, "Directory"); }, othersPressed},
        {"an item removed", [](QDialog &d) { RemoveItemShownAs(d, "Table"); }, othersPressed},
        {"the listed kind's own item added", [](QDialog &d) { AddItemShownAs(d, "Sequence"); },
         [&] { return itemPressed("Sequence") && !othersPressed(); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        CustomizeToolbar(*main, step.change);
        EXPECT_TRUE(step.pressed());
    }
}

// A document that brings its own File and Edit menus.
class MenuSource : public QObject, public KorvaneMainMenuSource
{
public:
    MenuSource()
    {
        // A title the bar must not show: the test expects the localized word for File there,
        // whatever the source called its menu.
        file.setTitle("whatever");
        file.addAction("Save Report");
        edit.addAction("Format Report");
    }
    QMenu *fileMenu() override { return &file; }
    // "append" goes out through the parameter and tells the window to merge its default Edit items
    // into this menu. The menu then holds more than the one action added in the constructor.
    QMenu *editMenu(bool *appendDefaultItems) override
    {
        *appendDefaultItems = append;
        return &edit;
    }
    QMenu file, edit;
    bool append = true;
};

// The entries in bar order, as the user reads them. Also used to check that a removed menu leaves
// the bar exactly as it was.
QStringList BarTitles(QMainWindow *window)
{
    QStringList titles;
    for (QAction *item : window->menuBar()->actions())
        titles << item->text();
    return titles;
}

// One test walks the bar through its sources in order: a document's menus, the object list's, the
// debugger's entry, and the state in which a tunnel is being set up. Each part starts from what
// the one before left.
TEST_F(Chrome, EveryTabWindowsBarShowsTheSourcesMenus)
{
    main = started<KorvaneMain>();
    // A second tab window made after the main one. It is never shown here, yet its bar has to
    // follow the refresh like that of the main window.
    TabControlEnclosingWindow other;
    MenuSource source;
    main->setMainMenuSource(&source);
    main->refreshMainMenu();
    // The menus are compared by address: both windows show the source's own objects and not copies
    // with the same texts.
    for (QMainWindow *window :
         {static_cast<QMainWindow *>(main->window()), static_cast<QMainWindow *>(&other)}) {
        const QList<QAction *> bar = window->menuBar()->actions();
        ASSERT_GE(bar.size(), 2);
        EXPECT_EQ(bar[0]->menu(), &source.file);
        EXPECT_EQ(bar[0]->text(), Localized("file"));
        EXPECT_EQ(bar[1]->menu(), &source.edit);
    }
    // The defaults stand around the source's own items: up to Select All above, nothing below.
    const QList<QAction *> edit = source.edit.actions();
    // With n default items the merged menu has n + 1. The defaults take the places 0 to n - 1,
    // ending with Select All under tag 9999, and the source's own item stands at n, which is why
    // the tag is looked for at size - 2.
    ASSERT_EQ(edit.size(), 1 + main->defaultEditMenu()->actions().size());
    EXPECT_EQ(MenuTag(edit[edit.size() - 2]), 9999);
    EXPECT_EQ(edit.last()->text(), "Format Report");

    // Back on the object list, the window in front: the listed kind's File menu and the window's
    // own Edit menu, whose defaults are merged once.
    main->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->window()));
    // Fetched before the switch as the reference: after it, the bar has to show this very menu for
    // the kind that is listed.
    QMenu *listedFile = main->resources()->GetEntityMenuByContext(
        nullptr, ObjectListKindOf(main->selectedType()), nullptr, true);
    ASSERT_TRUE(listedFile);
    // To the window, to the source and back to the window again. Each return sets up the window's
    // Edit menu, and a merge that did not notice the defaults already there would leave a second
    // Select All, which the count below would report as 2.
    main->setMainMenuSource(main.get());
    main->refreshMainMenu();
    main->setMainMenuSource(&source);
    main->refreshMainMenu();
    main->setMainMenuSource(main.get());
    main->refreshMainMenu();
    EXPECT_EQ(main->mainWindow()->menuBar()->actions().value(0)->menu(), listedFile);
    QMenu *own = main->mainWindow()->menuBar()->actions().value(1)->menu();
    ASSERT_TRUE(own);
    int selectAll = 0;
    for (QAction *item : own->actions())
        selectAll += MenuTag(item) == 9999;
    EXPECT_EQ(selectAll, 1);

    // Two Debug installs keep one entry, right after View, with the second menu; removing it drops it.
    const QStringList before = BarTitles(&other);
    QMenu debugA, debugB;
    main->SetupDebugMenu(&debugA);
    EXPECT_EQ(debugA.title(), Localized("debug"));
    main->SetupDebugMenu(&debugB);
    const QList<QAction *> bar = other.menuBar()->actions();
    ASSERT_EQ(bar.size(), before.size() + 1);
    EXPECT_EQ(bar.value(int(before.indexOf(Localized("view"))) + 1)->menu(), &debugB);
    main->SetupDebugMenu(nullptr);
    EXPECT_EQ(BarTitles(&other), before);

    // While a tunnel is being set up, the File menu stays.
    main->setSSHTempDisableSetupMenu(true);
    main->setMainMenuSource(&source);
    main->refreshMainMenu();
    EXPECT_EQ(main->mainWindow()->menuBar()->actions().value(0)->menu(), listedFile);
    main->setSSHTempDisableSetupMenu(false);
    // The source is a local object and dies at the end of this test, before TearDown() destroys
    // the window. The window must not keep the pointer.
    main->setMainMenuSource(nullptr);
}

// The record picker and the debugger install their extra Edit menu each time their window becomes key and
// the default one when it resigns: a copy the bar no longer shows is freed, however often that happens,
// and the bar's Edit entry always shows a live menu.
TEST_F(Chrome, EditMenusTheBarNoLongerShowsAreFreed)
{
    main = started<KorvaneMain>();
    QMenu extra;
    extra.addAction("Find Value");
    MenuSource source;
    // Menus given up through deleteLater() stay in the object tree until their deferred deletion
    // is delivered. Sending these events by hand first makes the count show what is really still
    // held.
    const auto menus = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main->window()->findChildren<QMenu *>().size();
    };
    const auto barEdit = [&] { return main->mainWindow()->menuBar()->actions().value(1)->menu(); };
    // One round before the measurement, so what is built once at first use is part of the settled
    // number and not mistaken for growth.
    main->SetupExtraEditMenu(&extra);
    main->SetupExtraEditMenu(nullptr);
    const qsizetype settled = menus();
    // A menu left behind in each round would raise the count by one every time, so the message
    // with the round number shows whether the number grows or jumped once.
    for (int i = 0; i < 4; ++i) {
        main->SetupExtraEditMenu(&extra);
        ASSERT_TRUE(barEdit());
        QStringList titles;
        for (QAction *item : barEdit()->actions())
            titles << item->text();
        EXPECT_TRUE(titles.contains("Find Value"));
        main->SetupExtraEditMenu(nullptr);
        // In between, a menu the window does not own is installed and taken out again. It must
        // appear by address, and still be alive in the next round: the freeing may not reach it.
        main->setupEditMenu(&source.edit);
        EXPECT_EQ(barEdit(), &source.edit);
        main->setupEditMenu(nullptr);
        EXPECT_EQ(menus(), settled) << "round " << i;
    }
    ASSERT_TRUE(barEdit());
    EXPECT_EQ(barEdit()->actions().size(), main->defaultEditMenu()->actions().size());
}

// The bar's connection entry and the tree's general connection menu.
QList<QMenu *> ConnectionMenus(KorvaneMain &main)
{
    // The tree's general menu comes first and the bar's second; the callers rely on this order
    // when they take index 1. 38 is the context under which the resources keep the connection
    // menu. A bar without the entry gives a list of one, which the sign-in test rules out by
    // asserting 2.
    QList<QMenu *> menus{main.resources()->GetEntityMenuByContext(nullptr, 38, nullptr)};
    for (QAction *entry : main.mainMenuBar()->items()) {
        QMenu *menu = main.mainMenuBar()->menuOf(entry);
        if (menu && menu->title() == Localized("connection"))
            menus << menu;
    }
    return menus;
}

// Looks at the top level of the menu alone, not into submenus, and answers the first match.
// Several callers use the result without a check, so they depend on the item being there even
// while it is hidden or disabled.
QAction *ItemWithTag(QMenu *menu, int tag)
{
    for (QAction *item : menu->actions()) {
        if (MenuTag(item) == tag)
            return item;
    }
    return nullptr;
}

// The titles are compared as literal English words in their order, which catches a key missing
// from the strings table as well as a misplaced menu.
TEST_F(Chrome, TheBarNamesItsMenusInEveryWindow)
{
    main = started<KorvaneMain>();
    TabControlEnclosingWindow other;
    for (QMainWindow *window :
         {static_cast<QMainWindow *>(main->window()), static_cast<QMainWindow *>(&other)})
        EXPECT_EQ(BarTitles(window), (QStringList{"File", "Edit", "View", "Connection", "Tools", "Help"}));
}

TEST_F(Chrome, CloseAllConnectionsIsThereOnlyWhileSignedIn)
{
    saveConnection("LOCAL", "scott");
    main = started<KorvaneMain>();
    const QList<QMenu *> menus = ConnectionMenus(*main);
    ASSERT_EQ(menus.size(), 2);
    // The menu's layout as a list: "-" is a separator and "0" an entry that carries no tag. Tag
    // 30004, the item this test is about, stands second, and its place is checked while it is
    // hidden.
    QStringList tags;
    for (QAction *item : menus[1]->actions())
        tags << (item->isSeparator() ? "-" : QString::number(MenuTag(item)));
    EXPECT_EQ(tags, (QStringList{"103", "30004", "-", "0", "0", "-", "0", "-", "108", "-", "106"}));

    // One state for each of the two menus, tree first, so both are compared in one go and one of
    // them lagging behind shows up.
    const auto shown = [&] {
        QList<bool> states;
        for (QMenu *menu : menus)
            states << ItemWithTag(menu, 30004)->isVisible();
        return states;
    };
    main->applicationDidFinishLaunching();
    EXPECT_EQ(shown(), (QList<bool>{false, false})) << "signed out at launch";
    signIn();
    // The second argument is the result of the sign-in, and anything but 0 is a failure. The
    // account is already active here, so the items staying hidden shows that the window goes by
    // the reported result.
    main->didQcxLoginWithCenter(QCXCenter::defaultCenter(), 1, 0);
    EXPECT_EQ(shown(), (QList<bool>{false, false})) << "a failed sign-in changes nothing";
    main->didQcxLoginWithCenter(QCXCenter::defaultCenter(), 0, 0);
    EXPECT_EQ(shown(), (QList<bool>{true, true}));
    // popup() returns at once, where exec() would hold the test until somebody chose an item.
    menus[1]->popup(main->window()->mapToGlobal(QPoint(300, 0)));
    QTest::qWait(50); // the menu's painting
    SavePicture("connection-menu", menus[1]);
    menus[1]->hide();
    // Shown, it is enabled only for a heading with an open connection of its group.
    emit menus[1]->aboutToShow();
    EXPECT_FALSE(ItemWithTag(menus[1], 30004)->isEnabled());
    EXPECT_TRUE(ItemWithTag(menus[1], 103)->isEnabled());
    main->didQcxLogoutWithCenter(QCXCenter::defaultCenter(), 3);
    EXPECT_EQ(shown(), (QList<bool>{false, false})) << "a failed sign-out hides it too";
}

// Hidden windows are skipped because a closed one can stay in the list of top-level widgets until
// it is deleted. A null answer therefore means "not open", which is how the waits below use it.
QWidget *OpenWindowNamed(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == name)
            return window;
    }
    return nullptr;
}

// Follows a new user through the whole path: welcome window, its two pages, the account window
// with two refusals, the account with its quota, and the sign-out. The parts share one window and
// one service log, so the request counts cover everything since the reset at the top.
TEST_F(Chrome, TheCloudCommandWelcomesOnceThenSignsInThroughTheAccountWindow)
{
    korvane::test::SyncServiceProcess &sync = SyncService();
    ASSERT_EQ(sync.post("/_test/reset", "{}").first, 200);
    ASSERT_EQ(
        sync.post("/_test/account",
                  R"({"name": "kid-1", "password": "secret", "first_name": "Ada", "last_name": "Byron"})")
            .first,
        200);
    // The four shares add up to the used units, 40 + 30 + 19 + 1 = 90 of 100. That is enough for
    // the warning, and the single unit of the virtual groups tests the singular in the legend.
    ASSERT_EQ(sync.post("/_test/quota", R"({"name": "kid-1", "used_units": 90, "total_units": 100,
                                            "connection_quota": 40, "query_quota": 30, "model_quota": 19,
                                            "vgroup_quota": 1})")
                  .first,
              200);
    main = started<KorvaneMain>();
    ASSERT_FALSE(QCXCenter::defaultCenter()->isLogin());
    // The toolbar's cloud button opens it under the button, clear of the menu bar.
    QAction *cloudItem = main->mainToolbar().toolbarItemWithIdentifier("qcxToolbarItem");
    ASSERT_TRUE(cloudItem);
    auto *button = qobject_cast<QToolButton *>(qobject_cast<QWidgetAction *>(cloudItem)->defaultWidget());
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    auto *welcome = qobject_cast<QCXWelcomeView *>(OpenWindowNamed("QCXWelcomeView"));
    ASSERT_TRUE(welcome);
    // Put into screen coordinates, because the welcome window is a window of its own and its
    // geometry is not relative to the main one.
    const QRect buttonFrame(button->mapToGlobal(QPoint()), button->size());
    EXPECT_GE(welcome->geometry().top(), buttonFrame.bottom()) << "under the button";
    const QRect screen = button->screen()->availableGeometry();
    // The expected edge is the button's, or the screen's where the button reaches beyond it. One
    // pixel of difference is allowed.
    EXPECT_LE(std::abs(welcome->frameGeometry().right() - std::min(buttonFrame.right(), screen.right())), 1)
        << "its right edge, inside the screen";
    EXPECT_TRUE(screen.contains(welcome->frameGeometry())) << "inside the screen";
    EXPECT_FALSE(welcome->frameGeometry().intersects(QRect(
        main->mainWindow()->menuWidget()->mapToGlobal(QPoint()), main->mainWindow()->menuWidget()->size())))
        << "clear of the menu bar";
    EXPECT_TRUE(GetUserDefaultValue(1, "didCloudWelcomePageShow").toBool());
    // The page number followed by the two arrows, with "-" for a hidden one: "0->" is the first
    // page with the way forward open, "1<-" the second and last with the way back. One string thus
    // checks the three together.
    const auto arrows = [welcome] {
        return QString("%1%2%3")
            .arg(welcome->currentPageNum())
            .arg(welcome->leftArrow()->isHidden() ? "-" : "<")
            .arg(welcome->rightArrow()->isHidden() ? "-" : ">");
    };
    EXPECT_EQ(arrows(), "0->");
    SavePicture("welcome", welcome);
    welcome->pageControlDidSelectPageAtIndex(0);
    EXPECT_EQ(arrows(), "0->") << "the dot of the page shown";
    // There is no page before the first, so the call must change nothing. nextPage() on the last
    // page is checked the same way further down.
    welcome->previousPage();
    EXPECT_EQ(arrows(), "0->");
    // The dots: the shown page's does nothing, another turns one page.
    QCXPageControl *dots = welcome->pageControl();
    QTest::mouseClick(dots, Qt::LeftButton, {}, dots->dotRect(0).center());
    EXPECT_EQ(arrows(), "0->");
    // Pressed, a dot is mid grey; it turns the page when the button comes up over it.
    const int width = welcome->width();
    // The press and the release are sent apart so the state between them can be seen: the page has
    // not turned yet, and the dot's colour is read from a picture of the control while the button
    // is down.
    const QPoint dot = dots->dotRect(1).center();
    QTest::mousePress(dots, Qt::LeftButton, {}, dot);
    EXPECT_EQ(arrows(), "0->") << "not before the button comes up";
    EXPECT_EQ(QColor(dots->grab().toImage().pixel(dot)), QColor(150, 150, 150));
    QTest::mouseRelease(dots, Qt::LeftButton, {}, dot);
    EXPECT_EQ(arrows(), "1<-");
    EXPECT_EQ(dots->currentPage(), 1);
    // The pages slide one page width to the left, passing between the two, and the window keeps its size.
    QWidget *strip = welcome->pageStrip();
    // The strip holds the pages side by side and is moved inside the container. Its x goes from 0
    // for the first page to minus one container width for the second: with a container 400 wide,
    // from 0 to -400.
    const int end = -welcome->pageContainer()->width();
    bool between = false;
    // The condition also takes the samples. Each time it is asked it notes whether the strip is
    // strictly between the two ends, so a jump straight to the end would finish the wait with
    // "between" still false.
    EXPECT_TRUE(WaitUntil([&] {
        between = between || (strip->x() < 0 && strip->x() > end);
        return strip->x() == end;
    }));
    EXPECT_TRUE(between) << "slid, not jumped";
    EXPECT_EQ(welcome->width(), width);
    SavePicture("welcome-page-2", welcome);
    welcome->nextPage();
    EXPECT_EQ(arrows(), "1<-");

    // Its sign-in button closes it and opens the account window at the sign-in form: an empty
    // password asks for one, a refusal shows the service's message, then the sign-in goes through.
    bool form = false;
    QStringList alerts;
    // Set up before the button is pressed, because the account window is modal and the call that
    // opens it may not return until it is closed. Any other modal window is passed over.
    WhenModal([&](QWidget *w) {
        auto *login = qobject_cast<QCXLogin *>(w);
        if (!login)
            return;
        form = login->isShowingSignInForm();
        SavePicture("account-sign-in", login);
        // Waits for the alert, keeps its text and closes it. The box is stripped of its name
        // first: it can exist for a while after accept(), and the next search by name would
        // otherwise find the answered one.
        const auto answerAlert = [&] {
            WaitUntil([&] { return login->findChild<QMessageBox *>("QCXLoginAlert") != nullptr; });
            if (auto *box = login->findChild<QMessageBox *>("QCXLoginAlert")) {
                alerts << box->text();
                box->setObjectName(QString());
                box->accept();
            }
        };
        QPushButton *signIn = login->findChild<QPushButton *>("m_signInButton");
        login->findChild<QLineEdit *>("m_signInEmailTextField")->setText("kid-1");
        signIn->click();
        answerAlert();
        // Three attempts in one window: no password, which adds the first alert, a wrong one,
        // which adds the second, and the right one. The address is typed once and has to last
        // through all of them.
        login->findChild<QLineEdit *>("m_signInPasswordTextField")->setText("wrong");
        signIn->click();
        answerAlert();
        EXPECT_EQ(login->findChild<QLineEdit *>("m_signInPasswordTextField")->text(), "wrong")
            << "a refused password stays in its field for another try";
        login->findChild<QLineEdit *>("m_signInPasswordTextField")->setText("secret");
        signIn->click();
    });
    welcome->loginBtnAction();
    EXPECT_TRUE(
        WaitUntil([&] { return QCXCenter::defaultCenter()->isLogin() && !OpenWindowNamed("QCXLogin"); }));
    EXPECT_FALSE(OpenWindowNamed("QCXWelcomeView"));
    EXPECT_TRUE(form);
    EXPECT_EQ(alerts, (QStringList{Localized("usernameandpasswordempty"), Localized("qcxerrwrongpassword")}));
    // Two attempts reached the service, the wrong password and the right one. A third would mean
    // that the empty one had been sent too.
    EXPECT_EQ(RequestsTo("/v1/auth/login"), 2) << "the empty password never left";
    int accountItems = 0;
    for (QAction *item : main->resources()->fileMenu()->actions())
        accountItems += item->text().contains(Localized("viewmyaccount"));
    EXPECT_EQ(accountItems, 1) << "the menu follows the sign-in";
    EXPECT_TRUE(ItemWithTag(ConnectionMenus(*main)[1], 30004)->isVisible());

    // Signed in, the command opens the account window directly: the account, a nearly full
    // quota's warning, and a sign-out that brings the form back.
    QString name, warning, quotaText;
    QStringList legend;
    QList<KRVPercentageBarSegment> quotaSegments;
    bool formAfterSignOut = false;
    WhenModal([&](QWidget *w) {
        auto *login = qobject_cast<QCXLogin *>(w);
        if (!login)
            return;
        name = login->findChild<QLabel *>("m_userNameLabel")->text();
        auto *quota = login->findChild<KRVPercentageBarBox *>("m_krvPercentageBox");
        // The quota details arrive from the priority queue.
        WaitUntil([&] { return quota->quotaLabel()->text() != Localized("loading") + " ..."; });
        WaitUntil([&] { return !login->findChild<QLabel *>("m_upgradeMessage")->text().isEmpty(); });
        warning = login->findChild<QLabel *>("m_upgradeMessage")->text();
        quotaSegments = quota->bar()->segments();
        quotaText = quota->quotaLabel()->text();
        for (KRVPercentageBarLabel *entry : quota->legendEntries())
            legend << entry->string() + ": " + entry->extraString();
        SavePicture("account-signed-in", login);
        // The form is asked for immediately after the trigger, without running events: the window
        // has to switch back as part of the command. reject() then ends the modal window and lets
        // the test go on.
        login->findChild<QAction *>("signOutItem")->trigger();
        formAfterSignOut = login->isShowingSignInForm();
        login->reject();
    });
    main->ShowQCXWindow(nullptr);
    EXPECT_EQ(name, "Ada Byron");
    EXPECT_TRUE(warning.startsWith(Localized("korvanecloudquotanearfullmsg")));
    ASSERT_EQ(quotaSegments.size(), 4);
    // The proportions are shares of the total and not of the used units: 40 of 100 is 0.4 and 1 of
    // 100 is 0.01.
    EXPECT_FLOAT_EQ(quotaSegments[0].proportion, 0.4f);
    EXPECT_FLOAT_EQ(quotaSegments[3].proportion, 0.01f);
    EXPECT_EQ(quotaText, LocalizedWithArguments("numberofusedunits", {"90", "100"}));
    EXPECT_EQ(legend, (QStringList{Localized("connections") + ": 40 " + Localized("units"),
                                   Localized("queries") + ": 30 " + Localized("units"),
                                   Localized("models") + ": 19 " + Localized("units"),
                                   Localized("virtualgroups") + ": 1 " + Localized("unit")}));
    EXPECT_TRUE(formAfterSignOut);
    EXPECT_FALSE(QCXCenter::defaultCenter()->isLogin());
    // The request is sent in the background after the window already shows the account as signed
    // out, so the log is asked until it appears.
    EXPECT_TRUE(WaitUntil([] { return RequestsTo("/v1/auth/logout") == 1; }))
        << "the ticket ends at the service";
}

// Plays two runs of the program in one process. The first part signs in and then empties the
// records in memory, as the end of a process would. The window started after that has only the
// saved sign-in to go by.
TEST_F(Chrome, ASavedSignInComesBackAtTheNextStartWithTheAccountsPicture)
{
    korvane::test::SyncServiceProcess &sync = SyncService();
    ASSERT_EQ(sync.post("/_test/reset", "{}").first, 200);
    ASSERT_EQ(
        sync.post("/_test/account",
                  R"({"name": "kid-2", "password": "secret 2", "first_name": "Bea", "last_name": "Stone"})")
            .first,
        200);
    // A sign-in of an earlier run: saved, then the process ends (the records are empty again).
    struct_qcx_data *record = QCXCenter::defaultCenter()->korvaneSyncData();
    // Signs in through the library call, without a window, so the test does not depend on the
    // form.
    ASSERT_EQ(qcx_auth_login(record, "kid-2", "secret 2", nullptr), QCX_OK);
    ASSERT_EQ(sync.post("/_test/quota", R"({"name": "kid-2", "used_units": 4, "total_units": 8})").first,
              200);
    // The picture is fetched by a queued operation. Without waiting for the queue the count could
    // be read before the request went out, and the later check for 2 would not mean what it says.
    QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
    ASSERT_EQ(RequestsTo("/v1/account/avatar/get"), 1) << "the picture is fetched after a sign-in";
    korvane::test::ClearSignIn(record);
    ASSERT_FALSE(QCXCenter::defaultCenter()->isLogin());

    main = started<KorvaneMain>();
    QCXCenter *center = QCXCenter::defaultCenter();
    EXPECT_TRUE(center->isLogin());
    EXPECT_EQ(center->name(), "Bea Stone");
    EXPECT_EQ(center->korvaneID(), "kid-2");
    // The number so far is kept because the start itself may have asked for the list already. Only
    // a request beyond it proves that the launch ran the sync.
    const int projectListsBefore = RequestsTo("/v1/projects/list");
    main->applicationDidFinishLaunching();
    EXPECT_TRUE(WaitUntil([&] { return RequestsTo("/v1/projects/list") > projectListsBefore; }))
        << "the full sync runs at launch";
    EXPECT_TRUE(WaitUntil([] { return RequestsTo("/v1/account/avatar/get") == 2; }))
        << "after the sign-in and now";
    EXPECT_EQ(RequestsTo("/v1/account/info"), 1);
    // 4 of 8 units. The exact comparison works because 0.5 has an exact representation as a float.
    // The figure was stored at the service after the sign-in, so it can only have come from a new
    // read.
    EXPECT_TRUE(WaitUntil([center] { return center->percentageOfUsedQuota() == 0.5f; }))
        << "the account read again";
    QAction *item = main->mainToolbar().toolbarItemWithIdentifier("qcxToolbarItem");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->text().contains("Bea")) << item->text().toStdString();
    // The sign-in is saved outside the fixture. If it stayed, the next test's window would start
    // signed in. The records, the saved data and the file are cleared one after the other.
    korvane::test::ClearSignIn(record);
    PlistManager::defaultManager().cleanLoginData();
    PlistManager::defaultManager().savePlistSetting();
}

// The cloud badge shows the share of the quota used: read again by Refresh, the new figures redraw it.
TEST_F(Chrome, TheCloudBadgeIsDrawnAgainWhenTheQuotaIsReadAgain)
{
    korvane::test::SyncServiceProcess &sync = SyncService();
    ASSERT_EQ(sync.post("/_test/reset", "{}").first, 200);
    ASSERT_EQ(
        sync.post("/_test/account", R"({"name": "kid-3", "password": "secret 3", "first_name": "Cy"})").first,
        200);
    ASSERT_EQ(sync.post("/_test/quota", R"({"name": "kid-3", "used_units": 95, "total_units": 100})").first,
              200);
    main = started<KorvaneMain>();
    struct_qcx_data *record = QCXCenter::defaultCenter()->korvaneSyncData();
    // Signed in past the window, which is then told by the direct call below, the way the centre
    // would report it. The window has been running since before the sign-in, so nothing was
    // restored at its start.
    ASSERT_EQ(qcx_auth_login(record, "kid-3", "secret 3", nullptr), QCX_OK);
    main->didQcxLoginWithCenter(QCXCenter::defaultCenter(), 0, 0);
    QAction *item = main->mainToolbar().toolbarItemWithIdentifier("qcxToolbarItem");
    ASSERT_TRUE(item);
    auto *badge = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(item));
    ASSERT_TRUE(badge);
    // 95 of 100 units are near enough to the limit for the warning. The tool tip stands for the
    // state of the badge here, as it changes together with the drawing and can be read as text.
    EXPECT_TRUE(WaitUntil([badge] { return badge->toolTip() == Localized("korvanecloudquotanearfullmsg"); }))
        << badge->toolTip().toStdString();

    // The new figure is changed at the service alone. 10 used units are far from the limit, so the
    // warning has to go once the window has read them. Nothing but the refresh below makes it do
    // so.
    ASSERT_EQ(sync.post("/_test/quota", R"({"name": "kid-3", "used_units": 10})").first, 200);
    main->refresh().syncAndRefreshConnectionTree(nullptr);
    EXPECT_TRUE(WaitUntil([badge] { return badge->toolTip().isEmpty(); }))
        << "still " << badge->toolTip().toStdString();
    // Waits for the refresh's remaining work before the records are emptied, so that no operation
    // is still using them.
    QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
    korvane::test::ClearSignIn(record);
    PlistManager::defaultManager().cleanLoginData();
    PlistManager::defaultManager().savePlistSetting();
}

// The activity panel the last run left open comes back with the restored sign-in: its menu item
// checked and the panel shown at the stored width (or its own when none was stored), and one click
// hides it.
TEST_F(Chrome, ARestoredSignInShowsTheActivityPanelTheLastRunLeftOpen)
{
    // The sign-in is made once, before the rows, and its saved form is what each row's window
    // restores. What differs from row to row is the width stored for the panel.
    korvane::test::SyncServiceProcess &sync = SyncService();
    ASSERT_EQ(sync.post("/_test/reset", "{}").first, 200);
    ASSERT_EQ(sync.post("/_test/account", R"({"name": "kid-3", "password": "secret 3"})").first, 200);
    struct_qcx_data *record = QCXCenter::defaultCenter()->korvaneSyncData();
    ASSERT_EQ(qcx_auth_login(record, "kid-3", "secret 3", nullptr), QCX_OK);
    QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
    // An invalid value means that no width was ever stored, and a stored 0 is what a run with the
    // panel closed could leave. Both must still open the panel with some width. The third row
    // expects its 300 back exactly.
    struct Row
    {
        QVariant storedWidth;
        int width; // 0: any width
    } rows[] = {{QVariant(), 0}, {qint64(0), 0}, {qint64(300), 300}};
    for (const Row &r : rows) {
        const std::string row = r.storedWidth.isValid() ? r.storedWidth.toString().toStdString() : "none";
        // The last run's work (its launch sync) ends with it, as a process's would, before the records empty.
        QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
        // Empties the records in memory and leaves the saved sign-in alone, so the window has to
        // restore it. The preferences and widths below are stored before the start too, as the
        // window reads them then.
        korvane::test::ClearSignIn(record);
        StorePreferencesDictionary(QVariantMap{{"showActivityLog", true}});
        SetUserDefaultValue("activitylogviewWidth", r.storedWidth);
        // The window at its first size, the tree leaving room beside it.
        SetUserDefaultValue("korvanemain", QVariant());
        SetUserDefaultValue("connviewwidth", qint64(240));
        main = started<KorvaneMain>();
        ASSERT_TRUE(QCXCenter::defaultCenter()->isLogin()) << row;
        main->applicationDidFinishLaunching();
        QAction *item = main->resources()->mainShowProjectActivityLog;
        // The split view holds the tree, the object area and the activity panel in this order,
        // hence index 2. The value falls back to 0 when there is no such pane.
        const auto panelWidth = [this] { return main->splitView()->sizes().value(2); };
        EXPECT_TRUE(item->isVisible()) << row;
        EXPECT_TRUE(item->isChecked()) << row;
        EXPECT_TRUE(main->activityLogView()->isVisible()) << row;
        EXPECT_GT(panelWidth(), 0) << row << ": checked means shown";
        if (r.width > 0) {
            EXPECT_EQ(panelWidth(), r.width) << row;
        }

        // One trigger has to be enough. If the item were checked without the panel showing, the
        // first click would merely bring the two into step. Hiding may be animated, so either a
        // width of 0 or an invisible view counts as hidden.
        item->trigger();
        EXPECT_FALSE(item->isChecked()) << row;
        EXPECT_TRUE(WaitUntil([&] { return panelWidth() == 0 || !main->activityLogView()->isVisible(); }))
            << row << ": one click hides it";
        item->trigger();
        EXPECT_TRUE(WaitUntil([&] { return panelWidth() > 0 && main->activityLogView()->isVisible(); }))
            << row;
        main.reset();
    }
    QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
    korvane::test::ClearSignIn(record);
    PlistManager::defaultManager().cleanLoginData();
    PlistManager::defaultManager().savePlistSetting();
}

// Help > Online Documentation opens the page of the tab in front of a tab window when it offers a web
// address; otherwise the main window's page, which needs a selected connection.
TEST_F(Chrome, OnlineDocumentationOpensThePageOfTheTabInFrontOrOfTheSelectedConnection)
{
    saveConnection("db", "scott");
    main = started<KorvaneMain>();
    QStringList opened;
    const auto saved = AddressOpener();
    // The program opens addresses through a function that can be exchanged. The replacement notes
    // the address and answers true, as for a page that opened, so no browser starts.
    AddressOpener() = [&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    };
    // The replacement refers to a local list, so it must not stay installed after the test. The
    // guard puts the saved function back on an early return too.
    const auto restore = qScopeGuard([saved] { AddressOpener() = saved; });
    TabControlView *strip = TabControlViewManager::sharedInstance()->createTabControlWindow();
    // A guarded pointer, because the window is closed at the end and may be deleted through other
    // paths. It then turns null instead of dangling.
    QPointer<TabControlEnclosingWindow> window = qobject_cast<TabControlEnclosingWindow *>(strip->window());
    ASSERT_TRUE(window);
    auto *document = new tabtest::FakeDocument("report");
    TabControlViewManager::sharedInstance()->setCurrentTabControlView(strip);
    TabControlViewManager::sharedInstance()->addTabByViewController(document, true, false);
    ASSERT_EQ(strip->tabView()->selectedTabViewItem()->identifier(), document);
    const QString oracle = Localized("DEFAULT_ORA");
    // The address decides together with the window in front: a tab's page counts only if it is a
    // web address, so "ftp:" and an empty one fall through to the selected connection. In the last
    // case the tab offers a good page, but its window is not in front.
    const struct
    {
        const char *what;
        bool tabWindowInFront;
        QString offered;
        bool connectionSelected;
        QStringList opens;
    } cases[] = {
        {"the tab's page", true, "https://help.example/report", false, {"https://help.example/report"}},
        {"a tab without a web page, no connection", true, "ftp://help.example/report", false, {}},
        {"a tab without a web page, a connection", true, "", true, {oracle}},
        {"the main window, a connection", false, "https://help.example/report", true, {oracle}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        document->documentURL = c.offered;
        // Both the selection and its absence are set up anew for each case, since the row of the
        // case before would otherwise carry over.
        if (c.connectionSelected)
            main->selection().selectServerWithName("db", QString());
        else
            main->connectionTree()->setCurrentIndex({});
        ASSERT_EQ(bool(main->GetSelectedServer()), c.connectionSelected);
        QWidget *front = c.tabWindowInFront ? static_cast<QWidget *>(window) : main->window();
        front->show();
        front->activateWindow();
        // The command goes by the active window, and activation comes with a delay. Without the
        // wait the case might be answered for the window of the one before.
        ASSERT_TRUE(QTest::qWaitForWindowActive(front)) << "waited for the window to come to the front";
        opened.clear();
        ASSERT_TRUE(main->PerformNamedAction("OpenOnlineDocument:", nullptr));
        EXPECT_EQ(opened, c.opens);
    }
    window->close();
}

// View > Show Status Bar in the main window shows or hides the bar of every secondary tab window too.
// It hides the bar only: the strip under the tree (new connection, information, open connections only)
// stays.
TEST_F(Chrome, ShowStatusBarReachesTheSecondaryTabWindowsAndLeavesTheStripUnderTheTree)
{
    StorePreferencesDictionary(QVariantMap{{"showConnectionTree", true}});
    // The stored preferences would otherwise decide what the windows of later tests show at their
    // start.
    const auto forget = qScopeGuard([] { StorePreferencesDictionary(QVariantMap()); });
    main = started<KorvaneMain>();
    TabControlView *other = TabControlViewManager::sharedInstance()->createTabControlWindow();
    QPointer<TabControlEnclosingWindow> window = qobject_cast<TabControlEnclosingWindow *>(other->window());
    ASSERT_TRUE(window);
    // A button of the strip under the tree stands for the whole strip. It is visible only together
    // with the tree, which is why the preference above turns the tree on first.
    auto *strip = main->window()->findChild<QToolButton *>("toggleConnectionButton");
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->isVisible()) << "the strip under the shown tree";
    QAction *item = main->resources()->mainShowStatusItem;
    EXPECT_EQ(window->isStatusBarShown(), item->isChecked()) << "a new window starts as the main one";
    // Two clicks go there and back, so hiding and showing are both covered whichever state the bar
    // starts in. The item's check mark is the reference for the main window and the second one
    // alike.
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        item->trigger();
        EXPECT_EQ(main->isShowingStatusBar(), item->isChecked());
        EXPECT_EQ(main->mainWindow()->statusBar()->isVisible(), item->isChecked());
        EXPECT_EQ(window->isStatusBarShown(), item->isChecked());
        EXPECT_TRUE(strip->isVisible()) << "the strip under the tree";
    }
    window->close();
}

// Signing in on the account window with an address not verified yet asks there whether to send the
// mail again; "send again" has the service send it and says so.
TEST_F(Chrome, AnUnverifiedAddressAsksOnTheAccountWindowAndSendsItsMailAgain)
{
    korvane::test::SyncServiceProcess &sync = SyncService();
    ASSERT_EQ(sync.post("/_test/reset", "{}").first, 200);
    ASSERT_EQ(sync.post("/_test/account", R"({"name": "kid-6", "password": "secret 6"})").first, 200);
    // The account exists but its address is set to unverified, so the right password still does
    // not lead to a sign-in.
    ASSERT_EQ(sync.post("/_test/fields", R"({"name": "kid-6", "verified": false})").first, 200);
    // With the welcome page marked as shown, the command below opens the account window directly.
    SetUserDefaultValue("didCloudWelcomePageShow", true);
    main = started<KorvaneMain>();
    bool filled = false;
    QString asked, told;
    QTimer answers;
    // ShowQCXWindow() does not come back while the account window is open, and the questions
    // appear on top of it. The whole dialogue is therefore played from a timer that looks every 10
    // ms what is on the screen and answers it.
    QObject::connect(&answers, &QTimer::timeout, [&] {
        auto *login = qobject_cast<QCXLogin *>(OpenWindowNamed("QCXLogin"));
        if (!login)
            return;
        if (!filled) {
            // Set before the click, because the click can run events and the timer would then find
            // the form not filled yet and fill it again.
            filled = true;
            login->findChild<QLineEdit *>("m_signInEmailTextField")->setText("kid-6");
            login->findChild<QLineEdit *>("m_signInPasswordTextField")->setText("secret 6");
            login->findChild<QPushButton *>("m_signInButton")->click();
            return;
        }
        for (QMessageBox *box : login->findChildren<QMessageBox *>()) {
            if (!box->isVisible())
                continue;
            if (box->objectName() == "resendDone") {
                told = box->text();
                box->accept();
                // Closes the account window in the next turn of the event loop, after the message
                // box above it has finished closing.
                QTimer::singleShot(0, login, &QDialog::reject);
                return;
            }
            // The text is noted before the button is pressed, and an empty "asked" is the
            // condition, so the question is answered once even if the box is still visible at the
            // next tick.
            if (asked.isEmpty() && box->text() == Localized("qcxMsgAccountEmailNotVerifiedErr")) {
                asked = box->text();
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == Localized("sendagain"))
                        button->click();
            }
        }
    });
    answers.start(10);
    // However it goes, the window closes within the minute.
    QTimer::singleShot(60000, &answers, [] {
        // Tied to the answering timer as its context: once that object is gone at the end of the
        // test, the call is dropped and cannot close a window of a later test.
        if (auto *login = qobject_cast<QDialog *>(OpenWindowNamed("QCXLogin")))
            login->reject();
    });
    main->ShowQCXWindow(nullptr);
    answers.stop();
    EXPECT_TRUE(filled);
    EXPECT_EQ(asked, Localized("qcxMsgAccountEmailNotVerifiedErr")) << "asked on the account window";
    EXPECT_EQ(told, Localized("resendemailsuccessfully"));
    const nlohmann::json mail = nlohmann::json::parse(sync.post("/_test/mail", "{}").second)["mail"];
    // The whole list is compared, so the mail must have gone out once, to this account and as a
    // verification. A second copy would fail as much as none.
    EXPECT_EQ(mail, nlohmann::json::parse(R"([{"kind": "verify", "name": "kid-6"}])")) << mail.dump();
    EXPECT_FALSE(QCXCenter::defaultCenter()->isLogin()) << "not signed in with the address unverified";
}

// A sign-in through the account window's form opens the activity panel; signing in again on the
// form of an expired sign-in (reached through the expired-login message) leaves the panel hidden.
TEST_F(Chrome, ASignInOnTheFormShowsTheActivityPanelARenewedOneLeavesItHidden)
{
    korvane::test::SyncServiceProcess &sync = SyncService();
    struct_qcx_data *record = QCXCenter::defaultCenter()->korvaneSyncData();
    // The two rounds share the form and differ in how it is reached: by the command when signed
    // out, or through the message about an expired sign-in. The panel's preference is off in both,
    // so a panel that shows was opened by the sign-in.
    for (const bool expired : {false, true}) {
        const std::string row = expired ? "expired" : "signed out";
        ASSERT_EQ(sync.post("/_test/reset", "{}").first, 200);
        ASSERT_EQ(sync.post("/_test/account", R"({"name": "kid-5", "password": "secret 5"})").first, 200);
        SetUserDefaultValue("didCloudWelcomePageShow", true);
        StorePreferencesDictionary(QVariantMap{{"showActivityLog", false}});
        // The window must find an existing sign-in when it starts in this round, so it is made
        // beforehand. It expires later, while the window is running.
        if (expired) {
            ASSERT_EQ(qcx_auth_login(record, "kid-5", "secret 5", nullptr), QCX_OK);
            QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
        }
        main = started<KorvaneMain>();
        ASSERT_FALSE(main->activityLogViewIsShown()) << row;
        // The user's answers: the expired-login message confirmed, then the form filled in.
        bool answered = false, expiredForm = false;
        QTimer answers;
        QObject::connect(&answers, &QTimer::timeout, [&] {
            if (auto *box = main->window()->findChild<QMessageBox *>("qcxLoginExpired");
                box && box->isVisible()) {
                // The box loses its name before it is accepted, so the next tick does not find it
                // again. Accepting is put off to the event loop, since this handler may itself be
                // running inside the box's loop.
                box->setObjectName(QString());
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
            auto *login = qobject_cast<QCXLogin *>(QApplication::activeModalWidget());
            if (!login || answered)
                return;
            answered = true;
            auto *id = login->findChild<QLineEdit *>("m_signInEmailTextField");
            // On the form of an expired sign-in the account is fixed and its field disabled. That
            // is how this round recognizes the form, and why it fills in the password alone.
            expiredForm = !id->isEnabled();
            if (!expired)
                id->setText("kid-5");
            login->findChild<QLineEdit *>("m_signInPasswordTextField")->setText("secret 5");
            login->findChild<QPushButton *>("m_signInButton")->click();
        });
        answers.start(10);
        if (expired) {
            ASSERT_EQ(sync.post("/_test/expire", R"({"name": "kid-5"})").first, 200);
            // No window is opened by hand here. The next request is refused because the service
            // has ended the ticket, and the message and then the form come up as a result of that.
            EXPECT_NE(qcx_user_info_check_quota_detail(record, nullptr), QCX_OK) << "the service ended it";
        } else {
            main->ShowQCXWindow(nullptr);
        }
        // The expiry is asked for as well, because an account whose ticket has run out can still
        // count as signed in. The window has to be closed too, so its last steps are done before
        // the panel is checked.
        EXPECT_TRUE(WaitUntil([&] {
            return answered && QCXCenter::defaultCenter()->isLogin() &&
                   !QCXCenter::defaultCenter()->isLoginExpired() && !OpenWindowNamed("QCXLogin");
        })) << row;
        answers.stop();
        EXPECT_EQ(expiredForm, expired) << row;
        // Three views of one state: the window's own flag, the menu item's check mark and the
        // widget. They have to agree in both rounds.
        EXPECT_EQ(main->activityLogViewIsShown(), !expired) << row;
        EXPECT_EQ(main->resources()->mainShowProjectActivityLog->isChecked(), !expired) << row;
        EXPECT_EQ(main->activityLogView()->isVisible(), !expired) << row;
        QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
        main.reset();
        korvane::test::ClearSignIn(record);
        PlistManager::defaultManager().cleanLoginData();
        PlistManager::defaultManager().savePlistSetting();
    }
}

TEST_F(Chrome, QuittingWaitsForATabThatAsksThenResumesAndStoresTheToggles)
{
    main = started<KorvaneMain>();
    // Emptied after the start, so whatever is found in the preferences later was put there by
    // quitting.
    StorePreferencesDictionary(QVariantMap());
    auto *document = new tabtest::FakeDocument("report");
    // The document does not allow itself to be closed and asks on a sheet of its own. The quit has
    // to be suspended until the document answers.
    document->refusal = tabtest::FakeDocument::Refusal::WithOwnSheet;
    TabControlViewManager::sharedInstance()->addTabByViewController(document, true, false);
    // Set away from the shown state, so the stored value below can be told from a default.
    main->resources()->mainShowStatusItem->setChecked(false);
    main->terminate();
    RunPostedCalls(); // a quit the tab did not hold back would be on its way
    EXPECT_TRUE(main->window()->isVisible()) << "the tab asks its user first";
    EXPECT_FALSE(GetPreferencesDictionary().contains("fullScreen")) << "nothing stored yet";

    // The user's answer at the sheet. Closing the document is all that happens here: the window
    // has to remember by itself that it was about to quit.
    document->discardAndClose();
    EXPECT_TRUE(WaitUntil([this] { return !main->window()->isVisible(); })) << "quitting resumes";
    const QVariantMap stored = GetPreferencesDictionary();
    // Compared with a QVariant holding false and not through toBool(): a missing key gives an
    // invalid value, which is not equal to it but would pass as false.
    EXPECT_EQ(stored.value("showStatusBar"), QVariant(false));
    EXPECT_EQ(stored.value("fullScreen"), QVariant(false));
    for (const char *key : {"showObjectInfo", "showConnectionInfo", "showConnectionTree", "showActivityLog"})
        EXPECT_TRUE(stored.contains(key)) << key;
    EXPECT_TRUE(GetUserDefaultValue(1, "korvanemain").isValid()) << "and the frame";
}

TEST_F(Chrome, SigningInTwiceAddsOneAccountItem)
{
    main = started<KorvaneMain>();
    // Counts the entries instead of looking for one, since the point is that a repeated update
    // adds no second.
    const auto accountShown = [this] {
        int n = 0;
        for (QAction *item : main->resources()->fileMenu()->actions())
            n += item->text().contains(Localized("viewmyaccount"));
        return n;
    };
    EXPECT_EQ(accountShown(), 0);
    signIn();
    main->updateQCXMenuItem();
    main->updateQCXMenuItem();
    EXPECT_EQ(accountShown(), 1);
    // Ends the account's state without going through the sign-out, so the update alone has to take
    // the item away.
    service->signedIn = false;
    main->updateQCXMenuItem();
    EXPECT_EQ(accountShown(), 0);
}

TEST_F(Chrome, SigningOutRemovesTheCloudFromTreeListsSettingsAndMenus)
{
    saveConnection("LOCAL", "scott");
    signIn();
    main = started<KorvaneMain>();
    // Makes a cloud connection by hand, without a sync: the cloud properties are set as temporary
    // values and take effect with qcxCommitTmp(). Without the commit the connection would still
    // count as local and would rightly survive the sign-out.
    auto cloud = TAdmServer::GetInstanceByServerType(3);
    cloud->setName("CLOUDY");
    cloud->setQcxSyncTmp(true);
    cloud->qcxCommitTmp();
    // The connection goes into both lists, the full one and the one kept beside it, because the
    // sign-out has to clean both. Found in either afterwards, it fails the test.
    TAdmServer::servers() << cloud;
    TAdmServer::serversRemained() = TAdmServer::servers();
    auto project = TAdmProject::initWithAdmObject();
    project->setName("Team");
    TAdmProject::projects() << project;
    main->updateQCXMenuItem();
    // Stores settings under the account's own identifiers. The assertion below makes sure there is
    // something to remove, as the later check would also hold for settings that were never
    // written.
    SetAllServersSettingsByServerTypeAndUserInfo(3, {{"CLOUDY", QVariantMap{{"connectionname", "CLOUDY"}}}},
                                                 "user-1", "kid-1");
    ASSERT_FALSE(GetAllServersSettingsByServerTypeAndUUID(3, "user-1").isEmpty());

    ASSERT_NO_FATAL_FAILURE(signOutOnAWorker());
    EXPECT_FALSE(TAdmServer::servers().contains(cloud));
    EXPECT_FALSE(TAdmServer::serversRemained().contains(cloud));
    EXPECT_FALSE(TAdmServer::servers().isEmpty());
    for (const TAdmServerPtr &server : TAdmServer::servers())
        EXPECT_FALSE(server->qcxSync()) << "only the local connections stay";
    EXPECT_TRUE(TAdmProject::projects().isEmpty());
    EXPECT_FALSE(main->resources()->mainShowProjectActivityLog->isVisible());
    EXPECT_FALSE(main->activityLogViewIsShown());
    int accountItems = 0;
    for (QAction *item : main->resources()->fileMenu()->actions())
        accountItems += item->text().contains(Localized("viewmyaccount"));
    EXPECT_EQ(accountItems, 0);
    EXPECT_EQ(main->syncSucceed(), 0);
    // The settings are kept by user within each key, so the check asks for this user's entry to be
    // gone and says nothing about others.
    for (const char *key : {"cloudprojectservers", "cloudprojectserverspreferences", "projectsCloud"})
        EXPECT_FALSE(GetUserDefaultValueFromPreferenceByServerType(3, key).toMap().contains("user-1")) << key;
    EXPECT_TRUE(GetLoginDataSettings().toMap().value("id").toString().isEmpty()) << "then the sign-in data";
    for (QMenu *menu : ConnectionMenus(*main))
        EXPECT_FALSE(ItemWithTag(menu, 30004)->isVisible());
}

// Signing out while a cloud connection's tables are listed takes the selection away: the bar's row is
// then the one without a server, whose Add has no pull-down. The pull-down Add of the connection's
// row is not left on under it (the label drawn twice), though the bar was laid out again as the
// activity log pane closed.
TEST_F(Chrome, AfterSigningOutTheBottomBarShowsOneAdd)
{
    saveConnection("LOCAL", "scott");
    StorePreferencesDictionary(QVariantMap{{"showActivityLog", true}});
    signIn();
    main = started<KorvaneMain>();
    auto cloud = TAdmServer::GetInstanceByServerType(3);
    cloud->setName("CLOUDY");
    cloud->setQcxSyncTmp(true);
    // The connection and the project below carry the same identifier. That puts the connection
    // under the project in the tree, where its row can be clicked.
    cloud->setQcxProjectUUIDTmp("p1");
    cloud->qcxCommitTmp();
    TAdmServer::servers() << cloud;
    TAdmServer::serversRemained() = TAdmServer::servers();
    const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("p1");
    project->setName("Team");
    TAdmProject::projects() << project;
    // The tree's data source keeps a list of its own, which a sync would fill. It is set by hand
    // here, and the refresh then builds the rows from it.
    main->treeDataSource().m_cloudProjects = TAdmProject::projects();
    main->refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    QAction *activityLog = main->resources()->mainShowProjectActivityLog;
    activityLog->setVisible(true);
    // trigger() toggles, so an item already checked is left alone. A second toggle would close the
    // pane the test needs open.
    if (!activityLog->isChecked())
        activityLog->trigger();
    ASSERT_TRUE(WaitUntil([&] { return main->activityLogView()->isVisible(); })) << "the activity log shown";
    main->setSelectedType(1);
    main->connectionTree()->expandAll();
    RunPostedCalls();
    ASSERT_TRUE(clickTreeRow([](const QModelIndex &index) { return index.data().toString() == "CLOUDY"; }));
    // The bar is reached through one of its buttons. The button with the key "add" exists even
    // while the other one is shown in its place.
    QWidget *bar = main->mainTab()->bottomBarButtonWithKey("add")->parentWidget();
    // All direct child buttons with the label are collected, whatever key they are known by, so an
    // Add left over under another one is found as well. Visibility is asked relative to the bar
    // and does not depend on the window.
    const auto shownAdds = [&] {
        QList<QWidget *> adds;
        for (auto *button : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (button->isVisibleTo(bar) && button->text() == Localized("add"))
                adds << button;
        return adds;
    };
    ASSERT_EQ(shownAdds(), (QList<QWidget *>{main->mainTab()->bottomBarButtonWithKey("addWithArrow")}))
        << "the pull-down Add of an Oracle connection's tables";
    SavePicture("bottom-bar-signed-in", bar);

    ASSERT_NO_FATAL_FAILURE(signOutOnAWorker());
    // Waits for the pane to close, because that lays the bar out once more, and it is the state
    // after this last layout that counts.
    ASSERT_TRUE(WaitUntil([&] {
        return main->splitView()->sizes().value(2) == 0 || !main->activityLogView()->isVisible();
    })) << "the activity log pane closed";
    RunPostedCalls();
    ASSERT_FALSE(main->GetSelectedServer()) << "the cloud row gone, nothing stays selected";
    SavePicture("bottom-bar-signed-out", bar);
    EXPECT_EQ(shownAdds(), (QList<QWidget *>{main->mainTab()->bottomBarButtonWithKey("add")}))
        << "one Add, the plain one";
    // Nothing of the bar drawn over another.
    QList<QRect> shown;
    for (auto *button : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (button->isVisibleTo(bar))
            shown << button->geometry();
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " and " << j;
}

TEST_F(Chrome, SignOutIsRefusedWhileACloudConnectionIsOpen)
{
    signIn();
    main = started<KorvaneMain>();
    auto cloud = TAdmServer::GetInstanceByServerType(3);
    cloud->setName("CLOUDY");
    // The connection is given the address of the test's database and really opened, since the
    // refusal depends on an open connection. It becomes a cloud connection afterwards, by the
    // temporary values and the commit.
    cloud->sqlConnection()->setAddressNoCopy(address());
    ASSERT_TRUE(cloud->Activate());
    cloud->setQcxSyncTmp(true);
    cloud->qcxCommitTmp();
    TAdmServer::servers() << cloud;
    // The same refusal is worded differently when the user signs out and when he wants to sign in
    // with another account. The second part, with the name of the open connection, is shared.
    const struct
    {
        bool switching;
        const char *key;
    } cases[] = {{false, "synclogouterror"}, {true, "syncsigninanotheraccounterror"}};
    for (const auto &c : cases) {
        EXPECT_FALSE(main->QCXLogout(c.switching));
        auto *sheet = main->window()->findChild<QMessageBox *>("qcxLogoutRefused");
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->text(),
                  Localized(c.key) + "\n\n" + LocalizedWithArguments("cloudconnectionsstillopen", {"CLOUDY"}))
            << "the refusal names what is open";
        sheet->done(0);
        // Deleted at once so that the search by name in the next case finds the new sheet and not
        // this one.
        delete sheet;
    }
    EXPECT_TRUE(QCXCenter::defaultCenter()->isLogin());
}

// A terminal that writes its arguments and the client's variables to a file.
QString RecordingTerminal(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("terminal");
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(
        "#!/bin/sh\nout=\"$(dirname \"$0\")/record\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
        "printf 'ORACLE_HOME=%s\\nTNS_ADMIN=%s\\nLD_LIBRARY_PATH=%s\\n' \"${ORACLE_HOME-unset}\" "
        "\"${TNS_ADMIN-unset}\" \"${LD_LIBRARY_PATH-unset}\" >> \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n");
    script.close();
    // Without the permission to execute, the program could not start it as a terminal.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Waits for the record and takes it away after reading, so the next call waits for the next start
// and does not read an old one. The lines are the arguments in order, then the three variables. No
// record within the bound gives an empty list, as does one that cannot be opened.
QStringList Record(const QTemporaryDir &dir)
{
    QFile file(dir.filePath("record"));
    RunEventsUntil([&file] { return file.exists(); }, 20000);
    if (!file.open(QIODevice::ReadOnly))

        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    lines.removeAll(QString());
    file.close();
    file.remove();
    return lines;
}

// Go to Settings Folder shows the selected connection's folder; one not made yet is said to be missing,
// with its path to copy, instead of nothing happening.
TEST_F(Chrome, TheSettingsFolderOpensOrIsSaidToBeMissing)
{
    saveConnection("db", "scott");
    main = started<KorvaneMain>();
    QStringList opened;
    const auto saved = AddressOpener();
    AddressOpener() = [&opened](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    };
    const auto restore = qScopeGuard([saved] { AddressOpener() = saved; });
    QTemporaryDir dir;
    const QString folder = dir.filePath("db settings");
    // Found by name and compared with the selection below, so that the folder is set on the very
    // connection the command works on.
    const TAdmServerPtr server = main->selection().FindServer("db");
    ASSERT_TRUE(server);
    main->selection().selectServerWithName("db", QString());
    ASSERT_EQ(main->GetSelectedServer(), server);
    server->setSavepath(folder);
    // The missing folder comes first, since it is created in the second round and stays.
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made ? "made" : "not made yet");
        if (made) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        opened.clear();
        QString told, path;
        // Takes the message's two texts and closes it. When the folder exists no message comes,
        // the strings stay empty and the comparisons below expect just that.
        WhenModal("addressNotOpened", [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            told = box->text();
            path = box->informativeText();
            box->done(0);
        });
        // As the connection menu sends it.
        main->resources()->performAction("GoToSettingsSavePath:", nullptr);
        EXPECT_EQ(opened, made ? QStringList{folder} : QStringList());
        EXPECT_EQ(told, made ? QString() : Localized("addressfilemissinginfo"));
        EXPECT_EQ(path, made ? QString() : folder);
    }
}

TEST_F(Chrome, TheClientStartsInTheTerminalWithArgumentsAndEnvironment)
{
    main = started<KorvaneMain>();
    QTemporaryDir dir;
    const QString client = dir.filePath("sqlplus");
    // The client is a copy of the script, which makes it an executable file that exists. It is not
    // the one that runs: the terminal gets its path as an argument, and the record shows it.
    QFile(RecordingTerminal(dir)).copy(client);
    QFile(client).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert("SQLPlusPath", client);
    preferences.insert("TerminalPath", dir.filePath("terminal"));
    SetUserDefaultValue("preferences", preferences);

    const QByteArray savedLibraries = qgetenv("LD_LIBRARY_PATH");
    // Unset first, so the first start shows that the program adds none of them on its own. The
    // library path that the test process came with is saved above and put back at the end.
    for (const char *name : {"ORACLE_HOME", "TNS_ADMIN", "LD_LIBRARY_PATH", "DYLD_LIBRARY_PATH"})
        qunsetenv(name);
    auto server = TAdmServer::GetInstanceByServerType(3);
    DBSocketAddress *a = server->sqlConnection()->address();
    a->setLogin("scott");
    a->setPassword("tiger");
    // In mode 1 the service name alone names the database, and the argument is the short form
    // "scott@ORCL". In mode 0, used below, host, port and instance are written out as a full
    // descriptor.
    a->setMode(1);
    a->setServiceName("ORCL");
    ASSERT_TRUE(main->runSQLPlus(server->sqlConnection()));
    // Besides the terminal's "-e" and the client there is one argument. The password was set on
    // the connection but does not appear in it.
    EXPECT_EQ(Record(dir), QStringList({"-e", client, "scott@ORCL", "ORACLE_HOME=unset", "TNS_ADMIN=unset",
                                        "LD_LIBRARY_PATH=unset"}));

    qputenv("ORACLE_HOME", "/opt/oracle");
    qputenv("TNS_ADMIN", "/opt/tns");
    qputenv("LD_LIBRARY_PATH", "/opt/lib");
    // The instance type becomes the keyword of the descriptor: the first row has to give
    // "(SID=XE)" and the second "(SERVICE_NAME=pdb1)".
    const struct
    {
        const char *instance;
        const char *service;
    } modes[] = {{"SID", "XE"}, {"SERVICE_NAME", "pdb1"}};
    for (const auto &m : modes) {
        a->setMode(0);
        a->setHost("db.example");
        a->setPort("1521");
        a->setInstanceType(m.instance);
        a->setServiceName(m.service);
        ASSERT_TRUE(main->runSQLPlus(server->sqlConnection()));
        const QStringList record = Record(dir);
        // Index 2 is the login argument, after "-e" and the client's path. The variables begin at
        // 3.
        EXPECT_EQ(record.value(2),
                  QString("scott@(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=db.example)(PORT=1521))"
                          "(CONNECT_DATA=(%1=%2)))")
                      .arg(m.instance, m.service));
        // The two Oracle variables pass through unchanged. The library path gets the client's own
        // folder appended, so "/opt/lib" becomes "/opt/lib:" and that folder.
        EXPECT_EQ(record.mid(3), QStringList({"ORACLE_HOME=/opt/oracle", "TNS_ADMIN=/opt/tns",
                                              "LD_LIBRARY_PATH=/opt/lib:" + dir.path()}));
        EXPECT_FALSE(record.join(' ').contains("tiger"));
    }

    // A login that reads as an option is refused with a sheet; nothing starts.
    a->setLogin("-x");
    EXPECT_FALSE(main->runSQLPlus(server->sqlConnection()));
    EXPECT_TRUE(main->window()->findChild<QMessageBox *>("sqlplusRefused"));
    // Meaningful because Record() removed the file of the start before: a record here could only
    // come from a new one.
    EXPECT_FALSE(QFile::exists(dir.filePath("record")));

    // A terminal that cannot start is reported.
    a->setLogin("scott");
    // The client is valid again and only the terminal is missing, so this failure comes from the
    // start itself and has its own message box.
    preferences.insert("TerminalPath", dir.filePath("no-such-terminal"));
    SetUserDefaultValue("preferences", preferences);
    EXPECT_FALSE(main->runSQLPlus(server->sqlConnection()));
    EXPECT_TRUE(main->window()->findChild<QMessageBox *>("sqlplusFailed"));

    for (const char *name : {"ORACLE_HOME", "TNS_ADMIN"})
        qunsetenv(name);
    qputenv("LD_LIBRARY_PATH", savedLibraries);
}

} // namespace

TEST_F(Chrome, TheProjectMenuLetsTheOwnerDeleteAndAMemberQuit)
{
    main = started<KorvaneMain>();
    service->signedIn = true;
    signIn();
    const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setName("P");
    // Changes the owner and asks for the menu again. It is one and the same menu object each time,
    // and the two items get or lose their actions: the signed-in user is "user-1", so the first
    // call makes him the owner and the second a member.
    const auto actions = [&](const char *owner) {
        project->setQcxOwnerUserUUID(owner);
        QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, 80, project.get());
        EXPECT_EQ(menu, main->resources()->cloudProjectMenu());
        return QStringList{MenuItemAction(ItemWithTag(menu, 2802)), MenuItemAction(ItemWithTag(menu, 2805))};
    };
    EXPECT_EQ(actions("user-1"), (QStringList{"DeleteProject:", ""}));
    EXPECT_EQ(actions("someone-else"), (QStringList{"", "QuitProject:"}));
    // An item without its action cannot be chosen.
    QMenu *menu = main->resources()->cloudProjectMenu();
    // The menu still stands as the last call left it, for a project of somebody else. Deleting is
    // therefore without an action and disabled, and quitting is available.
    emit menu->aboutToShow();
    EXPECT_FALSE(ItemWithTag(menu, 2802)->isEnabled());
    EXPECT_TRUE(ItemWithTag(menu, 2805)->isEnabled());
}

TEST_F(Chrome, SignedInTheConnectionMenuOffersTheOtherPlacesToCopyAndMoveTo)
{
    saveConnection("db", "scott");
    main = started<KorvaneMain>();
    service->signedIn = true;
    signIn();
    // Added in the reverse of the alphabetical order, so the expected "Team p1" before "Team p2"
    // shows that the menu sorts.
    for (const char *uuid : {"p2", "p1"}) {
        const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
        project->setQcxProjectUUID(uuid);
        project->setQcxOwnerUserUUID("user-1");
        project->setName(QString("Team ") + uuid);
        TAdmProject::projects() << project;
    }
    TAdmServerPtr local;
    // Looked up by name, because the list can hold connections saved by other tests.
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server->name() == "db")
            local = server;
    ASSERT_TRUE(local);
    // The shared connection lies in project "p1". Its menus have to leave that project out and
    // offer the user's own connections in its place.
    const TAdmServerPtr shared = TAdmServer::GetInstanceByServerType(3);
    shared->setName("shared");
    shared->setQcxSyncTmp(true);
    shared->setQcxProjectUUIDTmp("p1");
    shared->qcxCommitTmp();
    // The last entry, for a new project, ends in an ellipsis character. A local connection is
    // offered both projects but not its own place, so "My Connections" is missing there.
    const struct
    {
        const char *name;
        TAdmServer *connection;
        QStringList offered;
    } cases[] = {
        {"a local connection", local.get(), {"Team p1", "Team p2", Localized("newproject") + "\u2026"}},
        {"a cloud connection",
         shared.get(),
         {Localized("myconnections"), "Team p2", Localized("newproject") + "\u2026"}},
    };
    for (const auto &c : cases) {
        for (bool isFile : {false, true}) {
            QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, 38, c.connection, isFile);
            ASSERT_TRUE(menu) << c.name;
            // Both submenus follow the connection: its own project is left out, the others sorted.
            for (int tag : {1111, 1110}) {
                QAction *holder = ItemWithTag(menu, tag);
                ASSERT_TRUE(holder && holder->menu()) << c.name << " " << tag;
                EXPECT_TRUE(holder->isVisible()) << c.name << " " << tag;
                QStringList titles;
                for (const QAction *item : holder->menu()->actions())
                    if (!item->isSeparator())
                        titles << item->text();
                EXPECT_EQ(titles, c.offered) << c.name << " " << tag << (isFile ? " file" : " context");
            }
        }
        QCoreApplication::processEvents(); // the replaced submenus go
    }
}

// A designer of a window of its own whose window has no title yet, opened from the objects: the main
// window keeps the program's name as its title (shown once, the platform adds nothing to it) while
// the user goes from the tab to the objects and back.
TEST_F(Chrome, AnUntitledTabLeavesTheProgramsNameAsTheTitleOnce)
{
    main = started<KorvaneMain>();
    main->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    const QString name = KorvaneMain::applicationName(); // the name the program shows as its own
    const auto title = [this] { return main->window()->windowTitle().remove("[*]"); };
    ASSERT_EQ(title(), name);
    // A controller that has been given no document and no title. The main window could take its
    // title from the tab in front, and this one has none to give.
    auto *untitled = new KRVWindowController;
    TabControlViewManager::sharedInstance()->addTabByWindowControllerFromObjectTab(untitled);
    KRVTabViewItem *tab = nullptr;
    // The tab is found through the controller it identifies, since adding it does not hand it
    // back.
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == untitled)
            tab = item;
    ASSERT_TRUE(tab);
    RunEventsUntil([&] { return tab->tabView()->selectedTabViewItem() == tab; }, 5000);
    ASSERT_EQ(tab->tabView()->selectedTabViewItem(), tab);
    EXPECT_EQ(title(), name);

    // The home button leads to the objects. Waiting for the selection to leave the tab matters, as
    // the title might otherwise be read before the change.
    QTest::mouseClick(main->homeButton(), Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return tab->tabView()->selectedTabViewItem() != tab; }, 5000));
    EXPECT_EQ(title(), name);
    TBXTabBarControl *strip = tab->tabView()->tabControl()->tabBar();
    TBXTabCell *cell = nullptr;
    // The way back goes through the tab strip itself: the cell that stands for the tab is looked
    // up, and the middle of its frame is clicked in the strip's coordinates.
    for (TBXTabCell *each : strip->cells())
        if (each->representedObject() == tab)
            cell = each;
    ASSERT_TRUE(cell);
    QTest::mouseClick(strip, Qt::LeftButton, {}, cell->frame.center().toPoint());
    ASSERT_TRUE(RunEventsUntil([&] { return tab->tabView()->selectedTabViewItem() == tab; }, 5000));
    EXPECT_EQ(title(), name);
    EXPECT_TRUE(title().endsWith(name)) << "nothing for the platform to add";
}

namespace {

// Drags the split view's handle with the mouse to x (in the split view) by way of the middle. The
// handle follows the mouse, so each point is mapped from where the handle is at the time.
void DragHandleTo(QSplitter *split, int index, int x)
{
    // The drag is sent to the handle, so the points are in its coordinates. Going from 240 to 540,
    // the mouse is pressed at 240, moves to 390 and then to 540. at() is called anew for each step
    // because the handle has moved in between, and a point mapped beforehand would be off by that
    // distance.
    QSplitterHandle *handle = split->handle(index);
    const int y = handle->y() + handle->height() / 2;
    const auto at = [&](int splitX) { return handle->mapFromParent(QPoint(splitX, y)); };
    const int from = handle->x() + handle->width() / 2;
    QTest::mousePress(handle, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(handle, at((from + x) / 2));
    QTest::mouseMove(handle, at(x));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(x));
    QCoreApplication::processEvents();
}

} // namespace

// The main window's dividers, dragged as far as the mouse goes, signed out and in, leave every pane its
// minimum (tree 190, object area 520, activity pane 200); a divider let go near the tree's minimum
// snaps onto it. What the last run saved comes back with the object area whole.
TEST_F(Chrome, DraggedDividersLeaveEveryPaneItsMinimumAlsoAfterARestart)
{
    // One drag with what it should lead to. The minimums are checked after every drag anyway, and
    // the two widths are added where the result is known exactly.
    struct Case
    {
        const char *what;
        int handle;         // 1: between the tree and the object area, 2: before the activity pane
        int to;             // in the split view; beyond its ends for "as far as it goes"
        int tree, activity; // expected widths, -1: whatever is left
    };
    const auto run = [this](const Case &c) {
        SCOPED_TRACE(c.what);
        QSplitter *split = main->splitView();
        DragHandleTo(split, c.handle, c.to);
        const QList<int> sizes = split->sizes();
        // Both the size the splitter reports and the real width of the widget are checked, since a
        // pane whose own minimum is larger than its share could make the two differ.
        EXPECT_GE(sizes.value(1), 520) << "the object area";
        EXPECT_GE(split->widget(1)->width(), 520);
        EXPECT_TRUE(main->mainTabControlView()->isVisible()) << "the tabs and the object list";
        EXPECT_GE(sizes.value(0), 190) << "the tree";
        // A width of 0 means that the pane is not shown, which is allowed. Shown, it must have its
        // minimum.
        if (sizes.value(2) > 0) {
            EXPECT_GE(sizes.value(2), 200) << "the activity pane";
        }
        if (c.tree >= 0) {
            EXPECT_EQ(sizes.value(0), c.tree);
        }
        if (c.activity >= 0) {
            EXPECT_EQ(sizes.value(2), c.activity);
        }
    };
    StorePreferencesDictionary(QVariantMap{{"showConnectionTree", true}});
    SetUserDefaultValue("connviewwidth", qint64(240));
    main = started<KorvaneMain>();
    main->window()->resize(1200, 700);
    RunPostedCalls(); // the new size's layout
    QSplitter *split = main->splitView();
    ASSERT_EQ(split->sizes().value(2), 0) << "signed out: no activity pane";
    const int wide = split->width();
    // The drags follow one another in one window. With no activity pane the tree can take
    // everything but the object area's 520, so in a split view 1200 wide it ends at 680. 193 is
    // three away from the minimum and snaps to 190, while 195 is five away and stays.
    const Case signedOut[] = {
        {"signed out, right past the window", 1, wide + 300, wide - 520, 0},
        {"signed out, left past the window", 1, -300, 190, 0},
        {"signed out, just short of the tree's minimum", 1, 193, 190, 0},
        {"signed out, five away", 1, 195, 195, 0},
        {"signed out, right again", 1, wide + 300, wide - 520, 0},
    };
    for (const Case &c : signedOut)
        run(c);
    // Closing stores the widths, and the first start of the loop below reads them. The window is
    // destroyed afterwards so that the next one begins from the stored values.
    main->windowWillClose();
    main.reset();

    // The next start with what the drags left, then with a tree as wide as the window was.
    for (const qint64 saved : {qint64(-1), qint64(1100)}) {
        SCOPED_TRACE(saved);
        if (saved > 0)
            SetUserDefaultValue("connviewwidth", saved);
        main = started<KorvaneMain>();
        RunPostedCalls();
        EXPECT_GE(main->splitView()->sizes().value(1), 520) << "the object area after a restart";
        EXPECT_GE(main->splitView()->widget(1)->width(), 520);
        EXPECT_GE(main->splitView()->sizes().value(0), 190);
        main.reset();
    }

    // The second half repeats the drags with three panes. The account, both preferences and both
    // widths are in place before the window starts.
    signIn();
    StorePreferencesDictionary(QVariantMap{{"showConnectionTree", true}, {"showActivityLog", true}});
    SetUserDefaultValue("connviewwidth", qint64(240));
    SetUserDefaultValue("activitylogviewWidth", qint64(250));
    main = started<KorvaneMain>();
    main->window()->resize(1300, 700);
    RunPostedCalls();
    split = main->splitView();
    ASSERT_GT(split->sizes().value(2), 0) << "signed in: the activity pane is laid out";
    const int room = split->width();
    // Again the order counts. The third drag pushes the activity pane down to its 200, and the
    // fourth moves the other divider and expects the 200 to be still there. In the first two the
    // widths depend on how the panes share the room, so only the minimums are checked.
    const Case signedIn[] = {
        {"signed in, the tree's divider right past the window", 1, room + 300, -1, -1},
        {"signed in, the activity divider left past the window", 2, -300, -1, -1},
        {"signed in, the activity divider right past the window", 2, room + 300, -1, 200},
        {"signed in, the tree's divider left past the window", 1, -300, 190, 200},
    };
    for (const Case &c : signedIn)
        run(c);
    // Leaves no stored toggles behind, so the windows of later tests start with the default panes.
    StorePreferencesDictionary(QVariantMap());
}
