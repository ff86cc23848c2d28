// The scheduler's folders and the path of the program it starts.
#include "scheduler/SchedulerFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SchedulerFolders, TheLaunchPathIsTheMainBundlesExecutable)
{
    EXPECT_EQ(scheduler::LaunchPath("/opt/k/KorvaneDesk.app/Contents/Library/LoginItems/KorvaneScheduler.app",
                                    "KorvaneDesk"),
              "/opt/k/KorvaneDesk.app/Contents/MacOS/KorvaneDesk");
}

TEST(SchedulerFolders, TheCompanyFolderIsMadeOrTheFoldersAreEmpty)
{
    QStringList log;
    const auto record = [&log](const QString &l) { log << l; };
    QTemporaryDir dir;
    setenv("XDG_DATA_HOME", QFile::encodeName(dir.path()).constData(), 1);
    EXPECT_EQ(scheduler::KorvaneApplicationSupportFolder(record),
              dir.path() + "/Loftwick Marrowind/Korvane for Oracle");
    EXPECT_TRUE(QFileInfo(dir.path() + "/Loftwick Marrowind").isDir());
    EXPECT_TRUE(log.isEmpty());

    // A folder that cannot be made (a file stands where a folder would): the log line and no folder.
    const QString file = dir.filePath("file");
    QFile(file).open(QIODevice::WriteOnly);
    setenv("XDG_DATA_HOME", QFile::encodeName(file).constData(), 1);
    EXPECT_EQ(scheduler::CompanyApplicationSupportFolder(record), QString());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("error when creating path " + file + "/Loftwick Marrowind"))
        << log[0].toStdString();

    // No HOME and no XDG_DATA_HOME: no folder at all.
    const QByteArray home = qgetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(scheduler::KorvaneApplicationSupportFolder(record), QString());
    setenv("HOME", home.constData(), 1);
}

} // namespace
