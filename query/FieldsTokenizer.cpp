/*
 * Splits a text into fields, quoted or not, and applies replacements inside each field. tokenize
 * sets the text and the position, and each successful nextToken moves the position on for the next
 * field. The position also carries the state: up to the text's length there may be more, one past
 * it means finished, and kErrorIndex means a failure that lasts until tokenize is called again.
 * The free functions at the end measure character spans and search lists of strings.
 */
#include "query/FieldsTokenizer.h"

FieldsTokenizer::FieldsTokenizer(const QString &separator, const QString &leftQuote,
                                 const QString &rightQuote)
    : m_sLeftQuote(leftQuote), m_sRightQuote(rightQuote), m_sSeparator(separator)
{
}

void FieldsTokenizer::configureReplace(const QString &from, const QString &to)
{
    // An empty search text would match with length 0, and the loop in nextToken would never move
    // on.
    if (from.isEmpty())
        return;
    m_aReplaceFroms.append(from);
    m_aReplaceTos.append(to);
}

void FieldsTokenizer::tokenize(const QString &text)
{
    m_sSentence = text;
    m_uiCurIndex = 0;
}

// nextToken does not call this: blanks before a left quote count as unquoted text unless the
// caller skips them first.
void FieldsTokenizer::skipws()
{
    if (m_uiCurIndex >= uint64_t(m_sSentence.size()))
        return;
    m_uiCurIndex += uint64_t(
        lengthOfSpanOfCharacterFromSet(m_sSentence, CharacterSet::whitespace(), qsizetype(m_uiCurIndex)));
}

// Where the field's text ends: the right quote of a quoted field, else the separator or, without one,
// the next left quote. -1 when there is none; *length is the boundary text's length.
qsizetype FieldsTokenizer::findBoundary(qsizetype from, bool quoted, qsizetype *length) const
{
    const QString &boundary = quoted ? m_sRightQuote : !m_sSeparator.isEmpty() ? m_sSeparator : m_sLeftQuote;
    *length = boundary.size();
    return boundary.isEmpty() ? -1 : m_sSentence.indexOf(boundary, from);
}

std::optional<QString> FieldsTokenizer::nextToken()
{
    const qsizetype size = m_sSentence.size();
    if (m_uiCurIndex == kErrorIndex || m_uiCurIndex > uint64_t(size))
        return std::nullopt;
    const qsizetype p = qsizetype(m_uiCurIndex);
    // A text that ends in a separator has one more field: "a,b," gives a, b and an empty one.
    // Position size + 1 then marks the end.
    if (p == size) {
        if (m_sSeparator.isEmpty())
            return std::nullopt;
        m_uiCurIndex = uint64_t(size) + 1;
        m_fLastTokenQuoted = false;
        return QString(QLatin1String(""));
    }

    bool quoted = !m_sLeftQuote.isEmpty() && QStringView(m_sSentence).mid(p).startsWith(m_sLeftQuote);
    // Where quoting is required, a field without its left quote fails the whole text.
    if (!quoted && !m_fQuotingOptional && !m_sLeftQuote.isEmpty()) {
        m_uiCurIndex = kErrorIndex;
        return std::nullopt;
    }
    const qsizetype contentStart = quoted ? p + m_sLeftQuote.size() : p;
    if (quoted && m_sRightQuote.isEmpty())
        quoted = false; // nothing can close it: read on as an unquoted field

    QString buffer;
    qsizetype copyStart = contentStart;
    qsizetype scan = contentStart;
    qsizetype boundary = 0;
    qsizetype boundaryLength = 0;
    for (;;) {
        boundary = findBoundary(scan, quoted, &boundaryLength);
        if (boundary < 0 && quoted) {
            if (m_fUseStrict) {
                m_uiCurIndex = kErrorIndex;
                return std::nullopt;
            }
            // The closing quote is missing: start again right behind the left quote as unquoted
            // text and drop what was gathered, so "ab,c with a comma as separator gives ab.
            quoted = false;
            buffer.clear();
            copyStart = scan = contentStart;
            continue;
        }
        if (boundary < 0) {
            boundary = size;
            boundaryLength = 0;
        }
        TextRange found;
        // The search includes the boundary itself, so a doubled quote is seen before it can end
        // the field. In "a""b" with "" replaced by ", the match at 2 adds a" to the buffer, the
        // scan goes on at 4, and the field is a"b.
        const qsizetype pair =
            searchListOfString(m_aReplaceFroms, m_sSentence, copyStart, boundary + boundaryLength, &found);
        if (found.location == TextRange::kNotFound)
            break;
        buffer += QStringView(m_sSentence).mid(copyStart, found.location - copyStart);
        buffer += m_aReplaceTos.at(pair);
        copyStart = scan = found.location + found.length;
    }
    buffer += QStringView(m_sSentence).mid(copyStart, boundary - copyStart);

    const bool boundaryFound = boundaryLength > 0;
    // Without a separator the position stays on the next left quote: ab"cd" gives ab, then cd.
    if (!quoted) {
        if (!m_sSeparator.isEmpty())
            m_uiCurIndex = boundaryFound ? uint64_t(boundary + boundaryLength) : uint64_t(size) + 1;
        else
            m_uiCurIndex = boundaryFound ? uint64_t(boundary) : uint64_t(size) + 1;
    } else if (!m_sSeparator.isEmpty()) {
        // Text between the closing quote and the separator is passed over: "a"x,b gives a and
        // leaves the position on b.
        const qsizetype separator = m_sSentence.indexOf(m_sSeparator, boundary + boundaryLength);
        m_uiCurIndex = separator < 0 ? uint64_t(size) + 1 : uint64_t(separator + m_sSeparator.size());
    } else {
        m_uiCurIndex = uint64_t(boundary + boundaryLength);
    }
    m_fLastTokenQuoted = quoted;
    return buffer;
}

// Counts from location up to the first character outside the set; a negative location gives 0.
qsizetype lengthOfSpanOfCharacterFromSet(const QString &text, const CharacterSet &set, qsizetype location)
{
    qsizetype end = location < 0 ? text.size() : location;
    while (end < text.size() && set.contains(text.at(end)))
        ++end;
    return location < 0 ? 0 : end - location;
}

TextRange rangeOfSpanOfCharacterFromSet(const QString &text, const CharacterSet &set, qsizetype location)
{
    const qsizetype length = lengthOfSpanOfCharacterFromSet(text, set, location);
    return length ? TextRange{location, length} : TextRange{};
}

bool isAnElementOfArray(const QString &text, const QStringList &list)
{
    return list.contains(text);
}

// The order of the list decides, not the place in the text: searching ab for the list b, a returns
// b at 1. A match must start before to but may end behind it; the list's size means no match.
qsizetype searchListOfString(const QStringList &list, const QString &text, qsizetype from, qsizetype to,
                             TextRange *range)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const qsizetype at = from < 0 || from > text.size() ? -1 : text.indexOf(list.at(i), from);
        if (at >= 0 && at < to) {
            if (range)
                *range = TextRange{at, list.at(i).size()};
            return i;
        }
    }
    if (range)
        *range = TextRange{};
    return list.size();
}
