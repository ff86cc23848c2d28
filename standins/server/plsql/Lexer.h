#pragma once

// The words, literals and symbols of PL/SQL source, each with the line and column it starts at
// (both from 1), as the server counts them in its error positions.

#include <string>
#include <vector>

namespace plsql {

struct Token
{
    enum Kind { Word, Quoted, Number, String, Bind, Symbol, End } kind = End;
    std::string text; // Word upper case; Quoted and String without their quotes; Bind without ':'
    int line = 1, column = 1;
    size_t offset = 0, length = 0; // where the token stands in the source
    bool is(const char *symbolOrWord) const
    {
        return (kind == Word || kind == Symbol) && text == symbolOrWord;
    }
};

// The tokens of a source, comments and blanks left out, ended by one End token. An unclosed string
// or quoted name ends the list where it starts (the parser reports it there).
std::vector<Token> tokenize(const std::string &source);

// How a token reads in a PLS-00103 message: "end-of-file" for the end, a name or symbol as written.
std::string symbolText(const Token &t);

} // namespace plsql
