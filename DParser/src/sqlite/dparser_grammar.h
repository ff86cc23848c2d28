/* Building blocks shared by the grammar actions and token loops of the dialects: small grammar values,
 * span helpers over model records, the expression shapes every dialect builds the same way, FROM items,
 * the engine's two error messages and the common token loop. */
#pragma once

#include "DParser/src/common/dparser_build.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A token with a small code (DISTINCT kind, sort order). */
typedef struct DParserTokenCode {
    DParserToken t;
    int code;
} DParserTokenCode;

/* FROM clause: its span and the join-tree root. */
typedef struct DParserFromValue {
    DParserToken span;
    DParserTab *pTab;
} DParserFromValue;

/* USING (...) list: its span and the column names. */
typedef struct DParserUsingValue {
    DParserToken span;
    DParserDToken *pList;
} DParserUsingValue;

/* Referential action with the bits it replaces. */
typedef struct DParserRefArg {
    int value;
    int mask;
} DParserRefArg;

/* Model records begin with their span, so they can be read as tokens. */
#define DParserRec(r) ((const DParserToken *)(r))
#define DParserFirst2(a, b) DParserFirstPresent(2, (a), (b))
const DParserToken *DParserRecOrEmpty(const void *rec);
int DParserRecPresent(const void *rec);
/* From the start of a to the end of rec; a alone when rec's span is empty. */
DParserToken DParserSpanToRec(const DParserToken *a, const void *rec);
/* ORDER BY / GROUP BY span: from the first keyword to the end of the last non-empty item, or the second keyword. */
DParserToken DParserClauseSpan(DParser *p, const DParserToken *kw, const DParserToken *kw2, DParserColumn *list);

DParserExpr *DParserGrammarLeaf(DParser *p, const DParserToken *span);
DParserExpr *DParserGrammarInfix(DParser *p, DParserExpr *l, const DParserToken *op, DParserExpr *r);
DParserExpr *DParserGrammarPrefix(DParser *p, const DParserToken *op, DParserExpr *x);
DParserExpr *DParserGrammarLike(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *r,
                                const DParserToken *escape);
DParserExpr *DParserGrammarIs(DParser *p, DParserExpr *l, const DParserToken *is, const DParserToken *isNot,
                              DParserExpr *r);
DParserExpr *DParserGrammarBetween(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *lo,
                                   const DParserToken *andKw, DParserExpr *hi);
DParserExpr *DParserGrammarIn(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *right,
                              const DParserToken *end);

/* FROM items: a pending join node, completing it with the next item, and an unfinished item. */
DParserTab *DParserGrammarJoinPrefix(DParser *p, DParserTab *left, const DParserToken3 *joinop);
DParserTab *DParserGrammarJoinItem(DParser *p, DParserTab *prefix, DParserTab *item, const DParserToken *last,
                                   DParserExpr *on, DParserDToken *usingList);
DParserTab *DParserGrammarJoinError(DParser *p, DParserTab *prefix);

void DParserGrammarSyntaxError(DParser *p, const DParserToken *token);
void DParserGrammarStackOverflow(DParser *p);

/* One dialect's token loop: tokenizer, engine and the codes the loop tests. */
typedef struct DParserLoop {
    DParser *p;
    void *state;
    DParserToken *current;
    const char **tail;
    int (*getToken)(const char *z, int *kind, int *isParam, int *paramLength);
    void *(*engineAlloc)(void *(*mallocProc)(size_t));
    void (*engineFeed)(void *engine, int code, DParserToken token, void *state);
    void (*engineFree)(void *engine, void (*freeProc)(void *));
    int semi, illegal, space, any;
} DParserLoop;
int DParserRunLoop(const DParserLoop *loop, const char *text);

/* Keyword tables: upper-case texts in ascending byte order, looked up by halving without regard to
 * ASCII letter case. Words shorter than two bytes are never keywords. */
typedef struct DParserKeyword {
    const char *text;
    int code;
} DParserKeyword;
int DParserKeywordLookup(const DParserKeyword *table, int count, const char *z, int n, int idCode);

#ifdef __cplusplus
}
#endif
