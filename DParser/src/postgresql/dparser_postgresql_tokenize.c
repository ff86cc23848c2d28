/* PostgreSQL tokenizer and token loop. */
#include "DParser/src/common/dparser_dialect.h"
#include "DParser/src/common/dparser_lexer.h"
#include "DParser/src/common/dparser_loop.h"
#include "DParser/src/postgresql/dparser_postgresql_int.h"
#include "dparser_postgresql_parse.h"

#include <string.h>

/* Entries must stay in ascending byte order and in upper case, because the lookup is a binary
   search that upper-cases only the input. A word goes before its own extensions, as NULL before
   NULLS. Several words may share a code: LEFT, CROSS and NATURAL all give PG_TK_JOIN_KW, so the
   grammar has to read the token text to tell them apart. */
static const DParserKeyword pgKeywords[] = {
    {"ALL", PG_TK_ALL},
    {"ANALYSE", PG_TK_ANALYSE},
    {"ANALYZE", PG_TK_ANALYZE},
    {"AND", PG_TK_AND},
    {"ANY", PG_TK_ANY},
    {"ARRAY", PG_TK_ARRAY},
    {"AS", PG_TK_AS},
    {"ASC", PG_TK_ASC},
    {"ASYMMETRIC", PG_TK_ASYMMETRIC},
    {"AUTHORIZATION", PG_TK_AUTHORIZATION},
    {"BETWEEN", PG_TK_BETWEEN},
    {"BINARY", PG_TK_BINARY},
    {"BIT", PG_TK_TYPE_KW},
    {"BOTH", PG_TK_BOTH},
    {"BY", PG_TK_BY},
    {"CASE", PG_TK_CASE},
    {"CAST", PG_TK_CAST},
    {"CHARACTER", PG_TK_TYPE_KW},
    {"CHECK", PG_TK_CHECK},
    {"COLLATE", PG_TK_COLLATE},
    {"COLUMN", PG_TK_COLUMNKW},
    {"COMMENT", PG_TK_COMMENT},
    {"CONSTRAINT", PG_TK_CONSTRAINT},
    {"CREATE", PG_TK_CREATE},
    {"CROSS", PG_TK_JOIN_KW},
    {"CURRENT", PG_TK_CURRENT},
    {"CURRENT_CATALOG", PG_TK_CURRENT_CATALOG},
    {"CURRENT_DATE", PG_TK_CTIME_KW},
    {"CURRENT_TIME", PG_TK_CTIME_KW},
    {"CURRENT_TIMESTAMP", PG_TK_CTIME_KW},
    {"CURRENT_USER", PG_TK_CURRENT_USER},
    {"DEFAULT", PG_TK_DEFAULT},
    {"DEFERRABLE", PG_TK_DEFERRABLE},
    {"DESC", PG_TK_DESC},
    {"DISTINCT", PG_TK_DISTINCT},
    {"DO", PG_TK_DO},
    {"DOUBLE", PG_TK_TYPE_KW},
    {"ELSE", PG_TK_ELSE},
    {"END", PG_TK_END},
    {"ESCAPE", PG_TK_ESCAPE},
    {"EXCEPT", PG_TK_EXCEPT},
    {"EXISTS", PG_TK_EXISTS},
    {"FALSE", PG_TK_FALSE},
    {"FETCH", PG_TK_FETCH},
    {"FIRST", PG_TK_FIRST},
    {"FOLLOWING", PG_TK_FOLLOWING},
    {"FOR", PG_TK_FOR},
    {"FORCE", PG_TK_FORCE},
    {"FOREIGN", PG_TK_FOREIGN},
    {"FREEZE", PG_TK_FREEZE},
    {"FROM", PG_TK_FROM},
    {"FULL", PG_TK_JOIN_KW},
    {"GRANT", PG_TK_GRANT},
    {"GROUP", PG_TK_GROUP},
    {"HAVING", PG_TK_HAVING},
    {"ILIKE", PG_TK_ILIKE},
    {"IN", PG_TK_IN},
    {"INITIALLY", PG_TK_INITIALLY},
    {"INNER", PG_TK_JOIN_KW},
    {"INOUT", PG_TK_INOUT},
    {"INTERSECT", PG_TK_INTERSECT},
    {"INTO", PG_TK_INTO},
    {"IS", PG_TK_IS},
    {"ISNULL", PG_TK_ISNULL},
    {"JOIN", PG_TK_JOIN},
    {"LAST", PG_TK_LAST},
    {"LEADING", PG_TK_LEADING},
    {"LEFT", PG_TK_JOIN_KW},
    {"LIKE", PG_TK_LIKE_KW},
    {"LIMIT", PG_TK_LIMIT},
    {"LOCALTIME", PG_TK_LOCALTIME},
    {"LOCALTIMESTAMP", PG_TK_LOCALTIMESTAMP},
    {"MATCH", PG_TK_MATCH},
    {"NATURAL", PG_TK_JOIN_KW},
    {"NEW", PG_TK_NEW},
    {"NEXT", PG_TK_NEXT},
    {"NOT", PG_TK_NOT},
    {"NOTNULL", PG_TK_NOTNULL},
    {"NOWAIT", PG_TK_NOWAIT},
    {"NULL", PG_TK_NULL},
    {"NULLS", PG_TK_NULLS},
    {"OF", PG_TK_OF},
    {"OFF", PG_TK_OFF},
    {"OFFSET", PG_TK_OFFSET},
    {"OLD", PG_TK_OLD},
    {"ON", PG_TK_ON},
    {"ONLY", PG_TK_ONLY},
    {"OR", PG_TK_OR},
    {"ORDER", PG_TK_ORDER},
    {"OUT", PG_TK_OUT},
    {"OUTER", PG_TK_JOIN_KW},
    {"OVERLAPS", PG_TK_OVERLAPS},
    {"PARTITION", PG_TK_PARTITION},
    {"PLACING", PG_TK_PLACING},
    {"PRECEDING", PG_TK_PRECEDING},
    {"PRECISION", PG_TK_TYPE_KW},
    {"PRIMARY", PG_TK_PRIMARY},
    {"RANGE", PG_TK_RANGE},
    {"REFERENCES", PG_TK_REFERENCES},
    {"REGISTER", PG_TK_REGISTER},
    {"RETURNING", PG_TK_RETURNING},
    {"RIGHT", PG_TK_JOIN_KW},
    {"ROW", PG_TK_ROW},
    {"ROWS", PG_TK_ROWS},
    {"SELECT", PG_TK_SELECT},
    {"SESSION_USER", PG_TK_SESSION_USER},
    {"SHARE", PG_TK_SHARE},
    {"SIMILAR", PG_TK_SIMILAR},
    {"SOME", PG_TK_SOME},
    {"SYMMETRIC", PG_TK_SYMMETRIC},
    {"TABLE", PG_TK_TABLE},
    {"THEN", PG_TK_THEN},
    {"TIME", PG_TK_TYPE_KW},
    {"TIMESTAMP", PG_TK_TYPE_KW},
    {"TO", PG_TK_TO},
    {"TRAILING", PG_TK_TRAILING},
    {"TRUE", PG_TK_TRUE},
    {"UNBOUNDED", PG_TK_UNBOUNDED},
    {"UNION", PG_TK_UNION},
    {"UNIQUE", PG_TK_UNIQUE},
    {"UPDATE", PG_TK_UPDATE},
    {"USER", PG_TK_USER},
    {"USING", PG_TK_USING},
    {"VARIABLE", PG_TK_VARIABLE},
    {"VARIADIC", PG_TK_VARIADIC},
    {"VARYING", PG_TK_TYPE_KW},
    {"VERBOSE", PG_TK_VERBOSE},
    {"WHEN", PG_TK_WHEN},
    {"WHERE", PG_TK_WHERE},
    {"WINDOW", PG_TK_WINDOW},
    {"WITH", PG_TK_TYPE_KW},
    {"ZONE", PG_TK_TYPE_KW},
};

