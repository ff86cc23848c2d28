#include "designers/privileges/PrivilegeManager.h"

#include "designers/privileges/PrivilegeManagerRules.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/Localized.h"
#include "ui/controls/OwnIcons.h"

#include <QTreeView>

#include <algorithm>
#include <typeinfo>

namespace {
template <class List> void sortNamed(List &list)
{
    std::sort(list.begin(), list.end(),
              [](const auto &a, const auto &b) { return SortByName(a.get(), b.get(), 0) < 0; });
}

std::unique_ptr<PrivilegeTreeNode> groupNode(int id, int serverType,
                                             const std::shared_ptr<TAdmObjectSpace> &schema)
{
    auto node = std::make_unique<PrivilegeTreeNode>();
    node->groupId = id;
    node->name = Localized(PrivilegeGroupKey(id, serverType));
    node->schema = schema;
    return node;
}

std::unique_ptr<PrivilegeTreeNode> objectNode(const TAdmObjectPtr &object)
{
    auto node = std::make_unique<PrivilegeTreeNode>();
    node->object = object;
    return node;
}

// The members of a schema's group: its loader, then its list (the kinds the tree knows).
QList<TAdmObjectPtr> schemaGroupMembers(TAdmObjectSpace &schema, int id)
{
    QList<TAdmObjectPtr> members;
    auto take = [&members](const auto &list) {
        for (const auto &object : list)
            members << object;
    };
    switch (id) {
    case PrivilegeGroup::Tables:
        schema.GetTablesWithDetailsAndReloadCategories(false, false);
        take(schema.tables());
        break;
    case PrivilegeGroup::Views:
        schema.GetViewsWithDetailsAndReloadCategories(false, false);
        take(schema.views());
        break;
    case PrivilegeGroup::Routines:
        schema.GetStoredProcsAndReloadCategories(false);
        take(schema.storedprocs());
        break;
    case PrivilegeGroup::Sequences:
        schema.GetSequences(false);
        take(schema.sequences());
        break;
    case PrivilegeGroup::Types:
        schema.GetTypes(false);
        take(schema.types());
        break;
    case PrivilegeGroup::TriggerFunctions:
        schema.GetTriggerFunctions(false);
        take(schema.triggerfuncs());
        break;
    case PrivilegeGroup::Packages:
        schema.GetPackages(false);
        take(schema.packages());
        break;
    case PrivilegeGroup::MaterializedViews:
        schema.GetMaterializedViews(false);
        take(schema.materializedviews());
        break;
    case PrivilegeGroup::Java:
        schema.GetJava(false);
        take(schema.java());
        break;
    default:
        break;
    }
    return members;
}

// The group kind an object of the main window lives in.
int groupOfObject(const TAdmObject *object)
{
    struct Kind
    {
        bool (*is)(const TAdmObject *);
        int group;
    };
    static const Kind kinds[] = {
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmTable *>(o) != nullptr; },
         PrivilegeGroup::Tables},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmView *>(o) != nullptr; },
         PrivilegeGroup::Views},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmStoredProc *>(o) != nullptr; },
         PrivilegeGroup::Routines},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmJava *>(o) != nullptr; },
         PrivilegeGroup::Java},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmMaterializedView_oracle *>(o) != nullptr; },
         PrivilegeGroup::MaterializedViews},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmPackage *>(o) != nullptr; },
         PrivilegeGroup::Packages},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmType_oracle *>(o) != nullptr; },
         PrivilegeGroup::Types},
        {[](const TAdmObject *o) { return dynamic_cast<const TAdmSequence *>(o) != nullptr; },
         PrivilegeGroup::Sequences},
    };
    for (const Kind &kind : kinds)
        if (kind.is(object))
            return kind.group;
    return PrivilegeGroup::Tables;
}

bool isTableOrView(const TAdmObject *object)
{
    return dynamic_cast<const TAdmTable *>(object) || dynamic_cast<const TAdmView *>(object);
}
} // namespace

PrivilegeTreeNodes PrivilegeManager::GetObjectTreeItems(const TAdmObjectPtr &holder)
{
    PrivilegeTreeNodes items;
    const int type = serverType();
    if (!holder) {
        auto root = groupNode(PrivilegeGroup::System, type, nullptr);
        root->active = true;
        for (int id : PrivilegeRootGroups(type)) {
            auto group = groupNode(id, type, nullptr);
            group->parent = root.get();
            root->children.push_back(std::move(group));
        }
        items.push_back(std::move(root));
        return items;
    }
    auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(holder);
    if (!space || !space->Active())
        return items;
    const bool schema = std::dynamic_pointer_cast<TAdmSchema>(holder) != nullptr;
    const QList<int> ids =
        schema ? PrivilegeSchemaGroups(type, serverVersion()) : PrivilegeCatalogGroups(type);
    for (int id : ids)
        items.push_back(groupNode(id, type, schema ? space : nullptr));
    return items;
}

