// Pushed changes between two members at the started service: what each member's listener hears of the
// other's change, how the listener starts and stops with the sign-in, and what a pushed message makes
// of the host's projects and connections.

#include "SyncServiceSuite.h"
#include "app/CloudCenter.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/QCXConnectionCallbacks.h"
#include "cloud/QCXProjectCallbacks.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "support/CallBound.h"

#include <QCryptographicHash>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <tuple>

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
// A loaded machine may take seconds to start or stop the listener thread; the wait ends when it did.
constexpr auto kListenerWait = 30s;

// SetUp makes its three accounts with this password and SignedIn logs in with it, so a test can
// sign any of them in by name alone.
constexpr const char *kPushPassword = "seven quiet lanterns 3";

// The messages each record's listener handed over.
std::mutex g_pushedLock;
// Notified after a message for any record; PushedTo checks the count of its own record again
// whenever it wakes.
std::condition_variable g_pushedArrived;
// Keyed by record and kept in order of arrival. Nothing is taken out during a test, so the counts
// tests ask for are totals since SetUp.
std::map<struct_qcx_data *, std::vector<json>> g_pushed;

// Installed as notify_incoming_push. It only stores the message: bo's projects and connections
// stay as they are until a test passes a text to qcx_sync_handle_push itself.
void RecordPush(struct_qcx_data *data, const char *message)
{
    {
        // Listeners may write while the test thread reads, hence the lock. The inner block lets go
        // of it before the notify, so a woken waiter does not run into a mutex still held.
        std::lock_guard lock(g_pushedLock);
        // With exceptions switched off, a text that is not JSON is stored as a discarded value. It
        // still counts as a message and then fails the comparison in the test, instead of throwing
        // through the library's callback.
        g_pushed[data].push_back(json::parse(message, nullptr, false));
    }
    g_pushedArrived.notify_all();
}

// The messages the record heard within the wait, once at least count of them came.
std::vector<json> PushedTo(struct_qcx_data *data, size_t count, std::chrono::milliseconds wait = 20s)
{
    // The wait gives this lock up while it sleeps, which is what lets RecordPush store a message
    // meanwhile.
    std::unique_lock lock(g_pushedLock);
    // The result of the wait is ignored, so callers must check the size of what they get. Asking
    // for one more message than expected turns this into a check for silence: with two heard, a
    // count of 3 and 300 ms, it sits out the 300 ms and returns two. A wait of 0 just looks. A
    // record not heard of yet gets an empty list here.
    g_pushedArrived.wait_for(lock, wait, [&] { return g_pushed[data].size() >= count; });
    // Copied while the lock is held, since a listener may append to the list as soon as it is
    // released.
    return g_pushed[data];
}

// The progress reports of the syncs: context, done and total.
std::vector<std::tuple<void *, int32_t, int32_t>> g_progress;
// The record is left out, so steps can be told apart by their context alone. A test that syncs
// twice clears the list in between.
void RecordProgress(struct_qcx_data *, void *context, int32_t done, int32_t total)
{
    g_progress.emplace_back(context, done, total);
}

// Whoever is signed in on the record, as the model asks for it.
class PushAccount : public CloudCenter
{
public:
    // A null record counts as signed out, which is the state before SetUp points the account at
    // bo.
    bool isLogin() const override { return data && data->user_info; }
    QString uuid() const override
    {
        return isLogin() ? QString::fromUtf8(qcx_string_get(data->user_info->user_uuid)) : QString();
    }
    // Fixed to bo, in step with SetUp, which gives the account bo's record. Another user's record
    // there would need another name here.
    QString korvaneID() const override { return QStringLiteral("bo@example.com"); }
    struct_qcx_data *data = nullptr;
};

