// Saving a grid's edits: the UPDATE or INSERT of the edited or new row runs as the grid's job over
// the dataset's connection, the saved row is read back, and COMMIT or ROLLBACK follow when the
// connection does not commit by itself. Closing a grid with pending work asks first.

#include "grid/view/GridSaver.h"
#include "grid/CustomTableView.h"
#include "grid/GridCallbackView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridFinder.h"
#include "grid/view/GridKeptRows.h"
#include "grid/view/GridPager.h"
#include "grid/view/GridReadBack.h"

#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleLibrary.h"
#include "app/tools/RowToQueryWrapper.h"
#include "model/format/FormatIdent.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "platform/Task.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstring>
#include <functional>

struct GridSaver::SaveResult
{
    QString sql;
    QString lastErrorMessage; // set only when the statement failed
    bool failed = false;
    QString rowid; // the ROWID an Oracle INSERT returned
    QVariantMap currentRowDict;
    uint64_t lossesBefore = 0; // the connection's lost transactions before and after the save
    uint64_t lossesAfter = 0;
};

namespace {

// The values that already are SQL: an object type's typed in the grid's own editor, and in Raw Mode
// what the row holds as SQL text (a pending row's cells as the mode noted them: another row of the
// batch holds values).
bool takesTextAsSql(const SQLDatasetField &f, int editMode, bool batch, const QSet<QString> &sqlCells)
{
    if (editMode == 1)
        return batch ? sqlCells.contains(f.composedName) : f.edited;
    return !batch && f.edited && f.typeIsNTY();
}

// The Oracle conversion a date or time literal (%1) is wrapped in; empty for other columns.
QString OracleDateTimeConversion(const SQLDatasetField &f)
{
    if (f.typeIsOracleDate())
        return QStringLiteral("TO_DATE(%1,'") + QLatin1String(OracleDateTimeFormat(1)) + QStringLiteral("')");
    if (f.typeIsOracleTimestamp())
        return QStringLiteral("TO_TIMESTAMP(%1,'") + QLatin1String(OracleDateTimeFormat(2)) +
               QStringLiteral("')");
    if (f.typeIsOracleTimestampWithTimezone())
        return QStringLiteral("TO_TIMESTAMP_TZ(%1,'") + QLatin1String(OracleDateTimeFormat(3)) +
               QStringLiteral("')");
    if (f.typeIsOracleDSInterval())
        return QStringLiteral("TO_DSINTERVAL(%1)");
    if (f.typeIsOracleYMInterval())
        return QStringLiteral("TO_YMINTERVAL(%1)");
    return {};
}

} // namespace

// The columns of the selected row that take part in its statement: the edited ones, or in a pending
// batch every column with the row's current values. Large values never fetched stay out of a batch:
// the row holds placeholders for them, not the stored values.
QList<GridStatementColumn> GridSaver::takingPartColumns(QVariantMap *row, bool forInsert)
{
    QList<GridStatementColumn> columns;
    const bool batch =
        m_view.state() == kGridBatchEdit && !m_view.dataset()->getContentForBatchUpdate().isEmpty();
    if (batch && row)
        *row = m_view.getRowAtIndex(m_view.keptRows().lastSelectedRowIndex);
    SQLConnection *connection = m_view.dataset()->connection();
    const QSet<QString> sqlCells = m_saving.sqlTextCells.value(m_view.keptRows().lastSelectedRowIndex);
    for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder()) {
        if (m_view.isOracle() && m_view.dataset()->isInternalField(*f))
            continue;
        if (!f->edited && !batch)
            continue;
        // Generic INSERTs leave out columns that fill themselves unless typed.
        if (forInsert && !m_view.isOracle() && f->autoincrement && !f->edited)
            continue;
        if (batch) {
            if (m_view.leavesLargeValuesOut() &&
                m_view.isValueLeftOut(f->composedName, m_view.keptRows().lastSelectedRowIndex))
                continue;
            f->newvalue = row ? row->value(f->composedName, KNullValue()) : f->newvalue;
        }
        // A large text held by its beginning was not changed here: writing it back would cut it.
        if (IsPartialText(f->newvalue))
            continue;
        GridStatementColumn c;
        c.reference = f->getUpdatePathUsingConnection(connection);
        c.value = f->newvalue;
        c.bindType = static_cast<int>(f->getTypeIDOfAPI());
        c.nchar = f->getIsNCharType();
        c.objectType = f->typeIsNTY();
        c.sqlText = takesTextAsSql(*f, m_view.editMode(), batch, sqlCells);
        // Written into the statement, a date or time is converted as Copy As writes it.
        if (m_view.isOracle() && !c.sqlText && connection && !connection->bindsValues())
            c.conversion = OracleDateTimeConversion(*f);
        columns.append(c);
    }
    return columns;
}

