#pragma once

// Accounts, roles and storage of the stand-in server, kept in the SYS database and served with the
// real column names by DBA_USERS (ACCOUNT_STATUS from the account's flags), DBA_ROLES,
// DBA_ROLE_PRIVS, DBA_PROFILES, DBA_/USER_TABLESPACES, V_$TABLESPACE, V_$ENCRYPTED_TABLESPACES (from
// 11.1), DBA_TABLESPACE_GROUPS (from 10.0), DBA_DATA_FILES, DBA_FREE_SPACE, DBA_TEMP_FILES (from 9.0),
// V_$TEMP_SPACE_HEADER, V_$TEMP_EXTENT_POOL, DBA_/USER_TS_QUOTAS and ALL_DIRECTORIES, each column from
// its release. The statements, with real effects:
//   CREATE / ALTER USER name [IDENTIFIED BY pw | EXTERNALLY | GLOBALLY AS 'dn'] [PROFILE p]
//     [DEFAULT TABLESPACE t] [TEMPORARY TABLESPACE t] [QUOTA n [K|M|G] | UNLIMITED ON t]...
//     [PASSWORD EXPIRE] [ACCOUNT LOCK | UNLOCK]; ALTER USER name DEFAULT ROLE NONE | ALL | r, ...;
//     DROP USER name [CASCADE];
//   CREATE / ALTER ROLE name [NOT IDENTIFIED | IDENTIFIED BY pw | EXTERNALLY | GLOBALLY]; DROP ROLE;
//   GRANT role or system privilege, ... TO grantee, ... [WITH ADMIN OPTION]; REVOKE ... FROM ...;
//   ALTER TABLESPACE name READ ONLY | READ WRITE | ONLINE | OFFLINE [NORMAL | TEMPORARY | IMMEDIATE] |
//     COALESCE | SHRINK SPACE (11.1, temporary ones) | RENAME TO new (10.0);
//   DROP TABLESPACE name [INCLUDING CONTENTS [AND DATAFILES]]; DROP DIRECTORY name.
// A locked account is refused at logon (ORA-28000), and so is one without CREATE SESSION, directly or
// through a role (ORA-01045).

#include <sqlite3.h>

#include <functional>
#include <string>

namespace standin {

struct CatalogStatementResult;

struct AccountHooks
{
    // The stored password digest of an account.
    std::function<std::string(const std::string &user, const std::string &password)> digest;
    // The database file of a schema.
    std::function<std::string(const std::string &schema)> schemaFile;
};

// Creates USERS, the accounts, when the database has none.
std::string usersTableStatement();
// Creates the stores (seeded with the tablespaces, data files, profile and roles of a new database)
// and the views of the release.
bool createAccountCatalog(sqlite3 *sys, int version, std::string *err);
// The roles an account of the --user flags starts with: CONNECT, and DBA for "dba".
bool grantStartingRoles(sqlite3 *sys, const std::string &user, const std::string &flags, std::string *err);
// False when the statement is none of the above; otherwise the result holds 0 or the error.
bool runAccountStatement(sqlite3 *sys, const std::string &user, const std::string &sql,
                         const std::string &now, int version, const AccountHooks &hooks,
                         CatalogStatementResult *result);
// Logon checks, in the server's order: a locked account (ORA-28000) before its password's expiry, and
// CREATE SESSION, directly or through a granted role (ORA-01045), after it.
bool accountLocked(sqlite3 *sys, const std::string &user);
bool mayCreateSession(sqlite3 *sys, const std::string &user);
// The grantees of a grant: users, roles and PUBLIC.
bool isGrantee(sqlite3 *sys, const std::string &name);
// Whether the statement reads a view above that needs the dictionary rights (the V$ ones as well).
bool namesDbaAccountView(const std::string &sql);

} // namespace standin
