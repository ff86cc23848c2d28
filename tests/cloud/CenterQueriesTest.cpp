// Saved queries of a cloud connection between two clients of one project, each its own process with
// the program's sync centre signed in: this test is client A, and it starts client B as a second run
// of this binary that takes commands on its standard input. Queries are opened, saved, renamed and
// removed through the saved-query model as the program does.

#include "SyncServiceSuite.h"
#include "access/SQLConnectionBase.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// SetUp creates both accounts with it, and client B, being a run of the same binary, signs in with
// the same constant, so it never has to travel through the environment.
constexpr const char *kPeerPassword = "nine quiet herons 2 dusk";

// One client's cloud connection and its schema SCOTT, signed in as the account.
struct PeerSide
{
    TAdmServerPtr server;
    std::shared_ptr<TAdmSchema> schema;

    void make(const std::string &project, const std::string &connection)
    {
        server = TAdmServer::GetInstanceByServerType(3);
        server->setName("ORCL");
        const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/cloud-queries/ORCL";
        // Each test uses the same folder, so it is emptied first: a .sql file left by an earlier
        // test would turn up in listing().
        QDir(folder).removeRecursively();
        server->setSavepath(folder);
        // The link to the cloud connection is set through the three Tmp setters and then committed
        // in one call, so the commit has to come last.
        server->setQcxSyncTmp(true);
        server->setQcxUUIDTmp(QString::fromStdString(connection));
        server->setQcxProjectUUIDTmp(QString::fromStdString(project));
        server->qcxCommitTmp();
        // Replaces the process-wide list with this one server. On client A the fixture has kept
        // the former list before calling make() and puts it back in TearDown.
        TAdmServer::servers() = TAdmServerList{server};
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("SCOTT");
        schema->setServer(server);
        server->holder = server.get();
    }
    // Opens the schema's queries as the tree does and waits until their dirty flags are set.
    bool openQueries() const
    {
        // The observer is registered before GetQueries so that a notification posted during that
        // call is not missed. The flag and the context are locals of this one wait.
        bool flagged = false;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(QCXObjectDidUpdateDirtyFlagNotification, &context,
                                                        [&](const Notification &) { flagged = true; });
        schema->GetQueries();
        // qWaitFor keeps the event loop turning while it polls, which queued work needs in order
        // to be delivered. It gives false after 20 seconds, which client B reports as "timeout".
        return QTest::qWaitFor([&] { return flagged; }, 20000);
    }
    // "name=text;..." of the listed queries, in name order, "*" after a dirty one.
    std::string listing() const
    {
        // Sorts a copy, so the schema keeps its own order. Names compare by character code, so
        // capitals come first: "Cafe" stands before "edited" and "sent" in an expected text.
        auto queries = schema->queries();
        std::sort(queries.begin(), queries.end(),
                  [](const auto &x, const auto &y) { return x->name() < y->name(); });
        std::string text;
        for (const auto &query : queries) {
            QFile file(query->path());
            // The text is read from disk and not from the model, so the listing shows what a sync
            // really wrote. A file that cannot be opened shows as "?".
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
            // A dirty query "later" gives "later*=select sysdate from dual;". With no queries the
            // whole listing is an empty string, which tests use to show that nothing arrived or
            // that a removal did.
            text += query->name().toStdString() + (query->qcxDirtyFlag() ? "*" : "") + "=" +
                    bytes.toStdString() + ";";
        }
        return text;
    }
};

