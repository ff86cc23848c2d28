/*
 * Holds a session with an Oracle server through OCI: connects, prepares, binds and executes
 * statements, and reads errors, versions and server files. Outcomes are kept in m_status;
 * errorNo() and getLastMessage() turn that status, a local error or the shared error handle into a
 * number and a text, so they are asked before the next call. A bound statement passes through
 * preparedStatement(), bindValues() and execute(), its values lying in m_bindArena until the
 * execute is over. One changing statement may stay prepared between runs. stopQuery() has a lock
 * of its own, so another thread can call it during a run.
 */
#include "access/oracle/OracleAPISocket.h"

#include "access/BasicResultInfo.h"
#include "access/BindArraySQL.h"
#include "access/BindSQL.h"
#include "access/FileObject.h"
#include "access/SQLEncoding.h"
#include "access/oracle/OracleBindMemory.h"
#include "access/oracle/OracleDBResult.h"
#include "access/oracle/OracleLibrary.h"
#include "platform/Hook.h"
#include "platform/LocalDateTime.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"

#include <QDateTime>
#include <QTimeZone>
#include <cstring>
#include <vector>

namespace {

// The application's callbacks for asking for a new password and storing it. connect() takes a copy
// and also works when they are not set.
Hook<OracleSessionServices> g_services("OracleSessionServices");

// A warning counts as done: a session started with one can be used.
bool succeeded(sword rc)
{
    return rc == OCI_SUCCESS || rc == OCI_SUCCESS_WITH_INFO;
}

// A date's local fields as the value holds them, none for any other value.
const LocalDateTime *localFields(const QVariant &value)
{
    // The pointer leads into the variant itself, so it holds only while that value lives
    // unchanged.
    return value.metaType() == QMetaType::fromType<LocalDateTime>()
               ? static_cast<const LocalDateTime *>(value.constData())
               : nullptr;
}

} // namespace

void SetOracleSessionServices(OracleSessionServices services)
{
    g_services.set(std::move(services));
}

std::shared_ptr<OracleAPISocket> OracleAPISocket::create()
{
    // If the client library did not load, the socket is destroyed on return, and its destructor
    // has nothing to free.
    std::shared_ptr<OracleAPISocket> socket(new OracleAPISocket());
    if (!socket->m_libraryLoaded)
        return nullptr;
    return socket;
}

// Loads the library, then makes the environment and the error handle. A step that fails leaves a
// null handle, and connect() refuses to start without both.
OracleAPISocket::OracleAPISocket()
{
    m_libraryLoaded = LoadOracleLibrary();
    if (!m_libraryLoaded)
        return;
    // OCI_THREADED, because stopQuery() may use the handles while another thread is inside a call.
    // UTF-8 is set for the database and the national character set alike, which fits the one
    // character set that the bind code names for its texts.
    if (KrvOCIEnvNlsCreate &&
        KrvOCIEnvNlsCreate(&environmentHandler_, OCI_THREADED | OCI_OBJECT, nullptr, nullptr, nullptr,
                           nullptr, 0, nullptr, OCI_AL32UTF8_CHARSET_ID,
                           OCI_AL32UTF8_CHARSET_ID) != OCI_SUCCESS)
        environmentHandler_ = nullptr;
    if (environmentHandler_ &&
        KrvOCIHandleAlloc(environmentHandler_, reinterpret_cast<void **>(&errorHandler_), OCI_HTYPE_ERROR, 0,
                          nullptr) != OCI_SUCCESS)
        errorHandler_ = nullptr;
}

// Takes things down in reverse order: result and session, the error handle, then the environment
// it was allocated from. The library goes last, as the calls that free the handles are its own.
OracleAPISocket::~OracleAPISocket()
{
    if (!m_libraryLoaded)
        return;
    _clearLastResult();
    close();
    if (errorHandler_)
        KrvOCIHandleFree(errorHandler_, OCI_HTYPE_ERROR);
    if (environmentHandler_)
        KrvOCIHandleFree(environmentHandler_, OCI_HTYPE_ENV);
    UnloadOracleLibrary();
}

// The format that timestampOf() parses text with. It is null for a type without one, and
// timestampOf() measures it with strlen, so that method may be called for the three timestamp
// types alone.
const char *OracleAPISocket::DateTimeFormatForType(int type)
{
    switch (type) {
    case SQLT_ODT:
        return OracleDateFormat;
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_LTZ:
        return OracleTimestampFormat;
    case SQLT_TIMESTAMP_TZ:
        return OracleTimestampTZFormat;
    default:
        return nullptr;
    }
}

// Builds the text that the server attach takes. In mode 1 the service name is passed as it stands;
// otherwise host "db1", port "1521" and service "sales" give
// (DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=db1)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=sales))).
// An empty result is a failure with its reason in problem, except for an empty name in mode 1,
// which connect() words itself.
QString OracleAPISocket::connectStringFor(const ImmutableDBSocketAddress &a, QString *problem)
{
    if (a.mode() == 1)
        return a.serviceName();
    // The fields go into the descriptor's text: a "(", ")" or "=" would add or replace its parts.
    const QString instance = a.instanceType().isEmpty() ? QStringLiteral("SERVICE_NAME") : a.instanceType();
    const struct
    {
        const char *what;
        QString value;
    } fields[] = {{"host", a.host()}, {"port", a.port()}, {"service name", a.serviceName()}};
    for (const auto &f : fields)
        if (f.value.contains('(') || f.value.contains(')') || f.value.contains('=')) {
            if (problem)
                *problem =
                    QString("The %1 \"%2\" may not contain \"(\", \")\" or \"=\".").arg(f.what, f.value);
            return QString();
        }
    if (instance != "SERVICE_NAME" && instance != "SID") {
        if (problem)
            *problem = QString("The instance type must be SERVICE_NAME or SID, not \"%1\".").arg(instance);
        return QString();
    }
    // One arg() call fills in all four values at once; chained calls would also replace a "%2"
    // that came in with the host.
    return QString("(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=%1)(PORT=%2))(CONNECT_DATA=(%3=%4)))")
        .arg(a.host(), a.port(), instance, a.serviceName());
}

