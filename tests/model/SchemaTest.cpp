// Schemas: lists loaded once per type id, loaded flags only after a load that worked, the name rule
// of lookups, refresh, and the statements of the object space.
#include "ModelFixtures.h"

#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmSchema_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// A schema whose readers count their calls and can be told to fail.
class CountingSchema : public TAdmSchema_oracle
{
public:
    // Counts the call and reports success without filling a list, so loading views cannot fail in
    // these tests.
    bool RealGetViews(bool, bool) override
    {
        ++viewLoads;
        return true;
    }
    // The call is counted before the outcome is decided, so a failed load shows in routineLoads
    // too: one failure followed by one success leaves 2.
    bool RealGetStoredProcs(bool) override
    {
        ++routineLoads;
        return !routinesFail;
    }
    // Hands the list straight to setStoredProcs, so the lookup tests work on known objects instead
    // of loaded ones.
    void giveRoutines(const QList<TAdmNamedObjectPtr> &routines) { setStoredProcs(routines); }
    void giveTables(const QList<TAdmTablePtr> &list) { setTables(list); }
    int viewLoads = 0;
    int routineLoads = 0;
    bool routinesFail = false;
};

// A routine that keeps its procedure number (the generic one has none).
class NumberedRoutine : public TAdmStoredProc
{
public:
    int32_t number() const override { return m_number; }
    void setNumber(const int32_t &number) override { m_number = number; }

private:
    // Stays -1 until setNumber is called. The lookup test also passes -1 for routines that have no
    // number.
    int32_t m_number = -1;
};

// Builds a result with a single TABLE_NAME column and one row per name, so {"DEPT", "EMP"} gives
// two rows.
ScriptedReply tables(std::initializer_list<const char *> names)
{
    ScriptedReply reply;
    reply.columns = {"TABLE_NAME"};
    for (const char *name : names)
        reply.rows.append({QByteArray(name)});
    return reply;
}

// The table loader's statement; the scripted server reports a release from 11.0 on.
QString tablesOfHR()
{
    // Calling the statement builder keeps script() and countOf() on the same text as the loader.
    // The owner is passed already quoted as 'HR', so it has to agree with the schema name given in
    // SetUp.
    return TAdmSchema_oracle::tablesStatement(110000, true, "'HR'");
}

// Holds one server and one schema that work over the same scripted connection. SetUp opens
// nothing, so each test decides when the first load happens.
class Schemas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server has to exist before the schema, which is built on the server's connection and
        // then told to share it.
        server = TAdmServer::GetInstanceByServerType(3);
        schema = NewModelObject<CountingSchema>(server->sqlConnection());
        schema->initWithSharedConnection(server->sqlConnection());
        schema->setName("HR");
        schema->setServer(server);
        connections.server->script(tablesOfHR(), tables({"DEPT", "EMP"}));
    }
    // Counts exact matches among the recorded statements. This is how a test tells a list answered
    // from memory from one that was read again.
    int countOf(const QString &statement) const { return connections.statements().count(statement); }

    // Declared first so that it is destroyed last: members go in reverse order, and the server and
    // schema use its scripted connections.
    ScriptedConnections connections;
    TAdmServerPtr server;
    std::shared_ptr<CountingSchema> schema;
};

