#pragma once

// LOCK TABLE ... IN SHARE MODE: the tables it names, and the share locks sessions hold until their
// transaction ends (COMMIT, ROLLBACK, DDL or the session's end). While a session holds one, another
// session's INSERT, UPDATE or DELETE on that table waits, as on the server. Only the share mode is
// taken; the stand-in does not make a lock wait for another session's open changes.

#include "standins/wire/OraErrors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace standin {

struct LockTableStatement
{
    bool isLock = false;                                     // the statement begins with LOCK TABLE
    std::vector<std::pair<std::string, std::string>> tables; // (owner, table) as stored
    OraError error; // a form the server refuses: no name (903), no IN or MODE (905), more (933)
};

// The statement's tables, each qualified with schema when it names no owner.
LockTableStatement parseLockTable(const std::string &sql, const std::string &schema);

void holdShareLocks(uint64_t session, const std::vector<std::pair<std::string, std::string>> &tables);
void releaseShareLocks(uint64_t session);
// Waits while another session holds a share lock on the table; false when stop answers true first.
bool waitForShareLocks(uint64_t session, const std::string &owner, const std::string &table,
                       const std::function<bool()> &stop);

} // namespace standin
