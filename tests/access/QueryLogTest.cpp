/*
 * Checks the text that the query log records for each statement, and above all that passwords are
 * masked in it. The log is process-wide, a file handle and a switch held in globals, so the
 * fixture swaps both for its own and puts them back afterwards. A statement run through a scripted
 * connection is sent to the server unchanged, while a masked copy goes to the log. If the server
 * reports an error, a second entry follows. Entry layout and masking are also tested directly as
 * plain functions, without any file or connection.
 */
#include "access/QueryLog.h"
#include "support/TestHome.h"
#include "support/access/ScriptedSocket.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Points the process-wide query log at a fresh file for one test and restores it afterwards.
class QueryLogFile : public ::testing::Test
{
protected:
    // The order matters: the old file is removed before it is opened for appending, and the
    // globals are saved before they are overwritten. The log is already on when the connection is
    // made, yet connecting adds no entry, which the tests that expect an empty or exactly matching
    // log rely on.
    void SetUp() override
    {
        path = QString::fromStdString(TestHomePath()) + "/QueryExec.log";
        QFile::remove(path);
        savedFile = g_hQueryLogFile;
        savedSwitch = g_logQuery;
        g_hQueryLogFile = std::fopen(path.toLocal8Bit().constData(), "a");
        g_logQuery = true;
        server = std::make_shared<ScriptedServer>();
        connection = std::make_unique<ScriptedConnection>(server);
        connection->address()->setConnectionName("Sales");
        // If this fails, GoogleTest skips the test body but still runs TearDown, so the globals
        // are restored in that case too.
        ASSERT_TRUE(connection->connect());
    }
    // The connection goes first, while the log file is still open, so nothing it does on the way
    // out can meet a closed handle. The globals are restored last, since the file is closed
    // through one of them.
    void TearDown() override
    {
        connection.reset();
        std::fclose(g_hQueryLogFile);
        g_hQueryLogFile = savedFile;
        g_logQuery = savedSwitch;
    }
    // Reads the file through a second handle while the log still has it open for writing. Only
    // entries already flushed to disk are seen, so the tests depend on each entry being flushed as
    // it is written.
    QString logText() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    QString path;
    FILE *savedFile = nullptr;
    bool savedSwitch = false;
    // Shared with the connection, so a test can still add scripted replies and look at the
    // received statements after connecting.
    std::shared_ptr<ScriptedServer> server;
    std::unique_ptr<ScriptedConnection> connection;
};

} // namespace

TEST(QueryLogEntry, HeadLineFormat)
{
    struct Case
    {
        unsigned session;
        int serverType;
        const char *head;
    };
    // The session number is padded with zeros to six digits but never cut: 42 becomes 000042,
    // while 1234567 keeps all seven. A server type without a name, such as 50, leaves its brackets
    // empty, so the number of fields stays the same.
    const Case cases[] = {
        {42, 3, "[2026-12-16 09:05:07] [000042] [Sales] [ORACLE]"},
        {1234567, 3, "[2026-12-16 09:05:07] [1234567] [Sales] [ORACLE]"},
        {0, 1, "[2026-12-16 09:05:07] [000000] [Sales] [MYSQL]"},
        {7, 2, "[2026-12-16 09:05:07] [000007] [Sales] [PGSQL]"},
        {7, 4, "[2026-12-16 09:05:07] [000007] [Sales] [SQLITE]"},
        {7, 5, "[2026-12-16 09:05:07] [000007] [Sales] [SQL Server]"},
        {7, 6, "[2026-12-16 09:05:07] [000007] [Sales] [MARIADB]"},
        {7, 50, "[2026-12-16 09:05:07] [000007] [Sales] []"},
    };
    // An entry is the head line, the statement on the next line, and a blank line that separates
    // it from the following entry.
    for (const Case &c : cases)
        EXPECT_EQ(
            QueryLogEntry("2026-12-16 09:05:07", c.session, "Sales", c.serverType, "select 1 from dual"),
            QString(c.head) + "\nselect 1 from dual\n\n");
}

