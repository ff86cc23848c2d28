// The stand-in's tablespace statements as the tablespace designer sends them: CREATE TABLESPACE of
// every kind with its file specs and clauses on the releases that know them, the file and property
// forms of ALTER TABLESPACE, ALTER DATABASE DATAFILE | TEMPFILE, and the server's refusals.
#include "StandinClientSession.h"

namespace {

using korvane::test::Client;
using korvane::test::StandinServerProcess;

// The banner is the only thing that differs between the releases here: start() hands it to the
// server, and the tests expect the accepted clauses and the refusals to follow from it.
const char *const kRelease112 =
    "Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production";
const char *const kRelease92 = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";

// Gives each test its own server process and one DBA session on it. A test calls start() first,
// because the helpers below go through the client that start() creates. They fold several columns
// into one string joined by '|', so that a single comparison checks a whole dictionary row.
class StandinTablespaces : public ::testing::Test
{
protected:
    // Returns void because the ASSERT macros can only be used in a function without a result.
    // Admin is set up with the dba role and is the account connected here; scott gets no role and
    // serves the privilege test.
    void start(const char *banner)
    {
        // The home directory is made from the test name and a counter, so tests do not share files
        // and a second start() within one test would get a directory of its own, such as one
        // ending in "-2" after "-1".
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(++count),
            std::vector<std::string>{"--user", "admin:pw:dba", "--user", "scott:tiger", "--banner", banner});
        ASSERT_TRUE(server->start());
        client = std::make_unique<Client>();
        ASSERT_EQ(client->connect(server->descriptor(), "admin", "pw"), OCI_SUCCESS) << client->error();
    }
    // The ORA number a statement answers, 0 when it passes.
    sb4 code(const std::string &sql)
    {
        // Stays 0 unless the statement fails, so EXPECT_EQ(code(sql), 0) reads as "passes" and any
        // other value is compared as the bare number, for example 1543 for ORA-01543.
        sb4 number = 0;
        if (client->run(sql) != OCI_SUCCESS)
            client->error(&number);
        return number;
    }
    // The columns argument is SQL text placed straight after SELECT and must give one value, so
    // callers concatenate what they want to see. The name is compared as the dictionary stores it,
    // which for the unquoted names used here means upper case.
    std::string tablespace(const char *name, const char *columns)
    {
        return client->scalar(std::string("SELECT ") + columns +
                              " FROM DBA_TABLESPACES WHERE TABLESPACE_NAME = '" + name + "'");
    }
    // Lists each file as name|bytes|autoextensible|maximum bytes|increment, taking DBA_DATA_FILES
    // or DBA_TEMP_FILES as the view. Ordering by FILE_ID makes the result comparable with a fixed
    // vector, and a file without autoextension ends in NO|0|0.
    std::vector<std::string> files(const char *view, const char *name)
    {
        return client->column(std::string("SELECT FILE_NAME || '|' || CAST(BYTES AS INTEGER) || '|' || "
                                          "AUTOEXTENSIBLE || '|' || CAST(MAXBYTES AS INTEGER) || '|' || "
                                          "INCREMENT_BY FROM ") +
                              view + " WHERE TABLESPACE_NAME = '" + name + "' ORDER BY FILE_ID");
    }
    std::unique_ptr<StandinServerProcess> server;
    // Declared after the server, so it is destroyed first and the session is gone before the
    // process object it talks to.
    std::unique_ptr<Client> client;
    int count = 0;
};

} // namespace

