// The sync library signing in and out at the started service through the host's tables: the records
// it fills, the refusals and their keys, the throttle, the ticket ending at the service, and where the
// password and the ticket are never found.

#include "SyncServiceSuite.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/sync/korvanesync.h"
#include "support/TestHome.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korvane::test::SyncServiceProcess;

// Reads the whole file as raw bytes up to its end, without asking for its size first, so it also
// works for entries under /proc, which report a size of zero. A file that can't be opened gives an
// empty string, not an error.
std::string FileText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the library told the host's auth table, in order.
std::mutex g_toldLock;
// Tell appends and Told empties it, both under g_toldLock. It is global and so outlives a test,
// which is why SetUp drains it.
std::vector<std::string> g_told;

// The auth table takes plain function pointers, which can't carry a captured name. Making the name
// a template argument gives each table slot a function of its own that records which slot was
// called.
template <const char *Name> void Tell(struct_qcx_data *)
{
    std::lock_guard lock(g_toldLock);
    g_told.push_back(Name);
}
// These are named arrays because a string literal can't be a template argument.
constexpr char kSave[] = "save", kDevice[] = "device", kAvatar[] = "avatar", kTerms[] = "terms",
               kVerify[] = "verify", kExpired[] = "expired", kCode[] = "code";

// Takes the list and leaves it empty, so each call returns what was told since the call before.
// After a good sign-in it gives save, device, avatar; called again at once, it gives nothing.
std::vector<std::string> Told()
{
    std::lock_guard lock(g_toldLock);
    std::vector<std::string> told;
    told.swap(g_told);
    return told;
}

// Each test starts with one account, Ada's, at a freshly reset service, and a signed-out record
// pointing at that service, while the auth table records calls in place of the host's own. The
// service itself is shared by all tests of the suite and stopped by the inherited
// TearDownTestSuite.
class SignIn : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite()
    {
        QCXCenter::defaultCenter(); // registers the host's tables
        StartService("sign-in");
    }
    void SetUp() override
    {
        // The reset has to come first, as it would wipe out an account made before it.
        SyncServiceSuite::SetUp();
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"},
                                 {"password", kPassword},
                                 {"first_name", "Ada"},
                                 {"last_name", "Lovelace"}}));
        data = qcx_create_data(this, 3, 1);
        qcx_set_data_service_address(data, service->address().c_str());
        // The entries are matched to the table's slots by position, so their order matters. The
        // fourth slot is left null and records nothing.
        const qcx_callback_auth recording{Tell<kSave>,  Tell<kDevice>, Tell<kAvatar>,  nullptr,
                                          Tell<kTerms>, Tell<kVerify>, Tell<kExpired>, Tell<kCode>};
        qcx_global_init_callback_auth(&recording);
        // Drops whatever was recorded earlier, so a test's first Told() covers its own calls.
        Told();
    }
    void TearDown() override
    {
        qcx_free_data(data);
        // The recording table was installed globally, not on the record, so freeing the record
        // doesn't undo it; the host's tables are registered again for the tests that follow.
        QCXRegisterHostCallbackTables();
    }
    // Gives the field as JSON text, so a string keeps its quotes while numbers and booleans stand
    // bare: an empty device is two quote characters, a terms version of 2 is 2. A field missing
    // from the answer gives "null", and an answer other than 200 gives "none".
    std::string accountField(const char *name, const char *field) const
    {
        const auto answer = service->post("/_test/user", nlohmann::json{{"name", name}}.dump());
        return answer.first == 200 ? nlohmann::json::parse(answer.second)[field].dump() : "none";
    }
    static bool setFields(const nlohmann::json &fields) { return SetFields("ada@example.com", fields); }
    // Signs in on the fixture's record. errorNo may be null when a test needs the result alone.
    int login(const char *id, const char *password, int64_t *errorNo)
    {
        return qcx_auth_login(data, id, password, errorNo);
    }
    // The scan for clear text searches for exactly this, so it must stay a phrase that wouldn't
    // turn up in the service's files by chance.
    static constexpr const char *kPassword = "correct horse 7 battery";
    // Made in SetUp and freed in TearDown. A good sign-in fills its ticket and user_info; until
    // then both are null.
    struct_qcx_data *data = nullptr;
};