// The mask is the same eight asterisks for every secret, and it takes the place of surrounding
// quotes as well, so neither the length nor the quoting of a password shows: tiger and "ti ger"
// end up looking alike.
TEST(QueryLogMasking, SecretsNeverReachTheLogWhereverTheStatementPutsThem)
{
    struct Case
    {
        // A secret is recognised by the words in front of it, not by the kind of statement.
        // IDENTIFIED BY therefore counts in GRANT, SET ROLE and CREATE DATABASE LINK too, and more
        // than once in the same text. Inside a string literal the same search applies. When the
        // literal ends right after BY, the secret is the next operand joined with ||, and that
        // operand is masked instead.
        const char *statement;
        // Everything around the mask is kept exactly, including line breaks, tabs, comments and a
        // closing semicolon, so the log still shows what was run. Words such as EXTERNALLY, or
        // GLOBALLY AS with its name, carry no password and stay readable.
        const char *logged;
    };
    // A quoted password runs to its closing quote, and a doubled quote inside belongs to it, so
    // "a""b" is one secret. An unquoted one ends at a blank or semicolon, which lets pa$$#1 be
    // masked whole. VALUES is a keyword only when a literal follows; as the last word it is itself
    // the password. In CONNECT the secret lies between the slash and the @ or the end, and a slash
    // with nothing before it, as in CONNECT / AS SYSDBA, brings none.
    const Case cases[] = {
        {"CREATE USER scott IDENTIFIED BY tiger", "CREATE USER scott IDENTIFIED BY ********"},
        {"alter user scott identified by \"ti ger\" replace old_pw;",
         "alter user scott identified by ******** replace ********;"},
        {"CREATE DATABASE LINK l CONNECT TO u IDENTIFIED BY pw USING 'orcl'",
         "CREATE DATABASE LINK l CONNECT TO u IDENTIFIED BY ******** USING 'orcl'"},
        {"ALTER USER a IDENTIFIED BY VALUES 'S:ABCDEF'", "ALTER USER a IDENTIFIED BY VALUES ********"},
        {"ALTER USER a IDENTIFIED\n  BY\tx1;", "ALTER USER a IDENTIFIED\n  BY\t********;"},
        {"CREATE USER b IDENTIFIED EXTERNALLY", "CREATE USER b IDENTIFIED EXTERNALLY"},
        {"create user c identified by \"a\"\"b\" default tablespace users",
         "create user c identified by ******** default tablespace users"},
        {"CREATE ROLE \"CLERK\" IDENTIFIED BY \"s3cret\"", "CREATE ROLE \"CLERK\" IDENTIFIED BY ********"},
        {"ALTER USER \"U\" IDENTIFIED BY \"pw\" PASSWORD EXPIRE",
         "ALTER USER \"U\" IDENTIFIED BY ******** PASSWORD EXPIRE"},
        {"select identified_by from t", "select identified_by from t"},
        {"ALTER USER u IDENTIFIED BY pa$$#1 ACCOUNT UNLOCK",
         "ALTER USER u IDENTIFIED BY ******** ACCOUNT UNLOCK"},
        {"GRANT CONNECT TO u IDENTIFIED BY p", "GRANT CONNECT TO u IDENTIFIED BY ********"},
        {"SET ROLE clerk IDENTIFIED BY p", "SET ROLE clerk IDENTIFIED BY ********"},
        {"ALTER USER a IDENTIFIED BY p1; ALTER USER b IDENTIFIED BY p2",
         "ALTER USER a IDENTIFIED BY ********; ALTER USER b IDENTIFIED BY ********"},
        {"CREATE USER g IDENTIFIED GLOBALLY AS 'CN=g'", "CREATE USER g IDENTIFIED GLOBALLY AS 'CN=g'"},
        {"CREATE USER v IDENTIFIED BY values", "CREATE USER v IDENTIFIED BY ********"},
        // Comments, line breaks and missing blanks between the words.
        {"CREATE USER u IDENTIFIED /* c */ BY \"S3cr3t-Pa55\"",
         "CREATE USER u IDENTIFIED /* c */ BY ********"},
        {"CREATE USER u IDENTIFIED -- c\nBY \"S3cr3t-Pa55\"", "CREATE USER u IDENTIFIED -- c\nBY ********"},
        {"CREATE USER u IDENTIFIED BY/**/\"S3cr3t-Pa55\"", "CREATE USER u IDENTIFIED BY/**/********"},
        {"CREATE USER u IDENTIFIED BY\"S3cr3t-Pa55\"", "CREATE USER u IDENTIFIED BY********"},
        // Dynamic SQL: the literal, and the operand a literal hands the secret on to.
        {"EXECUTE IMMEDIATE 'ALTER USER u IDENTIFIED BY ' || 'S3cr3t-Pa55'",
         "EXECUTE IMMEDIATE 'ALTER USER u IDENTIFIED BY ' || ********"},
        {"EXECUTE IMMEDIATE 'ALTER USER u IDENTIFIED BY \"' || v_pw || '\"'",
         "EXECUTE IMMEDIATE 'ALTER USER u IDENTIFIED BY ********' || ******** || '\"'"},
        {"BEGIN EXECUTE IMMEDIATE q'[CREATE USER u IDENTIFIED BY pw]'; END;",
         "BEGIN EXECUTE IMMEDIATE q'[CREATE USER u IDENTIFIED BY ********]'; END;"},
        {"BEGIN EXECUTE IMMEDIATE Nq'{ALTER USER u IDENTIFIED BY pw}'; END;",
         "BEGIN EXECUTE IMMEDIATE Nq'{ALTER USER u IDENTIFIED BY ********}'; END;"},
        {"EXECUTE IMMEDIATE q'!ALTER USER u IDENTIFIED BY !' || 'S3cr3t-Pa55'",
         "EXECUTE IMMEDIATE q'!ALTER USER u IDENTIFIED BY !' || ********"},
        // The credential procedures, by position and by name.
        {"BEGIN DBMS_CREDENTIAL.CREATE_CREDENTIAL('c','u','S3cr3t-Pa55'); END;",
         "BEGIN DBMS_CREDENTIAL.CREATE_CREDENTIAL('c','u',********); END;"},
        {"begin sys.dbms_credential.create_credential(credential_name => 'c', username => 'u', "
         "password => 'S3cr3t-Pa55'); end;",
         "begin sys.dbms_credential.create_credential(credential_name => 'c', username => 'u', "
         "password => ********); end;"},
        {"exec DBMS_CREDENTIAL.UPDATE_CREDENTIAL('c', 'password', 'S3cr3t-Pa55')",
         "exec DBMS_CREDENTIAL.UPDATE_CREDENTIAL('c', 'password', ********)"},
        {"BEGIN DBMS_SCHEDULER.CREATE_CREDENTIAL('c', 'oracle', 'S3cr3t-Pa55'); END;",
         "BEGIN DBMS_SCHEDULER.CREATE_CREDENTIAL('c', 'oracle', ********); END;"},
        {"begin dbms_scheduler.create_credential(username => 'u', password => 'S3cr3t-Pa55', "
         "credential_name => 'c'); end;",
         "begin dbms_scheduler.create_credential(username => 'u', password => ********, "
         "credential_name => 'c'); end;"},
        // A scheduler credential's password set as an attribute; other attributes stay readable.
        {"BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'password', 'S3cr3t-Pa55'); END;",
         "BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'password', ********); END;"},
        {"begin sys.dbms_scheduler.set_attribute(name => '\"C\"', attribute => 'PASSWORD', value => "
         "'S3cr3t-Pa55'); end;",
         "begin sys.dbms_scheduler.set_attribute(name => '\"C\"', attribute => 'PASSWORD', value => "
         "********); end;"},
        {"begin dbms_scheduler.set_attribute(value => 'S3cr3t-Pa55', name => 'c', attribute => ' Password '); "
         "end;",
         "begin dbms_scheduler.set_attribute(value => ********, name => 'c', attribute => ' Password '); end;"},
        {"BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', v_attribute, v_value); END;",
         "BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', v_attribute, ********); END;"},
        // The secret handed over in a variable: where the variable is given its value.
        {"DECLARE v VARCHAR2(30) := 'S3cr3t-Pa55'; BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('C1','password', v); END;",
         "DECLARE v VARCHAR2(30) := ********; BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('C1','password', ********); END;"},
        {"declare\n  pw constant varchar2(30) default \"S3cr3t\";\nbegin\n  pw2 := 'x';\n  "
         "dbms_credential.create_credential('c', 'u', pw);\nend;",
         "declare\n  pw constant varchar2(30) default ********;\nbegin\n  pw2 := 'x';\n  "
         "dbms_credential.create_credential('c', 'u', ********);\nend;"},
        {"DECLARE v VARCHAR2(30); BEGIN v := 'S3cr3t-Pa55'; DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'password', v); END;",
         "DECLARE v VARCHAR2(30); BEGIN v := ********; DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'password', ********); "
         "END;"},
        {"DECLARE v VARCHAR2(30) := 'scott'; BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'username', v); END;",
         "DECLARE v VARCHAR2(30) := 'scott'; BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'username', v); END;"},
        {"EXECUTE IMMEDIATE 'BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE(''c'', ''password'', ''S3cr3t-Pa55''); END;'",
         "EXECUTE IMMEDIATE 'BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE(''c'', ''password'', ********); END;'"},
        {"EXECUTE IMMEDIATE 'BEGIN DBMS_CREDENTIAL.CREATE_CREDENTIAL(''c'', ''u'', ''S3cr3t-Pa55''); END;'",
         "EXECUTE IMMEDIATE 'BEGIN DBMS_CREDENTIAL.CREATE_CREDENTIAL(''c'', ''u'', ********); END;'"},
        {"BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'username', 'scott'); END;",
         "BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('c', 'username', 'scott'); END;"},
        {"BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE(name => 'j', attribute => 'job_action', value => 'p_run'); END;",
         "BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE(name => 'j', attribute => 'job_action', value => 'p_run'); END;"},
        {"BEGIN DBMS_SCHEDULER.CREATE_JOB('j', 'PLSQL_BLOCK', 'null;'); END;",
         "BEGIN DBMS_SCHEDULER.CREATE_JOB('j', 'PLSQL_BLOCK', 'null;'); END;"},
        // The client's CONNECT command.
        {"CONNECT u/S3cr3t-Pa55@db", "CONNECT u/********@db"},
        {"conn u/\"S3 cr3t\"@db as sysdba", "conn u/********@db as sysdba"},
        {"CONNECT u/S3cr3t", "CONNECT u/********"},
        {"CONNECT / AS SYSDBA", "CONNECT / AS SYSDBA"},
    };
    // In credential calls the secret is found by position or by argument name, in whatever order
    // the names come. SET_ATTRIBUTE masks its value only if the attribute is password, ignoring
    // case and outer blanks, or is a variable whose content cannot be known from the text. If the
    // secret is itself a variable, the values assigned to it earlier are masked as well. Names
    // must match in full: pw hides its own default but leaves pw2 := 'x' alone.
    for (const Case &c : cases)
        EXPECT_EQ(MaskSecretsInStatement(c.statement).toStdString(), c.logged) << c.statement;
}

