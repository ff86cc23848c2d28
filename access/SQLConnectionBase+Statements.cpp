// Statement entry points, the recorded first error, results, server output and the MySQL-family
// status operations of SQLConnectionBase.
#include "access/SQLConnectionBase.h"
#include "platform/GuiGuard.h"
#include "platform/MainThread.h"
#include "platform/Task.h"

#include "Common/ServerType.h"
#include "access/BasicResultInfo.h"
#include "access/BindArraySQL.h"
#include "access/BindSQL.h"
#include "access/InlinedBinds.h"
#include "access/SQLEncoding.h"
#include "access/SQLResult.h"
#include "access/TransactionEffect.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"

#include <QThread>
#include <QTimer>

namespace {

// "ORA-03114: not connected to ORACLE": the number of a statement the connection refused itself.
constexpr int32_t kNotConnectedError = 3114;
// "ORA-01008: not all variables bound": a bind statement on a socket that cannot bind.
constexpr int32_t kNotBoundError = 1008;
// "ORA-00028: your session has been killed": the server answers it to the session's next call alone.
constexpr int32_t kSessionKilledError = 28;

} // namespace

// Number 0 is not in the list, so a socket without an error does not count as a lost link. The
// answer has consequences: connect() replaces the session on it, _queryPolyString declares an open
// transaction lost, and queryBindArraySQL leaves out its commit.
bool IsLostLinkError(int32_t number)
{
    static constexpr int32_t kLostLink[] = {28,    1012,  1092,  3113,  3114, 3135,
                                            12152, 12537, 12547, 12570, 12571};
    return std::find(std::begin(kLostLink), std::end(kLostLink), number) != std::end(kLostLink);
}

// Null comes back both for a failed statement and for one without rows, such as an UPDATE. The
// error flag of _queryPolyString is dropped here, so a caller tells the two apart with
// getLastErrorMessage().
std::unique_ptr<SQLResult> SQLConnectionBase::queryString(const QString &query)
{
    std::unique_ptr<SQLResult> result;
    _queryPolyString(&query, '@', 0, &result);
    return result;
}

// The bytes reach the socket as given. Their decoding by mEncoding serves only the hooks, the
// transaction tracking and the error record.
std::unique_ptr<SQLResult> SQLConnectionBase::queryCStringLength(const char *query, uint32_t length)
{
    std::unique_ptr<SQLResult> result;
    _queryPolyString(query, 's', length, &result);
    return result;
}

std::unique_ptr<SQLResult> SQLConnectionBase::queryBindSQL(BindSQL *bindSQL)
{
    std::unique_ptr<SQLResult> result;
    _queryPolyString(bindSQL, 'b', 0, &result);
    return result;
}

// Runs the rows in one execute when there are at least two and the socket accepts the array,
// otherwise as one bind statement a row. Both ways report through the array's rowsRun,
// affectedRows and errors. The extra COMMIT after a single execute needs a failed row above 0,
// because a failure at row 0 leaves no earlier row to commit.
void SQLConnectionBase::queryBindArraySQL(BindArraySQL *array)
{
    array->clearOutcome();
    if (array->rows.empty())
        return;
    DBSocket *s = dbSocket();
    if (array->rows.size() > 1 && s != nullptr && s->acceptsBindArray(*array)) {
        _queryPolyString(array, 'a', 0, nullptr);
        // A refusal replaces whatever outcome the socket may have written: the caller sees one row
        // tried and one error at row 0, carrying the refusal's text.
        if (!m_refusedStatement.isNull()) {
            array->clearOutcome();
            array->rowsRun = 1;
            array->errors.push_back({0, getLastErrorNumber(), m_refusedStatement});
        }
        // A failed row ends the execute before its commit: one execute a row committed those before it.
        if (m_fAutoCommit && !array->goesOnAfterErrors && !array->errors.empty() &&
            array->errors.back().row > 0 && !IsLostLinkError(array->errors.back().number))
            runHousekeeping(QStringLiteral("COMMIT"));
        return;
    }
    for (qsizetype i = 0; i < qsizetype(array->rows.size()); ++i) {
        BindSQL bind = array->usecquery
                           ? BindSQL(array->cquery, array->cquerylen, array->rows[size_t(i)], array->types,
                                     array->nchars)
                           : BindSQL(array->query, array->rows[size_t(i)], array->types, array->nchars);
        // The record keeps the first error only, so one left unread from before the array would
        // hide the error of this row.
        _clearErrorBuffer();
        queryBindSQL(&bind);
        // The failed row counts as run. If row 2 fails and the array stops on errors, rowsRun is
        // 3, the error names row 2, and affectedRows holds the sum of rows 0 and 1.
        array->rowsRun = i + 1;
        const QString error = getLastErrorMessage();
        if (error.isEmpty()) {
            array->affectedRows += getLastAffectedRows();
            continue;
        }
        array->errors.push_back({i, getLastErrorNumber(), error});
        if (!array->goesOnAfterErrors)
            break;
    }
}

