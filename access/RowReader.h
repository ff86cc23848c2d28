#pragma once

// The one way jobs read a statement's rows. The result's own fetches answer nothing both after the
// last row and after a failed fetch; a read through RowReader always ends with an outcome that says
// which, taken from the statement and the result themselves, never from a connection message that a
// later statement may have replaced or cleared.

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>

class SQLConnectionBase;
class SQLResult;
struct tabu_row;
struct tabu_st_table_st;

// How a read of rows ended: every row arrived, a failure cut it (with the error), or the reader
// stopped on purpose before the end.
class RowsOutcome
{
public:
    enum class End { AllRows, Cut, Stopped };
    static RowsOutcome allRows(uint64_t rows) { return {End::AllRows, {}, rows}; }
    static RowsOutcome cut(const QString &error, uint64_t rows);
    static RowsOutcome stopped(uint64_t rows) { return {End::Stopped, {}, rows}; }

    bool isComplete() const { return m_end == End::AllRows; }
    bool isCut() const { return m_end == End::Cut; }
    bool wasStopped() const { return m_end == End::Stopped; }
    End end() const { return m_end; }
    // Never empty for a cut.
    const QString &error() const { return m_error; }
    // The rows handed out before the end.
    uint64_t rows() const { return m_rows; }

private:
    RowsOutcome(End end, QString error, uint64_t rows) : m_end(end), m_error(std::move(error)), m_rows(rows)
    {
    }
    End m_end;
    QString m_error;
    uint64_t m_rows;
};

enum class RowForm { Arrays, Dictionaries };

// Reads one result's rows, one at a time or in batches, and remembers how the read ended. The result
// is ended (fetchIsOver) when the rows end, are cut, or the reader is destroyed.
class RowReader
{
public:
    // A statement that failed (null result) is a cut before the first row, with statementError.
    explicit RowReader(std::unique_ptr<SQLResult> result, const QString &statementError = {});
    // Runs the statement on the connection, on the caller's thread (a job's own).
    static RowReader ofQuery(SQLConnectionBase &connection, const QString &statement);
    ~RowReader();
    RowReader(RowReader &&) noexcept;
    RowReader &operator=(RowReader &&) noexcept;

    // The next row (values as fetchRowAsArray converts them); false at the end or at a cut, outcome()
    // tells which.
    bool next(QVariantList *row);
    bool nextDictionary(QVariantMap *row);
    // The next batch of at most maxRows rows (QVariantList or QVariantMap each); false when none is left.
    bool nextBatch(uint64_t maxRows, RowForm form, QVariantList *rows);
    // The next row as the result holds its bytes, valid until the next call; null at the end or a cut.
    const tabu_row *nextRaw(uint64_t rowsPerFetch);
    // Appends the next block of at most maxRows rows to table as the result holds their bytes; 0 at the
    // end or a cut.
    uint64_t nextBlock(tabu_st_table_st *table, uint64_t maxRows);

    // Ends the read before the last row on purpose.
    void stop();
    bool isOver() const { return m_over; }
    // Meaningful once a read answered false (or after stop()); before that, "all rows so far".
    RowsOutcome outcome() const;
    // The result, for its fields and raw value conversion; null when the statement failed.
    SQLResult *result() const { return m_result.get(); }

private:
    void finish(); // notes how the rows ended and ends the result
    std::unique_ptr<SQLResult> m_result;
    QString m_error;
    uint64_t m_rows = 0;
    bool m_over = false;
    bool m_stopped = false;
    struct RawRows;
    std::unique_ptr<RawRows> m_raw;
};

// Hands every batch of the statement's rows to each, which answers false to stop reading.
using RowBatchConsumer = std::function<bool(const QVariantList &rows)>;
RowsOutcome ReadRows(RowReader &reader, uint64_t batchRows, RowForm form, const RowBatchConsumer &each);
RowsOutcome ReadQueryRows(SQLConnectionBase &connection, const QString &statement, uint64_t batchRows,
                          RowForm form, const RowBatchConsumer &each);
// Every row of the statement appended to rows; on a cut, rows holds what arrived (callers that must
// not act on a short list look at the outcome first).
RowsOutcome ReadAllRows(SQLConnectionBase &connection, const QString &statement, RowForm form,
                        QVariantList *rows, uint64_t batchRows = 100);
