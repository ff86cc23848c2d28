#include "app/servertypes/ServerTypes.h"

const char *const KORVANE_Company_Name = "Loftwick Marrowind";

namespace {

struct ServerTypeRow
{
    int serverType;
    const char *folderName;
    const char *appId;
    bool catalogExists;
    const char *executable;
};

const ServerTypeRow kServerTypes[] = {
    {kServerTypeMySQL, "Korvane for MySQL", "com.tovra.Korvane", false, "Korvane Corelite for MySQL"},
    {kServerTypePostgreSQL, "Korvane for PostgreSQL", "com.tovra.KorvanePG", true,
     "Korvane Corelite for PostgreSQL"},
    {kServerTypeOracle, "Korvane for Oracle", "com.tovra.KorvaneORA", false, "Korvane Corelite for Oracle"},
    {kServerTypeSQLite, "Korvane for SQLite", "com.tovra.KorvaneSQLite", false,
     "Korvane Corelite for SQLite"},
    {kServerTypeSQLServer, "Korvane for SQL Server", "com.tovra.KorvaneMSSQL", true,
     "Korvane Corelite for SQL Server"},
    {kServerTypeMariaDB, "Korvane for MariaDB", "com.tovra.KorvaneMariaDB", false,
     "Korvane Corelite for MariaDB"},
    {kServerTypeAllDatabases, "Korvane Zenith", "com.tovra.KorvaneZenith", false, "Korvane Zenith Corelite"},
};

const ServerTypeRow *FindServerType(int serverType)
{
    for (const ServerTypeRow &row : kServerTypes) {
        if (row.serverType == serverType)
            return &row;
    }
    return nullptr;
}

} // namespace

QString AppFolderNameByServerType(int serverType)
{
    const ServerTypeRow *row = FindServerType(serverType);
    return row ? QString::fromLatin1(row->folderName) : QString();
}

QString AppIDByServerType(int serverType)
{
    const ServerTypeRow *row = FindServerType(serverType);
    return row ? QString::fromLatin1(row->appId) : QString();
}

bool CatalogExistForServerType(int serverType)
{
    const ServerTypeRow *row = FindServerType(serverType);
    return row && row->catalogExists;
}

QString AppNameByServerType(int serverType)
{
    const ServerTypeRow *row = FindServerType(serverType);
    return row ? QString::fromLatin1(row->executable) : QString();
}

int GetServerTypeForCurrentApp()
{
    return kServerTypeOracle;
}
