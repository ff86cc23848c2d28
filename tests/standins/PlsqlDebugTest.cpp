// DBMS_DEBUG on the stand-in server through its client library: a target session runs a block of
// the demo schema in debug mode while a controller session attaches to it and drives it with the
// debugger's own statements (breakpoints, steps, values, backtrace, abort, time-outs).

#include "designers/debugger/OracleDebugTexts.h"
#include "standins/StandinClientSession.h"

#include <future>
#include <map>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane::test;

namespace {

// The debugger's statements, as it sends them.
using namespace OracleDebugTexts;

std::string attachStatement(const std::string &id)
{
    return "BEGIN DBMS_DEBUG.ATTACH_SESSION('" + id + "'); END;";
}

std::string setBreakpointStatement(const std::string &owner, const std::string &name, bool body, int line)
{
    const std::string l = std::to_string(line);
    return std::string("DECLARE \n\tinfo dbms_debug.program_info; \n\tbreakpointID binary_integer; \n"
                       "\treturn_int binary_integer; \nBEGIN \n\tinfo.namespace := dbms_debug.") +
           (body ? "namespace_pkg_body" : "namespace_pkgspec_or_toplevel") + "; \n\tinfo.name := '" + name +
           "'; \n\tinfo.owner := '" + owner + "'; \n\tinfo.dblink := null; \n\tinfo.line# := " + l +
           "; \n\tinfo.LibunitType := DBMS_DEBUG.LibunitType_cursor; \n"
           "\treturn_int:= DBMS_DEBUG.set_breakpoint(info, " +
           l +
           ", breakpointID); \n\tIF return_int = DBMS_DEBUG.success THEN \n"
           "\t\t:1 := NVL(DBMS_DEBUG.Enable_BreakPoint(breakpointID), '0'); \n\tEND IF; \n"
           "\t:2 := NVL(breakpointID, '0'); \nEND;";
}

// Statements 11 and 12: DELETE_BREAKPOINT, ENABLE_BREAKPOINT or DISABLE_BREAKPOINT.
std::string breakpointStatement(const std::string &function, int number)
{
    return "DECLARE \n\tRet BINARY_INTEGER; \nBEGIN \n\tRet := DBMS_DEBUG." + function + "(" +
           std::to_string(number) + "); \n\t:1 := NVL(Ret, '0'); \nEND;";
}

std::string getValueStatement(const std::string &name)
{
    return "DECLARE \n\tstatus BINARY_INTEGER; \n\tresult VARCHAR2(2000); \n\tframe integer; \nBEGIN \n"
           "\tframe := 0; \n\tstatus := DBMS_DEBUG.GET_VALUE('" +
           name +
           "', frame, result, NULL); \n\t:stat := NVL(status, '0'); \n\t:res := NVL(result, '0'); \nEND;";
}

std::string setValueStatement(const std::string &assignment)
{
    return "DECLARE \n\tstatus BINARY_INTEGER; \nBEGIN \n\tstatus := DBMS_DEBUG.SET_VALUE(0, '" + assignment +
           "'); \n\t:stat := NVL(status,'0'); \nEND;";
}

// Runs a statement with zero-filled output buffers of the given sizes, bound in order as the
// NUL-terminated string type; their texts, or "<error> ..." when it fails.
std::vector<std::string> debugOutputs(Client &c, const std::string &sql, const std::vector<size_t> &sizes)
{
    std::vector<std::vector<char>> buffers;
    for (size_t size : sizes)
        buffers.emplace_back(size, '\0');
    OCIStmt *st = c.prepare(sql);
    for (size_t i = 0; i < sizes.size(); ++i) {
        OCIBind *b = nullptr;
        OCIBindByPos(st, &b, c.err, static_cast<ub4>(i + 1), buffers[i].data(), static_cast<sb4>(sizes[i]),
                     SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    }
    const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
    OCIHandleFree(st, OCI_HTYPE_STMT);
    if (rc != OCI_SUCCESS)
        return {"<error> " + c.error()};
    std::vector<std::string> out;
    for (const auto &b : buffers)
        out.emplace_back(b.data());
    return out;
}

std::string debugAnswer(Client &c, const std::string &sql)
{
    return c.run(sql) == OCI_SUCCESS ? "" : c.error();
}

// What a continue answered: status, text, line, terminated, depth, name, owner, namespace.
struct Stop
{
    std::string status, text, line, terminated, depth, name, owner, ns;
    // The block sends a single blank for an empty name.
    std::string where() const
    {
        return (owner == " " ? "" : owner) + "." + (name == " " ? "" : name) + ":" + line + " ns " + ns +
               " depth " + depth;
    }
};

// The demo schema, a target session and a controller session, started as the debugger starts them.
class StandinDebug : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string demo = std::string(getenv("KORVANE_SOURCE_DIR")) + "/standins/demo/";
        server = std::make_unique<StandinServerProcess>(
            TestHomePath() + "/standin-" + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "demo:demo", "--user", "hr:hr", "--seed",
                                     "demo=" + demo + "demo.sql", "--seed-statements",
                                     "demo=" + demo + "demo-plsql.sql"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(target.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << target.error();
        controller = std::make_unique<Client>();
        ASSERT_EQ(controller->connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS)
            << controller->error();
    }

    // A test that failed half-way leaves no target waiting: the controller's end lets it run on.
    void TearDown() override
    {
        controller.reset();
        if (run.valid())
            run.wait();
    }

    // Statements 1 to 5, a longer time-out unless asked, then the block on the target's own thread
    // (it answers when the block has ended, then runs DEBUG_OFF) and statement 6.
    void start(const std::string &block, bool longTimeout = true)
    {
        ASSERT_EQ(debugAnswer(target, "CALL DBMS_OUTPUT.ENABLE()"), "");
        id = target.scalar(kInitialize);
        ASSERT_EQ(id.size(), 16u) << id;
        ASSERT_EQ(debugAnswer(target, kDebugOn), "");
        ASSERT_EQ(debugAnswer(*controller, kPlsqlDebug), "");
        ASSERT_EQ(debugAnswer(*controller, attachStatement(id)), "");
        ASSERT_EQ(controller->scalar(kSetTimeout), "1");
        if (longTimeout) {
            ASSERT_EQ(controller->scalar("SELECT DBMS_DEBUG.SET_TIMEOUT(60) FROM DUAL"), "60");
        }
        run = std::async(std::launch::async, [this, block] {
            std::string answer = debugAnswer(target, block);
            const std::string off = debugAnswer(target, kDebugOff);
            return off.empty() ? answer : answer + " / " + off;
        });
        ASSERT_EQ(debugAnswer(*controller, kSynchronize), "");
    }

    Stop step(int command)
    {
        const std::vector<std::string> o =
            debugOutputs(*controller, ContinueBlock(command), {4, 200, 4, 4, 4, 120, 120, 4});
        if (o.size() != 8)
            return {o[0], {}, {}, {}, {}, {}, {}, {}};
        return {o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]};
    }

    // The number the server gave (:2) and the enable answer (:1).
    std::pair<std::string, std::string> setBreakpoint(const std::string &name, bool body, int line,
                                                      const std::string &owner = "DEMO")
    {
        const std::vector<std::string> o =
            debugOutputs(*controller, setBreakpointStatement(owner, name, body, line), {4, 4});
        return o.size() == 2 ? std::make_pair(o[1], o[0]) : std::make_pair(o[0], std::string());
    }

    std::string changeBreakpoint(const std::string &function, int number)
    {
        return debugOutputs(*controller, breakpointStatement(function, number), {4})[0];
    }

    // "status value".
    std::string value(const std::string &name)
    {
        const std::vector<std::string> o = debugOutputs(*controller, getValueStatement(name), {4, 2004});
        return o.size() == 2 ? o[0] + " " + o[1] : o[0];
    }

    std::string setValue(const std::string &assignment)
    {
        return debugOutputs(*controller, setValueStatement(assignment), {4})[0];
    }

    std::string backtrace() { return debugOutputs(*controller, kBacktrace, {32767})[0]; }

    // The target's answer to the block.
    std::string finished() { return run.get(); }

    std::vector<std::string> output()
    {
        std::vector<std::string> lines;
        for (;;) {
            const std::vector<std::string> o = debugOutputs(
                target,
                "DECLARE \t\t\t\tKORVANE_BUFFER VARCHAR2(32767) := ''; \t\t\t\tBEGIN \t\t\t\t"
                "DBMS_OUTPUT.GET_LINE(KORVANE_BUFFER, :1); \t\t\t\tIF (KORVANE_BUFFER IS NULL) \t\t\t\t"
                "THEN KORVANE_BUFFER := ' '; \t\t\t\t:2 := 1; \t\t\t\tELSE :2 := 0; \t\t\t\tEND IF; \t\t\t\t"
                ":3 := KORVANE_BUFFER; \t\t\t\tEND;",
                {8, 8, 32768});
            if (o.size() != 3 || o[0] != "0")
                return lines;
            lines.push_back(o[1] == "1" ? "" : o[2]);
        }
    }

    std::unique_ptr<StandinServerProcess> server;
    Client target;
    std::unique_ptr<Client> controller;
    std::string id;
    std::future<std::string> run;
};

// Lines of the block below: 5 calls RAISE_SALARY, 6 prints its result.
const std::string kRaiseBlock = "DECLARE\n"
                                "  P NUMBER := 10;\n"
                                "  S NUMBER;\n"
                                "BEGIN\n"
                                "  RAISE_SALARY(7839, P, S);\n"
                                "  DBMS_OUTPUT.PUT_LINE(S);\n"
                                "  ROLLBACK;\n"
                                "END;";

} // namespace

