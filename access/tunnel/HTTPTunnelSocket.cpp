#include "access/tunnel/HTTPTunnelSocket.h"

#include "Common/ServerType.h"
#include "access/SQLEncoding.h"
#include "access/SQLEscapeMethods.h"
#include "access/tunnel/HTTPTunnelResponse.h"
#include "access/tunnel/TunnelServices.h"
#include "platform/UserDefaults.h"

#include <QNetworkRequest>

namespace {

// Latin-1 text of a bad answer for the log: at most 1024 characters, backslashes doubled, NULs as "\0".
QString describeBadBody(const QByteArray &body)
{
    QString text = QString::fromLatin1(body.left(1024));
    if (body.size() > 1024)
        text += QStringLiteral(" ... ");
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QChar(0), QStringLiteral("\\0"));
    return text;
}

// An info-only view of the socket's status record.
class ResultInfoProxy : public BasicResultInfoProtocol
{
public:
    explicit ResultInfoProxy(const HTTPTunnelSocket::ResultInfo &info) : m_info(info) {}
    bool hasABadState() const override { return m_info.errorNumber != 0; }
    uint64_t getAffectedRows() const override { return m_info.affectedRows; }
    uint64_t getWarningCount() const override { return m_info.warningCount; }
    QVariant getInsertId() const override { return m_info.insertId; }
    QString getErrorMessage() const override
    {
        return m_info.errorMessage.isNull() ? QString("") : m_info.errorMessage;
    }
    QString getQueryInfo() const override { return m_info.queryInfo; }

private:
    HTTPTunnelSocket::ResultInfo m_info;
};

} // namespace

HTTPTunnelSocket::HTTPTunnelSocket(int serverType) : m_serverType(serverType)
{
    m_aSessionHeaderQueries.reserve(3);
    clearLastResult();
}

HTTPTunnelSocket::~HTTPTunnelSocket() = default;

QString HTTPTunnelSocket::serverTypeIdentifier() const
{
    switch (m_serverType) {
    case kServerTypeMySQL:
        return QStringLiteral("mysql");
    case kServerTypePostgreSQL:
        return QStringLiteral("pgsql");
    case kServerTypeOracle:
        return QStringLiteral("oracle");
    case kServerTypeSQLite:
        return QStringLiteral("sqlite");
    case kServerTypeMariaDB:
        return QStringLiteral("mariadb");
    default:
        return QStringLiteral("");
    }
}

void HTTPTunnelSocket::clearLastResult()
{
    resultInfo = ResultInfo();
    m_lastFieldCount = 0;
    m_lastDataset.reset();
    m_lastRowCount = 0;
    _clearLastResult();
}

QByteArray HTTPTunnelSocket::encoded(const QString &text) const
{
    uint64_t length = 0;
    return cStringFromString(text, m_ourEncoding, &length);
}

bool HTTPTunnelSocket::connect()
{
    const int32_t rc = _runQuery({}, "C");
    setConnected(rc == 0);
    return rc == 0;
}

void HTTPTunnelSocket::close()
{
    setConnected(false);
    // The last result keeps the socket alive: held on past the close, the two would outlive the connection.
    _clearLastResult();
}

int32_t HTTPTunnelSocket::runQuery(const char *query, uint64_t length)
{
    QList<QByteArray> statements;
    for (const QString &q : m_aSessionHeaderQueries)
        statements << encoded(q);
    if (IsMySQLFamily(m_serverType) && m_destAddress && !m_destAddress->db().isEmpty() && m_escapeMethods)
        statements << encoded(m_escapeMethods->getQueryToSwitchDB(m_destAddress->db()));
    if (!m_sessionSchemaReferencingCharsetQuery.isEmpty())
        statements << encoded(m_sessionSchemaReferencingCharsetQuery);
    for (const QString &q : m_sessionAttachedDatabasesQueries)
        statements << encoded(q);
    statements << QByteArray(query, qsizetype(length));
    return _runQuery(statements, "Q");
}