void OracleAPISocket::notConnected()
{
    // A failed connect's own error (no listener, logon denied) says more than "not connected".
    if (m_status == OCI_SUCCESS || m_status == OCI_SUCCESS_WITH_INFO || m_status == OCI_NO_DATA)
        setLocalError(Localized("noconninit"));
}

// While this text is set it outranks the client's own error: errorNo() gives -1 and
// getLastMessage(true) gives the text. The methods that run statements clear it first when there
// is a service context.
void OracleAPISocket::setLocalError(const QString &message)
{
    m_localError = message;
    m_status = OCI_ERROR;
}

// Attaches to the server, ties server and session to a service context and starts the session. A
// step that fails returns at once and leaves the handles made so far in the members, where close()
// finds and frees them. m_status then holds the status of the failed step.
bool OracleAPISocket::connect()
{
    m_localError.clear();
    if (!m_libraryLoaded || !environmentHandler_ || !errorHandler_ || !m_destAddress)
        return false;
    // Login, password and role are all read from this one copy, so they belong together even if
    // the socket's address is changed meanwhile.
    std::shared_ptr<DBSocketAddress> address = m_destAddress->copyAsSocketAddress();
    QString problem;
    QString connectString = connectStringFor(*address, &problem);
    if (connectString.isEmpty()) {
        setLocalError(problem.isEmpty() ? QStringLiteral("The net service name is empty.") : problem);
        return false;
    }
    const bool osAuth = address->useOSAuth();
    QByteArray link = cStringFromString(connectString, m_ourEncoding, nullptr);
    QByteArray user = osAuth ? QByteArray() : cStringFromString(address->login(), m_ourEncoding, nullptr);
    QByteArray password =
        osAuth ? QByteArray() : cStringFromString(address->password(), m_ourEncoding, nullptr);

    KrvOCIHandleAlloc(environmentHandler_, reinterpret_cast<void **>(&serverHandler), OCI_HTYPE_SERVER, 0,
                      nullptr);
    m_status =
        KrvOCIServerAttach(serverHandler, errorHandler_, reinterpret_cast<const OraText *>(link.constData()),
                           static_cast<sb4>(link.size()), OCI_DEFAULT);
    if (!succeeded(m_status))
        return false;
    KrvOCIHandleAlloc(environmentHandler_, reinterpret_cast<void **>(&serviceContextHandler_),
                      OCI_HTYPE_SVCCTX, 0, nullptr);
    // The context learns its server here and its session below; the session start then works
    // through that context.
    m_status = KrvOCIAttrSet(serviceContextHandler_, OCI_HTYPE_SVCCTX, serverHandler, 0, OCI_ATTR_SERVER,
                             errorHandler_);
    if (!succeeded(m_status))
        return false;
    KrvOCIHandleAlloc(environmentHandler_, reinterpret_cast<void **>(&sessionHandler), OCI_HTYPE_SESSION, 0,
                      nullptr);
    m_status = KrvOCIAttrSet(serviceContextHandler_, OCI_HTYPE_SVCCTX, sessionHandler, 0, OCI_ATTR_SESSION,
                             errorHandler_);
    if (!succeeded(m_status))
        return false;
    // With OS authentication the operating system's user stands for the login, so no name or
    // password is set and the session starts with OCI_CRED_EXT.
    if (!osAuth) {
        m_status = KrvOCIAttrSet(sessionHandler, OCI_HTYPE_SESSION, user.data(),
                                 static_cast<ub4>(user.size()), OCI_ATTR_USERNAME, errorHandler_);
        if (succeeded(m_status))
            m_status = KrvOCIAttrSet(sessionHandler, OCI_HTYPE_SESSION, password.data(),
                                     static_cast<ub4>(password.size()), OCI_ATTR_PASSWORD, errorHandler_);
        if (!succeeded(m_status))
            return false;
    }
    const int role = address->authRole();
    // Role 1 logs on as SYSDBA, role 2 as SYSOPER, and another value as an ordinary user. The
    // password change below must carry the matching flag.
    ub4 mode = role == 1 ? OCI_SYSDBA : (role == 2 ? OCI_SYSOPER : OCI_DEFAULT);
    sword begin = KrvOCISessionBegin(serviceContextHandler_, errorHandler_, sessionHandler,
                                     osAuth ? OCI_CRED_EXT : OCI_CRED_RDBMS, mode);
    m_status = begin;
    // ORA-28001 is an expired password. m_status is set just before this because errorNo() works
    // from it.
    if (!succeeded(begin) && errorNo() == 28001) {
        const OracleSessionServices services = g_services.get();
        QString oldPassword = address->password(), newPassword;
        if (services.GetNewPassword && services.GetNewPassword(address->connectionName(), address->login(),
                                                               &oldPassword, &newPassword)) {
            // Converted after the callback, which gets both texts by pointer and may have changed
            // the old one too.
            QByteArray oldBytes = cStringFromString(oldPassword, m_ourEncoding, nullptr);
            QByteArray newBytes = cStringFromString(newPassword, m_ourEncoding, nullptr);
            // With OCI_AUTH this call also starts the session, so the session start is not
            // repeated and the status of the change takes the place of begin.
            sword changed = KrvOCIPasswordChange(
                serviceContextHandler_, errorHandler_, reinterpret_cast<const OraText *>(user.constData()),
                static_cast<ub4>(user.size()), reinterpret_cast<const OraText *>(oldBytes.constData()),
                static_cast<ub4>(oldBytes.size()), reinterpret_cast<const OraText *>(newBytes.constData()),
                static_cast<ub4>(newBytes.size()),
                OCI_AUTH | (role == 1 ? OCI_CPW_SYSDBA : (role == 2 ? OCI_CPW_SYSOPER : 0)));
            m_status = changed;
            begin = changed;
            if (succeeded(changed)) {
                // Set on the socket's own address and not on the copy, so that the next connect()
                // logs on with the new password.
                m_destAddress->setPassword(newPassword);
                if (services.ChangeConnectionPassword)
                    services.ChangeConnectionPassword(3, address->connectionName(), newPassword);
            }
        } else {
            // Cancelled: the session start's own error stands.
            m_status = begin;
        }
    }
    if (!succeeded(begin))
        return false;
    m_fConnected = true;
    {
        // From here on stopQuery() can reach the session; until now it found no target and did
        // nothing.
        std::lock_guard<std::mutex> guard(m_breakLock);
        m_breakTarget = serviceContextHandler_;
    }
    // This runs a query and so overwrites m_status. The next line puts back the status of the
    // session start, which may be a warning.
    readSessionId();
    m_status = begin;
    return true;
}

