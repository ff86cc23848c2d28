#pragma once

// The data dictionary of the stand-in server, as far as the program reads it: the privileges of the
// session and the map of the system privileges, kept in the SYS database and read through its
// views with the real column names and types.

#include <sqlite3.h>

#include <string>

namespace standin {

// Creates the catalog tables and views in the SYS database (once; later starts keep them).
bool createDictionaryCatalog(sqlite3 *sys, std::string *err);

// Gives a user the privileges of its --user flags: every user may log in and create tables;
// "dba" adds SELECT ANY TABLE and SELECT ANY DICTIONARY, "anytable" SELECT ANY TABLE alone.
bool grantUserPrivileges(sqlite3 *sys, const std::string &user, const std::string &flags, std::string *err);

} // namespace standin
