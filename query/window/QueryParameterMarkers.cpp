/*
 * Finds parameter markers by running the query tokenizer over the text, then either lists their
 * names or splices literals in their place. Both entry points cut the text into spans in the
 * connection's encoding, and the substitution converts the assembled bytes back to a string at the
 * end.
 */
#include "query/window/QueryParameterMarkers.h"

#include "access/SQLConnection.h"
#include "model/format/FormatIdent.h"
#include "query/KRVBasicTokenParser.h"

namespace {

struct SpannedToken
{
    KRVTokenProps token;
    int64_t begin;
    int64_t end;
};

QByteArray bytesOf(const QString &sql, SQLConnection *connection)
{
    uint64_t length = 0;
    QByteArray bytes = connection->cStringFromString(sql, &length);
    bytes.truncate(static_cast<int>(length));
    return bytes;
}

// The tokens of the text read without skipping blanks, so that consecutive tokens cover it; each ends
// where the next begins.
QList<SpannedToken> tokensOf(const QString &sql, SQLConnection *connection, int64_t length)
{
    KRVBasicTokenParser parser(sql, connection);
    QList<SpannedToken> tokens;
    while (true) {
        const KRVTokenProps token = parser.nextToken(false);
        if (token.tokenType == sqltoken::kEnd || token.tokenPos >= length)
            break;
        // An end is provisional: a token reaches to the end of the text until the next one begins
        // and shortens it.
        if (!tokens.isEmpty())
            tokens.last().end = token.tokenPos;
        tokens << SpannedToken{token, token.tokenPos, length};
    }
    return tokens;
}

QString markerName(const KRVTokenProps &token)
{
    // Drops the leading "[$" and the closing "]": "[$name]" has 7 characters, so mid(2, 4) gives
    // "name".
    return token.tokenString.mid(2, token.tokenString.size() - 3);
}

} // namespace

QStringList CollectParameterMarkerNames(const QString &sql, SQLConnection *connection)
{
    QStringList names;
    for (const SpannedToken &t : tokensOf(sql, connection, bytesOf(sql, connection).size()))
        if (IsParameterMarker(t.token) && !names.contains(markerName(t.token)))
            names << markerName(t.token);
    return names;
}

QString SubstituteParameterMarkers(const QString &sql, const QVariantMap &values, SQLConnection *connection)
{
    const QByteArray bytes = bytesOf(sql, connection);
    QByteArray out;
    int64_t copied = 0;
    for (const SpannedToken &t : tokensOf(sql, connection, bytes.size())) {
        // A marker without a value is skipped without moving copied, so the next copy carries it
        // over unchanged.
        if (!IsParameterMarker(t.token) || !values.contains(markerName(t.token)))
            continue;
        // For "a=[$x]" begin is 2 and copied 0: "a=" is copied, the literal follows, and copied
        // becomes 6.
        out += bytes.mid(static_cast<int>(copied), static_cast<int>(t.begin - copied));
        out += bytesOf(FormatValue(values.value(markerName(t.token)), connection), connection);
        copied = t.end;
    }
    out += bytes.mid(static_cast<int>(copied));
    return connection->stringWithCString(out.constData(), static_cast<uint64_t>(out.size()));
}
