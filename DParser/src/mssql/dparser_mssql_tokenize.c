/* SQL Server tokenizer and token loop. */
#include "DParser/src/common/dparser_dialect.h"
#include "DParser/src/common/dparser_lexer.h"
#include "DParser/src/common/dparser_loop.h"
#include "DParser/src/mssql/dparser_mssql_int.h"
#include "dparser_mssql_parse.h"

/* Splits SQL Server text into tokens and drives the grammar with them. A shared lexer uses the
   first byte to settle simple tokens itself, to call mssqlScan for the bytes marked as its own, or
   to read a word that is then looked up in the keyword table. The shared token loop calls back
   through small adapters that restore the state's type, and the dialect record at the end exposes
   the whole as four functions. The keywords are upper case and in byte order, where "_" comes
   after the letters; keep new entries in that order. Some words share a code, such as LEFT and
   INNER, so only the token text tells them apart. */
static const DParserKeyword mssqlKeywords[] = {
    {"ABSENT", MSSQL_TK_ABSENT},
    {"ADD", MSSQL_TK_ADD},
    {"AFTER", MSSQL_TK_AFTER},
    {"ALL", MSSQL_TK_ALL},
    {"ALTER", MSSQL_TK_ALTER},
    {"AND", MSSQL_TK_AND},
    {"ANY", MSSQL_TK_ANY_},
    {"APPEND", MSSQL_TK_APPEND},
    {"APPLY", MSSQL_TK_APPLY},
    {"AS", MSSQL_TK_AS},
    {"ASC", MSSQL_TK_ASC},
    {"AUTHORIZATION", MSSQL_TK_AUTHORIZATION},
    {"AUTO", MSSQL_TK_AUTO},
    {"BACKUP", MSSQL_TK_BACKUP},
    {"BASE64", MSSQL_TK_BASE64},
    {"BEGIN", MSSQL_TK_BEGIN},
    {"BETWEEN", MSSQL_TK_BETWEEN},
    {"BINARY", MSSQL_TK_BINARY},
    {"BREAK", MSSQL_TK_BREAK},
    {"BROWSE", MSSQL_TK_BROWSE},
    {"BULK", MSSQL_TK_BULK},
    {"BY", MSSQL_TK_BY},
    {"CALLER", MSSQL_TK_CALLER},
    {"CASCADE", MSSQL_TK_CASCADE},
    {"CASE", MSSQL_TK_CASE},
    {"CAST", MSSQL_TK_CAST},
    {"CHECK", MSSQL_TK_CHECK},
    {"CHECKPOINT", MSSQL_TK_CHECKPOINT},
    {"CLOSE", MSSQL_TK_CLOSE},
    {"CLUSTERED", MSSQL_TK_CLUSTERED},
    {"COALESCE", MSSQL_TK_COALESCE},
    {"COLLATE", MSSQL_TK_COLLATE},
    {"COLUMN", MSSQL_TK_COLUMN},
    {"COMMIT", MSSQL_TK_COMMIT},
    {"COMPUTE", MSSQL_TK_COMPUTE},
    {"CONCAT", MSSQL_TK_CONCAT_},
    {"CONSTRAINT", MSSQL_TK_CONSTRAINT},
    {"CONTAINS", MSSQL_TK_CONTAINS},
    {"CONTAINSTABLE", MSSQL_TK_CONTAINSTABLE},
    {"CONTINUE", MSSQL_TK_CONTINUE},
    {"CONVERT", MSSQL_TK_CONVERT},
    {"CREATE", MSSQL_TK_CREATE},
    {"CROSS", MSSQL_TK_JOIN_KW},
    {"CUBE", MSSQL_TK_CUBE},
    {"CURRENT", MSSQL_TK_CTIME_KW},
    {"CURRENT_DATE", MSSQL_TK_CTIME_KW},
    {"CURRENT_TIME", MSSQL_TK_CTIME_KW},
    {"CURRENT_TIMESTAMP", MSSQL_TK_CTIME_KW},
    {"CURRENT_USER", MSSQL_TK_CURRENT_USER},
    {"CURSOR", MSSQL_TK_CURSOR},
    {"DATABASE", MSSQL_TK_DATABASE},
    {"DBCC", MSSQL_TK_DBCC},
    {"DEALLOCATE", MSSQL_TK_DEALLOCATE},
    {"DECLARE", MSSQL_TK_DECLARE},
    {"DEFAULT", MSSQL_TK_DEFAULT},
    {"DELETE", MSSQL_TK_DELETE},
    {"DENY", MSSQL_TK_DENY},
    {"DESC", MSSQL_TK_DESC},
    {"DISK", MSSQL_TK_DISK},
    {"DISTINCT", MSSQL_TK_DISTINCT},
    {"DISTRIBUTED", MSSQL_TK_DISTRIBUTED},
    {"DOUBLE", MSSQL_TK_DOUBLE},
    {"DROP", MSSQL_TK_DROP},
    {"DUMP", MSSQL_TK_DUMP},
    {"ELEMENTS", MSSQL_TK_ELEMENTS},
    {"ELSE", MSSQL_TK_ELSE},
    {"ENCRYPTION", MSSQL_TK_ENCRYPTION},
    {"END", MSSQL_TK_END},
    {"ERRLVL", MSSQL_TK_ERRLVL},
    {"ESCAPE", MSSQL_TK_ESCAPE},
    {"EXCEPT", MSSQL_TK_EXCEPT},
    {"EXEC", MSSQL_TK_EXEC},
    {"EXECUTE", MSSQL_TK_EXECUTE},
    {"EXISTS", MSSQL_TK_EXISTS},
    {"EXIT", MSSQL_TK_EXIT},
    {"EXPAND", MSSQL_TK_EXPAND},
    {"EXPLICIT", MSSQL_TK_EXPLICIT},
    {"EXTERNAL", MSSQL_TK_EXTERNAL},
    {"FALSE", MSSQL_TK_FALSE},
    {"FAST", MSSQL_TK_FAST},
    {"FASTFIRSTROW", MSSQL_TK_FASTFIRSTROW},
    {"FETCH", MSSQL_TK_FETCH},
    {"FILE", MSSQL_TK_FILE},
    {"FILLFACTOR", MSSQL_TK_FILLFACTOR},
    {"FOR", MSSQL_TK_FOR},
    {"FORCE", MSSQL_TK_FORCE},
    {"FORCED", MSSQL_TK_FORCED},
    {"FORCESEEK", MSSQL_TK_FORCESEEK},
    {"FOREIGN", MSSQL_TK_FOREIGN},
    {"FREETEXT", MSSQL_TK_FREETEXT},
    {"FREETEXTTABLE", MSSQL_TK_FREETEXTTABLE},
    {"FROM", MSSQL_TK_FROM},
    {"FULL", MSSQL_TK_JOIN_KW},
    {"FUNCTION", MSSQL_TK_FUNCTION},
    {"GOTO", MSSQL_TK_GOTO},
    {"GRANT", MSSQL_TK_GRANT},
    {"GROUP", MSSQL_TK_GROUP},
    {"GROUPING", MSSQL_TK_GROUPING},
    {"HASH", MSSQL_TK_HASH},
    {"HAVING", MSSQL_TK_HAVING},
    {"HINT", MSSQL_TK_HINT},
    {"HOLDLOCK", MSSQL_TK_HOLDLOCK},
    {"IDENTITY", MSSQL_TK_IDENTITY},
    {"IDENTITYCOL", MSSQL_TK_IDENTITYCOL},
    {"IDENTITY_INSERT", MSSQL_TK_IDENTITY_INSERT},
    {"IF", MSSQL_TK_IF},
    {"IGNORE_CONSTRAINTS", MSSQL_TK_IGNORE_CONSTRAINTS},
    {"IGNORE_TRIGGERS", MSSQL_TK_IGNORE_TRIGGERS},
    {"IN", MSSQL_TK_IN},
    {"INDEX", MSSQL_TK_INDEX},
    {"INNER", MSSQL_TK_JOIN_KW},
    {"INSERT", MSSQL_TK_INSERT},
    {"INSTEAD", MSSQL_TK_INSTEAD},
    {"INTERSECT", MSSQL_TK_INTERSECT},
    {"INTO", MSSQL_TK_INTO},
    {"IS", MSSQL_TK_IS},
    {"ISNULL", MSSQL_TK_ISNULL},
    {"JOIN", MSSQL_TK_JOIN},
    {"KEEP", MSSQL_TK_KEEP},
    {"KEEPDEFAULTS", MSSQL_TK_KEEPDEFAULTS},
    {"KEEPFIXED", MSSQL_TK_KEEPFIXED},
    {"KEEPIDENTITY", MSSQL_TK_KEEPIDENTITY},
    {"KEY", MSSQL_TK_KEY},
    {"KILL", MSSQL_TK_KILL},
    {"LEFT", MSSQL_TK_JOIN_KW},
    {"LIKE", MSSQL_TK_LIKE_KW},
    {"LIMIT", MSSQL_TK_LIMIT},
    {"LINENO", MSSQL_TK_LINENO},
    {"LOAD", MSSQL_TK_LOAD},
    {"LOGON", MSSQL_TK_LOGON},
    {"LOOP", MSSQL_TK_LOOP},
    {"MATCH", MSSQL_TK_MATCH},
    {"MAXDOP", MSSQL_TK_MAXDOP},
    {"MAXRECURSION", MSSQL_TK_MAXRECURSION},
    {"MERGE", MSSQL_TK_MERGE},
    {"NAME", MSSQL_TK_NAME},
    {"NATIONAL", MSSQL_TK_NATIONAL},
    {"NOCHECK", MSSQL_TK_NOCHECK},
    {"NOEXPAND", MSSQL_TK_NOEXPAND},
    {"NOLOCK", MSSQL_TK_NOLOCK},
    {"NONCLUSTERED", MSSQL_TK_NONCLUSTERED},
    {"NOT", MSSQL_TK_NOT},
    {"NOTNULL", MSSQL_TK_NOTNULL},
    {"NOWAIT", MSSQL_TK_NOWAIT},
    {"NULL", MSSQL_TK_NULL},
    {"NULLIF", MSSQL_TK_NULLIF},
    {"OF", MSSQL_TK_OF},
    {"OFF", MSSQL_TK_OFF},
    {"OFFSET", MSSQL_TK_OFFSET},
    {"OFFSETS", MSSQL_TK_OFFSETS},
    {"ON", MSSQL_TK_ON},
    {"OPEN", MSSQL_TK_OPEN},
    {"OPENDATASOURCE", MSSQL_TK_OPENDATASOURCE},
    {"OPENQUERY", MSSQL_TK_OPENQUERY},
    {"OPENROWSET", MSSQL_TK_OPENROWSET},
    {"OPENXML", MSSQL_TK_OPENXML},
    {"OPTIMIZE", MSSQL_TK_OPTIMIZE},
    {"OPTION", MSSQL_TK_OPTION},
    {"OR", MSSQL_TK_OR},
    {"ORDER", MSSQL_TK_ORDER},
    {"OUTER", MSSQL_TK_JOIN_KW},
    {"OVER", MSSQL_TK_OVER},
    {"OWNER", MSSQL_TK_OWNER},
    {"PAGLOCK", MSSQL_TK_PAGLOCK},
    {"PARAMETERIZATION", MSSQL_TK_PARAMETERIZATION},
    {"PATH", MSSQL_TK_PATH},
    {"PERCENT", MSSQL_TK_PERCENT},
    {"PIVOT", MSSQL_TK_PIVOT},
    {"PLAN", MSSQL_TK_PLAN},
    {"PRECISION", MSSQL_TK_PRECISION},
    {"PRIMARY", MSSQL_TK_PRIMARY},
    {"PRINT", MSSQL_TK_PRINT},
    {"PROC", MSSQL_TK_PROC},
    {"PROCEDURE", MSSQL_TK_PROCEDURE},
    {"PUBLIC", MSSQL_TK_PUBLIC},
    {"RAISERROR", MSSQL_TK_RAISERROR},
    {"RAW", MSSQL_TK_RAW},
    {"READ", MSSQL_TK_READ},
    {"READCOMMITTED", MSSQL_TK_READCOMMITTED},
    {"READCOMMITTEDLOCK", MSSQL_TK_READCOMMITTEDLOCK},
    {"READPAST", MSSQL_TK_READPAST},
    {"READTEXT", MSSQL_TK_READTEXT},
    {"READUNCOMMITTED", MSSQL_TK_READUNCOMMITTED},
    {"RECOMPILE", MSSQL_TK_RECOMPILE},
    {"RECONFIGURE", MSSQL_TK_RECONFIGURE},
    {"REFERENCES", MSSQL_TK_REFERENCES},
    {"REMOTE", MSSQL_TK_REMOTE},
    {"REPEATABLEREAD", MSSQL_TK_REPEATABLEREAD},
    {"REPLICATION", MSSQL_TK_REPLICATION},
    {"RESTORE", MSSQL_TK_RESTORE},
    {"RESTRICT", MSSQL_TK_RESTRICT},
    {"RETURN", MSSQL_TK_RETURN},
    {"REVERT", MSSQL_TK_REVERT},
    {"REVOKE", MSSQL_TK_REVOKE},
    {"RIGHT", MSSQL_TK_JOIN_KW},
    {"ROBUST", MSSQL_TK_ROBUST},
    {"ROLLBACK", MSSQL_TK_ROLLBACK},
    {"ROLLUP", MSSQL_TK_ROLLUP},
    {"ROOT", MSSQL_TK_ROOT},
    {"ROWCOUNT", MSSQL_TK_ROWCOUNT},
    {"ROWGUIDCOL", MSSQL_TK_ROWGUIDCOL},
    {"ROWLOCK", MSSQL_TK_ROWLOCK},
    {"RULE", MSSQL_TK_RULE},
    {"SAVE", MSSQL_TK_SAVE},
    {"SCHEMA", MSSQL_TK_SCHEMA},
    {"SCHEMABINDING", MSSQL_TK_SCHEMABINDING},
    {"SECURITYAUDIT", MSSQL_TK_SECURITYAUDIT},
    {"SELECT", MSSQL_TK_SELECT},
    {"SELF", MSSQL_TK_SELF},
    {"SERIALIZABLE", MSSQL_TK_SERIALIZABLE},
    {"SERVER", MSSQL_TK_SERVER},
    {"SESSION_USER", MSSQL_TK_SESSION_USER},
    {"SET", MSSQL_TK_SET},
    {"SETS", MSSQL_TK_SETS},
    {"SETUSER", MSSQL_TK_SETUSER},
    {"SHUTDOWN", MSSQL_TK_SHUTDOWN},
    {"SIMPLE", MSSQL_TK_SIMPLE},
    {"SOME", MSSQL_TK_SOME},
    {"STATISTICS", MSSQL_TK_STATISTICS},
    {"SYSTEM_USER", MSSQL_TK_SYSTEM_USER},
    {"TABLE", MSSQL_TK_TABLE},
    {"TABLESAMPLE", MSSQL_TK_TABLESAMPLE},
    {"TABLOCK", MSSQL_TK_TABLOCK},
    {"TABLOCKX", MSSQL_TK_TABLOCKX},
    {"TEXTSIZE", MSSQL_TK_TEXTSIZE},
    {"THEN", MSSQL_TK_THEN},
    {"TIES", MSSQL_TK_TIES},
    {"TO", MSSQL_TK_TO},
    {"TOP", MSSQL_TK_TOP},
    {"TRAN", MSSQL_TK_TRAN},
    {"TRANSACTION", MSSQL_TK_TRANSACTION},
    {"TRIGGER", MSSQL_TK_TRIGGER},
    {"TRUE", MSSQL_TK_TRUE},
    {"TRUNCATE", MSSQL_TK_TRUNCATE},
    {"TSEQUAL", MSSQL_TK_TSEQUAL},
    {"TYPE", MSSQL_TK_TYPE_},
    {"UNION", MSSQL_TK_UNION},
    {"UNIQUE", MSSQL_TK_UNIQUE},
    {"UNKNOWN", MSSQL_TK_UNKNOWN},
    {"UNPIVOT", MSSQL_TK_UNPIVOT},
    {"UPDATE", MSSQL_TK_UPDATE},
    {"UPDATETEXT", MSSQL_TK_UPDATETEXT},
    {"UPDLOCK", MSSQL_TK_UPDLOCK},
    {"USE", MSSQL_TK_USE},
    {"USER", MSSQL_TK_USER},
    {"USING", MSSQL_TK_USING},
    {"VALUES", MSSQL_TK_VALUES},
    {"VARYING", MSSQL_TK_VARYING},
    {"VIEW", MSSQL_TK_VIEW},
    {"VIEWS", MSSQL_TK_VIEWS},
    {"VIEW_METADATA", MSSQL_TK_VIEW_METADATA},
    {"WAITFOR", MSSQL_TK_WAITFOR},
    {"WHEN", MSSQL_TK_WHEN},
    {"WHERE", MSSQL_TK_WHERE},
    {"WHILE", MSSQL_TK_WHILE},
    {"WITH", MSSQL_TK_WITH},
    {"WRITETEXT", MSSQL_TK_WRITETEXT},
    {"XLOCK", MSSQL_TK_XLOCK},
    {"XML", MSSQL_TK_XML},
    {"XMLDATA", MSSQL_TK_XMLDATA},
    {"XMLSCHEMA", MSSQL_TK_XMLSCHEMA},
    {"XSINIL", MSSQL_TK_XSINIL},
};

