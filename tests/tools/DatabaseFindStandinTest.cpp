// The find window's Oracle statements on the stand-in server: the catalogue it reads and the rows
// its conditions count, the text always searched as it stands.

#include "OracleTestSupport.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "tools/DatabaseFindStatements.h"

using namespace DatabaseFind;

namespace {

class DatabaseFindStandin : public OracleStandinTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the port of its server is read on the next line.
        OracleStandinTest::SetUp();
        connection = std::make_unique<SQLConnection>(3, "127.0.0.1", "scott", "tiger", server->port());
        connection->setServiceName("ORCL");
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so the tests can use
        // the connection without checking it again.
        ASSERT_TRUE(connection->connect()) << connection->getLastErrorMessage().toStdString();
    }
    // Success is judged by the empty error message, and the result is dropped. The ASSERT returns
    // from this helper only: the calling test is marked as failed but goes on with its next line.
    void exec(const QString &sql)
    {
        connection->queryString(sql);
        ASSERT_TRUE(connection->getLastErrorMessage().isEmpty())
            << sql.toStdString() << ": " << connection->getLastErrorMessage().toStdString();
    }
    // Reads the whole result into a list. EXPECT is used because ASSERT cannot return from a
    // function with a value. Without a result the list is empty, so a caller that indexes it
    // relies on a statement that gives a row, such as count(*).
    QList<QVariantList> rows(const QString &sql)
    {
        QList<QVariantList> out;
        std::unique_ptr<SQLResult> result = connection->queryString(sql);
        EXPECT_TRUE(connection->getLastErrorMessage().isEmpty())
            << sql.toStdString() << ": " << connection->getLastErrorMessage().toStdString();
        if (!result)
            return out;
        // An invalid QVariant marks the end of the rows.
        for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray())
            out << row.toList();
        return out;
    }
    std::unique_ptr<SQLConnection> connection;
};

} // namespace

// Names and columns are created out of order on purpose: ZETA before ALPHA shows that tables come
// sorted by name, and B before A shows that columns keep their position in the table.
TEST_F(DatabaseFindStandin, CatalogueListsTablesWithColumnsAndViews)
{
    exec("create table ZETA (B varchar2(10), A number)");
    exec("create table ALPHA (X date)");
    exec("create view V1 as select A, B from ZETA");
    // The catalogue gives one row per column, so three rows fold into two objects.
    const QList<Object> tables = GroupRows(rows(TablesStatement(connection.get(), "SCOTT")), false);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0], (Object{"ALPHA", false, {{"X", "DATE"}}}));
    EXPECT_EQ(tables[1], (Object{"ZETA", false, {{"B", "VARCHAR2"}, {"A", "NUMBER"}}}));
    for (const int version : {90200, 112040}) {
        connection->version = version; // with and without the recycle bin's subquery
        const QList<QVariantList> views = rows(ViewsStatement(connection.get(), "SCOTT"));
        ASSERT_EQ(views.size(), 1) << version;
        EXPECT_EQ(views[0][0].toString(), "V1");
    }
    const QList<QVariantList> columns = rows(ViewColumnsStatement(connection.get(), "SCOTT", "V1"));
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0][0].toString(), "A");
    EXPECT_EQ(columns[1][0].toString(), "B");
}

TEST_F(DatabaseFindStandin, CountsTheRowsTheTextMatches)
{
    exec("create table T (NAME varchar2(40), N number, D date)");
    // These texts are pasted into a quoted literal, so their quotes are already doubled: the
    // eighth row holds O'Brien. The escaped bytes are UTF-8, which fromUtf8 decodes.
    const char *names[] = {"ABC", "abc", "\xc3\xa9t\xc3\xa9", "50%",  "500",
                           "a_b", "axb", "O''Brien",          "x\\y", "''; DROP TABLE EMP; --"};
    int n = 0;
    for (const char *name : names) {
        ++n;
        // The remainder keeps the month to one digit after the fixed 0: row 8 gets 2024-09, row 9
        // gets 2024-01. Each arg call also scans text inserted before it, so a name holding % and
        // a digit would be taken for a place marker.
        exec(QString("insert into T values ('%1', %2, to_date('2024-0%3-15', 'YYYY-MM-DD'))")
                 .arg(QString::fromUtf8(name))
                 .arg(n)
                 .arg(n % 9 + 1));
    }
    const Object table{"T", false, {{"NAME", "VARCHAR2"}, {"N", "NUMBER"}, {"D", "DATE"}}};
    struct Case
    {
        QString text;
        int mode;
        bool ignoreCase;
        // Rows are counted, not matching columns. "7" finds only the row whose N is 7, and "2024"
        // finds all ten through the text form of D.
        long long expected;
    } cases[] = {
        // % and _ are wildcards; a backslash before one (or before itself) finds it as it stands. A
        // backslash before any other character is refused by the server (ORA-01424, below).
        {"50%", kWholeValue, false, 2},
        {"50\\%", kWholeValue, false, 1},
        {"%", kContains, false, 10},
        {"\\%", kContains, false, 1},
        {"_", kContains, false, 10},
        {"\\_", kContains, false, 1},
        {"a_b", kWholeValue, false, 2},
        {"a\\_b", kWholeValue, false, 1},
        {"O'Brien", kWholeValue, false, 1},
        {"x\\\\y", kContains, false, 1},
        {"'; DROP TABLE EMP; --", kWholeValue, false, 1},
        {"7", kWholeValue, false, 1},
        {"abc", kWholeValue, false, 1},
        {"abc", kWholeValue, true, 2},
        {"\xc3\x89T\xc3\x89", kContains, true, 1},
        {"\xc3\x89T\xc3\x89", kContains, false, 0},
        {"^a.c$", kRegularExpression, false, 1},
        {"^a.c$", kRegularExpression, true, 2},
        {"^\\d{3}$", kRegularExpression, false, 1},
        {"^[[:digit:]]+$", kRegularExpression, false, 10}, // every number
        {"2024", kContains, false, 10},
    };
    const TypeClasses classes = CompatibleDataTypes(3);
    for (const Case &c : cases) {
        // Sent for both values of ignoreCase, since the settings outlive a case: the upper-case
        // accented text counts 1 with case ignored, then 0 in the next case only because the
        // settings were changed back.
        for (const QString &statement : SessionStatements(connection.get(), c.ignoreCase))
            exec(statement);
        const QString sql =
            ObjectStatement(table, false, {"SCOTT", c.text, c.mode, c.ignoreCase}, classes, connection.get());
        const QList<QVariantList> counted = rows(sql);
        ASSERT_EQ(counted.size(), 1) << sql.toStdString();
        EXPECT_EQ(counted[0][0].toLongLong(), c.expected) << sql.toStdString();
    }
    EXPECT_EQ(rows("select count(*) from T")[0][0].toLongLong(), 10);
}

