#pragma once

// The server's length limits of character columns: a VARCHAR2 or CHAR value longer than its column
// allows, or a text of more than 32767 bytes whatever its length in characters, is refused with
// ORA-12899, as the server refuses it; a TIMESTAMP(p) column keeps p digits of a second, rounded.

#include <string>

struct sqlite3;

namespace standin {

// The SQL function the checks call to refuse a value; every connection that changes rows needs it.
void installColumnLimitFunctions(sqlite3 *db);
// Adds the checks to every table of the connection's database (`main`, or an attached schema's
// name) that has none yet; owner is the schema the database holds, whom the errors name.
void addColumnLimits(sqlite3 *db, const std::string &database, const std::string &owner);
// The same for the main database of a connection no other has open (the server's start), written
// into its catalog at once: a schema of thousands of tables gets its checks in a moment.
void addColumnLimitsAtOnce(sqlite3 *db, const std::string &owner);

} // namespace standin
