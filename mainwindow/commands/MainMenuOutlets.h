#pragma once

// The main menu bar and the menus and items of it the controller reaches afterwards (under their
// outlet names). The window owns them through Qt's parent chain; these only point at them.

#include <QList>
#include <QPointer>

class MainMenuBar;
class QAction;
class QMenu;
class QObject;

struct MainMenuOutlets
{
    MainMenuBar *m_mainMenuBar = nullptr;
    QMenu *m_defaultEditMenu = nullptr;
    QMenu *extraeditmenu = nullptr;
    QPointer<QMenu> m_defaultEditCopy;
    QPointer<QMenu> m_madeEditMenu; // the Edit menu copy made last, freed when the next is installed
    bool _appendedEditMenuDefaultItems = false;
    QAction *menuitemfile = nullptr, *menuitemEdit = nullptr, *menuitemView = nullptr;
    QAction *menuitemFormat = nullptr, *menuitemDebug = nullptr, *menuitemTools = nullptr,
            *menuitemHelp = nullptr;
    QAction *menuitemconnection = nullptr;
    QList<QAction *> _mainMenuOtherMenuItems;
    QAction *m_qcxMenuItem = nullptr;
    // The tab whose menus stand in the bar while it is in front.
    QObject *_mainMenuSource = nullptr;
};
