#pragma once

// The main menu bar as the program's windows show it: an ordered list of top-level entries, each
// an action carrying a tag, with the menu it shows. Every tab window builds its own QMenuBar from these
// entries, so what the main window installs shows in each of them.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

// The tag of a menu item (its data).
int MenuTag(const QAction *item);
void SetMenuTag(QAction *item, int tag);
// Copies of a menu's items, detached from it (a copy triggers the original; submenu items are shared).
QList<QAction *> CopyMenuItems(const QMenu &menu, QObject *parent);
QMenu *CopyMenu(const QMenu &menu, QWidget *parent);
// Puts the default items around a source's own: the defaults up to and including the item tagged
// 9999 at the top, the rest at the end. Defaults whose title the menu already shows are left out.
void MergeMenuWithEditMenuDefaultItems(QMenu *menu, const QList<QAction *> &items);
// A new Edit menu: copies of the default items with copies of the extra menu's items right after
// the item tagged 9999 (at the top when there is none); a plain copy for no extra menu.
QMenu *NewExtraEditMenu(const QMenu &defaultEdit, const QMenu *extra, QWidget *parent);

class MainMenuBar : public QObject
{
    Q_OBJECT
public:
    explicit MainMenuBar(QObject *parent = nullptr) : QObject(parent) {}

    QList<QAction *> items() const;
    bool contains(const QAction *item) const;
    int indexOf(const QAction *item) const;
    QAction *itemWithTag(int tag) const;
    // Inserts unless present (an index past the end appends).
    void addMainMenuItem(QAction *item, int index);
    // Removes when present and detaches its menu.
    void removeMainMenuItem(QAction *item);
    // Gives an entry another menu.
    void setMenuOf(QAction *item, QMenu *menu);
    QMenu *menuOf(const QAction *item) const;
    // The menus of the entries, in order, for the windows' bars.
    QList<QMenu *> menus() const;

signals:
    void changed();

private:
    QList<QPointer<QAction>> m_items;
    QHash<const QAction *, QPointer<QMenu>> m_menus;
};
