/*
 * Steers the comparison of records between a source and a target database, level by level, and
 * gathers the differences to be applied. A parent synchronizer asks for its children one depth at
 * a time: the schema is depth 1 and a table depth 2; for the MySQL family, PostgreSQL and SQL
 * Server a branch of the table's rows follows at depth 3. Differences collect in the insert,
 * delete and change lists of a synchronizer and are handed on when it is dismissed, per branch or,
 * for Oracle and SQLite, per table. doMinusQuery finds the differing keys with one set query
 * instead. Stop and error states are tested along the way and decide whether a schema's changes
 * are committed and whether a table's result is kept.
 */
#include "transfer/sync/DBRecordsSyncDelegate.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/DBSocketAddress.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "transfer/sync/Branch.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/RecordSyncStatements.h"
#include "transfer/sync/RowData.h"
#include "transfer/sync/SyncIdent.h"

#include <limits>

namespace {

const QString kDeletedFrom = QStringLiteral("[Msg] [Dsy] %1 records deleted from %2\n");
const QString kUpdatedTo = QStringLiteral("[Msg] [Dsy] %1 records updated to %2\n");
const QString kInsertedTo = QStringLiteral("[Msg] [Dsy] %1 records inserted to %2\n");
const QString kServerMessage = QStringLiteral("[Err] [Dsy] %1\n");
const QString kTableNotSynchronized =
    QStringLiteral("[Err] [Dsy] Table %1 was not synchronized: its comparison could not be read whole\n");
const QString kFinished = QStringLiteral("[Msg] [Dsy] Finished - Successfully\n");
const QString kFinishedComparingNone =
    QStringLiteral("[Msg] [Dsy] Finished - no table was compared: the target has none of the source's "
                   "tables that the login can read\n");
const QString kFinishedIgnoring = QStringLiteral("[Msg] [Dsy] Finished - %1 of %2 tables ignored\n");
const QString kNotSynchronizable =
    QStringLiteral("[Msg] [Dsy] Table `%1' is not synchronizable since it does not have primary key\n");
// The first text names two tables and the second just one; IgnoredTables takes the second when
// both display names are equal.
const DBRecordsSyncDelegate::IgnoredTablesLine kNotSamePrimaryKey = {
    "[Msg] [Dsy] Tables %1 and %2 are ignored since they do not have the same primary key\n",
    "[Msg] [Dsy] Table %1 is ignored since its source and target do not have the same primary key\n"};
const QString kNotSameColumnCount =
    QStringLiteral("[Msg] [Dsy] warning: Tables %1 and %2 do not have same number of columns!\n");
const QString kNotSameColumns =
    QStringLiteral("[Msg] [Dsy] warning: Tables %1 and %2 do not have the same columns!\n");
const QString kScriptUnencodable = QStringLiteral(
    "[Err] [Dsy] A statement for %1 holds characters the script's encoding cannot hold; the script "
    "was not written further.\n");

// Takes its list by value, so sorting leaves the caller's column order alone. The sort is
// case-sensitive: "ID" and "id" count as different names.
QStringList SortedNames(QStringList names)
{
    names.sort();
    return names;
}

QStringList FieldNames(const QList<SQLDatasetField> &fields)
{
    QStringList names;
    for (const SQLDatasetField &f : fields)
        names.append(f.name());
    return names;
}

// True for servers whose tables are split into branches before rows are compared; this moves the
// row level from below depth 2 to below depth 3.
bool UsesFourLevels(int type)
{
    return IsMySQLFamily(type) || type == kServerTypePostgreSQL || type == kServerTypeSQLServer;
}

int ServerTypeOf(const SyncConnectionPtr &connection)
{
    return connection ? connection->serverType() : 0;
}

} // namespace

// The counters belong to the caller and must outlive their use here. Each may be null, which is
// why every increment is guarded; they are atomic so that another thread can read the progress
// during a run.
void DBRecordsSyncDelegate::setVariablePointerForProcessedTableCountProcessedRecordCountModifiedRecordCount(
    std::atomic<uint64_t> *processedTableCount, std::atomic<uint64_t> *processedRecordCount,
    std::atomic<uint64_t> *modifiedRecordCount)
{
    m_processedTableCount = processedTableCount;
    m_processedRecordCount = processedRecordCount;
    m_modifiedRecordCount = modifiedRecordCount;
}

