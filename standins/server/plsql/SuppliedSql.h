#pragma once

// DBMS_SQL's cursors: a statement parsed into a numbered cursor, its binds set by name, run, and a
// query's rows fetched one at a time and read by column position.

#include "standins/server/plsql/Host.h"
#include "standins/server/plsql/Runtime.h"
#include "standins/server/plsql/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plsql {

class SqlCursors
{
public:
    using RunSql = std::function<SqlResult(const std::string &sql, const std::vector<Value> &binds)>;
    using RunDdl = std::function<Failure(const std::string &text)>;

    // Runs DBMS_SQL.member when it is one of the cursors' (OPEN_CURSOR, PARSE, BIND_VARIABLE,
    // DEFINE_COLUMN, EXECUTE, EXECUTE_AND_FETCH, FETCH_ROWS, COLUMN_VALUE, DESCRIBE_COLUMNS,
    // LAST_ROW_COUNT, IS_OPEN, CLOSE_CURSOR); false otherwise.
    bool call(const std::string &member, std::vector<Value> &args, Value *result, const RunSql &runSql,
              const RunDdl &runDdl, Failure *error);

    // DBMS_SQL.DESC_REC, DESC_TAB, DESC_REC2, DESC_TAB2, NUMBER_TABLE, VARCHAR2_TABLE and DATE_TABLE;
    // null for another name.
    static VarPtr makeType(const std::string &name);

private:
    struct Cursor
    {
        std::string statement;
        bool query = false, executed = false;
        std::map<std::string, Value> binds; // by name, without the colon, in capitals
        std::vector<std::string> columns;
        std::vector<std::vector<Value>> rows;
        size_t next = 0; // the row FETCH_ROWS takes next
        struct Array
        {
            size_t count = 1;
            double lower = 1;
        };
        std::map<size_t, Array> arrays;   // DEFINE_ARRAY's, by column position
        size_t batchStart = 0, batch = 0; // the rows the last FETCH_ROWS took
        bool positioned = false;          // a row was fetched: next - 1 is the current one
    };
    Failure run(Cursor &cursor, const RunSql &runSql, Value *result);
    Cursor *cursorOf(const Value &id, Failure *error);
    std::map<int, Cursor> m_cursors;
    int m_next = 1;
    size_t m_lastRowCount = 0;
};

} // namespace plsql
