// A connection as the cloud keeps it: one flat JSON object of texts, written for the sync library and
// read back from it. Passwords, save-password flags, the private key and the local logins never go in.

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "model/TAdmServer.h"
#include "platform/StringEncoding.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using CloudJson = nlohmann::ordered_json;

const char *YesNo(bool flag)
{
    // YesOf reads back only this exact "YES"; any other text, or a missing key, counts as no.
    return flag ? "YES" : "NO";
}

bool HasAddressKeys(int type)
{
    // Decides on both sides whether host, port and user name are written and read; on loading it
    // also governs the code page.
    return type == kServerTypeMySQL || type == kServerTypePostgreSQL || type == kServerTypeOracle ||
           type == kServerTypeSQLServer || type == kServerTypeMariaDB;
}

const char *ConnTypeName(int type)
{
    static const char *const names[] = {"MySQL", "PGSQL", "Oracle", "SQLite", "MSSQL", "MariaDB"};
    // The type number less one is the index: 3 gives names[2], "Oracle", while 0 and 7 give
    // "None".
    return type >= 1 && type <= 6 ? names[type - 1] : "None";
}

// The index is the number held in authRole(). Saving and loading both rely on this order, so a new
// role can only go at the end, with the bounds in both methods raised.
constexpr const char *kOracleRoles[] = {"Default", "SYSDBA", "SYSOPER"};

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

QString TextOf(const CloudJson &object, const char *key)
{
    const auto found = object.find(key);
    // A missing key and a value that is not a string both give a null text, so a port written as a
    // bare number reads as absent.
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

bool YesOf(const CloudJson &object, const char *key)
{
    return TextOf(object, key) == QLatin1String("YES");
}

long long IntegerOf(const QString &text)
{
    bool ok = false;
    // The whole text must be a number: " 22 " gives 22, while "22a", an empty text and an
    // overflowing number give 0.
    const long long value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Y, T (either case) or a digit from 1 to 9 after leading blanks.
bool TruthOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QChar first = trimmed.front().toUpper();
    return first == u'Y' || first == u'T' || (first >= u'1' && first <= u'9');
}

bool IsUuidShaped(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return shape.match(text).hasMatch();
}

// The folder of a cloud connection below the cloud folder of its server type, or none when the
// names from the cloud would lead anywhere else: the uuids must be uuid-shaped, "/" in the name
// becomes ":", and "", "." and ".." are no names.
QString CloudRootFolder(int type)
{
    // Cleaned here because callers compare it as a prefix with paths that are cleaned too.
    return QDir::cleanPath(KorvaneApplicationSupportFolderByServerType(type) +
                           QStringLiteral("/korvanecloud"));
}

std::optional<QString> CloudConnectionFolder(int type, const QString &userUUID, const QString &projectUUID,
                                             const QString &name)
{
    QString component = name;
    component.replace(u'/', u':');
    // A null character is refused as well, since file functions that take C strings would end the
    // path there.
    if (!IsUuidShaped(userUUID) || !IsUuidShaped(projectUUID) || component.isEmpty() ||
        component == QLatin1String(".") || component == QLatin1String("..") || component.contains(QChar(0)))
        return std::nullopt;
    const QString root = CloudRootFolder(type);
    const QString folder = QDir::cleanPath(root + u'/' + userUUID + u'/' + projectUUID + u'/' + component);
    // Tests the finished path once more. The slash matters: without it a sibling folder such as
    // "korvanecloud2" would pass as lying below the root.
    if (!folder.startsWith(root + u'/'))
        return std::nullopt;
    return folder;
}

} // namespace

QString TAdmServer::qcxCloudFolder(int type, const QString &userUUID, const QString &projectUUID,
                                   const QString &name)
{
    // An empty text means that no folder could be formed from these names.
    return CloudConnectionFolder(type, userUUID, projectUUID, name).value_or(QString());
}

bool TAdmServer::isOwnCloudFolder(const QString &path) const
{
    const QString root = CloudRootFolder(serverType());
    const QString folder = QDir::cleanPath(path);
    if (path.isEmpty() || !folder.startsWith(root + u'/'))
        return false;
    // The user part is taken from the path itself, the project and the name from this server. The
    // path counts as its own only if building the folder from these three gives exactly the same
    // text.
    const QString relative = folder.mid(root.size() + 1);
    const QString user = relative.section(u'/', 0, 0);
    if (qcxCloudFolder(serverType(), user, qcxProjectUUID(), name()) != folder)
        return false;
    // A symbolic link on the way would make the same text stand for a folder elsewhere.
    const QString canonicalRoot = QDir(root).canonicalPath();
    // Canonical paths are empty for what does not exist, so the answer is also false while the
    // root or the folder has not been created.
    return !canonicalRoot.isEmpty() &&
           QFileInfo(folder).canonicalFilePath() == canonicalRoot + u'/' + relative;
}

