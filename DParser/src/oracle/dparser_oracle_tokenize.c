/* Oracle tokenizer and token loop.
 *
 * DParserOracleGetToken cuts one token at z (never at the terminating NUL) and returns its length, at least
 * 1. The first byte decides: white space and the comments "--", "#" (to the line feed) and block comments are
 * SPACE; quotes ', " and ` scan to the closing quote (doubled quotes stay inside); "[" to "]"; $, : and @
 * start bind variables and database links; q'..' and nq'..' are alternative-quote strings; n'..' national
 * strings; digits numbers with the float and double suffixes; identifier characters words looked up as
 * keywords. Text that forms no token is ILLEGAL. */
#include "DParser/src/common/dparser_dialect.h"
#include "DParser/src/common/dparser_grammar.h"
#include "DParser/src/common/dparser_lexer.h"
#include "DParser/src/common/dparser_loop.h"
#include "DParser/src/oracle/dparser_oracle.h"
#include "dparser_oracle_parse.h"

#include <string.h>

#define IdChar(c) DParserDollarIdChars[(unsigned char)(c)]

static int quotedText(const unsigned char *z, int *kind, int kindClosed)
{
    return DParserQuotedToken(z, kind, kindClosed, TK_ILLEGAL);
}

/* p is the index of the opening "'" of q'..' (1, or 2 for the n forms). */
static int alternativeQuote(const unsigned char *z, int p, int *kind)
{
    unsigned char open = z[p + 1], close;
    int i;
    if (open == 0 || DParserIsSpace(open)) {
        *kind = TK_ILLEGAL;
        return p + 1;
    }
    switch (open) {
    case '(':
        close = ')';
        break;
    case '<':
        close = '>';
        break;
    case '[':
        close = ']';
        break;
    case '{':
        close = '}';
        break;
    default:
        close = open;
        break;
    }
    for (i = p + 1; z[i]; i++) {
        if (z[i] == close && z[i + 1] == '\'') {
            *kind = TK_STRING;
            return i + 2;
        }
    }
    *kind = TK_ILLEGAL;
    return i;
}

static int nationalString(const unsigned char *z, int *kind)
{
    int i;
    if (z[2] == 0 || DParserIsSpace(z[2])) {
        *kind = TK_ILLEGAL;
        return 2;
    }
    *kind = TK_STRING;
    for (i = 2; z[i] && z[i] != '\''; i++) {
    }
    return z[i] ? i + 1 : i;
}

static int bindVariable(const unsigned char *z, int *kind)
{
    int i, count = 0;
    *kind = TK_VARIABLE;
    for (i = 1; z[i]; i++) {
        unsigned char c = z[i];
        if (IdChar(c)) {
            count++;
        } else if (c == '(' && count > 0) {
            int j;
            for (j = i + 1; z[j] && z[j] != ')' && !DParserIsSpace(z[j]); j++) {
            }
            if (z[j] == ')')
                return j + 1;
            *kind = TK_ILLEGAL;
            return j;
        } else if (c == ':' && z[i + 1] == ':') {
            i++;
        } else {
            break;
        }
    }
    if (count == 0)
        *kind = TK_ILLEGAL;
    return i;
}

static int number(const unsigned char *z, int *kind)
{
    int isFloat;
    int i = DParserScanNumber(z, &isFloat);
    *kind = isFloat ? TK_FLOAT_VALUE : TK_INTEGER_VALUE;
    if (z[i] == 'd' || z[i] == 'D' || z[i] == 'f' || z[i] == 'F')
        i++;
    if (IdChar(z[i])) {
        while (IdChar(z[i]))
            i++;
        *kind = TK_ILLEGAL;
    }
    return i;
}

static int lineComment(const unsigned char *z, int *kind)
{
    int i = 1;
    while (z[i] && z[i] != '\n')
        i++;
    *kind = TK_SPACE;
    return i;
}

/* The bytes the table below gives to this scan; 0 reads the byte as a word. */
static int oracleScan(const unsigned char *z, int *kind, int *isParam, void *context)
{
    int i;
    (void)context;
    switch (z[0]) {
    case '-':
        if (z[1] == '-')
            return lineComment(z, kind);
        *kind = TK_MINUS;
        return 1;
    case '#':
        return lineComment(z, kind);
    case '/':
        if (z[1] == '*' && z[2]) {
            for (i = 3; z[i] && !(z[i - 1] == '*' && z[i] == '/'); i++) {
            }
            *kind = TK_SPACE;
            return z[i] ? i + 1 : i;
        }
        *kind = TK_SLASH;
        return 1;
    case '\'':
        return quotedText(z, kind, TK_STRING);
    case '"':
    case '`':
        return quotedText(z, kind, TK_ID);
    case '[':
        for (i = 1; z[i] && z[i] != ']'; i++) {
        }
        if (!z[i]) {
            *kind = TK_ILLEGAL;
            return i;
        }
        *kind = TK_ID;
        if (z[1] == '$')
            *isParam = 1;
        return i + 1;
    case '$':
    case ':':
    case '@':
        return bindVariable(z, kind);
    case '?':
        for (i = 1; DParserIsDigit(z[i]); i++) {
        }
        *kind = TK_VARIABLE;
        return i;
    case '.':
        if (DParserIsDigit(z[1]))
            return number(z, kind);
        *kind = TK_DOT;
        return 1;
    case 'q':
    case 'Q':
        if (z[1] == '\'')
            return alternativeQuote(z, 1, kind);
        return 0;
    case 'n':
    case 'N':
        if ((z[1] == 'q' || z[1] == 'Q') && z[2] == '\'')
            return alternativeQuote(z, 2, kind);
        if (z[1] == '\'')
            return nationalString(z, kind);
        return 0;
    case '0' ... '9':
        return number(z, kind);
    default:
        return 0;
    }
}

