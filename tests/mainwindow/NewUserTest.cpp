// What a new user meets first, in the main window as the program starts it (every hook of the
// program's install list) on the demo connection as the demo set-up saves it: net service name
// KORVANE_DEMO, user demo, no saved password.
// With KORVANE_SCREENSHOT_DIR set, pictures of the window are saved there.

#include "Common/ObjectTypeId.h"
#include "DemoProgramFixture.h"
#include "DesignerLookups.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "app/Preferences.h"
#include "designers/source/PackageBodyDesign.h"
#include "grid/CustomTableView.h"
#include "grid/GridRules.h"
#include "grid/SQLExecuter.h"
#include "grid/TableView.h"
#include "grid/TableViewRules.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/AddressOpener.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "platform/MainBundle.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "program/InstallHooks.h"
#include "query/window/QueryView.h"
#include "standins/StandinClientSession.h"
#include "support/PostedCalls.h"
#include "support/RowMenu.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"
#include "tests/grid/GridLookups.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/PullDownButton.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXTabBarControl.h"

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>

namespace {

class NewUser : public DemoProgramWindow
{
protected:
    // Opens the demo connection from the tree, answering the password prompt; answers the prompt.
    PasswordPromptAnswer *openDemo()
    {
        m_answer = std::make_unique<PasswordPromptAnswer>(QString("demo"));
        main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
        main->OpenConnection(nullptr);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open";
        EXPECT_TRUE(main->GetSelectedServer() && main->GetSelectedServer()->Active());
        return m_answer.get();
    }
    // Selects the demo schema with the object list showing that kind.
    void listKind(int typeId)
    {
        main->setSelectedType(typeId);
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex row = ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), "DEMO");
        ASSERT_TRUE(row.isValid());
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        // Focus moves only in the active window; the list's focus decides which list is selected.
        QApplication::setActiveWindow(main->window());
        main->majoroutlineview()->setFocus();
        QCoreApplication::processEvents();
    }
    // Selects the demo connection with the object list showing that server-level kind.
    void listServerKind(int typeId)
    {
        main->setSelectedType(typeId);
        const QModelIndex row = ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO");
        ASSERT_TRUE(row.isValid());
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        main->majoroutlineview()->setFocus();
        QCoreApplication::processEvents();
    }
    QModelIndex listedRow(const QString &name) const
    {
        QAbstractItemModel *model = main->objectListModel();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                return model->index(r, 0);
        return {};
    }
    void selectListed(const QString &name)
    {
        ColorOutlineView *list = main->majoroutlineview();
        const QModelIndex row = listedRow(name);
        ASSERT_TRUE(row.isValid()) << name.toStdString() << " is not listed";
        list->clearSelection();
        // Not the view's setCurrentIndex: it reads the keyboard's modifiers, which an earlier
        // Ctrl+C may leave pressed.
        list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The visible item of that text on the view's menu for the row, as a right click opens it; the
    // menu is closed again. Null when the menu has no such item.
    static QAction *menuItemAt(QAbstractItemView *view, const QModelIndex &row, const QString &text)
    {
        const QPoint at = view->visualRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
        QMenu *menu = nullptr;
        if (!RunEventsUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); },
                            5000))
            return nullptr;
        QAction *found = nullptr;
        for (QAction *item : menu->actions())
            if (item->isVisible() && item->text() == text)
                found = item;
        menu->close();
        return found;
    }
    QAction *listMenuItem(const QString &name, const QString &text)
    {
        return menuItemAt(main->majoroutlineview(), listedRow(name), text);
    }
    // The item on the connection tree's menu for the top-level row of that name, the row selected.
    QAction *treeMenuItem(const QString &name, const QString &text)
    {
        const QModelIndex row = ChildNamed(main->connectionTreeModel(), {}, name);
        if (!row.isValid())
            return nullptr;
        main->connectionTree()->setCurrentIndex(row);
        return menuItemAt(main->connectionTree(), row, text);
    }
    // Opens the demo's EMP table as Open Table does; the table data tab it brings forward.
    TableView *openEmp()
    {
        openDemo();
        listKind(kTypeIdTable);
        selectListed("EMP");
        main->PerformNamedAction("OpenTable:", nullptr);
        const auto table = [this]() -> TableView * {
            auto *item = dynamic_cast<KRVWindowControllerTabViewItem *>(
                main->mainTabControlView()->tabView()->selectedTabViewItem());
            return item ? qobject_cast<TableView *>(item->windowController()) : nullptr;
        };
        // The rows arrive from the connection's worker; a loaded machine takes its time.
        RunEventsUntil(
            [&] {
                TableView *open = table();
                return open && GridColorTable(open->datasetView()) &&
                       GridColorTable(open->datasetView())->model()->rowCount() > 0 &&
                       !TableWindowGettingResult(open) && !GridBusy(open->datasetView());
            },
            30000);
        RunPostedCalls(); // the grid's queued updates of the load

        return table();
    }
    // The controller of the main window's selected tab.
    QObject *selectedTab() const
    {
        KRVTabViewItem *item = main->mainTabControlView()->tabView()->selectedTabViewItem();
        if (auto *windowItem = dynamic_cast<KRVWindowControllerTabViewItem *>(item))
            return windowItem->windowController();
        return item ? item->identifier() : nullptr;
    }
    void screenshot(const char *name) const { saveScreenshot(main->window(), name); }
    // The Preferences window as File > Preferences opens it.
    ::Preferences *openPreferences() const
    {
        for (QAction *entry : qobject_cast<QMainWindow *>(main->window())->menuBar()->actions())
            if (entry->menu() && entry->text() == Localized("file"))
                for (QAction *item : entry->menu()->actions())
                    if (item->text() == Localized("preferences"))
                        item->trigger();
        ::Preferences *window = nullptr;
        RunEventsUntil([&] { return (window = main->window()->findChild<::Preferences *>()) != nullptr; },
                       5000);
        return window;
    }
    // Opens the Preferences from the File menu and presses its Save button without touching a control.
    void saveThePreferencesUntouched() const
    {
        ::Preferences *preferences = openPreferences();
        ASSERT_TRUE(preferences);
        auto *save = preferences->findChild<QPushButton *>("SaveButton");
        ASSERT_TRUE(save);
        QTest::mouseClick(save, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(main->window()->findChild<::Preferences *>()) << "Save closes the window";
    }

    std::unique_ptr<PasswordPromptAnswer> m_answer;
};

} // namespace

