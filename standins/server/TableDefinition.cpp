/*
 * Reads CREATE, ALTER, DROP and RENAME TABLE statements as tokens and works out what they mean for
 * a table's stored definition, without running any SQL. A statement is held as two lists that
 * travel together: t has all tokens, blanks included, and s has the positions in t of the solid
 * ones, so t[s[k]] is the k-th solid token. A stored CREATE is split into items, one per column or
 * table constraint, which are edited as tokens and written back as text. alterTableDefinition
 * joins these parts and hands its caller the new items, the columns kept and dropped, the
 * constraints to check against the rows, and the table settings. Storage and partition clauses go
 * into a settings map keyed by dictionary column names.
 */
#include "standins/server/TableDefinition.h"

#include "standins/server/TablePartitions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace standin {

namespace {

// ALL_TABLES writes DEGREE right-aligned in ten characters.
std::string padded(const std::string &value)
{
    // "1" becomes nine blanks and the digit. A value of ten characters or more is returned as it
    // is, not cut.
    return value.size() >= 10 ? value : std::string(10 - value.size(), ' ') + value;
}

// A size with an optional K, M or G, in bytes; false when s[k] is no number.
bool sizeAt(const std::vector<Token> &t, const std::vector<size_t> &s, size_t *k, size_t end,
            std::string *bytes)
{
    // On true, k has moved past the number and its unit; on false it has not moved.
    if (*k >= end || t[s[*k]].kind != Token::Number)
        return false;
    long long value = atoll(t[s[*k]].text.c_str());
    ++*k;
    if (*k < end && t[s[*k]].kind == Token::Word) {
        const std::string unit = upperCase(t[s[*k]].text);
        const long long factor = unit == "K"   ? 1024LL
                                 : unit == "M" ? 1024LL * 1024
                                 : unit == "G" ? 1024LL * 1024 * 1024
                                               : 0;
        // A word that is no unit is left for the caller. In "INITIAL 10 NEXT 20" the word after 10
        // is the next option, so the value stays 10 and k stops at NEXT. With "64 K" the value is
        // 64 * 1024 = 65536 and both tokens are taken.
        if (factor) {
            value *= factor;
            ++*k;
        }
    }
    *bytes = std::to_string(value);
    return true;
}

// One column and constraint list entry: its tokens, blanks included.
using Item = std::vector<Token>;

// Joins the tokens as written and trims the blanks at both ends. Blanks inside stay, and an item
// of nothing but blanks gives an empty string.
std::string itemText(const Item &item)
{
    std::string text;
    for (const Token &token : item)
        text += token.text;
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The tokens of t between solid indices [from, to), blanks included.
Item tokensBetween(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t to)
{
    if (from >= to)
        return {};
    // The run ends just before token s[to], so blanks ahead of that token belong to it. When `to`
    // is s.size() there is no such token, and the run goes to the end of t.
    return Item(t.begin() + static_cast<long>(s[from]),
                to < s.size() ? t.begin() + static_cast<long>(s[to]) : t.end());
}

// Splits solid tokens s[from, to) at the commas outside parentheses.
std::vector<Item> splitItems(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from,
                             size_t to)
{
    // For "A NUMBER(10,2), B DATE" the comma between 10 and 2 is met at depth 1 and does not
    // split, the next one is at depth 0, and the result is two items. The piece after the last
    // comma is added when the loop is done.
    std::vector<Item> items;
    int depth = 0;
    size_t start = from;
    for (size_t k = from; k < to; ++k) {
        const std::string &text = t[s[k]].text;
        if (text == "(")
            ++depth;
        else if (text == ")")
            --depth;
        else if (text == "," && depth == 0) {
            items.push_back(tokensBetween(t, s, start, k));
            start = k + 1;
        }
    }
    if (start < to)
        items.push_back(tokensBetween(t, s, start, to));
    return items;
}

// Copies the item without its blanks, so that callers can look at fixed positions: w[0] is the
// first word however the text was spaced. Code that must keep the spacing goes back to the item
// itself.
Item solidOf(const Item &item)
{
    Item out;
    for (const Token &token : item)
        if (token.kind != Token::Space)
            out.push_back(token);
    return out;
}

// The first solid word decides. Whatever starts otherwise is taken for a column, and so is an
// empty item, which callers then see as a column with an empty name.
bool isConstraintItem(const Item &item)
{
    const Item w = solidOf(item);
    return !w.empty() && (isWord(w[0], "CONSTRAINT") || isWord(w[0], "PRIMARY") || isWord(w[0], "UNIQUE") ||
                          isWord(w[0], "CHECK") || isWord(w[0], "FOREIGN"));
}

// The name comes in the form identifierName gives. Names from statements pass through the same
// function, so the two can be compared with ==.
std::string columnName(const Item &item)
{
    const Item w = solidOf(item);
    return w.empty() ? std::string() : identifierName(w[0]);
}

// A constraint: its name (empty when unnamed), kind word (PRIMARY, UNIQUE, CHECK, FOREIGN or
// REFERENCES) and the columns of its first list (key constraints) or the names it mentions (checks).
struct Constraint
{
    // The kind is the upper-case first word after an optional CONSTRAINT name, whatever that word
    // is. A DEFAULT or NOT NULL clause read as a Constraint therefore has the kind DEFAULT or NOT,
    // and matchers have to test the kind they mean.
    std::string name, kind;
    std::vector<std::string> columns;
    std::string refTable; // FOREIGN and REFERENCES: the table it names, without its schema
    std::string refOwner; // the schema it names before the table; empty when none
};

// The table a REFERENCES clause at `at` names: [owner.]table right after it (ON DELETE may follow
// without a column list).
std::string referencedTableAt(const Item &solidTokens, size_t at, std::string *owner)
{
    // For REFERENCES HR.DEPT (ID) the tokens after `at` are HR, "." and DEPT, so the owner is HR
    // and the answer DEPT. Without the dot, the first name is the table and the owner is not
    // touched. An empty answer means that no name follows.
    if (at + 1 >= solidTokens.size() || !isName(solidTokens[at + 1]))
        return {};
    if (at + 3 < solidTokens.size() && solidTokens[at + 2].text == "." && isName(solidTokens[at + 3])) {
        *owner = identifierName(solidTokens[at + 1]);
        return identifierName(solidTokens[at + 3]);
    }
    return identifierName(solidTokens[at + 1]);
}

// Reads both a constraint of the table's list and a clause inside a column, and expects tokens
// without blanks. "CONSTRAINT FK1 FOREIGN KEY (A, B) REFERENCES P (X)" gives the name FK1, the
// kind FOREIGN, the columns A and B and the refTable P.
Constraint constraintOf(const Item &solidTokens)
{
    Constraint c;
    size_t k = 0;
    if (k + 1 < solidTokens.size() && isWord(solidTokens[k], "CONSTRAINT")) {
        c.name = identifierName(solidTokens[k + 1]);
        k += 2;
    }
    if (k < solidTokens.size())
        c.kind = upperCase(solidTokens[k].text);
    for (size_t j = k; j < solidTokens.size(); ++j)
        if (isWord(solidTokens[j], "REFERENCES"))
            c.refTable = referencedTableAt(solidTokens, j, &c.refOwner);
    if (c.kind == "CHECK") {
        // A condition is not parsed: whatever isName accepts in it is collected, functions
        // included. Callers must not take the list for real columns, which is why addItem does not
        // test it and dropColumn compares it with the table's columns.
        for (size_t j = k + 1; j < solidTokens.size(); ++j)
            if (isName(solidTokens[j]))
                c.columns.push_back(identifierName(solidTokens[j]));
        return c;
    }
    // The first parenthesis holds a key's own columns. In a column's inline REFERENCES P (X) it
    // holds the other table's column instead, so hasConstraint and removeConstraints put the
    // column itself in its place.
    size_t open = k;
    while (open < solidTokens.size() && solidTokens[open].text != "(")
        ++open;
    for (size_t j = open + 1; j < solidTokens.size() && solidTokens[j].text != ")"; ++j)
        if (isName(solidTokens[j]))
            c.columns.push_back(identifierName(solidTokens[j]));
    return c;
}

// A column definition: name, type tokens and its clauses (DEFAULT, NOT NULL, NULL and inline
// constraints), each a run of solid tokens.
struct ColumnDefinition
{
    Token name;
    // The type keeps its size or precision: NUMBER(10,2) is held here as six tokens, parentheses
    // and comma included.
    Item type;
    std::vector<Item> clauses;
};

// NOT and NULL are both in the list, so NOT NULL, DEFAULT NULL and a named constraint each hold
// two words that could start a clause. columnOf decides which of them really does.
bool startsClause(const Token &t)
{
    for (const char *w : {"DEFAULT", "CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES"})
        if (isWord(t, w))
            return true;
    return false;
}

// Takes the first token as the name, then type tokens up to the first clause word outside
// parentheses, then the clauses. "QTY NUMBER(10) DEFAULT 0 NOT NULL CHECK (QTY > 0)" gives the
// type NUMBER(10) and three clauses: DEFAULT 0, NOT NULL and CHECK (QTY > 0). An empty item gives
// an empty definition.
ColumnDefinition columnOf(const Item &item)
{
    const Item w = solidOf(item);
    ColumnDefinition c;
    if (w.empty())
        return c;
    c.name = w[0];
    int depth = 0;
    size_t k = 1;
    for (; k < w.size(); ++k) {
        if (w[k].text == "(")
            ++depth;
        else if (w[k].text == ")")
            --depth;
        if (depth == 0 && startsClause(w[k]))
            break;
        c.type.push_back(w[k]);
    }
    for (; k < w.size(); ++k) {
        // A clause word does not open a new clause in three places: NULL after NOT, the word right
        // after DEFAULT, as in DEFAULT NULL, and the kind word after CONSTRAINT and its name.
        // Without the last exception, CONSTRAINT C1 CHECK (...) would fall into two clauses and
        // the check would lose its name.
        const bool opens = depth == 0 && startsClause(w[k]) && !c.clauses.empty() &&
                           !(isWord(w[k], "NULL") && isWord(c.clauses.back().back(), "NOT")) &&
                           !(c.clauses.back().size() == 1 && isWord(c.clauses.back()[0], "DEFAULT")) &&
                           !(c.clauses.back().size() == 2 && isWord(c.clauses.back()[0], "CONSTRAINT"));
        if (c.clauses.empty() || opens)
            c.clauses.emplace_back();
        if (w[k].text == "(")
            ++depth;
        else if (w[k].text == ")")
            --depth;
        c.clauses.back().push_back(w[k]);
    }
    return c;
}

// The types written only with a size, by their words.
const std::vector<std::vector<const char *>> kSizedTypes = {{"VARCHAR2"},
                                                            {"VARCHAR"},
                                                            {"NVARCHAR2"},
                                                            {"RAW"},
                                                            {"CHAR", "VARYING"},
                                                            {"CHARACTER", "VARYING"},
                                                            {"NCHAR", "VARYING"},
                                                            {"NATIONAL", "CHAR", "VARYING"},
                                                            {"NATIONAL", "CHARACTER", "VARYING"}};

// Gives error 906 when the words of a sized type are not followed by "(": VARCHAR2 alone fails and
// VARCHAR2(10) passes. CHAR VARYING needs a size, while plain CHAR is not in the table and passes.
// A result with code 0 means no error.
OraError sizeError(const ColumnDefinition &c)
{
    for (const std::vector<const char *> &words : kSizedTypes) {
        if (c.type.size() < words.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < words.size() && same; ++k)
            same = isWord(c.type[k], words[k]);
        if (same && (c.type.size() == words.size() || c.type[words.size()].text != "("))
            return oraError(906);
    }
    return {};
}

// The clause's kind word after an optional CONSTRAINT name.
std::string clauseKind(const Item &clause)
{
    // The name takes two tokens, so in CONSTRAINT C1 CHECK (...) the kind is at position 2. NOT
    // NULL gives NOT, and a clause of NULL alone gives NULL.
    const size_t at = clause.size() > 2 && isWord(clause[0], "CONSTRAINT") ? 2 : 0;
    return at < clause.size() ? upperCase(clause[at].text) : std::string();
}

// Solid tokens joined as written by hand: blanks between words, none inside "NUMBER(10,2)".
Item columnItem(const ColumnDefinition &c)
{
    // Writes the column anew from its parts. Two tokens get a blank between them unless one of
    // them is the kind of punctuation that needs none, so DEFAULT and 0 do not run together: QTY
    // NUMBER(10,2) DEFAULT 0. The spacing of the original is lost.
    Item solidTokens{c.name};
    solidTokens.insert(solidTokens.end(), c.type.begin(), c.type.end());
    for (const Item &clause : c.clauses)
        solidTokens.insert(solidTokens.end(), clause.begin(), clause.end());
    Item item;
    for (const Token &token : solidTokens) {
        if (!item.empty() && item.back().text != "(" && item.back().text != "." && item.back().text != "," &&
            token.text != "(" && token.text != ")" && token.text != "," && token.text != ".")
            item.push_back({Token::Space, " "});
        item.push_back(token);
    }
    return item;
}

// A table's definition as an editable list. Nothing parsed is stored beside the items: each
// question reads the tokens again, so an edit of an item needs no second update elsewhere.
class Definition
{
public:
    // Columns come before table constraints, an order that addItem keeps when it puts in a column.
    // The items hold their blanks as written, so a check's text survives.
    std::vector<Item> items;

    // Compares names as identifierName gives them and answers an index into items, or -1 when the
    // table has no such column. The index goes stale as soon as an item is added or removed ahead
    // of it.
    int columnAt(const std::string &name) const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (!isConstraintItem(items[i]) && columnName(items[i]) == name)
                return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> columns() const
    {
        std::vector<std::string> names;
        for (const Item &item : items)
            if (!isConstraintItem(item))
                names.push_back(columnName(item));
        return names;
    }
    // Every constraint, with the column item it sits in (-1 for a table constraint item).
    bool hasConstraint(const std::function<bool(const Constraint &)> &match) const
    {
        // Walks the items in order and stops at the first match. A matcher that always answers
        // false therefore visits all of them, and uniqueKeys, constraintNames and others use it as
        // a loop in that way. The clauses DEFAULT, NOT NULL and NULL are handed over too, under
        // those kinds.
        for (const Item &item : items) {
            if (isConstraintItem(item)) {
                if (match(constraintOf(solidOf(item))))
                    return true;
                continue;
            }
            for (const Item &clause : columnOf(item).clauses) {
                Constraint c = constraintOf(clause);
                // An inline key has no column list of its own, so it stands for the column it is
                // written in. An inline CHECK keeps the names found in its condition.
                if (c.kind == "PRIMARY" || c.kind == "UNIQUE" || c.kind == "REFERENCES")
                    c.columns = {columnName(item)};
                if (match(c))
                    return true;
            }
        }
        return false;
    }
    // Gives the constraint named `from`, of the table or inline in a column, the name `to`.
    bool renameConstraint(const std::string &from, const Token &to)
    {
        // Works on the tokens with their blanks and swaps just the name token, so the rest of the
        // item keeps its spelling and spacing. It stops at the first constraint of that name and
        // answers false when there is none.
        for (Item &item : items)
            for (size_t k = 0; k < item.size(); ++k) {
                if (!isWord(item[k], "CONSTRAINT"))
                    continue;
                size_t name = k + 1;
                while (name < item.size() && item[name].kind == Token::Space)
                    ++name;
                if (name < item.size() && isName(item[name]) && identifierName(item[name]) == from) {
                    item[name] = to;
                    return true;
                }
            }
        return false;
    }
    // Removes the constraints that match; answers how many.
    int removeConstraints(const std::function<bool(const Constraint &)> &match)
    {
        int removed = 0;
        for (size_t i = 0; i < items.size();) {
            if (isConstraintItem(items[i])) {
                if (match(constraintOf(solidOf(items[i])))) {
                    items.erase(items.begin() + static_cast<long>(i));
                    ++removed;
                    // After the erase the next item has moved to position i, so i must not go up
                    // in this turn or that item would be skipped.
                    continue;
                }
            } else {
                ColumnDefinition c = columnOf(items[i]);
                const auto before = c.clauses.size();
                std::erase_if(c.clauses, [&](const Item &clause) {
                    Constraint k = constraintOf(clause);
                    // DEFAULT, NOT NULL and NULL clauses stay whatever the matcher would say,
                    // since it is not asked about them.
                    if (k.kind != "PRIMARY" && k.kind != "UNIQUE" && k.kind != "REFERENCES" &&
                        k.kind != "CHECK")
                        return false;
                    if (k.kind != "CHECK")
                        k.columns = {columnName(items[i])};
                    return match(k);
                });
                // A column is written anew only when it lost a clause. Other columns keep their
                // text exactly as stored.
                if (c.clauses.size() != before) {
                    removed += static_cast<int>(before - c.clauses.size());
                    items[i] = columnItem(c);
                }
            }
            ++i;
        }
        return removed;
    }
};

bool parseDefinition(const std::string &storedCreate, Definition *definition)
{
    // The first parenthesis of the statement is taken for the start of the column list, and its
    // partner for the end. Text after it, such as table options, is not kept. False means there is
    // no complete list, and *definition is then untouched.
    const std::vector<Token> t = tokenize(storedCreate);
    const std::vector<size_t> s = solid(t);
    size_t open = 0;
    while (open < s.size() && t[s[open]].text != "(")
        ++open;
    const size_t close = closingParenthesis(t, s, open);
    if (close >= s.size())
        return false;
    definition->items = splitItems(t, s, open + 1, close);
    return true;
}

// Turns a column into the facts its values are checked by. "NAME VARCHAR2(30 CHAR) NOT NULL" gives
// the type VARCHAR2, the size 30, characters true because CHAR follows the number, and notNull
// true.
ColumnShape shapeOf(const Item &item)
{
    const ColumnDefinition c = columnOf(item);
    ColumnShape shape;
    shape.name = identifierName(c.name);
    if (!c.type.empty())
        shape.type = upperCase(c.type[0].text);
    shape.characters = shape.type == "NCHAR" || shape.type == "NVARCHAR2";
    // The first number right after a parenthesis is the size, so NUMBER(10,2) gives 10. A type
    // without one leaves the size at its default.
    for (size_t k = 1; k + 1 < c.type.size(); ++k) {
        if (c.type[k].text != "(" || c.type[k + 1].kind != Token::Number)
            continue;
        shape.size = strtol(c.type[k + 1].text.c_str(), nullptr, 10);
        shape.characters = shape.characters || (k + 2 < c.type.size() && isWord(c.type[k + 2], "CHAR"));
        break;
    }
    for (const Item &clause : c.clauses) {
        const std::string kind = clauseKind(clause);
        shape.hasDefault = shape.hasDefault || kind == "DEFAULT";
        // An inline PRIMARY KEY makes the column NOT NULL as well. A key in the table's own list
        // is not seen here, because just the column's item is read.
        shape.notNull = shape.notNull || kind == "NOT" || kind == "PRIMARY";
    }
    return shape;
}

bool isClauseWord(const Token &t)
{
    return isWord(t, "ADD") || isWord(t, "MODIFY") || isWord(t, "DROP");
}

// The end of a clause that starts at s[from]: the next ADD, MODIFY or DROP outside parentheses,
// or the first token that cannot belong to a column or constraint clause.
size_t clauseEnd(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from)
{
    // The search starts one past `from`, as s[from] is itself ADD, MODIFY or DROP. In "ADD (A
    // NUMBER) DROP COLUMN B" the clause of ADD ends at DROP. With no such word after it, the
    // clause runs to the end of the statement.
    int depth = 0;
    for (size_t k = from + 1; k < s.size(); ++k) {
        if (t[s[k]].text == "(")
            ++depth;
        else if (t[s[k]].text == ")")
            --depth;
        else if (depth == 0 && isClauseWord(t[s[k]]))
            return k;
    }
    return s.size();
}

// Merges the change into the stored column, so what the statement does not mention stays. MODIFY
// QTY DEFAULT 5 on "QTY NUMBER DEFAULT 0 NOT NULL" gives "QTY NUMBER DEFAULT 5 NOT NULL". Both
// errors are returned before the definition is touched.
OraError modifyColumn(Definition *d, const Item &spec)
{
    const ColumnDefinition change = columnOf(spec);
    if (const OraError e = sizeError(change); e.code)
        return e;
    const int at = d->columnAt(identifierName(change.name));
    if (at < 0)
        return oraError(904, {quotedIdentifier(identifierName(change.name))});
    ColumnDefinition column = columnOf(d->items[static_cast<size_t>(at)]);
    if (!change.type.empty())
        column.type = change.type;
    for (const Item &clause : change.clauses) {
        const std::string kind = clauseKind(clause);
        if (kind == "DEFAULT") {
            // A column has one default, so the old one goes first. The new one is put at the
            // front, ahead of NOT NULL and the constraints.
            std::erase_if(column.clauses, [](const Item &c) { return clauseKind(c) == "DEFAULT"; });
            column.clauses.insert(column.clauses.begin(), clause);
        } else if (kind == "NOT" || kind == "NULL") {
            // NOT NULL and NULL replace one another. NULL is not written back, because a column
            // without either clause already takes nulls.
            std::erase_if(column.clauses,
                          [](const Item &c) { return clauseKind(c) == "NOT" || clauseKind(c) == "NULL"; });
            if (kind == "NOT")
                column.clauses.push_back(clause);
        } else {
            column.clauses.push_back(clause);
        }
    }
    d->items[static_cast<size_t>(at)] = columnItem(column);
    return {};
}

// Adds a column or a table constraint after checking it against the definition as it stands. On an
// error nothing has been added.
OraError addItem(Definition *d, const Item &item)
{
    if (!isConstraintItem(item)) {
        if (const OraError e = sizeError(columnOf(item)); e.code)
            return e;
        if (d->columnAt(columnName(item)) >= 0)
            return oraError(1430);
        // SQLite takes the columns before the table's constraints.
        const auto constraint = std::find_if(d->items.begin(), d->items.end(), isConstraintItem);
        // Without a table constraint the search gives end(), and the column is added last.
        d->items.insert(constraint, item);
        return {};
    }
    const Constraint added = constraintOf(solidOf(item));
    // hasConstraint looks inside the columns too, so a primary key written inline also makes a
    // second one an error. The same holds for the name test below.
    if (added.kind == "PRIMARY" && d->hasConstraint([](const Constraint &c) { return c.kind == "PRIMARY"; }))
        return oraError(2260);
    if (!added.name.empty() && d->hasConstraint([&](const Constraint &c) { return c.name == added.name; }))
        return oraError(2264);
    // A check is left out of this test, since its list holds all the names of its condition and
    // not just columns.
    for (const std::string &column : added.kind == "CHECK" ? std::vector<std::string>() : added.columns)
        if (d->columnAt(column) < 0)
            return oraError(904, {quotedIdentifier(column)});
    d->items.push_back(item);
    return {};
}

// The added item as a constraint the rows must keep; false for a column, another kind of
// constraint, or one added DISABLE or NOVALIDATE.
bool validatedConstraint(const Item &item, ValidatedConstraint *out)
{
    if (!isConstraintItem(item))
        return false;
    const Item w = solidOf(item);
    const Constraint c = constraintOf(w);
    if (c.kind != "UNIQUE" && c.kind != "CHECK")
        return false;
    // Finds the parenthesis that opens the key list or the condition, and then its partner. The
    // state words are looked for after that partner, so a column called DISABLE inside the body
    // does not count as one.
    size_t open = 0;
    while (open < w.size() && w[open].text != "(")
        ++open;
    int depth = 0;
    size_t close = open;
    for (; close < w.size(); ++close) {
        depth += w[close].text == "(" ? 1 : w[close].text == ")" ? -1 : 0;
        if (depth == 0)
            break;
    }
    for (size_t j = close; j < w.size(); ++j)
        if (isWord(w[j], "DISABLE") || isWord(w[j], "NOVALIDATE"))
            return false;
    out->name = c.name;
    out->kind = c.kind;
    if (c.kind == "UNIQUE") {
        out->columns = c.columns;
        return true;
    }
    // The condition keeps its blanks: the tokens of the item between the parentheses.
    size_t seen = 0, from = 0, to = 0;
    // open and close count solid tokens, but the item also holds blanks, so `seen` counts the
    // solid ones to translate. In "CHECK (A > 0)" they are 1 and 5, which are positions 2 and 8 of
    // the item. The tokens from 3 up to 8 give "A > 0".
    for (size_t j = 0; j < item.size(); ++j) {
        if (item[j].kind == Token::Space)
            continue;
        if (seen == open)
            from = j + 1;
        if (seen == close)
            to = j;
        ++seen;
    }
    out->condition = from < to ? itemText(Item(item.begin() + long(from), item.begin() + long(to))) : "";
    return !out->condition.empty();
}

// Drops a column together with the constraints that concern it alone. Dropping A takes UNIQUE (A)
// along, but UNIQUE (A, B) refuses the drop with error 12991.
OraError dropColumn(Definition *d, const std::string &name)
{
    const int at = d->columnAt(name);
    if (at < 0)
        return oraError(904, {quotedIdentifier(name)});
    const std::vector<std::string> all = d->columns();
    const auto mentions = [&](const Constraint &c) {
        return std::find(c.columns.begin(), c.columns.end(), name) != c.columns.end();
    };
    // Constraints on this column alone go with it; one on more columns keeps it.
    const bool shared = d->hasConstraint([&](const Constraint &c) {
        if (!mentions(c))
            return false;
        // A check's names may include functions, so another name counts as shared only when it is
        // a column of this table.
        for (const std::string &other : c.columns)
            if (other != name && std::find(all.begin(), all.end(), other) != all.end())
                return true;
        return false;
    });
    if (shared)
        return oraError(12991);
    // The column goes first, while `at` still points to it, and its inline constraints go with it.
    // removeConstraints then clears the table's list and the other columns.
    d->items.erase(d->items.begin() + at);
    d->removeConstraints(mentions);
    return {};
}

} // namespace

namespace {

// Wraps a constraint's full text as a string inside a CHECK that calls a marker function. The text
// thus travels in the table's own CREATE statement and can be taken out again unchanged. For C1
// the item reads CONSTRAINT C1 CHECK (korvane_disabled('...')).
std::string keptConstraintItem(const char *function, const std::string &nameAsWritten,
                               const std::string &constraintText)
{
    return (nameAsWritten.empty() ? std::string() : "CONSTRAINT " + nameAsWritten + " ") + "CHECK (" +
           function + "(" + stringLiteral(constraintText) + "))";
}

// The reverse of keptConstraintItem. It insists on the exact shape, seven tokens from CHECK to the
// last parenthesis plus two for a name, so an ordinary check that merely mentions the function
// does not match. *constraintText is set only on true.
bool keptConstraintText(const char *function, const std::vector<Token> &solidItem,
                        std::string *constraintText)
{
    const size_t at = solidItem.size() > 2 && isWord(solidItem[0], "CONSTRAINT") ? 2 : 0;
    if (solidItem.size() != at + 7 || !isWord(solidItem[at], "CHECK") || solidItem[at + 1].text != "(" ||
        !isWord(solidItem[at + 2], function) || solidItem[at + 3].text != "(" ||
        solidItem[at + 4].kind != Token::String || solidItem[at + 5].text != ")" ||
        solidItem[at + 6].text != ")")
        return false;
    *constraintText = literalValue(solidItem[at + 4]);
    return true;
}

} // namespace

std::string disabledConstraintItem(const std::string &nameAsWritten, const std::string &constraintText)
{
    return keptConstraintItem("korvane_disabled", nameAsWritten, constraintText);
}

bool disabledConstraintText(const std::vector<Token> &solidItem, std::string *constraintText)
{
    // The writer spells the function in lower case and this reader in upper case, so the pair
    // relies on isWord not minding the case of the token. Both names must change together.
    return keptConstraintText("KORVANE_DISABLED", solidItem, constraintText);
}

// The same wrapping under a second function name, which lets a reader tell a key to another
// schema, still enforced, from a constraint that is switched off.
std::string crossKeyItem(const std::string &nameAsWritten, const std::string &constraintText)
{
    return keptConstraintItem("korvane_cross_key", nameAsWritten, constraintText);
}

bool crossKeyText(const std::vector<Token> &solidItem, std::string *constraintText)
{
    return keptConstraintText("KORVANE_CROSS_KEY", solidItem, constraintText);
}

size_t closingParenthesis(const std::vector<Token> &t, const std::vector<size_t> &s, size_t open)
{
    // s.size() stands for "not found", also when s[open] is not a parenthesis or lies past the
    // end. Callers can therefore pass a position they have not tested and compare the answer with
    // their own end.
    if (open >= s.size() || t[s[open]].text != "(")
        return s.size();
    int depth = 0;
    for (size_t k = open; k < s.size(); ++k) {
        if (t[s[k]].text == "(")
            ++depth;
        else if (t[s[k]].text == ")" && --depth == 0)
            return k;
    }
    return s.size();
}

namespace {

// The text of the tokens strictly between s[open] and s[close], blanks as written.
std::string textBetween(const std::vector<Token> &t, const std::vector<size_t> &s, size_t open, size_t close)
{
    std::string text;
    // Walks t directly between the two solid positions, which is what keeps the blanks. Both
    // positions must be valid, so callers first test what closingParenthesis gave.
    for (size_t i = s[open] + 1; i < s[close]; ++i)
        text += t[i].text;
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// ORGANIZATION EXTERNAL's parenthesis s[open, close]: TYPE, DEFAULT DIRECTORY, ACCESS PARAMETERS
// and LOCATION, recorded under "EXTERNAL." keys (a location "EXTERNAL.LOCATION.nnn" as
// "directory\nfile"). In ALTER form each stands alone after the head.
OraError readExternalClauses(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from,
                             size_t end, bool alter, TableSettings *settings, size_t *next)
{
    // The lambda tests the bound itself, so a look ahead at k + 1 or k + 2 past the end is simply
    // false.
    const auto word = [&](size_t k, const char *w) { return k < end && isWord(t[s[k]], w); };
    // The clauses are tried in one fixed order, each moving k past what it read. *next tells the
    // caller where reading stopped: CREATE requires that to be the closing parenthesis, ALTER
    // requires some progress.
    size_t k = from;
    if (!alter && word(k, "TYPE") && k + 1 < end && isName(t[s[k + 1]])) {
        (*settings)["EXTERNAL.TYPE_NAME"] = identifierName(t[s[k + 1]]);
        k += 2;
    }
    if (word(k, "DEFAULT") && word(k + 1, "DIRECTORY") && k + 2 < end && isName(t[s[k + 2]])) {
        (*settings)["EXTERNAL.DEFAULT_DIRECTORY_NAME"] = identifierName(t[s[k + 2]]);
        k += 3;
    } else if (!alter) {
        // In CREATE the default directory must be there, in ALTER it may be missing.
        return oraError(922);
    }
    if (word(k, "ACCESS") && word(k + 1, "PARAMETERS")) {
        if (word(k + 2, "USING"))
            return oraError(3001); // the stand-in runs no CLOB subquery
        const size_t close = closingParenthesis(t, s, k + 2);
        if (close >= end)
            return oraError(922);
        (*settings)["EXTERNAL.ACCESS_TYPE"] = "CLOB";
        (*settings)["EXTERNAL.ACCESS_PARAMETERS"] = textBetween(t, s, k + 2, close);
        k = close + 1;
    }
    if (word(k, "LOCATION")) {
        const size_t close = closingParenthesis(t, s, k + 1);
        if (close >= end)
            return oraError(922);
        (*settings)["EXTERNAL.LOCATIONS"] = "REPLACED";
        // The counter gives keys with three digits, so their order as text is the order written.
        // LOCATION (D1:'a.csv', 'b.csv') gives 001 with directory D1 and 002 with an empty
        // directory part before the line end.
        int position = 0;
        for (size_t j = k + 2; j < close;) {
            std::string directory;
            if (j + 2 < close && isName(t[s[j]]) && t[s[j + 1]].text == ":") {
                directory = identifierName(t[s[j]]);
                j += 2;
            }
            if (t[s[j]].kind != Token::String || (j + 1 < close && t[s[j + 1]].text != ","))
                return oraError(922);
            char key[32];
            snprintf(key, sizeof key, "EXTERNAL.LOCATION.%03d", ++position);
            (*settings)[key] = directory + "\n" + literalValue(t[s[j]]);
            // Steps over the file name and the comma after it. After the last name this passes the
            // closing parenthesis and ends the loop.
            j += 2;
        }
        k = close + 1;
    }
    *next = k;
    return {};
}

} // namespace

OraError readTableClauses(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                          bool alter, TableSettings *settings)
{
    // Reads the clauses from left to right into the settings, and a later clause overwrites an
    // earlier one of the same key. On an error the settings may already hold the clauses before
    // it, so a caller should not use them.
    const auto word = [&](size_t k, const char *w) { return k < end && isWord(t[s[k]], w); };
    const auto number = [&](size_t k) { return k < end && t[s[k]].kind == Token::Number; };
    static const std::map<std::string, const char *> kNumbers = {{"PCTFREE", "PCT_FREE"},
                                                                 {"PCTUSED", "PCT_USED"},
                                                                 {"INITRANS", "INI_TRANS"},
                                                                 {"MAXTRANS", "MAX_TRANS"}};
    // An index-organized table's segment clauses are its index's ("IOT."), after OVERFLOW the
    // overflow segment's ("OVERFLOW."); its parallel degree, cache and row movement stay the table's.
    std::string segment;
    // Writes a setting under the segment being described at that point. After OVERFLOW, TABLESPACE
    // TS2 is stored as OVERFLOW.TABLESPACE_NAME, while PARALLEL still sets the plain DEGREE.
    const auto set = [&](const std::string &column, const std::string &value) {
        const bool own = column == "DEGREE" || column == "CACHE" || column == "ROW_MOVEMENT";
        (*settings)[(own ? std::string() : segment) + column] = value;
    };
    // A caller that knows the table is index-organized puts ORGANIZATION = INDEX in the settings
    // before the call, and clauses then start out as the index's. In a CREATE the ORGANIZATION
    // INDEX clause switches to that on the way.
    const bool indexOrganized = settings->count("ORGANIZATION") && settings->at("ORGANIZATION") == "INDEX";
    if (indexOrganized)
        segment = "IOT.";
    // Each branch has to move k on or return, or the loop would not end. The order of the branches
    // counts too: the special forms of a word stand before its general one.
    for (size_t k = from; k < end;) {
        const std::string w = upperCase(t[s[k]].text);
        if (t[s[k]].kind != Token::Word)
            return oraError(922);
        if (w == "ORGANIZATION" && !alter && word(k + 1, "EXTERNAL")) {
            const size_t close = closingParenthesis(t, s, k + 2);
            if (close >= end)
                return oraError(922);
            (*settings)["ORGANIZATION"] = "EXTERNAL";
            size_t next = close;
            if (const OraError e = readExternalClauses(t, s, k + 3, close, false, settings, &next); e.code)
                return e;
            // Reading must have reached the closing parenthesis. A word left over inside means an
            // unknown clause or one out of order.
            if (next != close)
                return oraError(922);
            k = close + 1;
        } else if (w == "ORGANIZATION" && !alter && word(k + 1, "INDEX")) {
            (*settings)["ORGANIZATION"] = "INDEX";
            segment = "IOT.";
            k += 2;
        } else if (w == "ORGANIZATION" && !alter && word(k + 1, "HEAP")) {
            k += 2;
        } else if (w == "ORGANIZATION") {
            return oraError(922);
        } else if (w == "PARTITION" && !alter && word(k + 1, "BY")) {
            size_t next = k;
            if (const OraError e = readPartitioning(t, s, k + 2, end, settings, &next); e.code)
                return e;
            k = next;
        } else if (alter && (w == "DEFAULT" || w == "ACCESS" || w == "LOCATION")) {
            size_t next = k;
            if (const OraError e = readExternalClauses(t, s, k, end, true, settings, &next); e.code)
                return e;
            // DEFAULT without DIRECTORY, for example, reads nothing. Without this test the loop
            // would come back to the same word forever.
            if (next == k)
                return oraError(922);
            k = next;
        } else if (w == "REJECT" && word(k + 1, "LIMIT") && k + 2 < end &&
                   (number(k + 2) || word(k + 2, "UNLIMITED"))) {
            (*settings)["EXTERNAL.REJECT_LIMIT"] = upperCase(t[s[k + 2]].text);
            k += 3;
        } else if (w == "MAPPING" && word(k + 1, "TABLE")) {
            (*settings)["MAPPING"] = "YES";
            k += 2;
        } else if (w == "NOMAPPING" && alter) {
            (*settings)["MAPPING"] = "NO";
            ++k;
        } else if (w == "PCTTHRESHOLD" && number(k + 1)) {
            (*settings)["IOT.PCT_THRESHOLD"] = t[s[k + 1]].text;
            k += 2;
        } else if (w == "INCLUDING" && k + 1 < end && isName(t[s[k + 1]])) {
            (*settings)["IOT.INCLUDE_COLUMN_NAME"] = identifierName(t[s[k + 1]]);
            k += 2;
        } else if (w == "OVERFLOW" || (w == "ADD" && alter && word(k + 1, "OVERFLOW"))) {
            (*settings)["OVERFLOW"] = "YES";
            segment = "OVERFLOW.";
            k += w == "ADD" ? 2 : 1;
        } else if ((w == "COMPRESS" || w == "NOCOMPRESS") && (indexOrganized || segment == "IOT.")) {
            // An index-organized table compresses the prefix of its key.
            (*settings)["IOT.COMPRESSION"] = w == "COMPRESS" ? "ENABLED" : "DISABLED";
            (*settings)["IOT.PREFIX_LENGTH"] = w == "NOCOMPRESS" ? ""
                                               : number(k + 1)   ? t[s[k + 1]].text
                                                                 : "KEY";
            // COMPRESS 2 takes two tokens and stores the prefix length 2. COMPRESS alone takes one
            // and stores KEY.
            k += w == "COMPRESS" && number(k + 1) ? 2 : 1;
        } else if (w == "MOVE" && alter) {
            ++k;
        } else if (w == "TABLESPACE") {
            if (k + 1 >= end || !isName(t[s[k + 1]]))
                return oraError(922);
            set("TABLESPACE_NAME", identifierName(t[s[k + 1]]));
            k += 2;
        } else if (w == "LOGGING" || w == "NOLOGGING") {
            set("LOGGING", w == "LOGGING" ? "YES" : "NO");
            ++k;
        } else if (w == "COMPRESS" || w == "NOCOMPRESS") {
            set("COMPRESSION", w == "COMPRESS" ? "ENABLED" : "DISABLED");
            ++k;
            // COMPRESS BASIC, COMPRESS FOR ALL OPERATIONS, COMPRESS FOR OLTP
            if (w == "COMPRESS" && word(k, "BASIC")) {
                ++k;
            } else if (w == "COMPRESS" && word(k, "FOR")) {
                // Skips FOR and the word after it, which is enough for FOR OLTP. FOR ALL
                // OPERATIONS has a third word, taken below.
                k += 2;
                if (word(k, "OPERATIONS"))
                    ++k;
            }
        } else if (w == "CACHE" || w == "NOCACHE") {
            set("CACHE", w == "CACHE" ? "    Y" : "    N");
            ++k;
        } else if (w == "NOPARALLEL") {
            set("DEGREE", padded("1"));
            ++k;
        } else if (w == "PARALLEL") {
            // The degree is optional: k moves past a number only when there is one, so in PARALLEL
            // NOLOGGING the second word is left for the next turn and the degree is DEFAULT.
            ++k;
            if (number(k))
                set("DEGREE", padded(t[s[k++]].text));
            else
                set("DEGREE", padded("DEFAULT"));
        } else if ((w == "ENABLE" || w == "DISABLE") && word(k + 1, "ROW") && word(k + 2, "MOVEMENT")) {
            set("ROW_MOVEMENT", w == "ENABLE" ? "ENABLED" : "DISABLED");
            k += 3;
        } else if (kNumbers.count(w)) {
            if (!number(k + 1))
                return oraError(922);
            set(kNumbers.at(w), t[s[k + 1]].text);
            k += 2;
        } else if (w == "STORAGE") {
            const size_t close = closingParenthesis(t, s, k + 1);
            if (close >= end)
                return oraError(922);
            static const std::map<std::string, const char *> kStorage = {
                {"INITIAL", "INITIAL_EXTENT"}, {"NEXT", "NEXT_EXTENT"},         {"MINEXTENTS", "MIN_EXTENTS"},
                {"MAXEXTENTS", "MAX_EXTENTS"}, {"PCTINCREASE", "PCT_INCREASE"}, {"FREELISTS", "FREELISTS"}};
            for (size_t j = k + 2; j < close;) {
                // Options with a word as value come before the size table, else MAXEXTENTS
                // UNLIMITED would fail as a size. The comma expression steps over the option's
                // name before sizeAt reads the value. STORAGE (INITIAL 64 K NEXT 1 M) gives 65536
                // and 1048576.
                const std::string option = upperCase(t[s[j]].text);
                std::string value;
                if (option == "FREELIST" && j + 2 < close && isWord(t[s[j + 1]], "GROUPS") &&
                    t[s[j + 2]].kind == Token::Number) {
                    set("FREELIST_GROUPS", t[s[j + 2]].text);
                    j += 3;
                } else if (option == "BUFFER_POOL" && j + 1 < close && t[s[j + 1]].kind == Token::Word) {
                    set("BUFFER_POOL", upperCase(t[s[j + 1]].text));
                    j += 2;
                } else if (option == "MAXEXTENTS" && j + 1 < close && isWord(t[s[j + 1]], "UNLIMITED")) {
                    set("MAX_EXTENTS", "2147483645");
                    j += 2;
                } else if (kStorage.count(option) && (++j, sizeAt(t, s, &j, close, &value))) {
                    set(kStorage.at(option), value);
                } else {
                    return oraError(922);
                }
            }
            k = close + 1;
        } else {
            return oraError(922);
        }
    }
    return {};
}

OraError readIndexClauses(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                          TableSettings *settings)
{
    // Takes out the clauses that belong to an index and collects the positions of the other tokens
    // here. The list has the same form as s, so readTableClauses can read it as if the index words
    // had not been written.
    std::vector<size_t> storage;
    for (size_t k = from; k < end; ++k) {
        const std::string w = t[s[k]].kind == Token::Word ? upperCase(t[s[k]].text) : "";
        if (w == "ONLINE" || w == "NOSORT") {
            continue;
        } else if (w == "LOCAL") {
            // Partitioned as its table is; the partitions it names are its table's.
            (*settings)["PARTITIONED"] = "YES";
            if (k + 1 < end && t[s[k + 1]].text == "(") {
                // k stops on the closing parenthesis and the loop's own ++k passes it. The
                // partition list inside is not read.
                k = closingParenthesis(t, s, k + 1);
                if (k >= end)
                    return oraError(907);
            }
        } else if (w == "GLOBAL" && k + 1 < end && isWord(t[s[k + 1]], "PARTITION")) {
            return oraError(3001);
        } else if (w == "COMPUTE" && k + 1 < end && isWord(t[s[k + 1]], "STATISTICS")) {
            ++k;
        } else if (w == "REVERSE") {
            (*settings)["INDEX_TYPE"] = "NORMAL/REV";
        } else if (w == "VISIBLE" || w == "INVISIBLE") {
            (*settings)["VISIBILITY"] = w;
        } else if (w == "UNUSABLE") {
            (*settings)["STATUS"] = "UNUSABLE";
        } else if (w == "COMPRESS" && k + 1 < end && t[s[k + 1]].kind == Token::Number) {
            (*settings)["COMPRESSION"] = "ENABLED";
            (*settings)["PREFIX_LENGTH"] = t[s[++k]].text;
        } else if (w == "CACHE" || w == "NOCACHE" || w == "PCTUSED" || w == "MOVE" ||
                   ((w == "ENABLE" || w == "DISABLE") && k + 1 < end && isWord(t[s[k + 1]], "ROW"))) {
            // These are refused here because readTableClauses would accept some of them, CACHE and
            // PCTUSED for instance, as settings of a table.
            return oraError(922); // a table's clause only
        } else {
            storage.push_back(s[k]);
        }
    }
    return readTableClauses(t, storage, 0, storage.size(), false, settings);
}

std::vector<std::string> definedColumns(const std::string &storedCreate)
{
    // Gives the column names in their stored order, and an empty list when the text has no column
    // list.
    Definition d;
    return parseDefinition(storedCreate, &d) ? d.columns() : std::vector<std::string>();
}

std::vector<std::string> definedItems(const std::string &storedCreate)
{
    Definition d;
    std::vector<std::string> items;
    if (parseDefinition(storedCreate, &d))
        for (const Item &item : d.items)
            items.push_back(itemText(item));
    return items;
}

bool hasPrimaryKey(const std::string &storedCreate)
{
    // Counts a key written inside a column as well as one in the table's list. Text that cannot be
    // read gives false.
    Definition d;
    return parseDefinition(storedCreate, &d) &&
           d.hasConstraint([](const Constraint &c) { return c.kind == "PRIMARY"; });
}

bool alteredTable(const std::string &sql, const std::string &currentSchema, std::string *schema,
                  std::string *table)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    if (s.size() < 4 || !isWord(t[s[0]], "ALTER") || !isWord(t[s[1]], "TABLE") || !isName(t[s[2]]))
        return false;
    // `next` is the solid position of the first word after the table's name: 3 for ALTER TABLE EMP
    // and 5 for ALTER TABLE HR.EMP, where the dot and the second name take two more. The schema
    // and table are set before the RENAME test, so they mean something only when the answer is
    // true.
    size_t next = 3;
    *schema = currentSchema;
    if (s.size() > 5 && t[s[3]].text == "." && isName(t[s[4]])) {
        *schema = identifierName(t[s[2]]);
        *table = identifierName(t[s[4]]);
        next = 5;
    } else {
        *table = identifierName(t[s[2]]);
    }
    // RENAME [COLUMN] runs as SQLite's own, which renames the column in every index and constraint;
    // RENAME CONSTRAINT is the stand-in's.
    return next < s.size() &&
           (!isWord(t[s[next]], "RENAME") || (next + 1 < s.size() && isWord(t[s[next + 1]], "CONSTRAINT")));
}

bool tableFromQuery(const std::string &sql, const std::string &currentSchema, std::string *schema,
                    std::string *table)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    if (s.size() < 5 || !isWord(t[s[0]], "CREATE") || !isWord(t[s[1]], "TABLE") || !isName(t[s[2]]))
        return false;
    // Tells HR.T from T by the dot, which moves the later positions by two. AS must follow the
    // name directly, so a CREATE TABLE with a column list answers false.
    const bool qualified = s.size() > 6 && t[s[3]].text == "." && isName(t[s[4]]);
    *schema = qualified ? identifierName(t[s[2]]) : currentSchema;
    *table = identifierName(t[s[qualified ? 4 : 2]]);
    return isWord(t[s[qualified ? 5 : 3]], "AS");
}

