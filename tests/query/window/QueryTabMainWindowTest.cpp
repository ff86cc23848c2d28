// The main window's New Query opens a query tab in the main window, on the selected schema, that runs
// a SELECT on the stand-in. With KORVANE_SCREENSHOT_DIR set, a picture of the window is saved there.

#include "MainWindowFixture.h"
#include "app/ApplicationFolders.h"
#include "app/Preferences.h"
#include "app/QueryLogFile.h"
#include "grid/GridTypes.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "mainwindow/AutosaveHooks.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SqlFileDialog.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "model/SafePath.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"
#include "query/window/AutosaveController.h"
#include "query/window/OpenSQLWindow.h"
#include "query/window/QueryView.h"
#include "query/window/QueryWindowInstall.h"
#include "query/window/ViewDesign.h"
#include "support/EventLoopProbe.h"
#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "support/TestHome.h"
#include "support/WhenModal.h"
#include "tests/grid/GridLookups.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/dialogs/SQLFormatOption.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXKorvaneTabStyle.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qscicommandset.h>
#include <algorithm>
#include <functional>

namespace {

class QueryTabInMainWindow : public MainWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = MainWindow::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void SetUp() override
    {
        MainWindow::SetUp();
        QStringList statements{
            "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER)"};
        const char *names[] = {"KING", "BLAKE", "CLARK", "JONES", "SCOTT", "FORD", "ALLEN"};
        for (int i = 0; i < 7; ++i)
            statements << QString("INSERT INTO EMP VALUES (%1, '%2', %3)")
                              .arg(7800 + i)
                              .arg(names[i])
                              .arg(1000 + 450 * i);
        runAsScott(statements);
        saveConnection("KORVANE_DEMO", "scott");
        InstallQueryTabs();
        InstallViewDesigners();
        main = started();
        QAbstractItemModel *tree = main->connectionTreeModel();
        main->connectionTree()->setCurrentIndex(tree->index(0, 0));
        PasswordPromptAnswer answer(QString("tiger"));
        main->OnDoubleClickConnectionTree();
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open";
        // Selecting a row rebuilds the rows below the connection: the index is found first.
        const QModelIndex connection = tree->index(0, 0);
        QModelIndex scott;
        const auto findScott = [&] {
            for (int r = 0; r < tree->rowCount(connection) && !scott.isValid(); ++r)
                if (tree->index(r, 0, connection).data().toString() == "SCOTT")
                    scott = tree->index(r, 0, connection);
            return scott.isValid();
        };
        RunEventsUntil(findScott, 60000); // the schemas listed below the connection
        ASSERT_TRUE(scott.isValid());
        main->connectionTree()->setCurrentIndex(scott);
        QCoreApplication::processEvents(); // the selection's queued updates
    }
    void TearDown() override
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *tab = qobject_cast<QueryBuildViewBase *>(item->identifier())) {
                tab->setSqlEdited(false);
                item->tabView()->tabControl()->closeTab(item);
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        MainWindow::TearDown();
    }
    template <class Tab = QueryView> static QList<Tab *> openTabs()
    {
        QList<Tab *> found;
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *tab = qobject_cast<Tab *>(item->identifier()))
                found << tab;
        return found;
    }
    static QueryView *openTab() { return openTabs().value(0); }
    // The tab's strip and the centre of the tab's close box on it.
    static std::pair<TBXTabBarControl *, QPoint> closeButtonOf(QueryBuildViewBase *tab)
    {
        KRVTabViewItem *item = nullptr;
        for (KRVTabViewItem *each : TabControlViewManager::sharedInstance()->allTabs())
            if (each->identifier() == tab)
                item = each;
        TBXTabBarControl *strip = item->tabView()->tabControl()->tabBar();
        for (TBXTabCell *cell : strip->cells())
            if (cell->representedObject() == item)
                return {strip, strip->style()->closeButtonRectForTabCell(*cell).center().toPoint()};
        return {strip, QPoint(-1, -1)};
    }
    // As the window system delivers a double click: press, release, double click, release.
    static void doubleClickOn(QAbstractItemView *view, const QModelIndex &row)
    {
        view->scrollTo(row);
        const QPoint at = view->visualRect(row).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // The row named so in the object list, double clicked; false when the list has no such row.
    bool doubleClickInTheObjectList(const QString &name)
    {
        // The object list is in front again, as the user finds it before the click.
        TabControlView *strip = main->mainTabControlView();
        strip->tabView()->selectTabViewItem(strip->tabView()->tabViewItems().value(0));
        QCoreApplication::processEvents();
        QAbstractItemModel *rows = main->objectListModel();
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->index(r, 0).data().toString() == name) {
                doubleClickOn(main->majoroutlineview(), rows->index(r, 0));
                return true;
            }
        return false;
    }
    static KRVTabViewItem *itemOfTab(QObject *tab)
    {
        for (KRVTabViewItem *each : TabControlViewManager::sharedInstance()->allTabs())
            if (each->identifier() == tab)
                return each;
        return nullptr;
    }
    // A saved query of the selected schema: a file of that text in the save folder a connection made in
    // the connection window has (*folder), read as the schema's queries. Null when it is not listed.
    std::shared_ptr<TAdmQuery> savedQuery(const QString &name, const QByteArray &text, QString *folder)
    {
        auto space = main->GetSelectedDatabase();
        if (!space)
            return nullptr;
        main->GetSelectedServer()->setSavepath(
            SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), "KORVANE_DEMO"));
        *folder = TAdmQuery::folderOfHolder(space.get());
        QFile file(*folder + "/" + name + ".sql");
        if (!QDir().mkpath(*folder) || !file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(text);
        file.close();
        space->GetQueries();
        return space->FindQuery(name);
    }
    // A new query tab in the active main window, its text holding the keyboard; null when it is not so.
    QueryView *newQueryWithTheKeyboardInItsText()
    {
        main->NewQuery(nullptr);
        QueryView *tab = openTab();
        if (!tab)
            return nullptr;
        main->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(main->window()))
            return nullptr;
        KorvaneScintillaView *text = tab->editor()->scintillaView();
        text->setFocus();
        return RunEventsUntil([&] { return QApplication::focusWidget() == text; }, 5000) ? tab : nullptr;
    }
    // Statements holding SLOW_ONE take the time on the server.
    void slowStatements(uint32_t milliseconds)
    {
        standin::StatementDelay slow;
        slow.milliseconds = milliseconds;
        slow.text = "SLOW_ONE";
        ASSERT_EQ(server->setFaults({}, slow), 0);
    }
    // The run's end includes the queued update that gives the Run button back.
    static void waitWhileRunning(QueryView *tab, int milliseconds = 30000)
    {
        RunEventsUntil(
            [&] { return !tab->isRunningSQL() && !tab->isWorkerBusy() && tab->runButton()->isEnabled(); },
            milliseconds);
    }
    // The visible message boxes of the main window (the alerts a run shows), closed after reading.
    QStringList takeAlerts()
    {
        QStringList names;
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible()) {
                names << box->objectName() + ": " + box->informativeText();
                box->close();
            }
        return names;
    }
    std::unique_ptr<MainWindowUnderTest> main;
};

TEST_F(QueryTabInMainWindow, NewQueryRunsASelectInATabOfTheMainWindow)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab) << "New Query opened a query tab";
    EXPECT_EQ(tab->view()->window(), main->window());
    EXPECT_TRUE(tab->tabTitle().contains("SCOTT")) << tab->tabTitle().toStdString();
    EXPECT_TRUE(tab->query()->name().isEmpty());
    // The main menu bar shows the tab's File and Edit menus and its Format menu while it is in front.
    QList<QMenu *> barMenus;
    for (QAction *entry : main->mainMenuBar()->items())
        barMenus << main->mainMenuBar()->menuOf(entry);
    bool ignored = true;
    EXPECT_TRUE(barMenus.contains(tab->fileMenu()));
    EXPECT_TRUE(barMenus.contains(tab->editMenu(&ignored)));
    const bool hasFormat = std::any_of(barMenus.cbegin(), barMenus.cend(), [](QMenu *menu) {
        return menu && menu->title() == Localized("format");
    });
    EXPECT_TRUE(hasFormat);
    tab->editor()->setFocus();
    tab->setSQLEditorString("select EMPNO, ENAME, SAL from EMP where SAL > 1500 order by SAL desc");
    tab->setSqlEdited(true);
    tab->action_run(2000);
    // The buttons follow the run's end through a queued update: the wait includes them.
    RunEventsUntil(
        [&] {
            return !tab->isRunningSQL() && !tab->isWorkerBusy() && tab->currentResultDatasetView() &&
                   tab->runButton()->isEnabled();
        },
        30000);
    ASSERT_TRUE(tab->currentResultDatasetView());
    EXPECT_TRUE(tab->runButton()->isEnabled());
    EXPECT_FALSE(tab->stopButton()->isEnabled());
    const QByteArray dir = qgetenv("KORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QTest::qWait(200); // a picture waits for the grid's painting
        main->window()->grab().save(QString::fromUtf8(dir) + "/querytab-select.png");
    }
}

