// The Oracle connection and schema objects without a server: lazy loading by object type id (with
// loaders that record their calls), privilege codes and the column type names by server version.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/DEMObjectStorageProxy.h"
#include "model/PrivilegeTypes.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Each loader runs one statement on the connection, so a scripted error makes it fail.
class RecordingServer : public TAdmServer_oracle
{
public:
    // Loader names in the order they ran. Tests clear the list between requests, so each
    // expectation covers one request only.
    QStringList calls;
    void GetUsers(bool) override { record("users"); }
    void GetRoles(bool) override { record("roles"); }
    void GetDirectories(bool) override { record("directories"); }
    void GetPublicDatabaseLinks(bool) override { record("links"); }
    void GetPublicSynonyms(bool) override { record("synonyms"); }
    void GetTablespaces(bool) override { record("tablespaces"); }

private:
    void record(const QString &list)
    {
        // Recorded before the statement runs, so a load that fails still counts as an attempt. The
        // retry checks depend on this order.
        calls << list;
        // The text is the key for scripted replies: list "roles" runs "LOAD roles", which must
        // match what the test passes to failOn() exactly.
        sharedConnection()->queryString("LOAD " + list);
    }
};

// Overrides three loaders only; a request for any other schema kind reaches the inherited loader
// and leaves no entry in calls.
class RecordingSchema : public TAdmSchema_oracle
{
public:
    QStringList calls;
    void GetSequences(bool) override { record("sequences"); }
    void GetTriggers(bool) override { record("triggers"); }
    void GetIndexes(bool) override { record("indexes"); }

private:
    void record(const QString &kind)
    {
        calls << kind;
        sharedConnection()->queryString("LOAD " + kind);
    }
};

// GoogleTest builds a new fixture for each test, so replies scripted in one test do not reach the
// next.
class OracleLazyLoading : public ::testing::Test
{
protected:
    // Returns a server that is set up but not yet connected. Each test opens the connection
    // itself, through connect() or Activate(), before it asks for lists.
    std::shared_ptr<RecordingServer> newServer()
    {
        auto server = std::make_shared<RecordingServer>();
        server->bindWithContext(nullptr);
        server->init();
        server->initWithServerType(3);
        return server;
    }
    // Makes one exact statement fail with an Oracle error; the other loaders keep working, which
    // lets a test fail one list out of several.
    void failOn(const QString &statement)
    {
        ScriptedReply reply;
        reply.errorNo = 942;
        reply.errorMessage = "ORA-00942: table or view does not exist";
        connections.server->script(statement, reply);
    }
    ScriptedConnections connections;
    AlertCatcher alerts;
};

TEST_F(OracleLazyLoading, AllServerListsLoadOnceUntilRefresh)
{
    auto server = newServer();
    ASSERT_TRUE(server->sqlConnection()->connect());
    // Type 39 asks for all six server lists at once, while 64 and 113 below each ask for a single
    // one.
    EXPECT_TRUE(server->GetSelectedTypeOfObjects(39, false));
    EXPECT_EQ(server->calls,
              QStringList({"users", "roles", "directories", "links", "synonyms", "tablespaces"}));
    server->calls.clear();
    EXPECT_FALSE(server->GetSelectedTypeOfObjects(39, false)) << "nothing left to load";
    EXPECT_TRUE(server->calls.isEmpty());
    // With the refresh flag set, a list that is already loaded is read again, but only the one
    // that belongs to the type: 64 reloads directories and leaves the other five alone.
    EXPECT_TRUE(server->GetSelectedTypeOfObjects(64, true));
    EXPECT_EQ(server->calls, QStringList({"directories"}));
    server->calls.clear();
    EXPECT_FALSE(server->GetSelectedTypeOfObjects(1, false)) << "a schema-level id is not a server list";
    EXPECT_TRUE(server->calls.isEmpty());
}

