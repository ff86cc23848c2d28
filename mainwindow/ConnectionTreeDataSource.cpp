#include "mainwindow/ConnectionTreeDataSource.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/EntityKinds.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace {

int SchemaByName(const std::shared_ptr<TAdmSchema> &a, const std::shared_ptr<TAdmSchema> &b, void *)
{
    return SortByName(a.get(), b.get(), 0);
}

void SortServers(TAdmServerList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const TAdmServerPtr &a, const TAdmServerPtr &b) {
        return SortServer(a.get(), b.get(), 0) < 0;
    });
}

template <class List> QList<ConnectionTreeItem> ItemsOf(const List &list)
{
    QList<ConnectionTreeItem> items;
    for (const auto &object : list)
        items << ConnectionTreeItem::forObject(object);
    return items;
}

} // namespace

ConnectionTreeItem ConnectionTreeItem::forObject(const TAdmObjectPtr &object)
{
    ConnectionTreeItem item;
    item.object = object;
    if (!object)
        return item;
    if (std::dynamic_pointer_cast<TAdmProject>(object))
        item.kind = Project;
    else if (std::dynamic_pointer_cast<TAdmServer>(object))
        item.kind = Server;
    else if (std::dynamic_pointer_cast<TAdmSchema>(object))
        item.kind = Schema;
    else
        item.kind = Object;
    return item;
}

const void *ConnectionTreeItem::identity() const
{
    switch (kind) {
    case OtherSchemas:
        return group;
    case Node:
        return node.get();
    case Heading:
    case None:
        return nullptr;
    default:
        return object.get();
    }
}

ConnectionTreeDataSource::ConnectionTreeDataSource(KorvaneMainResources *resources,
                                                   MainConnectionTreeSetting *connSetting)
    : m_resources(resources), m_connSetting(connSetting)
{
    korvaneSyncIdentifiers << Localized(QStringLiteral("korvanecloud"))
                           << Localized(QStringLiteral("myconnections"));
}

bool ConnectionTreeDataSource::signedIn() const
{
    if (isLogin)
        return isLogin();
    QCXCenter *center = QCXCenter::defaultCenter();
    return center && center->isLogin();
}

bool ConnectionTreeDataSource::flattenConnections() const
{
    return m_resources && m_resources->mainViewFlattenConnectionItem->isChecked();
}

bool ConnectionTreeDataSource::flattenObjectList() const
{
    return m_resources && m_resources->mainViewFlattenObjectListItem->isChecked();
}

const TAdmServerList &ConnectionTreeDataSource::localList() const
{
    return flattenConnections() ? filteredServers : filteredServersRemained;
}

bool ConnectionTreeDataSource::treeFilterTextInForce() const
{
    return useConnectionTreeFilter && !connectionTreeSearchText.isEmpty();
}

bool ConnectionTreeDataSource::nameMatchesTreeFilter(const QString &name) const
{
    return !connectionTreeSearchText.isEmpty() &&
           name.contains(connectionTreeSearchText, Qt::CaseInsensitive);
}

TAdmServerList ConnectionTreeDataSource::filterServerArray(const TAdmServerList &list) const
{
    if (!useActiveConnectionInFilter && !treeFilterTextInForce())
        return list;
    TAdmServerList kept;
    for (const TAdmServerPtr &server : list) {
        if (useActiveConnectionInFilter && !server->Active())
            continue;
        QList<std::shared_ptr<TAdmSchema>> schemas;
        for (const TAdmObjectSpacePtr &space : server->databases()) {
            if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(space))
                schemas << schema;
        }
        if (nameMatchesTreeFilter(server->name()) || !filterSchemaArray(schemas).isEmpty())
            kept << server;
    }
    return kept;
}

QList<std::shared_ptr<TAdmSchema>>
ConnectionTreeDataSource::filterSchemaArray(const QList<std::shared_ptr<TAdmSchema>> &list) const
{
    if (!treeFilterTextInForce())
        return list;
    // Only lists already loaded are looked at: filtering never loads from the server.
    const auto holdsMatch = [this](const TAdmSchema &schema) {
        const auto any = [this](const auto &objects) {
            QList<TAdmObjectPtr> named;
            for (const auto &object : objects)
                named << object;
            return !filterOtherItemsBelowSchemaArray(named).isEmpty();
        };
        return any(schema.tables()) || any(schema.views()) || any(schema.indexes()) ||
               any(schema.storedprocs()) || any(schema.queries()) || any(schema.events()) ||
               any(schema.triggers());
    };
    QList<std::shared_ptr<TAdmSchema>> kept;
    for (const auto &schema : list) {
        if (schema->Active() && holdsMatch(*schema))
            kept << schema;
    }
    for (const auto &schema : list) {
        if (!kept.contains(schema) && nameMatchesTreeFilter(schema->name()))
            kept << schema;
    }
    return kept;
}

