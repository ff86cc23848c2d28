#pragma once

// Foreign keys to another schema's table. SQLite holds a key only within one database file, so such
// a key is kept in its table's text as a check that always holds (crossKeyItem) and each session
// enforces it with temporary triggers of its own connection, named KORVANE$XK...: a child row
// without its parent answers ORA-02291, a parent with children deleted or given another key
// ORA-02292, each naming the key; ON DELETE CASCADE and SET NULL act on the children.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace standin {

struct CrossSchemaKey
{
    std::string owner, name, table; // the child's
    std::vector<std::string> columns;
    std::string refOwner, refTable;
    std::vector<std::string> refColumns;
    std::string deleteRule; // NO ACTION, CASCADE or SET NULL
};

// The enabled keys whose table and referenced table are in different schemas, as the dictionary
// (DBA_CONSTRAINTS, DBA_CONS_COLUMNS, fresh) lists them; the caller holds the SYS database's lock.
std::vector<CrossSchemaKey> readCrossSchemaKeys(sqlite3 *sys);

// The CREATE TEMP TRIGGER statements that hold the key in a session where the child's schema is
// attached as childAlias and the referenced one as refAlias; number tells the key's triggers apart.
std::vector<std::string> crossKeyTriggers(const CrossSchemaKey &key, size_t number,
                                          const std::string &childAlias, const std::string &refAlias);
// The prefix of those triggers' names, for a GLOB.
inline const char *crossKeyTriggerPrefix()
{
    return "KORVANE$XK";
}

// korvane_cross_key(text): the check that keeps the key's text, always true; korvane_key_action(sql,
// values...): runs a cascade's DELETE or UPDATE with the parent row's key values bound.
void installCrossKeyFunctions(sqlite3 *db);

// 0 when the owner of a key may refer to the table: it holds REFERENCES on it (or on the columns),
// granted to it or to PUBLIC (a role's does not count). Else 942 when it cannot see the table at all,
// 1031 when it can. The caller holds the SYS database's lock.
int referencesRefusal(sqlite3 *sys, const std::string &owner, const std::string &refOwner,
                      const std::string &refTable, const std::vector<std::string> &refColumns);

// The table a TRUNCATE TABLE statement names; false for another statement.
bool truncatedTable(const std::string &sql, const std::string &currentSchema, std::string *owner,
                    std::string *table);

// A REVOKE of REFERENCES (or ALL) on an object: its owner and name, the grantees, and whether it ends
// with CASCADE CONSTRAINTS; withoutCascade is the statement without those words. False for another
// statement.
struct ReferencesRevoke
{
    std::string owner, object;
    std::vector<std::string> grantees;
    bool cascadeConstraints = false;
    std::string withoutCascade;
};
bool referencesRevoke(const std::string &sql, const std::string &currentSchema, ReferencesRevoke *out);

} // namespace standin
