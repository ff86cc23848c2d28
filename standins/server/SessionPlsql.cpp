// PL/SQL: the host, blocks, SQL inside PL/SQL and stored functions called from SQL.

#include "standins/server/DebugStatements.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/MergeStatements.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/server/TypeCatalog.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/plsql/Runtime.h"
#include "standins/wire/ObjectTypes.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace standin::server {

// --- PL/SQL ---------------------------------------------------------------------------------
standin::PlsqlSessionHost Session::plsqlHost(std::map<std::string, std::string> event)
{
    standin::PlsqlSessionHooks hooks;
    hooks.event = std::move(event);
    hooks.runSql = [this](const std::string &sql, const std::vector<plsql::Value> &binds) {
        return runEmbedded(sql, binds);
    };
    hooks.transaction = [this](const std::string &statement) { return plsqlTransaction(statement); };
    hooks.runDdl = [this](const std::string &text, bool commits) { return runEmbeddedDdl(text, commits); };
    hooks.beginAutonomous = [this] { return beginAutonomous(); };
    hooks.endAutonomous = [this](bool normally) { return endAutonomous(normally); };
    hooks.tableRefusal = [this](const std::string &written, const std::string &verb, bool target,
                                bool definer, const std::string &schema) {
        return plsqlTableRefusal(written, verb, target, definer, schema);
    };
    hooks.mayExecute = [this](const std::string &owner, const std::string &name, const std::string &definer) {
        const std::string user = definer.empty() ? m_user : definer;
        if (owner == user || owner == "SYS")
            return true;
        standin::ObjectAccess access;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        access.load(g_sys, user, definer.empty());
        return access.executes(owner, name);
    };
    hooks.tableColumns = [this](const std::string &owner, const std::string &table) {
        return tableColumnNames(owner, table);
    };
    hooks.interrupted = [this] { return m_interrupted.load(); };
    hooks.sleep = [this](double seconds) { return sleepInterruptibly(seconds); };
    hooks.schema = m_schema;
    hooks.user = m_user;
    hooks.sys = g_sys;
    hooks.sysMutex = &g_sysMutex;
    hooks.output = &m_output;
    return standin::PlsqlSessionHost(std::move(hooks));
}

// PL/SQL's SQL on another schema's table or view: a block holds the session's privileges, a stored
// unit its owner's own (none through a role). A name that is no table or view of its schema (a
// synonym) is looked up as the statement runs.
int Session::plsqlTableRefusal(const std::string &written, const std::string &verb, bool target, bool definer,
                               const std::string &schema)
{
    (void)target;
    const std::vector<standin::Token> t = standin::tokenize(written);
    std::vector<std::string> parts;
    for (const size_t i : standin::solid(t))
        if (standin::isName(t[i]))
            parts.push_back(standin::identifierName(t[i]));
    if (parts.empty() || parts.size() > 2)
        return 0;
    const std::string owner = parts.size() == 2 ? parts[0] : schema;
    const std::string &table = parts.back();
    const std::string user = definer ? schema : m_user;
    if (owner == user || owner == "SYS" || !safeSchemaName(owner))
        return 0;
    if (storedCreateText(owner, "table", table).empty() && storedCreateText(owner, "view", table).empty())
        return definer && parts.size() == 2 ? 942 : 0;
    using Access = standin::ObjectAccess;
    standin::ObjectAccess access;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        access.load(g_sys, user, !definer);
    }
    if (verb == "MERGE")
        return access.refusal(owner, table, Access::Insert, "")
                   ? access.refusal(owner, table, Access::Insert, "")
                   : access.refusal(owner, table, Access::Update, "");
    const Access::Action action = verb == "INSERT"   ? Access::Insert
                                  : verb == "UPDATE" ? Access::Update
                                  : verb == "DELETE" ? Access::Delete
                                                     : Access::Select;
    return access.refusal(owner, table, action, "");
}

