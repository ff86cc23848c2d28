#include "DParser/src/sqlite/dparser_sqlite_int.h"
#include "dparser_sqlite_parse.h"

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

// Cuts the whole text, white space included, as the token loop does.
std::vector<Cut> cut(const std::string &text)
{
    std::vector<Cut> out;
    size_t i = 0;
    while (i < text.size()) {
        int kind = -1, param = 0;
        int n = DParserSQLiteGetToken(text.c_str() + i, &kind, &param);
        if (n < 1)
            break;
        out.push_back({kind, text.substr(i, static_cast<size_t>(n)), param != 0});
        i += static_cast<size_t>(n);
    }
    return out;
}

constexpr int SP = SQLITE_TK_SPACE;
constexpr int BAD = SQLITE_TK_ILLEGAL;

struct TokenRow
{
    const char *text;
    std::vector<Cut> cuts;
};

TEST(SQLiteTokenizer, CutsTokensAsSpecified)
{
    const std::vector<TokenRow> rows = {
        {"SELECT", {{SQLITE_TK_SELECT, "SELECT", false}}},
        {"sElEcT", {{SQLITE_TK_SELECT, "sElEcT", false}}},
        {"select_", {{SQLITE_TK_ID, "select_", false}}},
        {"S", {{SQLITE_TK_ID, "S", false}}},
        {"LEFT outer Natural",
         {{SQLITE_TK_JOIN_KW, "LEFT", false},
          {SP, " ", false},
          {SQLITE_TK_JOIN_KW, "outer", false},
          {SP, " ", false},
          {SQLITE_TK_JOIN_KW, "Natural", false}}},
        {"glob", {{SQLITE_TK_LIKE_KW, "glob", false}}},
        {"temporary", {{SQLITE_TK_TEMP, "temporary", false}}},
        {"AUTOINCREMENT column current_time",
         {{SQLITE_TK_AUTOINCR, "AUTOINCREMENT", false},
          {SP, " ", false},
          {SQLITE_TK_COLUMNKW, "column", false},
          {SP, " ", false},
          {SQLITE_TK_CTIME_KW, "current_time", false}}},
        {"DISTINCTROW", {{SQLITE_TK_ID, "DISTINCTROW", false}}},
        {"'it''s'", {{SQLITE_TK_STRING, "'it''s'", false}}},
        {"'abc", {{BAD, "'abc", false}}},
        {"\"a\"\"b\"", {{SQLITE_TK_ID, "\"a\"\"b\"", false}}},
        {"`x`", {{SQLITE_TK_ID, "`x`", false}}},
        {"1.5e+3", {{SQLITE_TK_FLOAT, "1.5e+3", false}}},
        {"1.", {{SQLITE_TK_FLOAT, "1.", false}}},
        {"1e", {{BAD, "1e", false}}},
        {"12abc", {{BAD, "12abc", false}}},
        {"0x1F", {{BAD, "0x1F", false}}},
        {".5", {{SQLITE_TK_FLOAT, ".5", false}}},
        {".a", {{SQLITE_TK_DOT, ".", false}, {SQLITE_TK_ID, "a", false}}},
        {"42", {{SQLITE_TK_INTEGER, "42", false}}},
        {"x'0A'", {{SQLITE_TK_BLOB, "x'0A'", false}}},
        {"x'0A1'", {{BAD, "x'0A1'", false}}},
        {"x'0G'", {{BAD, "x'0G'", false}}},
        {"xyz", {{SQLITE_TK_ID, "xyz", false}}},
        {"?7", {{SQLITE_TK_VARIABLE, "?7", false}}},
        {":name", {{SQLITE_TK_VARIABLE, ":name", false}}},
        {"@p", {{SQLITE_TK_VARIABLE, "@p", false}}},
        {"$a::b(c d)",
         {{BAD, "$a::b(c", false}, {SP, " ", false}, {SQLITE_TK_ID, "d", false}, {SQLITE_TK_RP, ")", false}}},
        {"$a(b)", {{SQLITE_TK_VARIABLE, "$a(b)", false}}},
        {"$", {{BAD, "$", false}}},
        {"#12", {{SQLITE_TK_REGISTER, "#12", false}}},
        {"#a", {{SQLITE_TK_VARIABLE, "#a", false}}},
        {"[$p]", {{SQLITE_TK_ID, "[$p]", true}}},
        {"[$]", {{SQLITE_TK_ID, "[$]", true}}},
        {"[p]", {{SQLITE_TK_ID, "[p]", false}}},
        {"[$p", {{BAD, "[$p", false}}},
        {"-- note\nx", {{SP, "-- note", false}, {SP, "\n", false}, {SQLITE_TK_ID, "x", false}}},
        {"/* note */x", {{SP, "/* note */", false}, {SQLITE_TK_ID, "x", false}}},
        {"/*/", {{SP, "/*/", false}}},
        {"/*", {{SQLITE_TK_SLASH, "/", false}, {SQLITE_TK_STAR, "*", false}}},
        {"a<>b", {{SQLITE_TK_ID, "a", false}, {SQLITE_TK_NE, "<>", false}, {SQLITE_TK_ID, "b", false}}},
        {"a!=b", {{SQLITE_TK_ID, "a", false}, {SQLITE_TK_NE, "!=", false}, {SQLITE_TK_ID, "b", false}}},
        {"a==b", {{SQLITE_TK_ID, "a", false}, {SQLITE_TK_EQ, "==", false}, {SQLITE_TK_ID, "b", false}}},
        {"a||b", {{SQLITE_TK_ID, "a", false}, {SQLITE_TK_CONCAT, "||", false}, {SQLITE_TK_ID, "b", false}}},
        {"<= << >= >> | - ~",
         {{SQLITE_TK_LE, "<=", false},
          {SP, " ", false},
          {SQLITE_TK_LSHIFT, "<<", false},
          {SP, " ", false},
          {SQLITE_TK_GE, ">=", false},
          {SP, " ", false},
          {SQLITE_TK_RSHIFT, ">>", false},
          {SP, " ", false},
          {SQLITE_TK_BITOR, "|", false},
          {SP, " ", false},
          {SQLITE_TK_MINUS, "-", false},
          {SP, " ", false},
          {SQLITE_TK_BITNOT, "~", false}}},
        {"!x", {{BAD, "!x", false}}},
        {"^", {{BAD, "^", false}}},
        {"{", {{BAD, "{", false}}},
        {"\\", {{BAD, "\\", false}}},
        {"\x7f", {{BAD, "\x7f", false}}},
        {"\vx", {{BAD, "\v", false}, {SQLITE_TK_ID, "x", false}}},
        {" \v ", {{SP, " \v ", false}}},
        {"\xc3\xa9t\xc3\xa9", {{SQLITE_TK_ID, "\xc3\xa9t\xc3\xa9", false}}},
    };
    for (const TokenRow &row : rows) {
        EXPECT_EQ(cut(row.text), row.cuts) << row.text;
    }
}

