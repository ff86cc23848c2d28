// Golden statements of the synonym, database link, directory and collection type designers
// against the stand-in server: what the server keeps, what its dictionary answers, and the ORA
// errors of what it refuses.

#include "standins/StandinClientSession.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::StandinServerProcess;

namespace {

struct Expected
{
    const char *name;
    Client *client;
    const char *sql;
    sb4 code; // 0: runs
};

void runAll(const std::vector<Expected> &rows)
{
    for (const Expected &r : rows) {
        SCOPED_TRACE(std::string(r.name) + ": " + r.sql);
        const sword rc = r.client->run(r.sql);
        if (r.code == 0) {
            EXPECT_EQ(rc, OCI_SUCCESS) << r.client->error();
            continue;
        }
        EXPECT_EQ(rc, OCI_ERROR);
        sb4 code = 0;
        r.client->error(&code);
        EXPECT_EQ(code, r.code) << r.client->error();
    }
}

class DesignerStatements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "scott:tiger:dba", "--user", "hr:hr"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
        ASSERT_EQ(hr.connect(server->descriptor(), "hr", "hr"), OCI_SUCCESS) << hr.error();
    }
    std::unique_ptr<StandinServerProcess> server;
    Client scott, hr;
};

TEST_F(DesignerStatements, SynonymsOverLinksAndQueriesOverLinksThatReachNothing)
{
    runAll({
        {"a public link", &scott, "CREATE PUBLIC DATABASE LINK \"FAR\" USING 'nowhere'", 0},
        {"a synonym over the link", &scott,
         "CREATE OR REPLACE SYNONYM \"SCOTT\".\"S\" FOR \"SCOTT\".\"EMP\"@\"FAR\"", 0},
        {"replaced", &scott, "CREATE OR REPLACE SYNONYM \"SCOTT\".\"S\" FOR \"SCOTT\".\"DEPT\"", 0},
        {"again without OR REPLACE", &scott, "CREATE SYNONYM \"SCOTT\".\"S\" FOR \"SCOTT\".\"DEPT\"", 955},
        {"public without the right", &hr, "CREATE OR REPLACE PUBLIC SYNONYM \"P\" FOR \"HR\".\"T\"", 1031},
        {"the remote users over a defined link", &scott,
         "SELECT USERNAME FROM SYS.ALL_USERS@\"FAR\" ORDER BY USERNAME", 12154},
        {"the remote objects over a link nobody defined", &scott,
         "SELECT OBJECT_NAME FROM SYS.ALL_OBJECTS@\"NOPE\" WHERE OWNER = 'X' AND OBJECT_TYPE = 'TABLE' ORDER BY "
         "OBJECT_NAME",
         2019},
        {"a dotted link name", &scott, "SELECT 1 FROM DUAL@remote.example.com", 2019},
        {"an at sign in a literal is no link", &scott, "SELECT 'a@b' FROM DUAL", 0},
    });
    EXPECT_EQ(scott.column("SELECT TABLE_OWNER || '.' || TABLE_NAME || '@' || NVL(DB_LINK, '-') FROM "
                           "SYS.ALL_SYNONYMS WHERE OWNER = 'SCOTT' AND SYNONYM_NAME = 'S'"),
              (std::vector<std::string>{"SCOTT.DEPT@-"}));
    EXPECT_EQ(scott.column("SELECT DB_LINK FROM SYS.ALL_DB_LINKS WHERE OWNER = 'PUBLIC' ORDER BY DB_LINK"),
              (std::vector<std::string>{"FAR"}));
    EXPECT_EQ(scott.column("SELECT USERNAME FROM SYS.ALL_USERS ORDER BY USERNAME"),
              (std::vector<std::string>{"HR", "SCOTT"}));
}

