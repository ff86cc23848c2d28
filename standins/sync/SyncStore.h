#pragma once

// What the sync service keeps: accounts, their sign-in tickets, their files and short-lived download
// links, in one SQLite file of the data folder (the files themselves beside it).

#include <cstdint>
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

    // A new account with a fresh ticket (an existing account gets another ticket); the ticket.
    std::string createAccount(const std::string &name);
    std::optional<int64_t> accountForTicket(const std::string &ticket);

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
    sqlite3 *m_db = nullptr;
    std::mutex m_lock;
};

// Random bytes as lowercase hexadecimal digits.
std::string RandomHex(size_t bytes);

} // namespace syncservice
