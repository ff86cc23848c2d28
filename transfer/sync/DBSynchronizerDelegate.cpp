/*
 * Frames one database level of a synchronization: selects both sides, opens the transaction, and
 * commits or rolls back when the level is left. Entering records where the level's results begin,
 * and rolling back cuts the results to that mark, so the enter call has to come first. Failures go
 * through one path that logs a line, keeps the first error number and requests a stop, which the
 * later steps test before going on. On leaving, the stop state, the error number and the
 * commit-on-error setting together decide whether to commit. Statement text goes to a log file, a
 * receiver, or both.
 */
#include "transfer/sync/DBSynchronizerDelegate.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/RowData.h"
#include "transfer/sync/SyncIdent.h"

#include <QIODevice>
#include <chrono>
#include <thread>

namespace {

// The level a side's default schema names is a schema on Oracle, a database elsewhere: the texts take
// the word first.
const QString kEnterFailed = QStringLiteral("[Err] [Dsy] Failed to enter %1 \"%2\"\n");
const QString kEnterOwnFailed = QStringLiteral("[Err] [Dsy] Failed to enter %1 \"%2\": %3\n");
const QString kSourceNotSelected = QStringLiteral("[Err] [Dsy] Source %1 not selected\n");
const QString kTargetNotSelected = QStringLiteral("[Err] [Dsy] Target %1 not selected\n");
const QString kStartFailed =
    QStringLiteral("[Err] [Dsy] Failed to start a transaction (for %1 \"%2\"): %3\n");
const QString kRolledBack = QStringLiteral(
    "[Msg] [Dsy] Rolled back: the records logged as deleted, updated or inserted above were not kept\n");
const QString kCommitFailed =
    QStringLiteral("[Err] [Dsy] Failed to commit a transaction (for %1 \"%2\"): %3\n");
// The failure's own line stands above it.
const QString kStoppedByError = QStringLiteral("[Err] [Dsy] Synchronization stopped due to error.\n");
const QString kStopped = QStringLiteral("[Msg] [Dsy] Synchronization was stopped.\n");
const QString kCutKeySkipped = QStringLiteral(
    "[Msg] [Dsy] Table %1 skipped: a key of a row is longer than %2 bytes and cannot be compared.\n");
const QString kUseTarget = QStringLiteral("-- Use the target database\nuse %1;\n\n");

QString LevelWord(const SQLConnectionBase *connection)
{
    return connection && connection->serverType() == kServerTypeOracle ? QStringLiteral("schema")
                                                                       : QStringLiteral("database");
}

// These types apply changes on a separate connection. For the others, such as Oracle and SQLite,
// no transfer connection is opened here, and leaving the level commits on the two side
// connections.
bool OpensTransferConnection(int type)
{
    return IsMySQLFamily(type) || type == kServerTypePostgreSQL || type == kServerTypeSQLServer;
}

QString DefaultDatabaseOf(SQLConnectionBase *connection)
{
    if (auto *sql = dynamic_cast<SQLConnection *>(connection))
        return sql->defaultDatabase();
    return connection->getDefaultSchema();
}

// A new closed connection of the same server with the same settings; the model's factory makes it.
SyncConnectionPtr NewConnectionLike(SQLConnectionBase *source)
{
    SyncConnectionPtr copy = NewConnectionForServerType(source->serverType());
    auto *sqlCopy = dynamic_cast<SQLConnection *>(copy.get());
    auto *sqlSource = dynamic_cast<SQLConnection *>(source);
    // The full settings copy needs both objects to be SQLConnection; otherwise the common settings
    // are carried over one by one.
    if (sqlCopy && sqlSource) {
        CopyConnectionConfig(sqlCopy, sqlSource);
    } else {
        copy->setServerType(source->serverType());
        copy->version = source->version;
        copy->setAddressNoCopy(source->address() ? source->address()->copyAsSocketAddress() : nullptr);
        copy->setEncoding(source->encoding());
        copy->setTimeoutValue(source->timeoutValue());
        copy->setAutoCommit(source->isAutoCommit());
    }
    // For the MySQL family the default schema is the database itself. Elsewhere the database is a
    // setting of its own where the connection type has one, and the schema may have to follow
    // separately, as openTransferTransaction does.
    if (IsMySQLFamily(source->serverType()))
        copy->setDefaultSchema(source->getDefaultSchema());
    else if (sqlCopy)
        sqlCopy->setDefaultDatabase(DefaultDatabaseOf(source));
    else
        copy->setDefaultSchema(DefaultDatabaseOf(source));
    return copy;
}

} // namespace

