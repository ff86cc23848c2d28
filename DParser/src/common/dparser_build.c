/*
 * Builds the SELECT model from the bottom up: columns, join nodes, expressions and clause records
 * come first, and DParserSelect then ties them into one model at the end of the handle's list.
 * DParserSetSelectInternalPointer must follow for the same statement, because it writes clause
 * positions into whichever model is last. Lists are passed around by their first element, which
 * also remembers the end, while trees are linked both ways through left, right and parent. Since
 * memory comes from the arena, a failed step can drop its pieces without walking them.
 */
#include "DParser/src/common/dparser_build.h"

#include <stdlib.h>
#include <string.h>

/* Records and strings live in the handle's arena (DParserArenaAlloc) and go with it in dparser_free:
 * the delete functions only cut a record out of the list that holds it. */

/* One name part: name, formatted text, start, length and quote, from one token, into a fresh (cleared)
 * record, where an absent part is already all cleared. The name shares the text's bytes unless dequoting
 * or folding changes them. */
static inline void setPart(DParser *p, const DParserToken *t, char **name, char **text, const char **start,
                           int32_t *len, const char **quote)
{
    if (!t)
        return;
    *start = t->z;
    *len = (int32_t)t->n;
    /* A zero-length token still leaves its position behind but no strings, so a start can be set
       while the text is null. */
    if (t->n == 0 || !t->z)
        return;
    *text = DParserArenaNamePart(p, t, name);
    *quote = DParserTokenQuote(t);
}

/* Copies the half-open range from..to, both pointing into the same text: offsets 7 and 11 give 4
   bytes. An empty or reversed range gives null, which also keeps the subtraction below from
   wrapping. */
static char *copyRange(DParser *p, const char *from, const char *to)
{
    DParserToken t;
    if (!from || !to || to <= from)
        return NULL;
    t.z = from;
    t.n = (uint32_t)(to - from);
    return DParserArenaString(p, &t);
}

static char *copyText(DParser *p, const char *text)
{
    DParserToken t;
    if (!text)
        return NULL;
    t.z = text;
    t.n = (uint32_t)strlen(text);
    /* An empty text becomes one cleared byte, which reads as an empty string, so a caller can tell
       empty from absent. */
    return t.n ? DParserArenaString(p, &t) : (char *)DParserArenaAlloc(p, 1);
}

/* ---- SELECT model ---- */

void DParserSelect(DParser *p, int32_t distinct, DParserColumn *columns, DParserTab *from,
                   DParserSelectCondition *where, DParserSelectCondition *having, DParserColumnList *orderBy,
                   DParserColumnList *groupBy, DParserSelectLimit *limit)
{
    DParserSelectModel *m, *last;
    if (!p)
        return;
    m = (DParserSelectModel *)DParserArenaAlloc(p, sizeof(*m));
    /* The pieces have no model to hold them now, so each is handed to its delete function; their
       memory stays in the arena until the handle goes. */
    if (!m) {
        DParserDeleteSelectCol(p, columns);
        DParserDeleteSelectTab(p, from);
        DParserDeleteSelectWhere(p, where);
        DParserDeleteSelectHaving(p, having);
        DParserDeleteSelectOrderBy(p, orderBy);
        DParserDeleteSelectGroupBy(p, groupBy);
        DParserDeleteSelectLimit(p, limit);
        return;
    }
    m->distinct = distinct;
    m->columns = columns;
    m->from = from;
    m->where = where;
    m->having = having;
    m->orderBy = orderBy;
    m->groupBy = groupBy;
    m->limit = limit;
    if (!p->selects) {
        p->selects = m;
        return;
    }
    /* Appending keeps the models in the order of the calls. The new record arrives cleared, so its
       null next ends the list. */
    for (last = p->selects; last->next; last = last->next) {
    }
    last->next = m;
    m->prev = last;
}

/* Writes to the last model in the list, so a second DParserSelect before this call would leave the
   earlier model without positions. With no model at all the call does nothing. */
