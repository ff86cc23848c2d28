// The PostgreSQL lexer: the token vocabulary by number and its agreement with the quote cutter's, the
// lexing rows (keywords and their version gates, reserved words, operators, numbers, ranges, subscripts,
// strings, dollar quotes, names, comments, dropped input), the same rows under a Turkish thread locale,
// and the tokens that never reach the stream.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"
#include "tests/SQLParser/support/LexerRows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;
using korvane::test::grammar::readTokensFile;
using korvane::test::postgresql::engineAt;
using korvane::test::postgresql::lexDump;
using korvane::test::postgresql::PostgreSQLParse;
using korvane::test::postgresql::typeName;

namespace {

constexpr int kAllGatesOpen = 80400;

// A row named "@VERSION ..." lexes with an engine at that version, any other at 8.4 (every keyword gate
// open, backslashes in plain strings still escapes).
void checkLexerRows(const std::string &context)
{
    korvane::test::grammar::expectLexerRows(
        "postgresql", context, 30, [](const std::string &text, std::optional<int> version, unsigned *) {
            return lexDump(text, engineAt(version.value_or(kAllGatesOpen)).get());
        });
}

} // namespace

TEST(PostgreSQLVocabulary, NamesStandAtTheirNumbersAndTheTokensFilesAgree)
{
    const std::map<int, std::string> fixed = {
        {0, "<invalid>"},      {3, "<UP>"},         {4, "KEY_SELECT"},  {42, "KEY_CAST"},
        {43, "SCOPE"},         {65, "RETURN_TYPE"}, {66, "SEMICOLON"},  {67, "IDENT"},
        {71, "STRING_DOLLAR"}, {84, "RESERVED"},    {116, "KEY_UNTIL"}, {117, "LETTER"},
        {121, "DOLLAR_TAG"},   {128, "RANGE"},      {129, "B"},         {137, "L_"},
        {144, "T_"},           {148, "H"},          {149, "WS"},        {150, "SL_COMMENT"},
        {151, "ML_COMMENT"},   {152, "ANYCHAR"},    {153, "J"},         {158, "Z"}};
    korvane::test::grammar::expectNamesAt(typeName, fixed);
    EXPECT_EQ(typeName(159), "?159") << "the table ends at 158";

    korvane::test::grammar::expectTokensFileAgrees(typeName, "SQLParser/PostgreSQL/PostgreSQL.tokens", 155,
                                                   "every type from 4 to 158");
    const char *source = std::getenv("KORVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The engine's quote cutter shares the numbers of the names both files use.
    const fs::path folder = fs::path(source) / "SQLParser/PostgreSQL";
    const auto vocabulary = readTokensFile(folder / "PostgreSQLVocab.tokens");
    const auto cutter = readTokensFile(folder / "PostgreSQLQuoteCutterVocab.tokens");
    std::set<int> cutterNumbers;
    size_t shared = 0;
    for (const auto &[name, number] : cutter) {
        cutterNumbers.insert(number);
        const auto found = vocabulary.find(name);
        if (found == vocabulary.end()) {
            EXPECT_GT(number, 158) << name << ": a cutter-only type lies above the grammar's";
            continue;
        }
        EXPECT_EQ(found->second, number) << name;
        ++shared;
    }
    EXPECT_EQ(shared, 3u) << "DOLLAR_TAG, SL_COMMENT, ML_COMMENT";
    EXPECT_EQ(cutterNumbers.size(), cutter.size()) << "no number twice";
}

TEST(PostgreSQLLexer, RowsLexToTheirTokens)
{
    checkLexerRows("C locale");
}

// The locale's toupper does not fold "i" to "I" in Turkish; the look-ahead must not depend on it.
TEST(PostgreSQLLexer, RowsHoldInATurkishThreadLocale)
{
    korvane::test::grammar::inTurkishThreadLocale([] {
        checkLexerRows("tr_TR");
        auto engine = engineAt(kAllGatesOpen);
        EXPECT_EQ(lexDump("insert limit if with", engine.get()),
                  "KEY_INSERT:insert WS@99:\\s KEY_LIMIT:limit WS@99:\\s KEY_IF:if WS@99:\\s KEY_WITH:with");
    });
}

// Fragments, the catch-all rule's own type and the imaginary types never reach the token stream; whitespace
// and comments are in it on the hidden channel.
TEST(PostgreSQLLexer, OnlyEmittedTypesReachTheStream)
{
    auto engine = engineAt(kAllGatesOpen);
    const std::string text = "SELECT a \\ {x} \x01 \xc3\xa9t @ # ` \"q\" SCOPE LETTER ANYCHAR Z $a$ b $a$ "
                             "[1:2] 1..3 B'1' X'0F' -- c\n/* d */ 'x; e'y' $$ z";
    PostgreSQLParse parse(text, engine.get());
    const std::vector<ANTLR3_UINT32> types = parse.streamTypes();
    ASSERT_GT(types.size(), 30u);
    std::set<ANTLR3_UINT32> seen;
    for (ANTLR3_UINT32 type : types) {
        if (type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF))
            continue;
        seen.insert(type);
        const bool imaginary = type >= 43 && type <= 65;
        const bool fragment = (type >= 117 && type <= 121) || (type >= 129 && type <= 148) || type >= 153;
        EXPECT_TRUE(type >= 4 && type <= 158 && !imaginary && !fragment && type != 152) << typeName(type);
    }
    for (ANTLR3_UINT32 type : {149u, 150u, 151u, 71u, 113u, 128u, 126u, 127u})
        EXPECT_TRUE(seen.count(type)) << typeName(type);
}
