#pragma once

// The tests of a window's job on a slow server share these: statements made slow through the
// stand-in's delay switch (a server started with --fault-control), and a count of the timer turns the
// event loop served while the job was on its way.

#include "standins/StandinServerProcess.h"

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

// Slows every statement holding text (every statement when empty; 0 ms ends the delay); the
// statements the previous delay slowed, -1 when the server did not take it.
inline int SlowStatements(const korvane::test::StandinServerProcess &server, const char *text,
                          uint32_t milliseconds)
{
    standin::StatementDelay delay;
    delay.milliseconds = milliseconds;
    delay.text = text;
    return server.setFaults({}, delay);
}

// A fixture of the program on a server whose statements can be made slow: the base's server with the
// delay switch, the delay ended before the base tears down.
template <class Base> class OnSlowServer : public Base
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = Base::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void TearDown() override
    {
        SlowStatements(*this->server, "", 0);
        Base::TearDown();
    }
};

// Counts the turns of a short timer while busy() holds: the loop kept turning during the job.
class LoopTurnsWhile
{
public:
    explicit LoopTurnsWhile(std::function<bool()> busy)
    {
        QObject::connect(&m_tick, &QTimer::timeout,
                         [this, busy = std::move(busy)] { m_turns += busy() ? 1 : 0; });
        m_tick.start(5);
    }
    int turns() const { return m_turns; }

private:
    QTimer m_tick;
    int m_turns = 0;
};
