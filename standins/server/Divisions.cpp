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

// The first solid index of the dividend left of the "/" at solid k: its terms joined by "*" and "/", each
// a number, text, bind, bracket, CASE, or a name with its dots and its call's arguments; k when the
// dividend is something else (an analytic call, a typed literal), or calls NEXTVAL, which a copy
// would draw twice.
size_t dividendStart(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    size_t at = k;
    while (at > 0) {
        size_t j = at - 1;
        const Token &last = t[s[j]];
        if (last.text == ")" || isWord(last, "END")) {
            j = pairOf(t, s, j, -1);
            if (j >= s.size())
                return k;
        } else if (last.kind == Token::Number || last.kind == Token::Bind) {
        } else if (last.kind == Token::String) {
            if (j > 0 && t[s[j - 1]].kind == Token::Word)
                return k; // DATE '...', INTERVAL '1' DAY
        } else if (!isName(last) || isWord(last, "NEXTVAL") || isWord(last, "CURRVAL")) {
            return k;
        }
        if (last.text == ")" && j > 0 && isName(t[s[j - 1]])) {
            --j;
            if (isWord(t[s[j]], "OVER") || isWord(t[s[j]], "GROUP") || isWord(t[s[j]], "KEEP"))
                return k;
        }
        if (isName(t[s[j]]) && s[j] > 0 && t[s[j] - 1].kind == Token::Number)
            return k; // the exponent of a number
        while (j >= 2 && t[s[j - 1]].text == "." && isName(t[s[j - 2]]))
            j -= 2;
        if (isName(t[s[j]]) && t[s[j]].kind == Token::Word) {
            static const char *const keywords[] = {"SELECT", "WHERE", "AND",  "OR",     "THEN",     "ELSE",
                                                   "WHEN",   "BY",    "SET",  "VALUES", "ON",       "NOT",
                                                   "IN",     "IS",    "LIKE", "FROM",   "DISTINCT", "ALL"};
            for (const char *w : keywords)
                if (isWord(t[s[j]], w) && !(j + 1 < s.size() && t[s[j + 1]].text == "("))
                    return k;
        }
        for (size_t i = j; i < at; ++i)
            if (isWord(t[s[i]], "NEXTVAL"))
                return k;
        at = j;
        if (at == 0 || (t[s[at - 1]].text != "*" && t[s[at - 1]].text != "/"))
            return at;
        --at;
    }
    return k;
}

} // namespace

void rewriteDivisions(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    std::map<size_t, int> opens; // token index: wrappers opening before it
    CallEnds closes;             // token index: wrappers closing after it
    for (size_t k = 1; k + 1 < s.size(); ++k) {
        if (t[s[k]].kind != Token::Punct || t[s[k]].text != "/")
            continue;
        const size_t end = divisorEnd(t, s, k + 1);
        if (end >= s.size())
            continue;
        ++opens[s[k + 1]];
        // The dividend goes along, so that a NULL one divides to NULL whatever the divisor.
        std::vector<Token> dividend;
        if (const size_t from = dividendStart(t, s, k); from < k) {
            dividend = {{Token::Punct, ","}, {Token::Space, " "}};
            dividend.insert(dividend.end(), t.begin() + static_cast<long>(s[from]),
                            t.begin() + static_cast<long>(s[k - 1]) + 1);
        }
        closes[t[s[end]].kind == Token::Number ? numberEnd(t, s[end]) : s[end]].push_back(
            std::move(dividend));
    }
    wrapInCalls(t, kDivisorFunction, opens, closes);
}

std::string withoutDivisorCalls(const std::string &name)
{
    return withoutCalls(name, kDivisorFunction);
}

} // namespace standin