TEST_F(SignIn, ASignInFillsTheRecordsAndTheQuotaIsTheAccounts)
{
    // Set before the sign-in, so the 50 units and plan 2 expected below can have come from the
    // service's answer alone.
    ASSERT_EQ(service
                  ->post("/_test/quota", R"({"name": "ada@example.com", "used_units": 3, "total_units": 50,
                                               "connection_quota": 10, "plan_type": 2})")
                  .first,
              200);
    int64_t errorNo = -1;
    ASSERT_EQ(login("ada@example.com", kPassword, &errorNo), QCX_OK);
    EXPECT_EQ(errorNo, QCX_ERR_NONE);
    ASSERT_NE(data->ticket, nullptr);
    EXPECT_EQ(std::string(qcx_string_get(data->ticket->ticket)).size(), 64u);
    EXPECT_EQ(data->ticket->state, 0);
    ASSERT_NE(data->user_info, nullptr);
    EXPECT_STREQ(qcx_string_get(data->user_info->korvane_id), "ada@example.com");
    EXPECT_STREQ(qcx_string_get(data->user_info->first_name), "Ada");
    EXPECT_STREQ(qcx_string_get(data->user_info->last_name), "Lovelace");
    EXPECT_EQ(std::string(qcx_string_get(data->user_info->user_uuid)).size(), 36u);
    EXPECT_EQ(data->user_info->total_units, 50);
    EXPECT_EQ(data->user_info->plan_type, 2);

    // Changes one field at the service behind the record's back. The check must bring the new 49
    // into the record and still show the connection quota of 10 set earlier.
    ASSERT_EQ(service->post("/_test/quota", R"({"name": "ada@example.com", "used_units": 49})").first, 200);
    EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_OK);
    EXPECT_EQ(data->user_info->used_units, 49);
    EXPECT_EQ(data->user_info->connection_quota, 10);
}

TEST_F(SignIn, RefusedSignInsLeaveTheRecordSignedOutWithTheirKeys)
{
    // Nothing listens on this port, so connecting to it fails at once and the network key is
    // expected.
    const int refusedPort = korvane::test::ListeningProcess::unusedPort();
    const struct
    {
        const char *what, *id, *password, *fault;
        // Empty stands for the started service and "-" for no address at all; other text is used
        // as the address itself.
        std::string address;
        int result;
        const char *key;
    } cases[] = {
        {"a wrong password", "ada@example.com", "wrong", nullptr, {}, QCX_FAILED, "qcxerrwrongpassword"},
        {"an unknown id", "bob@example.com", kPassword, nullptr, {}, QCX_FAILED, "qcxerrunknownaccount"},
        {"maintenance",
         "ada@example.com",
         kPassword,
         R"({"path": "/v1/auth/login", "maintenance": true})",
         {},
         QCX_UNDER_MAINTENANCE,
         "qcxerrundermaintenance"},
        {"an unreachable service", "ada@example.com", kPassword, nullptr,
         "http://127.0.0.1:" + std::to_string(refusedPort), QCX_FAILED, "qcxerrnetwork"},
        {"no service", "ada@example.com", kPassword, nullptr, "-", QCX_FAILED, "qcxnosyncservice"},
    };
    for (const auto &c : cases) {
        // A row without a fault still posts, naming the path but asking for no maintenance.
        ASSERT_EQ(service->post("/_test/fault", c.fault ? c.fault : R"({"path": "/v1/auth/login"})").first,
                  200);
        qcx_set_data_service_address(data, c.address == "-"    ? nullptr
                                           : c.address.empty() ? service->address().c_str()
                                                               : c.address.c_str());
        int64_t errorNo = -1;
        // Just the first three rows reach the service, which stays below the five failures that
        // bring on the throttle.
        EXPECT_EQ(login(c.id, c.password, &errorNo), c.result) << c.what;
        EXPECT_STREQ(qcx_get_error_key(errorNo), c.key) << c.what;
        EXPECT_EQ(data->ticket, nullptr) << c.what;
        EXPECT_EQ(data->user_info, nullptr) << c.what;
    }
}

TEST_F(SignIn, FiveFailuresAMinuteStopEvenTheRightPassword)
{
    int64_t errorNo = 0;
    // All five failures, the fifth included, still get the ordinary wrong-password key. The
    // conditional makes sure login has written errorNo before it is read, and a sign-in that
    // returned zero would look up key 0 and fail the comparison.
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(qcx_get_error_key(login("ada@example.com", "wrong", &errorNo) ? errorNo : 0),
                     "qcxerrwrongpassword")
            << i;
    // The sixth attempt has the right password, so its refusal must come from the count of
    // failures; the different key confirms it.
    EXPECT_EQ(login("ada@example.com", kPassword, &errorNo), QCX_FAILED);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxtoomanyattempts");
    EXPECT_EQ(data->ticket, nullptr);
}

