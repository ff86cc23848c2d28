/*
 * Rewrites a query grouped by several sets as one plain query per set, joined by UNION ALL.
 * expandGroupingSets finds the clauses at the top level, lets factorOf turn each GROUP BY item
 * into its list of sets, and multiplies those lists. It then writes each branch as text and
 * tokenizes the whole again. Positions throughout are indexes into the solid tokens, not into the
 * token vector, and stay valid only while that vector is unchanged.
 */
#include "standins/server/GroupingSets.h"

#include <algorithm>
#include <set>
#include <string>

namespace standin {

namespace {

using Range = std::pair<size_t, size_t>; // solid positions [first, last)

// A view of the statement: t is the caller's token vector by reference, and s holds the indexes of
// its solid tokens. Ranges are half open and count in s.
struct Query
{
    const std::vector<Token> &t;
    std::vector<size_t> s;

    const Token &at(size_t k) const { return t[s[k]]; }
    bool punct(size_t k, const char *p) const { return k < s.size() && at(k).text == p; }

    // The text of a range as written (a column is named by its text).
    std::string text(Range r) const
    {
        // Walks t rather than s, so the blanks between the solid tokens come along.
        std::string out;
        if (r.first < r.second)
            for (size_t i = s[r.first]; i <= s[r.second - 1]; ++i)
                out += t[i].text;
        return out;
    }
    // The same in capitals for comparing (quoted names keep their letters).
    std::string key(Range r) const
    {
        // Tokens are joined by one blank whatever the spacing was, so e.deptno and E . DEPTNO both
        // give "E . DEPTNO". The holds lambda relies on this form.
        std::string out;
        for (size_t k = r.first; k < r.second; ++k)
            out +=
                (out.empty() ? "" : " ") + (at(k).kind == Token::Quoted ? at(k).text : upperCase(at(k).text));
        return out;
    }
    // The ranges between the top-level commas of [from, to).
    std::vector<Range> items(size_t from, size_t to) const
    {
        std::vector<Range> out;
        int depth = 0;
        size_t start = from;
        for (size_t k = from; k < to; ++k) {
            // Commas inside parentheses do not split: a, f(b, c) gives two items. An empty range
            // gives none.
            depth += punct(k, "(") ? 1 : punct(k, ")") ? -1 : 0;
            if (depth == 0 && punct(k, ",")) {
                out.push_back({start, k});
                start = k + 1;
            }
        }
        if (start < to)
            out.push_back({start, to});
        return out;
    }
    // Answers the position of the parenthesis that closes the one at open, or s.size() when none
    // does.
    size_t close(size_t open) const
    {
        int depth = 0;
        for (size_t k = open; k < s.size(); ++k) {
            depth += punct(k, "(") ? 1 : punct(k, ")") ? -1 : 0;
            if (depth == 0)
                return k;
        }
        return s.size();
    }
    // A list element: (a, b) or a, as the ranges of its expressions; () is none.
    std::vector<Range> element(Range r) const
    {
        // The first parenthesis must close at the very end of the range. (a, b) gives two
        // expressions, while (a) + (b) stays one.
        if (punct(r.first, "(") && close(r.first) + 1 == r.second)
            return items(r.first + 1, r.second - 1);
        return {r};
    }
};

using Set = std::vector<Range>;

// The grouping sets of one GROUP BY item.
bool factorOf(const Query &q, Range item, std::vector<Set> *out, bool *special)
{
    const auto word = [&](size_t k, const char *w) { return k < item.second && isWord(q.at(k), w); };
    size_t open = 0;
    enum { Plain, Rollup, Cube, Sets } kind = Plain;
    if (word(item.first, "ROLLUP") && q.punct(item.first + 1, "("))
        kind = Rollup, open = item.first + 1;
    else if (word(item.first, "CUBE") && q.punct(item.first + 1, "("))
        kind = Cube, open = item.first + 1;
    else if (word(item.first, "GROUPING") && word(item.first + 1, "SETS") && q.punct(item.first + 2, "("))
        kind = Sets, open = item.first + 2;
    // A plain item is a factor of one set holding just itself, so it ends up in every set of the
    // product.
    if (kind == Plain) {
        out->push_back({item});
        return true;
    }
    *special = true;
    // Something follows the closing parenthesis, or it is missing; the caller answers false with
    // ORA-03001.
    if (q.close(open) + 1 != item.second)
        return false;
    std::vector<std::vector<Range>> elements;
    for (const Range &e : q.items(open + 1, item.second - 1))
        elements.push_back(q.element(e));
    if (kind == Sets) {
        for (const std::vector<Range> &e : elements) {
            for (const Range &r : e)
                if (isWord(q.at(r.first), "ROLLUP") || isWord(q.at(r.first), "CUBE") ||
                    isWord(q.at(r.first), "GROUPING"))
                    return false; // nested sets: more than is read here
            // Each element is a set of its own, so () adds the empty one.
            out->push_back(e);
        }
        return true;
    }
    if (kind == Rollup) {
        // n counts down from all the elements to none: ROLLUP (a, b) gives (a, b), (a) and (). An
        // element in parentheses is added or left out as a whole.
        for (size_t n = elements.size() + 1; n-- > 0;) {
            Set set;
            for (size_t i = 0; i < n; ++i)
                set.insert(set.end(), elements[i].begin(), elements[i].end());
            out->push_back(set);
        }
        return true;
    }
    // Twelve elements make 4096 sets, the same limit the caller puts on the product. The check
    // comes before the shift and the list of masks.
    if (elements.size() > 12)
        return false;
    const size_t all = size_t(1) << elements.size();
    std::vector<size_t> masks;
    for (size_t m = 0; m < all; ++m)
        masks.push_back(m);
    // The whole set first, the empty one last.
    std::stable_sort(masks.begin(), masks.end(),
                     [](size_t a, size_t b) { return __builtin_popcountll(a) > __builtin_popcountll(b); });
    // The first element has the highest bit. CUBE (a, b) has the masks 3, 1, 2, 0 after the sort,
    // which are the sets (a, b), (b), (a) and ().
    for (size_t m : masks) {
        Set set;
        for (size_t i = 0; i < elements.size(); ++i)
            if (m & (size_t(1) << (elements.size() - 1 - i)))
                set.insert(set.end(), elements[i].begin(), elements[i].end());
        out->push_back(set);
    }
    return true;
}

// The item's expression and the name it is shown by (alias as written, empty when it has none).
Range expressionOf(const Query &q, Range item, std::string *alias)
{
    alias->clear();
    if (item.second - item.first >= 3 && isWord(q.at(item.second - 2), "AS") &&
        isName(q.at(item.second - 1))) {
        *alias = q.at(item.second - 1).text;
        return {item.first, item.second - 2};
    }
    // An alias without AS is a name right after another name, a closing parenthesis or a literal.
    // In t.a the name follows a dot and in a + b an operator, so neither ends in an alias.
    if (item.second - item.first >= 2 && isName(q.at(item.second - 1)) && !q.punct(item.second - 2, ".") &&
        (isName(q.at(item.second - 2)) || q.punct(item.second - 2, ")") ||
         q.at(item.second - 2).kind == Token::String || q.at(item.second - 2).kind == Token::Number)) {
        *alias = q.at(item.second - 1).text;
        return {item.first, item.second - 1};
    }
    return item;
}

} // namespace

OraError expandGroupingSets(std::vector<Token> &tokens)
{
    Query q{tokens, solid(tokens)};
    const std::vector<size_t> &s = q.s;
    if (s.empty() || !isWord(q.at(0), "SELECT"))
        return {};
    // The clauses at the query's own level.
    size_t from = s.size(), group = s.size(), having = s.size(), order = s.size();
    int depth = 0;
    // Only words at depth 0 count, so the clauses of a subquery in parentheses are passed over. A
    // clause that is absent keeps the position s.size().
    for (size_t k = 1; k < s.size(); ++k) {
        depth += q.punct(k, "(") ? 1 : q.punct(k, ")") ? -1 : 0;
        if (depth != 0)
            continue;
        const Token &w = q.at(k);
        // A compound query is left as it is, with code 0.
        if (isWord(w, "UNION") || isWord(w, "INTERSECT") || isWord(w, "MINUS") || isWord(w, "EXCEPT"))
            return {};
        if (isWord(w, "FROM") && from == s.size())
            from = k;
        else if (isWord(w, "GROUP") && k + 1 < s.size() && isWord(q.at(k + 1), "BY"))
            group = k;
        else if (isWord(w, "HAVING"))
            having = k;
        else if (isWord(w, "ORDER") && k + 1 < s.size() && isWord(q.at(k + 1), "BY"))
            order = k;
    }
    // Without a FROM, from is still s.size() and so greater than group; such a query is left as it
    // is too.
    if (group == s.size() || from > group)
        return {};
    const size_t groupEnd = std::min(having, order);
    // Starts with one empty set, which leaves the first factor unchanged when multiplied. GROUP BY
    // a, ROLLUP (b) then becomes (a, b) and (a).
    std::vector<Set> sets{{}};
    bool special = false;
    for (const Range &item : q.items(group + 2, groupEnd)) {
        std::vector<Set> factor;
        if (!factorOf(q, item, &factor, &special))
            return oraError(3001);
        std::vector<Set> product;
        for (const Set &a : sets)
            for (const Set &b : factor) {
                Set joined = a;
                joined.insert(joined.end(), b.begin(), b.end());
                product.push_back(joined);
            }
        sets = product;
        // Checked after each item, so the product cannot keep growing through a long list of
        // items.
        if (sets.size() > 4096)
            return oraError(3001);
    }
    // A plain GROUP BY needs no rewriting and keeps its tokens.
    if (!special)
        return {};
    // In the branches DISTINCT would remove duplicates only within each one, not across the UNION
    // ALL, so it is refused.
    if (isWord(q.at(1), "DISTINCT") || isWord(q.at(1), "UNIQUE"))
        return oraError(3001);
    // The keys of all the sets together. A column in here but not in the current set is one that
    // the set leaves out.
    std::set<std::string> grouped;
    for (const Set &set : sets)
        for (const Range &r : set)
            grouped.insert(q.key(r));
    const std::vector<Range> selected = q.items(1, from);
    // A column named without its table is the grouped column of that name with one.
    const auto holds = [](const std::set<std::string> &keys, const std::string &key) {
        if (keys.count(key))
            return true;
        // Only a single token is looked up by its tail: DEPTNO matches "E . DEPTNO". The two
        // blanks required below keep longer grouped expressions that merely end this way from
        // matching.
        if (key.find(' ') != std::string::npos)
            return false;
        const std::string tail = " . " + key;
        return std::any_of(keys.begin(), keys.end(), [&](const std::string &k) {
            return k.size() > tail.size() && k.compare(k.size() - tail.size(), tail.size(), tail) == 0 &&
                   std::count(k.begin(), k.end(), ' ') == 2;
        });
    };
    // Text of [a, b) with GROUPING (x) and GROUPING_ID (a, ...) as the set's constants.
    const auto withGroupingValues = [&](Range r, const std::set<std::string> &in, OraError *e) {
        std::string out;
        for (size_t k = r.first; k < r.second; ++k) {
            if (k > r.first && s[k] > s[k - 1] + 1)
                out += " "; // a blank stood between the two
            const bool id = isWord(q.at(k), "GROUPING_ID");
            if ((id || isWord(q.at(k), "GROUPING")) && q.punct(k + 1, "(")) {
                const size_t end = q.close(k + 1);
                long long value = 0;
                for (const Range &arg : q.items(k + 2, end)) {
                    if (!holds(grouped, q.key(arg)))
                        *e = oraError(979);
                    // Each argument adds one bit, the first being the highest: 0 when the set
                    // groups by it, 1 when it is left out. GROUPING_ID (a, b) is 1 in the set (a)
                    // and 3 in the empty set.
                    value = value * 2 + (holds(in, q.key(arg)) ? 0 : 1);
                }
                if (!id && q.items(k + 2, end).size() != 1)
                    *e = oraError(909);
                out += std::to_string(value);
                // Continues at the closing parenthesis, which the loop's own step then passes.
                k = end;
                continue;
            }
            out += q.at(k).text;
        }
        return out;
    };
    // The lambda records an error here and goes on writing; it is looked at once all branches are
    // done, before the tokens are touched.
    OraError refused;
    std::string sql;
    for (const Set &set : sets) {
        std::set<std::string> in;
        for (const Range &r : set)
            in.insert(q.key(r));
        std::string items;
        for (const Range &item : selected) {
            std::string alias;
            const Range expression = expressionOf(q, item, &alias);
            std::string text;
            if (holds(grouped, q.key(expression)) && !holds(in, q.key(expression))) {
                // The name it would have had: its alias, else its column's.
                std::string name = alias;
                // The first branch names the columns of a compound query, so a NULL needs a name
                // as well. For e.deptno the last token gives deptno.
                if (name.empty())
                    name = quotedIdentifier(identifierName(q.at(expression.second - 1)));
                text = "NULL AS " + name;
            } else {
                text = withGroupingValues(expression, in, &refused) + (alias.empty() ? "" : " AS " + alias);
            }
            items += (items.empty() ? "" : ", ") + text;
        }
        // The text from FROM up to GROUP is copied into every branch, so a WHERE clause filters
        // each of them alike.
        std::string branch = "SELECT " + items + " " + q.text({from, group});
        std::string by;
        for (const Range &r : set)
            by += (by.empty() ? "" : ", ") + q.text(r);
        // The empty set writes no GROUP BY, so its aggregates run over all the rows: the grand
        // total.
        if (!by.empty())
            branch += " GROUP BY " + by;
        if (having < s.size())
            branch +=
                " " + withGroupingValues({having, order < s.size() && order > having ? order : s.size()}, in,
                                         &refused);
        sql += (sql.empty() ? "" : " UNION ALL ") + branch;
    }
    if (refused.code)
        return refused;
    if (order < s.size()) {
        // A compound query orders by its result's columns: each key becomes its column's place.
        std::string keys;
        for (const Range &key : q.items(order + 2, s.size())) {
            size_t end = key.second;
            std::string tail;
            // Steps back over the sort words, which are put back behind the place: for a first
            // item dept, the key dept DESC becomes 1 DESC.
            while (end > key.first && (isWord(q.at(end - 1), "ASC") || isWord(q.at(end - 1), "DESC") ||
                                       isWord(q.at(end - 1), "NULLS") || isWord(q.at(end - 1), "FIRST") ||
                                       isWord(q.at(end - 1), "LAST")))
                --end;
            tail = end < key.second ? " " + q.text({end, key.second}) : "";
            // A key that matches no select item keeps its own text, so a number already given as a
            // place stays.
            std::string place = q.text({key.first, end});
            for (size_t i = 0; i < selected.size(); ++i) {
                std::string alias;
                const Range expression = expressionOf(q, selected[i], &alias);
                if (q.key(expression) == q.key({key.first, end}) ||
                    (!alias.empty() && upperCase(alias) == q.key({key.first, end})))
                    place = std::to_string(i + 1);
            }
            keys += (keys.empty() ? "" : ", ") + place + tail;
        }
        sql += " ORDER BY " + keys;
    }
    // Replaced only at the end, because q reads tokens by reference. Every earlier return leaves
    // the statement as it was.
    tokens = tokenize(sql);
    return {};
}

} // namespace standin
