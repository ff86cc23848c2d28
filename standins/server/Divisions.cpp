#include "standins/server/Divisions.h"

#include <map>

namespace standin {

namespace {

// The last solid index of the operand starting at k (its signs, then one term: a number, text, bind,
// bracket, CASE, or a name with its dots and its call's arguments); s.size() for anything else, such
// as a typed literal (DATE '...', INTERVAL '1' DAY), which is left as it is.
size_t divisorEnd(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    while (k < s.size() && (t[s[k]].text == "-" || t[s[k]].text == "+"))
        ++k;
    if (k >= s.size())
        return s.size();
    const Token &first = t[s[k]];
    size_t end = k;
    if (first.text == "(" || isWord(first, "CASE")) {
        end = pairOf(t, s, k, 1);
    } else if (first.kind == Token::Word || first.kind == Token::Quoted) {
        while (end + 2 < s.size() && t[s[end + 1]].text == "." && isName(t[s[end + 2]]))
            end += 2;
        if (end + 1 < s.size() && t[s[end + 1]].text == "(")
            end = pairOf(t, s, end + 1, 1);
        else if (end + 1 < s.size() && t[s[end + 1]].kind == Token::String)
            return s.size();
    } else if (first.kind != Token::Number && first.kind != Token::String && first.kind != Token::Bind) {
        return s.size();
    }
    return end;
}

// The raw index of the last token of the number at raw index i: an exponent written after it ("1e3",
// "1.5E-3") comes as a word, a sign and a number of their own.
size_t numberEnd(const std::vector<Token> &t, size_t i)
{
    const auto exponent = [](const std::string &w) {
        return !w.empty() && (w[0] == 'e' || w[0] == 'E') &&
               w.find_first_not_of("0123456789", 1) == std::string::npos;
    };
    if (i + 1 >= t.size() || t[i + 1].kind != Token::Word || !exponent(t[i + 1].text))
        return i;
    if (t[i + 1].text.size() == 1 && i + 3 < t.size() && (t[i + 2].text == "-" || t[i + 2].text == "+") &&
        t[i + 3].kind == Token::Number)
        return i + 3;
    return i + 1;
}

} // namespace

void rewriteDivisions(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    std::map<size_t, int> opens, closes; // token index: wrappers opening before it, closing after it
    for (size_t k = 1; k + 1 < s.size(); ++k) {
        if (t[s[k]].kind != Token::Punct || t[s[k]].text != "/")
            continue;
        const size_t end = divisorEnd(t, s, k + 1);
        if (end >= s.size())
            continue;
        ++opens[s[k + 1]];
        ++closes[t[s[end]].kind == Token::Number ? numberEnd(t, s[end]) : s[end]];
    }
    if (opens.empty())
        return;
    std::vector<Token> out;
    out.reserve(t.size() + 3 * opens.size());
    for (size_t i = 0; i < t.size(); ++i) {
        for (int n = opens.count(i) ? opens[i] : 0; n > 0; --n) {
            out.push_back({Token::Word, kDivisorFunction});
            out.push_back({Token::Punct, "("});
        }
        out.push_back(std::move(t[i]));
        for (int n = closes.count(i) ? closes[i] : 0; n > 0; --n)
            out.push_back({Token::Punct, ")"});
    }
    t = std::move(out);
}

std::string withoutDivisorCalls(const std::string &name)
{
    const std::string call = std::string(kDivisorFunction) + "(";
    std::string out = name;
    for (size_t at = 0; (at = out.find(call, at)) != std::string::npos;) {
        // Its closing bracket, past any quoted text.
        int depth = 1;
        char quote = 0;
        size_t j = at + call.size();
        for (; j < out.size() && depth > 0; ++j) {
            const char c = out[j];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '\'' || c == '"')
                quote = c;
            else
                depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        }
        if (depth != 0)
            break;
        out.erase(j - 1, 1);
        out.erase(at, call.size());
    }
    return out;
}

} // namespace standin
