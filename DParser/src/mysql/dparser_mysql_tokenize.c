/* MySQL tokenizer and token loop. */
#include "DParser/src/common/dparser_dialect.h"
#include "DParser/src/common/dparser_lexer.h"
#include "DParser/src/common/dparser_loop.h"
#include "DParser/src/mysql/dparser_mysql_int.h"
#include "dparser_mysql_parse.h"

#include <stdlib.h>

/* The words are upper case and in ascending order; put a new one in its place. Several words can
   share a code: CROSS, INNER, LEFT and NATURAL all give MYSQL_TK_JOIN_KW, so the grammar sees one
   terminal and must look at the text to tell them apart. Single units such as DAY and compound
   ones such as DAY_HOUR have separate codes. */
static const DParserKeyword mysqlKeywords[] = {
    {"ALL", MYSQL_TK_ALL},
    {"AND", MYSQL_TK_AND},
    {"AS", MYSQL_TK_AS},
    {"ASC", MYSQL_TK_ASC},
    {"AT", MYSQL_TK_AT},
    {"BEGIN", MYSQL_TK_BEGIN},
    {"BETWEEN", MYSQL_TK_BETWEEN},
    {"BY", MYSQL_TK_BY},
    {"CASCADE", MYSQL_TK_CASCADE},
    {"CASE", MYSQL_TK_CASE},
    {"CAST", MYSQL_TK_CAST},
    {"CHARACTER", MYSQL_TK_CHARACTER},
    {"CHARSET", MYSQL_TK_CHARSET},
    {"COLLATE", MYSQL_TK_COLLATE},
    {"COMMENT", MYSQL_TK_COMMENT},
    {"COMPLETION", MYSQL_TK_COMPLETION},
    {"CONSTRAINT", MYSQL_TK_CONSTRAINT},
    {"CONTAINS", MYSQL_TK_CONTAINS},
    {"CREATE", MYSQL_TK_CREATE},
    {"CROSS", MYSQL_TK_JOIN_KW},
    {"CURRENT_DATE", MYSQL_TK_CTIME_KW},
    {"CURRENT_TIME", MYSQL_TK_CTIME_KW},
    {"CURRENT_TIMESTAMP", MYSQL_TK_CTIME_KW},
    {"CURRENT_USER", MYSQL_TK_CURRENT_USER},
    {"DATA", MYSQL_TK_DATA},
    {"DATABASE", MYSQL_TK_DATABASE},
    {"DATABASES", MYSQL_TK_DATABASES},
    {"DAY", MYSQL_TK_DATETIME_UNIT},
    {"DAY_HOUR", MYSQL_TK_DATETIME_UNIT_KW},
    {"DAY_MICROSECOND", MYSQL_TK_DATETIME_UNIT_KW},
    {"DAY_MINUTE", MYSQL_TK_DATETIME_UNIT_KW},
    {"DAY_SECOND", MYSQL_TK_DATETIME_UNIT_KW},
    {"DEFAULT", MYSQL_TK_DEFAULT},
    {"DEFINER", MYSQL_TK_DEFINER},
    {"DESC", MYSQL_TK_DESC},
    {"DETERMINISTIC", MYSQL_TK_DETERMINISTIC},
    {"DISABLE", MYSQL_TK_DISABLE},
    {"DISTINCT", MYSQL_TK_DISTINCT},
    {"DISTINCTROW", MYSQL_TK_DISTINCTROW},
    {"DIV", MYSQL_TK_DIV},
    {"DO", MYSQL_TK_DO},
    {"DUAL", MYSQL_TK_DUAL},
    {"DUMPFILE", MYSQL_TK_DUMPFILE},
    {"EACH", MYSQL_TK_EACH},
    {"ELSE", MYSQL_TK_ELSE},
    {"ELSEIF", MYSQL_TK_ELSEIF},
    {"ENABLE", MYSQL_TK_ENABLE},
    {"ENCLOSED", MYSQL_TK_ENCLOSED},
    {"END", MYSQL_TK_END},
    {"ENDS", MYSQL_TK_ENDS},
    {"ENUM", MYSQL_TK_ENUM},
    {"ESCAPE", MYSQL_TK_ESCAPE},
    {"ESCAPED", MYSQL_TK_ESCAPED},
    {"EVENT", MYSQL_TK_EVENT},
    {"EVERY", MYSQL_TK_EVERY},
    {"EXCEPT", MYSQL_TK_EXCEPT},
    {"EXISTS", MYSQL_TK_EXISTS},
    {"EXIT", MYSQL_TK_EXIT},
    {"FALSE", MYSQL_TK_FALSE},
    {"FIELDS", MYSQL_TK_FIELDS},
    {"FOR", MYSQL_TK_FOR},
    {"FORCE", MYSQL_TK_FORCE},
    {"FROM", MYSQL_TK_FROM},
    {"FUNCTION", MYSQL_TK_FUNCTION},
    {"GROUP", MYSQL_TK_GROUP},
    {"HAVING", MYSQL_TK_HAVING},
    {"HIGH_PRIORITY", MYSQL_TK_HIGH_PRIORITY},
    {"HOUR", MYSQL_TK_DATETIME_UNIT},
    {"HOUR_MICROSECOND", MYSQL_TK_DATETIME_UNIT_KW},
    {"HOUR_MINUTE", MYSQL_TK_DATETIME_UNIT_KW},
    {"HOUR_SECOND", MYSQL_TK_DATETIME_UNIT_KW},
    {"IF", MYSQL_TK_IF},
    {"IGNORE", MYSQL_TK_IGNORE},
    {"IN", MYSQL_TK_IN},
    {"INDEX", MYSQL_TK_INDEX},
    {"INDEXED", MYSQL_TK_INDEXED},
    {"INNER", MYSQL_TK_JOIN_KW},
    {"INOUT", MYSQL_TK_INOUT},
    {"INTERSECT", MYSQL_TK_INTERSECT},
    {"INTERVAL", MYSQL_TK_INTERVAL},
    {"INTO", MYSQL_TK_INTO},
    {"INVOKER", MYSQL_TK_INVOKER},
    {"IS", MYSQL_TK_IS},
    {"ISNULL", MYSQL_TK_ISNULL},
    {"ITERATE", MYSQL_TK_ITERATE},
    {"JOIN", MYSQL_TK_JOIN},
    {"KEY", MYSQL_TK_KEY},
    {"KEYS", MYSQL_TK_KEYS},
    {"LANGUAGE", MYSQL_TK_LANGUAGE},
    {"LEFT", MYSQL_TK_JOIN_KW},
    {"LIKE", MYSQL_TK_LIKE_KW},
    {"LIMIT", MYSQL_TK_LIMIT},
    {"LINES", MYSQL_TK_LINES},
    {"LOCK", MYSQL_TK_LOCK},
    {"LOOP", MYSQL_TK_LOOP},
    {"MATCH", MYSQL_TK_MATCH},
    {"MICROSECOND", MYSQL_TK_DATETIME_UNIT},
    {"MINUTE", MYSQL_TK_DATETIME_UNIT},
    {"MINUTE_MICROSECOND", MYSQL_TK_DATETIME_UNIT_KW},
    {"MINUTE_SECOND", MYSQL_TK_DATETIME_UNIT_KW},
    {"MODE", MYSQL_TK_MODE},
    {"MODIFIES", MYSQL_TK_MODIFIES},
    {"MONTH", MYSQL_TK_DATETIME_UNIT},
    {"NATIONAL", MYSQL_TK_TYPE_KW},
    {"NATURAL", MYSQL_TK_JOIN_KW},
    {"NO", MYSQL_TK_NO_},
    {"NOT", MYSQL_TK_NOT},
    {"NOTNULL", MYSQL_TK_NOTNULL},
    {"NULL", MYSQL_TK_NULL},
    {"OFFSET", MYSQL_TK_OFFSET},
    {"ON", MYSQL_TK_ON},
    {"OPTIONALLY", MYSQL_TK_OPTIONALLY},
    {"OR", MYSQL_TK_OR},
    {"ORDER", MYSQL_TK_ORDER},
    {"OUT", MYSQL_TK_OUT},
    {"OUTER", MYSQL_TK_JOIN_KW},
    {"OUTFILE", MYSQL_TK_OUTFILE},
    {"PRESERVE", MYSQL_TK_PRESERVE},
    {"PROCEDURE", MYSQL_TK_PROCEDURE},
    {"QUARTER", MYSQL_TK_DATETIME_UNIT},
    {"RAISE", MYSQL_TK_RAISE},
    {"READS", MYSQL_TK_READS},
    {"REPEAT", MYSQL_TK_REPEAT},
    {"RETURNS", MYSQL_TK_RETURNS},
    {"RIGHT", MYSQL_TK_JOIN_KW},
    {"RLIKE", MYSQL_TK_LIKE_KW},
    {"ROLLUP", MYSQL_TK_ROLLUP},
    {"SCHEDULE", MYSQL_TK_SCHEDULE},
    {"SECOND", MYSQL_TK_DATETIME_UNIT},
    {"SECOND_MICROSECOND", MYSQL_TK_DATETIME_UNIT_KW},
    {"SECURITY", MYSQL_TK_SECURITY},
    {"SELECT", MYSQL_TK_SELECT},
    {"SET", MYSQL_TK_SET},
    {"SHARE", MYSQL_TK_SHARE},
    {"SLAVE", MYSQL_TK_SLAVE},
    {"SQL", MYSQL_TK_SQL},
    {"SQL_BIG_RESULT", MYSQL_TK_SQL_BIG_RESULT},
    {"SQL_BUFFER_RESULT", MYSQL_TK_SQL_BUFFER_RESULT},
    {"SQL_CACHE", MYSQL_TK_SQL_CACHE},
    {"SQL_CALC_FOUND_ROWS", MYSQL_TK_SQL_CALC_FOUND_ROWS},
    {"SQL_NO_CACHE", MYSQL_TK_SQL_NO_CACHE},
    {"SQL_SMALL_RESULT", MYSQL_TK_SQL_SMALL_RESULT},
    {"STARTING", MYSQL_TK_STARTING},
    {"STARTS", MYSQL_TK_STARTS},
    {"STRAIGHT_JOIN", MYSQL_TK_STRAIGHT_JOIN},
    {"TABLE", MYSQL_TK_TABLE},
    {"TERMINATED", MYSQL_TK_TERMINATED},
    {"THEN", MYSQL_TK_THEN},
    {"TO", MYSQL_TK_TO},
    {"TRUE", MYSQL_TK_TRUE},
    {"UNDO", MYSQL_TK_UNDO},
    {"UNION", MYSQL_TK_UNION},
    {"UNIQUE", MYSQL_TK_UNIQUE},
    {"UNSIGNED", MYSQL_TK_TYPE_KW},
    {"UPDATE", MYSQL_TK_UPDATE},
    {"USE", MYSQL_TK_USE},
    {"USING", MYSQL_TK_USING},
    {"VALUES", MYSQL_TK_VALUES},
    {"VARYING", MYSQL_TK_TYPE_KW},
    {"WEEK", MYSQL_TK_DATETIME_UNIT},
    {"WHEN", MYSQL_TK_WHEN},
    {"WHERE", MYSQL_TK_WHERE},
    {"WHILE", MYSQL_TK_WHILE},
    {"WITH", MYSQL_TK_WITH},
    {"XOR", MYSQL_TK_XOR},
    {"YEAR", MYSQL_TK_DATETIME_UNIT},
    {"YEAR_MONTH", MYSQL_TK_DATETIME_UNIT_KW},
    {"ZEROFILL", MYSQL_TK_TYPE_KW},
};

