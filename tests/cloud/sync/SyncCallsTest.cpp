// Calls that reach the service through the host's request callbacks: the quota, the answers of the
// service, a missing host function, cancelling, and waiting for running calls before a sign-out.

#include "cloud/sync/korvanesync.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A host that answers every request with a scripted status and body, optionally held at a gate.
struct ScriptedHost
{
    // Status and body are read when a request is answered, not when the table is registered, so a
    // test may change them between calls.
    int32_t status = 200;
    std::string body;
    std::string url, method, sentBody;
    // Atomic because a test polls it from one thread while the call raises it on another.
    std::atomic<int> started{0};
    // A default-made future has no shared state, so valid() is false and requests are answered
    // without waiting until a test sets a gate.
    std::shared_future<void> gate;
};
// The callbacks are plain functions that carry no state, so they reach the host of the current
// test through this pointer.
ScriptedHost *g_host = nullptr;

void CreateRequest(struct_qcx_url_param *param)
{
    g_host->url = qcx_string_get(param->url);
    g_host->method = qcx_string_get(param->method);
    g_host->sentBody = qcx_string_get(param->body);
}

void StartRequest(struct_qcx_url_param *param)
{
    // Counted before the wait at the gate: once a test sees a nonzero count, the call is inside
    // the host and stays there until the gate opens.
    ++g_host->started;
    if (g_host->gate.valid())
        g_host->gate.wait();
    // The answer is in place before this function returns, so the whole request takes place on the
    // thread of the caller.
    qcx_set_url_response_http_status_code(param->response, g_host->status);
    qcx_set_url_response_body(param->response, g_host->body.c_str());
}

void FreeRequest(struct_qcx_url_param *) {}

// Each test starts signed in, with 1 of 100 units used. A later used() of 1 therefore means that
// no answer was stored.
class SyncCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_host = &host;
        const qcx_callback_url table{CreateRequest, nullptr, nullptr, StartRequest, FreeRequest, nullptr};
        qcx_global_init_callback_url(&table);
        data = qcx_create_data(this, 3, 1);
        // Nothing has to listen at this address, since the callbacks answer; it only shows up as
        // the start of host.url.
        qcx_set_data_service_address(data, "http://127.0.0.1:9");
        qcx_user_info_fields fields{};
        fields.user_uuid = "U-1";
        fields.total_units = 100;
        fields.used_units = 1;
        qcx_set_data_user_info(data, &fields);
        qcx_set_data_ticket_granting_ticket(data, "TGT-secret", 0);
    }
    void TearDown() override
    {
        qcx_free_data(data);
        qcx_global_init_callback_url(nullptr);
        g_host = nullptr;
    }
    int64_t used() const { return data->user_info->used_units; }
    ScriptedHost host;
    struct_qcx_data *data = nullptr;
};

TEST_F(SyncCalls, TheQuotaAnswerFillsTheUserRecordAndTheTicketStaysOutOfTheAddress)
{
    host.body = R"({"used_units": 40, "total_units": 50, "connection_quota": 3, "query_quota": 4,
                    "model_quota": 5, "vgroup_quota": 6})";
    // Starts at -1 so that a call which never writes the result does not pass for a successful
    // one.
    int32_t result = -1;
    EXPECT_EQ(qcx_user_info_check_quota_detail(data, &result), QCX_OK);
    EXPECT_EQ(result, QCX_OK);
    EXPECT_EQ(used(), 40);
    EXPECT_EQ(data->user_info->total_units, 50);
    EXPECT_EQ(data->user_info->vgroup_quota, 6);
    EXPECT_EQ(host.url, "http://127.0.0.1:9/v1/account/quota");
    EXPECT_EQ(host.method, "POST");
    // The ticket is looked for in both places: it has to travel in the body, and must not be in
    // the address, which is often written to logs.
    EXPECT_NE(host.sentBody.find("TGT-secret"), std::string::npos);
    EXPECT_EQ(host.url.find("TGT-secret"), std::string::npos);
}

