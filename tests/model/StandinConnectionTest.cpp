// A saved connection on the stand-in Oracle server: activate, read the schemas, close, activate
// again; and the table statements as the server runs them.
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleTestSupport.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"

namespace {

// Builds a server model pointed at the address the base fixture supplies. openServer only
// configures it, so each test calls Activate itself before sending anything, and firstValue reads
// counts back over the same connection the model uses.
class StandinConnection : public OracleStandinTest
{
protected:
    TAdmServerPtr openServer()
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->setName("demo");
        s->sqlConnection()->setAddressNoCopy(address());
        return s;
    }
    // Gives a null string when the query yields no result object and an empty one when the row has
    // no first value, so a failed count differs from "0" and shows up as a failed expectation
    // instead of a crash.
    static QString firstValue(SQLConnectionBase *connection, const QString &query)
    {
        std::unique_ptr<SQLResult> result = connection->queryString(query);
        if (!result)
            return QString();
        const QString value = result->fetchRowAsArray().toList().value(0).toString();
        result->fetchIsOver();
        return value;
    }
};

TEST_F(StandinConnection, ActivateCloseAndActivateAgain)
{
    auto s = openServer();
    ASSERT_TRUE(s->Activate()) << s->sqlConnection()->getLastErrorMessage().toStdString();
    s->GetDatabases(false);
    auto scott = s->FindDatabase("SCOTT");
    ASSERT_TRUE(scott) << "the schema list comes from the server";
    EXPECT_TRUE(s->FindDatabase("HR"));
    // Pointer equality: the schema borrows the server's connection, so Close on the server ends
    // the schema's session too.
    EXPECT_EQ(scott->sharedConnection(), s->sqlConnection());
    EXPECT_TRUE(s->Close());
    EXPECT_FALSE(s->sqlConnection()->isConnected());
    // The same object is activated a second time, so Close must leave the name, address and
    // connection object usable.
    ASSERT_TRUE(s->Activate());
    EXPECT_TRUE(s->sqlConnection()->isConnected());
    EXPECT_TRUE(s->Close());
}

TEST_F(StandinConnection, TableStatementsRunOnTheServer)
{
    auto s = openServer();
    ASSERT_TRUE(s->Activate());
    SQLConnectionBase *connection = s->sqlConnection().get();
    connection->queryString("CREATE TABLE T1 (ID NUMBER)");
    // The result of CREATE is ignored, so an empty error text is the sign of success here.
    ASSERT_EQ(connection->getLastErrorMessage(), "");
    connection->queryString("INSERT INTO T1 (ID) VALUES (1)");

    auto schema = TAdmSchema::GetInstanceByContext(s->sqlConnection());
    schema->setName("SCOTT");
    schema->setServer(s);
    ASSERT_TRUE(schema->Activate());
    // The schema's table list comes from the server's catalog.
    ASSERT_TRUE(schema->GetTablesWithDetailsAndReloadCategories(false, false))
        << connection->getLastErrorMessage().toStdString();
    ASSERT_TRUE(schema->FindTable("T1"));
    auto table = TAdmTable::GetInstanceByContext(s->sqlConnection());
    table->setName("T1");
    table->setHolder(schema);
    table->setConnection(s->sqlConnection());

    ASSERT_TRUE(table->empty()) << connection->getLastErrorMessage().toStdString();
    EXPECT_EQ(firstValue(connection, "SELECT COUNT(*) FROM T1"), "0");
    // The table was just emptied; without a new row the count after truncate would be 0 whatever
    // truncate did.
    connection->queryString("INSERT INTO T1 (ID) VALUES (2)");
    ASSERT_TRUE(table->truncate()) << connection->getLastErrorMessage().toStdString();
    EXPECT_EQ(firstValue(connection, "SELECT COUNT(*) FROM T1"), "0");
    ASSERT_TRUE(table->rename("T2")) << connection->getLastErrorMessage().toStdString();
    EXPECT_EQ(firstValue(connection, "SELECT COUNT(*) FROM T2"), "0");
    // rename leaves the object's own name at T1, so without this line drop would address a table
    // that no longer exists.
    table->setName("T2"); // the caller reloads the schema after a rename
    ASSERT_TRUE(table->drop()) << connection->getLastErrorMessage().toStdString();
    // Sent only for its error, which shows that drop reached the server.
    connection->queryString("SELECT COUNT(*) FROM T2");
    EXPECT_NE(connection->getLastErrorMessage(), "") << "the table is gone";
}

} // namespace
