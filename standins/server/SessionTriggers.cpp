// Triggers: table, INSTEAD OF and system event triggers.

#include "standins/server/RewriterTokens.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace standin::server {

// Runs stored PL/SQL triggers around a session's work, both for DDL events and for single rows of
// a table or view change. SQLite drives the row part: a temporary SQLite trigger calls back a C
// function registered with the session as its user data, and that function finds the change at
// hand through m_firing. It builds a TriggerRow of old and new values and hands it to
// fireTriggers, which picks the triggers of the wanted timing and stops at the first failure.
// m_firing must therefore be set before the changing statement runs, and the busy flag in Firing
// keeps the callbacks from re-entering for the same change.
OraError Session::fireEventTriggers(const standin::DdlEvent &ddl, bool before)
{
    std::vector<standin::EventTrigger> triggers;
    {
        // The lock covers only the copying of the list. A std::mutex cannot be taken twice by one
        // thread, so a trigger body that led to code locking it again would hang if it were still
        // held here.
        std::lock_guard<std::mutex> lock(g_sysMutex);
        triggers = standin::eventTriggers(g_sys, m_schema, ddl.event, before);
    }
    if (triggers.empty())
        return {};
    standin::PlsqlSessionHost host = plsqlHost(standin::eventAttributes(ddl, m_user));
    m_firingEvent = true;
    OraError err;
    for (const standin::EventTrigger &t : triggers) {
        // A trigger does not fire for its own creation.
        if (ddl.event == "CREATE" && ddl.objectType == "TRIGGER" && t.owner == ddl.owner &&
            t.name == ddl.name)
            continue;
        const plsql::StoredUnit unit = host.storedUnit(t.owner, t.name, "TRIGGER");
        if (!unit.valid || !unit.unit) {
            err = {4098,
                   "ORA-04098: trigger '" + t.owner + "." + t.name + "' is invalid and failed re-validation"};
            // Leaves the loop instead of returning, so that m_firingEvent is cleared below on
            // failure too.
            break;
        }
        plsql::TriggerRow row;
        if (const plsql::Failure f =
                plsql::runTrigger(host, m_plsql, t.owner, t.name, *unit.unit, t.when, row)) {
            err = {f.code, f.text};
            break;
        }
    }
    m_firingEvent = false;
    return err;
}

// The triggers a change of target fires, kept while the dictionary stays as it was; the caller
// holds g_sysMutex.
std::vector<standin::TableTrigger> Session::firingTriggersLocked(const standin::DmlTarget &target)
{
    // The set columns are part of the key, so two updates of one table that set different columns
    // get separate entries.
    std::string key = std::to_string(target.kind) + '\n' + target.owner + '\n' + target.table;
    for (const std::string &column : target.setColumns)
        key += '\n' + column;
    return m_keptTriggers.get(key, standin::dictionaryStamp(g_sys),
                              [&] { return standin::firingTriggers(g_sys, target); });
}

// A change of a view with INSTEAD OF triggers: each row it would change runs them instead, with
// :NEW and :OLD as the view's columns; the rows counted are those.
int64_t Session::runInsteadOf(Firing &firing, const std::string &sqliteSql, const std::vector<Value> &binds,
                              OraError &err)
{
    if (!m_viewRowFunction) {
        sqlite3_create_function(m_db, "korvane_view_row", -1, SQLITE_UTF8, this, fireViewRow, nullptr,
                                nullptr);
        m_viewRowFunction = true;
    }
    const standin::DmlTarget &t = firing.target;
    // For a view with columns A and B, an UPDATE passes 2, NEW."A", NEW."B", OLD."A", OLD."B", and
    // an INSERT passes 2, NEW."A", NEW."B", NULL, NULL.
    std::string args = std::to_string(firing.columns.size());
    for (const char *side : {"NEW", "OLD"}) {
        // SQLite knows no OLD in an INSERT trigger and no NEW in a DELETE trigger, and naming one
        // fails. NULLs stand in, so the old values start at the same position for each kind of
        // change.
        const bool present = std::string(side) == "NEW" ? t.kind != standin::DmlTarget::Delete
                                                        : t.kind != standin::DmlTarget::Insert;
        for (const std::string &c : firing.columns)
            args += present ? std::string(", ") + side + ".\"" + c + "\"" : std::string(", NULL");
    }
    const char *event = t.kind == standin::DmlTarget::Insert   ? "INSERT"
                        : t.kind == standin::DmlTarget::Update ? "UPDATE"
                                                               : "DELETE";
    const std::string sql = "CREATE TEMP TRIGGER " + firing.rowTrigger + " INSTEAD OF " + event + " ON " +
                            (t.owner == m_schema ? "main" : "\"" + t.owner + "\"") + "." +
                            standin::quotedIdentifier(t.table) + " BEGIN SELECT korvane_view_row(" + args +
                            "); END";
    std::string text;
    // A trigger left under this name would make the CREATE fail.
    execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
    if (!execSimple(m_db, sql, &text)) {
        err = oraError(600, {text});
        return -1;
    }
    firing.rows = 0;
    // fireViewRow reads m_firing for each row, so it has to be set before the change runs.
    m_firing = &firing;
    const int64_t changed = runChange(sqliteSql, binds, err);
    // Goes back to the enclosing change, if there is one, whether or not this change failed.
    m_firing = firing.outer;
    execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
    // The result of runChange serves only to tell failure; the count comes from fireViewRow, which
    // adds one for each row it handles.
    return changed < 0 ? -1 : firing.rows;
}