// The units a CREATE or ALTER ... COMPILE stored, compiled; true when one has errors. A procedure,
// function or package header created anew makes what calls it INVALID, to compile again
// against it when next used.
bool Session::compileStoredUnits(const std::string &sql)
{
    const std::vector<standin::CompiledUnit> units = standin::compiledUnits(sql, m_schema);
    if (units.empty()) {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        standin::forgetDroppedUnitErrors(g_sys);
        return false;
    }
    const bool withErrors = plsqlHost().compileAfter(sql);
    const std::vector<standin::Token> t = standin::tokenize(sql);
    const std::vector<size_t> s = standin::solid(t);
    if (!s.empty() && standin::isWord(t[s[0]], "CREATE"))
        for (const standin::CompiledUnit &unit : units)
            if (unit.type == "PROCEDURE" || unit.type == "FUNCTION" || unit.type == "PACKAGE") {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                standin::invalidateDependents(g_sys, unit.name);
            }
    return withErrors;
}

plsql::Value Session::plsqlValue(Value v)
{
    switch (v.kind) {
    case Value::Integer:
        return plsql::Value::num(static_cast<double>(v.i));
    case Value::Real:
        return plsql::Value::num(v.d);
    case Value::Text:
    case Value::Blob:
        return plsql::Value::str(std::move(v.s));
    case Value::Null:
    case Value::LobRef: // resolved when the binds arrive
        break;
    }
    return {};
}

Value Session::sqlValue(const plsql::Value &v)
{
    if (v.kind == plsql::Value::Number) {
        const double d = v.number;
        if (d == static_cast<double>(static_cast<int64_t>(d)) && std::abs(d) < 9.2e18)
            return Value::integer(static_cast<int64_t>(d));
        return Value::real(d);
    }
    if (v.kind == plsql::Value::Text)
        return Value::text(v.text);
    if (v.kind == plsql::Value::Bool)
        return Value::integer(v.boolean ? 1 : 0);
    if (v.kind == plsql::Value::Object) {
        std::vector<Value> attributes;
        for (const plsql::Value &a : v.object->attributes)
            attributes.push_back(sqlValue(a));
        return standin::objectValue(attributes);
    }
    return {};
}

// A change inside a block: the transaction begun if none is open, else the block's savepoint set,
// so that an unhandled error undoes the block's own changes only. A transaction the block began is
// rolled back whole instead: an open savepoint makes the engine keep every page the block changes
// in a journal that each later statement walks, so a loop of statements would slow quadratically.
OraError Session::identityRefusal(const std::string &oracleSql)
{
    if (!standin::anyIdentityColumn(g_sys))
        return {};
    std::lock_guard<std::mutex> lock(g_sysMutex);
    return standin::identityChangeRefused(g_sys, oracleSql, m_schema);
}

void Session::forgetEmbeddedStatements()
{
    for (auto &[text, statement] : m_embedded)
        sqlite3_finalize(statement.prepared);
    m_embedded.clear();
}

Session::EmbeddedStatement &Session::embedded(const std::string &sql)
{
    auto it = m_embedded.find(sql);
    if (it != m_embedded.end())
        return it->second;
    EmbeddedStatement e;
    const standin::RewriteContext ctx = rewriteContext();
    e.rewritten =
        standin::rewriteStatement(standin::rewriteObjectReferences(m_schema, withColumnDefaults(sql)), ctx);
    if (e.rewritten.kind == standin::Rewritten::Sql)
        installStoredFunctions(e.rewritten.sql);
    standin::DmlTarget target = standin::dmlTarget(sql, m_schema);
    e.target = target;
    if (target.kind != standin::DmlTarget::None) {
        // Any trigger of the table's event, whatever the SET list names.
        target.setColumns = tableColumnNames(target.owner, target.table);
        std::lock_guard<std::mutex> lock(g_sysMutex);
        e.triggers = !firingTriggersLocked(target).empty();
    }
    return m_embedded.emplace(sql, std::move(e)).first->second;
}

