// The base delegate on scripted connections that record what each side is sent: entering and leaving
// a database level with the transaction statements of each server type and version, the failures with
// their numbers and log lines, the statement output, and the database synchronizer's plumbing.
#include "Common/ServerType.h"
#include "access/SQLEscapeMethods.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "model/format/NonFlattenPath.h"
#include "platform/NullValue.h"
#include "support/access/ScriptedSocket.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/DBSynchronizerDelegate.h"

#include <QBuffer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using korvane::test::ScriptedConnection;
using korvane::test::ScriptedReply;
using korvane::test::ScriptedServer;

namespace {

// The access layer switches schemas on Oracle only; the other server types get a statement of the
// test's own, so that a side of any type can be entered.
class SwitchingEscapes : public SQLEscapeMethods
{
public:
    // The name goes in without quotes, so a test that scripts a refusal has to use the bare text,
    // such as "SWITCH TO shop". SyncRun::sent() filters on the same prefix, so the two have to
    // change together.
    QString getQueryToSwitchSqlSchema(const QString &name) const override { return "SWITCH TO " + name; }
};

// An Oracle connection keeps the escape methods it was built with, so its switch arrives as ALTER
// SESSION SET CURRENT_SCHEMA = "shop", quotes included. Other types get the replacement above.
std::shared_ptr<ScriptedConnection> SideConnection(const std::shared_ptr<ScriptedServer> &server, int type)
{
    auto connection = std::make_shared<ScriptedConnection>(server, type);
    if (type != kServerTypeOracle)
        connection->_setSqlEscapeMethods(std::make_shared<SwitchingEscapes>());
    return connection;
}

// Builds the reply of a refused statement. The 1 only has to differ from zero: the numbers the
// tests expect (100, 201, 203) are the delegate's own, while the message turns up at the end of
// its log line.
ScriptedReply Failure(const QString &message)
{
    ScriptedReply reply;
    reply.errorNo = 1;
    reply.errorMessage = message;
    return reply;
}

// A main synchronizer over two scripted sides of one server type on the schema "shop"; the connections
// the delegate makes itself (the transfer connection) are scripted on a third server.
struct SyncRun
{
    // Leaves the run at the point just before a database level is entered, with neither side
    // connected by the fixture. An empty schema gives sides on which no database is selected yet,
    // which the tests of entering a database start from.
    explicit SyncRun(int type, int version = 0, const QString &schema = "shop")
    {
        // The lambda holds its own share of the server. It also captures this for the counter, so
        // the factory must not stay installed once the run is gone; the destructor sees to that.
        auto transferServer = transfer;
        transferServer->serverVersion = version;
        previousFactory = SetModelConnectionFactory([transferServer, this](int32_t serverType) {
            ++connectionsMade;
            return std::static_pointer_cast<SQLConnectionBase>(SideConnection(transferServer, serverType));
        });
        // The version is set on the server and on the connection object alike, so whichever of
        // them is asked gives the same number.
        for (int side = 0; side < 2; ++side) {
            sides[side]->serverVersion = version;
            connections[side] = SideConnection(sides[side], type);
            connections[side]->setDefaultSchema(schema);
            connections[side]->version = version;
            main.setResourceHandleAtIndex(connections[side], side);
        }
        main.setAsMainSynchronizer();
        main.setDelegate(&delegate);
        // Each URL starts with the connection as its first entity. It must be the same object that
        // was registered as resource handle for that side, since connectionFromUrl() yields
        // nothing for a connection that is not registered.
        main.setUrl1(QVariantList{ConnectionEntity(connections[0])});
        main.setUrl2(QVariantList{ConnectionEntity(connections[1])});
        main.setMode(7);
        main.setDirection(1);
    }
    ~SyncRun()
    {
        // Letting go of the transfer connection disconnects it, and this happens while the run's
        // servers and factory are still in place. The factory is global, so leaving it installed
        // would hand later tests a lambda with a dangling this. Where two runs overlap, they end
        // in reverse order and each puts back what it found.
        main.setDataTransferHandle(nullptr);
        SetModelConnectionFactory(previousFactory);
    }
    // What a server was sent, without the schema switches.
    static QStringList sent(const std::shared_ptr<ScriptedServer> &server)
    {
        // Order and duplicates are kept, so callers can compare whole sequences as well as count.
        // A test that is about the switches themselves has to read statements() instead.
        QStringList statements;
        for (const QString &s : server->statements())
            if (!s.startsWith("SWITCH TO ") && !s.startsWith("ALTER SESSION SET CURRENT_SCHEMA"))
                statements << s;
        return statements;
    }

