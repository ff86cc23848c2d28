#include "access/tunnel/SSHTunnel.h"
#include "access/tunnel/PortListener.h"
#include "access/tunnel/SSHProof.h"
#include "access/tunnel/SSHTunnelPrompt.h"
#include "access/tunnel/TunnelServices.h"

#include <QProcess>
#include <QStringList>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ArgCase
{
    const char *name;
    QString host, login;
    quint16 port;
    bool compression;
    quint32 method;
    QString key;
    bool verbose;
    QStringList expected;
    // the forward
    quint16 localPort = 5000;
    QString toHost = "10.0.0.5";
    quint16 toPort = 1521;
};

TEST(SSHTunnelArguments, FollowTheSettings)
{
    const QStringList head{"-n", "-N", "-Snone", "-v"};
    const QStringList tail{"-oNumberOfPasswordPrompts 1", "-oExitOnForwardFailure yes"};
    const QString pw = "-oPreferredAuthentications password,keyboard-interactive";
    const QString pk = "-oPreferredAuthentications publickey";
    const ArgCase cases[] = {
        {"password with user and port", "db.example", "joe", 2222, false, 0, "", false,
         head + QStringList{"-ljoe", "-L127.0.0.1:5000:10.0.0.5:1521", "-p2222", "db.example", pw} + tail},
        {"no user passes no -l", "db.example", "", 22, false, 0, "", false,
         head + QStringList{"-L127.0.0.1:5000:10.0.0.5:1521", "-p22", "db.example", pw} + tail},
        {"port 0 passes no -p", "db.example", "joe", 0, false, 0, "", false,
         head + QStringList{"-ljoe", "-L127.0.0.1:5000:10.0.0.5:1521", "db.example", pw} + tail},
        {"compression and debug", "h", "u", 22, true, 0, "", true,
         QStringList{"-n", "-N", "-Snone", "-vvv", "-C", "-lu", "-L127.0.0.1:5000:10.0.0.5:1521", "-p22", "h",
                     pw} +
             tail},
        {"key file in quotes", "h", "u", 22, false, 1, "/home/u/my key", false,
         head +
             QStringList{"-lu", "-L127.0.0.1:5000:10.0.0.5:1521", "-p22", "h", pk,
                         "-oIdentityFile \"/home/u/my key\""} +
             tail},
        {"public key without a path", "h", "u", 22, false, 1, "", false,
         head + QStringList{"-lu", "-L127.0.0.1:5000:10.0.0.5:1521", "-p22", "h", pk} + tail},
        {"other method ignores the path", "h", "u", 22, false, 2, "/k", false,
         head + QStringList{"-lu", "-L127.0.0.1:5000:10.0.0.5:1521", "-p22", "h", pk} + tail},
        // a bare forward would listen on every address when the user's ssh has GatewayPorts on
        {"the forward listens on the loopback address alone, whatever it reaches", "h", "u", 22, false, 1, "",
         false, head + QStringList{"-lu", "-L127.0.0.1:41521:db.internal:1522", "-p22", "h", pk} + tail,
         41521, "db.internal", 1522},
        {"an IPv6 database address is bracketed, as ssh splits the forward at colons", "h", "u", 22, false, 1,
         "", false, head + QStringList{"-lu", "-L127.0.0.1:41521:[fd00::5]:1522", "-p22", "h", pk} + tail,
         41521, "fd00::5", 1522},
        {"a bracketed one is kept as typed", "h", "u", 22, false, 1, "", false,
         head + QStringList{"-lu", "-L127.0.0.1:41521:[::1]:1522", "-p22", "h", pk} + tail, 41521, "[::1]",
         1522},
    };
    for (const ArgCase &c : cases) {
        SSHTunnel t(c.host, c.login);
        t.setSSHPort(c.port);
        t.setUsesCompression(c.compression, false);
        t.setAuthenticationMethod(c.method);
        t.setPrivateKeyPath(c.key);
        t.setLocalPortForward(c.localPort, c.toHost, c.toPort);
        QString error;
        EXPECT_EQ(t.arguments(c.verbose, &error), c.expected) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name;
    }
}

struct UnsafeCase
{
    const char *name;
    QString host, login, key;
    const char *error;
};

