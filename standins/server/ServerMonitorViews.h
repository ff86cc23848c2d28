#pragma once

// What a server monitor reads and changes on the stand-in: the sessions (V$SESSION, built from the
// live sessions at each statement, plus one background process), the names of the command codes
// they report (AUDIT_ACTIONS), the instance parameters (V$SYSTEM_PARAMETER2, over a table the server
// keeps in memory) and the server-wide counters (V$SYSSTAT); and the two statements that act on
// them, ALTER SYSTEM KILL SESSION 'sid,serial#' [IMMEDIATE] and ALTER SYSTEM SET name=value. The
// views need SELECT ANY DICTIONARY (else ORA-00942), ALTER SYSTEM its privilege (else ORA-01031).

#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One row of V$SESSION.
struct SessionRow
{
    uint64_t sid = 0;
    uint64_t serial = 0;
    std::string user; // empty: a background process (USERNAME is null)
    std::string machine;
    int command = 0;
    int64_t lastCallSeconds = 0;
    bool active = false;
};

// The server-wide counters behind V$SYSSTAT.
struct ServerCounters
{
    std::atomic<uint64_t> logons{0};
    std::atomic<uint64_t> userCommits{0};
    std::atomic<uint64_t> userRollbacks{0};
    std::atomic<uint64_t> executeCount{0};
    std::atomic<uint64_t> userCalls{0};
    // Requests answered, every kind: what a client waits for a network's latency on.
    std::atomic<uint64_t> roundTrips{0};
};
ServerCounters &serverCounters();

// The background process always listed after the user sessions.
SessionRow backgroundSession();

// The command code a session reports while it runs, or ran last, this statement.
int commandOfStatement(const std::string &sql);

// Whether the statement reads one of the monitor's views, so that they are filled first.
bool namesMonitorView(const std::string &sql);
// Fills the session's temporary tables of the views from the rows and the server's state.
bool fillMonitorViews(sqlite3 *db, const std::vector<SessionRow> &sessions, std::string *err);

struct AlterSystem
{
    enum Kind { None, Kill, Set } kind = None;
    uint64_t sid = 0, serial = 0;
    std::string name, value; // Set: the parameter in lower case and the value as written
    OraError error;          // a statement that is ALTER SYSTEM but cannot be run
};
AlterSystem parseAlterSystem(const std::string &sql);
// Sets an instance parameter; ORA-02065 for a name there is not, ORA-02097 for a value it refuses.
OraError setSystemParameter(const std::string &name, const std::string &value);

} // namespace standin
