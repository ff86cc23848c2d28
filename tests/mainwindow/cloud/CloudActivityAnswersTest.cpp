// The activity panel's answers over a recording host: what they ask the window to do for an entry,
// without a window.

#include "mainwindow/cloud/MainWindowCloudActivity.h"

#include "Common/ServerType.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/cloud/CloudActivityRules.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records each request as one line; opening a connection succeeds unless told otherwise.
class RecordingHost : public CloudActivityHost
{
public:
    // Both arguments are kept as references: the host passes into the ownership of the object
    // under test, while the fixture goes on reading the log and filling the servers. They must
    // outlive the host.
    RecordingHost(QStringList &log, QHash<QString, TAdmServerPtr> &servers) : m_log(log), m_servers(servers)
    {
    }
    // An id that is not in the hash gives a null pointer, which stands for a connection that has
    // been removed.
    TAdmServerPtr serverWithCloudId(const QString &connID) const override { return m_servers.value(connID); }
    TAdmProjectPtr selectedProject() const override { return project; }
    TAdmProjectPtr projectWithUUID(const QString &) const override { return project; }
    bool objectListTabSelected() const override { return true; }
    // A refused connection is not reported by a return value or an exception; the server is simply
    // left inactive. The code under test has to look at the active state after the call to learn
    // how it went.
    void openConnection(TAdmServer &server) override
    {
        m_log << "open " + server.name();
        server.setActive(opens);
    }
    void expandTreeRowOf(const TAdmObjectPtr &object) override { m_log << "expand " + nameOf(object); }
    void expandOtherSchemasOf(const TAdmServerPtr &server) override { m_log << "others " + server->name(); }
    void selectTreeRowAloneOf(const TAdmObjectPtr &object) override { m_log << "select " + nameOf(object); }
    void designQuery(const std::shared_ptr<TAdmQuery> &query) override { m_log << "design " + query->name(); }
    void alertRemovedObject(int kind) override { m_log << QString("alert %1").arg(kind); }
    void openProjectMemberProperties() override { m_log << "members"; }

    TAdmProjectPtr project;
    // Static because the host is handed over when the fixture is set up, and a test can still
    // switch it afterwards. The value would carry over into the next test, so SetUp puts it back
    // to true.
    static inline bool opens = true;

private:
    // Gives "-" for an object that is null or has no name, so that such a request still leaves a
    // line in the log.
    static QString nameOf(const TAdmObjectPtr &object)
    {
        const auto named = std::dynamic_pointer_cast<TAdmNamedObject>(object);
        return named ? named->name() : QString("-");
    }
    QStringList &m_log;
    QHash<QString, TAdmServerPtr> &m_servers;
};

// Runs the progress block on the serial queue as the program does, without the window; no sync
// service.
class ImmediateCenter : public QCXCenter
{
public:
    // Waits for the queue to empty before returning, so whatever the block logs is there when the
    // call comes back. Without the wait a test could compare the log too early.
    void progressBarWithTitle(const QString &, const std::function<void()> &codeBlock) override
    {
        operationQueue().addOperation(codeBlock);
        operationQueue().waitUntilAllOperationsAreFinished();
    }
};

class CloudActivityAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingHost::opens = true;
        oracle = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
        oracle->setName("ORCL");
        servers.insert("conn-1", oracle);
        answers = std::make_unique<MainWindowCloudActivity>(std::make_unique<RecordingHost>(log, servers));
        answers->setActivityCloudCenter(&center);
    }
    void open(int type, const QString &connID, const QString &schema = {}, const QString &name = "q")
    {
        answers->qcxActivityTableViewControllerOpenObjectWithType(nullptr, type, name, "any-project", connID,
                                                                  {}, schema);
    }

    QStringList log;
    QHash<QString, TAdmServerPtr> servers;
    TAdmServerPtr oracle;
    ImmediateCenter center;
    // Declared last so that it is destroyed first: it owns the host, which refers to log and
    // servers, and it was given the address of center.
    std::unique_ptr<MainWindowCloudActivity> answers;
};

} // namespace

