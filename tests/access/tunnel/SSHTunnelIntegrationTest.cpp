/*
 * Opens SSH tunnels to an sshd shared by the suite and sends data through their local entry ports,
 * to check forwarding, tunnel sharing, prompts, cancelling and error messages.
 * TunnelProxy::iHateNewSSH picks the path: true runs an ssh child held in an SSHTunnel, false goes
 * through the SSH library, which must be started first. A test typically makes a proxy, acquires
 * it, reads its entry host and port or its error, and releases it. Questions to the user arrive at
 * the hooks in tunnelServices(), which the fixture answers and counts in Prompts. Flag, hooks and
 * ssh program are process-wide, so the hooks are reset around a test and each body sets the flag
 * before it makes a proxy.
 */
#include "support/ClosedPort.h"
#include "support/RunEventsUntil.h"
#include "support/SshdFixture.h"

#include "access/tunnel/SSHTunnel.h"
#include "access/tunnel/SSHTunnelPrompt.h"
#include "access/tunnel/TunnelProxy.h"
#include "access/tunnel/TunnelServices.h"

#include "platform/MainThread.h"

#include <QDir>
#ifdef STANDIN_DEMO_SQL
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "standins/StandinServerProcess.h"
#include "standins/wire/Wire.h"
#include "support/TestHome.h"
#endif
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Counts and answers the prompts the tunnels put to the user.
struct Prompts
{
    int passwordAsks = 0;
    QString lastTitle;
    // No value stands for Cancel; it is also the default, so a test that expects no question would
    // see an unwanted one end in a cancelled open.
    std::optional<QString> passwordAnswer;
    int hostKeyAsks = 0;
    QString lastHostKeyMessage;
    bool hostKeyAnswer = true;
    // Runs inside the password hook, after the ask is counted and before the answer is read. A
    // test uses it to act while an open is still waiting for its passphrase.
    std::function<void()> duringPassword;
};

// One sshd serves the whole suite, while the prompts, the connection and the server settings are
// new for each test. Files written along the way, such as the known-hosts lists, outlive a test,
// so tests that depend on an unknown host key remove the list first or count on nothing having
// accepted the key yet.
class TunnelWithSshd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sshd = new SshdFixture; }
    static void TearDownTestSuite()
    {
        // Tunnels go first, then the library, then the sshd they are connected to; deleting the
        // server earlier would cut connections still in use.
        SSHTunnel::CleanUpAllTunnels();
        TunnelLibraryShutDown();
        delete sshd;
        sshd = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so an sshd that did
        // not start is reported once with its own error and not as a series of tunnel failures.
        ASSERT_TRUE(sshd->started()) << sshd->error().toStdString();
        // Defaults come back first, so a hook a previous test replaced, such as savedSSHPassword,
        // does not leak into this one. The hooks set below capture this fixture object and are
        // valid only until TearDown resets them.
        resetTunnelServices();
        TunnelServices &s = tunnelServices();
        s.hasGUI = [] { return true; };
        s.beginProgress = nullptr;
        s.alert = [](const QString &, const QString &) {};
        s.inputPassword = [this](const QString &title, const QString &) {
            ++prompts.passwordAsks;
            prompts.lastTitle = title;
            if (prompts.duringPassword)
                prompts.duringPassword();
            return prompts.passwordAnswer;
        };
        s.confirm = [this](const QString &, const QString &message) {
            ++prompts.hostKeyAsks;
            prompts.lastHostKeyMessage = message;
            return prompts.hostKeyAnswer;
        };
        // The name is compared when the lookup happens, so a test that changes server.name changes
        // at once what this finds. Any other name gives null.
        s.findServer = [this](const QString &name, int, const QString &) -> TunnelServerLink * {
            return name == server.name ? &server : nullptr;
        };
        SSHTunnel::setSSHProgram(sshd->sshWrapper());
        SSHTunnel::setAskpassProgram(QStringLiteral(TUNNEL_ASKPASS_PATH));

        // Two destinations are set up: conn is the target behind the SSH server, here the echo
        // service, and server.param describes the sshd that forwards to it. A wrong port in the
        // first still gives a tunnel that leads nowhere; a wrong port in the second gives no
        // tunnel.
        conn.host = "127.0.0.1";
        conn.port = sshd->echoPort();
        server.conn = &conn;
        SSHParam p;
        p.host = "127.0.0.1";
        p.port = quint32(sshd->port());
        p.login = sshd->user();
        p.authmethod = 1;
        p.pkeypath = sshd->plainKey();
        server.param = p;
    }

    void TearDown() override
    {
        // Tunnels are closed while the hooks that point into this fixture are still in place; the
        // reset afterwards drops those references before the object is destroyed.
        SSHTunnel::CleanUpAllTunnels();
        resetTunnelServices();
    }

    // An executable script in place of ssh; false when it cannot be written.
    static bool UseSshScript(const QString &path, const QByteArray &text)
    {
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly) || script.write(text) != text.size())
            return false;
        // Closing flushes the buffered text and ends write access. Linux refuses to execute a file
        // that is still open for writing, so this has to come before the script is run.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SSHTunnel::setSSHProgram(path);
        return true;
    }

    // With a value, the passphrase goes into the settings and both flags are set, so no question
    // is needed. With nullopt the password is empty and both flags are false, which leaves the
    // prompt or the saved-password hook as the source.
    void useProtectedKey(const std::optional<QString> &saved)
    {
        server.param->pkeypath = sshd->protectedKey();
        server.param->password = saved.value_or(QString());
        server.param->cachedpwd = saved.has_value();
        server.param->savepwd = saved.has_value();
    }

    // Shutting down first lets a test change the UI mode of a library that is already running, as
    // the changed-key test does from one row to the next. Without UI, the second argument is null.
    void startLibrary(bool withUI)
    {
        TunnelLibraryShutDown();
        TunnelLibraryStartUp(withUI, withUI ? this : nullptr);
    }

    static SshdFixture *sshd;
    Prompts prompts;
    FakeConnection conn;
    FakeServer server;
};

