// Executes: binds, array executes, the kept recognitions and the run of a rewritten statement.

#include "standins/server/ColumnDefaults.h"
#include "standins/server/Faults.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/QueryTables.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TableTablespaces.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/ViewStatements.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace standin::server {

// What the rewriter knows of the session: its schema, the schemas there are, and the declared types of
// the columns of the tables and views a statement names.
standin::RewriteContext Session::rewriteContext()
{
    return {m_schema, existingSchemas(),
            [this](const std::string &schema, const std::string &table, const std::string &column) {
                return declaredColumnType(schema, table, column);
            }};
}

// An unqualified table as the session's connection resolves it (a temporary table's rows are its
// own); another schema's from that schema's database. Empty when there is no such column.
std::string Session::declaredColumnType(const std::string &schema, const std::string &table,
                                        const std::string &column)
{
    sqlite3 *db = m_db;
    const bool other = !schema.empty() && schema != m_schema;
    if (other) {
        db = nullptr;
        if (!safeSchemaName(schema) || access(schemaPath(schema).c_str(), F_OK) != 0 ||
            sqlite3_open_v2(schemaPath(schema).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return {};
        }
    }
    std::string type;
    sqlite3_stmt *st = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT type FROM pragma_table_xinfo(?1) WHERE name = ?2 COLLATE NOCASE",
                                 -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, column.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            type = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    if (other)
        sqlite3_close_v2(db);
    return type;
}

bool Session::bindValues(sqlite3_stmt *st, const std::vector<Value> &binds)
{
    int count = sqlite3_bind_parameter_count(st);
    for (int i = 0; i < count && i < static_cast<int>(binds.size()); ++i) {
        const Value &v = binds[static_cast<size_t>(i)];
        switch (v.kind) {
        case Value::Integer:
            sqlite3_bind_int64(st, i + 1, v.i);
            break;
        case Value::Real:
            sqlite3_bind_double(st, i + 1, v.d);
            break;
        case Value::Text:
            sqlite3_bind_text(st, i + 1, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
        case Value::Blob:
            sqlite3_bind_blob(st, i + 1, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
        case Value::Null:
        case Value::LobRef: // resolved when the binds arrive
            sqlite3_bind_null(st, i + 1);
            break;
        }
    }
    return true;
}

// A request's bind values; false with the error answered when one cannot be bound.
bool Session::readBinds(standin::Reader &in, uint32_t count, std::vector<Value> &binds, standin::Writer &out)
{
    binds.reserve(count);
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        binds.push_back(in.value());
        // A fetched locator bound again stands for its value.
        if (binds.back().kind == Value::LobRef && !m_cursorLobValues.resolve(binds.back())) {
            fail(out, oraError(22922));
            return false;
        }
    }
    return true;
}

// The room of each bind's buffer, from clients that send it.
std::vector<size_t> Session::readBindRooms(standin::Reader &in, uint32_t count)
{
    std::vector<size_t> rooms;
    for (uint32_t i = 0; i < count && in.ok() && !in.atEnd(); ++i)
        rooms.push_back(in.u32());
    return rooms;
}

void Session::exec(standin::Reader &in, standin::Writer &out)
{
    ++m_executeCount;
    ++standin::serverCounters().executeCount;
    std::string sql = in.str();
    m_cursorText = sql;
    m_command = standin::commandOfStatement(sql);
    uint8_t autoCommit = in.u8();
    uint32_t nbinds = in.u32();
    std::vector<Value> binds;
    if (!readBinds(in, nbinds, binds, out))
        return;
    const std::vector<size_t> bindRooms = readBindRooms(in, nbinds);
    // The schema's and the database's triggers of the statement's event, around it.
    const standin::DdlEvent ddl =
        m_db && !m_firingEvent
            ? m_lastDdlEvent.get({sql, m_schema}, [&] { return standin::ddlEventOf(sql, m_schema); })
            : standin::DdlEvent{};
    if (ddl.event.empty()) {
        execStatement(sql, autoCommit, binds, bindRooms, out);
        return;
    }
    if (const OraError e = fireEventTriggers(ddl, true); e.code) {
        fail(out, e);
        return;
    }
    standin::Writer answer;
    execStatement(sql, autoCommit, binds, bindRooms, answer);
    const bool done = !answer.bytes().empty() &&
                      static_cast<uint8_t>(answer.bytes()[0]) != static_cast<uint8_t>(standin::Reply::Error);
    OraError e = done ? fireEventTriggers(ddl, false) : OraError{};
    // What the triggers changed is committed as the statement asked.
    if (!e.code && done && autoCommit)
        commit(e);
    if (e.code)
        fail(out, e);
    else
        out.raw(answer.bytes());
}

// One statement for many rows of binds: each row runs as its own statement would, so a failed row
// is undone alone; the rows are committed together at the end when autocommit asks for it.
void Session::execArray(standin::Reader &in, standin::Writer &out)
{
    const std::string sql = in.str();
    const uint8_t autoCommit = in.u8();
    const bool batchErrors = in.u8() != 0;
    const uint32_t rowCount = in.u32();
    const uint32_t bindCount = in.u32();
    std::vector<std::vector<Value>> rows(in.ok() ? rowCount : 0);
    for (std::vector<Value> &row : rows)
        if (!readBinds(in, bindCount, row, out))
            return;
    const std::vector<size_t> bindRooms = readBindRooms(in, bindCount);
    if (!in.ok()) {
        fail(out, oraError(3106));
        return;
    }
    m_command = standin::commandOfStatement(sql);
    struct RowError
    {
        uint32_t row;
        OraError error;
    };
    std::vector<RowError> errors;
    uint64_t changed = 0;
    standin::Writer answer;
    for (uint32_t row = 0; row < rows.size(); ++row) {
        ++m_executeCount;
        ++standin::serverCounters().executeCount;
        m_cursorText = sql;
        answer.clear();
        execStatement(sql, 0, rows[row], bindRooms, answer);
        if (m_dropped)
            return;
        standin::Reader r(answer.bytes());
        const auto status = static_cast<standin::Reply>(r.u8());
        if (status == standin::Reply::Error) {
            OraError e;
            e.code = static_cast<int>(r.u32());
            e.text = r.str();
            if (!batchErrors) {
                // The rows before stay, uncommitted: the client learns how many there were.
                fail(out, e);
                out.u64(changed).u32(row);
                return;
            }
            errors.push_back({row, std::move(e)});
            continue;
        }
        if (status == standin::Reply::Info) {
            r.u32();
            r.str();
        }
        changed += r.u64();
    }
    if (autoCommit) {
        OraError e;
        if (!commit(e)) {
            fail(out, e);
            out.u64(changed).u32(static_cast<uint32_t>(rows.empty() ? 0 : rows.size() - 1));
            return;
        }
        ++standin::serverCounters().userCommits;
    }
    if (errors.empty()) {
        out.u8(static_cast<uint8_t>(standin::Reply::Ok));
    } else {
        out.u8(static_cast<uint8_t>(standin::Reply::Info));
        out.error(oraError(24381));
    }
    out.u64(changed).u32(static_cast<uint32_t>(errors.size()));
    for (const RowError &e : errors)
        out.u32(e.row).error(e.error);
}

// A statement over loopback database links runs as the same statement without them.
void Session::execStatement(const std::string &sql, uint8_t autoCommit, const std::vector<Value> &binds,
                            const std::vector<size_t> &bindRooms, standin::Writer &out)
{
    std::string local;
    OraError refusal;
    standin::LinkResolution links = standin::LinkResolution::NoLinks;
    if (m_db) {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        links = standin::resolveLoopbackLinks(g_sys, m_schema, sql, &local, &refusal);
    }
    if (links == standin::LinkResolution::Refused) {
        fail(out, refusal);
        return;
    }
    execLocalStatement(withColumnDefaults(links == standin::LinkResolution::Loopback ? local : sql),
                       autoCommit, binds, bindRooms, out);
}

// DEFAULT as an INSERT's or UPDATE's value, written as the column's default (ColumnDefaults.h).
std::string Session::withColumnDefaults(const std::string &sql)
{
    if (upper(sql).find("DEFAULT") == std::string::npos)
        return sql;
    return standin::withColumnDefaults(
        sql, m_schema, [this](const std::string &owner, const std::string &table) {
            std::vector<std::pair<std::string, std::string>> columns;
            OraError err;
            if (!m_db || !attachNamedSchema(owner, 942, err))
                return columns;
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(m_db, "SELECT name, dflt_value FROM pragma_table_info(?1, ?2)", -1, &st,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, aliasOf(owner).c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const unsigned char *value = sqlite3_column_text(st, 1);
                    columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                         value ? reinterpret_cast<const char *>(value) : "");
                }
            }
            sqlite3_finalize(st);
            return columns;
        });
}