/* "#", "$", digits, "@", letters, "_" and every byte from 0x80 up. */
static const unsigned char mssqlIdChars[256] = {
    ['#'] = 1,         ['$'] = 1, ['0' ... '9'] = 1, ['@'] = 1,
    ['A' ... 'Z'] = 1, ['_'] = 1, ['a' ... 'z'] = 1, [0x80 ... 0xFF] = 1,
};
/* The cast matters where char is signed: a byte such as 0xE9 would otherwise become a negative
   index. */
#define isIdChar(c) mssqlIdChars[(unsigned char)(c)]

int DParserMSSQLKeywordCode(const char *z, int n)
{
    /* The count is computed from the array, so adding a keyword needs no other change here.
       MSSQL_TK_ID is the answer for a word that is not found. */
    return DParserKeywordLookup(mssqlKeywords, (int)(sizeof(mssqlKeywords) / sizeof(mssqlKeywords[0])), z, n,
                                MSSQL_TK_ID);
}

/* Stores the kind and returns the length, so that a scan case can finish in one return statement. */
static int cut(int *kind, int code, int length)
{
    *kind = code;
    return length;
}

static int number(const unsigned char *z, int *kind)
{
    int isFloat;
    int i = DParserScanNumber(z, &isFloat);
    *kind = isFloat ? MSSQL_TK_FLOAT_VALUE : MSSQL_TK_INTEGER_VALUE;
    /* One trailing d or f is taken into the token without changing its kind: 12f is an integer
       token of length 3. */
    if (z[i] == 'd' || z[i] == 'D' || z[i] == 'f' || z[i] == 'F')
        i++;
    /* Name characters glued to a number spoil the whole run. 12ab becomes one illegal token of
       length 4, not the number 12 followed by a word. */
    while (isIdChar(z[i])) {
        *kind = MSSQL_TK_ILLEGAL;
        i++;
    }
    return i;
}

