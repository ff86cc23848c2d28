// End to end as a new user meets it: the build installed into a scratch prefix, the user unit checked
// offline, and the installed scheduler started as the unit starts it, with a schedule holding a job for
// every minute: first with a recording program in place of the installed KorvaneDesk, then with the real
// one asked for its usage; and the running scheduler starting the program when a job's later minute comes.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "tests/scheduler/ScheduleTestSupport.h"
#include "tests/support/RunEventsUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

QString run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
            int *exitCode)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(180000)) << program.toStdString();
    *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAll());
}

// Children of pid that have ended and not been collected.
int zombieChildren(qint64 pid)
{
    int zombies = 0;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toLongLong() == pid)
            ++zombies;
    }
    return zombies;
}

// The build is installed once for the suite (the install copies every library of the build); each
// test puts the program it starts in the place of the installed KorvaneDesk.
struct Installed : testing::Test
{
    static inline std::unique_ptr<QTemporaryDir> installed;
    static inline QString installLog;
    static inline bool installedWell = false;
    QTemporaryDir dir;
    QString prefix = installed->filePath("prefix");
    QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    QString schedule = dataHome + "/Loftwick Marrowind/Korvane for Oracle/schedule.plist";
    QString mainProgram = prefix + "/KorvaneDesk.app/Contents/MacOS/KorvaneDesk";
    // The installed KorvaneDesk as the install left it.
    QString realProgram = installed->filePath("KorvaneDesk.real");
    QString scheduler = prefix +
                        "/KorvaneDesk.app/Contents/Library/LoginItems/KorvaneScheduler.app/Contents/MacOS/"
                        "KorvaneScheduler";
    QProcessEnvironment env = environment();

    static QProcessEnvironment environment()
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("TZ", "UTC");
        return e;
    }

    static void SetUpTestSuite()
    {
        installed = std::make_unique<QTemporaryDir>();
        const QString prefix = installed->filePath("prefix");
        int code = -1;
        installLog =
            run("cmake", {"--install", qEnvironmentVariable("KORVANE_BINARY_DIR"), "--prefix", prefix},
                environment(), &code);
        installedWell = code == 0 && QFile::copy(prefix + "/KorvaneDesk.app/Contents/MacOS/KorvaneDesk",
                                                 installed->filePath("KorvaneDesk.real"));
    }
    static void TearDownTestSuite() { installed.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(installedWell) << installLog.toStdString();
        QDir().mkpath(QFileInfo(schedule).path());
    }

    // Puts program in the place of the installed KorvaneDesk.
    bool place(const QString &program) const
    {
        return (!QFile::exists(mainProgram) || QFile::remove(mainProgram)) &&
               QFile::copy(program, mainProgram);
    }

    // The ExecStart line of the installed unit.
    QString execStart() const
    {
        QFile unit(prefix + "/lib/systemd/user/korvane-scheduler.service");
        EXPECT_TRUE(unit.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch m =
            QRegularExpression("^ExecStart=(.*)$", QRegularExpression::MultilineOption).match(unit.readAll());
        return m.captured(1);
    }
};

// Whether the scheduler's log holds lines, and only the lines of the job of that name started.
bool OnlyStartedLines(const QString &log, const QString &job)
{
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        if (!line.endsWith(QStringLiteral("job %1 started").arg(job)))
            return false;
    return !lines.isEmpty();
}

// The started program may be done before the scheduler logs that it started it: the log is read until
// that line comes (bounded), so that stopping the scheduler cannot cut it.
QString LogUntilStarted(QProcess &scheduler, const QString &job)
{
    QString log;
    RunEventsUntil(
        [&] {
            log += QString::fromLocal8Bit(scheduler.readAllStandardError());
            return log.contains(QStringLiteral("job %1 started").arg(job));
        },
        20000);
    return log;
}