void PrivilegeManager::GetGroupItems(PrivilegeTreeNode &group)
{
    QList<TAdmObjectPtr> members;
    if (group.schema) {
        members = schemaGroupMembers(*group.schema, group.groupId);
    } else if (m_server && group.groupId == PrivilegeGroup::Schemas) {
        m_server->GetDatabases(false);
        for (const TAdmObjectSpacePtr &space : m_server->databases())
            members << space;
    } else if (m_server && group.groupId == PrivilegeGroup::Directories) {
        m_server->GetDirectories(false);
        for (const TAdmNamedObjectPtr &directory : m_server->directories())
            members << directory;
    } else {
        return;
    }
    sortNamed(members);
    for (const TAdmObjectPtr &member : members)
        group.children.push_back(objectNode(member));
}

PrivilegeTreeNodes PrivilegeManager::childrenOf(PrivilegeTreeNode &node)
{
    if (node.isGroup()) {
        PrivilegeTreeNode holder;
        holder.groupId = node.groupId;
        holder.schema = node.schema;
        GetGroupItems(holder);
        return std::move(holder.children);
    }
    if (std::dynamic_pointer_cast<TAdmObjectSpace>(node.object))
        return GetObjectTreeItems(node.object);
    PrivilegeTreeNodes columns;
    if (!isItemExpandable(node))
        return columns;
    if (auto table = std::dynamic_pointer_cast<TAdmTable>(node.object)) {
        table->GetFieldsInfo();
        for (const TAdmFieldDefPtr &field : table->GetFieldDefs())
            columns.push_back(objectNode(field));
    } else if (auto view = std::dynamic_pointer_cast<TAdmView>(node.object)) {
        view->GetFieldsInfo();
        for (const auto &field : view->GetFieldDefs())
            columns.push_back(objectNode(field));
    }
    return columns;
}

bool PrivilegeManager::isItemExpandable(const PrivilegeTreeNode &node) const
{
    if (node.isGroup())
        return true;
    if (auto *space = dynamic_cast<const TAdmObjectSpace *>(node.object.get()))
        return space->Active();
    if (isTableOrView(node.object.get()))
        return PrivilegeTableHasColumns(serverType(), serverVersion());
    if (dynamic_cast<const TAdmStoredProc *>(node.object.get()))
        return PrivilegeRoutineHasColumns(serverType());
    return false;
}

QIcon PrivilegeManager::iconOf(const PrivilegeTreeNode &node) const
{
    if (node.isGroup())
        return OwnIcon(PrivilegeGroupIcon(node.groupId, serverType()));
    return willDisplayExtraCell(node);
}

void PrivilegeManager::OnClickObjTree(const QModelIndex &index)
{
    PrivilegeTreeNode *node = m_treeModel->nodeOf(index);
    if (node && std::dynamic_pointer_cast<TAdmObjectSpace>(node->object))
        OpenSchema(node);
}

void PrivilegeManager::OnDoubleClickObjTree(const QModelIndex &index)
{
    const PrivilegeTreeNode *node = m_treeModel->nodeOf(index);
    if (node && node->isGroup())
        m_privObjectOutlineView->expand(index);
}

void PrivilegeManager::OpenSchema(PrivilegeTreeNode *node)
{
    auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(node->object);
    if (!space)
        return;
    if (!space->Active() && space->Activate()) {
        m_treeModel->unloadChildren(node);
        m_treeModel->loadChildren(node);
        m_treeModel->refreshRow(node);
    }
    m_privObjectOutlineView->expand(m_treeModel->indexOf(node));
}

PrivilegeTreeNode *PrivilegeManager::selectedNode() const
{
    if (!m_privObjectOutlineView)
        return nullptr;
    return m_treeModel->nodeOf(m_privObjectOutlineView->currentIndex());
}

void PrivilegeManager::selectNode(const PrivilegeTreeNode *node)
{
    const QModelIndex index = m_treeModel->indexOf(node);
    if (!index.isValid())
        return;
    m_privObjectOutlineView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_privObjectOutlineView->scrollTo(index);
}

void PrivilegeManager::expandAll(const QModelIndex &index)
{
    PrivilegeTreeNode *node = m_treeModel->nodeOf(index);
    if (!node || !isItemExpandable(*node))
        return;
    m_treeModel->loadChildren(node);
    m_privObjectOutlineView->expand(index);
    for (int row = 0; row < m_treeModel->rowCount(index); ++row)
        expandAll(m_treeModel->index(row, 0, index));
}

