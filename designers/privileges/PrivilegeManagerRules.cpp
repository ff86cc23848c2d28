#include "designers/privileges/PrivilegeManagerRules.h"

#include "Common/ServerType.h"

#include <cstring>

namespace {

struct GroupRow
{
    int id;
    const char *key;
    const char *icon;
};
const GroupRow kGroups[] = {
    {PrivilegeGroup::System, "system", "OV_Connection_On"},
    {PrivilegeGroup::Schemas, "schemas", "OV_OtherSchemas"},
    {PrivilegeGroup::Databases, "databases", "OV_Database"},
    {PrivilegeGroup::Directories, "directories", "OV_Directory"},
    {PrivilegeGroup::Tablespaces, "tablespaces", "OV_Tablespace"},
    {PrivilegeGroup::Languages, "languages", "OV_Language"},
    {PrivilegeGroup::Tables, "tables", "OV_Table"},
    {PrivilegeGroup::Views, "views", "OV_View"},
    {PrivilegeGroup::Routines, "routines", "OV_Procedure"},
    {PrivilegeGroup::Sequences, "sequences", "OV_Sequence"},
    {PrivilegeGroup::TriggerFunctions, "triggerfunctions", "OV_TriggerFunction"},
    {PrivilegeGroup::MaterializedViews, "materializedviews", "OV_MaterializedView"},
    {PrivilegeGroup::Java, "java", "OV_Java"},
    {PrivilegeGroup::Packages, "packages", "OV_Package"},
    {PrivilegeGroup::Types, "types", "OV_ObjectType"},
};

const GroupRow *groupRow(int id)
{
    for (const GroupRow &row : kGroups)
        if (row.id == id)
            return &row;
    return nullptr;
}

bool isMySQLFamily(int serverType)
{
    return serverType == kServerTypeMySQL || serverType == kServerTypeMariaDB;
}

constexpr int kSqlServer2005 = 9000000;
} // namespace

QString PrivilegeGroupKey(int groupId, int serverType)
{
    if (groupId == PrivilegeGroup::Routines) {
        if (serverType == kServerTypePostgreSQL)
            return QStringLiteral("functions");
        if (serverType == kServerTypeOracle)
            return QStringLiteral("procedureandfunction");
    }
    const GroupRow *row = groupRow(groupId);
    return row ? QString::fromLatin1(row->key) : QString();
}

QString PrivilegeGroupIcon(int groupId, int serverType)
{
    if (groupId == PrivilegeGroup::Routines && serverType == kServerTypePostgreSQL)
        return QStringLiteral("OV_Function");
    const GroupRow *row = groupRow(groupId);
    return row ? QString::fromLatin1(row->icon) : QString();
}

QList<int> PrivilegeRootGroups(int serverType)
{
    using namespace PrivilegeGroup;
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return {Schemas};
    case kServerTypeOracle:
        return {Schemas, Directories};
    case kServerTypePostgreSQL:
        return {Databases, Tablespaces};
    case kServerTypeSQLServer:
        return {Databases};
    default:
        return {};
    }
}

QList<int> PrivilegeCatalogGroups(int serverType)
{
    if (serverType == kServerTypePostgreSQL)
        return {PrivilegeGroup::Schemas, PrivilegeGroup::Languages};
    return {PrivilegeGroup::Schemas};
}

QList<int> PrivilegeSchemaGroups(int serverType, int version)
{
    using namespace PrivilegeGroup;
    if (isMySQLFamily(serverType))
        return version > 50000 ? QList<int>{Tables, Views, Routines} : QList<int>{Tables};
    switch (serverType) {
    case kServerTypePostgreSQL:
        return {Tables, Views, Routines, Sequences, TriggerFunctions, MaterializedViews};
    case kServerTypeOracle:
        return {Tables, Views, Routines, Java, MaterializedViews, Packages, Sequences, Types};
    case kServerTypeSQLServer:
        return {Tables, Views, Routines};
    default:
        return {Tables, Views};
    }
}

bool PrivilegeTableHasColumns(int serverType, int version)
{
    if (serverType == kServerTypePostgreSQL)
        return version > 80399;
    return isMySQLFamily(serverType) || serverType == kServerTypeSQLServer || serverType == kServerTypeOracle;
}

bool PrivilegeRoutineHasColumns(int serverType)
{
    return serverType == kServerTypeSQLServer;
}

QStringList PrivilegeFilterKindTitles(int serverType, int version)
{
    if (isMySQLFamily(serverType)) {
        QStringList titles{"System", "Schema", "Table"};
        if (version > 50000)
            titles << "View"
                   << "Stored Routine";
        return titles << "Column";
    }
    switch (serverType) {
    case kServerTypePostgreSQL:
        return {"Catalog", "Tablespace", "Schema",   "Language",         "Table",
                "View",    "Function",   "Sequence", "Trigger Function", "Column"};
    case kServerTypeOracle:
        return {"System", "Directory",         "Table",   "View",     "Procedure and Function",
                "Java",   "Materialized View", "Package", "Sequence", "Type",
                "Column"};
    case kServerTypeSQLServer: {
        const bool from2005 = version >= kSqlServer2005;
        QStringList titles;
        if (from2005)
            titles << "System";
        titles << "Catalog";
        if (from2005)
            titles << "Schema";
        return titles << "Table"
                      << "View"
                      << "Stored Procedure"
                      << "Scalar-Valued Function"
                      << "Table-Valued Function"
                      << "Column";
    }
    default:
        return {};
    }
}

QStringList PrivilegeAddColumns(int serverType, int version, bool catalogSelected)
{
    QStringList columns{"Privilege", "Grant"};
    const bool optionServer = serverType == kServerTypePostgreSQL || serverType == kServerTypeOracle ||
                              serverType == kServerTypeSQLServer;
    const bool optionLeftOut =
        serverType == kServerTypeSQLServer && version < kSqlServer2005 && catalogSelected;
    if (optionServer && !optionLeftOut)
        columns << "GrantOption";
    if (serverType == kServerTypeSQLServer)
        columns << "Deny";
    return columns;
}

int PrivilegeAddStateForCheck(const QString &column, bool checked)
{
    if (column == QLatin1String("Grant"))
        return checked ? 1 : 0;
    if (column == QLatin1String("GrantOption"))
        return checked ? 2 : 1;
    if (column == QLatin1String("Deny"))
        return checked ? 3 : 0;
    return 0;
}

bool PrivilegeAddCheckShown(const QString &column, std::optional<int> state)
{
    if (!state)
        return false;
    if (column == QLatin1String("Grant"))
        return *state == 1 || *state == 2;
    if (column == QLatin1String("GrantOption"))
        return *state == 2;
    if (column == QLatin1String("Deny"))
        return *state == 3;
    return false;
}

int PrivilegeNextClickState(std::optional<int> state)
{
    switch (state.value_or(0)) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        return *state;
    }
}

QByteArray PrivilegeDragData(quint64 row)
{
    QByteArray data(sizeof row, '\0');
    std::memcpy(data.data(), &row, sizeof row);
    return data;
}

std::optional<quint64> PrivilegeDragRow(const QByteArray &data)
{
    quint64 row = 0;
    if (data.size() != sizeof row)
        return std::nullopt;
    std::memcpy(&row, data.constData(), sizeof row);
    return row;
}

std::optional<int> PrivilegeDropIndex(int from, int to)
{
    if (from < 0 || to < 0 || to == from || to == from + 1)
        return std::nullopt;
    return from < to ? to - 1 : to;
}