TEST_F(StandinDebug, ARunWithoutBreakpointsEndsOnTheFirstContinue)
{
    start(kRaiseBlock, false);
    const Stop end = step(0);
    EXPECT_EQ(end.status, "0");
    EXPECT_EQ(end.text, "Success");
    EXPECT_EQ(end.terminated, "1");
    EXPECT_EQ(finished(), "");
    EXPECT_EQ(output(), (std::vector<std::string>{"5550"}));
    // The ended link answers, and never hangs.
    EXPECT_EQ(step(0).text, "Error: synchronize error_communication");
}

// The same two sessions debug a second run. Attached again once the last run's end was told, the
// controller waits for the new run: a synchronize before its block starts times out instead of
// answering the old end at once, and the next one answers where the new run starts.
TEST_F(StandinDebug, ASecondRunOnTheSameSessionsIsWaitedForAfresh)
{
    start(kRaiseBlock, false);
    ASSERT_EQ(step(0).terminated, "1");
    ASSERT_EQ(finished(), "");
    ASSERT_EQ(target.scalar(kInitialize), id) << "the target keeps its link";
    ASSERT_EQ(debugAnswer(target, kDebugOn), "");
    ASSERT_EQ(debugAnswer(*controller, attachStatement(id)), "");
    ASSERT_EQ(controller->scalar(kSetTimeout), "1");
    const std::string synchronize =
        "DECLARE r dbms_debug.runtime_info; s binary_integer; BEGIN s := dbms_debug.synchronize(r, "
        "dbms_debug.info_getlineinfo); :1 := s || ' ' || r.Line# || ' ' || r.Terminated; END;";
    EXPECT_EQ(debugOutputs(*controller, synchronize, {100}), (std::vector<std::string>{"31  "}))
        << "the block has not started";
    ASSERT_EQ(controller->scalar("SELECT DBMS_DEBUG.SET_TIMEOUT(60) FROM DUAL"), "60");
    run = std::async(std::launch::async, [this] {
        std::string answer = debugAnswer(target, kRaiseBlock);
        return answer + debugAnswer(target, kDebugOff);
    });
    EXPECT_EQ(debugOutputs(*controller, synchronize, {100}), (std::vector<std::string>{"0 5 0"}));
    EXPECT_EQ(step(0).terminated, "1");
    EXPECT_EQ(finished(), "");
}

