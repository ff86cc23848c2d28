/*
 * Declares the shared base that keeps options and results between calls, and the splitter for byte
 * scripts built on it. Settings take effect at the next splitStatements, which replaces the
 * results of the one before.
 */
#pragma once

#include "access/splitters/SplitterScanner.h"
#include "access/splitters/StatementsSplitter.h"

// The fields and settings both splitters share; the rules come from the context's server type.
class StatementsSplitterBase : public StatementsSplitter
{
public:
    explicit StatementsSplitterBase(std::shared_ptr<SQLContext> context);

    void setDefaultDelimiter(const QString &delimiter) override;
    QString getCurrentDelimiter() const override;
    void setStringEscapeChar(char16_t escape) override { m_options.escapeChar = escape; }
    void setChopComments(bool chop) override { m_options.chopComments = chop; }
    void setExcludeUncutPortion(bool exclude) override { m_fExcludeUncutPortion = exclude; }
    void setSplitsOnlyFirstTwoStatements(bool onlyTwo) override { m_options.stopOnThirdStatement = onlyTwo; }
    uint64_t getOffsetLastEOS() const override { return m_offsetLastEOS; }

protected:
    std::shared_ptr<SQLContext> m_context;
    splitter::ScanOptions m_options;
    bool m_fExcludeUncutPortion = false;
    // Counted from the start of the data given to the latest split, not from the start of a longer
    // script fed in pieces.
    uint64_t m_offsetLastEOS = kNoStatementEnd;
    QStringList m_statements;
};

// Splits bytes in a script encoding; offsets are byte offsets.
class AnsiStatementsSplitter : public StatementsSplitterBase
{
public:
    AnsiStatementsSplitter(std::shared_ptr<SQLContext> context, uint64_t scriptEncoding);

    const QStringList &splitStatements(const QByteArray &data) override;
    QString lastUncutPortion() const override;

private:
    uint64_t m_encoding;
    // Kept as raw bytes and decoded in lastUncutPortion; empty unless the uncut portion is
    // excluded.
    QByteArray m_uncutPortion;
};
