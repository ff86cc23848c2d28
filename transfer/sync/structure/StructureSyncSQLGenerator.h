#pragma once

// Sets a structure comparison up from the user's options, runs it, sorts the pooled synchronizers into
// the per-kind lists of the comparison view's two sides, and writes the script: tables, then views,
// then procedures, then the server's extra objects. The statements of the server-specific kinds come
// from hooks that this class answers neutrally and the server's subclass overrides.
//
// Index 0 of every two-sided list is the source side (url1), index 1 the target side (url2).

#include "transfer/sync/structure/DBStructureSyncDelegate.h"
#include "transfer/sync/structure/StructureSyncNode.h"
#include "transfer/sync/structure/StructureSyncOptions.h"
#include "transfer/sync/structure/StructureSyncRows.h"
#include "transfer/sync/structure/SyncStructQuery.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

class TAdmServer;
class TAdmSchema;

// What the generator asks of the window that made it.
class StructureSyncController
{
public:
    virtual ~StructureSyncController() = default;
    // A refreshed table part is compared again.
    virtual void StartAfterThread(DBSynchronizerEx *synchronizer) = 0;
};

class StructureSyncSQLGenerator
{
public:
    // The Oracle generator for server type 3; none otherwise.
    static std::unique_ptr<StructureSyncSQLGenerator>
    GetInstanceByServerType(int serverType, StructureSyncController *controller);
    using InstanceMaker =
        std::function<std::unique_ptr<StructureSyncSQLGenerator>(StructureSyncController *)>;
    // Replaces the maker of the Oracle generator; an empty maker restores the default. Answers the
    // previous one.
    static InstanceMaker SetInstanceMaker(InstanceMaker maker);

    explicit StructureSyncSQLGenerator(StructureSyncController *controller);
    virtual ~StructureSyncSQLGenerator();
    StructureSyncSQLGenerator(const StructureSyncSQLGenerator &) = delete;
    StructureSyncSQLGenerator &operator=(const StructureSyncSQLGenerator &) = delete;

    // Prepares a comparison. False, with the message for the user, when the two connections cannot
    // be compared (different text encodings); nothing else is then set up.
    bool ResetResourcesAndAlgoInit(const StructureSyncOptions &options,
                                   const std::shared_ptr<TAdmServer> &source,
                                   const std::shared_ptr<TAdmServer> &target, QString *message = nullptr);
    // A new comparison delegate with two empty pools that applies nothing.
    std::unique_ptr<DBStructureSyncDelegate>
    newSyncAlgoForBasicSetting(const SyncConnectionPtr &targetConnection);
    void setupStructureSyncNodeArray();

    // The walk of the main synchronizer, then of each kind's (may run on a thread of its own).
    void synchronizeWithReordering();
    void setupSyncObjectsTrees(DBStructureSyncDelegate *delegate);
    void createDBObjectSynchronizationSQL();
    void PrepareForSynchronizedViews(DBSynchronizerEx *synchronizer, QList<SyncStructQueryPtr> *queries);
    // Compares a table part again with the options of the set-up; a table's columns part, which stands
    // for the table, with every other part of the table.
    void RefreshForChildSynchronizer(const DBSynchronizerPtr &synchronizer);
    // The statements of what the last refresh compared again, as the script has them, for the splice
    // into refreshRange().
    void prepareRefreshed(DBSynchronizerEx *synchronizer, QList<SyncStructQueryPtr> *statements);

    void clearSynchronizerDelegate();
    // Stops a running walk and closes the comparison's connections (from any thread).
    void disconnectSynchronizerDelegate();
    void clearObjectsInTree();

