/* PostgreSQL dialect of the query analyser: state and function-parameter records. */
#pragma once

#include "DParser/src/common/dparser_build.h"
#include "DParser/src/common/dparser_grammar.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DParserPostgreSQLFuncParam
{
    char *name;
    char *type;
    struct DParserPostgreSQLFuncParam *prev, *next;
} DParserPostgreSQLFuncParam;

typedef struct DParserPostgreSQLState
{
    DParser *pParser; /* back pointer, borrowed */
    int32_t funcParamCount;
    DParserPostgreSQLFuncParam *funcParams;
    DParserToken sToken;
    const char *zTail;
} DParserPostgreSQLState;

int DParserPostgreSQLGetToken(const char *z, int *kind, int *isParam, int *paramLength);
int DParserPostgreSQLKeywordCode(const char *z, int n);

void *DParserPostgreSQLAlloc(void);
int DParserPostgreSQLRun(void *state, const char *text);
void DParserPostgreSQLFree(void *state);

void *DParserPostgreSQLParseAlloc(void *(*mallocProc)(size_t));
void DParserPostgreSQLParse(void *engine, int code, DParserToken token, DParserPostgreSQLState *state);
void DParserPostgreSQLParseFree(void *engine, void (*freeProc)(void *));

void DParserPostgreSQLAddFuncParam(DParserPostgreSQLState *s, DParserDToken *types);
void DParserPostgreSQLDeleteFuncParam(DParserPostgreSQLFuncParam *param);

/* A type-name list that starts with an empty node at the start token: the declaration has no name. */
DParserDToken *DParserPostgreSQLNoName(DParser *p, const DParserToken *start);
/* Widens a type-name list's covering span to end at the given token. */
DParserDToken *DParserPostgreSQLWiden(DParserDToken *list, const DParserToken *end);
DParserColumn *DParserPostgreSQLSortItem(DParser *p, DParserColumn *list, DParserExpr *item,
                                         const DParserTokenCode *order, const DParserTokenCode *nulls);
DParserTab *DParserPostgreSQLFromTable(DParser *p, DParserTab *prefix, const DParserToken *only,
                                       const DParserToken *nm, const DParserToken *dbnm,
                                       const DParserToken *as, DParserExpr *on, DParserUsingValue *usingOpt);

#ifdef __cplusplus
}
#endif
