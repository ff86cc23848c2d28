#pragma once

// Oracle functions the server adds to each session's connection.

#include <string>

struct sqlite3;

namespace standin {

// The session's settings its functions read; they outlive the connection.
struct SessionFormats
{
    std::string dateFormat; // ALTER SESSION SET NLS_DATE_FORMAT; empty: a date as it is stored
};

// Whether the stand-in writes every element of a date picture (YYYY MM DD HH24 HH MI SS FF TZR and
// literals); one with month names or two-digit years it refuses rather than writing it wrong.
bool writableDatePicture(const std::string &picture);

// CHR(n): the character whose encoding in the database character set (AL32UTF8) is the bytes of n, so
// CHR(0) is one zero byte and CHR(50052) is "Ä". korvane_cursor(query): the value of a CURSOR(query)
// select-list item, described as a cursor column. korvane_disabled(text): 1, the check that keeps a
// disabled constraint in a table's stored text. INITCAP(text): each word capitalised. TO_CHAR(date)
// without a picture writes the session's NLS_DATE_FORMAT.
void installSessionFunctions(sqlite3 *db, const SessionFormats *formats);

} // namespace standin
