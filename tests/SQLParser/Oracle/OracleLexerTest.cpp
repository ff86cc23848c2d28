// The Oracle lexer: the token vocabulary by number, the lexing rows (keywords, words, numbers, quotes,
// bind variables, labels, operators, dropped input), the same rows under a Turkish thread locale, and
// the reserved-word test against the engine's Oracle list.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"
#include "tests/SQLParser/support/LexerRows.h"
#include "tests/support/OracleAltQuoteCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using korvane::test::oracle::lexDump;
using korvane::test::oracle::typeName;

namespace {

std::unique_ptr<KParser> oracleEngine(int version)
{
    return korvane::test::grammar::engineOf(ConnTypeOracle, version);
}

// Every row lexed by the one engine given, whatever version its name asks for.
void checkLexerRows(KParser *engine, const std::string &context)
{
    korvane::test::grammar::expectLexerRows(
        "oracle", context, 20,
        [engine](const std::string &text, std::optional<int>, unsigned *) { return lexDump(text, engine); });
}

} // namespace

TEST(OracleVocabulary, NamesStandAtTheirNumbersAndTheGeneratedTokensFileAgrees)
{
    const std::map<int, std::string> fixed = {
        {4, "KEY_SELECT"}, {48, "KEY_ROW"}, {49, "SCOPE"},     {73, "NOT_AVAILABLE_KEY"},
        {74, "SEMICOLON"}, {94, "IDENT"},   {158, "RESERVED"}, {178, "KEY_OUT"},
        {190, "F"},        {219, "Q"},      {220, "DIRECTIVE"}};
    korvane::test::grammar::expectNamesAt(typeName, fixed);

    korvane::test::grammar::expectTokensFileAgrees(typeName, "SQLParser/Oracle/Oracle.tokens", 217,
                                                   "every type from 4 to 220");
}

TEST(OracleLexer, RowsWithoutAnEngineMakeEveryWordAnIdentifier)
{
    checkLexerRows(nullptr, "no engine");
}

// Reserved words: a listed word that is no keyword is RESERVED, a longer word is not, a keyword stays one.
TEST(OracleLexer, TheEnginesReservedWordsComeOutReserved)
{
    auto engine = oracleEngine(110200);
    struct Row
    {
        const char *text;
        const char *tokens;
    } rows[] = {
        {"number", "RESERVED:number"},  {"Number_1", "IDENT:Number_1"},
        {"numberé", "IDENT:numberé"},   {"select DATE", "KEY_SELECT:select RESERVED:DATE"},
        {"\"DATE\"", "IDENT:\"DATE\""}, {":date", "IDENT::date"},
        {"sal", "IDENT:sal"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(lexDump(row.text, engine.get()), row.tokens) << row.text;
}

TEST(OracleLexer, AlternativeQuoteStringsEndWhereEveryOracleScannerEndsThem)
{
    for (const altquote::Case &c : altquote::cases()) {
        std::vector<altquote::Span> strings;
        size_t lastStart = std::string::npos;
        for (const korvane::test::oracle::LexedToken &t : korvane::test::oracle::lexTokens(c.text, nullptr)) {
            lastStart = t.begin;
            if (t.type == "STRING")
                strings.push_back({t.begin, t.end, true});
        }
        std::vector<altquote::Span> closed;
        for (const altquote::Span &s : c.strings) {
            if (s.closed)
                closed.push_back(s);
            else // an open string is dropped with the rest of the text
                EXPECT_TRUE(lastStart == std::string::npos || lastStart < s.begin) << c.name;
        }
        EXPECT_EQ(strings, closed) << c.name;
    }
}

// Runs of blanks, long ones as completion's blanked members make, are dropped whole; the tokens after
// them keep their bytes, line and column.
TEST(OracleLexer, TokensAfterRunsOfBlanksKeepTheirPlace)
{
    const std::string blankedMember = std::string(300, ' ') + "\n" + std::string(5000, ' ') + "\n\n";
    const struct Row
    {
        std::string text;
        std::vector<std::string> tokens;
    } rows[] = {
        {"a b", {"a", "b"}},
        {"  \t\f a \r\n\n\tb\n", {"a", "b"}},
        {"x" + blankedMember + "  y := 1;" + blankedMember, {"x", "y", ":", "=", "1", ";"}},
        {"\r\r\nq'[in\n]' \n  z", {"q'[in\n]'", "z"}},
    };
    for (const Row &row : rows) {
        const std::string &text = row.text;
        std::vector<std::string> tokens;
        for (const korvane::test::oracle::LexedToken &t : korvane::test::oracle::lexTokens(text, nullptr)) {
            const std::string word = text.substr(t.begin, t.end - t.begin);
            tokens.push_back(word);
            const auto before = text.begin() + static_cast<long>(t.begin);
            const auto lineStart = std::find(std::make_reverse_iterator(before), text.rend(), '\n').base();
            EXPECT_EQ(t.line, static_cast<unsigned>(std::count(text.begin(), before, '\n') + 1)) << word;
            // The runtime counts the first line's columns from -1, every later line's from 0.
            const int firstLine = lineStart == text.begin() ? 1 : 0;
            EXPECT_EQ(t.column, static_cast<int>(before - lineStart) - firstLine) << word;
        }
        EXPECT_EQ(tokens, row.tokens);
    }
}

// The locale's toupper does not fold "i" to "I" in Turkish; the look-ahead must not depend on it.
TEST(OracleLexer, RowsHoldInATurkishThreadLocale)
{
    korvane::test::grammar::inTurkishThreadLocale([] {
        checkLexerRows(nullptr, "tr_TR");
        EXPECT_EQ(lexDump("insert distinct in with", nullptr),
                  "KEY_INSERT:insert KEY_DISTINCT:distinct KEY_IN:in KEY_WITH:with");
    });
}