TEST_F(StandinDebug, StopsAtBreakpointsInRoutinesAndPackageBodies)
{
    ASSERT_EQ(target.column("SELECT TEXT FROM ALL_SOURCE WHERE NAME = 'RAISE_SALARY' AND LINE = 14")[0],
              "  P_NEW_SAL := ROUND(V_SAL * (1 + P_PERCENT / 100), 2);\n");
    start("DECLARE\n  P NUMBER := 10;\n  S NUMBER;\nBEGIN\n  RAISE_SALARY(7839, P, S);\n"
          "  DBMS_OUTPUT.PUT_LINE(EMP_PKG.PAYROLL(10));\n  ROLLBACK;\nEND;");
    EXPECT_EQ(setBreakpoint("RAISE_SALARY", false, 14), std::make_pair(std::string("1"), std::string("0")));
    EXPECT_EQ(setBreakpoint("EMP_PKG", true, 26), std::make_pair(std::string("2"), std::string("0")));
    Stop s = step(0);
    EXPECT_EQ(s.status, "0");
    EXPECT_EQ(s.where(), "DEMO.RAISE_SALARY:14 ns 1 depth 2");
    EXPECT_EQ(backtrace(), "\"DEMO\" \"RAISE_SALARY\" \"\" 1 14 ");
    EXPECT_EQ(debugOutputs(*controller,
                           "DECLARE listing VARCHAR2(2000); BEGIN DBMS_DEBUG.PRINT_BACKTRACE(listing); "
                           ":1 := listing; END;",
                           {2000}),
              (std::vector<std::string>{"1: anonymous block (line 5)\n2: DEMO.RAISE_SALARY (line 14)\n"}));
    EXPECT_EQ(debugOutputs(
                  *controller,
                  "DECLARE r DBMS_DEBUG.RUNTIME_INFO; s BINARY_INTEGER; BEGIN s := "
                  "DBMS_DEBUG.GET_RUNTIME_INFO(DBMS_DEBUG.info_getlineinfo, r); :1 := s || ' ' || "
                  "r.Program.Owner || '.' || r.Program.Name || ' ' || r.Line# || ' ' || r.StackDepth; END;",
                  {200}),
              (std::vector<std::string>{"0 DEMO.RAISE_SALARY 14 "}));
    s = step(0);
    EXPECT_EQ(s.where(), "DEMO.EMP_PKG:26 ns 2 depth 2");
    EXPECT_EQ(s.terminated, "0");
    EXPECT_EQ(changeBreakpoint("DELETE_BREAKPOINT", 2), "0");
    EXPECT_EQ(step(0).terminated, "1");
}

