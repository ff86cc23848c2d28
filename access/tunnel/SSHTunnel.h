#pragma once

#include "access/tunnel/TunnelParams.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <sys/types.h>

class TunnelConnectionLink;
class TunnelServerLink;
class TunnelProxy;
struct SSHTunnelChild;
struct SSHTunnelStderr;

// Binds a listening socket on the port (0: any) of all interfaces and closes it: the bound port when
// the port is free, 0 when it is in use.
quint16 probeAvailablePort(quint16 port);

// Local port forwarding through the system ssh client, which uses this program's own executable as its
// password prompt (see SSHTunnelPrompt.h). Tunnels are kept in one process-wide list and shared by what
// they reach (SSH host, port, user, key and the forward's target), never by the owner's name alone: a
// renamed connection and a new one under its old name must not meet in one tunnel.
class SSHTunnel : public std::enable_shared_from_this<SSHTunnel>
{
public:
    enum Status {
        StatusUnknown = 0,
        AuthSucceeded = 1,
        PermissionDenied = 2,
        ConnectionRefused = 3,
        UserCancelled = 4,
        HostKeyRejected = 5, // the user said no to an unknown host key
        HostKeyChanged = 6,
        LocalPortTaken = 7 // another process took the forward's port between the probe and ssh's listen
    };

    SSHTunnel(const QString &host, const QString &login); // initWithHost:andLogin:
    ~SSHTunnel();
    SSHTunnel(const SSHTunnel &) = delete;
    SSHTunnel &operator=(const SSHTunnel &) = delete;

    static quint16 defaultSSHPort() { return 22; }

    void setSSHPort(quint16 port) { sshPort = port; }
    void setUsesCompression(bool compression, bool v1)
    {
        useCompression = compression;
        forceV1 = v1;
    }
    void setAuthenticationMethod(quint32 method) { authMethod = method; }
    void setPrivateKeyPath(const QString &path) { pkeyPath = path; }
    void setPassword(const QString &password);
    void setLocalPortForward(quint16 local, const QString &host, quint16 port);
    void setOwnerName(const QString &name, int type);

    QString entryHost() const;
    quint16 entryPort() const;
    QString ownerName() const { return _ownerName; }
    // True when this tunnel logs in as the settings say and forwards to host:port.
    bool reaches(const SSHParam &param, const QString &host, int port) const;
    int ownerType() const { return _ownerType; }
    quint32 acquireCount() const { return m_acquireCount; }

    void acquireTunnel() { ++m_acquireCount; }
    void releaseTunnel()
    {
        if (m_acquireCount > 0)
            --m_acquireCount;
    }

    int openTunnel();  // 0, or -1 when ssh cannot be started
    int closeTunnel(); // 0 when a child was stopped, -1 when there was none
    void cancelTunnel();
    void CancelConnection() { cancelTunnel(); }
    void logError();
    void stopLogError();
    QString lastErrorMessage() const;
    QString tmpFifoName() const;
    int status() const;
    bool isRunning() const;
    pid_t childPid() const;
    // "TUNNEL_ID" of the running child (a count of the children started), empty without one.
    QString tunnelIdentifier() const;

    // ssh's arguments for the current settings; empty (and *error set to a text key) when a host, user or
    // key path would be read by ssh as an option or breaks the option's quoting.
    QStringList arguments(bool verbose, QString *error = nullptr) const;
    // ssh's environment: base plus the prompt variables of this tunnel.
    QStringList environment(const QStringList &base, const QString &askpass, const QString &tunnelId,
                            const QString &serviceName, pid_t ownPid) const;

    // Registry (main thread).
    static std::shared_ptr<SSHTunnel> AcquireTunnelServiceForConnection(TunnelConnectionLink *conn,
                                                                        TunnelServerLink *server);
    static std::shared_ptr<SSHTunnel> AcquireTunnelServiceForConnection(TunnelConnectionLink *conn,
                                                                        TunnelProxy *proxy);
    static std::shared_ptr<SSHTunnel> AcquireTunnelServiceForServerNamed(const QString &name, int type,
                                                                         const QString &projectUUID);
    static std::shared_ptr<SSHTunnel> ReopenTunnelServiceBy(std::shared_ptr<SSHTunnel> tunnel,
                                                            TunnelConnectionLink *conn, TunnelProxy *proxy);
    static std::shared_ptr<SSHTunnel> ReopenTunnelServiceBy(std::shared_ptr<SSHTunnel> tunnel,
                                                            const QString &name, int type,
                                                            const QString &projectUUID);
    static void ReleaseTunnelServiceBy(const std::shared_ptr<SSHTunnel> &tunnel);
    static void CleanUpAllTunnels();
    static int liveTunnelCount();

    // Answer of the running program to a prompt process that reached it over the local socket. The peer
    // (process id and user of the socket's other end) must run as this user and be a child of the
    // pending tunnel's ssh. confirm: a yes/no question, the answer is "yes" or "no".
    static int AnswerPromptRequest(QString &out, pid_t peerPid, uid_t peerUid, const QString &tunnelId,
                                   const QString &phrase, bool confirm);

    // The ssh program (a setting; "/usr/bin/ssh") and the prompt program given to it (this executable).
    static QString sshProgram();
    static void setSSHProgram(const QString &path);
    static QString askpassProgram();
    static void setAskpassProgram(const QString &path);

    // Pure helpers (tested on their own).
    static int ParseStderrChunk(const QString &chunk, int status, bool *sessionStarted);
    static QString ErrorTextForStatus(int status, quint32 authMethod);

private:
    static std::shared_ptr<SSHTunnel> acquireWith(TunnelConnectionLink *conn, const SSHParam &param,
                                                  const QString &owner, int ownerType, TunnelProxy *proxy);
    static bool waitForForward(const std::shared_ptr<SSHTunnel> &tunnel, bool withProgress);
    static void dropFromList(const std::shared_ptr<SSHTunnel> &tunnel);
    void stopChild(const std::shared_ptr<SSHTunnelChild> &child);

    QString sshHost;
    QString sshLogin;
    quint16 sshPort = 22;
    bool useCompression = false;
    bool forceV1 = false;
    quint32 authMethod = 0;
    QString pkeyPath;
    QString sshPassword;
    bool cachedPassword = false;
    quint16 localPort = 0;
    quint16 toPort = 0;
    QString toHost;
    QString _ownerName;
    int _ownerType = 0;
    std::atomic<bool> fPendingForPassword{false};
    std::shared_ptr<SSHTunnelChild> m_tunnelTask;
    quint32 m_acquireCount = 0;
    std::shared_ptr<SSHTunnelStderr> m_stderr;
    QString m_settingError; // text key of a refused setting
};