TEST_F(Installed, TheUnitVerifiesAndTheSchedulerStartsTheProgramForADueJob)
{
    QProcessEnvironment verifyEnv = env;
    QDir().mkpath(dir.filePath("runtime"));
    verifyEnv.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    int code = -1;
    const QString verified =
        run("systemd-analyze", {"--user", "verify", prefix + "/lib/systemd/user/korvane-scheduler.service"},
            verifyEnv, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(verified, "");
    ASSERT_EQ(execStart(), scheduler);

    // A recording program in the place of the installed KorvaneDesk.
    ASSERT_TRUE(place(QStringLiteral(KORVANE_RECORDING_PROGRAM)));
    const QStringList arguments = {
        "; rm -rf x", "$(touch pwned)", "`touch pwned`", "'q'", "\"d\"", "a\nb", "*", "-x"};
    scheduletest::writeXml(
        schedule, QVariantMap{{"Jobs", QVariantMap{{"rec", scheduletest::job("* * * * *", arguments)}}},
                              {"oci", QVariantMap{{"ORACLE_HOME", "/opt/oh"}, {"LD_PRELOAD", "/x.so"}}}});
    const QString record = dir.filePath("record");
    QProcessEnvironment schedulerEnv = env;
    schedulerEnv.insert("RECORD_TO", record);
    schedulerEnv.insert("DISPLAY", ":9");
    QProcess first;
    first.setProcessEnvironment(schedulerEnv);
    first.setWorkingDirectory(dir.path());
    first.start(execStart(), {});
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(record) && clock.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(record));
    QThread::msleep(200);
    EXPECT_EQ(zombieChildren(first.processId()), 0);
    ::kill(pid_t(first.processId()), SIGTERM);
    first.waitForFinished();
    EXPECT_TRUE(
        QString::fromLocal8Bit(first.readAllStandardError()).contains("oci keys ignored: LD_PRELOAD"));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> parts = f.readAll().split('\0');
    for (qsizetype i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(parts.value(i + 1), arguments[i].toUtf8());
    EXPECT_TRUE(parts.contains("ORACLE_HOME=/opt/oh"));
    EXPECT_TRUE(parts.contains("DISPLAY=:9"));
    EXPECT_TRUE(parts.contains("HOME=" + qgetenv("HOME")));
    EXPECT_FALSE(parts.contains("LD_PRELOAD=/x.so"));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));

    // The real program, asked for its usage: the line reaches the scheduler's standard output.
    ASSERT_TRUE(place(realProgram));
    scheduletest::writeXml(
        schedule, QVariantMap{{"Jobs", QVariantMap{{"help", scheduletest::job("* * * * *", {"--help"})}}}});
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(execStart(), {});
    ASSERT_TRUE(second.waitForStarted());
    QString out;
    clock.restart();
    while (!out.contains("Usage:") && clock.elapsed() < 20000) {
        second.waitForReadyRead(200);
        out += QString::fromLocal8Bit(second.readAllStandardOutput());
    }
    EXPECT_TRUE(out.contains("Usage:")) << out.toStdString();
    QThread::msleep(300);
    EXPECT_EQ(zombieChildren(second.processId()), 0);
    QString log = LogUntilStarted(second, "help");
    ::kill(pid_t(second.processId()), SIGTERM);
    EXPECT_TRUE(second.waitForFinished());
    log += QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(OnlyStartedLines(log, "help"))
        << "nothing but the started job's lines: " << log.toStdString();
}

// The timer of the running scheduler: a job for the next minute starts nothing at start and starts the
// program when that minute comes (TZ is UTC for the scheduler, so the pattern names a UTC minute).
TEST_F(Installed, TheRunningSchedulerStartsTheProgramWhenItsMinuteComes)
{
    ASSERT_TRUE(place(QStringLiteral(KORVANE_RECORDING_PROGRAM)));
    // Not in the last seconds of a minute, so that the first pass surely runs before the job's minute.
    while (QDateTime::currentDateTimeUtc().time().second() >= 55)
        QThread::msleep(200);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime due = now.addSecs(60 - now.time().second()).addMSecs(-now.time().msec());
    scheduletest::writeXml(
        schedule,
        QVariantMap{
            {"Jobs",
             QVariantMap{{"next", scheduletest::job(
                                      QString("%1 %2 * * *").arg(due.time().minute()).arg(due.time().hour()),
                                      {"--next"})}}}});
    const QString record = dir.filePath("record");
    QProcessEnvironment schedulerEnv = env;
    schedulerEnv.insert("RECORD_TO", record);
    QProcess running;
    running.setProcessEnvironment(schedulerEnv);
    running.start(execStart(), {});
    ASSERT_TRUE(running.waitForStarted());
    QThread::msleep(1500);
    EXPECT_FALSE(QFile::exists(record)) << "the first pass started a job of a later minute";
    while (!QFile::exists(record) && QDateTime::currentDateTimeUtc() < due.addSecs(20))
        QThread::msleep(100);
    const QDateTime seen = QDateTime::currentDateTimeUtc();
    QString log = LogUntilStarted(running, "next");
    ::kill(pid_t(running.processId()), SIGTERM);
    EXPECT_TRUE(running.waitForFinished());
    log += QString::fromLocal8Bit(running.readAllStandardError());
    ASSERT_TRUE(QFile::exists(record)) << "nothing started by " << seen.toString(Qt::ISODate).toStdString();
    EXPECT_GE(seen, due);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().split('\0').value(1), "--next");
    EXPECT_TRUE(OnlyStartedLines(log, "next")) << log.toStdString();
}

} // namespace
