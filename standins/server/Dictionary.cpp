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

// A fixed part of the server's map, in no particular order; ADMINISTER KEY MANAGEMENT is a
// privilege of a later release than the program's list knows.
struct MapEntry
{
    int number;
    const char *name;
};
const MapEntry kSystemPrivileges[] = {
    {-5, "CREATE SESSION"},
    {-40, "CREATE TABLE"},
    {-47, "SELECT ANY TABLE"},
    {-237, "SELECT ANY DICTIONARY"},
    {-80, "CREATE PROCEDURE"},
    {-45, "ALTER ANY TABLE"},
    {-285, "ADMINISTER KEY MANAGEMENT"},
    {-41, "CREATE ANY TABLE"},
    {-106, "CREATE SEQUENCE"},
    {-140, "CREATE TRIGGER"},
    {-71, "CREATE VIEW"},
    {-3, "ALTER SYSTEM"},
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
                                             "CREATE ANY PROCEDURE"});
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
