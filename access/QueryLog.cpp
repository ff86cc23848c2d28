/*
 * Formats executed statements as log entries and appends them to a shared file, and offers two
 * printf-style helpers for stderr and stdout. A statement passes through MaskSecretsInStatement
 * before it enters the entry.
 */
#include "access/QueryLog.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"

#include <cstdarg>
#include <ctime>

namespace {
QString serverKind(int serverType)
{
    switch (serverType) {
    case kServerTypeMySQL:
        return "MYSQL";
    case kServerTypePostgreSQL:
        return "PGSQL";
    case kServerTypeOracle:
        return "ORACLE";
    case kServerTypeSQLite:
        return "SQLITE";
    case kServerTypeSQLServer:
        return "SQL Server";
    case kServerTypeMariaDB:
        return "MARIADB";
    // An unlisted type gives an empty text, so the entry keeps its four bracketed parts.
    default:
        return "";
    }
}
} // namespace

QString QueryLogEntry(const QString &timeText, unsigned sessionId, const QString &connectionName,
                      int serverType, const QString &statement)
{
    // Six is a minimum width: session 42 becomes 000042 and longer numbers are not cut. The texts
    // are inserted in one pass, so a "%1" within a statement is left alone.
    return QStringLiteral("[%1] [%2] [%3] [%4]\n%5\n\n")
        .arg(timeText, QStringLiteral("%1").arg(sessionId, 6, 10, QLatin1Char('0')), connectionName,
             serverKind(serverType), MaskSecretsInStatement(statement));
}

void MyLogQuery(SQLConnectionBase *connection, const QString &statement)
{
    FILE *file = g_hQueryLogFile;
    if (!g_logQuery || file == nullptr || connection == nullptr)
        return;
    char timeText[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form fills a local struct, as threads logging at once would share the static
    // buffer of localtime.
    localtime_r(&now, &local);
    std::strftime(timeText, sizeof timeText, "%Y-%m-%d %H:%M:%S", &local);
    // A pid that is not a number converts to 0 and is logged as 000000.
    const auto session = static_cast<unsigned>(connection->lookupBackendPid().toULongLong());
    const QString name = connection->address() ? connection->address()->connectionName() : QString();
    const QByteArray entry =
        QueryLogEntry(QString::fromLatin1(timeText), session, name, connection->serverType(), statement)
            .toUtf8();
    // One write per entry: connections on several threads share the file without a lock.
    std::fwrite(entry.constData(), 1, static_cast<size_t>(entry.size()), file);
    // Hands the entry to the system at once, so it is not lost in the stdio buffer if the process
    // crashes.
    std::fflush(file);
}

void C_LogError(const char *format, ...)
{
    // The arguments must match the format's specifiers, as with printf; no newline is added.
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void C_Print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
}
