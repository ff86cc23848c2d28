#pragma once

// The delegate of structure comparison: it makes the synchronizers over the two connections, orders
// and compares structure entities, makes the children that descend from a schema into a table's
// parts or into one schema object, files what it finds in their result lists, and pools the finished
// table-part and schema-object synchronizers for the script generator. Its class operations build
// the ALTER TABLE statements of each table part (DBStructureSyncDelegate+Builders.cpp).
//
// Tags: main -1; kinds 0 tables, 1 indexes, 2 triggers, 3 sequences, 4 views, 5 routines, 6 events;
// table parts 0 columns (the table itself), 1 indexes, 2 foreign keys, 3 triggers, 4 primary key,
// 5 uniques, 6 checks, 7 rules, 8 excludes; schema objects 9 to 14 (8 plus the kind).
//
// The server-specific work is the subclass's: the entities at a URL, a table's part children, whether
// two tables are compared at all, and the equality of the kinds not handled here.

#include "model/TAdmTable.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/DBSynchronizerDelegate.h"

#include <QList>
#include <functional>

class TAdmSchema;

using DBSynchronizerPtr = std::shared_ptr<DBSynchronizer>;
using DBSynchronizerExPtr = std::shared_ptr<DBSynchronizerEx>;
// A pool is shared by the delegate that fills it and the generator that reads it.
using StructureSyncPool = std::shared_ptr<QList<DBSynchronizerPtr>>;

// The error number of a side whose dictionary could not be read whole.
inline constexpr int64_t StructureSyncErrorRead = 300;

enum StructureSyncTag : int64_t {
    StructureSyncTagMain = -1,
    StructureSyncTagTables = 0,
    StructureSyncTagIndexes = 1,
    StructureSyncTagTriggers = 2,
    StructureSyncTagSequences = 3,
    StructureSyncTagViews = 4,
    StructureSyncTagProcedures = 5,
    StructureSyncTagEvents = 6,
    // Table parts.
    StructureSyncTagColumns = 0,
    StructureSyncTagPartIndexes = 1,
    StructureSyncTagPartForeignKeys = 2,
    StructureSyncTagPartTriggers = 3,
    StructureSyncTagPartPrimaryKey = 4,
    StructureSyncTagPartUniques = 5,
    StructureSyncTagPartChecks = 6,
    StructureSyncTagPartRules = 7,
    StructureSyncTagPartExcludes = 8,
    // Schema objects: 8 plus the kind.
    StructureSyncTagSchemaObjectBase = 8,
    StructureSyncTagIndex = 9,
    StructureSyncTagTrigger = 10,
    StructureSyncTagSequence = 11,
    StructureSyncTagView = 12,
    StructureSyncTagProcedure = 13,
    StructureSyncTagEvent = 14,
};

inline bool IsSchemaObjectTag(int64_t tag)
{
    return tag >= StructureSyncTagIndex && tag <= StructureSyncTagEvent;
}

// The identity order of unique and check constraints: by constraint symbol, except that constraints
// whose names the server made (SYS_C and digits, different in every schema) come after the named ones
// and are one another's by their kind, columns and condition.
int CompareConstraintIdentity(const TAdmObject *a, const TAdmObject *b, uintptr_t = 0);

class DBStructureSyncDelegate : public DBSynchronizerDelegate
{
public:
    // The Oracle delegate, unless a maker is installed.
    static std::unique_ptr<DBStructureSyncDelegate> GetInstanceByContext(const void *context = nullptr);
    using InstanceMaker = std::function<std::unique_ptr<DBStructureSyncDelegate>()>;
    // Replaces the maker behind GetInstanceByContext; an empty maker restores the default. Answers the
    // previous one.
    static InstanceMaker SetInstanceMaker(InstanceMaker maker);

    QString nameOfSynchronizer() const override { return QStringLiteral("StructureSync"); }

    // A main (tag -1) or kind synchronizer at depth 2 over the two sides, entered; none when the two
    // connections use different text encodings. With newConnection each side gets a connection of
    // its own with the given one's settings.
    DBSynchronizerPtr createNewDBSynchronizer(int64_t tag, const QString &db1, const QString &schema1,
                                              const SyncConnectionPtr &config1, const QString &db2,
                                              const QString &schema2, const SyncConnectionPtr &config2,
                                              bool newConnection);

    void setSynchronizersTablePool(const StructureSyncPool &pool) { m_synchronizersTablePool = pool; }
    StructureSyncPool getSynchronizersTablePool() const { return m_synchronizersTablePool; }
    void setSynchronizersSchemaPool(const StructureSyncPool &pool) { m_synchronizersSchemaPool = pool; }
    StructureSyncPool getSynchronizersSchemaPool() const { return m_synchronizersSchemaPool; }
    void setAloneTablesInUrl1AndInUrl2(const QVariantList &first, const QVariantList &second);
    QVariantList aloneTables(int side) const { return m_tablesAlone[side]; }

    // The schema model of each side as the subclass loaded it for the comparison.
    void setStorageSchema(int side, const std::shared_ptr<TAdmSchema> &schema)
    {
        m_storageSchema[side] = schema;
    }
    std::shared_ptr<TAdmSchema> storageSchema(int side) const { return m_storageSchema[side]; }
    void resetStorageSchema();

    // " LIMIT offset,limit"; only an offset: up to the largest unsigned 64-bit count; neither: "".
    void setComparingRecordsLimitOffset(uint64_t limit, uint64_t offset);