void DParserSetSelectInternalPointer(DParser *p, const char *selectStart, const char *intoStart,
                                     const char *fromStart, const char *end)
{
    DParserSelectModel *m;
    if (!p || !p->selects)
        return;
    for (m = p->selects; m->next; m = m->next) {
    }
    m->selectStart = selectStart;
    m->intoStart = intoStart;
    m->fromStart = fromStart;
    m->end = end;
    /* These clauses have records with a span of their own, so their starts are read from there,
       and an absent clause gets null. The starts above have no such record and must come from the
       caller. */
    m->whereStart = m->where ? m->where->span.z : NULL;
    m->groupByStart = m->groupBy ? m->groupBy->span.z : NULL;
    m->havingStart = m->having ? m->having->span.z : NULL;
    m->orderByStart = m->orderBy ? m->orderBy->span.z : NULL;
    m->limitStart = m->limit ? m->limit->span.z : NULL;
}

/* Removes m and everything after it: with models A, B, C, deleting B leaves A alone and frees the
   part texts of both B and C. */
void DParserDeleteSelect(DParser *p, DParserSelectModel *m)
{
    int i;
    if (!p || !m)
        return;
    if (m->prev)
        m->prev->next = NULL;
    /* The first model has no predecessor to cut, so the handle's own pointer is cleared instead. */
    if (p->selects == m)
        p->selects = NULL;
    /* The texts dparser_select_by_parts made are the only memory of their own. */
    for (; m; m = m->next)
        for (i = 0; i < 8; i++)
            if (m->parts[i]) { /* most models never made them: no call for each null */
                free(m->parts[i]);
                /* Clearing the slot means a repeated delete of the same model finds nothing left
                   to free. */
                m->parts[i] = NULL;
            }
}

/* ---- Columns ---- */

/* A list's end. Long select, sort and USING lists are built one item at a time, so the first item
 * keeps the end found last; the walk on from it only moves when the list was joined behind its back. */
static DParserColumn *veryLast(DParserColumn *list)
{
    DParserColumn *c;
    if (!list)
        return NULL;
    for (c = list->last ? list->last : list; c->next; c = c->next) {
    }
    return c;
}

/* Returns the first column of the list, so the caller must keep the result: it is the new column
   when the list was empty and the old head otherwise. If the arena fails, the column is dropped
   and the list comes back unchanged. */
DParserColumn *DParserAddSelectCol(DParser *p, DParserColumn *list, const DParserToken *qualifier,
                                   const DParserToken *name, const DParserToken *alias,
                                   const DParserToken *span, DParserExpr *expr)
{
    DParserColumn *c, *last;
    if (!p) {
        return list;
    }
    c = (DParserColumn *)DParserArenaAlloc(p, sizeof(*c));
    if (!c) {
        DParserDeleteExpr(p, expr);
        return list;
    }
    if (span)
        c->span = *span;
    setPart(p, qualifier, &c->qualifierName, &c->qualifierText, &c->qualifierStart, &c->qualifierLen,
            &c->qualifierQuote);
    setPart(p, name, &c->name, &c->nameText, &c->nameStart, &c->nameLen, &c->nameQuote);
    setPart(p, alias, &c->aliasName, &c->aliasText, &c->aliasStart, &c->aliasLen, &c->aliasQuote);
    c->owner = p;
    if (span)
        c->wholeSpan = *span;
    c->wholeStart = span ? span->z : NULL;
    c->expr = expr;
    if (!list)
        return c;
    last = veryLast(list);
    last->next = c;
    c->prev = last;
    /* Only the head keeps the end. Missing this update would cost a longer walk on the next
       append, not a wrong result, since veryLast follows next from wherever it starts. */
    list->last = c;
    return list;
}

DParserColumn *DParserGetLastSelectCol(DParser *p, DParserColumn *list)
{
    DParserColumn *c = veryLast(list);
    (void)p;
    if (!c)
        return NULL;
    /* Trailing items with an empty span are stepped over: lengths 3, 0, 0 give the first column.
       The walk stops at the head, so a list whose items are all empty gives its head rather than
       null. */
    while (c->span.n == 0 && c->prev)
        c = c->prev;
    return c;
}

/* Acts on the column appended last, so it has to run before the next sort item is added; the same
   holds for the two setters below. */
void DParserSetSelectOrderByDesc(DParser *p, DParserColumn *list, int32_t value)
{
    DParserColumn *c = veryLast(list);
    (void)p;
    if (c)
        c->desc = value == 1 ? 1 : 0;
}

