#include "standins/server/TransactionStatements.h"

namespace standin {

void TransactionStatements::forget()
{
    for (sqlite3_stmt *&st : m_statements) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    m_db = nullptr;
}

int TransactionStatements::run(sqlite3 *db, Kind kind)
{
    static const char *const kTexts[Kinds] = {"BEGIN", "COMMIT", "ROLLBACK"};
    if (db != m_db) {
        forget();
        m_db = db;
    }
    sqlite3_stmt *&st = m_statements[kind];
    if (!st) {
        if (const int rc = sqlite3_prepare_v2(db, kTexts[kind], -1, &st, nullptr); rc != SQLITE_OK)
            return rc;
    }
    int rc = sqlite3_step(st);
    // The reset answers the step's error again; the step's code is the one that counts.
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace standin
