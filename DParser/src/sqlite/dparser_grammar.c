/*
 * Builds expression and FROM-table nodes for parsed SQL, giving them spans of the source text, and
 * also holds a token loop and a keyword search. A FROM list grows in two steps:
 * DParserGrammarJoinPrefix wraps the tables read so far with the join operator, then
 * DParserGrammarJoinItem attaches the next table and its condition. The builders take over the
 * nodes passed to them, linking them into the result or deleting them. DParserRunLoop cuts the
 * text into tokens and feeds the engine, stopping once the shared parser has counted an error.
 */
#include "DParser/src/sqlite/dparser_grammar.h"

#include <stdlib.h>

static const DParserToken emptyToken = {NULL, 0};

/* A null record gives the shared zero-length token, so callers such as DParserGrammarIs can read
   the length without a null test. */
const DParserToken *DParserRecOrEmpty(const void *rec)
{
    return rec ? DParserRec(rec) : &emptyToken;
}

/* A record whose token has length 0 counts as absent, just like a null one. */
int DParserRecPresent(const void *rec)
{
    return rec && DParserRec(rec)->n != 0;
}

DParserToken DParserSpanToRec(const DParserToken *a, const void *rec)
{
    return DParserSpan(a, DParserRecPresent(rec) ? DParserRec(rec) : NULL);
}

DParserToken DParserClauseSpan(DParser *p, const DParserToken *kw, const DParserToken *kw2, DParserColumn *list)
{
    /* The span ends at the last column if that has text, so "GROUP BY a, b" runs to b; with an
       empty list it ends at the second keyword. */
    DParserColumn *last = DParserGetLastSelectCol(p, list);
    if (last && last->span.n)
        return DParserSpan(kw, &last->span);
    return DParserSpan(kw, kw2);
}

DParserExpr *DParserGrammarLeaf(DParser *p, const DParserToken *span)
{
    return DParserAddExpr(p, NULL, NULL, NULL, NULL, NULL, NULL, span);
}

DParserExpr *DParserGrammarInfix(DParser *p, DParserExpr *l, const DParserToken *op, DParserExpr *r)
{
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), op), DParserFirst2(DParserRec(r), op));
    DParserExpr *e = DParserAddExpr(p, l, r, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, op, NULL, NULL, 0, NULL);
    return e;
}

DParserExpr *DParserGrammarPrefix(DParser *p, const DParserToken *op, DParserExpr *x)
{
    /* The span must be taken before the operand is deleted, since it reads the operand's record.
       The result is a leaf that keeps only the text: "-5" becomes one leaf covering both
       characters. */
    DParserToken span = DParserSpanToRec(op, x);
    DParserDeleteExpr(p, x);
    return DParserGrammarLeaf(p, &span);
}

DParserExpr *DParserGrammarLike(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *r,
                                const DParserToken *escape)
{
    DParserToken first = DParserGetFirstToken3(op);
    /* Operator words fill the token group from the right, so t[3] holds the last one, as LIKE in
       "NOT LIKE". It ends the span when both the right operand and the escape are empty. */
    DParserToken last = op->t[3];
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), &first),
                                    DParserFirstPresent(3, escape, DParserRec(r), &last));
    DParserExpr *e = DParserAddExpr(p, l, r, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, NULL, op, NULL, 0, NULL);
    return e;
}

DParserExpr *DParserGrammarIs(DParser *p, DParserExpr *l, const DParserToken *is, const DParserToken *isNot,
                              DParserExpr *r)
{
    const DParserToken *lastKw = isNot ? isNot : is;
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), is), DParserFirst2(DParserRec(r), lastKw));
    const DParserToken *rs = DParserRecOrEmpty(r);
    DParserExpr *e;
    /* A right operand spelled NULL, in any case, becomes part of the operator. "a IS NOT NULL"
       gets the operator words IS, NOT, NULL and an empty right child, while "a IS 5" keeps 5 as
       its right child. */
    if (rs->n == 4 && DParserStrNICmp(rs->z, "NULL", 4) == 0) {
        DParserToken3 ops = isNot ? DParserPrepareToken3(NULL, is, isNot, rs) : DParserPrepareToken3(NULL, NULL, is, rs);
        DParserExpr *empty = DParserAddExpr(p, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
        e = DParserAddExpr(p, l, empty, NULL, NULL, NULL, NULL, &span);
        DParserSetExprOp(p, e, NULL, &ops, NULL, 0, NULL);
        /* Since r is not linked into the tree on this path, it is released here, after its token
           has been read through rs. */
        DParserDeleteExpr(p, r);
    } else {
        e = DParserAddExpr(p, l, r, NULL, NULL, NULL, NULL, &span);
        if (isNot) {
            DParserToken3 ops = DParserPrepareToken3(NULL, NULL, is, isNot);
            DParserSetExprOp(p, e, NULL, &ops, NULL, 0, NULL);
        } else {
            DParserSetExprOp(p, e, is, NULL, NULL, 0, NULL);
        }
    }
    return e;
}

