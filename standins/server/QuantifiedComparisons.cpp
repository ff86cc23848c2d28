/*
 * Replaces a comparison with ALL, ANY or SOME over a value list by one plain comparison per value.
 * For each quantifier, rewriteQuantifiedLists finds the left side with comparedStart and the
 * values with listValues, builds the replacement apart and then swaps it in. Sub-queries, lists
 * with an empty value and left sides with a bind stay as they are.
 */
#include "standins/server/QuantifiedComparisons.h"

#include "standins/server/EmptyStrings.h"

#include <algorithm>
#include <string>
#include <utility>

namespace standin {

namespace {

bool isComparison(const Token &t)
{
    static const char *const operators[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    return t.kind == Token::Punct && std::any_of(std::begin(operators), std::end(operators),
                                                 [&](const char *op) { return t.text == op; });
}

bool isArithmetic(const Token &t)
{
    return t.kind == Token::Punct &&
           (t.text == "+" || t.text == "-" || t.text == "*" || t.text == "/" || t.text == "||");
}

// The first solid index of the compared expression that ends at solid index k: operands joined by the
// operators that bind closer than a comparison.
size_t comparedStart(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    // Goes left one operand at a time: for a + b * 2 it takes 2, then b, then a. An operator needs
    // an operand before it, hence first >= 2.
    size_t first = operandStart(t, s, k);
    while (first >= 2 && isArithmetic(t[s[first - 1]]))
        first = operandStart(t, s, first - 2);
    return first;
}

// The token ranges [begin, end) of the list's values between the brackets at t[open] and t[close], blanks
// around them left out.
std::vector<std::pair<size_t, size_t>> listValues(const std::vector<Token> &t, size_t open, size_t close)
{
    std::vector<std::pair<size_t, size_t>> values;
    size_t begin = open + 1;
    int depth = 0;
    for (size_t i = begin; i < close; ++i) {
        // Commas inside nested brackets do not split, so f(1, 2), 3 gives two values.
        if (t[i].text == "(")
            ++depth;
        else if (t[i].text == ")")
            --depth;
        else if (depth == 0 && t[i].kind == Token::Punct && t[i].text == ",") {
            values.emplace_back(begin, i);
            begin = i + 1;
        }
    }
    // The last value has no comma after it. An empty list thus gives one range with equal ends,
    // which the caller takes as a reason to leave the comparison alone.
    values.emplace_back(begin, close);
    for (auto &[from, to] : values) {
        while (from < to && t[from].kind == Token::Space)
            ++from;
        while (to > from && t[to - 1].kind == Token::Space)
            --to;
    }
    return values;
}

} // namespace

void rewriteQuantifiedLists(std::vector<Token> &t)
{
    std::vector<size_t> s = solid(t);
    // Starts at 2 because an operand and an operator must come before the quantifier.
    for (size_t k = 2; k + 2 < s.size(); ++k) {
        const bool all = isWord(t[s[k]], "ALL");
        if (!(all || isWord(t[s[k]], "ANY") || isWord(t[s[k]], "SOME")) || !isComparison(t[s[k - 1]]) ||
            t[s[k + 1]].text != "(" || isWord(t[s[k + 2]], "SELECT") || isWord(t[s[k + 2]], "WITH"))
            continue;
        const size_t close = pairOf(t, s, k + 1, 1);
        if (close >= s.size())
            continue;
        const size_t first = comparedStart(t, s, k - 2);
        const auto leftBegin = t.begin() + static_cast<long>(s[first]);
        const auto leftEnd = t.begin() + static_cast<long>(s[k - 2] + 1);
        const auto values = listValues(t, s[k + 1], s[close]);
        // A bind written once takes one value: the compared expression is not written twice then.
        if (std::any_of(leftBegin, leftEnd, [](const Token &x) { return x.kind == Token::Bind; }) ||
            std::any_of(values.begin(), values.end(), [](const auto &v) { return v.first == v.second; }))
            continue;
        // The outer brackets keep the joined comparisons together next to a NOT, AND or OR: a + 1
        // >= ANY (3, 5) becomes (a + 1 >= 3 OR a + 1 >= 5).
        std::vector<Token> out{{Token::Punct, "("}};
        for (size_t n = 0; n < values.size(); ++n) {
            if (n > 0)
                out.insert(out.end(),
                           {{Token::Space, " "}, {Token::Word, all ? "AND" : "OR"}, {Token::Space, " "}});
            out.insert(out.end(), leftBegin, leftEnd);
            out.insert(out.end(), {{Token::Space, " "}, t[s[k - 1]], {Token::Space, " "}});
            out.insert(out.end(), t.begin() + static_cast<long>(values[n].first),
                       t.begin() + static_cast<long>(values[n].second));
        }
        out.push_back({Token::Punct, ")"});
        // Kept as an index, since the erase invalidates the iterators; out already holds copies of
        // all it needs.
        const size_t from = s[first];
        t.erase(leftBegin, t.begin() + static_cast<long>(s[close] + 1));
        t.insert(t.begin() + static_cast<long>(from), out.begin(), out.end());
        // The solid indexes are stale after the swap. k is then set to the new closing bracket,
        // and the loop's own step moves past it.
        s = solid(t);
        // On after the rewritten comparison.
        k = static_cast<size_t>(std::lower_bound(s.begin(), s.end(), from + out.size() - 1) - s.begin());
    }
}

} // namespace standin
