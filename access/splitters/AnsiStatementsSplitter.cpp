/*
 * Turns the byte ranges found by splitter::Scan into a list of decoded statements. The base class
 * holds the scan options, which the constructor fills from the server type and the setters adjust
 * before a split.
 */
#include "access/splitters/AnsiStatementsSplitter.h"

#include "access/SQLContext.h"
#include "access/SQLEncoding.h"

StatementsSplitterBase::StatementsSplitterBase(std::shared_ptr<SQLContext> context)
    : m_context(std::move(context))
{
    splitter::SetUpOptions(m_options, m_context ? m_context->serverType() : 0);
    m_statements.reserve(64);
}

void StatementsSplitterBase::setDefaultDelimiter(const QString &delimiter)
{
    splitter::SetDelimiter(m_options, delimiter.toStdU16String());
}

QString StatementsSplitterBase::getCurrentDelimiter() const
{
    return QString::fromStdU16String(m_options.delimiter);
}

AnsiStatementsSplitter::AnsiStatementsSplitter(std::shared_ptr<SQLContext> context, uint64_t scriptEncoding)
    : StatementsSplitterBase(std::move(context)), m_encoding(scriptEncoding)
{
}

// The answer refers to m_statements, which the next call clears, so a caller that needs the list
// longer must copy it.
const QStringList &AnsiStatementsSplitter::splitStatements(const QByteArray &data)
{
    m_statements.clear();
    const splitter::ScanResult result = splitter::Scan(m_options, data.constData(), size_t(data.size()));
    m_offsetLastEOS = result.lastEOS;
    for (const splitter::Range &range : result.statements)
        m_statements.append(stringFromCString(data.constData() + range.start, range.length, m_encoding));
    m_uncutPortion.clear();
    // An unfinished last statement is either held back for lastUncutPortion or added to the list
    // as if it had ended, so a script without a final delimiter loses nothing.
    if (m_fExcludeUncutPortion)
        m_uncutPortion = data.mid(qsizetype(result.rest.start), qsizetype(result.rest.length));
    else if (result.hasRest)
        m_statements.append(
            stringFromCString(data.constData() + result.rest.start, result.rest.length, m_encoding));
    return m_statements;
}

QString AnsiStatementsSplitter::lastUncutPortion() const
{
    return stringFromCString(m_uncutPortion.constData(), uint64_t(m_uncutPortion.size()), m_encoding);
}
