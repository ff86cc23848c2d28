// EXPLAIN PLAN.

#include "standins/server/PlanFigures.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace standin::server {

// The session's PLAN_TABLE (ExplainPlan.h): deleting, explaining into it and reading the plan back.
bool Session::answerPlanStatement(const Statement &statement, standin::Writer &out)
{
    const standin::PlanStatement plan = standin::parsePlanStatement(statement.sql);
    if (plan.kind == standin::PlanStatement::None)
        return false;
    OraError err;
    std::vector<Column> cols;
    int64_t rows = 0;
    bool ok = execSimple(m_db, standin::kPlanTableDDL);
    if (!ok) {
        fail(out, oraError(942));
        return true;
    }
    // TEMP rows outside any transaction of the session's own: nothing is left open.
    if (plan.kind == standin::PlanStatement::DeletePlan) {
        rows = runChange(standin::deletePlanSql(plan), {}, err);
        ok = rows >= 0;
    } else if (plan.kind == standin::PlanStatement::PlanQuery) {
        // The headings are the client's quoted aliases, their letters kept.
        const std::string sql = standin::planQuerySql(plan);
        ok = openCursor(sql, {}, cols, err, sql);
    } else {
        ok = explainInto(plan, err);
    }
    if (!ok) {
        fail(out, err);
        return true;
    }
    out.u8(0).u64(static_cast<uint64_t>(rows)).u32(static_cast<uint32_t>(cols.size()));
    for (const Column &c : cols)
        out.column(c);
    out.u32(0);
    return true;
}

// The explained statement must be one the server would run: its errors are the statement's own.
bool Session::explainInto(const standin::PlanStatement &plan, OraError &err)
{
    const standin::RewriteContext ctx = rewriteContext();
    const standin::Rewritten inner = standin::rewriteStatement(plan.inner, ctx);
    if (inner.kind == standin::Rewritten::Error) {
        err = {inner.errorCode, inner.errorText};
        return false;
    }
    if (inner.kind != standin::Rewritten::Sql || inner.ddl) {
        err = oraError(900);
        return false;
    }
    if (!attachSchemas(inner.attach, err))
        return false;
    sqlite3_stmt *st = nullptr;
    const std::string eqp = "EXPLAIN QUERY PLAN " + inner.sql;
    int rc = sqlite3_prepare_v2(m_db, eqp.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        err = mapSqliteError(m_db, rc);
        return false;
    }
    std::vector<standin::QueryPlanStep> steps;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        steps.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                         reinterpret_cast<const char *>(sqlite3_column_text(st, 3))});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        err = mapSqliteError(m_db, rc);
        return false;
    }
    std::vector<standin::PlanRow> rows = standin::planRowsOf(
        plan.inner, steps, [&](const std::string &name) { return planObjectName(name, plan.inner); });
    standin::estimatePlanFigures(rows, standin::planTableFiguresOf(m_db));
    for (const standin::PlanRow &row : rows)
        if (runChange(standin::insertPlanRowSql(plan, row), {}, err) < 0)
            return false;
    return true;
}

// The table or view of the current schema whose name is the given one in any case; empty for none.
std::string Session::tableNamed(const std::string &name)
{
    sqlite3_stmt *st = nullptr;
    std::string found;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view') AND "
                           "upper(name) = upper(?1)",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            found = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return found;
}

// The index SQLite made for the n-th key of a table carries the key's name in the dictionary, as an
// Oracle key's index does; empty when the dictionary cannot tell.
std::string Session::keyIndexName(const std::string &autoindex)
{
    sqlite3_stmt *st = nullptr;
    std::string table;
    if (sqlite3_prepare_v2(m_db, "SELECT tbl_name FROM main.sqlite_master WHERE type = 'index' AND name = ?1",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, autoindex.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            table = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    const size_t cut = autoindex.rfind('_');
    const int number = cut == std::string::npos ? 0 : std::atoi(autoindex.c_str() + cut + 1);
    OraError err;
    if (table.empty() || number < 1 || !refreshIndexDictionary("", err))
        return {};
    std::lock_guard<std::mutex> lock(g_sysMutex);
    std::string name;
    if (sqlite3_prepare_v2(g_sys,
                           "SELECT CONSTRAINT_NAME FROM DBA_CONSTRAINTS WHERE OWNER = ?1 AND TABLE_NAME = ?2 "
                           "AND CONSTRAINT_TYPE IN ('P', 'U') ORDER BY rowid LIMIT 1 OFFSET ?3",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, m_schema.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, number - 1);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return name;
}

// What an Oracle plan names where SQLite's names its own index or a table's alias: the key's index
// and the table. Anything else stays as it is.
std::string Session::planObjectName(const std::string &name, const std::string &statement)
{
    if (name.rfind("sqlite_autoindex_", 0) == 0)
        return keyIndexName(name);
    if (const std::string table = tableNamed(name); !table.empty())
        return table;
    // An alias: the name before it (AS between or not) is its table's.
    const std::vector<standin::Token> tokens = standin::tokenize(statement);
    const std::vector<size_t> solid = standin::solid(tokens);
    for (size_t i = 1; i < solid.size(); ++i) {
        const standin::Token &t = tokens[solid[i]];
        if (t.kind != standin::Token::Word || upper(t.text) != upper(name))
            continue;
        size_t before = i - 1;
        if (upper(tokens[solid[before]].text) == "AS" && before > 0)
            --before;
        const standin::Token &table = tokens[solid[before]];
        if (table.kind == standin::Token::Word || table.kind == standin::Token::Quoted)
            if (const std::string found = tableNamed(standin::identifierName(table)); !found.empty())
                return found;
    }
    return name;
}

} // namespace standin::server
