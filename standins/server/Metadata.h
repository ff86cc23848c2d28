#pragma once

// The server's metadata package as the DDL pane calls it:
//   SELECT DBMS_METADATA.GET_DDL('TABLE', 'EMP'[, 'SCOTT']) AS DDL FROM DUAL
// answers the CREATE text a schema database keeps for a table or an index, or the catalog's text of
// a sequence, synonym, database link or materialized view, a Java source (JAVA_SOURCE, by its full name)
// and an XML schema's registration (XMLSCHEMA, by its URL), and ORA-31603 for any other object (or one
// that does not exist); GET_DEPENDENT_DDL('MATERIALIZED_VIEW_LOG', master[, owner]) the log's CREATE text,
// and ORA-31608 for an object without such dependents.

#include "standins/server/Rewriter.h"

#include <functional>

namespace standin {

// The stored CREATE text of a "table", "index", "sequence", "synonym", "db_link", "mview" or "mview_log"
// (by its master); empty when none.
using CreateTextLookup =
    std::function<std::string(const std::string &schema, const std::string &kind, const std::string &name)>;

// False when the statement is not such a call; otherwise r holds the query or the error.
bool rewriteMetadataCall(const std::string &oracleSql, const std::string &currentSchema,
                         const CreateTextLookup &lookup, Rewritten *r);

} // namespace standin
