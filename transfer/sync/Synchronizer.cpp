/*
 * Walks two sorted entity streams in step and hands the differences that the mode covers to the
 * delegate. One walk reads its enumerators as it goes, the other loads both sides into lists
 * first; both use Walk to settle the roles of the two URLs and walkTail for what is left when one
 * side runs out. Modifications go down a level, to child synchronizers that run walks of their
 * own. Both streams must follow the order of compareIdOfEntity, or an entity present on both sides
 * can be reported as two one-sided ones.
 */
#include "transfer/sync/Synchronizer.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmIndex.h"
#include "model/TAdmSequence.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmView.h"
#include "transfer/sync/Branch.h"

namespace {

// Returns a longer URL and leaves the given one as it was: "db/" with the entity "t1" gives
// "db/t1/". Both texts go into one arg call, so a "%2" inside the URL is not replaced by the
// entity.
QVariant UrlWithEntity(const QVariant &url, const QVariant &entity)
{
    if (IsListUrl(url)) {
        QVariantList list = url.toList();
        list.append(entity);
        return list;
    }
    return QStringLiteral("%1%2/").arg(url.toString(), entity.toString());
}

template <class Kind> bool BothAre(const SyncModelObjectPtr &a, const SyncModelObjectPtr &b)
{
    return dynamic_cast<Kind *>(a.get()) && dynamic_cast<Kind *>(b.get());
}

} // namespace

// The sides of one walk: A is the source side, B the other; the back switches apply in both directions.
// Rules 1 and 2 of a step: an entity found on one side only.
struct Synchronizer::Walk
{
    // Without the forward bit the second URL becomes side A. deleteBack is computed from
    // insertBack and so must stay declared after it. Direction 65 with mode 4 sets deleteBack, and
    // an entity found on one side only is then removed from the side that has it.
    explicit Walk(Synchronizer &synchronizer)
        : s(synchronizer), forward((s.direction() & SyncDirectionForward) != 0),
          insertBack((s.direction() & SyncDirectionBoth) && (s.mode() & SyncModeInsert)),
          deleteBack((s.direction() & SyncDirectionBoth) && (s.mode() & SyncModeDelete) && !insertBack)
    {
    }
    void onSideAOnly(const QVariant &a) const
    {
        if (s.mode() & SyncModeInsert)
            s.synchronizeForInsert(a, forward);
        else if (deleteBack)
            s.synchronizeForDelete(a, !forward);
    }
    // Deletion is tested first here, so mode 7 with direction 65 removes the entity from side B
    // although insertBack is set.
    void onSideBOnly(const QVariant &b) const
    {
        if (s.mode() & SyncModeDelete)
            s.synchronizeForDelete(b, forward);
        else if (insertBack)
            s.synchronizeForInsert(b, !forward);
    }

    Synchronizer &s;
    bool forward;
    bool insertBack;
    bool deleteBack;
};

void Synchronizer::synchronizeForInsert(const QVariant &entity, bool isForwardSync)
{
    if (!m_delegate)
        return;
    if (isForwardSync)
        m_delegate->synchronizerCopyEntityFromUrlToUrl(this, entity, m_url1, m_url2);
    else
        m_delegate->synchronizerCopyEntityFromUrlToUrl(this, entity, m_url2, m_url1);
}

void Synchronizer::synchronizeForDelete(const QVariant &entity, bool isForwardSync)
{
    if (m_delegate)
        m_delegate->synchronizerRemoveEntityAtUrl(this, entity, isForwardSync ? m_url2 : m_url1);
}

void Synchronizer::synchronizeForModification(const QVariant &entity, bool reorder)
{
    if (!m_delegate)
        return;
    const QList<SynchronizerPtr> children =
        m_delegate->synchronizerWillReturnSynchronizersToSyncModificationOfEntity(this, entity);
    // Asked once the children exist; on a stop none of them is walked.
    if (m_delegate->wantsToStop())
        return;
    for (const SynchronizerPtr &child : children) {
        if (reorder)
            child->synchronizeWithReordering();
        else
            child->synchronizeWithoutReordering();
    }
}

void Synchronizer::synchronizeForTableModification(const QVariant &table)
{
    if (m_delegate)
        m_delegate->synchronizerReplaceTable(this, table);
}

void Synchronizer::copyConfigOf(const Synchronizer &other)
{
    m_url1 = other.m_url1;
    m_url2 = other.m_url2;
    m_mode = other.m_mode;
    m_direction = other.m_direction;
    m_mainMgr = other.m_mainMgr;
    m_depthOfPath = other.m_depthOfPath;
}