TEST(SQLiteTokenizer, EveryKeywordOfTheTableIsFoundInAnyCase)
{
    const char *words[] = {"abort", "ACTION", "Add", "without", "WHERE", "vacuum", "CURRENT_TIMESTAMP",
                           "regexp"};
    for (const char *w : words) {
        int code = DParserSQLiteKeywordCode(w, static_cast<int>(strlen(w)));
        EXPECT_NE(code, SQLITE_TK_ID) << w;
    }
    EXPECT_EQ(DParserSQLiteKeywordCode("wherex", 5), SQLITE_TK_WHERE);
    EXPECT_EQ(DParserSQLiteKeywordCode("insertx", 7), SQLITE_TK_ID);
}

TEST(SQLiteTokenizer, LexOnlyModeCollectsParametersWithoutParsing)
{
    const char *text = "SELECT [$a] ^ 1, [$bb] FROM";
    DParser *p = dparser_create_lex(4, text, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dparser_number_of_error(p), 0);
    ASSERT_EQ(dparser_number_of_korvane_param(p), 2);
    EXPECT_EQ(dparser_korvane_param_start(dparser_korvane_param_at(p, 0)), 7);
    EXPECT_EQ(dparser_korvane_param_length(dparser_korvane_param_at(p, 0)), 4);
    EXPECT_EQ(dparser_korvane_param_start(dparser_korvane_param_at(p, 1)), 17);
    EXPECT_EQ(dparser_korvane_param_length(dparser_korvane_param_at(p, 1)), 5);
    EXPECT_EQ(dparser_last_stmt_type(p), 0);
    EXPECT_EQ(dparser_select(p), nullptr);
    dparser_free(p);
}

} // namespace