// Oracle saves bind their values; where the connection cannot bind they are written into the statement
// as literals. A large object cannot be written so: it stays a bind, which that connection refuses.
GridRowStatements GridSaver::saveStatements(const QList<GridStatementColumn> &columns) const
{
    static constexpr int kLargeObjectTypes[] = {112, 113, 114}; // CLOB, BLOB, BFILE
    const auto largeObject = [](const GridStatementColumn &c) {
        return std::find(std::begin(kLargeObjectTypes), std::end(kLargeObjectTypes), c.bindType) !=
                   std::end(kLargeObjectTypes) ||
               c.value.userType() == QMetaType::QByteArray || c.value.userType() == qMetaTypeId<FileObject>();
    };
    SQLConnection *connection = m_view.dataset()->connection();
    GridRowStatements builder;
    builder.connection = connection;
    const bool binds = m_view.isOracle() && (!connection || connection->bindsValues() ||
                                             std::any_of(columns.cbegin(), columns.cend(), largeObject));
    builder.form = binds ? GridRowStatements::Form::Bind : GridRowStatements::Form::Literal;
    return builder;
}

// Under the all-column WHERE (no key, no ROWID) one statement may change many rows.
bool GridSaver::identifiesOneRowOnly(const QVariantMap *row) const
{
    if (DatasetFieldRef rowid = m_view.dataset()->fieldNamed(OracleExtraColumn_ROWID)) {
        const QVariant value = row ? row->value(rowid->composedName, KNullValue()) : rowid->oldvalue;
        if (value.isValid() && !IsNullValue(value))
            return true;
    }
    int keys = 0;
    for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder())
        keys += f->primarykey ? 1 : 0;
    return keys > 0 && keys >= m_view.dataset()->tablesPriKeyDeg().value(m_view.dataset()->tablePath(), 0);
}

namespace {

// The batch entries of a row carry the statement that saves it.
void SetBatchStatementOfRow(QVariantList &batch, int64_t row, const GridStatement &statement)
{
    for (QVariant &entry : batch) {
        QVariantMap e = entry.toMap();
        if (e.value(QStringLiteral("index")).toLongLong() != row)
            continue;
        e.insert(QStringLiteral("sql"), statement.text);
        if (statement.hasBinds())
            e.insert(QStringLiteral("bindsql"), QVariant::fromValue(statement));
        entry = e;
    }
}

} // namespace

// A pending row as it was before the batch changed it: its entry keeps it, else the snapshot of all
// rows does. Empty when neither knows the row.
QVariantMap GridSaver::rowBeforeBatch(int64_t row) const
{
    for (const QVariant &entry : m_view.dataset()->getContentForBatchUpdate()) {
        const QVariantMap e = entry.toMap();
        if (e.value(QStringLiteral("index")).toLongLong() == row && e.contains(QStringLiteral("dict")))
            return e.value(QStringLiteral("dict")).toMap();
    }
    const QList<QVariantMap> &before = m_view.dataset()->getAllValues();
    return row >= 0 && row < before.size() ? before[row] : QVariantMap();
}

bool GridSaver::RunUpdateStatement()
{
    if (!m_view.dataset())
        return false;
    QVariantMap batchRow;
    const QList<GridStatementColumn> columns = takingPartColumns(&batchRow, false);
    const GridRowStatements builder = saveStatements(columns);
    const QString table = FormatIdent2(m_view.dataset()->tablePath(), m_view.dataset()->connection());
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    if (m_view.state() == kGridBatchEdit && !batch.isEmpty()) {
        const QVariantMap old = rowBeforeBatch(m_view.keptRows().lastSelectedRowIndex);
        if (old.isEmpty())
            return false; // no WHERE can name the row: its entry keeps the statement it has
        const GridStatement statement =
            builder.update(table, columns, m_view.dataset()->GetWhereStringForRow(old));
        if (statement.isEmpty())
            return false;
        SetBatchStatementOfRow(batch, m_view.keptRows().lastSelectedRowIndex, statement);
        return false;
    }
    const QString where = m_view.dataset()->GetWhereString();
    const GridStatement statement = builder.update(table, columns, where);
    if (statement.isEmpty())
        return false;
    const QString count =
        identifiesOneRowOnly(nullptr) ? QString() : GridRowStatements::countStatement(table, where);
    return startSave(statement, true, count);
}

bool GridSaver::RunInsertStatement()
{
    if (!m_view.dataset())
        return false;
    QVariantMap batchRow;
    const QList<GridStatementColumn> columns = takingPartColumns(&batchRow, true);
    GridRowStatements builder = saveStatements(columns);
    const int serverType = m_view.dataset()->connection() ? m_view.dataset()->connection()->serverType() : 0;
    builder.returningRowid = builder.form == GridRowStatements::Form::Bind;
    builder.returningAll = serverType == kServerTypePostgreSQL;
    const GridStatement statement =
        builder.insert(FormatIdent2(m_view.dataset()->tablePath(), m_view.dataset()->connection()), columns);
    if (statement.isEmpty())
        return false;
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    if (m_view.state() == kGridBatchEdit && !batch.isEmpty()) {
        SetBatchStatementOfRow(batch, m_view.keptRows().lastSelectedRowIndex, statement);
        return false;
    }
    return startSave(statement, false, QString());
}

