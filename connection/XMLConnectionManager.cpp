/*
 * Converts saved connections to and from an XML exchange file. For export, the constructor starts
 * an empty document, generateXML adds one element per connection, and save writes the result to
 * m_path. For import, load drops that document, parses a file, turns each accepted element into a
 * settings map, and builds a connection from it. Name clashes go through findDuplicate and
 * askConflict, whose "for all" answer is remembered until the next load. Local connections are
 * written to the settings in one go at the end of load, while those meant for a project are only
 * returned to the caller.
 */
#include "connection/XMLConnectionManager.h"

#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "connection/Connection.h"
#include "connection/ExchangeFileReader.h"
#include "mainwindow/SelectionRows.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TunnelParamForms.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/XmlCharacters.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace key = SavedConnectionKey;

namespace {

// The one server type this program imports.
constexpr int kApplicationServerType = kServerTypeOracle;

// One row serves both directions: connTypeWord looks up by number for export and serverTypeOfWord
// by word for import, so a type added here is known to both.
struct ConnTypeWord
{
    int serverType;
    const char *word;
};
constexpr ConnTypeWord kConnTypeWords[] = {
    {kServerTypeMySQL, "MYSQL"},   {kServerTypePostgreSQL, "POSTGRESQL"}, {kServerTypeOracle, "ORACLE"},
    {kServerTypeSQLite, "SQLITE"}, {kServerTypeSQLServer, "SQLSERVER"},   {kServerTypeMariaDB, "MARIADB"}};

QString connTypeWord(int serverType)
{
    for (const ConnTypeWord &w : kConnTypeWords)
        if (w.serverType == serverType)
            return QString::fromLatin1(w.word);
    return QString();
}

// The match is exact and case-sensitive: "ORACLE" gives kServerTypeOracle, while "Oracle" gives 0,
// which load files under other kinds.
int serverTypeOfWord(const QString &word)
{
    for (const ConnTypeWord &w : kConnTypeWords)
        if (word == QLatin1String(w.word))
            return w.serverType;
    return 0;
}

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The pointer is valid only as long as bytes lives and stays unchanged. Passing a temporary works
// when the call it is passed to copies the text before the statement ends, as xmlNewProp does.
const xmlChar *xml(const QByteArray &bytes)
{
    return reinterpret_cast<const xmlChar *>(bytes.constData());
}

// Appends the attributes in order; libxml2 keeps the order they are added in.
class AttributeWriter
{
public:
    explicit AttributeWriter(xmlNodePtr node) : m_node(node) {}
    void operator()(const char *name, const QString &value) const
    {
        // Works on a copy because the cleaning edits in place. Characters outside what XML allows,
        // such as most control characters, would otherwise make the written file unreadable for a
        // parser.
        QString text = value;
        removeCharactersXmlCannotHold(&text);
        xmlNewProp(m_node, reinterpret_cast<const xmlChar *>(name), xml(text.toUtf8()));
    }

private:
    xmlNodePtr m_node;
};

// load maps the same words back: SYSDBA to 1, SYSOPER to 2 and anything else to 0. A role outside
// 0 to 2 is therefore written as an empty word and comes back as 0.
QString roleWord(int role)
{
    switch (role) {
    case 0:
        return QStringLiteral("DEFAULT");
    case 1:
        return QStringLiteral("SYSDBA");
    case 2:
        return QStringLiteral("SYSOPER");
    default:
        return QStringLiteral("");
    }
}

// Empty when nobody is logged in. load uses this value both to read the settings and to write them
// back, so the two must name the same account.
QString cloudAccountUUID()
{
    CloudCenter *center = SharedCloudCenter();
    return center && center->isLogin() ? center->uuid() : QString();
}

QString cloudAccountID()
{
    CloudCenter *center = SharedCloudCenter();
    return center && center->isLogin() ? center->korvaneID() : QString();
}

} // namespace

