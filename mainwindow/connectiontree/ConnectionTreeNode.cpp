/*
 * Builds the rows shown under a connection, catalog or schema and keeps them between reloads.
 * MainConnectionTreeSetting holds one group of rows per key, and the key is made of names rather
 * than pointers, so a holder loaded anew under the same names finds its old group and the row
 * choices in it. GetNodeGroupByObject finds or creates the group and has setParent refill its rows
 * from the holder. NodeGroupOfObject skips the refill while the group still belongs to that very
 * holder. Only selected schema rows are sorted, and a snapshot of the sorted input spares the next
 * sort when nothing has changed.
 */
#include "mainwindow/connectiontree/ConnectionTreeNode.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "mainwindow/connectiontree/ObjectNames.h"
#include "mainwindow/objectlist/ObjectCategories.h"
#include "model/EntityKinds.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"

#include <algorithm>

namespace {

bool OneOf(int serverType, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), serverType) != types.end();
}

// The two lists of a schema row as the row's kind and the server type give them.
void FillSchemaRow(const TAdmObjectSpace &space, int type, int serverType, QList<TAdmObjectPtr> &lists,
                   QList<TAdmObjectPtr> &flat)
{
    const bool pg = serverType == kServerTypePostgreSQL, ora = serverType == kServerTypeOracle;
    // The cases only assign, so both lists must arrive empty. A kind that the server type does not
    // offer then simply leaves them empty.
    switch (type) {
    case kTypeIdTable:
        lists = CategoriesAndRest(space.tablesCategories(), space.tablesNotInCategories(), space.tables());
        flat = AsObjects(space.tables());
        break;
    case kTypeIdView:
        lists = CategoriesAndRest(space.viewsCategories(), space.viewsNotInCategories(), space.views());
        flat = AsObjects(space.views());
        break;
    // Procedures have no case of their own: the stored routines of a schema are all listed under
    // the function row.
    case kTypeIdFunction:
        lists = CategoriesAndRest(space.storedprocsCategories(), space.storedprocsNotInCategories(),
                                  space.storedprocs());
        flat = AsObjects(space.storedprocs());
        break;
    case kTypeIdEvent:
        // For other server types the events row may exist, but it gets no objects.
        if (OneOf(serverType, {kServerTypeMySQL, kServerTypeMariaDB})) {
            lists =
                CategoriesAndRest(space.eventsCategories(), space.eventsNotInCategories(), space.events());
            flat = AsObjects(space.events());
        }
        break;
    case kTypeIdIndex:
        // SQLite fills both lists here, with categories and flat. The other server types named
        // below fill only the first and leave the flat list empty.
        if (serverType == kServerTypeSQLite) {
            lists =
                CategoriesAndRest(space.indexesCategories(), space.indexesNotInCategories(), space.indexes());
            flat = AsObjects(space.indexes());
        } else if (OneOf(serverType, {kServerTypePostgreSQL, kServerTypeOracle, kServerTypeSQLServer})) {
            lists = AsObjects(space.indexes());
        }
        break;
    case kTypeIdTrigger:
        if (serverType == kServerTypeSQLite) {
            lists = CategoriesAndRest(space.triggersCategories(), space.triggersNotInCategories(),
                                      space.triggers());
            flat = AsObjects(space.triggers());
        } else if (pg || ora) {
            lists = AsObjects(space.triggers());
        }
        break;
    case kTypeIdQuery:
        lists = CategoriesAndRest(space.queriesCategories(), space.queriesNotInCategories(), space.queries());
        flat = AsObjects(space.queries());
        break;
    // From here on the kinds have no categories: the first list takes the plain objects and the
    // flat list stays empty.
    case kTypeIdAggregate:
        if (pg)
            lists = AsObjects(space.aggregates());
        break;
    case kTypeIdConversion:
        if (pg)
            lists = AsObjects(space.conversions());
        break;
    case kTypeIdDomain:
        if (pg)
            lists = AsObjects(space.domains());
        break;
    case kTypeIdTriggerFunction:
        if (pg)
            lists = AsObjects(space.triggerfuncs());
        break;
    case kTypeIdOperator:
        if (pg)
            lists = AsObjects(space.operators());
        break;
    case kTypeIdOperatorClass:
        if (pg)
            lists = AsObjects(space.operclasses());
        break;
    case kTypeIdSequence:
        if (pg || ora)
            lists = AsObjects(space.sequences());
        break;
    case kTypeIdType:
        if (pg || ora)
            lists = AsObjects(space.types());
        break;
    case kTypeIdSynonym:
        if (ora)
            lists = AsObjects(space.synonyms());
        break;
    case kTypeIdDatabaseLink:
        if (ora)
            lists = AsObjects(space.databaselinks());
        break;
    case kTypeIdPackage:
        if (ora)
            lists = AsObjects(space.packages());
        break;
    case kTypeIdMaterializedView:
        if (pg || ora)
            lists = AsObjects(space.materializedviews());
        break;
    case kTypeIdMaterializedViewLog:
        if (ora)
            lists = AsObjects(space.materializedviewslogs());
        break;
    case kTypeIdJava:
        if (ora)
            lists = AsObjects(space.java());
        break;
    case kTypeIdXMLSchema:
        if (ora)
            lists = AsObjects(space.xmlschemas());
        break;
    case kTypeIdRecycleBin:
        if (ora)
            lists = AsObjects(space.recyclebinobjects());
        break;
    default:
        break;
    }
}

