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

/* current and tail are the dialect state's current-token and statement-tail fields. Returns 1 when the
 * handle's error count is 0 at the end, 0 otherwise or when no parser could be allocated. */
int DParserRunTokenLoop(const DParserTokenLoop *loop, void *state, DParser *p, DParserToken *current,
                        const char **tail, const char *text);

#ifdef __cplusplus
}
#endif
