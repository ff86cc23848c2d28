// Model files of a cloud project between two clients, each its own process with the program's sync
// centre signed in and the program's model list (QCXCloudModels) as its main controller: this test is
// client A, and it starts client B as a second run of this binary that takes commands on its standard
// input. A file placed in a project's model folder goes up, comes down on B at its full sync, and
// renames and removals follow; the centre's list sync, removal and dirty flags are checked on A.

#include "SyncServiceSuite.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCloudModels.h"
#include "cloud/QCXFileCallbacks.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/PostedCalls.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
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

constexpr const char *kModelPeerPassword = "amber 4 orchard quietly";

// Bytes no text file would hold: a model file is opaque to the sync client.
constexpr char kDesignText[] = "KDM\0\x01\xff\xfe model \r\n end";
const QByteArray kDesignBytes = QByteArray(kDesignText, sizeof kDesignText - 1);

// The program's model list as the main controller, reacting to a full sync as the main window does.
class ModelController : public QObject, public QCXSyncModelHolder, public QCXCenterQCXBigSyncDelegate
{
public:
    QList<std::shared_ptr<TAdmModel>> cloudModels() const override { return models->cloudModels(); }
    std::mutex &objLock() override { return models->objLock(); }
    void didPerformBigSyncWithCenter(QCXCenter *center, bool) override
    {
        runOnMainQueue([this, center] { models->syncAllProjects(*center); });
    }
    std::shared_ptr<TAdmModel> model(const QString &fileName)
    {
        models->reload();
        std::lock_guard guard(models->objLock());
        for (const auto &found : models->cloudModels())
            if (found->fileName() == fileName)
                return found;
        return nullptr;
    }
    std::shared_ptr<QCXCloudModels> models = std::make_shared<QCXCloudModels>();
};

QString ProjectFolder(const std::string &project)
{
    return QCXCenter::localModelDirectory() + QLatin1Char('/') + QString::fromStdString(project);
}

bool PutBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// "name=hex;..." of the files in the project's model folder, in name order.
std::string Listing(const std::string &project)
{
    std::string text;
    for (const QFileInfo &entry : QDir(ProjectFolder(project)).entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
        text += entry.fileName().toStdString() + "=" + bytes.toHex().toStdString() + ";";
    }
    return text;
}

// The projects the library asked the host to list the model files of, through the host's own table.
std::vector<std::string> g_listedProjects;
void ListingModelFiles(struct_qcx_data *data, int32_t kind, const char *project, void *connection,
                       void *catalog, void *holder, struct_qcx_json *out)
{
    if (kind == 1 && project)
        g_listedProjects.push_back(project);
    korvane_sync_client_get_obj_files_json(data, kind, project, connection, catalog, holder, out);
}

// What the model delegates hear of removals.
class RemovalDelegate : public QObject, public QCXCenterQCXModelDelegate
{
public:
    void didDeleteCloudModelWithCenter(QCXCenter *, bool success) override { heard.push_back(success); }
    std::vector<bool> heard;
};

// Counts the notifications of a name with the model object type.
struct ModelNotices
{
    explicit ModelNotices(const char *name)
    {
        NotificationCenter::defaultCenter().addObserver(name, &context, [this](const Notification &n) {
            if (n.userInfo.value(QCX_NOTIFY_KEY_OBJECT_TYPE).toInt() != 4)
                return;
            results.push_back(n.userInfo.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt());
        });
    }
    bool waitFor(size_t count)
    {
        return QTest::qWaitFor([&] { return results.size() >= count; }, 30000);
    }
    QObject context;
    std::vector<int> results;
};

// A full sync, as at launch, and the model syncs it starts: answers once every project's models
// have their dirty flags.
bool FullSync(QCXCenter *center)
{
    ModelNotices flagged(QCXObjectDidUpdateDirtyFlagNotification);
    bool synced = false;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(QCXDidBigSyncNotification, &context,
                                                    [&](const Notification &) { synced = true; });
    center->sync();
    if (!QTest::qWaitFor([&] { return synced; }, 30000))
        return false;
    size_t projects = 0;
    for (const TAdmProjectPtr &project : TAdmProject::projects())
        projects += project && !project->qcxProjectUUID().isEmpty();
    return flagged.waitFor(projects);
}

