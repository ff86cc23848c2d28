/*
 * Builds the rows of the index and constraint dictionary views from the texts of the schemas'
 * objects. readSchemaCatalog collects tables, indexes and views from a schema's SQLite file, and
 * refreshIndexDictionary turns such catalogs into rows. A refresh parses the tables and names
 * their constraints, then writes the constraints with their keys' indexes, the view restrictions
 * and last the indexes made by statement, all in one transaction. createIndexDictionary has to
 * make the views beforehand, with the same version, since the version decides which views there
 * are. The remaining functions read a version from a banner and tell whether a statement names one
 * of these views.
 */
#include "standins/server/IndexDictionary.h"

#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"
#include "standins/server/JsonFunctions.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableDefinition.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/ViewStatements.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace standin {

namespace {

// indexRow fills the columns that have a fixed or known value. The row it makes can also pick up
// keys that are not listed here, such as JOIN.COLUMNS or INCLUDE_COLUMN_NAME; these only carry
// stored settings to refreshIndexDictionary.
const ViewColumn kIndexColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"INDEX_NAME", "VARCHAR2(128)", 0},
    {"INDEX_TYPE", "VARCHAR2(27)", 0},
    {"TABLE_OWNER", "VARCHAR2(128)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"TABLE_TYPE", "VARCHAR2(11)", 0},
    {"UNIQUENESS", "VARCHAR2(9)", 0},
    {"COMPRESSION", "VARCHAR2(8)", 81000},
    {"PREFIX_LENGTH", "NUMBER", 81000},
    {"TABLESPACE_NAME", "VARCHAR2(30)", 0},
    {"INI_TRANS", "NUMBER", 0},
    {"MAX_TRANS", "NUMBER", 0},
    {"INITIAL_EXTENT", "NUMBER", 0},
    {"NEXT_EXTENT", "NUMBER", 0},
    {"MIN_EXTENTS", "NUMBER", 0},
    {"MAX_EXTENTS", "NUMBER", 0},
    {"PCT_INCREASE", "NUMBER", 0},
    {"PCT_THRESHOLD", "NUMBER", 0},
    {"INCLUDE_COLUMN", "NUMBER", 0},
    {"FREELISTS", "NUMBER", 0},
    {"FREELIST_GROUPS", "NUMBER", 0},
    {"PCT_FREE", "NUMBER", 0},
    {"LOGGING", "VARCHAR2(3)", 0},
    {"BLEVEL", "NUMBER", 0},
    {"LEAF_BLOCKS", "NUMBER", 0},
    {"DISTINCT_KEYS", "NUMBER", 0},
    {"AVG_LEAF_BLOCKS_PER_KEY", "NUMBER", 0},
    {"AVG_DATA_BLOCKS_PER_KEY", "NUMBER", 0},
    {"CLUSTERING_FACTOR", "NUMBER", 0},
    {"STATUS", "VARCHAR2(8)", 0},
    {"NUM_ROWS", "NUMBER", 0},
    {"SAMPLE_SIZE", "NUMBER", 0},
    {"LAST_ANALYZED", "DATE", 0},
    {"DEGREE", "VARCHAR2(40)", 0},
    {"INSTANCES", "VARCHAR2(40)", 0},
    {"PARTITIONED", "VARCHAR2(3)", 0},
    {"TEMPORARY", "VARCHAR2(1)", 0},
    {"GENERATED", "VARCHAR2(1)", 0},
    {"SECONDARY", "VARCHAR2(1)", 81000},
    {"BUFFER_POOL", "VARCHAR2(7)", 0},
    {"USER_STATS", "VARCHAR2(3)", 81000},
    {"DURATION", "VARCHAR2(15)", 81000},
    {"PCT_DIRECT_ACCESS", "NUMBER", 81000},
    {"ITYP_OWNER", "VARCHAR2(128)", 81600},
    {"ITYP_NAME", "VARCHAR2(128)", 81600},
    {"PARAMETERS", "VARCHAR2(1000)", 81600},
    {"GLOBAL_STATS", "VARCHAR2(3)", 81600},
    {"DOMIDX_STATUS", "VARCHAR2(12)", 81600},
    {"DOMIDX_OPSTATUS", "VARCHAR2(6)", 81600},
    {"FUNCIDX_STATUS", "VARCHAR2(8)", 81600},
    {"JOIN_INDEX", "VARCHAR2(3)", 100000},
    {"IOT_REDUNDANT_PKEY_ELIM", "VARCHAR2(3)", 100000},
    {"VISIBILITY", "VARCHAR2(9)", 110000},
    {"DOMIDX_MANAGEMENT", "VARCHAR2(14)", 110000},
};
// For an expression or a DESC column, COLUMN_NAME holds a generated hidden name, and the
// expression itself is in IND_EXPRESSIONS under the same index and COLUMN_POSITION.
const ViewColumn kIndColumnsColumns[] = {
    {"INDEX_OWNER", "VARCHAR2(128)", 0},  {"INDEX_NAME", "VARCHAR2(128)", 0},
    {"TABLE_OWNER", "VARCHAR2(128)", 0},  {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"COLUMN_NAME", "VARCHAR2(4000)", 0}, {"COLUMN_POSITION", "NUMBER", 0},
    {"COLUMN_LENGTH", "NUMBER", 0},       {"DESCEND", "VARCHAR2(4)", 81000},
};
const ViewColumn kIndExpressionsColumns[] = {
    {"INDEX_OWNER", "VARCHAR2(128)", 81000}, {"INDEX_NAME", "VARCHAR2(128)", 81000},
    {"TABLE_OWNER", "VARCHAR2(128)", 81000}, {"TABLE_NAME", "VARCHAR2(128)", 81000},
    {"COLUMN_EXPRESSION", "LONG", 81000},    {"COLUMN_POSITION", "NUMBER", 81000},
};
// Filled for bitmap join indexes alone, one row for a kept "inner=outer" pair.
const ViewColumn kJoinIndColumnsColumns[] = {
    {"INDEX_OWNER", "VARCHAR2(128)", 90000},         {"INDEX_NAME", "VARCHAR2(128)", 90000},
    {"INNER_TABLE_OWNER", "VARCHAR2(128)", 90000},   {"INNER_TABLE_NAME", "VARCHAR2(128)", 90000},
    {"INNER_TABLE_COLUMN", "VARCHAR2(4000)", 90000}, {"OUTER_TABLE_OWNER", "VARCHAR2(128)", 90000},
    {"OUTER_TABLE_NAME", "VARCHAR2(128)", 90000},    {"OUTER_TABLE_COLUMN", "VARCHAR2(4000)", 90000},
};
// Holds the constraints of tables and, written separately by refreshIndexDictionary, the
// restrictions of views.
const ViewColumn kConstraintsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"CONSTRAINT_NAME", "VARCHAR2(128)", 0},
    {"CONSTRAINT_TYPE", "VARCHAR2(1)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"SEARCH_CONDITION", "LONG", 0},
    {"R_OWNER", "VARCHAR2(128)", 0},
    {"R_CONSTRAINT_NAME", "VARCHAR2(128)", 0},
    {"DELETE_RULE", "VARCHAR2(9)", 0},
    {"STATUS", "VARCHAR2(8)", 0},
};

