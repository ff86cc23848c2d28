// Accounts, passwords and tickets of the sync service: passwords kept as salted PBKDF2-HMAC-SHA256
// digests, tickets of 256 random bits kept as SHA-256 digests, failed sign-ins throttled.

#include "standins/sync/SqliteStatement.h"
#include "standins/sync/SyncStore.h"

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <vector>

namespace syncservice {

namespace {

constexpr size_t kFailuresPerMinute = 5;

// A stored salt is the random text alone (hashed with the default rounds, as every store before had
// it) or "rounds$text" when the service runs with other rounds.
std::string SaltWithRounds(int rounds)
{
    const std::string text = RandomHex(16);
    return rounds == SyncStore::kDefaultPasswordRounds ? text : std::to_string(rounds) + "$" + text;
}

std::string PasswordDigest(const std::string &password, const std::string &salt)
{
    const size_t mark = salt.find('$');
    const int rounds = mark == std::string::npos ? SyncStore::kDefaultPasswordRounds
                                                 : std::atoi(salt.substr(0, mark).c_str());
    unsigned char digest[32];
    if (rounds < 1 || PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                                        reinterpret_cast<const unsigned char *>(salt.data()),
                                        int(salt.size()), rounds, EVP_sha256(), sizeof digest, digest) != 1)
        return {};
    return HexText(digest, sizeof digest);
}

int64_t Now()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

// A uuid-shaped random text.
std::string NewUuid()
{
    const std::string hex = RandomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

} // namespace

const char *const SyncStore::kQuotaFields[6] = {"used_units",  "total_units", "connection_quota",
                                                "query_quota", "model_quota", "vgroup_quota"};

std::string Sha256Hex(const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return HexText(digest, length);
}

std::string SyncStore::createAccount(const std::string &name, const std::string &password,
                                     const std::string &firstName, const std::string &lastName)
{
    if (name.empty())
        return {};
    int64_t id = 0;
    {
        std::lock_guard lock(m_lock);
        Statement insert(m_db, "INSERT OR IGNORE INTO accounts(name, uuid) VALUES(?, ?)");
        insert.bind(1, name).bind(2, NewUuid()).run();
        Statement find(m_db, "SELECT id FROM accounts WHERE name = ?");
        if (!find.bind(1, name).row())
            return {};
        id = find.integer(0);
        if (!firstName.empty() || !lastName.empty()) {
            Statement names(m_db, "UPDATE accounts SET first_name = ?, last_name = ? WHERE id = ?");
            names.bind(1, firstName).bind(2, lastName).bind(3, id).run();
        }
    }
    if (!password.empty() && !setPassword(id, password))
        return {};
    return newTicket(id);
}

std::optional<int64_t> SyncStore::accountForTicket(const std::string &ticket)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db, "SELECT account FROM tickets WHERE digest = ?");
    if (ticket.empty() || !find.bind(1, Sha256Hex(ticket)).row())
        return std::nullopt;
    return find.integer(0);
}

SyncStore::SignIn SyncStore::checkPassword(const std::string &name, const std::string &password,
                                           int64_t &account)
{
    std::string salt, digest;
    {
        std::lock_guard lock(m_lock);
        Statement find(m_db, "SELECT id, salt, digest FROM accounts WHERE name = ?");
        if (!find.bind(1, name).row())
            return SignIn::NoAccount;
        account = find.integer(0);
        salt = find.text(1);
        digest = find.text(2);
    }
    const std::string given = PasswordDigest(password, salt);
    const bool same = !digest.empty() && given.size() == digest.size() &&
                      CRYPTO_memcmp(given.data(), digest.data(), digest.size()) == 0;
    return same ? SignIn::Done : SignIn::BadPassword;
}

bool SyncStore::tooManyFailures(const std::string &name)
{
    std::lock_guard lock(m_lock);
    std::deque<int64_t> &times = m_failures[name];
    while (!times.empty() && times.front() <= Now() - 60)
        times.pop_front();
    return times.size() >= kFailuresPerMinute;
}

void SyncStore::noteFailure(const std::string &name)
{
    std::lock_guard lock(m_lock);
    m_failures[name].push_back(Now());
}

bool SyncStore::setPassword(int64_t account, const std::string &password)
{
    const std::string salt = SaltWithRounds(m_passwordRounds);
    const std::string digest = PasswordDigest(password, salt);
    std::lock_guard lock(m_lock);
    Statement set(m_db, "UPDATE accounts SET salt = ?, digest = ? WHERE id = ?");
    return !digest.empty() && set.bind(1, salt).bind(2, digest).bind(3, account).run() &&
           sqlite3_changes(m_db) > 0;
}

