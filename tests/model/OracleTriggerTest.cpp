// Oracle triggers: their statements by kind and server release, the comparison with the trigger as
// loaded, body and column texts, event lists, and the statements run through the schema.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane::test;

namespace {

// Checks the SQL text Oracle triggers give and what comes of comparing, archiving and running
// them. The plain tests build triggers through this function and work on texts and values alone;
// the fixture at the end sends statements over scripted connections and looks at what was sent,
// alerted or returned. The version number, such as 102040 or 112040, decides how the enabled state
// is written. A setup callback runs after the common values are set, so each case states only what
// is different about it.
std::shared_ptr<TAdmTrigger_oracle> trigger(int version,
                                            const std::function<void(TAdmTrigger_oracle &)> &setup)
{
    auto t = std::static_pointer_cast<TAdmTrigger_oracle>(
        TAdmTrigger::GetInstanceByContext(PlainConnection(3, version)));
    t->setName("TR_EMP");
    t->setOwner("SCOTT");
    t->setStatement("BEGIN NULL; END;");
    setup(*t);
    // Comes after setup because the target is made of the table's owner and name, which setup
    // supplies: HR and EMP give "HR.EMP".
    t->setTarget();
    return t;
}

// A row-level BEFORE trigger on INSERT and on UPDATE of two columns of a table in another schema.
void rowTrigger(TAdmTrigger_oracle &t)
{
    // Differs from the trigger's own owner SCOTT, so the table is written with its schema, as
    // HR.EMP.
    t.setTableOwner("HR");
    t.setTableName("EMP");
    t.setInsertEvent(true);
    t.setUpdateEvent(true);
    // One name in each case: SAL is written bare, while comm has to be quoted to keep its lower
    // case.
    t.setUpdateOfColumnList({"SAL", "comm"});
    t.setForEachStatement(false);
}

TEST(OracleTrigger, CreateStatements)
{
    struct Case
    {
        const char *name;
        int version;
        std::function<void(TAdmTrigger_oracle &)> setup;
        // When true, the trigger's name gets its owner in front. The one case that uses it also
        // expects blanks where the others have line breaks.
        bool withSchema;
        QStringList statements;
    };
    // From 11g on the statement itself carries ENABLE or DISABLE. On 10g it has no such clause: an
    // enabled trigger needs nothing more, a disabled one a second statement.
    const Case cases[] = {
        {"row trigger on 11g",
         112040,
         rowTrigger,
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n BEFORE INSERT OR UPDATE OF SAL,\"comm\" ON HR.EMP\nFOR EACH ROW\n"
          " ENABLE\nBEGIN NULL; END;"}},
        {"row trigger on 10g",
         102040,
         rowTrigger,
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n BEFORE INSERT OR UPDATE OF SAL,\"comm\" ON HR.EMP\nFOR EACH ROW\n"
          "BEGIN NULL; END;"}},
        {"disabled on 10g: a second statement",
         102040,
         [](TAdmTrigger_oracle &t) {
             rowTrigger(t);
             t.setEnabled(false);
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n BEFORE INSERT OR UPDATE OF SAL,\"comm\" ON HR.EMP\nFOR EACH ROW\n"
          "BEGIN NULL; END;",
          "ALTER TRIGGER TR_EMP DISABLE"}},
        {"disabled on 11g: the enable clause",
         112040,
         [](TAdmTrigger_oracle &t) {
             rowTrigger(t);
             t.setEnabled(false);
         },
         true,
         {"CREATE OR REPLACE TRIGGER SCOTT.TR_EMP  BEFORE INSERT OR UPDATE OF SAL,\"comm\" ON HR.EMP FOR EACH ROW "
          " DISABLE BEGIN NULL; END;"}},
        {"row when clause, referencing and follows",
         112040,
         [](TAdmTrigger_oracle &t) {
             rowTrigger(t);
             // The column list set by rowTrigger is still there, but without the update event it
             // is not written.
             t.setUpdateEvent(false);
             t.setDeleteEvent(true);
             t.setRefOld("O");
             t.setWhenClause("O.SAL > 0");
             // Only owner and name of this trigger are used, to write HR.TR_FIRST, so it needs no
             // connection.
             auto other =
                 std::static_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(nullptr));
             other->setOwner("HR");
             other->setName("TR_FIRST");
             t.setFollowsList({other});
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n BEFORE INSERT OR DELETE ON HR.EMP\nREFERENCING OLD AS O\n"
          "FOR EACH ROW\n FOLLOWS HR.TR_FIRST ENABLE\nWHEN (O.SAL > 0)\nBEGIN NULL; END;"}},
        {"statement level never writes when",
         102040,
         [](TAdmTrigger_oracle &t) {
             // No table owner is set, so the name stands alone after ON. The level is not set
             // either, and the expected text without FOR EACH ROW shows that a new trigger is at
             // statement level.
             t.setTableName("EMP");
             t.setDeleteEvent(true);
             t.setBefore(false);
             t.setWhenClause("1 = 1");
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n AFTER DELETE ON EMP\nBEGIN NULL; END;"}},
        {"view: instead of and plain update",
         102040,
         [](TAdmTrigger_oracle &t) {
             t.setBaseObjectType("VIEW");
             t.setTableName("V");
             t.setUpdateEvent(true);
             // Given to show that it is ignored: on a view the text says UPDATE without columns.
             t.setUpdateOfColumnList({"A", "B"});
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n INSTEAD OF UPDATE ON V\nBEGIN NULL; END;"}},
        {"compound view trigger",
         102040,
         [](TAdmTrigger_oracle &t) {
             t.setBaseObjectType("VIEW");
             t.setTableName("V");
             t.setInsertEvent(true);
             t.setCompound(true);
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n FOR INSERT ON V\nBEGIN NULL; END;"}},
        {"compound table trigger",
         112040,
         [](TAdmTrigger_oracle &t) {
             t.setTableName("EMP");
             t.setInsertEvent(true);
             // A compound trigger is written with FOR in place of BEFORE or AFTER. The row level
             // and the when clause set below are left out of the text as well.
             t.setCompound(true);
             t.setForEachStatement(false);
             t.setWhenClause("X");
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n FOR INSERT ON EMP\n ENABLE\nBEGIN NULL; END;"}},
        {"schema trigger writes when",
         102040,
         [](TAdmTrigger_oracle &t) {
             t.setBaseObjectType("SCHEMA");
             t.setTableOwner("SCOTT");
             t.setBefore(false);
             // For schema and database triggers this list holds the event names, which are joined
             // with OR.
             t.setUpdateOfColumnList({"CREATE", "DROP"});
             t.setWhenClause("ORA_SYSEVENT = 'CREATE'");
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n AFTER CREATE OR DROP ON SCOTT.SCHEMA\nWHEN (ORA_SYSEVENT = 'CREATE')\n"
          "BEGIN NULL; END;"}},
        {"database trigger with a call",
         112040,
         [](TAdmTrigger_oracle &t) {
             t.setBaseObjectType("DATABASE");
             t.setBefore(false);
             t.setUpdateOfColumnList({"LOGON"});
             // The closing semicolon is dropped from a CALL body, whereas a block keeps the one
             // after END.
             t.setStatement("CALL LOG_LOGON();");
         },
         false,
         {"CREATE OR REPLACE TRIGGER TR_EMP\n AFTER LOGON ON DATABASE\n ENABLE\nCALL LOG_LOGON()"}},
    };
    // Without a loaded trigger to compare with, the full CREATE statement is written.
    for (const Case &c : cases)
        EXPECT_EQ(trigger(c.version, c.setup)->GetAddChangeSQL(nullptr, QString(), c.withSchema),
                  c.statements)
            << c.name;
}

TEST(OracleTrigger, ChangesAgainstTheLoadedTrigger)
{
    for (int version : {102040, 112040}) {
        auto loaded = trigger(version, rowTrigger);
        auto edited = std::static_pointer_cast<TAdmTrigger_oracle>(loaded->copy());
        // The result -1 stands for no difference, and the change script is then empty.
        EXPECT_EQ(edited->compare(*loaded), -1);
        EXPECT_TRUE(edited->GetAddChangeSQL(loaded.get(), QString(), false).isEmpty());
        edited->setEnabled(false);
        // A difference in the enabled state alone has a result of its own, and ALTER TRIGGER is
        // then enough on both releases, with no need to write the body again.
        EXPECT_EQ(edited->compare(*loaded), 29);
        EXPECT_EQ(edited->GetAddChangeSQL(loaded.get(), QString(), false),
                  QStringList({"ALTER TRIGGER TR_EMP DISABLE"}))
            << version;
        edited->setStatement("BEGIN :NEW.SAL := 0; END;");
        EXPECT_EQ(edited->compare(*loaded), 13);
        // With the body changed too, the trigger is created anew and still has to end up disabled:
        // 10g needs CREATE and ALTER, two statements, while 11g puts DISABLE into the one.
        EXPECT_EQ(edited->GetAddChangeSQL(loaded.get(), QString(), false).size(), version < 110000 ? 2 : 1)
            << version;
    }
}

TEST(OracleTrigger, ComparisonOrderRules)
{
    auto first = std::static_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(nullptr));
    first->setOwner("HR");
    first->setName("A");
    auto second = std::static_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(nullptr));
    second->setOwner("HR");
    second->setName("B");
    // The callback may capture by reference, as trigger runs it before returning.
    auto loaded = trigger(112040, [&](TAdmTrigger_oracle &t) { t.setFollowsList({first, second}); });
    auto edited = std::static_pointer_cast<TAdmTrigger_oracle>(loaded->copy());
    // The entries are copies, so they can be matched only by what they contain and not by their
    // pointers.
    edited->setFollowsList({second->copy(), first->copy()});
    EXPECT_EQ(edited->compare(*loaded), -1) << "the order of the FOLLOWS list does not matter";
    edited->setFollowsList({first});
    EXPECT_EQ(edited->compare(*loaded), 13);

    auto own = trigger(112040, [](TAdmTrigger_oracle &t) { t.setTableOwner("SCOTT"); });
    auto moved = std::static_pointer_cast<TAdmTrigger_oracle>(own->copy());
    // The description may differ without counting as a change; the table's owner, changed next,
    // does count.
    moved->setDescription("not compared");
    EXPECT_EQ(moved->compare(*own), -1);
    moved->setTableOwner("HR");
    EXPECT_EQ(moved->compare(*own), 13);
}

TEST(OracleTrigger, BodyAndColumnTexts)
{
    auto oracle = PlainConnection(3, 112040);
    // A text going in and the text expected back; the column cases below use the same pair.
    struct Case
    {
        const char *body;
        const char *saved;
    };
    // CALL is recognised in either case and behind a leading comment, and only the semicolon at
    // the end goes. Other bodies stay as they are.
    const Case bodies[] = {
        {"CALL P(1);", "CALL P(1)"},
        {"call p;", "call p"},
        {"-- log it\nCALL P(1);", "-- log it\nCALL P(1)"},
        {"/* c */ CALL P", "/* c */ CALL P"},
        {"BEGIN P(1); END;", "BEGIN P(1); END;"},
        {"", ""},
    };
    for (const Case &c : bodies)
        EXPECT_EQ(triggerBody(c.body, oracle.get()), QString(c.saved)) << c.body;
    // Tested with isNull because QString treats a null and an empty string as equal, so the
    // comparison above could not tell them apart.
    EXPECT_TRUE(triggerBody(QString(), oracle.get()).isNull());

    // Text already in quotes and an expression pass unchanged. A plain name is quoted when it
    // needs it: for lower case, or as a reserved word like SELECT.
    const Case columns[] = {
        {"\"Mixed\"", "\"Mixed\""}, {"UPPER(ENAME)", "UPPER(ENAME)"}, {"ename", "\"ename\""},
        {"ENAME", "ENAME"},         {"SELECT", "\"SELECT\""},
    };
    for (const Case &c : columns)
        EXPECT_EQ(SmartFormatColumnStr(c.body, oracle.get()), QString(c.saved)) << c.body;
    // The dot comes with the name, so an empty owner gives nothing at all and the result can be
    // put in front of any name.
    EXPECT_EQ(SmartFormatIdentWithDot("", oracle.get()), "");
    EXPECT_EQ(SmartFormatIdentWithDot("hr", oracle.get()), "\"hr\".");
}

TEST(OracleTrigger, EventLists)
{
    // Two version numbers on either side of 10.2, where DB_ROLE_CHANGE joins the list.
    auto old = trigger(101000, [](TAdmTrigger_oracle &) {});
    auto recent = trigger(102000, [](TAdmTrigger_oracle &) {});
    // A kind outside 0 to 3 gets the list of kind 3.
    EXPECT_EQ(old->availableEvent(7), old->availableEvent(3));
    EXPECT_EQ(recent->availableEvent(3).size(), old->availableEvent(3).size() + 1);
    EXPECT_TRUE(recent->availableEvent(1).contains("DB_ROLE_CHANGE"));
    EXPECT_FALSE(old->availableEvent(1).contains("DB_ROLE_CHANGE"));
    EXPECT_TRUE(old->availableEvent(2).contains("SHUTDOWN"));
    EXPECT_FALSE(old->availableEvent(0).contains("LOGON"));
    for (int kind = 0; kind < 4; ++kind) {
        const QStringList events = recent->availableEvent(kind);
        EXPECT_EQ(events.mid(0, 6),
                  QStringList({"ALTER", "ANALYZE", "ASSOCIATE STATISTICS", "AUDIT", "COMMENT", "CREATE"}));
        // A sorted copy is compared with the list, so any event added later has to go in its
        // alphabetical place.
        QStringList sorted = events;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(events, sorted) << kind;
    }
}

TEST(OracleTrigger, ArchiveAndInformation)
{
    auto t = trigger(112040, rowTrigger);
    t->oldName = "TR_EMP";
    t->setEnabled(false);
    auto restored = std::static_pointer_cast<TAdmTrigger_oracle>(
        TAdmTrigger::GetInstanceByContext(PlainConnection(3, 112040)));
    restored->initWithCoder(t->encodeWithCoder());
    // The archives are compared in full, since compare alone passes over some fields, the
    // description among them.
    EXPECT_EQ(restored->encodeWithCoder(), t->encodeWithCoder());
    EXPECT_EQ(restored->compare(*t), -1);
    EXPECT_EQ(t->target(), "HR.EMP");
    const QVariantList values = t->getObjectValues();
    // Labels and values belong together by position, so their number has to match before single
    // positions are checked.
    ASSERT_EQ(values.size(), t->getObjectLabels().size());
    EXPECT_EQ(values.value(2).toString(), "INSERT OR UPDATE");
    EXPECT_EQ(values.value(9).toString(), "DISABLED");
    // Shown as plain names joined with a comma and a blank, without the quotes that SQL would need
    // around comm.
    EXPECT_EQ(values.value(13).toString(), "SAL, comm");
}

// The statements a trigger runs through its schema and connection.
class OracleTriggerStatements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = NewConnectionForServerType(3);
        // Set before connecting, so the version is known from the first use of the connection.
        connection->version = 112040;
        ASSERT_TRUE(connection->connect());
        schema = std::static_pointer_cast<TAdmSchema_oracle>(TAdmSchema::GetInstanceByContext(connection));
        schema->setName("SCOTT");
        schema->setActive(true);
        t = std::static_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(connection));
        // Mixed case, so every expected statement has to carry the name in quotes.
        t->setName("Tr");
        t->setHolder(schema);
    }
    // Declared first, so it exists before SetUp makes the connection and is destroyed after the
    // members below it.
    ScriptedConnections connections;
    AlertCatcher alerts;
    std::shared_ptr<SQLConnectionBase> connection;
    std::shared_ptr<TAdmSchema_oracle> schema;
    std::shared_ptr<TAdmTrigger_oracle> t;
};

TEST_F(OracleTriggerStatements, MaintenanceDropAndRename)
{
    EXPECT_TRUE(t->runAlterAction(OracleMaintenanceAction::CompileDebug));
    EXPECT_TRUE(t->drop());
    EXPECT_FALSE(t->rename("Tr")) << "the present name runs nothing";
    EXPECT_TRUE(t->rename("TR2"));
    // Three statements for four calls: the rename to the present name sent nothing. The order of
    // the calls is checked as well.
    EXPECT_EQ(connections.statements(),
              QStringList({"ALTER TRIGGER \"SCOTT\".\"Tr\" COMPILE DEBUG", "drop trigger \"SCOTT\".\"Tr\"",
                           "ALTER TRIGGER \"SCOTT\".\"Tr\" RENAME TO \"TR2\""}));
}

TEST_F(OracleTriggerStatements, FailedActionAlertsAndAnswersNo)
{
    ScriptedReply missing;
    missing.errorNo = 4080;
    missing.errorMessage = "ORA-04080: trigger 'TR' does not exist";
    // The reply is tied to the text of the statement, so the action has to send exactly this.
    connections.server->script("ALTER TRIGGER \"SCOTT\".\"Tr\" ENABLE", missing);
    EXPECT_FALSE(t->runAlterAction(OracleMaintenanceAction::Enable));
    // The alert is waited for before its text is read; a fatal check, since without an alert there
    // is nothing to look at.
    ASSERT_TRUE(alerts.waitFor(1));
    EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-04080"));
}

TEST_F(OracleTriggerStatements, DdlPaneNeverShowsAnError)
{
    ScriptedReply denied;
    denied.errorNo = 31603;
    denied.errorMessage = "ORA-31603: object \"Tr\" of type TRIGGER not found in schema \"SCOTT\"";
    connections.server->script("SELECT DBMS_METADATA.GET_DDL('TRIGGER', 'Tr', 'SCOTT') AS DDL FROM DUAL",
                               denied);
    // An error gives an SQL comment in place of the DDL, so the pane still holds valid text, and
    // the server's message does not appear in it.
    EXPECT_EQ(t->getObjectDDL().left(3), "-- ");
    EXPECT_FALSE(t->getObjectDDL().contains("ORA-"));
    ScriptedReply ddl;
    ddl.columns = {"DDL"};
    // Two rows, to show that they are joined with a slash on a line of its own and that none
    // follows the last.
    ddl.rows = {{QByteArray("CREATE TRIGGER A")}, {QByteArray("ALTER TRIGGER A ENABLE")}};
    connections.server->script("SELECT DBMS_METADATA.GET_DDL('TRIGGER', 'Tr', 'SCOTT') AS DDL FROM DUAL",
                               ddl);
    EXPECT_EQ(t->getObjectDDL(), "CREATE TRIGGER A\n/\nALTER TRIGGER A ENABLE");
}

} // namespace
