#pragma once

// A change of a view with no INSTEAD OF trigger, as the server makes it: a view over one table changes
// that table's rows (each view row is one of them); a join view has no key-preserved table here, and
// a view that aggregates or removes duplicates takes no change at all.

#include <functional>
#include <string>
#include <vector>

namespace standin {

struct ViewChange
{
    int error = 0;   // the ORA number when the view cannot take the change
    std::string sql; // the change of the table, SQLite text
    std::string tableOwner, table;
    std::vector<std::string> setColumns; // UPDATE: the table's columns it sets
    // WITH CHECK OPTION: the view's condition (SQLite text) each row it inserts or updates must keep,
    // and the name its table's columns are qualified by in it.
    std::string checkCondition, checkQualifier;
};

// The condition of a view WITH CHECK OPTION over a row of its table as a trigger reads it: each of
// the table's columns (bare or qualified) becomes NEW."COLUMN".
std::string conditionOnNewRow(const std::string &condition, const std::vector<std::string> &columns);

// sqliteSql: the rewritten INSERT, UPDATE or DELETE of the view; createText: the view as SQLite keeps
// it; owner and catalog: the view's schema as stored and as the session names its database ("main"
// or a quoted name); restriction: 'O' WITH READ ONLY, 'V' WITH CHECK OPTION, 0 none.
// A join view changes the one table whose rows each appear once in it (its key-preserved table: every
// other table is joined on one of its keys); tableOf gives a table's columns and keys, false for none.
struct JoinedTable
{
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> keys; // its primary and unique keys
};
using JoinedTableOf =
    std::function<bool(const std::string &owner, const std::string &table, JoinedTable *out)>;
ViewChange viewChangeAsTableChange(const std::string &sqliteSql, const std::string &createText,
                                   const std::string &owner, const std::string &catalog, char restriction,
                                   const JoinedTableOf &tableOf = {});

// A query that reads ROWID from a view over one table (its only source) reads the table's: the
// view's rows come from a subquery that also gives each row's table ROWID, and the view's star
// stands for its columns. The query unchanged when the view is not read that way.
std::string queryWithViewRowids(const std::string &sqliteSql, const std::string &view,
                                const std::string &createText, const std::vector<std::string> &viewColumns,
                                const std::string &owner, const std::string &catalog);

} // namespace standin
