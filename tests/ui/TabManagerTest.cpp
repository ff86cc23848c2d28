#include "tests/ui/TabFixtures.h"

#include "app/ApplicationFolders.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/TabCloseRun.h"
#include "ui/tabs/TabControlEnclosingWindow.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabBarScrollControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <cstdlib>

// The arrow keys are left to views of this class name, whoever supplies it.
class InnerView : public QWidget
{
    Q_OBJECT
};

namespace tabtest {
namespace {

// The tab control view that shows document, or null.
TabControlView *viewShowing(const FakeDocument *document)
{
    for (TabControlView *view : manager()->tabControlViews()) {
        if (view->tabView()->indexOfTabViewItemWithIdentifier(document) >= 0)
            return view;
    }
    return nullptr;
}

QString L(const char *key)
{
    return Localized(QString::fromLatin1(key));
}

QString shownTitle(const QWidget *window)
{
    QString title = window->windowTitle();
    return title.remove(QStringLiteral("[*]"));
}

class TabPlacementTest : public TabSystemTest
{
};

TEST_F(TabPlacementTest, NewTabsGoWhereTheTabPreferencesSay)
{
    // Where each of two documents opens, after a secondary window was opened first with Alt.
    enum Where { Main, Secondary, Latest, NewWindow };
    struct Row
    {
        const char *name;
        QVariantMap preferences;
        bool secondaryIsCurrent;
        bool alt;
        Where first;
        Where second;
    };
    const Row rows[] = {
        {"style 3, current window (the secondary one)", {}, true, false, Secondary, Secondary},
        {"style 3, current window (the main one)", {}, false, false, Main, Main},
        {"style 3, main window", {{"OpenTabInCurrentWindow", false}}, true, false, Main, Main},
        {"style 1, latest window", {{"DefaultOpenInNewTab", 1}}, false, false, Latest, Latest},
        {"style 1, current secondary window",
         {{"DefaultOpenInNewTab", 1}, {"OpenTabInCurrentWindow", false}},
         true,
         false,
         Secondary,
         Secondary},
        {"style 1, main current: latest",
         {{"DefaultOpenInNewTab", 1}, {"OpenTabInCurrentWindow", false}},
         false,
         false,
         Latest,
         Latest},
        {"style 2, a window each", {{"DefaultOpenInNewTab", 2}}, true, false, NewWindow, NewWindow},
        {"Alt, style 3", {}, true, true, NewWindow, NewWindow},
        {"Alt, style 1", {{"DefaultOpenInNewTab", 1}}, false, true, NewWindow, NewWindow},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        FakeMainController *controller = makeMainWindow();
        auto *seed = new FakeDocument(QStringLiteral("seed"));
        manager()->addTabByViewController(seed, true, true);
        TabControlView *secondary = viewShowing(seed);
        ASSERT_NE(secondary, nullptr);
        ASSERT_NE(secondary, controller->mainView);
        // A second secondary window, opened first: "latest" is the newer one.
        auto *seedLatest = new FakeDocument(QStringLiteral("latest seed"));
        manager()->addTabByViewController(seedLatest, true, true);
        TabControlView *latest = viewShowing(seedLatest);
        ASSERT_NE(latest, secondary);
        manager()->setCurrentTabControlView(row.secondaryIsCurrent ? secondary : controller->mainView);
        setTabsPreferences(row.preferences);

        QList<TabControlView *> before = manager()->tabControlViews();
        const Where expected[] = {row.first, row.second};
        for (int i = 0; i < 2; ++i) {
            auto *document = new FakeDocument(QStringLiteral("doc %1").arg(i));
            manager()->addTabByViewController(document, true, row.alt);
            TabControlView *shownIn = viewShowing(document);
            ASSERT_NE(shownIn, nullptr);
            switch (expected[i]) {
            case Main:
                EXPECT_EQ(shownIn, controller->mainView);
                break;
            case Secondary:
                EXPECT_EQ(shownIn, secondary);
                break;
            case Latest:
                EXPECT_EQ(shownIn, latest);
                break;
            case NewWindow:
                EXPECT_FALSE(before.contains(shownIn));
                EXPECT_EQ(shownIn->tabView()->numberOfTabViewItems(), 1);
                break;
            }
            EXPECT_EQ(shownIn->tabView()->selectedTabViewItem()->identifier(), document);
            before = manager()->tabControlViews();
            // The current window follows the window the tab went to only when it becomes key; keep
            // the row's current window.
            manager()->setCurrentTabControlView(row.secondaryIsCurrent ? secondary : controller->mainView);
        }
    }
}

TEST_F(TabPlacementTest, StyleOneWithOnlyTheMainWindowOpensANewWindowThenUsesIt)
{
    FakeMainController *controller = makeMainWindow();
    setTabsPreferences({{"DefaultOpenInNewTab", 1}});
    auto *first = new FakeDocument(QStringLiteral("first"));
    manager()->addTabByViewController(first, true, false);
    TabControlView *opened = viewShowing(first);
    ASSERT_NE(opened, controller->mainView);
    auto *second = new FakeDocument(QStringLiteral("second"));
    manager()->addTabByViewController(second, true, false);
    EXPECT_EQ(viewShowing(second), opened);

    // Closing the latest secondary window makes the one registered before it the target.
    auto *later = new FakeDocument(QStringLiteral("later"));
    manager()->addTabByViewController(later, true, true);
    TabControlView *latest = viewShowing(later);
    ASSERT_NE(latest, opened);
    latest->window()->close();
    flushDeletes();
    auto *back = new FakeDocument(QStringLiteral("back"));
    manager()->addTabByViewController(back, true, false);
    EXPECT_EQ(viewShowing(back), opened);

    // Closing the last secondary window makes style 1 open a new window again.
    setTabsPreferences({{"DefaultOpenInNewTab", 1}, {"WarnCloseMultiTabs", false}});
    opened->window()->close();
    flushDeletes();
    auto *third = new FakeDocument(QStringLiteral("third"));
    manager()->addTabByViewController(third, true, false);
    ASSERT_NE(viewShowing(third), nullptr);
    EXPECT_NE(viewShowing(third), controller->mainView);
}

TEST_F(TabPlacementTest, StyleTwoHidesTheStripOfAOneTabWindowUnlessAlwaysShown)
{
    struct Row
    {
        QVariantMap preferences;
        bool hidden;
    };
    for (const Row &row : {Row{{{"DefaultOpenInNewTab", 2}}, true},
                           Row{{{"DefaultOpenInNewTab", 2}, {"AlwaysShowTabBar", true}}, false},
                           Row{{{"DefaultOpenInNewTab", 3}}, false}}) {
        setTabsPreferences(row.preferences);
        auto *document = new FakeDocument(QStringLiteral("alone"));
        manager()->addTabByViewController(document, true, true);
        TabControlView *view = viewShowing(document);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tabBar()->isTabBarHidden(), row.hidden);
        // The title shows exactly while the strip is hidden.
        EXPECT_EQ(shownTitle(view->window()), row.hidden ? QStringLiteral("alone") : QString());
    }
}

TEST_F(TabPlacementTest, SavingTheTabPreferencesShowsOrHidesTheStripsOfOneTabWindows)
{
    setTabsPreferences({{"DefaultOpenInNewTab", 2}});
    auto *document = new FakeDocument(QStringLiteral("alone"));
    manager()->addTabByViewController(document);
    TabControlView *view = viewShowing(document);
    ASSERT_TRUE(view->tabBar()->isTabBarHidden());
    setTabsPreferences({{"DefaultOpenInNewTab", 2}, {"AlwaysShowTabBar", true}});
    manager()->updateShowTabBarInAllTabControlView(true);
    EXPECT_FALSE(view->tabBar()->isTabBarHidden());
    EXPECT_FALSE(view->addTabButton()->isHidden());
}

TEST_F(TabPlacementTest, WithoutSelectNewTabTheTabIsAddedUnselectedAndTheWindowStillComesForward)
{
    FakeMainController *controller = makeMainWindow();
    setTabsPreferences({{"SelectNewTab", false}});
    auto *document = new FakeDocument(QStringLiteral("quiet"));
    manager()->addTabByViewController(document);
    ASSERT_EQ(viewShowing(document), controller->mainView);
    EXPECT_EQ(controller->mainView->tabView()->selectedTabViewItem(), controller->objectListTab);
    EXPECT_TRUE(controller->mainWindow->isVisible());
    EXPECT_EQ(manager()->currentTabControlView(), controller->mainView);
}

TEST_F(TabPlacementTest, ANewWindowOpensAtTheMouseOrOverTheLastMovedOne)
{
    FakeMainController *controller = makeMainWindow();
    auto *first = new FakeDocument(QStringLiteral("first"));
    manager()->addTabByViewController(first, true, true);
    // The last window moved and resized, a tab window or the main one, places the next new window.
    const struct
    {
        const char *what;
        QWidget *window;
        QPoint at;
        QSize size;
    } rows[] = {{"tab window", viewShowing(first)->window(), {50, 60}, {730, 490}},
                {"main window", controller->mainWindow, {60, 80}, {735, 480}}};
    for (const auto &row : rows) {
        row.window->move(row.at);
        row.window->resize(row.size);
        const QVariantMap saved = GetUserDefaultValue(0, QStringLiteral("NewWindowProperty")).toMap();
        EXPECT_EQ(saved.value("x").toInt(), row.at.x()) << row.what;
        EXPECT_EQ(saved.value("width").toInt(), row.size.width()) << row.what;
        EXPECT_EQ(saved.value("x").typeId(), QMetaType::Float) << row.what;

        auto *next = new FakeDocument(QStringLiteral("next"));
        manager()->addTabByViewController(next, true, true);
        QWidget *opened = viewShowing(next)->window();
        EXPECT_EQ(opened->pos(), row.at) << row.what;
        EXPECT_EQ(opened->size(), row.size) << row.what;
    }
}

class TabWindowTest : public TabSystemTest
{
protected:
    // A secondary window holding documents with the given titles; the last one is selected.
    TabControlView *secondaryWith(const QStringList &titles, QList<FakeDocument *> *documents = nullptr)
    {
        TabControlView *view = nullptr;
        for (const QString &title : titles) {
            auto *document = new FakeDocument(title);
            if (documents)
                documents->append(document);
            if (!view) {
                manager()->addTabByViewController(document, true, true);
                view = viewShowing(document);
                view->window()->resize(1100, 600);
            } else {
                manager()->setCurrentTabControlView(view);
                manager()->addTabByViewController(document, true, false);
            }
        }
        manager()->setCurrentTabControlView(view);
        return view;
    }

