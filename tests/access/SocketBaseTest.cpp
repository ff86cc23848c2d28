/*
 * Checks the state a database socket keeps in its base class and when that state may change:
 * encoding, notice receiver, address, latest result and lock. ScriptedSocket sends its statements
 * to a ScriptedServer, which records them and plays back prepared replies, so a test can compare
 * the exact SQL that was sent. The last tests cover copies of the address and the short tag that
 * fingerprint makes from a pointer.
 */
#include "access/BasicResultInfo.h"
#include "access/DBSocketBase.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLEscapeMethods.h"
#include "support/access/ScriptedSocket.h"

#include <gtest/gtest.h>

using korvane::test::ScriptedServer;
using korvane::test::ScriptedSocket;

namespace {

// A socket class that only has the base: it does not implement DBSocket.
class BareSocket : public DBSocketBase
{
};

// Drops the notices, because the test just asks whether a receiver is registered.
class Receiver : public DBNoticeReceiver
{
public:
    void postNotice(const QString &, const QString &) override {}
};

// The strings passed as QString() are null and not merely empty. The copy test relies on this when
// it expects the socket file to be null still.
DBSocketAddress sampleAddress()
{
    return DBSocketAddress("Sales", "db.example", "1521", QString(), 0, "ORCL", "SERVICE_NAME", 1, false,
                           "HR", 0, QString(), "scott", "tiger", QString(), QByteArray(), false, QString());
}

} // namespace

TEST(DBSocketBase, RefusesEncodingAndReceiverWhileConnected)
{
    ScriptedSocket socket(std::make_shared<ScriptedServer>());
    Receiver receiver;
    EXPECT_TRUE(socket.setClientEncoding(5));
    EXPECT_FALSE(socket.shouldHandleNoticeMessages());
    socket.setConnected(true);
    // While connected, a change is refused by returning false and the old value stays: the
    // encoding is still 5 afterwards, and the refused receiver is not registered.
    EXPECT_FALSE(socket.setClientEncoding(4));
    EXPECT_FALSE(socket.setNoticeReceiver(&receiver));
    EXPECT_EQ(socket.interfaceEncoding(), 5u);
    EXPECT_FALSE(socket.shouldHandleNoticeMessages());
    // The interpretive encoding is taken whatever the state.
    socket.setInterpretiveEncoding(10);
    EXPECT_EQ(socket.interfaceEncoding(), 10u);
    // Disconnecting lifts the refusal, so the same receiver is now accepted.
    socket.setConnected(false);
    EXPECT_TRUE(socket.setNoticeReceiver(&receiver));
    EXPECT_TRUE(socket.shouldHandleNoticeMessages());
}

TEST(DBSocketBase, RunQueryStrNeedsTheSocketInterface)
{
    BareSocket bare;
    // Running a statement needs the DBSocket interface. Without it the answer is -1, where a
    // statement that ran gives 0, and switchDB fails as well.
    EXPECT_EQ(bare.runQueryStr("select 1 from dual"), -1);
    EXPECT_FALSE(bare.switchDB("HR"));

    auto server = std::make_shared<ScriptedServer>();
    ScriptedSocket socket(server);
    socket.connect();
    // The accented letter shows that the text reaches the server unchanged by the encoding steps
    // on the way.
    EXPECT_EQ(socket.runQueryStr(QString::fromUtf8("select 'é' from dual")), 0);
    EXPECT_EQ(server->statements(), QStringList{QString::fromUtf8("select 'é' from dual")});
}