QList<HTTPTunnelProtocol::Field> HTTPTunnelSocket::formFields(const QList<QByteArray> &queries,
                                                              const QByteArray &action) const
{
    QList<HTTPTunnelProtocol::Field> f;
    f << HTTPTunnelProtocol::Field{"servertype", encoded(serverTypeIdentifier())};
    f << HTTPTunnelProtocol::Field{"actn", action};
    const DBSocketAddress *a = m_destAddress.get();
    if (m_serverType == kServerTypeSQLite) {
        if (a != nullptr && !a->dbFilePath().isEmpty())
            f << HTTPTunnelProtocol::Field{"dbfile", encoded(a->dbFilePath())};
    } else if (a != nullptr) {
        if (!a->host().isEmpty())
            f << HTTPTunnelProtocol::Field{"host", encoded(a->host())};
        if (!a->port().isEmpty())
            f << HTTPTunnelProtocol::Field{"port", encoded(a->port())};
        f << HTTPTunnelProtocol::Field{"login", encoded(a->login())};
        f << HTTPTunnelProtocol::Field{"password", encoded(a->password())};
        if (IsMySQLFamily(m_serverType))
            f << HTTPTunnelProtocol::Field{"db", QByteArray("")};
        else if (!a->db().isEmpty())
            f << HTTPTunnelProtocol::Field{"db", encoded(a->db())};
    }
    f << HTTPTunnelProtocol::Field{"encodeBase64", m_httpParameter->encodeBase64 ? "1" : "0"};
    for (qsizetype i = 0; i < queries.size(); ++i)
        f << HTTPTunnelProtocol::Field{
            QStringLiteral("q[%1]").arg(i),
            m_httpParameter->encodeBase64 ? HTTPTunnelProtocol::EncodeBase64(queries[i]) : queries[i]};
    return f;
}

int HTTPTunnelSocket::requestTimeoutMs(const QByteArray &action)
{
    if (action == "C")
        return 10000;
    const QVariant v = UserDefaults::standard().value(QStringLiteral("HTTPTunnelRequestTimeout"));
    return v.isNull() ? 600000 : qMax(0, v.toInt()) * 1000;
}

int32_t HTTPTunnelSocket::_runQuery(const QList<QByteArray> &queries, const QByteArray &action)
{
    clearLastResult();
    const QList<HTTPTunnelProtocol::Field> fields = formFields(queries, action);
    const QByteArray boundary = HTTPTunnelProtocol::ChooseBoundary(fields);
    QNetworkRequest request(QUrl(m_httpParameter->url));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(requestTimeoutMs(action));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=") + boundary);
    request.setRawHeader("Connection", "Keep-Alive");
    QByteArray body = HTTPTunnelProtocol::BuildMultipartBody(fields, boundary);

    const HTTPConnection::Response response =
        HTTPConnection::sendRequest(request, body, m_httpParameter->useauth ? this : nullptr);
    body.fill('\0');
    // A typed password the web server refused is not kept: the next request asks again.
    if (response.statusCode == 401 && m_httpParameter->useauth && !m_httpParameter->savepwd) {
        m_httpParameter->password.fill(QChar(0));
        m_httpParameter->password.clear();
        m_httpParameter->cachedpwd = false;
    }
    if (response.failed) {
        resultInfo.errorNumber = -2;
        resultInfo.errorMessage = QStringLiteral("HTTP tunnel: %1").arg(response.errorText);
    } else {
        HTTPTunnelProtocol::Answer a;
        const int code = HTTPTunnelProtocol::UnwrapResponseBody(response.body, action, int(queries.size()),
                                                                m_serverType, &a);
        resultInfo.errorNumber = a.errorNumber;
        if (a.errorNumber != 0)
            resultInfo.errorMessage =
                stringFromCString(a.errorMessage.constData(), uint64_t(a.errorMessage.size()), m_ourEncoding);
        if (code != 0) {
            resultInfo.errorNumber = -3;
            resultInfo.errorMessage =
                QStringLiteral("%1 - %2\n\n%3")
                    .arg(QStringLiteral("HTTP tunnel: Bad response / Protocol mismatch"))
                    .arg(code)
                    .arg(httpStatusMessageFromUrlResponse(response));
            qWarning("HTTP tunnel: Bad response data (MIMEType: %s): \n%s", qPrintable(response.mimeType),
                     qPrintable(describeBadBody(response.body)));
        } else if (a.errorNumber == 0) {
            resultInfo.affectedRows = a.affectedRows;
            if (a.hasInsertId)
                resultInfo.insertId = QVariant::fromValue<qulonglong>(a.insertId);
            if (a.hasQueryInfo)
                resultInfo.queryInfo =
                    stringFromCString(a.queryInfo.constData(), uint64_t(a.queryInfo.size()), m_ourEncoding);
            m_lastFieldCount = a.fieldCount;
            m_lastRowCount = a.rowCount;
            if (a.hasDataset)
                m_lastDataset = a.dataset;
            if (action == "C") {
                auto text = [this](const QByteArray &b) {
                    return stringFromCString(b.constData(), uint64_t(b.size()), m_ourEncoding);
                };
                m_strHostInfo = text(a.hostInfo);
                m_strServerInfo = text(a.serverInfo);
                m_numProtocolVersion =
                    a.hasProtocolVersion ? QVariant::fromValue<qlonglong>(a.protocolVersion) : QVariant();
                m_numServerVersion =
                    a.hasServerVersion ? QVariant::fromValue<qlonglong>(a.serverVersion) : QVariant();
                m_numSimplifiedServerVersion =
                    a.hasSimplifiedVersion ? QVariant::fromValue<qlonglong>(a.simplifiedVersion) : QVariant();
            }
        }
    }
    _updateLatestResultInfo();
    return resultInfo.errorNumber;
}

