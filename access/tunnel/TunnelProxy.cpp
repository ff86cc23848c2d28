#include "access/tunnel/TunnelProxy.h"

#include "access/SQLConnectionBase.h"
#include "access/tunnel/SSHTunnel.h"
#include "access/tunnel/TunnelLinks.h"
#include "access/tunnel/TunnelServices.h"
#include "access/tunnel/vavezadev/vavezadev.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <openssl/crypto.h>
#include <thread>

std::atomic<bool> &TunnelProxy::iHateNewSSH = ::iHateNewSSH;

namespace {

void *g_sshMgr = nullptr;

SSHRubbishBin &rubbishBinInstance()
{
    static SSHRubbishBin bin;
    return bin;
}

// moreAwkwardPatchForTheUtterUselessSSHLibrary: identity entries with an open in progress.
std::mutex g_identityLock;
std::vector<std::shared_ptr<ThisSSHLibraryIsGarbage>> g_identities;

std::shared_ptr<ThisSSHLibraryIsGarbage> findIdentity(const SSHIdentity &id)
{
    std::lock_guard<std::mutex> g(g_identityLock);
    for (const auto &e : g_identities)
        if (e->m_identity == id)
            return e;
    return nullptr;
}

void wipe(QByteArray &b)
{
    OPENSSL_cleanse(b.data(), size_t(b.size()));
    b.clear();
}

} // namespace

// ---- the library's callbacks ----

extern "C" char *vavezadevPasswordPromptCallbackFunc(char **out, const char *user, const char *host, int port,
                                                     int kind)
{
    const QString title = TunnelLocalized(kind <= 0 ? QStringLiteral("entersshpassword")
                                                    : QStringLiteral("enterpkeypassphrase"));
    const QString message =
        QStringLiteral("%1@%2%3").arg(QString::fromUtf8(user), QString::fromUtf8(host),
                                      port == 22 ? QString() : QStringLiteral(":%1").arg(port));
    std::optional<QString> typed = tunnelServices().inputPassword(title, message);
    if (!typed)
        return nullptr;
    QByteArray bytes = typed->toUtf8();
    std::fill(typed->begin(), typed->end(), QChar(0));
    char *s = static_cast<char *>(std::malloc(size_t(bytes.size()) + 1));
    if (s != nullptr) {
        std::memcpy(s, bytes.constData(), size_t(bytes.size()) + 1);
        *out = s;
    }
    wipe(bytes);
    return s;
}

extern "C" int vavezadevVerifySSHHostKeyPromptCallbackFunc(void *receiver, const char *messageKey,
                                                           const char *text1, const char *text2,
                                                           const char *fingerprint)
{
    if (receiver == nullptr)
        return 0;
    const QString fp = QString::fromUtf8(fingerprint).trimmed();
    const QString lastWord = fp.section(QLatin1Char(' '), -1);
    const QString message = TunnelFormat(TunnelLocalized(QString::fromUtf8(messageKey)),
                                         {QString::fromUtf8(text1), QString::fromUtf8(text2), lastWord});
    return tunnelServices().confirm && tunnelServices().confirm(TunnelLocalized("warning"), message) ? 1 : 0;
}

extern "C" void vavezadevErrorWithConnInfoCallbackFunc(const char *errorKey, const char *sshHost, int sshPort,
                                                       const char *user, const char *remoteHost,
                                                       int remotePort)
{
    sshRubbishBin().incomingRubbish(TunnelLocalized(QString::fromUtf8(errorKey)),
                                    SSHIdentity{QString::fromUtf8(sshHost), sshPort, QString::fromUtf8(user),
                                                QString::fromUtf8(remoteHost), remotePort});
}

void TunnelLibraryStartUp(bool withUserInterface, void *callbackReceiver)
{
    if (g_sshMgr != nullptr)
        return;
    g_sshMgr = createSSHMgr();
    if (withUserInterface) {
        registerCallbackReceiver(callbackReceiver);
        registerVerifySSHHostKeyPromptCallback(vavezadevVerifySSHHostKeyPromptCallbackFunc);
        registerPasswordPromptCallback(vavezadevPasswordPromptCallbackFunc);
    } else {
        registerCallbackReceiver(nullptr);
        registerVerifySSHHostKeyPromptCallback(nullptr);
        registerPasswordPromptCallback(nullptr);
    }
    registerErrorWithConnInfoCallback(vavezadevErrorWithConnInfoCallbackFunc);
}

