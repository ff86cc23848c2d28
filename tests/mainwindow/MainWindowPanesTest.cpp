// The panes and texts around the lists of the main window: the object and connection information
// panes and their toggles, the status bar mirroring the selected tab, the list fonts from the
// preferences and the About panel.

#include "MainWindowFixture.h"
#include "TabFixtures.h"
#include "app/ApplicationFolders.h"
#include "app/MySQLPreferences.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QToolButton>

namespace {

class Panes : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        // The connection row, with the tree focused: the panes describe it.
        main->connectionTree()->setFocus();
        main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
        RunPostedCalls(); // the selection's queued updates
    }
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    QToolButton *moreInfo() const
    {
        return qobject_cast<QToolButton *>(main->mainTab()->bottomBarButtonWithKey("more info"));
    }
    InformationView *pane() const { return main->objectInformationView(); }
    std::unique_ptr<KorvaneMain> main;
};

TEST_F(Panes, TheObjectPaneFollowsItsToggleTheSelectionAndTheNextStart)
{
    ASSERT_TRUE(pane() && moreInfo());
    EXPECT_FALSE(pane()->isShown()) << "hidden at the first start";
    QAction *item = main->resources()->mainViewObjectInformationItem;

    moreInfo()->click();
    EXPECT_TRUE(pane()->isShown());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(moreInfo()->isChecked());
    EXPECT_EQ(pane()->drawnTypeId(), main->selectedType());
    // The connection row itself has no information rows.
    QCoreApplication::processEvents();
    EXPECT_EQ(pane()->selectedPage(), InformationPage::Information);
    EXPECT_EQ(pane()->pageView(InformationPage::Information)->model()->rowCount(), 0);

    // The View menu item hides it again, from its state before the choice.
    item->trigger();
    EXPECT_FALSE(pane()->isShown());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(moreInfo()->isChecked());

    moreInfo()->click();
    EXPECT_TRUE(pane()->isShown());

    // Quitting with the pane shown opens it at the next start.
    main->applicationWillTerminate();
    main.reset();
    TAdmServer::servers().clear();
    main = started<KorvaneMain>();
    EXPECT_TRUE(pane()->isShown());
    EXPECT_TRUE(main->resources()->mainViewObjectInformationItem->isChecked());
}