SshdFixture *TunnelWithSshd::sshd = nullptr;

// ---- the system ssh client ----

TEST_F(TunnelWithSshd, SystemSshForwardsAndIsSharedByOwnerName)
{
    TunnelProxy::iHateNewSSH = true;
    std::shared_ptr<TunnelProxy> first = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    std::shared_ptr<TunnelProxy> second = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    // The connection gets a bare pointer; ownership stays with the shared_ptr, which has to live
    // as long as the connection uses the tunnel.
    conn.proxy = first.get();

    first->acquireTunnel();
    ASSERT_EQ(first->entryHost(), "127.0.0.1") << first->getLastErrorMessage().toStdString();
    EXPECT_EQ(first->getLastErrorMessage(), "");
    EXPECT_EQ(EchoThrough(first->entryPort(), "through system ssh"), "through system ssh");
    // The unknown host key was confirmed through the program (the prompt role's yes/no question).
    EXPECT_EQ(prompts.hostKeyAsks, 1);
    EXPECT_TRUE(prompts.lastHostKeyMessage.contains("authenticity"))
        << prompts.lastHostKeyMessage.toStdString();

    // The second proxy joins the ssh child the first one started: afterwards both hold the same
    // SSHTunnel, its acquire count is 2 and the number of live tunnels is still 1.
    second->acquireTunnel();
    // TunnelProxy does not show its SSHTunnel here, so the tests cast to the type used on the
    // system ssh path. With iHateNewSSH false these casts would not fit.
    auto *a = dynamic_cast<TunnelProxy_original *>(first.get());
    auto *b = dynamic_cast<TunnelProxy_original *>(second.get());
    ASSERT_TRUE(a->tunnel() && b->tunnel());
    EXPECT_EQ(a->tunnel(), b->tunnel());
    EXPECT_EQ(a->tunnel()->acquireCount(), 2u);
    EXPECT_EQ(SSHTunnel::liveTunnelCount(), 1);
    // This extra reference keeps the object alive after both proxies let go, so isRunning() can
    // still be asked. It is not an acquire and does not hold ssh open.
    const std::shared_ptr<SSHTunnel> shared = a->tunnel();

    // The count goes from 2 to 1, so ssh must keep running and the second proxy must still
    // forward. Only the release that takes it to 0 ends the child.
    first->releaseTunnel();
    EXPECT_TRUE(shared->isRunning());
    EXPECT_EQ(EchoThrough(second->entryPort(), "still up"), "still up");
    second->releaseTunnel();
    EXPECT_FALSE(shared->isRunning());
    EXPECT_EQ(SSHTunnel::liveTunnelCount(), 0);
    // Unmatched release only logs.
    second->releaseTunnel();
    // The extra release has to leave the count at 0; going below it in an unsigned count would
    // wrap round to a huge value and keep later tunnels open.
    EXPECT_EQ(b->useCount(), 0u);
}

// A connection renamed while its tunnel is open keeps that tunnel under its new name; a new connection
// under the old name, to another server, gets a tunnel of its own and never reaches the renamed one's.
TEST_F(TunnelWithSshd, SystemSshIsSharedByWhatItReachesNotByAnOldName)
{
    TunnelProxy::iHateNewSSH = true;
    const korvane::test::ClosedPort closed; // the other server: nothing answers there
    ASSERT_NE(closed.port(), 0);
    FakeConnection otherConn;
    otherConn.host = "127.0.0.1";
    otherConn.port = closed.port();
    FakeServer other;
    // Both servers have the same SSH settings and differ only in name and forwarded port. A tunnel
    // matched by its SSH server alone would therefore be shared between them by mistake, and the
    // test would catch it.
    other.param = server.param;
    other.conn = &otherConn;
    tunnelServices().findServer = [&](const QString &name, int, const QString &) -> TunnelServerLink * {
        return name == server.name ? &server : name == other.name ? &other : nullptr;
    };

    server.name = "TUN_copy";
    std::shared_ptr<TunnelProxy> renamed = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    conn.proxy = renamed.get();
    renamed->acquireTunnel();
    ASSERT_EQ(renamed->entryHost(), "127.0.0.1") << renamed->getLastErrorMessage().toStdString();
    // The rename happens while ssh is running, so the tunnel was opened under "TUN_copy" and its
    // owner is now "TUN2". The other server then takes the freed name.
    server.name = "TUN2";

    other.name = "TUN_copy";
    std::shared_ptr<TunnelProxy> newcomer = TunnelProxy::getTunnelProxyWithBindedServer(&other);
    otherConn.proxy = newcomer.get();
    newcomer->acquireTunnel();
    // The tunnel comes up although its target port is closed: ssh listens locally at once and
    // tries the target only when a client connects to the entry port.
    ASSERT_EQ(newcomer->entryHost(), "127.0.0.1") << newcomer->getLastErrorMessage().toStdString();

    // A third proxy, made under the new name, has to find the tunnel that was opened under the old
    // one.
    std::shared_ptr<TunnelProxy> again = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    again->acquireTunnel();

    auto *a = dynamic_cast<TunnelProxy_original *>(renamed.get());
    auto *b = dynamic_cast<TunnelProxy_original *>(newcomer.get());
    auto *c = dynamic_cast<TunnelProxy_original *>(again.get());
    ASSERT_TRUE(a->tunnel() && b->tunnel() && c->tunnel());
    // Three proxies end up on two tunnels: the renamed server's one is acquired twice, by the
    // first and third proxy, and the newcomer has its own.
    EXPECT_NE(a->tunnel(), b->tunnel());
    EXPECT_EQ(a->tunnel(), c->tunnel()) << "the renamed connection shares its own tunnel";
    EXPECT_EQ(a->tunnel()->acquireCount(), 2u);
    EXPECT_EQ(SSHTunnel::liveTunnelCount(), 2);
    // Nothing answers on the newcomer's target, so an empty reply is the correct result. Getting
    // the text back would mean the data had gone to the renamed connection's echo service.
    EXPECT_EQ(EchoThrough(newcomer->entryPort(), "to the other server"), "")
        << "the new connection reached the renamed one's server";
    EXPECT_EQ(EchoThrough(again->entryPort(), "renamed"), "renamed");
    renamed->releaseTunnel();
    again->releaseTunnel();
    newcomer->releaseTunnel();
    EXPECT_EQ(SSHTunnel::liveTunnelCount(), 0);
}

