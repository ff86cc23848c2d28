#pragma once

// The XML schemas of the stand-in server's XML database, from 9.2: ALL_XML_SCHEMAS and
// DBA_XML_SCHEMAS with the real columns of the release (HIER_TYPE from 10.2; BINARY, SCHEMA_ID as
// RAW and HIDDEN from 11.0), whose rows --dictionary gives (INSERT OR IGNORE: one row per owner,
// URL and local flag). The document is kept as text, so SCHEMA.GETCLOBVAL() reads the column
// itself. The blocks BEGIN XDB.DBMS_XMLSCHEMA.DELETESCHEMA(url); END;, PURGESCHEMA(schema id) and
// COMPILESCHEMA(url), their arguments by position or by name with =>, act on the current schema's
// rows (a deleted or purged one stays gone; an unknown one is ORA-31000).
//
// The block [DECLARE FUNCTION BITOR(A NUMBER, B NUMBER) RETURN NUMBER IS BEGIN RETURN A + B -
// BITAND(A,B); END;] BEGIN XDB.DBMS_XMLSCHEMA.REGISTERSCHEMA(...); END; registers a document: its
// arguments by name (=>) or position, the URL and document as literals or binds, the booleans TRUE
// or FALSE, enablehierarchy and options (constants, or nested BITOR when the block declares it)
// from 10.2. The document must be well-formed XML (ORA-31011) with an XML Schema root (ORA-31000);
// a URL the owner has registered with that local flag is ORA-31085.

#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <string>
#include <vector>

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
struct XmlSchemaRegistration
{
    bool matched = false;
    OraError error;
    std::string url, document, owner;
    bool local = true, genTypes = true, genBean = false, genTables = true, force = false, binary = false;
    std::string hierarchy = "CONTENTS";
};
// binds: the texts of :1, :2, ... in order.
XmlSchemaRegistration parseRegisterSchema(const std::string &sql, const std::string &schema,
                                          const std::vector<std::string> &binds, int version);
void registerXmlSchema(sqlite3 *sys, const XmlSchemaRegistration &registration, int version,
                       CatalogStatementResult *result);

// The registration of an owner's schema as the metadata package writes it (the local one first);
// empty when the owner has none of that URL.
std::string xmlSchemaDDL(sqlite3 *sys, const std::string &owner, const std::string &url);

// Takes the deleted schemas out of the views again (after the seed filled them).
bool forgetDeletedXmlSchemas(sqlite3 *sys, int version, std::string *err);

} // namespace standin
