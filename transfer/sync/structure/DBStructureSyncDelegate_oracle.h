#pragma once

// The structure comparison of two Oracle schemas: a table splits into its columns, primary key,
// foreign keys, unique and check constraints; indexes, triggers and sequences are schema objects.
// Each kind is loaded through a server and schema object of the comparison's own connection, under
// the delegate's query lock, and filtered to what a script can make: ordinary, external and
// index-organized tables; no compound triggers from an 11g source to an older target; no IOT, LOB,
// unrecognised or generated indexes.

#include "model/DefinitionRead.h"
#include "transfer/sync/structure/DBStructureSyncDelegate.h"

class TAdmSchema_oracle;
namespace OracleDictionary {
class ReadFailureWatch;
}
class TAdmServer;

class DBStructureSyncDelegate_oracle : public DBStructureSyncDelegate
{
public:
    QList<SynchronizerPtr> tableSynchronizerFieldSync(Synchronizer *kind,
                                                      const DBSynchronizerExPtr &child) override;
    std::unique_ptr<SyncEntityEnumerator>
    synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *s, const QVariant &url,
                                                int64_t *count) override;
    bool compareTableStatus(Synchronizer *kind, const QVariant &source, const QVariant &target) override;
    bool extraObjectsCompareWithConnection(const QVariant &source, const QVariant &target,
                                           SQLConnectionBase *connection) override;

    // Whether two tables of the same type are equal by that type's rule.
    bool tablesEqual(const TAdmTable &source, const TAdmTable &target) const;

private:
    // A schema object over the connection, activated; the caller holds the query lock.
    std::shared_ptr<TAdmSchema_oracle> openSchema(const SyncConnectionPtr &connection, const QString &name);
    // The side's tables with their columns and constraints, read once.
    std::shared_ptr<TAdmSchema> ensureStorage(int side, const SyncConnectionPtr &connection,
                                              const QString &name);
    QVariantList loadKind(Synchronizer *s, const QVariant &url, int side);
    // A side whose dictionary could not be read whole stops the comparison with the error: compared
    // as it was loaded, its objects would read as missing and be dropped from the target. Answers
    // whether the reads were whole: the list loaders' (the watch) and the definition readers'.
    bool readsWereWhole(const OracleDictionary::ReadFailureWatch &watch, const DefinitionRead &definitions,
                        int side, const QString &schema);
    QVariantList partEntities(DBSynchronizerEx *s, const QVariant &url, int side);

    // The objects loaded by the comparison hold their schema weakly: the schemas stay while it runs.
    QList<std::shared_ptr<TAdmObject>> m_loaders;
};