TEST_F(Schemas, EachListLoadsOncePerTypeIdUntilRefresh)
{
    // The schema is opened with id 96, yet the flag checked next is that of id 1: this opening
    // loads the table list as well, with one statement.
    ASSERT_TRUE(schema->OpenSchema(true, 96));
    EXPECT_TRUE(schema->IsObjectGottenForSelectedType(1));
    EXPECT_EQ(countOf(tablesOfHR()), 1);
    ASSERT_EQ(schema->tables().size(), 2);
    const TAdmTablePtr emp = schema->FindTable("EMP");
    ASSERT_TRUE(emp);
    EXPECT_EQ(emp->holder(), schema);
    EXPECT_EQ(emp->sharedConnection(), server->sqlConnection());

    // False here means that no load took place, not that one failed. The flag of id 1 is already
    // up and the last argument asks for no refresh, so the count stays at 1; passing true two
    // lines below reads again and makes it 2.
    EXPECT_FALSE(schema->GetSelectedTypeOfObjects(true, 1, false)) << "nothing to load: the subclass answers";
    EXPECT_EQ(countOf(tablesOfHR()), 1);
    EXPECT_TRUE(schema->GetSelectedTypeOfObjects(true, 1, true));
    EXPECT_EQ(countOf(tablesOfHR()), 2);
    // Pointers are compared, not names: whoever kept EMP from before the refresh must still hold
    // the object that is in the list.
    EXPECT_EQ(schema->FindTable("EMP"), emp) << "a refresh keeps the table objects";

    // Each row points at the counter its id should move. The rows run in order on the same schema,
    // so 4 takes viewLoads from 0 to 1 and 97 then has to leave it there; 5 and 98 do the same
    // with routineLoads.
    struct Row
    {
        int typeId;
        int *counter;
    } rows[] = {{4, &schema->viewLoads},
                {97, &schema->viewLoads},
                {5, &schema->routineLoads},
                {98, &schema->routineLoads}};
    for (const Row &r : rows) {
        const int before = *r.counter;
        schema->GetSelectedTypeOfObjects(true, r.typeId, false);
        // Only an upper bound, since an id whose list is already loaded adds nothing. The exact
        // totals after the loop prove the sharing.
        EXPECT_LE(*r.counter, before + 1) << r.typeId;
    }
    EXPECT_EQ(schema->viewLoads, 1) << "4 and 97 share one list";
    EXPECT_EQ(schema->routineLoads, 1) << "5, 6 and 98 share one list";
    EXPECT_TRUE(schema->IsQueryObjectGottenForSelectedType(4));
    // Query lists have flags of their own under the same type ids, so lowering the one for id 1
    // must not make the tables count as unloaded.
    schema->SetQueryObjectGottenForSelectedType(1, false);
    EXPECT_FALSE(schema->IsQueryObjectGottenForSelectedType(1));
    EXPECT_TRUE(schema->IsObjectGottenForSelectedType(1)) << "only the query flag changed";
}

TEST_F(Schemas, FailedLoadsAreRetried)
{
    // Created before the connection starts to fail, because waitFor(2) below counts the alerts of
    // both failed attempts.
    AlertCatcher alerts;
    connections.server->connectFails = true;
    EXPECT_FALSE(schema->GetTablesWithDetailsAndReloadCategories(true, true));
    schema->GetSelectedTypeOfObjects(true, 1, false);
    EXPECT_FALSE(schema->IsObjectGottenForSelectedType(1)) << "a failed load leaves the flag down";
    EXPECT_TRUE(alerts.waitFor(2)) << "each failed activation queues the connection error alert";
    connections.server->connectFails = false;
    // No refresh is asked for. The load runs only because the failure left the flag down; a raised
    // flag would have kept the list empty.
    schema->GetSelectedTypeOfObjects(true, 1, false);
    EXPECT_TRUE(schema->IsObjectGottenForSelectedType(1));
    EXPECT_EQ(schema->tables().size(), 2);

    // The same rule when the reader itself reports failure: the flag of id 6 stays down, so the
    // second call reads again and routineLoads ends at 2.
    schema->routinesFail = true;
    schema->GetSelectedTypeOfObjects(true, 6, false);
    EXPECT_FALSE(schema->IsObjectGottenForSelectedType(6));
    schema->routinesFail = false;
    schema->GetSelectedTypeOfObjects(true, 6, false);
    EXPECT_TRUE(schema->IsObjectGottenForSelectedType(6));
    EXPECT_EQ(schema->routineLoads, 2);
}