// korvane_view_row(column count, new values..., old values...): a view's INSTEAD OF triggers for
// one row.
void Session::fireViewRow(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Session &self = *static_cast<Session *>(sqlite3_user_data(ctx));
    Firing *firing = self.m_firing;
    if (!firing || firing->busy || argc < 1)
        return;
    const size_t count = static_cast<size_t>(sqlite3_value_int64(argv[0]));
    plsql::TriggerRow row = eventRow(firing->target);
    for (size_t i = 0; i < firing->columns.size() && i < count; ++i) {
        // New value i is at i + 1 and old value i at i + 1 + count. With two columns the new
        // values are argv[1] and argv[2], the old ones argv[3] and argv[4].
        const int at = static_cast<int>(i) + 1;
        row.newRow[firing->columns[i]] = at < argc ? plsqlValue(valueOf(argv[at])) : plsql::Value{};
        row.oldRow[firing->columns[i]] =
            at + static_cast<int>(count) < argc ? plsqlValue(valueOf(argv[at + count])) : plsql::Value{};
    }
    firing->busy = true;
    OraError err;
    const bool ok = self.fireTriggers(*firing, false, true, row, err);
    firing->busy = false;
    ++firing->rows;
    // SQLite copies the text, so err may go out of scope. The error ends the statement, and
    // because the text starts with its ORA number, mapSqliteError can recover the code:
    // "ORA-04098: ..." gives 4098.
    if (!ok)
        sqlite3_result_error(ctx, err.text.c_str(), -1);
}

// Sets only the flags for the kind of change; the callers fill in the old and new values.
plsql::TriggerRow Session::eventRow(const standin::DmlTarget &target)
{
    plsql::TriggerRow row;
    row.inserting = target.kind == standin::DmlTarget::Insert;
    row.updating = target.kind == standin::DmlTarget::Update;
    row.deleting = target.kind == standin::DmlTarget::Delete;
    return row;
}

// The name of the section of a compound trigger to run, such as "BEFORE EACH ROW". For a row of an
// INSTEAD OF trigger, before plays no part.
std::string Session::timingPoint(const standin::TableTrigger &t, bool before, bool rowLevel)
{
    if (t.insteadOf)
        return rowLevel ? "INSTEAD OF EACH ROW" : before ? "BEFORE STATEMENT" : "AFTER STATEMENT";
    return std::string(before ? "BEFORE" : "AFTER") + (rowLevel ? " EACH ROW" : " STATEMENT");
}

// The BEFORE or AFTER triggers of one level, in order; false with err at the first that fails.
bool Session::fireTriggers(Firing &firing, bool before, bool rowLevel, plsql::TriggerRow &row, OraError &err)
{
    standin::PlsqlSessionHost host = plsqlHost();
    for (const standin::TableTrigger &t : firing.triggers) {
        // A compound trigger passes at each timing, since one body may hold several sections;
        // timingPoint then selects the section. Other triggers must match both timing and level.
        if (!t.compound && (t.before != before || t.rowLevel != rowLevel))
            continue;
        const plsql::StoredUnit unit = host.storedUnit(t.owner, t.name, "TRIGGER");
        if (!unit.valid || !unit.unit) {
            err = {4098,
                   "ORA-04098: trigger '" + t.owner + "." + t.name + "' is invalid and failed re-validation"};
            return false;
        }
        // The same row goes through all the triggers of the pass, so a later one starts from the
        // :NEW values an earlier one left. Only the names and the timing are set anew for each.
        row.newName = t.newName;
        row.oldName = t.oldName;
        row.rowLevel = rowLevel;
        row.before = before;
        // The compound entry is created on first use and stays in firing, so the sections of one
        // trigger share it across the rows and timings of the change.
        const plsql::Failure f =
            t.compound ? plsql::runTriggerPoint(host, m_plsql, t.owner, t.name, unit.unit, t.when,
                                                timingPoint(t, before, rowLevel), row,
                                                firing.compound[t.owner + "." + t.name])
                       : plsql::runTrigger(host, m_plsql, t.owner, t.name, *unit.unit, t.when, row);
        if (f) {
            err = {f.code, f.text};
            return false;
        }
    }
    return true;
}

