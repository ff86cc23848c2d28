// The digest path of record synchronisation over scripted MySQL connections: a test delegate answers
// the dialect hooks with statements of its own, the scripted servers answer those; the walk splits a
// table into key ranges, compares each by row count and digests, and applies a differing range's rows.
#include "Common/ServerType.h"
#include "access/SQLEscapeMethods.h"
#include "model/ModelConnection.h"
#include "model/format/NonFlattenPath.h"
#include "support/access/ScriptedSocket.h"
#include "transfer/sync/Branch.h"
#include "transfer/sync/DBRecordsSyncDelegate.h"
#include "transfer/sync/DBSynchronizer.h"

#include <gtest/gtest.h>

using korvane::test::ScriptedConnection;
using korvane::test::ScriptedReply;
using korvane::test::ScriptedServer;
using korvane::test::ScriptedValue;

namespace {

// A whole digest comparison runs in memory, with three scripted servers in the parts of source,
// target and transfer connection. The delegate below turns each dialect hook into a short fixed
// statement, the servers answer those texts with prepared replies, and the tests read the
// statements sent, the log, the counters and the error number. Statements are matched by their
// exact text, so a change in how a condition is built must be followed in the scripts. DigestRun
// ties the parts together and must exist before a run, because it replaces the connection factory.
class SwitchingSchemas : public SQLEscapeMethods
{
public:
    // The text starts with "USE ", which is the prefix that DigestRun::sent() leaves out.
    QString getQueryToSwitchSqlSchema(const QString &name) const override { return "USE " + name; }
};

// Keeps its escape rules when the run sets its server type.
class EscapingConnection : public ScriptedConnection
{
public:
    // The escape rules are set here for the time before any server type is set again.
    EscapingConnection(std::shared_ptr<ScriptedServer> server, int32_t type)
        : ScriptedConnection(server, type)
    {
        _setSqlEscapeMethods(std::make_shared<SwitchingSchemas>());
    }
    void setServerType(int32_t type) override
    {
        // The base runs first so that the rules set on the next line are the last ones written and
        // stay in force.
        ScriptedConnection::setServerType(type);
        _setSqlEscapeMethods(std::make_shared<SwitchingSchemas>());
    }
};

// Answers the hooks of one table "items" keyed by "id" with one data column "name".
class DigestDelegate : public DBRecordsSyncDelegate
{
public:
    // Both sides get the same key list, and a test can change it through the member: an empty list
    // stands for a table without a primary key.
    std::optional<QStringList> getAllPriKeyFieldsForEntity(const NonFlattenPath &, SQLConnectionBase *, bool,
                                                           bool) override
    {
        return keys;
    }
    // The wrapper makes the key text visible in statements: the column "id" becomes KEYTEXT("id"),
    // which is then selected as ckey and used for the order.
    QString getConcatAllKeys(const QString &keyList, SQLConnectionBase *) override
    {
        return "KEYTEXT(" + keyList + ")";
    }
    // A fixed word replaces the joined columns, so the digest expression reads MD5(ALLFIELDS)
    // whatever the data fields are.
    QString getConcatAllFieldsSQLForEntity(const NonFlattenPath &, SQLConnectionBase *, SQLConnectionBase *,
                                           const QVariant &, const QString &) override
    {
        return "ALLFIELDS";
    }
    // The walk asks for one range bound after another. With no bound yet the text ends in "-", and
    // after a bound of 3 it reads "NEXT BOUND AFTER 3".
    QString getQueryForTableEntitiesEnumOfTable(const NonFlattenPath &, const QString &,
                                                const QVariantList &bound, SQLConnectionBase *) override
    {
        return "NEXT BOUND AFTER " + (bound.isEmpty() ? QString("-") : bound.value(0).toString());
    }
    // The condition is appended as it comes, with its leading space: " WHERE (`id` > '3')" gives
    // "DIGESTS WHERE (`id` > '3')", and an empty one leaves "DIGESTS" alone.
    QString getQueryForBranchComparisonOfTable(const NonFlattenPath &, SQLConnectionBase *,
                                               const QString &where) override
    {
        return "DIGESTS" + where;
    }
    // The flag shows which side is asked. Source rows are read with their data, since new values
    // are taken from them, while target rows need only key and digest.
    QString getQueryForRecordComparisonOfTable(const NonFlattenPath &, SQLConnectionBase *,
                                               bool needDataFields, const QString &where) override
    {
        return (needDataFields ? "ROWS WITH DATA" : "ROWS") + where;
    }
    // Any pair of tables is accepted, so no structure queries have to be scripted.
    bool dbSynchronizerCanSynchronizeTableWithTable(DBSynchronizer *, const QVariant &,
                                                    const QVariant &) override
    {
        return true;
    }
    std::unique_ptr<SyncEntityEnumerator>
    synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *s, const QVariant &url, int64_t *) override
    {
        // At depth 1 the walk lists tables, and the single name "items" is given without asking a
        // server. Deeper down the entities are the key ranges of that table.
        if (s->depthOfPath() == 1)
            return std::make_unique<SyncListEnumerator>(QVariantList{"items"});
        auto *db = dynamic_cast<DBSynchronizer *>(s);
        SQLDatasetField id, name;
        id.setPathname(NonFlattenPath(QStringList{"id"}));
        name.setPathname(NonFlattenPath(QStringList{"name"}));
        // Key and data fields are set on the delegate before the range enumerator is made, so they
        // are in place when the ranges are compared and changes are built.
        setPrimaryKeyFields({id});
        setDataFields({name});
        return _getTableEntitiesEnum(db, url, db->connectionFromUrl(url).get());
    }

