#include "DParser/src/common/dparser_util.h"
#include "Common/ServerType.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void DParserErrorMsg(DParser *p, const char *format, ...)
{
    char buffer[512];
    va_list ap;
    if (!p)
        return;
    va_start(ap, format);
    vsnprintf(buffer, 511, format, ap);
    va_end(ap);
    p->errorCount++;
    free(p->errorMsg);
    p->errorMsg = strdup(buffer);
}

void DParserErrorClear(DParser *p)
{
    if (!p)
        return;
    if (p->errorMsg) {
        free(p->errorMsg);
        p->errorMsg = NULL;
    }
    p->errorCount = 0;
}

static inline int isQuoteChar(char c)
{
    return c == '"' || c == '\'' || c == '`' || c == '[';
}

/* An opening quote without its closing one keeps everything after it; the copy never runs past the NUL. */
int32_t DParserDequote(char *text)
{
    char close;
    int32_t i, j;
    if (!text || !isQuoteChar(text[0]))
        return -1;
    close = text[0] == '[' ? ']' : text[0];
    for (i = 1, j = 0; text[i]; i++) {
        if (text[i] == close) {
            if (text[i + 1] == close) {
                text[j++] = close;
                i++;
            } else {
                break;
            }
        } else {
            text[j++] = text[i];
        }
    }
    text[j] = 0;
    return j;
}

int32_t DParserStrCmp(const char *a, const char *b)
{
    return strcmp(a ? a : "", b ? b : "");
}

int32_t DParserStrNCmp(const char *a, const char *b, int32_t count)
{
    if (count <= 0)
        return 0;
    return strncmp(a ? a : "", b ? b : "", (size_t)count);
}

int32_t DParserStrICmp(const char *a, const char *b)
{
    const unsigned char *x = (const unsigned char *)(a ? a : "");
    const unsigned char *y = (const unsigned char *)(b ? b : "");
    while (*x && DParserUpperToLower[*x] == DParserUpperToLower[*y]) {
        x++;
        y++;
    }
    return (int32_t)DParserUpperToLower[*x] - (int32_t)DParserUpperToLower[*y];
}

int32_t DParserStrNICmp(const char *a, const char *b, int32_t count)
{
    const unsigned char *x = (const unsigned char *)(a ? a : "");
    const unsigned char *y = (const unsigned char *)(b ? b : "");
    while (count-- > 0 && *x && DParserUpperToLower[*x] == DParserUpperToLower[*y]) {
        x++;
        y++;
    }
    return count < 0 ? 0 : (int32_t)DParserUpperToLower[*x] - (int32_t)DParserUpperToLower[*y];
}

static int caseSensitiveNames(DParser *p)
{
    if (!p)
        return 0;
    if (p->dialect == kServerTypeMySQL)
        return p->mysqlLowerCaseTableNames == 0;
    return p->dialect == kServerTypePostgreSQL || p->dialect == kServerTypeOracle;
}

int32_t DParserNameCmp(DParser *p, const char *a, const char *b)
{
    return caseSensitiveNames(p) ? DParserStrCmp(a, b) : DParserStrICmp(a, b);
}

int32_t DParserNameNCmp(DParser *p, const char *a, const char *b, int32_t count)
{
    return caseSensitiveNames(p) ? DParserStrNCmp(a, b, count) : DParserStrNICmp(a, b, count);
}

enum { kArenaFirstBlock = 2048, kArenaLargestBlock = 64 * 1024, kArenaAlign = 16 };

/* A new block for size bytes: at least the next block size, doubling up to kArenaLargestBlock. */
static void *arenaGrow(DParser *p, size_t size)
{
    const size_t header = (sizeof(DParserArenaBlock) + kArenaAlign - 1) & ~(size_t)(kArenaAlign - 1);
    DParserArena *a = &p->arena;
    size_t bytes = a->nextSize ? a->nextSize : kArenaFirstBlock;
    DParserArenaBlock *block;
    char *at;
    if (bytes < size + header)
        bytes = size + header;
    block = (DParserArenaBlock *)malloc(bytes);
    if (!block)
        return NULL;
    block->next = a->blocks;
    a->blocks = block;
    at = (char *)block + header;
    a->at = at + size;
    a->end = (char *)block + bytes;
    if (a->nextSize < kArenaLargestBlock)
        a->nextSize = a->nextSize ? a->nextSize * 2 : kArenaFirstBlock * 2;
    return at;
}