TEST_F(NewUser, ADoubleClickedTableOpenTableAndNewQueryComeToTheFront)
{
    // A new user looks at the preferences once and saves them as they stand.
    main->Preferences(nullptr);
    auto *preferences = main->window()->findChild<::Preferences *>();
    ASSERT_TRUE(preferences);
    preferences->SaveButton();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openDemo();
    listKind(1);
    struct Row
    {
        const char *what;
        std::function<void()> command;
        const char *controllerClass;
    };
    const std::vector<Row> rows = {
        {"double-click",
         [&] {
             const QModelIndex row = listedRow("EMP");
             ColorOutlineView *list = main->majoroutlineview();
             const QPoint at = list->visualRect(row).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         "TableView"},
        {"open-table",
         [&] {
             selectListed("DEPT");
             main->PerformNamedAction("OpenTable:", nullptr);
         },
         "TableView"},
        {"new-query", [&] { main->NewQuery(nullptr); }, "QueryView"},
    };
    for (const Row &row : rows) {
        main->mainTabControlView()->selectMainTab();
        listKind(1);
        const int before = int(TabControlViewManager::sharedInstance()->allTabs().size());
        row.command();
        RunEventsUntil([&] { return TabControlViewManager::sharedInstance()->allTabs().size() > before; },
                       20000);
        EXPECT_EQ(TabControlViewManager::sharedInstance()->allTabs().size(), before + 1) << row.what;
        QObject *selected = selectedTab();
        EXPECT_TRUE(selected && selected->inherits(row.controllerClass))
            << row.what << ": " << (selected ? selected->metaObject()->className() : "no tab");
        screenshot((std::string("newuser-front-") + row.what).c_str());
    }
}

// A table tab opened from the list goes back to the list when it closes, not to its neighbour.
TEST_F(NewUser, ClosingATableTabOpenedFromTheListShowsTheListAgain)
{
    openDemo();
    main->NewQuery(nullptr);
    RunEventsUntil([&] { return selectedTab() && selectedTab()->inherits("QueryView"); }, 20000);
    ASSERT_TRUE(selectedTab() && selectedTab()->inherits("QueryView"));
    main->mainTabControlView()->selectMainTab();
    listKind(kTypeIdTable);
    selectListed("DEPT");
    main->PerformNamedAction("OpenTable:", nullptr);
    RunEventsUntil([&] { return qobject_cast<TableView *>(selectedTab()) != nullptr; }, 20000);
    ASSERT_TRUE(qobject_cast<TableView *>(selectedTab())) << "the table's tab is in front";
    TabControlViewManager::sharedInstance()->closeCurrentTab();
    ASSERT_TRUE(RunEventsUntil([&] { return !qobject_cast<TableView *>(selectedTab()); }, 10000))
        << "the table's tab to close";
    EXPECT_TRUE(main->mainTabControlView()->isKorvaneMainObjectListTab(
        main->mainTabControlView()->tabView()->selectedTabViewItem()))
        << "in front: " << (selectedTab() ? selectedTab()->metaObject()->className() : "no tab");
}

// A table double-clicked again brings its one tab forward; with several instances allowed each double
// click opens its own.
// The add button of a tab window makes the query where that window's table works, whatever the main
// window has selected, and keeps the new tab in that window.
TEST_F(NewUser, TheAddButtonOfATabWindowMakesTheQueryForItsTablesSchema)
{
    TableView *emp = openEmp();
    ASSERT_TRUE(emp);
    KRVTabViewItem *item = main->mainTabControlView()->tabView()->selectedTabViewItem();
    main->mainTabControlView()->controlClickMenuAction(2, item); // "move to a new window"
    ASSERT_TRUE(item->tabView() && item->tabView()->tabControl() != main->mainTabControlView());
    TabControlView *strip = item->tabView()->tabControl();
    listServerKind(kTypeIdServerUser); // the main window now stands on the connection
    ASSERT_FALSE(main->GetSelectedDatabase(false, false));

    strip->addTabButton()->click();
    QCoreApplication::processEvents();
    auto *added = dynamic_cast<KRVViewControllerTabViewItem *>(strip->tabView()->selectedTabViewItem());
    auto *query = added ? qobject_cast<QueryView *>(added->viewController()) : nullptr;
    ASSERT_TRUE(query) << "the new query opens in the tab window";
    auto *holder = dynamic_cast<TAdmSchema *>(query->query()->holder().get());
    ASSERT_TRUE(holder) << "the query works in a schema, not on the connection";
    EXPECT_EQ(holder->name(), "DEMO");
}

TEST_F(NewUser, ATableDoubleClickedTwiceHasOneTabUnlessSeveralAreAllowed)
{
    openDemo();
    const auto doubleClick = [&](const QString &name) {
        main->mainTabControlView()->selectMainTab();
        listKind(kTypeIdTable);
        const QModelIndex row = listedRow(name);
        ASSERT_TRUE(row.isValid());
        ColorOutlineView *list = main->majoroutlineview();
        const QPoint at = list->visualRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        RunEventsUntil([&] { return qobject_cast<TableView *>(selectedTab()) != nullptr; }, 20000);
    };
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "several allowed" : "one tab per table");
        QVariantMap preferences = UserDefaults::standard().value("preferences").toMap();
        preferences.insert("AllowMultipleInstances", several);
        UserDefaults::standard().setValue("preferences", preferences);
        const qsizetype before = TabControlViewManager::sharedInstance()->allTabs().size();
        doubleClick("DEPT");
        auto *first = qobject_cast<TableView *>(selectedTab());
        ASSERT_TRUE(first);
        doubleClick("DEPT");
        auto *second = qobject_cast<TableView *>(selectedTab());
        ASSERT_TRUE(second) << "the table's tab is in front";
        EXPECT_EQ(std::dynamic_pointer_cast<TAdmTable>(second->table())->name(), "DEPT");
        EXPECT_EQ(second == first, !several);
        EXPECT_EQ(TabControlViewManager::sharedInstance()->allTabs().size(), before + (several ? 2 : 1));
        screenshot(several ? "table-twice-two-tabs" : "table-twice-one-tab");
    }
}

TEST_F(NewUser, ThePasswordPromptNamesTheNetService)
{
    const PasswordPromptAnswer *answer = openDemo();
    EXPECT_EQ(answer->asked, 1);
    EXPECT_EQ(answer->label.toStdString(),
              (Localized("enterpasswordfor") + " demo@KORVANE_DEMO:").toStdString());
    EXPECT_EQ(answer->title.toStdString(), "KORVANE_DEMO");
}

// What the window shows of a connection follows an open and a close without another click: the
// connection pane beside the tree and the table list's Add menu, whose items depend on the server's
// version.
TEST_F(NewUser, OpeningAndClosingRedrawTheShownConnectionPaneAndTheAddMenu)
{
    const auto addItems = [this] {
        QStringList titles;
        auto *button =
            qobject_cast<PullDownButton *>(main->mainTab()->bottomBarButtonWithKey("addWithArrow"));
        if (button && button->pullDownMenu())
            for (QAction *item : button->pullDownMenu()->actions())
                titles << item->text();
        return titles;
    };
    main->setSelectedType(kTypeIdTable);
    main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
    main->didSelectConnectionTree();
    EXPECT_FALSE(addItems().contains(Localized("external"))) << "no version known yet";
    main->resources()->mainViewConnectionInformationItem->trigger();
    ASSERT_TRUE(main->connectionInformationPane()->isShown());
    auto *version = main->connectionInformationPane()->view()->findChild<QLabel *>("serverVersionField");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), Localized("notavailable")) << "closed: no banner yet";

    openDemo();
    EXPECT_NE(version->text(), Localized("notavailable")) << "the banner the connect read";
    EXPECT_FALSE(version->text().isEmpty());
    EXPECT_TRUE(addItems().contains(Localized("external"))) << addItems().join(", ").toStdString();

    main->CloseConnection(nullptr); // the connection menu's Close Connection
    ASSERT_FALSE(main->GetSelectedServer()->Active());
    EXPECT_EQ(version->text(), Localized("notavailable")) << "closed again";
    EXPECT_FALSE(addItems().contains(Localized("external")));
}

// A tool bar button the pointer left while a menu held the mouse (Tools > Privilege Manager chosen
// over the Function button) is left marked as under the pointer by the toolkit; the pointer's next
// move in the window, away from the button, draws it plain again.
TEST_F(NewUser, AToolbarButtonLeftUnderAMenuIsPlainAfterThePointerMovesOn)
{
    main->window()->resize(1100, 760);
    main->window()->show();
    QToolBar *bar = main->window()->findChild<QToolBar *>();
    ASSERT_TRUE(bar);
    QToolButton *function = nullptr;
    for (QToolButton *button : bar->findChildren<QToolButton *>())
        if (button->text() == Localized("function"))
            function = button;
    ASSERT_TRUE(function && function->isVisible());
    QWindow *window = main->window()->windowHandle();
    ASSERT_TRUE(window);
    const QPoint onButton = window->mapFromGlobal(function->mapToGlobal(function->rect().center()));
    const auto overList = [&](int x) {
        return window->mapFromGlobal(main->majoroutlineview()->mapToGlobal(QPoint(x, 40)));
    };
    const struct
    {
        const char *what;
        QPoint to;
        bool stillUnder;
    } rows[] = {{"a move on over the list clears it", overList(60), false},
                {"a move onto the button keeps it", onButton, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QTest::mouseMove(window, overList(40)); // the pointer was over the list when the menu closed
        QCoreApplication::processEvents();
        function->setAttribute(Qt::WA_UnderMouse, true); // as the closed menu left the button
        QTest::mouseMove(window, r.to);
        QCoreApplication::processEvents();
        EXPECT_EQ(function->underMouse(), r.stillUnder);
    }
}

// The connection pane under the tree, opened by its button, shows the server's banner whole at the
// tree's width: each value the pane shows fits the room the pane gives it.
TEST_F(NewUser, TheConnectionPaneShowsTheServerBannerWhole)
{
    main->window()->resize(1100, 760);
    main->window()->show();
    // The tree and its bottom bar as the View menu shows them.
    for (QAction *item : {main->resources()->mainShowConnectionTree, main->resources()->mainShowStatusItem})
        if (!item->isChecked())
            item->trigger();
    openDemo();
    auto *toggle = main->window()->findChild<QToolButton *>("toggleConnectionButton");
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(RunEventsUntil([&] { return toggle->isVisible(); }, 5000));
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(main->connectionInformationPane()->isShown());
    QWidget *pane = main->connectionInformationPane()->view();
    auto *version = pane->findChild<QLabel *>("serverVersionField");
    ASSERT_TRUE(version);
    ASSERT_TRUE(RunEventsUntil([&] { return version->isVisible() && version->height() > 0; }, 5000));
    ASSERT_GT(version->fontMetrics().horizontalAdvance(version->text()), pane->width())
        << "the banner is wider than the pane: " << version->text().toStdString();
    for (QLabel *field : pane->findChildren<QLabel *>()) {
        if (!field->objectName().endsWith("Field") || !field->isVisible())
            continue;
        EXPECT_LE(field->minimumSizeHint().width(), field->width()) << field->text().toStdString();
        EXPECT_LE(field->heightForWidth(field->width()), field->height()) << field->text().toStdString();
    }
    screenshot("connection-pane");
}

// Selecting a schema row whose listed kind loads now reloads the tree; the view still holds the
// selected row as it ends the selection (by a click or as the tree's current row), so the rows it
// names must not be freed under it.
TEST_F(NewUser, SelectingASchemaWhoseKindLoadsLeavesNoFreedRowInTheTreeView)
{
    openDemo();
    QAbstractItemModel *tree = main->connectionTreeModel();
    const auto schemaRow = [tree] { return ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), "DEMO"); };
    main->connectionTree()->expand(ChildNamed(tree, {}, "KORVANE_DEMO"));
    int step = 0;
    for (const int kind : {kTypeIdView, kTypeIdTable, kTypeIdSequence, kTypeIdTrigger}) {
        SCOPED_TRACE(kind);
        main->connectionTree()->setCurrentIndex(ChildNamed(tree, {}, "KORVANE_DEMO"));
        QCoreApplication::processEvents();
        main->setSelectedType(kind);
        ASSERT_TRUE(schemaRow().isValid());
        if (step++ % 2 == 0) {
            const QPoint at = main->connectionTree()->visualRect(schemaRow()).center();
            QTest::mouseClick(main->connectionTree()->viewport(), Qt::LeftButton, {}, at);
        } else {
            main->connectionTree()->setCurrentIndex(schemaRow());
        }
        EXPECT_TRUE(main->treeIndexesAreLive());
        QCoreApplication::processEvents();
        EXPECT_TRUE(main->treeIndexesAreLive());
        EXPECT_EQ(main->treeObjectAt(main->connectionTree()->currentIndex()), main->treeObjectAt(schemaRow()))
            << "the schema stays selected after the reload";
    }
}