void DParserSetSelectOrderByNulls(DParser *p, DParserColumn *list, int32_t value)
{
    DParserColumn *c = veryLast(list);
    (void)p;
    if (c)
        c->nullsOrder = value;
}

void DParserSetSelectGroupByFunc(DParser *p, DParserColumn *list, const DParserToken *token)
{
    DParserColumn *c = veryLast(list);
    if (!c || !p)
        return;
    c->func = DParserArenaName(p, token);
}

/* Blanks the column's strings, quotes, expression and whole span but leaves it linked in its list.
   Its own span and the recorded starts and lengths stay as they were. */
void _DParserDeleteSelectCol(DParser *p, DParserColumn *c)
{
    (void)p;
    if (!c)
        return;
    c->qualifierName = c->qualifierText = c->name = c->nameText = c->aliasName = c->aliasText = NULL;
    c->qualifierQuote = c->nameQuote = c->aliasQuote = NULL;
    c->wholeName = c->func = NULL;
    c->wholeSpan.z = NULL;
    c->wholeSpan.n = 0;
    c->expr = NULL;
}

/* Cuts c and all columns behind it from the list: a, b, c cut at b leaves a. A head has nothing
   before it to cut from, so the caller drops its own pointer instead. */
void DParserDeleteSelectCol(DParser *p, DParserColumn *c)
{
    DParserColumn *first;
    (void)p;
    if (!c || !c->prev)
        return;
    c->prev->next = NULL;
    for (first = c->prev; first->prev; first = first->prev) {
    }
    /* The remembered end may lie in the part just cut off. Left alone, the next append would
       attach there and be lost from the list. */
    first->last = c->prev;
}

/* ---- Join tree ---- */

static void setTabComplex(DParserTab *t, const DParserToken *span)
{
    static const DParserToken none = {NULL, 0};
    /* A copy made for an earlier span would be stale, so it is dropped and the text can be made
       again from the new span. */
    t->complex = NULL;
    t->complexSpan = span ? *span : none;
    t->complexStart = span ? span->z : NULL;
}

/* Makes one of three things: a leaf with name parts when left is null, a join node when left is
   given, or, with existing, that same node with a new span and new sides. The name parts count for
   a leaf alone; in the other two cases nameExpr is dropped. */
DParserTab *DParserAddSelectTab(DParser *p, DParserTab *left, DParserTab *right,
                                const DParserToken *qualifier, const DParserToken *table,
                                const DParserToken *alias, const DParserToken *span, DParserTab *existing,
                                DParserExpr *nameExpr)
{
    DParserTab *t;
    if (!p)
        return NULL;
    if (existing) {
        t = existing;
        if (span)
            t->span = *span;
        setTabComplex(t, span);
        DParserDeleteExpr(p, nameExpr);
    } else {
        t = (DParserTab *)DParserArenaAlloc(p, sizeof(*t));
        if (!t) {
            DParserDeleteSelectTab(p, left);
            DParserDeleteSelectTab(p, right);
            DParserDeleteExpr(p, nameExpr);
            return NULL;
        }
        t->owner = p;
        if (span)
            t->span = *span;
        setTabComplex(t, span);
        if (!left) {
            setPart(p, qualifier, &t->qualifierName, &t->qualifierText, &t->qualifierStart, &t->qualifierLen,
                    &t->qualifierQuote);
            setPart(p, table, &t->tableName, &t->tableText, &t->tableStart, &t->tableLen, &t->tableQuote);
            setPart(p, alias, &t->aliasName, &t->aliasText, &t->aliasStart, &t->aliasLen, &t->aliasQuote);
            t->nameExpr = nameExpr;
        } else {
            DParserDeleteExpr(p, nameExpr);
        }
    }
    /* Both sides are written in each case, so an existing node loses its old sides even when null
       is passed. */
    t->left = left;
    t->right = right;
    if (left)
        left->parent = t;
    if (right)
        right->parent = t;
    return t;
}

/* Completes a join node after DParserAddSelectTab has made it. Each argument acts on its own: a
   null condition or null join tokens leave what the node already has, and onExpr is taken over by
   the node, or dropped when there is none. */
