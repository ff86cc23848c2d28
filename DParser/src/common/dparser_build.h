/* SELECT model records and the builders that grammar actions call. Every record begins with its covering
 * span, so a record pointer can be read as a DParserToken pointer. Records and their strings are the
 * handle's (its arena); a delete only takes a record out of the list that holds it. */
#pragma once

#include "DParser/src/common/dparser_util.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Serves both WHERE and HAVING. span also gives the model its clause start, so it should begin
   where the clause is to be reported. */
typedef struct DParserSelectCondition
{
    DParserToken span;
    DParserExpr *expr;
} DParserSelectCondition;

/* Serves both ORDER BY and GROUP BY, but text differs: for ORDER BY it copies the whole span, for
   GROUP BY just the stretch covered by the columns. */
typedef struct DParserColumnList
{
    DParserToken span;
    char *text;
    DParserColumn *columns;
} DParserColumnList;

/* The bounds are kept as text and are not converted to numbers. whole is the copy of the full
   span. */
typedef struct DParserSelectLimit
{
    DParserToken span;
    char *limit;
    char *offset;
    char *whole;
} DParserSelectLimit;

/* A node of a WHERE, HAVING, ON or column expression. A leaf carries names, an operator node
   carries op and its sides, and an aggregate call carries the names of its argument. */
struct DParserExpr
{
    DParserToken span;
    /* Set when the node is made and not touched by DParserSetExprOp, which replaces span and
       complexSpan. It is the fallback while complexSpan is empty. */
    DParserToken fullSpan;
    char *parent0Name, *parent1Name, *parent2Name, *name;
    char *complex;
    char *aggreFunc;
    char *aggreParam;
    /* First item of a list that belongs to the expression; a later list replaces it. */
    DParserColumn *listItems;
    char *parent0Text, *parent1Text, *parent2Text, *nameText;
    /* These point into the caller's SQL text, not into the arena, so they become invalid if that
       text is freed or changed. In nodes made from USING they are null. */
    const char *parent0Start, *parent1Start, *parent2Start, *nameStart, *complexStart;
    int32_t parent0Len, parent1Len, parent2Len, nameLen;
    const char *parent0Quote, *parent1Quote, *parent2Quote, *nameQuote;
    DParserExpr *parent;
    DParserExpr *left, *right;
    char *op;
    int32_t parens;
    int32_t isAggre;
    DParser *owner;           /* whose arena holds the texts made on demand */
    DParserToken complexSpan; /* what complex copies when asked; empty: fullSpan */
};

/* One item of a select, sort or grouping list. desc and nullsOrder are filled for sort items, func
   for grouping items. */
struct DParserColumn
{
    DParserToken span;
    char *qualifierName, *name, *aliasName;
    char *wholeName;
    char *func;
    int32_t desc;
    int32_t nullsOrder;
    DParserExpr *expr;
    char *qualifierText, *nameText, *aliasText;
    const char *qualifierStart, *nameStart, *aliasStart, *wholeStart;
    int32_t qualifierLen, nameLen, aliasLen;
    const char *qualifierQuote, *nameQuote, *aliasQuote;
    /* prev is null on the first column, which is how the delete function tells a head from the
       rest. */
    DParserColumn *prev, *next;
    DParserColumn *last; /* on the first column: the end found last, so appends need no walk */
    DParser *owner;
    DParserToken wholeSpan; /* what wholeName copies when asked */
};

/* A node of the FROM tree: a table, a join of two sides, or a wrapper for a table in parentheses,
   which has left but no right. Names are filled for a table and stay null in a node made as a join
   or wrapper. */
struct DParserTab
{
    DParserToken span;
    char *qualifierName, *tableName, *aliasName;
    char *complex;
    DParserExpr *nameExpr;
    char *qualifierText, *tableText, *aliasText;
    const char *qualifierStart, *tableStart, *aliasStart, *complexStart;
    int32_t qualifierLen, tableLen, aliasLen;
    const char *qualifierQuote, *tableQuote, *aliasQuote;
    /* Null at the root, so climbing from a table ends there. */
    DParserTab *parent;
    DParserTab *left, *right;
    char *joinOp;
    DParserExpr *onExpr;
    int32_t parens;
    DParser *owner;
    DParserToken complexSpan; /* what complex copies when asked */
};

/* One SELECT statement. The clause records are null when the clause is absent, and the matching
   start pointers are then null too. */
struct DParserSelectModel
{
    int32_t distinct;
    DParserColumn *columns;
    DParserTab *from;
    DParserSelectCondition *where;
    DParserSelectCondition *having;
    DParserColumnList *orderBy;
    DParserColumnList *groupBy;
    DParserSelectLimit *limit;
    /* Links the models of one handle in the order they were completed; DParserDeleteSelect cuts
       this list from a given model onward. */
    DParserSelectModel *prev, *next;
    const char *selectStart, *intoStart, *fromStart;
    const char *whereStart, *groupByStart, *havingStart, *orderByStart, *limitStart;
    const char *end;
    char *parts[8]; /* SELECT, INTO, FROM, WHERE, GROUP BY, HAVING, ORDER BY, LIMIT */
};

