// Triggers beyond a table's on the stand-in server: INSTEAD OF triggers that make a view's INSERT,
// UPDATE and DELETE work, the dictionary rows of view and schema triggers, and what the server
// refuses by release and by event.

#include "standins/StandinClientSession.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinServerProcess;

namespace {

class TriggerKinds : public ::testing::Test
{
protected:
    // Returns void because the ASSERT_ macros leave the function with a plain return. The extra
    // arguments go after the user's, which lets a test pass a --banner and so choose the release
    // the server plays.
    void start(const std::vector<std::string> &extra = {})
    {
        std::vector<std::string> args = {"--user", "scott:tiger"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The path ends in the name of the running test, so each test of the fixture hands its
        // server a different one.
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            args);
        ASSERT_TRUE(server->start());
        ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
        // STAFF_V leaves PAY out on purpose of the checks below: a row put in by the view alone
        // has a null PAY, while a trigger can write a value there, so PAY tells which of the two
        // did the work.
        for (const char *sql : {"CREATE TABLE STAFF (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), PAY NUMBER)",
                                "CREATE VIEW STAFF_V AS SELECT ID, NAME FROM STAFF"})
            ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    }
    // Gives 0 for a plain OCI_SUCCESS and otherwise the error number the session reports, such as
    // 942. Any other return code takes the second path, OCI_SUCCESS_WITH_INFO included, so a 0 in
    // a table of cases stands for a statement accepted outright.
    sb4 codeOf(const std::string &sql)
    {
        if (scott.run(sql) == OCI_SUCCESS)
            return 0;
        sb4 code = 0;
        scott.error(&code);
        return code;
    }
    // Null until start() has run. It is declared before the client because members are destroyed
    // in reverse order: the session goes first, while the server object still exists.
    std::unique_ptr<StandinServerProcess> server;
    Client scott;
};

// Uses the view first without triggers and then with one for each kind of change, so the two ways
// of reaching STAFF can be told apart by PAY.
TEST_F(TriggerKinds, InsteadOfTriggersChangeTheTablesBehindAView)
{
    start();
    // Without a trigger the view over one table changes the table itself.
    EXPECT_EQ(codeOf("INSERT INTO STAFF_V VALUES (9, 'ZED')"), 0) << scott.error();
    // PAY is null here because the view has no such column and no trigger has filled it yet.
    EXPECT_EQ(rowsOf(scott, "SELECT ID, NAME, PAY FROM STAFF"), std::vector<std::string>{"9|ZED|<null>"});
    // Leaves STAFF empty again, as the steps below compare the whole table.
    EXPECT_EQ(codeOf("DELETE FROM STAFF_V WHERE ID = 9"), 0) << scott.error();
    // The insert trigger writes 100 into PAY and the update trigger adds 1, so PAY counts the
    // updates a row has been through. Two of the triggers leave FOR EACH ROW out and one spells it
    // out; an INSTEAD OF trigger fires for each row either way.
    for (
        const char *sql : {
            "CREATE OR REPLACE TRIGGER STAFF_V_INS INSTEAD OF INSERT ON STAFF_V BEGIN INSERT INTO STAFF VALUES "
            "(:NEW.ID, :NEW.NAME, 100); END;",
            "CREATE OR REPLACE TRIGGER STAFF_V_UPD INSTEAD OF UPDATE ON STAFF_V BEGIN UPDATE STAFF SET NAME = "
            ":NEW.NAME, PAY = PAY + 1 WHERE ID = :OLD.ID; END;",
            "CREATE OR REPLACE TRIGGER STAFF_V_DEL INSTEAD OF DELETE ON STAFF_V FOR EACH ROW BEGIN DELETE FROM "
            "STAFF WHERE ID = :OLD.ID; END;",
        })
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    // The type is the bare INSTEAD OF, with no EACH ROW added even for the trigger that says so,
    // and the base object is a VIEW although its name stands in TABLE_NAME.
    EXPECT_EQ(rowsOf(scott,
                     "SELECT TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, BASE_OBJECT_TYPE, TABLE_NAME FROM "
                     "ALL_TRIGGERS WHERE TABLE_NAME = 'STAFF_V' ORDER BY TRIGGER_NAME"),
              (std::vector<std::string>{"STAFF_V_DEL|INSTEAD OF|DELETE|VIEW|STAFF_V",
                                        "STAFF_V_INS|INSTEAD OF|INSERT|VIEW|STAFF_V",
                                        "STAFF_V_UPD|INSTEAD OF|UPDATE|VIEW|STAFF_V"}));
    // Each step starts from the rows the one before left. The second insert names its columns in
    // reverse, so :NEW must be filled by column name and not by position. The update without a
    // WHERE fires once for each of the two rows: ANNE goes from 101 to 102 and BOB from 100 to
    // 101.
    const struct
    {
        const char *sql;
        std::vector<std::string> staff; // ID|NAME|PAY after it
    } steps[] = {
        {"INSERT INTO STAFF_V VALUES (1, 'ANN')", {"1|ANN|100"}},
        {"INSERT INTO STAFF_V (NAME, ID) VALUES ('BOB', 2)", {"1|ANN|100", "2|BOB|100"}},
        {"UPDATE STAFF_V SET NAME = 'ANNE' WHERE ID = 1", {"1|ANNE|101", "2|BOB|100"}},
        {"UPDATE STAFF_V SET NAME = LOWER(NAME)", {"1|anne|102", "2|bob|101"}},
        {"DELETE FROM STAFF_V WHERE ID = 2", {"1|anne|102"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.sql);
        EXPECT_EQ(scott.run(step.sql), OCI_SUCCESS) << scott.error();
        EXPECT_EQ(rowsOf(scott, "SELECT ID, NAME, PAY FROM STAFF ORDER BY ID"), step.staff);
    }
}

// RENAME of a view as the server answers it: the view, its comment and its INSTEAD OF trigger go
// to the new name, and a name in use is refused.
TEST_F(TriggerKinds, ARenamedViewKeepsItsQueryCommentAndTriggers)
{
    start();
    for (const char *sql :
         {"CREATE OR REPLACE TRIGGER STAFF_V_INS INSTEAD OF INSERT ON STAFF_V BEGIN INSERT INTO STAFF VALUES "
          "(:NEW.ID, :NEW.NAME, 0); END;",
          "COMMENT ON TABLE STAFF_V IS 'names only'", "CREATE TABLE TAKEN (A NUMBER)"})
        ASSERT_EQ(codeOf(sql), 0) << sql << scott.error();
    // 955 says the name is already used. The refusal must leave the view as it was, since the next
    // rename starts from the old name again.
    EXPECT_EQ(codeOf("RENAME STAFF_V TO TAKEN"), 955);
    EXPECT_EQ(codeOf("RENAME STAFF_V TO PEOPLE_V"), 0) << scott.error();
    // 942, table or view does not exist: the rename leaves nothing behind under the old name.
    EXPECT_EQ(codeOf("SELECT * FROM STAFF_V"), 942);
    EXPECT_EQ(codeOf("INSERT INTO PEOPLE_V (ID, NAME) VALUES (1, 'ANN')"), 0) << scott.error();
    EXPECT_EQ(rowsOf(scott, "SELECT ID || '|' || NAME FROM PEOPLE_V"), (std::vector<std::string>{"1|ANN"}));
    // The text is still the query the view was created with; only the name beside it has changed.
    EXPECT_EQ(rowsOf(scott, "SELECT VIEW_NAME || '|' || TEXT FROM ALL_VIEWS WHERE OWNER = 'SCOTT'"),
              (std::vector<std::string>{"PEOPLE_V|SELECT ID, NAME FROM STAFF"}));
    // The IS NOT NULL condition keeps out the tables that carry no comment, STAFF and TAKEN.
    EXPECT_EQ(rowsOf(scott,
                     "SELECT TABLE_NAME || '|' || COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = 'SCOTT' "
                     "AND COMMENTS IS NOT NULL"),
              (std::vector<std::string>{"PEOPLE_V|names only"}));
    // Only the object the trigger hangs on follows the rename. The trigger keeps its own name,
    // STAFF_V_INS, although that was formed from the old view's.
    EXPECT_EQ(
        rowsOf(scott, "SELECT TRIGGER_NAME || '|' || TABLE_NAME FROM ALL_TRIGGERS WHERE OWNER = 'SCOTT'"),
        (std::vector<std::string>{"STAFF_V_INS|PEOPLE_V"}));
}

TEST_F(TriggerKinds, TheServerRefusesWhatItsReleaseOrTheStandInCannotRun)
{
    // The banner makes the server answer as release 10.2. Without it the same compound trigger and
    // the same DISABLE clause are accepted, as the next test shows.
    start({"--banner", "Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - 64bit Production"});
    // The cases run in order: T3 has to be created before it can be disabled. S3 joins an event
    // that is accepted, CREATE, with one that is not, TRUNCATE, and a single such event is enough
    // to refuse the whole trigger.
    const struct
    {
        const char *what, *sql;
        sb4 code;
    } cases[] = {
        {"a compound trigger before 11",
         "CREATE OR REPLACE TRIGGER C1 FOR INSERT ON STAFF COMPOUND TRIGGER BEFORE STATEMENT IS BEGIN NULL; END "
         "BEFORE STATEMENT; END;",
         4079},
        {"the state in CREATE before 11",
         "CREATE OR REPLACE TRIGGER T1 BEFORE INSERT ON STAFF DISABLE BEGIN NULL; END;", 4079},
        {"FOLLOWS before 11",
         "CREATE OR REPLACE TRIGGER T2 BEFORE INSERT ON STAFF FOLLOWS SCOTT.T0 BEGIN NULL; END;", 4079},
        {"a table trigger without either",
         "CREATE OR REPLACE TRIGGER T3 BEFORE INSERT ON STAFF BEGIN NULL; END;", 0},
        {"disabled afterwards", "ALTER TRIGGER T3 DISABLE", 0},
        {"an event never raised", "CREATE OR REPLACE TRIGGER S1 AFTER STARTUP ON DATABASE BEGIN NULL; END;",
         3001},
        {"server errors", "CREATE OR REPLACE TRIGGER S2 AFTER SERVERERROR ON SCHEMA BEGIN NULL; END;", 3001},
        {"one raised and one not",
         "CREATE OR REPLACE TRIGGER S3 AFTER CREATE OR TRUNCATE ON SCHEMA BEGIN NULL; END;", 3001},
        {"a schema trigger after CREATE",
         "CREATE OR REPLACE TRIGGER S4 AFTER CREATE ON SCOTT.SCHEMA BEGIN NULL; END;", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeOf(c.sql), c.code) << scott.error();
    }
    // Just the two accepted triggers have rows. A refused CREATE leaves no trigger behind, not
    // even an invalid one.
    EXPECT_EQ(rowsOf(scott, "SELECT TRIGGER_NAME, STATUS FROM ALL_TRIGGERS ORDER BY TRIGGER_NAME"),
              (std::vector<std::string>{"S4|ENABLED", "T3|DISABLED"}));
    // Run once more for its message, because the last case of the loop succeeded. The text names
    // the event that was refused.
    scott.run("CREATE OR REPLACE TRIGGER S1 AFTER STARTUP ON DATABASE BEGIN NULL; END;");
    EXPECT_EQ(scott.error(), "ORA-03001: unimplemented feature: STARTUP");
}

// Sends the DISABLE and compound statements that the test above sees refused with 4079, this time
// to a server started without a banner.
TEST_F(TriggerKinds, FromElevenTheCreateCarriesTheStateAndCompoundTriggersAreKept)
{
    start();
    EXPECT_EQ(codeOf("CREATE OR REPLACE TRIGGER T1 BEFORE INSERT ON STAFF DISABLE BEGIN NULL; END;"), 0);
    EXPECT_EQ(
        codeOf("CREATE OR REPLACE TRIGGER C1 FOR INSERT ON STAFF COMPOUND TRIGGER BEFORE STATEMENT IS BEGIN "
               "NULL; END BEFORE STATEMENT; END;"),
        0);
    // T1 has no FOR EACH ROW, hence BEFORE STATEMENT, and it is disabled with no ALTER having been
    // run. A compound trigger shows COMPOUND in place of a timing, since its sections each have
    // their own.
    EXPECT_EQ(
        rowsOf(scott, "SELECT TRIGGER_NAME, TRIGGER_TYPE, STATUS FROM ALL_TRIGGERS ORDER BY TRIGGER_NAME"),
        (std::vector<std::string>{"C1|COMPOUND|ENABLED", "T1|BEFORE STATEMENT|DISABLED"}));
}

// Follows one variable, SEEN, through the sections of a trigger: the statement sections print it
// and the AFTER EACH ROW section counts it up, so the logged numbers show both when a section ran
// and that all of them use the same variable.
TEST_F(TriggerKinds, ACompoundTriggerRunsEachSectionAtItsPointSharingItsDeclarations)
{
    start();
    // LOG numbers its rows with COUNT(*) + 1 over FIRED, which records the order of firing. BEFORE
    // EACH ROW adds 1 to PAY and takes null as 0, so 10 is stored as 11 and null as 1; AFTER EACH
    // ROW then logs the changed value.
    for (
        const char *sql : {
            "CREATE TABLE FIRED (N NUMBER, WHAT VARCHAR2(40))",
            "CREATE OR REPLACE TRIGGER STAFF_C FOR INSERT OR UPDATE ON STAFF COMPOUND TRIGGER\n"
            "  SEEN NUMBER := 0;\n"
            "  PROCEDURE LOG(W VARCHAR2) IS BEGIN INSERT INTO FIRED SELECT COUNT(*) + 1, W FROM FIRED; END;\n"
            "  BEFORE STATEMENT IS BEGIN LOG('before ' || SEEN); END BEFORE STATEMENT;\n"
            "  BEFORE EACH ROW IS BEGIN :NEW.PAY := NVL(:NEW.PAY, 0) + 1; END BEFORE EACH ROW;\n"
            "  AFTER EACH ROW IS BEGIN SEEN := SEEN + 1; LOG(:NEW.ID || ' pays ' || :NEW.PAY); END AFTER EACH "
            "ROW;\n"
            "  AFTER STATEMENT IS BEGIN LOG('after ' || SEEN); END AFTER STATEMENT;\n"
            "END STAFF_C;",
            "CREATE OR REPLACE TRIGGER STAFF_V_C FOR INSERT ON STAFF_V COMPOUND TRIGGER\n"
            "  INSTEAD OF EACH ROW IS BEGIN INSERT INTO STAFF VALUES (:NEW.ID, :NEW.NAME, 100); END INSTEAD OF "
            "EACH ROW;\n"
            "END;",
        })
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    // The update matches no row, yet both statement sections run and print 0. The DELETE logs
    // nothing, since the trigger is made for INSERT OR UPDATE only.
    const struct
    {
        const char *sql;
        std::vector<std::string> fired, staff; // FIRED's WHAT and STAFF's ID|PAY after it
    } steps[] = {
        {"INSERT INTO STAFF VALUES (1, 'ANN', 10)", {"before 0", "1 pays 11", "after 1"}, {"1|11"}},
        // The next statement starts from the declarations again.
        {"INSERT INTO STAFF SELECT 2, 'BOB', NULL FROM DUAL UNION ALL SELECT 3, 'CY', 5 FROM DUAL",
         {"before 0", "2 pays 1", "3 pays 6", "after 2"},
         {"1|11", "2|1", "3|6"}},
        {"UPDATE STAFF SET PAY = 0 WHERE ID = 9", {"before 0", "after 0"}, {"1|11", "2|1", "3|6"}},
        {"DELETE FROM STAFF WHERE ID = 3", {}, {"1|11", "2|1"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.sql);
        // Emptied before each step, so that the numbering begins at 1 again and the expected lines
        // are those of one statement. The DELETE on FIRED fires nothing, as the trigger is on
        // STAFF.
        ASSERT_EQ(scott.run("DELETE FROM FIRED"), OCI_SUCCESS) << scott.error();
        EXPECT_EQ(scott.run(step.sql), OCI_SUCCESS) << scott.error();
        EXPECT_EQ(rowsOf(scott, "SELECT WHAT FROM FIRED ORDER BY N"), step.fired);
        EXPECT_EQ(rowsOf(scott, "SELECT ID, PAY FROM STAFF ORDER BY ID"), step.staff);
    }
    // A view's compound trigger runs its INSTEAD OF section for each row.
    ASSERT_EQ(scott.run("DROP TRIGGER STAFF_C"), OCI_SUCCESS) << scott.error();
    // With STAFF_C gone the 100 arrives in STAFF unchanged; its BEFORE EACH ROW section would have
    // made it 101. The statement reads the same table its trigger writes to, and the expected
    // result has only 11 and 12 added: rows inserted on the way are not read again as source.
    ASSERT_EQ(scott.run("INSERT INTO STAFF_V SELECT ID + 10, NAME FROM STAFF"), OCI_SUCCESS) << scott.error();
    EXPECT_EQ(rowsOf(scott, "SELECT ID, NAME, PAY FROM STAFF ORDER BY ID"),
              (std::vector<std::string>{"1|ANN|11", "2|BOB|1", "11|ANN|100", "12|BOB|100"}));
}

// A trigger with a faulty body is still stored, with its errors in the dictionary, and from then
// on it blocks the statements it is made for.
TEST_F(TriggerKinds, ACompoundTriggerWithFaultySectionsIsCompiledWithErrors)
{
    start();
    const struct
    {
        const char *what, *body;
        std::vector<std::string> errors; // LINE|POSITION|TEXT
    } cases[] = {
        {"a section twice",
         "COMPOUND TRIGGER\nBEFORE STATEMENT IS BEGIN NULL; END BEFORE STATEMENT;\n"
         "BEFORE STATEMENT IS BEGIN NULL; END BEFORE STATEMENT;\nEND;",
         {"3|1|PLS-00676: duplicate Timing Point section is not allowed"}},
        {"a section ended by another point's name",
         "COMPOUND TRIGGER\nBEFORE EACH ROW IS BEGIN NULL; END AFTER EACH ROW;\nEND;",
         {"2|36|PLS-00103: Encountered the symbol \"AFTER\" when expecting one of the following:\n\n   BEFORE"}},
        {"no section",
         "COMPOUND TRIGGER\nN NUMBER;\nEND;",
         {"3|1|PLS-00103: Encountered the symbol \"END\" when expecting one of the following:\n\n   before "
          "after instead"}},
        {"a name no declaration makes",
         "COMPOUND TRIGGER\nN NUMBER;\nAFTER STATEMENT IS BEGIN M := N; END AFTER STATEMENT;\nEND;",
         {"3|26|PL/SQL: Statement ignored", "3|26|PLS-00201: identifier 'M' must be declared"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The return code is left aside, as the errors are what is compared. OR REPLACE lets the
        // cases share one trigger name, and the query below then expects the errors of the latest
        // body alone.
        scott.run(std::string("CREATE OR REPLACE TRIGGER STAFF_C FOR INSERT ON STAFF ") + c.body);
        // Sorted by SEQUENCE because line and position need not differ: the last case has two
        // errors at 3|26.
        EXPECT_EQ(rowsOf(scott,
                         "SELECT LINE, POSITION, TEXT FROM USER_ERRORS WHERE NAME = 'STAFF_C' ORDER BY "
                         "SEQUENCE"),
                  c.errors);
        // 4098 means the trigger is invalid. As the insert is refused, ID 1 stays free and the
        // same row can be tried again in the next case without breaking the primary key.
        EXPECT_EQ(codeOf("INSERT INTO STAFF VALUES (1, 'ANN', 10)"), 4098);
    }
}

// The names are chosen against the alphabet: sorted by name A_SECOND would fire first, so the
// logged order cannot come from the names.
TEST_F(TriggerKinds, AFollowingTriggerFiresAfterTheOneItFollows)
{
    start();
    for (
        const char *sql : {
            "CREATE TABLE FIRED (N NUMBER, WHO VARCHAR2(20))",
            "CREATE OR REPLACE TRIGGER B_FIRST BEFORE INSERT ON STAFF FOR EACH ROW BEGIN INSERT INTO FIRED SELECT "
            "COUNT(*) + 1, 'B_FIRST' FROM FIRED; END;",
            "CREATE OR REPLACE TRIGGER A_SECOND BEFORE INSERT ON STAFF FOR EACH ROW FOLLOWS SCOTT.B_FIRST ENABLE BEGIN "
            "INSERT INTO FIRED SELECT COUNT(*) + 1, 'A_SECOND' FROM FIRED; END;",
        })
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    // 4080, the trigger named does not exist. C3 leaves no row in the ordering view queried next.
    EXPECT_EQ(codeOf("CREATE OR REPLACE TRIGGER C3 BEFORE INSERT ON STAFF FOLLOWS NO_SUCH BEGIN NULL; END;"),
              4080);
    EXPECT_EQ(rowsOf(scott,
                     "SELECT TRIGGER_NAME, REFERENCED_TRIGGER_OWNER, REFERENCED_TRIGGER_NAME, ORDERING_TYPE "
                     "FROM ALL_TRIGGER_ORDERING WHERE TRIGGER_OWNER = 'SCOTT'"),
              (std::vector<std::string>{"A_SECOND|SCOTT|B_FIRST|FOLLOWS"}));
    ASSERT_EQ(scott.run("INSERT INTO STAFF VALUES (1, 'ANN', 1)"), OCI_SUCCESS) << scott.error();
    // N is the count of logged rows plus one at the moment of firing, so 1 belongs to the trigger
    // that ran first.
    EXPECT_EQ(rowsOf(scott, "SELECT N, WHO FROM FIRED ORDER BY N"),
              (std::vector<std::string>{"1|B_FIRST", "2|A_SECOND"}));
}

TEST_F(TriggerKinds, SqlInsideASchemaTriggerReadsTheEventAttributes)
{
    start();
    // The order of creation shapes the log. DDL_LOG and LOG_DDL come before any trigger can fire,
    // whereas creating KEEP_TABLES is itself a CREATE in the schema and becomes the first row
    // logged.
    for (
        const char *sql : {
            "CREATE TABLE DDL_LOG (EV VARCHAR2(10), KIND VARCHAR2(20), OWNER VARCHAR2(30), NAME VARCHAR2(30), "
            "BY_USER VARCHAR2(30))",
            "CREATE OR REPLACE TRIGGER LOG_DDL AFTER CREATE OR DROP ON SCHEMA BEGIN INSERT INTO DDL_LOG VALUES "
            "(ORA_SYSEVENT, ORA_DICT_OBJ_TYPE, ORA_DICT_OBJ_OWNER, ORA_DICT_OBJ_NAME, ORA_LOGIN_USER); END;",
            // In a WHERE clause, beside the columns of the statement's table.
            "CREATE OR REPLACE TRIGGER KEEP_TABLES BEFORE DROP ON SCHEMA BEGIN DELETE FROM DDL_LOG WHERE "
            "ORA_DICT_OBJ_TYPE <> 'TABLE' AND NAME = ORA_DICT_OBJ_NAME; END;",
        })
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    for (const char *sql : {"CREATE TABLE T1 (N NUMBER)", "CREATE VIEW V1 AS SELECT N FROM T1",
                            "DROP VIEW V1", "DROP TABLE T1"})
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    // The CREATE row of V1 is missing because KEEP_TABLES deleted it just before the view was
    // dropped, and LOG_DDL then added the DROP row. When T1 is dropped the object type is TABLE,
    // the condition <> 'TABLE' fails for all rows, and the CREATE row of T1 stays.
    EXPECT_EQ(
        rowsOf(scott, "SELECT EV, KIND, OWNER, NAME, BY_USER FROM DDL_LOG ORDER BY ROWNUM"),
        (std::vector<std::string>{"CREATE|TRIGGER|SCOTT|KEEP_TABLES|SCOTT", "CREATE|TABLE|SCOTT|T1|SCOTT",
                                  "DROP|VIEW|SCOTT|V1|SCOTT", "DROP|TABLE|SCOTT|T1|SCOTT"}));
    // Outside a system event's trigger they are null.
    ASSERT_EQ(scott.run("DELETE FROM DDL_LOG"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(scott.run("BEGIN INSERT INTO DDL_LOG (EV, NAME) VALUES (ORA_SYSEVENT, 'X'); END;"), OCI_SUCCESS)
        << scott.error();
    EXPECT_EQ(rowsOf(scott, "SELECT EV, NAME FROM DDL_LOG"), (std::vector<std::string>{"<null>|X"}));
}

TEST_F(TriggerKinds, SchemaTriggersFireAroundTheDdlOfTheirSchema)
{
    start();
    // LOG_AFTER listens to CREATE and DROP only, LOG_BEFORE to all DDL, so an ALTER gives a single
    // "before" line. LOG_BEFORE is made last and does not log its own creation, but LOG_AFTER
    // does.
    for (
        const char *sql : {
            "CREATE TABLE DDL_LOG (N NUMBER, WHAT VARCHAR2(200))",
            "CREATE OR REPLACE TRIGGER LOG_AFTER AFTER CREATE OR DROP ON SCOTT.SCHEMA DECLARE W VARCHAR2(200) := "
            "'after ' || ORA_SYSEVENT || ' ' || ORA_DICT_OBJ_TYPE || ' ' || ORA_DICT_OBJ_OWNER || '.' || "
            "ORA_DICT_OBJ_NAME || ' by ' || ORA_LOGIN_USER; BEGIN INSERT INTO DDL_LOG SELECT COUNT(*) + 1, W FROM "
            "DDL_LOG; END;",
            "CREATE OR REPLACE TRIGGER LOG_BEFORE BEFORE DDL ON SCHEMA DECLARE W VARCHAR2(200) := 'before ' || "
            "ORA_SYSEVENT || ' ' || ORA_DICT_OBJ_NAME; BEGIN INSERT INTO DDL_LOG SELECT COUNT(*) + 1, W FROM "
            "DDL_LOG; END;",
        })
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    ASSERT_EQ(scott.run("CREATE TABLE T1 (N NUMBER)"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(scott.run("ALTER TABLE T1 ADD (M NUMBER)"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(scott.run("DROP TABLE T1"), OCI_SUCCESS) << scott.error();
    // start() has already made STAFF, so the name is taken. The BEFORE trigger has run by then,
    // and its log line is expected to stay although the statement fails.
    EXPECT_NE(codeOf("CREATE TABLE STAFF (N NUMBER)"), 0) << "refused: the AFTER trigger does not run";
    EXPECT_EQ(
        rowsOf(scott, "SELECT WHAT FROM DDL_LOG ORDER BY N"),
        (std::vector<std::string>{"after CREATE TRIGGER SCOTT.LOG_BEFORE by SCOTT", "before CREATE T1",
                                  "after CREATE TABLE SCOTT.T1 by SCOTT", "before ALTER T1", "before DROP T1",
                                  "after DROP TABLE SCOTT.T1 by SCOTT", "before CREATE STAFF"}));
    // A logon trigger runs when a session begins; DDL triggers do not.
    ASSERT_EQ(
        scott.run("CREATE OR REPLACE TRIGGER ON_LOGON AFTER LOGON ON SCHEMA DECLARE W VARCHAR2(100) := "
                  "ORA_SYSEVENT || ' ' || ORA_LOGIN_USER; BEGIN INSERT INTO DDL_LOG VALUES (100, W); COMMIT; "
                  "END;"),
        OCI_SUCCESS)
        << scott.error();
    {
        // A second session in a block of its own, there just to raise LOGON. The trigger commits
        // its row itself, which is what lets the scott session read it afterwards.
        Client again;
        ASSERT_EQ(again.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << again.error();
    }
    EXPECT_EQ(rowsOf(scott, "SELECT WHAT FROM DDL_LOG WHERE N = 100"),
              (std::vector<std::string>{"LOGON SCOTT"}));
    // Creating ON_LOGON was logged as 8 and 9, and the logon wrote 100. Removing these leaves the
    // seven rows checked above, so COUNT(*) + 1 goes on at 8.
    ASSERT_EQ(scott.run("DELETE FROM DDL_LOG WHERE N >= 8"), OCI_SUCCESS) << scott.error();
    // A disabled trigger fires no more.
    ASSERT_EQ(scott.run("ALTER TRIGGER LOG_BEFORE DISABLE"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(scott.run("CREATE VIEW V1 AS SELECT N FROM DDL_LOG"), OCI_SUCCESS) << scott.error();
    // The ALTER that disables LOG_BEFORE still fires it, as row 8. The CREATE VIEW after it gets
    // only the "after" line, row 9.
    EXPECT_EQ(rowsOf(scott, "SELECT WHAT FROM DDL_LOG WHERE N > 7 ORDER BY N"),
              (std::vector<std::string>{"before ALTER LOG_BEFORE", "after CREATE VIEW SCOTT.V1 by SCOTT"}));
}

// ALTER TRIGGER ... RENAME TO: the trigger keeps its table, body and order under the new name and
// fires under it; a missing trigger, a taken name or a clause without TO are refused as the server does.
TEST_F(TriggerKinds, ARenamedTriggerFiresUnderItsNewName)
{
    start();
    for (const char *sql :
         {"CREATE TRIGGER SET_PAY BEFORE INSERT ON STAFF FOR EACH ROW BEGIN :NEW.PAY := 7; END;",
          "CREATE TRIGGER OTHER BEFORE UPDATE ON STAFF FOR EACH ROW BEGIN NULL; END;"})
        ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << sql << scott.error();
    // Run in order, since the first rename takes SET_PAY away and so makes the second fail with
    // 4080. The others are 4081 for a name that another trigger has and 922 for the missing TO.
    // The last new name is quoted and must keep its space and lower case.
    const struct
    {
        const char *sql;
        sb4 code;
    } cases[] = {
        {"ALTER TRIGGER SET_PAY RENAME TO PAY_RULE", 0},
        {"ALTER TRIGGER SET_PAY RENAME TO ANOTHER", 4080},
        {"ALTER TRIGGER PAY_RULE RENAME TO OTHER", 4081},
        {"ALTER TRIGGER PAY_RULE RENAME ANOTHER", 922},
        {"ALTER TRIGGER SCOTT.PAY_RULE RENAME TO \"Pay Rule\"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(codeOf(c.sql), c.code) << c.sql << ": " << scott.error();
    EXPECT_EQ(rowsOf(scott,
                     "SELECT TRIGGER_NAME || '|' || TABLE_NAME FROM ALL_TRIGGERS WHERE OWNER = 'SCOTT' "
                     "ORDER BY TRIGGER_NAME"),
              (std::vector<std::string>{"OTHER|STAFF", "Pay Rule|STAFF"}));
    // The statement gives no PAY, so the 7 read back can only come from the renamed trigger.
    ASSERT_EQ(scott.run("INSERT INTO STAFF (ID, NAME) VALUES (1, 'Ann')"), OCI_SUCCESS) << scott.error();
    EXPECT_EQ(rowsOf(scott, "SELECT PAY FROM STAFF"), (std::vector<std::string>{"7"}));
}

} // namespace
