// The hand-over of files from a second start to the running program, over a real local socket.

#include "platform/SingleInstance.h"
#include "support/RunEventsUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

QString UniqueName()
{
    return SingleInstanceServerName("korvane-test-" + QUuid::createUuid().toString(QUuid::Id128));
}

// Runs the second start's hand-over on its own thread while this one serves the running side.
bool HandOver(const QString &name, const QStringList &files, const std::function<bool()> &until)
{
    std::atomic<int> answer{-1};
    std::thread second([&] { answer = HandFilesToRunningInstance(name, files) ? 1 : 0; });
    RunEventsUntil([&] { return answer >= 0 && until(); }, 5000);
    second.join();
    return answer == 1;
}

} // namespace

TEST(SingleInstance, ASecondStartHandsItsFilesToTheFirst)
{
    const QString name = UniqueName();
    QList<QStringList> received;
    SingleInstanceServer first(name, [&](const QStringList &files) { received << files; });
    ASSERT_TRUE(first.listen());
    const QStringList files{"/home/u/orders.kosc", "/tmp/with space/ünïcode.sql", "", "/bad\nline"};
    EXPECT_TRUE(HandOver(name, files, [&] { return !received.isEmpty(); }));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first(), (QStringList{"/home/u/orders.kosc", "/tmp/with space/ünïcode.sql"}))
        << "empty paths and paths with line ends are not sent";

    SingleInstanceServer again(name, [](const QStringList &) {});
    EXPECT_FALSE(again.listen()) << "a running program keeps its name";
}

// The socket lives in the abstract namespace, so a program killed with -9 leaves no file behind.
TEST(SingleInstance, TheNameLeavesNoFileAndIsFreeOnceItsHolderEnds)
{
    const QString name = UniqueName();
    {
        SingleInstanceServer first(name, [](const QStringList &) {});
        ASSERT_TRUE(first.listen());
        // A socket file would outlive a program killed with -9 in the temporary folder.
        EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') + name));
    }
    SingleInstanceServer next(name, [](const QStringList &) {});
    EXPECT_TRUE(next.listen());
}

TEST(SingleInstance, WithoutARunningProgramNothingIsHandedOver)
{
    EXPECT_FALSE(HandFilesToRunningInstance(UniqueName(), {"/a.sql"}, 300));
}

TEST(SingleInstance, PeersAreCheckedByTheirUser)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(LocalPeerIsSameUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(LocalPeerIsSameUser(-1));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    EXPECT_FALSE(LocalPeerIsSameUser(pipeFds[0])) << "not a socket";
    close(pipeFds[0]);
    close(pipeFds[1]);
}
