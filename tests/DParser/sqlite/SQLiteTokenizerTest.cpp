/*
 * Checks the SQLite tokenizer at three depths: the cuts it makes of short texts, the terminal its
 * keyword lookup yields, and what a handle made by lexing alone holds. The cut tests go through
 * cut, which drives DParserSQLiteGetToken over a whole text, while the keyword tests call
 * DParserSQLiteKeywordCode directly. The lex-only test works on a complete handle, which it
 * creates, queries and then frees.
 */
#include "DParser/src/sqlite/dparser_sqlite_int.h"
#include "dparser_sqlite_parse.h"

#include "DParser/support/KeywordTable.h"
#include "DParser/support/KorvaneParams.h"
#include "DParser/support/TokenCut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Adapts the dialect's tokenizer to the callback CutTokens takes. The lambda forwards the text
// pointer and both out-parameters untouched, so the kind and the parameter mark in a cut are what
// the tokenizer wrote.
std::vector<TokenCut> cut(const std::string &text)
{
    return CutTokens(
        text, [](const char *z, int *kind, int *param) { return DParserSQLiteGetToken(z, kind, param); });
}

// Short names keep the rows below readable. White space and comments come back as cuts of this
// kind too, so a row has to list them.
constexpr int SP = SQLITE_TK_SPACE;
constexpr int BAD = SQLITE_TK_ILLEGAL;

// One text and the complete sequence of cuts expected from it. Joined together, the cut texts of a
// row give back the row's text, illegal pieces included, so a new row must account for each byte.
struct TokenRow
{
    const char *text;
    // Each cut holds the terminal, its text and the parameter mark. The mark is 1 for a closed
    // bracket whose content starts with a dollar sign: "[$p]" and "[$]" have 1, "[p]" and the
    // unclosed "[$p" have 0.
    std::vector<TokenCut> cuts;
};

