/*
 * Answers, from grants read once into memory, whether a user may read or change another schema's
 * table, run its unit or see a unit's source. load fills m_system with system privileges and
 * m_objects with object privileges, and the three questions are then answered from these two sets
 * without touching the database. load therefore has to run first, and again after a grant changes.
 * A user who is refused gets an Oracle error number that depends on whether the object may be
 * known to exist.
 */
#include "standins/server/ObjectAccess.h"

#include "standins/server/CatalogStatements.h"

#include <strings.h>

namespace standin {

namespace {

// The user, PUBLIC, and every role granted to either, through roles as well.
#define HOLDERS                                                                                              \
    "WITH RECURSIVE HOLDERS(NAME) AS (SELECT ?1 UNION SELECT 'PUBLIC' UNION SELECT G.GRANTED_ROLE FROM"      \
    " STORED_ROLE_GRANTS G JOIN HOLDERS H ON G.GRANTEE = H.NAME) "

// A null alternative means that no second privilege allows the action, so both alternatives are
// tested before they are looked up.
struct ActionPrivileges
{
    const char *object, *alternative, *system, *systemAlternative;
};
// By Action: the object privileges that allow it, and the system privileges that allow it anywhere.
const ActionPrivileges kActions[] = {
    {"SELECT", "READ", "SELECT ANY TABLE", "READ ANY TABLE"},
    {"INSERT", nullptr, "INSERT ANY TABLE", nullptr},
    {"UPDATE", nullptr, "UPDATE ANY TABLE", nullptr},
    {"DELETE", nullptr, "DELETE ANY TABLE", nullptr},
};

} // namespace

bool ObjectAccess::load(sqlite3 *sys, const std::string &user, bool throughRoles)
{
    // Both sets are emptied first, so a reload drops revoked privileges. When load answers false
    // they may be empty or half filled and should not be used.
    m_system.clear();
    m_objects.clear();
    bool ok = false;
    // The UNION in the recursive form drops names already found, so roles granted to each other in
    // a circle still end the recursion.
    const std::string holders =
        throughRoles ? HOLDERS : "WITH HOLDERS(NAME) AS (SELECT ?1 UNION SELECT 'PUBLIC') ";
    for (std::string &privilege :
         query(sys, (holders + "SELECT PRIVILEGE FROM USER_PRIVILEGES WHERE USERNAME IN HOLDERS").c_str(),
               {user}, &ok))
        m_system.insert(std::move(privilege));
    if (!ok)
        return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys,
                           (holders +
                            "SELECT OWNER, TABLE_NAME, PRIVILEGE, COLUMN_NAME FROM STORED_OBJECT_GRANTS"
                            " WHERE GRANTEE IN HOLDERS")
                               .c_str(),
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    const auto text = [st](int i) {
        return std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
    };
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const std::string column = text(3);
        // A grant on a whole table is kept as "UPDATE", one on a single column as "UPDATE(SAL)".
        m_objects[{text(0), text(1)}].insert(column.empty() ? text(2) : text(2) + "(" + column + ")");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

int ObjectAccess::refusal(const std::string &owner, const std::string &object, Action action,
                          const std::string &column) const
{
    // The action is the index into kActions, so the enum and that table have to keep the same
    // order.
    const ActionPrivileges &needed = kActions[action];
    if (m_system.count(needed.system) ||
        (needed.systemAlternative && m_system.count(needed.systemAlternative)))
        return 0;
    // A read of no column (COUNT(*)) names the table as the statement wrote it; the engine's names
    // are the same in any case.
    auto held = m_objects.find({owner, object});
    // Runs only when the exact name was not found, and stays within the owner's entries, which the
    // map keeps side by side.
    for (auto it = m_objects.lower_bound({owner, ""});
         held == m_objects.end() && it != m_objects.end() && it->first.first == owner; ++it)
        if (strcasecmp(it->first.second.c_str(), object.c_str()) == 0)
            held = it;
    if (held != m_objects.end()) {
        const std::set<std::string> &privileges = held->second;
        if (privileges.count(needed.object) || (needed.alternative && privileges.count(needed.alternative)))
            return 0;
        // A column grant covers the column it names; for INSERT, the columns a row leaves out take
        // their defaults, which the engine does not tell apart here.
        const std::string prefix = std::string(needed.object) + "(";
        // The set is sorted, so the column grants of one privilege follow each other from
        // "UPDATE(" on.
        for (auto it = privileges.lower_bound(prefix); it != privileges.end() && it->starts_with(prefix);
             ++it)
            if (action == Insert || *it == prefix + column + ")")
                return 0;
    }
    // Whoever holds one of the ANY privileges may know that the object exists, so the answer is
    // 1031 and not 942.
    for (const ActionPrivileges &any : kActions)
        if (m_system.count(any.system) || (any.systemAlternative && m_system.count(any.systemAlternative)))
            return 1031;
    return held == m_objects.end() ? 942 : 1031;
}

bool ObjectAccess::executes(const std::string &owner, const std::string &name) const
{
    if (m_system.count("EXECUTE ANY PROCEDURE"))
        return true;
    const auto held = m_objects.find({owner, name});
    return held != m_objects.end() && held->second.count("EXECUTE");
}

bool ObjectAccess::seesUnit(const std::string &owner, const std::string &name, const std::string &type) const
{
    const bool isType = type.starts_with("TYPE"), body = type.ends_with(" BODY");
    const std::vector<const char *> any =
        isType ? (body ? std::vector<const char *>{"CREATE ANY TYPE"}
                       : std::vector<const char *>{"CREATE ANY TYPE", "EXECUTE ANY TYPE"})
               : (body ? std::vector<const char *>{"CREATE ANY PROCEDURE", "DEBUG ANY PROCEDURE"}
                       : std::vector<const char *>{"CREATE ANY PROCEDURE", "EXECUTE ANY PROCEDURE",
                                                   "DEBUG ANY PROCEDURE"});
    for (const char *privilege : any)
        if (m_system.count(privilege))
            return true;
    const auto held = m_objects.find({owner, name});
    // EXECUTE shows a declaration but not a body, while DEBUG shows both.
    return held != m_objects.end() &&
           (held->second.count("DEBUG") || (!body && held->second.count("EXECUTE")));
}

} // namespace standin
