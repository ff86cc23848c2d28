#pragma once

// The XML schemas of the stand-in server's XML database, from 9.2: ALL_XML_SCHEMAS and
// DBA_XML_SCHEMAS with the real columns of the release (HIER_TYPE from 10.2; BINARY, SCHEMA_ID as
// RAW and HIDDEN from 11.0), whose rows --dictionary gives (INSERT OR IGNORE: one row per owner,
// URL and local flag). The document is kept as text, so SCHEMA.GETCLOBVAL() reads the column
// itself. The blocks BEGIN XDB.DBMS_XMLSCHEMA.DELETESCHEMA(url); END;, PURGESCHEMA(schema id) and
// COMPILESCHEMA(url), their arguments by position or by name with =>, act on the current schema's
// rows (a deleted or purged one stays gone; an unknown one is ORA-31000).

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

bool createXmlSchemaCatalog(sqlite3 *sys, int version, std::string *err);
// Whether the statement reads the views or calls the package (the views are filled first).
bool namesXmlSchemas(const std::string &sql);
// SCHEMA.GETCLOBVAL() as the plain column; any other text unchanged.
std::string rewriteXmlTypeCalls(const std::string &sql);
// False when the statement is no such block or the release has no XML database.
bool runXmlSchemaStatement(sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
                           CatalogStatementResult *result);
// Takes the deleted schemas out of the views again (after the seed filled them).
bool forgetDeletedXmlSchemas(sqlite3 *sys, int version, std::string *err);

} // namespace standin
