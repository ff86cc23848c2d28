/*
 * Checks the helpers the dialects' parsers share, from dequoting and comparing names to token
 * text, error messages and character tables. The tests build their tokens and parser structs by
 * hand: tok points a token at a literal, and a zeroed DParser gets just the dialect fields that
 * matter, so no text is parsed here. Strings that a helper hands over go through take, which frees
 * them once they are copied.
 */
#include "DParser/src/common/dparser_lexer.h"
#include "DParser/src/common/dparser_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The token borrows the literal's bytes without copying them and leaves the terminator out of its
// length. Tests can therefore compare pointers, such as bracket.z + 1.
DParserToken tok(const char *s)
{
    return DParserToken{s, static_cast<uint32_t>(std::strlen(s))};
}

// Takes ownership of s and frees it. A null becomes "<null>", since building a std::string from a
// null pointer is undefined, so a missing name shows up as a plain mismatch.
std::string take(char *s)
{
    std::string r = s ? s : "<null>";
    std::free(s);
    return r;
}

TEST(DParserUtil, DequoteRemovesQuotesAndFoldsDoubledClosers)
{
    struct Row
    {
        const char *in;
        // Length after dequoting, or -1 for text with no opening quote. In [a]]b] the doubled
        // closer folds to one, giving a]b and 3, while 'ab'cd ends at the single closer and gives
        // 2.
        int length;
        const char *out;
    } rows[] = {
        {"\"ab\"\"c\"", 4, "ab\"c"}, {"[a]]b]", 3, "a]b"},  {"'ab'cd", 2, "ab"}, {"`x`", 1, "x"},
        {"plain", -1, "plain"},      {"\"open", 4, "open"}, {"[", 0, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.in);
        // Dequoting writes into its argument, so each row needs a writable copy. c_str() is then
        // read up to the new terminator, although the std::string keeps its old size.
        std::string buffer = row.in;
        EXPECT_EQ(DParserDequote(buffer.data()), row.length);
        EXPECT_STREQ(buffer.c_str(), row.out);
    }
    EXPECT_EQ(DParserDequote(nullptr), -1);
}

TEST(DParserUtil, Comparisons)
{
    EXPECT_EQ(DParserStrICmp("Abc", "aBC"), 0);
    EXPECT_LT(DParserStrICmp("abc", "abd"), 0);
    EXPECT_EQ(DParserStrNICmp("abcX", "ABCy", 3), 0);
    EXPECT_NE(DParserStrNICmp("abcX", "ABCy", 4), 0);
    EXPECT_LT(DParserStrCmp("T", "t"), 0);
    EXPECT_EQ(DParserStrNCmp("abc", "abd", 2), 0);
}

TEST(DParserUtil, NameComparisonFollowsTheDialect)
{
    struct Row
    {
        int dialect;
        // Dialect 1 is the one tried with both settings, and its answer turns with them.
        int lowerCaseNames;
        bool equal;
    } rows[] = {{1, 0, false}, {1, 1, true}, {6, 0, true}, {2, 0, false},
                {3, 0, false}, {4, 0, true}, {5, 0, true}};
    for (const Row &row : rows) {
        DParser p{};
        p.dialect = row.dialect;
        p.mysqlLowerCaseTableNames = row.lowerCaseNames;
        SCOPED_TRACE(row.dialect);
        EXPECT_EQ(DParserNameCmp(&p, "T", "t") == 0, row.equal);
        // A limit of 1 compares T with t alone, so the differing x and y play no part.
        EXPECT_EQ(DParserNameNCmp(&p, "Tx", "ty", 1) == 0, row.equal);
    }
}

TEST(DParserUtil, NamesFromTokensFoldByDialect)
{
    // Unquoted names fold to lower case in dialect 2 and to upper case in dialect 3; quoted ones
    // keep their case. The last row shows that the two bytes of a non-ASCII letter pass through
    // unfolded.
    struct Row
    {
        int dialect;
        const char *text;
        const char *name;
    } rows[] = {{2, "MyTab", "mytab"},
                {3, "MyTab", "MYTAB"},
                {1, "MyTab", "MyTab"},
                {4, "MyTab", "MyTab"},
                {2, "\"MyTab\"", "MyTab"},
                {3, "\"MyTab\"", "MyTab"},
                {3, "n\xc3\xa4me", "N\xc3\xa4ME"}};
    for (const Row &row : rows) {
        DParser p{};
        p.dialect = row.dialect;
        DParserToken t = tok(row.text);
        EXPECT_EQ(take(DParserGetNameFromToken(&p, &t)), row.name) << row.dialect << " " << row.text;
    }
    // The length decides here, not the pointer: z is set, yet the answer is null, even without a
    // parser.
    DParserToken empty{"x", 0};
    EXPECT_EQ(DParserGetNameFromToken(nullptr, &empty), nullptr);
    EXPECT_EQ(DParserGetStringFromToken(nullptr), nullptr);
}