TEST_F(DatabaseFindStandin, RefusesWhatTheServerRefuses)
{
    exec("create table T (NAME varchar2(10))");
    exec("insert into T values ('a')");
    struct Case
    {
        const char *sql;
        const char *error;
    } cases[] = {
        {"select count(*) from T where regexp_like (NAME, '(a')", "ORA-12725"},
        {"select count(*) from T where NAME like 'a\\b' escape '\\'", "ORA-01424"},
        {"select count(*) from T where NAME like 'a' escape 'ab'", "ORA-01425"},
        {"alter session set NLS_SORT = GERMANISH", "ORA-12705"},
    };
    for (const Case &c : cases) {
        // Called directly because exec would report the expected error as a failure. Only the
        // start of the message is compared, so the server's wording may vary after the code.
        connection->queryString(c.sql);
        EXPECT_TRUE(connection->getLastErrorMessage().startsWith(c.error))
            << c.sql << ": " << connection->getLastErrorMessage().toStdString();
    }
    // LIKE ignores case only with both settings; each session keeps its own.
    exec("alter session set NLS_SORT = BINARY_CI");
    EXPECT_EQ(rows("select count(*) from T where NAME like 'A'")[0][0].toLongLong(), 0);
    exec("alter session set NLS_COMP = LINGUISTIC");
    EXPECT_EQ(rows("select count(*) from T where NAME like 'A'")[0][0].toLongLong(), 1);
    // The first connection stays open with both settings on while this one asks the same question
    // and gets 0.
    SQLConnection other(3, "127.0.0.1", "scott", "tiger", server->port());
    other.setServiceName("ORCL");
    ASSERT_TRUE(other.connect());
    std::unique_ptr<SQLResult> result = other.queryString("select count(*) from T where NAME like 'A'");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fetchRowAsArray().toList().value(0).toLongLong(), 0);
}

// What the window offers follows the version the server reports.
TEST(DatabaseFindStandinVersions, ModesAndCaseBoxFollowTheServersVersion)
{
    // Set before the first connection is made. The final 1 replaces a value already in the
    // environment, and the change lasts for the rest of the process.
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    struct Case
    {
        const char *banner;
        int modes;
        bool caseBox;
    } cases[] = {
        {"Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production", 3, false},
        {"Oracle Database 10g Enterprise Edition Release 10.1.0.2.0 - Production", 4, false},
        {"Oracle Database 10g Enterprise Edition Release 10.2.0.1.0 - Production", 4, true},
    };
    int run = 0;
    for (const Case &c : cases) {
        // The counter gives each server its own directory, find-version-1 to find-version-3. The
        // server is declared before the connection, so at the end of each pass the connection is
        // destroyed first.
        korvane::test::StandinServerProcess server(korvane::test::TestHomePath() + "/find-version-" +
                                                       std::to_string(++run),
                                                   {"--user", "scott:tiger", "--banner", c.banner});
        ASSERT_TRUE(server.start());
        SQLConnection connection(3, "127.0.0.1", "scott", "tiger", server.port());
        connection.setServiceName("ORCL");
        ASSERT_TRUE(connection.connect()) << connection.getLastErrorMessage().toStdString();
        // Three modes are always there; regular expressions add the fourth.
        EXPECT_EQ(OffersRegularExpression(&connection) ? 4 : 3, c.modes) << c.banner;
        EXPECT_EQ(ShowsCaseBox(&connection), c.caseBox) << c.banner;
        // Every catalogue and session statement of that version is answered.
        for (const QString &statement :
             SessionStatements(&connection, true) +
                 QStringList{TablesStatement(&connection, "SCOTT"), ViewsStatement(&connection, "SCOTT")}) {
            connection.queryString(statement);
            EXPECT_EQ(connection.getLastErrorMessage().toStdString(), "") << statement.toStdString();
        }
    }
}
