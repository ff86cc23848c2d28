// The centre's connection operations behind their progress window, against the started service and
// signed in as a user is: into a new project, copies back to the local list, and what happens offline.

#include "SyncServiceSuite.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "app/CloudCenter.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "support/CenterSignIn.h"
#include "support/RunEventsUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

namespace {

using nlohmann::json;

constexpr const char *kCenterPassword = "seven brass keys 4 sale";

class CenterConnections : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("center-connections"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"}, {"password", kCenterPassword}}));
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kCenterPassword),
                  QCX_OK);
        kept = TAdmServer::servers();
        TAdmServer::servers().clear();
        TAdmServer::deletedServers().clear();
    }
    void TearDown() override
    {
        center->setNetworkProbe({});
        korvane::test::SignOutCenter();
        TAdmServer::servers() = kept;
        TAdmServer::deletedServers().clear();
    }
    json Post(const std::string &path, json body) const
    {
        body["ticket"] = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
        return json::parse(service->post(path, body.dump()).second, nullptr, false);
    }
    static TAdmServerPtr Local(const QString &name)
    {
        TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
        server->setName(name);
        server->sqlConnection()->address()->setHost("db.example.com");
        TAdmServer::servers() << server;
        return server;
    }
    // A copy of the connection in a new project "P", as the main window asks for it.
    std::pair<int, TAdmProjectPtr> CopyToNewProject(const TAdmServerPtr &source, const TAdmServerPtr &copy)
    {
        const TAdmProjectPtr project = center->draftOwnedProject("P");
        int result = -2;
        center->copyToNewProjectSyncAsyncFromAdmServer(*source, *copy, project.get(),
                                                       [&](int r) { result = r; });
        return {result, project};
    }
    QCXCenter *center = nullptr;
    TAdmServerList kept;
};

TEST_F(CenterConnections, ACopyIntoANewProjectMakesTheProjectAndItsConnection)
{
    const TAdmServerPtr source = Local("Sales");
    const TAdmServerPtr copy = source->unsavedDuplicate();
    const auto [result, project] = CopyToNewProject(source, copy);
    ASSERT_EQ(result, 0);
    EXPECT_FALSE(project->qcxProjectUUID().isEmpty());
    EXPECT_EQ(project->qcxOwnerUserUUID(), center->uuid());
    EXPECT_TRUE(copy->qcxSync());
    EXPECT_EQ(copy->qcxProjectUUID(), project->qcxProjectUUID());
    EXPECT_EQ(copy->savepath(),
              TAdmServer::qcxCloudFolder(3, center->uuid(), project->qcxProjectUUID(), copy->name()));
    EXPECT_FALSE(source->qcxSync()) << "the source stays local";
    const json projects = Post("/v1/projects/list", json::object());
    ASSERT_EQ(projects["projects"].size(), 1u);
    EXPECT_EQ(projects["projects"][0]["proj_name"], "P");
    const json there = Post("/v1/connections/list", {{"proj_id", project->qcxProjectUUID().toStdString()}});
    ASSERT_EQ(there["connections"].size(), 1u);
    EXPECT_EQ(there["connections"][0]["conn_name"], copy->name().toStdString());

    // Back to the local list: a copy under a name no local connection has is taken, one under the
    // source's own name while a local connection has it is refused.
    const TAdmServerPtr back = copy->unsavedDuplicate();
    back->setName("Sales back");
    int copied = -2;
    center->copyFromSyncToLocalAsyncFromAdmServer(*copy, *back, [&](int r) { copied = r; });
    EXPECT_EQ(copied, 0);
    EXPECT_FALSE(back->qcxSync());
    EXPECT_TRUE(back->qcxProjectUUID().isEmpty());
    const TAdmServerPtr sameName = copy->unsavedDuplicate();
    sameName->setName(copy->name());
    Local(copy->name());
    center->copyFromSyncToLocalAsyncFromAdmServer(*copy, *sameName, [&](int r) { copied = r; });
    EXPECT_EQ(copied, QCX_REFUSED);

    // Moved back, it leaves the project at the service.
    int moved = -2;
    TAdmServer::servers().removeLast();
    center->moveFromSyncToLocalAsyncFromAdmServer(*copy, *copy, [&](int r) { moved = r; });
    EXPECT_EQ(moved, 0);
    EXPECT_FALSE(copy->qcxSync());
    EXPECT_TRUE(
        Post("/v1/connections/list", {{"proj_id", project->qcxProjectUUID().toStdString()}})["connections"]
            .empty());
}