TEST(SSHTunnelArguments, RefuseValuesSshWouldReadAsOptions)
{
    const UnsafeCase cases[] = {
        {"host as option", "-oProxyCommand=touch /tmp/x", "u", "", "invalidsshhost"},
        {"host with blank", "a b", "u", "", "invalidsshhost"},
        {"empty host", "", "u", "", "invalidsshhost"},
        {"user as option", "h", "-oProxyCommand=x", "", "invalidsshuser"},
        {"key path as option", "h", "u", "-oProxyCommand=x", "invalidsshkeypath"},
        {"key path breaking the quotes", "h", "u", "/k\" -oProxyCommand=\"x", "invalidsshkeypath"},
        {"key path with a line end", "h", "u", "/k\nProxyCommand x", "invalidsshkeypath"},
    };
    for (const UnsafeCase &c : cases) {
        SSHTunnel t(c.host, c.login);
        t.setAuthenticationMethod(c.key.isEmpty() ? 0 : 1);
        t.setPrivateKeyPath(c.key);
        t.setLocalPortForward(5000, "db", 1521);
        QString error;
        EXPECT_TRUE(t.arguments(false, &error).isEmpty()) << c.name;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.name;
    }
}

TEST(SSHTunnelArguments, RefusedSettingStartsNoSshAndSaysWhy)
{
    SSHTunnel t("-oProxyCommand=touch pwned", "u");
    t.setLocalPortForward(probeAvailablePort(0), "db", 1521);
    EXPECT_EQ(t.openTunnel(), -1);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.lastErrorMessage(), "sshtunnel: invalidsshhost");
}

QString valueOf(const QStringList &env, const QString &name)
{
    for (const QString &e : env)
        if (e.startsWith(name + "="))
            return e.mid(name.size() + 1);
    return "<missing>";
}

TEST(SSHTunnelEnvironment, CarriesThePromptVariablesAndNoPassword)
{
    SSHTunnel t("h", "u");
    t.setPassword("s3cret");
    t.setOwnerName("Prod DB", 3);
    const QStringList base{"PATH=/usr/bin", "DISPLAY=:7", "CIPHER=old", "SSH_AUTH_SOCK=/run/agent"};
    const QStringList env = t.environment(base, "/opt/k/KorvaneDesk", "0x1234", "/run/user/0/sock", 4242);
    EXPECT_EQ(valueOf(env, "PATH"), "/usr/bin");
    EXPECT_EQ(valueOf(env, "SSH_AUTH_SOCK"), "/run/agent");
    EXPECT_EQ(valueOf(env, "DISPLAY"), ":7") << "the user's display, not a forced one";
    EXPECT_EQ(valueOf(env, "SSH_ASKPASS"), "/opt/k/KorvaneDesk");
    EXPECT_EQ(valueOf(env, "SSH_ASKPASS_REQUIRE"), "force") << "the prompt is used without a display";
    EXPECT_EQ(valueOf(env, "CACHED_PASSWORD"), "1");
    EXPECT_EQ(valueOf(env, "SERVER_NAME"), "Prod DB");
    EXPECT_EQ(valueOf(env, "SERVER_TYPE"), "3");
    EXPECT_EQ(valueOf(env, "TUNNEL_ID"), "0x1234");
    EXPECT_EQ(valueOf(env, "TUNNEL_SOCKET"), "/run/user/0/sock");
    EXPECT_EQ(valueOf(env, "CIPHER"), QString::fromLatin1(SSHProofDigits(4242, SSHProofPrefixA())));
    EXPECT_EQ(env.filter("CIPHER=").size(), 1);
    EXPECT_TRUE(env.filter("s3cret").isEmpty());

    SSHTunnel anonymous("h", "u");
    const QStringList env2 = anonymous.environment({}, "/a", "0x1", "", 1);
    EXPECT_EQ(valueOf(env2, "CACHED_PASSWORD"), "0");
    EXPECT_EQ(valueOf(env2, "DISPLAY"), "<missing>") << "no display is made up";
    EXPECT_EQ(valueOf(env2, "SERVER_NAME"), "<missing>");
    EXPECT_EQ(valueOf(env2, "TUNNEL_SOCKET"), "<missing>");
}

