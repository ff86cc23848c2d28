// The connection tree in the window: its model and view, selection lookups, reloads and opening
// and closing connections.

#include "mainwindow/KorvaneMain.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"

#include "platform/MainThread.h"
#include "ui/controls/ColorOutlineView.h"
#include <algorithm>

#include <QInputDialog>
#include <QMessageBox>
#include <QToolButton>

void KorvaneMain::TableButton()
{
    m_objectList.selectedType = 1;
    if (m_mainTab)
        m_mainTab->bottomBarButtonPrepare();
    // A new window lists tables: its View menu and kind buttons say so from the start.
    listController().markListedKind();
}

void KorvaneMain::renameMajorOutlineView()
{
    // The focused outline view's selected row, on the list's name column.
    ColorOutlineView *view = m_selection.GetSelectedOutlineView();
    QModelIndex index = view ? view->currentIndex() : QModelIndex();
    if (!index.isValid())
        return;
    if (view == m_window.m_majoroutlineview)
        index = index.siblingAtColumn(std::max(0, m_objectList.model->columnOf(QStringLiteral("name"))));
    view->edit(index);
}
