#pragma once

// The debugger window a command starts (WindowOpeners.h).

#include "model/TAdmObject.h"

#include <QString>
#include <functional>
#include <memory>

class SQLConnectionBase;

// The PL/SQL debugger window (one at a time) on a block: the connection it copies for its two
// sessions, the unit whose connection object keeps the breakpoints, and the block to run. Answers
// false when a run is active already (the window says so) or no debugger is installed.
struct DebugRunRequest
{
    std::shared_ptr<SQLConnectionBase> connection;
    TAdmObjectPtr target;
    QString block;
};
using DebuggerStarter = std::function<bool(const DebugRunRequest &request)>;
void SetDebuggerStarter(DebuggerStarter starter);
bool HasDebuggerStarter();
bool StartDebugger(const DebugRunRequest &request);
// Whether the debugger window is in a run: a caller refuses a new one before it asks the user
// anything. False when no debugger is installed or none was opened.
void SetDebuggerRunningProbe(std::function<bool()> probe);
bool DebuggerIsRunning();
