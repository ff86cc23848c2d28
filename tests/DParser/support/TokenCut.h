// Cuts a whole text into tokens with one dialect's tokenizer, as the token loop does, for table-driven
// tokenizer tests of every dialect.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct TokenCut
{
    int kind;
    std::string text;
    int param; // the parameter flag, or the bracketed parameter's length where the tokenizer reports one
    bool operator==(const TokenCut &o) const { return kind == o.kind && text == o.text && param == o.param; }
};

inline std::ostream &operator<<(std::ostream &os, const TokenCut &c)
{
    return os << "{" << c.kind << " '" << c.text << "' " << c.param << "}";
}

// cutOne(position, &kind, &param) returns the token's length.
template <class CutOne> std::vector<TokenCut> CutTokens(const std::string &text, CutOne cutOne)
{
    std::vector<TokenCut> out;
    size_t i = 0;
    while (i < text.size()) {
        int kind = -1, param = 0;
        int n = cutOne(text.c_str() + i, &kind, &param);
        if (n < 1)
            break;
        out.push_back({kind, text.substr(i, static_cast<size_t>(n)), param});
        i += static_cast<size_t>(n);
    }
    return out;
}
