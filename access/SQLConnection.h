#pragma once

#include "access/SQLConnectionBase.h"
#include "access/tunnel/TunnelLinks.h"
#include "access/tunnel/TunnelParams.h"

#include <QVariant>
#include <atomic>
#include <memory>

// The port an Oracle listener answers on unless told otherwise.
inline constexpr int kOracleListenerPort = 1521;

// The connection class the whole program creates: the base state machine plus the Oracle defaults, the
// tunnel hooks of the connect path, the liveness check and query log around statements, the default
// schema switched to after every connect, catalog listings and the MySQL-family character-set model.
class SQLConnection : public SQLConnectionBase, public TunnelConnectionLink
{
public:
    SQLConnection(int32_t serverType, const QString &host, const QString &login, const QString &password,
                  int port);
    explicit SQLConnection(int32_t serverType);
    SQLConnection();
    ~SQLConnection() override;

    // Setup
    void setAutoCommit(bool v);
    QString getLastErrorMessage() override;
    QString getDBMSOutput() override;

    // Default database and schema
    QString defaultDatabase() const { return defaultdatabase; }
    void _setDefaultDatabase(const QString &name) { defaultdatabase = name; }
    void setDefaultDatabase(const QString &name);
    void setDefaultSchema(const QString &name);
    bool selectDB(const QString &name) { return _selectDB(name, true); }
    bool _selectDB(const QString &name, bool shouldReconnect);

    // Catalog listings (null for an unlisted server type)
    std::unique_ptr<SQLResult> listDBs();
    std::unique_ptr<SQLResult> listSchemas();
    std::unique_ptr<SQLResult> listFieldsForTable(const class NonFlattenPath &table);
    static QString listDBsStatement(int32_t serverType, int32_t version);
    static QString listSchemasStatement(int32_t serverType, int32_t version);

    bool isCaseSensitive();
    void takeCaseSensitiveSettingFrom(const SQLConnection *other)
    {
        fCaseSensitive = other ? other->fCaseSensitive : QVariant();
    }

    // Character sets (MySQL family; support is off in this program, so nothing is ever sent)
    bool usesMySQLCharset() const { return usemycharset; }
    void setUsesMySQLCharset(bool v);
    void setEnablesCharsetSupport(bool v) { setUsesMySQLCharset(v); }
    bool isEnablesCharsetSupport() const { return false; }
    QString backendCharset() const { return my_charset_connection; }
    QString queryCharset() const { return my_charset_client; }
    QString resultCharset() const { return my_charset_results; }
    void setEncoding(uint64_t encoding) override;
    void setInterpretAsEncoding(uint64_t encoding) { setEncoding(encoding); }
    QString getClientCharset() const;
    void setCharsetModeForSQLProcessing(int16_t mode);
    int16_t getCharsetModeForSQLProcessing() const { return m_charsetMode; }
    QString getCharsetForSQLProcessing() const;
    void setCustomClientCharset(const QString &name);
    void setCustomResultsCharset(const QString &name);
    void setCustomCharsetForSQLProcessing(const QString &name);
    void setBindCharsetValuesTo(const QString &name);
    void setInterfaceCharsetsSameAsEncoding();
    void resetDefaultCharsetSettings();
    void takeCharsetSettingsFrom(const SQLConnection *other);
    uint16_t determineAllCharsetValues();
    bool resendCharsetSettingsInRewriteMode(bool rewrite);
    int selectCharsetValuesWithMask(uint16_t) { return 1; }
    bool synchronizeActualCharsetValuesFromServer() { return false; }
    void setExpectedDatabaseCharset(const QString &) {}
    bool shouldUseWideCharModeInParsingSQLScripts() const { return false; }
    uint16_t charsetChangedMask() const { return m_isCharsetChangedMask; }
    uint16_t customCharsetMask() const { return m_isCustomCharsetMask; }

