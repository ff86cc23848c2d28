/*
 * Replaces the JSON_TABLE calls in a statement's tokens by calls of korvane_json_table and points
 * the references to their columns at its numbered ones. The same parser, readSpec with
 * readColumns, serves the rewrite and readJsonTableSpec, which reads the copied spec text back, so
 * both sides number the columns alike. rewriteJsonTables first replaces the calls one by one,
 * noting alias and columns of each in a Table, and only then passes over the whole statement to
 * keep item names and rename references. Errors come back as an OraError whose code is not 0.
 */
#include "standins/server/JsonTableRewrite.h"

#include "standins/server/TableDefinition.h"

#include <map>

namespace standin {

namespace {

// open is the place of the "(" in s, whose entries are positions in t. All levels share next, so
// columns are numbered in the order written: (a, NESTED '$.x' COLUMNS (b, c), d) gives a 0, b 1, c
// 2 and d 3.
OraError readColumns(const std::vector<Token> &t, const std::vector<size_t> &s, size_t open, int *next,
                     JsonTablePath *out)
{
    const size_t close = closingParenthesis(t, s, open);
    if (close >= s.size())
        return oraError(907);
    for (size_t k = open + 1; k < close;) {
        size_t end = k;
        // A comma inside parentheses doesn't end the item, so price NUMBER(10,2) stays whole.
        for (int depth = 0; end < close && (depth > 0 || t[s[end]].text != ","); ++end)
            depth += t[s[end]].text == "(" ? 1 : t[s[end]].text == ")" ? -1 : 0;
        if (end == k)
            return oraError(904, {"\"\""});
        if (isWord(t[s[k]], "NESTED")) {
            size_t at = k + 1;
            if (at < end && isWord(t[s[at]], "PATH"))
                ++at;
            if (at + 2 >= end || t[s[at]].kind != Token::String || !isWord(t[s[at + 1]], "COLUMNS") ||
                t[s[at + 2]].text != "(")
                return oraError(907);
            JsonTablePath nested;
            nested.path = literalValue(t[s[at]]);
            if (const OraError e = readColumns(t, s, at + 2, next, &nested); e.code)
                return e;
            out->nested.push_back(std::move(nested));
        } else {
            if (!isName(t[s[k]]))
                return oraError(904, {t[s[k]].text});
            JsonTableColumn column;
            column.name = identifierName(t[s[k]]);
            // JSON keys are case-sensitive, so an unquoted name keeps the statement's spelling
            // here: firstName looks for $.firstName, whatever form column.name takes.
            column.path = "$." + (t[s[k]].kind == Token::Quoted ? column.name : t[s[k]].text);
            column.index = (*next)++;
            // Index 64 would be the hidden DOC column of the virtual table, so this limit must
            // agree with its schema.
            if (column.index >= kJsonTableColumns)
                return oraError(3001);
            for (size_t at = k + 1; at < end; ++at) {
                // Only the word right after the name can be the type. In price NUMBER(10,2) PATH
                // '$.p' that is NUMBER; the length tokens match no branch and are passed over.
                if (at == k + 1 && t[s[at]].kind == Token::Word && !isWord(t[s[at]], "FOR") &&
                    !isWord(t[s[at]], "FORMAT") && !isWord(t[s[at]], "EXISTS") && !isWord(t[s[at]], "PATH"))
                    column.type = upperCase(t[s[at]].text);
                else if (isWord(t[s[at]], "ORDINALITY"))
                    column.ordinality = true;
                else if (isWord(t[s[at]], "JSON") && isWord(t[s[at - 1]], "FORMAT"))
                    column.formatJson = true;
                else if (isWord(t[s[at]], "EXISTS"))
                    column.exists = true;
                else if (isWord(t[s[at]], "PATH") && at + 1 < end && t[s[at + 1]].kind == Token::String)
                    column.path = literalValue(t[s[++at]]);
            }
            out->columns.push_back(std::move(column));
        }
        k = end < close ? end + 1 : end;
    }
    return {};
}

// from and to bound the spec within s, with to excluded. Without a row path the whole document,
// "$", is the row source.
OraError readSpec(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t to,
                  JsonTablePath *out)
{
    size_t k = from;
    out->path = "$";
    if (k < to && t[s[k]].kind == Token::String)
        out->path = literalValue(t[s[k++]]);
    while (k < to && !isWord(t[s[k]], "COLUMNS"))
        ++k; // an error clause
    if (k + 1 >= to || t[s[k + 1]].text != "(")
        return oraError(907);
    int next = 0;
    return readColumns(t, s, k + 1, &next, out);
}

// Flattens the levels into one map, as the virtual table's columns are flat. emplace keeps the
// first index when a name occurs twice.
void collect(const JsonTablePath &path, std::map<std::string, int> *columns)
{
    for (const JsonTableColumn &c : path.columns)
        columns->emplace(c.name, c.index);
    for (const JsonTablePath &nested : path.nested)
        collect(nested, columns);
}

// Whether a name after this token is an alias rather than a reference: after a value, not after a word
// that an expression follows.
bool endsValue(const Token &t)
{
    static const char *const before[] = {"SELECT", "WHERE",    "AND",   "OR",     "NOT", "ON",     "BY",
                                         "WHEN",   "THEN",     "ELSE",  "CASE",   "IN",  "IS",     "BETWEEN",
                                         "LIKE",   "DISTINCT", "ALL",   "HAVING", "SET", "VALUES", "ANY",
                                         "SOME",   "EXISTS",   "PRIOR", "RETURN", "END"};
    // END is the one listed word that closes a value, namely a CASE. A word not listed, such as
    // FROM, counts as a value too, which leaves an unqualified name after it unchanged.
    if (t.kind == Token::Word)
        for (const char *word : before)
            if (isWord(t, word))
                return std::string(word) == "END";
    return t.kind == Token::Word || t.kind == Token::Quoted || t.kind == Token::String ||
           t.kind == Token::Number || t.text == ")";
}

struct Table
{
    std::string alias;
    std::map<std::string, int> columns;
};

// A select item that is only a reference to a JSON_TABLE column keeps the column's name.
void keepItemNames(std::vector<Token> &t, const std::vector<Table> &tables)
{
    const std::vector<size_t> s = solid(t);
    // Matches an item of one token, or of three as alias.column. An item with an alias of its own,
    // such as price AS p, has another shape and keeps that alias.
    const auto column = [&](size_t from, size_t to) -> const std::string * {
        for (const Table &table : tables) {
            const bool qualified =
                to == from + 3 && t[s[from + 1]].text == "." && identifierName(t[s[from]]) == table.alias;
            if ((to == from + 1 || qualified) && isName(t[s[to - 1]]))
                if (const auto found = table.columns.find(identifierName(t[s[to - 1]]));
                    found != table.columns.end())
                    return &found->first;
        }
        return nullptr;
    };
    std::vector<std::pair<size_t, std::string>> named; // after token, the name
    for (size_t k = 0; k < s.size(); ++k) {
        if (!isWord(t[s[k]], "SELECT"))
            continue;
        size_t at = k + 1;
        if (at < s.size() && (isWord(t[s[at]], "DISTINCT") || isWord(t[s[at]], "ALL")))
            ++at;
        int depth = 0;
        for (size_t item = at; at <= s.size(); ++at) {
            // at can equal s.size() when a SELECT has no FROM, so last is tested before s[at] is
            // read below.
            const bool last = at == s.size() || (depth == 0 && isWord(t[s[at]], "FROM"));
            if (last || (depth == 0 && t[s[at]].text == ",")) {
                if (const std::string *name = column(item, at))
                    named.emplace_back(s[at - 1], *name);
                item = at + 1;
                if (last)
                    break;
                continue;
            }
            depth += t[s[at]].text == "(" ? 1 : t[s[at]].text == ")" ? -1 : 0;
            if (depth < 0)
                break;
        }
    }
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        t.insert(t.begin() + static_cast<long>(it->first) + 1,
                 {{Token::Space, " "},
                  {Token::Word, "AS"},
                  {Token::Space, " "},
                  {Token::Quoted, quotedIdentifier(it->second)}});
}

// Each replacement is one token for one token, even when its text is alias.C1, so the positions in
// s hold through the whole pass.
void renameReferences(std::vector<Token> &t, const std::vector<Table> &tables)
{
    const std::vector<size_t> s = solid(t);
    for (size_t k = 0; k < s.size(); ++k) {
        if (!isName(t[s[k]]))
            continue;
        // A name before "(" is a function and one before "." a qualifier, so neither is taken for
        // a column.
        const bool call = k + 1 < s.size() && (t[s[k + 1]].text == "(" || t[s[k + 1]].text == ".");
        const bool afterDot = k > 0 && t[s[k - 1]].text == ".";
        for (const Table &table : tables) {
            const auto found = table.columns.find(identifierName(t[s[k]]));
            if (found == table.columns.end() || call)
                continue;
            const std::string renamed = "C" + std::to_string(found->second);
            if (afterDot && k > 1 && identifierName(t[s[k - 2]]) == table.alias) {
                t[s[k]] = {Token::Word, renamed};
                break;
            }
            const bool alias = k > 0 && (isWord(t[s[k - 1]], "AS") || endsValue(t[s[k - 1]]));
            if (!afterDot && !alias) {
                // An unqualified name gets the alias as well, since a bare C0 would be ambiguous
                // between two JSON tables. The first table that has the name wins.
                t[s[k]] = {Token::Word, table.alias + "." + renamed};
                break;
            }
        }
    }
}

} // namespace

OraError readJsonTableSpec(const std::string &spec, JsonTablePath *out)
{
    const std::vector<Token> t = tokenize(spec);
    const std::vector<size_t> s = solid(t);
    return readSpec(t, s, 0, s.size(), out);
}

// When a later call gives an error, the calls before it are already replaced in t.
OraError rewriteJsonTables(std::vector<Token> &t)
{
    std::vector<Table> tables;
    for (int number = 0;; ++number) {
        // A replacement makes the old positions stale, so the search starts afresh each time. It
        // ends because a replaced call is one token that no longer reads JSON_TABLE.
        const std::vector<size_t> s = solid(t);
        size_t k = 0;
        while (k + 1 < s.size() && !(isWord(t[s[k]], "JSON_TABLE") && t[s[k + 1]].text == "("))
            ++k;
        if (k + 1 >= s.size())
            break;
        const size_t close = closingParenthesis(t, s, k + 1);
        if (close >= s.size())
            return oraError(907);
        // Finds the comma after the expression, passing over those in inner calls such as NVL(a,
        // b).
        size_t comma = k + 2;
        for (int depth = 0; comma < close && (depth > 0 || t[s[comma]].text != ","); ++comma)
            depth += t[s[comma]].text == "(" ? 1 : t[s[comma]].text == ")" ? -1 : 0;
        if (comma >= close)
            return oraError(907);
        size_t exprEnd = comma;
        // Drops a FORMAT JSON after the expression; the bound k + 4 keeps both words inside the
        // call's parentheses.
        if (exprEnd >= k + 4 && isWord(t[s[exprEnd - 1]], "JSON") && isWord(t[s[exprEnd - 2]], "FORMAT"))
            exprEnd -= 2;
        JsonTablePath spec;
        if (const OraError e = readSpec(t, s, comma + 1, close, &spec); e.code)
            return e;
        std::string specText, expr;
        // Copied from t rather than through s, so the spaces between words survive.
        for (size_t j = s[comma + 1]; j < s[close]; ++j)
            specText += t[j].text;
        for (size_t j = s[k + 2]; j < s[exprEnd - 1] + 1; ++j)
            expr += t[j].text;
        Table table;
        size_t aliasAt = close + 1;
        if (aliasAt < s.size() && isWord(t[s[aliasAt]], "AS"))
            ++aliasAt;
        const bool aliased = aliasAt < s.size() && isName(t[s[aliasAt]]) && !isWord(t[s[aliasAt]], "WHERE") &&
                             !isWord(t[s[aliasAt]], "ON") && !isWord(t[s[aliasAt]], "JOIN") &&
                             !isWord(t[s[aliasAt]], "GROUP") && !isWord(t[s[aliasAt]], "ORDER");
        // The number keeps made-up aliases apart when a statement has several calls without one;
        // the first call would get KORVANE_JSON_TABLE_0.
        table.alias =
            aliased ? identifierName(t[s[aliasAt]]) : "KORVANE_JSON_TABLE_" + std::to_string(number);
        collect(spec, &table.columns);
        // Blanking instead of erasing keeps s valid for the alias steps below. It must come after
        // specText and expr are copied out.
        for (size_t j = s[k]; j <= s[close]; ++j)
            t[j] = {Token::Space, ""};
        t[s[k]] = {Token::Word, "korvane_json_table(" + expr + ", " + stringLiteral(specText) + ")" +
                                    (aliased ? "" : " AS " + table.alias)};
        if (aliased) {
            // The new alias token brings its own AS, so a written one is blanked first.
            for (size_t j = s[close] + 1; j < s[aliasAt]; ++j)
                t[j] = {Token::Space, ""};
            t[s[aliasAt]] = {Token::Word, " AS " + quotedIdentifier(table.alias)};
        }
        tables.push_back(std::move(table));
    }
    if (tables.empty())
        return {};
    // The order matters: keepItemNames looks for the original column names, which renameReferences
    // replaces. The names it adds follow AS, so the second pass leaves them alone.
    keepItemNames(t, tables);
    renameReferences(t, tables);
    return {};
}

} // namespace standin