/* The entry count comes from the array itself, so adding a keyword needs no other change here.
   MYSQL_TK_ID is handed over as the code for a word that is not in the table. */
int DParserMySQLKeywordCode(const char *z, int n)
{
    return DParserKeywordLookup(mysqlKeywords, (int)(sizeof(mysqlKeywords) / sizeof(mysqlKeywords[0])), z, n,
                                MYSQL_TK_ID);
}

/* Quoted literal: a doubled delimiter, or one after a backslash, stays inside. */
static int quoted(const unsigned char *z, int *kind, int okKind)
{
    unsigned char q = z[0];
    int i = 1;
    while (z[i]) {
        /* Doubling is tested before the backslash. For 'a''b' the delimiter at index 2 is followed
           by another, so the scan goes on at index 4 and ends at index 5 with length 6. */
        if (z[i] == q) {
            if (z[i + 1] == q) {
                i += 2;
                continue;
            }
            if (z[i - 1] == '\\') {
                /* Skipping two bytes here would jump over the terminating zero and read past the
                   text, so the scan stops on the zero and the literal counts as unterminated. */
                if (z[i + 1] == 0) {
                    i++;
                    break;
                }
                i += 2;
                continue;
            }
            *kind = okKind;
            /* The closing delimiter belongs to the token, hence the extra 1. */
            return i + 1;
        }
        i++;
    }
    *kind = MYSQL_TK_ILLEGAL;
    /* No closing delimiter was found: the illegal token covers the whole rest of the text. */
    return i;
}

