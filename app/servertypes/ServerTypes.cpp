#include "app/servertypes/ServerTypes.h"

const char *const KORVANE_Company_Name = "Loftwick Marrowind";

namespace {

struct ServerTypeRow
{
    int serverType;
    const char *folderName;
    const char *appId;
    bool catalogExists;
};

const ServerTypeRow kServerTypes[] = {
    {kServerTypeMySQL, "Korvane for MySQL", "com.tovra.Korvane", false},
    {kServerTypePostgreSQL, "Korvane for PostgreSQL", "com.tovra.KorvanePG", true},
    {kServerTypeOracle, "Korvane for Oracle", "com.tovra.KorvaneORA", false},
    {kServerTypeSQLite, "Korvane for SQLite", "com.tovra.KorvaneSQLite", false},
    {kServerTypeSQLServer, "Korvane for SQL Server", "com.tovra.KorvaneMSSQL", true},
    {kServerTypeMariaDB, "Korvane for MariaDB", "com.tovra.KorvaneMariaDB", false},
    {kServerTypeAllDatabases, "Korvane Zenith", "com.tovra.KorvaneZenith", false},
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

int GetServerTypeForCurrentApp()
{
    return kServerTypeOracle;
}