int64_t Session::dictionaryChanges()
{
    std::lock_guard<std::mutex> lock(g_sysMutex);
    return sqlite3_total_changes64(g_sys);
}

bool Session::reuseRecognition(const std::string &sql, standin::Rewritten &r)
{
    const KeptRecognition *kept = m_kept.find(sql);
    if (!kept || kept->schema != m_schema || kept->db != m_db ||
        kept->generation != g_recognitionGeneration.load() || kept->dictionaryChanges != dictionaryChanges())
        return false;
    r = kept->rewritten;
    return true;
}

// Rows in, out or read, nothing else: such a statement cannot change how another is recognised.
bool Session::changesOnlyRows(const standin::Rewritten &r, bool readsDictionary)
{
    return r.kind == standin::Rewritten::Sql && !r.ddl && !r.createsTable && !r.createsIndex &&
           !r.dropsTable && !r.createsView && (r.query || !readsDictionary);
}

// Only a plain change is kept: DDL, queries and every answered form are recognised each time.
void Session::keepRecognition(const std::string &sql, const standin::Rewritten &r, uint64_t generation)
{
    if (r.kind != standin::Rewritten::Sql || r.ddl || r.query || r.createsTable || r.createsIndex ||
        r.dropsTable || r.createsView || m_temporaryTablePass || m_dmlDepth > 0)
        return;
    m_kept.keep(sql, KeptRecognition{m_schema, m_db, generation, dictionaryChanges(), r});
}