// An ssh started again after the connection was renamed asks for the key passphrase saved under the
// connection's new name.
TEST_F(TunnelWithSshd, SystemSshStartedAgainAfterARenameFindsThePassphraseUnderTheNewName)
{
    TunnelProxy::iHateNewSSH = true;
    // The settings themselves carry no passphrase, so the only way to open the key without a
    // question is the savedSSHPassword hook below.
    useProtectedKey(std::nullopt);
    QString savedUnder = "TUN_copy";
    // The hook reads savedUnder by reference, so changing that string later moves the saved
    // passphrase to another name without replacing the hook.
    tunnelServices().savedSSHPassword = [&](const QString &owner) -> std::optional<QString> {
        if (owner == savedUnder)
            return SshdFixture::passphrase();
        return std::nullopt;
    };
    server.name = "TUN_copy";
    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    conn.proxy = proxy.get();
    proxy->acquireTunnel();
    ASSERT_EQ(proxy->entryHost(), "127.0.0.1") << proxy->getLastErrorMessage().toStdString();
    const std::shared_ptr<SSHTunnel> tunnel = dynamic_cast<TunnelProxy_original *>(proxy.get())->tunnel();
    ASSERT_TRUE(tunnel);

    // Renamed: the saved settings, the passphrase with them, now stand under the new name.
    server.name = "TUN2";
    savedUnder = "TUN2";
    // Killing the child from outside ends ssh without a release, so the proxy still counts its use
    // and has something to reopen.
    ASSERT_EQ(::kill(tunnel->childPid(), SIGKILL), 0);
    // The end of the child is noticed through the event loop, so events have to run until the
    // tunnel reports it. Reopening earlier could find the tunnel still marked as running.
    ASSERT_TRUE(RunEventsUntil([&] { return !tunnel->isRunning(); }, 10000)) << "ssh ended";
    proxy->reopenTunnel();
    // The check is made on the object taken before the kill, so reopenTunnel() has to restart that
    // same SSHTunnel and not put a new one in its place.
    EXPECT_TRUE(tunnel->isRunning()) << proxy->getLastErrorMessage().toStdString();
    // A lookup under the old name would get nullopt from the hook and fall through to the password
    // box, which is what this count would show.
    EXPECT_EQ(prompts.passwordAsks, 0) << "the saved passphrase was not found";
    EXPECT_EQ(EchoThrough(proxy->entryPort(), "after the rename"), "after the rename");
    proxy->releaseTunnel();
}

// The prompt role finds its tunnel by "TUNNEL_ID": a tunnel opened after another one closed must not
// take the closed one's identifier (a freed child's address is handed out again).
TEST_F(TunnelWithSshd, EachSshChildHasAnIdentifierOfItsOwn)
{
    TunnelProxy::iHateNewSSH = true;
    QStringList identifiers;
    // Proxy and tunnel are local to the round and are destroyed at its end, so the next round's
    // objects may land at the same addresses. An identifier made from an address could then
    // repeat, and the list of earlier ones would show it.
    for (int round = 0; round < 3; ++round) {
        std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
        conn.proxy = proxy.get();
        proxy->acquireTunnel();
        ASSERT_EQ(proxy->entryHost(), "127.0.0.1") << proxy->getLastErrorMessage().toStdString();
        const std::shared_ptr<SSHTunnel> tunnel = dynamic_cast<TunnelProxy_original *>(proxy.get())->tunnel();
        ASSERT_TRUE(tunnel);
        const QString id = tunnel->tunnelIdentifier();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_FALSE(identifiers.contains(id)) << id.toStdString() << " again in round " << round;
        identifiers << id;
        proxy->releaseTunnel();
        EXPECT_FALSE(tunnel->isRunning());
    }
}

// One row of the passphrase test: what the settings hold, what the user types, and the outcome
// expected. The error is compared as a whole message and is empty when the tunnel comes up.
struct PassphraseCase
{
    const char *name;
    std::optional<QString> saved; // cached in the settings
    std::optional<QString> typed; // answered in the password box (none: Cancel)
    bool up;
    const char *error;
    int asks;
};

TEST_F(TunnelWithSshd, SystemSshKeyPassphraseThroughThePromptRole)
{
    TunnelProxy::iHateNewSSH = true;
    // A wrong saved passphrase fails with no question at all, so a bad stored value is not
    // replaced by asking the user. A cancelled box is counted as one question and has its own
    // error, distinct from a key that could not be opened.
    const PassphraseCase cases[] = {
        {"cached passphrase", SshdFixture::passphrase(), std::nullopt, true, "", 0},
        {"typed passphrase", std::nullopt, SshdFixture::passphrase(), true, "", 1},
        {"wrong passphrase", QString("not it"), std::nullopt, false, "sshtunnel: badprivatekey", 0},
        {"cancelled box", std::nullopt, std::nullopt, false, "sshtunnel: usercanceled", 1},
    };
    for (const PassphraseCase &c : cases) {
        useProtectedKey(c.saved);
        // Fresh prompts per row make the counts and the last title belong to this row alone.
        prompts = Prompts();
        prompts.passwordAnswer = c.typed;
        std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
        conn.proxy = proxy.get();
        proxy->acquireTunnel();
        // An empty entry host is how a proxy shows that no tunnel is open; the tests use it as the
        // sign of failure throughout.
        EXPECT_EQ(!proxy->entryHost().isEmpty(), c.up) << c.name;
        EXPECT_EQ(proxy->getLastErrorMessage(), QString::fromLatin1(c.error)) << c.name;
        EXPECT_EQ(prompts.passwordAsks, c.asks) << c.name;
        if (c.up) {
            // With no question asked the title keeps its initial empty value, so this also shows
            // that no password box was opened for the cached passphrase.
            EXPECT_EQ(prompts.lastTitle, c.asks ? "entersshpassword" : "") << c.name;
            EXPECT_EQ(EchoThrough(proxy->entryPort(), c.name), c.name);
            proxy->releaseTunnel();
        }
        // Failed rows were not released above, so this checks that a failed open takes its own
        // tunnel off the live list.
        EXPECT_EQ(SSHTunnel::liveTunnelCount(), 0) << c.name;
        // No proof file is left behind.
        EXPECT_TRUE(QDir(QDir::homePath() + "/tmp").entryList({"korvane-shadow*"}).isEmpty()) << c.name;
    }
}

