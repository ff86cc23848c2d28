// Switching the object list between kinds in the main window against the stand-in server: the kind
// actions, the View-menu check marks, the presentation kept per kind, the tree's group row, the
// bottom bar's enabled buttons and the search options.

#include "MainWindowFixture.h"
#include "TabFixtures.h"
#include "app/ApplicationFolders.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <tuple>

namespace {

class KindSwitching : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        runAsScott({"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY)", "CREATE TABLE DEPT (DEPTNO NUMBER(2))",
                    "CREATE TABLE EMP_HISTORY (EMPNO NUMBER(4))", "CREATE SEQUENCE EMP_SEQ"});
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        tree = main->connectionTreeModel();
        server = openFirstConnection(*main);
        ASSERT_TRUE(server && server->Active());
        schemaRow = child(tree->index(0, 0), "SCOTT");
        ASSERT_TRUE(schemaRow.isValid());
        main->connectionTree()->setCurrentIndex(schemaRow);
        RunPostedCalls(); // the selection's queued updates
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    QModelIndex child(const QModelIndex &parent, const QString &text) const
    {
        for (int r = 0; r < tree->rowCount(parent); ++r) {
            if (tree->index(r, 0, parent).data().toString() == text)
                return tree->index(r, 0, parent);
        }
        return {};
    }
    // The View-menu kind items that carry a check mark, by tag.
    QList<int> checkedViewMenuTags() const
    {
        QList<int> tags;
        for (QAction *item : main->resources()->viewMenuKindItems()) {
            if (item->isChecked())
                tags << item->data().toInt();
        }
        return tags;
    }
    bool enabled(const char *key) const
    {
        QWidget *button = main->mainTab()->bottomBarButtonWithKey(key);
        EXPECT_TRUE(button) << key;
        return button && button->isEnabled();
    }
    QStringList listed() const
    {
        QStringList names;
        for (int r = 0; r < main->objectListModel()->rowCount(); ++r)
            names << main->objectListModel()->index(r, 0).data().toString();
        return names;
    }

    std::unique_ptr<KorvaneMain> main;
    ConnectionTreeModel *tree = nullptr;
    TAdmServerPtr server;
    QModelIndex schemaRow;
};

} // namespace

TEST_F(KindSwitching, EachKindChecksItsViewMenuItemAndListsItsObjects)
{
    // A window just opened lists tables, and its View menu says so before any kind is chosen.
    ASSERT_EQ(main->selectedType(), 1);
    ASSERT_EQ(listed(), QStringList({"DEPT", "EMP", "EMP_HISTORY"}));
    EXPECT_EQ(checkedViewMenuTags(), QList<int>{10011});

    struct Row
    {
        const char *action;
        int listedType;
        QList<int> checked;
    } rows[] = {
        {"SequenceButton:", 22, {10025}},  {"JavaButton:", 70, {11031}},
        {"XMLSchemaButton:", 72, {10047}}, {"QueryButton:", 8, {10027}},
        {"ServerUserButton:", 113, {}},    {"PublicSynonymButton:", 49, {10033}},
        {"TableButton:", 1, {10011}},
    };
    for (const Row &row : rows) {
        ASSERT_TRUE(main->PerformNamedAction(row.action, nullptr)) << row.action;
        EXPECT_EQ(main->selectedType(), row.listedType) << row.action;
        EXPECT_EQ(checkedViewMenuTags(), row.checked) << row.action;
    }
    main->PerformNamedAction("SequenceButton:", nullptr);
    EXPECT_EQ(listed(), QStringList{"EMP_SEQ"});

    // The View menu's own items reach the same actions.
    for (QAction *item : main->resources()->viewMenuKindItems()) {
        if (item->data().toInt() == 10011)
            item->trigger();
    }
    EXPECT_EQ(main->selectedType(), 1);
    EXPECT_EQ(listed(), QStringList({"DEPT", "EMP", "EMP_HISTORY"}));
}