// Zero means "not set" for both values. Limit 100 with offset 20 gives " LIMIT 100 OFFSET 20", and
// both zero give an empty clause. The leading space lets the clause be put straight after a
// statement.
void DBRecordsSyncDelegate::setComparingRecordsLimitOffset(uint64_t limit, uint64_t offset)
{
    QString clause("");
    if (limit && offset)
        clause = QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    else if (limit)
        clause = QStringLiteral(" LIMIT %1").arg(limit);
    else if (offset)
        clause = QStringLiteral(" LIMIT %1 OFFSET %2").arg(std::numeric_limits<uint64_t>::max()).arg(offset);
    setRecordsLimit(limit, clause);
}

// The last entity of a url is either a ready path or a plain name; a plain name becomes a path
// with one component. The type is tested exactly, since toString() on a path value would not give
// back its components.
NonFlattenPath DBRecordsSyncDelegate::tablePathOfUrl(const QVariant &url)
{
    const QVariant last = Synchronizer::lastEntityOfUrl(url);
    if (last.metaType() == QMetaType::fromType<NonFlattenPath>())
        return last.value<NonFlattenPath>();
    return NonFlattenPath(QStringList{last.toString()});
}

void DBRecordsSyncDelegate::addModified(uint64_t count)
{
    if (m_modifiedRecordCount)
        *m_modifiedRecordCount += count;
}

void DBRecordsSyncDelegate::addProcessed(uint64_t count)
{
    if (m_processedRecordCount)
        *m_processedRecordCount += count;
}

// Returns false once the script has been stopped, and true when there is no script output at all,
// so a caller can go on without one. The stop is permanent for this object and is logged at the
// moment it happens, not again for later statements.
bool DBRecordsSyncDelegate::writeScriptText(const QString &text, const SQLConnectionBase *encodingOf,
                                            const QString &table)
{
    if (m_scriptStopped || !hasSyncQueryOutput())
        return !m_scriptStopped;
    // A lossy script would differ from what ran: stop writing it instead.
    if (encodingOf) {
        // The text is encoded and decoded again; any character the encoding lacks comes back
        // changed and makes the comparison fail. Without a connection there is no encoding to
        // test, and the text is written as it is.
        const QByteArray bytes = encodingOf->cStringFromString(text);
        if (encodingOf->stringWithCString(bytes.constData(), uint64_t(bytes.size())) != text) {
            m_scriptStopped = true;
            appendLog(kScriptUnencodable.arg(OneLineName(table)));
            return false;
        }
    }
    writeSyncQuery(text, encodingOf);
    return true;
}

