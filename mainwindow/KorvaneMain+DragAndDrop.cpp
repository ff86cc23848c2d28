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

void KorvaneMain::connectDragAndDrop()
{
    m_dragDrop = std::make_unique<ConnectionTreeDragDrop>(*this);
    ConnectionTreeDragDrop &dd = *m_dragDrop;
    dd.isLogin = [this] { return isSignedIn(); };
    dd.treeItemAt = [this](const QModelIndex &index) {
        return m_treeModel->itemForIndex(index.siblingAtColumn(0));
    };
    dd.objectAt = [this](ColorOutlineView *view, const QModelIndex &index) -> TAdmObjectPtr {
        if (view == m_window.connectiontree)
            return m_treeModel->itemForIndex(index.siblingAtColumn(0)).object;
        // Only the list's top-level rows are objects of the listed kind.
        return m_objectList.model && !index.parent().isValid() ? m_objectList.model->objectAt(index.row())
                                                               : nullptr;
    };
    for (ColorOutlineView *view :
         {static_cast<ColorOutlineView *>(m_window.connectiontree), majoroutlineview()}) {
        if (!view)
            continue;
        ColorOutlineViewDataSource &source = view->colorDataSource();
        source.writeItems = [&dd](ColorOutlineView *v, const QModelIndexList &rows) {
            return dd.writeItems(v, rows);
        };
        source.validateDrop = [&dd](ColorOutlineView *v, const QMimeData *data, const QModelIndex &target,
                                    int childIndex) { return dd.validateDrop(v, data, target, childIndex); };
        source.acceptDrop = [&dd](ColorOutlineView *v, const QMimeData *data, const QModelIndex &target,
                                  int childIndex, const QPoint &at) {
            return dd.acceptDrop(v, data, target, childIndex, at);
        };
        source.copy = [&dd] { dd.copy(); };
        source.paste = [&dd] { dd.paste(); };
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
    }
}