TEST_F(StandinDebug, StepsOverIntoAndOutOfCalls)
{
    start(kRaiseBlock);
    // The first stop is the block's first statement; each step answers where the next one stops.
    const struct
    {
        int command;
        std::string where;
    } steps[] = {
        {2, "DEMO.RAISE_SALARY:9 ns 1 depth 2"},   // step into
        {1, "DEMO.RAISE_SALARY:11 ns 1 depth 2"},  // step over the SELECT and the comment
        {2, "DEMO.DEPT_HEADCOUNT:4 ns 1 depth 3"}, // into the function the IF calls
        {3, "DEMO.RAISE_SALARY:12 ns 1 depth 2"},  // out of it
        {1, "DEMO.RAISE_SALARY:14 ns 1 depth 2"},
        {4, "DEMO.RAISE_SALARY:15 ns 1 depth 2"}, // to the end of the unit
        {3, ".:6 ns 0 depth 1"},                  // out, back in the block
        {1, ".:7 ns 0 depth 1"},
    };
    for (const auto &expected : steps) {
        EXPECT_EQ(step(expected.command).where(), expected.where) << "command " << expected.command;
        // At the unit's return its variables are still there.
        if (expected.command == 4) {
            EXPECT_EQ(value("V_SAL"), "0 5000");
        }
    }
    EXPECT_EQ(step(0).terminated, "1");
    EXPECT_EQ(finished(), "");
}

// The UPDATE of RAISE_SALARY fires the row trigger EMP_BIU: stepping into the statement stops in the
// trigger, inside the routine's frames; stepping out stops at the next line of a caller, the block's,
// as the UPDATE is the routine's last.
TEST_F(StandinDebug, StepsIntoATriggerTheRunFires)
{
    start(kRaiseBlock);
    EXPECT_EQ(setBreakpoint("RAISE_SALARY", false, 15), std::make_pair(std::string("1"), std::string("0")));
    EXPECT_EQ(step(0).where(), "DEMO.RAISE_SALARY:15 ns 1 depth 2");
    const Stop inTrigger = step(2);
    EXPECT_EQ(inTrigger.where(), "DEMO.EMP_BIU:2 ns 3 depth 3");
    EXPECT_EQ(backtrace(), "\"DEMO\" \"RAISE_SALARY\" \"\" 1 15 \"DEMO\" \"EMP_BIU\" \"\" 3 2 ");
    EXPECT_EQ(step(3).where(), ".:6 ns 0 depth 1");
    EXPECT_EQ(step(0).terminated, "1");
    EXPECT_EQ(finished(), "");
    EXPECT_EQ(output(), (std::vector<std::string>{"5550"}));
}

