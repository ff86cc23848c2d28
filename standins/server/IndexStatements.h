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

// ALTER INDEX [schema.]name REBUILD | UNUSABLE | COALESCE | COMPUTE STATISTICS: the stand-in keeps
// no segments for them to change, so they check that the index is there (ORA-01418) and change
// nothing. (ALTER VIEW ... COMPILE is the view statements' own.)
struct ObjectMaintenance
{
    std::string schema, name;
};
// False when `sql` is none of these; else true with the names (schema: the current one when the
// statement names none).
bool parseObjectMaintenance(const std::string &sql, const std::string &currentSchema,
                            ObjectMaintenance *object);
// Code 0 when the object is in the database `alias`.
OraError checkMaintainedObject(sqlite3 *db, const std::string &alias, const ObjectMaintenance &object);

} // namespace standin
