#include "standins/server/PlsqlSession.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/TypeMethods.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/plsql/Checker.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace standin {

namespace {

// Parsed units by owner, name, type and LAST_DDL_TIME, for every session: a session still running a
// unit another replaced keeps the tree it holds.
struct CachedUnit
{
    std::string lastDdl;
    std::shared_ptr<const plsql::Unit> unit;
};
std::mutex g_cacheMutex;
std::map<std::string, CachedUnit> g_cache;
// How often each unit was compiled while the server runs: two compiles within one second of
// LAST_DDL_TIME still tell their trees (and a package's session state) apart.
std::map<std::string, uint64_t> g_compiles;

std::string unitKey(const std::string &owner, const std::string &name, const std::string &type)
{
    return owner + "." + name + "." + type;
}

std::string compileStamp(const std::string &key)
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    return "#" + std::to_string(g_compiles[key]);
}

std::shared_ptr<const plsql::Unit> parsedUnit(const std::string &key, const std::string &lastDdl,
                                              const std::string &source, const std::string &name,
                                              const std::string &type, bool compound)
{
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        auto it = g_cache.find(key);
        if (it != g_cache.end() && it->second.lastDdl == lastDdl)
            return it->second.unit;
    }
    plsql::Parsed parsed =
        type == "TRIGGER" ? plsql::parseTrigger(source, compound, name) : plsql::parseUnit(source);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache[key] = {lastDdl, parsed.unit};
    return parsed.unit;
}

} // namespace

std::vector<std::string> storedFunctionNames(sqlite3 *sys, const std::string &owner)
{
    return query(sys, "SELECT NAME FROM STORED_UNITS WHERE OWNER = ? AND TYPE = 'FUNCTION'", {owner});
}

std::vector<std::string> storedPackageNames(sqlite3 *sys, const std::string &owner)
{
    return query(sys, "SELECT NAME FROM STORED_UNITS WHERE OWNER = ? AND TYPE = 'PACKAGE'", {owner});
}

bool isPlsqlBlock(const std::string &sql)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    return isAnonymousBlock(t, s);
}

plsql::SqlResult PlsqlSessionHost::runSql(const std::string &sql, const std::vector<plsql::Value> &binds)
{
    return m_hooks.runSql(sql, binds);
}

plsql::Failure PlsqlSessionHost::transaction(const std::string &statement)
{
    return m_hooks.transaction(statement);
}

std::vector<std::string> PlsqlSessionHost::tableColumns(const std::string &owner, const std::string &table)
{
    return m_hooks.tableColumns(owner, table);
}

std::string PlsqlSessionHost::storedSource(const std::string &owner, const std::string &name,
                                           const std::string &type, std::string *lastDdl, bool *valid)
{
    std::lock_guard<std::mutex> lock(*m_hooks.sysMutex);
    const bool trigger = type == "TRIGGER";
    const std::vector<std::string> rows = query(
        m_hooks.sys,
        trigger
            ? "SELECT TRIGGER_BODY || char(1) || '' FROM STORED_TRIGGERS WHERE OWNER = ? AND TRIGGER_NAME = ?"
            : "SELECT SOURCE || char(1) || coalesce(LAST_DDL_TIME, '') FROM STORED_UNITS WHERE OWNER = ? "
              "AND NAME = ? AND TYPE = ?",
        trigger ? std::vector<std::string>{owner, name} : std::vector<std::string>{owner, name, type});
    if (rows.empty())
        return {};
    const size_t mark = rows[0].rfind('\x01');
    *lastDdl = rows[0].substr(mark + 1) + compileStamp(unitKey(owner, name, type));
    *valid = unitIsValid(m_hooks.sys, owner, name, type);
    return rows[0].substr(0, mark);
}

plsql::StoredUnit PlsqlSessionHost::storedUnit(const std::string &owner, const std::string &name,
                                               const std::string &type)
{
    plsql::StoredUnit u;
    std::string lastDdl;
    bool valid = false;
    std::string source = storedSource(owner, name, type, &lastDdl, &valid);
    if (source.empty())
        return u;
    // An INVALID unit is compiled again when used, as the server does; it stays INVALID (and a trigger
    // answers ORA-04098) only when it still fails. A unit compiling now is taken as it is, so that two
    // that call each other do not compile each other without end.
    static thread_local std::set<std::string> compiling;
    const std::string key = unitKey(owner, name, type);
    if (!valid && type != "TYPE" && type != "TYPE BODY" && compiling.insert(key).second) {
        const bool body = type == "PACKAGE BODY";
        compileAfter("ALTER " + std::string(body ? "PACKAGE" : type) + " " + quotedIdentifier(owner) + "." +
                         quotedIdentifier(name) + " COMPILE" + (body ? " BODY" : ""),
                     true);
        compiling.erase(key);
        source = storedSource(owner, name, type, &lastDdl, &valid);
    }
    u.owner = owner;
    u.name = name;
    u.type = type;
    u.lastDdl = lastDdl;
    u.valid = valid;
    u.unit = parsedUnit(unitKey(owner, name, type), lastDdl, source, name, type,
                        type == "TRIGGER" && compoundTrigger(owner, name));
    return u;
}

