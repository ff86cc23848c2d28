// The SQLite lexer: the token vocabulary by number, the lexing rows (keywords, reserved words by the
// engine's list, operators, numbers, bit and hex strings, strings, quoted names, variables, comments,
// dropped input), the same rows under a Turkish thread locale, and the types that never reach the stream.
#include "SQLParser/KParser.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"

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
using korvane::test::sqlite::lexDump;
using korvane::test::sqlite::SQLiteParse;
using korvane::test::sqlite::typeName;

namespace {

std::unique_ptr<KParser> sqliteEngine(int version)
{
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeSQLite));
    engine->setVersion(version);
    return engine;
}

// A row named "@VERSION ..." lexes with an engine at that version, any other without an engine.
void checkLexerRows(const std::string &context)
{
    const auto rows = readCases(casesFolder("sqlite") + "/lexer.txt");
    ASSERT_GT(rows.size(), 30u);
    for (const auto &row : rows) {
        std::unique_ptr<KParser> engine;
        if (row.name.rfind('@', 0) == 0)
            engine = sqliteEngine(std::stoi(row.name.substr(1)));
        EXPECT_EQ(lexDump(row.text, engine.get()), row.expected)
            << context << ": " << row.name << " [" << row.text << "]";
    }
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
    for (const auto &[number, name] : fixed)
        EXPECT_EQ(typeName(number), name) << number;
    EXPECT_EQ(typeName(167), "?167") << "the table ends at 166";

    const char *binary = std::getenv("KORVANE_BINARY_DIR");
    ASSERT_NE(binary, nullptr);
    std::ifstream generated(fs::path(binary) / "SQLParser/SQLite/SQLite.tokens");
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
    EXPECT_EQ(seen, 163) << "every type from 4 to 166";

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
    const korvane::test::grammar::TurkishThreadLocale turkish;
    ASSERT_TRUE(turkish.made()) << "localedef could not build tr_TR.UTF-8";
    EXPECT_NE(toupper('i'), 'I') << "the locale in use folds i the Turkish way";
    checkLexerRows("tr_TR");
    EXPECT_EQ(lexDump("insert limit distinct", nullptr),
              "KEY_INSERT:insert WS@99:\\s KEY_LIMIT:limit WS@99:\\s KEY_DISTINCT:distinct");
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
