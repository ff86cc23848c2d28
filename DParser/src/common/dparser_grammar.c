/*
 * Builds expression and join-tree nodes for the grammar actions and measures tokens for the
 * tokenizers. The expression builders take finished operands, work out the span that covers them
 * and their operator, and hang the operator on a new node. A join takes two steps:
 * DParserGrammarJoinPrefix parks the left side and the join words in a pending node, and the three
 * FROM-item builders then hand their item to DParserGrammarJoinItem, which pairs it with that
 * node. The scan functions keep no state: they read NUL-terminated text and return a byte count,
 * with a token code or flag written through a pointer.
 */
#include "DParser/src/common/dparser_grammar.h"
#include "DParser/src/common/dparser_lexer.h"

#include <stdlib.h>

static const DParserToken emptyToken = {NULL, 0};

/* A null record yields a shared constant token of length 0, so callers can read the length without
   a null test. The result otherwise points into the record and lives no longer than it does. */
const DParserToken *DParserRecOrEmpty(const void *rec)
{
    return rec ? DParserRec(rec) : &emptyToken;
}

int DParserRecPresent(const void *rec)
{
    return rec && DParserRec(rec)->n != 0;
}

DParserToken DParserSpanToRec(const DParserToken *a, const void *rec)
{
    return DParserSpan(a, DParserRecPresent(rec) ? DParserRec(rec) : NULL);
}

DParserToken DParserClauseSpan(DParser *p, const DParserToken *kw, const DParserToken *kw2,
                               DParserColumn *list)
{
    DParserColumn *last = DParserGetLastSelectCol(p, list);
    /* A last column with an empty span has no end position to offer, so it is treated like a
       missing one. */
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
    /* The operator is the second choice for both ends of the span, which keeps the span usable
       when an operand is missing. */
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), op), DParserFirst2(DParserRec(r), op));
    DParserExpr *e = DParserAddExpr(p, l, r, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, op, NULL, NULL, 0, NULL);
    return e;
}

/* The operand is not kept as a child: the result is a leaf whose span runs from the operator
   through the operand, so "-x" becomes one leaf over both. */
DParserExpr *DParserGrammarPrefix(DParser *p, const DParserToken *op, DParserExpr *x)
{
    DParserToken span = DParserSpanToRec(op, x);
    /* The span has to be computed before this, because it is read from the operand being deleted. */
    DParserDeleteExpr(p, x);
    return DParserGrammarLeaf(p, &span);
}

DParserExpr *DParserGrammarLike(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *r,
                                const DParserToken *escape)
{
    DParserToken first = DParserGetFirstToken3(op);
    DParserToken last = op->t[3];
    /* The end is looked for in reverse text order: the ESCAPE text, then the pattern, then the
       last operator word. */
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), &first),
                                    DParserFirstPresent(3, escape, DParserRec(r), &last));
    DParserExpr *e = DParserAddExpr(p, l, r, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, NULL, op, NULL, 0, NULL);
    return e;
}

/* IS has three shapes. "a IS NOT NULL" takes IS, NOT and NULL together as the operator, "a IS NOT
   b" takes IS and NOT, and "a IS b" uses the single IS token. */
