/* Object records of the SQL Server dialect, the actions of its CREATE statements and its SELECT shapes. */
#include "DParser/src/mssql/dparser_mssql_int.h"
#include "dparser_mssql_parse.h"

#include <stdlib.h>

/* Turns pieces recognised by the SQL Server grammar into object records and SELECT tree nodes. The
   statement functions compute offsets from token pointers and pass them to the create functions,
   which allocate a zeroed record, fill in its names and append it to a chain in the shared state.
   The SELECT functions mostly reduce a construct to its source text and hand it to the common
   builders. Tokens must point into pParser->text, because each offset is a distance from its
   start. DParserMSSQLFree finally releases the chains, the four-part name and the state. */
static int32_t offsetOf(DParserMSSQLState *s, const char *z)
{
    /* A null pointer gives 0, the same value as the first byte of the text, so 0 alone does not
       prove that something was found. */
    return z ? (int32_t)(z - s->pParser->text) : 0;
}

void DParserMSSQLCreateView(DParserMSSQLState *s, const DParserToken *name, int32_t colOffset,
                            int32_t colLength, int32_t bodyOffset, int32_t bodyLength, int32_t options)
{
    DParserMSSQLView *v;
    if (!s)
        return;
    v = (DParserMSSQLView *)calloc(1, sizeof(*v));
    /* When the allocation fails nothing is appended and the count is left alone, so viewCount
       keeps matching the chain. */
    if (!v)
        return;
    /* The record owns this string: DParserMSSQLDeleteView hands it to free, so it has to be heap
       memory. */
    v->name = DParserGetNameFromToken(s->pParser, name);
    v->colOffset = colOffset;
    v->colLength = colLength;
    v->bodyOffset = bodyOffset;
    v->bodyLength = bodyLength;
    v->options = options;
    DPARSER_APPEND(s->views, v);
    s->viewCount++;
}

void DParserMSSQLCreateTrigger(DParserMSSQLState *s, const DParserToken *name, int32_t bodyOffset,
                               int32_t options)
{
    DParserMSSQLTrigger *t;
    if (!s)
        return;
    t = (DParserMSSQLTrigger *)calloc(1, sizeof(*t));
    if (!t)
        return;
    t->name = DParserGetNameFromToken(s->pParser, name);
    t->bodyOffset = bodyOffset;
    t->options = options;
    DPARSER_APPEND(s->triggers, t);
    s->triggerCount++;
}

void DParserMSSQLCreateProcFunc(DParserMSSQLState *s, const DParserToken *schema, const DParserToken *name,
                                const DParserToken *type, const DParserToken *number, int32_t createOffset,
                                int32_t nameOffset, int32_t afterNameOffset)
{
    DParserMSSQLProcFunc *r;
    if (!s)
        return;
    r = (DParserMSSQLProcFunc *)calloc(1, sizeof(*r));
    if (!r)
        return;
    /* DParserMSSQLProcStatement passes a NULL schema for a one-part name, so
       DParserGetNameFromToken has to accept a null token here. */
    r->schema = DParserGetNameFromToken(s->pParser, schema);
    r->name = DParserGetNameFromToken(s->pParser, name);
    r->type = DParserGetNameFromToken(s->pParser, type);
    /* For ;2 the token has n = 2 and the copied part n = 1. A missing token, or one holding
       nothing but the semicolon, leaves number at the NULL that calloc gave it. */
    if (number && number->n > 1) {
        /* The PROC_NUM token begins with its semicolon. */
        DParserToken digits = {number->z + 1, number->n - 1};
        r->number = DParserGetNameFromToken(s->pParser, &digits);
    }
    r->createOffset = createOffset;
    r->nameOffset = nameOffset;
    r->afterNameOffset = afterNameOffset;
    DPARSER_APPEND(s->procs, r);
    s->procCount++;
}

void DParserMSSQLCreate4Parts(DParserMSSQLState *s, const DParserToken *part1, const DParserToken *part2,
                              const DParserToken *part3, const DParserToken *part4)
{
    const DParserToken *parts[4] = {part1, part2, part3, part4};
    DParserMSSQL4Parts *f;
    int i;
    if (!s)
        return;
    DParserMSSQLDelete4Parts(s->fourParts);
    /* Cleared before the allocation: if calloc fails, the state must not keep a pointer to the
       record just freed, which DParserMSSQLFree would free again. */
    s->fourParts = NULL;
    f = (DParserMSSQL4Parts *)calloc(1, sizeof(*f));
    if (!f)
        return;
    for (i = 0; i < 4; i++)
        f->part[i] = DParserGetNameFromToken(s->pParser, parts[i]);
    s->fourParts = f;
}

/* Frees the record without unlinking it from prev and next, so it suits a chain that is being torn
   down as a whole, as in DParserMSSQLFree. */
void DParserMSSQLDeleteView(DParserMSSQLView *v)
{
    if (!v)
        return;
    free(v->name);
    free(v);
}

void DParserMSSQLDeleteTrigger(DParserMSSQLTrigger *t)
{
    if (!t)
        return;
    free(t->name);
    free(t);
}

