// Several saved queries at once: copied, moved or dropped through the saved-query model with the
// program's sync centre signed in at a started service, one progress window for the batch and one
// sheet with what went wrong.

#include "QueryTold.h"
#include "SyncServiceSuite.h"
#include "access/SQLConnection.h"
#include "access/SQLConnectionBase.h"
#include "cloud/QCXBatchTally.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "support/CenterSignIn.h"
#include "support/PostedCalls.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kBatchPassword = "seven amber kites 4 noon";

// What the progress windows of a batch show: how many opened, and the titles they had.
class BatchProgressWatch : public QObject
{
public:
    // The filter sits on the application, not on a window, so it also sees a progress window that
    // is created after the watch. Make the watch before the batch starts, or its first Show event
    // is missed.
    BatchProgressWatch() { qApp->installEventFilter(this); }
    ~BatchProgressWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;
    QStringList titles;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Events of the whole application pass through here. Anything that is not a dialog with
        // the progress window's object name is left uncounted.
        auto *window = qobject_cast<QDialog *>(object);
        if (!window || window->objectName() != QLatin1String("QCXProgressWindow"))
            return false;
        // Each Show event counts, so a window hidden and shown again between two files gives 2. An
        // expected count of 1 therefore also proves that the window stayed up for the batch.
        if (event->type() == QEvent::Show)
            ++shown;
        // Cleared titles and direct repeats are left out: the changes "alpha", "alpha", "", "beta"
        // are kept as "alpha", "beta". A title that returns after a different one is listed again.
        if (event->type() == QEvent::WindowTitleChange && !window->windowTitle().isEmpty() &&
            (titles.isEmpty() || titles.last() != window->windowTitle()))
            titles << window->windowTitle();
        // False lets the event go on to the window, so watching does not change how the window
        // behaves.
        return false;
    }
};

// A connection with its schema SCOTT and its folder.
struct BatchSide
{
    TAdmServerPtr server;
    std::shared_ptr<TAdmSchema> schema;

    // An empty project makes a plain local connection, and the connection id is then ignored. With
    // a project, the sync flag and both ids are set as temporary values first and committed
    // together.
    void make(const QString &name, const std::string &project, const std::string &connection)
    {
        server = TAdmServer::GetInstanceByServerType(3);
        server->setName(name);
        const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/batch/" + name;
        // The folder has the same name in each test, so files of an earlier test or run are
        // removed here. Otherwise they would turn up when the schema's queries are loaded from
        // disk.
        QDir(folder).removeRecursively();
        server->setSavepath(folder);
        if (!project.empty()) {
            server->setQcxSyncTmp(true);
            server->setQcxUUIDTmp(QString::fromStdString(connection));
            server->setQcxProjectUUIDTmp(QString::fromStdString(project));
            server->qcxCommitTmp();
        }
        // The schema is looked up through the server's own SQL connection, so the server has to
        // exist by this point.
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("SCOTT");
        schema->setServer(server);
    }
    QString pathOf(const QString &name) const { return schema->savepath() + "/SCOTT/" + name + ".sql"; }
    // The schema's queries of these names, saved with their names as text.
    QList<std::shared_ptr<TAdmQuery>> save(const QStringList &names) const
    {
        // The text names its file: "alpha" is saved as select 'alpha' from dual. The failure of
        // one save is reported and the loop goes on to the next name.
        for (const QString &name : names)
            EXPECT_TRUE(SaveQueryText(pathOf(name), ("select '" + name + "' from dual").toUtf8()));
        // The files were written behind the schema's back, so its list has to be read again from
        // disk before FindQuery() can find them. Nothing goes to the service here.
        schema->GetQueriesLocalAndReloadCategories(false);
        QList<std::shared_ptr<TAdmQuery>> queries;
        // The result follows the order of the names given, not that of the schema's list, so a
        // test can rely on queries[1] being its second name.
        for (const QString &name : names)
            queries << schema->FindQuery(name);
        return queries;
    }
};