XMLConnectionManager::XMLConnectionManager()
{
    m_doc = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    // Once set as the root element, the node belongs to the document, and xmlFreeDoc in the
    // destructor or in load frees it along with its children.
    xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("Connections"));
    xmlNewProp(root, reinterpret_cast<const xmlChar *>("Ver"), reinterpret_cast<const xmlChar *>("1.3"));
    xmlDocSetRootElement(m_doc, root);
}

XMLConnectionManager::~XMLConnectionManager()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

// Only changes the document in memory; save puts it on disk. Does nothing when there is no
// document, which is the state load leaves behind. Every element gets the same attributes in the
// same order, except that the two timeout names depend on the server type. Password attributes are
// written empty, so no password leaves with the file.
void XMLConnectionManager::generateXML(const TAdmServer &s)
{
    xmlNodePtr root = m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
    if (!root)
        return;
    xmlNodePtr node = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar *>("Connection"), nullptr);
    const AttributeWriter put(node);
    // Null when the server has no connection or one that is not an SQLConnection; each later use
    // of connection tests for that and falls back to a default.
    const auto *connection = dynamic_cast<const SQLConnection *>(s.sqlConnection().get());
    // A named local, because the reference below may bind to it and is used down to the role
    // attributes.
    DBSocketAddress empty;
    const DBSocketAddress &a = connection && connection->address() ? *connection->address() : empty;
    const int type = s.serverType();
    const bool oracle = type == kServerTypeOracle;
    const bool sqlServer = type == kServerTypeSQLServer;
    const int64_t timeout = connection ? connection->timeoutValue() : 0;

    put("ConnectionName", s.name());
    put("ProjectUUID", s.qcxProjectUUID());
    put("ConnType", connTypeWord(type));
    put("OraConnType", a.mode() == 1 ? QStringLiteral("TNS") : QStringLiteral("BASIC"));
    put("Host", a.host().isEmpty() ? QStringLiteral("localhost") : a.host());
    put("Port", QString::number(a.port().toInt()));
    // An Oracle service name travels in one of two attributes. In mode 0, a service name ORCL is
    // written as Database="ORCL" with an empty TNS; in mode 1 it is written as TNS="ORCL" and
    // Database holds db(). load picks the attribute by OraConnType in the same way.
    put("Database", oracle && a.mode() == 0 ? a.serviceName() : a.db());
    put("OraServiceNameType", a.instanceType() == QLatin1String("SERVICE_NAME")
                                  ? QStringLiteral("SERVICENAME")
                                  : QStringLiteral("SID"));
    put("TNS", oracle && a.mode() == 1 ? a.serviceName() : QString());
    put("MSSQLAuthenMode", a.authType() != 0 ? QStringLiteral("WINDOWS") : QStringLiteral("SQLSERVER"));
    put("MSSQLAuthenWindowsDomain", sqlServer && a.authType() == 1 ? a.domain() : QString());
    put("DatabaseFileName", a.dbFilePath());
    put("UserName", a.login());
    put("Password", QString());
    put("SavePassword", flag(s.savepassword));
    put("SettingsSavePath", s.savepath());
    // The file carries a Windows code page number rather than the internal encoding value; load
    // converts it back with the opposite function.
    put("Encoding", QString::number(TAdmServer::convertEncodingEnumToWindowsCodepage(
                        connection ? connection->encoding() : 0)));
    // Zero means off, so the flag is derived from the number: 240 gives Keepalive="true" and
    // KeepaliveInterval="240", and 0 gives "false" and "0". load chooses between the two names
    // with the same SQL Server test, so both places must change together.
    put(sqlServer ? "TimeoutReconnection" : "Keepalive", flag(timeout > 0));
    put(sqlServer ? "TimeoutReconnectionInterval" : "KeepaliveInterval", QString::number(timeout));
    put("MySQLCharacterSet", flag(s.options.useMyCharset));
    put("Compression", flag(s.options.useCompression));
    put("AutoConnect", flag(s.autoconnect));
    put("NamedPipe", flag(connection && connection->usesSocketFile()));
    const QString socket = connection ? connection->socketPath() : QString();
    // The default path is only a filler when no socket is set. load reads this attribute only if
    // NamedPipe is "true", so the filler does not turn a TCP connection into a socket one.
    put("NamedPipeSocket", socket.isEmpty() ? QStringLiteral("/tmp/mysql.sock") : socket);
    put("OraRole", roleWord(a.authRole()));
    put("OraOSAuthen", flag(a.useOSAuth()));
    put("UseAdvanced", flag(s.useadvsetting));
    put("SSL", flag(false));
    put("SSL_Authen", flag(false));
    put("SSL_PGSSLMode", QStringLiteral("REQUIRE"));
    for (const char *unused : {"SSL_ClientKey", "SSL_ClientCert", "SSL_CACert", "SSL_Clpher", "SSL_PGSSLCRL"})
        put(unused, QString());

    // The tunnel settings may be absent even though the attributes are always written, hence a
    // default for each one, with 22 as the port.
    const std::optional<SSHParam> &ssh = s.options.sshParam;
    put("SSH", flag(s.usetunnel));
    put("SSH_Host", ssh ? ssh->host : QString());
    put("SSH_Port", QString::number(ssh ? ssh->port : 22));
    put("SSH_UserName", ssh ? ssh->login : QString());
    put("SSH_AuthenMethod",
        ssh && ssh->authmethod != 0 ? QStringLiteral("PUBLICKEY") : QStringLiteral("PASSWORD"));
    put("SSH_Password", QString());
    put("SSH_SavePassword", flag(ssh && ssh->savepwd));
    put("SSH_PrivateKey", ssh ? ssh->pkeypath : QString());
    put("SSH_Compress", flag(ssh && ssh->usecompression));

    const HTTPParam &http = s.options.httpParam;
    put("HTTP", flag(s.options.useHTTPTunnel));
    put("HTTP_URL", http.url);
    put("HTTP_PA", flag(http.useauth));
    put("HTTP_PA_UserName", http.login);
    put("HTTP_PA_Password", QString());
    put("HTTP_PA_SavePassword", flag(http.savepwd));
    put("HTTP_EQ", flag(http.encodeBase64));
    for (const char *unused :
         {"HTTP_CA", "HTTP_CA_ClientKey", "HTTP_CA_ClientCert", "HTTP_CA_CACert", "HTTP_CA_Passphrase"})
        put(unused, QString());
    put("HTTP_Proxy", flag(false));
    put("HTTP_Proxy_Host", QString());
    put("HTTP_Proxy_Port", QStringLiteral("0"));
    put("HTTP_Proxy_UserName", QString());
    put("HTTP_Proxy_Password", QString());
    put("HTTP_Proxy_SavePassword", flag(false));

    if (!s.useadvsetting)
        return;
    // Maps a database name to a map holding its user name. The loop follows advdatabasenames, so a
    // database without an account gets an empty UserName, which load takes as "listed, but no
    // account of its own".
    const QVariantMap accounts = s.advdatabaseaccounts.toMap();
    for (const QString &database : s.advdatabasenames) {
        xmlNodePtr advance =
            xmlNewChild(node, nullptr, reinterpret_cast<const xmlChar *>("Advance"), nullptr);
        const AttributeWriter putAdvance(advance);
        putAdvance("Database", database);
        putAdvance("UserName", accounts.value(database).toMap().value(QStringLiteral("username")).toString());
        putAdvance("Password", QString());
        putAdvance("ShowDB", flag(true));
        putAdvance("AutoOpen", flag(false));
    }
}

