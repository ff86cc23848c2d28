// The digest path of record synchronisation: rows enumerated with their digests, key ranges compared by
// row count and digests, and a range's differences applied as statements.
#include "transfer/sync/DBRecordsSyncDelegate.h"

#include "Common/ServerType.h"
#include "access/RowReader.h"
#include "access/SQLResult.h"
#include "access/tabu_table.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "transfer/sync/Branch.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/RecordSyncStatements.h"
#include "transfer/sync/RowData.h"
#include "transfer/sync/RowDataSort.h"
#include "transfer/sync/SyncIdent.h"

#include <chrono>
#include <thread>
#include <unordered_map>

namespace {

const QString kRowsNotSynchronizable =
    QStringLiteral("[Msg] [Dsy] Table `%1' is not synchronizable since it does not have primary key\n");
const QString kComparisonFailed =
    QStringLiteral("[Err] [Dsy] (while running query for data comparison) %1\n");
const QString kRowsServerMessage = QStringLiteral("[Err] [Dsy] %1\n");
const QString kNoRowCount = QStringLiteral("[Err] [Dsy] unable to get row count\n");
const QString kBatchUpdateFailed = QStringLiteral("[Err] [Dsy] Failed to update target: %1\n");
const QString kBatchDeleteFailed = QStringLiteral("[Err] [Dsy] Failed to delete target: %1\n");
constexpr int kRowsBetweenLockBreaks = 1000;

QList<SQLDatasetField> FieldsNamed(const QStringList &names)
{
    QList<SQLDatasetField> fields;
    for (const QString &name : names) {
        SQLDatasetField field;
        field.setPathname(NonFlattenPath(QStringList{name}));
        fields.append(field);
    }
    return fields;
}

class RowDataEnumerator : public SyncEntityEnumerator
{
public:
    explicit RowDataEnumerator(std::vector<RowDataPtr> rows) : m_rows(std::move(rows)) {}
    bool nextObject(QVariant *entity) override
    {
        // At the end the caller's entity is left as it was.
        if (m_next >= m_rows.size())
            return false;
        *entity = QVariant::fromValue(m_rows[m_next++]);
        return true;
    }

private:
    std::vector<RowDataPtr> m_rows;
    size_t m_next = 0;
};

// Gives other threads a chance at the query lock during a long read. The short sleep matters,
// since a thread that unlocks and locks again at once would usually win the mutex back. The caller
// must hold the lock, and holds it again afterwards.
void BreakLock(std::unique_lock<std::mutex> &lock)
{
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lock.lock();
}

} // namespace