/* Scans a number, then decides whether it was really the start of a name, since MySQL lets an
   unquoted identifier begin with a digit. */
static int number(const unsigned char *z, int *kind)
{
    int isFloat;
    int i = DParserScanNumber(z, &isFloat);
    *kind = isFloat ? MYSQL_TK_FLOAT_VALUE : MYSQL_TK_INTEGER_VALUE;
    /* Identifier bytes directly after the digits turn the whole run into a name: "12ab" is one
       identifier of 4 bytes, while "12 ab" starts with the integer 12. */
    if (DParserIsDollarIdChar(z[i])) {
        while (DParserIsDollarIdChar(z[i]))
            i++;
        *kind = MYSQL_TK_ID;
        /* After a leading dot the name must not swallow the dot. In "t.5a" the scan at ".5a"
           returns just the dot, and the next call reads "5a" as the column name. */
        if (z[0] == '.') {
            *kind = MYSQL_TK_DOT;
            return 1;
        }
    }
    return i;
}

/* Reads a variable that starts with "$" or ":". The count n holds the name bytes seen so far and
   settles at the end whether there was a name at all. */
static int hostVariable(const unsigned char *z, int *kind)
{
    int i, n = 0;
    *kind = MYSQL_TK_VARIABLE;
    for (i = 1; z[i]; i++) {
        unsigned char c = z[i];
        if (DParserIsDollarIdChar(c)) {
            n++;
        } else if (c == '(' && n > 0) {
            /* A bracketed suffix is taken only after a name and may hold no whitespace: "$a(b)" is
               one variable of 5 bytes, but "$a(b c)" stops at the space and is illegal. */
            do {
                i++;
            } while (z[i] && !DParserIsSpace(z[i]) && z[i] != ')');
            if (z[i] == ')')
                i++;
            else
                *kind = MYSQL_TK_ILLEGAL;
            break;
        } else if (c == ':' && z[i + 1] == ':') {
            /* A double colon may join parts of a name, as in "$a::b". Its bytes are not counted in
               n, so colons alone never make a name. */
            i++;
        } else {
            break;
        }
    }
    /* Without a name just the first byte is consumed, however far the loop went. A lone ":" is a
       valid token of its own, a lone "$" is not. */
    if (n == 0) {
        *kind = z[0] == ':' ? MYSQL_TK_COLON : MYSQL_TK_ILLEGAL;
        return 1;
    }
    return i;
}

