#pragma once

// SQL tokenizers over the text in the connection's byte encoding (TBasicParser) and over UTF-16 units
// (TBasicParser_WC). Both read one token per call by the rules of model/format/SQLTokenRules.h; each owns a
// never-connected copy of the given connection, which converts text and answers the server type.

#include "model/format/SQLTokenRules.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class SQLConnection;

// The current token: position (plus the origin), text and type.
struct TTokenProps
{
    int32_t TokenPos = 0;
    QString TokenStr;
    int8_t TokenType = sqltoken::kNone;
    void assign(const TTokenProps &other) { *this = other; }
};

// The settings both tokenizers carry. Settable after creation and before reading tokens; only
// OneLineComment (byte rules) and HexDelim are read by the rules, the other lists are carried for the
// callers that configure them. The wide rules always take "#" and "--" as line-comment openers.
struct TBasicParserSettings
{
    int32_t TokenPosition = 0;
    int64_t Origin = 0;
    QStringList Operators;
    QStringList OneLineComment;
    QStringList CommentStart;
    QStringList CommentEnd;
    QStringList MacroStart;
    QStringList MacroEnd;
    QString HexDelim;
    uint8_t stop = 0;
};

// What both tokenizers share: the rule engine, the private connection and the current-token record.
template <typename Rules> class TBasicParserCore : public TBasicParserSettings
{
public:
    TBasicParserCore(const TBasicParserCore &) = delete;
    TBasicParserCore &operator=(const TBasicParserCore &) = delete;

    int64_t SourcePos() const { return static_cast<int64_t>(m_engine.tokenStart()) + Origin; }
    void SkipBlanks(bool skip) { m_engine.skipBlanks(skip); }
    void skipRemainingComment(int type) { m_engine.skipRemainingComment(type); }
    bool isCommentNotEnded() const { return m_engine.isCommentNotEnded(); }
    uint8_t FloatType() const { return m_engine.floatType(); }
    // Whether the last token came from a comment rule (a tab, type 9 too, did not).
    bool lastTokenIsComment() const { return m_lastIsComment; }
    // Whether the last token is of the given kind by its rule, not a character whose code is that number
    // (a form feed is type 12 and no ";").
    bool lastTokenIs(sqltoken::TokenType kind) const { return Token.TokenType == kind && !m_lastIsCharacter; }
    SQLConnection *connection() const { return mySQLConnection.get(); }

protected:
    explicit TBasicParserCore(SQLConnection *connection);
    ~TBasicParserCore();
    // Reads a token into the record; the record's text is the caller's.
    sqltoken::TokenSpan readToken(bool skipBlanks);
    void resetRecord();

    std::unique_ptr<SQLConnection> mySQLConnection;
    sqltoken::TokenEngine<Rules> m_engine;
    sqltoken::TokenOptions<typename Rules::Unit> m_options;
    bool m_lastIsComment = false;
    bool m_lastIsCharacter = false;
    TTokenProps Token;
};

class TBasicParser : public TBasicParserCore<sqltoken::ByteTokenRules>
{
public:
    TBasicParser(const QString &text, SQLConnection *connection);

    void Restart(const QString &text);
    // The same record on every call, overwritten by the next.
    TTokenProps *NextToken(bool skipBlanks);
    QString TokenString() const;
    // The last token's position with 64 bits (the record's is 32).
    int64_t lastTokenPos() const { return m_tokenPos; }

private:
    void refreshOptions();

    QByteArray Buffer;             // the text in the connection's encoding and two zero bytes
    QStringList m_optionsComments; // what m_options was built from
    QString m_optionsHex;
    bool m_optionsBuilt = false;
    int64_t m_tokenPos = 0;
};

class TBasicParser_WC : public TBasicParserCore<sqltoken::WideTokenRules>
{
public:
    TBasicParser_WC(const QString &text, SQLConnection *connection);

    void Restart(const QString &text);
    TTokenProps *NextToken(bool skipBlanks);
    QString TokenString() const;
    int64_t SourceLine() const { return m_engine.sourceLine(); }

private:
    std::u16string Buffer; // the units and a zero unit
};

// 0 when the first count units equal the bytes (each read as a signed 8-bit value), else the first
// difference (unit minus byte) as an unsigned 16-bit value.
uint16_t wstrncmp(const char16_t *units, const char *bytes, size_t count);

// The script splitter's operators, comments, hexadecimal prefix and macro brackets, which other token
// scans of SQL text share.
template <typename Tokenizer> void ConfigureAsScriptTokenizer(Tokenizer &tokenizer)
{
    tokenizer.Operators = {"+", "-",  "*",  "/", "=", "||", "&&", "&", "<>",
                           "|", "<<", ">>", ">", "<", "~",  "!",  "%"};
    tokenizer.HexDelim = QStringLiteral("0x");
    tokenizer.OneLineComment = {QStringLiteral("--"), QStringLiteral("#")};
    tokenizer.CommentStart = {QStringLiteral("/*")};
    tokenizer.CommentEnd = {QStringLiteral("*/")};
    tokenizer.MacroStart = {QStringLiteral("[")};
    tokenizer.MacroEnd = {QStringLiteral("]")};
}
