#include "model/TAdmServer.h"

#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/tunnel/TunnelLinks.h"
#include "access/tunnel/TunnelProxy.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/ModelTabManager.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "platform/NotificationCenter.h"

// What the tunnel proxy reads of its saved connection.
struct TAdmServer::TunnelLink : public TunnelServerLink
{
    explicit TunnelLink(TAdmServer *owner) : server(owner) {}
    QString tunnelServerName() const override { return server->name(); }
    int tunnelServerType() const override { return server->serverType(); }
    QString qcxProjectUUID() const override { return server->qcxProjectUUID(); }
    std::optional<SSHParam> sshParam() const override { return server->options.sshParam; }
    TunnelConnectionLink *sharedConnection() const override
    {
        return dynamic_cast<SQLConnection *>(server->m_connection.get());
    }
    TAdmServer *server;
};

TunnelServerLink *TAdmServer::tunnelServerLink() const
{
    return m_tunnelLink.get();
}

TAdmServerPtr TAdmServer::GetInstanceByServerType(int32_t serverType)
{
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypePostgreSQL:
    case kServerTypeOracle:
    case kServerTypeMariaDB: {
        auto server = std::make_shared<TAdmServer_oracle>();
        server->bindWithContext(nullptr);
        if (!server->init() || !server->initWithServerType(serverType))
            return nullptr;
        return server;
    }
    default:
        return nullptr;
    }
}

TAdmServerPtr TAdmServer::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    if (!context || context->serverType() != kServerTypeOracle)
        return nullptr;
    return GetInstanceByServerType(kServerTypeOracle);
}

TAdmServerPtr TAdmServer::CreateServerFromServerDictionary(const QVariantMap &dictionary, int32_t serverType)
{
    return setServerAttributes(dictionary, nullptr, serverType);
}

bool TAdmServer::initWithServerType(int32_t serverType)
{
    setName(QStringLiteral(""));
    m_savepath = QStringLiteral("");
    savepassword = shouldasksavepassword = autoconnect = useadvsetting = false;
    advdatabasenames.clear();
    advdatabaseaccounts = QVariant();
    setSQLConnection(NewConnectionForServerType(serverType));
    if (auto connection = std::dynamic_pointer_cast<SQLConnection>(m_connection)) {
        m_tunnelLink = std::make_unique<TunnelLink>(this);
        connection->setTunnelProxy(TunnelProxy::getTunnelProxyWithBindedServer(m_tunnelLink.get()));
    }
    usetunnel = false;
    options = ServerConnectionOptions();
    cloudSSHUsername = cloudHTTPUsername = QStringLiteral("");
    order = 0;
    m_fActive = false;
    m_color = QColor();
    allowProfiling = false;
    m_oldName = QStringLiteral("");
    m_cancelled = m_qcxSync = m_qcxDirtyFlag = m_qcxSyncTmp = false;
    m_qcxUUID = m_qcxUUIDTmp = m_qcxLastRetrievedHash = m_qcxLastRetrievedHashTmp = QStringLiteral("");
    m_qcxProjectUUID = m_qcxProjectUUIDTmp = m_qcxLoginUserUUID = QStringLiteral("");
    m_qcxLocked = m_cloudQueryObtained = m_allowProfile = false;
    return m_connection != nullptr;
}

TAdmServer::TAdmServer() = default;

TAdmServer::~TAdmServer()
{
    if (m_connection)
        m_connection->disconnect();
    // The proxy must not outlive the link it reads through.
    if (auto connection = std::dynamic_pointer_cast<SQLConnection>(m_connection)) {
        if (connection->tunnelProxy() && m_tunnelLink &&
            connection->tunnelProxy()->lnkServer() == m_tunnelLink.get())
            connection->tunnelProxy()->setLnkServer(nullptr);
    }
}

void TAdmServer::applyOptionsToConnection()
{
    auto connection = std::dynamic_pointer_cast<SQLConnection>(m_connection);
    if (!connection)
        return;
    connection->setUsesSSL(options.useSSL);
    connection->setUsesCompression(options.useCompression);
    connection->setUsesSSHTunnel(usetunnel);
    connection->setUsesHTTPTunnel(options.useHTTPTunnel);
    connection->setHTTPParameter(options.httpParam);
    if (std::shared_ptr<TunnelProxy> proxy = connection->tunnelProxy()) {
        proxy->setNeedConnectingWindow(true);
        proxy->cacheSSHParam(options.sshParam.value_or(SSHParam()), name(), serverType());
    }
}

int TAdmServer::serverType() const
{
    return m_connection ? m_connection->serverType() : 0;
}

std::shared_ptr<SQLContext> TAdmServer::contextForEntity() const
{
    return m_connection;
}

void TAdmServer::setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection)
{
    m_connection = connection;
    bindWithContext(connection);
}