TEST_F(Schemas, LookupsFollowTheConnectionsCaseRule)
{
    schema->GetSelectedTypeOfObjects(true, 1, false);
    EXPECT_TRUE(schema->FindTable("EMP"));
    EXPECT_FALSE(schema->FindTable("emp")) << "Oracle names are case-sensitive";

    // A connection of type 4 on the same scripted server. The case rule comes from the connection,
    // so "EMP" finds "Emp" here while the Oracle schema above refuses "emp".
    auto sqlite = std::make_shared<ScriptedConnection>(connections.server, 4);
    auto other = TAdmSchema::GetInstanceByContext(sqlite);
    auto table = TAdmTable::GetInstanceByContext(sqlite);
    table->setName("Emp");
    // FindNamedObject searches the list it is given, so nothing has to be loaded into this schema.
    QList<TAdmTablePtr> list{table};
    EXPECT_EQ(other->FindNamedObject("EMP", list), table) << "SQLite compares names ignoring case";
}

TEST_F(Schemas, RoutineTableAndViewLookups)
{
    auto routine = [&](const QString &name, const QString &type, const QString &param, int number,
                       bool stored) {
        auto r = NewModelObject<NumberedRoutine>(server->sqlConnection());
        r->setName(name);
        r->setProcedureType(type);
        r->setParam(param);
        r->setNumber(number);
        r->setIsStoredProc(stored);
        return r;
    };
    // ADD appears three times, as two numbered procedures and a function, so a name alone does not
    // settle which is meant. The parameters are stored once with quotes and once without, and LOG
    // has a lower-case type and a single quote as its parameters.
    auto addProc = routine("ADD", "PROCEDURE", "\"A NUMBER\"", 1, true);
    auto addProc2 = routine("ADD", "PROCEDURE", "B NUMBER", 2, true);
    auto addFunc = routine("ADD", "FUNCTION", "", -1, true);
    auto lowerProc = routine("LOG", "procedure", "\"", -1, true);
    auto notStored = routine("TMP", "FUNCTION", "", -1, false);
    schema->giveRoutines({addProc, addProc2, addFunc, lowerProc, notStored});

    // The lookups run while this array is being filled; the loop only compares. Enclosing quotes
    // are ignored on either side: stored "A NUMBER" with quotes is found without them, and stored
    // B NUMBER is found with them. A number of 7 does not stop the function ADD from being found,
    // though its own number is -1.
    struct Row
    {
        const char *name;
        TAdmNamedObjectPtr found;
        TAdmNamedObjectPtr expected;
    } rows[] = {
        {"by type", schema->FindStoredProcOfProcedureType("ADD", "FUNCTION"), addFunc},
        {"type compared exactly", schema->FindStoredProcOfProcedureType("ADD", "function"), nullptr},
        {"name by the case rule", schema->FindStoredProcOfProcedureType("add", "PROCEDURE"), nullptr},
        {"procedure number", schema->FindStoredProcOfProcedureTypeProcedureNumber("ADD", "PROCEDURE", 2),
         addProc2},
        {"number only for procedures",
         schema->FindStoredProcOfProcedureTypeProcedureNumber("ADD", "FUNCTION", 7), addFunc},
        {"parameters without quotes", schema->FindStoredProcWithParam("ADD", "A NUMBER"), addProc},
        {"quoted parameters", schema->FindStoredProcWithParam("ADD", "\"B NUMBER\""), addProc2},
        {"a lone quote stays", schema->FindStoredProcWithParam("LOG", "\""), lowerProc},
        {"display name", schema->FindStoredProcByObjectDisplayName("LOG"), lowerProc},
        {"display name exactly", schema->FindStoredProcByObjectDisplayName("log"), nullptr},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.found, r.expected) << r.name;

    // The functions list starts with a procedure in it, to show that the split replaces what the
    // caller passes instead of appending.
    QList<TAdmNamedObjectPtr> procedures, functions{addProc};
    schema->splitStoredProcsIntoProcedures(&procedures, &functions);
    EXPECT_EQ(procedures, (QList<TAdmNamedObjectPtr>{addProc, addProc2, lowerProc})) << "type ignoring case";
    EXPECT_EQ(functions, QList<TAdmNamedObjectPtr>{addFunc})
        << "replaced, routines that are not stored left out";
    // A caller that wants only one of the two lists may pass null for the other.
    schema->splitStoredProcsIntoProcedures(nullptr, &functions);

    auto emp = TAdmTable::GetInstanceByContext(server->sqlConnection());
    emp->setName("EMP");
    emp->setHolder(schema);
    // Only the address of this variable matters: the table is found by comparing pointers, and a
    // null pointer matches no table.
    int modelTable = 0;
    emp->setDDModelTable(&modelTable);
    schema->giveTables({emp});
    EXPECT_EQ(schema->FindTableByModelTable(&modelTable), emp);
    EXPECT_EQ(schema->FindTableByModelTable(nullptr), nullptr);

    auto view = emp->copyAsViewBase();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->name(), "EMP");
    EXPECT_EQ(view->holder(), schema);
    EXPECT_EQ(view->connection(), emp->connection());
    // The view stands before the table of the same name, and FindView returns the view. With the
    // table alone in the list it returns the table itself, not the copy made for the comparison.
    const QList<TAdmNamedObjectPtr> mixed{view, emp};
    EXPECT_EQ(schema->FindView("EMP", {emp}), emp) << "a table is found by its view-base copy";
    EXPECT_EQ(schema->FindView("EMP", mixed), view);
    EXPECT_EQ(schema->FindView("emp", mixed), nullptr) << "Oracle names are case-sensitive";
}

