#pragma once

#include "model/ModelTabManager.h"
#include "ui/tabs/TabCloseRun.h"
#include "ui/tabs/TabControlView.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;
class KRVTabViewItem;
class KRVViewController;
class KRVWindowController;
class TabControlEnclosingWindow;
class TabMainController;

// The one owner of all tab windows. It keeps one TabControlView per tab window (the main window's,
// registered by the main window controller, and the secondary windows it makes itself), decides
// from "TabsPreferences" where a new tab goes (Alt held: a new window), opens new windows at the
// mouse, keeps the application menus and the File menu's close entries in step with the selected
// tab, and runs the closing of tabs.
class TabControlViewManager : public QObject, public ModelTabManager, private TabCloseRunHost
{
    Q_OBJECT
public:
    // The manager, made on first use; it installs itself as the object model's tab manager.
    static TabControlViewManager *sharedInstance();
    ~TabControlViewManager() override;

    // The main window controller (null-safe: every use is skipped while none is set).
    void setMainController(TabMainController *controller) { m_mainController = controller; }
    TabMainController *mainController() const { return m_mainController; }

    // Registry.
    void addTabControlView(TabControlView *view);
    void setMainTabControlView(TabControlView *view) { m_mainTabControlView = view; }
    TabControlView *mainTabControlView() const { return m_mainTabControlView; }
    void setCurrentTabControlView(TabControlView *view) { m_currentTabControlView = view; }
    TabControlView *currentTabControlView();
    QList<TabControlView *> tabControlViews() const;
    QList<KRVTabViewItem *> allTabs() const;
    TabControlView *tabControlViewByTabView(const QObject *tabView) const;
    TabControlView *lastTabControlView() const { return m_lastTabControlView; }

    // Opening tabs: the system-wide entry points. optionKey says whether Alt is held; the callers
    // that pass no value read the keyboard once here.
    void addTabByViewController(KRVViewController *controller);
    void addTabByViewController(KRVViewController *controller, bool selectTab);
    void addTabByViewController(KRVViewController *controller, bool selectTab, bool optionKey);
    void addTabByViewControllerFromObjectTab(KRVViewController *controller);
    // A document with a window of its own, shown in a tab until the tab goes.
    void addTabByWindowController(KRVWindowController *controller);
    void addTabByWindowController(KRVWindowController *controller, bool selectTab);
    void addTabByWindowController(KRVWindowController *controller, bool selectTab, bool optionKey);
    // Opened from the object list: closing the tab goes back to the list's tab.
    void addTabByWindowControllerFromObjectTab(KRVWindowController *controller);
    void placeTab(KRVTabViewItem *item, bool selectTab, bool optionKey);
    void clearBackToMainTabFlag() { m_needToGetBackObjectTabAfterClose = false; }
    bool needToGetBackObjectTabAfterClose() const { return m_needToGetBackObjectTabAfterClose; }
    TabControlView *addTabToNewWindow(KRVTabViewItem *item, const QPointF &screenPoint);
    TabControlView *createTabControlWindow();
    // Null for a new window.
    TabControlView *targetTabControlViewForAddTab(bool optionKey = false);

    // Commands.
    void selectMainTab();
    void closeCurrentTab();
    void nextTab();
    void previousTab();
    void showHideConnectionTree(bool show);
    void showStatusBarForAllWindow(bool show);
    void updateShowTabBarInAllTabControlView(bool alwaysShow);
    void reloadPreferences();

    int newTabStyle() const { return m_newTabStyle; }
    void setNewTabStyle(int style) { m_newTabStyle = style; }
    bool shouldSelectNewTabAfterAdding() const { return m_selectNewTabFlag; }
    void setSelectNewTabFlag(bool flag) { m_selectNewTabFlag = flag; }
    bool openInLatestWindow() const { return m_openInCurrentWindow; }
    void setOpenInLatestWindow(bool flag) { m_openInCurrentWindow = flag; }
    bool ignoreWarnCloseMultiTabs() const { return m_ignoreWarnCloseMultiTabs; }
    void setIgnoreWarnCloseMultiTabs(bool flag) { m_ignoreWarnCloseMultiTabs = flag; }
    bool alwaysShowTabBar() const { return m_alwaysShowTabBar; }