// Each test starts signed in, with a cloud connection ORCL in project P and a local connection
// LOCAL, both with empty folders. The centre and the server and project lists are shared by the
// whole program, so whatever SetUp() changes in them TearDown() has to put back.
class CloudQueryBatches : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("center-batch"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        // Copies of the program's own lists are taken before the test replaces them, and
        // TearDown() restores them from here.
        keptServers = TAdmServer::servers();
        keptProjects = TAdmProject::projects();
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"}, {"password", kBatchPassword}}));
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kBatchPassword), QCX_OK);
        project =
            json::parse(
                service
                    ->post("/_test/project",
                           json{{"owner", "ada@example.com"}, {"proj_name", "P"}, {"members", {}}}.dump())
                    .second)
                .value("proj_id", "");
        // The upload needs the ticket of the signed-in user and the id of the project, so it comes
        // after the sign-in and after the project was made.
        json body{{"ticket", ticket()},
                  {"proj_id", project},
                  {"conn_name", "ORCL"},
                  {"conn_type", "ORA"},
                  {"json", "{}"}};
        connection =
            json::parse(service->post("/v1/connections/upload", body.dump()).second).value("conn_id", "");
        // An answer without a conn_id gives an empty string. Stopping here keeps the tests from
        // failing later against a connection the service does not know.
        ASSERT_FALSE(connection.empty());
        cloud.make("ORCL", project, connection);
        local.make("LOCAL", "", "");
        // From here the program knows just these two connections, so lookups over the list cannot
        // meet those of another test.
        TAdmServer::servers() = TAdmServerList{cloud.server, local.server};
        auto owned = TAdmProject::initWithAdmObject();
        owned->setName("P");
        // This is the same id that the ORCL connection carries, which ties the connection to the
        // listed project.
        owned->setQcxProjectUUID(QString::fromStdString(project));
        TAdmProject::projects() = {owned};
        center->setNetworkProbe([] { return true; }); // the local service is reached whatever the host says
        center->addQCXQueryDelegate(&told);
        // Without an answerer a message sheet would wait for a user. This one keeps the text and
        // clicks the first button, so the number of kept texts is the number of sheets shown.
        center->setQuestionAnswerer([this](QMessageBox *sheet) {
            sheets << sheet->text();
            sheet->buttons().first()->click();
        });
    }
    void TearDown() override
    {
        RunPostedCalls(); // notices still queued go to this test's observers, not the next one's
        // The centre outlives the test, while the observer and the answerer refer to members of
        // this fixture. Both must be taken off before the fixture is destroyed.
        center->removeQCXQueryDelegate(&told);
        center->setQuestionAnswerer(nullptr);
        center->setNetworkProbe({});
        korvane::test::SignOutCenter();
        TAdmServer::servers() = keptServers;
        TAdmProject::projects() = keptProjects;
    }
    std::string ticket() const { return qcx_string_get(center->korvaneSyncData()->ticket->ticket); }
    // The names the service holds in the cloud schema, in name order.
    QStringList cloudNames() const
    {
        json body{{"ticket", ticket()},
                  {"proj_id", project},
                  {"conn_id", connection},
                  {"catalog_name", "default"},
                  {"schema_name", "SCOTT"}};
        const json listed =
            json::parse(service->post("/v1/queries/list", body.dump()).second, nullptr, false);
        QStringList names;
        for (const json &file : listed.value("files", json::array()))
            names << QString::fromStdString(file.value("file_name", ""));
        // Sorting makes the result independent of the order in which the service lists its files,
        // so the expected lists are written in name order.
        names.sort();
        return names;
    }
    // The query calls the service answered, in order ("upload 200", ...).
    QStringList queryCalls() const
    {
        // Reading the log does not empty it: a second call in the same test returns the earlier
        // entries again, followed by the new ones.
        const json seen = json::parse(service->post("/_test/requests", "{}").second);
        QStringList calls;
        for (const json &r : seen["requests"]) {
            const std::string path = r.value("path", "");
            // The list calls are left out because cloudNames() makes them itself. The prefix
            // "/v1/queries/" is 12 characters long, so "/v1/queries/upload" answered with 200
            // becomes "upload 200".
            if (path.rfind("/v1/queries/", 0) == 0 && path != "/v1/queries/list")
                calls << QString("%1 %2")
                             .arg(QString::fromStdString(path.substr(12)))
                             .arg(r.value("status", 0));
        }
        return calls;
    }
    // The service answers 403 for calls about this file name, uploads as well as removals. A
    // failed ASSERT leaves this helper alone and the calling test goes on.
    void refuse(const QString &name)
    {
        ASSERT_EQ(
            service
                ->post(
                    "/_test/file_fault",
                    json{{"file_name", name.toStdString()}, {"status", 403}, {"error", "forbidden"}}.dump())
                .first,
            200);
    }
    QStringList waitForNotices(NoticeRecorder &recorder, int count)
    {
        // Notices arrive through the event loop, so the wait runs events until enough have come or
        // ten seconds have passed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.notices.size() >= count; }, 10000));
        EXPECT_TRUE(RunPostedCalls()) << "a notice too many would be posted by now";
        // The whole list is returned and not just the first count entries, so comparing it also
        // shows a surplus notice.
        return recorder.notices;
    }
    QCXCenter *center = nullptr;
    TAdmServerList keptServers;
    QList<TAdmProjectPtr> keptProjects;
    std::string project, connection;
    BatchSide cloud, local;
    // The centre holds the address of this object between SetUp() and TearDown().
    QueryTold told;
    QStringList sheets;
};