// Reads the server's number for this session into m_sessionId. A query that fails or gives no row
// leaves the member as it was.
void OracleAPISocket::readSessionId()
{
    // The version is the release with its dots taken out: 10.2.0.1.0 gives 102010 and 9.2.0.1.0
    // gives 92010. Above 99999 therefore means release 10 or later, where USERENV('SID') can be
    // used.
    QVariant version = getServerVersion();
    const char *query = version.isValid() && version.toLongLong() > 99999
                            ? "SELECT USERENV('SID') FROM DUAL"
                            : "SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1";
    runQuery(query, strlen(query));
    std::shared_ptr<DBResult> result = getLastDbResult();
    if (result && result->hasTableBody() && result->numberOfColumns() == 1) {
        tabu_table table;
        // The table is allocated here and freed below, whether a row came or not.
        tabu_table_alloc(&table, 1);
        if (result->fetchRowsMaxCount(&table, 1) == 1) {
            tabu_row *row = tabu_table_row(&table, 0);
            // A null pointer stands for a missing value; the text is read by its length and not up
            // to a NUL.
            if (row->values[0])
                m_sessionId =
                    QByteArray(row->values[0], static_cast<qsizetype>(row->lengths[0])).toLongLong();
        }
        tabu_table_free(table);
    }
}

// Ends the session and frees its handles. It can follow a failed connect() or another close(), as
// each step tests its handle and the handles are null afterwards. The result and the kept
// statement go first, while the session they belong to still exists. The environment and the error
// handle stay, so connect() can be called again.
void OracleAPISocket::close()
{
    if (!m_libraryLoaded)
        return;
    _clearLastResult();
    forgetKeptStatement();
    // A break from another thread holds this lock through its call: the handles go after it.
    std::lock_guard<std::mutex> guard(m_breakLock);
    m_breakTarget = nullptr;
    // A failed connect() can leave all the handles behind without a started session, and then
    // there is none to end.
    if (serviceContextHandler_ && sessionHandler && m_fConnected)
        KrvOCISessionEnd(serviceContextHandler_, errorHandler_, sessionHandler, OCI_DEFAULT);
    if (serverHandler)
        KrvOCIServerDetach(serverHandler, errorHandler_, OCI_DEFAULT);
    if (sessionHandler)
        KrvOCIHandleFree(sessionHandler, OCI_HTYPE_SESSION);
    if (serviceContextHandler_)
        KrvOCIHandleFree(serviceContextHandler_, OCI_HTYPE_SVCCTX);
    if (serverHandler)
        KrvOCIHandleFree(serverHandler, OCI_HTYPE_SERVER);
    sessionHandler = nullptr;
    serviceContextHandler_ = nullptr;
    serverHandler = nullptr;
    m_fConnected = false;
}

// A number for the last outcome: 0 for success, a warning or the end of the data, -1 for a local
// error, otherwise Oracle's code, such as 942 for a missing table. If the client has no code to
// give, the status itself is returned, so that a failure does not read as 0.
int32_t OracleAPISocket::errorNo()
{
    if (!m_localError.isEmpty())
        return -1;
    if (m_status == OCI_SUCCESS || m_status == OCI_SUCCESS_WITH_INFO || m_status == OCI_NO_DATA)
        return 0;
    if (!m_libraryLoaded || !errorHandler_)
        return m_status;
    sb4 code = 0;
    OraText buf[1024] = {0};
    KrvOCIErrorGet(errorHandler_, 1, nullptr, &code, buf, sizeof buf, OCI_HTYPE_ERROR);
    return code ? code : m_status;
}

// The text of the last error or, with errors false, of the last warning. It is empty when the last
// status is not of the kind asked for, so a caller can ask for both in turn.
QString OracleAPISocket::getLastMessage(bool errors)
{
    if (!m_libraryLoaded)
        return QString("");
    if (!environmentHandler_ || !errorHandler_)
        return Localized("ocienvironmentfail");
    if (errors && !m_localError.isEmpty())
        return m_localError;
    bool isError = m_status != OCI_SUCCESS && m_status != OCI_SUCCESS_WITH_INFO && m_status != OCI_NO_DATA;
    bool isWarning = m_status == OCI_SUCCESS_WITH_INFO;
    if ((errors && !isError) || (!errors && !isWarning))
        return QString("");
    OraText buf[1024];
    memset(buf, 0, sizeof buf);
    sb4 code = 0;
    KrvOCIErrorGet(errorHandler_, 1, nullptr, &code, buf, sizeof buf, OCI_HTYPE_ERROR);
    const char *text = reinterpret_cast<const char *>(buf);
    // strnlen keeps the read inside the buffer even if the text fills it without a final NUL.
    return stringFromCString(text, strnlen(text, sizeof buf), m_ourEncoding);
}

// Others may still hold the result, so it is invalidated before the socket lets go of it: its
// statement handle is about to be freed or executed again. The methods that run a statement
// therefore begin with this.
void OracleAPISocket::_clearLastResult()
{
    if (auto result = getLastDbResult())
        result->invalidateThisResult();
    setLastDbResult(nullptr);
    m_hasPendingResult = false;
}

std::shared_ptr<BasicResultInfoProtocol> OracleAPISocket::_retainInfoProxyOfLastResult()
{
    return getLastDbResult();
}

std::shared_ptr<DBResult> OracleAPISocket::grabPendingDbResult()
{
    return m_hasPendingResult ? getLastDbResult() : nullptr;
}

// Frees the kept statement and clears its text together. The last result may use the same handle,
// so _clearLastResult() must have run before, as it has on the paths that lead here.
void OracleAPISocket::forgetKeptStatement()
{
    if (m_keptStatement)
        KrvOCIHandleFree(m_keptStatement, OCI_HTYPE_STMT);
    m_keptStatement = nullptr;
    m_keptText.clear();
}