// A compound trigger's breakpoints stand in its sections, at the lines of its body: line 1 is the
// COMPOUND TRIGGER line.
TEST_F(StandinDebug, StopsAtBreakpointsInACompoundTriggersSections)
{
    ASSERT_EQ(debugAnswer(target, "CREATE OR REPLACE TRIGGER DEPT_SEEN FOR UPDATE ON DEPT COMPOUND TRIGGER\n"
                                  "  N NUMBER := 0;\n"
                                  "  BEFORE STATEMENT IS\n"
                                  "  BEGIN\n"
                                  "    N := 1;\n"
                                  "  END BEFORE STATEMENT;\n"
                                  "  AFTER EACH ROW IS\n"
                                  "  BEGIN\n"
                                  "    N := N + 1;\n"
                                  "  END AFTER EACH ROW;\n"
                                  "END;"),
              "");
    start("BEGIN\n  UPDATE DEPT SET LOC = LOC WHERE DEPTNO IN (10, 20);\n  ROLLBACK;\nEND;");
    const struct
    {
        int line;
        const char *answer; // status/number
    } breakpoints[] = {{5, "0/1"}, {9, "0/2"}, {2, "12/"}, {3, "12/"}, {7, "12/"}, {11, "12/"}};
    for (const auto &b : breakpoints)
        EXPECT_EQ(
            debugOutputs(*controller,
                         "DECLARE info DBMS_DEBUG.PROGRAM_INFO; n BINARY_INTEGER; BEGIN info.Namespace := "
                         "DBMS_DEBUG.NAMESPACE_TRIGGER; info.Owner := 'DEMO'; info.Name := 'DEPT_SEEN'; "
                         ":1 := DBMS_DEBUG.SET_BREAKPOINT(info, " +
                             std::to_string(b.line) + ", n) || '/' || n; END;",
                         {20}),
            (std::vector<std::string>{b.answer}))
            << b.line;
    EXPECT_EQ(step(0).where(), "DEMO.DEPT_SEEN:5 ns 3 depth 2");
    EXPECT_EQ(value("N"), "0 0");
    // Each row stops in its section, the declarations shared.
    for (const char *n : {"0 1", "0 2"}) {
        EXPECT_EQ(step(0).where(), "DEMO.DEPT_SEEN:9 ns 3 depth 2");
        EXPECT_EQ(value("N"), n);
    }
    EXPECT_EQ(step(0).terminated, "1");
    EXPECT_EQ(finished(), "");
}

// A type body's methods stop at their breakpoints in the body's namespace, SELF's attributes and the
// method's parameters readable there.
TEST_F(StandinDebug, StopsAtBreakpointsInATypeBodysMethods)
{
    start("DECLARE\n  A ADDRESS_T;\nBEGIN\n  A := ADDRESS_T('Storgata 2', 'Oslo');\n  A.ZIP := '0155';\n"
          "  DBMS_OUTPUT.PUT_LINE(A.LABEL());\nEND;");
    // Line 9 is the constructor's first statement, 4 LABEL's RETURN; 3 holds none.
    EXPECT_EQ(setBreakpoint("ADDRESS_T", true, 9).first, "1");
    EXPECT_EQ(setBreakpoint("ADDRESS_T", true, 4).first, "2");
    EXPECT_EQ(setBreakpoint("ADDRESS_T", true, 3).first, "0");
    EXPECT_EQ(step(0).where(), "DEMO.ADDRESS_T:9 ns 2 depth 2");
    EXPECT_EQ(value("STREET"), "0 Storgata 2");
    EXPECT_EQ(step(0).where(), "DEMO.ADDRESS_T:4 ns 2 depth 2");
    EXPECT_EQ(value("ZIP"), "0 0155");
    EXPECT_EQ(step(0).terminated, "1");
    EXPECT_EQ(finished(), "");
    EXPECT_EQ(output(), (std::vector<std::string>{"Storgata 2, 0155 Oslo"}));
}

