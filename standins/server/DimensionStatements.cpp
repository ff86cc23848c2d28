#include "standins/server/DimensionStatements.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"

#include <iterator>
#include <unordered_set>

namespace standin {

namespace {

constexpr const char *kDimensionStore =
    "CREATE TABLE IF NOT EXISTS STORED_DIMENSIONS (OWNER TEXT NOT NULL, NAME TEXT NOT "
    "NULL, TEXT TEXT NOT NULL, PRIMARY KEY (OWNER, NAME))";

const ViewColumn kDimensionColumns[] = {
    {"OWNER", "VARCHAR2(128)", 81000}, {"DIMENSION_NAME", "VARCHAR2(128)", 81000},
    {"INVALID", "VARCHAR2(1)", 81000}, {"COMPILE_STATE", "VARCHAR2(13)", 90000},
    {"REVISION", "NUMBER", 81000},
};
const DictionaryView kDimensions = {"DIMENSIONS", kDimensionColumns, std::size(kDimensionColumns)};

// [owner.]table names in the levels: LEVEL name IS [(]table.column[, ...][)], and JOIN KEY's columns.
std::vector<std::pair<std::string, std::string>> levelTables(const Cursor &c, const std::string &schema)
{
    std::vector<std::pair<std::string, std::string>> tables;
    const auto &t = c.tokens;
    const auto &s = c.s;
    for (size_t k = c.k; k + 1 < s.size(); ++k) {
        if (!isWord(t[s[k]], "IS"))
            continue;
        for (size_t j = k + 1; j + 2 < s.size(); ++j) {
            if (t[s[j]].text == "(" || t[s[j]].text == ",")
                continue;
            if (!isName(t[s[j]]) || t[s[j + 1]].text != ".")
                break;
            // owner.table.column or table.column
            const bool owned = j + 4 < s.size() && t[s[j + 3]].text == ".";
            if (owned)
                tables.emplace_back(identifierName(t[s[j]]), identifierName(t[s[j + 2]]));
            else
                tables.emplace_back(schema, identifierName(t[s[j]]));
            j += owned ? 4 : 2;
            if (j + 1 >= s.size() || t[s[j + 1]].text != ",")
                break;
        }
    }
    return tables;
}

} // namespace

bool createDimensionStore(sqlite3 *sys, int version, std::string *err)
{
    return runSql(sys, kDimensionStore, err) && createDictionaryView(sys, kDimensions, version, err);
}

bool runDimensionStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql,
    const std::function<bool(const std::string &owner, const std::string &table)> &tableExists,
    CatalogStatementResult *result)
{
    Cursor c = cursorOf(sql);
    const bool create = c.take("CREATE");
    const bool replace = create && c.take("OR") && c.take("REPLACE");
    const bool drop = !create && c.take("DROP");
    const bool alter = !create && !drop && c.take("ALTER");
    if ((!create && !drop && !alter) || !c.take("DIMENSION"))
        return false;
    std::string owner, name;
    if (!c.name(&owner, &name))
        return refuse(result, oraError(903));
    if (owner.empty())
        owner = schema;
    const bool known =
        exists(sys, "SELECT 1 FROM STORED_DIMENSIONS WHERE OWNER = ? AND NAME = ?", {owner, name});
    if (drop || alter) {
        if (!c.atEnd() && !(alter && c.take("COMPILE") && c.atEnd()))
            return refuse(result, oraError(alter ? 922 : 933));
        if (!known)
            return refuse(result, oraError(942));
        if (drop)
            query(sys, "DELETE FROM STORED_DIMENSIONS WHERE OWNER = ? AND NAME = ?", {owner, name});
        return true;
    }
    if (!c.take("LEVEL"))
        return refuse(result, oraError(905));
    --c.k;
    if (known && !replace)
        return refuse(result, oraError(955));
    for (const auto &[tableOwner, table] : levelTables(c, schema))
        if (!tableExists(tableOwner, table))
            return refuse(result, oraError(942));
    query(sys, "INSERT OR REPLACE INTO STORED_DIMENSIONS VALUES (?, ?, ?)", {owner, name, sql});
    return true;
}

bool listDimensions(sqlite3 *sys, int version, std::string *err)
{
    if (!viewExists(kDimensions, version))
        return true;
    const bool namespaces = version >= 100000;
    return runSql(sys, "DELETE FROM " + kDimensions.table(), err) &&
           runSql(sys,
                  "INSERT INTO " + kDimensions.table() + " (OWNER, DIMENSION_NAME, INVALID, REVISION" +
                      (version >= 90000 ? ", COMPILE_STATE" : "") + ") SELECT OWNER, NAME, 'N', 1" +
                      (version >= 90000 ? ", 'VALID'" : "") + " FROM STORED_DIMENSIONS",
                  err) &&
           runSql(
               sys,
               std::string("INSERT INTO ALL_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE, CREATED, "
                           "LAST_DDL_TIME, TIMESTAMP, STATUS, TEMPORARY, GENERATED, SECONDARY") +
                   (namespaces ? ", NAMESPACE" : "") +
                   ") SELECT D.OWNER, D.NAME, (SELECT COALESCE(MAX(CAST(OBJECT_ID AS INTEGER)), 70000) FROM "
                   "ALL_OBJECTS) + ROW_NUMBER() OVER (ORDER BY D.OWNER, D.NAME), 'DIMENSION', "
                   "'2026-01-01 00:00:00', '2026-01-01 00:00:00', '2026-01-01:00:00:00', 'VALID', 'N', 'N', "
                   "'N'" +
                   (namespaces ? ", 1" : "") +
                   " FROM STORED_DIMENSIONS D WHERE NOT EXISTS (SELECT 1 FROM ALL_OBJECTS O WHERE O.OWNER = "
                   "D.OWNER AND O.OBJECT_NAME = D.NAME AND O.OBJECT_TYPE = 'DIMENSION')",
               err);
}

bool namesDimensionView(const std::string &sql)
{
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> all;
        for (std::string &name : viewNames(kDimensions))
            all.insert(std::move(name));
        return all;
    }();
    return namesAnyOf(sql, names);
}

} // namespace standin