// Client B: reads commands until "quit", answering each with one line.
TEST(CloudModelPeer, Serve)
{
    if (qEnvironmentVariableIsEmpty("KORVANE_MODEL_PEER"))
        GTEST_SKIP() << "started by CloudModelsTwoClients only";
    QCXCenter *center = QCXCenter::defaultCenter();
    ModelController controller;
    center->setMainController(&controller);
    center->addQCXBigSyncDelegate(&controller);
    ASSERT_EQ(korvane::test::SignInCenter(qgetenv("KORVANE_MODEL_PEER_SERVICE").toStdString(),
                                          "bob@example.com", kModelPeerPassword),
              QCX_OK);
    const std::string project = qgetenv("KORVANE_MODEL_PEER_PROJECT").toStdString();
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        std::string answer = "unknown";
        if (line == "sync")
            answer = FullSync(center) ? Listing(project) : "timeout";
        std::cout << "answer:" << answer << std::endl;
    }
    korvane::test::SignOutCenter();
    center->removeFromAllDelegates(&controller);
}

class CloudModelsTwoClients : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        StartService("center-models");
        QCXCenter::defaultCenter()->setMainController(controller = new ModelController);
    }
    static void TearDownTestSuite()
    {
        QCXCenter::defaultCenter()->removeFromAllDelegates(controller);
        delete controller;
        SyncServiceSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        center->addQCXBigSyncDelegate(controller);
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"}, {"password", kModelPeerPassword}}));
        ASSERT_TRUE(MakeAccount({{"name", "bob@example.com"}, {"password", kModelPeerPassword}}));
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kModelPeerPassword),
                  QCX_OK);
        project = MakeProject("P", {{"bob@example.com", "member"}});
        other = MakeProject("Q", json::object());
        ASSERT_TRUE(FullSync(center)) << "A knows its projects";
    }
    void TearDown() override
    {
        if (peer.state() != QProcess::NotRunning) {
            peer.write("quit\n");
            if (!peer.waitForFinished(20000))
                peer.kill();
        }
        center->setNetworkProbe({});
        korvane::test::SignOutCenter();
        TAdmProject::projects().clear();
        QDir(QCXCenter::localModelDirectory()).removeRecursively();
    }
    static std::string MakeProject(const std::string &name, const json &members)
    {
        const json body{{"owner", "ada@example.com"}, {"proj_name", name}, {"members", members}};
        return json::parse(service->post("/_test/project", body.dump()).second).value("proj_id", "");
    }
    void StartB()
    {
        peer.setProgram(QCoreApplication::applicationFilePath());
        peer.setArguments({"--gtest_filter=CloudModelPeer.Serve"});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KORVANE_MODEL_PEER", "1");
        environment.insert("KORVANE_MODEL_PEER_SERVICE", QString::fromStdString(service->address()));
        environment.insert("KORVANE_MODEL_PEER_PROJECT", QString::fromStdString(project));
        peer.setProcessEnvironment(environment);
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start();
        ASSERT_TRUE(peer.waitForStarted(10000));
    }
    // Client B's one-line answer to a command.
    std::string AskB(const std::string &command)
    {
        peer.write((command + "\n").c_str());
        while (peer.waitForReadyRead(60000) || peer.canReadLine()) {
            while (peer.canReadLine()) {
                const std::string line = peer.readLine().chopped(1).toStdString();
                if (line.rfind("answer:", 0) == 0)
                    return line.substr(7);
            }
        }
        return "no answer";
    }
    // The service's model files of the project: "name:subtype;" in name order.
    static std::string AtService(const std::string &projectId)
    {
        const json body{
            {"ticket", qcx_string_get(QCXCenter::defaultCenter()->korvaneSyncData()->ticket->ticket)},
            {"proj_id", projectId}};
        const json listed = json::parse(service->post("/v1/models/list", body.dump()).second, nullptr, false);
        std::map<std::string, std::string> files;
        for (const json &file : listed.value("files", json::array()))
            files[file.value("file_name", "")] = file.value("subtype", "");
        std::string text;
        for (const auto &[name, subtype] : files)
            text += name + ":" + subtype + ";";
        return text;
    }
    size_t ServiceCalls(const std::string &path) const
    {
        const json seen = json::parse(service->post("/_test/requests", "{}").second);
        size_t count = 0;
        for (const json &request : seen.value("requests", json::array()))
            count += request.value("path", "") == path;
        return count;
    }
    // Sends the files changed here as the program does when it becomes active again.
    int SendChanged()
    {
        ModelNotices synced(QCXObjectDidSyncCrossProjectObjectNotification);
        controller->models->syncChangedModels(*center);
        return synced.waitFor(1) ? synced.results.front() : -100;
    }

    static inline ModelController *controller = nullptr;
    QCXCenter *center = nullptr;
    std::string project, other;
    QProcess peer;
};

