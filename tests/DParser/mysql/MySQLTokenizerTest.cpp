#include "DParser/src/mysql/dparser_mysql_int.h"
#include "dparser_mysql_parse.h"

#include "DParser/support/KorvaneParams.h"
#include "DParser/support/TokenCut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<TokenCut> cut(const std::string &text)
{
    int versioned = 0;
    return CutTokens(text, [&versioned](const char *z, int *kind, int *param) {
        return DParserMySQLGetToken(z, kind, &versioned, param);
    });
}

constexpr int SP = MYSQL_TK_SPACE;
constexpr int BAD = MYSQL_TK_ILLEGAL;
constexpr int ID = MYSQL_TK_ID;

struct TokenRow
{
    const char *text;
    std::vector<TokenCut> cuts;
};

TEST(MySQLTokenizer, CutsTokensAsSpecified)
{
    const std::vector<TokenRow> rows = {
        {"SeLeCt", {{MYSQL_TK_SELECT, "SeLeCt", 0}}},
        {"a", {{ID, "a", 0}}},
        {"LEFT right", {{MYSQL_TK_JOIN_KW, "LEFT", 0}, {SP, " ", 0}, {MYSQL_TK_JOIN_KW, "right", 0}}},
        {"YEAR_MONTH", {{MYSQL_TK_DATETIME_UNIT_KW, "YEAR_MONTH", 0}}},
        {"day", {{MYSQL_TK_DATETIME_UNIT, "day", 0}}},
        {"NO", {{MYSQL_TK_NO_, "NO", 0}}},
        {"rlike", {{MYSQL_TK_LIKE_KW, "rlike", 0}}},
        {"unsigned", {{MYSQL_TK_TYPE_KW, "unsigned", 0}}},
        {"end", {{MYSQL_TK_END, "end", 0}}},
        {"insert", {{ID, "insert", 0}}},
        {"-- x", {{SP, "-- x", 0}}},
        {"--\tx", {{SP, "--\tx", 0}}},
        {"--x", {{MYSQL_TK_MINUS, "-", 0}, {MYSQL_TK_MINUS, "-", 0}, {ID, "x", 0}}},
        {"--", {{MYSQL_TK_MINUS, "-", 0}, {MYSQL_TK_MINUS, "-", 0}}},
        {"--\nx", {{SP, "--", 0}, {SP, "\n", 0}, {ID, "x", 0}}},
        {"# note\n", {{SP, "# note", 0}, {SP, "\n", 0}}},
        {"/*!40101 SET x */",
         {{SP, "/*!40101", 0},
          {SP, " ", 0},
          {MYSQL_TK_SET, "SET", 0},
          {SP, " ", 0},
          {ID, "x", 0},
          {SP, " ", 0},
          {SP, "*/", 0}}},
        {"/*!SET x */", {{SP, "/*!SET", 0}, {SP, " ", 0}, {ID, "x", 0}, {SP, " ", 0}, {SP, "*/", 0}}},
        {"*/", {{MYSQL_TK_STAR, "*", 0}, {MYSQL_TK_SLASH, "/", 0}}},
        {"/* c */", {{SP, "/* c */", 0}}},
        {"/*", {{MYSQL_TK_SLASH, "/", 0}, {MYSQL_TK_STAR, "*", 0}}},
        {"'It''s'", {{MYSQL_TK_STRING, "'It''s'", 0}}},
        {"'It\\'s'", {{MYSQL_TK_STRING, "'It\\'s'", 0}}},
        {"\"text\"", {{MYSQL_TK_STRING, "\"text\"", 0}}},
        {"`na me`", {{ID, "`na me`", 0}}},
        {"'abc", {{BAD, "'abc", 0}}},
        {"'ab\\'", {{BAD, "'ab\\'", 0}}},
        {"123abc", {{ID, "123abc", 0}}},
        {"1e5", {{MYSQL_TK_FLOAT_VALUE, "1e5", 0}}},
        {"1.5", {{MYSQL_TK_FLOAT_VALUE, "1.5", 0}}},
        {".5", {{MYSQL_TK_FLOAT_VALUE, ".5", 0}}},
        {"1e", {{ID, "1e", 0}}},
        {"1.5.3", {{MYSQL_TK_FLOAT_VALUE, "1.5", 0}, {MYSQL_TK_FLOAT_VALUE, ".3", 0}}},
        {".5x", {{MYSQL_TK_DOT, ".", 0}, {ID, "5x", 0}}},
        {"0x1F", {{MYSQL_TK_BLOB_VALUE, "0x1F", 0}}},
        {"0X1F", {{ID, "0X1F", 0}}},
        {"x'1F'", {{MYSQL_TK_BLOB_VALUE, "x'1F'", 0}}},
        {"x'1F2'", {{BAD, "x'1F2'", 0}}},
        {"x'1G'", {{BAD, "x'1G'", 0}}},
        {"0b101", {{MYSQL_TK_BIT_VALUE, "0b101", 0}}},
        {"b'101'", {{MYSQL_TK_BIT_VALUE, "b'101'", 0}}},
        {"b'12'", {{MYSQL_TK_BIT_VALUE, "b'12'", 0}}},
        {"b'1a'", {{BAD, "b'1", 0}, {ID, "a", 0}, {BAD, "'", 0}}},
        {"N'abc'", {{MYSQL_TK_CHARSET_PREFIX, "N", 0}, {MYSQL_TK_STRING, "'abc'", 0}}},
        {"_utf8'abc'", {{MYSQL_TK_CHARSET_PREFIX, "_utf8", 0}, {MYSQL_TK_STRING, "'abc'", 0}}},
        {"_utf8 'abc'", {{ID, "_utf8", 0}, {SP, " ", 0}, {MYSQL_TK_STRING, "'abc'", 0}}},
        {":name", {{MYSQL_TK_VARIABLE, ":name", 0}}},
        {"$name", {{MYSQL_TK_VARIABLE, "$name", 0}}},
        {":a::b", {{MYSQL_TK_VARIABLE, ":a::b", 0}}},
        {"$arr(x)", {{MYSQL_TK_VARIABLE, "$arr(x)", 0}}},
        {"?", {{MYSQL_TK_VARIABLE, "?", 0}}},
        {"?12", {{MYSQL_TK_VARIABLE, "?12", 0}}},
        {":", {{MYSQL_TK_COLON, ":", 0}}},
        {"$", {{BAD, "$", 0}}},
        {"@v", {{MYSQL_TK_AT_, "@", 0}, {ID, "v", 0}}},
        {"<=>", {{MYSQL_TK_LE, "<=", 0}, {MYSQL_TK_GT, ">", 0}}},
        {"!x", {{BAD, "!x", 0}}},
        {"!", {{BAD, "!", 0}}},
        {"[$p1]", {{ID, "[$p1]", 1}}},
        {"[abc]", {{ID, "[abc]", 0}}},
        {"[$p1", {{BAD, "[$p1", 0}}},
        {"\vx", {{BAD, "\v", 0}, {ID, "x", 0}}},
        {" \v ", {{SP, " \v ", 0}}},
        {"]^\\{", {{BAD, "]", 0}, {BAD, "^", 0}, {BAD, "\\", 0}, {BAD, "{", 0}}},
    };
    for (const TokenRow &row : rows) {
        EXPECT_EQ(cut(row.text), row.cuts) << row.text;
    }
}

TEST(MySQLTokenizer, KeywordLookupFollowsTheWordLength)
{
    EXPECT_EQ(DParserMySQLKeywordCode("SELECTED", 6), MYSQL_TK_SELECT);
    EXPECT_EQ(DParserMySQLKeywordCode("SELECTED", 8), MYSQL_TK_ID);
    EXPECT_EQ(DParserMySQLKeywordCode("sql_no_cache", 12), MYSQL_TK_SQL_NO_CACHE);
}

TEST(MySQLTokenizer, ParametersAreCollectedAtTheirBrackets)
{
    const char *text = "SELECT [$p1] FROM t WHERE a = [$second]";
    DParser *p = dparser_create(1, text, 0);
    EXPECT_EQ(dparser_number_of_error(p), 0);
    ExpectKorvaneParams(p, {{7, 5}, {30, 9}});
    dparser_free(p);
}

} // namespace
