#pragma once

// CREATE VIEW as the server runs it: OR REPLACE replaces a view only (any other object of the name
// answers ORA-00955), a view must read its tables when it is made (FORCE keeps it all the same, invalid,
// with the warning ORA-24344), and its WITH READ ONLY or WITH CHECK OPTION restriction is kept as the
// view's constraint for ALL_CONSTRAINTS and ALL_VIEWS, its query as written for ALL_VIEWS.TEXT.

#include "standins/server/Rewriter.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// Runs the rewritten CREATE VIEW r on db, whose database dbName holds the view ("main" for the
// session's schema); owner is the view's schema. mapError turns a failed SQLite call into the
// server's error. The restriction and the query text are recorded in sys.
OraError createView(sqlite3 *db, const std::string &dbName, sqlite3 *sys, const std::string &owner,
                    const Rewritten &r, const std::function<OraError(sqlite3 *, int)> &mapError,
                    OraError *warning);

// RENAME of a view in db's database dbName (of schema owner): the view is made again under its
// new name with its query, restriction, text, comments and triggers, as the server keeps them;
// ORA-00955 when the new name is taken.
OraError renameView(sqlite3 *db, const std::string &dbName, sqlite3 *sys, const std::string &owner,
                    const std::string &from, const std::string &to,
                    const std::function<OraError(sqlite3 *, int)> &mapError);
// Whether the view or table at path ("main"."V") names a column twice: SQLite numbers the second
// name of a view's list or of a query's columns ("A:1") where the server refuses it (ORA-00957).
bool namesAColumnTwice(sqlite3 *db, const std::string &path);
// YES when db's database dbName holds a view of that name.
bool isView(sqlite3 *db, const std::string &dbName, const std::string &name);

struct ViewRestriction
{
    char type = 0; // 'O' read only, 'V' check option
    std::string constraintName;
};
// Every view's restriction by (owner, view name).
std::map<std::pair<std::string, std::string>, ViewRestriction> viewRestrictions(sqlite3 *sys);
// Every view's query as written by (owner, view name); a view made before the stand-in kept texts
// has none.
std::map<std::pair<std::string, std::string>, std::string> viewTexts(sqlite3 *sys);

// The views made with FORCE over tables they could not read, by (owner, view name).
std::set<std::pair<std::string, std::string>> invalidViews(sqlite3 *sys);
// A view whose table or view was dropped or changed is INVALID until it compiles again.
void invalidateView(sqlite3 *sys, const std::string &owner, const std::string &view);

// The DDL the server's metadata package writes for a view: CREATE OR REPLACE FORCE VIEW with the
// columns, the query as written and the restriction; empty when the view has no kept text.
std::string viewDDL(sqlite3 *sys, const std::string &owner, const std::string &view,
                    const std::vector<std::string> &columns);

// Mends the views of a schema's file (path, of schema `schema`) that an older server kept naming a
// database: SQLite reads every view whenever the file is opened, and such a view made the file, and
// with it every dictionary read, fail. A view naming its own schema is made again without the
// qualifier, as CREATE VIEW stores it now; one naming another (of `schemas`, in capitals) is dropped,
// as CREATE VIEW now refuses it. A file that opens under both its names is left alone. Answers a line
// for the server's log for each view mended.
std::vector<std::string> mendStoredViews(const std::string &path, const std::string &schema,
                                         const std::set<std::string> &schemas);

struct CatalogStatementResult;
// ALTER VIEW [owner.]name COMPILE: ORA-00942 for a view that does not exist, ORA-00922 for any other
// clause. False when the statement is not ALTER VIEW.
// ALTER VIEW ... COMPILE reads the view's tables again: readsNow answers whether its query runs now,
// which makes the view valid or invalid.
bool runAlterViewStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql,
    const std::function<bool(const std::string &owner, const std::string &view)> &viewExists,
    const std::function<bool(const std::string &owner, const std::string &view)> &readsNow,
    CatalogStatementResult *result);

} // namespace standin
