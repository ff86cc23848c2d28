#include "DParser/src/mssql/dparser_mssql_int.h"
#include "dparser_mssql_parse.h"

#include <gtest/gtest.h>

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

std::vector<Cut> cut(const std::string &text, int option)
{
    std::vector<Cut> out;
    size_t i = 0;
    while (i < text.size()) {
        int kind = -1, param = 0;
        int n = DParserMSSQLGetToken(text.c_str() + i, &kind, &param, option);
        if (n < 1)
            break;
        out.push_back({kind, text.substr(i, static_cast<size_t>(n)), param != 0});
        i += static_cast<size_t>(n);
    }
    return out;
}

constexpr int SP = MSSQL_TK_SPACE;
constexpr int BAD = MSSQL_TK_ILLEGAL;
constexpr int ID = MSSQL_TK_ID;

struct TokenRow
{
    const char *text;
    int option;
    std::vector<Cut> cuts;
};

TEST(MSSQLTokenizer, CutsTokensAsSpecified)
{
    const std::vector<TokenRow> rows = {
        {"SELECT 1;SELECT 2",
         0,
         {{MSSQL_TK_SELECT, "SELECT", false},
          {SP, " ", false},
          {MSSQL_TK_INTEGER_VALUE, "1", false},
          {MSSQL_TK_PROC_NUM, ";SELECT", false},
          {SP, " ", false},
          {MSSQL_TK_INTEGER_VALUE, "2", false}}},
        {"p;2 ", 0, {{ID, "p", false}, {MSSQL_TK_PROC_NUM, ";2", false}, {SP, " ", false}}},
        {"; ;a_",
         0,
         {{MSSQL_TK_SEMI, ";", false}, {SP, " ", false}, {MSSQL_TK_SEMI, ";", false}, {ID, "a_", false}}},
        {"\"a b\"", 0, {{MSSQL_TK_STRING, "\"a b\"", false}}},
        {"\"a b\"", 1, {{ID, "\"a b\"", false}}},
        {"'it''s'", 0, {{MSSQL_TK_STRING, "'it''s'", false}}},
        {"'open", 0, {{BAD, "'open", false}}},
        {"[a]]b]", 0, {{ID, "[a]]b]", false}}},
        {"[a[[b]", 0, {{ID, "[a[[b]", false}}},
        {"[$name]", 0, {{ID, "[$name]", true}}},
        {"[name]", 0, {{ID, "[name]", false}}},
        {"[open", 0, {{BAD, "[open", false}}},
        {"0x", 0, {{MSSQL_TK_BLOB_VALUE, "0x", false}}},
        {"0xZZ", 0, {{MSSQL_TK_BLOB_VALUE, "0x", false}, {ID, "ZZ", false}}},
        {"0x1F", 0, {{MSSQL_TK_BLOB_VALUE, "0x1F", false}}},
        {"0X1F", 0, {{BAD, "0X1F", false}}},
        {"1e", 0, {{BAD, "1e", false}}},
        {"12ab", 0, {{BAD, "12ab", false}}},
        {"1e+5", 0, {{MSSQL_TK_FLOAT_VALUE, "1e+5", false}}},
        {"2.", 0, {{MSSQL_TK_FLOAT_VALUE, "2.", false}}},
        {".5", 0, {{MSSQL_TK_FLOAT_VALUE, ".5", false}}},
        {"1.5f", 0, {{MSSQL_TK_FLOAT_VALUE, "1.5f", false}}},
        {"10d", 0, {{MSSQL_TK_INTEGER_VALUE, "10d", false}}},
        {"!x", 0, {{BAD, "!x", false}}},
        {"!", 0, {{BAD, "!", false}}},
        {"!= !> !<",
         0,
         {{MSSQL_TK_NE, "!=", false},
          {SP, " ", false},
          {MSSQL_TK_NGT, "!>", false},
          {SP, " ", false},
          {MSSQL_TK_NLT, "!<", false}}},
        {"@", 0, {{BAD, "@", false}}},
        {"@x @@ROWCOUNT $a :a::b",
         0,
         {{MSSQL_TK_VARIABLE, "@x", false},
          {SP, " ", false},
          {MSSQL_TK_VARIABLE, "@@ROWCOUNT", false},
          {SP, " ", false},
          {MSSQL_TK_VARIABLE, "$a", false},
          {SP, " ", false},
          {MSSQL_TK_VARIABLE, ":a::b", false}}},
        {"@tab(1, 2)",
         0,
         {{BAD, "@tab(1,", false},
          {SP, " ", false},
          {MSSQL_TK_INTEGER_VALUE, "2", false},
          {MSSQL_TK_RP, ")", false}}},
        {"@tab(1,2)", 0, {{MSSQL_TK_VARIABLE, "@tab(1,2)", false}}},
        {"::Method", 0, {{MSSQL_TK_INVOKE, "::Method", false}}},
        {"#tmp ##tmp", 0, {{ID, "#tmp", false}, {SP, " ", false}, {ID, "##tmp", false}}},
        {"N'x'", 0, {{MSSQL_TK_CHARSET_PREFIX, "N", false}, {MSSQL_TK_STRING, "'x'", false}}},
        {"Name", 0, {{MSSQL_TK_NAME, "Name", false}}},
        {"sElEcT", 0, {{MSSQL_TK_SELECT, "sElEcT", false}}},
        {"a", 0, {{ID, "a", false}}},
        {"any concat type like cross current",
         0,
         {{MSSQL_TK_ANY_, "any", false},
          {SP, " ", false},
          {MSSQL_TK_CONCAT_, "concat", false},
          {SP, " ", false},
          {MSSQL_TK_TYPE_, "type", false},
          {SP, " ", false},
          {MSSQL_TK_LIKE_KW, "like", false},
          {SP, " ", false},
          {MSSQL_TK_JOIN_KW, "cross", false},
          {SP, " ", false},
          {MSSQL_TK_CTIME_KW, "current", false}}},
        {"/*", 0, {{MSSQL_TK_SLASH, "/", false}, {MSSQL_TK_STAR, "*", false}}},
        {"/* a /* b */ c", 0, {{SP, "/* a /* b */", false}, {SP, " ", false}, {ID, "c", false}}},
        {"-- x\n", 0, {{SP, "-- x", false}, {SP, "\n", false}}},
        {"^ ~ | ||",
         0,
         {{MSSQL_TK_BITXOR, "^", false},
          {SP, " ", false},
          {MSSQL_TK_BITNOT, "~", false},
          {SP, " ", false},
          {MSSQL_TK_BITOR, "|", false},
          {SP, " ", false},
          {MSSQL_TK_CONCAT, "||", false}}},
        {"\vx", 0, {{BAD, "\v", false}, {ID, "x", false}}},
    };
    for (const TokenRow &row : rows) {
        EXPECT_EQ(cut(row.text, row.option), row.cuts) << row.text;
    }
}

TEST(MSSQLTokenizer, ParametersAreCollectedInEveryMode)
{
    const char *text = "SELECT [$a] FROM [t] WHERE x = [$bb]";
    for (int lex = 0; lex < 2; lex++) {
        DParser *p = lex ? dparser_create_lex(5, text, 0) : dparser_create(5, text, 0);
        EXPECT_EQ(dparser_number_of_error(p), 0);
        ASSERT_EQ(dparser_number_of_korvane_param(p), 2);
        EXPECT_EQ(dparser_korvane_param_start(dparser_korvane_param_at(p, 0)), 7);
        EXPECT_EQ(dparser_korvane_param_length(dparser_korvane_param_at(p, 0)), 4);
        EXPECT_EQ(dparser_korvane_param_start(dparser_korvane_param_at(p, 1)), 31);
        EXPECT_EQ(dparser_korvane_param_length(dparser_korvane_param_at(p, 1)), 5);
        dparser_free(p);
    }
}

} // namespace