    // An engaged but empty list means "no key columns"; the enumeration test uses it to have the
    // table skipped.
    std::optional<QStringList> keys = QStringList{"id"};
};

// The error number stays at its default, so the reply is a success; an empty row list is a valid
// answer with columns and no rows.
ScriptedReply ReplyRows(const QStringList &columns, const QList<QList<ScriptedValue>> &rows)
{
    ScriptedReply reply;
    reply.columns = columns;
    reply.rows = rows;
    return reply;
}

// A failed reply has an error number and a message but no columns.
ScriptedReply ReplyFailure(const QString &message)
{
    ScriptedReply reply;
    reply.errorNo = 1;
    reply.errorMessage = message;
    return reply;
}

// A run from "shop" on one scripted MySQL server to "shop" on another; the transfer connection the run
// opens on the target side is scripted on a third.
struct DigestRun
{
    DigestRun()
    {
        // The lambda holds this object's address, so the object must stay in place until the
        // destructor puts the former factory back.
        previous = SetModelConnectionFactory([this](int32_t type) {
            // The first connection made talks to server 0, the second to server 1, and the third
            // and any later one to server 2. With made at 5, min(5, 2) still picks the transfer
            // server.
            return std::static_pointer_cast<SQLConnectionBase>(
                std::make_shared<EscapingConnection>(servers[std::min(made++, 2)], type));
        });
        // These two are built directly and not through the factory, so they do not advance the
        // counter that assigns the servers.
        for (int side = 0; side < 2; ++side) {
            configs[side] = std::make_shared<ScriptedConnection>(servers[side], kServerTypeMySQL);
            configs[side]->version = 80000;
        }
    }
    // Without this, a connection made after the test would call a lambda whose object is gone.
    ~DigestRun() { SetModelConnectionFactory(previous); }
    void run()
    {
        std::shared_ptr<DBSynchronizer> main =
            delegate.createNewDBSynchronizer({"shop"}, configs[0].get(), {"shop"}, configs[1].get());
        // A fatal assertion leaves only this function, so the caller goes on to its own checks
        // after a failed start.
        ASSERT_NE(main, nullptr);
        main->synchronizeWithoutReordering();
        main->setDataTransferHandle(nullptr);
    }
    // What a server was sent, without the schema switches and transaction statements.
    QStringList sent(int server) const
    {
        // The order of sending is kept. ROLLBACK is not filtered out, which the test of cut reads
        // depends on.
        QStringList statements;
        for (const QString &s : servers[server]->statements())
            if (!s.startsWith("USE ") && !s.startsWith("START TRANSACTION") && s != "COMMIT")
                statements << s;
        return statements;
    }

