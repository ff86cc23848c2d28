/*
 * Both overloads feed one routine that scans UTF-16 units and copies the ranges found into the
 * member list, which the next call refills.
 */
#include "access/splitters/WideStatementsSplitter.h"

#include <cstring>
#include <vector>

WideStatementsSplitter::WideStatementsSplitter(std::shared_ptr<SQLContext> context)
    : StatementsSplitterBase(std::move(context))
{
}

const QStringList &WideStatementsSplitter::splitStatements(const QByteArray &data)
{
    // The bytes need not be aligned for char16_t.
    std::vector<char16_t> units(size_t(data.size()) / 2);
    // The halved size drops an odd trailing byte.
    if (!units.empty())
        std::memcpy(units.data(), data.constData(), units.size() * 2);
    return split(units.data(), units.size());
}

const QStringList &WideStatementsSplitter::splitStatements(const QString &text)
{
    return split(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
}

const QStringList &WideStatementsSplitter::split(const char16_t *text, size_t length)
{
    m_statements.clear();
    // A leading byte order mark is skipped by starting the scan at 1 with the pointer unmoved, so
    // ranges still index from the buffer start.
    const size_t begin = length > 0 && text[0] == 0xFEFF ? 1 : 0;
    const splitter::ScanResult result = splitter::Scan(m_options, text, length, begin);
    m_offsetLastEOS = result.lastEOS;
    // Copies the characters, since the byte overload's buffer dies on return.
    auto make = [text](const splitter::Range &range) {
        return QString(reinterpret_cast<const QChar *>(text + range.start), qsizetype(range.length));
    };
    for (const splitter::Range &range : result.statements)
        m_statements.append(make(range));
    m_uncutPortion.clear();
    // The rest goes to one place only: kept aside, or appended as the last statement.
    if (m_fExcludeUncutPortion)
        m_uncutPortion = make(result.rest);
    else if (result.hasRest)
        m_statements.append(make(result.rest));
    return m_statements;
}