TEST(SQLiteTokenizer, CutsTokensAsSpecified)
{
    const std::vector<TokenRow> rows = {
        {"SELECT", {{SQLITE_TK_SELECT, "SELECT", 0}}},
        {"sElEcT", {{SQLITE_TK_SELECT, "sElEcT", 0}}},
        {"select_", {{SQLITE_TK_ID, "select_", 0}}},
        {"S", {{SQLITE_TK_ID, "S", 0}}},
        {"LEFT outer Natural",
         {{SQLITE_TK_JOIN_KW, "LEFT", 0},
          {SP, " ", 0},
          {SQLITE_TK_JOIN_KW, "outer", 0},
          {SP, " ", 0},
          {SQLITE_TK_JOIN_KW, "Natural", 0}}},
        {"glob", {{SQLITE_TK_LIKE_KW, "glob", 0}}},
        {"temporary", {{SQLITE_TK_TEMP, "temporary", 0}}},
        {"AUTOINCREMENT column current_time",
         {{SQLITE_TK_AUTOINCR, "AUTOINCREMENT", 0},
          {SP, " ", 0},
          {SQLITE_TK_COLUMNKW, "column", 0},
          {SP, " ", 0},
          {SQLITE_TK_CTIME_KW, "current_time", 0}}},
        {"DISTINCTROW", {{SQLITE_TK_ID, "DISTINCTROW", 0}}},
        {"'it''s'", {{SQLITE_TK_STRING, "'it''s'", 0}}},
        {"'abc", {{BAD, "'abc", 0}}},
        {"\"a\"\"b\"", {{SQLITE_TK_ID, "\"a\"\"b\"", 0}}},
        {"`x`", {{SQLITE_TK_ID, "`x`", 0}}},
        {"1.5e+3", {{SQLITE_TK_FLOAT, "1.5e+3", 0}}},
        {"1.", {{SQLITE_TK_FLOAT, "1.", 0}}},
        {"1e", {{BAD, "1e", 0}}},
        {"12abc", {{BAD, "12abc", 0}}},
        {"0x1F", {{BAD, "0x1F", 0}}},
        {".5", {{SQLITE_TK_FLOAT, ".5", 0}}},
        {".a", {{SQLITE_TK_DOT, ".", 0}, {SQLITE_TK_ID, "a", 0}}},
        {"42", {{SQLITE_TK_INTEGER, "42", 0}}},
        {"x'0A'", {{SQLITE_TK_BLOB, "x'0A'", 0}}},
        {"x'0A1'", {{BAD, "x'0A1'", 0}}},
        {"x'0G'", {{BAD, "x'0G'", 0}}},
        {"xyz", {{SQLITE_TK_ID, "xyz", 0}}},
        {"?7", {{SQLITE_TK_VARIABLE, "?7", 0}}},
        {":name", {{SQLITE_TK_VARIABLE, ":name", 0}}},
        {"@p", {{SQLITE_TK_VARIABLE, "@p", 0}}},
        {"$a::b(c d)", {{BAD, "$a::b(c", 0}, {SP, " ", 0}, {SQLITE_TK_ID, "d", 0}, {SQLITE_TK_RP, ")", 0}}},
        {"$a(b)", {{SQLITE_TK_VARIABLE, "$a(b)", 0}}},
        {"$", {{BAD, "$", 0}}},
        {"#12", {{SQLITE_TK_REGISTER, "#12", 0}}},
        {"#a", {{SQLITE_TK_VARIABLE, "#a", 0}}},
        {"[$p]", {{SQLITE_TK_ID, "[$p]", 1}}},
        {"[$]", {{SQLITE_TK_ID, "[$]", 1}}},
        {"[p]", {{SQLITE_TK_ID, "[p]", 0}}},
        {"[$p", {{BAD, "[$p", 0}}},
        {"-- note\nx", {{SP, "-- note", 0}, {SP, "\n", 0}, {SQLITE_TK_ID, "x", 0}}},
        {"/* note */x", {{SP, "/* note */", 0}, {SQLITE_TK_ID, "x", 0}}},
        {"/*/", {{SP, "/*/", 0}}},
        {"/*", {{SQLITE_TK_SLASH, "/", 0}, {SQLITE_TK_STAR, "*", 0}}},
        {"a<>b", {{SQLITE_TK_ID, "a", 0}, {SQLITE_TK_NE, "<>", 0}, {SQLITE_TK_ID, "b", 0}}},
        {"a!=b", {{SQLITE_TK_ID, "a", 0}, {SQLITE_TK_NE, "!=", 0}, {SQLITE_TK_ID, "b", 0}}},
        {"a==b", {{SQLITE_TK_ID, "a", 0}, {SQLITE_TK_EQ, "==", 0}, {SQLITE_TK_ID, "b", 0}}},
        {"a||b", {{SQLITE_TK_ID, "a", 0}, {SQLITE_TK_CONCAT, "||", 0}, {SQLITE_TK_ID, "b", 0}}},
        {"<= << >= >> | - ~",
         {{SQLITE_TK_LE, "<=", 0},
          {SP, " ", 0},
          {SQLITE_TK_LSHIFT, "<<", 0},
          {SP, " ", 0},
          {SQLITE_TK_GE, ">=", 0},
          {SP, " ", 0},
          {SQLITE_TK_RSHIFT, ">>", 0},
          {SP, " ", 0},
          {SQLITE_TK_BITOR, "|", 0},
          {SP, " ", 0},
          {SQLITE_TK_MINUS, "-", 0},
          {SP, " ", 0},
          {SQLITE_TK_BITNOT, "~", 0}}},
        {"!x", {{BAD, "!x", 0}}},
        {"^", {{BAD, "^", 0}}},
        {"{", {{BAD, "{", 0}}},
        {"\\", {{BAD, "\\", 0}}},
        {"\x7f", {{BAD, "\x7f", 0}}},
        {"\vx", {{BAD, "\v", 0}, {SQLITE_TK_ID, "x", 0}}},
        {" \v ", {{SP, " \v ", 0}}},
        {"\xc3\xa9t\xc3\xa9", {{SQLITE_TK_ID, "\xc3\xa9t\xc3\xa9", 0}}},
    };
    for (const TokenRow &row : rows) {
        // Whole vectors are compared, so a missing or additional cut fails as well as a wrong one.
        // The text is streamed because it is what identifies the row in the output.
        EXPECT_EQ(cut(row.text), row.cuts) << row.text;
    }
}

TEST(SQLiteTokenizer, EveryKeywordOfTheTableIsFoundInAnyCase)
{
    // A sample in upper, lower and mixed case, which is only required not to read as an
    // identifier. The exact terminals are checked by the whole-table test further down.
    const char *words[] = {"abort", "ACTION", "Add", "without", "WHERE", "vacuum", "CURRENT_TIMESTAMP",
                           "regexp"};
    for (const char *w : words) {
        int code = DParserSQLiteKeywordCode(w, static_cast<int>(strlen(w)));
        EXPECT_NE(code, SQLITE_TK_ID) << w;
    }
    // The length argument decides where the word ends, not the terminating zero: five bytes of
    // "wherex" are WHERE. With all seven bytes of "insertx" counted, the keyword at its front must
    // not match.
    EXPECT_EQ(DParserSQLiteKeywordCode("wherex", 5), SQLITE_TK_WHERE);
    EXPECT_EQ(DParserSQLiteKeywordCode("insertx", 7), SQLITE_TK_ID);
}