bool renamedTable(const std::string &sql, const std::string &currentSchema, std::string *schema,
                  std::string *from, std::string *to)
{
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    // The tests below compare exact token counts, so a closing ";" has to go first.
    if (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    *schema = currentSchema;
    // The short form RENAME A TO B has no place for a schema, so the table is taken from the
    // current one.
    if (s.size() == 4 && isWord(t[s[0]], "RENAME") && isName(t[s[1]]) && isWord(t[s[2]], "TO") &&
        isName(t[s[3]])) {
        *from = identifierName(t[s[1]]);
        *to = identifierName(t[s[3]]);
        return true;
    }
    size_t k = 3;
    if (s.size() < 6 || !isWord(t[s[0]], "ALTER") || !isWord(t[s[1]], "TABLE") || !isName(t[s[2]]))
        return false;
    *from = identifierName(t[s[2]]);
    if (t[s[3]].text == "." && isName(t[s[4]])) {
        *schema = *from;
        *from = identifierName(t[s[4]]);
        k = 5;
    }
    // RENAME, TO and the new name must be the last three tokens. ALTER TABLE T RENAME COLUMN A TO
    // B has more and answers false.
    if (k + 3 != s.size() || !isWord(t[s[k]], "RENAME") || !isWord(t[s[k + 1]], "TO") || !isName(t[s[k + 2]]))
        return false;
    *to = identifierName(t[s[k + 2]]);
    return true;
}

// A named key or check written in its column's definition, taken out of the column as the same
// constraint of the table's list (which ENABLE and DISABLE CONSTRAINT change); null when there is none.
Item *columnConstraintMovedOut(Definition *d, const std::string &name)
{
    for (Item &item : d->items) {
        if (isConstraintItem(item))
            continue;
        ColumnDefinition column = columnOf(item);
        for (auto clause = column.clauses.begin(); clause != column.clauses.end(); ++clause) {
            const std::string kind = clauseKind(*clause);
            if (clause->size() < 3 || !isWord((*clause)[0], "CONSTRAINT") ||
                identifierName((*clause)[1]) != name ||
                (kind != "REFERENCES" && kind != "PRIMARY" && kind != "UNIQUE" && kind != "CHECK"))
                continue;
            // The words after the kind (PRIMARY KEY's KEY included) follow the column's name; a
            // reference and a check keep their own first word.
            const std::string head = kind == "REFERENCES" ? " FOREIGN KEY (" + column.name.text + ")"
                                     : kind == "PRIMARY"  ? " PRIMARY KEY (" + column.name.text + ")"
                                     : kind == "UNIQUE"   ? " UNIQUE (" + column.name.text + ")"
                                                          : "";
            // The number of leading tokens that the new head replaces: CONSTRAINT, the name,
            // PRIMARY and KEY make 4, UNIQUE makes 3, and REFERENCES and CHECK keep their word, so
            // 2. In column DEPT_ID, CONSTRAINT FK1 REFERENCES DEPT becomes CONSTRAINT FK1 FOREIGN
            // KEY (DEPT_ID) REFERENCES DEPT.
            const size_t rest = kind == "PRIMARY" ? 4 : kind == "UNIQUE" ? 3 : 2;
            // ON DELETE SET NULL: the column's reading took NULL for a clause of its own.
            if (const auto next = std::next(clause); kind == "REFERENCES" && isWord(clause->back(), "SET") &&
                                                     next != column.clauses.end() && next->size() == 1 &&
                                                     isWord(next->front(), "NULL")) {
                clause->push_back(next->front());
                // Erasing the element behind `clause` leaves that iterator valid, so it can still
                // be used below.
                column.clauses.erase(next);
            }
            std::string text = "CONSTRAINT " + (*clause)[1].text + head;
            for (size_t k = rest; k < clause->size(); ++k)
                text += ((*clause)[k].text == "(" || (*clause)[k].text == ")" || (*clause)[k].text == "," ||
                                 (*clause)[k].text == "."
                             ? ""
                             : " ") +
                        (*clause)[k].text;
            column.clauses.erase(clause);
            // The column is written back before the push_back, which may move the items in memory
            // and leave `item` dangling. For the same reason the function returns at once, and the
            // pointer it gives holds only until the list changes again.
            item = columnItem(column);
            d->items.push_back(tokenize(text));
            return &d->items.back();
        }
    }
    return nullptr;
}

// Applies one ALTER TABLE to the stored definition in stages: a constraint's state, a constraint's
// new name, the ADD, MODIFY and DROP clauses, and the table clauses last. rebuild is set when the
// column and constraint list was edited. *out can be partly filled when an error comes back, so it
// counts only without one.
OraError alterTableDefinition(const std::string &sql, const std::string &storedCreate, TableAlteration *out)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    // k is the first word after the table's name, two positions further on when a schema stands
    // before it.
    size_t k = s.size() > 3 && t[s[3]].text == "." ? 5 : 3;
    // MODIFY CONSTRAINT name ENABLE | DISABLE [VALIDATE | NOVALIDATE] is the same change as
    // ENABLE | DISABLE [VALIDATE | NOVALIDATE] CONSTRAINT name.
    if (k + 4 <= s.size() && k + 5 >= s.size() && isWord(t[s[k]], "MODIFY") &&
        isWord(t[s[k + 1]], "CONSTRAINT") && isName(t[s[k + 2]]) &&
        (isWord(t[s[k + 3]], "ENABLE") || isWord(t[s[k + 3]], "DISABLE")) &&
        (k + 4 == s.size() || isWord(t[s[k + 4]], "VALIDATE") || isWord(t[s[k + 4]], "NOVALIDATE"))) {
        // MODIFY CONSTRAINT C1 DISABLE NOVALIDATE becomes DISABLE NOVALIDATE CONSTRAINT C1, with
        // the text before MODIFY copied as it is. The new statement starts its change with ENABLE
        // or DISABLE, so the second call does not come back here.
        std::string same;
        for (size_t i = 0; i < s[k]; ++i)
            same += t[i].text;
        same += t[s[k + 3]].text + (k + 4 < s.size() ? " " + t[s[k + 4]].text : std::string()) +
                " CONSTRAINT " + t[s[k + 2]].text;
        return alterTableDefinition(same, storedCreate, out);
    }
    Definition d;
    if (!parseDefinition(storedCreate, &d))
        return oraError(942);
    // Taken before any change, for the comparison that fills kept and dropped at the end.
    const std::vector<std::string> before = d.columns();
    std::set<std::string> addedColumns;
    // ENABLE | DISABLE [VALIDATE | NOVALIDATE] CONSTRAINT name: the constraint of the list stays,
    // enforced or not; enabled without validation, the rows it holds are not checked.
    const bool stated =
        k + 4 == s.size() && (isWord(t[s[k + 1]], "VALIDATE") || isWord(t[s[k + 1]], "NOVALIDATE"));
    const bool unchecked = stated && isWord(t[s[k + 1]], "NOVALIDATE");
    // `at` is the position just before CONSTRAINT. In DISABLE CONSTRAINT C1 that is DISABLE
    // itself; in DISABLE NOVALIDATE CONSTRAINT C1 it is the second word.
    const size_t at = stated ? k + 1 : k;
    if (at + 3 == s.size() && (isWord(t[s[k]], "ENABLE") || isWord(t[s[k]], "DISABLE")) &&
        isWord(t[s[at + 1]], "CONSTRAINT") && isName(t[s[at + 2]])) {
        const bool enable = isWord(t[s[k]], "ENABLE");
        const std::string name = identifierName(t[s[at + 2]]);
        Item *found = nullptr;
        for (Item &item : d.items)
            if (isConstraintItem(item) && constraintOf(solidOf(item)).name == name)
                found = &item;
        // The state is changed on a whole item of the table's list, so a constraint still written
        // in its column is moved there first. `found` points into d.items, so the list must not
        // grow or shrink while it is in use.
        if (!found)
            found = columnConstraintMovedOut(&d, name);
        if (!found)
            return oraError(enable ? 2430 : 2431, {name});
        // A disabled one is kept as a check that holds its text (disabledConstraintItem): enabling it
        // writes that text again, and disabling it again changes nothing.
        std::string text;
        // An enforced key to another schema is kept wrapped as well; its state words are its own.
        if (crossKeyText(solidOf(*found), &text))
            *found = tokenize(text);
        const bool off = disabledConstraintText(solidOf(*found), &text);
        if (off && enable)
            *found = tokenize(text);
        if (!off || enable) {
            // Its state words after the body go; DISABLE is written again when it is to be off.
            int depth = 0;
            // The depth keeps words inside the parentheses, such as a column called ENABLE, from
            // being taken for state words.
            std::erase_if(*found, [&depth](const Token &token) {
                depth += token.text == "(" ? 1 : token.text == ")" ? -1 : 0;
                return depth == 0 && (isWord(token, "ENABLE") || isWord(token, "DISABLE") ||
                                      isWord(token, "VALIDATE") || isWord(token, "NOVALIDATE"));
            });
            if (enable && unchecked) {
                out->enabled.push_back(itemText(*found) + " NOVALIDATE");
            } else if (enable) {
                // Only a plain ENABLE asks for the rows to be checked, and validatedConstraint
                // picks out the unique keys and checks among them. It reads the text after the
                // state words were removed, so an old DISABLE does not hide the constraint.
                out->enabled.push_back(itemText(*found));
                if (ValidatedConstraint validated; validatedConstraint(*found, &validated))
                    out->validated.push_back(validated);
            } else {
                found->push_back({Token::Space, " "});
                found->push_back({Token::Word, "DISABLE"});
            }
        }
        out->rebuild = true;
        // Marks the statement as read to its end, so the stages below find nothing more to do.
        k = s.size();
    }
    if (k < s.size() && isWord(t[s[k]], "RENAME")) {
        // RENAME CONSTRAINT old TO new, alone in its statement.
        if (k + 5 != s.size() || !isName(t[s[k + 2]]) || !isWord(t[s[k + 3]], "TO") || !isName(t[s[k + 4]]))
            return oraError(905);
        const std::string to = identifierName(t[s[k + 4]]);
        // The new name must not be in use in this table, which also refuses a rename of a
        // constraint to its own name.
        if (d.hasConstraint([&](const Constraint &c) { return c.name == to; }))
            return oraError(2264);
        if (!d.renameConstraint(identifierName(t[s[k + 2]]), t[s[k + 4]]))
            return oraError(23292);
        out->rebuild = true;
        out->renamedConstraint = to;
        k = s.size();
    }
    // ADD OVERFLOW gives an index-organized table its overflow segment: a table clause.
    while (k < s.size() && isClauseWord(t[s[k]]) &&
           !(isWord(t[s[k]], "ADD") && k + 1 < s.size() && isWord(t[s[k + 1]], "OVERFLOW"))) {
        const std::string clause = upperCase(t[s[k]].text);
        // One turn handles one clause, and the next begins at its end. The clauses act on the same
        // definition in order, so a later one sees what an earlier one changed.
        const size_t end = clauseEnd(t, s, k);
        const size_t body = k + 1;
        OraError error;
        if (body >= end) {
            error = oraError(905);
        } else if (clause == "DROP" && isWord(t[s[body]], "CONSTRAINT")) {
            const std::string name = body + 1 < end ? identifierName(t[s[body + 1]]) : std::string();
            // The length is tested first. With the name missing, `name` is empty and would
            // otherwise match the constraints that have no name.
            if (body + 2 != end ||
                d.removeConstraints([&](const Constraint &c) { return c.name == name; }) == 0)
                error = oraError(2443);
        } else if (clause == "DROP" && isWord(t[s[body]], "PRIMARY")) {
            if (body + 1 >= end || !isWord(t[s[body + 1]], "KEY"))
                error = oraError(905);
            else if (d.removeConstraints([](const Constraint &c) { return c.kind == "PRIMARY"; }) == 0)
                error = oraError(2441);
        } else if (clause == "DROP") {
            std::vector<std::string> names;
            // Two forms are taken: DROP COLUMN A, and DROP (A, B), where the parenthesis must
            // close the clause. The commas of the second are passed over because they are no
            // names.
            if (isWord(t[s[body]], "COLUMN") && body + 2 == end && isName(t[s[body + 1]])) {
                names.push_back(identifierName(t[s[body + 1]]));
            } else if (t[s[body]].text == "(" && closingParenthesis(t, s, body) + 1 == end) {
                for (size_t j = body + 1; j + 1 < end; ++j)
                    if (isName(t[s[j]]))
                        names.push_back(identifierName(t[s[j]]));
            } else {
                error = oraError(905);
            }
            for (const std::string &name : names)
                if (!error.code)
                    error = dropColumn(&d, name);
        } else {
            // ADD (A NUMBER, B DATE) is split into two items, while ADD A NUMBER is one item as it
            // stands. The parenthesis counts as a list only when its partner is the clause's last
            // token.
            const bool listed = t[s[body]].text == "(" && closingParenthesis(t, s, body) + 1 == end;
            const std::vector<Item> items = listed ? splitItems(t, s, body + 1, end - 1)
                                                   : std::vector<Item>{tokensBetween(t, s, body, end)};
            for (const Item &item : items) {
                if (error.code)
                    break;
                // A column the statement adds twice is a duplicate of its own list, not of the table.
                if (clause == "ADD" && !isConstraintItem(item) &&
                    !addedColumns.insert(columnName(item)).second) {
                    error = oraError(957);
                    break;
                }
                error = clause == "ADD" ? addItem(&d, item) : modifyColumn(&d, item);
                // A new unique key or check is noted for a test against the rows only after it was
                // added without error. Columns and other kinds of constraint are turned away by
                // validatedConstraint.
                if (ValidatedConstraint added;
                    !error.code && clause == "ADD" && validatedConstraint(item, &added))
                    out->validated.push_back(added);
            }
        }
        if (error.code)
            return error;
        out->rebuild = true;
        k = end;
    }
    // What follows the last column or constraint clause must be table clauses, and anything else
    // is an error. A statement with nothing but these, such as NOLOGGING, changes the settings and
    // leaves rebuild as it was.
    if (const OraError error = readTableClauses(t, s, k, s.size(), true, &out->settings); error.code)
        return error;
    for (const Item &item : d.items)
        out->items.push_back(itemText(item));
    // kept pairs a column's old name with its new one, the same here because no column is renamed.
    // With columns A and B, DROP COLUMN B ADD C DATE gives the pair A and A, puts B in dropped,
    // and leaves C to appear among the items alone.
    for (const std::string &column : d.columns())
        if (std::find(before.begin(), before.end(), column) != before.end())
            out->kept.emplace_back(column, column);
    for (const std::string &column : before)
        if (d.columnAt(column) < 0)
            out->dropped.push_back(column);
    return {};
}

