#pragma once

// Runs SQL for a data grid over a connection of its own: builds a table grid's SELECT (filter, sort,
// ROWID, ROWNUM paging), loads result sets into datasets in blocks of rows on a job of its own, and hands
// each block and the result to its owner on the main thread. The Oracle executor is the only concrete kind.

#include "model/format/NonFlattenPath.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class GridCallbackView;
class SQLDataset;
class SQLConnection;
class SQLResult;
class MySQLDatasetFilterManager;
class QObject;
class RunningJob;

class SQLExecuter : public std::enable_shared_from_this<SQLExecuter>
{
public:
    // An Oracle executor on a copy of the connection; null for any other server type.
    static std::shared_ptr<SQLExecuter>
    GetInstanceByContext(SQLConnection *connection, const QString &defaultSchema, GridCallbackView *owner);
    virtual ~SQLExecuter();
    SQLExecuter(const SQLExecuter &) = delete;
    SQLExecuter &operator=(const SQLExecuter &) = delete;

    SQLConnection *connection() const { return mySQLConnection.get(); }
    GridCallbackView *callbackView() const { return m_callbackView; }
    // The owner leaves (main thread): a running load then hands its result to nobody.
    void setCallbackView(GridCallbackView *owner) { m_callbackView = owner; }

    // Query building
    QString queryString() const;
    void setQueryString(const QString &sql);
    // The statement as the user reads it in the SQL bar: the query without the paging around it.
    QString shownQueryString() const;
    // The paged query sent, and the statement inside it shown.
    void setPagedQueryString(const QString &paged, const QString &shown);
    const NonFlattenPath &tablePath() const { return m_tablePath; }
    void setTablePath(const NonFlattenPath &path);
    MySQLDatasetFilterManager *filterManager() const { return m_filterManager; }
    void setFilterManager(MySQLDatasetFilterManager *manager) { m_filterManager = manager; }
    int64_t page() const { return m_page; }
    void setPage(int64_t page) { m_page = page; }
    int64_t rpp() const { return m_rpp; }
    void setRpp(int64_t rpp) { m_rpp = rpp; }
    bool blobTable() const { return m_blobTable; }
    void setBlobTable(bool quick) { m_blobTable = quick; }
    bool isDataSourceAView() const { return m_isDataSourceAView; }
    void setDataSourceIsAView(bool view) { m_isDataSourceAView = view; }

    void GenQuerySql() { GenQuerySql(true); }
    virtual void GenQuerySql(bool rebuild);
    QString GetORDERClause() const;
    virtual QString GetSelectStatement();
    virtual QString GetSelectStatementWithoutBlobValue();
    virtual QString GetSelectFormatWithoutBlobValue() const;
    virtual QString GenQueryLimitSql() const;

    // Loading. OpenQueryThread (main thread) loads on the executor's job: the owner sees the first block
    // and every later one as it arrives, in order, then the result. OpenQueryNoThread loads on the
    // calling thread; an executor whose owner takes results over is called so on the main thread only.
    void OpenQueryThread();
    // A threaded load whose rows replace the grid's only once they all came (a page move): meanwhile the
    // grid shows its rows, busy; a load that fails leaves them and hands its error to `failed` instead
    // of the owner (main thread).
    void OpenQueryThreadReplacing(std::function<void(const QString &error)> failed);
    bool OpenQueryNoThread();
    const QList<std::shared_ptr<SQLDataset>> &resultSets() const { return m_resultSets; }
    QString lastErrorMessage() const;
    QString lastWarningMessage() const;
    bool isGettingResult() const { return m_isGettingResult.load(); }
    void setTerminate(bool v) { m_terminate.store(v); }
    bool isTerminated() const { return m_terminate.load(); }
    void setStopFetch(bool v) { m_stopfetch.store(v); }
    bool stopFetch() const { return m_stopfetch.load(); }
    void setStopQueryView(bool v) { m_stopQueryView.store(v); }
    bool isStopQueryView() const { return m_stopQueryView.load(); }
    bool isDatasetPrepared() const { return stopFetch() && !isGettingResult(); }
    // Rows per fetch of the load routine (1 through a cursor).
    static constexpr uint64_t kLoadBlockRows = 100;

