#include "transfer/sync/DBRecordsSyncDelegate.h"

#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/RowData.h"

#include <limits>

namespace {

const QString kDeletedFrom = QStringLiteral("[Msg] [Dsy] %1 records deleted from %2\n");
const QString kUpdatedTo = QStringLiteral("[Msg] [Dsy] %1 records updated to %2\n");
const QString kInsertedTo = QStringLiteral("[Msg] [Dsy] %1 records inserted to %2\n");

} // namespace

void DBRecordsSyncDelegate::setVariablePointerForProcessedTableCountProcessedRecordCountModifiedRecordCount(
    std::atomic<uint64_t> *processedTableCount, std::atomic<uint64_t> *processedRecordCount,
    std::atomic<uint64_t> *modifiedRecordCount)
{
    m_processedTableCount = processedTableCount;
    m_processedRecordCount = processedRecordCount;
    m_modifiedRecordCount = modifiedRecordCount;
}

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

bool DBRecordsSyncDelegate::synchronizerCopyEntityFromUrlToUrl(Synchronizer *synchronizer,
                                                               const QVariant &entity,
                                                               const QVariant &fromUrl, const QVariant &)
{
    if (auto *s = dynamic_cast<DBSynchronizer *>(synchronizer))
        (fromUrl == s->url1() ? s->insertInfo() : s->deleteInfo()).append(entity);
    return true;
}

bool DBRecordsSyncDelegate::synchronizerRemoveEntityAtUrl(Synchronizer *synchronizer, const QVariant &entity,
                                                          const QVariant &atUrl)
{
    if (auto *s = dynamic_cast<DBSynchronizer *>(synchronizer))
        (atUrl == s->url2() ? s->deleteInfo() : s->insertInfo()).append(entity);
    return true;
}

int DBRecordsSyncDelegate::compareIdOfEntity(const QVariant &first, const QVariant &second)
{
    const RowDataPtr a = RowDataOfEntity(first), b = RowDataOfEntity(second);
    if (a && b)
        return CompareRowDataKeys(*a, *b);
    if (BranchOfEntity(first) && BranchOfEntity(second))
        return 0;
    return CompareSyncValues(first, second);
}

bool DBRecordsSyncDelegate::equalsEntityWithConnection(const QVariant &first, const QVariant &second,
                                                       SQLConnectionBase *)
{
    if (isStopRequested())
        return false;
    const RowDataPtr a = RowDataOfEntity(first), b = RowDataOfEntity(second);
    return a && b && RowDataDigestsEqual(*a, *b);
}

bool DBRecordsSyncDelegate::equalsEntityInConnectionWithInConnection(const QVariant &first,
                                                                     SQLConnectionBase *,
                                                                     const QVariant &second,
                                                                     SQLConnectionBase *)
{
    const RowDataPtr a = RowDataOfEntity(first), b = RowDataOfEntity(second);
    return a && b && RowDataDigestsEqual(*a, *b);
}

QVariant DBRecordsSyncDelegate::processMD5(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value : QVariant();
}

void DBRecordsSyncDelegate::beginTableResult(const QString &table1, const QString &table2)
{
    m_resultDict = {{"table1", table1},
                    {"table2", table2},
                    {"insert", qulonglong(0)},
                    {"update", qulonglong(0)},
                    {"delete", qulonglong(0)}};
}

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
    if (deleted)
        appendLog(kDeletedFrom.arg(deleted).arg(entityPath));
    if (updated)
        appendLog(kUpdatedTo.arg(updated).arg(entityPath));
    if (inserted)
        appendLog(kInsertedTo.arg(inserted).arg(entityPath));
}
