/*
 * Cuts PostgreSQL text into tokens and compares kind, text and parameter length with a table, then
 * checks the keyword lookup word by word. A small adapter fits the tokenizer's signature to the
 * shared cutting loop, and the table rows go through it. The keyword test calls the lookup
 * directly and does not depend on that loop.
 */
#include "DParser/src/postgresql/dparser_postgresql_int.h"
#include "dparser_postgresql_parse.h"

#include "DParser/support/KeywordTable.h"
#include "DParser/support/TokenCut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adapts the tokenizer, which reports a flag and a length separately, to a helper that wants one
// number: the length of the bracketed parameter, or 0 where there is none. For [$p] the token is
// the single [ but the number is 4, and $, p and ] still follow as tokens of their own.
std::vector<TokenCut> cut(const std::string &text)
{
    return CutTokens(text, [](const char *z, int *kind, int *param) {
        // Both start at 0, so a token for which the tokenizer sets neither counts as no parameter.
        int isParam = 0, length = 0;
        int n = DParserPostgreSQLGetToken(z, kind, &isParam, &length);
        *param = isParam ? length : 0;
        return n;
    });
}

constexpr int SP = PG_TK_SPACE;
// An illegal token may be longer than one byte: 12ab is refused whole, while in $1 only the dollar
// is.
constexpr int BAD = PG_TK_ILLEGAL;
constexpr int ID = PG_TK_ID;

// The cuts have to cover the text without a gap, blanks and illegal pieces included.
struct TokenRow
{
    const char *text;
    std::vector<TokenCut> cuts;
};

// A dollar-quoted string needs the same tag at both ends, letter case included: $fn$ a $FN$ finds
// no end, so the first dollar is illegal alone and fn$ is read as a name, since a dollar may stand
// inside one. A backslash does not protect a quote, so 'a\' is complete. Hex digits must come in
// pairs: x'0A' is a blob, x'0A1' with three digits is illegal. An upper-case X is still read as a
// hex prefix, but an upper-case B is a name followed by a string.
TEST(PostgreSQLTokenizer, CutsTokensAsSpecified)
{
    const std::vector<TokenRow> rows = {
        {"select", {{PG_TK_SELECT, "select", 0}}},
        {"SeLeCt", {{PG_TK_SELECT, "SeLeCt", 0}}},
        {"s", {{ID, "s", 0}}},
        {"left with", {{PG_TK_JOIN_KW, "left", 0}, {SP, " ", 0}, {PG_TK_TYPE_KW, "with", 0}}},
        {"like column current_date",
         {{PG_TK_LIKE_KW, "like", 0},
          {SP, " ", 0},
          {PG_TK_COLUMNKW, "column", 0},
          {SP, " ", 0},
          {PG_TK_CTIME_KW, "current_date", 0}}},
        {"a$b", {{ID, "a$b", 0}}},
        {"$$body; $x$ text$$", {{PG_TK_DOLLAR_STRING, "$$body; $x$ text$$", 0}}},
        {"$fn$ a $fn$", {{PG_TK_DOLLAR_STRING, "$fn$ a $fn$", 0}}},
        {"$fn$ a $FN$",
         {{BAD, "$", 0},
          {ID, "fn$", 0},
          {SP, " ", 0},
          {ID, "a", 0},
          {SP, " ", 0},
          {BAD, "$", 0},
          {ID, "FN$", 0}}},
        {"$1", {{BAD, "$", 0}, {PG_TK_VALUE_INTEGER, "1", 0}}},
        {"$", {{BAD, "$", 0}}},
        {"'it''s'", {{PG_TK_VALUE_STRING, "'it''s'", 0}}},
        {"'a\\'", {{PG_TK_VALUE_STRING, "'a\\'", 0}}},
        {"\"a\"\"b\"", {{ID, "\"a\"\"b\"", 0}}},
        {"'open", {{BAD, "'open", 0}}},
        {"E'x'", {{ID, "E", 0}, {PG_TK_VALUE_STRING, "'x'", 0}}},
        {".5", {{PG_TK_VALUE_FLOAT, ".5", 0}}},
        {"1e10 1.5E-3", {{PG_TK_VALUE_FLOAT, "1e10", 0}, {SP, " ", 0}, {PG_TK_VALUE_FLOAT, "1.5E-3", 0}}},
        {"12ab", {{BAD, "12ab", 0}}},
        {"1.", {{PG_TK_VALUE_FLOAT, "1.", 0}}},
        {"1e", {{BAD, "1e", 0}}},
        {"x'0A' x'0A1' X'zz'",
         {{PG_TK_VALUE_BLOB, "x'0A'", 0}, {SP, " ", 0}, {BAD, "x'0A1'", 0}, {SP, " ", 0}, {BAD, "X'zz'", 0}}},
        {"b'0101'", {{PG_TK_VALUE_BINARY, "b'0101'", 0}}},
        {"b'012'", {{BAD, "b'012'", 0}}},
        {"b'01", {{PG_TK_VALUE_BINARY, "b'01", 0}}},
        {"B'01'", {{ID, "B", 0}, {PG_TK_VALUE_STRING, "'01'", 0}}},
        {"-- c", {{SP, "-- c", 0}}},
        {"/*", {{PG_TK_SLASH, "/", 0}, {PG_TK_STAR, "*", 0}}},
        {"/* open", {{SP, "/* open", 0}}},
        {"\v", {{BAD, "\v", 0}}},
        {" \v", {{SP, " \v", 0}}},
        {"!", {{BAD, "!", 0}}},
        {"!x", {{BAD, "!x", 0}}},
        {":: : ^ [ ]",
         {{PG_TK_TYPECAST, "::", 0},
          {SP, " ", 0},
          {PG_TK_COLON, ":", 0},
          {SP, " ", 0},
          {PG_TK_EXPO, "^", 0},
          {SP, " ", 0},
          {PG_TK_LB, "[", 0},
          {SP, " ", 0},
          {PG_TK_RB, "]", 0}}},
        {"[$p]", {{PG_TK_LB, "[", 4}, {BAD, "$", 0}, {ID, "p", 0}, {PG_TK_RB, "]", 0}}},
        {"[$p", {{PG_TK_LB, "[", 0}, {BAD, "$", 0}, {ID, "p", 0}}},
        {"#?@`{", {{BAD, "#", 0}, {BAD, "?", 0}, {BAD, "@", 0}, {BAD, "`", 0}, {BAD, "{", 0}}},
    };
    for (const TokenRow &row : rows) {
        EXPECT_EQ(cut(row.text), row.cuts) << row.text;
    }
}

} // namespace

