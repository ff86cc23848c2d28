/*
 * Carries one server session from its settings to its statements. Around a connect, hooks point
 * the address at the SSH tunnel's entry, choose the kind of socket, and afterwards send the
 * character sets and select the default schema again; the tunnel is released when connecting fails
 * or the session closes. Two bit masks, one for names set explicitly and one for values still to
 * be sent, steer the character set methods, which meet in resendCharsetSettingsInRewriteMode. The
 * rest builds server-specific SQL, caches case sensitivity and collects the text Oracle leaves in
 * its output buffer.
 */
#include "access/SQLConnection.h"

#include "Common/ServerType.h"
#include "access/BindSQL.h"
#include "access/QueryLog.h"
#include "access/SQLEncoding.h"
#include "access/SQLEscapeMethods.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleAPISocket.h"
#include "access/tunnel/HTTPTunnelSocket.h"
#include "access/tunnel/TunnelProxy.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "platform/GuiGuard.h"
#include "platform/StringEncoding.h"
#include "platform/SystemLog.h"

SQLConnection::SQLConnection(int32_t serverType, const QString &host, const QString &login,
                             const QString &password, int port)
{
    initWith(serverType, host, login, password, port);
}

SQLConnection::SQLConnection(int32_t serverType)
{
    if (serverType == kServerTypeOracle)
        initWith(serverType, "localhost", QString(""), QString(""), kOracleListenerPort);
    else
        initWith(serverType, QString(""), QString(""), QString(""), 0);
}

SQLConnection::SQLConnection() : SQLConnection(3) {}

// The server type goes in first because setDefaultSchema and setDefaultDatabase read it to decide
// whether to mirror the name. http_param must exist before setHTTPParameter runs, which
// dereferences it without a test.
void SQLConnection::initWith(int32_t serverType, const QString &host, const QString &login,
                             const QString &password, int port)
{
    fLogsQuery = true;
    fDBMSOutputLogs = true;
    setServerType(serverType);
    if (serverType == kServerTypeOracle)
        setEncoding(kStringEncodingUTF8);
    const bool oracle = serverType == kServerTypeOracle;
    // Port 0 stands for no port and becomes a null string, not the text "0".
    auto address = std::make_shared<DBSocketAddress>(
        QString(""), host, port ? QString::asprintf("%d", port) : QString(), QString(""), 0,
        oracle ? QString("") : QString(""), oracle ? QString("SERVICE_NAME") : QString(""), 0, false,
        QString(""), 0, QString(""), login, password, QString(""), QByteArray(), false, QString(""));
    setAddressNoCopy(address);
    setNotToUseSocketFile();
    setDefaultSchema(QString());
    setDefaultDatabase(QString());
    setCharsetModeForSQLProcessing(1);
    defaultdatabase.clear();
    http_param = std::make_shared<HTTPParam>();
}

SQLConnection::~SQLConnection()
{
    // While this destructor runs, virtual calls still reach this class's overrides; from a base
    // destructor they no longer would.
    disconnect();
}

void SQLConnection::setAutoCommit(bool v)
{
    // Through the HTTP tunnel each statement is a session of its own, so no transaction could span
    // two of them and the request to turn autocommit off is overruled.
    SQLConnectionBase::setAutoCommit(usehttptunnel ? true : v);
}

