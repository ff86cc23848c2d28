// The host's url table as the sync centre registers it, against the started sync service: plain
// requests, streamed multipart uploads, downloads over an existing file, the failures that give 406,
// and the names refused before anything is sent.

#include "cloud/QCXRequest.h"
#include "RequestRecord.h"
#include "SyncServiceSuite.h"
#include "app/ApplicationFolders.h"
#include "app/CloudServiceAddress.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXUrlCallbacks.h"
#include "platform/CurlLibrary.h"
#include "platform/NotificationCenter.h"
#include "support/CloudAccount.h"
#include "support/TestHome.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korvane::test::RequestRecord;
using korvane::test::SyncServiceProcess;
using nlohmann::json;

std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class Requests : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("requests", {"--max-body-bytes", "4096"}); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        dir = fs::path(korvane::test::TestHomePath()) /
              ("requests-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Create, start and free, as the library does.
    void run(RequestRecord &record, void (*create)(struct_qcx_url_param *) = nullptr)
    {
        (create ? create : table.create_request)(&record.param);
        ASSERT_NE(record.param.slot, nullptr);
        table.start_request(&record.param);
        EXPECT_TRUE(static_cast<QCXRequest *>(record.param.slot)->fetchEnd());
        table.free_request(&record.param);
        EXPECT_EQ(record.param.slot, nullptr);
    }
    void download(RequestRecord &record, const std::string &target)
    {
        table.create_download_request(&record.param, target.c_str());
        table.start_request(&record.param);
        table.free_request(&record.param);
    }
    // What the service has seen, oldest first.
    static json seen() { return json::parse(service->post("/_test/requests", "{}").second)["requests"]; }
    std::string url(const std::string &path) const { return service->address() + path; }

    const qcx_callback_url &table = QCXUrlCallbackTable();
    fs::path dir;
};

TEST_F(Requests, APostCarriesItsBodyAndAGetNeitherContentTypeNorBody)
{
    RequestRecord post(url("/v1/version"), "POST", "application/json", R"({"client": 3})");
    run(post);
    EXPECT_EQ(post.status(), 200);
    EXPECT_EQ(json::parse(post.body()).value("service", ""), "korvane-sync-service");

    RequestRecord get(url("/v1/version"), "GET", "application/json", R"({"client": 3})");
    run(get);
    EXPECT_EQ(get.status(), 200);
    EXPECT_EQ(json::parse(get.body()).value("version", 0), 1);

    const json requests = seen();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["content_type"], "application/json");
    EXPECT_EQ(requests[0]["body_bytes"], 13);
    EXPECT_EQ(requests[1]["method"], "GET");
    EXPECT_EQ(requests[1]["content_type"], "");
    EXPECT_EQ(requests[1]["body_bytes"], -1) << "a GET sent a body";
}

TEST_F(Requests, AnErrorAnswerHandsItsStatusAndBodyBack)
{
    const struct
    {
        const char *fault, *path;
        int status;
        const char *key;
    } cases[] = {
        {R"({"path": "/v1/version", "maintenance": true})", "/v1/version", 503, "undermaintenance"},
        {R"({"path": "/v1/version", "status": 500})", "/v1/version", 500, "fault"},
        {"{}", "/v1/nowhere", 404, "notfound"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(service->post("/_test/fault", c.fault).first, 200);
        RequestRecord record(url(c.path), "POST", "application/json", "{}");
        run(record);
        EXPECT_EQ(record.status(), c.status) << c.fault;
        EXPECT_EQ(json::parse(record.body(), nullptr, false).value("error", ""), c.key) << c.fault;
    }
    // A slow service is waited for.
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/version", "delay_ms": 400})").first, 200);
    RequestRecord slow(url("/v1/version"), "POST", "application/json", "{}");
    const auto started = std::chrono::steady_clock::now();
    run(slow);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
    EXPECT_EQ(slow.status(), 200);

    RequestRecord bad(url("/v1/version"), "POST", "application/json", "{not json");
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/version"})").first, 200);
    run(bad);
    EXPECT_EQ(bad.status(), 400);
    EXPECT_EQ(json::parse(bad.body()).value("error", ""), "badjson");
}