OraError columnSizeError(const std::vector<Token> &item)
{
    // A constraint item has no type, so it passes without being read as a column.
    return isConstraintItem(item) ? OraError{} : sizeError(columnOf(item));
}

bool droppedTable(const std::string &sql, const std::string &currentSchema, DroppedTable *out)
{
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    if (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.size() < 3 || !isWord(t[s[0]], "DROP") || !isWord(t[s[1]], "TABLE") || !isName(t[s[2]]))
        return false;
    *out = {};
    out->schema = currentSchema;
    out->table = identifierName(t[s[2]]);
    size_t k = 3;
    if (k + 1 < s.size() && t[s[k]].text == "." && isName(t[s[k + 1]])) {
        // The first name turns out to be the schema once a dot and a second name follow, so it is
        // moved over before the table is set.
        out->schema = out->table;
        out->table = identifierName(t[s[k + 1]]);
        k += 2;
    }
    // The server takes CONSTRAINT for CONSTRAINTS.
    if (k + 1 < s.size() && isWord(t[s[k]], "CASCADE") &&
        (isWord(t[s[k + 1]], "CONSTRAINTS") || isWord(t[s[k + 1]], "CONSTRAINT"))) {
        out->cascadeConstraints = true;
        k += 2;
    }
    if (k < s.size() && isWord(t[s[k]], "PURGE"))
        ++k;
    // True only when all tokens were used. DROP TABLE T CASCADE without CONSTRAINTS, or with a
    // word after PURGE, leaves some and answers false.
    return k == s.size();
}