// Client B: reads commands until "quit", answering each with one line.
TEST(CloudQueryPeer, Serve)
{
    // Without this guard an ordinary run of the whole binary would stop here, reading commands
    // from standard input.
    if (qEnvironmentVariableIsEmpty("KORVANE_QUERY_PEER"))
        GTEST_SKIP() << "started by CloudQueriesTwoClients only";
    QCXCenter::defaultCenter(); // registers the host's tables
    // A failed sign-in ends this process before it has answered anything, and client A then sees
    // "no answer" from AskB.
    ASSERT_EQ(korvane::test::SignInCenter(qgetenv("KORVANE_QUERY_PEER_SERVICE").toStdString(),
                                          "bob@example.com", kPeerPassword),
              QCX_OK);
    PeerSide side;
    side.make(qgetenv("KORVANE_QUERY_PEER_PROJECT").toStdString(),
              qgetenv("KORVANE_QUERY_PEER_CONNECTION").toStdString());
    std::string line;
    // The end of input stops the loop just as "quit" does, so B also leaves when A closes the
    // pipe.
    while (std::getline(std::cin, line) && line != "quit") {
        std::string answer;
        if (line == "open") {
            answer = side.openQueries() ? side.listing() : "timeout";
        } else if (line.rfind("rename ", 0) == 0) {
            // "rename " is 7 characters, so "rename report monthly" leaves "report monthly", whose
            // fields 0 and 1 are the old and the new name. A space separates them, so neither name
            // may contain one.
            const QString words = QString::fromStdString(line.substr(7));
            const auto query = side.schema->FindQuery(words.section(' ', 0, 0));
            answer = query && query->rename(words.section(' ', 1, 1)) ? "renamed" : "refused";
        } else if (line.rfind("write ", 0) == 0) {
            // The second section call has no end index and runs to the end of the line: "monthly
            // select 2 from dual" gives the name "monthly" and the text "select 2 from dual" with
            // its spaces. Only the file is written; the change goes out at B's next "open".
            const QString words = QString::fromStdString(line.substr(6));
            const auto query = side.schema->FindQuery(words.section(' ', 0, 0));
            answer =
                query && SaveQueryText(query->path(), words.section(' ', 1).toUtf8()) ? "written" : "refused";
        }
        // The prefix lets AskB tell an answer from the test framework's own lines on the same
        // output. endl also flushes; a buffered answer would leave A waiting. An unknown command
        // gets an empty answer.
        std::cout << "answer:" << answer << std::endl;
    }
    korvane::test::SignOutCenter();
}