TEST_F(CloudQueryBatches, CopyingThreeLocalQueriesIntoACloudSchemaUploadsThemUnderOneWindow)
{
    const auto queries = local.save({"alpha", "beta", "gamma"});
    // The Will notice is recorded as well, though none is expected. The list compared at the end
    // holds a single Did notice, which proves that no Will was posted.
    NoticeRecorder recorder({QCXObjectDidAddOrUpdateNotification, QCXObjectWillAddOrUpdateNotification},
                            QCX_NOTIFY_KEY_OBJECT_TYPE, QCX_NOTIFY_KEY_SYNC_RESULT);
    BatchProgressWatch watch;
    QList<std::shared_ptr<TAdmQuery>> copies;
    EXPECT_TRUE(TAdmQuery::duplicateQueries(queries, cloud.schema, &copies));

    EXPECT_EQ(watch.shown, 1) << "one window for the batch";
    // One title is expected per file, in the order the queries were given, since the same window
    // is renamed as the batch moves on.
    QStringList expectedTitles;
    for (const char *name : {"alpha", "beta", "gamma"})
        expectedTitles << LocalizedFormat("updatingtokorvanecloud", name);
    EXPECT_EQ(watch.titles, expectedTitles);
    EXPECT_EQ(cloudNames(), (QStringList{"alpha", "beta", "gamma"}));
    EXPECT_EQ(queryCalls(), (QStringList{"upload 200", "upload 200", "upload 200"}));
    ASSERT_EQ(copies.size(), 3);
    for (const auto &copy : copies) {
        EXPECT_FALSE(copy->qcxDirtyFlag()) << copy->name().toStdString() << " is in step";
        // The pointers are compared, not the names: the copy handed back has to be the very object
        // in the schema's list, or later changes to its flags would not show there.
        EXPECT_EQ(cloud.schema->FindQuery(copy->name()), copy) << "the listed query is the one sent";
    }
    EXPECT_TRUE(QFileInfo::exists(local.pathOf("beta"))) << "a copy leaves the original";
    EXPECT_EQ(told.told, QStringList{"did add 1"}) << "no Will for a batch";
    // A recorded notice is its name followed by the values of the two keys given to the recorder,
    // here the object type and then the sync result. The 0 at the end is success.
    EXPECT_EQ(waitForNotices(recorder, 1), QStringList{"QCXObjectDidAddOrUpdateNotification 5 0"});
    EXPECT_TRUE(sheets.isEmpty()) << "nothing to report";
}