TableAlteration withoutForeignKeysTo(const std::string &storedCreate, const std::string &schema,
                                     const std::string &refSchema, const std::string &table)
{
    TableAlteration out;
    Definition d;
    if (!parseDefinition(storedCreate, &d))
        return out;
    // A reference without an owner means a table in the same schema as the one that holds it. In a
    // table of HR, REFERENCES DEPT therefore matches DEPT of HR, but not a DEPT elsewhere.
    const auto names = [&](const Constraint &c) {
        return (c.kind == "FOREIGN" || c.kind == "REFERENCES") && c.refTable == table &&
               (c.refOwner.empty() ? schema : c.refOwner) == refSchema;
    };
    // A disabled key is kept as a check holding its text: it goes as well.
    const auto before = d.items.size();
    // Read directly, a wrapped key is a CHECK and would not match. Its kept text is parsed as a
    // constraint of its own, so a disabled key or one to another schema is judged by the table it
    // names.
    std::erase_if(d.items, [&](const Item &item) {
        std::string text;
        return isConstraintItem(item) &&
               (disabledConstraintText(solidOf(item), &text) || crossKeyText(solidOf(item), &text)) &&
               names(constraintOf(solidOf(tokenize(text))));
    });
    const int removed = static_cast<int>(before - d.items.size()) + d.removeConstraints(names);
    // With nothing removed the answer has rebuild false and no items, which tells the caller to
    // leave the table alone.
    if (removed == 0)
        return out;
    out.rebuild = true;
    for (const Item &item : d.items)
        out.items.push_back(itemText(item));
    for (const std::string &column : d.columns())
        out.kept.emplace_back(column, column);
    return out;
}