DParserExpr *DParserGrammarIs(DParser *p, DParserExpr *l, const DParserToken *is, const DParserToken *isNot,
                              DParserExpr *r)
{
    const DParserToken *lastKw = isNot ? isNot : is;
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), is), DParserFirst2(DParserRec(r), lastKw));
    const DParserToken *rs = DParserRecOrEmpty(r);
    DParserExpr *e;
    /* Length and text are both tested, in any letter case, so only a bare NULL matches; "(NULL)"
       stays an ordinary right operand. */
    if (rs->n == 4 && DParserStrNICmp(rs->z, "NULL", 4) == 0) {
        DParserToken3 ops =
            isNot ? DParserPrepareToken3(NULL, is, isNot, rs) : DParserPrepareToken3(NULL, NULL, is, rs);
        /* NULL has become part of the operator, so an expression without a span fills the right
           side in place of r. */
        DParserExpr *empty = DParserAddExpr(p, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
        e = DParserAddExpr(p, l, empty, NULL, NULL, NULL, NULL, &span);
        DParserSetExprOp(p, e, NULL, &ops, NULL, 0, NULL);
        /* rs points into r, so r may be deleted only after the operator tokens have been prepared
           from it. */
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

/* The two bounds become a column list on one leaf, which serves as the right operand. For "x
   BETWEEN 1 AND 10" the left is x, the leaf spans "1 AND 10" with the list 1, 10, and the outer
   node spans the whole text. */
DParserExpr *DParserGrammarBetween(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *lo,
                                   const DParserToken *andKw, DParserExpr *hi)
{
    DParserToken first = DParserGetFirstToken3(op);
    const DParserToken *hiEnd = DParserFirst2(DParserRec(hi), andKw);
    DParserToken rangeSpan = DParserSpan(DParserFirst2(DParserRec(lo), andKw), hiEnd);
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), &first), hiEnd);
    /* The low bound must be added first, since the list order is what tells the bounds apart. */
    DParserColumn *bounds = DParserAddSelectCol(p, NULL, NULL, NULL, NULL, DParserRecOrEmpty(lo), lo);
    DParserExpr *range, *e;
    bounds = DParserAddSelectCol(p, bounds, NULL, NULL, NULL, DParserRecOrEmpty(hi), hi);
    range = DParserGrammarLeaf(p, &rangeSpan);
    DParserSetExprOp(p, range, NULL, NULL, NULL, 0, bounds);
    e = DParserAddExpr(p, l, range, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, NULL, op, NULL, 0, NULL);
    return e;
}

/* The caller supplies the end token because the right side is not measured here;
   DParserGrammarInName, for one, passes the last part of the name. */
DParserExpr *DParserGrammarIn(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *right,
                              const DParserToken *end)
{
    DParserToken first = DParserGetFirstToken3(op);
    DParserToken span = DParserSpan(DParserFirst2(DParserRec(l), &first), end);
    DParserExpr *e = DParserAddExpr(p, l, right, NULL, NULL, NULL, NULL, &span);
    DParserSetExprOp(p, e, NULL, op, NULL, 0, NULL);
    return e;
}

/* Makes a node that holds the left side and the join words until the next item arrives. Its span
   runs from the left side, or from the first join word when the left is empty, to the last join
   word. */
DParserTab *DParserGrammarJoinPrefix(DParser *p, DParserTab *left, const DParserToken3 *joinop)
{
    DParserToken first = DParserGetFirstToken3(joinop);
    DParserToken span = DParserSpan(DParserRecPresent(left) ? DParserRec(left) : &first, &joinop->t[3]);
    DParserTab *node = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, NULL, &span, NULL, NULL);
    if (!node) {
        /* The left tree was handed over by the caller, so it is released here when there is no
           node to hold it. */
        DParserDeleteSelectTab(p, left);
        return NULL;
    }
    DParserSetSelectTabJoinAction(p, node, joinop, 0, NULL);
    /* Both directions of the link are set by hand, because the node was created without a left
       child. */
    node->left = left;
    if (left)
        left->parent = node;
    return node;
}

/* Without a pending join the item is returned as it is. With one, a new node joins the prefix's
   left side to the item, and its span runs from the start of the prefix to last. */
