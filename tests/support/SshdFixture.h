#pragma once

#include "access/tunnel/TunnelLinks.h"

#include <QProcess>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// A real sshd on 127.0.0.1 (free port) with generated host and user keys, and a TCP echo service
// behind it; both stop with the object.
class SshdFixture
{
public:
    SshdFixture();
    ~SshdFixture();

    bool started() const { return m_port != 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    int echoPort() const { return m_echoPort; }
    QString user() const { return m_user; }
    QString dir() const { return m_dir; }
    QString plainKey() const { return m_dir + "/user_plain"; }
    QString protectedKey() const { return m_dir + "/user_protected"; }
    static QString passphrase() { return QStringLiteral("open sesame"); }
    QString hostPublicKey() const;
    // A wrapper that runs /usr/bin/ssh with no user configuration and a known-hosts file of the test.
    QString sshWrapper() const { return m_dir + "/ssh"; }

private:
    void runEcho();

    QString m_dir, m_user, m_error;
    int m_port = 0;
    int m_echoPort = 0;
    int m_echoFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_echo;
    QProcess m_sshd;
};

// Sends text to 127.0.0.1:port and reads the echo back ("" on failure).
QByteArray EchoThrough(int port, const QByteArray &text);

struct FakeConnection : TunnelConnectionLink
{
    QString host;
    int port = 0;
    TunnelProxy *proxy = nullptr;
    QString tunnelRemoteHost() const override { return host; }
    int tunnelRemotePort() const override { return port; }
    TunnelProxy *_tunnelproxy() const override { return proxy; }
};

struct FakeServer : TunnelServerLink
{
    QString name = "sshd test";
    int type = 3;
    std::optional<SSHParam> param;
    FakeConnection *conn = nullptr;
    QString tunnelServerName() const override { return name; }
    int tunnelServerType() const override { return type; }
    QString qcxProjectUUID() const override { return QString(); }
    std::optional<SSHParam> sshParam() const override { return param; }
    TunnelConnectionLink *sharedConnection() const override { return conn; }
};