TEST_F(SignIn, ASignOutEndsTheTicketAtTheService)
{
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    // Copied now because the sign-out clears data->ticket.
    const std::string ticket = qcx_string_get(data->ticket->ticket);
    int64_t errorNo = -1;
    EXPECT_EQ(qcx_auth_logout(data, &errorNo), QCX_OK);
    EXPECT_EQ(data->ticket, nullptr);
    EXPECT_EQ(data->user_info, nullptr);
    // With the ticket gone from the record, a second sign-out has nothing to end and is refused as
    // not signed in.
    EXPECT_EQ(qcx_auth_logout(data, &errorNo), QCX_FAILED);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerrnotsignedin");

    // The old ticket is no longer one.
    qcx_set_data_ticket_granting_ticket(data, ticket.c_str(), 0);
    // The old ticket and some user info are put back by hand so that the record looks signed in.
    // The expired key below, in place of the not-signed-in one, shows that it was the ticket that
    // was refused.
    qcx_user_info_fields fields{};
    fields.user_uuid = "U";
    qcx_set_data_user_info(data, &fields);
    EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_FAILED);
    EXPECT_STREQ(qcx_get_error_key(qcx_get_data_error_no(data)), "qcxerrloginexpired");
    // The ticket was put back with state 0; the refusal turned it to 1 and left the ticket in the
    // record.
    EXPECT_EQ(data->ticket->state, 1);
}

TEST_F(SignIn, NeitherThePasswordNorTheTicketIsKeptInTheClear)
{
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    const std::string ticket = qcx_string_get(data->ticket->ticket);
    // A refused attempt is added so that whatever the service writes about one is scanned too.
    ASSERT_EQ(login("ada@example.com", "wrong", nullptr), QCX_FAILED);
    std::string everything;
    for (const auto &entry : fs::recursive_directory_iterator(service->dataDir()))
        if (entry.is_regular_file())
            everything += FileText(entry.path());
    everything += FileText(service->logPath());
    // The command line holds its arguments separated by NUL bytes, which std::string keeps and
    // find reads past.
    everything += FileText("/proc/" + std::to_string(service->pid()) + "/cmdline");
    EXPECT_EQ(everything.find(kPassword), std::string::npos) << "the password was found";
    EXPECT_EQ(everything.find(ticket), std::string::npos) << "the ticket was found";
    // Guards the two checks above: had the scan read nothing, they would pass without proving
    // anything.
    EXPECT_NE(everything.find("ada@example.com"), std::string::npos) << "the scan read the account's files";
}

TEST_F(SignIn, ATicketTheServiceRefusedIsNeverSentAgain)
{
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    // Ends the ticket at the service while the record still holds it as good.
    ASSERT_EQ(service->post("/_test/expire", R"({"name": "ada@example.com"})").first, 200);
    // Counts the quota requests the service itself has seen, so a call refused inside the library
    // doesn't add to it.
    const auto quotaRequests = [] {
        int count = 0;
        const nlohmann::json seen = nlohmann::json::parse(service->post("/_test/requests", "{}").second);
        for (const auto &request : seen["requests"])
            count += request["path"] == "/v1/account/quota" ? 1 : 0;
        return count;
    };
    // The first round is refused by the service and marks the ticket with state 1. The second must
    // look the same to the caller yet send nothing, so the count below stays at 1, not 2.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_FAILED) << attempt;
        EXPECT_STREQ(qcx_get_error_key(qcx_get_data_error_no(data)), "qcxerrloginexpired") << attempt;
        EXPECT_EQ(data->ticket->state, 1) << attempt;
        EXPECT_EQ(qcx_user_info_resend_verify_email(data, nullptr), QCX_FAILED) << attempt;
    }
    EXPECT_EQ(quotaRequests(), 1) << "the refused ticket was sent again";
    EXPECT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK) << "a new sign-in gets a new ticket";
    EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_OK);
}

