#pragma once

// The Oracle lexer and parser over one text, as the engine's pipeline runs them (an in-place stream with
// upper-cased look-ahead, the lexer with the engine in its state, a token stream, the parser's
// statements rule), and dumps of what they made: tokens as TYPE:text, trees with the ranges and flags
// the walker reads.

#include "tests/SQLParser/support/GrammarParse.h"
#include "tests/SQLParser/support/GrammarRun.h"

#include <antlr3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class KParser;

namespace korvane::test::oracle {

const grammar::Vocabulary &vocabulary();
// Name of a token type of the Oracle vocabulary ("EOF" for the end of input).
std::string typeName(ANTLR3_UINT32 type);

// "TYPE:text TYPE:text ..." of every token the lexer makes (the end of input left out).
std::string lexDump(const std::string &text, KParser *engine);

// Every token the lexer makes (the end of input left out): its type's name, its bytes [begin, end),
// its line (from 1) and its column (from 0).
struct LexedToken
{
    std::string type;
    size_t begin;
    size_t end;
    unsigned line = 0;
    int column = 0;
};
std::vector<LexedToken> lexTokens(const std::string &text, KParser *engine);

// dump(): the tree as nested "(NODE child ...)": NODE is TYPE for an imaginary node, TYPE:text for a
// token; SCOPE nodes and ranged keywords add [start..end] (end "open" while unset), a set flag "/flag".
// "-" for no tree.
class OracleParse : public grammar::GrammarRun
{
public:
    // parse false: the recognizers are made but no rule runs (for the grammar's helpers).
    OracleParse(const std::string &text, KParser *engine, bool parse = true);

    // Whether any node is a runtime error node.
    bool hasErrorNode() const;
    // The object type rule alone over the text (made with parse false): the statement rules
    // reach it only after CREATE.
    void parseCreateType();
};

// Rows of a case file (see the shared grammar support).
using CaseRow = grammar::CaseRow;
std::vector<CaseRow> readCases(const std::string &file);
// The folder of the case files in the source tree.
std::string casesFolder();

// The shared corpora beside the checkout (KORVANE_CORPORA_DIR overrides).
std::filesystem::path corpora();
// The SQL scripts of the sample schemas and of the other dialects' examples, in path order.
std::vector<std::filesystem::path> corpusScripts();
std::string readFile(const std::filesystem::path &file);
// Splits a text as the Oracle splitter does and hands each statement, with its number, to take.
void forEachStatement(const std::string &text,
                      const std::function<void(uint64_t, const std::string &)> &take);
// SQL*Plus command lines (REM, SET, PROMPT) blanked, so that the splitter sees SQL and PL/SQL only.
std::string withoutSqlPlusLines(const std::string &text);

} // namespace korvane::test::oracle
