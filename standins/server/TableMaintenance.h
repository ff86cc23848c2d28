#pragma once

// The table maintenance statements: ALTER TABLE ... ENABLE/DISABLE TABLE LOCK, ENABLE/DISABLE
// ROW MOVEMENT, SHRINK SPACE (refused without row movement), MOVE; ANALYZE TABLE ... VALIDATE
// STRUCTURE; and the DBMS_STATS.GATHER_TABLE_STATS block. Their settings are kept in the SYS
// database and shown by ALL_TABLES.

#include "standins/server/DictionaryViews.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace standin {

struct CatalogStatementResult;

bool createTableSettingsStore(sqlite3 *sys, std::string *err);
// False when the statement is none of the above; otherwise the result holds 0 or the error.
// rowCount answers a table's rows (negative: none could be counted); gathering statistics records
// them as ALL_TABLES.NUM_ROWS, as the server does.
bool runTableMaintenance(
    sqlite3 *sys, const std::string &schema, const std::string &sql, const std::string &now,
    const std::function<bool(const std::string &owner, const std::string &table)> &exists,
    const std::function<long long(const std::string &owner, const std::string &table)> &rowCount,
    CatalogStatementResult *result);
// BEGIN DBMS_MVIEW.REFRESH('<list>'); END; : done when every name of the comma-separated list
// ([owner.]name, quoted as written, else in capitals) is a materialized view the stand-in made or
// a seeded ALL_MVIEWS lists, ORA-23401 for the first that is not; `made` receives those the session
// fills again from their queries. False for other statements.
bool runMaterializedViewRefresh(sqlite3 *sys, const std::string &schema, const std::string &sql,
                                std::vector<std::pair<std::string, std::string>> *made,
                                CatalogStatementResult *result);
// Records the ALL_TABLES values a CREATE TABLE (fresh: forgetting those of an earlier table of the
// name) or an ALTER TABLE set.
bool recordTableSettings(sqlite3 *sys, const std::string &owner, const std::string &table,
                         const std::map<std::string, std::string> &settings, bool fresh);
// The values of a table's ALL_TABLES row as the statements set them.
void applyTableSettings(sqlite3 *sys, DictionaryRow *row);
// "EXTERNAL", "INDEX" or "" (a heap table) as CREATE TABLE organized it.
std::string tableOrganization(sqlite3 *sys, const std::string &owner, const std::string &table);
// The values recorded under prefix (such as "IOT.") for a table, by column without the prefix.
std::map<std::string, std::string> prefixedTableSettings(sqlite3 *sys, const std::string &owner,
                                                         const std::string &table, const std::string &prefix);
// The ALL_INDEXES values a CREATE INDEX statement's clauses set, in place of those recorded before.
bool recordIndexSettings(sqlite3 *sys, const std::string &owner, const std::string &index,
                         const std::map<std::string, std::string> &settings);
// Moves the recorded values and the comments of a renamed table to its new name.
bool renameTableSettings(sqlite3 *sys, const std::string &owner, const std::string &table,
                         const std::string &newName);
// Moves the recorded values of a renamed index to its new name.
bool renameIndexSettings(sqlite3 *sys, const std::string &owner, const std::string &index,
                         const std::string &newName);
// Sets the recorded values into the ALL_INDEXES row of OWNER, INDEX_NAME.
void applyIndexSettings(sqlite3 *sys, DictionaryRow *row);

} // namespace standin
