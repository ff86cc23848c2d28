#pragma once

// DBMS_DEBUG: one session runs a block in debug mode (the target), a second one attaches to it and
// drives it (the controller). The target's engine reports each line start, return and the end; where
// the controller's break flags or a breakpoint ask for it, the target waits inside its statement until
// the controller continues it. Links live in a server-wide map by session id under their own lock.

#include "standins/server/plsql/Host.h"
#include "standins/server/plsql/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace plsql {

// One call in progress: its unit as "OWNER.NAME" (empty for the anonymous block), the line being
// run, the DBMS_DEBUG namespace of the unit and the innermost scope of the statement being run.
struct Frame
{
    std::string label;
    int line = 0;
    int ns = 0;
    Scope *scope = nullptr;
    bool invokerRights = false; // a unit of AUTHID CURRENT_USER: its names are its caller's
};

// The arguments of a call of a DBMS_DEBUG member, as the engine gives them.
class DebugArgs
{
public:
    virtual ~DebugArgs() = default;
    virtual size_t count() const = 0;
    virtual Value value(size_t i) = 0;
    // The variable an argument names; null when it names none.
    virtual Var *var(size_t i) = 0;
    virtual void assign(size_t i, const Value &v) = 0;
};

struct DebugLink;

class DebugSession
{
public:
    DebugSession() = default;
    DebugSession(const DebugSession &) = delete;
    DebugSession &operator=(const DebugSession &) = delete;
    // The session ends: a controller lets its target run on; a target's link ends.
    ~DebugSession();

    // DBMS_DEBUG.<name>: a constant's value; false for a name that is none.
    static bool constant(const std::string &name, Value *out);
    // A variable of DBMS_DEBUG.<type>; null for a type it does not declare.
    static VarPtr makeType(const std::string &name);

    // Calls a member; `function` tells a function call from a procedure call. An error the engine
    // raises at the call's place comes back as a PLS text; errors of the run are thrown as Raised.
    std::string call(const std::string &member, bool function, DebugArgs &args, Host &host, Value *result);

    // Whether a block run now is debugged (DEBUG_ON with an initialised link).
    bool debugging() const;
    void runStarts();
    void runEnds();
    // A line starts (or a unit is about to return); false when the run is to end (abort, break).
    bool atLine(const std::vector<Frame> &frames, Host &host);
    bool atReturn(const std::vector<Frame> &frames, Host &host);

private:
    bool event(bool line, const std::vector<Frame> &frames, Host &host);
    enum class Request { Synchronize, Continue, RuntimeInfo };
    // Waits for the target's next stop (after releasing it, for Continue) and fills runinfo as `info`
    // asks; RuntimeInfo tells the stop it is at.
    int synchronize(Request request, Var *runinfo, int info, int flags, Host &host);
    int setBreakpoint(Var *program, int line, Value *given, Host &host);
    int changeBreakpoint(const std::string &member, int number);
    int getValue(const std::string &name, int frame, Value *value);
    int setValue(int frame, const std::string &assignment);
    bool backtrace(Var *table, std::string *listing);
    void detach();

    std::shared_ptr<DebugLink> m_target;     // INITIALIZE made it
    std::shared_ptr<DebugLink> m_controlled; // ATTACH_SESSION joined it
    bool m_attached = false;                 // ATTACH_SESSION ran (perhaps to nothing)
    bool m_debugOn = false;
    int m_timeout = 3600; // seconds
};

} // namespace plsql
