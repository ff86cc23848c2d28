// Kinds of model objects, the entity-model tables, the storage merge and visible lists.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/DEMObjectStorageProxy.h"
#include "model/EntityKinds.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/TAdmImportProfile.h"

#include <gtest/gtest.h>

using korvane::test::PlainConnection;

namespace {

// Declared ahead of its body because the member refresh test calls it before the definition.
TAdmNamedObjectPtr named(const QString &name);

// A role of a server with database-level and application roles.
struct DatabaseRole : TAdmRole_oracle
{
    bool application = false;
    // With isServer() false, the application flag alone decides between the type ids 116 and 117
    // expected below.
    bool isServer() const override { return false; }
    bool isApplication() const override { return application; }
};

std::shared_ptr<DatabaseRole> databaseRole(bool application)
{
    auto role = NewModelObject<DatabaseRole>(nullptr);
    role->application = application;
    return role;
}

// The type id depends on the kind of object and partly on its server or settings: a schema is 37
// on Oracle and 36 on MySQL, and a synonym is 49 or 41 by its public flag. An id needn't have a
// name, as the role rows show.
TEST(EntityKinds, TypeIdsAndNames)
{
    auto oracle = PlainConnection(3);
    auto schema = TAdmSchema::GetInstanceByContext(oracle);
    auto mysqlSchema = TAdmSchema::GetInstanceByContext(PlainConnection(1));
    auto table = TAdmTable::GetInstanceByContext(oracle);
    auto server = TAdmServer::GetInstanceByServerType(3);
    auto synonym = [&](bool isPublic) {
        auto s = TAdmSynonym::GetInstanceByContext(oracle);
        s->setPublic(isPublic);
        return s;
    };
    auto mysqlSynonym = synonym(true);
    // The synonym is created for Oracle and only then moved to a MySQL connection, so the row
    // shows that its present connection counts and not the one it was made with.
    mysqlSynonym->setConnection(PlainConnection(1));
    // An export profile has an id of its own for each kind of object it exports: source type 1
    // gives 3, 4 gives 130, 8 gives 134 and 56 gives 132.
    auto exportOf = [](int typeId) {
        auto p = NewModelObject<TAdmExportProfile>(nullptr);
        p->setTypeId(typeId);
        return p;
    };
    struct Row
    {
        const char *what;
        TAdmObjectPtr object;
        int id;
        const char *name;
    } rows[] = {
        {"table", table, 1, "TABLE"},
        {"oracle view", TAdmView::GetInstanceByContext(oracle), 4, "VIEW"},
        {"public synonym", synonym(true), 49, "PublicSynonym"},
        {"synonym", synonym(false), 41, "Synonym"},
        {"synonym on mysql", mysqlSynonym, -1, "Unknown"},
        {"oracle schema", schema, 37, "SCHEMA"},
        {"mysql schema", mysqlSchema, 36, "CATALOG"},
        {"connection", server, 38, "CONNECTION"},
        {"import profile", NewModelObject<TAdmImportProfile>(nullptr), 2, "IPROFILE"},
        {"table export", exportOf(1), 3, "TEPROFILE"},
        {"view export", exportOf(4), 130, "VEPROFILE"},
        {"query export", exportOf(8), 134, "QEPROFILE"},
        {"mview export", exportOf(56), 132, "MEPROFILE"},
        {"oracle role", TAdmGroup::GetInstanceByContext(oracle, true), 114, "Unknown"},
        {"database role", databaseRole(false), 116, "Unknown"},
        {"application role", databaseRole(true), 117, "Unknown"},
        {"column", TAdmFieldDef::GetInstanceByContext(oracle), -1, "Unknown"},
        {"nothing", nullptr, -1, "Unknown"},
    };
    // The rows own their objects through shared pointers, so the raw pointers passed here stay
    // valid. The last row passes null, which must give -1 and Unknown.
    for (const Row &r : rows) {
        EXPECT_EQ(GetTypeIdForEntity(r.object.get()), r.id) << r.what;
        EXPECT_EQ(GetTypeNameForEntity(r.object.get()), QString::fromLatin1(r.name)) << r.what;
    }
    // Looks names up by id alone, without an object. Several ids can share a name: 96 reads TABLE
    // just as 1 does, and 153 reads IPROFILE like 2, so a name can't be turned back into a single
    // id.
    const std::pair<int, const char *> aliases[] = {
        {96, "TABLE"},     {97, "VIEW"},    {98, "PROCEDURE"},    {100, "QUERY"},
        {153, "IPROFILE"}, {70, "Unknown"}, {49, "PublicSynonym"}};
    for (const auto &[id, name] : aliases)
        EXPECT_EQ(GetTypeNameForEntityId(id, false), QString::fromLatin1(name)) << id;
}

// The objects are all built on the server's connection, and the lookups must arrive at that same
// pointer from each of them.
TEST(EntityKinds, ContextsAndIdentities)
{
    auto server = TAdmServer::GetInstanceByServerType(3);
    auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
    schema->setName("HR");
    auto table = TAdmTable::GetInstanceByContext(server->sqlConnection());
    table->setHolder(schema);
    EXPECT_EQ(GetContextForEntity(server.get()), server->sqlConnection());
    EXPECT_EQ(GetContextForEntity(schema.get()), server->sqlConnection())
        << "object spaces share the server's connection";
    EXPECT_EQ(GetContextForEntity(table.get()), server->sqlConnection());
    auto index = TAdmIndex::GetInstanceByContext(server->sqlConnection());
    index->setHolder(schema);
    EXPECT_EQ(GetContextForEntity(index.get()), server->sqlConnection()) << "an index: its schema's";
    auto trigger = TAdmTrigger::GetInstanceByContext(server->sqlConnection());
    trigger->setHolder(schema);
    EXPECT_EQ(GetContextForEntity(trigger.get()), server->sqlConnection()) << "a trigger: its own connection";
    EXPECT_EQ(GetServerTypeForEntity(trigger.get()), 3);
    EXPECT_EQ(GetContextForEntity(nullptr), nullptr);
    // A query without a holder has no connection to offer. Once it has one, the schema and the
    // server serve equally well as holder.
    auto query = NewModelObject<TAdmQuery>(nullptr);
    EXPECT_EQ(GetContextForEntity(query.get()), nullptr) << "a query of no holder";
    for (const TAdmObjectPtr &holder : {TAdmObjectPtr(schema), TAdmObjectPtr(server)}) {
        query->setHolder(holder);
        EXPECT_EQ(GetContextForEntity(query.get()), server->sqlConnection()) << "a saved query: its holder's";
    }
    EXPECT_EQ(GetServerTypeForEntity(table.get()), 3);
    // Schema and object name are quoted separately, and a quote inside a name is doubled: a"b
    // becomes "a""b".
    EXPECT_EQ(ObjectIdentityInSchema("EMP", schema.get()), "\"HR\".\"EMP\"");
    EXPECT_EQ(ObjectIdentityInSchema("a\"b", schema.get()), "\"HR\".\"a\"\"b\"");
    // The filters give back the very object they were passed, or null if it isn't of the wanted
    // kind, so callers can test the result directly.
    EXPECT_EQ(FilterSchemaOnly(schema.get()), schema.get());
    EXPECT_EQ(FilterDatabaseOnly(schema.get()), nullptr) << "never a database on Oracle";
    auto mysqlSchema = TAdmSchema::GetInstanceByContext(PlainConnection(1));
    EXPECT_EQ(FilterDatabaseOnly(mysqlSchema.get()), mysqlSchema.get());
    // The path is read from the names of the holder and the table, so the table needs its name
    // before the path is taken.
    table->setName("EMP");
    EXPECT_EQ(PathFromDEMObject(table.get()).pathComponents(), QStringList({"HR", "EMP"}));
}

// The codes here are a separate numbering from the type ids: a table is 8 in this one and 1 in
// GetTypeIdForEntity. Mixing the two would select another kind of object.
TEST(EntityKinds, EntityModelTables)
{
    // Code 4 may contain the four kinds listed, while 9 and 26 contain none and answer with an
    // empty list.
    EXPECT_EQ(D_CanHaveEntities(4), QList<uint8_t>({8, 9, 10, 11}));
    EXPECT_TRUE(D_CanHaveEntities(9).isEmpty());
    EXPECT_TRUE(D_CanHaveEntities(26).isEmpty());
    EXPECT_TRUE(D_CanHaveEntity(8, 25));
    EXPECT_FALSE(D_CanHaveEntity(2, 8));
    // Operations are bit flags and may be asked for together; code 26 supports none of the three.
    EXPECT_TRUE(D_SupportingOperation(24, DOperationRename));
    EXPECT_FALSE(D_SupportingOperation(26, DOperationCreate | DOperationDrop | DOperationRename));
    EXPECT_EQ(ImplClassForEntityType(26), "TAdmForeignKeyDef");
    // Codes without a class give a null string, both inside the range (5) and beyond it (40).
    EXPECT_TRUE(ImplClassForEntityType(5).isNull());
    EXPECT_TRUE(ImplClassForEntityType(40).isNull());
    const std::shared_ptr<SQLContext> oracle = PlainConnection(3);
    const std::pair<TAdmObjectPtr, int> codes[] = {
        {NewModelObject<TAdmTable>(oracle), 8},
        {NewModelObject<TAdmView>(oracle), 9},
        {NewModelObject<TAdmFieldDef>(oracle), 24},
        {NewModelObject<TAdmIndex>(oracle), 25},
        {NewModelObject<TAdmForeignKeyDef>(nullptr), 26},
        // Only the exact generic classes have codes: the Oracle classes the factories make have none.
        {TAdmServer::GetInstanceByServerType(3), 39},
        {TAdmView::GetInstanceByContext(oracle), 39},
        {TAdmIndex::GetInstanceByContext(oracle), 39},
        {TAdmSchema::GetInstanceByContext(oracle), 39},
        {nullptr, 39},
    };
    // typeid on a dereferenced null pointer would throw, so the failure message checks the object
    // first.
    for (const auto &[object, code] : codes)
        EXPECT_EQ(D_EntityType(object.get()), code) << (object ? typeid(*object).name() : "nil");
}

// Database-level fixtures for the server types with catalogs (no such object is made for Oracle).
struct ServerWithCatalogs : TAdmServer_oracle
{
    // The one difference from the base class; the database test pairs it with a plain server of
    // the same type to show what catalog support changes.
    bool supportsCatalog() const override { return true; }
};

struct SchemaInCatalog : TAdmSchema_oracle
{
    std::shared_ptr<TAdmCatalog> catalog;
    // Hands out a raw pointer while the shared pointer above keeps the catalog alive as long as
    // the schema.
    TAdmObject *parent() const override { return catalog.get(); }
};

// Builds the server by hand because the factory would choose the class from the server type, and
// here the two have to be combined freely. Binding comes first, then init, then the type; the &&
// keeps the type step from running after a failed init.
template <class Server> std::shared_ptr<TAdmServer> ServerOfType(int serverType)
{
    auto server = std::make_shared<Server>();
    server->bindWithContext(nullptr);
    EXPECT_TRUE(server->init() && server->initWithServerType(serverType));
    return server;
}

// Three lookups are compared for each space: its database, the name of its catalog, and the object
// to use where catalogs are supported.
TEST(EntityKinds, DatabaseOfASpace)
{
    const auto postgres = ServerOfType<ServerWithCatalogs>(2);
    const auto postgresWithoutCatalogs = ServerOfType<TAdmServer_oracle>(2);
    auto catalog = NewModelObject<TAdmCatalog>(nullptr);
    catalog->setName("DB1");
    catalog->setSQLConnection(postgres->sqlConnection());
    // Both schemas get the same catalog as parent, so the two servers are all that separates them.
    auto schemaIn = [&](const std::shared_ptr<TAdmServer> &server) {
        auto schema = NewModelObject<SchemaInCatalog>(server->sqlConnection());
        schema->initWithSharedConnection(server->sqlConnection());
        schema->setServer(server);
        schema->setName("public");
        schema->catalog = catalog;
        return schema;
    };
    auto pgSchema = schemaIn(postgres);
    auto pgSchemaNoCatalogs = schemaIn(postgresWithoutCatalogs);
    auto pgLoose = TAdmSchema::GetInstanceByContext(postgres->sqlConnection());
    auto oracle = TAdmSchema::GetInstanceByContext(PlainConnection(3));
    oracle->setName("HR");
    auto mysql = TAdmSchema::GetInstanceByContext(PlainConnection(1));
    auto oracleCatalog = NewModelObject<TAdmCatalog>(nullptr);
    oracleCatalog->setSQLConnection(PlainConnection(3));
    // On Oracle and MySQL the schema is itself the database and has no catalog name. On type 2 the
    // database is the parent catalog, DB1, even if the server reports no catalog support; wrapping
    // does ask the server, and then returns the schema unchanged.
    struct Row
    {
        const char *what;
        TAdmObject *space;
        TAdmObject *database;
        const char *catalogName; // null: none
        TAdmObject *wrapped;
    } rows[] = {
        {"oracle schema", oracle.get(), oracle.get(), nullptr, oracle.get()},
        {"mysql schema", mysql.get(), mysql.get(), nullptr, mysql.get()},
        {"pg schema in a catalog", pgSchema.get(), catalog.get(), "DB1", catalog.get()},
        {"pg schema, server without catalogs", pgSchemaNoCatalogs.get(), catalog.get(), "DB1",
         pgSchemaNoCatalogs.get()},
        {"pg catalog", catalog.get(), catalog.get(), "DB1", catalog.get()},
        {"pg schema without a catalog", pgLoose.get(), nullptr, nullptr, pgLoose.get()},
        {"catalog on oracle", oracleCatalog.get(), nullptr, nullptr, oracleCatalog.get()},
        {"nothing", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(GetDatabaseOnly(r.space), r.database) << r.what;
        const QString name = GetCatalogNameIfExist(r.space);
        // A missing catalog must be reported as a null name, not just an empty one.
        EXPECT_EQ(name.isNull(), r.catalogName == nullptr) << r.what;
        if (r.catalogName) {
            EXPECT_EQ(name, QString::fromLatin1(r.catalogName)) << r.what;
        }
        EXPECT_EQ(WrapToCatalogIfSupported(r.space), r.wrapped) << r.what;
    }
}

struct ListedSchema : TAdmSchema_oracle
{
    // Fills the three lists with unnamed objects, because their sizes are what the test looks at.
    // Tables stand in for routines, as the list takes any named object.
    void fill(int tables, int views, int routines)
    {
        QList<TAdmTablePtr> t;
        for (int i = 0; i < tables; ++i)
            t.append(TAdmTable::GetInstanceByContext(sharedConnection()));
        QList<TAdmNamedObjectPtr> v, r;
        for (int i = 0; i < views; ++i)
            v.append(TAdmView::GetInstanceByContext(sharedConnection()));
        for (int i = 0; i < routines; ++i)
            r.append(TAdmTable::GetInstanceByContext(sharedConnection()));
        setTables(t);
        setViews(v);
        setStoredProcs(r);
    }
};

TEST(EntityKinds, ListsOfASpaceById)
{
    auto schema = NewModelObject<ListedSchema>(PlainConnection(3));
    // Must come before fill, which creates its objects on the shared connection set here.
    schema->initWithSharedConnection(PlainConnection(3));
    schema->fill(1, 2, 3);
    // A size of -1 stands for no list at all. Id 2 does have a list, but nothing was put in it, so
    // its size is 0; ids 3, 5 and -1 have none.
    const std::pair<int, int> sizes[] = {{0, 1}, {1, 2}, {2, 0}, {4, 3}, {3, -1}, {5, -1}, {-1, -1}};
    for (const auto &[id, size] : sizes) {
        const auto list = DbEntitiesWithId(schema.get(), id);
        EXPECT_EQ(list ? int(list->size()) : -1, size) << id;
    }
    // The list must hold the schema's own objects in their order, not only the right number of
    // them.
    EXPECT_EQ(DbEntitiesWithId(schema.get(), 1)->first(), schema->views().first());
    // This lookup goes by type id and not by list id, so 1 means tables here and views above.
    // Aliases share a list: 1 with 96, 4 with 97, and 5, 6 and 98 all give the routines.
    const std::pair<int, int> internal[] = {{1, 1}, {96, 1}, {4, 2},  {97, 2}, {5, 3},
                                            {6, 3}, {98, 3}, {8, -1}, {0, -1}};
    for (const auto &[typeId, size] : internal) {
        const auto list = schema->getInternalList(typeId);
        EXPECT_EQ(list ? int(list->size()) : -1, size) << typeId;
    }
    EXPECT_FALSE(DbEntitiesWithId(nullptr, 0));
}

// An object carrying two of the three entity-model operations.
struct OperatingObject : TAdmNamedObject, DEMObjectOperations
{
    // A filled optional means that the object answered the operation itself. Creation isn't
    // overridden, so it falls back to the base class.
    std::optional<QVariant> dropDObject() override { return QVariant(QStringLiteral("drop it")); }
    std::optional<QVariant> renameDObject(const QVariant &to) override
    {
        return QVariant("rename to " + to.toString());
    }
};

TEST(EntityKinds, OperationsAnsweredByTheObject)
{
    auto object = NewModelObject<OperatingObject>(nullptr);
    auto plain = TAdmTable::GetInstanceByContext(PlainConnection(3));
    // An operation must be a single known flag. Drop combined with rename gives an invalid
    // QVariant although the object implements both, as do the value 8, a table without these
    // operations, and null.
    struct Row
    {
        TAdmObject *object;
        int operation;
        QVariant expected;
    } rows[] = {
        {object.get(), DOperationDrop, QStringLiteral("drop it")},
        {object.get(), DOperationRename, QStringLiteral("rename to B")},
        {object.get(), DOperationCreate, QVariant()}, // not implemented by the object
        {object.get(), DOperationDrop | DOperationRename, QVariant()},
        {object.get(), 8, QVariant()},
        {plain.get(), DOperationDrop, QVariant()},
        {nullptr, DOperationDrop, QVariant()},
    };
    for (const Row &r : rows) {
        // The argument matters to rename alone, where B ends up in the answer; drop ignores it.
        // Asking for the query and performing the operation must give the same answer.
        EXPECT_EQ(D_GetOperationQuery(r.object, r.operation, QStringLiteral("B")), r.expected) << r.operation;
        EXPECT_EQ(D_PerformsOperation(r.object, r.operation, QStringLiteral("B")), r.expected) << r.operation;
    }
}

TEST(EntityKinds, MemberEntitiesRefreshThroughTheHolderStorage)
{
    auto server = TAdmServer::GetInstanceByServerType(3);
    auto schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
    schema->setName("HR");
    // Gives the refresh an existing schema, so that the check at the end can show it being
    // removed.
    server->AddSchema(schema);
    ASSERT_EQ(server->schemas().size(), 1);

    // GoogleTest allows one stderr capture at a time, so the calls are made between start and end
    // and their results kept; the checks wait until the capture is closed.
    testing::internal::CaptureStderr();
    const bool tables = GetMemberEntities(server.get(), 8); // no storage of tables on a connection
    const bool table = GetMemberEntities(TAdmTable::GetInstanceByContext(PlainConnection(3)).get(), 8);
    // The server does have a storage for schemas, so this call gets as far as the loader, which
    // logs and fails. The refresh around it still finishes, and HR goes because nothing listed it.
    const bool schemas = GetMemberEntities(server.get(), 3);
    const bool triggers = DEM_GetTriggers(nullptr, server.get(), 53, nullptr, nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(tables);
    EXPECT_FALSE(table);
    EXPECT_FALSE(schemas) << "the loaders are not implemented";
    EXPECT_FALSE(triggers);
    EXPECT_NE(log.find("No implementation DEM_Get[53]"), std::string::npos) << log;
    EXPECT_NE(log.find("admObject passed to GetMemberEntities() must responds to "
                       "@selector(objectStorageForType:)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("No implementation DEM_Get[3]"), std::string::npos) << log;
    EXPECT_EQ(log.find("DEM_Get[8]"), std::string::npos) << "no storage, no loader: " << log;
    EXPECT_TRUE(server->schemas().isEmpty()) << "what the loader did not list is removed";

    // The proxy works on this list through a pointer, so the list must outlive it. The object in
    // it would reveal a call that clears the storage before finding that the code has no loader.
    QList<TAdmNamedObjectPtr> storage{named("A")};
    DEMObjectStorageProxy proxy(&storage, nullptr, true, nullptr);
    QSet<QString> names;
    for (int code : {0, 2, 4, 10, 11, 39, 40})
        EXPECT_FALSE(D_GetMemberEntitiesOfType(server.get(), code, &proxy, &names)) << code;
    EXPECT_EQ(storage.size(), 1) << "codes without a loader leave the storage alone";
}

TAdmNamedObjectPtr named(const QString &name)
{
    auto object = NewModelObject<TAdmNamedObject>(nullptr);
    object->setName(name);
    return object;
}

TEST(EntityStorage, RefreshKeepsObjectsThatStay)
{
    // The stored list is C, A and the refresh reports B, A. C is dropped, A stays and B is added
    // behind it, giving A, B.
    auto a = named("A"), c = named("C");
    QList<TAdmNamedObjectPtr> storage{c, a};
    DEMObjectStorageProxy proxy(
        &storage, [](const auto &ctx) { return NewModelObject<TAdmNamedObject>(ctx); }, true, nullptr);
    // Objects are put between begin and end; those not reported by then are taken out of the
    // storage.
    proxy.beginRefresh();
    TAdmNamedObjectPtr freshB = named("B"), freshA = named("A");
    // Takes the address of the shared pointer because it may be redirected: a name already stored
    // makes freshA point to the old object, while freshB keeps its own. Callers must go on with
    // the pointer they get back, or they would fill an object that isn't in the list.
    proxy.putDEMObject(&freshB);
    proxy.putDEMObject(&freshA);
    proxy.endRefresh();
    ASSERT_EQ(storage.size(), 2);
    EXPECT_EQ(storage[0], a) << "the existing A stays the same object";
    EXPECT_EQ(freshA, a);
    EXPECT_EQ(storage[1], freshB);

    // A lookup that finds nothing leaves the storage alone unless asked to create; then the
    // factory given to the proxy makes the object and it is appended.
    EXPECT_FALSE(proxy.findDEMObjectNamed("Z", false));
    EXPECT_EQ(storage.size(), 2);
    auto created = proxy.findDEMObjectNamed("Z", true);
    ASSERT_TRUE(created);
    EXPECT_EQ(storage.size(), 3);
    // Names missing from the set are removed, here B and Z.
    EXPECT_TRUE(proxy.removeObjectsNotInNamesSet({"A"}));
    EXPECT_EQ(storage, QList<TAdmNamedObjectPtr>({a}));

    QList<TAdmNamedObjectPtr> other{named("X")};
    // The third argument says whether names are unique. If they aren't, a name can't identify an
    // object, so removal by name is refused and even an empty set leaves X in place.
    DEMObjectStorageProxy notUnique(&other, nullptr, false, nullptr);
    EXPECT_FALSE(notUnique.removeObjectsNotInNamesSet({}));
    EXPECT_EQ(other.size(), 1);
    auto first = named("D"), second = named("D");
    // With duplicate names the later object wins.
    EXPECT_EQ(FindTAdmNamedObjectWithUniqueNamed({first, second}, "D"), second);
}

TEST(VisibleLists, ShowAllOffDropsSystemObjects)
{
    auto user = named("EMP");
    auto system = named("DUAL");
    system->setSystemObject(true);
    auto forced = named("AUD$");
    forced->setSystemObject(true);
    forced->setForcedVisible(true);
    // With show-all off this object is dropped too, although it isn't marked as a system object:
    // being visible is a property of named model objects.
    auto root = NewModelObject<TAdmObject>(nullptr); // not a named model object
    const QList<TAdmObjectPtr> all{user, system, root, forced};
    EXPECT_EQ(GetVisiableItemsArrayFromArray(all, true), all);
    EXPECT_EQ(GetVisiableItemsArrayFromArray(all, false), QList<TAdmObjectPtr>({user, forced}));
    // Starts with an entry that doesn't belong in the first result, so the refresh has to replace
    // the contents and not add to them.
    QList<TAdmObjectPtr> visible{root};
    RefreshVisibleList(all, &visible, QVariant()); // no preference: system objects hidden
    EXPECT_EQ(visible, QList<TAdmObjectPtr>({user, forced}));
    // Switching the preference on brings the hidden objects back in their original order, since
    // the list is rebuilt from the full one.
    RefreshVisibleList(all, &visible, QVariant(true));
    EXPECT_EQ(visible, all);
}

} // namespace