DParserTab *DParserGrammarJoinItem(DParser *p, DParserTab *prefix, DParserTab *item, const DParserToken *last,
                                   DParserExpr *on, DParserDToken *usingList)
{
    DParserTab *result = item;
    if (prefix) {
        DParserToken span = DParserSpan(DParserRec(prefix), last);
        DParserExpr *cond = on;
        result = DParserAddSelectTab(p, prefix->left, item, NULL, NULL, NULL, &span, prefix, NULL);
        /* An ON condition wins; the USING columns are turned into a condition only when there is
           none. */
        if (!cond)
            cond = DParserUsingTokenToExpr(p, result->left, item, usingList);
        DParserSetSelectTabJoinAction(p, result, NULL, 0, cond);
    } else {
        /* A first item has nothing to be joined with, so its condition is dropped and must be
           released. */
        DParserDeleteExpr(p, on);
    }
    /* The USING list is released on both paths, as no node keeps it. */
    DParserDeleteToken(p, usingList);
    return result;
}

/* Stands in for an item that could not be parsed: an empty one completes the pending join, so the
   tables already read stay in the tree. The join keeps the prefix's span, as there is no item to
   extend it. */
DParserTab *DParserGrammarJoinError(DParser *p, DParserTab *prefix)
{
    DParserToken empty = {NULL, 0};
    DParserTab *item = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, NULL, &empty, NULL, NULL);
    if (!prefix)
        return item;
    return DParserAddSelectTab(p, prefix->left, item, NULL, NULL, NULL, &prefix->span, prefix, NULL);
}

void DParserGrammarSyntaxError(DParser *p, const DParserToken *token)
{
    /* A token is a pointer and a length inside the SQL text, so a separate string is needed for
       %s; it is freed once the message has been made. */
    char *text = DParserGetStringFromToken(token);
    DParserErrorMsg(p, "near \"%s\": syntax error", text ? text : "");
    free(text);
}

void DParserGrammarStackOverflow(DParser *p)
{
    DParserErrorMsg(p, "parser stack overflow");
}

/* Orders a word of n bytes against an upper-case keyword, as the halving search needs. A word that
   runs out first sorts lower: "in" against "INT" gives -1. A longer one sorts higher: "int"
   against "IN" meets the keyword's NUL at index 2 and returns 'T' minus 0. */
static int keywordCompare(const char *z, int n, const char *keyword)
{
    int i;
    for (i = 0; i < n; i++) {
        /* Unsigned bytes make 0x80 and above sort after the letters, in line with the table's byte
           order. */
        unsigned char c = (unsigned char)z[i], k = (unsigned char)keyword[i];
        if (c >= 'a' && c <= 'z')
            c = (unsigned char)(c - 'a' + 'A');
        if (k == 0 || c != k)
            return (int)c - (int)k;
    }
    return keyword[n] ? -1 : 0;
}

/* Returns idCode for a word not in the table. A table out of order would make keywords silently
   read as identifiers. An empty table sets hi to -1, so the loop is skipped. */
int DParserKeywordLookup(const DParserKeyword *table, int count, const char *z, int n, int idCode)
{
    int lo = 0, hi = count - 1;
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

/* A named table, qualified by dbnm when given; no alias is recorded after an index clause. */
DParserTab *DParserGrammarFromTable(DParser *p, DParserTab *prefix, const DParserToken *nm,
                                    const DParserToken *dbnm, const DParserToken *as,
                                    const DParserToken *indexed, DParserExpr *on, DParserUsingValue *usingOpt)
{
    const DParserToken *nameEnd = DParserFirstPresent(3, indexed, dbnm, nm);
    /* Candidates run from the latest in the text to the earliest, so the join's span ends at the
       last part that was written. The item's own span leaves out the alias and the condition. */
    const DParserToken *last = DParserFirstPresent(6, &usingOpt->span, DParserRec(on), indexed, as, dbnm, nm);
    DParserToken span = DParserSpan(nm, nameEnd);
    DParserTab *item;
    /* In a qualified name nm comes first in the text: for "sales.orders" nm is "sales" and dbnm is
       "orders". A plain name moves to the later argument, so the table name sits in the same
       position either way. */
    if (dbnm->n)
        item = DParserAddSelectTab(p, NULL, NULL, nm, dbnm, indexed->n ? NULL : as, &span, NULL, NULL);
    else
        item = DParserAddSelectTab(p, NULL, NULL, NULL, nm, indexed->n ? NULL : as, &span, NULL, NULL);
    return DParserGrammarJoinItem(p, prefix, item, last, on, usingOpt->pList);
}

/* A derived table; its own model was built when the subquery was reduced. */
DParserTab *DParserGrammarFromSubquery(DParser *p, DParserTab *prefix, const DParserToken *lp,
                                       const DParserToken *rp, const DParserToken *as, DParserExpr *on,
                                       DParserUsingValue *usingOpt)
{
    const DParserToken *last = DParserFirstPresent(4, &usingOpt->span, DParserRec(on), as, rp);
    DParserToken span = DParserSpan(lp, rp);
    DParserTab *item = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, as, &span, NULL, NULL);
    return DParserGrammarJoinItem(p, prefix, item, last, on, usingOpt->pList);
}