TEST_F(Requests, AMultipartUploadArrivesAsExactlyItsPartsWithTheDeclaredLength)
{
    const std::string ticket = service->ticketFor("ada");
    ASSERT_FALSE(ticket.empty());
    std::string big;
    for (int i = 0; big.size() < 3000; ++i)
        big += std::to_string(i) + ";";
    const struct Case
    {
        const char *what;
        std::vector<std::pair<std::string, std::string>> files; // file name, bytes
        std::vector<std::pair<std::string, std::optional<std::string>>> fields;
        json expected; // the parts after the files, as the service lists them
    } cases[] = {
        {"one file and one field",
         {{"report.sql", big}},
         {{"note", "first upload"}},
         json::array({{{"name", "note"}, {"value", "first upload"}}})},
        {"a field without value is left out",
         {{"a.sql", "select 1"}},
         {{"note", std::nullopt}, {"kind", "0"}},
         json::array({{{"name", "kind"}, {"value", "0"}}})},
        {"an empty file, then another", {{"empty.sql", ""}, {"b.sql", "select 2"}}, {}, json::array()},
        {"a name outside ASCII", {{"caf\xc3\xa9 \xe2\x82\xac.sql", "select 3"}}, {}, json::array()},
    };
    for (const Case &c : cases) {
        RequestRecord record(url("/v1/files/upload"), "POST");
        json expected = json::array();
        for (const auto &[name, bytes] : c.files) {
            WriteAll(dir / name, bytes);
            record.addFile("file", (dir / name).string());
            // The service's own digest of what it stored.
            expected.push_back({{"name", "file"}, {"filename", name}, {"size", bytes.size()}});
        }
        for (const auto &[name, value] : c.fields)
            record.addField(name, value);
        record.addField("ticket", ticket);
        for (const json &part : c.expected)
            expected.push_back(part);
        expected.push_back({{"name", "ticket"}});

        table.create_multipart_form_data_post_request(&record.param);
        auto *request = static_cast<QCXMultipartFormDataPostRequest *>(record.param.slot);
        table.start_request(&record.param);
        const uint64_t sent = request->bytesSent(), declared = request->contentLength();
        table.free_request(&record.param);

        ASSERT_EQ(record.status(), 200) << c.what << ": " << record.body();
        const json answer = json::parse(record.body());
        EXPECT_EQ(answer["received_bytes"], sent) << c.what;
        EXPECT_EQ(declared, sent) << c.what;
        json parts = answer["parts"];
        for (json &part : parts)
            part.erase("md5");
        EXPECT_EQ(parts, expected) << c.what;
    }
    // What arrived is what was sent, byte for byte.
    const std::string path =
        json::parse(
            service->post("/v1/files/link", json{{"ticket", ticket}, {"name", "report.sql"}}.dump()).second)
            .value("path", "");
    RequestRecord back(url(path), "GET");
    download(back, (dir / "back.sql").string());
    EXPECT_EQ(back.status(), 200);
    EXPECT_EQ(ReadAll(dir / "back.sql"), big);
}

