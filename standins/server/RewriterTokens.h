#pragma once

// The tokens of an Oracle statement as the rewriter and the dictionary read them: runs of blanks
// and comments become one blank token; quoted texts keep their quotes.

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace standin {

struct Token
{
    enum Kind { Word, Quoted, String, Number, Bind, Punct, Space } kind;
    std::string text;
    std::string written = {}; // a run of blanks as written, when it is more than one space
};

std::vector<Token> tokenize(const std::string &s);
// Indices of the tokens that are not blanks.
std::vector<size_t> solid(const std::vector<Token> &t);
// The solid index of the parenthesis or END that pairs with the one at solid index k, walking by step
// (+1 or -1); s.size() when there is none.
size_t pairOf(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k, int step);
// The solid tokens of the items of the first parenthesised list at or after `from`, split at its
// top-level commas.
std::vector<std::vector<Token>> listItems(const std::vector<Token> &t, size_t from);
// An anonymous block: DECLARE or BEGIN first, after any labels ("<<name>>") that name it.
bool isAnonymousBlock(const std::vector<Token> &t, const std::vector<size_t> &s);

// Puts calls of `function` around ranges of tokens: opens[i] calls open before token i, and each entry
// of closes[i] closes one after it, its tokens (the call's further arguments) before the bracket.
using CallEnds = std::map<size_t, std::vector<std::vector<Token>>>;
void wrapInCalls(std::vector<Token> &t, const char *function, const std::map<size_t, int> &opens,
                 const CallEnds &closes);
// A result column's name with the calls of `function` taken out, each with its further arguments:
// "7/korvane_divisor(2, 7)" is "7/2".
std::string withoutCalls(const std::string &name, const char *function);

} // namespace standin

namespace standin {

std::string upperCase(std::string s);
// A name token as stored: a quoted name without its quotes, any other upper-cased.
std::string identifierName(const Token &t);
// Whether a word or quoted name of the statement is one of the names (as stored).
bool namesAnyOf(const std::string &sql, const std::unordered_set<std::string> &names);
// 'text' with its quotes doubled, and back.
std::string stringLiteral(const std::string &value);
std::string literalValue(const Token &t);
// "name" with its quotes doubled.
std::string quotedIdentifier(const std::string &name);
// A word token of that spelling in any case (the word is given in capitals).
inline bool isWord(const Token &t, const char *word)
{
    return t.kind == Token::Word && upperCase(t.text) == word;
}
// A token that can name an object: a word or a quoted name.
inline bool isName(const Token &t)
{
    return t.kind == Token::Word || t.kind == Token::Quoted;
}

} // namespace standin
