// The MySQL lexer: the token vocabulary by number, the lexing rows (keywords and their version gates,
// reserved words, operators, numbers, strings, names, variables, comments, dropped input), the same
// rows under a Turkish thread locale, and the tokens that never reach the stream.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/MySQL/support/MySQLParse.h"
#include "tests/SQLParser/support/LexerRows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>

using korvane::test::mysql::lexDump;
using korvane::test::mysql::MySQLParse;
using korvane::test::mysql::typeName;

namespace {

std::unique_ptr<KParser> mysqlEngine(int version)
{
    return korvane::test::grammar::engineOf(ConnTypeMySQL, version);
}

// A row named "@VERSION ..." lexes with an engine at that version, any other without an engine. The
// lexer's error count tells a dropped character (none) from a failed token (one per failure).
void checkLexerRows(const std::string &context)
{
    korvane::test::grammar::expectLexerRows(
        "mysql", context, 30,
        [](const std::string &text, std::optional<int> version, unsigned *errors) {
            const std::unique_ptr<KParser> engine = version ? mysqlEngine(*version) : nullptr;
            return lexDump(text, engine.get(), errors);
        },
        true);
}

} // namespace

TEST(MySQLVocabulary, NamesStandAtTheirNumbersAndTheGeneratedTokensFileAgrees)
{
    const std::map<int, std::string> fixed = {{0, "<invalid>"},
                                              {4, "KEY_SELECT"},
                                              {77, "KEY_DEFAULT"},
                                              {78, "SCOPE"},
                                              {80, "SELECT_STATEMENT"},
                                              {91, "EXPR"},
                                              {98, "SEMICOLON"},
                                              {101, "RESERVED"},
                                              {104, "IDENT"},
                                              {138, "PERIOD"},
                                              {139, "LETTER"},
                                              {149, "BINARY_STRING"},
                                              {151, "HEX_STRING"},
                                              {154, "F"},
                                              {158, "T_"},
                                              {171, "H"},
                                              {172, "WS"},
                                              {175, "ANYCHAR"},
                                              {176, "J"},
                                              {183, "Z"},
                                              {184, "CREATE_TRIGGER_STATEMENT"}};
    korvane::test::grammar::expectNamesAt(typeName, fixed);
    EXPECT_EQ(typeName(185), "?185") << "the table ends at 184";

    korvane::test::grammar::expectTokensFileAgrees(typeName, "SQLParser/MySQL/MySQL.tokens", 181,
                                                   "every type from 4 to 184");
}

TEST(MySQLLexer, RowsLexToTheirTokens)
{
    checkLexerRows("C locale");
}

// The locale's toupper does not fold "i" to "I" in Turkish; the look-ahead must not depend on it.
TEST(MySQLLexer, RowsHoldInATurkishThreadLocale)
{
    korvane::test::grammar::inTurkishThreadLocale([] {
        checkLexerRows("tr_TR");
        EXPECT_EQ(lexDump("insert limit if", nullptr),
                  "KEY_INSERT:insert WS@99:\\s KEY_LIMIT:limit WS@99:\\s KEY_IF:if");
    });
}

// The declared-only types and the catch-all rule's own type never reach the token stream.
TEST(MySQLLexer, DeclaredOnlyTypesAndTheCatchAllTypeNeverReachTheStream)
{
    auto engine = mysqlEngine(50100);
    const std::string text = "DO a \\ {x} \x01 \xc3\xa9t @ `q` EXPR JOIN ANYCHAR 'x; /* y";
    MySQLParse parse(text, engine.get());
    const std::vector<ANTLR3_UINT32> types = parse.streamTypes();
    ASSERT_GT(types.size(), 10u);
    for (ANTLR3_UINT32 type : types)
        EXPECT_TRUE(type != 91 && type != 92 && type != 175) << typeName(type);
    for (ANTLR3_UINT32 type : {91u, 92u, 175u})
        EXPECT_FALSE(korvane::test::mysql::treeHolds(parse.tree(), type)) << typeName(type);
}
