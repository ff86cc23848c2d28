#pragma once

// The delegate of record synchronisation: it decides how deep the walk goes for each server type,
// checks that two tables can be compared, files the rows and keys a walk finds, compares key ranges by
// row count and digests, applies or scripts the differences and keeps per-table counts in the table's
// result dictionary ("table1", "table2", "insert", "update", "delete").
//
// The dialect's SQL (key text, digest input, range and comparison queries, column readers) comes from
// hook operations that answer neutrally here; a server's subclass overrides them.

#include "access/SQLDatasetField.h"
#include "transfer/sync/DBSynchronizerDelegate.h"

#include <QStringList>
#include <QVariantMap>
#include <optional>

class NonFlattenPath;
class SQLConnection;

// Error numbers of record synchronisation.
enum DBRecordsSyncError : int64_t {
    DBRecordsSyncErrorComparisonQuery = 1,
    DBRecordsSyncErrorFetch = 2,
    DBRecordsSyncErrorApply = 5,
    DBRecordsSyncErrorRowTransfer = 20,
    DBRecordsSyncErrorRowCount = 24,
    DBRecordsSyncErrorInsertSelect = 26,
    DBRecordsSyncErrorUpdate = 27,
    DBRecordsSyncErrorMinusQuery = 101,
    DBRecordsSyncErrorFieldInfo = 102,
};

// The key conditions of one statement end after the group that makes them longer than this.
inline constexpr qsizetype kRecordSyncConditionChunk = 0x20000;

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

    // The main synchronizer over private copies of the two connections (opened here), at the schema or
    // database level of the two paths; none when the connections' encodings differ.
    std::shared_ptr<DBSynchronizer> createNewDBSynchronizer(const QStringList &db1,
                                                            SQLConnectionBase *config1,
                                                            const QStringList &db2,
                                                            SQLConnectionBase *config2);

    // Ends the log of a run that nothing failed or stopped with its done line, which says how many
    // table pairs were ignored when any was, or that none was compared.
    void noteRunEnded();
    // Table pairs the run reached, and those of them it ignored (their structures did not allow it).
    uint64_t reachedTables() const { return m_reachedTables; }
    uint64_t ignoredTables() const { return m_ignoredTables; }

    // The walk's callbacks.
    QList<SynchronizerPtr>
    synchronizerWillReturnSynchronizersToSyncModificationOfEntity(Synchronizer *parent,
                                                                  const QVariant &entity) override;
    void dbSynchronizerWillDismiss(Synchronizer *synchronizer) override;
    void doMinusQuery(Synchronizer *synchronizer) override;
    // An entity copied from the synchronizer's first URL is to be inserted, else to be deleted; one
    // removed at its second URL is to be deleted, else to be inserted.
    bool synchronizerCopyEntityFromUrlToUrl(Synchronizer *synchronizer, const QVariant &entity,
                                            const QVariant &fromUrl, const QVariant &toUrl) override;
    bool synchronizerRemoveEntityAtUrl(Synchronizer *synchronizer, const QVariant &entity,
                                       const QVariant &atUrl) override;
    // Rows by their key text (RowData order), ranges all the same, anything else by its value.
    int compareIdOfEntity(const QVariant &first, const QVariant &second) override;
    // Rows by their digests, ranges by compareBranch; never equal after a stop request.
    bool equalsEntityWithConnection(const QVariant &first, const QVariant &second,
                                    SQLConnectionBase *connection) override;
    bool equalsEntityInConnectionWithInConnection(const QVariant &first, SQLConnectionBase *,
                                                  const QVariant &second, SQLConnectionBase *);
    // The value itself when it is a text, otherwise none.
    static QVariant processMD5(const QVariant &value);

    // Tables compared by key names alone (the loose check): YES unless the keys differ.
    bool dbSynchronizerPassLooseStructureCheckForTableAndTable(DBSynchronizer *s, const QVariant &url1,
                                                               const QVariant &url2);
    // The table's columns as the connection lists them.
    QList<SQLDatasetField> getAllFieldsForEntity(const NonFlattenPath &table, SQLConnectionBase *connection);
    // The table's rows as RowData records in key order, or none.
    std::unique_ptr<SyncEntityEnumerator> getTableEntitiesEnum(DBSynchronizer *s, const QVariant &url,
                                                               SQLConnectionBase *connection);
    // The key ranges of the table at the source URL; an empty enumerator for the other URL.
    std::unique_ptr<SyncEntityEnumerator> _getTableEntitiesEnum(DBSynchronizer *s, const QVariant &url,
                                                                SQLConnectionBase *connection);
    // YES when the range holds the same rows on both sides (or a failure was recorded).
    bool compareBranchWithTargetUrl(const Branch &branch, const QVariant &targetUrl);
    // Compares a key range's rows and applies the differences (a range-level synchronizer).
    void _doSynchronizeRecordsActionInBatch(DBSynchronizer *s);

    // The result dictionary of the table being synchronised.
    void beginTableResult(const QString &table1, const QString &table2);
    QVariantMap resultDict() const { return m_resultDict; }
    // Adds the counts to the table's result and, when changes are applied, logs them.
    void updateStatWithInsertCountUpdateCountDeleteCountEntityPath(uint64_t inserted, uint64_t updated,
                                                                   uint64_t deleted,
                                                                   const QString &entityPath);

    // Writes a statement text to the script in the connection's encoding; false (with the failure
    // logged) when the encoding cannot hold it, after which nothing more is written to the script.
    bool writeScriptText(const QString &text, const SQLConnectionBase *encodingOf, const QString &table);
    bool scriptWritingStopped() const { return m_scriptStopped; }

    // Per-dialect hooks, neutral here.
    virtual std::optional<QStringList> getAllPriKeyFieldsForEntity(const NonFlattenPath &,
                                                                   SQLConnectionBase *,
                                                                   bool /*asDatasetField*/,
                                                                   bool /*setupFieldArrays*/)
    {
        return std::nullopt;
    }
    virtual QVariant formatInfoForConnection(SQLConnectionBase *, Synchronizer *) { return {}; }
    virtual QString getConcatAllFieldsSQLForEntity(const NonFlattenPath &, SQLConnectionBase *,
                                                   SQLConnectionBase *, const QVariant &, const QString &)
    {
        return {};
    }
    virtual QString getFieldLengthsChecksumSQLForEntity(const NonFlattenPath &, SQLConnectionBase *,
                                                        SQLConnectionBase *, const QVariant &)
    {
        return {};
    }
    virtual uint64_t getRowCount(const NonFlattenPath &, SQLConnectionBase *) { return 0; }
    virtual bool dbSynchronizerCanSynchronizeTableWithTable(DBSynchronizer *, const QVariant &,
                                                            const QVariant &)
    {
        return false;
    }
    virtual void doSynchronizeRecordsAction(DBSynchronizer *) {}
    virtual QString getFullTableNameWithIndex(int) const { return {}; }
    virtual void setFullTableNameWithIndex(const QString &, int) {}
    virtual QStringList getAllPriKeyFieldsFromFieldDefsWithIndex(int) const { return {}; }
    virtual QStringList getAllUpdatableFieldsFromFieldDefsWithIndex(int) const { return {}; }
    virtual QString getConcatAllKeys(const QString &, SQLConnectionBase *) { return QString(""); }
    // The key values of the row that ends the next range after the bound (empty for the start), or
    // none when no range follows.
    virtual QString getQueryForTableEntitiesEnumOfTable(const NonFlattenPath &, const QString &,
                                                        const QVariantList &, SQLConnectionBase *)
    {
        return {};
    }
    // One digest per row in its first column.
    virtual QString getQueryForBranchComparisonOfTable(const NonFlattenPath &, SQLConnectionBase *,
                                                       const QString &)
    {
        return {};
    }
    // In key order: key text, key values, data values (when asked for) and digest.
    virtual QString getQueryForRecordComparisonOfTable(const NonFlattenPath &, SQLConnectionBase *, bool,
                                                       const QString &)
    {
        return {};
    }

    // Why a table pair is left out, said of both tables (%1 and %2), or of the one name when source and
    // target share it; %3 onwards are the details.
    struct IgnoredTablesLine
    {
        const char *pair;
        const char *one;
    };
    static QString IgnoredTables(const IgnoredTablesLine &line, const QString &name1, const QString &name2,
                                 const QStringList &details = {});

