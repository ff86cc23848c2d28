#pragma once

// The generic two-sided synchronizer: it asks its delegate for the entities at its two URLs, walks the
// two sorted streams in step like a merge join, and reports every difference back to the delegate. A
// modified entity is handled by child synchronizers one level deeper.
//
// Mode bits: 1 modify entities that differ, 2 insert entities present only on the source side, 4 delete
// entities present only on the other side. Direction bits: 1 the first URL is the source, 64 both
// directions.

#include "transfer/sync/SynchronizerDelegate.h"

#include <cstdint>
#include <memory>

enum SyncMode : int32_t {
    SyncModeModify = 1,
    SyncModeInsert = 2,
    SyncModeDelete = 4,
    SyncModeDeleteInsertModify = 7,
};

enum SyncDirection : int16_t {
    SyncDirectionForward = 1,
    SyncDirectionBoth = 64,
};

// The walk asks the delegate whether to stop each time it has counted this many steps.
inline constexpr int kSyncStopPollSteps = 10000;

// A synchronizer held by a shared pointer can hand itself on (the structure comparison pools the
// children it made).
class Synchronizer : public std::enable_shared_from_this<Synchronizer>
{
public:
    Synchronizer() = default;
    virtual ~Synchronizer() = default;
    Synchronizer(const Synchronizer &) = delete;
    Synchronizer &operator=(const Synchronizer &) = delete;

    void synchronizeWithoutReordering();
    void synchronizeWithReordering();
    void synchronizeForInsert(const QVariant &entity, bool isForwardSync);
    void synchronizeForDelete(const QVariant &entity, bool isForwardSync);
    void synchronizeForModification(const QVariant &entity, bool reorder = false);
    void synchronizeForTableModification(const QVariant &table);

    // Takes the URLs, mode, direction, main synchronizer and depth of the other; not its tag or delegate.
    void copyConfigOf(const Synchronizer &other);
    // Both URLs extended by the entity: one more list element, or "%@%@/" for a text URL.
    void appendUrlsWithEntity(const QVariant &entity);
    static QVariant lastEntityOfUrl(const QVariant &url);

    void setDelegate(SynchronizerDelegate *delegate) { m_delegate = delegate; }
    SynchronizerDelegate *delegate() const { return m_delegate; }
    void setAsMainSynchronizer() { m_mainMgr = this; }
    Synchronizer *mainSynchronizer() const { return m_mainMgr; }
    void setMainSynchronizer(Synchronizer *main) { m_mainMgr = main; }

    int64_t depthOfPath() const { return m_depthOfPath; }
    void setDepthOfPath(int64_t depth) { m_depthOfPath = depth; }
    int64_t tag() const { return m_tag; }
    void setTag(int64_t tag) { m_tag = tag; }
    QVariant url1() const { return m_url1; }
    void setUrl1(const QVariant &url) { m_url1 = url; }
    QVariant url2() const { return m_url2; }
    void setUrl2(const QVariant &url) { m_url2 = url; }
    int32_t mode() const { return m_mode; }
    void setMode(int32_t mode) { m_mode = mode; }
    int16_t direction() const { return m_direction; }
    void setDirection(int16_t direction) { m_direction = direction; }

    virtual void dismiss() {}
    virtual BranchPtr branch() const { return nullptr; }
    virtual void setBranch(const BranchPtr &) {}
    virtual SyncConnectionPtr dataTransferHandle() const { return nullptr; }
    virtual void setDataTransferHandle(const SyncConnectionPtr &) {}
    // The connection that serves a URL; none for a synchronizer without connections.
    virtual SyncConnectionPtr connectionFromUrl(const QVariant &) const { return nullptr; }

protected:
    // Whether the delegate's doMinusQuery compares this whole level (the walk without reordering).
    virtual bool comparesLevelByMinusQuery() const { return false; }

private:
    struct Walk;
    bool pollsStop(int *steps, int counted);
    void walkTail(const Walk &walk, bool sideAHasEntity, QVariant a, bool sideBHasEntity, QVariant b,
                  SyncEntityEnumerator *restA, SyncEntityEnumerator *restB, bool withBranches);
    void modifyWithReordering(const QVariant &a, const QVariant &b);

    Synchronizer *m_mainMgr = nullptr;
    int64_t m_depthOfPath = 0;
    int64_t m_tag = 0;
    QVariant m_url1;
    QVariant m_url2;
    int32_t m_mode = 0;
    int16_t m_direction = 0;
    SynchronizerDelegate *m_delegate = nullptr;
};
