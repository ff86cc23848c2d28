#include "standins/server/EmptyStrings.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace standin {

namespace {

// Words before a parenthesis that are no function's name.
bool isKeywordBeforeParenthesis(const Token &t)
{
    static const std::set<std::string> keywords = {
        "SELECT", "WHERE", "AND", "OR",     "NOT",   "IN",     "ON",   "BY",     "WHEN",    "THEN",
        "ELSE",   "AS",    "SET", "VALUES", "FROM",  "EXISTS", "LIKE", "HAVING", "BETWEEN", "IS",
        "CASE",   "INTO",  "ALL", "ANY",    "UNION", "MINUS",  "JOIN", "USING",  "RETURN",  "DISTINCT"};
    return t.kind == Token::Word && keywords.count(upperCase(t.text));
}

// The last solid index of the operand that starts at solid index k.
size_t operandEnd(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    while (k + 1 < s.size() && (t[s[k]].text == "-" || t[s[k]].text == "+"))
        ++k;
    if (t[s[k]].text == "(" || isWord(t[s[k]], "CASE")) {
        const size_t last = pairOf(t, s, k, 1);
        return last < s.size() ? last : k;
    }
    while (k + 2 < s.size() && isName(t[s[k]]) && t[s[k + 1]].text == "." &&
           (isName(t[s[k + 2]]) || t[s[k + 2]].text == "*"))
        k += 2;
    if (isName(t[s[k]]) && k + 1 < s.size() && t[s[k + 1]].text == "(") {
        const size_t last = pairOf(t, s, k + 1, 1);
        return last < s.size() ? last : k;
    }
    return k;
}

// The select list's items of a query (solid index ranges [first, last]) that have no alias: their
// column is named by the text SQLite reads.
std::vector<std::pair<size_t, size_t>> unnamedSelectItems(const std::vector<Token> &t,
                                                          const std::vector<size_t> &s)
{
    std::vector<std::pair<size_t, size_t>> items;
    if (s.empty() || (!isWord(t[s[0]], "SELECT") && !isWord(t[s[0]], "WITH")))
        return items;
    // A WITH's own query follows its named subqueries, outside their parentheses.
    size_t k = 0;
    for (int level = 0; k < s.size() && !(level == 0 && isWord(t[s[k]], "SELECT")); ++k)
        level += t[s[k]].text == "(" ? 1 : t[s[k]].text == ")" ? -1 : 0;
    ++k;
    if (k < s.size() && (isWord(t[s[k]], "DISTINCT") || isWord(t[s[k]], "ALL")))
        ++k;
    size_t first = k;
    int depth = 0;
    for (; k <= s.size(); ++k) {
        const bool end = k == s.size() || (depth == 0 && isWord(t[s[k]], "FROM"));
        if (k < s.size() && t[s[k]].text == "(")
            ++depth;
        else if (k < s.size() && t[s[k]].text == ")")
            --depth;
        if (!end && !(depth == 0 && t[s[k]].text == ","))
            continue;
        if (k > first) {
            const size_t last = k - 1;
            const Token &tail = t[s[last]];
            const Token &prev = t[s[last > first ? last - 1 : first]];
            const bool aliased = last > first && isName(tail) && !isWord(tail, "END") &&
                                 (isWord(prev, "AS") || isName(prev) || prev.kind == Token::String ||
                                  prev.kind == Token::Number || prev.kind == Token::Bind || prev.text == ")");
            if (!aliased)
                items.emplace_back(first, last);
        }
        first = k + 1;
        if (end)
            break;
    }
    return items;
}

} // namespace

// The first solid index of the operand that ends at solid index k.
size_t operandStart(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    size_t first = k;
    if (t[s[k]].text == ")" || isWord(t[s[k]], "END")) {
        first = pairOf(t, s, k, -1);
        if (first >= s.size())
            return k;
        if (t[s[first]].text == "(" && first > 0 && isName(t[s[first - 1]]) &&
            !isKeywordBeforeParenthesis(t[s[first - 1]]))
            --first;
    }
    while (first >= 2 && t[s[first - 1]].text == "." && isName(t[s[first - 2]]))
        first -= 2;
    // A sign binds closer than ||; after an operand it is the lesser binary + or -.
    while (first >= 1 && (t[s[first - 1]].text == "-" || t[s[first - 1]].text == "+") &&
           (first == 1 || (t[s[first - 2]].kind == Token::Punct && t[s[first - 2]].text != ")") ||
            isKeywordBeforeParenthesis(t[s[first - 2]])))
        --first;
    return first;
}

void treatEmptyStringsAsNull(std::vector<Token> &t)
{
    // A statement without an empty text or a || stays as it is, without a copy of its tokens.
    if (std::none_of(t.begin(), t.end(), [](const Token &k) {
            return (k.kind == Token::String && k.text == "''") || (k.kind == Token::Punct && k.text == "||");
        }))
        return;
    // The columns keep the names they had before the rewrite.
    const std::vector<Token> written = t;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::String || t[i].text != "''")
            continue;
        // N'' is as empty as ''.
        if (i > 0 && isWord(t[i - 1], "N"))
            t[i - 1] = {Token::Space, ""};
        t[i] = {Token::Word, "NULL"};
    }
    const std::vector<size_t> s = solid(t);
    std::vector<std::string> before(t.size()), after(t.size());
    std::vector<bool> chained(s.size(), false);
    for (size_t k = 1; k + 1 < s.size(); ++k) {
        if (t[s[k]].kind != Token::Punct || t[s[k]].text != "||" || chained[k])
            continue;
        // A chain a || b || c: each operand as SQLite binds it, NULL read as '', the whole NULL when empty.
        // A literal is never NULL here and needs no IFNULL.
        const auto wrap = [&](size_t from, size_t to) {
            if (from == to && (t[s[from]].kind == Token::String || t[s[from]].kind == Token::Number))
                return;
            before[s[from]] = "IFNULL(" + before[s[from]];
            after[s[to]] += ", '')";
        };
        const size_t first = operandStart(t, s, k - 1);
        wrap(first, k - 1);
        before[s[first]] = "NULLIF(" + before[s[first]];
        size_t at = k;
        size_t last = k - 1;
        while (at + 1 < s.size() && t[s[at]].kind == Token::Punct && t[s[at]].text == "||") {
            chained[at] = true;
            last = operandEnd(t, s, at + 1);
            wrap(at + 1, last);
            at = last + 1;
        }
        after[s[last]] += ", '')";
    }
    for (size_t i = 0; i < t.size(); ++i)
        if (!before[i].empty() || !after[i].empty())
            t[i].text = before[i] + t[i].text + after[i];
    for (const auto &[first, last] : unnamedSelectItems(written, s)) {
        std::string name, now;
        for (size_t i = s[first]; i <= s[last]; ++i) {
            name += written[i].text;
            now += t[i].text;
        }
        if (now == name)
            continue;
        t[s[last]].text += " AS " + quotedIdentifier(name);
    }
}

} // namespace standin
