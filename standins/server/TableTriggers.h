#pragma once

// What firing a table's triggers needs to know: the table a DML statement changes, and the enabled
// BEFORE and AFTER triggers of that table for the statement's event (UPDATE OF: the SET list names
// one of the trigger's columns). Schema and database triggers are EventTriggers.h's.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace standin {

struct DmlTarget
{
    enum Kind { None, Insert, Update, Delete } kind = None;
    std::string owner, table;
    std::vector<std::string> setColumns; // Update: the columns its SET list names
};

// The table an Oracle INSERT, UPDATE or DELETE statement changes; kind None for any other statement.
DmlTarget dmlTarget(const std::string &sql, const std::string &schema);

struct TableTrigger
{
    std::string owner, name, newName, oldName, when;
    bool before = false, rowLevel = false;
    bool insteadOf = false; // a view's: runs for each row in place of the change
    bool compound = false;  // runs its section at each timing point
};

// Whether a statement names the table (a mutating table's trigger may not read it).
bool namesTable(const std::string &sql, const std::string &table);
// INSERT ... VALUES: one row, whose BEFORE row triggers may read their table.
bool singleRowInsert(const std::string &sql);

// The enabled triggers that fire for the statement, BEFORE ones first, each group in name order; a
// view's INSTEAD OF triggers are row triggers, and a compound trigger is one at every timing point.
std::vector<TableTrigger> firingTriggers(sqlite3 *sys, const DmlTarget &target);

} // namespace standin