// True means that an error stands in the record, not that the statement succeeded. It can also be
// an earlier statement's error that nobody has read yet.
bool SQLConnectionBase::queryStringGrabsResult(const QString &query, std::unique_ptr<SQLResult> *result)
{
    return _queryPolyString(&query, '@', 0, result);
}

bool SQLConnectionBase::queryCStringLengthGrabsResult(const char *query, uint32_t length,
                                                      std::unique_ptr<SQLResult> *result)
{
    return _queryPolyString(query, 's', length, result);
}

bool SQLConnectionBase::queryBindSQLGrabsResult(BindSQL *bindSQL, std::unique_ptr<SQLResult> *result)
{
    return _queryPolyString(bindSQL, 'b', 0, result);
}

// Returns at once on the worker's own thread, where a job would wait for its own end, and on other
// threads than the main one. The serving count is shared by all connections, so a statement sent
// from within a served call does not wait on another connection either.
void SQLConnectionBase::waitForWorkerJobs()
{
    SerialWorker *worker = nullptr;
    {
        // The lock covers only the read of the pointer. Held through the wait below, it would
        // block a job that calls serialWorker(), and the wait would not end.
        std::lock_guard<std::mutex> guard(m_workerLock);
        worker = m_worker.get();
    }
    // A call a job waits for is served here: one that sends on this connection again must not wait
    // for that job.
    static int serving = 0; // main thread only
    if (!worker || worker->isWorkerThread() || !IsMainThread() || serving > 0)
        return;
    // The session has one last result and one last error: a statement of the main thread waits for
    // the jobs before it, serving the calls they wait for.
    ++serving;
    while (worker->isBusy())
        if (!ServeWaitedCalls())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    --serving;
}

QString SQLConnectionBase::bindStatementText(const BindSQL &bind) const
{
    return bind.usecquery ? stringFromCString(bind.cquery, bind.cquerylen, mEncoding) : bind.query;
}