// Reads one side's table as rows of key text, key columns and an MD5 digest over the fields, so
// that two tables can be compared without keeping their full contents. Answers null on a stop and
// when there are no key columns to work with.
std::unique_ptr<SyncEntityEnumerator>
DBRecordsSyncDelegate::getTableEntitiesEnum(DBSynchronizer *s, const QVariant &url,
                                            SQLConnectionBase *connection)
{
    const NonFlattenPath table = tablePathOfUrl(url);
    std::optional<QStringList> keys;
    // With loose structure the keys come from the source table for both sides, so that source and
    // target rows are identified by the same columns even if the target declares other keys.
    if (allowsLooseStructureCoherence()) {
        const QVariant sourceUrl = (s->direction() & SyncDirectionForward) ? s->url1() : s->url2();
        const SyncConnectionPtr source = s->connectionFromUrl(sourceUrl);
        keys = getAllPriKeyFieldsForEntity(tablePathOfUrl(sourceUrl), source.get(), true, false);
    } else {
        keys = getAllPriKeyFieldsForEntity(table, connection, true, false);
    }
    std::vector<RowDataPtr> rows;
    QString queryMessage, fetchMessage;
    if (keys) {
        // An empty list means a table without a primary key, which is logged and marked as
        // ignored. No value at all skips the query and ends in the null answer further down.
        if (keys->isEmpty()) {
            appendLog(kRowsNotSynchronizable.arg(tableDisplayName(url)));
            s->setIgnored(true);
            return nullptr;
        }
        // The keys stay on the delegate: the range methods below build their key lists and
        // conditions from primaryKeyFields(), which has to be filled by then.
        setPrimaryKeyFields(FieldsNamed(*keys));
        const QVariant formatInfo = formatInfoForConnection(connection, s);
        const QString checksum =
            getFieldLengthsChecksumSQLForEntity(table, connection, connection, formatInfo);
        const QString keyList =
            concatFormattedEntities(primaryKeyFields(), QStringLiteral("%1, "), connection);
        // BINARY makes MySQL order the joined key by its bytes instead of by the column's
        // collation, which could treat upper and lower case as equal.
        const QString keyText = IsMySQLFamily(connection->serverType())
                                    ? QStringLiteral("BINARY CONCAT_WS(',', %1)").arg(keyList)
                                    : getConcatAllKeys(keyList, connection);
        const QString digestInput =
            getConcatAllFieldsSQLForEntity(table, connection, connection, formatInfo, checksum);
        // For a key column id this reads SELECT key text ckey, id, MD5(...) FROM table ORDER BY
        // ckey, with the limit clause, if there is one, at the end.
        const QString statement = QStringLiteral("SELECT ") + keyText + QStringLiteral(" ckey, ") + keyList +
                                  QStringLiteral(", MD5(") + digestInput + QStringLiteral(") FROM ") +
                                  SyncIdent2(table, connection) + QStringLiteral(" ORDER BY ckey") +
                                  recordsLimitClause();
        std::unique_lock<std::mutex> lock(queryExecLock());
        checkPause();
        if (isStopRequested())
            return nullptr;
        spin(true);
        // Declared after the lock, so the reader is destroyed first and its result is released
        // while the connection is still held.
        RowReader reader = RowReader::ofQuery(*connection, statement);
        spin(false);
        // Over before the first row and not complete means that the query itself failed. An empty
        // table is over but complete, and goes through the other branch with no rows.
        if (reader.isOver() && !reader.outcome().isComplete()) {
            queryMessage = reader.outcome().error();
        } else {
            const uint32_t degree = uint32_t(reader.result()->numOfFields());
            for (uint64_t r = 0; const tabu_row *row = reader.nextRaw(kRowsBetweenLockBreaks); ++r) {
                if (auto data = RowData::initWithMySQLRow(row->values, row->lengths, degree))
                    rows.push_back(std::move(data));
                // After rows 1000, 2000 and so on the lock is let go for a moment, and a pause or
                // stop can take effect in the middle of a large table.
                if ((r + 1) % kRowsBetweenLockBreaks == 0) {
                    BreakLock(lock);
                    checkPause();
                    if (isStopRequested()) {
                        // The rows collected so far are not handed out: the stop check after the
                        // block answers null.
                        reader.stop();
                        break;
                    }
                }
            }
            BreakLock(lock);
            // The rows before a cut are not the table: none of them is compared.
            if (reader.outcome().isCut())
                fetchMessage = reader.outcome().error();
        }
    }
    // Both messages are carried out of the block above, so the failure is reported after the query
    // lock has been released.
    if (!queryMessage.isEmpty())
        failWithErrorInLevel(s, DBRecordsSyncErrorComparisonQuery, kComparisonFailed.arg(queryMessage));
    else if (!fetchMessage.isEmpty())
        failWithErrorInLevel(s, DBRecordsSyncErrorFetch, kRowsServerMessage.arg(fetchMessage));
    if (isStopRequested() || !keys)
        return nullptr;
    std::vector<RowData *> order;
    for (const RowDataPtr &row : rows)
        order.push_back(row.get());
    // The order handed out is the one SortRowDataArray makes, whatever order the server's
    // collation gave. It works on bare pointers, while rows keeps the objects alive.
    SortRowDataArray(order.data(), order.size());
    // Leads from each sorted bare pointer back to its owning pointer. Every row is an object of
    // its own, so no two entries share a key.
    std::unordered_map<const RowData *, RowDataPtr> owners;
    for (const RowDataPtr &row : rows)
        owners.emplace(row.get(), row);
    std::vector<RowDataPtr> sorted;
    for (RowData *row : order)
        sorted.push_back(owners.at(row));
    return std::make_unique<RowDataEnumerator>(std::move(sorted));
}

