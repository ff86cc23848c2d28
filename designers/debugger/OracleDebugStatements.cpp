#include "designers/debugger/OracleDebugStatements.h"

#include "model/format/FormatIdent.h"

namespace OracleDebugStatements {

const char *const kInitialize = "SELECT DBMS_DEBUG.INITIALIZE FROM DUAL";
const char *const kDebugOn = "BEGIN DBMS_DEBUG.DEBUG_ON; END;";
const char *const kPlsqlDebug = "ALTER SESSION SET PLSQL_DEBUG = true";
const char *const kSetTimeout = "SELECT DBMS_DEBUG.SET_TIMEOUT(1) FROM DUAL";
const char *const kSynchronize = "DECLARE \n\truninfo dbms_debug.runtime_info; \n\tretval binary_integer; \n"
                                 "BEGIN \n\tretval := dbms_debug.synchronize(runinfo, 0); \nEND;";
const char *const kDebugOff = "BEGIN DBMS_DEBUG.DEBUG_OFF; END;";
const char *const kFinalRelease =
    "DECLARE \n\truninfo DBMS_DEBUG.RUNTIME_INFO; \n\tstatus binary_integer; \nBEGIN \n"
    "\tstatus := DBMS_DEBUG.SYNCHRONIZE(runinfo, DBMS_DEBUG.info_getstackdepth+DBMS_DEBUG.info_getlineinfo); \n"
    "\tstatus := DBMS_DEBUG.CONTINUE(runinfo, 0, 0); \n\tDBMS_DEBUG.DETACH_SESSION; \nEND;";
const char *const kBacktrace =
    "DECLARE \n\tbacktrace_table dbms_debug.BACKTRACE_TABLE; \n\ti NUMBER; \n\tstring_buffer VARCHAR2(32767); \n"
    "BEGIN \n\tdbms_debug.PRINT_BACKTRACE(backtrace_table); \n\ti := backtrace_table.FIRST; \n"
    "\ti := backtrace_table.NEXT(i); \n\tWHILE i IS NOT NULL LOOP \n"
    "\t\tstring_buffer := string_buffer || '\"' || backtrace_table(i).Owner || '\" \"' || "
    "backtrace_table(i).Name || '\" \"' || backtrace_table(i).DBLink || '\" ' || backtrace_table(i).Namespace "
    "|| ' ' || backtrace_table(i).Line# || ' '; \n"
    "\t\ti := backtrace_table.NEXT(i); \n\tEND LOOP; \n\t:stack := string_buffer; \nEND;";

QString BreakFlags(int command)
{
    static const char *const flags[] = {"0",
                                        "DBMS_DEBUG.break_next_line",
                                        "DBMS_DEBUG.break_any_call",
                                        "DBMS_DEBUG.break_any_return",
                                        "DBMS_DEBUG.break_return",
                                        "DBMS_DEBUG.abort_execution"};
    return command >= 0 && command <= kTerminate ? QString::fromLatin1(flags[command]) : QString();
}

QString AttachStatement(const QString &sessionId, const FormatContext *context)
{
    // The id is the server's, but it goes into the block as a literal all the same.
    return QStringLiteral("BEGIN DBMS_DEBUG.ATTACH_SESSION(%1); END;").arg(FormatValue(sessionId, context));
}

QString ContinueStatement(int command, bool waitOnly)
{
    const QString call = waitOnly ? QStringLiteral("DBMS_DEBUG.SYNCHRONIZE(runinfo, ")
                                  : QStringLiteral("DBMS_DEBUG.CONTINUE(runinfo, ") + BreakFlags(command) +
                                        QStringLiteral(", ");
    return QStringLiteral("DECLARE \n\tstatus binary_integer; \n\truninfo DBMS_DEBUG.RUNTIME_INFO; \nBEGIN \n"
                          "\tstatus := ") +
           call +
           QStringLiteral(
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
               "\t\t\tstatus := DBMS_DEBUG.CONTINUE(runinfo, 0, 0); \n") +
           (command == kTerminate ? QString() : QStringLiteral("\t\t\tDBMS_DEBUG.DETACH_SESSION; \n")) +
           QStringLiteral("\t\tEND IF; \n"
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
                          "END;");
}

QList<int> ContinueBindLengths()
{
    const int n = kNumberBindLength;
    return {n, 200, n, n, n, 120, 120, n};
}

QString SetBreakPointStatement(const QString &owner, const QString &name, bool packageBody, int64_t line,
                               const FormatContext *context)
{
    const QString l = QString::number(line);
    return QStringLiteral("DECLARE \n\tinfo dbms_debug.program_info; \n\tbreakpointID binary_integer; \n"
                          "\treturn_int binary_integer; \nBEGIN \n\tinfo.namespace := dbms_debug.") +
           (packageBody ? QStringLiteral("namespace_pkg_body")
                        : QStringLiteral("namespace_pkgspec_or_toplevel")) +
           QStringLiteral("; \n\tinfo.name := ") + FormatValue(name, context) +
           QStringLiteral("; \n\tinfo.owner := ") + FormatValue(owner, context) +
           QStringLiteral("; \n\tinfo.dblink := null; \n\tinfo.line# := ") + l +
           QStringLiteral("; \n\tinfo.LibunitType := DBMS_DEBUG.LibunitType_cursor; \n"
                          "\treturn_int:= DBMS_DEBUG.set_breakpoint(info, ") +
           l +
           QStringLiteral(", breakpointID); \n\tIF return_int = DBMS_DEBUG.success THEN \n"
                          "\t\t:1 := NVL(DBMS_DEBUG.Enable_BreakPoint(breakpointID), '0'); \n\tEND IF; \n"
                          "\t:2 := NVL(breakpointID, '0'); \nEND;");
}

QString BreakPointStatement(const QString &function, int64_t number)
{
    return QStringLiteral("DECLARE \n\tRet BINARY_INTEGER; \nBEGIN \n\tRet := DBMS_DEBUG.") + function +
           QStringLiteral("(") + QString::number(number) +
           QStringLiteral("); \n\t:1 := NVL(Ret, '0'); \nEND;");
}

QString GetValueStatement(const QString &name, const FormatContext *context)
{
    return QStringLiteral(
               "DECLARE \n\tstatus BINARY_INTEGER; \n\tresult VARCHAR2(2000); \n\tframe integer; \n"
               "BEGIN \n\tframe := 0; \n\tstatus := DBMS_DEBUG.GET_VALUE(") +
           FormatValue(name, context) +
           QStringLiteral(
               ", frame, result, NULL); \n\t:stat := NVL(status, '0'); \n\t:res := NVL(result, '0'); \n"
               "END;");
}

QString SetValueStatement(const QString &name, const QString &value, const FormatContext *context)
{
    return QStringLiteral(
               "DECLARE \n\tstatus BINARY_INTEGER; \nBEGIN \n\tstatus := DBMS_DEBUG.SET_VALUE(0, ") +
           FormatValue(QStringLiteral("%1 := %2;").arg(name, value), context) +
           QStringLiteral("); \n\t:stat := NVL(status,'0'); \nEND;");
}

Stop ReadStop(const QStringList &binds)
{
    const auto text = [&](int i) { return i < binds.size() ? binds[i] : QString(); };
    // The block sends a single blank for a unit without a name.
    const auto name = [&](int i) { return text(i) == QLatin1String(" ") ? QString() : text(i); };
    Stop stop;
    stop.status = text(0).toInt();
    stop.statusText = text(1);
    const int64_t line = text(2).toLongLong();
    stop.position.lineNumber = line > 0 ? line : -1;
    stop.terminated = text(3).toInt() == 1;
    stop.stackDepth = text(4).toLongLong();
    stop.position.objectName = name(5);
    stop.position.schemaName = name(6);
    stop.position.objectType = text(7).toLongLong();
    return stop;
}

QList<OracleExecutionLineInfo> ReadBacktrace(const QString &text)
{
    // Five tokens per frame: "owner" "name" "link" namespace line, each followed by a blank.
    QStringList tokens;
    for (int i = 0; i < text.size();) {
        if (text[i] == QLatin1Char(' ')) {
            ++i;
        } else if (text[i] == QLatin1Char('"')) {
            const int end = text.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                break;
            tokens << text.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            int end = text.indexOf(QLatin1Char(' '), i);
            if (end < 0)
                end = int(text.size());
            tokens << text.mid(i, end - i);
            i = end;
        }
    }
    QList<OracleExecutionLineInfo> frames;
    for (qsizetype i = 0; i + 5 <= tokens.size(); i += 5) {
        OracleExecutionLineInfo frame;
        frame.schemaName = tokens[i];
        frame.objectName = tokens[i + 1];
        frame.dbLinkName = tokens[i + 2];
        frame.objectType = tokens[i + 3].toLongLong();
        frame.lineNumber = tokens[i + 4].toLongLong();
        frames << frame;
    }
    return frames;
}

QString UnitTitle(const QString &schema, const QString &object, const FormatContext *context)
{
    return FormatIdent(schema, context) + QLatin1Char('.') + FormatIdent(object, context);
}

} // namespace OracleDebugStatements
