/*
 * Runs the token engine over a zero-terminated copy of the bytes and hands the tokens that are not
 * comments to the callback, until it answers false or the input ends.
 */
#include "model/format/OracleCodeTokens.h"

#include "model/format/SQLTokenRules.h"

void VisitOracleCodeTokens(const QByteArray &bytes, int serverType,
                           const std::function<bool(const QByteArray &text, size_t start, size_t end)> &visit)
{
    // The engine reads up to a zero byte; the scan stops at the end of the bytes themselves.
    QByteArray scanned = bytes;
    scanned.append('\0');
    sqltoken::TokenOptions<char> options;
    options.serverType = serverType;
    options.lineCommentOpeners = {"--"};
    sqltoken::TokenEngine<sqltoken::ByteTokenRules> tokens;
    tokens.restart(scanned.constData());
    for (;;) {
        const sqltoken::TokenSpan token = tokens.next(true, options);
        if (token.type == sqltoken::kEnd || token.start >= size_t(bytes.size()))
            return;
        // The copy differs from bytes only by the added zero, so the spans given to visit are
        // offsets into bytes too.
        const QByteArray text = scanned.mid(qsizetype(token.start), qsizetype(token.end - token.start));
        if (token.comment || text.startsWith("/*") || text.startsWith("--"))
            continue;
        if (!visit(text, token.start, token.end))
            return;
    }
}
