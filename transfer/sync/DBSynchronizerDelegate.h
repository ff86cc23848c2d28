#pragma once

// The base delegate of a synchronisation run: the run's state (stop and pause requests, log, error
// number, options, statement file and receiver), entering and leaving a database level with the
// transaction statements of each server type, and the neutral answers of every operation the record
// and structure delegates override.
//
// A run never raises: a failure appends a "[Err] [Dsy] " line to the log, keeps the first error number
// and sets the stop request. The stop and pause requests may be set from any thread.

#include "access/RowReader.h"
#include "app/SecurityScopedBookmark.h"
#include "transfer/sync/Synchronizer.h"

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class DBSynchronizer;
class QIODevice;
class RowData;
class SQLResult;

// Error numbers of the framework.
enum DBSyncError : int64_t {
    DBSyncErrorEnterDatabase = 100,
    DBSyncErrorNoDefaultSchema = 104,
    DBSyncErrorStartTransaction = 201,
    DBSyncErrorCommit = 203,
};

// The statement that opens a transaction on a MySQL or MariaDB server of the version number.
QString MySQLStartTransactionStatement(int32_t version);

class DBSynchronizerDelegate : public SynchronizerDelegate
{
public:
    DBSynchronizerDelegate() = default;
    ~DBSynchronizerDelegate() override;

    // Shows or hides a progress indicator while the run works; none by default.
    void setSpinner(std::function<void(bool)> spinner) { m_spinner = std::move(spinner); }
    QVariantList &syncResults() { return m_syncResults; }
    QString logs() const { return m_logs; }
    void appendLog(const QString &line) { m_logs += line; }
    // A line of changes that a rollback may take back.
    void appendChangeLog(const QString &line)
    {
        m_logs += line;
        m_changesLogged = true;
    }
    // Held around statement execution, commits and model loads, and by whoever disconnects the run.
    std::mutex &queryExecLock() { return m_queryExecLock; }
    int64_t errorNo() const { return m_errorNo; }
    // Appends the line, keeps the number unless an earlier failure left one, and requests the stop.
    void failWithError(int64_t number, const QString &line);
    // A failure inside a level: as failWithError, then the synchronizer's rollback statements unless
    // commits on error are wanted.
    void failWithErrorInLevel(DBSynchronizer *synchronizer, int64_t number, const QString &line);

    void requestStop() { m_stopSignal.store(true); }
    bool isStopRequested() const { return m_stopSignal.load(); }
    void setPause(bool pause) { m_pause.store(pause); }
    bool isPaused() const { return m_pause.load(); }

    // Options.
    void setCommitsOnError(bool commits);
    bool commitsOnError() const { return m_fCommitOnError; }
    bool sendsRollbackAfterError() const { return m_fRollbackPass; }
    void setAllowsLooseStructureCoherence(bool loose) { m_fLooseStructureCoherence = loose; }
    bool allowsLooseStructureCoherence() const { return m_fLooseStructureCoherence; }
    void setDoSynchronize(bool apply) { m_fApplySyncQuery = apply; }
    bool reallyDoSynchronization() const { return m_fApplySyncQuery; }
    void setSynchronizeInBothDirection(bool both) { m_fBidirectionalSync = both; }
    bool synchronizesInBothDirection() const { return m_fBidirectionalSync; }
    void setSynchronizeMode(int32_t mode) { m_modeOfReocrdSync = mode; }
    void setRecordsLimit(uint64_t limit, const QString &clause);
    uint64_t recordsLimit() const { return m_ulngLimit; }
    QString recordsLimitClause() const { return m_sRecordsLimit; }
    // Pairs of (side-1 table, side-2 table) in consecutive elements.
    void setTablesCorrespondences(const QVariantList &pairs) { m_tablesMap = pairs; }
    QVariantList tablesCorrespondences() const { return m_tablesMap; }

    // Where the generated statements go: a file (its access grant ends when the file is replaced) and
    // a receiver. Both get every statement, data included.
    void setActiveHandleForSyncQueries(std::shared_ptr<QIODevice> file);
    void setBookmarkForSyncQueries(const std::optional<SecurityScopedBookmark> &bookmark);
    void setAlivingProxyForSyncQueries(std::function<void(const QString &)> receiver);
    bool hasSyncQueryOutput() const { return m_sqlLogFile || m_queryOutputProxy; }
    // Writes the text to the statement file in the connection's encoding and hands it to the receiver.
    void writeSyncQuery(const QString &text, const SQLConnectionBase *encodingOf);

