#include "DParser/src/mysql/dparser_mysql_int.h"
#include "dparser_mysql_parse.h"

#include "DParser/support/KeywordTable.h"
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

// The keywords that yield the terminal of their own name, and those that yield another.
// clang-format off
#define KW(word) KeywordRow{#word, MYSQL_TK_##word}
#define KW_AS(word, terminal) KeywordRow{#word, MYSQL_TK_##terminal}
// clang-format on

TEST(MySQLTokenizer, TheWholeKeywordTableYieldsItsTerminals)
{
    // clang-format off
    const std::vector<KeywordRow> rows = {
        KW(ALL), KW(AND), KW(AS), KW(ASC), KW(AT), KW(BEGIN), KW(BETWEEN), KW(BY), KW(CASCADE), KW(CASE),
        KW(CAST), KW(CHARACTER), KW(CHARSET), KW(COLLATE), KW(COMMENT), KW(COMPLETION), KW(CONSTRAINT),
        KW(CONTAINS), KW(CREATE), KW(CURRENT_USER), KW(DATA), KW(DATABASE), KW(DATABASES), KW(DEFAULT),
        KW(DEFINER), KW(DESC), KW(DETERMINISTIC), KW(DISABLE), KW(DISTINCT), KW(DISTINCTROW), KW(DIV), KW(DO),
        KW(DUAL), KW(DUMPFILE), KW(EACH), KW(ELSE), KW(ELSEIF), KW(ENABLE), KW(ENCLOSED), KW(END), KW(ENDS),
        KW(ENUM), KW(ESCAPE), KW(ESCAPED), KW(EVENT), KW(EVERY), KW(EXCEPT), KW(EXISTS), KW(EXIT), KW(FALSE),
        KW(FIELDS), KW(FOR), KW(FORCE), KW(FROM), KW(FUNCTION), KW(GROUP), KW(HAVING), KW(HIGH_PRIORITY),
        KW(IF), KW(IGNORE), KW(IN), KW(INDEX), KW(INDEXED), KW(INOUT), KW(INTERSECT), KW(INTERVAL), KW(INTO),
        KW(INVOKER), KW(IS), KW(ISNULL), KW(ITERATE), KW(JOIN), KW(KEY), KW(KEYS), KW(LANGUAGE), KW(LIMIT),
        KW(LINES), KW(LOCK), KW(LOOP), KW(MATCH), KW(MODE), KW(MODIFIES), KW(NOT), KW(NOTNULL), KW(NULL),
        KW(OFFSET), KW(ON), KW(OPTIONALLY), KW(OR), KW(ORDER), KW(OUT), KW(OUTFILE), KW(PRESERVE),
        KW(PROCEDURE), KW(RAISE), KW(READS), KW(REPEAT), KW(RETURNS), KW(ROLLUP), KW(SCHEDULE), KW(SECURITY),
        KW(SELECT), KW(SET), KW(SHARE), KW(SLAVE), KW(SQL), KW(SQL_BIG_RESULT), KW(SQL_BUFFER_RESULT),
        KW(SQL_CACHE), KW(SQL_CALC_FOUND_ROWS), KW(SQL_NO_CACHE), KW(SQL_SMALL_RESULT), KW(STARTING),
        KW(STARTS), KW(STRAIGHT_JOIN), KW(TABLE), KW(TERMINATED), KW(THEN), KW(TO), KW(TRUE), KW(UNDO),
        KW(UNION), KW(UNIQUE), KW(UPDATE), KW(USE), KW(USING), KW(VALUES), KW(WHEN), KW(WHERE), KW(WHILE),
        KW(WITH), KW(XOR), KW_AS(DAY, DATETIME_UNIT), KW_AS(HOUR, DATETIME_UNIT),
        KW_AS(MICROSECOND, DATETIME_UNIT), KW_AS(MINUTE, DATETIME_UNIT), KW_AS(MONTH, DATETIME_UNIT),
        KW_AS(QUARTER, DATETIME_UNIT), KW_AS(SECOND, DATETIME_UNIT), KW_AS(WEEK, DATETIME_UNIT),
        KW_AS(YEAR, DATETIME_UNIT), KW_AS(DAY_HOUR, DATETIME_UNIT_KW),
        KW_AS(DAY_MICROSECOND, DATETIME_UNIT_KW), KW_AS(DAY_MINUTE, DATETIME_UNIT_KW),
        KW_AS(DAY_SECOND, DATETIME_UNIT_KW), KW_AS(HOUR_MICROSECOND, DATETIME_UNIT_KW),
        KW_AS(HOUR_MINUTE, DATETIME_UNIT_KW), KW_AS(HOUR_SECOND, DATETIME_UNIT_KW),
        KW_AS(MINUTE_MICROSECOND, DATETIME_UNIT_KW), KW_AS(MINUTE_SECOND, DATETIME_UNIT_KW),
        KW_AS(SECOND_MICROSECOND, DATETIME_UNIT_KW), KW_AS(YEAR_MONTH, DATETIME_UNIT_KW),
        KW_AS(CROSS, JOIN_KW), KW_AS(INNER, JOIN_KW), KW_AS(LEFT, JOIN_KW), KW_AS(NATURAL, JOIN_KW),
        KW_AS(OUTER, JOIN_KW), KW_AS(RIGHT, JOIN_KW), KW_AS(LIKE, LIKE_KW), KW_AS(RLIKE, LIKE_KW),
        KW_AS(CURRENT_DATE, CTIME_KW), KW_AS(CURRENT_TIME, CTIME_KW), KW_AS(CURRENT_TIMESTAMP, CTIME_KW),
        KW_AS(NATIONAL, TYPE_KW), KW_AS(UNSIGNED, TYPE_KW), KW_AS(VARYING, TYPE_KW), KW_AS(ZEROFILL, TYPE_KW),
        KW_AS(NO, NO_)};
    // clang-format on
    ExpectKeywordTable(
        rows, [](const char *word, int length) { return DParserMySQLKeywordCode(word, length); },
        MYSQL_TK_ID);
}

#undef KW
#undef KW_AS
