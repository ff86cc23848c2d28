/*
 * Feeds SQL text to the Oracle tokenizer and checks where each token ends and what kind it gets. A
 * helper calls the tokenizer repeatedly, moving forward by the length it returns, and the
 * text-based tests compare the resulting list with a table or turn it into byte ranges of strings.
 * The keyword tests skip that loop and ask the keyword lookup directly with a word and its length.
 * No parser is created, so the grammar plays no part in the results.
 */
#include "DParser/src/oracle/dparser_oracle.h"
#include "dparser_oracle_parse.h"

#include "DParser/support/KeywordTable.h"
#include "tests/support/OracleAltQuoteCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One token as the tests see it. The text is a copy of the exact bytes covered, so the list can
// outlive the input.
struct Cut
{
    int kind;
    std::string text;
    bool param;
    bool operator==(const Cut &o) const { return kind == o.kind && text == o.text && param == o.param; }
};

// GoogleTest finds this through argument-dependent lookup, which is why it sits in the same
// namespace as the type; without it a mismatch would print raw bytes.
std::ostream &operator<<(std::ostream &os, const Cut &c)
{
    return os << "{" << c.kind << " '" << c.text << "'" << (c.param ? " param" : "") << "}";
}

// Splits text until the terminating zero or until the tokenizer makes no progress. Blanks,
// comments and illegal pieces are returned too, so the token texts laid end to end give back the
// part that was read.
std::vector<Cut> cut(const std::string &text)
{
    std::vector<Cut> out;
    const unsigned char *z = reinterpret_cast<const unsigned char *>(text.c_str());
    size_t i = 0;
    while (z[i]) {
        // Starting at -1 makes a call that never sets the kind visible in the comparison.
        int kind = -1, param = 0;
        int n = DParserOracleGetToken(z + i, &kind, &param);
        // A length below one would leave the offset unchanged and loop forever; stopping gives a
        // short list, which the caller's comparison then reports.
        if (n < 1)
            break;
        out.push_back({kind, text.substr(i, static_cast<size_t>(n)), param != 0});
        i += static_cast<size_t>(n);
    }
    return out;
}

