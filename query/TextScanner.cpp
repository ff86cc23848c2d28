/*
 * Reads pieces of a text from a stored location. Each scan asks afterSkipped where reading can
 * start, works out an end without changing the scanner, and hands both to take, which copies the
 * piece and stores the new location. An empty piece counts as failure and leaves location and
 * output as they were.
 */
#include "query/TextScanner.h"

qsizetype TextScanner::afterSkipped() const
{
    qsizetype at = qsizetype(m_location);
    while (at < m_string.size() && m_skipped.contains(m_string.at(at)))
        ++at;
    return at;
}

bool TextScanner::take(qsizetype from, qsizetype to, QString *into)
{
    if (to <= from)
        return false;
    if (into)
        *into = m_string.mid(from, to - from);
    m_location = uint64_t(to);
    return true;
}

bool TextScanner::isAtEnd() const
{
    return afterSkipped() >= m_string.size();
}

bool TextScanner::scanString(const QString &text, QString *into)
{
    const qsizetype from = afterSkipped();
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (text.isEmpty() || !QStringView(m_string).mid(from).startsWith(text, cs))
        return false;
    // The piece is copied in the source's own spelling: "and" matched without case in "AND x"
    // gives "AND".
    return take(from, from + text.size(), into);
}

bool TextScanner::scanCharactersFromSet(const CharacterSet &set, QString *into)
{
    const qsizetype from = afterSkipped();
    qsizetype to = from;
    while (to < m_string.size() && set.contains(m_string.at(to)))
        ++to;
    return take(from, to, into);
}

bool TextScanner::scanUpToString(const QString &text, QString *into)
{
    const qsizetype from = afterSkipped();
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // An empty or absent text gives -1, which reads the whole rest; one found right at from gives
    // an empty piece, so false.
    const qsizetype found = text.isEmpty() ? -1 : m_string.indexOf(text, from, cs);
    return take(from, found < 0 ? m_string.size() : found, into);
}

bool TextScanner::scanUpToCharactersFromSet(const CharacterSet &set, QString *into)
{
    const qsizetype from = afterSkipped();
    qsizetype to = from;
    while (to < m_string.size() && !set.contains(m_string.at(to)))
        ++to;
    return take(from, to, into);
}