static const DParserLexer oracleLexer = {
    .first =
        {
            DPARSER_LEX_SPACES,
            DPARSER_LEX_OPERATORS,
            DPARSER_LEX_PUNCTUATION(TK_),
            [';'] = DPARSER_LEX_ONE(TK_SEMI),
            ['*'] = DPARSER_LEX_ONE(TK_STAR),
            ['-'] = DPARSER_LEX_OWN,
            ['#'] = DPARSER_LEX_OWN,
            ['/'] = DPARSER_LEX_OWN,
            ['\''] = DPARSER_LEX_OWN,
            ['"'] = DPARSER_LEX_OWN,
            ['`'] = DPARSER_LEX_OWN,
            ['['] = DPARSER_LEX_OWN,
            ['$'] = DPARSER_LEX_OWN,
            [':'] = DPARSER_LEX_OWN,
            ['@'] = DPARSER_LEX_OWN,
            ['?'] = DPARSER_LEX_OWN,
            ['.'] = DPARSER_LEX_OWN,
            DPARSER_LEX_DIGITS_OWN,
            ['q'] = DPARSER_LEX_OWN,
            ['Q'] = DPARSER_LEX_OWN,
            ['n'] = DPARSER_LEX_OWN,
            ['N'] = DPARSER_LEX_OWN,
        },
    .idChars = DParserDollarIdChars,
    .spaceKind = TK_SPACE,
    .illegalKind = TK_ILLEGAL,
    .operators = DPARSER_LEX_OPERATOR_CODES(TK_),
    .scan = oracleScan,
    .keyword = OracleKeywordCode,
};

int DParserOracleGetToken(const unsigned char *z, int *kind, int *isParam)
{
    if (!z || !kind || !isParam)
        return 0;
    return DParserLexToken(&oracleLexer, z, kind, isParam, NULL);
}

/* ---- State and token loop ---- */

void *DParserOracleAlloc(void)
{
    /* malloc and clear rather than calloc: glibc's calloc never takes from the per-thread cache that
     * free fills, so a state per statement would pile freed chunks into the fast bins, which every
     * handle's larger allocation then has to consolidate. */
    DParserOracleState *s = (DParserOracleState *)malloc(sizeof(*s));
    if (s)
        memset(s, 0, sizeof(*s));
    return s;
}

static void deleteProgs(DParserOracleStoredProg *prog)
{
    while (prog) {
        DParserOracleStoredProg *next = prog->next;
        DParserOracleDeleteStoredProg(prog);
        prog = next;
    }
}

void DParserOracleFree(void *state)
{
    DParserOracleState *s = (DParserOracleState *)state;
    if (!s)
        return;
    DParserErrorClear(s->handle);
    deleteProgs(s->procedures);
    deleteProgs(s->functions);
    deleteProgs(s->packages);
    deleteProgs(s->types);
    free(s);
}

static int getToken(void *state, const unsigned char *z, int *kind, int *isParam)
{
    (void)state;
    return DParserLexToken(&oracleLexer, z, kind, isParam, NULL);
}

static void parse(void *engine, int kind, DParserToken token, void *state)
{
    DParserOracleParse(engine, kind, token, (DParserOracleState *)state);
}

static const DParserTokenLoop oracleLoop = {
    TK_SEMI, TK_ILLEGAL, TK_SPACE, TK_ANY, getToken, DParserOracleParseAlloc, parse, DParserOracleParseFree};

int DParserOracleRun(DParserOracleState *state, const char *text, DParser *handle, uint32_t length)
{
    (void)handle;
    (void)length;
    if (!state)
        return 0;
    return DParserRunTokenLoop(&oracleLoop, state, state->handle, &state->current, &state->tail, text);
}

static int oracleRun(void *state, const char *text)
{
    return DParserOracleRun((DParserOracleState *)state, text, NULL, 0);
}

const DParserDialect DParserOracleDialect = {DParserOracleAlloc, oracleRun, DParserOracleFree, NULL};
