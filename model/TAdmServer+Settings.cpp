// The saved connection dictionary: userPreference writes it, setServerAttributes reads it.
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmServer.h"
#include "model/TunnelParamForms.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <cctype>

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

// Encrypts through the saved-password store; a null blob when it refused or the password does not
// fit the buffer it will be restored into (then *warning says why).
QByteArray encryptPassword(const QString &service, const QString &account, const QString &password,
                           int bufferSize, const QString &what, QString *warning)
{
    QString message;
    if (!SavedPasswordFits(password, bufferSize, what, &message)) {
        SystemLog(message);
        if (warning)
            *warning = message;
        return {};
    }
    QByteArray blob;
    if (CurrentSavedPasswordStore().StorePassword(service, account, &blob, password.toUtf8()) != 0)
        return {};
    return blob;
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

QVariantMap TAdmServer::userPreference()
{
    m_lastSettingsWarning.clear();
    const int type = serverType();
    DBSocketAddress *address = m_connection ? m_connection->address() : nullptr;
    DBSocketAddress empty;
    const DBSocketAddress &a = address ? *address : empty;
    QVariantMap d;
    d.insert("dbsp", type);
    d.insert("connectionname", name());
    d.insert("autoconnect", autoconnect ? 1 : 0);
    const bool networked = type == 1 || type == 2 || type == 3 || type == 5 || type == 6;
    if (networked) {
        d.insert("host", a.host());
        d.insert("port", a.port());
        d.insert("username", a.login());
        d.insert("cloudusername", a.cloudLogin());
        if (savepassword) {
            const QByteArray blob = encryptPassword(QStringLiteral("korvane%1").arg(name()), a.login(),
                                                    a.password(), kLoginPasswordBufferSize,
                                                    QStringLiteral("login password"), &m_lastSettingsWarning);
            if (!blob.isNull())
                d.insert("key", blob);
        }
    }
    if (m_color.isValid())
        d.insert("color", m_color.name(QColor::HexArgb).toUtf8());
    d.insert("qcxSync", m_qcxSync);
    d.insert("qcxID", m_qcxUUID);
    d.insert("qcxLastRetrievedHash", m_qcxLastRetrievedHash);
    d.insert("qcxProjectUUID", m_qcxProjectUUID);
    d.insert("qcxLoginUserUUID", m_qcxLoginUserUUID);
    if (m_qcxSync && order == 0)
        order = largestServerOrder() + 1;
    d.insert("order", QVariant::fromValue<qlonglong>(order));
    if (!m_savepath.isEmpty())
        d.insert("savepath", m_savepath);
    d.insert("usecloudusername", useCloudUsername);
    d.insert("savepassword", savepassword ? 1 : 0);

    const HTTPParam &http = options.httpParam;
    d.insert("usehttptunnel", options.useHTTPTunnel ? 1 : 0);
    QVariantList httpList{escapeTunnelURL(http.url), http.useauth ? 1 : 0, http.login, http.savepwd ? 1 : 0};
    // The HTTP password is kept only when the user asked to keep it.
    if (options.useHTTPTunnel && http.savepwd) {
        const QByteArray blob = encryptPassword(
            QStringLiteral("korvane"), QStringLiteral("HTTP"), http.password, kHTTPPasswordBufferSize,
            QStringLiteral("HTTP tunnel password"), &m_lastSettingsWarning);
        if (!blob.isNull())
            httpList.append(blob);
    }
    d.insert("http_param", httpList);
    d.insert("usecloudhttpusername", useCloudHTTPUsername);
    if (!cloudHTTPUsername.isEmpty())
        d.insert("cloudhttpusername", cloudHTTPUsername);

    if (type == 4)
        return d;
    d.insert("usecompression", options.useCompression ? 1 : 0);
    d.insert("timeout", QVariant::fromValue<qlonglong>(m_connection ? m_connection->timeoutValue() : 0));
    const uint64_t encoding = m_connection ? m_connection->encoding() : 4;
    if (type == 1 || type == 6)
        d.insert("encoding", options.useMyCharset ? QStringLiteral("4") : QString::number(encoding));
    else
        d.insert("encoding", QVariant::fromValue<qulonglong>(encoding));
    d.insert("http_param_adv", QVariantMap{{"encodebase64", http.encodeBase64 ? 1 : 0}});
    d.insert("usessl", options.useSSL ? 1 : 0);
    d.insert("usetunnel", usetunnel ? 1 : 0);
    if (options.sshParam) {
        // The list form never holds the password; the in-memory password stays as it was.
        SSHParam stored = *options.sshParam;
        const QString password = stored.password;
        stored.password = QStringLiteral("");
        d.insert("tunnel_param", sshParamToArray(stored));
        d.insert("usecloudsshusername", useCloudSSHUsername);
        if (!cloudSSHUsername.isEmpty())
            d.insert("cloudsshusername", cloudSSHUsername);
        if (options.sshParam->savepwd) {
            const QByteArray blob = encryptPassword(QStringLiteral("korvane"), QStringLiteral("SSH"),
                                                    password, kSSHPasswordBufferSize,
                                                    QStringLiteral("SSH password"), &m_lastSettingsWarning);
            if (!blob.isNull())
                d.insert("sshpass", blob);
        }
    }
    d.insert("usemycharset", options.useMyCharset ? 1 : 0);
    d.insert("socketfile", a.socketFile().isNull() ? QStringLiteral("") : a.socketFile());
    d.insert("useadvsetting", useadvsetting ? 1 : 0);
    d.insert("advdatabaseaccounts",
             advdatabaseaccounts.isValid() ? advdatabaseaccounts : QVariant(QVariantMap()));
    d.insert("advdatabasenames", advdatabasenames);
    if (type == 3) {
        const bool tns = a.mode() != 0;
        if (tns)
            d.insert("netservicename", a.serviceName());
        d.insert("instancetype", a.instanceType() == QLatin1String("SERVICE_NAME")
                                     ? QStringLiteral("SERVICE_NAME")
                                     : QStringLiteral("SID"));
        d.insert("authenticationrole", a.authRole());
        d.insert("useosauthentication", a.useOSAuth());
        if (!tns)
            d.insert("defaultdatabase", a.serviceName().isNull() ? QStringLiteral("") : a.serviceName());
    }
    if (type == 2 || type == 5)
        d.insert("defaultdatabase", a.db());
    if (type == 5)
        d.insert("authenticationtype", a.authType() != 0 ? 1 : 0);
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
    const QString name = d.value("connectionname").toString();
    s.setName(name);
    s.m_oldName = name;
    if (type == 4) {
        s.useCloudUsername = false;
        s.savepassword = d.value("saveloginpassword").toBool();
    } else {
        s.useCloudUsername = d.value("usecloudusername").toBool();
        s.savepassword = d.value("savepassword").toBool();
    }
    s.autoconnect = d.value("autoconnect").toBool();

    if (d.contains("qcxLastRetrievedHash"))
        s.m_qcxLastRetrievedHashTmp = d.value("qcxLastRetrievedHash").toString();
    s.m_qcxSyncTmp = d.value("qcxSync").toBool();
    s.m_qcxDirtyFlag = d.value("qcxDirtyFlag").toBool();
    s.m_qcxUUIDTmp = d.value("qcxID", QStringLiteral("")).toString();
    s.m_qcxLoginUserUUID = d.value("qcxLoginUserUUID", QStringLiteral("")).toString();
    s.m_qcxProjectUUIDTmp = d.value("qcxProjectUUID", QStringLiteral("")).toString();
    s.qcxCommitTmp();

    const QString mapped =
        s.m_qcxSync ? GetMappedConnectionsSettings().toMap().value(s.m_qcxUUID).toString() : QString();
    s.m_savepath = !mapped.isEmpty() ? mapped : d.value("savepath", QStringLiteral("")).toString();

    s.useadvsetting = d.value("useadvsetting").toBool();
    const qlonglong storedOrder = d.value("order").toLongLong();
    bool taken = false;
    for (const TAdmServerPtr &other : servers())
        taken = taken || (other.get() != &s && other->order == storedOrder);
    s.order = d.contains("order") && !taken ? storedOrder : largestServerOrder() + 1;
    if (d.contains("color")) {
        const QColor color(QString::fromUtf8(d.value("color").toByteArray()));
        if (color.isValid())
            s.m_color = color;
    }

    s.advdatabasenames += d.value("advdatabasenames").toStringList();
    const QVariant accounts = d.value("advdatabaseaccounts");
    if (accounts.metaType().id() == QMetaType::QVariantMap)
        s.advdatabaseaccounts = accounts;
    else if (accounts.metaType().id() == QMetaType::QVariantList &&
             accounts.toList().size() == d.value("advdatabasenames").toList().size())
        s.advdatabaseaccounts = accounts;
    else
        s.advdatabaseaccounts = QVariant();

    auto address = std::make_shared<DBSocketAddress>();
    if (s.m_connection && s.m_connection->address())
        address->setSocketAddress(*s.m_connection->address());
    address->setConnectionName(name);
    address->setHost(d.value("host").toString());
    const QVariant port = d.value("port");
    address->setPort(isNumber(port) ? QString::number(port.toLongLong()) : port.toString());
    if ((type == 2 || type == 5) && d.contains("defaultdatabase"))
        address->setDB(d.value("defaultdatabase").toString());
    if (type == 3) {
        if (d.contains("connectionmode")) {
            const QVariant mode = d.value("connectionmode");
            address->setMode(isNumber(mode) ? mode.toInt() : 0);
            address->setServiceName(d.value("servicename").toString());
        } else if (d.contains("netservicename")) {
            address->setMode(1);
            address->setServiceName(d.value("netservicename").toString());
        } else {
            address->setMode(0);
            address->setServiceName(d.value("defaultdatabase").toString());
        }
        address->setInstanceType(d.value("instancetype", QStringLiteral("SERVICE_NAME")).toString());
        address->setAuthRole(d.value("authenticationrole").toInt());
        address->setUseOSAuth(d.value("useosauthentication").toBool());
    }
    if (type == 5) {
        const QVariant auth = d.value("authenticationtype");
        address->setAuthType(isNumber(auth) ? auth.toInt() : 0);
        address->setDomain(d.value("domain").toString());
    }
    if (d.contains("socketfile"))
        address->setSocketFile(d.value("socketfile").toString());
    address->setLogin(d.value("username").toString());
    if (d.contains("cloudusername"))
        address->setCloudLogin(d.value("cloudusername").toString());
    address->setPassword(QStringLiteral(""));
    if (s.savepassword && isData(d.value("key"))) {
        QString password;
        if (!DecryptSavedPassword(QStringLiteral("korvane%1").arg(name), address->login(),
                                  d.value("key").toByteArray(), kLoginPasswordBufferSize, &password))
            password = QStringLiteral("");
        address->setPassword(password);
    }

    ServerConnectionOptions &o = s.options;
    o.useSSL = d.value("usessl").toBool();
    s.usetunnel = d.value("usetunnel").toBool();
    o.useSSHTunnel = s.usetunnel;
    if (d.contains("tunnel_param")) {
        const QString inMemory = o.sshParam ? o.sshParam->password : QString();
        o.sshParam = sshParamFromArray(d.value("tunnel_param").toList());
        o.sshParam->password = inMemory;
    }
    s.useCloudSSHUsername = d.value("usecloudsshusername").toBool();
    if (d.contains("cloudsshusername"))
        s.cloudSSHUsername = d.value("cloudsshusername").toString();
    if (d.contains("sshpass") && o.sshParam) {
        QString password;
        if (DecryptSavedPassword(QStringLiteral("korvSSH"), name, d.value("sshpass").toByteArray(),
                                 kSSHPasswordBufferSize, &password))
            o.sshParam->password = password;
    }

    o.useHTTPTunnel = d.value("usehttptunnel").toBool();
    HTTPParam http;
    const QVariantList httpList = d.value("http_param").toList();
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
    if (d.contains("http_param_adv"))
        http.encodeBase64 = d.value("http_param_adv").toMap().value("encodebase64").toBool();
    o.httpParam = http;
    s.useCloudHTTPUsername = d.value("usecloudhttpusername").toBool();
    if (d.contains("cloudhttpusername"))
        s.cloudHTTPUsername = d.value("cloudhttpusername").toString();
    o.useCompression = d.value("usecompression").toBool();

    if (s.m_connection) {
        s.m_connection->setAddressNoCopy(address);
        if (type == 2 || type == 3 || type == 5) {
            s.m_connection->setEncoding(4);
        } else if (type == 1 || type == 6) {
            const QVariant stored = d.value("encoding");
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
            o.useMyCharset = number == 0 || d.value("usemycharset").toInt() != 0;
            s.m_connection->setEncoding(number == 0 ? 4 : number);
        }
        s.m_connection->setTimeoutValue(d.value("timeout").toLongLong());
    }
    if (type == 1 || type == 6) {
        const QVariant timeout = d.value("sockettimeout");
        o.socketTimeout = isNumber(timeout) ? timeout.toLongLong() : 30;
    }
    return server;
}
