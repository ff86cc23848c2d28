// The SQLite lexer: the token vocabulary by number, the lexing rows (keywords, reserved words by the
// engine's list, operators, numbers, bit and hex strings, strings, quoted names, variables, comments,
// dropped input), the same rows under a Turkish thread locale, and the types that never reach the stream.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"
#include "tests/SQLParser/support/LexerRows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>

using korvane::test::sqlite::lexDump;
using korvane::test::sqlite::SQLiteParse;
using korvane::test::sqlite::typeName;

namespace {

std::unique_ptr<KParser> sqliteEngine(int version)
{
    return korvane::test::grammar::engineOf(ConnTypeSQLite, version);
}

// A row named "@VERSION ..." lexes with an engine at that version, any other without an engine.
void checkLexerRows(const std::string &context)
{
    korvane::test::grammar::expectLexerRows(
        "sqlite", context, 30, [](const std::string &text, std::optional<int> version, unsigned *) {
            const std::unique_ptr<KParser> engine = version ? sqliteEngine(*version) : nullptr;
            return lexDump(text, engine.get());
        });
}

} // namespace

TEST(SQLiteVocabulary, NamesStandAtTheirNumbersAndTheGeneratedTokensFileAgrees)
{
    const std::map<int, std::string> fixed = {
        {0, "<invalid>"},   {3, "<UP>"},         {4, "KEY_SELECT"},
        {46, "KEY_VALUES"}, {47, "SCOPE"},       {49, "SELECT_STATEMENT"},
        {66, "DATATYPE"},   {67, "SEMICOLON"},   {68, "IDENT"},
        {100, "KEY_CAST"},  {103, "RESERVED"},   {125, "KEY_KEY"},
        {126, "LETTER"},    {136, "HEX_STRING"}, {137, "B"},
        {143, "L_"},        {147, "T_"},         {157, "X"},
        {158, "WS"},        {161, "ANYCHAR"},    {162, "J"},
        {166, "Z"}};
    korvane::test::grammar::expectNamesAt(typeName, fixed);
    EXPECT_EQ(typeName(167), "?167") << "the table ends at 166";

    korvane::test::grammar::expectTokensFileAgrees(typeName, "SQLParser/SQLite/SQLite.tokens", 163,
                                                   "every type from 4 to 166");

    const SQLiteParse parse("", nullptr, korvane::test::sqlite::Entry::None);
    EXPECT_EQ(parse.lexerGrammarFile(), "SQLite.g");
    EXPECT_EQ(parse.parserGrammarFile(), "SQLite.g");
}

TEST(SQLiteLexer, RowsLexToTheirTokens)
{
    checkLexerRows("C locale");
}

// The locale's toupper does not fold "i" to "I" in Turkish; the look-ahead must not depend on it.
TEST(SQLiteLexer, RowsHoldInATurkishThreadLocale)
{
    korvane::test::grammar::inTurkishThreadLocale([] {
        checkLexerRows("tr_TR");
        EXPECT_EQ(lexDump("insert limit distinct", nullptr),
                  "KEY_INSERT:insert WS@99:\\s KEY_LIMIT:limit WS@99:\\s KEY_DISTINCT:distinct");
    });
}

// The imaginary types and the catch-all rule's own type never reach the token stream, and dropped or
// unterminated input makes no token.
TEST(SQLiteLexer, DeclaredOnlyTypesAndTheCatchAllTypeNeverReachTheStream)
{
    auto engine = sqliteEngine(30000);
    const std::string text = "a \\ {x} \x01 \xc3\xa9t @ SCOPE EXPR ANYCHAR LETTER 'x; /* y";
    SQLiteParse parse(text, engine.get());
    const std::vector<ANTLR3_UINT32> types = parse.streamTypes();
    ASSERT_GT(types.size(), 10u);
    for (ANTLR3_UINT32 type : types)
        EXPECT_TRUE(type < 47 || type > 66) << typeName(type);
    for (ANTLR3_UINT32 type : types)
        EXPECT_TRUE(type != 126 && type != 161) << typeName(type);
}
