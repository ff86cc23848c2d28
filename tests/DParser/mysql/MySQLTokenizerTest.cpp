#include "DParser/src/mysql/dparser_mysql_int.h"
#include "dparser_mysql_parse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Cut
{
    int kind;
    std::string text;
    bool param;
    bool operator==(const Cut &o) const { return kind == o.kind && text == o.text && param == o.param; }
};

std::ostream &operator<<(std::ostream &os, const Cut &c)
{
    return os << "{" << c.kind << " '" << c.text << "'" << (c.param ? " param" : "") << "}";
}

// Cuts the whole text as the token loop does, the versioned-comment flag kept across tokens.
std::vector<Cut> cut(const std::string &text)
{
    std::vector<Cut> out;
    int versioned = 0;
    size_t i = 0;
    while (i < text.size()) {
        int kind = -1, param = 0;
        int n = DParserMySQLGetToken(text.c_str() + i, &kind, &versioned, &param);
        if (n < 1)
            break;
        out.push_back({kind, text.substr(i, static_cast<size_t>(n)), param != 0});
        i += static_cast<size_t>(n);
    }
    return out;
}

constexpr int SP = MYSQL_TK_SPACE;
constexpr int BAD = MYSQL_TK_ILLEGAL;
constexpr int ID = MYSQL_TK_ID;

struct TokenRow
{
    const char *text;
    std::vector<Cut> cuts;
};