/* Scans a token that starts with $, : or @. The count n holds the name characters seen after that
   first byte, and a token that ends with none is illegal, so a lone @ is rejected. Because @ is
   itself a name character, @@ROWCOUNT is one token of length 10. */
static int variable(const unsigned char *z, int *kind)
{
    int i = 1, n = 0;
    *kind = MSSQL_TK_VARIABLE;
    if (z[0] == ':' && z[1] == ':') {
        *kind = MSSQL_TK_INVOKE;
        /* Starting at 1 makes a bare :: legal, as an MSSQL_TK_INVOKE token of length 2. */
        n = 1;
        i = 2;
    }
    while (z[i]) {
        if (isIdChar(z[i])) {
            n++;
            i++;
        } else if (z[i] == ':' && z[i + 1] == ':') {
            /* An inner :: is kept in the token but does not count as a name: @a::b is one token of
               length 5, while @:: is still illegal. */
            i += 2;
        } else if (z[i] == '(' && n > 0) {
            /* A parenthesised suffix belongs to the token as long as it holds no white space.
               @a(1) has length 5; in @a(1 ) the scan stops at the blank and returns an illegal
               token of length 4. */
            do {
                i++;
            } while (z[i] && !DParserIsSpace(z[i]) && z[i] != ')');
            if (z[i] == ')')
                return i + 1;
            *kind = MSSQL_TK_ILLEGAL;
            return i;
        } else {
            break;
        }
    }
    /* Reached when the loop ended at a foreign byte or at the end of the text; the kind set at the
       top stands if at least one name character was seen. */
    if (n == 0)
        *kind = MSSQL_TK_ILLEGAL;
    return i;
}