// Builds a main synchronizer that starts at the schema level, with its own connections made from
// the two configurations. It returns null when a configuration is absent or the encodings differ.
// The caller gets it with the database transaction already entered, so its dismissal at depth 1 is
// what leaves that transaction.
std::shared_ptr<DBSynchronizer> DBRecordsSyncDelegate::createNewDBSynchronizer(const QStringList &db1,
                                                                               SQLConnectionBase *config1,
                                                                               const QStringList &db2,
                                                                               SQLConnectionBase *config2)
{
    if (!config1 || !config2 || config1->encoding() != config2->encoding())
        return nullptr;
    auto s = std::make_shared<DBSynchronizer>();
    s->setAsMainSynchronizer();
    s->setMode(SyncModeModify);
    s->setDirection(mainSynchronizeDirection());
    const QStringList *paths[2] = {&db1, &db2};
    SQLConnectionBase *configs[2] = {config1, config2};
    for (int side = 0; side < 2; ++side) {
        // Two schemas of one Oracle login share one session, so that all changes are one transaction
        // and no statement waits for a lock the run holds itself.
        const bool shared = side == 1 && config2 == config1 && config1->serverType() == kServerTypeOracle;
        const SyncConnectionPtr connection =
            shared ? s->getResourceHandleAtIndex(0) : NewConnectionForServerType(configs[side]->serverType());
        s->setResourceHandleAtIndex(connection, side);
        // A url starts with its connection, followed by the path: component 1 is thus the first
        // name after the connection, which doMinusQuery relies on.
        QVariantList url{ConnectionEntity(connection)};
        for (const QString &component : *paths[side])
            url.append(component);
        side == 0 ? s->setUrl1(url) : s->setUrl2(url);
        // The shared session was configured and connected in the first pass; going on would
        // connect it a second time.
        if (shared)
            continue;
        auto *sql = dynamic_cast<SQLConnection *>(connection.get());
        if (auto *settings = dynamic_cast<SQLConnection *>(configs[side]); sql && settings) {
            CopyConnectionConfig(sql, settings);
        } else {
            connection->version = configs[side]->version;
            connection->setAddressNoCopy(
                configs[side]->address() ? configs[side]->address()->copyAsSocketAddress() : nullptr);
            connection->setEncoding(configs[side]->encoding());
        }
        // Oracle keeps the schema of its configuration. Elsewhere the last path component is the
        // default schema and the one before it the default database: {"shop", "public"} gives
        // schema "public" in database "shop", while {"shop"} sets the schema alone.
        if (configs[side]->serverType() == kServerTypeOracle) {
            connection->setDefaultSchema(configs[side]->getDefaultSchema());
        } else {
            connection->setDefaultSchema(paths[side]->value(paths[side]->size() - 1));
            if (sql && paths[side]->size() > 1)
                sql->setDefaultDatabase(paths[side]->at(paths[side]->size() - 2));
        }
        connection->setTimeoutValue(0);
        // The run commits when it leaves the schema and rolls back after a failure.
        connection->setAutoCommit(false);
        connection->connect();
    }
    // Depth 1 makes the entities of this synchronizer tables, as if a parent at depth 0 had
    // already chosen the schema.
    s->setDepthOfPath(1);
    s->setDelegate(this);
    dbSynchronizerWillEnterDatabaseTransaction(s.get(), true);
    return s;
}

QString DBRecordsSyncDelegate::tableDisplayName(const QVariant &url)
{
    return OneLineName(ConcatDatabaseTable(QString(), tablePathOfUrl(url), nullptr));
}

// Fills %1 and %2 with the names and %3 onwards with the details. With the name "a%2" and the
// pattern "Table %1 is", the result is "Table a%2 is", because inserted text is not scanned again.
// A placeholder without a value stays in the text.
QString DBRecordsSyncDelegate::IgnoredTables(const IgnoredTablesLine &line, const QString &name1,
                                             const QString &name2, const QStringList &details)
{
    // One pass, so that a name holding "%2" stays as it is.
    const QStringList values = QStringList{name1, name2} + details;
    const QString pattern = QString::fromUtf8(name1 == name2 ? line.one : line.pair);
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // digitValue() reads one digit, so nothing above %9 can be addressed; a percent sign at
        // the end gives -1 and is copied.
        const int n = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (pattern.at(i) == QLatin1Char('%') && n >= 1 && n <= values.size()) {
            text += values.at(n - 1);
            ++i;
        } else {
            text += pattern.at(i);
        }
    }
    return text;
}

QString DBRecordsSyncDelegate::notSynchronizedLine(const QString &table)
{
    return kTableNotSynchronized.arg(OneLineName(table));
}

// Writes no closing line after an error or a stop. Otherwise the reached count includes ignored
// tables: 10 reached with 3 ignored reads "3 of 10 tables ignored".
void DBRecordsSyncDelegate::noteRunEnded()
{
    if (errorNo() != 0 || isStopRequested())
        return;
    // A run that skipped tables did not make the target equal: its end says so.
    if (m_reachedTables == 0)
        appendLog(kFinishedComparingNone);
    else
        appendLog(m_ignoredTables == 0 ? kFinished
                                       : kFinishedIgnoring.arg(m_ignoredTables).arg(m_reachedTables));
}