// Every statement entry point ends here. The letter names the type behind the untyped pointer: '@'
// a QString, 's' raw bytes, 'b' a BindSQL, 'a' a BindArraySQL. A wrong letter makes the casts read
// foreign memory. supplementaryLength is read for 's' alone. The steps keep a fixed order: wait
// for the worker, stop the timer, check the link, send, track the transaction, record the error,
// take the result, restart the timer.
bool SQLConnectionBase::_queryPolyString(const void *statement, char formatChar, uint32_t supplementaryLength,
                                         std::unique_ptr<SQLResult> *result)
{
    GuardServerWork("a statement");
    waitForWorkerJobs();
    QString text;
    switch (formatChar) {
    case '@':
        text = *static_cast<const QString *>(statement);
        break;
    case 's':
        text = stringFromCString(static_cast<const char *>(statement), supplementaryLength, mEncoding);
        break;
    case 'b':
        // This text is for the hooks, the tracking and the error record. What gets sent is built
        // from the BindSQL itself further down.
        text = queryTextOfBindSQL(static_cast<BindSQL *>(const_cast<void *>(statement)));
        break;
    case 'a': {
        const auto *array = static_cast<const BindArraySQL *>(statement);
        // An array holding a C string gives a null text, so the hooks and trackTransaction see no
        // statement for it.
        text = array->usecquery ? QString() : array->query;
        break;
    }
    default:
        text = QString("");
        break;
    }

    // The interval counts from the end of the last statement.
    onKeepAliveTimer(&QTimer::stop);

    _beforeQuery(text); // may find the link dead and open it again

    // Reading the error state only sets a flag, and the record is dropped here, at the next
    // statement. Until then it can be asked for repeatedly.
    if (m_fClearErrorBufferOnNextQuery && !m_oldErrorMsg.isNull())
        _clearErrorBuffer();
    m_fClearErrorBufferOnNextQuery = false;
    m_refusedStatement = QString();
    m_refusedNumber = 0;

    // Both pointers are taken after _beforeQuery because a reconnect in there closes the old
    // socket and installs another. Pointers taken earlier would dangle.
    DBSocketBase *base = m_socketPtr.get();
    DBSocket *s = dbSocket();
    // The loss is told once: this statement is refused unsent with the loss as its error, and the
    // following one runs normally. Housekeeping passes by and leaves the message for the next
    // statement of a caller.
    if (!m_undeliveredLoss.isNull() && !m_fHousekeeping) {
        // Run in a new session, the statement would read as if the lost changes were still there.
        m_refusedStatement = m_undeliveredLoss;
        m_undeliveredLoss = QString();
    } else if (base != nullptr && s != nullptr) {
        switch (formatChar) {
        case '@':
            base->runQueryStr(text);
            break;
        case 's':
            s->runQuery(static_cast<const char *>(statement), supplementaryLength);
            break;
        case 'b':
            // Three ways out: the socket binds the values itself, the values are written into the
            // text, or the statement is refused with error 1008 when InlinedBindStatement gives no
            // text.
            if (s->implementsRunQueryBindSQL()) {
                s->runQueryBindSQL(static_cast<BindSQL *>(const_cast<void *>(statement)));
            } else if (const std::optional<QString> inlined =
                           InlinedBindStatement(bindStatementText(*static_cast<const BindSQL *>(statement)),
                                                *static_cast<const BindSQL *>(statement), *this)) {
                // A socket that sends statement texts only gets the values written into the statement.
                base->runQueryStr(*inlined);
            } else {
                // Sent without its values the statement would fail or change other rows; not sent at
                // all it would read as done.
                m_refusedStatement = Localized(QStringLiteral("bindsnotsent"));
                m_refusedNumber = kNotBoundError;
            }
            break;
        case 'a':
            s->runQueryBindArray(static_cast<BindArraySQL *>(const_cast<void *>(statement)));
            break;
        default:
            break;
        }
        const int32_t error = s->errorNo();
        if (error != 0 && m_fTransactionOpen && IsLostLinkError(error)) {
            // noteTransactionLoss leaves its message for the next statement. Since this statement
            // already fails with it, the message moves over here, or the next one would be refused
            // for the same loss.
            noteTransactionLoss(s->getLastErrorMessage());
            m_refusedStatement = m_undeliveredLoss; // told with this statement's own error
            m_undeliveredLoss = QString();
        }
        // Rows done before a failed row of an array are changes of the transaction.
        const auto *array = formatChar == 'a' ? static_cast<const BindArraySQL *>(statement) : nullptr;
        // An array counts as failed only if no row went through. With rowsRun 5 and one error, 5
        // <= 1 is false and its four good rows keep the transaction open; with rowsRun 1 and one
        // error it has failed.
        trackTransaction(text, array ? array->rowsRun <= qsizetype(array->errors.size()) : error != 0);
    }
    // Only the first error survives until somebody reads the error state.
    if (m_oldErrorMsg.isNull() && (!m_refusedStatement.isNull() || (s != nullptr && s->errorNo() != 0))) {
        const QString message = !m_refusedStatement.isNull() ? m_refusedStatement : s->getLastErrorMessage();
        // Null marks an empty record, so an error without text is stored as an empty string. The
        // return value below tests for null and still reports it.
        m_oldErrorMsg = message.isNull() ? QString("") : message;
        m_oldErrorQuery = text.isNull() ? QString("") : text;
    }

    _afterQuery();

    if (result != nullptr)
        *result = grabPendingResult();

    // A reconnect in _beforeQuery may have dropped or replaced the timer. onKeepAliveTimer looks
    // up the current one and does nothing if there is none.
    onKeepAliveTimer(qOverload<>(&QTimer::start));
    return !m_oldErrorMsg.isNull();
}