    // Index 0 is the source, 1 the target and 2 the transfer connection on the target side; the
    // failure tables below use the same numbers.
    std::shared_ptr<ScriptedServer> servers[3] = {std::make_shared<ScriptedServer>(),
                                                  std::make_shared<ScriptedServer>(),
                                                  std::make_shared<ScriptedServer>()};
    std::shared_ptr<ScriptedConnection> configs[2];
    DigestDelegate delegate;
    ModelConnectionFactory previous;
    // Counts the connections made by the factory, and so decides which server the next one gets.
    int made = 0;
};

// Source rows 1 a, 2 b, 4 d; target rows 1 a, 2 x, 3 c, 5 e. The source's ranges are id <= 3 and
// id > 3; the first differs in count, the second in digests.
void ScriptTwoRanges(DigestRun &run)
{
    ScriptedServer &source = *run.servers[0], &target = *run.servers[1];
    // The first bound is 3 and nothing follows it, which gives one closed range and one open
    // range. Only the source is asked for bounds; the target is compared over the same ranges.
    source.script("NEXT BOUND AFTER -", ReplyRows({"id"}, {{QByteArray("3")}}));
    source.script("NEXT BOUND AFTER 3", ReplyRows({"id"}, {}));
    // The strings carry their leading space because they are appended straight to the statement
    // texts.
    const QString first = " WHERE (`id` <= '3')", second = " WHERE (`id` > '3')";
    // With 2 rows against 3 the first range already differs, so no digest statement is scripted
    // for it.
    source.script("SELECT COUNT(1) FROM `items`" + first, ReplyRows({"c"}, {{QByteArray("2")}}));
    target.script("SELECT COUNT(1) FROM `items`" + first, ReplyRows({"c"}, {{QByteArray("3")}}));
    source.script("SELECT COUNT(1) FROM `items`" + second, ReplyRows({"c"}, {{QByteArray("1")}}));
    target.script("SELECT COUNT(1) FROM `items`" + second, ReplyRows({"c"}, {{QByteArray("1")}}));
    // Both sides count 1 row in the second range, so only the digests "hd" and "he" can show the
    // difference.
    source.script("DIGESTS" + second, ReplyRows({"d"}, {{QByteArray("hd")}}));
    target.script("DIGESTS" + second, ReplyRows({"d"}, {{QByteArray("he")}}));
    // The key text comes first and the digest last; the source's rows have the data column in
    // between.
    const QStringList withData = {"k", "id", "name", "digest"}, withoutData = {"k", "id", "digest"};
    // Range 1 merges by key. Row 1 has digest h1 on both sides and is left alone, row 2 has h2
    // against hx and is updated, and row 3 exists at the target only and is deleted.
    source.script(
        "ROWS WITH DATA WHERE ((`id` <= '3'))",
        ReplyRows(withData, {{QByteArray("1"), QByteArray("1"), QByteArray("a"), QByteArray("h1")},
                             {QByteArray("2"), QByteArray("2"), QByteArray("b"), QByteArray("h2")}}));
    target.script("ROWS WHERE ((`id` <= '3'))",
                  ReplyRows(withoutData, {{QByteArray("1"), QByteArray("1"), QByteArray("h1")},
                                          {QByteArray("2"), QByteArray("2"), QByteArray("hx")},
                                          {QByteArray("3"), QByteArray("3"), QByteArray("hc")}}));
    source.script(
        "ROWS WITH DATA WHERE ((`id` > '3'))",
        ReplyRows(withData, {{QByteArray("4"), QByteArray("4"), QByteArray("d"), QByteArray("hd")}}));
    // Keys 4 and 5 do not meet: 4 is missing at the target and is inserted, 5 is missing at the
    // source and is deleted.
    target.script("ROWS WHERE ((`id` > '3'))",
                  ReplyRows(withoutData, {{QByteArray("5"), QByteArray("5"), QByteArray("he")}}));
}