    SyncConnectionPtr sourceConnection() const;
    SyncConnectionPtr targetConnection() const;
    QList<SyncStructQueryPtr> lastSyncQueries() const { return m_lastSyncQueries; }
    StructureSyncRange refreshRange() const { return m_refreshRange; }
    QList<std::shared_ptr<StructureSyncNode>> structureSyncNodeArray() const
    {
        return m_structureSyncNodeArray;
    }
    QList<DBSynchronizerPtr> lastSchemasInSync() const { return m_lastSchemasInSync; }
    QList<int64_t> lastTablesInSync() const { return m_lastTablesInSync; }
    DBSynchronizerPtr synchronizer() const { return m_synchronizer; }
    DBSynchronizerPtr tableSynchronizer() const { return m_tableSynchronizer; }
    StructureSyncOptions syncOptions() const { return m_syncOptions; }
    DBStructureSyncDelegate *delegate() const { return m_delegate.get(); }
    QList<DBSynchronizerPtr> lastTablesInSyncInGroups(int group) const
    {
        return m_lastTablesInSyncInGroups[group];
    }
    QList<int64_t> lastTablesInSyncInTree(bool sourceSide) const
    {
        return m_lastTablesInSyncInTree[sourceSide ? 0 : 1];
    }
    QList<DBSynchronizerPtr> lastSequencesInSyncInTree(bool sourceSide) const
    {
        return side(m_lastSequences, sourceSide);
    }
    QList<DBSynchronizerPtr> lastIndexesInSyncInTree(bool sourceSide) const
    {
        return side(m_lastIndexes, sourceSide);
    }
    QList<DBSynchronizerPtr> lastTriggersInSyncInTree(bool sourceSide) const
    {
        return side(m_lastTriggers, sourceSide);
    }
    QList<DBSynchronizerPtr> lastViewsInSyncInTree(bool sourceSide) const
    {
        return side(m_lastViews, sourceSide);
    }
    QList<DBSynchronizerPtr> lastProceduresInSyncInTree(bool sourceSide) const
    {
        return side(m_lastProcedures, sourceSide);
    }
    QList<DBSynchronizerPtr> lastEventsInSyncInTree(bool sourceSide) const
    {
        return side(m_lastEvents, sourceSide);
    }

    // Server hooks; neutral here.
    virtual void setupExtraSyncNodeArray() {}
    virtual void addForeignKeySettingSQL(int64_t, int64_t) {}
    virtual void addCreateSchemaSQL() {}
    // The CREATE statements of a table only in the source, in groups: the first group's statements
    // take consecutive positions, later groups' none of their own.
    virtual QList<QStringList> createTableSqlFromSynchronizer(DBSynchronizerEx *, SQLConnectionBase *)
    {
        return {};
    }
    virtual QStringList createTriggerSqlFromSynchronizer(DBSynchronizerEx *, TAdmTable *, SQLConnectionBase *)
    {
        return {};
    }
    // The rows and statements of one table part; without a script the rows and their positions only.
    virtual void PrepareForSynchronizedFields(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script,
                                              int32_t rowShift);
    void setSyncQueryPosition(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script,
                              const SyncStructQueryPtr &query, int32_t status, int32_t rowShift);
    static int64_t indexOfObject(int64_t number, bool sourceSide, const QList<SyncStructQueryPtr> &rows);
    // The script range the synchronizer's statements hold.
    static StructureSyncRange refreshRangeForDBSynchronizer(Synchronizer *synchronizer);
    void replaceSyncQueriesInRange(StructureSyncRange range, const QList<SyncStructQueryPtr> &queries);
    virtual void PrepareForSynchronizedTables(DBSynchronizerEx *, QList<SyncStructQueryPtr> *) {}
    virtual void PrepareForSynchronizedProcedures(DBSynchronizerEx *, QList<SyncStructQueryPtr> *) {}
    virtual void PrepareForSynchronizedTriggers(DBSynchronizerEx *, QList<SyncStructQueryPtr> *) {}
    virtual void PrepareForSynchronizedEvents(DBSynchronizerEx *, QList<SyncStructQueryPtr> *) {}
    virtual void PrepareForSynchronizedSequences(DBSynchronizerEx *, QList<SyncStructQueryPtr> *) {}
    virtual void PrepareForSynchronizedIndexes(DBSynchronizerEx *, QList<SyncStructQueryPtr> *) {}
    virtual void syncObjectsBeforeTable() {}
    virtual void syncExtraObjects() {}
    virtual void sortTablesInGroups() {}
    virtual bool getObjectValue(DBSynchronizerEx *, bool, SQLConnectionBase *, QString *) { return false; }
    virtual QString getTableObjectValue(DBSynchronizerEx *, bool, SQLConnectionBase *, int32_t *)
    {
        return QString("");
    }