/* Quoted text; a doubled quote stands for one. */
static int quoted(const unsigned char *z, int *kind, int okKind)
{
    /* The caller chooses the kind for well-formed text, which lets strings and double-quoted
       identifiers share this scan. */
    return DParserQuotedToken(z, kind, okKind, MSSQL_TK_ILLEGAL);
}

/* The bytes the table below gives to this scan; 0 reads the byte as a word. The context is the option:
 * double quotes enclose identifiers rather than strings. */
static int mssqlScan(const unsigned char *z, int *kind, int *isParam, void *context)
{
    /* The context is the address of the option parameter in DParserMSSQLGetToken, so it is valid
       only during that call and must not be stored. */
    int option = *(const int *)context;
    int i;
    switch (z[0]) {
    case '-':
        /* A comment is returned with the kind of white space, so whatever skips blanks skips
           comments as well. */
        if (z[1] == '-') {
            return cut(kind, MSSQL_TK_SPACE, DParserScanToLineEnd(z, 2));
        }
        return cut(kind, MSSQL_TK_MINUS, 1);
    case '/':
        if (z[1] == '*' && z[2]) {
            return cut(kind, MSSQL_TK_SPACE, DParserScanBlockComment(z));
        }
        return cut(kind, MSSQL_TK_SLASH, 1);
    case '!':
        if (z[1] == '=')
            return cut(kind, MSSQL_TK_NE, 2);
        if (z[1] == '>')
            return cut(kind, MSSQL_TK_NGT, 2);
        if (z[1] == '<')
            return cut(kind, MSSQL_TK_NLT, 2);
        /* Takes the following byte into the illegal token, but not the terminator: a ! at the very
           end has length 1, so the scan cannot step past the text. */
        return cut(kind, MSSQL_TK_ILLEGAL, z[1] ? 2 : 1);
    case ';':
        /* Letters count as well as digits, so ;2 is one token of length 2 and a semicolon followed
           by a blank stays a plain separator. */
        for (i = 1; DParserIsAlpha(z[i]) || DParserIsDigit(z[i]); i++) {
        }
        /* If the run is followed by another name character, such as _, it is given up and the
           semicolon is returned alone with length 1; the rest is then read as separate tokens. */
        if (i > 1 && !isIdChar(z[i]))
            return cut(kind, MSSQL_TK_PROC_NUM, i);
        return cut(kind, MSSQL_TK_SEMI, 1);
    case '\'':
        return quoted(z, kind, MSSQL_TK_STRING);
    case '"':
        return quoted(z, kind, option ? MSSQL_TK_ID : MSSQL_TK_STRING);
    case '[':
        for (i = 1; z[i]; i++) {
            /* A doubled bracket is stepped over as a pair, so it does not close the name: [a]]b]
               is one identifier of length 6. This test must come before the one for a single
               closing bracket. */
            if ((z[i] == ']' && z[i + 1] == ']') || (z[i] == '[' && z[i + 1] == '[')) {
                i++;
                continue;
            }
            if (z[i] == ']') {
                /* A bracketed name starting with $ is also flagged as a parameter, though its kind
                   stays MSSQL_TK_ID. */
                if (z[1] == '$')
                    *isParam = 1;
                return cut(kind, MSSQL_TK_ID, i + 1);
            }
        }
        /* Without a closing bracket the loop ends at the terminator, so the whole rest of the text
           becomes one illegal token. */
        return cut(kind, MSSQL_TK_ILLEGAL, i);
    case '.':
        /* A digit after the dot decides: .5 is a number, while the dot in a.b separates name
           parts. */
        if (!DParserIsDigit(z[1]))
            return cut(kind, MSSQL_TK_DOT, 1);
        return number(z, kind);
    case '0':
        if (z[1] == 'x') {
            /* 0x1F gives length 4. Digits are not required, so 0x alone is a value token of length
               2. */
            for (i = 2; DParserIsXDigit(z[i]); i++) {
            }
            return cut(kind, MSSQL_TK_BLOB_VALUE, i);
        }
        return number(z, kind);
    case '1' ... '9':
        return number(z, kind);
    case '?':
        /* The digits are optional: ? has length 1 and ?12 has length 3, both of the same kind as a
           named variable. */
        for (i = 1; DParserIsDigit(z[i]); i++) {
        }
        return cut(kind, MSSQL_TK_VARIABLE, i);
    case '$':
    case ':':
    case '@':
        return variable(z, kind);
    case 'N':
    case 'n':
        /* Only the N is consumed; the quoted text follows as a token of its own. Any other byte
           after N returns 0, so words such as NULL and NAME reach the keyword lookup. */
        if (z[1] == '\'' || z[1] == '"')
            return cut(kind, MSSQL_TK_CHARSET_PREFIX, 1);
        return 0;
    default:
        return 0;
    }
}