    // The mode and direction of new synchronizers.
    int32_t mainSynchronizeMode() const;
    int16_t mainSynchronizeDirection() const;

    bool wantsToStop() override { return isStopRequested(); }
    // Switches both sides to the database (extending the synchronizer's URLs by its name).
    bool dbSynchronizerShouldEnterDatabase(DBSynchronizer *synchronizer, const QString &name);
    void dbSynchronizerWillEnterDatabaseTransaction(DBSynchronizer *synchronizer, bool transaction);
    void dbSynchronizerWillLeaveDatabaseTransaction(DBSynchronizer *synchronizer, bool transaction);
    // Files the entity in the synchronizer's changed list.
    bool synchronizerReplaceEntityFromUrlToUrl(Synchronizer *synchronizer, const QVariant &entity,
                                               const QVariant &fromUrl, const QVariant &toUrl) override;
    // A row whose key text was cut at the row cap cannot be ordered or matched: its table is skipped
    // with a "[Msg] [Dsy] " line. Answers whether the table is skipped.
    bool skipsTableForCutKey(const RowData &row, const QString &tableDisplayName);
    // Holds the caller while a pause is requested, until it is cleared or a stop is requested.
    virtual void checkPause();

    // Every remaining row's value at the column, in row order, and how the rows ended: a cut list is
    // not the whole one, so callers act on the values only when the outcome is complete.
    static RowsOutcome columnArrayOfResultSet(RowReader &reader, int column, QVariantList *values);

    // Neutral answers; the record and structure delegates override them.
    virtual void getPGTypeInformationLink(SQLConnectionBase *, int) {}
    virtual QString nameOfSynchronizer() const { return QString(""); }
    virtual bool synchronizerCompareTable(Synchronizer *, const QVariant &) { return false; }
    virtual bool sameVersion() const { return false; }
    virtual bool createTempTableForComparison(Synchronizer *) { return false; }
    virtual QString tempTableName() const { return QString(); }
    virtual void setTempTableName(const QString &) {}
    virtual void setVariablePointerForProcessedTableCountProcessedRecordCountModifiedRecordCount(
        std::atomic<uint64_t> *, std::atomic<uint64_t> *, std::atomic<uint64_t> *)
    {
    }
    uint64_t insertRowCount() const { return 0; }
    uint64_t updateRowCount() const { return 0; }
    uint64_t deleteRowCount() const { return 0; }
    void setInsertRowCount(uint64_t) {}
    void addToInsertRowCount(uint64_t) {}
    void setUpdateRowCount(uint64_t) {}
    void addToUpdateRowCount(uint64_t) {}
    void setDeleteRowCount(uint64_t) {}
    void addToDeleteRowCount(uint64_t) {}

protected:
    void spin(bool on) const
    {
        if (m_spinner)
            m_spinner(on);
    }

private:
    bool openTransferTransaction(DBSynchronizer *synchronizer, SQLConnectionBase *target, bool transaction);
    void writeUseTargetDatabase(DBSynchronizer *synchronizer);
    bool commitFailed(DBSynchronizer *synchronizer, SQLConnectionBase *connection, bool transaction);
    // Rolls the level back and says so after the change lines it takes back.
    void rollBack(DBSynchronizer *synchronizer);

    std::function<void(bool)> m_spinner;
    QVariantList m_syncResults;
    QString m_logs;
    std::mutex m_queryExecLock;
    int64_t m_errorNo = 0;
    std::atomic<bool> m_stopSignal{false};
    std::atomic<bool> m_pause{false};
    bool m_fApplySyncQuery = false;
    bool m_fCommitOnError = false;
    bool m_fRollbackPass = true;
    bool m_changesLogged = false;      // change lines logged since the last rollback
    qsizetype m_levelResultsStart = 0; // the results of earlier levels, which a rollback keeps
    uint64_t m_ulngLimit = 0;
    QString m_sRecordsLimit{""};
    bool m_fLooseStructureCoherence = false;
    bool m_fBidirectionalSync = false;
    int32_t m_modeOfReocrdSync = SyncModeDeleteInsertModify;
    std::function<void(const QString &)> m_queryOutputProxy;
    std::shared_ptr<QIODevice> m_sqlLogFile;
    std::optional<SecurityScopedBookmark> m_sqlLogFileSSB;
    QVariantList m_tablesMap;
};