void TunnelLibraryShutDown()
{
    if (g_sshMgr == nullptr)
        return;
    deleteSSHMgr(g_sshMgr);
    g_sshMgr = nullptr;
}

void *sshMgr()
{
    return g_sshMgr;
}

SSHRubbishBin &sshRubbishBin()
{
    return rubbishBinInstance();
}

// ---- SSHRubbishBin ----

void SSHRubbishBin::registerSSHRubbishScavenger(const void *proxy, const SSHIdentity &identity)
{
    std::lock_guard<std::mutex> g(m_lock);
    for (ScavengerID &id : m_rubbishScavengerLog) {
        if (!(id.identity == identity))
            continue;
        for (Slot &slot : id.scavengers) {
            if (slot.tunnelProxyValue == proxy) {
                slot.rubbish.reset();
                return;
            }
        }
        id.scavengers.push_back(Slot{proxy, std::nullopt});
        return;
    }
    m_rubbishScavengerLog.push_back(ScavengerID{identity, {Slot{proxy, std::nullopt}}});
}

void SSHRubbishBin::removeSSHRubbishScavenger(const void *proxy, const SSHIdentity &identity)
{
    std::lock_guard<std::mutex> g(m_lock);
    for (auto it = m_rubbishScavengerLog.begin(); it != m_rubbishScavengerLog.end(); ++it) {
        if (!(it->identity == identity))
            continue;
        auto &list = it->scavengers;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [proxy](const Slot &s) { return s.tunnelProxyValue == proxy; }),
                   list.end());
        if (list.empty())
            m_rubbishScavengerLog.erase(it);
        return;
    }
}

void SSHRubbishBin::incomingRubbish(const QString &error, const SSHIdentity &identity)
{
    std::lock_guard<std::mutex> g(m_lock);
    for (ScavengerID &id : m_rubbishScavengerLog)
        if (id.identity == identity)
            for (Slot &slot : id.scavengers)
                slot.rubbish = error;
}

std::optional<QString> SSHRubbishBin::rubbishScavengingBy(const void *proxy,
                                                          const SSHIdentity &identity) const
{
    std::lock_guard<std::mutex> g(m_lock);
    for (const ScavengerID &id : m_rubbishScavengerLog)
        if (id.identity == identity)
            for (const Slot &slot : id.scavengers)
                if (slot.tunnelProxyValue == proxy)
                    return slot.rubbish;
    return std::nullopt;
}

// ---- TunnelProxy ----

void TunnelProxy::setChoiceFromPreferences(const QVariantMap &preferences)
{
    if (preferences.contains(QStringLiteral("useSystemSSH")))
        iHateNewSSH = preferences.value(QStringLiteral("useSystemSSH")).toBool();
    else if (preferences.contains(QStringLiteral("iHateNewSSH")))
        iHateNewSSH = preferences.value(QStringLiteral("iHateNewSSH")).toBool();
}

std::shared_ptr<TunnelProxy> TunnelProxy::getTunnelProxyWithBindedServer(TunnelServerLink *server)
{
    if (iHateNewSSH)
        return std::make_shared<TunnelProxy_original>(server);
    return std::make_shared<TunnelProxy_SSHMgr>(server);
}

std::shared_ptr<TunnelProxy> TunnelProxy::getTunnelProxyWithBindedConnection(TunnelConnectionLink *conn)
{
    if (iHateNewSSH)
        return std::make_shared<TunnelProxy_original>(conn);
    return std::make_shared<TunnelProxy_SSHMgr>(conn);
}

std::shared_ptr<TunnelProxy> TunnelProxy::shareTunnelProxyFromConnection(TunnelConnectionLink *source,
                                                                         TunnelConnectionLink *target)
{
    TunnelProxy *proxy = source != nullptr ? source->_tunnelproxy() : nullptr;
    if (proxy == nullptr)
        return nullptr;
    if (dynamic_cast<TunnelProxy_original *>(proxy) != nullptr)
        return proxy->shared_from_this();
    std::shared_ptr<TunnelProxy> copy = proxy->copy();
    copy->setLnkConn(target);
    return copy;
}