std::vector<ForeignKeyClause> addedForeignKeys(const std::string &alterSql)
{
    const std::vector<Token> t = tokenize(alterSql);
    const std::vector<size_t> s = solid(t);
    std::vector<ForeignKeyClause> keys;
    for (size_t k = s.size() > 3 && t[s[3]].text == "." ? 5 : 3; k < s.size() && isClauseWord(t[s[k]]);) {
        const size_t end = clauseEnd(t, s, k), body = k + 1;
        const bool add = isWord(t[s[k]], "ADD");
        // k moves on before the first continue, so a clause that is passed over cannot hold up the
        // loop.
        k = end;
        if (!add || body >= end)
            continue;
        const bool listed = t[s[body]].text == "(" && closingParenthesis(t, s, body) + 1 == end;
        for (const Item &item : listed ? splitItems(t, s, body + 1, end - 1)
                                       : std::vector<Item>{tokensBetween(t, s, body, end)}) {
            const Item w = solidOf(item);
            // Only keys written as FOREIGN KEY are gathered. An added column with an inline
            // REFERENCES has the column's name as its first word and is passed over.
            const Constraint c = constraintOf(w);
            if (c.kind != "FOREIGN")
                continue;
            ForeignKeyClause key;
            key.name = c.name;
            key.columns = c.columns;
            size_t j = 0;
            while (j < w.size() && !isWord(w[j], "REFERENCES"))
                ++j;
            // Steps from REFERENCES to the table's name. j then passes an optional owner and dot,
            // so it ends on the last token of the name with the column list, if there is one,
            // right behind it.
            if (++j >= w.size())
                continue;
            key.refTable = identifierName(w[j]);
            if (j + 2 < w.size() && w[j + 1].text == ".") {
                key.refOwner = key.refTable;
                key.refTable = identifierName(w[j + 2]);
                j += 2;
            }
            // Without a list refColumns stays empty, which checkForeignKeyTarget takes to mean the
            // primary key of the table named.
            if (++j < w.size() && w[j].text == "(")
                for (++j; j < w.size() && w[j].text != ")"; ++j)
                    if (isName(w[j]))
                        key.refColumns.push_back(identifierName(w[j]));
            // Looks for state words behind the referenced columns. DISABLE and NOVALIDATE both
            // mean that the rows already there are not to be checked.
            for (; j < w.size(); ++j)
                if (isWord(w[j], "DISABLE") || isWord(w[j], "NOVALIDATE"))
                    key.validated = false;
            keys.push_back(key);
        }
    }
    return keys;
}

