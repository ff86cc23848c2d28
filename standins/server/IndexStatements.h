#pragma once

// ALTER INDEX [schema.]name RENAME TO new: SQLite cannot rename an index, so the stand-in creates it
// again from its stored text under the new name, in one savepoint.

#include "standins/wire/OraErrors.h"

#include <string>

struct sqlite3;

namespace standin {

struct IndexRename
{
    std::string schema, name, newName;
};

// False when `sql` is not ALTER INDEX; else true with the names (schema: the current one when the
// statement names none), or the error of a malformed statement in *error (code 0 otherwise).
bool parseIndexRename(const std::string &sql, const std::string &currentSchema, IndexRename *rename,
                      OraError *error);
// Renames the index in the database `alias` ("main" or an attached schema); code 0 on success.
OraError renameIndex(sqlite3 *db, const std::string &alias, const IndexRename &rename);

} // namespace standin
