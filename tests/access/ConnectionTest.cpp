/*
 * Checks how a connection opens, stays alive, runs statements and reports lost transactions,
 * against a scripted server instead of a real one. A test sets the server's delays, failures and
 * replies, lets a connection work on it, and then compares the connection's state with what the
 * server counted. Many tests change the server between two calls, for example ending the session
 * so that the next call finds the link dead. Window and keep-alive timer depend on a running event
 * loop, so waits either run events up to a deadline or leave them to a worker thread. Reading an
 * error can clear it, so the order of the assertions matters.
 */
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "platform/Localized.h"
#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"
#include "support/access/ScriptedSocket.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace korvane::test;

namespace {

QDialog *visibleConnectingWindow()
{
    // The window is found by its object name among the top-level widgets, so a test needs no
    // pointer to it. A hidden one counts as absent.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "ConnectionExecWindow" && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Watches for the connecting window while a connect runs; presses Stop when asked.
struct WindowWatch
{
    // The callback keeps a pointer to this object, so a watch must stay where it was built. The
    // timer is a member, so the callbacks end with the watch.
    explicit WindowWatch(bool pressStop)
    {
        // The watch polls, so a sighting can come some 20 ms after the window really appeared. It
        // also needs the connect under test to process events while it waits.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, pressStop] {
            QDialog *window = visibleConnectingWindow();
            if (window == nullptr)
                return;
            // Time and title are taken at the first sighting; later ticks must not overwrite them.
            if (!seen) {
                seen = true;
                shownAfterMs = clock.elapsed();
                title = window->windowTitle();
            }
            // Looked up on each tick, so the click is repeated until the window is gone. A tick
            // that finds no button yet does no harm.
            auto *stop = window->findChild<QPushButton *>("stop");
            if (pressStop && stop != nullptr)
                stop->click();
        });
        // Times count from construction, so a watch has to be built directly before the connect it
        // measures.
        clock.start();
        timer.start();
    }
    QTimer timer;
    QElapsedTimer clock;
    bool seen = false;
    // Stays -1 when no window was seen, which can't be mistaken for a time.
    qint64 shownAfterMs = -1;
    QString title;
};

ScriptedReply failing(int32_t number, const QString &message)
{
    ScriptedReply r;
    r.errorNo = number;
    r.errorMessage = message;
    return r;
}

} // namespace

TEST(SocketConnectHandler, OutcomesAndTheDelayedWindow)
{
    struct Case
    {
        const char *name;
        int delayMs;
        bool fails;
        bool pressStop;
        // The expected answer of the connect call: 0 connected, 1 failed, 2 stopped by the user.
        int outcome;
        bool windowShown;
    };
    // The delays lie well to either side of the wait before the window appears: 50 ms ends before
    // it, 900 ms after it. Success and failure are each tried on both sides.
    const Case cases[] = {
        {"fast connect shows nothing", 50, false, false, 0, false},
        {"fast failure shows nothing", 50, true, false, 1, false},
        {"slow connect shows the window", 900, false, false, 0, true},
        {"slow failure", 900, true, false, 1, true},
        // The driver takes a minute: only Stop lets the connect end before it.
        {"stop", 60000, false, true, 2, true},
    };
    for (const Case &c : cases) {
        auto server = std::make_shared<ScriptedServer>();
        server->connectDelayMs = c.delayMs;
        server->connectFails = c.fails;
        SQLConnectionBase context;
        // The server type picks the window's title; 3 gives the Oracle text expected below.
        context.setServerType(3);
        auto socket = std::make_shared<ScriptedSocket>(server);
        WindowWatch watch(c.pressStop);
        EXPECT_EQ(SocketConnectHandler::ConnectWithSocketAndContext(socket, &context), c.outcome) << c.name;
        EXPECT_EQ(watch.seen, c.windowShown) << c.name;
        if (c.windowShown) {
            // Only a lower bound is checked: the window must not flash up early, while a busy
            // machine may show it late. The bound leaves room for timer inaccuracy.
            EXPECT_GE(watch.shownAfterMs, 450) << c.name;
            EXPECT_EQ(watch.title, Localized("connectingtooracleserver") + "...") << c.name;
        }
        if (c.pressStop) {
            EXPECT_EQ(server->connects.load(), 0) << "Stop answers before the driver returns";
        }
        // The window must be gone by the time the call returns, whichever way the connect ended.
        EXPECT_EQ(visibleConnectingWindow(), nullptr) << c.name;
    }
}

