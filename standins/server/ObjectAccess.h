#pragma once

// What a session's user may do to the tables and views of other schemas: the object grants made to
// it, to PUBLIC and to its roles (their roles too), and the ANY system privileges that stand in for
// them. Read from the SYS database when it changed, so that the check made while SQLite prepares a
// statement takes no lock.

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace standin {

class ObjectAccess
{
public:
    enum Action { Select, Insert, Update, Delete };

    // The caller holds the SYS database's lock. throughRoles false: the privileges granted to the user
    // and to PUBLIC only, as a stored unit runs with its owner's.
    bool load(sqlite3 *sys, const std::string &user, bool throughRoles = true);
    // 0 when the user may; 942 when it may not even see the object (it holds nothing on it); 1031
    // when it sees it without the privilege. column names the column an UPDATE sets.
    int refusal(const std::string &owner, const std::string &object, Action action,
                const std::string &column) const;
    // Whether the user may read the source of another schema's unit of that type (PROCEDURE, PACKAGE
    // BODY, TYPE, JAVA SOURCE, ...): one it may run or debug; a body only with the right to debug it or
    // to create any unit.
    // Whether the user may run another schema's procedure, function or package.
    bool executes(const std::string &owner, const std::string &name) const;
    bool seesUnit(const std::string &owner, const std::string &name, const std::string &type) const;

private:
    std::set<std::string> m_system;
    // (owner, object) -> privileges; a column grant as "PRIVILEGE(COLUMN)".
    std::map<std::pair<std::string, std::string>, std::set<std::string>> m_objects;
};

} // namespace standin
