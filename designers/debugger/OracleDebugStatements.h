#pragma once

// The debugging dialogue with the server's DBMS_DEBUG package: the statement texts the target and the
// controller session send, the step table and the reading of what the server answers. No connection
// is needed but for the literals, which the connection's own quoting makes.

#include "designers/debugger/OracleExecutionLineInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class FormatContext;

namespace OracleDebugStatements {

extern const char *const kInitialize;   // target: the debug session id
extern const char *const kDebugOn;      // target
extern const char *const kPlsqlDebug;   // controller
extern const char *const kSetTimeout;   // controller
extern const char *const kSynchronize;  // controller: waits for the target's first event
extern const char *const kDebugOff;     // target, after the block
extern const char *const kFinalRelease; // controller, after an abort
extern const char *const kBacktrace;    // controller: ":stack"

// Step commands, numbered as the window's buttons: Continue, Step Over, Step Into, Step Out, Step to
// the end, Terminate.
enum StepCommand { kContinue = 0, kStepOver, kStepInto, kStepOut, kStepToTheEnd, kTerminate };
// The break flags CONTINUE gets for a command; "0" for Continue; empty for a number out of range.
QString BreakFlags(int command);

// DBMS_DEBUG's answers the debugger reads.
constexpr int kSuccess = 0;
constexpr int kNullValue = 32;
constexpr int kErrorTimeout = 31;

// Output binds of numbers: wide enough for any line, breakpoint number or depth.
constexpr int kNumberBindLength = 40;

QString AttachStatement(const QString &sessionId, const FormatContext *context);
// The continue block of a command (binds, in order: :stat, :statusString, :lineNumber, :terminated,
// :stackDepth, :programName, :programOwner, :programNamespace). With waitOnly the block waits for the
// next event with SYNCHRONIZE instead, as after a time-out, and answers the same binds.
QString ContinueStatement(int command, bool waitOnly = false);
QList<int> ContinueBindLengths();
// Binds :1 (the enable answer) and :2 (the breakpoint number).
QString SetBreakPointStatement(const QString &owner, const QString &name, bool packageBody, int64_t line,
                               const FormatContext *context);
// "DELETE_BREAKPOINT", "ENABLE_BREAKPOINT" or "DISABLE_BREAKPOINT" of a number; bind :1.
QString BreakPointStatement(const QString &function, int64_t number);
// Binds :stat and :res (2004 bytes).
QString GetValueStatement(const QString &name, const FormatContext *context);
// The assignment "name := value;" in the current frame; bind :stat.
QString SetValueStatement(const QString &name, const QString &value, const FormatContext *context);

// What a continue answered.
struct Stop
{
    int status = 0;
    QString statusText;
    bool terminated = false;
    int64_t stackDepth = 0;
    OracleExecutionLineInfo position;
};
// The continue binds' texts, in bind order; an unassigned bind reads as 0.
Stop ReadStop(const QStringList &binds);

// The frames of the backtrace text, outermost first (the block's own frame is already left out).
QList<OracleExecutionLineInfo> ReadBacktrace(const QString &text);

// "\"SCHEMA\".\"OBJECT\"", the unit menu's title of a position.
QString UnitTitle(const QString &schema, const QString &object, const FormatContext *context);

} // namespace OracleDebugStatements