TEST_F(NewUser, TheUserCommandsOpenTheUserDesigner)
{
    openDemo();
    const std::vector<std::pair<const char *, bool>> rows = {
        {"DesignServerUser:", true},
        {"NewServerUser:", false},
        {"DesignServerUser:", false}, // nothing selected: a new user
    };
    for (const auto &[action, selectsUser] : rows) {
        listServerKind(kTypeIdServerUser);
        QAbstractItemModel *model = main->objectListModel();
        ASSERT_GT(model->rowCount(), 0) << "the demo lists its users";
        main->majoroutlineview()->clearSelection();
        const QString user = model->index(0, 0).data().toString();
        if (selectsUser)
            selectListed(user);
        // As a menu item sends it.
        main->resources()->performAction(action, nullptr);
        RunPostedCalls(); // the command's queued work
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>())
            EXPECT_FALSE(box->isVisible() && box->objectName() == "windowNotAvailable") << action;
        KRVViewController *designer = UserDesignerOf(selectedTab());
        ASSERT_TRUE(designer) << action;
        EXPECT_EQ(designer->tabTitle(), (selectsUser ? user : Localized("untitled")) + " @(KORVANE_DEMO)")
            << action;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NewUser, AMaintenanceItemSaysItRanOrShowsTheServersErrorAndRefreshesTheList)
{
    openDemo();
    listKind(kTypeIdTable);
    main->resources()->mainViewDetailItem->trigger();
    QAbstractItemModel *model = main->objectListModel();
    const auto rowMovement = [&] {
        return model->index(listedRow("EMP").row(), main->listedColumnOf("rowmovement")).data().toString();
    };
    const QString before = rowMovement();
    struct Row
    {
        const char *action;
        const char *titleKey;
        const char *error; // the server's refusal, or none
    };
    const std::vector<Row> rows = {
        {"TableShrinkSpace:", "shrinkspace", "ORA-10636"},
        {"TableEnableRowMovement:", "enablerowmovement", nullptr},
        {"TableShrinkSpace:", "shrinkspace", nullptr},
    };
    for (const Row &row : rows) {
        selectListed("EMP");
        main->setStatusString(QString());
        QStringList errors;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The server's text stands in the scroll view of the error alert.
                auto *alert = qobject_cast<KRVScrollableAlert *>(box);
                errors << box->text() + "\n" +
                              (alert && alert->accessoryTextView() ? alert->accessoryTextView()->toPlainText()
                                                                   : box->informativeText());
                box->done(0);
            }
        });
        poll.start(10);
        // As the maintenance submenu's item sends it.
        QAction item(Localized(row.titleKey));
        main->resources()->performAction(row.action, &item);
        RunEventsUntil([&] { return !errors.isEmpty() || !main->statusString().isEmpty(); }, 20000);
        if (row.error) {
            ASSERT_EQ(errors.size(), 1) << row.action;
            EXPECT_TRUE(errors.first().contains(row.error)) << errors.first().toStdString();
            EXPECT_EQ(main->statusString(), "") << "nothing said to have run";
        } else {
            EXPECT_EQ(errors, QStringList()) << row.action;
            EXPECT_EQ(main->statusString().toStdString(),
                      Localized("maintenancedone").arg(Localized(row.titleKey), "EMP").toStdString());
        }
    }
    EXPECT_NE(rowMovement(), before) << "the list shows the table as the server has it now";
    saveScreenshot(main->window()->window(), "newuser-maintenance");
}

TEST_F(NewUser, TheStatusLineFollowsTheSelectionTheListAndTheKind)
{
    openDemo();
    listKind(kTypeIdTable);
    const QString tables = main->statusString();
    EXPECT_FALSE(tables.isEmpty());
    selectListed("EMP");
    QCoreApplication::processEvents();
    EXPECT_NE(main->statusString(), tables) << "the selection is counted";
    main->GetSelectedServer()->sqlConnection()->queryString("CREATE TABLE DEMO.NEWONE (A NUMBER)");
    main->PerformNamedAction("RefreshTableAndDiagramView:", nullptr);
    QCoreApplication::processEvents();
    const QString refreshed = main->statusString();
    EXPECT_TRUE(refreshed.contains(QString::number(main->objectListModel()->rowCount())))
        << refreshed.toStdString();
    // The Query button switches the kind: the line speaks of queries, not of the tables before.
    main->KindButton("QueryButton:", nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(main->statusString(), refreshed);
    const std::string afterButton = main->statusString().toStdString();
    listKind(kTypeIdQuery);
    EXPECT_EQ(afterButton, main->statusString().toStdString()) << "as when the kind is listed from the tree";
}

TEST_F(NewUser, DetailHeadersShowTheirWholeTitles)
{
    openDemo();
    main->resources()->mainViewDetailItem->trigger();
    listKind(kTypeIdTable);
    for (int kind : {kTypeIdTable, kTypeIdView, kTypeIdProcedure, kTypeIdSequence}) {
        main->ListKind(kind, nullptr);
        QCoreApplication::processEvents();
        QHeaderView *header = main->majoroutlineview()->header();
        for (int i = 0; i < main->objectListModel()->columnCount(); ++i)
            EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i))
                << kind << ": "
                << main->objectListModel()
                       ->headerData(i, Qt::Horizontal, Qt::DisplayRole)
                       .toString()
                       .toStdString();
        screenshot(("newuser-headers-" + std::to_string(kind)).c_str());
    }
}

TEST_F(NewUser, CtrlCAndEditCopyInAGridCopyTheSelectedRow)
{
    TableView *table = openEmp();
    ASSERT_TRUE(table);
    // The SQL bar shows the table's statement, not the paging or the hidden row id around it.
    EXPECT_EQ(GridSQLText(table->datasetView()), "select * from \"DEMO\".\"EMP\"");
    QTableView *grid = GridColorTable(table->datasetView());
    ASSERT_TRUE(grid);
    const std::vector<std::pair<const char *, std::function<void()>>> routes = {
        {"Ctrl+C", [&] { QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier); }},
        // The window's Edit > Copy calls the focused widget's copy slot by name.
        {"Edit > Copy", [&] { EXPECT_TRUE(QMetaObject::invokeMethod(QApplication::focusWidget(), "copy")); }},
    };
    for (const auto &[route, copy] : routes) {
        QApplication::clipboard()->clear();
        grid->clearSelection();
        grid->selectRow(0);
        grid->setFocus();
        QApplication::setActiveWindow(grid->window());
        QCoreApplication::processEvents();
        copy();
        QCoreApplication::processEvents();
        const QString copied = QApplication::clipboard()->text();
        EXPECT_TRUE(copied.contains(grid->model()->index(0, 1).data().toString()) && !copied.isEmpty())
            << route << ": " << copied.toStdString();
    }
}

// Sorted from its header's pull-down, the table's grid shows the statement as a user would write it,
// while the one it sends pages the rows and reads the hidden row id.
TEST_F(NewUser, TheSQLBarShowsTheSortedSelectWithoutThePagingSent)
{
    TableView *table = openEmp();
    ASSERT_TRUE(table);
    QTableView *grid = GridColorTable(table->datasetView());
    ASSERT_TRUE(grid);
    auto *header = qobject_cast<CustomTableHeaderView *>(grid->horizontalHeader());
    ASSERT_TRUE(header);
    int sal = -1;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (grid->model()->headerData(column, Qt::Horizontal).toString() == "SAL")
            sal = column;
    ASSERT_GE(sal, 0);
    grid->scrollTo(grid->model()->index(0, sal));
    QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(sal) + 5, 5));
    ASSERT_TRUE(header->showsSortFor(sal));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->sortFrame(sal).center());
    ASSERT_TRUE(header->sortMenu()->isVisible());
    header->sortMenu()->findChild<QAction *>("sortdesc")->trigger();
    header->sortMenu()->hide();
    EXPECT_TRUE(RunEventsUntil(
        [&] { return !TableWindowGettingResult(table) && !GridBusy(table->datasetView()); }, 20000));
    EXPECT_EQ(GridSQLText(table->datasetView()), "select * from \"DEMO\".\"EMP\" order by \"SAL\" desc");
    const QString sent = table->sqlExecuter()->queryString();
    EXPECT_TRUE(sent.contains("order by \"SAL\" desc") && sent.contains("ROWNUM") && sent.contains("ROWID"))
        << sent.toStdString();
}