#ifdef KORVANE_PROGRAM_PATH
// The program's own executable as ssh starts it: the host-key question and the key passphrase are
// put to the running program (this test process) through its prompt role.
TEST_F(TunnelWithSshd, SystemSshAsksThroughTheProgramsOwnExecutable)
{
    TunnelProxy::iHateNewSSH = true;
    // Replaces the small helper that SetUp chose. SetUp runs again before the next test and puts
    // the helper back.
    SSHTunnel::setAskpassProgram(QStringLiteral(KORVANE_PROGRAM_PATH));
    struct Case
    {
        const char *name;
        // True does not add the key; it only leaves the known-hosts file as the previous row left
        // it.
        bool knownHost;
        bool acceptHostKey;
        std::optional<QString> typed;
        bool up;
        int hostKeyAsks;
        int passwordAsks;
        const char *error;
    };
    // The order of the rows matters. The first two begin with the file removed, and the second
    // accepts the key, which ssh then records, so the last two find the host known. Moving them up
    // would bring back the host-key question they expect not to see.
    const Case cases[] = {
        {"unknown host key refused", false, false, SshdFixture::passphrase(), false, 1, 0,
         "sshtunnel: sshhostkeyrejected"},
        {"unknown host key accepted, passphrase typed", false, true, SshdFixture::passphrase(), true, 1, 1,
         ""},
        {"known host, passphrase typed", true, true, SshdFixture::passphrase(), true, 0, 1, ""},
        {"known host, box cancelled", true, true, std::nullopt, false, 0, 1, "sshtunnel: usercanceled"},
    };
    for (const Case &c : cases) {
        // This is the list used on the system ssh path, kept in the sshd fixture's directory; the
        // library tests clear the one under the home directory instead.
        if (!c.knownHost)
            QFile::remove(sshd->dir() + "/known_hosts_ssh");
        useProtectedKey(std::nullopt);
        prompts = Prompts();
        prompts.hostKeyAnswer = c.acceptHostKey;
        prompts.passwordAnswer = c.typed;
        std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
        conn.proxy = proxy.get();
        proxy->acquireTunnel();
        EXPECT_EQ(!proxy->entryHost().isEmpty(), c.up)
            << c.name << " " << proxy->getLastErrorMessage().toStdString();
        EXPECT_EQ(proxy->getLastErrorMessage(), QString::fromLatin1(c.error)) << c.name;
        EXPECT_EQ(prompts.hostKeyAsks, c.hostKeyAsks) << c.name;
        // In the refused row a passphrase is ready but the count stays 0: ssh checks the host key
        // before it authenticates, so it ends before it needs the private key.
        EXPECT_EQ(prompts.passwordAsks, c.passwordAsks) << c.name;
        if (c.hostKeyAsks) {
            // The closing question mark shows that ssh's question arrived to its end and was not
            // cut off at the first line.
            EXPECT_TRUE(prompts.lastHostKeyMessage.trimmed().endsWith('?'))
                << prompts.lastHostKeyMessage.toStdString();
        }
        if (c.up) {
            EXPECT_EQ(EchoThrough(proxy->entryPort(), c.name), c.name);
            proxy->releaseTunnel();
        }
        EXPECT_EQ(SSHTunnel::liveTunnelCount(), 0) << c.name;
    }
}
#endif

TEST_F(TunnelWithSshd, SystemSshReportsARefusedConnection)
{
    TunnelProxy::iHateNewSSH = true;
    const korvane::test::ClosedPort closed;
    ASSERT_NE(closed.port(), 0);
    // The closed port replaces the SSH server's own, not the target's, so ssh cannot connect at
    // all and ends with an error instead of opening a local entry.
    server.param->port = quint32(closed.port());
    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    conn.proxy = proxy.get();
    proxy->acquireTunnel();
    EXPECT_TRUE(proxy->entryHost().isEmpty());
    EXPECT_EQ(proxy->getLastErrorMessage().toStdString(), "sshtunnel: connrefused");
}

// The lines an ssh writes as it ends name the failure however late the reader gets to them: here a
// process it leaves behind writes the refusal after ssh itself has ended.
TEST_F(TunnelWithSshd, SystemSshLinesWrittenAsItEndsNameTheFailure)
{
    TunnelProxy::iHateNewSSH = true;
    // The script exits with 255 at once, while its background part keeps the inherited error
    // stream open and writes the refusal half a second later. Code that stopped reading when the
    // child ended would have no line to turn into "connrefused"; reading has to go on until the
    // stream itself is closed.
    ASSERT_TRUE(UseSshScript(
        sshd->dir() + "/ssh-late",
        "#!/bin/sh\n(sleep 0.5; echo 'ssh: connect to host 127.0.0.1 port 1: Connection refused' >&2) &\n"
        "exit 255\n"));
    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    conn.proxy = proxy.get();
    proxy->acquireTunnel();
    EXPECT_TRUE(proxy->entryHost().isEmpty());
    EXPECT_EQ(proxy->getLastErrorMessage().toStdString(), "sshtunnel: connrefused");
}

