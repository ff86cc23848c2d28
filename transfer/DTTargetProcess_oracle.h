#pragma once

// The writing side of a transfer onto Oracle: a table's DROP and CREATE statements from the table
// model, a routine's and a sequence's from their models, in a file under their section comments, and the
// table's rows as INSERT statements.

#include "transfer/DTProcesses.h"
#include "transfer/DTRowStatements.h"

#include <QString>

class SQLConnection;
class TAdmSchema;
class TAdmSequence_oracle;
class TAdmStoredProc_oracle;

class DTTargetProcess_oracle : public DTTargetProcess
{
public:
    explicit DTTargetProcess_oracle(DTTransfer &transfer);
    ~DTTargetProcess_oracle() override;

    std::shared_ptr<TAdmObject> convertObject(const std::shared_ptr<TAdmObject> &object) override;
    void processObject(const std::shared_ptr<TAdmObject> &object) override;
    void switchToHandleDataForTable(const std::shared_ptr<TAdmTable> &table) override;
    void setDataFields(const QList<SQLDatasetField> &fields) override;
    void runBeginOptionsForData() override;
    void processData(const QVariantList &row) override;
    void runEndOptionsForData() override;

private:
    void processRoutine(TAdmStoredProc_oracle &routine);
    void processSequence(const TAdmSequence_oracle &sequence);
    // The section comment and the blank line after it; a server gets neither.
    void addHeader(const QString &title);
    void addFooter();
    void addStatement(const QString &text, const char *terminator, uint64_t load = 0,
                      const QString &message = QString());
    QString targetName(const QString &name) const;
    // The schema the statements name: the target schema on a server, the source's own in a file.
    QString targetSchemaName() const;

    std::shared_ptr<SQLConnection> m_connection;
    std::shared_ptr<TAdmSchema> m_schema;
    std::shared_ptr<TAdmTable> m_table;
    DTRowStatements m_rows;
};