TEST_F(DesignerStatements, DatabaseLinksAsTheDesignerWritesThem)
{
    runAll({
        {"the current user", &hr, "CREATE DATABASE LINK \"CU\" CONNECT TO CURRENT_USER USING 'far'", 0},
        {"a user", &hr, "CREATE DATABASE LINK \"U\" CONNECT TO \"SCOTT\" IDENTIFIED BY \"tiger\" USING 'far'",
         0},
        {"shared and authenticated", &scott,
         "CREATE SHARED PUBLIC DATABASE LINK \"S\" CONNECT TO \"SCOTT\" IDENTIFIED BY \"tiger\" AUTHENTICATED BY "
         "\"AUTH\" IDENTIFIED BY \"pw\" USING 'far'",
         0},
        {"shared with the current user", &hr,
         "CREATE SHARED DATABASE LINK \"SC\" CONNECT TO CURRENT_USER AUTHENTICATED BY A IDENTIFIED BY B", 0},
        {"empty authentication fields", &hr,
         "CREATE SHARED DATABASE LINK \"E\" CONNECT TO CURRENT_USER AUTHENTICATED BY \"\" IDENTIFIED BY \"\"",
         1741},
        {"an empty password", &hr, "CREATE DATABASE LINK \"E\" CONNECT TO X IDENTIFIED BY \"\"", 1741},
        {"authentication of a link that is not shared", &hr,
         "CREATE DATABASE LINK \"E\" AUTHENTICATED BY A IDENTIFIED BY B", 922},
        {"no password", &hr, "CREATE DATABASE LINK \"E\" CONNECT TO X USING 'far'", 922},
        {"shared is for links only", &hr, "CREATE SHARED SYNONYM X FOR Y", 901},
        {"the name again", &hr, "CREATE DATABASE LINK \"CU\" USING 'x'", 2011},
        {"public without the right", &hr, "CREATE PUBLIC DATABASE LINK \"P\" USING 'x'", 1031},
    });
    EXPECT_EQ(
        hr.column("SELECT DB_LINK || ':' || NVL(USERNAME, '-') || ':' || NVL(HOST, '-') FROM ALL_DB_LINKS "
                  "ORDER BY OWNER, DB_LINK"),
        (std::vector<std::string>{"CU:CURRENT_USER:far", "SC:CURRENT_USER:-", "U:SCOTT:far", "S:SCOTT:far"}));
    // No password is kept anywhere the dictionary shows.
    EXPECT_EQ(hr.column("SELECT DB_LINK FROM ALL_DB_LINKS WHERE USERNAME = 'tiger' OR HOST LIKE '%tiger%'"),
              (std::vector<std::string>{}));
}