TEST_F(Requests, ADownloadReplacesAnExistingFileButAnErrorAnswerLeavesIt)
{
    const std::string ticket = service->ticketFor("ada");
    RequestRecord upload(url("/v1/files/upload"), "POST");
    WriteAll(dir / "new.sql", "new");
    upload.addFile("file", (dir / "new.sql").string());
    upload.addField("ticket", ticket);
    run(upload, table.create_multipart_form_data_post_request);
    ASSERT_EQ(upload.status(), 200);
    const auto link = [&] {
        return json::parse(
                   service->post("/v1/files/link", json{{"ticket", ticket}, {"name", "new.sql"}}.dump())
                       .second)
            .value("path", "");
    };

    const struct
    {
        const char *what;
        fs::path target;
        std::string path;
        int status;
        const char *after;
    } cases[] = {
        {"over a longer file", dir / "old.sql", link(), 200, "new"},
        {"into a folder not there yet", dir / "deep" / "er" / "n.sql", link(), 200, "new"},
        {"an error answer", dir / "kept.sql", "/v1/files/get/unknown", 404, "a longer old text"},
    };
    for (const auto &c : cases) {
        if (fs::exists(c.target.parent_path()))
            WriteAll(c.target, "a longer old text");
        RequestRecord record(url(c.path), "GET");
        download(record, c.target.string());
        EXPECT_EQ(record.status(), c.status) << c.what;
        EXPECT_EQ(ReadAll(c.target), c.after) << c.what;
        EXPECT_EQ(record.body(), "untouched") << c.what << ": a download hands no text back";
        for (const auto &entry : fs::directory_iterator(c.target.parent_path()))
            EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << entry.path();
    }
    RequestRecord nowhere(url(link()), "GET");
    table.create_download_request(&nowhere.param, nullptr);
    EXPECT_EQ(nowhere.param.slot, nullptr);
}

TEST_F(Requests, AnAnswerThatIsNotUtf8HandsNoText)
{
    const std::string ticket = service->ticketFor("ada");
    const struct
    {
        const char *name;
        std::string bytes;
        bool text;
    } cases[] = {
        {"utf8.txt", "caf\xc3\xa9", true},
        {"latin1.txt", "caf\xe9", false},
        {"cut.txt", "caf\xc3", false},
    };
    for (const auto &c : cases) {
        WriteAll(dir / c.name, c.bytes);
        RequestRecord upload(url("/v1/files/upload"), "POST");
        upload.addFile("file", (dir / c.name).string());
        upload.addField("ticket", ticket);
        run(upload, table.create_multipart_form_data_post_request);
        ASSERT_EQ(upload.status(), 200) << c.name;
        const std::string path =
            json::parse(
                service->post("/v1/files/link", json{{"ticket", ticket}, {"name", c.name}}.dump()).second)
                .value("path", "");
        RequestRecord get(url(path), "GET");
        run(get);
        EXPECT_EQ(get.status(), 200) << c.name;
        EXPECT_EQ(qcx_string_valid(get.response.body) != 0, c.text) << c.name;
        EXPECT_EQ(get.body(), c.text ? c.bytes : "") << c.name;
    }
}

TEST_F(Requests, FailuresToReachTheServiceGive406AndLeaveTheBody)
{
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/version", "drop": true})").first, 200);
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(korvane::test::ListeningProcess::unusedPort());
    const struct
    {
        const char *what;
        std::string url;
    } cases[] = {
        {"a refused port", refused + "/v1/version"},
        {"a dropped connection", url("/v1/version")},
        {"plain http to another machine", "http://192.0.2.1:9/v1/version"},
        {"not a web address", "file:///etc/passwd"},
    };
    for (const auto &c : cases) {
        RequestRecord record(c.url, "POST", "application/json", "{}");
        run(record);
        // Refused before any connection is tried: a tried one would end in its own network error (the
        // address of another machine after the connect timeout), not in the refusal.
        EXPECT_EQ(record.status(), 406) << c.what;
        EXPECT_EQ(record.body(), "untouched") << c.what;
    }
}

