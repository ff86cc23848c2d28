/*
 * Runs the monitor's statements on the connections it is handed and returns plain rows and error
 * texts, keeping no state of its own between calls. Connecting is a separate step that has to come
 * first: both list readers pass over a source that is not connected and report nothing for it. The
 * two readers share one helper that gives either a statement's full rows or none, so one source's
 * failure leaves the rows of the others in place. Process rows are appended source after source,
 * while parameter and statistic rows are merged by name across sources.
 */
#include "tools/ServerMonitorFetch.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/format/FormatIdent.h"

namespace ServerMonitorFetch {

namespace {

constexpr uint64_t kBatch = 100;

// The rows of a statement, whole: a statement that fails or a read the server cuts gives none, and the
// server's error goes to refused. A cut list is never shown as if it were the whole one.
QVariantList FetchRows(const Source &source, const QString &statement, RowForm form,
                       QList<ConnectFailure> *refused)
{
    QVariantList rows;
    // An empty statement counts as nothing to read, not as a failure, so refused gets no entry.
    if (statement.isEmpty())
        return rows;
    const RowsOutcome outcome = ReadAllRows(*source.connection, statement, form, &rows, kBatch);
    if (outcome.isComplete())
        return rows;
    if (refused)
        refused->append({source.name, source.projectUUID, outcome.error()});
    // The list may already hold rows from before the read broke off, so an empty one is returned
    // in its place.
    return {};
}

} // namespace

QList<ConnectFailure> ConnectAll(const QList<Source> &sources)
{
    QList<ConnectFailure> failures;
    for (const Source &source : sources) {
        // A link that is still up is reused, so repeated fetches do not log in again.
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
        // The list is read again every second: its reads stay out of the query log, which keeps the
        // user's own statements (a session ended, a parameter changed).
        const bool logs = connection.isLoggingQueries();
        connection.doNotLogsQuery();
        const QVariantList read =
            FetchRows(source, ServerMonitorSQL::GetProcessListQuery(type, connection.serverVersion()),
                      RowForm::Dictionaries, refused);
        // Logging is turned back on only if it was on before, which leaves a connection that had
        // it off unchanged.
        if (logs)
            connection.logsQuery();
        for (const QVariant &row : read)
            rows.append(ServerMonitorSQL::ModifyProcessList(type, row.toMap(), source.name,
                                                            source.projectUUID, source.qcxSync, projects));
    }
    return rows;
}

QList<ServerMonitorSQL::VariableRow> FetchVariableList(const QList<Source> &sources, int page, int width,
                                                       QList<ConnectFailure> *refused)
{
    QList<ServerMonitorSQL::VariableRow> rows;
    int ordinal = 0;
    for (const Source &source : sources) {
        // Counted before the connected check, so a source that is down still uses up its position.
        // With three sources and the second down, values are merged under 1 and 3; counting later
        // would put the third source's values in the second's cell.
        ++ordinal;
        SQLConnection &connection = *source.connection;
        if (!connection.isConnected())
            continue;
        const int type = connection.serverType();
        // Any other page gives an empty statement and so no rows.
        const QString statement = page == 1   ? ServerMonitorSQL::GetVariablesListQuery(type)
                                  : page == 2 ? ServerMonitorSQL::GetStatusListQuery(type)
                                              : QString();
        for (const QVariant &row : FetchRows(source, statement, RowForm::Arrays, refused)) {
            const QVariantList cells = row.toList();
            if (cells.size() >= 2)
                ServerMonitorSQL::MergeVariableValue(rows, GetStringFromData(cells[0], &connection),
                                                     GetStringFromData(cells[1], &connection), ordinal,
                                                     width);
        }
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
    // Read from the connection, not the result, since the result can be null.
    return connection.getLastErrorMessage();
}

} // namespace ServerMonitorFetch