TEST_F(SignIn, ChangingThePasswordNeedsTheOldOne)
{
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    int64_t errorNo = -1;
    EXPECT_EQ(qcx_user_info_change_password(data, "not the old one", "new words 9", &errorNo), QCX_FAILED);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerrwrongpassword");
    EXPECT_EQ(qcx_user_info_change_password(data, kPassword, "", &errorNo), QCX_FAILED)
        << "an empty password";
    // Each success replaces the session in the record, so later calls in this test run on the
    // latest good sign-in.
    const auto signsIn = [this](const char *password) {
        return login("ada@example.com", password, nullptr) == QCX_OK;
    };
    // Checked after both refused changes, so this shows that neither the wrong old password nor
    // the empty new one altered the account.
    EXPECT_TRUE(signsIn(kPassword)) << "the old password after a refused change";
    EXPECT_FALSE(signsIn("new words 9"));

    // The sign-in tried just before was refused, yet the change goes through: a refused attempt
    // doesn't take away the record's earlier session.
    EXPECT_EQ(qcx_user_info_change_password(data, kPassword, "new words 9", &errorNo), QCX_OK);
    EXPECT_FALSE(signsIn(kPassword)) << "the old password after the change";
    EXPECT_TRUE(signsIn("new words 9"));
}

TEST_F(SignIn, ResetAndVerificationMailIsAskedForOnceEach)
{
    int64_t errorNo = -1;
    // Asking for the verification mail needs a sign-in, whereas the forgotten-password call just
    // below works without one.
    EXPECT_EQ(qcx_user_info_resend_verify_email(data, &errorNo), QCX_FAILED);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerrnotsignedin");
    EXPECT_EQ(qcx_user_info_forgot_password(data, "ada@example.com", &errorNo), QCX_OK);
    EXPECT_EQ(qcx_user_info_forgot_password(data, "nobody@example.com", &errorNo), QCX_OK)
        << "the answer tells nothing about the address";
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    EXPECT_EQ(qcx_user_info_resend_verify_email(data, &errorNo), QCX_OK);
    const nlohmann::json mail = nlohmann::json::parse(service->post("/_test/mail", "{}").second)["mail"];
    // Arrays compare in order and in full, so this also proves that the refused request and the
    // unknown address produced no mail.
    EXPECT_EQ(mail, nlohmann::json::parse(R"([{"kind": "reset", "name": "ada@example.com"},
                                              {"kind": "verify", "name": "ada@example.com"}])"));
}

TEST_F(SignIn, ASignInTellsTheHostToSaveItAndToSendTheDevice)
{
    qcx_set_data_device_identifier(data, 0, 1, "14.2.0", "x86_64", "0A:1B:2C:3D:4E:5F");
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    EXPECT_EQ(Told(), (std::vector<std::string>{kSave, kDevice, kAvatar}));
    // The recording callback notes the device call without sending anything, so the field is still
    // an empty JSON string here. In the host's place, the test makes the call itself on the next
    // line.
    EXPECT_EQ(accountField("ada@example.com", "device"), R"("")") << "sent by the host's call only";
    EXPECT_EQ(qcx_auth_send_login_device_identifier(data), QCX_OK);
    EXPECT_EQ(accountField("ada@example.com", "device"), R"("14.2.0|x86_64|0A:1B:2C:3D:4E:5F")");
    EXPECT_EQ(login("ada@example.com", "wrong", nullptr), QCX_FAILED);
    // The earlier Told() emptied the list, so anything here would come from the refused sign-in.
    EXPECT_TRUE(Told().empty()) << "a refused sign-in saves nothing";

    // Read again, the account keeps the picture the record had.
    const unsigned char picture[] = {1, 2, 3};
    qcx_user_info_fields fields{};
    fields.user_uuid = "U";
    fields.avatar = picture;
    fields.avatar_size = sizeof picture;
    qcx_set_data_user_info(data, &fields);
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    // Set again after the sign-in, which fills in the user info itself. These fields hold no first
    // name, so the "Ada" found below must have been read by the refresh, while the picture must
    // have survived it.
    qcx_set_data_user_info(data, &fields);
    ASSERT_TRUE(setFields({{"used_units", 7}}));
    EXPECT_EQ(qcx_user_info_refresh_user_info(data, 1), QCX_OK);
    EXPECT_EQ(data->user_info->used_units, 7);
    EXPECT_STREQ(qcx_string_get(data->user_info->first_name), "Ada");
    // Stops the test on a wrong size, before the third byte is read.
    ASSERT_EQ(data->user_info->avatar_size, sizeof picture);
    EXPECT_EQ(data->user_info->avatar[2], 3);
}

