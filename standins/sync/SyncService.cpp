// The local sync service of the cloud client's tests and demo: accounts, tickets and files in one
// SQLite file of --data DIR, answering the protocol of cloud/sync/PROTOCOL.md on 127.0.0.1 only.
// A test service, not a cloud service.
//
// Usage: korvane-sync-service --data DIR [--port N] [--test-control] [--tls CERT KEY]
//                             [--max-body-bytes N] [--seed-accounts FILE] [--auto-verify]
//                             [--password-rounds N]
// Prints "LISTENING <port>". It logs method, path and status of each request, never bodies or headers.
//
// With --test-control the endpoints under /_test/ exist: reset, account (a ticket for a named
// account), fault (per path: a status, maintenance, a delay, a dropped connection, an answer), file_fault
// (per saved-query file name: a status and error key for its changes), requests (what the service has seen),
// project and connection changes made as another member, and the invitations kept for addresses without an
// account.

#include "standins/http/HttpRequestReader.h"
#include "standins/http/LoopbackListener.h"
#include "standins/sync/MultipartReader.h"
#include "standins/sync/ServiceStream.h"
#include "standins/sync/SyncActivity.h"
#include "standins/sync/SyncMembers.h"
#include "standins/sync/SyncProjects.h"
#include "standins/sync/SyncPush.h"
#include "standins/sync/SyncQueryFiles.h"
#include "standins/sync/SyncStore.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;
using syncservice::ServiceStream;
using syncservice::SyncStore;

constexpr size_t kMaxTextField = size_t(1) << 20;
constexpr const char *kDownloadPrefix = "/v1/files/get/";

struct Fault
{
    int status = 0;
    bool maintenance = false;
    int delayMs = 0;
    bool drop = false;
    json answer; // answered with 200 in place of the service's own answer when set
};

struct SeenRequest
{
    std::string method, path, contentType;
    long long bodyBytes = 0;
    int status = 0;
};

constexpr const char *kDefaultTermsText =
    "Terms of use of the local sync service\n\n"
    "This service keeps the connections, queries and files you send it in its data folder on this "
    "computer. It is a test and demo service: keep no data in it that you cannot lose.\n";

struct Service
{
    std::unique_ptr<SyncStore> store;
    std::unique_ptr<syncservice::ProjectStore> projects;
    std::unique_ptr<syncservice::QueryFileStore> queryFiles;
    SSL_CTX *tls = nullptr;
    bool testControl = false;
    long long maxBodyBytes = 64ll << 20;
    std::mutex lock;
    std::map<std::string, Fault> faults;
    std::vector<SeenRequest> seen;
    std::vector<std::pair<std::string, std::string>> mail; // kind, account name
    int64_t termsVersion = 0;                              // the terms every sign-in must have accepted
    std::string termsText = kDefaultTermsText;             // the document of those terms
    bool autoVerify = false; // new accounts count as verified (the demo: no mail is ever read)
    // Sign-ins waiting for their two-factor code: the digest of the token handed out, the account and
    // when the token ends.
    std::map<std::string, std::pair<int64_t, std::chrono::steady_clock::time_point>> pendingCodes;
    std::set<std::string> fixedQuota; // accounts whose quota figures a test set: they are not counted
};
Service g_service;

const char *Reason(int status)
{
    static const std::map<int, const char *> reasons = {{200, "OK"},
                                                        {400, "Bad Request"},
                                                        {401, "Unauthorized"},
                                                        {403, "Forbidden"},
                                                        {404, "Not Found"},
                                                        {405, "Not Allowed"},
                                                        {409, "Conflict"},
                                                        {411, "Length Required"},
                                                        {413, "Payload Too Large"},
                                                        {500, "Internal Server Error"},
                                                        {503, "Service Unavailable"}};
    const auto found = reasons.find(status);
    return found == reasons.end() ? "Status" : found->second;
}

// One request being answered: the head, the answer sent and the line logged.
struct Exchange
{
    ServiceStream &stream;
    standin::http::RequestHead head;
    std::string rest;
    int status = 0;

    // Seen before the first byte goes out: a client that has its answer finds its request listed.
    void begin(int code)
    {
        status = code;
        if (head.path.rfind("/_test/", 0) == 0)
            return;
        std::lock_guard lock(g_service.lock);
        g_service.seen.push_back(
            {head.method, head.path, head.header("content-type"), head.contentLength(), code});
    }
    void answer(int code, const std::string &contentType, const std::string &body)
    {
        begin(code);
        std::string text =
            "HTTP/1.1 " + std::to_string(code) + " " + Reason(code) + "\r\nContent-Type: " + contentType +
            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        stream.writeAll(text + body);
    }
    void answer(int code, const json &body) { answer(code, "application/json", body.dump()); }
    void error(int code, const char *key) { answer(code, json{{"error", key}}); }
    standin::http::ReadSome reader()
    {
        return [this](char *buffer, size_t size) { return stream.read(buffer, size); };
    }
    // The JSON object of the body; answers 400 (or 413) itself and gives null when there is none.
    bool readJson(json &out)
    {
        const long long length = head.contentLength();
        if (length < 0) {
            error(411, "nolength");
            return false;
        }
        if (length > g_service.maxBodyBytes) {
            error(413, "toolarge");
            return false;
        }
        std::string body;
        if (!standin::http::readBody(reader(), rest, size_t(length), body))
            return false;
        out = json::parse(body.empty() ? std::string("{}") : body, nullptr, false);
        if (!out.is_object()) {
            error(400, "badjson");
            return false;
        }
        return true;
    }
};