void DParserSetSelectTabJoinAction(DParser *p, DParserTab *node, const DParserToken3 *joinTokens,
                                   int32_t raise, DParserExpr *onExpr)
{
    if (!p || !node) {
        DParserDeleteExpr(p, onExpr);
        return;
    }
    if (raise)
        node->parens++;
    if (onExpr) {
        DParserDeleteExpr(p, node->onExpr);
        node->onExpr = onExpr;
    }
    if (joinTokens) {
        /* Four tokens are read from the set despite the type's name, enough for NATURAL LEFT OUTER
           JOIN. */
        node->joinOp = DParserArenaCombinedTokens(p, &joinTokens->t[0], &joinTokens->t[1], &joinTokens->t[2],
                                                  &joinTokens->t[3]);
    }
}

/* Records one pair of parentheses and returns the node that now stands for the whole. The caller
   must put that result where the old node was, because the first pair around a plain table yields
   a new node. A zero flag gives null, not the node. */
DParserTab *DParserSetSelectTabParen(DParser *p, DParserTab *node, int32_t flag, const DParserToken *span)
{
    DParserTab *wrap;
    if (!p || !node || !flag)
        return NULL;
    /* A node with a left side is a join or an earlier wrapper, so another pair is just counted:
       for ((a)) the first call wraps a with a count of 1 and the second raises the wrapper to 2. */
    if (node->left) {
        node->parens++;
        if (span)
            node->span = *span;
        return node;
    }
    wrap = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, NULL, span, NULL, NULL);
    /* Without memory for a wrapper the bare table is returned, so the parentheses are lost but the
       table is not. */
    if (!wrap)
        return node;
    wrap->left = node;
    /* Has to be read before node->parent is overwritten below, or the wrapper would become its own
       parent. The old parent's left or right still points to node until the caller links the
       wrapper. */
    wrap->parent = node->parent;
    wrap->parens = 1;
    node->parent = wrap;
    return wrap;
}

void DParserDeleteSelectTab(DParser *p, DParserTab *t)
{
    (void)p;
    (void)t;
}

/* ---- Expressions ---- */

static DParserExpr *newExpr(DParser *p)
{
    DParserExpr *e = (DParserExpr *)DParserArenaAlloc(p, sizeof(*e));
    if (e)
        e->owner = p;
    return e;
}

/* Makes a leaf from up to four name parts. complexSpan stays empty here, so the leaf's full text
   is taken from fullSpan. */
static DParserExpr *newNamedExpr(DParser *p, const DParserToken *p0, const DParserToken *p1,
                                 const DParserToken *p2, const DParserToken *name, const DParserToken *span)
{
    DParserExpr *e = newExpr(p);
    if (!e)
        return NULL;
    setPart(p, p0, &e->parent0Name, &e->parent0Text, &e->parent0Start, &e->parent0Len, &e->parent0Quote);
    setPart(p, p1, &e->parent1Name, &e->parent1Text, &e->parent1Start, &e->parent1Len, &e->parent1Quote);
    setPart(p, p2, &e->parent2Name, &e->parent2Text, &e->parent2Start, &e->parent2Len, &e->parent2Quote);
    setPart(p, name, &e->name, &e->nameText, &e->nameStart, &e->nameLen, &e->nameQuote);
    if (span) {
        e->span = *span;
        e->fullSpan = *span;
        e->complexStart = span->z;
    }
    return e;
}

/* The sides choose the shape. No left gives a leaf with the name parts; left alone gives a node
   whose right side is a new leaf made from the name parts; both sides give a plain operator node.
   The operator itself is set later through DParserSetExprOp. */
DParserExpr *DParserAddExpr(DParser *p, DParserExpr *left, DParserExpr *right, const DParserToken *parent0,
                            const DParserToken *parent1, const DParserToken *parent2,
                            const DParserToken *name, const DParserToken *span)
{
    DParserExpr *e;
    if (!p)
        return NULL;
    if (!left) {
        e = newNamedExpr(p, parent0, parent1, parent2, name, span);
    } else if (!right) {
        e = newExpr(p);
        if (e) {
            /* The span goes to the new right leaf and the node above it gets none yet. If the leaf
               cannot be made, the node is still returned with its left side alone. */
            right = newNamedExpr(p, parent0, parent1, parent2, name, span);
        }
    } else {
        e = newExpr(p);
        if (e && span) {
            e->span = *span;
            e->fullSpan = *span;
            e->complexStart = span->z;
        }
    }
    /* Both sides were given up by the caller, so they are dropped here; DParserUsingTokenToExpr
       relies on that and does not delete them again. */
    if (!e) {
        DParserDeleteExpr(p, left);
        DParserDeleteExpr(p, right);
        return NULL;
    }
    e->left = left;
    e->right = right;
    if (left)
        left->parent = e;
    if (right)
        right->parent = e;
    return e;
}

