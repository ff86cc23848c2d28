#pragma once

// Starts the main program for a job with posix_spawn, never through a shell: argv[0] the program, then
// the job's arguments as UTF-8 bytes. The program gets the scheduler's own environment with the Oracle
// client variables of the schedule's "oci" laid over it (ORACLE_HOME, LD_LIBRARY_PATH, TNS_ADMIN, and
// DYLD_LIBRARY_PATH taken as LD_LIBRARY_PATH when that is absent); an empty value removes the
// variable, and any other key is ignored with one log line, so a schedule file cannot set LD_PRELOAD
// or take away HOME, PATH or the display.

#include "scheduler/SchedulePass.h"

#include <string>
#include <vector>

namespace scheduler {

// "NAME=value" entries of the environment that a job's program gets.
std::vector<std::string> OverlaidEnvironment(const char *const *environment,
                                             const QMap<QString, QString> &oci, const LogLine &log);

class PosixLauncher : public ProgramLauncher
{
public:
    explicit PosixLauncher(LogLine log) : m_log(std::move(log)) {}

    bool launch(const QString &program, const QStringList &arguments, const QMap<QString, QString> &oci,
                QString *error) override;
    void reap() override;

private:
    LogLine m_log;
};

} // namespace scheduler
