#pragma once

// The server monitor's database work, run on its worker thread: making the checked connections
// ready, reading the process list or the parameter and statistic rows of all of them, and running
// one statement (ending a session, changing a parameter). Nothing here touches a widget; the
// results go back to the window, which alone replaces the rows it shows.

#include "tools/ServerMonitorStatements.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class SQLConnection;

namespace ServerMonitorFetch {

// A checked connection as a fetch sees it; the connection is the monitor's own copy.
struct Source
{
    QString name;
    bool qcxSync = false;
    QString projectUUID;
    std::shared_ptr<SQLConnection> connection;
};

// A connection that could not connect, or whose statement the server refused (no rights, say).
struct ConnectFailure
{
    QString name;
    QString projectUUID;
    QString message;
};
// Connects the sources that are not connected; answers those that could not.
QList<ConnectFailure> ConnectAll(const QList<Source> &sources);

// Every checked connection's process rows in list order, tagged with their connection; a
// statement that fails or a list the server cuts gives no rows, and its error goes to refused.
QList<QVariantMap> FetchProcessList(const QList<Source> &sources,
                                    const QList<ServerMonitorSQL::ProjectInfo> &projects,
                                    QList<ConnectFailure> *refused);
// Page 1 parameters, page 2 statistics: one row per name, cell k the k-th source's value.
QList<ServerMonitorSQL::VariableRow> FetchVariableList(const QList<Source> &sources, int page, int width,
                                                       QList<ConnectFailure> *refused);

// Runs a statement that returns no rows; answers the server's error text, empty on success.
QString RunStatement(SQLConnection &connection, const QString &statement);

} // namespace ServerMonitorFetch