TEST_F(CloudQueryBatches, ARefusedFileIsNamedInTheOneEndSheetAndTheOthersStillGo)
{
    const auto queries = cloud.save({"first", "second", "third"});
    // The refused file is the middle one, so the test sees both that the file before it stays
    // uploaded and that the one after it is still sent.
    refuse("second");
    NoticeRecorder recorder({QCXObjectDidAddOrUpdateNotification}, QCX_NOTIFY_KEY_OBJECT_TYPE,
                            QCX_NOTIFY_KEY_SYNC_RESULT);
    // It starts as true, so a completion that never ran would fail the check below. The values are
    // read right after the call, which means the completion has to run before the call returns.
    bool success = true;
    QList<std::shared_ptr<TAdmQuery>> failed;
    center->addOrUpdateCloudQueries(queries, [&](bool s, const QList<std::shared_ptr<TAdmQuery>> &f) {
        success = s;
        failed = f;
    });
    EXPECT_FALSE(success);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first(), queries[1]);
    EXPECT_EQ(queryCalls(), (QStringList{"upload 200", "upload 403", "upload 200"})) << "all three tried";
    EXPECT_EQ(cloudNames(), (QStringList{"first", "third"}));
    ASSERT_EQ(sheets.size(), 1) << "one sheet for the batch";
    EXPECT_EQ(sheets.first().trimmed(),
              LocalizedWithArguments("cloudbatchnotsent", {"second", QCXGetErrMessage(QCX_ERR_FORBIDDEN)}));
    EXPECT_EQ(told.told, QStringList{"did add 0"});
    EXPECT_EQ(waitForNotices(recorder, 1), QStringList{"QCXObjectDidAddOrUpdateNotification 5 1"})
        << "the library's result of the file that failed";
    // A refusal of one file, unlike a maintenance answer, must not put the centre into its
    // maintenance state.
    EXPECT_FALSE(center->isUnderMaintenance());
}

TEST_F(CloudQueryBatches, EveryFailedFileIsNamedEvenBeyondFiveMessages)
{
    QStringList names;
    // Seven names, q1 to q7, go past the five of the test's name, so a sheet that stopped naming
    // files there would not match.
    for (int i = 1; i <= 7; ++i)
        names << QString("q%1").arg(i);
    const auto queries = cloud.save(names);
    for (const QString &name : names)
        refuse(name);
    // The queries were saved on disk but never uploaded. The fault set for each name decides the
    // answer, and seven equal refusals are expected as one message with the names joined by
    // commas.
    EXPECT_FALSE(TAdmQuery::dropQueries(queries));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first().trimmed(),
              LocalizedWithArguments("cloudbatchnotremoved",
                                     {names.join(", "), QCXGetErrMessage(QCX_ERR_FORBIDDEN)}));
    // A file on disk may go only once the service has removed its copy, so a refused removal has
    // to leave all seven files in place.
    for (const QString &name : names)
        EXPECT_TRUE(QFileInfo::exists(cloud.pathOf(name)))
            << name.toStdString() << " kept: not removed there";
}

