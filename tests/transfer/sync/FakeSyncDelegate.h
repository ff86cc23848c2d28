/*
 * Stands in for a real delegate, so that a synchronizer can be driven without any database. A test
 * fills the input fields first, passes the object as delegate, and afterwards reads the recorded
 * lines and counters. Enumerators supply the entities of a URL, the compare and equality methods
 * answer from the same prepared data, and the modifying calls just write a line and report
 * success. Nothing resets the records, so each run that is to be counted alone needs a fresh
 * object.
 */
#pragma once

// A delegate over sorted integers kept per text URL: it records every copy, remove and descent as a
// line, answers equality from a set of changed entities, and can stop at its n-th stop poll.

#include "model/TAdmObject.h"
#include "transfer/sync/Branch.h"
#include "transfer/sync/DBSynchronizer.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

namespace korvane::test {

class FakeSyncDelegate : public SynchronizerDelegate
{
public:
    // Handed out in the order given; nothing here sorts them.
    QHash<QString, QList<int>> lists;
    // Looked up before lists, so it wins when a URL is in both.
    QHash<QString, QVariantList> entities; // non-integer entities (ranges) per URL
    QList<std::pair<QVariant, QVariantList>> listUrlEntities;
    QSet<int> changed;
    // Makes compareIdOfEntity() answer 2 instead of 1 when the first integer is the larger, for
    // callers that must accept any positive result.
    bool answersTwoForLater = false;
    bool makesChildren = false;
    // With 3, the first two polls answer false and the third and later ones true.
    int stopsAtPoll = 0; // 0: never
    // Left unset, ranges count as different.
    std::function<bool(const Branch &)> equalRange;
    QSet<QString> changedNames; // model objects that differ
    bool comparesTables = true;

    QStringList calls;
    QStringList emptyRangeUrls;
    int compares = 0;
    int polls = 0;
    int dismissed = 0;
    int enumerations = 0;
    int minusQueries = 0;

    std::unique_ptr<SyncEntityEnumerator>
    synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *, const QVariant &url, int64_t *) override
    {
        ++enumerations;
        if (IsListUrl(url)) {
            for (const auto &[at, found] : listUrlEntities)
                if (at == url)
                    return std::make_unique<SyncListEnumerator>(found);
            // An unknown list URL yields an empty enumerator, whereas an unknown text URL yields
            // nullptr below. The count argument is not written in either case.
            return std::make_unique<SyncListEnumerator>(QVariantList());
        }
        const QString key = url.toString();
        if (entities.contains(key))
            return std::make_unique<SyncListEnumerator>(entities.value(key));
        if (!lists.contains(key))
            return nullptr;
        QVariantList values;
        for (int v : lists.value(key))
            values.append(v);
        return std::make_unique<SyncListEnumerator>(values);
    }
    bool synchronizerCopyEntityFromUrlToUrl(Synchronizer *, const QVariant &entity, const QVariant &from,
                                            const QVariant &to) override
    {
        calls << QStringLiteral("copy %1 %2>%3").arg(entity.toString(), from.toString(), to.toString());
        return true;
    }
    bool synchronizerRemoveEntityAtUrl(Synchronizer *, const QVariant &entity, const QVariant &at) override
    {
        calls << QStringLiteral("remove %1 %2").arg(entity.toString(), at.toString());
        return true;
    }
    QList<SynchronizerPtr>
    synchronizerWillReturnSynchronizersToSyncModificationOfEntity(Synchronizer *parent,
                                                                  const QVariant &entity) override
    {
        // Ranges are told apart first and logged by their first lower bound; they get no child
        // even when makesChildren is set.
        if (const BranchPtr range = BranchOfEntity(entity)) {
            calls << QStringLiteral("descend range %1").arg(range->getPrimaryKeyLowerBoundAtIndex(0).toInt());
            return {};
        }
        calls << QStringLiteral("descend %1").arg(nameOf(entity));
        if (!makesChildren)
            return {};
        auto child = std::make_shared<DBSynchronizer>();
        // Configuration and URLs are copied before the entity is appended, so the child's URLs
        // extend the parent's. The child reports to this same object, which must therefore outlive
        // it.
        child->copyConfigOf(*parent);
        child->setDepthOfPath(parent->depthOfPath() + 1);
        child->appendUrlsWithEntity(entity);
        child->setDelegate(this);
        return {child};
    }
    bool synchronizerReplaceEntityFromUrlToUrl(Synchronizer *, const QVariant &entity, const QVariant &,
                                               const QVariant &to) override
    {
        calls << QStringLiteral("replace %1 with %2")
                     .arg(nameOf(entity), nameOf(Synchronizer::lastEntityOfUrl(to)));
        return true;
    }
    bool compareTableStatus(Synchronizer *, const QVariant &a, const QVariant &) override
    {
        calls << QStringLiteral("table status %1").arg(nameOf(a));
        return comparesTables;
    }
    static QString nameOf(const QVariant &entity)
    {
        // The cast gives null for anything that is not a named model object, which then falls back
        // to its text.
        if (auto *named = dynamic_cast<TAdmNamedObject *>(ModelObjectOfEntity(entity).get()))
            return named->name();
        return entity.toString();
    }
    int compareIdOfEntity(const QVariant &a, const QVariant &b) override
    {
        // Model objects are ordered by name and left out of the compares counter. Other entities
        // go through toInt(), so a text that is no number counts as 0.
        if (ModelObjectOfEntity(a) && ModelObjectOfEntity(b))
            return QString::compare(nameOf(a), nameOf(b)) < 0 ? -1 : (nameOf(a) == nameOf(b) ? 0 : 1);
        ++compares;
        const int x = a.toInt(), y = b.toInt();
        return x < y ? -1 : (x == y ? 0 : (answersTwoForLater ? 2 : 1));
    }
    bool equalsEntityWithConnection(const QVariant &a, const QVariant &b, SQLConnectionBase *) override
    {
        if (const BranchPtr range = BranchOfEntity(a)) {
            // The second range's URL is noted on each range comparison, whatever the answer turns
            // out to be.
            if (const BranchPtr other = BranchOfEntity(b))
                emptyRangeUrls << other->url().toString();
            return equalRange && equalRange(*range);
        }
        if (ModelObjectOfEntity(a))
            return !changedNames.contains(nameOf(a));
        // An integer listed in changed differs even from itself: with 3 in the set, 3 against 3 is
        // unequal while 4 against 4 is equal.
        return !changed.contains(a.toInt()) && a == b;
    }
    bool wantsToStop() override
    {
        ++polls;
        return stopsAtPoll > 0 && polls >= stopsAtPoll;
    }
    void dbSynchronizerWillDismiss(Synchronizer *) override { ++dismissed; }
    void doMinusQuery(Synchronizer *) override { ++minusQueries; }
};

} // namespace korvane::test