// By object type id when the kinds differ, then by name in the Finder's order; each object's type id
// and name key are made once, so that a list of tens of thousands does not collate names again at
// every comparison.
void SortNamedObjectsByDefault(QList<TAdmObjectPtr> &objects)
{
    // The sort works on these records instead of the objects, so each cast, type lookup and name
    // key is needed once per object rather than at each comparison.
    struct Keyed
    {
        int type;
        bool named;
        QByteArray key;
        TAdmObjectPtr object;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(objects.size()));
    for (const TAdmObjectPtr &object : std::as_const(objects)) {
        const auto *named = dynamic_cast<const TAdmNamedObject *>(object.get());
        keyed.push_back({GetTypeIdForEntity(object.get()), named != nullptr,
                         named ? finderSortKey(named->name()) : QByteArray(), object});
    }
    // The sort is stable, so objects of one kind with equal names keep the order they came in and
    // do not change places from one refill to the next.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        // The type decides first, which keeps each kind together in a list that mixes them.
        if (a.type != b.type)
            return a.type < b.type;
        return a.named && b.named && a.key < b.key;
    });
    // The records number as many as the objects and are dropped afterwards, so their pointers can
    // be moved back in place.
    for (qsizetype i = 0; i < objects.size(); ++i)
        objects[i] = std::move(keyed[size_t(i)].object);
}

const TAdmServer *ServerOf(const TAdmObject &object)
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(&object);
    return named ? dynamic_cast<const TAdmServer *>(named->server()) : nullptr;
}

// Answers -1 when no connection can be found for the holder; ConnectionTreeGroupRows treats that
// value as an unknown server type.
int ServerTypeOf(const TAdmObject &holder)
{
    const TAdmServer *server = ServerOf(holder);
    return server ? server->serverType() : -1;
}

// Part of the group key: a cloud and a local connection of the same name get separate groups. No
// connection at all counts as local.
QString CloudOrLocal(const TAdmServer *server)
{
    return server && server->qcxSync() ? QStringLiteral("Cloud") : QStringLiteral("Local");
}

} // namespace