QString TAdmServer::unusedSavepath(const QString &path, const TAdmServer *self)
{
    // The server itself is left out, so that its present folder does not count as taken. With a
    // null self all servers count.
    const auto used = [self](const QString &folder) {
        const QString clean = QDir::cleanPath(folder);
        return std::any_of(servers().cbegin(), servers().cend(), [&](const TAdmServerPtr &s) {
            return s && s.get() != self && !s->savepath().isEmpty() &&
                   QDir::cleanPath(s->savepath()) == clean;
        });
    };
    if (path.isEmpty() || !used(path))
        return path;
    // If "/a/Sales" is taken, "/a/Sales 2" is tried, then "/a/Sales 3". The loop ends because the
    // list of servers is finite.
    for (int n = 2;; ++n)
        if (const QString next = path + QStringLiteral(" %1").arg(n); !used(next))
            return next;
}

QString TAdmServer::qcxSaveJson() const
{
    const int type = serverType();
    const DBSocketAddress *address = m_connection ? m_connection->address() : nullptr;
    // Stands in when there is no connection or address, so that the code below can read a without
    // null checks.
    const DBSocketAddress empty;
    const DBSocketAddress &a = address ? *address : empty;
    CloudJson object;
    object["connectionname"] = Utf8(name());
    if (HasAddressKeys(type)) {
        object["host"] = Utf8(a.host());
        object["port"] = Utf8(a.port());
        object["username"] = Utf8(a.cloudLogin());
    }
    object["autoconnect"] = YesNo(autoconnect);
    const uint64_t encoding = m_connection ? m_connection->encoding() : 0;
    // For the MySQL family "0" stands for useMyCharset, which qcxLoadJson sets again when the code
    // page converts to 0. The other types leave the key out when no encoding is set, and loading
    // then falls back to UTF-8.
    if (IsMySQLFamily(type))
        object["windowsencoding"] = options.useMyCharset
                                        ? std::string("0")
                                        : std::to_string(convertEncodingEnumToWindowsCodepage(encoding));
    else if ((type == kServerTypePostgreSQL || type == kServerTypeOracle || type == kServerTypeSQLServer) &&
             encoding != 0)
        object["windowsencoding"] = std::to_string(convertEncodingEnumToWindowsCodepage(encoding));
    if (type == kServerTypeOracle) {
        const bool tns = a.mode() == 1;
        object["conntypeora"] = tns ? "TNS" : "Basic";
        // The one service name goes under a key that depends on the mode; loading has to read
        // conntypeora first to know which key to take.
        object[tns ? "tns" : "initialdatabase"] = Utf8(a.serviceName());
        object["oraservicenametype"] =
            a.instanceType() == QLatin1String("SERVICE_NAME") ? "ServiceName" : "SID";
        // The range test protects the array access. Without the key, loading leaves the role as it
        // is.
        if (a.authRole() >= 0 && a.authRole() <= 2)
            object["orarole"] = kOracleRoles[a.authRole()];
        object["oraosauthentication"] = YesNo(a.useOSAuth());
    }
    object["conntype"] = ConnTypeName(type);
    object["usecompression"] = YesNo(options.useCompression);
    const int64_t interval = m_connection ? m_connection->timeoutValue() : 0;
    object["usepinginterval"] = YesNo(interval > 0);
    object["pinginterval"] = std::to_string(interval);
    object["usessh"] = YesNo(usetunnel);
    const std::optional<SSHParam> &ssh = options.sshParam;
    // The SSH keys are written even without parameters, as empty texts. Port 0 is written as empty
    // too, and reads back as 0.
    object["ssh_host"] = ssh ? Utf8(ssh->host) : std::string();
    object["ssh_port"] = ssh && ssh->port != 0 ? std::to_string(ssh->port) : std::string();
    object["ssh_username"] = ssh ? Utf8(cloudSSHUsername) : std::string();
    if (!ssh)
        object["ssh_authenmethod"] = "";
    else if (ssh->authmethod <= 1)
        object["ssh_authenmethod"] = ssh->authmethod == 0 ? "SSHAuthenPassword" : "SSHAuthenPublicKey";
    const HTTPParam &http = options.httpParam;
    object["usehttp"] = YesNo(options.useHTTPTunnel);
    object["http_url"] = Utf8(http.url);
    object["http_authen"] = YesNo(http.useauth);
    object["http_encodebase64"] = YesNo(http.encodeBase64);
    object["http_username"] = Utf8(cloudHTTPUsername);
    return QString::fromStdString(object.dump(4));
}