// Where a cell's text starts in a picture of the grid: the first column holding a dark pixel.
static int FirstInkColumn(const QImage &picture, const QRect &cell)
{
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (qGray(picture.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST_F(NewUser, NumbersStandRightAndDatesShowWholeAtTheDefaultWidth)
{
    TableView *table = openEmp();
    ASSERT_TRUE(table);
    QTableView *grid = GridColorTable(table->datasetView());
    ASSERT_TRUE(grid && grid->model()->rowCount() > 0);
    grid->clearSelection();
    const auto column = [&](const QString &title) {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    };
    const int empno = column("EMPNO"), ename = column("ENAME"), hiredate = column("HIREDATE");
    ASSERT_TRUE(empno >= 0 && ename >= 0 && hiredate >= 0);
    const QImage picture = grid->viewport()->grab().toImage();
    const struct
    {
        int column;
        bool right;
    } cells[] = {{empno, true}, {ename, false}};
    for (const auto &cell : cells) {
        const QRect rect = grid->visualRect(grid->model()->index(0, cell.column));
        const int ink = FirstInkColumn(picture, rect);
        ASSERT_GE(ink, 0) << cell.column;
        EXPECT_EQ(ink > rect.center().x(), cell.right)
            << grid->model()->index(0, cell.column).data().toString().toStdString();
    }
    const QString date = grid->model()->index(0, hiredate).data().toString();
    ASSERT_FALSE(date.isEmpty());
    EXPECT_GT(grid->horizontalHeader()->sectionSize(hiredate),
              grid->fontMetrics().horizontalAdvance(date) + 4)
        << date.toStdString();
}

TEST_F(NewUser, TheValuePaneTurnsOnAndOffAndTheGridStaysInSight)
{
    main->window()->resize(1100, 760);
    main->window()->show();
    TableView *table = openEmp();
    ASSERT_TRUE(table);
    QTableView *grid = GridColorTable(table->datasetView());
    ASSERT_TRUE(grid);
    RunEventsUntil([&] { return grid->height() > 100; }, 20000); // laid out
    const int before = grid->height();
    ASSERT_GT(before, 100);
    QList<QToolButton *> buttons;
    for (QToolButton *b : main->window()->findChildren<QToolButton *>(QStringLiteral("_editorButton")))
        if (b->isVisible())
            buttons << b;
    ASSERT_FALSE(buttons.isEmpty());
    for (const char *step : {"on", "off", "on", "off"}) {
        buttons.first()->click();
        RunPostedCalls(); // the layout's queued requests
        EXPECT_TRUE(grid->isVisible()) << step;
        EXPECT_GT(grid->height(), 50) << step;
        EXPECT_GT(grid->model()->rowCount(), 0) << step;
    }
    EXPECT_GE(grid->height(), before - 2);
    screenshot("value-pane-off");
}

TEST_F(NewUser, TheFileMenuEndsWithPreferencesAndQuitWhicheverTabIsInFront)
{
    const QString quit = Localized("quitapp").replace("%@", MainWindowUnderTest::applicationName());
    const QString preferences = Localized("preferences");
    const auto check = [&](const char *when) {
        QMenu *file = nullptr;
        for (QAction *entry : qobject_cast<QMainWindow *>(main->window())->menuBar()->actions())
            if (entry->menu() && entry->text() == Localized("file"))
                file = entry->menu();
        ASSERT_TRUE(file) << when;
        QStringList items;
        for (QAction *item : file->actions())
            if (!item->isSeparator())
                items << item->text();
        ASSERT_FALSE(items.isEmpty()) << when;
        EXPECT_EQ(items.last(), quit) << when << ": " << items.join(" | ").toStdString();
        EXPECT_EQ(items.count(preferences), 1) << when << ": " << items.join(" | ").toStdString();
        EXPECT_GT(items.indexOf(preferences), items.indexOf(Localized("close"))) << when;
    };
    check("at the start");
    TableView *table = openEmp();
    ASSERT_TRUE(table);
    check("a table tab in front");
    main->PerformNamedAction("NewQuery:", nullptr);
    RunEventsUntil([&] { return qobject_cast<QueryView *>(selectedTab()) != nullptr; }, 20000);
    ASSERT_TRUE(qobject_cast<QueryView *>(selectedTab()));
    check("a query tab in front");
    main->mainTabControlView()->tabView()->selectTabViewItemAtIndex(0);
    RunPostedCalls(); // the tab switch's queued updates
    listKind(kTypeIdTable);
    selectListed("EMP");
    check("the object list with a table selected");
}

// A table tab in front puts its own File and Edit menus in the bar; the object list takes them back.
TEST_F(NewUser, ATableTabInFrontBringsItsOwnFileAndEditMenus)
{
    const auto barMenu = [&](const QString &title) -> QMenu * {
        for (QAction *entry : qobject_cast<QMainWindow *>(main->window())->menuBar()->actions())
            if (entry->menu() && entry->text() == title)
                return entry->menu();
        return nullptr;
    };
    const QString file = Localized("file");
    const QString edit = Localized("editmenu");
    QMenu *mainFile = barMenu(file);
    ASSERT_TRUE(mainFile && barMenu(edit));
    TableView *table = openEmp();
    ASSERT_TRUE(table);
    bool appendDefaults = true;
    EXPECT_EQ(barMenu(file), table->fileMenu());
    EXPECT_EQ(barMenu(edit), table->editMenu(&appendDefaults));
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        table->fileMenu()->popup(main->window()->mapToGlobal(QPoint(10, 10)));
        QTest::qWait(100); // the menu's painting
        saveScreenshot(table->fileMenu(), "table-tab-file-menu");
        table->fileMenu()->hide();
    }
    main->mainTabControlView()->tabView()->selectTabViewItemAtIndex(0);
    RunPostedCalls(); // the tab switch's queued updates
    EXPECT_EQ(barMenu(file), mainFile);
    EXPECT_NE(barMenu(edit), table->editMenu(&appendDefaults));
}

TEST_F(NewUser, HelpItemsOpenTheirAddressOrSaySoWithTheAddressToCopy)
{
    QList<QUrl> opened;
    bool opens = true;
    const auto saved = AddressOpener();
    AddressOpener() = [&](const QUrl &url) {
        opened << url;
        return opens;
    };
    QStringList said;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (said.isEmpty())
                saveScreenshot(box, "newuser-address-not-opened");
            said << box->informativeText();
            box->done(0);
        }
    });
    poll.start(10);
    const auto item = [&](const QString &title) -> QAction * {
        for (QAction *action : main->resources()->helpMenu()->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    const std::vector<std::pair<const char *, const char *>> rows = {{"feedback", "feedbacklink"},
                                                                     {"customercenter", "customercenterlink"},
                                                                     {"community", "communitylink"}};
    for (const auto &[title, key] : rows) {
        QAction *action = item(Localized(title));
        ASSERT_TRUE(action) << title;
        const QUrl address(Localized(key));
        ASSERT_EQ(address.scheme(), "https") << key;
        for (const bool browser : {true, false}) {
            opens = browser;
            opened.clear();
            said.clear();
            action->trigger();
            RunEventsUntil([&] { return !opened.isEmpty(); }, 20000);
            EXPECT_EQ(opened, QList<QUrl>{address}) << title;
            EXPECT_EQ(said, browser ? QStringList() : QStringList{address.toString()}) << title;
        }
    }
    // The version check opens its page, or says which address it could not open.
    const QString version =
        MainBundle::infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString();
    const QUrl check(VersionCheckAddress(Localized("checkupdateurl"), version));
    ASSERT_EQ(check.scheme(), "https");
    // The item opens the address with a browser, and without one says it with the address to copy.
    const auto opensOrSays = [&](const char *title, const QUrl &address) {
        SCOPED_TRACE(title);
        for (const bool browser : {true, false}) {
            opens = browser;
            opened.clear();
            said.clear();
            item(Localized(title))->trigger();
            RunEventsUntil([&] { return !opened.isEmpty() && (browser || !said.isEmpty()); }, 5000);
            EXPECT_EQ(opened, QList<QUrl>{address});
            EXPECT_EQ(said, browser ? QStringList() : QStringList{address.toString()});
        }
    };
    opensOrSays("checkforupdates", check);
    // Online Documentation opens the selected connection's manual, or says which address it could not open.
    main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
    ASSERT_TRUE(main->GetSelectedServer());
    main->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->window()));
    const QUrl manual(Localized("DEFAULT_ORA"));
    ASSERT_EQ(manual.scheme(), "https");
    opensOrSays("onlinedocumentation", manual);
    // The licence is a file of the bundle and opens as one; when no program opens it, the program shows
    // its text in a window of its own, once however often it is asked.
    const QString license = MainBundle::resourcePath() + "/license.txt";
    ASSERT_TRUE(QFileInfo::exists(license)) << license.toStdString();
    const auto licenseWindows = [] {
        QList<QWidget *> shown;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == "licenseWindow" && window->isVisible())
                shown << window;
        return shown;
    };
    for (const bool viewer : {true, false, false}) {
        opens = viewer;
        opened.clear();
        said.clear();
        item(Localized("licenseagreement"))->trigger();
        RunEventsUntil([&] { return !opened.isEmpty() && (viewer || !licenseWindows().isEmpty()); }, 5000);
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(license)});
        EXPECT_EQ(said, QStringList());
        ASSERT_EQ(licenseWindows().size(), viewer ? 0 : 1);
    }
    QWidget *shownLicense = licenseWindows().value(0);
    EXPECT_EQ(shownLicense->windowTitle(), Localized("licenseagreement"));
    QFile licenseFile(license);
    ASSERT_TRUE(licenseFile.open(QIODevice::ReadOnly));
    auto *licenseText = shownLicense->findChild<QPlainTextEdit *>("licenseText");
    ASSERT_TRUE(licenseText);
    EXPECT_EQ(licenseText->toPlainText(), QString::fromUtf8(licenseFile.readAll()));
    EXPECT_TRUE(licenseText->isReadOnly());
    saveScreenshot(shownLicense, "newuser-license");
    QPointer<QWidget> licenseGone(shownLicense);
    QTest::mouseClick(shownLicense->findChild<QPushButton *>("licenseClose"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(licenseGone.isNull());

    // The About box: its version, the links by name and opening their address, a close button.
    said.clear();
    opened.clear();
    main->showAboutBox(nullptr);
    AboutBox *about = AboutBox::sharedInstance();
    ASSERT_TRUE(about->isShown());
    ASSERT_FALSE(version.isEmpty());
    EXPECT_TRUE(about->panel()->findChild<QLabel *>("versionfield")->text().contains(version));
    auto *youtube = about->panel()->findChild<QPushButton *>("youtubelink");
    ASSERT_TRUE(youtube);
    EXPECT_EQ(youtube->text(), "YouTube");
    QTest::qWait(20); // the about panel's painting
    saveScreenshot(about->panel(), "newuser-about");
    youtube->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(Localized("youtubelink"))});
    about->panel()->findChild<QPushButton *>("aboutClose")->click();
    EXPECT_FALSE(about->isShown());
    EXPECT_FALSE(about->panel()->isVisible());
    AddressOpener() = saved;
}

