// Materialized view logs against a scripted server: the detail reload by the user's rights (filter
// columns only for a DBA user), the master table's columns with their primary-key positions, the
// words below 8.1, and the information rows.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "support/access/ScriptedSocket.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// log() wires a connection, a server and a schema around one log object and leaves them in the
// members, where the tests reach them to build the expected statements or to change state. The
// scripted server is created once per test and outlives repeated calls of log().
class OracleMaterializedViewLog : public ::testing::Test
{
protected:
    // The version packs the release into digits: 80500 is 8.0.5 and 102040 is 10.2.0.4. A second
    // call replaces the connection, server and schema of the first.
    std::shared_ptr<TAdmMaterializedViewLog> log(int version, bool dba)
    {
        scripted->serverVersion = version;
        connection = std::make_shared<ScriptedConnection>(scripted, 3);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed connection
        // is only recorded here and the setup goes on.
        EXPECT_TRUE(connection->connect());
        server = TAdmServer::GetInstanceByServerType(3);
        server->setSQLConnection(connection);
        server->setDBAUser(dba);
        schema = TAdmSchema::GetInstanceByContext(connection);
        schema->setName("SCOTT");
        schema->setServer(server);
        auto l = TAdmMaterializedViewLog::GetInstanceByContext(connection);
        l->setName("ORDERS");
        l->setHolder(schema);
        l->setConnection(connection);
        return l;
    }
    std::shared_ptr<ScriptedServer> scripted = std::make_shared<ScriptedServer>();
    std::shared_ptr<ScriptedConnection> connection;
    std::shared_ptr<TAdmServer> server;
    std::shared_ptr<TAdmSchema> schema;
};

// One row per filter column, the flags repeated.
ScriptedReply detailRows(const QList<ScriptedValue> &filterColumns)
{
    // Imitates a join of the log with its filter columns: n columns give n rows that differ only
    // in QCOLUMN_NAME. A single null entry gives one row with the flags and no column name.
    ScriptedReply reply;
    // The values appended below follow this order, so a column added here needs its value at the
    // same place there.
    reply.columns = {"MASTER",         "LOG_TABLE",       "ROWIDS",   "PRIMARY_KEY",
                     "FILTER_COLUMNS", "OBJECT_ID",       "SEQUENCE", "INCLUDE_NEW_VALUES",
                     "CACHE",          "TABLESPACE_NAME", "LOGGING",  "DEGREE",
                     "ROW_MOVEMENT",   "QCOLUMN_NAME"};
    for (const ScriptedValue &column : filterColumns)
        reply.rows.append({"ORDERS", "MLOG$_ORDERS", "NO", "YES", "YES", "NO", "YES", "YES", "    N", "USERS",
                           "NO", "   DEFAULT", "DISABLED", column});
    return reply;
}

TEST_F(OracleMaterializedViewLog, FilterColumnsReloadOnlyForADbaUser)
{
    for (bool dba : {false, true}) {
        SCOPED_TRACE(dba);
        auto l = log(102040, dba);
        // The statement comes from the model's own builder, so the scripted reply is filed under
        // exactly the text that the reload sends.
        const QString statement =
            TAdmMaterializedViewLog::detailStatement(102040, dba, "SCOTT", "ORDERS", connection.get());
        EXPECT_EQ(statement.contains("DBA_MVIEW_LOG_FILTER_COLS"), dba);
        EXPECT_EQ(statement.contains("ATC.QUALIFIED_COL_NAME"), dba) << "qualified names from 10.0";
        scripted->script(statement, dba ? detailRows({"\"AMOUNT\"", "\"CUSTOMER\"", "\"ITEM\""})
                                        : detailRows({std::nullopt}));
        // A leftover name makes the empty result meaningful: without DBA rights the list must be
        // cleared by the reload, not merely left alone.
        l->setFilterColumns({"STALE"});
        l->obtainObjectDetail();
        EXPECT_EQ(l->filterColumns(),
                  dba ? QStringList({"\"AMOUNT\"", "\"CUSTOMER\"", "\"ITEM\""}) : QStringList())
            << "three names once each, or none";
        // The flag comes from the FILTER_COLUMNS value and not from the list, so it is true even
        // in the pass where no names can be read.
        EXPECT_TRUE(l->hasFilterColumns());
        EXPECT_TRUE(l->primaryKey());
        EXPECT_FALSE(l->rowId());
        EXPECT_TRUE(l->sequence());
        EXPECT_TRUE(l->newValues());
        EXPECT_FALSE(l->cache());
        // The padded text "   DEFAULT" is held as -1, while the information row below shows it
        // trimmed, as DEFAULT.
        EXPECT_EQ(l->degree(), -1);
        EXPECT_EQ(l->logging(), "NOLOGGING");
        EXPECT_EQ(l->logTableName(), "MLOG$_ORDERS");
        const QVariantList values = l->getObjectValues();
        ASSERT_EQ(values.size(), l->getObjectLabels().size());
        // The rows are checked by position, so a row inserted before index 11 or 8 shifts these
        // checks.
        EXPECT_EQ(values.value(11).toString(), "DEFAULT");
        EXPECT_EQ(values.value(8).toString(), "USERS");
    }
}

