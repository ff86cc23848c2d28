#include "standins/server/SqliteResults.h"
#include "access/oracle/OracleClientAPI.h"
#include "standins/server/DateArithmetic.h"
#include "standins/server/Divisions.h"
#include "standins/server/NumberOperands.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/ServerState.h"
#include "standins/server/TableTriggers.h"
#include "standins/wire/Wire.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace standin::server {

namespace {

// The first column of the first row of a query with its ?1 bound, empty when none.
std::string firstText(sqlite3 *db, const std::string &sql, const std::string &bound)
{
    sqlite3_stmt *st = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return text;
}

// The database of the connection whose table SQLite found for a name written without one: the
// session's temporary rows, then its schema, then the attached schemas in their order.
std::string databaseHolding(sqlite3 *db, const std::string &table)
{
    sqlite3_stmt *st = nullptr;
    std::vector<std::string> databases;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_database_list ORDER BY seq = 1 DESC, seq", -1, &st,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            databases.push_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string &database : databases)
        if (!firstText(db,
                       "SELECT name FROM " + quotedIdentifier(database) +
                           ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                       table)
                 .empty())
            return database;
    return "main";
}

// A NOT NULL failure ("NOT NULL constraint failed: T.C") as the server names it.
OraError nullColumnFailure(sqlite3 *db, sqlite3_stmt *st)
{
    const std::string failed = sqlite3_errmsg(db);
    const std::string named = failed.substr(failed.find(": ") + 2);
    const size_t dot = named.rfind('.');
    const FailedTable table =
        failedTable(db, st, dot == std::string::npos ? std::string() : named.substr(0, dot));
    const std::string column = table.column(named.substr(dot == std::string::npos ? 0 : dot + 1));
    return nullColumnError(dmlTarget(st && sqlite3_sql(st) ? sqlite3_sql(st) : "", "").kind ==
                               DmlTarget::Update,
                           table.owner, table.name, column);
}

} // namespace

FailedTable failedTable(sqlite3 *db, sqlite3_stmt *st, const std::string &table)
{
    const DmlTarget target = dmlTarget(st && sqlite3_sql(st) ? sqlite3_sql(st) : "", "");
    std::string database = target.owner;
    if (database.empty() || upper(target.table) != upper(table))
        database = databaseHolding(db, table);
    const bool own = upper(database) == "MAIN" || upper(database) == "TEMP";
    FailedTable found;
    // main is the schema of its file (schemaPath); an attached schema goes by its name.
    const char *file = sqlite3_db_filename(db, "main");
    found.owner = own ? schemaOfPath(file ? file : "") : database;
    found.name = upper(table);
    const std::string create =
        firstText(db,
                  "SELECT sql FROM " + (own ? std::string("main") : quotedIdentifier(database)) +
                      ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                  table);
    const std::vector<Token> t = tokenize(create);
    const std::vector<size_t> s = solid(t);
    const size_t at = s.size() > 4 && t[s[3]].text == "." ? 4 : 2;
    if (at < s.size() && isName(t[s[at]]))
        found.name = identifierName(t[s[at]]);
    found.columns = declaredColumnNames(create);
    return found;
}

std::string FailedTable::column(const std::string &stored) const
{
    for (const std::string &declared : columns)
        if (upper(declared) == upper(stored))
            return declared;
    return upper(stored);
}

OraError nullColumnError(bool update, const std::string &owner, const std::string &table,
                         const std::string &column)
{
    return oraError(update ? 1407 : 1400, {"\"" + owner + "\".\"" + table + "\".\"" + column + "\""});
}

OraError stepError(sqlite3 *db, int rc, sqlite3_stmt *st)
{
    if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_NOTNULL)
        return nullColumnFailure(db, st);
    return mapSqliteError(db, rc);
}