TEST_F(CloudQueryBatches, AnAnswerOfSevenStopsTheBatchAndSaysTheServiceIsUnderMaintenance)
{
    const auto queries = cloud.save({"first", "second", "third"});
    ASSERT_EQ(
        service->post("/_test/fault", json{{"path", "/v1/queries/upload"}, {"maintenance", true}}.dump())
            .first,
        200);
    NoticeRecorder recorder({QCXObjectDidAddOrUpdateNotification}, QCX_NOTIFY_KEY_OBJECT_TYPE,
                            QCX_NOTIFY_KEY_SYNC_RESULT);
    bool success = true;
    // The list starts with an entry in it, so finding it empty afterwards proves that the
    // completion ran and replaced it.
    QList<std::shared_ptr<TAdmQuery>> failed{queries.first()};
    center->addOrUpdateCloudQueries(queries, [&](bool s, const QList<std::shared_ptr<TAdmQuery>> &f) {
        success = s;
        failed = f;
    });
    EXPECT_FALSE(success);
    EXPECT_TRUE(failed.isEmpty()) << "a stop is no failed file";
    EXPECT_EQ(queryCalls(), QStringList{"upload 503"}) << "the files after it are not tried";
    EXPECT_TRUE(center->isUnderMaintenance());
    ASSERT_EQ(sheets.size(), 1);
    // The sheet names the file at which the batch stopped, although that file is not in the failed
    // list.
    EXPECT_EQ(sheets.first().trimmed(), LocalizedWithArguments("cloudbatchstopped", {"first"}));
    EXPECT_EQ(waitForNotices(recorder, 1), QStringList{"QCXObjectDidAddOrUpdateNotification 5 7"});

    // A failure before the stop is named too, ahead of it.
    ASSERT_EQ(service->post("/_test/fault", json{{"path", "/v1/queries/upload"}}.dump()).first, 200);
    // The fault on the whole path has been lifted, so faults by file name now decide: "first" is
    // refused with 403 and the batch goes on, then "second" answers 503 and ends it before
    // "third".
    refuse("first");
    ASSERT_EQ(service
                  ->post("/_test/file_fault",
                         json{{"file_name", "second"}, {"status", 503}, {"error", "undermaintenance"}}.dump())
                  .first,
              200);
    // Sheets add up over a test, so the one from the first half is dropped before the second is
    // counted.
    sheets.clear();
    center->addOrUpdateCloudQueries(queries, [&](bool s, const QList<std::shared_ptr<TAdmQuery>> &f) {
        success = s;
        failed = f;
    });
    EXPECT_FALSE(success);
    EXPECT_EQ(failed, QList<std::shared_ptr<TAdmQuery>>{queries.first()});
    // The request log still begins with the "upload 503" of the first half, and mid(1) skips it.
    // Two calls remain for three files, so "third" was not tried.
    EXPECT_EQ(queryCalls().mid(1), (QStringList{"upload 403", "upload 503"}));
    ASSERT_EQ(sheets.size(), 1);
    // Both parts share one sheet, separated by an empty line: first the refused file with its
    // reason, then the file that stopped the batch.
    EXPECT_EQ(sheets.first().trimmed(),
              LocalizedWithArguments("cloudbatchnotsent", {"first", QCXGetErrMessage(QCX_ERR_FORBIDDEN)}) +
                  "\n\n" + LocalizedWithArguments("cloudbatchstopped", {"second"}));
    EXPECT_TRUE(center->isUnderMaintenance());
}

TEST_F(CloudQueryBatches, DroppingSeveralCloudQueriesRemovesThemThereAndHere)
{
    const auto queries = cloud.save({"one", "two", "three"});
    bool sent = false;
    // The queries have to be at the service before their removal can be tested, so this upload is
    // a precondition and the test ends if it fails.
    center->addOrUpdateCloudQueries(queries, [&](bool s, const auto &) { sent = s; });
    ASSERT_TRUE(sent);
    // The upload has already told the observer of its result. Clearing that leaves only what the
    // removal reports.
    told.told.clear();
    NoticeRecorder recorder({QCXObjectDidDeleteNotification}, QCX_NOTIFY_KEY_OBJECT_TYPE,
                            QCX_NOTIFY_KEY_SYNC_RESULT);
    BatchProgressWatch watch;
    // The first and the last query are dropped and the middle one stays, which shows that the
    // removal follows the objects given and not their place in the list.
    EXPECT_TRUE(TAdmQuery::dropQueries({queries[0], queries[2]}));
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(watch.titles, (QStringList{LocalizedFormat("deletingfromkorvanecloud", "one"),
                                         LocalizedFormat("deletingfromkorvanecloud", "three")}));
    EXPECT_EQ(cloudNames(), QStringList{"two"});
    EXPECT_FALSE(QFileInfo::exists(cloud.pathOf("one")));
    EXPECT_TRUE(QFileInfo::exists(cloud.pathOf("two")));
    EXPECT_FALSE(QFileInfo::exists(cloud.pathOf("three")));
    EXPECT_EQ(cloud.schema->queries().size(), 1) << "the list follows";
    EXPECT_EQ(told.told, QStringList{"did delete 1"});
    EXPECT_EQ(waitForNotices(recorder, 1), QStringList{"QCXObjectDidDeleteNotification 5 0"});
}