std::vector<std::string> PlsqlSessionHost::storedKinds(const std::string &owner, const std::string &name)
{
    std::lock_guard<std::mutex> lock(*m_hooks.sysMutex);
    return query(m_hooks.sys, "SELECT TYPE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ?", {owner, name});
}

plsql::Failure PlsqlSessionHost::nextSequenceValue(const std::string &owner, const std::string &name,
                                                   double *value)
{
    std::lock_guard<std::mutex> lock(*m_hooks.sysMutex);
    return takeSequenceValue(m_hooks.sys, owner, name, value);
}

plsql::Failure takeSequenceValue(sqlite3 *sys, const std::string &owner, const std::string &name,
                                 double *value)
{
    const std::vector<std::string> row = query(
        sys,
        "SELECT LAST_NUMBER || char(1) || INCREMENT_BY || char(1) || MIN_VALUE || char(1) || MAX_VALUE || "
        "char(1) || CYCLE_FLAG FROM STORED_SEQUENCES WHERE OWNER = ? AND NAME = ?",
        {owner, name});
    if (row.empty())
        return {2289, "ORA-02289: sequence does not exist"};
    std::vector<double> numbers;
    std::string cycle;
    size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        const size_t end = std::min(row[0].find('\x01', at), row[0].size());
        if (i < 4)
            numbers.push_back(std::strtod(row[0].substr(at, end - at).c_str(), nullptr));
        else
            cycle = row[0].substr(at, end - at);
        at = end + 1;
    }
    // LAST_NUMBER is the next number to hand out (the stand-in caches none).
    double next = numbers[0];
    const double increment = numbers[1], low = numbers[2], high = numbers[3];
    if (increment > 0 ? next > high : next < low) {
        if (cycle != "Y")
            return {8004, "ORA-08004: sequence " + name + ".NEXTVAL " +
                              (increment > 0 ? "exceeds MAXVALUE" : "goes below MINVALUE") +
                              " and cannot be instantiated"};
        next = increment > 0 ? low : high;
    }
    *value = next;
    query(sys, "UPDATE STORED_SEQUENCES SET LAST_NUMBER = ? WHERE OWNER = ? AND NAME = ?",
          {plsql::asText(plsql::Value::num(next + increment)), owner, name});
    return {};
}

bool PlsqlSessionHost::compoundTrigger(const std::string &owner, const std::string &name)
{
    std::lock_guard<std::mutex> lock(*m_hooks.sysMutex);
    return !query(
                m_hooks.sys,
                "SELECT 1 FROM STORED_TRIGGERS WHERE OWNER = ? AND TRIGGER_NAME = ? AND TRIGGER_TYPE = 'COMPOUND'",
                {owner, name})
                .empty();
}

bool PlsqlSessionHost::compileAfter(const std::string &sql, bool checkTables)
{
    bool withErrors = false;
    const std::string current = m_hooks.schema;
    for (const CompiledUnit &c : compiledUnits(sql, current)) {
        // A unit's names are its owner's, whichever schema the session that made it stood in.
        m_hooks.schema = c.owner;
        {
            std::lock_guard<std::mutex> lock(g_cacheMutex);
            ++g_compiles[unitKey(c.owner, c.name, c.type)];
        }
        std::string lastDdl;
        bool valid = false;
        const std::string source = storedSource(c.owner, c.name, c.type, &lastDdl, &valid);
        if (source.empty())
            continue;
        std::vector<plsql::CompileError> errors;
        if (c.type == "TYPE BODY") {
            std::string typeDdl;
            bool typeValid = false;
            const std::string declaration = storedSource(c.owner, c.name, "TYPE", &typeDdl, &typeValid);
            if (declaration.empty())
                errors.push_back(
                    {1, 11, "PLS-00304: cannot compile body of '" + c.name + "' without its type declaration",
                     304});
            else
                errors = typeBodyErrors(declaration, source);
            // A body that defines what its type declares is compiled as the methods will run.
            if (errors.empty())
                errors = plsql::compileUnit(source, *this, nullptr, checkTables);
        } else if (c.type == "TRIGGER") {
            plsql::Parsed parsed = plsql::parseTrigger(source, compoundTrigger(c.owner, c.name), c.name);
            errors =
                parsed.errors.empty() ? plsql::checkUnit(*parsed.unit, *this, checkTables) : parsed.errors;
        } else {
            errors = plsql::compileUnit(source, *this, nullptr, checkTables);
        }
        std::lock_guard<std::mutex> lock(*m_hooks.sysMutex);
        recordUnitErrors(m_hooks.sys, c.owner, c.name, c.type, errors);
        withErrors = withErrors || !errors.empty();
    }
    m_hooks.schema = current;
    return withErrors;
}

} // namespace standin