// Returns false without touching the disk when there is no document or no target path, and
// otherwise returns whether the file was put in place.
bool XMLConnectionManager::save()
{
    if (!m_doc || m_path.isEmpty())
        return false;
    // Built in memory and put in place whole: a write that fails part-way keeps the file chosen to be
    // replaced as it was.
    xmlChar *text = nullptr;
    int size = 0;
    // libxml2 allocates the buffer and reports failure by leaving the pointer null. The size
    // counts bytes, without the closing zero.
    xmlDocDumpFormatMemoryEnc(m_doc, &text, &size, "UTF-8", 1);
    if (!text)
        return false;
    // This constructor copies the bytes, so the libxml2 buffer can be released before the file is
    // written.
    const QByteArray bytes(reinterpret_cast<const char *>(text), size);
    xmlFree(text);
    return WriteFileAtomically(m_path, bytes);
}

// A missing version counts as 1.0 and an unreadable one as 0.0; " 1.2 " gives 1.2 because blanks
// are trimmed. Both fallbacks lie below 1.1, so load then ignores the attributes it ties to later
// versions.
double XMLConnectionManager::versionOfText(const QString &text, bool present)
{
    if (!present)
        return 1.0;
    bool ok = false;
    const double version = text.trimmed().toDouble(&ok);
    return ok ? version : 0.0;
}

