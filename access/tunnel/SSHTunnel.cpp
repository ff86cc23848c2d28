#include "access/tunnel/SSHTunnel.h"

#include "access/tunnel/PortListener.h"
#include "access/tunnel/SSHProof.h"
#include "access/tunnel/SSHTunnelPrompt.h"
#include "access/tunnel/TunnelLinks.h"
#include "access/tunnel/TunnelProxy.h"
#include "access/tunnel/TunnelServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// One ssh child: its process id and whether it was reaped.
struct SSHTunnelChild
{
    pid_t pid = -1;
    QString id; // "TUNNEL_ID": counted, so a later child never takes a closed one's
    std::mutex lock;
    bool reaped = false;
    // Set by the standard-error reader once ssh's pipe closed: every line ssh wrote has been read.
    std::atomic<bool> stderrEnded{false};

    bool running()
    {
        std::lock_guard<std::mutex> g(lock);
        if (reaped || pid <= 0)
            return false;
        int st = 0;
        const pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            reaped = true;
        return !reaped;
    }
};

// What the standard-error reader shares with the tunnel. The reader drains the pipe until ssh ends, so
// that ssh never blocks on a full pipe once the tunnel is up; it records only while `recording` is set.
struct SSHTunnelStderr
{
    std::mutex lock;
    QString message;
    int status = 0;
    std::atomic<bool> recording{false};
};

namespace {

// Tries of a fresh local port when another process took the probed one first.
constexpr int kLocalPortAttempts = 3;

std::mutex C_lckTunnelResource;
std::mutex M_lckTunnelPasswordServiceLock;
std::vector<std::shared_ptr<SSHTunnel>> C_aAllTunnelResources;
std::vector<std::weak_ptr<SSHTunnel>> M_aTunnelPasswordServicePool;

QString &sshProgramSetting()
{
    static QString path = QStringLiteral("/usr/bin/ssh");
    return path;
}

QString &askpassSetting()
{
    static QString path;
    return path;
}

void registerCleanUp()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::srand(unsigned(std::time(nullptr)));
        std::atexit(SSHTunnel::CleanUpAllTunnels);
    });
}

QString proofPath(pid_t pid)
{
    return SSHProofFolder() + QLatin1Char('/') + tmpFifoNameForTunnelPID(pid);
}

bool beginsAsOption(const QString &s)
{
    return s.startsWith(QLatin1Char('-'));
}

bool hasControlOrBlank(const QString &s)
{
    return std::any_of(s.begin(), s.end(),
                       [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

void readStderr(std::shared_ptr<SSHTunnelStderr> state, std::shared_ptr<SSHTunnelChild> child, int fd,
                bool echo)
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (!state->recording.load())
            continue;
        const QString chunk = QString::fromLatin1(buf, int(n));
        if (echo)
            std::fwrite(buf, 1, size_t(n), stdout);
        std::lock_guard<std::mutex> g(state->lock);
        state->message += chunk;
        bool started = false;
        state->status = SSHTunnel::ParseStderrChunk(chunk, state->status, &started);
        if (started)
            state->recording = false;
    }
    ::close(fd);
    child->stderrEnded = true;
}

struct Spawned
{
    pid_t pid = -1;
    int stderrFd = -1;
};

// Starts the program stopped (so that the proof file for its pid exists before it can ask anything),
// with standard output on the null device and standard error into a pipe.
Spawned spawnStopped(const QString &program, const QStringList &args, const QStringList &env,
                     const QString &cwd)
{
    std::vector<QByteArray> argStore, envStore;
    argStore.push_back(QFile::encodeName(program));
    for (const QString &a : args)
        argStore.push_back(a.toLocal8Bit());
    for (const QString &e : env)
        envStore.push_back(e.toLocal8Bit());
    std::vector<char *> argv, envp;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(cwd);

    Spawned s;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return s;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return s;
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(pipeFds[1], 2);
        ::close_range(3, ~0U, 0);
        // No controlling terminal: ssh then asks through SSH_ASKPASS only.
        ::setsid();
        // A tunnel never outlives the program, even when the program ends without its clean-up.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (!dir.isEmpty() && ::chdir(dir.constData()) != 0) {
            // stay in the current folder
        }
        ::kill(::getpid(), SIGSTOP);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    int st = 0;
    while (::waitpid(pid, &st, WUNTRACED) < 0 && errno == EINTR) {
    }
    s.pid = pid;
    s.stderrFd = pipeFds[0];
    return s;
}

} // namespace

