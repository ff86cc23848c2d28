// Primitive values: the selected row shown and edited as the SQL literals its save will write.

#include "grid/CustomTableView.h"
#include "grid/FormControls.h"
#include "grid/view/GridCommands.h"
#include "grid/view/GridCommandsHost.h"
#include "grid/view/GridRowCache.h"
#include "grid/view/GridSaver.h"

#include "grid/SQLDataset.h"

#include "access/SQLConnection.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

namespace GridCommands {

void TogglePrimitiveValues(GridCommandsHost &grid)
{
    if (!grid.dataset() || !grid.dbgrid() || grid.selectedRow() < 0 || grid.editMode() == 1)
        return;
    if (grid.state() == kGridBrowse)
        grid.UpdateState(kGridEdit);
    if (grid.state() != kGridEdit && grid.state() != kGridInsert && grid.state() != kGridBatchEdit)
        return;
    const int editedColumn = grid.dbgrid()->editedColumn();
    // What is being typed in a cell belongs to the row: it is kept and shown as a literal too.
    grid.dbgrid()->commitEditing();
    const int64_t index = grid.selectedRow();
    QVariantMap row = grid.rowCache().getCurrentRow();
    QWidget *focused = grid.isGridView() ? nullptr : grid.searchFormControlFromFirstResponder();
    if (grid.isGridView())
        grid.dbgrid()->setFocus();
    grid.setEditMode(1);
    SQLConnection *connection = grid.dataset()->connection();
    for (const DatasetFieldRef &f : grid.dataset()->fieldsInOrder()) {
        // The row's key (its ROWID) is the server's, never typed: it stays as read.
        if ((grid.state() == kGridInsert && !f->edited) || grid.dataset()->isInternalField(*f))
            continue;
        const QVariant value = row.value(f->composedName, KNullValue());
        const QString literal = f->typeIsNumeric() && !IsNullValue(value) && value.isValid()
                                    ? value.toString()
                                    : FormatValue(value, connection);
        row.insert(f->composedName, literal);
        grid.saver().state().sqlTextCells[index].insert(f->composedName);
        if (f->edited) {
            f->newvalue = literal;
            f->editing = false;
        }
    }
    // The row is read from storage on every read while the mode is on: the literals go there.
    grid.rowCache().setRowAtIndex(row, index);
    grid.rowCache().kept().lastSelectedRow = row;
    grid.rowCache().kept().lastSelectedRowIndex = index;
    // In place: a reset would drop the current cell, and the next click on the row would count as
    // leaving it and save or cancel the mode.
    grid.tableModel()->refreshValues();
    if (!grid.isGridView()) {
        grid.updateForm();
        if (QWidget *back = focused ? focused : grid.dbform())
            back->setFocus();
        return;
    }
    grid.dbgrid()->setFocus();
    if (editedColumn >= 0)
        grid.dbgrid()->edit(grid.tableModel()->index(static_cast<int>(index), editedColumn));
}

void SwitchPrimitiveEditModeOff(GridCommandsHost &grid)
{
    if (grid.editMode() == 0)
        return;
    grid.setEditMode(0);
    grid.saver().state().sqlTextCells.clear();
    if (grid.tableModel())
        grid.tableModel()->refreshValues(); // in place: a reset would drop the selected row
    if (!grid.isGridView())
        grid.updateForm();
}

} // namespace GridCommands