// Executes a prepared statement and takes it over: on success a result is made for it, on failure
// it is freed, even if it was the kept one. Callers may not use stmt afterwards. Bound values must
// stay in place until this returns.
int32_t OracleAPISocket::execute(OCIStmt *stmt, OracleBindMemory *, BindArraySQL *array)
{
    ub2 type = 0;
    // The type decides how many runs are asked for and whether the result has rows to read. If it
    // can't be read, nothing is executed and the statement is freed below.
    m_status = KrvOCIAttrGet(stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, errorHandler_);
    if (m_status == OCI_SUCCESS) {
        // An array runs once for each of its rows and a change once. A query gets 0: it is
        // executed without a fetch, and the rows are read later.
        const ub4 iters = array ? static_cast<ub4>(array->rows.size()) : type == OCI_STMT_SELECT ? 0 : 1;
        // With auto-commit the commit is part of the execute itself. OCI_BATCH_ERRORS lets the
        // rows after a failed one still run.
        const ub4 mode = (m_fAutoCommit ? OCI_COMMIT_ON_SUCCESS : OCI_DEFAULT) |
                         (array && array->goesOnAfterErrors ? OCI_BATCH_ERRORS : OCI_DEFAULT);
        lockSocket();
        m_status =
            KrvOCIStmtExecute(serviceContextHandler_, stmt, errorHandler_, iters, 0, nullptr, nullptr, mode);
        // Done under the lock and before the status is judged, as it can turn an error of single
        // rows into a success with information.
        if (array)
            readArrayOutcome(stmt, array);
        unlockSocket();
    }
    // Success with information keeps its result: the warning is reported, the rows are not lost.
    if (succeeded(m_status)) {
        const sword executed = m_status;
        // The last argument is false for the kept statement, whose handle stays with the socket
        // for the next run of the same text.
        setLastDbResult(std::make_shared<OracleDBResult>(stmt, m_ourEncoding, this, type == OCI_STMT_SELECT,
                                                         stmt != m_keptStatement));
        m_status = executed; // the statement's own code, not that of the result's attribute read
    } else if (stmt == m_keptStatement) {
        // Prepared again next time: after a failure nothing of its state is trusted.
        forgetKeptStatement();
        setLastDbResult(nullptr);
    } else {
        KrvOCIHandleFree(stmt, OCI_HTYPE_STMT);
        setLastDbResult(nullptr);
    }
    m_hasPendingResult = false;
    _updateLatestResultInfo();
    return m_status;
}

// Runs a statement without bind values. The text needs no final NUL, as its length goes with it.
// The kept statement is given up first, so a DROP or ALTER sent this way is not followed by a run
// of a handle prepared before it.
int32_t OracleAPISocket::runQuery(const char *query, uint64_t length)
{
    _clearLastResult();
    if (serviceContextHandler_)
        m_localError.clear();
    if (!m_libraryLoaded || !serviceContextHandler_) {
        notConnected();
        return m_status;
    }
    forgetKeptStatement();
    OCIStmt *stmt = nullptr;
    m_status =
        KrvOCIHandleAlloc(environmentHandler_, reinterpret_cast<void **>(&stmt), OCI_HTYPE_STMT, 0, nullptr);
    if (m_status == OCI_SUCCESS)
        m_status = KrvOCIStmtPrepare(stmt, errorHandler_, reinterpret_cast<const OraText *>(query),
                                     static_cast<ub4>(length), OCI_NTV_SYNTAX, OCI_DEFAULT);
    if (m_status != OCI_SUCCESS) {
        if (stmt)
            KrvOCIHandleFree(stmt, OCI_HTYPE_STMT);
        _updateLatestResultInfo();
        return m_status;
    }
    return execute(stmt, nullptr);
}

// The bytes to bind for a value. A byte array passes without conversion, so a text given in that
// form must already be in the character set of the bind. Other types go through toString(): the
// number 42 is bound as "42", and the server converts it.
QByteArray OracleAPISocket::bindText(const QVariant &v) const
{
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    // A text is converted where the value holds it.
    if (v.metaType().id() == QMetaType::QString)
        return cStringFromString(*static_cast<const QString *>(v.constData()), m_ourEncoding, nullptr);
    return cStringFromString(v.toString(), m_ourEncoding, nullptr);
}

// Fills the descriptor in one of three ways: from plain local fields, from a date and time with
// its offset, or by parsing text with the type's format. The status is returned and not stored;
// both callers put it in m_status.
sword OracleAPISocket::timestampOf(const QVariant &value, ub2 type, OCIDateTime *dt)
{
    sword rc = OCI_SUCCESS;
    // The zone is "[+|-]HH:MM" with its exact length; a plain TIMESTAMP takes none, and its
    // offset is not looked up (each look-up asks the system's zone again).
    const bool zoned = type != SQLT_TIMESTAMP;
    if (const LocalDateTime *local = localFields(value); local && !zoned) {
        rc = KrvOCIDateTimeConstruct(environmentHandler_, errorHandler_, dt, static_cast<sb2>(local->year),
                                     static_cast<ub1>(local->month), static_cast<ub1>(local->day),
                                     static_cast<ub1>(local->hour), static_cast<ub1>(local->minute),
                                     static_cast<ub1>(local->second), 0, nullptr, 0);
    } else if (local || value.metaType().id() == QMetaType::QDateTime) {
        // Fields and offset are both taken from the same local time, so together they name the
        // right moment.
        QDateTime t = value.toDateTime().toLocalTime();
        char zone[16];
        int zoneLength = 0;
        if (zoned) {
            // The offset is in minutes, and its sign is kept apart from the digits: -12600 seconds
            // are -210 minutes, written "-03:30" with a length of 6.
            const int offset = t.offsetFromUtc() / 60;
            zoneLength = snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+',
                                  std::abs(offset) / 60, std::abs(offset) % 60);
        }
        rc = KrvOCIDateTimeConstruct(environmentHandler_, errorHandler_, dt,
                                     static_cast<sb2>(t.date().year()), static_cast<ub1>(t.date().month()),
                                     static_cast<ub1>(t.date().day()), static_cast<ub1>(t.time().hour()),
                                     static_cast<ub1>(t.time().minute()), static_cast<ub1>(t.time().second()),
                                     0, zoned ? reinterpret_cast<OraText *>(zone) : nullptr,
                                     zoned ? static_cast<size_t>(zoneLength) : 0);
    } else {
        // Text that does not fit the format is refused here with the client's own error, before
        // the statement is executed.
        QByteArray text = bindText(value);
        const char *fmt = DateTimeFormatForType(type);
        rc = KrvOCIDateTimeFromText(environmentHandler_, errorHandler_,
                                    reinterpret_cast<const OraText *>(text.constData()),
                                    static_cast<size_t>(text.size()), reinterpret_cast<const OraText *>(fmt),
                                    static_cast<ub1>(strlen(fmt)), nullptr, 0, dt);
    }
    return rc;
}

