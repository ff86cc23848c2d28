// Passes of the scheduler at chosen times: which jobs start, and when the next pass runs.
#include "scheduler/SchedulePass.h"
#include "scheduler/SchedulerFolders.h"
#include "tests/scheduler/ScheduleTestSupport.h"

#include <QRegularExpression>

#include <unistd.h>

#include <vector>

namespace {

using scheduler::LocalTime;
using scheduletest::job;

// Answers the times given, one per call; the last one stays.
class StepClock : public scheduler::ScheduleClock
{
public:
    // With the times 10:00:59 and 10:01:00 the first call gets the former and each later call the
    // latter. The method is const in the interface, which is why the counter it advances is
    // mutable.
    LocalTime now() const override
    {
        const LocalTime t = times.at(next < times.size() ? next : times.size() - 1);
        ++next;
        return t;
    }
    void set(std::vector<LocalTime> t)
    {
        times = std::move(t);
        // Without this a new list would be entered at the place the old one had reached.
        next = 0;
    }

private:
    // Holds one time from the start, because now() falls back on the last element: with an empty
    // list size() - 1 would wrap round and at() would throw. A list given to set needs at least
    // one time for the same reason.
    std::vector<LocalTime> times{LocalTime{}};
    mutable size_t next = 0;
};

class RecordingLauncher : public scheduler::ProgramLauncher
{
public:
    bool launch(const QString &program, const QStringList &arguments, const QMap<QString, QString> &oci,
                QString *error) override
    {
        // Noted before the outcome is decided, so started counts the failed tries too. The
        // arguments are joined by spaces: {"fail", "secret"} is kept as "fail secret".
        started << arguments.join(' ');
        lastProgram = program;
        lastOci = oci;
        // A job chooses its own failure through its first argument; value(0) gives an empty text
        // for an empty list, where an index would be out of range.
        if (arguments.value(0) == "fail") {
            *error = "no such program";
            return false;
        }
        return true;
    }
    QStringList started;
    QString lastProgram;
    QMap<QString, QString> lastOci;
};

// 14 December 2026 (a Monday) at 10:mm:ss.
LocalTime at(int minute, int second, int hour = 10)
{
    const qint64 base = 29425000; // any fixed number of minutes
    // The last field grows with the hour and minute, so it agrees with them: 10:00 gives 29425600
    // and 10:01 gives 29425601.
    return LocalTime{minute, hour, 14, 12, 1, second, base + hour * 60 + minute};
}

// One pass object serves all runs of a test, so what it remembers of earlier minutes carries over
// from one runAt to the next; each test gets a fresh fixture.
struct PassFixture : testing::Test
{
    QTemporaryDir dir;
    StepClock clock;
    RecordingLauncher launcher;
    QStringList log;
    // Declared last because it is built from clock and launcher and its lambda appends to log:
    // members are made in this order and destroyed in reverse, so those outlive the pass. The 1
    // makes Monday the first day of the week.
    scheduler::SchedulePass pass{clock, launcher, 1, ::getuid(), [this](const QString &l) { log << l; }};