TEST(SQLConnectionBase, StopLeavesNoSocketAndReportsUserCanceled)
{
    auto server = std::make_shared<ScriptedServer>();
    // Long enough for the window to appear and be clicked while the driver is still busy, and
    // short enough for the wait further down to see the driver return.
    server->connectDelayMs = 1500;
    ScriptedConnection connection(server);
    WindowWatch watch(true);
    EXPECT_FALSE(connection.connect(false));
    EXPECT_TRUE(connection.isCanceled());
    // The connection gives up its socket at once, although the connect thread is still using it.
    // Queries from here on find no socket and answer null.
    EXPECT_EQ(connection.socket(), nullptr);
    EXPECT_TRUE(connection.isStateClosed());
    EXPECT_EQ(connection.getLastErrorMessage(), Localized("usercanceled"));
    EXPECT_EQ(connection.queryString("select 1 from dual"), nullptr);
    // The connect thread closes its socket itself once the driver returns.
    EXPECT_TRUE(RunEventsUntil([&] { return server->closes.load() == 1; }, 5000));

    // The next connect clears the cancel.
    server->connectDelayMs = 0;
    // The same connection object can be used again after a Stop: the cancel is no lasting state.
    EXPECT_TRUE(connection.connect(false));
    EXPECT_FALSE(connection.isCanceled());
}

TEST(SQLConnectionBase, ConnectReadsVersionAndPingsWhileConnected)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection connection(server);
    EXPECT_EQ(connection.getLastErrorMessage(), Localized("noconninit"));
    ASSERT_TRUE(connection.connect());
    EXPECT_EQ(connection.version, 121020);
    // The scripted sessions have different ids, so 41 here and 42 further down show that a second
    // session was opened, not just a second socket object.
    EXPECT_EQ(connection.lookupBackendPid().toUInt(), 41u);
    EXPECT_FALSE(connection.hasKeepAliveTimer()); // timeout 0: never a timer

    // Connected and the ping answers: the link stays.
    EXPECT_TRUE(connection.connect());
    // Connecting while connected costs one ping and no new socket.
    EXPECT_EQ(connection.socketsMade.load(), 1);
    EXPECT_EQ(server->pings.load(), 1);

    // The ping fails: the socket is rebuilt from the address.
    server->sessionAlive = false;
    EXPECT_TRUE(connection.connect());
    EXPECT_EQ(connection.socketsMade.load(), 2);
    EXPECT_EQ(connection.lookupBackendPid().toUInt(), 42u);

    connection.disconnect();
    EXPECT_TRUE(connection.isStateClosed());
    EXPECT_EQ(connection.socket(), nullptr);
}

TEST(SQLConnectionBase, FailedConnectKeepsTheSocketForItsMessage)
{
    auto server = std::make_shared<ScriptedServer>();
    server->connectFails = true;
    ScriptedConnection connection(server);
    EXPECT_FALSE(connection.connect());
    EXPECT_FALSE(connection.isConnected());
    EXPECT_FALSE(connection.isConnecting());
    // The text comes from the driver, through the socket that a failed connect leaves in place.
    // After a Stop there is no socket, and the message is the localized one instead.
    EXPECT_EQ(connection.getLastErrorMessage(), "ORA-12541: TNS:no listener");
}