// The parts of an upload as they arrive: files into the incoming folder with their digest, texts kept.
class UploadSink : public syncservice::FormPartSink
{
public:
    struct Received
    {
        syncservice::FormPart part;
        std::string text, incoming, md5;
        long long size = 0;
    };
    ~UploadSink() override
    {
        closeFile();
        for (const Received &r : parts)
            if (!r.incoming.empty())
                std::filesystem::remove(r.incoming, m_error);
    }
    bool begin(const syncservice::FormPart &part) override
    {
        parts.push_back({part, {}, {}, {}, 0});
        if (!part.isFile)
            return true;
        parts.back().incoming = g_service.store->incomingPath();
        m_file = std::fopen(parts.back().incoming.c_str(), "wb");
        m_digest = EVP_MD_CTX_new();
        return m_file && m_digest && EVP_DigestInit_ex(m_digest, EVP_md5(), nullptr) == 1;
    }
    bool data(const char *bytes, size_t length) override
    {
        Received &r = parts.back();
        r.size += (long long)length;
        if (!r.part.isFile) {
            r.text.append(bytes, length);
            return r.text.size() <= kMaxTextField;
        }
        return std::fwrite(bytes, 1, length, m_file) == length &&
               EVP_DigestUpdate(m_digest, bytes, length) == 1;
    }
    bool end() override
    {
        if (!parts.back().part.isFile)
            return true;
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        const bool ok = EVP_DigestFinal_ex(m_digest, digest, &length) == 1;
        parts.back().md5 = syncservice::HexText(digest, length);
        return closeFile() && ok;
    }
    std::vector<Received> parts;

private:
    bool closeFile()
    {
        EVP_MD_CTX_free(m_digest);
        m_digest = nullptr;
        const bool ok = !m_file || std::fclose(m_file) == 0;
        m_file = nullptr;
        return ok;
    }
    std::FILE *m_file = nullptr;
    EVP_MD_CTX *m_digest = nullptr;
    std::error_code m_error;
};

void Upload(Exchange &x)
{
    const long long length = x.head.contentLength();
    if (length < 0)
        return x.error(411, "nolength");
    if (length > g_service.maxBodyBytes)
        return x.error(413, "toolarge");
    bool hasBoundary = false;
    const std::string boundary =
        syncservice::HeaderParameter(x.head.header("content-type"), "boundary", &hasBoundary);
    if (x.head.header("content-type").rfind("multipart/form-data", 0) != 0 || !hasBoundary ||
        boundary.empty())
        return x.error(400, "notmultipart");
    UploadSink sink;
    syncservice::MultipartReader reader(boundary, sink);
    long long left = length;
    bool ok = reader.feed(x.rest.data(), std::min<size_t>(x.rest.size(), size_t(left)));
    left -= std::min<long long>(left, (long long)x.rest.size());
    std::vector<char> buffer(65536);
    while (ok && left > 0) {
        const ssize_t n = x.stream.read(buffer.data(), std::min<size_t>(buffer.size(), size_t(left)));
        if (n <= 0)
            return; // the client went away
        left -= n;
        ok = reader.feed(buffer.data(), size_t(n));
    }
    if (!ok || !reader.finished())
        return x.error(400, "badmultipart");
    std::optional<int64_t> account;
    for (const UploadSink::Received &r : sink.parts)
        if (!r.part.isFile && r.part.name == "ticket")
            account = g_service.store->accountForTicket(r.text);
    if (!account)
        return x.error(401, "badticket");
    json parts = json::array();
    for (UploadSink::Received &r : sink.parts) {
        if (r.part.isFile) {
            if (r.part.filename.empty() ||
                !g_service.store->putFile(*account, r.part.filename, r.incoming, r.size, r.md5))
                return x.error(400, "badfile");
            r.incoming.clear();
            parts.push_back(
                {{"name", r.part.name}, {"filename", r.part.filename}, {"size", r.size}, {"md5", r.md5}});
        } else if (r.part.name == "ticket") {
            parts.push_back({{"name", r.part.name}});
        } else {
            parts.push_back({{"name", r.part.name}, {"value", r.text}});
        }
    }
    x.answer(200, json{{"received_bytes", length}, {"parts", parts}});
}

// The JSON body of a request made for a signed-in account, and that account; answers itself (400,
// 401, ...) and gives false when there is none.
bool ReadSignedIn(Exchange &x, json &body, int64_t &number, SyncStore::Account &account)
{
    if (!x.readJson(body))
        return false;
    const auto found = g_service.store->accountForTicket(body.value("ticket", ""));
    const auto record = found ? g_service.store->account(*found) : std::nullopt;
    if (!record) {
        x.error(401, "badticket");
        return false;
    }
    number = *found;
    account = *record;
    return true;
}