TEST_F(DesignerStatements, CollectionTypesAreListedWithTheirElements)
{
    runAll({
        {"a varray with character semantics", &hr,
         "CREATE OR REPLACE TYPE \"HR\".\"V\" AS VARRAY (10) OF VARCHAR2 (20 CHAR)", 0},
        {"a nested table of numbers", &hr, "CREATE OR REPLACE TYPE \"HR\".\"N\" AS TABLE OF NUMBER (10,2)",
         0},
        {"an interval", &hr, "CREATE OR REPLACE TYPE \"HR\".\"I\" AS TABLE OF INTERVAL DAY (2) TO SECOND (6)",
         0},
        {"a local time stamp", &hr,
         "CREATE OR REPLACE TYPE \"HR\".\"TS\" AS VARRAY (5) OF TIMESTAMP (3) WITH LOCAL TIME ZONE", 0},
        {"national characters", &hr, "CREATE OR REPLACE TYPE \"HR\".\"NC\" AS TABLE OF NCHAR (3)", 0},
        {"an object type", &hr, "CREATE TYPE ADDR_T AS OBJECT (STREET VARCHAR2(30))", 0},
        {"a table of it, qualified", &hr, "CREATE OR REPLACE TYPE \"HR\".\"AT\" AS TABLE OF HR.ADDR_T", 0},
        {"a type nobody made", &hr, "CREATE OR REPLACE TYPE \"HR\".\"X\" AS TABLE OF HR.NOPE_T", 902},
        {"another schema's type", &hr, "CREATE OR REPLACE TYPE \"SCOTT\".\"X\" AS TABLE OF NUMBER", 1031},
        {"the varray again, now of dates", &hr, "CREATE OR REPLACE TYPE HR.V AS VARRAY(3) OF DATE", 0},
        {"dropped", &hr, "DROP TYPE NC", 0},
        {"a table with a column of one", &hr, "CREATE TABLE BOOK (ID NUMBER, TAGS N)", 0},
        {"a view over it", &hr, "CREATE VIEW BOOK_V AS SELECT ID, TAGS FROM BOOK", 0},
    });
    // A column of a declared type names the type's owner; a built-in type names none.
    EXPECT_EQ(
        hr.column("SELECT TABLE_NAME || '.' || COLUMN_NAME || ':' || DATA_TYPE || ':' || "
                  "NVL(DATA_TYPE_OWNER, '-') FROM ALL_TAB_COLUMNS WHERE OWNER = 'HR' AND TABLE_NAME LIKE "
                  "'BOOK%' ORDER BY TABLE_NAME, COLUMN_ID"),
        (std::vector<std::string>{"BOOK.ID:NUMBER:-", "BOOK.TAGS:N:HR", "BOOK_V.ID:NUMBER:-",
                                  "BOOK_V.TAGS:N:HR"}));
    EXPECT_EQ(
        hr.column(
            "SELECT TYPE_NAME || ':' || COLL_TYPE || ':' || NVL(TO_CHAR(UPPER_BOUND), '-') || ':' || "
            "NVL(ELEM_TYPE_OWNER, '-') || ':' || ELEM_TYPE_NAME || ':' || NVL(TO_CHAR(LENGTH), '-') || ':' "
            "|| NVL(TO_CHAR(PRECISION), '-') || ':' || NVL(TO_CHAR(SCALE), '-') || ':' || "
            "NVL(CHARACTER_SET_NAME, '-') FROM SYS.ALL_COLL_TYPES WHERE OWNER = 'HR' ORDER BY TYPE_NAME"),
        (std::vector<std::string>{
            "AT:TABLE:-:HR:ADDR_T:-:-:-:-",
            "I:TABLE:-:-:INTERVAL DAY TO SECOND:-:2:6:-",
            "N:TABLE:-:-:NUMBER:-:10:2:-",
            "TS:VARYING ARRAY:5:-:TIMESTAMP WITH LOCAL TZ:-:-:3:-",
            "V:VARYING ARRAY:3:-:DATE:-:-:-:-",
        }));
    EXPECT_EQ(
        hr.column("SELECT TYPE_NAME || ':' || TYPECODE FROM SYS.ALL_TYPES WHERE OWNER = 'HR' ORDER BY 1"),
        (std::vector<std::string>{"ADDR_T:OBJECT", "AT:COLLECTION", "I:COLLECTION", "N:COLLECTION",
                                  "TS:COLLECTION", "V:COLLECTION"}));
    EXPECT_EQ(
        hr.column(
            "SELECT TEXT FROM SYS.ALL_SOURCE WHERE OWNER = 'HR' AND NAME = 'TS' AND TYPE = 'TYPE' ORDER "
            "BY LINE"),
        (std::vector<std::string>{"TYPE \"HR\".\"TS\" AS VARRAY (5) OF TIMESTAMP (3) WITH LOCAL TIME ZONE"}));
}

TEST_F(DesignerStatements, DirectoriesAreCreatedOrPointedElsewhereWithTheRight)
{
    runAll({
        {"created", &scott, "CREATE OR REPLACE DIRECTORY \"D\" AS '/data/in'", 0},
        {"pointed elsewhere", &scott, "CREATE OR REPLACE DIRECTORY \"D\" AS '/data/it''s'", 0},
        {"again without OR REPLACE", &scott, "CREATE DIRECTORY \"D\" AS '/x'", 955},
        {"without the right", &hr, "CREATE OR REPLACE DIRECTORY \"H\" AS '/h'", 1031},
        {"no path", &scott, "CREATE OR REPLACE DIRECTORY \"E\"", 922},
        {"a path that is no literal", &scott, "CREATE OR REPLACE DIRECTORY \"E\" AS PATH", 922},
        {"a quoted name", &scott, "CREATE OR REPLACE DIRECTORY \"a\"\"b\" AS '/q'", 0},
    });
    EXPECT_EQ(scott.column("SELECT DIRECTORY_NAME || '=' || DIRECTORY_PATH FROM SYS.ALL_DIRECTORIES ORDER BY "
                           "DIRECTORY_NAME"),
              (std::vector<std::string>{"D=/data/it's", "a\"b=/q"}));
    EXPECT_EQ(scott.column("SELECT DIRECTORY_PATH FROM SYS.ALL_DIRECTORIES WHERE DIRECTORY_NAME = 'H'"),
              (std::vector<std::string>{}));
}

} // namespace