TEST(DParserUtil, QuotesAndStarts)
{
    DParserToken back = tok("`a`"), plain = tok("a"), bracket = tok("[a]");
    EXPECT_EQ(take(DParserGetTokenQuote(&back)), "`");
    EXPECT_EQ(DParserGetTokenQuote(&plain), nullptr);
    EXPECT_EQ(DParserGetNameTokenStart(&bracket), bracket.z + 1);
    EXPECT_EQ(DParserGetNameTokenStart(&plain), plain.z);
    EXPECT_EQ(DParserGetStringTokenStart(&plain), plain.z);
    EXPECT_EQ(DParserGetStringTokenStart(nullptr), nullptr);
}

TEST(DParserUtil, CombinedTokensAndToken3)
{
    DParserToken left = tok("LEFT"), empty{"", 0}, outer = tok("OUTER"), join = tok("JOIN"),
                 notTok = tok("NOT");
    EXPECT_EQ(take(DParserGetCombinedTokens(&left, &empty, &outer, &join)), "LEFT OUTER JOIN");
    EXPECT_EQ(take(DParserGetCombinedTokensNoSpaces(&left, nullptr, &outer, &join)), "LEFTOUTERJOIN");
    // With nothing to join the result is null, not an empty string.
    EXPECT_EQ(DParserGetCombinedTokens(nullptr, &empty, nullptr, nullptr), nullptr);

    // Empty slots stay in place, so the first token is found in slot 1 and the last in slot 3.
    DParserToken3 t3 = DParserPrepareToken3(nullptr, &notTok, nullptr, &join);
    EXPECT_EQ(t3.t[0].z, nullptr);
    EXPECT_EQ(DParserGetFirstToken3(&t3).z, notTok.z);
    EXPECT_EQ(DParserGetLastToken3(&t3).z, join.z);
    DParserToken3 onlyFirst = DParserPrepareToken3(&left, nullptr, nullptr, nullptr);
    EXPECT_EQ(DParserGetLastToken3(&onlyFirst).z, left.z);
    EXPECT_EQ(DParserGetFirstToken3(nullptr).n, 0u);
}

TEST(DParserUtil, ErrorMessagesAreCutAndCounted)
{
    DParser p{};
    std::string longText(600, 'x');
    DParserErrorMsg(&p, "%s", longText.c_str());
    EXPECT_EQ(p.errorCount, 1);
    // 600 characters are cut to 510.
    EXPECT_EQ(std::strlen(p.errorMsg), 510u);
    DParserErrorMsg(&p, "near \"%s\": syntax error", "2");
    EXPECT_EQ(p.errorCount, 2);
    EXPECT_STREQ(p.errorMsg, "near \"2\": syntax error");
    DParserErrorClear(&p);
    EXPECT_EQ(p.errorCount, 0);
    EXPECT_EQ(p.errorMsg, nullptr);
}

TEST(DParserUtil, CharacterTables)
{
    EXPECT_EQ(DParserUpperToLower[static_cast<unsigned char>('A')], 'a');
    EXPECT_EQ(DParserUpperToLower[static_cast<unsigned char>('a')], 'a');
    EXPECT_EQ(DParserUpperToLower[0xC4], 0xC4);
    for (int c = 0; c < 256; c++) {
        SCOPED_TRACE(c);
        EXPECT_EQ(DParserIsSpace(c) != 0, c == ' ' || (c >= 9 && c <= 13));
        EXPECT_EQ(DParserIsDigit(c) != 0, c >= '0' && c <= '9');
        EXPECT_EQ(DParserIsAlpha(c) != 0, (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        EXPECT_EQ(DParserIsLower(c) != 0, c >= 'a' && c <= 'z');
        EXPECT_EQ(DParserIsXDigit(c) != 0,
                  (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        // The mask covers bits 4, 6 and 7, which no entry of the table may set.
        EXPECT_EQ(DParserCtypeMap[c] & 0xD0, 0);
        // Bytes from 0x80 up count as identifier characters, which keeps multi-byte UTF-8 letters
        // inside a name.
        const bool dollarId = c >= 0x80 || c == '$' || c == '_' || (c >= '0' && c <= '9') ||
                              (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        EXPECT_EQ(DParserDollarIdChars[c] != 0, dollarId);
        EXPECT_EQ(DParserIsDollarIdChar(static_cast<unsigned char>(c)) != 0, dollarId);
    }
    EXPECT_EQ(DParserStrlen30(nullptr), 0);
    EXPECT_EQ(DParserStrlen30("abc"), 3);
}

} // namespace