DParserExpr *DParserGrammarBetween(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *lo,
                                   const DParserToken *andKw, DParserExpr *hi)
{
    DParserToken first = DParserGetFirstToken3(op);
    const DParserToken *hiEnd = DParserFirst2(DParserRec(hi), andKw);
    DParserToken rangeSpan = DParserSpan(DParserFirst2(DParserRec(lo), andKw), hiEnd);
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), &first), hiEnd);
    /* The bounds become a two-column list, lower first, held by a range node. For "x BETWEEN 1 AND
       5" the range covers "1 AND 5" and the outer node the whole text. */
    DParserColumn *bounds = DParserAddSelectCol(p, NULL, NULL, NULL, NULL, DParserRecOrEmpty(lo), lo);
    DParserExpr *range, *e;
    bounds = DParserAddSelectCol(p, bounds, NULL, NULL, NULL, DParserRecOrEmpty(hi), hi);
    range = DParserGrammarLeaf(p, &rangeSpan);
    DParserSetExprOp(p, range, NULL, NULL, NULL, 0, bounds);
    e = DParserAddExpr(p, l, range, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, NULL, op, NULL, 0, NULL);
    return e;
}

DParserExpr *DParserGrammarIn(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *right,
                              const DParserToken *end)
{
    DParserToken first = DParserGetFirstToken3(op);
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), &first), end);
    DParserExpr *e = DParserAddExpr(p, l, right, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, NULL, op, NULL, 0, NULL);
    return e;
}

DParserTab *DParserGrammarJoinPrefix(DParser *p, DParserTab *left, const DParserToken3 *joinop)
{
    DParserToken first = DParserGetFirstToken3(joinop);
    DParserToken span = DParserSpan(DParserRecPresent(left) ? DParserRec(left) : &first, &joinop->t[3]);
    DParserTab *node = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, NULL, &span, NULL, NULL);
    if (!node) {
        /* The left tree was handed over by the caller, so it is deleted when no node can take it. */
        DParserDeleteSelectTab(p, left);
        return NULL;
    }
    DParserSetSelectTabJoinAction(p, node, joinop, 0, NULL);
    /* The child and parent links must be set together so that the tree can be walked both ways. */
    node->left = left;
    if (left)
        left->parent = node;
    return node;
}

DParserTab *DParserGrammarJoinItem(DParser *p, DParserTab *prefix, DParserTab *item, const DParserToken *last,
                                   DParserExpr *on, DParserDToken *usingList)
{
    DParserTab *result = item;
    if (prefix) {
        DParserToken span = DParserSpan(DParserRec(prefix), last);
        DParserExpr *cond = on;
        result = DParserAddSelectTab(p, prefix->left, item, NULL, NULL, NULL, &span, prefix, NULL);
        /* An ON condition takes precedence; the USING list is turned into a condition only when
           there is none. */
        if (!cond)
            cond = DParserUsingTokenToExpr(p, result->left, item, usingList);
        DParserSetSelectTabJoinAction(p, result, NULL, 0, cond);
    } else {
        /* The first table has nothing to join with, so its condition is dropped rather than
           leaked. */
        DParserDeleteExpr(p, on);
    }
    DParserDeleteToken(p, usingList);
    return result;
}