/* The bytes the table below gives to this scan; 0 reads the byte as a word. The context is the flag of
 * an open versioned comment. */
static int mysqlScan(const unsigned char *z, int *kind, int *isParam, void *context)
{
    int *versionedComment = (int *)context;
    int i;
    switch (z[0]) {
    case '-':
        /* Two dashes open a comment only if a byte from 1 to 37 follows, a range that includes
           tab, line ends and space. In "5--3" the next byte is 51, so both dashes come out as
           MINUS and the expression survives. */
        if (z[1] == '-' && z[2] >= 1 && z[2] <= 37) {
            *kind = MYSQL_TK_SPACE;
            /* A line end right after the dashes is left for the next token; otherwise the scan
               runs on from the third byte. */
            return (z[2] == '\r' || z[2] == '\n') ? 2 : DParserScanToLineEnd(z, 2);
        }
        *kind = MYSQL_TK_MINUS;
        return 1;
    case '#':
        *kind = MYSQL_TK_SPACE;
        return DParserScanToLineEnd(z, 1);
    case '/':
        if (z[1] == '*' && z[2] == '!') {
            for (i = 3; z[i] && !DParserIsSpace(z[i]); i++) {
            }
            *versionedComment = 1;
            *kind = MYSQL_TK_SPACE;
            return i;
        }
        if (z[1] == '*' && z[2] != 0) {
            *kind = MYSQL_TK_SPACE;
            return DParserScanBlockComment(z);
        }
        *kind = MYSQL_TK_SLASH;
        return 1;
    case '*':
        /* Closes a versioned comment. With no such comment open, the same two bytes are read as
           STAR and then SLASH. */
        if (z[1] == '/' && *versionedComment) {
            *versionedComment = 0;
            *kind = MYSQL_TK_SPACE;
            return 2;
        }
        *kind = MYSQL_TK_STAR;
        return 1;
    case '\'':
    case '"':
        return quoted(z, kind, MYSQL_TK_STRING);
    case '`':
        /* Backquoted names follow the same delimiter rules as strings but come out as identifiers,
           with the quotes still in the token. */
        return quoted(z, kind, MYSQL_TK_ID);
    case '[':
        /* There is no escape inside brackets; the first "]" ends the name. Reaching the end of the
           text makes the token illegal. */
        for (i = 1; z[i] && z[i] != ']'; i++) {
        }
        if (z[i] != ']') {
            *kind = MYSQL_TK_ILLEGAL;
            return i;
        }
        /* "[$name]" is still an identifier to the grammar; the flag is what tells the caller it is
           a parameter. This scan only raises the flag and never clears it. */
        if (z[1] == '$')
            *isParam = 1;
        *kind = MYSQL_TK_ID;
        return i + 1;
    case '?':
        /* Digits are optional, so "?" has length 1 and "?12" has length 3. */
        for (i = 1; DParserIsDigit(z[i]); i++) {
        }
        *kind = MYSQL_TK_VARIABLE;
        return i;
    case '$':
    case ':':
        return hostVariable(z, kind);
    case '.':
        /* A dot before a digit may start a fraction such as ".5"; number() falls back to a plain
           dot when a name follows. */
        if (DParserIsDigit(z[1]))
            return number(z, kind);
        *kind = MYSQL_TK_DOT;
        return 1;
    case '0':
        /* MySQL accepts these two prefixes in lower case only, so other spellings fall through to
           number(). */
        if (z[1] == 'b') {
            for (i = 2; DParserIsDigit(z[i]); i++) {
            }
            *kind = MYSQL_TK_BIT_VALUE;
            return i;
        }
        if (z[1] == 'x') {
            for (i = 2; DParserIsXDigit(z[i]); i++) {
            }
            *kind = MYSQL_TK_BLOB_VALUE;
            return i;
        }
        return number(z, kind);
    /* Case ranges are a GNU C extension that GCC and Clang accept. */
    case '1' ... '9':
        return number(z, kind);
    case 'b':
    case 'B':
        /* The letter is a prefix only when the quote touches it: b'101' is one token of 6 bytes. A
           byte that is not a digit ends the token there as illegal. */
        if (z[1] == '\'') {
            *kind = MYSQL_TK_BIT_VALUE;
            for (i = 2; z[i]; i++) {
                if (z[i] == '\'')
                    return i + 1;
                if (!DParserIsDigit(z[i])) {
                    *kind = MYSQL_TK_ILLEGAL;
                    return i;
                }
            }
            return i;
        }
        /* Returning 0 hands words such as BETWEEN or a column named b to the keyword and
           identifier path. */
        return 0;
    case 'x':
    case 'X':
        if (z[1] == '\'') {
            int valid;
            /* The length is used even when the content is invalid, so the illegal token covers
               what was scanned. */
            int n = DParserScanHexBlob(z, &valid);
            *kind = valid ? MYSQL_TK_BLOB_VALUE : MYSQL_TK_ILLEGAL;
            return n;
        }
        return 0;
    case 'n':
    case 'N':
        /* Only the letter is consumed. The quote stays for the next call, so N'abc' gives a prefix
           token followed by a string token. */
        if (z[1] == '\'' || z[1] == '"') {
            *kind = MYSQL_TK_CHARSET_PREFIX;
            return 1;
        }
        return 0;
    case '_':
        for (i = 1; DParserIsDollarIdChar(z[i]); i++) {
        }
        /* A character set introducer needs at least one byte after the underscore and a quote
           directly behind it: _utf8'x' gives a 5-byte prefix and then a string. Without the quote,
           _utf8 is read as a word. */
        if (i > 1 && (z[i] == '\'' || z[i] == '"')) {
            *kind = MYSQL_TK_CHARSET_PREFIX;
            return i;
        }
        return 0;
    default:
        return 0;
    }
}