std::string SyncStore::newTicket(int64_t account)
{
    const std::string ticket = RandomHex(32);
    std::lock_guard lock(m_lock);
    Statement add(m_db, "INSERT INTO tickets(digest, account) VALUES(?, ?)");
    return add.bind(1, Sha256Hex(ticket)).bind(2, account).run() ? ticket : std::string();
}

bool SyncStore::endTickets(const std::string &name)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db, "SELECT id FROM accounts WHERE name = ?");
    if (!find.bind(1, name).row())
        return false;
    Statement end(m_db, "DELETE FROM tickets WHERE account = ?");
    return end.bind(1, find.integer(0)).run();
}

bool SyncStore::endTicket(const std::string &ticket)
{
    std::lock_guard lock(m_lock);
    Statement end(m_db, "DELETE FROM tickets WHERE digest = ?");
    return end.bind(1, Sha256Hex(ticket)).run() && sqlite3_changes(m_db) > 0;
}

std::optional<SyncStore::Account> SyncStore::account(int64_t id)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db,
                   "SELECT uuid, name, first_name, last_name, used_units, total_units, connection_quota,"
                   " query_quota, model_quota, vgroup_quota, plan_type, verified, terms_version, language,"
                   " two_factor, device, subscription_type, expiry_date FROM accounts WHERE id = ?");
    if (!find.bind(1, id).row())
        return std::nullopt;
    Account a;
    a.uuid = find.text(0);
    a.name = find.text(1);
    a.firstName = find.text(2);
    a.lastName = find.text(3);
    for (int i = 0; i < 6; ++i)
        a.quota[i] = find.integer(4 + i);
    a.planType = find.integer(10);
    a.verified = find.integer(11) != 0;
    a.termsVersion = find.integer(12);
    a.language = find.integer(13);
    a.twoFactorCode = find.text(14);
    a.device = find.text(15);
    a.subscriptionType = find.integer(16);
    a.expiryDate = find.integer(17);
    return a;
}

std::optional<int64_t> SyncStore::accountByUuid(const std::string &uuid)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db, "SELECT id FROM accounts WHERE uuid = ?");
    if (uuid.empty() || !find.bind(1, uuid).row())
        return std::nullopt;
    return find.integer(0);
}

bool SyncStore::setFields(const std::string &name, const std::string &jsonFields)
{
    const nlohmann::json fields = nlohmann::json::parse(jsonFields, nullptr, false);
    if (!fields.is_object())
        return false;
    std::lock_guard lock(m_lock);
    bool found = false;
    const auto set = [&](const char *column, const auto &value) {
        // The column names come from the lists below, never from the request.
        Statement update(m_db,
                         ("UPDATE accounts SET " + std::string(column) + " = ? WHERE name = ?").c_str());
        if (update.bind(1, value).bind(2, name).run() && sqlite3_changes(m_db) > 0)
            found = true;
    };
    for (const char *column :
         {"used_units", "total_units", "connection_quota", "query_quota", "model_quota", "vgroup_quota",
          "plan_type", "subscription_type", "expiry_date", "terms_version", "language"})
        if (fields.contains(column) && fields[column].is_number_integer())
            set(column, fields[column].get<int64_t>());
    if (fields.contains("verified") && fields["verified"].is_boolean())
        set("verified", int64_t(fields["verified"].get<bool>()));
    for (const char *column : {"two_factor", "device"})
        if (fields.contains(column) && fields[column].is_string())
            set(column, fields[column].get<std::string>());
    return found;
}

std::string SyncStore::avatar(int64_t account)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db, "SELECT avatar FROM accounts WHERE id = ?");
    return find.bind(1, account).row() ? find.text(0) : std::string();
}

std::string SyncStore::avatarOfUuid(const std::string &uuid)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db, "SELECT avatar FROM accounts WHERE uuid = ?");
    return find.bind(1, uuid).row() ? find.text(0) : std::string();
}

bool SyncStore::setAvatar(int64_t account, const std::string &hex)
{
    std::lock_guard lock(m_lock);
    Statement set(m_db, "UPDATE accounts SET avatar = ? WHERE id = ?");
    return set.bind(1, hex).bind(2, account).run() && sqlite3_changes(m_db) > 0;
}

} // namespace syncservice