TEST_F(SyncCalls, EachAnswerOfTheServiceHasItsResultAndErrorNumber)
{
    // The rows share one record, and the ticket row comes last because nothing here sets the
    // ticket state back to 0 for a row after it. A refusal that names a known error key gives that
    // key's number (429 here), while one without a key gives the general number (403 with {}).
    const struct
    {
        const char *name;
        int32_t status;
        const char *body;
        int result;
        int64_t errorNo;
        int32_t ticketState;
    } cases[] = {
        {"maintenance", 503, "", QCX_UNDER_MAINTENANCE, QCX_ERR_UNDER_MAINTENANCE, 0},
        {"no answer", 0, "", QCX_FAILED, QCX_ERR_NETWORK, 0},
        {"the host could not reach it", 406, "", QCX_FAILED, QCX_ERR_NETWORK, 0},
        {"refused with a key of its own", 429, R"({"error": "toomanyattempts"})", QCX_FAILED,
         QCX_ERR_TOO_MANY_ATTEMPTS, 0},
        {"refused", 403, "{}", QCX_FAILED, QCX_ERR_FAILED, 0},
        {"unreadable", 200, "{\"used_units\": 40", QCX_FAILED, QCX_ERR_BAD_ANSWER, 0},
        {"member missing", 200, "{\"used_units\": 40}", QCX_FAILED, QCX_ERR_BAD_ANSWER, 0},
        {"ticket no longer valid", 401, "", QCX_FAILED, QCX_ERR_LOGIN_EXPIRED, 1},
    };
    for (const auto &c : cases) {
        host.status = c.status;
        host.body = c.body;
        // The result pointer may be null; the return value then carries the outcome alone.
        EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), c.result) << c.name;
        EXPECT_EQ(qcx_get_data_error_no(data), c.errorNo) << c.name;
        EXPECT_EQ(data->ticket->state, c.ticketState) << c.name;
        // The row with only used_units 40 matters most here: the value is readable, yet it must
        // not be stored while the other members are missing.
        EXPECT_EQ(used(), 1) << c.name << ": nothing changes";
    }
}

TEST_F(SyncCalls, AThreadKeepsItsOwnCallsErrorWhileAnotherThreadsCallSucceeds)
{
    host.status = 503;
    EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_UNDER_MAINTENANCE);
    // A push listener or a quota refresh of another thread succeeds before this thread looks.
    std::thread([this] {
        // The main thread is blocked in join meanwhile, so these plain fields are never used by
        // two threads at once.
        host.status = 200;
        host.body = R"({"used_units": 40, "total_units": 50, "connection_quota": 3, "query_quota": 4,
                        "model_quota": 5, "vgroup_quota": 6})";
        EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_OK);
        EXPECT_EQ(qcx_get_thread_error_no(data), QCX_ERR_NONE);
    }).join();
    // The 503 set both numbers to maintenance; the later 200 on the other thread reset the one in
    // the record but not the one kept for this thread.
    EXPECT_EQ(qcx_get_data_error_no(data), QCX_ERR_NONE) << "the record keeps the latest call's";
    EXPECT_EQ(qcx_get_thread_error_no(data), QCX_ERR_UNDER_MAINTENANCE) << "this thread keeps its own";
    // A thread that made no call on the record sees the record's.
    std::thread([this] { EXPECT_EQ(qcx_get_thread_error_no(data), QCX_ERR_NONE); }).join();
}

TEST_F(SyncCalls, ACallThatCannotBeMadeSendsNothing)
{
    const struct
    {
        const char *name;
        // Runs after SetUp, so it takes one condition away from a record that could otherwise make
        // the call.
        std::function<void()> arrange;
        int64_t errorNo;
    } cases[] = {
        {"a missing host function",
         [] {
             const qcx_callback_url table{CreateRequest, nullptr, nullptr, nullptr, FreeRequest, nullptr};
             qcx_global_init_callback_url(&table);
         },
         QCX_ERR_HOST_CALLBACK_MISSING},
        {"no service address", [this] { qcx_set_data_service_address(data, nullptr); },
         QCX_ERR_NO_SYNC_SERVICE},
        {"signed out", [this] { qcx_set_data_ticket_granting_ticket(data, nullptr, 0); },
         QCX_ERR_NOT_SIGNED_IN},
        {"cancelled", [this] { qcx_set_cancel_all(data, 1); }, QCX_ERR_CANCELLED},
    };
    for (const auto &c : cases) {
        // An empty table slot or a cancel flag would otherwise carry over to the next row. The
        // host is not renewed, so its count of started requests runs on through all rows. The
        // framework's own TearDown pairs with the last SetUp.
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_FAILED) << c.name;
        EXPECT_EQ(qcx_get_data_error_no(data), c.errorNo) << c.name;
        // The first row has no start function that could count; the check tells something for the
        // other three.
        EXPECT_EQ(host.started, 0) << c.name;
    }
}