TEST_F(Schemas, CloseEmptiesListsAndKeepsTheServerConnection)
{
    ASSERT_TRUE(schema->OpenSchema(true, 1));
    EXPECT_TRUE(schema->Close());
    EXPECT_TRUE(schema->tables().isEmpty());
    // The flag has to fall together with the list. If it stayed up, the next request without
    // refresh would take the emptied list for a loaded one.
    EXPECT_FALSE(schema->IsObjectGottenForSelectedType(1));
    EXPECT_TRUE(server->sqlConnection()->isConnected())
        << "an Oracle schema leaves its server's connection open";
}

TEST_F(Schemas, DropAndRenameStatements)
{
    // SetUp does not activate the schema, so this first drop meets a closed space and returns
    // false.
    EXPECT_FALSE(schema->DropEntity("\"HR\".\"EMP\"", "table", "")) << "a closed space sends nothing";
    ASSERT_TRUE(schema->Activate());
    connections.server->connectFails = false;
    EXPECT_TRUE(schema->DropEntity("\"HR\".\"V\"", "materialized view", ""));
    // The version is changed between two identical calls, so the wording must be chosen when the
    // statement is built. On the scale where 110000 is 11.0, 81000 is 8.1.
    server->sqlConnection()->version = 81000;
    EXPECT_TRUE(schema->DropEntity("\"HR\".\"V\"", "materialized view", ""));
    // The new name is passed bare and quoted by the method. A sequence takes the plain RENAME
    // form, whereas an index needs ALTER INDEX.
    EXPECT_TRUE(schema->RenameEntity("\"HR\".\"S\"", "sequence", "S2", ""));
    EXPECT_TRUE(schema->RenameEntity("\"HR\".\"IX\"", "index", "IX2", ""));
    const QStringList sent = connections.statements();
    EXPECT_TRUE(sent.contains("drop materialized view \"HR\".\"V\""));
    EXPECT_TRUE(sent.contains("drop snapshot \"HR\".\"V\"")) << "old servers call it snapshot";
    EXPECT_TRUE(sent.contains("RENAME \"HR\".\"S\" TO \"S2\""));
    EXPECT_TRUE(sent.contains("ALTER INDEX \"HR\".\"IX\" RENAME TO \"IX2\""));
}

} // namespace
