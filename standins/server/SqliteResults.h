// SQLite's answers as the client expects them: its failures as ORA errors, result columns described by
// their declared Oracle types, and the values a statement reads.

#pragma once

#include "standins/server/RewriterTokens.h"
#include "standins/wire/Wire.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace standin::server {
OraError mapSqliteError(sqlite3 *db, int rc);
// A failed step of st: as mapSqliteError maps it, but a NULL into a column that takes none is the
// statement's, an UPDATE's answering ORA-01407.
OraError stepError(sqlite3 *db, int rc, sqlite3_stmt *st);
// The table a failure of SQLite names by its name as SQLite keeps it: the failed statement's table when
// it is that one (st may be null), else the table SQLite finds by the name. Its owner, and its name and
// columns as the dictionary names them (written in quotes: as written; else in capitals).
struct FailedTable
{
    std::string owner, name;
    std::vector<std::string> columns;
    std::string column(const std::string &stored) const; // a column as SQLite names it, as declared
};
FailedTable failedTable(sqlite3 *db, sqlite3_stmt *st, const std::string &table);
// ORA-01400, or ORA-01407 for an UPDATE, naming the column as the server does: ("OWNER"."TABLE"."COLUMN").
OraError nullColumnError(bool update, const std::string &owner, const std::string &table,
                         const std::string &column);
std::string describedName(sqlite3 *db, sqlite3_stmt *st, int i, const std::vector<standin::Token> &tokens,
                          std::map<std::string, std::vector<std::string>> &declared);
Column describeColumn(const std::string &name, const char *decl, const Value *first);
Value columnValue(sqlite3_stmt *st, int i);
void writeColumnValue(standin::Writer &out, sqlite3_value *v, int type);

} // namespace standin::server
