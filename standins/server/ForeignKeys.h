#pragma once

// Which foreign key a change broke. SQLite answers only "FOREIGN KEY constraint failed" at the end of
// the statement; the server names the key and tells a child without its parent (ORA-02291) from a
// parent that still has children (ORA-02292).

#include <sqlite3.h>

#include <string>
#include <vector>

namespace standin {

struct ForeignKeyBreach
{
    bool found = false;
    std::string database; // the child table's database alias
    std::string table;    // the child table
    std::vector<std::string> columns;
    bool parentMissing = true; // a new or changed child row (02291), not a parent gone (02292)
};

// Runs the statement that failed again, bound as it was, with the keys checked only at the end of
// the transaction, and compares the rows without their parents before and after; the statement's
// changes are undone. A row of a key enabled without validation that had no parent before does not
// count. deletes: the statement is a DELETE, for tables whose rows have no rowid to compare.
ForeignKeyBreach findForeignKeyBreach(sqlite3 *db, sqlite3_stmt *st, bool deletes);

} // namespace standin
