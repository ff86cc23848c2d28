/*
 * Resolves a comparison row to the entities of its two sides. Each query keeps an index per side
 * into its owner's entity lists, and setting one side's index looks up the other side's by key, so
 * the owner must be set first. The field getters read the owner's lists again on each call, so an
 * index holds only while those lists keep their order.
 */
#include "transfer/sync/structure/SyncStructQuery.h"

#include "model/TAdmConstraintDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/SyncEntity.h"
#include "transfer/sync/structure/DBStructureSyncDelegate.h"

namespace {

// Unique and check constraints are matched by their symbol, every other entity by its name.
bool StructureSameKey(const TAdmObject *a, const TAdmObject *b)
{
    if (dynamic_cast<const TAdmConstraintDef *>(a))
        return dynamic_cast<const TAdmConstraintDef *>(b) && CompareConstraintIdentity(a, b) == 0;
    // A table has one primary key: the two sides' keys are one row whatever their names.
    if (dynamic_cast<const TAdmPrimaryKeyDef *>(a))
        return dynamic_cast<const TAdmPrimaryKeyDef *>(b) != nullptr;
    auto *named = dynamic_cast<const TAdmNamedObject *>(a);
    auto *other = dynamic_cast<const TAdmNamedObject *>(b);
    // Entries without a model object or a name fail the casts and match nothing.
    return named && other && named->name() == other->name();
}

} // namespace

int32_t SyncStructQuery::FindField(const QVariant &entity, const QVariantList &list)
{
    const SyncModelObjectPtr object = ModelObjectOfEntity(entity);
    if (!object)
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (StructureSameKey(object.get(), ModelObjectOfEntity(list.at(i)).get()))
            return static_cast<int32_t>(i);
    return -1;
}

void SyncStructQuery::setRowOfLeftField(int32_t index)
{
    // Without an owner the other side keeps its earlier index; with one, an entity that has no
    // counterpart sets it to -1.
    m_fieldIndex[0] = index;
    if (m_owner)
        m_fieldIndex[1] = FindField(leftField(), m_owner->entitiesInUrl(1));
}

void SyncStructQuery::setRowOfRightField(int32_t index)
{
    m_fieldIndex[1] = index;
    if (m_owner)
        m_fieldIndex[0] = FindField(rightField(), m_owner->entitiesInUrl(0));
}

QVariant SyncStructQuery::leftField() const
{
    if (!m_owner || m_fieldIndex[0] < 0)
        return {};
    return m_owner->entitiesInUrl(0).value(m_fieldIndex[0]);
}

QVariant SyncStructQuery::rightField() const
{
    if (!m_owner || m_fieldIndex[1] < 0)
        return {};
    return m_owner->entitiesInUrl(1).value(m_fieldIndex[1]);
}
