#pragma once

// Queries over a database link ("SELECT ... FROM SYS.ALL_USERS@"REMOTE""). The stand-in reaches no
// other database: a link that connects to an account of this same server with that account's password
// is a loopback and is read here; any other link that is defined for the user or PUBLIC answers
// ORA-12154, as the server answers for a link whose service resolves to nothing, and an undefined one
// ORA-02019.

#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

// The digest the server keeps of an account's password, and of the password a link connects with.
std::string accountPasswordDigest(const std::string &user, const std::string &password);

enum class LinkResolution { NoLinks, Loopback, Refused };
// A statement that names objects over links: for loopback links of the session's schema (or PUBLIC),
// the statement without the link names; otherwise the refusal the server answers.
LinkResolution resolveLoopbackLinks(sqlite3 *sys, const std::string &schema, const std::string &sql,
                                    std::string *resolved, OraError *refusal);

// False when the statement is no query or names no link; otherwise the result holds the refusal.
bool refuseRemoteQuery(sqlite3 *sys, const std::string &schema, const std::string &sql,
                       CatalogStatementResult *result);

} // namespace standin