// The order of the calls to add is the order of the rows in the group. An unknown group kind gives
// no rows.
QList<ConnectionTreeRowSpec> ConnectionTreeGroupRows(int groupKind, int serverType)
{
    QList<ConnectionTreeRowSpec> rows;
    const auto add = [&rows](int type, const char *label, bool labelIsKey, bool selected) {
        // A null label becomes an empty string, which the group's constructor leaves as it is
        // instead of looking it up.
        rows.append({type, label ? QString::fromLatin1(label) : QString(), labelIsKey, selected});
    };
    if (groupKind == kGroupOfSchema) {
        // Without a known server type the events, indexes and triggers rows start unselected.
        const bool known = serverType != -1;
        add(kTypeIdTable, "tables", true, true);
        add(kTypeIdView, "views", true, true);
        if (serverType != kServerTypeSQLite)
            add(kTypeIdFunction, "functions", true, true);
        // This row and the next two are made for all server types but start selected only where
        // named here. On MySQL events are on and indexes and triggers off; on SQLite it is the
        // other way round.
        add(kTypeIdEvent, "events", true, known && OneOf(serverType, {kServerTypeMySQL, kServerTypeMariaDB}));
        add(kTypeIdIndex, "indexes", true, known && serverType == kServerTypeSQLite);
        add(kTypeIdTrigger, "triggers", true, known && serverType == kServerTypeSQLite);
        add(kTypeIdQuery, "queries", true, true);
        static const struct
        {
            int type;
            const char *key;
        } hidden[] = {{kTypeIdAggregate, "aggregates"},
                      {kTypeIdConversion, "conversions"},
                      {kTypeIdDomain, "domains"},
                      {kTypeIdTriggerFunction, "triggerfuncs"},
                      {kTypeIdOperator, "operators"},
                      {kTypeIdOperatorClass, "operatorclasses"},
                      {kTypeIdSequence, "sequences"},
                      {kTypeIdType, "types"},
                      {kTypeIdDirectory, "directories"},
                      {kTypeIdPublicSynonym, "publicsynonyms"},
                      {kTypeIdSynonym, "synonyms"},
                      {kTypeIdDatabaseLink, "databaselinks"},
                      {kTypeIdPublicDatabaseLink, "publicdatabaselinks"},
                      {kTypeIdPackage, "packages"},
                      {kTypeIdMaterializedView, "materializedviews"},
                      {kTypeIdMaterializedViewLog, nullptr},
                      {kTypeIdJava, "java"},
                      {kTypeIdXMLSchema, nullptr},
                      {kTypeIdRecycleBin, nullptr}};
        // These rows are made for all server types and start unselected; FillSchemaRow decides
        // which of them get objects.
        for (const auto &row : hidden)
            add(row.type, row.key, true, false);
    } else if (groupKind == kGroupOfDatabase) {
        // The labels of catalog and connection rows are the shown text itself, so they are marked
        // as not being keys.
        add(kTypeIdSchema, "Schemas", false, true);
        add(kTypeIdCast, "Casts", false, true);
        add(kTypeIdLanguage, "Languages", false, true);
    } else if (groupKind == kGroupOfConnection) {
        add(kTypeIdDatabase, "Databases", false, true);
        add(kTypeIdTablespace, "Tablespaces", false, true);
    }
    return rows;
}

// The bracketed tag keeps holders of different kinds apart when their names agree. Schema "public"
// in catalog "shop" on the local connection "dev" gives (public, [Schema], Local, dev, shop). Any
// other kind of holder gives an empty key and the group kind -1.
HashedTuple ConnectionTreeGroupKey(const TAdmObject &holder, int *groupKind)
{
    // The holder's own name leads: the tuple hashes by its first value.
    int kind = -1;
    QVariantList parts;
    if (const auto *server = dynamic_cast<const TAdmServer *>(&holder)) {
        kind = kGroupOfConnection;
        parts = {server->name(), QStringLiteral("[Server]"), CloudOrLocal(server)};
    } else if (dynamic_cast<const TAdmCatalog *>(&holder)) {
        const TAdmServer *server = ServerOf(holder);
        kind = kGroupOfDatabase;
        parts = {NameOf(&holder), QStringLiteral("[Catalog]"), CloudOrLocal(server), NameOf(server)};
    } else if (const auto *schema = dynamic_cast<const TAdmSchema *>(&holder)) {
        const TAdmServer *server = ServerOf(holder);
        kind = kGroupOfSchema;
        const auto *catalog = dynamic_cast<const TAdmCatalog *>(schema->parent());
        // The catalog's name is needed where one connection has several catalogs, since each may
        // hold a schema of the same name. Where the server does not support catalogs the key ends
        // with the connection's name.
        if (catalog && server && server->supportsCatalog())
            parts = {schema->name(), QStringLiteral("[Schema]"), CloudOrLocal(server), NameOf(server),
                     catalog->name()};
        else
            parts = {schema->name(), QStringLiteral("[Schema]"), CloudOrLocal(server), NameOf(server)};
    }
    if (groupKind)
        *groupKind = kind;
    return parts.isEmpty() ? HashedTuple() : HashedTuple(parts);
}

// The holder is kept as a weak reference, so a row does not keep a closed connection or schema
// alive; code that needs it must lock it and compare or test the result.
ConnectionTreeNode::ConnectionTreeNode(const QString &name, int type, const TAdmObjectPtr &holder)
    : m_name(name), m_type(type), m_holder(holder)
{
}