// Produces the child for one entity of the parent, or an empty list when the entity is refused, is
// a row that was handled on the spot, or the run is stopping. The parent's depth decides what the
// entity is: a schema at 0, a table at 1, then a branch or a row.
QList<SynchronizerPtr>
DBRecordsSyncDelegate::synchronizerWillReturnSynchronizersToSyncModificationOfEntity(Synchronizer *parent,
                                                                                     const QVariant &entity)
{
    checkPause();
    auto *p = dynamic_cast<DBSynchronizer *>(parent);
    if (isStopRequested() || !p)
        return {};
    const int64_t depth = p->depthOfPath();
    QVariant source = entity, target = entity;
    // With a correspondence list, the entity is an index rather than a name. The list is flat,
    // source and target alternating: index 3 reads positions 6 and 7. This is how tables with
    // different names are paired.
    if (depth == 1 && !tablesCorrespondences().isEmpty()) {
        const qsizetype i = entity.toLongLong();
        source = tablesCorrespondences().value(2 * i);
        target = tablesCorrespondences().value(2 * i + 1);
    }
    const int type = ServerTypeOf(p->connectionFromUrl(p->url1()));
    const bool fourLevels = UsesFourLevels(type);
    // Below the deepest level the entity is a row present on both sides, so it is replaced at once
    // and no child is made. The row level starts at parent depth 3 with branches and at parent
    // depth 2 without them.
    if (depth > (fourLevels ? 2 : 1)) {
        const bool forward = p->direction() & SyncDirectionForward;
        synchronizerReplaceEntityFromUrlToUrl(p, entity, forward ? p->url1() : p->url2(),
                                              forward ? p->url2() : p->url1());
        return {};
    }
    auto child = std::make_shared<DBSynchronizer>();
    child->copyConfigOf(*p);
    child->setDepthOfPath(depth + 1);
    child->setDelegate(this);
    if (IsMySQLFamily(type))
        for (bool sourceServer : {true, false})
            child->setDisableForeignKeyCheckForSourceServer(p->disableForeignKeyCheck(sourceServer),
                                                            sourceServer);
    if (depth == 0) {
        child->setMode(SyncModeModify);
        // The transaction is entered before the child is returned, so that whatever the child
        // reads or changes lies inside it.
        if (dbSynchronizerShouldEnterDatabase(child.get(), source.toString())) {
            dbSynchronizerWillEnterDatabaseTransaction(child.get(), true);
            return {child};
        }
        child->setIgnored(true);
        return {};
    }
    // Schema children compare in modify mode just to be descended into; from the table down, the
    // mode and direction chosen for the run apply.
    child->setMode(mainSynchronizeMode());
    child->setDirection(mainSynchronizeDirection());
    if (depth == 1) {
        QVariantList url1 = p->url1().toList(), url2 = p->url2().toList();
        url1.append(source);
        url2.append(target);
        child->setUrl1(url1);
        child->setUrl2(url2);
        // Counted before the structure check, so that ignored tables are part of the total
        // noteRunEnded reports.
        ++m_reachedTables;
        const bool can = allowsLooseStructureCoherence()
                             ? dbSynchronizerPassLooseStructureCheckForTableAndTable(child.get(), url1, url2)
                             : dbSynchronizerCanSynchronizeTableWithTable(child.get(), url1, url2);
        if (!can) {
            ++m_ignoredTables;
            child->setIgnored(true);
            // A table that is passed over counts as processed too, or the progress would fall
            // short of the number of tables.
            if (m_processedTableCount)
                ++*m_processedTableCount;
            return {};
        }
        // A run started above the schema may cover several of them, so its results carry the whole
        // entity path. A run started at depth 1, as createNewDBSynchronizer does, is content with
        // the table's name.
        auto *main = dynamic_cast<DBSynchronizer *>(p->mainSynchronizer());
        if (main && main->depthOfPath() == 0)
            beginTableResult(main->entityPathFromUrl(url1), main->entityPathFromUrl(url2));
        else
            beginTableResult(tableDisplayName(url1), tableDisplayName(url2));
        return {child};
    }
    child->setBranch(BranchOfEntity(entity));
    return {child};
}

// Ends one table: Oracle and SQLite apply the rows collected for the whole table here, whereas
// branch servers have applied theirs at depth 3. The result must be appended after that step,
// since applying can still set an error, and a failed table leaves no result.
void DBRecordsSyncDelegate::tableFinished(DBSynchronizer *s)
{
    m_rangesTable = nullptr;
    if (!s->isIgnored()) {
        const int type = ServerTypeOf(s->connectionFromUrl(s->url1()));
        if (type == kServerTypeOracle || type == kServerTypeSQLite)
            doSynchronizeRecordsAction(s);
        if (errorNo() == 0 && !m_resultDict.isEmpty())
            syncResults().append(m_resultDict);
    }
    // Cleared even after an error or for an ignored table, so that no counts carry over to the
    // next one.
    m_resultDict.clear();
    if (m_processedTableCount)
        ++*m_processedTableCount;
}

