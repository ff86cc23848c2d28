/*
 * Checks how the MSSQL tokenizer splits text, first on its own and then behind a parser handle.
 * CutTokens drives the tokenizer through a small adapter, and the resulting list of kind, text and
 * parameter flag is compared with a table row as a whole. The second test creates a handle for one
 * text through each of the two create calls and expects the same parameter positions from both.
 */
#include "DParser/src/mssql/dparser_mssql_int.h"
#include "dparser_mssql_parse.h"

#include "DParser/support/KorvaneParams.h"
#include "DParser/support/TokenCut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// CutTokens calls back with three arguments and the tokenizer takes four, so the lambda captures
// option by value and adds it to each call.
std::vector<TokenCut> cut(const std::string &text, int option)
{
    return CutTokens(text, [option](const char *z, int *kind, int *param) {
        return DParserMSSQLGetToken(z, kind, param, option);
    });
}

constexpr int SP = MSSQL_TK_SPACE;
constexpr int BAD = MSSQL_TK_ILLEGAL;
constexpr int ID = MSSQL_TK_ID;

// One text with its complete expected cut. Spaces, comments and illegal pieces are listed too, so
// the cuts of a row joined together give back its text.
struct TokenRow
{
    const char *text;
    int option;
    std::vector<TokenCut> cuts;
};