/* Words start with a letter, "_" or a byte from 0x80 up: "$" and digits are scanned above and never get
 * here, so the identifier bytes serve for the start too. */
static const DParserLexer mysqlLexer = {
    .first =
        {
            DPARSER_LEX_SPACES,
            DPARSER_LEX_OPERATORS,
            DPARSER_LEX_PUNCTUATION(MYSQL_TK_),
            [';'] = DPARSER_LEX_ONE(MYSQL_TK_SEMI),
            ['@'] = DPARSER_LEX_ONE(MYSQL_TK_AT_),
            ['-'] = DPARSER_LEX_OWN,
            ['#'] = DPARSER_LEX_OWN,
            ['/'] = DPARSER_LEX_OWN,
            ['*'] = DPARSER_LEX_OWN,
            ['\''] = DPARSER_LEX_OWN,
            ['"'] = DPARSER_LEX_OWN,
            ['`'] = DPARSER_LEX_OWN,
            ['['] = DPARSER_LEX_OWN,
            ['?'] = DPARSER_LEX_OWN,
            ['$'] = DPARSER_LEX_OWN,
            [':'] = DPARSER_LEX_OWN,
            ['.'] = DPARSER_LEX_OWN,
            DPARSER_LEX_DIGITS_OWN,
            ['b'] = DPARSER_LEX_OWN,
            ['B'] = DPARSER_LEX_OWN,
            ['x'] = DPARSER_LEX_OWN,
            ['X'] = DPARSER_LEX_OWN,
            ['n'] = DPARSER_LEX_OWN,
            ['N'] = DPARSER_LEX_OWN,
            ['_'] = DPARSER_LEX_OWN,
        },
    .idChars = DParserDollarIdChars,
    .spaceKind = MYSQL_TK_SPACE,
    .illegalKind = MYSQL_TK_ILLEGAL,
    .operators = DPARSER_LEX_OPERATOR_CODES(MYSQL_TK_),
    .scan = mysqlScan,
    .keyword = DParserMySQLKeywordCode,
};

