#pragma once

// The compilation errors of stored PL/SQL units: kept in the SYS database's STORED_ERRORS and shown
// by ALL_ERRORS, USER_ERRORS and DBA_ERRORS (ATTRIBUTE and MESSAGE_NUMBER from 10.0). A unit with
// an ERROR row is INVALID in ALL_OBJECTS, and so is one whose table or view was dropped or changed
// since it compiled (STORED_INVALIDATED): the next use compiles it again.

#include "standins/server/plsql/Parser.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace standin {

bool createUnitErrorStore(sqlite3 *sys, int version, std::string *err);
// Replaces a unit's rows by these errors (none: the unit is VALID).
bool recordUnitErrors(sqlite3 *sys, const std::string &owner, const std::string &name,
                      const std::string &type, const std::vector<plsql::CompileError> &errors);
// Whether the unit compiled without errors (a unit without rows is valid).
bool unitIsValid(sqlite3 *sys, const std::string &owner, const std::string &name, const std::string &type);
// Marks ALL_OBJECTS' rows of the units with errors INVALID (after the view was filled).
bool markInvalidObjects(sqlite3 *sys, std::string *err);
// The units and views whose text names the object (a table or view dropped or changed) are INVALID
// until they compile again.
bool invalidateDependents(sqlite3 *sys, const std::string &object);
// Whether an ALTER TABLE changes what its dependents read: it drops, renames or modifies a column or
// renames the table. Added columns and constraints leave them valid, as the server's finer tracking does.
bool alterationInvalidates(const std::string &alterTableSql);
// Forgets the rows of units that are no longer stored (after a DROP).
bool forgetDroppedUnitErrors(sqlite3 *sys);

// A unit a statement creates, replaces or compiles again.
struct CompiledUnit
{
    std::string owner, name, type; // type as ALL_ERRORS spells it
};
// The units CREATE [OR REPLACE] PROCEDURE/FUNCTION/PACKAGE [BODY]/TYPE BODY/TRIGGER and ALTER ... COMPILE
// name; empty for any other statement.
std::vector<CompiledUnit> compiledUnits(const std::string &sql, const std::string &schema);

} // namespace standin
