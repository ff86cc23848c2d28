#include "standins/server/PlanFigures.h"

#include <sqlite3.h>

namespace standin {

namespace {

std::string figuresQuotedName(const std::string &name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string figuresFirstText(sqlite3 *db, const char *sql, const std::string &bound)
{
    sqlite3_stmt *st = nullptr;
    std::string found;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            found = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return found;
}

} // namespace

PlanTableFigures planTableFiguresOf(sqlite3 *db)
{
    return [db](const std::string &table) -> std::optional<TableFigures> {
        const std::string name = figuresFirstText(
            db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND upper(name) = upper(?1)",
            table);
        if (name.empty())
            return std::nullopt;
        std::string widths;
        sqlite3_stmt *st = nullptr;
        const std::string columns = "SELECT name FROM pragma_table_info(?1, 'main')";
        if (sqlite3_prepare_v2(db, columns.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                widths += (widths.empty() ? "" : " + ") + std::string("COALESCE(LENGTH(") +
                          figuresQuotedName(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) +
                          "), 0)";
        }
        sqlite3_finalize(st);
        if (widths.empty())
            return std::nullopt;
        const std::string measure =
            "SELECT COUNT(*), COALESCE(SUM(" + widths + "), 0) FROM main." + figuresQuotedName(name);
        std::optional<TableFigures> figures;
        if (sqlite3_prepare_v2(db, measure.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const long long rows = sqlite3_column_int64(st, 0), bytes = sqlite3_column_int64(st, 1);
            figures = TableFigures{rows, rows > 0 ? std::max<long long>(1, (bytes + rows - 1) / rows) : 1};
        }
        sqlite3_finalize(st);
        return figures;
    };
}

} // namespace standin