    // Appends one statement owned by the synchronizer at the script's end.
    void appendSyncQuery(DBSynchronizerEx *owner, const QString &text, QList<SyncStructQueryPtr> *queries);

protected:
    StructureSyncController *controller() const { return m_syncController; }
    // Appends a node named by the localised text of the key.
    void appendSyncNode(const char *key, int32_t typeId);
    // The kind synchronizers that are present, in the order tables, indexes, triggers, sequences, views,
    // procedures, events.
    QList<DBSynchronizerPtr> kindSynchronizers() const;
    QList<SyncStructQueryPtr> &syncQueries() { return m_lastSyncQueries; }

private:
    using Sides = QList<DBSynchronizerPtr>[2];
    static QList<DBSynchronizerPtr> side(const Sides &lists, bool sourceSide)
    {
        return lists[sourceSide ? 0 : 1];
    }
    void applyOptionsTo(DBStructureSyncDelegate *delegate) const;
    // The parts of the table at that index: its columns part first, then its other parts by tag.
    QList<DBSynchronizerEx *> partsOfTable(qsizetype table) const;
    // The index of the table whose columns part that is; -1 for anything else.
    qsizetype tableOfPart(const Synchronizer *columns) const;
    // Appends the statements of one table: its columns, its own, then those of its other parts.
    void prepareTable(qsizetype table, QList<SyncStructQueryPtr> *script);
    // The table's own properties compared again with the tables the refresh's delegate read.
    void refreshTableProperties(DBStructureSyncDelegate *fresh, Synchronizer *columns);
    // The script range of the table's statements; of length 0 where they would stand when it has none.
    StructureSyncRange rangeOfTable(qsizetype table) const;
    QStringList viewStatements(DBSynchronizerEx *synchronizer);
    // The part builder's statements for one row.
    QStringList partStatements(DBSynchronizerEx *s, const QVariant &targetEntity,
                               const QVariant &sourceEntity) const;
    // The DROP or CREATE statements of a table of one side only; false when there is no table.
    bool prepareWholeTable(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script, int32_t rowShift);
    void buildRowLists(DBSynchronizerEx *s);
    void prepareRow(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script, const SyncStructQueryPtr &row,
                    bool targetOnly, bool again, int32_t rowShift);

    StructureSyncController *m_syncController;
    QList<std::shared_ptr<StructureSyncNode>> m_structureSyncNodeArray;
    QList<SyncStructQueryPtr> m_lastSyncQueries;
    QList<DBSynchronizerPtr> m_lastSchemasInSync;
    QList<int64_t> m_lastTablesInSync;
    QList<DBSynchronizerPtr> m_lastTablesInSyncInGroups[9];
    QList<int64_t> m_lastTablesInSyncInTree[2];
    Sides m_lastSequences, m_lastIndexes, m_lastTriggers, m_lastViews, m_lastProcedures, m_lastEvents;
    DBSynchronizerPtr m_synchronizer;
    // The tables kind synchronizer stays held here when tableSynchronizer takes a refreshed part: the
    // part's walk goes through it as its main synchronizer.
    DBSynchronizerPtr m_tablesKindSynchronizer;
    DBSynchronizerPtr m_tableSynchronizer, m_sequenceSynchronizer, m_indexSynchronizer, m_triggerSynchronizer,
        m_viewSynchronizer, m_procedureSynchronizer, m_eventSynchronizer;
    StructureSyncOptions m_syncOptions;
    StructureSyncRange m_refreshRange;
    // Where the tables' statements begin in the script.
    qsizetype m_tablesAt = 0;
    // The delegates the synchronizers refer to without owning them.
    std::unique_ptr<DBStructureSyncDelegate> m_delegate;
    std::vector<std::unique_ptr<DBStructureSyncDelegate>> m_refreshDelegates;
    // The schema objects given to views written for another server's target.
    QList<std::shared_ptr<TAdmSchema>> m_viewHolders;
    bool m_hasLists = true;
};
