#pragma once

// The SQLite lexer and parser over one text, as the engine's pipeline runs them (an in-place stream with
// upper-cased look-ahead, the lexer with the engine in its state, a token stream, the parser with the
// engine, an entry rule), and dumps of what they made.

#include "tests/SQLParser/support/GrammarParse.h"
#include "tests/SQLParser/support/GrammarRun.h"

#include <antlr3.h>

#include <string>
#include <vector>

class KParser;

namespace korvane::test::sqlite {

const grammar::Vocabulary &vocabulary();
std::string typeName(ANTLR3_UINT32 type);

// Every token the lexer makes, the end of input left out: "TYPE:text", "TYPE@99:text" on the hidden
// channel; blanks and control characters in texts written as \s \t \n \r \f; "-" for none.
std::string lexDump(const std::string &text, KParser *engine);

// The rule a parse starts from: the statement list, or one of the rules below it, called directly.
// None: the parser stands before the first token (for the look-ahead helpers).
enum class Entry { None, Statements, Name, Parent, Alias, Expr, ExprList, ExprElem, ExprRef };
// The entry a row names before a colon ("expr: a flat chain" parses through `expr`).
Entry entryOfRow(const std::string &rowName);

class SQLiteParse : public grammar::GrammarRun
{
public:
    SQLiteParse(const std::string &text, KParser *engine, Entry entry = Entry::Statements);

    // What the generated lexer and parser answer for their grammar file.
    std::string lexerGrammarFile() const;
    std::string parserGrammarFile() const;
};

} // namespace korvane::test::sqlite