// The call of a handler of a request's JSON body, once the body is read; a body that does not read
// is answered by the reading.
template <void (*Handler)(Exchange &, json &)> void WithBody(Exchange &x)
{
    json body;
    if (x.readJson(body))
        Handler(x, body);
}

// The call of a handler for a signed-in account, once the body and the account are read.
template <void (*Handler)(Exchange &, json &, int64_t, const SyncStore::Account &)> void SignedIn(Exchange &x)
{
    json body;
    int64_t number = 0;
    SyncStore::Account account;
    if (ReadSignedIn(x, body, number, account))
        Handler(x, body, number, account);
}

void Link(Exchange &x, json &body, int64_t number, const SyncStore::Account &)
{
    const std::string path = g_service.store->linkFor(number, body.value("name", ""));
    if (path.empty())
        return x.error(404, "nofile");
    x.answer(200, json{{"path", path}});
}

void Download(Exchange &x, const std::string &token)
{
    const std::string stored = g_service.store->fileForLink(token);
    std::FILE *file = stored.empty() ? nullptr : std::fopen(stored.c_str(), "rb");
    if (!file)
        return x.error(404, "nofile");
    std::error_code error;
    const auto size = std::filesystem::file_size(stored, error);
    x.begin(200);
    x.stream.writeAll("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      std::to_string(size) + "\r\nConnection: close\r\n\r\n");
    std::vector<char> buffer(65536);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0 &&
           x.stream.writeAll(buffer.data(), n)) {
    }
    std::fclose(file);
}

// Mail the service would send, as the test controls read it: a kind and the account's name.
void RecordMail(const char *kind, const std::string &name)
{
    std::lock_guard lock(g_service.lock);
    g_service.mail.push_back({kind, name});
}

// The units a plan gives when the account has no total of its own.
int64_t PlanUnits(int64_t planType)
{
    return planType == 1 ? 1500 : 150;
}

// The account's quota as its figures stand: one unit for each connection, query file and model file
// of the projects it owns, out of its plan's units; a test may fix the figures instead.
std::array<int64_t, 6> QuotaOf(const SyncStore::Account &account)
{
    std::array<int64_t, 6> quota{};
    std::copy(std::begin(account.quota), std::end(account.quota), quota.begin());
    {
        std::lock_guard lock(g_service.lock);
        if (g_service.fixedQuota.count(account.name))
            return quota;
    }
    const auto [projects, connections] = g_service.projects->ownedBy(account.uuid);
    const auto [queries, models] = g_service.queryFiles->filesIn(projects);
    quota[2] = connections;
    quota[3] = queries;
    quota[4] = models;
    quota[5] = 0; // virtual groups are not kept by this service
    quota[0] = connections + queries + models;
    if (quota[1] <= 0)
        quota[1] = PlanUnits(account.planType);
    return quota;
}

json UserJson(const SyncStore::Account &account)
{
    json user{{"user_uuid", account.uuid},        {"korvane_id", account.name},
              {"first_name", account.firstName},  {"last_name", account.lastName},
              {"plan_type", account.planType},    {"subscription_type", account.subscriptionType},
              {"expiry_date", account.expiryDate}};
    const std::array<int64_t, 6> quota = QuotaOf(account);
    for (int i = 0; i < 6; ++i)
        user[SyncStore::kQuotaFields[i]] = quota[i];
    return user;
}

// The sign-in answer: a fresh ticket and the account.
void AnswerSignIn(Exchange &x, int64_t number)
{
    const auto account = g_service.store->account(number);
    const std::string ticket = g_service.store->newTicket(number);
    if (!account || ticket.empty())
        return x.error(500, "failed");
    syncservice::OpenPushQueue(account->uuid, syncservice::Sha256Hex(ticket));
    x.answer(200, json{{"ticket", ticket}, {"user", UserJson(*account)}});
}

void Login(Exchange &x, json &body)
{
    const std::string id = body.value("id", ""), password = body.value("password", "");
    if (g_service.store->tooManyFailures(id))
        return x.error(429, "toomanyattempts");
    int64_t number = 0;
    switch (g_service.store->checkPassword(id, password, number)) {
    case SyncStore::SignIn::NoAccount:
        g_service.store->noteFailure(id);
        return x.error(403, "noaccount");
    case SyncStore::SignIn::BadPassword:
        g_service.store->noteFailure(id);
        return x.error(403, "badpassword");
    case SyncStore::SignIn::Done:
        break;
    }
    const auto account = g_service.store->account(number);
    if (!account)
        return x.error(500, "failed");
    if (!account->verified)
        return x.error(403, "notverified");
    int64_t terms = 0;
    {
        std::lock_guard lock(g_service.lock);
        terms = g_service.termsVersion;
    }
    if (account->termsVersion < terms) {
        if (!body.value("accept_terms", false))
            return x.error(403, "termschanged");
        g_service.store->setFields(id, json{{"terms_version", terms}}.dump());
    }
    if (!account->twoFactorCode.empty()) {
        const std::string token = syncservice::RandomHex(32);
        {
            std::lock_guard lock(g_service.lock);
            g_service.pendingCodes[syncservice::Sha256Hex(token)] = {
                number, std::chrono::steady_clock::now() + std::chrono::minutes(5)};
        }
        return x.answer(403, json{{"error", "needcode"}, {"pending", token}});
    }
    AnswerSignIn(x, number);
}