    // Replaces the whole file, so jobs of an earlier call are gone. The "oci" key is left out when
    // there is nothing to put in it.
    void schedule(const QVariantMap &jobs, const QVariantMap &oci = {})
    {
        QVariantMap root{{"Jobs", jobs}};
        if (!oci.isEmpty())
            root.insert("oci", oci);
        scheduletest::writeXml(dir.filePath("schedule.plist"), root);
    }
    // Returns the seconds until the next pass, as run reports them.
    int runAt(std::vector<LocalTime> times)
    {
        clock.set(std::move(times));
        return pass.run(dir.path(), "/opt/KorvaneDesk.app/Contents/MacOS/KorvaneDesk");
    }
};

TEST_F(PassFixture, FirstPassRunsAtOnceAndTheNextAtTheFirstSecondOfTheNextMinute)
{
    schedule({{"ten", job("0 10 * * *", {"--ten"})},
              {"five", job("*/5 * * * *", {"--five"})},
              {"eleven", job("0 11 * * *", {"--eleven"})}});
    EXPECT_EQ(runAt({at(0, 40)}),
              21); // started at 10:00:40: the 10:00 jobs run now, the next pass at 10:01:01
    // The jobs come in the order of their names, not in the order written above, so five precedes
    // ten here and in the log.
    EXPECT_EQ(launcher.started, (QStringList{"--five", "--ten"}));
    EXPECT_EQ(launcher.lastProgram, "/opt/KorvaneDesk.app/Contents/MacOS/KorvaneDesk");
    // The next pass is due at second 1 of the next minute: 61 - 1 = 60 seconds away, as 61 - 40 =
    // 21 above.
    EXPECT_EQ(runAt({at(1, 1)}), 60);
    EXPECT_EQ(launcher.started.size(), 2) << "nothing is due at 10:01";
    EXPECT_EQ(log, (QStringList{"job five started", "job ten started"}));
}

TEST_F(PassFixture, APassCrossingTheMinuteAnswersOneSecond)
{
    schedule({{"every", job("* * * * *", {"--every"})}});
    // The pass begins at 10:00:59 and finds 10:01:00 on its later look at the clock. A wait of 61
    // - 0 = 61 seconds would lead to 10:02:01 and lose the jobs of 10:01, so the answer is the one
    // second to 10:01:01.
    EXPECT_EQ(runAt({at(0, 59), at(1, 0)}), 1);
    EXPECT_EQ(runAt({at(1, 1)}), 60);
    EXPECT_EQ(launcher.started, (QStringList{"--every", "--every"}));
}

TEST_F(PassFixture, AClockSetBackStartsNothingForAMinuteAlreadyRun)
{
    schedule({{"every", job("* * * * *", {"--every"})}});
    runAt({at(0, 5)});
    runAt({at(1, 1)});
    // Both cases of a minute already passed are tried: 10:00 lies before the last minute run, and
    // 10:01 in the next line equals it. Only 10:02 is new and starts the job again.
    runAt({at(0, 30)}); // set back to 10:00
    runAt({at(1, 40)}); // 10:01 again
    EXPECT_EQ(launcher.started.size(), 2);
    runAt({at(2, 1)});
    EXPECT_EQ(launcher.started.size(), 3);
}

TEST_F(PassFixture, TheFileEditedBetweenPassesCountsAtTheNext)
{
    schedule({{"a", job("* * * * *", {"--a"})}});
    runAt({at(0, 1)});
    // The same pass object goes on, so this shows that it keeps neither the jobs nor the "oci"
    // entries of its earlier reading.
    schedule({{"b", job("* * * * *", {"--b"})}}, {{"ORACLE_HOME", "/opt/o"}});
    runAt({at(1, 1)});
    EXPECT_EQ(launcher.started, (QStringList{"--a", "--b"}));
    EXPECT_EQ(launcher.lastOci, (QMap<QString, QString>{{"ORACLE_HOME", "/opt/o"}}));
}

TEST_F(PassFixture, AFailedStartIsLoggedAndTheOtherJobsRun)
{
    // The names put the failing job first, so the start of b-good proves that the pass goes on
    // after a failure.
    schedule({{"a-bad", job("* * * * *", {"fail", "secret"})}, {"b-good", job("* * * * *", {"--b"})}});
    runAt({at(0, 1)});
    EXPECT_EQ(launcher.started, (QStringList{"fail secret", "--b"}));
    EXPECT_EQ(log, (QStringList{"job a-bad not started: no such program", "job b-good started"}))
        << "the arguments are never logged";
}

// The log is one line per entry: a job's name (or a launcher's error) holding a line break or another
// control character is written escaped, and so cannot forge a line of its own.
TEST_F(PassFixture, AJobsNameHoldingALineBreakStaysOnItsOwnLine)
{
    const struct
    {
        const char *what;
        QString name;
        QStringList command;
        // In these literals "\\n" is a backslash and an n. A real line break is logged so, while a
        // name that already holds those two characters gets its backslash doubled, which keeps the
        // two names apart in the log.
        const char *logged;
    } rows[] = {
        {"a newline", "a\njob 2 started", {"--a"}, "job a\\njob 2 started started"},
        {"a carriage return and a newline", "a\r\nb", {"--a"}, "job a\\r\\nb started"},
        {"a tab and an escape character", "a\tb\x1b[2J", {"--a"}, "job a\\tb\\x1b[2J started"},
        {"a line separator", QString("a") + QChar(0x2028) + "b", {"--a"}, "job a\\u2028b started"},
        {"a backslash written as an escape itself", "a\\nb", {"--a"}, "job a\\\\nb started"},
        {"a newline, the start failing", "a\nb", {"fail"}, "job a\\nb not started: no such program"},
        {"a newline, the job skipped by the file", "a\nb", {}, "job a\\nb skipped: \"command\" is empty"},
    };
    int minute = 0;
    for (const auto &row : rows) {
        log.clear();
        schedule({{row.name, job("* * * * *", row.command)}});
        // Each row needs a later minute, since the shared pass starts nothing for a minute it has
        // already run.
        runAt({at(minute++, 1)});
        // The lines the log holds, each entry ended by a newline as the system log writes it.
        const QString written = log.join('\n') + '\n';
        // Splits at carriage returns and U+2028 as well, so a name with one of these left
        // unescaped would count as two lines.
        const QStringList lines = written.split(QRegularExpression("[\\n\\r\\x{2028}]"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 1) << row.what;
        EXPECT_EQ(lines.join(" // ").toStdString(), row.logged) << row.what;
    }
}

TEST_F(PassFixture, APassStartsAtMostThirtyTwoPrograms)
{
    QVariantMap jobs;
    // The numbers are padded to two digits so that the order of the names is that of the numbers;
    // unpadded, job10 would come before job2 and the check of job32 below would not hold.
    for (int i = 0; i < 40; ++i)
        jobs.insert(QString("job%1").arg(i, 2, 10, QChar('0')), job("* * * * *", {QString::number(i)}));
    schedule(jobs);
    runAt({at(0, 1)});
    EXPECT_EQ(launcher.started.size(), 32);
    // 32 started and 8 skipped: each job left out gets its own line. Entries 0 to 31 belong to
    // job00 to job31, so index 32 is the first skipped one.
    EXPECT_EQ(log.size(), 40);
    EXPECT_EQ(log.filter(" started").size(), 32);
    EXPECT_TRUE(log.value(32).startsWith("job job32 skipped")) << log.value(32).toStdString();
}

// A script job names its connection and runs the script itself; a SQL file handed to the program to
// open would ask its connection, schema and encoding every minute with nobody there to answer.
TEST_F(PassFixture, AScriptJobNamesItsConnectionOrIsNotStarted)
{
    const struct
    {
        const char *what;
        QStringList command;
        const char *logged; // nullptr: started
    } rows[] = {
        {"a file to open", {"/home/u/nightly.sql"}, "a script runs as --run-script FILE --connection NAME"},
        {"a file to open, in capitals", {"/home/u/NIGHTLY.SQL"}, "a script runs as --run-script FILE"},
        {"a script without its connection", {"--run-script", "/home/u/nightly.sql"}, "names no connection"},
        {"a script with its connection",
         {"--run-script", "/home/u/nightly.sql", "--connection", "DEMO"},
         nullptr},
        {"an option that is no script", {"--help"}, nullptr},
    };
    int minute = 0;
    for (const auto &row : rows) {
        log.clear();
        // The launcher and the log are shared by the rows, so both are emptied to count this row
        // alone.
        launcher.started.clear();
        schedule({{"nightly", job("* * * * *", row.command)}});
        runAt({at(minute++, 1)});
        // A second minute shows that a refusal is logged anew at each pass and a good job is
        // started again. The five rows use the minutes 0 to 9.
        runAt({at(minute++, 1)});
        if (!row.logged) {
            EXPECT_EQ(launcher.started.size(), 2) << row.what;
            EXPECT_EQ(log, (QStringList{"job nightly started", "job nightly started"})) << row.what;
            continue;
        }
        EXPECT_TRUE(launcher.started.isEmpty()) << row.what;
        ASSERT_EQ(log.size(), 2) << row.what;
        EXPECT_TRUE(log[0].startsWith("job nightly not started: ") && log[0].contains(row.logged))
            << row.what << ": " << log[0].toStdString();
    }
}

TEST_F(PassFixture, TheWeekdayIsTheDaysPlaceInTheLocalesWeek)
{
    schedule({{"workdays", job("0 9 * * 1-5", {"--w"})}});
    // 13 to 19 December 2026, Sunday to Saturday, at 09:00; Qt numbers Monday 1 ... Sunday 7.
    const struct
    {
        // The pattern counts days from 0 at this first day. For a week from Sunday (7), Monday is
        // 1 and due, Saturday is 6 and not; for a week from Monday (1), Monday is 0 and not due,
        // Saturday is 5 and due.
        int firstDay;
        int day;
        int dayOfWeek;
        bool due;
    } rows[] = {
        {7, 13, 7, false}, {7, 14, 1, true}, {7, 18, 5, true}, {7, 19, 6, false},
        {1, 14, 1, false}, {1, 15, 2, true}, {1, 19, 6, true}, {1, 13, 7, false},
    };
    for (const auto &row : rows) {
        RecordingLauncher started;
        // A pass of its own for each row, as the first day is fixed at construction. The rows also
        // step back in time, from day 19 to day 14, and a shared pass would start nothing for the
        // earlier minutes.
        scheduler::SchedulePass weekPass(clock, started, row.firstDay, ::getuid(), [](const QString &) {});
        clock.set({LocalTime{0, 9, row.day, 12, row.dayOfWeek, 1, 29425000 + row.day * 1440}});
        weekPass.run(dir.path(), "/x/KorvaneDesk");
        EXPECT_EQ(!started.started.isEmpty(), row.due) << "week from " << row.firstDay << ", day " << row.day;
    }
}

TEST_F(PassFixture, WithoutHomeNothingIsReadNotEvenFromTheWorkingFolder)
{
    // Where a folder relative to the working folder would be taken, a due job waits in vain.
    QDir(dir.path()).mkpath("Korvane for Oracle");
    scheduletest::writeXml(dir.filePath("Korvane for Oracle/schedule.plist"),
                           QVariantMap{{"Jobs", QVariantMap{{"a", job("* * * * *", {"--a"})}}}});
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const auto record = [this](const QString &l) { log << l; };
    clock.set({at(0, 1)});
    // The wait is still 61 - 1 = 60 seconds, so a pass that reads no schedule keeps the usual
    // rhythm.
    EXPECT_EQ(pass.run(scheduler::KorvaneApplicationSupportFolder(record), "/x/KorvaneDesk"), 60);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", data.constData(), 1);
    EXPECT_TRUE(launcher.started.isEmpty());
    // The folder function and the pass both write to this log, so the single line covers the two
    // together.
    EXPECT_EQ(log, (QStringList{"no application folder: the schedule is not read"}));
}

} // namespace
