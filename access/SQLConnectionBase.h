#pragma once

#include "access/DBSocketAddress.h"
#include "access/DBSocketBase.h"
#include "access/SQLContext.h"
#include "access/SQLResult.h"

#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <mutex>

class QTimer;
class QWindow;
class QDialog;
class QProgressBar;
class SQLResult;
class TunnelProxy;
class BindSQL;
class BindArraySQL;
class SerialWorker;

// Set at start-up from the preference "useSystemSSH": the system SSH client is used for tunnels.
extern std::atomic<bool> iHateNewSSH;

// Owns the driver socket and carries the connection state machine: connect (on the calling thread, or
// on a detached thread behind a connecting window), keep-alive, reconnect, disconnect, statements and
// the recorded first error. SQLConnection overrides the hooks.
//
// Subclasses that override _afterRealDisconnect must call disconnect() in their own destructor: the
// base destructor runs after the subclass is gone.
class SQLConnectionBase : public SQLContext
{
public:
    SQLConnectionBase();
    ~SQLConnectionBase() override;

    // Setup
    void setServerType(int32_t type) override;
    void _setSqlEscapeMethods(const std::shared_ptr<SQLEscapeMethods> &methods);
    void setAutoCommit(bool v);
    void setIsStreamResult(bool v);
    void setUsesCursor(bool v);
    void setAddressNoCopy(std::shared_ptr<DBSocketAddress> address);
    DBSocketAddress *address() const { return m_address.get(); }
    const std::shared_ptr<DBSocketAddress> &sharedAddress() const { return m_address; }
    bool setNoticeReceiver(DBNoticeReceiver *receiver);

    bool isAutoCommit() const { return m_fAutoCommit; }
    bool isStreamResult() const { return m_fIsStreamResult; }
    bool isUsesCursor() const { return m_fUsesCursor; }

    // Connecting. connect() = connect(true): on the calling thread, no window.
    bool connect() { return connect(true); }
    virtual bool connect(bool onCallingThread);
    virtual void disconnect();
    bool isConnected() const { return m_fConnected; }
    // The ping before a statement, also where pings are suspended: a connected session that is gone is
    // opened again (false when that fails). For a run of statements whose pings are held.
    bool proveSession();
    void setIsConnecting(bool connecting) { m_fConnecting = connecting; }
    bool isConnecting() const { return m_fConnecting; }
    bool isStateClosed() const { return !m_fConnected && !m_fConnecting; }
    bool isCanceled() const { return m_fCanceled; }
    // The session that was open ended with no new one to be had, and the link-lost notification told
    // the user so; until a connect succeeds. A command that failed with it need not say so again.
    bool linkLostTold() const { return !m_fConnected && m_linkLostTold.load(); }
    // For a connection its owner shows closed once its loss is told (a saved connection in the main
    // window): from then on only a connect through the connect window (the user's open or command)
    // logs on; a silent one on the calling thread (a loader's own try) would open a session behind the
    // closed row, and fails instead.
    void setHeldClosedAfterToldLoss(bool held) { m_heldClosedAfterToldLoss = held; }
    void setConnected(bool connected);
    void stopQuery();

    // Keep-alive
    void timeout();
    void setTimeoutValue(int64_t seconds) { m_timeoutValue = seconds < 0 ? 0 : seconds; }
    int64_t timeoutValue() const { return m_timeoutValue; }
    void setSuspendPing(bool suspend);
    bool isSuspendPing() const { return m_fSuspendPing; }
    bool hasKeepAliveTimer() const { return m_pingTimer != nullptr; }
    // The one thread that runs this connection's statements for the main thread (made on first use).
    SerialWorker &serialWorker();
    // On the main thread: returns once the worker has no job left (at once elsewhere).
    void waitForWorkerJobs();

    DBSocketBase *socket() const { return m_socketPtr.get(); }
    DBSocket *dbSocket() const { return m_socketPtr ? m_socketPtr->asDBSocket() : nullptr; }

    // Pass-throughs to the socket (none without one).
    QVariant getSimplifiedServerVersion();
    QVariant getServerVersion();
    QVariant getServerEdition();
    QVariant getServerInfo();
    QVariant getClientVersion();
    QVariant getClientInfo();
    QVariant getProtocolVersion();
    QVariant getHostInfo();
    QVariant getSSLCipher();
    QVariant getInsertId();
    QVariant lookupBackendPid();
    int32_t _getVersion();
    int32_t _getEdition();
    // Miscellaneous
    void getFileData(const QString &fileName, const QString &directory, bool *outExists, QByteArray *outData);

    // Text conversion in the connection's encoding.
    QByteArray cStringFromString(const QString &text, uint64_t *outputLength = nullptr) const;
    QString stringWithCString(const char *bytes, uint64_t length) const;