// Returns the cleaned absolute path if it lies below the application support folder, and an empty
// string otherwise. With the folder /home/u/App, the path /home/u/App/x/../../b cleans to
// /home/u/b and is turned down. The folder itself is turned down as well, since something must
// follow the slash.
QString XMLConnectionManager::confinedSavePath(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("");
    const QString folder = QDir::cleanPath(QFileInfo(KorvaneApplicationSupportFolder()).absoluteFilePath());
    // Resolve what exists of the path, so that a link inside the folder cannot lead out of it.
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Empty when the folder does not exist yet; the check below skips an empty base, which would
    // otherwise match any absolute path.
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath gives an empty string for a path that does not exist, so missing parts are
    // moved to tail until an existing ancestor is left. For /a/b/c/d where only /a/b exists, tail
    // becomes "/d", then "/c/d", and resolved ends as /a/b.
    QString resolved = cleaned;
    QString tail;
    while (!resolved.isEmpty() && !QFileInfo::exists(resolved)) {
        tail.prepend(QLatin1Char('/') + QFileInfo(resolved).fileName());
        resolved = QFileInfo(resolved).path();
        if (resolved == QLatin1String("/"))
            break;
    }
    const QString canonical = QFileInfo(resolved).canonicalFilePath() + tail;
    for (const QString &base : {resolvedFolder, folder}) {
        // The slash added to base keeps a sibling such as /home/u/App2 from passing as part of
        // /home/u/App. The test uses the resolved path, but the caller gets the path with its
        // links as given.
        if (!base.isEmpty() && QDir::cleanPath(canonical).startsWith(base + QLatin1Char('/')))
            return cleaned;
    }
    return QStringLiteral("");
}

// Finds an existing connection of that name, or null. With a main window, names are compared
// without regard to case through an index that load empties before each file; without one, the
// lookup goes to TAdmServer::findServer.
TAdmServerPtr XMLConnectionManager::findDuplicate(const QString &name, int serverType,
                                                  const QString &projectUUID)
{
    if (!korvanemain)
        return TAdmServer::findServer(name, serverType, projectUUID);
    // The window's connections do not change while a file is read: they are looked through once per
    // project and type, not once per connection of the file (which may hold thousands).
    const QString project = projectUUID + QChar(serverType);
    if (!m_existing.contains(project)) {
        // The entry is created even if no connection matches, so an empty project is also looked
        // through only once. The reference stays valid because m_existing gets no other entry
        // during the loop. If two names differ only in case, the later one in the list is kept.
        QHash<QString, TAdmServerPtr> &byName = m_existing[project];
        for (const TAdmServerPtr &server : std::as_const(TAdmServer::servers()))
            if (server && IsServerOfProject(*server, serverType, projectUUID))
                byName.insert(server->name().toLower(), server);
    }
    return m_existing.value(project).value(name.toLower());
}