    std::shared_ptr<ScriptedServer> sides[2] = {std::make_shared<ScriptedServer>(),
                                                std::make_shared<ScriptedServer>()};
    std::shared_ptr<ScriptedServer> transfer = std::make_shared<ScriptedServer>();
    std::shared_ptr<ScriptedConnection> connections[2];
    // Declared before main and therefore destroyed after it, because main is given a plain pointer
    // to this delegate.
    DBSynchronizerDelegate delegate;
    DBSynchronizer main;
    ModelConnectionFactory previousFactory;
    // Raised only by the factory. The two side connections are built directly and do not count, so
    // zero means the delegate opened nothing of its own.
    int connectionsMade = 0;
};

// The types fall into two groups. Oracle and SQLite open no further connection and commit on both
// sides; the others run one transaction on a transfer connection and send the sides no COMMIT. The
// MySQL rows sit on both edges of each version range in which the opening statement changes.
TEST(DBSynchronizerDelegate, TransactionStatementsByServerTypeAndVersion)
{
    struct Case
    {
        const char *name;
        // MySQL versions are written as major * 10000 + minor * 100 + patch, so 4.1.7 is 40107 and
        // 5.0.99 is 50099.
        int type, version;
        QStringList transfer; // what the transfer connection is sent
        int sideCommits;      // COMMIT on each side connection
    };
    const Case cases[] = {
        {"Oracle", kServerTypeOracle, 121020, {}, 1},
        {"SQLite", kServerTypeSQLite, 0, {}, 1},
        {"MySQL 4.1.7", kServerTypeMySQL, 40107, {"BEGIN WORK", "COMMIT"}, 0},
        {"MySQL 4.1.8", kServerTypeMySQL, 40108, {"START TRANSACTION WITH CONSISTENT SNAPSHOT", "COMMIT"}, 0},
        {"MySQL 4.99.99",
         kServerTypeMySQL,
         49999,
         {"START TRANSACTION WITH CONSISTENT SNAPSHOT", "COMMIT"},
         0},
        {"MySQL 5.0.0", kServerTypeMySQL, 50000, {"BEGIN WORK", "COMMIT"}, 0},
        {"MySQL 5.0.99", kServerTypeMySQL, 50099, {"BEGIN WORK", "COMMIT"}, 0},
        {"MySQL 5.1.0", kServerTypeMySQL, 50100, {"START TRANSACTION WITH CONSISTENT SNAPSHOT", "COMMIT"}, 0},
        {"MariaDB 10",
         kServerTypeMariaDB,
         100000,
         {"START TRANSACTION WITH CONSISTENT SNAPSHOT", "COMMIT"},
         0},
        {"PostgreSQL", kServerTypePostgreSQL, 90600, {"START TRANSACTION", "COMMIT"}, 0},
        {"SQL Server", kServerTypeSQLServer, 11000000, {"BEGIN TRANSACTION", "COMMIT"}, 0},
    };
    for (const Case &c : cases) {
        SyncRun run(c.type, c.version);
        run.delegate.dbSynchronizerWillEnterDatabaseTransaction(&run.main, true);
        run.delegate.dbSynchronizerWillLeaveDatabaseTransaction(&run.main, true);
        EXPECT_EQ(run.delegate.logs().toStdString(), "") << c.name;
        EXPECT_EQ(run.delegate.errorNo(), 0) << c.name;
        EXPECT_EQ(SyncRun::sent(run.transfer), c.transfer) << c.name;
        // One connection for the whole level: leaving has to commit on the connection that
        // entering opened, and a second one would be counted here.
        EXPECT_EQ(run.connectionsMade, c.transfer.isEmpty() ? 0 : 1) << c.name;
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(SyncRun::sent(run.sides[side]).count("COMMIT"), c.sideCommits)
                << c.name << " side " << side;
        // The function is asked directly for each row's number, whatever the row's type.
        // PostgreSQL's 90600 lies above 50099 and yields the snapshot statement here, although
        // that server itself is sent START TRANSACTION.
        EXPECT_EQ(MySQLStartTransactionStatement(c.version).toStdString(),
                  c.version >= 40108 && (c.version <= 49999 || c.version > 50099)
                      ? "START TRANSACTION WITH CONSISTENT SNAPSHOT"
                      : "BEGIN WORK")
            << c.name;
    }
}

TEST(DBSynchronizerDelegate, WithoutTheTransactionFlagNothingIsOpenedOrCommitted)
{
    // One type from each group: Oracle would commit on its sides, MySQL would open a transfer
    // connection.
    for (int type : {kServerTypeOracle, kServerTypeMySQL}) {
        SyncRun run(type, 50100);
        run.delegate.dbSynchronizerWillEnterDatabaseTransaction(&run.main, false);
        run.delegate.dbSynchronizerWillLeaveDatabaseTransaction(&run.main, false);
        EXPECT_EQ(run.connectionsMade, 0) << type;
        EXPECT_TRUE(SyncRun::sent(run.sides[0]).isEmpty()) << type;
        EXPECT_TRUE(SyncRun::sent(run.sides[1]).isEmpty()) << type;
        EXPECT_TRUE(run.delegate.logs().isEmpty()) << type;
    }
    // A pending server error is still reported as a failed commit, and nothing is rolled back.
    SyncRun run(kServerTypeOracle, 121020);
    // The failure is scripted first, then provoked by a query between entering and leaving. That
    // leaves the error standing on the side connection, where the leaving call finds it even
    // though the flag is false.
    run.sides[0]->script("UPDATE T SET X = 1", Failure("ORA-00942: table or view does not exist"));
    run.delegate.dbSynchronizerWillEnterDatabaseTransaction(&run.main, false);
    run.connections[0]->queryString("UPDATE T SET X = 1");
    run.delegate.dbSynchronizerWillLeaveDatabaseTransaction(&run.main, false);
    EXPECT_EQ(
        run.delegate.logs().toStdString(),
        "[Err] [Dsy] Failed to commit a transaction (for schema \"shop\"): ORA-00942: table or view does not "
        "exist\n[Err] [Dsy] Synchronization stopped due to error.\n");
    // The whole list is compared, so a COMMIT or a ROLLBACK after the failed update would show up
    // here.
    EXPECT_EQ(SyncRun::sent(run.sides[0]), QStringList{"UPDATE T SET X = 1"});
    EXPECT_TRUE(SyncRun::sent(run.sides[1]).isEmpty());
}

// Each case breaks a single step and then goes through both calls. In these rows 104 is a side
// with no schema selected, 100 a refused switch, 201 a transaction that did not start and 203 a
// failed commit. The wording follows the server type: Oracle lines say schema, MySQL and SQLite
// lines say database.
TEST(DBSynchronizerDelegate, FailuresLogTheirLineKeepTheFirstNumberAndStop)
{
    struct Case
    {
        const char *name;
        int type;
        // Runs on a finished SyncRun before the level is entered, so it can override what the
        // constructor set up, such as the default schema.
        std::function<void(SyncRun &)> arrange;
        int64_t errorNo;
        std::string log;
        // The transfer connection gets its ROLLBACK even when BEGIN WORK itself was refused. With
        // no transfer connection, as on Oracle, a failed commit on one side rolls back both.
        QStringList rolledBack; // the servers (side1, side2, transfer) that got ROLLBACK
    };
    const Case cases[] = {
        {"source without a default schema",
         kServerTypeOracle,
         [](SyncRun &r) { r.connections[0]->setDefaultSchema(""); },
         104,
         "[Err] [Dsy] Source schema not selected\n[Err] [Dsy] Synchronization stopped due to error.\n",
         {}},
        {"target without a default schema",
         kServerTypeMySQL,
         [](SyncRun &r) { r.connections[1]->setDefaultSchema(""); },
         104,
         "[Err] [Dsy] Target database not selected\n[Err] [Dsy] Synchronization stopped due to error.\n",
         {}},
        {"a side that cannot be switched to its schema",
         kServerTypeMySQL,
         [](SyncRun &r) { r.sides[1]->script("SWITCH TO shop", Failure("Unknown database 'shop'")); },
         100,
         "[Err] [Dsy] Failed to enter database \"shop\": Unknown database 'shop'\n[Err] [Dsy] Synchronization "
         "stopped due to error.\n",
         {}},
        {"an Oracle side that cannot be switched to its schema",
         kServerTypeOracle,
         [](SyncRun &r) {
             // The scripted text has to carry the quotes round the name, because Oracle sides keep
             // the access layer's own switch statement.
             r.sides[1]->script("ALTER SESSION SET CURRENT_SCHEMA = \"shop\"",
                                Failure("ORA-01435: user does not exist"));
         },
         100,
         "[Err] [Dsy] Failed to enter schema \"shop\": ORA-01435: user does not exist\n[Err] [Dsy] "
         "Synchronization stopped due to error.\n",
         {}},
        {"a transaction that cannot start",
         kServerTypeMySQL,
         [](SyncRun &r) { r.transfer->script("BEGIN WORK", Failure("Lock wait timeout exceeded")); },
         201,
         "[Err] [Dsy] Failed to start a transaction (for database \"shop\"): Lock wait timeout exceeded\n[Err] "
         "[Dsy] Synchronization stopped due to error.\n",
         {"transfer"}},
        {"a side that cannot connect",
         kServerTypeSQLite,
         [](SyncRun &r) { r.sides[0]->connectFails = true; },
         201,
         "[Err] [Dsy] Failed to start a transaction (for database \"shop\"): ORA-12541: TNS:no listener\n[Err] "
         "[Dsy] Synchronization stopped due to error.\n",
         {}},
        {"a failed commit on the transfer connection",
         kServerTypeMySQL,
         [](SyncRun &r) { r.transfer->script("COMMIT", Failure("Deadlock found")); },
         203,
         "[Err] [Dsy] Failed to commit a transaction (for database \"shop\"): Deadlock found\n[Err] [Dsy] "
         "Synchronization stopped due to error.\n",
         {"transfer"}},
        {"a failed commit on a side",
         kServerTypeOracle,
         [](SyncRun &r) { r.sides[0]->script("COMMIT", Failure("ORA-02091: transaction rolled back")); },
         203,
         "[Err] [Dsy] Failed to commit a transaction (for schema \"shop\"): ORA-02091: transaction rolled back\n"
         "[Err] [Dsy] Synchronization stopped due to error.\n",
         {"side1", "side2"}},
    };
    for (const Case &c : cases) {
        // Version 50000 makes MySQL open with BEGIN WORK, the text that one of the cases scripts a
        // failure for. With 50100 the snapshot statement would be sent and that case would no
        // longer fail.
        SyncRun run(c.type, 50000);
        c.arrange(run);
        run.delegate.dbSynchronizerWillEnterDatabaseTransaction(&run.main, true);
        // Leaving is called even when entering has already failed. As the log is compared in full,
        // this also proves that the second call adds no further line.
        run.delegate.dbSynchronizerWillLeaveDatabaseTransaction(&run.main, true);
        EXPECT_EQ(run.delegate.errorNo(), c.errorNo) << c.name;
        EXPECT_EQ(run.delegate.logs().toStdString(), c.log) << c.name;
        EXPECT_TRUE(run.delegate.isStopRequested()) << c.name;
        // Filled in the fixed order side1, side2, transfer, since the comparison with the expected
        // list depends on order.
        QStringList rolledBack;
        if (SyncRun::sent(run.sides[0]).contains("ROLLBACK"))
            rolledBack << "side1";
        if (SyncRun::sent(run.sides[1]).contains("ROLLBACK"))
            rolledBack << "side2";
        if (SyncRun::sent(run.transfer).contains("ROLLBACK"))
            rolledBack << "transfer";
        EXPECT_EQ(rolledBack, c.rolledBack) << c.name;
        // After a failed commit on side 1, side 2 is not committed.
        if (c.errorNo == 203 && c.type == kServerTypeOracle) {
            EXPECT_FALSE(SyncRun::sent(run.sides[1]).contains("COMMIT")) << c.name;
        }
    }
}

// Setting the one flag also switches off sendsRollbackAfterError(). The level is then closed with
// COMMIT although its BEGIN WORK was refused, and the number 201 still stands afterwards.
TEST(DBSynchronizerDelegate, CommitsOnErrorCommitsAndSendsNoRollback)
{
    SyncRun run(kServerTypeMySQL, 50000);
    run.delegate.setCommitsOnError(true);
    EXPECT_FALSE(run.delegate.sendsRollbackAfterError());
    run.transfer->script("BEGIN WORK", Failure("Lock wait timeout exceeded"));
    run.delegate.dbSynchronizerWillEnterDatabaseTransaction(&run.main, true);
    run.delegate.dbSynchronizerWillLeaveDatabaseTransaction(&run.main, true);
    EXPECT_EQ(run.delegate.errorNo(), 201);
    EXPECT_EQ(SyncRun::sent(run.transfer), (QStringList{"BEGIN WORK", "COMMIT"}));
}

// A requested stop is not an error: the log gets a [Msg] line instead of an [Err] line and the
// number stays 0, yet the work is left uncommitted.
TEST(DBSynchronizerDelegate, AStopWithoutErrorCommitsNothingAndSaysSo)
{
    SyncRun run(kServerTypeOracle, 121020);
    run.delegate.dbSynchronizerWillEnterDatabaseTransaction(&run.main, true);
    run.delegate.requestStop();
    run.delegate.dbSynchronizerWillLeaveDatabaseTransaction(&run.main, true);
    EXPECT_EQ(run.delegate.logs().toStdString(), "[Msg] [Dsy] Synchronization was stopped.\n");
    EXPECT_FALSE(SyncRun::sent(run.sides[0]).contains("COMMIT"));
    EXPECT_EQ(run.delegate.errorNo(), 0);
    // The first number is kept.
    run.delegate.failWithError(203, "[Err] [Dsy] one\n");
    // The later 100 must not replace 203, so that the number reported is that of the first
    // failure.
    run.delegate.failWithError(100, "[Err] [Dsy] two\n");
    EXPECT_EQ(run.delegate.errorNo(), 203);
}

TEST(DBSynchronizerDelegate, EnteringADatabaseSwitchesBothSidesOrFails)
{
    {
        // The empty schema shows that the names checked below come from the entering call and not
        // from the fixture.
        SyncRun run(kServerTypeMySQL, 50000, "");
        EXPECT_TRUE(run.delegate.dbSynchronizerShouldEnterDatabase(&run.main, "sales"));
        EXPECT_EQ(run.connections[0]->getDefaultSchema(), "sales");
        EXPECT_EQ(run.connections[1]->getDefaultSchema(), "sales");
        // Entering also extends the URL: it began as the connection alone and now ends with the
        // database name.
        EXPECT_EQ(Synchronizer::lastEntityOfUrl(run.main.url1()), QVariant("sales"));
        // Reads the raw statements, because sent() would filter out the very switch that is being
        // checked.
        EXPECT_EQ(run.sides[1]->statements(), QStringList{"SWITCH TO sales"});
        run.delegate.requestStop();
        // After a stop the answer is false with the number still 0, so a caller cannot take false
        // alone as a sign of failure.
        EXPECT_FALSE(run.delegate.dbSynchronizerShouldEnterDatabase(&run.main, "sales"));
        EXPECT_EQ(run.delegate.errorNo(), 0);
    }
    SyncRun run(kServerTypeMySQL, 50000, "");
    // Only the second side refuses, which is enough to fail the whole step. The line logged here
    // names the database but leaves out the server's message, unlike the one logged when a
    // transaction level is entered.
    run.sides[1]->script("SWITCH TO sales", Failure("Unknown database 'sales'"));
    EXPECT_FALSE(run.delegate.dbSynchronizerShouldEnterDatabase(&run.main, "sales"));
    EXPECT_EQ(run.delegate.logs().toStdString(), "[Err] [Dsy] Failed to enter database \"sales\"\n");
    EXPECT_EQ(run.delegate.errorNo(), 100);
    EXPECT_TRUE(run.delegate.isStopRequested());
}

TEST(DBSynchronizerDelegate, AMySQLTargetGetsItsUseStatementInTheOutputs)
{
    // The backtick in the name tests the quoting: inside `...` it must be doubled, so my sh`op
    // becomes `my sh``op`.
    SyncRun run(kServerTypeMySQL, 50000, "my sh`op");
    auto file = std::make_shared<QBuffer>();
    file->open(QIODevice::WriteOnly);
    QStringList received;
    // Both outputs are set, a device and a callback, and each must receive the same text once. The
    // device gets it as UTF-8.
    run.delegate.setActiveHandleForSyncQueries(file);
    run.delegate.setAlivingProxyForSyncQueries([&](const QString &text) { received << text; });
    run.delegate.dbSynchronizerWillEnterDatabaseTransaction(&run.main, false);
    const QString use = "-- Use the target database\nuse `my sh``op`;\n\n";
    EXPECT_EQ(received, QStringList{use});
    EXPECT_EQ(file->data(), use.toUtf8());

    // This second run replaces the factory while the first is still alive. An Oracle target gets
    // no use statement, so its callback must stay silent.
    SyncRun oracle(kServerTypeOracle, 121020);
    QStringList none;
    oracle.delegate.setAlivingProxyForSyncQueries([&](const QString &text) { none << text; });
    oracle.delegate.dbSynchronizerWillEnterDatabaseTransaction(&oracle.main, false);
    EXPECT_TRUE(none.isEmpty());
}

// In these rows a two-way run changes the direction from 1 to 65, which is 1 + 64, and drops 4
// from the mode where 2 is also set: 7 becomes 3 and 6 becomes 2. Modes 4 and 5 lack the 2 and
// stay as they are.
TEST(DBSynchronizerDelegate, ModeAndDirectionOfNewSynchronizers)
{
    const struct
    {
        int32_t mode;
        bool both;
        int32_t expectedMode;
        int16_t expectedDirection;
    } cases[] = {
        {7, false, 7, 1}, {7, true, 3, 65}, {6, true, 2, 65}, {4, true, 4, 65},
        {2, true, 2, 65}, {5, true, 5, 65}, {3, false, 3, 1},
    };
    for (const auto &c : cases) {
        DBSynchronizerDelegate delegate;
        delegate.setSynchronizeMode(c.mode);
        delegate.setSynchronizeInBothDirection(c.both);
        EXPECT_EQ(delegate.mainSynchronizeMode(), c.expectedMode) << c.mode << " " << c.both;
        EXPECT_EQ(delegate.mainSynchronizeDirection(), c.expectedDirection) << c.mode << " " << c.both;
    }
    // A delegate nobody has configured: mode 7, rollback after an error, and no real
    // synchronization until that is asked for.
    DBSynchronizerDelegate delegate;
    EXPECT_EQ(delegate.mainSynchronizeMode(), 7);
    EXPECT_TRUE(delegate.sendsRollbackAfterError());
    EXPECT_FALSE(delegate.commitsOnError());
    EXPECT_FALSE(delegate.reallyDoSynchronization());
}

TEST(DBSynchronizer, ConnectionsPathsAndTheTransferConnectionOfATree)
{
    SyncRun run(kServerTypePostgreSQL, 90600);
    DBSynchronizer child;
    // The copy brings the main synchronizer's URLs along, so the appended path lands behind the
    // connection. Appending first would leave the child without the connection to look up.
    child.copyConfigOf(run.main);
    child.appendUrlsWithEntity(QVariant::fromValue(NonFlattenPath({"shop", "my \"orders"})));
    EXPECT_EQ(child.mainSynchronizer(), &run.main);
    // A child without connections of its own finds them through the main synchronizer.
    EXPECT_EQ(child.connectionFromUrl(child.url2()), run.connections[1]);
    EXPECT_EQ(child.connectionFromUrl(child.url1()), run.connections[0]);
    // Shares the first side's server but is a different connection object, so the lookup must go
    // by the connection and not by the server behind it.
    auto stranger = std::make_shared<ScriptedConnection>(run.sides[0], kServerTypeOracle);
    EXPECT_EQ(run.main.connectionFromUrl(QVariantList{ConnectionEntity(stranger)}), nullptr);
    EXPECT_EQ(child.entityPathFromUrl(child.url1()), R"("shop"."my ""orders")");
    // A last entity that is not a path, here 5, gives an empty text and no error. A text URL comes
    // back unchanged.
    EXPECT_EQ(child.entityPathFromUrl(QVariantList{ConnectionEntity(run.connections[0]), 5}), "");
    EXPECT_EQ(child.entityPathFromUrl(QStringLiteral("shop/orders/")), "shop/orders/");

    // Text URLs: the side whose URL the text begins with.
    DBSynchronizer texts;
    texts.setResourceHandleAtIndex(run.connections[0], 0);
    texts.setResourceHandleAtIndex(run.connections[1], 1);
    texts.setUrl1(QStringLiteral("shop/"));
    texts.setUrl2(QStringLiteral("store/"));
    // Appending to a text URL adds the closing slash, so "shop/" becomes "shop/orders/".
    // lastEntityOfUrl() skips that slash and answers "orders".
    texts.appendUrlsWithEntity(QStringLiteral("orders"));
    EXPECT_EQ(texts.url1(), QVariant("shop/orders/"));
    EXPECT_EQ(texts.connectionFromUrl(texts.url1()), run.connections[0]);
    EXPECT_EQ(texts.connectionFromUrl(texts.url2()), run.connections[1]);
    EXPECT_EQ(Synchronizer::lastEntityOfUrl(texts.url1()), QVariant("orders"));

    // The transfer connection lives on the main synchronizer.
    auto transfer = std::make_shared<ScriptedConnection>(run.transfer, kServerTypePostgreSQL);
    // Connected beforehand, because the check below that replacing it disconnects it would
    // otherwise prove nothing.
    transfer->connect();
    // Set through the child, yet found on both: children share the one transfer connection of
    // their main synchronizer.
    child.setDataTransferHandle(transfer);
    EXPECT_EQ(run.main.dataTransferHandle(), transfer);
    EXPECT_EQ(child.dataTransferHandle(), transfer);
    // While a transfer connection exists, the rollback goes there, once, even when a child asks
    // for it.
    child.sendRollbackSignals();
    EXPECT_EQ(run.transfer->statements(), QStringList{"ROLLBACK"});
    run.main.setDataTransferHandle(nullptr);
    EXPECT_FALSE(transfer->isConnected()); // replaced: disconnected
    // Without one, each connected side connection is rolled back.
    run.connections[1]->connect();
    run.main.sendRollbackSignals();
    EXPECT_FALSE(SyncRun::sent(run.sides[0]).contains("ROLLBACK")); // never connected
    EXPECT_TRUE(SyncRun::sent(run.sides[1]).contains("ROLLBACK"));
}

TEST(DBSynchronizer, ReplacedEntitiesAreFiledAsChanged)
{
    DBSynchronizerDelegate delegate;
    DBSynchronizer s;
    // The URLs are empty on purpose: the entity is filed from the argument alone, and the call
    // reports success.
    EXPECT_TRUE(delegate.synchronizerReplaceEntityFromUrlToUrl(&s, 7, {}, {}));
    EXPECT_EQ(s.changeInfo(), QVariantList{7});
    DBSynchronizerEx ex;
    ex.syncFields() << 1;
    EXPECT_EQ(ex.syncQueries(), QVariantList{1}); // rows stand in while there are no statements
    ex.syncQueryList() << "ALTER TABLE";
    EXPECT_EQ(ex.syncQueries(), QVariantList{"ALTER TABLE"});
    ex.insertInfo() << 1;
    ex.entitiesInUrl(1) << 2;
    // Clearing has to reach the lists kept per URL as well. The empty syncQueries() shows that
    // both the statements and the rows standing in for them are gone.
    ex.clear();
    EXPECT_TRUE(ex.insertInfo().isEmpty());
    EXPECT_TRUE(ex.entitiesInUrl(1).isEmpty());
    EXPECT_TRUE(ex.syncQueries().isEmpty());
}

} // namespace

