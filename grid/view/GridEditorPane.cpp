/*
 * Keeps the value pane in step with the cell in focus. The refresh calls find that cell through
 * the grid's current index or the focused form control, take its value from paneValue and hand it
 * to the editor's EditorSynchronization; the Notify calls pass on a changed value, the end of an
 * edit or its cancellation. paneValue may swap in a server file's contents, or ask for the whole
 * text and answer empty for now. Without an editor or its synchronization the Notify calls do
 * nothing.
 */
#include "grid/view/GridEditorPane.h"
#include "grid/CustomTableView.h"
#include "grid/Editor.h"

#include "access/PartialText.h"
#include "platform/Task.h"

void GridEditorPane::ToggleEditor(int kind)
{
    if (!m_view.editor())
        return;
    m_view.editor()->swapViewer(kind);
    // The values drawn again; a reset of the model would drop the selection and so the cell the
    // viewer has just been given.
    if (m_view.tableModel())
        m_view.tableModel()->refreshValues();
    if (m_view.dbgrid() && m_view.selectedRow() >= 0)
        m_view.dbgrid()->scrollTo(m_view.tableModel()->index(static_cast<int>(m_view.selectedRow()), 0));
}

// Answers -1 without an editor; paneValue relies on this and asks for a whole text only while the
// state is 0 or more.
int GridEditorPane::editorState() const
{
    return m_view.editor() ? m_view.editor()->getCurrentEditorEnum() : -1;
}

void GridEditorPane::NotifyEditorToChangeWithData(const QVariant &value)
{
    if (EditorSynchronization *syn = m_view.editor() ? m_view.editor()->getEditorSynchronization() : nullptr)
        syn->EditorDidChangeWithData(value, nullptr);
}

void GridEditorPane::NotifyEditorToRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                                   const QString &columnIdentifier, int64_t row, qint64 start,
                                                   qint64 length)
{
    if (EditorSynchronization *syn = m_view.editor() ? m_view.editor()->getEditorSynchronization() : nullptr)
        syn->EditorRefreshWithData(value, field, columnIdentifier, row, start, length);
}

void GridEditorPane::NotifyEditorToEndEditing()
{
    if (EditorSynchronization *syn = m_view.editor() ? m_view.editor()->getEditorSynchronization() : nullptr)
        syn->EditorEndEditing();
}

void GridEditorPane::NotifyEditorToCancelEditing()
{
    if (EditorSynchronization *syn = m_view.editor() ? m_view.editor()->getEditorSynchronization() : nullptr)
        syn->EditorCancel();
}

void GridEditorPane::refreshEditorForCurrentCell()
{
    if (!m_view.editor() || !m_view.dbgrid() || !m_view.isGridView())
        return;
    // With no current cell the index is invalid and its column is -1, for which tableColumnAt
    // answers null, so the pane keeps what it last got.
    const QModelIndex current = m_view.dbgrid()->currentIndex();
    CustomTableColumn *column = m_view.tableColumnAt(current.column());
    if (!column || !column->field || !current.isValid())
        return;
    const int64_t row = current.row();
    NotifyEditorToRefreshWithData(paneValue(row, *column), column->field, column->identifier, row, -1, 0);
}

void GridEditorPane::refreshEditorAfterRowDidChangeInFormView()
{
    if (!m_view.isGridView())
        refreshEditorForFormControl(m_view.searchFormControlFromFirstResponder());
}

void GridEditorPane::refreshEditorForFormControl(QWidget *control)
{
    CustomTableColumn *column = control && m_view.editor()
                                    ? m_view.tableColumnAt(m_view.searchTableColumnFromControl(control))
                                    : nullptr;
    if (!column || !column->field)
        return;
    const int64_t row = m_view.selectedRow();
    NotifyEditorToRefreshWithData(paneValue(row, *column), column->field, column->identifier, row, 0, 0);
}

QVariant GridEditorPane::paneValue(int64_t row, const CustomTableColumn &column)
{
    QVariant value = m_view.getRowAtIndex(row).value(column.identifier);
    if (m_view.previewBFile() && column.field->typeIsFile())
        value = m_view.RetrieveBFLIEValueFromDBAtRow(row, *column.field);
    // Only an open viewer starts the read. Without one the beginning of the text is returned as it
    // is, and no request goes to the server.
    if (IsPartialText(value) && editorState() >= 0) {
        m_view.RetrieveValueFromDBAtRow(row, *column.field, true);
        return {};
    }
    return value;
}

// Made on first use and kept from then on, so the reference stays good for the life of this
// object.
TaskGeneration &GridEditorPane::wholeValueRuns()
{
    if (!m_wholeValueRuns)
        m_wholeValueRuns = std::make_shared<TaskGeneration>();
    return *m_wholeValueRuns;
}
