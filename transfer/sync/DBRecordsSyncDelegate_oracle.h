#pragma once

// Record synchronisation between Oracle schemas: both tables' columns read from the data dictionary, one
// MINUS query per pair finds the keys to insert, delete and update, and a few set-based statements
// (DELETE by key lists, INSERT ... SELECT, a correlated UPDATE) read the rows straight from the other
// table. Every statement runs on a connection that sees both tables: the same database, or a target
// reached through a database link of the source ([connection, link, schema, table] URLs).

#include "model/TAdmFieldDef.h"
#include "transfer/sync/DBRecordsSyncDelegate.h"

class DBRecordsSyncDelegate_oracle : public DBRecordsSyncDelegate
{
public:
    QList<TAdmFieldDefPtr> getFieldDefsWithIndex(int index) const { return m_fieldDefs[index]; }
    void setFieldDefsWithIndex(const QList<TAdmFieldDefPtr> &defs, int index) { m_fieldDefs[index] = defs; }
    QString getFullTableNameWithIndex(int index) const override { return m_fullTableName[index]; }
    void setFullTableNameWithIndex(const QString &name, int index) override { m_fullTableName[index] = name; }

    // The key columns of a side in column order.
    QList<TAdmFieldDefPtr> getAllPriKeyFieldDefsFromFieldDefsWithIndex(int index) const;
    QStringList getAllPriKeyFieldsFromFieldDefsWithIndex(int index) const override;
    // The non-key columns whose values a statement can copy: no LOB, LONG, BFILE or object columns.
    QStringList getAllUpdatableFieldsFromFieldDefsWithIndex(int index) const override;

    // The key columns of [schema, table] or [link, schema, table]: names, or column positions as text.
    std::optional<QStringList> getAllPriKeyFieldsForEntity(const NonFlattenPath &table, SQLConnectionBase *c,
                                                           bool asDatasetField,
                                                           bool setupFieldArrays) override;
    uint64_t getRowCount(const NonFlattenPath &table, SQLConnectionBase *c) override;
    // The table's columns with their key flags; an empty link name for a local table. A failed or cut
    // read answers no columns and its error (never empty) in *error.
    QList<TAdmFieldDefPtr> GetFieldInfoWithDBLink(const QString &link, const QString &schema,
                                                  const QString &table, SQLConnectionBase *c, QString *error);
    bool dbSynchronizerCanSynchronizeTableWithTable(DBSynchronizer *s, const QVariant &url1,
                                                    const QVariant &url2) override;
    std::unique_ptr<SyncEntityEnumerator>
    synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *s, const QVariant &url,
                                                int64_t *count) override;
    void doSynchronizeRecordsAction(DBSynchronizer *s) override;

    // The SQL literal of a key value: typed forms for dates, timestamps and intervals.
    static QString getFieldValueStringWithNecessaryFormatting(const QVariant &value,
                                                              const TAdmFieldDef &field,
                                                              const SQLConnectionBase *c);

private:
    // One step of applying the recorded keys (1 to 5); false after a stop.
    bool runStep(DBSynchronizer *s, int step, const QVariantList &keys, uint64_t *total);

    QList<TAdmFieldDefPtr> m_fieldDefs[2];
    QString m_fullTableName[2] = {QString(""), QString("")};
};