TEST_F(DesignerStatements, MaterializedViewLogsAreCreatedAndAddedToAsTheDesignerWritesThem)
{
    runAll({
        {"the master", &hr, "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, SAL NUMBER, COMM NUMBER)", 0},
        {"a table without a key", &hr, "CREATE TABLE NOKEY (A NUMBER)", 0},
        {"created with its table's clauses", &hr,
         "CREATE MATERIALIZED VIEW LOG ON EMP TABLESPACE \"USERS\" NOLOGGING CACHE PARALLEL 2 WITH ROWID "
         "EXCLUDING NEW VALUES",
         0},
        {"options and new values without columns", &hr,
         "CREATE MATERIALIZED VIEW LOG ON NOKEY WITH ROWID INCLUDING NEW VALUES", 0},
        {"an unknown filter column", &hr, "ALTER MATERIALIZED VIEW LOG ON EMP ADD (NOPE)", 904},
        {"no log to alter", &hr, "CREATE TABLE BARE (A NUMBER)", 0},
        {"no log to alter", &hr, "ALTER MATERIALIZED VIEW LOG ON BARE NOCACHE", 12002},
        {"a primary key the table lacks", &hr, "ALTER MATERIALIZED VIEW LOG ON NOKEY ADD PRIMARY KEY", 12014},
        {"ADD with nothing", &hr, "ALTER MATERIALIZED VIEW LOG ON EMP ADD", 922},
        {"nocache", &hr, "ALTER MATERIALIZED VIEW LOG ON EMP NOCACHE", 0},
        {"logging, serial, added to and including new values", &hr,
         "ALTER MATERIALIZED VIEW LOG ON EMP LOGGING NOPARALLEL ADD PRIMARY KEY,SEQUENCE (\"SAL\") INCLUDING "
         "NEW VALUES",
         0},
        {"one more filter column", &hr, "ALTER MATERIALIZED VIEW LOG ON EMP PARALLEL 4 ADD (COMM)", 0},
    });
    EXPECT_EQ(
        hr.column("SELECT MASTER || ':' || ROWIDS || PRIMARY_KEY || OBJECT_ID || FILTER_COLUMNS || "
                  "SEQUENCE || INCLUDE_NEW_VALUES FROM SYS.ALL_MVIEW_LOGS WHERE LOG_OWNER = 'HR' ORDER BY 1"),
        (std::vector<std::string>{"EMP:YESYESNOYESYESYES", "NOKEY:YESNONONONOYES"}));
    EXPECT_EQ(hr.column("SELECT TABLE_NAME || ':' || TRIM(CACHE) || ':' || TRIM(DEGREE) || ':' || LOGGING || "
                        "':' || TABLESPACE_NAME FROM SYS.ALL_TABLES WHERE OWNER = 'HR' AND TABLE_NAME = "
                        "'MLOG$_EMP'"),
              (std::vector<std::string>{"MLOG$_EMP:N:4:YES:USERS"}));
    EXPECT_EQ(
        scott.column("SELECT COLUMN_NAME FROM SYS.DBA_MVIEW_LOG_FILTER_COLS WHERE OWNER = 'HR' AND NAME = "
                     "'EMP' ORDER BY COLUMN_NAME"),
        (std::vector<std::string>{"COMM", "SAL"}));
}

