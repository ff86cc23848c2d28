// Record synchronisation of two schemas of one stand-in server (SCOTT the source, HR the target): the
// Oracle delegate's table checks, the MINUS comparison and the statements that make HR's tables equal
// to SCOTT's, applied or written as a script, through the same server or a loopback database link.
#include "OracleTestSupport.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "platform/NullValue.h"
#include "transfer/sync/DBRecordsSyncDelegate_oracle.h"
#include "transfer/sync/DBSynchronizer.h"

#include <QBuffer>

namespace {

class RecordSyncOnStandin : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "scott:tiger:dba", "--user", "hr:hr"};
    }
    std::shared_ptr<SQLConnection> connectionOf(const QString &user, const QString &password)
    {
        auto c = std::dynamic_pointer_cast<SQLConnection>(NewConnectionForServerType(kServerTypeOracle));
        c->setAddressNoCopy(address(user, password));
        c->setDefaultSchema(user.toUpper());
        return c;
    }
    // Runs the statements as the user; false with a failure at the first error.
    bool run(const QString &user, const QStringList &statements)
    {
        auto c = connectionOf(user, user == "scott" ? "tiger" : "hr");
        if (!c->connect())
            return false;
        for (const QString &statement : statements) {
            c->_clearErrorBuffer();
            c->queryString(statement);
            if (!c->getLastErrorMessage().isEmpty()) {
                ADD_FAILURE() << statement.toStdString() << ": " << c->getLastErrorMessage().toStdString();
                return false;
            }
        }
        c->queryString("COMMIT");
        c->disconnect();
        return true;
    }
    // The table's rows ordered by the first column, each as "v1|v2|...".
    QString rows(const QString &table)
    {
        auto c = connectionOf("scott", "tiger");
        c->connect();
        QStringList out;
        std::unique_ptr<SQLResult> result = c->queryString("SELECT * FROM " + table + " ORDER BY 1");
        EXPECT_EQ(c->getLastErrorMessage(), "") << table.toStdString();
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray()) {
            QStringList values;
            for (const QVariant &v : row.toList())
                values << (IsNullValue(v) ? QStringLiteral("NULL") : v.toString());
            out << values.join('|');
        }
        c->disconnect();
        return out.join('\n');
    }
    // A run from SCOTT to the target path (["HR"] or [link, "HR"]).
    void synchronize(DBRecordsSyncDelegate_oracle &delegate, const QStringList &target = {"HR"})
    {
        auto config = connectionOf("scott", "tiger");
        std::shared_ptr<DBSynchronizer> main =
            delegate.createNewDBSynchronizer({"SCOTT"}, config.get(), target, config.get());
        ASSERT_NE(main, nullptr);
        main->synchronizeWithoutReordering();
    }
};

TEST_F(RecordSyncOnStandin, TablesOfBothSchemasBecomeEqual)
{
    const QStringList both = {
        "CREATE TABLE ONE_KEY (ID NUMBER(8) PRIMARY KEY, NAME VARCHAR2(20), AMOUNT NUMBER(10,2))",
        "CREATE TABLE TWO_KEY (DAY DATE, SEQ NUMBER(4), NOTE VARCHAR2(30), PRIMARY KEY (DAY, SEQ))",
        "CREATE TABLE NO_KEY (ID NUMBER(8), NAME VARCHAR2(20))"};
    ASSERT_TRUE(run("scott",
                    both + QStringList{
                               "CREATE TABLE ONLY_S (ID NUMBER(8) PRIMARY KEY)",
                               "CREATE TABLE UNITS (ID NUMBER(8) PRIMARY KEY, A NUMBER, C VARCHAR2(20 BYTE))",
                               "INSERT INTO ONE_KEY VALUES (1, 'same', 1.5)",
                               "INSERT INTO ONE_KEY VALUES (2, 'changed in S', 2)",
                               "INSERT INTO ONE_KEY VALUES (3, 'only in S', NULL)",
                               "INSERT INTO ONE_KEY VALUES (4, 'O''Brien', 4)",
                               "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-01-31', 'YYYY-MM-DD'), 1, 'S')",
                               "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-02-01', 'YYYY-MM-DD'), 1, 'both')",
                               "INSERT INTO NO_KEY VALUES (1, 'S')",
                               "INSERT INTO ONLY_S VALUES (1)",
                           }));
    ASSERT_TRUE(
        run("hr", both + QStringList{
                             "CREATE TABLE UNITS (ID NUMBER(8) PRIMARY KEY, A NUMBER, C VARCHAR2(20 CHAR))",
                             "INSERT INTO ONE_KEY VALUES (1, 'same', 1.5)",
                             "INSERT INTO ONE_KEY VALUES (2, 'changed in T', 2)",
                             "INSERT INTO ONE_KEY VALUES (5, 'only in T', 5)",
                             "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-02-01', 'YYYY-MM-DD'), 1, 'both')",
                             "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-02-02', 'YYYY-MM-DD'), 7, 'T')",
                             "INSERT INTO NO_KEY VALUES (2, 'T')",
                         }));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    synchronize(delegate);
    ASSERT_EQ(delegate.errorNo(), 0) << delegate.logs().toStdString();
    const QString logs = delegate.logs();
    EXPECT_TRUE(logs.contains("Tables NO_KEY and NO_KEY are ignored since they do not have primary key"))
        << logs.toStdString();
    EXPECT_TRUE(
        logs.contains("Tables UNITS and UNITS are ignored since they have non-equal Size-unit attribute "
                      "(BYTE vs CHAR) at column 3"))
        << logs.toStdString();
    EXPECT_TRUE(logs.contains("[Msg] [Dsy] 1 records deleted from \"HR\".\"ONE_KEY\"\n"))
        << logs.toStdString();
    EXPECT_TRUE(logs.contains("[Msg] [Dsy] 1 records updated to \"HR\".\"ONE_KEY\"\n")) << logs.toStdString();
    EXPECT_TRUE(logs.contains("[Msg] [Dsy] 2 records inserted to \"HR\".\"ONE_KEY\"\n"))
        << logs.toStdString();
    for (const char *table : {"ONE_KEY", "TWO_KEY"})
        EXPECT_EQ(rows(QStringLiteral("HR.%1").arg(table)), rows(QStringLiteral("SCOTT.%1").arg(table)))
            << table;
    EXPECT_EQ(rows("HR.NO_KEY"), "2|T");
}

} // namespace