/* Compares n bytes at z without regard to ASCII case, so the word needs no terminator of its own.
   Words missing from the table come back as PG_TK_ID. */
int DParserPostgreSQLKeywordCode(const char *z, int n)
{
    return DParserKeywordLookup(pgKeywords, (int)(sizeof(pgKeywords) / sizeof(pgKeywords[0])), z, n,
                                PG_TK_ID);
}

static int quoted(const unsigned char *z, int *kind, int okKind)
{
    return DParserQuotedToken(z, kind, okKind, PG_TK_ILLEGAL);
}

static int number(const unsigned char *z, int *kind)
{
    return DParserNumberToken(z, kind, PG_TK_VALUE_INTEGER, PG_TK_VALUE_FLOAT, PG_TK_ILLEGAL);
}

/* $tag$ ... $tag$ with a case-sensitive, possibly empty tag; anything else is a lone ILLEGAL "$". */
static int dollarString(const unsigned char *z, int *kind)
{
    int tagEnd, i;
    *kind = PG_TK_ILLEGAL;
    /* Finds the "$" that closes the opening tag. A byte that cannot belong to an identifier ends
       the attempt, so "$a b$" gives just the lone "$". */
    for (tagEnd = 1; z[tagEnd] && z[tagEnd] != '$'; tagEnd++) {
        if (!DParserIsDollarIdChar(z[tagEnd]))
            return 1;
    }
    if (!z[tagEnd])
        return 1;
    for (i = tagEnd + 1; z[i]; i++) {
        /* Comparing tagEnd bytes covers the tag and its closing "$" together. For "$ab$x$ab$"
           tagEnd is 3, the match comes at i = 5 and the length is 5 + 3 + 1 = 9. For "$$x$$"
           tagEnd is 1 and only the second "$" is compared. The tag holds no NUL, so strncmp stops
           at the end of the text. */
        if (z[i] == '$' && strncmp((const char *)z + i + 1, (const char *)z + 1, (size_t)tagEnd) == 0) {
            *kind = PG_TK_DOLLAR_STRING;
            return i + tagEnd + 1;
        }
    }
    /* With no closing tag only the "$" is consumed, not the rest of the text, and kind is still
       the ILLEGAL set at the start. */
    return 1;
}