// With seven tabs open, whichever tab comes to the front, and however often, its Edit menu lists each
// command once; a tab's own command of a default's title stands in for the default.
TEST_F(NewUser, WithSevenTabsOpenTheEditMenuListsEachCommandOnce)
{
    TableView *table = openEmp();
    ASSERT_TRUE(table);
    main->mainTabControlView()->selectMainTab();
    listKind(kTypeIdTable);
    selectListed("DEPT");
    main->PerformNamedAction("OpenTable:", nullptr);
    // The server monitor asks for the default items every time it comes to the front.
    ASSERT_TRUE(OpenServerMonitor());
    for (int i = 0; i < 4; ++i)
        main->NewQuery(nullptr);
    const QList<KRVTabViewItem *> tabs = TabControlViewManager::sharedInstance()->allTabs();
    ASSERT_EQ(tabs.size(), 8) << "the object list and seven tabs";
    const auto editItems = [&] {
        QStringList items;
        for (QAction *entry : qobject_cast<QMainWindow *>(main->window())->menuBar()->actions())
            if (entry->menu() && entry->text() == Localized("editmenu"))
                for (QAction *item : entry->menu()->actions())
                    if (!item->isSeparator())
                        items << item->text();
        return items;
    };
    for (int round = 0; round < 3; ++round) {
        for (KRVTabViewItem *tab : tabs) {
            tab->tabView()->selectTabViewItem(tab);
            QCoreApplication::processEvents();
            const QStringList items = editItems();
            SCOPED_TRACE(QStringLiteral("round %1, %2: %3")
                             .arg(round)
                             .arg(tab->label(), items.join(" | "))
                             .toStdString());
            for (const char *key : {"undo", "redo", "cut", "copy", "paste", "selectall"})
                EXPECT_EQ(items.count(Localized(key)), 1) << key;
            EXPECT_EQ(QSet<QString>(items.begin(), items.end()).size(), items.size());
        }
    }
    if (!qEnvironmentVariableIsEmpty("KORVANE_SCREENSHOT_DIR")) {
        for (KRVTabViewItem *tab : tabs)
            if (tab->identifier() && tab->identifier()->inherits("ServerMonitor"))
                tab->tabView()->selectTabViewItem(tab);
        for (QAction *entry : qobject_cast<QMainWindow *>(main->window())->menuBar()->actions())
            if (entry->menu() && entry->text() == Localized("editmenu")) {
                entry->menu()->popup(main->window()->mapToGlobal(QPoint(60, 20)));
                QTest::qWait(100); // the menu's painting
                saveScreenshot(entry->menu(), "seven-tabs-edit-menu");
                entry->menu()->hide();
            }
    }
}

// The Preferences window's pane buttons read as their panes are called: "Fonts & Colors", whose "&"
// is no mnemonic.
TEST_F(NewUser, ThePreferencesPaneButtonsReadTheirWholeTitles)
{
    main->Preferences(nullptr);
    auto *preferences = main->window()->findChild<::Preferences *>();
    ASSERT_TRUE(preferences);
    auto *bar = preferences->findChild<QToolBar *>();
    ASSERT_TRUE(bar);
    QStringList shown;
    for (QAction *item : bar->actions())
        shown << item->iconText();
    EXPECT_TRUE(shown.contains(Localized("fontsandcolors"))) << shown.join(" | ").toStdString();
    EXPECT_EQ(Localized("fontsandcolors"), "Fonts & Colors");
    preferences->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The General pane's box for several tabs of one object says so (no word of several programs), and
// ticked and saved it is the preference the open actions read.
TEST_F(NewUser, TheSeveralTabsBoxSaysWhatItAllows)
{
    SetUserDefaultValue(QStringLiteral("Preferences_Last_Pane_Defaults_Key"), Localized("general"));
    // Off, whatever a test before this one saved.
    QVariantMap stored = GetPreferencesDictionary();
    stored.remove("AllowMultipleInstances");
    StorePreferencesDictionary(stored);
    ::Preferences *preferences = openPreferences();
    ASSERT_TRUE(preferences);
    QCheckBox *box = preferences->chkAllowMultipleInstances;
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_EQ(box->text(), Localized("allowseveraltabsofoneobject"));
    EXPECT_TRUE(box->text().contains("tabs of one object")) << box->text().toStdString();
    EXPECT_FALSE(box->text().contains("application")) << box->text().toStdString();
    ASSERT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    auto *save = preferences->findChild<QPushButton *>("SaveButton");
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetPreferencesDictionary().value("AllowMultipleInstances"), QVariant(true));
    StorePreferencesDictionary(stored);
}

// The Preferences item of the File menu opens the window on the pane it showed last, by the pane's
// shown name, and a pane chosen from its tool bar is remembered even when the window is cancelled.
TEST_F(NewUser, PreferencesOpenOnThePaneShownLast)
{
    const QString lastPaneKey = QStringLiteral("Preferences_Last_Pane_Defaults_Key");
    SetUserDefaultValue(lastPaneKey, Localized("grids"));
    const auto open = [&] { return openPreferences(); };
    ::Preferences *preferences = open();
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->currentPaneName(), Localized("grids"));
    auto *bar = preferences->findChild<QToolBar *>();
    ASSERT_TRUE(bar);
    QWidget *tabsButton = nullptr;
    for (QAction *item : bar->actions())
        if (item->iconText() == Localized("tabs"))
            tabsButton = bar->widgetForAction(item);
    ASSERT_TRUE(tabsButton);
    QTest::mouseClick(tabsButton, Qt::LeftButton);
    EXPECT_EQ(preferences->currentPaneName(), Localized("tabs"));
    auto *cancel = preferences->findChild<QPushButton *>("CloseButton");
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(main->window()->findChild<::Preferences *>());
    EXPECT_EQ(GetUserDefaultValue(0, lastPaneKey).toString(), Localized("tabs"));
    preferences = open();
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->currentPaneName(), Localized("tabs"));
    preferences->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Save with a refused cloud address shown on another pane brings back the General pane, where the