QString MySQLStartTransactionStatement(int32_t version)
{
    // Two version ranges take the snapshot form: 40108 to 49999, and 50100 upwards. So 50099 still
    // gives BEGIN WORK while 50100 gives the snapshot.
    const bool snapshot = (version >= 40108 && version <= 49999) || version > 50099;
    return snapshot ? QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT")
                    : QStringLiteral("BEGIN WORK");
}

DBSynchronizerDelegate::~DBSynchronizerDelegate()
{
    if (m_sqlLogFileSSB)
        m_sqlLogFileSSB->stopAccessing();
}

void DBSynchronizerDelegate::rollBack(DBSynchronizer *synchronizer)
{
    synchronizer->sendRollbackSignals();
    // The lines of changes already logged would otherwise read as done, and so would the counts of
    // the level's tables.
    if (m_changesLogged)
        m_logs += kRolledBack;
    // Clearing the flag keeps a second rollback of the same level from logging the message again.
    m_changesLogged = false;
    // With 3 results at the start of the level and 5 now, the last 2 are dropped and those of
    // earlier levels stay.
    if (m_syncResults.size() > m_levelResultsStart)
        m_syncResults.resize(m_levelResultsStart);
}

void DBSynchronizerDelegate::failWithError(int64_t number, const QString &line)
{
    m_logs += line;
    // Later failures still add their log lines, but the number reported stays that of the first
    // one. Zero means no error, so a caller must pass a nonzero number.
    if (m_errorNo == 0)
        m_errorNo = number;
    requestStop();
}

void DBSynchronizerDelegate::failWithErrorInLevel(DBSynchronizer *synchronizer, int64_t number,
                                                  const QString &line)
{
    failWithError(number, line);
    // When commits on error are chosen, the changes stay pending here and
    // dbSynchronizerWillLeaveDatabaseTransaction commits them.
    if (m_fRollbackPass)
        rollBack(synchronizer);
}

void DBSynchronizerDelegate::setCommitsOnError(bool commits)
{
    // The two flags are set as opposites: an error either leads to a commit of what was done or to
    // a rollback.
    m_fCommitOnError = commits;
    m_fRollbackPass = !commits;
}

void DBSynchronizerDelegate::setRecordsLimit(uint64_t limit, const QString &clause)
{
    m_ulngLimit = limit;
    m_sRecordsLimit = clause;
}

void DBSynchronizerDelegate::setActiveHandleForSyncQueries(std::shared_ptr<QIODevice> file)
{
    // The stored bookmark belongs to the previous file, so its access ends once that file is
    // replaced. Call this before setBookmarkForSyncQueries; in the reverse order the new bookmark
    // would be dropped here.
    m_sqlLogFile = std::move(file);
    if (m_sqlLogFileSSB) {
        m_sqlLogFileSSB->stopAccessing();
        m_sqlLogFileSSB.reset();
    }
}

void DBSynchronizerDelegate::setBookmarkForSyncQueries(const std::optional<SecurityScopedBookmark> &bookmark)
{
    if (m_sqlLogFileSSB)
        m_sqlLogFileSSB->stopAccessing();
    m_sqlLogFileSSB = bookmark;
}

void DBSynchronizerDelegate::setAlivingProxyForSyncQueries(std::function<void(const QString &)> receiver)
{
    m_queryOutputProxy = std::move(receiver);
}

void DBSynchronizerDelegate::writeSyncQuery(const QString &text, const SQLConnectionBase *encodingOf)
{
    // The file receives bytes in the connection's encoding, or UTF-8 when no connection is given;
    // the receiver gets the text unconverted.
    if (m_sqlLogFile)
        m_sqlLogFile->write(encodingOf ? encodingOf->cStringFromString(text) : text.toUtf8());
    if (m_queryOutputProxy)
        m_queryOutputProxy(text);
}

int32_t DBSynchronizerDelegate::mainSynchronizeMode() const
{
    const int32_t insertDelete = SyncModeInsert | SyncModeDelete;
    // In a two-way run a row missing on one side is to be copied there, not deleted from the
    // other. Insert, delete and modify together therefore become modify and insert. With only one
    // of insert and delete set, the mode passes unchanged.
    if ((m_modeOfReocrdSync & insertDelete) == insertDelete && m_fBidirectionalSync)
        return (m_modeOfReocrdSync & SyncModeModify) + SyncModeInsert;
    return m_modeOfReocrdSync;
}

int16_t DBSynchronizerDelegate::mainSynchronizeDirection() const
{
    return m_fBidirectionalSync ? SyncDirectionBoth | SyncDirectionForward : SyncDirectionForward;
}