    // Cycle-wise read (export, batches): each call reads up to fetchRow rows of the statement into
    // the last dataset, replacing the previous cycle's rows; 0 reads all of it. False while rows
    // remain (fetchToEnd() then says NO) and on errors. Runs on the caller's thread.
    bool OpenQuery(const QString &sql, uint64_t fetchRow, bool showError);
    bool fetchToEnd() const { return m_fetchToEnd; }
    int64_t fetchCycle() const { return m_fetchCycle; }
    // Ends a cycle-wise read early and lets its rows go; the next OpenQuery starts afresh.
    void clearResultSets();

    // Main thread: ends a running load (its statement broken) and waits for its job; nothing of it is
    // handed over after, and the executor may load again at once.
    void stopLoading();

protected:
    SQLExecuter(SQLConnection *connection, const QString &defaultSchema, GridCallbackView *owner);
    // The ORA-01445 retry: the plain select of a view, with the filter and order kept.
    virtual bool retryWithoutRowID(const QString &, const QString &) { return false; }

private:
    enum Outcome { Done = 0, Failed = 1, Stopped = 2, MorePending = 3 };
    struct Loaded
    {
        QList<std::shared_ptr<SQLDataset>> resultSets;
        Outcome outcome = Done;
    };
    // A block of rows read into the dataset: the first of a table's load, or one more.
    using BlockRead = std::function<void(const std::shared_ptr<SQLDataset> &, uint64_t total, bool first)>;
    void beginLoad();
    // The load itself, on the calling thread.
    Loaded load(GridCallbackView *owner, const BlockRead &blockRead, const std::function<bool()> &stopAsked);
    // Main thread: the result to the executor's current owner, by the kind of owner the load began
    // for (defined with the loading, so this header needs no owner class).
    struct LoadEnding;
    void startThreadedLoad(std::function<void(const QString &error)> failed);
    void endLoad(const LoadEnding &ending, Loaded loaded);

    std::unique_ptr<SQLConnection> mySQLConnection;
    GridCallbackView *m_callbackView;
    mutable std::mutex m_textLock; // the texts are written by the load thread, read by the owner
    QString m_queries, m_shownQueries;
    QString m_lastErrorMessage;
    QString m_lastWarningMessage;
    NonFlattenPath m_tablePath{QStringList{QString()}};
    MySQLDatasetFilterManager *m_filterManager = nullptr;
    int64_t m_page = -1;
    int64_t m_rpp = -1;
    bool m_blobTable = false;
    bool m_isDataSourceAView = false;
    QList<std::shared_ptr<SQLDataset>> m_resultSets;
    std::atomic<bool> m_isGettingResult{false};
    std::atomic<bool> m_terminate{false};
    std::atomic<bool> m_stopfetch{false};
    std::atomic<bool> m_stopQueryView{false};
    // The result held between the cycles of a cycle-wise read.
    std::unique_ptr<SQLResult> m_exportResult;
    bool m_fetchToEnd = true;
    int64_t m_fetchCycle = 0;
    // The load's job and the object its hand-overs are addressed to, made on a threaded load; the job
    // goes first.
    std::unique_ptr<QObject> m_loadHome;
    std::unique_ptr<RunningJob> m_loader;

    friend class SQLExecuter_oracle;
};

class SQLExecuter_oracle : public SQLExecuter
{
public:
    SQLExecuter_oracle(SQLConnection *connection, const QString &defaultSchema, GridCallbackView *owner)
        : SQLExecuter(connection, defaultSchema, owner)
    {
    }
    // The load may still call the overrides.
    ~SQLExecuter_oracle() override { stopLoading(); }
    void GenQuerySql(bool rebuild) override;
    QString GetSelectStatement() override;
    QString GetSelectStatementWithoutBlobValue() override { return GetSelectStatement(); }
    QString GetSelectFormatWithoutBlobValue() const override;
    QString GenQueryLimitSql() const override { return QString(""); }
    bool _CanSelectRowId();

protected:
    bool retryWithoutRowID(const QString &where, const QString &order) override;
};
