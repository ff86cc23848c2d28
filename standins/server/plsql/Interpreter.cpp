/*
 * Runs parsed PL/SQL by walking its tree, for anonymous blocks, triggers and functions SQL calls.
 * The entry points build an Engine over the Host and session state, whose runBlock, runStatements,
 * run and evaluate recurse through the tree. Statements answer a Flow, with a label in
 * m_flowLabel; Oracle errors are thrown as Raised and become a Failure at the entry points. Names
 * resolve through chained Scopes, then packages and stored units from the Host. Package variables,
 * CURRVAL and supplied packages' handles live in SessionState::Impl and outlast the Engine.
 * Embedded SQL is rewritten with numbered binds before the Host runs it.
 */
#include "standins/server/plsql/Interpreter.h"

#include "standins/server/plsql/Charsets.h"
#include "standins/server/plsql/Checker.h"
#include "standins/server/plsql/Debugger.h"
#include "standins/server/plsql/Parser.h"
#include "standins/server/plsql/Runtime.h"
#include "standins/server/plsql/Supplied.h"
#include "standins/server/plsql/SuppliedAssert.h"
#include "standins/server/plsql/SuppliedFiles.h"
#include "standins/server/plsql/SuppliedLobs.h"
#include "standins/server/plsql/SuppliedNetwork.h"
#include "standins/server/plsql/SuppliedSql.h"
#include "standins/server/plsql/SuppliedXmlDom.h"
#include "standins/server/plsql/SuppliedXmlGen.h"
#include "standins/server/plsql/SuppliedXmlStore.h"
#include "standins/server/plsql/XmlValues.h"
#include "standins/wire/ObjectTypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace plsql {

// What has to last from one run to the next. An Engine holds a mere reference to it, so the nested
// Engine of a dynamic block or of a fired trigger shares its caller's packages, CURRVAL numbers
// and open handles.
struct SessionState::Impl
{
    // Keyed "OWNER.NAME" and filled by Engine::package on first use. Owning each Package through a
    // pointer keeps its address fixed while callees and scopes point into it.
    std::map<std::string, std::unique_ptr<Package>> packages;
    // Routine calls in progress, counted across the nested Engines of the session and compared
    // with kMaxCallDepth in invokeWith. The entry point runBlock sets it back to 0, and
    // calledFromSql restores it after an error.
    int depth = 0;
    // Attached to an Engine through its debug pointer while a session is being debugged; the
    // DBMS_DEBUG calls themselves reach it through debugCall whether or not a run is debugged.
    DebugSession debug;
    // The calls in progress of the run being debugged, while it runs: a trigger that a statement of
    // the run fires is debugged inside them.
    std::vector<Frame> *debugFrames = nullptr;
    std::map<std::string, double> currval; // by OWNER.SEQUENCE, once NEXTVAL ran in this session
    OpenFiles files;                       // UTL_FILE's
    LobLocators lobs;                      // DBMS_LOB's temporary and open LOBs
    XmlContexts xmlContexts;               // DBMS_XMLGEN's
    SqlCursors sqlCursors;                 // DBMS_SQL's
    XmlDocuments xmlDocuments;             // DBMS_XMLDOM's, DBMS_XMLPARSER's
    XmlStores xmlStores;                   // DBMS_XMLSTORE's
};

SessionState::SessionState() : m_impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, since destroying what m_impl points at needs the
// full definition.
SessionState::~SessionState() = default;

// Bind names in order of first appearance, a repeated one listed once. A block such as "BEGIN :A
// := :B + :A; END;" gives A, B, so A is bind 0 and B bind 1. That position indexes Engine::binds
// and numbers the OUT binds handed back.
std::vector<std::string> blockBinds(const std::string &text)
{
    std::vector<std::string> names;
    for (const Token &t : tokenize(text))
        if (t.kind == Token::Bind && std::find(names.begin(), names.end(), t.text) == names.end())
            names.push_back(t.text);
    return names;
}

// The declaration section that the timing points of one compound trigger share. runTriggerPoint
// makes it at the first point that has a section, and the caller passes the same object to the
// later ones, which thus see the variables as the earlier points left them.
struct CompoundState
{
    std::shared_ptr<const Unit> unit; // the declarations the scope points into
    Scope scope;
    // Set once declare has finished, so the initialisers run for the first section executed and
    // not again for the following ones.
    bool declared = false;
};