TEST_F(Requests, AServiceWithACertificateNoAuthorityTrustsIsRefused)
{
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key + "' -out '" + cert + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SyncServiceProcess tls("self-signed", {"--tls", cert, key});
    ASSERT_TRUE(tls.start());

    // The service does answer over TLS to a client that trusts its certificate.
    ASSERT_NE(Curl(), nullptr) << CurlLibrary::Shared().error();
    const CurlFunctions &lib = *Curl();
    CURL *curl = lib.easy_init();
    const std::string version = tls.address() + "/v1/version";
    lib.easy_setopt(curl, CURLOPT_URL, version.c_str());
    lib.easy_setopt(curl, CURLOPT_CAINFO, cert.c_str());
    lib.easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char *, size_t s, size_t n, void *) { return s * n; });
    ASSERT_EQ(lib.easy_perform(curl), CURLE_OK);
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib.easy_cleanup(curl);
    EXPECT_EQ(status, 200);

    RequestRecord record(version, "POST", "application/json", "{}");
    run(record);
    EXPECT_EQ(record.status(), 406);
    EXPECT_EQ(record.body(), "untouched");
}

TEST_F(Requests, NamesThatCouldSplitAHeaderAreRefusedBeforeAnythingIsSent)
{
    WriteAll(dir / "plain.sql", "x");
    WriteAll(dir / "quote\".sql", "x");
    const struct
    {
        const char *what;
        std::string fileField, filePath, textField;
    } cases[] = {
        {"a text field name with a line break", "file", (dir / "plain.sql").string(),
         "note\r\nX-Injected: 1"},
        {"a file field name with a double quote", "fi\"le", (dir / "plain.sql").string(), "note"},
        {"a file name with a double quote", "file", (dir / "quote\".sql").string(), "note"},
        {"a file field name with a line feed", "file\n", (dir / "plain.sql").string(), "note"},
    };
    for (const auto &c : cases) {
        RequestRecord record(url("/v1/files/upload"), "POST");
        record.addFile(c.fileField, c.filePath);
        record.addField(c.textField, "value");
        run(record, table.create_multipart_form_data_post_request);
        EXPECT_EQ(record.status(), 406) << c.what;
    }
    EXPECT_TRUE(seen().empty()) << "the service saw a refused request: " << seen().dump();
}

TEST_F(Requests, TheServiceRefusesOversizedBodiesAndLogsNoBodyOrTicket)
{
    const std::string ticket = service->ticketFor("ada");
    WriteAll(dir / "big.sql", std::string(5000, 'x'));
    RequestRecord upload(url("/v1/files/upload"), "POST");
    upload.addFile("file", (dir / "big.sql").string());
    upload.addField("ticket", ticket);
    run(upload, table.create_multipart_form_data_post_request);
    EXPECT_EQ(upload.status(), 413);
    EXPECT_EQ(json::parse(upload.body()).value("error", ""), "toolarge");

    WriteAll(dir / "small.sql", "small");
    RequestRecord small(url("/v1/files/upload"), "POST");
    small.addFile("file", (dir / "small.sql").string());
    small.addField("ticket", ticket);
    run(small, table.create_multipart_form_data_post_request);
    ASSERT_EQ(small.status(), 200);
    const std::string link =
        json::parse(
            service->post("/v1/files/link", json{{"ticket", ticket}, {"name", "small.sql"}}.dump()).second)
            .value("path", "");
    RequestRecord back(url(link), "GET");
    download(back, (dir / "small-back.sql").string());
    ASSERT_EQ(back.status(), 200);

    RequestRecord post(url("/v1/version"), "POST", "application/json", json{{"ticket", ticket}}.dump());
    run(post);
    EXPECT_EQ(post.status(), 200);
    const std::string log = ReadAll(service->logPath());
    EXPECT_EQ(log.find(link.substr(link.rfind('/') + 1)), std::string::npos)
        << "the log holds a download link";
    EXPECT_EQ(log.find("small"), std::string::npos) << "the log holds a body";
    EXPECT_NE(log.find("POST /v1/files/upload 413"), std::string::npos) << log;
    EXPECT_EQ(log.find(ticket), std::string::npos) << "the log holds a ticket";
    EXPECT_EQ(log.find("Content-"), std::string::npos) << "the log holds headers";
}