const ViewColumn kConsColumnsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},      {"CONSTRAINT_NAME", "VARCHAR2(128)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0}, {"COLUMN_NAME", "VARCHAR2(4000)", 0},
    {"POSITION", "NUMBER", 0},
};

// The stand-in keeps no clusters and no indextypes: their views answer no rows.
const ViewColumn kClustersColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"CLUSTER_NAME", "VARCHAR2(128)", 0},
    {"TABLESPACE_NAME", "VARCHAR2(30)", 0},
    {"PCT_FREE", "NUMBER", 0},
    {"PCT_USED", "NUMBER", 0},
    {"KEY_SIZE", "NUMBER", 0},
    {"INI_TRANS", "NUMBER", 0},
    {"MAX_TRANS", "NUMBER", 0},
    {"INITIAL_EXTENT", "NUMBER", 0},
    {"NEXT_EXTENT", "NUMBER", 0},
    {"MIN_EXTENTS", "NUMBER", 0},
    {"MAX_EXTENTS", "NUMBER", 0},
    {"PCT_INCREASE", "NUMBER", 0},
    {"FREELISTS", "NUMBER", 0},
    {"FREELIST_GROUPS", "NUMBER", 0},
    {"AVG_BLOCKS_PER_KEY", "NUMBER", 0},
    {"CLUSTER_TYPE", "VARCHAR2(5)", 0},
    {"FUNCTION", "VARCHAR2(15)", 0},
    {"HASHKEYS", "NUMBER", 0},
    {"DEGREE", "VARCHAR2(10)", 0},
    {"INSTANCES", "VARCHAR2(10)", 0},
    {"CACHE", "VARCHAR2(5)", 0},
    {"BUFFER_POOL", "VARCHAR2(7)", 0},
    {"SINGLE_TABLE", "VARCHAR2(5)", 81000},
    {"DEPENDENCIES", "VARCHAR2(8)", 100000},
};
const ViewColumn kIndextypesColumns[] = {
    {"OWNER", "VARCHAR2(128)", 81000},
    {"INDEXTYPE_NAME", "VARCHAR2(128)", 81000},
    {"IMPLEMENTATION_SCHEMA", "VARCHAR2(128)", 81000},
    {"IMPLEMENTATION_NAME", "VARCHAR2(128)", 81000},
    {"INTERFACE_VERSION", "NUMBER", 81000},
    {"IMPLEMENTATION_VERSION", "NUMBER", 81000},
    {"NUMBER_OF_OPERATORS", "NUMBER", 81000},
    {"PARTITIONING", "VARCHAR2(10)", 90000},
    {"ARRAY_DML", "VARCHAR2(3)", 90000},
    {"MAINTENANCE_TYPE", "VARCHAR2(14)", 110000},
};

using View = DictionaryView;
using Row = DictionaryRow;
// The order matters: refreshIndexDictionary takes its views by position, 0 to 5, so a new view
// belongs at the end or the positions there must change too.
const View kViews[] = {
    {"INDEXES", kIndexColumns, std::size(kIndexColumns)},
    {"IND_COLUMNS", kIndColumnsColumns, std::size(kIndColumnsColumns)},
    {"IND_EXPRESSIONS", kIndExpressionsColumns, std::size(kIndExpressionsColumns)},
    {"JOIN_IND_COLUMNS", kJoinIndColumnsColumns, std::size(kJoinIndColumnsColumns)},
    // A session sees the constraints of the tables it may see.
    {"CONSTRAINTS", kConstraintsColumns, std::size(kConstraintsColumns), false, 0,
     "korvane_sees_table(OWNER, TABLE_NAME)"},
    {"CONS_COLUMNS", kConsColumnsColumns, std::size(kConsColumnsColumns), false, 0,
     "korvane_sees_table(OWNER, TABLE_NAME)"},
    {"CLUSTERS", kClustersColumns, std::size(kClustersColumns)},
    {"INDEXTYPES", kIndextypesColumns, std::size(kIndextypesColumns)},
};

