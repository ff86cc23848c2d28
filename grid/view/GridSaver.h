#pragma once

// The saving of one grid's edits: the UPDATE or INSERT of the edited or new row and the batch of
// pending row changes, each run as the grid's job over the dataset's connection and answered
// once on the GUI thread; COMMIT and ROLLBACK when the connection does not commit by itself; and
// the questions before a grid with pending work closes. It reads and edits its grid's rows and
// cells through the grid, which it sees through GridSaverHost only.

#include "grid/view/GridSaveState.h"
#include "platform/Task.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>

class CustomTableView;
class GridCallbackView;
class GridFinder;
class GridPager;
class QObject;
class QWidget;
class RunningJob;
class SQLConnection;
class SQLDataset;
class SQLDatasetTableModel;
class SQLExecuter;
struct GridReadBack;
struct GridRowStatements;
struct GridKeptRows;
struct GridStatement;
struct GridStatementColumn;
class SQLDatasetField;

// What the saver asks of its grid; the grid (SQLDatasetView) implements it.
class GridSaverHost
{
public:
    // The grid as the owner of the save job and the context of the read-back; a question asked
    // before closing answers nothing once it is gone.
    virtual QObject *gridObject() = 0;
    virtual const std::shared_ptr<SQLExecuter> &sqlExecuter() const = 0;
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual GridCallbackView *callbackView() const = 0;
    virtual QWidget *callbackViewWindow() const = 0;
    virtual int resultViewType() const = 0;
    virtual bool isQueryView() const = 0;
    virtual bool isTableView() const = 0;
    virtual bool isOracle() const = 0;
    virtual bool isGridView() const = 0;
    virtual int editMode() const = 0;
    virtual int state() const = 0;
    virtual void UpdateState(int state) = 0;
    virtual void setProcessing(bool busy) = 0;
    virtual void setSQLTextFieldString(const QString &text) = 0;
    virtual void showQueryError(const QString &message) = 0;
    virtual void showSaveError(const QString &message) = 0;
    virtual void Refresh() = 0;
    // The grid and its rows: the kept ones, the current one, rows added and taken away.
    virtual CustomTableView *dbgrid() const = 0;
    virtual SQLDatasetTableModel *tableModel() const = 0;
    virtual GridKeptRows &keptRows() = 0;
    virtual int64_t numberOfRows() const = 0;
    virtual int64_t selectedRow() const = 0;
    virtual QVariantMap getRowAtIndex(int64_t row) = 0;
    virtual void setRowAtIndex(const QVariantMap &row, int64_t index) = 0;
    virtual QVariantMap getCurrentRow() = 0;
    virtual void FirstRow() = 0;
    virtual void _addAndSelectRow() = 0;
    virtual void removeRowAtIndex(int64_t row) = 0;
    virtual void removeLastRow() = 0;
    virtual void ResetFields() = 0;
    virtual void rebuildAllValues() = 0;
    virtual void editColumnOfSelectedRow(int column) = 0;
    // Large values a row was read without take no part in its UPDATE.
    virtual bool leavesLargeValuesOut() const = 0;
    virtual bool isValueLeftOut(const QString &column, int64_t row) const = 0;
    // The saved row's statement for reading it again (a new row by what the INSERT named).
    virtual GridReadBack readBackStatement(bool inserted) = 0;
    // Focus, the form and the value pane after a save or a cancel.
    virtual void endEditing() = 0;
    virtual void makeGridFirstResponder() = 0;
    // The value pane shows the current cell again: ending the editing for the save emptied it.
    virtual void showCurrentCellInValuePane() = 0;
    virtual void initToForm() = 0;
    virtual void updateForm() = 0;
    virtual void NotifyEditorToCancelEditing() = 0;
    // The find that waits for a save, and the matches a cancel gives back.
    virtual GridFinder &finder() = 0;
    // The status text, which names the record the grid is on once a save or a cancel is over.
    virtual GridPager &pager() = 0;

protected:
    ~GridSaverHost() = default;
};

class GridSaver
{
public:
    explicit GridSaver(GridSaverHost &view);
    // A save still running has its statement broken and is waited for; its answer is dropped.
    ~GridSaver();
    GridSaver(const GridSaver &) = delete;
    GridSaver &operator=(const GridSaver &) = delete;