// The local port is free when probed, but another process may take 127.0.0.1 there before ssh listens:
// ssh must not settle for [::1] alone (the program connects to 127.0.0.1 and would wait for ever), and
// the tunnel comes up on a fresh port. The wrapper holds the first port it is handed on 127.0.0.1.
TEST_F(TunnelWithSshd, SystemSshOnAPortTakenMeanwhileTriesAFreshOne)
{
    TunnelProxy::iHateNewSSH = true;
    const QString dir = sshd->dir() + "/taken";
    // A "first" file left by an earlier run would make the wrapper skip the part that takes the
    // port, and the test would pass without testing anything.
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(UseSshScript(
        dir + "/ssh-taken",
        QStringLiteral(
            "#!/bin/sh\n"
            "for a in \"$@\"; do case \"$a\" in -L*) port=$(echo \"$a\" | sed -E "
            "'s/^-L(127\\.0\\.0\\.1:)?([0-9]+):.*/\\2/');; esac; done\n"
            "if [ ! -e %1/first ]; then\n"
            "  echo \"$port\" > %1/first\n"
            "  python3 -c 'import socket,sys,time\n"
            "s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
            "s.bind((\"127.0.0.1\", int(sys.argv[1]))); s.listen(1); open(sys.argv[2], \"w\").close()\n"
            "time.sleep(60)' \"$port\" %1/held </dev/null >/dev/null 2>&1 &\n"
            "  echo $! > %1/holder\n"
            "  i=0; while [ ! -e %1/held ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
            "fi\n"
            "exec %2 \"$@\"\n")
            .arg(dir, sshd->sshWrapper())
            .toUtf8()));

    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    conn.proxy = proxy.get();
    proxy->acquireTunnel();
    QFile first(dir + "/first"), holder(dir + "/holder");
    // Both files exist only if the wrapper took its first branch, so this proves the clash was
    // really set up before the result is judged.
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && holder.open(QIODevice::ReadOnly))
        << "the first port taken";
    const int taken = first.readAll().trimmed().toInt();
    const pid_t held = holder.readAll().trimmed().toInt();
    EXPECT_TRUE(QFileInfo::exists(dir + "/held")) << "the holder listened on 127.0.0.1:" << taken;
    ASSERT_EQ(proxy->entryHost(), "127.0.0.1") << proxy->getLastErrorMessage().toStdString();
    EXPECT_NE(proxy->entryPort(), taken);
    EXPECT_EQ(EchoThrough(proxy->entryPort(), "on a fresh port"), "on a fresh port");
    proxy->releaseTunnel();
    // An unreadable pid converts to 0, and kill() with 0 would signal the whole process group of
    // the test, hence the check. Without the kill the holder would keep the port until its 60 s
    // sleep ends.
    if (held > 0)
        ::kill(held, SIGKILL);
}

// The addresses that listen on a TCP port of this host, as the kernel lists them (hex).
QStringList ListeningAddresses(int port)
{
    QStringList found;
    // IPv4 and IPv6 listeners are in separate tables, so a forward on ::1 shows up only in the
    // second. A table that cannot be opened, as on a host without IPv6, is skipped.
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Starts at 1 because the first line holds the column headings.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // The columns are padded with runs of spaces; simplified() reduces them to one so that
            // the split gives fixed positions: local address at 1, state at 3.
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            const QList<QByteArray> local = fields.value(1).split(':');
            // State 0A is a listening socket; connected ones on the same port are left out. The
            // port is in hex, so 5432 appears as 1538. The size check comes before fields[3]
            // because the table's last newline leaves an empty line.
            if (fields.size() > 3 && fields[3] == "0A" && local.size() == 2 &&
                local[1].toInt(nullptr, 16) == port)
                found << QString::fromLatin1(local[0]);
        }
    }
    return found;
}

// A user's ssh configuration with GatewayPorts on would open a bare forward to every address of the
// host; the forward names the loopback address, so the database stays out of the network's reach.
TEST_F(TunnelWithSshd, SystemSshListensOnTheLoopbackAddressOnlyWhateverGatewayPortsSays)
{
    TunnelProxy::iHateNewSSH = true;
    const QString dir = sshd->dir() + "/gateway";
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    // ssh keeps the first value it gets for an option, so putting GatewayPorts ahead of the
    // tunnel's own arguments makes it win over one given later, just as a hostile-looking user
    // setting would be hardest to override.
    ASSERT_TRUE(UseSshScript(
        dir + "/ssh-gateway",
        QStringLiteral("#!/bin/sh\nexec %1 '-oGatewayPorts yes' \"$@\"\n").arg(sshd->sshWrapper()).toUtf8()));

    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
    conn.proxy = proxy.get();
    proxy->acquireTunnel();
    ASSERT_EQ(proxy->entryHost(), "127.0.0.1") << proxy->getLastErrorMessage().toStdString();
    EXPECT_EQ(EchoThrough(proxy->entryPort(), "on loopback"), "on loopback");
    // The kernel prints the address as one number in machine order, so on a little-endian host the
    // bytes 7F 00 00 01 read as 0100007F. The addresses are joined with spaces, so an additional
    // listener, on IPv4 or IPv6, would make the text differ too.
    EXPECT_EQ(ListeningAddresses(proxy->entryPort()).join(' ').toStdString(), "0100007F")
        << "127.0.0.1 alone";
    proxy->releaseTunnel();
}

// ---- the SSH library ----

