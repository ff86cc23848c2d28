// The schedule file as a pass reads it: the jobs of good files, and one log line for each refusal.
#include "scheduler/ScheduleFile.h"
#include "tests/scheduler/ScheduleTestSupport.h"

#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using scheduler::ReadScheduleFile;
using scheduletest::job;

// Drives ReadScheduleFile over real files in a temporary folder, with the current user as the
// expected owner, and compares the jobs, the environment and the log lines that come back. Each
// read goes through readAt, which pairs the optional schedule with the lines logged during that
// one call, so a refusal of the whole file (no schedule) can be told from a skipped job (a
// schedule plus a line). The ownership rule is checked on plain numbers first and then on files
// with changed modes. The last test reads randomly altered bytes and expects no particular result.
struct Read
{
    // Empty when the file as a whole was refused or is missing; a schedule without jobs is a
    // different result, as for "Jobs" given as an array.
    std::optional<scheduler::Schedule> schedule;
    QStringList log;
};

Read readAt(const QString &path)
{
    Read r;
    // The lambda writes into the local r, so it may be called only until readAt returns.
    r.schedule = ReadScheduleFile(path, ::getuid(), [&r](const QString &line) { r.log << line; });
    return r;
}

// Keeps the order of s.jobs, so comparing with a list checks the order too: the rows expect a
// before b, the key order of a QVariantMap.
QStringList identifiers(const scheduler::Schedule &s)
{
    QStringList ids;
    for (const scheduler::ScheduledJob &j : s.jobs)
        ids << j.identifier;
    return ids;
}

TEST(ScheduleFile, ReadsTheJobsOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("schedule.plist");
    const QVariantMap good{
        {"Jobs", QVariantMap{{"a", job("* * * * *", {"--help"})}, {"b", job("0 9 * * 1-5", {"x", "y"})}}},
        {"oci", QVariantMap{{"ORACLE_HOME", "/opt/oracle"}}}};
    // 100,000 tags of 7 bytes make 700,000 bytes, which stays below the limit of 1,048,576. The
    // row is therefore refused for its content ("no property list") and not for its size, which
    // the "2 MiB" row covers.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    const struct
    {
        const char *name;
        QByteArray bytes;   // empty: no file
        QStringList jobs;   // the identifiers read
        const char *logged; // the text of the one log line, "" for none
        // Kept apart from jobs because an empty list fits both cases: "garbage" gives no schedule,
        // while "job without time" gives one with its only job left out.
        bool refused;       // nothing read at all
    } rows[] = {
        {"XML", PlistToData(good), {"a", "b"}, "", false},
        {"binary",
         scheduletest::binaryPlist("{'Jobs': {'a': {'time': '* * * * *', 'command': ['--help']}}}"),
         {"a"},
         "",
         false},
        {"missing file", {}, {}, "", true},
        {"garbage", "\x01\x02 no plist at all", {}, "no property list", true},
        {"truncated binary",
         scheduletest::binaryPlist("{'Jobs': {'a': {'time': '* * * * *', 'command': ['x']}}}").left(20),
         {},
         "no property list",
         true},
        {"root array", PlistToData(QVariantList{1, 2}), {}, "the root is no dictionary", true},
        {"Jobs as an array",
         PlistToData(QVariantMap{{"Jobs", QVariantList{}}}),
         {},
         "\"Jobs\" is no dictionary",
         false},
        {"job without time",
         PlistToData(QVariantMap{{"Jobs", QVariantMap{{"j", QVariantMap{{"command", QStringList{"x"}}}}}}}),
         {},
         "job j skipped: \"time\" is no pattern of five fields",
         false},
        {"job without command",
         PlistToData(QVariantMap{{"Jobs", QVariantMap{{"j", QVariantMap{{"time", "* * * * *"}}}}}}),
         {},
         "job j skipped: \"command\" is no array of texts",
         false},
        {"time with four fields",
         PlistToData(QVariantMap{{"Jobs", QVariantMap{{"j", job("* * * *", {"x"})}}}}),
         {},
         "job j skipped: \"time\" is no pattern of five fields",
         false},
        {"command with a number",
         PlistToData(QVariantMap{
             {"Jobs",
              QVariantMap{{"j", QVariantMap{{"time", "* * * * *"}, {"command", QVariantList{"x", 5}}}}}}}),
         {},
         "job j skipped: \"command\" is no array of texts",
         false},
        {"empty command",
         PlistToData(QVariantMap{
             {"Jobs", QVariantMap{{"j", QVariantMap{{"time", "* * * * *"}, {"command", QVariantList{}}}}}}}),
         {},
         "job j skipped: \"command\" is empty",
         false},
        {"job that is no dictionary",
         PlistToData(QVariantMap{{"Jobs", QVariantMap{{"j", "text"}}}}),
         {},
         "job j skipped: no dictionary",
         false},
        // A text of UTF-16 units keeps its NUL through the parser (one of bytes it cuts there itself).
        {"NUL in an argument",
         scheduletest::binaryPlist("{'Jobs': {'j': {'time': '* * * * *', 'command': ['s\\xe9\\x00cret']}}}"),
         {},
         "job j skipped: an argument holds a NUL character",
         false},
        {"2 MiB", QByteArray(2 << 20, ' '), {}, "larger than 1048576 bytes", true},
        {"100,000 levels deep",
         "<?xml version=\"1.0\"?><plist version=\"1.0\">" + deep,
         {},
         "no property list",
         true},
    };
    for (const auto &row : rows) {
        // The rows share one path; without the removal the "missing file" row would read the file
        // of the "binary" row before it.
        QFile::remove(path);
        if (!row.bytes.isEmpty())
            scheduletest::writeBytes(path, row.bytes);
        const Read r = readAt(path);
        EXPECT_EQ(!r.schedule, row.refused) << row.name;
        // An empty optional must not be dereferenced, and the EXPECT above reports a wrong refusal
        // without leaving the loop.
        if (r.schedule) {
            EXPECT_EQ(identifiers(*r.schedule), row.jobs) << row.name;
        }
        if (*row.logged) {
            // An ASSERT, since the next lines index log[0]. It leaves the whole test, so the rows
            // after a failing one do not run.
            ASSERT_EQ(r.log.size(), 1) << row.name;
            EXPECT_TRUE(r.log[0].contains(row.logged)) << row.name << ": " << r.log[0].toStdString();
            // Aimed at the row with the NUL, whose argument ends in "cret": the part behind the
            // NUL must not reach the log either.
            EXPECT_FALSE(r.log[0].contains("cret")) << "no argument in the log";
        } else {
            EXPECT_TRUE(r.log.isEmpty()) << row.name << ": " << r.log.join("|").toStdString();
        }
    }
}

