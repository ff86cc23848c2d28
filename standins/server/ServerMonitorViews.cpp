#include "standins/server/ServerMonitorViews.h"

#include "standins/server/Dictionary.h"
#include "standins/server/RewriterTokens.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <regex>
#include <tuple>

namespace standin {

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return s;
}

// The action codes the sessions report, with their names as the server lists them.
struct Action
{
    int code;
    const char *name;
    const char *prefix; // the statement's first words; null: never reported from a statement
};
const Action kActions[] = {
    {0, "UNKNOWN", nullptr},
    {1, "CREATE TABLE", "CREATE TABLE"},
    {2, "INSERT", "INSERT"},
    {3, "SELECT", "SELECT"},
    {3, "SELECT", "WITH"},
    {6, "UPDATE", "UPDATE"},
    {7, "DELETE", "DELETE"},
    {9, "CREATE INDEX", "CREATE INDEX"},
    {12, "DROP TABLE", "DROP TABLE"},
    {15, "ALTER TABLE", "ALTER TABLE"},
    {21, "CREATE VIEW", "CREATE VIEW"},
    {21, "CREATE VIEW", "CREATE OR REPLACE VIEW"},
    {22, "DROP VIEW", "DROP VIEW"},
    {42, "ALTER SESSION", "ALTER SESSION"},
    {44, "COMMIT", "COMMIT"},
    {45, "ROLLBACK", "ROLLBACK"},
    {47, "PL/SQL EXECUTE", "BEGIN"},
    {47, "PL/SQL EXECUTE", "DECLARE"},
    {49, "ALTER SYSTEM", "ALTER SYSTEM"},
    {170, "CALL METHOD", "CALL"},
    {189, "UPSERT", "MERGE"},
};

// The instance parameters a session may change, with the values each accepts.
struct Parameter
{
    const char *name;
    const char *initial;
    long long min = 0, max = 0;       // a number within [min, max], unless choices are given
    std::vector<std::string> choices; // upper-case words
};
const std::vector<Parameter> &parameterTable()
{
    static const std::vector<Parameter> table = {
        {"cursor_sharing", "EXACT", 0, 0, {"EXACT", "FORCE", "SIMILAR"}},
        {"db_file_multiblock_read_count", "128", 1, 1024, {}},
        {"job_queue_processes", "1000", 0, 1000, {}},
        {"open_cursors", "300", 0, 65535, {}},
        {"optimizer_mode", "ALL_ROWS", 0, 0, {"ALL_ROWS", "FIRST_ROWS", "CHOOSE", "RULE"}},
        {"resource_limit", "FALSE", 0, 0, {"TRUE", "FALSE"}},
        {"undo_retention", "900", 0, 2147483647, {}},
    };
    return table;
}

std::mutex g_parametersMutex;
std::map<std::string, std::string> &parameters()
{
    static std::map<std::string, std::string> values = [] {
        std::map<std::string, std::string> initial;
        for (const Parameter &p : parameterTable())
            initial[p.name] = p.initial;
        return initial;
    }();
    return values;
}

const char *const kViews[] = {"V$SESSION", "AUDIT_ACTIONS", "V$SYSTEM_PARAMETER2", "V$SYSSTAT"};

// Whole-word search for a view name in the upper-cased text.
bool namesWord(const std::string &text, const std::string &word)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const auto part = [](char c) {
            return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
        };
        const bool before = at > 0 && part(text[at - 1]);
        const bool after = at + word.size() < text.size() && part(text[at + word.size()]);
        if (!before && !after)
            return true;
    }
    return false;
}

bool bind(sqlite3_stmt *st, int index, const std::string &text, bool null = false)
{
    return (null ? sqlite3_bind_null(st, index)
                 : sqlite3_bind_text(st, index, text.c_str(), -1, SQLITE_TRANSIENT)) == SQLITE_OK;
}

