// Queries: the cursor, fetches, fetch-ahead and LOB values.

#include "access/oracle/OracleClientAPI.h"
#include "standins/server/PseudoColumns.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/server/TypeCatalog.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <utility>
#include <vector>

namespace standin::server {

// ROWID comes from a table or a view over one table; a view that joins has no key-preserved table
// (ORA-01445), one that aggregates or removes duplicates no rows of a table (ORA-01446).
bool Session::rowidReadable(const std::vector<std::pair<std::string, std::string>> &sources, OraError &err)
{
    for (const auto &[schema, name] : sources) {
        const std::string catalog =
            schema.empty() || schema == m_schema ? std::string("main") : "\"" + schema + "\"";
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(
                m_db,
                ("SELECT sql FROM " + catalog + ".sqlite_master WHERE type = 'view' AND name = ?").c_str(),
                -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        std::string text;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (text.empty())
            continue;
        const standin::ViewShape shape = standin::viewShapeOfCreateText(text);
        if (shape == standin::ViewShape::Join) {
            err = oraError(1445);
            return false;
        }
        if (shape == standin::ViewShape::Aggregate) {
            err = oraError(1446);
            return false;
        }
    }
    return true;
}

// written: the statement as the client wrote it (its quoted aliases keep their letters).
bool Session::openCursor(const std::string &sql, const std::vector<Value> &binds, std::vector<Column> &cols,
                         OraError &err, const std::string &written)
{
    sqlite3_stmt *st = nullptr;
    int rc = prepareChecked(sql, &st);
    if (rc != SQLITE_OK) {
        err = mapSqliteError(m_db, rc);
        return false;
    }
    bindValues(st, binds);
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        err = mapSqliteError(m_db, rc);
        sqlite3_finalize(st);
        return false;
    }
    int n = sqlite3_column_count(st);
    const std::vector<standin::Token> tokens = standin::tokenize(written);
    std::map<std::string, std::vector<std::string>> declared;
    for (int i = 0; i < n; ++i) {
        Value first = rc == SQLITE_ROW ? columnValue(st, i) : Value{};
        cols.push_back(describeColumn(describedName(m_db, st, i, tokens, declared),
                                      sqlite3_column_decltype(st, i), rc == SQLITE_ROW ? &first : nullptr));
        standin::describeTypedColumn(m_schema, sqlite3_column_decltype(st, i),
                                     rc == SQLITE_ROW ? &first : nullptr, cols.back());
    }
    m_cursor = st;
    m_cursorRow = rc == SQLITE_ROW;
    m_cursorLobs.clear();
    m_cursorLobValues.startCursor();
    for (int i = 0; i < n; ++i)
        if (cols[static_cast<size_t>(i)].type == SQLT_CLOB || cols[static_cast<size_t>(i)].type == SQLT_BLOB)
            m_cursorLobs.emplace(i, cols[static_cast<size_t>(i)].type == SQLT_CLOB);
    return true;
}

void Session::fetch(standin::Reader &in, standin::Writer &out)
{
    uint32_t want = in.u32();
    if (!m_cursor) {
        fail(out, oraError(1002));
        return;
    }
    m_interrupted = false;
    m_fetchWant = want;
    // The rows go straight behind the answer's head, whose count and end flag are set once known.
    const size_t head = out.size();
    out.u8(0).u32(0).u8(0);
    uint32_t count = m_ahead.takeInto(out, want);
    std::optional<OraError> err;
    if (count < want && m_ahead.error())
        err = m_ahead.error();
    else if (count < want)
        err = stepRows(out, want, count, nullptr);
    if (err) {
        finishCursor();
        out.truncate(head);
        fail(out, *err);
        return;
    }
    bool done = !m_cursorRow && m_ahead.available() == 0;
    out.setU32(head + 1, count).setU8(head + 5, done ? 1 : 0);
    if (done)
        finishCursor();
}

// Writes the cursor's rows after the last in rows until count reaches want or the rows end, noting
// each row's end in ahead when given. Answers the error of a failed step; the rows before it stay.
std::optional<OraError> Session::stepRows(standin::Writer &rows, uint32_t want, uint32_t &count,
                                          standin::FetchAhead *ahead)
{
    int n = sqlite3_column_count(m_cursor);
    const bool anyLob = !m_cursorLobs.empty();
    while (count < want && m_cursorRow) {
        for (int i = 0; i < n; ++i) {
            // What a function left empty is NULL; an empty LOB stays a LOB.
            sqlite3_value *v = sqlite3_column_value(m_cursor, i);
            const int type = sqlite3_value_type(v);
            const auto lob = anyLob ? m_cursorLobs.find(i) : m_cursorLobs.end();
            if (type == SQLITE_TEXT && lob == m_cursorLobs.end()) {
                const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
                const size_t bytes = static_cast<size_t>(sqlite3_value_bytes(v));
                if (bytes == 0)
                    rows.value(Value{});
                else
                    rows.bytesValue(Value::Text, p, bytes);
            } else if (lob != m_cursorLobs.end() && (type == SQLITE_TEXT || type == SQLITE_BLOB) &&
                       static_cast<size_t>(sqlite3_value_bytes(v)) > standin::FetchedLobs::kInlineBytes)
                rows.value(Value::lobRef(keepLobValue(i, lob->second)));
            else
                writeColumnValue(rows, v, type);
        }
        ++count;
        if (ahead)
            ahead->endRow();
        int rc = sqlite3_step(m_cursor);
        if (rc == SQLITE_DONE)
            m_cursorRow = false;
        else if (rc != SQLITE_ROW)
            return mapSqliteError(m_db, rc);
    }
    return std::nullopt;
}

// While the client works on the rows it got, steps the open cursor for its next fetch, a few rows at
// a time, until a request arrives or that fetch's rows (at most a megabyte) wait: the fetch then
// takes them all, and nothing is left to move to the front of the buffer.
void Session::readAhead()
{
    constexpr uint32_t kStep = 64;
    constexpr size_t kMostBytes = 1u << 20;
    while (m_cursor && m_cursorRow && !m_ahead.error() && m_ahead.available() < uint64_t{m_fetchWant} &&
           m_ahead.bytes() < kMostBytes && !requestWaiting()) {
        uint32_t count = 0;
        if (std::optional<OraError> err = stepRows(m_ahead.rows(), kStep, count, &m_ahead))
            m_ahead.fail(*err);
    }
}

uint64_t Session::keepLobValue(int column, bool clob)
{
    const bool text = sqlite3_column_type(m_cursor, column) == SQLITE_TEXT;
    const char *p = text ? reinterpret_cast<const char *>(sqlite3_column_text(m_cursor, column))
                         : static_cast<const char *>(sqlite3_column_blob(m_cursor, column));
    return m_cursorLobValues.keep(clob, p ? p : "",
                                  static_cast<size_t>(sqlite3_column_bytes(m_cursor, column)));
}

bool Session::requestWaiting() const
{
    pollfd p{m_fd, POLLIN, 0};
    return m_requests.holdsBytes() || ::poll(&p, 1, 0) != 0;
}

} // namespace standin::server