// A doubled quote stays inside a plain string, so 'it''s' is one token, but N'it''s' is cut into
// N'it' and 's'. In q'[a]b]' the first ] is not followed by a quote, so the string runs on to the
// second one. A blank cannot be the delimiter, which makes q' x' start with an illegal q'.
TEST(OracleTokenizer, CutsTokensByTheirFirstBytes)
{
    const int S = TK_SPACE, X = TK_ILLEGAL;
    struct Row
    {
        // The literal in the last row is split after \xa4 because a hex escape takes in as many
        // hex digits as follow, and b and c are hex digits.
        const char *text;
        std::vector<Cut> tokens;
    } rows[] = {
        {"select SELECT Select",
         {{TK_SELECT, "select", false},
          {S, " ", false},
          {TK_SELECT, "SELECT", false},
          {S, " ", false},
          {TK_SELECT, "Select", false}}},
        {"a left RIGHT inner outer cross natural end",
         {{TK_ID, "a", false},
          {S, " ", false},
          {TK_JOIN_KW, "left", false},
          {S, " ", false},
          {TK_JOIN_KW, "RIGHT", false},
          {S, " ", false},
          {TK_JOIN_KW, "inner", false},
          {S, " ", false},
          {TK_JOIN_KW, "outer", false},
          {S, " ", false},
          {TK_JOIN_KW, "cross", false},
          {S, " ", false},
          {TK_JOIN_KW, "natural", false},
          {S, " ", false},
          {TK_END, "end", false}}},
        {"minus full nulls like",
         {{TK_ID, "minus", false},
          {S, " ", false},
          {TK_ID, "full", false},
          {S, " ", false},
          {TK_NULLS, "nulls", false},
          {S, " ", false},
          {TK_LIKE_KW, "like", false}}},
        {"a$b1 a#b\nc",
         {{TK_ID, "a$b1", false},
          {S, " ", false},
          {TK_ID, "a", false},
          {S, "#b", false},
          {S, "\n", false},
          {TK_ID, "c", false}}},
        {"q'[a]b]'", {{TK_STRING, "q'[a]b]'", false}}},
        {"q'<x>' Q'{x}' nq'(x)' q'!x!' q'!'",
         {{TK_STRING, "q'<x>'", false},
          {S, " ", false},
          {TK_STRING, "Q'{x}'", false},
          {S, " ", false},
          {TK_STRING, "nq'(x)'", false},
          {S, " ", false},
          {TK_STRING, "q'!x!'", false},
          {S, " ", false},
          {TK_STRING, "q'!'", false}}},
        {"q' x'", {{X, "q'", false}, {S, " ", false}, {TK_ID, "x", false}, {X, "'", false}}},
        {"N'abc' N'it''s'",
         {{TK_STRING, "N'abc'", false},
          {S, " ", false},
          {TK_STRING, "N'it'", false},
          {TK_STRING, "'s'", false}}},
        {"N' abc'", {{X, "N'", false}, {S, " ", false}, {TK_ID, "abc", false}, {X, "'", false}}},
        {"N'abc", {{TK_STRING, "N'abc", false}}},
        {"'it''s' \"a\"\"b\" 'abc",
         {{TK_STRING, "'it''s'", false},
          {S, " ", false},
          {TK_ID, "\"a\"\"b\"", false},
          {S, " ", false},
          {X, "'abc", false}}},
        {"emp@dblink :x :1 ? ?12",
         {{TK_ID, "emp", false},
          {TK_VARIABLE, "@dblink", false},
          {S, " ", false},
          {TK_VARIABLE, ":x", false},
          {S, " ", false},
          {TK_VARIABLE, ":1", false},
          {S, " ", false},
          {TK_VARIABLE, "?", false},
          {S, " ", false},
          {TK_VARIABLE, "?12", false}}},
        {":=", {{X, ":", false}, {TK_EQ, "=", false}}},
        {":a(1) :a(1 x",
         {{TK_VARIABLE, ":a(1)", false},
          {S, " ", false},
          {X, ":a(1", false},
          {S, " ", false},
          {TK_ID, "x", false}}},
        {"$ @ $x :a::b",
         {{X, "$", false},
          {S, " ", false},
          {X, "@", false},
          {S, " ", false},
          {TK_VARIABLE, "$x", false},
          {S, " ", false},
          {TK_VARIABLE, ":a::b", false}}},
        {".5 1.5 1e10 1.5E-3 2d 2.5f 10F 1.",
         {{TK_FLOAT_VALUE, ".5", false},
          {S, " ", false},
          {TK_FLOAT_VALUE, "1.5", false},
          {S, " ", false},
          {TK_FLOAT_VALUE, "1e10", false},
          {S, " ", false},
          {TK_FLOAT_VALUE, "1.5E-3", false},
          {S, " ", false},
          {TK_INTEGER_VALUE, "2d", false},
          {S, " ", false},
          {TK_FLOAT_VALUE, "2.5f", false},
          {S, " ", false},
          {TK_INTEGER_VALUE, "10F", false},
          {S, " ", false},
          {TK_FLOAT_VALUE, "1.", false}}},
        {"1.5e3d 12ab 1e .",
         {{TK_FLOAT_VALUE, "1.5e3d", false},
          {S, " ", false},
          {X, "12ab", false},
          {S, " ", false},
          {X, "1e", false},
          {S, " ", false},
          {TK_DOT, ".", false}}},
        {"-- c\nx # d",
         {{S, "-- c", false}, {S, "\n", false}, {TK_ID, "x", false}, {S, " ", false}, {S, "# d", false}}},
        {"a/**/b /* open",
         {{TK_ID, "a", false},
          {S, "/**/", false},
          {TK_ID, "b", false},
          {S, " ", false},
          {S, "/* open", false}}},
        {"/*", {{TK_SLASH, "/", false}, {TK_STAR, "*", false}}},
        {"[x] [$p] [$p",
         {{TK_ID, "[x]", false}, {S, " ", false}, {TK_ID, "[$p]", true}, {S, " ", false}, {X, "[$p", false}}},
        {"!", {{X, "!", false}}},
        {"!x != <> <= >= << >> == || |",
         {{X, "!x", false},
          {S, " ", false},
          {TK_NE, "!=", false},
          {S, " ", false},
          {TK_NE, "<>", false},
          {S, " ", false},
          {TK_LE, "<=", false},
          {S, " ", false},
          {TK_GE, ">=", false},
          {S, " ", false},
          {TK_LSHIFT, "<<", false},
          {S, " ", false},
          {TK_RSHIFT, ">>", false},
          {S, " ", false},
          {TK_EQ, "==", false},
          {S, " ", false},
          {TK_CONCAT, "||", false},
          {S, " ", false},
          {TK_BITOR, "|", false}}},
        {"\vx \v^\\]{}",
         {{X, "\v", false},
          {TK_ID, "x", false},
          {S, " \v", false},
          {X, "^", false},
          {X, "\\", false},
          {X, "]", false},
          {X, "{", false},
          {X, "}", false}}},
        {"n q nx",
         {{TK_ID, "n", false}, {S, " ", false}, {TK_ID, "q", false}, {S, " ", false}, {TK_ID, "nx", false}}},
        {"\xc3\xa4"
         "bc",
         {{TK_ID,
           "\xc3\xa4"
           "bc",
           false}}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(cut(row.text), row.tokens) << row.text;
}

TEST(OracleTokenizer, EveryKeywordInAnyCaseAndNoOneLetterWord)
{
    const char *words[] = {"ALL",          "AND",  "AS",     "BETWEEN", "DISTINCTROW", "SYSTIMESTAMP",
                           "SUBPARTITION", "YEAR", "ELSEIF", "NOTNULL", "INTERSECT",   "WITH"};
    for (const char *w : words) {
        std::string lower;
        // Setting bit 0x20 lowers an ASCII letter, as in A (0x41) to a (0x61). It works for the
        // list above, which has letters only; an underscore would turn into 0x7f.
        for (const char *c = w; *c; c++)
            lower += static_cast<char>(*c | 0x20);
        int code = DParserOracleKeywordCode(w, static_cast<int>(std::strlen(w)));
        // TK_ID is the answer for a word that is no keyword. Ruling it out here keeps the next
        // check from passing when both lookups miss the word.
        EXPECT_NE(code, TK_ID) << w;
        EXPECT_EQ(OracleKeywordCode(lower.c_str(), static_cast<int>(lower.size())), code) << w;
    }
    // Only the first letter is offered, so the length argument and not the terminating zero must
    // bound the word. The next line adds a letter to a keyword, which must not match either.
    EXPECT_EQ(OracleKeywordCode("AS", 1), TK_ID);
    EXPECT_EQ(OracleKeywordCode("ASX", 3), TK_ID);
    EXPECT_EQ(OracleKeywordCode("LIKE", 4), TK_LIKE_KW);
    EXPECT_EQ(OracleKeywordCode("ROWNUM", 6), TK_ID);
}

} // namespace

namespace {

// Turns the token list back into byte ranges, each with a flag telling whether the string was
// closed, and compares them with the shared cases.
TEST(OracleTokenizer, AlternativeQuoteStringsEndWhereEveryOracleScannerEndsThem)
{
    for (const altquote::Case &c : altquote::cases()) {
        const std::vector<Cut> tokens = cut(c.text);
        if (c.noDelimiter) {
            // No delimiter after the quote: an unrecognised token here, where the other scanners read a word
            // and a plain string.
            ASSERT_FALSE(tokens.empty()) << c.name;
            // Only the first token is compared, and the range check below is skipped. The
            // emptiness check above has to be fatal, as front() on an empty vector is undefined.
            EXPECT_EQ(tokens.front(), (Cut{TK_ILLEGAL, "q'", false})) << c.name;
            continue;
        }
        std::vector<altquote::Span> strings;
        // Start of the current token in bytes. It is right only because the token list has no
        // gaps: after a 5-byte token and one blank it stands at 6.
        size_t at = 0;
        for (const Cut &t : tokens) {
            // An open string shows up as an illegal token whose first quote is at index 0, 1 or 2,
            // which leaves room for a prefix such as q or nq. Without a quote, find returns npos,
            // a huge value, so other illegal tokens are passed over.
            if (t.kind == TK_STRING)
                strings.push_back({at, at + t.text.size(), true});
            else if (t.kind == TK_ILLEGAL && t.text.find('\'') < 3)
                strings.push_back({at, c.text.size(), false}); // an open string: the rest is refused
            // Every token moves the offset, not just strings, or later ranges would start too
            // early.
            at += t.text.size();
        }
        EXPECT_EQ(strings, c.strings) << c.name;
    }
}

} // namespace

// The keywords that yield the terminal of their own name, and those that yield another.
// clang-format off
#define KW(word) KeywordRow{#word, TK_##word}
// The # and ## operators take the argument as spelled, before macro expansion, so a word that is
// also a macro elsewhere still gives its own text. KW_AS(LEFT, JOIN_KW) becomes KeywordRow{"LEFT",
// TK_JOIN_KW}.
#define KW_AS(word, terminal) KeywordRow{#word, TK_##terminal}
// clang-format on

TEST(OracleTokenizer, TheWholeKeywordTableYieldsItsTerminals)
{
    // clang-format off
    const std::vector<KeywordRow> rows = {
        KW(ALL), KW(AND), KW(AS), KW(ASC), KW(BETWEEN), KW(BODY), KW(BY), KW(CASCADE), KW(CASE), KW(CAST),
        KW(COLLATE), KW(CONSTRAINT), KW(CREATE), KW(DATABASE), KW(DATABASES), KW(DATE), KW(DAY), KW(DEFAULT),
        KW(DESC), KW(DISTINCT), KW(DISTINCTROW), KW(DIV), KW(DUAL), KW(EACH), KW(ELSE), KW(ELSEIF), KW(END),
        KW(ESCAPE), KW(EXCEPT), KW(EXISTS), KW(EXIT), KW(FALSE), KW(FOR), KW(FROM), KW(FUNCTION), KW(GROUP),
        KW(HAVING), KW(HOUR), KW(IF), KW(IN), KW(INDEXED), KW(INTERSECT), KW(INTERVAL), KW(IS), KW(ISNULL),
        KW(ITERATE), KW(JOIN), KW(KEY), KW(KEYS), KW(LIMIT), KW(LOCKED), KW(LOOP), KW(MATCH), KW(MINUTE),
        KW(MONTH), KW(NOT), KW(NOTNULL), KW(NOWAIT), KW(NULL), KW(OF), KW(OFFSET), KW(ON), KW(OR), KW(ORDER),
        KW(OUT), KW(PACKAGE), KW(PARTITION), KW(PROCEDURE), KW(RAISE), KW(REPEAT), KW(REPLACE), KW(RLIKE),
        KW(SECOND), KW(SELECT), KW(SKIP), KW(SUBPARTITION), KW(SYSDATE), KW(SYSTIMESTAMP), KW(TABLE),
        KW(THEN), KW(TIMESTAMP), KW(TO), KW(TRUE), KW(TYPE), KW(UNDO), KW(UNION), KW(UNIQUE), KW(UPDATE),
        KW(USING), KW(VALUES), KW(WAIT), KW(WHEN), KW(WHERE), KW(WHILE), KW(WITH), KW(XOR), KW(YEAR),
        KW_AS(CROSS, JOIN_KW), KW_AS(INNER, JOIN_KW), KW_AS(LEFT, JOIN_KW), KW_AS(NATURAL, JOIN_KW),
        KW_AS(OUTER, JOIN_KW), KW_AS(RIGHT, JOIN_KW), KW_AS(LIKE, LIKE_KW)};
    // clang-format on
    ExpectKeywordTable(
        rows, [](const char *word, int length) { return DParserOracleKeywordCode(word, length); }, TK_ID);
}

#undef KW
#undef KW_AS
