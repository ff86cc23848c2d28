#include "standins/server/Dictionary.h"

#include <vector>

namespace standin {

namespace {

// Views are read by the session's user (korvane_user()); the tables behind them are the server's.
const char *const kCatalog =
    "CREATE TABLE IF NOT EXISTS USER_PRIVILEGES (USERNAME VARCHAR2(128) NOT NULL, PRIVILEGE VARCHAR2(40) NOT NULL,"
    " ADMIN_OPTION VARCHAR2(3) NOT NULL DEFAULT 'NO', PRIMARY KEY (USERNAME, PRIVILEGE));"
    "CREATE VIEW IF NOT EXISTS SESSION_PRIVS AS"
    " SELECT PRIVILEGE FROM USER_PRIVILEGES WHERE USERNAME = korvane_user() ORDER BY PRIVILEGE;"
    "CREATE TABLE IF NOT EXISTS SYSTEM_PRIVILEGE_MAP (PRIVILEGE NUMBER NOT NULL, NAME VARCHAR2(40) NOT NULL,"
    " PROPERTY NUMBER NOT NULL);";

struct MapEntry
{
    int number;
    const char *name;
};
// The map of a release 19 server, in no particular order: the system privileges the program's list
// knows and four of later releases than it knows (ADMINISTER KEY MANAGEMENT, ...).
const MapEntry kSystemPrivileges[] = {
    {-247, "ADVISOR"},
    {-263, "ADMINISTER SQL TUNING SET"},
    {-272, "ADMINISTER ANY SQL TUNING SET"},
    {-273, "CREATE ANY SQL PROFILE"},
    {-271, "ALTER ANY SQL PROFILE"},
    {-270, "DROP ANY SQL PROFILE"},
    {-300, "ADMINISTER SQL MANAGEMENT OBJECT"},
    {-60, "CREATE CLUSTER"},
    {-61, "CREATE ANY CLUSTER"},
    {-62, "ALTER ANY CLUSTER"},
    {-63, "DROP ANY CLUSTER"},
    {-225, "CREATE ANY CONTEXT"},
    {-226, "DROP ANY CONTEXT"},
    {-135, "ALTER DATABASE"},
    {-3, "ALTER SYSTEM"},
    {-4, "AUDIT SYSTEM"},
    {-115, "CREATE DATABASE LINK"},
    {-120, "CREATE PUBLIC DATABASE LINK"},
    {-301, "ALTER DATABASE LINK"},
    {-302, "ALTER PUBLIC DATABASE LINK"},
    {-121, "DROP PUBLIC DATABASE LINK"},
    {-238, "DEBUG CONNECT SESSION"},
    {-241, "DEBUG ANY PROCEDURE"},
    {-303, "ANALYZE ANY DICTIONARY"},
    {-220, "CREATE DIMENSION"},
    {-221, "CREATE ANY DIMENSION"},
    {-222, "ALTER ANY DIMENSION"},
    {-223, "DROP ANY DIMENSION"},
    {-177, "CREATE ANY DIRECTORY"},
    {-178, "DROP ANY DIRECTORY"},
    {-304, "CREATE ANY EDITION"},
    {-305, "DROP ANY EDITION"},
    {-306, "FLASHBACK ARCHIVE ADMINISTER"},
    {-205, "CREATE INDEXTYPE"},
    {-206, "CREATE ANY INDEXTYPE"},
    {-207, "ALTER ANY INDEXTYPE"},
    {-208, "DROP ANY INDEXTYPE"},
    {-209, "EXECUTE ANY INDEXTYPE"},
    {-71, "CREATE ANY INDEX"},
    {-72, "ALTER ANY INDEX"},
    {-73, "DROP ANY INDEX"},
    {-264, "CREATE JOB"},
    {-265, "CREATE ANY JOB"},
    {-276, "CREATE EXTERNAL JOB"},
    {-266, "EXECUTE ANY PROGRAM"},
    {-267, "EXECUTE ANY CLASS"},
    {-268, "MANAGE SCHEDULER"},
    {-188, "CREATE LIBRARY"},
    {-189, "CREATE ANY LIBRARY"},
    {-190, "ALTER ANY LIBRARY"},
    {-191, "DROP ANY LIBRARY"},
    {-192, "EXECUTE ANY LIBRARY"},
    {-172, "CREATE MATERIALIZED VIEW"},
    {-173, "CREATE ANY MATERIALIZED VIEW"},
    {-174, "ALTER ANY MATERIALIZED VIEW"},
    {-175, "DROP ANY MATERIALIZED VIEW"},
    {-215, "QUERY REWRITE"},
    {-216, "GLOBAL QUERY REWRITE"},
    {-234, "ON COMMIT REFRESH"},
    {-243, "FLASHBACK ANY TABLE"},
    {-307, "CREATE MINING MODEL"},
    {-308, "CREATE ANY MINING MODEL"},
    {-309, "ALTER ANY MINING MODEL"},
    {-310, "DROP ANY MINING MODEL"},
    {-311, "SELECT ANY MINING MODEL"},
    {-312, "COMMENT ANY MINING MODEL"},
    {-313, "CREATE CUBE"},
    {-314, "CREATE ANY CUBE"},
    {-315, "ALTER ANY CUBE"},
    {-316, "DROP ANY CUBE"},
    {-317, "SELECT ANY CUBE"},
    {-318, "UPDATE ANY CUBE"},
    {-319, "CREATE MEASURE FOLDER"},
    {-320, "CREATE ANY MEASURE FOLDER"},
    {-321, "DELETE ANY MEASURE FOLDER"},
    {-322, "DROP ANY MEASURE FOLDER"},
    {-323, "INSERT ANY MEASURE FOLDER"},
    {-324, "CREATE CUBE DIMENSION"},
    {-325, "CREATE ANY CUBE DIMENSION"},
    {-326, "ALTER ANY CUBE DIMENSION"},
    {-327, "DELETE ANY CUBE DIMENSION"},
    {-328, "DROP ANY CUBE DIMENSION"},
    {-329, "INSERT ANY CUBE DIMENSION"},
    {-330, "SELECT ANY CUBE DIMENSION"},
    {-331, "UPDATE ANY CUBE DIMENSION"},
    {-332, "CREATE CUBE BUILD PROCESS"},
    {-333, "CREATE ANY CUBE BUILD PROCESS"},
    {-334, "DROP ANY CUBE BUILD PROCESS"},
    {-335, "UPDATE ANY CUBE BUILD PROCESS"},
    {-200, "CREATE OPERATOR"},
    {-201, "CREATE ANY OPERATOR"},
    {-202, "ALTER ANY OPERATOR"},
    {-203, "DROP ANY OPERATOR"},
    {-204, "EXECUTE ANY OPERATOR"},
    {-227, "CREATE ANY OUTLINE"},
    {-228, "ALTER ANY OUTLINE"},
    {-229, "DROP ANY OUTLINE"},
    {-140, "CREATE PROCEDURE"},
    {-141, "CREATE ANY PROCEDURE"},
    {-142, "ALTER ANY PROCEDURE"},
    {-143, "DROP ANY PROCEDURE"},
    {-144, "EXECUTE ANY PROCEDURE"},
    {-160, "CREATE PROFILE"},
    {-161, "ALTER PROFILE"},
    {-162, "DROP PROFILE"},
    {-125, "CREATE ROLE"},
    {-128, "ALTER ANY ROLE"},
    {-126, "DROP ANY ROLE"},
    {-127, "GRANT ANY ROLE"},
    {-30, "CREATE ROLLBACK SEGMENT"},
    {-31, "ALTER ROLLBACK SEGMENT"},
    {-32, "DROP ROLLBACK SEGMENT"},
    {-105, "CREATE SEQUENCE"},
    {-106, "CREATE ANY SEQUENCE"},
    {-107, "ALTER ANY SEQUENCE"},
    {-108, "DROP ANY SEQUENCE"},
    {-109, "SELECT ANY SEQUENCE"},
    {-5, "CREATE SESSION"},
    {-163, "ALTER RESOURCE COST"},
    {-6, "ALTER SESSION"},
    {-7, "RESTRICTED SESSION"},
    {-80, "CREATE SYNONYM"},
    {-81, "CREATE ANY SYNONYM"},
    {-85, "CREATE PUBLIC SYNONYM"},
    {-82, "DROP ANY SYNONYM"},
    {-86, "DROP PUBLIC SYNONYM"},
    {-40, "CREATE TABLE"},
    {-41, "CREATE ANY TABLE"},
    {-42, "ALTER ANY TABLE"},
    {-43, "BACKUP ANY TABLE"},
    {-50, "DELETE ANY TABLE"},
    {-44, "DROP ANY TABLE"},
    {-48, "INSERT ANY TABLE"},
    {-45, "LOCK ANY TABLE"},
    {-47, "SELECT ANY TABLE"},
    {-49, "UPDATE ANY TABLE"},
    {-10, "CREATE TABLESPACE"},
    {-11, "ALTER TABLESPACE"},
    {-13, "DROP TABLESPACE"},
    {-12, "MANAGE TABLESPACE"},
    {-15, "UNLIMITED TABLESPACE"},
    {-151, "CREATE TRIGGER"},
    {-152, "CREATE ANY TRIGGER"},
    {-153, "ALTER ANY TRIGGER"},
    {-154, "DROP ANY TRIGGER"},
    {-231, "ADMINISTER DATABASE TRIGGER"},
    {-180, "CREATE TYPE"},
    {-181, "CREATE ANY TYPE"},
    {-182, "ALTER ANY TYPE"},
    {-183, "DROP ANY TYPE"},
    {-184, "EXECUTE ANY TYPE"},
    {-186, "UNDER ANY TYPE"},
    {-20, "CREATE USER"},
    {-22, "ALTER USER"},
    {-23, "DROP USER"},
    {-90, "CREATE VIEW"},
    {-91, "CREATE ANY VIEW"},
    {-92, "DROP ANY VIEW"},
    {-217, "UNDER ANY VIEW"},
    {-233, "MERGE ANY VIEW"},
    {-165, "ANALYZE ANY"},
    {-130, "AUDIT ANY"},
    {-21, "BECOME USER"},
    {-277, "CHANGE NOTIFICATION"},
    {-46, "COMMENT ANY TABLE"},
    {-235, "EXEMPT ACCESS POLICY"},
    {-139, "FORCE ANY TRANSACTION"},
    {-138, "FORCE TRANSACTION"},
    {-244, "GRANT ANY OBJECT PRIVILEGE"},
    {-167, "GRANT ANY PRIVILEGE"},
    {-236, "RESUMABLE"},
    {-237, "SELECT ANY DICTIONARY"},
    {-269, "SELECT ANY TRANSACTION"},
    {-83, "SYSDBA"},
    {-84, "SYSOPER"},
    {-285, "ADMINISTER KEY MANAGEMENT"},
    {-336, "READ ANY TABLE"},
    {-337, "INHERIT ANY PRIVILEGES"},
    {-338, "SET CONTAINER"},
};

} // namespace

bool runSql(sqlite3 *db, const std::string &sql, std::string *err)
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && err)
        *err = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