// Speaks for the latest statement, not for the first error kept in m_oldErrorMsg. A cancelled
// connect comes first, then a refusal, then the socket. Without a socket the answer is a text and
// not an empty string, so callers that test for empty treat a missing connection as an error.
QString SQLConnectionBase::getLastErrorMessage()
{
    m_fClearErrorBufferOnNextQuery = true;
    if (m_fCanceled)
        return Localized(QStringLiteral("usercanceled"));
    if (!m_refusedStatement.isNull())
        return m_refusedStatement;
    if (DBSocket *s = dbSocket())
        return s->getLastErrorMessage();
    return Localized(QStringLiteral("noconninit"));
}

// Example: statement 1 fails, statement 2 succeeds, and nobody read the error in between. With
// false the answer is true, because the old record counts. With true that record is discarded and
// the answer is false, from statement 2 alone. A missing socket counts as an error.
bool SQLConnectionBase::isContainsErrorIgnoringOldOne(bool ignoresOldOne)
{
    m_fClearErrorBufferOnNextQuery = true;
    if (!m_oldErrorMsg.isNull()) {
        if (!ignoresOldOne)
            return true;
        _clearErrorBuffer();
    }
    if (!m_refusedStatement.isNull())
        return true;
    DBSocket *s = dbSocket();
    return s == nullptr || s->errorNo() != 0;
}

// The socket's own number goes first. A refusal without a number of its own, such as a told
// transaction loss, reads as 3114. With neither a socket nor a refusal the result is 0, although
// getLastErrorMessage() does return a text then.
int32_t SQLConnectionBase::getLastErrorNumber()
{
    DBSocket *s = dbSocket();
    const int32_t number = s ? s->errorNo() : 0;
    if (number != 0 || m_refusedStatement.isNull())
        return number;
    return m_refusedNumber != 0 ? m_refusedNumber : kNotConnectedError;
}

// Keeps the message twice: m_lastLossMessage stays for the log line in timeout(), while
// m_undeliveredLoss is used up by the next statement that reports it. connect() calls this before
// it gives up a session with an open transaction.
void SQLConnectionBase::noteTransactionLoss(const QString &serverError)
{
    m_fTransactionOpen = false;
    m_lastLossMessage = LocalizedWithArguments(
        QStringLiteral("transactionlost"),
        {serverError.isEmpty() ? Localized(QStringLiteral("noconninit")) : serverError});
    m_undeliveredLoss = m_lastLossMessage;
    ++m_transactionLosses;
}

// Keeps m_fTransactionOpen in step with the server by the kind of statement and its outcome. The
// flag decides whether a broken link is reported as lost changes, so a wrong value either hides a
// loss or reports one that did not happen.
void SQLConnectionBase::trackTransaction(const QString &statement, bool failed)
{
    if (!m_fTracksTransaction)
        return;
    if (m_fAutoCommit) {
        if (!failed)
            m_fTransactionOpen = false; // committed with the statement
        return;
    }
    switch (TransactionEffectOf(statement)) {
    case TransactionEffect::Opens:
        // A failed statement opens nothing, but it does not close a transaction opened before it
        // either.
        m_fTransactionOpen = m_fTransactionOpen || !failed;
        break;
    case TransactionEffect::Ends:
        // A COMMIT or ROLLBACK that failed leaves the transaction as it was.
        m_fTransactionOpen = m_fTransactionOpen && failed;
        break;
    case TransactionEffect::CommitsFirst:
        // The outcome does not matter here: the commit comes before the statement's own work, so
        // even a failed one has ended the transaction.
        m_fTransactionOpen = false;
        break;
    case TransactionEffect::None:
        break;
    }
}

