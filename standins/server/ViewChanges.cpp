#include "standins/server/ViewChanges.h"

#include "standins/server/PseudoColumns.h"
#include "standins/server/RewriterTokens.h"

#include <algorithm>
#include <vector>

namespace standin {

namespace {

enum {
    kVirtualColumn = 1733,
    kNotKeyPreserved = 1779,
    kDeleteWithoutKeyPreserved = 1752,
    kIllegalOnView = 1732,
    kMoreThanOneTable = 1776
};

// The raw text of the tokens from a to b (indices into t), blanks included.
std::string textOf(const std::vector<Token> &t, size_t a, size_t b)
{
    std::string text;
    for (size_t i = a; i < b && i < t.size(); ++i)
        text += t[i].text;
    return text;
}

// Solid token positions split at the top-level commas between from and to (positions into s).
std::vector<std::pair<size_t, size_t>> topLevelItems(const std::vector<Token> &t,
                                                     const std::vector<size_t> &s, size_t from, size_t to)
{
    std::vector<std::pair<size_t, size_t>> items;
    int depth = 0;
    size_t start = from;
    for (size_t k = from; k < to; ++k) {
        const std::string &w = t[s[k]].text;
        depth += w == "(" ? 1 : w == ")" ? -1 : 0;
        if (depth == 0 && w == ",") {
            items.push_back({start, k});
            start = k + 1;
        }
    }
    if (start < to)
        items.push_back({start, to});
    return items;
}

// The first solid position at or after from, at depth 0, holding one of the words; s.size() if none.
size_t findTopLevel(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from,
                    std::initializer_list<const char *> words)
{
    int depth = 0;
    for (size_t k = from; k < s.size(); ++k) {
        const Token &w = t[s[k]];
        depth += w.text == "(" ? 1 : w.text == ")" ? -1 : 0;
        if (depth == 0)
            for (const char *word : words)
                if (isWord(w, word))
                    return k;
    }
    return s.size();
}

// A select item's alias ("x AS a" or "x a"), and where the item's own text ends before it.
std::string itemAlias(const std::vector<Token> &t, const std::vector<size_t> &s, size_t a, size_t &end)
{
    if (end - a >= 3 && isWord(t[s[end - 2]], "AS") && isName(t[s[end - 1]])) {
        end -= 2;
        return identifierName(t[s[end + 1]]);
    }
    if (end - a >= 2 && isName(t[s[end - 1]]) && isName(t[s[end - 2]])) {
        end -= 1;
        return identifierName(t[s[end]]);
    }
    return {};
}

// The view's query: its columns, each a column of the table or an expression, and the pieces of a
// query that also gives each row's table ROWID.
struct ViewQuery
{
    std::vector<std::string> names, columns; // a column's table column, empty for an expression
    bool star = false;                       // every column of the table, under its own name
    std::string rowid, items, from, where;
    std::string path; // the changed table as the change names it
    std::string tableOwner, table;