TEST_F(StandinDebug, ValuesReadAndSetInTheCurrentFrame)
{
    start(kRaiseBlock);
    ASSERT_EQ(setBreakpoint("RAISE_SALARY", false, 14).first, "1");
    ASSERT_EQ(step(0).line, "14");
    const std::map<std::string, std::string> values = {
        {"P_PERCENT", "0 11"}, {"p_percent", "0 11"},
        {"V_SAL", "0 5000"},   {"P_NEW_SAL", "32 0"}, // NULL: the block's NVL gives '0'
        {"NOPE", "3 0"},                              // no such variable
    };
    for (const auto &[name, expected] : values)
        EXPECT_EQ(value(name), expected) << name;
    // Only a literal of the variable's type is assigned.
    EXPECT_EQ(setValue("P_PERCENT := ''x'';"), "5");
    EXPECT_EQ(setValue("P_PERCENT := P_PERCENT + 1;"), "5");
    EXPECT_EQ(setValue("NOPE := 1;"), "3");
    EXPECT_EQ(value("P_PERCENT"), "0 11");
    EXPECT_EQ(setValue("P_PERCENT := 50;"), "0");
    EXPECT_EQ(value("P_PERCENT"), "0 50");
    EXPECT_EQ(step(0).terminated, "1");
    EXPECT_EQ(finished(), "");
    EXPECT_EQ(output(), (std::vector<std::string>{"7500"}));
}

TEST_F(StandinDebug, BreakpointsThatCannotBeSetAndOnesDisabledAndEnabled)
{
    start("DECLARE\n  T NUMBER;\nBEGIN\n  T := EMP_PKG.PAYROLL(30);\n  T := EMP_PKG.PAYROLL(20);\nEND;");
    // No such unit, and a line without a statement: no number.
    EXPECT_EQ(setBreakpoint("NO_SUCH_UNIT", false, 3), std::make_pair(std::string("0"), std::string("")));
    EXPECT_EQ(setBreakpoint("EMP_PKG", true, 24), std::make_pair(std::string("0"), std::string("")));
    // Fuzzy breakpoints are left out, and say so.
    EXPECT_EQ(
        debugOutputs(*controller,
                     "DECLARE info DBMS_DEBUG.PROGRAM_INFO; n BINARY_INTEGER; BEGIN info.Namespace := 2; "
                     "info.Owner := 'DEMO'; info.Name := 'EMP_PKG'; "
                     ":1 := DBMS_DEBUG.SET_BREAKPOINT(info, 26, n, 1) || '/' || n; END;",
                     {20}),
        (std::vector<std::string>{"17/"}));
    // Line 26 is PAYROLL's loop body, 31 its last RETURN.
    EXPECT_EQ(setBreakpoint("EMP_PKG", true, 26).first, "1");
    EXPECT_EQ(setBreakpoint("EMP_PKG", true, 31).first, "2");
    Stop s = step(0);
    EXPECT_EQ(s.where(), "DEMO.EMP_PKG:26 ns 2 depth 2");
    EXPECT_EQ(backtrace(), "\"DEMO\" \"EMP_PKG\" \"\" 2 26 ");
    // PAYROLL(30) loops three times: disabled, the line no longer stops; enabled again, it stops in
    // PAYROLL(20).
    EXPECT_EQ(changeBreakpoint("DISABLE_BREAKPOINT", 1), "0");
    EXPECT_EQ(step(0).where(), "DEMO.EMP_PKG:31 ns 2 depth 2");
    EXPECT_EQ(value("V_TOTAL"), "0 5700");
    EXPECT_EQ(value("MAX_SALARY"), "0 10000"); // the package's own
    EXPECT_EQ(changeBreakpoint("ENABLE_BREAKPOINT", 1), "0");
    EXPECT_EQ(step(0).where(), "DEMO.EMP_PKG:26 ns 2 depth 2");
    EXPECT_EQ(value("V_TOTAL"), "0 0");
    EXPECT_EQ(step(1).line, "26");
    EXPECT_EQ(value("V_TOTAL"), "0 2975");
    EXPECT_EQ(changeBreakpoint("DELETE_BREAKPOINT", 1), "0");
    EXPECT_EQ(changeBreakpoint("DELETE_BREAKPOINT", 1), "13");
    EXPECT_EQ(step(0).line, "31");
    EXPECT_EQ(step(0).terminated, "1");
}