/* The bytes the table below gives to this scan; 0 reads the byte as a word. The context is the length
 * of a bracketed parameter. */
static int pgScan(const unsigned char *z, int *kind, int *isParam, void *context)
{
    /* Written only for a bracketed parameter, so the caller must set it to 0 beforehand and may
       not pass null for text that can contain one. */
    int *paramLength = (int *)context;
    int i;
    switch (z[0]) {
    case '-':
        if (z[1] == '-') {
            *kind = PG_TK_SPACE;
            return DParserScanToLineEnd(z, 2);
        }
        *kind = PG_TK_MINUS;
        return 1;
    case '/':
        if (z[1] == '*' && z[2]) {
            *kind = PG_TK_SPACE;
            return DParserScanBlockComment(z);
        }
        *kind = PG_TK_SLASH;
        return 1;
    case '[':
        for (i = 1; z[i] && z[i] != ']'; i++) {
        }
        /* Only a closed bracket whose first byte is "$" counts as a parameter. "[$ab]" reports
           length 5, both brackets included, while the token returned is still 1 byte long; "[1]"
           is an ordinary subscript bracket. */
        if (z[i] == ']' && z[1] == '$') {
            *isParam = 1;
            *paramLength = i + 1;
        }
        *kind = PG_TK_LB;
        return 1;
    case ':':
        /* The double colon has to be tried first, or a cast would be cut into two PG_TK_COLON
           tokens. */
        if (z[1] == ':') {
            *kind = PG_TK_TYPECAST;
            return 2;
        }
        *kind = PG_TK_COLON;
        return 1;
    case '\'':
        return quoted(z, kind, PG_TK_VALUE_STRING);
    case '"':
        return quoted(z, kind, PG_TK_ID);
    case '$':
        return dollarString(z, kind);
    case '.':
        /* A dot before a digit starts a number such as ".5"; otherwise it separates names. */
        if (DParserIsDigit(z[1]))
            return number(z, kind);
        *kind = PG_TK_DOT;
        return 1;
    case '0' ... '9':
        return number(z, kind);
    case 'b':
        if (z[1] == '\'') {
            *kind = PG_TK_VALUE_BINARY;
            /* A wrong digit changes the kind but does not stop the scan, so the whole literal
               becomes one token: b'102' is ILLEGAL with length 6. */
            for (i = 2; z[i] && z[i] != '\''; i++) {
                if (z[i] != '0' && z[i] != '1')
                    *kind = PG_TK_ILLEGAL;
            }
            return z[i] ? i + 1 : i;
        }
        /* Without the quote the letter merely begins a word, such as "balance". */
        return 0;
    case 'x':
    case 'X':
        if (z[1] == '\'') {
            int valid;
            /* The length is returned whether or not the digits are valid; validity affects only
               the kind. */
            int n = DParserScanHexBlob(z, &valid);
            *kind = valid ? PG_TK_VALUE_BLOB : PG_TK_ILLEGAL;
            return n;
        }
        return 0;
    default:
        return 0;
    }
}

