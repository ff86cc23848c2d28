// Primitive values: the selected row shown and edited as the SQL literals its save will write.

#include "grid/SQLDatasetView.h"

#include "grid/SQLDataset.h"

#include "access/SQLConnection.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

void SQLDatasetViewCommands::TogglePrimitiveValues()
{
    if (!m_view.dataset() || !m_view.dbgrid() || m_view.selectedRow() < 0 || m_view.editMode() == 1)
        return;
    if (m_view.state() == kGridBrowse)
        m_view.UpdateState(kGridEdit);
    if (m_view.state() != kGridEdit && m_view.state() != kGridInsert && m_view.state() != kGridBatchEdit)
        return;
    const int editedColumn = m_view.dbgrid()->editedColumn();
    const int64_t index = m_view.selectedRow();
    QVariantMap row = m_view.getCurrentRow();
    QWidget *focused = m_view.isGridView() ? nullptr : m_view.searchFormControlFromFirstResponder();
    if (m_view.isGridView())
        m_view.dbgrid()->setFocus();
    m_view.dbgrid()->abortEditing();
    m_view.setEditMode(1);
    SQLConnection *connection = m_view.dataset()->connection();
    for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder()) {
        if (m_view.state() == kGridInsert && !f->edited)
            continue;
        const QVariant value = row.value(f->composedName, KNullValue());
        const QString literal = f->typeIsNumeric() && !IsNullValue(value) && value.isValid()
                                    ? value.toString()
                                    : FormatValue(value, connection);
        row.insert(f->composedName, literal);
        if (f->edited) {
            f->newvalue = literal;
            f->editing = false;
        }
    }
    // The row is read from storage on every read while the mode is on: the literals go there.
    m_view.setRowAtIndex(row, index);
    m_view.keptRows().lastSelectedRow = row;
    m_view.keptRows().lastSelectedRowIndex = index;
    // In place: a reset would drop the current cell, and the next click on the row would count as
    // leaving it and save or cancel the mode.
    m_view.tableModel()->refreshValues();
    if (!m_view.isGridView()) {
        m_view.updateForm();
        if (QWidget *back = focused ? focused : m_view.form().dbform())
            back->setFocus();
        return;
    }
    m_view.dbgrid()->setFocus();
    if (editedColumn >= 0)
        m_view.dbgrid()->edit(m_view.tableModel()->index(static_cast<int>(index), editedColumn));
}

void SQLDatasetViewCommands::SwitchPrimitiveEditModeOff()
{
    if (m_view.editMode() == 0)
        return;
    m_view.setEditMode(0);
    if (m_view.tableModel())
        m_view.tableModel()->refreshValues(); // in place: a reset would drop the selected row
    if (!m_view.isGridView())
        m_view.updateForm();
}