TEST(DBSocketBase, SwitchDBRunsTheEscapeObjectsStatement)
{
    auto server = std::make_shared<ScriptedServer>();
    ScriptedSocket socket(server);
    // Used just to supply the escape methods for server type 3. They build the switch statement
    // and decide how the name is quoted, so they are set before the first switch.
    SQLConnectionBase context;
    context.setServerType(3);
    socket.setSQLEscapeMethods(context.sharedSqlEscapeMethods());
    DBSocketAddress address = sampleAddress();
    socket.setDestinationAddress(&address);
    socket.connect();

    EXPECT_TRUE(socket.switchSqlSchema("Sales Data"));
    EXPECT_EQ(server->statements().last(), "ALTER SESSION SET CURRENT_SCHEMA = \"Sales Data\"");
    // A successful switch also updates the address the socket holds, so that it names the schema
    // now in use.
    EXPECT_EQ(socket.destinationAddress()->db(), "Sales Data");
    // The empty name has no statement: switching fails and the address keeps its database.
    EXPECT_FALSE(socket.switchDB(""));
    EXPECT_EQ(socket.destinationAddress()->db(), "Sales Data");

    korvane::test::ScriptedReply denied;
    denied.errorNo = 1435;
    denied.errorMessage = "ORA-01435: user does not exist";
    // The script is found by the statement's text, so this has to match the generated SQL to the
    // letter, quotes included.
    server->script("ALTER SESSION SET CURRENT_SCHEMA = \"NOBODY\"", denied);
    EXPECT_FALSE(socket.switchDB("NOBODY"));
}

TEST(DBSocketBase, LatestResultInfoIsASnapshot)
{
    auto server = std::make_shared<ScriptedServer>();
    korvane::test::ScriptedReply update;
    update.affectedRows = 7;
    server->script("update t set a = 1", update);
    ScriptedSocket socket(server);
    socket.connect();
    socket.runQueryStr("update t set a = 1");
    // The info is held across the next statement. It must keep its 7 rows while latestResultInfo
    // moves on to a new object that reports 0.
    const std::shared_ptr<BasicResultInfo> first = socket.latestResultInfo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getAffectedRows(), 7u);
    socket.runQueryStr("select nothing");
    EXPECT_EQ(first->getAffectedRows(), 7u);
    EXPECT_EQ(socket.latestResultInfo()->getAffectedRows(), 0u);

    // Built from no socket, the info answers with neutral values: no bad state, 0 rows and a null
    // message.
    const BasicResultInfo none(nullptr);
    EXPECT_FALSE(none.hasABadState());
    EXPECT_EQ(none.getAffectedRows(), 0u);
    EXPECT_TRUE(none.getErrorMessage().isNull());
}

TEST(DBSocketAddress, CopiesAreIndependent)
{
    const DBSocketAddress source = sampleAddress();
    EXPECT_EQ(source.cloudLogin(), "scott");
    // Changes to the copy must not reach the source. The password and host set below are therefore
    // compared with the source's old values.
    std::shared_ptr<DBSocketAddress> copy = source.copyAsSocketAddress();
    EXPECT_EQ(copy->serviceName(), "ORCL");
    EXPECT_EQ(copy->authRole(), 1);
    EXPECT_TRUE(copy->socketFile().isNull());
    copy->setPassword("changed");
    copy->setHost("127.0.0.1");
    EXPECT_EQ(source.password(), "tiger");
    EXPECT_EQ(source.host(), "db.example");

    // A socket keeps its own copy of the address it is given.
    ScriptedSocket socket(std::make_shared<ScriptedServer>());
    socket.setDestinationAddress(copy.get());
    copy->setLogin("other");
    EXPECT_EQ(socket.destinationAddress()->login(), "scott");
}

TEST(DBSocketBase, LockIsNotRecursiveAndTryLockAnswersAtOnce)
{
    ScriptedSocket socket(std::make_shared<ScriptedServer>());
    socket.lockSocket();
    // The thread that holds the lock is refused too. Code that has locked the socket must
    // therefore not call anything that locks it again.
    EXPECT_FALSE(socket.tryLockSocket());
    socket.unlockSocket();
    EXPECT_TRUE(socket.tryLockSocket());
    socket.unlockSocket();
}

TEST(Fingerprint, DerivedFromTheAddress)
{
    struct Case
    {
        uintptr_t address;
        const char *tag;
    };
    // v = low half xor high half, written as 8 bit pairs (* / - _), then 'a' + ((a>>4) + (a>>12)) % 16.
    const Case cases[] = {
        {0x00000000u, "********a"},
        {0x0000001bu, "*****/-_b"},
        {0x12345678u, "/*/*/*_*m"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fingerprint(reinterpret_cast<const void *>(c.address)), QString(c.tag)) << c.address;
}