QString SQLConnectionBase::getLastWarningMessage()
{
    return m_socketPtr ? m_socketPtr->getLastWarningMessage() : QString();
}

void SQLConnectionBase::_clearErrorBuffer()
{
    m_oldErrorMsg = QString();
    m_oldErrorQuery = QString();
}

// 0 also stands for "no result information", so it does not prove that a statement ran and changed
// nothing.
uint64_t SQLConnectionBase::getLastAffectedRows()
{
    if (!m_socketPtr || !m_socketPtr->latestResultInfo())
        return 0;
    return m_socketPtr->latestResultInfo()->getAffectedRows();
}

uint64_t SQLConnectionBase::getLastWarningCount()
{
    if (!m_socketPtr || !m_socketPtr->latestResultInfo())
        return 0;
    return m_socketPtr->latestResultInfo()->getWarningCount();
}

// The driver's result is taken from the socket once and then kept in m_socketPtr, so later calls
// get the same object. While nothing is kept, each call asks the socket again.
std::shared_ptr<DBResult> SQLConnectionBase::_latestResultStatus()
{
    DBSocket *s = dbSocket();
    if (!m_socketPtr || s == nullptr)
        return nullptr;
    std::shared_ptr<DBResult> result = m_socketPtr->getLastDbResult();
    if (!result) {
        result = s->grabPendingDbResult();
        m_socketPtr->setLastDbResult(result);
    }
    return result;
}

// Null for a statement that produced no table. A second call for the same statement makes another
// SQLResult around the same shared driver result.
std::unique_ptr<SQLResult> SQLConnectionBase::grabPendingResult()
{
    std::shared_ptr<DBResult> driverResult = _latestResultStatus();
    if (!driverResult || !driverResult->hasTableBody())
        return nullptr;
    std::unique_ptr<SQLResult> result = SQLResult::initWithDBResultServerType(driverResult, serverType());
    if (result && m_isAbsentOfBinaryData)
        result->setAbsentOfBinaryData(true);
    return result;
}

bool SQLConnectionBase::hasMoreResult()
{
    DBSocket *s = dbSocket();
    return s && s->hasMoreResult();
}

bool SQLConnectionBase::readNextResult()
{
    DBSocket *s = dbSocket();
    return s && s->readNextResult();
}

// Does not open a connection that was closed: that returns false. A MySQL-family connection is
// reported as open without a ping.
bool SQLConnectionBase::proveSession()
{
    if (!m_fConnected || IsMySQLFamily(serverType()))
        return m_fConnected;
    // A failed ping leaves its lost-link error on the socket, which makes connect() open a new session.
    return pingSession() || connect();
}

// The server names a killed session only once, and here the ping has used up that answer. Its text
// is saved so that the next statement of a caller is refused with it, instead of running unnoticed
// in a new session.
bool SQLConnectionBase::pingSession()
{
    GuardServerWork("a ping");
    DBSocket *s = dbSocket();
    if (s && s->ping())
        return true;
    // With a transaction open, the loss of the transaction carries the server's answer.
    if (s && s->errorNo() == kSessionKilledError && !m_fTransactionOpen)
        m_undeliveredLoss = s->getLastErrorMessage();
    return false;
}

// Runs the connection's own statements without touching the transaction flag or using up an
// undelivered loss. The result is thrown away, and the error state afterwards belongs to this
// statement, so a caller must read its own errors first, as queryBindArraySQL does. Tracking
// returns to its former value, which need not be true.
void SQLConnectionBase::runHousekeeping(const QString &statement)
{
    const bool tracks = m_fTracksTransaction;
    m_fTracksTransaction = false;
    m_fHousekeeping = true;
    queryString(statement);
    m_fHousekeeping = false;
    m_fTracksTransaction = tracks;
}

