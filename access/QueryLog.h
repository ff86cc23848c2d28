#pragma once

#include "app/QueryLogFile.h"

#include <QString>
#include <cstdio>

class SQLConnectionBase;

// The query log: start-up opens it into g_hQueryLogFile; g_logQuery is the preference "LogQueries".

// Appends "[time] [session] [name] [KIND]\nstatement\n\n" in one write. Nothing while g_logQuery is
// off or no file is open. Secrets after IDENTIFIED BY are masked in the entry only.
void MyLogQuery(SQLConnectionBase *connection, const QString &statement);
// The entry MyLogQuery writes (for a given local time text).
QString QueryLogEntry(const QString &timeText, unsigned sessionId, const QString &connectionName,
                      int serverType, const QString &statement);
// The statement with its secrets replaced by asterisks: the values of IDENTIFIED BY and REPLACE, the
// password arguments of the credential procedures (DBMS_CREDENTIAL, DBMS_SCHEDULER) and the password
// of CONNECT user/password, wherever comments or missing blanks put them, also inside string literals.
QString MaskSecretsInStatement(const QString &statement);

// Printf-style to standard error / standard output; the debug and verbose loggers print nothing.
void C_LogError(const char *format, ...) __attribute__((format(printf, 1, 2)));
void C_Print(const char *format, ...) __attribute__((format(printf, 1, 2)));
inline void C_Debug(const char *, ...) {}
inline void C_DebugPrint(const char *, ...) {}
inline void C_VerbosePrint(const char *, ...) {}
inline void C_VerboseError(const char *, ...) {}
inline void C_VerboseMessage(const char *, ...) {}