bool insertRow(sqlite3 *sys, const View &view, int version, const Row &row, std::string *err)
{
    return insertDictionaryRow(sys, view, version, row, err);
}

// Gives a position in t itself, blanks included, as listItems expects, and t.size() when there is
// no parenthesis.
size_t firstOpen(const std::vector<Token> &t, size_t from = 0)
{
    for (size_t i = from; i < t.size(); ++i)
        if (t[i].text == "(")
            return i;
    return t.size();
}

// One constraint as parsed from a CREATE TABLE text. The name is empty until
// refreshIndexDictionary gives one, and refColumns is empty when the foreign key names no columns
// and so means the primary key.
struct TableConstraint
{
    std::string name;
    char type; // 'P', 'U', 'R' or 'C'
    std::vector<std::string> columns;
    std::string condition;          // C
    std::string refOwner, refTable; // R
    std::vector<std::string> refColumns;
    std::string deleteRule; // R: CASCADE, SET NULL or NO ACTION
    bool generated = false; // named by the server
    bool disabled = false;
};

// The names of a parenthesised column list that starts at `open`.
std::vector<std::string> columnList(const std::vector<Token> &item, size_t open)
{
    std::vector<std::string> names;
    if (open < item.size() && item[open].text == "(")
        for (const std::vector<Token> &column : listItems(item, open))
            if (!column.empty())
                names.push_back(identifierName(column[0]));
    return names;
}

// The tokens inside the parentheses that open at `open`; `end` is the closing one.
std::vector<Token> insideParentheses(const std::vector<Token> &item, size_t open, size_t *end)
{
    std::vector<Token> inside;
    int depth = 0;
    for (size_t i = open; i < item.size(); ++i) {
        // The depth grows at nested parentheses too, but just the outermost pair is left out. For
        // ( a + ( b ) ) the result is a + ( b ), and `end` is the last token. Without a closing
        // parenthesis `end` is item.size(), so callers compare it with the size before they read
        // on.
        if (item[i].text == "(" && depth++ == 0)
            continue;
        if (item[i].text == ")" && --depth == 0) {
            *end = i;
            return inside;
        }
        inside.push_back(item[i]);
    }
    *end = item.size();
    return inside;
}

// Declared ahead because tableConstraints needs it for check conditions and its definition comes
// later.
std::string text(const std::vector<Token> &tokens);

bool startsConstraint(const std::vector<Token> &item)
{
    return !item.empty() &&
           (isWord(item[0], "CONSTRAINT") || isWord(item[0], "PRIMARY") || isWord(item[0], "UNIQUE") ||
            isWord(item[0], "FOREIGN") || isWord(item[0], "CHECK"));
}

