// What the resources' maintenance runners read of the focused list and how they redraw a row.

#include "mainwindow/KorvaneMain.h"

#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/SelectionRows.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "ui/controls/ColorOutlineView.h"

QList<TAdmObjectPtr> KorvaneMain::GetSelectedRowObjects() const
{
    const ColorOutlineView *view = m_selection.GetSelectedOutlineView();
    if (!view)
        return {};
    const std::unique_ptr<VisibleRows> rows = m_selection.rowsOf(view);
    QList<TAdmObjectPtr> objects;
    for (int row = 0; row < rows->count(); ++row)
        if (rows->isSelected(row))
            objects << rows->item(row).object;
    return objects;
}

void KorvaneMain::reloadItem(const TAdmObjectPtr &object)
{
    if (auto *view = dynamic_cast<TAdmMaterializedView_oracle *>(object.get()))
        view->obtainObjectDetail();
    else if (auto *log = dynamic_cast<TAdmMaterializedViewLog *>(object.get()))
        log->obtainObjectDetail();
    for (ColorOutlineView *view :
         std::initializer_list<ColorOutlineView *>{m_window.connectiontree, m_window.m_majoroutlineview})
        if (view)
            view->viewport()->update();
    // The information pane shows the reloaded values, not those of the last click.
    redrawInformationPanes(m_selection.GetSelectedOutlineView());
}