void DParserMSSQLDeleteProcFunc(DParserMSSQLProcFunc *r)
{
    if (!r)
        return;
    free(r->schema);
    free(r->name);
    free(r->type);
    free(r->number);
    free(r);
}

void DParserMSSQLDelete4Parts(DParserMSSQL4Parts *f)
{
    int i;
    if (!f)
        return;
    for (i = 0; i < 4; i++)
        free(f->part[i]);
    free(f);
}

/* The nearest body token at or before node that is not white space, a comment or unrecognised text. */
static DParserDToken *wordBefore(DParserMSSQLState *s, DParserDToken *node)
{
    for (; node; node = node->prev) {
        int kind = 0, param = 0;
        if (!node->token.n)
            continue;
        /* The node's text is tokenised again to learn its kind. It uses the state's option so that
           double-quoted text is classed as in the main run, and comments need no test of their own
           because the tokenizer reports them as MSSQL_TK_SPACE. */
        DParserMSSQLGetToken(node->token.z, &kind, &param, s->option);
        if (kind != MSSQL_TK_SPACE && kind != MSSQL_TK_ILLEGAL)
            return node;
    }
    return NULL;
}

static int startsWith(const DParserDToken *node, const char *word, int n)
{
    /* A null node yields 0, which lets the caller chain lookups without testing each result. */
    return node && node->token.n >= (uint32_t)n && DParserStrNICmp(node->token.z, word, n) == 0;
}

void DParserMSSQLViewStatement(DParserMSSQLState *s, const DParserToken *name, const DParserToken *cols,
                               int options, DParserDToken *body)
{
    int32_t bodyOffset = 0, bodyLength = 0;
    if (!s)
        return;
    if (body) {
        DParserDToken *last = body, *option, *check, *with;
        /* The span of the first body node supplies offset and length for the whole body; the later
           nodes serve only to inspect its end. */
        bodyOffset = offsetOf(s, body->span.z);
        bodyLength = (int32_t)body->span.n;
        while (last->next)
            last = last->next;
        option = wordBefore(s, last);
        /* The search runs backwards from the last word, so only a clause that closes the body can
           match. option->prev is read only after startsWith has shown that option is not null. */
        check = startsWith(option, "OPTION", 6) ? wordBefore(s, option->prev) : NULL;
        with = startsWith(check, "CHECK", 5) ? wordBefore(s, check->prev) : NULL;
        if (startsWith(with, "WITH", 4)) {
            options |= 8;
            /* The body now stops where WITH begins. For the body "SELECT a FROM t WITH CHECK
               OPTION" the length drops from 33 to 16, which keeps the blank before WITH, and bit 8
               in options records the clause instead. */
            bodyLength = (int32_t)(with->token.z - body->span.z);
        }
    }
    DParserMSSQLCreateView(s, name, cols->n ? offsetOf(s, cols->z) : 0, (int32_t)cols->n, bodyOffset,
                           bodyLength, options);
}

void DParserMSSQLTriggerStatement(DParserMSSQLState *s, const DParserToken *name,
                                  const DParserToken *bodyType, int options)
{
    const char *end;
    int32_t offset;
    if (!s)
        return;
    end = bodyType->z + bodyType->n;
    /* Skips the one separator byte after the token, or two for a \r\n pair. If the token ends at
       offset 40, the body starts at 41 after a blank and at 42 after \r\n. */
    offset = offsetOf(s, end) + 1;
    if (end[0] == '\r' && end[1] == '\n')
        offset++;
    DParserMSSQLCreateTrigger(s, name, offset, options);
}

void DParserMSSQLProcStatement(DParserMSSQLState *s, const DParserToken *createAlter,
                               const DParserToken *kind, const DParserToken *nm, const DParserToken *dbnm,
                               const DParserToken *procNum)
{
    /* With a two-part name nm is the schema and dbnm the object; with one part dbnm is empty and
       nm is the object. For "CREATE PROC dbo.p" the create offset is 0, the name offset 12 (at
       dbo, not p) and the offset after the name 17. */
    const DParserToken *name = dbnm->n ? dbnm : nm;
    if (!s)
        return;
    DParserMSSQLCreateProcFunc(s, dbnm->n ? nm : NULL, name, kind, procNum, offsetOf(s, createAlter->z),
                               offsetOf(s, nm->z), offsetOf(s, name->z + name->n));
}

DParserExpr *DParserMSSQLCallLeaf(DParser *p, const DParserToken *first, DParserColumn *args,
                                  const DParserToken *rp)
{
    DParserToken span = DParserSpan(first, rp);
    /* Only the source text from first to rp survives in the leaf. This function takes over args
       and must delete them, since the leaf does not refer to them. */
    if (args)
        DParserDeleteSelectCol(p, args);
    return DParserGrammarLeaf(p, &span);
}