// The second step of a two-factor sign-in: the token of the first and the code. A wrong code counts
// as a failed sign-in of the account.
void LoginWithCode(Exchange &x, json &body)
{
    const std::string digest = syncservice::Sha256Hex(body.value("pending", ""));
    std::optional<int64_t> number;
    {
        std::lock_guard lock(g_service.lock);
        const auto found = g_service.pendingCodes.find(digest);
        if (found != g_service.pendingCodes.end() && found->second.second >= std::chrono::steady_clock::now())
            number = found->second.first;
    }
    const auto account = number ? g_service.store->account(*number) : std::nullopt;
    if (!account)
        return x.error(401, "badticket");
    if (g_service.store->tooManyFailures(account->name))
        return x.error(429, "toomanyattempts");
    if (body.value("code", "") != account->twoFactorCode) {
        g_service.store->noteFailure(account->name);
        return x.error(403, "badcode");
    }
    {
        std::lock_guard lock(g_service.lock);
        g_service.pendingCodes.erase(digest);
    }
    AnswerSignIn(x, *number);
}

// A new account, its address still to be verified: the verification mail goes out.
void CreateAccount(Exchange &x, json &body)
{
    const std::string email = body.value("email", "");
    std::string password = body.value("password", "");
    int64_t number = 0;
    if (email.empty() || password.empty())
        return x.error(400, "badrequest");
    if (g_service.store->checkPassword(email, "", number) != SyncStore::SignIn::NoAccount)
        return x.error(409, "accountexists");
    const bool made =
        !g_service.store
             ->createAccount(email, password, body.value("first_name", ""), body.value("last_name", ""))
             .empty();
    syncservice::Wipe(password);
    if (!made)
        return x.error(400, "badrequest");
    const int64_t language = body.contains("language") && body["language"].is_number_integer()
                                 ? body["language"].get<int64_t>()
                                 : 0;
    g_service.store->setFields(email,
                               json{{"verified", g_service.autoVerify}, {"language", language}}.dump());
    if (!g_service.autoVerify)
        RecordMail("verify", email);
    x.answer(200, json::object());
}

// The terms every sign-in must have accepted, as plain text with their version ("" answers 404).
void TermsDocument(Exchange &x, json &)
{
    json terms;
    {
        std::lock_guard lock(g_service.lock);
        if (!g_service.termsText.empty())
            terms = json{{"version", g_service.termsVersion}, {"text", g_service.termsText}};
    }
    if (terms.is_null())
        return x.error(404, "notfound");
    x.answer(200, terms);
}

void Logout(Exchange &x, json &body)
{
    if (!g_service.store->endTicket(body.value("ticket", "")))
        return x.error(401, "badticket");
    syncservice::ClosePushQueue(syncservice::Sha256Hex(body.value("ticket", "")));
    x.answer(200, json::object());
}

void Quota(Exchange &x, json &, int64_t, const SyncStore::Account &account)
{
    json quota = json::object();
    const std::array<int64_t, 6> figures = QuotaOf(account);
    for (int i = 0; i < 6; ++i)
        quota[SyncStore::kQuotaFields[i]] = figures[i];
    x.answer(200, quota);
}

void ChangePassword(Exchange &x, json &body, int64_t number, const SyncStore::Account &account)
{
    if (body.value("new_password", "").empty())
        return x.error(400, "badrequest");
    if (g_service.store->tooManyFailures(account.name))
        return x.error(429, "toomanyattempts");
    int64_t same = 0;
    if (g_service.store->checkPassword(account.name, body.value("old_password", ""), same) !=
        SyncStore::SignIn::Done) {
        g_service.store->noteFailure(account.name);
        return x.error(403, "badpassword");
    }
    if (!g_service.store->setPassword(number, body.value("new_password", "")))
        return x.error(500, "failed");
    x.answer(200, json::object());
}

void ForgotPassword(Exchange &x, json &body)
{
    // The same answer whether an account has the address or not.
    int64_t number = 0;
    const std::string email = body.value("email", "");
    if (g_service.store->checkPassword(email, "", number) != SyncStore::SignIn::NoAccount)
        RecordMail("reset", email);
    x.answer(200, json::object());
}