// Prepares the address for one connection attempt; false means that the SSH tunnel gave no entry
// point. _tunnel_error is cleared on entry so that getLastErrorMessage reports a tunnel failure of
// the latest attempt and not of an older one.
bool SQLConnection::_beforeConnect(bool wasConnected, DBSocketAddress *address)
{
    _tunnel_error = false;
    bool failed = false;
    if (usesshtunnel && _tunnel_proxy) {
        // A session that was connected before reopens its tunnel; a new one acquires it, and
        // releaseTunnel in _afterConnect or _afterRealDisconnect is the counterpart.
        if (wasConnected)
            _tunnel_proxy->reopenTunnel();
        else
            _tunnel_proxy->acquireTunnel();
        QString host = _tunnel_proxy->entryHost();
        if (!host.isEmpty()) {
            address->setHost(host);
            address->setPort(QString::number(_tunnel_proxy->entryPort()));
        } else {
            SystemLog("SSH tunnel setup error");
            _tunnel_error = true;
            failed = true;
        }
    }
    address->setDB(defaultdatabase.isNull() ? QString("") : defaultdatabase);
    const int32_t type = serverType();
    if (!failed && IsMySQLFamily(type) && !usesshtunnel) {
        // MySQL clients take "localhost" or an empty host to mean the Unix socket, so without a
        // socket file the numeric address forces TCP. Through the HTTP tunnel the name "localhost"
        // is left as it is.
        if (address->socketFile() == "" &&
            (address->host().isEmpty() || (address->host() == "localhost" && !usehttptunnel))) {
            address->setHost("127.0.0.1");
            address->setSocketFile(QString());
        }
    } else if (!failed && type == kServerTypePostgreSQL) {
        if (address->db().isNull())
            address->setDB(QString(""));
        if (!usesshtunnel && !address->socketFile().isEmpty() && !address->socketFile().startsWith('/'))
            SystemLog(QString("Warning: socket file path `%1' must be started with `/'")
                          .arg(address->socketFile()));
    }
    return !failed;
}

std::shared_ptr<DBSocketBase> SQLConnection::_allocSocket()
{
    // The HTTP tunnel is tested before the server type, so an Oracle connection through it gets a
    // tunnel socket and not the native client one.
    if (usehttptunnel) {
        auto socket = std::make_shared<HTTPTunnelSocket>(serverType());
        socket->setHTTPParameter(http_param);
        return socket;
    }
    if (serverType() == kServerTypeOracle)
        return OracleAPISocket::create();
    return SQLConnectionBase::_allocSocket();
}

void SQLConnection::_afterConnect(bool connected)
{
    if (connected) {
        if (!getDefaultSchema().isEmpty()) {
            // A new server session knows none of the values sent in an earlier one, so rewrite
            // mode sends all three.
            if (usemycharset)
                resendCharsetSettingsInRewriteMode(true);
            // Passing false makes _selectDB test isConnected() where it would otherwise call
            // connect() again from inside this connect hook.
            _selectDB(getDefaultSchema(), false);
        }
    } else if (usesshtunnel && _tunnel_proxy) {
        _tunnel_proxy->releaseTunnel();
    }
}

void SQLConnection::_afterRealDisconnect()
{
    if (usesshtunnel && _tunnel_proxy)
        _tunnel_proxy->releaseTunnel();
    is_my_charset_sychronized = false;
}

void SQLConnection::_beforeQuery(const QString &query)
{
    if (isConnected())
        connect();
    if (fLogsQuery)
        MyLogQuery(this, query);
}

void SQLConnection::_afterQuery()
{
    if (!fLogsQuery || !fDBMSOutputLogs)
        return;
    // The qualified call reads the statement's own error; the override in this class may answer
    // the tunnel's message instead.
    QString message = SQLConnectionBase::getLastErrorMessage();
    if (!message.isEmpty())
        MyLogQuery(this, QString("Error: %1").arg(message));
}

QString SQLConnection::queryTextOfBindSQL(BindSQL *bindSQL) const
{
    return bindSQL && !bindSQL->usecquery ? bindSQL->query : QString();
}

QString SQLConnection::_tunnelProxyLastErrorMessage() const
{
    return _tunnel_proxy ? _tunnel_proxy->getLastErrorMessage() : QString();
}

// A tunnel failure comes first, because the server was never reached and the base class has
// nothing as useful to say. An empty tunnel message falls through to the base class.
QString SQLConnection::getLastErrorMessage()
{
    if (usesshtunnel && _tunnel_error && _tunnel_proxy) {
        QString message = _tunnel_proxy->getLastErrorMessage();
        if (!message.isEmpty())
            return message;
    }
    return SQLConnectionBase::getLastErrorMessage();
}