// Each test gets two accounts, one project with both as members and one uploaded connection.
// Client A lives in this process as the member a, client B in the child process peer, and the two
// meet only through the service, so a test orders their steps by waiting for B's answers.
class CloudQueriesTwoClients : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("center-queries"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        kept = TAdmServer::servers();
        // Ada has a first name only, Bob no name at all.
        ASSERT_TRUE(
            MakeAccount({{"name", "ada@example.com"}, {"password", kPeerPassword}, {"first_name", "Ada"}}));
        ASSERT_TRUE(MakeAccount({{"name", "bob@example.com"}, {"password", kPeerPassword}}));
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kPeerPassword), QCX_OK);
        const json made =
            json::parse(service
                            ->post("/_test/project", json{{"owner", "ada@example.com"},
                                                          {"proj_name", "P"},
                                                          {"members", {{"bob@example.com", "member"}}}}
                                                         .dump())
                            .second);
        project = made.value("proj_id", "");
        // The upload carries the ticket of A's sign-in, so it can only follow SignInCenter.
        json body{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                  {"proj_id", project},
                  {"conn_name", "ORCL"},
                  {"conn_type", "ORA"},
                  {"json", "{}"}};
        // value() turns a reply without a conn_id into an empty string, which the assertion below
        // catches before either client is attached to it.
        connection =
            json::parse(service->post("/v1/connections/upload", body.dump()).second).value("conn_id", "");
        ASSERT_FALSE(connection.empty());
        a.make(project, connection);
        peer.setProgram(QCoreApplication::applicationFilePath());
        peer.setArguments({"--gtest_filter=CloudQueryPeer.Serve"});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KORVANE_QUERY_PEER", "1");
        environment.insert("KORVANE_QUERY_PEER_SERVICE", QString::fromStdString(service->address()));
        environment.insert("KORVANE_QUERY_PEER_PROJECT", QString::fromStdString(project));
        environment.insert("KORVANE_QUERY_PEER_CONNECTION", QString::fromStdString(connection));
        peer.setProcessEnvironment(environment);
        // B's error output goes straight to this process's own, while its standard output stays
        // readable here for AskB.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start();
        // This waits for the process to start, not for B's sign-in. A command sent earlier simply
        // rests in B's input until its loop reads it.
        ASSERT_TRUE(peer.waitForStarted(10000));
    }
    void TearDown() override
    {
        // "quit" lets B sign out by itself; it is killed only if it has not ended within 20
        // seconds.
        if (peer.state() != QProcess::NotRunning) {
            peer.write("quit\n");
            if (!peer.waitForFinished(20000))
                peer.kill();
        }
        // A test's answerer may refer to that test's locals, which are gone by now, so the centre
        // must not keep it.
        center->setQuestionAnswerer(nullptr);
        korvane::test::SignOutCenter();
        TAdmServer::servers() = kept;
    }
    // Client B's one-line answer to a command.
    std::string AskB(const std::string &command)
    {
        peer.write((command + "\n").c_str());
        // The 30 seconds count from one arrival of data to the next, not for the whole answer. The
        // canReadLine half still handles lines already buffered when nothing more arrives, for
        // instance because B has ended.
        while (peer.waitForReadyRead(30000) || peer.canReadLine()) {
            while (peer.canReadLine()) {
                const std::string line = peer.readLine().chopped(1).toStdString();
                if (line.rfind("answer:", 0) == 0)
                    return line.substr(7);
            }
        }
        return "no answer";
    }
    // A saves a new query as the query window does: the file, then the cloud.
    void SaveOnA(const QString &name, const QByteArray &text)
    {
        ASSERT_TRUE(SaveQueryText(a.schema->savepath() + "/SCOTT/" + name + ".sql", text));
        // Reads the folder again so that FindQuery knows the file just written.
        a.schema->GetQueriesLocalAndReloadCategories(false);
        const auto query = a.schema->FindQuery(name);
        ASSERT_TRUE(query);
        // Set by hand so that the check below proves the sending cleared it. That check follows
        // directly, so the completion has to have been called before addOrUpdateCloudQuery
        // returns.
        query->setQcxDirtyFlag(true);
        bool sent = false;
        center->addOrUpdateCloudQuery(query, [&](bool success) { sent = success; });
        EXPECT_TRUE(sent);
        EXPECT_FALSE(query->qcxDirtyFlag()) << "in step once sent";
    }
    QCXCenter *center = nullptr;
    TAdmServerList kept;
    std::string project, connection;
    PeerSide a;
    QProcess peer;
};

TEST_F(CloudQueriesTwoClients, AQuerySavedOnAReachesBAndRenamesChangesAndRemovalsFollow)
{
    SaveOnA("report", "select * from emp");
    EXPECT_EQ(AskB("open"), "report=select * from emp;") << "B opens the schema's queries";

    EXPECT_EQ(AskB("rename report monthly"), "renamed");
    ASSERT_TRUE(a.openQueries());
    // A single entry shows that the rename replaced "report" and left no second copy beside it.
    EXPECT_EQ(a.listing(), "monthly=select * from emp;") << "A sees the new name at its next sync";
    const auto monthly = a.schema->FindQuery("monthly");
    EXPECT_EQ(monthly->qcxCreatedUser(), "Ada") << "a first name alone, no space after it";
    EXPECT_EQ(monthly->qcxModifiedUser(), "bob@example.com") << "no name: the address";
    // "select * from emp" is 17 bytes long.
    EXPECT_EQ(monthly->qcxFileSize(), 17);
    EXPECT_GT(monthly->qcxModifiedTimestamp(), 0);

    // Both change it: A is asked and keeps its own.
    EXPECT_EQ(AskB("write monthly select 2 from dual"), "written");
    // This open sends B's text first, so A's edit below meets a newer version at the service. A
    // writes only its file, and the conflict therefore comes up at A's next openQueries.
    EXPECT_EQ(AskB("open"), "monthly=select 2 from dual;");
    ASSERT_TRUE(SaveQueryText(a.schema->FindQuery("monthly")->path(), "select 1 from dual"));
    QStringList questions;
    // The button is found by its localized label. If no button matches, the box is rejected, so
    // that the sync is not left waiting for an answer.
    center->setQuestionAnswerer([&](QMessageBox *sheet) {
        questions << sheet->text();
        for (QAbstractButton *button : sheet->buttons())
            if (button->text() == Localized("keeplocalversion"))
                return button->click();
        sheet->reject();
    });
    ASSERT_TRUE(a.openQueries());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(a.listing(), "monthly=select 1 from dual;");
    EXPECT_EQ(AskB("open"), "monthly=select 1 from dual;") << "the chosen side reached B";

    // A removes it; B's copy goes.
    EXPECT_TRUE(TAdmQuery::dropQueries({a.schema->FindQuery("monthly")}));
    EXPECT_FALSE(QFileInfo::exists(a.schema->savepath() + "/SCOTT/monthly.sql"));
    EXPECT_EQ(AskB("open"), "");
}

