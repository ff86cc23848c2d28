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

bool isAnonymousBlock(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    size_t k = 0;
    // "<<" is two tokens, ">>" one.
    while (k + 3 < s.size() && t[s[k]].text == "<" && t[s[k + 1]].text == "<" && isName(t[s[k + 2]]) &&
           t[s[k + 3]].text == ">>")
        k += 4;
    return k < s.size() && (isWord(t[s[k]], "BEGIN") || isWord(t[s[k]], "DECLARE"));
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

namespace standin {

void wrapInCalls(std::vector<Token> &t, const char *function, const std::map<size_t, int> &opens,
                 const CallEnds &closes)
{
    if (opens.empty())
        return;
    std::vector<Token> out;
    out.reserve(t.size() + 3 * opens.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (const auto at = opens.find(i); at != opens.end())
            for (int n = at->second; n > 0; --n) {
                out.push_back({Token::Word, function});
                out.push_back({Token::Punct, "("});
            }
        out.push_back(std::move(t[i]));
        if (const auto at = closes.find(i); at != closes.end())
            for (const std::vector<Token> &arguments : at->second) {
                out.insert(out.end(), arguments.begin(), arguments.end());
                out.push_back({Token::Punct, ")"});
            }
    }
    t = std::move(out);
}

std::string withoutCalls(const std::string &name, const char *function)
{
    const std::string call = std::string(function) + "(";
    std::string out = name;
    for (size_t at = 0; (at = out.find(call, at)) != std::string::npos;) {
        // Its closing bracket, past any quoted text, and the comma before its further arguments.
        int depth = 1;
        char quote = 0;
        size_t j = at + call.size(), comma = std::string::npos;
        for (; j < out.size() && depth > 0; ++j) {
            const char c = out[j];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '\'' || c == '"')
                quote = c;
            else if (c == ',' && depth == 1 && comma == std::string::npos)
                comma = j;
            else
                depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        }
        if (depth != 0)
            break;
        const size_t cut = comma == std::string::npos ? j - 1 : comma;
        out.erase(cut, j - cut);
        out.erase(at, call.size());
    }
    return out;
}

} // namespace standin
