#pragma once

// What the connection tree lists: group headings (signed in only), cloud projects, connections, the
// current schema and the other-schemas group of an open connection, a schema's object groups and
// their objects; how many children a row has and which sits at an index, which rows expand, their
// texts and icons, in-place renaming and the bookkeeping of expanded rows.
//
// The count of a row is asked before its children; the children of projects, other-schemas groups
// and object groups are computed by the count and served from childrenDictOfConnectionTree.

#include "mainwindow/connectiontree/ConnectionTreeItem.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"

#include <QHash>
#include <QIcon>
#include <QStringList>
#include <functional>

class ConnectionTreeNode;
class KorvaneMainResources;
class MainConnectionTreeSetting;
class TAdmSchema;
class OtherSchemasGroup;
class QMenu;

// In-place renaming of a row is allowed when its menu offers an enabled rename item.
bool MenuOffersRename(const QMenu *menu);

class ConnectionTreeDataSource
{
public:
    ConnectionTreeDataSource(KorvaneMainResources *resources, MainConnectionTreeSetting *connSetting);

    // Rows (an invalid item is the root)
    qint64 numberOfChildrenOfItem(const ConnectionTreeItem &item);
    ConnectionTreeItem childOfItem(qint64 index, const ConnectionTreeItem &item);
    bool isItemExpandable(const ConnectionTreeItem &item);
    QString objectValue(const ConnectionTreeItem &item) const;
    // The end of objectValue drawn light grey: " (owner id)" on a project another user owns, else empty.
    QString projectOwnerSuffix(const ConnectionTreeItem &item) const;
    // The row's icon; *tag receives the type id the cell is tagged with (0 when the cell keeps none).
    QIcon iconForItem(const ConnectionTreeItem &item, int *tag = nullptr) const;
    // The flag the tree keeps for the row, where the row has one.
    bool expandedFlag(const ConnectionTreeItem &item) const;
    // Sets that flag, whether or not recording is on.
    void setExpandedFlag(const ConnectionTreeItem &item, bool expanded);

    // Renaming in place. shownBelowParent: the row sits under a heading or a project.
    bool shouldEditItem(const ConnectionTreeItem &item);
    bool setObjectValue(const QString &value, const ConnectionTreeItem &item, bool shownBelowParent);
    // The name an edit of the row asks for, trimmed; empty when refused (the user was told) or empty.
    QString nameToRename(const QString &value, const ConnectionTreeItem &item) const;
    // The open tabs and the lists after the object, until now oldName, took its new name.
    void didRename(const TAdmNamedObject &object, const QString &oldName, const QString &newName,
                   bool shownBelowParent);

    // Expansion bookkeeping, after the tree expanded or collapsed the row.
    void itemDidExpand(const ConnectionTreeItem &item);
    void itemDidCollapse(const ConnectionTreeItem &item);

    // DataSourceHelper
    TAdmServerList filteredServersInProjectWithUUID(const QString &uuid) const;
    TAdmServerList filteredChildrenOfProject(const TAdmProject &project);
    QList<std::shared_ptr<TAdmSchema>> filteredSchemasOfSchemasGroup(OtherSchemasGroup *group);
    QList<TAdmObjectPtr> filteredChildrenOfNode(const ConnectionTreeNode &node);

    // The tree filter: names containing connectionTreeSearchText (any case) while
    // useConnectionTreeFilter, and only open connections while useActiveConnectionInFilter; each
    // answers its input when it has nothing to do.
    TAdmServerList filterServerArray(const TAdmServerList &list) const;
    QList<std::shared_ptr<TAdmSchema>>
    filterSchemaArray(const QList<std::shared_ptr<TAdmSchema>> &list) const;
    QList<TAdmProjectPtr> filterProjectArray(const QList<TAdmProjectPtr> &list) const;
    QList<TAdmObjectPtr> filterOtherItemsBelowSchemaArray(const QList<TAdmObjectPtr> &list) const;

    // Fields of the main window controller that the tree uses.
    QList<TAdmProjectPtr> m_cloudProjects;
    TAdmServerList filteredServers, filteredServersRemained;
    QList<TAdmProjectPtr> filteredProjects;
    QHash<QString, TAdmServerList> filteredProjectsTableData;
    QHash<const void *, QList<ConnectionTreeItem>> childrenDictOfConnectionTree;
    bool showTablesInConnectionsTree = true;
    bool trackConnectionTreeNodesExpandedState = true;
    bool useConnectionTreeFilter = false;
    bool useActiveConnectionInFilter = false;
    QString connectionTreeSearchText;
    QStringList korvaneSyncIdentifiers;

    // What the tree asks of the rest of the main window. Unset members do nothing.
    std::function<bool()> isLogin;                                                // default: the cloud centre
    std::function<QString()> loginUUID;                                           // default: the cloud centre
    std::function<void(const ConnectionTreeItem *item)> reloadConnectionTreeItem; // null: whole tree
    std::function<void(int typeId)> RefreshByEntityId;
    std::function<void(bool retrieveBySQL)> refreshWholeConnectionTree;
    std::function<void(const QString &title, const QString &message)> alert;
    std::function<QMenu *()> menuForSelectedRow;
    std::function<TAdmServerPtr()> selectedServer;

    // Whether a search text narrows the rows listed now.
    bool treeFilterTextInForce() const;

private:
    bool nameMatchesTreeFilter(const QString &name) const;
    void _updatefilterServersNVGroup();
    void _updateFilteredProjectsTableData();
    bool flattenConnections() const;
    bool flattenObjectList() const;
    bool currentSchemaShown(const TAdmServer &server) const;
    bool signedIn() const;
    const TAdmServerList &localList() const;

    KorvaneMainResources *m_resources;
    MainConnectionTreeSetting *m_connSetting;
};
