// Golden statements of the Java and XML schema designers against the stand-in server: global
// temporary tables with rows of their own per session or transaction and no drop while a session
// holds rows, a
// BLOB bound into one, CREATE JAVA of each kind and origin with the names and resolvers the server
// keeps, DBMS_JAVA.SHORTNAME, and the REGISTERSCHEMA block with its document bound as a CLOB, with
// the ORA errors of what the server refuses.

#include "standins/StandinClientSession.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinServerProcess;

namespace {

sb4 codeOf(Client &c, sword rc)
{
    sb4 code = 0;
    // Success leaves the error handle unread, so a number from an earlier statement is not taken
    // for this one's. Any other return code, a warning included, is looked up.
    if (rc != OCI_SUCCESS)
        c.error(&code);
    return code;
}

// Runs the statement with one LOB bound at :1 as the program binds it: a temporary LOB written whole.
// Answers the ORA number of its failure (0 when it ran), read before the LOB is freed.
sb4 runWithLob(Client &c, const std::string &sql, const std::string &bytes, bool clob)
{
    // The steps below are guarded by rc, so after a failure the later ones are skipped and its
    // error is the one reported, while the cleanup at the end still runs.
    OCIStmt *st = c.prepare(sql);
    OCILobLocator *lob = nullptr;
    OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&lob), OCI_DTYPE_LOB, 0, nullptr);
    sword rc = OCILobCreateTemporary(c.svc, c.err, lob, OCI_AL32UTF8_CHARSET_ID, SQLCS_IMPLICIT,
                                     clob ? OCI_TEMP_CLOB : OCI_TEMP_BLOB, 1, OCI_DURATION_SESSION);
    // OCILobWrite2 goes by the byte amount as long as the character amount is 0, so a CLOB's
    // length is given in bytes too.
    oraub8 amount = bytes.size(), characters = 0;
    // An empty value skips the write, and the temporary LOB is bound with nothing in it.
    if (rc == OCI_SUCCESS && !bytes.empty())
        rc = OCILobWrite2(c.svc, c.err, lob, &amount, &characters, 1, const_cast<char *>(bytes.data()),
                          bytes.size(), OCI_ONE_PIECE, nullptr, nullptr, clob ? OCI_AL32UTF8_CHARSET_ID : 0,
                          SQLCS_IMPLICIT);
    OCIBind *bind = nullptr;
    // The bind takes the address of the locator variable, not the locator itself, so the variable
    // has to stay in place until the execute.
    if (rc == OCI_SUCCESS)
        rc = OCIBindByPos(st, &bind, c.err, 1, &lob, sizeof lob, clob ? SQLT_CLOB : SQLT_BLOB, nullptr,
                          nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    // The statement commits when it succeeds. A row put into a temporary table this way outlasts
    // the call only if the table is ON COMMIT PRESERVE ROWS.
    if (rc == OCI_SUCCESS)
        rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS);
    // The call that frees the LOB uses the same error handle and could replace the error.
    const sb4 code = codeOf(c, rc);
    // Freeing the temporary LOB needs its locator, so the descriptor goes afterwards.
    OCILobFreeTemporary(c.svc, c.err, lob);
    OCIDescriptorFree(lob, OCI_DTYPE_LOB);
    OCIHandleFree(st, OCI_HTYPE_STMT);
    return code;
}

// The least class file that names its class: the pool's class entry points at the UTF-8 name.
std::string classFile(const std::string &name)
{
    // The length is passed because the literal holds zero bytes; without it the string would end
    // at the first of them. The same goes for the two literals appended below.
    std::string b("\xca\xfe\xba\xbe\x00\x00\x00\x34\x00\x03", 10);
    b += '\x01';
    // The name's length goes in two bytes, high byte first: a name of 43 characters gives 0 and
    // 43.
    b += char(name.size() >> 8);
    b += char(name.size() & 0xff);
    b += name;
    b += std::string("\x07\x00\x01", 3);
    b += std::string("\x00\x21\x00\x02\x00\x00", 6);
    return b;
}

