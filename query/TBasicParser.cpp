#include "query/TBasicParser.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "query/PrivateConnection.h"
#include "query/ScriptEncoding.h"

namespace {

bool DecodesInConnectionEncoding(const char *bytes, size_t length, void *context)
{
    QString ignored;
    const auto *connection = static_cast<const SQLConnection *>(context);
    return DecodeTextStrict(bytes, static_cast<qsizetype>(length), connection->encoding(), &ignored);
}

QStringList DefaultLineCommentOpeners(int serverType)
{
    switch (serverType) {
    case kServerTypePostgreSQL:
    case kServerTypeOracle:
    case kServerTypeSQLite:
    case kServerTypeSQLServer:
        return {QStringLiteral("--")};
    default: // MySQL, MariaDB and the all-databases edition
        return {QStringLiteral("-- "), QStringLiteral("#")};
    }
}

} // namespace

template <typename Rules>
TBasicParserCore<Rules>::TBasicParserCore(SQLConnection *connection)
    : mySQLConnection(NewConnectionLike(connection))
{
}

template <typename Rules> TBasicParserCore<Rules>::~TBasicParserCore() = default;

template <typename Rules> sqltoken::TokenSpan TBasicParserCore<Rules>::readToken(bool skipBlanks)
{
    m_options.serverType = mySQLConnection->serverType();
    const sqltoken::TokenSpan span = m_engine.next(skipBlanks, m_options);
    m_lastIsComment = span.comment;
    m_lastIsCharacter = span.character;
    Token.TokenType = span.type;
    Token.TokenPos = static_cast<int32_t>(static_cast<int64_t>(span.start) + Origin);
    return span;
}

template <typename Rules> void TBasicParserCore<Rules>::resetRecord()
{
    Origin = 0;
    Token.TokenPos = 0;
    Token.TokenStr = QString("");
    Token.TokenType = sqltoken::kNone;
}

template class TBasicParserCore<sqltoken::ByteTokenRules>;
template class TBasicParserCore<sqltoken::WideTokenRules>;

TBasicParser::TBasicParser(const QString &text, SQLConnection *connection) : TBasicParserCore(connection)
{
    OneLineComment = DefaultLineCommentOpeners(mySQLConnection->serverType());
    m_options.decodes = DecodesInConnectionEncoding;
    m_options.decodeContext = mySQLConnection.get();
    Restart(text);
}

void TBasicParser::Restart(const QString &text)
{
    uint64_t length = 0;
    Buffer = mySQLConnection->cStringFromString(text.isNull() ? QString("") : text, &length);
    // The rules stop at a zero byte: the two that cStringFromString keeps behind the text.
    Buffer.append('\0').append('\0');
    m_engine.restart(Buffer.constData());
    m_tokenPos = 0;
    resetRecord();
}

void TBasicParser::refreshOptions()
{
    if (m_optionsBuilt && m_optionsComments == OneLineComment && m_optionsHex == HexDelim)
        return;
    m_optionsBuilt = true;
    m_optionsComments = OneLineComment;
    m_optionsHex = HexDelim;
    m_options.lineCommentOpeners.clear();
    for (const QString &opener : OneLineComment) {
        const QByteArray bytes = mySQLConnection->cStringFromString(opener);
        m_options.lineCommentOpeners.emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    const QByteArray hex = mySQLConnection->cStringFromString(HexDelim.isNull() ? QString("") : HexDelim);
    m_options.hexPrefix.assign(hex.constData(), static_cast<size_t>(hex.size()));
}

TTokenProps *TBasicParser::NextToken(bool skipBlanks)
{
    refreshOptions();
    const sqltoken::TokenSpan span = readToken(skipBlanks);
    m_tokenPos = static_cast<int64_t>(span.start) + Origin;
    if (m_engine.tokenStart() != span.start) // ";" and line ends: the record holds the character
        Token.TokenStr = QString(QChar::fromLatin1(Buffer[static_cast<qsizetype>(span.start)]));
    else
        Token.TokenStr = TokenString();
    return &Token;
}

QString TBasicParser::TokenString() const
{
    const size_t start = m_engine.tokenStart();
    const size_t end = m_engine.scanPosition();
    if (end <= start)
        return QString("");
    return mySQLConnection->stringWithCString(Buffer.constData() + start, end - start);
}

TBasicParser_WC::TBasicParser_WC(const QString &text, SQLConnection *connection)
    : TBasicParserCore(connection)
{
    Restart(text);
}

void TBasicParser_WC::Restart(const QString &text)
{
    Buffer.assign(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<size_t>(text.size()));
    Buffer.push_back(u'\0');
    m_engine.restart(Buffer.c_str());
    resetRecord();
}

TTokenProps *TBasicParser_WC::NextToken(bool skipBlanks)
{
    m_options.hexPrefix.assign(reinterpret_cast<const char16_t *>(HexDelim.utf16()),
                               static_cast<size_t>(HexDelim.size()));
    const sqltoken::TokenSpan span = readToken(skipBlanks);
    if (m_engine.tokenStart() == span.start)
        Token.TokenStr = TokenString();
    else // a line end reads as a blank here
        Token.TokenStr = span.type == sqltoken::kStatementEnd ? QStringLiteral(";") : QStringLiteral(" ");
    return &Token;
}

QString TBasicParser_WC::TokenString() const
{
    const size_t start = m_engine.tokenStart();
    const size_t end = m_engine.scanPosition();
    if (end <= start)
        return QString("");
    return QString::fromUtf16(Buffer.data() + start, static_cast<qsizetype>(end - start));
}

uint16_t wstrncmp(const char16_t *units, const char *bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const int difference =
            static_cast<int>(units[i]) - static_cast<int>(static_cast<signed char>(bytes[i]));
        if (difference != 0)
            return static_cast<uint16_t>(difference);
    }
    return 0;
}