// The verification mail again: for the signed-in account, or for an address whose sign-in was
// refused as unverified (the answer the same whether an unverified account has it or not).
void ResendVerification(Exchange &x, json &body)
{
    if (!body.contains("ticket")) {
        int64_t number = 0;
        const std::string email = body.value("email", "");
        const auto account = g_service.store->checkPassword(email, "", number) != SyncStore::SignIn::NoAccount
                                 ? g_service.store->account(number)
                                 : std::nullopt;
        if (account && !account->verified)
            RecordMail("verify", email);
        return x.answer(200, json::object());
    }
    const auto found = g_service.store->accountForTicket(body.value("ticket", ""));
    const auto account = found ? g_service.store->account(*found) : std::nullopt;
    if (!account)
        return x.error(401, "badticket");
    RecordMail("verify", account->name);
    x.answer(200, json::object());
}

void UserInfo(Exchange &x, json &, int64_t, const SyncStore::Account &account)
{
    x.answer(200, json{{"user", UserJson(account)}});
}

// The account's picture as hexadecimal text, at most a mebibyte of bytes; "" removes it.
void SetAvatar(Exchange &x, json &body, int64_t number, const SyncStore::Account &)
{
    if (!body.contains("avatar") || !body["avatar"].is_string())
        return x.error(400, "badrequest");
    const std::string hex = body["avatar"].get<std::string>();
    if (hex.size() > (size_t(2) << 20))
        return x.error(413, "toolarge");
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return x.error(400, "badrequest");
    if (!g_service.store->setAvatar(number, hex))
        return x.error(500, "failed");
    x.answer(200, json::object());
}

void GetAvatar(Exchange &x, json &, int64_t number, const SyncStore::Account &)
{
    x.answer(200, json{{"avatar", g_service.store->avatar(number)}});
}

// The device the account signs in from, as the client describes it.
void Device(Exchange &x, json &body, int64_t, const SyncStore::Account &account)
{
    const std::string device =
        body.value("os_version", "") + "|" + body.value("machine", "") + "|" + body.value("address", "");
    g_service.store->setFields(account.name, json{{"device", device}}.dump());
    x.answer(200, json::object());
}

void Version(Exchange &x)
{
    json body;
    if (x.head.method == "POST" && !x.readJson(body))
        return;
    x.answer(200, json{{"service", "korvane-sync-service"}, {"version", 1}});
}

// The account as a project member; activities show its first and last name.
syncservice::Member MemberOf(const SyncStore::Account &account)
{
    return {account.uuid, account.name, syncservice::DisplayName(account.firstName, account.lastName)};
}

// The pictures of the members acting in a page of activities: user uuid -> hexadecimal image.
json ActorAvatars(const json &page)
{
    json avatars = json::object();
    for (const json &entry : page.value("activities", json::array())) {
        const std::string uuid = entry.value("user_id", "");
        if (uuid.empty() || avatars.contains(uuid))
            continue;
        if (std::string hex = g_service.store->avatarOfUuid(uuid); !hex.empty())
            avatars[uuid] = std::move(hex);
    }
    return avatars;
}

// A POST for a signed-in member: the body and the account; answers itself and gives false otherwise.
bool ReadMemberPost(Exchange &x, json &body, SyncStore::Account &account)
{
    int64_t number = 0;
    if (x.head.method != "POST") {
        x.error(405, "method");
        return false;
    }
    return ReadSignedIn(x, body, number, account);
}

// A POST for a signed-in account answered by the call, which gets the account as a project member.
void MemberPost(Exchange &x,
                const std::function<std::pair<int, json>(const syncservice::Member &, const json &)> &call)
{
    json body;
    SyncStore::Account account;
    if (!ReadMemberPost(x, body, account))
        return;
    const auto [status, answer] = call(MemberOf(account), body);
    x.answer(status, answer);
}

// Projects, the connections in them and their activities, for a signed-in member.
void ProjectCall(Exchange &x)
{
    MemberPost(x, [&x](const syncservice::Member &member, const json &body) {
        auto [status, answer] = g_service.projects->call(x.head.path, member, body);
        if (status == 200 && x.head.path.rfind("/v1/activities/", 0) == 0)
            answer["avatars"] = ActorAvatars(answer);
        return std::pair<int, json>{status, std::move(answer)};
    });
}

// The long poll of a signed-in ticket: the messages queued for it, or none after the poll time; 401
// once the ticket ends meanwhile.
void PushPoll(Exchange &x, json &body, int64_t, const SyncStore::Account &account)
{
    bool closed = false;
    const json messages =
        syncservice::WaitForPushes(account.uuid, syncservice::Sha256Hex(body.value("ticket", "")), closed);
    if (closed)
        return x.error(401, "badticket");
    x.answer(200, json{{"messages", messages}});
}

// Ends the ticket's waiting poll at once: the client is stopping its listener.
void PushWake(Exchange &x, json &body, int64_t, const SyncStore::Account &)
{
    syncservice::WakePushPoll(syncservice::Sha256Hex(body.value("ticket", "")));
    x.answer(200, json::object());
}