TEST_F(CloudModelsTwoClients, AModelPlacedOnAReachesBByteIdenticalAndRenamesAndRemovalsFollow)
{
    StartB();
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/design.kdml", kDesignBytes));
    EXPECT_EQ(SendChanged(), 0);
    EXPECT_EQ(AtService(project), "design.kdml:logical;");
    EXPECT_EQ(AskB("sync"), "design.kdml=" + kDesignBytes.toHex().toStdString() + ";") << "B's full sync";

    bool renamed = false;
    center->renameTAdmModel(controller->model("design.kdml"), "plan",
                            [&](bool success) { renamed = success; });
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(QFileInfo::exists(ProjectFolder(project) + "/plan.kdml")) << "the extension stays";
    EXPECT_EQ(AskB("sync"), "plan.kdml=" + kDesignBytes.toHex().toStdString() + ";");

    bool removed = false;
    RemovalDelegate delegate;
    center->addQCXModelDelegate(&delegate);
    ModelNotices deleted(QCXObjectDidDeleteNotification);
    center->removeTAdmModel(controller->model("plan.kdml"), [&](bool success) { removed = success; });
    EXPECT_TRUE(removed) << "the library's 0 is success for the completion";
    EXPECT_EQ(delegate.heard, std::vector<bool>{true}) << "and for the delegates";
    ASSERT_TRUE(deleted.waitFor(1));
    EXPECT_EQ(deleted.results.front(), 0);
    EXPECT_FALSE(QFileInfo::exists(ProjectFolder(project) + "/plan.kdml"));
    EXPECT_EQ(AskB("sync"), "") << "B's copy goes";
}

TEST_F(CloudModelsTwoClients, AModelChangedHereAndThereIsReplacedOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/shared.kdm", "from A"));
    EXPECT_EQ(SendChanged(), 0);
    // Another member changes it at the service; A changes its copy too.
    const QByteArray there = "from another member";
    const json listed =
        json::parse(service
                        ->post("/v1/models/list",
                               json{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                                    {"proj_id", project}}
                                   .dump())
                        .second);
    const json upload{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                      {"proj_id", project},
                      {"file_name", "shared.kdm"},
                      {"subtype", "physical"},
                      {"content", there.toHex().toStdString()},
                      {"md5", QCryptographicHash::hash(there, QCryptographicHash::Md5).toHex().toStdString()},
                      {"base_version", listed["files"][0].value("version", int64_t{0})}};
    ASSERT_EQ(service->post("/v1/models/upload", upload.dump()).first, 200);
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/shared.kdm", "changed on A"));

    const struct
    {
        QString button;
        QByteArray after;
    } answers[] = {{"no such button", "changed on A"}, {"keeplocalversion", "changed on A"}};
    for (const auto &answer : answers) {
        QStringList asked;
        center->setQuestionAnswerer([&](QMessageBox *sheet) {
            asked << sheet->text();
            for (QAbstractButton *button : sheet->buttons())
                if (button->text() == Localized(answer.button))
                    return button->click();
            sheet->reject();
        });
        ASSERT_TRUE(FullSync(center));
        EXPECT_EQ(asked.size(), 1) << answer.button.toStdString();
        EXPECT_EQ(ReadBytes(ProjectFolder(project) + "/shared.kdm"), answer.after)
            << answer.button.toStdString();
    }
    center->setQuestionAnswerer(nullptr);
    const json after =
        json::parse(service
                        ->post("/v1/models/download",
                               json{{"ticket", qcx_string_get(center->korvaneSyncData()->ticket->ticket)},
                                    {"proj_id", project},
                                    {"file_name", "shared.kdm"}}
                                   .dump())
                        .second);
    EXPECT_EQ(after.value("content", ""), QByteArray("changed on A").toHex().toStdString())
        << "this copy kept";
}

