/* SQLite tokenizer and token loop. */
#include "DParser/src/common/dparser_dialect.h"
#include "DParser/src/common/dparser_lexer.h"
#include "DParser/src/common/dparser_loop.h"
#include "DParser/src/sqlite/dparser_sqlite_int.h"
#include "dparser_sqlite_parse.h"

#include <stdlib.h>

/* Compilation stops if the code of ADD reaches 148. A terminal sharing a number with the illegal
   or space kind would be taken by the token loop for that kind, so a grammar change that renumbers
   terminals must keep them all below it. */
_Static_assert(SQLITE_TK_ADD < SQLITE_TK_ILLEGAL, "tokenizer-only kinds lie above the grammar's terminals");

/* The words stand in alphabetical order; put a new one in its place. Several words share a code:
   CROSS, FULL, INNER, LEFT, NATURAL, OUTER and RIGHT are all JOIN_KW, and GLOB, LIKE and REGEXP
   are all LIKE_KW. A rule that needs to tell them apart must look at the token's text. */
static const DParserKeyword sqliteKeywords[] = {
    {"ABORT", SQLITE_TK_ABORT},
    {"ACTION", SQLITE_TK_ACTION},
    {"ADD", SQLITE_TK_ADD},
    {"AFTER", SQLITE_TK_AFTER},
    {"ALL", SQLITE_TK_ALL},
    {"ALTER", SQLITE_TK_ALTER},
    {"ANALYZE", SQLITE_TK_ANALYZE},
    {"AND", SQLITE_TK_AND},
    {"AS", SQLITE_TK_AS},
    {"ASC", SQLITE_TK_ASC},
    {"ATTACH", SQLITE_TK_ATTACH},
    {"AUTOINCREMENT", SQLITE_TK_AUTOINCR},
    {"BEFORE", SQLITE_TK_BEFORE},
    {"BEGIN", SQLITE_TK_BEGIN},
    {"BETWEEN", SQLITE_TK_BETWEEN},
    {"BY", SQLITE_TK_BY},
    {"CASCADE", SQLITE_TK_CASCADE},
    {"CASE", SQLITE_TK_CASE},
    {"CAST", SQLITE_TK_CAST},
    {"CHECK", SQLITE_TK_CHECK},
    {"COLLATE", SQLITE_TK_COLLATE},
    {"COLUMN", SQLITE_TK_COLUMNKW},
    {"COMMIT", SQLITE_TK_COMMIT},
    {"CONFLICT", SQLITE_TK_CONFLICT},
    {"CONSTRAINT", SQLITE_TK_CONSTRAINT},
    {"CREATE", SQLITE_TK_CREATE},
    {"CROSS", SQLITE_TK_JOIN_KW},
    {"CURRENT_DATE", SQLITE_TK_CTIME_KW},
    {"CURRENT_TIME", SQLITE_TK_CTIME_KW},
    {"CURRENT_TIMESTAMP", SQLITE_TK_CTIME_KW},
    {"DATABASE", SQLITE_TK_DATABASE},
    {"DEFAULT", SQLITE_TK_DEFAULT},
    {"DEFERRABLE", SQLITE_TK_DEFERRABLE},
    {"DEFERRED", SQLITE_TK_DEFERRED},
    {"DELETE", SQLITE_TK_DELETE},
    {"DESC", SQLITE_TK_DESC},
    {"DETACH", SQLITE_TK_DETACH},
    {"DISTINCT", SQLITE_TK_DISTINCT},
    {"DROP", SQLITE_TK_DROP},
    {"EACH", SQLITE_TK_EACH},
    {"ELSE", SQLITE_TK_ELSE},
    {"END", SQLITE_TK_END},
    {"ESCAPE", SQLITE_TK_ESCAPE},
    {"EXCEPT", SQLITE_TK_EXCEPT},
    {"EXCLUSIVE", SQLITE_TK_EXCLUSIVE},
    {"EXISTS", SQLITE_TK_EXISTS},
    {"EXPLAIN", SQLITE_TK_EXPLAIN},
    {"FAIL", SQLITE_TK_FAIL},
    {"FOR", SQLITE_TK_FOR},
    {"FOREIGN", SQLITE_TK_FOREIGN},
    {"FROM", SQLITE_TK_FROM},
    {"FULL", SQLITE_TK_JOIN_KW},
    {"GLOB", SQLITE_TK_LIKE_KW},
    {"GROUP", SQLITE_TK_GROUP},
    {"HAVING", SQLITE_TK_HAVING},
    {"IF", SQLITE_TK_IF},
    {"IGNORE", SQLITE_TK_IGNORE},
    {"IMMEDIATE", SQLITE_TK_IMMEDIATE},
    {"IN", SQLITE_TK_IN},
    {"INDEX", SQLITE_TK_INDEX},
    {"INDEXED", SQLITE_TK_INDEXED},
    {"INITIALLY", SQLITE_TK_INITIALLY},
    {"INNER", SQLITE_TK_JOIN_KW},
    {"INSERT", SQLITE_TK_INSERT},
    {"INSTEAD", SQLITE_TK_INSTEAD},
    {"INTERSECT", SQLITE_TK_INTERSECT},
    {"INTO", SQLITE_TK_INTO},
    {"IS", SQLITE_TK_IS},
    {"ISNULL", SQLITE_TK_ISNULL},
    {"JOIN", SQLITE_TK_JOIN},
    {"KEY", SQLITE_TK_KEY},
    {"LEFT", SQLITE_TK_JOIN_KW},
    {"LIKE", SQLITE_TK_LIKE_KW},
    {"LIMIT", SQLITE_TK_LIMIT},
    {"MATCH", SQLITE_TK_MATCH},
    {"NATURAL", SQLITE_TK_JOIN_KW},
    {"NO", SQLITE_TK_NO},
    {"NOT", SQLITE_TK_NOT},
    {"NOTNULL", SQLITE_TK_NOTNULL},
    {"NULL", SQLITE_TK_NULL},
    {"OF", SQLITE_TK_OF},
    {"OFFSET", SQLITE_TK_OFFSET},
    {"ON", SQLITE_TK_ON},
    {"OR", SQLITE_TK_OR},
    {"ORDER", SQLITE_TK_ORDER},
    {"OUTER", SQLITE_TK_JOIN_KW},
    {"PLAN", SQLITE_TK_PLAN},
    {"PRAGMA", SQLITE_TK_PRAGMA},
    {"PRIMARY", SQLITE_TK_PRIMARY},
    {"QUERY", SQLITE_TK_QUERY},
    {"RAISE", SQLITE_TK_RAISE},
    {"REFERENCES", SQLITE_TK_REFERENCES},
    {"REGEXP", SQLITE_TK_LIKE_KW},
    {"REINDEX", SQLITE_TK_REINDEX},
    {"RELEASE", SQLITE_TK_RELEASE},
    {"RENAME", SQLITE_TK_RENAME},
    {"REPLACE", SQLITE_TK_REPLACE},
    {"RESTRICT", SQLITE_TK_RESTRICT},
    {"RIGHT", SQLITE_TK_JOIN_KW},
    {"ROLLBACK", SQLITE_TK_ROLLBACK},
    {"ROW", SQLITE_TK_ROW},
    {"SAVEPOINT", SQLITE_TK_SAVEPOINT},
    {"SELECT", SQLITE_TK_SELECT},
    {"SET", SQLITE_TK_SET},
    {"TABLE", SQLITE_TK_TABLE},
    {"TEMP", SQLITE_TK_TEMP},
    {"TEMPORARY", SQLITE_TK_TEMP},
    {"THEN", SQLITE_TK_THEN},
    {"TO", SQLITE_TK_TO},
    {"TRANSACTION", SQLITE_TK_TRANSACTION},
    {"TRIGGER", SQLITE_TK_TRIGGER},
    {"UNION", SQLITE_TK_UNION},
    {"UNIQUE", SQLITE_TK_UNIQUE},
    {"UPDATE", SQLITE_TK_UPDATE},
    {"USING", SQLITE_TK_USING},
    {"VACUUM", SQLITE_TK_VACUUM},
    {"VALUES", SQLITE_TK_VALUES},
    {"VIEW", SQLITE_TK_VIEW},
    {"VIRTUAL", SQLITE_TK_VIRTUAL},
    {"WHEN", SQLITE_TK_WHEN},
    {"WHERE", SQLITE_TK_WHERE},
    {"WITHOUT", SQLITE_TK_WITHOUT},
};