// The constraints of a CREATE TABLE text in the order written: keys, foreign keys, checks, and a
// check for each NOT NULL column, as the server reports them.
std::vector<TableConstraint> tableConstraints(const std::string &sql, const std::string &schema)
{
    std::vector<TableConstraint> found;
    const std::vector<Token> t = tokenize(sql);
    const std::vector<std::vector<Token>> items = listItems(t, firstOpen(t));
    const std::vector<std::string> tableColumns = definedColumns(sql);
    // The item is a copy because a constraint stored in another form is replaced below by the text
    // it was written as.
    for (std::vector<Token> item : items) {
        if (item.empty())
            continue;
        std::string written;
        // crossKeyText is asked only when the constraint is not a disabled one; either call leaves
        // the original wording in `written`. That text is split again without blanks, so that the
        // steps below can look at neighbouring tokens by position.
        const bool disabled = disabledConstraintText(item, &written);
        if (disabled || crossKeyText(item, &written)) {
            const std::vector<Token> all = tokenize(written);
            item.clear();
            for (size_t i : solid(all))
                item.push_back(all[i]);
        }
        const bool tableLevel = startsConstraint(item);
        const std::string column = tableLevel ? std::string() : identifierName(item[0]);
        std::string name;
        // A column's item starts with its name, so the search begins at 1; a table constraint
        // begins at 0. A branch that finds a constraint leaves k on its last token, and the loop
        // moves on from there, so ID NUMBER NOT NULL PRIMARY KEY yields a check and then a key.
        for (size_t k = tableLevel ? 0 : 1; k < item.size(); ++k) {
            const bool more = k + 1 < item.size();
            if (isWord(item[k], "CONSTRAINT") && more) {
                // The name waits for the next constraint found and is cleared after it, so in ID
                // NUMBER CONSTRAINT NN_ID NOT NULL UNIQUE the check is called NN_ID and the unique
                // key stays unnamed.
                name = identifierName(item[++k]);
                continue;
            }
            TableConstraint c;
            c.name = name;
            c.type = 0;
            // Reported as a check on its one column, with the condition the dictionary shows for
            // it.
            if (isWord(item[k], "NOT") && more && isWord(item[k + 1], "NULL") && !tableLevel) {
                c.type = 'C';
                c.columns = {column};
                c.condition = quotedIdentifier(column) + " IS NOT NULL";
                ++k;
            } else if ((isWord(item[k], "PRIMARY") || isWord(item[k], "UNIQUE")) &&
                       (tableLevel || !column.empty())) {
                // PRIMARY counts only together with KEY; alone it is passed over.
                const bool primary = isWord(item[k], "PRIMARY") && more && isWord(item[k + 1], "KEY");
                if (!primary && !isWord(item[k], "UNIQUE"))
                    continue;
                c.type = primary ? 'P' : 'U';
                k += primary ? 1 : 0;
                c.columns = tableLevel ? columnList(item, k + 1) : std::vector<std::string>{column};
            } else if (isWord(item[k], "FOREIGN") || isWord(item[k], "REFERENCES")) {
                c.type = 'R';
                if (isWord(item[k], "FOREIGN")) {
                    k += 2; // FOREIGN KEY
                    c.columns = columnList(item, k);
                    size_t end = k;
                    insideParentheses(item, k, &end);
                    // After the column list the word REFERENCES must follow. If it does not, the
                    // rest of this item is given up and no foreign key is recorded.
                    k = end + 1;
                    if (k >= item.size() || !isWord(item[k], "REFERENCES"))
                        break;
                } else {
                    c.columns = {column};
                }
                // From here both forms are alike, with k on REFERENCES and the table's name next.
                // The owner is the table's own schema unless one is written: for REFERENCES
                // HR.DEPT (ID), HR is first read as the table, then moved to the owner, and DEPT
                // takes its place.
                size_t at = k + 1;
                c.refOwner = schema;
                if (at < item.size())
                    c.refTable = identifierName(item[at]);
                if (at + 2 < item.size() && item[at + 1].text == ".") {
                    c.refOwner = c.refTable;
                    c.refTable = identifierName(item[at + 2]);
                    at += 2;
                }
                c.refColumns = columnList(item, at + 1);
                size_t end = at;
                if (at + 1 < item.size() && item[at + 1].text == "(")
                    insideParentheses(item, at + 1, &end);
                // k stands on the last token of the reference, the closing parenthesis or the
                // table's name, so ON DELETE is looked for right after it. Without such a clause
                // the rule stays NO ACTION.
                k = end;
                c.deleteRule = "NO ACTION";
                if (k + 3 < item.size() && isWord(item[k + 1], "ON") && isWord(item[k + 2], "DELETE")) {
                    if (isWord(item[k + 3], "CASCADE"))
                        c.deleteRule = "CASCADE", k += 3;
                    else if (k + 4 < item.size() && isWord(item[k + 3], "SET") && isWord(item[k + 4], "NULL"))
                        c.deleteRule = "SET NULL", k += 4;
                }
            } else if (isWord(item[k], "CHECK") && more && item[k + 1].text == "(") {
                c.type = 'C';
                size_t end = k + 1;
                const std::vector<Token> condition = insideParentheses(item, k + 1, &end);
                c.condition = text(condition);
                // IS [NOT] JSON as written, not as SQLite runs it.
                for (const auto &[stored, written] :
                     {std::pair<std::string, std::string>{"MATCH 'korvane:json'", "IS JSON"},
                      {"MATCH 'korvane:not json'", "IS NOT JSON"}})
                    for (size_t at; (at = c.condition.find(stored)) != std::string::npos;)
                        c.condition.replace(at, stored.size(), written);
                // The columns the condition names, each once.
                for (const Token &token : condition) {
                    if (token.kind != Token::Word && token.kind != Token::Quoted)
                        continue;
                    const std::string n = identifierName(token);
                    for (const std::string &tc : tableColumns)
                        if (tc == n && std::find(c.columns.begin(), c.columns.end(), n) == c.columns.end())
                            c.columns.push_back(n);
                }
                k = end;
            } else {
                continue;
            }
            c.disabled = disabled;
            found.push_back(c);
            name.clear();
        }
    }
    return found;
}

// The starting row for an index. For a statement's index applyIndexSettings puts the stored
// settings over these values, and for an index-organized table's key the IOT settings do, so what
// is set here is the default.
Row indexRow(const std::string &schema, const std::string &name, const std::string &table, bool unique,
             bool functionBased, bool generated)
{
    return {{"OWNER", schema},
            {"INDEX_NAME", name},
            {"INDEX_TYPE", functionBased ? "FUNCTION-BASED NORMAL" : "NORMAL"},
            {"TABLE_OWNER", schema},
            {"TABLE_NAME", table},
            {"TABLE_TYPE", "TABLE"},
            {"UNIQUENESS", unique ? "UNIQUE" : "NONUNIQUE"},
            {"COMPRESSION", "DISABLED"},
            {"TABLESPACE_NAME", "USERS"},
            {"INI_TRANS", "2"},
            {"MAX_TRANS", "255"},
            {"INITIAL_EXTENT", "65536"},
            {"NEXT_EXTENT", "1048576"},
            {"MIN_EXTENTS", "1"},
            {"MAX_EXTENTS", "2147483645"},
            {"PCT_FREE", "10"},
            {"LOGGING", "YES"},
            {"STATUS", "VALID"},
            {"DEGREE", padded("1")},
            {"INSTANCES", padded("1")},
            {"PARTITIONED", "NO"},
            {"TEMPORARY", "N"},
            {"GENERATED", generated ? "Y" : "N"},
            {"SECONDARY", "N"},
            {"BUFFER_POOL", "DEFAULT"},
            {"USER_STATS", "NO"},
            {"GLOBAL_STATS", "NO"},
            {"JOIN_INDEX", "NO"},
            {"IOT_REDUNDANT_PKEY_ELIM", "NO"},
            {"VISIBILITY", "VISIBLE"}};
}