// Cuts the source table into key ranges, each of which is later compared and synchronised by
// itself. The target side gets an empty list, because the source's ranges are applied to both
// tables.
std::unique_ptr<SyncEntityEnumerator>
DBRecordsSyncDelegate::_getTableEntitiesEnum(DBSynchronizer *s, const QVariant &url,
                                             SQLConnectionBase *connection)
{
    const QVariant sourceUrl = (s->direction() & SyncDirectionForward) ? s->url1() : s->url2();
    if (url != sourceUrl)
        return std::make_unique<SyncListEnumerator>(QVariantList());
    // Remembered for compareBranchWithTargetUrl, which is given no synchronizer but needs one to
    // report a failure at the right level.
    m_rangesTable = s;
    const NonFlattenPath table = tablePathOfUrl(url);
    const QString keyList = concatFormattedEntities(primaryKeyFields(), QStringLiteral("%1, "), connection);
    QVariantList ranges;
    QVariantList bound;
    // Each round asks for the bound that follows the current one and closes a range with it. If
    // the queries answer 1000, 2000 and then nothing, the ranges are start to 1000, 1000 to 2000,
    // and 2000 to the end.
    for (;;) {
        QVariant next;
        QString message;
        {
            std::lock_guard<std::mutex> lock(queryExecLock());
            RowReader reader = RowReader::ofQuery(
                *connection, getQueryForTableEntitiesEnumOfTable(table, keyList, bound, connection));
            // Only the first row, the next bound, is wanted; the end of the rows is none.
            if (QVariantList row; reader.next(&row))
                next = row;
            else if (reader.outcome().isCut())
                message = reader.outcome().error();
            // Rows after the first are not wanted; the reader is stopped while the lock still
            // covers the connection.
            reader.stop();
        }
        if (!message.isEmpty())
            failWithErrorInLevel(s, DBRecordsSyncErrorComparisonQuery, kComparisonFailed.arg(message));
        if (isStopRequested())
            return nullptr;
        auto range = std::make_shared<Branch>();
        range->setPrimaryKeyLowerBound(bound);
        // Without a next bound this is an empty list, which stands for an open end. An empty
        // source table therefore still yields one range, open on both sides, and through it the
        // target's surplus rows are found.
        range->setPrimaryKeyUpperBound(next.toList());
        range->setUrl(url);
        ranges.append(QVariant::fromValue(range));
        // With a limit on the records there is a single range, since the limit applies to the
        // table and not to each part of it.
        if (!next.isValid() || !recordsLimitClause().isEmpty())
            break;
        bound = next.toList();
    }
    return std::make_unique<SyncListEnumerator>(ranges);
}

namespace {

// " WHERE " and the range's bounds, each condition in parentheses for keys of two or more columns.
QString RangeWhereClause(const Branch &range, const QList<SQLDatasetField> &keys,
                         const SQLConnectionBase *connection)
{
    const QVariantList lower = range.primaryKeyLowerBound(), upper = range.primaryKeyUpperBound();
    // A range open on both sides is the whole table and needs no condition.
    if (lower.isEmpty() && upper.isEmpty())
        return QString("");
    // AND binds tighter than OR in SQL, so a condition for several columns that contains an OR
    // would be torn apart without its own parentheses.
    const bool wrap = keys.size() >= 2;
    auto condition = [&](const QVariantList &bound, bool larger) {
        const QString text = constructWhereClauseWithPrimaryKeys(keys, bound, larger, connection, 0, nullptr);
        return wrap ? QStringLiteral("(") + text + QStringLiteral(")") : text;
    };
    // One key column with both bounds gives " WHERE lower AND upper", two columns give " WHERE
    // (lower) AND (upper)". A missing bound leaves out its condition and the AND.
    QString clause = QStringLiteral(" WHERE ");
    if (!lower.isEmpty())
        clause += condition(lower, true);
    if (!lower.isEmpty() && !upper.isEmpty())
        clause += QStringLiteral(" AND ");
    if (!upper.isEmpty())
        clause += condition(upper, false);
    return clause;
}

// The bounds for the batch action: " WHERE (" lower ") AND (" upper ")".
QString BatchWhereClause(const Branch &range, const QList<SQLDatasetField> &keys,
                         const SQLConnectionBase *connection)
{
    const QVariantList lower = range.primaryKeyLowerBound(), upper = range.primaryKeyUpperBound();
    if (lower.isEmpty() && upper.isEmpty())
        return QString("");
    // The parentheses are written for one key column as well. With just an upper bound the result
    // is " WHERE (upper)", as the closing one is added at the end in each case.
    QString clause = QStringLiteral(" WHERE (");
    if (!lower.isEmpty())
        clause += constructWhereClauseWithPrimaryKeys(keys, lower, true, connection, 0, nullptr);
    if (!lower.isEmpty() && !upper.isEmpty())
        clause += QStringLiteral(") AND (");
    if (!upper.isEmpty())
        clause += constructWhereClauseWithPrimaryKeys(keys, upper, false, connection, 0, nullptr);
    return clause + QStringLiteral(")");
}

} // namespace

