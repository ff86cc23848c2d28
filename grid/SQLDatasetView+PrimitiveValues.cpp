// Primitive values: the selected row shown and edited as the SQL literals its save will write.

#include "grid/SQLDatasetView.h"

#include "access/SQLConnection.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

void SQLDatasetView::TogglePrimitiveValues()
{
    if (!m_dataset || !m_dbgrid || selectedRow() < 0 || m_editMode == 1)
        return;
    if (m_state == kGridBrowse)
        UpdateState(kGridEdit);
    if (m_state != kGridEdit && m_state != kGridInsert && m_state != kGridBatchEdit)
        return;
    const int editedColumn = m_dbgrid->editedColumn();
    const int64_t index = selectedRow();
    QVariantMap row = getCurrentRow();
    m_dbgrid->setFocus();
    m_dbgrid->abortEditing();
    m_editMode = 1;
    SQLConnection *connection = m_dataset->connection();
    for (const DatasetFieldRef &f : m_dataset->fieldsInOrder()) {
        if (m_state == kGridInsert && !f->edited)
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
    setRowAtIndex(row, index);
    m_lastSelectedRow = row;
    m_lastSelectedRowIndex = index;
    // In place: a reset would drop the current cell, and the next click on the row would count as
    // leaving it and save or cancel the mode.
    m_model->refreshValues();
    m_dbgrid->setFocus();
    if (editedColumn >= 0)
        m_dbgrid->edit(m_model->index(static_cast<int>(index), editedColumn));
}

void SQLDatasetView::SwitchPrimitiveEditModeOff()
{
    if (m_editMode == 0)
        return;
    m_editMode = 0;
    if (m_model)
        m_model->reloadData();
}