TEST(SQLConnectionBase, MySQLMarkedConnectedDoesNotContactTheServer)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection connection(server, 1);
    ASSERT_TRUE(connection.connect());
    // The session is dead now, yet the next connect still answers true. For this server type that
    // answer only means the connection is marked as connected, not that the link works.
    server->sessionAlive = false;
    EXPECT_TRUE(connection.connect());
    EXPECT_EQ(server->pings.load(), 0);
    EXPECT_EQ(connection.socketsMade.load(), 1);
}

TEST(SQLConnectionBase, ExpiredPasswordReplacedByTheDriverIsKept)
{
    auto server = std::make_shared<ScriptedServer>();
    server->replacedPassword = "new-secret";
    ScriptedConnection connection(server);
    connection.address()->setPassword("expired");
    ASSERT_TRUE(connection.connect());
    // The address must take over the new password because later sockets are built from it; with
    // the old one the next reconnect would use the expired password.
    EXPECT_EQ(connection.address()->password(), "new-secret");
}

TEST(KeepAlive, TimerRulesPerServerTypeAndSettings)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection oracle(server);
    // A negative timeout is stored as 0, the value that means no timer.
    oracle.setTimeoutValue(-5);
    EXPECT_EQ(oracle.timeoutValue(), 0);
    oracle.setTimeoutValue(60);
    ASSERT_TRUE(oracle.connect());
    EXPECT_TRUE(oracle.hasKeepAliveTimer());
    // Suspending removes the timer and does not merely silence it; resuming makes one again as
    // long as the connection is open.
    oracle.setSuspendPing(true);
    EXPECT_FALSE(oracle.hasKeepAliveTimer());
    oracle.setSuspendPing(false);
    EXPECT_TRUE(oracle.hasKeepAliveTimer());
    // Statements replace the timer, so it stays after them.
    oracle.queryString("select 1 from dual");
    EXPECT_TRUE(oracle.hasKeepAliveTimer());
    oracle.disconnect();
    EXPECT_FALSE(oracle.hasKeepAliveTimer());
    // Resuming must not create a timer on a closed connection, which would have nothing to ping.
    oracle.setSuspendPing(false);
    EXPECT_FALSE(oracle.hasKeepAliveTimer()); // not connected

    // Server type 5 gets no timer even with a timeout set, so its links are not kept alive this
    // way.
    ScriptedConnection mssql(server, 5);
    mssql.setTimeoutValue(60);
    ASSERT_TRUE(mssql.connect());
    EXPECT_FALSE(mssql.hasKeepAliveTimer());
}

TEST(KeepAlive, PingsOnTheTimerAndReconnectsSilently)
{
    // The main thread's timer: its pings and reconnects go to the connection's worker.
    GuiThreadWatched watched;
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection connection(server);
    connection.setTimeoutValue(1);
    ASSERT_TRUE(connection.connect());
    // Two pings, not one, show that the timer repeats. The one-second timeout leaves ample room
    // within the five-second deadline.
    EXPECT_TRUE(RunEventsUntil([&] { return server->pings.load() >= 2; }, 5000));
    EXPECT_EQ(connection.socketsMade.load(), 1);

    // The session dies: the next tick reconnects and the timer goes on.
    server->sessionAlive = false;
    // Waits for both conditions, since the new socket is counted before the reconnect is complete
    // and the timer is back.
    EXPECT_TRUE(RunEventsUntil(
        [&] { return connection.socketsMade.load() == 2 && connection.hasKeepAliveTimer(); }, 5000));
    EXPECT_TRUE(connection.isConnected());
    // Counted from here, so pings sent before the reconnect can't satisfy the wait below.
    const int pingsBefore = server->pings.load();
    EXPECT_TRUE(RunEventsUntil([&] { return server->pings.load() > pingsBefore; }, 5000))
        << "the timer made again after the reconnect pings";

    // The server is gone for good: the failed reconnect leaves the connection closed and without timer.
    server->sessionAlive = false;
    server->connectFails = true;
    EXPECT_TRUE(
        RunEventsUntil([&] { return !connection.isConnected() && !connection.hasKeepAliveTimer(); }, 5000));
    EXPECT_FALSE(connection.hasKeepAliveTimer());
}