TEST_F(StandinDebug, AbortEndsTheTargetWithAnErrorThenTheControllerDetaches)
{
    start(kRaiseBlock);
    ASSERT_EQ(setBreakpoint("RAISE_SALARY", false, 14).first, "1");
    ASSERT_EQ(step(0).line, "14");
    const Stop s = step(5);
    EXPECT_EQ(s.status, "0");
    EXPECT_EQ(s.terminated, "1");
    EXPECT_EQ(debugAnswer(*controller, kFinalRelease), "");
    EXPECT_EQ(finished().substr(0, 54), "ORA-01013: user requested cancel of current operation\n");
    // The target's change is undone with its block.
    EXPECT_EQ(target.scalar("SELECT SAL FROM EMP WHERE EMPNO = 7839"), "5000");
}

TEST_F(StandinDebug, ContinueTimesOutAndALaterSynchronizeAnswersTheStop)
{
    ASSERT_EQ(debugAnswer(target, "CREATE OR REPLACE PROCEDURE NAP IS\nBEGIN\n  DBMS_LOCK.SLEEP(2);\n"
                                  "  DBMS_OUTPUT.PUT_LINE('awake');\nEND;"),
              "");
    start("BEGIN\n  NAP;\nEND;", false);
    ASSERT_EQ(setBreakpoint("NAP", false, 4).first, "1");
    const Stop s = step(0);
    EXPECT_EQ(s.status, "31");
    EXPECT_EQ(s.text, "Error: synchronize error_timeout");
    EXPECT_EQ(s.line, "");
    ASSERT_EQ(controller->scalar("SELECT DBMS_DEBUG.SET_TIMEOUT(60) FROM DUAL"), "60");
    EXPECT_EQ(debugOutputs(
                  *controller,
                  "DECLARE r dbms_debug.runtime_info; s binary_integer; BEGIN s := dbms_debug.synchronize(r, "
                  "dbms_debug.info_getlineinfo + dbms_debug.info_getbreakpoint); :1 := s || ' ' || "
                  "r.Program.Name || ' ' || r.Line# || ' ' || r.Breakpoint || ' ' || r.Reason; END;",
                  {100}),
              (std::vector<std::string>{"0 NAP 4 1 3"}));
    EXPECT_EQ(step(0).terminated, "1");
    EXPECT_EQ(finished(), "");
}

TEST_F(StandinDebug, TheTargetRunsOnWhenItsControllerGoes)
{
    start(kRaiseBlock);
    ASSERT_EQ(setBreakpoint("RAISE_SALARY", false, 14).first, "1");
    ASSERT_EQ(step(0).line, "14");
    controller.reset(); // the session ends while the target waits at the line
    EXPECT_EQ(finished(), "");
    EXPECT_EQ(output(), (std::vector<std::string>{"5550"}));
}

TEST_F(StandinDebug, BreakEndsTheControllersWait)
{
    ASSERT_EQ(debugAnswer(target, "CREATE OR REPLACE PROCEDURE NAP IS\nBEGIN\n  DBMS_LOCK.SLEEP(30);\nEND;"),
              "");
    start("BEGIN\n  NAP;\nEND;");
    auto waiting = std::async(std::launch::async, [this] { return step(0).status; });
    // The break may come before the statement starts waiting: it is sent until the wait ends.
    while (waiting.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        OCIBreak(controller->svc, controller->err);
    EXPECT_EQ(waiting.get().substr(0, 10), "<error> OR");
    OCIBreak(target.svc, target.err);
    EXPECT_EQ(finished().substr(0, 9), "ORA-01013");
}

TEST_F(StandinDebug, RefusedAttachesAndCalls)
{
    const std::string id = target.scalar(kInitialize);
    ASSERT_EQ(id.size(), 16u);
    EXPECT_NE(target.scalar(kInitialize), "<error>");
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "hr", "hr"), OCI_SUCCESS) << other.error();
    EXPECT_EQ(debugAnswer(other, attachStatement(id)).substr(0, 43),
              "ORA-01031: insufficient privileges\nORA-0651");
    // An id holding a quote is a syntax error; an unknown one attaches to nothing.
    EXPECT_EQ(debugAnswer(*controller, attachStatement("x'y")).substr(0, 9), "ORA-06550");
    EXPECT_EQ(debugAnswer(*controller, attachStatement("0000000000000000")), "");
    EXPECT_EQ(controller->scalar(kSetTimeout), "1");
    EXPECT_EQ(step(0).status, "31");
    const std::map<std::string, std::string> refused = {
        {"ALTER SESSION SET PLSQL_DEBUG = MAYBE", "ORA-00922: missing or invalid option"},
        {"BEGIN DBMS_DEBUG.NOPE; END;",
         "ORA-06550: line 1, column 7:\nPLS-00302: component 'NOPE' must be declared"},
        {"BEGIN DBMS_DEBUG.DEBUG_ON(TRUE, TRUE); END;",
         "ORA-06550: line 1, column 7:\nPLS-00999: implementation restriction (may be temporary) DEBUG_ON"},
        {"DECLARE n NUMBER; BEGIN n := DBMS_DEBUG.DEBUG_OFF; END;",
         "ORA-06550: line 1, column 25:\nPLS-00222: no function with name 'DEBUG_OFF' exists in this scope"},
    };
    for (const auto &[sql, error] : refused)
        EXPECT_EQ(debugAnswer(target, sql).substr(0, error.size()), error) << sql;
    EXPECT_EQ(debugAnswer(target, "ALTER SESSION SET PLSQL_DEBUG = FALSE"), "");
}