// The keywords that yield the terminal of their own name, and those that yield another.
// clang-format off
#define KW(word) KeywordRow{#word, PG_TK_##word}
// For words that share a terminal: KW_AS(WITH, TYPE_KW) becomes KeywordRow{"WITH", PG_TK_TYPE_KW}.
// The code alone cannot tell such words apart, only their text can.
#define KW_AS(word, terminal) KeywordRow{#word, PG_TK_##terminal}
// clang-format on

TEST(PostgreSQLTokenizer, TheWholeKeywordTableYieldsItsTerminals)
{
    // clang-format off
    const std::vector<KeywordRow> rows = {
        KW(ALL), KW(ANALYSE), KW(ANALYZE), KW(AND), KW(ANY), KW(ARRAY), KW(AS), KW(ASC), KW(ASYMMETRIC),
        KW(AUTHORIZATION), KW(BETWEEN), KW(BINARY), KW(BOTH), KW(BY), KW(CASE), KW(CAST), KW(CHECK),
        KW(COLLATE), KW(COMMENT), KW(CONSTRAINT), KW(CREATE), KW(CURRENT), KW(CURRENT_CATALOG),
        KW(CURRENT_USER), KW(DEFAULT), KW(DEFERRABLE), KW(DESC), KW(DISTINCT), KW(DO), KW(ELSE), KW(END),
        KW(ESCAPE), KW(EXCEPT), KW(EXISTS), KW(FALSE), KW(FETCH), KW(FIRST), KW(FOLLOWING), KW(FOR),
        KW(FORCE), KW(FOREIGN), KW(FREEZE), KW(FROM), KW(GRANT), KW(GROUP), KW(HAVING), KW(ILIKE), KW(IN),
        KW(INITIALLY), KW(INOUT), KW(INTERSECT), KW(INTO), KW(IS), KW(ISNULL), KW(JOIN), KW(LAST),
        KW(LEADING), KW(LIMIT), KW(LOCALTIME), KW(LOCALTIMESTAMP), KW(MATCH), KW(NEW), KW(NEXT), KW(NOT),
        KW(NOTNULL), KW(NOWAIT), KW(NULL), KW(NULLS), KW(OF), KW(OFF), KW(OFFSET), KW(OLD), KW(ON), KW(ONLY),
        KW(OR), KW(ORDER), KW(OUT), KW(OVERLAPS), KW(PARTITION), KW(PLACING), KW(PRECEDING), KW(PRIMARY),
        KW(RANGE), KW(REFERENCES), KW(REGISTER), KW(RETURNING), KW(ROW), KW(ROWS), KW(SELECT),
        KW(SESSION_USER), KW(SHARE), KW(SIMILAR), KW(SOME), KW(SYMMETRIC), KW(TABLE), KW(THEN), KW(TO),
        KW(TRAILING), KW(TRUE), KW(UNBOUNDED), KW(UNION), KW(UNIQUE), KW(UPDATE), KW(USER), KW(USING),
        KW(VARIABLE), KW(VARIADIC), KW(VERBOSE), KW(WHEN), KW(WHERE), KW(WINDOW), KW_AS(CROSS, JOIN_KW),
        KW_AS(FULL, JOIN_KW), KW_AS(INNER, JOIN_KW), KW_AS(LEFT, JOIN_KW), KW_AS(NATURAL, JOIN_KW),
        KW_AS(OUTER, JOIN_KW), KW_AS(RIGHT, JOIN_KW), KW_AS(BIT, TYPE_KW), KW_AS(CHARACTER, TYPE_KW),
        KW_AS(DOUBLE, TYPE_KW), KW_AS(PRECISION, TYPE_KW), KW_AS(TIME, TYPE_KW), KW_AS(TIMESTAMP, TYPE_KW),
        KW_AS(VARYING, TYPE_KW), KW_AS(WITH, TYPE_KW), KW_AS(ZONE, TYPE_KW), KW_AS(CURRENT_DATE, CTIME_KW),
        KW_AS(CURRENT_TIME, CTIME_KW), KW_AS(CURRENT_TIMESTAMP, CTIME_KW), KW_AS(LIKE, LIKE_KW),
        KW_AS(COLUMN, COLUMNKW)};
    // clang-format on
    ExpectKeywordTable(
        rows, [](const char *word, int length) { return DParserPostgreSQLKeywordCode(word, length); },
        PG_TK_ID);
}

#undef KW
#undef KW_AS