TEST(RecordDigestPath, RangesThatDifferInCountOrDigestsAreAppliedRowByRow)
{
    DigestRun run;
    ScriptTwoRanges(run);
    run.delegate.setDoSynchronize(true);
    // The run writes its progress through pointers to these counters, so they have to exist for as
    // long as it works.
    std::atomic<uint64_t> tables{0}, processed{0}, modified{0};
    run.delegate.setVariablePointerForProcessedTableCountProcessedRecordCountModifiedRecordCount(
        &tables, &processed, &modified);
    QStringList script;
    // Each text handed to the script is collected, to be compared with what the transfer server
    // was sent.
    run.delegate.setAlivingProxyForSyncQueries([&](const QString &text) { script << text; });
    run.run();
    EXPECT_EQ(run.delegate.errorNo(), 0) << run.delegate.logs().toStdString();
    // Range 1: 2 is updated, 3 deleted; range 2: 4 inserted, 5 deleted; all on the transfer connection.
    const QStringList applied = run.sent(2);

    EXPECT_EQ(applied, QStringList({"UPDATE `items` SET `name` = 'b' WHERE `id` = '2'",
                                    "DELETE FROM `items` WHERE (`id` = '3')",
                                    "INSERT INTO `items` (`id`, `name`) VALUES ('4', 'd')",
                                    "DELETE FROM `items` WHERE (`id` = '5')"}))
        << applied.join("\n").toStdString();
    // The script has one entry more than the changes: the switch to the target database that leads
    // it.
    ASSERT_EQ(script.size(), applied.size() + 1);
    EXPECT_EQ(script[0], "-- Use the target database\nuse `shop`;\n\n");
    for (qsizetype i = 0; i < applied.size(); ++i)
        EXPECT_EQ(script[i + 1], applied[i] + ";\n\n");
    // One update, one insert and two deletes make 4.
    EXPECT_EQ(modified.load(), 4u);
    EXPECT_EQ(tables.load(), 1u);
    ASSERT_EQ(run.delegate.syncResults().size(), 1);
    const QVariantMap result = run.delegate.syncResults().first().toMap();
    EXPECT_EQ(result["table1"].toString(), "items");
    EXPECT_EQ(result["insert"].toULongLong(), 1u);
    EXPECT_EQ(result["update"].toULongLong(), 1u);
    EXPECT_EQ(result["delete"].toULongLong(), 2u);
    // The two deletes fall in different ranges and are logged range by range, so the line says 1
    // although the table's total is 2.
    EXPECT_TRUE(run.delegate.logs().contains("[Msg] [Dsy] 1 records deleted from `items`\n"));
}

TEST(RecordDigestPath, EqualRangesCountTheirRowsAndChangeNothing)
{
    DigestRun run;
    ScriptedServer &source = *run.servers[0], &target = *run.servers[1];
    // With no bound at all the table is a single range, and its statements carry no condition.
    source.script("NEXT BOUND AFTER -", ReplyRows({"id"}, {}));
    for (ScriptedServer *side : {&source, &target}) {
        side->script("SELECT COUNT(1) FROM `items`", ReplyRows({"c"}, {{QByteArray("2")}}));
        // Equal counts and equal digest lists settle the range, so no row statements are scripted
        // for either side.
        side->script("DIGESTS", ReplyRows({"d"}, {{QByteArray("h1")}, {QByteArray("h2")}}));
    }
    std::atomic<uint64_t> tables{0}, processed{0}, modified{0};
    run.delegate.setVariablePointerForProcessedTableCountProcessedRecordCountModifiedRecordCount(
        &tables, &processed, &modified);
    run.delegate.setDoSynchronize(true);
    run.run();
    EXPECT_EQ(run.delegate.errorNo(), 0) << run.delegate.logs().toStdString();
    // The 2 rows of the range count as processed even though none of them is read in full.
    EXPECT_EQ(processed.load(), 2u);
    EXPECT_EQ(modified.load(), 0u);
    EXPECT_TRUE(run.sent(2).isEmpty());
}

