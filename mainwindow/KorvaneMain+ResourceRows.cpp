// What the resources' maintenance runners read of the focused list and how they redraw a row.

#include "mainwindow/KorvaneMain.h"

#include "access/ConnectionWorker.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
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
    // The details are read on the connection's worker, the window painting meanwhile.
    const auto *node = dynamic_cast<const DEMObject *>(object.get());
    ForCommandOnWorker(node ? node->sharedConnection() : nullptr, [&object] {
        if (auto *view = dynamic_cast<TAdmMaterializedView_oracle *>(object.get()))
            view->obtainObjectDetail();
        else if (auto *log = dynamic_cast<TAdmMaterializedViewLog *>(object.get()))
            log->obtainObjectDetail();
    });
    for (ColorOutlineView *view :
         std::initializer_list<ColorOutlineView *>{m_window.connectiontree, m_window.m_majoroutlineview})
        if (view)
            view->viewport()->update();
    // The information pane shows the reloaded values, not those of the last click.
    redrawInformationPanes(m_selection.GetSelectedOutlineView());
}

void KorvaneMain::reselectListedObjects(const QList<TAdmObjectPtr> &objects)
{
    ColorOutlineView *list = m_window.m_majoroutlineview;
    ObjectListModel *model = objectListModel();
    if (!list || !model || !list->selectionModel() || objects.isEmpty())
        return;
    const auto sameAs = [](const TAdmObject &listed, const TAdmObject &before) {
        const auto *a = dynamic_cast<const TAdmNamedObject *>(&listed);
        const auto *b = dynamic_cast<const TAdmNamedObject *>(&before);
        return a && b && a->name() == b->name() && GetTypeIdForEntity(&listed) == GetTypeIdForEntity(&before);
    };
    QItemSelection rows;
    int current = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const TAdmObjectPtr listed = model->objectAt(row);
        if (!listed)
            continue;
        for (const TAdmObjectPtr &before : objects)
            if (before && sameAs(*listed, *before)) {
                rows.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
                current = current < 0 ? row : current;
                break;
            }
    }
    if (current < 0)
        return;
    list->selectionModel()->setCurrentIndex(model->index(current, 0), QItemSelectionModel::NoUpdate);
    list->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
