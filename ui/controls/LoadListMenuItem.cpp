/*
 * Connects the submenu's aboutToShow to rebuild(), so titles and row count are read from the data
 * source at each opening.
 */
#include "ui/controls/LoadListMenuItem.h"

#include "platform/Localized.h"

#include <QMenu>

LoadListMenuItem::LoadListMenuItem(const QString &title, QObject *parent)
    : QAction(title, parent), m_menu(new QMenu)
{
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &LoadListMenuItem::rebuild);
}

LoadListMenuItem::~LoadListMenuItem()
{
    // The menu was created without a parent, and QAction does not own the menu set on it.
    delete m_menu;
}

void LoadListMenuItem::rebuild()
{
    m_menu->clear();
    const qint64 count = m_dataSource ? m_dataSource->numberOfSubmenuItemsInMenuItem(this) : 0;
    if (count == 0) {
        m_menu->addAction(Localized(QStringLiteral("empty")))->setEnabled(false);
        return;
    }
    for (qint64 row = 0; row < count; ++row) {
        QAction *entry = m_menu->addAction(m_dataSource->menuTitleForRow(this, row));
        // The row is captured by value; clear() deletes the earlier entries together with their
        // connections.
        connect(entry, &QAction::triggered, this, [this, row] { emit submenuItemTriggered(row); });
    }
}