QList<TAdmProjectPtr> ConnectionTreeDataSource::filterProjectArray(const QList<TAdmProjectPtr> &list) const
{
    if (!useActiveConnectionInFilter && !treeFilterTextInForce())
        return list;
    QList<TAdmProjectPtr> kept;
    for (const TAdmProjectPtr &project : list) {
        if ((!useActiveConnectionInFilter && nameMatchesTreeFilter(project->name())) ||
            !filterServerArray(filteredProjectsTableData.value(project->qcxProjectUUID())).isEmpty())
            kept << project;
    }
    return kept;
}

QList<TAdmObjectPtr>
ConnectionTreeDataSource::filterOtherItemsBelowSchemaArray(const QList<TAdmObjectPtr> &list) const
{
    if (!treeFilterTextInForce())
        return list;
    QList<TAdmObjectPtr> kept;
    for (const TAdmObjectPtr &object : list) {
        auto named = std::dynamic_pointer_cast<TAdmNamedObject>(object);
        if (named && nameMatchesTreeFilter(named->name()))
            kept << object;
    }
    return kept;
}

void ConnectionTreeDataSource::_updatefilterServersNVGroup()
{
    filteredServers.clear();
    filteredServersRemained.clear();
    SortServers(TAdmServer::servers());
    SortServers(TAdmServer::serversRemained());
    filteredServers << filterServerArray(TAdmServer::splitServerArrayIsCloud(TAdmServer::servers(), false));
    filteredServersRemained << filterServerArray(
        TAdmServer::splitServerArrayIsCloud(TAdmServer::serversRemained(), false));
}

void ConnectionTreeDataSource::_updateFilteredProjectsTableData()
{
    filteredProjectsTableData.clear();
    const TAdmServerList cloud = TAdmServer::splitServerArrayIsCloud(TAdmServer::servers(), true);
    for (const TAdmProjectPtr &project : m_cloudProjects) {
        TAdmServerList list =
            filterServerArray(TAdmServer::splitServerArrayProjectID(cloud, project->qcxProjectUUID()));
        SortServers(list);
        filteredProjectsTableData.insert(project->qcxProjectUUID(), list);
    }
}

TAdmServerList ConnectionTreeDataSource::filteredServersInProjectWithUUID(const QString &uuid) const
{
    return filteredProjectsTableData.value(uuid);
}

TAdmServerList ConnectionTreeDataSource::filteredChildrenOfProject(const TAdmProject &project)
{
    _updateFilteredProjectsTableData();
    return filteredServersInProjectWithUUID(project.qcxProjectUUID());
}

QList<std::shared_ptr<TAdmSchema>>
ConnectionTreeDataSource::filteredSchemasOfSchemasGroup(OtherSchemasGroup *group)
{
    QList<std::shared_ptr<TAdmSchema>> schemas = filterSchemaArray(group->schemas());
    std::stable_sort(schemas.begin(), schemas.end(),
                     [](const auto &a, const auto &b) { return SortByName(a.get(), b.get(), 0) < 0; });
    return schemas;
}

QList<TAdmObjectPtr> ConnectionTreeDataSource::filteredChildrenOfNode(const ConnectionTreeNode &node)
{
    // The group refills its rows from the holder's current lists whenever it is asked for.
    if (m_connSetting)
        m_connSetting->GetNodeGroupByObject(node.holder());
    return filterOtherItemsBelowSchemaArray(flattenObjectList() ? node.flattenlists() : node.lists());
}

bool ConnectionTreeDataSource::currentSchemaShown(const TAdmServer &server) const
{
    auto current = std::dynamic_pointer_cast<TAdmSchema>(server.currentSchema());
    if (!current)
        return false;
    return current->name().contains(connectionTreeSearchText, Qt::CaseInsensitive) ||
           !filterSchemaArray({current}).isEmpty();
}

