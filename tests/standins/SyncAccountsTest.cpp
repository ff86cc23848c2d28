// The sync service's stored passwords: each keeps the rounds it was hashed with, so a store written with
// the default rounds still signs in under a service started with others, and the other way round.

#include "standins/sync/SyncStore.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using syncservice::SyncStore;

// Reads the salt column straight from the database file, past SyncStore, so the test sees the
// stored form itself. An empty string comes back when the file won't open, the query won't prepare
// or no row has the name.
std::string StoredSalt(const std::string &dir, const std::string &name)
{
    sqlite3 *db = nullptr;
    std::string salt;
    sqlite3_stmt *find = nullptr;
    if (sqlite3_open((dir + "/sync.sqlite3").c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT salt FROM accounts WHERE name = ?", -1, &find, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(find, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(find) == SQLITE_ROW)
            salt = reinterpret_cast<const char *>(sqlite3_column_text(find, 0));
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one
    // open. Both calls accept null, so the failed paths end here too.
    sqlite3_finalize(find);
    sqlite3_close(db);
    return salt;
}

TEST(ServiceAccounts, PasswordsKeepTheRoundsTheyWereSetWith)
{
    korvane::test::IsolateHome();
    const std::string dir = korvane::test::TestHomePath() + "/sync-rounds";
    {
        // The inner scope closes this store before StoredSalt opens the same file.
        SyncStore store(dir);
        ASSERT_TRUE(store.ok());
        ASSERT_FALSE(store.createAccount("old@example.com", "first").empty());
        // Only accounts made from here on get 1000 rounds; the one above was made with the
        // default.
        store.setPasswordRounds(1000);
        ASSERT_FALSE(store.createAccount("new@example.com", "second").empty());
    }
    EXPECT_EQ(StoredSalt(dir, "old@example.com").find('$'), std::string::npos)
        << "the default rounds keep the salt as every earlier store wrote it";
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix "1000$".
    EXPECT_EQ(StoredSalt(dir, "new@example.com").rfind("1000$", 0), 0u);

    struct Case
    {
        const char *name, *password;
        SyncStore::SignIn expected;
    };
    const Case cases[] = {
        {"old@example.com", "first", SyncStore::SignIn::Done},
        {"old@example.com", "second", SyncStore::SignIn::BadPassword},
        {"new@example.com", "second", SyncStore::SignIn::Done},
        {"new@example.com", "first", SyncStore::SignIn::BadPassword},
        {"nobody@example.com", "first", SyncStore::SignIn::NoAccount},
    };
    // Each account is thus checked once under its own rounds and once under the other's.
    for (int rounds : {SyncStore::kDefaultPasswordRounds, 1000}) {
        SyncStore store(dir);
        store.setPasswordRounds(rounds);
        for (const Case &c : cases) {
            int64_t account = 0;
            EXPECT_EQ(store.checkPassword(c.name, c.password, account), c.expected)
                << c.name << " " << c.password << " under a service of " << rounds << " rounds";
        }
    }
}

} // namespace
