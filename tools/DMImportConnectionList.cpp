#include "tools/DMImportConnectionList.h"

#include "cloud/QCXCenter.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "platform/Localized.h"

#include <algorithm>

namespace {

using ItemPtr = std::shared_ptr<KRVConnectionListViewItem>;

bool HoldsServer(const QList<ItemPtr> &items, const TAdmServerPtr &server)
{
    return std::any_of(items.begin(), items.end(),
                       [&](const ItemPtr &item) { return item->server() == server; });
}

// Appends an item for every connection the items do not hold yet, in the list's order.
void AppendMissing(QList<ItemPtr> &items, const TAdmServerList &servers)
{
    for (const TAdmServerPtr &server : servers)
        if (!HoldsServer(items, server))
            items << std::make_shared<KRVConnectionListViewItem>(server);
}

void RemoveServersNotIn(QList<ItemPtr> &items, const TAdmServerList &servers)
{
    items.removeIf([&](const ItemPtr &item) { return !item->server() || !servers.contains(item->server()); });
}

} // namespace

DMImportConnectionList::DMImportConnectionList()
    : m_cloudNode(std::make_shared<KRVConnectionListViewItem>(Localized(QStringLiteral("korvanecloud")))),
      m_localNode(std::make_shared<KRVConnectionListViewItem>(Localized(QStringLiteral("myconnections"))))
{
}

void DMImportConnectionList::reloadServerList(QList<TAdmProjectPtr> &projects, const TAdmServerList &servers,
                                              bool signedIn)
{
    m_signedIn = signedIn;
    std::stable_sort(projects.begin(), projects.end(), [](const TAdmProjectPtr &a, const TAdmProjectPtr &b) {
        return SortProject(a.get(), b.get(), 0) < 0;
    });
    QList<ItemPtr> &cloud = m_cloudNode->children();
    const auto connectionsOf = [&servers](const TAdmProject &project) {
        TAdmServerList found = QCXCenter::retrieveArray(servers, project.qcxProjectUUID());
        std::stable_sort(found.begin(), found.end(), [](const TAdmServerPtr &a, const TAdmServerPtr &b) {
            return SortServerByName(a.get(), b.get(), 0) < 0;
        });
        return found;
    };
    const auto itemOf = [&cloud](const TAdmProjectPtr &project) -> ItemPtr {
        for (const ItemPtr &item : cloud)
            if (item->project() == project)
                return item;
        return nullptr;
    };
    if (signedIn) {
        for (const TAdmProjectPtr &project : projects) {
            ItemPtr item = itemOf(project);
            if (!item) {
                item = std::make_shared<KRVConnectionListViewItem>(project);
                cloud << item;
            }
            AppendMissing(item->children(), connectionsOf(*project));
        }
    }
    cloud.removeIf(
        [&](const ItemPtr &item) { return !item->project() || !projects.contains(item->project()); });
    for (const ItemPtr &item : cloud)
        RemoveServersNotIn(item->children(), connectionsOf(*item->project()));

    TAdmServerList locals;
    for (const TAdmServerPtr &server : servers)
        if (server && !server->qcxSync())
            locals << server;
    AppendMissing(m_localNode->children(), locals);
    RemoveServersNotIn(m_localNode->children(), locals);
}

bool DMImportConnectionList::startLoading(const QString &name)
{
    m_qcxLoadingCounter << name;
    return true;
}

bool DMImportConnectionList::stopLoading(const QString &name)
{
    m_qcxLoadingCounter.removeAll(name);
    return isLoading();
}

KRVConnectionListViewItem *DMImportConnectionList::connectionListViewChild(KRVConnectionListView *,
                                                                           qint64 index,
                                                                           KRVConnectionListViewItem *item)
{
    if (!item) {
        if (m_signedIn)
            return index == 0 ? m_cloudNode.get() : index == 1 ? m_localNode.get() : nullptr;
        item = m_localNode.get();
    }
    const QList<ItemPtr> &children = item->children();
    return index >= 0 && index < children.size() ? children[index].get() : nullptr;
}

bool DMImportConnectionList::connectionListViewIsItemExpandable(KRVConnectionListView *,
                                                                KRVConnectionListViewItem *item)
{
    return item && (item->isProjectNode() || item == m_cloudNode.get() || item == m_localNode.get());
}

qint64 DMImportConnectionList::connectionListViewNumberOfChildrenOfItem(KRVConnectionListView *,
                                                                        KRVConnectionListViewItem *item)
{
    if (!item)
        return m_signedIn ? 2 : m_localNode->children().size();
    return item->children().size();
}

QVariant DMImportConnectionList::connectionListViewObjectValue(KRVConnectionListView *, int,
                                                               KRVConnectionListViewItem *item)
{
    return item ? QVariant(item->displayName()) : QVariant();
}
