/*
 * Reads a result's rows as lists, maps or raw table rows and keeps enough state to say afterwards
 * why the reading ended. The fetching methods share one row count and one over flag, and a fetch
 * that yields nothing leads to finish(), which asks the result whether an error was behind it.
 * outcome() then derives its answer from the stored error and the stop flag. The free functions at
 * the end drive a reader in a loop and return that outcome.
 */
#include "access/RowReader.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "access/tabu_table.h"

RowsOutcome RowsOutcome::cut(const QString &error, uint64_t rows)
{
    // A cut whose cause no one named is still a cut.
    return {End::Cut, error.isEmpty() ? QStringLiteral("The rows ended before the last one.") : error, rows};
}

// Buffer for nextRaw. The flag makes sure that the table is freed only after tabu_table_init_rows
// has set it up.
struct RowReader::RawRows
{
    tabu_table table{};
    uint64_t next = 0;
    bool initialised = false;
    ~RawRows()
    {
        if (initialised)
            tabu_table_free(table);
    }
};

RowReader::RowReader(std::unique_ptr<SQLResult> result, const QString &statementError)
    : m_result(std::move(result)), m_error(statementError)
{
    // A result that comes with an error message is treated as failed too: it is ended at once and
    // no row is read from it.
    if (!m_result || !m_error.isEmpty()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("The statement returned no rows to read.");
        m_over = true;
        finish();
    }
}

RowReader RowReader::ofQuery(SQLConnectionBase &connection, const QString &statement)
{
    // Cleared first, so that a message left by an earlier statement is not taken for a failure of
    // this one.
    connection._clearErrorBuffer();
    std::unique_ptr<SQLResult> result = connection.queryString(statement);
    return RowReader(std::move(result), connection.getLastErrorMessage());
}

RowReader::~RowReader()
{
    if (m_result)
        m_result->fetchIsOver();
}

RowReader::RowReader(RowReader &&) noexcept = default;
RowReader &RowReader::operator=(RowReader &&) noexcept = default;

void RowReader::finish()
{
    m_over = true;
    if (m_result) {
        // The error is fetched before fetchIsOver ends the result. An error already known is kept,
        // and a deliberate stop does not ask for one.
        if (m_error.isEmpty() && !m_stopped)
            m_error = m_result->fetchError();
        m_result->fetchIsOver();
    }
}

bool RowReader::nextBatch(uint64_t maxRows, RowForm form, QVariantList *rows)
{
    if (m_over || maxRows == 0)
        return false;
    const QVariant batch = form == RowForm::Arrays ? m_result->fetchRowsAsArrays(maxRows)
                                                   : m_result->fetchRowsAsDictionaries(maxRows);
    // An invalid batch means either the end or a failure; finish() finds out which.
    if (!batch.isValid()) {
        finish();
        return false;
    }
    const QVariantList list = batch.toList();
    m_rows += static_cast<uint64_t>(list.size());
    *rows = list;
    // A short batch may also be a cut: the next call finds the result's error.
    return true;
}

bool RowReader::next(QVariantList *row)
{
    QVariantList rows;
    if (!nextBatch(1, RowForm::Arrays, &rows) || rows.isEmpty())
        return false;
    *row = rows.first().toList();
    return true;
}

bool RowReader::nextDictionary(QVariantMap *row)
{
    QVariantList rows;
    if (!nextBatch(1, RowForm::Dictionaries, &rows) || rows.isEmpty())
        return false;
    *row = rows.first().toMap();
    return true;
}

const tabu_row *RowReader::nextRaw(uint64_t rowsPerFetch)
{
    if (m_over)
        return nullptr;
    if (!m_raw)
        m_raw = std::make_unique<RawRows>();
    RawRows &raw = *m_raw;
    // Refills only when the buffered rows are used up. With 2 rows per fetch and 3 rows in all,
    // calls 1 and 3 fetch, call 2 is served from the buffer, and call 4 fetches nothing and ends
    // the read. Freeing the old table is what invalidates the row handed out before.
    if (!raw.initialised || raw.next >= raw.table.row_count) {
        if (raw.initialised)
            tabu_table_free(raw.table);
        tabu_table_init_rows(&raw.table, static_cast<uint32_t>(m_result->numOfFields()));
        raw.initialised = true;
        raw.next = 0;
        if (m_result->fetchRowsMaxCount(&raw.table, rowsPerFetch == 0 ? 1 : rowsPerFetch) == 0) {
            finish();
            return nullptr;
        }
    }
    // Counts rows handed out, not rows fetched: stopping after 3 of 100 buffered rows reports 3.
    ++m_rows;
    return tabu_table_row(&raw.table, raw.next++);
}

uint64_t RowReader::nextBlock(tabu_table *table, uint64_t maxRows)
{
    if (m_over)
        return 0;
    const uint64_t got = m_result->fetchRowsMaxCount(table, maxRows == 0 ? 1 : maxRows);
    if (got == 0) {
        finish();
        return 0;
    }
    m_rows += got;
    return got;
}

void RowReader::stop()
{
    // A read that has already ended keeps its outcome; a late stop does not turn it into Stopped.
    if (m_over)
        return;
    m_stopped = true;
    finish();
}

RowsOutcome RowReader::outcome() const
{
    // The error is tested first, so a failure is never reported as a stop or as a complete read.
    if (!m_error.isEmpty())
        return RowsOutcome::cut(m_error, m_rows);
    if (m_stopped)
        return RowsOutcome::stopped(m_rows);
    return RowsOutcome::allRows(m_rows);
}

RowsOutcome ReadRows(RowReader &reader, uint64_t batchRows, RowForm form, const RowBatchConsumer &each)
{
    QVariantList rows;
    while (reader.nextBatch(batchRows, form, &rows)) {
        // The refused batch still counts: with batches of 100, refusing the second gives Stopped
        // with 200 rows.
        if (!each(rows)) {
            reader.stop();
            break;
        }
    }
    return reader.outcome();
}

RowsOutcome ReadQueryRows(SQLConnectionBase &connection, const QString &statement, uint64_t batchRows,
                          RowForm form, const RowBatchConsumer &each)
{
    RowReader reader = RowReader::ofQuery(connection, statement);
    return ReadRows(reader, batchRows, form, each);
}

RowsOutcome ReadAllRows(SQLConnectionBase &connection, const QString &statement, RowForm form,
                        QVariantList *rows, uint64_t batchRows)
{
    // The consumer never refuses a batch, so the outcome is either complete or cut. Entries
    // already in rows stay in front.
    return ReadQueryRows(connection, statement, batchRows, form, [rows](const QVariantList &batch) {
        *rows += batch;
        return true;
    });
}