// "schema.table.column" entries separated by ";".
std::vector<std::vector<std::string>> keptColumns(const std::string &kept)
{
    std::vector<std::vector<std::string>> entries;
    size_t from = 0;
    while (from < kept.size()) {
        size_t end = kept.find(';', from);
        if (end == std::string::npos)
            end = kept.size();
        std::vector<std::string> parts;
        const std::string entry = kept.substr(from, end - from);
        // Both the dot and the equals sign end a part, so HR.D.ID=HR.E.DEPT_ID gives six parts.
        // The test is p <= size so that an entry ending in a dot still yields its empty last part;
        // keptRows counts the parts.
        for (size_t p = 0, dot; p <= entry.size(); p = dot + 1) {
            dot = entry.find_first_of(".=", p);
            if (dot == std::string::npos)
                dot = entry.size();
            parts.push_back(entry.substr(p, dot - p));
        }
        entries.push_back(parts);
        from = end + 1;
    }
    return entries;
}

// One row per kept entry: its parts under the columns in order, with the index's names (and,
// given a column for it, the entry's position).
std::vector<Row> keptRows(const std::string &schema, const std::string &index, const std::string &kept,
                          const std::vector<const char *> &columns, const Row &fixed, const char *position)
{
    std::vector<Row> rows;
    for (const std::vector<std::string> &parts : keptColumns(kept)) {
        // An entry with another number of parts than the view needs is skipped. Positions count
        // the rows made, so they stay 1, 2, 3 without gaps.
        if (parts.size() != columns.size())
            continue;
        Row row = fixed;
        row["INDEX_OWNER"] = schema;
        row["INDEX_NAME"] = index;
        for (size_t i = 0; i < columns.size(); ++i)
            row[columns[i]] = parts[i];
        if (position)
            row[position] = std::to_string(rows.size() + 1);
        rows.push_back(row);
    }
    return rows;
}

std::vector<Row> joinColumnRows(const std::string &schema, const std::string &index, const std::string &kept)
{
    return keptRows(schema, index, kept, {"TABLE_OWNER", "TABLE_NAME", "COLUMN_NAME"},
                    {{"COLUMN_LENGTH", "22"}, {"DESCEND", "ASC"}}, "COLUMN_POSITION");
}

// "inner=outer" pairs: the other table's column, then the indexed table's.
std::vector<Row> joinConditionRows(const std::string &schema, const std::string &index,
                                   const std::string &kept)
{
    // Six parts are needed here, three for either side of the equals sign, and no position is
    // written.
    return keptRows(schema, index, kept,
                    {"INNER_TABLE_OWNER", "INNER_TABLE_NAME", "INNER_TABLE_COLUMN", "OUTER_TABLE_OWNER",
                     "OUTER_TABLE_NAME", "OUTER_TABLE_COLUMN"},
                    {}, nullptr);
}

std::string text(const std::vector<Token> &tokens)
{
    std::string s;
    // Puts one space between tokens, except after an opening parenthesis and before a parenthesis
    // or comma: the tokens of UPPER ( NAME ) become UPPER(NAME), and A , B becomes A, B. The test
    // for an empty string comes first because s.back() needs at least one character.
    for (const Token &t : tokens)
        s += (s.empty() || t.text == ")" || t.text == "," || s.back() == '(' ? ""
              : t.text == "("                                                ? ""
                                                                             : " ") +
             t.text;
    return s;
}

} // namespace

// Joins the digits after "Release " without their dots and keeps at most six: 11.2.0.4.0 gives
// 112040, 8.1.7.0.0 gives 81700. A banner without a release gives 0.
int versionOfBanner(const std::string &banner)
{
    const size_t at = banner.find("Release ");
    if (at == std::string::npos)
        return 0;
    std::string digits;
    for (size_t i = at + 8;
         i < banner.size() && (isdigit(static_cast<unsigned char>(banner[i])) || banner[i] == '.'); ++i)
        if (banner[i] != '.')
            digits += banner[i];
    return digits.empty() ? 0 : std::stoi(digits.substr(0, 6));
}

bool createIndexDictionary(sqlite3 *sys, int version, std::string *err)
{
    // Stops at the first view that cannot be made, and `err` tells about that one.
    for (const View &view : kViews)
        if (!createDictionaryView(sys, view, version, err))
            return false;
    return true;
}

