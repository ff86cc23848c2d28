// The MySQL lexer: the token vocabulary by number, the lexing rows (keywords and their version gates,
// reserved words, operators, numbers, strings, names, variables, comments, dropped input), the same
// rows under a Turkish thread locale, and the tokens that never reach the stream.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/MySQL/support/MySQLParse.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using korvane::test::grammar::casesFolder;
using korvane::test::grammar::readCases;
using korvane::test::mysql::lexDump;
using korvane::test::mysql::MySQLParse;
using korvane::test::mysql::typeName;

namespace {

std::unique_ptr<KParser> mysqlEngine(int version)
{
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeMySQL));
    engine->setVersion(version);
    return engine;
}

// A row named "@VERSION ..." lexes with an engine at that version, any other without an engine. The
// lexer's error count tells a dropped character (none) from a failed token (one per failure).
void checkLexerRows(const std::string &context)
{
    const auto rows = readCases(casesFolder("mysql") + "/lexer.txt");
    ASSERT_GT(rows.size(), 30u);
    for (const auto &row : rows) {
        std::unique_ptr<KParser> engine;
        if (row.name.rfind('@', 0) == 0)
            engine = mysqlEngine(std::stoi(row.name.substr(1)));
        unsigned errors = 0;
        EXPECT_EQ(lexDump(row.text, engine.get(), &errors), row.expected)
            << context << ": " << row.name << " [" << row.text << "]";
        EXPECT_EQ(errors, row.errors) << context << ": " << row.name << " [" << row.text << "]";
    }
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
                                              {183, "Z"}};
    for (const auto &[number, name] : fixed)
        EXPECT_EQ(typeName(number), name) << number;
    EXPECT_EQ(typeName(184), "?184") << "the table ends at 183";

    const char *binary = std::getenv("KORVANE_BINARY_DIR");
    ASSERT_NE(binary, nullptr);
    std::ifstream generated(fs::path(binary) / "SQLParser/MySQL/MySQL.tokens");
    ASSERT_TRUE(generated.good());
    std::string line;
    int seen = 0;
    while (std::getline(generated, line)) {
        const size_t eq = line.rfind('=');
        if (line.empty() || line[0] == '\'' || eq == std::string::npos)
            continue;
        const int number = std::stoi(line.substr(eq + 1));
        EXPECT_EQ(typeName(number), line.substr(0, eq)) << line;
        ++seen;
    }
    EXPECT_EQ(seen, 180) << "every type from 4 to 183";
}

TEST(MySQLLexer, RowsLexToTheirTokens)
{
    checkLexerRows("C locale");
}

// The locale's toupper does not fold "i" to "I" in Turkish; the look-ahead must not depend on it.
TEST(MySQLLexer, RowsHoldInATurkishThreadLocale)
{
    const korvane::test::grammar::TurkishThreadLocale turkish;
    ASSERT_TRUE(turkish.made()) << "localedef could not build tr_TR.UTF-8";
    EXPECT_NE(toupper('i'), 'I') << "the locale in use folds i the Turkish way";
    checkLexerRows("tr_TR");
    EXPECT_EQ(lexDump("insert limit if", nullptr),
              "KEY_INSERT:insert WS@99:\\s KEY_LIMIT:limit WS@99:\\s KEY_IF:if");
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