std::shared_ptr<TunnelProxy> TunnelProxy::copy() const
{
    auto p = std::make_shared<TunnelProxy>();
    p->m_lnkServer = m_lnkServer;
    p->m_lnkConn = m_lnkConn;
    return p;
}

void TunnelProxy::cacheSSHParam(const SSHParam &param, const QString &name, int)
{
    m_sshParam = param;
    m_serverName = name;
}

void TunnelProxy::clearCache()
{
    m_sshParam.reset();
    m_serverName.clear();
}

std::optional<SSHParam> TunnelProxy::sshParameters() const
{
    if (m_sshParam)
        return m_sshParam;
    if (m_lnkServer != nullptr)
        return m_lnkServer->sshParam();
    return std::nullopt;
}

void TunnelProxy::_setLastErrorMessage(const QString &message)
{
    std::lock_guard<std::mutex> g(m_errorLock);
    m_errormsg = message;
}

// ---- TunnelProxy_original ----

TunnelProxy_original::TunnelProxy_original() = default;

TunnelProxy_original::TunnelProxy_original(TunnelServerLink *server) : TunnelProxy(server)
{
    m_lnkServerType = server != nullptr ? server->tunnelServerType() : 0;
}

TunnelProxy_original::TunnelProxy_original(TunnelConnectionLink *conn) : TunnelProxy(conn) {}

TunnelProxy_original::~TunnelProxy_original()
{
    if (m_nRefCount != 0 && _resource)
        SSHTunnel::ReleaseTunnelServiceBy(_resource);
}

std::shared_ptr<TunnelProxy> TunnelProxy_original::copy() const
{
    std::shared_ptr<TunnelProxy_original> p = m_lnkServer != nullptr
                                                  ? std::make_shared<TunnelProxy_original>(m_lnkServer)
                                                  : std::make_shared<TunnelProxy_original>(m_lnkConn);
    p->m_lnkConn = m_lnkConn;
    return p;
}

void TunnelProxy_original::cacheSSHParam(const SSHParam &param, const QString &name, int type)
{
    std::lock_guard<std::recursive_mutex> g(m_lckRefCount);
    if (m_nRefCount != 0)
        return;
    TunnelProxy::cacheSSHParam(param, name, type);
    m_lnkServerType = type;
}

void TunnelProxy_original::clearCache()
{
    std::lock_guard<std::recursive_mutex> g(m_lckRefCount);
    if (m_nRefCount != 0)
        return;
    TunnelProxy::clearCache();
    m_lnkServerType = 0;
}

QString TunnelProxy_original::serverName() const
{
    return m_lnkServer != nullptr ? m_lnkServer->tunnelServerName() : m_serverName;
}

int TunnelProxy_original::serverType() const
{
    return m_lnkServer != nullptr ? m_lnkServer->tunnelServerType() : m_lnkServerType;
}

QString TunnelProxy_original::projectUUID() const
{
    return m_lnkServer != nullptr ? m_lnkServer->qcxProjectUUID() : QStringLiteral("");
}

bool TunnelProxy_original::_forkTunnel()
{
    if (m_lnkServer == nullptr && m_lnkConn != nullptr)
        _resource = SSHTunnel::AcquireTunnelServiceForConnection(m_lnkConn, this);
    else
        _resource = SSHTunnel::AcquireTunnelServiceForServerNamed(serverName(), serverType(), projectUUID());
    return _resource != nullptr;
}

bool TunnelProxy_original::_reopenTunnel()
{
    if (m_lnkConn != nullptr)
        _resource = SSHTunnel::ReopenTunnelServiceBy(_resource, m_lnkConn, this);
    else
        _resource = SSHTunnel::ReopenTunnelServiceBy(_resource, serverName(), serverType(), projectUUID());
    return _resource != nullptr;
}

void TunnelProxy_original::acquireTunnel()
{
    std::lock_guard<std::recursive_mutex> g(m_lckRefCount);
    const bool ok = m_nRefCount == 0 ? _forkTunnel() : _reopenTunnel();
    if (ok)
        ++m_nRefCount;
}