bool GridSaver::isOracleDateTimeRelatedType(const SQLDatasetField &f) const
{
    return f.typeIsOracleDate() || f.typeIsOracleTimestamp() || f.typeIsOracleTimestampWithTimezone() ||
           f.typeIsOracleDSInterval() || f.typeIsOracleYMInterval();
}

QString GridSaver::dateTimeFormatValue(const SQLDatasetField &f) const
{
    const FormatContext *context = m_view.dataset() ? m_view.dataset()->connection() : nullptr;
    if (IsNullValue(f.oldvalue))
        return FormatValue(f.oldvalue, context);
    const QString value = m_view.editMode() == 1 && f.oldvalue.userType() == QMetaType::QString
                              ? f.oldvalue.toString()
                              : FormatValue(f.oldvalue, context);
    const QString conversion = OracleDateTimeConversion(f);
    return conversion.isEmpty() ? value : conversion.arg(value);
}

// The columns of a copied row with its values; an INSERT leaves out what the server fills itself.
QList<GridStatementColumn> GridSaver::copiedRowColumns(const QVariantMap &row, bool forInsert)
{
    QList<GridStatementColumn> columns;
    for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder()) {
        if ((m_view.isOracle() && m_view.dataset()->isInternalField(*f)) ||
            (forInsert && !m_view.isOracle() && f->autoincrement))
            continue;
        GridStatementColumn c;
        c.reference = f->getUpdatePathUsingConnection(m_view.dataset()->connection());
        c.value = row.value(f->composedName, KNullValue());
        c.sqlText = m_view.editMode() == 1;
        if (m_view.isOracle())
            c.conversion = OracleDateTimeConversion(*f);
        columns.append(c);
    }
    return columns;
}

// The statements that recreate or rewrite row i, for copying rows: every column with the row's values
// as literals. A copy leaves the fields alone: the row being edited is still saved by its own values.
QString GridSaver::getUpdateStatementForRow(int64_t i)
{
    if (!m_view.dataset() || i < 0 || i >= m_view.numberOfRows())
        return QString("");
    const QVariantMap row = m_view.getRowAtIndex(i);
    const QList<GridStatementColumn> columns = copiedRowColumns(row, false);
    GridRowStatements builder;
    builder.connection = m_view.dataset()->connection();
    const QString where = m_view.dataset()->GetWhereStringForRow(row);
    return builder
        .update(FormatIdent2(m_view.dataset()->tablePath(), m_view.dataset()->connection()), columns, where)
        .text;
}

QString GridSaver::getInsertStatementForRow(int64_t i)
{
    if (!m_view.dataset() || i < 0 || i >= m_view.numberOfRows())
        return QString("");
    const QList<GridStatementColumn> columns = copiedRowColumns(m_view.getRowAtIndex(i), true);
    GridRowStatements builder;
    builder.connection = m_view.dataset()->connection();
    builder.returningAll = m_view.dataset()->connection() &&
                           m_view.dataset()->connection()->serverType() == kServerTypePostgreSQL;
    return builder
        .insert(FormatIdent2(m_view.dataset()->tablePath(), m_view.dataset()->connection()), columns)
        .text;
}

bool GridSaver::startSave(const GridStatement &statement, bool isUpdate, const QString &countSql)
{
    noteTransactionStart();
    // The row as a batch entry, should its transaction be lost after the save.
    QVariantMap old;
    QStringList cells;
    for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder()) {
        old.insert(f->composedName, f->oldvalue);
        if (f->edited)
            cells.append(f->composedName);
    }
    m_saving.savingEntry = {
        {QStringLiteral("index"), QVariant::fromValue<qlonglong>(m_view.keptRows().lastSelectedRowIndex)},
        {QStringLiteral("insert"), !isUpdate},
        {QStringLiteral("sql"), statement.text},
        {QStringLiteral("cells"), cells}};
    if (isUpdate)
        m_saving.savingEntry.insert(QStringLiteral("dict"), old);
    if (statement.hasBinds())
        m_saving.savingEntry.insert(QStringLiteral("bindsql"), QVariant::fromValue(statement));
    m_view.UpdateState(kGridBusy);
    m_view.setProcessing(true);
    m_saving.threadIsRunning = true;
    m_saving.showErrorMsgForThread = true;
    queryStringThread(std::make_shared<GridStatement>(statement), isUpdate, countSql);
    return true;
}

GridSaver::GridSaver(GridSaverHost &view)
    : m_view(view), m_job(std::make_unique<RunningJob>(view.gridObject()))
{
}

GridSaver::~GridSaver()
{
    if (m_job->isRunning() && m_jobConnection)
        m_jobConnection->stopQuery();
    m_job->stopAndJoin();
}