// Commits each connected side under the query lock. When both sides are one Oracle session, the
// second is skipped, as one COMMIT already covers the changes of both schemas.
void DBRecordsSyncDelegate::commitAfterStop(DBSynchronizer *s)
{
    std::lock_guard<std::mutex> lock(queryExecLock());
    const SyncConnectionPtr sides[2] = {s->getResourceHandleAtIndex(0), s->getResourceHandleAtIndex(1)};
    for (int side = 0; side < 2; ++side)
        if (sides[side] && sides[side]->isConnected() && (side == 0 || sides[1] != sides[0]))
            sides[side]->queryString(QStringLiteral("COMMIT"));
}

// Does the closing work of each level. At depth 1 the commit for a user's stop has to come before
// the transaction is left; with an error set it is not sent at all.
void DBRecordsSyncDelegate::dbSynchronizerWillDismiss(Synchronizer *synchronizer)
{
    auto *s = dynamic_cast<DBSynchronizer *>(synchronizer);
    if (!s)
        return;
    switch (s->depthOfPath()) {
    case 1:
        // A stop asked for by the user keeps the rows applied before it.
        if (isStopRequested() && errorNo() == 0 && reallyDoSynchronization())
            commitAfterStop(s);
        dbSynchronizerWillLeaveDatabaseTransaction(s, true);
        break;
    case 2:
        tableFinished(s);
        break;
    case 3:
        _doSynchronizeRecordsActionInBatch(s);
        break;
    default:
        break;
    }
}