// What the designer writes for each kind creates it with its files; the dictionary shows both.
TEST_F(StandinTablespaces, CreateOfEveryKindShowsInTheDictionary)
{
    start(kRelease112);
    ASSERT_EQ(
        code("CREATE TABLESPACE TS1 DATAFILE  '/u01/ts1.dbf' SIZE 100M AUTOEXTEND ON NEXT 10M MAXSIZE "
             "UNLIMITED, '/u01/ts1b.dbf' SIZE 5M REUSE AUTOEXTEND OFF EXTENT MANAGEMENT LOCAL AUTOALLOCATE"),
        0)
        << client->error();
    EXPECT_EQ(
        tablespace("TS1", "CONTENTS || '|' || STATUS || '|' || EXTENT_MANAGEMENT || '|' || ALLOCATION_TYPE"),
        "PERMANENT|ONLINE|LOCAL|SYSTEM");
    // The increment is counted in blocks: NEXT 10M is 10485760 bytes, and over 8192-byte blocks
    // that gives 1280. UNLIMITED shows as the largest size of a small file, 4194302 blocks of 8192
    // bytes, which is 34359721984.
    EXPECT_EQ(files("DBA_DATA_FILES", "TS1"),
              (std::vector<std::string>{"/u01/ts1.dbf|104857600|YES|34359721984|1280",
                                        "/u01/ts1b.dbf|5242880|NO|0|0"}));

    // Each row pairs a statement with the full set of properties expected, including those the
    // statement leaves out, so defaults are checked as well. TS2 shows that FORCE LOGGING does not
    // overwrite NOLOGGING: both are kept, as NOLOGGING|YES. TEMP2 is NOLOGGING without asking for
    // it.
    const struct
    {
        const char *sql;
        const char *name;
        const char *
            row; // CONTENTS|LOGGING|FORCE_LOGGING|STATUS|ALLOCATION_TYPE|SEGMENT|COMPRESSION|BIGFILE|ENCRYPTED
    } cases[] = {
        {"CREATE BIGFILE TABLESPACE TS2 DATAFILE '/u01/ts2.dbf' SIZE 1G NOLOGGING FORCE LOGGING DEFAULT COMPRESS "
         "FOR ALL OPERATIONS OFFLINE FLASHBACK OFF EXTENT MANAGEMENT LOCAL UNIFORM SIZE 1M SEGMENT SPACE MANAGEMENT "
         "MANUAL",
         "TS2", "PERMANENT|NOLOGGING|YES|OFFLINE|UNIFORM|MANUAL|ENABLED|YES|NO"},
        {"CREATE TABLESPACE TS3 DATAFILE '/u01/ts3.dbf' SIZE 10M DEFAULT STORAGE (ENCRYPT) ENCRYPTION USING "
         "'AES128'",
         "TS3", "PERMANENT|LOGGING|NO|ONLINE|SYSTEM|AUTO|DISABLED|NO|YES"},
        {"CREATE TEMPORARY TABLESPACE TEMP2 TEMPFILE '/u01/temp2.dbf' SIZE 20M TABLESPACE GROUP G1 EXTENT "
         "MANAGEMENT LOCAL UNIFORM SIZE 1M",
         "TEMP2", "TEMPORARY|NOLOGGING|NO|ONLINE|UNIFORM|AUTO|DISABLED|NO|NO"},
        {"CREATE UNDO TABLESPACE UNDO2 DATAFILE '/u01/undo2.dbf' SIZE 20M RETENTION GUARANTEE", "UNDO2",
         "UNDO|LOGGING|NO|ONLINE|SYSTEM|AUTO|DISABLED|NO|NO"},
    };
    for (const auto &c : cases) {
        // Stops the test at a failed CREATE, since the row compared next would not exist.
        ASSERT_EQ(code(c.sql), 0) << c.sql << ": " << client->error();
        EXPECT_EQ(tablespace(c.name,
                             "CONTENTS || '|' || LOGGING || '|' || FORCE_LOGGING || '|' || STATUS || '|' || "
                             "ALLOCATION_TYPE || '|' || SEGMENT_SPACE_MANAGEMENT || '|' || "
                             "DEF_TAB_COMPRESSION || '|' || BIGFILE || '|' || ENCRYPTED"),
                  c.row)
            << c.sql;
    }
    // The group, the undo retention and the temp file are not part of the compared row, so they
    // are looked up separately; the temp file is found through DBA_TEMP_FILES.
    EXPECT_EQ(client->scalar("SELECT GROUP_NAME FROM DBA_TABLESPACE_GROUPS WHERE TABLESPACE_NAME = 'TEMP2'"),
              "G1");
    EXPECT_EQ(tablespace("UNDO2", "RETENTION"), "GUARANTEE");
    EXPECT_EQ(files("DBA_TEMP_FILES", "TEMP2"), (std::vector<std::string>{"/u01/temp2.dbf|20971520|NO|0|0"}));
    // A quote in a file name is data: the doubled quote is one quote of the name.
    ASSERT_EQ(code("CREATE TABLESPACE TS4 DATAFILE '/u01/a''b.dbf' SIZE 1M"), 0) << client->error();
    EXPECT_EQ(files("DBA_DATA_FILES", "TS4"), (std::vector<std::string>{"/u01/a'b.dbf|1048576|NO|0|0"}));
}

