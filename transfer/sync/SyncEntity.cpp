#include "transfer/sync/SyncEntity.h"

bool SyncListEnumerator::nextObject(QVariant *entity)
{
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