// Public synonyms switch the list behind another tab and leave that tab in front; synonyms, like the
// other kinds, bring the list forward.
TEST_F(KindSwitching, PublicSynonymsSwitchTheListBehindAnotherTabSynonymsBringItForward)
{
    auto *document = new tabtest::FakeDocument("report");
    TabControlViewManager::sharedInstance()->addTabByViewController(document, true, false);
    TabControlView *tabs = main->mainTabControlView();
    const struct
    {
        const char *action;
        int listed;
        bool listInFront;
    } cases[] = {{"PublicSynonymButton:", 49, false}, {"SynonymButton:", 41, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        tabs->tabView()->selectTabViewItemAtIndex(1);
        ASSERT_FALSE(tabs->isKorvaneMainObjectListTab()) << "the report is in front";
        ASSERT_TRUE(main->PerformNamedAction(c.action, nullptr));
        QCoreApplication::processEvents();
        EXPECT_EQ(main->selectedType(), c.listed);
        EXPECT_EQ(tabs->isKorvaneMainObjectListTab(), c.listInFront);
    }
}

// Users and roles relabel the toolbar's user item after the listed kind; with that item taken off the
// toolbar they switch the list all the same and relabel nothing.
TEST_F(KindSwitching, UsersAndRolesRelabelTheToolbarsUserItemWhenItIsThere)
{
    const auto labels = [this] {
        QStringList texts;
        for (QAction *item : main->toolBarItemList())
            if (auto *button = qobject_cast<QToolButton *>(
                    main->window()->findChild<QToolBar *>()->widgetForAction(item)))
                texts << button->text();
        return texts;
    };
    // The toolbar as saved is not left to the tests that follow.
    const auto restore = qScopeGuard(
        [] { SetUserDefaultValue("NSToolbar Configuration mainsheettoolbar_oracle", QVariant()); });
    for (const bool itemThere : {true, false}) {
        SCOPED_TRACE(itemThere ? "with the user item" : "without it");
        if (!itemThere) {
            main.reset();
            TAdmServer::servers().clear();
            SetUserDefaultValue(
                "NSToolbar Configuration mainsheettoolbar_oracle",
                QVariantMap{{"TB Item Identifiers", QStringList{"Connection", "Table", "View", "Query"}}});
            main = started<KorvaneMain>();
            tree = main->connectionTreeModel();
            server = openFirstConnection(*main);
            ASSERT_TRUE(server && server->Active());
            main->connectionTree()->setCurrentIndex(child(tree->index(0, 0), "SCOTT"));
            RunPostedCalls(); // the selection's queued updates
        }
        for (const auto &[action, typeId, key] :
             {std::tuple{"ServerRoleButton:", 114, "role"}, std::tuple{"ServerUserButton:", 113, "user"}}) {
            ASSERT_TRUE(main->PerformNamedAction(action, nullptr));
            EXPECT_EQ(main->selectedType(), typeId) << action;
            EXPECT_EQ(labels().contains(Localized(key)), itemThere)
                << action << ": " << labels().join(',').toStdString();
        }
    }
}

// With "refresh the list on each switch" on, pressing the kind again reads it from the server, and a
// table made elsewhere shows; off, the loaded list is kept.
TEST_F(KindSwitching, TheRefreshOnSwitchPreferenceReadsTheKindAgainOnEachPress)
{
    const QVariantMap before = GetPreferencesDictionary();
    const auto restore = qScopeGuard([before] { StorePreferencesDictionary(before); });
    for (const bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "on" : "off");
        main.reset();
        TAdmServer::servers().clear();
        QVariantMap preferences = GetPreferencesDictionary();
        preferences.insert("fRefreshObjectList", refresh);
        StorePreferencesDictionary(preferences);
        main = started<KorvaneMain>();
        tree = main->connectionTreeModel();
        server = openFirstConnection(*main);
        ASSERT_TRUE(server && server->Active());
        main->connectionTree()->setCurrentIndex(child(tree->index(0, 0), "SCOTT"));
        RunPostedCalls(); // the selection's queued updates
        ASSERT_TRUE(main->PerformNamedAction("TableButton:", nullptr));
        const QString made = refresh ? "MADE_WITH_REFRESH" : "MADE_WITHOUT";
        ASSERT_FALSE(listed().contains(made));
        runAsScott({"CREATE TABLE " + made + " (ID NUMBER)"});
        ASSERT_TRUE(main->PerformNamedAction("TableButton:", nullptr));
        QCoreApplication::processEvents();
        EXPECT_EQ(listed().contains(made), refresh) << listed().join(',').toStdString();
    }
}

