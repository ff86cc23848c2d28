#pragma once

// The supplied packages the engine runs itself (DBMS_RANDOM, DBMS_LOB, UTL_RAW, UTL_ENCODE, HTF,
// DBMS_CRYPTO, UTL_I18N, DBMS_XMLGEN's CONVERT, UTL_HTTP, UTL_TCP, UTL_URL, UTL_COMPRESS, DBMS_SCHEDULER's
// calendars) and those that run over the session (Supplied*.h): each
// member the stand-in knows and runs. A member not listed here is not declared (PLS-00302), so that a
// unit calling one stays INVALID rather than failing when it runs. LOBs and RAW values are texts of
// their bytes, as SQL hands them to PL/SQL.

#include "standins/server/plsql/Value.h"

#include <string>
#include <vector>

namespace plsql {

struct SuppliedMember
{
    enum Kind { Function, Procedure, Constant } kind = Function;
    std::vector<size_t> outArguments; // the IN OUT and OUT arguments, written back after the call
};

// The member of a package the engine supplies, called as a procedure or not (a package may have both of
// one name); null when the package is not one or has no such member.
const SuppliedMember *suppliedMember(const std::string &package, const std::string &member,
                                     bool procedure = false);
bool isSuppliedPackage(const std::string &package);

// Runs a member with its arguments (the OUT ones take their new values in place); a constant takes
// none. A failure comes back as its ORA error.
Failure callSupplied(const std::string &package, const std::string &member, bool procedure,
                     std::vector<Value> &args, Value *result);

} // namespace plsql