TEST_F(OracleMaterializedViewLog, OldServersUseTheSnapshotViewsAndWords)
{
    auto l = log(80500, true);
    // Even with DBA rights the log itself is read from the ALL view at this release; only the
    // filter columns come from a DBA view.
    const QString statement =
        TAdmMaterializedViewLog::detailStatement(80500, true, "SCOTT", "ORDERS", connection.get());
    EXPECT_TRUE(statement.contains("FROM SYS.ALL_SNAPSHOT_LOGS ML,"));
    EXPECT_TRUE(statement.contains("SYS.DBA_SNAPSHOT_LOG_FILTER_COLS FC"));
    EXPECT_TRUE(statement.contains("FC.COLUMN_NAME QCOLUMN_NAME"));
    EXPECT_FALSE(statement.contains("ML.OBJECT_ID"));
    EXPECT_FALSE(statement.contains("ROW_MOVEMENT")) << "8.0 tables have no row movement";
    // Pins the boundary from both sides: 80600 leaves the column out and 81000 asks for it,
    // whatever the rights.
    for (const bool dba : {false, true}) {
        EXPECT_TRUE(TAdmMaterializedViewLog::detailStatement(81000, dba, "SCOTT", "ORDERS", connection.get())
                        .contains("T.ROW_MOVEMENT"));
        EXPECT_FALSE(TAdmMaterializedViewLog::detailStatement(80600, dba, "SCOTT", "ORDERS", connection.get())
                         .contains("ROW_MOVEMENT"));
    }
    // The statement that lists the logs keeps the same boundary as the detail statement. Its owner
    // argument arrives already quoted.
    EXPECT_FALSE(TAdmSchema_oracle::materializedViewLogsStatement(80600, "'SCOTT'").contains("ROW_MOVEMENT"));
    EXPECT_TRUE(
        TAdmSchema_oracle::materializedViewLogsStatement(81000, "'SCOTT'").contains("T.ROW_MOVEMENT, "));
    // The scripted row says YES for both SEQUENCE and INCLUDE_NEW_VALUES, so the false results
    // below come from the release and not from the data.
    scripted->script(statement, detailRows({"AMOUNT"}));
    l->obtainObjectDetail();
    EXPECT_FALSE(l->sequence()) << "no such flag before 9.0";
    EXPECT_FALSE(l->newValues());

    server->setActive(true);
    schema->setActive(true);
    EXPECT_TRUE(l->drop());
    EXPECT_TRUE(l->runAlterAction("SHRINK SPACE"));
    // Looks for the two statements anywhere in the record, since the reload above has sent its
    // own.
    const QStringList sent = scripted->statements();
    EXPECT_TRUE(sent.contains("drop snapshot log on \"SCOTT\".\"ORDERS\"")) << sent.join(" | ").toStdString();
    EXPECT_TRUE(sent.contains("ALTER snapshot log on \"SCOTT\".\"ORDERS\" SHRINK SPACE"))
        << sent.join(" | ").toStdString();
}

TEST_F(OracleMaterializedViewLog, ColumnListCarriesPrimaryKeyPositions)
{
    auto l = log(112040, false);
    // Counted before the call, because the connection may already have sent statements of its own.
    const qsizetype before = scripted->statements().size();
    EXPECT_TRUE(l->GetColumnList("").isEmpty());
    EXPECT_EQ(scripted->statements().size(), before) << "no statement for an empty name";

    const QString statement =
        TAdmMaterializedViewLog::columnListStatement(112040, "SCOTT", "ORDERS", connection.get());
    EXPECT_TRUE(statement.startsWith(
        "SELECT C.QUALIFIED_COL_NAME, SUB.COLUMN_POSITION PK\tFROM \"SYS\".\"ALL_TAB_COLS\" C,"));
    // 9.2 reads another view but renames COLUMN_NAME to QUALIFIED_COL_NAME, so one reader handles
    // the result of both forms.
    EXPECT_TRUE(TAdmMaterializedViewLog::columnListStatement(92010, "SCOTT", "ORDERS", connection.get())
                    .startsWith("SELECT C.COLUMN_NAME QUALIFIED_COL_NAME, SUB.COLUMN_POSITION PK\tFROM "
                                "\"SYS\".\"ALL_TAB_COLUMNS\" C,"));
    ScriptedReply reply;
    reply.columns = {"QUALIFIED_COL_NAME", "PK"};
    // The key order differs from the column order on purpose: LINE is first in the key but second
    // in the table. The positions arrive as text and are read as numbers, and null becomes 0.
    reply.rows = {{"ORDER_ID", "2"}, {"LINE", "1"}, {"NOTE", std::nullopt}};
    scripted->script(statement, reply);
    const QList<std::shared_ptr<TAdmFieldDef>> columns = l->GetColumnList("ORDERS");
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0]->name(), "ORDER_ID");
    EXPECT_EQ(columns[0]->getOriginalKey(), "ORDER_ID");
    EXPECT_EQ(columns[0]->primaryKeyOrder(), 2);
    EXPECT_EQ(columns[1]->primaryKeyOrder(), 1);
    EXPECT_EQ(columns[2]->primaryKeyOrder(), 0) << "not in the key";
    // Columns fresh from the server must not count as edited.
    EXPECT_EQ(columns[2]->getChangeStatus(), ChangeStatusUnchanged);
}

} // namespace
