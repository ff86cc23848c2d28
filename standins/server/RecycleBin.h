#pragma once

// The recycle bin of the stand-in server, from 10.0: DROP TABLE without PURGE keeps the table in its
// schema under a generated BIN$ name with one bin row for it and one for each of its indexes (kept
// in the SYS store RECYCLEBIN_ALL, shown by RECYCLEBIN, USER_RECYCLEBIN and DBA_RECYCLEBIN). The
// statements:
//   PURGE TABLE | INDEX [owner.]name (a bin name, or an original name: the oldest entry of it);
//   PURGE RECYCLEBIN (the session user's), PURGE DBA_RECYCLEBIN (every owner's; the dba rights);
//   FLASHBACK TABLE [owner.]name TO BEFORE DROP [RENAME TO new] (an original name takes the latest
//   entry; the table's name must be free).
// A table kept in the bin can be read, not changed or dropped (ORA-38301). Its indexes and triggers
// go to the bin under BIN$ names too, which they keep when the table comes back, and its settings
// and comments stay with it; the schema catalogs leave the bin's tables and their indexes out.

#include "standins/server/ObjectDictionary.h"

#include <sqlite3.h>

#include <functional>
#include <string>

namespace standin {

struct BinStatement
{
    enum Kind { None, DropTable, Purge, PurgeUserBin, PurgeDbaBin, Flashback } kind = None;
    std::string owner;      // empty: the current schema
    std::string name;       // the table, or the bin or original name
    std::string objectType; // TABLE or INDEX of PURGE
    std::string newName;    // RENAME TO of FLASHBACK
    int errorCode = 0;      // a statement of the bin that the server refuses as written
};

// The bin statement `sql` is, from `version` on; None for any other statement (DROP TABLE ... PURGE
// included) and on older releases.
BinStatement parseBinStatement(const std::string &sql, int version);

// The schema database of an owner on the session's connection ("main" for the current schema,
// else the attached schema); empty with the error set when the schema cannot be reached.
using SchemaAlias = std::function<std::string(const std::string &owner, CatalogStatementResult *result)>;

// Runs a parsed bin statement for `user` whose current schema is `schema` on the session's
// connection `db`; `dbaRights`: the user may purge every bin and act on other schemas.
void runBinStatement(sqlite3 *db, sqlite3 *sys, const BinStatement &statement, const std::string &user,
                     const std::string &schema, bool dbaRights, const std::string &now,
                     const SchemaAlias &aliasOf, CatalogStatementResult *result);

} // namespace standin