bool DBSynchronizerDelegate::dbSynchronizerShouldEnterDatabase(DBSynchronizer *s, const QString &name)
{
    // The name is appended first because the connections are looked up from the extended URLs. It
    // stays appended when entering fails.
    s->appendUrlsWithEntity(name);
    const SyncConnectionPtr first = s->connectionFromUrl(s->url1());
    const SyncConnectionPtr second = s->connectionFromUrl(s->url2());
    if (first && second && ConnectionSelectDB(first.get(), name) && ConnectionSelectDB(second.get(), name)) {
        // Default schemas change here only after both sides accepted the name, so a failure on
        // side 2 does not leave side 1 with the new one set.
        first->setDefaultSchema(name);
        second->setDefaultSchema(name);
        checkPause();
        // A stop requested during the pause also answers false, but without an error number or a
        // log line.
        return !isStopRequested();
    }
    failWithError(DBSyncErrorEnterDatabase,
                  kEnterFailed.arg(LevelWord(first ? first.get() : second.get()), name));
    return false;
}

bool DBSynchronizerDelegate::openTransferTransaction(DBSynchronizer *s, SQLConnectionBase *target,
                                                     bool transaction)
{
    const SyncConnectionPtr transfer = NewConnectionLike(target);
    // Stored before connecting, so that a rollback after a failed start already finds this
    // connection through dataTransferHandle.
    s->setDataTransferHandle(transfer);
    transfer->connect();
    const int type = transfer->serverType();
    if (transfer->isConnected()) {
        if (type == kServerTypePostgreSQL) {
            transfer->setDefaultSchema(target->getDefaultSchema());
            transfer->queryString(QStringLiteral("START TRANSACTION"));
        } else if (type == kServerTypeSQLServer) {
            transfer->setDefaultSchema(target->getDefaultSchema());
            transfer->queryString(QStringLiteral("BEGIN TRANSACTION"));
        } else {
            transfer->queryString(MySQLStartTransactionStatement(transfer->version));
        }
    }
    // The query results are not looked at: the last error message covers a failed connect as well
    // as a failed start statement. An empty message counts as success.
    const QString message = transfer->getLastErrorMessage();
    if (message.isEmpty())
        return true;
    failWithError(DBSyncErrorStartTransaction,
                  kStartFailed.arg(LevelWord(transfer.get()), transfer->getDefaultSchema(), message));
    if (transaction && m_fRollbackPass)
        rollBack(s);
    return false;
}

void DBSynchronizerDelegate::dbSynchronizerWillEnterDatabaseTransaction(DBSynchronizer *s, bool transaction)
{
    // Has to be taken before any step that can fail, since rollBack cuts the result list back to
    // this size.
    m_levelResultsStart = m_syncResults.size();
    const SyncConnectionPtr sides[2] = {s->connectionFromUrl(s->url1()), s->connectionFromUrl(s->url2())};
    for (int side = 0; side < 2; ++side) {
        SQLConnectionBase *connection = sides[side].get();
        if (!connection || connection->getDefaultSchema().isEmpty()) {
            // A missing side has no server type to choose the word by, so the other side supplies
            // it.
            const QString word = LevelWord(connection ? connection : sides[1 - side].get());
            failWithError(DBSyncErrorNoDefaultSchema,
                          (side == 0 ? kSourceNotSelected : kTargetNotSelected).arg(word));
            break;
        }
        const int type = connection->serverType();
        // No selection is made for these two types; having a default schema is enough for them to
        // pass.
        if (type == kServerTypeSQLite || type == kServerTypeSQLServer)
            continue;
        const QString schema = connection->getDefaultSchema();
        if (!ConnectionSelectDB(connection, schema)) {
            failWithError(DBSyncErrorEnterDatabase, kEnterOwnFailed.arg(LevelWord(connection), schema,
                                                                        connection->getLastErrorMessage()));
            break;
        }
    }
    // Both pointers can be used without a null test below, because a missing side has already
    // failed above and requested a stop.
    if (!isStopRequested()) {
        for (int side = 0; side < 2; ++side) {
            SQLConnectionBase *connection = sides[side].get();
            connection->connect();
            // Only the second side gets a transfer connection. On failure the called method has
            // already logged the error and rolled back where required, so the loop just ends.
            if (side == 1 && transaction && OpensTransferConnection(connection->serverType()) &&
                !openTransferTransaction(s, connection, transaction))
                break;
            const QString message = connection->getLastErrorMessage();
            if (!message.isEmpty()) {
                failWithError(
                    DBSyncErrorStartTransaction,
                    kStartFailed.arg(LevelWord(connection), connection->getDefaultSchema(), message));
                if (transaction && m_fRollbackPass)
                    rollBack(s);
                break;
            }
            getPGTypeInformationLink(connection, side);
        }
    }
    writeUseTargetDatabase(s);
}