// Duplicate Connection on a cloud connection: the copy it makes, saved by the connection dialog into the
// source's project, is a second connection there; the source keeps its place and its name.
TEST_F(CenterConnections, ADuplicateOfACloudConnectionSavedInItsProjectIsASecondOneThere)
{
    const TAdmServerPtr source = Local("Sales");
    const TAdmServerPtr cloud = source->unsavedDuplicate();
    const auto [result, project] = CopyToNewProject(source, cloud);
    ASSERT_EQ(result, 0);
    // Listed and saved as the main window does once the cloud took it.
    TAdmServer::servers() << cloud;
    TAdmServer::saveOneServerToPlist(cloud.get());
    const json before = Post("/v1/connections/list", {{"proj_id", project->qcxProjectUUID().toStdString()}});
    ASSERT_EQ(before["connections"].size(), 1u);

    const TAdmServerPtr copy = cloud->unsavedDuplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), cloud->name() + "_copy");
    EXPECT_TRUE(copy->qcxUUID().isEmpty()) << "a connection of its own";
    copy->setQcxProjectUUIDTmp(project->qcxProjectUUID());
    int added = -2;
    center->addToSyncAsyncWithAdmServer(*copy, [&](int r) { added = r; });
    ASSERT_EQ(added, 0);

    std::set<std::string> names;
    const json after = Post("/v1/connections/list", {{"proj_id", project->qcxProjectUUID().toStdString()}});
    for (const json &c : after["connections"])
        names.insert(c["conn_name"].get<std::string>());
    EXPECT_EQ(names, (std::set<std::string>{cloud->name().toStdString(), copy->name().toStdString()}));
    EXPECT_NE(copy->qcxUUID(), cloud->qcxUUID());
}

