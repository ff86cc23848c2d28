#pragma once

// The delegate of record synchronisation: it files the rows and keys a walk finds, orders rows by their
// key text, compares them by digest, and keeps per-table counts in the table's result dictionary
// ("table1", "table2", "insert", "update", "delete").

#include "access/SQLDatasetField.h"
#include "transfer/sync/DBSynchronizerDelegate.h"

#include <QVariantMap>

class DBRecordsSyncDelegate : public DBSynchronizerDelegate
{
public:
    QString nameOfSynchronizer() const override { return QStringLiteral("DataSync"); }
    void setVariablePointerForProcessedTableCountProcessedRecordCountModifiedRecordCount(
        std::atomic<uint64_t> *processedTableCount, std::atomic<uint64_t> *processedRecordCount,
        std::atomic<uint64_t> *modifiedRecordCount) override;

    QList<SQLDatasetField> allFields() const { return m_allFields; }
    void setAllFields(const QList<SQLDatasetField> &fields) { m_allFields = fields; }
    QList<SQLDatasetField> primaryKeyFields() const { return m_primaryKeyFields; }
    void setPrimaryKeyFields(const QList<SQLDatasetField> &fields) { m_primaryKeyFields = fields; }
    QList<SQLDatasetField> dataFields() const { return m_dataFields; }
    void setDataFields(const QList<SQLDatasetField> &fields) { m_dataFields = fields; }

    // The record-limit suffix of the comparison queries.
    void setComparingRecordsLimitOffset(uint64_t limit, uint64_t offset);

    // An entity copied from the synchronizer's first URL is to be inserted, else to be deleted; one
    // removed at its second URL is to be deleted, else to be inserted.
    bool synchronizerCopyEntityFromUrlToUrl(Synchronizer *synchronizer, const QVariant &entity,
                                            const QVariant &fromUrl, const QVariant &toUrl) override;
    bool synchronizerRemoveEntityAtUrl(Synchronizer *synchronizer, const QVariant &entity,
                                       const QVariant &atUrl) override;
    // Rows by their key text (RowData order), ranges all the same, anything else by its value.
    int compareIdOfEntity(const QVariant &first, const QVariant &second) override;
    // Rows by their digests; never equal after a stop request.
    bool equalsEntityWithConnection(const QVariant &first, const QVariant &second,
                                    SQLConnectionBase *connection) override;
    bool equalsEntityInConnectionWithInConnection(const QVariant &first, SQLConnectionBase *,
                                                  const QVariant &second, SQLConnectionBase *);
    // The value itself when it is a text, otherwise none.
    static QVariant processMD5(const QVariant &value);

    // The result dictionary of the table being synchronised.
    void beginTableResult(const QString &table1, const QString &table2);
    QVariantMap resultDict() const { return m_resultDict; }
    // Adds the counts to the table's result and, when changes are applied, logs them.
    void updateStatWithInsertCountUpdateCountDeleteCountEntityPath(uint64_t inserted, uint64_t updated,
                                                                   uint64_t deleted,
                                                                   const QString &entityPath);

private:
    QVariantMap m_resultDict;
    QList<SQLDatasetField> m_allFields, m_primaryKeyFields, m_dataFields;
    // The counters a progress display reads; none until they are set.
    std::atomic<uint64_t> *m_processedTableCount = nullptr;
    std::atomic<uint64_t> *m_processedRecordCount = nullptr;
    std::atomic<uint64_t> *m_modifiedRecordCount = nullptr;
};
