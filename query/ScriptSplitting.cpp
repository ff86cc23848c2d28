#include "query/ScriptSplitting.h"

#include "access/SQLConnection.h"
#include "platform/SystemLog.h"
#include "query/KorvaneSplitter.h"
#include "query/ScriptEncoding.h"
#include "query/TBasicParser.h"

#include <QProgressBar>
#include <chrono>
#include <thread>

namespace {

bool IsWideMode(SQLConnection *connection)
{
    return connection && connection->shouldUseWideCharModeInParsingSQLScripts();
}

QByteArray Utf16Units(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

template <typename Tokenizer>
QStringList TokenSplit(const QString &text, SQLConnection *connection, QProgressBar *progress)
{
    Tokenizer tokenizer(text, connection);
    ConfigureAsScriptTokenizer(tokenizer);
    const double step = text.isEmpty() ? 0.0 : 350.0 / static_cast<double>(text.size());
    double advanced = 0.0;
    QStringList statements;
    QString current;
    auto finish = [&] {
        const QString statement = TrimBlanksAndLineEnds(current);
        if (!statement.isEmpty())
            statements.append(statement);
        current.clear();
    };
    for (;;) {
        const TTokenProps *token = tokenizer.NextToken(false);
        if (token->TokenType == sqltoken::kEnd) {
            finish();
            break;
        }
        if (tokenizer.lastTokenIsComment())
            continue;
        current += token->TokenStr;
        if (tokenizer.lastTokenIs(sqltoken::kStatementEnd))
            finish();
        if (progress) {
            advanced += step;
            progress->setValue(progress->minimum() + static_cast<int>(advanced));
            std::this_thread::sleep_for(std::chrono::microseconds(1));
        }
    }
    return statements;
}

} // namespace

std::optional<QByteArray> CorrectToDataInProperParseMode(const SQLScript &script, uint64_t encoding,
                                                         uint64_t *encodingOut, bool byteMode)
{
    QString text;
    uint64_t target = 0;
    if (const QString *s = std::get_if<QString>(&script)) {
        text = *s;
        target = !byteMode ? kEncodingUTF16 : IsUTF16Encoding(encoding) ? kEncodingUTF8 : encoding;
    } else {
        const QByteArray &bytes = std::get<QByteArray>(script);
        if (byteMode && !IsUTF16Encoding(encoding)) {
            if (encodingOut)
                *encodingOut = encoding;
            return bytes;
        }
        if (!DecodeTextStrict(bytes.constData(), bytes.size(), encoding, &text))
            return std::nullopt;
        target = byteMode ? kEncodingUTF8 : kEncodingUTF16;
    }
    QByteArray out;
    if (target == kEncodingUTF16)
        out = Utf16Units(text); // native order, no byte-order mark
    else if (!EncodeTextStrict(text, target, &out))
        return std::nullopt;
    if (encodingOut)
        *encodingOut = target;
    return out;
}

std::optional<QStringList> MyAnsiParseScript(const SQLScript &script, SQLConnection *connection,
                                             uint64_t encoding, uint64_t *offsetOut)
{
    uint64_t bytesEncoding = 0;
    const std::optional<QByteArray> bytes =
        CorrectToDataInProperParseMode(script, encoding, &bytesEncoding, true);
    if (!bytes)
        return std::nullopt;
    QString text;
    if (!DecodeTextStrict(bytes->constData(), bytes->size(), bytesEncoding, &text) || text.isEmpty())
        return std::nullopt;
    KorvaneSplitter splitter(connection, text);
    if (offsetOut && splitter.getOffsetLastEOS() != KorvaneSplitter::kNotFound)
        *offsetOut = splitter.getOffsetLastEOS();
    return splitter.queries();
}

std::optional<QStringList> MyParseScript(const SQLScript &script, SQLConnection *connection,
                                         uint64_t encoding, int, QObject *, uint64_t *offsetOut,
                                         const QObject *backup)
{
    if (!IsWideMode(connection))
        return MyAnsiParseScript(script, connection, encoding, offsetOut);
    if (backup)
        SystemLog(QStringLiteral("Internal inconsistency: attempting to restore backup in a wrong mode"));
    const QString *text = std::get_if<QString>(&script);
    if (!text || text->isEmpty())
        return std::nullopt;
    KorvaneSplitter splitter(connection, *text);
    if (offsetOut && splitter.getOffsetLastEOS() != KorvaneSplitter::kNotFound)
        *offsetOut = splitter.getOffsetLastEOS();
    return splitter.queries();
}

std::optional<QString> MyParseQuery(const SQLScript &script, SQLConnection *connection, uint64_t encoding,
                                    int, QObject *extra, uint64_t *offsetOut, const QObject *backup)
{
    const std::optional<QStringList> statements =
        MyParseScript(script, connection, encoding, 0, extra, offsetOut, backup);
    if (!statements || statements->size() != 1)
        return std::nullopt;
    return statements->first();
}

std::optional<QStringList> ParseScript(const QString &text, SQLConnection *connection, QProgressBar *progress)
{
    if (IsWideMode(connection))
        return ParseScript_WC(text, connection, progress);
    return TokenSplit<TBasicParser>(text, connection, progress);
}

std::optional<QStringList> ParseScript_WC(const QString &text, SQLConnection *connection,
                                          QProgressBar *progress)
{
    return TokenSplit<TBasicParser_WC>(text, connection, progress);
}
