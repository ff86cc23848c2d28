#pragma once

// The stand-in's tablespace and data file statements: CREATE [BIGFILE | SMALLFILE] [TEMPORARY |
// UNDO] TABLESPACE with its file specs and clauses (each from its release), ALTER TABLESPACE with
// ADD, DROP and RENAME of files and the property clauses, and ALTER DATABASE DATAFILE | TEMPFILE
// with RESIZE and AUTOEXTEND. The status clauses, RENAME TO and DROP TABLESPACE stay with the
// account catalog.

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

// False when the statement is none of these; otherwise the result holds 0 or the server's refusal.
bool runTablespaceFileStatement(sqlite3 *sys, const std::string &user, const std::string &sql, int version,
                                CatalogStatementResult *result);

} // namespace standin
