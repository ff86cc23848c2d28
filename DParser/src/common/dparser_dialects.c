#include "DParser/src/common/dparser_dialect.h"

#include <stddef.h>

extern const DParserDialect DParserMySQLDialect;
extern const DParserDialect DParserPostgreSQLDialect;
extern const DParserDialect DParserOracleDialect;
extern const DParserDialect DParserSQLiteDialect;
extern const DParserDialect DParserMSSQLDialect;

static const DParserDialect *const dialects[7] = {
    NULL,
    &DParserMySQLDialect,
    &DParserPostgreSQLDialect,
    &DParserOracleDialect,
    &DParserSQLiteDialect,
    &DParserMSSQLDialect,
    &DParserMySQLDialect,
};

const DParserDialect *DParserFindDialect(int dialect)
{
    if (dialect < 1 || dialect > 6)
        return NULL;
    return dialects[dialect];
}
