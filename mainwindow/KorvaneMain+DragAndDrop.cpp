// Dragging and dropping between the connection tree and the object list, and the Edit menu's Copy
// and Paste in them.

#include "mainwindow/KorvaneMain.h"

#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "ui/controls/ColorOutlineView.h"

QModelIndex KorvaneMain::treeIndexOf(const ConnectionTreeItem &item) const
{
    return m_treeModel ? m_treeModel->indexForItem(item) : QModelIndex();
}