// Maps SQLite's failure texts onto the ORA errors a client expects.
OraError mapSqliteError(sqlite3 *db, int rc)
{
    if (rc == SQLITE_AUTH && t_refused.code)
        return std::exchange(t_refused, {});
    std::string msg = sqlite3_errmsg(db);
    auto after = [&](const char *prefix) {
        std::string rest = msg.substr(strlen(prefix));
        size_t dot = rest.rfind('.');
        return upper(dot == std::string::npos ? rest : rest.substr(dot + 1));
    };
    if (rc == SQLITE_INTERRUPT)
        return oraError(1013);
    // A function of ours already names its Oracle error.
    if (msg.rfind("ORA-", 0) == 0 && msg.size() > 9 && isdigit(static_cast<unsigned char>(msg[4])))
        return {atoi(msg.c_str() + 4), msg};
    if (msg.rfind("no such table: ", 0) == 0)
        return oraError(942);
    if (msg.rfind("no such index: ", 0) == 0)
        return oraError(1418);
    if (msg.rfind("no such column: ", 0) == 0)
        return oraError(904, {"\"" + after("no such column: ") + "\""});
    // "table T has no column named C": an INSERT's column list names one the table lacks.
    if (const size_t named = msg.find(" has no column named ");
        msg.rfind("table ", 0) == 0 && named != std::string::npos)
        return oraError(904, {"\"" + upper(msg.substr(named + strlen(" has no column named "))) + "\""});
    if (msg.rfind("UNIQUE constraint failed", 0) == 0)
        return oraError(1, {"."}); // named by the session when it knows the change (Session::changeError)
    if (msg.rfind("CHECK constraint failed: ", 0) == 0)
        return oraError(2290, {msg.substr(strlen("CHECK constraint failed: "))});
    if (msg.rfind("NOT NULL constraint failed: ", 0) == 0)
        return nullColumnFailure(db, nullptr);
    // A CREATE's column list, or a column renamed onto another (the stand-in's names ignore case).
    if (msg.find("duplicate column name: ") != std::string::npos)
        return oraError(957);
    // The second: a table renamed onto a name in use (the stand-in's names ignore case).
    if (msg.find("already exists") != std::string::npos ||
        msg.rfind("there is already another table or index with this name: ", 0) == 0)
        return oraError(955);
    // "table T has 2 columns but 1 values were supplied"
    if (const size_t has = msg.find(" has "); msg.rfind("table ", 0) == 0 && has != std::string::npos) {
        int columns = 0, values = 0;
        if (sscanf(msg.c_str() + has, " has %d columns but %d values were supplied", &columns, &values) == 2)
            return oraError(values < columns ? 947 : 913);
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return oraError(54);
    if (msg.find("syntax error") != std::string::npos || msg.find("incomplete input") != std::string::npos)
        return oraError(933);
    if (msg.rfind("no such function: ", 0) == 0)
        return oraError(904, {"\"" + after("no such function: ") + "\""});
    if (msg.rfind("wrong number of arguments to function ", 0) == 0)
        return oraError(909);
    if (msg.find("ESCAPE expression must be a single character") != std::string::npos)
        return oraError(1425);
    return oraError(600, {msg});
}

// The name the server describes a result column by: a table's column keeps the name its table
// declares (written in quotes: as written; else in capitals), an alias in quotes keeps its letters,
// and anything else is in capitals. declared caches the tables' column names of one statement.
std::string describedName(sqlite3 *db, sqlite3_stmt *st, int i, const std::vector<standin::Token> &tokens,
                          std::map<std::string, std::vector<std::string>> &declared)
{
    const char *name = sqlite3_column_name(st, i);
    const std::string shown =
        standin::withoutCalls(standin::withoutDivisorCalls(standin::withoutDatetimeCalls(name ? name : "")),
                              standin::kNumberOperandFunction);
    const char *origin = sqlite3_column_origin_name(st, i);
    const char *table = sqlite3_column_table_name(st, i);
    const char *database = sqlite3_column_database_name(st, i);
    if (origin && table && database && shown == origin) {
        const std::string key = std::string(database) + '\n' + table;
        auto it = declared.find(key);
        if (it == declared.end()) {
            std::vector<std::string> names;
            sqlite3_stmt *q = nullptr;
            const std::string sql = "SELECT sql FROM " + standin::quotedIdentifier(database) +
                                    ".sqlite_master WHERE type = 'table' AND name = ?1";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(q, 1, table, -1, SQLITE_TRANSIENT);
                if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
                    names = standin::declaredColumnNames(
                        reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
            }
            sqlite3_finalize(q);
            it = declared.emplace(key, std::move(names)).first;
        }
        for (const std::string &column : it->second)
            if (upper(column) == upper(shown))
                return column;
    }
    for (const standin::Token &t : tokens)
        if (t.kind == standin::Token::Quoted && standin::identifierName(t) == shown)
            return shown;
    return upper(shown);
}

// The describe of a column: from its declared Oracle type, else from the first value.
Column describeColumn(const std::string &name, const char *decl, const Value *first)
{
    Column c;
    c.name = name;
    std::string d = upper(decl ? decl : "");
    std::string base = d.substr(0, d.find('('));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    long n1 = -1, n2 = -1;
    size_t open = d.find('(');
    if (open != std::string::npos) {
        n1 = strtol(d.c_str() + open + 1, nullptr, 10);
        size_t comma = d.find(',', open);
        if (comma != std::string::npos)
            n2 = strtol(d.c_str() + comma + 1, nullptr, 10);
    }
    auto text = [&](uint16_t type, long size, bool national) {
        c.type = type;
        long chars = size > 0 ? size : 4000;
        c.charUsed = (national || n2 == 1) ? 1 : 0;
        c.charSize = c.charUsed ? static_cast<uint32_t>(chars) : 0;
        // A VARCHAR2 holds at most 32767 bytes, whatever its length in characters.
        c.size = static_cast<uint32_t>(std::min<long>(c.charUsed ? chars * 4 : chars, 32767));
        c.charsetForm = national ? 2 : 1;
    };
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "INTEGER" || base == "INT" ||
        base == "SMALLINT") {
        c.type = SQLT_NUM;
        c.size = 22;
        bool integer = base != "NUMBER" && base != "NUMERIC" && base != "DECIMAL";
        c.precision = static_cast<int16_t>(integer ? 38 : (n1 > 0 ? n1 : 0));
        c.scale = static_cast<int8_t>(integer ? 0 : (n2 >= 0 ? n2 : (n1 > 0 ? 0 : -127)));
    } else if (base == "FLOAT") {
        c.type = SQLT_NUM;
        c.size = 22;
        c.precision = static_cast<int16_t>(n1 > 0 ? n1 : 126);
        c.scale = -127;
    } else if (base == "BINARY_DOUBLE") {
        c.type = SQLT_IBDOUBLE;
        c.size = 8;
    } else if (base == "BINARY_FLOAT") {
        c.type = SQLT_IBFLOAT;
        c.size = 4;
    } else if (base == "VARCHAR2" || base == "VARCHAR") {
        text(SQLT_CHR, n1, false);
    } else if (base == "NVARCHAR2") {
        text(SQLT_CHR, n1, true);
    } else if (base == "CHAR") {
        text(SQLT_AFC, n1 > 0 ? n1 : 1, false);
    } else if (base == "NCHAR") {
        text(SQLT_AFC, n1 > 0 ? n1 : 1, true);
    } else if (base == "DATE") {
        c.type = SQLT_DAT;
        c.size = 7;
    } else if (base.rfind("TIMESTAMP", 0) == 0) {
        c.type = d.find("LOCAL TIME ZONE") != std::string::npos
                     ? SQLT_TIMESTAMP_LTZ
                     : (d.find("TIME ZONE") != std::string::npos ? SQLT_TIMESTAMP_TZ : SQLT_TIMESTAMP);
        c.size = 11;
        c.scale = static_cast<int8_t>(n1 >= 0 ? n1 : 6);
    } else if (base == "CLOB" || base == "NCLOB") {
        c.type = SQLT_CLOB;
        c.size = 4000;
        c.charsetForm = base == "NCLOB" ? 2 : 1;
    } else if (base == "BLOB") {
        c.type = SQLT_BLOB;
        c.size = 4000;
    } else if (base == "BFILE") {
        c.type = SQLT_BFILEE;
        c.size = 530;
    } else if (base == "RAW") {
        c.type = SQLT_BIN;
        c.size = static_cast<uint32_t>(n1 > 0 ? n1 : 2000);
    } else if (base == "LONG RAW") {
        c.type = SQLT_LBI;
        c.size = 0;
    } else if (base == "LONG") {
        c.type = SQLT_LNG;
        c.size = 0;
    } else if (base == "ROWID") {
        c.type = SQLT_RDD;
        c.size = 10;
    } else if (base == "UROWID") {
        c.type = SQLT_RDD;
        c.size = static_cast<uint32_t>(n1 > 0 ? n1 : 4000);
    } else if (base.rfind("INTERVAL YEAR", 0) == 0) {
        c.type = SQLT_INTERVAL_YM;
        c.size = 5;
        c.precision = static_cast<int16_t>(n1 >= 0 ? n1 : 2);
    } else if (base.rfind("INTERVAL DAY", 0) == 0) {
        c.type = SQLT_INTERVAL_DS;
        c.size = 11;
        c.precision = static_cast<int16_t>(n1 >= 0 ? n1 : 2);
        c.scale = static_cast<int8_t>(n2 >= 0 ? n2 : 6);
    } else if (first && (first->kind == Value::Integer || first->kind == Value::Real)) {
        c.type = SQLT_NUM;
        c.size = 22;
        c.precision = 0;
        c.scale = -127;
    } else if (first && first->kind == Value::Blob && first->s.rfind(standin::kCursorValueTag, 0) == 0) {
        c.type = SQLT_RSET;
        c.size = 8;
    } else if (first && first->kind == Value::Blob) {
        c.type = SQLT_BIN;
        c.size = 2000;
    } else {
        text(SQLT_CHR, 4000, false);
    }
    return c;
}

Value columnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return Value::integer(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return Value::real(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return Value::text(std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                       static_cast<size_t>(sqlite3_column_bytes(st, i))));
    case SQLITE_BLOB: {
        const char *p = static_cast<const char *>(sqlite3_column_blob(st, i));
        return Value::blob(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i))));
    }
    default:
        return Value{};
    }
}

// The same straight into an answer, without a copy of the text in between (every fetched value).
// The caller has read the value's type; a text or blob is read as its bytes, then its length. The
// value is a column's, read once per value: every sqlite3_column_ call steps through the statement's
// checks again. Session connections run without a mutex, where such a value may be read directly.
void writeColumnValue(standin::Writer &out, sqlite3_value *v, int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        out.integerValue(sqlite3_value_int64(v));
        return;
    case SQLITE_FLOAT:
        out.realValue(sqlite3_value_double(v));
        return;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const char *p = type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_value_text(v))
                                            : static_cast<const char *>(sqlite3_value_blob(v));
        out.bytesValue(type == SQLITE_TEXT ? Value::Text : Value::Blob, p ? p : "",
                       static_cast<size_t>(sqlite3_value_bytes(v)));
        return;
    }
    default:
        out.value(Value{});
    }
}

} // namespace standin::server
