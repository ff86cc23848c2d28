// The picker's outline: a model that asks the host's data source for everything, and the images of
// its rows.

#include "Common/ServerType.h"
#include "connection/ConnectionImages.h"
#include "connection/KRVConnectionListView.h"

KRVConnectionListOutlineModel::KRVConnectionListOutlineModel(KRVConnectionListView *view)
    : QAbstractItemModel(view), m_view(view)
{
}

void KRVConnectionListOutlineModel::reload()
{
    beginResetModel();
    m_places.clear();
    endResetModel();
}

KRVConnectionListViewItem *KRVConnectionListOutlineModel::itemOfIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<KRVConnectionListViewItem *>(index.internalPointer()) : nullptr;
}

QModelIndex KRVConnectionListOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    KRVConnectionListViewDataSource *source = m_view->dataSource();
    if (!source || column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    KRVConnectionListViewItem *parentItem = itemOfIndex(parent);
    KRVConnectionListViewItem *child = source->connectionListViewChild(m_view, row, parentItem);
    if (!child)
        return {};
    m_places.insert(child, {parentItem, row});
    return createIndex(row, 0, child);
}

QModelIndex KRVConnectionListOutlineModel::parent(const QModelIndex &child) const
{
    const auto place = m_places.constFind(itemOfIndex(child));
    if (place == m_places.cend() || !place->first)
        return {};
    const auto parentPlace = m_places.constFind(place->first);
    if (parentPlace == m_places.cend())
        return {};
    return createIndex(parentPlace->second, 0, place->first);
}

int KRVConnectionListOutlineModel::rowCount(const QModelIndex &parent) const
{
    KRVConnectionListViewDataSource *source = m_view->dataSource();
    if (!source || parent.column() > 0)
        return 0;
    KRVConnectionListViewItem *item = itemOfIndex(parent);
    if (item && !source->connectionListViewIsItemExpandable(m_view, item))
        return 0;
    return static_cast<int>(
        std::max<qint64>(0, source->connectionListViewNumberOfChildrenOfItem(m_view, item)));
}

int KRVConnectionListOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool KRVConnectionListOutlineModel::hasChildren(const QModelIndex &parent) const
{
    KRVConnectionListViewDataSource *source = m_view->dataSource();
    if (!source)
        return false;
    if (!parent.isValid())
        return rowCount(parent) > 0;
    return source->connectionListViewIsItemExpandable(m_view, itemOfIndex(parent));
}

QString KRVConnectionListOutlineModel::imageNameOfItem(const KRVConnectionListViewItem &item)
{
    if (item.isKorvaneCloudNode())
        return QStringLiteral("OV_KorvaneCloud");
    if (item.isMyConnectionNode())
        return QStringLiteral("OV_MyConnection");
    if (item.isProjectNode())
        return item.project()->qcxProjectMembersCount() >= 2 ? QStringLiteral("OV_Project_Collaborate")
                                                             : QStringLiteral("OV_Project");
    if (!item.isServerNode())
        return QString();
    static const struct
    {
        int serverType;
        const char *image;
    } images[] = {
        {kServerTypeMySQL, "OV_Connection_MySQL_On"},     {kServerTypePostgreSQL, "OV_Connection_PgSQL_On"},
        {kServerTypeOracle, "OV_Connection_Oracle_On"},   {kServerTypeSQLite, "OV_Connection_SQLite_On"},
        {kServerTypeSQLServer, "OV_Connection_MSSQL_On"}, {kServerTypeMariaDB, "OV_Connection_MariaDB_On"},
    };
    for (const auto &image : images)
        if (image.serverType == item.server()->serverType())
            return QString::fromLatin1(image.image);
    return QString();
}

QVariant KRVConnectionListOutlineModel::data(const QModelIndex &index, int role) const
{
    const KRVConnectionListViewItem *item = itemOfIndex(index);
    KRVConnectionListViewDataSource *source = m_view->dataSource();
    if (!item || !source)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->displayName();
    case Qt::DecorationRole: {
        const QString image = imageNameOfItem(*item);
        return image.isEmpty() ? QVariant() : QVariant(ConnectionImage(image));
    }
    case Qt::UserRole:
        return source->connectionListViewObjectValue(m_view, 0,
                                                     const_cast<KRVConnectionListViewItem *>(item));
    default:
        return {};
    }
}
