#pragma once

// SYS.ALL_UPDATABLE_COLUMNS of the stand-in's data dictionary, with the real column names, refreshed
// from the schemas' tables and views before a statement reads it: every table column is updatable,
// the columns of a view over one table without DISTINCT, GROUP BY or aggregates too, those of any
// other view are not.

#include <sqlite3.h>

#include <set>
#include <string>

namespace standin {

bool createUpdatableColumnsDictionary(sqlite3 *sys, std::string *err);
bool refreshUpdatableColumns(sqlite3 *sys, const std::set<std::string> &schemas,
                             std::string (*pathOfSchema)(const std::string &), std::string *err);
bool namesUpdatableColumns(const std::string &sql);

} // namespace standin