// Release 9.2: the old two-space form of a dictionary-managed temporary tablespace of data files,
// and none of the clauses of later releases.
TEST_F(StandinTablespaces, Release92TakesTheOldTemporaryFormAndRefusesLaterClauses)
{
    start(kRelease92);
    ASSERT_EQ(code("CREATE TABLESPACE TS2  DATAFILE '/u02/t2.dbf' SIZE 50M TEMPORARY"), 0) << client->error();
    // The trailing TEMPORARY changes the contents, not the kind of file: the file is still listed
    // among the data files below, unlike one created with TEMPFILE.
    EXPECT_EQ(tablespace("TS2", "CONTENTS || '|' || EXTENT_MANAGEMENT"), "TEMPORARY|DICTIONARY");
    EXPECT_EQ(files("DBA_DATA_FILES", "TS2"), (std::vector<std::string>{"/u02/t2.dbf|52428800|NO|0|0"}));
    // BIGFILE stands where the kind of object is expected, so the answer is the invalid CREATE
    // command, 901. The statements that follow get past that point and fail on an option instead,
    // with 2180.
    EXPECT_EQ(code("CREATE BIGFILE TABLESPACE B DATAFILE '/u02/b.dbf' SIZE 1M"), 901);
    // The first statement differs from an accepted one only in its unit: the G suffix is refused
    // on this release, while M is taken above. As none of these statements succeeds, the name B
    // and its file can be used again each time.
    for (const char *sql : {"CREATE TABLESPACE B DATAFILE '/u02/b.dbf' SIZE 1G",
                            "CREATE TABLESPACE B DATAFILE '/u02/b.dbf' SIZE 1M FLASHBACK ON",
                            "CREATE UNDO TABLESPACE B DATAFILE '/u02/b.dbf' SIZE 1M RETENTION GUARANTEE"})
        EXPECT_EQ(code(sql), 2180) << sql;
    EXPECT_EQ(code("ALTER TABLESPACE TS2 DROP DATAFILE '/u02/t2.dbf'"), 2142) << "no DROP DATAFILE before 10";
}

