#pragma once
// What the lexer tests of the dialects share: the vocabulary against the generated tokens file, the
// rows of a dialect's lexer.txt, and a Turkish thread locale to lex them under again.
#include "tests/SQLParser/support/GrammarParse.h"

#include <gtest/gtest.h>

#include <antlr3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace korvane::test::grammar {

using TypeNamer = std::function<std::string(ANTLR3_UINT32 type)>;

// Each number of the table stands for its name.
inline void expectNamesAt(const TypeNamer &typeName, const std::map<int, std::string> &fixed)
{
    for (const auto &[number, name] : fixed)
        EXPECT_EQ(typeName(number), name) << number;
}

// The tokens file the tool generated (file: below the build folder) holds every type at the number the
// table names, types of them in all (what: which they are).
inline void expectTokensFileAgrees(const TypeNamer &typeName, const std::string &file, size_t types,
                                   const std::string &what)
{
    const char *binary = std::getenv("KORVANE_BINARY_DIR");
    ASSERT_NE(binary, nullptr);
    const std::filesystem::path path = std::filesystem::path(binary) / file;
    ASSERT_TRUE(std::ifstream(path).good()) << path;
    const std::map<std::string, int> generated = readTokensFile(path);
    for (const auto &[name, number] : generated)
        EXPECT_EQ(typeName(number), name) << name;
    EXPECT_EQ(generated.size(), types) << what;
}

// The server version a row named "@VERSION ..." asks for.
inline std::optional<int> rowVersion(const std::string &rowName)
{
    if (rowName.rfind('@', 0) != 0)
        return std::nullopt;
    return std::stoi(rowName.substr(1));
}

// Lexes a row's text at the version its name asks for; errors receives the lexer's error count.
using RowLexer =
    std::function<std::string(const std::string &text, std::optional<int> version, unsigned *errors)>;

// Every row of the dialect's lexer.txt (more than minRows of them) dumps its tokens; with countErrors the
// lexer also counts the row's errors (context: where the rows are lexed, for a failure message).
inline void expectLexerRows(const std::string &dialect, const std::string &context, size_t minRows,
                            const RowLexer &lex, bool countErrors = false)
{
    const auto rows = readCases(casesFolder(dialect) + "/lexer.txt");
    ASSERT_GT(rows.size(), minRows);
    for (const auto &row : rows) {
        unsigned errors = 0;
        EXPECT_EQ(lex(row.text, rowVersion(row.name), &errors), row.expected)
            << context << ": " << row.name << " [" << row.text << "]";
        if (countErrors) {
            EXPECT_EQ(errors, row.errors) << context << ": " << row.name << " [" << row.text << "]";
        }
    }
}

// Runs work under a tr_TR.UTF-8 thread locale, whose toupper does not fold "i" to "I".
inline void inTurkishThreadLocale(const std::function<void()> &work)
{
    const TurkishThreadLocale turkish;
    ASSERT_TRUE(turkish.made()) << "localedef could not build tr_TR.UTF-8";
    EXPECT_NE(toupper('i'), 'I') << "the locale in use folds i the Turkish way";
    work();
}

} // namespace korvane::test::grammar