// What the centre tells its query delegates after a removal or a rename.
class QueryOutcomes : public QObject, public QCXCenterQCXQueryDelegate
{
public:
    void didDeleteCloudQueryWithCenter(QCXCenter *, bool success) override
    {
        told.push_back({"delete", success});
    }
    void didRenameCloudQueryWithCenter(QCXCenter *, bool success) override
    {
        told.push_back({"rename", success});
    }
    // Kept as a list and compared whole, so a report that comes twice or under the wrong kind
    // fails the case.
    std::vector<std::pair<std::string, bool>> told;
};

TEST_F(CloudQueriesTwoClients, RemovingOrRenamingAQueryReportsTheLibrarysSuccessToCompletionAndDelegates)
{
    SaveOnA("old", "select 1 from dual");
    SaveOnA("taken", "select 2 from dual");
    QueryOutcomes delegate;
    center->addQCXQueryDelegate(&delegate);
    // The cases build on one another and must keep their order: "old" survives the refused rename,
    // becomes "new" in the second case, and "taken" is removed in the third. Each lambda looks its
    // query up only when run, after the reload of the case before.
    const struct
    {
        const char *what;
        std::function<void(const QCXCenter::QueryDone &)> run;
        bool success;
        const char *told;
        const char *listingAfter;
    } cases[] = {
        {"a rename onto another query",
         [&](const auto &done) { center->renameCloudQuery(a.schema->FindQuery("old"), "taken", done); },
         false, "rename", "old=select 1 from dual;taken=select 2 from dual;"},
        {"a rename",
         [&](const auto &done) { center->renameCloudQuery(a.schema->FindQuery("old"), "new", done); }, true,
         "rename", "new=select 1 from dual;taken=select 2 from dual;"},
        {"a removal", [&](const auto &done) { center->removeCloudQuery(a.schema->FindQuery("taken"), done); },
         true, "delete", "new=select 1 from dual;"},
    };
    for (const auto &c : cases) {
        delegate.told.clear();
        int completions = 0;
        // Starts as the opposite of what is expected, so a completion that never comes cannot pass
        // for the right result.
        bool success = !c.success;
        c.run([&](bool s) {
            ++completions;
            success = s;
        });
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_EQ(success, c.success) << c.what;
        EXPECT_EQ(delegate.told, (std::vector<std::pair<std::string, bool>>{{c.told, c.success}})) << c.what;
        a.schema->GetQueriesLocalAndReloadCategories(false);
        EXPECT_EQ(a.listing(), c.listingAfter) << c.what;
    }
    // The delegate is a local of this test while the centre lives on, so it has to be taken out
    // before the test ends.
    center->removeQCXQueryDelegate(&delegate);
    EXPECT_EQ(AskB("open"), "new=select 1 from dual;");
}

