/* Stored-program and event records of the MySQL dialect, and its SELECT end token. */
#include "DParser/src/mysql/dparser_mysql_int.h"

#include <stdlib.h>

void DParserMySQLCreateStoredProg(DParserMySQLState *s, const DParserToken *name, const DParserToken *params,
                                  const DParserToken *returnType, const DParserToken *definer,
                                  int32_t bodyOffset)
{
    DParserMySQLStoredProg *r, **head;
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
    head = returnType ? &s->funcs : &s->procs;
    if (!*head) {
        *head = r;
    } else {
        DParserMySQLStoredProg *last = *head;
        while (last->next)
            last = last->next;
        last->next = r;
        r->prev = last;
    }
    if (returnType)
        s->funcCount++;
    else
        s->procCount++;
}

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
    if (!s->events) {
        s->events = e;
    } else {
        DParserMySQLEvent *last = s->events;
        while (last->next)
            last = last->next;
        last->next = e;
        e->prev = last;
    }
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
    if (s && s->pParser)
        s->pParser->mode = DPARSER_MODE_ANY;
}

void *DParserMySQLAlloc(void)
{
    return calloc(1, sizeof(DParserMySQLState));
}

void DParserMySQLFree(void *state)
{
    DParserMySQLState *s = (DParserMySQLState *)state;
    DParserMySQLStoredProg *sp, *next;
    DParserMySQLEvent *e, *enext;
    if (!s)
        return;
    if (s->pParser)
        DParserErrorClear(s->pParser);
    for (sp = s->procs; sp; sp = next) {
        next = sp->next;
        DParserMySQLDeleteStoredProg(sp);
    }
    for (sp = s->funcs; sp; sp = next) {
        next = sp->next;
        DParserMySQLDeleteStoredProg(sp);
    }
    for (e = s->events; e; e = enext) {
        enext = e->next;
        DParserMySQLDeleteEvent(e);
    }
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
    DParserColumn *last = columns ? DParserGetLastSelectCol(p, columns) : NULL;
    const DParserToken *e = DParserFirstPresent(12, read, into, proc, DParserRec(limit), DParserRec(orderBy),
                                                DParserRec(having), DParserRec(groupBy), DParserRec(where),
                                                &from->span, last ? &last->span : NULL, ext, &distinct->t);
    return e->n ? e : select;
}
