#pragma once

// Materialized view logs of the stand-in server, kept in the SYS database and shown by
// ALL_MVIEW_LOGS (from 9.0), ALL_SNAPSHOT_LOGS, their DBA_ filter-column views and an ALL_TABLES row of
// the log table MLOG$_<master>. The statements ("SNAPSHOT LOG" below 8.1, "MATERIALIZED VIEW LOG"
// from 8.1):
//   CREATE ... LOG ON [owner.]master [segment clauses of the log table] [WITH {PRIMARY KEY | ROWID |
//     OBJECT ID | SEQUENCE}, ... [(filter columns)] | WITH (filter columns)] [{INCLUDING | EXCLUDING}
//     NEW VALUES] (WITH PRIMARY KEY when no WITH names what the log records);
//   ALTER ... LOG ON [owner.]master {ENABLE | DISABLE} ROW MOVEMENT | SHRINK SPACE;
//   ALTER ... LOG ON [owner.]master [segment clauses] [ADD options [(filter columns)] | ADD (filter
//     columns)] [{INCLUDING | EXCLUDING} NEW VALUES];
//   DROP ... LOG ON [owner.]master.
// Refused as the server refuses them: ORA-00942 (no master), 12000 (a log exists), 12002 (no log),
// 12014 (WITH PRIMARY KEY on a table without one), 00904 (an unknown filter column), 10636 (SHRINK
// SPACE without row movement). Nothing is logged: the stand-in keeps no changes for a refresh.

#include <functional>
#include <string>

struct sqlite3;

namespace standin {

struct CatalogStatementResult;

bool createMaterializedViewLogStore(sqlite3 *sys, std::string *err);
// False when the statement is none of the above; otherwise the result holds 0 or the error.
// storedTable answers the CREATE TABLE text a schema keeps for a table, empty when there is none.
bool runMaterializedViewLogStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
    const std::function<std::string(const std::string &owner, const std::string &table)> &storedTable,
    CatalogStatementResult *result);
// The log's CREATE text as the metadata package renders it; empty when the master has none.
std::string materializedViewLogDDL(sqlite3 *sys, const std::string &owner, const std::string &master);
// A dropped master table takes its log along.
bool forgetMaterializedViewLog(sqlite3 *sys, const std::string &owner, const std::string &master);

} // namespace standin
