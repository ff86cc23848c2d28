#include "DParser/src/postgresql/dparser_postgresql_int.h"
#include "dparser_postgresql_parse.h"

#include "DParser/support/TokenCut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<TokenCut> cut(const std::string &text)
{
    return CutTokens(text, [](const char *z, int *kind, int *param) {
        int isParam = 0, length = 0;
        int n = DParserPostgreSQLGetToken(z, kind, &isParam, &length);
        *param = isParam ? length : 0;
        return n;
    });
}

constexpr int SP = PG_TK_SPACE;
constexpr int BAD = PG_TK_ILLEGAL;
constexpr int ID = PG_TK_ID;

struct TokenRow
{
    const char *text;
    std::vector<TokenCut> cuts;
};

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
