// The SQL Server lexer: the token vocabulary by number and the generated tokens file, the lexing rows
// (keywords and their version gates, reserved words, GO, operators, numbers, money, hexadecimal strings,
// strings, names, variables, comments, dropped input), the same rows under a Turkish thread locale, and
// the tokens that never reach the stream.
#include "Common/AntlrTextRange.h"
#include "SQLParser/KParser.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"
#include "tests/SQLParser/support/LexerRows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "SQLParser/MSSQL/MSSQLLexer.h"

using korvane::test::mssql::engineAt;
using korvane::test::mssql::lexDump;
using korvane::test::mssql::MSSQLParse;
using korvane::test::mssql::typeName;

namespace {

constexpr int kAllGatesOpen = 100000;

// A row named "@VERSION ..." lexes with an engine at that version, any other at 10.0 (every gate open).
void checkLexerRows(const std::string &context)
{
    korvane::test::grammar::expectLexerRows(
        "mssql", context, 30, [](const std::string &text, std::optional<int> version, unsigned *) {
            return lexDump(text, engineAt(version.value_or(kAllGatesOpen)).get());
        });
}

} // namespace

TEST(MSSQLVocabulary, NamesStandAtTheirNumbersAndTheTokensFileAgrees)
{
    const std::map<int, std::string> fixed = {{0, "<invalid>"},
                                              {3, "<UP>"},
                                              {4, "KEY_SELECT"},
                                              {68, "KEY_EXEC"},
                                              {69, "KEY_EXECUTE_"},
                                              {75, "KEY_DATABASE"},
                                              {76, "SCOPE"},
                                              {96, "NOT_AVAILABLE_KEY"},
                                              {97, "SEMICOLON"},
                                              {98, "KEY_TRY"},
                                              {105, "RESERVED"},
                                              {108, "KEY_MERGE"},
                                              {122, "IDENT"},
                                              {124, "VARIABLE"},
                                              {140, "MULTIPLY_EQUAL"},
                                              {146, "RIGHT_OUTER_JOIN_OP"},
                                              {148, "KEY_EXTERNAL"},
                                              {149, "LETTER"},
                                              {152, "ASCII_WORD"},
                                              {153, "UNDERSCORE"},
                                              {156, "X"},
                                              {157, "T_"},
                                              {163, "L_"},
                                              {176, "D"},
                                              {177, "WS"},
                                              {180, "ANYCHAR"},
                                              {181, "J"},
                                              {185, "Z"}};
    korvane::test::grammar::expectNamesAt(typeName, fixed);
    EXPECT_EQ(typeName(186), "?186") << "the table ends at 185";

    korvane::test::grammar::expectTokensFileAgrees(typeName, "SQLParser/MSSQL/MSSQL.tokens", 182,
                                                   "every type from 4 to 185");

    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream("", 0, true);
    pMSSQLLexer lexer = MSSQLLexerNew(input);
    EXPECT_STREQ(reinterpret_cast<const char *>(lexer->getGrammarFileName()), "MSSQL.g");
    lexer->free(lexer);
    input->close(input);
}

TEST(MSSQLLexer, RowsLexToTheirTokens)
{
    checkLexerRows("C locale");
}

// Rows with characters the row files do not hold: a carriage return alone in a line comment (the comment
// and the two characters after it are dropped), control characters (dropped, or the start of the word
// after them), and the bare-word gate without an
// engine (every gate closed, every bare word IDENT).
TEST(MSSQLLexer, ControlCharactersAndNoEngine)
{
    auto engine = engineAt(kAllGatesOpen);
    EXPECT_EQ(lexDump("a --x\rbcd", engine.get()), "IDENT:a IDENT:d");
    EXPECT_EQ(lexDump("a --x\r\nb", engine.get()), "IDENT:a IDENT:b");
    EXPECT_EQ(lexDump("a\x01\x0b\x7f b", engine.get()), "IDENT:a IDENT:b");
    // Any character that a word follows begins that word, a control character too.
    EXPECT_EQ(lexDump("a\vb", engine.get()), "IDENT:a IDENT:\vb");
    EXPECT_EQ(lexDump(std::string("a\0b", 3), engine.get()), std::string("IDENT:a IDENT:\0b", 16));
    EXPECT_EQ(lexDump("print merge pivot += select", nullptr),
              "IDENT:print IDENT:merge IDENT:pivot PLUS:+ EQUAL:= KEY_SELECT:select");
}

// The locale's toupper does not fold "i" to "I" in Turkish; the look-ahead must not depend on it.
TEST(MSSQLLexer, RowsHoldInATurkishThreadLocale)
{
    korvane::test::grammar::inTurkishThreadLocale([] {
        checkLexerRows("tr_TR");
        auto engine = engineAt(90000);
        EXPECT_EQ(lexDump("insert distinct exists pivot print", engine.get()),
                  "KEY_INSERT:insert KEY_DISTINCT:distinct KEY_EXISTS:exists KEY_PIVOT:pivot RESERVED:print");
    });
}

// Fragments, the skipped rules' own types and the imaginary types never reach the token stream, and the
// tokens that do are numbered without gaps (whitespace and comments take no index).
TEST(MSSQLLexer, OnlyEmittedTypesReachTheStream)
{
    auto engine = engineAt(kAllGatesOpen);
    const std::string text = "SELECT a \\ {x} \x01 \xc3\xa9t @ # ` \"q\" SCOPE LETTER ANYCHAR Z X "
                             "[b] @[v] 0x1F $1 _ !< !> GO -- c\n/* d */ 'x; e' y 1. :: =* += ? z 'open";
    MSSQLParse parse(text, engine.get());
    const std::vector<ANTLR3_UINT32> types = parse.streamTypes();
    ASSERT_GT(types.size(), 20u);
    std::set<ANTLR3_UINT32> seen;
    for (ANTLR3_UINT32 type : types) {
        if (type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF))
            continue;
        seen.insert(type);
        const bool imaginary = type >= 76 && type <= 96;
        const bool fragment = (type >= 149 && type <= 152) || (type >= 156 && type <= 176) || type >= 181;
        const bool skipped = type >= 177 && type <= 180;
        EXPECT_TRUE(type >= 4 && !imaginary && !fragment && !skipped) << typeName(type);
    }
    for (ANTLR3_UINT32 type : {153u, 154u, 155u, 124u, 125u, 126u, 127u, 97u, 123u, 146u, 138u})
        EXPECT_TRUE(seen.count(type)) << typeName(type);

    const std::string blanks = "a /* b */ -- c\n  b";
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(blanks.data(), blanks.size(), true);
    pMSSQLLexer lexer = MSSQLLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        antlr3CommonTokenStreamSourceNew(1025, lexer->pLexer->rec->state->tokSource);
    pANTLR3_COMMON_TOKEN a = tokens->tstream->_LT(tokens->tstream, 1);
    pANTLR3_COMMON_TOKEN b = tokens->tstream->_LT(tokens->tstream, 2);
    EXPECT_EQ(a->getTokenIndex(a) + 1, b->getTokenIndex(b));
    EXPECT_EQ(a->getChannel(a), 0u);
    tokens->free(tokens);
    lexer->free(lexer);
    input->close(input);
}
