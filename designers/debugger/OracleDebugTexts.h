#pragma once

// The fixed texts of the debugging dialogue with DBMS_DEBUG in plain characters: the debugger's
// statements are made of them, and a program that must speak to the server as the debugger does
// (the stand-in's tests) takes them from here.

#include <string>

namespace OracleDebugTexts {

inline constexpr char kInitialize[] = "SELECT DBMS_DEBUG.INITIALIZE FROM DUAL";
inline constexpr char kDebugOn[] = "BEGIN DBMS_DEBUG.DEBUG_ON; END;";
inline constexpr char kPlsqlDebug[] = "ALTER SESSION SET PLSQL_DEBUG = true";
inline constexpr char kSetTimeout[] = "SELECT DBMS_DEBUG.SET_TIMEOUT(1) FROM DUAL";
inline constexpr char kSynchronize[] =
    "DECLARE \n\truninfo dbms_debug.runtime_info; \n\tretval binary_integer; \n"
    "BEGIN \n\tretval := dbms_debug.synchronize(runinfo, 0); \nEND;";
inline constexpr char kDebugOff[] = "BEGIN DBMS_DEBUG.DEBUG_OFF; END;";
inline constexpr char kFinalRelease[] =
    "DECLARE \n\truninfo DBMS_DEBUG.RUNTIME_INFO; \n\tstatus binary_integer; \nBEGIN \n"
    "\tstatus := DBMS_DEBUG.SYNCHRONIZE(runinfo, DBMS_DEBUG.info_getstackdepth+DBMS_DEBUG.info_getlineinfo); \n"
    "\tstatus := DBMS_DEBUG.CONTINUE(runinfo, 0, 0); \n\tDBMS_DEBUG.DETACH_SESSION; \nEND;";
inline constexpr char kBacktrace[] =
    "DECLARE \n\tbacktrace_table dbms_debug.BACKTRACE_TABLE; \n\ti NUMBER; \n\tstring_buffer VARCHAR2(32767); \n"
    "BEGIN \n\tdbms_debug.PRINT_BACKTRACE(backtrace_table); \n\ti := backtrace_table.FIRST; \n"
    "\ti := backtrace_table.NEXT(i); \n\tWHILE i IS NOT NULL LOOP \n"
    "\t\tstring_buffer := string_buffer || '\"' || backtrace_table(i).Owner || '\" \"' || "
    "backtrace_table(i).Name || '\" \"' || backtrace_table(i).DBLink || '\" ' || backtrace_table(i).Namespace "
    "|| ' ' || backtrace_table(i).Line# || ' '; \n"
    "\t\ti := backtrace_table.NEXT(i); \n\tEND LOOP; \n\t:stack := string_buffer; \nEND;";

// The step command that ends the run; its block leaves the session attached.
inline constexpr int kTerminateCommand = 5;

// The break flags CONTINUE gets for a step command (0 to 5, "0" for Continue); null out of range.
inline const char *BreakFlags(int command)
{
    static const char *const flags[] = {"0",
                                        "DBMS_DEBUG.break_next_line",
                                        "DBMS_DEBUG.break_any_call",
                                        "DBMS_DEBUG.break_any_return",
                                        "DBMS_DEBUG.break_return",
                                        "DBMS_DEBUG.abort_execution"};
    return command >= 0 && command <= kTerminateCommand ? flags[command] : nullptr;
}

// The continue block of a step command; with waitOnly it waits for the next event with SYNCHRONIZE
// instead.
inline std::string ContinueBlock(int command, bool waitOnly = false)
{
    const char *flags = BreakFlags(command);
    const std::string call = waitOnly
                                 ? std::string("DBMS_DEBUG.SYNCHRONIZE(runinfo, ")
                                 : std::string("DBMS_DEBUG.CONTINUE(runinfo, ") + (flags ? flags : "") + ", ";
    return "DECLARE \n\tstatus binary_integer; \n\truninfo DBMS_DEBUG.RUNTIME_INFO; \nBEGIN \n"
           "\tstatus := " +
           call +
           "DBMS_DEBUG.info_getlineinfo + DBMS_DEBUG.info_getbreakpoint + DBMS_DEBUG.info_getstackdepth + "
           "DBMS_DEBUG.info_getoerinfo); \n"
           "\t:stat := NVL(status, '0'); \n"
           "\tIF status = DBMS_DEBUG.success THEN \n"
           "\t\t:statusString := 'Success'; \n"
           "\t\t:lineNumber := NVL(runinfo.Line#, '0'); \n"
           "\t\t:terminated := NVL(runinfo.Terminated, '0'); \n"
           "\t\t:stackDepth := NVL(runinfo.StackDepth, '0'); \n"
           "\t\t:programName := NVL(runinfo.Program.Name, ' '); \n"
           "\t\t:programOwner := NVL(runinfo.Program.Owner, ' '); \n"
           "\t\t:programNamespace := NVL(runinfo.Program.Namespace, '0'); \n"
           "\t\tIF runinfo.terminated = 1 THEN \n"
           "\t\t\tstatus := DBMS_DEBUG.SYNCHRONIZE(runinfo, "
           "DBMS_DEBUG.info_getstackdepth+DBMS_DEBUG.info_getlineinfo); \n"
           "\t\t\tstatus := DBMS_DEBUG.CONTINUE(runinfo, 0, 0); \n" +
           (command == kTerminateCommand ? "" : "\t\t\tDBMS_DEBUG.DETACH_SESSION; \n") +
           "\t\tEND IF; \n"
           "\tELSIF status = dbms_debug.error_timeout THEN \n"
           "\t\t:statusString := 'Error: synchronize error_timeout'; \n"
           "\tELSIF status = dbms_debug.error_communication THEN \n"
           "\t\t:statusString := 'Error: synchronize error_communication'; \n"
           "\tELSIF status = dbms_debug.error_unimplemented THEN \n"
           "\t\t:statusString := 'Error: synchronize error unimplemented'; \n"
           "\tELSIF status = dbms_debug.error_deferred THEN \n"
           "\t\t:statusString := 'Error: synchronize error deferred'; \n"
           "\tELSIF status = dbms_debug.error_exception THEN \n"
           "\t\t:statusString := 'Error: synchronize error probe exception'; \n"
           "\tELSE \n"
           "\t\t:statusString := 'Error: synchronize error timeout'; \n"
           "\tEND IF; \n"
           "END;";
}

} // namespace OracleDebugTexts
