// Command files take the lowest free number, whole, one number per writer.
#include "scheduler/CommandFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <set>

namespace {

QStringList cmdFiles(const QString &folder)
{
    return QDir(folder + "/job").entryList({"*.cmd"}, QDir::Files, QDir::Name);
}

TEST(CommandFile, TakesTheLowestFreeNumber)
{
    const struct
    {
        QStringList present;
        const char *written;
    } rows[] = {{{}, "1.cmd"}, {{"1.cmd", "2.cmd"}, "3.cmd"}, {{"1.cmd", "3.cmd"}, "2.cmd"}};
    for (const auto &row : rows) {
        QTemporaryDir dir;
        if (!row.present.isEmpty()) // else the job folder is missing and made
            QDir().mkpath(dir.filePath("job"));
        for (const QString &name : row.present) {
            QFile f(dir.filePath("job/" + name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QStringList log;
        const QString path =
            scheduler::writeCmdFile(dir.path(), "select 1", [&log](const QString &l) { log << l; });
        EXPECT_EQ(path, dir.filePath(QString("job/") + row.written));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "select 1");
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(QDir(dir.filePath("job")).entryList(QDir::Files | QDir::Hidden).size(),
                  row.present.size() + 1)
            << "no temporary file stays";
    }
}

TEST(CommandFile, TwoWritersAtOnceGetTwoNumbers)
{
    QTemporaryDir dir;
    for (int round = 0; round < 20; ++round) {
        auto write = [&dir] { return scheduler::writeCmdFile(dir.path(), "x", [](const QString &) {}); };
        auto a = std::async(std::launch::async, write);
        auto b = std::async(std::launch::async, write);
        const QString first = a.get(), second = b.get();
        EXPECT_FALSE(first.isEmpty());
        EXPECT_NE(first, second);
    }
    EXPECT_EQ(cmdFiles(dir.path()).size(), 40);
}

TEST(CommandFile, AFolderThatCannotBeMadeGivesTheLogLineAndNoFile)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("app"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the application folder would be
    blocker.close();
    QStringList log;
    EXPECT_EQ(scheduler::writeCmdFile(dir.filePath("app"), "x", [&log](const QString &l) { log << l; }),
              QString());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("error in writing file: ")) << log[0].toStdString();
}

} // namespace
