// The validation of the main window's menu items.

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "app/ApplicationFolders.h"
#include "app/RoundedImage.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVSignInCells.h"
#include "ui/controls/OwnIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

bool KorvaneMain::validateMenuItem(QAction *item) const
{
    if (!item)
        return false;
    const int tag = MenuTag(item);
    if (tag == 104 || tag == 105)
        return GetSelectedServer() != nullptr;
    if (item->menuRole() == QAction::AboutRole)
        return !AboutBox::sharedInstance()->isShown();
    if (tag != 30004)
        return true;
    // Close all connections of a group: the selected heading's group has an open connection.
    if (!m_treeModel)
        return false;
    const std::unique_ptr<VisibleRows> rows = m_selection.rowsOf(m_window.connectiontree);
    const ConnectionTreeItem row = rows->item(rows->lastSelectedRow());
    if (row.kind != ConnectionTreeItem::Heading)
        return false;
    const bool cloud = row.heading == Localized(QStringLiteral("korvanecloud"));
    if (!cloud && row.heading != Localized(QStringLiteral("myconnections")))
        return false;
    for (const TAdmServerPtr &server : TAdmServer::servers()) {
        if (server->qcxSync() == cloud && server->Active())
            return true;
    }
    return false;
}
