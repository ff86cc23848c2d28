#pragma once

// What the PL/SQL engine needs of the session it runs in. The server's session implements it over
// its SQLite connection; tests drive the engine with a fake.

#include "standins/server/plsql/Ast.h"
#include "standins/server/plsql/Value.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace plsql {

struct SqlResult
{
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
    int64_t changed = 0;
    Failure error;
};

// A stored unit as the engine sees it: the parsed tree (null when it does not parse) and its status.
struct StoredUnit
{
    std::string owner, name, type;
    std::shared_ptr<const Unit> unit;
    bool valid = false;
    std::string lastDdl;
};

// The lines DBMS_OUTPUT holds for the client to read.
struct OutputBuffer
{
    bool enabled = false;
    size_t limit = 20000; // bytes; 0: unlimited
    size_t bytes = 0;
    std::deque<std::string> lines;
    std::string partial; // PUT text not yet ended by NEW_LINE
    // The first line, gone from the buffer; false when there is none.
    bool takeLine(std::string *line)
    {
        if (lines.empty())
            return false;
        *line = std::move(lines.front());
        lines.pop_front();
        bytes -= std::min(bytes, line->size());
        return true;
    }
    void clear()
    {
        lines.clear();
        partial.clear();
        bytes = 0;
    }
};

// ORA_SYSEVENT, ORA_DICT_OBJ_NAME, ORA_DICT_OBJ_OWNER, ORA_DICT_OBJ_TYPE and ORA_LOGIN_USER.
inline bool isEventAttribute(const std::string &name)
{
    static const char *const names[] = {"ORA_SYSEVENT", "ORA_DICT_OBJ_NAME", "ORA_DICT_OBJ_OWNER",
                                        "ORA_DICT_OBJ_TYPE", "ORA_LOGIN_USER"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

class Host
{
public:
    virtual ~Host() = default;
    // Runs one Oracle statement on the session, its binds given in their order of appearance.
    virtual SqlResult runSql(const std::string &sql, const std::vector<Value> &binds) = 0;
    // COMMIT, ROLLBACK, SAVEPOINT name or ROLLBACK TO name.
    virtual Failure transaction(const std::string &statement) = 0;
    // Whether SQL of the session can name this table, view or synonym, written as in a statement.
    virtual bool namesTable(const std::string &) { return true; }
    // 0 when the code may use the table or view as its statement does (verb SELECT, INSERT, UPDATE,
    // DELETE or MERGE; target: the table the statement changes, else one it reads); 942 or 1031 when
    // not. definer: a stored unit's, which holds its owner's own privileges only (none through a role);
    // else an anonymous block's, which holds the session's.
    virtual int tableRefusal(const std::string &written, const std::string &verb, bool target, bool definer)
    {
        (void)written, (void)verb, (void)target, (void)definer;
        return 0;
    }
    // Whether the code may run another schema's procedure, function or package: with the privileges of
    // definer's own grants (a stored unit's owner), or of the session when definer is empty.
    virtual bool mayExecute(const std::string &owner, const std::string &name, const std::string &definer)
    {
        (void)owner, (void)name, (void)definer;
        return true;
    }
    // The columns of a table or view of the session's schema (empty when there is none).
    virtual std::vector<std::string> tableColumns(const std::string &owner, const std::string &table) = 0;
    // A stored PROCEDURE, FUNCTION, PACKAGE or PACKAGE BODY; empty name when there is none.
    virtual StoredUnit storedUnit(const std::string &owner, const std::string &name,
                                  const std::string &type) = 0;
    // The kinds stored under a name (PROCEDURE, FUNCTION, PACKAGE, ...).
    virtual std::vector<std::string> storedKinds(const std::string &owner, const std::string &name) = 0;
    virtual std::string currentSchema() = 0;
    // The user logged in (DBMS_DEBUG lets a session control only its own user's sessions).
    virtual std::string sessionUser() { return currentSchema(); }
    virtual bool interrupted() = 0;
    // Sleeps unless interrupted; false when interrupted.
    virtual bool sleep(double seconds) = 0;
    virtual OutputBuffer &output() = 0;
    // Hands out a sequence's next number (NEXTVAL).
    // An event attribute in a system event's trigger; null elsewhere.
    virtual Value eventAttribute(const std::string &name)
    {
        (void)name;
        return {};
    }
    virtual Failure nextSequenceValue(const std::string &owner, const std::string &name, double *value)
    {
        (void)owner, (void)name, (void)value;
        return {2289, "ORA-02289: sequence does not exist"};
    }
    // An autonomous transaction begun, apart from the caller's; ended, its work rolled back when it
    // is still pending (ORA-06519 when the block ended normally with it).
    virtual Failure beginAutonomous() { return {3001, "ORA-03001: unimplemented feature"}; }
    virtual Failure endAutonomous(bool normally)
    {
        (void)normally;
        return {};
    }
    // A DDL statement built as text (EXECUTE IMMEDIATE): run as the session runs it, committed before
    // and after when `commits` (ALTER SESSION does not).
    virtual Failure runDdl(const std::string &text, bool commits)
    {
        (void)text, (void)commits;
        return {3001, "ORA-03001: unimplemented feature"};
    }
};

} // namespace plsql
