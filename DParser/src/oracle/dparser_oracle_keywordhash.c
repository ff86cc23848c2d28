#include "DParser/src/oracle/dparser_oracle.h"
#include "dparser_oracle_parse.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

typedef struct OracleKeyword
{
    const char *word; /* upper case */
    int code;
} OracleKeyword;

/* Upper case; words shorter than 2 bytes never match. */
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

enum { kLongestKeyword = 16, kSlots = 512 };

#define KEYWORD_COUNT ((int)(sizeof(keywords) / sizeof(keywords[0])))

/* An open-addressing table over the keywords, built once: a word is found with one hash of its length
 * and three of its bytes and, nearly always, one comparison. */
static short slots[kSlots];
static unsigned char lengths[KEYWORD_COUNT];
static char lowerWords[KEYWORD_COUNT][kLongestKeyword + 1]; /* the keywords in lower case */
static pthread_once_t slotsBuilt = PTHREAD_ONCE_INIT;
static int slotsReady; /* read before pthread_once, which would cost a call per word */

/* From the length and three bytes with bit 0x20 set, which folds the letters: cheap, and spread enough
 * over the keywords (a slot's comparison settles the rest). */
static inline unsigned hashWord(const unsigned char *w, int n)
{
    return (unsigned)n * 131u + (w[0] | 0x20u) * 31u + (w[n - 1] | 0x20u) * 7u + (w[n / 2] | 0x20u);
}

static void buildSlots(void)
{
    int k, i;
    for (k = 0; k < kSlots; k++)
        slots[k] = -1;
    for (k = 0; k < KEYWORD_COUNT; k++) {
        const int n = (int)strlen(keywords[k].word);
        unsigned at = hashWord((const unsigned char *)keywords[k].word, n) & (kSlots - 1);
        while (slots[at] >= 0)
            at = (at + 1) & (kSlots - 1);
        slots[at] = (short)k;
        lengths[k] = (unsigned char)n;
        for (i = 0; i < n; i++)
            lowerWords[k][i] = (char)DParserUpperToLower[(unsigned char)keywords[k].word[i]];
    }
    __atomic_store_n(&slotsReady, 1, __ATOMIC_RELEASE);
}

/* Most words are no keyword: their slot is empty or holds a word of another length, and they are
 * never folded as a whole. */
int OracleKeywordCode(const char *z, int n)
{
    const unsigned char *w = (const unsigned char *)z;
    unsigned at;
    if (!z || n < 2 || n > kLongestKeyword)
        return TK_ID;
    if (!__atomic_load_n(&slotsReady, __ATOMIC_ACQUIRE))
        pthread_once(&slotsBuilt, buildSlots);
    for (at = hashWord(w, n) & (kSlots - 1); slots[at] >= 0; at = (at + 1) & (kSlots - 1)) {
        const int k = slots[at];
        const char *keyword = lowerWords[k];
        int i = 0;
        if (lengths[k] != n)
            continue;
        while (i < n && DParserUpperToLower[w[i]] == (unsigned char)keyword[i])
            i++;
        if (i == n)
            return keywords[k].code;
    }
    return TK_ID;
}

int DParserOracleKeywordCode(const char *z, int n)
{
    return OracleKeywordCode(z, n);
}