// A statement the connection's worker runs keeps the main thread's timer: it pings on afterwards.
TEST(KeepAlive, AStatementOnAnotherThreadKeepsTheMainThreadsTimer)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection connection(server);
    connection.setTimeoutValue(1);
    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(connection.hasKeepAliveTimer());
    // The helper thread runs no event loop and ends at once, so a timer made on it could not fire.
    // Joining immediately also keeps the main thread from handling events meanwhile.
    std::thread([&] { connection.queryString("select 1 from dual"); }).join();
    EXPECT_TRUE(connection.hasKeepAliveTimer());
    // That a timer exists is not enough, because one that belongs to the finished thread would
    // exist too. A further ping proves that it still ticks.
    const int pingsBefore = server->pings.load();
    EXPECT_TRUE(RunEventsUntil([&] { return server->pings.load() > pingsBefore; }, 5000))
        << "the timer pings after the other thread's statement";
}

TEST(KeepAlive, TimerBelongsToTheThreadThatConnected)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection connection(server);
    connection.setTimeoutValue(1);
    QThread worker;
    QObject onWorker;
    // Moving the object makes the calls invoked through it run on the worker, so the connect and
    // its timer belong to that thread.
    onWorker.moveToThread(&worker);
    worker.start();
    std::atomic<bool> connected{false};
    // Blocks until the worker has finished the connect; a plain queued call would let the check
    // below run too early.
    QMetaObject::invokeMethod(
        &onWorker, [&] { connected = connection.connect(); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(connected.load());
    // The main thread does not run the worker's loop; the worker pings on its own.
    // At most a minute, counted in naps: the main thread runs no events meanwhile.
    for (int nap = 0; nap < 3000 && server->pings.load() == 0; ++nap)
        QThread::msleep(20);
    EXPECT_GE(server->pings.load(), 1) << "a ping of the worker";
    // The disconnect also goes through the worker, because a Qt timer has to be stopped in the
    // thread it lives in.
    QMetaObject::invokeMethod(
        &onWorker, [&] { connection.disconnect(); }, Qt::BlockingQueuedConnection);
    // The loop is ended and waited for before the thread object goes out of scope; destroying a
    // QThread that is still running aborts the program.
    worker.quit();
    worker.wait();
}

TEST(Statements, DroppedSessionIsReconnectedBeforeTheNextStatement)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedReply last;
    last.dropsSession = true;
    server->script("shutdown immediate", last);
    ScriptedReply rows;
    rows.columns = {"X"};
    rows.rows = {{QByteArray("1")}};
    server->script("select 1 x from dual", rows);
    ScriptedConnection connection(server);
    ASSERT_TRUE(connection.connect());
    // False means no error. The statement succeeds and takes the session with it, so the loss is
    // left for the next statement to find.
    EXPECT_FALSE(connection.queryStringGrabsResult("shutdown immediate", nullptr));
    std::unique_ptr<SQLResult> result = connection.queryString("select 1 x from dual");
    // Two sockets: the query reconnected first and then returned its row, without the caller
    // noticing.
    EXPECT_EQ(connection.socketsMade.load(), 2);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fetchRowAsArray().toList(), QVariantList{"1"});
}