// The rows start without holder and objects, and setParent must run before they show anything.
// Their names are looked up here once and stay as they are for the life of the group.
ConnectionTreeNodesGroup::ConnectionTreeNodesGroup(int groupKind, int serverType) : m_type(groupKind)
{
    for (const ConnectionTreeRowSpec &row : ConnectionTreeGroupRows(groupKind, serverType)) {
        const QString name = row.labelIsKey && !row.label.isEmpty() ? Localized(row.label) : row.label;
        auto node = std::make_shared<ConnectionTreeNode>(name, row.type, nullptr);
        node->selected = row.selected;
        m_allobjects << node;
    }
    refreshSelectedObjects();
}

// The selected rows are a separate list, so this must run after a row's selected flag changes. The
// rows keep the order they have in the full list.
void ConnectionTreeNodesGroup::refreshSelectedObjects()
{
    m_selectedobjects.clear();
    for (const ConnectionTreeNodePtr &node : std::as_const(m_allobjects)) {
        if (node->selected)
            m_selectedobjects << node;
    }
}

// Takes a snapshot of what a sort depends on. The names stand beside the pointers because a
// renamed object keeps its pointer but may need another place.
ConnectionTreeNode::SortInput ConnectionTreeNode::SortInput::of(QList<TAdmObjectPtr> lists,
                                                                QList<TAdmObjectPtr> flat)
{
    SortInput input{std::move(lists), std::move(flat), {}};
    // Equal lists have their names recorded once: lists [A, B] and flat [A, B] give two names,
    // while [C, A] and [A, B] give four.
    const bool same = input.lists == input.flat;
    for (const QList<TAdmObjectPtr> *list : {&input.lists, &input.flat}) {
        if (same && list == &input.flat)
            break;
        for (const TAdmObjectPtr &object : *list) {
            const auto *named = dynamic_cast<const TAdmNamedObject *>(object.get());
            // An unnamed object adds an empty string, so that names and objects stay in step.
            input.names << (named ? named->name() : QString());
        }
    }
    return input;
}

void ConnectionTreeNodesGroup::fillSchemaNode(ConnectionTreeNode &node, const TAdmObjectPtr &holder,
                                              int serverType)
{
    QList<TAdmObjectPtr> lists, flat;
    // A holder that is not an object space leaves both lists empty, and the row is emptied with
    // them.
    if (const auto *space = dynamic_cast<const TAdmObjectSpace *>(holder.get()))
        FillSchemaRow(*space, node.m_type, serverType, lists, flat);
    // Has to be read before the next line stores the new holder; afterwards the comparison would
    // always hold.
    const bool sameHolder = node.m_holder.lock() == holder;
    node.m_holder = holder;
    // An unselected row takes its objects unsorted, which saves the cost of a sort. Dropping the
    // snapshot makes the first refill after the row is selected sort them.
    if (!node.selected) {
        node.m_lists = std::move(lists);
        node.m_flattenlists = std::move(flat);
        node.m_sortedFrom.reset();
        return;
    }
    // A reload asks the group once for every row it lists: the same objects under the same names
    // keep the order sorted the first time.
    ConnectionTreeNode::SortInput input = ConnectionTreeNode::SortInput::of(lists, flat);
    // An unset snapshot equals no input, so a row that has never been sorted does not return here.
    if (sameHolder && node.m_sortedFrom == input)
        return;
    // The snapshot was taken before this sort and must be: the next refill brings the objects in
    // their unsorted order and is compared with it.
    SortNamedObjectsByDefault(lists);
    // Without categories both lists hold the same objects: one sort serves both.
    if (input.lists == input.flat)
        flat = lists;
    else
        SortNamedObjectsByDefault(flat);
    node.m_lists = std::move(lists);
    node.m_flattenlists = std::move(flat);
    // Stored last, because the comparison of its two lists above still needs it.
    node.m_sortedFrom = std::move(input);
}

// A holder that has been destroyed locks to null and so matches no living one, which makes
// NodeGroupOfObject refill the group. A group without rows would answer true.
bool ConnectionTreeNodesGroup::holderIs(const TAdmObjectPtr &holder) const
{
    return std::all_of(m_allobjects.cbegin(), m_allobjects.cend(),
                       [&](const ConnectionTreeNodePtr &node) { return node->m_holder.lock() == holder; });
}

