/*
 * Opens real tab windows through the shared manager, brings them into a set state, checks that
 * state and then grabs the screen. The first test fills one secondary window with five tabs,
 * scrolls its strip and opens the list menu; the second shows a window controller as a tab with
 * its tool bar. Both wait in bounded event loops, because layout, scrolling and popups finish on
 * later turns. The checks run whether or not a folder for pictures is set, so the tests also work
 * as ordinary UI tests.
 */
#include "tests/ui/TabFixtures.h"

#include "support/RunEventsUntil.h"
#include "ui/controls/ToolbarView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabBarScrollControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolBar>

// A secondary tab window as a user sees it, checked here and, with KORVANE_SCREENSHOT_DIR set (see
// scripts/tab-screenshots.sh), saved as a picture of the screen.
namespace tabtest {
namespace {

class TabScreenshotTest : public TabSystemTest
{
protected:
    // With the variable unset or empty this returns before touching the disk. The fatal checks
    // below leave only this function, so a failed grab marks the test as failed while its caller
    // carries on.
    static void save(const QString &name)
    {
        const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Window 0 stands for the whole screen, so a popup menu, which is a window of its own,
        // gets into the picture too.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.save(QDir(folder).filePath(name)));
    }
};

TEST_F(TabScreenshotTest, SecondaryWindowWithFiveTabsOnAScrolledStripAndItsListMenu)
{
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    struct Tab
    {
        const char *title;
        QColor colour;
        bool edited;
        bool busy;
    };
    // Two pairs share a colour, one tab has none, and the edited and busy flags occur alone,
    // together and not at all, so one picture shows the combinations.
    const Tab tabs[] = {
        {"HR.EMPLOYEES", QColor(222, 60, 60), false, false},
        {"Query 1 - SALES", QColor(60, 140, 230), true, false},
        {"HR.DEPARTMENTS", QColor(222, 60, 60), false, true},
        {"SCOTT.BONUS", QColor(), false, false},
        {"Query 2 - HR", QColor(60, 140, 230), true, true},
    };
    TabControlView *view = nullptr;
    for (const Tab &tab : tabs) {
        auto *document = new FakeDocument(QString::fromLatin1(tab.title), tab.colour);
        document->busy = tab.busy;
        document->setDocumentEdited(tab.edited);
        // From the second document on, the view opened for the first is made current again before
        // adding, so that all five gather in one strip. The last argument below is true in the
        // first pass only, and that pass then reads the view back from the manager.
        if (view)
            manager->setCurrentTabControlView(view);
        manager->addTabByViewController(document, true, view == nullptr);
        if (!view)
            view = manager->lastTabControlView();
    }
    ASSERT_NE(view, nullptr);
    QWidget *window = view->window();
    window->move(40, 40);
    window->resize(720, 480);
    // Going to the first tab and then to the fifth makes the last selection a real change,
    // whichever tab the adding left selected.
    view->tabView()->selectTabViewItemAtIndex(0);
    view->tabView()->selectTabViewItemAtIndex(4);
    TBXTabBarControl *strip = view->tabBar();
    // The result of the wait is not looked at here; after a timeout the check of the same position
    // below fails.
    RunEventsUntil([&] { return strip->visibleRect().x() > 0; }, 10000); // scrolled to the fifth tab

    ASSERT_EQ(strip->numberOfVisibleTabs(), 5);
    // An equal fifth of a 720 wide window is at most 144, below the 170 minimum of a tab, so five
    // tabs need at least 850 and the strip must overflow.
    EXPECT_GT(strip->width(), strip->visibleRect().width());
    EXPECT_GT(strip->visibleRect().x(), 0);
    EXPECT_TRUE(strip->cellAtIndex(1)->isEdited);
    EXPECT_FALSE(strip->cellAtIndex(2)->isIndicatorHidden());
    EXPECT_TRUE(strip->scrollControl()->leftButton()->isVisible());

    strip->scrollControl()->listButton()->popUpMenu();
    RunEventsUntil([&] { return strip->scrollListMenu()->isVisible(); }, 10000);
    ASSERT_TRUE(strip->scrollListMenu()->isVisible());
    // The picture has to be taken while the menu is open, hence before the hide.
    save(QStringLiteral("tabs-secondary-window.png"));
    strip->scrollListMenu()->hide();
}

// A designer with a window of its own, shown as a tab with its tool bar in the tab's bar pane.
class ScreenshotDesigner : public KRVWindowController
{
protected:
    // The window is handed to the caller and no pointer to it is kept. Everything built here ends
    // up as its child: the tool bar through addToolBar, the form through setCentralWidget, the
    // line edits through the form's layout.
    QMainWindow *loadWindow() override
    {
        auto *own = new QMainWindow;
        own->setWindowTitle(QStringLiteral("Database Link - SALES_LINK"));
        QToolBar *bar = own->addToolBar(QStringLiteral("tools"));
        bar->setObjectName(QStringLiteral("DesignerToolbar"));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogSaveButton,
                                                QStyle::SP_FileDialogContentsView, QStyle::SP_BrowserReload};
        const char *names[] = {"Save", "Preview SQL", "Refresh"};
        // Icons and names are matched by index, so both arrays need three entries. The space is
        // added right after the second action and so comes before "Refresh".
        for (int i = 0; i < 3; ++i) {
            QAction *action =
                bar->addAction(own->style()->standardIcon(icons[i]), QString::fromLatin1(names[i]));
            action->setObjectName(QString::fromLatin1(names[i]));
            if (i == 1)
                AddToolbarSpace(bar, true);
        }
        auto *form = new QWidget;
        auto *layout = new QFormLayout(form);
        layout->addRow(QStringLiteral("Name"), new QLineEdit(QStringLiteral("SALES_LINK")));
        layout->addRow(QStringLiteral("Connect to user"), new QLineEdit(QStringLiteral("SALES")));
        layout->addRow(QStringLiteral("Service"), new QLineEdit(QStringLiteral("SALESDB")));
        own->setCentralWidget(form);
        return own;
    }
};

TEST_F(TabScreenshotTest, WindowControllerTabWithItsToolbarInTheBarPane)
{
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    auto *designer = new ScreenshotDesigner;
    manager->addTabByWindowController(designer, true, true);
    TabControlView *view = manager->lastTabControlView();
    ASSERT_NE(view, nullptr);
    QWidget *window = view->window();
    window->move(40, 40);
    window->resize(720, 420);
    // The selected item is looked up again on every pass, because the item or its tool bar view
    // may not be there yet; the null checks keep the condition false until then.
    RunEventsUntil(
        [&] {
            auto *shown =
                qobject_cast<KRVWindowControllerTabViewItem *>(view->tabView()->selectedTabViewItem());
            return shown && shown->toolbarView() && shown->toolbarView()->isVisible();
        },
        10000);
    auto *item = qobject_cast<KRVWindowControllerTabViewItem *>(view->tabView()->selectedTabViewItem());
    // If the wait ran out, this or one of the next two checks reports it before a picture is
    // saved.
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->toolbarView(), nullptr);
    EXPECT_TRUE(item->toolbarView()->isVisible());
    save(QStringLiteral("tabs-window-controller.png"));
}

} // namespace
} // namespace tabtest