// SQL inside PL/SQL: the session's own path, its PL/SQL names as binds.
plsql::SqlResult Session::runEmbedded(const std::string &sql, const std::vector<plsql::Value> &binds)
{
    if (const standin::MergePlan merge = standin::planMerge(sql); merge.isMerge)
        return runMerge(merge, binds);
    plsql::SqlResult result;
    EmbeddedStatement &statement = embedded(sql);
    const standin::Rewritten &r = statement.rewritten;
    OraError err;
    std::vector<Value> values;
    values.reserve(binds.size());
    for (const plsql::Value &v : binds)
        values.push_back(sqlValue(v));
    // Every table whose row triggers are running, the cascade's included, is mutating.
    const Firing *mutating = m_firing;
    while (mutating && !mutating->mutates(sql))
        mutating = mutating->outer;
    if (mutating)
        err = {4091, "ORA-04091: table " + mutating->target.owner + "." + mutating->target.table +
                         " is mutating, trigger/function may not see it"};
    else if (r.kind == standin::Rewritten::Error)
        err = {r.errorCode, r.errorText};
    else if (r.kind != standin::Rewritten::Sql || r.ddl)
        err = oraError(900);
    else if (err = r.query ? OraError{} : identityRefusal(sql); err.code) {
    } else if (!attachSchemas(r.attach, err)) {
    } else if (r.query || !statement.triggers) {
        if (!r.query)
            holdCrossSchemaKeys();
        // A statement in use further up (a cursor's query run again inside its loop) gets one
        // of its own.
        sqlite3_stmt *own = nullptr;
        const bool reuse = statement.prepared && !sqlite3_stmt_busy(statement.prepared);
        int rc = SQLITE_OK;
        if (!reuse)
            rc = sqlite3_prepare_v2(m_db, r.sql.c_str(), -1, &own, nullptr);
        // Read before the block's savepoint below, which would leave "not an error" in its place.
        if (rc != SQLITE_OK)
            err = mapSqliteError(m_db, rc);
        if (!statement.prepared && own) {
            statement.prepared = own;
            own = nullptr;
        }
        sqlite3_stmt *st = reuse || !own ? statement.prepared : own;
        if (!r.query)
            markBlockChange();
        const auto run = [&]() -> int64_t {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            bindValues(st, values);
            for (int i = 0; r.query && i < sqlite3_column_count(st); ++i)
                result.columns.push_back(upper(sqlite3_column_name(st, i)));
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                std::vector<plsql::Value> row;
                row.reserve(static_cast<size_t>(sqlite3_column_count(st)));
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    row.push_back(plsqlValue(columnValue(st, i)));
                result.rows.push_back(std::move(row));
            }
            if (rc != SQLITE_DONE) {
                err = changeError(rc, st);
                return -1;
            }
            return r.query ? 0 : sqlite3_changes(m_db);
        };
        if (rc == SQLITE_OK)
            result.changed = r.query ? run() : runKeyChecked(statement.target, false, run, err);
        result.changed = std::max<int64_t>(result.changed, 0);
        if (st)
            sqlite3_reset(st);
        sqlite3_finalize(own);
    } else {
        markBlockChange();
        result.changed = runDml(sql, r.sql, values, err);
    }
    result.error = {err.code, err.text};
    return result;
}

// DDL that PL/SQL builds as text runs as the client's statement would, its event triggers and
// compilation included; the work pending before it is committed first, as the server does.
plsql::Failure Session::runEmbeddedDdl(const std::string &text, bool commits)
{
    // The statement whose trigger this is must not be committed halfway.
    if (commits && m_firing)
        return {4092, "ORA-04092: cannot COMMIT in a trigger"};
    if (commits)
        if (plsql::Failure f = plsqlTransaction("COMMIT"))
            return f;
    const std::string cursorText = m_cursorText;
    const int command = m_command;
    standin::Writer request;
    request.str(text).u8(commits ? 1 : 0).u32(0);
    standin::Reader in(request.bytes());
    standin::Writer out;
    exec(in, out);
    m_cursorText = cursorText;
    m_command = command;
    forgetEmbeddedStatements();
    standin::Reader answer(out.bytes());
    const auto status = static_cast<standin::Reply>(answer.u8());
    if (status == standin::Reply::Ok)
        return {};
    const int code = static_cast<int>(answer.u32());
    std::string message = answer.str();
    // A unit created with errors is created; the block hears of its errors.
    if (status == standin::Reply::Info && code != 24344)
        return {};
    return {code, std::move(message)};
}

