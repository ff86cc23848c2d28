// The stand-in Oracle server: a small TCP server for tests and the demo connection. Each schema is one
// SQLite file in the data folder; users live in its SYS database; each login is one session with its own
// SQLite connection and transaction, served on its own thread.

#include "standins/server/AccountCatalog.h"
#include "standins/server/CollectionTypes.h"
#include "standins/server/ColumnLimits.h"
#include "standins/server/Dictionary.h"
#include "standins/server/DimensionStatements.h"
#include "standins/server/Faults.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/IndexDictionary.h"
#include "standins/server/JavaObjects.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/MaterializedViews.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/ObjectGrants.h"
#include "standins/server/SchemaObjectCatalog.h"
#include "standins/server/SeededViews.h"
#include "standins/server/ServerState.h"
#include "standins/server/Session.h"
#include "standins/server/TableDictionary.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TemporaryTables.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/TypeCatalog.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/ViewDictionary.h"
#include "standins/server/ViewStatements.h"
#include "standins/server/XmlSchemas.h"
#include "standins/server/plsql/Conditional.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace standin::server {
namespace {

// Opens the SYS database into the shared g_sys, which the rest of the start reads and writes, so
// main calls it before it adds users or seeds a schema. The file is made when it is missing. False
// stops the start, with the reason in err.
bool openSys(std::string &err)
{
    if (sqlite3_open_v2(schemaPath("SYS").c_str(), &g_sys, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        err = sqlite3_errmsg(g_sys);
        return false;
    }
    // A statement that meets another connection's lock waits up to 3000 ms before SQLite answers
    // SQLITE_BUSY, instead of failing at once.
    sqlite3_busy_timeout(g_sys, 3000);
    // The server's own reads of the ALL_ views see every row.
    const auto seesAll = [](sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_int(ctx, 1); };
    // SQLite keeps functions per connection, so these two answers hold for g_sys alone. The 2 and
    // the 3 are argument counts, and a call with another count would not find the function.
    sqlite3_create_function(g_sys, "korvane_sees_table", 2, SQLITE_UTF8, nullptr, seesAll, nullptr, nullptr);
    sqlite3_create_function(g_sys, "korvane_sees_unit", 3, SQLITE_UTF8, nullptr, seesAll, nullptr, nullptr);
    // A commit outlives a killed server without a flush to disk: only a power cut could take back the
    // last ones. Flushing each commit made the server's start (its dictionary) and every test slow.
    execSimple(g_sys, "PRAGMA synchronous=NORMAL");
    execSimple(g_sys, "PRAGMA journal_mode=WAL");
    // The && chain stops at the first step that fails, so err keeps that step's message and the
    // later stores are not tried. USERS comes first because the ALL_USERS view reads it, and IF
    // NOT EXISTS lets the same text run over a data folder from an earlier start.
    return execSimple(
               g_sys,
               standin::usersTableStatement() +
                   ";"
                   "CREATE TABLE IF NOT EXISTS DIRECTORIES (NAME TEXT PRIMARY KEY, PATH TEXT NOT NULL);"
                   "CREATE VIEW IF NOT EXISTS ALL_USERS AS SELECT USERNAME, USER_ID, CREATED FROM USERS;",
               &err) &&
           standin::createDictionaryCatalog(g_sys, &err) &&
           standin::createUpdatableColumnsDictionary(g_sys, &err) &&
           standin::createIdentityStore(g_sys, &err) &&
           standin::createIndexDictionary(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createObjectDictionary(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createUnitErrorStore(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createTableDictionary(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createSchemaObjectCatalog(g_sys, &err) &&
           standin::createCollectionTypeStore(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createJavaCatalog(g_sys, &err) && standin::createTemporaryTableCatalog(g_sys, &err) &&
           standin::createXmlSchemaCatalog(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createDimensionStore(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createSeededViews(g_sys, &err) && standin::createTableSettingsStore(g_sys, &err) &&
           standin::createMaterializedViewLogStore(g_sys, &err) &&
           standin::createMaterializedViewStore(g_sys, &err) && standin::createTriggerStore(g_sys, &err) &&
           standin::createAccountCatalog(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createObjectGrants(g_sys, &err);
}

// NAME:PASSWORD[:expired,sysdba,dba,anytable]
bool addUser(const std::string &argument, std::string &err)
{
    // The first colon ends the name and the second ends the password, so a password cannot hold a
    // colon. For "app:pw1:dba" c1 is 3 and c2 is 7, the password is the 7 - 3 - 1 = 3 characters
    // after the first colon, and the flags are "dba".
    size_t c1 = argument.find(':');
    if (c1 == std::string::npos) {
        err = "--user needs NAME:PASSWORD";
        return false;
    }
    size_t c2 = argument.find(':', c1 + 1);
    std::string name = upper(argument.substr(0, c1));
    std::string password = argument.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
    std::string flags = c2 == std::string::npos ? "" : argument.substr(c2 + 1);
    if (!safeSchemaName(name)) {
        err = "bad user name " + name;
        return false;
    }
    sqlite3_stmt *st = nullptr;
    // The number is one above the highest in the table, with 100 standing in while the table is
    // empty: the first user gets 101, the next 102. datetime('now') is in UTC.
    sqlite3_prepare_v2(
        g_sys,
        "INSERT OR REPLACE INTO USERS (USERNAME, PASSWORD, EXPIRED, FLAGS, USER_ID, CREATED) VALUES "
        "(?, ?, ?, ?, (SELECT COALESCE(MAX(USER_ID), 100) + 1 FROM USERS), datetime('now'))",
        -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    // The digest is a temporary string that is gone when this statement ends. SQLITE_TRANSIENT
    // makes SQLite take its own copy, which the later sqlite3_step needs.
    sqlite3_bind_text(st, 2, passwordDigest(name, password).c_str(), -1, SQLITE_TRANSIENT);
    // The flag is searched as a piece of the text, so its place in the comma list does not matter.
    // The whole list is stored as well, in FLAGS.
    sqlite3_bind_int(st, 3, flags.find("expired") != std::string::npos ? 1 : 0);
    sqlite3_bind_text(st, 4, flags.c_str(), -1, SQLITE_TRANSIENT);
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!ok)
        err = sqlite3_errmsg(g_sys);
    // The privileges and roles are granted only once the user's row is in. If either grant fails,
    // the function answers false and main ends the start.
    return ok && standin::grantUserPrivileges(g_sys, name, flags, &err) &&
           standin::grantStartingRoles(g_sys, name, flags, &err);
}

// SCHEMA=file.sql: runs the file in the schema's database when that database is new.
bool seedSchema(const std::string &argument, std::string &err)
{
    size_t eq = argument.find('=');
    std::string name = upper(argument.substr(0, eq));
    if (eq == std::string::npos || !safeSchemaName(name)) {
        err = "--seed needs SCHEMA=FILE";
        return false;
    }
    // A schema that already has its file counts as seeded, so a restart with the same --seed
    // option keeps the data and does not even open the SQL file.
    if (access(schemaPath(name).c_str(), F_OK) == 0)
        return true;
    FILE *f = fopen(argument.substr(eq + 1).c_str(), "rb");
    if (!f) {
        err = "cannot read " + argument.substr(eq + 1);
        return false;
    }
    std::string sql;
    char buf[4096];
    size_t r;
    while ((r = fread(buf, 1, sizeof buf, f)) > 0)
        sql.append(buf, r);
    fclose(f);
    sqlite3 *db = nullptr;
    sqlite3_open(schemaPath(name).c_str(), &db);
    bool ok = execSimple(db, sql, &err);
    sqlite3_close(db);
    return ok;
}

// SCHEMA=statements: Oracle statements, each ended by a line holding "/", run as the schema's user
// through the session path; the first failure stops the start, naming its line.
bool seedStatements(const std::string &argument, std::string &err)
{
    const size_t eq = argument.find('=');
    const std::string name = upper(argument.substr(0, eq));
    // The test for "=" comes after the stream is opened, so one condition covers a missing "=", a
    // bad schema name and a file that cannot be read.
    std::ifstream file(eq == std::string::npos ? std::string() : argument.substr(eq + 1));
    if (eq == std::string::npos || !safeSchemaName(name) || !file) {
        err = "--seed-statements needs SCHEMA=FILE";
        return false;
    }
    // No client is behind this session: -1 takes the place of the socket that main gives to a
    // served one. The same session runs the whole file, statement after statement.
    Session session(-1);
    std::string line, statement;
    int number = 0, first = 0;
    while (std::getline(file, line)) {
        ++number;
        // Blank lines ahead of a statement are passed over so that `first` lands on its first real
        // line. Inside a statement they are kept, because they may be part of a unit's source or
        // of a string.
        if (line.find_first_not_of(" \t\r") == std::string::npos && statement.empty())
            continue;
        if (line.find_first_not_of(" \t\r") != std::string::npos &&
            line.substr(line.find_first_not_of(" \t\r"), 1) == "/" &&
            line.find_last_not_of(" \t\r") == line.find_first_not_of(" \t\r")) {
            OraError e;
            if (!session.runAs(name, statement, e)) {
                err = argument.substr(eq + 1) + ":" + std::to_string(first) + ": " + e.text;
                return false;
            }
            statement.clear();
            continue;
        }
        if (statement.empty())
            first = number;
        statement += line + "\n";
    }
    // Text left after the last "/" would otherwise be dropped without a word, so it stops the
    // start and names the line where that statement begins.
    if (statement.find_first_not_of(" \t\r\n") != std::string::npos) {
        err = argument.substr(eq + 1) + ":" + std::to_string(first) + ": a statement without its \"/\" line";
        return false;
    }
    return true;
}

// Every schema of the data folder, whoever made its file (a seed, a session, an older server), is
// opened as the server's own statements leave one: its views readable under both of its names and its
// tables checking the lengths and kinds of their values. What an older server left otherwise is
// mended, each view mended named in the log.
void mendDataFolder()
{
    std::set<std::string> schemas;
    if (DIR *dir = opendir(g_options.dataDir.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The size test leaves at least one character before ".db" and keeps the start
            // position given to compare from wrapping below zero. A WAL file such as APP.db-wal
            // does not end in ".db" and is passed over, and SYS.db is left out because it is the
            // server's own catalog.
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0 &&
                safeSchemaName(name.substr(0, name.size() - 3)) && name != "SYS.db")
                schemas.insert(name.substr(0, name.size() - 3));
        }
        closedir(dir);
    }
    // A view may name a schema whose file is not made yet.
    std::set<std::string> names = schemas;
    sqlite3_stmt *st = nullptr;
    // Users who have no file yet add to the names a view may use, but not to the schemas opened
    // below. If the prepare fails, st stays null, and finalizing null does nothing.
    if (sqlite3_prepare_v2(g_sys, "SELECT USERNAME FROM USERS", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            names.insert(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string &schema : schemas) {
        for (const std::string &line : standin::mendStoredViews(schemaPath(schema), schema, names))
            fprintf(stderr, "standin: %s\n", line.c_str());
        sqlite3 *db = nullptr;
        // Opened without SQLITE_OPEN_CREATE, so a file that has gone since the folder was read is
        // not made again as an empty one. SQLite can hand back a connection even when the open
        // fails, which is why the close stands outside the test.
        if (sqlite3_open_v2(schemaPath(schema).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            standin::addColumnLimitsAtOnce(db, schema);
        sqlite3_close(db);
    }
}

// The types declared by CREATE TYPE are kept with their sources; the catalog reads them again at the
// start, oldest first.
void restoreStoredTypes()
{
    // The statements run against a database in memory that is dropped at the end, so no schema
    // file is opened here. What lasts is what the type catalog takes in from each statement.
    sqlite3 *scratch = nullptr;
    sqlite3_open(":memory:", &scratch);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(g_sys,
                           "SELECT OWNER, SOURCE FROM STORED_UNITS WHERE TYPE = 'TYPE' ORDER BY CREATED", -1,
                           &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            int code = 0;
            std::string text;
            // The stored source begins after CREATE OR REPLACE, so those words are put back to
            // make a whole statement. The code and text it sets are not read here, so a type that
            // fails does not stop the start.
            standin::runTypeStatement(scratch, reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                      "CREATE OR REPLACE " + std::string(reinterpret_cast<const char *>(
                                                                 sqlite3_column_text(st, 1))),
                                      code, text);
        }
    sqlite3_finalize(st);
    sqlite3_close(scratch);
}

// Returns 2 so that main can write "return usage()" for a bad command line. A start that fails
// later, such as a seed that does not run, returns 1 instead.
int usage()
{
    fprintf(
        stderr,
        "usage: korvane-standin-server --data DIR [--port N] [--host ADDR] [--banner TEXT]\n"
        "                              [--user NAME:PASSWORD[:expired,sysdba,dba,anytable]]... [--seed SCHEMA=FILE.sql]...\n"
        "                              [--seed-statements SCHEMA=FILE]...\n"
        "                              [--directory NAME=PATH]... [--warn-on TEXT] [--fail-logon NUMBER[:TEXT]]\n"
        "                              [--dictionary FILE.sql]... [--fail-statement N:CODE] [--drop-after-fetches N[:TEXT]]\n"
        "                              [--refuse-connect N] [--delay-statement MS[:TEXT]] [--fault-control]\n"
        "                              [--round-trip-delay MS]\n");
    return 2;
}

} // namespace
} // namespace standin::server

// The order of the start matters: options, faults, the SYS database, users, stored types, SQL
// seeds, mending, statement seeds, directories, and the socket last. A client can therefore
// connect only once the data is ready.
int main(int argc, char **argv)
{
    using namespace standin::server;
    std::vector<std::string> directories;
    standin::FaultSwitches faults;
    standin::StatementDelay delay;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the option's value. When the option is the last argument it answers an
        // empty string and does not read past argv.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--data")
            g_options.dataDir = next();
        else if (a == "--port")
            g_options.port = atoi(next().c_str());
        else if (a == "--host")
            g_options.host = next();
        else if (a == "--banner") {
            g_options.banner = next();
            plsql::setServerRelease(standin::versionOfBanner(g_options.banner));
        } else if (a == "--user")
            g_options.users.push_back(next());
        else if (a == "--seed")
            g_options.seeds.push_back(next());
        else if (a == "--seed-statements")
            g_options.seedStatements.push_back(next());
        else if (a == "--warn-on")
            g_options.warnOn = next();
        else if (a == "--dictionary") {
            std::ifstream file(next());
            if (!file)
                return usage();
            // The option may be repeated, and the files are joined in order. The added line end
            // keeps a last line without one, a "--" comment for instance, from swallowing the
            // first line of the next file.
            g_options.dictionarySeed += std::string(std::istreambuf_iterator<char>(file), {}) + "\n";
        } else if (a == "--directory")
            directories.push_back(next());
        else if (a == "--fail-logon") {
            // NUMBER[:TEXT]; the text may be empty, as some servers and tunnels leave it.
            const std::string value = next();
            const size_t colon = value.find(':');
            g_options.failLogon = atoi(value.substr(0, colon).c_str());
            g_options.failLogonText = colon == std::string::npos ? std::string() : value.substr(colon + 1);
            // atoi gives 0 for text that does not start with a number, so both "abc" and "0" end
            // in the usage text. "1017:denied" gives the number 1017 and the text "denied".
            if (g_options.failLogon <= 0)
                return usage();
        } else if (a == "--round-trip-delay") {
            const std::string value = next();
            char *end = nullptr;
            const long ms = strtol(value.c_str(), &end, 10);
            // The end pointer refuses trailing text such as "5ms". An empty value needs its own
            // test, since strtol would read it as 0 with nothing left over. The upper bound also
            // makes the cast to int below exact.
            if (value.empty() || *end || ms < 0 || ms > 60000)
                return usage();
            g_options.roundTripDelayMs = static_cast<int>(ms);
        } else if (a == "--fault-control") {
            g_options.faultControl = true;
        } else if (standin::isFaultFlag(a)) {
            std::string err;
            if (!standin::parseFaultFlag(a, next(), &faults, &delay, &err)) {
                fprintf(stderr, "standin: %s\n", err.c_str());
                return usage();
            }
        } else
            return usage();
    }
    if (g_options.dataDir.empty())
        return usage();
    // The switches were gathered in locals while the options were read. They are set in one go
    // here, before the first session is made.
    standin::setFaults(faults, delay);
    std::string err;
    if (!openSys(err)) {
        fprintf(stderr, "standin: %s\n", err.c_str());
        return 1;
    }
    for (const std::string &u : g_options.users)
        if (!addUser(u, err)) {
            fprintf(stderr, "standin: %s\n", err.c_str());
            return 1;
        }
    restoreStoredTypes();
    // Statements seed only a schema that is new when the server starts.
    std::vector<std::string> newSchemaStatements;
    // The files are looked for before seedSchema runs, because it creates them. With both --seed
    // and --seed-statements for a new schema APP, a later look would find APP.db and leave its
    // statements out.
    for (const std::string &s : g_options.seedStatements)
        if (access(schemaPath(upper(s.substr(0, s.find('=')))).c_str(), F_OK) != 0)
            newSchemaStatements.push_back(s);
    for (const std::string &s : g_options.seeds)
        if (!seedSchema(s, err)) {
            fprintf(stderr, "standin: %s\n", err.c_str());
            return 1;
        }
    // Runs after the SQL seeds, so that a file made a moment ago by plain SQL gets the same views
    // and column limits as an older one.
    mendDataFolder();
    for (const std::string &s : newSchemaStatements)
        if (!seedStatements(s, err)) {
            fprintf(stderr, "standin: %s\n", err.c_str());
            return 1;
        }
    for (const std::string &d : directories) {
        size_t eq = d.find('=');
        if (eq == std::string::npos)
            return usage();
        // NAME is the primary key, so a later --directory with the same name replaces the earlier
        // path. The name is put in upper case, while the path stays as it was given.
        execSimple(g_sys, "INSERT OR REPLACE INTO DIRECTORIES VALUES (" +
                              quoteLiteral(upper(d.substr(0, eq))) + ", " + quoteLiteral(d.substr(eq + 1)) +
                              ")");
    }

    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // Lets a restarted server bind its port again while connections of the previous run are still
    // in TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(g_options.port));
    // The host has to be a numeric IPv4 address: inet_pton does not look up names, so "localhost"
    // ends in the error below.
    if (inet_pton(AF_INET, g_options.host.c_str(), &addr.sin_addr) != 1 ||
        bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(listener, 64) != 0) {
        fprintf(stderr, "standin: cannot listen on %s:%d: %s\n", g_options.host.c_str(), g_options.port,
                strerror(errno));
        return 1;
    }
    socklen_t len = sizeof addr;
    // With port 0 the system picks a free port at bind. Reading the address back gives the real
    // number for the LISTENING line.
    getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    printf("LISTENING %d\n", ntohs(addr.sin_port));
    // Output to a pipe is buffered in blocks, so without the flush a program that waits for the
    // LISTENING line would not see it.
    fflush(stdout);

    for (;;) {
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // A signal can interrupt accept4 without any fault of the socket, so the call is
            // simply made again.
            if (errno == EINTR)
                continue;
            break;
        }
        int nodelay = 1;
        // Sends small packets at once. In a protocol of short requests and replies, the kernel's
        // joining of small writes would add a delay to many round trips.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, sizeof nodelay);
        // The descriptor is captured by value because the detached thread outlives this turn of
        // the loop. The Session lives on that thread's stack and ends when serve returns.
        std::thread([fd]() {
            Session session(fd);
            session.serve();
        }).detach();
    }
    return 0;
}