TEST_F(QueryLogFile, EntriesForStatementsAndErrors)
{
    ScriptedReply error;
    // A non-zero error number is what makes the scripted reply a failure. The reply is tied to the
    // statement text, so only this one statement fails.
    error.errorNo = 942;
    error.errorMessage = "ORA-00942: table or view does not exist";
    server->script("select * from missing", error);
    connection->queryString("select 1 from dual");
    connection->queryString("select * from missing");
    // Anchored at both ends, so an extra entry would fail the match. Three entries are expected
    // from two statements, because the failing one is logged first as a statement and then again
    // as its error. Time stamps differ from run to run and are matched by shape only.
    const QRegularExpression entries(
        "^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] \\[000041\\] \\[Sales\\] \\[ORACLE\\]\\nselect 1 from dual\\n\\n"
        "\\[[^\\]]+\\] \\[000041\\] \\[Sales\\] \\[ORACLE\\]\\nselect \\* from missing\\n\\n"
        "\\[[^\\]]+\\] \\[000041\\] \\[Sales\\] \\[ORACLE\\]\\nError: ORA-00942: table or view does not exist\\n\\n$");
    EXPECT_TRUE(entries.match(logText()).hasMatch()) << logText().toStdString();
}

TEST_F(QueryLogFile, PasswordIsMaskedInTheLogOnly)
{
    // Both the new password and the old one after REPLACE are secrets, so each gets its own mask.
    connection->queryString("ALTER USER scott IDENTIFIED BY \"n3w-Secret\" REPLACE tiger");
    EXPECT_FALSE(logText().contains("n3w-Secret"));
    EXPECT_FALSE(logText().contains("tiger"));
    EXPECT_TRUE(logText().contains("ALTER USER scott IDENTIFIED BY ******** REPLACE ********\n\n"));
    // Masking must work on a copy: the server has to receive the real password or the statement
    // would set the wrong one.
    EXPECT_EQ(server->statements().last(), "ALTER USER scott IDENTIFIED BY \"n3w-Secret\" REPLACE tiger");
}

TEST_F(QueryLogFile, NothingIsWrittenWhileLoggingIsOff)
{
    ScriptedReply error;
    error.errorNo = 942;
    error.errorMessage = "ORA-00942: table or view does not exist";
    // The scripted failure makes sure that error entries are held back too, not only the
    // statements.
    server->script("select * from missing", error);

    g_logQuery = false;
    connection->queryString("select 1 from dual");
    connection->queryString("select * from missing");
    EXPECT_EQ(logText(), "");

    // The global switch goes back on so that the connection's own flag is tested alone. Either of
    // them being off is enough to keep the log empty.
    g_logQuery = true;
    connection->fLogsQuery = false;
    connection->queryString("select * from missing");
    EXPECT_EQ(logText(), "");
    // All three statements still reached the server, so switching the log off does not affect
    // execution.
    EXPECT_EQ(server->statements().size(), 3);
}