bool TAdmServer::Activate()
{
    if (!m_connection)
        return false;
    applyOptionsToConnection();
    const bool wasConnected = m_connection->isConnected();
    // While a window shows the connection, a loss it tells later keeps it closed to silent connects.
    if (!wasConnected)
        m_connection->setHeldClosedAfterToldLoss(isShownInAWindow(m_connection.get()));
    // A connected session is proven where its statements run; a closed one opens through the connect
    // window.
    const bool connected =
        wasConnected ? ProveConnectedOnWorker(*m_connection) : m_connection->connect(false);
    const int type = serverType();
    if (connected && !wasConnected && IsMySQLFamily(type)) {
        RowReader reader =
            RowReader::ofQuery(*m_connection, QStringLiteral("show variables like 'profiling'"));
        QVariantList row;
        allowProfiling = reader.next(&row);
    }
    m_fActive = connected;
    return connected;
}

bool TAdmServer::hasOpenSession() const
{
    return m_fActive || (m_connection && m_connection->isConnected());
}

bool TAdmServer::ShouldAskPasswordBeforeConnect() const
{
    const DBSocketAddress *address = m_connection ? m_connection->address() : nullptr;
    if (serverType() == kServerTypeOracle && address && address->useOSAuth())
        return false;
    // The save flag can come without the password: an exchange file or the cloud carries the flag
    // only. A login with nothing stored asks rather than being refused by the server.
    const bool nothingStored = address && !address->login().isEmpty() && address->password().isEmpty();
    return !savepassword || nothingStored;
}

bool TAdmServer::Close()
{
    if (ModelTabManager *tabs = ModelTabs()) {
        if (!tabs->closeObjectSpace(this) || !allWindows().isEmpty())
            return false;
    }
    bool failed = false;
    for (const TAdmObjectSpacePtr &database : databases()) {
        if (!database->Close())
            failed = true;
        else if (!failed)
            database->setServer(nullptr);
    }
    if (failed)
        return false;
    m_fActive = false;
    if (m_connection)
        m_connection->disconnect();
    if (std::shared_ptr<TunnelProxy> proxy = m_connection ? m_connection->tunnelProxy() : nullptr)
        proxy->clearCache();
    m_cloudQueryObtained = false;
    return true;
}

void TAdmServer::dropFromLists()
{
    const TAdmServerPtr self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    servers().removeAll(self);
    serversRemained().removeAll(self);
}

bool TAdmServer::drop()
{
    const TAdmServerPtr keepAlive = std::static_pointer_cast<TAdmServer>(shared_from_this());
    if (m_qcxSync)
        return false; // removing a cloud connection needs the cloud service
    // The store in memory has let it go: it leaves the window too, and the user is told when the file
    // still holds it.
    if (!dropOneServerFromPlist(this))
        ModelTellSettingsNotWritten(QStringLiteral("connectionsnotwritten"));
    TAdmNamedObject::drop();
    dropFromLists();
    return true;
}

bool TAdmServer::dropServers(const TAdmServerList &list)
{
    bool all = true;
    for (const TAdmServerPtr &server : list)
        all = server->drop() && all;
    return all;
}

bool TAdmServer::rename(const QString &newName, bool sendToCloud, bool)
{
    if (!renameStoredServer(newName, sendToCloud))
        return false;
    TAdmNamedObject::rename(newName);
    setName(newName);
    return true;
}

bool TAdmServer::duplicate()
{
    return duplicateStoredServer() != nullptr;
}

TAdmObjectSpacePtr TAdmServer::FindDatabase(const QString &name) const
{
    const Qt::CaseSensitivity cs =
        ConnectionIsCaseSensitive(m_connection.get()) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const TAdmObjectSpacePtr &database : databases()) {
        if (QString::compare(database->name(), name, cs) == 0)
            return database;
    }
    return nullptr;
}

void TAdmServer::ChangeEncoding(uint64_t encoding)
{
    if (m_connection)
        m_connection->setEncoding(encoding);
    for (const TAdmObjectSpacePtr &database : databases())
        database->ChangeEncoding(encoding);
}

void TAdmServer::qcxCommitTmp()
{
    m_qcxSync = m_qcxSyncTmp;
    m_qcxUUID = m_qcxUUIDTmp;
    m_qcxLastRetrievedHash = m_qcxLastRetrievedHashTmp;
    m_qcxProjectUUID = m_qcxProjectUUIDTmp;
}

void TAdmServer::setColor(const QColor &color)
{
    m_color = color;
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("TAdmServerColorDidChange"),
                                                         QVariant::fromValue(static_cast<void *>(this)));
}

TAdmServerList TAdmServer::splitServerArrayIsCloud(const TAdmServerList &list, bool isCloud)
{
    TAdmServerList out;
    for (const TAdmServerPtr &server : list) {
        if (server->qcxSyncTmp() == isCloud)
            out.append(server);
    }
    return out;
}

TAdmServerList TAdmServer::splitServerArrayProjectID(const TAdmServerList &list, const QString &projectID)
{
    TAdmServerList out;
    for (const TAdmServerPtr &server : list) {
        if (!server->qcxProjectUUID().isEmpty() && server->qcxProjectUUID() == projectID)
            out.append(server);
    }
    return out;
}