bool refreshIndexDictionary(sqlite3 *sys, const std::vector<SchemaCatalog> &catalogs, int version,
                            std::string *err)
{
    // All rows are deleted and written anew in one transaction, so a failure leaves the views as
    // they were before.
    const DictionaryStatementScope statements(sys);
    if (!runSql(sys, "BEGIN", err))
        return false;
    // Once this is false, the `ok &&` in front of the later writes keeps them from running, so
    // `err` keeps the message of the first failure.
    bool ok = true;
    for (const View &view : kViews)
        if (viewExists(view, version))
            ok = ok && runSql(sys, "DELETE FROM " + view.table(), err);
    int unnamed = 10000;
    // The positions are those of the entries in kViews.
    const View &indexes = kViews[0], &columns = kViews[1], &expressions = kViews[2], &constraints = kViews[4],
               &constraintColumns = kViews[5];
    // Every table's constraints first, named, so that foreign keys find the keys they reference.
    struct TableConstraints
    {
        const SchemaCatalog *catalog;
        const SchemaCatalog::Object *table;
        std::vector<TableConstraint> constraints;
    };
    // The entries point into `catalogs` and do not copy it, so the catalogs must stay unchanged
    // until the refresh ends.
    std::vector<TableConstraints> all;
    std::set<std::pair<std::string, std::string>> named; // (owner, name) of the constraints named
    for (const SchemaCatalog &catalog : catalogs)
        for (const SchemaCatalog::Object &table : catalog.tables) {
            all.push_back({&catalog, &table, tableConstraints(table.sql, catalog.schema)});
            // The names written in the tables are gathered from all schemas before any name is
            // made up, so that a made-up name cannot take one that a later table has written.
            for (const TableConstraint &c : all.back().constraints)
                named.insert({catalog.schema, c.name});
        }
    // A name the server makes is one no constraint of the schema has (a script may name one SYS_C...).
    for (TableConstraints &entry : all)
        for (TableConstraint &c : entry.constraints) {
            if (!c.name.empty())
                continue;
            char name[32];
            // The count starts at 10000 in a refresh, so the first name is SYS_C0010000. If the
            // schema has written that name itself, the loop goes on to SYS_C0010001. The names
            // follow the order of the catalogs and tables, and the same input gives the same
            // names.
            do
                snprintf(name, sizeof name, "SYS_C%07d", unnamed++);
            while (named.count({entry.catalog->schema, name}));
            c.name = name;
            c.generated = true;
        }
    // Finds the name of the key a foreign key points to. REFERENCES DEPT takes the primary key of
    // DEPT; REFERENCES DEPT (CODE) takes a primary or unique key whose columns are the same in the
    // same order. When there is none the answer is empty. It needs the names given above, or it
    // could return an empty one for an unnamed key.
    const auto referencedKey = [&all](const TableConstraint &fk) -> std::string {
        for (const TableConstraints &other : all) {
            if (other.catalog->schema != fk.refOwner || other.table->name != fk.refTable)
                continue;
            for (const TableConstraint &key : other.constraints)
                if ((key.type == 'P' && fk.refColumns.empty()) ||
                    ((key.type == 'P' || key.type == 'U') && key.columns == fk.refColumns))
                    return key.name;
        }
        return {};
    };
    for (const TableConstraints &entry : all) {
        const std::string &schema = entry.catalog->schema, &tableName = entry.table->name;
        for (const TableConstraint &key : entry.constraints) {
            // The condition is empty for keys and foreign keys; the reference columns are added
            // for type R below.
            Row row = {{"OWNER", schema},
                       {"CONSTRAINT_NAME", key.name},
                       {"CONSTRAINT_TYPE", std::string(1, key.type)},
                       {"TABLE_NAME", tableName},
                       {"SEARCH_CONDITION", key.condition},
                       {"STATUS", key.disabled ? "DISABLED" : "ENABLED"}};
            if (key.type == 'R') {
                row["R_OWNER"] = key.refOwner;
                row["R_CONSTRAINT_NAME"] = referencedKey(key);
                row["DELETE_RULE"] = key.deleteRule;
            }
            ok = ok && insertRow(sys, constraints, version, row, err);
            // Check constraints list their columns without positions.
            for (size_t p = 0; p < key.columns.size(); ++p)
                ok = ok && insertRow(sys, constraintColumns, version,
                                     {{"OWNER", schema},
                                      {"CONSTRAINT_NAME", key.name},
                                      {"TABLE_NAME", tableName},
                                      {"COLUMN_NAME", key.columns[p]},
                                      {"POSITION", key.type == 'C' ? "" : std::to_string(p + 1)}},
                                     err);
            // An enabled key's index carries the key's name; a disabled one has none. A key added over a
            // unique index made first under its name uses that index, listed once as the schema's.
            if ((key.type != 'P' && key.type != 'U') || key.disabled)
                continue;
            // An index with the key's own name on the same table is left to the loop over the
            // indexes further down; writing it here as well would list it twice.
            const auto &own = entry.catalog->indexes;
            if (std::any_of(own.begin(), own.end(), [&](const SchemaCatalog::Object &index) {
                    return index.name == key.name && index.table == tableName;
                }))
                continue;
            Row index = indexRow(schema, key.name, tableName, true, false, key.generated);
            // An index-organized table's rows are its key's index, with the table's segment values.
            if (key.type == 'P' && tableOrganization(sys, schema, tableName) == "INDEX") {
                index["INDEX_TYPE"] = "IOT - TOP";
                index["PCT_THRESHOLD"] = "50";
                for (const auto &[column, value] : prefixedTableSettings(sys, schema, tableName, "IOT."))
                    index[column] = value;
                const std::vector<std::string> names = definedColumns(entry.table->sql);
                // The setting holds a column's name, while the view shows its place in the table,
                // counted from 1. Without the setting the name is empty, no column matches and
                // INCLUDE_COLUMN is not set.
                const auto at = std::find(names.begin(), names.end(), index["INCLUDE_COLUMN_NAME"]);
                if (at != names.end())
                    index["INCLUDE_COLUMN"] = std::to_string(at - names.begin() + 1);
                // COMPRESS without a length compresses all key columns but the last.
                if (index["PREFIX_LENGTH"] == "KEY")
                    index["PREFIX_LENGTH"] =
                        std::to_string(key.columns.size() > 1 ? key.columns.size() - 1 : 1);
            }
            ok = ok && insertRow(sys, indexes, version, index, err);
            for (size_t p = 0; p < key.columns.size(); ++p)
                ok = ok && insertRow(sys, columns, version,
                                     {{"INDEX_OWNER", schema},
                                      {"INDEX_NAME", key.name},
                                      {"TABLE_OWNER", schema},
                                      {"TABLE_NAME", tableName},
                                      {"COLUMN_NAME", key.columns[p]},
                                      {"COLUMN_POSITION", std::to_string(p + 1)},
                                      {"COLUMN_LENGTH", "22"},
                                      {"DESCEND", "ASC"}},
                                     err);
        }
    }
    // A view's restriction is its constraint.
    const auto restrictions = viewRestrictions(sys);
    // Views without an entry in the restrictions get no row. These constraints have no columns
    // listed in CONS_COLUMNS.
    for (const SchemaCatalog &catalog : catalogs)
        for (const SchemaCatalog::Object &view : catalog.views)
            if (const auto found = restrictions.find({catalog.schema, view.name});
                found != restrictions.end())
                ok = ok && insertRow(sys, constraints, version,
                                     {{"OWNER", catalog.schema},
                                      {"CONSTRAINT_NAME", found->second.constraintName},
                                      {"CONSTRAINT_TYPE", std::string(1, found->second.type)},
                                      {"TABLE_NAME", view.name},
                                      {"STATUS", "ENABLED"}},
                                     err);
    for (const SchemaCatalog &catalog : catalogs) {
        for (const SchemaCatalog::Object &index : catalog.indexes) {
            const std::vector<Token> t = tokenize(index.sql);
            const std::vector<size_t> s = solid(t);
            // Positions in s skip blanks, so in CREATE UNIQUE INDEX the second one is UNIQUE. The
            // search for the parenthesis below works on t itself.
            const bool unique = s.size() > 1 && isWord(t[s[1]], "UNIQUE");
            const size_t on = firstOpen(t);
            std::vector<Row> columnRows, expressionRows;
            bool functionBased = false;
            // Counted over the items that are not empty, starting at 1, and used for
            // COLUMN_POSITION, for the hidden names and for the prefix length.
            int position = 0;
            for (std::vector<Token> item : listItems(t, on)) {
                if (item.empty())
                    continue;
                ++position;
                std::string order = "ASC";
                // More than one token is required, so a column that is itself called DESC is not
                // taken for a sort order.
                if (item.size() > 1 && (isWord(item.back(), "ASC") || isWord(item.back(), "DESC"))) {
                    order = upperCase(item.back().text);
                    item.pop_back();
                }
                const bool plain =
                    item.size() == 1 && (item[0].kind == Token::Word || item[0].kind == Token::Quoted);
                std::string column = plain ? identifierName(item[0]) : std::string();
                // Expressions and DESC columns are kept as expressions on hidden columns.
                if (!plain || order == "DESC") {
                    functionBased = true;
                    char hidden[32];
                    snprintf(hidden, sizeof hidden, "SYS_NC%05d$", position);
                    expressionRows.push_back(
                        {{"INDEX_OWNER", catalog.schema},
                         {"INDEX_NAME", index.name},
                         {"TABLE_OWNER", catalog.schema},
                         {"TABLE_NAME", index.table},
                         {"COLUMN_EXPRESSION", plain ? quotedIdentifier(column) : text(item)},
                         {"COLUMN_POSITION", std::to_string(position)}});
                    column = hidden;
                }
                columnRows.push_back({{"INDEX_OWNER", catalog.schema},
                                      {"INDEX_NAME", index.name},
                                      {"TABLE_OWNER", catalog.schema},
                                      {"TABLE_NAME", index.table},
                                      {"COLUMN_NAME", column},
                                      {"COLUMN_POSITION", std::to_string(position)},
                                      {"COLUMN_LENGTH", "22"},
                                      {"DESCEND", order}});
            }
            // A statement's index is never marked as generated; that mark is for the index of a
            // key the server named. The stored settings have to be applied before the tests below,
            // which read COMPRESSION, PREFIX_LENGTH and JOIN_INDEX from the row.
            Row row = indexRow(catalog.schema, index.name, index.table, unique, functionBased, false);
            applyIndexSettings(sys, &row);
            if (functionBased)
                row["FUNCIDX_STATUS"] = "ENABLED";
            // COMPRESS without a length compresses every key column, a unique key's all but the last.
            if (row["COMPRESSION"] == "ENABLED" && row["PREFIX_LENGTH"].empty() && position > 0)
                row["PREFIX_LENGTH"] = std::to_string(unique && position > 1 ? position - 1 : position);
            // A bitmap join index lists the other tables' columns it keeps, and its conditions.
            if (row["JOIN_INDEX"] == "YES") {
                // The stored columns replace those parsed from the index text. The conditions are
                // written only when the version has the view for them.
                columnRows = joinColumnRows(catalog.schema, index.name, row["JOIN.COLUMNS"]);
                if (viewExists(kViews[3], version))
                    for (const Row &r : joinConditionRows(catalog.schema, index.name, row["JOIN.CONDITIONS"]))
                        ok = ok && insertRow(sys, kViews[3], version, r, err);
            }
            ok = ok && insertRow(sys, indexes, version, row, err);
            for (const Row &r : columnRows)
                ok = ok && insertRow(sys, columns, version, r, err);
            if (viewExists(expressions, version))
                for (const Row &r : expressionRows)
                    ok = ok && insertRow(sys, expressions, version, r, err);
        }
    }
    // A rollback passes no `err`, so the message of the write that failed is not overwritten. The
    // `&& ok` makes the result false even when the rollback itself succeeds.
    return runSql(sys, ok ? "COMMIT" : "ROLLBACK", ok ? err : nullptr) && ok;
}

