/* Oracle dialect of the query analyser: state, tokenizer, token loop and stored-program records. */
#pragma once

#include "DParser/src/common/dparser_util.h"

#include <stdio.h>
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One record type for all four kinds. It owns schema and name, which DParserOracleDeleteStoredProg
   frees along with the record. */
typedef struct DParserOracleStoredProg
{
    int32_t kind; /* 1 procedure, 2 function, 3 package, 4 type */
    char *schema;
    char *name;
    int32_t nameStart; /* from the first byte of CREATE */
    int32_t nameEnd;
    /* Null in the first record of a list, as next is in the last. */
    struct DParserOracleStoredProg *prev;
    struct DParserOracleStoredProg *next;
} DParserOracleStoredProg;

/* Holds one list and one counter per kind; a record's kind selects the pair, and both change
   together. */
typedef struct DParserOracleState
{
    /* C lets a pointer to a struct be converted to a pointer to its first member, so a field
       placed before this one would break code that reaches the handle that way. */
    DParser *handle; /* must stay first */
    DParserToken current;
    const char *tail;
    int32_t procedureCount;
    DParserOracleStoredProg *procedures;
    int32_t functionCount;
    DParserOracleStoredProg *functions;
    int32_t packageCount;
    DParserOracleStoredProg *packages;
    int32_t typeCount;
    DParserOracleStoredProg *types;
} DParserOracleState;

int DParserOracleGetToken(const unsigned char *z, int *kind, int *isParam);
/* Ignores case and gives TK_ID for null, for lengths outside 2 to 16 and for words that are no
   keyword. The first lookup builds the table through pthread_once. */
int OracleKeywordCode(const char *z, int n);
int DParserOracleKeywordCode(const char *z, int n);

void *DParserOracleAlloc(void);
int DParserOracleRun(DParserOracleState *state, const char *text, DParser *handle, uint32_t length);
void DParserOracleFree(void *state);

void DParserOracleCreateStoredProg(DParserOracleState *state, int32_t kind, const DParserToken *schema,
                                   const DParserToken *name, int32_t nameStart, int32_t nameEnd);
void DParserOracleDeleteStoredProg(DParserOracleStoredProg *prog);

/* The engine generated from dparser_oracle_parse.y */
void *DParserOracleParseAlloc(void *(*allocate)(size_t));
void DParserOracleParse(void *engine, int code, DParserToken token, DParserOracleState *state);
void DParserOracleParseFree(void *engine, void (*release)(void *));
void DParserOracleParseTrace(FILE *stream, char *prefix);

#ifdef __cplusplus
}
#endif
