// The cell value pane's commands, kept by the grid for its callers (view/GridEditorPane.h does the
// work), and the server file's contents read for the pane.

#include "grid/Editor.h"
#include "grid/SQLDatasetView.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "platform/NullValue.h"

#include <QApplication>

void SQLDatasetView::ToggleEditor(int kind)
{
    m_editorPane.ToggleEditor(kind);
}

int SQLDatasetView::editorState() const
{
    return m_editorPane.editorState();
}

void SQLDatasetView::NotifyEditorToChangeWithData(const QVariant &value)
{
    m_editorPane.NotifyEditorToChangeWithData(value);
}

void SQLDatasetView::NotifyEditorToRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                                   const QString &columnIdentifier, int64_t row, qint64 start,
                                                   qint64 length)
{
    m_editorPane.NotifyEditorToRefreshWithData(value, field, columnIdentifier, row, start, length);
}

void SQLDatasetView::NotifyEditorToEndEditing()
{
    m_editorPane.NotifyEditorToEndEditing();
}

void SQLDatasetView::NotifyEditorToCancelEditing()
{
    m_editorPane.NotifyEditorToCancelEditing();
}

void SQLDatasetView::refreshEditorAfterRowDidChangeInFormView()
{
    m_editorPane.refreshEditorAfterRowDidChangeInFormView();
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
