#include "standins/server/AccountCatalog.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/TablespaceStatements.h"

#include <cstdio>
#include <optional>
#include <set>
#include <vector>

namespace standin {

namespace {

// Run at each setup, hence IF NOT EXISTS throughout; a column added to one of these definitions
// does not reach a database that already has the table. LIMIT and TS# are quoted because the first
// is an SQL keyword and the second holds a character that a bare name cannot have.
const char *const kStores =
    "CREATE TABLE IF NOT EXISTS STORED_ROLES (ROLE VARCHAR2(128) PRIMARY KEY, PASSWORD_REQUIRED VARCHAR2(8) NOT NULL,"
    " PASSWORD TEXT);"
    "CREATE TABLE IF NOT EXISTS STORED_ROLE_GRANTS (GRANTEE VARCHAR2(128) NOT NULL, GRANTED_ROLE VARCHAR2(128) NOT NULL,"
    " ADMIN_OPTION VARCHAR2(3) NOT NULL, DEFAULT_ROLE VARCHAR2(3) NOT NULL, PRIMARY KEY (GRANTEE, GRANTED_ROLE));"
    "CREATE TABLE IF NOT EXISTS STORED_TS_QUOTAS (USERNAME VARCHAR2(128) NOT NULL, TABLESPACE_NAME VARCHAR2(30) NOT NULL,"
    " MAX_BYTES INTEGER NOT NULL, PRIMARY KEY (USERNAME, TABLESPACE_NAME));"
    "CREATE TABLE IF NOT EXISTS STORED_PROFILES (PROFILE VARCHAR2(128) NOT NULL, RESOURCE_NAME VARCHAR2(32) NOT NULL,"
    " RESOURCE_TYPE VARCHAR2(8) NOT NULL, \"LIMIT\" VARCHAR2(40) NOT NULL, PRIMARY KEY (PROFILE, RESOURCE_NAME));"
    "CREATE TABLE IF NOT EXISTS STORED_TABLESPACES (TABLESPACE_NAME VARCHAR2(30) PRIMARY KEY, \"TS#\" INTEGER NOT NULL,"
    " CONTENTS VARCHAR2(9) NOT NULL, STATUS VARCHAR2(9) NOT NULL, BLOCK_SIZE INTEGER NOT NULL,"
    " INITIAL_EXTENT INTEGER, NEXT_EXTENT INTEGER, MIN_EXTENTS INTEGER, MAX_EXTENTS INTEGER, MAX_SIZE INTEGER,"
    " PCT_INCREASE INTEGER, MIN_EXTLEN INTEGER, LOGGING VARCHAR2(9), FORCE_LOGGING VARCHAR2(3),"
    " EXTENT_MANAGEMENT VARCHAR2(10), ALLOCATION_TYPE VARCHAR2(9), SEGMENT_SPACE_MANAGEMENT VARCHAR2(6),"
    " DEF_TAB_COMPRESSION VARCHAR2(8), RETENTION VARCHAR2(11), BIGFILE VARCHAR2(3), ENCRYPTED VARCHAR2(3),"
    " PREDICATE_EVALUATION VARCHAR2(7), COMPRESS_FOR VARCHAR2(18), PLUGGED_IN VARCHAR2(3), FLASHBACK_ON VARCHAR2(3),"
    " GROUP_NAME VARCHAR2(30), ENCRYPTIONALG VARCHAR2(7));"
    // Sizes are kept as reals, so that the space figures divide as the server divides.
    "CREATE TABLE IF NOT EXISTS STORED_DATA_FILES (FILE_ID INTEGER PRIMARY KEY, FILE_NAME VARCHAR2(513) NOT NULL,"
    " TABLESPACE_NAME VARCHAR2(30) NOT NULL, BYTES REAL NOT NULL, AUTOEXTENSIBLE VARCHAR2(3), MAXBYTES REAL,"
    " INCREMENT_BY INTEGER, TEMPORARY INTEGER NOT NULL, USED_BYTES REAL NOT NULL);";

// The account columns of USERS after its first ones, in their order. A new database has them from the
// start; one made by an earlier server gets those it lacks added. Adding a column makes the database
// read every view's definition again: on a new database the eight took a third of the server's start.
const char *const kAddedUserColumns[] = {
    "LOCKED INTEGER NOT NULL DEFAULT 0",
    "AUTHENTICATION TEXT NOT NULL DEFAULT 'PASSWORD'",
    "EXTERNAL_NAME TEXT",
    "DEFAULT_TABLESPACE TEXT NOT NULL DEFAULT 'USERS'",
    "TEMPORARY_TABLESPACE TEXT NOT NULL DEFAULT 'TEMP'",
    "PROFILE TEXT NOT NULL DEFAULT 'DEFAULT'",
    "LOCK_DATE TEXT",
    "EXPIRY_DATE TEXT",
};

bool addMissingUserColumns(sqlite3 *sys, std::string *err)
{
    // Names are compared with case, so the entries of kAddedUserColumns must be spelled as the
    // table spells them.
    std::set<std::string> present;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, "SELECT name FROM pragma_table_info('USERS')", -1, &st, nullptr) !=
        SQLITE_OK) {
        *err = sqlite3_errmsg(sys);
        return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        present.insert(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    // The reading statement is finished before the first ALTER TABLE, so no cursor is open on the
    // schema while it changes.
    sqlite3_finalize(st);
    // SQLite adds a NOT NULL column only with a default that is not null, which the existing rows
    // then take. An entry with NOT NULL therefore needs its DEFAULT.
    for (const char *column : kAddedUserColumns) {
        const std::string definition = column;
        // The column's name is the definition up to its first space: "LOCKED INTEGER NOT NULL
        // DEFAULT 0" is looked up as LOCKED. A definition must therefore begin with the name and
        // one plain space.
        if (!present.count(definition.substr(0, definition.find(' '))) &&
            !runSql(sys, "ALTER TABLE USERS ADD COLUMN " + definition, err))
            return false;
    }
    return true;
}

// A new database: its tablespaces, their files (name, tablespace, megabytes, megabytes in use), the
// default profile and the predefined roles.
const char *const kSeed =
    "INSERT INTO STORED_TABLESPACES VALUES"
    " ('SYSTEM', 0, 'PERMANENT', 'ONLINE', 8192, 65536, NULL, 1, 2147483645, 2147483645, NULL, 65536, 'LOGGING',"
    "  'NO', 'LOCAL', 'SYSTEM', 'MANUAL', 'DISABLED', 'NOT APPLY', 'NO', 'NO', 'HOST', NULL, 'NO', 'YES', NULL, NULL),"
    " ('SYSAUX', 1, 'PERMANENT', 'ONLINE', 8192, 65536, NULL, 1, 2147483645, 2147483645, NULL, 65536, 'LOGGING',"
    "  'NO', 'LOCAL', 'SYSTEM', 'AUTO', 'DISABLED', 'NOT APPLY', 'NO', 'NO', 'HOST', NULL, 'NO', 'YES', NULL, NULL),"
    " ('UNDOTBS1', 2, 'UNDO', 'ONLINE', 8192, 65536, NULL, 1, 2147483645, 2147483645, NULL, 65536, 'LOGGING',"
    "  'NO', 'LOCAL', 'SYSTEM', 'MANUAL', 'DISABLED', 'NOGUARANTEE', 'NO', 'NO', 'HOST', NULL, 'NO', 'YES', NULL, NULL),"
    " ('TEMP', 3, 'TEMPORARY', 'ONLINE', 8192, 1048576, 1048576, 1, NULL, 2147483645, 0, 1048576, 'NOLOGGING',"
    "  'NO', 'LOCAL', 'UNIFORM', 'MANUAL', 'DISABLED', 'NOT APPLY', 'NO', 'NO', 'HOST', NULL, 'NO', 'YES', 'TEMPGROUP',"
    "  NULL),"
    " ('USERS', 4, 'PERMANENT', 'ONLINE', 8192, 65536, NULL, 1, 2147483645, 2147483645, NULL, 65536, 'LOGGING',"
    "  'NO', 'LOCAL', 'SYSTEM', 'AUTO', 'DISABLED', 'NOT APPLY', 'NO', 'NO', 'HOST', NULL, 'NO', 'YES', NULL, NULL);"
    "INSERT INTO STORED_DATA_FILES VALUES"
    " (1, '/u01/oradata/ORCL/system01.dbf', 'SYSTEM', 734003200.0, 'YES', 34359721984.0, 1280, 0, 723517440.0),"
    " (2, '/u01/oradata/ORCL/sysaux01.dbf', 'SYSAUX', 629145600.0, 'YES', 34359721984.0, 1280, 0, 566231040.0),"
    " (3, '/u01/oradata/ORCL/undotbs01.dbf', 'UNDOTBS1', 104857600.0, 'YES', 34359721984.0, 640, 0, 20971520.0),"
    " (4, '/u01/oradata/ORCL/users01.dbf', 'USERS', 5242880.0, 'YES', 34359721984.0, 160, 0, 1048576.0),"
    " (5, '/u01/oradata/ORCL/temp01.dbf', 'TEMP', 20971520.0, 'YES', 34359721984.0, 80, 1, 2097152.0);"
    "INSERT INTO STORED_PROFILES VALUES ('DEFAULT', 'COMPOSITE_LIMIT', 'KERNEL', 'UNLIMITED'),"
    " ('DEFAULT', 'SESSIONS_PER_USER', 'KERNEL', 'UNLIMITED'), ('DEFAULT', 'FAILED_LOGIN_ATTEMPTS', 'PASSWORD', '10'),"
    " ('DEFAULT', 'PASSWORD_LIFE_TIME', 'PASSWORD', '180'), ('MONITORING_PROFILE', 'FAILED_LOGIN_ATTEMPTS', 'PASSWORD',"
    " 'UNLIMITED');"
    "INSERT INTO STORED_ROLES VALUES ('CONNECT', 'NO', NULL), ('RESOURCE', 'NO', NULL), ('DBA', 'NO', NULL);"
    "INSERT OR IGNORE INTO USER_PRIVILEGES (USERNAME, PRIVILEGE) VALUES ('CONNECT', 'CREATE SESSION'), ('RESOURCE', 'CREATE TABLE'),"
    " ('RESOURCE', 'CREATE SEQUENCE'), ('DBA', 'CREATE SESSION'), ('DBA', 'SELECT ANY DICTIONARY');";

// The item goes into the view's SELECT unchanged, so an expression needs an AS alias to give the
// view its column name. A from of 0 passes for any release; 90000 is release 9.0.
struct Column
{
    const char *text; // the select-list item of the view
    int from;         // the first release with the column
};

// The text members are bare pointers that views() fills with string literals. Text built at run
// time would have to outlive the View.
struct View
{
    const char *name;
    int from;
    const char *source; // FROM ... [WHERE ...]
    std::vector<Column> columns;
};

// The case with both flags must be tested first. With EXPIRED = 1 and LOCKED = 1, a leading test
// of EXPIRED alone would answer EXPIRED and hide the lock.
const char *const kStatus =
    "CASE WHEN EXPIRED <> 0 AND LOCKED <> 0 THEN 'EXPIRED & LOCKED' WHEN EXPIRED <> 0 THEN 'EXPIRED'"
    " WHEN LOCKED <> 0 THEN 'LOCKED' ELSE 'OPEN' END AS ACCOUNT_STATUS";

// The list for the DBA view and the user view, which differ in one column. The order here is the
// order of the columns in the view.
std::vector<Column> tablespaceColumns(bool dba)
{
    std::vector<Column> columns = {{"TABLESPACE_NAME", 0},
                                   {"BLOCK_SIZE", 90000},
                                   {"INITIAL_EXTENT", 0},
                                   {"NEXT_EXTENT", 0},
                                   {"MIN_EXTENTS", 0},
                                   {"MAX_EXTENTS", 0},
                                   {"MAX_SIZE", 110000},
                                   {"PCT_INCREASE", 0},
                                   {"MIN_EXTLEN", 0},
                                   {"STATUS", 0},
                                   {"CONTENTS", 0},
                                   {"LOGGING", 0},
                                   {"FORCE_LOGGING", 90000},
                                   {"EXTENT_MANAGEMENT", 0},
                                   {"ALLOCATION_TYPE", 0},
                                   {"SEGMENT_SPACE_MANAGEMENT", 90000},
                                   {"DEF_TAB_COMPRESSION", 92000},
                                   {"RETENTION", 100000},
                                   {"BIGFILE", 100000},
                                   {"PREDICATE_EVALUATION", 110000},
                                   {"ENCRYPTED", 110000},
                                   {"COMPRESS_FOR", 110000}};
    // Position 15 counts from TABLESPACE_NAME as 0, so PLUGGED_IN lands after ALLOCATION_TYPE and
    // before SEGMENT_SPACE_MANAGEMENT. Adding or removing an entry above that point means changing
    // the number too.
    if (dba)
        columns.insert(columns.begin() + 15, {"PLUGGED_IN", 0});
    return columns;
}

// Shared by DBA_DATA_FILES and DBA_TEMP_FILES. Sizes are reals, so block counts need the cast to
// show as integers. The seeded USERS file has 5242880 bytes: 5242880 / 8192 = 640 blocks. Its user
// part is 65536 bytes, or 8 blocks, smaller: 5177344 bytes and 632 blocks.
const std::vector<Column> kFileColumns = {{"FILE_NAME", 0},
                                          {"FILE_ID", 0},
                                          {"TABLESPACE_NAME", 0},
                                          {"BYTES", 0},
                                          {"CAST(BYTES / 8192 AS INTEGER) AS BLOCKS", 0},
                                          {"'AVAILABLE' AS STATUS", 0},
                                          {"FILE_ID AS RELATIVE_FNO", 0},
                                          {"AUTOEXTENSIBLE", 0},
                                          {"MAXBYTES", 0},
                                          {"CAST(MAXBYTES / 8192 AS INTEGER) AS MAXBLOCKS", 0},
                                          {"INCREMENT_BY", 0},
                                          {"BYTES - 65536 AS USER_BYTES", 0},
                                          {"CAST(BYTES / 8192 AS INTEGER) - 8 AS USER_BLOCKS", 0}};

// Builds the list anew for the given release: dataFiles depends on it here, while the from numbers
// are left for viewText and createAccountCatalog to apply. Except for USER_TABLESPACES, the views
// named USER_ filter on the session's own name.
std::vector<View> views(int version)
{
    // Below 9.0 a temporary tablespace's files are data files.
    const char *const dataFiles =
        version >= 90000 ? "FROM STORED_DATA_FILES WHERE TEMPORARY = 0" : "FROM STORED_DATA_FILES";
    // MAX_BYTES of -1 means no limit and has to pass through as it is, since -1 / 8192 would give
    // 0 in integer division. A quota of 10485760 bytes shows as 1280 blocks.
    static const char *const quota =
        "CASE WHEN MAX_BYTES = -1 THEN -1 ELSE MAX_BYTES / 8192 END AS MAX_BLOCKS";
    // Free space is worked out from the file rows and not stored. The seeded USERS file gives
    // 5242880 - 1048576 = 4194304 bytes, or 512 blocks; the TEMP file gives 20971520 - 2097152 =
    // 18874368 bytes free, or 2304 blocks.
    return {
        {"DBA_USERS",
         0,
         "FROM USERS",
         {{"USERNAME", 0},
          {"USER_ID", 0},
          // How the account is identified; never the stored digest.
          {"CASE AUTHENTICATION WHEN 'EXTERNAL' THEN 'EXTERNAL' WHEN 'GLOBAL' THEN 'GLOBAL' ELSE NULL END AS PASSWORD",
           0},
          {kStatus, 0},
          {"LOCK_DATE", 0},
          {"EXPIRY_DATE", 0},
          {"DEFAULT_TABLESPACE", 0},
          {"TEMPORARY_TABLESPACE", 0},
          {"CREATED", 0},
          {"PROFILE", 0},
          {"'DEFAULT_CONSUMER_GROUP' AS INITIAL_RSRC_CONSUMER_GROUP", 0},
          {"EXTERNAL_NAME", 0}}},
        // The session's own account, as any session may read it: no profile, no password column.
        {"USER_USERS",
         0,
         "FROM USERS WHERE USERNAME = korvane_user()",
         {{"USERNAME", 0},
          {"USER_ID", 0},
          {kStatus, 0},
          {"LOCK_DATE", 0},
          {"EXPIRY_DATE", 0},
          {"DEFAULT_TABLESPACE", 0},
          {"TEMPORARY_TABLESPACE", 0},
          {"CREATED", 0},
          {"'DEFAULT_CONSUMER_GROUP' AS INITIAL_RSRC_CONSUMER_GROUP", 0},
          {"EXTERNAL_NAME", 0}}},
        {"DBA_ROLES", 0, "FROM STORED_ROLES", {{"ROLE", 0}, {"PASSWORD_REQUIRED", 0}}},
        {"USER_ROLE_PRIVS",
         0,
         "FROM STORED_ROLE_GRANTS WHERE GRANTEE = korvane_user()",
         {{"GRANTEE AS USERNAME", 0},
          {"GRANTED_ROLE", 0},
          {"ADMIN_OPTION", 0},
          {"DEFAULT_ROLE", 0},
          {"'NO' AS OS_GRANTED", 0}}},
        {"DBA_ROLE_PRIVS",
         0,
         "FROM STORED_ROLE_GRANTS",
         {{"GRANTEE", 0}, {"GRANTED_ROLE", 0}, {"ADMIN_OPTION", 0}, {"DEFAULT_ROLE", 0}}},
        {"DBA_PROFILES",
         0,
         "FROM STORED_PROFILES",
         {{"PROFILE", 0}, {"RESOURCE_NAME", 0}, {"RESOURCE_TYPE", 0}, {"\"LIMIT\"", 0}}},
        {"DBA_TABLESPACES", 0, "FROM STORED_TABLESPACES", tablespaceColumns(true)},
        {"USER_TABLESPACES", 0, "FROM STORED_TABLESPACES", tablespaceColumns(false)},
        {"V_$TABLESPACE",
         0,
         "FROM STORED_TABLESPACES",
         {{"\"TS#\"", 0},
          {"TABLESPACE_NAME AS NAME", 0},
          {"'YES' AS INCLUDED_IN_DATABASE_BACKUP", 0},
          {"BIGFILE", 100000},
          {"FLASHBACK_ON", 100000}}},
        {"V_$ENCRYPTED_TABLESPACES",
         110000,
         "FROM STORED_TABLESPACES WHERE ENCRYPTED = 'YES'",
         {{"\"TS#\"", 0}, {"ENCRYPTIONALG", 0}, {"'YES' AS ENCRYPTEDTS", 0}}},
        {"DBA_TABLESPACE_GROUPS",
         100000,
         "FROM STORED_TABLESPACES WHERE GROUP_NAME IS NOT NULL",
         {{"GROUP_NAME", 0}, {"TABLESPACE_NAME", 0}}},
        {"DBA_DATA_FILES", 0, dataFiles, kFileColumns},
        {"DBA_TEMP_FILES", 90000, "FROM STORED_DATA_FILES WHERE TEMPORARY = 1", kFileColumns},
        {"DBA_FREE_SPACE",
         0,
         "FROM STORED_DATA_FILES WHERE TEMPORARY = 0 AND BYTES > USED_BYTES",
         {{"TABLESPACE_NAME", 0},
          {"FILE_ID", 0},
          {"2 AS BLOCK_ID", 0},
          {"BYTES - USED_BYTES AS BYTES", 0},
          {"CAST((BYTES - USED_BYTES) / 8192 AS INTEGER) AS BLOCKS", 0},
          {"FILE_ID AS RELATIVE_FNO", 0}}},
        {"V_$TEMP_SPACE_HEADER",
         0,
         "FROM STORED_DATA_FILES WHERE TEMPORARY = 1",
         {{"TABLESPACE_NAME", 0},
          {"FILE_ID", 0},
          {"USED_BYTES AS BYTES_USED", 0},
          {"CAST(USED_BYTES / 8192 AS INTEGER) AS BLOCKS_USED", 0},
          {"BYTES - USED_BYTES AS BYTES_FREE", 0},
          {"CAST((BYTES - USED_BYTES) / 8192 AS INTEGER) AS BLOCKS_FREE", 0},
          {"FILE_ID AS RELATIVE_FNO", 0}}},
        {"V_$TEMP_EXTENT_POOL",
         0,
         "FROM STORED_DATA_FILES WHERE TEMPORARY = 1",
         {{"TABLESPACE_NAME", 0},
          {"FILE_ID", 0},
          {"1 AS EXTENTS_CACHED", 0},
          {"1 AS EXTENTS_USED", 0},
          {"CAST(USED_BYTES / 8192 AS INTEGER) AS BLOCKS_CACHED", 0},
          {"CAST(USED_BYTES / 8192 AS INTEGER) AS BLOCKS_USED", 0},
          {"USED_BYTES AS BYTES_CACHED", 0},
          {"USED_BYTES AS BYTES_USED", 0},
          {"FILE_ID AS RELATIVE_FNO", 0}}},
        {"DBA_TS_QUOTAS",
         0,
         "FROM STORED_TS_QUOTAS",
         {{"TABLESPACE_NAME", 0},
          {"USERNAME", 0},
          {"0 AS BYTES", 0},
          {"MAX_BYTES", 0},
          {"0 AS BLOCKS", 0},
          {quota, 0},
          {"'NO' AS DROPPED", 100000}}},
        {"USER_TS_QUOTAS",
         0,
         "FROM STORED_TS_QUOTAS WHERE USERNAME = korvane_user()",
         {{"TABLESPACE_NAME", 0},
          {"0 AS BYTES", 0},
          {"MAX_BYTES", 0},
          {"0 AS BLOCKS", 0},
          {quota, 0},
          {"'NO' AS DROPPED", 100000}}},
        {"ALL_DIRECTORIES",
         0,
         "FROM DIRECTORIES",
         {{"'SYS' AS OWNER", 0}, {"NAME AS DIRECTORY_NAME", 0}, {"PATH AS DIRECTORY_PATH", 0}}},
    };
}

// Joins the items whose release has come, keeping their order. For version 92000, V_$TABLESPACE
// gets three columns, as BIGFILE and FLASHBACK_ON start at 100000. A view needs at least one
// column that passes, or the SELECT list would be empty.
std::string viewText(const View &view, int version)
{
    std::string columns;
    for (const Column &column : view.columns) {
        if (column.from <= version)
            columns += (columns.empty() ? "" : ", ") + std::string(column.text);
    }
    return "CREATE VIEW \"" + std::string(view.name) + "\" AS SELECT " + columns + " " + view.source;
}

// The tablespace's CONTENTS; empty when there is none.
std::string contentsOf(sqlite3 *sys, const std::string &tablespace)
{
    // CONTENTS is NOT NULL and the seeded rows all have a word in it, which lets callers use an
    // empty answer as their test that the tablespace does not exist.
    const std::vector<std::string> found =
        query(sys, "SELECT CONTENTS FROM STORED_TABLESPACES WHERE TABLESPACE_NAME = ?", {tablespace});
    return found.empty() ? std::string() : found.front();
}

bool isUser(sqlite3 *sys, const std::string &name)
{
    return exists(sys, "SELECT 1 FROM USERS WHERE USERNAME = ?", {name});
}

bool isRole(sqlite3 *sys, const std::string &name)
{
    return exists(sys, "SELECT 1 FROM STORED_ROLES WHERE ROLE = ?", {name});
}

// For statements that return no rows of interest: whatever query gives back is dropped, and only
// its success flag is passed on.
bool run(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts)
{
    bool ok = false;
    query(sys, sql, texts, &ok);
    return ok;
}

// The SQL text of one statement as parameters: each "?" a text.
struct Change
{
    std::string sql;
    std::vector<std::string> texts;
};

// Runs the changes in the order given, and later ones may rely on earlier ones, as the UPDATEs
// after a new account's INSERT do. An empty list succeeds and changes nothing; a tablespace
// COALESCE uses that.
bool applyAll(sqlite3 *sys, const std::vector<Change> &changes, CatalogStatementResult *result)
{
    std::string err;
    // A savepoint works both inside an open transaction and outside one, where it starts its own.
    runSql(sys, "SAVEPOINT account_statement", &err);
    for (const Change &change : changes) {
        if (!run(sys, change.sql.c_str(), change.texts)) {
            // The message is copied before the rollback, because sqlite3_errmsg tells of the
            // latest call on the connection and the rollback is one.
            const std::string message = sqlite3_errmsg(sys);
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so it must be released
            // as well.
            runSql(sys, "ROLLBACK TO account_statement; RELEASE account_statement", &err);
            return refuse(result, oraError(600, {message}));
        }
    }
    runSql(sys, "RELEASE account_statement", &err);
    return true;
}

// The name of an account, role, tablespace or directory: one plain or quoted name.
bool takeName(Cursor &c, std::string *name)
{
    std::string owner;
    // A name with an owner before it is refused, since these objects belong to no schema. The
    // cursor may already have moved when this fails, so callers refuse the statement and do not
    // try another reading.
    if (!c.name(&owner, name) || !owner.empty() || name->empty())
        return false;
    // A name holding a space, a tab or a quote is refused even when it was written in quotes.
    return name->find_first_of(" \t\"'") == std::string::npos;
}

// A password: a plain or quoted name, kept as written.
bool takePassword(Cursor &c, std::string *password)
{
    if (c.atEnd() || (c.at().kind != Token::Word && c.at().kind != Token::Quoted))
        return false;
    // The quotes are cut off by taking all but the first and last characters: the five characters
    // "Ab1" with their quotes give Ab1. An empty pair of quotes gives an empty password, which the
    // last line refuses.
    const Token &t = c.at();
    *password = t.kind == Token::Quoted ? t.text.substr(1, t.text.size() - 2) : t.text;
    ++c.k;
    return !password->empty();
}

// password is filled only by BY, and externalName only by a user's GLOBALLY AS; otherwise both
// stay empty.
struct Identification
{
    std::string kind; // PASSWORD, EXTERNAL, GLOBAL or (roles) NO
    std::string password, externalName;
};

// [NOT] IDENTIFIED ... after the keyword(s); 0 or an error number.
int takeIdentification(Cursor &c, bool role, Identification *out)
{
    // A missing or empty password has its own error, 988; other mistakes here are 922.
    if (c.take("BY")) {
        out->kind = "PASSWORD";
        return takePassword(c, &out->password) ? 0 : 988;
    }
    if (c.take("EXTERNALLY")) {
        out->kind = "EXTERNAL";
        return 0;
    }
    if (c.take("GLOBALLY")) {
        out->kind = "GLOBAL";
        // Only users may name an external identity. For a role the AS is left unread, and
        // runRoleStatement then refuses the leftover words with 933.
        if (!role && c.take("AS")) {
            if (c.atEnd() || c.at().kind != Token::String)
                return 922;
            out->externalName = literalValue(c.at());
            ++c.k;
        }
        return 0;
    }
    return 922;
}

// Whether role already holds grantee, directly or through other roles (a grant would close a circle).
bool holds(sqlite3 *sys, const std::string &role, const std::string &grantee, int depth = 0)
{
    if (role == grantee)
        return true;
    // Bounds the recursion, so that a chain of grants that does not end still brings an answer.
    if (depth > 32)
        return false;
    for (const std::string &granted :
         query(sys, "SELECT GRANTED_ROLE FROM STORED_ROLE_GRANTS WHERE GRANTEE = ?", {role}))
        if (holds(sys, granted, grantee, depth + 1))
            return true;
    return false;
}

// CREATE USER and ALTER USER after the name.
bool runUserClauses(sqlite3 *sys, const std::string &name, bool create, Cursor &c, const std::string &now,
                    const AccountHooks &hooks, CatalogStatementResult *result)
{
    // Clauses are only collected in this list while the text is read; the first clause that cannot
    // be used returns before anything is written.
    std::vector<Change> changes;
    bool identified = false;
    if (create) {
        // CREATE USER needs its identification first, because that clause supplies the INSERT. The
        // clauses after it become UPDATEs of the new row and would match nothing if they ran
        // earlier.
        if (!c.take("IDENTIFIED"))
            return refuse(result, oraError(922));
        Identification id;
        if (int code = takeIdentification(c, false, &id))
            return refuse(result, oraError(code));
        identified = true;
        // The new USER_ID is one above the highest: 104 gives 105, and with no number stored yet
        // COALESCE supplies 100, so the first is 101. Columns not named here take their defaults,
        // such as the USERS and TEMP tablespaces.
        changes.push_back(
            {"INSERT INTO USERS (USERNAME, PASSWORD, EXPIRED, FLAGS, USER_ID, CREATED, AUTHENTICATION,"
             " EXTERNAL_NAME) VALUES (?, ?, 0, '', (SELECT COALESCE(MAX(USER_ID), 100) + 1 FROM USERS),"
             " ?, ?, ?)",
             {name, hooks.digest(name, id.password), now, id.kind, id.externalName}});
    }
    bool any = create;
    while (!c.atEnd()) {
        any = true;
        if (c.take("IDENTIFIED")) {
            Identification id;
            // At most one identification per statement. CREATE has already used its own, so a
            // second one is refused there too.
            if (identified)
                return refuse(result, oraError(922));
            if (int code = takeIdentification(c, false, &id))
                return refuse(result, oraError(code));
            identified = true;
            // A new password ends an expiry.
            changes.push_back(
                {"UPDATE USERS SET AUTHENTICATION = ?, PASSWORD = ?, EXTERNAL_NAME = ?, EXPIRED = "
                 "CASE WHEN ? = 'PASSWORD' THEN 0 ELSE EXPIRED END WHERE USERNAME = ?",
                 {id.kind, hooks.digest(name, id.password), id.externalName, id.kind, name}});
        } else if (c.take("PROFILE")) {
            std::string profile;
            if (!takeName(c, &profile))
                return refuse(result, oraError(922));
            if (!exists(sys, "SELECT 1 FROM STORED_PROFILES WHERE PROFILE = ?", {profile}))
                return refuse(result, oraError(2380, {profile}));
            changes.push_back({"UPDATE USERS SET PROFILE = ? WHERE USERNAME = ?", {profile, name}});
        } else if (c.take("DEFAULT") || c.take("TEMPORARY")) {
            // The condition above does not tell which of the two words matched, so the token just
            // taken is read again: c.k has moved past it, and c.s turns the position into an index
            // of c.tokens.
            const bool temporary = isWord(c.tokens[c.s[c.k - 1]], "TEMPORARY");
            // Read for ALTER USER only. In CREATE USER the word ROLE stays unread and fails below,
            // where TABLESPACE is expected.
            if (!temporary && !create && c.take("ROLE")) {
                // DEFAULT ROLE NONE | ALL | role, ...
                std::vector<std::string> roles;
                if (c.take("NONE")) {
                    changes.push_back(
                        {"UPDATE STORED_ROLE_GRANTS SET DEFAULT_ROLE = 'NO' WHERE GRANTEE = ?", {name}});
                } else if (c.take("ALL")) {
                    // All grants are switched on first and the exceptions off afterwards. With
                    // CONNECT and DBA granted, ALL EXCEPT DBA sets both to YES, then DBA back to
                    // NO; the other order would lose the exception.
                    changes.push_back(
                        {"UPDATE STORED_ROLE_GRANTS SET DEFAULT_ROLE = 'YES' WHERE GRANTEE = ?", {name}});
                    // ALL EXCEPT role, ...
                    for (bool more = c.take("EXCEPT"); more; more = c.take(",")) {
                        std::string role;
                        if (!takeName(c, &role))
                            return refuse(result, oraError(922));
                        changes.push_back(
                            {"UPDATE STORED_ROLE_GRANTS SET DEFAULT_ROLE = 'NO' WHERE GRANTEE = ? AND "
                             "GRANTED_ROLE = ?",
                             {name, role}});
                    }
                } else {
                    // A list replaces the earlier default roles: every grant goes to NO first,
                    // then each named one to YES.
                    changes.push_back(
                        {"UPDATE STORED_ROLE_GRANTS SET DEFAULT_ROLE = 'NO' WHERE GRANTEE = ?", {name}});
                    do {
                        std::string role;
                        if (!takeName(c, &role))
                            return refuse(result, oraError(922));
                        // A default role must already be granted to the account. The test reads
                        // the stored grants, and a single role that is not among them refuses the
                        // whole statement.
                        if (!exists(sys,
                                    "SELECT 1 FROM STORED_ROLE_GRANTS WHERE GRANTEE = ? AND GRANTED_ROLE = ?",
                                    {name, role}))
                            return refuse(result, oraError(1955, {role}));
                        changes.push_back(
                            {"UPDATE STORED_ROLE_GRANTS SET DEFAULT_ROLE = 'YES' WHERE GRANTEE = ? AND "
                             "GRANTED_ROLE = ?",
                             {name, role}});
                    } while (c.take(","));
                }
                // The role list is complete; what follows in this branch is for DEFAULT TABLESPACE
                // and TEMPORARY TABLESPACE.
                continue;
            }
            std::string tablespace;
            if (!c.take("TABLESPACE") || !takeName(c, &tablespace))
                return refuse(result, oraError(922));
            if (contentsOf(sys, tablespace).empty())
                return refuse(result, oraError(959, {tablespace}));
            changes.push_back({temporary ? "UPDATE USERS SET TEMPORARY_TABLESPACE = ? WHERE USERNAME = ?"
                                         : "UPDATE USERS SET DEFAULT_TABLESPACE = ? WHERE USERNAME = ?",
                               {tablespace, name}});
        } else if (c.take("QUOTA")) {
            // UNLIMITED keeps the -1 that the quota views show unchanged.
            std::string amount = "-1", tablespace;
            if (!c.take("UNLIMITED")) {
                if (!c.number(&amount))
                    return refuse(result, oraError(922));
                // The unit is a separate token after the number, and without one the number is in
                // bytes. QUOTA 10M gives 10 * 1024 * 1024 = 10485760. The factor for G is computed
                // as long long from its first step, so the product is not held to the range of
                // int.
                long long bytes = std::stoll(amount);
                if (c.take("K"))
                    bytes *= 1024;
                else if (c.take("M"))
                    bytes *= 1024 * 1024;
                else if (c.take("G"))
                    bytes *= 1024LL * 1024 * 1024;
                // Back to text, as a Change carries texts only. This also evens out the spelling:
                // 0, 00 and 0M all become "0", which the test for a zero quota below relies on.
                amount = std::to_string(bytes);
            }
            if (!c.take("ON") || !takeName(c, &tablespace))
                return refuse(result, oraError(922));
            if (contentsOf(sys, tablespace).empty())
                return refuse(result, oraError(959, {tablespace}));
            // A quota of zero is kept as no row at all. Otherwise the primary key of user and
            // tablespace makes INSERT OR REPLACE overwrite an earlier quota, so there is one row
            // for each pair.
            changes.push_back({amount == "0"
                                   ? "DELETE FROM STORED_TS_QUOTAS WHERE USERNAME = ? AND TABLESPACE_NAME = ?"
                                   : "INSERT OR REPLACE INTO STORED_TS_QUOTAS VALUES (?, ?, ?)",
                               amount == "0" ? std::vector<std::string>{name, tablespace}
                                             : std::vector<std::string>{name, tablespace, amount}});
        } else if (c.take("PASSWORD")) {
            if (!c.take("EXPIRE"))
                return refuse(result, oraError(922));
            // EXPIRED is the flag that the status expression reads; the date is only shown. An
            // IDENTIFIED BY later in the same statement sets the flag back to 0, since changes run
            // in the order written.
            changes.push_back(
                {"UPDATE USERS SET EXPIRED = 1, EXPIRY_DATE = ? WHERE USERNAME = ?", {now, name}});
        } else if (c.take("ACCOUNT")) {
            // The lock date goes with the lock and is cleared by UNLOCK. LOCKED is also what
            // accountLocked tests.
            if (c.take("LOCK"))
                changes.push_back(
                    {"UPDATE USERS SET LOCKED = 1, LOCK_DATE = ? WHERE USERNAME = ?", {now, name}});
            else if (c.take("UNLOCK"))
                changes.push_back(
                    {"UPDATE USERS SET LOCKED = 0, LOCK_DATE = NULL WHERE USERNAME = ?", {name}});
            else
                return refuse(result, oraError(922));
        } else {
            return refuse(result, oraError(922));
        }
    }
    // Reached only by an ALTER USER that names no clause; CREATE USER starts with any set.
    if (!any)
        return refuse(result, oraError(922));
    return applyAll(sys, changes, result);
}

bool runDropUser(sqlite3 *sys, const std::string &name, Cursor &c, const AccountHooks &hooks,
                 CatalogStatementResult *result)
{
    const bool cascade = c.take("CASCADE");
    if (!c.atEnd())
        return refuse(result, oraError(933));
    if (!isUser(sys, name))
        return refuse(result, oraError(1918, {name}));
    const std::string file = hooks.schemaFile(name);
    // Stays false when the schema file cannot be opened, so an account without a file can be
    // dropped without CASCADE.
    bool owns = false;
    sqlite3 *schema = nullptr;
    // Opened read-only so that looking for objects does not create a file for an account that has
    // none. Only tables and views count as owned objects here.
    if (sqlite3_open_v2(file.c_str(), &schema, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        owns = exists(schema, "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view')", {});
    // Closed whether the open succeeded or not: SQLite usually hands out a handle even on failure,
    // and closing a null one does nothing.
    sqlite3_close_v2(schema);
    if (owns && !cascade)
        return refuse(result, oraError(1922, {name}));
    // Besides the account's row, its roles, quotas and privileges go, and the object grants in
    // which it is receiver, giver or owner. ?1 is one parameter used three times, so a single text
    // serves it. Rows left behind would apply again to a later account of the same name.
    if (!applyAll(
            sys,
            {{"DELETE FROM USERS WHERE USERNAME = ?", {name}},
             {"DELETE FROM STORED_ROLE_GRANTS WHERE GRANTEE = ?", {name}},
             {"DELETE FROM STORED_TS_QUOTAS WHERE USERNAME = ?", {name}},
             {"DELETE FROM USER_PRIVILEGES WHERE USERNAME = ?", {name}},
             {"DELETE FROM STORED_OBJECT_GRANTS WHERE GRANTEE = ?1 OR GRANTOR = ?1 OR OWNER = ?1", {name}}},
            result))
        return true;
    // In WAL mode SQLite keeps a -wal and a -shm file beside the database, and they belong to it.
    // Removing a file that does not exist merely fails, and the result is not looked at.
    for (const char *suffix : {"", "-wal", "-shm"})
        std::remove((file + suffix).c_str());
    return true;
}

bool runRoleStatement(sqlite3 *sys, const std::string &user, const std::string &verb, Cursor &c,
                      const AccountHooks &hooks, CatalogStatementResult *result)
{
    std::string name;
    if (!takeName(c, &name))
        return refuse(result, oraError(922));
    // Read once, before the verbs part: DROP and ALTER need the role to exist, CREATE needs the
    // name to be free.
    const bool known = isRole(sys, name);
    if (verb == "DROP") {
        if (!c.atEnd())
            return refuse(result, oraError(933));
        if (!known)
            return refuse(result, oraError(1919, {name}));
        // Grants go in both directions, those made to the role and those of the role to others. A
        // leftover row could collide with the primary key when a role of this name is created
        // again and granted to its creator.
        return applyAll(
            sys,
            {{"DELETE FROM STORED_ROLES WHERE ROLE = ?", {name}},
             {"DELETE FROM STORED_ROLE_GRANTS WHERE GRANTEE = ? OR GRANTED_ROLE = ?", {name, name}},
             {"DELETE FROM USER_PRIVILEGES WHERE USERNAME = ?", {name}},
             {"DELETE FROM STORED_OBJECT_GRANTS WHERE GRANTEE = ?", {name}}},
            result);
    }
    // Users and roles share one set of names, because privileges and grants are stored by name
    // alone. A role named like a user would take on that user's rows.
    if (verb == "CREATE" && (known || isUser(sys, name)))
        return refuse(result, oraError(1921, {name}));
    if (verb == "ALTER" && !known)
        return refuse(result, oraError(1919, {name}));
    // Without any clause a new role is NOT IDENTIFIED, stored as NO. ALTER ROLE has to name a
    // clause and is refused otherwise.
    Identification id{"NO", "", ""};
    if (c.take("NOT")) {
        if (!c.take("IDENTIFIED"))
            return refuse(result, oraError(922));
    } else if (c.take("IDENTIFIED")) {
        if (int code = takeIdentification(c, true, &id))
            return refuse(result, oraError(code));
        // PASSWORD_REQUIRED shows YES for a password, while takeIdentification answers PASSWORD;
        // EXTERNAL and GLOBAL are stored under their own words.
        if (id.kind == "PASSWORD")
            id.kind = "YES";
    } else if (verb == "ALTER") {
        return refuse(result, oraError(922));
    }
    if (!c.atEnd())
        return refuse(result, oraError(933));
    // Only a role with a password gets a digest. For the other kinds the text is empty, and in
    // ALTER ROLE that overwrites the digest stored before.
    const std::string digest = id.kind == "YES" ? hooks.digest(name, id.password) : std::string();
    if (verb == "ALTER")
        return applyAll(sys,
                        {{"UPDATE STORED_ROLES SET PASSWORD_REQUIRED = ?, PASSWORD = ? WHERE ROLE = ?",
                          {id.kind, digest, name}}},
                        result);
    // The creator holds the new role with the admin option.
    return applyAll(sys,
                    {{"INSERT INTO STORED_ROLES VALUES (?, ?, ?)", {name, id.kind, digest}},
                     {"INSERT INTO STORED_ROLE_GRANTS VALUES (?, ?, 'YES', 'YES')", {user, name}}},
                    result);
}

// GRANT ... TO ... / REVOKE ... FROM ...: roles and system privileges; false for object grants.
bool runGrantStatement(sqlite3 *sys, const std::string &user, bool grant, Cursor &c,
                       CatalogStatementResult *result)
{
    // Starts with one empty item; words are added to the last item, and a comma opens the next.
    // "CREATE SESSION, DBA" becomes CREATE SESSION and DBA. A doubled or trailing comma leaves an
    // empty item, which is refused further down.
    std::vector<std::string> items(1);
    while (!c.atEnd() && !isWord(c.at(), grant ? "TO" : "FROM")) {
        // Seeing the ON of an object grant, this returns false without touching result, so the
        // caller learns that the statement is not one for this catalog.
        if (c.atObjectOn())
            return false;
        if (c.at().text == ",")
            items.emplace_back();
        else
            items.back() += (items.back().empty() ? "" : " ") + identifierName(c.at());
        ++c.k;
    }
    if (!c.take(grant ? "TO" : "FROM"))
        return false;
    std::vector<std::string> grantees;
    do {
        std::string grantee;
        if (!takeName(c, &grantee))
            return refuse(result, oraError(922));
        grantees.push_back(grantee);
    } while (c.take(","));
    // The option is looked for in GRANT only; after REVOKE the same words stay unread and bring
    // 933.
    const bool admin = grant && c.take("WITH") && c.take("ADMIN") && c.take("OPTION");
    if (!c.atEnd())
        return refuse(result, oraError(933));
    std::vector<Change> changes;
    // Each receiver is paired with each item: two receivers and three items make six checks. The
    // first pair that fails refuses them all, as changes are written only after the loops.
    for (const std::string &grantee : grantees) {
        if (!isGrantee(sys, grantee))
            return refuse(result, oraError(1917, {grantee}));
        for (const std::string &item : items) {
            if (item.empty())
                return refuse(result, oraError(922));
            // Role names are tried before system privileges, so a role named like a privilege is
            // taken as the role.
            if (isRole(sys, item)) {
                // The right to grant any role, or the admin option on this one.
                if (!hasPrivilege(sys, user, "GRANT ANY ROLE") &&
                    !exists(sys,
                            "SELECT 1 FROM STORED_ROLE_GRANTS WHERE GRANTEE = ? AND GRANTED_ROLE = ? AND "
                            "ADMIN_OPTION = 'YES'",
                            {user, item}))
                    return refuse(result, oraError(1031));
                // For REVOKE this tells whether there is something to take back. For GRANT it
                // picks between UPDATE and INSERT, which share one list of texts: admin flag,
                // receiver, role. The INSERT numbers its parameters ?2, ?3, ?1 to fit that order
                // to the table's columns.
                const bool granted =
                    exists(sys, "SELECT 1 FROM STORED_ROLE_GRANTS WHERE GRANTEE = ? AND GRANTED_ROLE = ?",
                           {grantee, item});
                if (!grant) {
                    if (!granted)
                        return refuse(result, oraError(1951, {item, grantee}));
                    changes.push_back(
                        {"DELETE FROM STORED_ROLE_GRANTS WHERE GRANTEE = ? AND GRANTED_ROLE = ?",
                         {grantee, item}});
                    continue;
                }
                // Asked with the granted role first: a circle would arise if that role already
                // reaches the receiver.
                if (holds(sys, item, grantee))
                    return refuse(result, oraError(1934));
                // A grant again keeps the admin option it had.
                changes.push_back(
                    {granted ? "UPDATE STORED_ROLE_GRANTS SET ADMIN_OPTION = CASE WHEN ? = 'YES' THEN "
                               "'YES' ELSE ADMIN_OPTION END WHERE GRANTEE = ? AND GRANTED_ROLE = ?"
                             : "INSERT INTO STORED_ROLE_GRANTS VALUES (?2, ?3, ?1, 'YES')",
                     {admin ? "YES" : "NO", grantee, item}});
            } else if (exists(sys, "SELECT 1 FROM SYSTEM_PRIVILEGE_MAP WHERE NAME = ?", {item})) {
                // The right to grant any privilege, or the admin option on this one.
                if (!hasPrivilege(sys, user, "GRANT ANY PRIVILEGE") &&
                    !exists(sys,
                            "SELECT 1 FROM USER_PRIVILEGES WHERE USERNAME = ? AND PRIVILEGE = ? AND "
                            "ADMIN_OPTION = 'YES'",
                            {user, item}))
                    return refuse(result, oraError(1031));
                // Needed for REVOKE only, where a privilege that was not granted is an error. A
                // repeated GRANT is settled by the INSERT's own conflict clause.
                const bool granted =
                    exists(sys, "SELECT 1 FROM USER_PRIVILEGES WHERE USERNAME = ? AND PRIVILEGE = ?",
                           {grantee, item});
                if (!grant && !granted)
                    return refuse(result, oraError(1952, {grantee}));
                // A grant again keeps the admin option it had.
                if (grant)
                    changes.push_back(
                        {"INSERT INTO USER_PRIVILEGES VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET "
                         "ADMIN_OPTION = CASE WHEN excluded.ADMIN_OPTION = 'YES' THEN 'YES' ELSE "
                         "ADMIN_OPTION END",
                         {grantee, item, admin ? "YES" : "NO"}});
                else
                    changes.push_back({"DELETE FROM USER_PRIVILEGES WHERE USERNAME = ? AND PRIVILEGE = ?",
                                       {grantee, item}});
            } else {
                // The item is neither a known role nor in the privilege map.
                return refuse(result, oraError(1919, {item}));
            }
        }
    }
    return applyAll(sys, changes, result);
}

bool runTablespaceStatement(sqlite3 *sys, bool drop, Cursor &c, int version, CatalogStatementResult *result)
{
    std::string name;
    if (!takeName(c, &name))
        return refuse(result, oraError(922));
    // Fetched once for two uses: empty means there is no such tablespace, and the kind decides
    // below which actions are allowed.
    const std::string contents = contentsOf(sys, name);
    if (contents.empty())
        return refuse(result, oraError(959, {name}));
    if (drop) {
        // Accepts INCLUDING CONTENTS, optionally followed by AND DATAFILES. Each take moves on
        // only when its word is there, so INCLUDING alone or a bare AND ends in 922.
        if (c.take("INCLUDING") && (!c.take("CONTENTS") || (c.take("AND") && !c.take("DATAFILES"))))
            return refuse(result, oraError(922));
        if (!c.atEnd())
            return refuse(result, oraError(933));
        if (name == "SYSTEM")
            return refuse(result, oraError(1550));
        // Files and quotas refer to the tablespace by name, so they are deleted in the same step;
        // otherwise the file and quota views would still list it.
        return applyAll(sys,
                        {{"DELETE FROM STORED_TABLESPACES WHERE TABLESPACE_NAME = ?", {name}},
                         {"DELETE FROM STORED_DATA_FILES WHERE TABLESPACE_NAME = ?", {name}},
                         {"DELETE FROM STORED_TS_QUOTAS WHERE TABLESPACE_NAME = ?", {name}}},
                        result);
    }
    // Stays unset for actions that leave STATUS as it is. COALESCE is one: it is accepted, adds no
    // change, and so succeeds without effect.
    std::optional<std::string> status;
    std::vector<Change> changes;
    if (c.take("READ")) {
        if (!c.take("ONLY") && !c.take("WRITE"))
            return refuse(result, oraError(2142));
        if (contents == "TEMPORARY")
            return refuse(result, oraError(3217));
        if (contents == "UNDO")
            return refuse(result, oraError(30021));
        // Either word was accepted above, so the token just taken is read again. READ WRITE puts
        // the tablespace back to ONLINE.
        status = isWord(c.tokens[c.s[c.k - 1]], "ONLY") ? "READ ONLY" : "ONLINE";
    } else if (c.take("ONLINE")) {
        status = "ONLINE";
    } else if (c.take("OFFLINE")) {
        // The mode after OFFLINE may be left out. All three words are accepted with the same
        // result, and whether IMMEDIATE was there is not looked at.
        if (!c.take("NORMAL") && !c.take("TEMPORARY"))
            c.take("IMMEDIATE");
        if (name == "SYSTEM")
            return refuse(result, oraError(1541));
        if (contents == "TEMPORARY")
            return refuse(result, oraError(3217));
        status = "OFFLINE";
    } else if (c.take("COALESCE")) {
    } else if (version >= 110000 && c.take("SHRINK")) {
        // The release is tested before SHRINK is taken, so an older one leaves the word unread and
        // reaches the 2142 at the end. RENAME works the same way from 100000 on.
        if (!c.take("SPACE"))
            return refuse(result, oraError(2142));
        if (contents != "TEMPORARY")
            return refuse(result, oraError(12916));
    } else if (version >= 100000 && c.take("RENAME")) {
        std::string newName;
        if (!c.take("TO") || !takeName(c, &newName))
            return refuse(result, oraError(2142));
        if (name == "SYSTEM" || name == "SYSAUX")
            return refuse(result, oraError(712));
        // The new name must be free, since TABLESPACE_NAME is the primary key and the other tables
        // know the tablespace by name alone.
        if (!contentsOf(sys, newName).empty())
            return refuse(result, oraError(2154, {newName}));
        // The name is copied into several tables, and all copies must change together, which
        // applyAll ensures. A new table or clause that stores a tablespace name needs its own
        // UPDATE here, or it keeps the old name after a rename.
        for (const char *sql :
             {"UPDATE STORED_TABLESPACES SET TABLESPACE_NAME = ?1 WHERE TABLESPACE_NAME = ?2",
              "UPDATE STORED_DATA_FILES SET TABLESPACE_NAME = ?1 WHERE TABLESPACE_NAME = ?2",
              "UPDATE STORED_TS_QUOTAS SET TABLESPACE_NAME = ?1 WHERE TABLESPACE_NAME = ?2",
              "UPDATE USERS SET DEFAULT_TABLESPACE = ?1 WHERE DEFAULT_TABLESPACE = ?2",
              "UPDATE USERS SET TEMPORARY_TABLESPACE = ?1 WHERE TEMPORARY_TABLESPACE = ?2",
              // the segments in it: tables with their IOT, overflow and partitions, and indexes
              "UPDATE STORED_TABLE_CLAUSES SET VALUE = ?1 WHERE VALUE = ?2 AND"
              " (COLUMN_NAME = 'TABLESPACE_NAME' OR COLUMN_NAME LIKE '%.TABLESPACE_NAME')",
              "UPDATE STORED_INDEX_CLAUSES SET VALUE = ?1 WHERE VALUE = ?2 AND"
              " (COLUMN_NAME = 'TABLESPACE_NAME' OR COLUMN_NAME LIKE '%.TABLESPACE_NAME')"})
            changes.push_back({sql, {newName, name}});
    } else {
        return refuse(result, oraError(2142));
    }
    if (!c.atEnd())
        return refuse(result, oraError(933));
    // Runs only after the whole statement has been read, so leftover words cannot change the
    // status.
    if (status)
        changes.push_back(
            {"UPDATE STORED_TABLESPACES SET STATUS = ? WHERE TABLESPACE_NAME = ?", {*status, name}});
    return applyAll(sys, changes, result);
}

} // namespace

bool isGrantee(sqlite3 *sys, const std::string &name)
{
    // PUBLIC has a row in neither table, so it is accepted by name.
    return name == "PUBLIC" || isUser(sys, name) || isRole(sys, name);
}

// Appends the same definitions that addMissingUserColumns works from, so a column added to that
// list reaches new and existing databases alike.
std::string usersTableStatement()
{
    std::string columns =
        "USERNAME TEXT PRIMARY KEY, PASSWORD TEXT NOT NULL, EXPIRED INTEGER NOT NULL DEFAULT 0, "
        "FLAGS TEXT NOT NULL DEFAULT '', USER_ID INTEGER, CREATED TEXT";
    for (const char *column : kAddedUserColumns)
        columns += std::string(", ") + column;
    return "CREATE TABLE IF NOT EXISTS USERS (" + columns + ")";
}

bool createAccountCatalog(sqlite3 *sys, int version, std::string *err)
{
    // The order counts: the seed fills the tables made here, and the views name the added columns
    // of USERS.
    if (!runSql(sys, kStores, err) || !addMissingUserColumns(sys, err))
        return false;
    // Seeds only while there is no tablespace, so a later start keeps what statements have
    // changed. The test covers the whole seed: its rows for profiles and roles are not looked at
    // on their own.
    if (!exists(sys, "SELECT 1 FROM STORED_TABLESPACES", {}) && !runSql(sys, kSeed, err))
        return false;
    for (const View &view : views(version)) {
        // Every view is dropped at each setup, including those the release does not have. A
        // database last used at 110000 and opened at 92000 loses DBA_TABLESPACE_GROUPS and gets
        // its other views back with the older columns.
        if (!runSql(sys, "DROP VIEW IF EXISTS \"" + std::string(view.name) + "\"", err))
            return false;
        if (version >= view.from && !runSql(sys, viewText(view, version), err))
            return false;
    }
    return true;
}

// CONNECT is given to any account, and DBA to those whose flags contain "dba" in lower case.
// INSERT OR IGNORE leaves a grant that is already there as it is, with its admin option.
bool grantStartingRoles(sqlite3 *sys, const std::string &user, const std::string &flags, std::string *err)
{
    std::vector<std::string> roles = {"CONNECT"};
    if (flags.find("dba") != std::string::npos)
        roles.push_back("DBA");
    for (const std::string &role : roles) {
        if (!run(sys, "INSERT OR IGNORE INTO STORED_ROLE_GRANTS VALUES (?, ?, 'NO', 'YES')", {user, role})) {
            *err = sqlite3_errmsg(sys);
            return false;
        }
    }
    return true;
}

bool runAccountStatement(sqlite3 *sys, const std::string &user, const std::string &sql,
                         const std::string &now, int version, const AccountHooks &hooks,
                         CatalogStatementResult *result)
{
    // Statements on tablespace files get the first look, ahead of the general tablespace branch
    // below, which would refuse a clause it does not know.
    if (runTablespaceFileStatement(sys, user, sql, version, result))
        return true;
    Cursor c = cursorOf(sql);
    if (c.atEnd())
        return false;
    // The verb is only looked at here and stepped over once it is known to be one of the five.
    const bool create = isWord(c.at(), "CREATE"), alter = isWord(c.at(), "ALTER"),
               drop = isWord(c.at(), "DROP");
    const bool grant = isWord(c.at(), "GRANT"), revoke = isWord(c.at(), "REVOKE");
    if (!create && !alter && !drop && !grant && !revoke)
        return false;
    ++c.k;
    // No privilege is checked yet: the right depends on each role or privilege named, so
    // runGrantStatement asks for it item by item.
    if (grant || revoke) {
        return runGrantStatement(sys, user, grant, c, result);
    }
    const auto needs = [&](const char *privilege) { return hasPrivilege(sys, user, privilege); };
    if (c.take("USER")) {
        std::string name;
        if (!takeName(c, &name))
            return refuse(result, oraError(922));
        // The privilege comes first, so a session without it gets 1031 whether or not the account
        // exists.
        if (drop)
            return needs("DROP USER") ? runDropUser(sys, name, c, hooks, result)
                                      : refuse(result, oraError(1031));
        if (create) {
            if (!needs("CREATE USER"))
                return refuse(result, oraError(1031));
            // A name held by a role is taken too, for the reason given in runRoleStatement.
            if (isUser(sys, name) || isRole(sys, name))
                return refuse(result, oraError(1920, {name}));
            // Accounts are schema files: only plain names can be made.
            if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$#") !=
                std::string::npos)
                return refuse(result, oraError(922));
        } else {
            if (!isUser(sys, name))
                return refuse(result, oraError(1918, {name}));
            if (name != user && !needs("ALTER USER"))
                return refuse(result, oraError(1031));
        }
        return runUserClauses(sys, name, create, c, now, hooks, result);
    }
    if (c.take("ROLE")) {
        // GRANT and REVOKE have returned above, so only the three verbs are left to tell apart.
        const char *privilege = create ? "CREATE ROLE" : alter ? "ALTER ANY ROLE" : "DROP ANY ROLE";
        if (!needs(privilege))
            return refuse(result, oraError(1031));
        return runRoleStatement(sys, user, create ? "CREATE" : alter ? "ALTER" : "DROP", c, hooks, result);
    }
    // The verb is tested before the word is taken. CREATE TABLESPACE therefore falls through to
    // the final false, as CREATE DIRECTORY does below.
    if ((alter || drop) && c.take("TABLESPACE")) {
        if (!needs(drop ? "DROP TABLESPACE" : "MANAGE TABLESPACE"))
            return refuse(result, oraError(1031));
        return runTablespaceStatement(sys, drop, c, version, result);
    }
    if (drop && c.take("DIRECTORY")) {
        std::string name;
        if (!takeName(c, &name))
            return refuse(result, oraError(922));
        if (!c.atEnd())
            return refuse(result, oraError(933));
        if (!needs("DROP ANY DIRECTORY"))
            return refuse(result, oraError(1031));
        if (!exists(sys, "SELECT 1 FROM DIRECTORIES WHERE NAME = ?", {name}))
            return refuse(result, oraError(4043, {name}));
        return applyAll(sys, {{"DELETE FROM DIRECTORIES WHERE NAME = ?", {name}}}, result);
    }
    // Not a statement of this catalog; result has not been filled.
    return false;
}

bool accountLocked(sqlite3 *sys, const std::string &user)
{
    return exists(sys, "SELECT 1 FROM USERS WHERE USERNAME = ? AND LOCKED <> 0", {user});
}

// The privilege counts when given to the account itself or to a role granted to it. The seeded
// CONNECT role holds it, so the grant made by grantStartingRoles is enough for a new account.
bool mayCreateSession(sqlite3 *sys, const std::string &user)
{
    return exists(
        sys,
        "SELECT 1 FROM USER_PRIVILEGES WHERE PRIVILEGE = 'CREATE SESSION' AND (USERNAME = ?1 OR USERNAME IN"
        " (SELECT GRANTED_ROLE FROM STORED_ROLE_GRANTS WHERE GRANTEE = ?1))",
        {user});
}

bool namesDbaAccountView(const std::string &sql)
{
    // Compared in upper case, as the names below are written, so the statement may use either
    // case.
    const std::string text = upperCase(sql);
    // A plain search of the text, not a parse, so a longer name matches its beginning:
    // DBA_TABLESPACE also finds DBA_TABLESPACES and DBA_TABLESPACE_GROUPS. A view added to views()
    // is not noticed here until its name is in this list.
    for (const char *view :
         {"DBA_USERS", "DBA_ROLES", "DBA_ROLE_PRIVS", "DBA_PROFILES", "DBA_TABLESPACE", "DBA_DATA_FILES",
          "DBA_FREE_SPACE", "DBA_TEMP_FILES", "DBA_TS_QUOTAS", "V_$TABLESPACE", "V_$ENCRYPTED_TABLESPACES",
          "V_$TEMP_SPACE_HEADER", "V_$TEMP_EXTENT_POOL", "DBA_SYS_PRIVS", "DBA_TAB_PRIVS", "DBA_COL_PRIVS"})
        if (text.find(view) != std::string::npos)
            return true;
    return false;
}

} // namespace standin