    static QStringList fileMenuEntries()
    {
        QStringList entries;
        for (QAction *action : manager()->fileMenu()->actions()) {
            if (!action->isSeparator())
                entries << action->text() + " " + action->shortcut().toString();
        }
        return entries;
    }
};

TEST_F(TabWindowTest, FileMenuHoldsCloseTabAndCloseWithSeveralTabsAndOnlyCloseWithOne)
{
    TabControlView *view = secondaryWith({"one"});
    EXPECT_EQ(fileMenuEntries(), (QStringList{L("close") + " Ctrl+W"}));
    manager()->setCurrentTabControlView(view);
    manager()->addTabByViewController(new FakeDocument(QStringLiteral("two")), true, false);
    EXPECT_EQ(fileMenuEntries(), (QStringList{L("closetab") + " Ctrl+W", L("close") + " Ctrl+Shift+W"}));

    // The window's menu bar shows the shared application menus.
    auto *window = qobject_cast<TabControlEnclosingWindow *>(view->window());
    ASSERT_FALSE(window->menuBar()->actions().isEmpty());
    EXPECT_EQ(window->menuBar()->actions().first()->menu(), manager()->fileMenu());

    // "closetab" closes the current tab.
    QAction *closeTab = manager()->fileMenu()->actions().at(manager()->fileMenu()->actions().size() - 2);
    closeTab->trigger();
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 1);
    EXPECT_EQ(fileMenuEntries(), (QStringList{L("close") + " Ctrl+W"}));
}

