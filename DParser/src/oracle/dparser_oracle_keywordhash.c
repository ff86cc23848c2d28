#include "DParser/src/oracle/dparser_oracle.h"
#include "dparser_oracle_parse.h"

#include <stdlib.h>

typedef struct OracleKeyword
{
    const char *word; /* upper case, sorted */
    int code;
} OracleKeyword;

/* Sorted by byte value so that lookups halve the table; words shorter than 2 bytes never match. */
static const OracleKeyword keywords[] = {
    {"ALL", TK_ALL},
    {"AND", TK_AND},
    {"AS", TK_AS},
    {"ASC", TK_ASC},
    {"BETWEEN", TK_BETWEEN},
    {"BODY", TK_BODY},
    {"BY", TK_BY},
    {"CASCADE", TK_CASCADE},
    {"CASE", TK_CASE},
    {"CAST", TK_CAST},
    {"COLLATE", TK_COLLATE},
    {"CONSTRAINT", TK_CONSTRAINT},
    {"CREATE", TK_CREATE},
    {"CROSS", TK_JOIN_KW},
    {"DATABASE", TK_DATABASE},
    {"DATABASES", TK_DATABASES},
    {"DATE", TK_DATE},
    {"DAY", TK_DAY},
    {"DEFAULT", TK_DEFAULT},
    {"DESC", TK_DESC},
    {"DISTINCT", TK_DISTINCT},
    {"DISTINCTROW", TK_DISTINCTROW},
    {"DIV", TK_DIV},
    {"DUAL", TK_DUAL},
    {"EACH", TK_EACH},
    {"ELSE", TK_ELSE},
    {"ELSEIF", TK_ELSEIF},
    {"END", TK_END},
    {"ESCAPE", TK_ESCAPE},
    {"EXCEPT", TK_EXCEPT},
    {"EXISTS", TK_EXISTS},
    {"EXIT", TK_EXIT},
    {"FALSE", TK_FALSE},
    {"FIRST", TK_FIRST},
    {"FOR", TK_FOR},
    {"FROM", TK_FROM},
    {"FUNCTION", TK_FUNCTION},
    {"GROUP", TK_GROUP},
    {"HAVING", TK_HAVING},
    {"HOUR", TK_HOUR},
    {"IF", TK_IF},
    {"IN", TK_IN},
    {"INDEXED", TK_INDEXED},
    {"INNER", TK_JOIN_KW},
    {"INTERSECT", TK_INTERSECT},
    {"INTERVAL", TK_INTERVAL},
    {"IS", TK_IS},
    {"ISNULL", TK_ISNULL},
    {"ITERATE", TK_ITERATE},
    {"JOIN", TK_JOIN},
    {"KEY", TK_KEY},
    {"KEYS", TK_KEYS},
    {"LAST", TK_LAST},
    {"LEFT", TK_JOIN_KW},
    {"LIKE", TK_LIKE_KW},
    {"LIMIT", TK_LIMIT},
    {"LOCKED", TK_LOCKED},
    {"LOOP", TK_LOOP},
    {"MATCH", TK_MATCH},
    {"MINUTE", TK_MINUTE},
    {"MONTH", TK_MONTH},
    {"NATURAL", TK_JOIN_KW},
    {"NOT", TK_NOT},
    {"NOTNULL", TK_NOTNULL},
    {"NOWAIT", TK_NOWAIT},
    {"NULL", TK_NULL},
    {"NULLS", TK_NULLS},
    {"OF", TK_OF},
    {"OFFSET", TK_OFFSET},
    {"ON", TK_ON},
    {"OR", TK_OR},
    {"ORDER", TK_ORDER},
    {"OUT", TK_OUT},
    {"OUTER", TK_JOIN_KW},
    {"PACKAGE", TK_PACKAGE},
    {"PARTITION", TK_PARTITION},
    {"PROCEDURE", TK_PROCEDURE},
    {"RAISE", TK_RAISE},
    {"REPEAT", TK_REPEAT},
    {"REPLACE", TK_REPLACE},
    {"RIGHT", TK_JOIN_KW},
    {"RLIKE", TK_RLIKE},
    {"SECOND", TK_SECOND},
    {"SELECT", TK_SELECT},
    {"SKIP", TK_SKIP},
    {"SUBPARTITION", TK_SUBPARTITION},
    {"SYSDATE", TK_SYSDATE},
    {"SYSTIMESTAMP", TK_SYSTIMESTAMP},
    {"TABLE", TK_TABLE},
    {"THEN", TK_THEN},
    {"TIMESTAMP", TK_TIMESTAMP},
    {"TO", TK_TO},
    {"TRUE", TK_TRUE},
    {"TYPE", TK_TYPE},
    {"UNDO", TK_UNDO},
    {"UNION", TK_UNION},
    {"UNIQUE", TK_UNIQUE},
    {"UPDATE", TK_UPDATE},
    {"USING", TK_USING},
    {"VALUES", TK_VALUES},
    {"WAIT", TK_WAIT},
    {"WHEN", TK_WHEN},
    {"WHERE", TK_WHERE},
    {"WHILE", TK_WHILE},
    {"WITH", TK_WITH},
    {"XOR", TK_XOR},
    {"YEAR", TK_YEAR},
};

/* Compares a word of n bytes (any case) with an upper-case keyword. */
static int compareWord(const char *z, int n, const char *keyword)
{
    int i;
    for (i = 0; i < n; i++) {
        unsigned char a = (unsigned char)z[i];
        unsigned char b = (unsigned char)keyword[i];
        if (DParserIsLower(a))
            a &= (unsigned char)~0x20;
        if (b == 0 || a != b)
            return b == 0 ? 1 : (int)a - (int)b;
    }
    return keyword[n] == 0 ? 0 : -1;
}

int OracleKeywordCode(const char *z, int n)
{
    int lo = 0, hi = (int)(sizeof(keywords) / sizeof(keywords[0])) - 1;
    if (!z || n < 2)
        return TK_ID;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compareWord(z, n, keywords[mid].word);
        if (c == 0)
            return keywords[mid].code;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return TK_ID;
}

int DParserOracleKeywordCode(const char *z, int n)
{
    return OracleKeywordCode(z, n);
}
