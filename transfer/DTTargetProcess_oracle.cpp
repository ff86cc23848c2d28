#include "transfer/DTTargetProcess_oracle.h"

#include "access/SQLConnection.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "transfer/DTTransfer.h"

DTTargetProcess_oracle::DTTargetProcess_oracle(DTTransfer &transfer)
    : DTTargetProcess(transfer), m_connection(transfer.targetConnection()),
      m_rows(DTRowStatements::OptionsOfProfile(*transfer.profile(), transfer.isOutputToServer()),
             transfer.targetConnection().get(), targetSchemaName())
{
    m_schema = TAdmSchema::GetInstanceByContext(m_connection);
    m_schema->setName(targetSchemaName());
}

QString DTTargetProcess_oracle::targetSchemaName() const
{
    const TAdmDataTransferProfile &profile = *m_transfer.profile();
    if (m_transfer.isOutputToServer() && !profile.toServerDatabaseName().isEmpty())
        return profile.toServerDatabaseName();
    return profile.sourceDatabaseName();
}

DTTargetProcess_oracle::~DTTargetProcess_oracle() = default;

void DTTargetProcess_oracle::addStatement(const QString &text, const char *terminator, uint64_t load,
                                          const QString &message)
{
    DTData item(text);
    item.setCloseDelimiter(QLatin1String(terminator));
    item.setLoad(load);
    if (!message.isEmpty())
        item.setMessage(message);
    m_transfer.addData(std::move(item));
}

void DTTargetProcess_oracle::addHeader(const QString &title)
{
    if (m_transfer.isOutputToServer())
        return;
    m_transfer.addData(
        DTData(QStringLiteral("-- ----------------------------\n--  %1\n-- ----------------------------")
                   .arg(InComment(title))));
}

void DTTargetProcess_oracle::addFooter()
{
    if (!m_transfer.isOutputToServer())
        m_transfer.addData(DTData(QString()));
}

QString DTTargetProcess_oracle::targetName(const QString &name) const
{
    const QString quoted = FormatIdent(name, m_connection.get());
    if (!m_transfer.profile()->isIncludeSchemaNameInStatements())
        return quoted;
    return FormatIdent(targetSchemaName(), m_connection.get()) + QLatin1Char('.') + quoted;
}

std::shared_ptr<TAdmObject> DTTargetProcess_oracle::convertObject(const std::shared_ptr<TAdmObject> &object)
{
    // A sequence's or a routine's statement is text of its own: it is written as the source read it.
    if (std::dynamic_pointer_cast<TAdmSequence_oracle>(object) ||
        std::dynamic_pointer_cast<TAdmStoredProc_oracle>(object))
        return object;
    const auto table = std::dynamic_pointer_cast<TAdmTable>(object);
    if (!table)
        return nullptr;
    // The copy the target writes is bound to the engine's target connection, never to the source's model.
    std::shared_ptr<TAdmTable> copy = table->cloneTableWithConnection(m_connection);
    copy->setHolder(m_schema);
    copy->setConnection(m_connection);
    copy->setNewTable(true);
    TableSQLGenerateOptions options;
    options.includePrimaryKeys = table->tableTypeID() == kTableTypeIndexOrganized;
    copy->SetGenerateTableSQLOptions(options);
    return copy;
}

void DTTargetProcess_oracle::processObject(const std::shared_ptr<TAdmObject> &object)
{
    if (const auto sequence = std::dynamic_pointer_cast<TAdmSequence_oracle>(object)) {
        processSequence(*sequence);
        return;
    }
    if (const auto routine = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(object)) {
        processRoutine(*routine);
        return;
    }
    const auto table = std::dynamic_pointer_cast<TAdmTable>(object);
    // A table class that reads no columns gives no definition.
    if (!table || table->GetFieldDefs().isEmpty())
        return;
    QStringList statements, others;
    table->PrepareAlterSQL(&statements, &others, nullptr);
    if (statements.isEmpty())
        return;
    const QString name = targetName(table->name());
    addHeader(QStringLiteral("Table structure for %1").arg(table->name()));
    if (m_transfer.profile()->isDropTableBeforeCreate())
        addStatement(QStringLiteral("DROP TABLE %1").arg(name), sqlDelimiter, 0,
                     QStringLiteral("Drop table: %1").arg(name));
    // The table's own load goes with its CREATE statement.
    for (qsizetype i = 0; i < statements.size(); ++i)
        addStatement(statements.at(i), sqlDelimiter, i == 0 ? 1 : 0,
                     i == 0 ? QStringLiteral("Create table: %1").arg(name) : QString());
    for (const QString &statement : others)
        addStatement(statement, sqlDelimiter);
    addFooter();
}

void DTTargetProcess_oracle::processRoutine(TAdmStoredProc_oracle &routine)
{
    // Procedures and functions alike; the definition begins with CREATE OR REPLACE when objects are
    // dropped first.
    const QString text = routine.GetAddChangeSQL(nullptr, QString(), m_connection.get(), false);
    if (text.isEmpty())
        return;
    addHeader(QStringLiteral("Function structure for %1").arg(routine.name()));
    addStatement(text, plsqlDelimiter, 1,
                 QStringLiteral("Create function: %1").arg(targetName(routine.name())));
    addFooter();
}

void DTTargetProcess_oracle::processSequence(const TAdmSequence_oracle &sequence)
{
    const QString text = sequence.GetAddChangeSQL(nullptr, sequence.name(), false);
    if (text.isEmpty())
        return;
    const QString name = targetName(sequence.name());
    addHeader(QStringLiteral("Sequence structure for %1").arg(sequence.name()));
    if (m_transfer.profile()->isDropTableBeforeCreate())
        addStatement(QStringLiteral("DROP SEQUENCE %1").arg(name), sqlDelimiter, 0,
                     QStringLiteral("Drop sequence: %1").arg(name));
    addStatement(text, sqlDelimiter, 1, QStringLiteral("Create sequence: %1").arg(name));
    addFooter();
}

void DTTargetProcess_oracle::switchToHandleDataForTable(const std::shared_ptr<TAdmTable> &table)
{
    m_table = table;
    m_rows.switchToTable(table ? table->name() : QString());
}

void DTTargetProcess_oracle::setDataFields(const QList<SQLDatasetField> &fields)
{
    // Rows that change server type are written after the target's column definitions.
    if (DTRowStatements::IsConversionMode(*m_transfer.profile(), m_transfer.isOutputToServer()) && m_table)
        m_rows.setColumnDefinitions(m_table->GetFieldDefs());
    else
        m_rows.setDataFields(fields);
}

void DTTargetProcess_oracle::runBeginOptionsForData()
{
    addHeader(QStringLiteral("Records of %1").arg(m_table->name()));
}

void DTTargetProcess_oracle::processData(const QVariantList &row)
{
    if (std::optional<DTData> item = m_rows.itemForRow(row))
        m_transfer.addData(std::move(*item));
}

void DTTargetProcess_oracle::runEndOptionsForData()
{
    if (m_transfer.profile()->isUseTransaction())
        addStatement(QStringLiteral("COMMIT"), sqlDelimiter, 0,
                     QStringLiteral("End transaction on target server"));
    addFooter();
}
