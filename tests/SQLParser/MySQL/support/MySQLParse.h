#pragma once

// The MySQL lexer and parser over one text, as the engine's pipeline runs them (an in-place stream with
// upper-cased look-ahead, the lexer with the engine in its state, a token stream, the parser with the
// engine, an entry rule), and dumps of what they made.

#include "tests/SQLParser/support/GrammarParse.h"
#include "tests/SQLParser/support/GrammarRun.h"

#include <antlr3.h>

#include <string>
#include <vector>

class KParser;

namespace korvane::test::mysql {

const grammar::Vocabulary &vocabulary();
std::string typeName(ANTLR3_UINT32 type);

// Every token the lexer makes, the end of input left out: "TYPE:text", "TYPE@99:text" on the hidden
// channel; blanks and control characters in texts written as \s \t \n \r \f; "-" for none. errors, when
// given, receives the recognition errors the lexer counted.
std::string lexDump(const std::string &text, KParser *engine, unsigned *errors = nullptr);

// The rule a parse starts from.
enum class Entry { Statements, SelectExpression };

class MySQLParse : public grammar::GrammarRun
{
public:
    MySQLParse(const std::string &text, KParser *engine, Entry entry = Entry::Statements);
};

using grammar::treeHolds;

} // namespace korvane::test::mysql