TEST_F(Requests, RemovingTheCookiesOfADomainKeepsTheOthers)
{
    ASSERT_NE(Curl(), nullptr) << CurlLibrary::Shared().error();
    const CurlFunctions &lib = *Curl();
    CURL *curl = lib.easy_init();
    lib.easy_setopt(curl, CURLOPT_SHARE, QCXSharedCookieStore());
    for (const char *line :
         {"127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tone", ".example.org\tTRUE\t/\tFALSE\t0\tsession\ttwo",
          "other.test\tFALSE\t/\tFALSE\t0\tsession\tthree"})
        lib.easy_setopt(curl, CURLOPT_COOKIELIST, line);
    const auto names = [curl, &lib] {
        curl_slist *list = nullptr;
        lib.easy_getinfo(curl, CURLINFO_COOKIELIST, &list);
        std::vector<std::string> values;
        for (curl_slist *item = list; item; item = item->next) {
            const std::string text = item->data;
            values.push_back(text.substr(text.rfind('\t') + 1));
        }
        lib.slist_free_all(list);
        std::sort(values.begin(), values.end());
        return values;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"one", "three", "two"}));
    table.remove_cookie_for_domain("https://www.example.org/v1/x");
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "three"}));
    table.remove_cookie_for_domain(url("/v1/version").c_str());
    EXPECT_EQ(names(), (std::vector<std::string>{"three"}));
    table.remove_cookie_for_domain(nullptr);
    table.remove_cookie_for_domain("not a url");
    EXPECT_EQ(names(), (std::vector<std::string>{"three"}));
    lib.easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
    lib.easy_cleanup(curl);
}

} // namespace

namespace {

// The centre as the program makes it hands the address the user set (else the environment's) to the
// library, whose calls then reach that service.
TEST_F(Requests, TheCentreHandsTheStoredAddressOrTheEnvironmentsToTheLibrary)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    CloudAccount account("U-1", "ada", "Ada", true);
    account.activate();
    const struct
    {
        const char *what;
        QString stored, environment;
    } cases[] = {
        {"set in Preferences", QString::fromStdString(service->address()), "https://elsewhere.invalid"},
        {"from the environment", "", QString::fromStdString(service->address())},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(service->post("/_test/reset", "{}").first, 200);
        QVariantMap preferences = GetPreferencesDictionary();
        preferences.insert("CloudServiceAddress", c.stored);
        StorePreferencesDictionary(preferences);
        qputenv("KORVANE_SYNC_SERVICE", c.environment.toUtf8());
        NotificationCenter::defaultCenter().postNotification(kCloudServiceAddressDidChangeNotification);
        // Signed in to this service's account.
        const std::string ticket = service->ticketFor("ada");
        qcx_set_data_ticket_granting_ticket(center->korvaneSyncData(), ticket.c_str(), 0);
        ASSERT_EQ(service->post("/_test/quota", R"({"name": "ada", "total_units": 77})").first, 200);

        std::promise<void> done;
        center->retrieveDiskQuotaDetailWithCompletion([&] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready) << c.what;
        // A push listener a signed-in record keeps may poll meanwhile: only the quota call is counted.
        json requests = json::array();
        for (const json &request : seen())
            if (request["path"] != "/v1/push/poll")
                requests.push_back(request);
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0]["path"], "/v1/account/quota") << c.what;
        EXPECT_EQ(requests[0]["method"], "POST") << c.what;
        EXPECT_STREQ(qcx_get_error_key(qcx_get_data_error_no(center->korvaneSyncData())), "qcxerrnone")
            << c.what;
        EXPECT_EQ(center->korvaneSyncData()->user_info->total_units, 77) << c.what;
    }
    qunsetenv("KORVANE_SYNC_SERVICE");
    StorePreferencesDictionary({});
    NotificationCenter::defaultCenter().postNotification(kCloudServiceAddressDidChangeNotification);
    account.deactivate();
}

} // namespace