qint64 ConnectionTreeDataSource::numberOfChildrenOfItem(const ConnectionTreeItem &item)
{
    switch (item.kind) {
    case ConnectionTreeItem::None: {
        _updatefilterServersNVGroup();
        const qint64 local = localList().size();
        if (!signedIn())
            return local;
        filteredProjects.clear();
        _updateFilteredProjectsTableData();
        filteredProjects << filterProjectArray(m_cloudProjects);
        std::stable_sort(filteredProjects.begin(), filteredProjects.end(),
                         [](const auto &a, const auto &b) { return SortProject(a.get(), b.get(), 0) < 0; });
        SortServers(flattenConnections() ? TAdmServer::servers() : TAdmServer::serversRemained());
        return korvaneSyncIdentifiers.size();
    }
    case ConnectionTreeItem::Heading: {
        qint64 count = 0;
        if (item.heading == korvaneSyncIdentifiers.value(1)) {
            _updatefilterServersNVGroup();
            count = localList().size();
        }
        if (item.heading == korvaneSyncIdentifiers.value(0))
            return filteredProjects.size();
        return count;
    }
    case ConnectionTreeItem::Project: {
        const TAdmServerList children =
            filteredChildrenOfProject(static_cast<const TAdmProject &>(*item.object));
        childrenDictOfConnectionTree.insert(item.identity(), ItemsOf(children));
        return children.size();
    }
    case ConnectionTreeItem::Server: {
        const auto &server = static_cast<const TAdmServer &>(*item.object);
        if (!server.Active() || server.serverType() != kServerTypeOracle)
            return 0;
        qint64 count = currentSchemaShown(server) ? 1 : 0;
        if (OtherSchemasGroup *group = server.otherSchemasGroup()) {
            group->sortUsingFunction(SchemaByName, nullptr);
            ++count;
        }
        return count;
    }
    case ConnectionTreeItem::OtherSchemas: {
        const QList<std::shared_ptr<TAdmSchema>> schemas = filteredSchemasOfSchemasGroup(item.group);
        childrenDictOfConnectionTree.insert(item.identity(), ItemsOf(schemas));
        return schemas.size();
    }
    case ConnectionTreeItem::Schema: {
        ConnectionTreeNodesGroup *group =
            m_connSetting ? m_connSetting->GetNodeGroupByObject(item.object) : nullptr;
        return group ? group->selectedobjects().size() : 0;
    }
    case ConnectionTreeItem::Node: {
        const QList<TAdmObjectPtr> children = filteredChildrenOfNode(*item.node);
        childrenDictOfConnectionTree.insert(item.identity(), ItemsOf(children));
        return children.size();
    }
    case ConnectionTreeItem::Object:
        return 0;
    }
    return 0;
}

ConnectionTreeItem ConnectionTreeDataSource::childOfItem(qint64 index, const ConnectionTreeItem &item)
{
    ConnectionTreeItem child;
    const auto localAt = [&] { return ConnectionTreeItem::forObject(localList().value(index)); };
    switch (item.kind) {
    case ConnectionTreeItem::None:
        if (signedIn()) {
            child.kind = ConnectionTreeItem::Heading;
            child.heading = korvaneSyncIdentifiers.value(index);
            return child;
        }
        return localAt();
    case ConnectionTreeItem::Heading:
        if (item.heading == korvaneSyncIdentifiers.value(0))
            return ConnectionTreeItem::forObject(filteredProjects.value(index));
        return localAt();
    case ConnectionTreeItem::Project:
    case ConnectionTreeItem::OtherSchemas:
    case ConnectionTreeItem::Node:
        return childrenDictOfConnectionTree.value(item.identity()).value(index);
    case ConnectionTreeItem::Server: {
        const auto &server = static_cast<const TAdmServer &>(*item.object);
        ConnectionTreeItem group;
        group.kind = ConnectionTreeItem::OtherSchemas;
        group.group = server.otherSchemasGroup();
        if (index == 1)
            return group;
        if (index == 0)
            return currentSchemaShown(server) ? ConnectionTreeItem::forObject(server.currentSchema()) : group;
        return child;
    }
    case ConnectionTreeItem::Schema: {
        // The count just refilled the group; each row refills its own lists when listed.
        ConnectionTreeNodesGroup *group =
            m_connSetting ? m_connSetting->NodeGroupOfObject(item.object) : nullptr;
        if (group) {
            child.kind = ConnectionTreeItem::Node;
            child.node = group->selectedobjects().value(index);
        }
        return child.node ? child : ConnectionTreeItem();
    }
    case ConnectionTreeItem::Object:
        return child;
    }
    return child;
}