TEST(SQLiteTokenizer, LexOnlyModeCollectsParametersWithoutParsing)
{
    // The text could not pass as a statement: "^" is an illegal token by the rows above, and
    // nothing follows FROM. Lexing alone must still report no error and find both parameters.
    const char *text = "SELECT [$a] ^ 1, [$bb] FROM";
    DParser *p = dparser_create_lex(4, text, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dparser_number_of_error(p), 0);
    // Offsets count from zero and lengths include the brackets. "SELECT " takes bytes 0 to 6, so
    // "[$a]" starts at 7 with length 4, and "[$bb]" starts at 17 with length 5. Editing the text
    // moves these figures.
    ExpectKorvaneParams(p, {{7, 4}, {17, 5}});
    // No statement type and no select model may exist, since the grammar never ran on this handle.
    EXPECT_EQ(dparser_last_stmt_type(p), 0);
    EXPECT_EQ(dparser_select(p), nullptr);
    dparser_free(p);
}

} // namespace

// The keywords that yield the terminal of their own name, and those that yield another.
// clang-format off
#define KW(word) KeywordRow{#word, SQLITE_TK_##word}
// The first argument becomes the string to look up and the second is pasted onto the token prefix:
// KW_AS(LEFT, JOIN_KW) gives {"LEFT", SQLITE_TK_JOIN_KW}. Arguments used with # and ## are not
// macro-expanded first, so a word that some header defines as a macro still arrives as written.
#define KW_AS(word, terminal) KeywordRow{#word, SQLITE_TK_##terminal}
// clang-format on

TEST(SQLiteTokenizer, TheWholeKeywordTableYieldsItsTerminals)
{
    // clang-format off
    const std::vector<KeywordRow> rows = {
        KW(ABORT), KW(ACTION), KW(ADD), KW(AFTER), KW(ALL), KW(ALTER), KW(ANALYZE), KW(AND), KW(AS), KW(ASC),
        KW(ATTACH), KW_AS(AUTOINCREMENT, AUTOINCR), KW(BEFORE), KW(BEGIN), KW(BETWEEN), KW(BY), KW(CASCADE),
        KW(CASE), KW(CAST), KW(CHECK), KW(COLLATE), KW_AS(COLUMN, COLUMNKW), KW(COMMIT), KW(CONFLICT),
        KW(CONSTRAINT), KW(CREATE), KW_AS(CROSS, JOIN_KW), KW_AS(CURRENT_DATE, CTIME_KW),
        KW_AS(CURRENT_TIME, CTIME_KW), KW_AS(CURRENT_TIMESTAMP, CTIME_KW), KW(DATABASE), KW(DEFAULT),
        KW(DEFERRABLE), KW(DEFERRED), KW(DELETE), KW(DESC), KW(DETACH), KW(DISTINCT), KW(DROP), KW(EACH),
        KW(ELSE), KW(END), KW(ESCAPE), KW(EXCEPT), KW(EXCLUSIVE), KW(EXISTS), KW(EXPLAIN), KW(FAIL), KW(FOR),
        KW(FOREIGN), KW(FROM), KW_AS(FULL, JOIN_KW), KW_AS(GLOB, LIKE_KW), KW(GROUP), KW(HAVING), KW(IF),
        KW(IGNORE), KW(IMMEDIATE), KW(IN), KW(INDEX), KW(INDEXED), KW(INITIALLY), KW_AS(INNER, JOIN_KW),
        KW(INSERT), KW(INSTEAD), KW(INTERSECT), KW(INTO), KW(IS), KW(ISNULL), KW(JOIN), KW(KEY),
        KW_AS(LEFT, JOIN_KW), KW_AS(LIKE, LIKE_KW), KW(LIMIT), KW(MATCH), KW_AS(NATURAL, JOIN_KW), KW(NO),
        KW(NOT), KW(NOTNULL), KW(NULL), KW(OF), KW(OFFSET), KW(ON), KW(OR), KW(ORDER), KW_AS(OUTER, JOIN_KW),
        KW(PLAN), KW(PRAGMA), KW(PRIMARY), KW(QUERY), KW(RAISE), KW(REFERENCES), KW_AS(REGEXP, LIKE_KW),
        KW(REINDEX), KW(RELEASE), KW(RENAME), KW(REPLACE), KW(RESTRICT), KW_AS(RIGHT, JOIN_KW), KW(ROLLBACK),
        KW(ROW), KW(SAVEPOINT), KW(SELECT), KW(SET), KW(TABLE), KW(TEMP), KW_AS(TEMPORARY, TEMP), KW(THEN),
        KW(TO), KW(TRANSACTION), KW(TRIGGER), KW(UNION), KW(UNIQUE), KW(UPDATE), KW(USING), KW(VACUUM),
        KW(VALUES), KW(VIEW), KW(VIRTUAL), KW(WHEN), KW(WHERE), KW(WITHOUT)};
    // clang-format on
    ExpectKeywordTable(
        rows, [](const char *word, int length) { return DParserSQLiteKeywordCode(word, length); },
        SQLITE_TK_ID);
}

#undef KW
#undef KW_AS