void DParserSetExprOp(DParser *p, DParserExpr *e, const DParserToken *op, const DParserToken3 *ops,
                      const DParserToken *span, int32_t paren, DParserColumn *listItems)
{
    if (!p || !e) {
        DParserDeleteSelectCol(p, listItems);
        return;
    }
    if (paren) {
        /* A node without two operands gets a nameless leaf as its left side, carrying the span it
           had so far. This must come before the new span is stored below, or the leaf would
           receive the outer span too. */
        if (!e->left || !e->right) {
            DParserExpr *inner = DParserAddExpr(p, NULL, NULL, NULL, NULL, NULL, NULL, &e->span);
            DParserDeleteExpr(p, e->left);
            e->left = inner;
            if (inner)
                inner->parent = e;
        }
        e->parens++;
    }
    if (op) {
        e->op = DParserArenaString(p, op);
    }
    /* Runs after the single operator, so when both are given the combined one stays. */
    if (ops) {
        e->op = DParserArenaCombinedTokens(p, &ops->t[0], &ops->t[1], &ops->t[2], &ops->t[3]);
    }
    if (span) {
        e->span = *span;
        /* Forgets any text already copied, so the next request copies the new span. fullSpan keeps
           its earlier value. */
        e->complex = NULL;
        e->complexSpan = *span;
    }
    if (listItems) {
        DParserDeleteSelectCol(p, e->listItems);
        e->listItems = listItems;
    }
}

/* Moves a name part instead of sharing it: the source is cleared, so the part is afterwards found
   on one node only. The two nodes must differ, or the part would be wiped. */
static void movePart(char **name, char **text, const char **start, int32_t *len, const char **quote,
                     char **fromName, char **fromText, const char **fromStart, int32_t *fromLen,
                     const char **fromQuote)
{
    *name = *fromName;
    *text = *fromText;
    *start = *fromStart;
    *len = *fromLen;
    *quote = *fromQuote;
    *fromName = *fromText = NULL;
    *fromQuote = *fromStart = NULL;
    *fromLen = 0;
}

/* Marks e as an aggregate call when the function is one of the five below, compared without regard
   to case. With any other function e is left unchanged. */
void DParserSetExprAggreFunc(DParser *p, DParserExpr *e, const DParserToken *func, DParserColumn *args,
                             const DParserToken *arg)
{
    static const char *const aggregates[] = {"SUM", "MAX", "MIN", "AVG", "COUNT"};
    char *name;
    size_t i;
    int known = 0;
    if (!p || !e || !func || (!args && !arg))
        return;
    name = DParserArenaString(p, func);
    if (!name)
        return;
    for (i = 0; i < sizeof(aggregates) / sizeof(aggregates[0]) && !known; i++)
        known = DParserStrICmp(name, aggregates[i]) == 0;
    if (!known) {
        return;
    }
    /* An argument list whose first item has no text falls through to the single-token form further
       down, as might serve the star in COUNT(*). */
    if (args && args->span.n != 0) {
        DParserExpr *a = args->expr;
        /* More than one argument with text, as in COUNT(a, b), is not recorded as an aggregate;
           trailing blank items do not count against it. */
        if (DParserGetLastSelectCol(p, args) != args) {
            return;
        }
        e->isAggre = 1;
        e->aggreFunc = name;
        e->aggreParam = DParserArenaString(p, &args->span);
        /* For SUM(t.price) this lifts t and price from the argument's expression to e, so a reader
           of e sees the column it works on. An argument without an expression leaves e with just
           the function and parameter text. */
        if (a) {
            movePart(&e->parent0Name, &e->parent0Text, &e->parent0Start, &e->parent0Len, &e->parent0Quote,
                     &a->parent0Name, &a->parent0Text, &a->parent0Start, &a->parent0Len, &a->parent0Quote);
            movePart(&e->parent1Name, &e->parent1Text, &e->parent1Start, &e->parent1Len, &e->parent1Quote,
                     &a->parent1Name, &a->parent1Text, &a->parent1Start, &a->parent1Len, &a->parent1Quote);
            movePart(&e->parent2Name, &e->parent2Text, &e->parent2Start, &e->parent2Len, &e->parent2Quote,
                     &a->parent2Name, &a->parent2Text, &a->parent2Start, &a->parent2Len, &a->parent2Quote);
            movePart(&e->name, &e->nameText, &e->nameStart, &e->nameLen, &e->nameQuote, &a->name,
                     &a->nameText, &a->nameStart, &a->nameLen, &a->nameQuote);
        }
        return;
    }
    if (arg) {
        e->isAggre = 1;
        e->aggreFunc = name;
        e->aggreParam = DParserArenaString(p, arg);
        return;
    }
}

