/* Stored-program and event records of the MySQL dialect, and its SELECT end token. */
#include "DParser/src/mysql/dparser_mysql_int.h"

#include <stdlib.h>

/* The presence of returnType alone decides where the record goes: with it the record joins funcs,
   without it procs. A null state or a failed allocation leaves both lists and both counters
   unchanged. */
void DParserMySQLCreateStoredProg(DParserMySQLState *s, const DParserToken *name, const DParserToken *params,
                                  const DParserToken *returnType, const DParserToken *definer,
                                  int32_t bodyOffset)
{
    DParserMySQLStoredProg *r;
    if (!s)
        return;
    r = (DParserMySQLStoredProg *)calloc(1, sizeof(*r));
    if (!r)
        return;
    r->name = DParserGetNameFromToken(s->pParser, name);
    r->params = DParserGetStringFromToken(params);
    r->returnType = DParserGetStringFromToken(returnType);
    r->definer = DParserGetStringFromToken(definer);
    r->bodyOffset = bodyOffset;
    if (returnType) {
        DPARSER_APPEND(s->funcs, r);
        s->funcCount++;
    } else {
        DPARSER_APPEND(s->procs, r);
        s->procCount++;
    }
}

/* Does not unlink the record, so its neighbours must be discarded too or already detached. Strings
   that were never set need no test, as free ignores null. */
void DParserMySQLDeleteStoredProg(DParserMySQLStoredProg *p)
{
    if (!p)
        return;
    free(p->name);
    free(p->params);
    free(p->returnType);
    free(p->definer);
    free(p);
}

void DParserMySQLCreateEvent(DParserMySQLState *s, const DParserToken *name, const DParserToken *definer,
                             int32_t bodyOffset)
{
    DParserMySQLEvent *e;
    if (!s)
        return;
    e = (DParserMySQLEvent *)calloc(1, sizeof(*e));
    if (!e)
        return;
    e->name = DParserGetNameFromToken(s->pParser, name);
    e->definer = DParserGetStringFromToken(definer);
    e->bodyOffset = bodyOffset;
    DPARSER_APPEND(s->events, e);
    s->eventCount++;
}

void DParserMySQLDeleteEvent(DParserMySQLEvent *e)
{
    if (!e)
        return;
    free(e->name);
    free(e->definer);
    free(e);
}

void DParserMySQLStartBody(DParserMySQLState *s)
{
    /* The mode lives in the parser, not in this state, and nothing in these functions sets it
       back. */
    if (s && s->pParser)
        s->pParser->mode = DPARSER_MODE_ANY;
}

void *DParserMySQLAlloc(void)
{
    /* Zeroed memory is what makes the lists empty, the counters 0 and pParser null at the start. */
    return calloc(1, sizeof(DParserMySQLState));
}

void DParserMySQLFree(void *state)
{
    DParserMySQLState *s = (DParserMySQLState *)state;
    if (!s)
        return;
    /* Only the errors are cleared here; the parser itself is borrowed and must not be freed. */
    if (s->pParser)
        DParserErrorClear(s->pParser);
    DPARSER_DELETE_CHAIN(s->procs, DParserMySQLDeleteStoredProg);
    DPARSER_DELETE_CHAIN(s->funcs, DParserMySQLDeleteStoredProg);
    DPARSER_DELETE_CHAIN(s->events, DParserMySQLDeleteEvent);
    free(s);
}

const DParserToken *DParserMySQLSelectEnd(DParser *p, const DParserToken *select,
                                          const DParserTokenCode *distinct, const DParserToken *ext,
                                          DParserColumn *columns, const DParserFromValue *from,
                                          DParserSelectCondition *where, DParserColumnList *groupBy,
                                          DParserSelectCondition *having, DParserColumnList *orderBy,
                                          DParserSelectLimit *limit, const DParserToken *proc,
                                          const DParserToken *into, const DParserToken *read)
{
    /* A select list may be absent, and then the column candidate below is null too. */
    DParserColumn *last = columns ? DParserGetLastSelectCol(p, columns) : NULL;
    /* The candidates run from the last clause of a SELECT back to the first, so the first one
       present marks where the statement ends. With WHERE and LIMIT but no read, into or proc, the
       limit's span wins. The leading 12 must equal the number of candidates. */
    const DParserToken *e = DParserFirstPresent(12, read, into, proc, DParserRec(limit), DParserRec(orderBy),
                                                DParserRec(having), DParserRec(groupBy), DParserRec(where),
                                                &from->span, last ? &last->span : NULL, ext, &distinct->t);
    /* A length of 0 means no candidate was present, which leaves the SELECT token itself as the
       end. */
    return e->n ? e : select;
}
