#pragma once

// The reading side of a transfer from an Oracle schema: the selected tables, views, routines and
// sequences of the source schema, the tables' row counts (under a share lock when asked), each
// object's details just before it is converted, and the tables' rows, whole or page by page.

#include "transfer/DTProcesses.h"

#include "model/DefinitionRead.h"
#include "model/format/NonFlattenPath.h"

#include <QList>

class TAdmSchema;

class DTSourceProcess_oracle : public DTSourceProcess
{
public:
    explicit DTSourceProcess_oracle(DTTransfer &transfer);
    ~DTSourceProcess_oracle() override;

    void prepareObjects() override;
    void runBeginOptions() override;
    void runEndOptions() override;
    uint64_t numberOfObjects() const override { return uint64_t(m_objects.size()); }
    uint64_t totalRowsCount() const override;
    std::shared_ptr<TAdmObject> objectAtIndex(uint64_t index) override;
    QString objectTitle(uint64_t index) const override;
    QList<std::shared_ptr<TAdmTable>> tablesReferringToTheRun() const override { return m_referring; }
    QList<QPair<QString, QString>> unseenReferencesToTheRun() const override { return m_unseen; }
    std::unique_ptr<DTDataResult> dataResultForTable(TAdmTable &table, uint64_t offset,
                                                     int64_t limit) override;

private:
    // The objects in transfer order: the tables, the views, the procedures, the functions, the
    // sequences.
    void prepareTables();
    // The schema's other tables with a foreign key to a chosen one.
    void noteTablesReferringToTheChosen();
    // The tables of other schemas with a foreign key to a table of the run, as the session sees them.
    void noteTablesOfOtherSchemasReferring();
    void prepareViews();
    void prepareRoutines();
    void prepareSequences();
    // Logs and keeps the schema's objects of kinds no transfer writes.
    void noteKindsNotTransferred();
    // The chosen names found by find, in order; a missing one is logged as missing says.
    template <class Find>
    void collectChosen(const QList<NonFlattenPath> &chosen, const char *missing, Find find);
    // YES when the kind was loaded; a load error is logged as the step.
    bool loaded(const QString &step);
    // The details a table's statements are made of, and how their reads ended.
    DefinitionRead loadTableDetails(TAdmTable &table);
    uint64_t queryRowsCountForTable(const TAdmTable &table);

    std::shared_ptr<TAdmSchema> m_schema;
    QList<std::shared_ptr<TAdmObject>> m_objects;
    QList<std::shared_ptr<TAdmTable>> m_tables;
    QList<uint64_t> m_rowsCount;
    QList<std::shared_ptr<TAdmTable>> m_referring;
    QList<std::shared_ptr<TAdmSchema>> m_otherSchemas;
    QList<QPair<QString, QString>> m_unseen;
};

// The statement of a table's rows: all of them (limit 0), or the page of limit rows from offset in
// the order given (quoted key columns; empty: the row identifiers), each row followed by its row
// identifier and row number.
QString OracleTableRowsStatement(const QString &qualifiedName, uint64_t offset, int64_t limit,
                                 const QString &order = QString());
