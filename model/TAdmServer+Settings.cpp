// The saved connection dictionary: userPreference writes it, setServerAttributes reads it.
#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "model/SavedConnectionKeys.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmServer.h"
#include "model/TunnelParamForms.h"
#include "platform/StringEncoding.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cctype>

namespace key = SavedConnectionKey;

namespace {

// The holder of a connection read from the settings: a marker that is not the main controller.
TAdmObject *settingsHolderMarker()
{
    static TAdmObject marker;
    return &marker;
}

bool isData(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QByteArray;
}

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Seals the password through the saved-password store into *blob (null for an empty password); false
// when the password does not fit the buffer it will be restored into or the store refused it, and then
// *reason says why.
bool sealPassword(const QString &service, const QString &account, const QString &password, int bufferSize,
                  const QString &what, QByteArray *blob, QString *reason)
{
    if (SavedPasswordFits(password, bufferSize, what, reason)) {
        const int status =
            CurrentSavedPasswordStore().StorePassword(service, account, blob, password.toUtf8());
        if (status == 0)
            return true;
        *reason = QStringLiteral("The %1 was not saved: the password store refused it (status %2).")
                      .arg(what)
                      .arg(status);
    }
    SystemLog(*reason);
    return false;
}

} // namespace

QVariantList sshParamToArray(const SSHParam &p)
{
    QVariantList list{p.host,
                      p.port,
                      p.login,
                      p.password,
                      p.savepwd ? 1 : 0,
                      p.authmethod,
                      p.pkeypath,
                      p.usecompression ? 1 : 0};
    if (!p.pkeySecurityScopedBookmark.isEmpty())
        list.append(p.pkeySecurityScopedBookmark.toUtf8());
    return list;
}

SSHParam sshParamFromArray(const QVariantList &a)
{
    SSHParam p;
    if (a.isEmpty())
        return p;
    p.host = a.value(0).toString();
    p.port = a.value(1).toUInt();
    p.login = a.value(2).toString();
    p.password = a.value(3).toString();
    p.savepwd = a.size() >= 5 ? a.value(4).toBool() : !p.password.isEmpty();
    if (a.size() > 6) {
        p.authmethod = a.value(5).toUInt();
        p.pkeypath = a.value(6).toString();
    }
    if (a.size() >= 8)
        p.usecompression = a.value(7).toBool();
    if (a.size() >= 9)
        p.pkeySecurityScopedBookmark = QString::fromUtf8(a.value(8).toByteArray());
    p.cachedpwd = false;
    return p;
}

// Escapes what a URL cannot hold (blanks, controls, non-ASCII) as UTF-8 percent escapes; escapes
// already present are kept, so that saving again never escapes a "%" twice.
QString escapeTunnelURL(const QString &url)
{
    static const QByteArray allowed = "!$&'()*+,;=:/?#[]@-._~";
    const QByteArray bytes = url.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool escape = c == '%' && i + 2 < bytes.size() &&
                            isxdigit(static_cast<unsigned char>(bytes[i + 1])) &&
                            isxdigit(static_cast<unsigned char>(bytes[i + 2]));
        if (isalnum(c) || allowed.contains(static_cast<char>(c)) || escape)
            out.append(static_cast<char>(c));
        else
            out.append('%').append(QByteArray::number(c, 16).rightJustified(2, '0').toUpper());
    }
    return QString::fromLatin1(out);
}

QByteArray TAdmServer::sealForSettings(SavedPasswordKind kind, const QString &service, const QString &account,
                                       const QString &password, int bufferSize, const QString &what)
{
    QByteArray blob;
    QString reason;
    if (sealPassword(service, account, password, bufferSize, what, &blob, &reason))
        return blob;
    m_unsealedReasons.insert(kind, reason);
    m_lastSettingsWarning += (m_lastSettingsWarning.isEmpty() ? QString() : QStringLiteral("\n")) + reason;
    return {};
}