std::vector<std::vector<std::string>> uniqueKeys(const std::string &storedCreate)
{
    Definition d;
    std::vector<std::vector<std::string>> keys;
    if (parseDefinition(storedCreate, &d))
        d.hasConstraint([&](const Constraint &c) {
            // Collects the key's columns and answers false, so that the walk goes on to the last
            // constraint. A key written inside a column comes as a list of that one column.
            if (c.kind == "PRIMARY" || c.kind == "UNIQUE")
                keys.push_back(c.columns);
            return false;
        });
    return keys;
}

// Checks that the referenced columns are a primary or unique key of the other table, given by its
// CREATE text. It also completes the clause: a key without referenced columns gets those of the
// primary key, and error 2268 says that there is none.
OraError checkForeignKeyTarget(ForeignKeyClause *key, const std::string &referencedCreate)
{
    Definition d;
    if (!parseDefinition(referencedCreate, &d))
        return oraError(942);
    std::vector<std::vector<std::string>> keys; // the primary key first
    std::vector<std::string> primary;
    d.hasConstraint([&](const Constraint &c) {
        if (c.kind == "PRIMARY")
            primary = c.columns;
        else if (c.kind == "UNIQUE")
            keys.push_back(c.columns);
        return false;
    });
    if (key->refColumns.empty()) {
        if (primary.empty())
            return oraError(2268);
        key->refColumns = primary;
    }
    // Tested after the default is filled in, so a key on two columns that names no target fails
    // here when the primary key has one column.
    if (key->refColumns.size() != key->columns.size())
        return oraError(2256);
    if (!primary.empty())
        keys.insert(keys.begin(), primary);
    // The same columns in any order.
    std::vector<std::string> wanted = key->refColumns;
    // Both sides are sorted before they are compared, so REFERENCES P (B, A) finds UNIQUE (A, B).
    // The sorting is done on copies: key->refColumns keeps its written order, which pairs each
    // column with its partner.
    std::sort(wanted.begin(), wanted.end());
    for (std::vector<std::string> columns : keys) {
        std::sort(columns.begin(), columns.end());
        if (columns == wanted)
            return {};
    }
    return oraError(2270);
}