std::shared_ptr<DBResult> HTTPTunnelSocket::grabPendingDbResult()
{
    auto response = std::make_shared<HTTPTunnelResponse>(this, true, m_lastDataset, m_lastRowCount,
                                                         weak_from_this().lock());
    m_lastDataset.reset();
    m_insertId = response->getInsertId();
    return response;
}

std::shared_ptr<BasicResultInfoProtocol> HTTPTunnelSocket::_retainInfoProxyOfLastResult()
{
    return std::make_shared<ResultInfoProxy>(resultInfo);
}

bool HTTPTunnelSocket::setConnectOptions(const QVariant &options, const QString &key)
{
    if (key != QLatin1String("mysql-clientflag"))
        return false;
    m_ulngClientFlags = options.toULongLong();
    return true;
}

void HTTPTunnelSocket::setSqlSchema(const QString &name)
{
    m_aSessionHeaderQueries.removeAll(m_sessionChangeSchemaQuery);
    m_sessionChangeSchemaQuery.clear();
    if (name.isEmpty() || !m_escapeMethods)
        return;
    m_sessionChangeSchemaQuery = m_escapeMethods->getQueryToSwitchSqlSchema(name);
    if (!m_sessionChangeSchemaQuery.isEmpty())
        m_aSessionHeaderQueries << m_sessionChangeSchemaQuery;
}

std::optional<QString> HTTPTunnelSocket::loginForConnection()
{
    return m_httpParameter->login;
}

std::optional<QString> HTTPTunnelSocket::passwordForConnection()
{
    if (!m_httpParameter->savepwd && !m_httpParameter->cachedpwd) {
        std::optional<QString> typed = tunnelServices().inputPassword(
            TunnelLocalized("enterhttppassword"),
            TunnelFormat(TunnelLocalized("enterpasswordforlogin"), {m_httpParameter->login}));
        if (!typed)
            return std::nullopt;
        m_httpParameter->password = *typed;
        m_httpParameter->cachedpwd = true;
    }
    return m_httpParameter->password;
}

QString HTTPTunnelSocket::httpStatusMessageFromUrlResponse(const HTTPConnection::Response &response)
{
    if (response.statusCode < 0)
        return QStringLiteral("HTTP response status: %1").arg(QStringLiteral("Not available"));
    return QStringLiteral("HTTP response status: %1 %2").arg(response.statusCode).arg(response.statusPhrase);
}