TEST_F(CloudQueriesTwoClients, AnAnswerOfSevenMarksTheServiceUnderMaintenanceUntilTheNextAnswer)
{
    ASSERT_EQ(
        service->post("/_test/fault", json{{"path", "/v1/queries/list"}, {"maintenance", true}}.dump()).first,
        200);
    // The opening still has to finish: the dirty flag notification is expected even when the
    // service answers with maintenance.
    ASSERT_TRUE(a.openQueries());
    EXPECT_TRUE(center->isUnderMaintenance());
    // Posting the same path without a fault takes the maintenance answer off again.
    ASSERT_EQ(service->post("/_test/fault", json{{"path", "/v1/queries/list"}}.dump()).first, 200);
    ASSERT_TRUE(a.openQueries());
    EXPECT_FALSE(center->isUnderMaintenance());
}

TEST_F(CloudQueriesTwoClients, AfterASyncQueriesInStepAreCleanAndAnotherProjectsAreLeftAlone)
{
    SaveOnA("sent", "select 1 from dual");
    ASSERT_TRUE(SaveQueryText(a.schema->savepath() + "/SCOTT/edited.sql", "select 2 from dual"));
    // A name the disk holds decomposed is looked up in NFC, as the service has it.
    const QString decomposed = QStringLiteral("Cafe") + QChar(0x0301);
    ASSERT_TRUE(SaveQueryText(a.schema->savepath() + "/SCOTT/" + decomposed + ".sql", "select 4 from dual"));
    ASSERT_TRUE(a.openQueries());
    // No "*" on any of the three: "edited" and the decomposed name were only written to disk, and
    // the sync on opening brought them in step.
    EXPECT_EQ(a.listing(), decomposed.toStdString() +
                               "=select 4 from dual;edited=select 2 from dual;sent=select 1 from dual;");
    EXPECT_EQ(a.schema->FindQuery(decomposed)->qcxCreatedUser(), "Ada") << "its cloud information found";
    // Changed here after the sync: not in step until sent.
    ASSERT_TRUE(SaveQueryText(a.schema->savepath() + "/SCOTT/edited.sql", "select 3 from dual"));
    const auto sent = a.schema->FindQuery("sent");
    // The text of "sent" still matches the service, so an update that ignored the project would
    // clear the flag set here.
    sent->setQcxProjectUUID("another project");
    sent->setQcxDirtyFlag(true);
    bool done = false;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        QCXObjectDidUpdateDirtyFlagNotification, &context, [&](const Notification &n) {
            EXPECT_EQ(n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT), 1);
            done = true;
        });
    center->updateQueryDirtyFlagAsyncWithData(QCXCenterQuerySyncData::querySyncDataByLevelObject(a.schema),
                                              false, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_TRUE(a.schema->FindQuery("edited")->qcxDirtyFlag());
    EXPECT_TRUE(sent->qcxDirtyFlag()) << "another project's query keeps its flag";
}

TEST_F(CloudQueriesTwoClients, AQuerySavedOfflineStaysDirtyUntilTheNextSync)
{
    // The probe belongs to this process's centre only. B stays online, so its empty listing
    // further down shows that nothing reached the service.
    center->setNetworkProbe([] { return false; });
    ASSERT_TRUE(SaveQueryText(a.schema->savepath() + "/SCOTT/later.sql", "select sysdate from dual"));
    a.schema->GetQueriesLocalAndReloadCategories(false);
    const auto query = a.schema->FindQuery("later");
    ASSERT_TRUE(query);
    query->setQcxDirtyFlag(true);
    // Starts true, so only a completion called with false can satisfy the check.
    bool sent = true;
    center->addOrUpdateCloudQuery(query, [&](bool success) { sent = success; });
    EXPECT_FALSE(sent) << "offline: nothing sent";
    EXPECT_EQ(AskB("open"), "");
    ASSERT_TRUE(a.openQueries());
    EXPECT_EQ(a.listing(), "later*=select sysdate from dual;") << "dirty while offline";

    // An empty function takes the probe away again, and the next opening sends the waiting query
    // without another save.
    center->setNetworkProbe({});
    ASSERT_TRUE(a.openQueries());
    EXPECT_EQ(a.listing(), "later=select sysdate from dual;") << "sent at the next sync";
    EXPECT_EQ(AskB("open"), "later=select sysdate from dual;");
}

} // namespace