protected:
    // The table path at the end of a URL: a name path as it is, a plain name as a one-component path.
    static NonFlattenPath tablePathOfUrl(const QVariant &url);
    void addModified(uint64_t count);
    void addProcessed(uint64_t count);
    // The table's name in messages and results: its components joined by ".", unquoted, on one line.
    static QString tableDisplayName(const QVariant &url);
    // The line that names a table whose comparison was cut and to which nothing was applied.
    static QString notSynchronizedLine(const QString &table);

private:
    void tableFinished(DBSynchronizer *s);
    void commitAfterStop(DBSynchronizer *s);
    // Runs a statement of the batch action: written, applied; false after a failure.
    bool applyBatchStatement(DBSynchronizer *s, const QString &statement, SQLConnectionBase *apply,
                             bool isDelete, const QString &table);

    QVariantMap m_resultDict;
    QList<SQLDatasetField> m_allFields, m_primaryKeyFields, m_dataFields;
    // The counters a progress display reads; none until they are set.
    std::atomic<uint64_t> *m_processedTableCount = nullptr;
    std::atomic<uint64_t> *m_processedRecordCount = nullptr;
    std::atomic<uint64_t> *m_modifiedRecordCount = nullptr;
    bool m_scriptStopped = false;
    uint64_t m_reachedTables = 0;
    uint64_t m_ignoredTables = 0;
    // The table whose key ranges are being compared: a failed range comparison rolls its level back.
    DBSynchronizer *m_rangesTable = nullptr;
};