// Drains the DBMS_OUTPUT buffer, one line for each run of the block. Lines "a" and "b" arrive with
// status 0 and give "a", "b", each followed by a line feed; the next run has status 1 and ends the
// loop. A status text other than "0", an empty one included, ends it as well.
QString SQLConnection::getDBMSOutput()
{
    // Every statement through the HTTP tunnel is a session of its own: nothing is left in its buffer.
    if (serverType() != kServerTypeOracle || !bindsValues())
        return QString("");
    const bool errorLogs = fDBMSOutputLogs;
    // With this off _afterQuery returns early, so a failed read adds no error line to the log. The
    // three settings changed here are put back after the loop.
    fDBMSOutputLogs = false;
    // The program's own reads of the buffer stay out of the query log, which keeps the user's statements.
    const bool logs = fLogsQuery;
    fLogsQuery = false;
    const bool tracks = tracksTransaction();
    setTracksTransaction(false);
    // The block answers the status of GET_LINE in :1, a 1 in :2 when the line is NULL, and the
    // text in :3, where a NULL line has become one space.
    static const QString block =
        "DECLARE \t\t\t\tKORVANE_BUFFER VARCHAR2(32767) := ''; \t\t\t\tBEGIN \t\t\t\t"
        "DBMS_OUTPUT.GET_LINE(KORVANE_BUFFER, :1); \t\t\t\tIF (KORVANE_BUFFER IS NULL) \t\t\t\t"
        "THEN KORVANE_BUFFER := ' '; \t\t\t\t:2 := 1; \t\t\t\tELSE :2 := 0; \t\t\t\tEND IF; \t\t\t\t"
        ":3 := KORVANE_BUFFER; \t\t\t\tEND;";
    QString output("");
    for (;;) {
        // The bind values are pointers to these objects, so they are declared before the statement
        // and its result and outlive both.
        BindOutputObject status(4), empty(4), line(32767);
        BindSQL bind(block,
                     {QVariant::fromValue(&status), QVariant::fromValue(&empty), QVariant::fromValue(&line)},
                     {5, 5, 5}, {false, false, false});
        std::unique_ptr<SQLResult> ignored = queryBindSQL(&bind);
        auto text = [this](const BindOutputObject &o) {
            // strnlen keeps the read inside the buffer when a value fills it and leaves no room
            // for a terminating NUL.
            return stringWithCString(o.pointer(), strnlen(o.pointer(), o.length()));
        };
        QString statusText = text(status);
        if (statusText == "0")
            output += text(line) + "\n";
        else if (text(empty) == "0")
            output += text(line);
        if (statusText != "0")
            break;
    }
    fDBMSOutputLogs = errorLogs;
    fLogsQuery = logs;
    setTracksTransaction(tracks);
    return output;
}

// In MySQL a database and a schema are the same thing, so this setter and setDefaultSchema each
// store the name in both places. For other servers the two names stay apart.
void SQLConnection::setDefaultDatabase(const QString &name)
{
    defaultdatabase = name;
    if (IsMySQLFamily(serverType()))
        SQLContext::setDefaultSchema(name);
}

void SQLConnection::setDefaultSchema(const QString &name)
{
    if (IsMySQLFamily(serverType()))
        defaultdatabase = name;
    SQLContext::setDefaultSchema(name);
}

// Switches the session to another schema and records the name only once the server has accepted
// it, so a failed switch leaves the old default in force. With no name and no current default
// there is nothing to do, which counts as success.
bool SQLConnection::_selectDB(const QString &name, bool shouldReconnect)
{
    // Jobs of the worker may still be using the socket, so they finish before the switch goes out
    // on it.
    waitForWorkerJobs();
    if (name.isEmpty() && getDefaultSchema().isEmpty())
        return true;
    if (!shouldReconnect ? !isConnected() : !connect())
        return false;
    GuardServerWork("a statement");
    if (!socket() || !socket()->switchSqlSchema(name))
        return false;
    if (fLogsQuery && sqlEscapeMethods())
        MyLogQuery(this, sqlEscapeMethods()->getQueryToSwitchSqlSchema(name));
    // Calls the SQLContext setter directly: the override in this class would also overwrite
    // defaultdatabase on MySQL, the name _beforeConnect puts into the address.
    SQLContext::setDefaultSchema(name);
    // The value of @@character_set_database follows the selected database while the setting's own
    // text stays the same. determineAllCharsetValues would see no change, so bit 1 is set by hand
    // to have it sent again.
    if (IsMySQLFamily(serverType()) && my_charset_connection == "@@character_set_database") {
        m_isCharsetChangedMask |= 1;
        resendCharsetSettingsInRewriteMode(false);
    }
    return true;
}

