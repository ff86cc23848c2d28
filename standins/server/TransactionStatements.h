#pragma once

// A session's BEGIN, COMMIT and ROLLBACK, each prepared once per connection: an autocommitted change
// runs all three around itself, and parsing them again for every row of an import cost more than
// the change. They must be let go before their connection closes.

#include <sqlite3.h>

namespace standin {

class TransactionStatements
{
public:
    TransactionStatements() = default;
    TransactionStatements(const TransactionStatements &) = delete;
    TransactionStatements &operator=(const TransactionStatements &) = delete;
    ~TransactionStatements() { forget(); }

    // Each answers the engine's result code; the connection's error tells why it failed.
    int begin(sqlite3 *db) { return run(db, Begin); }
    int commit(sqlite3 *db) { return run(db, Commit); }
    int rollback(sqlite3 *db) { return run(db, Rollback); }

    void forget();

private:
    enum Kind { Begin, Commit, Rollback, Kinds };
    int run(sqlite3 *db, Kind kind);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statements[Kinds] = {};
};

} // namespace standin