void SQLConnectionBase::enableDBMSOutput()
{
    if (serverType() == kServerTypeOracle)
        runHousekeeping(QStringLiteral("CALL DBMS_OUTPUT.ENABLE()"));
}

void SQLConnectionBase::disableDBMSOutput()
{
    if (serverType() == kServerTypeOracle)
        runHousekeeping(QStringLiteral("CALL DBMS_OUTPUT.DISABLE()"));
}

QString SQLConnectionBase::getDBMSOutput()
{
    return QString("");
}

namespace {
// The position of a name is its index in the arrays of prepareStatusArray_part1 and part2. The
// size 44 is repeated as a literal in part2, so a change here has to be made there too.
const char *const kStatusCounters[44] = {"Bytes_received",
                                         "Bytes_sent",
                                         "Com_commit",
                                         "Com_delete",
                                         "Com_delete_multi",
                                         "Com_insert",
                                         "Com_insert_delete",
                                         "Com_replace",
                                         "Com_replace_select",
                                         "Com_select",
                                         "Com_update",
                                         "Com_update_multi",
                                         "Created_tmp_disk_tables",
                                         "Created_tmp_files",
                                         "Created_tmp_tables",
                                         "Handler_commit",
                                         "Handler_delete",
                                         "Handler_read_first",
                                         "Handler_read_key",
                                         "Handler_read_next",
                                         "Handler_read_prev",
                                         "Handler_read_rnd",
                                         "Handler_read_rnd_next",
                                         "Handler_update",
                                         "Handler_write",
                                         "Key_read_requests",
                                         "Key_reads",
                                         "Key_write_requests",
                                         "Key_writes",
                                         "Qcache_hits",
                                         "Qcache_inserts",
                                         "Qcache_lowmem_prunes",
                                         "Qcache_queries_in_cache",
                                         "Questions",
                                         "Select_full_join",
                                         "Select_full_range_join",
                                         "Select_range",
                                         "Select_range_check",
                                         "Select_scan",
                                         "Sort_merge_passes",
                                         "Sort_range",
                                         "Sort_rows",
                                         "Sort_scan",
                                         "Table_locks_immediate"};
} // namespace

void SQLConnectionBase::enableProfile()
{
    if (IsMySQLFamily(serverType()))
        queryString(QStringLiteral("SET PROFILING = 1"));
}

QVariantMap SQLConnectionBase::getStatus()
{
    QVariantMap status;
    if (!IsMySQLFamily(serverType()))
        return status;
    std::unique_ptr<SQLResult> result = queryString(QStringLiteral("SHOW STATUS"));
    if (!result)
        return status;
    // Fetches up to 253 rows at a time until an invalid QVariant marks the end. The values stay as
    // the driver gave them, text or bytes, and safeGetDoubleValue converts them later.
    for (QVariant batch = result->fetchRowsAsArrays(253); batch.isValid();
         batch = result->fetchRowsAsArrays(253))
        for (const QVariant &row : batch.toList()) {
            const QVariantList columns = row.toList();
            if (columns.size() >= 2)
                status.insert(columns[0].toString(), columns[1]);
        }
    return status;
}

// Reads strings and byte arrays only. Other types, a QVariant holding a number included, give 0,
// as do a counter missing from the map and text that is no number.
double SQLConnectionBase::safeGetDoubleValue(const QVariant &value) const
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().toDouble();
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray data = value.toByteArray();
        return stringWithCString(data.constData(), static_cast<uint64_t>(data.size())).toDouble();
    }
    return 0;
}

// Adds the growth between two readings to the second one, which predicts a third reading with
// nothing run in between. With Questions at 100 and then 101, the baseline is 2 * 101 - 100 = 102,
// so the cost of asking is already counted.
double SQLConnectionBase::getInitStatValueWithDict1(const QVariantMap &dict1, const QVariantMap &dict2,
                                                    const QString &key) const
{
    return 2 * safeGetDoubleValue(dict2.value(key)) - safeGetDoubleValue(dict1.value(key));
}

