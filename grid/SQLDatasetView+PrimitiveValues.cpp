// Primitive values: the selected row shown and edited as the SQL literals its save will write.

#include "grid/SQLDatasetView.h"

#include "access/SQLConnection.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

void SQLDatasetViewCommands::TogglePrimitiveValues()
{
    if (!m_view.m_dataset || !m_view.m_outlets.dbgrid || m_view.selectedRow() < 0 || m_view.m_editMode == 1)
        return;
    if (m_view.m_state == kGridBrowse)
        m_view.UpdateState(kGridEdit);
    if (m_view.m_state != kGridEdit && m_view.m_state != kGridInsert && m_view.m_state != kGridBatchEdit)
        return;
    const int editedColumn = m_view.m_outlets.dbgrid->editedColumn();
    const int64_t index = m_view.selectedRow();
    QVariantMap row = m_view.getCurrentRow();
    QWidget *focused = m_view.m_isGridView ? nullptr : m_view.searchFormControlFromFirstResponder();
    if (m_view.m_isGridView)
        m_view.m_outlets.dbgrid->setFocus();
    m_view.m_outlets.dbgrid->abortEditing();
    m_view.m_editMode = 1;
    SQLConnection *connection = m_view.m_dataset->connection();
    for (const DatasetFieldRef &f : m_view.m_dataset->fieldsInOrder()) {
        if (m_view.m_state == kGridInsert && !f->edited)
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
    m_view.m_rows.lastSelectedRow = row;
    m_view.m_rows.lastSelectedRowIndex = index;
    // In place: a reset would drop the current cell, and the next click on the row would count as
    // leaving it and save or cancel the mode.
    m_view.m_outlets.model->refreshValues();
    if (!m_view.m_isGridView) {
        m_view.updateForm();
        if (QWidget *back = focused ? focused : m_view.dbform())
            back->setFocus();
        return;
    }
    m_view.m_outlets.dbgrid->setFocus();
    if (editedColumn >= 0)
        m_view.m_outlets.dbgrid->edit(m_view.m_outlets.model->index(static_cast<int>(index), editedColumn));
}

void SQLDatasetViewCommands::SwitchPrimitiveEditModeOff()
{
    if (m_view.m_editMode == 0)
        return;
    m_view.m_editMode = 0;
    if (m_view.m_outlets.model)
        m_view.m_outlets.model->refreshValues(); // in place: a reset would drop the selected row
    if (!m_view.m_isGridView)
        m_view.updateForm();
}
