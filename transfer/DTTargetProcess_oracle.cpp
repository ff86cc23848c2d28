#include "transfer/DTTargetProcess_oracle.h"

#include "access/SQLConnection.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "platform/NullValue.h"
#include "transfer/DTTransfer.h"

namespace {
const QString kOracleDateFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS");
const QString kOracleTimestampFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF");
const QString kOracleTimestampTZFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF TZR");
} // namespace

DTTargetProcess_oracle::DTTargetProcess_oracle(DTTransfer &transfer)
    : DTTargetProcess(transfer), m_connection(transfer.targetConnection())
{
    m_schema = TAdmSchema::GetInstanceByContext(m_connection);
    m_schema->setName(transfer.profile()->sourceDatabaseName());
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
    return QStringLiteral("%1.%2").arg(
        FormatIdent(m_transfer.profile()->sourceDatabaseName(), m_connection.get()), quoted);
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
    m_fields.clear();
    m_insertHead.clear();
    m_firstRecord = true;
}

bool DTTargetProcess_oracle::ignoreField(const SQLDatasetField &field) const
{
    return m_transfer.profile()->isIgnoreBLOB() && (field.typeIsBLOB() || field.typeIsOracleCLOB() ||
                                                    field.typeIsOracleLONG() || field.typeIsOracleRAW());
}

void DTTargetProcess_oracle::setDataFields(const QList<SQLDatasetField> &fields)
{
    m_fields = fields;
    // Leaving out large objects needs the column list, as does a complete insert.
    QStringList columns;
    if (m_transfer.profile()->isIgnoreBLOB() || m_transfer.profile()->isUseCompleteInsert()) {
        for (const SQLDatasetField &field : fields) {
            if (!ignoreField(field))
                columns.append(FormatIdent(field.name(), m_connection.get()));
        }
    }
    const QString columnList =
        columns.isEmpty() ? QString() : QStringLiteral("(%1) ").arg(columns.join(QStringLiteral(", ")));
    m_insertHead = QStringLiteral("INSERT INTO %1 %2VALUES (").arg(targetName(m_table->name()), columnList);
}

void DTTargetProcess_oracle::runBeginOptionsForData()
{
    addHeader(QStringLiteral("Records of %1").arg(m_table->name()));
}

QString DTTargetProcess_oracle::valueText(const SQLDatasetField &field, const QVariant &value) const
{
    const SQLContext *target = m_connection.get();
    if (IsNullValue(value))
        return FormatValue(value, target);
    if (field.typeIsOracleDate())
        return QStringLiteral("TO_DATE(%1,%2)")
            .arg(FormatValue(value, target), FormatValue(kOracleDateFormat, target));
    if (field.typeIsOracleTimestamp())
        return QStringLiteral("TO_TIMESTAMP(%1,%2)")
            .arg(FormatValue(value, target), FormatValue(kOracleTimestampFormat, target));
    if (field.typeIsOracleTimestampWithTimezone())
        return QStringLiteral("TO_TIMESTAMP_TZ(%1,%2)")
            .arg(FormatValue(value, target), FormatValue(kOracleTimestampTZFormat, target));
    if (field.typeIsOracleDSInterval())
        return QStringLiteral("TO_DSINTERVAL(%1)").arg(FormatValue(value, target));
    if (field.typeIsOracleYMInterval())
        return QStringLiteral("TO_YMINTERVAL(%1)").arg(FormatValue(value, target));
    if (field.typeIsNTY() && value.typeId() == QMetaType::QString)
        return value.toString();
    return FormatValue(value, target);
}

void DTTargetProcess_oracle::processData(const QVariantList &row)
{
    QStringList texts;
    for (qsizetype i = 0; i < row.size() && i < m_fields.size(); ++i) {
        if (!ignoreField(m_fields.at(i)))
            texts.append(valueText(m_fields.at(i), row.at(i)));
    }
    if (texts.isEmpty())
        return;
    DTData item(m_insertHead + texts.join(QStringLiteral(", ")) + QLatin1Char(')'));
    item.setCloseDelimiter(QLatin1String(sqlDelimiter));
    item.setLoad(1);
    item.setSize(uint64_t(item.sql().size()) * sizeof(QChar));
    if (m_firstRecord)
        item.setMessage(QStringLiteral("Start transfer data for table: %1")
                            .arg(FormatIdent(m_table->name(), m_connection.get())));
    m_firstRecord = false;
    m_transfer.addData(std::move(item));
}

void DTTargetProcess_oracle::runEndOptionsForData()
{
    if (m_transfer.profile()->isUseTransaction())
        addStatement(QStringLiteral("COMMIT"), sqlDelimiter, 0,
                     QStringLiteral("End transaction on target server"));
    addFooter();
}
