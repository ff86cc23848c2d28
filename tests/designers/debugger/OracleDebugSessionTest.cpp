// The debugging session through the program's own connection class on the stand-in server: the
// statements it sends are the dialogue the server answers (stops at breakpoints, values read and
// set, steps and the call stack, abort), and the texts and readings of that dialogue as tables.

#include "designers/debugger/OracleDebugSession.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "designers/debugger/DemoStandin.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace OracleDebugStatements;

namespace {

// What the session told, kept for the test's thread to wait on.
class Recorder : public OracleDebugSessionListener
{
public:
    void debugLog(const QString &text) override
    {
        add([&] { log += text; });
    }
    QStringList debugStopped(const Stop &stop, const QList<OracleExecutionLineInfo> &frames) override
    {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            stops << stop;
            stack = frames;
            // A held stop keeps its step running: the test clicks again meanwhile.
            m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return !m_holdStops; });
        }
        m_changed.notify_all();
        return names;
    }
    void debugValuesRead(const QList<QPair<QString, QString>> &read) override
    {
        add([&] {
            values = read;
            ++valueReads;
        });
    }
    void debugBreakPointChanged(const KRVBreakPointPtr &) override {}
    void debugEnded() override
    {
        add([&] {
            ended = true;
            ++ends;
        });
    }
    void debugTargetFinished(const QString &text) override
    {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_holdFinished) {
                // A listener that takes its time over the end: the test looks at the session meanwhile.
                finishHeld = true;
                m_changed.notify_all();
                m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return !m_holdFinished; });
            }
            output = text;
            finished = true;
            ++finishes;
        }
        m_changed.notify_all();
    }

    // Waits (at most a minute, serving the event loop) until the condition holds, under the
    // recorder's lock.
    template <class F> bool waitFor(F condition)
    {
        return RunEventsUntil(
            [&] {
                std::lock_guard<std::mutex> lock(m_lock);
                return condition();
            },
            60000);
    }
    void holdStops(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_holdStops = hold;
        }
        m_changed.notify_all();
    }
    void holdFinished(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_holdFinished = hold;
        }
        m_changed.notify_all();
    }
    // Before the next run: the last one told its ends.
    void forgetEnds()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ended = finished = finishHeld = false;
    }
    // The stop count, then waits for the next stop's values.
    bool waitForStop(int count)
    {
        return waitFor([&] { return valueReads >= count || ended; }) && !ended;
    }

    QStringList names;
    QString log, output;
    QList<Stop> stops;
    QList<OracleExecutionLineInfo> stack;
    QList<QPair<QString, QString>> values;
    int valueReads = 0, ends = 0, finishes = 0;
    bool ended = false, finished = false, finishHeld = false;

private:
    template <class F> void add(F change)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            change();
        }
        m_changed.notify_all();
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_holdFinished = false;
    bool m_holdStops = false;
};

const QString kRaiseBlock = "DECLARE\n"
                            "  P NUMBER := 10;\n"
                            "  S NUMBER;\n"
                            "BEGIN\n"
                            "  RAISE_SALARY(7839, P, S);\n"
                            "  DBMS_OUTPUT.PUT_LINE(S);\n"
                            "  ROLLBACK;\n"
                            "END;";

KRVBreakPointPtr breakPoint(const QString &object, int64_t line,
                            const QString &type = "TAdmStoredProc_oracle")
{
    auto b = std::make_shared<KRVBreakPoint>();
    b->schemaName = "DEMO";
    b->objectName = object;
    b->objectType = type;
    b->lineNumber = line;
    return b;
}

class DebugSessionOnStandin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = StartDemoStandin(moreServerArgs());
        ASSERT_TRUE(m_server);
        m_connection = std::make_unique<SQLConnection>(3);
        m_connection->setAddressNoCopy(DemoAddress(*m_server));
        session = std::make_unique<OracleDebugSession>(m_connection.get(), &recorder);
    }
    void TearDown() override
    {
        recorder.holdFinished(false);
        recorder.holdStops(false);
        session.reset();
    }
    virtual std::vector<std::string> moreServerArgs() const { return {}; }
    const korvane::test::StandinServerProcess &standin() const { return *m_server; }

    Recorder recorder;
    std::unique_ptr<OracleDebugSession> session;

