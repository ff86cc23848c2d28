#pragma once

// A scheduled script: the program started as "KorvaneDesk --run-script FILE --connection NAME
// [--schema NAME]" runs the file's statements on a saved connection without a window and appends the
// outcome to the job log. The connection must keep its password: a job has nobody to ask.

#include <QString>
#include <QStringList>
#include <optional>

inline constexpr char kRunScriptOption[] = "--run-script";

struct ScriptJobRequest
{
    QString file;
    QString connection;
    QString schema; // empty: the login's own
};

// The request of the arguments after the program's name (the option first), or nothing with the
// reason: a missing file or connection, an option this does not know, a value missing.
std::optional<ScriptJobRequest> ScriptJobRequestOf(const QStringList &arguments, QString *error);

// Runs the script and appends what happened to the log at logPath (every line stamped): the run's
// message log, or why nothing ran. 0 when every statement ran, 1 otherwise.
int RunScriptJob(const ScriptJobRequest &request, const QString &logPath);