namespace {

bool insert(sqlite3 *db, const char *sql, const std::vector<std::string> &texts, int number, std::string *err)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        if (err)
            *err = sqlite3_errmsg(db);
        return false;
    }
    int index = 1;
    if (number != 0)
        sqlite3_bind_int(st, index++, number);
    for (const std::string &text : texts)
        sqlite3_bind_text(st, index++, text.c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok && err)
        *err = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}

bool hasFlag(const std::string &flags, const std::string &flag)
{
    size_t start = 0;
    while (start <= flags.size()) {
        size_t end = flags.find(',', start);
        if (end == std::string::npos)
            end = flags.size();
        if (flags.compare(start, end - start, flag) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool createDictionaryCatalog(sqlite3 *sys, std::string *err)
{
    if (!runSql(sys, kCatalog, err) || !runSql(sys, "DELETE FROM SYSTEM_PRIVILEGE_MAP", err))
        return false;
    for (const MapEntry &entry : kSystemPrivileges) {
        if (!insert(sys, "INSERT INTO SYSTEM_PRIVILEGE_MAP VALUES (?, ?, 0)", {entry.name}, entry.number,
                    err))
            return false;
    }
    return true;
}

bool grantUserPrivileges(sqlite3 *sys, const std::string &user, const std::string &flags, std::string *err)
{
    std::vector<std::string> privileges = {"CREATE SESSION", "CREATE TABLE"};
    if (hasFlag(flags, "dba") || hasFlag(flags, "anytable"))
        privileges.push_back("SELECT ANY TABLE");
    if (hasFlag(flags, "dba"))
        privileges.insert(privileges.end(), {"SELECT ANY DICTIONARY",
                                             "INSERT ANY TABLE",
                                             "UPDATE ANY TABLE",
                                             "DELETE ANY TABLE",
                                             "CREATE PUBLIC SYNONYM",
                                             "DROP PUBLIC SYNONYM",
                                             "CREATE PUBLIC DATABASE LINK",
                                             "DROP PUBLIC DATABASE LINK",
                                             "CREATE USER",
                                             "ALTER USER",
                                             "DROP USER",
                                             "CREATE ROLE",
                                             "ALTER ANY ROLE",
                                             "DROP ANY ROLE",
                                             "GRANT ANY ROLE",
                                             "GRANT ANY PRIVILEGE",
                                             "GRANT ANY OBJECT PRIVILEGE",
                                             "MANAGE TABLESPACE",
                                             "CREATE TABLESPACE",
                                             "ALTER TABLESPACE",
                                             "ALTER DATABASE",
                                             "ALTER SYSTEM",
                                             "DROP TABLESPACE",
                                             "CREATE ANY DIRECTORY",
                                             "DROP ANY DIRECTORY",
                                             "CREATE ANY PROCEDURE",
                                             "CREATE ANY SEQUENCE",
                                             "ALTER ANY SEQUENCE",
                                             "DROP ANY SEQUENCE",
                                             "SELECT ANY SEQUENCE"});
    if (!insert(sys, "DELETE FROM USER_PRIVILEGES WHERE USERNAME = ?", {user}, 0, err))
        return false;
    for (const std::string &privilege : privileges) {
        if (!insert(sys, "INSERT INTO USER_PRIVILEGES (USERNAME, PRIVILEGE) VALUES (?, ?)", {user, privilege},
                    0, err))
            return false;
    }
    return true;
}

bool hasDictionaryRights(sqlite3 *sys, const std::string &user, int version)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, "SELECT 1 FROM USER_PRIVILEGES WHERE USERNAME = ? AND PRIVILEGE IN (?, ?)",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, "SELECT ANY DICTIONARY", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, version < 90000 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY", -1,
                      SQLITE_STATIC);
    const bool granted = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return granted;
}

} // namespace standin