quint16 probeAvailablePort(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    quint16 result = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 && ::listen(fd, 1) == 0) {
        socklen_t len = sizeof addr;
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
            result = ntohs(addr.sin_port);
    }
    ::close(fd);
    return result;
}

SSHTunnel::SSHTunnel(const QString &host, const QString &login)
    : sshHost(host), sshLogin(login), m_stderr(std::make_shared<SSHTunnelStderr>())
{
    registerCleanUp();
}

SSHTunnel::~SSHTunnel()
{
    closeTunnel();
    std::fill(sshPassword.begin(), sshPassword.end(), QChar(0));
}

void SSHTunnel::setPassword(const QString &password)
{
    sshPassword = password;
    cachedPassword = true;
}

void SSHTunnel::setLocalPortForward(quint16 local, const QString &host, quint16 port)
{
    localPort = local;
    toHost = host;
    toPort = port;
}

void SSHTunnel::setOwnerName(const QString &name, int type)
{
    _ownerName = name;
    _ownerType = type;
}

bool SSHTunnel::reaches(const SSHParam &param, const QString &host, int port) const
{
    const auto keyOf = [](quint32 method, const QString &path) { return method == 1 ? path : QString(); };
    return sshHost == param.host && sshPort == quint16(param.port) && sshLogin == param.login &&
           authMethod == param.authmethod &&
           keyOf(authMethod, pkeyPath) == keyOf(param.authmethod, param.pkeypath) && toHost == host &&
           toPort == quint16(port);
}

QString SSHTunnel::entryHost() const
{
    return toHost.isNull() ? QString() : QStringLiteral("127.0.0.1");
}

quint16 SSHTunnel::entryPort() const
{
    return toHost.isNull() ? 0 : localPort;
}

QString SSHTunnel::sshProgram()
{
    return sshProgramSetting();
}

void SSHTunnel::setSSHProgram(const QString &path)
{
    sshProgramSetting() = path;
}

QString SSHTunnel::askpassProgram()
{
    return askpassSetting().isEmpty() ? QCoreApplication::applicationFilePath() : askpassSetting();
}

void SSHTunnel::setAskpassProgram(const QString &path)
{
    askpassSetting() = path;
}

QStringList SSHTunnel::arguments(bool verbose, QString *error) const
{
    // A value that begins with "-" would be read by ssh as one more option ("-oProxyCommand=...").
    QString refused;
    if (sshHost.isEmpty() || beginsAsOption(sshHost) || hasControlOrBlank(sshHost))
        refused = QStringLiteral("invalidsshhost");
    else if (beginsAsOption(sshLogin) || hasControlOrBlank(sshLogin))
        refused = QStringLiteral("invalidsshuser");
    else if (authMethod == 1 &&
             (beginsAsOption(pkeyPath) || pkeyPath.contains(QLatin1Char('"')) ||
              pkeyPath.contains(QLatin1Char('\n')) || pkeyPath.contains(QLatin1Char('\r'))))
        refused = QStringLiteral("invalidsshkeypath");
    if (!refused.isEmpty()) {
        if (error != nullptr)
            *error = refused;
        return {};
    }

    QStringList args{QStringLiteral("-n"), QStringLiteral("-N"), QStringLiteral("-Snone"),
                     verbose ? QStringLiteral("-vvv") : QStringLiteral("-v")};
    if (forceV1)
        args << QStringLiteral("-1");
    if (useCompression)
        args << QStringLiteral("-C");
    if (!sshLogin.isEmpty())
        args << QStringLiteral("-l%1").arg(sshLogin);
    // The address the program connects to, alone: a forward on "localhost" succeeds when ssh gets
    // only [::1] (127.0.0.1 taken at that moment), and the wait for 127.0.0.1 would never end.
    // ssh splits the forward at colons: an IPv6 address goes in brackets.
    const QString target = toHost.contains(QLatin1Char(':')) && !toHost.startsWith(QLatin1Char('['))
                               ? QLatin1Char('[') + toHost + QLatin1Char(']')
                               : toHost;
    args << QStringLiteral("-L127.0.0.1:%1:%2:%3").arg(localPort).arg(target).arg(toPort);
    if (sshPort != 0)
        args << QStringLiteral("-p%1").arg(sshPort);
    args << sshHost;
    if (authMethod == 0) {
        args << QStringLiteral("-oPreferredAuthentications password,keyboard-interactive");
    } else {
        args << QStringLiteral("-oPreferredAuthentications publickey");
        if (authMethod == 1 && !pkeyPath.isEmpty())
            args << QStringLiteral("-oIdentityFile \"%1\"").arg(pkeyPath);
    }
    args << QStringLiteral("-oNumberOfPasswordPrompts 1");
    // A forward ssh cannot listen on must end it, or the tunnel would wait on a port it never holds.
    args << QStringLiteral("-oExitOnForwardFailure yes");
    return args;
}

