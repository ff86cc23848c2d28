#include "standins/server/DictionaryViews.h"

#include "standins/server/Dictionary.h"

#include <optional>
#include <vector>

namespace standin {

bool viewExists(const DictionaryView &view, int version)
{
    return version >= view.from && version >= view.columns[0].from;
}

std::string dictionaryColumns(const DictionaryView &view, int version)
{
    std::string columns;
    for (size_t i = 0; i < view.count; ++i)
        if (version >= view.columns[i].from)
            columns +=
                std::string(columns.empty() ? "" : ", ") + view.columns[i].name + " " + view.columns[i].type;
    return columns;
}

bool createDictionaryView(sqlite3 *sys, const DictionaryView &view, int version, std::string *err)
{
    const std::string table = view.table();
    std::string drop = "DROP TABLE IF EXISTS " + table;
    if (!view.plain)
        drop = "DROP VIEW IF EXISTS DBA_" + std::string(view.name) + "; " + drop;
    if (!runSql(sys, drop, err))
        return false;
    if (!viewExists(view, version))
        return true;
    std::string create = "CREATE TABLE " + table + " (" + dictionaryColumns(view, version) + ")";
    if (!view.plain)
        create += "; CREATE VIEW DBA_" + std::string(view.name) + " AS SELECT * FROM " + table;
    return runSql(sys, create, err);
}

namespace {

thread_local DictionaryStatementScope *t_scope = nullptr;

std::string insertStatement(const DictionaryView &view, int version)
{
    std::string names, marks;
    for (size_t i = 0; i < view.count; ++i) {
        if (version < view.columns[i].from)
            continue;
        names += std::string(names.empty() ? "" : ", ") + view.columns[i].name;
        marks += std::string(marks.empty() ? "?" : ", ?");
    }
    return "INSERT INTO " + view.table() + " (" + names + ") VALUES (" + marks + ")";
}

} // namespace

DictionaryStatementScope::DictionaryStatementScope(sqlite3 *sys) : m_sys(sys), m_outer(t_scope)
{
    t_scope = this;
}

DictionaryStatementScope::~DictionaryStatementScope()
{
    for (const auto &entry : m_statements)
        sqlite3_finalize(entry.second);
    t_scope = m_outer;
}

sqlite3_stmt *DictionaryStatementScope::statement(const DictionaryView &view, int version, std::string *err)
{
    sqlite3_stmt *&st = m_statements[{&view, version}];
    if (st == nullptr &&
        sqlite3_prepare_v2(m_sys, insertStatement(view, version).c_str(), -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(m_sys);
        sqlite3_finalize(st);
        st = nullptr;
    }
    return st;
}

bool insertDictionaryRow(sqlite3 *sys, const DictionaryView &view, int version, const DictionaryRow &row,
                         std::string *err)
{
    std::optional<DictionaryStatementScope> own;
    DictionaryStatementScope *scope = t_scope;
    if (scope == nullptr || scope->database() != sys)
        scope = &own.emplace(sys);
    sqlite3_stmt *st = scope->statement(view, version, err);
    if (st == nullptr)
        return false;
    int mark = 0;
    for (size_t i = 0; i < view.count; ++i) {
        if (version < view.columns[i].from)
            continue;
        auto it = row.find(view.columns[i].name);
        // The server keeps no empty texts: '' is NULL.
        if (it == row.end() || it->second.empty())
            sqlite3_bind_null(st, ++mark);
        else
            sqlite3_bind_text(st, ++mark, it->second.c_str(), int(it->second.size()), SQLITE_TRANSIENT);
    }
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok)
        *err = sqlite3_errmsg(sys);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

std::string padded(const std::string &number)
{
    return std::string(number.size() < 10 ? 10 - number.size() : 0, ' ') + number;
}

} // namespace standin
