#pragma once

// The statements of an Oracle structure script: a source-only table's CREATE script with its
// foreign keys last, a changed table's table-level ALTERs or its DROP and CREATE on a type change,
// and the DROP, CREATE or changing statements of routines, triggers, sequences and indexes; and the
// one-line definition text of a schema object that the comparison view shows for either side.

#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

class TAdmSchema;

class StructureSyncSQLGenerator_oracle : public StructureSyncSQLGenerator
{
public:
    using StructureSyncSQLGenerator::StructureSyncSQLGenerator;

    void setupExtraSyncNodeArray() override;
    QList<QStringList> createTableSqlFromSynchronizer(DBSynchronizerEx *s,
                                                      SQLConnectionBase *connection) override;
    void PrepareForSynchronizedTables(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script) override;
    void PrepareForSynchronizedProcedures(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script) override;
    void PrepareForSynchronizedTriggers(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script) override;
    void PrepareForSynchronizedSequences(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script) override;
    void PrepareForSynchronizedIndexes(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script) override;
    void syncExtraObjects() override;
    bool getObjectValue(DBSynchronizerEx *s, bool rightTree, SQLConnectionBase *connection,
                        QString *value) override;

private:
    // A schema object named after the target schema on the connection, kept while the statements are.
    std::shared_ptr<TAdmSchema> targetHolder(const QString &name, const SyncConnectionPtr &connection);
    // Appends the statements owned by the schema-object synchronizer.
    void appendObjectStatements(DBSynchronizerEx *s, const QStringList &statements,
                                QList<SyncStructQueryPtr> *script);

    // "DROP kind schema.name".
    void appendDrop(DBSynchronizerEx *s, const QString &kind, const QString &schema, const QString &name,
                    const SyncConnectionPtr &connection, QList<SyncStructQueryPtr> *script);

    QList<std::shared_ptr<TAdmSchema>> m_targetHolders;
};