// Fills the fields directly from a value that holds a date and parses everything else as text.
// Only the parsing can fail, and it alone writes m_status, so false comes with the reason in
// place.
bool OracleAPISocket::dateOf(const QVariant &value, OCIDate *date)
{
    if (const LocalDateTime *local = localFields(value)) {
        date->OCIDateYYYY = static_cast<sb2>(local->year);
        date->OCIDateMM = static_cast<ub1>(local->month);
        date->OCIDateDD = static_cast<ub1>(local->day);
        date->OCIDateTime.OCITimeHH = static_cast<ub1>(local->hour);
        date->OCIDateTime.OCITimeMI = static_cast<ub1>(local->minute);
        date->OCIDateTime.OCITimeSS = static_cast<ub1>(local->second);
    } else if (value.metaType().id() == QMetaType::QDateTime) {
        // An Oracle DATE has no zone, so the moment is written as local time.
        QDateTime t = value.toDateTime().toLocalTime();
        date->OCIDateYYYY = static_cast<sb2>(t.date().year());
        date->OCIDateMM = static_cast<ub1>(t.date().month());
        date->OCIDateDD = static_cast<ub1>(t.date().day());
        date->OCIDateTime.OCITimeHH = static_cast<ub1>(t.time().hour());
        date->OCIDateTime.OCITimeMI = static_cast<ub1>(t.time().minute());
        date->OCIDateTime.OCITimeSS = static_cast<ub1>(t.time().second());
    } else {
        QByteArray text = bindText(value);
        m_status = KrvOCIDateFromText(errorHandler_, reinterpret_cast<const OraText *>(text.constData()),
                                      static_cast<ub4>(text.size()),
                                      reinterpret_cast<const OraText *>(OracleDateFormat),
                                      static_cast<ub1>(strlen(OracleDateFormat)), nullptr, 0, date);
        if (m_status != OCI_SUCCESS)
            return false;
    }
    return true;
}

