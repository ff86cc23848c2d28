/*
 * Tells which CREATE statements make an object of the shared schema namespace, and which stored
 * object already holds a name there. namespaceCreate reads only the head of a statement, up to the
 * object's name; storedNamespaceKind asks the sys stores in turn and answers with the first hit.
 * Neither refuses a statement: comparing the two kinds is left to the caller.
 */
#include "standins/server/SchemaNamespace.h"

#include "standins/server/CatalogStatements.h"

#include <cctype>

namespace standin {

bool namespaceCreate(const std::string &sql, const std::string &schema, NamespaceCreate *create)
{
    // Most statements are rows in or out: they are told apart before any token is read.
    const size_t first = sql.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || std::toupper(static_cast<unsigned char>(sql[first])) != 'C')
        return false;
    Cursor c = cursorOf(sql);
    if (!c.take("CREATE"))
        return false;
    if (c.take("OR") && !c.take("REPLACE"))
        return false;
    if (!c.take("EDITIONABLE"))
        c.take("NONEDITIONABLE");
    if (c.take("NO"))
        c.take("FORCE");
    else if (!c.take("FORCE"))
        c.take("NOFORCE");
    if (c.take("GLOBAL") && !c.take("TEMPORARY"))
        return false;
    static const char *const kinds[] = {"TABLE",     "VIEW",     "SEQUENCE", "SYNONYM",
                                        "PROCEDURE", "FUNCTION", "PACKAGE",  "TYPE"};
    for (const char *kind : kinds) {
        if (!c.take(kind))
            continue;
        create->kind = kind;
        // A body has a namespace of its own. The kind is already written by now, so *create means
        // something only after a true return.
        if ((create->kind == "PACKAGE" || create->kind == "TYPE") && !c.atEnd() && isWord(c.at(), "BODY"))
            return false;
        // The default goes in first: an unqualified name leaves it as it is.
        create->owner = schema;
        return c.name(&create->owner, &create->name);
    }
    // CREATE PUBLIC SYNONYM, INDEX or TRIGGER ends here, as the word met is none of the kinds.
    return false;
}

std::string storedNamespaceKind(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    // A store not made yet holds nothing: its query fails and finds no row.
    for (const char *sql :
         {"SELECT TYPE FROM STORED_UNITS WHERE OWNER = ?1 AND NAME = ?2 AND TYPE NOT LIKE '% BODY'",
          "SELECT 'SEQUENCE' FROM STORED_SEQUENCES WHERE OWNER = ?1 AND NAME = ?2",
          "SELECT 'SYNONYM' FROM STORED_SYNONYMS WHERE OWNER = ?1 AND SYNONYM_NAME = ?2"}) {
        const std::vector<std::string> found = query(sys, sql, {owner, name});
        if (!found.empty())
            return found.front();
    }
    return {};
}

} // namespace standin