QStringList SSHTunnel::environment(const QStringList &base, const QString &askpass, const QString &tunnelId,
                                   const QString &serviceName, pid_t ownPid) const
{
    // DISPLAY stays as the user has it: ssh is told to use the prompt program without one.
    static const QStringList replaced{"SSH_ASKPASS", "SSH_ASKPASS_REQUIRE", "CACHED_PASSWORD",
                                      "SERVER_NAME", "SERVER_TYPE",         "CIPHER",
                                      "TUNNEL_ID",   kTunnelSocketVariable};
    QStringList env;
    for (const QString &entry : base) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        if (!replaced.contains(name))
            env << entry;
    }
    env << QStringLiteral("SSH_ASKPASS=%1").arg(askpass) << QStringLiteral("SSH_ASKPASS_REQUIRE=force")
        << QStringLiteral("CACHED_PASSWORD=%1").arg(cachedPassword ? "1" : "0");
    if (!_ownerName.isEmpty())
        env << QStringLiteral("SERVER_NAME=%1").arg(_ownerName)
            << QStringLiteral("SERVER_TYPE=%1").arg(_ownerType);
    env << QStringLiteral("CIPHER=%1").arg(QString::fromLatin1(SSHProofDigits(ownPid, SSHProofPrefixA())))
        << QStringLiteral("TUNNEL_ID=%1").arg(tunnelId);
    if (!serviceName.isEmpty())
        env << QStringLiteral("%1=%2").arg(QLatin1String(kTunnelSocketVariable), serviceName);
    return env;
}

int SSHTunnel::ParseStderrChunk(const QString &chunk, int status, bool *sessionStarted)
{
    const QStringList lines = chunk.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // OpenSSH 8.5 and later say "Authenticated to <host> ... using ..." instead.
        if (line.contains(QLatin1String("Authentication succeeded")) ||
            line.startsWith(QLatin1String("Authenticated to ")))
            status = AuthSucceeded;
        else if (line.contains(QLatin1String("Permission denied")))
            status = PermissionDenied;
        else if (line.contains(QLatin1String("Connection refused")))
            status = ConnectionRefused;
        else if (line.contains(QLatin1String("REMOTE HOST IDENTIFICATION HAS CHANGED")))
            status = HostKeyChanged;
        // Follows the warning of a changed key too, which names the cause better.
        else if (line.contains(QLatin1String("Host key verification failed")) && status != HostKeyChanged)
            status = HostKeyRejected;
        else if (line.contains(QLatin1String("cannot listen to port")))
            status = LocalPortTaken;
    }
    if (sessionStarted != nullptr)
        *sessionStarted = chunk.contains(QLatin1String("Entering interactive session."));
    return status;
}

QString SSHTunnel::ErrorTextForStatus(int status, quint32 method)
{
    switch (status) {
    case AuthSucceeded:
        return QString();
    case PermissionDenied:
        return TunnelErrorText(method != 0 ? QStringLiteral("badprivatekey")
                                           : QStringLiteral("invalidusernamepwd"));
    case ConnectionRefused:
        return TunnelErrorText(QStringLiteral("connrefused"));
    case UserCancelled:
        return TunnelErrorText(QStringLiteral("usercanceled"));
    case HostKeyRejected:
        return TunnelErrorText(QStringLiteral("sshhostkeyrejected"));
    case HostKeyChanged:
        return TunnelErrorText(QStringLiteral("sshhostkeychanged"));
    default:
        return TunnelErrorText(QStringLiteral("unknownerror"));
    }
}

