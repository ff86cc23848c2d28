#pragma once

// The table detail views of the stand-in's data dictionary that nothing here can create: triggers
// (ALL_TRIGGERS with TRIGGER_BODY as LONG, ALL_TRIGGER_COLS, and from 11.0 ALL_TRIGGER_ORDERING)
// and external tables (ALL_EXTERNAL_TABLES and ALL_EXTERNAL_LOCATIONS, from 9.0), with the real
// column names and types, later columns only from their release. The external tables are those
// CREATE TABLE ... ORGANIZATION EXTERNAL recorded; the partitioned tables (ALL_PART_TABLES,
// ALL_TAB_PARTITIONS, ALL_PART_KEY_COLUMNS, from 8.0) those PARTITION BY recorded. The server's
// --dictionary seed runs after them.

#include <sqlite3.h>

#include <string>

namespace standin {

// Creates the views' tables for the server's release in the SYS database (once per start).
bool createTableDictionary(sqlite3 *sys, int version, std::string *err);
// Empties them, before the seed fills them again.
bool clearTableDictionary(sqlite3 *sys, int version, std::string *err);
// Lists the external tables of ALL_TABLES with their recorded settings and locations.
bool listExternalTables(sqlite3 *sys, int version, std::string *err);
// Lists the partitioned tables of ALL_TABLES with their partitions and key columns.
bool listPartitionedTables(sqlite3 *sys, int version, std::string *err);
// Whether a statement reads one of them.
bool namesTableDictionary(const std::string &sql);

} // namespace standin