// The materialized view designer's statements, one a request as it sends them (no display ";"), and
// the log designer's storage clauses.
TEST_F(DesignerStatements, MaterializedViewsAsTheDesignerSendsThem)
{
    runAll({
        {"the master", &hr, "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER)",
         0},
        {"a new view", &hr,
         "CREATE MATERIALIZED VIEW \"HR\".\"MV_SAL\" USING INDEX DISABLE QUERY REWRITE AS SELECT EMPNO, SAL FROM "
         "EMP",
         0},
        {"its comment", &hr, "COMMENT ON MATERIALIZED VIEW \"HR\".\"MV_SAL\" IS 'salaries, nightly'", 0},
        {"the name in use", &hr,
         "CREATE MATERIALIZED VIEW \"HR\".\"MV_SAL\" USING INDEX DISABLE QUERY REWRITE AS SELECT EMPNO FROM EMP",
         12006},
        {"a column the master lacks", &hr,
         "CREATE MATERIALIZED VIEW \"HR\".\"MV_BAD\" USING INDEX DISABLE QUERY REWRITE AS SELECT NOPE FROM EMP",
         904},
        {"a master that is not there", &hr,
         "CREATE MATERIALIZED VIEW \"HR\".\"MV_GONE\" USING INDEX DISABLE QUERY REWRITE AS SELECT EMPNO FROM NOPE",
         942},
        {"a table to build on", &hr, "CREATE TABLE PRE_SAL (EMPNO NUMBER(4))", 0},
        {"built on it over a master that is not there", &hr,
         "CREATE MATERIALIZED VIEW \"HR\".\"PRE_SAL\" ON PREBUILT TABLE AS SELECT EMPNO FROM NOPE", 942},
        {"every option of the advanced page", &hr,
         "CREATE MATERIALIZED VIEW \"HR\".\"MV_ALL\" PCTFREE 20 TABLESPACE \"USERS\" PARALLEL 3 LOGGING CACHE "
         "BUILD IMMEDIATE USING INDEX TABLESPACE \"USERS\" REFRESH START WITH TO_DATE('2030-01-02 03:04:05', "
         "'YYYY-MM-DD HH24:MI:SS') NEXT SYSDATE + 1 COMPLETE WITH PRIMARY KEY ENABLE QUERY REWRITE AS SELECT "
         "EMPNO, ENAME FROM EMP",
         0},
        {"no index, on demand", &hr,
         "CREATE MATERIALIZED VIEW \"HR\".\"MV_DEMAND\" NOPARALLEL NOCACHE BUILD DEFERRED USING NO INDEX REFRESH "
         "ON DEMAND FORCE DISABLE QUERY REWRITE AS SELECT EMPNO FROM EMP",
         0},
        {"altered in place", &hr,
         "ALTER MATERIALIZED VIEW \"HR\".\"MV_ALL\" NOPARALLEL NOCACHE REFRESH ON DEMAND DISABLE QUERY REWRITE",
         0},
        {"row movement on", &hr, "ALTER MATERIALIZED VIEW \"HR\".\"MV_ALL\" ENABLE ROW MOVEMENT", 0},
        {"on for another", &hr, "ALTER MATERIALIZED VIEW \"HR\".\"MV_SAL\" ENABLE ROW MOVEMENT", 0},
        {"and off again", &hr, "ALTER MATERIALIZED VIEW \"HR\".\"MV_SAL\" DISABLE ROW MOVEMENT", 0},
        {"parallel with the server's degree", &hr, "ALTER MATERIALIZED VIEW \"HR\".\"MV_SAL\" PARALLEL", 0},
        {"dropped before it is created again", &hr, "DROP MATERIALIZED VIEW \"HR\".\"MV_DEMAND\"", 0},
        {"no such view to alter", &hr, "ALTER MATERIALIZED VIEW \"HR\".\"MV_DEMAND\" NOCACHE", 12003},
        {"a log with its table's storage", &hr, "CREATE MATERIALIZED VIEW LOG ON EMP PCTFREE 20 WITH ROWID",
         0},
        {"its storage changed", &hr, "ALTER MATERIALIZED VIEW LOG ON EMP NOCACHE PCTFREE 30", 0},
    });
    EXPECT_EQ(
        hr.column("SELECT MVIEW_NAME || ':' || REFRESH_MODE || ':' || REFRESH_METHOD || ':' || BUILD_MODE || "
                  "':' || REWRITE_ENABLED FROM SYS.ALL_MVIEWS WHERE OWNER = 'HR' ORDER BY 1"),
        (std::vector<std::string>{"MV_ALL:DEMAND:COMPLETE:IMMEDIATE:N", "MV_SAL:DEMAND:FORCE:IMMEDIATE:N"}));
    EXPECT_EQ(
        hr.column("SELECT COMMENTS FROM SYS.ALL_MVIEW_COMMENTS WHERE OWNER = 'HR' AND MVIEW_NAME = 'MV_SAL'"),
        (std::vector<std::string>{"salaries, nightly"}));
    EXPECT_EQ(
        hr.column("SELECT TRIM(DEGREE) || ':' || TRIM(CACHE) FROM SYS.ALL_TABLES WHERE OWNER = 'HR' AND "
                  "TABLE_NAME = 'MV_ALL'"),
        (std::vector<std::string>{"1:N"}));
    EXPECT_EQ(hr.column("SELECT TABLE_NAME || ':' || ROW_MOVEMENT FROM SYS.ALL_TABLES WHERE OWNER = 'HR' AND "
                        "TABLE_NAME LIKE 'MV%' ORDER BY 1"),
              (std::vector<std::string>{"MV_ALL:ENABLED", "MV_SAL:DISABLED"}));
    // DEGREE as the server lists it: right-aligned in ten, DEFAULT for a PARALLEL without a number.
    EXPECT_EQ(hr.column("SELECT TABLE_NAME || ':' || DEGREE FROM SYS.ALL_TABLES WHERE OWNER = 'HR' AND "
                        "TABLE_NAME LIKE 'MV%' ORDER BY 1"),
              (std::vector<std::string>{"MV_ALL:         1", "MV_SAL:   DEFAULT"}));
    EXPECT_EQ(
        hr.column("SELECT PCT_FREE FROM SYS.ALL_TABLES WHERE OWNER = 'HR' AND TABLE_NAME = 'MLOG$_EMP'"),
        (std::vector<std::string>{"30"}));
}