namespace {

// Which of the user's connections a Replace overwrites.
QString ConflictPlace(const TAdmServer &existing)
{
    if (!existing.qcxSync())
        return Localized(QStringLiteral("replaceslocalconnection"));
    // The project may be gone or have no name; the message then speaks of a project connection
    // without naming the project.
    const TAdmProjectPtr project = TAdmProject::findProject(existing.qcxProjectUUID());
    if (!project || project->name().isEmpty())
        return Localized(QStringLiteral("replacesaprojectconnection"));
    return LocalizedFormat(QStringLiteral("replacesprojectconnection"), project->name());
}

} // namespace

XMLConnectionManager::ConflictMethod
XMLConnectionManager::askConflict(const QString &name, const TAdmServer &existing, bool *forAll)
{
    QMessageBox panel(parentWindow);
    panel.setObjectName(QStringLiteral("connectionalreadyexist"));
    panel.setWindowTitle(Localized(QStringLiteral("confirm")));
    panel.setText(Localized(QStringLiteral("connectionalreadyexist")).replace(QStringLiteral("%@"), name));
    // The name comes from the imported file. Plain text keeps markup inside it from being
    // rendered, which Qt's automatic format detection could otherwise do.
    panel.setTextFormat(Qt::PlainText);
    panel.setInformativeText(ConflictPlace(existing));
    QPushButton *replace = panel.addButton(Localized(QStringLiteral("replace")), QMessageBox::AcceptRole);
    QPushButton *skip = panel.addButton(Localized(QStringLiteral("skip")), QMessageBox::RejectRole);
    QPushButton *cancel = panel.addButton(Localized(QStringLiteral("cancel")), QMessageBox::DestructiveRole);
    replace->setObjectName(QStringLiteral("replace"));
    skip->setObjectName(QStringLiteral("skip"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Pressing Enter therefore means Replace, while closing the panel without choosing falls
    // through to Skip at the end.
    panel.setDefaultButton(replace);
    auto *box = new QCheckBox(Localized(QStringLiteral("dothisforallconflicts")), &panel);
    box->setObjectName(QStringLiteral("dothisforallconflicts"));
    panel.setCheckBox(box);
    RunModal(&panel);
    *forAll = box->isChecked();
    if (panel.clickedButton() == replace)
        return Replace;
    if (panel.clickedButton() == cancel)
        return Cancel;
    // Everything that is neither Replace nor Cancel counts as Skip, the answer that leaves the
    // existing connection alone.
    return Skip;
}

// Returns the connections taken from the file; reasons for a failure and for entries left out go
// to m_report. A single bad entry is noted and passed over, while an unreadable file ends the
// import with an empty list. The document built for export is freed first, so generateXML and save
// do nothing useful on this object afterwards.
TAdmServerList XMLConnectionManager::load(const QString &path, const QString &intoProjectUUID)
{
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = nullptr;
    // Clears what an earlier load left behind. The index of existing names has to go too, since
    // the connections may have changed between two files. The stored conflict method can stay, as
    // it is not used until the flag below is set again.
    m_servers.clear();
    m_existing.clear();
    m_report = {};
    isSetForAllConflict = false;
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!QFileInfo(path).isReadable() || !file.open(QIODevice::ReadOnly)) {
        m_report.failure = QStringLiteral("%1 cannot be read.").arg(fileName);
        return m_servers;
    }
    const ExchangeFileReading reading = ReadExchangeFile(file.readAll(), fileName);
    if (!reading.failure.isEmpty()) {
        m_report.failure = reading.failure;
        return m_servers;
    }
    const ExchangeAttributes &rootAttributes = reading.root;
    const double version = versionOfText(rootAttributes.text("Ver"), rootAttributes.has("Ver"));
    // The small margin lets a version equal to the limit pass. "1.3", which the constructor
    // writes, switches both on; "1.1" switches on only v11.
    const bool v11 = version >= 1.1 - 1e-9, v12 = version >= 1.2 - 1e-9;
    // A file's "ProjectUUID" tells where a connection lived when it was written, not where it goes:
    // the clash that matters is with the connection the caller would replace, so it is not read.

    // The settings are read once and written once, whatever the number of connections.
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(kApplicationServerType, cloudAccountUUID());
    // Kept for putting the settings back if saving fails. QVariantMap shares its data until one
    // copy is changed, so this costs little, and later edits to all do not reach it.
    const QVariantMap allAsStored = all;
    // The view settings of a connection replaced under another letter case go to the new name in the
    // same write, so that no moment on disk has the new connection with them left under the old name.
    QVariantMap views =
        GetAllServersPreferencesSettingsByServerTypeAndUUID(kApplicationServerType, cloudAccountUUID());
    const QVariantMap viewsAsStored = views;
    // The names this file brought in so far (lower case): a later entry of the same name clashes too.
    QHash<QString, TAdmServerPtr> fromThisFile;
    // Stays false when importing into a project, so the settings are then not written here at all.
    bool changed = false;
    for (const ExchangeConnectionElement &element : reading.connections) {
        const ExchangeAttributes &in = element.attributes;
        const QString written = in.text("ConnectionName");
        const QString typeWord = in.text("ConnType");
        const QString where = QStringLiteral("%1, line %2").arg(fileName).arg(element.line);
        if (written.isNull() || typeWord.isNull()) {
            m_report.notes << QStringLiteral("%1: a connection without a name or a type").arg(where);
            continue;
        }
        const int type = serverTypeOfWord(typeWord);
        if (type == 0 || type != kApplicationServerType) {
            // The type word is whatever the file says, so it is cut to 40 characters to keep the
            // report line short.
            m_report.otherKinds << QStringLiteral("%1: \"%2\" is a connection of another kind (%3)")
                                       .arg(where, CleanedConnectionName(written), typeWord.left(40));
            continue;
        }
        // Named as the connection dialog would let it be named, or not taken.
        const QString name = CleanedConnectionName(written);
        // Checked after cleaning and before the search for a duplicate, so that the name compared
        // is the name that would be stored.
        if (!IsValidConnectionName(name)) {
            m_report.refused
                << QStringLiteral("%1: the name \"%2\" cannot be a connection name").arg(where, name);
            continue;
        }
        if (name != written)
            ++m_report.cleanedNames;
        // An entry already taken from this file comes before an existing connection, because it
        // has by then replaced it. With "Prod" followed by "PROD", the second finds the first
        // under the key "prod" and the user is asked about that one.
        TAdmServerPtr earlier = fromThisFile.value(name.toLower());
        TAdmServerPtr duplicate = earlier ? earlier : findDuplicate(name, type, intoProjectUUID);
        if (duplicate) {
            ConflictMethod answer = method;
            if (!isSetForAllConflict) {
                bool forAll = false;
                answer = askConflict(name, *duplicate, &forAll);
                // Once set, the panel is not shown again for this file and method answers each
                // further clash.
                isSetForAllConflict = forAll;
                if (forAll)
                    method = answer;
            }
            // Leaves the loop, not the method: connections accepted before the cancel stay in the
            // list and are still stored below.
            if (answer == Cancel)
                break;
            if (answer == Skip)
                continue;
        }

        // This one map both builds the connection object and is what gets stored, so a key left
        // out here is missing from both.
        QVariantMap d;
        d.insert(key::Name, name);
        d.insert(key::ServerType, type);
        const bool oracle = type == kServerTypeOracle;
        // A missing OraConnType counts as BASIC; any word other than BASIC is taken as TNS.
        const bool basic =
            in.text("OraConnType").isNull() || in.text("OraConnType") == QLatin1String("BASIC");
        d.insert(key::Host, in.value("Host"));
        d.insert(key::Port, in.value("Port"));
        d.insert(key::DefaultDatabase, in.value("Database"));
        const QString serviceType = in.value("OraServiceNameType");
        // A missing service type falls back to SERVICE_NAME, and any word other than SERVICENAME
        // becomes SID.
        d.insert(key::InstanceType, serviceType.isEmpty() || serviceType == QLatin1String("SERVICENAME")
                                        ? QStringLiteral("SERVICE_NAME")
                                        : QStringLiteral("SID"));
        if (oracle && !basic && in.has("TNS"))
            d.insert(key::NetServiceName, in.value("TNS"));
        if (oracle)
            d.insert(key::ConnectionMode, basic ? 0 : 1);
        if (oracle)
            d.insert(key::ServiceName, basic ? in.value("Database") : in.value("TNS"));
        if (v11 && type == kServerTypeSQLServer) {
            d.insert(key::AuthenticationType,
                     in.value("MSSQLAuthenMode") == QLatin1String("SQLSERVER") ? 0 : 1);
            if (in.has("MSSQLAuthenWindowsDomain"))
                d.insert(key::Domain, in.value("MSSQLAuthenWindowsDomain"));
        }
        d.insert(QStringLiteral("dbfilename"), in.value("DatabaseFileName"));
        d.insert(key::UserName, in.value("UserName"));
        d.insert(key::SavePassword, in.isTrue("SavePassword") ? 1 : 0);
        d.insert(key::SavePath, confinedSavePath(in.value("SettingsSavePath")));
        const uint64_t encoding =
            TAdmServer::convertWindowsCodepageToEncodingEnum(in.value("Encoding").toUInt());
        d.insert(key::Encoding, QString::number(encoding));
        const bool sqlServer = type == kServerTypeSQLServer;
        const qlonglong timeout =
            in.isTrue(sqlServer ? "TimeoutReconnection" : "Keepalive")
                ? in.value(sqlServer ? "TimeoutReconnectionInterval" : "KeepaliveInterval").toLongLong()
                : 0;
        d.insert(key::Timeout, timeout);
        d.insert(key::UseMyCharset, in.isTrue("MySQLCharacterSet") ? 1 : 0);
        d.insert(key::UseCompression, in.isTrue("Compression") ? 1 : 0);
        d.insert(key::AutoConnect, in.isTrue("AutoConnect") ? 1 : 0);
        // Stored as text only: nothing is opened at import.
        d.insert(key::SocketFile, in.isTrue("NamedPipe") ? in.value("NamedPipeSocket") : QStringLiteral(""));
        const QString role = in.value("OraRole");
        d.insert(key::AuthenticationRole, role == QLatin1String("SYSDBA")    ? 1
                                          : role == QLatin1String("SYSOPER") ? 2
                                                                             : 0);
        d.insert(key::UseOSAuthentication, in.isTrue("OraOSAuthen"));
        d.insert(key::UseAdvancedSetting, in.isTrue("UseAdvanced") ? 1 : 0);
        d.insert(key::UseSSL, in.isTrue("SSL") ? 1 : 0);
        d.insert(key::UseTunnel, in.isTrue("SSH") ? 1 : 0);
        // The tunnel settings are stored only when the tunnel is on. The password is set empty
        // here whatever the file holds; the main and HTTP passwords are not read either.
        if (in.isTrue("SSH")) {
            SSHParam ssh;
            ssh.host = in.value("SSH_Host");
            ssh.port = in.value("SSH_Port").toUInt();
            ssh.login = in.value("SSH_UserName");
            ssh.authmethod = in.text("SSH_AuthenMethod") == QLatin1String("PASSWORD") ? 0 : 1;
            ssh.savepwd = in.isTrue("SSH_SavePassword");
            ssh.pkeypath = in.value("SSH_PrivateKey");
            // Files older than version 1.2 import with compression off, even if the attribute is
            // present.
            ssh.usecompression = v12 && in.isTrue("SSH_Compress");
            ssh.password = QStringLiteral("");
            d.insert(key::TunnelParam, sshParamToArray(ssh));
        }
        d.insert(key::UseHTTPTunnel, in.isTrue("HTTP") ? 1 : 0);
        if (in.isTrue("HTTP")) {
            // The list is positional: URL, whether to authenticate, user name, whether to save the
            // password. Code reading HTTPParam depends on this order.
            d.insert(key::HTTPParam,
                     QVariantList{in.value("HTTP_URL"), in.isTrue("HTTP_PA") ? 1 : 0,
                                  in.value("HTTP_PA_UserName"), in.isTrue("HTTP_PA_SavePassword") ? 1 : 0});
            if (v12)
                d.insert(key::HTTPParamAdvanced,
                         QVariantMap{{key::HTTPEncodeBase64, in.isTrue("HTTP_EQ") ? 1 : 0}});
        }

        QStringList names;
        QVariantMap accounts;
        // Tells "no databases listed" from "listed, but none shown". In the second case an empty
        // list is stored; in the first the keys are left out.
        bool anyAdvance = false;
        for (const ExchangeAttributes &advance : element.advances) {
            if (!advance.has("Database"))
                continue;
            anyAdvance = true;
            const QString database = advance.value("Database");
            const QString user = advance.value("UserName");
            // Showing a database and having an account for it are independent: with ShowDB="false"
            // and a user name, the account is kept but the database does not join the list.
            if (advance.isTrue("ShowDB"))
                names.append(database);
            if (!user.isEmpty())
                accounts.insert(database, QVariantMap{{QStringLiteral("username"), user},
                                                      {QStringLiteral("dbname"), database}});
        }
        if (anyAdvance) {
            d.insert(key::AdvancedDatabaseNames, names);
            d.insert(key::AdvancedDatabaseAccounts, accounts);
        }

        TAdmServerPtr server = TAdmServer::setServerAttributes(d, nullptr, type);
        // Nothing has been changed for this entry yet, so an earlier connection of the same name
        // stays in place if the new one cannot be built.
        if (!server)
            continue;
        if (server->sqlConnection())
            server->sqlConnection()->setEncoding(encoding);

        // The earlier entry of this file gives way to the later one, so the returned list does not
        // hold both.
        if (earlier)
            m_servers.removeAll(earlier);
        // One going to a project is stored by the caller once the project holds it: stored here, among
        // the local connections, it would stand in the place of a local one of that name until then.
        if (intoProjectUUID.isEmpty()) {
            // A replaced entry stored under another letter case would otherwise remain beside the new one.
            if (duplicate && duplicate->name() != name) {
                // Replacing "Prod" with "PROD" removes the old entry and moves its view settings
                // to the new name. Both steps edit only the maps in memory and use the old name,
                // which is still held by duplicate.
                RemoveServerFromAllServers(duplicate->name(), false, all, QString());
                MoveServerInAllServers(duplicate->name(), name, false, views, QString());
            }
            SetServerToAllServers(name, false, d, all, QString());
            changed = true;
        }
        // Recorded only after the connection was built, so skipped and failed entries do not clash
        // with later ones.
        fromThisFile.insert(name.toLower(), server);
        m_servers.append(server);
    }
    if (changed) {
        // Both maps are handed over before the single synchronize below, so connections and view
        // settings reach the disk together.
        SetAllServersSettingsByServerTypeAndUserInfo(kApplicationServerType, all, cloudAccountUUID(),
                                                     cloudAccountID());
        SetAllServersPreferencesSettingsByServerTypeAndUserInfo(kApplicationServerType, views,
                                                                cloudAccountUUID(), cloudAccountID());
        if (!SynchronizeSettings()) {
            // Nothing reached the disk: none is imported, so the tree never shows what a restart loses.
            SetAllServersSettingsByServerTypeAndUserInfo(kApplicationServerType, allAsStored,
                                                         cloudAccountUUID(), cloudAccountID());
            // Connections and view settings are both put back, since a renamed entry changed the
            // two of them together.
            SetAllServersPreferencesSettingsByServerTypeAndUserInfo(kApplicationServerType, viewsAsStored,
                                                                    cloudAccountUUID(), cloudAccountID());
            m_report.failure = LocalizedFormat(QStringLiteral("importnotsaved"),
                                               PlistManager::defaultManager().settingsFilePath());
            // The caller gets an empty list, with the reason in m_report.failure; the notes on
            // individual entries remain.
            m_servers.clear();
        }
    }
    return m_servers;
}