/* size bytes, not cleared, at a multiple of align (a power of two up to kArenaAlign) from a block's start;
 * blocks come from malloc, whose memory is aligned for every record. */
static inline void *arenaBytes(DParser *p, size_t size, size_t align)
{
    DParserArena *a;
    size_t skip;
    if (!p)
        return NULL;
    a = &p->arena;
    if (a->at) {
        skip = (size_t)(-(uintptr_t)a->at & (align - 1));
        if ((size_t)(a->end - a->at) >= size + skip) {
            char *at = a->at + skip;
            a->at = at + size;
            return at;
        }
    }
    return arenaGrow(p, size);
}

void *DParserArenaBytes(DParser *p, size_t size)
{
    return arenaBytes(p, size, kArenaAlign);
}

DParser *DParserNewHandle(void)
{
    /* One allocation holds the handle and its arena's first block: enough for the parser engine and the
     * model of a common statement. */
    enum { kHandleBytes = 16 * 1024 };
    const size_t head = (sizeof(DParser) + kArenaAlign - 1) & ~(size_t)(kArenaAlign - 1);
    DParser *p = (DParser *)malloc(kHandleBytes);
    if (!p)
        return NULL;
    memset(p, 0, sizeof(*p));
    p->arena.at = (char *)p + head;
    p->arena.end = (char *)p + kHandleBytes;
    p->arena.nextSize = kHandleBytes;
    return p;
}

void *DParserArenaAlloc(DParser *p, size_t size)
{
    void *at = arenaBytes(p, size, kArenaAlign);
    if (at)
        memset(at, 0, size);
    return at;
}

void DParserArenaRelease(DParserArena *a)
{
    DParserArenaBlock *block;
    if (!a)
        return;
    block = a->blocks;
    while (block) {
        DParserArenaBlock *next = block->next;
        free(block);
        block = next;
    }
    memset(a, 0, sizeof(*a));
}

char *DParserArenaString(DParser *p, const DParserToken *t)
{
    char *s;
    if (!t || t->n == 0 || !t->z)
        return NULL;
    s = (char *)arenaBytes(p, (size_t)t->n + 1, 1);
    if (s) {
        memcpy(s, t->z, t->n);
        s[t->n] = 0;
    }
    return s;
}

/* A byte of an unquoted name as the dialect folds it. */
static inline unsigned char foldNameByte(int dialect, unsigned char c)
{
    if (dialect == kServerTypePostgreSQL)
        return DParserUpperToLower[c];
    if (dialect == kServerTypeOracle && DParserIsLower(c))
        return (unsigned char)(c & ~0x20);
    return c;
}

static inline int foldsNames(const DParser *p)
{
    return p && (p->dialect == kServerTypePostgreSQL || p->dialect == kServerTypeOracle);
}

/* Where the name of the n bytes at s first differs from them: 0 for a quoted text, n when it does not. */
static inline uint32_t firstNameChange(const DParser *p, const unsigned char *s, uint32_t n)
{
    uint32_t i;
    if (n && isQuoteChar((char)s[0]))
        return 0;
    if (!p)
        return n;
    /* foldNameByte's rules, one loop per dialect */
    if (p->dialect == kServerTypeOracle) {
        for (i = 0; i < n; i++)
            if (DParserIsLower(s[i]))
                return i;
    } else if (p->dialect == kServerTypePostgreSQL) {
        for (i = 0; i < n; i++)
            if (DParserUpperToLower[s[i]] != s[i])
                return i;
    }
    return n;
}

/* Dequoted, or folded as the dialect folds unquoted names. */
void DParserNameInPlace(DParser *p, char *s)
{
    unsigned char *c;
    if (DParserDequote(s) >= 0 || !foldsNames(p))
        return;
    for (c = (unsigned char *)s; *c; c++)
        *c = foldNameByte(p->dialect, *c);
}

