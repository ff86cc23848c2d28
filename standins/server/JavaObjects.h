#pragma once

// Java objects on the stand-in server. The server runs no Java: the Java sources, classes and
// resources are rows of ALL_OBJECTS and ALL_SOURCE given by --dictionary, with their full names in
// SYS.JAVA_LONGNAMES (SHORT_NAME, LONG_NAME) and the resolvers of sources in SYS.JAVA_RESOLVERS
// (OWNER, NAME, TYPE, RESOLVER). DBMS_JAVA.LONGNAME(name) answers the full name (the name itself
// when it has none) and DBMS_JAVA.RESOLVER(name, owner, type) the resolver or NULL. The statements
// ALTER JAVA SOURCE | CLASS [owner.]name COMPILE | RESOLVE | AUTHID CURRENT_USER | AUTHID DEFINER and
// DROP JAVA SOURCE | CLASS | RESOURCE [owner.]name act on those rows (a dropped one stays gone).

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

// Creates the stores in the SYS database; no object is dropped yet.
bool createJavaCatalog(sqlite3 *sys, std::string *err);
// The calls of DBMS_JAVA in a statement as subqueries of those stores; any other text unchanged.
std::string rewriteJavaCalls(const std::string &sql);
// Whether the statement is one of the Java statements above (the object views are read first).
bool isJavaStatement(const std::string &sql);
// Runs it for the current schema against the object views as refreshed; false for another statement.
bool runJavaStatement(sqlite3 *sys, const std::string &schema, const std::string &sql,
                      CatalogStatementResult *result);
// Takes the dropped Java objects out of the object views again (after the seed filled them).
bool forgetDroppedJava(sqlite3 *sys, std::string *err);

} // namespace standin