TEST_F(KindSwitching, ToolbarItemsRunTheKindActions)
{
    QAction *others = main->mainToolbar().toolbarItemWithIdentifier("Others");
    ASSERT_TRUE(others);
    auto *pullDown = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(others));
    if (!pullDown)
        pullDown = main->toolbar()->widgetForAction(others)->findChild<QToolButton *>();
    ASSERT_TRUE(pullDown && pullDown->menu());
    // The pull-downs' title items name their buttons; the lists show only the kinds.
    for (const char *name : {"Others", "ManageUsers"}) {
        QAction *pullDownItem = main->mainToolbar().toolbarItemWithIdentifier(name);
        ASSERT_TRUE(pullDownItem) << name;
        auto *button = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(pullDownItem));
        ASSERT_TRUE(button && button->menu() && !button->menu()->actions().isEmpty()) << name;
        emit button->menu()->aboutToShow();
        EXPECT_FALSE(button->menu()->actions().first()->isVisible()) << name;
        EXPECT_TRUE(button->menu()->actions().value(1) && button->menu()->actions().value(1)->isVisible())
            << name;
    }
    const auto othersEntry = [pullDown](int tag) {
        for (QAction *entry : pullDown->menu()->actions()) {
            if (MenuTag(entry) == tag)
                return entry;
        }
        return static_cast<QAction *>(nullptr);
    };
    struct Row
    {
        const char *identifier; // a toolbar item, or empty for the "Others" entry of the tag
        int othersTag;
        int listedType;
        QList<int> checked;
        QStringList listed;
        QStringList pressed; // toolbar buttons drawn pressed: the listed kind's own, or none
    } rows[] = {
        {"Function", 0, 5, {10013}, {}, {"Function"}},
        {"", 22, 22, {10025}, {"EMP_SEQ"}, {"Others"}},
        {"Table", 0, 1, {10011}, {"DEPT", "EMP", "EMP_HISTORY"}, {"Table"}},
    };
    const auto pressedButtons = [this] {
        QStringList names;
        for (QAction *action : main->toolbar()->actions())
            if (auto *button = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(action)))
                if (button->isChecked() || button->isDown())
                    names << action->objectName();
        return names;
    };
    for (const Row &row : rows) {
        // A kind without an item of its own is in the "Others" pull-down (an earlier test may have placed
        // it).
        QAction *item = *row.identifier ? main->mainToolbar().toolbarItemWithIdentifier(row.identifier)
                                        : othersEntry(row.othersTag);
        if (!item && !*row.identifier)
            item = main->mainToolbar().toolbarItemWithIdentifier("Sequence");
        ASSERT_TRUE(item) << row.identifier << row.othersTag;
        // Chosen from the pull-down, the kind marks the pull-down unless it has an item of its own.
        const QStringList pressed = !*row.identifier && MenuTag(item) == row.othersTag &&
                                            !main->mainToolbar().toolbarItemWithIdentifier("Sequence")
                                        ? row.pressed
                                        : QStringList{*row.identifier ? row.identifier : "Sequence"};
        item->trigger();
        RunPostedCalls(); // the command's queued updates
        EXPECT_EQ(main->selectedType(), row.listedType) << "functions list the routines";
        EXPECT_EQ(checkedViewMenuTags(), row.checked) << row.listedType;
        EXPECT_EQ(listed(), row.listed) << row.listedType;
        EXPECT_EQ(pressedButtons().join(" ").toStdString(), pressed.join(" ").toStdString())
            << row.listedType;
    }
    EXPECT_TRUE(main->mainToolbar().toolbarItemWithIdentifier("Table")->isChecked());
}

// An open pull-down list holds the mouse, so its button never hears the pointer leave; once the list
// closes, the button drops the raised look unless the pointer is still over it.
TEST_F(KindSwitching, APullDownLosesItsRaisedLookWhenItsListClosesElsewhere)
{
    for (const char *name : {"ManageUsers", "Others"}) {
        QAction *item = main->mainToolbar().toolbarItemWithIdentifier(name);
        ASSERT_TRUE(item) << name;
        auto *button = qobject_cast<QToolButton *>(main->toolbar()->widgetForAction(item));
        ASSERT_TRUE(button && button->menu()) << name;
        QCursor::setPos(button->mapToGlobal(button->rect().bottomRight() + QPoint(300, 300)));
        button->setAttribute(Qt::WA_UnderMouse, true); // as the list opened under the pointer
        emit button->menu()->aboutToHide();
        EXPECT_TRUE(RunEventsUntil([button] { return !button->underMouse(); }, 2000))
            << name << " still drawn under the pointer";
    }
}

