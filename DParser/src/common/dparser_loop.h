/* The token loop every dialect runs: cut tokens, collect [$name] parameters, feed the dialect's parser
 * statement by statement, stop at the first error or at the separator after the second counted statement,
 * and complete an unterminated last statement with one closing separator. */
#pragma once

#include "DParser/src/common/dparser_util.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DParserTokenLoop
{
    int semi, illegal, space, any; /* the dialect's terminal codes */
    /* Cuts one token at z (never at the NUL): returns its length (>= 1), sets kind, sets *isParam for
     * [$name]. */
    int (*getToken)(void *state, const unsigned char *z, int *kind, int *isParam);
    void *(*parseAlloc)(void *(*allocate)(size_t));
    void (*parse)(void *engine, int kind, DParserToken token, void *state);
    void (*parseFree)(void *engine, void (*release)(void *));
} DParserTokenLoop;

/* The engine goes with the arena in dparser_free: its release does nothing. */
void DParserReleaseEngine(void *engine);
/* The parser engine for one run, in the handle's arena; null when it cannot be allocated. */
void *DParserAllocEngine(DParser *p, void *(*parseAlloc)(void *(*allocate)(size_t)));
void DParserReportIllegalToken(DParser *p, const DParserToken *token);

/* current and tail are the dialect state's current-token and statement-tail fields. Returns 1 when the
 * handle's error count is 0 at the end, 0 otherwise or when no parser could be allocated. Inline so that
 * each dialect's loop calls its tokenizer and parser directly. */
static inline int DParserRunTokenLoop(const DParserTokenLoop *loop, void *state, DParser *p,
                                      DParserToken *current, const char **tail, const char *text)
{
    const unsigned char *z = (const unsigned char *)text;
    void *engine;
    size_t i = 0;
    int lastKind = -1;
    if (!loop || !state || !p || !text)
        return 0;
    *tail = text;
    engine = DParserAllocEngine(p, loop->parseAlloc);
    if (!engine)
        return 0;
    while (z[i]) {
        int kind = loop->illegal, isParam = 0;
        int n;
        DParserToken token; /* built here and stored whole: handing over a field just stored alone stalls */
        token.z = text + i;
        current->z = token.z;
        n = loop->getToken(state, z + i, &kind, &isParam);
        if (n < 1)
            n = 1;
        token.n = (uint32_t)n;
        *current = token;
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
            DParserReportIllegalToken(p, current);
            break;
        } else if (kind == loop->space) {
            continue;
        }
        loop->parse(engine, kind, token, state);
        lastKind = kind;
        if (p->errorCount > 0)
            break;
    }
    if (!z[i] && p->errorCount == 0 && lastKind != loop->semi) {
        loop->parse(engine, loop->semi, *current, state);
        *tail = text + i;
    }
    loop->parseFree(engine, DParserReleaseEngine);
    return p->errorCount == 0;
}

#ifdef __cplusplus
}
#endif