// A saved query renamed in the connection tree while its tab is open: the tab and the window show
// the new name.
TEST_F(QueryTabInMainWindow, ASavedQueryRenamedInTheTreeRenamesItsOpenTab)
{
    QString folder;
    const std::shared_ptr<TAdmQuery> query = savedQuery("report", "select ENAME from EMP", &folder);
    ASSERT_TRUE(query);
    main->DesignQuery(nullptr, query);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    KRVTabViewItem *item = nullptr;
    for (KRVTabViewItem *each : TabControlViewManager::sharedInstance()->allTabs())
        if (each->identifier() == tab)
            item = each;
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->label().startsWith("report @")) << item->label().toStdString();

    // The query's row: below the selected schema, in its kind's group.
    main->reloadConnectionTreeItem(nullptr);
    QAbstractItemModel *tree = main->connectionTreeModel();
    const QModelIndex schema = main->connectionTree()->currentIndex();
    QModelIndex row;
    for (int g = 0; g < tree->rowCount(schema) && !row.isValid(); ++g) {
        const QModelIndex group = tree->index(g, 0, schema);
        for (int r = 0; r < tree->rowCount(group) && !row.isValid(); ++r)
            if (main->treeObjectAt(tree->index(r, 0, group)) == query)
                row = tree->index(r, 0, group);
    }
    ASSERT_TRUE(row.isValid()) << "the query has its row in the tree";
    ASSERT_TRUE(tree->setData(row, "monthly", Qt::EditRole));
    RunEventsUntil(
        [&] {
            return query->name() == "monthly" && item->label().startsWith("monthly @") &&
                   tab->tabTitle().startsWith("monthly @");
        },
        10000);
    EXPECT_EQ(query->name(), "monthly");
    EXPECT_TRUE(QFile::exists(folder + "/monthly.sql"));
    EXPECT_TRUE(item->label().startsWith("monthly @")) << item->label().toStdString();
    EXPECT_TRUE(tab->tabTitle().startsWith("monthly @")) << tab->tabTitle().toStdString();
    EXPECT_TRUE(main->window()->windowTitle().contains("monthly"))
        << main->window()->windowTitle().toStdString();
    EXPECT_TRUE(takeAlerts().isEmpty()) << "the tab's own file watch raises nothing";
    QFile::remove(folder + "/monthly.sql");
}

// Design Query on a saved query whose tab is open brings that tab forward instead of opening a second.
TEST_F(QueryTabInMainWindow, DesigningAnOpenSavedQueryAgainBringsItsTabForward)
{
    QString folder;
    const std::shared_ptr<TAdmQuery> query = savedQuery("again", "select ENAME from EMP", &folder);
    ASSERT_TRUE(query);
    main->DesignQuery(nullptr, query);
    QueryView *saved = openTab();
    ASSERT_TRUE(saved);
    main->NewQuery(nullptr);
    ASSERT_EQ(openTabs().size(), 2) << "New Query opened a second tab";
    KRVTabViewItem *item = nullptr;
    for (KRVTabViewItem *each : TabControlViewManager::sharedInstance()->allTabs())
        if (each->identifier() == saved)
            item = each;
    ASSERT_TRUE(item && item->tabView());
    ASSERT_NE(item->tabView()->selectedTabViewItem(), item) << "the new query's tab is in front";

    main->DesignQuery(nullptr, query);
    EXPECT_EQ(openTabs().size(), 2) << "the saved query opened in a second tab";
    EXPECT_EQ(item->tabView()->selectedTabViewItem(), item) << "its open tab came forward";
    QFile::remove(folder + "/again.sql");
}

// A double click on a saved query's row, in the object list or in the connection tree, brings its
// open tab forward instead of opening a second: for a query saved from its tab and for one listed
// from its file.
TEST_F(QueryTabInMainWindow, DoubleClickingAnOpenSavedQueryBringsItsTabForward)
{
    QString folder;
    ASSERT_TRUE(savedQuery("listed", "select ENAME from EMP", &folder));
    ASSERT_TRUE(savedQuery("intree", "select SAL from EMP", &folder));
    main->NewQuery(nullptr);
    QueryView *fresh = openTab();
    ASSERT_TRUE(fresh);
    fresh->setSQLEditorString("select EMPNO from EMP");
    fresh->setSqlEdited(true);
    fresh->saveNameAnswer = [] { return std::optional<QString>("fromtab"); };
    // The tab's bottom bar stands in the window below its tabs.
    QToolButton *save = nullptr;
    for (QToolButton *button : main->window()->findChildren<QToolButton *>("save"))
        if (button->isVisible())
            save = button;
    ASSERT_TRUE(save);
    save->click();
    ASSERT_EQ(fresh->entityName(), "fromtab");
    ASSERT_TRUE(main->KindButton("QueryButton:", nullptr));

    const auto inTheList = [&](const QString &name) { return doubleClickInTheObjectList(name); };
    const auto inTheTree = [&](const QString &name) {
        // The query's row: below the schema, in its kind's group, opened.
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex connection = tree->index(0, 0);
        for (int s = 0; s < tree->rowCount(connection); ++s) {
            const QModelIndex schema = tree->index(s, 0, connection);
            if (schema.data().toString() != "SCOTT")
                continue;
            main->connectionTree()->expand(schema);
            for (int g = 0; g < tree->rowCount(schema); ++g) {
                const QModelIndex group = tree->index(g, 0, schema);
                main->connectionTree()->expand(group);
                for (int r = 0; r < tree->rowCount(group); ++r)
                    if (tree->index(r, 0, group).data().toString() == name) {
                        doubleClickOn(main->connectionTree(), tree->index(r, 0, group));
                        return true;
                    }
            }
        }
        return false;
    };
    const auto tabsOf = [&](const QString &name) {
        QList<QueryView *> tabs;
        for (QueryView *tab : openTabs())
            if (tab->entityName() == name)
                tabs << tab;
        return tabs;
    };

    const struct
    {
        const char *name;
        bool tree;      // double clicked in the connection tree, else in the object list
        int tabsBefore; // its tabs open before the first double click
    } cases[] = {
        {"fromtab", false, 1},
        {"listed", false, 0},
        {"fromtab", true, 1},
        {"intree", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.tree ? " in the tree" : " in the list"));
        ASSERT_EQ(tabsOf(c.name).size(), c.tabsBefore);
        for (int click = 0; click < 3; ++click) {
            SCOPED_TRACE(click);
            ASSERT_TRUE(c.tree ? inTheTree(c.name) : inTheList(c.name)) << "the query has its row";
            const QList<QueryView *> tabs = tabsOf(c.name);
            ASSERT_EQ(tabs.size(), 1) << "one tab of the query";
            waitWhileRunning(tabs.first());
            KRVTabViewItem *item = itemOfTab(tabs.first());
            ASSERT_TRUE(item && item->tabView());
            EXPECT_EQ(item->tabView()->selectedTabViewItem(), item) << "its tab is in front";
        }
    }
    for (const char *name : {"listed", "intree", "fromtab"})
        QFile::remove(folder + "/" + name + ".sql");
}

// A saved query's tab keeps what the user switched in it: the grid's text and image display from the
// Edit menu and the editor's word wrap, stored when the tab closes and read when it opens again.
TEST_F(QueryTabInMainWindow, ASavedQueryOpensAgainWithItsGridDisplayAndWordWrap)
{
    QString folder;
    ASSERT_TRUE(savedQuery("q1", "select ENAME from EMP", &folder));
    ASSERT_TRUE(main->KindButton("QueryButton:", nullptr));
    const auto open = [&]() -> QueryView * {
        if (!doubleClickInTheObjectList("q1"))
            return nullptr;
        QueryView *tab = openTab();
        if (tab)
            waitWhileRunning(tab);
        return tab;
    };
    const auto editItem = [](QueryView *tab, const char *name) {
        bool ignored = true;
        return tab->editMenu(&ignored)->findChild<QAction *>(name);
    };
    const auto wraps = [](QueryView *tab) {
        return tab->editor()->scintillaView()->getGeneralProperty(QsciScintillaBase::SCI_GETWRAPMODE) != 0;
    };

    QueryView *tab = open();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(editItem(tab, "action_showImageInGrid") && editItem(tab, "action_showTextInGrid"));
    ASSERT_FALSE(editItem(tab, "action_showImageInGrid")->isChecked());
    ASSERT_TRUE(editItem(tab, "action_showTextInGrid")->isChecked());
    editItem(tab, "action_showImageInGrid")->trigger();
    editItem(tab, "action_showTextInGrid")->trigger();
    QAction *wrap = nullptr;
    for (QAction *item : tab->editorContextMenu()->actions())
        if (item->text() == Localized("wordwrap"))
            wrap = item;
    ASSERT_TRUE(wrap && !wrap->isChecked());
    wrap->trigger();
    ASSERT_TRUE(wraps(tab));
    KRVTabViewItem *item = itemOfTab(tab);
    ASSERT_TRUE(item && item->tabView());
    item->tabView()->tabControl()->closeTab(item);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs().isEmpty());
    // Meanwhile the default for new editors is set back to no wrap: the query keeps its own.
    QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
    p.insert("fDefaultQueryWordWrap", false);
    SetUserDefaultValue("preferences", p);

    tab = open();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(editItem(tab, "action_showImageInGrid")->isChecked());
    EXPECT_FALSE(editItem(tab, "action_showTextInGrid")->isChecked());
    KRVSQLDatasetView *result = tab->currentResultDatasetView();
    ASSERT_TRUE(result && result->datasetViewObject()) << "opening the query ran it";
    EXPECT_TRUE(GridShowsImagesInCells(result->datasetViewObject()));
    EXPECT_FALSE(GridShowsTextInCells(result->datasetViewObject()));
    EXPECT_TRUE(wraps(tab));
    QFile::remove(folder + "/q1.sql");
}