/* The entry count comes from the array's size, so adding a keyword needs no other change. The
   lexer table below uses this function as its keyword hook, which fixes the signature. */
int DParserSQLiteKeywordCode(const char *z, int n)
{
    return DParserKeywordLookup(sqliteKeywords, (int)(sizeof(sqliteKeywords) / sizeof(sqliteKeywords[0])), z,
                                n, SQLITE_TK_ID);
}

/* The caller chooses the kind of a well-formed token, which lets one scan serve both string
   literals and quoted identifiers. */
static int quoted(const unsigned char *z, int *kind, int okKind)
{
    return DParserQuotedToken(z, kind, okKind, SQLITE_TK_ILLEGAL);
}

static int number(const unsigned char *z, int *kind)
{
    return DParserNumberToken(z, kind, SQLITE_TK_INTEGER, SQLITE_TK_FLOAT, SQLITE_TK_ILLEGAL);
}

/* Scans a variable that starts with a prefix character and answers its length in bytes, prefix
   included. For :name that is 5. Besides identifier characters it accepts :: between name parts
   and one closing suffix in parentheses, so $ns::v gives 6 and $a(b) gives 5. */
static int namedVariable(const unsigned char *z, int *kind)
{
    /* n counts identifier characters only, not the prefix or colons, and decides at the end
       whether there was a name at all. */
    int i, n = 0;
    *kind = SQLITE_TK_VARIABLE;
    /* Starts at 1 because the caller has already matched the prefix character. */
    for (i = 1; z[i]; i++) {
        unsigned char c = z[i];
        if (DParserIsDollarIdChar(c)) {
            n++;
        } else if (c == '(' && n > 0) {
            /* The first step moves past the opening parenthesis before anything is tested. The
               scan ends at a space, a closing parenthesis or the end of the text, so $a(b c stops
               at the space and becomes an illegal token of length 4. */
            do {
                i++;
            } while (z[i] && !DParserIsSpace(z[i]) && z[i] != ')');
            if (z[i] == ')') {
                i++;
            } else {
                *kind = SQLITE_TK_ILLEGAL;
            }
            /* The suffix ends the variable; whatever follows belongs to the next token. */
            break;
        } else if (c == ':' && z[i + 1] == ':') {
            /* Skips the first colon of the pair and the loop's own step skips the second. A single
               colon ends the variable instead. */
            i++;
        } else {
            break;
        }
    }
    /* A lone @ is illegal with length 1, and $:: is illegal with length 3. The length stays above
       0 even then, so the scan still moves forward. */
    if (n == 0)
        *kind = SQLITE_TK_ILLEGAL;
    return i;
}

