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
    return t.kind == Token::Quoted ? t.text.substr(1, t.text.size() - 2) : upperCase(t.text);
}

} // namespace standin
