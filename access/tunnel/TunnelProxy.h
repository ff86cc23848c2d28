#pragma once

#include "access/tunnel/TunnelParams.h"

#include <QString>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SSHTunnel;
class TunnelConnectionLink;
class TunnelServerLink;

// A connection's SSH tunnel: acquire before connecting, read the local entry, release after
// disconnecting. The subclass is chosen per proxy by iHateNewSSH (system ssh or the SSH library).
class TunnelProxy : public std::enable_shared_from_this<TunnelProxy>
{
public:
    TunnelProxy() = default;
    explicit TunnelProxy(TunnelServerLink *server) : m_lnkServer(server) {}
    explicit TunnelProxy(TunnelConnectionLink *conn) : m_lnkConn(conn) {}
    virtual ~TunnelProxy() = default;

    // YES: system ssh (TunnelProxy_original); NO: the SSH library (TunnelProxy_SSHMgr). The one
    // flag of the access layer, which the connections read too.
    static std::atomic<bool> &iHateNewSSH;
    // From the user-preferences dictionary: "useSystemSSH" when present, else "iHateNewSSH" when present.
    static void setChoiceFromPreferences(const QVariantMap &preferences);

    static std::shared_ptr<TunnelProxy> getTunnelProxyWithBindedServer(TunnelServerLink *server);
    static std::shared_ptr<TunnelProxy> getTunnelProxyWithBindedConnection(TunnelConnectionLink *conn);
    // System ssh: the source's proxy itself; the library: a copy bound to the target.
    static std::shared_ptr<TunnelProxy> shareTunnelProxyFromConnection(TunnelConnectionLink *source,
                                                                       TunnelConnectionLink *target);

    virtual std::shared_ptr<TunnelProxy> copy() const; // copyWithZone:

    virtual void cacheSSHParam(const SSHParam &param, const QString &name, int type);
    virtual void clearCache();
    virtual std::optional<SSHParam> sshParameters() const;
    virtual QString serverName() const { return QString(); }
    virtual int serverType() const { return 0; }

    virtual void acquireTunnel() {}
    virtual void reopenTunnel() {}
    virtual void releaseTunnel() {}
    virtual QString entryHost() const { return QString(); }
    virtual quint16 entryPort() const { return 0; }
    virtual void setEntryPort(int) {}
    virtual void CancelConnection() {}
    virtual QString getLastErrorMessage() const { return QStringLiteral(""); }
    virtual bool needConnectingWindow() const { return false; }
    virtual void setNeedConnectingWindow(bool) {}
    virtual bool cancelled() const { return false; }
    virtual void setCancelled(bool) {}
    virtual TunnelServerLink *lnkServer() const { return nullptr; }
    virtual void setLnkServer(TunnelServerLink *) {}
    virtual TunnelConnectionLink *lnkConn() const { return nullptr; }
    virtual void setLnkConn(TunnelConnectionLink *) {}

    void _setLastErrorMessage(const QString &message);

protected:
    TunnelServerLink *m_lnkServer = nullptr;
    TunnelConnectionLink *m_lnkConn = nullptr;
    QString m_serverName;
    std::optional<SSHParam> m_sshParam;
    mutable std::mutex m_errorLock;
    QString m_errormsg;
};

class TunnelProxy_original : public TunnelProxy
{
public:
    TunnelProxy_original();
    explicit TunnelProxy_original(TunnelServerLink *server);
    explicit TunnelProxy_original(TunnelConnectionLink *conn);
    ~TunnelProxy_original() override;

    std::shared_ptr<TunnelProxy> copy() const override;
    void cacheSSHParam(const SSHParam &param, const QString &name, int type) override;
    void clearCache() override;
    QString serverName() const override;
    int serverType() const override;
    QString projectUUID() const;
    void acquireTunnel() override;
    void reopenTunnel() override;
    void releaseTunnel() override;
    QString entryHost() const override;
    quint16 entryPort() const override;
    QString getLastErrorMessage() const override;
    quint32 useCount() const { return m_nRefCount; }
    std::shared_ptr<SSHTunnel> tunnel() const { return _resource; }

private:
    bool _forkTunnel();
    bool _reopenTunnel();

