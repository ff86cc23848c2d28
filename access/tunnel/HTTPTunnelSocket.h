#pragma once

#include "Common/ServerType.h"
#include "access/DBSocketBase.h"
#include "access/tunnel/HTTPConnection.h"
#include "access/tunnel/HTTPTunnelProtocol.h"
#include "access/tunnel/TunnelParams.h"

#include <QStringList>
#include <QUrl>
#include <memory>

class HTTPTunnelResponse;

// A driver socket without a lasting connection: connect and every statement batch are one HTTP POST to
// a tunnel script next to the database, which answers in the binary format of HTTPTunnelProtocol.
class HTTPTunnelSocket : public DBSocketBase,
                         public DBSocket,
                         public HTTPConnectionDelegate,
                         public std::enable_shared_from_this<HTTPTunnelSocket>
{
public:
    struct ResultInfo
    {
        uint64_t affectedRows = UINT64_MAX;
        QVariant insertId;
        uint32_t warningCount = UINT32_MAX;
        int32_t errorNumber = 0;
        QString errorMessage;
        QString queryInfo;
    };

    explicit HTTPTunnelSocket(int serverType); // initWithServerType:
    ~HTTPTunnelSocket() override;

    void setHTTPParameter(const HTTPParam &param) { m_httpParameter = std::make_shared<HTTPParam>(param); }
    // Kept with a reference: a password typed at the tunnel's prompt lands in the settings shared, the
    // connection's, and serves its next sockets.
    void setHTTPParameter(std::shared_ptr<HTTPParam> param) { m_httpParameter = std::move(param); }
    const HTTPParam &httpParameter() const { return *m_httpParameter; }
    int serverType() const { return m_serverType; }
    QString serverTypeIdentifier() const;

    // DBSocket
    bool connect() override;
    void close() override;
    int32_t errorNo() override { return resultInfo.errorNumber; }
    bool hasPersistentConnection() override { return false; }
    bool isSwitchDBAfterConnect() override { return IsMySQLFamily(m_serverType); }
    bool ping() override { return true; }
    int32_t runQuery(const char *query, uint64_t length) override;
    std::shared_ptr<DBResult> grabPendingDbResult() override;
    bool hasMoreResult() override { return false; }
    bool readNextResult() override { return false; }
    QVariant lookupBackendPid() override { return {}; }
    QString getLastErrorMessage() override
    {
        return resultInfo.errorMessage.isNull() ? QString("") : resultInfo.errorMessage;
    }

    QVariant getServerVersion() override { return m_numServerVersion; }
    QVariant getServerEdition() override { return QVariant(0); }
    QVariant getSimplifiedServerVersion() override { return m_numSimplifiedServerVersion; }
    QVariant getServerInfo() override { return m_strServerInfo; }
    QVariant getClientVersion() override { return {}; }
    QVariant getClientInfo() override { return {}; }
    QVariant getProtocolVersion() override { return m_numProtocolVersion; }
    QVariant getHostInfo() override { return m_strHostInfo; }
    QVariant getSSLCipher() override { return QString(""); }
    QVariant getInsertId() const { return m_insertId; }

    // DBSocketBase
    std::shared_ptr<BasicResultInfoProtocol> _retainInfoProxyOfLastResult() override;
    bool setConnectOptions(const QVariant &options, const QString &key) override;
    void setSqlSchema(const QString &name) override;

    const ResultInfo &getResultInfo() const { return resultInfo; }
    uint32_t fieldCount() const { return m_lastFieldCount; }
    QStringList sessionHeaderQueries() const { return m_aSessionHeaderQueries; }

    // HTTPConnectionDelegate
    std::optional<QString> loginForConnection() override;
    std::optional<QString> passwordForConnection() override;

    static QString httpStatusMessageFromUrlResponse(const HTTPConnection::Response &response);
    // Time-out of one request: 10 s for connect; for statements the user default
    // "HTTPTunnelRequestTimeout" in seconds (600 when missing; 0 means none).
    static int requestTimeoutMs(const QByteArray &action);

private:
    friend class HTTPTunnelResponse;
    int32_t _runQuery(const QList<QByteArray> &queries, const QByteArray &action);
    void clearLastResult();
    QList<HTTPTunnelProtocol::Field> formFields(const QList<QByteArray> &queries,
                                                const QByteArray &action) const;
    QByteArray encoded(const QString &text) const;

    std::shared_ptr<HTTPParam> m_httpParameter = std::make_shared<HTTPParam>();
    QStringList m_aSessionHeaderQueries;
    QStringList m_sessionCharsetQueries;
    QString m_sessionSchemaReferencingCharsetQuery;
    QString m_sessionChangeSchemaQuery;
    QStringList m_sessionAttachedDatabasesQueries;
    int m_serverType = 0;
    ResultInfo resultInfo;
    uint32_t m_lastFieldCount = 0;
    uint64_t m_lastRowCount = 0;
    std::optional<QByteArray> m_lastDataset;
    uint64_t m_ulngClientFlags = 0;
    QVariant m_numServerVersion, m_numSimplifiedServerVersion, m_numProtocolVersion;
    QVariant m_strServerInfo, m_strHostInfo;
    QVariant m_insertId;
};