// Every ALTER form the designer writes changes what it names; the refusals are the server's.
TEST_F(StandinTablespaces, AlterFormsChangeTheTablespaceAndTheServerRefusesAsItDoes)
{
    start(kRelease112);
    ASSERT_EQ(code("CREATE TABLESPACE TS1 DATAFILE '/u01/a.dbf' SIZE 10M, '/u01/b.dbf' SIZE 10M"), 0);
    // The steps share one tablespace and run in order, so moving one changes the answers of those
    // after it. The ADD refused for SIZE 0 must leave /u01/c.dbf free for the next step, and the
    // same RENAME answers 1511 while TS1 is online and 0 once it is offline. Dropping z.dbf is
    // refused with 3263 because it is the renamed a.dbf, still the first file.
    const struct
    {
        const char *sql;
        sb4 code;
    } steps[] = {
        {"ALTER TABLESPACE TS1 DROP DATAFILE '/u01/b.dbf'", 0},
        {"ALTER TABLESPACE TS1 ADD DATAFILE '/u01/c.dbf' SIZE 0 AUTOEXTEND ON NEXT 1M", 1119},
        {"ALTER TABLESPACE TS1 ADD DATAFILE '/u01/c.dbf' SIZE 20M AUTOEXTEND ON NEXT 1M MAXSIZE 100M", 0},
        {"ALTER DATABASE DATAFILE '/u01/c.dbf' RESIZE 30M", 0},
        {"ALTER DATABASE DATAFILE '/u01/c.dbf'  AUTOEXTEND OFF", 0},
        {"ALTER TABLESPACE TS1 RENAME DATAFILE  '/u01/a.dbf' TO  '/u01/z.dbf'", 1511},
        {"ALTER TABLESPACE TS1 OFFLINE", 0},
        {"ALTER TABLESPACE TS1 RENAME DATAFILE  '/u01/a.dbf' TO  '/u01/z.dbf'", 0},
        {"ALTER TABLESPACE TS1 ONLINE", 0},
        {"ALTER TABLESPACE TS1 NOLOGGING", 0},
        {"ALTER TABLESPACE TS1 FORCE LOGGING", 0},
        {"ALTER TABLESPACE TS1 DEFAULT COMPRESS", 0},
        {"ALTER TABLESPACE TS1 FLASHBACK OFF", 0},
        // Refusals: a name in use, a file of another tablespace, the first and the last file,
        // a file it does not have, clauses of another kind.
        {"CREATE TABLESPACE TS1 DATAFILE '/u01/x.dbf' SIZE 1M", 1543},
        {"CREATE TABLESPACE TS9 DATAFILE '/u01/oradata/ORCL/users01.dbf' SIZE 1M", 1537},
        {"ALTER TABLESPACE TS1 ADD DATAFILE '/u01/oradata/ORCL/users01.dbf' SIZE 1M", 1537},
        {"ALTER TABLESPACE TS1 DROP DATAFILE '/u01/z.dbf'", 3263},
        {"ALTER TABLESPACE USERS DROP DATAFILE '/u01/oradata/ORCL/users01.dbf'", 3261},
        {"ALTER TABLESPACE TS1 DROP DATAFILE '/u01/nope.dbf'", 1516},
        {"ALTER DATABASE DATAFILE '/u01/nope.dbf' RESIZE 1M", 1516},
        {"ALTER DATABASE TEMPFILE '/u01/c.dbf' RESIZE 1M", 1516},
        {"ALTER TABLESPACE TS1 ADD TEMPFILE '/u01/t.dbf' SIZE 1M", 2142},
        {"ALTER TABLESPACE TS1 RETENTION GUARANTEE", 30044},
        {"ALTER TABLESPACE TS1 TABLESPACE GROUP G1", 2142},
        {"ALTER TABLESPACE TEMP RENAME DATAFILE '/u01/oradata/ORCL/temp01.dbf' TO '/u01/t.dbf'", 3217},
        {"ALTER TABLESPACE TEMP TABLESPACE GROUP ''", 0},
        {"ALTER TABLESPACE UNDOTBS1 RETENTION GUARANTEE", 0},
        {"CREATE TABLESPACE TS9", 2199},
        {"CREATE TABLESPACE TS9 DATAFILE '/u01/n.dbf' REUSE", 1119},
    };
    // EXPECT lets the remaining steps run after a mismatch, and the statement in the message tells
    // which one it was.
    for (const auto &s : steps)
        EXPECT_EQ(code(s.sql), s.code) << s.sql << ": " << client->error();
    // What is left after the steps: b.dbf is dropped, a.dbf keeps its 10M under the name z.dbf,
    // and c.dbf has grown from 20M to 30M, or 31457280 bytes. AUTOEXTEND OFF has also cleared its
    // earlier 1M increment and 100M maximum.
    EXPECT_EQ(files("DBA_DATA_FILES", "TS1"),
              (std::vector<std::string>{"/u01/z.dbf|10485760|NO|0|0", "/u01/c.dbf|31457280|NO|0|0"}));
    EXPECT_EQ(
        tablespace("TS1", "STATUS || '|' || LOGGING || '|' || FORCE_LOGGING || '|' || DEF_TAB_COMPRESSION"),
        "ONLINE|NOLOGGING|YES|ENABLED");
    // The empty group name in the steps means membership in no group, so no row may remain for
    // TEMP.
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM DBA_TABLESPACE_GROUPS WHERE TABLESPACE_NAME = 'TEMP'"),
              "0");
    EXPECT_EQ(tablespace("UNDOTBS1", "RETENTION"), "GUARANTEE");

    // The online refusal names the file, as the server does.
    ASSERT_NE(client->run("ALTER TABLESPACE TS1 RENAME DATAFILE '/u01/c.dbf' TO '/u01/y.dbf'"), OCI_SUCCESS);
    // The 7 is the file number of c.dbf, so it depends on the files that exist or were added
    // before it; changing the steps that add files can shift it.
    EXPECT_EQ(client->error(),
              "ORA-01511: error in renaming log/data files\nORA-01121: cannot rename database file "
              "7 - file is in use or recovery");
}