/* The first byte of a token picks its entry here, and bytes marked DPARSER_LEX_OWN go to pgScan. A
   new case in pgScan therefore needs its entry in this table as well. When two initialisers name
   the same index, C keeps the later one, so the order of macros and single entries matters. */
static const DParserLexer pgLexer = {
    .first =
        {
            DPARSER_LEX_SPACES,
            DPARSER_LEX_OPERATORS,
            DPARSER_LEX_PUNCTUATION(PG_TK_),
            [']'] = DPARSER_LEX_ONE(PG_TK_RB),
            [';'] = DPARSER_LEX_ONE(PG_TK_SEMI),
            ['*'] = DPARSER_LEX_ONE(PG_TK_STAR),
            ['^'] = DPARSER_LEX_ONE(PG_TK_EXPO),
            ['-'] = DPARSER_LEX_OWN,
            ['/'] = DPARSER_LEX_OWN,
            ['['] = DPARSER_LEX_OWN,
            [':'] = DPARSER_LEX_OWN,
            ['\''] = DPARSER_LEX_OWN,
            ['"'] = DPARSER_LEX_OWN,
            ['$'] = DPARSER_LEX_OWN,
            ['.'] = DPARSER_LEX_OWN,
            DPARSER_LEX_DIGITS_OWN,
            ['b'] = DPARSER_LEX_OWN,
            ['x'] = DPARSER_LEX_OWN,
            ['X'] = DPARSER_LEX_OWN,
        },
    .idChars = DParserDollarIdChars,
    .spaceKind = PG_TK_SPACE,
    .illegalKind = PG_TK_ILLEGAL,
    .operators = DPARSER_LEX_OPERATOR_CODES(PG_TK_),
    .scan = pgScan,
    .keyword = DParserPostgreSQLKeywordCode,
};

/* The paramLength pointer travels as the context of the lexer and reaches pgScan unchanged. It is
   not reset here, so a caller that reuses the variable must clear it before each token. */
int DParserPostgreSQLGetToken(const char *text, int *kind, int *isParam, int *paramLength)
{
    return DParserLexToken(&pgLexer, (const unsigned char *)text, kind, isParam, paramLength);
}

/* The parameter is the whole bracketed text while the token is the "[" alone, so it is reported here. */
static int getToken(void *state, const unsigned char *z, int *kind, int *isParam)
{
    DParser *p = ((DParserPostgreSQLState *)state)->pParser;
    /* Both start at 0 because pgScan sets them only when it meets a bracketed parameter. */
    int param = 0, paramLength = 0;
    int n = DParserPostgreSQLGetToken((const char *)z, kind, &param, &paramLength);
    (void)isParam;
    /* The offset is taken from p->text, so the text given to DParserPostgreSQLRun must lie in that
       same buffer; for a pointer into a copy the subtraction would be meaningless. */
    if (param)
        DParserAddKrvParam(p, (int32_t)((const char *)z - p->text), paramLength);
    return n;
}

/* Adapts the generated parser to the token loop, which knows the state only as an untyped pointer. */
static void feed(void *engine, int code, DParserToken token, void *state)
{
    DParserPostgreSQLParse(engine, code, token, (DParserPostgreSQLState *)state);
}

/* The initialiser is positional and its first four entries are all token codes, so swapping two of
   them would still compile but change how tokens are treated. */
static const DParserTokenLoop loop = {PG_TK_SEMI,  PG_TK_ILLEGAL,
                                      PG_TK_SPACE, PG_TK_ANY,
                                      getToken,    DParserPostgreSQLParseAlloc,
                                      feed,        DParserPostgreSQLParseFree};

/* A null state gives 0 before the text is read. Otherwise the loop keeps the current token and the
   tail in the state itself, and pParser must already be set. */
int DParserPostgreSQLRun(void *state, const char *text)
{
    DParserPostgreSQLState *s = (DParserPostgreSQLState *)state;
    if (!s)
        return 0;
    return DParserRunTokenLoop(&loop, s, s->pParser, &s->sToken, &s->zTail, text);
}

/* The run and free entries receive the untyped pointer that the alloc entry returned, so the three
   must agree on the state type. */
const DParserDialect DParserPostgreSQLDialect = {DParserPostgreSQLAlloc, DParserPostgreSQLRun,
                                                 DParserPostgreSQLFree, NULL};