TEST_F(CloudModelsTwoClients, TheServiceKeepsModelFilesPerProjectForItsMembersOnly)
{
    const std::string ada = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
    const std::string eve =
        json::parse(service
                        ->post("/_test/account",
                               json{{"name", "eve@example.com"}, {"password", kModelPeerPassword}}.dump())
                        .second)
            .value("ticket", "");
    ASSERT_FALSE(eve.empty());
    const std::string emptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";
    const struct
    {
        const char *what, *path;
        json change;
        int status;
        const char *error;
    } cases[] = {
        {"no member", "/v1/models/upload", {{"ticket", eve}}, 403, "forbidden"},
        {"no model type", "/v1/models/upload", {{"subtype", "sketch"}}, 400, "badsubtype"},
        {"a name with a folder", "/v1/models/upload", {{"file_name", "../m.kdm"}}, 400, "badname"},
        {"a saved query names its connection", "/v1/queries/upload", json::object(), 404, "noconnection"},
        {"a model file", "/v1/models/upload", json::object(), 200, ""},
    };
    for (const auto &c : cases) {
        json body{{"ticket", ada}, {"proj_id", project}, {"file_name", "m.kdm"}, {"subtype", "physical"},
                  {"content", ""}, {"md5", emptyMd5},    {"base_version", 0}};
        body.update(c.change);
        const auto [status, answer] = service->post(c.path, body.dump());
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(json::parse(answer, nullptr, false).value("error", ""), c.error) << c.what;
    }
    EXPECT_EQ(AtService(project), "m.kdm:physical;");
    EXPECT_EQ(AtService(other), "") << "each project its own files";
}

TEST_F(CloudModelsTwoClients, AListedNameLeadingOutOfTheProjectFolderIsRefused)
{
    const json planted{
        {"files",
         {{{"file_name", "../m.kdm"}, {"version", 1}, {"md5", "0"}, {"subtype", "physical"}},
          {{"file_name", "sub/m.kdm"}, {"version", 1}, {"md5", "0"}, {"subtype", "physical"}}}},
        {"deleted", json::array()}};
    ASSERT_EQ(
        service->post("/_test/fault", json{{"path", "/v1/models/list"}, {"answer", planted}}.dump()).first,
        200);
    ASSERT_TRUE(FullSync(center));
    EXPECT_EQ(ServiceCalls("/v1/models/download"), 0u) << "nothing is fetched for such a name";
    EXPECT_FALSE(QFileInfo::exists(QCXCenter::localModelDirectory() + "/m.kdm"));
    EXPECT_EQ(Listing(project), "");
}

TEST_F(CloudModelsTwoClients, ModelsOfTwoProjectsGoUpInOneListAndAnEmptyListDoesNothing)
{
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/a.kdm", "first"));
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/b.kdmc", "second"));
    ASSERT_TRUE(PutBytes(ProjectFolder(other) + "/c.kdml", "third"));
    ASSERT_TRUE(PutBytes(ProjectFolder(other) + "/notes.txt", "not a model"));
    qcx_callback_client_file counting = QCXFileCallbackTable();
    counting.get_obj_files_json = ListingModelFiles;
    qcx_global_init_callback_client_file(&counting);
    g_listedProjects.clear();
    EXPECT_EQ(SendChanged(), 0);
    qcx_global_init_callback_client_file(&QCXFileCallbackTable());
    std::sort(g_listedProjects.begin(), g_listedProjects.end());
    std::vector<std::string> both{project, other};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(g_listedProjects, both) << "each project prepared once";
    EXPECT_EQ(ServiceCalls("/v1/models/list"), 2u + 2u) << "once per project here, after the two at setup";
    EXPECT_EQ(AtService(project), "a.kdm:physical;b.kdmc:conceptual;");
    EXPECT_EQ(AtService(other), "c.kdml:logical;");
    EXPECT_TRUE(controller->models->changedModels().isEmpty()) << "all in step";

    const size_t calls = ServiceCalls("/v1/models/list");
    bool completed = false;
    ModelNotices synced(QCXObjectDidSyncCrossProjectObjectNotification);
    center->syncModels({}, [&](bool, bool) { completed = true; });
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(WaitForDispatchedWork(20000));
    EXPECT_TRUE(RunPostedCalls());
    EXPECT_FALSE(completed);

    EXPECT_TRUE(synced.results.empty());
    EXPECT_EQ(ServiceCalls("/v1/models/list"), calls);
}