    bool read(const std::string &createText, const std::string &owner, const std::string &catalog)
    {
        const std::vector<Token> t = tokenize(createText);
        const std::vector<size_t> s = solid(t);
        const size_t select = findTopLevel(t, s, 0, {"SELECT"});
        const size_t fromAt = findTopLevel(t, s, select + 1, {"FROM"});
        if (select >= s.size() || fromAt >= s.size())
            return false;
        for (const auto &[a, b] : topLevelItems(t, s, select + 1, fromAt)) {
            size_t end = b;
            const std::string alias = itemAlias(t, s, a, end);
            const bool all = t[s[end - 1]].text == "*" && (end - a == 1 || t[s[end - 2]].text == ".");
            if (all) {
                star = true;
                continue;
            }
            std::string column;
            if (end - a == 1 && isName(t[s[a]]))
                column = identifierName(t[s[a]]);
            else if (end - a == 3 && t[s[a + 1]].text == "." && isName(t[s[a + 2]]))
                column = identifierName(t[s[a + 2]]);
            names.push_back(alias.empty() ? column : alias);
            columns.push_back(column);
        }
        // CREATE VIEW V (A, B) AS ...: the list names the columns.
        for (size_t k = 0; k < select; ++k)
            if (t[s[k]].text == "(") {
                const std::vector<std::vector<Token>> listed = listItems(t, s[k]);
                for (size_t i = 0; i < listed.size() && i < names.size(); ++i)
                    if (!listed[i].empty())
                        names[i] = identifierName(listed[i].front());
                break;
            }
        const size_t fromEnd = findTopLevel(t, s, fromAt + 1, {"WHERE", "ORDER", "GROUP"});
        const size_t whereEnd = findTopLevel(t, s, fromAt + 1, {"ORDER", "GROUP"});
        if (fromAt + 1 >= fromEnd || !isName(t[s[fromAt + 1]]))
            return false;
        size_t k = fromAt + 1;
        tableOwner = owner;
        table = identifierName(t[s[k]]);
        std::string path = catalog + "." + quotedIdentifier(table);
        if (k + 2 < fromEnd && t[s[k + 1]].text == ".") {
            tableOwner = identifierName(t[s[k]]);
            table = identifierName(t[s[k + 2]]);
            path = textOf(t, s[k], s[k + 2] + 1);
            k += 2;
        }
        const bool aliased = k + 1 < fromEnd && isName(t[s[k + 1]]);
        this->path = path;
        rowid = aliased ? t[s[k + 1]].text : path;
        items = textOf(t, s[select + 1], s[fromAt]);
        from = path + (aliased ? " " + t[s[k + 1]].text : std::string());
        where = fromEnd < s.size() && isWord(t[s[fromEnd]], "WHERE")
                    ? " " + textOf(t, s[fromEnd], whereEnd < s.size() ? s[whereEnd] : t.size())
                    : std::string();
        return true;
    }

    // The rows of the view, each with its table ROWID under that column name, under the name the
    // statement uses.
    std::string rows(const std::string &name, const std::string &rowidColumn = "rowid") const
    {
        return "(SELECT " + rowid + ".rowid AS " + rowidColumn + ", " + items + " FROM " + from + where +
               ") AS " + name;
    }

    // The table column a view column writes; 0 or the ORA number.
    int column(const std::string &name, std::string *out) const
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) {
                *out = columns[i];
                return columns[i].empty() ? kVirtualColumn : 0;
            }
        if (!star)
            return 904;
        *out = name;
        return 0;
    }
};

// A join view's tables, the table each of its columns comes from, and which tables are key-preserved.
struct JoinView
{
    struct Table
    {
        std::string owner, name, ref, path; // ref: its alias, else its name as the FROM list writes it
        JoinedTable shape;
        bool keyPreserved = false;
    };
    std::vector<Table> tables;
    std::vector<int> columnTable;        // per view column (ViewQuery order), -1 for an expression
    std::vector<std::string> columnName; // per view column, its table's column
    std::string fromText, where;

    int tableOfRef(const std::string &ref) const
    {
        for (size_t i = 0; i < tables.size(); ++i)
            if (tables[i].ref == ref || tables[i].name == ref)
                return static_cast<int>(i);
        return -1;
    }
    int tableOfColumn(const std::string &column) const
    {
        int found = -1;
        for (size_t i = 0; i < tables.size(); ++i)
            if (std::find(tables[i].shape.columns.begin(), tables[i].shape.columns.end(), column) !=
                tables[i].shape.columns.end()) {
                if (found >= 0)
                    return -1; // ambiguous
                found = static_cast<int>(i);
            }
        return found;
    }

