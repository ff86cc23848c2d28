#include "standins/server/CrossSchemaKeys.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/ObjectAccess.h"
#include "standins/wire/OraErrors.h"

namespace standin {

namespace {

// The fields of a row read as one text, joined by char(1).
std::vector<std::string> fields(const std::string &row)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = row.find('\x01', at)) != std::string::npos; at = end + 1)
        out.push_back(row.substr(at, end - at));
    out.push_back(row.substr(at));
    return out;
}

std::vector<std::string> keyColumns(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    return query(sys,
                 "SELECT COLUMN_NAME FROM DBA_CONS_COLUMNS WHERE OWNER = ? AND CONSTRAINT_NAME = ? ORDER BY "
                 "POSITION",
                 {owner, name});
}

std::string literal(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// "<row>.c1 = <other>.k1 AND ..." over the key's pairs of columns.
std::string pairs(const std::vector<std::string> &left, const std::string &leftRow,
                  const std::vector<std::string> &right, const std::string &rightRow)
{
    std::string out;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i)
        out += (i ? " AND " : "") + leftRow + quotedIdentifier(left[i]) + " = " + rightRow +
               quotedIdentifier(right[i]);
    return out;
}

void fnCrossKey(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, 1);
}

void fnKeyAction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const unsigned char *sql = sqlite3_value_text(argv[0]);
    sqlite3_stmt *st = nullptr;
    if (!sql || sqlite3_prepare_v2(db, reinterpret_cast<const char *>(sql), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        sqlite3_finalize(st);
        return;
    }
    for (int i = 1; i < argc; ++i)
        sqlite3_bind_value(st, i, argv[i]);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    else
        sqlite3_result_int(ctx, 1);
    sqlite3_finalize(st);
}

} // namespace

