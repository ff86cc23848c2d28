#pragma once

// Identity columns: each has a sequence of its own (ISEQ$$_n, listed with the schema's sequences) that
// the column's default takes its values from, its record in the SYS database for the dictionary
// (ALL_TAB_IDENTITY_COLS, ALL_TAB_COLUMNS.IDENTITY_COLUMN), and the changes the server refuses: a value
// given to a GENERATED ALWAYS column.

#include "standins/server/Rewriter.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace standin {

bool createIdentityStore(sqlite3 *sys, std::string *err);

// Names a sequence for each identity column and writes it into the CREATE TABLE text in place of its
// placeholder; the names in order.
std::vector<std::string> nameIdentitySequences(sqlite3 *sys, const std::string &owner,
                                               const std::vector<IdentityColumn> &identities,
                                               std::string *sql);
// Records the columns and makes their sequences, once the table is made.
bool recordIdentityColumns(sqlite3 *sys, const std::string &owner, const std::string &table,
                           const std::vector<IdentityColumn> &identities,
                           const std::vector<std::string> &sequences);
// A table dropped for good takes its identity columns' sequences with it.
void forgetIdentityColumns(sqlite3 *sys, const std::string &owner, const std::string &table);

struct IdentityRecord
{
    std::string generation; // "ALWAYS" or "BY DEFAULT"
    std::string sequence;
    std::string options; // IDENTITY_OPTIONS as the server writes them
    bool onNull = false;
};
// The table's identity columns by name.
std::map<std::string, IdentityRecord> identityColumnsOf(sqlite3 *sys, const std::string &owner,
                                                        const std::string &table);
// Whether any table has one, so that a change of a table without one reads nothing more.
bool anyIdentityColumn(sqlite3 *sys);

// ORA-32795 for an INSERT that gives a GENERATED ALWAYS column a value (its column list names it, or
// it has none), ORA-32796 for an UPDATE that sets one; code 0 otherwise.
OraError identityChangeRefused(sqlite3 *sys, const std::string &sql, const std::string &schema);

// korvane_identity(owner, sequence): the sequence's next value, on a session's connection.
void installIdentityFunction(sqlite3 *db, sqlite3 *sys, std::mutex *sysMutex);

} // namespace standin
