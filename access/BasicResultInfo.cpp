#include "access/BasicResultInfo.h"

BasicResultInfo::BasicResultInfo(const BasicResultInfoProtocol *source)
{
    if (source == nullptr)
        return;
    m_hasABadState = source->hasABadState();
    m_warningCount = static_cast<uint32_t>(source->getWarningCount());
    m_affectedRows = source->getAffectedRows();
    m_insertId = source->getInsertId();
    m_errorMessage = source->getErrorMessage();
    m_queryInfo = source->getQueryInfo();
}

std::shared_ptr<BasicResultInfo>
BasicResultInfo::initWithSomeResultInfo(const BasicResultInfoProtocol *source)
{
    return std::make_shared<BasicResultInfo>(source);
}