// A saved query opens with nothing to undo: Ctrl+Z pressed first in its text keeps the text and the
// tab unedited.
TEST_F(QueryTabInMainWindow, UndoFirstInAnOpenedQueryKeepsItsText)
{
    const QString saved = "select ENAME from EMP where SAL > 2000";
    QString folder;
    const std::shared_ptr<TAdmQuery> query = savedQuery("rich", saved.toUtf8(), &folder);
    ASSERT_TRUE(query);
    main->DesignQuery(nullptr, query);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    waitWhileRunning(tab);
    QWidget *window = main->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    KorvaneScintillaView *text = tab->editor()->scintillaView();
    text->setFocus();
    ASSERT_TRUE(RunEventsUntil([&] { return QApplication::focusWidget() == text; }, 5000));
    ASSERT_EQ(tab->editor()->string(), saved);

    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tab->editor()->string().toStdString(), saved.toStdString()) << "the opened text stays";
    EXPECT_FALSE(tab->isSqlEdited());
    QFile::remove(folder + "/rich.sql");
}

// The main window's New View and Design View open the view designer; designing the same view again
// brings its tab forward.
TEST_F(QueryTabInMainWindow, ViewCommandsOpenTheViewDesigner)
{
    main->NewView(nullptr);
    ASSERT_EQ(openTabs<ViewDesign>().size(), 1) << "New View opened a view designer";
    ViewDesign *fresh = openTabs<ViewDesign>().first();
    EXPECT_TRUE(fresh->entityName().isEmpty());
    EXPECT_EQ(fresh->view()->window(), main->window());

    auto space = main->GetSelectedDatabase();
    ASSERT_TRUE(space);
    space->sharedConnection()->queryString("CREATE VIEW RICH AS SELECT ENAME FROM EMP WHERE SAL > 3000");
    space->GetViews();
    auto rich =
        std::dynamic_pointer_cast<TAdmView>(std::static_pointer_cast<TAdmSchema>(space)->findView("RICH"));
    ASSERT_TRUE(rich);
    main->DesignView(nullptr, rich);
    main->DesignView(nullptr, rich);
    const QList<ViewDesign *> designers = openTabs<ViewDesign>();
    ASSERT_EQ(designers.size(), 2);
    EXPECT_EQ(designers.last()->entityName(), "RICH");
    EXPECT_EQ(designers.last()->sqlString(), "SELECT ENAME FROM EMP WHERE SAL > 3000");
}

} // namespace

namespace {

QString firstCell(KRVSQLDatasetView *view)
{
    if (!view || !view->datasetViewObject())
        return QString();
    QAbstractItemModel *model = GridModel(view->datasetViewObject());
    return model->rowCount() > 0 ? model->index(0, 0).data().toString() : QString();
}

TEST_F(QueryTabInMainWindow, TheWindowAnswersWhileAStatementRunsForThreeSeconds)
{
    slowStatements(3000);
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    tab->setSQLEditorString("select 'SLOW_ONE' from dual");
    QElapsedTimer clock;
    clock.start();
    EventLoopProbe probe;
    tab->action_run(2000);
    EXPECT_TRUE(tab->isRunningSQL());
    EXPECT_TRUE(tab->stopButton()->isEnabled()) << "a running statement can be stopped";
    QTest::qWait(1000); // the picture a second into the three-second run
    saveScreenshot(main->window(), "querytab-slow-statement");
    waitWhileRunning(tab);
    probe.stop();
    EXPECT_GE(clock.elapsed(), 2900) << "the statement took its time on the server";
    // A loop held by the statement would answer one call in its three seconds.
    EXPECT_GT(probe.answers(), 50);
    RecordProperty("longest_stall_ms", std::to_string(probe.longestGap()));
    RecordProperty("longest_queued_wait_ms", std::to_string(probe.longestAnswer()));
    EXPECT_EQ(firstCell(tab->currentResultDatasetView()), "SLOW_ONE");
    EXPECT_EQ(server->setFaults({}), 1);
}

// A new user's editor paints keywords, strings, numbers and comments in their colours as the text is
// shown, with no run and no other command first.
// Keys of a fresh query tab as a user presses them in its editor: Ctrl+L is the View menu's Query Log
// (the text keeps its lines), and after the find bar's Done, F3 finds the next match in the text.
TEST_F(QueryTabInMainWindow, EditorKeysReachTheMenusAndTheFindBarHandsThemBack)
{
    QueryView *tab = newQueryWithTheKeyboardInItsText();
    ASSERT_TRUE(tab);
    QWidget *window = main->window();
    KRVQueryEditor *editor = tab->editor();
    KorvaneScintillaView *text = editor->scintillaView();

    const QString lines = "select 1 from dual;\nselect 2 from dual;";
    editor->setString(lines);
    editor->setSelectedRange(KorvaneRange{0, 0});
    const auto queryLog = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::any_of(all.cbegin(), all.cend(),
                           [](QWidget *w) { return w->objectName() == "queryLogViewer" && w->isVisible(); });
    };
    QTest::keyClick(text, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(RunEventsUntil(queryLog, 5000)) << "Ctrl+L opens the Query Log";
    EXPECT_EQ(editor->string().toStdString(), lines.toStdString()) << "and cuts no line of the text";
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "queryLogViewer")
            w->close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    text->setFocus();
    ASSERT_TRUE(RunEventsUntil([&] { return QApplication::focusWidget() == text; }, 5000));

    editor->setString("emp x emp y emp");
    editor->setSelectedRange(KorvaneRange{0, 0});
    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(RunEventsUntil([&] { return QApplication::focusWidget() == editor->findTextView(); }, 5000));
    QTest::keyClicks(editor->findTextView(), "emp");
    QTest::keyClick(editor->findTextView(), Qt::Key_Return);
    EXPECT_EQ(editor->selectedRange(), (KorvaneRange{0, 3}));
    QPushButton *done = nullptr;
    for (QPushButton *button : editor->findBar()->findChildren<QPushButton *>())
        if (button->text() == Localized("done"))
            done = button;
    ASSERT_TRUE(done);
    QTest::mouseClick(done, Qt::LeftButton);
    ASSERT_FALSE(editor->findBar()->isVisible());
    RunEventsUntil([&] { return QApplication::focusWidget() == text; }, 10000);
    EXPECT_EQ(QApplication::focusWidget(), text) << "the keys are the text's again";
    QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(keys, Qt::Key_F3);
    EXPECT_EQ(editor->selectedRange(), (KorvaneRange{6, 3})) << "F3 finds the next match";
    QTest::keyClick(keys, Qt::Key_F3);
    EXPECT_EQ(editor->selectedRange(), (KorvaneRange{12, 3}));
}

// Ctrl+/ pressed in a fresh query tab's text is the Format menu's Toggle Comment, not the text's own
// word-part move; and no other menu key of the window is taken by the text, except the editing keys the
// Edit menu and the text answer alike.
TEST_F(QueryTabInMainWindow, MenuKeysPressedInTheTextReachTheirMenus)
{
    QueryView *tab = newQueryWithTheKeyboardInItsText();
    ASSERT_TRUE(tab);
    QWidget *window = main->window();
    KRVQueryEditor *editor = tab->editor();
    KorvaneScintillaView *text = editor->scintillaView();

    editor->setString("select 1 from dual;\nselect 2 from dual;\nselect 3 from dual;");
    const long secondLine = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
    const long thirdLineEnd = text->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 2UL);
    text->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(secondLine + 3),
                        thirdLineEnd);
    // Pressed twice on the same lines, the key comments them and takes the comments away again.
    const char *const afterEachPress[] = {
        "select 1 from dual;\n-- select 2 from dual;\n-- select 3 from dual;",
        "select 1 from dual;\nselect 2 from dual;\nselect 3 from dual;",
    };
    for (const char *after : afterEachPress) {
        QTest::keyClick(text, Qt::Key_Slash, Qt::ControlModifier);
        EXPECT_EQ(editor->string().toStdString(), std::string(after)) << "Ctrl+/ toggles the comments";
    }

    // The Edit menu and the text do the same for these.
    const QList<QKeySequence> sameInBoth = {QKeySequence::Undo,
                                            QKeySequence::Redo,
                                            QKeySequence::Cut,
                                            QKeySequence::Copy,
                                            QKeySequence::Paste,
                                            QKeySequence::SelectAll,
                                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    QStringList taken;
    for (QAction *item : window->findChildren<QAction *>()) {
        for (const QKeySequence &keys : item->shortcuts()) {
            if (keys.isEmpty() || sameInBoth.contains(keys))
                continue;
            const QKeyCombination key = keys[0];
            QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
            probe.ignore();
            QCoreApplication::sendEvent(text, &probe);
            // The text claims the key for a command of its own instead of the menu's.
            if (probe.isAccepted() && text->standardCommands()->boundTo(key.toCombined()))
                taken << item->text() + " " + keys.toString();
        }
    }
    EXPECT_TRUE(taken.isEmpty()) << taken.join(", ").toStdString();
}