TEST_F(CloudQueryBatches, MovingQueriesOutOfTheCloudRemovesTheCloudCopiesAndKeepsTheMovedFiles)
{
    const auto queries = cloud.save({"kept", "moved"});
    bool sent = false;
    center->addOrUpdateCloudQueries(queries, [&](bool s, const auto &) { sent = s; });
    ASSERT_TRUE(sent);
    // Only the second query is moved. The moved file has to arrive in the local folder and leave
    // the cloud folder, while "kept" stays at the service.
    EXPECT_TRUE(TAdmQuery::moveQueriesWithoutAsking({queries[1]}, local.schema));
    EXPECT_EQ(cloudNames(), QStringList{"kept"});
    EXPECT_TRUE(QFileInfo::exists(local.pathOf("moved"))) << "the moved file is not lost with its cloud copy";
    EXPECT_FALSE(QFileInfo::exists(cloud.pathOf("moved")));

    // And back in, refused there: the listed query shows it is still to be sent.
    const auto back = local.schema->FindQuery("moved");
    ASSERT_TRUE(back);
    // The refusal is set only now because moving the query out needed the service to accept the
    // removal of the same file name.
    refuse("moved");
    EXPECT_FALSE(TAdmQuery::moveQueriesWithoutAsking({back}, cloud.schema));
    EXPECT_EQ(cloudNames(), QStringList{"kept"});
    // The move on disk is not undone by the refusal: the file has left the local folder, and the
    // query in the cloud schema stays marked as dirty.
    EXPECT_FALSE(QFileInfo::exists(local.pathOf("moved")));
    ASSERT_TRUE(cloud.schema->FindQuery("moved"));
    EXPECT_TRUE(cloud.schema->FindQuery("moved")->qcxDirtyFlag());
    // The count covers the whole test, so the first move, which succeeded, showed no sheet.
    EXPECT_EQ(sheets.size(), 1);
}

TEST_F(CloudQueryBatches, EmptyAndModelOnlyBatchesCallNothing)
{
    auto model = std::make_shared<TAdmModel>();
    model->init();
    model->setName("design");
    NoticeRecorder recorder({QCXObjectDidAddOrUpdateNotification, QCXObjectDidDeleteNotification},
                            QCX_NOTIFY_KEY_OBJECT_TYPE, QCX_NOTIFY_KEY_SYNC_RESULT);
    // An empty batch completes with false, while a batch holding just a model completes with true.
    // Of the four cases only the removal of a model is told to the observer and posted as a
    // notice.
    const struct
    {
        const char *name;
        bool removal;
        QList<std::shared_ptr<TAdmFile>> files;
        bool success;
        QStringList told, notices;
    } cases[] = {
        {"empty upload", false, {}, false, {}, {}},
        {"empty removal", true, {}, false, {}, {}},
        {"models upload", false, {model}, true, {}, {}},
        {"models removal", true, {model}, true, {"did delete 1"}, {"QCXObjectDidDeleteNotification 5 0"}},
    };
    for (const auto &c : cases) {
        told.told.clear();
        recorder.notices.clear();
        BatchProgressWatch watch;
        int completions = 0;
        // Both values start as the opposite of what is expected, success inverted and the failed
        // list filled, so a completion that did not set them cannot pass.
        bool success = !c.success;
        QList<std::shared_ptr<TAdmFile>> failed{model};
        const auto done = [&](bool s, const QList<std::shared_ptr<TAdmFile>> &f) {
            ++completions;
            success = s;
            failed = f;
        };
        if (c.removal)
            center->dispatchSyncRemoveFromCloudWithObjects(c.files, done);
        else
            center->dispatchSyncAddOrUpdateToCloudWithObjects(c.files, done);
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(success, c.success) << c.name;
        EXPECT_TRUE(failed.isEmpty()) << c.name;
        EXPECT_EQ(watch.shown, 1) << c.name << ": the window opens and closes";
        // The centre may have no progress window any more or keep a hidden one. Either is
        // accepted, as long as none is left on the screen.
        EXPECT_TRUE(!center->progressWindow() || !center->progressWindow()->isVisible()) << c.name;
        EXPECT_EQ(told.told, c.told) << c.name;
        EXPECT_TRUE(RunPostedCalls()) << c.name << ": the notices posted";

        EXPECT_EQ(recorder.notices, c.notices) << c.name << ": " << recorder.notices.join("|").toStdString();
    }
    // This covers all four cases together: no query call reached the service, not even for the
    // removal that counted as a success.
    EXPECT_TRUE(queryCalls().isEmpty());
    EXPECT_TRUE(sheets.isEmpty());
}