// Binds the values in order; output objects and nulls are told apart first, then the type decides.
// The client notes addresses and reads the values at execute, so buffers, indicators and pointers
// come from the arena and not from local variables. LOBs are created and filled here, before the
// statement runs. False leaves the reason in m_status.
bool OracleAPISocket::bindValues(OCIStmt *stmt, BindSQL *bindSQL, OracleBindMemory &memory)
{
    for (qsizetype i = 0; i < bindSQL->values.size(); ++i) {
        // at(): the lists are shared with the caller's, and a writable element would copy them.
        const QVariant &value = bindSQL->values.at(i);
        // The lists may be shorter than the values: without a type a value is bound as text,
        // without a flag in the database character set.
        const ub2 type = static_cast<ub2>(i < bindSQL->types.size() ? bindSQL->types.at(i) : SQLT_STR);
        const bool nchar = i < bindSQL->nchars.size() && bindSQL->nchars.at(i);
        const ub1 form = nchar ? SQLCS_NCHAR : SQLCS_IMPLICIT;
        // OCI counts positions from 1.
        const ub4 position = static_cast<ub4>(i + 1);
        OCIBind *bind = nullptr;
        // Uses bind through a reference, so it may be called only after the bind call has filled
        // the handle in.
        auto setForm = [&]() {
            ub2 cs = OCI_AL32UTF8_CHARSET_ID;
            ub1 f = form;
            KrvOCIAttrSet(bind, OCI_HTYPE_BIND, &cs, 0, OCI_ATTR_CHARSET_ID, errorHandler_);
            return KrvOCIAttrSet(bind, OCI_HTYPE_BIND, &f, 0, OCI_ATTR_CHARSET_FORM, errorHandler_);
        };
        // Copies the bytes into the arena with extraZeros zeros and one more. For the text "abc"
        // and extraZeros 2, six bytes are taken, and bytes 3, 4 and 5 are zero.
        auto keep = [&](const QByteArray &bytes, size_t extraZeros) {
            char *buf = memory.arena->take(static_cast<size_t>(bytes.size()) + extraZeros + 1);
            memcpy(buf, bytes.constData(), static_cast<size_t>(bytes.size()));
            memset(buf + bytes.size(), 0, extraZeros + 1);
            return buf;
        };
        // A descriptor is bound by the address of the pointer to it. The local pointer is gone
        // when the execute reads that address, so a copy goes into the arena.
        auto keepPointer = [&](void *pointer) {
            char *holder = memory.arena->take(sizeof pointer, alignof(void *));
            memcpy(holder, &pointer, sizeof pointer);
            return holder;
        };
        // The type's identity alone: asking whether a value converts looks up the conversion tables.
        if (value.metaType() == QMetaType::fromType<BindOutputObject *>()) {
            // The object's own memory is bound and written to at execute, so the object must
            // outlive the run.
            BindOutputObject *out = value.value<BindOutputObject *>();
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, out->pointer(),
                                       static_cast<sb4>(out->length()), type, nullptr, nullptr, nullptr, 0,
                                       nullptr, OCI_DEFAULT);
        } else if (IsNullValue(value) || !value.isValid()) {
            // Nulls are dealt with before the types, since the branches below would try to convert
            // them. The indicator is read at execute and so lies in the arena.
            auto *indicator = reinterpret_cast<sb2 *>(memory.arena->take(sizeof(sb2), alignof(sb2)));
            *indicator = OCI_IND_NULL;
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, nullptr, 0, type, indicator,
                                       nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
            if (m_status == OCI_SUCCESS && type == SQLT_CLOB)
                m_status = setForm();
        } else if (type == SQLT_TIMESTAMP || type == SQLT_TIMESTAMP_TZ || type == SQLT_TIMESTAMP_LTZ) {
            ub4 dtype = type == SQLT_TIMESTAMP
                            ? OCI_DTYPE_TIMESTAMP
                            : (type == SQLT_TIMESTAMP_TZ ? OCI_DTYPE_TIMESTAMP_TZ : OCI_DTYPE_TIMESTAMP_LTZ);
            OCIDateTime *dt = nullptr;
            m_status =
                KrvOCIDescriptorAlloc(environmentHandler_, reinterpret_cast<void **>(&dt), dtype, 0, nullptr);
            if (m_status != OCI_SUCCESS)
                return false;
            // Listed before the conversion, so that the early returns below do not lose the
            // descriptor.
            memory.descriptors.push_back({dt, dtype});
            m_status = timestampOf(value, type, dt);
            if (m_status != OCI_SUCCESS)
                return false;
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, keepPointer(dt), sizeof(void *),
                                       type, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
        } else if (type == SQLT_DAT || type == SQLT_ODT || type == SQLT_DATE) {
            // All three date types are bound as SQLT_ODT, because the buffer holds an OCIDate and
            // not the seven-byte form of SQLT_DAT.
            OCIDate date{};
            if (!dateOf(value, &date))
                return false;
            char *buf = keep(QByteArray(reinterpret_cast<const char *>(&date), sizeof date), 0);
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, buf, sizeof(OCIDate), SQLT_ODT,
                                       nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
        } else if (type == SQLT_BFILEE || type == SQLT_CFILEE || type == SQLT_CLOB || type == SQLT_BLOB) {
            const bool file = type == SQLT_BFILEE || type == SQLT_CFILEE;
            OCILobLocator *lob = nullptr;
            ub4 dtype = file ? OCI_DTYPE_FILE : OCI_DTYPE_LOB;
            m_status = KrvOCIDescriptorAlloc(environmentHandler_, reinterpret_cast<void **>(&lob), dtype, 0,
                                             nullptr);
            if (m_status != OCI_SUCCESS)
                return false;
            memory.descriptors.push_back({lob, dtype});
            if (file) {
                // A file's contents are not read here: the locator carries the directory and the
                // file name alone.
                FileObject fo = value.canConvert<FileObject>() ? value.value<FileObject>() : FileObject();
                QByteArray dir = cStringFromString(fo.directory(), m_ourEncoding, nullptr);
                QByteArray name = cStringFromString(fo.fileName(), m_ourEncoding, nullptr);
                m_status = KrvOCILobFileSetName(
                    environmentHandler_, errorHandler_, &lob,
                    reinterpret_cast<const OraText *>(dir.constData()), static_cast<ub2>(dir.size()),
                    reinterpret_cast<const OraText *>(name.constData()), static_cast<ub2>(name.size()));
            } else {
                m_status = KrvOCILobCreateTemporary(
                    serviceContextHandler_, errorHandler_, lob, OCI_AL32UTF8_CHARSET_ID, form,
                    type == SQLT_BLOB ? OCI_TEMP_BLOB : OCI_TEMP_CLOB, 1, OCI_DURATION_SESSION);
                // The locator is on the descriptor list already; this list is for those that have
                // a temporary LOB behind them, so it is filled only after the creation worked.
                if (m_status == OCI_SUCCESS)
                    memory.temporaryLobs.push_back(lob);
            }
            if (m_status != OCI_SUCCESS)
                return false;
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, keepPointer(lob), sizeof(void *),
                                       type, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
            if (m_status == OCI_SUCCESS && type == SQLT_CLOB)
                m_status = setForm();
            if (m_status == OCI_SUCCESS && !file) {
                // The locator is not buffered: the write reaches the LOB itself and there is nothing to
                // flush.
                QByteArray bytes = bindText(value);
                oraub8 amount = static_cast<oraub8>(bytes.size());
                oraub8 characters = 0; // 0: the byte amount counts
                m_status = KrvOCILobOpen(serviceContextHandler_, errorHandler_, lob, OCI_LOB_READWRITE);
                // An empty value skips the write and leaves an empty LOB, which is not a null.
                if (m_status == OCI_SUCCESS && !bytes.isEmpty())
                    m_status =
                        KrvOCILobWrite2(serviceContextHandler_, errorHandler_, lob, &amount, &characters, 1,
                                        bytes.data(), static_cast<oraub8>(bytes.size()), OCI_ONE_PIECE,
                                        nullptr, nullptr, type == SQLT_CLOB ? OCI_AL32UTF8_CHARSET_ID : 0,
                                        type == SQLT_CLOB ? form : SQLCS_IMPLICIT);
                if (m_status == OCI_SUCCESS)
                    m_status = KrvOCILobClose(serviceContextHandler_, errorHandler_, lob);
            }
        } else if (type == SQLT_VBI || type == SQLT_LVB) {
            // VARRAW and LONG VARRAW carry their byte count in front: 2 and 4 bytes.
            QByteArray bytes = bindText(value);
            const bool shortForm = type == SQLT_VBI;
            // The count's two bytes and the value together may take 65,535, which leaves 65,533
            // for the value.
            if (shortForm && bytes.size() > 65533) {
                setLocalError(QString("The value of bind variable %1 is too long for VARRAW.").arg(position));
                return false;
            }
            // Three bytes make 2 + 3 = 5 as VARRAW and 4 + 3 = 7 as LONG VARRAW; the size given to
            // the bind covers both parts.
            QByteArray prefixed(shortForm ? 2 : 4, '\0');
            const ub4 length = static_cast<ub4>(bytes.size());
            // A variable of its own, since on a big-endian machine the first two bytes of the
            // four-byte count are its high half.
            const ub2 shortLength = static_cast<ub2>(length);
            memcpy(prefixed.data(), shortForm ? static_cast<const void *>(&shortLength) : &length,
                   prefixed.size());
            prefixed += bytes;
            char *buf = keep(prefixed, 0);
            m_status =
                KrvOCIBindByPos(stmt, &bind, errorHandler_, position, buf, static_cast<sb4>(prefixed.size()),
                                type, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
        } else {
            QByteArray bytes = bindText(value);
            // Raw bytes are bound with their exact length: the zeros that end a text would become
            // part of the data.
            const bool raw = type == SQLT_BIN || type == SQLT_LBI;
            char *buf = keep(bytes, raw ? 0 : 2);
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, buf,
                                       static_cast<sb4>(bytes.size() + (raw ? 0 : 2)), raw ? type : SQLT_STR,
                                       nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
            if (m_status == OCI_SUCCESS && !raw)
                m_status = setForm();
        }
        if (m_status != OCI_SUCCESS)
            return false;
    }
    return true;
}