// The Edit menu of a fresh query tab, as it opens from the menu bar, offers only what the text can do:
// Cut and Copy with a selection, Undo and Redo with a step to take.
TEST_F(QueryTabInMainWindow, TheEditMenuOffersOnlyWhatTheTextCanDo)
{
    QueryView *tab = newQueryWithTheKeyboardInItsText();
    ASSERT_TRUE(tab);
    KorvaneScintillaView *text = tab->editor()->scintillaView();
    QMenu *edit = nullptr;
    for (QAction *entry : main->mainMenuBar()->items())
        if (QMenu *menu = main->mainMenuBar()->menuOf(entry))
            for (QAction *item : menu->actions())
                if (item->text() == Localized("undo"))
                    edit = menu;
    ASSERT_TRUE(edit) << "the bar's Edit menu";
    const char *const keys[] = {"undo", "redo", "cut", "copy", "paste"};
    // The items' states while the menu is open, in the order of keys.
    const auto opened = [&] {
        edit->popup(main->window()->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(RunEventsUntil([&] { return edit->isVisible(); }, 5000));
        std::string states;
        for (const char *key : keys)
            for (QAction *item : edit->actions())
                if (item->text() == Localized(key))
                    states += std::string(key) + (item->isEnabled() ? "+ " : "- ");
        edit->hide();
        text->setFocus();
        RunEventsUntil([&] { return QApplication::focusWidget() == text; }, 5000);
        return states;
    };
    // The text answers that it takes a paste whenever it can be written to.
    const struct
    {
        const char *what;
        std::function<void()> step;
        std::string states;
    } steps[] = {
        {"a fresh tab", [] {}, "undo- redo- cut- copy- paste+ "},
        {"a typed text selected and deleted",
         [&] {
             QTest::keyClicks(text, "select 1");
             QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_Delete);
             EXPECT_TRUE(tab->editor()->string().isEmpty());
         },
         "undo+ redo- cut- copy- paste+ "},
        {"the deletion undone, its text selected",
         [&] {
             QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
         },
         "undo+ redo+ cut+ copy+ paste+ "},
    };
    for (const auto &s : steps) {
        s.step();
        EXPECT_EQ(opened(), s.states) << s.what;
    }
}

// Ctrl+N is the File menu's New wherever the keyboard is in the main window while a query tab is in
// front: after a click on the bottom bar's New, in the front tab's text, in the connection tree.
TEST_F(QueryTabInMainWindow, CtrlNOpensANewQueryWhereverTheKeyboardIsInTheWindow)
{
    QueryView *first = newQueryWithTheKeyboardInItsText();
    ASSERT_TRUE(first);
    auto *newButton = first->bottomBarView()->findChild<QToolButton *>("new");
    ASSERT_TRUE(newButton && newButton->isVisible());
    QTest::mouseClick(newButton, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([] { return openTabs().size() == 2; }, 5000)) << "the bottom bar's New";
    const struct
    {
        const char *where;
        std::function<void()> focus;
    } places[] = {
        {"where the bottom bar's click left it", [] {}},
        {"in the front tab's text",
         [] {
             QueryView *front = nullptr;
             for (QueryView *tab : openTabs())
                 if (tab->view()->isVisible())
                     front = tab;
             ASSERT_TRUE(front);
             front->editor()->scintillaView()->setFocus();
         }},
        {"on the front tab's bottom bar",
         [] {
             for (QueryView *tab : openTabs())
                 if (tab->view()->isVisible())
                     tab->bottomBarView()->findChild<QToolButton *>("save")->setFocus();
         }},
        {"in the connection tree", [&] { main->connectionTree()->setFocus(); }},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        place.focus();
        QCoreApplication::processEvents();
        const qsizetype before = openTabs().size();
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : main->window();
        EXPECT_EQ(keys->window(), main->window());
        QTest::keyClick(keys, Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(RunEventsUntil([&] { return openTabs().size() == before + 1; }, 5000))
            << "Ctrl+N with the keyboard on " << keys->metaObject()->className();
    }
}

// Right after the recovery reopened saved queries, the bottom bar's New opens its new query in front of
// the object list, in the main window.
TEST_F(QueryTabInMainWindow, NewFromARecoveredQuerysBottomBarComesToTheFront)
{
    QString folder;
    QMap<QString, QVariantMap> left;
    for (const char *name : {"mon", "tue"}) {
        const std::shared_ptr<TAdmQuery> query = savedQuery(name, "select ENAME from EMP", &folder);
        ASSERT_TRUE(query);
        main->DesignQuery(nullptr, query);
        QueryView *tab = nullptr;
        for (QueryView *open : openTabs())
            if (open->query()->name() == name)
                tab = open;
        ASSERT_TRUE(tab);
        waitWhileRunning(tab);
        tab->setSQLEditorString(QString("select '%1' from dual").arg(name));
        tab->setSqlEdited(true);
        AutosaveController::defaultController()->autosaveAll();
        const QString path = AutosaveController::defaultController()->autosaveObjectOf(tab)->autosavePath();
        left.insert(path, GetUserDefaultValue(0, "autosave").toMap().value(path).toMap());
    }
    // What a killed run leaves: the recovery files and their entries, no tab.
    for (QueryView *tab : openTabs()) {
        tab->setSqlEdited(false);
        itemOfTab(tab)->tabView()->tabControl()->closeTab(itemOfTab(tab));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(openTabs().isEmpty());
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        AddAutosaveItem(it.key(), it.value());
        QFile file(it.key());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select 'recovered' from dual");
    }
    // As at a start: the connection closed, the object list in front.
    main->CloseConnection(main->GetSelectedServer().get());
    QCoreApplication::processEvents();
    PasswordPromptAnswer answer(QString("tiger"));
    QTimer::singleShot(50, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == "AutosaveRecovery" && top->isVisible())
                top->findChild<QPushButton *>("OKButton")->click();
    });
    OfferAutosaveRecovery(); // as the main window does when the program has started
    ASSERT_TRUE(RunEventsUntil([] { return openTabs().size() == 2; }, 10000)) << "both recovered";
    QueryView *front = nullptr;
    for (QueryView *tab : openTabs())
        if (tab->view()->isVisible())
            front = tab;
    ASSERT_TRUE(front) << "a recovered query in front";
    QToolButton *newButton = front->bottomBarView()->findChild<QToolButton *>("new");
    ASSERT_TRUE(newButton && newButton->isVisible());
    QTest::mouseClick(newButton, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([] { return openTabs().size() == 3; }, 5000));
    QueryView *fresh = nullptr;
    for (QueryView *tab : openTabs())
        if (tab->query()->name().isEmpty())
            fresh = tab;
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->view()->window(), main->window());
    EXPECT_TRUE(RunEventsUntil([&] { return fresh->view()->isVisible(); }, 5000)) << "the new query in front";
    for (QueryView *tab : openTabs())
        tab->setSqlEdited(false);
    for (const char *name : {"mon", "tue"})
        QFile::remove(folder + "/" + name + ".sql");
}

TEST_F(QueryTabInMainWindow, ANewUsersEditorPaintsTheSyntaxColours)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    const QByteArray text = "select 'abc', 42 from dual -- a comment";
    QTest::keyClicks(tab->editor()->scintillaView(), QString::fromLatin1(text));
    ASSERT_EQ(tab->sqlString(), QString::fromLatin1(text));
    main->window()->grab(); // paints: the text is styled as it is drawn
    auto *view = tab->editor()->scintillaView();
    const QVariantMap none;
    const struct
    {
        const char *word;
        QColor colour;
    } cases[] = {
        {"select", Preferences::getSyntaxKeywordColor(none)},
        {"'abc'", Preferences::getSyntaxStringColor(none)},
        {"42", Preferences::getSyntaxNumberColor(none)},
        {"-- a comment", Preferences::getSyntaxCommentColor(none)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        const long at = text.indexOf(c.word);
        const long style = view->getGeneralProperty(QsciScintillaBase::SCI_GETSTYLEAT, at);
        const long bgr = view->getGeneralProperty(QsciScintillaBase::SCI_STYLEGETFORE, style);
        EXPECT_EQ(QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff).name(), c.colour.name());
    }
    saveScreenshot(main->window(), "querytab-syntax-colours");
}