// Fixture with ada and bo signed in, both records started and therefore listening. The
// process-wide host state is bo's: the model sees him as the signed-in user, and the server and
// project lists start empty so that whatever turns up in them came from the test. The lists are
// kept aside in SetUp and put back in TearDown.
class PushedChanges : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        QCXCenter::defaultCenter(); // registers the host's tables
        StartService("pushed-changes");
    }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        for (const char *name : {"ada@example.com", "bo@example.com", "cy@example.com"})
            ASSERT_TRUE(MakeAccount({{"name", name}, {"password", kPushPassword}}));
        const qcx_callback_auth silent{};
        qcx_global_init_callback_auth(&silent);
        // The three finish_up callbacks are the host's own, because tests look at the projects and
        // connections they leave in the model. The other two are the recorders above. The table
        // has to be set before anyone signs in, as a listener may deliver from then on.
        qcx_callback_client_user_action actions{};
        actions.finish_up_connection = korvane_sync_client_finish_up_connection;
        actions.finish_up_connections = korvane_sync_client_finish_up_connections;
        actions.finish_up_projects = korvane_sync_client_finish_up_projects;
        actions.notify_incoming_push = RecordPush;
        actions.sync_progress = RecordProgress;
        g_progress.clear();
        qcx_global_init_callback_client_user_action(&actions);
        {
            std::lock_guard lock(g_pushedLock);
            // The keys are addresses, and a new record may get the address of one freed by the
            // test before, whose messages it would otherwise inherit.
            g_pushed.clear();
        }
        ada = SignedIn("ada@example.com");
        bo = SignedIn("bo@example.com");
        // Copies of the lists, taken before they are emptied. Connection and Project search these
        // lists, so an entry left from elsewhere could pass for one a message brought.
        keptServers = TAdmServer::servers();
        keptProjects = TAdmProject::projects();
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        TAdmProject::projects().clear();
        // Makes the model act for bo, so messages are to be handled with bo's record. Handling one
        // with ada's would mix two users.
        account.data = bo;
        SetCloudCenter(&account);
    }
    void TearDown() override
    {
        // Comes first because account still points at bo's record, which is freed next.
        SetCloudCenter(nullptr);
        for (struct_qcx_data *data : {ada, bo}) {
            // Finalizing joins the listener, so its thread is gone before the record it works with
            // is freed.
            qcx_finalize_data(data);
            qcx_free_data(data);
        }
        // SetUp replaced callbacks of the process-wide tables; this registers the host's again for
        // whatever runs next.
        QCXRegisterHostCallbackTables();
        TAdmServer::servers() = keptServers;
        TAdmServer::serversRemained().clear();
        TAdmProject::projects() = keptProjects;
    }
    struct_qcx_data *SignedIn(const char *name)
    {
        // The address has to be known before the record is started and signs in. It takes both the
        // start and the sign-in to get a listener: the last part of the sign-out test shows a
        // record that signed in but was not started, and it listens to nothing.
        struct_qcx_data *data = qcx_create_data(this, 3, 1);
        qcx_set_data_service_address(data, service->address().c_str());
        qcx_init_data(data, 0);
        int64_t error = 0;
        // EXPECT rather than ASSERT, since gtest's ASSERT can only return from void functions.
        // After a failed login the record is still returned.
        EXPECT_EQ(qcx_auth_login(data, name, kPushPassword, &error), QCX_OK) << error;
        return data;
    }
    static json Post(struct_qcx_data *data, const std::string &path, json body)
    {
        // Sends the request straight to the service with the ticket of the record, so the change
        // is that user's but the library record takes no part in it. The record must be signed in,
        // or there is no ticket to read.
        body["ticket"] = qcx_string_get(data->ticket->ticket);
        // The HTTP status is dropped. A refusal shows as a member missing from the answer, which
        // is why callers look for conn_id or hash.
        return json::parse(service->post(path, body.dump()).second, nullptr, false);
    }
    // A project ada owns with bo (and whoever else is named) as members.
    static std::string Shared(const json &members, const std::string &name = "P", const std::string &id = {})
    {
        // A braced list of name and role pairs becomes a JSON object. Leaving everybody out takes
        // json::object(), because empty braces would give null. With an id the same project is set
        // again with the new members, which is how bo is taken out of one.
        json body{{"owner", "ada@example.com"}, {"proj_name", name}, {"members", members}};
        if (!id.empty())
            body["proj_id"] = id;
        return json::parse(service->post("/_test/project", body.dump()).second).value("proj_id", "");
    }
    static json Upload(struct_qcx_data *data, const std::string &project, const std::string &name,
                       const std::string &id = {}, const std::string &baseHash = {})
    {
        // Made just for its saved text, so the service gets a connection in the host's own form
        // and the receiving host can load it. An empty id and hash upload a new connection; a
        // change passes the id and the hash it is based on.
        TAdmServerPtr made = TAdmServer::GetInstanceByServerType(3);
        made->setName(QString::fromStdString(name));
        return Post(data, "/v1/connections/upload",
                    {{"proj_id", project},
                     {"conn_id", id},
                     {"conn_name", name},
                     {"conn_type", "ORA"},
                     {"json", made->qcxSaveJson().toStdString()},
                     {"base_hash", baseHash}});
    }
    // The polls the service saw (answeredOnly: those it answered with messages or none).
    static int Polls(bool answeredOnly)
    {
        // Counts the polls of every listener together, from the service's own list of requests.
        // With answeredOnly a poll that is still waiting or was refused does not count.
        int n = 0;
        const json seen = json::parse(service->post("/_test/requests", "{}").second);
        for (const json &r : seen["requests"])
            n += r["path"] == "/v1/push/poll" && (!answeredOnly || r["status"] == 200);
        return n;
    }
    static bool ListenerRunsWithin(struct_qcx_data *data, bool running, std::chrono::milliseconds wait)
    {
        // Returns as soon as the state is the wanted one. To show that a listener does not start,
        // ask for true with a short wait and expect false, which takes the whole wait.
        const auto end = std::chrono::steady_clock::now() + wait;
        while ((qcx_push_listener_running(data) != 0) != running) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // The first connection in bo's list with that name, or null, which the tests use as the sign
    // that it did not arrive.
    static TAdmServerPtr Connection(const QString &name)
    {
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (s->name() == name)
                return s;
        return nullptr;
    }
    static TAdmProjectPtr Project(const std::string &id)
    {
        for (const TAdmProjectPtr &p : TAdmProject::projects())
            if (p->qcxProjectUUID().toStdString() == id)
                return p;
        return nullptr;
    }
    // Both are freed by TearDown. A further record a test signs in belongs to that test.
    struct_qcx_data *ada = nullptr, *bo = nullptr;
    PushAccount account;
    TAdmServerList keptServers;
    QList<TAdmProjectPtr> keptProjects;
};