// The save runs as the grid's job; its done step holds the executor (and so the connection) and the
// dataset until it has ended, and the job touches no widget and no row cache.
void GridSaver::queryStringThread(const std::shared_ptr<GridStatement> &statement, bool isUpdate,
                                  const QString &countSql)
{
    SaveResult prepared;
    prepared.sql = statement->text;
    prepared.currentRowDict = m_view.getCurrentRow();
    std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    std::shared_ptr<SQLDataset> dataset = m_view.dataset();
    SQLConnection *connection = dataset->connection();
    m_jobConnection = connection;
    m_job->start<SaveResult>(
        [connection, statement, countSql, isUpdate, prepared](const TaskTicket &) {
            SaveResult result = prepared;
            if (!connection->isConnected())
                connection->connect(); // a reconnect that failed before: try again
            result.lossesBefore = connection->transactionLosses();
            bool refused = false;
            if (!countSql.isEmpty()) {
                // A count the server failed or cut refuses the save: no row count is no permission.
                RowReader counted = RowReader::ofQuery(*connection, countSql);
                QVariantList first;
                counted.next(&first);
                const int64_t matches = first.isEmpty() ? -1 : first.first().toLongLong();
                const QString error = counted.outcome().error();
                if (!error.isEmpty()) {
                    result.failed = true;
                    result.lastErrorMessage = error;
                    refused = true;
                } else if (matches > 1) {
                    result.failed = true;
                    result.lastErrorMessage = Localized(QStringLiteral("rowsmatchsaverefused")).arg(matches);
                    refused = true;
                }
            }
            if (!refused) {
                if (statement->hasBinds()) {
                    BindSQL bind = statement->bindSQL();
                    connection->queryBindSQL(&bind);
                } else {
                    connection->queryString(statement->text);
                }
                const QString error = connection->getLastErrorMessage();
                if (!error.isEmpty()) {
                    result.failed = true;
                    result.lastErrorMessage = error;
                } else if (isUpdate && connection->getLastAffectedRows() == 0) {
                    // The row is gone or changed under the grid: nothing was saved.
                    result.failed = true;
                    result.lastErrorMessage = Localized(QStringLiteral("rownotfoundforsave"));
                } else if (statement->output) {
                    const char *bytes = statement->output->pointer();
                    result.rowid =
                        connection->stringWithCString(bytes, strnlen(bytes, statement->output->length()));
                }
            }
            result.lossesAfter = connection->transactionLosses();
            return result;
        },
        [this, isUpdate, executer, dataset](SaveResult result) {
            m_saving.threadIsRunning = false;
            if (isUpdate)
                AfterUpdateTable(result);
            else
                AfterInsertTable(result);
        });
}

void GridSaver::AfterUpdateTable(const SaveResult &result)
{
    afterSave(result, true);
}

void GridSaver::AfterInsertTable(const SaveResult &result)
{
    SaveResult saved = result;
    if (!saved.failed && !saved.rowid.isEmpty() && m_view.isOracle())
        saved.currentRowDict.insert(OracleExtraColumn_ROWID, saved.rowid);
    afterSave(saved, false);
}

void GridSaver::afterSave(const SaveResult &result, bool isUpdate)
{
    m_view.setProcessing(false);
    m_saving.confirmedSave = false;
    m_view.setSQLTextFieldString(result.sql);
    if (result.failed && result.lossesAfter != result.lossesBefore && manualCommit() &&
        !m_saving.sentUncommitted.isEmpty() && m_view.keptRows().lastSelectedRowIndex >= 0) {
        // The rows saved before went with the lost session: this row waits with them.
        m_view.setRowAtIndex(result.currentRowDict, m_view.keptRows().lastSelectedRowIndex);
        noteSentChange(m_saving.savingEntry,
                       m_saving.savingEntry.value(QStringLiteral("cells")).toStringList(),
                       result.lossesBefore);
        takeBackLostChanges();
        m_view.ResetFields();
        m_view.showSaveError(result.lastErrorMessage);
        closeAfterFailedSave(true);
        m_view.keptRows().lastClickedRow = -1;
        m_view.keptRows().lastClickedColumn = -1;
        return;
    }
    if (result.failed) {
        m_view.UpdateState(isUpdate ? kGridEdit : kGridInsert);
        if (m_saving.showErrorMsgForThread) {
            m_view.showSaveError(result.lastErrorMessage);
        }
        closeAfterFailedSave(m_saving.showErrorMsgForThread);
        m_view.keptRows().lastClickedRow = -1;
        m_view.keptRows().lastClickedColumn = -1;
        m_view.finder().resumeWaitingFind(false);
        return;
    }
    if (m_view.keptRows().lastSelectedRowIndex >= 0) {
        // The read-back finds the row by what was saved (a new row by its returned ROWID).
        m_view.keptRows().lastSelectedRow = result.currentRowDict;
        if (isUpdate || !m_view.isQueryView())
            readBack(result, isUpdate);
        else
            showStored(result, {});
        return;
    }
    m_view.UpdateState(kGridBrowse);
    finishSave();
}