// Run on a script of three program units ended by "/" lines, the middle one holding alternative-quote
// strings with quotes inside (an odd number of them in the last, which a plain string's rule would leave
// open to the end of the script): three statements run, and the editor paints each q-quote as a string.
TEST_F(QueryTabInMainWindow, RunOnUnitsWithAlternativeQuotesRunsThreeStatements)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    const QByteArray script = "CREATE OR REPLACE PROCEDURE p1 IS\nBEGIN\n  NULL;\nEND;\n/\n"
                              "CREATE OR REPLACE FUNCTION f2(x NUMBER) RETURN VARCHAR2 IS\nBEGIN\n"
                              "  RETURN q'[ o.owner = ']'||TO_CHAR(x)||q'[' ]'||q'{it's}';\nEND;\n/\n"
                              "CREATE OR REPLACE PROCEDURE p3 IS\nBEGIN\n  NULL;\nEND;\n/\n";
    tab->setSQLEditorString(QString::fromLatin1(script));
    tab->runButton()->click();
    waitWhileRunning(tab);
    EXPECT_TRUE(takeAlerts().isEmpty());
    const QList<QVariantMap> &messages = tab->messageArray();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[1].value("query").toString().endsWith("q'{it's}';\nEND;"))
        << messages[1].value("query").toString().toStdString();
    EXPECT_TRUE(messages[2].value("query").toString().contains("PROCEDURE p3"));
    EXPECT_TRUE(tab->totalTimeText().startsWith("3 queries executed")) << tab->totalTimeText().toStdString();

    main->window()->grab(); // paints: the text is styled as it is drawn
    auto *view = tab->editor()->scintillaView();
    const QVariantMap none;
    const QString stringColour = Preferences::getSyntaxStringColor(none).name();
    auto colourAt = [&](long at) {
        const long style = view->getGeneralProperty(QsciScintillaBase::SCI_GETSTYLEAT, at);
        const long bgr = view->getGeneralProperty(QsciScintillaBase::SCI_STYLEGETFORE, style);
        return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff).name();
    };
    const struct
    {
        const char *text; // the first place of it in the script
        int offset;       // a character inside it
        bool string;
    } cases[] = {
        {"q'[ o.owner", 0, true},  {"q'[ o.owner", 6, true},
        {"']'||TO_CHAR", 1, true}, {"TO_CHAR(x)", 0, false},
        {"q'[' ]'", 3, true},      {"q'[' ]'", 6, true},
        {"q'{it's}'", 5, true},    {"q'{it's}'", 8, true},
        {"]'||q'{", 2, false},     {"';\nEND;\n/\nCREATE", 3, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " +" + std::to_string(c.offset));
        const long at = script.indexOf(c.text) + c.offset;
        EXPECT_EQ(colourAt(at) == stringColour, c.string) << colourAt(at).toStdString();
    }
    saveScreenshot(main->window(), "querytab-alternative-quotes");
}

// A Java source is one statement, its Java semicolons inside it, ended by its "/" line: the whole source
// is saved and the statement after it runs on its own.
TEST_F(QueryTabInMainWindow, AJavaSourceRunsWholeAndTheNextStatementAfterIt)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    const QString source = "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS\n"
                           "public class Hello {\n  public static String hi() { return \"hi\"; }\n}\n";
    tab->setSQLEditorString(source + "/\nSELECT ENAME FROM EMP WHERE EMPNO = 7800;\n");
    tab->runButton()->click();
    waitWhileRunning(tab);
    EXPECT_TRUE(takeAlerts().isEmpty());
    QStringList rows;
    for (const QVariantMap &entry : tab->messageArray())
        rows << entry.value("query").toString() + " | " +
                    entry.value("message").toString().section(',', 0, 0);
    ASSERT_EQ(rows.size(), 2) << rows.join("\n").toStdString();
    EXPECT_EQ(rows[0], source.trimmed() + " | OK");
    EXPECT_TRUE(rows[1].startsWith("SELECT ENAME FROM EMP WHERE EMPNO = 7800 | ")) << rows[1].toStdString();

    // The server holds the source to its last line.
    tab->setSQLEditorString(
        "SELECT TEXT FROM USER_SOURCE WHERE TYPE = 'JAVA SOURCE' AND NAME = 'Hello' ORDER BY LINE DESC");
    tab->runButton()->click();
    waitWhileRunning(tab);
    EXPECT_TRUE(takeAlerts().isEmpty());
    EXPECT_EQ(firstCell(tab->currentResultDatasetView()), "}");
}

// Cancel in the parameter prompt runs nothing, and the alert says so: no query was running to be stopped.
TEST_F(QueryTabInMainWindow, CancellingTheParameterPromptSaysNothingWasRun)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    tab->setSQLEditorString("select ENAME from EMP where EMPNO = [$id]");
    QStringList asked;
    WhenModal([&](QWidget *prompt) {
        for (QLabel *label : prompt->findChildren<QLabel *>())
            asked << label->text();
        auto *buttons = prompt->findChild<QDialogButtonBox *>();
        QAbstractButton *cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    tab->runButton()->click();
    waitWhileRunning(tab);
    EXPECT_EQ(asked, QStringList{"id"});
    EXPECT_EQ(takeAlerts().join("\n").toStdString(),
              "stopAlert: Nothing was run: the parameter values were cancelled.");
    EXPECT_TRUE(tab->messageArray().isEmpty());
    EXPECT_FALSE(tab->currentResultDatasetView());
}

TEST_F(QueryTabInMainWindow, ASelectAfterACommentShowsItsRows)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    for (const char *text :
         {"-- the names\nselect ENAME from EMP order by EMPNO", "/* the names */ select ENAME "
                                                                "from EMP order by EMPNO"}) {
        SCOPED_TRACE(text);
        tab->setSQLEditorString(text);
        tab->action_run(2000);
        waitWhileRunning(tab);
        EXPECT_EQ(firstCell(tab->currentResultDatasetView()), "KING");
        EXPECT_TRUE(takeAlerts().isEmpty());
    }
}

// File > Import SQL puts a file's text in the editor's place: unsaved text goes only when the user says
// so, and one undo brings it back.
// Another program deletes the saved query's file and writes it again: two reports of one change, and
// the tab in front asks once; the answer reads the file as it is then.
TEST_F(QueryTabInMainWindow, AFileDeletedAndWrittenAgainOutsideAsksOnce)
{
    auto space = main->GetSelectedDatabase();
    ASSERT_TRUE(space);
    main->GetSelectedServer()->setSavepath(
        SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), "KORVANE_DEMO"));
    const QString folder = TAdmQuery::folderOfHolder(space.get());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/outside.sql";
    const auto write = [&](const QByteArray &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("select ENAME from EMP");
    space->GetQueries();
    const std::shared_ptr<TAdmQuery> query = space->FindQuery("outside");
    ASSERT_TRUE(query);
    main->DesignQuery(nullptr, query);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab && tab->fileMonitor());
    const auto prompts = [&] {
        int shown = 0;
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->objectName() == "modifiedFileAlert")
                ++shown;
        return shown;
    };

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(RunEventsUntil([&] { return prompts() > 0; }, 10000)) << "the deletion is asked about";
    write("select SAL from EMP");
    // The folder's report puts the file back in the watch: both reports are in.
    ASSERT_TRUE(RunEventsUntil([&] { return tab->fileMonitor()->files().contains(path); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts(), 1);
    for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
        if (box->isVisible() && box->objectName() == "modifiedFileAlert")
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized("usemodifiedcopy"))
                    button->click();
    RunEventsUntil([&] { return prompts() == 0; }, 5000);
    EXPECT_EQ(prompts(), 0);
    EXPECT_EQ(tab->sqlString(), "select SAL from EMP");
    QFile::remove(path);
}

TEST_F(QueryTabInMainWindow, ImportAsksBeforeReplacingUnsavedTextAndUndoBringsItBack)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab && tab->fileMenu());
    QAction *import = nullptr;
    for (QAction *entry : tab->fileMenu()->actions())
        if (entry->data().toInt() == 1003)
            import = entry;
    ASSERT_TRUE(import);
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/import.sql";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("select 2 from dual");
    file.close();
    struct Case
    {
        const char *name;
        bool edited;
        const char *answer; // the question's button pressed, or nullptr where no question may come
        QString text;
    };
    const Case cases[] = {
        {"unsaved text kept on Cancel", true, "cancel", "select 1 from dual"},
        {"unsaved text replaced on Replace", true, "replace", "select 2 from dual"},
        {"saved text replaced without a question", false, nullptr, "select 2 from dual"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tab->setSQLEditorString("select 1 from dual");
        tab->setSqlEdited(c.edited);
        int panels = 0;
        tab->openPanelAnswer = [&] {
            ++panels;
            return std::make_optional(std::make_pair(path, kStringEncodingUTF8));
        };
        QString asked;
        QTimer::singleShot(50, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                for (QAbstractButton *button : box->buttons())
                    if (c.answer && button->text() == Localized(c.answer))
                        button->click();
            }
        });
        import->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(asked.isEmpty(), c.answer == nullptr) << asked.toStdString();
        EXPECT_EQ(panels, c.text == "select 2 from dual" ? 1 : 0);
        EXPECT_EQ(tab->sqlString(), c.text);
        if (c.text != "select 1 from dual") {
            tab->editor()->scintillaView()->undo();
            EXPECT_EQ(tab->sqlString(), "select 1 from dual") << "one undo brings the replaced text back";
        }
    }
    tab->openPanelAnswer = nullptr;
}

