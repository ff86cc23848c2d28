/*
 * Tells the two kinds of URL apart, wraps and unwraps the shared pointers that entities carry, and
 * orders values that serve as keys. Type tests look at the type a QVariant really stores, so an
 * entity of another kind unwraps to null and is not converted. SyncListEnumerator replays a list
 * held in memory through the same interface that the walks read from.
 */
#include "transfer/sync/SyncEntity.h"

#include "platform/NullValue.h"

bool SyncListEnumerator::nextObject(QVariant *entity)
{
    // At the end *entity is left as it was, and further calls keep returning false.
    if (m_next >= m_entities.size())
        return false;
    *entity = m_entities.at(m_next++);
    return true;
}

bool IsListUrl(const QVariant &url)
{
    return url.typeId() == QMetaType::QVariantList;
}

bool IsTextUrl(const QVariant &url)
{
    return url.typeId() == QMetaType::QString;
}

SyncConnectionPtr ConnectionAtHeadOfUrl(const QVariant &url)
{
    if (!IsListUrl(url))
        return nullptr;
    const QVariantList list = url.toList();
    if (list.isEmpty() || !list.first().canConvert<SyncConnectionPtr>())
        return nullptr;
    return list.first().value<SyncConnectionPtr>();
}

QVariant ConnectionEntity(const SyncConnectionPtr &connection)
{
    return QVariant::fromValue(connection);
}

BranchPtr BranchOfEntity(const QVariant &entity)
{
    return entity.metaType() == QMetaType::fromType<BranchPtr>() ? entity.value<BranchPtr>() : nullptr;
}

RowDataPtr RowDataOfEntity(const QVariant &entity)
{
    return entity.metaType() == QMetaType::fromType<RowDataPtr>() ? entity.value<RowDataPtr>() : nullptr;
}

SyncModelObjectPtr ModelObjectOfEntity(const QVariant &entity)
{
    return entity.metaType() == QMetaType::fromType<SyncModelObjectPtr>() ? entity.value<SyncModelObjectPtr>()
                                                                          : nullptr;
}

int CompareSyncValues(const QVariant &first, const QVariant &second)
{
    const bool firstNull = IsNullValue(first) || !first.isValid();
    const bool secondNull = IsNullValue(second) || !second.isValid();
    // Two nulls are equal; a null against 5 gives -1, and 5 against a null gives 1.
    if (firstNull || secondNull)
        return firstNull == secondNull ? 0 : (firstNull ? -1 : 1);
    const QPartialOrdering order = QVariant::compare(first, second);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    if (first.metaType() != second.metaType())
        return first.metaType().id() < second.metaType().id() ? -1 : 1;
    const int text = QString::compare(first.toString(), second.toString());
    // QString::compare may return other magnitudes, while the walks test for exactly -1.
    return text < 0 ? -1 : (text > 0 ? 1 : 0);
}