namespace {

// The exports the demo script prints, as name and value.
std::map<std::string, std::string> RunDemoScript(const std::string &environment)
{
    // The build folder the service was built in.
    const std::string build =
        fs::path(SyncServiceProcess::program()).parent_path().parent_path().parent_path();
    const std::string command =
        environment + " " + korvane::test::SourceDir() + "/standins/start-sync-demo.sh '" + build + "'";
    std::map<std::string, std::string> exports;
    FILE *out = ::popen(command.c_str(), "r");
    if (!out)
        return exports;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text(line);
        const size_t equals = text.find('=');
        if (text.rfind("export ", 0) == 0 && equals != std::string::npos)
            exports[text.substr(7, equals - 7)] = text.substr(equals + 2, text.rfind('\'') - equals - 2);
    }
    ::pclose(out);
    return exports;
}

TEST(SyncDemo, TheScriptStartsOneServiceAndTheProgramTakesItsAddress)
{
    const std::string data = korvane::test::TestHomePath() + "/demo-sync";
    const int port = korvane::test::ListeningProcess::unusedPort();
    const std::string environment =
        "KORVANE_SYNC_DEMO_DATA='" + data + "' KORVANE_SYNC_DEMO_PORT=" + std::to_string(port) +
        " KORVANE_SYNC_DEMO_USER=demo@example.com KORVANE_SYNC_DEMO_PASSWORD='de\"m\\o'";
    const auto first = RunDemoScript(environment);
    const auto second = RunDemoScript(environment);
    ASSERT_TRUE(first.count("KORVANE_SYNC_DEMO_PID"));
    const pid_t pid = pid_t(std::atoi(first.at("KORVANE_SYNC_DEMO_PID").c_str()));
    EXPECT_EQ(first, second) << "a second call started another service";
    EXPECT_EQ(first.at("KORVANE_SYNC_SERVICE"), "http://127.0.0.1:" + std::to_string(port));

    qputenv("KORVANE_SYNC_SERVICE", first.at("KORVANE_SYNC_SERVICE").c_str());
    EXPECT_EQ(CloudServiceAddress().toStdString(), first.at("KORVANE_SYNC_SERVICE"));
    RequestRecord version(CloudServiceAddress().toStdString() + "/v1/version", "GET");
    QCXUrlCallbackTable().create_request(&version.param);
    QCXUrlCallbackTable().start_request(&version.param);
    QCXUrlCallbackTable().free_request(&version.param);
    EXPECT_EQ(version.status(), 200);
    RequestRecord control(CloudServiceAddress().toStdString() + "/_test/reset", "POST", "application/json",
                          "{}");
    QCXUrlCallbackTable().create_request(&control.param);
    QCXUrlCallbackTable().start_request(&control.param);
    QCXUrlCallbackTable().free_request(&control.param);
    EXPECT_EQ(control.status(), 404) << "the demo service has test controls";

    // The demo account signs in; its password went to the service in no file and no argument.
    struct_qcx_data *record = qcx_create_data(nullptr, 3, 1);
    qcx_set_data_service_address(record, CloudServiceAddress().toUtf8().constData());
    int64_t errorNo = -1;
    EXPECT_EQ(qcx_auth_login(record, "demo@example.com", "de\"m\\o", &errorNo), QCX_OK)
        << qcx_get_error_key(errorNo);
    qcx_free_data(record);
    EXPECT_FALSE(fs::exists(data + "/seed-accounts.json"));
    const std::string arguments = ReadAll("/proc/" + std::to_string(pid) + "/cmdline");
    EXPECT_NE(arguments.find("--seed-accounts"), std::string::npos);
    EXPECT_EQ(arguments.find("de\"m"), std::string::npos);
    qunsetenv("KORVANE_SYNC_SERVICE");
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
}

} // namespace