private:
    std::unique_ptr<korvane::test::StandinServerProcess> m_server;
    std::unique_ptr<SQLConnection> m_connection;
};

} // namespace

TEST_F(DebugSessionOnStandin, StopsAtABreakpointReadsAndSetsAValueAndEndsWithTheOutput)
{
    recorder.names = {"P_PERCENT", "V_SAL", "P_NEW_SAL", "NOPE"};
    const KRVBreakPointPtr line14 = breakPoint("RAISE_SALARY", 14);
    ASSERT_TRUE(session->start(kRaiseBlock, {line14, breakPoint("NO_SUCH_UNIT", 3)}));
    EXPECT_FALSE(session->start(kRaiseBlock, {}));
    ASSERT_TRUE(recorder.waitForStop(1)) << recorder.log.toStdString();
    EXPECT_EQ(recorder.log, "Breakpoint 1 added.\nError: add breakpoint failed!\n");
    EXPECT_EQ(session->breakPointState(line14.get()).status, 3);
    const Stop stop = recorder.stops.last();
    EXPECT_EQ(stop.position, (OracleExecutionLineInfo{14, "DEMO", "RAISE_SALARY", "", 1}));
    EXPECT_EQ(stop.stackDepth, 2);
    EXPECT_EQ(recorder.stack, (QList<OracleExecutionLineInfo>{{14, "DEMO", "RAISE_SALARY", "", 1}}));
    // Undeclared names are left out; a null one reads "NULL".
    EXPECT_EQ(recorder.values, (QList<QPair<QString, QString>>{
                                   {"P_PERCENT", "11"}, {"V_SAL", "5000"}, {"P_NEW_SAL", "NULL"}}));

    std::mutex lock;
    std::condition_variable changed;
    std::optional<std::pair<bool, QString>> answer;
    session->setVariable("P_PERCENT", "50", [&](bool ok, const QString &value) {
        std::lock_guard<std::mutex> l(lock);
        answer = {ok, value};
        changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> l(lock);
        ASSERT_TRUE(changed.wait_for(l, std::chrono::seconds(60), [&] { return answer.has_value(); }));
    }
    EXPECT_EQ(*answer, std::make_pair(true, QString("50")));

    ASSERT_TRUE(session->step(kContinue));
    // The target's end and the session's end come from two threads, in either order.
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.finished && recorder.ended; }));
    EXPECT_TRUE(recorder.log.endsWith("Debug Session Ended.\n")) << recorder.log.toStdString();
    EXPECT_EQ(recorder.output, "7500\n");
    EXPECT_FALSE(session->debugging());
}

TEST_F(DebugSessionOnStandin, StepsWalkTheStackAndTerminateEndsTheRun)
{
    ASSERT_TRUE(session->start(kRaiseBlock, {breakPoint("RAISE_SALARY", 9)}));
    ASSERT_TRUE(recorder.waitForStop(1)) << recorder.log.toStdString();
    const struct
    {
        int command;
        OracleExecutionLineInfo stop;
        int frames; // the block's own frame is left out
    } steps[] = {
        {kStepOver, {11, "DEMO", "RAISE_SALARY", "", 1}, 1},
        {kStepInto, {4, "DEMO", "DEPT_HEADCOUNT", "", 1}, 2},
        {kStepOut, {12, "DEMO", "RAISE_SALARY", "", 1}, 1},
        {kStepOver, {14, "DEMO", "RAISE_SALARY", "", 1}, 1},
    };
    int count = 1;
    for (const auto &expected : steps) {
        recorder.holdStops(true);
        ASSERT_TRUE(session->step(expected.command));
        // A second click while the step runs starts nothing.
        EXPECT_FALSE(session->step(expected.command));
        recorder.holdStops(false);
        ASSERT_TRUE(recorder.waitForStop(++count)) << recorder.log.toStdString();
        EXPECT_EQ(recorder.stops.size(), count);
        EXPECT_EQ(recorder.stops.last().position, expected.stop) << "command " << expected.command;
        ASSERT_EQ(recorder.stack.size(), expected.frames);
        // Outermost first, the innermost frame at the stop's line.
        EXPECT_EQ(recorder.stack.last(), expected.stop);
        EXPECT_EQ(session->currentInfo(), expected.stop);
    }
    ASSERT_TRUE(session->step(kTerminate));
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.finished && recorder.ended; }));
    EXPECT_TRUE(recorder.log.contains("Debug Session Ended.\n")) << recorder.log.toStdString();
    EXPECT_TRUE(recorder.log.contains("Error: ORA-01013")) << recorder.log.toStdString();
    EXPECT_FALSE(session->step(kContinue));
}

