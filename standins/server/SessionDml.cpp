// DML: changes, their keys, and changes through views.

#include "standins/server/ForeignKeys.h"
#include "standins/server/MergeStatements.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/server/ViewStatements.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace standin::server {

// The rows of a table of any schema, -1 when they cannot be counted.
long long Session::countRows(const std::string &owner, const std::string &table)
{
    OraError err;
    if (!attachNamedSchema(owner, 942, err))
        return -1;
    sqlite3_stmt *st = nullptr;
    const std::string sql = "SELECT COUNT(*) FROM \"" + aliasOf(owner) + "\".\"" + table + "\"";
    long long rows = -1;
    if (table.find('"') == std::string::npos &&
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return rows;
}

// MERGE as its steps (MergeStatements.h), all or none of them: a failed step undoes those before it.
plsql::SqlResult Session::runMerge(const standin::MergePlan &plan, const std::vector<plsql::Value> &binds)
{
    plsql::SqlResult result;
    if (plan.error.code) {
        result.error = {plan.error.code, plan.error.text};
        return result;
    }
    markBlockChange();
    execSimple(m_db, "SAVEPOINT korvane_merge");
    for (const standin::MergeStep &step : plan.steps) {
        std::vector<plsql::Value> values;
        for (const size_t i : step.binds)
            values.push_back(i < binds.size() ? binds[i] : plsql::Value{});
        if (step.binds.size() && binds.size() <= step.binds.back()) {
            result.error = {1008, "ORA-01008: not all variables bound"};
            break;
        }
        const plsql::SqlResult r = runEmbedded(step.sql, values);
        if (r.error) {
            result.error = r.error;
            break;
        }
        if (step.kind == standin::MergeStep::StableCheck) {
            if (!r.rows.empty() && !r.rows[0].empty() && plsql::asText(r.rows[0][0]) != "0") {
                result.error = {30926, "ORA-30926: unable to get a stable set of rows in the source tables"};
                break;
            }
            continue;
        }
        result.changed += r.changed;
    }
    if (result.error)
        execSimple(m_db, "ROLLBACK TO korvane_merge");
    execSimple(m_db, "RELEASE korvane_merge");
    return result;
}

// A MERGE sent by the client: one statement, committed as the client asks.
bool Session::answerMerge(const Statement &statement, standin::Writer &out)
{
    const standin::MergePlan plan = standin::planMerge(statement.sql);
    if (!plan.isMerge)
        return false;
    std::vector<plsql::Value> binds;
    for (const Value &v : statement.binds)
        binds.push_back(plsqlValue(v));
    m_blockBegun = m_blockMarked = false;
    const plsql::SqlResult r = runMerge(plan, binds);
    OraError err{r.error.code, r.error.text};
    if (m_blockMarked)
        execSimple(m_db, "RELEASE korvane_block");
    if (err.code && m_blockBegun && inTransaction())
        m_transaction.rollback(m_db);
    m_blockBegun = m_blockMarked = false;
    if (!err.code && statement.autoCommit)
        commit(err);
    if (err.code) {
        fail(out, err);
        return true;
    }
    out.u8(0).u64(static_cast<uint64_t>(r.changed)).u32(0).u32(0);
    return true;
}

// Runs one non-query statement; answers the changed row count or -1 with err set.
// returned, when given, takes the first column of the first row a RETURNING clause hands back.
int64_t Session::runChange(const std::string &sql, const std::vector<Value> &binds, OraError &err,
                           Value *returned)
{
    // A change's prepared statement is kept for the same text with new binds while what its
    // authorization read is unchanged; SQLite prepares it again itself when a schema it reads has
    // changed.
    const ChangeKey key{sql,
                        m_schema,
                        g_recognitionGeneration.load(),
                        m_externalGeneration,
                        m_accessLoads,
                        m_authorizeAll,
                        sql == m_clientSql};
    sqlite3_stmt *st = nullptr;
    int rc = SQLITE_OK;
    if (KeptChange *kept = m_changes.find(sql); kept && kept->statement && kept->key == key) {
        // Taken while it runs: a trigger running the same text prepares one of its own.
        st = kept->statement.release();
        sqlite3_clear_bindings(st);
    } else {
        rc = prepareChecked(sql, &st);
    }
    if (rc != SQLITE_OK) {
        err = mapSqliteError(m_db, rc);
        return -1;
    }
    bindValues(st, binds);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (returned && returned->isNull() && sqlite3_column_type(st, 0) != SQLITE_NULL)
            *returned = Value::text(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    if (rc != SQLITE_DONE) {
        err = changeError(rc, st);
        sqlite3_finalize(st);
        return -1;
    }
    const int64_t changed = sqlite3_changes(m_db);
    sqlite3_reset(st);
    m_changes.keep(sql, KeptChange{key, PreparedChange(st)});
    return changed;
}

// A failed step of a change as the server answers it: a key it broke is named as the dictionary
// names it.
OraError Session::changeError(int rc, sqlite3_stmt *st)
{
    switch (sqlite3_extended_errcode(m_db)) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return foreignKeyError(st);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return uniqueKeyError(st);
    default:
        return stepError(m_db, rc, st);
    }
}

// ORA-00001 naming the primary or unique key, else the unique index, on the columns SQLite names
// ("UNIQUE constraint failed: T.A, T.B"); an index on expressions SQLite names itself ("index 'X'").
OraError Session::uniqueKeyError(sqlite3_stmt *st)
{
    const std::string failed = sqlite3_errmsg(m_db);
    std::string listed = failed.substr(std::min(failed.size(), failed.find(": ") + 2));
    if (listed.rfind("index '", 0) == 0 && listed.size() > 8) {
        const std::string index = listed.substr(7, listed.size() - 8);
        return oraError(1, {failedTable(m_db, st, "").owner + "." + index});
    }
    std::string table;
    std::vector<std::string> stored;
    for (size_t from = 0; from < listed.size();) {
        const size_t comma = std::min(listed.find(", ", from), listed.size());
        const std::string named = listed.substr(from, comma - from);
        const size_t dot = named.rfind('.');
        table = named.substr(0, dot == std::string::npos ? 0 : dot);
        stored.push_back(named.substr(dot == std::string::npos ? 0 : dot + 1));
        from = comma + 2;
    }
    const FailedTable found = failedTable(m_db, st, table);
    std::vector<std::string> columns;
    for (const std::string &column : stored)
        columns.push_back(found.column(column));
    const std::string name = keyName(found.owner, found.name, columns, "PU");
    return oraError(1, {found.owner + "." + (name.empty() ? "SYS_C" : name)});
}

// The server's error for the foreign key the failed statement broke, named as the dictionary names it.
OraError Session::foreignKeyError(sqlite3_stmt *st)
{
    const char *text = sqlite3_sql(st);
    const bool deletes = text && upper(std::string(text).substr(0, 6)) == "DELETE";
    const standin::ForeignKeyBreach breach = standin::findForeignKeyBreach(m_db, st, deletes);
    const std::string owner = breach.database == "main" ? m_schema : breach.database;
    const std::string name = breach.found ? keyName(owner, breach.table, breach.columns, "R") : "";
    return oraError(breach.parentMissing ? 2291 : 2292, {owner + "." + (name.empty() ? "SYS_C" : name)});
}

// The name of the enabled constraint of a table on the columns given, of one of the types given
// ("R"; "PU"), else (for "PU") of its unique index on them.
std::string Session::keyName(const std::string &owner, const std::string &table,
                             const std::vector<std::string> &columns, const char *types)
{
    OraError err;
    if (!refreshIndexDictionary("", err))
        return {};
    std::lock_guard<std::mutex> lock(g_sysMutex);
    std::string list;
    for (const std::string &column : columns)
        list += (list.empty() ? "" : ",") + column;
    sqlite3_stmt *st = nullptr;
    std::string name;
    if (sqlite3_prepare_v2(
            g_sys,
            "SELECT NAME FROM (SELECT C.CONSTRAINT_NAME AS NAME, 0 AS RANK FROM DBA_CONSTRAINTS C "
            "WHERE C.OWNER = ?1 AND C.TABLE_NAME = ?2 AND instr(?4, C.CONSTRAINT_TYPE) > 0 AND "
            "C.STATUS = 'ENABLED' AND (SELECT group_concat(COLUMN_NAME, ',') FROM (SELECT "
            "COLUMN_NAME FROM DBA_CONS_COLUMNS K WHERE K.OWNER = C.OWNER AND K.CONSTRAINT_NAME = "
            "C.CONSTRAINT_NAME ORDER BY POSITION)) = upper(?3) UNION ALL SELECT I.INDEX_NAME, 1 "
            "FROM DBA_INDEXES I WHERE ?4 <> 'R' AND I.TABLE_OWNER = ?1 AND I.TABLE_NAME = ?2 AND "
            "I.UNIQUENESS = 'UNIQUE' AND (SELECT group_concat(COLUMN_NAME, ',') FROM (SELECT "
            "COLUMN_NAME FROM DBA_IND_COLUMNS K WHERE K.INDEX_OWNER = I.OWNER AND K.INDEX_NAME = "
            "I.INDEX_NAME ORDER BY COLUMN_POSITION)) = upper(?3)) ORDER BY RANK LIMIT 1",
            -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, list.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, types, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return name;
}

// A DML statement with the triggers of its table: the statement ones around it, the row ones from
// a temporary SQLite trigger for each row it changes.
// How this session names a schema's database.
std::string Session::catalogOf(const std::string &owner) const
{
    return owner.empty() || owner == m_schema ? std::string("main") : standin::quotedIdentifier(owner);
}

// The CREATE text SQLite keeps for a view; false when the name is no view.
bool Session::viewCreateText(const std::string &owner, const std::string &name, std::string *text)
{
    const std::optional<std::string> kept =
        m_viewTexts.find(m_db, owner.empty() ? std::string("main") : aliasOf(owner), name);
    if (kept)
        *text = *kept;
    return kept.has_value();
}

// ROWID read from a view over one table is its table's.
std::string Session::withViewRowids(const std::string &query,
                                    const std::pair<std::string, std::string> &source)
{
    const std::string owner = source.first.empty() ? m_schema : source.first;
    std::string text;
    if (!viewCreateText(owner, source.second, &text))
        return query;
    std::vector<std::string> columns;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(
            m_db,
            ("PRAGMA " + catalogOf(owner) + ".table_info(" + standin::quotedIdentifier(source.second) + ")")
                .c_str(),
            -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            columns.push_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return standin::queryWithViewRowids(query, source.second, text, columns, owner, catalogOf(owner));
}

// An Oracle statement of the same kind on the view's table, for its triggers and locks.
// A change through a view WITH CHECK OPTION: each row it inserts or updates must still be one of
// the view's, else the statement fails whole with ORA-01402.
int64_t Session::runCheckedViewChange(standin::DmlTarget::Kind kind, const standin::ViewChange &change,
                                      const std::vector<Value> &binds, OraError &err, Value *returned)
{
    const std::string condition =
        standin::conditionOnNewRow(change.checkCondition, tableColumnNames(change.tableOwner, change.table));
    const std::string trigger = "korvane_check_option_" + std::to_string(m_dmlDepth);
    const std::string sql = std::string("CREATE TEMP TRIGGER ") + trigger +
                            (kind == standin::DmlTarget::Insert ? " AFTER INSERT" : " AFTER UPDATE") +
                            " ON " + catalogOf(change.tableOwner) + "." +
                            standin::quotedIdentifier(change.table) + " FOR EACH ROW WHEN NOT COALESCE((" +
                            condition + "), 0) BEGIN SELECT RAISE(ABORT, " +
                            standin::stringLiteral(oraError(1402).text) + "); END";
    std::string text;
    execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + trigger);
    if (!execSimple(m_db, sql, &text)) {
        err = oraError(600, {text});
        return -1;
    }
    const int64_t rows = runDml(tableChangeText(kind, change), change.sql, binds, err, returned);
    execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + trigger);
    return rows;
}

std::string Session::tableChangeText(standin::DmlTarget::Kind kind, const standin::ViewChange &change)
{
    const std::string table =
        standin::quotedIdentifier(change.tableOwner) + "." + standin::quotedIdentifier(change.table);
    if (kind == standin::DmlTarget::Insert)
        return "INSERT INTO " + table + " VALUES (NULL)";
    if (kind == standin::DmlTarget::Delete)
        return "DELETE FROM " + table;
    std::string sets;
    for (const std::string &c : change.setColumns)
        sets += (sets.empty() ? "" : ", ") + standin::quotedIdentifier(c) + " = NULL";
    return "UPDATE " + table + " SET " + sets;
}

int64_t Session::runDml(const std::string &oracleSql, const std::string &sqliteSql,
                        const std::vector<Value> &binds, OraError &err, Value *returned)
{
    // DML run by a trigger fires the triggers of its own table in turn, as deep as the server's
    // recursive SQL goes.
    struct Level
    {
        int &depth;
        ~Level() { --depth; }
    } level{++m_dmlDepth};
    if (m_dmlDepth > kMaxRecursiveSql) {
        err = {36, "ORA-00036: maximum number of recursive SQL levels (" + std::to_string(kMaxRecursiveSql) +
                       ") exceeded"};
        return -1;
    }
    if (err = identityRefusal(oracleSql); err.code)
        return -1;
    Firing firing;
    firing.outer = m_firing;
    firing.rowTrigger = m_dmlDepth > 1 ? "korvane_rows_" + std::to_string(m_dmlDepth) : "korvane_rows";
    std::tie(firing.target, firing.singleRow) = m_lastDmlTarget.get({oracleSql, m_schema}, [&] {
        return std::pair{standin::dmlTarget(oracleSql, m_schema), standin::singleRowInsert(oracleSql)};
    });
    // Another session's share lock holds the change back until that session's transaction ends.
    if (firing.target.kind != standin::DmlTarget::None &&
        !standin::waitForShareLocks(m_sid, firing.target.owner, firing.target.table,
                                    [this] { return m_interrupted.load(); })) {
        err = oraError(1013);
        return -1;
    }
    if (firing.target.kind != standin::DmlTarget::None) {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        firing.triggers = firingTriggersLocked(firing.target);
    }
    if (firing.triggers.empty() && firing.target.kind != standin::DmlTarget::None) {
        // A view without INSTEAD OF triggers changes the rows of its table, or refuses.
        std::string viewText;
        if (viewCreateText(firing.target.owner, firing.target.table, &viewText)) {
            char restriction = 0;
            {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                const auto restrictions = standin::viewRestrictions(g_sys);
                if (auto it = restrictions.find({firing.target.owner, firing.target.table});
                    it != restrictions.end())
                    restriction = it->second.type;
            }
            const standin::ViewChange change = standin::viewChangeAsTableChange(
                sqliteSql, viewText, firing.target.owner, catalogOf(firing.target.owner), restriction,
                [this](const std::string &owner, const std::string &table, standin::JoinedTable *out) {
                    const std::string text = storedCreateText(owner, "table", table);
                    if (text.empty())
                        return false;
                    out->columns = tableColumnNames(owner, table);
                    out->keys = standin::uniqueKeys(text);
                    return true;
                });
            if (change.error) {
                err = change.error == 904 ? oraError(904, {"\"" + firing.target.table + "\""})
                                          : oraError(change.error);
                return -1;
            }
            if (!change.sql.empty() && !change.checkCondition.empty())
                return runCheckedViewChange(firing.target.kind, change, binds, err, returned);
            if (!change.sql.empty())
                return runDml(tableChangeText(firing.target.kind, change), change.sql, binds, err, returned);
        }
    }
    const auto change = [&](bool rowTriggers) {
        return runKeyChecked(
            firing.target, rowTriggers, [&] { return runChange(sqliteSql, binds, err, returned); }, err);
    };
    if (firing.triggers.empty())
        return change(false);
    firing.columns = tableColumnNames(firing.target.owner, firing.target.table);
    plsql::TriggerRow statementRow = eventRow(firing.target);
    if (!fireTriggers(firing, true, false, statementRow, err))
        return -1;
    if (firing.triggers.front().insteadOf)
        return runInsteadOf(firing, sqliteSql, binds, err);
    const bool rowTriggers = std::any_of(firing.triggers.begin(), firing.triggers.end(),
                                         [](const standin::TableTrigger &t) { return t.rowLevel; });
    if (rowTriggers && !installRowTrigger(firing, err))
        return -1;
    m_firing = &firing;
    const int64_t rows = change(rowTriggers);
    m_firing = firing.outer;
    if (rowTriggers)
        execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
    if (rows < 0 || !fireTriggers(firing, false, false, statementRow, err))
        return -1;
    return rows;
}

// SQLite lets a primary key column that is not declared NOT NULL take NULL, which the server refuses.
// A change of such a table is looked at once it has run, its row triggers included (a BEFORE trigger
// may fill the key): a NULL key in a row it wrote undoes it with ORA-01400, or ORA-01407 for an UPDATE.
// An INSERT's rows are those past every rowid the table held; an UPDATE is looked at when it may have
// set a key column.
int64_t Session::runKeyChecked(const standin::DmlTarget &target, bool rowTriggers,
                               const std::function<int64_t()> &change, OraError &err)
{
    const bool update = target.kind == standin::DmlTarget::Update;
    const std::vector<std::string> key = target.kind == standin::DmlTarget::Insert || update
                                             ? keyColumnsTakingNull(target)
                                             : std::vector<std::string>{};
    const bool setsKey =
        !update || rowTriggers ||
        std::any_of(target.setColumns.begin(), target.setColumns.end(),
                    [&](const std::string &c) { return std::find(key.begin(), key.end(), c) != key.end(); });
    if (key.empty() || !setsKey)
        return change();
    // Unqualified, the session's own table is its temporary rows first, as the change found it.
    const std::string table =
        (target.owner == m_schema ? std::string() : standin::quotedIdentifier(target.owner) + ".") +
        standin::quotedIdentifier(target.table);
    std::string anyNull, firstNull;
    for (const std::string &column : key) {
        anyNull += (anyNull.empty() ? "" : " OR ") + standin::quotedIdentifier(column) + " IS NULL";
        firstNull +=
            " WHEN " + standin::quotedIdentifier(column) + " IS NULL THEN " + standin::stringLiteral(column);
    }
    const int64_t before =
        update ? 0 : std::atoll(keyCheckStep("SELECT max(rowid) FROM " + table, 0).c_str());
    keyCheckStep("SAVEPOINT korvane_key_check", 0);
    int64_t rows = change();
    if (rows >= 0) {
        const std::string column =
            keyCheckStep("SELECT CASE" + firstNull + " END FROM " + table + " WHERE " +
                             (update ? "" : "rowid > ?1 AND ") + "(" + anyNull + ") LIMIT 1",
                         before);
        if (!column.empty()) {
            err = nullColumnError(update, target.owner, target.table, column);
            rows = -1;
        }
    }
    if (rows < 0)
        execSimple(m_db, "ROLLBACK TO korvane_key_check");
    keyCheckStep("RELEASE korvane_key_check", 0);
    return rows;
}

// One statement of the key check, its ?1 bound to `bound`: the first column of its first row. The
// prepared form is kept, as the check runs with every change of such a table.
std::string Session::keyCheckStep(const std::string &sql, int64_t bound)
{
    PreparedChange *kept = m_keyChecks.find(sql);
    if (!kept) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return {};
        }
        m_keyChecks.keep(sql, PreparedChange(st));
        kept = m_keyChecks.find(sql);
    }
    sqlite3_stmt *st = kept->get();
    if (sqlite3_bind_parameter_count(st) > 0)
        sqlite3_bind_int64(st, 1, bound);
    std::string text;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_reset(st);
    return text;
}

