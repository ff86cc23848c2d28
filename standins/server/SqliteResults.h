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
std::string describedName(sqlite3 *db, sqlite3_stmt *st, int i, const std::vector<standin::Token> &tokens,
                          std::map<std::string, std::vector<std::string>> &declared);
Column describeColumn(const std::string &name, const char *decl, const Value *first);
Value columnValue(sqlite3_stmt *st, int i);
void writeColumnValue(standin::Writer &out, sqlite3_value *v, int type);

} // namespace standin::server