TEST_F(CenterConnections, OfflineChangesWaitAndGoOutLater)
{
    bool online = false;
    center->setNetworkProbe([&online] { return online; });

    // Added offline: pending, synced and dirty for the signed-in user; sent once the network is back.
    const std::string projectId = Post("/v1/projects/create", {{"name", "P"}}).value("proj_id", "");
    const TAdmServerPtr added = Local("Added");
    added->setQcxProjectUUIDTmp(QString::fromStdString(projectId));
    int result = -2;
    center->addToSyncAsyncWithAdmServer(*added, [&](int r) { result = r; });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(added->qcxSync() && added->qcxDirtyFlag());
    EXPECT_EQ(added->qcxLoginUserUUID(), center->uuid());
    EXPECT_TRUE(Post("/v1/connections/list", {{"proj_id", projectId}})["connections"].empty())
        << "nothing sent";
    center->syncPendingAction({added});
    EXPECT_TRUE(Post("/v1/connections/list", {{"proj_id", projectId}})["connections"].empty())
        << "still offline";
    online = true;
    center->syncPendingAction({added});
    EXPECT_TRUE(added->qcxSyncTmp());
    EXPECT_FALSE(added->qcxDirtyFlag());
    EXPECT_EQ(Post("/v1/connections/list", {{"proj_id", projectId}})["connections"].size(), 1u);

    // Offline, a cloud connection is not copied into another project.
    online = false;
    const TAdmServerPtr copy = added->unsavedDuplicate();
    const std::string other = Post("/v1/projects/create", {{"name", "Q"}}).value("proj_id", "");
    copy->setQcxProjectUUIDTmp(QString::fromStdString(other));
    const bool syncedBefore = copy->qcxSync();
    const QString uuidBefore = copy->qcxUUID();
    center->copyToSyncAsyncFromAdmServer(*added, *copy, [&](int r) { result = r; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(copy->qcxSync(), syncedBefore);
    EXPECT_EQ(copy->qcxUUID(), uuidBefore);
    EXPECT_FALSE(copy->qcxDirtyFlag());
    EXPECT_TRUE(Post("/v1/connections/list", {{"proj_id", other}})["connections"].empty());

    // Removed offline: done at once, not synced any more, and said to be offline.
    bool offline = false;
    center->removeFromSyncAsyncWithAdmServer(*added, [&](int r, bool o) {
        result = r;
        offline = o;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(offline);
    EXPECT_FALSE(added->qcxSync());
    EXPECT_EQ(Post("/v1/connections/list", {{"proj_id", projectId}})["connections"].size(), 1u);
}

// A completion that asks for the next sync (a Refresh chained to the last one's answer) gets it: the
// finished sync no longer counts as running. Asked from a thread of its own, the completion runs at once
// on that thread, so the order is what the centre makes it.
TEST_F(CenterConnections, ASyncAskedFromACompletionIsNotDroppedAsASecondOne)
{
    std::atomic<bool> connectionsAgain = false, projectsAgain = false, asked = false;
    std::thread caller([&] {
        center->syncConnectionWithQueuedCompletion([&](bool) {
            center->syncConnectionWithQueuedCompletion([&](bool) { connectionsAgain = true; });
        });
        center->syncProjectWithQueuedCompletion([&](bool, bool) {
            center->syncProjectWithQueuedCompletion([&](bool, bool) { projectsAgain = true; });
        });
        asked = true;
    });
    // The sync asks the main thread for the connection lists: it runs its events meanwhile.
    EXPECT_TRUE(RunEventsUntil([&] { return asked.load(); }, 60000)) << "the calling thread's syncs";
    caller.join();
    EXPECT_TRUE(connectionsAgain) << "the connection sync asked from the completion";
    EXPECT_TRUE(RunEventsUntil([&] { return projectsAgain.load(); }, 30000))
        << "the project sync asked from the completion";
    center->operationQueue().waitUntilAllOperationsAreFinished();
}

TEST_F(CenterConnections, ASyncAskedWhileOneRunsIsDroppedAndOneAskedOnTheMainThreadAnswersThere)
{
    int completions = 0;
    ASSERT_TRUE(center->beginObjectSync("TAdmConnectionSync")); // as a running sync holds it
    center->syncConnectionWithQueuedCompletion([&](bool) { ++completions; });
    center->endObjectSync("TAdmConnectionSync");
    // On an operation queue the completion is queued there once the sync is done.
    bool success = false;
    center->operationQueue().addOperation([&] {
        center->syncConnectionWithQueuedCompletion([&](bool s) {
            success = s;
            ++completions;
        });
    });
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(success);

    // Asked as the model import wizard asks it, from the main thread, while the service is under
    // maintenance: the sync runs on the serial queue, the completion comes back to the main thread
    // and the flag says what the answer said.
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/projects/list", "maintenance": true})").first,
              200);
    std::optional<bool> answered;
    bool onMainThread = false;
    center->syncConnectionWithQueuedCompletion([&](bool s) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        answered = s;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return answered.has_value(); }, 30000)) << "the completion";
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(*answered);
    EXPECT_TRUE(center->isUnderMaintenance());
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/projects/list"})").first, 200);
    answered.reset();
    center->syncConnectionWithQueuedCompletion([&](bool s) { answered = s; });
    ASSERT_TRUE(RunEventsUntil([&] { return answered.has_value(); }, 30000)) << "the second completion";
    EXPECT_TRUE(*answered);
    EXPECT_FALSE(center->isUnderMaintenance());
}

} // namespace