std::vector<CrossSchemaKey> readCrossSchemaKeys(sqlite3 *sys)
{
    std::vector<CrossSchemaKey> keys;
    for (
        const std::string &row : query(
            sys,
            "SELECT C.OWNER || char(1) || C.CONSTRAINT_NAME || char(1) || C.TABLE_NAME || char(1) || "
            "C.R_OWNER || char(1) || C.R_CONSTRAINT_NAME || char(1) || coalesce(C.DELETE_RULE, 'NO ACTION') || "
            "char(1) || P.TABLE_NAME FROM DBA_CONSTRAINTS C JOIN DBA_CONSTRAINTS P ON P.OWNER = C.R_OWNER AND "
            "P.CONSTRAINT_NAME = C.R_CONSTRAINT_NAME WHERE C.CONSTRAINT_TYPE = 'R' AND C.STATUS = 'ENABLED' "
            "AND C.R_OWNER <> C.OWNER ORDER BY C.OWNER, C.CONSTRAINT_NAME",
            {})) {
        const std::vector<std::string> f = fields(row);
        if (f.size() != 7)
            continue;
        CrossSchemaKey key;
        key.owner = f[0];
        key.name = f[1];
        key.table = f[2];
        key.refOwner = f[3];
        key.deleteRule = f[5];
        key.refTable = f[6];
        key.columns = keyColumns(sys, key.owner, key.name);
        key.refColumns = keyColumns(sys, key.refOwner, f[4]);
        if (!key.columns.empty() && key.columns.size() == key.refColumns.size())
            keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<std::string> crossKeyTriggers(const CrossSchemaKey &key, size_t number,
                                          const std::string &childAlias, const std::string &refAlias)
{
    const std::string prefix = std::string(crossKeyTriggerPrefix()) + std::to_string(number) + "_";
    const std::string child = quotedIdentifier(childAlias) + "." + quotedIdentifier(key.table);
    const std::string parent = quotedIdentifier(refAlias) + "." + quotedIdentifier(key.refTable);
    const std::string named = key.owner + "." + key.name;
    const std::string raiseMissing =
        "BEGIN SELECT RAISE(ABORT, " + literal(oraError(2291, {named}).text) + "); END";
    const std::string raiseChildren =
        "BEGIN SELECT RAISE(ABORT, " + literal(oraError(2292, {named}).text) + "); END";
    std::string present, columnList, refColumnList, changed;
    for (size_t i = 0; i < key.columns.size(); ++i) {
        present +=
            (i ? " AND " : "") + std::string("NEW.") + quotedIdentifier(key.columns[i]) + " IS NOT NULL";
        columnList += (i ? ", " : "") + quotedIdentifier(key.columns[i]);
        refColumnList += (i ? ", " : "") + quotedIdentifier(key.refColumns[i]);
        changed += (i ? " OR " : "") + std::string("OLD.") + quotedIdentifier(key.refColumns[i]) +
                   " IS NOT NEW." + quotedIdentifier(key.refColumns[i]);
    }
    const std::string parentFound = "EXISTS (SELECT 1 FROM " + parent + " P WHERE " +
                                    pairs(key.refColumns, "P.", key.columns, "NEW.") + ")";
    const std::string children = "EXISTS (SELECT 1 FROM " + child + " C WHERE " +
                                 pairs(key.columns, "C.", key.refColumns, "OLD.") + ")";
    std::vector<std::string> triggers = {
        "CREATE TEMP TRIGGER " + quotedIdentifier(prefix + "I") + " AFTER INSERT ON " + child + " WHEN " +
            present + " AND NOT " + parentFound + " " + raiseMissing,
        "CREATE TEMP TRIGGER " + quotedIdentifier(prefix + "U") + " AFTER UPDATE OF " + columnList + " ON " +
            child + " WHEN " + present + " AND NOT " + parentFound + " " + raiseMissing,
        // A parent key changed under its children is refused whatever the delete rule.
        "CREATE TEMP TRIGGER " + quotedIdentifier(prefix + "K") + " BEFORE UPDATE OF " + refColumnList +
            " ON " + parent + " WHEN (" + changed + ") AND " + children + " " + raiseChildren,
    };
    if (key.deleteRule == "CASCADE" || key.deleteRule == "SET NULL") {
        // A trigger may not name another database's table in its own DELETE or UPDATE: the change runs
        // as a statement of its own, bound with the parent row's key.
        std::string action =
            key.deleteRule == "CASCADE" ? "DELETE FROM " + child : "UPDATE " + child + " SET ";
        if (key.deleteRule == "SET NULL")
            for (size_t i = 0; i < key.columns.size(); ++i)
                action += (i ? ", " : "") + quotedIdentifier(key.columns[i]) + " = NULL";
        action += " WHERE ";
        std::string values;
        for (size_t i = 0; i < key.columns.size(); ++i) {
            action += (i ? " AND " : "") + quotedIdentifier(key.columns[i]) + " = ?" + std::to_string(i + 1);
            values += ", OLD." + quotedIdentifier(key.refColumns[i]);
        }
        triggers.push_back("CREATE TEMP TRIGGER " + quotedIdentifier(prefix + "D") + " AFTER DELETE ON " +
                           parent + " WHEN " + children + " BEGIN SELECT korvane_key_action(" +
                           literal(action) + values + "); END");
    } else {
        triggers.push_back("CREATE TEMP TRIGGER " + quotedIdentifier(prefix + "D") + " BEFORE DELETE ON " +
                           parent + " WHEN " + children + " " + raiseChildren);
    }
    return triggers;
}

void installCrossKeyFunctions(sqlite3 *db)
{
    sqlite3_create_function(db, "korvane_cross_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            fnCrossKey, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_key_action", -1, SQLITE_UTF8, nullptr, fnKeyAction, nullptr,
                            nullptr);
}

int referencesRefusal(sqlite3 *sys, const std::string &owner, const std::string &refOwner,
                      const std::string &refTable, const std::vector<std::string> &refColumns)
{
    if (owner == refOwner)
        return 0;
    const auto granted = [&](const std::string &column) {
        return exists(sys,
                      "SELECT 1 FROM STORED_OBJECT_GRANTS WHERE GRANTEE IN (?, 'PUBLIC') AND OWNER = ? AND "
                      "TABLE_NAME = ? AND PRIVILEGE = 'REFERENCES' AND COLUMN_NAME = ?",
                      {owner, refOwner, refTable, column});
    };
    bool held = granted("");
    if (!held && !refColumns.empty()) {
        held = true;
        for (const std::string &column : refColumns)
            held = held && granted(column);
    }
    if (held)
        return 0;
    ObjectAccess access;
    access.load(sys, owner);
    return access.refusal(refOwner, refTable, ObjectAccess::Select, "") == 942 ? 942 : 1031;
}

bool truncatedTable(const std::string &sql, const std::string &currentSchema, std::string *owner,
                    std::string *table)
{
    Cursor c = cursorOf(sql);
    if (!c.take("TRUNCATE") || !c.take("TABLE"))
        return false;
    owner->clear();
    if (!c.name(owner, table))
        return false;
    if (owner->empty())
        *owner = currentSchema;
    return true;
}

bool referencesRevoke(const std::string &sql, const std::string &currentSchema, ReferencesRevoke *out)
{
    Cursor c = cursorOf(sql);
    if (!c.take("REVOKE"))
        return false;
    bool references = false;
    for (; !c.atEnd() && !isWord(c.at(), "ON"); ++c.k)
        references = references || isWord(c.at(), "REFERENCES") || isWord(c.at(), "ALL");
    if (!references || !c.take("ON"))
        return false;
    *out = {};
    if (!c.name(&out->owner, &out->object))
        return false;
    if (out->owner.empty())
        out->owner = currentSchema;
    if (!c.take("FROM"))
        return false;
    do {
        std::string owner, grantee;
        if (!c.name(&owner, &grantee))
            return false;
        out->grantees.push_back(grantee);
    } while (!c.atEnd() && c.at().text == "," && (++c.k, true));
    const size_t cascadeAt = c.k;
    if (c.take("CASCADE")) {
        if (!c.take("CONSTRAINTS"))
            return false;
        out->cascadeConstraints = true;
        const size_t from = c.s[cascadeAt];
        const size_t to = c.s[c.k - 1] + 1;
        for (size_t i = 0; i < c.tokens.size(); ++i)
            if (i < from || i >= to)
                out->withoutCascade += c.tokens[i].text;
    } else {
        out->withoutCascade = sql;
    }
    return true;
}

} // namespace standin