// Follows the running totals. Bo's goes from 0 to 1 with the project and 2 with ada's connection,
// stays at 2 after his own upload and ends at 3 when he is taken out.
TEST_F(PushedChanges, AChangeReachesTheOtherMembersButNotTheOneWhoMadeIt)
{
    // Polls that end empty are followed by the next: a change after a few of them is still heard.
    ASSERT_EQ(service->post("/_test/push", json{{"poll_ms", 100}}.dump()).first, 200);
    const auto polls = [] { return Polls(true); };
    const auto end = std::chrono::steady_clock::now() + 10s;
    // Two listeners with polls of 100 ms give six answers in roughly 300 ms; the ten seconds are
    // there for a slow machine.
    while (polls() < 6 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    EXPECT_GE(polls(), 6) << "both members polled again after empty answers";
    // An empty answer must not be handed to the callback as a message.
    EXPECT_TRUE(PushedTo(bo, 1, 0ms).empty());
    const std::string project = Shared({{"bo@example.com", "member"}});
    ASSERT_FALSE(project.empty());
    std::vector<json> heard = PushedTo(bo, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (json{{"kind", "project"}, {"proj_id", project}}));

    const json added = Upload(ada, project, "sales");
    ASSERT_TRUE(added.contains("conn_id")) << added.dump();
    heard = PushedTo(bo, 2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (json{{"kind", "connection"}, {"proj_id", project}, {"conn_id", added["conn_id"]}}));
    // bo's own change reaches ada; nothing ada did came back to her, and cy, in no project, hears nothing.
    struct_qcx_data *cy = SignedIn("cy@example.com");
    Upload(bo, project, "stock");
    ASSERT_EQ(PushedTo(ada, 1).size(), 1u);
    EXPECT_EQ(PushedTo(ada, 1)[0]["kind"], "connection");
    // Bo's upload has already reached ada by now, so a copy sent back to him would be due within
    // this wait.
    EXPECT_EQ(PushedTo(bo, 3, 300ms).size(), 2u);
    EXPECT_TRUE(PushedTo(cy, 1, 300ms).empty());
    // Taken out of the project, bo hears of it once more, and of nothing after.
    Shared(json::object(), "P", project);
    ASSERT_EQ(PushedTo(bo, 3).size(), 3u);
    EXPECT_EQ(PushedTo(bo, 3)[2]["kind"], "project");
    Upload(ada, project, "late");
    EXPECT_EQ(PushedTo(bo, 4, 300ms).size(), 3u);
    // TearDown knows of ada and bo only, so cy is finalized and freed here, in the same order.
    qcx_finalize_data(cy);
    qcx_free_data(cy);
}

// One record goes through the ways a listener stops, in an order that matters: cancelled, ended by
// the service, signed out, and last the final stop, after which this record can listen no more.
TEST_F(PushedChanges, TheListenerRunsFromSignInToSignOutAndStopsAtOnceWhenCancelled)
{
    // The service's polls wait their full time, here ten minutes: stopping and joining must not wait
    // for one to end.
    ASSERT_EQ(service->post("/_test/push", json{{"poll_ms", 600000}}.dump()).first, 200);
    ASSERT_TRUE(ListenerRunsWithin(bo, true, kListenerWait));
    std::this_thread::sleep_for(100ms); // well inside its poll
    qcx_set_cancel_all(bo, 1);
    EXPECT_EQ(qcx_push_listener_running(bo), 0) << "cancelled";
    {
        // The lambda ends the waiting polls, so that a finalize which does wait for its poll still
        // comes back and fails here, instead of holding the run for the ten minutes.
        korvane::test::CallBound bound(60000, "the join not to wait out a poll", [] {
            service->post("/_test/push", json{{"poll_ms", 0}}.dump()); // the waiting polls end
        });
        qcx_finalize_data(bo);
    }
    ASSERT_EQ(service->post("/_test/push", json{{"poll_ms", 15000}}.dump()).first, 200);
    // The same record is started again. Its sign-in outlasts the finalize: lifting the cancel
    // below brings the listener back without a new login.
    qcx_init_data(bo, 0);
    EXPECT_EQ(qcx_push_listener_running(bo), 0) << "still cancelled";
    qcx_set_cancel_all(bo, 0);
    EXPECT_TRUE(ListenerRunsWithin(bo, true, kListenerWait)) << "calls allowed again";

    // A ticket the service ended stops it too, at its next request: the waiting poll ends first.
    ASSERT_EQ(service->post("/_test/expire", json{{"name", "bo@example.com"}}.dump()).first, 200);
    ASSERT_EQ(service->post("/_test/push", json{{"poll_ms", 0}}.dump()).first, 200);
    EXPECT_TRUE(ListenerRunsWithin(bo, false, kListenerWait)) << "expired";

    int64_t error = 0;
    ASSERT_EQ(qcx_auth_login(bo, "bo@example.com", kPushPassword, &error), QCX_OK);
    EXPECT_TRUE(ListenerRunsWithin(bo, true, kListenerWait)) << "signed in again";
    // After a cancel and a logout the state is read with no wait, because it must have changed by
    // the time the call returns. An expired ticket is noticed only at the next request, so that
    // case is waited for.
    ASSERT_EQ(qcx_auth_logout(bo, &error), QCX_OK);
    EXPECT_EQ(qcx_push_listener_running(bo), 0) << "signed out";
    // Stopped for the program's end, it stays stopped whatever follows.
    qcx_stop_push_listener(bo);
    ASSERT_EQ(qcx_auth_login(bo, "bo@example.com", kPushPassword, &error), QCX_OK);
    EXPECT_FALSE(ListenerRunsWithin(bo, true, 300ms)) << "stopped for good";

    // A record that was never started listens to nothing, signed in or not.
    struct_qcx_data *unstarted = qcx_create_data(this, 3, 1);
    // qcx_init_data is left out on purpose. Signing in works without it, and with no listener
    // started the record can be freed without being finalized.
    qcx_set_data_service_address(unstarted, service->address().c_str());
    EXPECT_EQ(qcx_auth_login(unstarted, "cy@example.com", kPushPassword, &error), QCX_OK);
    EXPECT_EQ(qcx_push_listener_running(unstarted), 0);
    qcx_free_data(unstarted);
}

TEST_F(PushedChanges, AMessageBringsWhatItNamesAndNothingOfAProjectTheUserIsNotIn)
{
    const std::string project = Shared({{"bo@example.com", "member"}});
    struct_qcx_data *cy = SignedIn("cy@example.com");
    const std::string foreign = json::parse(service
                                                ->post("/_test/project", json{{"owner", "cy@example.com"},
                                                                              {"proj_name", "Theirs"},
                                                                              {"members", json::object()}}
                                                                             .dump())
                                                .second)
                                    .value("proj_id", "");
    const std::string connection = Upload(ada, project, "sales").value("conn_id", "");
    Upload(cy, foreign, "secret");
    struct Case
    {
        const char *what;
        json message;
        int result;
        // Expected even when the message is refused: the call starts with -1 below, so a 0 shows
        // that the library wrote it.
        int32_t hasData;
        int32_t objType; // -1: no push record
        std::function<void()> check;
    };
    const std::string big(5000, 'x');
    // The cases run in this order on bo's one record and build on each other. The connection
    // message fails while the project is not held, the project message then brings the project
    // with "sales", and the activity message needs the project held. Moving a case changes its
    // result.
    const std::vector<Case> cases = {
        {"unknown kind", {{"kind", "weather"}, {"proj_id", project}}, QCX_FAILED, 0, -1, {}},
        {"no project", {{"kind", "connection"}}, QCX_FAILED, 0, -1, {}},
        {"too long", {{"kind", "activity"}, {"proj_id", project}, {"pad", big}}, QCX_FAILED, 0, -1, {}},
        {"connection of a project not held yet",
         {{"kind", "connection"}, {"proj_id", project}},
         QCX_FAILED,
         0,
         -1,
         [] { EXPECT_TRUE(TAdmServer::servers().isEmpty()); }},
        {"the user taken into the project",
         {{"kind", "project"}, {"proj_id", project}},
         QCX_OK,
         1,
         QCX_PUSH_PROJECT,
         [&] {
             ASSERT_TRUE(Project(project));
             EXPECT_EQ(Project(project)->name(), "P");
             EXPECT_TRUE(Connection("sales")) << "its connections come along";
         }},
        {"activity of a held project", {{"kind", "activity"}, {"proj_id", project}}, QCX_OK, 0, 0, {}},
        {"a project the user is not in",
         {{"kind", "project"}, {"proj_id", foreign}},
         QCX_FAILED,
         0,
         -1,
         [&] {
             EXPECT_FALSE(Project(foreign));
             EXPECT_FALSE(Connection("secret"));
         }},
        {"connection of a foreign project",
         {{"kind", "connection"}, {"proj_id", foreign}},
         QCX_FAILED,
         0,
         -1,
         [&] { EXPECT_FALSE(Connection("secret")); }},
    };
    for (const Case &c : cases) {
        const std::string text = c.message.dump();
        int32_t hasData = -1;
        struct_qcx_push_data *data = nullptr;
        EXPECT_EQ(qcx_sync_handle_push(bo, text.c_str(), &hasData, &data), c.result) << c.what;
        EXPECT_EQ(hasData, c.hasData) << c.what;
        // A push record is expected exactly where the type is not -1. The activity case has one
        // with hasData 0, so getting a record does not by itself mean that data changed.
        EXPECT_EQ(data == nullptr, c.objType < 0) << c.what;
        if (data) {
            EXPECT_EQ(qcx_push_get_affected_obj_type(data), c.objType) << c.what;
            EXPECT_STREQ(qcx_push_get_affected_project_uuid(data), project.c_str()) << c.what;
        }
        // Reached for the refused messages too, where data is null.
        qcx_sync_handle_push_free(bo, data);
        if (c.check)
            c.check();
    }

    // A rename there arrives with the connection's message, its names with it.
    const TAdmServerPtr sales = Connection("sales");
    ASSERT_TRUE(sales);
    // Bases the change on the hash bo got with his copy, which is still the latest as nobody
    // changed the connection since.
    const json renamed =
        Upload(ada, project, "sales-eu", connection, sales->qcxLastRetrievedHash().toStdString());
    ASSERT_TRUE(renamed.contains("hash")) << renamed.dump();
    const std::string message =
        json{{"kind", "connection"}, {"proj_id", project}, {"conn_id", connection}}.dump();
    int32_t hasData = 0;
    struct_qcx_push_data *data = nullptr;
    ASSERT_EQ(qcx_sync_handle_push(bo, message.c_str(), &hasData, &data), QCX_OK);
    EXPECT_EQ(hasData, 1);
    EXPECT_EQ(qcx_push_get_affected_obj_type(data), QCX_PUSH_CONNECTION);
    EXPECT_STREQ(qcx_push_get_affected_file_conn_uuid(data), connection.c_str());
    qcx_sync_handle_push_free(bo, data);
    // Read through the pointer taken before the message, so the object the host already held was
    // renamed, not replaced by another.
    EXPECT_EQ(sales->name(), "sales-eu");

    // Signed out, nothing is handled.
    qcx_set_data_ticket_granting_ticket(bo, nullptr, 0);
    EXPECT_EQ(qcx_sync_handle_push(bo, message.c_str(), &hasData, &data), QCX_FAILED);
    // The variable still held the record freed above, so null shows that a refused call clears it.
    EXPECT_EQ(data, nullptr);
    qcx_finalize_data(cy);
    qcx_free_data(cy);
}

TEST_F(PushedChanges, AServiceThatRefusesPollsIsAskedLessOftenAndHeardAgainOnceBack)
{
    // Counts refused polls as well, since those are what must stay few.
    const auto polls = [] { return Polls(false); };
    ASSERT_EQ(service->post("/_test/fault", json{{"path", "/v1/push/poll"}, {"status", 500}}.dump()).first,
              200);
    // The fault is set before the waiting polls end, so the next poll of each listener is the one
    // that meets it.
    ASSERT_EQ(service->post("/_test/push", json{{"poll_ms", 0}}.dump()).first, 200); // the waiting polls end
    std::this_thread::sleep_for(2s);
    // Each listener tries again after 1 s, then 2 s: a handful of polls, not a flood.
    EXPECT_LE(polls(), 12);
    // The long poll time is back before the fault is lifted, so the first poll that succeeds waits
    // for a message instead of coming back empty.
    ASSERT_EQ(service->post("/_test/push", json{{"poll_ms", 15000}}.dump()).first, 200);
    ASSERT_EQ(service->post("/_test/fault", json{{"path", "/v1/push/poll"}}.dump()).first, 200);
    EXPECT_TRUE(qcx_push_listener_running(bo)) << "still listening";
    const std::string project = Shared({{"bo@example.com", "member"}});
    const std::vector<json> heard = PushedTo(bo, 1, 20s);
    ASSERT_EQ(heard.size(), 1u) << "heard once the service answers again";
    EXPECT_EQ(heard[0]["proj_id"], project);
}

TEST_F(PushedChanges, ARegisteredContextHearsHowFarTheConnectionSyncGot)
{
    Shared({{"bo@example.com", "member"}}, "P");
    Shared({{"bo@example.com", "admin"}}, "Q");
    int context = 0, other = 0;
    // The context is told apart by its address; the ints behind it are not used.
    qcx_register_callback_sync_progress(bo, &context);
    qcx_register_callback_sync_progress(bo, &context); // once is enough
    int32_t changed = 0;
    ASSERT_EQ(qcx_sync_connection(bo, &changed), QCX_OK);
    using Step = std::tuple<void *, int32_t, int32_t>;
    // Two projects give steps 1 of 2 and 2 of 2. Were the second registration counted, the list
    // would have four entries.
    EXPECT_EQ(g_progress, (std::vector<Step>{{&context, 1, 2}, {&context, 2, 2}})) << "one step per project";
    g_progress.clear();
    qcx_register_callback_sync_progress(bo, &other);
    // Registered twice, it is gone after being taken out once.
    qcx_unregister_callback_sync_progress(bo, &context);
    ASSERT_EQ(qcx_sync_connection(bo, &changed), QCX_OK);
    EXPECT_EQ(g_progress, (std::vector<Step>{{&other, 1, 2}, {&other, 2, 2}}))
        << "only the one still registered";
}

TEST_F(PushedChanges, AQuerySavedByOneMemberIsHandedToTheOthersHostWithItsContainer)
{
    const std::string project = Shared({{"bo@example.com", "member"}});
    const std::string connection = Upload(ada, project, "sales").value("conn_id", "");
    ASSERT_FALSE(connection.empty());
    int32_t changed = 0;
    // Projects before connections: a connection arrives through its project, which bo must hold
    // first.
    ASSERT_EQ(qcx_sync_project(bo, &changed), QCX_OK);
    ASSERT_EQ(qcx_sync_connection(bo, &changed), QCX_OK);
    ASSERT_TRUE(Connection("sales")) << "bo holds the connection";
    // Waits until both earlier messages are in. If one came late, it would be counted as the
    // query's below.
    const size_t before = PushedTo(bo, 2).size(); // the project's and the connection's

    const QByteArray bytes = "select * from emp";
    // The text travels as hex, while the digest is that of the raw bytes. Base version 0 stands
    // for a query the service does not have yet, and the first one saved gets version 1.
    const json saved =
        Post(ada, "/v1/queries/upload",
             {{"proj_id", project},
              {"conn_id", connection},
              {"catalog_name", "default"},
              {"schema_name", "SCOTT"},
              {"file_name", "emp.sql"},
              {"content", bytes.toHex().toStdString()},
              {"md5", QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString()},
              {"base_version", 0}});
    ASSERT_EQ(saved.value("version", 0), 1) << saved.dump();
    const std::vector<json> heard = PushedTo(bo, before + 1);
    ASSERT_EQ(heard.size(), before + 1);
    EXPECT_TRUE(PushedTo(ada, 1, 300ms).empty()) << "nothing of her own change";

    // Uses the message as the service sent it, not one put together by the test, so the sender's
    // and the receiver's idea of its members are checked against each other.
    const std::string message = heard.back().dump();
    int32_t hasData = 0;
    struct_qcx_push_data *data = nullptr;
    ASSERT_EQ(qcx_sync_handle_push(bo, message.c_str(), &hasData, &data), QCX_OK) << message;
    EXPECT_EQ(hasData, 1);
    ASSERT_TRUE(data);
    EXPECT_EQ(qcx_push_get_affected_obj_type(data), QCX_PUSH_FILE);
    EXPECT_EQ(qcx_push_get_affected_obj_file_type(data), 0);
    EXPECT_STREQ(qcx_push_get_affected_project_uuid(data), project.c_str());
    EXPECT_STREQ(qcx_push_get_affected_file_conn_uuid(data), connection.c_str());
    EXPECT_STREQ(qcx_push_get_affected_catalog_name(data), "default");
    EXPECT_STREQ(qcx_push_get_affected_schema_name(data), "SCOTT");
    qcx_sync_handle_push_free(bo, data);
}

} // namespace
