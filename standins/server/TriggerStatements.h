#pragma once

// Triggers: CREATE [OR REPLACE] TRIGGER with its header read into ALL_TRIGGERS and ALL_TRIGGER_COLS,
// ALTER TRIGGER ... ENABLE, DISABLE or COMPILE [DEBUG], and DROP TRIGGER. Table triggers fire
// (TableTriggers.h), and so do INSTEAD OF triggers on views; compound triggers and the schema and
// database triggers of system events are only kept. The triggers are kept in the SYS database and listed
// again each time the table views are filled.

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace standin {

struct CatalogStatementResult;

bool createTriggerStore(sqlite3 *sys, std::string *err);
// False when the statement is none of the above; otherwise the result holds 0 or the error
// (ORA-04080 a trigger that does not exist, 04081 one that does, 00942 no such table or view, 25001
// and 25002 a trigger of the wrong kind for a view or a table, 04079 a compound trigger, FOLLOWS or
// the state in CREATE before release 11, 03001 a system event the stand-in never raises). kindOf
// answers "TABLE", "VIEW" or "".
bool runTriggerStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
    const std::function<std::string(const std::string &owner, const std::string &name)> &kindOf,
    CatalogStatementResult *result);
// Moves a table's triggers to the table's new name (the recycle bin's and back). With newName each
// trigger also takes a name of its own from it; answers the (new, old) trigger names.
std::vector<std::pair<std::string, std::string>>
moveTableTriggers(sqlite3 *sys, const std::string &owner, const std::string &table,
                  const std::string &newTable, const std::function<std::string()> &newName);
// Forgets one kept trigger.
bool dropTrigger(sqlite3 *sys, const std::string &owner, const std::string &name);
// Forgets the triggers of a table that was dropped.
bool dropTableTriggers(sqlite3 *sys, const std::string &owner, const std::string &table);
// Adds the kept triggers to the emptied views of the release.
bool listStoredTriggers(sqlite3 *sys, int version, std::string *err);
// The ALL_OBJECTS rows of the listed triggers (kept and seeded) that have none yet.
bool listTriggerObjects(sqlite3 *sys, int version, std::string *err);

} // namespace standin
