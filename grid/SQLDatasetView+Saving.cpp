// The grid's saving commands, answered by its saver (view/GridSaver.h), and the editing steps the
// saver shares with the rest of the grid.

#include "grid/GridCallbackView.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleLibrary.h"
#include "app/tools/RowToQueryWrapper.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NullValue.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstring>
#include <functional>
#include <thread>

// Without a dataset or a connection the answer is false, so a grid still waiting for its dataset
// counts as not Oracle.
bool SQLDatasetView::isOracle() const
{
    return m_dataset && m_dataset->connection() && m_dataset->connection()->serverType() == kServerTypeOracle;
}

// Pushes whatever is being typed into the row, in a fixed order: the open grid cell, then the
// form's controls, then the value pane. A caller that is about to read the row's values needs this
// first, or text still held by an open editor is left out.
void SQLDatasetView::endEditing()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->commitEditing();
    m_form.commitFormEditing();
    NotifyEditorToEndEditing();
}

// In form view the focus stays where it is, because the grid is not the view being edited.
void SQLDatasetView::makeGridFirstResponder()
{
    if (m_outlets.dbgrid && m_isGridView)
        m_outlets.dbgrid->setFocus();
}

void SQLDatasetView::showCurrentCellInValuePane()
{
    if (m_isGridView)
        m_editorPane.refreshEditorForCurrentCell();
    else
        m_editorPane.refreshEditorAfterRowDidChangeInFormView();
}

// A click counts only in edit or insert state and while no save thread runs. A click in browse or
// batch edit state leaves the earlier noted row and column as they were.
void SQLDatasetView::noteClickedCell(int64_t row, int column)
{
    if (m_saver.state().threadIsRunning || (m_state != kGridEdit && m_state != kGridInsert))
        return;
    m_rows.kept().noteClickedRow = row;
    m_rows.kept().noteClickedColumn = column;
}

// Reads each row back through getRowAtIndex, from 0 up to numberOfRows() - 1, and hands the whole
// list to the dataset in that order. Needs a dataset; with no rows the dataset gets an empty list.
void SQLDatasetView::rebuildAllValues()
{
    QList<QVariantMap> rows;
    for (int64_t i = 0; i < numberOfRows(); ++i)
        rows.append(getRowAtIndex(i));
    m_dataset->setAllValues(rows);
}

// Builds the tail of a select that finds one saved row again, plus a flag telling whether the
// dataset has the Oracle row id column. An empty answer means the row cannot be located: there is
// no dataset, no executor or no where string.
GridReadBack SQLDatasetView::readBackStatement(bool inserted)
{
    if (!m_dataset || !m_sqlExecuter)
        return {};
    const QVariantMap row = getCurrentRow();
    // A row just inserted and a row that was already stored are located by different where
    // strings, so the caller has to say which kind of save took place.
    const QString where =
        inserted ? m_dataset->GetWhereStringForInsertedRow(row) : m_dataset->GetWhereStringForRow(row);
    if (where.isEmpty())
        return {};
    SQLConnection *connection = m_dataset->connection();
    // Both arguments go into one arg call, so a percent sign with a digit inside the table name or
    // a value is not taken for a placeholder. Nothing is put between the table and the condition,
    // so the where string has to bring its own keyword.
    const QString from =
        QStringLiteral("from %1 %2").arg(FormatIdent2(m_dataset->tablePath(), connection), where);
    return {from, m_dataset->fieldNamed(OracleExtraColumn_ROWID) != nullptr};
}

bool SQLDatasetView::RunUpdateStatement()
{
    return m_saver.RunUpdateStatement();
}

bool SQLDatasetView::RunInsertStatement()
{
    return m_saver.RunInsertStatement();
}

QString SQLDatasetView::getUpdateStatementForRow(int64_t row)
{
    return m_saver.getUpdateStatementForRow(row);
}

QString SQLDatasetView::getInsertStatementForRow(int64_t row)
{
    return m_saver.getInsertStatementForRow(row);
}

bool SQLDatasetView::isOracleDateTimeRelatedType(const SQLDatasetField &field) const
{
    return m_saver.isOracleDateTimeRelatedType(field);
}

QString SQLDatasetView::dateTimeFormatValue(const SQLDatasetField &field) const
{
    return m_saver.dateTimeFormatValue(field);
}

void SQLDatasetView::Post()
{
    m_saver.Post();
}

void SQLDatasetView::UpdateTable()
{
    m_saver.UpdateTable();
}

void SQLDatasetView::InsertTable()
{
    m_saver.InsertTable();
}

bool SQLDatasetView::determinePost(int64_t row)
{
    return m_saver.determinePost(row);
}

void SQLDatasetView::Cancel()
{
    m_saver.Cancel();
}

void SQLDatasetView::Commit(const std::function<void()> &then)
{
    m_saver.Commit(then);
}

void SQLDatasetView::_Rollback(bool reload, const std::function<void()> &then)
{
    m_saver._Rollback(reload, then);
}

void SQLDatasetView::popUpWarningMessageForCommitChanges()
{
    m_saver.popUpWarningMessageForCommitChanges();
}

bool SQLDatasetView::ShouldClose()
{
    return m_saver.ShouldClose();
}

void SQLDatasetView::closeWindowAfterThread()
{
    m_saver.closeWindowAfterThread();
}

void SQLDatasetView::setBeginTransaction()
{
    m_saver.setBeginTransaction();
}

void SQLDatasetView::updateSQLInBatchUpdate()
{
    m_saver.updateSQLInBatchUpdate();
}

void SQLDatasetView::removeBatchUpdateRows(int64_t row)
{
    m_saver.removeBatchUpdateRows(row);
}