namespace {

// A cut list looks just like a short one, so the outcome has to be checked before the values are
// used. The values read before the cut stay in the list: cut after 2 rows, it holds "a" and a
// null.
TEST(DBSynchronizerDelegate, ColumnArrayOfAResultTellsAWholeListFromACutOne)
{
    const struct
    {
        // -1 lets all three rows through; 0 breaks off before the first.
        int64_t cutAfterRows;
        qsizetype values;
        bool complete;
    } cases[] = {{-1, 3, true}, {0, 0, false}, {2, 2, false}};
    for (const auto &c : cases) {
        auto server = std::make_shared<ScriptedServer>();
        ScriptedReply rows;
        rows.columns = {"T.ID", "T.NAME"};
        rows.rows = {{QByteArray("1"), QByteArray("a")},
                     {QByteArray("2"), std::nullopt},
                     {QByteArray("3"), QByteArray("c")}};
        rows.cutAfterRows = c.cutAfterRows;
        server->script("SELECT ID, NAME FROM T", rows);
        ScriptedConnection connection(server, kServerTypeOracle);
        ASSERT_TRUE(connection.connect());
        RowReader reader = RowReader::ofQuery(connection, "SELECT ID, NAME FROM T");
        QVariantList names;
        // Columns count from 0, so 1 picks T.NAME. The second row's NULL keeps its place as a null
        // value, so positions in the list still match the rows.
        const RowsOutcome read = DBSynchronizerDelegate::columnArrayOfResultSet(reader, 1, &names);
        EXPECT_EQ(read.isComplete(), c.complete) << c.cutAfterRows;
        ASSERT_EQ(names.size(), c.values) << c.cutAfterRows;
        if (c.complete) {
            EXPECT_EQ(names.at(0).toString(), "a");
            EXPECT_TRUE(IsNullValue(names.at(1)));
            EXPECT_EQ(names.at(2).toString(), "c");
        } else {
            EXPECT_TRUE(read.isCut());
            EXPECT_TRUE(read.error().contains("ORA-03113")) << read.error().toStdString();
        }
    }
    // A statement that failed is a cut before the first value.
    RowReader failed(nullptr, QStringLiteral("ORA-00942: table or view does not exist"));
    QVariantList none;
    EXPECT_TRUE(DBSynchronizerDelegate::columnArrayOfResultSet(failed, 0, &none).isCut());
    EXPECT_TRUE(none.isEmpty());
}

TEST(DBSynchronizerDelegate, APauseHoldsTheReaderUntilItIsClearedOrAStopIsRequested)
{
    for (bool endsByStop : {false, true}) {
        DBSynchronizerDelegate delegate;
        // Set before the thread starts, so the reader is certain to meet the pause.
        delegate.setPause(true);
        std::atomic<bool> released{false};
        std::thread reader([&] {
            delegate.checkPause();
            released = true;
        });
        // Gives the reader time to run past checkPause() if it does not hold. A slow machine can
        // only hide such a fault here, not fail a correct delegate.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(released.load()) << endsByStop;
        if (endsByStop)
            delegate.requestStop();
        else
            delegate.setPause(false);
        // Returns only when checkPause() has let go; if neither ending woke the reader, the test
        // would hang at this point.
        reader.join();
        EXPECT_TRUE(released.load()) << endsByStop;
    }
}

} // namespace
