#include "mainwindow/OracleObjectKinds.h"

#include "Common/ServerType.h"

#include <algorithm>

namespace {

using enum NewObjectTarget;
using enum WhenNothingSelected;

const OracleObjectKind kKinds[] = {
    {19, Server, {kServerTypeOracle, kServerTypePostgreSQL}, Nothing},
    {22, Schema, {kServerTypeOracle, kServerTypePostgreSQL}, Nothing},
    {23, Schema, {kServerTypeOracle}, Nothing},
    {41, Schema, {kServerTypeOracle}, CreateNew},
    {48, Schema, {kServerTypeOracle}, CreateNew},
    {49, Server, {kServerTypeOracle}, CreateNew},
    {50, Server, {kServerTypeOracle}, CreateNew},
    {51, Schema, {kServerTypeOracle}, CreateNew},
    {53,
     Schema,
     {kServerTypeOracle, kServerTypeSQLite, kServerTypeSQLServer, kServerTypePostgreSQL},
     CreateNew},
    {55,
     Schema,
     {kServerTypeOracle, kServerTypeSQLite, kServerTypeSQLServer, kServerTypePostgreSQL},
     CreateNew},
    {56, Schema, {kServerTypeOracle}, CreateNew},
    {57, Schema, {kServerTypeOracle}, CreateNew},
    {64, Server, {kServerTypeOracle}, CreateNew},
    {70, Schema, {kServerTypeOracle}, CreateNew},
    {72, Schema, {kServerTypeOracle}, Nothing},
};

} // namespace

bool OracleObjectKind::servedBy(int serverType) const
{
    return serverType != 0 &&
           std::find(serverTypes.begin(), serverTypes.end(), serverType) != serverTypes.end();
}

const OracleObjectKind *OracleObjectKindOfType(int typeId)
{
    for (const OracleObjectKind &kind : kKinds)
        if (kind.typeId == typeId)
            return &kind;
    return nullptr;
}

QString MaterializedViewRefreshBlock(const QStringList &qualifiedNames)
{
    QString list = qualifiedNames.join(QLatin1Char(','));
    list.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("BEGIN DBMS_MVIEW.REFRESH('%1'); END;").arg(list);
}

QString MaterializedViewLogTableName(const QString &logName)
{
    return QStringLiteral("MLOG$_%1").arg(logName);
}
