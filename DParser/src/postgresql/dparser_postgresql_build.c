/* Function-parameter records and the PostgreSQL shapes of sort items, type names and FROM tables. */
#include "DParser/src/postgresql/dparser_postgresql_int.h"

#include <stdlib.h>

/* A list of two or more nodes is read as a name followed by its type, and a single node as a type
   without a name. For "a double precision" the name comes from the first node and the type from
   all that follow; for "integer" alone the name stays null. A null argument or a failed allocation
   adds nothing and leaves the count as it was. */
void DParserPostgreSQLAddFuncParam(DParserPostgreSQLState *s, DParserDToken *types)
{
    DParserPostgreSQLFuncParam *r;
    if (!s || !types)
        return;
    r = (DParserPostgreSQLFuncParam *)calloc(1, sizeof(*r));
    if (!r)
        return;
    if (types->next) {
        r->name = DParserGetStringFromToken(&types->token);
        r->type = DParserGetCombinedDTokens(types->next);
        if (r->type)
            DParserDequote(r->type);
    } else {
        r->type = DParserGetNameFromToken(s->pParser, &types->token);
    }
    /* The append and the count must stay together, so that funcParamCount equals the length of the
       chain. */
    DPARSER_APPEND(s->funcParams, r);
    s->funcParamCount++;
}

/* Frees the record and both its strings but does not unlink it, so whoever walks the chain must
   read next before calling this. */
void DParserPostgreSQLDeleteFuncParam(DParserPostgreSQLFuncParam *param)
{
    if (!param)
        return;
    free(param->name);
    free(param->type);
    free(param);
}

DParserDToken *DParserPostgreSQLNoName(DParser *p, const DParserToken *start)
{
    /* The empty token keeps the address of start with length 0. It fills the place of the name, so
       DParserPostgreSQLAddFuncParam takes the nodes after it as the type. */
    DParserToken empty = {start ? start->z : NULL, 0};
    return DParserAddToken(p, NULL, &empty);
}

DParserDToken *DParserPostgreSQLWiden(DParserDToken *list, const DParserToken *end)
{
    /* The end must lie beyond the start of the span, which keeps the unsigned length from
       wrapping. With a span starting at offset 10 and an end token at 18 of length 3, the length
       becomes 11. */
    if (list && end && end->z && end->z + end->n > list->span.z)
        list->span.n = (uint32_t)(end->z + end->n - list->span.z);
    return list;
}

DParserColumn *DParserPostgreSQLSortItem(DParser *p, DParserColumn *list, DParserExpr *item,
                                         const DParserTokenCode *order, const DParserTokenCode *nulls)
{
    /* Candidates stand in text order for the start and in reverse for the end, so "a DESC NULLS
       LAST" is covered from a to LAST. */
    DParserToken span = DParserSpan(DParserFirstPresent(3, DParserRec(item), &order->t, &nulls->t),
                                    DParserFirstPresent(3, &nulls->t, &order->t, DParserRec(item)));
    list = DParserAddSelectCol(p, list, NULL, NULL, NULL, &span, item);
    DParserSetSelectOrderByDesc(p, list, order->code);
    DParserSetSelectOrderByNulls(p, list, nulls->code);
    return list;
}

DParserTab *DParserPostgreSQLFromTable(DParser *p, DParserTab *prefix, const DParserToken *only,
                                       const DParserToken *nm, const DParserToken *dbnm,
                                       const DParserToken *as, DParserExpr *on, DParserUsingValue *usingOpt)
{
    const DParserToken *last = DParserFirstPresent(5, &usingOpt->span, DParserRec(on), as, dbnm, nm);
    /* This span covers the table reference without alias or condition; last marks where the whole
       join item ends. */
    DParserToken span = DParserSpan(DParserFirst2(only, nm), DParserFirst2(dbnm, nm));
    DParserTab *item;
    /* In a qualified name nm is the qualifier and dbnm the table. Without dbnm, nm itself has to
       go into the slot that dbnm takes otherwise. */
    if (dbnm->n)
        item = DParserAddSelectTab(p, NULL, NULL, nm, dbnm, as, &span, NULL, NULL);
    else
        item = DParserAddSelectTab(p, NULL, NULL, NULL, nm, as, &span, NULL, NULL);
    /* The ON expression and the USING list are given up here and must not be used afterwards. */
    return DParserGrammarJoinItem(p, prefix, item, last, on, usingOpt->pList);
}

void *DParserPostgreSQLAlloc(void)
{
    return calloc(1, sizeof(DParserPostgreSQLState));
}

void DParserPostgreSQLFree(void *state)
{
    DParserPostgreSQLState *s = (DParserPostgreSQLState *)state;
    if (!s)
        return;
    /* The parser is borrowed, so its error is cleared but the parser itself is not freed. */
    if (s->pParser)
        DParserErrorClear(s->pParser);
    DPARSER_DELETE_CHAIN(s->funcParams, DParserPostgreSQLDeleteFuncParam);
    free(s);
}