// An unknown id and an empty one are treated alike: the type reads "(Removed)" and the name is
// empty.
TEST_F(CloudActivityAnswers, DescribeConnectionsByTheirCloudId)
{
    struct Case
    {
        const char *connID, *type, *name;
    } cases[] = {{"conn-1", "Oracle Connection", "ORCL"}, {"gone", "(Removed)", ""}, {"", "(Removed)", ""}};
    for (const Case &c : cases) {
        EXPECT_EQ(answers->qcxActivityTableViewControllerFindServerTypeWithConnID(nullptr, c.connID), c.type)
            << c.connID;
        EXPECT_EQ(answers->qcxActivityTableViewControllerFindServerNameWithConnID(nullptr, c.connID), c.name)
            << c.connID;
    }
}

// The order of the log lines is the rule checked: the connection is opened first if it is closed,
// then the rows are expanded from the outside in, and the selection comes last. If opening leaves
// it inactive, as in "refused", nothing follows the "open ORCL" line.
TEST_F(CloudActivityAnswers, AConnectionEntryOpensExpandsAndSelectsItsConnection)
{
    struct Case
    {
        const char *what, *connID;
        bool active, opens;
        QStringList want;
    } cases[] = {
        {"closed", "conn-1", false, true, {"open ORCL", "expand -", "expand ORCL", "select ORCL"}},
        {"already open", "conn-1", true, true, {"expand -", "expand ORCL", "select ORCL"}},
        {"refused", "conn-1", false, false, {"open ORCL"}},
        {"deleted", "deleted-id", false, true, {QString("alert %1").arg(CloudActivityRemovedConnection)}},
    };
    for (const Case &c : cases) {
        log.clear();
        // Set anew for each row because a successful opening in the row before leaves the same
        // server active, and "refused" would then skip the opening.
        oracle->setActive(c.active);
        RecordingHost::opens = c.opens;
        open(CloudActivityObjectConnection, c.connID);
        EXPECT_EQ(log, c.want) << c.what;
    }
}

TEST_F(CloudActivityAnswers, AQueryEntryWhoseFileIsMissingOrUnfitIsRemovedAndOpensNothing)
{
    QTemporaryDir home;
    oracle->setSavepath(home.path() + "/ORCL");
    const QString removed = QString("alert %1").arg(CloudActivityRemovedQuery);
    struct Case
    {
        const char *what, *connID, *schema, *name;
    } cases[] = {{"no connection", "gone", "SCOTT", "q"},
                 {"leaves the folder", "conn-1", "..", "q"},
                 {"empty name", "conn-1", "SCOTT", ""}};
    for (const Case &c : cases) {
        log.clear();
        open(CloudActivityObjectQuery, c.connID, c.schema, c.name);
        EXPECT_EQ(log, QStringList{removed}) << c.what;
    }
    // None of the rows above may have opened the connection as a side effect.
    EXPECT_FALSE(oracle->Active());

    // No file here yet is no removal: another member's query comes with the sync, which decides.
    log.clear();
    // This entry has a known connection and a fit path, so unlike the rows above it gets as far as
    // opening the connection; the alert comes after that.
    open(CloudActivityObjectQuery, "conn-1", "SCOTT", "q");
    EXPECT_EQ(log, (QStringList{"open ORCL", removed})) << "the holder is not there after the sync";
}

TEST_F(CloudActivityAnswers, AConnectionsOwnQueryIsSyncedThenDesignedInItsRow)
{
    QTemporaryDir home;
    oracle->setSavepath(home.path() + "/ORCL");
    // The temporary folder exists but its ORCL subfolder does not, and opening a file for writing
    // does not create missing folders.
    QDir().mkpath(oracle->savepath());
    QFile file(oracle->savepath() + "/report.sql");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("select 1 from dual");
    file.close();
    // With an empty schema the query belongs to the connection itself, so it is looked up as
    // report.sql directly in the save folder, and the connection's row is the one selected before
    // the design opens.
    open(CloudActivityObjectQuery, "conn-1", {}, "report");
    EXPECT_EQ(log, (QStringList{"open ORCL", "expand -", "select ORCL", "design report"}));

    // The first call left the connection active, so no "open ORCL" line is expected this time,
    // just the alert for the file that is gone.
    log.clear();
    QFile::remove(file.fileName());
    open(CloudActivityObjectQuery, "conn-1", {}, "report");
    EXPECT_EQ(log, QStringList{QString("alert %1").arg(CloudActivityRemovedQuery)}) << "gone since";
}

TEST_F(CloudActivityAnswers, ProjectMembersOpenThroughTheHost)
{
    answers->openProjectMemberPropertiesForQCXActivityTableViewController(nullptr);
    EXPECT_EQ(log, QStringList{"members"});
}