void TunnelProxy_original::reopenTunnel()
{
    std::unique_lock<std::mutex> reopen(m_lockReopen, std::try_to_lock);
    if (!reopen.owns_lock())
        return;
    _reopenTunnel();
}

void TunnelProxy_original::releaseTunnel()
{
    std::lock_guard<std::recursive_mutex> g(m_lckRefCount);
    if (m_nRefCount == 0) {
        qWarning("Error: Unmatched tunnel releasing.");
        return;
    }
    if (--m_nRefCount == 0) {
        SSHTunnel::ReleaseTunnelServiceBy(_resource);
        _resource.reset();
    }
}

QString TunnelProxy_original::entryHost() const
{
    return _resource ? _resource->entryHost() : QString();
}

quint16 TunnelProxy_original::entryPort() const
{
    return _resource ? _resource->entryPort() : 0;
}

QString TunnelProxy_original::getLastErrorMessage() const
{
    std::lock_guard<std::mutex> g(m_errorLock);
    return m_errormsg;
}

// ---- TunnelProxy_SSHMgr ----

std::shared_ptr<TunnelProxy> TunnelProxy_SSHMgr::copy() const
{
    auto p = std::make_shared<TunnelProxy_SSHMgr>();
    p->m_lnkServer = m_lnkServer;
    p->m_lnkConn = m_lnkConn;
    p->m_localPort = m_localPort.load();
    p->m_serverName = m_serverName;
    p->m_sshParam = m_sshParam;
    return p;
}

QString TunnelProxy_SSHMgr::serverName() const
{
    if (!m_serverName.isEmpty())
        return m_serverName;
    return m_lnkServer != nullptr ? m_lnkServer->tunnelServerName() : QString();
}

QString TunnelProxy_SSHMgr::entryHost() const
{
    return m_localPort >= 1 ? QStringLiteral("127.0.0.1") : QString();
}

SSHIdentity TunnelProxy_SSHMgr::identity() const
{
    const std::optional<SSHParam> p = sshParameters();
    std::lock_guard<std::mutex> g(m_stateLock);
    // No port is SSH's own, as the library takes it: its errors name that identity.
    const int port = p ? (p->port > 0 ? int(p->port) : 22) : 0;
    return SSHIdentity{p ? p->host : QString(), port, p ? p->login : QString(), m_remoteHost, m_remotePort};
}

void TunnelProxy_SSHMgr::acquireTunnel()
{
    std::shared_ptr<TunnelProxy> self = shared_from_this();
    m_cancelled = false;
    m_timeedout = false;
    // A cancelled or failed open must not leave the port of an earlier tunnel as the entry.
    m_localPort = 0;
    TunnelConnectionLink *conn = m_lnkConn != nullptr     ? m_lnkConn
                                 : m_lnkServer != nullptr ? m_lnkServer->sharedConnection()
                                                          : nullptr;
    {
        std::lock_guard<std::mutex> g(m_stateLock);
        m_reggedConn = conn;
        m_remoteHost = conn != nullptr ? conn->tunnelRemoteHost() : QString();
        m_remotePort = conn != nullptr ? conn->tunnelRemotePort() : 0;
    }
    const SSHIdentity id = identity();
    std::shared_ptr<ThisSSHLibraryIsGarbage> entry;
    {
        std::lock_guard<std::mutex> g(g_identityLock);
        for (const auto &e : g_identities)
            if (e->m_identity == id)
                entry = e;
        if (!entry) {
            entry = std::make_shared<ThisSSHLibraryIsGarbage>(id);
            g_identities.push_back(entry);
        }
        ++entry->m_useCount;
    }

    std::function<void()> closeProgress;
    if (tunnelServices().hasGUI() && m_needConnectingWindow && tunnelServices().beginProgress) {
        std::weak_ptr<TunnelProxy> weak = self;
        closeProgress = tunnelServices().beginProgress(
            QStringLiteral("%1...").arg(TunnelLocalized("establishingsshtunnel")), [weak] {
                if (auto p = weak.lock())
                    p->CancelConnection();
            });
    }

    m_workerStarted = false;
    m_workerFinished = false;
    std::thread([self] { static_cast<TunnelProxy_SSHMgr *>(self.get())->openTunnelThread(); }).detach();

    const int pass = closeProgress ? 45 : 100;
    int before = 0, after = 0;
    for (;;) {
        ServeTunnelEventsFor(pass);
        if (!m_workerStarted) {
            if (++before > 1000) {
                qWarning("SSH acquireTunnel thread creation error");
                m_timeedout = true;
                break;
            }
            continue;
        }
        if (m_workerFinished || m_cancelled)
            break;
        if (++after > 1500) {
            qWarning("SSH acquireTunnel thread frozen");
            m_timeedout = true;
            break;
        }
    }
    if (closeProgress)
        closeProgress();

    std::lock_guard<std::mutex> g(g_identityLock);
    if (--entry->m_useCount < 1)
        g_identities.erase(std::remove(g_identities.begin(), g_identities.end(), entry), g_identities.end());
}

