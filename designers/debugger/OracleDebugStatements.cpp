#include "designers/debugger/OracleDebugStatements.h"

#include "designers/debugger/OracleDebugTexts.h"
#include "model/format/FormatIdent.h"

namespace OracleDebugStatements {

const char *const kInitialize = OracleDebugTexts::kInitialize;
const char *const kDebugOn = OracleDebugTexts::kDebugOn;
const char *const kPlsqlDebug = OracleDebugTexts::kPlsqlDebug;
const char *const kSetTimeout = OracleDebugTexts::kSetTimeout;
const char *const kSynchronize = OracleDebugTexts::kSynchronize;
const char *const kDebugOff = OracleDebugTexts::kDebugOff;
const char *const kFinalRelease = OracleDebugTexts::kFinalRelease;
const char *const kBacktrace = OracleDebugTexts::kBacktrace;

static_assert(kTerminate == OracleDebugTexts::kTerminateCommand);

QString BreakFlags(int command)
{
    const char *flags = OracleDebugTexts::BreakFlags(command);
    return flags ? QString::fromLatin1(flags) : QString();
}

QString AttachStatement(const QString &sessionId, const FormatContext *context)
{
    // The id is the server's, but it goes into the block as a literal all the same.
    return QStringLiteral("BEGIN DBMS_DEBUG.ATTACH_SESSION(%1); END;").arg(FormatValue(sessionId, context));
}

QString ContinueStatement(int command, bool waitOnly)
{
    return QString::fromStdString(OracleDebugTexts::ContinueBlock(command, waitOnly));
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