// The default storage of a dictionary-managed tablespace, as the designer's storage sheet writes it,
// sizes the extents the dictionary shows; a locally managed one and a table's segment options are
// refused as the server refuses them.
TEST_F(StandinTablespaces, DefaultStorageSizesTheExtentsOfADictionaryManagedTablespace)
{
    start(kRelease112);
    ASSERT_EQ(
        code("CREATE TABLESPACE TS5 DATAFILE '/u01/ts5.dbf' SIZE 10M DEFAULT  STORAGE( INITIAL 64 K NEXT 1 M "
             "MINEXTENTS 2 MAXEXTENTS UNLIMITED PCTINCREASE 0) EXTENT MANAGEMENT DICTIONARY"),
        0)
        << client->error();
    // The units may stand apart from their numbers: 64 K becomes 65536 and 1 M becomes 1048576.
    // MAXEXTENTS UNLIMITED is shown as the number 2147483645.
    EXPECT_EQ(tablespace("TS5", "INITIAL_EXTENT || '|' || NEXT_EXTENT || '|' || MIN_EXTENTS || '|' || "
                                "MAX_EXTENTS || '|' || PCT_INCREASE || '|' || EXTENT_MANAGEMENT"),
              "65536|1048576|2|2147483645|0|DICTIONARY");
    ASSERT_EQ(
        code(
            "CREATE TABLESPACE TS6 DATAFILE '/u01/ts6.dbf' SIZE 10M DEFAULT COMPRESS STORAGE( INITIAL 128 K) "
            "EXTENT MANAGEMENT DICTIONARY"),
        0)
        << client->error();
    // COMPRESS and STORAGE can follow the same DEFAULT, and both must take effect: 128 K is 131072
    // bytes.
    EXPECT_EQ(tablespace("TS6", "INITIAL_EXTENT || '|' || DEF_TAB_COMPRESSION"), "131072|ENABLED");

    const struct
    {
        const char *clauses;
        sb4 code;
    } refused[] = {
        {" DEFAULT  STORAGE( INITIAL 64 K) EXTENT MANAGEMENT LOCAL", 25143},
        {" DEFAULT  STORAGE( INITIAL 64 K)", 25143}, // locally managed unless told otherwise
        {" DEFAULT  PCTFREE 10 STORAGE( INITIAL 64 K) EXTENT MANAGEMENT DICTIONARY", 2180},
        {" DEFAULT  STORAGE( FREELISTS 2) EXTENT MANAGEMENT DICTIONARY", 2143},
        {" DEFAULT  STORAGE( MINEXTENTS 0) EXTENT MANAGEMENT DICTIONARY", 2143},
        {" DEFAULT  STORAGE() EXTENT MANAGEMENT DICTIONARY", 2143},
    };
    // All cases use the same name and file, which works only while each one is refused. If one
    // passed, the next would meet a name in use and answer 1543 instead of its own code.
    for (const auto &r : refused) {
        const std::string sql =
            std::string("CREATE TABLESPACE TS7 DATAFILE '/u01/ts7.dbf' SIZE 1M") + r.clauses;
        EXPECT_EQ(code(sql), r.code) << sql;
    }
    // A refused CREATE must leave nothing behind in the dictionary.
    EXPECT_EQ(client->scalar("SELECT COUNT(*) FROM DBA_TABLESPACES WHERE TABLESPACE_NAME = 'TS7'"), "0");
}