// The saved row is read again on the connection's worker; the grid stays busy until it is in.
void GridSaver::readBack(const SaveResult &result, bool isUpdate)
{
    const GridReadBack statement = m_view.readBackStatement(!isUpdate);
    if (statement.from.isEmpty())
        return showStored(result, {});
    std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    std::shared_ptr<SQLDataset> dataset = m_view.dataset();
    SQLConnection *connection = dataset->connection();
    m_saving.threadIsRunning = true;
    m_view.setProcessing(true);
    RunTask<GridReadBackAnswer>(
        connection->serialWorker(), m_view.gridObject(), m_readBacks,
        // The select list too: a view's asks the server, on the worker.
        [connection, reader = executer.get(), statement](const TaskTicket &) {
            return ReadBackRow(connection, reader->GetSelectStatement(), statement);
        },
        [this, result, executer, dataset](GridReadBackAnswer answer) {
            m_saving.threadIsRunning = false;
            m_view.setProcessing(false);
            if (!answer.error.isEmpty())
                m_view.showSaveError(answer.error);
            showStored(result, answer.row);
        });
}

void GridSaver::showStored(const SaveResult &result, const QVariantMap &row)
{
    const int64_t index = m_view.keptRows().lastSelectedRowIndex;
    const QVariantMap stored = row.isEmpty() ? result.currentRowDict : row;
    m_view.setRowAtIndex(stored, index);
    m_view.keptRows().lastSelectedRow = stored;
    m_view.keptRows().lastSelectedRowIndex = index;
    if (m_view.tableModel())
        m_view.tableModel()->refreshValues(); // the saved row stays selected
    if (!m_view.isGridView())
        m_view.updateForm();
    if (manualCommit()) {
        m_saving.needCommit = true;
        noteSentChange(m_saving.savingEntry,
                       m_saving.savingEntry.value(QStringLiteral("cells")).toStringList(),
                       result.lossesBefore);
    }
    const bool raw = m_view.editMode() == 1; // browse ends the mode
    m_view.UpdateState(kGridBrowse);
    // Raw values are stored as the server computed them: the rows are read again and the save ends
    // once they are in.
    if (raw) {
        m_view.dataset()->getEditedCellInGrid().clear();
        reloadAfterSave();
        return;
    }
    m_view.ResetFields();
    finishSave();
}

void GridSaver::reloadAfterSave()
{
    // The reload clears the current cell: it is taken up again once the rows are in.
    const QModelIndex current = m_view.dbgrid() ? m_view.dbgrid()->currentIndex() : QModelIndex();
    m_saving.columnAfterReload = current.isValid() ? current.column() : 0;
    m_view.Refresh();
}

bool GridSaver::manualCommit() const
{
    SQLConnection *connection = m_view.dataset()->connection();
    return (connection && !connection->isAutoCommit()) || m_saving.transactionInAutoCommit;
}

// The end of every save of a row, whether or not it reloaded the rows.
void GridSaver::finishSave(int keptColumn)
{
    if (const std::shared_ptr<SQLDataset> dataset = m_view.dataset()) {
        dataset->getEditedCellInGrid().clear();
        if (!dataset->getAllValues().isEmpty())
            m_view.rebuildAllValues();
    } else {
        // The save's reload failed and took the rows: there is no row to go on in.
        m_view.keptRows().lastClickedRow = -1;
        m_view.keptRows().lastClickedColumn = -1;
    }
    if (takeBackLostChanges()) {
        // Saved into a new session, while what was saved before went with the lost one.
        m_view.showSaveError(m_view.dataset()->connection()->lastTransactionLossMessage());
        closeAfterFailedSave(true);
        m_view.keptRows().lastClickedRow = -1;
        m_view.keptRows().lastClickedColumn = -1;
        return;
    }
    continueWhereClicked(keptColumn);
    if (m_view.selectedRow() >= 0)
        m_view.showCurrentCellInValuePane();
    m_view.finder().resumeWaitingFind(true);
    if (m_saving.commitRollbackAfterThread) {
        m_saving.commitRollbackAfterThread = false;
        // A close of tabs waits on this answer: with no question to ask it ends, the window kept.
        if (m_view.state() == kGridBrowse && m_saving.needCommit)
            popUpWarningMessageForCommitChanges();
        else
            closeGivenUp();
    } else if (m_saving.willCloseWindow) {
        closeWindowAfterThread();
    }
}

// A close waiting on a save that failed is given up once the failure was told, and goes on when the
// statement was stopped (nothing told); either way no later save asks or closes for it.
void GridSaver::closeAfterFailedSave(bool told)
{
    m_saving.commitRollbackAfterThread = false;
    if (!m_saving.willCloseWindow)
        return;
    if (told)
        closeGivenUp();
    else
        closeWindowAfterThread();
}

void GridSaver::reloadEnded()
{
    const int column = m_saving.columnAfterReload;
    if (column < 0)
        return;
    m_saving.columnAfterReload = -1;
    finishSave(column);
}

