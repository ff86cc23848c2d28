#include "tools/ServerMonitorFetch.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/format/FormatIdent.h"

namespace ServerMonitorFetch {

namespace {

constexpr uint64_t kBatch = 100;

// The rows of a statement in batches, handed to take one by one; nothing when it fails, and the
// server's error goes to refused.
template <class Take>
void FetchRows(const Source &source, const QString &statement, bool asDictionaries, Take take,
               QList<ConnectFailure> *refused)
{
    if (statement.isEmpty())
        return;
    SQLConnection &connection = *source.connection;
    std::unique_ptr<SQLResult> result = connection.queryString(statement);
    if (!result || !connection.getLastErrorMessage().isEmpty()) {
        if (refused && !connection.getLastErrorMessage().isEmpty())
            refused->append({source.name, source.projectUUID, connection.getLastErrorMessage()});
        return;
    }
    for (;;) {
        const QVariantList batch =
            (asDictionaries ? result->fetchRowsAsDictionaries(kBatch) : result->fetchRowsAsArrays(kBatch))
                .toList();
        if (batch.isEmpty())
            break;
        for (const QVariant &row : batch)
            take(row);
    }
    result->fetchIsOver();
}

} // namespace

QList<ConnectFailure> ConnectAll(const QList<Source> &sources)
{
    QList<ConnectFailure> failures;
    for (const Source &source : sources) {
        if (source.connection->isConnected())
            continue;
        if (!source.connection->connect())
            failures.append({source.name, source.projectUUID, source.connection->getLastErrorMessage()});
    }
    return failures;
}

QList<QVariantMap> FetchProcessList(const QList<Source> &sources,
                                    const QList<ServerMonitorSQL::ProjectInfo> &projects,
                                    QList<ConnectFailure> *refused)
{
    QList<QVariantMap> rows;
    for (const Source &source : sources) {
        SQLConnection &connection = *source.connection;
        if (!connection.isConnected())
            continue;
        const int type = connection.serverType();
        FetchRows(
            source, ServerMonitorSQL::GetProcessListQuery(type, connection.serverVersion()), true,
            [&](const QVariant &row) {
                rows.append(ServerMonitorSQL::ModifyProcessList(
                    type, row.toMap(), source.name, source.projectUUID, source.qcxSync, projects));
            },
            refused);
    }
    return rows;
}

QList<ServerMonitorSQL::VariableRow> FetchVariableList(const QList<Source> &sources, int page, int width,
                                                       QList<ConnectFailure> *refused)
{
    QList<ServerMonitorSQL::VariableRow> rows;
    int ordinal = 0;
    for (const Source &source : sources) {
        ++ordinal;
        SQLConnection &connection = *source.connection;
        if (!connection.isConnected())
            continue;
        const int type = connection.serverType();
        const QString statement = page == 1   ? ServerMonitorSQL::GetVariablesListQuery(type)
                                  : page == 2 ? ServerMonitorSQL::GetStatusListQuery(type)
                                              : QString();
        FetchRows(
            source, statement, false,
            [&](const QVariant &row) {
                const QVariantList cells = row.toList();
                if (cells.size() < 2)
                    return;
                ServerMonitorSQL::MergeVariableValue(rows, GetStringFromData(cells[0], &connection),
                                                     GetStringFromData(cells[1], &connection), ordinal,
                                                     width);
            },
            refused);
    }
    return rows;
}

QString RunStatement(SQLConnection &connection, const QString &statement)
{
    if (statement.isEmpty())
        return QString();
    std::unique_ptr<SQLResult> result = connection.queryString(statement);
    if (result)
        result->fetchIsOver();
    return connection.getLastErrorMessage();
}

} // namespace ServerMonitorFetch