    // Statements. The plain forms answer the row-returning result (owned by the caller) or null; the
    // GrabsResult forms answer true when an error is recorded after the statement.
    std::unique_ptr<SQLResult> queryString(const QString &query);
    std::unique_ptr<SQLResult> queryCStringLength(const char *query, uint32_t length);
    std::unique_ptr<SQLResult> queryBindSQL(BindSQL *bindSQL);
    bool queryStringGrabsResult(const QString &query, std::unique_ptr<SQLResult> *result);
    bool queryCStringLengthGrabsResult(const char *query, uint32_t length,
                                       std::unique_ptr<SQLResult> *result);
    bool queryBindSQLGrabsResult(BindSQL *bindSQL, std::unique_ptr<SQLResult> *result);
    // The rows of one bind statement, in one execute where the driver takes them so and one by one
    // otherwise; every row's outcome is in the array afterwards, as one execute a row gives it (under
    // autocommit the rows done are committed, those before a failed row too). Read the outcome, not
    // the connection's last error: a commit after a failed row may follow it.
    void queryBindArraySQL(BindArraySQL *array);
    bool _queryPolyString(const void *statement, char formatChar, uint32_t supplementaryLength,
                          std::unique_ptr<SQLResult> *result);

    // Errors and status
    virtual QString getLastErrorMessage();
    bool isContainsErrorIgnoringOldOne(bool ignoresOldOne);
    int32_t getLastErrorNumber();
    QString getLastWarningMessage();
    QString getOldErroneousQuery() const { return m_oldErrorQuery; }
    QString getOldErrorMessage() const { return m_oldErrorMsg; }
    void _clearErrorBuffer();
    uint64_t getLastAffectedRows();
    uint64_t getLastWarningCount();
    std::unique_ptr<SQLResult> grabPendingResult();
    std::shared_ptr<DBResult> _latestResultStatus();
    void setAbsentOfBinaryData(bool v) { m_isAbsentOfBinaryData = v; }
    bool getAbsentOfBinaryData() const { return m_isAbsentOfBinaryData; }
    bool hasMoreResult();
    bool readNextResult();

    // Transactions. Without automatic commit, a change that ran opens a transaction that COMMIT,
    // ROLLBACK or DDL closes. When the link of an open transaction is found dead (a failed ping before
    // a reconnect, or a statement that lost the link), its changes are gone: the count goes up and
    // the next statement is refused with the message, unless the statement that lost the link
    // already carries it. A session the server killed is told the same way without a transaction:
    // the next statement is refused with the server's ORA-00028, which a ping heard first.
    bool isTransactionOpen() const { return m_fTransactionOpen; }
    uint64_t transactionLosses() const { return m_transactionLosses.load(); }
    QString lastTransactionLossMessage() const { return m_lastLossMessage; }

    // Oracle server output; the reader of the lines needs bind statements and lives in SQLConnection.
    void enableDBMSOutput();
    void disableDBMSOutput();
    virtual QString getDBMSOutput();

    // MySQL-family status and profiling (types 1 and 6; other types return at once).
    void enableProfile();
    QVariantMap getStatus();
    double safeGetDoubleValue(const QVariant &value) const;
    double getInitStatValueWithDict1(const QVariantMap &dict1, const QVariantMap &dict2,
                                     const QString &key) const;
    void prepareStatusArray_part1(QList<double> &array);
    void prepareStatusArray_part2(QList<double> &array);
    void prepareProfileArray(QVariantList &array, bool showStatus);

    virtual bool usesSSHTunnel() const { return false; }
    virtual std::shared_ptr<TunnelProxy> tunnelProxy() const { return nullptr; }

protected:
    // Hooks of SQLConnection.
    virtual std::shared_ptr<DBSocketBase> _allocSocket();
    virtual bool _beforeConnect(bool wasConnected, DBSocketAddress *address);
    virtual void _afterConnect(bool connected) { (void)connected; }
    virtual void _afterRealDisconnect() {}
    virtual void _beforeQuery(const QString &query) { (void)query; }
    virtual void _afterQuery() {}
    // The query text of a bind statement (for the log and the recorded error); none in the base.
    // The statement of a bind, given as text or as bytes in the connection's encoding.
    QString bindStatementText(const BindSQL &bind) const;
    virtual QString queryTextOfBindSQL(BindSQL *bindSQL) const
    {
        (void)bindSQL;
        return QString();
    }

    // The SSH tunnel proxy's last error message (step 1b of connect): a null text when the proxy has
    // none to give; any other text, the empty one included, rebuilds the link. SQLConnection answers
    // its proxy's getLastErrorMessage.
    virtual QString _tunnelProxyLastErrorMessage() const { return QString(); }