TEST_F(StandinDebug, ATargetNobodyAttachesToRunsOnAfterItsTimeout)
{
    ASSERT_EQ(debugAnswer(target, "CALL DBMS_OUTPUT.ENABLE()"), "");
    ASSERT_EQ(target.scalar(kInitialize).size(), 16u);
    ASSERT_EQ(target.scalar(kSetTimeout), "1");
    ASSERT_EQ(debugAnswer(target, kDebugOn), "");
    EXPECT_EQ(debugAnswer(target, kRaiseBlock), "");
    EXPECT_EQ(debugAnswer(target, kDebugOff), "");
    EXPECT_EQ(output(), (std::vector<std::string>{"5550"}));
}

// The controller's process dies while its CONTINUE waits for the target: the server drops the session
// at the target's next stop, and the target runs on to its end.
TEST_F(StandinDebug, TheTargetRunsOnWhenItsControllersConnectionCloses)
{
    ASSERT_EQ(debugAnswer(target, "CREATE OR REPLACE PROCEDURE NAP IS\nBEGIN\n  DBMS_LOCK.SLEEP(1);\n"
                                  "  DBMS_OUTPUT.PUT_LINE('awake');\nEND;"),
              "");
    ASSERT_EQ(debugAnswer(target, "CALL DBMS_OUTPUT.ENABLE()"), "");
    id = target.scalar(kInitialize);
    ASSERT_EQ(debugAnswer(target, kDebugOn), "");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A connection of the child's own; the parent's stay untouched.
        (void)controller.release();
        controller = std::make_unique<Client>();
        bool ok = controller->connect(server->descriptor(), "demo", "demo") == OCI_SUCCESS &&
                  debugAnswer(*controller, attachStatement(id)).empty() &&
                  controller->scalar("SELECT DBMS_DEBUG.SET_TIMEOUT(60) FROM DUAL") == "60" &&
                  debugAnswer(*controller, kSynchronize).empty() &&
                  setBreakpoint("NAP", false, 4).first == "1";
        ok = write(ready[1], ok ? "1" : "0", 1) == 1 && ok;
        step(0); // killed while it waits
        _exit(ok ? 0 : 1);
    }
    close(ready[1]);
    run = std::async(std::launch::async, [this] { return debugAnswer(target, "BEGIN\n  NAP;\nEND;"); });
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, '1');
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(finished(), "");
    EXPECT_EQ(debugAnswer(target, kDebugOff), "");
    EXPECT_EQ(output(), (std::vector<std::string>{"awake"}));
}

TEST_F(StandinDebug, BreakEndsTheTargetsWaitAtAStop)
{
    start(kRaiseBlock);
    ASSERT_EQ(setBreakpoint("RAISE_SALARY", false, 14).first, "1");
    ASSERT_EQ(step(0).line, "14");
    ASSERT_EQ(OCIBreak(target.svc, target.err), OCI_SUCCESS);
    EXPECT_EQ(finished().substr(0, 54), "ORA-01013: user requested cancel of current operation\n");
    EXPECT_EQ(step(0).terminated, "1");
}