/* "!" has two more operators here (!> and !<), so it is not among the shared operator bytes. */
static const DParserLexer mssqlLexer = {
    .first =
        {
            DPARSER_LEX_SPACES,
            DPARSER_LEX_PUNCTUATION(MSSQL_TK_),
            ['*'] = DPARSER_LEX_ONE(MSSQL_TK_STAR),
            ['^'] = DPARSER_LEX_ONE(MSSQL_TK_BITXOR),
            ['='] = DPARSER_LEX_OP,
            ['<'] = DPARSER_LEX_OP,
            ['>'] = DPARSER_LEX_OP,
            ['|'] = DPARSER_LEX_OP,
            ['-'] = DPARSER_LEX_OWN,
            ['/'] = DPARSER_LEX_OWN,
            ['!'] = DPARSER_LEX_OWN,
            [';'] = DPARSER_LEX_OWN,
            ['\''] = DPARSER_LEX_OWN,
            ['"'] = DPARSER_LEX_OWN,
            ['['] = DPARSER_LEX_OWN,
            ['.'] = DPARSER_LEX_OWN,
            DPARSER_LEX_DIGITS_OWN,
            ['?'] = DPARSER_LEX_OWN,
            ['$'] = DPARSER_LEX_OWN,
            [':'] = DPARSER_LEX_OWN,
            ['@'] = DPARSER_LEX_OWN,
            ['N'] = DPARSER_LEX_OWN,
            ['n'] = DPARSER_LEX_OWN,
        },
    .idChars = mssqlIdChars,
    .spaceKind = MSSQL_TK_SPACE,
    .illegalKind = MSSQL_TK_ILLEGAL,
    .operators = DPARSER_LEX_OPERATOR_CODES(MSSQL_TK_),
    .scan = mssqlScan,
    .keyword = DParserMSSQLKeywordCode,
};

