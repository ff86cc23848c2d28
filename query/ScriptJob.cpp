#include "query/ScriptJob.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "model/TAdmServer.h"
#include "query/BatchFileRunner.h"
#include "query/PrivateConnection.h"
#include "query/ScriptEncoding.h"

#include <QDateTime>
#include <QFile>

namespace {

void appendToLog(const QString &logPath, const QString &text)
{
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "));
    for (const QString &line : text.split(QLatin1Char('\n')))
        log.write((stamp + line + QLatin1Char('\n')).toUtf8());
}

} // namespace

std::optional<ScriptJobRequest> ScriptJobRequestOf(const QStringList &arguments, QString *error)
{
    const auto refuse = [error](const QString &why) -> std::optional<ScriptJobRequest> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (arguments.value(0) != QLatin1String(kRunScriptOption) || arguments.size() < 2 ||
        arguments[1].startsWith(QLatin1Char('-')))
        return refuse(QStringLiteral("%1 names no script file").arg(QLatin1String(kRunScriptOption)));
    ScriptJobRequest request;
    request.file = arguments[1];
    for (qsizetype i = 2; i < arguments.size(); i += 2) {
        const QString &option = arguments[i];
        QString *value = option == QLatin1String("--connection") ? &request.connection
                         : option == QLatin1String("--schema")   ? &request.schema
                                                                 : nullptr;
        if (!value)
            return refuse(QStringLiteral("unknown option %1").arg(option));
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
            return refuse(QStringLiteral("%1 needs a value").arg(option));
        *value = arguments[i + 1];
    }
    if (request.connection.isEmpty())
        return refuse(QStringLiteral("the job names no connection (--connection NAME)"));
    return request;
}

int RunScriptJob(const ScriptJobRequest &request, const QString &logPath)
{
    const auto failed = [&](const QString &why) {
        appendToLog(logPath,
                    QStringLiteral("script %1 on %2 not run: %3").arg(request.file, request.connection, why));
        return 1;
    };
    if (TAdmServer::servers().isEmpty())
        TAdmServer::loadServerFromPlist();
    const TAdmServerPtr server = TAdmServer::findServer(request.connection, kServerTypeOracle, QString());
    if (!server)
        return failed(QStringLiteral("no saved connection of that name"));
    auto *source = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    if (!source)
        return failed(QStringLiteral("no saved connection of that name"));
    if (server->ShouldAskPasswordBeforeConnect())
        return failed(
            QStringLiteral("the connection does not save its password, and a job cannot ask for it"));
    QFile file(request.file);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("the file cannot be read: %1").arg(file.errorString()));

    const std::unique_ptr<SQLConnection> connection = NewConnectionLike(source);
    if (!request.schema.isEmpty())
        connection->setDefaultSchema(request.schema);
    if (!connection->connect(true))
        return failed(connection->getLastErrorMessage());
    BatchFileRunner runner(kEncodingUTF8);
    runner.continueOnError = true;
    ConnectionStatementRunner statements(connection.get());
    BatchLogInfo info;
    info.startTime = QDateTime::currentDateTime();
    runner.run(&file, connection.get(), &statements);
    connection->disconnect();
    info.serverName = request.connection;
    info.databaseName = request.schema;
    info.path = request.file;
    info.now = QDateTime::currentDateTime();
    info.finished = runner.numberOfFinishedQuery();
    info.errors = runner.errorLogs();
    info.warnings = runner.warningLogs();
    info.notes = runner.notes();
    appendToLog(logPath, messageLogString(info));
    return info.errors.isEmpty() && !runner.stoppedByEncodingError() ? 0 : 1;
}
