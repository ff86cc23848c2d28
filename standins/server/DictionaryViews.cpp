#include "standins/server/DictionaryViews.h"

#include "standins/server/Dictionary.h"

#include <vector>

namespace standin {

bool viewExists(const DictionaryView &view, int version)
{
    return version >= view.from && version >= view.columns[0].from;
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
    std::string columns;
    for (size_t i = 0; i < view.count; ++i)
        if (version >= view.columns[i].from)
            columns +=
                std::string(columns.empty() ? "" : ", ") + view.columns[i].name + " " + view.columns[i].type;
    std::string create = "CREATE TABLE " + table + " (" + columns + ")";
    if (!view.plain)
        create += "; CREATE VIEW DBA_" + std::string(view.name) + " AS SELECT * FROM " + table;
    return runSql(sys, create, err);
}

bool insertDictionaryRow(sqlite3 *sys, const DictionaryView &view, int version, const DictionaryRow &row,
                         std::string *err)
{
    std::string names, marks;
    std::vector<const std::string *> values;
    for (size_t i = 0; i < view.count; ++i) {
        if (version < view.columns[i].from)
            continue;
        names += std::string(names.empty() ? "" : ", ") + view.columns[i].name;
        marks += std::string(marks.empty() ? "?" : ", ?");
        auto it = row.find(view.columns[i].name);
        // The server keeps no empty texts: '' is NULL.
        values.push_back(it == row.end() || it->second.empty() ? nullptr : &it->second);
    }
    const std::string sql = "INSERT INTO " + view.table() + " (" + names + ") VALUES (" + marks + ")";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(sys);
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i])
            sqlite3_bind_text(st, static_cast<int>(i + 1), values[i]->c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, static_cast<int>(i + 1));
    }
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok)
        *err = sqlite3_errmsg(sys);
    sqlite3_finalize(st);
    return ok;
}

std::string padded(const std::string &number)
{
    return std::string(number.size() < 10 ? 10 - number.size() : 0, ' ') + number;
}

} // namespace standin