// Lets the server find the differing keys: both tables are compared in one statement that runs on
// the source's connection, and each key comes back with a number telling on which side its row
// differs. The keys are passed to the same synchronize calls the rest of the run uses.
void DBRecordsSyncDelegate::doMinusQuery(Synchronizer *synchronizer)
{
    checkPause();
    auto *s = dynamic_cast<DBSynchronizer *>(synchronizer);
    if (isStopRequested() || !s)
        return;
    const SyncConnectionPtr source = s->connectionFromUrl(s->url1());
    if (!source)
        return;
    SQLConnectionBase *c = source.get();
    const QVariantList url1 = s->url1().toList(), url2 = s->url2().toList();
    const QString table1 = tablePathOfUrl(url1).lastPathComponent();
    const QString table2 = tablePathOfUrl(url2).lastPathComponent();
    // The target of this SQLite case is not read directly: the statement compares with the table
    // named by tempTableName(), which must exist before the statement is built.
    const bool sqliteCopy = c->serverType() == kServerTypeSQLite && !sameVersion();
    setFullTableNameWithIndex(
        QStringLiteral("%1.%2").arg(FormatIdent(url1.value(1).toString(), c), FormatIdent(table1, c)), 0);
    if (sqliteCopy) {
        if (!createTempTableForComparison(s))
            return;
        setFullTableNameWithIndex(FormatIdent(tempTableName(), c), 1);
    } else if (url2.size() < 4) {
        // Fewer than four url parts mean connection, schema and table. With four, part 1 is a
        // database link: connection, "lnk", "hr", "emp" is named as hr.emp@lnk, with each part
        // quoted by FormatIdent.
        setFullTableNameWithIndex(
            QStringLiteral("%1.%2").arg(FormatIdent(url2.value(1).toString(), c), FormatIdent(table2, c)), 1);
    } else {
        setFullTableNameWithIndex(QStringLiteral("%1.%2@%3")
                                      .arg(FormatIdent(url2.value(2).toString(), c), FormatIdent(table2, c),
                                           FormatIdent(url2.value(1).toString(), c)),
                                  1);
    }
    // Set operators match columns by position, so keys followed by updatable columns must come in
    // the same order on both sides. The outer query uses the source's key names, because a
    // compound takes its column names from its first SELECT.
    QString keys, sourceColumns, targetColumns;
    for (const QString &key : getAllPriKeyFieldsFromFieldDefsWithIndex(0)) {
        keys += FormatIdent(key, c) + QStringLiteral(", ");
        sourceColumns += QStringLiteral("SOURCE.") + FormatIdent(key, c) + QStringLiteral(", ");
    }
    for (const QString &column : getAllUpdatableFieldsFromFieldDefsWithIndex(0))
        sourceColumns += QStringLiteral("SOURCE.") + FormatIdent(column, c) + QStringLiteral(", ");
    for (const QString &name :
         getAllPriKeyFieldsFromFieldDefsWithIndex(1) + getAllUpdatableFieldsFromFieldDefsWithIndex(1))
        targetColumns += QStringLiteral("TARGET.") + FormatIdent(name, c) + QStringLiteral(", ");
    const QString op =
        c->serverType() == kServerTypeOracle ? QStringLiteral("MINUS") : QStringLiteral("EXCEPT");
    const QString side0 = getFullTableNameWithIndex(0), side1 = getFullTableNameWithIndex(1);
    // Rows flagged 1 are those the source has and the target lacks in that form; rows flagged 2
    // are the reverse. Identical rows drop out of both halves, and two NULLs count as equal here.
    // The operators run left to right, yet the last one cannot remove rows of the first half,
    // since those carry another flag. Summed per key: 1 is source only, 2 is target only, and 3 is
    // a key on both sides with different values.
    const QString statement =
        QStringLiteral("SELECT ") + keys + QStringLiteral("SUM(KORVANE_FLAG) FROM ( SELECT ") +
        sourceColumns + QStringLiteral("1 AS KORVANE_FLAG FROM ") + side0 + QStringLiteral(" SOURCE ") + op +
        QStringLiteral(" SELECT ") + targetColumns + QStringLiteral("1 AS KORVANE_FLAG FROM ") + side1 +
        QStringLiteral(" TARGET UNION SELECT ") + targetColumns + QStringLiteral("2 AS KORVANE_FLAG FROM ") +
        side1 + QStringLiteral(" TARGET ") + op + QStringLiteral(" SELECT ") + sourceColumns +
        QStringLiteral("2 AS KORVANE_FLAG FROM ") + side0 + QStringLiteral(" SOURCE ) GROUP BY ") +
        keys.chopped(2);

    std::optional<RowReader> reader;
    {
        // The lock covers the start of the query; the rows are read after it has been released.
        std::lock_guard<std::mutex> lock(queryExecLock());
        reader.emplace(RowReader::ofQuery(*c, statement));
    }
    // The query ended without a complete outcome before any row was read, so no keys have been
    // collected and there is nothing to discard.
    if (reader->isOver() && !reader->outcome().isComplete()) {
        failWithError(DBRecordsSyncErrorMinusQuery, kServerMessage.arg(reader->outcome().error()));
        return;
    }
    if (c->serverType() == kServerTypeSQLite)
        reader->result()->setAbsentOfBinaryData(true);
    // As the walk does: with both directions, a row of one side is copied back where it is not deleted.
    const int32_t mode = s->mode();
    const bool both = s->direction() & SyncDirectionBoth;
    // Example with both directions: insert mode alone copies rows missing on either side to the
    // other; delete mode alone removes such rows from the side that has them; with both modes the
    // target follows the source, because the test for deletion comes before the one for copying
    // back.
    const bool insertBack = both && (mode & SyncModeInsert);
    const bool deleteBack = both && (mode & SyncModeDelete) && !insertBack;
    for (QVariantList keyValues; reader->next(&keyValues);) {
        checkPause();
        if (isStopRequested()) {
            reader->stop();
            break;
        }
        if (keyValues.isEmpty())
            continue;
        // Takes the sum off the end, leaving exactly the key values that the calls below expect.
        const qlonglong sum = keyValues.takeLast().toLongLong();
        if (sum == 1 && (mode & SyncModeInsert))
            s->synchronizeForInsert(keyValues, true);
        else if (sum == 1 && deleteBack)
            s->synchronizeForDelete(keyValues, false);
        else if (sum == 2 && (mode & SyncModeDelete))
            s->synchronizeForDelete(keyValues, true);
        else if (sum == 2 && insertBack)
            s->synchronizeForInsert(keyValues, false);
        else if (sum == 3 && (mode & SyncModeModify))
            s->synchronizeForModification(keyValues);
    }
    if (reader->outcome().isCut()) {
        // The keys past the cut are unknown: the keys before it are not applied either, and what
        // earlier tables applied is rolled back with the level.
        s->insertInfo().clear();
        s->deleteInfo().clear();
        s->changeInfo().clear();
        failWithErrorInLevel(s, DBRecordsSyncErrorMinusQuery,
                             kServerMessage.arg(reader->outcome().error()) +
                                 notSynchronizedLine(tableDisplayName(s->url2())));
        return;
    }
    // Puts the real target's name back in place of the temporary table's, so that later users of
    // index 1 address the target.
    if (sqliteCopy)
        setFullTableNameWithIndex(
            QStringLiteral("%1.%2").arg(FormatIdent(url2.value(1).toString(), c), FormatIdent(table2, c)), 1);
}