// Runs one insert per row; fill binds a row's values.
template <class Rows, class Fill>
bool insertRows(sqlite3 *db, const char *sql, const Rows &rows, Fill fill, std::string *err)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(db);
        return false;
    }
    for (const auto &row : rows) {
        sqlite3_reset(st);
        fill(st, row);
        if (sqlite3_step(st) != SQLITE_DONE) {
            *err = sqlite3_errmsg(db);
            sqlite3_finalize(st);
            return false;
        }
    }
    sqlite3_finalize(st);
    return true;
}

} // namespace

ServerCounters &serverCounters()
{
    static ServerCounters counters;
    return counters;
}

SessionRow backgroundSession()
{
    SessionRow row;
    row.sid = 1;
    row.serial = 1;
    row.machine = "korvane-standin";
    row.active = true;
    return row;
}

int commandOfStatement(const std::string &sql)
{
    std::string words;
    for (size_t i = 0; i < sql.size() && words.size() < 40; ++i) {
        const char c = sql[i];
        if (isspace(static_cast<unsigned char>(c))) {
            if (!words.empty() && words.back() != ' ')
                words += ' ';
        } else {
            words += static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
    }
    for (const Action &action : kActions)
        if (action.prefix && words.rfind(action.prefix, 0) == 0) {
            const size_t end = strlen(action.prefix);
            if (words.size() == end || !isalnum(static_cast<unsigned char>(words[end])))
                return action.code;
        }
    return 0;
}

bool namesMonitorView(const std::string &sql)
{
    const std::string text = upperCase(sql);
    return std::any_of(std::begin(kViews), std::end(kViews),
                       [&](const char *view) { return namesWord(text, view); });
}

bool fillMonitorViews(sqlite3 *db, const std::vector<SessionRow> &sessions, std::string *err)
{
    if (!runSql(
            db,
            "CREATE TEMP TABLE IF NOT EXISTS \"V$SESSION\" (SID NUMBER, \"SERIAL#\" NUMBER, USERNAME VARCHAR2(128),"
            " MACHINE VARCHAR2(64), COMMAND NUMBER, LAST_CALL_ET NUMBER, STATUS VARCHAR2(8), EVENT VARCHAR2(64));"
            "CREATE TEMP TABLE IF NOT EXISTS AUDIT_ACTIONS (ACTION NUMBER, NAME VARCHAR2(28));"
            "CREATE TEMP TABLE IF NOT EXISTS \"V$SYSTEM_PARAMETER2\" (NAME VARCHAR2(80), VALUE VARCHAR2(4000));"
            "CREATE TEMP TABLE IF NOT EXISTS \"V$SYSSTAT\" (\"STATISTIC#\" NUMBER, NAME VARCHAR2(64), VALUE NUMBER);"
            "DELETE FROM \"V$SESSION\"; DELETE FROM AUDIT_ACTIONS; DELETE FROM \"V$SYSTEM_PARAMETER2\";"
            " DELETE FROM \"V$SYSSTAT\";",
            err))
        return false;
    std::vector<SessionRow> rows = sessions;
    rows.push_back(backgroundSession());
    std::sort(rows.begin(), rows.end(),
              [](const SessionRow &a, const SessionRow &b) { return a.sid < b.sid; });
    const auto fillSession = [](sqlite3_stmt *st, const SessionRow &row) {
        sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(row.sid));
        sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(row.serial));
        bind(st, 3, row.user, row.user.empty());
        bind(st, 4, row.machine);
        sqlite3_bind_int(st, 5, row.command);
        sqlite3_bind_int64(st, 6, row.lastCallSeconds);
        bind(st, 7, row.active ? "ACTIVE" : "INACTIVE");
        bind(st, 8,
             row.user.empty() ? "rdbms ipc message"
             : row.active     ? "SQL*Net message to client"
                              : "SQL*Net message from client");
    };
    if (!insertRows(db, "INSERT INTO \"V$SESSION\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)", rows, fillSession, err))
        return false;
    std::vector<Action> actions;
    for (const Action &action : kActions)
        if (actions.empty() || actions.back().code != action.code)
            actions.push_back(action);
    if (!insertRows(
            db, "INSERT INTO AUDIT_ACTIONS VALUES (?, ?)", actions,
            [](sqlite3_stmt *st, const Action &action) {
                sqlite3_bind_int(st, 1, action.code);
                bind(st, 2, action.name);
            },
            err))
        return false;
    std::vector<std::pair<std::string, std::string>> values;
    {
        std::lock_guard<std::mutex> lock(g_parametersMutex);
        values.assign(parameters().begin(), parameters().end());
    }
    if (!insertRows(
            db, "INSERT INTO \"V$SYSTEM_PARAMETER2\" VALUES (?, ?)", values,
            [](sqlite3_stmt *st, const std::pair<std::string, std::string> &value) {
                bind(st, 1, value.first);
                bind(st, 2, value.second);
            },
            err))
        return false;
    const ServerCounters &c = serverCounters();
    const std::vector<std::tuple<int, const char *, uint64_t>> statistics = {
        {0, "logons cumulative", c.logons.load()},
        {6, "user commits", c.userCommits.load()},
        {7, "user rollbacks", c.userRollbacks.load()},
        {5, "user calls", c.userCalls.load()},
        {13, "execute count", c.executeCount.load()},
        {557, "SQL*Net roundtrips to/from client", c.roundTrips.load()},
    };
    return insertRows(
        db, "INSERT INTO \"V$SYSSTAT\" VALUES (?, ?, ?)", statistics,
        [](sqlite3_stmt *st, const std::tuple<int, const char *, uint64_t> &statistic) {
            sqlite3_bind_int(st, 1, std::get<0>(statistic));
            bind(st, 2, std::get<1>(statistic));
            sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(std::get<2>(statistic)));
        },
        err);
}

