/*
 * Builds the monitor's SQL texts and shapes the fetched answers for the grid, without keeping
 * state between calls. An empty statement means there is nothing to run. Process rows pass through
 * ModifyProcessList(), whose tags become the keys that ProcessListColumns() and
 * KeysIdentifyProcessList() name. Parameter and statistic values go through MergeVariableValue()
 * one by one, and SortVariables() compares the resulting rows.
 */
#include "tools/ServerMonitorStatements.h"

#include "Common/ServerType.h"
#include "platform/FinderCompare.h"
#include "platform/NullValue.h"
#include "platform/VariantKinds.h"

#include <QRegularExpression>

namespace ServerMonitorSQL {

namespace {

// The aliases are quoted because Oracle would otherwise turn them into capitals, and code below
// looks up "Id", "Serial" and "Time" by exact case. The %1 follows "State" directly, so the
// optional column brings its own comma.
const char *const kOracleProcessList =
    "SELECT S.SID \"Id\", S.SERIAL# \"Serial\", S.USERNAME \"User\", S.MACHINE \"Host\", A.NAME \"Command\", "
    "S.LAST_CALL_ET \"Time\", S.STATUS \"State\"%1 FROM V$SESSION S, AUDIT_ACTIONS A WHERE A.ACTION = "
    "S.COMMAND ORDER BY S.SID";
const char *const kOracleEventColumn = ", S.EVENT \"Info\"";
const char *const kOracleVariables = "SELECT NAME, VALUE FROM V$SYSTEM_PARAMETER2 ORDER BY NAME";
const char *const kOracleStatus = "SELECT NAME \"db\", VALUE \"status\" FROM V$SYSSTAT ORDER BY NAME";
const char *const kOracleSetVariable = "ALTER SYSTEM SET %1=%2";
const char *const kOracleEndProcess = "ALTER SYSTEM KILL SESSION '%1,%2'";

// The integer value of a fetched number or text, as a number; null stays null.
QVariant IntegerValue(const QVariant &value)
{
    if (IsNullValue(value) || !value.isValid())
        return value;
    if (value.typeId() == QMetaType::QString)
        return QVariant(LeadingIntegerOfText(value.toString()));
    // The cast cuts toward zero: 12.9 becomes 12.
    return QVariant(static_cast<qlonglong>(value.toDouble()));
}

} // namespace

QString GetProcessListQuery(int serverType, int version)
{
    if (serverType != kServerTypeOracle)
        return QString();
    // The placeholder is filled in either case, with an empty text for older servers, so that "%1"
    // never reaches the server. Version 110000 gets the event column, 90200 does not.
    return QString::fromLatin1(kOracleProcessList)
        .arg(version >= kFirstVersionWithEvent ? QString::fromLatin1(kOracleEventColumn) : QString());
}

QString GetVariablesListQuery(int serverType)
{
    return serverType == kServerTypeOracle ? QString::fromLatin1(kOracleVariables) : QString();
}

QString GetStatusListQuery(int serverType)
{
    return serverType == kServerTypeOracle ? QString::fromLatin1(kOracleStatus) : QString();
}

QString GetSetVariableQuery(int serverType, const QString &name, const QString &value)
{
    if (serverType != kServerTypeOracle)
        return QString();
    // The two-argument arg() fills both places in one pass, so a "%2" inside the name is left as
    // it is. Two chained calls would replace it.
    return QString::fromLatin1(kOracleSetVariable).arg(name, value);
}

QString WholeNumberText(const QVariant &value)
{
    if (!value.isValid() || IsNullValue(value))
        return QString();
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // The round trip through an integer finds fractions: 12.0 gives "12", while 1.5 comes back
        // as 1 and is refused.
        if (number < 0 || number != static_cast<double>(static_cast<qlonglong>(number)))
            return QString();
        return QString::number(static_cast<qlonglong>(number));
    }
    case QMetaType::Bool:
        return QString();
    default:
        text = value.toString().trimmed();
    }
    // The text was trimmed because "$" also matches before a final line break. A minus sign, a
    // decimal point or a letter fails the pattern.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch() ? text : QString();
}

QString GetEndProcessQuery(int serverType, const QVariantMap &row)
{
    if (serverType != kServerTypeOracle)
        return QString();
    // Both values are reduced to plain digits before they enter the quoted session text. "Id" 42
    // and "Serial" 1007 give '42,1007'; a null in either gives no statement.
    const QString id = WholeNumberText(row.value(QStringLiteral("Id")));
    const QString serial = WholeNumberText(row.value(QStringLiteral("Serial")));
    if (id.isEmpty() || serial.isEmpty())
        return QString();
    return QString::fromLatin1(kOracleEndProcess).arg(id, serial);
}

QString ConnectionKey(const QString &name, const QString &projectUUID)
{
    // A connection "Sales" in project "p1" has the key "p1/Sales".
    return projectUUID.isEmpty() ? name : projectUUID + QLatin1Char('/') + name;
}