TEST_F(CloudQueryBatches, AConnectionChangedWhileOfflineIsSentBeforeItsQueries)
{
    const auto queries = local.save({"report"});
    // The flag stands for a change that was not sent yet. Nothing else about the connection is
    // altered, so a second connection upload can only come from the flag.
    cloud.server->setQcxDirtyFlag(true);
    ASSERT_TRUE(TAdmQuery::duplicateQueries(queries, cloud.schema));
    const json seen = json::parse(service->post("/_test/requests", "{}").second);
    QStringList paths;
    for (const json &r : seen["requests"])
        if (const std::string path = r.value("path", "");
            path.rfind("/v1/connections/", 0) == 0 || path == "/v1/queries/upload")
            paths << QString::fromStdString(path);
    // At least three calls are needed: the upload made in SetUp(), the changed connection sent
    // again, and the query itself.
    ASSERT_GE(paths.size(), 3) << paths.join(" ").toStdString();
    EXPECT_EQ(paths.first(), "/v1/connections/upload") << "the test's own upload";
    // With the calls connection, connection, query, mid(1) leaves connection, query and the index
    // is 1. An index of 0 would mean the query went before the connection, and -1 that it was not
    // sent.
    EXPECT_TRUE(paths.mid(1).indexOf("/v1/queries/upload") > 0) << "the connection went again first";
    EXPECT_EQ(paths.last(), "/v1/queries/upload");
}

// The batch's result over the codes of its files: the first failure wins, 7 ends it.
TEST(QCXBatchTally, FirstFailureWinsAndSevenStops)
{
    // No codes at all give -1, which is not a success. In 3, 5, 0 the later 5 does not replace the
    // 3, and in 0, 3, 7, 0 the 7 ends the batch after three codes while the result stays 3.
    const struct
    {
        std::vector<int> codes;
        int result;
        size_t counted;
    } cases[] = {
        {{}, -1, 0},       {{0, 0, 0}, 0, 3}, {{0, 3, 0}, 3, 3},
        {{3, 5, 0}, 3, 3}, {{7, 0, 0}, 7, 1}, {{0, 3, 7, 0}, 3, 3},
    };
    for (const auto &c : cases) {
        QCXBatchTally tally;
        size_t counted = 0;
        for (int code : c.codes) {
            // Counted before the code is recorded, so the code that stops the batch is included:
            // 7, 0, 0 gives 1 and not 0.
            ++counted;
            if (!tally.record(code))
                break;
        }
        EXPECT_EQ(tally.result(), c.result) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(counted, c.counted) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(tally.succeeded(), c.result == 0);
    }
}

} // namespace
