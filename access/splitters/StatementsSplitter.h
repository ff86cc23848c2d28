#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class SQLContext;

// Cuts an SQL script into statements without a grammar: quotes, comments, a one-character
// delimiter, Oracle terminator lines and PL/SQL blocks, SQL Server "GO" lines. Meant for running
// script files in pieces: the unterminated rest of a chunk can be kept aside for the next one.
class StatementsSplitter
{
public:
    static constexpr uint64_t kNoStatementEnd = ~uint64_t(0);

    virtual ~StatementsSplitter() = default;

    virtual void setDefaultDelimiter(const QString &delimiter) = 0;
    virtual QString getCurrentDelimiter() const = 0;
    virtual void setStringEscapeChar(char16_t escape) = 0;
    virtual void setChopComments(bool chop) = 0;
    virtual void setExcludeUncutPortion(bool exclude) = 0;
    virtual void setSplitsOnlyFirstTwoStatements(bool onlyTwo) = 0;
    virtual void setBackupFormat(bool) {}

    // The statements of data (the splitter's own list, refilled by every call).
    virtual const QStringList &splitStatements(const QByteArray &data) = 0;
    // Offset of the last statement end (its last delimiter character), or kNoStatementEnd.
    virtual uint64_t getOffsetLastEOS() const = 0;
    // The unterminated rest kept aside by the last split (with setExcludeUncutPortion).
    virtual QString lastUncutPortion() const = 0;
};

// Any connection serves as its own SQL context.
inline std::shared_ptr<SQLContext> MakeSQLContext(std::shared_ptr<SQLContext> object)
{
    return object;
}
