// The launcher starts a recording program in place of the main program: its arguments arrive byte for
// byte without a shell, and its environment is the scheduler's with the client variables laid over it.
#include "scheduler/PosixLauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sys/wait.h>

namespace {

struct Recorded
{
    QList<QByteArray> arguments;
    std::map<QByteArray, QByteArray> environment;
};

// Starts the recording program through the launcher and waits for what it wrote.
Recorded runRecorder(const QStringList &arguments, const QMap<QString, QString> &oci, QStringList *log)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("record");
    setenv("RECORD_TO", QFile::encodeName(record).constData(), 1);
    scheduler::PosixLauncher launcher([log](const QString &l) { *log << l; });
    QString error;
    EXPECT_TRUE(launcher.launch(QStringLiteral(KORVANE_RECORDING_PROGRAM), arguments, oci, &error))
        << error.toStdString();
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(record) && clock.elapsed() < 20000)
        QThread::msleep(10);
    // The child is collected: no zombie stays behind.
    for (int i = 0; i < 500 && ::waitpid(-1, nullptr, WNOHANG) == 0; ++i)
        QThread::msleep(10);
    launcher.reap();
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
    QFile f(record);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> parts = f.readAll().split('\0');
    Recorded r;
    bool inEnvironment = false;
    for (const QByteArray &p : parts) {
        if (p.isEmpty()) {
            inEnvironment = true;
            continue;
        }
        if (!inEnvironment) {
            r.arguments << p;
        } else {
            const qsizetype eq = p.indexOf('=');
            r.environment[p.left(eq)] = p.mid(eq + 1);
        }
    }
    return r;
}

TEST(PosixLauncher, ArgumentsArriveByteForByteWithoutAShell)
{
    QTemporaryDir work;
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QStringList arguments = {"; rm -rf x", "$(touch pwned)", "`touch pwned`",
                                   "'single'",   "\"double\"",     "line\nbreak",
                                   "*",          "-leading",       QString::fromUtf8("n\xC3\xA4me")};
    QStringList log;
    const Recorded r = runRecorder(arguments, {}, &log);
    ASSERT_EQ(r.arguments.size(), arguments.size() + 1);
    EXPECT_EQ(r.arguments[0], QByteArray(KORVANE_RECORDING_PROGRAM));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(r.arguments[i + 1], arguments[i].toUtf8());
    EXPECT_FALSE(QFile::exists(work.filePath("pwned")));
    EXPECT_FALSE(QFile::exists(QDir::home().filePath("pwned")));
    EXPECT_TRUE(log.isEmpty());
}

TEST(PosixLauncher, TheClientVariablesAreLaidOverTheInheritedEnvironment)
{
    setenv("DISPLAY", ":7", 1);
    setenv("ORACLE_HOME", "/old/home", 1);
    const QByteArray home = qgetenv("HOME"), path = qgetenv("PATH");
    const struct
    {
        const char *name;
        QMap<QString, QString> oci;
        std::map<QByteArray, QByteArray> expected; // "" for a variable that must be absent
        const char *logged;
    } rows[] = {
        {"as the program writes it",
         {{"ORACLE_HOME", "/opt/oh"}, {"LD_LIBRARY_PATH", "/opt/oh/lib"}, {"TNS_ADMIN", "/opt/tns"}},
         {{"ORACLE_HOME", "/opt/oh"}, {"LD_LIBRARY_PATH", "/opt/oh/lib"}, {"TNS_ADMIN", "/opt/tns"}},
         ""},
        {"DYLD_LIBRARY_PATH in its place",
         {{"DYLD_LIBRARY_PATH", "/opt/d"}},
         {{"LD_LIBRARY_PATH", "/opt/d"}, {"DYLD_LIBRARY_PATH", ""}},
         ""},
        {"LD_LIBRARY_PATH before DYLD_LIBRARY_PATH",
         {{"DYLD_LIBRARY_PATH", "/opt/d"}, {"LD_LIBRARY_PATH", "/opt/l"}},
         {{"LD_LIBRARY_PATH", "/opt/l"}, {"DYLD_LIBRARY_PATH", ""}},
         ""},
        {"an empty ORACLE_HOME removes it", {{"ORACLE_HOME", ""}}, {{"ORACLE_HOME", ""}}, ""},
        {"LD_PRELOAD and PATH are ignored",
         {{"LD_PRELOAD", "/tmp/evil.so"}, {"PATH", "/tmp/evil"}},
         {{"LD_PRELOAD", ""}, {"ORACLE_HOME", "/old/home"}},
         "oci keys ignored: LD_PRELOAD, PATH"},
        {"a key holding a newline is ignored on one line",
         {{"X\noci keys ignored: none", "1"}},
         {{"ORACLE_HOME", "/old/home"}},
         "oci keys ignored: X\\noci keys ignored: none"},
    };
    for (const auto &row : rows) {
        QStringList log;
        const Recorded r = runRecorder({"--help"}, row.oci, &log);
        EXPECT_EQ(r.environment.count("HOME") ? r.environment.at("HOME") : "", home) << row.name;
        EXPECT_EQ(r.environment.count("PATH") ? r.environment.at("PATH") : "", path) << row.name;
        EXPECT_EQ(r.environment.count("DISPLAY") ? r.environment.at("DISPLAY") : "", ":7") << row.name;
        for (const auto &[name, value] : row.expected) {
            if (value.isEmpty())
                EXPECT_EQ(r.environment.count(name), 0u) << row.name << ": " << name.constData();
            else
                EXPECT_EQ(r.environment.count(name) ? r.environment.at(name) : "", value) << row.name;
        }
        EXPECT_EQ(log.join('|'), QString(row.logged)) << row.name;
    }
    unsetenv("ORACLE_HOME");
    unsetenv("DISPLAY");
}

TEST(PosixLauncher, AProgramThatCannotStartGivesTheReason)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("KorvaneDesk");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch pwned\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const struct
    {
        const char *name;
        QString program;
    } rows[] = {{"missing", "/nonexistent/KorvaneDesk"}, {"not executable", plain}};
    for (const auto &row : rows) {
        scheduler::PosixLauncher launcher([](const QString &) {});
        QString error;
        EXPECT_FALSE(launcher.launch(row.program, {"--help"}, {}, &error)) << row.name;
        EXPECT_FALSE(error.isEmpty()) << row.name;
    }
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child was left behind";
}

} // namespace