// Text typed into a new query or view and never saved: the tab's close button asks before dropping it
// unless the user turned the question off; Cancel keeps the tab and its text.
TEST_F(QueryTabInMainWindow, ClosingANewQueryOrViewWithTypedTextAsksUnlessTheQuestionIsOff)
{
    struct Case
    {
        const char *name;
        const char *command; // what opens the tab
        QVariant ask;        // the stored "fAskToSaveNewQueries"; invalid for a new user's preferences
        bool asks;
    };
    const Case cases[] = {
        {"a new query, a new user's preferences", "NewQuery:", QVariant(), true},
        {"a new query, the question turned on", "NewQuery:", QVariant(true), true},
        {"a new query, the question turned off", "NewQuery:", QVariant(false), false},
        {"a new view, a new user's preferences", "NewView:", QVariant(), true},
        {"a new view, the question turned off", "NewView:", QVariant(false), false},
    };
    const auto openedTab = [] { return openTabs<QueryBuildViewBase>().value(0); };
    const auto closeAlert = [&]() -> QMessageBox * {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->objectName() == "closeAlert")
                return box;
        return nullptr;
    };
    const auto press = [&](const char *key) {
        for (QAbstractButton *button : closeAlert()->buttons())
            if (button->text() == Localized(key))
                button->click();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap preferences;
        if (c.ask.isValid())
            preferences.insert("fAskToSaveNewQueries", c.ask);
        SetUserDefaultValue("preferences", preferences);
        ASSERT_TRUE(main->PerformNamedAction(c.command, nullptr));
        ASSERT_TRUE(RunEventsUntil([&] { return openedTab() != nullptr; }, 10000));
        QueryBuildViewBase *tab = openedTab();
        ASSERT_TRUE(tab->entityName().isEmpty());
        KorvaneScintillaView *typing = tab->editor()->scintillaView();
        typing->setFocus();
        QTest::keyClicks(typing, "select ENAME from EMP");
        ASSERT_TRUE(tab->isSqlEdited());
        auto [strip, close] = closeButtonOf(tab);
        ASSERT_TRUE(strip->rect().contains(close));
        QTest::mouseClick(strip, Qt::LeftButton, {}, close);
        RunEventsUntil([&] { return closeAlert() != nullptr || openedTab() == nullptr; }, 5000);
        EXPECT_EQ(closeAlert() != nullptr, c.asks);
        if (!closeAlert()) {
            EXPECT_EQ(openedTab(), nullptr);
            continue;
        }
        press("cancel");
        RunEventsUntil([&] { return closeAlert() == nullptr; }, 5000);
        ASSERT_EQ(openedTab(), tab) << "Cancel keeps the tab";
        EXPECT_EQ(tab->sqlString(), "select ENAME from EMP");
        // Don't Save closes it.
        std::tie(strip, close) = closeButtonOf(tab);
        QTest::mouseClick(strip, Qt::LeftButton, {}, close);
        ASSERT_TRUE(RunEventsUntil([&] { return closeAlert() != nullptr; }, 5000));
        press("donotsave");
        EXPECT_TRUE(RunEventsUntil([&] { return openedTab() == nullptr; }, 5000));
    }
}

// The server's message names what the user typed, markup and all: the error box shows it as it stands.
TEST_F(QueryTabInMainWindow, TheRunsErrorBoxShowsTheServersTextAsPlainText)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    tab->setSQLEditorString(R"(select "<b>NOCOL</b>" from dual)");
    tab->action_run(2000);
    waitWhileRunning(tab);
    QMessageBox *error = nullptr;
    for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
        if (box->isVisible() && box->objectName() == "errorAlert")
            error = box;
    ASSERT_TRUE(error) << takeAlerts().join('|').toStdString()
                       << " first cell: " << firstCell(tab->currentResultDatasetView()).toStdString();
    const QString message = error->informativeText();
    EXPECT_TRUE(message.contains("</b>", Qt::CaseInsensitive)) << message.toStdString();
    QLabel *shown = nullptr;
    for (QLabel *label : error->findChildren<QLabel *>())
        if (label->text() == message)
            shown = label;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    takeAlerts();
}

// What happens to the answer of a stopped run that had not let go of the worker yet.
struct LateAnswerCase
{
    const char *name;
    bool closeTab; // else a newer run starts at once
};

TEST_F(QueryTabInMainWindow, TheLateAnswerOfAStoppedRunIsDropped)
{
    const LateAnswerCase cases[] = {{"a newer run started", false}, {"the tab was closed", true}};
    for (const LateAnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        slowStatements(3000);
        main->NewQuery(nullptr);
        QueryView *tab = openTabs().value(openTabs().size() - 1);
        ASSERT_TRUE(tab);
        int finished = 0;
        const quint64 observer = NotificationCenter::defaultCenter().addObserver(
            QueryBuildViewDidRunQueryNotification, nullptr, [&](const Notification &) { ++finished; });
        tab->setSQLEditorString("select 'SLOW_ONE' from dual");
        tab->action_run(2000);
        QTest::qWait(300); // the stop must come while the statement waits at the server
        ASSERT_TRUE(tab->isRunningSQL());
        // The stop does not wait for the worker: its answer comes after what the user does next.
        tab->stopWaitMilliseconds = 0;
        tab->action_stop();
        ASSERT_FALSE(tab->isRunningSQL());
        QStringList alerts = takeAlerts();
        if (c.closeTab) {
            for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
                if (item->identifier() == tab) {
                    tab->setSqlEdited(false);
                    item->tabView()->tabControl()->closeTab(item);
                }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(1000); // the closed tab's late end, which must report nothing
            EXPECT_FALSE(openTabs().contains(tab));
            EXPECT_EQ(finished, 0) << "the closed tab's run reported an end";
        } else {
            tab->setSQLEditorString("select 'NEWER' from dual");
            tab->action_run(2000);
            waitWhileRunning(tab);
            EXPECT_EQ(finished, 1) << "only the newer run reports its end";
            EXPECT_EQ(firstCell(tab->currentResultDatasetView()), "NEWER");
        }
        alerts << takeAlerts();
        EXPECT_TRUE(alerts.value(0).startsWith("stopAlert")) << alerts.join('|').toStdString();
        for (const QString &alert : alerts)
            EXPECT_TRUE(alert.startsWith("stopAlert")) << alert.toStdString();
        NotificationCenter::defaultCenter().removeObserver(observer);
        server->setFaults({});
    }
}

} // namespace

namespace {

// The files under the folder (hidden ones too) with their last change, but those below the stand-in
// servers' own folders.
QMap<QString, QDateTime> FilesUnder(const QString &folder)
{
    QMap<QString, QDateTime> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QDir(folder).relativeFilePath(path).startsWith("oracle-"))
            files.insert(path, QFileInfo(path).lastModified());
    }
    return files;
}

QByteArray ContentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As a user who may create users.
class SessionSecrets : public QueryTabInMainWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = QueryTabInMainWindow::serverArgs();
        std::replace(args.begin(), args.end(), std::string("scott:tiger"), std::string("scott:tiger:dba"));
        return args;
    }
};

} // namespace

// A whole session as a user has it: the connection's password saved, a CREATE USER with a password
// run from a query tab that autosaves, the tab closed without saving, the settings written. No file
// the program wrote holds either password in the clear (nor in Base64, the settings' form for data),
// none is readable or writable by others, and nothing landed in the file-system root.
TEST_F(SessionSecrets, NoPasswordIsLeftInTheClearAndNoFileIsOpenToOthers)
{
    const QByteArray created = "S3cr3t-Pa55", login = "tiger";
    // The query log as the program opens it at start.
    OpenQueryLog();
    ASSERT_TRUE(g_logQuery);
    const QString home = QString::fromStdString(korvane::test::TestHomePath());
    const QMap<QString, QDateTime> before = FilesUnder(home);
    const QStringList rootBefore = QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const TAdmServerPtr connection = main->GetSelectedServer();
    ASSERT_TRUE(connection && connection->Active());
    ASSERT_EQ(connection->sqlConnection()->address()->password(), QString::fromLatin1(login));
    connection->savepassword = true;
    TAdmServer::saveOneServerToPlist(connection.get());

    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    tab->setSQLEditorString("CREATE USER u IDENTIFIED /* c */ BY \"" + QString::fromLatin1(created) + "\"");
    tab->setSqlEdited(true);
    tab->runButton()->click();
    waitWhileRunning(tab);
    ASSERT_EQ(tab->messageArray().size(), 1);
    EXPECT_FALSE(tab->messageArray()[0].value("message").toString().contains("ORA-"))
        << tab->messageArray()[0].value("message").toString().toStdString();
    {
        auto asScott = connected(address());
        ASSERT_EQ(run(*asScott, "GRANT CREATE SESSION TO U"), 0)
            << asScott->getLastErrorMessage().toStdString();
        auto asNewUser = connected(address("U", QString::fromLatin1(created)));
        EXPECT_TRUE(asNewUser) << "the statement ran with its password";
    }
    // While the tab is open its recovery file holds the text, for the owner alone.
    AutosaveController *autosave = AutosaveController::defaultController();
    autosave->autosaveAll();
    ASSERT_TRUE(autosave->autosaveObjectOf(tab));
    const QString recovery = autosave->autosaveObjectOf(tab)->autosavePath();
    EXPECT_TRUE(ContentsOf(recovery).contains(created));
    EXPECT_EQ(QFileInfo(recovery).permissions() &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              0);
    tab->setSqlEdited(false);
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == tab)
            item->tabView()->tabControl()->closeTab(item);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(recovery)) << "the recovery file goes with the tab";
    SynchronizeSettings();

    const QMap<QString, QDateTime> after = FilesUnder(home);
    int written = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        ++written;
        SCOPED_TRACE(it.key().toStdString());
        const QByteArray bytes = ContentsOf(it.key());
        for (const QByteArray &secret : {created, login}) {
            EXPECT_FALSE(bytes.contains(secret)) << secret.toStdString();
            EXPECT_FALSE(bytes.contains(secret.toBase64())) << secret.toStdString() << " in Base64";
        }
        EXPECT_EQ(QFileInfo(it.key()).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  0)
            << "open to others";
    }
    EXPECT_GE(written, 2) << "at least the settings and the query log";
    EXPECT_TRUE(ContentsOf(DefaultQueryLogPath()).contains("CREATE USER u IDENTIFIED /* c */ BY "))
        << "the statement is in the log, its password masked";
    EXPECT_EQ(QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::System), rootBefore)
        << "nothing new in the file-system root";
}

