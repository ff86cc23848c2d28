// KorvaneScheduler: once a minute, starts the main program for every job of the schedule that is due.
// It opens no window and needs no display.
#include "scheduler/PosixLauncher.h"
#include "scheduler/SchedulePass.h"
#include "scheduler/SchedulerFolders.h"

#include "platform/MainBundle.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

class SystemClock : public scheduler::ScheduleClock
{
public:
    scheduler::LocalTime now() const override
    {
        const QDateTime t = QDateTime::currentDateTime();
        const QDate d = t.date();
        const QTime time = t.time();
        return {time.minute(),
                time.hour(),
                d.day(),
                d.month(),
                d.dayOfWeek(),
                time.second(),
                t.toSecsSinceEpoch() / 60};
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Started programs live on by themselves: ignoring SIGCHLD lets the system collect them at once.
    std::signal(SIGCHLD, SIG_IGN);
    const scheduler::LogLine log = [](const QString &line) { SystemLog(line); };
    SystemClock clock;
    scheduler::PosixLauncher launcher(log);
    scheduler::SchedulePass pass(clock, launcher, int(QLocale::system().firstDayOfWeek()), ::getuid(), log);
    const QString program =
        scheduler::LaunchPath(MainBundle::bundlePath(), QStringLiteral(KORVANE_MAIN_EXECUTABLE));
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.start(1000 * pass.run(scheduler::KorvaneApplicationSupportFolder(log), program));
    });
    timer.start(0); // the first pass at once
    return app.exec();
}