AlterSystem parseAlterSystem(const std::string &sql)
{
    AlterSystem result;
    static const std::regex head(R"(^\s*ALTER\s+SYSTEM\b)", std::regex::icase);
    if (!std::regex_search(sql, head))
        return result;
    static const std::regex kill(
        R"(^\s*ALTER\s+SYSTEM\s+KILL\s+SESSION\s+'\s*(\d+)\s*,\s*(\d+)\s*'(\s+IMMEDIATE)?\s*;?\s*$)",
        std::regex::icase);
    static const std::regex killWord(R"(^\s*ALTER\s+SYSTEM\s+KILL\b)", std::regex::icase);
    static const std::regex set(
        R"(^\s*ALTER\s+SYSTEM\s+SET\s+([A-Za-z_][A-Za-z0-9_$#]*)\s*=\s*(.*?)\s*;?\s*$)", std::regex::icase);
    std::smatch m;
    if (std::regex_match(sql, m, kill)) {
        result.kind = AlterSystem::Kill;
        try {
            result.sid = std::stoull(m[1].str());
            result.serial = std::stoull(m[2].str());
        } catch (const std::exception &) {
            result.error = oraError(30);
        }
        return result;
    }
    if (std::regex_search(sql, killWord)) {
        result.kind = AlterSystem::Kill;
        result.error = oraError(26);
        return result;
    }
    if (std::regex_match(sql, m, set)) {
        result.kind = AlterSystem::Set;
        result.name = lower(m[1].str());
        result.value = m[2].str();
        return result;
    }
    result.kind = AlterSystem::Set;
    result.error = oraError(2065);
    return result;
}

OraError setSystemParameter(const std::string &name, const std::string &value)
{
    const auto &table = parameterTable();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Parameter &p) { return name == p.name; });
    if (found == table.end())
        return oraError(2065);
    // A quoted value stands for its text.
    std::string text = value;
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr(1, text.size() - 2);
    std::string stored;
    if (!found->choices.empty()) {
        const std::string word = upperCase(text);
        if (std::find(found->choices.begin(), found->choices.end(), word) == found->choices.end())
            return oraError(2097);
        stored = word;
    } else {
        static const std::regex number(R"(^\d{1,18}$)");
        if (!std::regex_match(text, number))
            return oraError(2097);
        const long long n = std::stoll(text);
        if (n < found->min || n > found->max)
            return oraError(2097);
        stored = std::to_string(n);
    }
    std::lock_guard<std::mutex> lock(g_parametersMutex);
    parameters()[name] = stored;
    return {};
}

} // namespace standin