// The service's accounts as the member calls look them up.
syncservice::Directory MemberDirectory()
{
    const auto person = [](std::optional<int64_t> number) -> std::optional<syncservice::Person> {
        const auto account = number ? g_service.store->account(*number) : std::nullopt;
        if (!account)
            return std::nullopt;
        return syncservice::Person{account->uuid, account->name, account->firstName, account->lastName,
                                   !g_service.store->avatar(*number).empty()};
    };
    return {[person](const std::string &uuid) { return person(g_service.store->accountByUuid(uuid)); },
            [person](const std::string &name) {
                int64_t number = 0;
                return g_service.store->checkPassword(name, "", number) == SyncStore::SignIn::NoAccount
                           ? std::nullopt
                           : person(number);
            },
            [](const std::string &uuid) {
                const auto number = g_service.store->accountByUuid(uuid);
                return number ? g_service.store->avatar(*number) : std::string();
            }};
}

// Members of projects, their roles and pictures, and the project's own rename and removal.
void MemberRequest(Exchange &x)
{
    MemberPost(x, [&x](const syncservice::Member &member, const json &body) {
        return syncservice::MemberCall(*g_service.projects, MemberDirectory(), x.head.path, member, body);
    });
}

// Saved-query files of a project's connection and model files of a project, for a signed-in member.
void QueryFileCall(Exchange &x)
{
    json body;
    SyncStore::Account account;
    if (!ReadMemberPost(x, body, account))
        return;
    const auto [status, answer] = g_service.queryFiles->call(
        x.head.path, {account.uuid, account.name, account.firstName, account.lastName}, body);
    x.answer(status, answer);
}

// The named account as a project member, none when there is no such account.
std::optional<syncservice::Member> MemberNamed(const std::string &name)
{
    int64_t number = 0;
    if (g_service.store->checkPassword(name, "", number) == SyncStore::SignIn::NoAccount)
        return std::nullopt;
    const auto account = g_service.store->account(number);
    return account ? std::optional<syncservice::Member>(MemberOf(*account)) : std::nullopt;
}

// {"owner", "proj_name", "proj_id"?, "members": {"<account id>": "<role>"}}: the project as its owner
// made or changed it elsewhere.
void PutProjectAsOwner(Exchange &x, const json &body)
{
    const auto owner = MemberNamed(body.value("owner", ""));
    if (!owner)
        return x.error(404, "noaccount");
    json members = json::object();
    const json named = body.value("members", json::object());
    for (const auto &[name, role] : named.items()) {
        const auto member = MemberNamed(name);
        if (!member || !role.is_string())
            return x.error(404, "noaccount");
        members[member->uuid] = role;
    }
    const auto [status, answer] = g_service.projects->putAsOwner(body, *owner, members);
    x.answer(status, answer);
}

void TestControl(Exchange &x)
{
    json body;
    if (x.head.method != "POST")
        return x.error(405, "post");
    if (!x.readJson(body))
        return;
    const std::string what = x.head.path.substr(7);
    if (what == "reset") {
        g_service.store->reset();
        g_service.projects->reset();
        syncservice::ResetPushQueues();
        g_service.queryFiles->reset();
        std::lock_guard lock(g_service.lock);
        g_service.faults.clear();
        g_service.seen.clear();
        g_service.mail.clear();
        g_service.termsVersion = 0;
        g_service.termsText = kDefaultTermsText;
        g_service.pendingCodes.clear();
        g_service.fixedQuota.clear();
        return x.answer(200, json::object());
    }
    if (what == "account") {
        const std::string ticket =
            g_service.store->createAccount(body.value("name", ""), body.value("password", ""),
                                           body.value("first_name", ""), body.value("last_name", ""));
        if (const auto member = MemberNamed(body.value("name", "")); member && !ticket.empty())
            syncservice::OpenPushQueue(member->uuid, syncservice::Sha256Hex(ticket));
        return ticket.empty() ? x.error(400, "badname") : x.answer(200, json{{"ticket", ticket}});
    }
    if (what == "expire") {
        if (const auto member = MemberNamed(body.value("name", "")))
            syncservice::ClosePushQueuesOf(member->uuid);
        return g_service.store->endTickets(body.value("name", "")) ? x.answer(200, json::object())
                                                                   : x.error(404, "noaccount");
    }
    if (what == "push") {
        syncservice::SetPushPollTime(std::chrono::milliseconds(body.value("poll_ms", 15000)));
        return x.answer(200, json::object());
    }
    if (what == "mail") {
        json list = json::array();
        std::lock_guard lock(g_service.lock);
        for (const auto &[kind, name] : g_service.mail)
            list.push_back({{"kind", kind}, {"name", name}});
        return x.answer(200, json{{"mail", list}});
    }
    if (what == "quota" || what == "fields") {
        if (!g_service.store->setFields(body.value("name", ""), body.dump()))
            return x.error(404, "noaccount");
        for (const char *field : SyncStore::kQuotaFields)
            if (body.contains(field)) {
                std::lock_guard lock(g_service.lock);
                g_service.fixedQuota.insert(body.value("name", ""));
            }
        return x.answer(200, json::object());
    }
    if (what == "terms") {
        std::lock_guard lock(g_service.lock);
        g_service.termsVersion = body.value("version", int64_t{0});
        if (body.contains("text") && body["text"].is_string())
            g_service.termsText = body["text"].get<std::string>();
        return x.answer(200, json::object());
    }
    if (what == "user") {
        int64_t number = 0;
        const std::string name = body.value("name", "");
        const auto account = g_service.store->checkPassword(name, "", number) != SyncStore::SignIn::NoAccount
                                 ? g_service.store->account(number)
                                 : std::nullopt;
        if (!account)
            return x.error(404, "noaccount");
        return x.answer(200, json{{"verified", account->verified},
                                  {"terms_version", account->termsVersion},
                                  {"language", account->language},
                                  {"device", account->device},
                                  {"first_name", account->firstName},
                                  {"last_name", account->lastName}});
    }
    if (what == "fault") {
        Fault fault;
        fault.status = body.value("status", 0);
        fault.maintenance = body.value("maintenance", false);
        fault.delayMs = body.value("delay_ms", 0);
        fault.drop = body.value("drop", false);
        fault.answer = body.value("answer", json());
        std::lock_guard lock(g_service.lock);
        g_service.faults[body.value("path", "")] = fault;
        return x.answer(200, json::object());
    }
    if (what == "file_fault") {
        const int status = body.value("status", 0);
        if (status != 0 && (status < 400 || status > 599))
            return x.error(400, "badstatus");
        g_service.queryFiles->refuseFile(body.value("file_name", ""), status, body.value("error", "refused"));
        return x.answer(200, json::object());
    }
    if (what == "project")
        return PutProjectAsOwner(x, body);
    if (what == "invitations")
        return x.answer(200, syncservice::RecordedInvitations(*g_service.projects));
    if (what == "connection") {
        const auto [status, answer] = g_service.projects->changeAsOtherMember(body);
        return x.answer(status, answer);
    }
    if (what == "requests") {
        json list = json::array();
        std::lock_guard lock(g_service.lock);
        for (const SeenRequest &r : g_service.seen)
            list.push_back({{"method", r.method},
                            {"path", r.path},
                            {"status", r.status},
                            {"content_type", r.contentType},
                            {"body_bytes", r.bodyBytes}});
        return x.answer(200, json{{"requests", list}});
    }
    x.error(404, "notfound");
}

