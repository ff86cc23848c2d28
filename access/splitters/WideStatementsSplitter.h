#pragma once

#include "access/splitters/AnsiStatementsSplitter.h"

// Splits UTF-16 text in machine byte order; offsets are UTF-16 code units from the buffer start.
class WideStatementsSplitter : public StatementsSplitterBase
{
public:
    explicit WideStatementsSplitter(std::shared_ptr<SQLContext> context);

    const QStringList &splitStatements(const QByteArray &data) override;
    const QStringList &splitStatements(const QString &text);
    QString lastUncutPortion() const override { return m_uncutPortion; }

private:
    const QStringList &split(const char16_t *text, size_t length);

    QString m_uncutPortion;
};