bool ConnectionTreeDataSource::isItemExpandable(const ConnectionTreeItem &item)
{
    switch (item.kind) {
    case ConnectionTreeItem::Server:
        return static_cast<const TAdmServer &>(*item.object).Active();
    case ConnectionTreeItem::Heading:
        return signedIn();
    case ConnectionTreeItem::Project:
        return true;
    case ConnectionTreeItem::OtherSchemas:
        return item.group && item.group->numberOfSchemas() > 0;
    case ConnectionTreeItem::Schema: {
        const QVariantMap preferences = GetUserDefaultValue(1, QStringLiteral("preferences")).toMap();
        if (preferences.contains(QStringLiteral("ShowTablesInConnectionsTree")))
            showTablesInConnectionsTree =
                preferences.value(QStringLiteral("ShowTablesInConnectionsTree")).toBool();
        return showTablesInConnectionsTree && static_cast<const TAdmObjectSpace &>(*item.object).Active();
    }
    case ConnectionTreeItem::Node:
        if (std::dynamic_pointer_cast<TAdmSchema>(item.node->holder()))
            return true;
        return !(flattenObjectList() ? item.node->flattenlists() : item.node->lists()).isEmpty();
    default:
        return false;
    }
}

QString ConnectionTreeDataSource::objectValue(const ConnectionTreeItem &item) const
{
    switch (item.kind) {
    case ConnectionTreeItem::Heading:
        return item.heading;
    case ConnectionTreeItem::Project:
        return static_cast<const TAdmProject &>(*item.object).name() + projectOwnerSuffix(item);
    case ConnectionTreeItem::OtherSchemas:
        return Localized(QStringLiteral("otherschemas"));
    case ConnectionTreeItem::Node:
        return item.node->name();
    case ConnectionTreeItem::Server:
    case ConnectionTreeItem::Schema:
        return static_cast<const TAdmNamedObject &>(*item.object).name();
    case ConnectionTreeItem::Object:
        if (auto named = std::dynamic_pointer_cast<TAdmNamedObject>(item.object))
            return named->objectDisplayName(false);
        return QString();
    case ConnectionTreeItem::None:
        return QString();
    }
    return QString();
}

QString ConnectionTreeDataSource::projectOwnerSuffix(const ConnectionTreeItem &item) const
{
    if (item.kind != ConnectionTreeItem::Project)
        return QString();
    const auto &project = static_cast<const TAdmProject &>(*item.object);
    const QString own = loginUUID
                            ? loginUUID()
                            : (QCXCenter::defaultCenter() ? QCXCenter::defaultCenter()->uuid() : QString());
    return project.qcxOwnerUserUUID() != own ? QStringLiteral(" (%1)").arg(project.qcxOwnerKorvaneID())
                                             : QString();
}

QIcon ConnectionTreeDataSource::iconForItem(const ConnectionTreeItem &item, int *tag) const
{
    if (tag)
        *tag = 0;
    if (!m_resources)
        return {};
    switch (item.kind) {
    case ConnectionTreeItem::Heading:
        return m_resources->getConnectionTreeIcon(item.heading == korvaneSyncIdentifiers.value(0));
    case ConnectionTreeItem::Project:
        return m_resources->imageNamed(
            static_cast<const TAdmProject &>(*item.object).qcxProjectMembersCount() > 1
                ? QStringLiteral("OV_Project_Collaborate")
                : QStringLiteral("OV_Project"));
    case ConnectionTreeItem::Server: {
        const auto *server = static_cast<const TAdmServer *>(item.object.get());
        return m_resources->connectionIconByTAdmServer(server, server->Active());
    }
    case ConnectionTreeItem::Schema:
        return m_resources->schemaIcon(static_cast<const TAdmObjectSpace &>(*item.object).Active());
    case ConnectionTreeItem::OtherSchemas:
        return m_resources->entityIconByContext(nullptr, kTypeIdOtherSchemas);
    case ConnectionTreeItem::Node:
        if (tag)
            *tag = item.node->type();
        return m_resources->entityIconByContext(nullptr, item.node->type());
    case ConnectionTreeItem::Object: {
        const int type = GetTypeIdForEntity(item.object.get());
        const std::shared_ptr<SQLContext> context = GetContextForEntity(item.object.get());
        if (type == kTypeIdView || type == kTypeIdProcedure || type == kTypeIdFunction) {
            QString status;
            if (auto view = std::dynamic_pointer_cast<TAdmView>(item.object))
                status = view->status();
            else if (auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(item.object))
                status = routine->status().toString();
            return m_resources->entityIconByContext(context,
                                                    status == QLatin1String("INVALID") ? type + 62 : type);
        }
        if (type == kTypeIdQuery) {
            if (auto query = std::dynamic_pointer_cast<TAdmQuery>(item.object))
                return m_resources->queryIconByTAdmQuery(query.get());
        }
        if (tag)
            *tag = type;
        return m_resources->entityIconForObject(context, *item.object, type);
    }
    case ConnectionTreeItem::None:
        return {};
    }
    return {};
}