namespace {

// A result's first cell typed over as a user would: a double click on it, letters, Return; then F2 and
// letters again.
void typeOverTheFirstCell(SQLDatasetView *grid)
{
    QTableView *table = GridTable(grid);
    const QModelIndex first = table->model()->index(0, 1);
    table->scrollTo(first);
    const QPoint at = table->visualRect(first).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    QWidget *typed = QApplication::focusWidget() ? QApplication::focusWidget() : table;
    QTest::keyClicks(typed, "ZZZ");
    QTest::keyClick(typed, Qt::Key_Return);
    QTest::keyClick(table, Qt::Key_F2);
    typed = QApplication::focusWidget() ? QApplication::focusWidget() : table;
    QTest::keyClicks(typed, "QQ");
    QTest::keyClick(typed, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

// Whatever the query analyser makes of a statement (read, refused, or read only in part), the result grid
// of the query tab takes no edit: typing over a cell changes nothing, the add and delete buttons stay off,
// and the table keeps its rows.
TEST_F(QueryTabInMainWindow, AResultTakesNoEditWhateverTheAnalyserReadsOfItsStatement)
{
    struct Case
    {
        const char *why, *statement;
    } cases[] = {
        {"a query the analyser reads", "SELECT EMPNO, ENAME FROM EMP WHERE SAL > 1000"},
        {"a WITH clause, refused", "WITH E AS (SELECT EMPNO, ENAME FROM EMP) SELECT EMPNO, ENAME FROM E"},
        {"an analytic function, refused",
         "SELECT EMPNO, ENAME, ROW_NUMBER() OVER (ORDER BY SAL) RN FROM EMP"},
        {"a set operator, whose last part alone the analyser answers",
         "SELECT EMPNO, ENAME FROM EMP WHERE SAL > 3000 UNION SELECT EMPNO, ENAME FROM EMP WHERE SAL < 1500"},
        {"a derived table", "SELECT X.EMPNO, X.ENAME FROM (SELECT EMPNO, ENAME FROM EMP) X"},
    };
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        tab->setSQLEditorString(c.statement);
        tab->runButton()->click();
        waitWhileRunning(tab);
        ASSERT_TRUE(takeAlerts().isEmpty());
        KRVSQLDatasetView *result = tab->currentResultDatasetView();
        ASSERT_TRUE(result && result->datasetViewObject());
        SQLDatasetView *grid = result->datasetViewObject();
        ASSERT_GT(GridModel(grid)->rowCount(), 0);
        const QString before = GridModel(grid)->index(0, 1).data().toString();
        ASSERT_FALSE(before.isEmpty());

        typeOverTheFirstCell(grid);
        EXPECT_EQ(GridModel(grid)->index(0, 1).data().toString(), before);
        EXPECT_EQ(GridStateOf(grid), kGridBrowse);
        EXPECT_FALSE(GridModel(grid)->flags(GridModel(grid)->index(0, 1)) & Qt::ItemIsEditable);
        for (const char *name : {"add", "delete"}) {
            auto *button = GridContent(grid)->findChild<QAbstractButton *>(name);
            ASSERT_TRUE(button) << name;
            EXPECT_FALSE(button->isEnabled()) << name;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(GridStateOf(grid), kGridBrowse);
        EXPECT_TRUE(takeAlerts().isEmpty());
    }
    // The table kept its rows and names.
    tab->setSQLEditorString("SELECT COUNT(*) FROM EMP WHERE ENAME IN ('KING', 'BLAKE', 'CLARK', 'JONES', "
                            "'SCOTT', 'FORD', 'ALLEN')");
    tab->runButton()->click();
    waitWhileRunning(tab);
    EXPECT_EQ(firstCell(tab->currentResultDatasetView()), "7");
}

namespace {

// A typed query whose read-only result is shown, then Close Connection: the one question asks about the
// query's unsaved text, by the tab's name, never about a record no one edited; Don't Save closes the tab.
TEST_F(QueryTabInMainWindow, CloseConnectionAsksAboutTheQueryTextNotARecord)
{
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    KorvaneScintillaView *typing = tab->editor()->scintillaView();
    typing->setFocus();
    QTest::keyClicks(typing, "SELECT ENAME FROM EMP");
    tab->action_run(2000);
    waitWhileRunning(tab);
    ASSERT_GT(GridRowCount(tab->currentResultDatasetView()->datasetViewObject()), 0) << "the result shows";
    ASSERT_TRUE(tab->isSqlEdited());
    const QString title = tab->untitledName();

    QStringList asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible()) {
                asked << box->objectName() + ": " + box->informativeText();
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == Localized("donotsave"))
                        button->click();
                box->done(0);
            }
    });
    answer.start(10);
    const QPointer<QueryView> alive(tab);
    main->resources()->performAction("CloseConnection:", nullptr); // as the menu item sends it
    EXPECT_TRUE(RunEventsUntil([&] { return !alive; }, 10000)) << "Don't Save closes the tab";
    answer.stop();
    EXPECT_EQ(asked.join('|').toStdString(),
              ("closeAlert: " + LocalizedWithArguments("wanttosavetext", {title})).toStdString());
    EXPECT_FALSE(asked.join('|').contains(Localized("wanttosave")));
}

} // namespace

// A block's output is read from the buffer after its run: the log keeps the block once, and the reads of
// the buffer the program makes after it (one per line and one to find the end) stay out.
TEST_F(QueryTabInMainWindow, TheOutputBufferReadsStayOutOfTheQueryLog)
{
    OpenQueryLog();
    ASSERT_TRUE(g_logQuery);
    main->NewQuery(nullptr);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    const QString block = "BEGIN DBMS_OUTPUT.PUT_LINE('one'); DBMS_OUTPUT.PUT_LINE('two'); END;";
    tab->setSQLEditorString(block);
    tab->runButton()->click();
    waitWhileRunning(tab);
    EXPECT_TRUE(takeAlerts().isEmpty());
    EXPECT_EQ(tab->dbmsOutputText().trimmed(), "one\ntwo");
    CloseQueryLog();
    const QString logged = QString::fromUtf8(ContentsOf(DefaultQueryLogPath()));
    OpenQueryLog();
    EXPECT_EQ(logged.count("DBMS_OUTPUT.PUT_LINE('one')"), 1) << logged.toStdString();
    EXPECT_FALSE(logged.contains("DBMS_OUTPUT.GET_LINE")) << logged.toStdString();
}

namespace {

// A ".sql" file handed to the program asks through the real dialog, with the guard on: the connection
// chosen with the keyboard connects its private copy and lists the schemas off the GUI thread, the
// dialog saying that it waits; a listed schema typed enables OK, and OK opens the file's tab.
TEST_F(QueryTabInMainWindow, AHandedFileOpensThroughTheRealDialog)
{
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/handed.sql";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select ename from emp");
    }
    int step = 0, ticks = 0;
    bool waitShown = false, okWhileWaiting = true;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<OpenSQLWindow *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // A bounded wait: a dialog that never gets there is cancelled, and the steps below tell.
        if (++ticks > 3000)
            dialog->CloseButton();
        else if (step == 0) {
            step = 1;
            QTest::keyClick(dialog->popConnection, Qt::Key_Down);
            // The schemas come back later, through the event loop.
            waitShown = dialog->lblWaiting->isVisible();
            okWhileWaiting = dialog->OKButton->isEnabled();
        } else if (step == 1 && dialog->comboDatabase->count() > 0) {
            step = 2;
            EXPECT_FALSE(dialog->lblWaiting->isVisible());
            QTest::keyClicks(dialog->comboDatabase->lineEdit(), "SCOTT");
        } else if (step == 2 && dialog->OKButton->isEnabled()) {
            step = 3;
            QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        }
    });
    user.start(20);
    ASSERT_TRUE(main->openFile(path));
    user.stop();
    EXPECT_EQ(step, 3);
    EXPECT_TRUE(waitShown) << "the dialog did not show that it waits";
    EXPECT_FALSE(okWhileWaiting);
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->sqlString(), "select ename from emp");
}