// Gives a handle prepared for the text, the kept one if the text is the same byte for byte.
// m_status tells whether it can be used: after a failed prepare the handle still comes back, after
// a failed allocation it is null, and dropStatement() takes either. A different text frees the
// kept handle, so the last result must have been cleared before.
OCIStmt *OracleAPISocket::preparedStatement(const QByteArray &text)
{
    OCIStmt *stmt = nullptr;
    m_status = OCI_SUCCESS;
    if (m_keptStatement && m_keptText == text)
        return m_keptStatement;
    forgetKeptStatement();
    m_status =
        KrvOCIHandleAlloc(environmentHandler_, reinterpret_cast<void **>(&stmt), OCI_HTYPE_STMT, 0, nullptr);
    if (m_status == OCI_SUCCESS)
        m_status = KrvOCIStmtPrepare(stmt, errorHandler_, reinterpret_cast<const OraText *>(text.constData()),
                                     static_cast<ub4>(text.size()), OCI_NTV_SYNTAX, OCI_DEFAULT);
    // A change (an import's INSERT a record) is kept for the same text's next run; a query is not:
    // its result may still be read when the next statement comes.
    ub2 type = 0;
    if (m_status == OCI_SUCCESS &&
        KrvOCIAttrGet(stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, errorHandler_) ==
            OCI_SUCCESS &&
        (type == OCI_STMT_INSERT || type == OCI_STMT_UPDATE || type == OCI_STMT_DELETE)) {
        m_keptStatement = stmt;
        // A full copy, as the text may be a view of the caller's bytes, which need not exist any
        // more at the next comparison.
        m_keptText = QByteArray(text.constData(), text.size());
    }
    return stmt;
}

// Cleans up after a statement that did not get as far as execute(); null is accepted. The kept
// handle must go through forgetKeptStatement(), or the same text would later find a handle already
// freed.
void OracleAPISocket::dropStatement(OCIStmt *stmt)
{
    if (stmt == m_keptStatement)
        forgetKeptStatement();
    else if (stmt)
        KrvOCIHandleFree(stmt, OCI_HTYPE_STMT);
    _updateLatestResultInfo();
}

// Runs one statement with its values. Every position is bound anew on each run, also for a reused
// statement: the addresses of the run before lie in an arena that has been reset since. A null
// bindSQL is answered like a missing session.
int32_t OracleAPISocket::runQueryBindSQL(BindSQL *bindSQL)
{
    _clearLastResult();
    if (serviceContextHandler_)
        m_localError.clear();
    if (!m_libraryLoaded || !serviceContextHandler_ || !bindSQL) {
        notConnected();
        return m_status;
    }
    // The caller's bytes outlive the call: they are not copied for each record of an import.
    QByteArray text = bindSQL->usecquery ? QByteArray::fromRawData(bindSQL->cquery,
                                                                   static_cast<qsizetype>(bindSQL->cquerylen))
                                         : cStringFromString(bindSQL->query, m_ourEncoding, nullptr);
    OCIStmt *stmt = preparedStatement(text);
    // Lives until the method returns, so descriptors and temporary LOBs last through the execute.
    OracleBindMemory memory(environmentHandler_, serviceContextHandler_, &m_bindArena);
    if (m_status != OCI_SUCCESS || !bindValues(stmt, bindSQL, memory)) {
        dropStatement(stmt);
        return m_status;
    }
    const int32_t status = execute(stmt, &memory);
    m_bindArena.reset(); // a long value's block goes now, not with the next statement
    return status;
}

// Uses OCIPing if the client has it and the server's version number is at least 100000, as release
// 10.2.0.1.0 is with 102010. Otherwise a small query is run, and a negative status such as
// OCI_ERROR means no answer. The first call may also have to fetch the version.
bool OracleAPISocket::ping()
{
    if (!serviceContextHandler_)
        return false;
    QVariant version = getServerVersion();
    if (KrvOCIPing && version.isValid() && version.toLongLong() >= 100000) {
        // Kept like every call's result: a dead link's error number and text are read from it.
        m_status = KrvOCIPing(serviceContextHandler_, errorHandler_, OCI_DEFAULT);
        return m_status == OCI_SUCCESS;
    }
    return runQueryStr("select 1 from dual") >= 0;
}

// Interrupts the call that another thread has under way; that call then returns with an error in
// its own thread. Without a session there is no target and nothing happens.
void OracleAPISocket::stopQuery()
{
    // Not the socket lock: the break must reach a call another thread runs under it. The break's own
    // lock keeps close() from freeing the session's handles during the break.
    std::lock_guard<std::mutex> guard(m_breakLock);
    if (m_libraryLoaded && m_breakTarget)
        KrvOCIBreak(m_breakTarget, errorHandler_);
}

// The server's banner, asked for once and then answered from the buffer. The buffer is cleared
// before the call, so a short text ends in NUL. Without a session and with nothing stored, the
// text is empty and a later call asks again.
QVariant OracleAPISocket::getServerInfo()
{
    if (!m_versionStr) {
        if (!serviceContextHandler_)
            return QString("");
        m_versionStr = std::make_unique<char[]>(513);
        memset(m_versionStr.get(), 0, 513);
        m_status =
            KrvOCIServerVersion(serviceContextHandler_, errorHandler_,
                                reinterpret_cast<OraText *>(m_versionStr.get()), 513, OCI_HTYPE_SVCCTX);
    }
    return stringFromCString(m_versionStr.get(), strnlen(m_versionStr.get(), 513), m_ourEncoding);
}

