// Connections in cloud projects at the started service, through the library and the host's connection
// table: a local connection put into a project, changes made there arriving at the next sync, both
// sides changed and asked about, removals either way, and what a non-member is refused.

#include "SyncServiceSuite.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/QCXConnectionCallbacks.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kSyncAdaPassword = "lamp 9 orchard quietly";

// The account signed in on the test's record, as the model asks for it.
class RecordAccount : public CloudCenter
{
public:
    bool isLogin() const override { return data && data->user_info; }
    QString uuid() const override
    {
        return isLogin() ? QString::fromUtf8(qcx_string_get(data->user_info->user_uuid)) : QString();
    }
    QString korvaneID() const override { return QStringLiteral("ada@example.com"); }
    struct_qcx_data *data = nullptr;
};

// The answer a question gets, as the index of the action chosen (-1: none); every question asked.
int g_answerIndex = -1;
std::vector<std::vector<int32_t>> g_asked;
void AnswerQuestion(struct_qcx_data *, struct_qcx_obj *obj, struct_qcx_ask *ask)
{
    std::vector<int32_t> actions;
    for (int32_t i = 0; i < qcx_ask_user_action_size(ask); ++i)
        actions.push_back(qcx_ask_user_action_get(ask, i));
    g_asked.push_back(actions);
    EXPECT_EQ(obj ? obj->type : -1, 2) << "a connection";
    qcx_ask_user_action_set(ask, g_answerIndex);
}

class CloudConnections : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        QCXCenter::defaultCenter(); // registers the host's tables
        StartService("cloud-connections");
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"}, {"password", kSyncAdaPassword}}));
        ASSERT_TRUE(MakeAccount({{"name", "eve@example.com"}, {"password", kSyncAdaPassword}}));
        const qcx_callback_auth silent{};
        qcx_global_init_callback_auth(&silent);
        qcx_callback_client_user_action actions{};
        actions.ask_user_action_for_obj = AnswerQuestion;
        actions.finish_up_connection = korvane_sync_client_finish_up_connection;
        actions.finish_up_connections = korvane_sync_client_finish_up_connections;
        qcx_global_init_callback_client_user_action(&actions);
        data = qcx_create_data(this, 3, 1);
        qcx_set_data_service_address(data, service->address().c_str());
        int64_t error = 0;
        ASSERT_EQ(qcx_auth_login(data, "ada@example.com", kSyncAdaPassword, &error), QCX_OK) << error;
        account.data = data;
        SetCloudCenter(&account);
        kept = TAdmServer::servers();
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        TAdmServer::deletedServers().clear();
        project = Post("/v1/projects/create", {{"name", "P"}}).second.value("proj_id", "");
        ASSERT_FALSE(project.empty());
        g_asked.clear();
        g_answerIndex = -1;
    }
    void TearDown() override
    {
        SetCloudCenter(nullptr);
        SetLoginDataSettings(QVariant());
        qcx_free_data(data);
        QCXRegisterHostCallbackTables();
        TAdmServer::servers() = kept;
        TAdmServer::serversRemained().clear();
        TAdmServer::deletedServers().clear();
    }
    // A call to the service with the signed-in ticket (or another account's).
    std::pair<int, json> Post(const std::string &path, json body, const std::string &ticket = {}) const
    {
        body["ticket"] = ticket.empty() ? std::string(qcx_string_get(data->ticket->ticket)) : ticket;
        const auto [status, text] = service->post(path, body.dump());
        return {status, json::parse(text, nullptr, false)};
    }
    json ServiceConnections() const { return Post("/v1/connections/list", {{"proj_id", project}}).second; }
    // The service's copy of the connection, null when it has none.
    json There(const TAdmServerPtr &server) const
    {
        const json all = ServiceConnections();
        for (const json &there : all["connections"])
            if (there["conn_id"] == server->qcxUUID().toStdString())
                return there;
        return json();
    }
    static TAdmServerPtr Local(const QString &name, const QString &host)
    {
        TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
        server->setName(name);
        server->sqlConnection()->address()->setHost(host);
        TAdmServer::servers() << server;
        return server;
    }
    // A local connection put into the project.
    TAdmServerPtr InProject(const QString &name)
    {
        const TAdmServerPtr server = Local(name, "db.example.com");
        EXPECT_EQ(qcx_sync_add_obj_connection_to_sync(data, server.get(), project.c_str()), QCX_OK);
        return server;
    }
    int Sync(int32_t *changed = nullptr)
    {
        int32_t flag = -1;
        const int result = qcx_sync_connection(data, &flag);
        if (changed)
            *changed = flag;
        return result;
    }
    void ChangeThere(const TAdmServerPtr &server, const std::string &host)
    {
        json object = json::parse(server->qcxSaveJson().toStdString());
        object["host"] = host;
        ASSERT_EQ(service
                      ->post("/_test/connection", json{{"proj_id", project},
                                                       {"conn_id", server->qcxUUID().toStdString()},
                                                       {"json", object.dump()}}
                                                      .dump())
                      .first,
                  200);
    }
    struct_qcx_data *data = nullptr;
    RecordAccount account;
    TAdmServerList kept;
    std::string project;
};