TEST_F(DebugSessionOnStandin, StopsPastLine999AndClosingDuringARunTerminatesIt)
{
    {
        SQLConnection other(3);
        CopyConnectionConfig(&other, session->controllerConnection());
        ASSERT_TRUE(other.connect(true));
        QString unit = "CREATE OR REPLACE PROCEDURE LONG_ONE IS\n  N NUMBER := 0;\nBEGIN\n";
        for (int line = 4; line < 1200; ++line)
            unit += "  N := N + 1;\n";
        other.queryString(unit + "END;");
        ASSERT_EQ(other.getLastErrorMessage(), "");
    }
    recorder.names = {"N"};
    ASSERT_TRUE(session->start("BEGIN\n  LONG_ONE;\nEND;", {breakPoint("LONG_ONE", 1100)}));
    ASSERT_TRUE(recorder.waitForStop(1)) << recorder.log.toStdString();
    EXPECT_EQ(recorder.stops.last().position.lineNumber, 1100);
    EXPECT_EQ(recorder.values, (QList<QPair<QString, QString>>{{"N", "1096"}}));
    session.reset();
    EXPECT_TRUE(recorder.finished);
    EXPECT_TRUE(recorder.log.contains("Error: ORA-01013")) << recorder.log.toStdString();
}

namespace {

class SlowDebugSession : public DebugSessionOnStandin
{
protected:
    std::vector<std::string> moreServerArgs() const override { return {"--fault-control"}; }
    void TearDown() override
    {
        SlowStatements(standin(), "", 0);
        DebugSessionOnStandin::TearDown();
    }
};

} // namespace

// A client starts the next run as soon as the session is idle: the session is idle only once the
// last run told its end, so the next run hears no end but its own.
TEST_F(SlowDebugSession, TwoRunsBackToBackEachTellTheirEndBeforeTheSessionIsIdle)
{
    // The target's last statement is slow: the controller is done well before the target.
    ASSERT_GE(SlowStatements(standin(), "DBMS_DEBUG.DEBUG_OFF", 1500), 0);
    recorder.holdFinished(true);
    ASSERT_TRUE(session->start(kRaiseBlock, {}));
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.finishHeld; })) << "the target telling its end";
    ASSERT_TRUE(session->debugging()) << "idle while the run's end is still being told";
    EXPECT_FALSE(session->start(kRaiseBlock, {})) << "the next run would overtake the last one's end";
    recorder.holdFinished(false);
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.ends == 1 && recorder.finishes == 1; }))
        << recorder.log.toStdString();
    EXPECT_FALSE(session->debugging());
    EXPECT_EQ(SlowStatements(standin(), "", 0), 1) << "the end was the slow statement";

    recorder.forgetEnds();
    ASSERT_TRUE(session->start(kRaiseBlock, {breakPoint("RAISE_SALARY", 14)}));
    ASSERT_TRUE(recorder.waitForStop(1)) << recorder.log.toStdString();
    EXPECT_EQ(recorder.ends, 1) << "no end told during the second run";
    ASSERT_TRUE(session->step(kContinue));
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.ends == 2 && recorder.finishes == 2; }))
        << recorder.log.toStdString();
    EXPECT_EQ(recorder.output, "5550\n");
    EXPECT_FALSE(session->debugging());
}