// address is to mend.
TEST_F(NewUser, ARefusedCloudAddressBringsBackTheGeneralPaneOnSave)
{
    SetUserDefaultValue(QStringLiteral("Preferences_Last_Pane_Defaults_Key"), Localized("grids"));
    ::Preferences *preferences = openPreferences();
    ASSERT_TRUE(preferences);
    ASSERT_EQ(preferences->currentPaneName(), Localized("grids"));
    QStringList alerts;
    ::Preferences::setAlertPresenter([&](const QString &title, const QString &, bool) {
        alerts << title;
        return true;
    });
    preferences->txtCloudServiceAddress->setText("http://evil.example.com");
    auto *save = preferences->findChild<QPushButton *>("SaveButton");
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    ::Preferences::setAlertPresenter(nullptr);
    EXPECT_EQ(alerts, QStringList{Localized("cloudserviceaddressrefused")});
    EXPECT_EQ(preferences->currentPaneName(), Localized("general")) << "the pane of the address to mend";
    EXPECT_TRUE(preferences->txtCloudServiceAddress->isVisible());
    preferences->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The windows of their own that the main window opens come up over it, not at the screen's top
// left, and Escape closes them; the query log also closes from its own button.
TEST_F(NewUser, FreeStandingWindowsOpenOverTheMainWindowAndCloseOnEscape)
{
    SetUserDefaultValue("didCloudWelcomePageShow", false);
    QWidget *window = main->window();
    window->resize(600, 400); // the smallest it takes
    window->move(100, 100);
    ASSERT_TRUE(RunEventsUntil([&] { return window->geometry().topLeft() != QPoint(0, 0); }, 5000));
    const auto menuItem = [&](const QString &text) -> QAction * {
        for (QAction *entry : qobject_cast<QMainWindow *>(window)->menuBar()->actions())
            for (QAction *item : entry->menu() ? entry->menu()->actions() : QList<QAction *>())
                if (item->text() == text)
                    return item;
        return nullptr;
    };
    const auto openWindow = [](const char *name) -> QWidget * {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible())
                return top;
        return nullptr;
    };
    // Escape goes to a control inside the window, which leaves it to the window.
    struct Row
    {
        const char *name;
        std::function<void()> open;
        const char *control;
        const char *underButton; // opens under this button rather than centred
    };
    const std::vector<Row> rows = {
        {"queryLogViewer", [&] { menuItem(Localized("querylog"))->trigger(); }, "queryLogText", nullptr},
        {"QCXWelcomeView",
         [&] { QTest::mouseClick(window->findChild<QToolButton *>("qcxToolbarButton"), Qt::LeftButton); },
         "btnSignIn", "qcxToolbarButton"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        QWidget *opened = nullptr;
        ASSERT_TRUE(RunEventsUntil([&] { return (opened = openWindow(row.name)) != nullptr; }, 5000));
        // Centred on the main window or under its button, moved only as far as the screen needs.
        const QRect frame = opened->frameGeometry();
        if (row.underButton) {
            auto *button = window->findChild<QToolButton *>(row.underButton);
            ASSERT_TRUE(button);
            EXPECT_LE(std::abs(frame.top() - button->mapToGlobal(QPoint(0, button->height())).y()), 4)
                << frame.y();
        } else {
            EXPECT_LE(std::abs(frame.center().y() - window->frameGeometry().center().y()), 4)
                << frame.y() << " over " << window->frameGeometry().y();
            EXPECT_TRUE(window->frameGeometry().contains(frame.center()));
        }
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(frame.left() >= screen.left() && frame.top() >= screen.top())
            << frame.x() << "," << frame.y();
        auto *control = opened->findChild<QWidget *>(row.control);
        ASSERT_TRUE(control);
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(RunEventsUntil([&] { return !openWindow(row.name); }, 5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    menuItem(Localized("querylog"))->trigger();
    QWidget *log = nullptr;
    ASSERT_TRUE(RunEventsUntil([&] { return (log = openWindow("queryLogViewer")) != nullptr; }, 5000));
    auto *close = log->findChild<QPushButton *>("queryLogClose");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), Localized("close"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(RunEventsUntil([&] { return !openWindow("queryLogViewer"); }, 5000));
}

// Duplicate Function from the list's menu: the copy carries its new name in its END too, so the
// server compiles it as it compiled the original.
TEST_F(NewUser, ADuplicatedFunctionCompilesUnderItsNewName)
{
    openDemo();
    listKind(kTypeIdFunction);
    selectListed("DEPT_HEADCOUNT");
    QAction *duplicate = listMenuItem("DEPT_HEADCOUNT", Localized("duplicatestoredproc"));
    ASSERT_TRUE(duplicate) << "the list's menu offers Duplicate Function";
    duplicate->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return listedRow("DEPT_HEADCOUNT_copy").isValid(); }, 10000));
    korvane::test::Client demo;
    ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS);
    EXPECT_EQ(demo.scalar("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'DEPT_HEADCOUNT_copy'"),
              "VALID");
    EXPECT_EQ(demo.scalar("SELECT COUNT(*) FROM USER_ERRORS WHERE NAME = 'DEPT_HEADCOUNT_copy'"), "0");
}

// Design Package Body on the list's menu, for a package the server holds without a body: the body
// opens new and untitled, and is saved before it runs, as the package designer's own button opens it.
TEST_F(NewUser, DesignPackageBodyOfAPackageWithoutOneOpensANewBodyThatIsSavedBeforeItRuns)
{
    korvane::test::Client demo;
    ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS);
    ASSERT_EQ(demo.run("CREATE OR REPLACE PACKAGE HEAD_ONLY AS PROCEDURE P; END;"), OCI_SUCCESS);
    openDemo();
    listKind(kTypeIdPackage);
    selectListed("HEAD_ONLY");
    QAction *designBody = listMenuItem("HEAD_ONLY", Localized("designpackagebody") + QChar(0x2026));
    ASSERT_TRUE(designBody) << "the list's menu offers Design Package Body";
    designBody->trigger();
    PackageBodyDesign *body = nullptr;
    ASSERT_TRUE(
        RunEventsUntil([&] { return (body = qobject_cast<PackageBodyDesign *>(selectedTab())); }, 10000));
    EXPECT_EQ(body->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    screenshot("new-package-body-from-the-list");

    QTest::mouseClick(body->executeBtn(), Qt::LeftButton);
    QMessageBox *alert = main->window()->findChild<QMessageBox *>("sourceAlert");
    ASSERT_TRUE(alert) << "an unsaved body is not run";
    EXPECT_EQ(alert->informativeText(), Localized("msgSavePackageBodyFirst"));
    EXPECT_EQ(demo.scalar("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'HEAD_ONLY' AND "
                          "OBJECT_TYPE = 'PACKAGE BODY'"),
              "0");
}

// A duplicate of a connection whose password is not saved keeps that choice: the copy asks for the
// password as it opens instead of logging on with an empty one the server refuses.
TEST_F(NewUser, ADuplicateOfAConnectionWithoutItsPasswordAsksForItAsItOpens)
{
    ConnectionOutlineView *tree = main->connectionTree();
    QAbstractItemModel *model = main->connectionTreeModel();
    QAction *duplicate = treeMenuItem("KORVANE_DEMO", Localized("duplicateconnection"));
    ASSERT_TRUE(duplicate);
    std::optional<bool> ticked;
    QString title;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *save = dialog ? dialog->findChild<QCheckBox *>("savepasswordbutton") : nullptr;
        if (!save || ticked)
            return;
        ticked = save->isChecked();
        title = dialog->windowTitle();
        dialog->findChild<QPushButton *>("savebutton")->click();
    });
    poll.start(10);
    duplicate->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return ChildNamed(model, {}, "KORVANE_DEMO_copy").isValid(); }, 10000));
    poll.stop();
    ASSERT_TRUE(ticked.has_value());
    EXPECT_FALSE(*ticked) << "the source keeps no password";
    // The duplicate is edited in the dialog of an existing connection, titled as that one.
    EXPECT_EQ(title, Localized("editconnection") + " - Oracle");
    const QModelIndex copy = ChildNamed(model, {}, "KORVANE_DEMO_copy");
    PasswordPromptAnswer answer(QString("demo"));
    // A double click as the pointer gives it: a click, then the second press.
    const QPoint row = tree->visualRect(copy).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row);
    EXPECT_TRUE(RunEventsUntil(
        [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000));
    EXPECT_EQ(answer.asked, 1);
    ASSERT_TRUE(main->GetSelectedServer());
    EXPECT_EQ(main->GetSelectedServer()->name(), "KORVANE_DEMO_copy");
}