// What a start takes from the saved preferences: rows per page only above 0, and the pane toggles,
// those not saved at their defaults (tree and status bar on, the activity log as the sign-in says;
// signed out its pane stays folded, and its flags follow the pane).
TEST_F(Panes, AStartTakesTheSavedPreferencesAndDefaultsTheToggleKeysLeftOut)
{
    const MySQLPreferences initial;
    const QVariant before = UserDefaults::standard().value("preferences");
    const auto restore = qScopeGuard([before] { UserDefaults::standard().setValue("preferences", before); });
    const struct
    {
        const char *what;
        QVariantMap preferences;
        qint64 rpp;
        QString encoding;
        bool tree, status, activity;
    } cases[] = {
        {"no toggle keys, rows per page 0", QVariantMap{{"rpp", 0}, {"encoding", "4"}}, initial.rpp, "4",
         true, true, false},
        {"rows per page below 0", QVariantMap{{"rpp", -5}}, initial.rpp, initial.encoding, true, true, false},
        {"every key saved",
         QVariantMap{{"rpp", 250},
                     {"showConnectionTree", false},
                     {"showStatusBar", false},
                     {"showActivityLog", true}},
         250, initial.encoding, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main.reset();
        TAdmServer::servers().clear();
        UserDefaults::standard().setValue("preferences", c.preferences);
        main = started<KorvaneMain>();
        EXPECT_EQ(main->preferences()->rpp, c.rpp);
        EXPECT_EQ(main->preferences()->encoding, c.encoding);
        EXPECT_EQ(main->connectionTreeIsShown(), c.tree);
        EXPECT_EQ(main->resources()->mainShowConnectionTree->isChecked(), c.tree);
        EXPECT_EQ(main->resources()->mainShowStatusItem->isChecked(), c.status);
        EXPECT_EQ(main->activityLogViewIsShown(), c.activity);
        EXPECT_EQ(main->resources()->mainShowProjectActivityLog->isChecked(), c.activity);
    }
}

TEST_F(Panes, TheOutlineTreeItemFlipsAndLeavesTheTreeAsTheConnectionTreeItemSays)
{
    KorvaneMainResources &r = *main->resources();
    QAction *outline = r.mainShowOutlineTree;
    ASSERT_TRUE(outline);
    for (const bool treeShown : {false, true}) {
        if (r.mainShowConnectionTree->isChecked() != treeShown)
            r.mainShowConnectionTree->trigger();
        ASSERT_EQ(main->connectionTreeIsShown(), treeShown);
        for (int flip = 0; flip < 2; ++flip) {
            const bool before = outline->isChecked();
            outline->trigger();
            QCoreApplication::processEvents();
            EXPECT_NE(outline->isChecked(), before);
            EXPECT_EQ(main->connectionTreeIsShown(), treeShown);
            EXPECT_EQ(r.mainShowConnectionTree->isChecked(), treeShown);
        }
    }
    EXPECT_TRUE(main->window()->findChildren<QMessageBox *>("windowNotAvailable").isEmpty())
        << "the item has its command";
}

TEST_F(Panes, TheConnectionPaneShowsTheSelectedConnectionAndTheMenuItemMirrorsIt)
{
    ConnectionInformationView *connection = main->connectionInformationPane();
    ASSERT_TRUE(connection);
    QAction *item = main->resources()->mainViewConnectionInformationItem;
    EXPECT_FALSE(connection->isShown());
    item->trigger();
    EXPECT_TRUE(connection->isShown());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(connection->text().contains("KORVANE_DEMO")) << connection->text().toStdString();
    saveScreenshot(connection->view(), "connection-information-pane");

    // A selection change redraws the shown pane: no row, no connection.
    main->connectionTree()->clearSelection();
    main->connectionTree()->setCurrentIndex({});
    main->redrawInformationPanes(main->connectionTree());
    EXPECT_FALSE(connection->text().contains("KORVANE_DEMO"));

    item->trigger();
    EXPECT_FALSE(connection->isShown());
    EXPECT_FALSE(item->isChecked());
}

TEST_F(Panes, TheStatusBarMirrorsTheSelectedTabAndKeepsTheLastTextForNone)
{
    auto *document = new tabtest::FakeDocument("report");
    document->status = "12 rows";
    TabControlViewManager::sharedInstance()->addTabByViewController(document, true, false);
    ASSERT_EQ(main->mainTabControlView()->tabView()->numberOfTabViewItems(), 2);
    QLabel *status = nullptr;
    for (QLabel *label : main->window()->findChildren<QLabel *>()) {
        if (label->text() == "12 rows")
            status = label;
    }
    ASSERT_TRUE(status) << "the selected tab's status shows";

    document->status = "13 rows";
    document->refreshStatusString();
    EXPECT_EQ(status->text(), "13 rows");
    document->status = QString();
    document->refreshStatusString();
    EXPECT_EQ(status->text(), "13 rows") << "no status leaves the last text";
    document->status = "";
    document->refreshStatusString();
    EXPECT_EQ(status->text(), "") << "an empty status is a text";

    // Once the tab is no longer selected its changes are not mirrored.
    main->mainTabControlView()->selectMainTab();
    const QString mainText = status->text();
    document->status = "14 rows";
    document->refreshStatusString();
    EXPECT_EQ(status->text(), mainText);
}

TEST_F(Panes, TheListFontsFollowThePreferences)
{
    QFont chosen("DejaVu Sans Mono", 15);
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert("ObjectListFontSyntax", chosen.toString());
    SetUserDefaultValue("preferences", preferences);
    EXPECT_NE(main->majoroutlineview()->font(), chosen);
    NotificationCenter::defaultCenter().postNotification("PreferencesObjectListFontDidChangeNotification");
    EXPECT_EQ(main->majoroutlineview()->font(), chosen);
    EXPECT_EQ(main->connectionTree()->font(), chosen);
    // The information pane's lists take it too, all but the two member lists.
    for (const InformationPage page :
         {InformationPage::Information, InformationPage::Columns, InformationPage::Using,
          InformationPage::UsedBy, InformationPage::Objects})
        EXPECT_EQ(pane()->pageView(page)->font(), chosen) << pane()->pageLabel(page).toStdString();
    for (const InformationPage page : {InformationPage::Members, InformationPage::MemberOf})
        EXPECT_NE(pane()->pageView(page)->font(), chosen) << pane()->pageLabel(page).toStdString();
}

TEST_F(Panes, TheAboutPanelIsSharedAndKnowsWhenItIsShown)
{
    AboutBox *about = AboutBox::sharedInstance();
    EXPECT_EQ(about, AboutBox::sharedInstance());
    EXPECT_FALSE(about->isShown());
    main->showAboutBox(nullptr);
    ASSERT_TRUE(about->panel());
    EXPECT_TRUE(about->isShown());
    EXPECT_TRUE(about->panel()->isVisible());
    auto *name = about->panel()->findChild<QLabel *>("aboutName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), KorvaneMain::applicationName());
    // Closed by its window button as by the command.
    about->panel()->close();
    EXPECT_FALSE(about->isShown());
    main->showAboutBox(nullptr);
    about->closePanel();
    EXPECT_FALSE(about->isShown());
    EXPECT_FALSE(about->panel()->isVisible());
}

// The Help menu's About item, chosen, shows the panel; while it is up the item is off as the menu
// shows, and on again once the panel is closed.
TEST_F(Panes, TheHelpMenusAboutItemIsOffWhileThePanelIsShown)
{
    QMenu *help = main->resources()->helpMenu();
    ASSERT_TRUE(help);
    QAction *item = nullptr;
    for (QAction *each : help->actions())
        if (each->menuRole() == QAction::AboutRole)
            item = each;
    ASSERT_TRUE(item);
    const auto itemAsTheMenuShows = [&] {
        help->popup(main->window()->mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(RunEventsUntil([&] { return help->isVisible(); }, 5000));
        const bool enabled = item->isEnabled();
        help->hide();
        return enabled;
    };
    EXPECT_TRUE(itemAsTheMenuShows());
    item->trigger();
    AboutBox *about = AboutBox::sharedInstance();
    ASSERT_TRUE(about->isShown());
    EXPECT_FALSE(itemAsTheMenuShows()) << "About stays on while its panel is shown";
    about->panel()->close();
    EXPECT_TRUE(itemAsTheMenuShows());
}

} // namespace
