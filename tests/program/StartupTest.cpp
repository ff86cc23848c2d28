// Runs the built program, copied into a temporary bundle, with a fresh home per case.
#include "app/QueryLogFile.h"
#include "platform/PropertyList.h"
#include "support/HostilePlists.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A bundle as installed. The programs and libraries (the files of MacOS and Frameworks folders) are
// hard links to the build's, which nothing here writes: copying them moved 8 GB a run. Every other
// file is a copy of its own, the Info.plist that tests and --set-environment rewrite among them. Where
// no link can be made (another file system) the file is copied.
void copyBundle(const fs::path &from, const fs::path &to)
{
    fs::create_directories(to);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_symlink()) {
            fs::copy_symlink(entry.path(), target);
        } else if (entry.is_directory()) {
            fs::create_directory(target);
        } else {
            const fs::path folder = entry.path().parent_path().filename();
            std::error_code linked;
            if (folder == "MacOS" || folder == "Frameworks")
                fs::create_hard_link(entry.path(), target, linked);
            else
                linked = std::make_error_code(std::errc::operation_not_supported);
            if (linked)
                fs::copy_file(entry.path(), target);
        }
    }
}

const char kUsage[] =
    "Usage: either one of the options --help, --set-environment, --set-environment-from-preferences.\n";

struct RunResult
{
    int status = -1;
    QByteArray out;
};

class ProgramCopy
{
public:
    // home: the folder the program runs in; a fresh one when empty.
    explicit ProgramCopy(const QString &home = {})
    {
        const QString source = QStringLiteral(KORVANE_BUILT_BUNDLE);
        EXPECT_TRUE(QFileInfo(source + "/Contents/MacOS/KorvaneDesk").isExecutable()) << source.toStdString();
        copyBundle(source.toStdString(), (m_dir.path() + "/KorvaneDesk.app").toStdString());
        m_home = home.isEmpty() ? m_dir.path() + "/home" : home;
        QDir().mkpath(m_home);
    }

    QString executable() const { return m_dir.path() + "/KorvaneDesk.app/Contents/MacOS/KorvaneDesk"; }
    QString infoPlist() const { return m_dir.path() + "/KorvaneDesk.app/Contents/Info.plist"; }
    QString home() const { return m_home; }
    QString companyFolder() const { return m_home + "/.local/share/Loftwick Marrowind"; }
    QString appFolder() const { return companyFolder() + "/Korvane for Oracle"; }
    QString defaultsFile() const { return m_home + "/.config/com.tovra.KorvaneORA.plist"; }

    RunResult run(const QStringList &args, const QMap<QString, QString> &extraEnv = {}) const
    {
        QProcessEnvironment env;
        env.insert("HOME", m_home);
        env.insert("PATH", qEnvironmentVariable("PATH"));
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(executable(), args);
        process.waitForFinished(30000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput()};
    }

    // Starts the program's window (offscreen) and answers whether it is still up after a while.
    bool staysUp(int milliseconds) const
    {
        QProcessEnvironment env;
        env.insert("HOME", m_home);
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(executable(), {});
        if (!process.waitForStarted(10000))
            return false;
        const bool up = !process.waitForFinished(milliseconds);
        process.kill();
        process.waitForFinished(5000);
        return up;
    }

    // Starts the program's window (offscreen) with args, waits until the start has saved its settings
    // (which comes after the command line was looked at), stops it and answers what it logged.
    QByteArray logOfWindowStart(const QStringList &args) const
    {
        QProcessEnvironment env;
        env.insert("HOME", m_home);
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(executable(), args);
        EXPECT_TRUE(process.waitForStarted(10000));
        const QString settings = companyFolder() + "/preference.plist";
        // Bounded: 300 rounds of at most 100 ms, each ended early by the program's own exit.
        for (int round = 0; round < 300 && !QFileInfo::exists(settings); ++round)
            if (process.waitForFinished(100))
                break;
        EXPECT_TRUE(QFileInfo::exists(settings)) << "the start did not reach the settings migration";
        process.kill();
        process.waitForFinished(5000);
        return process.readAllStandardError();
    }