TEST_F(TabWindowTest, TitleEditedMarkIconAndStatusFollowTheSelectedTab)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"plain", "coloured"}, &documents);
    QWidget *window = view->window();
    FakeDocument *plain = documents[0];
    FakeDocument *coloured = documents[1];
    coloured->colour = QColor(200, 40, 40);
    coloured->status = QStringLiteral("3 rows");

    view->tabView()->selectTabViewItemAtIndex(0);
    view->tabView()->selectTabViewItemAtIndex(1);
    // Two tabs: the secondary window hides its title; the mark and the status follow the tab.
    EXPECT_EQ(shownTitle(window), QString());
    EXPECT_EQ(view->windowLabelColor(), QColor(200, 40, 40));
    auto *enclosing = qobject_cast<TabControlEnclosingWindow *>(window);
    EXPECT_EQ(enclosing->tabStatusBar()->text(), QStringLiteral("3 rows"));

    view->tabView()->selectTabViewItemAtIndex(0);
    EXPECT_FALSE(view->windowLabelColor().isValid());
    EXPECT_EQ(enclosing->tabStatusBar()->text(), QString());

    // Edited: the label and the window's edited state follow the announcement.
    plain->title = QStringLiteral("plain 2");
    plain->refreshTitleWithDocumentEdited(true);
    KRVTabViewItem *item = view->tabView()->tabViewItemAtIndex(0);
    EXPECT_EQ(item->label(), QStringLiteral("plain 2"));
    EXPECT_TRUE(item->isDocumentEdited());
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(view->tabBar()->cellAtIndex(0)->isEdited);
    // Selecting a tab clears the window's edited state until the tab's next title announcement.
    view->tabView()->selectTabViewItemAtIndex(1);
    view->tabView()->selectTabViewItemAtIndex(0);
    EXPECT_FALSE(window->isWindowModified());
    plain->refreshTitleWithDocumentEdited(true);
    EXPECT_TRUE(window->isWindowModified());

    // An icon change of an unselected tab leaves the window alone.
    coloured->colour = QColor(10, 10, 200);
    emit coloured->tabIconChanged();
    EXPECT_FALSE(view->windowLabelColor().isValid());
}

