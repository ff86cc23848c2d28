#pragma once

// Oracle functions the server adds to each session's connection.

struct sqlite3;

namespace standin {

// CHR(n): the character whose encoding in the database character set (AL32UTF8) is the bytes of n, so
// CHR(0) is one zero byte and CHR(50052) is "Ä". korvane_cursor(query): the value of a CURSOR(query)
// select-list item, described as a cursor column. korvane_disabled(text): 1, the check that keeps a
// disabled constraint in a table's stored text. INITCAP(text): each word capitalised.
void installSessionFunctions(sqlite3 *db);

} // namespace standin