TEST_F(OracleLazyLoading, ServerListsLoadAgainAfterCloseOrFailure)
{
    auto server = newServer();
    ASSERT_TRUE(server->Activate());
    failOn("LOAD roles");
    // Five lists load and roles fails. The calls are cleared next, so the second request shows
    // which lists were still considered unloaded.
    server->GetSelectedTypeOfObjects(39, false);
    server->calls.clear();
    EXPECT_TRUE(server->GetSelectedTypeOfObjects(39, false));
    EXPECT_EQ(server->calls, QStringList({"roles"})) << "a failed load is tried again on the next request";
    ASSERT_TRUE(server->Close());
    server->calls.clear();
    // Replaces the scripted error with a default reply before the server is activated again.
    connections.server->script("LOAD roles", ScriptedReply());
    ASSERT_TRUE(server->Activate());
    server->GetSelectedTypeOfObjects(113, false);
    // Users had loaded before Close(), so a new call here proves that closing forgets the loaded
    // state; otherwise the list would be empty.
    EXPECT_EQ(server->calls, QStringList({"users"}));
}

TEST_F(OracleLazyLoading, SchemaKindsLoadByTypeId)
{
    auto server = newServer();
    auto schema = NewModelObject<RecordingSchema>(server->sqlConnection());
    schema->initWithSharedConnection(server->sqlConnection());
    schema->setName("SCOTT");
    ASSERT_TRUE(server->sqlConnection()->connect());

    EXPECT_FALSE(schema->IsObjectGottenForExtraSelectedType(22));
    // An id that is no schema kind counts as already loaded, so there is nothing to request and
    // the load call below returns false.
    EXPECT_TRUE(schema->IsObjectGottenForExtraSelectedType(64)) << "not a schema kind";
    EXPECT_FALSE(schema->GetSelectedTypeOfObjects(true, 64, false));
    EXPECT_TRUE(schema->GetSelectedTypeOfObjects(true, 22, false));
    EXPECT_FALSE(schema->GetSelectedTypeOfObjects(true, 22, false));
    EXPECT_TRUE(schema->GetSelectedTypeOfObjects(true, 22, true));
    // Three requests gave two loads: the first one and the forced one. The middle request found
    // the kind loaded.
    EXPECT_EQ(schema->calls, QStringList({"sequences", "sequences"}));
    EXPECT_TRUE(schema->IsObjectGottenForExtraSelectedType(22));

    failOn("LOAD triggers");
    // True means that a load was attempted, not that it worked: the statement fails, yet the
    // result is true.
    EXPECT_TRUE(schema->GetSelectedTypeOfObjects(true, 53, false));
    EXPECT_FALSE(schema->IsObjectGottenForExtraSelectedType(53)) << "a failed load leaves the kind unloaded";
    EXPECT_TRUE(schema->GetSelectedTypeOfObjects(true, 53, false));
    EXPECT_EQ(schema->calls.count("triggers"), 2);

    schema->GetSelectedTypeOfObjects(true, 55, false);
    schema->releaseAllEntities();
    // Releasing the entities must reset every kind listed, including 22, which was loaded above.
    // Only schema kinds belong in this list, since another id, such as 64, reports true and would
    // fail the check.
    for (int typeId : {53, 23, 22, 41, 48, 51, 55, 56, 57, 72, 70, 73})
        EXPECT_FALSE(schema->IsObjectGottenForExtraSelectedType(typeId)) << typeId;
}

// A refresh through the schema storage merges into the connection's own schema list: a schema
// listed again keeps its object, a new one is made on the connection, an unlisted one leaves.
TEST(OracleSchemaStorage, RefreshMergesIntoTheSchemaList)
{
    auto server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
    server->setSQLConnection(PlainConnection(3, 112040));
    for (int other : {0, 1, 2, 4, 39})
        EXPECT_EQ(server->objectStorageForType(other), nullptr) << other;

    // Kept to compare object identity after the refresh; a new object with the same name would not
    // be equal.
    const TAdmObjectSpacePtr hr = server->AddTmpDatabase("HR");
    // Never listed between beginRefresh() and endRefresh(), so it must be gone afterwards.
    server->AddTmpDatabase("GONE");
    std::unique_ptr<DEMObjectStorage> storage = server->objectStorageForType(3);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->findDEMObjectNamed("HR", false), hr);
    EXPECT_EQ(storage->findDEMObjectNamed("MISSING", false), nullptr);

    storage->beginRefresh();
    for (const char *name : {"HR", "SCOTT"}) {
        // A fresh object is made for each listed name, even for HR, which already exists. The
        // merge has to drop that duplicate in favour of the object already in the list.
        TAdmNamedObjectPtr listed = storage->newDEMObject();
        ASSERT_TRUE(std::dynamic_pointer_cast<TAdmSchema_oracle>(listed)) << name;
        listed->setName(name);
        storage->putDEMObject(&listed);
    }
    storage->endRefresh();

    const QList<TAdmObjectSpacePtr> schemas = server->schemas();
    QStringList names;
    for (const TAdmObjectSpacePtr &schema : schemas)
        names << schema->name();
    EXPECT_EQ(names, QStringList({"HR", "SCOTT"}));
    EXPECT_EQ(schemas.value(0), hr) << "a schema listed again keeps its object";
    EXPECT_EQ(server->FindDatabase("SCOTT")->sharedConnection(), server->sharedConnection());
    EXPECT_EQ(server->databases(), schemas);
}