TEST(MSSQLTokenizer, CutsTokensAsSpecified)
{
    const std::vector<TokenRow> rows = {
        {"SELECT 1;SELECT 2",
         0,
         {{MSSQL_TK_SELECT, "SELECT", 0},
          {SP, " ", 0},
          {MSSQL_TK_INTEGER_VALUE, "1", 0},
          {MSSQL_TK_PROC_NUM, ";SELECT", 0},
          {SP, " ", 0},
          {MSSQL_TK_INTEGER_VALUE, "2", 0}}},
        {"p;2 ", 0, {{ID, "p", 0}, {MSSQL_TK_PROC_NUM, ";2", 0}, {SP, " ", 0}}},
        {"; ;a_", 0, {{MSSQL_TK_SEMI, ";", 0}, {SP, " ", 0}, {MSSQL_TK_SEMI, ";", 0}, {ID, "a_", 0}}},
        {"\"a b\"", 0, {{MSSQL_TK_STRING, "\"a b\"", 0}}},
        {"\"a b\"", 1, {{ID, "\"a b\"", 0}}},
        {"'it''s'", 0, {{MSSQL_TK_STRING, "'it''s'", 0}}},
        {"'open", 0, {{BAD, "'open", 0}}},
        {"[a]]b]", 0, {{ID, "[a]]b]", 0}}},
        {"[a[[b]", 0, {{ID, "[a[[b]", 0}}},
        {"[$name]", 0, {{ID, "[$name]", 1}}},
        {"[name]", 0, {{ID, "[name]", 0}}},
        {"[open", 0, {{BAD, "[open", 0}}},
        {"0x", 0, {{MSSQL_TK_BLOB_VALUE, "0x", 0}}},
        {"0xZZ", 0, {{MSSQL_TK_BLOB_VALUE, "0x", 0}, {ID, "ZZ", 0}}},
        {"0x1F", 0, {{MSSQL_TK_BLOB_VALUE, "0x1F", 0}}},
        {"0X1F", 0, {{BAD, "0X1F", 0}}},
        {"1e", 0, {{BAD, "1e", 0}}},
        {"12ab", 0, {{BAD, "12ab", 0}}},
        {"1e+5", 0, {{MSSQL_TK_FLOAT_VALUE, "1e+5", 0}}},
        {"2.", 0, {{MSSQL_TK_FLOAT_VALUE, "2.", 0}}},
        {".5", 0, {{MSSQL_TK_FLOAT_VALUE, ".5", 0}}},
        {"1.5f", 0, {{MSSQL_TK_FLOAT_VALUE, "1.5f", 0}}},
        {"10d", 0, {{MSSQL_TK_INTEGER_VALUE, "10d", 0}}},
        {"!x", 0, {{BAD, "!x", 0}}},
        {"!", 0, {{BAD, "!", 0}}},
        {"!= !> !<",
         0,
         {{MSSQL_TK_NE, "!=", 0},
          {SP, " ", 0},
          {MSSQL_TK_NGT, "!>", 0},
          {SP, " ", 0},
          {MSSQL_TK_NLT, "!<", 0}}},
        {"@", 0, {{BAD, "@", 0}}},
        {"@x @@ROWCOUNT $a :a::b",
         0,
         {{MSSQL_TK_VARIABLE, "@x", 0},
          {SP, " ", 0},
          {MSSQL_TK_VARIABLE, "@@ROWCOUNT", 0},
          {SP, " ", 0},
          {MSSQL_TK_VARIABLE, "$a", 0},
          {SP, " ", 0},
          {MSSQL_TK_VARIABLE, ":a::b", 0}}},
        {"@tab(1, 2)",
         0,
         {{BAD, "@tab(1,", 0}, {SP, " ", 0}, {MSSQL_TK_INTEGER_VALUE, "2", 0}, {MSSQL_TK_RP, ")", 0}}},
        {"@tab(1,2)", 0, {{MSSQL_TK_VARIABLE, "@tab(1,2)", 0}}},
        {"::Method", 0, {{MSSQL_TK_INVOKE, "::Method", 0}}},
        {"#tmp ##tmp", 0, {{ID, "#tmp", 0}, {SP, " ", 0}, {ID, "##tmp", 0}}},
        {"N'x'", 0, {{MSSQL_TK_CHARSET_PREFIX, "N", 0}, {MSSQL_TK_STRING, "'x'", 0}}},
        {"Name", 0, {{MSSQL_TK_NAME, "Name", 0}}},
        {"sElEcT", 0, {{MSSQL_TK_SELECT, "sElEcT", 0}}},
        {"a", 0, {{ID, "a", 0}}},
        {"any concat type like cross current",
         0,
         {{MSSQL_TK_ANY_, "any", 0},
          {SP, " ", 0},
          {MSSQL_TK_CONCAT_, "concat", 0},
          {SP, " ", 0},
          {MSSQL_TK_TYPE_, "type", 0},
          {SP, " ", 0},
          {MSSQL_TK_LIKE_KW, "like", 0},
          {SP, " ", 0},
          {MSSQL_TK_JOIN_KW, "cross", 0},
          {SP, " ", 0},
          {MSSQL_TK_CTIME_KW, "current", 0}}},
        {"/*", 0, {{MSSQL_TK_SLASH, "/", 0}, {MSSQL_TK_STAR, "*", 0}}},
        {"/* a /* b */ c", 0, {{SP, "/* a /* b */", 0}, {SP, " ", 0}, {ID, "c", 0}}},
        {"-- x\n", 0, {{SP, "-- x", 0}, {SP, "\n", 0}}},
        {"^ ~ | ||",
         0,
         {{MSSQL_TK_BITXOR, "^", 0},
          {SP, " ", 0},
          {MSSQL_TK_BITNOT, "~", 0},
          {SP, " ", 0},
          {MSSQL_TK_BITOR, "|", 0},
          {SP, " ", 0},
          {MSSQL_TK_CONCAT, "||", 0}}},
        {"\vx", 0, {{BAD, "\v", 0}, {ID, "x", 0}}},
    };
    for (const TokenRow &row : rows) {
        // The lists are compared whole, so an extra or missing cut fails just as a wrong one does.
        EXPECT_EQ(cut(row.text, row.option), row.cuts) << row.text;
    }
}

TEST(MSSQLTokenizer, ParametersAreCollectedInEveryMode)
{
    const char *text = "SELECT [$a] FROM [t] WHERE x = [$bb]";
    for (int lex = 0; lex < 2; lex++) {
        DParser *p = lex ? dparser_create_lex(5, text, 0) : dparser_create(5, text, 0);
        // EXPECT carries on after a failure, so the release by hand below is still reached.
        EXPECT_EQ(dparser_number_of_error(p), 0);
        // The pairs are offset and length, brackets included: [$a] starts at 7 and is 4 long,
        // [$bb] starts at 31 and is 5 long. [t] has no dollar sign and is not reported.
        ExpectKorvaneParams(p, {{7, 4}, {31, 5}});
        dparser_free(p);
    }
}

} // namespace
