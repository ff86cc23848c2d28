#pragma once

// The CREATE texts of a session's views and tables, as SQLite keeps them, read once per schema
// change: every change of a row (an import's INSERT) asks whether its target is a view, and whether
// its table's key takes NULL, and scanning sqlite_master for it took a third of the server's time per
// row. An answer stands while its database's schema
// cookie, which SQLite moves with every committed schema change of any connection, is the one it was
// read under. Cookies only grow once committed; one moved by the session's own open transaction may
// fall back with a rollback, so nothing read inside a writing transaction is kept.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace standin {

class KeptViewTexts
{
public:
    KeptViewTexts() = default;
    KeptViewTexts(const KeptViewTexts &) = delete;
    KeptViewTexts &operator=(const KeptViewTexts &) = delete;
    ~KeptViewTexts() { forget(); }

    // The view's (type "table": the table's) text in the database named `database` ("main" or an
    // attached schema's name), or none when the name is no view there.
    std::optional<std::string> find(sqlite3 *db, const std::string &database, const std::string &name,
                                    const char *type = "view");

    // Before the connection closes: the kept statements belong to it.
    void forget();

private:
    struct Answer
    {
        int64_t cookie = 0;
        std::optional<std::string> text;
    };
    std::optional<int64_t> schemaCookie(const std::string &database);

    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_cookies; // database -> its PRAGMA schema_version
    std::map<std::tuple<std::string, std::string, std::string>, Answer> m_answers;
};

// What sqlite_master says of a view (or of an object of another type), asked afresh.
std::optional<std::string> readViewText(sqlite3 *db, const std::string &database, const std::string &name,
                                        const char *type = "view");

} // namespace standin