/* Makes one operand such as a.id. The qualified name is not written in the SQL, so the leaf has
   names but no positions, quotes or formatted text. */
static DParserExpr *usingSide(DParser *p, DParserTab *t, const DParserToken *column)
{
    DParserExpr *e = newExpr(p);
    if (!e)
        return NULL;
    e->parent1Name = copyText(p, t->qualifierName);
    e->parent2Name = copyText(p, t->tableName);
    e->name = DParserArenaName(p, column);
    return e;
}

/* Spells out a USING list as equalities: USING (id, code) between a and b becomes a.id = b.id AND
   a.code = b.code. Further columns are added on top, so the first two pairs end up deepest on the
   left. */
DParserExpr *DParserUsingTokenToExpr(DParser *p, DParserTab *left, DParserTab *right, DParserDToken *columns)
{
    DParserExpr *result = NULL;
    DParserDToken *c;
    if (!p || !left || !right || !columns)
        return NULL;
    for (c = columns; c; c = c->next) {
        DParserExpr *l = usingSide(p, left, &c->token);
        DParserExpr *r = usingSide(p, right, &c->token);
        DParserExpr *eq;
        if (!l || !r) {
            DParserDeleteExpr(p, l);
            DParserDeleteExpr(p, r);
            /* Running out of memory ends the loop with the pairs joined so far, which may be none. */
            break;
        }
        eq = DParserAddExpr(p, l, r, NULL, NULL, NULL, NULL, NULL);
        if (!eq)
            break;
        eq->op = copyText(p, "=");
        if (result) {
            DParserExpr *both = DParserAddExpr(p, result, eq, NULL, NULL, NULL, NULL, NULL);
            if (!both) {
                /* DParserAddExpr has already dropped the old result along with eq, so it must not
                   be returned. */
                result = NULL;
                break;
            }
            both->op = copyText(p, "AND");
            result = both;
        } else {
            result = eq;
        }
    }
    return result;
}

/* Expressions are in no list, so there is nothing to unlink. Calls mark the point where a tree is
   given up, and links into it are not cleared. */
void DParserDeleteExpr(DParser *p, DParserExpr *e)
{
    (void)p;
    (void)e;
}

/* ---- Clauses ---- */

static DParserSelectCondition *newCondition(DParser *p, DParserExpr *expr, const DParserToken *span)
{
    DParserSelectCondition *c;
    if (!p)
        return NULL;
    c = (DParserSelectCondition *)DParserArenaAlloc(p, sizeof(*c));
    if (!c) {
        DParserDeleteExpr(p, expr);
        return NULL;
    }
    if (span)
        c->span = *span;
    c->expr = expr;
    return c;
}

DParserSelectCondition *DParserAddSelectWhere(DParser *p, DParserExpr *expr, const DParserToken *span)
{
    return newCondition(p, expr, span);
}

DParserSelectCondition *DParserAddSelectHaving(DParser *p, DParserExpr *expr, const DParserToken *span)
{
    return newCondition(p, expr, span);
}

static DParserColumnList *newColumnList(DParser *p, DParserColumn *columns, const DParserToken *span)
{
    DParserColumnList *l;
    /* An empty column list gives no record at all, so code that holds a record can rely on at
       least one column. */
    if (!p || !columns)
        return NULL;
    l = (DParserColumnList *)DParserArenaAlloc(p, sizeof(*l));
    if (!l) {
        DParserDeleteSelectCol(p, columns);
        return NULL;
    }
    if (span)
        l->span = *span;
    l->columns = columns;
    return l;
}

