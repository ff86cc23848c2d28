#pragma once

#include "access/DBSocket.h"

// Immutable snapshot of a finished statement's status.
class BasicResultInfo : public BasicResultInfoProtocol
{
public:
    BasicResultInfo() = default;
    // Copies all six values; a missing source gives false, zeros and none.
    explicit BasicResultInfo(const BasicResultInfoProtocol *source);
    static std::shared_ptr<BasicResultInfo> initWithSomeResultInfo(const BasicResultInfoProtocol *source);

    bool hasABadState() const override { return m_hasABadState; }
    uint64_t getAffectedRows() const override { return m_affectedRows; }
    uint64_t getWarningCount() const override { return m_warningCount; }
    QVariant getInsertId() const override { return m_insertId; }
    QString getErrorMessage() const override { return m_errorMessage; }
    QString getQueryInfo() const override { return m_queryInfo; }

private:
    bool m_hasABadState = false;
    uint32_t m_warningCount = 0;
    uint64_t m_affectedRows = 0;
    QVariant m_insertId;
    QString m_errorMessage;
    QString m_queryInfo;
};