void TunnelProxy_SSHMgr::openTunnelThread()
{
    m_workerStarted = true;
    const std::optional<SSHParam> param = sshParameters();
    if (!param) {
        m_workerFinished = true;
        return;
    }
    const SSHIdentity id = identity();
    std::shared_ptr<ThisSSHLibraryIsGarbage> entry = findIdentity(id);
    if (!entry)
        entry = std::make_shared<ThisSSHLibraryIsGarbage>(id);
    std::unique_lock<std::mutex> access(entry->m_accessLock);
    if (entry->m_epicFailLikeThisLibrary) {
        access.unlock();
        releaseTunnel();
        m_workerFinished = true;
        return;
    }
    QByteArray key;
    if (param->authmethod == 1) {
        QString path = !param->pkeySecurityScopedBookmark.isEmpty() ? param->pkeySecurityScopedBookmark
                                                                    : param->pkeypath;
        if (path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        key = QFile::encodeName(path);
    }
    sshRubbishBin().registerSSHRubbishScavenger(this, id);
    // A password typed for this connection (cached, not saved) is as known as a saved one: asking for
    // it again is the second prompt the user met after typing it in the dialog.
    const bool known = param->savepwd || param->cachedpwd;
    QByteArray password = known ? param->password.toUtf8() : QByteArray();
    TunnelConnectionLink *conn;
    {
        std::lock_guard<std::mutex> g(m_stateLock);
        conn = m_reggedConn;
    }
    const int port = ::openTunnel(sshMgr(), conn, id.sshHost.toUtf8().constData(), id.sshPort,
                                  id.user.toUtf8().constData(), key.isEmpty() ? nullptr : key.constData(),
                                  known ? password.constData() : nullptr, id.remoteHost.toUtf8().constData(),
                                  id.remotePort);
    wipe(password);
    if (port < 1)
        entry->m_epicFailLikeThisLibrary = true;
    access.unlock();
    if (m_cancelled || m_timeedout)
        releaseTunnel();
    else
        m_localPort = port;
    m_workerFinished = true;
}

void TunnelProxy_SSHMgr::releaseTunnel()
{
    const std::optional<SSHParam> param = sshParameters();
    const SSHIdentity id = identity();
    if (!param || id.remoteHost.isEmpty())
        return;
    TunnelConnectionLink *conn;
    {
        std::lock_guard<std::mutex> g(m_stateLock);
        conn = m_reggedConn;
        m_reggedConn = nullptr;
        m_remoteHost.clear();
        m_remotePort = 0;
    }
    ::closeTunnel(sshMgr(), conn, id.sshHost.toUtf8().constData(), id.sshPort, id.user.toUtf8().constData(),
                  id.remoteHost.toUtf8().constData(), id.remotePort);
    sshRubbishBin().removeSSHRubbishScavenger(this, id);
}

QString TunnelProxy_SSHMgr::getLastErrorMessage() const
{
    if (m_cancelled)
        return TunnelErrorText(QStringLiteral("usercanceled"));
    if (m_timeedout)
        return TunnelErrorText(QStringLiteral("sshconnectiontimeout"));
    {
        std::lock_guard<std::mutex> g(m_errorLock);
        if (!m_errormsg.isEmpty())
            return m_errormsg;
    }
    const SSHIdentity id = identity();
    if (sshParameters() && !id.remoteHost.isEmpty() && id.remotePort > 0)
        return sshRubbishBin().rubbishScavengingBy(this, id).value_or(QString());
    return QStringLiteral("");
}