// At the start nothing is selected and nothing is open: the bar offers nothing to add, delete,
// design or open; the Delete button clicked changes nothing.
TEST_F(NewUser, TheBottomBarStartsWithNothingToActOn)
{
    const qsizetype connections = TAdmServer::servers().size();
    for (const char *key : {"add", "addWithArrow", "remove", "edit", "open", "import", "export", "refresh"}) {
        QWidget *button = main->mainTab()->bottomBarButtonWithKey(key);
        if (!button || button->isHidden())
            continue;
        SCOPED_TRACE(key);
        EXPECT_FALSE(button->isEnabled());
    }
    auto *remove = qobject_cast<QAbstractButton *>(main->mainTab()->bottomBarButtonWithKey("remove"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(TAdmServer::servers().size(), connections);
}

// Connection Information from the connection's menu opens over the main window with every value
// whole (the settings folder, the server's banner), and Escape closes it.
TEST_F(NewUser, ConnectionInformationOpensOverTheWindowWithEachValueWhole)
{
    openDemo();
    QWidget *window = main->window();
    window->resize(600, 400); // the smallest it takes
    window->move(100, 100);
    QAction *information = treeMenuItem("KORVANE_DEMO", Localized("connectioninformation"));
    ASSERT_TRUE(information);
    information->trigger();
    QWidget *shown = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("ConnectionInfo") && top->isVisible())
                    shown = top;
            return shown != nullptr;
        },
        5000));
    const QRect frame = shown->frameGeometry();
    EXPECT_LE(std::abs(frame.center().y() - window->frameGeometry().center().y()), 4) << frame.y();
    QStringList cut;
    int values = 0;
    for (QLabel *value : shown->findChildren<QLabel *>()) {
        if (!value->objectName().startsWith("value"))
            continue;
        ++values;
        if (value->text() != value->toolTip())
            cut << value->text();
    }
    EXPECT_GE(values, 8);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_TRUE(RunEventsUntil([&] { return !shown->isVisible(); }, 5000));
}

namespace {

// The Preferences window opened from the File menu, as the user opens it.
::Preferences *OpenPreferencesFromTheFileMenu(QWidget *mainWindow)
{
    QMenu *file = nullptr;
    for (QAction *entry : qobject_cast<QMainWindow *>(mainWindow)->menuBar()->actions())
        if (entry->menu() && entry->text() == Localized("file"))
            file = entry->menu();
    QAction *item = nullptr;
    for (QAction *action : file ? file->actions() : QList<QAction *>())
        if (action->text() == Localized("preferences"))
            item = action;
    if (!item)
        return nullptr;
    item->trigger();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *open = qobject_cast<::Preferences *>(window); open && open->isVisible())
            return open;
    return nullptr;
}

// A click on the box itself: the button is as wide as its pane, its middle beyond the box and its text.
void ClickTheBox(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
}

void ShowTabsPane(::Preferences *preferences)
{
    auto *toolbar = preferences->findChild<QToolBar *>("PreferencesToolbar");
    QAction *tabs = toolbar ? toolbar->findChild<QAction *>(Localized("tabs")) : nullptr;
    ASSERT_TRUE(tabs);
    QTest::mouseClick(toolbar->widgetForAction(tabs), Qt::LeftButton);
}

} // namespace

// "Always show the tab bar" saved shows the bar of a window of one tab that is open already.
TEST_F(NewUser, AlwaysShowTheTabBarSavedShowsTheBarOfAnOpenWindow)
{
    ::Preferences *preferences = OpenPreferencesFromTheFileMenu(main->window());
    ASSERT_TRUE(preferences);
    ShowTabsPane(preferences);
    ClickTheBox(preferences->radNewWin);
    ASSERT_TRUE(preferences->radNewWin->isChecked());
    QTest::mouseClick(preferences->findChild<QPushButton *>("SaveButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    openDemo();
    listKind(kTypeIdTable);
    selectListed("EMP");
    main->PerformNamedAction("OpenTable:", nullptr);
    TabControlView *own = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            for (TabControlView *view : TabControlViewManager::sharedInstance()->tabControlViews())
                if (view != main->mainTabControlView() && view->tabView()->numberOfTabViewItems() == 1)
                    own = view;
            return own != nullptr;
        },
        30000))
        << "the table opens in a window of its own";
    ASSERT_TRUE(own->tabBar()->isTabBarHidden());

    preferences = OpenPreferencesFromTheFileMenu(main->window());
    ASSERT_TRUE(preferences);
    ShowTabsPane(preferences);
    ASSERT_TRUE(preferences->chkAlwaysShowTabBar->isEnabled());
    ClickTheBox(preferences->chkAlwaysShowTabBar);
    ASSERT_TRUE(preferences->chkAlwaysShowTabBar->isChecked());
    QTest::mouseClick(preferences->findChild<QPushButton *>("SaveButton"), Qt::LeftButton);
    EXPECT_FALSE(own->tabBar()->isTabBarHidden());
}

// The settings file turns unreadable while the program runs (another program wrote over it, or a
// folder took its place): the next save, a duplicate saved from its dialog, keeps every connection
// the tree shows and the sign-in data, and the user learns once where the old file went.
TEST_F(NewUser, ASaveAfterTheSettingsFileTurnedUnreadableKeepsEveryConnection)
{
    const QString file = CompanyApplicationSupportFolder() + "/preference.plist";
    const struct Row
    {
        const char *name;
        std::function<void()> spoil;
        std::function<void(const QString &keptAs)> check;
    } rows[] = {
        {"written over",
         [&] {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("not a settings file");
         },
         [](const QString &keptAs) {
             QFile f(keptAs);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             EXPECT_EQ(f.readAll(), "not a settings file") << "kept unchanged";
         }},
        {"a folder in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QDir().mkdir(file));
         },
         [](const QString &keptAs) { EXPECT_TRUE(QFileInfo(keptAs).isDir()); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh window over two saved connections and the sign-in data.
        main.reset();
        TAdmServer::servers().clear();
        SaveDemoConnection();
        saveConnection("other", "scott");
        PlistManager::defaultManager().setFirstNameToLoginData("Ada");
        SynchronizeSettings();
        main = started();
        row.spoil();

        QAbstractItemModel *model = main->connectionTreeModel();
        QAction *duplicate = treeMenuItem("KORVANE_DEMO", Localized("duplicateconnection"));
        ASSERT_TRUE(duplicate);
        // The dialog is saved with OK as it opens; the notice is read and closed.
        QStringList told;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                told << box->text() + " " + box->informativeText();
                box->buttons().first()->click();
            } else if (auto *save = modal ? modal->findChild<QPushButton *>("savebutton") : nullptr) {
                save->click();
            }
        });
        poll.start(10);
        duplicate->trigger();
        ASSERT_TRUE(
            RunEventsUntil([&] { return ChildNamed(model, {}, "KORVANE_DEMO_copy").isValid(); }, 10000));
        EXPECT_TRUE(RunEventsUntil([&] { return !told.isEmpty(); }, 10000)) << "the user is told";
        QCoreApplication::processEvents();
        poll.stop();

        QVariant stored;
        ASSERT_TRUE(ReadPlistFile(file, &stored));
        const QVariantMap settings = stored.toMap();
        EXPECT_EQ(settings.value(PreferenceKeyNameByServerType(kServerTypeOracle))
                      .toMap()
                      .value("servers")
                      .toMap()
                      .keys(),
                  (QStringList{"KORVANE_DEMO", "KORVANE_DEMO_copy", "other"}));
        EXPECT_EQ(settings.value(PlistManager::stringValueOfEdition(kEditionOracle))
                      .toMap()
                      .value("logindata")
                      .toMap()
                      .value("firstname"),
                  "Ada");
        const QString keptAs = PlistManager::defaultManager().unreadableFileKeptAs();
        ASSERT_FALSE(keptAs.isEmpty());
        EXPECT_EQ(told, QStringList{"The settings file could not be read. It was moved to \"" +
                                    QDir::toNativeSeparators(keptAs) +
                                    "\" and kept unchanged there. The connections shown are kept and saved "
                                    "in a fresh file."})
            << "told once";
        row.check(keptAs);

        forgetStoredConnections();
        PlistManager::defaultManager().cleanLoginData();
        SynchronizeSettings();
        QDir(keptAs).removeRecursively();
        QFile::remove(keptAs);
    }
}

// A new user's table window waits for Commit, and Commit and Rollback say so; saving the Preferences
// untouched leaves the next table window the same, its rows as high as before.
TEST_F(NewUser, AnUntouchedPreferencesSaveKeepsTheTableWindowsTransactionAsItsButtonsSay)
{
    struct Transaction
    {
        bool beginShown, commitShown, rollbackShown, autoCommit;
        int rowHeight;
        bool operator==(const Transaction &) const = default;
    };
    const auto transaction = [](TableView *table) {
        return Transaction{!table->beginTransactionButton()->isHidden(), !table->commitButton()->isHidden(),
                           !table->rollbackButton()->isHidden(), table->transactionContext().autoCommit,
                           GridColorTable(table->datasetView())->verticalHeader()->defaultSectionSize()};
    };
    StorePreferencesDictionary({}); // a new user's settings file, whatever ran before
    TableView *table = openEmp();
    ASSERT_TRUE(table && table->commitButton());
    const Transaction before = transaction(table);
    EXPECT_TRUE(before.beginShown && !before.commitShown && !before.rollbackShown);
    EXPECT_TRUE(before.autoCommit) << "the connection commits each edit, as Begin Transaction says";
    TabControlViewManager::sharedInstance()->closeCurrentTab();
    ASSERT_TRUE(RunEventsUntil([&] { return !qobject_cast<TableView *>(selectedTab()); }, 10000));

    saveThePreferencesUntouched();
    table = openEmp();
    ASSERT_TRUE(table && table->commitButton());
    const Transaction after = transaction(table);
    EXPECT_TRUE(after == before) << "begin " << after.beginShown << " commit " << after.commitShown
                                 << " auto-commit " << after.autoCommit << " row height " << after.rowHeight
                                 << " was " << before.rowHeight;
}