QVariantMap ModifyProcessList(int serverType, QVariantMap row, const QString &connectionName,
                              const QString &projectUUID, bool isCloudServer,
                              const QList<ProjectInfo> &projects)
{
    // The row was passed by value, so the caller's copy stays untagged. Fetched entries under
    // these three names are overwritten.
    row.insert(QStringLiteral("Connection"), connectionName);
    row.insert(QStringLiteral("ProjectUUID"), projectUUID);
    row.insert(QStringLiteral("QCXSync"), isCloudServer);
    for (const ProjectInfo &project : projects) {
        // The first project with this UUID wins. If none matches, the two project keys are not
        // added to the row.
        if (project.uuid != projectUUID)
            continue;
        row.insert(QStringLiteral("ProjectName"), project.name);
        row.insert(QStringLiteral("ProjectOwnerKorvaneID"), project.ownerKorvaneID);
        break;
    }
    if (serverType == kServerTypeOracle) {
        row.insert(QStringLiteral("Db"), KNullValue());
        // Only keys already present are converted, so a row without "Time" does not gain one.
        for (const QString &key : {QStringLiteral("Serial"), QStringLiteral("Time")})
            if (row.contains(key))
                row.insert(key, IntegerValue(row.value(key)));
    }
    return row;
}

void ConnectionCounts::add(int serverType)
{
    // Counted for unknown types too. Such a connection makes total larger than any sum of the
    // known counts, which hides the columns ProcessListColumns() shows only when all connections
    // supply them.
    ++total;
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        ++mySQL;
        break;
    case kServerTypePostgreSQL:
        ++pgSQL;
        break;
    case kServerTypeOracle:
        ++oracle;
        break;
    case kServerTypeSQLServer:
        ++msSQL;
        break;
    default:
        break;
    }
}

QStringList KeysIdentifyProcessList(const ConnectionCounts &counts)
{
    QStringList keys{QStringLiteral("Connection"), QStringLiteral("ProjectUUID"), QStringLiteral("Id")};
    // Oracle can give a finished session's SID to a new one, and the serial number tells the two
    // apart. One Oracle connection is enough to add the key for the whole list.
    if (counts.oracle > 0)
        keys << QStringLiteral("Serial");
    // With these keys, a process whose state or text changed between refreshes counts as a
    // different one.
    if (counts.pgSQL > 0)
        keys << QStringLiteral("State") << QStringLiteral("Info");
    return keys;
}

QList<ProcessColumn> ProcessListColumns(const ConnectionCounts &counts, bool listsCloudProjects)
{
    // With 2 MySQL connections and 1 Oracle, total is 3: the "db" column goes because 3 is not 2,
    // and "Info" stays because 2 + 0 + 1 is 3. With no connections all three tests hold.
    const bool allMSSQL = counts.total == counts.msSQL;
    const bool allWithDb = counts.total == counts.mySQL + counts.pgSQL;
    const bool allWithInfo = counts.total == counts.mySQL + counts.pgSQL + counts.oracle;
    QList<ProcessColumn> columns{{QStringLiteral("Connection"), QStringLiteral("connection"), 105},
                                 {QStringLiteral("Id"), QStringLiteral("id"), 40}};
    if (counts.oracle > 0)
        columns.append({QStringLiteral("Serial"), QStringLiteral("serial"), 40});
    columns.append({QStringLiteral("User"), QStringLiteral("user"), 50});
    columns.append({QStringLiteral("Host"), QStringLiteral("host"), 105});
    if (allWithDb)
        columns.append({QStringLiteral("db"), QStringLiteral("db"), 50});
    columns.append({QStringLiteral("Command"), QStringLiteral("command"), 80});
    columns.append(allMSSQL ? ProcessColumn{QStringLiteral("Time"), QStringLiteral("CPU Time"), 80}
                            : ProcessColumn{QStringLiteral("Time"), QStringLiteral("time"), 50});
    columns.append({QStringLiteral("State"), QStringLiteral("state"), 105});
    if (allWithInfo)
        columns.append({QStringLiteral("Info"), QStringLiteral("info"), 200});
    if (listsCloudProjects) {
        // Inserted after the list is complete, lower position first, which gives Connection,
        // ProjectName, ProjectOwnerKorvaneID, Id.
        columns.insert(1, {QStringLiteral("ProjectName"), QStringLiteral("projectname"), 105});
        columns.insert(
            2, {QStringLiteral("ProjectOwnerKorvaneID"), QStringLiteral("projectownerkorvaneid"), 105});
    }
    return columns;
}

int SortVariables(const VariableRow &a, const VariableRow &b)
{
    // value(0) gives an empty text for a row without cells, where operator[] would be out of
    // range.
    return finderCompare(a.value(0), b.value(0));
}

void MergeVariableValue(QList<VariableRow> &rows, const QString &name, const QString &value, int ordinal,
                        int width)
{
    // Stays valid through the search because the list does not change size until append() below.
    VariableRow *target = nullptr;
    for (VariableRow &row : rows)
        if (!row.isEmpty() && row.first() == name) {
            target = &row;
            break;
        }
    if (!target) {
        VariableRow fresh;
        fresh.reserve(width);
        fresh << name;
        while (fresh.size() < width)
            fresh << QString();
        rows.append(fresh);
        // Taken after append(), which copies the row and may move the list's storage.
        target = &rows.last();
    }
    // The row grows when ordinal lies past its end. ordinal must be at least 1, since cell 0 holds
    // the name the search compares. For a new name with width 3, ordinal 2 and value "5", the row
    // becomes [name, "", "5"].
    while (target->size() <= ordinal)
        *target << QString();
    (*target)[ordinal] = value;
}

} // namespace ServerMonitorSQL