/* SELECT model */
void DParserSelect(DParser *p, int32_t distinct, DParserColumn *columns, DParserTab *from,
                   DParserSelectCondition *where, DParserSelectCondition *having, DParserColumnList *orderBy,
                   DParserColumnList *groupBy, DParserSelectLimit *limit);
/* Call right after DParserSelect, which must have added the model these positions belong to. */
void DParserSetSelectInternalPointer(DParser *p, const char *selectStart, const char *intoStart,
                                     const char *fromStart, const char *end);
void DParserDeleteSelect(DParser *p, DParserSelectModel *m);

/* Columns */
DParserColumn *DParserAddSelectCol(DParser *p, DParserColumn *list, const DParserToken *qualifier,
                                   const DParserToken *name, const DParserToken *alias,
                                   const DParserToken *span, DParserExpr *expr);
/* Not simply the end of the list: trailing columns with an empty span are passed over. */
DParserColumn *DParserGetLastSelectCol(DParser *p, DParserColumn *list);
void DParserSetSelectOrderByDesc(DParser *p, DParserColumn *list, int32_t value);
void DParserSetSelectOrderByNulls(DParser *p, DParserColumn *list, int32_t value);
void DParserSetSelectGroupByFunc(DParser *p, DParserColumn *list, const DParserToken *token);
void DParserDeleteSelectCol(DParser *p, DParserColumn *c);
/* Blanks a column in place, whereas DParserDeleteSelectCol takes it and its successors out of the
   list. */
void _DParserDeleteSelectCol(DParser *p, DParserColumn *c);

/* Join tree */
DParserTab *DParserAddSelectTab(DParser *p, DParserTab *left, DParserTab *right,
                                const DParserToken *qualifier, const DParserToken *table,
                                const DParserToken *alias, const DParserToken *span, DParserTab *existing,
                                DParserExpr *nameExpr);
void DParserSetSelectTabJoinAction(DParser *p, DParserTab *node, const DParserToken3 *joinTokens,
                                   int32_t raise, DParserExpr *onExpr);
/* Use the returned node from here on; it may be a new one standing above the node passed in. */
DParserTab *DParserSetSelectTabParen(DParser *p, DParserTab *node, int32_t flag, const DParserToken *span);
void DParserDeleteSelectTab(DParser *p, DParserTab *t);

/* Expressions */
DParserExpr *DParserAddExpr(DParser *p, DParserExpr *left, DParserExpr *right, const DParserToken *parent0,
                            const DParserToken *parent1, const DParserToken *parent2,
                            const DParserToken *name, const DParserToken *span);
/* Null or zero arguments leave the matching field alone, so an expression can be completed over
   several calls. listItems passes to the expression, or is dropped when there is none. */
void DParserSetExprOp(DParser *p, DParserExpr *e, const DParserToken *op, const DParserToken3 *ops,
                      const DParserToken *span, int32_t paren, DParserColumn *listItems);
/* Takes the argument either as a column list or as one token; with neither, nothing is recorded. */
void DParserSetExprAggreFunc(DParser *p, DParserExpr *e, const DParserToken *func, DParserColumn *args,
                             const DParserToken *arg);
/* Gives null when a side or the column list is missing. The result is a new tree, and the token
   list is only read. */
DParserExpr *DParserUsingTokenToExpr(DParser *p, DParserTab *left, DParserTab *right, DParserDToken *columns);
void DParserDeleteExpr(DParser *p, DParserExpr *e);

/* Clauses */
DParserSelectCondition *DParserAddSelectWhere(DParser *p, DParserExpr *expr, const DParserToken *span);
DParserSelectCondition *DParserAddSelectHaving(DParser *p, DParserExpr *expr, const DParserToken *span);
DParserColumnList *DParserAddSelectOrderBy(DParser *p, DParserColumn *columns, const DParserToken *span);
DParserColumnList *DParserAddSelectGroupBy(DParser *p, DParserColumn *columns, const DParserToken *span);
DParserSelectLimit *DParserAddSelectLimit(DParser *p, const DParserToken *limit, const DParserToken *offset,
                                          const DParserToken *span);
void DParserDeleteSelectWhere(DParser *p, DParserSelectCondition *c);
void DParserDeleteSelectHaving(DParser *p, DParserSelectCondition *c);
void DParserDeleteSelectOrderBy(DParser *p, DParserColumnList *l);
void DParserDeleteSelectGroupBy(DParser *p, DParserColumnList *l);
void DParserDeleteSelectLimit(DParser *p, DParserSelectLimit *l);

/* Token lists */
DParserDToken *DParserAddToken(DParser *p, DParserDToken *list, const DParserToken *token);
/* node may already head a chain, which is then joined whole. Keep the returned head, since it is
   node itself when the list was empty. */
DParserDToken *DParserAddDToken(DParser *p, DParserDToken *list, DParserDToken *node);
void DParserDeleteToken(DParser *p, DParserDToken *node);

#ifdef __cplusplus
}
#endif