// A null string means that the server type has no such statement; listDBs and listSchemas then
// answer nullptr without asking the server.
QString SQLConnection::listDBsStatement(int32_t type, int32_t version)
{
    switch (type) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return "SHOW DATABASES";
    case kServerTypePostgreSQL:
        return "SELECT datname FROM pg_catalog.pg_database";
    case kServerTypeOracle:
        // In Oracle a schema belongs to a user, so the users are listed, with a flag on the one
        // logged in.
        return "SELECT USERNAME, CASE WHEN (USERNAME = USER) THEN 1 ELSE 0 END ISCURRENTUSER FROM SYS.ALL_USERS";
    case kServerTypeSQLite:
        return "PRAGMA database_list";
    case kServerTypeSQLServer:
        // Servers below this version lack the sys catalog views, so the older system table is
        // read.
        return version < 9000000 ? "SELECT name FROM master.dbo.sysdatabases"
                                 : "SELECT name FROM sys.databases";
    default:
        return QString();
    }
}

QString SQLConnection::listSchemasStatement(int32_t type, int32_t version)
{
    switch (type) {
    case kServerTypePostgreSQL:
        return "SELECT nspname FROM pg_catalog.pg_namespace";
    case kServerTypeSQLServer:
        return version < 9000000 ? "SELECT name FROM sysusers" : "SELECT name FROM sys.schemas";
    default:
        // For the remaining servers the list of databases, or of users in Oracle, serves as the
        // list of schemas.
        return listDBsStatement(type, version);
    }
}

std::unique_ptr<SQLResult> SQLConnection::listDBs()
{
    QString sql = listDBsStatement(serverType(), version);
    return sql.isEmpty() ? nullptr : queryString(sql);
}

std::unique_ptr<SQLResult> SQLConnection::listSchemas()
{
    QString sql = listSchemasStatement(serverType(), version);
    return sql.isEmpty() ? nullptr : queryString(sql);
}

// Each variant is a select that returns no rows, so the result carries the column descriptions at
// little cost.
std::unique_ptr<SQLResult> SQLConnection::listFieldsForTable(const NonFlattenPath &table)
{
    SystemLog("listFieldsForTable: may not gurantee to work");
    const QString name = FormatIdent2(table, this);
    QString sql;
    if (serverType() == kServerTypeOracle)
        sql = QString("select * from %1 where 0=1").arg(name);
    else if (serverType() == kServerTypeSQLServer)
        sql = QString("select top%1 * from %2").arg(version > 8999999 ? "(0)" : " 0", name);
    else
        sql = QString("select * from %1 limit 0").arg(name);
    return queryString(sql);
}

// The answer is kept in fCaseSensitive once it is known. A MySQL connection that is not open
// answers true without storing it, so the server is asked on a later call; the same holds when the
// query yields no value.
bool SQLConnection::isCaseSensitive()
{
    if (fCaseSensitive.isValid())
        return fCaseSensitive.toBool();
    switch (serverType()) {
    case kServerTypePostgreSQL:
    case kServerTypeOracle:
        fCaseSensitive = true;
        break;
    case kServerTypeSQLite:
    case kServerTypeSQLServer:
        fCaseSensitive = false;
        break;
    case kServerTypeMySQL:
    case kServerTypeMariaDB: {
        if (!isConnected())
            return true;
        std::unique_ptr<SQLResult> result = queryString("show variables like 'lower_case_table_names'");
        if (result) {
            QVariantMap row = result->fetchRowAsDictionary().toMap();
            // Key case may differ between servers, hence the lower-case comparison. A
            // lower_case_table_names of 0 means that names are compared as written; 1 and 2 mean
            // that case is ignored.
            for (auto it = row.begin(); it != row.end(); ++it)
                if (it.key().toLower() == "value")
                    fCaseSensitive = GetStringFromData(it.value(), this) == "0";
            result->fetchIsOver();
        }
        break;
    }
    default:
        break;
    }
    return fCaseSensitive.isValid() ? fCaseSensitive.toBool() : true;
}

void SQLConnection::setUsesMySQLCharset(bool v)
{
    // In both masks bit 4 is the client character set, bit 2 the results and bit 1 the one for SQL
    // processing, so 7 marks all three for sending.
    if (usemycharset != v)
        m_isCharsetChangedMask = 7;
    usemycharset = v;
}