TEST_F(TunnelWithSshd, LibraryAsksForAnUnknownHostKeyOnceThenForwards)
{
    TunnelProxy::iHateNewSSH = false;
    startLibrary(true);
    QFile::remove(QDir::homePath() + "/.ssh/known_hosts");
    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedConnection(&conn);
    // A proxy bound to a connection is handed its SSH settings here, before the acquire, instead
    // of taking them from a server object.
    proxy->cacheSSHParam(*server.param, server.name, 3);
    conn.proxy = proxy.get();

    proxy->acquireTunnel();
    ASSERT_EQ(proxy->entryHost(), "127.0.0.1") << proxy->getLastErrorMessage().toStdString();
    EXPECT_EQ(prompts.hostKeyAsks, 1);
    EXPECT_TRUE(prompts.lastHostKeyMessage.contains("SHA256:")) << prompts.lastHostKeyMessage.toStdString();
    EXPECT_EQ(EchoThrough(proxy->entryPort(), "through the library"), "through the library");
    const int port = proxy->entryPort();
    proxy->releaseTunnel();
    // The port was noted while the tunnel was open; the probe returns the same number only if it
    // can be taken again, so the library's listener must be closed by the time releaseTunnel()
    // returns.
    EXPECT_EQ(probeAvailablePort(quint16(port)), quint16(port)) << "the local port is free again";

    // The key is now known: no second question.
    proxy->acquireTunnel();
    // The prompts are not reset in between, so the total staying at 1 means the second open asked
    // nothing.
    EXPECT_EQ(prompts.hostKeyAsks, 1);
    EXPECT_EQ(EchoThrough(proxy->entryPort(), "again"), "again");
    proxy->releaseTunnel();
}

TEST_F(TunnelWithSshd, LibraryKeyPassphraseIsAskedThroughTheCallback)
{
    TunnelProxy::iHateNewSSH = false;
    startLibrary(true);
    useProtectedKey(std::nullopt);
    prompts.passwordAnswer = SshdFixture::passphrase();
    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedConnection(&conn);
    proxy->cacheSSHParam(*server.param, server.name, 3);
    proxy->acquireTunnel();
    ASSERT_FALSE(proxy->entryHost().isEmpty()) << proxy->getLastErrorMessage().toStdString();
    EXPECT_EQ(prompts.passwordAsks, 1);
    EXPECT_EQ(prompts.lastTitle, "enterpkeypassphrase");
    EXPECT_EQ(EchoThrough(proxy->entryPort(), "passphrase ok"), "passphrase ok");
    proxy->releaseTunnel();

    // The same proxy opens again with a different answer. The failure shows that the correct
    // passphrase typed a moment ago was not kept and reused.
    prompts.passwordAnswer = QString("wrong");
    proxy->acquireTunnel();
    EXPECT_TRUE(proxy->entryHost().isEmpty());
    // The library path reports this without the "sshtunnel: " prefix; the system ssh path gives
    // "sshtunnel: badprivatekey" for the same mistake.
    EXPECT_EQ(proxy->getLastErrorMessage(), "sshbadprivatekey");
    proxy->releaseTunnel();
}

// A secret typed into the connection dialog for this connection only (cached, not saved) is used by both
// paths as it is: the user is not asked for it a second time, nor by a second connection sharing the tunnel.
TEST_F(TunnelWithSshd, ASecretTypedForThisConnectionIsNotAskedAgain)
{
    startLibrary(true);
    for (bool systemSsh : {true, false}) {
        SCOPED_TRACE(systemSsh ? "system ssh" : "ssh library");
        TunnelProxy::iHateNewSSH = systemSsh;
        prompts = Prompts();
        SSHParam typed = *server.param;
        typed.pkeypath = sshd->protectedKey();
        typed.password = SshdFixture::passphrase();
        // Cached without saved is the state under test: the value is there for this connection but
        // is not marked for storage, and both paths have to use it without looking for a saved
        // one.
        typed.cachedpwd = true;
        typed.savepwd = false;
        std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedConnection(&conn);
        proxy->cacheSSHParam(typed, server.name, 3);
        conn.proxy = proxy.get();
        proxy->acquireTunnel();
        ASSERT_FALSE(proxy->entryHost().isEmpty()) << proxy->getLastErrorMessage().toStdString();
        EXPECT_EQ(prompts.passwordAsks, 0) << prompts.lastTitle.toStdString();
        EXPECT_EQ(EchoThrough(proxy->entryPort(), "typed once"), "typed once");
        // A second connection of the same server shares the tunnel with the secret already typed.
        FakeConnection second = conn;
        std::shared_ptr<TunnelProxy> shared = TunnelProxy::shareTunnelProxyFromConnection(&conn, &second);
        ASSERT_NE(shared, nullptr);
        second.proxy = shared.get();
        shared->acquireTunnel();
        ASSERT_FALSE(shared->entryHost().isEmpty()) << shared->getLastErrorMessage().toStdString();
        EXPECT_EQ(prompts.passwordAsks, 0) << prompts.lastTitle.toStdString();
        EXPECT_EQ(EchoThrough(shared->entryPort(), "shared"), "shared");
        shared->releaseTunnel();
        proxy->releaseTunnel();
        // Clears what the system ssh pass may have left, so the library pass cannot succeed
        // through a tunnel opened by the other path.
        SSHTunnel::CleanUpAllTunnels();
    }
}

TEST_F(TunnelWithSshd, LibraryRefusesAChangedHostKeyAndUnknownKeysWithoutUI)
{
    TunnelProxy::iHateNewSSH = false;
    // The two refusals have different causes: a changed key is turned down even though a user
    // could be asked, and an unknown key is turned down because nobody can be.
    struct Row
    {
        const char *name;
        bool withUI;
        bool changedKey;
        const char *error;
    } rows[] = {
        {"changed key", true, true, "sshhostkeychanged"},
        {"unknown key without UI", false, false, "sshhostkeyrejected"},
    };
    for (const Row &r : rows) {
        startLibrary(r.withUI);
        prompts = Prompts();
        QDir().mkpath(QDir::homePath() + "/.ssh");
        QFile kh(QDir::homePath() + "/.ssh/known_hosts");
        // Truncating leaves an empty list, which is all the second row needs for the host to be
        // unknown.
        kh.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (r.changedKey) {
            QFile other(sshd->plainKey() + ".pub"); // any other ed25519 key
            other.open(QIODevice::ReadOnly);
            const QList<QByteArray> parts = other.readAll().split(' ');
            // The entry has the form "[host]:port type key", and the first two parts of a .pub
            // file are type and key. Using the client's public key gives this host a valid entry
            // of the same key type that does not match the one the server presents.
            kh.write("[127.0.0.1]:" + QByteArray::number(sshd->port()) + " " + parts[0] + " " + parts[1] +
                     "\n");
        }
        kh.close();
        std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedConnection(&conn);
        proxy->cacheSSHParam(*server.param, server.name, 3);
        proxy->acquireTunnel();
        EXPECT_TRUE(proxy->entryHost().isEmpty()) << r.name;
        EXPECT_EQ(proxy->getLastErrorMessage(), QString::fromLatin1(r.error)) << r.name;
        EXPECT_EQ(prompts.hostKeyAsks, 0) << r.name;
        proxy->releaseTunnel();
    }
}

