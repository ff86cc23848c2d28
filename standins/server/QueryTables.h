#pragma once

// CREATE TABLE ... AS query declares what the server declares: SQLite's own declares each column by
// its kind alone (NUM, TEXT, or nothing), which the dictionary would list as types of no server.

#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <string>

namespace standin {

// Makes the table that sqliteSql (CREATE TABLE [db.]name AS query, as SQLite ran it) made in database
// dbName again, with the same rows: a column read from a table takes that column's declared type and
// its NOT NULL (that of a key's column too; the key stays behind), an expression NUMBER when it
// computes a number and VARCHAR2(4000) when a text. Code 0 when it is done or the statement is none;
// on an error the table is as SQLite made it.
OraError declareQueryTableTypes(sqlite3 *db, const std::string &dbName, const std::string &table,
                                const std::string &sqliteSql);

} // namespace standin