int DParserMSSQLGetToken(const char *text, int *kind, int *isParam, int option)
{
    /* The option travels by address because the shared lexer hands its scan function an untyped
       context. */
    return DParserLexToken(&mssqlLexer, (const unsigned char *)text, kind, isParam, &option);
}

static int getToken(void *state, const unsigned char *z, int *kind, int *isParam)
{
    /* The option is read from the state for each token, so the loop itself need not know about it. */
    return DParserMSSQLGetToken((const char *)z, kind, isParam, ((DParserMSSQLState *)state)->option);
}

/* Bridges the untyped state of the shared loop to the typed parameter of the grammar engine. */
static void feed(void *engine, int code, DParserToken token, void *state)
{
    DParserMSSQLParse(engine, code, token, (DParserMSSQLState *)state);
}

/* The initialisers are positional: four token codes, then the functions that read a token, create
   the engine, feed it and free it. Their order must follow the fields of DParserTokenLoop. */
static const DParserTokenLoop loop = {
    MSSQL_TK_SEMI, MSSQL_TK_ILLEGAL,       MSSQL_TK_SPACE, MSSQL_TK_ANY,
    getToken,      DParserMSSQLParseAlloc, feed,           DParserMSSQLParseFree};

int DParserMSSQLRun(void *state, const char *text)
{
    DParserMSSQLState *s = (DParserMSSQLState *)state;
    if (!s)
        return 0;
    /* The state's pParser must be set by now, since the loop and the grammar's builders both work
       through it. */
    return DParserRunTokenLoop(&loop, s, s->pParser, &s->sToken, &s->zTail, text);
}

static void setOption(void *state, int option)
{
    ((DParserMSSQLState *)state)->option = option;
}

/* Also positional: allocate, run, free, set option. The functions take the state as an untyped
   pointer, so code using this record needs no knowledge of the state's layout. Set the option
   before the run whose double quotes it should govern. */
const DParserDialect DParserMSSQLDialect = {DParserMSSQLAlloc, DParserMSSQLRun, DParserMSSQLFree, setOption};