// Compares one range on both sides, first by row count and then by digests. False means that the
// sides differ, or that a stop was requested. True means that they are equal, but also that the
// range could not be compared; a failed query has then been reported already.
bool DBRecordsSyncDelegate::compareBranchWithTargetUrl(const Branch &branch, const QVariant &targetUrl)
{
    const SyncConnectionPtr source = ConnectionAtHeadOfUrl(branch.url());
    const SyncConnectionPtr target = ConnectionAtHeadOfUrl(targetUrl);
    if (!source || !target)
        return true;
    const NonFlattenPath tables[2] = {tablePathOfUrl(branch.url()), tablePathOfUrl(targetUrl)};
    SQLConnectionBase *sides[2] = {source.get(), target.get()};
    const QString sourceWhere = RangeWhereClause(branch, primaryKeyFields(), source.get());
    // The target's condition is built anew when the two server versions differ; otherwise the
    // source's text serves both sides.
    const QString wheres[2] = {sourceWhere, source->version != target->version
                                                ? RangeWhereClause(branch, primaryKeyFields(), target.get())
                                                : sourceWhere};
    if (isStopRequested())
        return false;
    // What earlier ranges applied is taken back with the level.
    const auto fail = [this](int64_t number, const QString &line) {
        // Before any ranges were enumerated there is no synchronizer to name, and the failure is
        // reported without a level.
        if (m_rangesTable)
            failWithErrorInLevel(m_rangesTable, number, line);
        else
            failWithError(number, line);
    };
    QVariant counts[2];
    {
        std::lock_guard<std::mutex> lock(queryExecLock());
        for (int side = 0; side < 2; ++side) {
            // Success is judged by the error text after the query, so text left by an earlier
            // statement would be taken for a failure of this one.
            sides[side]->_clearErrorBuffer();
            std::unique_ptr<SQLResult> result =
                sides[side]->queryString(QStringLiteral("SELECT COUNT(1) FROM ") +
                                         SyncIdent2(tables[side], sides[side]) + wheres[side]);
            QString message = sides[side]->getLastErrorMessage();
            QVariantList row;
            if (message.isEmpty() && result) {
                RowReader reader(std::move(result));
                if (!reader.next(&row) && reader.outcome().isCut())
                    message = reader.outcome().error();
                reader.stop();
            }
            if (!message.isEmpty()) {
                fail(DBRecordsSyncErrorComparisonQuery, kComparisonFailed.arg(message));
                return true;
            }
            // If no row was read this is an invalid value, which the check after the loop reports
            // as a missing row count.
            counts[side] = row.value(0);
        }
    }
    if (!counts[0].isValid() || !counts[1].isValid()) {
        fail(DBRecordsSyncErrorRowCount, kNoRowCount);
        return true;
    }
    // Compared as text, because two drivers may deliver a count in different types: the number 42
    // and the string "42" are equal here. Different counts settle the matter without the costlier
    // digest queries.
    if (counts[0].toString() != counts[1].toString())
        return false;
    QString digests[2];
    for (int side = 0; side < 2; ++side) {
        std::lock_guard<std::mutex> lock(queryExecLock());
        // Digests arrive in batches of up to 100 rows and are joined into one string per side, so
        // their order counts as well as their content.
        const RowsOutcome read = ReadQueryRows(
            *sides[side], getQueryForBranchComparisonOfTable(tables[side], sides[side], wheres[side]), 100,
            RowForm::Arrays, [&digests, side](const QVariantList &rows) {
                for (const QVariant &row : rows) {
                    const QVariant value = row.toList().value(0);
                    if (value.typeId() == QMetaType::QString)
                        digests[side] += value.toString();
                }
                return true;
            });
        // Two failed reads would compare equal: a range is equal only on two whole digest lists.
        if (!read.isComplete()) {
            fail(DBRecordsSyncErrorComparisonQuery,
                 kComparisonFailed.arg(read.error()) + notSynchronizedLine(tables[1].lastPathComponent()));
            return true;
        }
    }
    if (digests[0] != digests[1])
        return false;
    // Equal rows are counted here because nothing more is done with them. For a range that
    // differs, the batch action counts rows while it merges.
    addProcessed(counts[0].toULongLong());
    return true;
}

