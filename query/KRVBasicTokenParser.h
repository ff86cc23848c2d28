#pragma once

// The query window's tokenizer: the byte rules of TBasicParser, answering a copy of each token with a
// 64-bit position, so that a caller can keep tokens while it reads on. The query window finds its
// parameter markers («[$name]») with it.

#include "query/TBasicParser.h"

struct KRVTokenProps
{
    int64_t tokenPos = 0;
    QString tokenString;
    int32_t tokenType = sqltoken::kNone;
};

class KRVBasicTokenParser
{
public:
    KRVBasicTokenParser(const QString &sql, SQLConnection *connection) : m_parser(sql, connection) {}

    void restart(const QString &sql) { m_parser.Restart(sql); }
    // A snapshot that later calls do not change; bytes 128 to 255 give negative types.
    KRVTokenProps nextToken(bool skipBlanks)
    {
        const TTokenProps *token = m_parser.NextToken(skipBlanks);
        return KRVTokenProps{m_parser.lastTokenPos(), token->TokenStr,
                             static_cast<int32_t>(token->TokenType)};
    }
    int64_t sourcePos() const { return m_parser.SourcePos(); }
    QString tokenString() const { return m_parser.TokenString(); }
    void skipBlanks(bool skip) { m_parser.SkipBlanks(skip); }
    void skipRemainingComment(int type) { m_parser.skipRemainingComment(type); }
    bool isCommentNotEnded() const { return m_parser.isCommentNotEnded(); }
    // The lists and the prefix of TBasicParser (_oneLineComment, _hexDelim, ...).
    TBasicParser &rules() { return m_parser; }

private:
    TBasicParser m_parser;
};

// A parameter marker: a bracketed word longer than three characters whose second character is "$".
inline bool IsParameterMarker(const KRVTokenProps &token)
{
    return token.tokenType == sqltoken::kBracketed && token.tokenString.size() > 3 &&
           token.tokenString.at(1) == u'$';
}