    // The keep-alive timer lives on the run loop of the thread that calls this (none on a thread
    // without an event loop).
    void startKeepAliveTimer();
    void dropKeepAliveTimer();
    // Stops or starts the timer again on its own thread, from any thread: a statement's start and
    // end, which may run on the connection's worker while the timer lives on the main thread.
    void onKeepAliveTimer(void (QTimer::*step)());
    // The timer's tick: on the main thread the ping goes to the connection's worker.
    void keepAliveTick();
    // The timer again once a ping or a pause let go, if the session still wants one.
    void resumeKeepAliveTimer();
    // The server-output calls of the connection itself change no data: they leave the transaction
    // state as it is while they run.
    void setTracksTransaction(bool tracks) { m_fTracksTransaction = tracks; }
    bool tracksTransaction() const { return m_fTracksTransaction; }

    // Every change of m_socketPtr goes through here: stopQuery reads it from other threads.
    void setSocket(std::shared_ptr<DBSocketBase> socket);

    std::shared_ptr<DBSocketBase> m_socketPtr;
    std::mutex m_socketSwapLock;
    std::shared_ptr<DBSocketAddress> m_address;
    bool m_fConnected = false;
    bool m_fConnecting = false;
    bool m_fAutoCommit = true;
    bool m_fIsStreamResult = false;
    bool m_fUsesCursor = false;
    bool m_fClearErrorBufferOnNextQuery = false;
    QString m_oldErrorMsg;
    QString m_oldErrorQuery;
    bool m_isAbsentOfBinaryData = false;
    DBNoticeReceiver *m_noticeReceiver = nullptr;
    int64_t m_timeoutValue = 0;
    // Dropped from the worker too (a reconnect of the keep-alive there). Read through, set and
    // dropped under m_pingTimerLock, so that no thread uses a timer another has let go.
    std::atomic<QTimer *> m_pingTimer{nullptr};
    std::mutex m_pingTimerLock;
    bool m_keepAlivePosted = false; // main thread only
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    bool m_fSuspendPing = false;
    bool m_fCanceled = false;
    std::atomic<bool> m_linkLostTold{false};
    std::atomic<bool> m_heldClosedAfterToldLoss{false};
    std::mutex m_workerLock;
    std::unique_ptr<SerialWorker> m_worker;

private:
    void noteTransactionLoss(const QString &serverError);
    // Pings the session. A ping that is the first call to hear that the server ended the session
    // (ORA-00028) keeps the server's answer for the next statement, which the new session would
    // otherwise run as if nothing had happened.
    bool pingSession();
    // A statement of the connection's own (server output on or off): it changes no data, and a
    // refusal kept for the next statement waits for the caller's own statement.
    void runHousekeeping(const QString &statement);
    void trackTransaction(const QString &statement, bool failed);

    bool m_fTransactionOpen = false;
    bool m_fTracksTransaction = true;
    bool m_fHousekeeping = false;
    std::atomic<uint64_t> m_transactionLosses{0};
    QString m_lastLossMessage;
    QString m_undeliveredLoss;   // refuses the next statement
    QString m_refusedStatement;  // the error of a statement the connection refused itself
    int32_t m_refusedNumber = 0; // its number; 0: "not connected"
};

// Errors after which the session is gone, and with it whatever it had not committed.
bool IsLostLinkError(int32_t number);

// The outcome of one connect run by SocketConnectHandler.
inline constexpr int kConnectSucceeded = 0;
inline constexpr int kConnectFailed = 1;
inline constexpr int kConnectCancelled = 2;

// Runs one connect on a detached thread behind the connecting window (after 0.5 s).
class SocketConnectHandler
{
public:
    // A kConnect outcome.
    static int ConnectWithSocketAndContext(const std::shared_ptr<DBSocketBase> &socket,
                                           SQLConnectionBase *context);
    SocketConnectHandler(const std::shared_ptr<DBSocketBase> &socket, SQLConnectionBase *context);
    int handleConnect();
    void handleCancel() { _cancel->store(true); }
    void CancelConnection() { handleCancel(); }

private:
    std::shared_ptr<DBSocketBase> _socket;
    std::shared_ptr<std::atomic<bool>> _success;
    std::shared_ptr<std::atomic<bool>> _connecting;
    std::shared_ptr<std::atomic<bool>> _cancel;
    SQLConnectionBase *_context;
};

// Builds the 240 x 84 connecting window: a progress indicator and, with a stop target, a Stop button
// that sends CancelConnection. Answers 1.
int PrepareConnectionExecWindow(QDialog **window, const QString &title, SocketConnectHandler *stopTarget,
                                QProgressBar **progressIndicator);

// Error object of a failed statement; the system hands it back rather than throwing it.
struct QueryErrorObject
{
    QString name;
    QString reason;
    SQLConnectionBase *conn = nullptr;
};

class QueryError
{
public:
    // Nothing (false) when the connection's last error message is empty.
    static bool raiseByForActionInConnection(const QString &objectOrClassName, const QString &action,
                                             SQLConnectionBase *connection, QueryErrorObject *error);
    static bool raiseInConnection(SQLConnectionBase *connection, QueryErrorObject *error);
};