// Writes one statement to the script and, unless this is a run without changes, executes it. False
// tells the caller to give up the rest of the range.
bool DBRecordsSyncDelegate::applyBatchStatement(DBSynchronizer *s, const QString &statement,
                                                SQLConnectionBase *apply, bool isDelete, const QString &table)
{
    // The script comes before the check below, so it also lists statements that are not executed.
    writeScriptText(statement + QStringLiteral(";\n\n"), apply, table);
    if (!reallyDoSynchronization())
        return true;
    QString message;
    {
        std::lock_guard<std::mutex> lock(queryExecLock());
        apply->_clearErrorBuffer();
        // The result is not used; the error text read next decides, which is why the buffer is
        // cleared first.
        apply->queryString(statement);
        message = apply->getLastErrorMessage();
    }
    if (message.isEmpty())
        return true;
    failWithErrorInLevel(s, DBRecordsSyncErrorApply,
                         (isDelete ? kBatchDeleteFailed : kBatchUpdateFailed).arg(message));
    return false;
}

// Brings one range of the target in line with the source. It reads both sides completely, merges
// them by key into inserts, updates and deletes, and then applies these lists in that order.
// Nothing is changed until both reads have succeeded.
void DBRecordsSyncDelegate::_doSynchronizeRecordsActionInBatch(DBSynchronizer *s)
{
    if (s->depthOfPath() != 3 || isStopRequested() || !s->branch())
        return;
    const bool forward = s->direction() & SyncDirectionForward;
    const QVariant sourceUrl = forward ? s->url1() : s->url2(), targetUrl = forward ? s->url2() : s->url1();
    const SyncConnectionPtr source = s->connectionFromUrl(sourceUrl),
                            target = s->connectionFromUrl(targetUrl);
    // Changes go through the transfer connection if there is one, otherwise through the target's
    // own. Statements are built for the connection that runs them, so its type and version count
    // below.
    SyncConnectionPtr apply = s->dataTransferHandle();
    if (!apply)
        apply = target;
    if (!source || !target)
        return;
    const NonFlattenPath table = tablePathOfUrl(targetUrl);
    QString tableName = s->entityPathFromUrl(targetUrl);
    if (tableName.isEmpty())
        tableName = SyncIdent2(table, target.get());
    const int applyType = apply->serverType();
    // Servers below these versions get one INSERT per row, because older SQL Server and PostgreSQL
    // releases do not accept a VALUES list of several rows.
    const bool singleRowInserts = (applyType == kServerTypeSQLServer && apply->version < 10000000) ||
                                  (applyType == kServerTypePostgreSQL && apply->version < 80200);
    const Branch &range = *s->branch();

    // Index 0 holds the source rows and index 1 the target rows.
    QList<QVariantList> rows[2];
    {
        SQLConnectionBase *sides[2] = {source.get(), target.get()};
        const NonFlattenPath tables[2] = {tablePathOfUrl(sourceUrl), table};
        for (int side = 0; side < 2; ++side) {
            std::lock_guard<std::mutex> lock(queryExecLock());
            spin(true);
            RowReader reader = RowReader::ofQuery(
                *sides[side],
                getQueryForRecordComparisonOfTable(tables[side], sides[side], side == 0,
                                                   BatchWhereClause(range, primaryKeyFields(), sides[side])));
            spin(false);
            // A query that failed outright is reported as a comparison error; a read that breaks
            // off later is reported as a fetch error below.
            if (reader.isOver() && !reader.outcome().isComplete()) {
                failWithErrorInLevel(s, DBRecordsSyncErrorComparisonQuery,
                                     kComparisonFailed.arg(reader.outcome().error()));
                return;
            }
            const RowsOutcome read =
                ReadRows(reader, 100, RowForm::Arrays, [&rows, side](const QVariantList &batch) {
                    for (const QVariant &row : batch)
                        rows[side].append(row.toList());
                    return true;
                });
            // A side cut short would turn the other side's rows past the cut into inserts or deletes.
            if (!read.isComplete()) {
                failWithErrorInLevel(s, DBRecordsSyncErrorFetch,
                                     kRowsServerMessage.arg(read.error()) + notSynchronizedLine(tableName));
                return;
            }
        }
    }

    QList<QVariantList> inserts, updates, deletes;
    qsizetype i = 0, j = 0;
    const int32_t mode = s->mode();
    // A merge of two lists, which relies on both being ordered by column 0 in the way
    // QString::compare orders. Source keys 1, 2, 4 against target keys 2, 3, 4 give an insert of
    // 1, a delete of 3, and a digest comparison for 2 and 4.
    while (i < rows[0].size() && j < rows[1].size()) {
        checkPause();
        // Leaving here changes nothing, as no statement has been run yet.
        if (isStopRequested())
            return;
        // One per step, so a matching pair counts once: the keys 1, 2, 4 and 2, 3, 4 make four
        // steps.
        addProcessed(1);
        const int c = rows[0][i].value(0).toString().compare(rows[1][j].value(0).toString());
        if (c < 0) {
            if (mode & SyncModeInsert) {
                inserts.append(rows[0][i]);
                // Counts the change when it is planned, before its statement runs.
                addModified(1);
            }
            ++i;
        } else if (c > 0) {
            if (mode & SyncModeDelete) {
                deletes.append(rows[1][j]);
                addModified(1);
            }
            ++j;
        } else {
            // The last column is the one that tells whether two rows with the same key differ. The
            // source's row is kept, as it carries the values to be written.
            if ((mode & SyncModeModify) && rows[0][i].last().toString() != rows[1][j].last().toString()) {
                updates.append(rows[0][i]);
                addModified(1);
            }
            ++i;
            ++j;
        }
    }
    // The target list is used up, so the remaining source rows have no partner. With an empty
    // target, this loop takes every source row.
    for (; i < rows[0].size() && (mode & SyncModeInsert); ++i) {
        inserts.append(rows[0][i]);
        addProcessed(1);
        addModified(1);
    }
    // Likewise, target rows left after the last source row exist on the target alone.
    for (; j < rows[1].size() && (mode & SyncModeDelete); ++j) {
        deletes.append(rows[1][j]);
        addProcessed(1);
        addModified(1);
    }

    const RecordSyncFields fields{primaryKeyFields(), dataFields()};
    SQLConnectionBase *c = apply.get();
    // A statement the builders refuse stops the range like a failed one.
    auto run = [&](const QString &statement, const QString &error, bool isDelete) {
        checkPause();
        if (isStopRequested())
            return false;
        // A null statement is the builder's refusal, with the reason in error. It must be caught
        // before applyBatchStatement, which would write it to the script.
        if (statement.isNull()) {
            failWithErrorInLevel(s, DBRecordsSyncErrorApply,
                                 (isDelete ? kBatchDeleteFailed : kBatchUpdateFailed).arg(error));
            return false;
        }
        return applyBatchStatement(s, statement, c, isDelete, tableName);
    };
    QString error;
    if (singleRowInserts) {
        // run takes error by reference and reads it after the builder has filled it in, so the
        // order in which the arguments are evaluated does not matter.
        for (const QVariantList &row : inserts)
            if (!run(getQueryForRecordSync(row, table, fields, c, false, true, &error), error, false))
                return;
    } else {
        // The loop has no step of its own: the builder receives the address of next and has to
        // move it past the rows it put into the statement.
        for (qsizetype next = 0; next < inserts.size();)
            if (!run(getInsertQueryForRecordSyncInBatch(inserts, &next, table, fields, c, &error), error,
                     false))
                return;
    }
    // Updates go one row per statement, unlike the batched inserts and deletes.
    for (const QVariantList &row : updates)
        if (!run(getUpdateQueryForRecordSync(row, table, fields, c, &error), error, false))
            return;
    // As with the inserts, the builder moves next forward. These are target rows, and they are
    // flagged as deletes so that a failure gets the delete message.
    for (qsizetype next = 0; next < deletes.size();)
        if (!run(getDeleteQueryForRecordSyncInBatch(deletes, &next, table, fields, c, &error), error, true))
            return;
    // Reached when every statement went through; a range given up earlier adds nothing to these
    // totals.
    updateStatWithInsertCountUpdateCountDeleteCountEntityPath(
        uint64_t(inserts.size()), uint64_t(updates.size()), uint64_t(deletes.size()), tableName);
}
