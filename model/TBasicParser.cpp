/*
 * Cuts SQL text into tokens by scanning bytes in the connection's encoding, or UTF-8 when the
 * connection is not an SQLConnectionBase. NextToken picks the kind of token from the first byte or
 * two at m_pos, then stores kind and start in the one shared m_token and the end in m_tokenEnd.
 * TokenString decodes just that range, so it must be called before the next NextToken overwrites
 * it.
 */
#include "model/TBasicParser.h"

#include "access/SQLConnectionBase.h"

#include <cctype>

namespace {
bool isWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as word bytes, so the multi-byte characters of a name stay inside
    // one Word token.
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

QByteArray converted(const QString &text, const SQLContext *connection)
{
    if (auto *base = dynamic_cast<const SQLConnectionBase *>(connection))
        return base->cStringFromString(text);
    return text.toUtf8();
}
} // namespace

TBasicParser::TBasicParser(const QString &text, const SQLContext *connection)
    : m_bytes(converted(text, connection)), m_connection(connection)
{
}

const TTokenProps &TBasicParser::NextToken(bool skipSpaces)
{
    const qsizetype n = m_bytes.size();
    qsizetype i = m_pos;
    while (skipSpaces && i < n && std::isspace(static_cast<unsigned char>(m_bytes[i])))
        ++i;
    m_token.TokenPos = i;
    if (i >= n) {
        m_token.TokenType = TTokenProps::End;
        // Both ends are set to n, so further calls keep answering End and TokenString gives an
        // empty text.
        m_pos = m_tokenEnd = n;
        return m_token;
    }
    const char c = m_bytes[i];
    const char next = i + 1 < n ? m_bytes[i + 1] : '\0';
    qsizetype end = i + 1;
    if (c == '-' && next == '-') {
        m_token.TokenType = TTokenProps::Comment;
        while (end < n && m_bytes[end] != '\n')
            ++end;
    } else if (c == '/' && next == '*') {
        m_token.TokenType = TTokenProps::Comment;
        const qsizetype close = m_bytes.indexOf("*/", i + 2);
        end = close < 0 ? n : close + 2;
    } else if (c == '\'' || c == '"') {
        m_token.TokenType = c == '\'' ? TTokenProps::String : TTokenProps::QuotedIdentifier;
        // A doubled quote stays inside; an unclosed one runs to the end.
        while (end < n) {
            if (m_bytes[end] == c) {
                if (end + 1 < n && m_bytes[end + 1] == c) {
                    end += 2;
                    continue;
                }
                ++end;
                break;
            }
            ++end;
        }
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
        m_token.TokenType = TTokenProps::Number;
        // A number takes digits and points only: "1e5" reads as Number "1" and then Word "e5".
        while (end < n && (std::isdigit(static_cast<unsigned char>(m_bytes[end])) || m_bytes[end] == '.'))
            ++end;
    } else if (isWordByte(c)) {
        m_token.TokenType = TTokenProps::Word;
        while (end < n && isWordByte(m_bytes[end]))
            ++end;
    } else {
        // Always one byte long; with skipSpaces off, a space ends up here as well.
        m_token.TokenType = TTokenProps::Symbol;
    }
    m_pos = m_tokenEnd = end;
    return m_token;
}

QString TBasicParser::TokenString() const
{
    const QByteArray bytes = m_bytes.mid(m_token.TokenPos, m_tokenEnd - m_token.TokenPos);
    if (auto *base = dynamic_cast<const SQLConnectionBase *>(m_connection))
        return base->stringWithCString(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    return QString::fromUtf8(bytes);
}
