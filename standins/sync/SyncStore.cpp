#include "standins/sync/SyncStore.h"

#include "standins/sync/SqliteStatement.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <vector>

namespace syncservice {

namespace {

namespace fs = std::filesystem;

constexpr int64_t kLinkSeconds = 300;

int64_t NowSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

void Wipe(std::string &text)
{
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

std::string HexText(const unsigned char *bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0xf]);
    }
    return text;
}

bool BytesOfHex(const std::string &hex, std::string &bytes)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    if (hex.size() % 2)
        return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(char(high * 16 + low));
    }
    return true;
}

std::string RandomHex(size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    return RAND_bytes(random.data(), int(bytes)) == 1 ? HexText(random.data(), bytes) : std::string();
}

bool ReplaceFile(const std::string &path, const std::string &text)
{
    const std::string incoming = path + ".new";
    std::ofstream out(incoming, std::ios::trunc | std::ios::binary);
    out << text;
    out.close();
    if (!out)
        return false;
    std::error_code error;
    fs::rename(incoming, path, error);
    return !error;
}

SyncStore::SyncStore(const std::string &dataDir) : m_dataDir(dataDir)
{
    std::error_code error;
    fs::create_directories(fs::path(dataDir) / "files", error);
    fs::create_directories(fs::path(dataDir) / "incoming", error);
    // Uploads cut off by a stop are of no use.
    for (const auto &entry : fs::directory_iterator(fs::path(dataDir) / "incoming", error))
        fs::remove(entry.path(), error);
    if (sqlite3_open((fs::path(dataDir) / "sync.sqlite3").c_str(), &m_db) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, 5000);
    if (!exec("CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL);"
              "CREATE TABLE IF NOT EXISTS tickets(digest TEXT PRIMARY KEY, account INTEGER NOT NULL);"
              "CREATE TABLE IF NOT EXISTS files(account INTEGER NOT NULL, name TEXT NOT NULL, size INTEGER,"
              " md5 TEXT, stored TEXT NOT NULL, PRIMARY KEY(account, name));"
              "CREATE TABLE IF NOT EXISTS links(token TEXT PRIMARY KEY, stored TEXT NOT NULL,"
              " expires INTEGER NOT NULL);")) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // Columns added since the first data folders were made; one already there refuses quietly.
    for (const char *column : {"uuid TEXT",
                               "first_name TEXT NOT NULL DEFAULT ''",
                               "last_name TEXT NOT NULL DEFAULT ''",
                               "salt TEXT",
                               "digest TEXT",
                               "plan_type INTEGER NOT NULL DEFAULT 0",
                               "used_units INTEGER NOT NULL DEFAULT 0",
                               "total_units INTEGER NOT NULL DEFAULT 0",
                               "connection_quota INTEGER NOT NULL DEFAULT 0",
                               "query_quota INTEGER NOT NULL DEFAULT 0",
                               "model_quota INTEGER NOT NULL DEFAULT 0",
                               "vgroup_quota INTEGER NOT NULL DEFAULT 0",
                               "verified INTEGER NOT NULL DEFAULT 1",
                               "terms_version INTEGER NOT NULL DEFAULT 0",
                               "language INTEGER NOT NULL DEFAULT 0",
                               "two_factor TEXT NOT NULL DEFAULT ''",
                               "device TEXT NOT NULL DEFAULT ''",
                               "avatar TEXT NOT NULL DEFAULT ''",
                               "subscription_type INTEGER NOT NULL DEFAULT 0",
                               "expiry_date INTEGER NOT NULL DEFAULT 0"})
        exec(("ALTER TABLE accounts ADD COLUMN " + std::string(column)).c_str());
}

SyncStore::~SyncStore()
{
    sqlite3_close(m_db);
}

bool SyncStore::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SyncStore::incomingPath()
{
    return (fs::path(m_dataDir) / "incoming" / RandomHex(16)).string();
}

bool SyncStore::putFile(int64_t account, const std::string &name, const std::string &incoming, int64_t size,
                        const std::string &md5)
{
    const std::string stored = (fs::path(m_dataDir) / "files" / RandomHex(16)).string();
    std::error_code error;
    fs::rename(incoming, stored, error);
    if (error)
        return false;
    std::lock_guard lock(m_lock);
    std::string replaced;
    {
        Statement old(m_db, "SELECT stored FROM files WHERE account = ? AND name = ?");
        if (old.bind(1, account).bind(2, name).row())
            replaced = old.text(0);
    }
    Statement put(m_db,
                  "INSERT OR REPLACE INTO files(account, name, size, md5, stored) VALUES(?, ?, ?, ?, ?)");
    if (!put.bind(1, account).bind(2, name).bind(3, size).bind(4, md5).bind(5, stored).run()) {
        fs::remove(stored, error);
        return false;
    }
    if (!replaced.empty()) {
        Statement links(m_db, "DELETE FROM links WHERE stored = ?");
        links.bind(1, replaced).run();
        fs::remove(replaced, error);
    }
    return true;
}

std::string SyncStore::linkFor(int64_t account, const std::string &name)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db, "SELECT stored FROM files WHERE account = ? AND name = ?");
    if (!find.bind(1, account).bind(2, name).row())
        return {};
    const std::string token = RandomHex(24);
    Statement add(m_db, "INSERT INTO links(token, stored, expires) VALUES(?, ?, ?)");
    return add.bind(1, token).bind(2, find.text(0)).bind(3, NowSeconds() + kLinkSeconds).run()
               ? "/v1/files/get/" + token
               : std::string();
}

std::string SyncStore::fileForLink(const std::string &token)
{
    std::lock_guard lock(m_lock);
    Statement find(m_db, "SELECT stored FROM links WHERE token = ? AND expires >= ?");
    return find.bind(1, token).bind(2, NowSeconds()).row() ? find.text(0) : std::string();
}

void SyncStore::reset()
{
    std::lock_guard lock(m_lock);
    exec("DELETE FROM links; DELETE FROM files; DELETE FROM tickets; DELETE FROM accounts;");
    m_failures.clear();
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(fs::path(m_dataDir) / "files", error))
        fs::remove(entry.path(), error);
}

} // namespace syncservice