    // Tunnels and flags
    std::shared_ptr<TunnelProxy> tunnelProxy() const override { return _tunnel_proxy; }
    void setTunnelProxy(std::shared_ptr<TunnelProxy> proxy) { _tunnel_proxy = std::move(proxy); }
    void takeTunnelConfigFrom(SQLConnection *other);
    std::optional<SSHParam> SSHParameter() const;
    void sshmgrChangeLocalPort(int port);
    const HTTPParam &HTTPParameter() const { return *http_param; }
    // Settings without a password of their own for the same tunnel keep the one typed this run.
    void setHTTPParameter(const HTTPParam &param);
    bool usesSSL() const { return usessl; }
    void setUsesSSL(bool v) { usessl = v; }
    bool usesCompression() const { return usecompression; }
    void setUsesCompression(bool v) { usecompression = v; }
    bool usesSSHTunnel() const override { return usesshtunnel; }
    void setUsesSSHTunnel(bool v) { usesshtunnel = v; }
    bool usesHTTPTunnel() const { return usehttptunnel; }
    // The HTTP tunnel sends statement texts only: values have to be written into the statement.
    bool bindsValues() const { return !usehttptunnel; }
    void setUsesHTTPTunnel(bool v) { usehttptunnel = v; }
    void doNotLogsQuery() { fLogsQuery = false; }
    void logsQuery() { fLogsQuery = true; }
    bool isLoggingQueries() const { return fLogsQuery; }
    bool isStopQuery() const { return stopQuery_.load(); }
    void setStopQuery(bool v) { stopQuery_.store(v); }
    bool isPauseBackup() const { return pauseBackup.load(); }
    void setPauseBackup(bool v) { pauseBackup.store(v); }
    bool isStopRestoreFlagged() const { return stoprestore.load(); }
    void setStopRestoreFlag(bool v) { stoprestore.store(v); }

    // Address pass-throughs
    void setPassword(const QString &v) { m_address->setPassword(v); }
    int32_t mode() const { return m_address->mode(); }
    void setMode(int32_t v) { m_address->setMode(v); }
    QString serviceName() const { return m_address->serviceName(); }
    void setServiceName(const QString &v) { m_address->setServiceName(v); }
    QString instanceType() const { return m_address->instanceType(); }
    void setInstanceType(const QString &v) { m_address->setInstanceType(v); }
    int32_t authRole() const { return m_address->authRole(); }
    void setAuthRole(int32_t v) { m_address->setAuthRole(v); }
    bool useOSAuth() const { return m_address->useOSAuth(); }
    void setUseOSAuth(bool v) { m_address->setUseOSAuth(v); }
    int32_t authType() const { return m_address->authType(); }
    void setAuthType(int32_t v) { m_address->setAuthType(v); }
    QString domain() const { return m_address->domain(); }
    void setDomain(const QString &v) { m_address->setDomain(v); }
    bool usesSocketFile() const
    {
        return m_address->socketFile().isNull() || !m_address->socketFile().isEmpty();
    }
    QString socketPath() const
    {
        return m_address->socketFile().isNull() ? QString("") : m_address->socketFile();
    }
    void setNotToUseSocketFile() { m_address->setSocketFile(QString("")); }
    void setUsesSocketFileAt(const QString &path)
    {
        m_address->setSocketFile(path.isEmpty() ? QString() : path);
    }

    // TunnelConnectionLink
    QString tunnelRemoteHost() const override { return m_address->host(); }
    int tunnelRemotePort() const override { return m_address->port().toInt(); }
    TunnelProxy *_tunnelproxy() const override { return _tunnel_proxy.get(); }

protected:
    bool _beforeConnect(bool wasConnected, DBSocketAddress *address) override;
    std::shared_ptr<DBSocketBase> _allocSocket() override;
    void _afterConnect(bool connected) override;
    void _afterRealDisconnect() override;
    void _beforeQuery(const QString &query) override;
    void _afterQuery() override;
    QString queryTextOfBindSQL(BindSQL *bindSQL) const override;
    QString _tunnelProxyLastErrorMessage() const override;

private:
    void initWith(int32_t serverType, const QString &host, const QString &login, const QString &password,
                  int port);

    bool fLogsQuery = true;
    bool fDBMSOutputLogs = true;
    QVariant fCaseSensitive;
    bool usemycharset = false;
    uint16_t m_isCharsetChangedMask = 0;
    uint16_t m_isCustomCharsetMask = 0;
    int16_t m_charsetMode = 1;
    bool is_my_charset_sychronized = false;
    QString my_charset_client, my_charset_results, my_charset_connection;
    QString defaultdatabase;
    // Shared with the tunnel sockets, which keep a password typed at their prompt here for the run.
    std::shared_ptr<HTTPParam> http_param;
    bool usessl = false, usecompression = false, usesshtunnel = false, usehttptunnel = false;
    std::atomic<bool> stoprestore{false}, stopQuery_{false}, pauseBackup{false};
    std::shared_ptr<TunnelProxy> _tunnel_proxy;
    bool _tunnel_error = false;
};

// Shortens a long text (characters) or data (bytes): head + separator + tail.
QString MinimaxString(const QVariant &value, int head, int tail, const QString &separator, uint64_t encoding);

// The server's character-set names again; Oracle keeps no such names, so this answers false.
inline bool ReloadConnectionCharset(SQLConnection *connection)
{
    return connection && connection->synchronizeActualCharsetValuesFromServer();
}
// Oracle tables report no primary-key degrees: always an empty dictionary.
inline QVariantMap FetchPrimaryKeyDegreesHashForTables()
{
    return {};
}