void PrivilegeManager::SelectObjectInConnectionTree(const TAdmObjectPtr &object)
{
    view();
    // Only what is expandable already opens: inactive schemas stay closed.
    expandAll(m_treeModel->index(0, 0));
    if (!object || ExtraSelectObjectInConnectionTree(object))
        return;
    auto findSchemaRow = [this](const QString &name) -> PrivilegeTreeNode * {
        PrivilegeTreeNode *root = m_treeModel->nodeOf(m_treeModel->index(0, 0));
        if (!root)
            return nullptr;
        for (auto &group : root->children)
            if (group->groupId == PrivilegeGroup::Schemas) {
                m_treeModel->loadChildren(group.get());
                for (auto &child : group->children) {
                    const auto *named = dynamic_cast<const TAdmNamedObject *>(child->object.get());
                    if (named && named->name() == name)
                        return child.get();
                }
            }
        return nullptr;
    };
    if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(object)) {
        if (PrivilegeTreeNode *row = findSchemaRow(schema->name())) {
            OpenSchema(row);
            selectNode(row);
        }
        return;
    }
    TAdmSchema *holder = getSchemaEntity(object.get());
    PrivilegeTreeNode *row = holder ? findSchemaRow(holder->name()) : nullptr;
    if (!row)
        return;
    OpenSchema(row);
    const int kind = groupOfObject(object.get());
    const auto *wanted = dynamic_cast<const TAdmNamedObject *>(object.get());
    for (auto &group : row->children) {
        if (group->groupId != kind)
            continue;
        m_treeModel->loadChildren(group.get());
        m_privObjectOutlineView->expand(m_treeModel->indexOf(group.get()));
        for (auto &child : group->children) {
            const TAdmObject *candidate = child->object.get();
            const auto *named = dynamic_cast<const TAdmNamedObject *>(candidate);
            if (named && wanted && typeid(*candidate) == typeid(*object) && named->name() == wanted->name()) {
                selectNode(child.get());
                return;
            }
        }
    }
}

QString PrivilegeManager::schemaNameOf(const PrivilegeTreeNode *node)
{
    for (; node; node = node->parent)
        if (auto *schema = dynamic_cast<const TAdmSchema *>(node->object.get()))
            return schema->name();
    return QStringLiteral("");
}

QString PrivilegeManager::GetObjectTypeString(const TAdmObject *object) const
{
    if (dynamic_cast<const TAdmSchema *>(object))
        return QStringLiteral("Schema");
    if (dynamic_cast<const TAdmObjectSpace *>(object))
        return QStringLiteral("Catalog");
    if (dynamic_cast<const TAdmTable *>(object))
        return QStringLiteral("Table");
    if (dynamic_cast<const TAdmView *>(object))
        return QStringLiteral("View");
    if (dynamic_cast<const TAdmFieldDef *>(object))
        return QStringLiteral("Column");
    return GetExtraObjectTypeString(object);
}

QIcon PrivilegeManager::GetImageFromObject(const TAdmNamedObject *grantee) const
{
    if (dynamic_cast<const TAdmUser *>(grantee))
        return image("OV_User");
    if (grantee && grantee->name().toLower() == QLatin1String("public"))
        return image("OV_Public");
    return image("OV_Group");
}

QIcon PrivilegeManager::granteeImage(const TAdmObjectPrivDef *record) const
{
    if (record && record->grantee())
        return GetImageFromObject(record->grantee().get());
    // A grantee the user list lacks: PUBLIC or a role the account may not list.
    const bool isPublic = record && record->granteeName().toLower() == QLatin1String("public");
    return image(isPublic ? "OV_Public" : "OV_Group");
}

QIcon PrivilegeManager::GetPrivImage(int state) const
{
    switch (state) {
    case 1:
        return image("OV_Grant");
    case 2:
        return image("OV_Grant_Option");
    case 3:
        return image("OV_Deny");
    default:
        return image("OV_Revoke");
    }
}

PrivilegeRecordDictionary *PrivilegeManager::GetSelectedObjectPrivilegeList()
{
    m_emptyRecords.entries.clear();
    return &m_emptyRecords;
}

QList<int> PrivilegeManager::supportedPrivileges(TAdmObject *object) const
{
    QList<int> types;
    auto numbers = [&types](const QStringList &codes) {
        for (const QString &code : codes)
            types << code.toInt();
    };
    if (auto *table = dynamic_cast<const TAdmTable *>(object))
        numbers(table->GetSupportedPrivs());
    else if (auto *view = dynamic_cast<const TAdmView *>(object))
        numbers(view->GetSupportedPrivs());
    else if (auto *routine = dynamic_cast<const TAdmStoredProc *>(object))
        numbers(routine->GetSupportedPrivs());
    else if (auto *field = dynamic_cast<const TAdmFieldDef *>(object))
        types = field->GetSupportedPrivs();
    else if (auto *space = dynamic_cast<const TAdmObjectSpace *>(object))
        numbers(space->GetSupportedPrivs());
    return types;
}