TEST(Statements, OnlyTheFirstErrorIsRecordedUntilRead)
{
    auto server = std::make_shared<ScriptedServer>();
    server->script("select * from missing", failing(942, "ORA-00942: table or view does not exist"));
    server->script("select bad from dual", failing(904, "ORA-00904: \"BAD\": invalid identifier"));
    ScriptedConnection connection(server);
    ASSERT_TRUE(connection.connect());
    EXPECT_EQ(connection.getLastAffectedRows(), 0u);

    // The return value says whether an error is on record, so true means failure here.
    EXPECT_TRUE(connection.queryStringGrabsResult("select * from missing", nullptr));
    EXPECT_TRUE(connection.queryStringGrabsResult("select bad from dual", nullptr));
    // Reading the recorded query and message this way does not count as reading the error: the
    // commit that follows still reports it.
    EXPECT_EQ(connection.getOldErroneousQuery(), "select * from missing");
    EXPECT_EQ(connection.getOldErrorMessage(), "ORA-00942: table or view does not exist");
    // A good statement before anybody read the error still reports the old one.
    EXPECT_TRUE(connection.queryStringGrabsResult("commit", nullptr));
    server->script("select bad2 from dual", failing(904, "ORA-00904: \"BAD2\": invalid identifier"));
    EXPECT_TRUE(connection.queryStringGrabsResult("select bad2 from dual", nullptr));
    // The message is the driver's latest, not the recorded first one.
    EXPECT_EQ(connection.getLastErrorMessage(), "ORA-00904: \"BAD2\": invalid identifier");
    EXPECT_EQ(connection.getLastErrorNumber(), 904);
    // Read once: the next statement starts clean.
    EXPECT_FALSE(connection.queryStringGrabsResult("commit", nullptr));
    // The record is null after the clean start, not just an empty text.
    EXPECT_TRUE(connection.getOldErroneousQuery().isNull());
    EXPECT_EQ(connection.getLastErrorMessage(), "");

    EXPECT_TRUE(connection.queryStringGrabsResult("select * from missing", nullptr));
    // With false the record is left alone, as the next line shows.
    EXPECT_TRUE(connection.isContainsErrorIgnoringOldOne(false));
    EXPECT_EQ(connection.getOldErroneousQuery(), "select * from missing");
    // Ignoring the old one clears it; the socket's own state (the last statement failed) decides.
    EXPECT_TRUE(connection.isContainsErrorIgnoringOldOne(true));
    EXPECT_TRUE(connection.getOldErroneousQuery().isNull());
    EXPECT_FALSE(connection.queryStringGrabsResult("commit", nullptr));
    // False needs both: no recorded error and a last statement that succeeded.
    EXPECT_FALSE(connection.isContainsErrorIgnoringOldOne(true));
}

TEST(Statements, BytesAndResultlessStatements)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedReply update;
    update.affectedRows = 3;
    server->script(QString::fromUtf8("update t set n = 'é'"), update);
    ScriptedConnection connection(server);
    ASSERT_TRUE(connection.connect());
    // The length is counted in bytes. This text has 20 characters but 21 bytes in UTF-8, so
    // passing the character count would cut off the closing quote.
    const QByteArray bytes = QString::fromUtf8("update t set n = 'é'").toUtf8();
    // Null is the normal answer for a statement without result columns, not a sign of failure; the
    // affected rows tell that it ran.
    EXPECT_EQ(connection.queryCStringLength(bytes.constData(), static_cast<uint32_t>(bytes.size())), nullptr);
    EXPECT_EQ(connection.getLastAffectedRows(), 3u);
    EXPECT_EQ(server->statements().last(), QString::fromUtf8("update t set n = 'é'"));

    // No socket: nothing runs, nothing is recorded.
    ScriptedConnection closed(server);
    EXPECT_FALSE(closed.queryStringGrabsResult("select 1 from dual", nullptr));
    // The one statement is the update from the first connection. The false above therefore means
    // that no error was recorded, not that the query ran.
    EXPECT_EQ(server->statements().size(), 1);
}

