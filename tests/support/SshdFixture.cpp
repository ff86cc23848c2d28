#include "support/SshdFixture.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int listenLoopback(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr *>(&addr), len);
    ::listen(fd, 8);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool run(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        *error = program + ": " + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

SshdFixture::SshdFixture()
{
    m_dir = QString::fromStdString(korvane::test::TestHomePath()) + "/sshd";
    QDir().mkpath(m_dir);
    const passwd *pw = ::getpwuid(::geteuid());
    m_user = QString::fromLocal8Bit(pw != nullptr ? pw->pw_name : "root");
    for (const char *f : {"host", "user_plain", "user_protected"})
        QFile::remove(m_dir + "/" + f), QFile::remove(m_dir + "/" + f + ".pub");
    if (!run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", m_dir + "/host"}, &m_error) ||
        !run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", plainKey()}, &m_error) ||
        !run("ssh-keygen", {"-q", "-t", "ed25519", "-N", passphrase(), "-f", protectedKey()}, &m_error))
        return;
    QFile auth(m_dir + "/authorized_keys");
    auth.open(QIODevice::WriteOnly);
    for (const QString &k : {plainKey(), protectedKey()}) {
        QFile pub(k + ".pub");
        pub.open(QIODevice::ReadOnly);
        auth.write(pub.readAll());
    }
    auth.close();

    m_echoFd = listenLoopback(&m_echoPort);
    m_echo = std::thread([this] { runEcho(); });

    const int port = [] {
        int p = 0;
        const int fd = listenLoopback(&p);
        ::close(fd);
        return p;
    }();
    QFile cfg(m_dir + "/sshd_config");
    cfg.open(QIODevice::WriteOnly);
    cfg.write(QStringLiteral(
                  "Port %1\nListenAddress 127.0.0.1\nHostKey %2/host\nAuthorizedKeysFile %2/authorized_keys\n"
                  "StrictModes no\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                  "PubkeyAuthentication yes\nAllowTcpForwarding yes\nPermitRootLogin prohibit-password\n"
                  "PidFile %2/sshd.pid\nLogLevel VERBOSE\n")
                  .arg(port)
                  .arg(m_dir)
                  .toUtf8());
    cfg.close();

    QFile wrapper(sshWrapper());
    wrapper.open(QIODevice::WriteOnly);
    wrapper.write(
        QStringLiteral("#!/bin/sh\nexec /usr/bin/ssh -F /dev/null -oUserKnownHostsFile=%1/known_hosts_ssh "
                       "-oGlobalKnownHostsFile=/dev/null -oIdentitiesOnly=yes -oIdentityAgent=none \"$@\"\n")
            .arg(m_dir)
            .toUtf8());
    wrapper.close();
    QFile::setPermissions(sshWrapper(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // sshd started by root wants its privilege separation folder.
    if (::geteuid() == 0)
        ::mkdir("/run/sshd", 0755);
    m_sshd.setProcessChannelMode(QProcess::MergedChannels);
    // sshd goes with the test process, however it ends.
    m_sshd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_sshd.start("/usr/sbin/sshd", {"-D", "-e", "-f", m_dir + "/sshd_config"});
    if (!m_sshd.waitForStarted(5000)) {
        m_error = "sshd did not start";
        return;
    }
    for (int i = 0; i < 100; ++i) {
        const int fd = connectLoopback(port);
        if (fd >= 0) {
            ::close(fd);
            m_port = port;
            return;
        }
        if (m_sshd.state() != QProcess::Running)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_error = "sshd is not listening: " + QString::fromLocal8Bit(m_sshd.readAll());
}

SshdFixture::~SshdFixture()
{
    if (m_sshd.state() == QProcess::Running) {
        m_sshd.terminate();
        if (!m_sshd.waitForFinished(5000))
            m_sshd.kill();
        m_sshd.waitForFinished(2000);
    }
    m_stop = true;
    if (m_echo.joinable())
        m_echo.join();
    if (m_echoFd >= 0)
        ::close(m_echoFd);
}

QString SshdFixture::hostPublicKey() const
{
    QFile pub(m_dir + "/host.pub");
    pub.open(QIODevice::ReadOnly);
    return QString::fromLatin1(pub.readAll()).trimmed();
}

void SshdFixture::runEcho()
{
    while (!m_stop) {
        pollfd p{m_echoFd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int c = ::accept(m_echoFd, nullptr, nullptr);
        if (c < 0)
            continue;
        std::thread([c] {
            char buf[4096];
            ssize_t n;
            while ((n = ::recv(c, buf, sizeof buf, 0)) > 0)
                ::send(c, buf, size_t(n), MSG_NOSIGNAL);
            ::close(c);
        }).detach();
    }
}

QByteArray EchoThrough(int port, const QByteArray &text)
{
    const int fd = connectLoopback(port);
    if (fd < 0)
        return QByteArray();
    ::send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
    QByteArray got;
    char buf[4096];
    while (got.size() < text.size()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            break;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        got.append(buf, int(n));
    }
    ::close(fd);
    return got;
}
