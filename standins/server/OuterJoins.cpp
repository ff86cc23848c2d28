#include "standins/server/OuterJoins.h"
#include "standins/wire/OraErrors.h"

#include <cctype>
#include <set>

namespace standin {

namespace {

using Span = std::vector<Token>;

// Splits tokens [from, to) at top-level separators.
std::vector<Span> splitTopLevel(const std::vector<Token> &t, size_t from, size_t to,
                                bool (*isSeparator)(const Token &))
{
    std::vector<Span> parts(1);
    int depth = 0;
    for (size_t i = from; i < to; ++i) {
        if (t[i].text == "(")
            ++depth;
        else if (t[i].text == ")")
            --depth;
        if (depth == 0 && isSeparator(t[i])) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(t[i]);
    }
    for (Span &part : parts) {
        while (!part.empty() && part.back().kind == Token::Space)
            part.pop_back();
        while (!part.empty() && part.front().kind == Token::Space)
            part.erase(part.begin());
    }
    return parts;
}

// The alias of a FROM item: its last word, or the table name without its owner.
std::string aliasOf(const Span &item)
{
    const std::vector<size_t> s = solid(item);
    return s.empty() ? std::string() : identifierName(item[s.back()]);
}

// Removes the marks of a condition and answers the alias they mark (empty: none).
std::string takeMark(Span &condition)
{
    std::string marked;
    const std::vector<size_t> s = solid(condition);
    std::set<size_t> drop;
    for (size_t k = 0; k + 2 < s.size(); ++k) {
        if (condition[s[k]].text != "(" || condition[s[k + 1]].text != "+" || condition[s[k + 2]].text != ")")
            continue;
        if (k >= 3 && condition[s[k - 2]].text == ".")
            marked = identifierName(condition[s[k - 3]]);
        drop.insert(s[k]);
        drop.insert(s[k + 1]);
        drop.insert(s[k + 2]);
    }
    Span kept;
    for (size_t i = 0; i < condition.size(); ++i)
        if (!drop.count(i))
            kept.push_back(condition[i]);
    condition = kept;
    return marked;
}

// The aliases a condition names ("x.c").
std::set<std::string> aliasesIn(const Span &condition)
{
    std::set<std::string> names;
    const std::vector<size_t> s = solid(condition);
    for (size_t k = 0; k + 1 < s.size(); ++k)
        if (condition[s[k + 1]].text == "." &&
            (condition[s[k]].kind == Token::Word || condition[s[k]].kind == Token::Quoted))
            names.insert(identifierName(condition[s[k]]));
    return names;
}

void append(Span &out, const Span &part)
{
    out.insert(out.end(), part.begin(), part.end());
}

} // namespace

bool rewriteOuterJoins(std::vector<Token> &t, std::string *error)
{
    // Each SELECT of a UNION joins on its own.
    int level = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].text == "(")
            ++level;
        else if (t[i].text == ")")
            --level;
        if (level != 0 || !isWord(t[i], "UNION"))
            continue;
        std::vector<Token> left(t.begin(), t.begin() + static_cast<long>(i));
        std::vector<Token> right(t.begin() + static_cast<long>(i) + 1, t.end());
        const bool leftJoined = rewriteOuterJoins(left, error);
        if (!error->empty())
            return false;
        const bool rightJoined = rewriteOuterJoins(right, error);
        if (!error->empty())
            return false;
        left.push_back(t[i]);
        left.insert(left.end(), right.begin(), right.end());
        t = left;
        return leftJoined || rightJoined;
    }
    // The top-level FROM, WHERE and the clause after WHERE.
    size_t fromAt = 0, whereAt = 0, endAt = t.size();
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].text == "(")
            ++depth;
        else if (t[i].text == ")")
            --depth;
        if (depth != 0)
            continue;
        if (!fromAt && isWord(t[i], "FROM"))
            fromAt = i;
        else if (fromAt && !whereAt && isWord(t[i], "WHERE"))
            whereAt = i;
        else if (whereAt && (isWord(t[i], "ORDER") || isWord(t[i], "GROUP") || isWord(t[i], "UNION"))) {
            endAt = i;
            break;
        }
    }
    if (!fromAt || !whereAt)
        return false;
    std::vector<Span> conditions =
        splitTopLevel(t, whereAt + 1, endAt, [](const Token &k) { return isWord(k, "AND"); });
    std::vector<Span> items =
        splitTopLevel(t, fromAt + 1, whereAt, [](const Token &k) { return k.text == ","; });
    std::vector<std::vector<Span>> onClauses(items.size());
    std::vector<Span> remaining;
    bool marked = false;
    for (Span &condition : conditions) {
        const std::string alias = takeMark(condition);
        if (alias.empty()) {
            remaining.push_back(condition);
            continue;
        }
        for (const Token &k : condition)
            if (isWord(k, "OR")) {
                *error = oraError(1719).text;
                return false;
            }
        size_t k = 0;
        while (k < items.size() && aliasOf(items[k]) != alias)
            ++k;
        if (k == items.size()) {
            *error = oraError(904, {"\"" + alias + "\""}).text;
            return false;
        }
        onClauses[k].push_back(condition);
        marked = true;
    }
    if (!marked)
        return false;

    // Each table after the ones its ON clause names.
    Span from = {t[fromAt]};
    std::set<std::string> joined;
    std::vector<bool> done(items.size(), false);
    for (size_t emitted = 0; emitted < items.size();) {
        bool progress = false;
        for (size_t k = 0; k < items.size(); ++k) {
            if (done[k])
                continue;
            bool ready = true;
            for (const Span &on : onClauses[k])
                for (const std::string &name : aliasesIn(on))
                    ready = ready && (name == aliasOf(items[k]) || joined.count(name));
            if (!ready || (emitted == 0 && !onClauses[k].empty()))
                continue;
            if (emitted == 0) {
                append(from, {{Token::Space, " "}});
            } else if (onClauses[k].empty()) {
                append(from, {{Token::Punct, ","}, {Token::Space, " "}});
            } else {
                append(from, {{Token::Space, " "}, {Token::Word, "LEFT JOIN"}, {Token::Space, " "}});
            }
            append(from, items[k]);
            for (size_t c = 0; c < onClauses[k].size(); ++c) {
                append(from,
                       {{Token::Space, " "}, {Token::Word, c == 0 ? "ON" : "AND"}, {Token::Space, " "}});
                append(from, onClauses[k][c]);
            }
            joined.insert(aliasOf(items[k]));
            done[k] = true;
            ++emitted;
            progress = true;
        }
        if (!progress) {
            *error = oraError(1416).text;
            return false;
        }
    }
    if (!remaining.empty()) {
        append(from, {{Token::Space, " "}, t[whereAt]});
        for (size_t c = 0; c < remaining.size(); ++c) {
            append(from, {{Token::Space, " "}});
            if (c > 0)
                append(from, {{Token::Word, "AND"}, {Token::Space, " "}});
            append(from, remaining[c]);
        }
    }
    append(from, {{Token::Space, " "}});
    std::vector<Token> rewritten(t.begin(), t.begin() + static_cast<long>(fromAt));
    append(rewritten, from);
    rewritten.insert(rewritten.end(), t.begin() + static_cast<long>(endAt), t.end());
    t = rewritten;
    return true;
}

} // namespace standin