TEST_F(SignIn, ChangedTermsAreAskedAndOnlyAnAcceptingSignInGoesThrough)
{
    ASSERT_EQ(service->post("/_test/terms", R"({"version": 2})").first, 200);
    int64_t errorNo = 0;
    // Even with new terms waiting, a wrong password gets its own key, so the terms question is put
    // just to someone who knows the password.
    EXPECT_EQ(login("ada@example.com", "wrong", &errorNo), QCX_FAILED) << "the password comes first";
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerrwrongpassword");
    EXPECT_EQ(login("ada@example.com", kPassword, &errorNo), QCX_ASKED_USER);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerrtermschanged");
    EXPECT_EQ(Told(), std::vector<std::string>{kTerms});
    EXPECT_EQ(data->ticket, nullptr);
    EXPECT_EQ(qcx_auth_login_accept_terms(data, "ada@example.com", kPassword, 0, &errorNo), QCX_ASKED_USER)
        << "declined";
    EXPECT_EQ(data->ticket, nullptr);
    // Clears what the declined attempt may have told, so the next list belongs to the accepted
    // one.
    Told();
    EXPECT_EQ(qcx_auth_login_accept_terms(data, "ada@example.com", kPassword, 1, &errorNo), QCX_OK);
    EXPECT_EQ(Told(), (std::vector<std::string>{kSave, kDevice, kAvatar}));
    EXPECT_EQ(accountField("ada@example.com", "terms_version"), "2");
    // An ordinary sign-in now passes without a question, because the account holds version 2.
    EXPECT_EQ(login("ada@example.com", kPassword, &errorNo), QCX_OK) << "accepted once";
}

TEST_F(SignIn, ATwoFactorAccountSignsInWithItsCodeOnly)
{
    ASSERT_TRUE(setFields({{"two_factor", "246810"}}));
    int64_t errorNo = 0;
    // The code is the right one, but it completes a sign-in already begun with the password and is
    // refused without one.
    EXPECT_EQ(qcx_auth_login_google_auth(data, "246810", &errorNo), QCX_FAILED) << "no sign-in waits";
    EXPECT_EQ(login("ada@example.com", kPassword, &errorNo), QCX_ASKED_USER);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerrcodeneeded");
    EXPECT_EQ(Told(), std::vector<std::string>{kCode});
    EXPECT_EQ(data->ticket, nullptr);
    // A wrong code doesn't end the waiting sign-in: the right code succeeds below without the
    // password being given again.
    EXPECT_EQ(qcx_auth_login_google_auth(data, "135791", &errorNo), QCX_FAILED);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerrwrongcode");
    EXPECT_EQ(data->ticket, nullptr);
    EXPECT_EQ(qcx_auth_login_google_auth(data, "246810", &errorNo), QCX_OK);
    ASSERT_NE(data->ticket, nullptr);
    EXPECT_STREQ(qcx_string_get(data->user_info->korvane_id), "ada@example.com");
    EXPECT_EQ(Told(), (std::vector<std::string>{kSave, kDevice, kAvatar}));
    // Clears the record for a new sign-in. The code that worked a moment ago is then refused,
    // since no password step has come before it.
    qcx_auth_before_login_clear(data);
    EXPECT_EQ(qcx_auth_login_google_auth(data, "246810", &errorNo), QCX_FAILED) << "a code signs in once";
}

TEST_F(SignIn, AnExpiredTicketIsToldOnceAndAnUnverifiedAddressAsksForItsMail)
{
    ASSERT_EQ(login("ada@example.com", kPassword, nullptr), QCX_OK);
    Told();
    ASSERT_EQ(service->post("/_test/expire", R"({"name": "ada@example.com"})").first, 200);
    EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_FAILED);
    // The second check fails as well but must not tell the host again, so "expired" appears once
    // in the list, not twice.
    EXPECT_EQ(qcx_user_info_check_quota_detail(data, nullptr), QCX_FAILED);
    EXPECT_EQ(Told(), std::vector<std::string>{kExpired});

    ASSERT_TRUE(setFields({{"verified", false}}));
    qcx_auth_before_login_clear(data);
    int64_t errorNo = 0;
    EXPECT_EQ(login("ada@example.com", kPassword, &errorNo), QCX_ASKED_USER);
    EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxMsgAccountEmailNotVerifiedErr");
    EXPECT_EQ(Told(), std::vector<std::string>{kVerify});
    // Allowed here although data holds no completed sign-in: the attempt just stopped for the
    // unverified address is enough. A record with no attempt behind it is refused.
    EXPECT_EQ(qcx_user_info_resend_verify_email(data, &errorNo), QCX_OK);
    const nlohmann::json mail = nlohmann::json::parse(service->post("/_test/mail", "{}").second)["mail"];
    // One mail, from the request above; the stopped sign-in sent none by itself.
    EXPECT_EQ(mail, nlohmann::json::parse(R"([{"kind": "verify", "name": "ada@example.com"}])"));
}

