#include "standins/server/KeptViewTexts.h"

#include "standins/server/RewriterTokens.h"

namespace standin {

namespace {

std::string catalogName(const std::string &database)
{
    return database == "main" ? database : quotedIdentifier(database);
}

} // namespace

std::optional<std::string> readViewText(sqlite3 *db, const std::string &database, const std::string &name,
                                        const char *type)
{
    sqlite3_stmt *st = nullptr;
    std::optional<std::string> text;
    const std::string sql = "SELECT sql FROM " + catalogName(database) +
                            ".sqlite_master WHERE type = ?2 AND name = ?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, type, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return text;
}

std::optional<std::string> KeptViewTexts::find(sqlite3 *db, const std::string &database,
                                               const std::string &name, const char *type)
{
    // Kept statements work only on the connection that prepared them, so another connection starts
    // with nothing kept.
    if (db != m_db) {
        forget();
        m_db = db;
    }
    const std::optional<int64_t> cookie = schemaCookie(database);
    if (!cookie)
        return readViewText(db, database, name, type);
    const auto key = std::make_tuple(database, name, std::string(type));
    // An entry under an older cookie is passed over here and replaced below. A missing object is
    // kept too, as an answer without text.
    if (const auto kept = m_answers.find(key); kept != m_answers.end() && kept->second.cookie == *cookie)
        return kept->second.text;
    std::optional<std::string> text = readViewText(db, database, name, type);
    // Outside a transaction the two reads may see two snapshots: kept only when they saw one.
    if (sqlite3_txn_state(db, database.c_str()) != SQLITE_TXN_WRITE && schemaCookie(database) == cookie)
        m_answers.insert_or_assign(key, Answer{*cookie, text});
    return text;
}

void KeptViewTexts::forget()
{
    for (const auto &[database, statement] : m_cookies)
        sqlite3_finalize(statement);
    m_cookies.clear();
    m_answers.clear();
    m_db = nullptr;
}

std::optional<int64_t> KeptViewTexts::schemaCookie(const std::string &database)
{
    sqlite3_stmt *&statement = m_cookies[database];
    if (!statement) {
        const std::string sql = "PRAGMA " + catalogName(database) + ".schema_version";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            // The map entry goes as well, so the next call tries to prepare again.
            sqlite3_finalize(statement);
            m_cookies.erase(database);
            return std::nullopt;
        }
    }
    std::optional<int64_t> cookie;
    if (sqlite3_step(statement) == SQLITE_ROW)
        cookie = sqlite3_column_int64(statement, 0);
    // The reset ends the read, so the kept statement holds no snapshot open and the next step
    // reads a fresh cookie.
    sqlite3_reset(statement);
    return cookie;
}

} // namespace standin