QString SSHTunnel::lastErrorMessage() const
{
    if (!m_settingError.isEmpty())
        return TunnelErrorText(m_settingError);
    return ErrorTextForStatus(status(), authMethod);
}

int SSHTunnel::status() const
{
    std::lock_guard<std::mutex> g(m_stderr->lock);
    return m_stderr->status;
}

bool SSHTunnel::isRunning() const
{
    const std::shared_ptr<SSHTunnelChild> child = m_tunnelTask;
    return child && child->running();
}

pid_t SSHTunnel::childPid() const
{
    const std::shared_ptr<SSHTunnelChild> child = m_tunnelTask;
    return child ? child->pid : -1;
}

QString SSHTunnel::tunnelIdentifier() const
{
    const std::shared_ptr<SSHTunnelChild> child = m_tunnelTask;
    return child ? child->id : QString();
}

QString SSHTunnel::tmpFifoName() const
{
    return tmpFifoNameForTunnelPID(childPid());
}

void SSHTunnel::logError()
{
    std::lock_guard<std::mutex> g(m_stderr->lock);
    m_stderr->message.clear();
    m_stderr->status = 0;
    m_stderr->recording = true;
}

void SSHTunnel::stopLogError()
{
    m_stderr->recording = false;
}

int SSHTunnel::openTunnel()
{
    std::unique_lock<std::mutex> lock(C_lckTunnelResource);
    if (isRunning())
        return 0;
    m_settingError.clear();
    const QString program = sshProgram();
    if (!QFileInfo(program).isExecutable()) {
        lock.unlock();
        tunnelServices().alert(TunnelLocalized("error"), TunnelLocalized("requiredSshBinaryMissing"));
        return -1;
    }
    QString refused;
    const QStringList args = arguments(tunnelServices().showSSHDebugMessage(), &refused);
    if (args.isEmpty()) {
        m_settingError = refused;
        return -1;
    }
    const QString service = SSHPasswordService::ensureListening();

    static std::atomic<quint64> lastTunnelId{0};
    auto child = std::make_shared<SSHTunnelChild>();
    child->id = QString::number(++lastTunnelId);
    const QString tunnelId = child->id;
    const QStringList env = environment(QProcessEnvironment::systemEnvironment().toStringList(),
                                        askpassProgram(), tunnelId, service, ::getpid());
    const Spawned s = spawnStopped(program, args, env, QCoreApplication::applicationDirPath());
    if (s.pid <= 0)
        return -1;
    child->pid = s.pid;
    m_tunnelTask = child;
    {
        std::lock_guard<std::mutex> g(M_lckTunnelPasswordServiceLock);
        M_aTunnelPasswordServicePool.push_back(weak_from_this());
        fPendingForPassword = true;
    }

    const QString folder = SSHProofFolder();
    if (!QFileInfo::exists(folder)) {
        qInfo("Creating Temp. Dir. %s", qPrintable(folder));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFile proof(proofPath(s.pid));
    proof.remove();
    bool written =
        proof.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
    if (written)
        written = proof.write(SSHProofDigits(s.pid, SSHProofPrefixB())) == 40 && proof.flush();
    proof.close();
    if (!written) {
        ::kill(s.pid, SIGCONT);
        ::close(s.stderrFd);
        m_tunnelTask.reset();
        {
            std::lock_guard<std::mutex> g(M_lckTunnelPasswordServiceLock);
            fPendingForPassword = false;
        }
        stopChild(child);
        lock.unlock();
        tunnelServices().alert(TunnelLocalized("error"),
                               QStringLiteral("Require privilege to directory %1").arg(folder));
        return -1;
    }
    // Recorded from ssh's first line: on a busy machine ssh may have failed before the caller waits.
    logError();
    std::thread(readStderr, m_stderr, child, s.stderrFd, tunnelServices().showSSHDebugMessage()).detach();
    ::kill(s.pid, SIGCONT);
    return 0;
}

void SSHTunnel::stopChild(const std::shared_ptr<SSHTunnelChild> &child)
{
    if (!child || child->pid <= 0)
        return;
    QFile::remove(proofPath(child->pid));
    using namespace std::chrono;
    const auto start = steady_clock::now();
    ::kill(child->pid, SIGINT);
    while (child->running() && steady_clock::now() - start < seconds(3))
        std::this_thread::sleep_for(milliseconds(50));
    if (child->running()) {
        ::kill(child->pid, SIGTERM);
        while (child->running() && steady_clock::now() - start < seconds(15))
            std::this_thread::sleep_for(milliseconds(50));
    }
    if (child->running()) {
        qWarning("closeTunnel: Tunnel not responding for over 15s. Killing...");
        ::kill(child->pid, SIGKILL);
        std::this_thread::sleep_for(milliseconds(50));
        child->running();
    }
}

int SSHTunnel::closeTunnel()
{
    std::shared_ptr<SSHTunnelChild> child;
    {
        std::lock_guard<std::mutex> lock(C_lckTunnelResource);
        std::lock_guard<std::mutex> g(M_lckTunnelPasswordServiceLock);
        child = std::move(m_tunnelTask);
        m_tunnelTask.reset();
        fPendingForPassword = false;
    }
    if (!child)
        return -1;
    stopChild(child);
    return 0;
}

void SSHTunnel::cancelTunnel()
{
    stopLogError();
    {
        std::lock_guard<std::mutex> g(m_stderr->lock);
        m_stderr->status = UserCancelled;
    }
    closeTunnel();
}

// ---- registry ----

std::shared_ptr<SSHTunnel> SSHTunnel::AcquireTunnelServiceForConnection(TunnelConnectionLink *conn,
                                                                        TunnelServerLink *server)
{
    if (conn == nullptr || server == nullptr)
        return nullptr;
    const std::optional<SSHParam> param = server->sshParam();
    if (!param)
        return nullptr;
    return acquireWith(conn, *param, server->tunnelServerName(), server->tunnelServerType(),
                       conn->_tunnelproxy());
}

std::shared_ptr<SSHTunnel> SSHTunnel::AcquireTunnelServiceForConnection(TunnelConnectionLink *conn,
                                                                        TunnelProxy *proxy)
{
    if (conn == nullptr || proxy == nullptr)
        return nullptr;
    const std::optional<SSHParam> param = proxy->sshParameters();
    if (!param)
        return nullptr;
    return acquireWith(conn, *param, proxy->serverName(), proxy->serverType(), proxy);
}

std::shared_ptr<SSHTunnel> SSHTunnel::acquireWith(TunnelConnectionLink *conn, const SSHParam &param,
                                                  const QString &owner, int ownerType, TunnelProxy *proxy)
{
    quint16 port = probeAvailablePort(0);
    if (port == 0)
        return nullptr;
    auto tunnel = std::make_shared<SSHTunnel>(param.host, param.login);
    tunnel->setSSHPort(quint16(param.port));
    tunnel->setUsesCompression(param.usecompression, false);
    tunnel->setAuthenticationMethod(param.authmethod);
    tunnel->setPrivateKeyPath(param.pkeypath);
    if (param.cachedpwd)
        tunnel->setPassword(param.password);
    {
        std::lock_guard<std::mutex> g(C_lckTunnelResource);
        C_aAllTunnelResources.push_back(tunnel);
    }
    tunnel->m_acquireCount = 1;
    tunnel->setOwnerName(owner, ownerType);

    // The port is free when probed, but another process may take it before ssh listens there: ssh
    // then ends at once, and a fresh port is tried.
    for (int attempt = 1;; ++attempt) {
        tunnel->setLocalPortForward(port, conn->tunnelRemoteHost(), quint16(conn->tunnelRemotePort()));
        if (tunnel->openTunnel() == 0)
            waitForForward(tunnel, true);
        if (tunnel->isRunning() || tunnel->status() != LocalPortTaken || attempt == kLocalPortAttempts)
            break;
        if ((port = probeAvailablePort(0)) == 0)
            break;
    }
    if (proxy != nullptr)
        proxy->_setLastErrorMessage(tunnel->lastErrorMessage());
    if (tunnel->isRunning()) {
        QFile::remove(proofPath(tunnel->childPid()));
        return tunnel;
    }
    dropFromList(tunnel);
    return nullptr;
}

bool SSHTunnel::waitForForward(const std::shared_ptr<SSHTunnel> &tunnel, bool withProgress)
{
    std::function<void()> closeProgress;
    std::weak_ptr<SSHTunnel> weak = tunnel;
    if (withProgress && tunnelServices().hasGUI() && tunnelServices().beginProgress)
        closeProgress = tunnelServices().beginProgress(
            QStringLiteral("%1...").arg(TunnelLocalized("establishingsshtunnel")), [weak] {
                if (auto t = weak.lock())
                    t->CancelConnection();
            });
    const std::shared_ptr<SSHTunnelChild> child = tunnel->m_tunnelTask;
    // No time limit: ssh ending, Stop, or ssh listening on the port ends the wait. A busy port alone
    // is not enough: another process may hold the number (ssh then ends, told to by its options).
    while (probeAvailablePort(tunnel->localPort) != 0 ||
           !PortListenedOnBy(child ? child->pid : -1, tunnel->localPort)) {
        if (!tunnel->m_tunnelTask || !tunnel->isRunning())
            break;
        ServeTunnelEventsFor(30);
    }
    // The reader may still hold the lines that led here: give it a moment to reach the start of the
    // session (it stops recording there) or to take the last lines of an ssh that ended.
    for (int i = 0; i < 40 && tunnel->m_stderr->recording && tunnel->isRunning(); ++i)
        ServeTunnelEventsFor(25);
    // An ssh that ended has written its last lines: they name the failure once the reader has them
    // all. A process ssh left behind may hold the pipe open, hence the bound.
    for (int i = 0; i < 200 && child && !child->stderrEnded && !tunnel->isRunning(); ++i)
        ServeTunnelEventsFor(25);
    tunnel->stopLogError();
    if (closeProgress)
        closeProgress();
    return tunnel->isRunning();
}

void SSHTunnel::dropFromList(const std::shared_ptr<SSHTunnel> &tunnel)
{
    // Whatever leaves the list is destroyed after the lock is given back (destruction takes it too).
    std::vector<std::shared_ptr<SSHTunnel>> leaving;
    std::lock_guard<std::mutex> g(C_lckTunnelResource);
    auto &list = C_aAllTunnelResources;
    const auto from =
        std::stable_partition(list.begin(), list.end(), [&](const auto &t) { return t != tunnel; });
    leaving.assign(std::make_move_iterator(from), std::make_move_iterator(list.end()));
    list.erase(from, list.end());
}

std::shared_ptr<SSHTunnel> SSHTunnel::AcquireTunnelServiceForServerNamed(const QString &name, int type,
                                                                         const QString &projectUUID)
{
    TunnelServerLink *server =
        tunnelServices().findServer ? tunnelServices().findServer(name, type, projectUUID) : nullptr;
    const std::optional<SSHParam> param = server != nullptr ? server->sshParam() : std::nullopt;
    TunnelConnectionLink *conn = server != nullptr ? server->sharedConnection() : nullptr;
    if (!param || conn == nullptr)
        return nullptr;
    {
        // The name only finds the settings: a tunnel is shared by what it reaches, whoever opened it
        // and whatever that connection is called now.
        std::lock_guard<std::mutex> g(C_lckTunnelResource);
        for (const auto &t : C_aAllTunnelResources) {
            if (t->reaches(*param, conn->tunnelRemoteHost(), conn->tunnelRemotePort())) {
                t->acquireTunnel();
                return t;
            }
        }
    }
    return AcquireTunnelServiceForConnection(conn, server);
}

std::shared_ptr<SSHTunnel> SSHTunnel::ReopenTunnelServiceBy(std::shared_ptr<SSHTunnel> tunnel,
                                                            TunnelConnectionLink *conn, TunnelProxy *proxy)
{
    if (!tunnel)
        return AcquireTunnelServiceForConnection(conn, proxy);
    if (proxy != nullptr && !proxy->serverName().isEmpty())
        tunnel->setOwnerName(proxy->serverName(), proxy->serverType());
    if (tunnel->localPort == 0 || (!tunnel->isRunning() && probeAvailablePort(tunnel->localPort) == 0)) {
        const quint16 port = probeAvailablePort(0);
        if (port == 0) {
            dropFromList(tunnel);
            return nullptr;
        }
        tunnel->localPort = port;
    }
    if (tunnel->openTunnel() == 0)
        waitForForward(tunnel, false);
    TunnelProxy *target = proxy != nullptr ? proxy : (conn != nullptr ? conn->_tunnelproxy() : nullptr);
    if (target != nullptr)
        target->_setLastErrorMessage(tunnel->lastErrorMessage());
    if (tunnel->isRunning())
        return tunnel;
    dropFromList(tunnel);
    return nullptr;
}

std::shared_ptr<SSHTunnel> SSHTunnel::ReopenTunnelServiceBy(std::shared_ptr<SSHTunnel> tunnel,
                                                            const QString &name, int type,
                                                            const QString &projectUUID)
{
    if (!tunnel)
        return AcquireTunnelServiceForServerNamed(name, type, projectUUID);
    TunnelServerLink *server =
        tunnelServices().findServer ? tunnelServices().findServer(name, type, projectUUID) : nullptr;
    if (server == nullptr || !server->sshParam()) {
        dropFromList(tunnel);
        return nullptr;
    }
    // An ssh started again may ask for its password: the saved one is looked up under the name of the
    // connection reopening it, as it is called now.
    tunnel->setOwnerName(server->tunnelServerName(), server->tunnelServerType());
    TunnelConnectionLink *conn = server->sharedConnection();
    return ReopenTunnelServiceBy(tunnel, conn, conn != nullptr ? conn->_tunnelproxy() : nullptr);
}

void SSHTunnel::ReleaseTunnelServiceBy(const std::shared_ptr<SSHTunnel> &tunnel)
{
    if (!tunnel)
        return;
    if (tunnel->m_acquireCount == 1) {
        tunnel->closeTunnel();
        dropFromList(tunnel);
    }
    tunnel->releaseTunnel();
}

void SSHTunnel::CleanUpAllTunnels()
{
    std::vector<std::shared_ptr<SSHTunnel>> list;
    {
        std::lock_guard<std::mutex> g(C_lckTunnelResource);
        list.swap(C_aAllTunnelResources);
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->closeTunnel();
}

int SSHTunnel::liveTunnelCount()
{
    std::lock_guard<std::mutex> g(C_lckTunnelResource);
    return int(C_aAllTunnelResources.size());
}

// ---- the password hand-over inside the running program ----

int SSHTunnel::AnswerPromptRequest(QString &out, pid_t peerPid, uid_t peerUid, const QString &tunnelId,
                                   const QString &phrase, bool confirm)
{
    out.clear();
    if (tunnelId.isEmpty() || peerUid != ::geteuid() || peerPid <= 0)
        return -1;
    const pid_t peerParent = ProcParentPid(peerPid);

    std::shared_ptr<SSHTunnel> found;
    std::vector<std::shared_ptr<SSHTunnel>> seen; // released only after the locks
    {
        std::lock_guard<std::mutex> lock(C_lckTunnelResource);
        std::lock_guard<std::mutex> g(M_lckTunnelPasswordServiceLock);
        auto &pool = M_aTunnelPasswordServicePool;
        for (auto it = pool.begin(); it != pool.end();) {
            std::shared_ptr<SSHTunnel> t = it->lock();
            seen.push_back(t);
            if (!t || !t->fPendingForPassword) {
                it = pool.erase(it);
                continue;
            }
            // The peer must be the prompt process our own ssh child started.
            if (t->tunnelIdentifier() == tunnelId && t->childPid() == peerParent && t->isRunning()) {
                found = t;
                if (!confirm) {
                    pool.erase(it);
                    t->fPendingForPassword = false;
                }
                break;
            }
            ++it;
        }
    }
    if (!found)
        return -2;

    if (confirm) {
        const bool yes =
            tunnelServices().hasGUI() && tunnelServices().confirm(TunnelLocalized("warning"), phrase);
        out = yes ? QStringLiteral("yes") : QStringLiteral("no");
        return 0;
    }

    QString password;
    if (found->cachedPassword) {
        password = found->sshPassword;
    } else if (std::optional<QString> saved = tunnelServices().savedSSHPassword(found->_ownerName)) {
        password = *saved;
    } else {
        if (!tunnelServices().hasGUI())
            return 1;
        std::optional<QString> typed =
            tunnelServices().inputPassword(TunnelLocalized("entersshpassword"), phrase);
        if (!typed) {
            if (found->childPid() > 0)
                ::kill(found->childPid(), SIGINT);
            found->stopLogError();
            std::lock_guard<std::mutex> g(found->m_stderr->lock);
            found->m_stderr->status = UserCancelled;
            return 1;
        }
        password = *typed;
    }
    std::lock_guard<std::mutex> lock(C_lckTunnelResource);
    if (found->isRunning())
        out = password;
    return 0;
}