void ConnectionTreeNodesGroup::setParent(const TAdmObjectPtr &holder)
{
    // Without a holder the rows keep their objects and their old holder.
    if (!holder)
        return;
    const int serverType = ServerTypeOf(*holder);
    for (const ConnectionTreeNodePtr &node : std::as_const(m_allobjects)) {
        // Another object of the same names (the connection was opened again) has loaded none of its
        // kinds yet: its rows start collapsed, so that expanding one loads it.
        if (node->m_holder.lock() != holder)
            node->expandedInConnectionTree = false;
        // The check for a changed holder has to stay above this, since fillSchemaNode stores the
        // new holder in the row.
        if (m_type == kGroupOfSchema) {
            fillSchemaNode(*node, holder, serverType);
            continue;
        }
        // Emptied first, because a row whose kind or server type matches none of the branches
        // below must not keep the objects of the previous holder. These rows are not sorted, and
        // their flat list stays empty.
        node->m_lists.clear();
        node->m_flattenlists.clear();
        if (m_type == kGroupOfDatabase) {
            const auto *catalog = dynamic_cast<const TAdmCatalog *>(holder.get());
            if (catalog && node->m_type == kTypeIdSchema)
                node->m_lists = AsObjects(catalog->schemas());
            else if (catalog && node->m_type == kTypeIdCast)
                node->m_lists = AsObjects(catalog->casts());
            else if (catalog && node->m_type == kTypeIdLanguage)
                node->m_lists = AsObjects(catalog->languages());
        } else if (m_type == kGroupOfConnection) {
            const auto *server = dynamic_cast<const TAdmServer *>(holder.get());
            // Databases are listed for PostgreSQL alone, tablespaces for PostgreSQL and Oracle.
            if (server && node->m_type == kTypeIdDatabase && serverType == kServerTypePostgreSQL)
                node->m_lists = AsObjects(server->databases());
            else if (server && node->m_type == kTypeIdTablespace &&
                     OneOf(serverType, {kServerTypePostgreSQL, kServerTypeOracle}))
                node->m_lists = AsObjects(server->tablespaces());
        }
        node->m_holder = holder;
    }
}

MainConnectionTreeSetting *MainConnectionTreeSetting::sharedObject(KorvaneMain *controller)
{
    // Created on the first call and kept until the program ends. The controller counts on that
    // first call only; later calls get the same object whatever they pass.
    static MainConnectionTreeSetting *setting = [controller] {
        auto *made = new MainConnectionTreeSetting;
        made->m_korvanemain = controller;
        return made;
    }();
    return setting;
}

ConnectionTreeNodesGroup *MainConnectionTreeSetting::GetNodeGroupByObject(const TAdmObjectPtr &holder)
{
    if (!holder)
        return nullptr;
    int kind = -1;
    const HashedTuple key = ConnectionTreeGroupKey(*holder, &kind);
    // Leaves before the lookup, so the empty key of an unsupported holder never enters the map.
    if (kind == -1)
        return nullptr;
    // The lookup adds an empty entry for a new key, and the reference lets the next lines fill it
    // in place.
    std::shared_ptr<ConnectionTreeNodesGroup> &group = m_groupdict[key];
    if (!group) {
        // The server type chooses the rows only here. A later holder with the same key reuses them
        // together with their selection.
        group = std::make_shared<ConnectionTreeNodesGroup>(kind, ServerTypeOf(*holder));
        group->setKorvaneMain(m_korvanemain);
    }
    // Runs for a group found as well as for a new one, so each call brings the rows up to date
    // with the holder.
    group->setParent(holder);
    // The map keeps ownership; the caller gets a plain pointer that it must not delete.
    return group.get();
}

// The cheaper way to a group, for callers that do not need its rows read again. If the group was
// last filled for another object of the same names, it is refilled for this one.
ConnectionTreeNodesGroup *MainConnectionTreeSetting::NodeGroupOfObject(const TAdmObjectPtr &holder)
{
    if (!holder)
        return nullptr;
    // This lookup adds nothing to the map. A missing key goes on to GetNodeGroupByObject, which
    // creates the group or answers null for a holder that has none.
    const auto it = m_groupdict.constFind(ConnectionTreeGroupKey(*holder));
    return it != m_groupdict.constEnd() && (*it)->holderIs(holder) ? it->get() : GetNodeGroupByObject(holder);
}
