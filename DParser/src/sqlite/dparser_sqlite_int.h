/* SQLite dialect of the query analyser: state, schema records and the builders the grammar calls. */
#pragma once

#include "DParser/src/common/dparser_build.h"
#include "DParser/src/common/dparser_grammar.h"
#include "DParser/src/sqlite/dparser_sqlite.h"

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One entry of an index column list; the array it sits in has its length in the list record, not
   here. */
struct DParserSQLiteIndexItem
{
    char *name;
    char *collate;
    int32_t sortOrder;
};

/* Column list that the grammar rules pass around as one pointer. Primary keys, indexes, foreign
   keys and trigger column lists all arrive at the builders in this form. */
struct DParserSQLiteIndexList
{
    int32_t count;
    /* Array of count entries; nothing marks its end, so a reader must go by count. */
    DParserSQLiteIndexItem *items;
};

struct DParserSQLiteColumn
{
    char *name;
    char *defaultValue;
    char *type;
    char *collate;
    int32_t notNull;
    int32_t primaryKey;
    int32_t autoInc;
    /* Links of the table's column list. The list head and its length are separate fields of the
       table, so adding or removing a column has to keep columnCount in step. */
    DParserSQLiteColumn *prev, *next;
};

/* One record type serves three places: a table's primary key, a table's unique constraints and the
   state's own index list. It has a single pair of links, so a record can be in one linked list at
   a time. */
struct DParserSQLiteIndex
{
    char *name;
    char *table;
    DParserSQLiteIndexList *columns;
    int32_t code;
    DParserSQLiteIndex *prev, *next;
};

struct DParserSQLiteForeignKey
{
    char *name;
    char *refTable;
    /* The one length kept for the two name arrays below; refColumns has no count of its own. */
    int32_t columnCount;
    char **columns;
    char **refColumns;
    int32_t deferred;
    int32_t onDelete;
    int32_t onUpdate;
    DParserSQLiteForeignKey *prev, *next;
};

struct DParserSQLiteCheck
{
    char *name;
    char *expr;
    DParserSQLiteCheck *prev, *next;
};

struct DParserSQLiteTable
{
    char *name;
    int32_t columnCount;
    DParserSQLiteColumn *columns;
    DParserSQLiteIndex *primaryKey;
    int32_t fkeyCount;
    DParserSQLiteForeignKey *fkeys;
    int32_t uniqueCount;
    DParserSQLiteIndex *uniques;
    int32_t checkCount;
    DParserSQLiteCheck *checks;
    uint32_t flags;
    DParserSQLiteTable *prev, *next;
};

struct DParserSQLiteTrigger
{
    char *name;
    char *table;
    int32_t event;
    int32_t time;
    int32_t forEachRow;
    char *when;
    /* Length of updateOf. The builder receives these columns as an index list, while the record
       keeps plain names. */
    int32_t updateOfCount;
    char **updateOf;
    char *body;
    DParserSQLiteTrigger *prev, *next;
};

struct DParserSQLiteView
{
    char *name;
    char *body;
    DParserSQLiteView *prev, *next;
};

/* Everything one SQLite analysis gathers. It travels as a void pointer through the common dialect
   table and token loop and is cast back to this type in DParserSQLiteRun and in the feed callback. */
typedef struct DParserSQLiteState
{
    DParser *pParser; /* back pointer, borrowed */
    /* DParserSQLiteRun gives the token loop the addresses of this field and of zTail, so both must
       live as long as the run does. */
    DParserToken sToken;
    const char *zTail;
    /* The column and constraint builders take no table argument, so the table they add to can only
       come from the state. That makes the call order matter: start the table, add its parts, then
       end it. */
    DParserSQLiteTable *pNewTable;
    int32_t tableCount;
    DParserSQLiteTable *tables;
    int32_t indexCount;
    DParserSQLiteIndex *indexes;
    int32_t triggerCount;
    DParserSQLiteTrigger *triggers;
    int32_t viewCount;
    DParserSQLiteView *views;
} DParserSQLiteState;

/* Grammar values of this dialect. */
typedef struct DParserSQLiteTriggerEvent
{
    int code;
    DParserSQLiteIndexList *pList;
} DParserSQLiteTriggerEvent;

/* Tokenizer-only kinds, above every grammar terminal. */
enum { SQLITE_TK_ILLEGAL = 148, SQLITE_TK_SPACE = 149 };

