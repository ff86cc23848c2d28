/*
 * Runs GRANT and REVOKE on objects against one table, STORED_OBJECT_GRANTS, and shows its rows
 * through the dictionary's privilege views. A statement is parsed token by token into privileges,
 * a target and grantees, then checked against the object list, the columns, the grantees and the
 * session user's right to grant, and written in one savepoint only after those checks pass. A
 * REVOKE also follows the grants its grantee passed on. The object list, ALL_OBJECTS, decides both
 * what can be granted on and which rows a purge keeps, so it has to be current when either runs.
 */
#include "standins/server/ObjectGrants.h"

#include "standins/server/AccountCatalog.h"
#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"

#include <set>

namespace standin {

namespace {

// A macro rather than a constant, because it is pasted between string literals in kStore. The
// outer parentheses keep its ORs together behind the AND in front of it. Roles count one level
// deep: a role granted to another role is not followed. The connection needs the SQL function
// korvane_user() to read a view built with this.
#define VISIBLE_GRANT                                                                                        \
    "(korvane_user() IN (GRANTOR, GRANTEE, OWNER) OR GRANTEE = 'PUBLIC' OR GRANTEE IN"                       \
    " (SELECT GRANTED_ROLE FROM STORED_ROLE_GRANTS WHERE GRANTEE = korvane_user()))"

// An empty COLUMN_NAME marks a grant on the whole object; it is '' and not NULL so that it takes
// part in the primary key and repeated grants collide. That value also splits the rows between the
// TAB and COL views. GRANTOR is in the key, so the same privilege from two grantors is two rows,
// and revoking one leaves the other. The table is kept across calls, while the views are dropped
// and rebuilt to follow the text here.
const char *const kStore =
    "CREATE TABLE IF NOT EXISTS STORED_OBJECT_GRANTS (GRANTEE VARCHAR2(128) NOT NULL, OWNER VARCHAR2(128) NOT NULL,"
    " TABLE_NAME VARCHAR2(128) NOT NULL, OBJECT_TYPE VARCHAR2(23) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL,"
    " GRANTOR VARCHAR2(128) NOT NULL, PRIVILEGE VARCHAR2(40) NOT NULL, GRANTABLE VARCHAR2(3) NOT NULL,"
    " PRIMARY KEY (GRANTEE, OWNER, TABLE_NAME, OBJECT_TYPE, COLUMN_NAME, GRANTOR, PRIVILEGE));"
    "DROP VIEW IF EXISTS DBA_TAB_PRIVS;"
    "CREATE VIEW DBA_TAB_PRIVS AS SELECT GRANTEE, OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE,"
    " 'NO' AS HIERARCHY FROM STORED_OBJECT_GRANTS WHERE COLUMN_NAME = '';"
    "DROP VIEW IF EXISTS DBA_COL_PRIVS;"
    "CREATE VIEW DBA_COL_PRIVS AS SELECT GRANTEE, OWNER, TABLE_NAME, COLUMN_NAME, GRANTOR, PRIVILEGE, GRANTABLE"
    " FROM STORED_OBJECT_GRANTS WHERE COLUMN_NAME <> '';"
    "DROP VIEW IF EXISTS DBA_SYS_PRIVS;"
    "CREATE VIEW DBA_SYS_PRIVS AS SELECT USERNAME AS GRANTEE, PRIVILEGE, ADMIN_OPTION FROM USER_PRIVILEGES;"
    // What any session may read: its own grants and PUBLIC's; for objects also the grants it made, those
    // on its objects and those to its roles.
    "DROP VIEW IF EXISTS USER_SYS_PRIVS;"
    "CREATE VIEW USER_SYS_PRIVS AS SELECT USERNAME, PRIVILEGE, ADMIN_OPTION FROM USER_PRIVILEGES"
    " WHERE USERNAME IN (korvane_user(), 'PUBLIC');"
    "DROP VIEW IF EXISTS ALL_TAB_PRIVS;"
    "CREATE VIEW ALL_TAB_PRIVS AS SELECT GRANTOR, GRANTEE, OWNER AS TABLE_SCHEMA, TABLE_NAME, PRIVILEGE, GRANTABLE,"
    " 'NO' AS HIERARCHY FROM STORED_OBJECT_GRANTS WHERE COLUMN_NAME = '' AND " VISIBLE_GRANT ";"
    "DROP VIEW IF EXISTS ALL_COL_PRIVS;"
    "CREATE VIEW ALL_COL_PRIVS AS SELECT GRANTOR, GRANTEE, OWNER AS TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, PRIVILEGE,"
    " GRANTABLE FROM STORED_OBJECT_GRANTS WHERE COLUMN_NAME <> '' AND " VISIBLE_GRANT ";";

// The privileges each kind of object takes; columns take INSERT, UPDATE and REFERENCES.
struct KindPrivileges
{
    const char *kind;
    std::set<std::string> privileges;
};
const KindPrivileges kKinds[] = {
    {"TABLE",
     {"ALTER", "DEBUG", "DELETE", "FLASHBACK", "INDEX", "INSERT", "ON COMMIT REFRESH", "QUERY REWRITE",
      "READ", "REFERENCES", "SELECT", "UPDATE"}},
    {"MATERIALIZED VIEW",
     {"ALTER", "DEBUG", "DELETE", "FLASHBACK", "INDEX", "INSERT", "ON COMMIT REFRESH", "QUERY REWRITE",
      "READ", "REFERENCES", "SELECT", "UPDATE"}},
    // ON COMMIT REFRESH and QUERY REWRITE are the master table's, never a view's.
    {"VIEW",
     {"DEBUG", "DELETE", "FLASHBACK", "INSERT", "MERGE VIEW", "READ", "REFERENCES", "SELECT", "UNDER",
      "UPDATE"}},
    {"SEQUENCE", {"ALTER", "SELECT"}},
    {"PROCEDURE", {"DEBUG", "EXECUTE"}},
    {"FUNCTION", {"DEBUG", "EXECUTE"}},
    {"PACKAGE", {"DEBUG", "EXECUTE"}},
    {"TYPE", {"DEBUG", "EXECUTE", "UNDER"}},
    {"JAVA SOURCE", {"DEBUG", "EXECUTE"}},
    {"JAVA RESOURCE", {"DEBUG", "EXECUTE"}},
    {"JAVA CLASS", {"DEBUG", "EXECUTE"}},
    {"DIRECTORY", {"EXECUTE", "READ", "WRITE"}},
};
const std::set<std::string> kColumnPrivileges = {"INSERT", "REFERENCES", "UPDATE"};

// An unknown kind takes nothing. With a column list the kind's own set is not consulted: UPDATE
// (A) on a VIEW passes, SELECT (A) on a TABLE does not, though SELECT on the whole table does.
bool takes(const std::string &kind, const std::string &privilege, bool column)
{
    if (column)
        return (kind == "TABLE" || kind == "VIEW" || kind == "MATERIALIZED VIEW") &&
               kColumnPrivileges.count(privilege);
    for (const KindPrivileges &k : kKinds)
        if (kind == k.kind)
            return k.privileges.count(privilege) > 0;
    return false;
}

// One privilege of the statement, its words in upper case with single spaces, as kKinds spells
// them. Empty columns mean the whole object.
struct Privilege
{
    std::string name;
    std::vector<std::string> columns;
};

// An empty kind means that the object list has no fitting object; the caller turns that into
// ORA-00942.
struct Target
{
    std::string owner, name, kind;
};

// p [(col, ...)], ... up to ON; false on a malformed list.
bool takePrivileges(Cursor &c, std::vector<Privilege> *out)
{
    // There is always a last entry being filled, and a comma starts the next one. SELECT, UPDATE
    // (A, B) ON gives SELECT without columns and UPDATE with A and B. The loop ends at
    // atObjectOn() and not at any ON, since the privilege ON COMMIT REFRESH begins with that word.
    out->emplace_back();
    while (!c.atEnd() && !c.atObjectOn()) {
        if (c.at().text == ",") {
            if (out->back().name.empty())
                return false;
            out->emplace_back();
            ++c.k;
        } else if (c.at().text == "(") {
            ++c.k;
            do {
                // An empty list or a comma before the closing parenthesis fails here, because the
                // loop condition has already stepped past the comma and a name must follow.
                if (c.atEnd() || (c.at().kind != Token::Word && c.at().kind != Token::Quoted))
                    return false;
                out->back().columns.push_back(identifierName(c.at()));
                ++c.k;
            } while (!c.atEnd() && c.at().text == "," && (++c.k, true));
            if (c.atEnd() || c.at().text != ")")
                return false;
            ++c.k;
        } else if (c.at().kind == Token::Word) {
            std::string &name = out->back().name;
            // Collects privileges of several words: on, commit, refresh becomes ON COMMIT REFRESH.
            name += (name.empty() ? "" : " ") + upperCase(c.at().text);
            ++c.k;
        } else {
            return false;
        }
    }
    // An empty last name means an empty list or a trailing comma. ON is consumed here, so the
    // cursor stands at the object for takeTarget.
    return !out->back().name.empty() && c.take("ON");
}

// The object after ON, as the object list knows it; kind stays empty when there is none.
bool takeTarget(sqlite3 *sys, const std::string &schema, Cursor &c, Target *target)
{
    std::string kind;
    if (c.take("DIRECTORY")) {
        kind = "DIRECTORY";
        // Directories belong to SYS, so an unqualified name gets that owner and a name qualified
        // with another owner is refused.
        target->owner = "SYS";
        if (!c.name(&target->owner, &target->name) || target->owner != "SYS")
            return false;
    } else {
        if (c.take("JAVA")) {
            if (c.take("SOURCE"))
                kind = "JAVA SOURCE";
            else if (c.take("RESOURCE"))
                kind = "JAVA RESOURCE";
            else
                return false;
        }
        target->owner = schema;
        if (!c.name(&target->owner, &target->name))
            return false;
    }
    // Types that can share a name with a grantable object but take no grants themselves are left
    // out, so a package with its body yields just PACKAGE. The kind is read from the dictionary
    // because the statement names it only for directories and Java sources or resources.
    const std::vector<std::string> kinds =
        query(sys,
              "SELECT OBJECT_TYPE FROM ALL_OBJECTS WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE NOT IN"
              " ('INDEX', 'TRIGGER', 'PACKAGE BODY', 'TYPE BODY', 'LOB') ORDER BY OBJECT_TYPE DESC",
              {target->owner, target->name});
    for (const std::string &found : kinds) {
        // A materialized view's grants are its own, not its container table's.
        if (kind.empty() ? (found != "TABLE" || kinds.size() == 1) : found == kind) {
            target->kind = found;
            break;
        }
    }
    // Reached when the name is listed more than once and each row is a TABLE, which the loop above
    // skips.
    if (target->kind.empty() && kind.empty() && !kinds.empty())
        target->kind = kinds.front();
    return true;
}

// Whether grantee holds the privilege on the object (the whole object) with the grant option.
bool holdsGrantable(sqlite3 *sys, const std::string &grantee, const Target &t, const std::string &privilege)
{
    return exists(
        sys,
        "SELECT 1 FROM STORED_OBJECT_GRANTS WHERE OWNER = ? AND TABLE_NAME = ? AND OBJECT_TYPE = ? AND"
        " PRIVILEGE = ? AND COLUMN_NAME = '' AND GRANTABLE = 'YES' AND (GRANTEE = ? OR GRANTEE = 'PUBLIC')",
        {t.owner, t.name, t.kind, privilege, grantee});
}

// For statements whose rows don't matter, just whether they succeeded.
bool run(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts)
{
    bool ok = false;
    query(sys, sql, texts, &ok);
    return ok;
}

// Takes away what grantee granted onwards of the privilege once it no longer holds the option.
bool cascade(sqlite3 *sys, const std::string &grantee, const Target &t, const std::string &privilege,
             int depth)
{
    // Call this after the grantee's own row is deleted, as the test looks at what is left. If
    // another grantor's option remains, the onward grants stand. The owner's grants rest on no
    // option, so they stop the descent too.
    if (depth > 32 || grantee == t.owner || holdsGrantable(sys, grantee, t, privilege))
        return true;
    // Read before the DELETE below, which removes the very rows that name the next grantees. With
    // O granting to A and A to B, revoking from A finds B here, deletes A's grant to B and then
    // descends to B. Deleting before descending also ends a circle of grants, since its rows are
    // gone when it comes round.
    const std::vector<std::string> onwards =
        query(sys,
              "SELECT DISTINCT GRANTEE FROM STORED_OBJECT_GRANTS WHERE OWNER = ? AND TABLE_NAME = ? AND"
              " OBJECT_TYPE = ? AND PRIVILEGE = ? AND GRANTOR = ?",
              {t.owner, t.name, t.kind, privilege, grantee});
    if (!run(sys,
             "DELETE FROM STORED_OBJECT_GRANTS WHERE OWNER = ? AND TABLE_NAME = ? AND OBJECT_TYPE = ? AND"
             " PRIVILEGE = ? AND GRANTOR = ?",
             {t.owner, t.name, t.kind, privilege, grantee}))
        return false;
    for (const std::string &next : onwards)
        if (!cascade(sys, next, t, privilege, depth + 1))
            return false;
    return true;
}

// Applies the whole statement or nothing. Once a step fails, ok short-circuits the remaining ones,
// so the connection's error message is still that of the failing step.
bool apply(sqlite3 *sys, bool grant, const std::vector<Privilege> &privileges, const Target &t,
           const std::vector<std::string> &grantees, const std::string &grantor, bool option,
           CatalogStatementResult *result)
{
    std::string err;
    runSql(sys, "SAVEPOINT object_grant", &err);
    bool ok = true;
    for (const std::string &grantee : grantees) {
        for (const Privilege &p : privileges) {
            if (grant) {
                // One empty column name stands for the whole object, so both forms go through the
                // same INSERT. On a repeated grant the option can be gained but not lost: YES
                // stays YES when the privilege is granted again without the option.
                const std::vector<std::string> columns =
                    p.columns.empty() ? std::vector<std::string>{""} : p.columns;
                for (const std::string &column : columns)
                    ok = ok &&
                         run(sys,
                             "INSERT INTO STORED_OBJECT_GRANTS VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO"
                             " UPDATE SET GRANTABLE = CASE WHEN excluded.GRANTABLE = 'YES' THEN 'YES' ELSE"
                             " GRANTABLE END",
                             {grantee, t.owner, t.name, t.kind, column, grantor, p.name,
                              option ? "YES" : "NO"});
                continue;
            }
            // A table-level REVOKE takes the column grants of the privilege as well.
            ok = ok &&
                 run(sys,
                     "DELETE FROM STORED_OBJECT_GRANTS WHERE GRANTEE = ? AND OWNER = ? AND TABLE_NAME = ? AND"
                     " OBJECT_TYPE = ? AND GRANTOR = ? AND PRIVILEGE = ?",
                     {grantee, t.owner, t.name, t.kind, grantor, p.name}) &&
                 cascade(sys, grantee, t, p.name, 0);
        }
    }
    if (!ok) {
        // Copied before the rollback, which would replace the connection's message. ROLLBACK TO
        // undoes the work but leaves the savepoint open, hence the RELEASE after it.
        const std::string message = sqlite3_errmsg(sys);
        runSql(sys, "ROLLBACK TO object_grant; RELEASE object_grant", &err);
        return refuse(result, oraError(600, {message}));
    }
    runSql(sys, "RELEASE object_grant", &err);
    return true;
}

} // namespace

// USER_PRIVILEGES has to exist already. Adding the column fails when it is there, which is the
// normal case on later runs, so that result is ignored and only kStore's outcome is returned.
bool createObjectGrants(sqlite3 *sys, std::string *err)
{
    // A database made before system privileges kept their admin option.
    runSql(sys, "ALTER TABLE USER_PRIVILEGES ADD COLUMN ADMIN_OPTION VARCHAR2(3) NOT NULL DEFAULT 'NO'",
           nullptr);
    return runSql(sys, kStore, err);
}

// The object's ON tells these from grants of system privileges and roles: GRANT CREATE TABLE TO A
// has none and is left to others.
bool isObjectGrantStatement(const std::string &sql)
{
    Cursor c = cursorOf(sql);
    if (!c.take("GRANT") && !c.take("REVOKE"))
        return false;
    for (; !c.atEnd(); ++c.k)
        if (c.atObjectOn())
            return true;
    return false;
}

// False, with result untouched, when the statement is not an object grant. The order of the checks
// decides which error is reported when several apply: syntax first, then the object, privileges
// and columns, the grantees, and last the right to grant.
bool runObjectGrantStatement(sqlite3 *sys, const std::string &user, const std::string &sql,
                             CatalogStatementResult *result)
{
    if (!isObjectGrantStatement(sql))
        return false;
    Cursor c = cursorOf(sql);
    const bool grant = c.take("GRANT");
    if (!grant)
        c.take("REVOKE");
    std::vector<Privilege> privileges;
    if (!takePrivileges(c, &privileges))
        return refuse(result, oraError(990));
    Target target;
    if (!takeTarget(sys, user, c, &target))
        return refuse(result, oraError(903));
    if (!c.take(grant ? "TO" : "FROM"))
        return refuse(result, oraError(905));
    std::vector<std::string> grantees;
    do {
        // A qualified name fills owner, and a grantee cannot be qualified, so A.B is refused.
        std::string grantee, owner;
        if (!c.name(&owner, &grantee) || !owner.empty())
            return refuse(result, oraError(987));
        grantees.push_back(grantee);
    } while (!c.atEnd() && c.at().text == "," && (++c.k, true));
    // A REVOKE doesn't consume WITH, so the clause is left over and ends in ORA-00933 below.
    const bool option = grant && c.take("WITH") && c.take("GRANT") && c.take("OPTION");
    if (!c.atEnd())
        return refuse(result, oraError(933));
    if (target.kind.empty())
        return refuse(result, oraError(942));
    for (const Privilege &p : privileges) {
        // Columns can be granted singly but are revoked with the whole privilege, so a column list
        // in a REVOKE is refused.
        if (!grant && !p.columns.empty())
            return refuse(result, oraError(1750));
        if (!takes(target.kind, p.name, !p.columns.empty()))
            return refuse(result, oraError(990));
        for (const std::string &column : p.columns)
            if (!exists(
                    sys,
                    "SELECT 1 FROM ALL_TAB_COLUMNS WHERE OWNER = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?",
                    {target.owner, target.name, column}))
                return refuse(result, oraError(904, {column}));
    }
    for (const std::string &grantee : grantees) {
        if (!isGrantee(sys, grantee))
            return refuse(result, oraError(1917, {grantee}));
        if (grantee == user)
            return refuse(result, oraError(1749));
    }
    // Who grants: the owner, a holder of the grant option, or (with GRANT ANY OBJECT PRIVILEGE) the
    // owner in the user's stead.
    std::string grantor = user;
    // One privilege without the option is enough to clear mayPassOn for the whole statement. If U
    // may grant only by GRANT ANY OBJECT PRIVILEGE, a grant on O's table is stored with grantor O,
    // so it does not hang on any option of U. For a REVOKE that privilege selects O's grants even
    // if U holds the option; without it, U reaches just the rows U granted.
    if (user != target.owner) {
        bool mayPassOn = true;
        for (const Privilege &p : privileges)
            mayPassOn = mayPassOn && holdsGrantable(sys, user, target, p.name);
        if (!mayPassOn || !grant) {
            if (hasPrivilege(sys, user, "GRANT ANY OBJECT PRIVILEGE"))
                grantor = target.owner;
            else if (!mayPassOn && grant)
                return refuse(result, oraError(1031));
        }
    }
    // Each pair of grantee and privilege must have a row from this grantor before anything is
    // deleted. Column grants count, as the DELETE in apply takes them too.
    if (!grant) {
        for (const std::string &grantee : grantees)
            for (const Privilege &p : privileges)
                if (!exists(
                        sys,
                        "SELECT 1 FROM STORED_OBJECT_GRANTS WHERE GRANTEE = ? AND OWNER = ? AND TABLE_NAME = ?"
                        " AND OBJECT_TYPE = ? AND GRANTOR = ? AND PRIVILEGE = ?",
                        {grantee, target.owner, target.name, target.kind, grantor, p.name}))
                    return refuse(result, oraError(1927));
    }
    return apply(sys, grant, privileges, target, grantees, grantor, option, result);
}

// Run it after ALL_OBJECTS has been refreshed, since stale rows there would keep grants of dropped
// objects or delete those of new ones. The type is compared as well, so a view doesn't inherit the
// grants of a dropped table of the same name.
bool purgeObjectGrants(sqlite3 *sys, std::string *err)
{
    return runSql(
        sys,
        "DELETE FROM STORED_OBJECT_GRANTS WHERE NOT EXISTS (SELECT 1 FROM ALL_OBJECTS O WHERE"
        " O.OWNER = STORED_OBJECT_GRANTS.OWNER AND O.OBJECT_NAME = STORED_OBJECT_GRANTS.TABLE_NAME AND"
        " O.OBJECT_TYPE = STORED_OBJECT_GRANTS.OBJECT_TYPE)",
        err);
}

// A CREATE can bring back the owner, name and type that rows of a dropped object still carry, and
// from then on a purge can no longer tell them apart. The object created is not looked at: any
// CREATE gives true while a grant is stored.
bool mayRevivePurgedGrants(sqlite3 *sys, const std::string &sql)
{
    Cursor c = cursorOf(sql);
    return c.take("CREATE") && exists(sys, "SELECT 1 FROM STORED_OBJECT_GRANTS LIMIT 1", {});
}

// A plain search in the upper-cased text, so a view's name inside a literal or a longer identifier
// also gives true.
bool namesPrivilegeView(const std::string &sql)
{
    const std::string text = upperCase(sql);
    for (const char *view : {"DBA_TAB_PRIVS", "DBA_COL_PRIVS", "DBA_SYS_PRIVS", "ALL_TAB_PRIVS",
                             "ALL_COL_PRIVS", "USER_SYS_PRIVS"})
        if (text.find(view) != std::string::npos)
            return true;
    return false;
}

} // namespace standin