void SQLConnectionBase::prepareStatusArray_part1(QList<double> &array)
{
    if (!IsMySQLFamily(serverType()))
        return;
    // The two readings must follow each other directly: a statement between them would be taken
    // for the cost of SHOW STATUS and distort each baseline.
    const QVariantMap first = getStatus();
    const QVariantMap second = getStatus();
    array.clear();
    for (const char *name : kStatusCounters)
        array.append(getInitStatValueWithDict1(first, second, QString::fromLatin1(name)));
}

// Turns the baselines of part1 into differences in place: baseline 102 and a reading of 105 leave
// 3. It can run once for each part1, since a second run would subtract differences instead of
// baselines.
void SQLConnectionBase::prepareStatusArray_part2(QList<double> &array)
{
    if (!IsMySQLFamily(serverType()) || array.size() < 44)
        return;
    const QVariantMap status = getStatus();
    for (int i = 0; i < 44; ++i)
        array[i] = safeGetDoubleValue(status.value(QString::fromLatin1(kStatusCounters[i]))) - array[i];
}

void SQLConnectionBase::prepareProfileArray(QVariantList &array, bool showStatus)
{
    if (!IsMySQLFamily(serverType()))
        return;
    array.clear();
    std::unique_ptr<SQLResult> sums =
        queryString(QStringLiteral("SELECT QUERY_ID, SUM(DURATION) AS SUM_DURATION, SEQ FROM "
                                   "INFORMATION_SCHEMA.PROFILING GROUP BY QUERY_ID ORDER BY QUERY_ID DESC"));
    if (!sums)
        return;
    // Rows come newest query first. With showStatus the newest one is skipped and the query before
    // it is profiled. If there is no such row, the array stays empty.
    QVariant row = sums->fetchRowAsDictionary();
    if (showStatus)
        row = sums->fetchRowAsDictionary();
    sums->fetchIsOver();
    if (!row.isValid())
        return;
    const QVariantMap values = row.toMap();
    const int queryId = values.value("QUERY_ID").toInt();
    const double sum = safeGetDoubleValue(values.value("SUM_DURATION"));
    // asprintf turns the doubled percent sign into a single one for the SQL text. A step of 0.001
    // in a total of 0.004 comes out as 25.000 followed by the sign.
    const QString query =
        QString::asprintf("SELECT STATE AS `Status`, ROUND(SUM(DURATION),7) AS `Duration`, "
                          "CONCAT(ROUND(SUM(DURATION)/%f*100,3), '%%') AS `Percentage`, SEQ FROM "
                          "INFORMATION_SCHEMA.PROFILING WHERE QUERY_ID=%d GROUP BY SEQ",
                          sum, queryId);
    std::unique_ptr<SQLResult> steps = queryString(query);
    if (!steps)
        return;
    // Appending a list adds its elements, so the array ends up with one map per profiling step and
    // not one entry per batch.
    for (QVariant batch = steps->fetchRowsAsDictionaries(100); batch.isValid();
         batch = steps->fetchRowsAsDictionaries(100))
        array.append(batch.toList());
}

// Returns true when there is an error, also if the caller passes no error object to fill. Asking
// for the message marks the error state as read, so the next statement clears the recorded error.
// A null connection counts as no error.
bool QueryError::raiseByForActionInConnection(const QString &objectOrClassName, const QString &action,
                                              SQLConnectionBase *connection, QueryErrorObject *error)
{
    if (connection == nullptr)
        return false;
    const QString message = connection->getLastErrorMessage();
    if (message.isEmpty())
        return false;
    if (error)
        *error = {QStringLiteral("SQLQueryError"),
                  QStringLiteral("In %1::%2(), %3").arg(objectOrClassName, action, message), connection};
    return true;
}

// Works like raiseByForActionInConnection, but passes the message on without naming the place it
// came from.
bool QueryError::raiseInConnection(SQLConnectionBase *connection, QueryErrorObject *error)
{
    if (connection == nullptr)
        return false;
    const QString message = connection->getLastErrorMessage();
    if (message.isEmpty())
        return false;
    if (error)
        *error = {QStringLiteral("SQLQueryError"), message, connection};
    return true;
}
