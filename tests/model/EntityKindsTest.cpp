// Kinds of model objects, the entity-model tables, the storage merge and visible lists.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/DEMObjectStorageProxy.h"
#include "model/EntityKinds.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/TAdmImportProfile.h"

#include <gtest/gtest.h>

using korvane::test::PlainConnection;

namespace {

TEST(EntityKinds, TypeIdsAndNames)
{
    auto oracle = PlainConnection(3);
    auto schema = TAdmSchema::GetInstanceByContext(oracle);
    auto mysqlSchema = TAdmSchema::GetInstanceByContext(PlainConnection(1));
    auto table = TAdmTable::GetInstanceByContext(oracle);
    auto server = TAdmServer::GetInstanceByServerType(3);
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
        {"oracle schema", schema, 37, "SCHEMA"},
        {"mysql schema", mysqlSchema, 36, "CATALOG"},
        {"connection", server, 38, "CONNECTION"},
        {"import profile", NewModelObject<TAdmImportProfile>(nullptr), 2, "IPROFILE"},
        {"table export", exportOf(1), 3, "TEPROFILE"},
        {"view export", exportOf(4), 130, "VEPROFILE"},
        {"query export", exportOf(8), 134, "QEPROFILE"},
        {"mview export", exportOf(56), 132, "MEPROFILE"},
        {"column", TAdmFieldDef::GetInstanceByContext(oracle), -1, "Unknown"},
        {"nothing", nullptr, -1, "Unknown"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(GetTypeIdForEntity(r.object.get()), r.id) << r.what;
        EXPECT_EQ(GetTypeNameForEntity(r.object.get()), QString::fromLatin1(r.name)) << r.what;
    }
    const std::pair<int, const char *> aliases[] = {
        {96, "TABLE"},     {97, "VIEW"},    {98, "PROCEDURE"},    {100, "QUERY"},
        {153, "IPROFILE"}, {70, "Unknown"}, {49, "PublicSynonym"}};
    for (const auto &[id, name] : aliases)
        EXPECT_EQ(GetTypeNameForEntityId(id, false), QString::fromLatin1(name)) << id;
}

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
    EXPECT_EQ(GetContextForEntity(nullptr), nullptr);
    EXPECT_EQ(GetServerTypeForEntity(table.get()), 3);
    EXPECT_EQ(ObjectIdentityInSchema("EMP", schema.get()), "\"HR\".\"EMP\"");
    EXPECT_EQ(ObjectIdentityInSchema("a\"b", schema.get()), "\"HR\".\"a\"\"b\"");
    EXPECT_EQ(FilterSchemaOnly(schema.get()), schema.get());
    EXPECT_EQ(FilterDatabaseOnly(schema.get()), nullptr) << "never a database on Oracle";
    auto mysqlSchema = TAdmSchema::GetInstanceByContext(PlainConnection(1));
    EXPECT_EQ(FilterDatabaseOnly(mysqlSchema.get()), mysqlSchema.get());
    table->setName("EMP");
    EXPECT_EQ(PathFromDEMObject(table.get()).pathComponents(), QStringList({"HR", "EMP"}));
}

TEST(EntityKinds, EntityModelTables)
{
    EXPECT_EQ(D_CanHaveEntities(4), QList<uint8_t>({8, 9, 10, 11}));
    EXPECT_TRUE(D_CanHaveEntities(9).isEmpty());
    EXPECT_TRUE(D_CanHaveEntities(26).isEmpty());
    EXPECT_TRUE(D_CanHaveEntity(8, 25));
    EXPECT_FALSE(D_CanHaveEntity(2, 8));
    EXPECT_TRUE(D_SupportingOperation(24, DOperationRename));
    EXPECT_FALSE(D_SupportingOperation(26, DOperationCreate | DOperationDrop | DOperationRename));
    EXPECT_EQ(ImplClassForEntityType(26), "TAdmForeignKeyDef");
    EXPECT_TRUE(ImplClassForEntityType(5).isNull());
    EXPECT_TRUE(ImplClassForEntityType(40).isNull());
    EXPECT_EQ(D_EntityType(TAdmServer::GetInstanceByServerType(3).get()), 39) << "subclasses have no code";
    EXPECT_EQ(D_EntityType(NewModelObject<TAdmForeignKeyDef>(nullptr).get()), 26);
}

TAdmNamedObjectPtr named(const QString &name)
{
    auto object = NewModelObject<TAdmNamedObject>(nullptr);
    object->setName(name);
    return object;
}

TEST(EntityStorage, RefreshKeepsObjectsThatStay)
{
    auto a = named("A"), c = named("C");
    QList<TAdmNamedObjectPtr> storage{c, a};
    DEMObjectStorageProxy proxy(
        &storage, [](const auto &ctx) { return NewModelObject<TAdmNamedObject>(ctx); }, true, nullptr);
    proxy.beginRefresh();
    TAdmNamedObjectPtr freshB = named("B"), freshA = named("A");
    proxy.putDEMObject(&freshB);
    proxy.putDEMObject(&freshA);
    proxy.endRefresh();
    ASSERT_EQ(storage.size(), 2);
    EXPECT_EQ(storage[0], a) << "the existing A stays the same object";
    EXPECT_EQ(freshA, a);
    EXPECT_EQ(storage[1], freshB);

    EXPECT_FALSE(proxy.findDEMObjectNamed("Z", false));
    EXPECT_EQ(storage.size(), 2);
    auto created = proxy.findDEMObjectNamed("Z", true);
    ASSERT_TRUE(created);
    EXPECT_EQ(storage.size(), 3);
    EXPECT_TRUE(proxy.removeObjectsNotInNamesSet({"A"}));
    EXPECT_EQ(storage, QList<TAdmNamedObjectPtr>({a}));

    QList<TAdmNamedObjectPtr> other{named("X")};
    DEMObjectStorageProxy notUnique(&other, nullptr, false, nullptr);
    EXPECT_FALSE(notUnique.removeObjectsNotInNamesSet({}));
    EXPECT_EQ(other.size(), 1);
    auto first = named("D"), second = named("D");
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
    auto root = NewModelObject<TAdmObject>(nullptr); // not a named model object
    const QList<TAdmObjectPtr> all{user, system, root, forced};
    EXPECT_EQ(GetVisiableItemsArrayFromArray(all, true), all);
    EXPECT_EQ(GetVisiableItemsArrayFromArray(all, false), QList<TAdmObjectPtr>({user, forced}));
    QList<TAdmObjectPtr> visible{root};
    RefreshVisibleList(all, &visible, QVariant()); // no preference: system objects hidden
    EXPECT_EQ(visible, QList<TAdmObjectPtr>({user, forced}));
    RefreshVisibleList(all, &visible, QVariant(true));
    EXPECT_EQ(visible, all);
}

} // namespace