// A re-acquire that Stop cancelled, or that timed out, kept the earlier tunnel's entry port, which then
// pointed the connection at a closed port: the entry port is cleared first.
TEST_F(TunnelWithSshd, LibraryCancelLeavesNoEntryFromAnEarlierTunnel)
{
    TunnelProxy::iHateNewSSH = false;
    startLibrary(true);
    QFile::remove(QDir::homePath() + "/.ssh/known_hosts");
    std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedConnection(&conn);
    proxy->cacheSSHParam(*server.param, server.name, 3);
    proxy->acquireTunnel();
    ASSERT_FALSE(proxy->entryHost().isEmpty());
    // This first round trip succeeds and leaves the proxy with a used entry port, the value that
    // must not survive the cancelled open below.
    proxy->releaseTunnel();

    // Stop pressed while the library waits for the passphrase.
    useProtectedKey(std::nullopt);
    // The new settings have a protected key and no passphrase, so the next open has to stop at the
    // password hook, where the cancel is triggered.
    proxy->cacheSSHParam(*server.param, server.name, 3);
    prompts.duringPassword = [&] { proxy->CancelConnection(); };
    prompts.passwordAnswer = std::nullopt;
    proxy->acquireTunnel();
    EXPECT_TRUE(proxy->entryHost().isEmpty());
    EXPECT_EQ(proxy->entryPort(), 0);
    EXPECT_EQ(proxy->getLastErrorMessage(), "sshtunnel: usercanceled");
    proxy->releaseTunnel();
    // Let the worker finish its failed open before the prompts go away.
    ServeTunnelEventsFor(500);
}

TEST_F(TunnelWithSshd, LibraryOpenWaitingOnAFailedIdentityGivesUpWithoutAsking)
{
    TunnelProxy::iHateNewSSH = false;
    startLibrary(true);
    QFile::remove(QDir::homePath() + "/.ssh/known_hosts");
    useProtectedKey(std::nullopt);
    std::shared_ptr<TunnelProxy> first = TunnelProxy::getTunnelProxyWithBindedConnection(&conn);
    // Copies the first connection's target, and both proxies get the same settings below, so the
    // two opens have one identity between them.
    FakeConnection other = conn;
    std::shared_ptr<TunnelProxy> second = TunnelProxy::getTunnelProxyWithBindedConnection(&other);
    first->cacheSSHParam(*server.param, server.name, 3);
    second->cacheSSHParam(*server.param, server.name, 3);
    // While the first open waits for its passphrase, a second connection with the same identity opens.
    prompts.passwordAnswer = QString("wrong");
    bool secondRan = false;
    bool queued = false;
    prompts.duringPassword = [&] {
        // std::exchange returns the old value, so the second open is queued on the first question
        // only; a further question would otherwise start another acquire.
        if (std::exchange(queued, true))
            return;
        RunOnMainThread([&] {
            second->acquireTunnel();
            secondRan = true;
        });
    };
    first->acquireTunnel();
    // The queued open refers to local variables, so events are served here until it has had its
    // turn; the assertion after it confirms that it ran.
    ServeTunnelEventsFor(300);
    ASSERT_TRUE(secondRan);
    EXPECT_TRUE(first->entryHost().isEmpty());
    EXPECT_TRUE(second->entryHost().isEmpty());
    // Two opens and one question: the second has to take over the failure of the first instead of
    // trying the same key again.
    EXPECT_EQ(prompts.passwordAsks, 1) << "the second open never reached the library";
    first->releaseTunnel();
    second->releaseTunnel();
}

#ifdef STANDIN_DEMO_SQL
// Logs in to the stand-in Oracle server through the tunnel's local entry and reads one value.
std::string queryThroughTunnel(int port, const std::string &sql)
{
    const int fd = standin::connectTo("127.0.0.1", port);
    if (fd < 0)
        return "<no connection>";
    // The answer stays "<failed>" unless every step below succeeds, so a caller comparing it with
    // a value sees the failure in the test output.
    std::string reply, answer = "<failed>";
    standin::Writer login;
    login.u8(uint8_t(standin::Op::Login)).str("demo").str("demo").u8(0).str("").u32(0);
    standin::Writer exec;
    exec.u8(uint8_t(standin::Op::Exec)).str(sql).u8(1).u32(0);
    standin::Writer fetch;
    fetch.u8(uint8_t(standin::Op::Fetch)).u32(1);
    // Login, execute and fetch run strictly in turn: && sends the next request only after the
    // reply to the one before has arrived with a first byte of 0. All replies use the same buffer,
    // so afterwards it holds the fetch reply.
    if (standin::sendFrame(fd, login.bytes()) && standin::recvFrame(fd, reply) && reply[0] == 0 &&
        standin::sendFrame(fd, exec.bytes()) && standin::recvFrame(fd, reply) && reply[0] == 0 &&
        standin::sendFrame(fd, fetch.bytes()) && standin::recvFrame(fd, reply) && reply[0] == 0) {
        // The first byte, already checked, is skipped. One row was requested, so the row count
        // must be 1 before a value is read.
        standin::Reader r(reply);
        r.u8();
        if (r.u32() == 1) {
            r.u8();
            answer = r.value().asText();
        }
    }
    ::close(fd);
    return answer;
}