DParserTab *DParserGrammarJoinError(DParser *p, DParserTab *prefix)
{
    DParserToken empty = {NULL, 0};
    /* An empty table takes the place of the item that could not be parsed, so the tables read
       before it stay in the tree. */
    DParserTab *item = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, NULL, &empty, NULL, NULL);
    if (!prefix)
        return item;
    return DParserAddSelectTab(p, prefix->left, item, NULL, NULL, NULL, &prefix->span, prefix, NULL);
}

void DParserGrammarSyntaxError(DParser *p, const DParserToken *token)
{
    /* The string can be null, which the message replaces with an empty one; free accepts null. */
    char *text = DParserGetStringFromToken(token);
    DParserErrorMsg(p, "near \"%s\": syntax error", text ? text : "");
    free(text);
}

void DParserGrammarStackOverflow(DParser *p)
{
    DParserErrorMsg(p, "parser stack overflow");
}

int DParserRunLoop(const DParserLoop *loop, const char *text)
{
    DParser *p = loop->p;
    void *engine;
    int i = 0, lastKind = -1, stopped = 0;
    *loop->tail = text;
    engine = loop->engineAlloc(malloc);
    if (!engine)
        return 0;
    while (text[i]) {
        int kind = 0, isParam = 0, paramLength = 0, n;
        loop->current->z = text + i;
        /* The tokenizer must return at least 1, because i advances only by n and the loop would
           otherwise never end. */
        n = loop->getToken(text + i, &kind, &isParam, &paramLength);
        loop->current->n = (uint32_t)n;
        /* A non-zero paramLength wins over the token length, as a bracketed parameter reaches
           beyond its "[" token. */
        if (isParam)
            DParserAddKrvParam(p, i, paramLength ? paramLength : n);
        if (p->mode == DPARSER_MODE_ANY)
            kind = loop->any;
        i += n;
        /* This mode records parameters but feeds no token from within the loop. */
        if (p->mode == DPARSER_MODE_LEX)
            continue;
        if (kind == loop->semi) {
            /* Stops before feeding this semicolon, leaving the tail just behind the last accepted
               one so that the caller can resume there. No error is counted, so the result is still
               1. */
            if (p->stmtCount > 1) {
                stopped = 1;
                break;
            }
            *loop->tail = text + i;
        } else if (kind == loop->illegal) {
            char *z = DParserGetStringFromToken(loop->current);
            DParserErrorMsg(p, "unrecognized token: \"%s\"", z ? z : "");
            free(z);
            stopped = 1;
            break;
        } else if (kind == loop->space) {
            /* White space leaves lastKind alone, so "a; " still counts as ending in a semicolon. */
            continue;
        }
        loop->engineFeed(engine, kind, *loop->current, loop->state);
        lastKind = kind;
        if (p->errorCount > 0) {
            stopped = 1;
            break;
        }
    }
    /* Text without a final semicolon gets one fed here, so "SELECT 1" is completed like "SELECT
       1;". */
    if (!stopped && p->errorCount == 0 && lastKind != loop->semi) {
        loop->engineFeed(engine, loop->semi, *loop->current, loop->state);
        *loop->tail = text + i;
    }
    loop->engineFree(engine, free);
    return p->errorCount == 0;
}

static int keywordCompare(const char *z, int n, const char *keyword)
{
    int i;
    for (i = 0; i < n; i++) {
        unsigned char c = (unsigned char)z[i], k = (unsigned char)keyword[i];
        if (c >= 'a' && c <= 'z')
            c = (unsigned char)(c - 'a' + 'A');
        /* The test for k == 0 keeps the comparison from reading past the end of a shorter keyword. */
        if (k == 0 || c != k)
            return (int)c - (int)k;
    }
    /* Input that is only the start of a keyword sorts before it: "null" against "NULLS" gives -1,
       and the search goes on in the lower half. */
    return keyword[n] ? -1 : 0;
}

int DParserKeywordLookup(const DParserKeyword *table, int count, const char *z, int n, int idCode)
{
    int lo = 0, hi = count - 1;
    /* Words of one letter are identifiers without a search, so a one-letter entry in the table
       would never be found. */
    if (n < 2)
        return idCode;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = keywordCompare(z, n, table[mid].text);
        if (c == 0)
            return table[mid].code;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return idCode;
}
