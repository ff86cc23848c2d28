#include "transfer/DTProcesses.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "transfer/DTSourceProcess_oracle.h"
#include "transfer/DTTargetProcess_oracle.h"
#include "transfer/DTTransfer.h"

#include <algorithm>
#include <utility>

bool RowsChangeServerType(const TAdmDataTransferProfile &profile)
{
    if (profile.isToServer())
        return profile.toServerConnectionType() != profile.sourceConnectionType();
    return profile.isToFile() && !profile.toFileSameAsSource() &&
           int32_t(profile.toFileServerType()) != profile.sourceConnectionType();
}

DTSQLDataResult::DTSQLDataResult(std::unique_ptr<SQLResult> result) : m_result(std::move(result))
{
    tabu_table_init_rows(&m_rows, uint32_t(m_result->numOfFields()));
}

DTSQLDataResult::~DTSQLDataResult()
{
    tabu_table_free(m_rows);
}

const tabu_row *DTSQLDataResult::fetchRawRow()
{
    // Rows are fetched a few at a time: a fetch of one row sets up every column's buffers anew.
    m_askedTheServer = m_next >= m_rows.row_count;
    if (m_askedTheServer) {
        const uint32_t columns = m_rows.column_count;
        tabu_table_free(m_rows);
        tabu_table_init_rows(&m_rows, columns);
        m_next = 0;
        if (m_result->fetchRowsMaxCount(&m_rows, rowsPerFetch()) == 0)
            return nullptr;
    }
    return tabu_table_row(&m_rows, m_next++);
}

QVariant DTSQLDataResult::fetchRowAsArray()
{
    const tabu_row *row = fetchRawRow();
    if (!row)
        return QVariant();
    QVariantList values;
    values.reserve(m_rows.column_count);
    for (uint32_t c = 0; c < m_rows.column_count; ++c)
        values.append(m_result->valueOfRawRow(*row, c));
    return values;
}

bool DTSQLDataResult::hasRawRows() const
{
    // The raw bytes are read as text only where every text of the result has the same bytes.
    return m_result->encoding() == kStringEncodingUTF8;
}

QVariant DTSQLDataResult::valueOfRawRow(const tabu_row &row, uint32_t column)
{
    return m_result->valueOfRawRow(row, column);
}

RawValueForm DTSQLDataResult::rawValueForm(uint32_t column)
{
    return m_result->rawValueForm(column);
}

uint64_t DTSQLDataResult::rowsPerFetch()
{
    if (m_rowsPerFetch == 0) {
        const QList<SQLDatasetField> fields = m_result->fetchFields();
        const bool large = std::any_of(fields.begin(), fields.end(), [](const SQLDatasetField &f) {
            return f.typeIsBLOB() || f.typeIsText() || f.typeIsOracleCLOB() || f.typeIsOracleLONG() ||
                   f.typeIsNTY() || f.typeIsGeometry();
        });
        m_rowsPerFetch = large || fields.isEmpty() ? kRowsPerFetch : kSmallRowsPerFetch;
    }
    return m_rowsPerFetch;
}

QList<SQLDatasetField> DTSQLDataResult::fetchFields()
{
    return m_result->fetchFields();
}

void DTSQLDataResult::fetchIsOver()
{
    const uint32_t columns = m_rows.column_count;
    tabu_table_free(m_rows);
    tabu_table_init_rows(&m_rows, columns);
    m_next = 0;
    m_result->fetchIsOver();
}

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