// Adds to the lists of `catalog` without emptying them, so it should come in empty. When the
// answer is false it may hold part of the schema and is not to be used for a refresh.
bool readSchemaCatalog(const std::string &path, const std::string &schema, SchemaCatalog *catalog)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(("file:" + path + "?mode=ro").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it must still be
        // closed; closing a null one does nothing.
        sqlite3_close_v2(db);
        return false;
    }
    // A session that ends holds the file for a moment: wait for it as the sessions do.
    sqlite3_busy_timeout(db, 3000);
    // A view may read the JSON table, which the engine needs to derive its columns.
    installJsonFunctions(db);
    catalog->schema = schema;
    sqlite3_stmt *st = nullptr;
    // The indexes SQLite makes for PRIMARY KEY and UNIQUE have no sql text and are left out here,
    // which is why refreshIndexDictionary derives a key's index from the constraint. Tables named
    // BIN$... are left out together with their indexes. Sorting by name keeps the made-up
    // constraint names in a steady order.
    const char *query =
        "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
        "type IN ('table', 'index', 'view') AND name NOT LIKE 'sqlite_%' AND tbl_name NOT LIKE 'BIN$%' "
        "ORDER BY name";
    bool ok = sqlite3_prepare_v2(db, query, -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Makes a string without a test for null, which holds because the query asks for rows
        // whose sql is not null and the other three columns have text in schema rows.
        const auto column = [&](int i) {
            return std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        };
        const std::string type = column(0);
        (type == "table"  ? catalog->tables
         : type == "view" ? catalog->views
                          : catalog->indexes)
            .push_back({column(1), column(2), column(3)});
    }
    // Rows cut short are no catalog: an empty one would take every object out of the dictionary.
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    for (SchemaCatalog::Object &view : catalog->views) {
        sqlite3_stmt *columns = nullptr;
        const std::string info = "PRAGMA table_info(" + quotedIdentifier(view.name) + ")";
        // The sessions' own functions are not on this connection: a stand-in for each one the view
        // calls lets the engine derive its columns (their types unknown).
        for (int missing = 0; missing < 32; ++missing) {
            if (sqlite3_prepare_v2(db, info.c_str(), -1, &columns, nullptr) == SQLITE_OK &&
                sqlite3_step(columns) != SQLITE_ERROR) {
                // The trial step has already moved to the first column, so the statement is
                // rewound for the loop below to start with it.
                sqlite3_reset(columns);
                break;
            }
            sqlite3_finalize(columns);
            columns = nullptr;
            const std::string error = sqlite3_errmsg(db), prefix = "no such function: ";
            // Any other error, such as a table the view can no longer find, is not cured by adding
            // a function, so this view is left without columns.
            if (error.rfind(prefix, 0) != 0)
                break;
            // Registered for any number of arguments, because the message gives the name alone. It
            // answers NULL, which is enough here since only the columns are asked for and no rows
            // of the view are read.
            sqlite3_create_function(
                db, error.substr(prefix.size()).c_str(), -1, SQLITE_UTF8, nullptr,
                [](sqlite3_context *context, int, sqlite3_value **) { sqlite3_result_null(context); },
                nullptr, nullptr);
        }
        // When no try succeeded the statement is null and the loop is skipped. In the rows of
        // table_info, field 1 is the column's name and field 2 its type.
        while (columns && sqlite3_step(columns) == SQLITE_ROW) {
            const unsigned char *name = sqlite3_column_text(columns, 1),
                                *type = sqlite3_column_text(columns, 2);
            // A name the view's query wrote without quotes is in capitals, as the server folds it.
            std::string column = name ? reinterpret_cast<const char *>(name) : "";
            // The test looks for the name in double quotes anywhere in the view's text: for SELECT
            // id the column becomes ID, while id AS "Id" stays Id.
            if (view.sql.find('"' + column + '"') == std::string::npos)
                column = upperCase(column);
            view.columns.emplace_back(column, type ? reinterpret_cast<const char *>(type) : "");
        }
        sqlite3_finalize(columns);
    }
    sqlite3_close_v2(db);
    return ok;
}

namespace {
// Compares the statement with the names of the views above, either all forms or just those that
// begin with DBA_.
bool namesView(const std::string &sql, bool dbaOnly)
{
    const auto namesWith = [](bool dbaForms) {
        std::unordered_set<std::string> all;
        for (const View &view : kViews)
            for (std::string &name : viewNames(view))
                if (!dbaForms || name.starts_with("DBA_"))
                    all.insert(std::move(name));
        return all;
    };
    // Both sets are built at the first call and kept, since kViews does not change; C++ makes this
    // first build happen once even when several threads arrive together.
    static const std::unordered_set<std::string> dba = namesWith(true), any = namesWith(false);
    return namesAnyOf(sql, dbaOnly ? dba : any);
}
} // namespace

// True for any form of the view names, the DBA_ ones included, so a statement that passes
// namesDbaIndexView passes here too.
bool namesIndexDictionary(const std::string &sql)
{
    return namesView(sql, false);
}

bool namesDbaIndexView(const std::string &sql)
{
    return namesView(sql, true);
}

} // namespace standin