TEST_F(CloudModelsTwoClients, AfterASyncModelsInStepAreCleanAndAnotherProjectsKeepTheirFlag)
{
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/sent.kdm", "in step"));
    ASSERT_TRUE(PutBytes(ProjectFolder(other) + "/elsewhere.kdm", "other project"));
    EXPECT_EQ(SendChanged(), 0);
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/sent.kdm", "changed since"));
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/new.kdml", "never sent"));
    const auto elsewhere = controller->model("elsewhere.kdm");
    const auto fresh = controller->model("new.kdml");
    ASSERT_TRUE(elsewhere && fresh);
    elsewhere->setQcxDirtyFlag(false); // not in this project's list: marked dirty if it were visited
    controller->model("sent.kdm")->setQcxDirtyFlag(false);
    ModelNotices flagged(QCXObjectDidUpdateDirtyFlagNotification);
    center->updateModelDirtyFlagAsyncWithData(
        QCXCenterModelSyncData(QString::fromStdString(project), controller->models), false, {});
    ASSERT_TRUE(flagged.waitFor(1));
    EXPECT_EQ(flagged.results.front(), 1) << "a failed sync's update";
    EXPECT_TRUE(controller->model("sent.kdm")->qcxDirtyFlag()) << "changed since it was sent";
    EXPECT_TRUE(fresh->qcxDirtyFlag());
    EXPECT_FALSE(elsewhere->qcxDirtyFlag()) << "another project's model keeps its flag";

    ASSERT_TRUE(FullSync(center));
    EXPECT_FALSE(controller->model("sent.kdm")->qcxDirtyFlag()) << "sent by the project's sync";
    EXPECT_FALSE(fresh->qcxDirtyFlag());
}

TEST_F(CloudModelsTwoClients, TheCloudInformationOfAModelNamesWhoMadeItAndItsSize)
{
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/sized.kdmc", "twelve bytes"));
    EXPECT_EQ(SendChanged(), 0);
    ASSERT_TRUE(FullSync(center));
    const auto model = controller->model("sized.kdmc");
    ASSERT_TRUE(model);
    bool success = false;
    center->getModelCachedObjectInfoFromSyncWithTAdmModel(model, QString::fromStdString(project),
                                                          [&](bool ok) { success = ok; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return success; }, 10000)) << "on the calling queue";
    EXPECT_EQ(model->qcxCreatedUser(), "ada@example.com") << "no name: the address";
    EXPECT_EQ(model->qcxFileSize(), 12);
    EXPECT_GT(model->qcxModifiedTimestamp(), 0);

    const auto elsewhere =
        TAdmModel::modelWithPath(ProjectFolder(other) + "/sized.kdmc", QString::fromStdString(other));
    center->getModelCachedObjectInfoFromSyncWithTAdmModel(elsewhere, QString::fromStdString(other), {});
    EXPECT_EQ(elsewhere->qcxFileSize(), 0) << "another project has no such file";
}

TEST_F(CloudModelsTwoClients, OfflineTheProjectSyncCountsAsDoneAndARemovalFails)
{
    ASSERT_TRUE(PutBytes(ProjectFolder(project) + "/kept.kdm", "kept"));
    EXPECT_EQ(SendChanged(), 0);
    center->setNetworkProbe([] { return false; });
    bool success = false;
    ModelNotices synced(QCXObjectDidSyncNotification);
    center->syncModelWithData(QCXCenterModelSyncData(QString::fromStdString(project), controller->models),
                              [&](bool ok, bool) { success = ok; });
    ASSERT_TRUE(synced.waitFor(1));
    EXPECT_TRUE(success);
    EXPECT_EQ(synced.results.front(), 0);

    bool removed = true;
    ModelNotices deleted(QCXObjectDidDeleteNotification);
    center->removeTAdmModel(controller->model("kept.kdm"), [&](bool ok) { removed = ok; });
    EXPECT_FALSE(removed);
    ASSERT_TRUE(deleted.waitFor(1));
    EXPECT_EQ(deleted.results.front(), -1) << "no call made";
    EXPECT_TRUE(QFileInfo::exists(ProjectFolder(project) + "/kept.kdm"));
}

} // namespace
