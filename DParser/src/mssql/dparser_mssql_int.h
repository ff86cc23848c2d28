/* SQL Server dialect of the query analyser: state, object records and the builders the grammar calls. */
#pragma once

#include "DParser/src/common/dparser_build.h"
#include "DParser/src/common/dparser_grammar.h"
#include "DParser/src/mssql/dparser_mssql.h"

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Defines the data shared by the SQL Server tokenizer, the grammar engine and the builders.
   DParserMSSQLRun feeds tokens to the engine, whose actions call the builders, and these add
   records to one DParserMSSQLState. The state owns the records and the records own their strings,
   while the parser is only borrowed. The order of use is allocate, set pParser and the option,
   run, read the records, free. */
struct DParserMSSQLView
{
    char *name;
    int32_t colOffset;
    int32_t colLength;
    int32_t bodyOffset;
    /* Leaves out a closing WITH CHECK OPTION, which shows up as bit 8 in options instead. */
    int32_t bodyLength;
    int32_t options;
    DParserMSSQLView *prev, *next;
};

struct DParserMSSQLTrigger
{
    char *name;
    /* Points past the separator that follows the token before the body: one byte, or two for \r\n. */
    int32_t bodyOffset;
    int32_t options;
    DParserMSSQLTrigger *prev, *next;
};

struct DParserMSSQLProcFunc
{
    char *schema;
    char *name;
    char *type;
    /* Held without its semicolon; NULL when the statement gave no number. */
    char *number;
    int32_t createOffset;
    /* Start of the name as written, so it points at the schema when there is one, not at the
       object. */
    int32_t nameOffset;
    /* First byte after the last name part, whether or not a schema was written. */
    int32_t afterNameOffset;
    DParserMSSQLProcFunc *prev, *next;
};

typedef struct DParserMSSQL4Parts
{
    char *part[4]; /* server, database, schema, object */
} DParserMSSQL4Parts;

/* One analysis context. Each count is raised together with an append to its chain, so count and
   chain must be changed together. */
typedef struct DParserMSSQLState
{
    DParser *pParser; /* back pointer, borrowed */
    int32_t option;   /* nonzero: double quotes delimit identifiers */
    /* Lent by address to the token loop for each run, as is zTail. */
    DParserToken sToken;
    const char *zTail;
    int32_t viewCount;
    DParserMSSQLView *views;
    int32_t triggerCount;
    DParserMSSQLTrigger *triggers;
    int32_t procCount;
    DParserMSSQLProcFunc *procs;
    /* At most one is kept; a later four-part name frees and replaces the earlier one. */
    DParserMSSQL4Parts *fourParts;
} DParserMSSQLState;

/* Returns the token's length in bytes and stores its kind. The text must end in a zero byte,
   because the scans look for that terminator rather than take a length. */
int DParserMSSQLGetToken(const char *z, int *kind, int *isParam, int option);
/* Gives MSSQL_TK_ID for a word that is not in the keyword table, so the result can be used as a
   token code directly. */
int DParserMSSQLKeywordCode(const char *z, int n);

void *DParserMSSQLAlloc(void);
/* Returns 0 at once for a null state; otherwise the result is that of the shared token loop. */
int DParserMSSQLRun(void *state, const char *text);
void DParserMSSQLFree(void *state);

void *DParserMSSQLParseAlloc(void *(*mallocProc)(size_t));
void DParserMSSQLParse(void *engine, int code, DParserToken token, DParserMSSQLState *state);
void DParserMSSQLParseFree(void *engine, void (*freeProc)(void *));
void DParserMSSQLParseTrace(FILE *stream, char *prefix);

void DParserMSSQLCreateView(DParserMSSQLState *s, const DParserToken *name, int32_t colOffset,
                            int32_t colLength, int32_t bodyOffset, int32_t bodyLength, int32_t options);
/* Expects a finished offset; DParserMSSQLTriggerStatement is the entry that derives it from a
   token. */
void DParserMSSQLCreateTrigger(DParserMSSQLState *s, const DParserToken *name, int32_t bodyOffset,
                               int32_t options);
void DParserMSSQLCreateProcFunc(DParserMSSQLState *s, const DParserToken *schema, const DParserToken *name,
                                const DParserToken *type, const DParserToken *number, int32_t createOffset,
                                int32_t nameOffset, int32_t afterNameOffset);
void DParserMSSQLCreate4Parts(DParserMSSQLState *s, const DParserToken *part1, const DParserToken *part2,
                              const DParserToken *part3, const DParserToken *part4);
void DParserMSSQLDeleteView(DParserMSSQLView *v);
void DParserMSSQLDeleteTrigger(DParserMSSQLTrigger *t);
void DParserMSSQLDeleteProcFunc(DParserMSSQLProcFunc *r);
/* Accepts NULL, which DParserMSSQLCreate4Parts relies on for the first name of a state. */
void DParserMSSQLDelete4Parts(DParserMSSQL4Parts *f);

/* The CREATE statements' actions: offsets, the trailing WITH CHECK OPTION of a view body. */
void DParserMSSQLViewStatement(DParserMSSQLState *s, const DParserToken *name, const DParserToken *cols,
                               int options, DParserDToken *body);
void DParserMSSQLTriggerStatement(DParserMSSQLState *s, const DParserToken *name,
                                  const DParserToken *bodyType, int options);
void DParserMSSQLProcStatement(DParserMSSQLState *s, const DParserToken *createAlter,
                               const DParserToken *kind, const DParserToken *nm, const DParserToken *dbnm,
                               const DParserToken *procNum);

/* SELECT shapes of this dialect. */
DParserExpr *DParserMSSQLCallLeaf(DParser *p, const DParserToken *first, DParserColumn *args,
                                  const DParserToken *rp);
DParserColumn *DParserMSSQLSortItem(DParser *p, DParserColumn *list, DParserExpr *item, DParserExpr *collate,
                                    const DParserTokenCode *order);
DParserColumnList *DParserMSSQLGroupByColumn(DParser *p, const DParserToken *clause,
                                             const DParserToken *text);
DParserTab *DParserMSSQLFromTable(DParser *p, DParserTab *prefix, DParserExpr *expr, const DParserToken *as,
                                  const DParserToken *hint, DParserExpr *on, DParserUsingValue *usingOpt);
DParserTab *DParserMSSQLFromSubquery(DParser *p, DParserTab *prefix, const DParserToken *lp,
                                     const DParserToken *rp, const DParserToken *as,
                                     const DParserToken *colAs, DParserExpr *on, DParserUsingValue *usingOpt);
DParserTab *DParserMSSQLFromParen(DParser *p, DParserTab *prefix, const DParserToken *lp, DParserTab *inner,
                                  const DParserToken *rp, const DParserToken *as, const DParserToken *colAs,
                                  DParserExpr *on, DParserUsingValue *usingOpt);

#ifdef __cplusplus
}
#endif