// The stored functions a statement calls become functions of the session's connection. A package's
// member (PKG.F, or SCHEMA.PKG.F) and a function named with its schema are called under one quoted
// name, "PKG.F" or "F", since SQLite knows no qualified functions.
void Session::installStoredFunctions(std::string &sql)
{
    // The same text on the same connection with the dictionary unchanged is rewritten as before,
    // and its functions are installed already.
    int64_t stamp = -1;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        stamp = standin::dictionaryStamp(g_sys);
    }
    const std::tuple<std::string, std::string, int64_t> key{sql, m_schema, stamp};
    if (stamp >= 0 && m_lastInstalled.first == key) {
        sql = m_lastInstalled.second;
        return;
    }
    installStoredFunctionsNow(sql);
    m_lastInstalled = {key, sql};
}

void Session::installStoredFunctionsNow(std::string &sql)
{
    std::vector<standin::Token> t = standin::tokenize(sql);
    const std::vector<size_t> s = standin::solid(t);
    const auto name = [&](size_t k) {
        return k < s.size() &&
               (t[s[k]].kind == standin::Token::Word || t[s[k]].kind == standin::Token::Quoted);
    };
    const auto text = [&](size_t k) { return k < s.size() ? t[s[k]].text : std::string(); };
    struct Call
    {
        size_t first, last; // solid token positions the call's name spans
        std::string package, function;
        bool bare; // written without parentheses: a call only where no column has the name
    };
    std::vector<Call> calls;
    for (size_t k = 0; k < s.size(); ++k) {
        if (!name(k) || (k > 0 && text(k - 1) == "."))
            continue;
        const bool schema = standin::identifierName(t[s[k]]) == "MAIN" && text(k + 1) == ".";
        const size_t at = schema ? k + 2 : k;
        if (!name(at))
            continue;
        if (text(at + 1) != ".")
            calls.push_back({k, at, "", standin::identifierName(t[s[at]]), text(at + 1) != "("});
        else if (name(at + 2) && text(at + 3) != ".")
            calls.push_back({k, at + 2, standin::identifierName(t[s[at]]),
                             standin::identifierName(t[s[at + 2]]), text(at + 3) != "("});
    }
    if (calls.empty())
        return;
    std::vector<std::string> functions, packages;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        const int64_t stamp = standin::dictionaryStamp(g_sys);
        functions = m_keptNames.get("FUNCTION " + m_schema, stamp,
                                    [&] { return standin::storedFunctionNames(g_sys, m_schema); });
        packages = m_keptNames.get("PACKAGE " + m_schema, stamp,
                                   [&] { return standin::storedPackageNames(g_sys, m_schema); });
    }
    if (const std::string before = sql; rewriteCollectionTables(sql, functions, packages), sql != before) {
        installStoredFunctionsNow(sql); // the calls among the arguments
        return;
    }
    const auto has = [](const std::vector<std::string> &names, const std::string &n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    const auto stored = [&](const Call &c) {
        return c.package.empty() ? has(functions, c.function) : has(packages, c.package);
    };
    // The call under one registered name, its function installed on the connection.
    const auto install = [&](const Call &c) {
        const std::string registered = c.package.empty() ? c.function : c.package + "." + c.function;
        if (c.first != c.last || !c.package.empty() || c.bare) {
            t[s[c.first]] = {standin::Token::Quoted, standin::quotedIdentifier(registered)};
            for (size_t i = s[c.first] + 1; i <= s[c.last]; ++i)
                t[i].text.clear();
            if (c.bare)
                t[s[c.first]].text += "()";
        }
        if (m_sqlFunctions.count(registered))
            return;
        auto *binding = new StoredFunction{this, c.package, c.function};
        sqlite3_create_function_v2(m_db, registered.c_str(), -1, SQLITE_UTF8, binding, callStoredFunction,
                                   nullptr, nullptr,
                                   [](void *p) { delete static_cast<StoredFunction *>(p); });
        m_sqlFunctions.insert(registered);
    };
    const auto joinedText = [&] {
        std::string out;
        for (const standin::Token &k : t)
            out += k.text;
        return out;
    };
    bool renamed = false, bare = false;
    for (auto c = calls.rbegin(); c != calls.rend(); ++c) {
        bare = bare || (c->bare && stored(*c));
        if (c->bare || !stored(*c))
            continue;
        install(*c);
        renamed = true;
    }
    // A name without parentheses is a column where one has it, else the function called: each name
    // SQLite finds no column for is made a call, until the text prepares or fails otherwise.
    for (size_t tries = 0; bare && tries < calls.size(); ++tries) {
        const std::string current = joinedText();
        sqlite3_stmt *probe = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, current.c_str(), -1, &probe, nullptr);
        const std::string message = rc == SQLITE_OK ? "" : sqlite3_errmsg(m_db);
        sqlite3_finalize(probe);
        const std::string missing = "no such column: ";
        if (message.rfind(missing, 0) != 0)
            break;
        const std::string column = upper(message.substr(missing.size()));
        auto c = std::find_if(calls.begin(), calls.end(), [&](const Call &k) {
            if (!k.bare || !stored(k) || t[s[k.first]].text.empty())
                return false;
            std::string written;
            for (size_t i = k.first; i <= k.last; ++i)
                written += text(i) == "." ? "." : standin::identifierName(t[s[i]]);
            return written == column;
        });
        if (c == calls.end())
            break;
        install(*c);
        c->bare = false;
        renamed = true;
    }
    if (renamed)
        sql = joinedText();
}