/* The flag travels through the lexer as the context pointer that mysqlScan casts back. Reading the
   text as unsigned keeps bytes from 0x80 up from turning negative where char is signed. */
int DParserMySQLGetToken(const char *text, int *kind, int *versionedComment, int *isParam)
{
    return DParserLexToken(&mysqlLexer, (const unsigned char *)text, kind, isParam, versionedComment);
}

/* Fits the tokenizer to the token loop, taking the flag from the state so that it persists from
   token to token. */
static int getToken(void *state, const unsigned char *z, int *kind, int *isParam)
{
    return DParserMySQLGetToken((const char *)z, kind, &((DParserMySQLState *)state)->versionedComment,
                                isParam);
}

/* Exists so that the loop can hold an untyped state while the generated parser takes the MySQL
   one. */
static void feed(void *engine, int code, DParserToken token, void *state)
{
    DParserMySQLParse(engine, code, token, (DParserMySQLState *)state);
}

/* Filled by position, so the order must follow the fields of DParserTokenLoop: four token codes
   first, then the callbacks. */
static const DParserTokenLoop loop = {
    MYSQL_TK_SEMI, MYSQL_TK_ILLEGAL,       MYSQL_TK_SPACE, MYSQL_TK_ANY,
    getToken,      DParserMySQLParseAlloc, feed,           DParserMySQLParseFree};

int DParserMySQLRun(void *state, const char *text)
{
    DParserMySQLState *s = (DParserMySQLState *)state;
    if (!s)
        return 0;
    s->versionedComment = 0;
    return DParserRunTokenLoop(&loop, s, s->pParser, &s->sToken, &s->zTail, text);
}

/* Also filled by position. The state made by the first function is what the other two take as an
   untyped pointer. */
const DParserDialect DParserMySQLDialect = {DParserMySQLAlloc, DParserMySQLRun, DParserMySQLFree, NULL};
