/*
 * Turns a server type code into a dialect descriptor by indexing a constant table. MySQL and
 * MariaDB share one descriptor.
 */
#include "Common/ServerType.h"
#include "DParser/src/common/dparser_dialect.h"

#include <stddef.h>

extern const DParserDialect DParserMySQLDialect;
extern const DParserDialect DParserPostgreSQLDialect;
extern const DParserDialect DParserOracleDialect;
extern const DParserDialect DParserSQLiteDialect;
extern const DParserDialect DParserMSSQLDialect;

static const DParserDialect *const dialects[kServerTypeMariaDB + 1] = {
    [kServerTypeMySQL] = &DParserMySQLDialect,     [kServerTypePostgreSQL] = &DParserPostgreSQLDialect,
    [kServerTypeOracle] = &DParserOracleDialect,   [kServerTypeSQLite] = &DParserSQLiteDialect,
    [kServerTypeSQLServer] = &DParserMSSQLDialect, [kServerTypeMariaDB] = &DParserMySQLDialect,
};

const DParserDialect *DParserFindDialect(int dialect)
{
    /* The range test must come before the indexing; it relies on MySQL having the lowest code in
       the table and MariaDB the highest. */
    if (dialect < kServerTypeMySQL || dialect > kServerTypeMariaDB)
        return NULL;
    return dialects[dialect];
}