bool ConnectionTreeDataSource::expandedFlag(const ConnectionTreeItem &item) const
{
    switch (item.kind) {
    case ConnectionTreeItem::Node:
        return item.node->expandedInConnectionTree;
    case ConnectionTreeItem::OtherSchemas:
        return item.group && item.group->expandedInConnectionTree;
    case ConnectionTreeItem::Heading:
        return true;
    case ConnectionTreeItem::None:
        return false;
    default: {
        auto named = std::dynamic_pointer_cast<TAdmNamedObject>(item.object);
        return named && named->expandedInConnectionTree;
    }
    }
}

bool MenuOffersRename(const QMenu *menu)
{
    if (!menu)
        return false;
    const QString rename = Localized(QStringLiteral("rename"));
    for (QAction *action : menu->actions()) {
        if (action->text() == rename)
            return action->isEnabled();
    }
    return false;
}

bool ConnectionTreeDataSource::shouldEditItem(const ConnectionTreeItem &item)
{
    if (item.kind == ConnectionTreeItem::Node || !menuForSelectedRow)
        return false;
    return MenuOffersRename(menuForSelectedRow());
}

QString ConnectionTreeDataSource::nameToRename(const QString &value, const ConnectionTreeItem &item) const
{
    auto named = std::dynamic_pointer_cast<TAdmNamedObject>(item.object);
    if (!named)
        return QString();
    const QString name = value.trimmed();
    if (!isValidCloudObjectName(name)) {
        const auto refuse = [this](const char *key) {
            if (alert)
                alert(Localized(QStringLiteral("warning")), Localized(QString::fromLatin1(key)));
            return QString();
        };
        if (item.kind == ConnectionTreeItem::Server)
            return refuse("connnamehasinvalidchars");
        const TAdmServerPtr selected = selectedServer ? selectedServer() : nullptr;
        if (std::dynamic_pointer_cast<TAdmQuery>(named) && selected && selected->qcxSync())
            return refuse("querynamehasinvalidchars");
    }
    return name;
}

void ConnectionTreeDataSource::didRename(const TAdmNamedObject &object, const QString &oldName,
                                         const QString &newName, bool shownBelowParent)
{
    // A designer still under the old name would save a second object beside the renamed one.
    TellOpenTabsRenamed(object, oldName, newName);
    const int type = GetTypeIdForEntity(&object);
    if (type != kTypeIdConnection) {
        if (RefreshByEntityId)
            RefreshByEntityId(type);
    } else if (shownBelowParent && refreshWholeConnectionTree) {
        refreshWholeConnectionTree(false);
    }
}

bool ConnectionTreeDataSource::setObjectValue(const QString &value, const ConnectionTreeItem &item,
                                              bool shownBelowParent)
{
    auto named = std::dynamic_pointer_cast<TAdmNamedObject>(item.object);
    const QString name = nameToRename(value, item);
    const QString oldName = named ? named->name() : QString();
    if (!named || name.isEmpty() || !named->rename(name))
        return false;
    didRename(*named, oldName, name, shownBelowParent);
    return true;
}

void ConnectionTreeDataSource::itemDidExpand(const ConnectionTreeItem &item)
{
    if (!trackConnectionTreeNodesExpandedState)
        return;
    setExpandedFlag(item, true);
    if (item.kind == ConnectionTreeItem::Node) {
        auto schema = std::dynamic_pointer_cast<TAdmSchema>(item.node->holder());
        if (schema && !schema->IsObjectGottenForSelectedType(item.node->type()) &&
            schema->GetSelectedTypeOfObjects(false, item.node->type(), true) && reloadConnectionTreeItem)
            reloadConnectionTreeItem(nullptr);
    }
}

void ConnectionTreeDataSource::itemDidCollapse(const ConnectionTreeItem &item)
{
    if (trackConnectionTreeNodesExpandedState)
        setExpandedFlag(item, false);
}

void ConnectionTreeDataSource::setExpandedFlag(const ConnectionTreeItem &item, bool expanded)
{
    if (item.kind == ConnectionTreeItem::Node)
        item.node->expandedInConnectionTree = expanded;
    else if (item.kind == ConnectionTreeItem::OtherSchemas)
        item.group->expandedInConnectionTree = expanded;
    else if (auto named = std::dynamic_pointer_cast<TAdmNamedObject>(item.object))
        named->expandedInConnectionTree = expanded;
}