QVariantMap TAdmServer::userPreference()
{
    m_lastSettingsWarning.clear();
    m_unsealedReasons.clear();
    const int type = serverType();
    DBSocketAddress *address = m_connection ? m_connection->address() : nullptr;
    DBSocketAddress empty;
    const DBSocketAddress &a = address ? *address : empty;
    QVariantMap d;
    d.insert(key::ServerType, type);
    d.insert(key::Name, name());
    d.insert(key::AutoConnect, autoconnect ? 1 : 0);
    const bool networked = type == kServerTypeMySQL || type == kServerTypePostgreSQL ||
                           type == kServerTypeOracle || type == kServerTypeSQLServer ||
                           type == kServerTypeMariaDB;
    if (networked) {
        d.insert(key::Host, a.host());
        d.insert(key::Port, a.port());
        d.insert(key::UserName, a.login());
        d.insert(key::CloudUserName, a.cloudLogin());
        if (savepassword) {
            const QByteArray blob =
                sealForSettings(LoginPassword, QStringLiteral("korvane%1").arg(name()), a.login(),
                                a.password(), kLoginPasswordBufferSize, QStringLiteral("login password"));
            if (!blob.isNull())
                d.insert(key::Password, blob);
        }
    }
    if (m_color.isValid())
        d.insert(key::Color, m_color.name(QColor::HexArgb).toUtf8());
    d.insert(key::QcxSync, m_qcxSync);
    d.insert(key::QcxID, m_qcxUUID);
    d.insert(key::QcxLastRetrievedHash, m_qcxLastRetrievedHash);
    d.insert(key::QcxProjectUUID, m_qcxProjectUUID);
    d.insert(key::QcxLoginUserUUID, m_qcxLoginUserUUID);
    if (m_qcxSync && order == 0)
        order = largestServerOrder() + 1;
    d.insert(key::Order, QVariant::fromValue<qlonglong>(order));
    if (!m_savepath.isEmpty())
        d.insert(key::SavePath, m_savepath);
    d.insert(key::UseCloudUserName, useCloudUsername);
    d.insert(key::SavePassword, savepassword ? 1 : 0);

    const HTTPParam &http = options.httpParam;
    d.insert(key::UseHTTPTunnel, options.useHTTPTunnel ? 1 : 0);
    QVariantList httpList{escapeTunnelURL(http.url), http.useauth ? 1 : 0, http.login, http.savepwd ? 1 : 0};
    // The HTTP password is kept only when the user asked to keep it.
    if (options.useHTTPTunnel && http.savepwd) {
        const QByteArray blob =
            sealForSettings(HTTPPassword, QStringLiteral("korvane"), QStringLiteral("HTTP"), http.password,
                            kHTTPPasswordBufferSize, QStringLiteral("HTTP tunnel password"));
        if (!blob.isNull())
            httpList.append(blob);
    }
    d.insert(key::HTTPParam, httpList);
    d.insert(key::UseCloudHTTPUserName, useCloudHTTPUsername);
    if (!cloudHTTPUsername.isEmpty())
        d.insert(key::CloudHTTPUserName, cloudHTTPUsername);

    if (type == kServerTypeSQLite)
        return d;
    d.insert(key::UseCompression, options.useCompression ? 1 : 0);
    d.insert(key::Timeout, QVariant::fromValue<qlonglong>(m_connection ? m_connection->timeoutValue() : 0));
    const uint64_t encoding = m_connection ? m_connection->encoding() : kStringEncodingUTF8;
    if (IsMySQLFamily(type))
        d.insert(key::Encoding,
                 options.useMyCharset ? QString::number(kStringEncodingUTF8) : QString::number(encoding));
    else
        d.insert(key::Encoding, QVariant::fromValue<qulonglong>(encoding));
    d.insert(key::HTTPParamAdvanced, QVariantMap{{key::HTTPEncodeBase64, http.encodeBase64 ? 1 : 0}});
    d.insert(key::UseSSL, options.useSSL ? 1 : 0);
    d.insert(key::UseTunnel, usetunnel ? 1 : 0);
    if (options.sshParam) {
        // The list form never holds the password; the in-memory password stays as it was.
        SSHParam stored = *options.sshParam;
        const QString password = stored.password;
        stored.password = QStringLiteral("");
        d.insert(key::TunnelParam, sshParamToArray(stored));
        d.insert(key::UseCloudSSHUserName, useCloudSSHUsername);
        if (!cloudSSHUsername.isEmpty())
            d.insert(key::CloudSSHUserName, cloudSSHUsername);
        if (options.sshParam->savepwd) {
            const QByteArray blob =
                sealForSettings(SSHPassword, QStringLiteral("korvane"), QStringLiteral("SSH"), password,
                                kSSHPasswordBufferSize, QStringLiteral("SSH password"));
            if (!blob.isNull())
                d.insert(key::SSHPassword, blob);
        }
    }
    d.insert(key::UseMyCharset, options.useMyCharset ? 1 : 0);
    d.insert(key::SocketFile, a.socketFile().isNull() ? QStringLiteral("") : a.socketFile());
    d.insert(key::UseAdvancedSetting, useadvsetting ? 1 : 0);
    d.insert(key::AdvancedDatabaseAccounts,
             advdatabaseaccounts.isValid() ? advdatabaseaccounts : QVariant(QVariantMap()));
    d.insert(key::AdvancedDatabaseNames, advdatabasenames);
    if (type == kServerTypeOracle) {
        const bool tns = a.mode() != 0;
        if (tns)
            d.insert(key::NetServiceName, a.serviceName());
        d.insert(key::InstanceType, a.instanceType() == QLatin1String("SERVICE_NAME")
                                        ? QStringLiteral("SERVICE_NAME")
                                        : QStringLiteral("SID"));
        d.insert(key::AuthenticationRole, a.authRole());
        d.insert(key::UseOSAuthentication, a.useOSAuth());
        if (!tns)
            d.insert(key::DefaultDatabase, a.serviceName().isNull() ? QStringLiteral("") : a.serviceName());
    }
    if (type == kServerTypePostgreSQL || type == kServerTypeSQLServer)
        d.insert(key::DefaultDatabase, a.db());
    if (type == kServerTypeSQLServer)
        d.insert(key::AuthenticationType, a.authType() != 0 ? 1 : 0);
    return d;
}

