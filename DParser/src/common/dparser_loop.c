#include "DParser/src/common/dparser_loop.h"

#include <stdlib.h>

/* The parser engine lives in the handle's arena, with the model it builds: lemon's allocator takes no
 * context, so the handle being served is this thread's while the engine is allocated. */
static _Thread_local DParser *engineOwner;

static void *engineAlloc(size_t size)
{
    return DParserArenaBytes(engineOwner, size); /* the engine sets what it reads */
}

static void engineRelease(void *engine)
{
    (void)engine; /* goes with the arena in dparser_free */
}

int DParserRunTokenLoop(const DParserTokenLoop *loop, void *state, DParser *p, DParserToken *current,
                        const char **tail, const char *text)
{
    const unsigned char *z = (const unsigned char *)text;
    void *engine;
    size_t i = 0;
    int lastKind = -1;
    if (!loop || !state || !p || !text)
        return 0;
    *tail = text;
    engineOwner = p;
    engine = loop->parseAlloc(engineAlloc);
    engineOwner = NULL;
    if (!engine)
        return 0;
    while (z[i]) {
        int kind = loop->illegal, isParam = 0;
        int n;
        current->z = text + i;
        n = loop->getToken(state, z + i, &kind, &isParam);
        if (n < 1)
            n = 1;
        current->n = (uint32_t)n;
        if (isParam)
            DParserAddKrvParam(p, (int32_t)i, n);
        if (p->mode == DPARSER_MODE_ANY)
            kind = loop->any;
        i += (size_t)n;
        if (p->mode == DPARSER_MODE_LEX)
            continue;
        if (kind == loop->semi) {
            if (p->stmtCount > 1)
                break;
            *tail = text + i;
        } else if (kind == loop->illegal) {
            char *s = DParserGetStringFromToken(current);
            DParserErrorMsg(p, "unrecognized token: \"%s\"", s ? s : "");
            free(s);
            break;
        } else if (kind == loop->space) {
            continue;
        }
        loop->parse(engine, kind, *current, state);
        lastKind = kind;
        if (p->errorCount > 0)
            break;
    }
    if (!z[i] && p->errorCount == 0 && lastKind != loop->semi) {
        loop->parse(engine, loop->semi, *current, state);
        *tail = text + i;
    }
    loop->parseFree(engine, engineRelease);
    return p->errorCount == 0;
}