TEST(Statements, ServerTypeSpecificOperationsStayQuietElsewhere)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection oracle(server);
    ASSERT_TRUE(oracle.connect());
    // Filled with distinct values, so any write to the list would show.
    QList<double> counters{1, 2, 3};
    oracle.prepareStatusArray_part1(counters);
    EXPECT_EQ(counters, (QList<double>{1, 2, 3}));
    EXPECT_TRUE(oracle.getStatus().isEmpty());
    EXPECT_TRUE(server->statements().isEmpty());
    oracle.enableDBMSOutput();
    EXPECT_EQ(server->statements(), QStringList{"CALL DBMS_OUTPUT.ENABLE()"});

    // Shares the server with the Oracle connection, so an unchanged statement count proves that
    // this one sent nothing.
    ScriptedConnection mysql(server, 1);
    ASSERT_TRUE(mysql.connect());
    EXPECT_EQ(mysql.getDBMSOutput(), "");
    mysql.enableDBMSOutput();
    EXPECT_EQ(server->statements().size(), 1);
}

TEST(Statements, MySQLStatusCountersMeasureTheStatementsBetween)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedReply status;
    status.columns = {"Variable_name", "Value"};
    status.rows = {{QByteArray("Questions"), QByteArray("10")},
                   {QByteArray("Bytes_sent"), QByteArray("100")}};
    server->script("SHOW STATUS", status);
    ScriptedConnection mysql(server, 1);
    ASSERT_TRUE(mysql.connect());
    QList<double> counters;
    mysql.prepareStatusArray_part1(counters);
    // The list grows from empty to its full 44 slots although the reply has just two variables;
    // each variable has a fixed slot.
    ASSERT_EQ(counters.size(), 44);
    EXPECT_EQ(counters[33], 10.0); // Questions: 2 x 10 - 10
    status.rows = {{QByteArray("Questions"), QByteArray("25")},
                   {QByteArray("Bytes_sent"), QByteArray("160")}};
    server->script("SHOW STATUS", status);
    mysql.prepareStatusArray_part2(counters);
    // Part 2 turns the stored values into differences: 25 - 10 = 15 questions, and 160 - 100 = 60
    // bytes sent in slot 1. A variable missing from the replies stays 0.
    EXPECT_EQ(counters[33], 15.0);
    EXPECT_EQ(counters[1], 60.0);
    EXPECT_EQ(counters[0], 0.0);
}