TEST(OracleColumnTypeNames, ByServerVersion)
{
    struct Case
    {
        int version;
        bool withBoolean;
        qsizetype count;
        QStringList first;
    };
    // The versions sit on the edges where the list grows: 33 names at 89999, 38 at 90000, and 40
    // at 100000, where BINARY_DOUBLE and BINARY_FLOAT join. BOOLEAN adds one more when asked for,
    // so 112040 gives 41.
    const Case cases[] = {
        {89999, false, 33, {"BFILE", "BLOB", "CHAR"}},
        {89999, true, 34, {"BFILE", "BLOB", "BOOLEAN", "CHAR"}},
        {90000, false, 38, {"BFILE", "BLOB", "CHAR"}},
        {100000, false, 40, {"BFILE", "BINARY_DOUBLE", "BINARY_FLOAT", "BLOB"}},
        {112040, true, 41, {"BFILE", "BINARY_DOUBLE", "BINARY_FLOAT", "BLOB", "BOOLEAN", "CHAR"}},
    };
    for (const Case &c : cases) {
        auto schema = NewModelObject<TAdmSchema_oracle>(nullptr);
        schema->initWithSharedConnection(PlainConnection(3, c.version));
        const QStringList names = schema->getAvailableFieldTypes(c.withBoolean);
        EXPECT_EQ(names.size(), c.count) << c.version;
        EXPECT_EQ(names.mid(0, c.first.size()), c.first) << c.version;
        // The list must come out already sorted, so a name that depends on the version or the flag
        // has to land in its sorted place, not at the end.
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(names, sorted);
        EXPECT_EQ(names.contains("TIMESTAMP WITH TIME ZONE"), c.version >= 90000) << c.version;
    }
}

TEST(OraclePrivilegeTypes, NamesAndCodes)
{
    struct Case
    {
        const char *name;
        int32_t serverType;
        // Zero means that the name has no code for that server type.
        uint32_t type;
        const char *display;
    };
    // Matching is case-sensitive: "SELECT ANY TABLE" gives 169, its lower-case form 0. Display
    // names are not plain title case either, since SYSDBA and the word SQL stay in capitals.
    const Case cases[] = {
        {"SELECT ANY TABLE", 3, 169, "Select Any Table"},
        {"select any table", 3, 0, ""},
        {"ALTER ANY CUBE DIMENSION", 3, 114, "Alter Any Cube Dimension"},
        {"SYSDBA", 3, 205, "SYSDBA"},
        {"MERGE VIEW", 3, 215, "Merge View"},
        {"MERGE ANY VIEW", 3, 191, "Merge Any View"},
        {"CREATE TABLESPACE", 3, 5, "Create Tablespace"},
        {"ADMINISTER SQL TUNING SET", 3, 36, "Administer SQL Tuning Set"},
        {"ADMINISTER KEY MANAGEMENT", 3, 0, ""},
        {"SELECT", 4, 0, ""},
    };
    for (const Case &c : cases) {
        const uint32_t type = PrivilegeTypeFromString(c.name, c.serverType, true);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(PrivilegeTypeFromString(c.name, c.serverType, false), type) << "the flag has no effect";
        // Code 0 has no name to convert back, so the empty display texts in the table are not
        // compared.
        if (type != 0) {
            EXPECT_EQ(PrivilegeStringFromType(type, c.serverType), QString(c.display)) << c.name;
        }
    }
}

} // namespace