// The tree's group row follows each item at once; the list must follow it on the same click, not
// show the kind the tree had selected before.
TEST_F(KindSwitching, OneClickOnAKindItemListsThatKindAfterAnyOther)
{
    const QStringList tables{"DEPT", "EMP", "EMP_HISTORY"};
    const struct
    {
        const char *identifier;
        int listedType; // the group row's: the routines' row gives 6
        QStringList listed;
    } clicks[] = {
        {"Table", 1, tables}, {"Function", 6, {}},  {"Table", 1, tables},
        {"Query", 8, {}},     {"Table", 1, tables}, {"View", 4, {}},
    };
    // Opened and expanded, so that each kind has its group row to select.
    main->OnDoubleClickConnectionTree();
    schemaRow = child(tree->index(0, 0), "SCOTT");
    main->connectionTree()->expand(schemaRow);
    ASSERT_TRUE(child(schemaRow, Localized("tables")).isValid());
    for (const auto &click : clicks) {
        QAction *item = main->mainToolbar().toolbarItemWithIdentifier(click.identifier);
        ASSERT_TRUE(item) << click.identifier;
        item->trigger();
        SCOPED_TRACE(click.identifier);
        EXPECT_EQ(main->selectedType(), click.listedType);
        EXPECT_EQ(listed(), click.listed);
        const ConnectionTreeItem group = tree->itemForIndex(main->connectionTree()->currentIndex());
        ASSERT_EQ(group.kind, ConnectionTreeItem::Node);
        EXPECT_EQ(group.node->type(), click.listedType);
    }
}

TEST_F(KindSwitching, OtherKindsNeverStayInTheDiagramAndTablesKeepTheirPresentation)
{
    KorvaneMainResources &r = *main->resources();
    main->ToggleShowDetail(r.mainViewDetailItem);
    ASSERT_TRUE(r.mainViewDetailItem->isChecked());
    main->ToggleShowDetail(r.mainViewDiagramItem);
    ASSERT_TRUE(r.mainViewDiagramItem->isChecked());

    main->PerformNamedAction("ViewButton:", nullptr);
    EXPECT_FALSE(r.mainViewDiagramItem->isChecked()) << "views leave the diagram";
    EXPECT_TRUE(r.mainViewDetailItem->isChecked()) << "for the detail columns chosen last";

    main->ToggleShowDetail(r.mainViewListItem);
    main->PerformNamedAction("TableButton:", nullptr);
    EXPECT_TRUE(r.mainViewListItem->isChecked()) << "tables get the presentation chosen last";
}

TEST_F(KindSwitching, APresentationChosenInTheViewMenuReReadsListedTablesAndViews)
{
    KorvaneMainResources &r = *main->resources();
    runAsScott({"CREATE VIEW V_FIRST AS SELECT * FROM DEPT"});
    struct Row
    {
        const char *kindAction;
        QAction *item;
        const char *createdBehind;
        const char *created;
        bool reRead;
    } rows[] = {
        {"TableButton:", r.mainViewDetailItem, "CREATE TABLE T_ONE (ID NUMBER)", "T_ONE", true},
        // Already on: nothing changes and nothing is read.
        {"TableButton:", r.mainViewDetailItem, "CREATE TABLE T_TWO (ID NUMBER)", "T_TWO", false},
        {"ViewButton:", r.mainViewListItem, "CREATE VIEW V_ONE AS SELECT * FROM EMP", "V_ONE", true},
        {"SequenceButton:", r.mainViewDetailItem, "CREATE SEQUENCE S_ONE", "S_ONE", false},
    };
    // An earlier run may have saved another presentation for the start.
    if (!r.mainViewListItem->isChecked())
        r.mainViewListItem->trigger();
    for (const Row &row : rows) {
        main->PerformNamedAction(row.kindAction, nullptr);
        ASSERT_FALSE(listed().isEmpty()) << row.kindAction;
        runAsScott({row.createdBehind});
        ASSERT_FALSE(listed().contains(row.created)) << row.created;
        row.item->trigger();
        EXPECT_TRUE(row.item->isChecked()) << row.created;
        EXPECT_EQ(listed().contains(row.created), row.reRead) << row.created;
        if (row.reRead)
            saveScreenshot(main->window(), (std::string("presentation-rereads-") + row.created).c_str());
    }
}