    int m_lnkServerType = 0;
    quint32 m_nRefCount = 0;
    std::recursive_mutex m_lckRefCount;
    std::mutex m_lockReopen;
    std::shared_ptr<SSHTunnel> _resource;
};

// The identity of a library tunnel: SSH host, port and user, remote host and port.
struct SSHIdentity
{
    QString sshHost;
    int sshPort = 0;
    QString user;
    QString remoteHost;
    int remotePort = 0;
    bool operator==(const SSHIdentity &) const = default;
};

// One per identity with an open in progress: serialises opens and lets waiting ones give up at once
// after a failure.
class ThisSSHLibraryIsGarbage
{
public:
    explicit ThisSSHLibraryIsGarbage(const SSHIdentity &identity) : m_identity(identity) {}
    SSHIdentity m_identity;
    int m_useCount = 0;
    std::mutex m_accessLock;
    std::atomic<bool> m_epicFailLikeThisLibrary{false};
};

// Errors the library reports for an identity, handed to every proxy registered with that identity.
class SSHRubbishBin
{
public:
    void registerSSHRubbishScavenger(const void *proxy, const SSHIdentity &identity);
    void removeSSHRubbishScavenger(const void *proxy, const SSHIdentity &identity);
    void incomingRubbish(const QString &error, const SSHIdentity &identity);
    std::optional<QString> rubbishScavengingBy(const void *proxy, const SSHIdentity &identity) const;

private:
    struct Slot
    {
        const void *tunnelProxyValue;
        std::optional<QString> rubbish;
    };
    struct ScavengerID
    {
        SSHIdentity identity;
        std::vector<Slot> scavengers;
    };
    mutable std::mutex m_lock;
    std::vector<ScavengerID> m_rubbishScavengerLog;
};

class TunnelProxy_SSHMgr : public TunnelProxy
{
public:
    TunnelProxy_SSHMgr() = default;
    explicit TunnelProxy_SSHMgr(TunnelServerLink *server) : TunnelProxy(server) {}
    explicit TunnelProxy_SSHMgr(TunnelConnectionLink *conn) : TunnelProxy(conn) {}
    ~TunnelProxy_SSHMgr() override = default;

    std::shared_ptr<TunnelProxy> copy() const override;
    QString serverName() const override;
    void acquireTunnel() override;
    void reopenTunnel() override { acquireTunnel(); }
    void releaseTunnel() override;
    QString entryHost() const override;
    quint16 entryPort() const override { return quint16(m_localPort.load()); }
    void setEntryPort(int port) override { m_localPort = port; }
    QString getLastErrorMessage() const override;
    void CancelConnection() override { m_cancelled = true; }
    bool needConnectingWindow() const override { return m_needConnectingWindow; }
    void setNeedConnectingWindow(bool need) override { m_needConnectingWindow = need; }
    bool cancelled() const override { return m_cancelled; }
    void setCancelled(bool c) override { m_cancelled = c; }
    TunnelServerLink *lnkServer() const override { return m_lnkServer; }
    void setLnkServer(TunnelServerLink *s) override { m_lnkServer = s; }
    TunnelConnectionLink *lnkConn() const override { return m_lnkConn; }
    void setLnkConn(TunnelConnectionLink *c) override { m_lnkConn = c; }

private:
    void openTunnelThread();
    SSHIdentity identity() const;

    mutable std::mutex m_stateLock; // the registered connection and remote end (worker and main thread)
    TunnelConnectionLink *m_reggedConn = nullptr;
    std::atomic<int> m_localPort{0};
    QString m_remoteHost;
    int m_remotePort = 0;
    bool m_needConnectingWindow = false;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_timeedout{false};
    std::atomic<bool> m_workerStarted{false};
    std::atomic<bool> m_workerFinished{false};
};

// The library's process-wide state, made once by the main controller at start-up (with or without a
// user interface) and destroyed with it.
void TunnelLibraryStartUp(bool withUserInterface, void *callbackReceiver);
void TunnelLibraryShutDown();
void *sshMgr();
SSHRubbishBin &sshRubbishBin();
