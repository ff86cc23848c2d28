#pragma once

// The server's length limits of character columns: a VARCHAR2 or CHAR value longer than its column
// allows, or a text of more than 32767 bytes whatever its length in characters, is refused with
// ORA-12899, as the server refuses it; a TIMESTAMP(p) column keeps p digits of a second, rounded.

struct sqlite3;

namespace standin {

// Adds the checks to every table of the connection's own schema that has none yet.
void addColumnLimits(sqlite3 *db);

} // namespace standin