TEST(SSHProof, IsPrefixAndHexDigestOfPrefixAndText)
{
    const QByteArray prefix("ABCDEFGHIJKLMNOPQRST");
    const QByteArray result = one_way_pass_crypt("00001A2B", prefix);
    ASSERT_EQ(result.size(), 60);
    EXPECT_EQ(result.left(20), prefix);
    unsigned char md[SHA_DIGEST_LENGTH];
    const QByteArray input = prefix + "00001A2B";
    SHA1(reinterpret_cast<const unsigned char *>(input.constData()), size_t(input.size()), md);
    EXPECT_EQ(result.mid(20), QByteArray(reinterpret_cast<const char *>(md), SHA_DIGEST_LENGTH).toHex());

    EXPECT_EQ(SSHProofDigits(0x1A2B, prefix), result.mid(20));
    EXPECT_TRUE(SSHProofMatches(result.mid(20), 0x1A2B, prefix));
    EXPECT_FALSE(SSHProofMatches(result.mid(20), 0x1A2C, prefix));
    EXPECT_FALSE(SSHProofMatches(result.mid(20), 0x1A2B, SSHProofPrefixB()));
    EXPECT_FALSE(SSHProofMatches(result.mid(20, 39), 0x1A2B, prefix));
    EXPECT_NE(SSHProofPrefixA(), SSHProofPrefixB());
}

TEST(SSHProof, PrefixesAreASettingKeepingTheBuiltInValues)
{
    const QByteArray a = SSHProofPrefixA(), b = SSHProofPrefixB();
    SetSSHProofPrefixes("another-prefix-A", "another-prefix-B-that-is-long");
    EXPECT_EQ(SSHProofPrefixA(), QByteArray("another-prefix-A\0\0\0\0", 20));
    EXPECT_EQ(SSHProofPrefixB(), QByteArray("another-prefix-B-tha"));
    SetSSHProofPrefixes(a, b);
    EXPECT_EQ(SSHProofPrefixA(), a);
}

struct StderrCase
{
    const char *name;
    QString chunk;
    int before;
    int after;
    bool started;
};

TEST(SSHTunnelStderr, LinesSetTheStatusLastMatchWins)
{
    const StderrCase cases[] = {
        {"nothing known", "debug1: Reading configuration data\n", 0, 0, false},
        {"success", "debug1: Authentication succeeded (publickey).\n", 0, 1, false},
        {"success, current OpenSSH", "Authenticated to h ([127.0.0.1]:22) using \"publickey\".\n", 0, 1,
         false},
        {"denied", "root@h: Permission denied (publickey).\n", 0, 2, false},
        {"refused", "ssh: connect to host h port 22: Connection refused\n", 0, 3, false},
        {"later line wins", "Permission denied (password).\ndebug1: Authentication succeeded (password).\n",
         0, 1, false},
        {"status kept without a match", "debug1: channel 0: new\n", 1, 1, false},
        {"unknown host key refused", "Host key verification failed.\r\n", 0, 5, false},
        {"changed host key",
         "@@@@@@@@@@@\n@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\n@@@@@@@@@@@\n"
         "Offending ECDSA key in /home/u/.ssh/known_hosts:3\nHost key verification failed.\n",
         0, 6, false},
        {"local port taken after authenticating",
         "Authenticated to h ([127.0.0.1]:22) using \"publickey\".\nbind [127.0.0.1]:5000: Address already in "
         "use\nchannel_setup_fwd_listener_tcpip: cannot listen to port: 5000\nCould not request local "
         "forwarding.\n",
         0, 7, false},
        {"session start",
         "debug1: Authentication succeeded (publickey).\ndebug1: Entering interactive session.\n", 0, 1,
         true},
    };
    for (const StderrCase &c : cases) {
        bool started = false;
        EXPECT_EQ(SSHTunnel::ParseStderrChunk(c.chunk, c.before, &started), c.after) << c.name;
        EXPECT_EQ(started, c.started) << c.name;
    }
}

