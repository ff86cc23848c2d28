#pragma once

// Failures on purpose, for the tests of the program's failure paths. Each switch counts server-wide,
// over all sessions, from the moment it is set (the command line or the control request): the Nth
// statement fails with the given ORA error (with 3113, end-of-file on the channel, its session is dropped
// unanswered instead), the session that asks for a fetch after the first N is dropped unanswered (as a
// lost connection), the Nth logon is refused by closing its connection unanswered, and a statement
// holding the delay text (any statement when the text is empty) takes the delay before it runs, as a slow
// one does (a new setting of the switches ends the wait); a break ends the wait with ORA-01013.

#include "standins/wire/OraErrors.h"

#include <cstdint>
#include <string>

namespace standin {

struct FaultSwitches
{
    // The first four switches in order, as most tests give them.
    FaultSwitches(uint32_t failStatement = 0, uint32_t failCode = 0, int32_t dropAfterFetches = -1,
                  uint32_t refuseConnect = 0)
        : failStatement(failStatement), failCode(failCode), dropAfterFetches(dropAfterFetches),
          refuseConnect(refuseConnect)
    {
    }
    uint32_t failStatement = 0;    // 1-based; 0 off
    uint32_t failCode = 0;         // the ORA number the failing statement answers
    int32_t dropAfterFetches = -1; // fetches answered before the drop; -1 off
    uint32_t refuseConnect = 0;    // 1-based; 0 off
    // Only fetches of a cursor whose statement holds this text count for dropAfterFetches (empty: all),
    // so that a test cuts the job's own read whatever else runs beside it.
    std::string fetchText;
    // When set, the fetch that strikes answers this ORA error and the session lives on, instead of
    // being dropped.
    uint32_t fetchFailCode = 0;
};

struct StatementDelay
{
    uint32_t milliseconds = 0; // 0 off
    std::string text;          // the statements delayed; empty: all
    // The first statements holding text run undelayed: a test holds the row of its choice inside an
    // array, whose rows run as statements each.
    uint32_t passFirst = 0;
};

// Sets all switches and starts their counts again; answers how many faults struck since the last set.
// failDetail is the %s of the failing statement's message.
uint32_t setFaults(const FaultSwitches &switches, const StatementDelay &delay = {},
                   const std::string &failDetail = {});

// Each step of a session asks here; true when the fault strikes this step.
bool statementFaultStrikes(OraError *error);
enum class FetchFault { None, Drop, Fail };
// cursorText: the statement of the cursor fetched from; *error is set for Fail.
FetchFault fetchFaultStrikes(const std::string &cursorText, OraError *error);
bool connectFaultStrikes();
// How long the statement waits before it runs; 0 for no delay. A delayed statement waits until its
// time passed or the switches were set with another delay (setting gives the delay it was held
// under): a test holds a statement with a long delay and lets it go when it has seen what it waited
// for. Setting the same delay again, as a test does to count the faults struck, keeps it held.
uint32_t statementDelayMilliseconds(const std::string &sql, uint64_t *setting);
bool delayStillHolds(uint64_t setting);

// A command-line switch of this set ("--fail-statement N:CODE", "--drop-after-fetches N[:TEXT]",
// "--refuse-connect N", "--delay-statement MS[:TEXT]"); false with a message when the value is wrong. Other
// flags are not handled.
bool isFaultFlag(const std::string &flag);
bool parseFaultFlag(const std::string &flag, const std::string &value, FaultSwitches *switches,
                    StatementDelay *delay, std::string *error);

} // namespace standin