// After a save the selection goes where the user clicked, and the clicked cell into editing; a click
// below the last row adds a new row first.
void GridSaver::continueWhereClicked(int keptColumn)
{
    if (!m_view.dbgrid())
        return;
    if (m_view.keptRows().lastClickedRow >= 0) {
        const int64_t clicked = m_view.keptRows().lastClickedRow;
        const int column = m_view.keptRows().lastClickedColumn;
        if (clicked >= m_view.numberOfRows() && column >= 0)
            m_view._addAndSelectRow();
        else if (clicked < m_view.numberOfRows()) {
            // Without a clicked column the current cell keeps its column.
            const QModelIndex current = m_view.dbgrid()->currentIndex();
            const int toColumn = column >= 0         ? column
                                 : keptColumn >= 0   ? keptColumn
                                 : current.isValid() ? current.column()
                                                     : 0;
            const QModelIndex to = m_view.tableModel()->index(static_cast<int>(clicked), toColumn);
            m_view.dbgrid()->selectionModel()->setCurrentIndex(to, QItemSelectionModel::ClearAndSelect |
                                                                       QItemSelectionModel::Rows);
            m_view.dbgrid()->scrollTo(to);
        }
        if (column >= 0) {
            m_view.editColumnOfSelectedRow(column);
            m_view.keptRows().lastClickedColumn = -1;
        }
    } else if (m_view.isGridView()) {
        m_view.dbgrid()->clearSelection();
    }
    m_view.keptRows().lastClickedRow = -1;
    // The saved row may be the one still selected, a new row among them: no selection change tells it.
    m_view.pager().RefreshPageTextField();
}

void GridSaver::Post()
{
    m_view.makeGridFirstResponder();
    m_view.endEditing();
    if (m_view.keptRows().setRowIndex != -1) {
        m_view.setRowAtIndex(m_view.keptRows().storedRow, m_view.keptRows().setRowIndex);
        m_view.keptRows().setRowIndex = -1;
    }
    if (m_view.dataset() && !m_view.dataset()->getContentForBatchUpdate().isEmpty()) {
        saveBatch();
        return;
    }
    if (m_view.state() == kGridEdit)
        UpdateTable();
    else if (m_view.state() == kGridInsert)
        InsertTable();
}

void GridSaver::UpdateTable()
{
    if (m_view.state() == kGridEdit)
        saveRow(&GridSaver::RunUpdateStatement);
}

void GridSaver::InsertTable()
{
    if (m_view.state() == kGridInsert)
        saveRow(&GridSaver::RunInsertStatement);
}

// Starts the save of the edited or new row; with nothing to save the row goes back to browse.
// With no other cell clicked meanwhile (a save by Return, Enter or the post button), the edited row is
// the row the user clicked to edit: the selection stays on it.
void GridSaver::saveRow(bool (GridSaver::*run)())
{
    if (m_view.keptRows().lastClickedRow == -1) {
        const bool noted = m_view.keptRows().noteClickedRow != -1;
        m_view.keptRows().lastClickedRow = noted ? m_view.keptRows().noteClickedRow : m_view.selectedRow();
        m_view.keptRows().lastClickedColumn = noted ? m_view.keptRows().noteClickedColumn : -1;
    }
    m_view.keptRows().noteClickedRow = -1;
    m_view.keptRows().noteClickedColumn = -1;
    setBeginTransaction();
    if (!(this->*run)()) {
        // Nothing was sent: no save ends to take the user where the click went.
        m_view.keptRows().lastClickedRow = -1;
        m_view.keptRows().lastClickedColumn = -1;
        Cancel();
    }
}

bool GridSaver::determinePost(int64_t row)
{
    if (m_view.dataset())
        for (const QVariantMap &cell : m_view.dataset()->getEditedCellInGrid())
            if (cell.value(QStringLiteral("rowIndex")).toLongLong() == row)
                return false;
    Post();
    return true;
}

void GridSaver::Cancel()
{
    if (m_view.state() == kGridEdit || m_view.state() == kGridInsert)
        m_view.finder().undoCellChange();
    m_saving.isCancel = true;
    m_view.NotifyEditorToCancelEditing();
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    m_view.keptRows().storedRow.clear();
    m_view.keptRows().setRowIndex = -1;
    if (m_view.state() == kGridEdit && m_view.dataset()) {
        QVariantMap row = m_view.getCurrentRow();
        for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder()) {
            if (m_view.editMode() != 1 && !f->edited)
                continue;
            row.insert(f->composedName, f->oldvalue);
            f->edited = false;
            f->editing = false;
        }
        // Earlier cell edits of the row may already stand in row storage: the restored values go
        // there too, so cancelled edits leave the screen.
        const int64_t index = m_view.keptRows().lastSelectedRowIndex;
        if (index >= 0) {
            m_view.setRowAtIndex(row, index);
            m_view.keptRows().lastSelectedRow = row;
            m_view.keptRows().lastSelectedRowIndex = index;
        }
        m_view.dataset()->getEditedCellInGrid().clear();
        m_view.UpdateState(kGridBrowse);
        if (m_view.tableModel())
            m_view.tableModel()->refreshValues(); // the row stays selected, the form shows it again
        if (!m_view.isGridView())
            m_view.updateForm();
    } else if (m_view.state() == kGridBatchEdit) {
        cancelBatch();
    } else if (m_view.state() == kGridInsert) {
        m_view.removeLastRow();
        m_view.dataset()->getEditedCellInGrid().clear();
        m_view.UpdateState(kGridBrowse);
        if (m_view.tableModel())
            m_view.tableModel()->reloadData();
        if (!m_view.isGridView()) {
            if (m_view.numberOfRows() == 0)
                m_view.initToForm();
            else
                m_view.FirstRow();
        }
        if (m_view.dbgrid() && m_view.numberOfRows() > 0)
            m_view.dbgrid()->scrollToBottom();
    }
    m_view.makeGridFirstResponder();
    m_saving.isCancel = false;
    // A new row taken away while selected goes with no selection change.
    m_view.pager().RefreshPageTextField();
}