// Nothing is executed here; the entity is queued. The lists are divided by the side that holds the
// row, not by the operation: a row copied from the source goes to insertInfo, and one copied back
// from the target to deleteInfo.
bool DBRecordsSyncDelegate::synchronizerCopyEntityFromUrlToUrl(Synchronizer *synchronizer,
                                                               const QVariant &entity,
                                                               const QVariant &fromUrl, const QVariant &)
{
    if (auto *s = dynamic_cast<DBSynchronizer *>(synchronizer))
        (fromUrl == s->url1() ? s->insertInfo() : s->deleteInfo()).append(entity);
    return true;
}

// Follows the same division as the copy: a row to be removed from the target is in deleteInfo, one
// to be removed from the source in insertInfo. The list alone therefore does not tell an insert
// from a delete on the other side.
bool DBRecordsSyncDelegate::synchronizerRemoveEntityAtUrl(Synchronizer *synchronizer, const QVariant &entity,
                                                          const QVariant &atUrl)
{
    if (auto *s = dynamic_cast<DBSynchronizer *>(synchronizer))
        (atUrl == s->url2() ? s->deleteInfo() : s->insertInfo()).append(entity);
    return true;
}

// Orders entities so that the two sides can be matched. Rows compare by key alone. Two branches
// are always a match, which leaves it to equalsEntityWithConnection to decide whether their
// contents differ.
int DBRecordsSyncDelegate::compareIdOfEntity(const QVariant &first, const QVariant &second)
{
    const RowDataPtr a = RowDataOfEntity(first), b = RowDataOfEntity(second);
    if (a && b)
        return CompareRowDataKeys(*a, *b);
    if (BranchOfEntity(first) && BranchOfEntity(second))
        return 0;
    return CompareSyncValues(first, second);
}

// Decides whether matched entities have equal content: rows by digest, branches by a comparison
// with the other side's url. A stop answers false without querying; the method that makes the
// children tests the stop as well and then returns none.
bool DBRecordsSyncDelegate::equalsEntityWithConnection(const QVariant &first, const QVariant &second,
                                                       SQLConnectionBase *)
{
    if (isStopRequested())
        return false;
    const RowDataPtr a = RowDataOfEntity(first), b = RowDataOfEntity(second);
    if (a && b)
        return RowDataDigestsEqual(*a, *b);
    const BranchPtr branch = BranchOfEntity(first), other = BranchOfEntity(second);
    if (branch && other)
        return compareBranchWithTargetUrl(*branch, other->url());
    return false;
}

// Compares rows alone; anything else, a pair of branches included, counts as different.
bool DBRecordsSyncDelegate::equalsEntityInConnectionWithInConnection(const QVariant &first,
                                                                     SQLConnectionBase *,
                                                                     const QVariant &second,
                                                                     SQLConnectionBase *)
{
    const RowDataPtr a = RowDataOfEntity(first), b = RowDataOfEntity(second);
    return a && b && RowDataDigestsEqual(*a, *b);
}

// Passes a string through unchanged and turns every other type into an invalid QVariant, so a
// value of unexpected type is not taken for a digest.
QVariant DBRecordsSyncDelegate::processMD5(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value : QVariant();
}

