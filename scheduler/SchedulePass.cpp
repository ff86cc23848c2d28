#include "scheduler/SchedulePass.h"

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
        m_lastMinute = at.epochMinutes;
        if (applicationFolder.isEmpty()) {
            m_log(QStringLiteral("no application folder: the schedule is not read"));
        } else if (const std::optional<Schedule> schedule = ReadScheduleFile(
                       applicationFolder + QStringLiteral("/schedule.plist"), m_user, m_log)) {
            startDueJobs(*schedule, at, program);
        }
    }
    const LocalTime after = m_clock.now();
    return after.epochMinutes == at.epochMinutes ? 61 - after.second : 1;
}

void SchedulePass::startDueJobs(const Schedule &schedule, const LocalTime &at, const QString &program)
{
    const ScheduleTime minute{at.minute, at.hour, at.day, at.month,
                              WeekdayPosition(at.dayOfWeek, m_firstDayOfWeek)};
    int started = 0;
    for (const ScheduledJob &job : schedule.jobs) {
        if (!TimePatternMatches(job.time.toStdString(), minute))
            continue;
        if (started == kMaxLaunchesPerPass) {
            m_log(QStringLiteral("job %1 skipped: more than %2 programs in one minute")
                      .arg(job.identifier)
                      .arg(kMaxLaunchesPerPass));
            continue;
        }
        QString error;
        if (m_launcher.launch(program, job.command, schedule.environment, &error))
            ++started;
        else
            m_log(QStringLiteral("job %1 not started: %2").arg(job.identifier, error));
    }
}

} // namespace scheduler