void GridSaver::setBeginTransaction()
{
    if (m_view.isOracle() && m_saving.transactionInAutoCommit)
        m_view.dataset()->connection()->setAutoCommit(false);
}

void GridSaver::Commit(const std::function<void()> &then)
{
    if (!m_saving.needCommit || (m_view.state() != kGridBrowse && m_view.state() != kGridBatchEdit) ||
        !m_view.dataset()) {
        if (then)
            then();
        return;
    }
    m_view.endEditing();
    SQLConnection *connection = m_view.dataset()->connection();
    // A COMMIT in the new session of a lost one would report success over the lost changes.
    if (takeBackLostChanges()) {
        m_view.showQueryError(connection->lastTransactionLossMessage());
        m_view.makeGridFirstResponder();
        if (then)
            then();
        return;
    }
    endTransaction(QStringLiteral("COMMIT"), [this, then](const QString &error) {
        SQLConnection *connection = m_view.dataset()->connection();
        if (!error.isEmpty()) {
            // Nothing was committed: the changes still wait, or go back to pending with a lost session.
            m_view.showQueryError(error);
            takeBackLostChanges();
        } else {
            if (m_view.isOracle() && m_saving.transactionInAutoCommit)
                connection->setAutoCommit(true);
            m_saving.needCommit = false;
            m_saving.sentUncommitted.clear();
            m_saving.transactionInAutoCommit = false;
            m_view.UpdateState(m_view.state());
        }
        m_view.makeGridFirstResponder();
        if (then)
            then();
    });
}

void GridSaver::_Rollback(bool reload, const std::function<void()> &then)
{
    if (m_saving.needCommit && (m_view.state() == kGridBrowse || m_view.state() == kGridBatchEdit) &&
        m_view.dataset()) {
        m_view.endEditing();
        endTransaction(QStringLiteral("ROLLBACK"), [this, reload, then](const QString &error) {
            SQLConnection *connection = m_view.dataset()->connection();
            // A lost session has rolled back by itself; a refused ROLLBACK leaves the changes waiting.
            if (!error.isEmpty() && connection->transactionLosses() == m_saving.transactionMark) {
                m_view.showQueryError(error);
            } else {
                m_saving.transactionMark = connection->transactionLosses();
                if (m_view.isOracle() && m_saving.transactionInAutoCommit)
                    connection->setAutoCommit(true);
                m_saving.needCommit = false;
                m_saving.sentUncommitted.clear();
                m_saving.transactionInAutoCommit = false;
                m_view.UpdateState(kGridBrowse);
                if (reload && m_view.sqlExecuter())
                    m_view.sqlExecuter()->OpenQueryThread();
            }
            m_view.makeGridFirstResponder();
            if (then)
                then();
        });
        return;
    }
    m_saving.transactionInAutoCommit = false;
    if (m_view.dataset())
        m_view.dataset()->setHasTransaction(false);
    if (then)
        then();
}

// COMMIT and ROLLBACK run as the grid's job, the grid busy meanwhile; ended gets the server's error
// (empty on success) on the GUI thread, the grid back in the state it was in.
void GridSaver::endTransaction(const QString &statement, std::function<void(const QString &)> ended)
{
    std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    std::shared_ptr<SQLDataset> dataset = m_view.dataset();
    SQLConnection *connection = dataset->connection();
    const int before = m_view.state();
    m_jobConnection = connection;
    m_saving.threadIsRunning = true;
    m_view.UpdateState(kGridBusy);
    m_view.setProcessing(true);
    m_job->start<QString>(
        [connection, statement](const TaskTicket &) {
            connection->queryString(statement);
            return connection->getLastErrorMessage();
        },
        [this, before, executer, dataset, ended = std::move(ended)](QString error) {
            m_saving.threadIsRunning = false;
            m_view.setProcessing(false);
            m_view.UpdateState(before);
            ended(error);
        });
}

