// The grid's side of the cell value pane: which cell the pane shows, edits made in the grid or the
// form reaching it, and the pane letting go of a cell that is left.

#include "grid/Editor.h"
#include "grid/SQLDatasetView.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "platform/NullValue.h"

#include <QApplication>

void SQLDatasetView::NotifyEditorToChangeWithData(const QVariant &value)
{
    if (EditorSynchronization *syn =
            m_outlets.editor ? m_outlets.editor->getEditorSynchronization() : nullptr)
        syn->EditorDidChangeWithData(value, nullptr);
}

void SQLDatasetView::NotifyEditorToRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                                   const QString &columnIdentifier, int64_t row, qint64 start,
                                                   qint64 length)
{
    if (EditorSynchronization *syn =
            m_outlets.editor ? m_outlets.editor->getEditorSynchronization() : nullptr)
        syn->EditorRefreshWithData(value, field, columnIdentifier, row, start, length);
}

void SQLDatasetView::NotifyEditorToEndEditing()
{
    if (EditorSynchronization *syn =
            m_outlets.editor ? m_outlets.editor->getEditorSynchronization() : nullptr)
        syn->EditorEndEditing();
}

void SQLDatasetView::NotifyEditorToCancelEditing()
{
    if (EditorSynchronization *syn =
            m_outlets.editor ? m_outlets.editor->getEditorSynchronization() : nullptr)
        syn->EditorCancel();
}

void SQLDatasetView::refreshEditorForCurrentCell()
{
    if (!m_outlets.editor || !m_outlets.dbgrid || !m_isGridView)
        return;
    const QModelIndex current = m_outlets.dbgrid->currentIndex();
    CustomTableColumn *column = tableColumnAt(current.column());
    if (!column || !column->field || !current.isValid())
        return;
    const int64_t row = current.row();
    QVariant value = getRowAtIndex(row).value(column->identifier);
    if (m_display.previewbfile && column->field->typeIsFile())
        value = RetrieveBFLIEValueFromDBAtRow(row, *column->field);
    NotifyEditorToRefreshWithData(value, column->field, column->identifier, row, -1, 0);
}

void SQLDatasetView::refreshEditorAfterRowDidChangeInFormView()
{
    if (!m_isGridView)
        refreshEditorForFormControl(searchFormControlFromFirstResponder());
}

void SQLDatasetView::refreshEditorForFormControl(QWidget *control)
{
    CustomTableColumn *column =
        control && m_outlets.editor ? tableColumnAt(searchTableColumnFromControl(control)) : nullptr;
    if (!column || !column->field)
        return;
    const int64_t row = selectedRow();
    QVariant value = getRowAtIndex(row).value(column->identifier);
    if (m_display.previewbfile && column->field->typeIsFile())
        value = RetrieveBFLIEValueFromDBAtRow(row, *column->field);
    NotifyEditorToRefreshWithData(value, column->field, column->identifier, row, 0, 0);
}

QVariant SQLDatasetView::RetrieveBFLIEValueFromDBAtRow(int64_t row, const SQLDatasetField &field)
{
    QVariantMap values = getRowAtIndex(row);
    const QVariant value = values.value(field.composedName);
    if (value.userType() != qMetaTypeId<FileObject>() || !m_dataset)
        return value;
    FileObject file = value.value<FileObject>();
    if (file.status() == 1)
        return value; // read already
    file.retieveFileDataUsingConnection(m_dataset->connection());
    const QVariant read = QVariant::fromValue(file);
    values.insert(field.composedName, read);
    storeFetchedRow(values, row);
    return read;
}
