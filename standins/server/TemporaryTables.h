#pragma once

// Global temporary tables of the stand-in server: the definition is a table of its schema (so the
// dictionary lists it) and a row of SYS.TEMPORARY_TABLES; the rows are each session's own, in a
// table of the session's SQLite temp database under the same name, which SQLite finds before the
// schema's for a name of the session's own schema. A session that holds rows keeps every session
// from dropping the table (ORA-14452); its rows go with the session, and with each commit for a table
// ON COMMIT DELETE ROWS (the server's kind when the clause is left out).

#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct TemporaryTableCreate
{
    bool matched = false;
    std::string owner, name;
    std::string plainSql;      // CREATE TABLE [owner.]name (...) as the schema keeps it
    bool preserveRows = false; // ON COMMIT PRESERVE ROWS; else the rows last for the transaction
    OraError error;
};

bool createTemporaryTableCatalog(sqlite3 *sys, std::string *err);
// CREATE GLOBAL TEMPORARY TABLE [owner.]name (columns) [ON COMMIT PRESERVE | DELETE ROWS].
TemporaryTableCreate parseTemporaryTableCreate(const std::string &sql, const std::string &schema);
// DROP TABLE [owner.]name [PURGE]: false for another statement.
bool parseDropTable(const std::string &sql, const std::string &schema, std::string *owner, std::string *name);

bool isTemporaryTable(sqlite3 *sys, const std::string &owner, const std::string &name);
std::vector<std::string> temporaryTablesOf(sqlite3 *sys, const std::string &owner);
// The owner's temporary tables whose rows a commit deletes.
std::vector<std::string> transactionTemporaryTablesOf(sqlite3 *sys, const std::string &owner);
// How long a temporary table's rows last, as DURATION lists it: SYS$SESSION or SYS$TRANSACTION; empty
// for a table that is not temporary.
std::string temporaryTableDuration(sqlite3 *sys, const std::string &owner, const std::string &name);
void registerTemporaryTable(sqlite3 *sys, const std::string &owner, const std::string &name,
                            bool preserveRows);
void forgetTemporaryTable(sqlite3 *sys, const std::string &owner, const std::string &name);

// The tables of names that a statement as SQLite runs it names unqualified or in "main"; those in
// "main" are named in "temp" instead.
std::vector<std::string> redirectTemporaryTables(std::string *sqliteSql,
                                                 const std::vector<std::string> &names);

// Which sessions hold rows: noted after each statement on a table, dropped with the session.
void noteTemporaryRows(const std::string &owner, const std::string &name, uint64_t sid, bool holds);
bool temporaryRowsHeld(const std::string &owner, const std::string &name);
void forgetTemporaryRowsOf(uint64_t sid);

} // namespace standin
