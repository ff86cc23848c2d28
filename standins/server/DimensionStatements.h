#pragma once

// Dimensions: CREATE [OR REPLACE] DIMENSION [owner.]name LEVEL ... IS ... [HIERARCHY ...]
// [ATTRIBUTE ...], ALTER DIMENSION ... COMPILE and DROP DIMENSION. The server uses a dimension only
// to rewrite queries, which the stand-in does not do: each is kept with its text, its tables checked
// (ORA-00942), and listed in ALL_DIMENSIONS and ALL_OBJECTS.

#include <sqlite3.h>

#include <functional>
#include <string>

namespace standin {

struct CatalogStatementResult;

// Creates the store (kept across starts) and ALL_DIMENSIONS for the release.
bool createDimensionStore(sqlite3 *sys, int version, std::string *err);
// False when the statement is none of the above; otherwise the result holds 0 or the error.
bool runDimensionStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql,
    const std::function<bool(const std::string &owner, const std::string &table)> &tableExists,
    CatalogStatementResult *result);
// Fills ALL_DIMENSIONS and adds the dimensions to ALL_OBJECTS, after the object views are rebuilt.
bool listDimensions(sqlite3 *sys, int version, std::string *err);
// Whether a statement reads ALL_DIMENSIONS.
bool namesDimensionView(const std::string &sql);

} // namespace standin
