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

namespace {

// How a view's USER_ form reads its rows: the column that names their owner, and whether the form
// shows it (and another owner column it leaves out). A view with an OWNER column not listed here has
// a USER_ form without it; one with neither has none.
struct UserForm
{
    const char *view;
    const char *owner; // none: the view has no USER_ form
    bool showsOwner;
    const char *alsoLeftOut;
};
const UserForm kUserForms[] = {
    {"CONSTRAINTS", "OWNER", true, nullptr},
    {"CONS_COLUMNS", "OWNER", true, nullptr},
    {"IND_COLUMNS", "INDEX_OWNER", false, "TABLE_OWNER"},
    {"IND_EXPRESSIONS", "INDEX_OWNER", false, "TABLE_OWNER"},
    {"JOIN_IND_COLUMNS", "INDEX_OWNER", false, nullptr},
    {"TRIGGER_COLS", "TRIGGER_OWNER", true, nullptr},
    {"TRIGGER_ORDERING", "TRIGGER_OWNER", false, nullptr},
    {"MVIEW_LOGS", "LOG_OWNER", true, nullptr},
    {"SNAPSHOT_LOGS", "LOG_OWNER", true, nullptr},
    {"SNAPSHOTS", "OWNER", true, nullptr},
    {"REFRESH", "ROWNER", true, nullptr},
    {"MVIEW_LOG_FILTER_COLS", nullptr, false, nullptr},
    {"SNAPSHOT_LOG_FILTER_COLS", nullptr, false, nullptr},
};

UserForm userForm(const DictionaryView &view)
{
    for (const UserForm &form : kUserForms)
        if (std::string(form.view) == view.name)
            return form;
    for (size_t i = 0; i < view.count; ++i)
        if (std::string(view.columns[i].name) == "OWNER")
            return {view.name, "OWNER", false, nullptr};
    return {view.name, nullptr, false, nullptr};
}

// Drops the table or view of that name in sys, whichever it is (an older data folder may hold the
// other kind under the name).
bool dropNamed(sqlite3 *sys, const std::string &name, std::string *err)
{
    sqlite3_stmt *st = nullptr;
    std::string kind;
    if (sqlite3_prepare_v2(sys, "SELECT type FROM sqlite_master WHERE name = ?", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            kind = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    if (kind != "table" && kind != "view")
        return true;
    return runSql(sys, "DROP " + std::string(kind == "table" ? "TABLE " : "VIEW ") + name, err);
}

} // namespace

std::vector<std::string> viewNames(const DictionaryView &view)
{
    if (view.plain)
        return {view.name};
    std::vector<std::string> names = {std::string("ALL_") + view.name, std::string("DBA_") + view.name};
    if (userForm(view).owner)
        names.push_back(std::string("USER_") + view.name);
    return names;
}

bool createDictionaryView(sqlite3 *sys, const DictionaryView &view, int version, std::string *err)
{
    for (const std::string &name : viewNames(view))
        if (!dropNamed(sys, name, err))
            return false;
    if (!viewExists(view, version))
        return true;
    const std::string table = view.table();
    std::string create = "CREATE TABLE " + table + " (" + dictionaryColumns(view, version) + ")";
    if (view.plain)
        return runSql(sys, create, err);
    const std::string all = std::string("ALL_") + view.name, dba = std::string("DBA_") + view.name;
    if (view.seenWhen) {
        // The rows a dictionary file gives go to the table behind the view.
        std::string names, values;
        for (size_t i = 0; i < view.count; ++i)
            if (version >= view.columns[i].from) {
                names += std::string(names.empty() ? "" : ", ") + view.columns[i].name;
                values += std::string(values.empty() ? "NEW." : ", NEW.") + view.columns[i].name;
            }
        create += "; CREATE VIEW " + all + " AS SELECT * FROM " + table + " WHERE " + view.seenWhen +
                  "; CREATE TRIGGER " + all + "_ROWS INSTEAD OF INSERT ON " + all + " BEGIN INSERT INTO " +
                  table + " (" + names + ") VALUES (" + values + "); END";
    } else {
        create += "; CREATE VIEW " + dba + " AS SELECT * FROM " + table;
    }
    if (const UserForm form = userForm(view); form.owner) {
        std::string shown;
        for (size_t i = 0; i < view.count; ++i) {
            const std::string column = view.columns[i].name;
            if (version < view.columns[i].from || (!form.showsOwner && column == form.owner) ||
                (form.alsoLeftOut && column == form.alsoLeftOut))
                continue;
            shown += (shown.empty() ? "" : ", ") + column;
        }
        create += "; CREATE VIEW USER_" + std::string(view.name) + " AS SELECT " + shown + " FROM " + table +
                  " WHERE " + form.owner + " = korvane_schema()";
    }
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