TEST_F(DesignerStatements, UserAndRoleDesignerStatementsAndTheirRefusals)
{
    runAll({
        {"a new account", &scott,
         "CREATE USER \"SAM\" IDENTIFIED BY \"Tiger9\" PROFILE \"DEFAULT\" DEFAULT TABLESPACE \"USERS\" "
         "TEMPORARY TABLESPACE \"TEMP\" PASSWORD EXPIRE ACCOUNT LOCK",
         0},
        {"a globally identified account", &scott, "CREATE USER \"G1\" IDENTIFIED GLOBALLY AS 'CN=O''Brien'",
         0},
        {"an external account", &scott, "CREATE USER \"OPS$X\" IDENTIFIED EXTERNALLY", 0},
        {"a role with the admin option", &scott, "GRANT \"CONNECT\" TO \"SAM\" WITH ADMIN OPTION", 0},
        {"a role", &scott, "GRANT \"RESOURCE\" TO \"SAM\"", 0},
        {"its default roles", &scott, "ALTER USER \"SAM\" DEFAULT ROLE \"CONNECT\"", 0},
        {"megabytes", &scott, "ALTER USER \"SAM\" QUOTA 10 M ON \"USERS\"", 0},
        {"bytes have no letter", &scott, "ALTER USER \"G1\" QUOTA 100  ON \"USERS\"", 0},
        {"kilobytes", &scott, "ALTER USER \"OPS$X\" QUOTA 5 K ON \"USERS\"", 0},
        {"unlimited", &scott, "ALTER USER \"OPS$X\" QUOTA UNLIMITED ON \"SYSAUX\"", 0},
        {"a new password ends the expiry", &scott,
         "ALTER USER \"SAM\" IDENTIFIED BY \"Lion7\" ACCOUNT UNLOCK", 0},
        {"no default role", &scott, "ALTER USER \"G1\" DEFAULT ROLE NONE", 0},
        {"a role revoked", &scott, "REVOKE \"RESOURCE\" FROM \"SAM\"", 0},
        {"a role not identified", &scott, "CREATE ROLE \"CLERK\" NOT IDENTIFIED", 0},
        {"a password role", &scott, "CREATE ROLE \"KEEPER\" IDENTIFIED BY \"pw\"", 0},
        {"an external role", &scott, "CREATE ROLE \"EXT\" IDENTIFIED EXTERNALLY", 0},
        {"a global role", &scott, "CREATE ROLE \"GLOB\" IDENTIFIED GLOBALLY", 0},
        {"a role's new password", &scott, "ALTER ROLE \"CLERK\" IDENTIFIED BY \"pw2\"", 0},
        {"a member", &scott, "GRANT \"CLERK\" TO \"SAM\" WITH ADMIN OPTION", 0},
        {"a role to a role", &scott, "GRANT \"CONNECT\" TO \"CLERK\"", 0},
        {"the account again", &scott, "CREATE USER \"SAM\" IDENTIFIED BY \"x\"", 1920},
        {"an account named as a role", &scott, "CREATE USER \"CLERK\" IDENTIFIED BY \"x\"", 1920},
        {"a role named as an account", &scott, "CREATE ROLE \"SAM\" NOT IDENTIFIED", 1921},
        {"a role again", &scott, "CREATE ROLE \"CLERK\"", 1921},
        {"a quota on no tablespace", &scott, "ALTER USER \"SAM\" QUOTA 1 M ON \"NOWHERE\"", 959},
        {"a default tablespace that is not there", &scott,
         "CREATE USER \"NEW1\" IDENTIFIED BY \"x\" DEFAULT TABLESPACE \"NOWHERE\"", 959},
        {"no such account", &scott, "ALTER USER \"NOBODY\" ACCOUNT LOCK", 1918},
        {"an empty password", &scott, "CREATE ROLE \"EMPTY\" IDENTIFIED BY \"\"", 988},
        {"accounts need the right", &hr, "CREATE USER \"H2\" IDENTIFIED BY \"x\"", 1031},
    });
    EXPECT_EQ(
        scott.column("SELECT USERNAME || ':' || DEFAULT_TABLESPACE || ':' || TEMPORARY_TABLESPACE || ':' || "
                     "PROFILE || ':' || ACCOUNT_STATUS FROM SYS.DBA_USERS WHERE USERNAME = 'SAM'"),
        (std::vector<std::string>{"SAM:USERS:TEMP:DEFAULT:OPEN"}));
    EXPECT_EQ(
        scott.column("SELECT GRANTEE || ':' || GRANTED_ROLE || ':' || ADMIN_OPTION || ':' || DEFAULT_ROLE "
                     "FROM SYS.DBA_ROLE_PRIVS WHERE GRANTEE IN ('SAM', 'G1', 'CLERK') ORDER BY 1"),
        (std::vector<std::string>{"CLERK:CONNECT:NO:YES", "SAM:CLERK:YES:YES", "SAM:CONNECT:YES:YES"}));
    EXPECT_EQ(
        scott.column("SELECT USERNAME || ':' || TABLESPACE_NAME || ':' || MAX_BYTES FROM SYS.DBA_TS_QUOTAS "
                     "WHERE USERNAME IN ('SAM', 'G1', 'OPS$X') ORDER BY 1"),
        (std::vector<std::string>{"G1:USERS:100", "OPS$X:SYSAUX:-1", "OPS$X:USERS:5120",
                                  "SAM:USERS:10485760"}));
    EXPECT_EQ(
        scott.column("SELECT ROLE || ':' || PASSWORD_REQUIRED FROM SYS.DBA_ROLES WHERE ROLE IN ('CLERK', "
                     "'KEEPER', 'EXT', 'GLOB') ORDER BY 1"),
        (std::vector<std::string>{"CLERK:YES", "EXT:EXTERNAL", "GLOB:GLOBAL", "KEEPER:YES"}));
    EXPECT_EQ(scott.column("SELECT EXTERNAL_NAME FROM SYS.DBA_USERS WHERE USERNAME = 'G1'"),
              (std::vector<std::string>{"CN=O'Brien"}));
}