/* A parenthesised table list; the alias is not recorded. */
DParserTab *DParserGrammarFromParen(DParser *p, DParserTab *prefix, const DParserToken *lp, DParserTab *inner,
                                    const DParserToken *rp, const DParserToken *as, DParserExpr *on,
                                    DParserUsingValue *usingOpt)
{
    const DParserToken *last = DParserFirstPresent(4, &usingOpt->span, DParserRec(on), as, rp);
    DParserToken span = DParserSpan(lp, rp);
    DParserTab *item = DParserSetSelectTabParen(p, inner, 1, &span);
    /* When no parenthesised node comes back, the bare inner list is used, so the join still gets
       its right side. */
    if (!item)
        item = inner;
    return DParserGrammarJoinItem(p, prefix, item, last, on, usingOpt->pList);
}

/* x [NOT] IN name or x [NOT] IN schema.name */
DParserExpr *DParserGrammarInName(DParser *p, DParserExpr *l, const DParserToken3 *op, const DParserToken *nm,
                                  const DParserToken *dbnm)
{
    DParserExpr *name;
    /* As in the FROM clause, the last part of the name takes the same argument position whether or
       not a schema precedes it. */
    if (dbnm->n) {
        DParserToken span = DParserSpan(nm, dbnm);
        name = DParserAddExpr(p, NULL, NULL, NULL, NULL, nm, dbnm, &span);
    } else {
        name = DParserAddExpr(p, NULL, NULL, NULL, NULL, NULL, nm, nm);
    }
    return DParserGrammarIn(p, l, op, name, dbnm->n ? dbnm : nm);
}

static int cut(int *kind, int code, int length)
{
    *kind = code;
    return length;
}

/* Looks at no more than two bytes, longest match first, so "<=>" is cut here as "<=" and leaves
   ">" for the next call. "=" and "==" share one code. */
int DParserCutOperator(const unsigned char *z, const DParserOperatorCodes *c, int *kind)
{
    switch (z[0]) {
    case '=':
        return cut(kind, c->eq, z[1] == '=' ? 2 : 1);
    case '<':
        if (z[1] == '=')
            return cut(kind, c->le, 2);
        if (z[1] == '>')
            return cut(kind, c->ne, 2);
        if (z[1] == '<')
            return cut(kind, c->lshift, 2);
        return cut(kind, c->lt, 1);
    case '>':
        if (z[1] == '=')
            return cut(kind, c->ge, 2);
        if (z[1] == '>')
            return cut(kind, c->rshift, 2);
        return cut(kind, c->gt, 1);
    case '!':
        if (z[1] == '=')
            return cut(kind, c->ne, 2);
        /* A "!" at the very end counts as one byte, so the caller does not step over the
           terminating NUL. */
        return cut(kind, c->illegal, z[1] ? 2 : 1);
    case '|':
        if (z[1] == '|')
            return cut(kind, c->concat, 2);
        return cut(kind, c->bitor_, 1);
    default:
        return 0;
    }
}

