/*
 * Runs the jobs due in the current minute and works out how long to sleep. A caller repeats run,
 * waiting the seconds it answers; m_lastMinute, kept between calls, stops a minute from being
 * handled twice. Each pass reads the schedule file anew, so edits count from the next minute
 * handled. startDueJobs then matches, refuses or launches each job.
 */
#include "scheduler/SchedulePass.h"

#include "scheduler/LogValue.h"
#include "scheduler/TimePattern.h"

namespace scheduler {

SchedulePass::SchedulePass(const ScheduleClock &clock, ProgramLauncher &launcher, int firstDayOfWeek,
                           uid_t user, LogLine log)
    : m_clock(clock), m_launcher(launcher), m_firstDayOfWeek(firstDayOfWeek), m_user(user),
      m_log(std::move(log))
{
}

int SchedulePass::run(const QString &applicationFolder, const QString &program)
{
    m_launcher.reap();
    const LocalTime at = m_clock.now();
    // A clock set back would run a minute twice: a minute is passed over once.
    if (at.epochMinutes > m_lastMinute) {
        // Noted before the file is read, so a minute whose schedule is refused is not tried again.
        // After the clock goes back, passes start nothing until it is beyond this minute.
        m_lastMinute = at.epochMinutes;
        if (applicationFolder.isEmpty()) {
            m_log(QStringLiteral("no application folder: the schedule is not read"));
        } else if (const std::optional<Schedule> schedule = ReadScheduleFile(
                       applicationFolder + QStringLiteral("/schedule.plist"), m_user, m_log)) {
            startDueJobs(*schedule, at, program);
        }
    }
    const LocalTime after = m_clock.now();
    // Aims at second 1 of the next minute: at second 20 the wait is 41 seconds. If the minute
    // changed during the pass, the next one follows after a second so that the new minute is not
    // missed.
    return after.epochMinutes == at.epochMinutes ? 61 - after.second : 1;
}

// Only a first argument of --run-script makes a script job. Otherwise an argument such as
// "report.SQL" is refused, while those that begin with '-' are passed over as options.
QString ScriptJobRefusal(const QStringList &command)
{
    // A script handed as a file would open the program's question of connection, schema and encoding
    // every minute, with nobody there to answer it.
    const bool runsScript = command.value(0) == QLatin1String("--run-script");
    for (const QString &argument : command)
        if (!runsScript && !argument.startsWith(QLatin1Char('-')) &&
            argument.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive))
            return QStringLiteral(
                "a script runs as --run-script FILE --connection NAME, not as a file to open");
    if (runsScript && !command.contains(QLatin1String("--connection")))
        return QStringLiteral("the script job names no connection (--connection NAME)");
    return QString();
}

void SchedulePass::startDueJobs(const Schedule &schedule, const LocalTime &at, const QString &program)
{
    // The weekday is converted to its position in a week that begins on m_firstDayOfWeek, so a
    // pattern's weekday field depends on that setting.
    const ScheduleTime minute{at.minute, at.hour, at.day, at.month,
                              WeekdayPosition(at.dayOfWeek, m_firstDayOfWeek)};
    int started = 0;
    for (const ScheduledJob &job : schedule.jobs) {
        if (!TimePatternMatches(job.time.toStdString(), minute))
            continue;
        // Only successful launches count towards the limit; refused and failed ones do not. The
        // loop goes on after it, so every further due job gets its own log line.
        if (started == kMaxLaunchesPerPass) {
            m_log(QStringLiteral("job %1 skipped: more than %2 programs in one minute")
                      .arg(LogValue(job.identifier), QString::number(kMaxLaunchesPerPass)));
            continue;
        }
        QString error;
        // The refusal goes into the log as it is, being one of ScriptJobRefusal's fixed texts; the
        // identifier and the launcher's error are escaped.
        if (const QString refusal = ScriptJobRefusal(job.command); !refusal.isEmpty())
            m_log(QStringLiteral("job %1 not started: %2").arg(LogValue(job.identifier), refusal));
        else if (m_launcher.launch(program, job.command, schedule.environment, &error)) {
            ++started;
            // Its arguments may hold what the log must not (a password): the name of the job alone.
            m_log(QStringLiteral("job %1 started").arg(LogValue(job.identifier)));
        } else
            m_log(QStringLiteral("job %1 not started: %2").arg(LogValue(job.identifier), LogValue(error)));
    }
}

} // namespace scheduler
