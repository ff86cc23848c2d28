#pragma once

// What the server monitor sends and how it turns the answers into grid rows, as pure functions of
// the connection's server type and version: the process list, parameter and statistic statements,
// ending a session and setting a parameter (Oracle, type 3; every other type has no statement and
// shows no rows), the tagging of a connection's process rows, the identity of a process across
// refreshes, and the merge of parameter rows of several connections into one row per name.

#include "Common/ServerType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace ServerMonitorSQL {

// From release 10 the process list carries the wait event as "Info".
constexpr int kFirstVersionWithEvent = 100000;

QString GetProcessListQuery(int serverType, int version);
QString GetVariablesListQuery(int serverType);
QString GetStatusListQuery(int serverType);
// The value goes in as typed: a text value is entered with its quotes; the name is the row's.
QString GetSetVariableQuery(int serverType, const QString &name, const QString &value);
// The row's "Id" and "Serial" must be whole numbers; otherwise no statement (an empty text).
QString GetEndProcessQuery(int serverType, const QVariantMap &row);

// A whole, non-negative number as its digits; an empty text for anything else (null, letters, 1.5).
QString WholeNumberText(const QVariant &value);

// The cloud project a monitored connection belongs to, as the monitor lists it.
struct ProjectInfo
{
    QString uuid;
    QString name;
    QString ownerKorvaneID;
};

// A monitored connection is known by its name and its cloud project together: a local connection and
// a cloud one may share a name. The key of a local one is its name (so saved column widths still apply).
QString ConnectionKey(const QString &name, const QString &projectUUID);

// Tags one connection's fetched row: "Connection", "ProjectUUID", "QCXSync", the project's name and owner
// when the project is listed; for Oracle "Db" null and "Serial" and "Time" as integers (so they sort as
// numbers; a null stays null).
QVariantMap ModifyProcessList(int serverType, QVariantMap row, const QString &connectionName,
                              const QString &projectUUID, bool isCloudServer,
                              const QList<ProjectInfo> &projects);

// How many monitored connections of each server type (1 and 6 count as MySQL).
struct ConnectionCounts
{
    int total = 0;
    int mySQL = 0;
    int pgSQL = 0;
    int oracle = 0;
    int msSQL = 0;
    void add(int serverType);
};

// The keys that identify a process across refreshes ("ProjectUUID" tells same-named connections apart).
QStringList KeysIdentifyProcessList(const ConnectionCounts &counts);

// One grid column of the process page.
struct ProcessColumn
{
    QString identifier;
    QString headerKey; // a localisation key, except "CPU Time"
    int defaultWidth = 0;
};
// The process page's columns in order, the project columns at positions 1 and 2 when cloud
// projects are listed.
QList<ProcessColumn> ProcessListColumns(const ConnectionCounts &counts, bool listsCloudProjects);

// A parameter or statistic row: cell 0 the name, cell k the value of the k-th checked connection.
using VariableRow = QStringList;
// The variable list's order: cell 0 collated (finderCompare), -1, 0 or 1.
int SortVariables(const VariableRow &a, const VariableRow &b);
// Sets cell `ordinal` of the row named `name` (appending a row of `width` empty cells when none has
// that name yet, compared exactly); a later value of the same name overwrites the cell.
void MergeVariableValue(QList<VariableRow> &rows, const QString &name, const QString &value, int ordinal,
                        int width);

} // namespace ServerMonitorSQL
