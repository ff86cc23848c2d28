#pragma once

// The main window's menu bar as the windows above drive it: it follows the window in front (its
// menu source), and shows the edit and debug menus of a window that uses the main menu bar.
// KorvaneMain implements it.

class QMenu;
class QObject;

class MainWindowMenuServices
{
public:
    // The shared main controller (null before its window is built and in runs without one).
    static MainWindowMenuServices *shared();

    virtual void setMainMenuSource(QObject *source) = 0;
    virtual void refreshMainMenu() = 0;
    virtual void SetupExtraEditMenu(QMenu *menu) = 0;
    virtual void SetupDebugMenu(QMenu *menu) = 0;

protected:
    ~MainWindowMenuServices() = default;
};