// TABLE(f(...)) of a stored function returning a collection: a subquery over the JSON rows that
// korvane_collection hands back, one column per field of the collection's elements.
void Session::rewriteCollectionTables(std::string &sql, const std::vector<std::string> &functions,
                                      const std::vector<std::string> &packages)
{
    std::vector<standin::Token> t = standin::tokenize(sql);
    const std::vector<size_t> s = standin::solid(t);
    const auto text = [&](size_t k) { return k < s.size() ? t[s[k]].text : std::string(); };
    const auto named = [&](size_t k) { return k < s.size() && standin::isName(t[s[k]]); };
    const auto has = [](const std::vector<std::string> &names, const std::string &n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    bool changed = false;
    for (size_t k = 0; k + 3 < s.size(); ++k) {
        if (!standin::isWord(t[s[k]], "TABLE") || text(k + 1) != "(")
            continue;
        size_t at = k + 2;
        if (named(at) && standin::identifierName(t[s[at]]) == "MAIN" && text(at + 1) == ".")
            at += 2;
        std::string package, function;
        if (named(at) && text(at + 1) == "." && named(at + 2) && text(at + 3) == "(") {
            package = standin::identifierName(t[s[at]]);
            function = standin::identifierName(t[s[at + 2]]);
            at += 3;
        } else if (named(at) && text(at + 1) == "(") {
            function = standin::identifierName(t[s[at]]);
            at += 1;
        } else {
            continue;
        }
        if (package.empty() ? !has(functions, function) : !has(packages, package))
            continue;
        const size_t argsEnd = standin::pairOf(t, s, at, 1), tableEnd = standin::pairOf(t, s, k + 1, 1);
        if (argsEnd >= s.size() || tableEnd != argsEnd + 1)
            continue;
        std::vector<std::string> columns;
        standin::PlsqlSessionHost host = plsqlHost();
        if (plsql::collectionColumns(host, m_plsql, m_schema, package, function, &columns) || columns.empty())
            continue;
        std::string select = "(SELECT ";
        for (size_t i = 0; i < columns.size(); ++i)
            select += (i ? ", " : "") + std::string("json_extract(value, '$[") + std::to_string(i) +
                      "]') AS " + standin::quotedIdentifier(columns[i]);
        select += " FROM json_each(korvane_collection(" + standin::stringLiteral(package) + ", " +
                  standin::stringLiteral(function);
        t[s[k]].text = select + (argsEnd > at + 1 ? ", " : "");
        for (size_t i = s[k] + 1; i <= s[at]; ++i)
            t[i].text.clear();
        t[s[tableEnd]].text = ")))";
        t[s[argsEnd]].text.clear();
        changed = true;
        if (!m_sqlFunctions.count("korvane_collection")) {
            sqlite3_create_function_v2(m_db, "korvane_collection", -1, SQLITE_UTF8, this,
                                       callCollectionFunction, nullptr, nullptr, nullptr);
            m_sqlFunctions.insert("korvane_collection");
        }
        k = tableEnd;
    }
    if (!changed)
        return;
    sql.clear();
    for (const standin::Token &k : t)
        sql += k.text;
}

namespace {

// A value of a collection's row in JSON: numbers as numbers, everything else as its text.
std::string jsonOf(const plsql::Value &v)
{
    if (v.kind == plsql::Value::Number) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", v.number);
        return number;
    }
    if (v.kind != plsql::Value::Text)
        return "null";
    std::string out = "\"";
    for (const unsigned char c : v.text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace

// korvane_collection(package, function, arguments...): the collection the function returns as a JSON
// array of rows, each an array of its element's fields.
void Session::callCollectionFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Session &self = *static_cast<Session *>(sqlite3_user_data(ctx));
    const auto textOf = [&](int i) {
        const unsigned char *v = sqlite3_value_text(argv[i]);
        return v ? std::string(reinterpret_cast<const char *>(v)) : std::string();
    };
    std::vector<plsql::Value> args;
    for (int i = 2; i < argc; ++i)
        args.push_back(sqlite3_value_type(argv[i]) == SQLITE_NULL ? plsql::Value{}
                       : sqlite3_value_type(argv[i]) == SQLITE_INTEGER ||
                               sqlite3_value_type(argv[i]) == SQLITE_FLOAT
                           ? plsql::Value::num(sqlite3_value_double(argv[i]))
                           : plsql::Value::str(textOf(i)));
    standin::PlsqlSessionHost host = self.plsqlHost();
    plsql::Value result;
    if (const plsql::Failure failure =
            plsql::callFunction(host, self.m_plsql, self.m_schema, textOf(0), textOf(1), args, &result)) {
        sqlite3_result_error(ctx, failure.text.c_str(), -1);
        return;
    }
    std::string json = "[";
    const plsql::Var *collection = result.kind == plsql::Value::Composite ? result.composite.get() : nullptr;
    if (!collection || collection->atomicNull) {
        sqlite3_result_error(ctx, "ORA-06531: Reference to uninitialized collection", -1);
        return;
    }
    for (const auto &[key, element] : collection->elements) {
        json += json.size() > 1 ? ",[" : "[";
        if (element->shape == plsql::Var::Record)
            for (size_t i = 0; i < element->fieldOrder.size(); ++i) {
                const auto field = element->fields.find(element->fieldOrder[i]);
                json += (i ? "," : "") + jsonOf(field == element->fields.end() || element->atomicNull
                                                    ? plsql::Value{}
                                                    : field->second->value);
            }
        else
            json += jsonOf(element->value);
        json += "]";
    }
    json += "]";
    sqlite3_result_text(ctx, json.c_str(), -1, SQLITE_TRANSIENT);
}

void Session::callStoredFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *f = static_cast<const StoredFunction *>(sqlite3_user_data(ctx));
    Session &self = *f->session;
    std::vector<plsql::Value> args;
    for (int i = 0; i < argc; ++i)
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            args.push_back(plsql::Value::num(sqlite3_value_double(argv[i])));
            break;
        case SQLITE_NULL:
            args.emplace_back();
            break;
        case SQLITE_BLOB: // an object, whole
            args.push_back(
                plsql::Value::str(std::string(static_cast<const char *>(sqlite3_value_blob(argv[i])),
                                              static_cast<size_t>(sqlite3_value_bytes(argv[i])))));
            break;
        default:
            args.push_back(plsql::Value::str(reinterpret_cast<const char *>(sqlite3_value_text(argv[i]))));
        }
    standin::PlsqlSessionHost host = self.plsqlHost();
    plsql::Value result;
    const plsql::Failure failure =
        plsql::callFunction(host, self.m_plsql, self.m_schema, f->package, f->name, args, &result);
    if (failure) {
        sqlite3_result_error(ctx, failure.text.c_str(), -1);
        return;
    }
    const Value v = sqlValue(result);
    if (result.kind == plsql::Value::Bool)
        sqlite3_result_error(
            ctx, "ORA-06552: PL/SQL: Statement ignored\nORA-06553: PLS-382: expression is of wrong type", -1);
    else if (v.kind == Value::Integer)
        sqlite3_result_int64(ctx, v.i);
    else if (v.kind == Value::Real)
        sqlite3_result_double(ctx, v.d);
    else if (v.kind == Value::Text)
        sqlite3_result_text(ctx, v.s.c_str(), -1, SQLITE_TRANSIENT);
    else if (v.kind == Value::Blob)
        sqlite3_result_blob(ctx, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

// A query of one DBMS_DEBUG function from DUAL: its value as a one-row cursor.
bool Session::answerDebugQuery(const Statement &statement, standin::Writer &out)
{
    std::string block, column;
    if (!standin::debugQueryBlock(statement.sql, &block, &column))
        return false;
    standin::PlsqlSessionHost host = plsqlHost();
    const plsql::BlockOutcome result = plsql::runBlock(host, m_plsql, block, {plsql::Value{}});
    OraError err{result.error.code, result.error.text};
    std::vector<Column> cols;
    const Value value = result.outBinds.empty() ? Value{} : sqlValue(result.outBinds[0].second);
    if (!err.code)
        openCursor("SELECT ?1 AS \"" + column + "\"", {value}, cols, err);
    if (err.code) {
        fail(out, err);
        return true;
    }
    out.u8(0).u64(0).u32(static_cast<uint32_t>(cols.size()));
    for (const Column &c : cols)
        out.column(c);
    out.u32(0);
    return true;
}

// An anonymous block; false for the client's DBMS_OUTPUT.GET_LINE block, which the statement path
// answers itself.
bool Session::runPlsqlBlock(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    if (!standin::isPlsqlBlock(sql))
        return false;
    const std::vector<Value> &binds = statement.binds;
    const std::vector<size_t> &bindRooms = statement.bindRooms;
    const bool autoCommit = statement.autoCommit != 0;
    if (standin::rewriteStatement(sql, {m_schema, {}}).kind == standin::Rewritten::GetLine)
        return false;
    std::vector<plsql::Value> values;
    for (const Value &v : binds)
        values.push_back(plsqlValue(v));
    m_blockBegun = m_blockMarked = false;
    standin::PlsqlSessionHost host = plsqlHost();
    const plsql::BlockOutcome result = plsql::runBlock(host, m_plsql, sql, values, bindRooms);
    forgetEmbeddedStatements();
    OraError err{result.error.code, result.error.text};
    if (err.code && m_blockMarked)
        execSimple(m_db, "ROLLBACK TO korvane_block");
    if (m_blockMarked)
        execSimple(m_db, "RELEASE korvane_block");
    if (err.code && m_blockBegun && inTransaction())
        m_transaction.rollback(m_db);
    m_blockBegun = m_blockMarked = false;
    if (!err.code && autoCommit)
        commit(err);
    if (err.code) {
        fail(out, err);
        return true;
    }
    out.u8(0).u64(0).u32(0).u32(static_cast<uint32_t>(result.outBinds.size()));
    for (const auto &[position, v] : result.outBinds)
        out.u32(position).value(sqlValue(v).kind == Value::Null ? Value{} : Value::text(plsql::asText(v)));
    return true;
}

} // namespace standin::server
