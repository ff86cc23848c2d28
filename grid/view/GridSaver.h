#pragma once

// The saving of one grid's edits: the UPDATE or INSERT of the edited or new row and the batch of
// pending row changes, each run as the grid's job over the dataset's connection and answered
// once on the GUI thread; COMMIT and ROLLBACK when the connection does not commit by itself; and
// the questions before a grid with pending work closes. It reads and edits its grid's rows and
// cells through the grid.

#include "grid/view/GridSaveState.h"
#include "platform/Task.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class RunningJob;
class SQLConnection;
class SQLDatasetView;
struct GridStatement;
struct GridStatementColumn;
class SQLDatasetField;

class GridSaver
{
public:
    explicit GridSaver(SQLDatasetView &view);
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
    void Commit();
    void _Rollback(bool reload);
    void popUpWarningMessageForCommitChanges();
    bool ShouldClose();
    void closeWindowAfterThread();
    void setBeginTransaction();
    // Under the all-column WHERE (no key, no ROWID) one statement may change many rows.
    bool identifiesOneRowOnly(const QVariantMap *row) const;

    // The pending batch: its statements kept up to date, and rows leaving it.
    void updateSQLInBatchUpdate();
    void removeBatchUpdateRows(int64_t row);

private:
    struct SaveResult;
    struct BatchResult;
    QList<GridStatementColumn> takingPartColumns(QVariantMap *row, bool forInsert);
    bool startSave(const GridStatement &statement, bool isUpdate, const QString &countSql);
    void queryStringThread(const std::shared_ptr<GridStatement> &statement, bool isUpdate,
                           const QString &countSql);
    void AfterUpdateTable(const SaveResult &result);
    void AfterInsertTable(const SaveResult &result);
    void afterSave(const SaveResult &result, bool isUpdate);
    void readBack(const SaveResult &result);
    // The saved row into the grid (row: as read back, empty for the values sent).
    void showStored(const SaveResult &result, const QVariantMap &row);
    void finishSave();
    bool manualCommit() const;
    void continueWhereClicked();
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

    SQLDatasetView &m_view;
    GridSaveState m_saving;
    // The running save's connection, for the break when the grid goes; the job keeps it alive.
    SQLConnection *m_jobConnection = nullptr;
    std::unique_ptr<RunningJob> m_job;
    TaskGeneration m_readBacks;
};
