/*
 * Keeps the register of open tab areas, decides which window a new tab lands in, and steers the
 * closing of tabs, windows, connections and the application. A new tab goes through placeTab(),
 * which refreshes the cached preferences, picks a target from the main, current and last view, and
 * opens a window when there is none. Closing goes through m_closeRun, which is built on this
 * object as its host: it asks tabs through closeTab() and, after an answer that came later, starts
 * again through the resume methods. When a window becomes key it becomes the current one, and the
 * menus are rebuilt for its selected tab. Views leave the register through forgetTabControlView(),
 * which also repairs the current and last pointers.
 */
#include "ui/tabs/TabControlViewManager.h"

#include "app/ApplicationFolders.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/KorvaneMainMenuSource.h"
#include "ui/tabs/TabControlEnclosingWindow.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabMainController.h"
#include "ui/tabs/TabRules.h"
#include "ui/tabstrip/TBXTabBarControl.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>

namespace {
// A window-modal dialog (a sheet) is open over window.
bool hasOpenSheet(const QWidget *window)
{
    // The parent's window() is compared, not the parent itself, so a dialog parented to some
    // widget deep inside the window counts too. Non-modal and hidden dialogs don't.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && top->windowModality() != Qt::NonModal &&
            top->parentWidget() && top->parentWidget()->window() == window)
            return true;
    }
    return false;
}

QVariantMap tabsPreferences()
{
    // A missing entry gives an empty map, so reloadPreferences() then falls back to its defaults
    // key by key.
    return GetPreferencesDictionary().value(QStringLiteral("TabsPreferences")).toMap();
}
} // namespace