TEST_F(TunnelWithSshd, BothPathsReachTheStandinServerBehindSshd)
{
    korvane::test::StandinServerProcess standin(
        korvane::test::TestHomePath() + "/standin-ssh",
        {"--user", "demo:demo", "--seed", std::string("demo=") + STANDIN_DEMO_SQL});
    ASSERT_TRUE(standin.start());
    conn.port = standin.port();
    QFile::remove(QDir::homePath() + "/.ssh/known_hosts");
    startLibrary(true);
    for (bool systemSsh : {true, false}) {
        TunnelProxy::iHateNewSSH = systemSsh;
        // Both passes use a proxy bound to the server object, so the library path here takes its
        // SSH settings from the server and not from cacheSSHParam().
        std::shared_ptr<TunnelProxy> proxy = TunnelProxy::getTunnelProxyWithBindedServer(&server);
        conn.proxy = proxy.get();
        proxy->acquireTunnel();
        ASSERT_EQ(proxy->entryHost(), "127.0.0.1") << proxy->getLastErrorMessage().toStdString();
        EXPECT_EQ(queryThroughTunnel(proxy->entryPort(), "SELECT DNAME FROM DEPT WHERE DEPTNO = 20"),
                  "RESEARCH")
            << "system ssh " << systemSsh;
        proxy->releaseTunnel();
        EXPECT_EQ(SSHTunnel::liveTunnelCount(), 0);
    }
}

// A saved connection's side of the tunnel: its SSH settings and its shared Oracle connection.
struct OracleServerLink : TunnelServerLink
{
    std::optional<SSHParam> param;
    // Not owned: it points at a connection that lives in the test's loop body and is set back to
    // null before that connection is destroyed.
    SQLConnection *connection = nullptr;
    QString tunnelServerName() const override { return QStringLiteral("oracle behind sshd"); }
    int tunnelServerType() const override { return 3; }
    QString qcxProjectUUID() const override { return QString(); }
    std::optional<SSHParam> sshParam() const override { return param; }
    TunnelConnectionLink *sharedConnection() const override { return connection; }
};

// Failures come back as text in angle brackets, with the connection's error where there is one, so
// a mismatch in a test shows the cause directly.
QString FirstValue(SQLConnection &c, const QString &sql)
{
    std::unique_ptr<SQLResult> r = c.queryString(sql);
    if (!r)
        return "<no result: " + c.getLastErrorMessage() + ">";
    const QVariantList row = r->fetchRowAsArray().toList();
    r->fetchIsOver();
    return row.isEmpty() ? QStringLiteral("<no row>") : row[0].toString();
}

TEST_F(TunnelWithSshd, OracleConnectionsGoThroughBothPathsAndShareTheirTunnel)
{
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    korvane::test::StandinServerProcess standin(
        korvane::test::TestHomePath() + "/standin-oracle-ssh",
        {"--user", "demo:demo", "--seed", std::string("demo=") + STANDIN_DEMO_SQL});
    ASSERT_TRUE(standin.start());
    QFile::remove(QDir::homePath() + "/.ssh/known_hosts");
    startLibrary(true);
    // Declared outside the loop so that it outlives the connections whose proxies are bound to it.
    OracleServerLink link;
    link.param = server.param;
    // The running program finds saved connections by name; here there is this one.
    tunnelServices().findServer = [&link](const QString &name, int, const QString &) -> TunnelServerLink * {
        return name == link.tunnelServerName() ? &link : nullptr;
    };
    for (bool systemSsh : {true, false}) {
        SCOPED_TRACE(systemSsh ? "system ssh" : "ssh library");
        TunnelProxy::iHateNewSSH = systemSsh;
        SQLConnection first(3, "127.0.0.1", "demo", "demo", standin.port());
        first.setServiceName("ORCL");
        first.setUsesSSHTunnel(true);
        // The link has to know its connection before the proxy is made from it and connect() opens
        // the tunnel.
        link.connection = &first;
        first.setTunnelProxy(TunnelProxy::getTunnelProxyWithBindedServer(&link));
        ASSERT_TRUE(first.connect()) << first.getLastErrorMessage().toStdString() << " / "
                                     << first.tunnelProxy()->getLastErrorMessage().toStdString();
        // The connection reached the server through the tunnel's local entry, not directly.
        EXPECT_EQ(first.tunnelProxy()->entryHost(), "127.0.0.1");
        EXPECT_NE(first.tunnelProxy()->entryPort(), standin.port());
        EXPECT_EQ(FirstValue(first, "SELECT DNAME FROM DEPT WHERE DEPTNO = 20"), "RESEARCH");

        SQLConnection second(3, "127.0.0.1", "demo", "demo", standin.port());
        second.setServiceName("ORCL");
        // The second connection takes the tunnel setup from the first instead of being given a
        // proxy of its own, which is what lets the two share one ssh child.
        second.takeTunnelConfigFrom(&first);
        ASSERT_TRUE(second.connect()) << second.getLastErrorMessage().toStdString();
        EXPECT_EQ(FirstValue(second, "SELECT LOC FROM DEPT WHERE DEPTNO = 10"), "NEW YORK");
        if (systemSsh) {
            EXPECT_EQ(SSHTunnel::liveTunnelCount(), 1) << "one ssh child for one SSH identity";
        }

        // Closing the connection that opened the tunnel gives up only its share; the query after
        // it fails if the tunnel is closed too early.
        first.disconnect();
        EXPECT_EQ(FirstValue(second, "SELECT DNAME FROM DEPT WHERE DEPTNO = 20"), "RESEARCH");
        second.disconnect();
        link.connection = nullptr;
        if (systemSsh) {
            // The live count is about ssh children, so it is checked on the system ssh pass only;
            // with both shares given back it has to be 0.
            EXPECT_EQ(SSHTunnel::liveTunnelCount(), 0) << "released with the last connection";
        }
    }
}
#endif

} // namespace