// Insists on the same key columns but merely warns about other columns. Key order is irrelevant:
// (a, b) matches (b, a). A key lookup without a value is treated as no key, so such a source table
// is refused rather than compared without a way to match its rows.
bool DBRecordsSyncDelegate::dbSynchronizerPassLooseStructureCheckForTableAndTable(DBSynchronizer *s,
                                                                                  const QVariant &url1,
                                                                                  const QVariant &url2)
{
    const SyncConnectionPtr c1 = s->connectionFromUrl(url1), c2 = s->connectionFromUrl(url2);
    const NonFlattenPath t1 = tablePathOfUrl(url1), t2 = tablePathOfUrl(url2);
    const QStringList keys1 = getAllPriKeyFieldsForEntity(t1, c1.get(), false, true).value_or(QStringList());
    const QStringList keys2 = getAllPriKeyFieldsForEntity(t2, c2.get(), false, false).value_or(QStringList());
    const QString name1 = tableDisplayName(url1), name2 = tableDisplayName(url2);
    if (keys1.isEmpty()) {
        appendLog(kNotSynchronizable.arg(name1));
        return false;
    }
    if (SortedNames(keys1) != SortedNames(keys2)) {
        appendLog(IgnoredTables(kNotSamePrimaryKey, name1, name2));
        return false;
    }
    const QStringList columns1 = FieldNames(getAllFieldsForEntity(t1, c1.get()));
    const QStringList columns2 = FieldNames(getAllFieldsForEntity(t2, c2.get()));
    // At most one of the two warnings is written: differing names are looked at when the counts
    // agree.
    if (columns1.size() != columns2.size())
        appendLog(kNotSameColumnCount.arg(name1, name2));
    else if (SortedNames(columns1) != SortedNames(columns2))
        appendLog(kNotSameColumns.arg(name1, name2));
    return true;
}

// Lists the columns of a table, or nothing when the connection is not an SQLConnection or the
// server gives no result.
QList<SQLDatasetField> DBRecordsSyncDelegate::getAllFieldsForEntity(const NonFlattenPath &table,
                                                                    SQLConnectionBase *connection)
{
    auto *sql = dynamic_cast<SQLConnection *>(connection);
    if (!sql)
        return {};
    std::lock_guard<std::mutex> lock(queryExecLock());
    // Without this, an error left by an earlier statement would be logged as if this listing had
    // caused it. Clearing, listing and reading the message stay under one lock, so that no other
    // query comes between them.
    sql->_clearErrorBuffer();
    std::unique_ptr<SQLResult> result = sql->listFieldsForTable(table);
    const QString message = sql->getLastErrorMessage();
    // The lock is still held here and a std::mutex is not recursive, so appendLog must not take
    // queryExecLock.
    if (!message.isEmpty())
        appendLog(kServerMessage.arg(message));
    return result ? result->fetchFields() : QList<SQLDatasetField>();
}

// Starts the counts at zero, so a table without differences still yields a full entry. The key
// names must match those used when the counts are added up.
void DBRecordsSyncDelegate::beginTableResult(const QString &table1, const QString &table2)
{
    m_resultDict = {{"table1", table1},
                    {"table2", table2},
                    {"insert", qulonglong(0)},
                    {"update", qulonglong(0)},
                    {"delete", qulonglong(0)}};
}

// Adds to the current table's counts and may run several times per table, for instance once per
// batch: updates of 200 and then 50 leave 250. The counts also grow when changes are not really
// carried out, but the change log is then left alone.
void DBRecordsSyncDelegate::updateStatWithInsertCountUpdateCountDeleteCountEntityPath(
    uint64_t inserted, uint64_t updated, uint64_t deleted, const QString &entityPath)
{
    const std::pair<const char *, uint64_t> counts[] = {
        {"insert", inserted}, {"update", updated}, {"delete", deleted}};
    for (const auto &[key, count] : counts)
        if (count)
            m_resultDict[key] = m_resultDict.value(key).toULongLong() + count;
    if (!reallyDoSynchronization())
        return;
    const QString table = OneLineName(entityPath);
    // The table name is inserted last, so a percent sign followed by a digit in it is not mistaken
    // for a placeholder. Counts of zero write no line.
    if (deleted)
        appendChangeLog(kDeletedFrom.arg(deleted).arg(table));
    if (updated)
        appendChangeLog(kUpdatedTo.arg(updated).arg(table));
    if (inserted)
        appendChangeLog(kInsertedTo.arg(inserted).arg(table));
}
