/*
 * Looks up the table's own tablespace, then its IOT and overflow ones, in STORED_TABLESPACES and
 * answers with the first that has no row there.
 */
#include "standins/server/TableTablespaces.h"

#include <sqlite3.h>

namespace standin {

OraError checkTableTablespaces(sqlite3 *sys, const TableSettings &settings)
{
    for (const char *key : {"TABLESPACE_NAME", "IOT.TABLESPACE_NAME", "OVERFLOW.TABLESPACE_NAME"}) {
        const auto named = settings.find(key);
        if (named == settings.end())
            continue;
        sqlite3_stmt *st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(sys, "SELECT 1 FROM STORED_TABLESPACES WHERE TABLESPACE_NAME = ?", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, named->second.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        // A query that cannot be prepared leaves found false too, so it is answered like an
        // unknown tablespace.
        if (!found)
            return oraError(959, {named->second});
    }
    return {};
}

} // namespace standin