void Session::execLocalStatement(const std::string &sql, uint8_t autoCommit, const std::vector<Value> &binds,
                                 const std::vector<size_t> &bindRooms, standin::Writer &out)
{
    if (!m_db) {
        fail(out, oraError(1012));
        return;
    }
    finishCursor();
    forgetEmbeddedStatements();
    m_interrupted = false;
    t_refused = {};
    m_clientSql.clear();
    refreshExternalTables();
    // A slow statement may fail as well, after its delay.
    uint64_t setting = 0;
    if (const uint32_t delay = standin::statementDelayMilliseconds(sql, &setting);
        delay > 0 &&
        !sleepInterruptibly(delay / 1000.0, [setting] { return !standin::delayStillHolds(setting); })) {
        fail(out, oraError(1013));
        return;
    }
    if (OraError fault; standin::statementFaultStrikes(&fault)) {
        // End-of-file on the channel is no answer a server gives: the session is dropped unanswered.
        m_dropped = fault.code == kLostLinkCode;
        fail(out, fault);
        return;
    }
    // A cursor's text run again with new binds keeps its recognition, as a server's cursor cache
    // keeps the parse, while nothing it was recognised against has changed.
    standin::Rewritten r;
    // Moved once the statement has done its work, so that no session keeps a recognition made
    // before the change as one made after it.
    struct MoveGeneration
    {
        bool armed = false;
        ~MoveGeneration()
        {
            if (armed)
                ++g_recognitionGeneration;
        }
    } moveGeneration;
    if (!reuseRecognition(sql, r)) {
        const uint64_t generation = g_recognitionGeneration.load();
        bool readsDictionary = false;
        m_kept.forget(sql);
        moveGeneration.armed = true;
        if (answerRecognisedStatement(sql, autoCommit, binds, bindRooms, out, r, &readsDictionary))
            return;
        moveGeneration.armed = !changesOnlyRows(r, readsDictionary);
        if (!readsDictionary)
            keepRecognition(sql, r, generation);
    }
    OraError err;
    std::vector<Column> cols;
    std::vector<std::pair<uint32_t, Value>> outBinds;
    int64_t rows = 0;
    bool ok = true;
    OraError warning;
    std::vector<std::string> temporaryTables;
    // A failed statement undoes only itself: a transaction it began ends with it, so the session
    // holds no lock for it.
    bool begun = false;
    const auto begin = [&] {
        if (!inTransaction())
            begun = (m_transaction.begin(m_db) == SQLITE_OK) || begun;
    };
    if (r.kind == standin::Rewritten::Sql)
        installStoredFunctions(r.sql);
    switch (r.kind) {
    case standin::Rewritten::Error:
        err = {r.errorCode, r.errorText};
        ok = false;
        break;
    case standin::Rewritten::Commit:
        ok = commit(err);
        standin::serverCounters().userCommits += ok;
        break;
    case standin::Rewritten::Rollback:
        ++standin::serverCounters().userRollbacks;
        if (inTransaction())
            m_transaction.rollback(m_db);
        standin::releaseShareLocks(m_sid);
        break;
    case standin::Rewritten::SetSchema:
        if (!existingSchemas().count(r.schema) || !safeSchemaName(r.schema)) {
            err = oraError(1435);
            ok = false;
        } else if (r.schema != m_schema) {
            // A new schema means a new SQLite connection; what is open is committed first.
            ok = commit(err) && openSchema(r.schema, err);
        }
        break;
    case standin::Rewritten::SetParameter: {
        if (r.parameter == "NLS_DATE_FORMAT") {
            if (standin::writableDatePicture(r.parameterValue)) {
                m_formats.dateFormat = r.parameterValue;
            } else {
                err = oraError(3001);
                ok = false;
            }
            break;
        }
        const std::string refused = standin::setMatchRule(m_matching, r.parameter, r.parameterValue);
        if (!refused.empty()) {
            err = {12705, refused};
            ok = false;
        }
        break;
    }
    case standin::Rewritten::Enable:
        m_output.enabled = true;
        m_output.limit = 20000;
        break;
    case standin::Rewritten::Disable:
        m_output.enabled = false;
        m_output.clear();
        break;
    case standin::Rewritten::GetLine: {
        std::string line;
        const bool have = m_output.takeLine(&line);
        bool nullLine = line.empty();
        outBinds.push_back({1, Value::text(have ? "0" : "1")});
        outBinds.push_back({2, Value::text(nullLine ? "1" : "0")});
        outBinds.push_back({3, Value::text(nullLine ? " " : line)});
        break;
    }
    case standin::Rewritten::Block: {
        // A failed block undoes its own changes since its last COMMIT, and only those.
        bool marked = false;
        ok = attachSchemas(r.attach, err);
        if (ok)
            holdCrossSchemaKeys();
        for (const standin::BlockStep &step : r.steps) {
            if (!ok)
                break;
            switch (step.kind) {
            case standin::BlockStep::PutLine:
                if (m_output.enabled)
                    m_output.lines.push_back(step.text);
                break;
            case standin::BlockStep::Sleep:
                if (!sleepInterruptibly(step.seconds)) {
                    err = oraError(1013);
                    ok = false;
                }
                break;
            case standin::BlockStep::Enable:
                m_output.enabled = true;
                break;
            case standin::BlockStep::Disable:
                m_output.enabled = false;
                break;
            case standin::BlockStep::Sql:
                if (step.text == "COMMIT") {
                    ok = commit(err);
                    begun = marked = false;
                } else {
                    // The mark stands inside an open transaction, so releasing it commits nothing.
                    begin();
                    marked = marked || execSimple(m_db, "SAVEPOINT korvane_block");
                    watchClientStatement(step.text, r.attach);
                    ok = runChange(step.text, {}, err) >= 0;
                    m_clientSql.clear();
                }
                break;
            case standin::BlockStep::Null:
                break;
            }
        }
        if (marked && !ok)
            execSimple(m_db, "ROLLBACK TO korvane_block");
        if (marked)
            execSimple(m_db, "RELEASE korvane_block");
        break;
    }
    case standin::Rewritten::Sql:
        ok = attachSchemas(r.attach, err) && rowidReadable(r.rowidSources, err);
        if (ok && !r.query)
            holdCrossSchemaKeys();
        // An index belongs to the temporary table's definition, which the dictionary lists; the
        // session's copy holds only its rows.
        if (!r.createsIndex)
            temporaryTables = sessionTemporaryTables(&r.sql);
        watchClientStatement(r.sql, r.attach);
        if (ok && r.query) {
            ok =
                openCursor(r.rowidSources.size() == 1 ? withViewRowids(r.sql, r.rowidSources.front()) : r.sql,
                           binds, cols, err, sql);
            for (Column &c : cols)
                for (const std::string &name : r.rowidColumns)
                    if (c.name == name) {
                        c.type = 104;
                        c.size = 10;
                    }
        } else if (ok) {
            if (r.ddl)
                ok = commit(err);
            else
                begin();
            if (ok && r.returningBind > binds.size()) {
                err = oraError(1008);
                ok = false;
            }
            if (ok && r.createsTable) {
                err = checkConstraintNamesFree(r.tableSchema.empty() ? m_schema : r.tableSchema, sql);
                ok = !err.code;
            }
            if (ok && r.createsTable) {
                err = checkCrossSchemaKeys(r);
                ok = !err.code;
            }
            if (ok && r.createsTable) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                err = standin::checkTableTablespaces(g_sys, r.tableSettings);
                ok = !err.code;
            }
            std::vector<std::string> identitySequences;
            if (ok && r.createsTable && !r.identities.empty()) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                identitySequences = standin::nameIdentitySequences(
                    g_sys, r.tableSchema.empty() ? m_schema : r.tableSchema, r.identities, &r.sql);
            }
            if (ok && r.createsView) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                err = standin::createView(m_db, r.tableSchema.empty() ? "main" : r.tableSchema, g_sys,
                                          r.tableSchema.empty() ? m_schema : r.tableSchema, r, mapSqliteError,
                                          &warning);
                ok = !err.code;
            } else if (ok) {
                Value returned;
                // TRUNCATE empties the table as a DELETE does, so an external one refuses it.
                const size_t first = sql.find_first_not_of(" \t\r\n");
                const bool truncates =
                    first != std::string::npos && upper(sql.substr(first, 8)) == "TRUNCATE";
                if (truncates)
                    err = checkTruncatedParent(sql);
                m_authorizeAll = r.ddl && !truncates;
                // A table renamed while a view names a table that does not exist (yet) is renamed
                // all the same; views read their tables again at their next use.
                std::string renamedOwner, renamedFrom, renamedTo;
                const bool renames =
                    r.ddl && standin::renamedTable(sql, m_schema, &renamedOwner, &renamedFrom, &renamedTo);
                if (renames)
                    execSimple(m_db, "PRAGMA legacy_alter_table = ON");
                // TRUNCATE empties a table as DELETE does, keys and all.
                const ForeignKeysOff keysOff(m_db, r.ddl && !truncates);
                rows = err.code ? -1 : runDml(sql, r.sql, binds, err, r.returningBind ? &returned : nullptr);
                if (renames)
                    execSimple(m_db, "PRAGMA legacy_alter_table = OFF");
                m_authorizeAll = false;
                ok = rows >= 0;
                // A query naming a column twice makes a table of it in SQLite, which numbers the second;
                // the table SQLite made declares kinds where the server declares its source's types.
                if (std::string owner, table;
                    ok && r.ddl && standin::tableFromQuery(sql, m_schema, &owner, &table)) {
                    const std::string path = catalogOf(owner) + "." + standin::quotedIdentifier(table);
                    if (standin::namesAColumnTwice(m_db, path)) {
                        execSimple(m_db, "DROP TABLE " + path);
                        err = oraError(957);
                        ok = false;
                    } else {
                        m_authorizeAll = true;
                        err = standin::declareQueryTableTypes(m_db, owner == m_schema ? "main" : owner, table,
                                                              r.sql);
                        m_authorizeAll = false;
                        ok = !err.code;
                        if (!ok)
                            execSimple(m_db, "DROP TABLE " + path);
                    }
                }
                // TRUNCATE refuses a table whose rows enabled keys refer to, before any row goes.
                if (!ok && truncates && err.code == 2292)
                    err = oraError(2266);
                if (ok && r.returningBind)
                    outBinds.push_back({r.returningBind, returned});
            }
            if (ok && r.ddl)
                addColumnLimits(r.attach);
            if (ok && r.createsTable) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                standin::recordTableSettings(g_sys, r.tableSchema.empty() ? m_schema : r.tableSchema,
                                             r.tableName, r.tableSettings, true);
                ++g_tableSettingsGeneration;
                if (!standin::recordIdentityColumns(g_sys, r.tableSchema.empty() ? m_schema : r.tableSchema,
                                                    r.tableName, r.identities, identitySequences)) {
                    err = oraError(600, {sqlite3_errmsg(g_sys)});
                    ok = false;
                }
            }
            if (std::string owner, from, to;
                ok && r.ddl && standin::renamedTable(sql, m_schema, &owner, &from, &to)) {
                // The table keeps its storage, options and comments under the new name.
                std::lock_guard<std::mutex> lock(g_sysMutex);
                if (!standin::renameTableSettings(g_sys, owner, from, to) ||
                    !standin::renameIdentityColumns(g_sys, owner, from, to)) {
                    err = oraError(600, {sqlite3_errmsg(g_sys)});
                    ok = false;
                }
                ++g_tableSettingsGeneration;
            }
            if (ok && r.dropsTable) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                forgetDroppedTableLocked(r.tableSchema.empty() ? m_schema : r.tableSchema, r.tableName);
                standin::invalidateDependents(g_sys, r.tableName);
            }
            if (ok && r.createsIndex) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                standin::recordIndexSettings(g_sys, r.tableSchema.empty() ? m_schema : r.tableSchema,
                                             r.tableName, r.tableSettings);
            }
        }
        break;
    }
    m_clientSql.clear();
    const bool commits = ok && autoCommit && (r.kind != standin::Rewritten::Sql || !r.query);
    if (commits)
        ok = commit(err);
    // A commit on success is a user commit, as an explicit one is.
    standin::serverCounters().userCommits += commits && ok && r.kind != standin::Rewritten::Commit;
    if (!ok) {
        if (begun && inTransaction())
            m_transaction.rollback(m_db);
        noteSessionTemporaryRows(temporaryTables);
        fail(out, err);
        return;
    }
    noteSessionTemporaryRows(temporaryTables);
    if (warning.code)
        out.u8(static_cast<uint8_t>(standin::Reply::Info)).error(warning);
    else if (!g_options.warnOn.empty() && sql.find(g_options.warnOn) != std::string::npos)
        out.u8(static_cast<uint8_t>(standin::Reply::Info)).error(oraError(24347));
    else
        out.u8(0);
    out.u64(static_cast<uint64_t>(rows)).u32(static_cast<uint32_t>(cols.size()));
    for (const Column &c : cols)
        out.column(c);
    out.u32(static_cast<uint32_t>(outBinds.size()));
    for (const auto &[pos, v] : outBinds)
        out.u32(pos).value(v);
}

} // namespace standin::server
