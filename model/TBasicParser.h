#pragma once

// The SQL tokenizer over a text converted to the byte encoding of a connection, as far as the
// object model reads it: one token at a time with its text and its starting position, which counts
// bytes of the converted text. Comments are tokens of their own (their text starts with "/*" or
// "--"); so is a semicolon.

#include <QByteArray>
#include <QString>

class SQLContext;

struct TTokenProps
{
    enum Type { End = 0, Word, Number, String, QuotedIdentifier, Comment, Symbol };
    int TokenType = End;
    qsizetype TokenPos = 0;
};

class TBasicParser
{
public:
    TBasicParser(const QString &text, const SQLContext *connection);

    // Skips white space (line ends included) and reads one token.
    const TTokenProps &NextToken(bool skipSpaces = true);
    QString TokenString() const;
    qsizetype SourcePos() const { return m_token.TokenPos; }
    // The length of the converted text in bytes.
    qsizetype byteLength() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
    const SQLContext *m_connection;
    qsizetype m_pos = 0;
    qsizetype m_tokenEnd = 0;
    TTokenProps m_token;
};