namespace {

QMessageBox *openSheet(QWidget *window, const QString &messageKey, const QStringList &buttonKeys,
                       std::function<void(int)> answer)
{
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")), Localized(messageKey),
                         QString(), QMessageBox::NoButton, window);
    box->setObjectName(messageKey);
    QList<QAbstractButton *> buttons;
    for (const QString &key : buttonKeys) {
        QPushButton *b = box->addButton(Localized(key), QMessageBox::ActionRole);
        b->setObjectName(key);
        buttons.append(b);
    }
    if (!buttons.isEmpty())
        box->setDefaultButton(static_cast<QPushButton *>(buttons.first()));
    // Answered once the sheet has gone: an answer that closes the window finds no sheet keeping it.
    QObject::connect(box, &QDialog::finished, box, [box, buttons, answer](int) {
        answer(static_cast<int>(buttons.indexOf(box->clickedButton())));
    });
    box->open();
    return box;
}

} // namespace

void GridSaver::popUpWarningMessageForCommitChanges()
{
    if (m_view.state() != kGridBrowse || !m_saving.needCommit)
        return;
    // The saver is a part of its grid: while the grid lives, so does this.
    QPointer<QObject> self(m_view.gridObject());
    openSheet(m_view.callbackViewWindow(), QStringLiteral("commitchangesquestion"),
              {QStringLiteral("commit"), QStringLiteral("cancel"), QStringLiteral("rollback")},
              [this, self](int button) {
                  if (!self)
                      return;
                  if (button == 1) {
                      closeGivenUp();
                      return;
                  }
                  const auto ended = [this, self] {
                      if (!self)
                          return;
                      if (m_saving.needCommit || m_view.state() != kGridBrowse) {
                          closeGivenUp(); // it failed: the changes still wait
                          return;
                      }
                      if (m_view.dataset())
                          m_view.dataset()->setHasTransaction(false);
                      if (m_saving.willCloseWindow)
                          closeGoesOn();
                  };
                  if (button == 0)
                      Commit(ended);
                  else
                      _Rollback(false, ended);
              });
}

// A row or batch being edited or saved; a load in progress is none: the window that owns it stops it
// when it closes.
bool GridSaver::editsPending() const
{
    const bool loading = m_view.state() == kGridBusy && !m_saving.threadIsRunning;
    return m_view.state() != kGridBrowse && !loading;
}

bool GridSaver::ShouldClose()
{
    m_saving.willCloseWindow = true;
    const bool editing = editsPending();
    QPointer<QObject> self(m_view.gridObject());
    SQLConnection *connection = m_view.dataset() ? m_view.dataset()->connection() : nullptr;
    if (m_saving.threadIsRunning && !m_saving.confirmedSave) {
        openSheet(m_view.callbackViewWindow(), QStringLiteral("stopexecutingsqlwarning"),
                  {QStringLiteral("ok"), QStringLiteral("cancel")}, [this, self](int button) {
                      if (!self)
                          return;
                      if (button == 0) {
                          // The stopped statement's error is not shown; its completion closes.
                          m_saving.showErrorMsgForThread = false;
                          if (m_view.sqlExecuter())
                              m_view.sqlExecuter()->setStopFetch(true);
                          if (m_view.dataset() && m_view.dataset()->connection())
                              m_view.dataset()->connection()->stopQuery();
                      } else {
                          closeGivenUp();
                      }
                  });
    } else if ((connection && !connection->isAutoCommit()) || m_saving.transactionInAutoCommit) {
        if (editing) {
            m_saving.commitRollbackAfterThread = true;
            Post();
        }
        // A row with nothing to save went back to browse: the close goes on as from there, and no
        // later save asks the question for it.
        if (!editsPending()) {
            m_saving.commitRollbackAfterThread = false;
            popUpWarningMessageForCommitChanges();
        }
    } else if (editing && (m_view.isTableView() || m_view.resultViewType() == kResultViewQuery)) {
        openSheet(m_view.callbackViewWindow(), QStringLiteral("wanttosave"),
                  {QStringLiteral("save"), QStringLiteral("donotsave"), QStringLiteral("cancel")},
                  [this, self](int button) {
                      if (!self)
                          return;
                      if (button == 0) {
                          m_saving.confirmedSave = true;
                          // The save's end closes the window (or, failed, gives the close up).
                          Post();
                          // Nothing to save: no save's end closes the window, and no later save may.
                          if (!editsPending()) {
                              m_saving.confirmedSave = false;
                              closeGoesOn();
                          }
                      } else if (button == 1) {
                          Cancel();
                          closeGoesOn();
                      } else {
                          closeGivenUp();
                      }
                  });
    }
    return !editsPending() && !m_saving.needCommit;
}

void GridSaver::closeWindowAfterThread()
{
    Cancel();
    closeGoesOn();
}

// A close that waited on the grid's question or save ends. A close of tabs (a connection's, a schema's,
// the quit's) may be waiting on this tab's answer: it goes on once the window has gone, and ends when
// the user kept the window.
void GridSaver::closeGoesOn()
{
    GridCallbackView *owner = m_view.callbackView();
    if (!owner)
        return;
    owner->closeWindow();
    owner->continueClosingPendingTabs();
}

void GridSaver::closeGivenUp()
{
    if (!m_saving.willCloseWindow)
        return;
    m_saving.willCloseWindow = false;
    if (GridCallbackView *owner = m_view.callbackView())
        owner->cancelClosingPendingTabs();
}