bool TAdmServer::qcxLoadJson(const QString &json, bool newServer)
{
    // With exceptions turned off, broken text gives a discarded value; that is no object, so it
    // ends in the same refusal as a JSON array or number.
    const CloudJson object = CloudJson::parse(json.toStdString(), nullptr, false);
    if (!object.is_object())
        return false;
    // The type is that of this server object; the conntype in the JSON is not consulted.
    const int type = serverType();
    const QString newName = TextOf(object, "connectionname");
    const CloudCenter *center = SharedCloudCenter();
    // Worked out before any field is set, so that a refusal leaves the server unchanged. Without a
    // cloud centre the user uuid is empty, which fails the shape test and refuses the connection.
    const std::optional<QString> folder =
        CloudConnectionFolder(type, center ? center->uuid() : QString(), qcxProjectUUID(), newName);
    if (!folder) {
        SystemLog(
            QStringLiteral("a cloud connection whose name or project would lead outside the cloud folder "
                           "is not taken"));
        return false;
    }
    setName(newName);
    setSavepath(*folder);
    autoconnect = YesOf(object, "autoconnect");
    // The two flags say the same thing and have to change together.
    usetunnel = options.useSSHTunnel = YesOf(object, "usessh");

    // An update keeps what only this computer knows: passwords, their save flags, the key and the logins.
    SSHParam ssh = !newServer && options.sshParam ? *options.sshParam : SSHParam{};
    if (newServer)
        ssh.usecompression = false;
    ssh.host = TextOf(object, "ssh_host");
    // Clamped before the cast, because "-1" would otherwise wrap round to 4294967295.
    ssh.port = static_cast<quint32>(std::max<long long>(0, IntegerOf(TextOf(object, "ssh_port"))));
    // Any text but "SSHAuthenPassword", a missing one included, selects method 1.
    ssh.authmethod = TextOf(object, "ssh_authenmethod") == QLatin1String("SSHAuthenPassword") ? 0 : 1;
    cloudSSHUsername = TextOf(object, "ssh_username");
    // Only a new server takes the cloud's user name as its login; an update changes
    // cloudSSHUsername and leaves the local login alone. The HTTP and database logins below follow
    // the same rule.
    if (newServer) {
        ssh.login = cloudSSHUsername;
        useCloudSSHUsername = true;
    }
    options.sshParam = ssh;

    options.useHTTPTunnel = YesOf(object, "usehttp");
    HTTPParam http = newServer ? HTTPParam{} : options.httpParam;
    http.url = QString::fromLatin1(
        QUrl::toPercentEncoding(TextOf(object, "http_url"), QByteArrayLiteral("!#$%&'()*+,/:;=?@[]~")));
    http.useauth = YesOf(object, "http_authen");
    http.encodeBase64 = YesOf(object, "http_encodebase64");
    cloudHTTPUsername = TextOf(object, "http_username");
    if (newServer) {
        http.login = cloudHTTPUsername;
        useCloudHTTPUsername = true;
    }
    options.httpParam = http;

    DBSocketAddress *address = m_connection ? m_connection->address() : nullptr;
    if (HasAddressKeys(type) && address) {
        address->setHost(TextOf(object, "host"));
        address->setPort(TextOf(object, "port"));
        address->setCloudLogin(TextOf(object, "username"));
        if (newServer) {
            address->setLogin(TextOf(object, "username"));
            useCloudUsername = true;
        }
    }
    options.useCompression = YesOf(object, "usecompression");
    const long long interval = IntegerOf(TextOf(object, "pinginterval"));
    // Needs both the flag and a positive number; otherwise the interval becomes 0, which
    // qcxSaveJson writes as "NO".
    if (m_connection)
        m_connection->setTimeoutValue(YesOf(object, "usepinginterval") && interval > 0 ? interval : 0);

    // Holds for types without address keys and for code pages that convert to 0.
    uint64_t encoding = kStringEncodingUTF8;
    if (HasAddressKeys(type)) {
        const uint64_t converted = convertWindowsCodepageToEncodingEnum(
            static_cast<uint32_t>(std::max<long long>(0, IntegerOf(TextOf(object, "windowsencoding")))));
        if (converted != 0)
            encoding = converted;
        if (IsMySQLFamily(type))
            options.useMyCharset = converted == 0;
    }
    if (m_connection)
        m_connection->setEncoding(encoding);

    if (type == kServerTypeOracle && address) {
        const bool tns = TextOf(object, "conntypeora") == QLatin1String("TNS");
        address->setMode(tns ? 1 : 0);
        // The key must be chosen as in qcxSaveJson, or the service name would come back empty.
        address->setServiceName(TextOf(object, tns ? "tns" : "initialdatabase"));
        address->setInstanceType(TextOf(object, "oraservicenametype") == QLatin1String("ServiceName")
                                     ? QStringLiteral("SERVICE_NAME")
                                     : QStringLiteral("SID"));
        const QString role = TextOf(object, "orarole");
        // An unknown or missing role matches nothing and keeps the one already set.
        for (int32_t r = 0; r < 3; ++r)
            if (role == QLatin1String(kOracleRoles[r]))
                address->setAuthRole(r);
        // Read more loosely than the other flags: "true" and "1" count as yes here, as does "YES".
        address->setUseOSAuth(TruthOf(TextOf(object, "oraosauthentication")));
    }
    return true;
}