void SQLConnection::setEncoding(uint64_t encoding)
{
    // An existing socket decodes with its own setting and has to be told as well; without one, the
    // base class alone keeps the value.
    if (socket())
        socket()->setInterpretiveEncoding(encoding);
    SQLConnectionBase::setEncoding(encoding);
}

QString SQLConnection::getClientCharset() const
{
    if (!isEnablesCharsetSupport())
        return QString();
    return !my_charset_client.isEmpty() ? my_charset_client
                                        : MySQLCharsetFromStringEncoding(encoding(), version);
}

// Mode 4 takes the name from setCustomCharsetForSQLProcessing, and its bit keeps
// determineAllCharsetValues from replacing it. The other modes compute the name, so the stored one
// is emptied and the next comparison finds a difference.
void SQLConnection::setCharsetModeForSQLProcessing(int16_t mode)
{
    m_charsetMode = mode;
    if (mode == 4) {
        m_isCustomCharsetMask |= 1;
    } else {
        m_isCustomCharsetMask &= static_cast<uint16_t>(~1u);
        my_charset_connection.clear();
    }
}

QString SQLConnection::getCharsetForSQLProcessing() const
{
    if (!isEnablesCharsetSupport())
        return QString();
    switch (m_charsetMode) {
    case 1:
        // utf8mb4 is unknown to older MySQL servers: version 50502 gets utf8, version 50503 gets
        // utf8mb4.
        return version < 50503 ? "utf8" : "utf8mb4";
    case 2:
        return "@@character_set_database";
    case 3:
        return getClientCharset();
    default:
        return my_charset_connection;
    }
}

namespace {
// Stores one explicit name and keeps both masks in step. Clearing "latin1" with a null name sets
// the changed bit and drops the custom bit, after which determineAllCharsetValues fills in the
// default. Null and empty compare equal in QString, so clearing a field that is already empty
// marks no change.
void setCustom(QString &field, const QString &name, uint16_t bit, uint16_t &changed, uint16_t &custom)
{
    if (name != field) {
        field = name;
        changed |= bit;
    }
    if (name.isNull()) {
        field.clear();
        custom &= static_cast<uint16_t>(~bit);
    } else {
        custom |= bit;
    }
}
} // namespace

void SQLConnection::setCustomClientCharset(const QString &name)
{
    setCustom(my_charset_client, name, 4, m_isCharsetChangedMask, m_isCustomCharsetMask);
}

void SQLConnection::setCustomResultsCharset(const QString &name)
{
    setCustom(my_charset_results, name, 2, m_isCharsetChangedMask, m_isCustomCharsetMask);
}

void SQLConnection::setCustomCharsetForSQLProcessing(const QString &name)
{
    setCustom(my_charset_connection, name, 1, m_isCharsetChangedMask, m_isCustomCharsetMask);
}

void SQLConnection::setBindCharsetValuesTo(const QString &name)
{
    my_charset_client = my_charset_results = my_charset_connection = name;
    m_isCustomCharsetMask = 7;
    m_isCharsetChangedMask = 7;
}

// Clears the custom bits 4 and 2 and leaves bit 1, the SQL processing choice, untouched. The
// emptied names differ from the encoding's own, so the next resend notices them without a changed
// bit.
void SQLConnection::setInterfaceCharsetsSameAsEncoding()
{
    my_charset_client.clear();
    my_charset_results.clear();
    m_isCustomCharsetMask &= static_cast<uint16_t>(~6u);
}

void SQLConnection::resetDefaultCharsetSettings()
{
    my_charset_client.clear();
    my_charset_results.clear();
    if (m_charsetMode == 4) {
        m_isCustomCharsetMask = 1;
    } else {
        my_charset_connection.clear();
        m_isCustomCharsetMask = 0;
    }
    m_isCharsetChangedMask = 0;
}

// Copies just the names that were set explicitly; computed ones depend on this connection's own
// encoding and version and are worked out again. All three are then marked for sending.
void SQLConnection::takeCharsetSettingsFrom(const SQLConnection *other)
{
    if (!other)
        return;
    if (other->m_isCustomCharsetMask & 4)
        my_charset_client = other->my_charset_client;
    if (other->m_isCustomCharsetMask & 2)
        my_charset_results = other->my_charset_results;
    if (other->m_isCustomCharsetMask & 1)
        my_charset_connection = other->my_charset_connection;
    usemycharset = other->usemycharset;
    m_charsetMode = other->m_charsetMode;
    m_isCustomCharsetMask = other->m_isCustomCharsetMask;
    m_isCharsetChangedMask = 7;
}

