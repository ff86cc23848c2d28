/*
 * Fills and drives the object tree of the privilege window, where a row is either a group or a
 * model object and its children are read on demand. readChildren describes the wanted row, runs
 * readTreeChildren as a job on the connection and hands back the rows, or no value after a failed
 * read. The free functions that run in that job take the server, its type and version as arguments
 * and keep off the widgets. Opening, expanding and selecting go through the tree model's
 * loadChildren, so whatever must follow a load sits in a callback. The last methods turn objects
 * and privilege states into type names, icons and privilege numbers.
 */
#include "designers/privileges/PrivilegeManager.h"

#include "access/ConnectionWorker.h"
#include "designers/privileges/PrivilegeManagerRules.h"
#include "designers/privileges/TreeReadTold.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/OracleDictionaryRows.h"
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
#include <utility>

namespace {
// The comparator says true just for a negative SortByName result, so equal names compare false
// both ways round, as std::sort requires; with <= 0 the behaviour would be undefined.
template <class List> void sortNamed(List &list)
{
    std::sort(list.begin(), list.end(),
              [](const auto &a, const auto &b) { return SortByName(a.get(), b.get(), 0) < 0; });
}

// A group row holds no object. Its schema decides where groupItems looks for members: in that
// schema when it is set, in the server's own lists when it is null.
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

// A schema a read needs open: false when it cannot be opened (the connection holds the error).
bool opened(TAdmObjectSpace &space)
{
    return space.Active() || space.Activate();
}

// The members of a schema's group: its loader, then its list (the kinds the tree knows). The schema is
// opened here, not by the loader, so that a failure is the read's to tell.
QList<TAdmObjectPtr> schemaGroupMembers(TAdmObjectSpace &schema, int id, bool *failed)
{
    // An empty list with failed set means the schema would not open; an empty list alone means the
    // group has no members. failed is not reset here, so the caller starts it at false.
    QList<TAdmObjectPtr> members;
    if (!opened(schema)) {
        *failed = true;
        return members;
    }
    auto take = [&members](const auto &list) {
        for (const auto &object : list)
            members << object;
    };
    // An id without a case gives an empty list and leaves failed alone, so the row simply has
    // nothing under it. A new schema group needs a case here, and a row in groupOfObject's table
    // if its objects are to be found from the main window.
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
    // The first test that passes wins, so the row order would matter for an object that fits two
    // of them. An object that passes none is looked for under Tables.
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

namespace {

// What the tree's reads know of the window: they run on its connection's worker, not with it.
struct TreeContext
{
    std::shared_ptr<TAdmServer> server;
    int type = 0;
    int version = 0;
};

// Builds rows without calling a loader, which is why PrepareShow can use it directly. A null
// holder gives the single root with its groups already beneath it, an active schema or catalog
// gives its groups, and anything else, an inactive space included, gives an empty list.
PrivilegeTreeNodes objectTreeItems(const TAdmObjectPtr &holder, int type, int version)
{
    PrivilegeTreeNodes items;
    if (!holder) {
        auto root = groupNode(PrivilegeGroup::System, type, nullptr);
        root->active = true;
        for (int id : PrivilegeRootGroups(type)) {
            auto group = groupNode(id, type, nullptr);
            // The raw parent pointer stays valid when root is moved into items: the move hands
            // over the unique_ptr, while the node keeps its address.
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
    const QList<int> ids = schema ? PrivilegeSchemaGroups(type, version) : PrivilegeCatalogGroups(type);
    for (int id : ids)
        items.push_back(groupNode(id, type, schema ? space : nullptr));
    return items;
}

// Answers without reading, so an expandable row may still turn out empty. An inactive space says
// no, which keeps expandAll from opening closed schemas; a click opens them through OpenSchema.
bool expandable(const PrivilegeTreeNode &node, int type, int version)
{
    if (node.isGroup())
        return true;
    if (auto *space = dynamic_cast<const TAdmObjectSpace *>(node.object.get()))
        return space->Active();
    if (isTableOrView(node.object.get()))
        return PrivilegeTableHasColumns(type, version);
    if (dynamic_cast<const TAdmStoredProc *>(node.object.get()))
        return PrivilegeRoutineHasColumns(type);
    return false;
}

PrivilegeTreeNodes groupItems(const PrivilegeTreeNode &group, const TreeContext &context, bool *failed)
{
    QList<TAdmObjectPtr> members;
    const std::shared_ptr<TAdmServer> &server = context.server;
    // Without a schema, Schemas and Directories are the groups that have members; another id ends
    // with no rows. failed speaks for the schema branch alone.
    if (group.schema) {
        members = schemaGroupMembers(*group.schema, group.groupId, failed);
    } else if (server && group.groupId == PrivilegeGroup::Schemas) {
        server->GetDatabases(false);
        for (const TAdmObjectSpacePtr &space : server->databases())
            members << space;
    } else if (server && group.groupId == PrivilegeGroup::Directories) {
        server->GetDirectories(false);
        for (const TAdmNamedObjectPtr &directory : server->directories())
            members << directory;
    }
    sortNamed(members);
    PrivilegeTreeNodes children;
    for (const TAdmObjectPtr &member : members)
        children.push_back(objectNode(member));
    return children;
}

// The node's children as the model reads them; a schema not yet active is activated first. failed is
// set when a schema could not be opened; the dictionary's failed reads are the caller's watch's.
PrivilegeTreeNodes readTreeChildren(const PrivilegeTreeNode &node, const TreeContext &context, bool *failed)
{
    if (node.isGroup())
        return groupItems(node, context, failed);
    // Tested ahead of expandable, which says no to an inactive space: in the other order a closed
    // schema would come back empty and never be opened.
    if (auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(node.object)) {
        if (!opened(*space)) {
            *failed = true;
            return {};
        }
        return objectTreeItems(node.object, context.type, context.version);
    }
    PrivilegeTreeNodes columns;
    if (!expandable(node, context.type, context.version))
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

} // namespace

PrivilegeTreeNodes PrivilegeManager::GetObjectTreeItems(const TAdmObjectPtr &holder)
{
    return objectTreeItems(holder, serverType(), serverVersion());
}

void PrivilegeManager::readChildren(const PrivilegeTreeNode &node,
                                    std::function<void(std::optional<PrivilegeTreeNodes>)> done)
{
    const std::shared_ptr<SQLConnectionBase> connection = m_server ? m_server->sqlConnection() : nullptr;
    // Without a connection, done runs before this method returns, and with an empty list, which
    // counts as a read that succeeded. Callers must cope with an answer that comes at once as well
    // as one that comes later.
    if (!connection)
        return done(PrivilegeTreeNodes{});
    // The job reads from a description of the node: the tree's rows stay on the main thread.
    auto asked = std::make_shared<PrivilegeTreeNode>();
    // These are shares in the object and the schema, so both stay alive for the job even if the
    // row is dropped from the tree meanwhile.
    asked->groupId = node.groupId;
    asked->object = node.object;
    asked->schema = node.schema;
    // The rows read, or none when the read failed (an empty list is no answer for a failed one).
    using Reading = std::shared_ptr<std::optional<PrivilegeTreeNodes>>;
    // Rows are held by unique_ptr and cannot be copied, so the result travels behind a shared_ptr
    // and the callback moves the rows out. Type and version are taken before the job starts, so
    // the job need not ask the window for them.
    RunOnConnectionBeside<Reading>(
        connection, this, m_treeLoads,
        [asked, connection,
         context = TreeContext{m_server, serverType(), serverVersion()}](const TaskTicket &) {
            PrivilegeTreeNodes children;
            // On failure the rows gathered so far are dropped and an empty optional goes back, so
            // a half-read list is not taken for a whole one.
            if (!ReadTreeRowsTellingFailure(*connection, [&] {
                    bool failed = false;
                    children = readTreeChildren(*asked, context, &failed);
                    return !failed;
                }))
                return std::make_shared<std::optional<PrivilegeTreeNodes>>();
            return std::make_shared<std::optional<PrivilegeTreeNodes>>(std::move(children));
        },
        [done = std::move(done)](const Reading &read) { done(std::move(*read)); });
    emit isProcessingChanged();
    m_treeLoads.whenIdle([this] { emit isProcessingChanged(); });
}

bool PrivilegeManager::isItemExpandable(const PrivilegeTreeNode &node) const
{
    return expandable(node, serverType(), serverVersion());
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

// loadView switches off the view's own expanding on double click, so it happens here: group rows
// open, and a second double click does not close them again.
void PrivilegeManager::OnDoubleClickObjTree(const QModelIndex &index)
{
    const PrivilegeTreeNode *node = m_treeModel->nodeOf(index);
    if (node && node->isGroup())
        m_privObjectOutlineView->expand(index);
}

// Calls then last, after the row has been refreshed and expanded. If the row's object is not a
// space, nothing happens and then is not called.
void PrivilegeManager::OpenSchema(PrivilegeTreeNode *node, std::function<void()> then)
{
    auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(node->object);
    if (!space)
        return;
    // An inactive schema shows no groups: its activation comes with them, in the load's job.
    if (!space->Active())
        m_treeModel->unloadChildren(node);
    m_treeModel->loadChildren(node, [this, node, then = std::move(then)] {
        // The load may have activated the space, which turns isItemExpandable's answer for this
        // row from no to yes, so the row is refreshed before it is expanded.
        m_treeModel->refreshRow(node);
        m_privObjectOutlineView->expand(m_treeModel->indexOf(node));
        if (then)
            then();
    });
}

PrivilegeTreeNode *PrivilegeManager::selectedNode() const
{
    if (!m_privObjectOutlineView)
        return nullptr;
    return m_treeModel->nodeOf(m_privObjectOutlineView->currentIndex());
}

// Makes the row current as well as selected, so a change of row also fires currentChanged, which
// loadView wires to outlineViewSelectionDidChange. A node without a valid index leaves the
// selection as it was.
void PrivilegeManager::selectNode(const PrivilegeTreeNode *node)
{
    const QModelIndex index = m_treeModel->indexOf(node);
    if (!index.isValid())
        return;
    m_privObjectOutlineView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_privObjectOutlineView->scrollTo(index);
}

// The rows an expansion still waits for; the last one to come runs then.
struct PrivilegeManager::Expansion
{
    int left = 0;
    std::function<void()> then;
};

// Rows open level by level as their loads come in. A null or unexpandable node has nothing to wait
// for, so then runs before this returns; then itself may be empty.
void PrivilegeManager::expandAll(PrivilegeTreeNode *node, std::function<void()> then)
{
    auto expansion = std::make_shared<Expansion>();
    expansion->then = std::move(then);
    if (node && isItemExpandable(*node))
        expandUnder(node, expansion);
    else if (expansion->then)
        expansion->then();
}

void PrivilegeManager::expandUnder(PrivilegeTreeNode *row, const std::shared_ptr<Expansion> &expansion)
{
    // A row is counted before its load starts, and its children are counted before it is taken
    // off, so the count cannot reach zero early. A root with two groups that have nothing
    // expandable goes to 1, to 3 when both groups are asked for, to 2 as the root's callback ends,
    // then to 1 and 0 as the groups come in, and then runs. Loads that answer at once keep the
    // same rule, since the root's own 1 is still standing.
    ++expansion->left;
    m_treeModel->loadChildren(row, [this, row, expansion] {
        m_privObjectOutlineView->expand(m_treeModel->indexOf(row));
        for (auto &child : row->children)
            if (isItemExpandable(*child))
                expandUnder(child.get(), expansion);
        // Swapped out before the call, so it runs once and its captures are released right after.
        if (--expansion->left == 0 && expansion->then)
            std::exchange(expansion->then, nullptr)();
    });
}

// Expands the tree, loads the Schemas group, finds the schema's row and leaves the rest to
// selectInSchema, each step in the callback of the one before. The tree shows the separate server
// object made in PrepareShow, so rows are matched by name, not by pointer.
void PrivilegeManager::SelectObjectInConnectionTree(const TAdmObjectPtr &object)
{
    // loadView creates the tree model, so the view is asked for before m_treeModel is used.
    view();
    // Only what is expandable already opens: inactive schemas stay closed.
    expandAll(m_treeModel->nodeOf(m_treeModel->index(0, 0)), [this, object] {
        if (!object || ExtraSelectObjectInConnectionTree(object))
            return;
        auto schema = std::dynamic_pointer_cast<TAdmSchema>(object);
        TAdmSchema *holder = schema ? schema.get() : getSchemaEntity(object.get());
        PrivilegeTreeNode *root = m_treeModel->nodeOf(m_treeModel->index(0, 0));
        if (!holder || !root)
            return;
        for (auto &group : root->children) {
            if (group->groupId != PrivilegeGroup::Schemas)
                continue;
            // holder is a bare pointer and the callback may run later, so the name is copied now;
            // object is captured as a shared_ptr.
            m_treeModel->loadChildren(
                group.get(), [this, group = group.get(), name = holder->name(), object] {
                    for (auto &child : group->children) {
                        const auto *named = dynamic_cast<const TAdmNamedObject *>(child->object.get());
                        if (named && named->name() == name) {
                            selectInSchema(child.get(), object);
                            return;
                        }
                    }
                });
        }
    });
}

void PrivilegeManager::selectInSchema(PrivilegeTreeNode *schemaRow, const TAdmObjectPtr &object)
{
    OpenSchema(schemaRow, [this, schemaRow, object] {
        // A schema is its own target. This must precede groupOfObject, whose table has no row for
        // schemas and would answer Tables.
        if (std::dynamic_pointer_cast<TAdmSchema>(object)) {
            selectNode(schemaRow);
            return;
        }
        const int kind = groupOfObject(object.get());
        for (auto &group : schemaRow->children) {
            if (group->groupId != kind)
                continue;
            m_treeModel->loadChildren(group.get(), [this, group = group.get(), object] {
                m_privObjectOutlineView->expand(m_treeModel->indexOf(group));
                const auto *wanted = dynamic_cast<const TAdmNamedObject *>(object.get());
                for (auto &child : group->children) {
                    const TAdmObject *candidate = child->object.get();
                    const auto *named = dynamic_cast<const TAdmNamedObject *>(candidate);
                    // The exact class must agree as well as the name, so another kind of object
                    // with the same name is passed by. The name comparison is case-sensitive:
                    // Orders does not match ORDERS.
                    if (named && wanted && typeid(*candidate) == typeid(*object) &&
                        named->name() == wanted->name()) {
                        selectNode(child.get());
                        return;
                    }
                }
            });
        }
    });
}

// Starts at the node itself and climbs. Group rows hold a null object, for which dynamic_cast
// gives null, so they are stepped over: a column climbs past its table and the Tables group to the
// schema. A null node, or a row with no schema above it, falls out of the loop.
QString PrivilegeManager::schemaNameOf(const PrivilegeTreeNode *node)
{
    for (; node; node = node->parent)
        if (auto *schema = dynamic_cast<const TAdmSchema *>(node->object.get()))
            return schema->name();
    return QStringLiteral("");
}

// Schema is tested before Catalog because a schema is an object space too; the other way round it
// would be called a Catalog.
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

// State 0 and any number without a case show as revoked. These states are not the menu tags set in
// loadView: grant is state 1 here, while grantall has tag 0 there.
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

// The manager keeps ownership of the dictionary it returns. Each call empties it, so entries seen
// through an earlier pointer are gone.
PrivilegeRecordDictionary *PrivilegeManager::GetSelectedObjectPrivilegeList()
{
    m_emptyRecords.entries.clear();
    return &m_emptyRecords;
}

QList<int> PrivilegeManager::supportedPrivileges(TAdmObject *object) const
{
    QList<int> types;
    // Tables, views, routines and spaces give their codes as strings, columns as numbers already.
    // toInt yields 0 for a string that is not a number.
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
