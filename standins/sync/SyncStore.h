#pragma once

// What the sync service keeps: accounts, their sign-in tickets, their files and short-lived download
// links, in one SQLite file of the data folder (the files themselves beside it).

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace syncservice {

class SyncStore
{
public:
    // Opens (or makes) dataDir/sync.sqlite3 and dataDir/files/.
    explicit SyncStore(const std::string &dataDir);
    ~SyncStore();
    SyncStore(const SyncStore &) = delete;
    SyncStore &operator=(const SyncStore &) = delete;
    bool ok() const { return m_db != nullptr; }

    // A new account with a fresh ticket (an existing one gets another ticket and, when given, the new
    // password and names); the ticket. Without a password nobody can sign in to it.
    std::string createAccount(const std::string &name, const std::string &password = {},
                              const std::string &firstName = {}, const std::string &lastName = {});
    std::optional<int64_t> accountForTicket(const std::string &ticket);

    enum class SignIn { Done, NoAccount, BadPassword };
    // Checks the password of the named account; on Done account holds its number.
    SignIn checkPassword(const std::string &name, const std::string &password, int64_t &account);
    // Whether the name has had its allowance of failed sign-ins in the last minute; noting one more.
    bool tooManyFailures(const std::string &name);
    void noteFailure(const std::string &name);
    // A fresh ticket for the account ("" on failure); only its digest is kept.
    std::string newTicket(int64_t account);
    // A new password for the account.
    bool setPassword(int64_t account, const std::string &password);
    // PBKDF2 rounds for passwords set from now on; a stored password keeps the rounds it was set with.
    static constexpr int kDefaultPasswordRounds = 100000;
    void setPasswordRounds(int rounds) { m_passwordRounds = rounds; }
    // Ends every ticket of the named account; false when there is no such account.
    bool endTickets(const std::string &name);
    // Ends a ticket; false when it was not a live one.
    bool endTicket(const std::string &ticket);

    struct Account
    {
        std::string uuid, name, firstName, lastName;
        int64_t quota[6] = {}; // used and total units, connection, query, model and virtual-group quota
        int64_t planType = 0, subscriptionType = 0, expiryDate = 0;
        bool verified = true;
        int64_t termsVersion = 0, language = 0;
        std::string twoFactorCode, device;
    };
    std::optional<Account> account(int64_t id);
    // The number of the account with that uuid.
    std::optional<int64_t> accountByUuid(const std::string &uuid);
    // Sets the fields of the named account that the JSON object holds: quota, plan, subscription and
    // expiry date, "verified",
    // "terms_version", "language", "two_factor" (the code it asks for, "" none) and "device".
    bool setFields(const std::string &name, const std::string &jsonFields);
    static const char *const kQuotaFields[6];
    // The account's picture as hexadecimal text, "" for none.
    std::string avatar(int64_t account);
    // The picture of the account with that uuid, "" for none or no such account.
    std::string avatarOfUuid(const std::string &uuid);
    bool setAvatar(int64_t account, const std::string &hex);

    // A folder for uploads in progress and a fresh path in it.
    std::string incomingPath();
    // Keeps the uploaded file (moved from incoming) as the account's file of that name, replacing
    // an earlier one.
    bool putFile(int64_t account, const std::string &name, const std::string &incoming, int64_t size,
                 const std::string &md5);
    // A download path for the account's file, "" when it has none of that name.
    std::string linkFor(int64_t account, const std::string &name);
    // The stored file behind a live link, "" when the link is unknown or expired.
    std::string fileForLink(const std::string &token);

    // Forgets every account, ticket, file and link.
    void reset();

private:
    bool exec(const char *sql);
    std::string m_dataDir;
    // Failed sign-ins per account name in the last minute.
    std::map<std::string, std::deque<int64_t>> m_failures;
    sqlite3 *m_db = nullptr;
    int m_passwordRounds = kDefaultPasswordRounds;
    std::mutex m_lock;
};

// Overwrites a text that held a secret, then empties it.
void Wipe(std::string &text);
// Bytes as lowercase hexadecimal digits.
std::string HexText(const unsigned char *bytes, size_t length);
// Lowercase hexadecimal digits as bytes; false for text that is not that.
bool BytesOfHex(const std::string &hex, std::string &bytes);
// Random bytes as lowercase hexadecimal digits.
std::string RandomHex(size_t bytes);
// The SHA-256 digest of a text in lowercase hexadecimal.
std::string Sha256Hex(const std::string &text);
// Writes the text to a new file beside path and renames it over path, so that a crash mid-write
// never leaves a half-written file; false when it could not.
bool ReplaceFile(const std::string &path, const std::string &text);

} // namespace syncservice