    // Starts the program's window (offscreen) and leaves it running.
    std::unique_ptr<QProcess> startWindow() const
    {
        QProcessEnvironment env;
        env.insert("HOME", m_home);
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(executable(), {});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    void setEnvironment(const QVariantMap &environment) const
    {
        QVariant info;
        ASSERT_TRUE(ReadPlistFile(infoPlist(), &info));
        QVariantMap map = info.toMap();
        map.insert("LSEnvironment", environment);
        ASSERT_TRUE(WritePlistFile(infoPlist(), map));
    }

    QVariantMap environment() const
    {
        QVariant info;
        EXPECT_TRUE(ReadPlistFile(infoPlist(), &info));
        return info.toMap().value("LSEnvironment").toMap();
    }

    QVariantMap preferences() const
    {
        QVariant defaults;
        ReadPlistFile(defaultsFile(), &defaults);
        return defaults.toMap().value("preferences").toMap();
    }

    void setPreferences(const QVariantMap &preferences) const
    {
        QDir().mkpath(QFileInfo(defaultsFile()).absolutePath());
        ASSERT_TRUE(WritePlistFile(defaultsFile(), QVariantMap{{"preferences", preferences}}));
    }

private:
    QTemporaryDir m_dir;
    QString m_home;
};

// The built bundle carries the files the program reads from its resources: the strings, the font
// configuration it points the environment at, and the licence of the Help menu.
TEST(Startup, TheBundleHoldsItsResources)
{
    const fs::path resources = fs::path(KORVANE_BUILT_BUNDLE) / "Contents" / "Resources";
    for (const char *file : {"en.lproj/Localizable.strings", "fonts.conf", "license.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(resources / file)) << file;
        EXPECT_GT(fs::is_regular_file(resources / file) ? fs::file_size(resources / file) : 0u, 0u) << file;
    }
}

TEST(Startup, HelpPrintsTheUsageLine)
{
    ProgramCopy program;
    const RunResult run = program.run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QByteArray(kUsage));
}

// The Finder's process serial number is no command-line option, and neither is a file the desktop
// hands the program to open: the window starts without a warning; any other unknown first argument
// starts it too, after the warning.
TEST(Startup, ProcessSerialNumberStartsTheWindowWithoutAWarning)
{
    const struct
    {
        const char *argument;
        bool warned;
    } rows[] = {{"-psn_0_4242", false},       {"-psn", false},
                {"/nowhere/EMP.kosc", false}, {"script.sql", false},
                {"--no-such-option", true},   {"-x", true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.argument);
        ProgramCopy program;
        const QByteArray log = program.logOfWindowStart({r.argument});
        EXPECT_EQ(log.contains("Warning: unexpected command-line argument"), r.warned) << log.constData();
    }
}

TEST(Startup, SetEnvironmentEditsInfoPlist)
{
    const QVariantMap before{{"KEEP", "1"}, {"ORACLE_HOME", "/old"}};
    struct Row
    {
        const char *name;
        QStringList args;
        QVariantMap preferences; // empty: none stored
        QVariantMap after;
        QString out; // %1 = program path
    } rows[] = {
        {"set a value",
         {"--set-environment", "ORACLE_HOME", "/new"},
         {},
         {{"KEEP", "1"}, {"ORACLE_HOME", "/new"}},
         ""},
        {"empty value removes", {"--set-environment", "ORACLE_HOME", ""}, {}, {{"KEEP", "1"}}, ""},
        {"empty name changes nothing", {"--set-environment", "", "x"}, {}, before, ""},
        {"utf-8 value",
         {"--set-environment", "TNS_ADMIN", "/tns/Grüße"},
         {},
         {{"KEEP", "1"}, {"ORACLE_HOME", "/old"}, {"TNS_ADMIN", "/tns/Grüße"}},
         ""},
        {"missing value",
         {"--set-environment", "ORACLE_HOME"},
         {},
         before,
         "Usage: \"%1\" --set-environment <name> <value> \n"},
        {"from preferences replaces whole",
         {"--set-environment-from-preferences"},
         {{"environments", QVariantMap{{"TNS_ADMIN", "/t"}}}},
         {{"TNS_ADMIN", "/t"}},
         ""},
        {"from preferences without environments",
         {"--set-environment-from-preferences"},
         {{"LogQueries", 1}},
         {},
         ""},
        {"from preferences, extra argument",
         {"--set-environment-from-preferences", "x"},
         {},
         before,
         "Usage: \"%1\" --set-environment-from-preferences \n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ProgramCopy program;
        program.setEnvironment(before);
        // As installed: every user reads the bundle's file.
        const QFile::Permissions installed =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(program.infoPlist(), installed));
        if (!row.preferences.isEmpty())
            program.setPreferences(row.preferences);
        const RunResult run = program.run(row.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(QString::fromUtf8(run.out),
                  row.out.contains("%1") ? row.out.arg(program.executable()) : row.out);
        EXPECT_EQ(program.environment(), row.after);
        EXPECT_EQ(QFileInfo(program.infoPlist()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                  installed)
            << "the bundle's file keeps its mode";
    }
}

TEST(Startup, UnreadableInfoPlistIsReportedAsAFailedWrite)
{
    ProgramCopy program;
    QFile info(program.infoPlist());
    ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
    info.write("not a property list");
    info.close();
    RunResult run = program.run({"--set-environment", "A", "B"});
    EXPECT_EQ(run.out, QByteArray("Error: fail to set environment <A> to <B>"));
    program.setPreferences({{"environments", QVariantMap()}});
    run = program.run({"--set-environment-from-preferences"});
    EXPECT_EQ(run.out, QByteArray("Error: fail to set environment from preferences"));
    EXPECT_EQ(run.status, 0);
}

TEST(Startup, PasswordPromptWithoutAnswerPrintsOneEmptyLineAndTouchesNothing)
{
    struct Row
    {
        const char *name;
        QStringList args;
        QMap<QString, QString> env;
    } rows[] = {
        {"phrase, no cipher", {"user@host's password: "}, {{"TUNNEL_ID", "4711"}}},
        {"no argument", {}, {{"TUNNEL_ID", "4711"}}},
        {"cipher, but the caller is no ssh of ours",
         {"Password:"},
         {{"TUNNEL_ID", "4711"}, {"CIPHER", "abc"}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ProgramCopy program;
        const RunResult run = program.run(row.args, row.env);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, QByteArray("\n"));
        EXPECT_TRUE(QDir(program.home()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << "the prompt role touches no settings or log";
    }
}

TEST(Startup, YesNoQuestionThatCannotBeAskedFailsWithStatusOne)
{
    // No running program to put the question to, with or without a display to reach.
    const QMap<QString, QString> environments[] = {
        {{"TUNNEL_ID", "1"}},
        {{"TUNNEL_ID", "1"}, {"DISPLAY", ":97"}},
        {{"TUNNEL_ID", "1"}, {"WAYLAND_DISPLAY", "nowhere-0"}},
        {{"TUNNEL_ID", "1"}, {"DISPLAY", ":97"}, {"TUNNEL_SOCKET", "/nonexistent/socket"}},
    };
    for (const auto &env : environments) {
        SCOPED_TRACE(env.keys().join(' ').toStdString());
        ProgramCopy program;
        const RunResult run = program.run({"Are you sure you want to continue connecting (yes/no)? "}, env);
        EXPECT_EQ(run.status, 1) << "an exit, not an abort";
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(Startup, FreshHomeGetsFoldersLogAndStoredDefaults)
{
    ProgramCopy program;
    ASSERT_EQ(program.run({"--help"}).status, 0);
    EXPECT_TRUE(QFileInfo(program.appFolder()).isDir());
    EXPECT_TRUE(QFileInfo::exists(program.appFolder() + "/QueryExec.log"));
    const QVariantMap stored = program.preferences();
    for (const char *key : {"QueryLogClearsOnLaunch", "LogQueries", "LogBatchJob"})
        EXPECT_EQ(stored.value(key), QVariant(qint64(1))) << key;
}

TEST(Startup, QueryLogPreferencesDecideCreationAndClearing)
{
    struct Row
    {
        const char *name;
        QVariantMap preferences;
        const char *existing; // nullptr: no log file before the start
        bool fileAfter;
        const char *contentAfter; // the whole file afterwards
        QVariant storedClear;
    } rows[] = {
        {"logging off, no file: none created", {{"LogQueries", "0"}}, nullptr, false, nullptr, qint64(0)},
        {"logging off, clearing asked: the command line empties nothing",
         {{"LogQueries", "0"}, {"QueryLogClearsOnLaunch", "1"}},
         "old\n",
         true,
         "old\n\n",
         "1"},
        {"clearing not stored, existing file appended", {}, "old\n", true, "old\n\n", qint64(0)},
        {"clearing off keeps the file",
         {{"QueryLogClearsOnLaunch", qint64(0)}},
         "old\n",
         true,
         "old\n\n",
         qint64(0)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ProgramCopy program;
        program.setPreferences(row.preferences);
        const QString log = program.appFolder() + "/QueryExec.log";
        if (row.existing) {
            QDir().mkpath(program.appFolder());
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.existing);
        }
        ASSERT_EQ(program.run({"--help"}).status, 0);
        EXPECT_EQ(QFileInfo::exists(log), row.fileAfter);
        if (row.contentAfter) {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // What remained, plus the final line end written when the program ends.
            EXPECT_EQ(file.readAll(), QByteArray(row.contentAfter));
        }
        EXPECT_EQ(program.preferences().value("QueryLogClearsOnLaunch"), row.storedClear);
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Entries as the running program's log writer adds them: one write each, flushed.
void writeEntries(const QByteArray &entries)
{
    ASSERT_NE(g_hQueryLogFile, nullptr);
    std::fwrite(entries.constData(), 1, size_t(entries.size()), g_hQueryLogFile);
    std::fflush(g_hQueryLogFile);
}

QByteArray someEntries(const char *statement)
{
    QByteArray entries;
    for (int i = 0; i < 200; ++i)
        entries += QByteArray("[2026-12-31 05:00:00] [000042] [demo] [ORACLE]\n") + statement + "\n\n";
    return entries;
}

// One log for every start of a user. The first program with a window empties it when asked; what
// starts beside it (the command line, a second start handing a file over, the SSH password prompt)
// leaves the running program's entries alone, and a log emptied under the running program is written
// from its new start, not after a run of zero bytes.
TEST(Startup, StartsBesideARunningProgramKeepItsQueryLog)
{
    ProgramCopy program(QDir::homePath());
    program.setPreferences({{"QueryLogClearsOnLaunch", "1"}});
    QDir().mkpath(program.appFolder());
    const QString log = program.appFolder() + "/QueryExec.log";
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("from an earlier run\n");
    }
    const std::unique_ptr<QProcess> running = program.startWindow();
    // Bounded: 300 rounds of at most 100 ms, each ended early by the program's own exit.
    for (int round = 0; round < 300 && QFileInfo(log).size() != 0; ++round)
        if (running->waitForFinished(100))
            break;
    ASSERT_EQ(readFile(log), QByteArray()) << "the first program with a window empties the log when asked";
    ASSERT_EQ(running->state(), QProcess::Running);

    // The test writes beside the running program through the log the program's start opens.
    ASSERT_EQ(DefaultQueryLogPath(), log);
    OpenQueryLog();
    const QString handed = QDir::homePath() + "/handed.sql";
    {
        QFile file(handed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SELECT 1 FROM dual;\n");
    }
    const struct
    {
        const char *name;
        QStringList arguments;
        QMap<QString, QString> environment;
        QByteArray lineEndsLeft; // the final line end of a start that opened the log
    } rows[] = {
        {"--help", {"--help"}, {}, "\n"},
        {"a file handed to the running program", {handed}, {{"QT_QPA_PLATFORM", "offscreen"}}, "\n"},
        {"the SSH password prompt", {"Password: "}, {{"TUNNEL_ID", "1"}}, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray before = readFile(log);
        const QByteArray earlier = someEntries("SELECT * FROM emp");
        writeEntries(earlier);
        ASSERT_EQ(program.run(row.arguments, row.environment).status, 0);
        const QByteArray later = someEntries("COMMIT");
        writeEntries(later);
        const QByteArray after = readFile(log);
        EXPECT_FALSE(after.contains('\0')) << "entries written at an offset from before the other start";
        EXPECT_EQ(after, before + earlier + row.lineEndsLeft + later);
    }
    ASSERT_EQ(running->state(), QProcess::Running) << "the handed file went to the running program";

    ASSERT_TRUE(QFile::resize(log, 0)); // the user empties the log
    const QByteArray fresh = someEntries("SELECT 2 FROM dual");
    writeEntries(fresh);
    EXPECT_EQ(readFile(log), fresh);

    CloseQueryLog();
    running->kill();
    running->waitForFinished(5000);
}

// A second start without files beside a running program opens no second window over the same
// settings: it asks the running one to come forward and ends; the running one stays up.
TEST(Startup, ASecondStartWithoutFilesEndsAndLeavesTheRunningWindow)
{
    ProgramCopy program;
    const std::unique_ptr<QProcess> running = program.startWindow();
    const QString settings = program.companyFolder() + "/preference.plist";
    // Bounded: 300 rounds of at most 100 ms, each ended early by the program's own exit.
    for (int round = 0; round < 300 && !QFileInfo::exists(settings); ++round)
        if (running->waitForFinished(100))
            break;
    ASSERT_EQ(running->state(), QProcess::Running);
    ASSERT_TRUE(QFileInfo::exists(settings)) << "the first start is up";

    QProcessEnvironment env;
    env.insert("HOME", program.home());
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program.executable(), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    const bool ended = second.waitForFinished(20000);
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "the second start opened a window of its own";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(running->state(), QProcess::Running);
    running->kill();
    running->waitForFinished(5000);
}

// The query log holds every statement: its owner's alone, new or left readable by an earlier start.
TEST(Startup, QueryLogIsItsOwnersAlone)
{
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing, readable by all" : "new");
        ProgramCopy program;
        const QString log = program.appFolder() + "/QueryExec.log";
        if (existing) {
            QDir().mkpath(program.appFolder());
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old\n");
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                QFileDevice::ReadOther);
        }
        ASSERT_EQ(program.run({"--help"}).status, 0);
        EXPECT_EQ(QFileInfo(log).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
}

// Settings that once stopped every start: the program starts and stays up, the unreadable file is
// kept aside, and a copy an interrupted save left two days ago is gone.
TEST(Startup, UnreadableSettingsOrAStaleCopyDoNotStopTheStart)
{
    using namespace korvane::test;
    struct Row
    {
        const char *name;
        QByteArray settings;  // preference.plist as found
        const char *leftOver; // a stale copy beside it, or nullptr
        bool keptAside;
    };
    const Row rows[] = {
        {"NUL byte in a string",
         XmlPlist(QByteArrayLiteral("<dict><key>Oracle</key><string>a\0b</string></dict>")), nullptr, true},
        {"30,000 nested arrays", NestedXmlArrays(30000), nullptr, true},
        {"a stale copy from two days ago", XmlPlist("<dict/>"), "preference.plist.tmp-Qx81Zk", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ProgramCopy program;
        QDir().mkpath(program.companyFolder());
        const QString settings = program.companyFolder() + "/preference.plist";
        {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(r.settings);
        }
        const QString leftOver = r.leftOver ? program.companyFolder() + "/" + r.leftOver : QString();
        if (r.leftOver) {
            QFile file(leftOver);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(r.settings);
            file.flush();
            file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
        }
        EXPECT_TRUE(program.staysUp(4000));
        const QStringList aside = QDir(program.companyFolder()).entryList({"preference.plist.corrupt-*"});
        EXPECT_EQ(aside.size(), r.keptAside ? 1 : 0);
        if (r.leftOver) {
            EXPECT_FALSE(QFileInfo::exists(leftOver));
        }
    }
}

} // namespace