// Answers with the fault set for the path; false when the request goes on as usual.
bool StrikeFault(Exchange &x)
{
    Fault fault;
    {
        std::lock_guard lock(g_service.lock);
        const auto found = g_service.faults.find(x.head.path);
        if (found == g_service.faults.end())
            return false;
        fault = found->second;
    }
    if (fault.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    if (fault.drop) {
        x.stream.drop();
        return true;
    }
    if (fault.maintenance) {
        x.error(503, "undermaintenance");
        return true;
    }
    if (fault.status > 0) {
        x.error(fault.status, "fault");
        return true;
    }
    if (!fault.answer.is_null()) {
        x.answer(200, fault.answer);
        return true;
    }
    return false;
}

// The calls that take a POST alone, by their paths.
const struct PostCall
{
    const char *path;
    void (*handle)(Exchange &);
} kPostCalls[] = {
    {"/v1/auth/login", WithBody<Login>},
    {"/v1/auth/code", WithBody<LoginWithCode>},
    {"/v1/account/create", WithBody<CreateAccount>},
    {"/v1/account/info", SignedIn<UserInfo>},
    {"/v1/account/avatar", SignedIn<SetAvatar>},
    {"/v1/account/avatar/get", SignedIn<GetAvatar>},
    {"/v1/account/device", SignedIn<Device>},
    {"/v1/auth/logout", WithBody<Logout>},
    {"/v1/account/quota", SignedIn<Quota>},
    {"/v1/account/password", SignedIn<ChangePassword>},
    {"/v1/account/forgot", WithBody<ForgotPassword>},
    {"/v1/account/resend", WithBody<ResendVerification>},
    {"/v1/push/poll", SignedIn<PushPoll>},
    {"/v1/push/wake", SignedIn<PushWake>},
    {"/v1/files/upload", Upload},
    {"/v1/files/link", SignedIn<Link>},
};

void Route(Exchange &x)
{
    const std::string &path = x.head.path;
    const std::string &method = x.head.method;
    if (path.rfind("/_test/", 0) == 0)
        return g_service.testControl ? TestControl(x) : x.error(404, "notfound");
    if (StrikeFault(x))
        return;
    if (path == "/v1/version")
        return method == "GET" || method == "POST" ? Version(x) : x.error(405, "method");
    if (path == "/v1/legal/terms")
        return WithBody<TermsDocument>(x);
    for (const PostCall &call : kPostCalls)
        if (path == call.path)
            return method == "POST" ? call.handle(x) : x.error(405, "method");
    if (syncservice::IsMemberCall(path))
        return MemberRequest(x);
    if (path.rfind("/v1/projects/", 0) == 0 || path.rfind("/v1/connections/", 0) == 0 ||
        path.rfind("/v1/activities/", 0) == 0)
        return ProjectCall(x);
    if (path.rfind("/v1/queries/", 0) == 0 || path.rfind("/v1/models/", 0) == 0)
        return QueryFileCall(x);
    if (path.rfind(kDownloadPrefix, 0) == 0)
        return method == "GET" ? Download(x, path.substr(std::strlen(kDownloadPrefix)))
                               : x.error(405, "method");
    x.error(404, "notfound");
}

void Serve(int fd)
{
    ServiceStream stream(fd, g_service.tls);
    if (!stream.ok())
        return;
    Exchange x{stream, {}, {}, 0};
    if (!standin::http::readHead(x.reader(), x.head, x.rest))
        return;
    Route(x);
    // A download link is a secret of its own: the log keeps its route only.
    const std::string logged =
        x.head.path.rfind(kDownloadPrefix, 0) == 0 ? kDownloadPrefix + std::string("*") : x.head.path;
    std::fprintf(stderr, "%s %s %d\n", x.head.method.c_str(), logged.c_str(), x.status);
    // A request that got no answer (its body never came) is seen too.
    if (x.status == 0)
        x.begin(0);
}

// Makes the accounts of a seed file: a JSON list of {"name", "password", "first_name"?, "last_name"?},
// readable by its owner only, removed once read so that no password stays on disk.
bool SeedAccounts(const std::string &path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) != 0 ||
        info.st_uid != ::getuid()) {
        std::fprintf(stderr, "the seed file %s must be a file of this user with mode 0600\n", path.c_str());
        return false;
    }
    std::FILE *file = std::fopen(path.c_str(), "rb");
    std::string text;
    char buffer[4096];
    size_t n;
    while (file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    if (file)
        std::fclose(file);
    std::remove(path.c_str());
    const json accounts = json::parse(text, nullptr, false);
    syncservice::Wipe(text);
    if (!accounts.is_array()) {
        std::fprintf(stderr, "the seed file %s is not a list of accounts\n", path.c_str());
        return false;
    }
    for (const json &account : accounts) {
        if (!account.is_object() || account.value("name", "").empty() ||
            account.value("password", "").empty() ||
            g_service.store
                ->createAccount(account.value("name", ""), account.value("password", ""),
                                account.value("first_name", ""), account.value("last_name", ""))
                .empty()) {
            std::fprintf(stderr, "the seed file %s holds an account without name or password\n",
                         path.c_str());
            return false;
        }
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: korvane-sync-service --data DIR [--port N] [--test-control] [--tls CERT KEY] "
                 "[--max-body-bytes N] [--seed-accounts FILE] [--auto-verify] [--password-rounds N]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stderr, nullptr, _IOLBF, 0);
    std::string dataDir, seed;
    int port = 0;
    int passwordRounds = SyncStore::kDefaultPasswordRounds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc)
            dataDir = argv[++i];
        else if (arg == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (arg == "--test-control")
            g_service.testControl = true;
        else if (arg == "--auto-verify")
            g_service.autoVerify = true;
        else if (arg == "--seed-accounts" && i + 1 < argc)
            seed = argv[++i];
        else if (arg == "--password-rounds" && i + 1 < argc)
            passwordRounds = std::atoi(argv[++i]);
        else if (arg == "--max-body-bytes" && i + 1 < argc)
            g_service.maxBodyBytes = std::atoll(argv[++i]);
        else if (arg == "--tls" && i + 2 < argc) {
            g_service.tls = syncservice::MakeTlsContext(argv[i + 1], argv[i + 2]);
            if (!g_service.tls)
                return 1;
            i += 2;
        } else
            return Usage();
    }
    if (dataDir.empty() || port < 0 || port > 65535 || g_service.maxBodyBytes <= 0 || passwordRounds < 1)
        return Usage();
    g_service.store = std::make_unique<SyncStore>(dataDir);
    g_service.store->setPasswordRounds(passwordRounds);
    g_service.projects = std::make_unique<syncservice::ProjectStore>(dataDir + "/projects.json");
    g_service.queryFiles = std::make_unique<syncservice::QueryFileStore>(
        dataDir + "/queries",
        [](const std::string &project, const std::string &member, const std::string &connection) {
            // No connection named (model files): membership of the project is enough.
            const int access = g_service.projects->connectionAccess(project, member, connection);
            return connection.empty() && access == 404 ? 0 : access;
        },
        [](const std::string &project, const syncservice::FileAuthor &author, syncservice::ActivityKind kind,
           const syncservice::ActivityObject &object, const json &message) {
            const syncservice::Member actor{author.uuid, author.name,
                                            syncservice::DisplayName(author.firstName, author.lastName)};
            g_service.projects->recordChange(project, actor, kind, object, message);
        });
    if (!g_service.store->ok()) {
        std::fprintf(stderr, "cannot open the data folder %s\n", dataDir.c_str());
        return 1;
    }
    if (!seed.empty() && !SeedAccounts(seed))
        return 1;
    return standin::http::ServeOnLoopback(port, Serve, "korvane-sync-service: listen");
}
