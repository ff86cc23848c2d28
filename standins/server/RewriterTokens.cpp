#include "standins/server/RewriterTokens.h"

#include <cctype>

namespace standin {

std::string upperCase(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string identifierName(const Token &t)
{
    if (t.kind != Token::Quoted)
        return upperCase(t.text);
    // A quote inside a quoted name is written twice and is one character of the name.
    std::string name;
    for (size_t i = 1; i + 1 < t.text.size(); ++i) {
        name += t.text[i];
        if (t.text[i] == '"' && t.text[i + 1] == '"')
            ++i;
    }
    return name;
}

bool namesAnyOf(const std::string &sql, const std::unordered_set<std::string> &names)
{
    for (const Token &token : tokenize(sql))
        if ((token.kind == Token::Word || token.kind == Token::Quoted) && names.count(identifierName(token)))
            return true;
    return false;
}

std::string quotedIdentifier(const std::string &name)
{
    std::string s = "\"";
    for (char c : name) {
        s += c;
        if (c == '"')
            s += '"';
    }
    return s + "\"";
}

std::string stringLiteral(const std::string &value)
{
    std::string s = "'";
    for (char c : value) {
        s += c;
        if (c == '\'')
            s += '\'';
    }
    return s + "'";
}

std::string literalValue(const Token &t)
{
    std::string v;
    for (size_t i = 1; i + 1 < t.text.size(); ++i) {
        v += t.text[i];
        if (t.text[i] == '\'' && t.text[i + 1] == '\'')
            ++i;
    }
    return v;
}

} // namespace standin
