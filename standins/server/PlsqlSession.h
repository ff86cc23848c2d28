#pragma once

// The PL/SQL engine in a server session: the Host over the session's statement path and the SYS
// database's stored units, the parsed units shared by every session, and the compile step that
// CREATE and ALTER ... COMPILE run.

#include "standins/server/plsql/Host.h"
#include "standins/server/plsql/Interpreter.h"

#include <sqlite3.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace standin {

struct PlsqlSessionHooks
{
    std::function<plsql::SqlResult(const std::string &sql, const std::vector<plsql::Value> &binds)> runSql;
    std::function<plsql::Failure(const std::string &statement)> transaction;
    std::function<plsql::Failure(const std::string &text, bool commits)> runDdl;
    std::function<plsql::Failure()> beginAutonomous;
    std::function<plsql::Failure(bool normally)> endAutonomous;
    std::function<std::vector<std::string>(const std::string &owner, const std::string &table)> tableColumns;
    // Host::tableRefusal, with the schema the unit's names are looked up in.
    std::function<int(const std::string &written, const std::string &verb, bool target, bool definer,
                      const std::string &schema)>
        tableRefusal;
    std::function<bool(const std::string &owner, const std::string &name, const std::string &definer)>
        mayExecute;
    std::function<bool()> interrupted;
    std::function<bool(double seconds)> sleep;
    std::string schema, user;
    sqlite3 *sys = nullptr;
    std::mutex *sysMutex = nullptr; // held while the SYS database is read
    plsql::OutputBuffer *output = nullptr;
    std::map<std::string, std::string> event; // a system event trigger's ORA_ attributes
};

// The sequence's next value, moved on in the SYS database; the caller holds its mutex.
plsql::Failure takeSequenceValue(sqlite3 *sys, const std::string &owner, const std::string &name,
                                 double *value);

class PlsqlSessionHost : public plsql::Host
{
public:
    explicit PlsqlSessionHost(PlsqlSessionHooks hooks) : m_hooks(std::move(hooks)) {}

    plsql::SqlResult runSql(const std::string &sql, const std::vector<plsql::Value> &binds) override;
    plsql::Failure transaction(const std::string &statement) override;
    std::vector<std::string> tableColumns(const std::string &owner, const std::string &table) override;
    bool namesTable(const std::string &written) override
    {
        return m_hooks.runSql("SELECT 1 FROM " + written + " WHERE 1 = 0", {}).error.code != 942;
    }
    int tableRefusal(const std::string &written, const std::string &verb, bool target, bool definer) override
    {
        return m_hooks.tableRefusal ? m_hooks.tableRefusal(written, verb, target, definer, m_hooks.schema)
                                    : 0;
    }
    bool mayExecute(const std::string &owner, const std::string &name, const std::string &definer) override
    {
        return !m_hooks.mayExecute || m_hooks.mayExecute(owner, name, definer);
    }
    plsql::Value eventAttribute(const std::string &name) override
    {
        const auto found = m_hooks.event.find(name);
        return found == m_hooks.event.end() ? plsql::Value{} : plsql::Value::str(found->second);
    }
    plsql::StoredUnit storedUnit(const std::string &owner, const std::string &name,
                                 const std::string &type) override;
    std::vector<std::string> storedKinds(const std::string &owner, const std::string &name) override;
    std::string currentSchema() override { return m_hooks.schema; }
    std::string sessionUser() override { return m_hooks.user.empty() ? m_hooks.schema : m_hooks.user; }
    bool interrupted() override { return m_hooks.interrupted(); }
    bool sleep(double seconds) override { return m_hooks.sleep(seconds); }
    plsql::OutputBuffer &output() override { return *m_hooks.output; }
    plsql::Failure nextSequenceValue(const std::string &owner, const std::string &name,
                                     double *value) override;
    plsql::Failure beginAutonomous() override
    {
        return m_hooks.beginAutonomous ? m_hooks.beginAutonomous() : plsql::Host::beginAutonomous();
    }
    plsql::Failure endAutonomous(bool normally) override
    {
        return m_hooks.endAutonomous ? m_hooks.endAutonomous(normally) : plsql::Host::endAutonomous(normally);
    }
    plsql::Failure runDdl(const std::string &text, bool commits) override
    {
        return m_hooks.runDdl ? m_hooks.runDdl(text, commits) : plsql::Host::runDdl(text, commits);
    }

    // Compiles each unit the statement created or compiled again and records its errors; true when one
    // of them has errors (the client is told ORA-24344).
    // checkTables: the tables its SQL names must exist, as when a unit is compiled again on use.
    bool compileAfter(const std::string &sql, bool checkTables = false);

private:
    std::string storedSource(const std::string &owner, const std::string &name, const std::string &type,
                             std::string *lastDdl, bool *valid);
    bool compoundTrigger(const std::string &owner, const std::string &name);
    PlsqlSessionHooks m_hooks;
};

// The names of a schema's stored functions (SQL may call them).
std::vector<std::string> storedFunctionNames(sqlite3 *sys, const std::string &owner);
// The names of a schema's packages (SQL may call their public functions).
std::vector<std::string> storedPackageNames(sqlite3 *sys, const std::string &owner);

// Whether a statement is an anonymous block the engine runs.
bool isPlsqlBlock(const std::string &sql);

} // namespace standin