// The controller attaches to the session id the target reads: a read of it the server cut fails the run
// with the server's error, never attaches to no id.
TEST_F(SlowDebugSession, ACutReadOfTheTargetsSessionIdFailsTheRunWithItsError)
{
    const struct
    {
        const char *name;
        uint32_t fetchFailCode; // 0: the session is dropped
        const char *error;
    } cases[] = {
        {"the fetch refused, the session alive", 1555, "ORA-01555"},
        {"the session dropped", 0, "ORA-03113"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        recorder.forgetEnds();
        recorder.log.clear();
        standin::FaultSwitches cut;
        cut.dropAfterFetches = 0;
        cut.fetchText = "DBMS_DEBUG.INITIALIZE";
        cut.fetchFailCode = c.fetchFailCode;
        ASSERT_EQ(standin().setFaults(cut), 0);
        ASSERT_TRUE(session->start(kRaiseBlock, {}));
        ASSERT_TRUE(recorder.waitFor([&] { return recorder.ended; })) << recorder.log.toStdString();
        EXPECT_EQ(standin().setFaults({}), 1) << "the read of the session id was cut";
        EXPECT_TRUE(recorder.log.startsWith(QString("Error: ") + c.error)) << recorder.log.toStdString();
        EXPECT_FALSE(recorder.finished) << "the target block never ran";
        EXPECT_FALSE(session->debugging());
    }
}

TEST(OracleDebugStatementsTest, ReadsStopsAndBacktraces)
{
    const Stop stop = ReadStop({"0", "Success", "0", "1", "1", " ", " ", "0"});
    EXPECT_EQ(stop.position, (OracleExecutionLineInfo{-1, "", "", "", 0}));
    EXPECT_TRUE(stop.terminated);
    EXPECT_EQ(ReadStop({"31", "Error: synchronize error_timeout", "", "", "", "", "", ""}).status, 31);
    const struct
    {
        QString text;
        QList<OracleExecutionLineInfo> frames;
    } traces[] = {
        {"", {}},
        {"\"DEMO\" \"RAISE_SALARY\" \"\" 1 14 ", {{14, "DEMO", "RAISE_SALARY", "", 1}}},
        {"\"DEMO\" \"EMP_PKG\" \"\" 2 26 \"SYS\" \"X\" \"FAR\" 1 1100 ",
         {{26, "DEMO", "EMP_PKG", "", 2}, {1100, "SYS", "X", "FAR", 1}}},
        {"\"DEMO\" \"CUT\" \"\" 1", {}},
        // A quoted name is read whole, its blank and its # included.
        {"\"DEMO\" \"MY UNIT#2\" \"\" 1 3 ", {{3, "DEMO", "MY UNIT#2", "", 1}}},
    };
    for (const auto &t : traces)
        EXPECT_EQ(ReadBacktrace(t.text), t.frames) << t.text.toStdString();
    EXPECT_EQ(BreakFlags(kStepOut), "DBMS_DEBUG.break_any_return");
    EXPECT_EQ(BreakFlags(6), "");
    // The session id goes in as a literal.
    SQLConnection oracle(3);
    EXPECT_EQ(AttachStatement("x'y", &oracle), "BEGIN DBMS_DEBUG.ATTACH_SESSION('x''y'); END;");
}

TEST_F(DebugSessionOnStandin, ABreakpointDisabledBeforeTheRunIsSetButDoesNotStop)
{
    const KRVBreakPointPtr line14 = breakPoint("RAISE_SALARY", 14);
    session->alterBreakPoint(line14, false);
    ASSERT_TRUE(session->start(kRaiseBlock, {line14}));
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.finished && recorder.ended; }));
    EXPECT_TRUE(recorder.stops.isEmpty());
    EXPECT_EQ(session->breakPointState(line14.get()).status, 4);
    EXPECT_FALSE(session->breakPointState(line14.get()).enabled);
    EXPECT_EQ(recorder.output, "5550\n");
}
