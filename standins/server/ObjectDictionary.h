#pragma once

// The object views of the stand-in's data dictionary: ALL_TABLES and ALL_ALL_TABLES,
// ALL_TAB_COMMENTS, ALL_OBJECTS, ALL_VIEWS, ALL_MVIEWS, ALL_SNAPSHOTS, ALL_MVIEW_COMMENTS (from 10.0)
// and ALL_REFRESH (the views of MaterializedViews.h), ALL_MVIEW_LOGS, ALL_SNAPSHOT_LOGS and
// their filter-column views (the logs of MaterializedViewLogs.h), ALL_TAB_COLS (QUALIFIED_COL_NAME
// from 10.0), ALL_SOURCE, ALL_PROCEDURES, ALL_STORED_SETTINGS, ALL_ARGUMENTS, ALL_TYPES and (from 10.0) the
// session user's RECYCLEBIN, with the real column names and types, later columns only from their release.
// Tables, views and indexes come from the schema databases, types from the type catalog, and PL/SQL units
// from the stored sources: CREATE PROCEDURE, FUNCTION, PACKAGE [BODY] and TYPE [BODY] are stored, not run
// (their lines, a VALID object, their subprograms and arguments as declared).

#include "standins/server/IndexDictionary.h"

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The server's names of the columns a CREATE TABLE text declares, in their order.
std::vector<std::string> declaredColumnNames(const std::string &createTable);

// Creates the views' tables for the release and the stores of sources and comments (kept).
bool createObjectDictionary(sqlite3 *sys, int version, std::string *err);
// Replaces the views' rows by those of the schemas as they are now.
bool refreshObjectDictionary(sqlite3 *sys, const std::vector<SchemaCatalog> &catalogs, int version,
                             std::string *err);
// Whether a statement reads one of these views.
bool namesObjectDictionary(const std::string &sql);

struct CatalogStatementResult
{
    int code = 0;     // 0: done; else the ORA number
    std::string text; // the whole "ORA-nnnnn: ..." text
};

// The columns of a schema's table or view by the server's names; none when there is no such table or
// view.
using ColumnsOf =
    std::function<std::optional<std::vector<std::string>>(const std::string &owner, const std::string &name)>;

// CREATE [OR REPLACE] PROCEDURE/FUNCTION/PACKAGE [BODY]/TYPE BODY, their DROP, ALTER ... COMPILE
// [DEBUG] and COMMENT ON TABLE/COLUMN, for a session of `user` whose current schema is `schema`;
// `now` is the server's time. A comment needs its table or view (ORA-00942) and its column (ORA-00904),
// as columnsOf tells them; without columnsOf the caller has made sure of them. False when the statement
// is another one.
bool runCatalogStatement(sqlite3 *sys, const std::string &user, const std::string &schema,
                         const std::string &sql, const std::string &now, CatalogStatementResult *result,
                         const ColumnsOf &columnsOf = {});
// DBMS_METADATA.GET_DDL of a stored PROCEDURE, FUNCTION, PACKAGE or TYPE as the server writes it: CREATE
// OR REPLACE, the type, the quoted owner and name and the stored text after the name (a package or a type
// followed by its body); empty when there is none.
std::string unitDDL(sqlite3 *sys, const std::string &owner, const std::string &name, const std::string &type);
// DBMS_METADATA.GET_DDL of a TRIGGER: its CREATE OR REPLACE and the ALTER TRIGGER of its status.
std::string triggerDDL(sqlite3 *sys, const std::string &owner, const std::string &name);
// After the type catalog ran CREATE TYPE or DROP TYPE: keeps the type declaration's source, or forgets
// the type's sources with its body.
void recordTypeStatement(sqlite3 *sys, const std::string &schema, const std::string &sql,
                         const std::string &now);

} // namespace standin