// Gives each test a server process of its own, with a dba scott and a plain hr, and one connected
// session for scott.
class JavaAndXmlStatements : public ::testing::Test
{
protected:
    // Called from SetUp, when the object is fully built, so a derived fixture's override takes
    // effect; a call from the constructor would reach this version.
    virtual std::vector<std::string> extraArgs() const { return {}; }
    void SetUp() override
    {
        std::vector<std::string> args = {"--user", "scott:tiger:dba", "--user", "hr:hr"};
        for (const std::string &arg : extraArgs())
            args.push_back(arg);
        // The path ends in the running test's name, which keeps the tests of this file apart.
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            args);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may rely on scott
        // being connected.
        ASSERT_TRUE(server->start());
        ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    }
    sb4 run(Client &c, const std::string &sql) { return codeOf(c, c.run(sql)); }
    // Declared before scott, so it is destroyed after it: the session goes first, then the server.
    std::unique_ptr<StandinServerProcess> server;
    Client scott;
};

TEST_F(JavaAndXmlStatements, TemporaryTableRowsBelongToTheirSessionAndHoldOffTheDrop)
{
    // A wrong word after COMMIT gives 905, while PRESERVE without ROWS, or PRESERVE ROWS without
    // ON COMMIT, gives 922. The refused statements must leave no table behind, or the correct one
    // after them would fail with 955.
    EXPECT_EQ(run(scott, "CREATE GLOBAL TEMPORARY TABLE SCOTT.G (LOB BLOB) ON COMMIT KEEP ROWS"), 905);
    EXPECT_EQ(run(scott, "CREATE GLOBAL TEMPORARY TABLE SCOTT.G (LOB BLOB) ON COMMIT PRESERVE"), 922);
    EXPECT_EQ(run(scott, "CREATE GLOBAL TEMPORARY TABLE SCOTT.G (LOB BLOB) PRESERVE ROWS"), 922);
    ASSERT_EQ(run(scott, "CREATE GLOBAL TEMPORARY TABLE SCOTT.G (LOB BLOB) ON COMMIT PRESERVE ROWS"), 0)
        << scott.error();
    EXPECT_EQ(run(scott, "CREATE GLOBAL TEMPORARY TABLE SCOTT.G (LOB BLOB) ON COMMIT PRESERVE ROWS"), 955);
    EXPECT_EQ(
        rowsOf(scott, "SELECT TABLE_NAME FROM SYS.ALL_TABLES WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'G'"),
        std::vector<std::string>{"G"});

    // Three bytes and 20 characters of text make 23. The length has to be given, as the value
    // starts with a zero byte; reading 23 back shows that nothing was cut there.
    const std::string bytes("\x00\x01\xff zero and high bytes", 23);
    // The insert commits, and the row stays because the table preserves rows.
    ASSERT_EQ((runWithLob(scott, "INSERT INTO SCOTT.G VALUES (:1)", bytes, false)), 0) << scott.error();
    EXPECT_EQ(scott.scalar("SELECT COUNT(*) FROM SCOTT.G"), "1");
    EXPECT_EQ(scott.scalar("SELECT LENGTH(LOB) FROM SCOTT.G"), "23");

    {
        Client other;
        ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << other.error();
        // Another session sees none of the rows, and neither it nor the holder may drop the table.
        EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM SCOTT.G"), "0");
        // The session asking for the drop has no rows in the table; scott's row is enough to
        // refuse it.
        EXPECT_EQ(run(other, "DROP TABLE SCOTT.G"), 14452);
        EXPECT_EQ(run(scott, "DROP TABLE SCOTT.G"), 14452);
    }
    // Rows deleted in the session free it again.
    EXPECT_EQ(run(scott, "DELETE FROM SCOTT.G"), 0);
    // A session that has not touched the table drops it, which shows that scott's earlier use no
    // longer counts once the rows are deleted.
    Client fresh;
    ASSERT_EQ(fresh.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS);
    EXPECT_EQ(run(fresh, "DROP TABLE SCOTT.G"), 0) << fresh.error();
    EXPECT_TRUE(rowsOf(scott, "SELECT TABLE_NAME FROM SYS.ALL_TABLES WHERE TABLE_NAME = 'G'").empty());
    // The dropped temporary table does not go to the recycle bin.
    EXPECT_TRUE(rowsOf(scott, "SELECT ORIGINAL_NAME FROM RECYCLEBIN").empty());
}