// The colour mark is drawn into the window's icon, in its lower left quarter: the label colour at
// 0.8 opacity inside a light grey frame. A tab without colour (nor icon) leaves the window no icon.
TEST_F(TabWindowTest, TheColourMarkIsDrawnIntoTheWindowIcon)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"plain", "coloured"}, &documents);
    QWidget *window = view->window();
    documents[1]->colour = QColor(200, 40, 40);
    view->tabView()->selectTabViewItemAtIndex(0);
    view->tabView()->selectTabViewItemAtIndex(1);
    const QImage icon = window->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    const struct
    {
        const char *what;
        QPoint at;
        QColor expected;
    } pixels[] = {
        {"the mark's square", {8, 24}, QColor(200, 40, 40, 204)},
        {"its frame", {3, 24}, QColor(193, 193, 193)},
        {"outside the frame", {1, 24}, QColor(0, 0, 0, 0)},
        {"the upper quarters", {8, 8}, QColor(0, 0, 0, 0)},
        {"the lower right quarter", {24, 24}, QColor(0, 0, 0, 0)},
    };
    for (const auto &p : pixels) {
        const QColor got = icon.pixelColor(p.at);
        EXPECT_LE(std::abs(got.red() - p.expected.red()) + std::abs(got.green() - p.expected.green()) +
                      std::abs(got.blue() - p.expected.blue()) + std::abs(got.alpha() - p.expected.alpha()),
                  4)
            << p.what << ": " << got.name(QColor::HexArgb).toStdString();
    }
    view->tabView()->selectTabViewItemAtIndex(0);
    EXPECT_TRUE(window->windowIcon().isNull()) << "switching to a tab without colour takes the mark away";
}

TEST_F(TabWindowTest, AConnectionColourChangeRedrawsTheTabsAndMarksTheWindowForTheSelectedOne)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"selected", "other"}, &documents);
    view->tabView()->selectTabViewItemAtIndex(0);
    documents[0]->colour = QColor(Qt::red);
    documents[1]->colour = QColor(Qt::blue);
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("TAdmServerColorDidChange"));
    EXPECT_EQ(view->windowLabelColor(), QColor(Qt::red));
    QStringList groups;
    for (QAction *action : view->tabBar()->scrollListMenu()->actions())
        groups << action->text();
    EXPECT_EQ(groups, (QStringList{"", "other", "", "selected"}));
}