TEST_F(StandinTablespaces, AnAccountWithoutThePrivilegesIsRefused)
{
    start(kRelease112);
    // A second session on the same server; the fixture's client stays connected as admin.
    Client scott;
    ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    // The statements are well formed and the ALTER forms name a tablespace and a file that exist,
    // so 1031 can only come from the missing privileges.
    for (const char *sql : {"CREATE TABLESPACE TS1 DATAFILE '/u01/a.dbf' SIZE 1M",
                            "ALTER TABLESPACE USERS ADD DATAFILE '/u01/b.dbf' SIZE 1M",
                            "ALTER DATABASE DATAFILE '/u01/oradata/ORCL/users01.dbf' RESIZE 10M"}) {
        sb4 number = 0;
        ASSERT_NE(scott.run(sql), OCI_SUCCESS) << sql;
        scott.error(&number);
        EXPECT_EQ(number, 1031) << sql;
    }
}

// Renamed, a tablespace takes its segments along: the tables, partitions and indexes in it answer
// the new name, so a copy written from the dictionary names a tablespace that exists.
TEST_F(StandinTablespaces, RenameMovesTheSegmentsToTheNewName)
{
    start(kRelease112);
    // The segments have to exist before the rename, which is why it comes last. PLAIN_T and
    // partition B name no tablespace and fall into USERS; they show that the rename leaves
    // segments elsewhere alone.
    for (const char *sql :
         {"CREATE TABLESPACE TS1 DATAFILE '/u01/a.dbf' SIZE 10M", "CREATE TABLE PLAIN_T (ID NUMBER)",
          "CREATE TABLE T1 (ID NUMBER) TABLESPACE TS1",
          "CREATE TABLE P1 (ID NUMBER) PARTITION BY RANGE (ID) (PARTITION A VALUES LESS THAN (10) "
          "TABLESPACE TS1, PARTITION B VALUES LESS THAN (MAXVALUE))",
          "CREATE INDEX T1_IX ON T1 (ID) TABLESPACE TS1", "ALTER TABLESPACE TS1 RENAME TO TS2"})
        ASSERT_EQ(code(sql), 0) << sql;
    EXPECT_EQ(
        client->column("SELECT TABLE_NAME || ':' || TABLESPACE_NAME FROM DBA_TABLES WHERE OWNER = 'ADMIN' "
                       "AND TABLE_NAME IN ('PLAIN_T', 'T1') ORDER BY 1"),
        (std::vector<std::string>{"PLAIN_T:USERS", "T1:TS2"}));
    // Partitions carry their own tablespace, so one table can be split by the rename: A follows to
    // TS2 while B stays in USERS.
    EXPECT_EQ(client->column("SELECT PARTITION_NAME || ':' || TABLESPACE_NAME FROM DBA_TAB_PARTITIONS WHERE "
                             "TABLE_OWNER = 'ADMIN' AND TABLE_NAME = 'P1' ORDER BY 1"),
              (std::vector<std::string>{"A:TS2", "B:USERS"}));
    EXPECT_EQ(client->scalar("SELECT TABLESPACE_NAME FROM DBA_INDEXES WHERE OWNER = 'ADMIN' AND INDEX_NAME = "
                             "'T1_IX'"),
              "TS2");
    // The new name must work for creating segments too, and the old one must be gone, answering
    // 959 for a tablespace that does not exist.
    EXPECT_EQ(code("CREATE TABLE T2 (ID NUMBER) TABLESPACE TS2"), 0);
    EXPECT_EQ(code("CREATE TABLE T3 (ID NUMBER) TABLESPACE TS1"), 959);
}
