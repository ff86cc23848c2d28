#pragma once

// The SQLite lexer and parser over one text, as the engine's pipeline runs them (an in-place stream with
// upper-cased look-ahead, the lexer with the engine in its state, a token stream, the parser with the
// engine, an entry rule), and dumps of what they made.

#include "tests/SQLParser/support/GrammarParse.h"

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

class SQLiteParse
{
public:
    SQLiteParse(const std::string &text, KParser *engine, Entry entry = Entry::Statements);
    ~SQLiteParse();
    SQLiteParse(const SQLiteParse &) = delete;
    SQLiteParse &operator=(const SQLiteParse &) = delete;

    pANTLR3_BASE_TREE tree() const { return root; }
    // Recognition errors the parser counted.
    unsigned errors() const;
    std::string dump() const;
    // The runtime parser, for the grammar's look-ahead helpers.
    pANTLR3_PARSER runtimeParser() const;
    // What the generated lexer and parser answer for their grammar file.
    std::string lexerGrammarFile() const;
    std::string parserGrammarFile() const;
    // The types of every token of the token stream, hidden ones included.
    std::vector<ANTLR3_UINT32> streamTypes() const;

private:
    std::string text;
    pANTLR3_INPUT_STREAM input = nullptr;
    void *lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    void *parser = nullptr;
    pANTLR3_BASE_TREE root = nullptr;
};

} // namespace korvane::test::sqlite