bool TabOptionKeyDown()
{
    // Asks the platform for the key state at this moment; the state Qt keeps from the last event
    // could be out of date when a tab is opened from a timer or a reply.
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

TabControlViewManager *TabControlViewManager::sharedInstance()
{
    // The initialiser runs once, on the first call, and hands the manager to the model before any
    // caller gets it.
    static TabControlViewManager *manager = [] {
        auto *made = new TabControlViewManager;
        SetModelTabManager(made);
        return made;
    }();
    return manager;
}

TabControlViewManager::TabControlViewManager() : m_closeRun(*this)
{
    reloadPreferences();
}

TabControlViewManager::~TabControlViewManager()
{
    // Unregisters only itself: if another manager has been set in the meantime, the model keeps
    // that one.
    if (ModelTabs() == this)
        SetModelTabManager(nullptr);
    // This menu was created without a parent, so nothing else deletes it; menus received through
    // setMainMenus() are not deleted here.
    delete m_ownFileMenu;
}

void TabControlViewManager::addTabControlView(TabControlView *view)
{
    // Adding a view twice is harmless: the second call neither appends nor emits, so listeners
    // hear of a view once through this path.
    if (view && !m_tabControlViews.contains(view)) {
        m_tabControlViews.append(view);
        emit tabControlViewAdded(view);
    }
}

QList<TabControlView *> TabControlViewManager::tabControlViews() const
{
    QList<TabControlView *> views;
    // The list holds QPointers, which turn null when a view is destroyed without being forgotten
    // first. Going through this method, and not m_tabControlViews, spares callers the null checks.
    for (const QPointer<TabControlView> &view : m_tabControlViews) {
        if (view)
            views.append(view.data());
    }
    return views;
}

TabControlView *TabControlViewManager::currentTabControlView()
{
    // The remembered view counts only while it is still registered. Otherwise the most recently
    // registered view takes its place and is stored, so this getter changes state; with no views
    // it returns null.
    const QList<TabControlView *> views = tabControlViews();
    if (m_currentTabControlView && views.contains(m_currentTabControlView.data()))
        return m_currentTabControlView;
    m_currentTabControlView = views.isEmpty() ? nullptr : views.last();
    return m_currentTabControlView;
}

QList<KRVTabViewItem *> TabControlViewManager::allTabs() const
{
    // The order is that of registration, then of the tabs within a view.
    // runInOpenTabShowingEntity() depends on it, as it takes the first match.
    QList<KRVTabViewItem *> tabs;
    for (TabControlView *view : tabControlViews())
        tabs += view->tabView()->tabViewItems();
    return tabs;
}

QList<ModelSourceDesigner *> TabControlViewManager::openSourceDesigners() const
{
    QList<ModelSourceDesigner *> designers;
    for (KRVTabViewItem *item : allTabs())
        if (auto *designer = dynamic_cast<ModelSourceDesigner *>(item->identifier()))
            designers << designer;
    return designers;
}

TabControlView *TabControlViewManager::tabControlViewByTabView(const QObject *tabView) const
{
    // Compares addresses only, so tabView may be any QObject; null is returned when no registered
    // view owns it.
    for (TabControlView *view : tabControlViews()) {
        if (view->tabView() == tabView)
            return view;
    }
    return nullptr;
}

void TabControlViewManager::addTabByViewController(KRVViewController *controller)
{
    addTabByViewController(controller, shouldSelectNewTabAfterAdding());
}

void TabControlViewManager::addTabByViewController(KRVViewController *controller, bool selectTab)
{
    addTabByViewController(controller, selectTab, TabOptionKeyDown());
}

void TabControlViewManager::addTabByViewController(KRVViewController *controller, bool selectTab,
                                                   bool optionKey)
{
    // The item is created before a target is known; placeTab() puts it in an existing view or in a
    // new window.
    placeTab(new KRVViewControllerTabViewItem(controller), selectTab, optionKey);
}

void TabControlViewManager::addTabByWindowController(KRVWindowController *controller)
{
    addTabByWindowController(controller, shouldSelectNewTabAfterAdding());
}

void TabControlViewManager::addTabByWindowController(KRVWindowController *controller, bool selectTab)
{
    addTabByWindowController(controller, selectTab, TabOptionKeyDown());
}

void TabControlViewManager::addTabByWindowController(KRVWindowController *controller, bool selectTab,
                                                     bool optionKey)
{
    placeTab(new KRVWindowControllerTabViewItem(controller), selectTab, optionKey);
}

void TabControlViewManager::addTabByViewControllerFromObjectTab(KRVViewController *controller)
{
    addTabByViewController(controller);
    // Set after the tab is placed, so whatever runs while it is added and selected still sees the
    // old value.
    m_needToGetBackObjectTabAfterClose = true;
}

void TabControlViewManager::addTabByWindowControllerFromObjectTab(KRVWindowController *controller)
{
    addTabByWindowController(controller);
    m_needToGetBackObjectTabAfterClose = true;
}

void TabControlViewManager::placeTab(KRVTabViewItem *item, bool selectTab, bool optionKey)
{
    // Comes first because the target choice below reads the cached style and current-window flag;
    // a changed preference thus applies to this very tab.
    reloadPreferences();
    TabControlView *target = targetTabControlViewForAddTab(optionKey);
    if (!target) {
        // The new window opens near the mouse. createTabControlWindow() has set
        // m_lastTabControlView to its view by the time this returns, which is how the next line
        // finds the target.
        addTabToNewWindow(item, QCursor::pos());
        target = m_lastTabControlView;
    } else {
        target->addTab(item);
    }
    if (!target)
        return;
    // Both must agree: a caller passing true can't override the preference, while false does keep
    // the present tab selected.
    if (selectTab && shouldSelectNewTabAfterAdding())
        target->tabView()->selectTabViewItem(item);
    // Made key: the window becomes the current one now, not when the system reports it.
    m_currentTabControlView = target;
    QWidget *window = target->window();
    window->show();
    window->raise();
    window->activateWindow();
    target->updateHideSingleTabByPref();
}

TabControlView *TabControlViewManager::targetTabControlViewForAddTab(bool optionKey)
{
    // Gathers the state as plain values so that the choice itself is made by
    // TargetTabControlViewForAddTab() without touching a widget.
    TabTargetQuestion question;
    question.style = m_newTabStyle;
    question.openInCurrentWindow = m_openInCurrentWindow;
    question.optionKey = optionKey;
    question.registeredViews = int(tabControlViews().size());
    question.hasMain = m_mainTabControlView != nullptr;
    // Also true when both pointers are null, so it means something only together with hasMain.
    question.currentIsMain = m_currentTabControlView == m_mainTabControlView;
    switch (TargetTabControlViewForAddTab(question)) {
    case TabTarget::Current:
        // The raw member is returned, not currentTabControlView(), so no other view is
        // substituted. If it is null, placeTab() opens a new window just as for NewWindow.
        return m_currentTabControlView;
    case TabTarget::Main:
        return m_mainTabControlView;
    case TabTarget::Latest:
        return m_lastTabControlView;
    case TabTarget::NewWindow:
        break;
    }
    return nullptr;
}

TabControlView *TabControlViewManager::createTabControlWindow()
{
    auto *window = new TabControlEnclosingWindow;
    // The window deletes itself once its close is accepted; this is why views are held by QPointer
    // in the register.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMinimumSize(720, 480);
    window->resize(1080, 720);
    window->move(100, 100);
    auto *view = new TabControlView;
    // Set before the signal below, so listeners already find the new view as the last one.
    // placeTab() relies on it as well.
    m_lastTabControlView = view;
    view->setEnclosingWindow(window);
    window->showStatusBar(isShowingStatusBar());
    // Appended directly, without the duplicate test of addTabControlView(), since the view has
    // just been made. It is registered before the signal, so a listener that walks
    // tabControlViews() meets it. The window is still hidden here; addTabToNewWindow() shows it.
    m_tabControlViews.append(view);
    emit tabControlViewAdded(view);
    return view;
}

TabControlView *TabControlViewManager::addTabToNewWindow(KRVTabViewItem *item, const QPointF &screenPoint)
{
    // Measured before the item is given to the new view, while it can still tell the size of the
    // one it comes from. An item that has never been in a tab view yields an invalid size.
    const QSizeF tabViewSize = item->tabView() ? QSizeF(item->tabView()->size()) : QSizeF();
    TabControlView *view = createTabControlWindow();
    QWidget *window = view->window();
    NewTabWindowQuestion question;
    const QVariant saved = GetUserDefaultValue(0, QStringLiteral("NewWindowProperty"));
    // Without a stored frame, question.saved keeps its default and the placement rule has to do
    // without it. The keys are the ones saveWindowProperty() writes.
    if (saved.isValid()) {
        const QVariantMap frame = saved.toMap();
        question.saved =
            QRectF(frame.value(QStringLiteral("x")).toDouble(), frame.value(QStringLiteral("y")).toDouble(),
                   frame.value(QStringLiteral("width")).toDouble(),
                   frame.value(QStringLiteral("height")).toDouble());
    }
    question.style = m_newTabStyle;
    question.tabViewSize = tabViewSize;
    question.mouse = screenPoint;
    QScreen *screen = QGuiApplication::screenAt(screenPoint.toPoint());
    // screenAt() returns null for a point outside every screen, for instance in the gap beside a
    // smaller monitor; the primary screen stands in.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        question.screen = screen->availableGeometry();
    const QRect frame = NewTabWindowFrame(question);
    // Only the side that is too small grows: with the 720 x 480 minimum, a frame of 600 x 900
    // becomes 720 x 900. Size and position are set before show(), so the window doesn't jump after
    // appearing.
    window->resize(frame.size().expandedTo(window->minimumSize()));
    window->move(frame.topLeft());
    view->addTab(item);
    window->setWindowOpacity(1.0);
    window->show();
    window->raise();
    window->activateWindow();
    return view;
}

void TabControlViewManager::selectMainTab()
{
    if (m_mainTabControlView)
        m_mainTabControlView->selectMainTab();
}

void TabControlViewManager::closeCurrentTab()
{
    // Closes through the strip and not by removing the item, so the strip's delegate gets to run
    // its checks and may refuse.
    if (TabControlView *current = currentTabControlView())
        current->tabBar()->closeTab(current->tabView()->selectedTabViewItem());
}

void TabControlViewManager::nextTab()
{
    if (TabControlView *current = currentTabControlView())
        current->nextTab();
}

void TabControlViewManager::previousTab()
{
    if (TabControlView *current = currentTabControlView())
        current->previousTab();
}

void TabControlViewManager::showHideConnectionTree(bool show)
{
    if (m_mainTabControlView)
        m_mainTabControlView->showHideKorvaneConnectionTree(show);
}

void TabControlViewManager::showStatusBarForAllWindow(bool show)
{
    for (TabControlView *view : tabControlViews()) {
        // A registered view may sit in a window of another class; the cast gives null there and
        // that window is passed over.
        if (auto *window = qobject_cast<TabControlEnclosingWindow *>(view->window()))
            window->showStatusBar(show);
    }
}

void TabControlViewManager::updateShowTabBarInAllTabControlView(bool alwaysShow)
{
    // Changed before the views are told to update. The value holds until the next
    // reloadPreferences(), which takes the stored AlwaysShowTabBar again. The main view is left
    // out of the update.
    m_alwaysShowTabBar = alwaysShow;
    for (TabControlView *view : tabControlViews()) {
        if (view != m_mainTabControlView)
            view->updateHideSingleTabByPref();
    }
}

void TabControlViewManager::reloadPreferences()
{
    const QVariantMap tabs = tabsPreferences();
    // Tells a missing key from a stored false: without SelectNewTab the result is the fallback
    // true, with a stored false it stays false. A plain toBool() would turn both into false.
    const auto flag = [&tabs](const char *key, bool fallback) {
        const QVariant value = tabs.value(QString::fromLatin1(key));
        return value.isValid() ? value.toBool() : fallback;
    };
    const QVariant style = tabs.value(QStringLiteral("DefaultOpenInNewTab"));
    m_newTabStyle = style.isValid() ? style.toInt() : 3;
    m_openInCurrentWindow = flag("OpenTabInCurrentWindow", true);
    m_selectNewTabFlag = flag("SelectNewTab", true);
    m_warnCloseMultiTabs = flag("WarnCloseMultiTabs", true);
    m_alwaysShowTabBar = flag("AlwaysShowTabBar", false);
}

namespace {

// Lists the documents belonging to a connection or a database. A connection gives its own first,
// then those of its databases, skipping null entries; null or another kind of object gives an
// empty list.
QList<QObject *> DocumentsOf(TAdmObject *objectSpace)
{
    QList<QObject *> documents;
    if (auto *server = dynamic_cast<TAdmServer *>(objectSpace)) {
        // The tabs of its schemas too: the connection's close asks them all, and resumes as a
        // connection's close once they agreed.
        documents = server->allWindows();
        for (const TAdmObjectSpacePtr &database : server->databases())
            if (database)
                documents += database->allWindows();
    } else if (auto *space = dynamic_cast<TAdmObjectSpace *>(objectSpace))
        documents = space->allWindows();
    return documents;
}

} // namespace

bool TabControlViewManager::closeObjectSpace(TAdmObject *objectSpace)
{
    // False covers both a refusal and an answer still to come, so the caller must not go on
    // closing. In the second case the run can start the close again later through
    // resumeCloseConnection() or resumeCloseDatabase().
    if (!m_closeRun.closeObjectSpace(objectSpace, DocumentsOf(objectSpace)))
        return false;
    // Its windows that stand on their own, outside every tab (the connection's information window),
    // close with it once its tabs have; one that refuses keeps it open.
    QSet<QObject *> shownInTabs;
    // Collects what the remaining tabs show, so that the loop below leaves those widgets to their
    // tabs.
    for (const QList<QObject *> &window : tabsByWindow())
        for (QObject *tab : window)
            shownInTabs.insert(identifierOfTab(tab));
    // The documents are asked for again, not reused from above, because closing the tabs may have
    // changed the list.
    for (QObject *document : DocumentsOf(objectSpace)) {
        auto *window = qobject_cast<QWidget *>(document);
        // QWidget::close() returns false when the window ignores the close event. The loop stops
        // there, but windows closed before it stay closed.
        if (window && window->isWindow() && !shownInTabs.contains(window) && !window->close())
            return false;
    }
    return true;
}

bool TabControlViewManager::closeKorvane()
{
    return m_closeRun.closeKorvane();
}

bool TabControlViewManager::applicationShouldTerminate()
{
    // A refusal leaves the run as it stands: waiting for a sheet, or ended when none is open.
    return closeKorvane();
}

bool TabControlViewManager::closeTabs(const QList<KRVTabViewItem *> &tabs)
{
    // The close run knows tabs only as QObjects; the host methods below cast them back to
    // KRVTabViewItem.
    QList<QObject *> objects;
    for (KRVTabViewItem *tab : tabs)
        objects.append(tab);
    return m_closeRun.closeTabs(objects);
}

void TabControlViewManager::removeTabFromTabsPendingToClose(KRVTabViewItem *item)
{
    m_closeRun.removeTabFromTabsPendingToClose(item);
}

QList<QList<QObject *>> TabControlViewManager::tabsByWindow() const
{
    // A view without tabs still contributes an empty list, so the outer list has one entry per
    // registered view, in the same order.
    QList<QList<QObject *>> windows;
    for (TabControlView *view : tabControlViews()) {
        QList<QObject *> tabs;
        for (KRVTabViewItem *item : view->tabView()->tabViewItems())
            tabs.append(item);
        windows.append(tabs);
    }
    return windows;
}

QObject *TabControlViewManager::identifierOfTab(QObject *tab) const
{
    auto *item = qobject_cast<KRVTabViewItem *>(tab);
    return item ? item->identifier() : nullptr;
}

bool TabControlViewManager::canCloseTab(QObject *tab) const
{
    auto *item = qobject_cast<KRVTabViewItem *>(tab);
    // Null, or an object that isn't a tab item, counts as not closable.
    return item && item->canClose();
}

bool TabControlViewManager::isTabInTabView(QObject *tab) const
{
    auto *item = qobject_cast<KRVTabViewItem *>(tab);
    // An item that was taken out of its view has no tab view any more, even while the object
    // itself still lives.
    return item && item->tabView();
}

TabCloseRunHost::CloseAnswer TabControlViewManager::closeTab(QObject *tab)
{
    auto *item = qobject_cast<KRVTabViewItem *>(tab);
    TabControlView *view = item && item->tabView() ? item->tabView()->tabControl() : nullptr;
    // A tab that is no longer in a view has nothing left to close, so it counts as closed and the
    // run isn't held up by it.
    if (!view)
        return CloseAnswer::Closed;
    // Closing can destroy the tab and, with the last tab, its window. Both are guarded because
    // they are looked at again after the call.
    QPointer<QWidget> window = view->window();
    const QPointer<KRVTabViewItem> asked(item);
    if (view->tabBar()->closeTab(item))
        return CloseAnswer::Closed;
    const KRVViewController *controller = asked ? ViewControllerOfTab(asked) : nullptr;
    // The strip's false doesn't say why. A sheet over the window, or a controller that announces a
    // later answer, means the user hasn't decided yet; otherwise it is a plain refusal. Any sheet
    // over the window counts, including one opened for another tab.
    if ((window && hasOpenSheet(window)) || (controller && controller->tabCloseAnswersLater()))
        return CloseAnswer::Waiting;
    return CloseAnswer::Refused;
}

// Takes a tab out directly, without the question that the strip's closeTab() would put to its
// delegate.
void TabControlViewManager::removeFixedTab(QObject *tab)
{
    auto *item = qobject_cast<KRVTabViewItem *>(tab);
    if (!item || !item->tabView())
        return;
    item->setCanClose(true);
    // Fetched before the removal, since afterwards the item may no longer lead to its view.
    TabControlView *view = item->tabView()->tabControl();
    item->tabView()->removeTabViewItem(item);
    // Deferred, because code further up the call stack may still be using the item.
    item->deleteLater();
    // An emptied view leaves the register at once, so no new tab is sent to it; its window is not
    // closed here.
    if (view && view->tabView()->numberOfTabViewItems() == 0)
        forgetTabControlView(view);
}

void TabControlViewManager::resumeQuit()
{
    // Starts the quit again from the top, so the remaining tabs are asked in turn. Without a main
    // controller the run is repeated here, and the application quits only if it reports true.
    if (m_mainController)
        m_mainController->requestQuit();
    else if (closeKorvane())
        QCoreApplication::quit();
}

void TabControlViewManager::resumeCloseConnection(TAdmServer *server)
{
    // The main controller gets the close when there is one; the direct call is for a manager
    // working without it. The database version below follows the same pattern.
    if (m_mainController)
        m_mainController->CloseConnection(server);
    else
        server->Close();
}

void TabControlViewManager::resumeCloseDatabase(TAdmObjectSpace *objectSpace)
{
    if (m_mainController)
        m_mainController->CloseDatabase(objectSpace);
    else
        objectSpace->Close();
}

bool TabControlViewManager::windowShouldClose(TabControlEnclosingWindow *window)
{
    TabControlView *view = window ? window->tabControlView() : nullptr;
    // A window closes only without a sheet over it (a second close would stack a second warning).
    if (!view || hasOpenSheet(window))
        return false;
    const int tabs = view->tabView()->numberOfTabViewItems();
    // Remembered because the alert is answered after this method has returned;
    // alertDidDismissTabControlViewWindowShouldClose() needs to know which window was meant.
    m_closingTabControlView = view;
    // With three tabs, the first close shows the alert and returns false. Choosing Close sets
    // m_ignoreWarnCloseMultiTabs and closes the window again, and that second pass skips this
    // block and asks the tabs themselves. A single tab never brings up the alert.
    if (m_warnCloseMultiTabs && tabs > 1 && !m_ignoreWarnCloseMultiTabs) {
        auto *alert = NewSheet(
            QMessageBox::Warning, Localized(QStringLiteral("warning")), Localized(QStringLiteral("warning")),
            Localized(QStringLiteral("closeMultiTabs")).arg(tabs), QMessageBox::NoButton, window);
        QPushButton *close = alert->addButton(Localized(QStringLiteral("close")), QMessageBox::AcceptRole);
        alert->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
        alert->setDefaultButton(close);
        // The clicked button is compared, since the number sent by finished() has no usable
        // meaning for buttons added by hand. Any other way out, such as Escape, gives 0 and leaves
        // the window open.
        connect(alert, &QMessageBox::finished, this, [this, alert, close] {
            alertDidDismissTabControlViewWindowShouldClose(alert->clickedButton() == close ? 1 : 0);
        });
        // open() returns at once without waiting for an answer, so this close has to be refused
        // and a new one started from the handler.
        alert->open();
        return false;
    }
    // The permission to skip the warning is used up only when the run reports success. If a tab
    // refuses or waits, it stays set until a window becomes key, so a close resumed meanwhile
    // doesn't warn again.
    if (closeTabs(view->tabView()->tabViewItems()))
        m_ignoreWarnCloseMultiTabs = false;
    // The tab count decides, not the result of closeTabs(): the window may go only when it is
    // really empty.
    return view->tabView()->numberOfTabViewItems() == 0;
}

void TabControlViewManager::alertDidDismissTabControlViewWindowShouldClose(int returnCode)
{
    if (returnCode != 1 || !m_closingTabControlView)
        return;
    // Must be set before close(), or the repeated close would put up the same alert again.
    m_ignoreWarnCloseMultiTabs = true;
    m_closingTabControlView->window()->close();
}

bool TabControlViewManager::runInOpenTabShowingEntity(TAdmObject *object, bool debug, QObject *sender)
{
    for (KRVTabViewItem *item : allTabs()) {
        KRVViewController *controller = ViewControllerOfTab(item);
        // Passes over tabs without a view controller and those that can't run this object. The
        // first one that can wins, even if a later tab could too.
        if (!controller || !controller->canRunShownEntity(object, debug))
            continue;
        // The tab is brought to the front before the run starts, so anything the run shows appears
        // in view. False at the end means no open tab took it on and the caller has to find
        // another way.
        item->tabView()->selectTabViewItem(item);
        QWidget *window = item->tabView()->window();
        window->raise();
        window->activateWindow();
        controller->runShownEntity(debug, sender);
        return true;
    }
    return false;
}

QList<QMenu *> TabControlViewManager::mainMenus() const
{
    // Until the main window hands over its menus, the tab windows share a File menu of their own.
    if (!m_menusHandedOver && !m_ownFileMenu) {
        // Created on first demand, hence the change of members in a const method. fileMenu() finds
        // it again because both use the same localized title.
        m_ownFileMenu = new QMenu(Localized(QStringLiteral("file")));
        m_mainMenus.append(m_ownFileMenu);
    }
    QList<QMenu *> menus;
    // The menus belong to others and may be deleted meanwhile; such entries are null and left out.
    for (const QPointer<QMenu> &menu : m_mainMenus) {
        if (menu)
            menus.append(menu.data());
    }
    return menus;
}

void TabControlViewManager::setMainMenus(const QList<QMenu *> &menus)
{
    // Stays set even if the list is empty, so from here on the manager's own File menu is not
    // created any more.
    m_menusHandedOver = true;
    m_mainMenus.clear();
    for (QMenu *menu : menus)
        m_mainMenus.append(menu);
    emit mainMenusChanged();
}

QMenu *TabControlViewManager::fileMenu() const
{
    const QString title = Localized(QStringLiteral("file"));
    // Matched by the displayed title, so a menu titled in another language than Localized()
    // currently returns isn't found, and the close entries are then not set up.
    for (QMenu *menu : mainMenus()) {
        if (menu->title() == title)
            return menu;
    }
    return nullptr;
}

void TabControlViewManager::refreshMainMenuWithTabViewItem(KRVTabViewItem *item)
{
    QObject *source = nullptr;
    // Tested before the tab classes below, because for this tab the main controller's object
    // supplies the menu, not the tab's own view controller.
    const bool objectList =
        m_mainController && item && item->identifier() == m_mainController->controllerObject();
    if (objectList) {
        source = m_mainController->controllerObject();
    } else if (auto *windowItem = dynamic_cast<KRVWindowControllerTabViewItem *>(item)) {
        // The window controller the tab stands for, not the adapter that shows it as a tab.
        KRVWindowController *controller = windowItem->windowController();
        // A cross-cast: the controller becomes the source only if it also implements
        // KorvaneMainMenuSource. Otherwise the source is null, which replaces that of the
        // previously selected tab.
        source = dynamic_cast<KorvaneMainMenuSource *>(controller) ? controller : nullptr;
    } else if (KRVViewController *controller = ViewControllerOfTab(item)) {
        source = dynamic_cast<KorvaneMainMenuSource *>(controller) ? controller : nullptr;
    }
    if (m_mainController) {
        // The source goes in before the refresh that uses it. The File menu follows last, so its
        // close entries are added to the refreshed menu.
        m_mainController->setMainMenuSource(source);
        m_mainController->refreshMainMenu();
    }
    setupFileMenuForTabWithItem(item);
}

void TabControlViewManager::setupFileMenuForTabWithItem(KRVTabViewItem *item)
{
    QMenu *menu = fileMenu();
    if (!menu)
        return;
    const QString closeTitle = Localized(QStringLiteral("close"));
    const QString closeTabTitle = Localized(QStringLiteral("closetab"));
    // actions() returns a copy of the list, so entries can be removed from the menu during the
    // loop. Old close entries go first, or they would pile up with every tab change. They are
    // matched by text, whoever added them.
    for (QAction *action : menu->actions()) {
        if (action->text() == closeTitle || action->text() == closeTabTitle) {
            // Taken out right away, as deleteLater() alone would leave the action in the menu
            // until the event loop runs, and the separator test below would see it as the last
            // entry.
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    // Reuses the separator of the previous round: Open, separator, Close shrinks to Open,
    // separator, and no second one is added. An empty menu gets none, so it doesn't begin with a
    // line.
    if (!menu->actions().isEmpty() && !menu->actions().last()->isSeparator())
        menu->addSeparator();
    // No item, or one outside a view, counts as zero tabs, and FileMenuCloseItems() picks the
    // entries for that number.
    const int tabCount = item && item->tabView() ? item->tabView()->numberOfTabViewItems() : 0;
    for (const FileMenuCloseItem &entry : FileMenuCloseItems(tabCount)) {
        QAction *action = menu->addAction(Localized(entry.key));
        action->setShortcut(entry.shortcut);
        if (entry.closesTab) {
            connect(action, &QAction::triggered, this, &TabControlViewManager::closeCurrentTab);
        } else {
            connect(action, &QAction::triggered, this, [this] {
                // Looked up when the entry is chosen, not when the menu is built, so it closes
                // whichever window is active then. The current tab window is used only if the
                // application has no active window.
                QWidget *window = QApplication::activeWindow();
                if (!window && currentTabControlView())
                    window = currentTabControlView()->window();
                if (window)
                    window->close();
            });
        }
    }
    if (m_mainController)
        m_mainController->finishFileMenu(menu);
}

void TabControlViewManager::windowDidBecomeKey(TabControlEnclosingWindow *window)
{
    reloadPreferences();
    // An agreement to close several tabs doesn't outlast a change of window: the next close asks
    // again.
    m_ignoreWarnCloseMultiTabs = false;
    // Set before the controller is told and the menus are rebuilt, so code called from there
    // already gets this window as the current one.
    m_currentTabControlView = window->tabControlView();
    KRVTabViewItem *selected =
        m_currentTabControlView ? m_currentTabControlView->tabView()->selectedTabViewItem() : nullptr;
    if (KRVViewController *controller = ViewControllerOfTab(selected))
        controller->tabWindowDidBecomeKey(window);
    refreshMainMenuWithTabViewItem(selected);
}

void TabControlViewManager::windowDidResignKey(TabControlEnclosingWindow *window)
{
    // The current view is kept on purpose of later commands: nextTab() and closeCurrentTab() still
    // have a target while another kind of window is in front.
    TabControlView *view = window->tabControlView();
    if (KRVViewController *controller =
            ViewControllerOfTab(view ? view->tabView()->selectedTabViewItem() : nullptr))
        controller->tabWindowDidResignKey(window);
}

void TabControlViewManager::windowDidMoveOrResize(TabControlEnclosingWindow *window)
{
    saveWindowProperty(window);
}

void TabControlViewManager::forgetTabControlView(TabControlView *view)
{
    // The replacement is chosen while the view is still registered. With A, B, C and C forgotten,
    // the last entry is the view itself, so B follows; with A forgotten, C does. A lone view
    // yields itself for the moment, and the empty-list test at the end sets null.
    if (view == m_lastTabControlView) {
        const QList<TabControlView *> views = tabControlViews();
        TabControlView *previous = view;
        if (!views.isEmpty() && views.last() != view)
            previous = views.last();
        else if (views.size() > 1)
            previous = views[views.size() - 2];
        m_lastTabControlView = previous;
    }
    // Only cleared here; currentTabControlView() picks a substitute when next asked.
    if (view == m_currentTabControlView)
        m_currentTabControlView = nullptr;
    m_tabControlViews.removeAll(view);
    if (tabControlViews().isEmpty())
        m_lastTabControlView = nullptr;
}

void TabControlViewManager::windowWillClose(TabControlEnclosingWindow *window)
{
    window->setAcceptEvent(false);
    if (TabControlView *view = window->tabControlView())
        forgetTabControlView(view);
    // A null item removes the menu source and leaves the close entries for zero tabs, so the menus
    // no longer reflect the closing window.
    refreshMainMenuWithTabViewItem(nullptr);
}

void TabControlViewManager::saveWindowProperty(QWidget *window)
{
    QVariantMap frame;
    // pos() includes the window frame and size() doesn't, which are the same measures move() and
    // resize() take when addTabToNewWindow() uses the saved values. A null window stores zeros.
    const QRect geometry = window ? QRect(window->pos(), window->size()) : QRect();
    frame.insert(QStringLiteral("x"), float(geometry.x()));
    frame.insert(QStringLiteral("y"), float(geometry.y()));
    frame.insert(QStringLiteral("width"), float(geometry.width()));
    frame.insert(QStringLiteral("height"), float(geometry.height()));
    SetUserDefaultValue(QStringLiteral("NewWindowProperty"), frame);
}

bool TabControlViewManager::isShowingStatusBar() const
{
    // Without a main controller the answer is false, so createTabControlWindow() then makes
    // windows with the status bar hidden.
    return m_mainController && m_mainController->isShowingStatusBar();
}