int DParserNameDiffers(DParser *p, const char *s, uint32_t n)
{
    return firstNameChange(p, (const unsigned char *)s, n) < n;
}

/* The text and the name are copied in one pass into room for both; when folding changed no byte, the
 * name's room goes back to the arena (it is the arena's last allocation) and the name shares the text. */
char *DParserArenaNamePart(DParser *p, const DParserToken *t, char **name)
{
    const unsigned char *z = (const unsigned char *)t->z;
    const uint32_t n = t->n;
    unsigned changed = 0;
    uint32_t i;
    char *text, *folded;
    *name = NULL;
    if (!p)
        return NULL;
    text = (char *)arenaBytes(p, 2 * (size_t)n + 2, 1);
    if (!text)
        return NULL;
    folded = text + n + 1;
    if (isQuoteChar((char)z[0])) {
        memcpy(text, z, n);
        text[n] = 0;
        memcpy(folded, text, (size_t)n + 1);
        DParserDequote(folded);
        *name = folded;
        return text;
    }
    if (p->dialect == kServerTypeOracle) { /* foldNameByte's rule without a branch per byte */
        for (i = 0; i < n; i++) {
            const unsigned char c = z[i], f = (unsigned char)(c - (((unsigned)(c - 'a') < 26u) << 5));
            text[i] = (char)c;
            folded[i] = (char)f;
            changed |= c ^ f;
        }
    } else {
        for (i = 0; i < n; i++) {
            const unsigned char c = z[i], f = foldNameByte(p->dialect, c);
            text[i] = (char)c;
            folded[i] = (char)f;
            changed |= c ^ f;
        }
    }
    text[n] = 0;
    folded[n] = 0;
    if (changed) {
        *name = folded;
    } else {
        p->arena.at = folded;
        *name = text;
    }
    return text;
}

char *DParserArenaName(DParser *p, const DParserToken *t)
{
    char *s = DParserArenaString(p, t);
    if (s)
        DParserNameInPlace(p, s);
    return s;
}

const char *DParserTokenQuote(const DParserToken *t)
{
    if (!t || t->n == 0 || !t->z)
        return NULL;
    switch (t->z[0]) {
    case '"':
        return "\"";
    case '\'':
        return "'";
    case '`':
        return "`";
    case '[':
        return "[";
    default:
        return NULL;
    }
}

char *DParserGetStringFromToken(const DParserToken *t)
{
    char *s;
    if (!t || t->n == 0 || !t->z)
        return NULL;
    s = (char *)malloc((size_t)t->n + 1);
    if (!s)
        return NULL;
    memcpy(s, t->z, t->n);
    s[t->n] = 0;
    return s;
}

char *DParserGetNameFromToken(DParser *p, const DParserToken *t)
{
    char *s = DParserGetStringFromToken(t);
    if (s)
        DParserNameInPlace(p, s);
    return s;
}

char *DParserGetTokenQuote(const DParserToken *t)
{
    char *s;
    if (!t || t->n == 0 || !t->z || !isQuoteChar(t->z[0]))
        return NULL;
    s = (char *)malloc(2);
    if (!s)
        return NULL;
    s[0] = t->z[0];
    s[1] = 0;
    return s;
}

const char *DParserGetStringTokenStart(const DParserToken *t)
{
    return t ? t->z : NULL;
}

const char *DParserGetNameTokenStart(const DParserToken *t)
{
    if (!t || t->n == 0 || !t->z)
        return NULL;
    return isQuoteChar(t->z[0]) ? t->z + 1 : t->z;
}

char *DparserCopyNameFromName(const char *s)
{
    return s ? strdup(s) : NULL;
}