TEST(RecordDigestPath, FailuresStopTheRunWithTheirNumbers)
{
    struct Case
    {
        const char *name;
        // An index into DigestRun::servers: 0 source, 1 target, 2 transfer.
        int server;
        QString statement;
        int64_t errorNo;
        // The failure must be the very first thing in the log, so any message before it fails the
        // case.
        const char *line;
    };
    // The first three entries break a comparison read, the last two a change on the transfer
    // connection. They all lie before the second range's changes.
    const Case cases[] = {
        {"range query", 0, "NEXT BOUND AFTER -", 1,
         "[Err] [Dsy] (while running query for data comparison) boom\n"},
        {"row count", 1, "SELECT COUNT(1) FROM `items` WHERE (`id` <= '3')", 1,
         "[Err] [Dsy] (while running query for data comparison) boom\n"},
        {"record comparison", 1, "ROWS WHERE ((`id` <= '3'))", 1,
         "[Err] [Dsy] (while running query for data comparison) boom\n"},
        {"update", 2, "UPDATE `items` SET `name` = 'b' WHERE `id` = '2'", 5,
         "[Err] [Dsy] Failed to update target: boom\n"},
        {"delete", 2, "DELETE FROM `items` WHERE (`id` = '3')", 5,
         "[Err] [Dsy] Failed to delete target: boom\n"},
    };
    for (const Case &c : cases) {
        DigestRun run;
        ScriptTwoRanges(run);
        // The failing reply is scripted after the normal ones and has to win over them for the
        // same statement.
        run.servers[c.server]->script(c.statement, ReplyFailure("boom"));
        run.delegate.setDoSynchronize(true);
        run.run();
        EXPECT_EQ(run.delegate.errorNo(), c.errorNo) << c.name;
        EXPECT_TRUE(run.delegate.logs().startsWith(c.line))
            << c.name << ": " << run.delegate.logs().toStdString();
        EXPECT_TRUE(run.delegate.syncResults().isEmpty()) << c.name;
        // Row 4 belongs to the second range, so its insert would show that the walk went on after
        // the failure.
        EXPECT_FALSE(run.sent(2).contains("INSERT INTO `items` (`id`, `name`) VALUES ('4', 'd')")) << c.name;
    }
    // A missing count is its own failure.
    DigestRun run;
    // Only the source's count is scripted, so the target gives none; an absent count must not pass
    // for a count of 0.
    run.servers[0]->script("NEXT BOUND AFTER -", ReplyRows({"id"}, {}));
    run.servers[0]->script("SELECT COUNT(1) FROM `items`", ReplyRows({"c"}, {{QByteArray("1")}}));
    run.run();
    EXPECT_EQ(run.delegate.errorNo(), DBRecordsSyncErrorRowCount);
    EXPECT_TRUE(run.delegate.logs().startsWith("[Err] [Dsy] unable to get row count\n"));
}

// A read the server cuts, on either side, applies nothing of its range: a short side would turn the
// other side's rows past the cut into inserts or deletes, and two cut digest lists would compare equal.
TEST(RecordDigestPath, ACutComparisonReadAppliesNothingOfItsRange)
{
    const struct
    {
        const char *name;
        int server;
        QString statement;
        // How many rows arrive before the read breaks. The value 2 for the target's three rows
        // loses only row 3.
        int64_t cutAfterRows;
        // For cuts in the first range this is empty. For the digest cuts it holds the first
        // range's update and delete, which ran before the second range was read.
        QStringList keptStatements; // of the range before the cut
    } cases[] = {
        {"source rows, before the first", 0, "ROWS WITH DATA WHERE ((`id` <= '3'))", 0, {}},
        {"source rows, in the middle", 0, "ROWS WITH DATA WHERE ((`id` <= '3'))", 1, {}},
        {"target rows, at the last", 1, "ROWS WHERE ((`id` <= '3'))", 2, {}},
        {"source digests",
         0,
         "DIGESTS WHERE (`id` > '3')",
         0,
         {"UPDATE `items` SET `name` = 'b' WHERE `id` = '2'", "DELETE FROM `items` WHERE (`id` = '3')"}},
        {"target digests",
         1,
         "DIGESTS WHERE (`id` > '3')",
         0,
         {"UPDATE `items` SET `name` = 'b' WHERE `id` = '2'", "DELETE FROM `items` WHERE (`id` = '3')"}},
    };
    for (const auto &c : cases) {
        DigestRun run;
        ScriptTwoRanges(run);
        // The scripted reply is taken back, given a cut and scripted again, so its columns and
        // rows stay those of the normal run.
        ScriptedReply cut = run.servers[c.server]->replyFor(c.statement);
        // A statement text that matches no script would give a reply without columns; this stops
        // the case before it tests nothing.
        ASSERT_FALSE(cut.columns.isEmpty()) << c.name;
        cut.cutAfterRows = c.cutAfterRows;
        run.servers[c.server]->script(c.statement, cut);
        run.delegate.setDoSynchronize(true);
        run.run();
        EXPECT_NE(run.delegate.errorNo(), 0) << c.name;
        const QString logs = run.delegate.logs();
        EXPECT_TRUE(logs.contains("ORA-03113")) << c.name << ": " << logs.toStdString();
        EXPECT_FALSE(logs.contains("Finished")) << c.name;
        EXPECT_TRUE(run.delegate.syncResults().isEmpty()) << c.name;
        QStringList applied = run.sent(2);
        // The rollback is removed from this list so that only changes are compared; it is checked
        // on its own below.
        applied.removeAll("ROLLBACK");
        // The earlier range's statements ran and were rolled back; none of the cut range's ran.
        EXPECT_EQ(applied, c.keptStatements) << c.name << ": " << applied.join("\n").toStdString();
        if (!c.keptStatements.isEmpty()) {
            // The rollback must be the last statement sent, after the first range's changes.
            EXPECT_TRUE(run.sent(2).endsWith("ROLLBACK")) << c.name;
            EXPECT_TRUE(logs.contains("Rolled back")) << c.name;
        }
    }
}