/* The bytes the table below gives to this scan; 0 reads the byte as a word. */
static int sqliteScan(const unsigned char *z, int *kind, int *isParam, void *context)
{
    int i;
    (void)context;
    switch (z[0]) {
    case '-':
        /* A line comment is reported as space, so the grammar has no need to know about comments. */
        if (z[1] == '-') {
            *kind = SQLITE_TK_SPACE;
            return DParserScanToLineEnd(z, 2);
        }
        *kind = SQLITE_TK_MINUS;
        return 1;
    case '/':
        if (z[1] != '*' || z[2] == 0) {
            *kind = SQLITE_TK_SLASH;
            return 1;
        }
        *kind = SQLITE_TK_SPACE;
        return DParserScanBlockComment(z);
    case '\'':
        return quoted(z, kind, SQLITE_TK_STRING);
    /* Double quotes and backticks both give identifiers; only single quotes give a string. */
    case '"':
    case '`':
        return quoted(z, kind, SQLITE_TK_ID);
    case '.':
        /* A dot before a digit starts a number such as .5; otherwise it is the separator in a
           qualified name. */
        if (DParserIsDigit(z[1]))
            return number(z, kind);
        *kind = SQLITE_TK_DOT;
        return 1;
    /* Case ranges are a GNU extension, which the compiler must support. */
    case '0' ... '9':
        return number(z, kind);
    case '?':
        /* The digits are optional: ? has length 1 and ?12 has length 3. */
        for (i = 1; DParserIsDigit(z[i]); i++) {
        }
        *kind = SQLITE_TK_VARIABLE;
        return i;
    case '#':
        /* A digit after # makes a register, so #12 is a register of length 3, while #name goes the
           way of the other named variables. */
        if (DParserIsDigit(z[1])) {
            for (i = 1; DParserIsDigit(z[i]); i++) {
            }
            *kind = SQLITE_TK_REGISTER;
            return i;
        }
        return namedVariable(z, kind);
    case '$':
    case ':':
    case '@':
        return namedVariable(z, kind);
    case 'x':
    case 'X':
        /* Only an x directly followed by a quote starts a blob. In any other case the 0 below
           sends the byte back to be read as a word, as in a column called xmin. */
        if (z[1] == '\'') {
            int valid;
            int n = DParserScanHexBlob(z, &valid);
            *kind = valid ? SQLITE_TK_BLOB : SQLITE_TK_ILLEGAL;
            return n;
        }
        return 0;
    case '[':
        /* The first closing bracket ends the name; there is no escape for it. For [a b] the loop
           stops at index 4 and the length is 5, both brackets included. Without a closing bracket
           the rest of the text becomes one illegal token. */
        for (i = 1; z[i] && z[i] != ']'; i++) {
        }
        if (z[i] != ']') {
            *kind = SQLITE_TK_ILLEGAL;
            return i;
        }
        /* A bracketed name beginning with $ is flagged as a parameter yet keeps the identifier
           kind, so the grammar accepts it wherever a name may stand. The flag is only ever raised
           here, not lowered. */
        if (z[1] == '$')
            *isParam = 1;
        *kind = SQLITE_TK_ID;
        return i + 1;
    default:
        return 0;
    }
}