// The key columns of the target's table that SQLite lets take NULL (TableDefinition.h), kept by the
// table's text.
std::vector<std::string> Session::keyColumnsTakingNull(const standin::DmlTarget &target)
{
    const std::optional<std::string> text =
        m_viewTexts.find(m_db, aliasOf(target.owner), target.table, "table");
    if (!text)
        return {};
    auto kept = m_keysTakingNull.find(*text);
    if (kept == m_keysTakingNull.end())
        kept = m_keysTakingNull.emplace(*text, standin::keyColumnsTakingNull(*text)).first;
    return kept->second;
}

std::vector<std::string> Session::tableColumnNames(const std::string &owner, const std::string &table)
{
    std::vector<std::string> names;
    OraError err;
    if (owner != m_schema && owner != "SYS" &&
        (!existingSchemas().count(owner) || !attachSchemas({owner}, err)))
        return names;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?1, ?2)", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, owner == m_schema ? "main" : owner.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            names.push_back(upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    }
    sqlite3_finalize(st);
    // The dictionary's USER_ and ALL_ views are everyone's through their public synonyms.
    const bool dictionary = table.rfind("USER_", 0) == 0 || table.rfind("ALL_", 0) == 0;
    if (names.empty() && owner == m_schema && m_schema != "SYS" && dictionary)
        return tableColumnNames("SYS", table);
    return names;
}

} // namespace standin::server
