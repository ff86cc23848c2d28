#pragma once

// Object and column privileges of the stand-in server, kept in the SYS database and served by
// DBA_TAB_PRIVS (GRANTEE, OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE, HIERARCHY) and
// DBA_COL_PRIVS (GRANTEE, OWNER, TABLE_NAME, COLUMN_NAME, GRANTOR, PRIVILEGE, GRANTABLE); system
// privileges with their admin option by DBA_SYS_PRIVS (GRANTEE, PRIVILEGE, ADMIN_OPTION). Any
// session reads the rows it may see through USER_SYS_PRIVS (USERNAME, PRIVILEGE, ADMIN_OPTION),
// ALL_TAB_PRIVS (GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, PRIVILEGE, GRANTABLE, HIERARCHY) and
// ALL_COL_PRIVS (GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, PRIVILEGE, GRANTABLE). The
// statements, with the server's rules and refusals:
//   GRANT p [(col, ...)], ... ON [schema.]object | DIRECTORY d | JAVA SOURCE s.o | JAVA RESOURCE s.o
//     TO grantee, ... [WITH GRANT OPTION];
//   REVOKE p, ... ON ... FROM grantee, ...
// A grantor owns the object, holds the privilege with the grant option, or holds GRANT ANY OBJECT
// PRIVILEGE (the owner is then the grantor). A REVOKE takes away what the grantee granted onwards
// with the option, and, at table level, the grantee's column grants of the privilege. The object
// list (ALL_OBJECTS) must be fresh when these run: grants on objects that are gone are purged then.

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

bool createObjectGrants(sqlite3 *sys, std::string *err);
// GRANT or REVOKE with an ON clause.
bool isObjectGrantStatement(const std::string &sql);
// False when the statement is not an object grant; otherwise the result holds 0 or the error.
bool runObjectGrantStatement(sqlite3 *sys, const std::string &user, const std::string &sql,
                             CatalogStatementResult *result);
// Drops the grants on objects that ALL_OBJECTS no longer lists.
bool purgeObjectGrants(sqlite3 *sys, std::string *err);
// A CREATE while grants are kept: an object dropped since the last purge may come back under its
// name, and must not find the grants of the old one.
bool mayRevivePurgedGrants(sqlite3 *sys, const std::string &sql);
// Whether the statement reads a privilege view (the dictionary rights apply, and the object list is
// refreshed first).
bool namesPrivilegeView(const std::string &sql);

} // namespace standin