    QList<SynchronizerPtr>
    synchronizerWillReturnSynchronizersToSyncModificationOfEntity(Synchronizer *s,
                                                                  const QVariant &e) override;
    int compareIdOfEntity(const QVariant &first, const QVariant &second) override;
    bool equalsEntityWithConnection(const QVariant &first, const QVariant &second,
                                    SQLConnectionBase *connection) override;
    bool synchronizerCopyEntityFromUrlToUrl(Synchronizer *s, const QVariant &entity, const QVariant &fromUrl,
                                            const QVariant &toUrl) override;
    bool synchronizerRemoveEntityAtUrl(Synchronizer *s, const QVariant &entity,
                                       const QVariant &atUrl) override;
    bool synchronizerReplaceTable(Synchronizer *s, const QVariant &table) override;
    bool synchronizerCompareTable(Synchronizer *s, const QVariant &entity) override;
    void dbSynchronizerWillDismiss(Synchronizer *s) override;

    // Server hooks.
    // The part children of a table, or the child of a schema object, from the child made for it.
    virtual QList<SynchronizerPtr> tableSynchronizerFieldSync(Synchronizer *, const DBSynchronizerExPtr &)
    {
        return {};
    }
    virtual bool extraObjectsCompareWithConnection(const QVariant &, const QVariant &, SQLConnectionBase *)
    {
        return false;
    }

    // The ALTER TABLE statements of one table part, in the order drop, add or change, comments. A
    // list holds at most one part; a part of one side only is passed on that side only. The
    // statements are for the target connection, whose default schema is the target schema.
    struct AlterTableArgs
    {
        TAdmTablePtr target;
        SyncConnectionPtr connection;
        TAdmTablePtr source;
        SyncConnectionPtr sourceConnection;
        bool dropWithCascade = false;
    };
    static QStringList getAlterTableByFields(const AlterTableArgs &args,
                                             const QList<TAdmFieldDefPtr> &targetFields,
                                             const QList<TAdmFieldDefPtr> &sourceFields, bool isComplete,
                                             DBSynchronizerEx *primaryKey);
    static QStringList getAlterTableByIndexes(const AlterTableArgs &args,
                                              const QList<TAdmIndexPtr> &targetIndexes,
                                              const QList<TAdmIndexPtr> &sourceIndexes);
    static QStringList getAlterTableByForeignKeys(const AlterTableArgs &args,
                                                  const QList<TAdmForeignKeyDefPtr> &targetKeys,
                                                  const QList<TAdmForeignKeyDefPtr> &sourceKeys);
    static QStringList getAlterTableByTriggers(const AlterTableArgs &args,
                                               const QList<TAdmTriggerPtr> &targetTriggers,
                                               const QList<TAdmTriggerPtr> &sourceTriggers);
    static QStringList getAlterTableByUniques(const AlterTableArgs &args,
                                              const QList<TAdmConstraintDefPtr> &targetUniques,
                                              const QList<TAdmConstraintDefPtr> &sourceUniques);
    static QStringList getAlterTableByChecks(const AlterTableArgs &args,
                                             const QList<TAdmConstraintDefPtr> &targetChecks,
                                             const QList<TAdmConstraintDefPtr> &sourceChecks);
    // type 117 (u) unique constraints, any other check constraints.
    static QStringList getAlterTableByConstraintType(const AlterTableArgs &args,
                                                     const QList<TAdmConstraintDefPtr> &targetConstraints,
                                                     const QList<TAdmConstraintDefPtr> &sourceConstraints,
                                                     int type);
    static QStringList getAlterTableByPrimaryKey(const AlterTableArgs &args,
                                                 const TAdmPrimaryKeyDefPtr &targetKey,
                                                 const TAdmPrimaryKeyDefPtr &sourceKey);
    // Rules and exclusion constraints give no statements.
    static QStringList getAlterTableByRules(const AlterTableArgs &, const QList<TAdmNamedObjectPtr> &,
                                            const QList<TAdmNamedObjectPtr> &)
    {
        return {};
    }
    static QStringList getAlterTableByExcludes(const AlterTableArgs &, const QList<TAdmNamedObjectPtr> &,
                                               const QList<TAdmNamedObjectPtr> &)
    {
        return {};
    }

    // Comparison switches; the generator sets them from its options and the subclass reads them.
    bool compareTables = false;
    bool comparePrimaryKeys = true;
    bool compareIndexes = true;
    bool compareForeignKeys = true;
    bool compareTriggers = true;
    bool compareUniques = true;
    bool compareChecks = true;
    bool compareRules = true;
    bool compareExcludes = true;
    bool compareTablespaceAndPhyAttr = true;
    bool comparePartition = true;
    bool compareCharset = true;
    bool compareAutoIncValue = true;
    bool compareDefiner = true;
    bool compareViewRules = true;
    int32_t syncMode = SyncModeDeleteInsertModify;

protected:
    // Reads the entities of a child at one of its URLs (the subclass keeps them in its entity lists).
    void readEntitiesOfChild(DBSynchronizerEx *child, const QVariant &url);

private:
    // An entity of one side only at the schema level: each child made for it stands for it with the
    // other side's URL emptied, a schema object's holding it in its own list, a table's having read
    // its parts at the URL given.
    bool fileSchemaLevelEntity(DBSynchronizer *s, const QVariant &e, bool copied, bool readsFirstUrl,
                               bool emptiesOtherUrl);

private:
    QVariantList m_tablesAlone[2];
    StructureSyncPool m_synchronizersTablePool;
    StructureSyncPool m_synchronizersSchemaPool;
    std::shared_ptr<TAdmSchema> m_storageSchema[2];
};
