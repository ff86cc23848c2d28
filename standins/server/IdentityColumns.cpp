/*
 * Gives identity columns their values and keeps the rules for changing them. createIdentityStore
 * has to run first, since it makes the table the other functions read and sets the flag that lets
 * them return early. A CREATE TABLE then passes through nameIdentitySequences, which writes
 * sequence names into its text, and recordIdentityColumns, which stores those same names with the
 * columns. Later the column's default draws values through korvane_identity, while
 * identityChangeRefused checks a statement against the stored records. Only the draw locks the SYS
 * mutex here; the other functions use the SYS database without taking it.
 */
#include "standins/server/IdentityColumns.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/PlsqlSession.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableTriggers.h"

#include <algorithm>
#include <atomic>

namespace standin {

namespace {

// Shared by the whole process. It goes up when the store turns out to hold rows or a column is
// recorded, and forgetIdentityColumns leaves it up. So true means there may be an identity column,
// and false spares a statement the SYS queries.
std::atomic<bool> g_anyIdentity{false};

// START_WITH keeps the value as declared, because identityColumnsOf reports it from here while the
// other options come from the sequence's own row.
const char *const kStore =
    "CREATE TABLE IF NOT EXISTS STORED_IDENTITY_COLUMNS (OWNER TEXT NOT NULL, TABLE_NAME TEXT NOT NULL,"
    " COLUMN_NAME TEXT NOT NULL, GENERATION_TYPE TEXT NOT NULL, SEQUENCE_NAME TEXT NOT NULL,"
    " DEFAULT_ON_NULL TEXT NOT NULL, START_WITH TEXT NOT NULL, PRIMARY KEY (OWNER, TABLE_NAME, COLUMN_NAME))";

// The column list of an INSERT after its table ([owner.]name [alias]); empty when it has none.
std::vector<std::string> insertedColumns(const std::vector<Token> &t, const std::vector<size_t> &s,
                                         bool *listed)
{
    // Position 3 follows INSERT INTO T. For INSERT INTO HR.EMP e (ID), the dot at 3 moves k to 5,
    // the alias e moves it to 6, and the list opens there.
    size_t k = 3;
    if (k + 1 < s.size() && t[s[k]].text == ".")
        k += 2;
    // The keywords are ruled out first, or INSERT INTO T VALUES (1) would take VALUES for an alias
    // and (1) for a column list.
    if (k < s.size() && isName(t[s[k]]) && !isWord(t[s[k]], "VALUES") && !isWord(t[s[k]], "SELECT") &&
        !isWord(t[s[k]], "WITH"))
        ++k; // an alias
    // A parenthesis that opens a query, as in INSERT INTO T (SELECT ...), is no column list, so
    // *listed stays false.
    std::vector<std::string> columns;
    *listed = k < s.size() && t[s[k]].text == "(" &&
              !(k + 1 < s.size() && (isWord(t[s[k + 1]], "SELECT") || isWord(t[s[k + 1]], "WITH")));
    if (!*listed)
        return columns;
    // A name followed by a dot is a qualifier: (e.ID, e.NAME) gives ID and NAME.
    for (++k; k < s.size() && t[s[k]].text != ")"; ++k)
        if (isName(t[s[k]]) && !(k + 1 < s.size() && t[s[k + 1]].text == "."))
            columns.push_back(identifierName(t[s[k]]));
    return columns;
}

void fnIdentity(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *sys = static_cast<std::pair<sqlite3 *, std::mutex *> *>(sqlite3_user_data(ctx));
    const auto text = [&](int i) {
        const unsigned char *v = sqlite3_value_text(argv[i]);
        return std::string(v ? reinterpret_cast<const char *>(v) : "");
    };
    double value = 0;
    plsql::Failure failed;
    {
        // SQLite runs this on a session's connection while the sequence lives in the shared SYS
        // database, so the draw happens under the SYS mutex. The lock ends before the result is
        // handed back.
        std::lock_guard<std::mutex> lock(*sys->second);
        failed = takeSequenceValue(sys->first, text(0), text(1), &value);
    }
    // An error here fails the statement that asked for the value, so no row is stored with a
    // made-up one.
    if (failed.code) {
        sqlite3_result_error(ctx, failed.text.c_str(), -1);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
}

} // namespace

bool createIdentityStore(sqlite3 *sys, std::string *err)
{
    if (sqlite3_exec(sys, kStore, nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (err)
            *err = sqlite3_errmsg(sys);
        return false;
    }
    // The table may hold columns from an earlier run, so the flag comes from its rows and does not
    // start at false.
    g_anyIdentity = exists(sys, "SELECT 1 FROM STORED_IDENTITY_COLUMNS", {});
    return true;
}

std::vector<std::string> nameIdentitySequences(sqlite3 *sys, const std::string &owner,
                                               const std::vector<IdentityColumn> &identities,
                                               std::string *sql)
{
    // The prefix ISEQ$$_ has 7 characters, so the number starts at the 8th. No owner is asked for,
    // which keeps numbers distinct across schemas. With no such sequence stored the highest counts
    // as 92000 and the first name is ISEQ$$_92001.
    const std::vector<std::string> last =
        query(sys,
              "SELECT COALESCE(MAX(CAST(SUBSTR(NAME, 8) AS INTEGER)), 92000) FROM STORED_SEQUENCES WHERE "
              "SUBSTR(NAME, 1, 7) = 'ISEQ$$_'",
              {});
    long long number = last.empty() ? 92000 : std::atoll(last[0].c_str());
    std::vector<std::string> names;
    for (size_t i = 0; i < identities.size(); ++i) {
        names.push_back("ISEQ$$_" + std::to_string(++number));
        // The placeholder stands where the function's two arguments belong, so it becomes both
        // literals, as in 'HR', 'ISEQ$$_92001'. Nothing is reserved yet: the number counts as used
        // once recordIdentityColumns stores the sequence.
        const std::string placeholder = identityPlaceholder(i);
        if (const size_t at = sql->find(placeholder); at != std::string::npos)
            sql->replace(at, placeholder.size(), stringLiteral(owner) + ", " + stringLiteral(names.back()));
    }
    return names;
}

bool recordIdentityColumns(sqlite3 *sys, const std::string &owner, const std::string &table,
                           const std::vector<IdentityColumn> &identities,
                           const std::vector<std::string> &sequences)
{
    bool ok = true;
    for (size_t i = 0; i < identities.size() && i < sequences.size(); ++i) {
        const IdentityColumn &c = identities[i];
        query(sys, "INSERT OR REPLACE INTO STORED_IDENTITY_COLUMNS VALUES (?, ?, ?, ?, ?, ?, ?)",
              {owner, table, c.column, c.always ? "ALWAYS" : "BY DEFAULT", sequences[i],
               c.onNull ? "YES" : "NO", c.start},
              &ok);
        // A sequence already stored under this name is kept as it is, with the position it has
        // reached.
        if (ok)
            query(
                sys,
                "INSERT INTO STORED_SEQUENCES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (OWNER, NAME) DO "
                "NOTHING",
                {owner, sequences[i], c.minValue, c.maxValue, c.increment, c.cycle ? "Y" : "N",
                 c.order ? "Y" : "N", c.cache, c.start},
                &ok);
    }
    g_anyIdentity = g_anyIdentity || (ok && !identities.empty());
    return ok;
}

void forgetIdentityColumns(sqlite3 *sys, const std::string &owner, const std::string &table)
{
    if (!g_anyIdentity)
        return;
    // The sequences go first, because their names are found through the identity records that the
    // next statement deletes.
    query(sys,
          "DELETE FROM STORED_SEQUENCES WHERE OWNER = ?1 AND NAME IN (SELECT SEQUENCE_NAME FROM "
          "STORED_IDENTITY_COLUMNS WHERE OWNER = ?1 AND TABLE_NAME = ?2)",
          {owner, table});
    query(sys, "DELETE FROM STORED_IDENTITY_COLUMNS WHERE OWNER = ? AND TABLE_NAME = ?", {owner, table});
}

std::map<std::string, IdentityRecord> identityColumnsOf(sqlite3 *sys, const std::string &owner,
                                                        const std::string &table)
{
    std::map<std::string, IdentityRecord> found;
    if (!g_anyIdentity)
        return found;
    const char sep = '\x01';
    // query gives one string per row, so the fields are joined with character 1 and split again
    // below. The inner join leaves out a record whose sequence is gone.
    for (
        const std::string &row : query(
            sys,
            "SELECT i.COLUMN_NAME || char(1) || i.GENERATION_TYPE || char(1) || i.SEQUENCE_NAME || char(1) || "
            "i.DEFAULT_ON_NULL || char(1) || 'START WITH: ' || i.START_WITH || ', INCREMENT BY: ' || "
            "s.INCREMENT_BY || ', MAX_VALUE: ' || s.MAX_VALUE || ', MIN_VALUE: ' || s.MIN_VALUE || "
            "', CYCLE_FLAG: ' || s.CYCLE_FLAG || ', CACHE_SIZE: ' || s.CACHE_SIZE || ', ORDER_FLAG: ' || "
            "s.ORDER_FLAG FROM STORED_IDENTITY_COLUMNS i JOIN STORED_SEQUENCES s ON s.OWNER = i.OWNER AND "
            "s.NAME = i.SEQUENCE_NAME WHERE i.OWNER = ? AND i.TABLE_NAME = ?",
            {owner, table})) {
        std::vector<std::string> parts;
        size_t at = 0;
        for (size_t end; (end = row.find(sep, at)) != std::string::npos; at = end + 1)
            parts.push_back(row.substr(at, end - at));
        parts.push_back(row.substr(at));
        // The parts are name, generation, sequence, on-null flag and options; the record takes the
        // options before the flag, hence the 4 ahead of the 3.
        if (parts.size() == 5)
            found[parts[0]] = {parts[1], parts[2], parts[4], parts[3] == "YES"};
    }
    return found;
}

bool anyIdentityColumn(sqlite3 *)
{
    return g_anyIdentity;
}

OraError identityChangeRefused(sqlite3 *sys, const std::string &sql, const std::string &schema)
{
    if (!g_anyIdentity)
        return {};
    const DmlTarget target = dmlTarget(sql, schema);
    if (target.kind != DmlTarget::Insert && target.kind != DmlTarget::Update)
        return {};
    std::vector<std::string> always;
    for (const auto &[column, record] : identityColumnsOf(sys, target.owner, target.table))
        if (record.generation == "ALWAYS")
            always.push_back(column);
    if (always.empty())
        return {};
    const auto named = [&](const std::vector<std::string> &columns) {
        return std::any_of(always.begin(), always.end(), [&](const std::string &c) {
            return std::find(columns.begin(), columns.end(), c) != columns.end();
        });
    };
    if (target.kind == DmlTarget::Update)
        return named(target.setColumns) ? oraError(32796) : OraError{};
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    bool listed = false;
    const std::vector<std::string> columns = insertedColumns(t, s, &listed);
    // An INSERT without a column list gives a value to all columns, so it counts as naming the
    // ALWAYS column.
    return !listed || named(columns) ? oraError(32795) : OraError{};
}

void installIdentityFunction(sqlite3 *db, sqlite3 *sys, std::mutex *sysMutex)
{
    // SQLite owns the pair and deletes it through the destructor, also when registering fails. The
    // database and mutex it points to are not freed with it and must outlive the connection. The
    // function is not marked deterministic, so SQLite does not reuse one result for several rows.
    auto *data = new std::pair<sqlite3 *, std::mutex *>(sys, sysMutex);
    sqlite3_create_function_v2(db, "korvane_identity", 2, SQLITE_UTF8, data, fnIdentity, nullptr, nullptr,
                               [](void *p) { delete static_cast<std::pair<sqlite3 *, std::mutex *> *>(p); });
}

} // namespace standin