TAdmServerPtr TAdmServer::setServerAttributes(const QVariantMap &d, TAdmServerPtr server, int32_t type)
{
    if (!server)
        server = GetInstanceByServerType(type);
    if (!server)
        return nullptr;
    TAdmServer &s = *server;
    s.m_lastSettingsWarning.clear();
    s.holder = settingsHolderMarker();
    const QString name = d.value(key::Name).toString();
    s.setName(name);
    s.m_oldName = name;
    if (type == kServerTypeSQLite) {
        s.useCloudUsername = false;
        s.savepassword = d.value(key::SaveLoginPassword).toBool();
    } else {
        s.useCloudUsername = d.value(key::UseCloudUserName).toBool();
        s.savepassword = d.value(key::SavePassword).toBool();
    }
    s.autoconnect = d.value(key::AutoConnect).toBool();

    if (d.contains(key::QcxLastRetrievedHash))
        s.m_qcxLastRetrievedHashTmp = d.value(key::QcxLastRetrievedHash).toString();
    s.m_qcxSyncTmp = d.value(key::QcxSync).toBool();
    s.m_qcxDirtyFlag = d.value(key::QcxDirtyFlag).toBool();
    s.m_qcxUUIDTmp = d.value(key::QcxID, QStringLiteral("")).toString();
    s.m_qcxLoginUserUUID = d.value(key::QcxLoginUserUUID, QStringLiteral("")).toString();
    s.m_qcxProjectUUIDTmp = d.value(key::QcxProjectUUID, QStringLiteral("")).toString();
    s.qcxCommitTmp();

    const QString mapped =
        s.m_qcxSync ? GetMappedConnectionsSettings().toMap().value(s.m_qcxUUID).toString() : QString();
    s.m_savepath = !mapped.isEmpty() ? mapped : d.value(key::SavePath, QStringLiteral("")).toString();

    s.useadvsetting = d.value(key::UseAdvancedSetting).toBool();
    // Each look through the connections costs an import of thousands dearly: only when asked.
    const bool hasOrder = d.contains(key::Order);
    const qlonglong storedOrder = d.value(key::Order).toLongLong();
    const bool taken =
        hasOrder && std::any_of(servers().cbegin(), servers().cend(), [&](const TAdmServerPtr &other) {
            return other.get() != &s && other->order == storedOrder;
        });
    s.order = hasOrder && !taken ? storedOrder : largestServerOrder() + 1;
    if (d.contains(key::Color)) {
        const QColor color(QString::fromUtf8(d.value(key::Color).toByteArray()));
        if (color.isValid())
            s.m_color = color;
    }

    s.advdatabasenames += d.value(key::AdvancedDatabaseNames).toStringList();
    const QVariant accounts = d.value(key::AdvancedDatabaseAccounts);
    if (accounts.metaType().id() == QMetaType::QVariantMap)
        s.advdatabaseaccounts = accounts;
    else if (accounts.metaType().id() == QMetaType::QVariantList &&
             accounts.toList().size() == d.value(key::AdvancedDatabaseNames).toList().size())
        s.advdatabaseaccounts = accounts;
    else
        s.advdatabaseaccounts = QVariant();

    auto address = std::make_shared<DBSocketAddress>();
    if (s.m_connection && s.m_connection->address())
        address->setSocketAddress(*s.m_connection->address());
    address->setConnectionName(name);
    address->setHost(d.value(key::Host).toString());
    const QVariant port = d.value(key::Port);
    address->setPort(isNumber(port) ? QString::number(port.toLongLong()) : port.toString());
    if ((type == kServerTypePostgreSQL || type == kServerTypeSQLServer) && d.contains(key::DefaultDatabase))
        address->setDB(d.value(key::DefaultDatabase).toString());
    if (type == kServerTypeOracle) {
        if (d.contains(key::ConnectionMode)) {
            const QVariant mode = d.value(key::ConnectionMode);
            address->setMode(isNumber(mode) ? mode.toInt() : 0);
            address->setServiceName(d.value(key::ServiceName).toString());
        } else if (d.contains(key::NetServiceName)) {
            address->setMode(1);
            address->setServiceName(d.value(key::NetServiceName).toString());
        } else {
            address->setMode(0);
            address->setServiceName(d.value(key::DefaultDatabase).toString());
        }
        address->setInstanceType(d.value(key::InstanceType, QStringLiteral("SERVICE_NAME")).toString());
        address->setAuthRole(d.value(key::AuthenticationRole).toInt());
        address->setUseOSAuth(d.value(key::UseOSAuthentication).toBool());
    }
    if (type == kServerTypeSQLServer) {
        const QVariant auth = d.value(key::AuthenticationType);
        address->setAuthType(isNumber(auth) ? auth.toInt() : 0);
        address->setDomain(d.value(key::Domain).toString());
    }
    if (d.contains(key::SocketFile))
        address->setSocketFile(d.value(key::SocketFile).toString());
    address->setLogin(d.value(key::UserName).toString());
    if (d.contains(key::CloudUserName))
        address->setCloudLogin(d.value(key::CloudUserName).toString());
    address->setPassword(QStringLiteral(""));
    if (s.savepassword && isData(d.value(key::Password))) {
        QString password;
        if (!DecryptSavedPassword(QStringLiteral("korvane%1").arg(name), address->login(),
                                  d.value(key::Password).toByteArray(), kLoginPasswordBufferSize, &password))
            password = QStringLiteral("");
        address->setPassword(password);
    }

    ServerConnectionOptions &o = s.options;
    o.useSSL = d.value(key::UseSSL).toBool();
    s.usetunnel = d.value(key::UseTunnel).toBool();
    o.useSSHTunnel = s.usetunnel;
    if (d.contains(key::TunnelParam)) {
        const QString inMemory = o.sshParam ? o.sshParam->password : QString();
        o.sshParam = sshParamFromArray(d.value(key::TunnelParam).toList());
        o.sshParam->password = inMemory;
    }
    s.useCloudSSHUsername = d.value(key::UseCloudSSHUserName).toBool();
    if (d.contains(key::CloudSSHUserName))
        s.cloudSSHUsername = d.value(key::CloudSSHUserName).toString();
    if (d.contains(key::SSHPassword) && o.sshParam) {
        QString password;
        if (DecryptSavedPassword(QStringLiteral("korvSSH"), name, d.value(key::SSHPassword).toByteArray(),
                                 kSSHPasswordBufferSize, &password))
            o.sshParam->password = password;
    }

    o.useHTTPTunnel = d.value(key::UseHTTPTunnel).toBool();
    HTTPParam http;
    const QVariantList httpList = d.value(key::HTTPParam).toList();
    http.url = httpList.value(0).toString();
    http.useauth = httpList.value(1).toBool();
    http.login = httpList.value(2).toString();
    http.savepwd = httpList.value(3).toBool();
    if (httpList.size() >= 5) {
        QString password;
        if (DecryptSavedPassword(QStringLiteral("korvHTTP"), name, httpList.value(4).toByteArray(),
                                 kHTTPPasswordBufferSize, &password))
            http.password = password;
    }
    if (d.contains(key::HTTPParamAdvanced))
        http.encodeBase64 = d.value(key::HTTPParamAdvanced).toMap().value(key::HTTPEncodeBase64).toBool();
    o.httpParam = http;
    s.useCloudHTTPUsername = d.value(key::UseCloudHTTPUserName).toBool();
    if (d.contains(key::CloudHTTPUserName))
        s.cloudHTTPUsername = d.value(key::CloudHTTPUserName).toString();
    o.useCompression = d.value(key::UseCompression).toBool();

    if (s.m_connection) {
        s.m_connection->setAddressNoCopy(address);
        if (type == kServerTypePostgreSQL || type == kServerTypeOracle || type == kServerTypeSQLServer) {
            s.m_connection->setEncoding(kStringEncodingUTF8);
        } else if (IsMySQLFamily(type)) {
            const QVariant stored = d.value(key::Encoding);
            const QString text = stored.metaType().id() == QMetaType::QString
                                     ? stored.toString()
                                     : UserDefaults::standard()
                                           .value(QStringLiteral("preferences"))
                                           .toMap()
                                           .value(QStringLiteral("encoding"))
                                           .toString();
            bool ok = false;
            uint64_t number = text.toULongLong(&ok);
            if (!ok)
                number = 0;
            o.useMyCharset = number == 0 || d.value(key::UseMyCharset).toInt() != 0;
            s.m_connection->setEncoding(number == 0 ? kStringEncodingUTF8 : number);
        }
        s.m_connection->setTimeoutValue(d.value(key::Timeout).toLongLong());
    }
    if (IsMySQLFamily(type)) {
        const QVariant timeout = d.value(key::SocketTimeout);
        o.socketTimeout = isNumber(timeout) ? timeout.toLongLong() : 30;
    }
    return server;
}
