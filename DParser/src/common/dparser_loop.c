#include "DParser/src/common/dparser_loop.h"

#include <stdlib.h>

/* The parser engine lives in the handle's arena, with the model it builds: lemon's allocator takes no
 * context, so the handle being served is this thread's while the engine is allocated. */
static _Thread_local DParser *engineOwner;

static void *engineAlloc(size_t size)
{
    return DParserArenaBytes(engineOwner, size); /* the engine sets what it reads */
}

void DParserReleaseEngine(void *engine)
{
    (void)engine;
}

void *DParserAllocEngine(DParser *p, void *(*parseAlloc)(void *(*allocate)(size_t)))
{
    void *engine;
    engineOwner = p;
    engine = parseAlloc(engineAlloc);
    engineOwner = NULL;
    return engine;
}

void DParserReportIllegalToken(DParser *p, const DParserToken *token)
{
    char *s = DParserGetStringFromToken(token);
    DParserErrorMsg(p, "unrecognized token: \"%s\"", s ? s : "");
    free(s);
}
