#pragma once

// The two processes of a transfer, in the engine's calling order. The source process gathers the
// objects of the source connection and reads a table's rows; the target process turns objects and
// rows into output items (DTTransfer::addData). Both run on the producer thread, except the begin,
// end and cancel options, which the engine calls on its own thread while no producer runs.

#include "access/RawValueConversion.h"
#include "access/RowReader.h"
#include "access/SQLDatasetField.h"
#include "access/tabu_table.h"
#include "transfer/DTData.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

class DTTransfer;
class SQLResult;
class TAdmDataTransferProfile;
class TAdmObject;
class TAdmTable;

// A table's rows as the source reads them: rows as lists, the fields, and how the read ended.
class DTDataResult
{
public:
    virtual ~DTDataResult() = default;
    // An invalid value when no row is left.
    virtual QVariant nextRow() = 0;
    // Results that hold the fetched bytes hand the next row out as it is, valid until the next fetch
    // (null when no row is left), with its values as nextRow would convert them. Either way
    // of reading takes the next row.
    virtual bool hasRawRows() const { return false; }
    virtual const tabu_row *fetchRawRow() { return nullptr; }
    virtual QVariant valueOfRawRow(const tabu_row &, uint32_t) { return QVariant(); }
    virtual RawValueForm rawValueForm(uint32_t) { return RawValueForm::Other; }
    virtual QList<SQLDatasetField> fetchFields() = 0;
    virtual void fetchIsOver() = 0;
    // Once no row came: whether every row arrived, a failure cut the rows, or the read was stopped.
    virtual RowsOutcome outcome() const { return RowsOutcome::allRows(0); }
};

// The rows of a server's result, read through its RowReader; a statement that failed reads as a cut
// before the first row.
class DTSQLDataResult : public DTDataResult
{
public:
    explicit DTSQLDataResult(RowReader reader);
    QVariant nextRow() override;
    bool hasRawRows() const override;
    const tabu_row *fetchRawRow() override;
    QVariant valueOfRawRow(const tabu_row &row, uint32_t column) override;
    RawValueForm rawValueForm(uint32_t column) override;
    QList<SQLDatasetField> fetchFields() override;
    void fetchIsOver() override;
    RowsOutcome outcome() const override { return m_reader.outcome(); }

private:
    // Few enough that rows of large objects held here stay small beside the output queue's budget;
    // rows without a column that can hold a large value come a fetch array at a time, as each fetch
    // sets up every column's buffers anew.
    static constexpr uint64_t kRowsPerFetch = 16;
    static constexpr uint64_t kSmallRowsPerFetch = 1024;
    uint64_t rowsPerFetch();
    RowReader m_reader;
    uint64_t m_rowsPerFetch = 0; // decided at the first fetch
};

// The rows go to another server type than they come from: the target's columns are then all
// nullable, and a table's columns are read even when no structure is written.
bool RowsChangeServerType(const TAdmDataTransferProfile &profile);

class DTSourceProcess
{
public:
    explicit DTSourceProcess(DTTransfer &transfer) : m_transfer(transfer) {}
    virtual ~DTSourceProcess() = default;
    // By the source connection's server type; none for a type without a process.
    static std::unique_ptr<DTSourceProcess> GetInstanceByDataTransfer(DTTransfer &transfer);

    virtual void prepareObjects() {}
    virtual void runBeginOptions() {}
    virtual uint64_t numberOfObjects() const = 0;
    virtual uint64_t totalRowsCount() const { return 0; }
    virtual std::shared_ptr<TAdmObject> objectAtIndex(uint64_t index) = 0;
    // Rows from offset, at most limit of them (0: all); a failed query reads as rows cut before the first.
    virtual std::unique_ptr<DTDataResult> dataResultForTable(TAdmTable &table, uint64_t offset,
                                                             int64_t limit) = 0;
    virtual void runEndOptions() {}
    // The tables of the source schema outside the run whose foreign keys refer to one of its tables.
    virtual QList<std::shared_ptr<TAdmTable>> tablesReferringToTheRun() const { return {}; }
    // (schema, table of the run) for each other schema that holds REFERENCES on a table of the run and
    // none of whose keys to it the session reads: its keys, if any, are ones the session may not see.
    virtual QList<QPair<QString, QString>> unseenReferencesToTheRun() const { return {}; }
    // The object's kind and name, as a summary names it.
    virtual QString objectTitle(uint64_t index) const
    {
        (void)index;
        return QString();
    }

protected:
    DTTransfer &m_transfer;
};

class DTTargetProcess
{
public:
    explicit DTTargetProcess(DTTransfer &transfer) : m_transfer(transfer) {}
    virtual ~DTTargetProcess() = default;
    // By the target connection's server type; none for a type without a process.
    static std::unique_ptr<DTTargetProcess> GetInstanceByDataTransfer(DTTransfer &transfer);

    virtual void runBeginOptions() {}
    // The object as the target writes it; none skips it.
    virtual std::shared_ptr<TAdmObject> convertObject(const std::shared_ptr<TAdmObject> &object) = 0;
    virtual void processObject(const std::shared_ptr<TAdmObject> &object) = 0;
    // NO when the table was left out: its rows are not read.
    virtual bool acceptsRowsOf(const TAdmTable &table) const
    {
        (void)table;
        return true;
    }
    // The table whose rows follow; none after its last row.
    virtual void switchToHandleDataForTable(const std::shared_ptr<TAdmTable> &table) { (void)table; }
    virtual void setDataFields(const QList<SQLDatasetField> &fields) { (void)fields; }
    virtual void runBeginOptionsForData() {}
    virtual void processData(const QVariantList &row) = 0;
    // Rows that the target writes from their fetched bytes (after setDataFields), the same output as
    // processData of the converted row.
    virtual bool takesRawRowsOf(DTDataResult &result)
    {
        (void)result;
        return false;
    }
    virtual void processRawRow(const tabu_row &row, DTDataResult &result)
    {
        (void)row;
        (void)result;
    }
    virtual void runEndOptionsForData() {}
    // A table outside the run whose foreign keys refer to the run's tables (after the last object).
    virtual void processReferringTable(const std::shared_ptr<TAdmTable> &table) { (void)table; }
    // A schema that may hold keys to a table of the run that the session cannot read (after the tables
    // referring to the run).
    virtual void processUnseenReference(const QString &schema, const QString &table)
    {
        (void)schema;
        (void)table;
    }
    // Whether the rows of the table being handled go into a table of their own until they all arrived.
    virtual bool rowsGoAside() const { return false; }
    // In place of runEndOptionsForData when the rows of the table being handled did not all arrive
    // (begun: some were handed over): nothing made of them takes the table's place. Answers what of
    // the run those rows were, as the log names it.
    virtual QString abandonRowsOfTable(bool begun)
    {
        (void)begun;
        return QString();
    }
    virtual void processRemainData() {}
    virtual void runEndOptions() {}
    virtual void runCancelOptions() {}
    // What the statements held back for the end would have made, while they are still held.
    virtual QStringList pendingParts() const { return {}; }
    // Statements that undo what a run that stopped made aside (each keyed by rowsHeldIn); the engine
    // runs those whose new table has not taken its place.
    virtual QList<DTData> cleanupItems() const { return {}; }
    // Once every statement ran on a server: what the run made and the server holds invalid is
    // compiled again, and what stays invalid is named.
    virtual void checkMadeObjects() {}
    // At the end of a run on a server: work tables of the program's own naming that this run did not
    // make (an earlier run that was killed left them), each named with the statement that drops it.
    virtual void nameStrayWorkTables() {}

protected:
    DTTransfer &m_transfer;
};
