#pragma once

// The session's LOB locators: CREATETEMPORARY gives a LOB a temporary locator, which ISTEMPORARY
// answers 1 for until FREETEMPORARY; OPEN gives a LOB without one a locator of its own to mark open,
// and ISOPEN and CLOSE read that mark. A column's LOB has no temporary locator (ISTEMPORARY 0); a NULL
// locator answers NULL. BFILEs are the session's files' (SuppliedFiles.h).

#include "standins/server/plsql/Value.h"

#include <set>
#include <string>
#include <vector>

namespace plsql {

class LobLocators
{
public:
    // Runs DBMS_LOB.member when it is one of the locators' (CREATETEMPORARY, FREETEMPORARY,
    // ISTEMPORARY, OPEN, CLOSE, ISOPEN); false otherwise.
    bool call(const std::string &member, std::vector<Value> &args, Value *result, Failure *error);

private:
    std::set<int> m_temporary, m_open;
    int m_next = 1;
};

} // namespace plsql