namespace {
// The release text of a banner: what follows "Release" and one more character, up to the next space.
bool releaseText(const QString &banner, QString *release)
{
    // In "Oracle Database 11g Release 11.2.0.4.0 - 64bit" the word has 7 letters and a space
    // follows it, so the rest starts at "11.2.0.4.0" and is cut at the next space.
    qsizetype at = banner.indexOf("Release", 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    QString rest = banner.mid(at + 7 + 1);
    qsizetype space = rest.indexOf(' ');
    *release = space < 0 ? rest : rest.left(space);
    return true;
}
} // namespace

// Takes the dots out of the release and reads the digits as one number: "11.2.0.4.0" gives 112040.
// A banner without a release gives -1.
int64_t OracleAPISocket::versionNumberOfBanner(const QString &banner)
{
    QString release;
    if (!releaseText(banner, &release))
        return -1;
    return release.remove('.').toLongLong();
}

// Gives the second and third parts two digits each: "11.2.0.4.0" becomes 11 * 10000 + 2 * 100 + 0
// = 110200, and the parts after the third do not count. A release without a dot gives 0, a banner
// without a release -1.
int64_t OracleAPISocket::simplifiedVersionOfBanner(const QString &banner)
{
    QString release;
    if (!releaseText(banner, &release))
        return -1;
    QStringList parts = release.split('.');
    if (parts.size() < 2)
        return 0;
    int64_t major = parts[0].toLongLong();
    int64_t minor = parts.size() > 2 ? parts[1].toLongLong() : 0;
    int64_t patch = parts.size() > 3 ? parts[2].toLongLong() : 0;
    return major * 10000 + minor * 100 + patch;
}

QVariant OracleAPISocket::getServerVersion()
{
    // Below 1 the number is not known yet. A banner without a release is not stored as a version,
    // so the next call tries again.
    if (m_version < 1) {
        int64_t v = versionNumberOfBanner(getServerInfo().toString());
        if (v < 0)
            return {};
        m_version = v;
    }
    return QVariant::fromValue<qlonglong>(m_version);
}

// Worked out from the banner at each call, not stored like the full number. The two scales differ,
// 110200 here against 112040 there, and must not be compared with each other.
QVariant OracleAPISocket::getSimplifiedServerVersion()
{
    int64_t v = simplifiedVersionOfBanner(getServerInfo().toString());
    return v < 0 ? QVariant() : QVariant::fromValue<qlonglong>(v);
}

// Asks the loaded library alone, so it works without a session. The value is invalid if the
// library or this call is not there.
QVariant OracleAPISocket::getClientVersion()
{
    if (!m_libraryLoaded || !KrvOCIClientVersion)
        return {};
    sword major = 0, minor = 0, update = 0, patch = 0, port = 0;
    KrvOCIClientVersion(&major, &minor, &update, &patch, &port);
    // Client 11.2.0.4.0 gives 110000 + 2000 + 0 + 40 + 0 = 112040, the number that
    // versionNumberOfBanner() gives for the same release.
    return QVariant::fromValue<qlonglong>(major * 10000 + minor * 1000 + update * 100 + patch * 10 + port);
}

QVariant OracleAPISocket::getClientInfo()
{
    if (!m_libraryLoaded || !KrvOCIClientVersion)
        return QString("");
    sword major = 0, minor = 0, update = 0, patch = 0, port = 0;
    KrvOCIClientVersion(&major, &minor, &update, &patch, &port);
    return QString::asprintf("%d.%d.%d.%d.%d", major, minor, update, patch, port);
}

// Reads a file on the server through a BFILE locator; directory is the name of a directory object
// in the database, not a path. True means that the locator was made and the file asked about:
// whether it exists is in outExists, and m_status holds the status of the last check or read.
// Either output may be null.
bool OracleAPISocket::getFileData(const QString &fileName, const QString &directory, bool *outExists,
                                  QByteArray *outData)
{
    // Set first, so that the early returns do not leave the caller's old values standing.
    if (outExists)
        *outExists = false;
    if (outData)
        outData->clear();
    if (!m_libraryLoaded || !serviceContextHandler_)
        return false;
    OCILobLocator *lob = nullptr;
    if (KrvOCIDescriptorAlloc(environmentHandler_, reinterpret_cast<void **>(&lob), OCI_DTYPE_FILE, 0,
                              nullptr) != OCI_SUCCESS)
        return false;
    QByteArray dir = cStringFromString(directory, m_ourEncoding, nullptr);
    QByteArray name = cStringFromString(fileName, m_ourEncoding, nullptr);
    KrvOCILobFileSetName(environmentHandler_, errorHandler_, &lob,
                         reinterpret_cast<const OraText *>(dir.constData()), static_cast<ub2>(dir.size()),
                         reinterpret_cast<const OraText *>(name.constData()), static_cast<ub2>(name.size()));
    // A missing file does not open, but whether it exists is still asked below. The flag remembers
    // whether there is something to close.
    const bool opened =
        KrvOCILobFileOpen(serviceContextHandler_, errorHandler_, lob, OCI_FILE_READONLY) == OCI_SUCCESS;
    boolean exists = 0;
    m_status = KrvOCILobFileExists(serviceContextHandler_, errorHandler_, lob, &exists);
    if (outExists)
        *outExists = exists != 0;
    if (m_status == OCI_SUCCESS && exists) {
        // The file is open already: a second open of the same locator is refused.
        ub4 length = 0;
        KrvOCILobGetLength(serviceContextHandler_, errorHandler_, lob, &length);
        QByteArray data(static_cast<qsizetype>(length), '\0');
        // The call reads and writes both counts: the length goes in as bytes, with 0 characters so
        // that the bytes count, and the number of bytes read comes back and trims the data.
        oraub8 amount = length, characters = 0;
        m_status = KrvOCILobRead2(serviceContextHandler_, errorHandler_, lob, &amount, &characters, 1,
                                  data.data(), length, OCI_ONE_PIECE, nullptr, nullptr, 0, SQLCS_IMPLICIT);
        if (outData)
            *outData = data.left(static_cast<qsizetype>(amount));
    }
    // Closed before the descriptor is freed, as the close still needs the locator.
    if (opened)
        KrvOCILobFileClose(serviceContextHandler_, errorHandler_, lob);
    KrvOCIDescriptorFree(lob, OCI_DTYPE_FILE);
    return true;
}