TEST_F(SignIn, ANewAccountKeepsItsLanguageAndWaitsForItsAddress)
{
    const struct
    {
        const char *email;
        int32_t language;
    } cases[] = {{"wei@example.com", 3}, {"li@example.com", 0}};
    for (const auto &c : cases) {
        int64_t errorNo = -1;
        EXPECT_EQ(
            qcx_user_info_create_user(data, "Wei", "Li", c.email, "long words 4", c.language, 1, &errorNo),
            QCX_OK)
            << c.email;
        EXPECT_EQ(accountField(c.email, "language"), std::to_string(c.language)) << c.email;
        EXPECT_EQ(accountField(c.email, "verified"), "false") << c.email;
        EXPECT_EQ(data->ticket, nullptr) << "nobody is signed in by it";
        // The same address with another password. It must be refused and, as the sign-ins below
        // show, must not replace the first password.
        EXPECT_EQ(qcx_user_info_create_user(data, "W", "L", c.email, "other words", 0, 1, &errorNo),
                  QCX_FAILED);
        EXPECT_STREQ(qcx_get_error_key(errorNo), "qcxerraccountexists") << c.email;
        EXPECT_EQ(login(c.email, "other words", &errorNo), QCX_FAILED) << "the first password stays";
        // The right password gets as far as the question about the unverified address, which tells
        // it apart from the plain failure above.
        EXPECT_EQ(login(c.email, "long words 4", &errorNo), QCX_ASKED_USER) << c.email;
    }
    EXPECT_EQ(qcx_user_info_create_user(data, "A", "B", "ada2@example.com", "", 0, 1, nullptr), QCX_FAILED)
        << "an empty password";
    const nlohmann::json mail = nlohmann::json::parse(service->post("/_test/mail", "{}").second)["mail"];
    // One for each of the two accounts made; the repeated addresses and the empty password add
    // none.
    EXPECT_EQ(mail.size(), 2u);
}

// Uses no fixture, since each row needs a service of its own, started with the seed file as an
// argument.
TEST(SeedAccounts, OnlyAFileOfTheOwnersOwnMakesAccountsAndItIsRemoved)
{
    QCXCenter::defaultCenter(); // registers the host's tables
    const struct
    {
        const char *what;
        fs::perms mode;
        bool starts;
    } cases[] = {
        {"owner only", fs::perms::owner_read | fs::perms::owner_write, true},
        {"readable by others", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
         false},
    };
    for (const auto &c : cases) {
        const fs::path seed = fs::path(korvane::test::TestHomePath()) / "seed.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the mode is set and the service reads it.
        std::ofstream(seed) << R"([{"name": "eve@example.com", "password": "s3cret words"}])";
        // Sets exactly this mode, whatever the umask gave the new file.
        fs::permissions(seed, c.mode);
        SyncServiceProcess seeded(std::string("seeded-") + (c.starts ? "1" : "0"),
                                  {"--seed-accounts", seed.string()});
        EXPECT_EQ(seeded.start(), c.starts) << c.what;
        // A service that starts has removed the file; one that refuses leaves it in place.
        EXPECT_EQ(fs::exists(seed), !c.starts) << c.what;
        // There is no service to sign in to, so the file is removed here and the rest of the round
        // skipped.
        if (!c.starts) {
            fs::remove(seed);
            continue;
        }
        struct_qcx_data *record = qcx_create_data(nullptr, 3, 1);
        qcx_set_data_service_address(record, seeded.address().c_str());
        // An EXPECT, so that the record is freed even when the sign-in fails.
        EXPECT_EQ(qcx_auth_login(record, "eve@example.com", "s3cret words", nullptr), QCX_OK) << c.what;
        qcx_free_data(record);
    }
}

} // namespace