void DBSynchronizerDelegate::writeUseTargetDatabase(DBSynchronizer *s)
{
    // The script must start in the database it changes: side 2 when the forward bit is set, side 1
    // otherwise. Only the MySQL family gets the line.
    const bool forward = s->direction() & SyncDirectionForward;
    const SyncConnectionPtr target = s->connectionFromUrl(forward ? s->url2() : s->url1());
    if (!target || !IsMySQLFamily(target->serverType()) || !hasSyncQueryOutput())
        return;
    writeSyncQuery(kUseTarget.arg(SyncIdent(target->getDefaultSchema(), target.get())), target.get());
}

bool DBSynchronizerDelegate::commitFailed(DBSynchronizer *s, SQLConnectionBase *connection, bool transaction)
{
    // Without a transaction nothing is sent, and the method only reports an error message the
    // connection already holds.
    if (transaction)
        connection->queryString(QStringLiteral("COMMIT"));
    const QString message = connection->getLastErrorMessage();
    if (message.isEmpty())
        return false;
    failWithError(DBSyncErrorCommit,
                  kCommitFailed.arg(LevelWord(connection), connection->getDefaultSchema(), message));
    if (transaction && m_fRollbackPass)
        rollBack(s);
    return true;
}

void DBSynchronizerDelegate::dbSynchronizerWillLeaveDatabaseTransaction(DBSynchronizer *s, bool transaction)
{
    // Three cases: no stop commits; a stop with an error commits only if commits on error are
    // chosen; a stop without an error, such as one by the user, does not commit.
    const bool commits = !isStopRequested() || (m_errorNo != 0 && m_fCommitOnError);
    if (commits) {
        // Held through the commit and through any rollback that follows a failed one. std::mutex
        // is not recursive, so nothing called from here may lock it again on this thread.
        std::lock_guard<std::mutex> lock(m_queryExecLock);
        const SyncConnectionPtr sides[2] = {s->connectionFromUrl(s->url1()), s->connectionFromUrl(s->url2())};
        if (sides[0] && sides[1] && sides[0]->isConnected() && sides[1]->isConnected()) {
            // The changes were made on the transfer connection when there is one, so only that one
            // is committed. Otherwise each side is committed in order, and the first failure ends
            // the loop.
            if (const SyncConnectionPtr transfer = s->dataTransferHandle()) {
                commitFailed(s, transfer.get(), transaction);
            } else {
                for (const SyncConnectionPtr &connection : sides)
                    if (commitFailed(s, connection.get(), transaction))
                        break;
            }
        }
    }
    // Tested again after the commit, because a failed commit requests a stop itself and must also
    // get the closing line.
    if (isStopRequested())
        m_logs += m_errorNo != 0 ? kStoppedByError : kStopped;
}

bool DBSynchronizerDelegate::synchronizerReplaceEntityFromUrlToUrl(Synchronizer *synchronizer,
                                                                   const QVariant &entity, const QVariant &,
                                                                   const QVariant &)
{
    // The entity is only recorded as changed; neither URL is used. For a synchronizer of another
    // type nothing is recorded, yet the answer is still true.
    if (auto *db = dynamic_cast<DBSynchronizer *>(synchronizer))
        db->changeInfo().append(entity);
    return true;
}

bool DBSynchronizerDelegate::skipsTableForCutKey(const RowData &row, const QString &tableDisplayName)
{
    // True tells the caller to leave the table out. This logs a message without going through
    // failWithError, so the synchronization goes on with no error number set.
    if (!row.hasCutKey())
        return false;
    m_logs += kCutKeySkipped.arg(OneLineName(tableDisplayName)).arg(RowData::kValueCap);
    return true;
}

void DBSynchronizerDelegate::checkPause()
{
    // Looks at both flags every 10 ms. A stop request ends the wait even while the pause is still
    // on, so a paused run can be stopped.
    while (m_pause.load() && !m_stopSignal.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

RowsOutcome DBSynchronizerDelegate::columnArrayOfResultSet(RowReader &reader, int column,
                                                           QVariantList *values)
{
    return ReadRows(reader, 100, RowForm::Arrays, [values, column](const QVariantList &rows) {
        // Rows arrive in batches of up to 100. A row too short for the column adds an invalid
        // QVariant, so the list keeps one entry per row, in reading order. Values are appended to
        // what the list already holds.
        for (const QVariant &row : rows)
            values->append(row.toList().value(column));
        return true;
    });
}