TEST(ScheduleFile, XmlJobsKeepTheirTimeCommandAndTheClientEnvironment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("schedule.plist");
    scheduletest::writeXml(path,
                           QVariantMap{{"Jobs", QVariantMap{{"a", job("*/5 * * * *", {"--help", "x y"})}}},
                                       {"oci", QVariantMap{{"ORACLE_HOME", "/opt/o"}, {"TNS_ADMIN", ""}}}});
    const Read r = readAt(path);
    ASSERT_TRUE(r.schedule);
    ASSERT_EQ(r.schedule->jobs.size(), 1);
    EXPECT_EQ(r.schedule->jobs[0].time, "*/5 * * * *");
    EXPECT_EQ(r.schedule->jobs[0].command, (QStringList{"--help", "x y"}));
    // An empty value is still an entry: TNS_ADMIN comes back with an empty text instead of being
    // dropped.
    EXPECT_EQ(r.schedule->environment,
              (QMap<QString, QString>{{"ORACLE_HOME", "/opt/o"}, {"TNS_ADMIN", ""}}));
}

TEST(ScheduleFile, OnlyTheUsersOwnFileThatNoOneElseMayWriteIsTrusted)
{
    // The function takes owner, mode and user as plain arguments, so a foreign owner can be tried
    // without a file that belongs to another user.
    const uid_t me = 1000, other = 1001;
    // Besides the owner, the write bits of group (0020) and others (0002) decide: 0644 passes
    // because it lets them only read, while 0664 and 0646 each fail on one of the two bits.
    const struct
    {
        uid_t owner;
        mode_t mode;
        bool trusted;
    } rows[] = {
        {me, 0600, true}, {me, 0644, true}, {me, 0664, false}, {me, 0646, false}, {other, 0600, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(scheduler::ScheduleFileIsTrusted(row.owner, row.mode, me), row.trusted)
            << row.owner << " " << std::oct << row.mode;

    // A real file made writable by group or others is refused with a line naming it.
    QTemporaryDir dir;
    const QString path = dir.filePath("schedule.plist");
    for (mode_t mode : {mode_t(0620), mode_t(0602)}) {
        scheduletest::writeXml(path, QVariantMap{{"Jobs", QVariantMap{{"a", job("* * * * *", {"x"})}}}});
        // Must follow the writing, because writeXml sets the mode to reading and writing for the
        // owner alone on each round.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        const Read r = readAt(path);
        EXPECT_FALSE(r.schedule) << std::oct << mode;
        ASSERT_EQ(r.log.size(), 1);
        EXPECT_TRUE(r.log[0].contains(path) && r.log[0].contains("writable by others"))
            << r.log[0].toStdString();
    }
}

TEST(ScheduleFile, MutatedCopiesOfAGoodFileAreReadWithoutHarm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("schedule.plist");
    const QByteArray xml =
        PlistToData(QVariantMap{{"Jobs", QVariantMap{{"a", job("*/5 1-3 * * *", {"--help"})}}}});
    // The same job as in the XML, so that the altered bytes reach the reading of both forms; even
    // rounds take this one, odd rounds the XML, 5,000 each.
    const QByteArray binary = PlistToData(
        QVariantMap{{"Jobs", QVariantMap{{"a", job("*/5 1-3 * * *", {"--help"})}}}}, PlistFormat::Binary);
    QRandomGenerator random(138136); // fixed: a failure can be run again
    for (int i = 0; i < 10000; ++i) {
        QByteArray bytes = i % 2 ? xml : binary;
        // bounded(4) gives 0 to 3, so 1 to 4 bytes are written. Two may hit the same place, or a
        // byte may get the value it had, so a copy can stay good and be read in full.
        const int changes = 1 + int(random.bounded(4));
        for (int k = 0; k < changes; ++k)
            bytes[int(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
        scheduletest::writeBytes(path, bytes);
        readAt(path); // any result, no crash, no sanitizer report
    }
}

} // namespace