TEST_F(TabWindowTest, NextAndPreviousWrapAroundInStripOrder)
{
    TabControlView *view = secondaryWith({"a", "b", "c"});
    TabControlTabView *tabs = view->tabView();
    struct Row
    {
        int from;
        bool backwards;
        int to;
    };
    for (const Row &row : {Row{2, false, 0}, Row{0, true, 2}, Row{1, false, 2}, Row{1, true, 0}}) {
        tabs->selectTabViewItemAtIndex(row.from);
        view->moveToAdjacentTab(row.backwards);
        EXPECT_EQ(tabs->indexOfTabViewItem(tabs->selectedTabViewItem()), row.to) << row.from << row.backwards;
    }
}

TEST_F(TabWindowTest, ClosingTheSelectedTabSelectsItsRightNeighbour)
{
    struct Row
    {
        int closing;
        QString selectedAfter;
    };
    for (const Row &row : {Row{1, "c"}, Row{0, "b"}, Row{3, "c"}}) {
        TabControlView *view = secondaryWith({"a", "b", "c", "d"});
        view->tabView()->selectTabViewItemAtIndex(row.closing);
        EXPECT_TRUE(view->closeTab(view->tabView()->selectedTabViewItem()));
        EXPECT_EQ(view->tabView()->selectedTabViewItem()->label(), row.selectedAfter) << row.closing;
        EXPECT_EQ(view->tabBar()->numberOfVisibleTabs(), 3);
    }
}

TEST_F(TabWindowTest, ADocumentClosesItsOwnTabAndTheItemGoesAwayLater)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"a", "b"}, &documents);
    QPointer<KRVTabViewItem> item = view->tabView()->tabViewItemAtIndex(1);
    QPointer<FakeDocument> document = documents[1];
    QPointer<QWidget> content = document->view();
    document->performCloseTab();
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 1);
    EXPECT_EQ(document->willCloseCount, 1);
    // Still there while the close call returns up the stack.
    EXPECT_TRUE(item && document && content);
    flushDeletes();
    EXPECT_FALSE(item || document || content);
}

TEST_F(TabWindowTest, ARefusingDocumentKeepsItsTab)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"a", "b"}, &documents);
    documents[0]->refusal = FakeDocument::Refusal::Silently;
    view->tabView()->selectTabViewItemAtIndex(1);
    documents[0]->performCloseTab();
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 2);
    // The refusing tab is brought forward.
    EXPECT_EQ(view->tabView()->selectedTabViewItem()->identifier(), documents[0]);
}

TEST_F(TabWindowTest, ClosingTheLastTabClosesTheSecondaryWindow)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"only"}, &documents);
    QPointer<QWidget> window = view->window();
    documents[0]->performCloseTab();
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_FALSE(manager()->tabControlViews().contains(view));
}

TEST_F(TabWindowTest, CtrlShiftArrowsMoveTheCaretInTextFieldsAndBracesSwitchTabsEverywhere)
{
    TabControlView *view = secondaryWith({"a", "b", "c"});
    QWidget *window = view->window();
    window->show();
    view->tabView()->selectTabViewItemAtIndex(0);
    auto *field = new QLineEdit(QStringLiteral("select these words"),
                                view->tabView()->selectedTabViewItem()->tabContentView());
    field->show();
    field->setFocus();
    field->setCursorPosition(0);
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

    QTest::keyClick(field, Qt::Key_Right, ctrlShift);
    EXPECT_EQ(view->tabView()->indexOfTabViewItem(view->tabView()->selectedTabViewItem()), 0);
    EXPECT_GT(field->cursorPosition(), 0);
    EXPECT_TRUE(field->hasSelectedText());

    QTest::keyClick(field, Qt::Key_BraceRight, ctrlShift);
    EXPECT_EQ(view->tabView()->indexOfTabViewItem(view->tabView()->selectedTabViewItem()), 1);

    // Outside a text field the arrows switch tabs too.
    QWidget *plainContent = view->tabView()->selectedTabViewItem()->tabContentView();
    QTest::keyClick(plainContent, Qt::Key_Right, ctrlShift);
    EXPECT_EQ(view->tabView()->indexOfTabViewItem(view->tabView()->selectedTabViewItem()), 2);
    QTest::keyClick(plainContent, Qt::Key_BraceLeft, ctrlShift);
    EXPECT_EQ(view->tabView()->indexOfTabViewItem(view->tabView()->selectedTabViewItem()), 1);

    // A closing window takes no more keys.
    qobject_cast<TabControlEnclosingWindow *>(window)->setAcceptEvent(false);
    QTest::keyClick(plainContent, Qt::Key_BraceLeft, ctrlShift);
    EXPECT_EQ(view->tabView()->indexOfTabViewItem(view->tabView()->selectedTabViewItem()), 1);
}