namespace {

// How a statement ended. Exit, Continue and Goto travel up the recursion with their label in
// m_flowLabel until a loop or a statement list takes them; Return travels to invokeWith with its
// value in m_returned.
enum class Flow { Normal, Exit, Continue, Return, Goto };

// Where the thread's outermost call into the engine started its stack: calls nested deep enough, each
// with deep expressions, answer ORA-06500 before the thread's stack (8 MiB) runs out.
thread_local uintptr_t t_stackBase = 0;
// 4 << 20 is 4194304 bytes, half of the 8 MiB stack. The check is made on a routine call alone, so
// the other half has to hold whatever expressions, SQL and triggers run below the last call
// checked.
constexpr uintptr_t kStackBudget = 4 << 20;

// The address of this function's own frame, near enough to the stack pointer to measure how much
// the thread has used.
uintptr_t stackHere()
{
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// Marks the start of the stack for the outermost entry into the engine. A guard made further in,
// by a trigger or a function that a running statement calls, finds the base set and leaves it, so
// the budget covers the whole nest.
struct StackBase
{
    StackBase() : owner(t_stackBase == 0)
    {
        if (owner)
            t_stackBase = stackHere();
    }
    ~StackBase()
    {
        // Clearing it from a nested guard would leave the outer run with a base of 0, and
        // stackNearlyFull would then answer false for the rest of that run.
        if (owner)
            t_stackBase = 0;
    }
    // A copy would carry the owner flag too and clear the base while the first guard is still in
    // use.
    StackBase(const StackBase &) = delete;
    StackBase &operator=(const StackBase &) = delete;
    bool owner;
};

// The stack grows downwards, so a deeper call has a lower address. The middle test keeps the
// unsigned subtraction from wrapping. With a base of 10000000 and a frame at 5000000, 5000000
// bytes are used, more than 4194304, and the answer is true. Without a base it is false.
bool stackNearlyFull()
{
    return t_stackBase && t_stackBase > stackHere() && t_stackBase - stackHere() > kStackBudget;
}

// Throws an Oracle error that belongs to no declared exception (the null user) and has no stack
// lines yet; runBlockBody adds those as the error leaves each unit.
[[noreturn]] void raise(int code, const std::string &message)
{
    throw Raised{code, oraText(code, message), nullptr, {}};
}
// Takes the failure's text as it is, while the overload above has oraText build it from the number
// and the message.
[[noreturn]] void raise(const Failure &f)
{
    throw Raised{f.code, f.text, nullptr, {}};
}

// NULL is not true, nor is a value of another kind. This is what makes IF, WHILE and EXIT WHEN
// treat an unknown condition like FALSE.
bool truthy(const Value &v)
{
    return v.kind == Value::Bool && v.boolean;
}

std::string upper(std::string s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Throws the Failure that toNumber returns, so a conversion can stand in the middle of an
// expression and a text that is no number ends the statement.
double number(const Value &v)
{
    double d = 0;
    if (Failure f = toNumber(v, &d))
        raise(f);
    return d;
}

// Oracle LIKE with % and _ and an optional escape character.
bool like(const std::string &s, const std::string &p, char escape, size_t i = 0, size_t j = 0)
{
    // i walks the text and j the pattern. When the pattern is used up, the match holds if the text
    // is used up as well, which is the test after the loop.
    while (j < p.size()) {
        // The character after the escape stands for itself, so 'a!%' with escape '!' matches the
        // text 'a%' and not 'ab'. An escape at the very end of the pattern has nothing to escape
        // and is compared as an ordinary character.
        if (escape && p[j] == escape && j + 1 < p.size()) {
            if (i >= s.size() || s[i] != p[j + 1])
                return false;
            ++i;
            j += 2;
            continue;
        }
        if (p[j] == '%') {
            // Tries each possible length for %, from nothing to the whole rest, hence the <=. For
            // 'abc' against 'a%' the recursion is given 'bc', 'c' and '' with an empty pattern,
            // and the last of them succeeds.
            for (size_t k = i; k <= s.size(); ++k)
                if (like(s, p, escape, k, j + 1))
                    return true;
            return false;
        }
        if (i >= s.size() || (p[j] != '_' && p[j] != s[i]))
            return false;
        ++i;
        ++j;
    }
    return i == s.size();
}

// -1, 0, 1; numbers compare as numbers when either side is one.
int compare(const Value &a, const Value &b)
{
    // A text beside a number is converted, so '10' against 9 gives 1, and a text that is no number
    // raises. Two texts fall through to the last lines and compare by their characters, where '10'
    // against '9' gives -1.
    if (a.kind == Value::Number || b.kind == Value::Number) {
        const double x = number(a), y = number(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // TRUE sorts after FALSE.
    if (a.kind == Value::Bool && b.kind == Value::Bool)
        return a.boolean == b.boolean ? 0 : a.boolean ? 1 : -1;
    const std::string x = asText(a), y = asText(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// One run of the engine on a host: the frames of the calls in progress and the SQL cursor's state.
Failure compileFailure(const std::vector<CompileError> &errors);

// Made afresh for a block, a trigger firing, a call from SQL or a dynamic block. Its owner sets
// binds, bindNames, fromSql and debug before running anything, and the host and the state must
// outlive it. Errors and line tracking read m_frames.back(), so a run method pushes its frame
// before it touches the tree.
class Engine
{
public:
    Engine(Host &host, SessionState::Impl &state) : m_host(host), m_state(state) {}

    // Values of the host variables, by the position their name has in bindNames. A block's
    // assignment to one replaces the value here.
    std::vector<Value> binds;
    std::vector<std::string> bindNames;
    std::vector<size_t> bindRooms; // bytes each bind's buffer takes (0: any)
    // Positions the block has assigned. These alone are handed back to the caller; the set lists
    // each once, in ascending order.
    std::set<size_t> assignedBinds;
    // A SQL statement is calling this code. DML then answers ORA-14551, and COMMIT, ROLLBACK and
    // DDL answer ORA-14552.
    bool fromSql = false;
    DebugSession *debug = nullptr; // the run is debugged
    // Open to the entry points, which publish these frames for a debugged run and copy them into
    // the Engine of a trigger fired inside it.
    std::vector<Frame> &frames() { return m_frames; }

    // The schema the running code's names are looked up in: the owner of the innermost stored unit or
    // trigger that runs (a stored unit runs with its owner's names and rights), else the session's.
    std::string unitSchema() const
    {
        // Walks from the innermost call outwards, past anonymous code (ns 0) and units of
        // invoker's rights, which keep the names of whoever called them. The label "HR.PAY" yields
        // HR.
        for (auto f = m_frames.rbegin(); f != m_frames.rend(); ++f)
            if (f->ns != 0 && !f->invokerRights)
                if (const size_t dot = f->label.find('.'); dot != std::string::npos)
                    return f->label.substr(0, dot);
        return m_host.currentSchema();
    }

    // Whose privileges the running code holds: the owner of the innermost stored unit or trigger of
    // definer's rights; empty for the session's.
    std::string rightsHolder() const
    {
        // The same walk as in unitSchema with another fallback: empty here tells Host::mayExecute
        // to judge by the session's privileges, where a schema name would mean a definer's own
        // grants.
        for (auto f = m_frames.rbegin(); f != m_frames.rend(); ++f)
            if (f->ns != 0 && !f->invokerRights)
                if (const size_t dot = f->label.find('.'); dot != std::string::npos)
                    return f->label.substr(0, dot);
        return {};
    }

    // Another schema's unit is run only with EXECUTE on it; without, its name is not known.
    void checkExecute(const std::string &owner, const std::string &name) const
    {
        // No grant is looked for when the unit belongs to the schema that names resolve in or to
        // the holder of the rights; the Host is asked about other owners.
        const std::string holder = rightsHolder();
        if (owner != unitSchema() && owner != holder && !m_host.mayExecute(owner, name, holder))
            compileError("PLS-00201: identifier '" + owner + "." + name + "' must be declared");
    }

    void runTriggerBody(const std::string &label, const Block &block, TriggerRow &row)
    {
        // The row belongs to the caller and is used by pointer: :NEW and :OLD are read from it,
        // and an assignment to :NEW is written straight into it.
        m_row = &row;
        // ns 3 together with an OWNER.NAME label makes unitSchema and rightsHolder answer the
        // trigger's owner. There is no clean-up for an error here, since a Raised leaves the
        // Engine altogether and firedTrigger discards it with its frames.
        m_frames.push_back({label, block.at.line, 3});
        Scope global;
        // true says that the block is a unit's outermost: it adds the unit's ORA-06512 line to an
        // error leaving it, and the debugger may stop as it returns.
        runBlock(block, &global, true);
        m_frames.pop_back();
    }

    void runCompoundPoint(const std::string &label, CompoundState &shared, const Block &section,
                          TriggerRow &row)
    {
        m_row = &row;
        m_frames.push_back({label, section.at.line, 3});
        // The frame is pushed before this because declare writes the line of each declaration into
        // m_frames.back(), where an initialiser's error picks it up.
        if (!shared.declared) {
            declare(shared.unit->items, &shared.scope);
            shared.declared = true;
        }
        // The section's own scope becomes a child of the shared one, so what a section assigns to
        // a shared variable is there for the next section.
        runBlock(section, &shared.scope, true);
        m_frames.pop_back();
    }

    bool condition(const Expr &e, TriggerRow &row)
    {
        m_row = &row;
        // A WHEN condition runs in a frame without label or namespace, so its names resolve in the
        // session's schema and not in the trigger owner's.
        m_frames.push_back({"", 1});
        Scope global;
        // A condition that comes out NULL does not hold, and firedTrigger then skips the body.
        const bool holds = truthy(evaluate(e, &global));
        m_frames.pop_back();
        return holds;
    }

    void runAnonymous(const Block &block)
    {
        m_frames.push_back({"", block.at.line});
        Scope global;
        runBlock(block, &global, true);
        m_frames.pop_back();
    }

    Value callStored(const std::string &owner, const std::string &package, const std::string &name,
                     std::vector<Value> args)
    {
        // Code called by SQL has no PL/SQL caller, so this frame stands in for one while the
        // routine is looked up and its arguments are stored.
        m_frames.push_back({"", 1});
        if (package.empty()) {
            // Looked up ahead of storedRoutine, which would answer an invalid function with
            // PLS-00905 where SQL has to see ORA-06575.
            const StoredUnit u = m_host.storedUnit(owner, name, "FUNCTION");
            if (!u.name.empty() && (!u.valid || !u.unit))
                raise(6575, "Package or function " + name + " is in an invalid state");
        } else if (const StoredUnit spec = m_host.storedUnit(owner, package, "PACKAGE");
                   !spec.name.empty() &&
                   !validPackage(spec, m_host.storedUnit(owner, package, "PACKAGE BODY"))) {
            raise(6575, "Package or function " + package + " is in an invalid state");
        } else if (Package *p = this->package(owner, package, Where{}); p && !isPublic(*p, name)) {
            // SQL sees only the package spec.
            raise(904, "\"" + package + "\".\"" + name + "\": invalid identifier");
        }
        // With validity settled above, this finds the routine itself; for a package it also hands
        // over the overloads among which invoke chooses.
        const Callee callee = package.empty() ? storedRoutine(owner, name, Where{})
                                              : packageRoutine(owner, package, name, Where{});
        // Neither a routine nor an overload means that the name led nowhere, and SQL gets the same
        // ORA-06575.
        if (!callee.routine && callee.overloads.empty())
            raise(6575,
                  "Package or function " + (package.empty() ? name : package) + " is in an invalid state");
        Value result;
        // The null scope stands for the missing caller. The arguments go by position as plain
        // values, which invoke wraps in expressions.
        invoke(callee, nullptr, &args, &result);
        m_frames.pop_back();
        return result;
    }

    // The columns TABLE(f(...)) reads of a function's collection: its elements' fields, or
    // COLUMN_VALUE for elements of a scalar type; empty when the function returns no collection.
    std::vector<std::string> collectionColumns(const std::string &owner, const std::string &package,
                                               const std::string &name)
    {
        // Reads the declared return type without running the function. When the package has
        // overloads, the first one's type decides.
        const Callee callee = package.empty() ? storedRoutine(owner, name, Where{})
                                              : packageRoutine(owner, package, name, Where{});
        const Routine *r = callee.routine             ? callee.routine
                           : callee.overloads.empty() ? nullptr
                                                      : callee.overloads.front();
        if (!r || !r->function)
            return {};
        // A variable of the return type is made just to look at its shape; callee.scope is where
        // that type's name was declared. An index-by table, a nested table and a VARRAY all count
        // as a collection here.
        const VarPtr result = makeVar(r->returns, callee.scope);
        if (result->shape != Var::Table || !result->element)
            return {};
        // Objects are kept in Record shape too, so a collection of objects gives its type's
        // attributes as columns.
        if (result->element->shape == Var::Record)
            return result->element->fieldOrder;
        return {"COLUMN_VALUE"};
    }

private:
    // What a name resolved to. A stored unit fills routine and overloads, while local and packaged
    // names fill overloads alone and leave the choice to choose(). Both empty means that nothing
    // was found.
    struct Callee
    {
        const Routine *routine = nullptr;
        Scope *scope = nullptr; // where the routine was declared
        std::string label;
        int ns = 0; // of the unit it is in
        bool invokerRights = false;
        std::vector<const Routine *> overloads;
        std::shared_ptr<const Unit> keep; // the tree stays while it runs
    };

    // --- blocks and statements ------------------------------------------------------------------
    // A block declared PRAGMA AUTONOMOUS_TRANSACTION runs in a transaction of its own, which it must
    // end itself (ORA-06519 otherwise, its work rolled back).
    Flow runBlock(const Block &block, Scope *parent, bool topOfFrame)
    {
        const bool autonomous = std::any_of(block.decls.begin(), block.decls.end(), [](const Decl &d) {
            return d.kind == Decl::Pragma && d.pragmaName == "AUTONOMOUS_TRANSACTION";
        });
        if (!autonomous)
            return runBlockBody(block, parent, topOfFrame);
        // Begun before the declarations are run, so SQL in an initialiser belongs to the new
        // transaction too.
        if (Failure f = m_host.beginAutonomous())
            raise(f);
        Flow flow = Flow::Normal;
        try {
            flow = runBlockBody(block, parent, topOfFrame);
        } catch (...) {
            // The block left with an error, so its pending work is rolled back. What endAutonomous
            // answers is dropped, since the error already under way is the one to report.
            m_host.endAutonomous(false);
            throw;
        }
        // Raised after the body has been left, which puts an ORA-06519 beyond the reach of the
        // block's own handlers; a block around it can still handle it.
        if (Failure f = m_host.endAutonomous(true))
            raise(f);
        return flow;
    }

    Flow runBlockBody(const Block &block, Scope *parent, bool topOfFrame)
    {
        // The block's variables live as long as this C++ frame. Code called from here may keep
        // pointers to the scope, as m_frames does, while the block runs and not after.
        Scope scope;
        scope.parent = parent;
        try {
            declare(block.decls, &scope);
            const Flow f = runStatements(block.body, &scope);
            // Called while scope still exists, so that the debugger can read the unit's variables.
            if (topOfFrame)
                leaving(&scope);
            return f;
        } catch (Raised &e) {
            // The first handler that names the exception runs, and the later ones are not looked
            // at. Its statements see the block's declarations, as they run in the same scope.
            for (const Handler &h : block.handlers)
                if (handles(h, e, &scope)) {
                    // SQLCODE, SQLERRM and a bare RAISE read m_current. Putting the old one back
                    // lets an outer handler that is still running see its own exception again
                    // after this one has finished.
                    const Raised saved = m_current;
                    m_current = e;
                    // The lines gathered on the way here belong to the error now being handled; a
                    // re-raise starts an empty stack.
                    m_current.stack.clear();
                    const Flow f = runStatements(h.body, &scope);
                    m_current = saved;
                    if (topOfFrame)
                        leaving(&scope);
                    return f;
                }
            // Nested blocks add nothing, so an error gets one line for each unit it leaves and not
            // one for each BEGIN.
            if (topOfFrame)
                addStackLine(e);
            // Rethrows the object caught by reference, with the line just added.
            throw;
        }
    }

    // A unit returns normally: the debugger may stop there, with the unit's variables still in scope.
    void leaving(Scope *scope)
    {
        if (!debug)
            return;
        // tick last recorded the scope of the statement run, which may be an inner one that is
        // gone by now.
        m_frames.back().scope = scope;
        // False means that the debugging side ended the run. ORA-01013 serves because WHEN OTHERS
        // does not handle it.
        if (!debug->atReturn(m_frames, m_host))
            raise(1013, "user requested cancel of current operation");
    }

    void addStackLine(Raised &e) const
    {
        const Frame &f = m_frames.back();
        e.stack.push_back(f.label.empty()
                              ? oraText(6512, "at line " + std::to_string(f.line))
                              : oraText(6512, "at \"" + f.label + "\", line " + std::to_string(f.line)));
    }

    bool handles(const Handler &h, const Raised &e, Scope *scope)
    {
        for (const std::string &name : h.exceptions) {
            if (name == "OTHERS")
                return e.code != 1013; // a break is not the program's to handle
            if (const Decl *d = findException(name, scope)) {
                if ((e.user && e.user == d) || (d->pragmaCode && -d->pragmaCode == e.code))
                    return true;
                // A declaration hides the predefined exception of the same name, so the lookup
                // below is skipped for it.
                continue;
            }
            // 0 stands for a name that is not predefined. An error carrying a user's declaration
            // is left out, so a declared exception is not caught under a predefined name.
            const int code = predefinedException(name);
            if (code && code == e.code && !e.user)
                return true;
        }
        return false;
    }

    const Decl *findException(const std::string &name, Scope *scope)
    {
        const size_t dot = name.find('.');
        if (dot != std::string::npos) {
            Package *p = package(unitSchema(), name.substr(0, dot), Where{});
            // The default iterator fills the slot when there is no package; it is not looked at,
            // since the next line tests p first.
            auto it =
                p ? p->scope.exceptions.find(name.substr(dot + 1)) : decltype(p->scope.exceptions.end()){};
            return p && it != p->scope.exceptions.end() ? it->second : nullptr;
        }
        // From the innermost block outwards, so an inner declaration hides an outer one of the
        // same name.
        for (Scope *s = scope; s; s = s->parent) {
            auto it = s->exceptions.find(name);
            if (it != s->exceptions.end())
                return it->second;
        }
        return nullptr;
    }

    Flow runStatements(const std::vector<StmtPtr> &list, Scope *scope)
    {
        for (size_t i = 0; i < list.size(); ++i) {
            // Runs one statement; a plain end moves on to the next, and a Goto first looks for its
            // label in this very list.
            const Flow f = run(*list[i], scope);
            if (f == Flow::Goto) {
                // The label in this list, else in one around it.
                auto to = std::find_if(list.begin(), list.end(),
                                       [&](const StmtPtr &s) { return s->label == m_flowLabel; });
                if (to != list.end()) {
                    m_flowLabel.clear();
                    // One less than the label's index, because the loop's ++i follows. For the
                    // first statement 0 - 1 wraps to the largest size_t, and ++i brings it back to
                    // 0.
                    i = static_cast<size_t>(to - list.begin()) - 1;
                    continue;
                }
            }
            // Exit, Continue, Return and a Goto whose label is not in this list end the list;
            // whatever encloses it looks further.
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    }

    // A PL/SQL error found while running, at the statement being run, as the server words it.
    [[noreturn]] void compileError(const std::string &text) const
    {
        // Line and column come from the statement that tick saw last, so a call made before the
        // first statement reports the line its frame was pushed with.
        raise(6550, "line " + std::to_string(m_frames.back().line) + ", column " + std::to_string(m_column) +
                        ":\n" + text);
    }

    // Runs before a statement and before each turn of a loop. It records where the run is, for
    // error texts and the debugger, and notices a break, so a loop with an empty body can be
    // interrupted too.
    void tick(const Where &at, Scope *scope, bool lineStart)
    {
        m_frames.back().line = at.line;
        m_frames.back().scope = scope;
        m_column = at.column;
        // lineStart is false for a loop's turns, so the debugger is asked once at the loop
        // statement and then at the statements inside it. An interrupt ends the run without asking
        // the debugger.
        if (m_host.interrupted() || (debug && lineStart && !debug->atLine(m_frames, m_host)))
            raise(1013, "user requested cancel of current operation");
    }

    // One turn of a loop's body, with the Flow translated for the loop: stop tells it to end, and
    // the result is what the loop itself then returns.
    Flow loopTurn(const Stmt &s, Scope *scope, bool *stop)
    {
        tick(s.at, scope, false);
        const Flow f = runStatements(s.body, scope);
        *stop = false;
        // An EXIT without a label means this loop. "EXIT outer" inside an inner loop does not
        // match there and passes upwards as Exit, until the loop labelled OUTER takes it and
        // answers Normal.
        if (f == Flow::Exit && (m_flowLabel.empty() || m_flowLabel == s.label)) {
            m_flowLabel.clear();
            *stop = true;
            return Flow::Normal;
        }
        // The label has to be cleared once it is used, or a later plain EXIT check would compare
        // against a stale one.
        if (f == Flow::Continue && (m_flowLabel.empty() || m_flowLabel == s.label)) {
            m_flowLabel.clear();
            return Flow::Normal;
        }
        // A Continue or Exit meant for another loop, a Return and a Goto all end this loop and go
        // on upwards.
        if (f != Flow::Normal)
            *stop = true;
        return f;
    }

    Flow run(const Stmt &s, Scope *scope)
    {
        tick(s.at, scope, true);
        switch (s.kind) {
        case Stmt::Null:
            return Flow::Normal;
        case Stmt::Assign:
            // Copies a whole record or collection when the right side is one bare variable name.
            // Objects are left to evaluate and store, which check their type's name and owner.
            if (s.value->kind == Expr::Name && s.value->args.empty() && s.target->kind != Expr::Bind)
                if (VarPtr from = findVar(s.value->parts[0], scope);
                    from && s.value->parts.size() == 1 && from->shape != Var::Scalar && !from->objectType) {
                    // A record or table from another of the same shape.
                    Var *to = target(*s.target, scope);
                    // This path does not go through store, so the read-only rule has to be checked
                    // here.
                    if (to->constant)
                        compileError("PLS-00363: expression cannot be used as an assignment target");
                    // Two records fit when they have the same field names in the same order; their
                    // type names are not compared.
                    if (to->shape != from->shape || to->fieldOrder != from->fieldOrder)
                        compileError("PLS-00382: expression is of wrong type");
                    *to = *from->clone();
                    // The source may be an IN parameter or a CONSTANT, and its read-only mark must
                    // not stick to the target.
                    to->constant = false;
                    return Flow::Normal;
                }
            assign(*s.target, evaluate(*s.value, scope), scope);
            return Flow::Normal;
        case Stmt::Call:
            callStatement(*s.call, scope);
            return Flow::Normal;
        case Stmt::If:
            // Conditions after the first true one are not evaluated. One that is NULL moves on
            // like FALSE.
            for (size_t i = 0; i < s.conds.size(); ++i)
                if (truthy(evaluate(*s.conds[i], scope)))
                    return runStatements(s.branches[i], scope);
            return runStatements(s.elseBody, scope);
        case Stmt::CaseStmt: {
            // Evaluated once, however many WHEN branches follow. A NULL selector matches none of
            // them, not even WHEN NULL, and ends in the ELSE part.
            const Value selector = s.selector ? evaluate(*s.selector, scope) : Value{};
            for (size_t i = 0; i < s.conds.size(); ++i) {
                const Value v = evaluate(*s.conds[i], scope);
                if (s.selector ? (!selector.isNull() && !v.isNull() && compare(selector, v) == 0) : truthy(v))
                    return runStatements(s.branches[i], scope);
            }
            // Unlike the CASE expression, which gives NULL, the statement raises ORA-06592 when no
            // branch fits and there is no ELSE.
            if (!s.hasElse)
                raise(6592, "CASE not found while executing CASE statement");
            return runStatements(s.elseBody, scope);
        }
        case Stmt::Loop:
            // Has no condition of its own, so it ends when loopTurn sets stop: by an EXIT, a
            // RETURN, a GOTO or a jump meant for an outer loop.
            for (bool stop = false;;) {
                const Flow f = loopTurn(s, scope, &stop);
                if (stop)
                    return f;
            }
        case Stmt::While:
            // Tested afresh before each turn; a condition that turns NULL ends the loop like
            // FALSE.
            while (truthy(evaluate(*s.conds[0], scope))) {
                bool stop = false;
                const Flow f = loopTurn(s, scope, &stop);
                if (stop)
                    return f;
            }
            return Flow::Normal;
        case Stmt::ForRange: {
            // Both bounds are evaluated once, before the first turn, so changing their variables
            // inside the body does not alter the number of turns.
            const Value a = evaluate(*s.conds[0], scope), b = evaluate(*s.conds[1], scope);
            if (a.isNull() || b.isNull())
                raise(valueError("FOR loop index is null"));
            // Bounds are rounded to whole numbers: 1.4..2.6 runs for 1, 2 and 3.
            const double low = std::round(number(a)), high = std::round(number(b));
            Scope inner;
            inner.parent = scope;
            auto index = std::make_shared<Var>();
            index->type.base = "PLS_INTEGER";
            // An assignment to the index in the body fails in store with PLS-00363. The loop
            // itself writes index->value directly.
            index->constant = true;
            inner.vars[s.var] = index;
            // REVERSE swaps the starting end and the direction while the bounds stay written low
            // to high. With low above high the body does not run in either direction.
            for (double i = s.reverse ? high : low; s.reverse ? i >= low : i <= high;
                 i += s.reverse ? -1 : 1) {
                index->value = Value::num(i);
                bool stop = false;
                const Flow f = loopTurn(s, &inner, &stop);
                if (stop)
                    return f;
            }
            return Flow::Normal;
        }
        case Stmt::ForCursor:
            return cursorLoop(s, scope);
        case Stmt::Exit:
        case Stmt::Continue:
            // EXIT WHEN and CONTINUE WHEN take effect on TRUE alone, so a NULL condition goes on
            // with the next statement.
            if (!s.conds.empty() && !truthy(evaluate(*s.conds[0], scope)))
                return Flow::Normal;
            // Empty for a statement without a label, which loopTurn reads as the innermost loop.
            m_flowLabel = s.name;
            return s.kind == Stmt::Exit ? Flow::Exit : Flow::Continue;
        case Stmt::Return:
            if (s.value) {
                // Parked here while Flow::Return climbs out of the nested blocks and loops.
                // invokeWith collects it, and m_hasReturn tells it apart from a function that ran
                // off its end.
                m_returned = evaluate(*s.value, scope);
                m_hasReturn = true;
            }
            return Flow::Return;
        case Stmt::Raise:
            // raiseNamed does not return, so control does not fall through into the next case.
            raiseNamed(s, scope);
        case Stmt::Sql:
            runSql(*s.sql, scope);
            return Flow::Normal;
        case Stmt::Commit:
        case Stmt::Rollback:
        case Stmt::Savepoint: {
            const std::string text = s.kind == Stmt::Commit      ? "COMMIT"
                                     : s.kind == Stmt::Savepoint ? "SAVEPOINT " + s.name
                                     : s.name.empty()            ? "ROLLBACK"
                                                                 : "ROLLBACK TO " + s.name;
            // A function that a SQL statement calls may not end the transaction that statement
            // runs in.
            if (fromSql)
                raise(14552, "cannot perform a DDL, commit or rollback inside a query or DML ");
            if (Failure f = m_host.transaction(text))
                raise(f);
            return Flow::Normal;
        }
        case Stmt::Open: {
            // OPEN ... FOR with a query or a text makes a new result set for a cursor variable;
            // what follows opens a declared cursor.
            if (s.sql || s.value) {
                openFor(s, scope);
                return Flow::Normal;
            }
            std::shared_ptr<Cursor> c = cursor(s.name, scope, s.at);
            if (c->open)
                raise(6511, "PL/SQL: cursor already open");
            openCursor(*c, s.args, scope);
            return Flow::Normal;
        }
        case Stmt::Fetch: {
            std::shared_ptr<Cursor> c = cursor(s.name, scope, s.at);
            if (!c->open)
                raise(1001, "invalid cursor");
            // Set even when no row is left, because %FOUND and %NOTFOUND are NULL until the first
            // fetch and TRUE or FALSE from then on.
            c->fetched = true;
            if (s.bulk) {
                fetchBulk(s, *c, scope);
                return Flow::Normal;
            }
            // Past the last row there is no error: found turns false, the targets keep their
            // values, and the program finds out through %NOTFOUND.
            c->found = c->next < c->rows.size();
            if (c->found)
                assignRow(s.targets, c->columns, c->rows[c->next++], scope);
            return Flow::Normal;
        }
        case Stmt::Execute:
            runDynamicSql(s, scope);
            return Flow::Normal;
        case Stmt::Close: {
            std::shared_ptr<Cursor> c = cursor(s.name, scope, s.at);
            if (!c->open)
                raise(1001, "invalid cursor");
            c->reset();
            return Flow::Normal;
        }
        case Stmt::Nested:
            return runBlock(*s.block, scope, false);
        case Stmt::Goto:
            // The jump is made by whichever statement list holds the label, on the way up through
            // runStatements.
            m_flowLabel = s.name;
            return Flow::Goto;
        case Stmt::PipeRow:
            pipeRow(evaluate(*s.value, scope));
            return Flow::Normal;
        case Stmt::ForAll:
            forAll(s, scope);
            return Flow::Normal;
        }
        return Flow::Normal;
    }

    [[noreturn]] void raiseNamed(const Stmt &s, Scope *scope)
    {
        // A bare RAISE throws the exception being handled once more. A code of 0 in m_current
        // means that no handler is running.
        if (s.name.empty()) {
            if (!m_current.code)
                raise(
                    6550,
                    "PLS-00367: a RAISE statement with no exception name must be inside an exception handler");
            throw m_current;
        }
        // A declared exception wins over a predefined one of the same name, just as in handles.
        if (const Decl *d = findException(s.name, scope)) {
            if (d->pragmaCode)
                throw Raised{-d->pragmaCode, oraText(-d->pragmaCode, ""), d, {}};
            // Without a number it is an ORA-06510 for whoever sees it unhandled. Handlers
            // recognise it by the declaration in d, and SQLCODE answers 1 for it.
            throw Raised{6510, oraText(6510, "PL/SQL: unhandled user-defined exception"), d, {}};
        }
        const int code = predefinedException(s.name);
        // Messages for predefined exceptions raised by name. One that is not listed goes out with
        // its number and an empty message.
        static const std::map<int, std::string> texts = {
            {1403, "no data found"},
            {1422, "exact fetch returns more than requested number of rows"},
            {1476, "divisor is equal to zero"},
            {6502, "PL/SQL: numeric or value error"},
            {1722, "invalid number"},
            {1, "unique constraint (.) violated"},
            {1001, "invalid cursor"},
            {6511, "PL/SQL: cursor already open"},
            {6592, "CASE not found while executing CASE statement"},
            {6501, "PL/SQL: program error"},
            {6500, "PL/SQL: storage error"}};
        auto it = texts.find(code);
        raise(code, it == texts.end() ? std::string() : it->second);
    }

    // --- declarations ---------------------------------------------------------------------------
    void declare(const std::vector<Decl> &decls, Scope *scope)
    {
        // Declarations take effect in their written order, so an initialiser can use what stands
        // above it.
        for (const Decl &d : decls) {
            // There is no tick for declarations, so an error in an initialiser gets its line from
            // here.
            m_frames.back().line = d.at.line;
            switch (d.kind) {
            case Decl::Variable: {
                VarPtr v = makeVar(d.type, scope);
                // Set before the initial value is stored, so that store refuses a NULL
                // initialiser.
                v->notNull = d.notNull;
                if (d.init) {
                    // The name is entered into the scope further down, so in an inner "x NUMBER :=
                    // x" the right side still reads the outer variable.
                    Value init = evaluate(*d.init, scope);
                    store(*v, init);
                } else if (d.notNull) {
                    raise(6550,
                          "PLS-00218: a variable declared NOT NULL must have an initialization assignment");
                }
                // Marked read-only after the initial value has gone in, since store refuses a
                // constant.
                v->constant = d.constant;
                scope->vars[d.name] = v;
                break;
            }
            case Decl::Exception:
                // Kept by the address of its declaration, which is the exception's identity in
                // Raised::user. The tree must therefore stay alive as long as the scope.
                scope->exceptions[d.name] = &d;
                break;
            case Decl::Pragma:
                break;
            case Decl::Cursor: {
                // Starts closed. The query is run by OPEN or by a cursor loop and not here.
                auto c = std::make_shared<Cursor>();
                c->decl = &d;
                scope->cursors[d.name] = c;
                break;
            }
            case Decl::RecordType:
            case Decl::TableType:
            case Decl::RefCursorType:
            case Decl::Subtype:
                scope->types[d.name] = &d;
                break;
            case Decl::Subprogram: {
                auto &list = scope->routines[d.name];
                // A definition replaces its forward declaration.
                bool replaced = false;
                // This is also how a package's definitions take the place of the headers in its
                // spec, as package() declares the spec's items and then the body's into one scope.
                // Callers that saw the spec then reach the definition.
                for (const Routine *&r : list)
                    if (!r->block && r->params.size() == d.routine->params.size()) {
                        r = d.routine.get();
                        replaced = true;
                    }
                if (!replaced)
                    list.push_back(d.routine.get());
                break;
            }
            }
        }
    }

    // Makes an empty variable of a declared type. The forms are tried from the most specific on:
    // an anchor (%TYPE, %ROWTYPE), a dotted built-in type, SYS_REFCURSOR, a qualified type, a type
    // by its plain name, and at last a scalar.
    VarPtr makeVar(const TypeRef &t, Scope *scope)
    {
        auto v = std::make_shared<Var>();
        if (!t.anchor.empty()) {
            if (t.rowType)
                return rowRecord(t.anchor, scope, t.at);
            // name%TYPE: a variable's type, or a column's (kept as text or number as it comes).
            if (t.anchor.size() == 1) {
                if (VarPtr other = findVar(t.anchor[0], scope))
                    return other->clone();
            }
            // For an anchor that is no variable in scope. A single name gets the widest PL/SQL
            // text; with two parts or more it is taken for a column.
            v->type.base = "VARCHAR2";
            v->type.length = 32767;
            if (t.anchor.size() >= 2)
                v->type.base = "ANY"; // a column's type: the value keeps its SQL form
            return v;
        }
        if (t.named.find('.') != std::string::npos) {
            if (VarPtr made = builtinPackageType(t.named))
                return made;
            compileError("PLS-00302: component '" + t.named.substr(t.named.find('.') + 1) +
                         "' must be declared");
        }
        // A type the program declares under this name hides the built-in one.
        if (t.named == "SYS_REFCURSOR" && !findType(t.named, scope)) {
            v->refCursor = true;
            return v;
        }
        if (!t.qualifier.empty())
            return qualifiedTypeVar(t);
        if (!t.named.empty()) {
            // Types declared in the block, routine or package come before the schema's, so a local
            // type hides a stored one of its name.
            const Decl *d = findType(t.named, scope);
            if (!d)
                return schemaTypeVar(t.named);
            return declaredTypeVar(*d, scope);
        }
        v->type = t.scalar;
        return v;
    }

    // A variable of a type a block, a package or a collection type declares.
    VarPtr declaredTypeVar(const Decl &d, Scope *scope)
    {
        // A subtype adds nothing of its own here; the variable is made of the type it stands for,
        // however long the chain.
        if (d.kind == Decl::Subtype)
            return makeVar(d.type, scope);
        auto v = std::make_shared<Var>();
        if (d.kind == Decl::RefCursorType) {
            v->refCursor = true;
            return v;
        }
        if (d.kind == Decl::RecordType) {
            v->shape = Var::Record;
            // Field defaults are evaluated whenever a variable of the type is made, so each record
            // gets its own values.
            for (const Param &f : d.params) {
                VarPtr field = makeVar(f.type, scope);
                if (f.defaultValue)
                    store(*field, evaluate(*f.defaultValue, scope));
                // fields is looked up by name, while this keeps the declared order, by which a
                // fetched row's values are handed out and two records are compared for fit.
                v->fieldOrder.push_back(f.name);
                v->fields[f.name] = field;
            }
            return v;
        }
        v->shape = Var::Table;
        // A pattern for the elements. New slots are filled with a clone of it, and it is not an
        // element itself.
        v->element = makeVar(d.type, scope);
        v->collection = d.collection;
        v->textKeys = d.indexByText;
        v->limit = d.limit;
        // A nested table or a VARRAY starts as NULL and has to be constructed first (ORA-06531),
        // while an index-by table is usable at once.
        v->atomicNull = d.collection != Collection::IndexBy;
        return v;
    }

    // PACKAGE.TYPE: a type of the package's spec; SCHEMA.TYPE: a schema's type.
    VarPtr qualifiedTypeVar(const TypeRef &t)
    {
        if (VarPtr made = builtinPackageType(t.qualifier + "." + t.named))
            return made;
        // The qualifier may be a package or a schema. A package that the running code's schema
        // owns wins; otherwise it is read as the owner of a stored type.
        const std::vector<std::string> kinds = m_host.storedKinds(unitSchema(), t.qualifier);
        if (std::find(kinds.begin(), kinds.end(), "PACKAGE") == kinds.end()) {
            if (std::shared_ptr<const Unit> type = objectType(t.qualifier, t.named))
                return objectVar(type, t.qualifier);
            if (std::shared_ptr<const Unit> type = collectionType(t.qualifier, t.named))
                return declaredTypeVar(type->items[0], nullptr);
            compileError("PLS-00201: identifier '" + t.qualifier + "." + t.named + "' must be declared");
        }
        // Loads the package if this session has not used it yet, which runs its initialisers and
        // its initialisation block.
        Package *p = package(unitSchema(), t.qualifier, t.at);
        auto it = p ? p->scope.types.find(t.named) : decltype(p->scope.types.end()){};
        if (!p || it == p->scope.types.end())
            compileError("PLS-00302: component '" + t.named + "' must be declared");
        // The package's own scope is passed on, so that the types named inside this type are found
        // in the package and not where the variable is declared.
        return declaredTypeVar(*it->second, &p->scope);
    }

    VarPtr rowRecord(const std::vector<std::string> &anchor, Scope *scope, const Where &at)
    {
        auto v = std::make_shared<Var>();
        v->shape = Var::Record;
        std::vector<std::string> columns;
        if (anchor.size() == 1)
            if (auto c = findCursor(anchor[0], scope))
                columns = queryColumns(*c->decl->query, scope);
        // Not a cursor, so a table or view: SCHEMA.TABLE uses the schema as written, a single name
        // that of the running unit.
        if (columns.empty())
            columns = m_host.tableColumns(anchor.size() > 1 ? anchor[0] : unitSchema(), anchor.back());
        if (columns.empty())
            compileError("PLS-00201: identifier '" + anchor.back() + "' must be declared");
        (void)at;
        for (const std::string &c : columns) {
            auto field = std::make_shared<Var>();
            // ANY makes store skip the coercion, so the field holds the value in the form SQL gave
            // it.
            field->type.base = "ANY";
            v->fieldOrder.push_back(c);
            v->fields[c] = field;
        }
        return v;
    }

    const Decl *findType(const std::string &name, Scope *scope)
    {
        for (Scope *s = scope; s; s = s->parent) {
            auto it = s->types.find(name);
            if (it != s->types.end())
                return it->second;
        }
        return nullptr;
    }

    VarPtr findVar(const std::string &name, Scope *scope)
    {
        // From the innermost scope outwards, so an inner variable hides an outer one. Other
        // lookups call this first to learn whether a variable hides a package, a type or a
        // function of the same name.
        for (Scope *s = scope; s; s = s->parent) {
            auto it = s->vars.find(name);
            if (it != s->vars.end())
                return it->second;
        }
        return nullptr;
    }

    // A declared cursor or the one a REF CURSOR variable points at (a closed one until opened).
    std::shared_ptr<Cursor> findAnyCursor(const std::string &name, Scope *scope)
    {
        if (auto c = findCursor(name, scope))
            return c;
        VarPtr v = findVar(name, scope);
        if (!v || !v->refCursor)
            return nullptr;
        // Created on first mention, so that %ISOPEN, FETCH and CLOSE meet a closed cursor and not
        // a null pointer.
        if (!v->cursor)
            v->cursor = std::make_shared<Cursor>();
        return v->cursor;
    }

    std::shared_ptr<Cursor> findCursor(const std::string &name, Scope *scope)
    {
        for (Scope *s = scope; s; s = s->parent) {
            auto it = s->cursors.find(name);
            if (it != s->cursors.end())
                return it->second;
        }
        return nullptr;
    }

    // For statements that need a cursor: it raises when the name is neither a declared cursor nor
    // a cursor variable, so the result is not null.
    std::shared_ptr<Cursor> cursor(const std::string &name, Scope *scope, const Where &at)
    {
        if (auto c = findAnyCursor(name, scope))
            return c;
        (void)at;
        compileError("PLS-00201: identifier '" + name + "' must be declared");
    }

    // --- values into variables ------------------------------------------------------------------
    void store(Var &v, Value value)
    {
        // Assignments, parameters and fetched columns come through here, which makes it the one
        // place for read-only variables. The engine's own writes, such as a loop index, set value
        // directly and pass it by.
        if (v.constant)
            compileError("PLS-00363: expression cannot be used as an assignment target");
        if (v.objectType) {
            storeObject(v, value);
            return;
        }
        // Before the scalar rules, because a composite value given to a scalar variable has to
        // fail the shape check in storeComposite.
        if (v.refCursor || v.shape != Var::Scalar || value.kind == Value::Composite) {
            storeComposite(v, value);
            return;
        }
        if (value.kind == Value::Object)
            compileError("PLS-00382: expression is of wrong type");
        if (value.isNull() && v.notNull)
            raise(valueError(""));
        // The value was passed by copy, so coerce can convert or round it in place without
        // touching the source. ANY keeps it as it came.
        if (v.type.base != "ANY")
            if (Failure f = coerce(v.type, &value))
                raise(f);
        v.value = std::move(value);
    }

    // A record, a collection or a REF CURSOR from one of its shape; a collection from NULL.
    void storeComposite(Var &v, const Value &value)
    {
        // Handled ahead of the type check, since NULL carries no composite to compare. The
        // collection then counts as uninitialised, which is different from empty.
        if (value.isNull() && v.shape == Var::Table && v.collection != Collection::IndexBy) {
            v.elements.clear();
            v.extent = 0;
            v.atomicNull = true;
            return;
        }
        const Var *from = value.kind == Value::Composite ? value.composite.get() : nullptr;
        // Shapes are compared, not type names: records need the same fields in the same order,
        // collections the same kind.
        if (!from || from->refCursor != v.refCursor || from->shape != v.shape ||
            (v.shape == Var::Record && from->fieldOrder != v.fieldOrder) ||
            (v.shape == Var::Table && from->collection != v.collection))
            compileError("PLS-00382: expression is of wrong type");
        if (v.refCursor) {
            // Both variables now point at one cursor, so a fetch through either moves the other
            // along and closing one closes both.
            v.cursor = from->cursor;
            return;
        }
        // Four elements do not fit a VARRAY(3), even where they come from a VARRAY(5).
        if (v.collection == Collection::Varray && from->extent > v.limit)
            raise(6532, "Subscript outside of limit");
        // The copy below replaces the whole variable, so what belongs to the target's own
        // declaration is kept aside: its flags, its limit and its element pattern.
        const bool constant = v.constant, notNull = v.notNull;
        const VarPtr element = v.element;
        const size_t limit = v.limit;
        v = *from->clone();
        v.constant = constant;
        v.notNull = notNull;
        v.limit = limit;
        if (element)
            v.element = element;
    }

    // The element of a collection an index names: a nested table's or VARRAY's must lie within the
    // slots made (ORA-06533), of a collection constructed (ORA-06531).
    Key elementKey(const Var &table, const Value &index)
    {
        // An index-by table accepts whatever key its type allows, since a new key makes a new
        // element.
        if (table.collection == Collection::IndexBy)
            return keyOf(table, index);
        if (table.atomicNull)
            raise(6531, "Reference to uninitialized collection");
        if (index.isNull())
            raise(valueError("NULL index table key value"));
        // Subscripts are rounded, so t(1.6) means t(2).
        const double i = std::round(number(index));
        if (i < 1 || (table.collection == Collection::Varray && i > static_cast<double>(table.limit)))
            raise(6532, "Subscript outside of limit");
        // In a VARRAY(5) with two elements, t(6) fails above with ORA-06532 and t(3) fails here
        // with ORA-06533. A deleted element lies within the extent and passes; a read then finds
        // it missing and an assignment makes it again.
        if (i > static_cast<double>(table.extent))
            raise(6533, "Subscript beyond count");
        return {i, {}};
    }

    // The variable an assignment target names, made when it is a new table element.
    Var *target(const Expr &e, Scope *scope)
    {
        // The parser gives t(i).field as a Name with the part before the dot in args[0]. The
        // pointer returned belongs to the variable and lasts as long as that element does.
        if (e.kind == Expr::Name && !e.args.empty()) {
            // t(i).field
            Var *element = target(*e.args[0], scope);
            return field(*element, e.parts[0]);
        }
        // A subscript on something that is itself a subscript: t(i)(j) when there is no part,
        // t(i).tab(j) when there is one.
        if (e.kind == Expr::Call && e.base) {
            Var *on = target(*e.base, scope);
            Var *table = e.parts.empty() ? on : field(*on, e.parts[0]);
            if (table->shape != Var::Table || e.args.size() != 1)
                compileError("PLS-00308: this construct is not allowed as the origin of an assignment");
            // The subscript operator adds a missing key with a null pointer, which the next lines
            // fill from the element pattern. elementKey has raised by then if the index is out of
            // bounds, so a refused index adds nothing.
            VarPtr &slot = table->elements[elementKey(*table, evaluate(*e.args[0], scope))];
            if (!slot)
                slot = table->element->clone();
            return slot.get();
        }
        if (e.kind == Expr::Call) {
            // Finds the collection under the call's bare name, without its argument, and
            // subscripts it here.
            Var *table = target(*nameOnly(e), scope);
            if (table->shape != Var::Table || e.args.size() != 1)
                compileError("PLS-00308: this construct is not allowed as the origin of an assignment");
            const Key key = elementKey(*table, evaluate(*e.args[0], scope));
            VarPtr &slot = table->elements[key];
            if (!slot)
                slot = table->element->clone();
            return slot.get();
        }
        if (e.kind == Expr::Name) {
            Var *v = nullptr;
            if (VarPtr found = findVar(e.parts[0], scope)) {
                v = found.get();
                for (size_t i = 1; i < e.parts.size(); ++i) {
                    // An attribute of an object that is NULL cannot be assigned; the object has to
                    // be constructed first.
                    if (v->objectType && v->atomicNull)
                        raise(6530, "Reference to uninitialized composite");
                    v = field(*v, e.parts[i]);
                }
                return v;
            }
            // Tried after the variables in scope, so a local record hides a package of the same
            // name.
            if (e.parts.size() >= 2)
                if (Var *pv = packageVar(e.parts, scope))
                    return pv;
            // Last, the variables of a package whose scope lies on the chain, by their unqualified
            // name.
            if (scope && scope != nullptr)
                for (Scope *s = scope; s; s = s->parent)
                    if (s->package) {
                        auto it = s->package->scope.vars.find(e.parts[0]);
                        if (it != s->package->scope.vars.end())
                            return it->second.get();
                    }
        }
        compileError("PLS-00201: identifier '" + joined(e.parts) + "' must be declared");
    }

    // Strips the arguments from t(i), so that target can be asked for the collection t itself.
    std::unique_ptr<Expr> nameOnly(const Expr &call)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Name;
        e->parts = call.parts;
        e->at = call.at;
        return e;
    }

    static std::string joined(const std::vector<std::string> &parts)
    {
        std::string s;
        for (const std::string &p : parts)
            s += (s.empty() ? "" : ".") + p;
        return s;
    }

    Var *field(Var &record, const std::string &name)
    {
        auto it = record.fields.find(name);
        if (record.shape != Var::Record || it == record.fields.end())
            compileError("PLS-00302: component '" + name + "' must be declared");
        return it->second.get();
    }

    Key keyOf(const Var &table, const Value &v)
    {
        // Keys are either text or number. The unused half stays empty or 0, so t(2.5) becomes {3,
        // ""} and t('A') in a text-keyed table {0, "A"}.
        if (v.isNull())
            raise(valueError("NULL index table key value"));
        if (table.textKeys)
            return {0, asText(v)};
        return {std::round(number(v)), {}};
    }

    void assign(const Expr &targetExpr, Value value, Scope *scope)
    {
        // :NEW.column carries a part after the bind's name, and a host variable such as :B has
        // none.
        if (targetExpr.kind == Expr::Bind && !targetExpr.parts.empty()) {
            rowSlot(targetExpr.name, targetExpr.parts[0]) = std::move(value);
            return;
        }
        if (targetExpr.kind == Expr::Bind) {
            const size_t i = bindIndex(targetExpr.name);
            // The client's buffer has a size in bytes: with room for 10, a text of 11 bytes raises
            // a value error and the bind keeps its old value. A room of 0 or none given means no
            // limit.
            if (i < bindRooms.size() && bindRooms[i] && !value.isNull() &&
                asText(value).size() > bindRooms[i])
                raise(valueError("character string buffer too small"));
            binds[i] = value;
            assignedBinds.insert(i);
            return;
        }
        // Whatever is not a bind goes through store, with its checks and conversions.
        store(*target(targetExpr, scope), std::move(value));
    }

    // :NEW.column and :OLD.column of the row a trigger fires for.
    std::map<std::string, Value> *rowOf(const std::string &name) const
    {
        // Statement-level triggers have no row, so :NEW and :OLD are unknown there and the callers
        // answer PLS-00049. The two names are compared with those the trigger uses, which may have
        // been renamed.
        if (!m_row || !m_row->rowLevel)
            return nullptr;
        return name == m_row->newName ? &m_row->newRow : name == m_row->oldName ? &m_row->oldRow : nullptr;
    }

    Value rowValue(const std::string &name, const std::string &column)
    {
        std::map<std::string, Value> *row = rowOf(name);
        if (!row)
            compileError("PLS-00049: bad bind variable '" + name + "." + column + "'");
        // The row has an entry for each column it knows, so a missing one is a wrong column name
        // and not a NULL value.
        auto it = row->find(column);
        if (it == row->end())
            compileError("PLS-00049: bad bind variable '" + name + "." + column + "'");
        return it->second;
    }

    Value &rowSlot(const std::string &name, const std::string &column)
    {
        std::map<std::string, Value> *row = rowOf(name);
        if (!row || row->find(column) == row->end())
            compileError("PLS-00049: bad bind variable '" + name + "." + column + "'");
        // :NEW can be changed before the row is written and not after, and :OLD not at all.
        if (row != &m_row->newRow || !m_row->before)
            raise(4084, "cannot change NEW values for this trigger type");
        // Set here because the caller writes through the reference returned, which gives no later
        // moment to note the change.
        m_row->changed = true;
        return (*row)[column];
    }

    size_t bindIndex(const std::string &name)
    {
        auto it = std::find(bindNames.begin(), bindNames.end(), name);
        // An unknown name gives an index one past the last, and with no value there the answer is
        // ORA-01008.
        const size_t i = static_cast<size_t>(it - bindNames.begin());
        if (i >= binds.size())
            raise(1008, "not all variables bound");
        return i;
    }

    // --- embedded SQL ---------------------------------------------------------------------------
    // The statement's text with the PL/SQL names in it as binds, and their values.
    std::string bound(const SqlText &q, Scope *scope, std::vector<Value> *values)
    {
        // The columns of the statement's tables, read once in a run (PL/SQL runs no DDL).
        // A tree freed and another parsed in its place may give a statement the same address.
        BoundStatement &b = m_statements[&q];
        // Keyed by the address of the statement in the tree, so the text is compared as well
        // before the remembered columns are trusted to belong to it.
        if (!b.read || b.source != q.text) {
            b = {};
            for (const std::string &table : q.tables)
                for (const std::string &c : m_host.tableColumns(unitSchema(), table))
                    b.columns.insert(c);
            b.source = q.text;
            b.read = true;
        }
        const std::unordered_set<std::string> &columns = b.columns;
        // A stored unit of another schema names its owner's tables without the owner.
        const std::string owner = unitSchema();
        std::vector<std::pair<size_t, std::string>> qualified; // (offset, owner prefix) in q.text
        // For a unit of HR run by another user, "FROM emp" becomes "FROM "HR".emp". Names written
        // with a schema or in quotes stay as they are, and so do those that HR has no columns for.
        if (owner != m_host.currentSchema())
            for (const SqlText::TableRef &t : q.tableRefs)
                if (t.written.find('.') == std::string::npos && t.written.find('"') == std::string::npos &&
                    !m_host.tableColumns(owner, upper(t.written)).empty())
                    qualified.emplace_back(t.offset, "\"" + owner + "\".");
        // Which references become binds; a loop running the statement again mostly decides the same,
        // and then the text written last time serves again. Nothing in here runs another statement, so
        // one vector of decisions serves every call.
        std::vector<bool> &asBind = m_asBind;
        // One entry for each reference in q.refs, in the same order, so that the two can be walked
        // side by side when the text is written.
        asBind.clear();
        // Binds are numbered on from what the caller already has in values; the text is therefore
        // valid for this starting point alone.
        const size_t first = values->size();
        bool objects = false;
        size_t covered = 0; // the end of the last collection element read, whose inner names it took
        for (const SqlText::Ref &r : q.refs) {
            Value v;
            bool replace = false;
            // In t(i) the name i is a reference of its own, but evaluating the element has already
            // used it, so it must not become a second bind.
            if (r.offset < covered) {
                // Inside an element's index.
            } else if (elementRef(r, scope)) {
                v = evaluate(*r.element, scope);
                replace = true;
                covered = r.offset + r.elementLength;
            } else if (!r.bind && r.parts.size() == 1 && columns.count(r.parts[0])) {
                // A column wins over a variable of its name.
            } else if (r.bind) {
                // Two parts mean :NEW.column or :OLD.column, one part a host variable of the
                // block.
                v = r.parts.size() > 1 ? rowValue(r.parts[0], r.parts[1]) : binds[bindIndex(r.parts[0])];
                replace = true;
            } else if (isSequenceValue(r.parts, scope)) {
                // The number is drawn while the statement is being bound, and SQL receives it as a
                // plain value.
                v = sequenceValue(r.parts);
                replace = true;
            } else if (objectAt(r.parts, scope)) {
                // An object needs more than one bind, so it is written as a constructor below, and
                // the text is not kept for reuse.
                objects = true;
            } else {
                // What lookupValue cannot read stays in the text, and SQL resolves it as an alias,
                // a function or whatever else it is.
                replace = lookupValue(r.parts, scope, &v);
            }
            // Pushed for skipped references too, as false, to keep the positions in step with
            // q.refs.
            asBind.push_back(replace);
            if (replace)
                values->push_back(std::move(v));
        }
        // The values have been collected anew by now; it is the writing of the text that is
        // spared. Statements with objects or owner prefixes do not come here, because theirs is
        // not stored.
        if (!objects && qualified.empty() && !b.text.empty() && b.firstBind == first && b.binds == asBind)
            return b.text;
        // The values are taken out and put back one by one as the text is written, since an
        // object's attributes have to be numbered between them in order of appearance.
        std::vector<Value> found(
            std::make_move_iterator(values->begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(values->end()));
        values->resize(first);
        // An object reference becomes its constructor, with binds of its own numbered in their order
        // of appearance among the others.
        std::string out;
        // at is the end of the source text already copied, and next the value to hand out for the
        // next bind.
        size_t at = 0, next = 0;
        size_t prefix = 0; // the next of qualified
        // Writes the owner prefixes of the tables that stand before the given offset. References
        // and tables are two sorted lists, and this keeps the output in the order of the source
        // text.
        const auto prefixesBefore = [&](size_t offset) {
            for (; prefix < qualified.size() && qualified[prefix].first < offset; ++prefix) {
                out += q.text.substr(at, qualified[prefix].first - at) + qualified[prefix].second;
                at = qualified[prefix].first;
            }
        };
        for (size_t i = 0; i < q.refs.size(); ++i) {
            const SqlText::Ref &r = q.refs[i];
            prefixesBefore(r.offset);
            if (asBind[i]) {
                // "WHERE id = v_id" comes out as "WHERE id = :1", with the value of v_id as the
                // first bind.
                out += q.text.substr(at, r.offset - at);
                out += ":" + std::to_string(values->size() + 1);
                values->push_back(std::move(found[next++]));
                // An element is replaced with its parentheses and index, t(i) as a whole, and a
                // plain name by its own length.
                at = r.offset + (elementRef(r, scope) ? r.elementLength : r.length);
            } else if (r.offset < at) {
                // Taken by an element before it.
            } else if (const Var *object = objects ? objectAt(r.parts, scope) : nullptr;
                       object && !(r.parts.size() == 1 && columns.count(r.parts[0]))) {
                // constructorText appends the attributes to values itself, so the binds after it
                // carry on from the higher number.
                out += q.text.substr(at, r.offset - at) + constructorText(valueOf(*object), values);
                at = r.offset + r.length;
            }
        }
        // Tables that stand after the last reference still need their prefix before the rest is
        // copied.
        prefixesBefore(q.text.size());
        out += q.text.substr(at);
        if (!objects && qualified.empty()) {
            b.firstBind = first;
            b.binds = asBind;
            b.text = out;
        }
        return out;
    }

    // name(i) in SQL reads a collection's element when the name is a collection variable.
    bool elementRef(const SqlText::Ref &r, Scope *scope)
    {
        // The parser marks name(...) as a possible element; whether it is one or a function call
        // depends on the variable in scope at run time.
        if (!r.element || r.bind || r.parts.size() != 1)
            return false;
        VarPtr v = findVar(r.parts[0], scope);
        return v && v->shape == Var::Table;
    }

    // SEQ.NEXTVAL, SEQ.CURRVAL, OWNER.SEQ.NEXTVAL: numbers of a sequence, not of a record.
    bool isSequenceValue(const std::vector<std::string> &parts, Scope *scope)
    {
        // A variable of the first name makes it a field called NEXTVAL or CURRVAL and not a
        // sequence.
        return (parts.size() == 2 || parts.size() == 3) &&
               (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL") && !findVar(parts[0], scope);
    }

    Value sequenceValue(const std::vector<std::string> &parts)
    {
        const std::string owner = parts.size() == 3 ? parts[0] : unitSchema();
        const std::string &name = parts[parts.size() - 2];
        // The current number is remembered under OWNER.SEQUENCE, so a unit of another schema and
        // the session itself share it when they mean the same sequence.
        const std::string key = owner + "." + name;
        if (parts.back() == "NEXTVAL") {
            double next = 0;
            if (Failure f = m_host.nextSequenceValue(owner, name, &next))
                raise(f);
            // Kept in the session's state and not in the Engine, so a later block can still read
            // CURRVAL.
            m_state.currval[key] = next;
        } else if (!m_state.currval.count(key)) {
            raise(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
        }
        return Value::num(m_state.currval[key]);
    }

    // The value a dotted name reads in PL/SQL (a variable, a record field, a package variable).
    bool lookupValue(const std::vector<std::string> &parts, Scope *scope, Value *out)
    {
        // Reads NEW.SAL without the colon, as a trigger's WHEN condition writes it. A variable
        // named NEW would hide it.
        if (m_row && parts.size() == 2 && rowOf(parts[0]) && !findVar(parts[0], scope)) {
            *out = rowValue(parts[0], parts[1]);
            return true;
        }
        // INSERTING, UPDATING and DELETING are names the trigger's row answers, unless a variable
        // hides them.
        if (m_row && parts.size() == 1 && !findVar(parts[0], scope) &&
            (parts[0] == "INSERTING" || parts[0] == "UPDATING" || parts[0] == "DELETING")) {
            *out = Value::truth(parts[0] == "INSERTING"  ? m_row->inserting
                                : parts[0] == "UPDATING" ? m_row->updating
                                                         : m_row->deleting);
            return true;
        }
        Var *v = nullptr;
        // Follows the fields of a record or an object. A part that is no field turns v null, and
        // the answer is false rather than an error, so the caller can try other meanings.
        if (VarPtr found = findVar(parts[0], scope)) {
            v = found.get();
            for (size_t i = 1; i < parts.size() && v; ++i) {
                auto it = v->fields.find(parts[i]);
                v = it == v->fields.end() ? nullptr : it->second.get();
            }
        } else if (parts.size() >= 2) {
            // Without a variable of the first name, PACKAGE.VARIABLE is tried; a single name
            // cannot be one.
            v = packageVar(parts, scope);
        }
        if (!v && parts.size() == 1 && isEventAttribute(parts[0])) {
            // SQL inside a system event's trigger reads the event's attributes too.
            *out = m_host.eventAttribute(parts[0]);
            return true;
        }
        // A cursor variable reads as the cursor it points at, not as a scalar.
        if (!v || v->shape != Var::Scalar || v->refCursor)
            return false;
        *out = v->value;
        return true;
    }

    SqlResult runQuery(const SqlText &q, Scope *scope)
    {
        std::vector<Value> values;
        const std::string sql = bound(q, scope, &values);
        SqlResult r = m_host.runSql(sql, values);
        // What SQL refuses is thrown as an exception, so the block's handlers can catch it by name
        // or number.
        if (r.error)
            raise(r.error);
        return r;
    }

    std::vector<std::string> queryColumns(const SqlText &q, Scope *scope)
    {
        return runQuery(q, scope).columns;
    }

    void runSql(const SqlText &q, Scope *scope)
    {
        // The first six letters tell a query from a change. SELECT fills them, and WITH is
        // compared as a prefix.
        if (fromSql) {
            const std::string head = upper(q.text.substr(0, 6));
            if (head != "SELECT" && head.rfind("WITH", 0) != 0)
                raise(14551, "cannot perform a DML operation inside a query ");
        }
        SqlResult r = runQuery(q, scope);
        takeResult(r, q.bulk, q.into, scope);
    }

    // A statement's result into its targets, as SELECT INTO (one row) or BULK COLLECT INTO (every
    // row) takes it, or the rows it changed; SQL%ROWCOUNT follows.
    void takeResult(SqlResult &r, bool bulk, const std::vector<std::vector<std::string>> &into, Scope *scope)
    {
        // A bulk statement without rows is no error; it leaves empty collections and a row count
        // of 0.
        if (bulk) {
            bulkAssign(into, r.rows, 0, r.rows.size(), scope);
            m_sqlRowcount = static_cast<int64_t>(r.rows.size());
        } else if (!into.empty()) {
            // SELECT INTO wants exactly one row. The targets are untouched when there is none or
            // more than one, and SQL%ROWCOUNT still tells of the statement before.
            if (r.rows.empty())
                raise(1403, "no data found");
            if (r.rows.size() > 1)
                raise(1422, "exact fetch returns more than requested number of rows");
            assignRow(into, r.columns, r.rows[0], scope);
            m_sqlRowcount = 1;
        } else {
            m_sqlRowcount = r.changed;
        }
        m_sqlUsed = true;
    }

    // EXECUTE IMMEDIATE: the text's placeholders (:name or :n, outside quotes) take the USING values in
    // their order; INTO takes one row as SELECT INTO does.
    void runDynamicSql(const Stmt &s, Scope *scope)
    {
        const std::string text = asText(evaluate(*s.value, scope));
        // The kinds are told apart in this order: statements not supported, DDL, a PL/SQL block,
        // and then everything else as SQL.
        if (dynamicTextNotRun(text))
            raise(3001, "unimplemented feature");
        if (dynamicDdl(text)) {
            runDynamicDdl(s, text);
            return;
        }
        // Leading white space is skipped before the first word is read; seven characters are
        // enough for DECLARE.
        const size_t first = text.find_first_not_of(" \t\r\n");
        const std::string head = upper(text.substr(first == std::string::npos ? 0 : first, 7));
        if (head.rfind("BEGIN", 0) == 0 || head.rfind("DECLARE", 0) == 0) {
            runDynamicBlock(s, text, scope);
            return;
        }
        if (std::any_of(s.usingModes.begin(), s.usingModes.end(),
                        [](Stmt::Using m) { return m != Stmt::In; }))
            raise(3001, "unimplemented feature"); // RETURNING INTO an OUT bind
        std::vector<Value> values;
        // The USING values are evaluated and numbered in one step, so sql and values fit together
        // for the Host.
        const std::string sql = dynamicText(text, s.args, scope, &values);
        if (fromSql)
            raise(14551, "cannot perform a DML operation inside a query ");
        runDynamicSqlText(s, sql, values, scope);
    }

    // DDL takes no binds and gives no rows; it commits the transaction before and after it, but for
    // ALTER SESSION.
    void runDynamicDdl(const Stmt &s, const std::string &text)
    {
        if (fromSql)
            raise(14552, "cannot perform a DDL, commit or rollback inside a query or DML ");
        if (!s.args.empty())
            raise(1006, "bind variable does not exist");
        const std::vector<Token> words = tokenize(text);
        // The words come from the tokenizer, so spaces and line breaks between ALTER and SESSION
        // do not matter.
        const bool session = words.size() > 2 && words[0].is("ALTER") && words[1].is("SESSION");
        if (Failure f = m_host.runDdl(text, !session))
            raise(f);
        // DDL changes no rows, and SQL%ROWCOUNT says 0 after it where it was NULL in a run without
        // SQL.
        m_sqlRowcount = 0;
        m_sqlUsed = true;
    }

    // A block as a dynamic statement: compiled when it runs, its placeholders bound by name in their
    // order of first appearance to the USING arguments; OUT ones take what the block left in them.
    void runDynamicBlock(const Stmt &s, const std::string &text, Scope *scope)
    {
        if (fromSql)
            raise(14551, "cannot perform a DML operation inside a query ");
        Parsed parsed = parseBlock(text);
        // The checker is given the tree of a text that parsed, and errors of either step are
        // raised as one ORA-06550 in the calling block.
        if (parsed.errors.empty())
            parsed.errors = checkUnit(*parsed.unit, m_host, true);
        if (!parsed.errors.empty())
            raise(compileFailure(parsed.errors));
        // A block of its own: it does not see the caller's variables and has its own frames and
        // binds. It shares the session's state, so packages, sequences and the call depth carry
        // over.
        Engine inner(m_host, m_state);
        inner.bindNames = blockBinds(text);
        // Names are counted once, so "BEGIN p(:a, :a); END;" takes a single USING argument, unlike
        // a dynamic SQL statement, which wants one for each placeholder.
        if (inner.bindNames.size() != s.args.size())
            raise(1008, "not all variables bound");
        // An OUT argument is not evaluated; its placeholder starts as NULL whatever the variable
        // held.
        for (size_t i = 0; i < s.args.size(); ++i)
            inner.binds.push_back(s.usingModes[i] == Stmt::Out ? Value{} : evaluate(*s.args[i], scope));
        inner.runAnonymous(*parsed.unit->block);
        // A placeholder goes back to its argument when the block assigned it and its mode is OUT
        // or IN OUT. An argument whose placeholder was left alone keeps its value.
        for (size_t i : inner.assignedBinds)
            if (s.usingModes[i] != Stmt::In)
                assign(*s.args[i], inner.binds[i], scope);
    }

    // A dynamic statement's text with its placeholders (:name or :n, outside quotes) numbered, and the
    // USING values they take in their order.
    std::string dynamicText(const std::string &text, const std::vector<ExprPtr> &args, Scope *scope,
                            std::vector<Value> *values)
    {
        // The values are taken from left to right before the text is read, and the count of both
        // is compared at the end.
        for (const ExprPtr &arg : args)
            values->push_back(evaluate(*arg, scope));
        std::string sql;
        size_t placeholders = 0;
        char quote = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // Inside quotes a colon is plain text. A doubled quote closes and opens again at once,
            // which leaves the state right after both characters.
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ':' && i + 1 < text.size() &&
                       (isalnum(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '_')) {
                size_t end = i + 1;
                while (end < text.size() && (isalnum(static_cast<unsigned char>(text[end])) ||
                                             text[end] == '_' || text[end] == '$' || text[end] == '#'))
                    ++end;
                // Each placeholder gets the next number, whatever its name: "a = :x AND b = :x"
                // becomes "a = :1 AND b = :2" and needs two values.
                sql += ":" + std::to_string(++placeholders);
                // One before the end of the name, because the loop's ++i follows.
                i = end - 1;
                continue;
            }
            sql += c;
        }
        if (placeholders != values->size())
            raise(1008, "not all variables bound");
        return sql;
    }

    void runDynamicSqlText(const Stmt &s, const std::string &sql, std::vector<Value> &values, Scope *scope)
    {
        SqlResult r = m_host.runSql(sql, values);
        if (r.error)
            raise(r.error);
        takeResult(r, s.bulk, s.targets, scope);
    }

    // BULK COLLECT INTO: rows [from, to) into one collection of records (or objects), or into one
    // collection per column; each collection holds those rows alone, from 1.
    void bulkAssign(const std::vector<std::vector<std::string>> &targets,
                    std::vector<std::vector<Value>> &rows, size_t from, size_t to, Scope *scope)
    {
        // The targets are all found and checked before the first one is emptied, so a wrong list
        // leaves the collections as they were.
        std::vector<Var *> tables;
        for (const std::vector<std::string> &t : targets) {
            Expr e;
            e.kind = Expr::Name;
            e.parts = t;
            // A host variable cannot hold a collection, so a target that starts with a colon is
            // refused.
            Var *v = t[0][0] == ':' ? nullptr : target(e, scope);
            if (!v || v->shape != Var::Table)
                compileError("PLS-00497: cannot mix between single row and multi-row (BULK) in INTO list");
            tables.push_back(v);
        }
        // Taken from the first row. Without rows the number of columns is not known here, and the
        // target count is not checked.
        const size_t width = from < to ? rows[from].size() : 0;
        // A single collection of records or objects takes whole rows, and otherwise each
        // collection takes one column.
        const bool records = tables.size() == 1 && tables[0]->element->shape == Var::Record;
        if (from < to && !records && tables.size() != width)
            compileError(tables.size() < width ? "PLS-00494: too many values"
                                               : "PLS-00494: not enough values");
        for (Var *t : tables) {
            // For a VARRAY(3) and 5 rows the message names index [4], the first that does not fit.
            if (t->collection == Collection::Varray && to - from > t->limit)
                raise(22165, "given index [" + std::to_string(t->limit + 1) +
                                 "] must be in the range of [1] to [" + std::to_string(t->limit) + "]");
            // Old elements go even when no row arrives, and the collection is then empty and not
            // NULL.
            t->elements.clear();
            t->extent = 0;
            t->atomicNull = false;
        }
        for (size_t r = from; r < to; ++r) {
            // Keys restart at 1 for each fetch: with from = 20, row 20 gets key 1 and row 24 key
            // 5.
            const double key = static_cast<double>(r - from + 1);
            for (size_t k = 0; k < tables.size(); ++k) {
                Var &t = *tables[k];
                VarPtr item = t.element->clone();
                if (records && !item->objectType) {
                    // Fields are filled by position and not by column name, through store, so each
                    // value is converted to its field's type.
                    for (size_t i = 0; i < rows[r].size() && i < item->fieldOrder.size(); ++i)
                        store(*item->fields[item->fieldOrder[i]], rows[r][i]);
                } else {
                    // Column k for the k-th collection, or the first column when it holds objects.
                    store(*item, rows[r][records ? 0 : k]);
                }
                t.elements[{key, {}}] = item;
                // The extent follows the keys, so subscripts and EXTEND work on from the last row
                // fetched.
                t.extent = r - from + 1;
            }
        }
    }

    // FETCH ... BULK COLLECT INTO [LIMIT n]: the rows left, or n of them; %NOTFOUND holds once a
    // fetch hands fewer than it asked for.
    void fetchBulk(const Stmt &s, Cursor &c, Scope *scope)
    {
        size_t count = c.rows.size() - c.next;
        if (s.value) {
            const Value limit = evaluate(*s.value, scope);
            // A NULL limit becomes -1 and fails the next test together with 0 and negative
            // numbers.
            const double n = limit.isNull() ? -1 : std::round(number(limit));
            if (n < 1)
                raise(6502, "PL/SQL: numeric or value error: invalid LIMIT value");
            count = std::min(count, static_cast<size_t>(n));
            // With 25 rows and LIMIT 10, three fetches hand over 10, 10 and 5 rows, and found is
            // true, true and then false. The last fetch has rows although %NOTFOUND holds.
            c.found = count == static_cast<size_t>(n);
        } else {
            // Without a limit the fetch takes the rest, so nothing can follow.
            c.found = false;
        }
        bulkAssign(s.targets, c.rows, c.next, c.next + count, scope);
        // Moved after the rows are stored, so a conversion error leaves the cursor where it was.
        c.next += count;
    }

    // OPEN cursor_variable FOR a query or a text: a new result set each time.
    void openFor(const Stmt &s, Scope *scope)
    {
        // A cursor declared with its own query cannot be given another one.
        if (findCursor(s.name, scope))
            compileError("PLS-00382: expression is of wrong type");
        VarPtr v = findVar(s.name, scope);
        if (!v || !v->refCursor)
            compileError("PLS-00201: identifier '" + s.name + "' must be declared");
        SqlResult r;
        if (s.sql) {
            r = runQuery(*s.sql, scope);
        } else {
            const std::string text = asText(evaluate(*s.value, scope));
            std::vector<Value> values;
            const std::string sql = dynamicText(text, s.args, scope, &values);
            // A query may start with white space or with parentheses, so both are skipped before
            // its first word is tested.
            const size_t first = sql.find_first_not_of(" \t\r\n(");
            const std::string head = upper(sql.substr(first == std::string::npos ? 0 : first, 6));
            if (head != "SELECT" && head.rfind("WITH", 0) != 0)
                raise(6550,
                      "PLS-00455: cursor '" + s.name + "' cannot be used in dynamic SQL OPEN statement");
            r = m_host.runSql(sql, values);
            if (r.error)
                raise(r.error);
        }
        // A new Cursor object and not a refill of the old one: another variable that shares the
        // earlier cursor keeps its rows and its position. If the query fails, v still points at
        // the old cursor.
        auto c = std::make_shared<Cursor>();
        c->columns = r.columns;
        c->rows = std::move(r.rows);
        c->open = true;
        v->cursor = c;
    }

    // PIPE ROW in a pipelined function: one more element of the collection it returns.
    void pipeRow(const Value &v)
    {
        // Set by invokeWith for the pipelined function that is running, and null in any other
        // routine.
        if (!m_pipe)
            compileError("PLS-00629: PIPE statement cannot be used in non-pipelined functions");
        VarPtr item = m_pipe->element->clone();
        store(*item, v);
        // ++extent comes before its use as the key, so the rows are numbered 1, 2, 3.
        m_pipe->elements[{static_cast<double>(++m_pipe->extent), {}}] = item;
    }

    // FORALL: the statement once for each index; SQL%BULK_ROWCOUNT(i) keeps each one's rows. SAVE
    // EXCEPTIONS goes on past a failed index and ends with ORA-24381, the failures in
    // SQL%BULK_EXCEPTIONS.
    void forAll(const Stmt &s, Scope *scope)
    {
        // The indices are gathered before the first statement runs, so a statement that changes
        // the collection does not alter the list.
        std::vector<Value> indices;
        if (s.over.empty()) {
            const Value a = evaluate(*s.conds[0], scope), b = evaluate(*s.conds[1], scope);
            if (a.isNull() || b.isNull())
                raise(valueError("FORALL index is null"));
            for (double i = std::round(number(a)); i <= std::round(number(b)); ++i)
                indices.push_back(Value::num(i));
        } else {
            VarPtr table = findVar(s.name, scope);
            if (!table || table->shape != Var::Table)
                compileError("PLS-00201: identifier '" + s.name + "' must be declared");
            if (table->atomicNull)
                raise(6531, "Reference to uninitialized collection");
            // INDICES OF takes the keys that exist, which skips deleted elements, while VALUES OF
            // takes what the elements hold as the index.
            for (const auto &[key, item] : table->elements)
                indices.push_back(s.over == "INDICES" ? Value::num(key.number) : item->value);
        }
        Scope inner;
        inner.parent = scope;
        auto index = std::make_shared<Var>();
        index->type.base = "PLS_INTEGER";
        index->constant = true;
        inner.vars[s.var] = index;
        // SQL%BULK_ROWCOUNT and SQL%BULK_EXCEPTIONS tell of the latest FORALL, so what an earlier
        // one left is dropped first.
        m_bulkRowcounts.clear();
        m_bulkErrors.clear();
        int64_t total = 0;
        for (const Value &i : indices) {
            index->value = i;
            try {
                // The statement is either embedded SQL or an EXECUTE IMMEDIATE held as the body's
                // one statement, and inner gives both the index variable.
                if (s.sql)
                    runSql(*s.sql, &inner);
                else
                    runDynamicSql(*s.body[0], &inner);
            } catch (Raised &e) {
                // A break by the user is not a failure of one index; it ends the whole statement
                // even with SAVE EXCEPTIONS.
                if (!s.saveExceptions || e.code == 1013)
                    throw;
                m_bulkErrors.emplace_back(i.number, e.code);
                // A failed index counts no rows. Without this it would repeat the count of the
                // index before it.
                m_sqlRowcount = 0;
            }
            m_bulkRowcounts[i.number] = m_sqlRowcount;
            total += m_sqlRowcount;
        }
        // SQL%ROWCOUNT is the sum: 2, 0 and 3 rows give 5. The counts of the single indices stay
        // in m_bulkRowcounts.
        m_sqlRowcount = total;
        m_sqlUsed = true;
        // Raised once the others have run, and their work stands. A handler for ORA-24381 reads
        // the failures from SQL%BULK_EXCEPTIONS.
        if (!m_bulkErrors.empty())
            raise(24381, "error(s) in array DML");
    }

    void assignRow(const std::vector<std::vector<std::string>> &targets,
                   const std::vector<std::string> &columns, const std::vector<Value> &row, Scope *scope)
    {
        std::vector<Expr> exprs;
        // A single variable may take the whole row, if it is a record or an object. A single
        // scalar goes on to the general case below.
        if (targets.size() == 1 && targets[0][0][0] != ':') {
            Expr e;
            e.kind = Expr::Name;
            e.parts = targets[0];
            Var *v = target(e, scope);
            if (v->objectType && row.size() == 1) {
                store(*v, row[0]); // an object column
                return;
            }
            if (v->shape == Var::Record) {
                // By position, so the names of the columns do not matter to the record's fields.
                for (size_t i = 0; i < row.size() && i < v->fieldOrder.size(); ++i)
                    store(*v->fields[v->fieldOrder[i]], row[i]);
                return;
            }
        }
        if (targets.size() != row.size())
            compileError(targets.size() < row.size() ? "PLS-00494: too many values"
                                                     : "PLS-00494: not enough values");
        (void)columns;
        for (size_t i = 0; i < targets.size(); ++i) {
            Expr e;
            // ":NEW" followed by "SAL" becomes the bind NEW with the part SAL, the form that
            // assign reads as a trigger row's column.
            if (targets[i][0][0] == ':') {
                e.kind = Expr::Bind;
                e.name = targets[i][0].substr(1);
                e.parts.assign(targets[i].begin() + 1, targets[i].end());
            } else {
                e.kind = Expr::Name;
                e.parts = targets[i];
            }
            assign(e, row[i], scope);
        }
    }

    void openCursor(Cursor &c, const std::vector<ExprPtr> &args, Scope *scope)
    {
        // The parameters lie in a scope between the caller's and the query, so in the query a
        // parameter hides a variable of the same name.
        Scope params;
        params.parent = scope;
        const Decl &d = *c.decl;
        // Arguments are taken by position, and the parameters beyond them fall back on their
        // defaults.
        for (size_t i = 0; i < d.params.size(); ++i) {
            VarPtr v = makeVar(d.params[i].type, scope);
            if (i < args.size())
                store(*v, evaluate(*args[i], scope));
            else if (d.params[i].defaultValue)
                store(*v, evaluate(*d.params[i].defaultValue, scope));
            params.vars[d.params[i].name] = v;
        }
        // The whole result is read at this moment. Fetches walk through c.rows, so later changes
        // to the tables do not show in an open cursor.
        SqlResult r = runQuery(*d.query, &params);
        c.columns = r.columns;
        c.rows = std::move(r.rows);
        c.next = 0;
        c.open = true;
        // Until the first fetch %FOUND and %NOTFOUND answer NULL, also when the cursor is opened a
        // second time.
        c.fetched = false;
    }

    Flow cursorLoop(const Stmt &s, Scope *scope)
    {
        // A query written in the loop itself needs no name, so its cursor lives in this frame and
        // goes with it.
        Cursor local;
        std::shared_ptr<Cursor> named;
        Cursor *c = &local;
        if (s.sql) {
            SqlResult r = runQuery(*s.sql, scope);
            local.columns = r.columns;
            local.rows = std::move(r.rows);
            local.open = true;
        } else {
            named = cursor(s.name, scope, s.at);
            // The loop opens a named cursor itself, so one that is open already is refused rather
            // than read from its middle.
            if (named->open)
                raise(6511, "PL/SQL: cursor already open");
            openCursor(*named, s.args, scope);
            c = named.get();
        }
        Scope inner;
        inner.parent = scope;
        // One record serves all turns. Its fields are of type ANY, and their names are the
        // columns' in upper case, as identifiers are written in the tree.
        auto record = std::make_shared<Var>();
        record->shape = Var::Record;
        for (const std::string &column : c->columns) {
            auto f = std::make_shared<Var>();
            f->type.base = "ANY";
            record->fieldOrder.push_back(upper(column));
            record->fields[upper(column)] = f;
        }
        inner.vars[s.var] = record;
        Flow result = Flow::Normal;
        try {
            while (c->next < c->rows.size()) {
                // The position moves on before the body runs, so %ROWCOUNT inside the loop counts
                // the row being handled.
                std::vector<Value> &row = c->rows[c->next++];
                c->fetched = c->found = true;
                // A row is read once: the loop's own cursor hands its values over.
                for (size_t i = 0; i < row.size() && i < record->fieldOrder.size(); ++i)
                    record->fields[record->fieldOrder[i]]->value = named ? row[i] : std::move(row[i]);
                bool stop = false;
                const Flow f = loopTurn(s, &inner, &stop);
                // Leaves by break and not by return, so that the named cursor is closed below on
                // this way out too.
                if (stop) {
                    result = f;
                    break;
                }
            }
        } catch (...) {
            // An error in the body must not leave the named cursor open, or the next loop over it
            // would fail with ORA-06511.
            if (named)
                named->reset();
            throw;
        }
        if (named)
            named->reset();
        return result;
    }

    // --- calls ----------------------------------------------------------------------------------
    void callStatement(const Expr &e, Scope *scope)
    {
        // The meanings of a call statement are tried in a fixed order: a collection's EXTEND, TRIM
        // and DELETE, supplied procedures, object methods, and then routines by name.
        const std::string name = joined(e.parts);
        const auto collectionWord = [](const std::string &w) {
            return w == "EXTEND" || w == "TRIM" || w == "DELETE";
        };
        // r.tab.EXTEND, t(i).tab.DELETE(j): a collection reached through a record or an element.
        if (const Expr *on = e.kind == Expr::Call && !e.parts.empty()  ? e.base.get()
                             : e.kind == Expr::Name && !e.args.empty() ? e.args[0].get()
                                                                       : nullptr;
            on && collectionWord(e.parts[0]))
            if (Var *table = elementOrField(*on, scope); table->shape == Var::Table) {
                collectionProcedure(*table, e.parts[0], e, scope);
                return;
            }
        // The plain form, t.EXTEND or t.DELETE(i), counts when t is a collection in scope;
        // otherwise the name may still be a package and its procedure.
        if (e.parts.size() == 2 && collectionWord(e.parts[1]))
            if (VarPtr table = findVar(e.parts[0], scope); table && table->shape == Var::Table) {
                collectionProcedure(*table, e.parts[1], e, scope);
                return;
            }
        if (builtinProcedure(name, e, scope))
            return;
        // A method called as a statement gives no value; ignored just fills the place.
        if (Value ignored; e.kind == Expr::Call && objectCall(e, scope, false, &ignored))
            return;
        // obj.method without parentheses is parsed as a name, so it is rewritten as a call without
        // arguments.
        if (e.kind == Expr::Name && e.parts.size() >= 2)
            if (Value ignored; objectCall(Call(e).expr, scope, false, &ignored))
                return;
        if (e.kind == Expr::Name || e.kind == Expr::Call) {
            // A bare name that is a variable is not a call, and falls through to the error below.
            if (e.kind == Expr::Call || !findVar(e.parts[0], scope)) {
                Callee callee = resolve(e.parts, scope, e.at);
                if (callee.routine || !callee.overloads.empty()) {
                    Value ignored;
                    callWith(callee, e, scope, &ignored, false);
                    return;
                }
            }
        }
        compileError("PLS-00201: identifier '" + name + "' must be declared");
    }

    // --- DBMS_DEBUG ---------------------------------------------------------------------------
    class DebugCallArgs : public DebugArgs
    {
    public:
        // Lets DebugSession reach the arguments of a DBMS_DEBUG call without knowing the Engine.
        // They are evaluated when asked for and not in advance. It holds references, so it lasts
        // for that one call.
        DebugCallArgs(Engine &engine, const Expr &call, Scope *scope)
            : m_e(engine), m_call(call), m_scope(scope)
        {
        }
        size_t count() const override { return m_call.kind == Expr::Call ? m_call.args.size() : 0; }
        Value value(size_t i) override { return m_e.evaluate(*m_call.args[i], m_scope); }
        Var *var(size_t i) override
        {
            const Expr &a = *m_call.args[i];
            // Gives the variable itself, so that DebugSession can fill a record or a collection in
            // place. Null says that the argument is something other than a variable.
            if (a.kind != Expr::Name || !a.args.empty() || !m_e.findVar(a.parts[0], m_scope))
                return nullptr;
            return m_e.target(a, m_scope);
        }
        void assign(size_t i, const Value &v) override
        {
            const Expr &a = *m_call.args[i];
            // An OUT argument needs something to write into: a variable, a bind or an element,
            // which is parsed as a call.
            if (a.kind != Expr::Name && a.kind != Expr::Bind && a.kind != Expr::Call)
                m_e.compileError("PLS-00363: expression '' cannot be used as an assignment target");
            m_e.assign(a, v, m_scope);
        }

    private:
        Engine &m_e;
        const Expr &m_call;
        Scope *m_scope;
    };

    // PACKAGE.MEMBER of a package the engine supplies, not hidden by a variable of that name.
    bool suppliedName(const std::vector<std::string> &parts, Scope *scope)
    {
        return parts.size() == 2 && isSuppliedPackage(parts[0]) && !findVar(parts[0], scope);
    }

    Value suppliedCall(const Expr &e, Scope *scope, bool procedure)
    {
        // A member may exist as a procedure, as a function or as both, so the lookup has to know
        // which kind of call this is.
        const SuppliedMember *member = suppliedMember(e.parts[0], e.parts[1], procedure);
        if (!member)
            compileError("PLS-00302: component '" + e.parts[1] + "' must be declared");
        // OUT arguments are evaluated too, because a member may read what an IN OUT one holds. The
        // results are written back near the end.
        std::vector<Value> args;
        if (e.kind == Expr::Call)
            for (const ExprPtr &a : e.args)
                args.push_back(evaluate(*a, scope));
        Value result;
        // Turns the name of a directory object into its path. False stands for a failed query as
        // well as for an unknown directory, and the caller of the lambda words the error.
        const auto directoryPath = [this](const std::string &directory, std::string *path) {
            SqlResult r =
                m_host.runSql("SELECT DIRECTORY_PATH FROM ALL_DIRECTORIES WHERE DIRECTORY_NAME = :1",
                              {Value::str(directory)});
            if (r.error || r.rows.empty() || r.rows[0].empty())
                return false;
            *path = asText(r.rows[0][0]);
            return true;
        };
        // Members that run over the session: BFILEs, DBMS_XMLGEN contexts, UTL_FILE.
        Failure onSession;
        const auto runSql = [this](const std::string &sql, const std::vector<Value> &binds) {
            return m_host.runSql(sql, binds);
        };
        // A LOB a procedure writes in place keeps its locator.
        const int locator = e.parts[0] == "DBMS_LOB" && !args.empty() ? args[0].lob : 0;
        // The handlers that keep session state are asked one after another, and the first that
        // knows the member answers, with its error in onSession. For DBMS_LOB the BFILE side is
        // asked before the LOB side.
        const bool bySession =
            (e.parts[0] == "DBMS_LOB" &&
             (m_state.files.lobCall(e.parts[1], args, &result, directoryPath, &onSession) ||
              m_state.lobs.call(e.parts[1], args, &result, &onSession))) ||
            (e.parts[0] == "DBMS_XMLGEN" &&
             m_state.xmlContexts.call(e.parts[1], args, &result, runSql, &onSession)) ||
            (e.parts[0] == "DBMS_XMLSTORE" &&
             m_state.xmlStores.call(e.parts[1], args, &result, runSql, &onSession)) ||
            (XmlDocuments::handles(e.parts[0]) &&
             m_state.xmlDocuments.call(e.parts[0], e.parts[1], args, &result, &onSession)) ||
            (e.parts[0] == "DBMS_SQL" &&
             m_state.sqlCursors.call(
                 e.parts[1], args, &result, runSql,
                 [this](const std::string &text) {
                     // DDL given to DBMS_SQL obeys the rule that runDynamicDdl follows for EXECUTE
                     // IMMEDIATE.
                     if (fromSql)
                         return Failure{14552, "ORA-14552: cannot perform a DDL, commit or rollback inside a "
                                               "query or DML "};
                     return m_host.runDdl(text, true);
                 },
                 &onSession));
        // One Failure from whichever part handles the member: the session's handlers above,
        // UTL_FILE, DBMS_ASSERT, or the packages that need no session.
        if (Failure f =
                bySession                  ? onSession
                : e.parts[0] == "UTL_FILE" ? m_state.files.call(e.parts[1], args, &result, directoryPath)
                : e.parts[0] == "DBMS_ASSERT"
                    ? assertion::call(
                          e.parts[1], args, &result, runSql,
                          [this](const std::string &owner, const std::string &name) {
                              // A name without an owner is looked up in the session's schema; it
                              // counts as known when SQL can name it or when something is stored
                              // under it.
                              const std::string schema = owner.empty() ? m_host.currentSchema() : owner;
                              return m_host.namesTable(owner.empty() ? name : owner + "." + name) ||
                                     !m_host.storedKinds(schema, name).empty();
                          })
                    : callSupplied(e.parts[0], e.parts[1], procedure, args, &result)) {
            // Compile errors come without a position, so compileError adds the line and column of
            // the running statement.
            if (f.code == 6550)
                compileError(f.text);
            raise(f);
        }
        // Has to come before the arguments are assigned, so that the caller's variable gets the
        // locator along with the new content.
        if (locator && !args[0].lob)
            args[0].lob = locator;
        // Written back after success alone; a failed call has thrown by now and leaves the
        // caller's variables as they were.
        for (size_t i : member->outArguments)
            assign(*e.args[i], args[i], scope);
        return result;
    }

    static bool debugPackage(const std::vector<std::string> &parts)
    {
        return (parts.size() == 2 && parts[0] == "DBMS_DEBUG") ||
               (parts.size() == 3 && parts[0] == "SYS" && parts[1] == "DBMS_DEBUG");
    }

    Value debugCall(const Expr &e, Scope *scope, bool function)
    {
        Value result;
        // A name without arguments may be one of the package's constants, which are answered
        // without a call.
        if (function && (e.kind != Expr::Call || e.args.empty()) &&
            DebugSession::constant(e.parts.back(), &result))
            return result;
        DebugCallArgs args(*this, e, scope);
        const std::string error = m_state.debug.call(e.parts.back(), function, args, m_host, &result);
        if (!error.empty())
            compileError(error);
        return result;
    }

    bool builtinProcedure(const std::string &name, const Expr &e, Scope *scope)
    {
        // True means that the name was handled here, also when there was nothing to do; false lets
        // callStatement go on looking.
        if (debugPackage(e.parts)) {
            debugCall(e, scope, false);
            return true;
        }
        if (suppliedName(e.parts, scope)) {
            suppliedCall(e, scope, true);
            return true;
        }
        OutputBuffer &out = m_host.output();
        // An argument that is not given reads as NULL. Each use evaluates the expression again, so
        // a value needed twice has to be kept, as PUT_LINE does with v.
        const auto arg = [&](size_t i) { return i < e.args.size() ? evaluate(*e.args[i], scope) : Value{}; };
        if (name == "DBMS_OUTPUT.PUT_LINE" || name == "DBMS_OUTPUT.PUT") {
            if (e.args.size() != 1)
                compileError("PLS-00306: wrong number or types of arguments in call to '" + e.parts[1] + "'");
            const Value v = arg(0);
            if (v.kind == Value::Bool)
                compileError("PLS-00306: wrong number or types of arguments in call to '" + e.parts[1] + "'");
            // With output disabled the argument has still been evaluated and checked, and then the
            // text is dropped.
            if (!out.enabled)
                return true;
            // PUT gathers text without ending the line, and PUT_LINE adds its own and ends it. The
            // limit of 32767 bytes holds for the joined line.
            const std::string text = out.partial + asText(v);
            if (text.size() > 32767)
                raise(20000, "ORU-10028: line length overflow, limit of 32767 bytes per line");
            // bytes counts the partial text already, so only the new part is added. With "Hello"
            // pending, a PUT_LINE of 10 bytes adds 15 - 5 = 10. A limit of 0 skips the test.
            if (out.limit && out.bytes + text.size() - out.partial.size() > out.limit)
                raise(20000, "ORU-10027: buffer overflow, limit of " + std::to_string(out.limit) + " bytes");
            out.bytes += text.size() - out.partial.size();
            if (name == "DBMS_OUTPUT.PUT") {
                out.partial = text;
            } else {
                out.lines.push_back(text);
                out.partial.clear();
            }
            return true;
        }
        if (name == "DBMS_OUTPUT.NEW_LINE") {
            if (out.enabled) {
                // Ends the pending line, or adds an empty one when nothing is pending.
                out.lines.push_back(out.partial);
                out.partial.clear();
            }
            return true;
        }
        if (name == "DBMS_OUTPUT.ENABLE") {
            const Value size = e.args.empty() ? Value::num(20000) : arg(0);
            out.enabled = true;
            // ENABLE(NULL) lifts the limit, kept as 0. Numbers are brought into 2000 to 1000000,
            // so ENABLE(500) gives 2000. Without an argument it is 20000.
            out.limit = size.isNull() ? 0 : static_cast<size_t>(std::clamp(number(size), 2000.0, 1000000.0));
            return true;
        }
        if (name == "DBMS_OUTPUT.DISABLE") {
            out.enabled = false;
            out.clear();
            return true;
        }
        if (name == "DBMS_OUTPUT.GET_LINE") {
            if (e.args.size() != 2)
                compileError("PLS-00306: wrong number or types of arguments in call to 'GET_LINE'");
            // The status handed back is 0 with a line and 1 without, in which case the line is
            // NULL. An empty buffer is no error.
            const bool have = !out.lines.empty();
            Value line = have ? Value::str(out.lines.front()) : Value{};
            if (have) {
                out.bytes -= std::min(out.bytes, out.lines.front().size());
                out.lines.pop_front();
            }
            assign(*e.args[0], line, scope);
            assign(*e.args[1], Value::num(have ? 0 : 1), scope);
            return true;
        }
        if (name == "DBMS_OUTPUT.GET_LINES") {
            // GET_LINES(lines OUT CHARARR, numlines IN OUT): up to numlines lines, numbered from 1.
            Var *lines =
                e.args.size() == 2 && e.args[0]->kind == Expr::Name && findVar(e.args[0]->parts[0], scope)
                    ? target(*e.args[0], scope)
                    : nullptr;
            if (!lines || lines->shape != Var::Table)
                compileError("PLS-00306: wrong number or types of arguments in call to 'GET_LINES'");
            // A negative count asks for no lines.
            const double wanted = std::max(0.0, std::round(number(arg(1))));
            lines->elements.clear();
            std::string line;
            double count = 0;
            // Stops at the count asked for or when the buffer runs dry. numlines then tells how
            // many were read: 100 asked with 3 in the buffer gives 3.
            while (count < wanted && out.takeLine(&line)) {
                VarPtr item = lines->element->clone();
                item->value = Value::str(line);
                lines->elements[Key{++count, {}}] = item;
            }
            assign(*e.args[1], Value::num(count), scope);
            return true;
        }
        if (name == "RAISE_APPLICATION_ERROR") {
            if (e.args.size() < 2 || e.args.size() > 3)
                raise(6550,
                      "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'");
            const double code = number(arg(0));
            // Programs may use -20000 to -20999, both included.
            if (code > -20000 || code < -20999)
                raise(21000, "error number argument to raise_application_error of " +
                                 asText(Value::num(code)) + " is out of range");
            // Codes are held as positive numbers inside the engine, so -20001 is thrown as 20001
            // and shown as ORA-20001.
            const int n = static_cast<int>(-code);
            throw Raised{n, oraText(n, asText(arg(1))), nullptr, {}};
        }
        // The stand-in keeps no statistics for the optimizer it does not have: gathering, deleting or
        // locking them changes nothing.
        if (name.rfind("DBMS_STATS.", 0) == 0)
            return true;
        if (name == "DBMS_LOCK.SLEEP") {
            // The Host's sleep ends early when the session is interrupted, and this turns it into
            // the same break that tick raises.
            if (!m_host.sleep(number(arg(0))))
                raise(1013, "user requested cancel of current operation");
            return true;
        }
        return false;
    }

    // The routine a dotted name calls: local, of the package being run, NAME.MEMBER of a package, a
    // stored one, SCHEMA.NAME or SCHEMA.PACKAGE.MEMBER.
    Callee resolve(const std::vector<std::string> &parts, Scope *scope, const Where &at)
    {
        Callee c;
        // A single name is looked for in the enclosing scopes first, so a local procedure hides a
        // stored one.
        if (parts.size() == 1) {
            for (Scope *s = scope; s; s = s->parent) {
                auto it = s->routines.find(parts[0]);
                if (it != s->routines.end()) {
                    c.overloads = it->second;
                    c.scope = s;
                    // A local routine belongs to the unit that is running, so it takes over that
                    // unit's label, namespace and rights for its own frame.
                    c.label = m_frames.back().label;
                    c.ns = m_frames.back().ns;
                    c.invokerRights = m_frames.back().invokerRights;
                    return c;
                }
                // The scope of a package leads to the rest of the package, its private routines
                // included, since the code asking is part of it.
                if (s->package) {
                    auto pit = s->package->scope.routines.find(parts[0]);
                    if (pit != s->package->scope.routines.end()) {
                        c.overloads = pit->second;
                        c.scope = &s->package->scope;
                        c.label = s->package->owner + "." + s->package->name;
                        c.ns = 2;
                        c.invokerRights = s->package->spec && s->package->spec->invokerRights;
                        return c;
                    }
                }
            }
            return storedRoutine(unitSchema(), parts[0], at);
        }
        if (parts.size() == 2) {
            // A.B is PACKAGE.ROUTINE when the current schema has a package A, and SCHEMA.ROUTINE
            // otherwise.
            const std::vector<std::string> kinds = m_host.storedKinds(unitSchema(), parts[0]);
            if (std::find(kinds.begin(), kinds.end(), "PACKAGE") != kinds.end())
                return packageRoutine(unitSchema(), parts[0], parts[1], at);
            Callee own = storedRoutine(parts[0], parts[1], at);
            if (own.routine || !own.overloads.empty())
                return own;
            return packageRoutine(parts[0], parts[0], parts[1], at); // unreachable name: empty
        }
        if (parts.size() == 3)
            return packageRoutine(parts[0], parts[1], parts[2], at);
        // An empty Callee for names with more parts; the callers read it as not found.
        return c;
    }

    Callee storedRoutine(const std::string &owner, const std::string &name, const Where &at)
    {
        Callee c;
        // A name is stored as a procedure or a function, so the other kind comes back with an
        // empty name and is skipped.
        for (const char *kind : {"PROCEDURE", "FUNCTION"}) {
            StoredUnit u = m_host.storedUnit(owner, name, kind);
            if (u.name.empty())
                continue;
            // Checked before validity, so code without EXECUTE learns no more than that the name
            // is not declared.
            checkExecute(owner, name);
            if (!u.valid || !u.unit)
                compileError("PLS-00905: object " + owner + "." + name + " is invalid");
            // Shares ownership of the tree, so it outlives a recompilation that happens while the
            // routine is running.
            c.keep = u.unit;
            c.routine = u.unit->routine.get();
            c.overloads = {c.routine};
            c.label = owner + "." + name;
            // A standalone procedure or function; packages and types use 2, triggers 3 and
            // anonymous code 0.
            c.ns = 1;
            c.invokerRights = c.routine && c.routine->invokerRights;
        }
        (void)at;
        return c;
    }

    static bool validPackage(const StoredUnit &spec, const StoredUnit &body)
    {
        // A package without a body is valid by its spec alone. A body that is stored has to be
        // valid too.
        return spec.valid && spec.unit && (body.name.empty() || (body.valid && body.unit));
    }

    Package *package(const std::string &owner, const std::string &name, const Where &at)
    {
        // Returns the session's instance of a package, made and initialised on first use. Null
        // means that there is no such package; one that is invalid raises.
        StoredUnit spec = m_host.storedUnit(owner, name, "PACKAGE");
        if (spec.name.empty())
            return nullptr;
        StoredUnit body = m_host.storedUnit(owner, name, "PACKAGE BODY");
        if (!validPackage(spec, body))
            compileError("PLS-00905: object " + owner + "." + name + " is invalid");
        std::unique_ptr<Package> &slot = m_state.packages[owner + "." + name];
        // A package compiled again starts over in this session.
        if (slot && (slot->specDdl != spec.lastDdl || slot->bodyDdl != body.lastDdl))
            slot.reset();
        // The instance is entered in the map before its declarations run, so initialisation code
        // that names its own package comes back to this one and does not start a second.
        if (!slot) {
            slot = std::make_unique<Package>();
            slot->owner = owner;
            slot->name = name;
            slot->spec = spec.unit;
            slot->body = body.unit;
            slot->specDdl = spec.lastDdl;
            slot->bodyDdl = body.lastDdl;
            slot->scope.package = slot.get();
            Package *p = slot.get();
            // Pushed so that initialisers resolve names as the package's owner and errors in them
            // name the package.
            m_frames.push_back({owner + "." + name, at.line, 2});
            try {
                // The spec goes first and the body second, into the same scope: the body sees the
                // spec's items, and its definitions replace the spec's headers.
                declare(p->spec->items, &p->scope);
                if (p->body) {
                    declare(p->body->items, &p->scope);
                    // The body's initialisation block, run once for each instance, after the
                    // variables have their first values.
                    if (p->body->block)
                        runBlock(*p->body->block, &p->scope, true);
                }
            } catch (...) {
                m_frames.pop_back();
                // A package whose initialisation failed is forgotten, so the next use tries again
                // from the start and does not find it half made.
                m_state.packages.erase(owner + "." + name);
                throw;
            }
            m_frames.pop_back();
            p->ready = true;
        }
        return slot.get();
    }

    // Only what the package spec declares is public.
    static bool isPublic(const Package &p, const std::string &name)
    {
        // The scope mixes spec and body, so the spec's own list decides what callers outside may
        // name.
        for (const Decl &d : p.spec->items)
            if (d.kind == Decl::Subprogram && d.name == name)
                return true;
        return false;
    }

    Callee packageRoutine(const std::string &owner, const std::string &pkg, const std::string &name,
                          const Where &at)
    {
        Callee c;
        Package *p = package(owner, pkg, at);
        if (!p)
            return c;
        checkExecute(owner, pkg);
        // Private routines are in the same map as public ones. Both an absent name and a private
        // one answer PLS-00302, so a caller cannot tell them apart.
        auto it = p->scope.routines.find(name);
        if (it == p->scope.routines.end())
            compileError("PLS-00302: component '" + name + "' must be declared");
        if (!isPublic(*p, name))
            compileError("PLS-00302: component '" + name + "' must be declared");
        c.overloads = it->second;
        c.scope = &p->scope;
        c.label = owner + "." + pkg;
        // ns 2 marks the frame as package code, and with the label it makes names inside resolve
        // in the owner's schema unless the package has invoker's rights.
        c.ns = 2;
        c.invokerRights = p->spec && p->spec->invokerRights;
        c.keep = p->body ? p->body : p->spec;
        return c;
    }

    Var *packageVar(const std::vector<std::string> &parts, Scope *scope)
    {
        (void)scope;
        // Read first as PACKAGE.VARIABLE, with any further parts as record fields.
        std::string owner = unitSchema(), pkg = parts[0], name = parts[1];
        size_t rest = 2;
        // With three parts or more and nothing stored under the first, that part is an owner:
        // HR.CFG.LIMITS means LIMITS of the package CFG in HR.
        if (parts.size() >= 3 && m_host.storedKinds(owner, parts[0]).empty()) {
            owner = parts[0];
            pkg = parts[1];
            name = parts[2];
            rest = 3;
        }
        const std::vector<std::string> kinds = m_host.storedKinds(owner, pkg);
        // Null is no error: the name may be a column, an alias or a type, and the callers go on
        // with those.
        if (std::find(kinds.begin(), kinds.end(), "PACKAGE") == kinds.end())
            return nullptr;
        Package *p = package(owner, pkg, Where{});
        auto it = p->scope.vars.find(name);
        if (it == p->scope.vars.end())
            return nullptr;
        Var *v = it->second.get();
        for (size_t i = rest; i < parts.size(); ++i)
            v = field(*v, parts[i]);
        return v;
    }

    // Picks the overload whose parameters take the arguments.
    const Routine *choose(const Callee &c, const Expr *call, const std::vector<Value> *values, Scope *scope)
    {
        // Either call or values is given. A call brings expressions and perhaps parameter names,
        // while values come from SQL and go by position.
        const size_t count = call ? call->args.size() : values->size();
        std::vector<const Routine *> fitting;
        for (const Routine *r : c.overloads) {
            // A header without a body cannot be run.
            if (!r->block)
                continue;
            size_t required = 0;
            for (const Param &p : r->params)
                required += p.defaultValue ? 0 : 1;
            if (count > r->params.size())
                continue;
            bool namesFit = true;
            // The parameters that the call covers, by position or by name. One that is neither
            // covered nor has a default rules the overload out below.
            std::set<std::string> given;
            for (size_t i = 0; call && i < call->argNames.size(); ++i) {
                if (call->argNames[i].empty()) {
                    if (i < r->params.size())
                        given.insert(r->params[i].name);
                    continue;
                }
                // A name that the routine has no parameter for rules it out as well.
                const auto found = std::find_if(r->params.begin(), r->params.end(),
                                                [&](const Param &p) { return p.name == call->argNames[i]; });
                namesFit = namesFit && found != r->params.end();
                given.insert(call->argNames[i]);
            }
            if (!call)
                for (size_t i = 0; i < count; ++i)
                    given.insert(r->params[i].name);
            for (const Param &p : r->params)
                namesFit = namesFit && (p.defaultValue || given.count(p.name));
            if (namesFit)
                fitting.push_back(r);
        }
        // Several overloads fit by number and names, so the kinds of the arguments decide. For p(x
        // NUMBER) and p(x VARCHAR2), p('a') fails the first and takes the second. A NULL fits any
        // kind.
        if (fitting.size() > 1 && call) {
            // Between overloads of one count, the first argument's kind decides.
            for (const Routine *r : fitting) {
                bool kindsFit = true;
                for (size_t i = 0; i < call->args.size() && i < r->params.size(); ++i) {
                    if (!call->argNames[i].empty() || r->params[i].type.scalar.base == "ANY")
                        continue;
                    const Value v = evaluate(*call->args[i], scope);
                    if (v.isNull())
                        continue;
                    // Parameters of a plain scalar type are judged; one that is anchored or of a
                    // named type is taken to fit. A DATE parameter counts as text, the kind its
                    // value has.
                    const bool numeric = r->params[i].type.anchor.empty() &&
                                         r->params[i].type.named.empty() &&
                                         r->params[i].type.scalar.isNumeric();
                    const bool text =
                        r->params[i].type.anchor.empty() && r->params[i].type.named.empty() &&
                        (r->params[i].type.scalar.isText() || r->params[i].type.scalar.base == "DATE");
                    if ((numeric && v.kind != Value::Number) || (text && v.kind != Value::Text))
                        kindsFit = false;
                }
                if (kindsFit)
                    return r;
            }
        }
        // When the kinds settle nothing, the overload declared first is taken. Null means that
        // none fits.
        return fitting.empty() ? nullptr : fitting.front();
    }

    void callWith(const Callee &callee, const Expr &call, Scope *scope, Value *result, bool wantResult)
    {
        const Routine *r = choose(callee, &call, nullptr, scope);
        if (!r)
            raise(6550,
                  "PLS-00306: wrong number or types of arguments in call to '" + call.parts.back() + "'");
        // A function cannot stand as a statement, nor a procedure in an expression; both are found
        // here, once the overload is known.
        if (wantResult && !r->function)
            compileError("PLS-00222: no function with name '" + call.parts.back() + "' exists in this scope");
        if (!wantResult && r->function)
            compileError("PLS-00221: '" + call.parts.back() + "' is not a procedure or is undefined");
        // Each argument to its parameter, by position or by name.
        std::vector<const Expr *> given(r->params.size(), nullptr);
        // For p(b => 2, a => 1) with parameters a and b, given becomes {1, 2}. The search by name
        // ends at a match, as choose has checked the names.
        for (size_t i = 0; i < call.args.size(); ++i) {
            size_t p = i;
            if (!call.argNames[i].empty())
                for (p = 0; p < r->params.size() && r->params[p].name != call.argNames[i]; ++p) {
                }
            given[p] = call.args[i].get();
        }
        // A copy, so the chosen overload is set without changing the candidates. It also holds the
        // tree alive for the length of the call.
        Callee chosen = callee;
        chosen.routine = r;
        invokeWith(chosen, given, scope, result);
    }

    void invoke(const Callee &callee, Scope *scope, std::vector<Value> *args, Value *result)
    {
        // A standalone function is known already, and one of a package is chosen by the number of
        // values.
        const Routine *r = callee.routine ? callee.routine : choose(callee, nullptr, args, scope);
        if (!r)
            compileError("PLS-00306: wrong number or types of arguments in call");
        // SQL's call gives its arguments by position: each parameter past them needs its default.
        bool fits = args->size() <= r->params.size();
        for (size_t i = args->size(); fits && i < r->params.size(); ++i)
            fits = r->params[i].defaultValue != nullptr;
        if (!fits)
            raise(6553, "PLS-306: wrong number or types of arguments in call to '" + r->name + "'");
        // invokeWith takes expressions, so each value is wrapped in a literal. The vector owns
        // them and has to last until the call is over.
        std::vector<ExprPtr> literals;
        std::vector<const Expr *> given(r->params.size(), nullptr);
        for (size_t i = 0; i < args->size() && i < r->params.size(); ++i) {
            auto e = std::make_unique<Expr>();
            e->value = (*args)[i];
            given[i] = e.get();
            literals.push_back(std::move(e));
        }
        Callee chosen = callee;
        chosen.routine = r;
        invokeWith(chosen, given, scope, result);
    }

    void invokeWith(const Callee &callee, const std::vector<const Expr *> &given, Scope *callerScope,
                    Value *result)
    {
        const Routine &r = *callee.routine;
        // Tested before anything is pushed, so endless recursion ends in an ORA-06500 that PL/SQL
        // can handle, by the count of calls or by the stack used, whichever comes first.
        if (m_state.depth >= kMaxCallDepth || stackNearlyFull())
            raise(6500, "PL/SQL: storage error");
        Scope params;
        // The parent is where the routine was declared and not the caller, so the routine does not
        // see its caller's variables.
        params.parent = callee.scope;
        // The routine's types are those where it was declared.
        Scope *const types = callee.scope ? callee.scope : callerScope;
        for (size_t i = 0; i < r.params.size(); ++i) {
            const Param &p = r.params[i];
            VarPtr v = makeVar(p.type, types);
            // An OUT parameter writes back, so its argument has to be a variable, a bind or an
            // element.
            if (p.out && (!given[i] || (given[i]->kind != Expr::Name && given[i]->kind != Expr::Bind &&
                                        given[i]->kind != Expr::Call)))
                compileError("PLS-00363: expression '" + (given[i] ? std::string("") : p.name) +
                             "' cannot be used as an assignment target");
            // Arguments are evaluated while the caller's frame is still the innermost, so their
            // errors show the caller's line. A pure OUT parameter takes nothing from the caller
            // and starts empty.
            if (p.in && given[i])
                store(*v, evaluate(*given[i], callerScope));
            else if (p.in && p.defaultValue)
                store(*v, evaluate(*p.defaultValue, callerScope));
            // After the value is in, since store refuses a constant. IN parameters are read-only
            // in the routine, while OUT and IN OUT ones are not.
            setConstant(*v, p.in && !p.out);
            params.vars[p.name] = v;
        }
        ++m_state.depth;
        m_frames.push_back({callee.label, r.at.line, callee.ns, nullptr, callee.invokerRights});
        // There is one flag for the whole Engine, so the caller's is put aside and the body starts
        // with a clean one. Otherwise a function without RETURN could pass on the strength of an
        // earlier one.
        const bool hadReturn = m_hasReturn;
        m_hasReturn = false;
        // A pipelined function's rows gather in the collection it returns.
        VarPtr piped;
        // A pipelined function may call another, so the outer one's collection is kept and put
        // back on each way out.
        Var *const outerPipe = m_pipe;
        if (r.pipelined) {
            piped = makeVar(r.returns, types);
            if (piped->shape != Var::Table)
                compileError("PLS-00630: pipelined functions must have a supported collection return type");
            // A function that pipes no row returns an empty collection and not NULL.
            piped->atomicNull = false;
            m_pipe = piped.get();
        }
        try {
            runBlock(*r.block, &params, true);
        } catch (...) {
            // Undoes the frame, the depth and the two saved fields, so that a handler further out
            // finds the Engine as it was before the call.
            m_frames.pop_back();
            --m_state.depth;
            m_hasReturn = hadReturn;
            m_pipe = outerPipe;
            throw;
        }
        m_pipe = outerPipe;
        const bool returned = m_hasReturn;
        m_hasReturn = hadReturn;
        // The rows piped are the result; a RETURN in such a function just ends it.
        if (piped) {
            m_frames.pop_back();
            --m_state.depth;
            *result = valueOf(*piped);
            return;
        }
        // A function that ran off its end. The stack line is added while its frame is still there
        // to name the unit and the line.
        if (r.function && !returned && r.form != Routine::Constructor) {
            Raised e{6503, oraText(6503, "PL/SQL: Function returned without value"), nullptr, {}};
            addStackLine(e);
            m_frames.pop_back();
            --m_state.depth;
            throw e;
        }
        m_frames.pop_back();
        --m_state.depth;
        if (r.function && r.form != Routine::Constructor) {
            // The value is converted to the declared return type, so a text returned from a NUMBER
            // function becomes a number or raises a value error.
            VarPtr out = makeVar(r.returns, types);
            store(*out, m_returned);
            *result = valueOf(*out);
        }
        // OUT and IN OUT parameters are copied back after a normal end. When the routine raises,
        // this is not reached and the caller's variables keep their old values.
        for (size_t i = 0; i < r.params.size(); ++i)
            if (r.params[i].out && given[i]) {
                Var &v = *params.vars[r.params[i].name];
                assign(*given[i], valueOf(v), callerScope);
            }
    }

    // --- objects --------------------------------------------------------------------------------
    // An object type of a schema; null when the name is none.
    std::shared_ptr<const Unit> objectType(const std::string &owner, const std::string &name)
    {
        // Object and collection types are both stored as TYPE, so the kind of the parsed unit
        // tells them apart; the counterpart for collections follows.
        const StoredUnit u = m_host.storedUnit(owner, name, "TYPE");
        return u.unit && u.unit->kind == Unit::ObjectType ? u.unit : nullptr;
    }

    std::shared_ptr<const Unit> collectionType(const std::string &owner, const std::string &name)
    {
        const StoredUnit u = m_host.storedUnit(owner, name, "TYPE");
        return u.unit && u.unit->kind == Unit::CollectionType && u.valid ? u.unit : nullptr;
    }

    // A variable of a schema-level type: an object or a nested table or VARRAY starts NULL.
    VarPtr schemaTypeVar(const std::string &name)
    {
        // Built-in types are tried before the schema's own, first as an object and then as a
        // collection.
        if (VarPtr made = builtinPackageType(name))
            return made;
        if (std::shared_ptr<const Unit> type = objectType(unitSchema(), name))
            return objectVar(type, unitSchema());
        if (std::shared_ptr<const Unit> type = collectionType(unitSchema(), name))
            return declaredTypeVar(type->items[0], nullptr);
        // A type is stored under the name but is neither a readable object nor a valid collection,
        // which is a different message from a name not known.
        const std::vector<std::string> kinds = m_host.storedKinds(unitSchema(), name);
        if (std::find(kinds.begin(), kinds.end(), "TYPE") != kinds.end())
            compileError("PLS-00999: implementation restriction (may be temporary) ");
        compileError("PLS-00201: identifier '" + name + "' must be declared");
    }

    VarPtr objectVar(const std::shared_ptr<const Unit> &type, const std::string &owner)
    {
        auto v = std::make_shared<Var>();
        v->shape = Var::Record;
        v->objectType = type;
        v->objectOwner = owner;
        // An object variable starts as NULL. Its attributes exist already, so that a constructor
        // or a fetched value can be stored into them.
        v->atomicNull = true;
        for (const Param &a : type->attributes) {
            v->fieldOrder.push_back(a.name);
            // No scope is passed, because a schema type's attributes cannot refer to a block's
            // local types.
            v->fields[a.name] = makeVar(a.type, nullptr);
        }
        return v;
    }

    // What a variable holds as one value: a scalar's value, an object's attributes (NULL for a NULL
    // object).
    Value valueOf(const Var &v)
    {
        if (!v.objectType) {
            if (v.shape == Var::Scalar && !v.refCursor)
                return v.value;
            // An uninitialised collection reads as NULL, so IS NULL holds for it, while an empty
            // one gives a composite.
            if (v.shape == Var::Table && v.atomicNull)
                return {};
            Value out;
            out.kind = Value::Composite;
            // The value carries a clone and not a pointer to the variable itself.
            out.composite = v.clone();
            return out;
        }
        if (v.atomicNull)
            return {};
        auto object = std::make_shared<ObjectValue>();
        object->owner = v.objectOwner;
        object->type = v.objectType->name;
        // In declared order, with nested objects turned into values in the same way; storeObject
        // reads them back by the same positions.
        for (const std::string &name : v.fieldOrder)
            object->attributes.push_back(valueOf(*v.fields.at(name)));
        Value out;
        out.kind = Value::Object;
        out.object = std::move(object);
        return out;
    }

    void storeObject(Var &v, Value value)
    {
        // A fetched object column arrives as text in the wire's form, so it is decoded before the
        // type check.
        if (value.kind == Value::Text)
            value = objectFromSql(value, v);
        if (value.isNull()) {
            nullify(v);
            return;
        }
        // Objects fit by the name and owner of their type, with as many attributes as the variable
        // has now. Records, by contrast, are compared by their fields.
        if (value.kind != Value::Object || value.object->type != v.objectType->name ||
            value.object->owner != v.objectOwner || value.object->attributes.size() != v.fieldOrder.size())
            compileError("PLS-00382: expression is of wrong type");
        // Each attribute goes through store, so it obeys its own type and length.
        for (size_t i = 0; i < v.fieldOrder.size(); ++i)
            store(*v.fields[v.fieldOrder[i]], value.object->attributes[i]);
        v.atomicNull = false;
    }

    // An object column's value as SQL hands it over: its attributes in the wire's object form.
    Value objectFromSql(const Value &text, const Var &v)
    {
        std::vector<standin::Value> members;
        // Text that is not in the object form cannot become an object and is reported as a wrong
        // type.
        if (!standin::objectMembers(standin::Value::blob(text.text), members))
            compileError("PLS-00382: expression is of wrong type");
        auto object = std::make_shared<ObjectValue>();
        object->owner = v.objectOwner;
        object->type = v.objectType->name;
        // The wire has integers and reals, and PL/SQL has one kind of number for both. Whatever is
        // neither a number nor NULL comes across as text.
        for (const standin::Value &m : members)
            object->attributes.push_back(m.kind == standin::Value::Integer
                                             ? Value::num(static_cast<double>(m.i))
                                         : m.kind == standin::Value::Real ? Value::num(m.d)
                                         : m.kind == standin::Value::Null ? Value{}
                                                                          : Value::str(m.s));
        Value out;
        out.kind = Value::Object;
        out.object = std::move(object);
        return out;
    }

    static void nullify(Var &v)
    {
        // Nested fields are cleared as well, so that constructing the object later does not bring
        // back old attribute values. The NULL mark is for objects alone.
        v.value = {};
        v.atomicNull = v.objectType != nullptr;
        for (auto &[name, f] : v.fields)
            nullify(*f);
    }

    // An IN parameter's object cannot be changed attribute by attribute either.
    static void setConstant(Var &v, bool constant)
    {
        // Each attribute is a variable of its own and is assigned through its own flag, so marking
        // the object alone would leave them open.
        v.constant = constant;
        if (v.objectType)
            for (auto &[name, f] : v.fields)
                setConstant(*f, constant);
    }

    // The object variable (or object attribute) a dotted name reads; null when it names none.
    Var *objectAt(const std::vector<std::string> &parts, Scope *scope)
    {
        VarPtr var = findVar(parts[0], scope);
        Var *v = var.get();
        // Stops with null at a part that is no attribute, and the result counts only if the last
        // step is an object and not a scalar attribute.
        for (size_t i = 1; v && v->objectType && i < parts.size(); ++i) {
            auto f = v->fields.find(parts[i]);
            v = f == v->fields.end() ? nullptr : f->second.get();
        }
        return v && v->objectType ? v : nullptr;
    }

    // An object in SQL is its type's constructor over its attributes as binds.
    static std::string constructorText(const Value &v, std::vector<Value> *values)
    {
        // A NULL object, and anything that is no object, is written as the word NULL.
        if (v.kind != Value::Object)
            return "NULL";
        std::string text = v.object->type + "(";
        for (size_t i = 0; i < v.object->attributes.size(); ++i) {
            const Value &a = v.object->attributes[i];
            text += i ? ", " : "";
            // A nested object is written as a constructor inside the outer one, and its binds are
            // numbered in passing.
            if (a.kind == Value::Object) {
                text += constructorText(a, values);
                continue;
            }
            // The value is appended first, so its number is the new size. With two values already
            // there, a POINT of two attributes becomes "POINT(:3, :4)".
            values->push_back(a);
            text += ":" + std::to_string(values->size());
        }
        return text + ")";
    }

    // OBJ.METHOD(...) of an object variable (or attribute) and TYPE.METHOD(...) of a static method;
    // false when the name is neither.
    bool objectCall(const Expr &e, Scope *scope, bool wantResult, Value *result)
    {
        if (e.parts.size() < 2)
            return false;
        // All but the last part lead to the object, and the last is the method.
        const std::vector<std::string> path(e.parts.begin(), e.parts.end() - 1);
        // A variable hides a type of the same name. If it is there but is no object, the call may
        // still be something else, so the answer is false and no error.
        if (findVar(path[0], scope)) {
            Var *object = objectAt(path, scope);
            if (!object)
                return false;
            callMethod(*object, e.parts.back(), e, scope, wantResult, result);
            return true;
        }
        const std::string owner = unitSchema();
        std::shared_ptr<const Unit> type = path.size() == 1 ? objectType(owner, path[0]) : nullptr;
        if (!type)
            return false;
        // Without an object the method has to be static, as the null and Routine::Static say.
        runMethod(type, owner, nullptr, e.parts.back(), Routine::Static, e, scope, wantResult, result);
        return true;
    }

    void callMethod(Var &object, const std::string &name, const Expr &call, Scope *scope, bool wantResult,
                    Value *result)
    {
        // The built-in types are known by the address of their one shared unit. They have no
        // PL/SQL body, so their methods are answered in C++.
        if (object.objectType == xmlTypeUnit()) {
            *result = xmlMethod(object, name, call, scope);
            return;
        }
        if (object.objectType == httpUriTypeUnit()) {
            *result = httpUriMethod(object, name, call);
            return;
        }
        runMethod(object.objectType, object.objectOwner, &object, name, Routine::Member, call, scope,
                  wantResult, result);
    }

    // XMLTYPE(text) and XMLTYPE.CREATEXML(text): the text checked well-formed.
    Value makeXml(const Expr &call, Scope *scope)
    {
        if (call.args.size() != 1)
            compileError("PLS-00306: wrong number or types of arguments in call to 'XMLTYPE'");
        const Value text = evaluate(*call.args[0], scope);
        // An XMLTYPE given to the constructor passes through as it is.
        if (text.kind == Value::Object && text.object->type == "XMLTYPE")
            return text;
        if (text.isNull())
            raise(19032, "Expected XML tag , got no content");
        // A malformed document is refused here, so that the later methods start from text that was
        // checked.
        if (Failure f = xml::checked(asText(text)))
            raise(f);
        return xml::typeOf(asText(text));
    }

    // HTTPURITYPE(url) and HTTPURITYPE.CREATEURI(url).
    Value makeHttpUri(const Expr &call, Scope *scope)
    {
        if (call.args.size() != 1)
            compileError("PLS-00306: wrong number or types of arguments in call to 'HTTPURITYPE'");
        // The object just keeps the URL as its one attribute; making it does not reach for the
        // network.
        auto object = std::make_shared<ObjectValue>();
        object->owner = "SYS";
        object->type = "HTTPURITYPE";
        object->attributes.push_back(Value::str(asText(evaluate(*call.args[0], scope))));
        Value out;
        out.kind = Value::Object;
        out.object = std::move(object);
        return out;
    }

    // GETURL answers the URL; GETCLOB, GETBLOB and GETXML fetch it over HTTP, which the session may not.
    Value httpUriMethod(Var &object, const std::string &name, const Expr &call)
    {
        static const std::set<std::string> fetches = {"GETCLOB", "GETBLOB", "GETXML"};
        if (name != "GETURL" && !fetches.count(name))
            compileError("PLS-00302: component '" + name + "' must be declared");
        if (!call.args.empty())
            compileError("PLS-00306: wrong number or types of arguments in call to '" + name + "'");
        if (object.atomicNull)
            raise(30625, "method dispatch on NULL SELF argument is disallowed");
        // The URL is read from the object's own attribute, so this works while the fetching
        // methods below end in the failure that network::denied supplies.
        if (name == "GETURL")
            return object.fields.at("URL")->value;
        std::vector<Value> none;
        raise(network::denied(none, nullptr));
        return {};
    }

    // An XMLTYPE's methods; one called on a NULL instance answers ORA-30625.
    Value xmlMethod(Var &object, const std::string &name, const Expr &call, Scope *scope)
    {
        using Run = Failure (*)(const std::string &, const std::string &, Value *);
        // These take the document, a path and a place for the result, and share one way of
        // calling.
        static const std::map<std::string, Run> byPath = {
            {"EXTRACT", xml::extract}, {"EXISTSNODE", xml::existsNode}, {"EXTRACTVALUE", xml::extractValue}};
        const bool text = name == "GETCLOBVAL" || name == "GETSTRINGVAL" || name == "GETNUMBERVAL";
        auto path = byPath.find(name);
        if (name == "TRANSFORM")
            return transformXml(object, call, scope);
        if (!text && path == byPath.end())
            compileError("PLS-00302: component '" + name + "' must be declared");
        // The methods that give the whole document take no argument, and those in byPath take
        // exactly one, the path.
        if (call.args.size() != (text ? 0u : 1u))
            compileError("PLS-00306: wrong number or types of arguments in call to '" + name + "'");
        if (object.atomicNull)
            raise(30625, "method dispatch on NULL SELF argument is disallowed");
        const std::string document = asText(object.fields.at("TEXT")->value);
        if (text) {
            if (name != "GETNUMBERVAL")
                return Value::str(document);
            // GETNUMBERVAL needs the whole text to be a number and raises what toNumber reports if
            // it is not.
            double d = 0;
            if (Failure f = toNumber(Value::str(document), &d))
                raise(f);
            return Value::num(d);
        }
        Value out;
        if (Failure f = path->second(document, asText(evaluate(*call.args[0], scope)), &out))
            raise(f);
        // EXTRACT gives XML again, so its text is wrapped below. EXISTSNODE and EXTRACTVALUE give
        // plain values, and a path without a match may give NULL.
        if (name != "EXTRACT" || out.isNull())
            return out;
        // A new object made from this one with its text replaced, so the variable the method was
        // called on keeps its document.
        auto extracted = std::make_shared<ObjectValue>(*valueOf(object).object);
        extracted->attributes[0] = out;
        out.kind = Value::Object;
        out.object = std::move(extracted);
        return out;
    }

    // TRANSFORM(stylesheet XMLTYPE [, parameters]): the document the stylesheet makes, NULL for a NULL
    // stylesheet.
    Value transformXml(Var &object, const Expr &call, Scope *scope)
    {
        if (call.args.empty() || call.args.size() > 2)
            compileError("PLS-00306: wrong number or types of arguments in call to 'TRANSFORM'");
        if (object.atomicNull)
            raise(30625, "method dispatch on NULL SELF argument is disallowed");
        const Value sheet = evaluate(*call.args[0], scope);
        // Tested before the type, since a NULL stylesheet carries no object to look at.
        if (sheet.isNull())
            return {};
        if (sheet.kind != Value::Object || sheet.object->type != "XMLTYPE")
            compileError("PLS-00306: wrong number or types of arguments in call to 'TRANSFORM'");
        Value made;
        if (Failure f = xml::transform(asText(object.fields.at("TEXT")->value),
                                       asText(sheet.object->attributes[0]), &made))
            raise(f);
        if (made.isNull())
            return {};
        // The same wrapping as in xmlMethod: the owner and type are taken from the instance, and
        // the text is the new document.
        auto result = std::make_shared<ObjectValue>(*valueOf(object).object);
        result->attributes[0] = made;
        Value out;
        out.kind = Value::Object;
        out.object = std::move(result);
        return out;
    }

    // A type's constructor: one the type body defines whose parameters take the arguments, else the
    // attribute constructor (one argument per attribute).
    Value construct(const std::shared_ptr<const Unit> &type, const std::string &owner, const Expr &call,
                    Scope *scope)
    {
        // The type's spec tells whether it declares constructors, which spares a look at the body
        // when it has none.
        const bool ownConstructors = std::any_of(type->items.begin(), type->items.end(), [](const Decl &d) {
            return d.routine->form == Routine::Constructor;
        });
        if (ownConstructors) {
            Callee fitting;
            const StoredUnit body = m_host.storedUnit(owner, type->name, "TYPE BODY");
            if (body.unit)
                for (const Decl &d : body.unit->items)
                    if (d.routine->form == Routine::Constructor && d.name == type->name)
                        fitting.overloads.push_back(d.routine.get());
            // When no constructor of the body takes these arguments, the attribute constructor
            // below still gets its turn.
            if (!fitting.overloads.empty() && choose(fitting, &call, nullptr, scope)) {
                Value result;
                runMethod(type, owner, nullptr, type->name, Routine::Constructor, call, scope, true, &result);
                return result;
            }
        }
        if (call.args.size() != type->attributes.size())
            compileError("PLS-00306: wrong number or types of arguments in call to '" + type->name + "'");
        VarPtr made = objectVar(type, owner);
        for (size_t i = 0; i < call.args.size(); ++i) {
            // Arguments go by position or by attribute name: for a type with x and y, T(1, 2) and
            // T(y => 2, x => 1) make the same object.
            const std::string &attribute =
                call.argNames[i].empty() ? type->attributes[i].name : call.argNames[i];
            auto f = made->fields.find(attribute);
            if (f == made->fields.end())
                compileError("PLS-00306: wrong number or types of arguments in call to '" + type->name + "'");
            store(*f->second, evaluate(*call.args[i], scope));
        }
        // Cleared at the end. An object whose attributes are all NULL is still not a NULL object.
        made->atomicNull = false;
        return valueOf(*made);
    }

    // Two objects of one type compare by their MAP function's values or by their ORDER function.
    int compareObjects(const Expr &e, const Value &a, const Value &b, Scope *scope)
    {
        // Both sides must be of the same type and owner. A NULL operand does not come here, as
        // binaryValue has answered NULL before.
        if (a.kind != Value::Object || b.kind != Value::Object || a.object->type != b.object->type ||
            a.object->owner != b.object->owner)
            compileError("PLS-00306: wrong number or types of arguments in call to '" + e.op + "'");
        const std::shared_ptr<const Unit> type = objectType(a.object->owner, a.object->type);
        // The first method marked MAP or ORDER decides, and a type without one cannot be compared.
        const auto by = type ? std::find_if(type->items.begin(), type->items.end(),
                                            [](const Decl &d) { return d.routine->map || d.routine->order; })
                             : std::vector<Decl>::const_iterator{};
        if (!type || by == type->items.end())
            compileError("PLS-00526: A MAP or ORDER function is required for comparing objects in PL/SQL");
        // Calls the method as if the program had written a.method or a.method(b): the object is
        // put into a variable of its own, and the other one becomes a literal argument.
        const auto result = [&](const Value &object, const Value *other) {
            VarPtr self = objectVar(type, a.object->owner);
            store(*self, object);
            Expr call;
            call.kind = Expr::Call;
            call.parts = {by->name};
            call.at = e.at;
            if (other) {
                auto argument = std::make_unique<Expr>();
                argument->value = *other;
                call.args.push_back(std::move(argument));
                call.argNames.emplace_back();
            }
            Value out;
            callMethod(*self, by->name, call, scope, true, &out);
            return out;
        };
        // ORDER is given the other object and answers with a sign, so -5 counts as -1. MAP turns
        // each object into a scalar, and the two are compared like any values.
        if (by->routine->order) {
            const double order = number(result(a, &b));
            return order < 0 ? -1 : order > 0 ? 1 : 0;
        }
        return compare(result(a, nullptr), result(b, nullptr));
    }

    // Runs a method of the type body: members on `object` as SELF (IN for a function, IN OUT for a
    // procedure), constructors on a new object whose attributes start NULL.
    void runMethod(const std::shared_ptr<const Unit> &type, const std::string &owner, Var *object,
                   const std::string &name, Routine::Form form, const Expr &call, Scope *scope,
                   bool wantResult, Value *result)
    {
        // The spec decides what may be called. A call through an object may also reach a static
        // method.
        const bool declared = std::any_of(type->items.begin(), type->items.end(), [&](const Decl &d) {
            return d.name == name && (d.routine->form == form ||
                                      (form == Routine::Member && d.routine->form == Routine::Static));
        });
        if (!declared)
            compileError("PLS-00302: component '" + name + "' must be declared");
        const std::string label = owner + "." + type->name;
        const StoredUnit body = m_host.storedUnit(owner, type->name, "TYPE BODY");
        // A type that declares the method but has no body answers ORA-04067, and one whose body
        // does not compile answers ORA-04063.
        if (body.name.empty())
            raise(4067,
                  "not executed, type body \"" + label + "\" does not exist\n" +
                      oraText(6508, "PL/SQL: could not find program unit being called: \"" + label + "\""));
        if (!body.valid || !body.unit)
            raise(4063, "type body \"" + label + "\" has errors");
        Callee callee;
        // Made for this one call. It holds SELF, the attributes and the type's routines, and it
        // serves as the parent of the method's own scope.
        Scope typeScope;
        for (const Decl &d : body.unit->items) {
            // Puts the type's other methods within reach by their plain names.
            if (d.routine->form != Routine::Constructor)
                typeScope.routines[d.name].push_back(d.routine.get());
            if (d.name == name && (d.routine->form == form || d.routine->form == Routine::Static))
                callee.overloads.push_back(d.routine.get());
        }
        // Methods found but none with a PL/SQL body.
        if (!callee.overloads.empty() && std::none_of(callee.overloads.begin(), callee.overloads.end(),
                                                      [](const Routine *r) { return r->block != nullptr; }))
            compileError("PLS-00999: implementation restriction (may be temporary) "); // a call spec
        const bool isStatic = std::all_of(callee.overloads.begin(), callee.overloads.end(),
                                          [](const Routine *r) { return r->form == Routine::Static; });
        VarPtr self;
        bool inOut = !wantResult; // SELF comes back to the object
        // A constructor starts with a SELF that is there but has NULL attributes, and its body
        // fills them.
        if (form == Routine::Constructor) {
            self = objectVar(type, owner);
            self->atomicNull = false;
        } else if (!isStatic) {
            if (!object || object->atomicNull)
                raise(30625, "method dispatch on NULL SELF argument is disallowed");
            // The method works on a clone, which is stored back at the end if SELF is IN OUT. An
            // error in between leaves the caller's object unchanged.
            self = object->clone();
            const Routine *chosen = choose(callee, &call, nullptr, scope);
            // A procedure called as a statement changes its object by default, and a function does
            // so when it declares SELF as IN OUT.
            inOut = inOut || (chosen && chosen->selfInOut);
            setConstant(*self, !inOut);
        }
        if (self) {
            typeScope.vars["SELF"] = self;
            // The same variables as SELF's fields and not copies, so "x := 1" and "SELF.x := 1" in
            // the method do the same.
            for (const std::string &attribute : self->fieldOrder)
                typeScope.vars[attribute] = self->fields[attribute];
        }
        callee.scope = &typeScope;
        callee.label = label;
        callee.ns = 2;
        callee.keep = body.unit;
        callWith(callee, call, scope, result, wantResult);
        // A constructor's result is the SELF it filled, whatever its RETURN says. For other
        // methods the changed SELF goes back into the object when it was IN OUT.
        if (form == Routine::Constructor)
            *result = valueOf(*self);
        else if (self && inOut)
            store(*object, valueOf(*self));
    }

    // --- expressions ----------------------------------------------------------------------------
    Value evaluate(const Expr &e, Scope *scope)
    {
        // Evaluates by recursion over the tree. Unknown operands give a NULL value and not an
        // error in most operators, as SQL's three-valued logic asks.
        switch (e.kind) {
        case Expr::Literal:
            return e.value;
        case Expr::Bind:
            // A part after the name means a column of the trigger's row; a host variable has none.
            if (!e.parts.empty())
                return rowValue(e.name, e.parts[0]);
            return binds[bindIndex(e.name)];
        case Expr::Name:
            return nameValue(e, scope);
        case Expr::Unary: {
            const Value v = evaluate(*e.args[0], scope);
            // NOT of NULL stays NULL, so "IF NOT x" does not run for an unknown x.
            if (e.op == "NOT")
                return v.isNull() ? Value{} : Value::truth(!truthy(v));
            if (v.isNull())
                return v;
            return Value::num(e.op == "-" ? -number(v) : number(v));
        }
        case Expr::Binary:
            return binaryValue(e, scope);
        case Expr::Call:
            return callValue(e, scope);
        case Expr::IsNull: {
            // Answers TRUE or FALSE whatever the operand, unlike the comparison operators.
            const bool null = evaluate(*e.args[0], scope).isNull();
            return Value::truth(e.negated ? !null : null);
        }
        case Expr::Like: {
            const Value a = evaluate(*e.args[0], scope), b = evaluate(*e.args[1], scope);
            const Value esc = e.args.size() > 2 ? evaluate(*e.args[2], scope) : Value{};
            if (a.isNull() || b.isNull())
                return {};
            // The first character of the escape text is used, and 0 tells like that there is none.
            const bool m = like(asText(a), asText(b), esc.isNull() ? 0 : asText(esc)[0]);
            return Value::truth(e.negated ? !m : m);
        }
        case Expr::Between: {
            const Value a = evaluate(*e.args[0], scope), lo = evaluate(*e.args[1], scope),
                        hi = evaluate(*e.args[2], scope);
            if (a.isNull() || lo.isNull() || hi.isNull())
                return {};
            const bool m = compare(a, lo) >= 0 && compare(a, hi) <= 0;
            return Value::truth(e.negated ? !m : m);
        }
        case Expr::In: {
            const Value a = evaluate(*e.args[0], scope);
            if (a.isNull())
                return {};
            // 1 IN (1, NULL) is TRUE, but 3 IN (1, NULL) is NULL, because the unknown value might
            // be 3. NOT IN gives NULL in that case as well.
            bool unknown = false;
            for (size_t i = 1; i < e.args.size(); ++i) {
                const Value v = evaluate(*e.args[i], scope);
                if (v.isNull())
                    unknown = true;
                else if (compare(a, v) == 0)
                    return Value::truth(!e.negated);
            }
            return unknown ? Value{} : Value::truth(e.negated);
        }
        case Expr::Case: {
            // args[0] is a null pointer in the searched form, CASE WHEN condition. After it come
            // pairs of WHEN and THEN, and a THEN is evaluated when its WHEN holds.
            const Value selector = e.args[0] ? evaluate(*e.args[0], scope) : Value{};
            for (size_t i = 1; i + 1 < e.args.size(); i += 2) {
                const Value w = evaluate(*e.args[i], scope);
                if (e.args[0] ? (!selector.isNull() && !w.isNull() && compare(selector, w) == 0) : truthy(w))
                    return evaluate(*e.args[i + 1], scope);
            }
            return e.elseExpr ? evaluate(*e.elseExpr, scope) : Value{};
        }
        case Expr::Attribute:
            return attribute(e, scope);
        }
        return {};
    }

    Value binaryValue(const Expr &e, Scope *scope)
    {
        if (e.op == "AND" || e.op == "OR") {
            const Value a = evaluate(*e.args[0], scope);
            const bool isAnd = e.op == "AND";
            // One test for both operators: FALSE decides an AND, since false != true, and TRUE
            // decides an OR, since true != false. The right side is then not evaluated.
            if (!a.isNull() && truthy(a) != isAnd)
                return Value::truth(!isAnd); // FALSE AND x, TRUE OR x
            const Value b = evaluate(*e.args[1], scope);
            if (!b.isNull() && truthy(b) != isAnd)
                return Value::truth(!isAnd);
            // Reached when neither side decides. NULL AND FALSE has been answered FALSE above,
            // while NULL AND TRUE comes here and is NULL.
            if (a.isNull() || b.isNull())
                return {};
            return Value::truth(isAnd);
        }
        const Value a = evaluate(*e.args[0], scope), b = evaluate(*e.args[1], scope);
        // Handled ahead of the NULL test, because joining a text with NULL does not make the
        // result NULL.
        if (e.op == "||") {
            if (a.kind == Value::Bool || b.kind == Value::Bool || a.kind == Value::Object ||
                b.kind == Value::Object)
                compileError("PLS-00306: wrong number or types of arguments in call to '||'");
            std::string both = asText(a) + asText(b);
            // No PL/SQL text is longer.
            if (both.size() > 32767)
                raise(valueError("character string buffer too small"));
            return Value::str(std::move(both));
        }
        if (a.isNull() || b.isNull())
            return {};
        const std::string &op = e.op;
        if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") {
            // Objects compare through their type's MAP or ORDER method and everything else by
            // value.
            const int c = a.kind == Value::Object || b.kind == Value::Object ? compareObjects(e, a, b, scope)
                                                                             : compare(a, b);
            const bool r = op == "="    ? c == 0
                           : op == "<>" ? c != 0
                           : op == "<"  ? c < 0
                           : op == "<=" ? c <= 0
                           : op == ">"  ? c > 0
                                        : c >= 0;
            return Value::truth(r);
        }
        if (a.kind == Value::Object || b.kind == Value::Object)
            compileError("PLS-00306: wrong number or types of arguments in call to '" + op + "'");
        // Tried before the numbers, since a date is held as text and would fail the conversion.
        if (Value date; dateArithmetic(op, a, b, &date))
            return date;
        const double x = number(a), y = number(b);
        if (op == "+")
            return Value::num(x + y);
        if (op == "-")
            return Value::num(x - y);
        if (op == "*")
            return Value::num(x * y);
        if (op == "/") {
            if (y == 0)
                raise(1476, "divisor is equal to zero");
            return Value::num(x / y);
        }
        if (op == "**")
            return Value::num(std::pow(x, y));
        compileError("PLS-00103: Encountered the symbol \"" + op + "\"");
    }

    Value attribute(const Expr &e, Scope *scope)
    {
        if (e.parts.size() == 1 && e.parts[0] == "SQL") {
            // NULL until the run has done its first SQL statement, after which it is a count,
            // possibly 0.
            if (e.attr == "ROWCOUNT")
                return m_sqlUsed ? Value::num(static_cast<double>(m_sqlRowcount)) : Value{};
            if (e.attr == "FOUND" || e.attr == "NOTFOUND") {
                if (!m_sqlUsed)
                    return {};
                const bool found = m_sqlRowcount > 0;
                return Value::truth(e.attr == "FOUND" ? found : !found);
            }
            // The implicit cursor is closed by the time the next statement can ask.
            if (e.attr == "ISOPEN")
                return Value::truth(false);
        }
        if (e.parts.size() == 1 && e.parts[0] == "SQL" && e.attr == "BULK_ROWCOUNT" && e.args.size() == 1) {
            const double i = std::round(number(evaluate(*e.args[0], scope)));
            // An index that the last FORALL did not run has no entry, which differs from one that
            // changed 0 rows.
            auto it = m_bulkRowcounts.find(i);
            if (it == m_bulkRowcounts.end())
                raise(1403, "no data found");
            return Value::num(static_cast<double>(it->second));
        }
        if (e.parts.size() == 1 && e.parts[0] == "SQL" && e.attr == "BULK_EXCEPTIONS") {
            if (e.args.empty() && e.name == "COUNT")
                return Value::num(static_cast<double>(m_bulkErrors.size()));
            // The failures are numbered from 1 in the order they happened, whatever their index
            // was. ERROR_INDEX tells the index, and the code is a positive ORA number.
            const double i = e.args.size() == 1 ? std::round(number(evaluate(*e.args[0], scope))) : 0;
            if (i < 1 || i > static_cast<double>(m_bulkErrors.size()) ||
                (e.name != "ERROR_INDEX" && e.name != "ERROR_CODE"))
                compileError("PLS-00302: component '" + e.name + "' must be declared");
            const auto &[index, code] = m_bulkErrors[static_cast<size_t>(i) - 1];
            return Value::num(e.name == "ERROR_INDEX" ? index : code);
        }
        if (e.parts.size() == 1)
            if (std::shared_ptr<Cursor> c = findAnyCursor(e.parts[0], scope)) {
                // Asked before the check for an open cursor, since %ISOPEN is the one attribute
                // that a closed cursor answers.
                if (e.attr == "ISOPEN")
                    return Value::truth(c->open);
                if (!c->open)
                    raise(1001, "invalid cursor");
                // The position of the next row equals the number of rows handed out so far: 0
                // after OPEN and 10 after a bulk fetch of 10.
                if (e.attr == "ROWCOUNT")
                    return Value::num(static_cast<double>(c->next));
                if (!c->fetched)
                    return {};
                if (e.attr == "FOUND")
                    return Value::truth(c->found);
                if (e.attr == "NOTFOUND")
                    return Value::truth(!c->found);
            }
        compileError("PLS-00201: identifier '" + joined(e.parts) + "' must be declared");
    }

    Value nameValue(const Expr &e, Scope *scope)
    {
        // The part before the dot is itself an expression, kept in args[0].
        if (!e.args.empty()) {
            // t(i).field, or a method of a collection reached so: t(i).tab.COUNT
            if (Var *on = elementOrField(*e.args[0], scope); on->shape == Var::Table)
                return tableMethod(*on, e.parts[0], nullptr, scope);
            return valueOf(*elementOrField(e, scope));
        }
        if (VarPtr var = findVar(e.parts[0], scope); var && var->objectType) {
            Var *object = var.get();
            size_t i = 1;
            // Goes as deep as the parts name attributes. If exactly one part is left, it is taken
            // for a method without parentheses, as in obj.address.format.
            for (; i < e.parts.size() && object->objectType && object->fields.count(e.parts[i]); ++i)
                object = object->fields[e.parts[i]].get();
            if (i == e.parts.size())
                return valueOf(*object);
            if (i + 1 == e.parts.size() && object->objectType) {
                Value result;
                Call call(e);
                callMethod(*object, e.parts[i], call.expr, scope, true, &result);
                return result;
            }
            compileError("PLS-00302: component '" + e.parts[i] + "' must be declared");
        }
        Value v;
        if (lookupValue(e.parts, scope, &v))
            return v;
        if (VarPtr var = findVar(e.parts[0], scope)) {
            // t.COUNT, t.FIRST and the like: a collection has no fields, so a second part can only
            // be one of its methods.
            if (e.parts.size() == 2 && var->shape == Var::Table)
                return tableMethod(*var, e.parts[1], nullptr, scope);
            Var *v = var.get();
            for (size_t i = 1; i < e.parts.size(); ++i)
                v = field(*v, e.parts[i]);
            return valueOf(*v);
        }
        // A variable of the package whose code is running, by its plain name.
        for (Scope *s = scope; s; s = s->parent)
            if (s->package) {
                auto it = s->package->scope.vars.find(e.parts[0]);
                if (it != s->package->scope.vars.end() && e.parts.size() == 1)
                    return it->second->value;
            }
        const std::string name = joined(e.parts);
        // ORA-01403 answers 100, a declared exception without a number answers 1, and others
        // answer the negative ORA number. Outside a handler the code is 0 and so is the answer.
        if (name == "SQLCODE")
            return Value::num(m_current.code == 1403                          ? 100
                              : m_current.user && !m_current.user->pragmaCode ? 1
                                                                              : -m_current.code);
        if (name == "SQLERRM")
            return Value::str(!m_current.code ? "ORA-0000: normal, successful completion"
                              : m_current.user && !m_current.user->pragmaCode ? "User-Defined Exception"
                                                                              : m_current.text);
        // What is no variable may be a function without arguments, such as SYSDATE or a stored
        // one, so the name is tried as a call.
        Call call(e);
        return callValue(call.expr, scope);
    }

    // base.member(args): a collection's method, an object's method, or an element of a record's field.
    Value memberValue(const Expr &e, Scope *scope)
    {
        // f(x).method(...): the call before the dot is run once, and its object is held in made
        // while the method works on it.
        if (VarPtr made = objectResult(*e.base, scope); made && !e.parts.empty()) {
            Value result;
            callMethod(*made, e.parts[0], e, scope, true, &result);
            return result;
        }
        Var *on = elementOrField(*e.base, scope);
        // The base is an element or a field here: t(i).EXISTS(j) is a method of the inner
        // collection.
        if (on->shape == Var::Table && !e.parts.empty())
            return tableMethod(*on, e.parts[0], &e, scope);
        if (on->objectType) {
            Value result;
            callMethod(*on, e.parts[0], e, scope, true, &result);
            return result;
        }
        return valueOf(*elementOrField(e, scope));
    }

    // The object a call hands back (a function's, a constructor's or a method's result), held for the
    // method called on it; null when the call reads a variable's element instead.
    VarPtr objectResult(const Expr &base, Scope *scope)
    {
        if (!callsForObject(base, scope))
            return nullptr;
        const Value v = evaluate(base, scope);
        if (v.kind != Value::Object)
            return nullptr;
        // Built-in types belong to SYS and have no stored unit, so their variable comes from
        // builtinPackageType.
        VarPtr native = v.object->owner == "SYS" ? builtinPackageType(v.object->type) : nullptr;
        VarPtr held =
            native ? native : objectVar(objectType(v.object->owner, v.object->type), v.object->owner);
        store(*held, v);
        return held;
    }

    // A call of a routine or a method (f(x), obj.m(x), f(x).m(y)), not an element of a collection.
    bool callsForObject(const Expr &e, Scope *scope)
    {
        if (e.kind != Expr::Call || e.parts.empty())
            return false;
        // In f(x).m(y).n(z) the innermost base tells whether the chain starts with a routine or
        // with a variable.
        if (e.base)
            return callsForObject(*e.base, scope);
        VarPtr root = findVar(e.parts[0], scope);
        // No variable of that name means a routine. An object variable followed by another part
        // means a method.
        return !root || (root->objectType && e.parts.size() > 1);
    }

    // t(i).field read: the element must be there (ORA-01403 for one deleted or never set).
    Var *elementOrField(const Expr &e, Scope *scope)
    {
        // The reading counterpart of target. It looks elements up with find, so reading a missing
        // element raises ORA-01403 and does not create it.
        if (e.kind == Expr::Name && !e.args.empty())
            return field(*elementOrField(*e.args[0], scope), e.parts[0]);
        if (e.kind == Expr::Call && e.base) {
            Var *on = elementOrField(*e.base, scope);
            Var *table = e.parts.empty() ? on : field(*on, e.parts[0]);
            if (table->shape != Var::Table || e.args.size() != 1)
                compileError("PLS-00308: this construct is not allowed as the origin of an assignment");
            auto it = table->elements.find(elementKey(*table, evaluate(*e.args[0], scope)));
            if (it == table->elements.end())
                raise(1403, "no data found");
            return it->second.get();
        }
        if (e.kind == Expr::Call) {
            VarPtr table = findVar(e.parts[0], scope);
            if (table && e.parts.size() == 1 && table->shape == Var::Table && e.args.size() == 1) {
                auto it = table->elements.find(elementKey(*table, evaluate(*e.args[0], scope)));
                if (it == table->elements.end())
                    raise(1403, "no data found");
                return it->second.get();
            }
        }
        // Plain names, record fields and package variables create nothing when looked up, so
        // target serves for reading them too.
        return target(e, scope);
    }

    // A parameterless call read as a name.
    struct Call
    {
        Expr expr;
        explicit Call(const Expr &name)
        {
            expr.kind = Expr::Call;
            expr.parts = name.parts;
            expr.at = name.at;
        }
    };

    Value tableMethod(Var &table, const std::string &method, const Expr *call, Scope *scope)
    {
        // Called by the methods that take a key, once the single argument is known to be there;
        // the parameterless ones must not use it.
        const auto key = [&] { return keyOf(table, evaluate(*call->args.at(0), scope)); };
        const auto keyValue = [&](const Key &k) {
            return table.textKeys ? Value::str(k.text) : Value::num(k.number);
        };
        const bool oneArgument = call && call->args.size() == 1;
        // EXISTS is the one method that a NULL collection answers without ORA-06531.
        if (method == "EXISTS" && oneArgument && table.atomicNull)
            return Value::truth(false);
        if (table.atomicNull && (method == "COUNT" || method == "FIRST" || method == "LAST" ||
                                 method == "LIMIT" || method == "NEXT" || method == "PRIOR"))
            raise(6531, "Reference to uninitialized collection");
        // The elements that are there and not the extent: after deleting the second of three,
        // COUNT is 2 while LAST is still 3.
        if (method == "COUNT")
            return Value::num(static_cast<double>(table.elements.size()));
        if (method == "LIMIT")
            return table.collection == Collection::Varray ? Value::num(static_cast<double>(table.limit))
                                                          : Value{};
        if (method == "FIRST")
            return table.elements.empty() ? Value{} : keyValue(table.elements.begin()->first);
        if (method == "LAST")
            return table.elements.empty() ? Value{} : keyValue(table.elements.rbegin()->first);
        if (oneArgument) {
            if (method == "EXISTS")
                return Value::truth(table.elements.count(key()) > 0);
            if (method == "NEXT") {
                // The first key after the one given, which need not exist itself. With keys 1, 5
                // and 9, NEXT(5) is 9 and NEXT(2) is 5.
                auto it = table.elements.upper_bound(key());
                return it == table.elements.end() ? Value{} : keyValue(it->first);
            }
            if (method == "PRIOR") {
                // lower_bound stops at the first key not below the one given, and the one before
                // it is the answer. With keys 1, 5 and 9, PRIOR(6) is 5 and PRIOR(1) is NULL.
                auto it = table.elements.lower_bound(key());
                return it == table.elements.begin() ? Value{} : keyValue(std::prev(it)->first);
            }
        }
        compileError("PLS-00302: component '" + method + "' must be declared");
    }

    // EXTEND [(n [, i])], TRIM [(n)] and DELETE [(i [, j])] of a collection.
    void collectionProcedure(Var &table, const std::string &method, const Expr &e, Scope *scope)
    {
        std::vector<Value> args;
        if (e.kind == Expr::Call)
            for (const ExprPtr &a : e.args)
                args.push_back(evaluate(*a, scope));
        // EXTEND and TRIM without an argument mean one element.
        const auto count = [&](size_t i) {
            if (args.size() <= i)
                return 1.0;
            if (args[i].isNull())
                raise(valueError(""));
            return std::round(number(args[i]));
        };
        // An index-by table has no slots to keep, so deleting just drops keys. With keys 1, 3, 5
        // and 8, DELETE(3, 5) removes 3 and 5, both ends included.
        if (method == "DELETE" && table.collection == Collection::IndexBy) {
            if (args.empty())
                table.elements.clear();
            else if (args.size() == 1)
                table.elements.erase(keyOf(table, args[0]));
            else
                table.elements.erase(table.elements.lower_bound(keyOf(table, args[0])),
                                     table.elements.upper_bound(keyOf(table, args[1])));
            return;
        }
        if (table.collection == Collection::IndexBy)
            compileError("PLS-00306: wrong number or types of arguments in call to '" + method + "'");
        if (table.atomicNull)
            raise(6531, "Reference to uninitialized collection");
        if (method == "EXTEND") {
            const double n = count(0);
            // Refused before any slot is made: a VARRAY(5) with 4 elements cannot take EXTEND(2)
            // and stays at 4.
            if (n < 0 || (table.collection == Collection::Varray &&
                          table.extent + static_cast<size_t>(n) > table.limit))
                raise(6532, "Subscript outside of limit");
            // EXTEND(n, i) copies element i into each new slot.
            VarPtr copy = table.element;
            if (args.size() > 1) {
                auto it = table.elements.find(elementKey(table, args[1]));
                if (it == table.elements.end())
                    raise(1403, "no data found");
                copy = it->second;
            }
            // The new slots follow the extent and not the last element still there. With an extent
            // of 3, EXTEND(2) makes 4 and 5 even if 3 was deleted.
            for (double k = 0; k < n; ++k)
                table.elements[{static_cast<double>(++table.extent), {}}] = copy->clone();
            return;
        }
        if (method == "TRIM") {
            const double n = count(0);
            // TRIM counts slots, deleted ones included. With an extent of 5 and element 5 deleted,
            // TRIM(1) removes slot 5 and leaves 4.
            if (n < 0 || static_cast<size_t>(n) > table.extent)
                raise(6533, "Subscript beyond count");
            for (double k = 0; k < n; ++k)
                table.elements.erase({static_cast<double>(table.extent--), {}});
            return;
        }
        // DELETE: all, one element or a range; a VARRAY's only as a whole.
        if (args.empty()) {
            table.elements.clear();
            // With the extent back at 0, the next EXTEND starts again at slot 1.
            table.extent = 0;
            return;
        }
        if (table.collection == Collection::Varray)
            compileError("PLS-00306: wrong number or types of arguments in call to 'DELETE'");
        // A single argument is a range from itself to itself. The extent stays, so a deleted
        // element can be assigned again without EXTEND.
        const Key from = keyOf(table, args[0]), to = keyOf(table, args.size() > 1 ? args[1] : args[0]);
        table.elements.erase(table.elements.lower_bound(from), table.elements.upper_bound(to));
    }

    // A collection type's constructor: its elements in order, keyed from 1.
    bool constructor(const Expr &e, Scope *scope, Value *result)
    {
        // A type declared in scope is tried before a stored one. Index-by types have no
        // constructor and are passed over.
        VarPtr made;
        if (e.parts.size() == 1)
            if (const Decl *d = findType(e.parts[0], scope);
                d && d->kind == Decl::TableType && d->collection != Collection::IndexBy)
                made = declaredTypeVar(*d, scope);
        // A variable of this name means an element or a method and not a type.
        if (!made && e.parts.size() <= 2 && !findVar(e.parts[0], scope)) {
            const std::string owner = e.parts.size() == 2 ? e.parts[0] : unitSchema();
            if (std::shared_ptr<const Unit> type = collectionType(owner, e.parts.back()))
                made = declaredTypeVar(type->items[0], nullptr);
        }
        if (!made)
            return false;
        // T() gives an empty collection, which is initialised and not NULL.
        made->atomicNull = false;
        if (made->collection == Collection::Varray && e.args.size() > made->limit)
            raise(6532, "Subscript outside of limit");
        for (const ExprPtr &a : e.args) {
            VarPtr item = made->element->clone();
            store(*item, evaluate(*a, scope));
            // The elements take the keys 1, 2, 3 as the extent grows with them.
            made->elements[{static_cast<double>(++made->extent), {}}] = item;
        }
        *result = valueOf(*made);
        return true;
    }

    Value callValue(const Expr &e, Scope *scope)
    {
        // The order of the checks settles what name(...) means when it could be several things:
        // supplied packages, then variables, types, object methods, routines and last SQL's
        // functions.
        if (debugPackage(e.parts))
            return debugCall(e, scope, true);
        if (suppliedName(e.parts, scope))
            return suppliedCall(e, scope, false);
        if (e.base)
            return memberValue(e, scope);
        // An element or a method of a collection.
        if (VarPtr var = findVar(e.parts[0], scope); var && var->shape == Var::Table) {
            if (e.parts.size() == 2)
                return tableMethod(*var, e.parts[1], &e, scope);
            // A collection's name followed by parentheses is an element, which has one index.
            if (e.args.size() != 1)
                compileError("PLS-00306: wrong number or types of arguments in call to '" + e.parts[0] + "'");
            return valueOf(*elementOrField(e, scope));
        }
        Value result;
        if (constructor(e, scope, &result))
            return result;
        if (objectCall(e, scope, true, &result))
            return result;
        Callee callee;
        // SQL's own function names are not looked up as routines, so a stored function of the same
        // name does not take their place here.
        if (!sqlFunction(e.parts))
            callee = resolve(e.parts, scope, e.at);
        if (callee.routine || !callee.overloads.empty()) {
            callWith(callee, e, scope, &result, true);
            return result;
        }
        // After the routines, so a type or a function of the program's own called XMLTYPE would
        // come first.
        if (joined(e.parts) == "XMLTYPE" || joined(e.parts) == "SYS.XMLTYPE" ||
            joined(e.parts) == "XMLTYPE.CREATEXML")
            return makeXml(e, scope);
        if (joined(e.parts) == "HTTPURITYPE" || joined(e.parts) == "SYS.HTTPURITYPE" ||
            joined(e.parts) == "HTTPURITYPE.CREATEURI")
            return makeHttpUri(e, scope);
        // TYPE(...) or SCHEMA.TYPE(...)
        if (e.parts.size() <= 2) {
            const std::string owner = e.parts.size() == 2 ? e.parts[0] : unitSchema();
            if (std::shared_ptr<const Unit> type = objectType(owner, e.parts.back()))
                return construct(type, owner, e, scope);
        }
        return builtinFunction(e, scope);
    }

    static bool sqlFunction(const std::vector<std::string> &parts)
    {
        return parts.size() == 1 && (isSqlFunction(parts[0]) || isSessionValue(parts[0]));
    }

    // SQL's functions, evaluated natively where it is cheap and through the session's SQL otherwise, so
    // that they answer as they do in SQL.
    Value builtinFunction(const Expr &e, Scope *scope)
    {
        const std::string name = joined(e.parts);
        std::vector<Value> args;
        for (const ExprPtr &a : e.args) {
            args.push_back(evaluate(*a, scope));
            // SQL has no Boolean values, so a Boolean argument is refused for whichever function
            // it is.
            if (args.back().kind == Value::Bool)
                compileError("PLS-00306: wrong number or types of arguments in call to '" + name + "'");
        }
        // Both arguments are evaluated already, so NVL does not spare the second when the first is
        // not NULL.
        if (name == "NVL" && args.size() == 2)
            return args[0].isNull() ? args[1] : args[0];
        if (name == "CAST" && args.size() == 1)
            return castValue(args[0], e);
        Failure failure;
        if (Value v; numericFunction(name, args, &v))
            return v;
        if (Value v; charsets::function(name, args, &v, &failure)) {
            if (failure)
                raise(failure);
            return v;
        }
        // A BLOB is the text of its bytes, as a RAW is.
        if (name == "TO_BLOB" && args.size() == 1)
            return args[0];
        if (name == "BFILENAME" && args.size() == 2)
            return OpenFiles::locator(asText(args[0]), asText(args[1]));
        if (name == "SYS_GUID" && args.empty())
            return Value::str(globallyUniqueBytes());
        // The session's time zone is UTC, so a timestamp without a zone is its own UTC time.
        if (name == "SYS_EXTRACT_UTC" && args.size() == 1)
            return args[0];
        if (name == "LENGTH" && args.size() == 1) {
            // In characters, as SQL counts them; a RAW converts to its hex digits first.
            const std::string s = asText(args[0]);
            // A RAW is held as its bytes but its text form is hexadecimal, two digits a byte, so a
            // RAW of 3 bytes has length 6.
            if (!args[0].isNull() && rawTyped(*e.args[0], scope))
                return Value::num(2.0 * static_cast<double>(s.size()));
            // Counts the bytes that do not continue a UTF-8 character, that is, not of the form
            // 10xxxxxx. The two bytes C3 A9 count as one character.
            return args[0].isNull()
                       ? Value{}
                       : Value::num(static_cast<double>(std::count_if(s.begin(), s.end(), [](char c) {
                             return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                         })));
        }
        if ((name == "UPPER" || name == "LOWER") && args.size() == 1) {
            std::string s = asText(args[0]);
            for (char &c : s)
                c = static_cast<char>(name == "UPPER" ? toupper(static_cast<unsigned char>(c))
                                                      : tolower(static_cast<unsigned char>(c)));
            return Value::str(s);
        }
        if (name == "MOD" && args.size() == 2) {
            if (args[0].isNull() || args[1].isNull())
                return {};
            const double m = number(args[0]), n = number(args[1]);
            // The result takes the sign of the first number: MOD(-7, 3) is -7 - 3 * -2 = -1. A
            // divisor of 0 gives back the first number and no error.
            return Value::num(n == 0 ? m : m - n * std::trunc(m / n));
        }
        if (name == "TO_CHAR" && args.size() == 1 && args[0].kind != Value::Text)
            return Value::str(asText(args[0]));
        if (name == "TO_NUMBER" && args.size() == 1) {
            if (args[0].isNull())
                return {};
            double d = 0;
            // 6502 is the code toNumber is to report here, so that a bad text ends as PL/SQL's
            // value error and not as SQL's ORA-01722.
            if (Failure f = toNumber(args[0], &d, 6502))
                raise(f);
            return Value::num(d);
        }
        // SEQ.NEXTVAL used directly in an expression, without a SELECT.
        if (isSequenceValue(e.parts, scope) && e.args.empty())
            return sequenceValue(e.parts);
        if (name.rfind("ORA_", 0) == 0 && args.empty())
            return m_host.eventAttribute(name);
        // What is left goes to SQL, and only names that are known as SQL functions or session
        // values may, so a misspelt name gets PLS-00201.
        if (!sqlFunction(e.parts))
            compileError("PLS-00201: identifier '" + name + "' must be declared");
        // Builds "SELECT NAME(:1, :2) FROM DUAL"; the arguments travel as binds. A session value
        // such as a date function is written without parentheses.
        std::string sql = "SELECT " + name;
        if (e.kind == Expr::Call && !e.args.empty()) {
            sql += "(";
            for (size_t i = 0; i < args.size(); ++i)
                sql += (i ? ", :" : ":") + std::to_string(i + 1);
            sql += ")";
        }
        sql += " FROM DUAL";
        SqlResult r = m_host.runSql(sql, args);
        if (r.error) {
            // SQL's conversion failures are PL/SQL's value errors.
            if (r.error.code == 1722)
                raise(valueError("character to number conversion error"));
            raise(r.error);
        }
        return r.rows.empty() || r.rows[0].empty() ? Value{} : r.rows[0][0];
    }

    // Whether an expression is of type RAW: a variable or field declared so, or a function giving
    // one. A RAW's value is the text of its bytes, so where it converts to text this tells.
    bool rawTyped(const Expr &e, Scope *scope)
    {
        static const std::set<std::string> rawFunctions = {"HEXTORAW",
                                                           "SYS_GUID",
                                                           "UTL_RAW.CAST_TO_RAW",
                                                           "UTL_RAW.CONCAT",
                                                           "UTL_RAW.SUBSTR",
                                                           "UTL_RAW.BIT_AND",
                                                           "UTL_RAW.BIT_OR",
                                                           "UTL_RAW.BIT_XOR",
                                                           "UTL_RAW.REVERSE",
                                                           "UTL_RAW.CAST_FROM_BINARY_INTEGER"};
        // For a call the name alone decides; the functions listed give a RAW.
        if (e.kind == Expr::Call && !e.base)
            return rawFunctions.count(joined(e.parts)) > 0;
        if (e.kind != Expr::Name || !e.args.empty() || e.parts.empty())
            return false;
        VarPtr v = findVar(e.parts[0], scope);
        // Follows a record's fields to the last part, and the type declared there decides, not the
        // value.
        for (size_t i = 1; v && i < e.parts.size(); ++i) {
            auto f = v->fields.find(e.parts[i]);
            v = f == v->fields.end() ? nullptr : f->second;
        }
        return v && v->shape == Var::Scalar && v->type.base == "RAW";
    }

    // SYS_GUID's 16 bytes: random, so that no two calls of any session give the same.
    static std::string globallyUniqueBytes()
    {
        // One generator for each thread, seeded from the system's random device when it is first
        // used, so threads need no lock.
        thread_local std::mt19937_64 generator{std::random_device{}()};
        std::string bytes(16, '\0');
        for (char &c : bytes)
            c = static_cast<char>(generator() & 0xFF);
        return bytes;
    }

    // Trigonometry, BITAND and the RAW conversions, which SQL's engine does not have; NULL in, NULL out.
    bool numericFunction(const std::string &name, const std::vector<Value> &args, Value *out)
    {
        using F = double (*)(double);
        static const std::map<std::string, F> unary = {
            {"ACOS", [](double x) { return std::acos(x); }}, {"ASIN", [](double x) { return std::asin(x); }},
            {"ATAN", [](double x) { return std::atan(x); }}, {"COS", [](double x) { return std::cos(x); }},
            {"SIN", [](double x) { return std::sin(x); }},   {"TAN", [](double x) { return std::tan(x); }},
            {"COSH", [](double x) { return std::cosh(x); }}, {"SINH", [](double x) { return std::sinh(x); }},
            {"TANH", [](double x) { return std::tanh(x); }}};
        // RAWTOHEX and HEXTORAW are handled before this is looked at; the functions after them
        // answer NULL as soon as one argument is NULL.
        const bool anyNull = std::any_of(args.begin(), args.end(), [](const Value &v) { return v.isNull(); });
        if (name == "RAWTOHEX" && args.size() == 1) {
            static const char digits[] = "0123456789ABCDEF";
            std::string hex;
            // The high half of a byte comes first: the bytes 0A FF give "0AFF".
            for (unsigned char c : asText(args[0]))
                hex += std::string{digits[c >> 4], digits[c & 15]};
            *out = Value::str(hex);
            return true;
        }
        if (name == "HEXTORAW" && args.size() == 1) {
            // An odd count of digits reads as if led by a 0.
            const std::string hex = (asText(args[0]).size() % 2 ? "0" : "") + asText(args[0]);
            std::string raw;
            for (size_t i = 0; i < hex.size(); i += 2) {
                if (!isxdigit(static_cast<unsigned char>(hex[i])) ||
                    !isxdigit(static_cast<unsigned char>(hex[i + 1])))
                    raise(1465, "invalid hex number");
                raw += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            }
            *out = Value::str(raw);
            return true;
        }
        auto f = unary.find(name);
        const bool binary = (name == "BITAND" || name == "ATAN2") && args.size() == 2;
        // False tells builtinFunction that the name, or the number of its arguments, is not one
        // handled here.
        if ((f == unary.end() || args.size() != 1) && !binary)
            return false;
        if (anyNull) {
            *out = {};
            return true;
        }
        const double x = number(args[0]);
        // Outside -1 to 1 there is no arc sine or arc cosine; ORA-01428 is raised where the C++
        // functions would give NaN.
        if ((name == "ACOS" || name == "ASIN") && (x < -1 || x > 1))
            raise(1428, "argument '" + asText(args[0]) + "' is out of range");
        // BITAND drops fractions and works on 64-bit integers: BITAND(6, 3) is 110 & 011, which is
        // 2.
        if (name == "BITAND")
            *out = Value::num(
                static_cast<double>(static_cast<int64_t>(x) & static_cast<int64_t>(number(args[1]))));
        else
            *out = Value::num(binary ? std::atan2(x, number(args[1])) : f->second(x));
        return true;
    }

    // CAST(value AS type): a number or a text as the type keeps it; dates and timestamps as SQL casts
    // them.
    Value castValue(Value v, const Expr &e)
    {
        Type type;
        type.base = e.name;
        // The parser leaves the number in parentheses in e.value. It is the length of a text and
        // the precision of a number, so the member that does not apply is set to 0.
        type.length = type.precision = static_cast<int>(e.value.number);
        if (!type.isNumeric())
            type.precision = 0;
        else
            type.length = 0;
        if (v.isNull())
            return {};
        if (type.isNumeric()) {
            double d = 0;
            if (Failure f = toNumber(v, &d, 6502))
                raise(f);
            v = Value::num(d);
        } else if (type.isText()) {
            v = Value::str(asText(v));
        } else {
            // Dates and timestamps are left to SQL, which gives them the form that other SQL
            // results have. This returns from inside the branch and skips coerce.
            SqlResult r = m_host.runSql("SELECT CAST(:1 AS " + e.name + ") FROM DUAL", {v});
            if (r.error)
                raise(r.error);
            return r.rows.empty() || r.rows[0].empty() ? Value{} : r.rows[0][0];
        }
        // Applies the length or the precision, which the conversions above have not looked at.
        if (Failure f = coerce(type, &v))
            raise(f);
        return v;
    }

    Host &m_host;
    SessionState::Impl &m_state;
    // The calls in progress, the innermost at the back. Routines push after their arguments are
    // evaluated and pop on each way out, so back() is the code that is running.
    std::vector<Frame> m_frames;
    // The label of an EXIT, CONTINUE or GOTO on its way up. Whoever takes the jump clears it;
    // empty means the innermost loop.
    std::string m_flowLabel;
    // The value of the last RETURN. It has meaning while m_hasReturn is set, between the statement
    // and the end of invokeWith.
    Value m_returned;
    bool m_hasReturn = false;
    Raised m_current; // the exception a handler is handling
    int m_column = 0; // of the statement being run
    // The caller's row while a trigger runs, and null in any other run, where :NEW, :OLD and
    // INSERTING are unknown.
    TriggerRow *m_row = nullptr;
    // An embedded statement as this run wrote it last: its tables' columns, which of its references
    // became binds (numbered from firstBind + 1) and the text.
    struct BoundStatement
    {
        bool read = false;
        std::string source;
        std::unordered_set<std::string> columns;
        // The text holds bind numbers counted from here, so it can be used again when the caller's
        // list of values starts at the same length.
        size_t firstBind = 0;
        std::vector<bool> binds;
        std::string text;
    };
    // bound keeps a reference to its entry while it works, which stays good because an
    // unordered_map does not move its elements when it grows.
    std::unordered_map<const SqlText *, BoundStatement> m_statements;
    std::vector<bool> m_asBind;
    int64_t m_sqlRowcount = 0;
    // Tells a run without SQL so far, where SQL%ROWCOUNT is NULL, from a statement that touched no
    // rows.
    bool m_sqlUsed = false;
    std::map<double, int64_t> m_bulkRowcounts;        // of the last FORALL, by index
    std::vector<std::pair<double, int>> m_bulkErrors; // its saved failures: index, ORA number
    Var *m_pipe = nullptr;                            // the rows a pipelined function hands out
};

// Puts back the frames of the debugged run when a nested run ends, however it ends.
struct DebuggedFrames
{
    // Made before an entry point changes debugFrames. The destructor runs on an early return and
    // on an exception alike, so the pointer does not outlive the Engine whose frames it names.
    SessionState::Impl &state;
    std::vector<Frame> *saved;
    ~DebuggedFrames() { state.debugFrames = saved; }
};

std::string wholeText(const Raised &e)
{
    std::string text = e.text;
    // The message first and then one ORA-06512 line for each unit left, from the innermost
    // outwards.
    for (const std::string &line : e.stack)
        text += "\n" + line;
    return text;
}

Failure compileFailure(const std::vector<CompileError> &errors)
{
    std::string text;
    // Each error becomes an ORA-06550 of its own with line and column, joined by line breaks,
    // while the Failure carries the number once.
    for (const CompileError &e : errors)
        text += (text.empty() ? "" : "\n") + oraText(6550, "line " + std::to_string(e.line) + ", column " +
                                                               std::to_string(e.column) + ":\n" + e.text);
    return {6550, text};
}

} // namespace

namespace {

// A block that only talks to DBMS_DEBUG (DEBUG_OFF on the target) is not itself debugged.
bool onlyDebugCalls(const Block &block)
{
    // Recognises DBMS_DEBUG.X and SYS.DBMS_DEBUG.X, whether written with arguments or without.
    const auto debugCall = [](const Expr *e) {
        return e && (e->kind == Expr::Call || e->kind == Expr::Name) && !e->parts.empty() &&
               (e->parts[0] == "DBMS_DEBUG" || (e->parts.size() == 3 && e->parts[1] == "DBMS_DEBUG"));
    };
    // One statement of another kind is enough to make the block an ordinary one. Assignments count
    // when their right side is the call, as in x := DBMS_DEBUG.F(...).
    for (const StmtPtr &s : block.body)
        if (!(s->kind == Stmt::Call && debugCall(s->call.get())) &&
            !(s->kind == Stmt::Assign && debugCall(s->value.get())))
            return false;
    // An empty list would pass the loop, but it contains no debug call.
    return !block.body.empty();
}

} // namespace

// Parses, checks and runs an anonymous block. Errors come back in outcome.error, with no OUT binds
// then; on success the binds that the block assigned are listed.
BlockOutcome runBlock(Host &host, SessionState &state, const std::string &text,
                      const std::vector<Value> &binds, const std::vector<size_t> &rooms)
{
    const StackBase base;
    BlockOutcome outcome;
    Parsed parsed = parseBlock(text);
    // The checker needs a tree that parsed, so it runs on that condition; a block with errors of
    // either kind does not start.
    if (parsed.errors.empty())
        parsed.errors = checkUnit(*parsed.unit, host, true);
    if (!parsed.errors.empty()) {
        outcome.error = compileFailure(parsed.errors);
        return outcome;
    }
    Engine engine(host, state.impl());
    engine.bindNames = blockBinds(text);
    engine.binds = binds;
    // Names without a value from the caller get NULL, so bindIndex finds a place for each name of
    // the block.
    engine.binds.resize(std::max(binds.size(), engine.bindNames.size()));
    engine.bindRooms = rooms;
    // A block from the client starts a new nest of calls, so nothing counted before is carried
    // into it.
    state.impl().depth = 0;
    DebugSession &debug = state.impl().debug;
    const DebuggedFrames debugged{state.impl(), state.impl().debugFrames};
    // A block that merely switches debugging off or talks to the debugger must not stop in it.
    if (debug.debugging() && !onlyDebugCalls(*parsed.unit->block)) {
        engine.debug = &debug;
        // Lets a trigger fired by one of the block's statements show up inside this block's calls.
        state.impl().debugFrames = &engine.frames();
        debug.runStarts();
    }
    try {
        engine.runAnonymous(*parsed.unit->block);
    } catch (const Raised &e) {
        // The debugger is told of the end on both ways out, after an error here and after a normal
        // end below.
        if (engine.debug)
            debug.runEnds();
        outcome.error = {e.code, wholeText(e)};
        return outcome;
    }
    if (engine.debug)
        debug.runEnds();
    // Positions are counted from 1 for the caller, so index 0 becomes bind 1.
    for (size_t i : engine.assignedBinds)
        outcome.outBinds.push_back({static_cast<uint32_t>(i + 1), engine.binds[i]});
    return outcome;
}

namespace {

// Runs a trigger's body with its WHEN condition checked first; a failure carries ORA-04088 naming it.
template <typename Run>
Failure firedTrigger(Host &host, SessionState &state, const std::string &owner, const std::string &name,
                     const std::string &when, TriggerRow &row, Run run)
{
    // Leaves the base alone when the trigger fires from a statement that PL/SQL is running, since
    // then the outer guard owns it.
    const StackBase base;
    Engine engine(host, state.impl());
    const std::string label = owner + "." + name;
    SessionState::Impl &impl = state.impl();
    const DebuggedFrames debugged{impl, impl.debugFrames};
    // The trigger has an Engine of its own. Copying the outer frames into it shows the debugger
    // the calls that led here, and publishing its frames does the same for a trigger fired deeper
    // down.
    if (impl.debugFrames && impl.debug.debugging()) {
        engine.debug = &impl.debug;
        engine.frames() = *impl.debugFrames;
        impl.debugFrames = &engine.frames();
    }
    try {
        // The condition is parsed and tested before the body. A false or NULL one returns an empty
        // Failure, so a trigger that does not fire counts as success.
        if (!when.empty()) {
            CompileError error;
            std::shared_ptr<Expr> condition = parseCondition(when, &error);
            if (!condition)
                return {4088,
                        oraText(6550, "line 1, column " + std::to_string(error.column) + ":\n" + error.text)};
            if (!engine.condition(*condition, row))
                return {};
        }
        run(engine, label);
    } catch (const Raised &e) {
        // The code stays that of the original error, so the statement fails with it, and ORA-04088
        // is added to the text as the last line.
        return {e.code,
                wholeText(e) + "\n" + oraText(4088, "error during execution of trigger '" + label + "'")};
    }
    return {};
}

} // namespace

Failure runTrigger(Host &host, SessionState &state, const std::string &owner, const std::string &name,
                   const Unit &body, const std::string &when, TriggerRow &row)
{
    return firedTrigger(host, state, owner, name, when, row, [&](Engine &engine, const std::string &label) {
        engine.runTriggerBody(label, *body.block, row);
    });
}

Failure runTriggerPoint(Host &host, SessionState &state, const std::string &owner, const std::string &name,
                        const std::shared_ptr<const Unit> &body, const std::string &when,
                        const std::string &point, TriggerRow &row, std::shared_ptr<CompoundState> &shared)
{
    // The caller may announce every timing point of the statement; one that the trigger has no
    // section for succeeds without an Engine being made.
    const auto section = std::find_if(body->points.begin(), body->points.end(),
                                      [&](const TimingPoint &p) { return p.name == point; });
    if (section == body->points.end())
        return {};
    // Made for the first section that runs and handed back through the reference. The caller has
    // to pass the same pointer for the other points of the statement and a null one for the next
    // statement.
    if (!shared) {
        shared = std::make_shared<CompoundState>();
        shared->unit = body;
    }
    // WHEN is about the row, so statement-level sections run without testing it.
    const bool rowPoint = point.find("EACH ROW") != std::string::npos;
    return firedTrigger(host, state, owner, name, rowPoint ? when : std::string(), row,
                        [&](Engine &engine, const std::string &label) {
                            engine.runCompoundPoint(label, *shared, *section->block, row);
                        });
}

namespace {

// Runs f on an engine as SQL calls into PL/SQL: what it raises is its answer.
template <typename F> Failure calledFromSql(Host &host, SessionState &state, F f)
{
    const StackBase base;
    Engine engine(host, state.impl());
    engine.fromSql = true;
    // Kept and not reset to 0, since PL/SQL may be running the very statement that calls this; its
    // calls go on counting towards the limit.
    const int depth = state.impl().depth;
    try {
        f(engine);
    } catch (const Raised &e) {
        // The error may have come from somewhere that did not count its calls back down, so the
        // depth is set to what it was on entry.
        state.impl().depth = depth;
        return {e.code, wholeText(e)};
    }
    return {};
}

} // namespace

Failure callFunction(Host &host, SessionState &state, const std::string &owner, const std::string &package,
                     const std::string &name, const std::vector<Value> &args, Value *result)
{
    // result is assigned when the call has succeeded; after an error it keeps what the caller had
    // in it.
    return calledFromSql(host, state,
                         [&](Engine &engine) { *result = engine.callStored(owner, package, name, args); });
}

Failure collectionColumns(Host &host, SessionState &state, const std::string &owner,
                          const std::string &package, const std::string &name,
                          std::vector<std::string> *columns)
{
    // Shares the way errors are turned into a Failure with callFunction, so an unknown or invalid
    // function is answered and not thrown.
    return calledFromSql(host, state,
                         [&](Engine &engine) { *columns = engine.collectionColumns(owner, package, name); });
}

} // namespace plsql
