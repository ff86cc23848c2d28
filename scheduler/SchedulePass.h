#pragma once

// One pass of the scheduler: reads the schedule file, starts the program for every job due in the
// current minute, and answers when the next pass is to run. Clock and launcher are given, so that
// any number of passes can run at any time without waiting.

#include "scheduler/ScheduleFile.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <limits>

namespace scheduler {

// Local time as a pass reads it; dayOfWeek 1 (Monday) to 7 (Sunday).
struct LocalTime
{
    int minute = 0;
    int hour = 0;
    int day = 1;
    int month = 1;
    int dayOfWeek = 1;
    int second = 0;
    qint64 epochMinutes = 0; // minutes since the epoch, to tell a clock set back
};

class ScheduleClock
{
public:
    virtual ~ScheduleClock() = default;
    virtual LocalTime now() const = 0;
};

class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    // Starts program with the arguments (argv[0] is the program) in the environment overlaid with
    // oci; false with a reason when it cannot start.
    virtual bool launch(const QString &program, const QStringList &arguments,
                        const QMap<QString, QString> &oci, QString *error) = 0;
    // Collects the programs that have ended.
    virtual void reap() {}
};

inline constexpr int kMaxLaunchesPerPass = 32;

// Why a job's command is not started (empty: it is): a SQL file handed to the program to open, or a
// script job ("--run-script FILE") that names no connection.
QString ScriptJobRefusal(const QStringList &command);

class SchedulePass
{
public:
    // firstDayOfWeek: the locale's, 1 (Monday) to 7 (Sunday).
    SchedulePass(const ScheduleClock &clock, ProgramLauncher &launcher, int firstDayOfWeek, uid_t user,
                 LogLine log);

    // One pass over the schedule file of the application folder (empty: none could be found), starting
    // program; answers the seconds until the next pass.
    int run(const QString &applicationFolder, const QString &program);

private:
    void startDueJobs(const Schedule &schedule, const LocalTime &at, const QString &program);

    const ScheduleClock &m_clock;
    ProgramLauncher &m_launcher;
    int m_firstDayOfWeek;
    uid_t m_user;
    LogLine m_log;
    qint64 m_lastMinute = std::numeric_limits<qint64>::min(); // the last minute a pass ran for
};

} // namespace scheduler
