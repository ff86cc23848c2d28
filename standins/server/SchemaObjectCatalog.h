#pragma once

// Sequences, synonyms and database links of the stand-in server: kept in the SYS database and
// served by ALL_SEQUENCES, ALL_SYNONYMS, DBA_SYNONYMS and ALL_DB_LINKS with the real column names
// (the sequence numbers as texts, so that 28 digits survive). The statements:
//   CREATE SEQUENCE / ALTER SEQUENCE / DROP SEQUENCE [owner.]name, with INCREMENT BY, START WITH,
//     [NO]MAXVALUE, [NO]MINVALUE, [NO]CYCLE, CACHE n / NOCACHE, [NO]ORDER checked as the server
//     checks them (START WITH is refused by ALTER, an altered limit may not pass the current number,
//     a cycling sequence caches less than one cycle);
//   CREATE [OR REPLACE] [PUBLIC] SYNONYM [owner.]name FOR [owner.]object[@link], DROP [PUBLIC]
//     SYNONYM;
//   CREATE [SHARED] [PUBLIC] DATABASE LINK name [CONNECT TO CURRENT_USER | CONNECT TO user
//     IDENTIFIED BY password] [AUTHENTICATED BY user IDENTIFIED BY password (shared links only)]
//     [USING 'text'], DROP [PUBLIC] DATABASE LINK (a link is recorded, never connected, and no
//     password is kept; a quoted empty name or password answers ORA-01741);
//   RENAME old TO new of a sequence or a private synonym of the current schema.
// PUBLIC needs the dba user's rights.

#include <sqlite3.h>

#include <string>

namespace standin {

struct CatalogStatementResult;

// Creates the stores and their views in the SYS database (kept across starts).
bool createSchemaObjectCatalog(sqlite3 *sys, std::string *err);
// False when the statement is none of the above; otherwise the result holds 0 or the error.
bool runSchemaObjectStatement(sqlite3 *sys, const std::string &user, const std::string &schema,
                              const std::string &sql, const std::string &now, CatalogStatementResult *result);
// The CREATE text of a sequence, synonym or database link ("sequence", "synonym", "db_link") as the
// metadata package renders it; empty when there is none.
std::string schemaObjectDDL(sqlite3 *sys, const std::string &kind, const std::string &owner,
                            const std::string &name);
// Whether the statement names any DBA_ view, which only a session with the dictionary rights reads.
bool namesAnyDbaView(const std::string &sql);

} // namespace standin