int DParserScanSpace(const unsigned char *z)
{
    int i = 0;
    while (DParserIsSpace(z[i]))
        i++;
    return i;
}

/* Returns an index from z, not from the starting point, and leaves the newline out: "--a" with
   from 2 gives 3. */
int DParserScanToLineEnd(const unsigned char *z, int from)
{
    while (z[from] && z[from] != '\n')
        from++;
    return from;
}

int DParserScanBlockComment(const unsigned char *z)
{
    int i;
    for (i = 3; z[i] && (z[i] != '/' || z[i - 1] != '*'); i++) {
    }
    return z[i] ? i + 1 : i;
}

int DParserScanQuoted(const unsigned char *z, int *closed)
{
    unsigned char q = z[0];
    int i;
    for (i = 1; z[i]; i++) {
        if (z[i] == q) {
            /* A doubled quote is stepped over as a pair: 'it''s' is one token of 7 bytes. A
               backslash has no special meaning here. */
            if (z[i + 1] == q) {
                i++;
                continue;
            }
            *closed = 1;
            return i + 1;
        }
    }
    *closed = 0;
    return i;
}

int DParserScanNumber(const unsigned char *z, int *isFloat)
{
    int i = 0;
    *isFloat = 0;
    while (DParserIsDigit(z[i]))
        i++;
    if (z[i] == '.') {
        i++;
        while (DParserIsDigit(z[i]))
            i++;
        *isFloat = 1;
    }
    /* The digit is checked before anything is consumed, so "1e+5" is taken whole, while "1e+"
       stops after the 1. */
    if ((z[i] == 'e' || z[i] == 'E') &&
        (DParserIsDigit(z[i + 1]) || ((z[i + 1] == '+' || z[i + 1] == '-') && DParserIsDigit(z[i + 2])))) {
        /* Skips the e and the byte after it, which is a sign or the first exponent digit. */
        i += 2;
        while (DParserIsDigit(z[i]))
            i++;
        *isFloat = 1;
    }
    return i;
}

/* Entry 0 stays zero, so a run of identifier bytes stops at the terminating NUL without a test of
   its own. */
const unsigned char DParserDollarIdChars[256] = {
    ['$'] = 1, ['0' ... '9'] = 1, ['A' ... 'Z'] = 1, ['_'] = 1, ['a' ... 'z'] = 1, [0x80 ... 0xFF] = 1,
};

int DParserIsDollarIdChar(unsigned char c)
{
    return DParserDollarIdChars[c];
}

int DParserQuotedToken(const unsigned char *z, int *kind, int okKind, int illegalKind)
{
    int closed;
    int n = DParserScanQuoted(z, &closed);
    *kind = closed ? okKind : illegalKind;
    return n;
}

/* Swallowing the glued bytes keeps "12ab" one illegal token of 4 bytes instead of a number
   followed by a name. */
int DParserNumberToken(const unsigned char *z, int *kind, int intKind, int floatKind, int illegalKind)
{
    int isFloat;
    int i = DParserScanNumber(z, &isFloat);
    *kind = isFloat ? floatKind : intKind;
    while (DParserIsDollarIdChar(z[i])) {
        *kind = illegalKind;
        i++;
    }
    return i;
}

int DParserScanHexBlob(const unsigned char *z, int *valid)
{
    int i;
    *valid = 1;
    /* A bad digit clears the flag but does not stop the scan, so the whole literal is consumed as
       one token. */
    for (i = 2; z[i] && z[i] != '\''; i++) {
        if (!DParserIsXDigit(z[i]))
            *valid = 0;
    }
    /* The digits start at index 2, so an even closing index means an even digit count: x'AB'
       closes at 4 and is valid, x'ABC' closes at 5 and is not. An empty x'' closes at 2 and is
       valid. */
    if (z[i] != '\'' || (i % 2) != 0)
        *valid = 0;
    return z[i] ? i + 1 : i;
}
