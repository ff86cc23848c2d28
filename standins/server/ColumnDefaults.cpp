/*
 * Replaces single tokens of an INSERT or UPDATE with default expressions and joins the tokens
 * again, which leaves the rest of the statement in place. Here t holds all tokens and s the
 * indexes of the solid ones, so positions such as k and j count in s and reach a token through
 * t[s[k]]. Whatever the code cannot follow makes it return the original text.
 */
#include "standins/server/ColumnDefaults.h"

#include "standins/server/RewriterTokens.h"

#include <strings.h>

namespace standin {

namespace {

// The solid index after the parenthesis that opens at s[open]; s.size() when it never closes.
size_t afterParenthesis(const std::vector<Token> &t, const std::vector<size_t> &s, size_t open)
{
    // s[open] must be the opening parenthesis, as any other token leaves the depth at 0 and ends
    // the search at once. For ( a ( b ) ) the depth runs 1, 1, 2, 2, 1, 0.
    int depth = 0;
    for (size_t k = open; k < s.size(); ++k) {
        depth += t[s[k]].text == "(" ? 1 : t[s[k]].text == ")" ? -1 : 0;
        if (depth == 0)
            return k + 1;
    }
    return s.size();
}

// [owner.]table at s[k]; k moves past it.
bool tableAt(const std::vector<Token> &t, const std::vector<size_t> &s, size_t *k, const std::string &current,
             std::string *owner, std::string *table)
{
    if (*k >= s.size() || !isName(t[s[*k]]))
        return false;
    *owner = current;
    *table = identifierName(t[s[*k]]);
    // A dot counts only when a name follows it. With an owner k moves three tokens in all,
    // otherwise one; on failure it stays where it was.
    if (*k + 2 < s.size() && t[s[*k + 1]].text == "." && isName(t[s[*k + 2]])) {
        *owner = *table;
        *table = identifierName(t[s[*k + 2]]);
        *k += 2;
    }
    ++*k;
    return true;
}

// An empty answer means the column is unknown, which callers must tell apart from the text NULL
// for a column without a default. The parentheses keep a default such as 1 + 2 together as one
// value.
std::string defaultOf(const std::vector<std::pair<std::string, std::string>> &columns,
                      const std::string &name)
{
    // A column made without quotes may be stored in the letters written; the engine matches any.
    for (const auto &[column, value] : columns)
        if (strcasecmp(column.c_str(), name.c_str()) == 0)
            return value.empty() ? "NULL" : "(" + value + ")";
    return {};
}

} // namespace

std::string withColumnDefaults(const std::string &sql, const std::string &currentSchema,
                               const ColumnDefaultsOf &columnsOf)
{
    std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    const bool insert = s.size() > 2 && isWord(t[s[0]], "INSERT") && isWord(t[s[1]], "INTO");
    const bool update = s.size() > 2 && isWord(t[s[0]], "UPDATE");
    if (!insert && !update)
        return sql;
    // This test spares statements without the word DEFAULT the column lookup below.
    bool named = false;
    for (size_t k : s)
        named = named || isWord(t[k], "DEFAULT");
    if (!named)
        return sql;
    size_t k = insert ? 2 : 1;
    std::string owner, table;
    if (!tableAt(t, s, &k, currentSchema, &owner, &table))
        return sql;
    const std::vector<std::pair<std::string, std::string>> columns = columnsOf(owner, table);
    if (columns.empty())
        return sql;
    bool changed = false;
    if (insert) {
        // INSERT INTO t [alias] [(columns)] VALUES (values)
        if (k < s.size() && isName(t[s[k]]) && !isWord(t[s[k]], "VALUES"))
            ++k;
        // names pairs each value with its column by position: the written list when there is one,
        // otherwise the table's own order.
        std::vector<std::string> names;
        if (k < s.size() && t[s[k]].text == "(") {
            const size_t end = afterParenthesis(t, s, k);
            // end lies one past the closing parenthesis, so the loop stops before that
            // parenthesis.
            for (size_t j = k + 1; j + 1 < end; ++j)
                if (isName(t[s[j]]))
                    names.push_back(identifierName(t[s[j]]));
            k = end;
        } else {
            for (const auto &column : columns)
                names.push_back(column.first);
        }
        // An INSERT that takes its rows from a query leaves here unchanged.
        if (k + 1 >= s.size() || !isWord(t[s[k]], "VALUES") || t[s[k + 1]].text != "(")
            return sql;
        const size_t close = afterParenthesis(t, s, k + 1) - 1;
        if (close >= s.size() || t[s[close]].text != ")")
            return sql;
        size_t item = 0, first = k + 2;
        int depth = 0;
        for (size_t j = k + 2; j <= close; ++j) {
            const std::string &text = t[s[j]].text;
            // Only a comma outside inner parentheses ends a value. In VALUES (1, f(2, 3), DEFAULT)
            // the comma inside f is at depth 1, so DEFAULT is item 2 and takes the third name.
            if (j == close || (depth == 0 && text == ",")) {
                // The value must be the single word DEFAULT; the bound on item protects names when
                // the list has more values than columns.
                if (j == first + 1 && isWord(t[s[first]], "DEFAULT") && item < names.size()) {
                    const std::string value = defaultOf(columns, names[item]);
                    // Returning sql rather than the tokens also discards replacements already
                    // made, so a statement is never half rewritten.
                    if (value.empty())
                        return sql;
                    t[s[first]] = {Token::Word, value};
                    changed = true;
                }
                ++item;
                first = j + 1;
                continue;
            }
            depth += text == "(" ? 1 : text == ")" ? -1 : 0;
        }
    } else {
        // UPDATE t [alias] SET [alias.]column = value, ...
        while (k < s.size() && !isWord(t[s[k]], "SET"))
            ++k;
        int depth = 0;
        for (size_t j = k + 1; j < s.size(); ++j) {
            const std::string &text = t[s[j]].text;
            // The depth test lets a WHERE inside a subquery pass, and only the statement's own one
            // ends the assignments.
            if (depth == 0 && (isWord(t[s[j]], "WHERE") || isWord(t[s[j]], "RETURNING")))
                break;
            depth += text == "(" ? 1 : text == ")" ? -1 : 0;
            const bool alone = j + 1 == s.size() || t[s[j + 1]].text == "," || isWord(t[s[j + 1]], "WHERE") ||
                               isWord(t[s[j + 1]], "RETURNING") || t[s[j + 1]].text == ";";
            // The test j < 2 has to come before the look at j - 2. In e.salary = DEFAULT the token
            // before the equals sign is salary, so an alias needs no handling.
            if (depth != 0 || !isWord(t[s[j]], "DEFAULT") || j < 2 || t[s[j - 1]].text != "=" || !alone ||
                !isName(t[s[j - 2]]))
                continue;
            const std::string value = defaultOf(columns, identifierName(t[s[j - 2]]));
            if (value.empty())
                return sql;
            t[s[j]] = {Token::Word, value};
            changed = true;
        }
    }
    if (!changed)
        return sql;
    std::string out;
    for (const Token &token : t)
        out += token.text;
    return out;
}

} // namespace standin
