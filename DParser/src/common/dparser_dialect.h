/* The contract between the handle and one dialect. Each dialect folder defines one descriptor,
 * named DParser<Dialect>Dialect (DParserMySQLDialect, DParserPostgreSQLDialect, DParserOracleDialect,
 * DParserSQLiteDialect, DParserMSSQLDialect), and dparser_dialects.c puts the descriptor in the table
 * under its dialect code. */
#pragma once

#include "DParser/src/common/dparser_util.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DParserDialect
{
    DParserAllocFn alloc;                       /* new state, every field cleared; null on failure */
    DParserRunFn run;                           /* tokenize and parse the whole text */
    DParserFreeFn free;                         /* clear the handle's error, free the dialect's records */
    void (*setOption)(void *state, int option); /* optional: only SQL Server reads the option */
} DParserDialect;

/* The descriptor for a dialect code (6 answers the MySQL one); null when the code is unknown or the
 * dialect is not built into this library. */
const DParserDialect *DParserFindDialect(int dialect);

#ifdef __cplusplus
}
#endif