void Synchronizer::appendUrlsWithEntity(const QVariant &entity)
{
    m_url1 = UrlWithEntity(m_url1, entity);
    m_url2 = UrlWithEntity(m_url2, entity);
}

QVariant Synchronizer::lastEntityOfUrl(const QVariant &url)
{
    if (IsListUrl(url)) {
        const QVariantList list = url.toList();
        return list.isEmpty() ? QVariant() : list.last();
    }
    QString text = url.toString();
    // "db/t1/" gives "t1". A text without a slash comes back whole, because lastIndexOf then
    // yields -1 and the cut starts at 0.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

// Needs a delegate. A matched pair counts as 2, so the sum can pass the limit without meeting it:
// 9999 plus 2 is 10001 and still polls.
bool Synchronizer::pollsStop(int *steps, int counted)
{
    *steps += counted;
    if (*steps < kSyncStopPollSteps)
        return false;
    if (m_delegate->wantsToStop())
        return true;
    *steps = 0;
    return false;
}

// The entities a and b were read by the caller but not handled yet, so each loop handles one
// before it reads the next.
void Synchronizer::walkTail(const Walk &walk, bool sideAHasEntity, QVariant a, bool sideBHasEntity,
                            QVariant b, SyncEntityEnumerator *restA, SyncEntityEnumerator *restB,
                            bool withBranches)
{
    if (sideAHasEntity && withBranches && BranchOfEntity(a)) {
        // Side B has no ranges left: each remaining range is compared with an empty one of side B.
        auto empty = std::make_shared<Branch>();
        empty->setUrl(walk.forward ? m_url2 : m_url1);
        const QVariant other = QVariant::fromValue(empty);
        const SyncConnectionPtr connection = connectionFromUrl(m_url1);
        // No mode bit is tested here: a range that differs from the empty one goes to the
        // children, which work under their own mode.
        do {
            if (!m_delegate->equalsEntityWithConnection(a, other, connection.get()))
                synchronizeForModification(a);
            if (m_delegate->wantsToStop())
                break;
        } while (restA->nextObject(&a));
    } else if (sideAHasEntity) {
        do
            walk.onSideAOnly(a);
        while (restA->nextObject(&a));
    }
    if (sideBHasEntity) {
        do
            walk.onSideBOnly(b);
        while (restB->nextObject(&b));
    }
}

void Synchronizer::synchronizeWithoutReordering()
{
    if (branch()) {
        dismiss();
        return;
    }
    if (comparesLevelByMinusQuery()) {
        if (m_delegate)
            m_delegate->doMinusQuery(this);
        dismiss();
        return;
    }
    if (!m_delegate)
        return;
    int64_t count = 0;
    std::unique_ptr<SyncEntityEnumerator> first =
        m_delegate->synchronizerEntitiesEnumeratorAtUrlGetCount(this, m_url1, &count);
    if (!first)
        return;
    std::unique_ptr<SyncEntityEnumerator> second =
        m_delegate->synchronizerEntitiesEnumeratorAtUrlGetCount(this, m_url2, &count);
    if (!second)
        return;

    Walk walk(*this);
    // From here on A and B stand for source and other side, so one loop serves both directions.
    SyncEntityEnumerator *sideA = walk.forward ? first.get() : second.get();
    SyncEntityEnumerator *sideB = walk.forward ? second.get() : first.get();
    const SyncConnectionPtr connection = connectionFromUrl(m_url1);
    QVariant a, b;
    bool hasA = sideA->nextObject(&a);
    bool hasB = sideB->nextObject(&b);
    int steps = 0;
    while (hasA && hasB) {
        const int c = m_delegate->compareIdOfEntity(a, b);
        int counted = 1;
        if (c == -1) {
            walk.onSideAOnly(a);
            hasA = sideA->nextObject(&a);
        } else if (c != 0) {
            walk.onSideBOnly(b);
            hasB = sideB->nextObject(&b);
        } else {
            // The mode is tested first, so matched entities are not compared when modifications
            // are not wanted.
            if ((m_mode & SyncModeModify) && !m_delegate->equalsEntityWithConnection(a, b, connection.get()))
                synchronizeForModification(a);
            hasA = sideA->nextObject(&a);
            hasB = sideB->nextObject(&b);
            counted = 2;
        }
        if (pollsStop(&steps, counted))
            break;
    }
    // A stopped walk must skip the tail, or the unread rest would be taken for entities that the
    // other side lacks and be copied or removed.
    if (!m_delegate->wantsToStop())
        walkTail(walk, hasA, a, hasB, b, sideA, sideB, true);
    dismiss();
}

void Synchronizer::modifyWithReordering(const QVariant &a, const QVariant &b)
{
    // At depth 1 a pair is looked at even without the modify bit, so the levels below are still
    // reached.
    if (!(m_mode & SyncModeModify) && m_depthOfPath != 1)
        return;
    const SyncModelObjectPtr objectA = ModelObjectOfEntity(a);
    const SyncModelObjectPtr objectB = ModelObjectOfEntity(b);
    bool compare = true;
    if (m_tag == 0 && BothAre<TAdmTable>(objectA, objectB))
        compare = m_delegate->compareTableStatus(this, a, b);
    const SyncConnectionPtr connection = connectionFromUrl(m_url1);
    const bool onOracle = connection && connection->serverType() == kServerTypeOracle;
    const bool replacedWhole =
        BothAre<TAdmView>(objectA, objectB) || BothAre<TAdmStoredProc>(objectA, objectB) ||
        (onOracle && (BothAre<TAdmIndex>(objectA, objectB) || BothAre<TAdmTrigger>(objectA, objectB) ||
                      BothAre<TAdmSequence>(objectA, objectB)));
    if (replacedWhole) {
        if (m_tag == 0)
            return;
        // The children only carry a URL pair and a connection here. They are not walked, and since
        // it is the walk that would end in dismiss, dismiss is called by hand.
        for (const SynchronizerPtr &child :
             m_delegate->synchronizerWillReturnSynchronizersToSyncModificationOfEntity(this, a)) {
            // The target side is named after b, the entity it really holds; a and b share an
            // identity but may differ otherwise.
            child->setUrl2(UrlWithEntity(m_url2, b));
            const SyncConnectionPtr childConnection = child->connectionFromUrl(child->url1());
            if (!m_delegate->equalsEntityWithConnection(a, b, childConnection.get()))
                m_delegate->synchronizerReplaceEntityFromUrlToUrl(child.get(), a, child->url1(),
                                                                  child->url2());
            child->dismiss();
        }
        return;
    }
    if (compare && !m_delegate->equalsEntityWithConnection(a, b, connection.get()))
        synchronizeForModification(a, true);
}

void Synchronizer::synchronizeWithReordering()
{
    QVariantList lists[2];
    if (m_delegate) {
        int64_t count = 0;
        const QVariant *urls[2] = {&m_url1, &m_url2};
        // Both sides are read to the end before the first comparison. A missing enumerator leaves
        // its list empty and does not end the walk, so the entities of the other side then count
        // as one-sided.
        for (int side = 0; side < 2; ++side) {
            auto enumerator =
                m_delegate->synchronizerEntitiesEnumeratorAtUrlGetCount(this, *urls[side], &count);
            QVariant entity;
            while (enumerator && enumerator->nextObject(&entity))
                lists[side].append(entity);
        }
    }
    if (!m_delegate) {
        dismiss();
        return;
    }
    Walk walk(*this);
    const QVariantList &sideA = walk.forward ? lists[0] : lists[1];
    const QVariantList &sideB = walk.forward ? lists[1] : lists[0];
    qsizetype i = 0, j = 0;
    int steps = 0;
    while (i < sideA.size() && j < sideB.size()) {
        const int c = m_delegate->compareIdOfEntity(sideA.at(i), sideB.at(j));
        int counted = 1;
        if (c == -1) {
            walk.onSideAOnly(sideA.at(i++));
        } else if (c != 0) {
            walk.onSideBOnly(sideB.at(j++));
        } else {
            modifyWithReordering(sideA.at(i++), sideB.at(j++));
            counted = 2;
        }
        if (pollsStop(&steps, counted))
            break;
    }
    if (!m_delegate->wantsToStop()) {
        // The unread parts are wrapped as enumerators so that walkTail serves both walks. Ranges
        // get no special handling here.
        SyncListEnumerator restA(sideA.mid(i)), restB(sideB.mid(j));
        QVariant a, b;
        const bool hasA = restA.nextObject(&a);
        const bool hasB = restB.nextObject(&b);
        walkTail(walk, hasA, a, hasB, b, &restA, &restB, false);
    }
    dismiss();
}
