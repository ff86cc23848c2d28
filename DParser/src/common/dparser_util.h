/* Internals shared by the common code and every dialect: token records, the handle, text utilities. */
#pragma once

#include "DParser/src/common/dparser.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A span of the analysed text; n == 0 is an empty or absent token. */
typedef struct DParserToken
{
    const char *z;
    uint32_t n;
} DParserToken;

/* Node of a linked token list; the first node's span covers the whole list. */
typedef struct DParserDToken
{
    DParserToken token;
    DParserToken span;
    struct DParserDToken *prev;
    struct DParserDToken *next; /* owned chain */
    struct DParserDToken *last; /* on the first node: the end found last, so appends need no walk */
} DParserDToken;

/* Up to four consecutive words of one operator (NOT LIKE, LEFT OUTER JOIN); unused slots are empty. */
typedef struct DParserToken3
{
    DParserToken t[4];
} DParserToken3;

struct DParserKrvParam
{
    int32_t start;
    int32_t length;
    DParserKrvParam *prev;
    DParserKrvParam *next;
};

/* The memory of one handle's SELECT model: records and strings carved from blocks that go back to malloc
 * all at once in dparser_free, so that a parse makes a few allocations instead of several per name. */
typedef struct DParserArenaBlock
{
    struct DParserArenaBlock *next;
} DParserArenaBlock;

typedef struct DParserArena
{
    DParserArenaBlock *blocks;
    char *at, *end;
    size_t nextSize;
} DParserArena;

typedef void *(*DParserAllocFn)(void);
typedef int (*DParserRunFn)(void *state, const char *text);
typedef void (*DParserFreeFn)(void *state);

struct DParser
{
    int32_t dialect;
    int32_t mysqlLowerCaseTableNames;
    void *state; /* owned; its first field points back to this handle */
    DParserRunFn run;
    DParserFreeFn free;
    const char *text; /* borrowed */
    uint32_t textLength;
    char *errorMsg;
    int32_t errorCount;
    int32_t mode;
    int32_t paramCount;
    DParserKrvParam *params;
    int32_t stmtCount;
    int32_t lastStmtKind;
    DParserSelectModel *selects;
    DParserArena arena;
};

enum { DPARSER_MODE_PARSE = 0, DPARSER_MODE_LEX = 1, DPARSER_MODE_ANY = 2 };
enum { DPARSER_STMT_NONE = 0, DPARSER_STMT_CREATE = 1, DPARSER_STMT_QUERY = 2 };

extern const unsigned char DParserUpperToLower[256];
extern const unsigned char DParserCtypeMap[256];
#define DParserIsSpace(c) (DParserCtypeMap[(unsigned char)(c)] & 0x01)
#define DParserIsAlpha(c) (DParserCtypeMap[(unsigned char)(c)] & 0x02)
#define DParserIsDigit(c) (DParserCtypeMap[(unsigned char)(c)] & 0x04)
#define DParserIsXDigit(c) (DParserCtypeMap[(unsigned char)(c)] & 0x08)
#define DParserIsLower(c) (DParserCtypeMap[(unsigned char)(c)] & 0x20)

void DParserErrorMsg(DParser *p, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void DParserErrorClear(DParser *p);

void DParserAddKrvParam(DParser *p, int32_t start, int32_t length);
void DParserDeleteKrvParam(DParser *p, DParserKrvParam *param);
void DParserStmt(DParser *p, int32_t kind);

int32_t DParserDequote(char *text);
int32_t DParserStrCmp(const char *a, const char *b);
int32_t DParserStrNCmp(const char *a, const char *b, int32_t count);
int32_t DParserStrICmp(const char *a, const char *b);
int32_t DParserStrNICmp(const char *a, const char *b, int32_t count);
int32_t DParserNameCmp(DParser *p, const char *a, const char *b);
int32_t DParserNameNCmp(DParser *p, const char *a, const char *b, int32_t count);

/* Zeroed memory owned by the handle (null when out of memory or without a handle). */
void *DParserArenaAlloc(DParser *p, size_t size);
void DParserArenaRelease(DParserArena *a);
/* The same, not cleared. */
void *DParserArenaBytes(DParser *p, size_t size);
/* A cleared handle whose arena starts inside the handle's own allocation (free it with free after
 * DParserArenaRelease). */
DParser *DParserNewHandle(void);
/* The handle's copies of a token: as written, and as a name (DParserGetNameFromToken's rules). */
char *DParserArenaString(DParser *p, const DParserToken *t);
char *DParserArenaName(DParser *p, const DParserToken *t);
char *DParserArenaCombinedTokens(DParser *p, const DParserToken *a, const DParserToken *b,
                                 const DParserToken *c, const DParserToken *d);
/* A name part's text as written (returned) and its name (*name), from one arena allocation; the name
 * shares the text's bytes unless dequoting or folding changes them. t is present (n > 0). */
char *DParserArenaNamePart(DParser *p, const DParserToken *t, char **name);
/* Dequotes s, or folds it as the dialect folds unquoted names; DParserNameDiffers tells whether that
 * would change the n bytes at s. */
void DParserNameInPlace(DParser *p, char *s);
int DParserNameDiffers(DParser *p, const char *s, uint32_t n);
/* The one-character string of the token's opening quote (static), or null. */
const char *DParserTokenQuote(const DParserToken *t);

char *DParserGetStringFromToken(const DParserToken *t);
char *DParserGetNameFromToken(DParser *p, const DParserToken *t);
char *DParserGetTokenQuote(const DParserToken *t);
const char *DParserGetStringTokenStart(const DParserToken *t);
const char *DParserGetNameTokenStart(const DParserToken *t);
char *DparserCopyNameFromName(const char *s);

char *DParserGetCombinedTokens(const DParserToken *a, const DParserToken *b, const DParserToken *c,
                               const DParserToken *d);
char *DParserGetCombinedTokensNoSpaces(const DParserToken *a, const DParserToken *b, const DParserToken *c,
                                       const DParserToken *d);
char *DParserGetCombinedDTokens(const DParserDToken *list);
DParserToken3 DParserPrepareToken3(const DParserToken *a, const DParserToken *b, const DParserToken *c,
                                   const DParserToken *d);
DParserToken DParserGetFirstToken3(const DParserToken3 *t3);
DParserToken DParserGetLastToken3(const DParserToken3 *t3);

int DParserIsNaN(double value);
int DParserStrlen30(const char *s);

/* Span helpers for grammar actions: the span from the start of a to the end of b, and "first present". */
DParserToken DParserSpan(const DParserToken *a, const DParserToken *b);
const DParserToken *DParserFirstPresent(int count, ...);
#define DParserPresent(t) ((t) != 0 && (t)->n != 0)

/* The getter of one field of a record for a field-getter list X(type, name, record, field, default):
 * a null record gives the default. */
#define DPARSER_DEFINE_FIELD_GETTER(type, name, rec, field, none)                                            \
    type name(rec *r)                                                                                        \
    {                                                                                                        \
        return r ? r->field : none;                                                                          \
    }

#ifdef __cplusplus
}
#endif
