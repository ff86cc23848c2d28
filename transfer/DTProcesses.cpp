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

DTSQLDataResult::DTSQLDataResult(std::unique_ptr<SQLResult> result) : m_result(std::move(result)) {}

DTSQLDataResult::~DTSQLDataResult() = default;

QVariant DTSQLDataResult::fetchRowAsArray()
{
    // Rows are fetched a few at a time: a fetch of one row sets up every column's buffers anew.
    if (m_next >= m_rows.size()) {
        m_rows = m_result->fetchRowsAsArrays(rowsPerFetch()).toList();
        m_next = 0;
        if (m_rows.isEmpty())
            return QVariant();
    }
    return std::exchange(m_rows[m_next++], QVariant());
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
    m_rows.clear();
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