/* Maps a token's first byte to the way it is read. Bytes marked as own go to sqliteScan, so a new
   case there takes effect only if its byte is marked here too. When two initializers name the same
   byte the later one wins, which makes the order of the general macros and the single entries
   matter. */
static const DParserLexer sqliteLexer = {
    .first =
        {
            DPARSER_LEX_SPACES,
            DPARSER_LEX_OPERATORS,
            DPARSER_LEX_PUNCTUATION(SQLITE_TK_),
            [';'] = DPARSER_LEX_ONE(SQLITE_TK_SEMI),
            ['*'] = DPARSER_LEX_ONE(SQLITE_TK_STAR),
            ['-'] = DPARSER_LEX_OWN,
            ['/'] = DPARSER_LEX_OWN,
            ['\''] = DPARSER_LEX_OWN,
            ['"'] = DPARSER_LEX_OWN,
            ['`'] = DPARSER_LEX_OWN,
            ['.'] = DPARSER_LEX_OWN,
            DPARSER_LEX_DIGITS_OWN,
            ['?'] = DPARSER_LEX_OWN,
            ['#'] = DPARSER_LEX_OWN,
            ['$'] = DPARSER_LEX_OWN,
            [':'] = DPARSER_LEX_OWN,
            ['@'] = DPARSER_LEX_OWN,
            ['x'] = DPARSER_LEX_OWN,
            ['X'] = DPARSER_LEX_OWN,
            ['['] = DPARSER_LEX_OWN,
        },
    .idChars = DParserDollarIdChars,
    .spaceKind = SQLITE_TK_SPACE,
    .illegalKind = SQLITE_TK_ILLEGAL,
    .operators = DPARSER_LEX_OPERATOR_CODES(SQLITE_TK_),
    .scan = sqliteScan,
    .keyword = DParserSQLiteKeywordCode,
};

/* The final NULL is the scan's context, which sqliteScan ignores. */
int DParserSQLiteGetToken(const char *text, int *kind, int *isParam)
{
    return DParserLexToken(&sqliteLexer, (const unsigned char *)text, kind, isParam, NULL);
}

/* Adapts the tokenizer to the loop's callback type; SQLite tokens do not depend on the state. */
static int getToken(void *state, const unsigned char *z, int *kind, int *isParam)
{
    (void)state;
    return DParserSQLiteGetToken((const char *)z, kind, isParam);
}

/* Casts the loop's untyped state back for the generated parser. Calling the parser through a
   function pointer of another type would be undefined behaviour, hence the wrapper. */
static void feed(void *engine, int code, DParserToken token, void *state)
{
    DParserSQLiteParse(engine, code, token, (DParserSQLiteState *)state);
}

/* Filled by position, so the values must follow the field order of DParserTokenLoop; several are
   plain token codes that the compiler would not notice being swapped. */
static const DParserTokenLoop loop = {
    SQLITE_TK_SEMI, SQLITE_TK_ILLEGAL,     SQLITE_TK_SPACE, SQLITE_TK_ANY, getToken, DParserSQLiteParseAlloc,
    feed,           DParserSQLiteParseFree};

/* Runs the shared loop over the text with the SQLite callbacks. A null state answers 0 before any
   field is touched. */
int DParserSQLiteRun(void *state, const char *text)
{
    DParserSQLiteState *s = (DParserSQLiteState *)state;
    if (!s)
        return 0;
    return DParserRunTokenLoop(&loop, s, s->pParser, &s->sToken, &s->zTail, text);
}

/* The entry through which common code reaches this dialect, also filled by position. */
const DParserDialect DParserSQLiteDialect = {DParserSQLiteAlloc, DParserSQLiteRun, DParserSQLiteFree, NULL};