TEST_F(SyncCalls, SignOutWaitsForACallRunningOnAnotherThread)
{
    std::promise<void> open;
    host.gate = open.get_future().share();
    host.body = R"({"used_units": 2, "total_units": 2, "connection_quota": 0, "query_quota": 0,
                    "model_quota": 0, "vgroup_quota": 0})";
    std::thread call([this] { qcx_user_info_check_quota_detail(data, nullptr); });
    // Without this wait the checks below could run before the call has begun and see a count of 0.
    while (host.started == 0)
        std::this_thread::yield();
    EXPECT_EQ(qcx_running_call_count(data), 1);
    // Clearing does not wait: it refuses while a call runs and leaves the record whole.
    EXPECT_EQ(qcx_auth_before_login_clear(data), QCX_SYNC_RUNNING);
    EXPECT_NE(data->ticket, nullptr) << "nothing was cleared";

    std::atomic<bool> returned{false};
    std::thread logout([&] {
        qcx_block_until_can_logout(data);
        returned = true;
    });
    // Gives the other thread time to enter the wait. If it is slow to start, the check below still
    // passes, so a busy machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(returned) << "the call still runs";
    // Must come before the joins: the call waits for the gate and the sign-out waits for the call,
    // so joining first would hang.
    open.set_value();
    logout.join();
    call.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(used(), 2) << "the call ended before the wait returned";
    EXPECT_EQ(qcx_running_call_count(data), 0);
    // The same clear succeeds now that the count is 0. It drops the user record, so used() must
    // not be called after it.
    EXPECT_EQ(qcx_auth_before_login_clear(data), QCX_OK);
    EXPECT_EQ(data->ticket, nullptr);
    EXPECT_EQ(data->user_info, nullptr);
}

TEST_F(SyncCalls, CancellingStopsARunningCallAtItsNextStep)
{
    std::promise<void> open;
    host.gate = open.get_future().share();
    host.body = R"({"used_units": 2, "total_units": 2, "connection_quota": 0, "query_quota": 0,
                    "model_quota": 0, "vgroup_quota": 0})";
    int result = -1;
    std::thread call([&] { result = qcx_user_info_check_quota_detail(data, nullptr); });
    while (host.started == 0)
        std::this_thread::yield();
    // The flag is set while the request is held, so the host still delivers a good 200 answer, and
    // the call has to notice the flag afterwards.
    qcx_set_cancel_all(data, 1);
    open.set_value();
    call.join();
    EXPECT_EQ(result, QCX_FAILED);
    EXPECT_EQ(qcx_get_data_error_no(data), QCX_ERR_CANCELLED);
    EXPECT_EQ(used(), 1) << "the answer of a cancelled call is not taken";
}

TEST(SyncTables, TheLibraryRecordsTheOrderOfRegistration)
{
    // Registrations add up over the whole process, and other tests make some too, so only the
    // growth is compared. A null array asks for the count alone.
    const int32_t before = qcx_global_callback_registrations(nullptr, 0);
    qcx_global_init_callback_client_file(nullptr);
    qcx_global_init_callback_system(nullptr);
    // The last two entries are read by index, which needs a total of at most 64.
    int32_t order[64] = {};
    const int32_t count = qcx_global_callback_registrations(order, 64);
    ASSERT_EQ(count, before + 2);
    EXPECT_EQ(order[count - 2], QCX_TABLE_CLIENT_FILE);
    EXPECT_EQ(order[count - 1], QCX_TABLE_SYSTEM);
    // A returned count above the capacity tells the caller that the list was cut short.
    int32_t first[1] = {-1};
    EXPECT_EQ(qcx_global_callback_registrations(first, 1), count) << "the count even when fewer fit";
}

} // namespace
