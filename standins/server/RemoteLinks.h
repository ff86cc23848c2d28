#pragma once

// Queries over a database link ("SELECT ... FROM SYS.ALL_USERS@"REMOTE""). The stand-in reaches
// no other database: a link that is not defined for the user or PUBLIC answers ORA-02019, and a
// defined one ORA-12154, as the server answers for a link whose service resolves to nothing.

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

// False when the statement is no query or names no link; otherwise the result holds the refusal.
bool refuseRemoteQuery(sqlite3 *sys, const std::string &schema, const std::string &sql,
                       CatalogStatementResult *result);

} // namespace standin