TEST(MySQLTokenizer, CutsTokensAsSpecified)
{
    const std::vector<TokenRow> rows = {
        {"SeLeCt", {{MYSQL_TK_SELECT, "SeLeCt", false}}},
        {"a", {{ID, "a", false}}},
        {"LEFT right",
         {{MYSQL_TK_JOIN_KW, "LEFT", false}, {SP, " ", false}, {MYSQL_TK_JOIN_KW, "right", false}}},
        {"YEAR_MONTH", {{MYSQL_TK_DATETIME_UNIT_KW, "YEAR_MONTH", false}}},
        {"day", {{MYSQL_TK_DATETIME_UNIT, "day", false}}},
        {"NO", {{MYSQL_TK_NO_, "NO", false}}},
        {"rlike", {{MYSQL_TK_LIKE_KW, "rlike", false}}},
        {"unsigned", {{MYSQL_TK_TYPE_KW, "unsigned", false}}},
        {"end", {{MYSQL_TK_END, "end", false}}},
        {"insert", {{ID, "insert", false}}},
        {"-- x", {{SP, "-- x", false}}},
        {"--\tx", {{SP, "--\tx", false}}},
        {"--x", {{MYSQL_TK_MINUS, "-", false}, {MYSQL_TK_MINUS, "-", false}, {ID, "x", false}}},
        {"--", {{MYSQL_TK_MINUS, "-", false}, {MYSQL_TK_MINUS, "-", false}}},
        {"--\nx", {{SP, "--", false}, {SP, "\n", false}, {ID, "x", false}}},
        {"# note\n", {{SP, "# note", false}, {SP, "\n", false}}},
        {"/*!40101 SET x */",
         {{SP, "/*!40101", false},
          {SP, " ", false},
          {MYSQL_TK_SET, "SET", false},
          {SP, " ", false},
          {ID, "x", false},
          {SP, " ", false},
          {SP, "*/", false}}},
        {"/*!SET x */",
         {{SP, "/*!SET", false}, {SP, " ", false}, {ID, "x", false}, {SP, " ", false}, {SP, "*/", false}}},
        {"*/", {{MYSQL_TK_STAR, "*", false}, {MYSQL_TK_SLASH, "/", false}}},
        {"/* c */", {{SP, "/* c */", false}}},
        {"/*", {{MYSQL_TK_SLASH, "/", false}, {MYSQL_TK_STAR, "*", false}}},
        {"'It''s'", {{MYSQL_TK_STRING, "'It''s'", false}}},
        {"'It\\'s'", {{MYSQL_TK_STRING, "'It\\'s'", false}}},
        {"\"text\"", {{MYSQL_TK_STRING, "\"text\"", false}}},
        {"`na me`", {{ID, "`na me`", false}}},
        {"'abc", {{BAD, "'abc", false}}},
        {"'ab\\'", {{BAD, "'ab\\'", false}}},
        {"123abc", {{ID, "123abc", false}}},
        {"1e5", {{MYSQL_TK_FLOAT_VALUE, "1e5", false}}},
        {"1.5", {{MYSQL_TK_FLOAT_VALUE, "1.5", false}}},
        {".5", {{MYSQL_TK_FLOAT_VALUE, ".5", false}}},
        {"1e", {{ID, "1e", false}}},
        {"1.5.3", {{MYSQL_TK_FLOAT_VALUE, "1.5", false}, {MYSQL_TK_FLOAT_VALUE, ".3", false}}},
        {".5x", {{MYSQL_TK_DOT, ".", false}, {ID, "5x", false}}},
        {"0x1F", {{MYSQL_TK_BLOB_VALUE, "0x1F", false}}},
        {"0X1F", {{ID, "0X1F", false}}},
        {"x'1F'", {{MYSQL_TK_BLOB_VALUE, "x'1F'", false}}},
        {"x'1F2'", {{BAD, "x'1F2'", false}}},
        {"x'1G'", {{BAD, "x'1G'", false}}},
        {"0b101", {{MYSQL_TK_BIT_VALUE, "0b101", false}}},
        {"b'101'", {{MYSQL_TK_BIT_VALUE, "b'101'", false}}},
        {"b'12'", {{MYSQL_TK_BIT_VALUE, "b'12'", false}}},
        {"b'1a'", {{BAD, "b'1", false}, {ID, "a", false}, {BAD, "'", false}}},
        {"N'abc'", {{MYSQL_TK_CHARSET_PREFIX, "N", false}, {MYSQL_TK_STRING, "'abc'", false}}},
        {"_utf8'abc'", {{MYSQL_TK_CHARSET_PREFIX, "_utf8", false}, {MYSQL_TK_STRING, "'abc'", false}}},
        {"_utf8 'abc'", {{ID, "_utf8", false}, {SP, " ", false}, {MYSQL_TK_STRING, "'abc'", false}}},
        {":name", {{MYSQL_TK_VARIABLE, ":name", false}}},
        {"$name", {{MYSQL_TK_VARIABLE, "$name", false}}},
        {":a::b", {{MYSQL_TK_VARIABLE, ":a::b", false}}},
        {"$arr(x)", {{MYSQL_TK_VARIABLE, "$arr(x)", false}}},
        {"?", {{MYSQL_TK_VARIABLE, "?", false}}},
        {"?12", {{MYSQL_TK_VARIABLE, "?12", false}}},
        {":", {{MYSQL_TK_COLON, ":", false}}},
        {"$", {{BAD, "$", false}}},
        {"@v", {{MYSQL_TK_AT_, "@", false}, {ID, "v", false}}},
        {"<=>", {{MYSQL_TK_LE, "<=", false}, {MYSQL_TK_GT, ">", false}}},
        {"!x", {{BAD, "!x", false}}},
        {"!", {{BAD, "!", false}}},
        {"[$p1]", {{ID, "[$p1]", true}}},
        {"[abc]", {{ID, "[abc]", false}}},
        {"[$p1", {{BAD, "[$p1", false}}},
        {"\vx", {{BAD, "\v", false}, {ID, "x", false}}},
        {" \v ", {{SP, " \v ", false}}},
        {"]^\\{", {{BAD, "]", false}, {BAD, "^", false}, {BAD, "\\", false}, {BAD, "{", false}}},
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
    ASSERT_EQ(dparser_number_of_korvane_param(p), 2);
    EXPECT_EQ(dparser_korvane_param_start(dparser_korvane_param_at(p, 0)), 7);
    EXPECT_EQ(dparser_korvane_param_length(dparser_korvane_param_at(p, 0)), 5);
    EXPECT_EQ(dparser_korvane_param_start(dparser_korvane_param_at(p, 1)), 30);
    EXPECT_EQ(dparser_korvane_param_length(dparser_korvane_param_at(p, 1)), 9);
    dparser_free(p);
}

} // namespace