// A session without the DBA views reads its own account and roles, and nobody else's.
TEST_F(DesignerStatements, AnAccountReadsItsOwnSettingsButNotTheDbaViews)
{
    runAll({
        {"granted a role", &scott, "GRANT \"CONNECT\" TO \"HR\"", 0},
        {"the users of the DBA", &hr, "SELECT USERNAME FROM SYS.DBA_USERS", 942},
        {"the role grants of the DBA", &hr, "SELECT GRANTEE FROM SYS.DBA_ROLE_PRIVS", 942},
        {"no password column of its own", &hr, "SELECT PASSWORD FROM SYS.USER_USERS", 904},
        {"no profile column of its own", &hr, "SELECT PROFILE FROM SYS.USER_USERS", 904},
    });
    EXPECT_EQ(hr.column("SELECT USERNAME || ':' || ACCOUNT_STATUS || ':' || DEFAULT_TABLESPACE || ':' || "
                        "TEMPORARY_TABLESPACE FROM SYS.USER_USERS"),
              (std::vector<std::string>{"HR:OPEN:USERS:TEMP"}));
    EXPECT_EQ(
        hr.column("SELECT USERNAME || ':' || GRANTED_ROLE || ':' || ADMIN_OPTION || ':' || DEFAULT_ROLE "
                  "FROM SYS.USER_ROLE_PRIVS ORDER BY GRANTED_ROLE"),
        (std::vector<std::string>{"HR:CONNECT:NO:YES"}));
}