DParserColumnList *DParserAddSelectOrderBy(DParser *p, DParserColumn *columns, const DParserToken *span)
{
    DParserColumnList *l = newColumnList(p, columns, span);
    if (l)
        l->text = DParserArenaString(p, span);
    return l;
}

DParserColumnList *DParserAddSelectGroupBy(DParser *p, DParserColumn *columns, const DParserToken *span)
{
    DParserColumnList *l = newColumnList(p, columns, span);
    DParserColumn *last;
    if (l) {
        last = DParserGetLastSelectCol(p, columns);
        /* Runs from the first column to the end of the last one with text: columns at offsets 20
           and 23, one byte each, copy bytes 20 up to 24. last cannot be null here, since a record
           exists only for a list with a column. */
        l->text = copyRange(p, columns->span.z, last->span.z ? last->span.z + last->span.n : NULL);
    }
    return l;
}

DParserSelectLimit *DParserAddSelectLimit(DParser *p, const DParserToken *limit, const DParserToken *offset,
                                          const DParserToken *span)
{
    DParserSelectLimit *l;
    if (!p)
        return NULL;
    l = (DParserSelectLimit *)DParserArenaAlloc(p, sizeof(*l));
    if (!l)
        return NULL;
    if (span)
        l->span = *span;
    l->limit = DParserArenaName(p, limit);
    l->offset = DParserArenaName(p, offset);
    l->whole = DParserArenaString(p, span);
    return l;
}

/* Clause records belong to no list, so this and the four functions below have nothing to undo. */
void DParserDeleteSelectWhere(DParser *p, DParserSelectCondition *c)
{
    (void)p;
    (void)c;
}

void DParserDeleteSelectHaving(DParser *p, DParserSelectCondition *c)
{
    (void)p;
    (void)c;
}

void DParserDeleteSelectOrderBy(DParser *p, DParserColumnList *l)
{
    (void)p;
    (void)l;
}

void DParserDeleteSelectGroupBy(DParser *p, DParserColumnList *l)
{
    (void)p;
    (void)l;
}

void DParserDeleteSelectLimit(DParser *p, DParserSelectLimit *l)
{
    (void)p;
    (void)l;
}

/* ---- Token lists ---- */

DParserDToken *DParserAddToken(DParser *p, DParserDToken *list, const DParserToken *token)
{
    DParserDToken *node;
    if (!p || !token)
        return list;
    node = (DParserDToken *)DParserArenaAlloc(p, sizeof(*node));
    if (!node)
        return list;
    node->token = *token;
    /* token stays this item's own text, while the head's span grows to cover the whole list as
       items are added. */
    node->span = *token;
    return DParserAddDToken(p, list, node);
}

/* Appends a node or a whole chain and returns the head. The chain's end is found first, because it
   becomes the end of the joined list. */
DParserDToken *DParserAddDToken(DParser *p, DParserDToken *list, DParserDToken *node)
{
    DParserDToken *last, *tail;
    const char *end;
    (void)p;
    if (!node)
        return list;
    for (tail = node->last ? node->last : node; tail->next; tail = tail->next) {
    }
    if (!list) {
        list = node;
    } else {
        for (last = list->last ? list->last : list; last->next; last = last->next) {
        }
        last->next = node;
        node->prev = last;
        /* Just the head of the joined list may remember an end, so the old head of the chain gives
           its up. */
        node->last = NULL;
    }
    list->last = tail;
    end = node->span.z ? node->span.z + node->span.n : NULL;
    /* Stretches the head's span to the end of the new part: a head at offset 10 with a node at 14
       of length 3 ends at 17, giving length 7. The test keeps the unsigned length from wrapping
       when the node does not lie behind the head. */
    if (end && list->span.z && end > list->span.z)
        list->span.n = (uint32_t)(end - list->span.z);
    return list;
}

/* Cuts this token and those after it, then moves the head's remembered end back, as
   DParserDeleteSelectCol does for columns. */
void DParserDeleteToken(DParser *p, DParserDToken *node)
{
    DParserDToken *first;
    (void)p;
    if (!node || !node->prev)
        return;
    node->prev->next = NULL;
    for (first = node->prev; first->prev; first = first->prev) {
    }
    first->last = node->prev;
}
