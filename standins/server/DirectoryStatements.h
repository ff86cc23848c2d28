#pragma once

// CREATE [OR REPLACE] DIRECTORY name AS 'path': recorded in the SYS database's DIRECTORIES, which
// ALL_DIRECTORIES lists. Creating needs CREATE ANY DIRECTORY (ORA-01031 without it); an existing
// name without OR REPLACE answers ORA-00955. The path is kept as written, never checked.

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

// False when the statement is no CREATE DIRECTORY; otherwise the result holds 0 or the error.
bool runDirectoryStatement(sqlite3 *sys, const std::string &user, const std::string &sql,
                           CatalogStatementResult *result);

} // namespace standin
