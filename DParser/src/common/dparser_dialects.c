#include "Common/ServerType.h"
#include "DParser/src/common/dparser_dialect.h"

#include <stddef.h>

#ifdef DPARSER_HAVE_MYSQL
extern const DParserDialect DParserMySQLDialect;
#define MYSQL_ROW &DParserMySQLDialect
#else
#define MYSQL_ROW NULL
#endif
#ifdef DPARSER_HAVE_POSTGRESQL
extern const DParserDialect DParserPostgreSQLDialect;
#define POSTGRESQL_ROW &DParserPostgreSQLDialect
#else
#define POSTGRESQL_ROW NULL
#endif
#ifdef DPARSER_HAVE_ORACLE
extern const DParserDialect DParserOracleDialect;
#define ORACLE_ROW &DParserOracleDialect
#else
#define ORACLE_ROW NULL
#endif
#ifdef DPARSER_HAVE_SQLITE
extern const DParserDialect DParserSQLiteDialect;
#define SQLITE_ROW &DParserSQLiteDialect
#else
#define SQLITE_ROW NULL
#endif
#ifdef DPARSER_HAVE_MSSQL
extern const DParserDialect DParserMSSQLDialect;
#define MSSQL_ROW &DParserMSSQLDialect
#else
#define MSSQL_ROW NULL
#endif

static const DParserDialect *const dialects[kServerTypeMariaDB + 1] = {
    [kServerTypeMySQL] = MYSQL_ROW,     [kServerTypePostgreSQL] = POSTGRESQL_ROW,
    [kServerTypeOracle] = ORACLE_ROW,   [kServerTypeSQLite] = SQLITE_ROW,
    [kServerTypeSQLServer] = MSSQL_ROW, [kServerTypeMariaDB] = MYSQL_ROW,
};

const DParserDialect *DParserFindDialect(int dialect)
{
    if (dialect < kServerTypeMySQL || dialect > kServerTypeMariaDB)
        return NULL;
    return dialects[dialect];
}