    // FROM a [x], b [y] ... or FROM a [x] [INNER] JOIN b [y] ON ...; false for any other shape.
    bool read(const std::string &createText, const std::string &owner, const std::string &catalog,
              const JoinedTableOf &tableOf, std::vector<std::string> *viewNames)
    {
        const std::vector<Token> t = tokenize(createText);
        const std::vector<size_t> s = solid(t);
        const size_t select = findTopLevel(t, s, 0, {"SELECT"});
        const size_t fromAt = findTopLevel(t, s, select + 1, {"FROM"});
        if (select >= s.size() || fromAt >= s.size())
            return false;
        const size_t fromEnd =
            findTopLevel(t, s, fromAt + 1, {"WHERE", "ORDER", "GROUP", "CONNECT", "START"});
        std::vector<std::pair<size_t, size_t>> equalities; // solid ranges of conditions joined by AND
        for (size_t k = fromAt + 1; k < fromEnd;) {
            Table table;
            if (!isName(t[s[k]]))
                return false;
            table.owner = owner;
            table.name = identifierName(t[s[k]]);
            table.path = catalog + "." + quotedIdentifier(table.name);
            if (k + 2 < fromEnd && t[s[k + 1]].text == ".") {
                table.owner = table.name;
                table.name = identifierName(t[s[k + 2]]);
                table.path = textOf(t, s[k], s[k + 2] + 1);
                k += 2;
            }
            table.ref = table.name;
            ++k;
            if (k < fromEnd && isName(t[s[k]]) && !isWord(t[s[k]], "JOIN") && !isWord(t[s[k]], "INNER") &&
                !isWord(t[s[k]], "ON")) {
                table.ref = identifierName(t[s[k]]);
                table.path += " " + t[s[k]].text;
                ++k;
            }
            if (!tableOf || !tableOf(table.owner, table.name, &table.shape))
                return false;
            tables.push_back(table);
            if (k < fromEnd && isWord(t[s[k]], "ON")) {
                const size_t end =
                    findTopLevel(t, s, k + 1, {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS"});
                const size_t stop = std::min(end, fromEnd);
                size_t start = k + 1;
                for (size_t j = k + 1; j <= stop; ++j)
                    if (j == stop || isWord(t[s[j]], "AND")) {
                        equalities.push_back({start, j});
                        start = j + 1;
                    }
                k = stop;
            }
            if (k >= fromEnd)
                break;
            if (t[s[k]].text == ",")
                ++k;
            else if (isWord(t[s[k]], "INNER") && k + 1 < fromEnd && isWord(t[s[k + 1]], "JOIN"))
                k += 2;
            else if (isWord(t[s[k]], "JOIN"))
                ++k;
            else
                return false; // an outer join, or more than the stand-in reads
        }
        if (tables.size() < 2)
            return false;
        const size_t whereEnd = findTopLevel(t, s, fromAt + 1, {"ORDER", "GROUP", "CONNECT", "START"});
        if (fromEnd < s.size() && isWord(t[s[fromEnd]], "WHERE")) {
            where = " " + textOf(t, s[fromEnd], whereEnd < s.size() ? s[whereEnd] : t.size());
            size_t start = fromEnd + 1;
            int depth = 0;
            for (size_t j = fromEnd + 1; j <= whereEnd && j <= s.size(); ++j) {
                if (j < whereEnd && j < s.size())
                    depth += t[s[j]].text == "(" ? 1 : t[s[j]].text == ")" ? -1 : 0;
                if (j == whereEnd || j == s.size() || (depth == 0 && isWord(t[s[j]], "AND"))) {
                    equalities.push_back({start, j});
                    start = j + 1;
                }
                if (j == s.size())
                    break;
            }
        }
        fromText = textOf(t, s[fromAt + 1], fromEnd < s.size() ? s[fromEnd] : t.size());
        // Which columns of each table are equated with another table's.
        std::vector<std::vector<std::string>> joined(tables.size());
        const auto columnRef = [&](size_t a, size_t b, int *table, std::string *column) {
            if (b - a == 1 && isName(t[s[a]])) {
                *column = identifierName(t[s[a]]);
                *table = tableOfColumn(*column);
            } else if (b - a == 3 && isName(t[s[a]]) && t[s[a + 1]].text == "." && isName(t[s[a + 2]])) {
                *column = identifierName(t[s[a + 2]]);
                *table = tableOfRef(identifierName(t[s[a]]));
            } else {
                return false;
            }
            return *table >= 0;
        };
        for (const auto &[a, b] : equalities) {
            size_t eq = a;
            while (eq < b && t[s[eq]].text != "=")
                ++eq;
            int left = -1, right = -1;
            std::string leftColumn, rightColumn;
            if (eq >= b || !columnRef(a, eq, &left, &leftColumn) ||
                !columnRef(eq + 1, b, &right, &rightColumn) || left == right)
                continue;
            joined[static_cast<size_t>(left)].push_back(leftColumn);
            joined[static_cast<size_t>(right)].push_back(rightColumn);
        }
        // A table is key-preserved when every other table is joined on one of its keys.
        const auto joinedOnKey = [&](size_t i) {
            return std::any_of(
                tables[i].shape.keys.begin(), tables[i].shape.keys.end(),
                [&](const std::vector<std::string> &key) {
                    return !key.empty() && std::all_of(key.begin(), key.end(), [&](const std::string &c) {
                        return std::find(joined[i].begin(), joined[i].end(), c) != joined[i].end();
                    });
                });
        };
        for (size_t i = 0; i < tables.size(); ++i) {
            tables[i].keyPreserved = true;
            for (size_t j = 0; j < tables.size(); ++j)
                if (j != i && !joinedOnKey(j))
                    tables[i].keyPreserved = false;
        }
        // The table of each view column.
        for (const auto &[a, b] : topLevelItems(t, s, select + 1, fromAt)) {
            size_t end = b;
            const std::string alias = itemAlias(t, s, a, end);
            int table = -1;
            std::string column;
            if (t[s[end - 1]].text == "*")
                return false; // a star over a join: its order is not read here
            if (!columnRef(a, end, &table, &column))
                table = -1;
            columnTable.push_back(table);
            columnName.push_back(column);
            viewNames->push_back(alias.empty() ? column : alias);
        }
        return true;
    }
};

// The change of a join view as the change of its key-preserved table: *view reads that table's rows
// through the join. 0, or the ORA number of a change the view cannot take.
int joinViewTarget(const std::vector<Token> &t, const std::vector<size_t> &s, bool inserts, bool deletes,
                   const std::string &createText, const std::string &owner, const std::string &catalog,
                   const JoinedTableOf &tableOf, ViewQuery *out)
{
    JoinView join;
    ViewQuery view;
    if (!join.read(createText, owner, catalog, tableOf, &view.names))
        return deletes ? kDeleteWithoutKeyPreserved : kNotKeyPreserved;
    // The one table the change writes: the columns it names say which; a DELETE needs exactly one
    // key-preserved table.
    int target = -1;
    const auto writes = [&](const std::string &name) -> int {
        for (size_t i = 0; i < view.names.size() && i < join.columnTable.size(); ++i)
            if (view.names[i] == name) {
                const int table = join.columnTable[i];
                if (table < 0)
                    return kVirtualColumn;
                if (target >= 0 && target != table)
                    return kMoreThanOneTable;
                if (!join.tables[static_cast<size_t>(table)].keyPreserved)
                    return kNotKeyPreserved;
                target = table;
                return 0;
            }
        return 904;
    };
    size_t k = inserts || (deletes && isWord(t[s[1]], "FROM")) ? 2 : 1;
    std::string name = k < s.size() ? t[s[k]].text : std::string();
    if (k + 2 < s.size() && t[s[k + 1]].text == ".") {
        k += 2;
        name = t[s[k]].text;
    }
    ++k;
    if (k < s.size() && isName(t[s[k]]) && !isWord(t[s[k]], "SET") && !isWord(t[s[k]], "WHERE") &&
        !isWord(t[s[k]], "VALUES") && !isWord(t[s[k]], "SELECT"))
        name = t[s[k++]].text;
    if (deletes) {
        for (size_t i = 0; i < join.tables.size(); ++i)
            if (join.tables[i].keyPreserved)
                target = target < 0 ? static_cast<int>(i) : -2;
        if (target < 0)
            return kDeleteWithoutKeyPreserved;
    } else if (inserts) {
        std::vector<std::string> listed;
        if (k < s.size() && t[s[k]].text == "(" && k + 1 < s.size() && !isWord(t[s[k + 1]], "SELECT")) {
            for (const std::vector<Token> &item : listItems(t, s[k]))
                if (!item.empty())
                    listed.push_back(identifierName(item.back()));
        } else {
            listed = view.names;
        }
        for (const std::string &c : listed)
            if (const int error = writes(c))
                return error;
    } else {
        for (size_t j = k + 1; j < s.size() && !isWord(t[s[j]], "WHERE"); ++j)
            if (t[s[j]].text == "=" && isName(t[s[j - 1]]) && (j < 2 || t[s[j - 2]].text != "."))
                if (const int error = writes(identifierName(t[s[j - 1]])))
                    return error;
    }
    if (target < 0)
        return 0;
    const JoinView::Table &table = join.tables[static_cast<size_t>(target)];
    // The view's rows, each with its row of the table, under the view's column names.
    const std::vector<Token> v = tokenize(createText);
    const std::vector<size_t> vs = solid(v);
    const size_t select = findTopLevel(v, vs, 0, {"SELECT"});
    const size_t fromAt = findTopLevel(v, vs, select + 1, {"FROM"});
    view.items = textOf(v, vs[select + 1], vs[fromAt]);
    for (size_t i = 0; i < view.names.size(); ++i)
        view.columns.push_back(join.columnTable[i] == target ? join.columnName[i] : std::string());
    view.tableOwner = table.owner;
    view.table = table.name;
    view.path = table.path.substr(0, table.path.find(' '));
    view.rowid = table.ref == table.name ? view.path : table.ref;
    view.from = join.fromText;
    view.where = join.where;
    *out = view;
    return 0;
}

} // namespace

ViewChange viewChangeAsTableChange(const std::string &sqliteSql, const std::string &createText,
                                   const std::string &owner, const std::string &catalog, char restriction,
                                   const JoinedTableOf &tableOf)
{
    ViewChange change;
    const std::vector<Token> t = tokenize(sqliteSql);
    const std::vector<size_t> s = solid(t);
    if (s.size() < 2)
        return change;
    const bool inserts = isWord(t[s[0]], "INSERT"), updates = isWord(t[s[0]], "UPDATE"),
               deletes = isWord(t[s[0]], "DELETE");
    if (!inserts && !updates && !deletes)
        return change;
    const ViewShape shape = viewShapeOfCreateText(createText);
    if (shape == ViewShape::Aggregate) {
        change.error = kIllegalOnView;
        return change;
    }
    if (restriction == 'O') {
        change.error = deletes ? kDeleteWithoutKeyPreserved : kVirtualColumn;
        return change;
    }
    ViewQuery view;
    if (shape == ViewShape::Join) {
        change.error = joinViewTarget(t, s, inserts, deletes, createText, owner, catalog, tableOf, &view);
        if (change.error || view.table.empty())
            return change;
    } else if (!view.read(createText, owner, catalog)) {
        return change;
    }
    change.tableOwner = view.tableOwner;
    change.table = view.table;
    if (restriction == 'V' && !deletes && !view.where.empty())
        change.checkCondition = view.where.substr(view.where.find_first_not_of(' ') + 5); // after "WHERE"
    const std::string table = view.path;

    size_t k = inserts || (deletes && isWord(t[s[1]], "FROM")) ? 2 : 1;
    if (k >= s.size() || !isName(t[s[k]]))
        return change;
    std::string name = t[s[k]].text;
    if (k + 2 < s.size() && t[s[k + 1]].text == ".") {
        k += 2;
        name = t[s[k]].text;
    }
    ++k;
    if (k < s.size() && isName(t[s[k]]) && !isWord(t[s[k]], "SET") && !isWord(t[s[k]], "WHERE") &&
        !isWord(t[s[k]], "VALUES") && !isWord(t[s[k]], "SELECT"))
        name = t[s[k++]].text; // the statement's alias of the view

    if (inserts) {
        std::vector<std::string> listed;
        const bool given =
            k < s.size() && t[s[k]].text == "(" && k + 1 < s.size() && !isWord(t[s[k + 1]], "SELECT");
        if (given) {
            for (const std::vector<Token> &item : listItems(t, s[k]))
                if (!item.empty())
                    listed.push_back(identifierName(item.back()));
            int depth = 0;
            for (; k < s.size(); ++k) {
                depth += t[s[k]].text == "(" ? 1 : t[s[k]].text == ")" ? -1 : 0;
                if (depth == 0)
                    break;
            }
            ++k;
        } else if (!view.names.empty() || !view.star) {
            listed = view.names;
        }
        if (!given && view.star && !view.names.empty())
            return change; // a star beside other columns: their order is not known here
        std::string columns;
        for (const std::string &c : listed) {
            std::string column;
            if (int error = view.column(c, &column)) {
                change.error = error;
                return change;
            }
            columns += (columns.empty() ? "" : ", ") + quotedIdentifier(column);
        }
        change.sql = "INSERT INTO " + table + (listed.empty() ? std::string(" ") : " (" + columns + ") ") +
                     (k < s.size() ? textOf(t, s[k], t.size()) : std::string());
        return change;
    }

    size_t whereAt = findTopLevel(t, s, k, {"WHERE"});
    const std::string condition =
        whereAt < s.size() ? " WHERE " + textOf(t, s[whereAt] + 1, t.size()) : std::string();
    const std::string chosen = "rowid IN (SELECT rowid FROM " + view.rows(name) + condition + ")";
    if (deletes) {
        change.sql = "DELETE FROM " + table + " WHERE " + chosen;
        return change;
    }
    if (k >= s.size() || !isWord(t[s[k]], "SET"))
        return {};
    std::string sets;
    for (const auto &[a, b] : topLevelItems(t, s, k + 1, whereAt)) {
        if (b - a < 3 || t[s[a]].text == "(")
            return {}; // (A, B) = (...): not taken here
        size_t eq = a;
        while (eq < b && t[s[eq]].text != "=")
            ++eq;
        if (eq == a || eq >= b || !isName(t[s[eq - 1]]))
            return {};
        std::string column;
        if (int error = view.column(identifierName(t[s[eq - 1]]), &column)) {
            change.error = error;
            return change;
        }
        change.setColumns.push_back(column);
        // Each value is worked out on the view's row of the table's row it goes to.
        sets += (sets.empty() ? "" : ", ") + quotedIdentifier(column) + " = (SELECT " +
                textOf(t, s[eq] + 1, s[b - 1] + 1) + " FROM " + view.rows(name) + " WHERE " + name +
                ".rowid = " + table + ".rowid)";
    }
    change.sql = "UPDATE " + table + " SET " + sets + " WHERE " + chosen;
    return change;
}

std::string conditionOnNewRow(const std::string &condition, const std::vector<std::string> &columns)
{
    std::vector<Token> t = tokenize(condition);
    const std::vector<size_t> s = solid(t);
    const auto column = [&](size_t k) {
        return k < s.size() && isName(t[s[k]]) &&
               std::find(columns.begin(), columns.end(), identifierName(t[s[k]])) != columns.end();
    };
    const auto dot = [&](size_t k) { return k < s.size() && t[s[k]].text == "."; };
    for (size_t k = 0; k < s.size(); ++k) {
        if (!isName(t[s[k]]) || (k > 0 && dot(k - 1)))
            continue;
        // [catalog .] table . column, or a bare column: the qualifiers go.
        size_t last = k;
        while (dot(last + 1) && last + 2 < s.size() && isName(t[s[last + 2]]))
            last += 2;
        if (!column(last) || (last + 1 < s.size() && t[s[last + 1]].text == "("))
            continue;
        for (size_t j = s[k]; j < s[last]; ++j)
            t[j] = {Token::Space, ""};
        t[s[last]].text = "NEW." + quotedIdentifier(identifierName(t[s[last]]));
        k = last;
    }
    std::string text;
    for (const Token &token : t)
        text += token.text;
    return text;
}

std::string queryWithViewRowids(const std::string &sqliteSql, const std::string &view,
                                const std::string &createText, const std::vector<std::string> &viewColumns,
                                const std::string &owner, const std::string &catalog)
{
    ViewQuery query;
    if (viewColumns.empty() || viewShapeOfCreateText(createText) != ViewShape::SingleTable ||
        !query.read(createText, owner, catalog))
        return sqliteSql;
    std::vector<Token> t = tokenize(sqliteSql);
    std::vector<size_t> s = solid(t);
    // The view's place in a FROM list: [schema .] view [alias].
    size_t at = s.size();
    for (size_t k = 1; k < s.size() && at == s.size(); ++k) {
        if (!isName(t[s[k]]) || identifierName(t[s[k]]) != view ||
            (k + 1 < s.size() && t[s[k + 1]].text == "."))
            continue;
        const size_t first = k >= 3 && t[s[k - 1]].text == "." ? k - 2 : k;
        if (first > 0 && (isWord(t[s[first - 1]], "FROM") || isWord(t[s[first - 1]], "JOIN") ||
                          t[s[first - 1]].text == ","))
            at = k;
    }
    if (at == s.size())
        return sqliteSql;
    const size_t first = at >= 3 && t[s[at - 1]].text == "." ? at - 2 : at;
    static const char *const kNotAlias[] = {"WHERE", "ORDER",     "GROUP",  "JOIN",   "INNER",
                                            "LEFT",  "RIGHT",     "CROSS",  "ON",     "UNION",
                                            "MINUS", "INTERSECT", "EXCEPT", "HAVING", "LIMIT"};
    bool aliased = at + 1 < s.size() && isName(t[s[at + 1]]);
    for (const char *word : kNotAlias)
        aliased = aliased && !isWord(t[s[at + 1]], word);
    const std::string name = aliased ? t[s[at + 1]].text : quotedIdentifier(view);
    const std::string reference = textOf(t, s[first], s[at] + 1);
    const size_t replaceEnd = aliased ? s[at + 1] + 1 : s[at] + 1;
    const std::string rows = query.rows(name, "korvane_view_rowid");
    std::string columns;
    for (const std::string &c : viewColumns)
        columns += (columns.empty() ? "" : ", ") + name + "." + quotedIdentifier(c);
    // Rebuilt from the end so the earlier positions stay right: the stars of the view, its ROWID
    // reads and its place in the FROM list.
    std::string out;
    size_t copied = t.size();
    std::vector<std::pair<std::pair<size_t, size_t>, std::string>> edits; // [from, to) raw positions
    edits.push_back({{s[first], replaceEnd}, rows});
    for (size_t k = 0; k + 2 < s.size(); ++k) {
        // view.* or schema.view.*, or alias.*
        if (t[s[k + 1]].text == "." && t[s[k + 2]].text == "*" && isName(t[s[k]]) &&
            (identifierName(t[s[k]]) == view || (aliased && t[s[k]].text == t[s[at + 1]].text))) {
            const size_t from = k >= 2 && t[s[k - 1]].text == "." ? s[k - 2] : s[k];
            edits.push_back({{from, s[k + 2] + 1}, columns});
        }
        if (t[s[k + 1]].text == "." && t[s[k + 2]].text == "_rowid_" && isName(t[s[k]]))
            edits.push_back({{s[k], s[k + 2] + 1}, name + ".korvane_view_rowid"});
        // korvane_rowid(rowid) or korvane_rowid(view.rowid)
        if (t[s[k]].text == "korvane_rowid" && t[s[k + 1]].text == "(") {
            size_t r = k + 2;
            if (r + 2 < s.size() && t[s[r + 1]].text == ".")
                r += 2;
            if (r < s.size() && isWord(t[s[r]], "ROWID"))
                edits.push_back({{s[k + 2], s[r] + 1}, name + ".korvane_view_rowid"});
        }
    }
    // ORDER BY ROWID reads _rowid_.
    for (size_t k = 0; k < s.size(); ++k)
        if (t[s[k]].text == "_rowid_" && (k == 0 || t[s[k - 1]].text != "."))
            edits.push_back({{s[k], s[k] + 1}, name + ".korvane_view_rowid"});
    std::sort(edits.begin(), edits.end(),
              [](const auto &a, const auto &b) { return a.first.first > b.first.first; });
    for (const auto &[range, text] : edits) {
        if (range.second > copied)
            return sqliteSql; // overlapping: not a form taken here
        out = text + textOf(t, range.second, copied) + out;
        copied = range.first;
    }
    return textOf(t, 0, copied) + out;
}

} // namespace standin
