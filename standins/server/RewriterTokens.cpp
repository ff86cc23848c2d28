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

size_t pairOf(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k, int step)
{
    const bool parenthesis = t[s[k]].text == "(" || t[s[k]].text == ")";
    int depth = 0;
    for (size_t j = k; j < s.size(); j += static_cast<size_t>(step)) {
        const Token &tok = t[s[j]];
        const bool opens = parenthesis ? tok.text == "(" : isWord(tok, "CASE");
        const bool closes = parenthesis ? tok.text == ")" : isWord(tok, "END");
        depth += (step > 0 ? opens : closes) ? 1 : (step > 0 ? closes : opens) ? -1 : 0;
        if (depth == 0)
            return j;
        if (j == 0 && step < 0)
            break;
    }
    return s.size();
}

} // namespace standin