TEST_F(KindSwitching, WithTheSchemaCollapsedTheKindActionListsTheKindItself)
{
    // Collapsed: no group row to select, the action lists the kind itself.
    main->PerformNamedAction("SequenceButton:", nullptr);
    EXPECT_FALSE(main->kindButtons().ChangeSelectionOfConnectionTree());
    main->PerformNamedAction("TableButton:", nullptr);
    EXPECT_EQ(tree->itemForIndex(main->connectionTree()->currentIndex()).kind, ConnectionTreeItem::Schema);
    EXPECT_EQ(main->selectedType(), 1);
}

TEST_F(KindSwitching, TheBottomBarFollowsTheConnectionAndTheSelection)
{
    main->PerformNamedAction("TableButton:", nullptr);
    EXPECT_TRUE(enabled("add"));
    EXPECT_TRUE(enabled("import"));
    EXPECT_FALSE(enabled("remove"));
    EXPECT_FALSE(enabled("open"));
    main->majoroutlineview()->selectRowAlone(0);
    EXPECT_TRUE(enabled("remove"));
    EXPECT_TRUE(enabled("open"));
    EXPECT_TRUE(enabled("export"));

    main->PerformNamedAction("SequenceButton:", nullptr);
    EXPECT_TRUE(enabled("add"));
    EXPECT_FALSE(enabled("edit"));
    main->majoroutlineview()->selectRowAlone(0);
    EXPECT_TRUE(enabled("edit"));

    // A closed connection disables the list's buttons.
    main->PerformNamedAction("TableButton:", nullptr);
    server->Close();
    main->kindButtons().setEnableButtons();
    for (const char *key : {"add", "remove", "edit", "open", "import", "export", "refresh"})
        EXPECT_FALSE(enabled(key)) << key;
}

TEST_F(KindSwitching, SearchOptionsNarrowTheListByName)
{
    main->PerformNamedAction("TableButton:", nullptr);
    QLineEdit *field = main->mainTab()->outletSearchField();
    QAction *opener = field->findChild<QAction *>("searchOptions");
    ASSERT_TRUE(opener && opener->menu());
    QMenu *menu = opener->menu();
    const auto item = [menu](int tag) {
        for (QAction *entry : menu->actions()) {
            if (!entry->isSeparator() && entry->data().toInt() == tag)
                return entry;
        }
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_TRUE(item(100) && item(2));
    field->setText("emp");
    RunEventsUntil([&] { return listed() == QStringList({"EMP", "EMP_HISTORY"}); }, 20000);
    EXPECT_EQ(listed(), QStringList({"EMP", "EMP_HISTORY"})) << "contains, ignoring case";

    item(2)->trigger();
    EXPECT_EQ(listed(), QStringList{"EMP"}) << "equals";
    EXPECT_TRUE(item(100)->isChecked()) << "the ignore-case item is left alone";
    EXPECT_FALSE(item(0)->isChecked());
    EXPECT_TRUE(item(2)->isChecked());

    item(100)->trigger();
    EXPECT_FALSE(item(100)->isChecked());
    EXPECT_TRUE(listed().isEmpty()) << "case counts now";

    field->clear();
    item(3)->trigger();
    EXPECT_EQ(listed().size(), 3) << "an empty text filters nothing";
}

TEST_F(KindSwitching, TheConnectionPaneDescribesTheSelectedConnection)
{
    ConnectionInformationView *pane = main->connectionInformationPane();
    main->resources()->mainViewConnectionInformationItem->trigger();
    ASSERT_TRUE(pane->isShown());
    EXPECT_EQ(pane->fieldText("serverTypeField"), "Oracle");
    EXPECT_EQ(pane->fieldText("connectionNameField"), "KORVANE_DEMO");
    EXPECT_EQ(pane->fieldText("hostNameField"), "127.0.0.1");
    EXPECT_EQ(pane->fieldText("schemaNameField"), "SCOTT");
    EXPECT_FALSE(pane->fieldText("serverVersionField").contains('\n'));
    EXPECT_NE(pane->fieldText("serverVersionField"), Localized("notavailable"));
    EXPECT_FALSE(pane->text().contains(Localized("project"))) << "no project row while signed out";
    // No database row (the banner itself may name the database).
    for (const QString &line : pane->text().split('\n'))
        EXPECT_FALSE(line.startsWith(Localized("database") + ": ")) << line.toStdString();

    main->PerformNamedAction("TableButton:", nullptr);
    main->resources()->mainViewObjectInformationItem->trigger();
    main->majoroutlineview()->selectRowAlone(1);
    QTest::qWait(20); // the panes' painting
    saveScreenshot(main->window(), "mainwindow-panes");
}