TEST_F(CloudConnections, ALocalConnectionPutIntoAProjectBecomesItsCloudConnection)
{
    SetLoginDataSettings(QVariantMap{{"id", account.uuid()}}); // as the sign-in stores it
    const TAdmServerPtr server = InProject("Sales");
    EXPECT_TRUE(server->qcxSync()) << "committed";
    EXPECT_FALSE(server->qcxDirtyFlag());
    EXPECT_EQ(server->qcxProjectUUID().toStdString(), project);
    EXPECT_FALSE(server->qcxUUID().isEmpty());
    EXPECT_FALSE(server->qcxLocked()) << "the library let go of it";
    const json there = ServiceConnections();
    ASSERT_EQ(there["connections"].size(), 1u);
    EXPECT_EQ(there["connections"][0]["conn_id"], server->qcxUUID().toStdString());
    EXPECT_EQ(there["connections"][0]["conn_name"], "Sales");
    EXPECT_EQ(there["connections"][0]["conn_type"], "ORA");
    EXPECT_EQ(there["connections"][0]["hash"], server->qcxLastRetrievedHash().toStdString());
    EXPECT_EQ(json::parse(there["connections"][0]["json"].get<std::string>())["host"], "db.example.com");

    // Stored with its cloud id as the library finished with it, as the next start reads it.
    const QVariantMap entry = GetAllServersSettingsByServerTypeAndUUID(3, account.uuid())
                                  .value(QStringLiteral("KorvaneCloud"))
                                  .toMap()
                                  .value(QString::fromStdString(project))
                                  .toMap()
                                  .value(QStringLiteral("Sales"))
                                  .toMap();
    ASSERT_FALSE(entry.isEmpty()) << "the connection is in the settings store";
    const TAdmServerPtr stored = TAdmServer::CreateServerFromServerDictionary(entry, 3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->qcxUUID(), server->qcxUUID());
    EXPECT_EQ(stored->qcxProjectUUID().toStdString(), project);
    EXPECT_TRUE(stored->qcxSync());

    // A second one of the same name in the project is refused there.
    const TAdmServerPtr twin = Local("Sales", "other.example.com");
    EXPECT_EQ(qcx_sync_add_obj_connection_to_sync(data, twin.get(), project.c_str()), QCX_FAILED);
    EXPECT_FALSE(twin->qcxSync());

    // An open connection is not taken.
    const TAdmServerPtr open = Local("Open", "db.example.com");
    open->sqlConnection()->setIsConnecting(true);
    EXPECT_EQ(qcx_sync_add_obj_connection_to_sync(data, open.get(), project.c_str()), QCX_REFUSED);
    EXPECT_EQ(ServiceConnections()["connections"].size(), 1u);
}

