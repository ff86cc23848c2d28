#pragma once

// Java objects on the stand-in server. The server runs no Java: the Java sources, classes and
// resources are rows of ALL_OBJECTS and ALL_SOURCE given by --dictionary, with their full names in
// SYS.JAVA_LONGNAMES (SHORT_NAME, LONG_NAME) and the resolvers of sources in SYS.JAVA_RESOLVERS
// (OWNER, NAME, TYPE, RESOLVER). DBMS_JAVA.LONGNAME(name) answers the full name (the name itself
// when it has none) and DBMS_JAVA.RESOLVER(name, owner, type) the resolver or NULL. The statements
// ALTER JAVA SOURCE | CLASS [owner.]name COMPILE | RESOLVE | AUTHID CURRENT_USER | AUTHID DEFINER and
// DROP JAVA SOURCE | CLASS | RESOURCE [owner.]name act on those rows (a dropped one stays gone); an
// ALTER may name a new RESOLVER (...) before its action.
//
// CREATE [OR REPLACE] [AND RESOLVE | AND COMPILE] [NOFORCE] JAVA SOURCE | CLASS | RESOURCE makes one:
// NAMED [owner.]name (a source may go without and is named by its first class, a class is named by
// its class file), SCHEMA owner, AUTHID, RESOLVER, and its content USING BFILE (directory, 'file'),
// USING BLOB | CLOB | BFILE [SELECT] column FROM [owner.]table (SELECT is needed from 9.0) or AS the
// source text. Created objects are stored units (STORED_UNITS, type "JAVA ...") under their short
// names, with their full names in JAVA_LONGNAMES; DBMS_JAVA.SHORTNAME(name) answers a short name.

#include "standins/wire/OraErrors.h"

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
struct JavaCreate
{
    bool matched = false;
    OraError error;
    bool orReplace = false;
    std::string type; // "JAVA SOURCE", "JAVA CLASS", "JAVA RESOURCE"
    std::string owner, name;
    bool hasResolver = false;
    std::string resolver;
    enum From { Text, Bfile, Lob } from = Text;
    std::string text;            // AS
    std::string directory, file; // USING BFILE
    std::string lobColumn, lobOwner, lobTable;
};
JavaCreate parseJavaCreate(const std::string &sql, const std::string &schema, int version);
// The class a class file's bytes name ("com/example/Hello"); empty when they are no class file.
std::string javaClassFileName(const std::string &bytes);
// The name the object is listed under: the full name when it fits in 30 characters.
std::string javaShortName(const std::string &longName);
// Stores the object with its content (the source text, or the bytes of a class or resource).
void storeJavaObject(sqlite3 *sys, const JavaCreate &create, const std::string &content,
                     const std::string &now, CatalogStatementResult *result);
// A Java source's text as the metadata package writes it, named by its full name; empty when the
// owner has no such source.
std::string javaSourceDDL(sqlite3 *sys, const std::string &owner, const std::string &longName);

// Takes the dropped Java objects out of the object views again (after the seed filled them).
bool forgetDroppedJava(sqlite3 *sys, std::string *err);

} // namespace standin