// Takes items as text, in the form definedItems gives them, and answers for the columns alone, so
// the result can be shorter than the list passed in.
std::vector<ColumnShape> columnShapes(const std::vector<std::string> &items)
{
    std::vector<ColumnShape> shapes;
    for (const std::string &text : items) {
        const Item item = tokenize(text);
        if (!isConstraintItem(item))
            shapes.push_back(shapeOf(item));
    }
    return shapes;
}

// SQLite, unlike Oracle, lets NULL into most primary key columns unless they say NOT NULL, and
// this finds the columns where that can happen. With "A NUMBER NOT NULL, B NUMBER, PRIMARY KEY (A,
// B)" the answer is B.
std::vector<std::string> keyColumnsTakingNull(const std::string &storedCreate)
{
    Definition definition;
    std::vector<std::string> key, columns;
    if (!parseDefinition(storedCreate, &definition))
        return columns;
    // Here the matcher answers true at the primary key, since a table has one and the walk can
    // stop. Without a key the list stays empty and so does the answer.
    definition.hasConstraint([&key](const Constraint &c) {
        if (c.kind == "PRIMARY")
            key = c.columns;
        return c.kind == "PRIMARY";
    });
    for (const Item &item : definition.items) {
        if (isConstraintItem(item))
            continue;
        const ColumnDefinition c = columnOf(item);
        const bool notNull = std::any_of(c.clauses.begin(), c.clauses.end(),
                                         [](const Item &clause) { return clauseKind(clause) == "NOT"; });
        if (!notNull && std::find(key.begin(), key.end(), identifierName(c.name)) != key.end())
            columns.push_back(identifierName(c.name));
    }
    return columns;
}

// The same as columnShapes, but starting from a whole CREATE statement. A text without a column
// list gives no shapes.
std::vector<ColumnShape> columnShapesOfCreate(const std::string &storedCreate)
{
    Definition definition;
    std::vector<ColumnShape> shapes;
    if (!parseDefinition(storedCreate, &definition))
        return shapes;
    for (const Item &item : definition.items)
        if (!isConstraintItem(item))
            shapes.push_back(shapeOf(item));
    return shapes;
}

std::vector<std::string> constraintNames(const std::string &createText)
{
    Definition definition;
    std::vector<std::string> names;
    if (!parseDefinition(createText, &definition))
        return names;
    // Visits the whole definition and keeps the names that were written, including that of a named
    // NOT NULL clause. A disabled constraint is found as well, because its wrapping CHECK carries
    // the same name.
    definition.hasConstraint([&names](const Constraint &c) {
        if (!c.name.empty())
            names.push_back(c.name);
        return false;
    });
    return names;
}

} // namespace standin