TEST_F(TabWindowTest, TheOnlyTabOfAFullScreenWindowCannotBeDragged)
{
    TabControlView *view = secondaryWith({"alone"});
    KRVTabViewItem *item = view->tabView()->tabViewItemAtIndex(0);
    EXPECT_TRUE(view->tabViewShouldDragTabViewItem(view->tabView(), item));
    view->window()->showFullScreen();
    EXPECT_FALSE(view->tabViewShouldDragTabViewItem(view->tabView(), item));
    item->setCanDrag(false);
    view->window()->showNormal();
    EXPECT_FALSE(view->tabViewShouldDragTabViewItem(view->tabView(), item));
}

TEST_F(TabWindowTest, TheToolbarToggleAnnouncesItselfAndIsOffInFullScreen)
{
    TabControlView *view = secondaryWith({"a"});
    auto *window = qobject_cast<TabControlEnclosingWindow *>(view->window());
    QToolBar *toolbar = window->addToolBar(QStringLiteral("tools"));
    window->show();
    toolbar->show();
    ASSERT_TRUE(toolbar->isVisible());
    int announced = 0;
    const quint64 token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("TabControlEnclosingWindowToggleToolbarShownNotification"), nullptr,
        [&announced](const Notification &) { ++announced; });
    window->toggleToolbarShown();
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(announced, 1);
    window->showFullScreen();
    EXPECT_FALSE(window->canToggleToolbarShown());
    window->toggleToolbarShown();
    EXPECT_EQ(announced, 1);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(TabWindowTest, TheStatusBarShowsOnceAndTakesTwentyFourPixels)
{
    TabControlView *view = secondaryWith({"a"});
    auto *window = qobject_cast<TabControlEnclosingWindow *>(view->window());
    const int full = window->contentView()->height();
    ASSERT_EQ(view->height(), full);
    window->showStatusBar(true);
    window->showStatusBar(true);
    EXPECT_EQ(view->height(), full - 24);
    EXPECT_FALSE(window->tabStatusBar()->isHidden());
    window->showStatusBar(false);
    EXPECT_EQ(view->height(), full);
    EXPECT_TRUE(window->tabStatusBar()->isHidden());
}

TEST_F(TabWindowTest, TheObjectListTabTakesNoRoomShowsNoCloseButtonAndCannotBeClosedFromItsMenu)
{
    FakeMainController *controller = makeMainWindow();
    controller->mainWindow->resize(1200, 700);
    manager()->addTabByViewController(new FakeDocument(QStringLiteral("designer")), true, false);
    TBXTabBarControl *strip = controller->mainView->tabBar();
    ASSERT_EQ(strip->numberOfVisibleTabs(), 2);
    EXPECT_EQ(strip->cellAtIndex(0)->frame.width(), 0);
    EXPECT_TRUE(strip->cellAtIndex(0)->closeButtonSuppressed);
    EXPECT_EQ(strip->cellAtIndex(1)->frame.x(), 0);
    EXPECT_EQ(strip->cellAtIndex(1)->frame.width(), 230);
    EXPECT_FALSE(strip->cellAtIndex(1)->closeButtonSuppressed);

    std::unique_ptr<QMenu> menu(controller->mainView->contextMenuForTabViewItem(controller->objectListTab));
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << action->text() + (action->isEnabled() ? "" : " (disabled)");
    EXPECT_EQ(entries, (QStringList{L("closeothertabs"), L("closetab") + " (disabled)",
                                    L("opentabinnewwindow") + " (disabled)"}));

    // The home button follows the selection.
    controller->mainView->tabView()->selectTabViewItemAtIndex(1);
    EXPECT_FALSE(controller->home->isChecked());
    manager()->selectMainTab();
    EXPECT_TRUE(controller->home->isChecked());
    EXPECT_EQ(shownTitle(controller->mainWindow), QStringLiteral("Connections"));
}