// Every setting the Preferences window shows reads the same to the program after Save on a window the
// user did not touch as it did before.
TEST_F(NewUser, AnUntouchedPreferencesSaveChangesNothingAReaderSees)
{
    struct Reader
    {
        std::string what;
        std::function<QString()> answer;
    };
    std::vector<Reader> readers;
    for (const PreferenceFlagDefault &flag : PreferenceFlagDefaults())
        readers.push_back({flag.key, [key = flag.key] {
                               return QString::number(PreferenceFlag(GetPreferencesDictionary(), key));
                           }});
    for (const PreferenceNumberDefault &number : PreferenceNumberDefaults())
        readers.push_back({number.key, [key = number.key] {
                               return QString::number(PreferenceNumber(GetPreferencesDictionary(), key));
                           }});
    const auto font = [](QFont (*get)(const QVariantMap &)) {
        return [get] { return get(GetPreferencesDictionary()).toString(); };
    };
    const auto colour = [](QColor (*get)(const QVariantMap &)) {
        return [get] { return get(GetPreferencesDictionary()).name(QColor::HexArgb); };
    };
    const std::vector<Reader> others = {
        {"fLimitRecords and rpp",
         [] {
             const RecordLimit limit = DefaultRecordLimit(GetPreferencesDictionary(), 1000);
             return QString("%1 %2").arg(limit.useLimit).arg(limit.rpp);
         }},
        {"DefaultColumnWidth", [] { return QString::number(PreferredDefaultColumnWidth()); }},
        {"AutosaveDelay",
         [] { return QString::number(::Preferences::getAutosaveDelay(GetPreferencesDictionary())); }},
        {"ObjectListFontSyntax", font(&::Preferences::getSyntaxObjectListFont)},
        {"gridFontSyntax", font(&::Preferences::getSyntaxGridFont)},
        {"fontSyntax", font(&::Preferences::getSyntaxFont)},
        {"colorSyntaxCommon", colour(&::Preferences::getSyntaxCommonColor)},
        {"colorSyntaxKeyword", colour(&::Preferences::getSyntaxKeywordColor)},
        {"colorSyntaxComment", colour(&::Preferences::getSyntaxCommentColor)},
        {"colorSyntaxString", colour(&::Preferences::getSyntaxStringColor)},
        {"colorSyntaxNumber", colour(&::Preferences::getSyntaxNumberColor)},
        {"colorSyntaxBackground", colour(&::Preferences::getSyntaxBackgroundColor)},
        {"TabsPreferences",
         [] {
             const TabControlViewManager *tabs = TabControlViewManager::sharedInstance();
             return QString("%1 %2 %3 %4 %5")
                 .arg(tabs->newTabStyle())
                 .arg(tabs->shouldSelectNewTabAfterAdding())
                 .arg(tabs->openInLatestWindow())
                 .arg(tabs->ignoreWarnCloseMultiTabs())
                 .arg(tabs->alwaysShowTabBar());
         }},
    };
    readers.insert(readers.end(), others.begin(), others.end());

    StorePreferencesDictionary({}); // a new user's settings file, whatever ran before
    std::vector<QString> before;
    for (const Reader &reader : readers)
        before.push_back(reader.answer());
    saveThePreferencesUntouched();
    ASSERT_TRUE(GetPreferencesDictionary().contains("fAutoCommit")) << "Save stored the window's keys";
    for (size_t i = 0; i < readers.size(); ++i)
        EXPECT_EQ(readers[i].answer().toStdString(), before[i].toStdString()) << readers[i].what;
}

// "Show tables in the connection tree" unticked and saved takes the object groups away from a schema
// the tree already shows expanded, without a Refresh; ticked again, they come back.
TEST_F(NewUser, ShowTablesInTheTreeTakesEffectOnASchemaAlreadyExpanded)
{
    openDemo();
    QTreeView *tree = main->connectionTree();
    QAbstractItemModel *model = main->connectionTreeModel();
    const auto schemaRow = [&] { return ChildNamed(model, ChildNamed(model, {}, "KORVANE_DEMO"), "DEMO"); };
    tree->expand(ChildNamed(model, {}, "KORVANE_DEMO"));
    ASSERT_TRUE(schemaRow().isValid());
    tree->expand(schemaRow());
    ASSERT_GT(model->rowCount(schemaRow()), 0) << "the demo schema shows its object groups";

    for (const bool show : {false, true}) {
        SCOPED_TRACE(show ? "ticked again" : "unticked");
        SetUserDefaultValue(QStringLiteral("Preferences_Last_Pane_Defaults_Key"), Localized("general"));
        ::Preferences *preferences = openPreferences();
        ASSERT_TRUE(preferences);
        QCheckBox *box = nullptr;
        for (QCheckBox *candidate : preferences->findChildren<QCheckBox *>())
            if (candidate->text() == QStringLiteral("Show tables in the connection tree"))
                box = candidate;
        ASSERT_TRUE(box && box->isVisible());
        ASSERT_NE(box->isChecked(), show);
        // Its box, not the empty width the layout gives the row.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_EQ(box->isChecked(), show);
        QTest::mouseClick(preferences->findChild<QPushButton *>("SaveButton"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(main->window()->findChild<::Preferences *>()) << "Save closes the window";
        ASSERT_TRUE(schemaRow().isValid());
        EXPECT_EQ(model->hasChildren(schemaRow()), show);
        EXPECT_EQ(model->rowCount(schemaRow()) > 0, show);
        if (show) {
            tree->expand(schemaRow());
            EXPECT_GT(model->rowCount(schemaRow()), 0);
        }
    }
}

// The Tools menu ends with the console of the selected connection, under the name of the program it
// starts; with no connection selected it says to select one first.
TEST_F(NewUser, TheToolsMenuEndsWithTheConsoleNamedSQLPlus)
{
    QMenu *tools = MainMenuTitled(*main, "tools");
    ASSERT_TRUE(tools);
    ASSERT_FALSE(tools->actions().isEmpty());
    QAction *console = tools->actions().last();
    EXPECT_EQ(console->text(), QStringLiteral("SQL*Plus"));
    main->connectionTree()->setCurrentIndex({});
    main->connectionTree()->clearSelection();
    ASSERT_FALSE(main->GetSelectedServer());
    QStringList told;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&told] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told << box->text();
            box->done(0);
        }
    });
    poll.start(10);
    console->trigger();
    EXPECT_EQ(told, QStringList{Localized("msgSelectConnFirst")});
}

namespace {

// Edit Connection from the connection's menu, confirmed with the schema's tables listed: the connection
// closes for its new settings, and the object list and the status line follow what the tree then
// selects (the closed connection, as a click on it shows it); opened again, the schema's Tables list
// their tables once more.
TEST_F(NewUser, AfterEditConnectionTheObjectListFollowsWhatTheTreeSelects)
{
    openDemo();
    ColorOutlineView *tree = main->connectionTree();
    QAbstractItemModel *model = main->connectionTreeModel();
    const auto connection = [&] { return ChildNamed(model, {}, "KORVANE_DEMO"); };
    const auto clickTables = [&] {
        tree->expand(connection());
        const QModelIndex schema = ChildNamed(model, connection(), "DEMO");
        tree->expand(schema);
        QCoreApplication::processEvents();
        const QModelIndex tables = ChildNamed(model, schema, Localized("tables"));
        EXPECT_TRUE(tables.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tables).center());
        return RunEventsUntil([&] { return listedRow("EMP").isValid(); }, 20000);
    };
    ASSERT_TRUE(clickTables());
    const QString tablesStatus = main->statusString();

    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (auto *save = dialog ? dialog->findChild<QPushButton *>("savebutton") : nullptr) {
            poll.stop();
            saved = true;
            QTest::mouseClick(save, Qt::LeftButton);
        }
    });
    poll.start(10);
    TriggerRowMenuItem(tree, tree->visualRect(connection()).center(), "editconnection");
    ASSERT_TRUE(RunEventsUntil([&] { return saved && !main->GetSelectedServer()->Active(); }, 20000));
    EXPECT_EQ(tree->currentIndex(), connection());
    EXPECT_EQ(main->objectListModel()->rowCount(), 0);
    const QString afterEdit = main->statusString();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(connection()).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(afterEdit, main->statusString()) << "as the closed connection selected shows it";

    PasswordPromptAnswer answer(QString("demo"));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(connection()).center());
    ASSERT_TRUE(RunEventsUntil([&] { return main->GetSelectedServer()->Active(); }, 20000));
    ASSERT_TRUE(clickTables()) << "the tables are listed again";
    EXPECT_EQ(main->statusString(), tablesStatus);
}

} // namespace
