/* MySQL dialect of the query analyser (dialect codes 1 and 6): state and stored-program records. */
#pragma once

#include "DParser/src/common/dparser_build.h"
#include "DParser/src/common/dparser_grammar.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One record type serves both procedures and functions; the list that holds it tells which it is.
   The record owns its strings, and DParserMySQLDeleteStoredProg frees them with it. */
typedef struct DParserMySQLStoredProg
{
    char *name;
    char *params;
    /* Created from a token for records in funcs; records in procs were created without one. */
    char *returnType;
    char *definer;
    int32_t bodyOffset;
    struct DParserMySQLStoredProg *prev, *next;
} DParserMySQLStoredProg;

/* Like a stored program record, but with no parameters or return type; it owns both strings. */
typedef struct DParserMySQLEvent
{
    char *name;
    char *definer;
    int32_t bodyOffset;
    struct DParserMySQLEvent *prev, *next;
} DParserMySQLEvent;

/* Lives from DParserMySQLAlloc to DParserMySQLFree. DParserMySQLRun itself resets only
   versionedComment, and DParserMySQLFree releases the three lists. */
typedef struct DParserMySQLState
{
    DParser *pParser; /* back pointer, borrowed */
    /* The shared token loop receives the addresses of this field and of zTail. */
    DParserToken sToken;
    const char *zTail;
    /* Raised together with each append to procs; funcCount and eventCount follow their lists the
       same way. */
    int32_t procCount;
    DParserMySQLStoredProg *procs;
    int32_t funcCount;
    DParserMySQLStoredProg *funcs;
    int32_t eventCount;
    DParserMySQLEvent *events;
    int versionedComment; /* inside a versioned comment opener's body */
} DParserMySQLState;

int DParserMySQLGetToken(const char *z, int *kind, int *versionedComment, int *isParam);
int DParserMySQLKeywordCode(const char *z, int n);

void *DParserMySQLAlloc(void);
int DParserMySQLRun(void *state, const char *text);
void DParserMySQLFree(void *state);

/* An engine from here is fed by DParserMySQLParse and released by DParserMySQLParseFree. */
void *DParserMySQLParseAlloc(void *(*mallocProc)(size_t));
void DParserMySQLParse(void *engine, int code, DParserToken token, DParserMySQLState *state);
void DParserMySQLParseFree(void *engine, void (*freeProc)(void *));

void DParserMySQLCreateStoredProg(DParserMySQLState *s, const DParserToken *name, const DParserToken *params,
                                  const DParserToken *returnType, const DParserToken *definer,
                                  int32_t bodyOffset);
void DParserMySQLDeleteStoredProg(DParserMySQLStoredProg *p);
void DParserMySQLCreateEvent(DParserMySQLState *s, const DParserToken *name, const DParserToken *definer,
                             int32_t bodyOffset);
void DParserMySQLDeleteEvent(DParserMySQLEvent *e);
/* The body rule was reduced (at the second body token): every later token reaches the parser as ANY. */
void DParserMySQLStartBody(DParserMySQLState *s);

const DParserToken *DParserMySQLSelectEnd(DParser *p, const DParserToken *select,
                                          const DParserTokenCode *distinct, const DParserToken *ext,
                                          DParserColumn *columns, const DParserFromValue *from,
                                          DParserSelectCondition *where, DParserColumnList *groupBy,
                                          DParserSelectCondition *having, DParserColumnList *orderBy,
                                          DParserSelectLimit *limit, const DParserToken *proc,
                                          const DParserToken *into, const DParserToken *read);

#ifdef __cplusplus
}
#endif
