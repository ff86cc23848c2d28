// The cell value pane's commands, kept by the grid for its callers (view/GridEditorPane.h does the
// work), and the server file's contents read for the pane.

#include "grid/Editor.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "platform/NullValue.h"

#include <QApplication>

void SQLDatasetViewValueEditor::ToggleEditor(int kind)
{
    m_view.editorPane().ToggleEditor(kind);
}

int SQLDatasetViewValueEditor::editorState() const
{
    return m_view.editorPane().editorState();
}

void SQLDatasetViewValueEditor::NotifyEditorToChangeWithData(const QVariant &value)
{
    m_view.editorPane().NotifyEditorToChangeWithData(value);
}

void SQLDatasetViewValueEditor::NotifyEditorToRefreshWithData(const QVariant &value,
                                                              const DatasetFieldRef &field,
                                                              const QString &columnIdentifier, int64_t row,
                                                              qint64 start, qint64 length)
{
    m_view.editorPane().NotifyEditorToRefreshWithData(value, field, columnIdentifier, row, start, length);
}

void SQLDatasetViewValueEditor::NotifyEditorToEndEditing()
{
    m_view.editorPane().NotifyEditorToEndEditing();
}

void SQLDatasetViewValueEditor::NotifyEditorToCancelEditing()
{
    m_view.editorPane().NotifyEditorToCancelEditing();
}

void SQLDatasetViewValueEditor::refreshEditorAfterRowDidChangeInFormView()
{
    m_view.editorPane().refreshEditorAfterRowDidChangeInFormView();
}

// Reads a file value at most once when the read succeeds: status 1 returns the value already held,
// while any other status causes a new read on the next call. A column missing from the row gives
// an invalid value, which is answered like any value that is not a file.
QVariant SQLDatasetViewValueEditor::RetrieveBFLIEValueFromDBAtRow(int64_t row, const SQLDatasetField &field)
{
    QVariantMap values = m_view.getRowAtIndex(row);
    const QVariant value = values.value(field.composedName);
    if (value.userType() != qMetaTypeId<FileObject>() || !m_view.dataset())
        return value;
    // This is a copy of the object inside the variant. Reading the file changes only the copy, so
    // it has to be wrapped again and put back into the row below.
    FileObject file = value.value<FileObject>();
    if (file.status() == 1)
        return value; // read already
    file.retieveFileDataUsingConnection(m_view.dataset()->connection());
    const QVariant read = QVariant::fromValue(file);
    values.insert(field.composedName, read);
    // The whole row is stored, not just the one field, which is why the row was fetched in full at
    // the start.
    m_view.storeFetchedRow(values, row);
    return read;
}