TEST(RecordDigestPath, RowsAreEnumeratedWithTheirDigestsInKeyOrder)
{
    DigestRun run;
    run.delegate.setComparingRecordsLimitOffset(10, 0);
    // The PostgreSQL type makes the quoted names in the expected statement use double quotes
    // instead of backticks.
    auto connection = std::make_shared<EscapingConnection>(run.servers[0], kServerTypePostgreSQL);
    // The delegate is called directly in this test and not through a run, so the connection has to
    // be opened by hand.
    connection->connect();
    DBSynchronizer table;
    table.setUrl1(QVariantList{ConnectionEntity(connection), "shop", "items"});
    table.setUrl2(QVariantList{ConnectionEntity(connection), "shop", "items"});
    table.setDirection(SyncDirectionForward);
    run.servers[0]->script(
        "SELECT KEYTEXT(\"id\") ckey, \"id\", MD5(ALLFIELDS) FROM \"items\" ORDER BY ckey LIMIT 10",
        ReplyRows({"ckey", "id", "md5"}, {{QByteArray("b"), QByteArray("b"), QByteArray("2")},
                                          {QByteArray("a"), QByteArray("a"), QByteArray("1")}}));
    std::unique_ptr<SyncEntityEnumerator> rows =
        run.delegate.getTableEntitiesEnum(&table, table.url1(), connection.get());
    ASSERT_NE(rows, nullptr) << run.servers[0]->statements().join("\n").toStdString();
    QStringList seen;
    for (QVariant row; rows->nextObject(&row);)
        seen << RowDataOfEntity(row)->description();
    // The rows come out as a, b although the server sent b, a: the enumerator orders them by key
    // itself and does not rely on the server's collation. Each row reads key text, id, digest.
    EXPECT_EQ(seen, QStringList({"|a|a|1|", "|b|b|2|"}));

    // A table without key columns is skipped; a failed query stops the run.
    run.delegate.keys = QStringList();
    // Null is returned both for a skipped table and for a failed query. The ignored mark and the
    // error number tell the two apart.
    EXPECT_EQ(run.delegate.getTableEntitiesEnum(&table, table.url1(), connection.get()), nullptr);
    EXPECT_TRUE(table.isIgnored());
    EXPECT_TRUE(
        run.delegate.logs().contains("[Msg] [Dsy] Table `items' is not synchronizable since it does not "
                                     "have primary key\n"));
    // The key list is restored, so the statement is built again and the null below can come only
    // from the failed reply.
    run.delegate.keys = QStringList{"id"};
    run.servers[0]->script(
        "SELECT KEYTEXT(\"id\") ckey, \"id\", MD5(ALLFIELDS) FROM \"items\" ORDER BY ckey LIMIT 10",
        ReplyFailure("gone"));
    EXPECT_EQ(run.delegate.getTableEntitiesEnum(&table, table.url1(), connection.get()), nullptr);
    EXPECT_EQ(run.delegate.errorNo(), DBRecordsSyncErrorComparisonQuery);
}

} // namespace
