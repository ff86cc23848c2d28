#pragma once

#include <QString>
#include <cstdio>

// The query log, owned by start-up: never null while the application runs (the null device when
// the log file cannot be opened). g_logQuery is the preference "LogQueries", set once at start.
extern FILE *g_hQueryLogFile;
extern bool g_logQuery;

QString DefaultQueryLogPath();       // "QueryExec.log" in the application folder
QString DefaultCommandLineLogPath(); // "CmdLineJob.log" in the application folder

// Reads the log preferences, stores the defaults of missing ones, creates and opens the log for
// appending. It empties nothing: other starts (the command line, the SSH password prompt, a second
// program) share the file with a running program.
void OpenQueryLog();
// Empties the log when "QueryLogClearsOnLaunch" asked for it: called once, by the first program of the
// user that opens a window, before it runs anything.
void ClearQueryLogOnLaunch();
// Writes the final line end, closes the log and clears the handle (nothing when it is closed).
void CloseQueryLog();