    // Closing (the pending-close run).
    bool closeObjectSpace(TAdmObject *objectSpace) override;
    bool closeKorvane();
    // The quit question of the application: true lets it quit; false keeps it running while a
    // tab's sheet is open (the sheet's answer quits again) or after a refusal.
    bool applicationShouldTerminate();
    bool closeTabs(const QList<KRVTabViewItem *> &tabs);
    bool closePendingTabs() { return m_closeRun.closePendingTabs(); }
    void removeTabFromTabsPendingToClose(KRVTabViewItem *item);
    void continueClosingPendingTabs() { m_closeRun.continueClosingPendingTabs(); }
    void cancelClosingPendingTabs() { m_closeRun.cancelClosingPendingTabs(); }
    bool closeCloudModelTabs() { return true; }
    int numberOfCloudModels() const { return 0; }
    const TabCloseRun &closeRun() const { return m_closeRun; }
    TAdmObject *objectSpacePendingToClose() const { return m_closeRun.objectSpacePendingToClose(); }
    // A secondary window asks before it closes; false keeps it open (for now).
    bool windowShouldClose(TabControlEnclosingWindow *window);
    void alertDidDismissTabControlViewWindowShouldClose(int returnCode);

    bool runInOpenTabShowingEntity(TAdmObject *object, bool debug, QObject *sender) override;
    QList<ModelSourceDesigner *> openSourceDesigners() const override;

    // Menus: the application menus shown in every tab window's menu bar, the File menu first.
    QList<QMenu *> mainMenus() const;
    void setMainMenus(const QList<QMenu *> &menus);
    QMenu *fileMenu() const;
    void refreshMainMenuWithTabViewItem(KRVTabViewItem *item);
    void setupFileMenuForTabWithItem(KRVTabViewItem *item);

    // Window notices.
    void windowDidBecomeKey(TabControlEnclosingWindow *window);
    void windowDidResignKey(TabControlEnclosingWindow *window);
    void windowDidMoveOrResize(TabControlEnclosingWindow *window);
    void windowWillClose(TabControlEnclosingWindow *window);
    void saveWindowProperty(QWidget *window);

    // The tab views' status-bar state for new windows when there is no main window controller.
    bool isShowingStatusBar() const;

signals:
    void mainMenusChanged();
    // A tab control view joined the manager (a new tab window's among them).
    void tabControlViewAdded(TabControlView *view);
    // The close of a connection, an object space or the program ended, whether it closed or not; sent
    // from within the close, before the closed object let its session go.
    void closeRunEnded();

private:
    TabControlViewManager();

    // The run's view of the tab windows.
    QList<QList<QObject *>> tabsByWindow() const override;
    QObject *identifierOfTab(QObject *tab) const override;
    bool canCloseTab(QObject *tab) const override;
    bool isTabInTabView(QObject *tab) const override;
    CloseAnswer closeTab(QObject *tab) override;
    void removeFixedTab(QObject *tab) override;
    void resumeQuit() override;
    void resumeCloseConnection(TAdmServer *server) override;
    void resumeCloseDatabase(TAdmObjectSpace *objectSpace) override;
    void runEnded() override { emit closeRunEnded(); }

    void forgetTabControlView(TabControlView *view);

    TabMainController *m_mainController = nullptr;
    QList<QPointer<TabControlView>> m_tabControlViews;
    QPointer<TabControlView> m_mainTabControlView;
    QPointer<TabControlView> m_currentTabControlView;
    QPointer<TabControlView> m_lastTabControlView;
    QPointer<TabControlView> m_closingTabControlView;
    bool m_ignoreWarnCloseMultiTabs = false;
    int m_newTabStyle = 3;
    bool m_openInCurrentWindow = true;
    bool m_needToGetBackObjectTabAfterClose = false;
    bool m_warnCloseMultiTabs = true;
    bool m_alwaysShowTabBar = false;
    bool m_selectNewTabFlag = true;
    TabCloseRun m_closeRun;
    mutable QList<QPointer<QMenu>> m_mainMenus;
    mutable QMenu *m_ownFileMenu = nullptr;
    bool m_menusHandedOver = false;
};

// The Alt key as the tab rules read it: held now.
bool TabOptionKeyDown();