// A ".sql" file handed twice, each time from an event as a second start's message comes, through the
// real dialog with the guard on. The first time OK opens its tab; the second time the same connection is
// chosen again while the server holds its schema listing, and the dialog is cancelled: the private
// session ends on its worker after the listing, the GUI thread waiting for neither, and it is let go
// once it ended.
TEST_F(QueryTabInMainWindow, AFileHandedTwiceEndsThePrivateSessionsOffTheGuiThread)
{
    const GuiThreadWatched watched;
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/twice.sql";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select ename from emp");
    }
    const char *listing = "ISCURRENTUSER FROM SYS.ALL_USERS";
    enum class Ending { Ok, CancelWhileListingHeld };
    std::weak_ptr<SQLConnectionBase> session;
    int step = 0, ticks = 0;
    Ending ending = Ending::Ok;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<OpenSQLWindow *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QPushButton *cancel = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == Localized("cancel"))
                cancel = button;
        // A bounded wait: a dialog that never gets there is cancelled, and the steps below tell.
        if (++ticks > 3000) {
            dialog->CloseButton();
        } else if (step == 0) {
            step = 1;
            QTest::keyClick(dialog->popConnection, Qt::Key_Down);
        } else if (step == 1 && dialog->comboDatabase->count() > 0 && dialog->privateServer()) {
            session = dialog->privateServer()->sqlConnection();
            if (ending == Ending::Ok) {
                step = 2;
                QTest::keyClicks(dialog->comboDatabase->lineEdit(), "SCOTT");
                return;
            }
            step = 3;
            SlowStatements(*server, listing, 30000);
            // The same connection chosen again from the open list: its schemas are read anew.
            dialog->popConnection->showPopup();
            QTest::keyClick(dialog->popConnection->view(), Qt::Key_Return);
        } else if (step == 2 && dialog->OKButton->isEnabled()) {
            step = 4;
            QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        } else if (step == 3 && SlowStatements(*server, listing, 30000) > 0) {
            step = 4;
            ASSERT_TRUE(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    for (const Ending round : {Ending::Ok, Ending::CancelWhileListingHeld}) {
        SCOPED_TRACE(round == Ending::Ok ? "OK" : "cancelled while the listing is held");
        ending = round;
        step = ticks = 0;
        bool returned = false, sessionOpenOnReturn = false;
        user.start(20);
        QTimer::singleShot(0, [&] {
            main->openFile(path);
            // Its end waits behind the held listing on the worker, not on this thread.
            const std::shared_ptr<SQLConnectionBase> open = session.lock();
            sessionOpenOnReturn = open && open->isConnected();
            returned = true;
        });
        ASSERT_TRUE(RunEventsUntil([&] { return returned; }, 300000));
        user.stop();
        EXPECT_EQ(step, 4);
        if (round == Ending::CancelWhileListingHeld) {
            EXPECT_TRUE(sessionOpenOnReturn) << "the dialog waited for the server on the GUI thread";
            SlowStatements(*server, "", 0);
        }
        EXPECT_TRUE(RunEventsUntil([&] { return session.expired(); }, 60000)) << "the private session kept";
    }
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->sqlString(), "select ename from emp");
}

// A ".sql" file handed to the program, opened through the program's own question (its connection,
// schema and encoding chosen there): Ctrl+S writes the typed text back into that file, in the encoding
// it was opened in, and makes no saved query; Save As still asks for a query name. Text typed and not
// saved is asked about when the tab closes, as a saved query's is.
TEST_F(QueryTabInMainWindow, CtrlSWritesAHandedFileBackInItsEncoding)
{
    auto space = main->GetSelectedDatabase();
    ASSERT_TRUE(space);
    main->GetSelectedServer()->setSavepath(
        SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), "KORVANE_DEMO"));
    const QString queries = TAdmQuery::folderOfHolder(space.get());
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/t1.sql";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select 'caf\xe9' from dual");
    }
    // The question's answer: this connection, SCOTT, Latin-1 (the real dialog has tests of its own).
    struct Answer : SqlFileDialog
    {
        std::shared_ptr<TAdmServer> server;
        std::optional<SqlFileTarget> run() override
        {
            return SqlFileTarget{server, "SCOTT", QString(), kStringEncodingISOLatin1};
        }
    };
    SetSqlFileDialogFactory([server = main->GetSelectedServer()] {
        auto answer = std::make_unique<Answer>();
        answer->server = server;
        return answer;
    });
    const auto dialogBack = qScopeGuard([] { InstallOpenSQLFileDialog(); });
    ASSERT_TRUE(main->openFile(path));
    QueryView *tab = openTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->sqlString(), QString::fromUtf8("select 'caf\u00e9' from dual"));
    main->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->window()));
    KorvaneScintillaView *text = tab->editor()->scintillaView();
    text->setFocus();
    ASSERT_TRUE(RunEventsUntil([&] { return QApplication::focusWidget() == text; }, 5000));
    text->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(text, " x");
    ASSERT_TRUE(tab->isSqlEdited());
    int namesAsked = 0;
    tab->saveNameAnswer = [&]() -> std::optional<QString> {
        ++namesAsked;
        return std::nullopt;
    };

    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(namesAsked, 0) << "Save asked for a query name";
    EXPECT_FALSE(tab->isSqlEdited());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("select 'caf\xe9' from dual x")) << "written back in Latin-1";
    space->GetQueries();
    EXPECT_TRUE(space->queries().empty()) << "a saved query was made";
    EXPECT_TRUE(QDir(queries).entryList(QDir::Files).isEmpty()) << queries.toStdString();

    // Save As makes a saved query: it asks for the name.
    QTest::keyClicks(text, "y");
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(namesAsked, 1);
    EXPECT_TRUE(tab->isSqlEdited()) << "the name was not given: the text stays unsaved";

    // A character Latin-1 cannot hold writes nothing and the text stays unsaved.
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QString::fromUtf8("\u20ac"), Qt::NoModifier);
    const auto refusal = [&] {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->informativeText() == Localized("querytextnotinfileencoding"))
                return box;
        return static_cast<QMessageBox *>(nullptr);
    };
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(RunEventsUntil([&] { return refusal() != nullptr; }, 5000));
    if (QMessageBox *box = refusal())
        box->close();
    EXPECT_TRUE(tab->isSqlEdited());
    file.seek(0);
    EXPECT_EQ(file.readAll(), QByteArray("select 'caf\xe9' from dual x"));
    tab->saveNameAnswer = nullptr;

    // Unsaved text of the handed file is asked about when its tab closes.
    KRVTabViewItem *item = itemOfTab(tab);
    ASSERT_TRUE(item);
    TBXTabBarControl *strip = item->tabView()->tabControl()->tabBar();
    QPoint close(-1, -1);
    for (TBXTabCell *cell : strip->cells())
        if (cell->representedObject() == item)
            close = strip->style()->closeButtonRectForTabCell(*cell).center().toPoint();
    ASSERT_TRUE(strip->rect().contains(close));
    QTest::mouseClick(strip, Qt::LeftButton, {}, close);
    const auto closeAlert = [&]() -> QMessageBox * {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->objectName() == "closeAlert")
                return box;
        return nullptr;
    };
    ASSERT_TRUE(RunEventsUntil([&] { return closeAlert() != nullptr; }, 5000)) << "closed without a question";
    for (QAbstractButton *button : closeAlert()->buttons())
        if (button->text() == Localized("cancel"))
            button->click();
    RunEventsUntil([&] { return closeAlert() == nullptr; }, 5000);
    EXPECT_EQ(openTab(), tab);
}

} // namespace

namespace {

// Format > Beautify SQL With... opens the options window on the tab's window; closing the tab with its close
// box (Don't Save) takes the editor away: the options window goes with it, and nothing formats a gone editor.
TEST_F(QueryTabInMainWindow, TheFormatOptionsWindowClosesWithItsQueryTab)
{
    SetUserDefaultValue("preferences", QVariantMap()); // a new user's: closing asks
    QueryView *tab = newQueryWithTheKeyboardInItsText();
    ASSERT_TRUE(tab);
    QTest::keyClicks(tab->editor()->scintillaView(), "select ename from emp");
    QMenu *format = MenuOfBarTitled(main->mainMenuBar(), "format");
    ASSERT_TRUE(format) << "the bar's Format menu";
    emit format->aboutToShow();
    QAction *with = nullptr;
    for (QAction *item : format->actions())
        if (item->text() == Localized("beautifysqlwith") + "...")
            with = item;
    ASSERT_TRUE(with && with->isEnabled());
    with->trigger();
    const auto optionsWindow = [] {
        for (QWidget *each : QApplication::topLevelWidgets())
            if (auto *options = qobject_cast<SQLFormatOption *>(each); options && options->isVisible())
                return options;
        return static_cast<SQLFormatOption *>(nullptr);
    };
    ASSERT_TRUE(RunEventsUntil([&] { return optionsWindow() != nullptr; }, 5000));
    const QPointer<SQLFormatOption> options(optionsWindow());

    QStringList asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->objectName() == "closeAlert")
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == Localized("donotsave")) {
                        asked << box->objectName();
                        button->click();
                    }
    });
    answer.start(10);
    auto [strip, close] = closeButtonOf(tab);
    QTest::mouseClick(strip, Qt::LeftButton, {}, close);
    const QPointer<QueryView> alive(tab);
    ASSERT_TRUE(RunEventsUntil([&] { return !alive; }, 10000)) << "Don't Save closes the tab";
    answer.stop();
    EXPECT_EQ(asked, QStringList{"closeAlert"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The user's next step on a window left open: Format.
    if (options && options->isVisible())
        for (QPushButton *button : options->findChildren<QPushButton *>())
            if (button->text() == SQLFormatOption::tr("Format"))
                QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(RunEventsUntil([&] { return !options || !options->isVisible(); }, 5000))
        << "the options window closes with its tab";
}

} // namespace
