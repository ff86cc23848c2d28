#pragma once

// The data dictionary of the stand-in server, as far as the program reads it: the privileges of the
// session and the map of the system privileges, kept in the SYS database and read through its
// views with the real column names and types.

#include <sqlite3.h>

#include <string>

namespace standin {

// Runs SQL text on a database; false with the message in err (when given) on a failure.
bool runSql(sqlite3 *db, const std::string &sql, std::string *err);

// Creates the catalog tables and views in the SYS database (once; later starts keep them).
bool createDictionaryCatalog(sqlite3 *sys, std::string *err);

// Gives a user the privileges of its --user flags: every user may log in and create tables;
// "dba" adds SELECT, INSERT, UPDATE and DELETE ANY TABLE, SELECT ANY DICTIONARY and the account and
// storage privileges; "anytable" SELECT ANY TABLE alone.
bool grantUserPrivileges(sqlite3 *sys, const std::string &user, const std::string &flags, std::string *err);

// Whether the user may read the DBA_ views: SELECT ANY DICTIONARY, or SELECT ANY TABLE before 9.0.
bool hasDictionaryRights(sqlite3 *sys, const std::string &user, int version);

} // namespace standin
