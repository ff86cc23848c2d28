/*
 * Lets one session stop, inspect and steer the PL/SQL run of another. A target creates a DebugLink
 * with INITIALIZE and publishes it under an id; a controller finds it by that id with
 * ATTACH_SESSION, and both then share its state under its mutex. The run's hooks (runStarts,
 * atLine, atReturn, runEnds) record stops, and event() blocks the target until the controller
 * continues, detaches or the timeout passes. On the other side synchronize() waits for a stop not
 * yet reported, and the value, breakpoint and backtrace calls work on the stopped frames. One
 * DebugSession can hold both roles, through m_target and m_controlled.
 */
#include "standins/server/plsql/Debugger.h"

#include "standins/server/plsql/Parser.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>

namespace plsql {

namespace {

// The package's public numbers.
enum : int {
    kSuccess = 0,
    kErrorBogusFrame = 1,
    kErrorNoSuchObject = 3,
    kErrorIllegalValue = 5,
    kErrorNameIncomplete = 11,
    kErrorIllegalLine = 12,
    kErrorNoSuchBreakpoint = 13,
    kErrorIdleBreakpoint = 14,
    kErrorBadHandle = 16,
    kErrorUnimplemented = 17,
    kErrorIndexedTable = 18,
    kErrorCommunication = 29,
    kErrorTimeout = 31,
    kErrorNullValue = 32,
    // Two bits, 8 and 4. A test must compare the masked value with the whole constant, as event()
    // does, since a plain non-zero test would also accept one of the bits alone.
    kBreakAnyCall = 12,
    kBreakReturn = 16,
    kBreakNextLine = 32,
    kBreakAnyReturn = 512,
    kAbortExecution = 8192,
    kInfoStackDepth = 2,
    kInfoBreakpoint = 4,
    kInfoLineInfo = 8,
    kInfoOerInfo = 32,
    kReasonStarting = 2,
    kReasonBreakpoint = 3,
    kReasonReturn = 7,
    kReasonFinish = 8,
    kReasonLine = 9,
    kReasonAbort = 21,
};

// The numbers PL/SQL code can read by name. Those this code also uses itself come from the enum
// above, so the two cannot drift apart.
const std::map<std::string, int> &constants()
{
    static const std::map<std::string, int> table = {{"SUCCESS", kSuccess},
                                                     {"ERROR_BOGUS_FRAME", kErrorBogusFrame},
                                                     {"ERROR_NO_DEBUG_INFO", 2},
                                                     {"ERROR_NO_SUCH_OBJECT", kErrorNoSuchObject},
                                                     {"ERROR_UNKNOWN_TYPE", 4},
                                                     {"ERROR_ILLEGAL_VALUE", kErrorIllegalValue},
                                                     {"ERROR_ILLEGAL_NULL", 6},
                                                     {"ERROR_VALUE_MALFORMED", 7},
                                                     {"ERROR_OTHER", 8},
                                                     {"ERROR_NAME_INCOMPLETE", kErrorNameIncomplete},
                                                     {"ERROR_ILLEGAL_LINE", kErrorIllegalLine},
                                                     {"ERROR_NO_SUCH_BREAKPT", kErrorNoSuchBreakpoint},
                                                     {"ERROR_IDLE_BREAKPT", kErrorIdleBreakpoint},
                                                     {"ERROR_STALE_BREAKPT", 15},
                                                     {"ERROR_BAD_HANDLE", kErrorBadHandle},
                                                     {"ERROR_UNIMPLEMENTED", kErrorUnimplemented},
                                                     {"ERROR_INDEXED_TABLE", kErrorIndexedTable},
                                                     {"ERROR_ILLEGAL_INDEX", 19},
                                                     {"ERROR_DEFERRED", 27},
                                                     {"ERROR_EXCEPTION", 28},
                                                     {"ERROR_COMMUNICATION", kErrorCommunication},
                                                     {"ERROR_TIMEOUT", kErrorTimeout},
                                                     {"ERROR_NULLVALUE", kErrorNullValue},
                                                     {"ERROR_NULLCOLLECTION", 40},
                                                     {"NAMESPACE_CURSOR", 0},
                                                     {"NAMESPACE_PKGSPEC_OR_TOPLEVEL", 1},
                                                     {"NAMESPACE_PKG_BODY", 2},
                                                     {"NAMESPACE_TRIGGER", 3},
                                                     {"NAMESPACE_NONE", 255},
                                                     {"LIBUNITTYPE_CURSOR", 0},
                                                     {"LIBUNITTYPE_PROCEDURE", 7},
                                                     {"LIBUNITTYPE_FUNCTION", 8},
                                                     {"LIBUNITTYPE_PACKAGE", 9},
                                                     {"LIBUNITTYPE_PACKAGE_BODY", 11},
                                                     {"LIBUNITTYPE_TRIGGER", 12},
                                                     {"LIBUNITTYPE_UNKNOWN", -1},
                                                     {"BREAK_EXCEPTION", 2},
                                                     {"BREAK_ANY_CALL", kBreakAnyCall},
                                                     {"BREAK_RETURN", kBreakReturn},
                                                     {"BREAK_NEXT_LINE", kBreakNextLine},
                                                     {"BREAK_ANY_RETURN", kBreakAnyReturn},
                                                     {"BREAK_HANDLER", 2048},
                                                     {"ABORT_EXECUTION", kAbortExecution},
                                                     {"INFO_GETSTACKDEPTH", kInfoStackDepth},
                                                     {"INFO_GETBREAKPOINT", kInfoBreakpoint},
                                                     {"INFO_GETLINEINFO", kInfoLineInfo},
                                                     {"INFO_GETOERINFO", kInfoOerInfo},
                                                     {"REASON_NONE", 0},
                                                     {"REASON_INTERPRETER_STARTING", kReasonStarting},
                                                     {"REASON_BREAKPOINT", kReasonBreakpoint},
                                                     {"REASON_ENTER", 6},
                                                     {"REASON_RETURN", kReasonReturn},
                                                     {"REASON_FINISH", kReasonFinish},
                                                     {"REASON_LINE", kReasonLine},
                                                     {"REASON_INTERRUPT", 10},
                                                     {"REASON_EXCEPTION", 11},
                                                     {"REASON_EXIT", 15},
                                                     {"REASON_TIMEOUT", 17},
                                                     {"REASON_ABORT", kReasonAbort},
                                                     {"DEFAULT_TIMEOUT", 3600}};
    return table;
}

// Members: whether each is a function.
const std::map<std::string, bool> &members()
{
    static const std::map<std::string, bool> table = {
        {"INITIALIZE", true},        {"DEBUG_ON", false},         {"DEBUG_OFF", false},
        {"ATTACH_SESSION", false},   {"DETACH_SESSION", false},   {"SET_TIMEOUT", true},
        {"SYNCHRONIZE", true},       {"CONTINUE", true},          {"SET_BREAKPOINT", true},
        {"DELETE_BREAKPOINT", true}, {"ENABLE_BREAKPOINT", true}, {"DISABLE_BREAKPOINT", true},
        {"GET_VALUE", true},         {"SET_VALUE", true},         {"PRINT_BACKTRACE", false},
        {"GET_RUNTIME_INFO", true}};
    return table;
}

VarPtr scalar(const std::string &base)
{
    auto v = std::make_shared<Var>();
    v->type.base = base;
    if (base == "VARCHAR2")
        v->type.length = 128;
    return v;
}

// Fills the order list along with the map; synchronize() walks fieldOrder to clear a record, so a
// field missing there would keep its old value.
VarPtr record(const std::vector<std::pair<std::string, VarPtr>> &fields)
{
    auto v = std::make_shared<Var>();
    v->shape = Var::Record;
    for (const auto &[name, field] : fields) {
        v->fieldOrder.push_back(name);
        v->fields[name] = field;
    }
    return v;
}

// Builds new variables on each call, so no two records share a field. The NAMESPACE field is also
// how call() recognises a record of this type.
VarPtr programInfo()
{
    return record({{"NAMESPACE", scalar("BINARY_INTEGER")},
                   {"NAME", scalar("VARCHAR2")},
                   {"OWNER", scalar("VARCHAR2")},
                   {"DBLINK", scalar("VARCHAR2")},
                   {"LINE#", scalar("BINARY_INTEGER")},
                   {"LIBUNITTYPE", scalar("BINARY_INTEGER")},
                   {"ENTRYPOINTNAME", scalar("VARCHAR2")}});
}

// PROGRAM is a nested record, and its presence is how call() recognises this type.
VarPtr runtimeInfo()
{
    return record({{"LINE#", scalar("BINARY_INTEGER")},
                   {"TERMINATED", scalar("BINARY_INTEGER")},
                   {"BREAKPOINT", scalar("BINARY_INTEGER")},
                   {"STACKDEPTH", scalar("BINARY_INTEGER")},
                   {"INTERPRETERDEPTH", scalar("BINARY_INTEGER")},
                   {"REASON", scalar("BINARY_INTEGER")},
                   {"PROGRAM", programInfo()},
                   {"OER", scalar("PLS_INTEGER")}});
}

// A name the record does not have is ignored; fieldValue() likewise answers NULL for one.
void setField(Var &rec, const std::string &name, const Value &v)
{
    auto it = rec.fields.find(name);
    if (it != rec.fields.end())
        it->second->value = v;
}

Value fieldValue(const Var &rec, const std::string &name)
{
    auto it = rec.fields.find(name);
    return it == rec.fields.end() ? Value{} : it->second->value;
}

// The label is split at its first dot: HR.PAY gives owner HR here and PAY in unitName(). A label
// without a dot has no owner and is the name as a whole.
std::string owner(const Frame &f)
{
    const size_t dot = f.label.find('.');
    return dot == std::string::npos ? std::string() : f.label.substr(0, dot);
}

std::string unitName(const Frame &f)
{
    const size_t dot = f.label.find('.');
    return dot == std::string::npos ? f.label : f.label.substr(dot + 1);
}

// Maps a namespace number to a LIBUNITTYPE number: 1 to 7, 2 to 11, 3 to 12, and any other to 0.
int libunitType(int ns)
{
    return ns == 1 ? 7 : ns == 2 ? 11 : ns == 3 ? 12 : 0;
}

// Overwrites every field programInfo() creates, so nothing from an earlier use of the record
// remains. A default Frame serves to reset it.
void fillProgram(Var &program, const Frame &f)
{
    setField(program, "NAMESPACE", Value::num(f.ns));
    setField(program, "OWNER", Value::str(owner(f)));
    setField(program, "NAME", Value::str(unitName(f)));
    setField(program, "DBLINK", Value{});
    setField(program, "LINE#", Value::num(f.line));
    setField(program, "LIBUNITTYPE", Value::num(libunitType(f.ns)));
    setField(program, "ENTRYPOINTNAME", Value{});
}

Value number(int n)
{
    return Value::num(static_cast<double>(n));
}

// The lines of a unit that hold a statement.
void statementLines(const std::vector<StmtPtr> &list, std::set<int> *lines);

// Works with statementLines() in mutual recursion, through nested subprograms, the body and the
// exception handlers. Lines that hold only declarations are not collected. A null block adds
// nothing, so callers need not test for one.
void blockLines(const Block *b, std::set<int> *lines)
{
    if (!b)
        return;
    for (const Decl &d : b->decls)
        if (d.kind == Decl::Subprogram && d.routine)
            blockLines(d.routine->block.get(), lines);
    statementLines(b->body, lines);
    for (const Handler &h : b->handlers)
        statementLines(h.body, lines);
}

void statementLines(const std::vector<StmtPtr> &list, std::set<int> *lines)
{
    for (const StmtPtr &s : list) {
        lines->insert(s->at.line);
        for (const auto &branch : s->branches)
            statementLines(branch, lines);
        statementLines(s->elseBody, lines);
        statementLines(s->body, lines);
        blockLines(s->block.get(), lines);
    }
}

// Covers each place a unit keeps code: its own routine, its block, and the subprograms among its
// items. setBreakpoint() refuses lines outside this set.
std::set<int> unitLines(const Unit &u)
{
    std::set<int> lines;
    if (u.routine)
        blockLines(u.routine->block.get(), &lines);
    blockLines(u.block.get(), &lines);
    for (const Decl &d : u.items)
        if (d.kind == Decl::Subprogram && d.routine)
            blockLines(d.routine->block.get(), &lines);
    // A compound trigger's statements stand in its timing-point sections.
    for (const TimingPoint &p : u.points)
        blockLines(p.block.get(), &lines);
    return lines;
}

std::string upper(std::string s)
{
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which a plain char may hold.
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// event() matches on namespace, owner, name and line together; the number only identifies the
// breakpoint to the controller.
struct Breakpoint
{
    int number = 0, ns = 0, line = 0;
    std::string owner, name;
    bool enabled = true;
};

// What a target and its controller share.
struct DebugLink
{
    // Set in INITIALIZE before the link can be found in g_links and not written afterwards, which
    // is why ATTACH_SESSION may read the user without taking the mutex.
    std::string id, user;
    // Guards the fields that follow. It is not held together with g_linksMutex anywhere here;
    // keeping it so rules out a deadlock between the two.
    std::mutex mutex;
    std::condition_variable changed;
    // runStarts() sets Running, a stop moves to Stopped and back, runEnds() sets Ended. Attaching
    // again after the end was reported returns it to Idle.
    enum Phase { Idle, Running, Stopped, Ended } phase = Idle;
    // Unequal counters mean there is news: with stops 3 and reported 2 a controller returns at
    // once, with 3 and 3 it waits for the fourth.
    uint64_t stops = 0, reported = 0; // stops reached (the end counts) and reported to the controller
    bool firstEvent = false;          // the run has reported nothing yet
    bool released = false;            // the controller detached or went: the run goes on unstopped
    bool targetGone = false;
    // The stop: the frames while the target waits, why it stopped.
    std::vector<Frame> frames;
    int reason = 0, breakpoint = 0;
    // The controller's last continue.
    uint64_t resumes = 0;
    int flags = 0;
    // The stack depth at the stop the controller continued from; the stepping flags are judged
    // against it.
    size_t depth = 0;
    std::vector<Breakpoint> breakpoints;
    // Only ever counts up, so the number of a deleted breakpoint is not given out again.
    int nextBreakpoint = 1;
};

namespace {

std::mutex g_linksMutex;
// Weak pointers, so the registry keeps no link alive. The sessions own them, and a lookup has to
// lock() the entry and cope with null.
std::map<std::string, std::weak_ptr<DebugLink>> g_links;

// Sixteen hex digits from one generator shared by all threads, hence the mutex. Uniqueness is not
// ensured here; INITIALIZE repeats the call while the id is in use.
std::string newSessionId()
{
    static std::mutex m;
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789ABCDEF";
    std::lock_guard<std::mutex> lock(m);
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += digits[random() % 16];
    return id;
}

// Ends a controller's wait with ORA-01013 when the host reports an interrupt.
[[noreturn]] void cancelled()
{
    throw Raised{1013, oraText(1013, "user requested cancel of current operation"), nullptr, {}};
}

} // namespace

bool DebugSession::constant(const std::string &name, Value *out)
{
    auto it = constants().find(name);
    if (it == constants().end())
        return false;
    *out = number(it->second);
    return true;
}

// Answers null for an unknown type name. A BACKTRACE_TABLE's element is a template that
// backtrace() clones for each entry.
VarPtr DebugSession::makeType(const std::string &name)
{
    if (name == "PROGRAM_INFO")
        return programInfo();
    if (name == "RUNTIME_INFO")
        return runtimeInfo();
    if (name == "BACKTRACE_TABLE") {
        auto t = std::make_shared<Var>();
        t->shape = Var::Table;
        t->element = programInfo();
        return t;
    }
    return nullptr;
}

// Ends both roles. detach() frees a target that may be waiting for this session, then targetGone
// wakes a controller that waits for this one, and last the id leaves the registry. The link itself
// lives on while a controller still holds it.
DebugSession::~DebugSession()
{
    detach();
    if (m_target) {
        std::lock_guard<std::mutex> lock(m_target->mutex);
        m_target->targetGone = true;
        m_target->changed.notify_all();
    }
    if (m_target) {
        std::lock_guard<std::mutex> lock(g_linksMutex);
        g_links.erase(m_target->id);
    }
}

// Releasing wakes a stopped target and makes its later events pass without stopping. Calling it
// with nothing attached is harmless, and breakpoints stay in the link for a later attach.
void DebugSession::detach()
{
    if (m_controlled) {
        std::lock_guard<std::mutex> lock(m_controlled->mutex);
        m_controlled->released = true;
        m_controlled->changed.notify_all();
    }
    m_controlled.reset();
    m_attached = false;
}

// runStarts(), runEnds(), atLine() and atReturn() use m_target without a test, so they may be
// called only while a target link exists, which a true answer here confirms.
bool DebugSession::debugging() const
{
    return m_debugOn && m_target;
}

void DebugSession::runStarts()
{
    std::lock_guard<std::mutex> lock(m_target->mutex);
    m_target->phase = DebugLink::Running;
    m_target->firstEvent = true;
    // Clears the stepping flags of the previous run. Breakpoints are kept and apply to the new run
    // as well.
    m_target->flags = 0;
    m_target->frames.clear();
}

void DebugSession::runEnds()
{
    std::lock_guard<std::mutex> lock(m_target->mutex);
    m_target->phase = DebugLink::Ended;
    m_target->frames.clear();
    m_target->reason = kReasonFinish;
    // The end counts as a stop, so a waiting controller wakes and learns of it. Unlike event(),
    // this does not wait for an answer.
    ++m_target->stops;
    m_target->changed.notify_all();
}

bool DebugSession::atLine(const std::vector<Frame> &frames, Host &host)
{
    return event(true, frames, host);
}

bool DebugSession::atReturn(const std::vector<Frame> &frames, Host &host)
{
    return event(false, frames, host);
}

// Decides whether to stop and, if so, blocks the target's thread. True means the run goes on, also
// after a timeout or a detach; false means it was interrupted or the controller asked for an
// abort.
bool DebugSession::event(bool line, const std::vector<Frame> &frames, Host &host)
{
    DebugLink &link = *m_target;
    std::unique_lock<std::mutex> lock(link.mutex);
    if (link.released)
        return true;
    int reason = 0, breakpoint = 0;
    // The first event of a run stops whatever the breakpoints and flags say, which gives the
    // controller its chance to set them.
    if (link.firstEvent) {
        reason = kReasonStarting;
    } else if (line) {
        // The last frame is the innermost, the one executing. A line event therefore needs at
        // least one frame.
        const Frame &f = frames.back();
        for (const Breakpoint &b : link.breakpoints)
            if (b.enabled && b.ns == f.ns && b.line == f.line && b.owner == owner(f) &&
                b.name == unitName(f)) {
                reason = kReasonBreakpoint;
                breakpoint = b.number;
            }
        // Say the controller continued at depth 2. With kBreakNextLine a line at depth 3, inside a
        // called routine, runs on, and the next line at depth 2 or 1 stops. With kBreakAnyReturn
        // only depth 1 stops. With kBreakAnyCall the next line stops at any depth. A breakpoint
        // already found takes precedence over all three.
        const size_t depth = frames.size();
        if (!reason && (((link.flags & kBreakNextLine) && depth <= link.depth) ||
                        ((link.flags & kBreakAnyCall) == kBreakAnyCall) ||
                        ((link.flags & kBreakAnyReturn) && depth < link.depth)))
            reason = kReasonLine;
    } else if ((link.flags & kBreakReturn) && frames.size() == link.depth) {
        // Reached on a return event only, when the routine that was current at the last continue
        // is the one returning.
        reason = kReasonReturn;
    }
    link.firstEvent = false;
    if (!reason)
        return true;
    link.phase = DebugLink::Stopped;
    link.frames = frames;
    link.reason = reason;
    link.breakpoint = breakpoint;
    ++link.stops;
    link.changed.notify_all();
    // A snapshot to compare with: a changed count means a continue arrived during this stop, which
    // a flag left over from an earlier one could not tell.
    const uint64_t resumes = link.resumes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(m_timeout);
    bool interrupted = false;
    while (link.resumes == resumes && !link.released && std::chrono::steady_clock::now() < until) {
        if (host.interrupted()) {
            interrupted = true;
            break;
        }
        // Gives up the mutex while waiting, so the controller can read frames and values. The 20
        // ms limit is there because host.interrupted() has to be polled; nothing notifies the
        // condition for it.
        link.changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    link.phase = DebugLink::Running;
    // The frames hold plain pointers to scopes of the running code, which may vanish once the
    // target moves on, so they must not stay in the link.
    link.frames.clear();
    // A stop the target left on its own is gone: a later SYNCHRONIZE answers the next one.
    if (link.resumes == resumes)
        link.reported = link.stops;
    // The flags count only if a continue came during this stop. After a timeout they still hold
    // the previous continue's value and must not abort the run.
    const bool abort = link.resumes != resumes && (link.flags & kAbortExecution);
    if (abort)
        link.reason = kReasonAbort;
    return !interrupted && !abort;
}

// An empty string means the call went through; otherwise the text is the compile error. Status
// codes of the package go into *result, so a failed debugger request is still a successful call.
std::string DebugSession::call(const std::string &member, bool function, DebugArgs &args, Host &host,
                               Value *result)
{
    auto it = members().find(member);
    if (it == members().end())
        return "PLS-00302: component '" + member + "' must be declared";
    if (it->second != function)
        return function ? "PLS-00222: no function with name '" + member + "' exists in this scope"
                        : "PLS-00221: '" + member + "' is not a procedure or is undefined";
    const auto wrongArgs = [&] {
        return "PLS-00306: wrong number or types of arguments in call to '" + member + "'";
    };
    // A missing, NULL or non-numeric argument gives the fallback. Fractions are cut off, so 2.7
    // becomes 2.
    const auto intArg = [&](size_t i, int fallback) {
        if (i >= args.count())
            return fallback;
        const Value v = args.value(i);
        double d = 0;
        if (v.isNull() || toNumber(v, &d))
            return fallback;
        return static_cast<int>(d);
    };
    // A record of the package's type, told by one of its fields.
    const auto recordArg = [&](size_t i, const char *field) -> Var * {
        Var *v = i < args.count() ? args.var(i) : nullptr;
        return v && v->shape == Var::Record && v->fields.count(field) ? v : nullptr;
    };
    // What the stand-in leaves out of the package's procedures and of INITIALIZE.
    const std::string unimplemented = "PLS-00999: implementation restriction (may be temporary) " + member;
    if (member == "INITIALIZE") {
        if (args.count() > 0 && !args.value(0).isNull())
            return unimplemented;
        // Repeated calls return the same id. A new link would cut off a controller that is already
        // attached.
        if (!m_target) {
            m_target = std::make_shared<DebugLink>();
            m_target->user = host.sessionUser();
            // Held from choosing the id to storing it, so that two sessions cannot settle on the
            // same one.
            std::lock_guard<std::mutex> lock(g_linksMutex);
            do
                m_target->id = newSessionId();
            while (g_links.count(m_target->id));
            g_links[m_target->id] = m_target;
        }
        *result = Value::str(m_target->id);
        return {};
    }
    if (member == "DEBUG_ON") {
        if (args.count() > 1 && args.value(1).kind == Value::Bool && args.value(1).boolean)
            return unimplemented;
        m_debugOn = true;
        return {};
    }
    if (member == "DEBUG_OFF") {
        m_debugOn = false;
        return {};
    }
    if (member == "ATTACH_SESSION") {
        if (args.count() < 1 || args.count() > 2)
            return wrongArgs();
        const std::string id = asText(args.value(0));
        // The earlier target is released before the new id is looked up, so it is let go even when
        // the new attach is refused.
        detach();
        std::shared_ptr<DebugLink> link;
        {
            std::lock_guard<std::mutex> lock(g_linksMutex);
            auto found = g_links.find(id);
            link = found == g_links.end() ? nullptr : found->second.lock();
        }
        if (link && link->user != host.sessionUser())
            throw Raised{1031, oraText(1031, "insufficient privileges"), nullptr, {}};
        // Set even when the id is unknown. Such a controller gets no error here; its SYNCHRONIZE
        // waits out the timeout instead.
        m_attached = true;
        m_controlled = link;
        if (link) {
            std::lock_guard<std::mutex> lock(link->mutex);
            // Undoes an earlier detach, after which the target would not stop any more.
            link->released = false;
            // A run whose end was told is over: attached again, the controller waits for the next one.
            if (link->phase == DebugLink::Ended && link->reported == link->stops)
                link->phase = DebugLink::Idle;
        }
        return {};
    }
    if (member == "DETACH_SESSION") {
        detach();
        return {};
    }
    if (member == "SET_TIMEOUT") {
        if (args.count() != 1)
            return wrongArgs();
        // A NULL argument keeps the current value and a negative one becomes 0. The value is this
        // session's own and limits both roles: its wait as controller for a stop and its wait as
        // target for a continue.
        m_timeout = std::max(0, intArg(0, m_timeout));
        *result = number(m_timeout);
        return {};
    }
    if (member == "SYNCHRONIZE" || member == "CONTINUE" || member == "GET_RUNTIME_INFO") {
        const Request request = member == "CONTINUE"      ? Request::Continue
                                : member == "SYNCHRONIZE" ? Request::Synchronize
                                                          : Request::RuntimeInfo;
        // SYNCHRONIZE(runinfo, info), CONTINUE(runinfo, flags, info), GET_RUNTIME_INFO(info, runinfo).
        const size_t infoArg = request == Request::Continue ? 2 : request == Request::Synchronize ? 1 : 0;
        Var *runinfo = recordArg(request == Request::RuntimeInfo ? 1 : 0, "PROGRAM");
        // recordArg() answers null for a missing or unsuitable argument. SYNCHRONIZE can do
        // without its info argument; the other two need at least two arguments.
        if (!runinfo || args.count() < (request == Request::Synchronize ? 1u : 2u))
            return wrongArgs();
        *result = number(synchronize(request, runinfo, intArg(infoArg, 0),
                                     request == Request::Continue ? intArg(1, 0) : 0, host));
        return {};
    }
    if (member == "SET_BREAKPOINT") {
        Var *program = recordArg(0, "NAMESPACE");
        if (!program || args.count() < 3 || args.count() > 5)
            return wrongArgs();
        // Fuzzy breakpoints and iterations are left out.
        Value given;
        const int status = intArg(3, 0) || intArg(4, 0) ? kErrorUnimplemented
                                                        : setBreakpoint(program, intArg(1, 0), &given, host);
        // Assigned whatever the status, so after a failure the caller's variable is NULL and does
        // not keep an older number.
        args.assign(2, given);
        *result = number(status);
        return {};
    }
    if (member == "DELETE_BREAKPOINT" || member == "ENABLE_BREAKPOINT" || member == "DISABLE_BREAKPOINT") {
        if (args.count() != 1)
            return wrongArgs();
        *result = number(changeBreakpoint(member, intArg(0, 0)));
        return {};
    }
    if (member == "GET_VALUE") {
        if (args.count() < 3 || args.count() > 4)
            return wrongArgs();
        Value value;
        const int status = getValue(asText(args.value(0)), intArg(1, 0), &value);
        // As with SET_BREAKPOINT, a failed read leaves NULL in the caller's variable.
        args.assign(2, value);
        *result = number(status);
        return {};
    }
    if (member == "SET_VALUE") {
        if (args.count() != 2)
            return wrongArgs();
        *result = number(setValue(intArg(0, 0), asText(args.value(1))));
        return {};
    }
    // PRINT_BACKTRACE: into a listing or a backtrace_table.
    if (args.count() != 1)
        return wrongArgs();
    // The result is written into the argument, so it has to be a variable. Its shape chooses
    // between one table entry per frame and a single text.
    Var *target = args.var(0);
    if (!target)
        return wrongArgs();
    std::string listing;
    if (target->shape == Var::Table) {
        backtrace(target, nullptr);
        return {};
    }
    backtrace(nullptr, &listing);
    args.assign(0, Value::str(listing));
    return {};
}

// Returns a status code and fills runinfo. CONTINUE first lets the target go and then waits as
// SYNCHRONIZE does; GET_RUNTIME_INFO describes the current stop without waiting.
int DebugSession::synchronize(Request request, Var *runinfo, int info, int flags, Host &host)
{
    if (!m_controlled) {
        if (!m_attached)
            return kErrorCommunication;
        // Attached to nothing: nothing ever stops.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(m_timeout);
        while (std::chrono::steady_clock::now() < until)
            if (host.interrupted() || !host.sleep(0.02))
                cancelled();
        return kErrorTimeout;
    }
    DebugLink &link = *m_controlled;
    std::unique_lock<std::mutex> lock(link.mutex);
    // Once the end has been reported no further event will come from that run, so the call fails
    // at once and does not sit out the timeout.
    const bool endReported = link.phase == DebugLink::Ended && link.reported == link.stops;
    if (link.targetGone || endReported)
        return kErrorCommunication;
    if (request != Request::RuntimeInfo) {
        // Only a stopped target can be continued. Otherwise the flags are not stored and the call
        // just waits for the next stop.
        if (request == Request::Continue && link.phase == DebugLink::Stopped) {
            link.flags = flags;
            link.depth = link.frames.size();
            ++link.resumes;
            link.phase = DebugLink::Running;
            link.changed.notify_all();
        }
        // A stop already told is where the target still is.
        if (request == Request::Synchronize && link.phase == DebugLink::Stopped)
            link.reported = link.stops - 1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(m_timeout);
        // Tested before any waiting, so a stop reached before this call is reported immediately,
        // even with a timeout of 0.
        while (link.stops == link.reported && !link.targetGone) {
            if (host.interrupted())
                cancelled();
            if (std::chrono::steady_clock::now() >= until)
                return kErrorTimeout;
            // Releases the mutex, without which the target could not record its stop, and wakes
            // regularly to check for an interrupt.
            link.changed.wait_for(lock, std::chrono::milliseconds(20));
        }
        if (link.targetGone)
            return kErrorCommunication;
        // Marks the stop as reported, so that the next CONTINUE waits for a newer one.
        link.reported = link.stops;
    } else if (link.phase != DebugLink::Stopped) {
        return kErrorCommunication;
    }
    Var &program = *runinfo->fields["PROGRAM"];
    // Cleared first, so fields the info argument does not ask for read NULL and not the values of
    // an earlier stop.
    for (const std::string &f : runinfo->fieldOrder)
        if (f != "PROGRAM")
            setField(*runinfo, f, Value{});
    fillProgram(program, Frame{});
    const bool ended = link.phase == DebugLink::Ended;
    setField(*runinfo, "TERMINATED", number(ended ? 1 : 0));
    setField(*runinfo, "REASON", number(link.reason));
    // No frames exist after the end, so the program is marked with 255, the NAMESPACE_NONE number,
    // and the info bits are ignored.
    if (ended) {
        setField(program, "NAMESPACE", number(255));
        return kSuccess;
    }
    if (link.frames.empty())
        return kErrorCommunication;
    const Frame &top = link.frames.back();
    // The info argument is a sum of bits: 14 is 8 + 4 + 2 and asks for line, breakpoint and stack
    // depth, leaving OER NULL.
    if (info & kInfoLineInfo) {
        setField(*runinfo, "LINE#", number(top.line));
        fillProgram(program, top);
    }
    if (info & kInfoStackDepth) {
        setField(*runinfo, "STACKDEPTH", number(static_cast<int>(link.frames.size())));
        setField(*runinfo, "INTERPRETERDEPTH", number(1));
    }
    if (info & kInfoBreakpoint)
        setField(*runinfo, "BREAKPOINT", number(link.breakpoint));
    if (info & kInfoOerInfo)
        setField(*runinfo, "OER", number(0));
    return kSuccess;
}

// The unit and line are checked before the link, so a wrong place is reported as such even when no
// target is attached.
int DebugSession::setBreakpoint(Var *program, int line, Value *given, Host &host)
{
    double nsValue = 0;
    const Value nsField = fieldValue(*program, "NAMESPACE");
    if (nsField.isNull() || toNumber(nsField, &nsValue))
        return kErrorIllegalLine;
    if (!fieldValue(*program, "DBLINK").isNull())
        return kErrorUnimplemented;
    Breakpoint b;
    b.ns = static_cast<int>(nsValue);
    // Owner and name are used as given, with no change of case here, and event() compares them
    // exactly with the frame's label.
    b.owner = asText(fieldValue(*program, "OWNER"));
    b.name = asText(fieldValue(*program, "NAME"));
    b.line = line;
    if (b.owner.empty())
        b.owner = host.currentSchema();
    // The unit the namespace names: a routine, a package or type body, or a trigger.
    std::shared_ptr<const Unit> unit;
    // Any other namespace leaves the unit null and ends in kErrorBadHandle.
    if (b.ns == 2) {
        unit = host.storedUnit(b.owner, b.name, "PACKAGE BODY").unit;
        if (!unit)
            unit = host.storedUnit(b.owner, b.name, "TYPE BODY").unit;
    } else if (b.ns == 3) {
        unit = host.storedUnit(b.owner, b.name, "TRIGGER").unit;
    } else if (b.ns == 1) {
        // The first type found wins; the later ones are then not looked up.
        for (const char *type : {"PROCEDURE", "FUNCTION", "PACKAGE"})
            if (!unit)
                unit = host.storedUnit(b.owner, b.name, type).unit;
    }
    if (!unit)
        return kErrorBadHandle;
    // A line without a statement is refused, since a breakpoint there would not be reached by a
    // line event.
    if (!unitLines(*unit).count(line))
        return kErrorIllegalLine;
    if (!m_controlled)
        return kErrorCommunication;
    std::lock_guard<std::mutex> lock(m_controlled->mutex);
    // Number and list change under the link's mutex because the target reads the list in event()
    // on its own thread.
    b.number = m_controlled->nextBreakpoint++;
    m_controlled->breakpoints.push_back(b);
    *given = Value::num(b.number);
    return kSuccess;
}

int DebugSession::changeBreakpoint(const std::string &member, int number)
{
    if (!m_controlled)
        return kErrorCommunication;
    std::lock_guard<std::mutex> lock(m_controlled->mutex);
    auto &list = m_controlled->breakpoints;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->number != number)
            continue;
        // Erasing invalidates the iterator, so the loop must be left right after, as the return
        // below does.
        if (member == "DELETE_BREAKPOINT")
            list.erase(it);
        else
            it->enabled = member == "ENABLE_BREAKPOINT";
        return kSuccess;
    }
    return kErrorNoSuchBreakpoint;
}

namespace {

// The variable a name reads in a frame: its scopes, then its package's variables.
Var *frameVar(const Frame &f, const std::vector<std::string> &parts, int *status)
{
    Var *v = nullptr;
    // Searches from the innermost scope outwards, so a local variable hides one of the same name
    // further out. Where a scope belongs to a package, the package's variables come after that
    // scope's own.
    for (Scope *s = f.scope; s && !v; s = s->parent) {
        auto it = s->vars.find(parts[0]);
        if (it != s->vars.end())
            v = it->second.get();
        else if (s->package) {
            auto pit = s->package->scope.vars.find(parts[0]);
            if (pit != s->package->scope.vars.end())
                v = pit->second.get();
        }
    }
    // Follows REC.ADDR.CITY one field at a time. An unknown field, or a part after something that
    // is no record, makes v null and gives kErrorNoSuchObject. Ending on a whole table or record
    // also gives an error status, so callers may use v only after kSuccess.
    for (size_t i = 1; v && i < parts.size(); ++i) {
        auto it = v->fields.find(parts[i]);
        v = v->shape == Var::Record && it != v->fields.end() ? it->second.get() : nullptr;
    }
    *status = !v                        ? kErrorNoSuchObject
              : v->shape == Var::Table  ? kErrorIndexedTable
              : v->shape == Var::Record ? kErrorNameIncomplete
                                        : kSuccess;
    return v;
}

std::vector<std::string> nameParts(const std::string &name)
{
    std::vector<std::string> parts;
    std::string part;
    // The added dot flushes the last part: emp."Name" gives EMP and Name, with quoted parts
    // keeping their case. Even an empty name yields one part, which frameVar() relies on when it
    // reads parts[0].
    for (char c : name + ".") {
        if (c != '.') {
            part += c;
            continue;
        }
        if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
            parts.push_back(part.substr(1, part.size() - 2));
        else
            parts.push_back(upper(part));
        part.clear();
    }
    return parts;
}

} // namespace

int DebugSession::getValue(const std::string &name, int frame, Value *value)
{
    if (!m_controlled)
        return kErrorCommunication;
    // Held until the value is copied, so the target cannot leave its stop and drop the frames
    // during the read.
    std::lock_guard<std::mutex> lock(m_controlled->mutex);
    const std::vector<Frame> &frames = m_controlled->frames;
    if (m_controlled->phase != DebugLink::Stopped || frame < 0 || static_cast<size_t>(frame) >= frames.size())
        return kErrorBogusFrame;
    int status = kSuccess;
    // Frame 0 is the innermost. With three frames, frame 0 reads index 2 and frame 2 reads index
    // 0.
    const Var *v = frameVar(frames[frames.size() - 1 - static_cast<size_t>(frame)], nameParts(name), &status);
    if (status != kSuccess)
        return status;
    if (v->value.isNull())
        return kErrorNullValue;
    *value = Value::str(asText(v->value));
    return kSuccess;
}

int DebugSession::setValue(int frame, const std::string &assignment)
{
    if (!m_controlled)
        return kErrorCommunication;
    // Parsed as the only statement of a block. No semicolon is added, so the text brings its own,
    // and a second statement is refused by the size test.
    const Parsed parsed = parseBlock("BEGIN " + assignment + " END;");
    if (!parsed.errors.empty() || !parsed.unit || !parsed.unit->block || parsed.unit->block->body.size() != 1)
        return kErrorIllegalValue;
    const Stmt &s = *parsed.unit->block->body[0];
    // Only a plain, possibly dotted, name can be the target; one with arguments, such as an
    // element t(1), is refused.
    if (s.kind != Stmt::Assign || s.target->kind != Expr::Name || !s.target->args.empty())
        return kErrorIllegalValue;
    // A literal, a negative number included.
    const Expr *e = s.value.get();
    // The parser gives -5 as a unary minus over the literal 5, so the sign is taken off here and
    // applied to the copied value below.
    bool negative = false;
    if (e->kind == Expr::Unary && e->op == "-" && e->args[0]->kind == Expr::Literal &&
        e->args[0]->value.kind == Value::Number) {
        negative = true;
        e = e->args[0].get();
    }
    if (e->kind != Expr::Literal)
        return kErrorIllegalValue;
    Value value = e->value;
    if (negative)
        value.number = -value.number;
    std::lock_guard<std::mutex> lock(m_controlled->mutex);
    const std::vector<Frame> &frames = m_controlled->frames;
    if (m_controlled->phase != DebugLink::Stopped || frame < 0 || static_cast<size_t>(frame) >= frames.size())
        return kErrorBogusFrame;
    int status = kSuccess;
    Var *v = frameVar(frames[frames.size() - 1 - static_cast<size_t>(frame)], s.target->parts, &status);
    if (status != kSuccess)
        return status;
    // NULL fits unless the variable is NOT NULL. ANY takes each kind, BOOLEAN only a boolean, a
    // numeric type only a number, and the remaining types only text, which coerce() then has to
    // accept.
    const bool fits = value.isNull() ? !v->notNull
                      : v->type.base == "ANY" || v->type.base == "BOOLEAN"
                          ? (v->type.base == "ANY" || value.kind == Value::Bool)
                      : v->type.isNumeric() ? value.kind == Value::Number
                                            : value.kind == Value::Text;
    if (v->constant || !fits)
        return kErrorIllegalValue;
    // Works on the local copy, so a value the type refuses leaves the target's variable as it was.
    if (v->type.base != "ANY" && coerce(v->type, &value))
        return kErrorIllegalValue;
    // Writes straight into the waiting target's variable; the run sees the new value when it goes
    // on.
    v->value = value;
    return kSuccess;
}

// Callers pass either a table or a listing. Without a stopped target it returns false before
// touching either, so a table keeps its old entries.
bool DebugSession::backtrace(Var *table, std::string *listing)
{
    if (!m_controlled)
        return false;
    std::lock_guard<std::mutex> lock(m_controlled->mutex);
    if (m_controlled->phase != DebugLink::Stopped)
        return false;
    const std::vector<Frame> &frames = m_controlled->frames;
    if (table)
        table->elements.clear();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame &f = frames[i];
        if (table) {
            // Each entry needs its own copy; storing the template itself would make all entries
            // show the last frame.
            VarPtr entry = table->element->clone();
            fillProgram(*entry, f);
            table->elements[Key{static_cast<double>(i + 1), {}}] = entry;
        } else {
            *listing += std::to_string(i + 1) + ": " +
                        (f.label.empty() ? std::string("anonymous block") : f.label) + " (line " +
                        std::to_string(f.line) + ")\n";
        }
    }
    return true;
}

} // namespace plsql