// Only creates the SQLite trigger. Its callback, fireRowTriggers, does nothing until m_firing
// points to a Firing.
bool Session::installRowTrigger(const Firing &firing, OraError &err)
{
    if (!m_rowTriggerFunction) {
        sqlite3_create_function(m_db, "korvane_row_trigger", -1, SQLITE_UTF8, this, fireRowTriggers, nullptr,
                                nullptr);
        m_rowTriggerFunction = true;
    }
    const standin::DmlTarget &t = firing.target;
    // For columns A and B, an UPDATE passes NEW.rowid, OLD."A", OLD."B", an INSERT NEW.rowid
    // alone, and a DELETE NULL, OLD."A", OLD."B".
    std::string args = t.kind == standin::DmlTarget::Delete ? "NULL" : "NEW.rowid";
    if (t.kind != standin::DmlTarget::Insert)
        for (const std::string &c : firing.columns)
            args += ", OLD.\"" + c + "\"";
    // An inserted or updated row must already be stored, because fireRowTriggers reads it back by
    // rowid; a deleted row is still there while its triggers run. Both the BEFORE and the AFTER
    // row triggers run from this one point.
    const char *when = t.kind == standin::DmlTarget::Insert   ? "AFTER INSERT"
                       : t.kind == standin::DmlTarget::Update ? "AFTER UPDATE"
                                                              : "BEFORE DELETE";
    const std::string sql = "CREATE TEMP TRIGGER " + firing.rowTrigger + " " + when + " ON " +
                            (t.owner == m_schema ? "main" : "\"" + t.owner + "\"") + "." +
                            standin::quotedIdentifier(t.table) + " BEGIN SELECT korvane_row_trigger(" + args +
                            "); END";
    std::string text;
    execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
    if (!execSimple(m_db, sql, &text)) {
        err = oraError(600, {text});
        return false;
    }
    return true;
}

// korvane_row_trigger(new rowid, old values...): the row triggers of one row; :NEW assigned before
// the row was written is written to it.
void Session::fireRowTriggers(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Session &self = *static_cast<Session *>(sqlite3_user_data(ctx));
    Firing *firing = self.m_firing;
    if (!firing || firing->busy)
        return; // the trigger's own write of :NEW
    const std::string table =
        (firing->target.owner == self.m_schema ? std::string("main") : "\"" + firing->target.owner + "\"") +
        ".\"" + firing->target.table + "\"";
    plsql::TriggerRow row = eventRow(firing->target);
    for (size_t i = 0; i < firing->columns.size(); ++i) {
        // argv[0] is the rowid, so old value i is at i + 1. An INSERT passes no old values, and
        // each column then gets an empty one.
        row.oldRow[firing->columns[i]] =
            static_cast<int>(i) + 1 < argc ? plsqlValue(valueOf(argv[i + 1])) : plsql::Value{};
        row.newRow[firing->columns[i]] = {};
    }
    const int64_t rowid = sqlite3_value_int64(argv[0]);
    // A DELETE passes NULL here, so its :NEW values stay empty and the rowid, read as 0, is not
    // used.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(self.m_db, ("SELECT * FROM " + table + " WHERE rowid = ?").c_str(), -1, &st,
                           nullptr);
        sqlite3_bind_int64(st, 1, rowid);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row.newRow[upper(sqlite3_column_name(st, i))] = plsqlValue(columnValue(st, i));
        sqlite3_finalize(st);
    }
    firing->busy = true;
    firing->beforeRow = true;
    OraError err;
    bool ok = self.fireTriggers(*firing, true, true, row, err);
    firing->beforeRow = false;
    if (ok && row.changed && firing->target.kind != standin::DmlTarget::Delete) {
        std::string set;
        std::vector<Value> values;
        for (const std::string &c : firing->columns) {
            // Writes back all the columns, not just the assigned ones. For A and B the statement
            // ends in SET "A" = ?, "B" = ? WHERE rowid = ?, so the values must follow the column
            // order with the rowid last.
            set += (set.empty() ? "\"" : ", \"") + c + "\" = ?";
            values.push_back(sqlValue(row.newRow[c]));
        }
        values.push_back(Value::integer(rowid));
        ok = self.runChange("UPDATE " + table + " SET " + set + " WHERE rowid = ?", values, err) >= 0;
    }
    // Runs after the write, so the AFTER triggers follow the row's final values; they are skipped
    // if a BEFORE trigger or the write failed.
    ok = ok && self.fireTriggers(*firing, false, true, row, err);
    firing->busy = false;
    if (!ok)
        sqlite3_result_error(ctx, err.text.c_str(), -1);
}

Value Session::valueOf(sqlite3_value *v)
{
    // The type is read before the value, since sqlite3_value_text may convert the value in place.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Value::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Value::real(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return Value::text(reinterpret_cast<const char *>(sqlite3_value_text(v)));
    }
}

} // namespace standin::server