DParserColumn *DParserMSSQLSortItem(DParser *p, DParserColumn *list, DParserExpr *item, DParserExpr *collate,
                                    const DParserTokenCode *order)
{
    /* The same three candidates are tried in written order for the start and in reverse for the
       end, so the span is right whichever of them are absent. */
    DParserToken span = DParserSpan(DParserFirstPresent(3, DParserRec(item), DParserRec(collate), &order->t),
                                    DParserFirstPresent(3, &order->t, DParserRec(collate), DParserRec(item)));
    DParserExpr *expr = item;
    if (DParserRecPresent(collate)) {
        /* The span has to be taken while item and collate still exist. The new leaf covers both
           texts and replaces item, which is then deleted. */
        DParserToken whole = DParserSpan(DParserRec(item), DParserRec(collate));
        expr = DParserGrammarLeaf(p, &whole);
        DParserDeleteExpr(p, item);
    }
    DParserDeleteExpr(p, collate);
    list = DParserAddSelectCol(p, list, NULL, NULL, NULL, &span, expr);
    /* Must follow the append, because the sort order is set through the list that now holds the
       new item. */
    DParserSetSelectOrderByDesc(p, list, order->code);
    return list;
}

DParserColumnList *DParserMSSQLGroupByColumn(DParser *p, const DParserToken *clause, const DParserToken *text)
{
    /* The text becomes a single leaf in a one-column list, so the grouping expression is not
       broken down further here. */
    DParserExpr *leaf = DParserGrammarLeaf(p, text);
    DParserColumn *column = DParserAddSelectCol(p, NULL, NULL, NULL, NULL, text, leaf);
    return DParserAddSelectGroupBy(p, column, clause);
}

DParserTab *DParserMSSQLFromTable(DParser *p, DParserTab *prefix, DParserExpr *expr, const DParserToken *as,
                                  const DParserToken *hint, DParserExpr *on, DParserUsingValue *usingOpt)
{
    /* Finds the end of the whole item by trying its parts from the rightmost back to the table
       expression. */
    const DParserToken *last =
        DParserFirstPresent(5, &usingOpt->span, DParserRec(on), hint, as, DParserRec(expr));
    DParserToken text = DParserSpan(DParserRecOrEmpty(expr), hint->n ? hint : DParserRec(expr));
    DParserTab *item;
    /* With a hint, text runs from the expression to the end of the hint and so takes in an alias
       written between them. That is why neither the alias nor expr is passed on, and why expr is
       deleted here; without a hint both are handed over. */
    if (hint->n) {
        item = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, NULL, &text, NULL, NULL);
        DParserDeleteExpr(p, expr);
    } else {
        item = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, as, &text, NULL, expr);
    }
    return DParserGrammarJoinItem(p, prefix, item, last, on, usingOpt->pList);
}

DParserTab *DParserMSSQLFromSubquery(DParser *p, DParserTab *prefix, const DParserToken *lp,
                                     const DParserToken *rp, const DParserToken *as,
                                     const DParserToken *colAs, DParserExpr *on, DParserUsingValue *usingOpt)
{
    const DParserToken *last = DParserFirstPresent(5, &usingOpt->span, DParserRec(on), colAs, as, rp);
    DParserToken text = DParserSpan(lp, rp);
    /* Joins the alias and its column list into one span when both are present. If only one is
       written that one is used, and if neither is, the empty colAs token stands for no alias. */
    DParserToken alias = as->n ? DParserSpan(as, colAs->n ? colAs : as) : *colAs;
    DParserTab *item = DParserAddSelectTab(p, NULL, NULL, NULL, NULL, &alias, &text, NULL, NULL);
    return DParserGrammarJoinItem(p, prefix, item, last, on, usingOpt->pList);
}

DParserTab *DParserMSSQLFromParen(DParser *p, DParserTab *prefix, const DParserToken *lp, DParserTab *inner,
                                  const DParserToken *rp, const DParserToken *as, const DParserToken *colAs,
                                  DParserExpr *on, DParserUsingValue *usingOpt)
{
    const DParserToken *last = DParserFirstPresent(5, &usingOpt->span, DParserRec(on), colAs, as, rp);
    (void)lp;
    /* The inner list itself becomes the joined item, so no new item is made. The alias tokens
       matter here only for finding where the item ends. */
    DParserSetSelectTabJoinAction(p, inner, NULL, 1, NULL);
    return DParserGrammarJoinItem(p, prefix, inner, last, on, usingOpt->pList);
}

void *DParserMSSQLAlloc(void)
{
    /* Zeroing gives empty chains, zero counts and option 0, under which double quotes enclose
       strings. pParser is NULL too and must be set before a run, because offsetOf reads the text
       through it. */
    return calloc(1, sizeof(DParserMSSQLState));
}

void DParserMSSQLFree(void *state)
{
    DParserMSSQLState *s = (DParserMSSQLState *)state;
    if (!s)
        return;
    /* A state can be freed before a parser was attached. The parser is borrowed, so its error is
       cleared but it is not freed. */
    if (s->pParser)
        DParserErrorClear(s->pParser);
    DPARSER_DELETE_CHAIN(s->views, DParserMSSQLDeleteView);
    DPARSER_DELETE_CHAIN(s->triggers, DParserMSSQLDeleteTrigger);
    DPARSER_DELETE_CHAIN(s->procs, DParserMSSQLDeleteProcFunc);
    DParserMSSQLDelete4Parts(s->fourParts);
    free(s);
}
