#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QMenu;
class QObject;
class QWidget;
class TAdmObjectSpace;
class TAdmServer;
class TabControlView;

// What the tab system asks of the main window controller. The main window controller implements it
// and hands itself to TabControlViewManager::setMainController; until then the tab system skips
// every call that needs it.
class TabMainController
{
public:
    virtual ~TabMainController() = default;

    // The controller object: the identifier of the object-list tab.
    virtual QObject *controllerObject() = 0;
    // The main window.
    virtual QWidget *window() = 0;
    // The main window's title while the object-list tab is selected.
    virtual QString windowTitle() const = 0;
    virtual QString statusString() const = 0;
    // Whether the View menu's status-bar item is on; new tab windows start with it.
    virtual bool isShowingStatusBar() const = 0;
    // The object the main menu takes its menus from (a KorvaneMainMenuSource, or null), then the
    // rebuild of those menus.
    virtual void setMainMenuSource(QObject *source) = 0;
    virtual void refreshMainMenu() = 0;
    virtual QAbstractButton *homeButton() = 0;
    virtual void CloseConnection(TAdmServer *server) = 0;
    virtual void CloseDatabase(TAdmObjectSpace *objectSpace) = 0;
    // A new query tab, for the window of sender when sender is a tab control view.
    virtual void NewQuery(TabControlView *sender) = 0;
    virtual void showHideConnectionTree(bool show, double duration) = 0;
    // Asks the application to quit; quitting collects the tabs again through closeKorvane.
    virtual void requestQuit() = 0;
    // Called after the tab system put its close items into the File menu in front: the application's
    // own items (Preferences, Quit) go after them.
    virtual void finishFileMenu(QMenu *menu) { (void)menu; }

    // The main window's key and main notices, passed on while the object-list tab is selected or
    // left.
    virtual void windowDidBecomeKey() {}
    virtual void windowDidResignKey() {}
    virtual void windowDidBecomeMain() {}
    virtual void windowDidResignMain() {}
};