TEST_F(CloudConnections, ChangesMadeElsewhereArriveAtTheNextSync)
{
    const TAdmServerPtr server = InProject("Sales");
    int32_t changed = -1;
    EXPECT_EQ(Sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 0) << "nothing new";

    ChangeThere(server, "moved.example.com");
    EXPECT_EQ(Sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(server->sqlConnection()->address()->host(), "moved.example.com");
    EXPECT_EQ(server->qcxLastRetrievedHash().toStdString(), ServiceConnections()["connections"][0]["hash"]);

    // A connection another member added arrives in its cloud folder.
    TAdmServerPtr theirs = TAdmServer::GetInstanceByServerType(3);
    theirs->setName("Theirs");
    ASSERT_EQ(Post("/v1/connections/upload", {{"proj_id", project},
                                              {"conn_name", "Theirs"},
                                              {"conn_type", "ORA"},
                                              {"json", theirs->qcxSaveJson().toStdString()}})
                  .first,
              200);
    EXPECT_EQ(Sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(TAdmServer::servers().size(), 2);
    const TAdmServerPtr arrived = TAdmServer::servers().last();
    EXPECT_EQ(arrived->name(), "Theirs");
    EXPECT_TRUE(arrived->qcxSync());
    EXPECT_EQ(arrived->savepath(), KorvaneApplicationSupportFolderByServerType(3) + "/korvanecloud/" +
                                       account.uuid() + "/" + QString::fromStdString(project) + "/Theirs");

    // One removed there goes here.
    ASSERT_EQ(
        service
            ->post("/_test/connection",
                   json{{"proj_id", project}, {"conn_id", arrived->qcxUUID().toStdString()}, {"delete", true}}
                       .dump())
            .first,
        200);
    EXPECT_EQ(Sync(&changed), QCX_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TAdmServer::servers(), TAdmServerList{server});
}

TEST_F(CloudConnections, ChangesOnBothSidesAreAskedAboutAndEachAnswerDoesWhatItSays)
{
    const struct
    {
        int answerIndex;
        const char *hostAfter; // here and there
    } cases[] = {{0, "theirs.example.com"}, {1, "mine.example.com"}};
    for (const auto &c : cases) {
        TAdmServer::servers().clear();
        const TAdmServerPtr server = InProject(QString("Sales%1").arg(c.answerIndex));
        ChangeThere(server, "theirs.example.com");
        server->sqlConnection()->address()->setHost("mine.example.com");
        server->setQcxDirtyFlag(true);
        g_asked.clear();
        g_answerIndex = c.answerIndex;
        EXPECT_EQ(Sync(), QCX_OK);
        ASSERT_EQ(g_asked.size(), 1u);
        EXPECT_EQ(g_asked[0], (std::vector<int32_t>{QCX_ACTION_KEEP_SERVER, QCX_ACTION_KEEP_LOCAL}));
        EXPECT_EQ(server->sqlConnection()->address()->host(), c.hostAfter) << c.answerIndex;
        EXPECT_FALSE(server->qcxDirtyFlag());
        const json mine = There(server);
        ASSERT_TRUE(mine.is_object());
        EXPECT_EQ(json::parse(mine["json"].get<std::string>())["host"], c.hostAfter) << c.answerIndex;
        EXPECT_EQ(mine["hash"], server->qcxLastRetrievedHash().toStdString());
    }

    // An upload of a change that meets another member's change is asked about too.
    const TAdmServerPtr server = TAdmServer::servers().first();
    ChangeThere(server, "third.example.com");
    server->sqlConnection()->address()->setHost("fourth.example.com");
    g_asked.clear();
    g_answerIndex = 1;
    EXPECT_EQ(qcx_sync_update_obj_connection_to_sync(data, server.get(), "Sales1"), QCX_OK);
    EXPECT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(json::parse(There(server)["json"].get<std::string>())["host"], "fourth.example.com");
}

TEST_F(CloudConnections, RemovalsHereReachTheServiceAlsoWhenMadeOffline)
{
    const TAdmServerPtr removed = InProject("Removed");
    EXPECT_EQ(qcx_sync_remove_obj_connection_from_sync(data, removed.get()), QCX_OK);
    EXPECT_FALSE(removed->qcxSync());
    EXPECT_TRUE(removed->qcxProjectUUID().isEmpty());
    EXPECT_TRUE(ServiceConnections()["connections"].empty());
    EXPECT_EQ(ServiceConnections()["deleted"].size(), 1u);

    // Deleted while offline: listed as deleted here, deleted there at the next sync, then forgotten.
    const TAdmServerPtr offline = InProject("Offline");
    TAdmServer::servers().removeAll(offline);
    offline->setQcxSyncTmp(false);
    offline->setQcxDirtyFlag(true);
    TAdmServer::deletedServers() << offline;
    EXPECT_EQ(Sync(), QCX_OK);
    EXPECT_TRUE(ServiceConnections()["connections"].empty());
    EXPECT_TRUE(TAdmServer::deletedServers().isEmpty());

    // Added while offline (no uuid yet, dirty): sent at the next sync.
    const TAdmServerPtr added = Local("Added", "db.example.com");
    added->setQcxSyncTmp(true);
    added->setQcxProjectUUIDTmp(QString::fromStdString(project));
    added->setQcxDirtyFlag(true);
    added->qcxCommitTmp();
    EXPECT_EQ(Sync(), QCX_OK);
    EXPECT_FALSE(added->qcxUUID().isEmpty());
    EXPECT_FALSE(added->qcxDirtyFlag());
    ASSERT_EQ(ServiceConnections()["connections"].size(), 1u);
    EXPECT_EQ(ServiceConnections()["connections"][0]["conn_name"], "Added");
}

TEST_F(CloudConnections, ANonMemberIsRefusedEveryProjectRequestAndLearnsNothing)
{
    const TAdmServerPtr server = InProject("Sales");
    const std::string eve = service->post("/_test/account", json{{"name", "eve@example.com"}}.dump()).second;
    const std::string eveTicket = json::parse(eve).value("ticket", "");
    ASSERT_FALSE(eveTicket.empty());
    const std::string id = server->qcxUUID().toStdString();
    const struct
    {
        const char *path;
        json body;
    } requests[] = {
        {"/v1/connections/list", {{"proj_id", project}}},
        {"/v1/connections/upload",
         {{"proj_id", project}, {"conn_name", "X"}, {"conn_type", "ORA"}, {"json", "{}"}}},
        {"/v1/connections/upload",
         {{"proj_id", project}, {"conn_id", id}, {"conn_name", "X"}, {"conn_type", "ORA"}, {"json", "{}"}}},
        {"/v1/connections/delete", {{"proj_id", project}, {"conn_id", id}}},
    };
    for (const auto &r : requests) {
        const auto [status, body] = Post(r.path, r.body, eveTicket);
        EXPECT_EQ(status, 403) << r.path;
        EXPECT_EQ(body, json({{"error", "forbidden"}})) << r.path;
        // An unknown project answers the same, so nobody learns which exist.
        json unknown = r.body;
        unknown["proj_id"] = "00000000-0000-4000-8000-000000000000";
        EXPECT_EQ(Post(r.path, unknown, eveTicket), std::make_pair(403, json({{"error", "forbidden"}})))
            << r.path;
    }
    EXPECT_TRUE(Post("/v1/projects/list", json::object(), eveTicket).second["projects"].empty());
    ASSERT_EQ(ServiceConnections()["connections"].size(), 1u);
    EXPECT_EQ(ServiceConnections()["connections"][0]["conn_name"], "Sales");
}

} // namespace