// Without automatic commit a reconnect ends the open transaction: the statement that finds the link
// dead is refused with the loss (a COMMIT in the new session would report success over nothing),
// once, while a session without changes reconnects silently as before.
TEST(Transactions, AReconnectOverChangesNotCommittedRefusesTheNextStatementOnce)
{
    struct Case
    {
        const char *name;
        QStringList before;
        bool lost;
    };
    // Oracle commits before and after DDL, so the create table leaves nothing to lose. Rolling
    // back to a savepoint does not end the transaction, so that case still counts as a loss.
    const Case cases[] = {
        {"an update", {"update t set x = 1"}, true},
        {"a PL/SQL block", {"begin p; end;"}, true},
        {"a query only", {"select 1 x from dual"}, false},
        {"committed", {"update t set x = 1", "COMMIT"}, false},
        {"rolled back", {"delete from t", "ROLLBACK"}, false},
        {"ended by DDL", {"insert into t values (1)", "create table u (x number)"}, false},
        {"back to a savepoint", {"update t set x = 1", "savepoint a", "rollback to savepoint a"}, true},
        {"a comment first", {"/* c */ -- d\n update t set x = 1"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto server = std::make_shared<ScriptedServer>();
        ScriptedConnection connection(server);
        // Set before connecting, so every statement of the case runs in a transaction that stays
        // open.
        connection.setAutoCommit(false);
        ASSERT_TRUE(connection.connect());
        for (const QString &statement : c.before) {
            connection.queryString(statement);
            // Reading the message also clears any recorded error, so what is checked after the
            // COMMIT can't come from these statements.
            ASSERT_EQ(connection.getLastErrorMessage(), "") << statement.toStdString();
        }
        // The connection is not told about this; it finds out when the next statement needs the
        // link.
        server->sessionAlive = false;
        connection.queryString("COMMIT");
        const QString error = connection.getLastErrorMessage();
        EXPECT_EQ(connection.socketsMade.load(), 2) << "the link was opened again";
        EXPECT_EQ(connection.transactionLosses(), c.lost ? 1u : 0u);
        // The test for a non-empty text is needed because without a loss both messages may be
        // empty and would compare equal.
        EXPECT_EQ(!error.isEmpty() && error == connection.lastTransactionLossMessage(), c.lost)
            << error.toStdString();
        // For "an update" the count is 0, as the COMMIT was refused. For "a query only" it is 1,
        // and for "committed" 2: its own and the one sent after the reconnect.
        EXPECT_EQ(server->statements().count("COMMIT"), c.before.count("COMMIT") + (c.lost ? 0 : 1))
            << "a refused COMMIT never reaches the new session";
        connection.queryString("select 1 x from dual");
        EXPECT_EQ(connection.getLastErrorMessage(), "") << "the loss is told once";
    }
}

TEST(Transactions, AStatementThatLosesTheLinkCarriesTheLossAndTheNextRuns)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedReply cut = failing(3113, "ORA-03113: end-of-file on communication channel");
    // Here the link breaks during the statement, not before it, so the statement itself fails and
    // there is a driver error to report together with the loss.
    cut.dropsSession = true;
    server->script("update t set x = 2", cut);
    ScriptedConnection connection(server);
    connection.setAutoCommit(false);
    ASSERT_TRUE(connection.connect());
    connection.queryString("update t set x = 1");
    connection.queryString("update t set x = 2");
    const QString error = connection.getLastErrorMessage();
    EXPECT_TRUE(error.contains("ORA-03113")) << error.toStdString();
    // One message carries both: the driver's error is part of the loss text, so the user sees the
    // cause as well as the consequence.
    EXPECT_EQ(error, connection.lastTransactionLossMessage());
    EXPECT_EQ(connection.transactionLosses(), 1u);
    connection.queryString("update t set x = 3");
    // The loss was already told with the failed statement, so this one is not refused; it
    // reconnects and runs.
    EXPECT_EQ(connection.getLastErrorMessage(), "");
    EXPECT_EQ(connection.socketsMade.load(), 2);
    // The transaction open now is a new one, started by the third update in the second session.
    EXPECT_TRUE(connection.isTransactionOpen());
}

TEST(Transactions, TheKeepAliveReconnectLeavesTheLossForTheNextStatement)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection connection(server);
    connection.setAutoCommit(false);
    connection.setTimeoutValue(1);
    ASSERT_TRUE(connection.connect());
    connection.queryString("update t set x = 1");
    server->sessionAlive = false;
    EXPECT_TRUE(RunEventsUntil([&] { return connection.socketsMade.load() == 2; }, 5000));
    // The loss is counted when the timer reconnects, before any statement has asked. The new link
    // looks healthy, so without this the COMMIT would succeed over nothing.
    EXPECT_EQ(connection.transactionLosses(), 1u);
    connection.queryString("COMMIT");
    EXPECT_EQ(connection.getLastErrorMessage(), connection.lastTransactionLossMessage());
    // Needed beside the comparison above, which two empty messages would also pass.
    EXPECT_FALSE(connection.getLastErrorMessage().isEmpty());
    EXPECT_EQ(server->statements().count("COMMIT"), 0);
}

TEST(Transactions, TheServerOutputCallsOpenNone)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedConnection connection(server);
    connection.setAutoCommit(false);
    ASSERT_TRUE(connection.connect());
    connection.enableDBMSOutput();
    connection.disableDBMSOutput();
    // Switching the server output on or off sends statements but changes no data. If they counted
    // as changes, a later reconnect would refuse a statement for no reason.
    EXPECT_FALSE(connection.isTransactionOpen());
    server->sessionAlive = false;
    connection.queryString("select 1 x from dual");
    EXPECT_EQ(connection.getLastErrorMessage(), "");
    EXPECT_EQ(connection.transactionLosses(), 0u);
}
