#pragma once

// DBMS_ASSERT: the checks code runs on a name before writing it into a statement. A name that fails
// its check answers the server's error (ORA-44001 .. ORA-44004); one that passes comes back as given.

#include "standins/server/plsql/Host.h"
#include "standins/server/plsql/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace plsql::assertion {

using RunSql = std::function<SqlResult(const std::string &sql, const std::vector<Value> &binds)>;
// Whether the session can name an object (a table, view, synonym, sequence or stored unit): its
// schema's (empty: the session's own) and its name, each as the dictionary spells it.
using ObjectExists = std::function<bool(const std::string &owner, const std::string &name)>;

// Runs DBMS_ASSERT.member; SQL_OBJECT_NAME and SCHEMA_NAME look the name up in the dictionary.
Failure call(const std::string &member, std::vector<Value> &args, Value *result, const RunSql &runSql,
             const ObjectExists &objectExists);

} // namespace plsql::assertion