// The rows of a table ON COMMIT DELETE ROWS, the kind a table without the clause is, last until the
// session's commit (its own, a committing statement's or DDL's) or rollback; a table ON COMMIT PRESERVE
// ROWS keeps them past it. A holder's rows hold off the drop only until they end.
TEST_F(JavaAndXmlStatements, RowsOfATransactionsTableEndWithItsCommit)
{
    for (const char *sql : {"CREATE GLOBAL TEMPORARY TABLE SCOTT.T_DEL (N NUMBER) ON COMMIT DELETE ROWS",
                            "CREATE GLOBAL TEMPORARY TABLE SCOTT.T_DEF (N NUMBER)",
                            "CREATE GLOBAL TEMPORARY TABLE SCOTT.T_KEEP (N NUMBER) ON COMMIT PRESERVE ROWS"})
        ASSERT_EQ(run(scott, sql), 0) << sql << ": " << scott.error();
    // Runs a statement with OCI_DEFAULT, which leaves the transaction open, where the fixture's
    // run commits. Freeing the statement before codeOf loses nothing, as the error is kept in the
    // session's error handle.
    const auto pending = [this](const std::string &sql) {
        OCIStmt *st = scott.prepare(sql);
        const sword rc = OCIStmtExecute(scott.svc, st, scott.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return codeOf(scott, rc);
    };
    // Puts the three counts in one string, in the order T_DEL, T_DEF, T_KEEP, so "0:0:1" means
    // that only the preserving table has a row.
    const auto counts = [this] {
        return scott.scalar(
            "SELECT (SELECT COUNT(*) FROM T_DEL) || ':' || (SELECT COUNT(*) FROM T_DEF) || ':' "
            "|| (SELECT COUNT(*) FROM T_KEEP) FROM DUAL");
    };
    // Adds one row to each table within the same open transaction.
    const auto fill = [&] {
        for (const char *table : {"T_DEL", "T_DEF", "T_KEEP"})
            ASSERT_EQ(pending(std::string("INSERT INTO ") + table + " VALUES (1)"), 0) << scott.error();
    };
    fill();
    EXPECT_EQ(counts(), "1:1:1") << "the transaction's own rows";
    {
        Client other;
        ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << other.error();
        // Uncommitted rows of a transaction's table hold off the drop just as preserved rows do.
        EXPECT_EQ(run(other, "DROP TABLE SCOTT.T_DEL"), 14452);
    }
    ASSERT_EQ(run(scott, "COMMIT"), 0) << scott.error();
    EXPECT_EQ(counts(), "0:0:1");
    // T_KEEP holds two rows until the rollback takes back the second; the one committed earlier
    // stays.
    fill();
    ASSERT_EQ(run(scott, "ROLLBACK"), 0) << scott.error();
    EXPECT_EQ(counts(), "0:0:1") << "rolled back";
    // A statement run with its commit, and DDL, which commits the work before it.
    ASSERT_EQ(run(scott, "INSERT INTO T_DEL VALUES (2)"), 0) << scott.error();
    // The inserted row has already gone with the statement's own commit, so T_DEL counts 0.
    EXPECT_EQ(counts(), "0:0:1");
    ASSERT_EQ(pending("INSERT INTO T_DEF VALUES (3)"), 0) << scott.error();
    // Creating an unrelated table commits the pending insert into T_DEF, and that commit empties
    // it.
    ASSERT_EQ(run(scott, "CREATE TABLE SCOTT.P (N NUMBER)"), 0) << scott.error();
    EXPECT_EQ(counts(), "0:0:1");
    {
        Client other;
        ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << other.error();
        // scott is still connected, but his rows in T_DEL ended with their commits, so the drop
        // goes through.
        EXPECT_EQ(run(other, "DROP TABLE SCOTT.T_DEL"), 0) << other.error();
    }
}

TEST_F(JavaAndXmlStatements, AHolderThatEndsItsSessionLetsTheTableGo)
{
    ASSERT_EQ(
        run(scott, "CREATE GLOBAL TEMPORARY TABLE \"SCOTT\".\"T$X\" (LOB BLOB) ON COMMIT PRESERVE ROWS"), 0);
    // Held by pointer so that the test can end this session at a chosen point, between the two
    // drops.
    auto holder = std::make_unique<Client>();
    ASSERT_EQ(holder->connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS);
    ASSERT_EQ((runWithLob(*holder, "INSERT INTO \"SCOTT\".\"T$X\" VALUES (:1)", "x", false)), 0);
    EXPECT_EQ(run(scott, "DROP TABLE \"SCOTT\".\"T$X\""), 14452);
    // Destroying the client ends its session, and the preserved row goes with it. The same drop
    // that was refused now succeeds without a DELETE.
    holder.reset();
    EXPECT_EQ(run(scott, "DROP TABLE \"SCOTT\".\"T$X\""), 0) << scott.error();
}

TEST_F(JavaAndXmlStatements, JavaSourcesAreNamedListedAndAltered)
{
    // The doubled spaces, the two resolver pairs with no space between them and the line break and
    // space at the end are part of the test. The apostrophe stands undoubled because the source
    // after AS is plain text, not an SQL literal.
    const std::string create =
        "CREATE OR REPLACE AND COMPILE  JAVA SOURCE  NAMED \"SCOTT\".\"Hello\"  AUTHID "
        "DEFINER  RESOLVER ((* SCOTT)(* PUBLIC))  AS public class Hello {\n"
        "  static String it() { return \"it's\"; }\n}\n ";
    ASSERT_EQ(run(scott, create), 0) << scott.error();
    EXPECT_EQ(rowsOf(scott, "SELECT OBJECT_TYPE, STATUS FROM SYS.ALL_OBJECTS WHERE OWNER = 'SCOTT' AND "
                            "OBJECT_NAME = 'Hello'"),
              std::vector<std::string>{"JAVA SOURCE|VALID"});
    EXPECT_EQ(rowsOf(scott,
                     "SELECT LINE, TEXT FROM SYS.ALL_SOURCE WHERE TYPE = 'JAVA SOURCE' AND OWNER = 'SCOTT' "
                     "AND NAME = 'Hello' ORDER BY LINE"),
              (std::vector<std::string>{"1|public class Hello {\n",
                                        "2|  static String it() { return \"it's\"; }\n", "3|}"}));
    // The resolver comes back in the server's own spacing, with a space between the pairs that the
    // statement did not have.
    EXPECT_EQ(scott.scalar("SELECT DBMS_JAVA.RESOLVER('Hello', 'SCOTT', 'JAVA SOURCE') FROM DUAL"),
              "((* SCOTT) (* PUBLIC))");
    EXPECT_EQ(scott.scalar("SELECT DBMS_JAVA.SHORTNAME('Hello') AS SHORTNAME FROM DUAL"), "Hello");
    // Without OR REPLACE an existing name is refused. The name has no schema here and is looked up
    // in scott's own.
    EXPECT_EQ(run(scott, "CREATE JAVA SOURCE NAMED \"Hello\" AS class Hello {}"), 955);
    // Without NAMED a source is named by its class.
    EXPECT_EQ(run(scott, "CREATE JAVA SOURCE AS public class Other { }"), 0) << scott.error();
    EXPECT_EQ(scott.scalar("SELECT COUNT(*) FROM SYS.ALL_OBJECTS WHERE OBJECT_NAME = 'Other'"), "1");

    // RESOLVER has to be followed by a word such as COMPILE, or the statement gives 922, while
    // AUTHID may stand alone. An unknown source gives 4043.
    const struct
    {
        const char *sql;
        sb4 code;
    } alters[] = {
        {"ALTER JAVA SOURCE \"SCOTT\".\"Hello\" RESOLVER ((* PUBLIC))  COMPILE ", 0},
        {"ALTER JAVA SOURCE \"SCOTT\".\"Hello\" RESOLVER ((* PUBLIC)) ", 922},
        {"ALTER JAVA SOURCE \"SCOTT\".\"Hello\" AUTHID CURRENT_USER", 0},
        {"ALTER JAVA SOURCE \"SCOTT\".\"Nothing\" COMPILE", 4043},
    };
    for (const auto &a : alters)
        EXPECT_EQ(run(scott, a.sql), a.code) << a.sql << ": " << scott.error();
    // The first ALTER replaced the resolver given at creation.
    EXPECT_EQ(scott.scalar("SELECT DBMS_JAVA.RESOLVER('Hello', 'SCOTT', 'JAVA SOURCE') FROM DUAL"),
              "((* PUBLIC))");
    EXPECT_EQ(run(scott, "DROP JAVA SOURCE \"SCOTT\".\"Hello\""), 0) << scott.error();
    EXPECT_EQ(scott.scalar("SELECT COUNT(*) FROM SYS.ALL_OBJECTS WHERE OBJECT_NAME = 'Hello'"), "0");
    // The same text runs again after the drop, and the count of 1 that follows shows a single
    // object rather than a leftover beside a new one.
    EXPECT_EQ(run(scott, create), 0) << "created again after the drop: " << scott.error();
    EXPECT_EQ(scott.scalar("SELECT COUNT(*) FROM SYS.ALL_OBJECTS WHERE OBJECT_NAME = 'Hello'"), "1");
}

TEST_F(JavaAndXmlStatements, ClassesAreNamedByTheirClassFileAndResourcesReadFromFiles)
{
    const std::string table = "\"SCOTT\".\"KORVANE$CREATE$JAVA$LOB$TABLE\"";
    ASSERT_EQ(run(scott, "CREATE GLOBAL TEMPORARY TABLE " + table + " (LOB BLOB) ON COMMIT PRESERVE ROWS"),
              0);
    const std::string longName = "com/example/deeply/nested/HelloWorldService";
    // The insert commits, so the table has to preserve its rows for CREATE JAVA to find the class
    // file in a later statement.
    ASSERT_EQ((runWithLob(scott, "INSERT INTO " + table + " VALUES (:1)", classFile(longName), false)), 0)
        << scott.error();
    // With this server's default banner USING BLOB needs a full SELECT; the short form is refused
    // with 928 and taken by the 8.1.7 server further down.
    EXPECT_EQ(run(scott, "CREATE OR REPLACE JAVA CLASS SCHEMA \"SCOTT\" USING BLOB LOB FROM " + table), 928);
    // The statement names no class, so the name has to come out of the class file in the table.
    ASSERT_EQ(
        run(scott, "CREATE OR REPLACE AND RESOLVE  NOFORCE  JAVA CLASS  SCHEMA \"SCOTT\"  USING BLOB SELECT "
                   "LOB FROM " +
                       table + " "),
        0)
        << scott.error();
    // The hash is asked of the server rather than written into the test.
    const std::string shortName =
        scott.scalar("SELECT DBMS_JAVA.SHORTNAME('" + longName + "') AS SHORTNAME FROM DUAL");
    // A name past 30 characters is listed under a short one: "/", a hash and its last part.
    ASSERT_EQ(shortName.size(), 27u) << shortName;
    // One slash, 8 characters of hash and the 18 of "_HelloWorldService" make the 27 checked
    // above. Taking the first character and the text from position 9 leaves the hash out of the
    // comparison.
    EXPECT_EQ(shortName.substr(0, 1) + shortName.substr(9), "/_HelloWorldService");
    // LONGNAME leads back from the listed short name to the full one.
    EXPECT_EQ(rowsOf(scott, "SELECT OBJECT_TYPE, DBMS_JAVA.LONGNAME(OBJECT_NAME) FROM SYS.ALL_OBJECTS WHERE "
                            "OBJECT_NAME = '" +
                                shortName + "'"),
              std::vector<std::string>{"JAVA CLASS|" + longName});

    // The old row is removed first, so that the query in the next CREATE finds just the bytes that
    // are no class file.
    ASSERT_EQ(run(scott, "DELETE FROM " + table), 0);
    ASSERT_EQ((runWithLob(scott, "INSERT INTO " + table + " VALUES (:1)", "not a class", false)), 0);
    EXPECT_EQ(run(scott, "CREATE OR REPLACE JAVA CLASS SCHEMA \"SCOTT\" USING BLOB SELECT LOB FROM " + table),
              29545);

    const std::string folder = korvane::test::TestHomePath() + "/javafiles";
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the server is asked to read it.
    std::ofstream(folder + "/app.properties") << "greeting=it's\n";
    ASSERT_EQ(run(scott, "CREATE OR REPLACE DIRECTORY JAVA_DIR AS '" + folder + "'"), 0) << scott.error();
    // A missing file gives 22288 and an unknown directory object 22285. A resource without NAMED
    // gives 905, unlike a class or source, which can take its name from its content. A class given
    // as source text after AS gives 905 too.
    const struct
    {
        const char *sql;
        sb4 code;
    } resources[] = {
        {"CREATE OR REPLACE JAVA RESOURCE  NAMED \"SCOTT\".\"app.properties\"  USING BFILE (\"JAVA_DIR\", "
         "'app.properties') ",
         0},
        {"CREATE OR REPLACE JAVA RESOURCE  NAMED \"SCOTT\".\"x\"  USING BFILE (\"JAVA_DIR\", 'missing') ",
         22288},
        {"CREATE OR REPLACE JAVA RESOURCE  NAMED \"SCOTT\".\"x\"  USING BFILE (\"NO_DIR\", 'a') ", 22285},
        {"CREATE OR REPLACE JAVA RESOURCE USING BFILE (\"JAVA_DIR\", 'app.properties')", 905},
        {"CREATE OR REPLACE JAVA CLASS AS class A {}", 905},
    };
    for (const auto &r : resources)
        EXPECT_EQ(run(scott, r.sql), r.code) << r.sql << ": " << scott.error();
    EXPECT_EQ(scott.scalar("SELECT OBJECT_TYPE FROM SYS.ALL_OBJECTS WHERE OBJECT_NAME = 'app.properties'"),
              "JAVA RESOURCE");
}

// Changes nothing but the banner, from which the server takes the release whose rules it follows.
class JavaOn817 : public JavaAndXmlStatements
{
protected:
    std::vector<std::string> extraArgs() const override
    {
        return {"--banner", "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"};
    }
};

TEST_F(JavaOn817, The8iServerReadsTheColumnWithoutSelect)
{
    const std::string table = "\"SCOTT\".\"KORVANE$CREATE$JAVA$LOB$TABLE\"";
    ASSERT_EQ(run(scott, "CREATE GLOBAL TEMPORARY TABLE " + table + " (LOB BLOB) ON COMMIT PRESERVE ROWS"), 0)
        << scott.error();
    ASSERT_EQ((runWithLob(scott, "INSERT INTO " + table + " VALUES (:1)", "k=v", false)), 0);
    // The form refused with 928 under the default banner is accepted here. A resource may hold any
    // bytes, so "k=v" will do.
    EXPECT_EQ(
        run(scott, "CREATE OR REPLACE JAVA RESOURCE  NAMED \"SCOTT\".\"r\"  USING BLOB LOB FROM " + table), 0)
        << scott.error();
    EXPECT_EQ(scott.scalar("SELECT OBJECT_TYPE FROM SYS.ALL_OBJECTS WHERE OBJECT_NAME = 'r'"),
              "JAVA RESOURCE");
}

// The comment holds the document's one apostrophe, which matters where the document is written
// into a block as a quoted literal.
const char *const kSchemaDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                                    "<!-- it's -->\n</xsd:schema>";

// Builds a block with the document at :1, the position runWithLob binds. The tail follows the
// owner argument directly, so it has to be empty or start with a comma. The URL goes between
// quotes as it is and must contain none. The declared BITOR computes a bitwise OR as A + B -
// BITAND(A, B): for 6 and 3 that is 9 - 2 = 7.
std::string registerBlock(const std::string &url, const std::string &tail, bool declaresBitor = false)
{
    return std::string(
               declaresBitor
                   ? "DECLARE\nFUNCTION BITOR(A NUMBER, B NUMBER) RETURN NUMBER IS\nBEGIN RETURN A + B "
                     "- BITAND(A,B); END;\n"
                   : "") +
           "BEGIN\nXDB.DBMS_XMLSchema.REGISTERSCHEMA(\nschemaurl => '" + url +
           "',\nschemadoc => :1,\nlocal => TRUE,\ngenTypes => FALSE,\ngenBean => FALSE,\ngenTables => FALSE,\n"
           "force => FALSE,\nowner => 'SCOTT'" +
           tail + "\n);\nEND;";
}

TEST_F(JavaAndXmlStatements, SchemasRegisterOnceFromAWellFormedSchemaDocument)
{
    const std::string hierarchy = ",\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_RESMETADATA";
    const std::string options = ",\noptions => BITOR(XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID, "
                                "XDB.DBMS_XMLSCHEMA.REGISTER_BINARYXML)";
    std::string big = kSchemaDocument;
    // The filler goes in front of the closing tag, inside a comment, so the document stays well
    // formed while growing past the 32767 bytes a PL/SQL literal can hold.
    big.insert(big.find("</xsd:schema>"), "<!--" + std::string(100000, 'x') + "-->\n");
    // The order counts: the second case needs the first one's registration. The URLs ending in
    // b.xsd and c.xsd are used twice because a refused call must not register them.
    const struct
    {
        const char *name;
        std::string sql, document;
        sb4 code;
    } cases[] = {
        {"registered", registerBlock("http://x/a.xsd", hierarchy), kSchemaDocument, 0},
        {"the same URL again", registerBlock("http://x/a.xsd", ""), kSchemaDocument, 31085},
        {"not XML", registerBlock("http://x/b.xsd", ""), "<xsd:schema", 31011},
        {"XML but no schema", registerBlock("http://x/b.xsd", ""), "<a/>", 31000},
        {"BITOR not declared", registerBlock("http://x/c.xsd", hierarchy + options), kSchemaDocument, 6550},
        {"BITOR declared", registerBlock("http://x/c.xsd", hierarchy + options, true), kSchemaDocument, 0},
        {"a document past the literal's limit", registerBlock("http://x/big.xsd", ""), big, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ((runWithLob(scott, c.sql, c.document, true)), c.code) << c.name << ": " << scott.error();
    // The b.xsd URL is missing, as both attempts were refused. Leaving out enablehierarchy gives
    // CONTENTS, and BINARY is YES only where the options ask for binary XML.
    EXPECT_EQ(rowsOf(scott,
                     "SELECT SCHEMA_URL, LOCAL, HIER_TYPE, BINARY, HIDDEN FROM SYS.ALL_XML_SCHEMAS WHERE "
                     "OWNER = 'SCOTT' ORDER BY SCHEMA_URL"),
              (std::vector<std::string>{"http://x/a.xsd|YES|RESMETADATA|NO|NO",
                                        "http://x/big.xsd|YES|CONTENTS|NO|NO",
                                        "http://x/c.xsd|YES|RESMETADATA|YES|NO"}));
    // The document may stand in the block as a literal, its quotes doubled.
    std::string literal = registerBlock("http://x/e.xsd", "");
    std::string quoted = kSchemaDocument;
    quoted.replace(quoted.find("it's"), 4, "it''s");
    // With the literal in place of :1 the block has no bind left and goes through the plain run.
    literal.replace(literal.find(":1"), 2, "'" + quoted + "'");
    EXPECT_EQ(run(scott, literal), 0) << scott.error();
    // The stored document has its single apostrophe again, equal to the original text.
    EXPECT_EQ(scott.scalar("SELECT S.SCHEMA.GETCLOBVAL() FROM SYS.ALL_XML_SCHEMAS S WHERE SCHEMA_URL = "
                           "'http://x/e.xsd'"),
              kSchemaDocument);
    // LENGTH counts characters and size counts bytes; they agree because the document is plain
    // ASCII.
    EXPECT_EQ(
        scott.scalar("SELECT LENGTH(S.SCHEMA.GETCLOBVAL()) FROM SYS.ALL_XML_SCHEMAS S WHERE SCHEMA_URL = "
                     "'http://x/big.xsd'"),
        std::to_string(big.size()));
    // Deleting the schema frees its URL, which gave 31085 while it was registered.
    EXPECT_EQ(run(scott, "BEGIN XDB.DBMS_XMLSCHEMA.DELETESCHEMA(schemaurl => 'http://x/a.xsd'); END;"), 0);
    EXPECT_EQ((runWithLob(scott, registerBlock("http://x/a.xsd", ""), kSchemaDocument, true)), 0)
        << "registered again after the delete: " << scott.error();
}

// Runs the same setup with a 9.2 banner, whose REGISTERSCHEMA takes fewer arguments.
class XmlSchemasOn92 : public JavaAndXmlStatements
{
protected:
    std::vector<std::string> extraArgs() const override
    {
        return {"--banner", "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production"};
    }
};

TEST_F(XmlSchemasOn92, TheCallEndsAfterTheOwner)
{
    // An argument that release does not know makes the block fail to compile, hence 6550. Nothing
    // is registered, so the call below can use the same URL.
    EXPECT_EQ((runWithLob(scott,
                          registerBlock("http://x/a.xsd",
                                        ",\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_NONE"),
                          kSchemaDocument, true)),
              6550);
    EXPECT_EQ((runWithLob(scott, registerBlock("http://x/a.xsd", ""), kSchemaDocument, true)), 0)
        << scott.error();
    EXPECT_EQ(rowsOf(scott, "SELECT SCHEMA_URL, LOCAL FROM SYS.ALL_XML_SCHEMAS"),
              std::vector<std::string>{"http://x/a.xsd|YES"});
}

} // namespace
