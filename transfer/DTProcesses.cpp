/*
 * Reads a query's rows for a transfer and picks the source and target processes by server type.
 * DTSQLDataResult drives one RowReader: nextRow converts a whole row, while fetchRawRow hands the
 * row out unconverted for valueOfRawRow to read column by column. Both advance the same reader
 * with one fetch size, settled on first use from the column types.
 */
#include "transfer/DTProcesses.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "transfer/DTSourceProcess_oracle.h"
#include "transfer/DTTargetProcess_oracle.h"
#include "transfer/DTTransfer.h"

#include <algorithm>
#include <utility>

// A file written in the source's own format answers false, whatever server type the profile holds
// for files.
bool RowsChangeServerType(const TAdmDataTransferProfile &profile)
{
    if (profile.isToServer())
        return profile.toServerConnectionType() != profile.sourceConnectionType();
    return profile.isToFile() && !profile.toFileSameAsSource() &&
           int32_t(profile.toFileServerType()) != profile.sourceConnectionType();
}

DTSQLDataResult::DTSQLDataResult(RowReader reader) : m_reader(std::move(reader)) {}

const tabu_row *DTSQLDataResult::fetchRawRow()
{
    // Rows are fetched a few at a time: a fetch of one row sets up every column's buffers anew.
    return m_reader.nextRaw(rowsPerFetch());
}

// An invalid QVariant means no row came, whether the rows ended or were cut; outcome() tells
// which.
QVariant DTSQLDataResult::nextRow()
{
    const tabu_row *row = fetchRawRow();
    if (!row)
        return QVariant();
    SQLResult &result = *m_reader.result();
    const auto columns = uint32_t(result.numOfFields());
    QVariantList values;
    values.reserve(columns);
    for (uint32_t c = 0; c < columns; ++c)
        values.append(result.valueOfRawRow(*row, c));
    return values;
}

bool DTSQLDataResult::hasRawRows() const
{
    // The raw bytes are read as text only where every text of the result has the same bytes.
    return m_reader.result() && m_reader.result()->encoding() == kStringEncodingUTF8;
}

// Uses the result unchecked, so call it only with a row that fetchRawRow has just returned.
QVariant DTSQLDataResult::valueOfRawRow(const tabu_row &row, uint32_t column)
{
    return m_reader.result()->valueOfRawRow(row, column);
}

RawValueForm DTSQLDataResult::rawValueForm(uint32_t column)
{
    return m_reader.result()->rawValueForm(column);
}

uint64_t DTSQLDataResult::rowsPerFetch()
{
    if (m_rowsPerFetch == 0) {
        const QList<SQLDatasetField> fields = fetchFields();
        const bool large = std::any_of(fields.begin(), fields.end(), [](const SQLDatasetField &f) {
            return f.typeIsBLOB() || f.typeIsText() || f.typeIsOracleCLOB() || f.typeIsOracleLONG() ||
                   f.typeIsNTY() || f.typeIsGeometry();
        });
        // One CLOB among twenty columns is enough for 16 rows a fetch; without any large column it
        // is 1024. When no fields are known, the smaller count is taken.
        m_rowsPerFetch = large || fields.isEmpty() ? kRowsPerFetch : kSmallRowsPerFetch;
    }
    return m_rowsPerFetch;
}

QList<SQLDatasetField> DTSQLDataResult::fetchFields()
{
    return m_reader.result() ? m_reader.result()->fetchFields() : QList<SQLDatasetField>();
}

void DTSQLDataResult::fetchIsOver()
{
    // Before the rows ended, the read was stopped on purpose.
    m_reader.stop();
}

// Null for a missing connection or any server type but Oracle, so the caller must check.
std::unique_ptr<DTSourceProcess> DTSourceProcess::GetInstanceByDataTransfer(DTTransfer &transfer)
{
    const std::shared_ptr<SQLConnection> source = transfer.sourceConnection();
    if (source && source->serverType() == kServerTypeOracle)
        return std::make_unique<DTSourceProcess_oracle>(transfer);
    return nullptr;
}

std::unique_ptr<DTTargetProcess> DTTargetProcess::GetInstanceByDataTransfer(DTTransfer &transfer)
{
    const std::shared_ptr<SQLConnection> target = transfer.targetConnection();
    if (target && target->serverType() == kServerTypeOracle)
        return std::make_unique<DTTargetProcess_oracle>(transfer);
    return nullptr;
}