// Fills in the names that are not custom and answers the bits of those that changed. The client
// name has to be settled before the SQL processing name, because mode 3 takes its value from
// getClientCharset, which reads my_charset_client.
uint16_t SQLConnection::determineAllCharsetValues()
{
    uint16_t bits = 0;
    const QString def = MySQLCharsetFromStringEncoding(encoding(), version);
    if (!(m_isCustomCharsetMask & 4) && my_charset_client != def) {
        my_charset_client = def;
        bits |= 4;
    }
    if (!(m_isCustomCharsetMask & 2) && my_charset_results != def) {
        my_charset_results = def;
        bits |= 2;
    }
    const QString processing = getCharsetForSQLProcessing();
    if (!(m_isCustomCharsetMask & 1) && my_charset_connection != processing) {
        my_charset_connection = processing;
        bits |= 1;
    }
    return bits;
}

// False means that there is no open socket. Character set support being off, nothing to send and
// even a refused statement all answer true.
bool SQLConnection::resendCharsetSettingsInRewriteMode(bool rewrite)
{
    if (!socket() || !socket()->isConnected())
        return false;
    if (!isEnablesCharsetSupport())
        return true;
    // Needed in rewrite mode too, although its bits are not used there: it brings the names up to
    // date before they are sent.
    uint16_t determined = determineAllCharsetValues();
    uint16_t mask = rewrite ? 7 : static_cast<uint16_t>(determined | m_isCharsetChangedMask);
    if (mask == 0)
        return true;
    // After a failure the changed bits stay set, so the next call tries again.
    if (selectCharsetValuesWithMask(mask) != -1)
        m_isCharsetChangedMask = 0;
    return true;
}

void SQLConnection::takeTunnelConfigFrom(SQLConnection *other)
{
    if (!other)
        return;
    _tunnel_proxy = TunnelProxy::shareTunnelProxyFromConnection(other, this);
    usesshtunnel = other->usesshtunnel;
}

std::optional<SSHParam> SQLConnection::SSHParameter() const
{
    return _tunnel_proxy ? _tunnel_proxy->sshParameters() : std::nullopt;
}

void SQLConnection::sshmgrChangeLocalPort(int port)
{
    if (_tunnel_proxy)
        _tunnel_proxy->setEntryPort(port);
}

// Writes into the existing HTTPParam and does not replace the pointer, so holders of the same
// shared object see the new values.
void SQLConnection::setHTTPParameter(const HTTPParam &param)
{
    if (&param == http_param.get())
        return;
    // The same tunnel again (a connection opened anew) without a password of its own: the one typed at
    // the prompt this run still answers, in memory only.
    const bool keepTyped = http_param->cachedpwd && !param.savepwd && !param.cachedpwd &&
                           param.url == http_param->url && param.login == http_param->login;
    // Copied out here because the assignment below overwrites it.
    const QString typed = http_param->password;
    *http_param = param;
    if (keepTyped) {
        http_param->password = typed;
        http_param->cachedpwd = true;
    }
}

// Shortens a long value to its head and tail. With head 3, tail 2 and "..." the text "abcdefgh"
// becomes "abc...gh", while a value of five characters or fewer is returned whole. For a byte
// array the two lengths count bytes, otherwise UTF-16 units.
QString MinimaxString(const QVariant &value, int head, int tail, const QString &separator, uint64_t encoding)
{
    if (value.metaType().id() == QMetaType::QByteArray) {
        QByteArray data = value.toByteArray();
        if (data.size() > head + tail) {
            // The separator is joined to raw bytes before decoding, so it has to be in the data's
            // encoding: two bytes for each unit in UTF-16, one in the others.
            QByteArray sep =
                encoding == kStringEncodingUTF16
                    ? QByteArray(reinterpret_cast<const char *>(separator.utf16()), separator.size() * 2)
                    : separator.toLatin1();
            data = data.left(head) + sep + data.right(tail);
        }
        return stringFromCString(data.constData(), static_cast<uint64_t>(data.size()), encoding);
    }
    QString text = value.toString();
    if (text.size() > head + tail)
        return text.left(head) + separator + text.right(tail);
    return text;
}