TEST(SSHTunnelStderr, ErrorTextByStatusAndMethod)
{
    struct Row
    {
        int status;
        quint32 method;
        const char *text;
    } rows[] = {
        {1, 0, ""},
        {2, 0, "sshtunnel: invalidusernamepwd"},
        {2, 1, "sshtunnel: badprivatekey"},
        {3, 0, "sshtunnel: connrefused"},
        {4, 0, "sshtunnel: usercanceled"},
        {5, 0, "sshtunnel: sshhostkeyrejected"},
        {6, 0, "sshtunnel: sshhostkeychanged"},
        {0, 0, "sshtunnel: unknownerror"},
        {9, 0, "sshtunnel: unknownerror"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(SSHTunnel::ErrorTextForStatus(r.status, r.method), QString::fromLatin1(r.text)) << r.status;
}

TEST(SSHTunnelPrompt, YesNoQuestions)
{
    struct Row
    {
        QByteArray q;
        bool yesNo;
    } rows[] = {
        {"Are you sure you want to continue connecting (yes/no/[fingerprint])?", true},
        {"Continue? ", true},
        {"Continue?\t \n", true},
        {"?", true},
        {"Enter passphrase for key '/k': ", false},
        {"Password:", false},
        {"", false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(IsYesNoQuestion(r.q), r.yesNo) << r.q.constData();
}

TEST(SSHTunnelPrompt, AnswersOnlyOurOwnPendingSshChild)
{
    QString out;
    // No such tunnel, a foreign user, and a missing identifier are all refused.
    EXPECT_EQ(SSHTunnel::AnswerPromptRequest(out, ::getpid(), ::geteuid(), "0xdead", "Password:", false), -2);
    EXPECT_EQ(SSHTunnel::AnswerPromptRequest(out, ::getpid(), ::geteuid() + 1, "0xdead", "Password:", false),
              -1);
    EXPECT_EQ(SSHTunnel::AnswerPromptRequest(out, ::getpid(), ::geteuid(), "", "Password:", false), -1);
    EXPECT_TRUE(out.isEmpty());
}

TEST(SSHTunnelPrompt, PromptProcessNotUnderOurSshAnswersAnEmptyLine)
{
    // The askpass helper started by this test: its parent is no ssh, so the proof check fails.
    const QString helper = QStringLiteral(TUNNEL_ASKPASS_PATH);
    struct Row
    {
        const char *name;
        QStringList env;
    } rows[] = {
        {"no CIPHER", {"TUNNEL_ID=0x1"}},
        {"forged CIPHER",
         {"TUNNEL_ID=0x1", "CIPHER=" + QString::fromLatin1(SSHProofDigits(::getpid(), SSHProofPrefixA()))}},
    };
    for (const Row &r : rows) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &e : r.env)
            env.insert(e.section('=', 0, 0), e.section('=', 1));
        p.setProcessEnvironment(env);
        p.start(helper, {"Password for joe@h: "});
        ASSERT_TRUE(p.waitForFinished(10000)) << r.name;
        EXPECT_EQ(p.exitCode(), 0) << r.name;
        EXPECT_EQ(p.readAllStandardOutput(), QByteArray("\n")) << r.name;
    }
}

// A listening socket on a free loopback port (its number in *port), or -1.
int ListenOnFreePort(quint16 *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return -1;
    *port = ntohs(addr.sin_port);
    return fd;
}

// A child process that listens on a port of its own (or only sleeps) until killed.
struct ChildProcess
{
    pid_t pid = -1;
    quint16 port = 0;
    explicit ChildProcess(bool listens)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            quint16 p = 0;
            if (listens)
                ListenOnFreePort(&p);
            (void)!::write(fds[1], &p, sizeof p);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        if (::read(fds[0], &port, sizeof port) != sizeof port)
            port = 0;
        ::close(fds[0]);
    }
    ~ChildProcess()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// The tunnel counts as up only once ssh itself listens: a busy port may be another program's, or the
// local end of a connection that took the number after it was chosen.
TEST(SSHTunnelForward, ABusyPortIsOursOnlyWhenOurProcessOrItsChildListensOnIt)
{
    quint16 own = 0;
    const int listener = ListenOnFreePort(&own);
    ASSERT_GE(listener, 0);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(own);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(client, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    const quint16 outgoing = ntohs(addr.sin_port);
    ChildProcess listeningChild(true), sleepingChild(false);
    ASSERT_NE(listeningChild.port, 0);
    quint16 freed = 0;
    ::close(ListenOnFreePort(&freed));

    struct Case
    {
        const char *name;
        pid_t pid;
        quint16 port;
        bool ours;
    };
    const Case cases[] = {
        {"our own listener", ::getpid(), own, true},
        {"our child's listener", ::getpid(), listeningChild.port, true},
        {"the child itself", listeningChild.pid, listeningChild.port, true},
        {"a sibling's listener", sleepingChild.pid, listeningChild.port, false},
        {"the local end of an outgoing connection", ::getpid(), outgoing, false},
        {"a free port", ::getpid(), freed, false},
        {"no process", -1, own, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PortListenedOnBy(c.pid, c.port), c.ours) << c.name;
    // The outgoing connection's number reads as busy: alone, it would have passed for a forward.
    EXPECT_EQ(probeAvailablePort(outgoing), 0);
    ::close(client);
    ::close(listener);
}

} // namespace