/* Into the handle's arena when there is one, else from malloc. */
static char *combineInto(DParser *p, const DParserToken *const *tokens, int count, int spaces)
{
    size_t total = 0, at = 0;
    char *s;
    int i;
    for (i = 0; i < count; i++)
        if (tokens[i] && tokens[i]->n && tokens[i]->z)
            total += tokens[i]->n + (spaces ? 1u : 0u);
    if (total == 0)
        return NULL;
    s = p ? (char *)DParserArenaAlloc(p, total + 1) : (char *)malloc(total + 1);
    if (!s)
        return NULL;
    for (i = 0; i < count; i++) {
        if (!(tokens[i] && tokens[i]->n && tokens[i]->z))
            continue;
        if (spaces && at)
            s[at++] = ' ';
        memcpy(s + at, tokens[i]->z, tokens[i]->n);
        at += tokens[i]->n;
    }
    s[at] = 0;
    return s;
}

char *DParserGetCombinedTokens(const DParserToken *a, const DParserToken *b, const DParserToken *c,
                               const DParserToken *d)
{
    const DParserToken *all[4] = {a, b, c, d};
    return combineInto(NULL, all, 4, 1);
}

char *DParserArenaCombinedTokens(DParser *p, const DParserToken *a, const DParserToken *b,
                                 const DParserToken *c, const DParserToken *d)
{
    const DParserToken *all[4] = {a, b, c, d};
    return p ? combineInto(p, all, 4, 1) : NULL;
}

char *DParserGetCombinedTokensNoSpaces(const DParserToken *a, const DParserToken *b, const DParserToken *c,
                                       const DParserToken *d)
{
    const DParserToken *all[4] = {a, b, c, d};
    return combineInto(NULL, all, 4, 0);
}

char *DParserGetCombinedDTokens(const DParserDToken *list)
{
    const DParserDToken *node;
    const DParserToken **all;
    int count = 0, i = 0;
    char *s;
    for (node = list; node; node = node->next)
        count++;
    if (count == 0)
        return NULL;
    all = (const DParserToken **)malloc(sizeof(*all) * (size_t)count);
    if (!all)
        return NULL;
    for (node = list; node; node = node->next)
        all[i++] = &node->token;
    s = combineInto(NULL, all, count, 1);
    free((void *)all);
    return s;
}

DParserToken3 DParserPrepareToken3(const DParserToken *a, const DParserToken *b, const DParserToken *c,
                                   const DParserToken *d)
{
    DParserToken3 r;
    memset(&r, 0, sizeof(r));
    if (a)
        r.t[0] = *a;
    if (b)
        r.t[1] = *b;
    if (c)
        r.t[2] = *c;
    if (d)
        r.t[3] = *d;
    return r;
}

DParserToken DParserGetFirstToken3(const DParserToken3 *t3)
{
    DParserToken empty = {NULL, 0};
    int i;
    if (!t3)
        return empty;
    for (i = 0; i < 3; i++)
        if (t3->t[i].n)
            return t3->t[i];
    return t3->t[3];
}

DParserToken DParserGetLastToken3(const DParserToken3 *t3)
{
    DParserToken empty = {NULL, 0};
    int i;
    if (!t3)
        return empty;
    for (i = 3; i > 0; i--)
        if (t3->t[i].n)
            return t3->t[i];
    return t3->t[0];
}

int DParserIsNaN(double value)
{
    return isnan(value) ? 1 : 0;
}

int DParserStrlen30(const char *s)
{
    return s ? (int)(strlen(s) & 0x3fffffff) : 0;
}

DParserToken DParserSpan(const DParserToken *a, const DParserToken *b)
{
    DParserToken r = {NULL, 0};
    const char *end;
    if (!a || !a->z)
        return b ? *b : r;
    r.z = a->z;
    if (!b || !b->z)
        end = a->z + a->n;
    else
        end = b->z + b->n;
    r.n = end > a->z ? (uint32_t)(end - a->z) : 0;
    return r;
}

static const DParserToken emptyToken = {NULL, 0};

const DParserToken *DParserFirstPresent(int count, ...)
{
    va_list ap;
    const DParserToken *found = &emptyToken;
    int i;
    va_start(ap, count);
    for (i = 0; i < count; i++) {
        const DParserToken *t = va_arg(ap, const DParserToken *);
        if (DParserPresent(t)) {
            found = t;
            break;
        }
    }
    va_end(ap);
    return found;
}
