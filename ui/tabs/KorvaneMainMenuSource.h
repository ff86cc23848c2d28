#pragma once

#include <QList>

class QMenu;

// A document that supplies menus of the main menu bar while its tab is selected. Null answers mean
// the defaults: the main File menu, a copy of the default Edit menu, no further menus.
class KorvaneMainMenuSource
{
public:
    virtual ~KorvaneMainMenuSource() = default;
    virtual QMenu *fileMenu() { return nullptr; }
    // *appendDefaultItems arrives YES; the source clears it when its menu already holds the default
    // Edit items.
    virtual QMenu *editMenu(bool *appendDefaultItems)
    {
        (void)appendDefaultItems;
        return nullptr;
    }
    virtual QList<QMenu *> otherMenus() { return {}; }
};