TEST_F(TabWindowTest, ADocumentOpenedFromTheObjectListReturnsToItWhenClosed)
{
    FakeMainController *controller = makeMainWindow();
    auto *other = new FakeDocument(QStringLiteral("other"));
    manager()->addTabByViewController(other, true, false);
    auto *fromList = new FakeDocument(QStringLiteral("from list"));
    manager()->addTabByViewControllerFromObjectTab(fromList);
    fromList->performCloseTab();
    EXPECT_EQ(controller->mainView->tabView()->selectedTabViewItem(), controller->objectListTab);

    // With another tab selected in between, the usual neighbour rule applies.
    auto *again = new FakeDocument(QStringLiteral("again"));
    manager()->addTabByViewControllerFromObjectTab(again);
    controller->mainView->tabView()->selectTabViewItemAtIndex(1);
    controller->mainView->tabView()->selectTabViewItemAtIndex(2);
    again->performCloseTab();
    EXPECT_EQ(controller->mainView->tabView()->selectedTabViewItem()->identifier(), other);
}

TEST_F(TabWindowTest, ContextMenuCloseTabSelectsAnUnselectedTabFirstAndClosesItThroughTheRun)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"a", "b", "c"}, &documents);
    view->tabView()->selectTabViewItemAtIndex(2);
    documents[0]->refusal = FakeDocument::Refusal::WithOwnSheet;
    view->controlClickMenuAction(1, view->tabView()->tabViewItemAtIndex(0));
    // It asks, selected; the run waits for its sheet.
    EXPECT_EQ(view->tabView()->selectedTabViewItem()->identifier(), documents[0]);
    EXPECT_FALSE(g_cancelClosingTab);
    documents[0]->discardAndClose();
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 2);
    EXPECT_TRUE(g_cancelClosingTab);
}

TEST(TabArrowKeys, BelongToTextFieldsAndEditorsOnly)
{
    struct Row
    {
        const char *name;
        std::function<QWidget *()> make;
        bool belongs;
    };
    const Row rows[] = {
        {"line edit", [] { return new QLineEdit; }, true},
        {"text edit", [] { return new QTextEdit; }, true},
        {"plain text edit", [] { return new QPlainTextEdit; }, true},
        {"SQL editor", [] { return new QsciScintilla; }, true},
        {"button", [] { return new QPushButton; }, false},
        {"plain widget", [] { return new QWidget; }, false},
        {"a view named InnerView", [] { return new InnerView; }, true},
    };
    for (const Row &row : rows) {
        std::unique_ptr<QWidget> widget(row.make());
        EXPECT_EQ(TabArrowKeysBelongToWidget(widget.get()), row.belongs) << row.name;
    }
    EXPECT_FALSE(TabArrowKeysBelongToWidget(nullptr));
}

TEST_F(TabWindowTest, ContextMenuOpensATabInANewWindowAndClosesOthers)
{
    QList<FakeDocument *> documents;
    TabControlView *view = secondaryWith({"a", "b", "c"}, &documents);
    KRVTabViewItem *b = view->tabView()->tabViewItemAtIndex(1);
    view->controlClickMenuAction(2, b);
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 2);
    TabControlView *moved = viewShowing(documents[1]);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, view);

    view->controlClickMenuAction(0, view->tabView()->tabViewItemAtIndex(0));
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 1);
    EXPECT_EQ(view->tabView()->tabViewItemAtIndex(0)->identifier(), documents[0]);
}

} // namespace
} // namespace tabtest

#include "TabManagerTest.moc"
