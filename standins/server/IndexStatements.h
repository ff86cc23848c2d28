#pragma once

// ALTER INDEX [schema.]name RENAME TO new: SQLite cannot rename an index, so the stand-in creates it
// again from its stored text under the new name, in one savepoint.

#include "standins/wire/OraErrors.h"

#include <functional>
#include <map>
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

// ALTER INDEX [schema.]name COALESCE | COMPUTE STATISTICS: the stand-in keeps no segments for them
// to change, so they check that the index is there (ORA-01418) and change nothing. (ALTER VIEW ...
// COMPILE is the view statements' own.)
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

struct CatalogStatementResult;

// ALTER INDEX [schema.]name followed by one of: REBUILD [REVERSE | NOREVERSE] [TABLESPACE t]
// [COMPRESS [n] | NOCOMPRESS] [LOGGING | NOLOGGING] [PARALLEL [n] | NOPARALLEL] [ONLINE]
// [COMPUTE STATISTICS] [storage]; UNUSABLE; VISIBLE | INVISIBLE; PARALLEL [n] | NOPARALLEL;
// LOGGING | NOLOGGING; storage (INITRANS, MAXTRANS, STORAGE (...)). The values are recorded into
// the index's ALL_INDEXES row (a rebuild makes an unusable index valid again); ORA-01418 for an
// index that is not there, ORA-02243 for another option (PCTFREE only with REBUILD). False for
// any other statement (RENAME, COALESCE, COMPUTE STATISTICS alone).
bool runIndexAlteration(sqlite3 *sys, const std::string &schema, const std::string &sql,
                        const std::function<bool(const std::string &owner, const std::string &index)> &exists,
                        CatalogStatementResult *result);

// CREATE [UNIQUE | BITMAP] INDEX in the forms SQLite does not take: BITMAP is taken out of the text
// and kept as the index type; ON CLUSTER is refused with ORA-00943 and INDEXTYPE IS with
// ORA-29833 (the stand-in keeps no clusters and no indextypes); a bitmap join index (a column list
// naming other tables, FROM ... WHERE ...) is made as an index on the table's join columns and its
// join columns and conditions are kept for the dictionary; a clause no index has is ORA-02158.
struct IndexCreate
{
    std::string sql;                             // the text for the rewriter
    std::map<std::string, std::string> settings; // ALL_INDEXES values and the kept join text
};
// False when `sql` is not CREATE ... INDEX; else true with *create, or the refusal in *error.
bool prepareIndexCreate(const std::string &sql, const std::string &currentSchema, IndexCreate *create,
                        OraError *error);
// ORA-00955 when the CREATE INDEX text `sql` names an object the database `alias` holds, ORA-01408
// when another index of its table has its column list (columns and their order); code 0 otherwise.
OraError checkColumnListNotIndexed(sqlite3 *db, const std::string &alias, const std::string &sql);

} // namespace standin