    GridSaveState &state() { return m_saving; }
    const GridSaveState &state() const { return m_saving; }

    // UPDATE and INSERT statements; false when nothing takes part or the statement went into the batch.
    bool RunUpdateStatement();
    bool RunInsertStatement();
    QString getUpdateStatementForRow(int64_t row);
    QString getInsertStatementForRow(int64_t row);
    // The columns of a copied row with its values; an INSERT leaves out what the server fills itself.
    QList<GridStatementColumn> copiedRowColumns(const QVariantMap &row, bool forInsert);
    bool isOracleDateTimeRelatedType(const SQLDatasetField &field) const;
    QString dateTimeFormatValue(const SQLDatasetField &field) const;

    void Post();
    void UpdateTable();
    void InsertTable();
    bool determinePost(int64_t row);
    void Cancel();
    // COMMIT and ROLLBACK run off the GUI thread; then runs on it once they ended, or at once when
    // there is nothing to end.
    void Commit(const std::function<void()> &then = {});
    void _Rollback(bool reload, const std::function<void()> &then = {});
    void popUpWarningMessageForCommitChanges();
    bool ShouldClose();
    // The close ShouldClose refused waits on the save it started: the save's end asks whether to
    // commit, or tells its failure and gives the close up.
    bool closeAnswersLater() const { return m_saving.willCloseWindow && m_saving.commitRollbackAfterThread; }
    void closeWindowAfterThread();
    void setBeginTransaction();
    // Under the all-column WHERE (no key, no ROWID) one statement may change many rows.
    bool identifiesOneRowOnly(const QVariantMap *row) const;
    // The rows are in again: a save that reloaded them ends as every save does.
    void reloadEnded();

    // The pending batch: its statements kept up to date, and rows leaving it.
    void updateSQLInBatchUpdate();
    QVariantMap rowBeforeBatch(int64_t row) const;
    void noteCellEditedInBatch(int64_t row, const QString &column);
    void removeBatchUpdateRows(int64_t row);

private:
    // The end of a close that waited on the grid: the window closes, or the user kept it.
    void closeGoesOn();
    void closeGivenUp();
    struct SaveResult;
    struct BatchResult;
    QList<GridStatementColumn> takingPartColumns(QVariantMap *row, bool forInsert);
    GridRowStatements saveStatements(const QList<GridStatementColumn> &columns) const;
    bool startSave(const GridStatement &statement, bool isUpdate, const QString &countSql);
    void queryStringThread(const std::shared_ptr<GridStatement> &statement, bool isUpdate,
                           const QString &countSql);
    void AfterUpdateTable(const SaveResult &result);
    void AfterInsertTable(const SaveResult &result);
    void afterSave(const SaveResult &result, bool isUpdate);
    void readBack(const SaveResult &result, bool isUpdate);
    // The saved row into the grid (row: as read back, empty for the values sent).
    void showStored(const SaveResult &result, const QVariantMap &row);
    // The rows read again after a save, which ends once they are in (reloadEnded).
    void reloadAfterSave();
    // keptColumn: the column the current cell takes up again after a reload (-1: none).
    void finishSave(int keptColumn = -1);
    bool manualCommit() const;
    bool editsPending() const;
    void closeAfterFailedSave(bool told);
    void endTransaction(const QString &statement, std::function<void(const QString &)> ended);
    // keptColumn: the current cell's column when no cell was clicked (-1: the current index's).
    void continueWhereClicked(int keptColumn = -1);
    void saveRow(bool (GridSaver::*run)());
    void saveBatch();
    void AfterBatchQueryString(const BatchResult &result);
    void cancelBatch();
    QStringList cellsOfRow(int64_t row) const;
    void noteTransactionStart();
    void noteSentChange(QVariantMap entry, const QStringList &cells, uint64_t losses);
    // Changes sent into a session that has been lost since go back into the pending batch; true when
    // the grid's transaction was lost.
    bool takeBackLostChanges();

    GridSaverHost &m_view;
    GridSaveState m_saving;
    // The running save's connection, for the break when the grid goes; the job keeps it alive.
    SQLConnection *m_jobConnection = nullptr;
    std::unique_ptr<RunningJob> m_job;
    TaskGeneration m_readBacks;
};