// A private link belongs to the login user: switching the session's current schema neither makes a link in
// that schema nor drops that schema's link of the same name.
TEST_F(DesignerStatements, PrivateLinksBelongToTheLoginUserWhateverTheCurrentSchema)
{
    runAll({
        {"scott's own link", &scott, "CREATE DATABASE LINK \"L\" USING 'far'", 0},
        {"hr in scott's schema", &hr, "ALTER SESSION SET CURRENT_SCHEMA = SCOTT", 0},
        {"hr has no link of that name", &hr, "drop database link \"L\"", 2024},
        {"made in hr's own schema", &hr, "CREATE DATABASE LINK \"M\" USING 'far'", 0},
        {"and dropped from it", &hr, "drop database link \"M\"", 0},
        {"made again", &hr, "CREATE DATABASE LINK \"M\" USING 'far'", 0},
    });
    EXPECT_EQ(scott.column("SELECT OWNER || '.' || DB_LINK FROM ALL_DB_LINKS ORDER BY OWNER, DB_LINK"),
              (std::vector<std::string>{"HR.M", "SCOTT.L"}));
}

// A table renamed onto a name in use answers ORA-00955, as a CREATE of it does; the stand-in's
// names ignore case, so a rename that changes only the case is refused the same way.
TEST_F(DesignerStatements, ATableRenamedOntoANameInUseIsRefusedAndKeepsItsName)
{
    runAll({
        {"first", &scott, "CREATE TABLE T2 (ID NUMBER)", 0},
        {"second", &scott, "CREATE TABLE T3 (ID NUMBER)", 0},
        {"onto another", &scott, "ALTER TABLE T2 RENAME TO T3", 955},
        {"onto another, short form", &scott, "RENAME T2 TO T3", 955},
        {"case only", &scott, "ALTER TABLE T2 RENAME TO \"t2\"", 955},
        {"still there", &scott, "SELECT COUNT(*) FROM T2", 0},
        {"free name", &scott, "RENAME T2 TO T4", 0},
        {"renamed", &scott, "SELECT COUNT(*) FROM T4", 0},
    });
}

// A column named twice answers the server's errors, not an internal one: ORA-00957 in a CREATE (a
// name in quotes is the same name as written in capitals), ORA-01430 for a column added that the
// table has. The refused statements change nothing.
TEST_F(DesignerStatements, AColumnNamedTwiceIsRefusedWithTheServersErrors)
{
    runAll({
        {"twice", &scott, "CREATE TABLE D1 (A NUMBER, A NUMBER)", 957},
        {"once in quotes", &scott, "CREATE TABLE D1 (A NUMBER, \"A\" VARCHAR2(5))", 957},
        {"in small letters, apart", &scott, "CREATE TABLE D1 (a NUMBER, B NUMBER, A DATE)", 957},
        {"a temporary table", &scott,
         "CREATE GLOBAL TEMPORARY TABLE D1 (A NUMBER, A NUMBER) ON COMMIT PRESERVE ROWS", 957},
        {"a view's column list", &scott, "CREATE VIEW V1 (X, X) AS SELECT 1, 2 FROM DUAL", 957},
        {"the table", &scott, "CREATE TABLE D1 (A NUMBER, B NUMBER)", 0},
        {"a view's query", &scott, "CREATE VIEW V1 AS SELECT A, B, a FROM D1", 957},
        {"a table's query", &scott, "CREATE TABLE D2 AS SELECT A, B AS A FROM D1", 957},
        {"a table's query of another schema", &scott, "CREATE TABLE HR.D2 AS SELECT A, A FROM D1", 957},
        {"a view of distinct names", &scott, "CREATE VIEW V2 AS SELECT A, B, A AS C FROM D1", 0},
        {"a table of distinct names", &scott, "CREATE TABLE D3 AS SELECT A, B FROM D1", 0},
        {"added", &scott, "ALTER TABLE D1 ADD A NUMBER", 1430},
        {"added in small letters", &scott, "ALTER TABLE D1 ADD (b DATE)", 1430},
        {"added with a new one", &scott, "ALTER TABLE D1 ADD (C NUMBER, B DATE)", 1430},
        {"added twice", &scott, "ALTER TABLE D1 ADD (C NUMBER, C DATE)", 957},
        {"renamed onto another", &scott, "ALTER TABLE D1 RENAME COLUMN A TO B", 957},
    });
    EXPECT_EQ(scott.column("SELECT TABLE_NAME || '.' || COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME "
                           "LIKE 'D_' ORDER BY TABLE_NAME, COLUMN_ID"),
              (std::vector<std::string>{"D1.A", "D1.B", "D3.A", "D3.B"}));
    EXPECT_EQ(
        scott.column("SELECT OWNER || '.' || OBJECT_NAME FROM ALL_OBJECTS WHERE OBJECT_NAME IN ('D2', 'V1')"),
        std::vector<std::string>{});
}
