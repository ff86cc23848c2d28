#pragma once

// What a synchronizer asks of its delegate. Every operation has the neutral answer of a delegate that
// does not take part in it, so a delegate overrides only what it needs.

#include "transfer/sync/SyncEntity.h"

#include <cstdint>
#include <memory>

class Synchronizer;

using SynchronizerPtr = std::shared_ptr<Synchronizer>;

class SynchronizerDelegate
{
public:
    virtual ~SynchronizerDelegate() = default;

    // The entities at the URL, sorted by compareIdOfEntity; none ends the walk without dismissing.
    // The count is not used by the walks.
    virtual std::unique_ptr<SyncEntityEnumerator>
    synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *, const QVariant &, int64_t *)
    {
        return nullptr;
    }
    virtual bool synchronizerCopyEntityFromUrlToUrl(Synchronizer *, const QVariant &, const QVariant &,
                                                    const QVariant &)
    {
        return false;
    }
    virtual bool synchronizerRemoveEntityAtUrl(Synchronizer *, const QVariant &, const QVariant &)
    {
        return false;
    }
    // The children that handle a modified entity: one or several, or none.
    virtual QList<SynchronizerPtr>
    synchronizerWillReturnSynchronizersToSyncModificationOfEntity(Synchronizer *, const QVariant &)
    {
        return {};
    }
    virtual bool synchronizerReplaceTable(Synchronizer *, const QVariant &) { return false; }
    virtual bool synchronizerReplaceEntityFromUrlToUrl(Synchronizer *, const QVariant &, const QVariant &,
                                                       const QVariant &)
    {
        return false;
    }
    // -1 the first comes first, 0 the same identity, any other value the second comes first.
    virtual int compareIdOfEntity(const QVariant &, const QVariant &) { return 0; }
    // Whether a pair of tables is compared at all (the walk with reordering).
    virtual bool compareTableStatus(Synchronizer *, const QVariant &, const QVariant &) { return true; }
    // Whether two entities of the same identity are equal.
    virtual bool equalsEntityWithConnection(const QVariant &, const QVariant &, SQLConnectionBase *)
    {
        return false;
    }
    virtual bool wantsToStop() { return false; }
    virtual void dbSynchronizerWillDismiss(Synchronizer *) {}
    // The whole comparison of a level, for the servers that compare in one query.
    virtual void doMinusQuery(Synchronizer *) {}
};