int DParserSQLiteGetToken(const char *z, int *kind, int *isParam);
int DParserSQLiteKeywordCode(const char *z, int n);

/* These three use void pointers because they fill the slots of the dialect table; a changed
   signature here has to be matched there. */
void *DParserSQLiteAlloc(void);
int DParserSQLiteRun(void *state, const char *text);
void DParserSQLiteFree(void *state);

/* The allocator and the release function go straight into the token loop's table, while the parse
   function is reached through a small adapter because its last parameter is typed. */
void *DParserSQLiteParseAlloc(void *(*mallocProc)(size_t));
void DParserSQLiteParse(void *engine, int code, DParserToken token, DParserSQLiteState *state);
void DParserSQLiteParseFree(void *engine, void (*freeProc)(void *));
void DParserSQLiteParseTrace(FILE *stream, char *prefix);

/* Schema builders */
void DParserSQLiteStartTable(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                             int temp, int ifNotExists);
void DParserSQLiteEndTable(DParserSQLiteState *s, int options);
void DParserSQLiteAddColumn(DParserSQLiteState *s, const DParserToken *name);
/* No column is named in the call, so it has to follow the DParserSQLiteAddColumn of the column it
   describes; the same goes for the column's default, NOT NULL and collation. */
void DParserSQLiteAddColumnType(DParserSQLiteState *s, const DParserToken *type);
void DParserSQLiteAddDefaultValue(DParserSQLiteState *s, const DParserToken *span);
void DParserSQLiteAddNotNull(DParserSQLiteState *s, int onConflict);
void DParserSQLiteAddCollateType(DParserSQLiteState *s, const DParserToken *name);
void DParserSQLiteAddPrimaryKey(DParserSQLiteState *s, const DParserToken *name, DParserSQLiteIndexList *list,
                                int onConflict, int autoInc, int sortOrder);
void DParserSQLiteCreateIndex(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                              const DParserToken *table, DParserSQLiteIndexList *list, int code,
                              int ifNotExists);
/* Answers a list pointer, so a caller goes on with the result and not with the pointer it passed
   in. */
DParserSQLiteIndexList *DParserSQLiteIndexListAdd(DParserSQLiteIndexList *list, const DParserToken *name,
                                                  const DParserToken *collate, int sortOrder);
DParserSQLiteIndexList *DParserSQLiteIndexListDup(const DParserSQLiteIndexList *list);
void DParserSQLiteIndexListDelete(DParserSQLiteIndexList *list);
void DParserSQLiteAddCheckConstraint(DParserSQLiteState *s, const DParserToken *name, DParserExpr *expr);
/* Both column sets come as index lists, and actions is a single int although the record keeps
   onDelete and onUpdate apart. */
void DParserSQLiteCreateForeignKey(DParserSQLiteState *s, const DParserToken *name,
                                   DParserSQLiteIndexList *from, const DParserToken *refTable,
                                   DParserSQLiteIndexList *to, int actions);
/* Takes no key, so it depends on the foreign key having been created before it. */
void DParserSQLiteDeferForeignKey(DParserSQLiteState *s, int deferred);
void DParserSQLiteCreateTrigger(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                                int time, int event, DParserSQLiteIndexList *columns,
                                const DParserToken *table, int forEachRow, const DParserToken *when, int temp,
                                int ifNotExists, const DParserToken *body);
void DParserSQLiteCreateView(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                             const DParserToken *body);

/* SELECT end token and FROM items of the SQLite rules. */
const DParserToken *DParserSQLiteSelectEnd(DParser *p, const DParserToken *select,
                                           const DParserTokenCode *distinct, DParserColumn *columns,
                                           const DParserFromValue *from, DParserSelectCondition *where,
                                           DParserColumnList *groupBy, DParserSelectCondition *having,
                                           DParserColumnList *orderBy, DParserSelectLimit *limit);

void DParserSQLiteDeleteTable(DParserSQLiteTable *t);
void DParserSQLiteDeleteColumn(DParserSQLiteColumn *c);
void DParserSQLiteDeleteIndex(DParserSQLiteIndex *i);
void DParserSQLiteDeleteForeignKey(DParserSQLiteForeignKey *f);
void DParserSQLiteDeleteCheckConstraint(DParserSQLiteCheck *c);
void DParserSQLiteDeleteTrigger(DParserSQLiteTrigger *t);
void DParserSQLiteDeleteView(DParserSQLiteView *v);

#ifdef __cplusplus
}
#endif
